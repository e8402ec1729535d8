#include "common/forms/picture/picture_routines.h"

#include "common/forms/frame/library_frame.h"
#include "common/forms/lookup/picture_field.h"
#include "platform/dialogs/dialogs.h"

#include <QFile>
#include <QLabel>
#include <QPixmap>

#include <stdexcept>

namespace qorv {

bool FileToField(QVariant& field, const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        ShowMsg(QStringLiteral("写图像数据出错!"), file.errorString(), kMsgOk, kIconError);
        return false;
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        ShowMsg(QStringLiteral("写图像数据出错!"), file.errorString(), kMsgOk, kIconError);
        return false;
    }
    field = QVariant(bytes);
    return true;
}

bool FieldToPicture(LibraryFrame& frame, const QVariant& value, QLabel* label)
{
    QImage image;
    QString error;
    if (!FieldToPicture(value, image, &error)) {
        if (!error.isEmpty())
            frame.ShowMsg(error, kMsgOk, kIconError);
        return false;
    }
    if (label)
        label->setPixmap(QPixmap::fromImage(image));
    return true;
}

void PictureToField(const QLabel* label, QVariant& field)
{
    QImage image;
    if (label) {
        const QPixmap pixmap = label->pixmap();
        if (!pixmap.isNull())
            image = pixmap.toImage();
    }
    QString error;
    if (!PictureToField(image, field, &error))
        throw std::runtime_error(error.toStdString());
}

QImage FieldToPrintPicture(LibraryFrame& frame, const QVariant& value)
{
    QImage image;
    QString error;
    if (!FieldToPicture(value, image, &error)) {
        if (!error.isEmpty())
            frame.ShowMsg(error, kMsgOk, kIconError);
        return {};
    }
    return image;
}

}   // namespace qorv
