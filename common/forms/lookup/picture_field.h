#pragma once
// Pictures kept in binary columns. They travel as bytes in memory: no
// temporary file is written anywhere, and every step that fails says so.
//
//   // show: the label keeps its picture when the field is null or empty
//   QImage img;
//   if (FieldToPicture(row.value("YinJianKZT"), img)) label->setPixmap(QPixmap::fromImage(img));
//   // store: an empty picture is stored as an empty value, not as null
//   QVariant v;
//   if (PictureToField(img, v)) ... bind v to the column's parameter of the save's statement

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QVariant>
#include <QVariantList>

class QLabel;

namespace qorv {

// The platform's error for bytes that are no picture: its number and its description.
inline constexpr int kNoPictureErrorNumber = 481;
inline constexpr char16_t kNoPictureErrorDescription[] = u"图片无效";

// Reads a picture from a binary value (any format Qt reads: BMP, PNG, JPEG,
// GIF, ICO ...). False when the value is null or empty (nothing to show:
// `picture` is left as it was, `error` empty) or when the bytes are no
// picture (`error` is the platform's error: "481 图片无效").
bool FieldToPicture(const QVariant& value, QImage& picture, QString* error = nullptr);
// The same into a label; the label keeps its picture on false.
bool FieldToPicture(const QVariant& value, QLabel* label, QString* error = nullptr);

// The value to store for a picture: its bytes in `format` (PNG, lossless, by
// default); for a null picture an empty value (zero bytes, not null). False
// when the picture cannot be encoded.
bool PictureToField(const QImage& picture, QVariant& value, QString* error = nullptr, const char* format = "PNG");

}   // namespace qorv
