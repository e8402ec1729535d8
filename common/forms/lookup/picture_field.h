#pragma once
// Pictures kept in binary columns. They travel as bytes in memory: no
// temporary file is written anywhere, and every step that fails says so.
//
//   // show: the label keeps its picture when the field is null or empty
//   QImage img;
//   if (FieldToPicture(row.value("YinJianKZT"), img)) label->setPixmap(QPixmap::fromImage(img));
//   // store: an empty picture is stored as an empty value, not as null
//   QVariant v;
//   if (PictureToField(img, v)) StoreColumnValue(conn, "T", "YinJianKZT", "id = ?", {id}, v, &error);
//   // or at once
//   storePicture(conn, "T", "YinJianKZT", "id = ?", {id}, img);

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QVariant>
#include <QVariantList>

class QLabel;

namespace qorv {

class Connection;

// Writes a binary value to a file, replacing a file that is there. False
// (with a reason) for a null value or a file that cannot be written.
bool FieldToFile(const QVariant& value, const QString& path, QString* error = nullptr);

// Reads a picture from a binary value (any format Qt reads: BMP, PNG, JPEG,
// GIF, ICO ...). False when the value is null or empty (nothing to show:
// `picture` is left as it was) or when the bytes are no picture (`error`
// says so).
bool FieldToPicture(const QVariant& value, QImage& picture, QString* error = nullptr);
// The same into a label; the label keeps its picture on false.
bool FieldToPicture(const QVariant& value, QLabel* label, QString* error = nullptr);

// The value to store for a picture: its bytes in `format` (PNG, lossless, by
// default); for a null picture an empty value (zero bytes, not null). False
// when the picture cannot be encoded.
bool PictureToField(const QImage& picture, QVariant& value, QString* error = nullptr, const char* format = "PNG");

// Stores a picture into `column` of the rows of `table` that `where` selects
// (a condition with "?" placeholders for `params`). Table, column and
// condition are the program's own texts; values only as parameters. False
// with a reason when encoding or the update fails.
bool storePicture(Connection& conn, const QString& table, const QString& column, const QString& where,
                  const QVariantList& params, const QImage& picture, QString* error = nullptr);

}   // namespace qorv
