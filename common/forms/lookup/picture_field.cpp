/*
 * Converts between the bytes of a binary column and Qt pictures, in memory only. Reading decodes
 * into a QImage, and the label overload builds on that one; writing encodes through a QBuffer. The
 * outputs are assigned only after the conversion has succeeded.
 */
#include "common/forms/lookup/picture_field.h"

#include <QBuffer>
#include <QLabel>
#include <QPixmap>

namespace qorv {

namespace {

void setError(QString* error, const QString& text)
{
    if (error)
        *error = text;
}

QByteArray bytesOf(const QVariant& value) { return value.isNull() ? QByteArray() : value.toByteArray(); }

}   // namespace

bool FieldToPicture(const QVariant& value, QImage& picture, QString* error)
{
    const QByteArray bytes = bytesOf(value);
    if (bytes.isEmpty()) {
        // An empty error text lets the caller tell "no picture stored" from "bytes that do not
        // decode", since both return false.
        setError(error, QString());
        return false;
    }
    QImage img;
    if (!img.loadFromData(bytes)) {
        setError(error,
                 QStringLiteral("%1 %2").arg(kNoPictureErrorNumber).arg(QStringView(kNoPictureErrorDescription)));
        return false;
    }
    picture = img;
    return true;
}

bool FieldToPicture(const QVariant& value, QLabel* label, QString* error)
{
    QImage img;
    if (!label || !FieldToPicture(value, img, error))
        return false;
    label->setPixmap(QPixmap::fromImage(img));
    return true;
}

bool PictureToField(const QImage& picture, QVariant& value, QString* error, const char* format)
{
    if (picture.isNull()) {
        // A default QByteArray would itself be null; this one has zero bytes and is not null.
        value = QVariant(QByteArray("", 0));
        return true;
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!picture.save(&buffer, format)) {
        setError(error, QStringLiteral("the picture cannot be written as %1").arg(QString::fromLatin1(format)));
        return false;
    }
    value = QVariant(bytes);
    return true;
}

}   // namespace qorv
