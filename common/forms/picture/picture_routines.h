#pragma once

// Picture columns as the forms of every library use them (the work order's
// and sales order's pictures, the material's picture). Pictures pass as bytes
// in memory: nothing is written to the program folder or to any fixed path,
// so two sessions never share a file. Failures are reported as the forms
// always reported them. The byte-level conversions are those of
// common/forms/lookup/picture_field.h.
//
//   qorv::FieldToPicture(frame, row.value("YinJianKZT"), ui->picture);   // keeps its picture when empty
//   QVariant field;
//   qorv::PictureToField(ui->picture, field);                 // empty control: empty bytes
//   if (!qorv::FileToField(field, chosenPath, this)) ...      // said; the field as it was

#include <QImage>
#include <QString>
#include <QVariant>

class QLabel;
class QWidget;

namespace qorv {

class LibraryFrame;

// Reads the whole file `path` into `field` (the field's value becomes the file's bytes). A file
// that cannot be read is said in a message box titled `caption` with the error's description
// (OK, error icon), and `field` keeps its value. True when the file was read.
bool FileToField(QVariant& field, const QString& path, QWidget* parent = nullptr,
                 const QString& caption = QStringLiteral("写图像数据出错!"));

// Reads the picture of a binary value into `picture`. A null or empty value
// leaves `picture` as it is and says nothing; bytes that are no picture are
// said through the library's message box (OK, error icon) as the library's
// profile says the platform's error (pictureErrors), and `picture` stays as
// it was. True when a picture was read.
bool FieldToPicture(LibraryFrame& frame, const QVariant& value, QImage& picture);

// The same, shown in a label; the label keeps its picture on false.
bool FieldToPicture(LibraryFrame& frame, const QVariant& value, QLabel* label);

// The value to store for a label's picture: its bytes (PNG); for a label
// without a picture empty bytes, not null. Throws std::runtime_error when the
// picture cannot be encoded (the caller's save fails and rolls back).
void PictureToField(const QLabel* label, QVariant& field);

}   // namespace qorv
