#include "common/forms/lookup/picture_field.h"

#include "common/documents/frame/frame_services.h"

#include <QBuffer>
#include <QFile>
#include <QLabel>
#include <QPixmap>
#include <QSaveFile>

namespace qorv {

namespace {

void setError(QString* error, const QString& text)
{
    if (error)
        *error = text;
}

QByteArray bytesOf(const QVariant& value) { return value.isNull() ? QByteArray() : value.toByteArray(); }

}   // namespace

bool FieldToFile(const QVariant& value, const QString& path, QString* error)
{
    if (value.isNull() || !value.isValid()) {
        setError(error, QStringLiteral("the field is null"));
        return false;
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        setError(error, file.errorString());
        return false;
    }
    const QByteArray bytes = value.toByteArray();
    if (file.write(bytes) != bytes.size() || !file.commit()) {
        setError(error, file.errorString());
        return false;
    }
    return true;
}

bool FieldToPicture(const QVariant& value, QImage& picture, QString* error)
{
    const QByteArray bytes = bytesOf(value);
    if (bytes.isEmpty()) {
        setError(error, QString());
        return false;
    }
    QImage img;
    if (!img.loadFromData(bytes)) {
        setError(error, QStringLiteral("the field holds no picture"));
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

bool storePicture(Connection& conn, const QString& table, const QString& column, const QString& where,
                  const QVariantList& params, const QImage& picture, QString* error)
{
    QVariant value;
    if (!PictureToField(picture, value, error))
        return false;
    return StoreColumnValue(conn, table, column, where, params, value, error);
}

}   // namespace qorv
