/*
 * Moves pictures between files, field values and labels, adding messages or an exception to the
 * byte-level conversions. The label overload goes through the image overload, so a bad picture is
 * reported in one place and the label changes only on success.
 */
#include "common/forms/picture/picture_routines.h"

#include "common/forms/frame/library_frame.h"
#include "common/forms/lookup/picture_field.h"
#include "platform/dialogs/dialogs.h"

#include <QFile>
#include <QLabel>
#include <QPixmap>

#include <stdexcept>

namespace qorv {

bool FileToField(QVariant& field, const QString& path, QWidget* parent, const QString& caption)
{
    QFile file(path);
    QByteArray bytes;
    if (file.open(QIODevice::ReadOnly))
        bytes = file.readAll();
    // A file that did not open and a read that broke off halfway both leave here, before `field`
    // is touched.
    if (!file.isOpen() || file.error() != QFileDevice::NoError) {
        ShowMsg(caption, file.errorString(), kMsgOk, kIconError, parent);
        return false;
    }
    field = QVariant(bytes);
    return true;
}

bool FieldToPicture(LibraryFrame& frame, const QVariant& value, QImage& picture)
{
    QString error;
    if (FieldToPicture(value, picture, &error))
        return true;
    const PictureErrors say = frame.profile().pictureErrors;
    // An empty error text means there was simply no picture, which is not reported.
    if (!error.isEmpty() && say != PictureErrors::Silent) {
        if (say == PictureErrors::DescriptionFirst)
            error = QStringLiteral("%1 %2").arg(QStringView(kNoPictureErrorDescription)).arg(kNoPictureErrorNumber);
        frame.ShowMsg(error, kMsgOk, kIconError);
    }
    return false;
}

bool FieldToPicture(LibraryFrame& frame, const QVariant& value, QLabel* label)
{
    QImage image;
    if (!FieldToPicture(frame, value, image))
        return false;
    // Without a label the result still tells whether the value held a picture.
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

}   // namespace qorv
