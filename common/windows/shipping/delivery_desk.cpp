/*
 * Prints delivery papers on behalf of a window, adding the choice of output and the messages to
 * the drawing done by printDeliveryNote and printLogisticsNote. A delivery note is drawn into the
 * preview window's own document and shown modally. A logistics note is drawn into a local
 * document, which then goes to the default printer or into a PDF file. In both paths the document
 * is closed before it is shown or printed.
 */
#include "common/windows/shipping/delivery_desk.h"

#include "common/forms/frame/library_frame.h"
#include "common/forms/print/preview_window.h"
#include "platform/dialogs/dialogs.h"
#include "platform/print/print_document.h"
#include "platform/print/print_output.h"

#include <QDir>
#include <QStandardPaths>

namespace qorv {

void previewDeliveryNote(LibraryFrame& frame, DeliveryForm form, const DeliveryPaper& paper,
                         const DeliveryPrintOptions& options, QWidget* parent)
{
    DY_Tybbyldy preview(frame, parent);
    preview.setWindowTitle(QStringLiteral("送货单预览"));
    PrintDocument& doc = preview.resetDocument();
    // The preview prints where the other prints go: the default printer, the PDF file when
    // there is none.
    nameDefaultPrinter(doc);
    // Drawing goes straight into the preview's document, so it has to be finished and closed
    // before fillStatus and setupPageBar run and the window opens.
    printDeliveryNote(frame.connection(), form, paper, options, doc);
    if (doc.isDocOpen())
        doc.endDoc();
    preview.fillStatus();
    preview.setupPageBar();
    execModal(preview);
}

QString logisticsPdfPathFor(const QString& number)
{
    QString dir = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // Without a known documents folder the file goes to the home folder, so the path always has a
    // directory part.
    if (dir.isEmpty())
        dir = QDir::homePath();
    return QDir(dir).filePath(QStringLiteral("物流单-%1.pdf").arg(number));
}

bool printLogisticsNoteOnDesk(LibraryFrame& frame, const DeliveryPaper& paper, const LogisticsExtras& extras,
                              const QString& pdfPath, QWidget* parent)
{
    PrintDocument doc;
    printLogisticsNote(frame.connection(), paper, extras, doc);
    if (doc.isDocOpen())
        doc.endDoc();
    QString error;
    bool wrotePdf = false;
    // wrotePdf is set even when the output fails, so it is looked at only after the failure has
    // returned. A successful PDF still returns true, with its path shown in native separators.
    if (!printOnDefaultPrinter(doc, pdfPath, &error, &wrotePdf)) {
        frame.ShowMsg(QStringLiteral("物流单打印失败:%1").arg(error), kMsgOk, kIconError, parent);
        return false;
    }
    if (wrotePdf)
        frame.ShowMsg(QStringLiteral("没有默认打印机,物流单已保存为:%1").arg(QDir::toNativeSeparators(pdfPath)), kMsgOk,
                      kIconInformation, parent);
    return true;
}

}   // namespace qorv
