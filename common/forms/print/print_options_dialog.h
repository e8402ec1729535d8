#pragma once

#include <QDialog>
#include <QString>
#include <functional>

#include "common/forms/print/print_profile.h"
#include "platform/print/print_output.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QScrollBar;

namespace qorv {

class DY_Tybbyldy;
class PrintDocument;

// Where Output_Printer sends a document. Normally a QPrinter for the chosen
// printer; tests put a sink of their own in its place to see the print runs.
// The sink answers false when the printer failed.
using PrinterSink = std::function<bool(const PrintDocument& doc, const QString& printer, const PrintJob& job)>;
void setPrinterSink(PrinterSink sink);
void clearPrinterSink();

// The print options dialog "打印选择项": prints the preview window's document
// on a printer (page range, current page, odd or even pages, copies) or
// exports the preview's copy grid to a file.
//
//   DY_DytsFrm options(preview);
//   options.Output_Printer();          // all pages, one copy, current printer
class DY_DytsFrm : public QDialog
{
    Q_OBJECT
public:
    explicit DY_DytsFrm(DY_Tybbyldy& preview, QWidget* parent = nullptr);

    // Prints with the choices the dialog holds; false after a message.
    bool Output_Printer();
    // Asks for a file and writes the copy grid into it; false after
    // "导出文件未完成!".
    bool ExportReportFile();

    QRadioButton* OutputOption[2] = {nullptr, nullptr};
    QComboBox* DyjCombo = nullptr;
    QComboBox* FileCombo = nullptr;
    QLabel* KbfsLabel = nullptr;
    QScrollBar* KbfsVScroll = nullptr;
    QRadioButton* DyfwOption[3] = {nullptr, nullptr, nullptr};
    QLineEdit* DyqsyText = nullptr;
    QScrollBar* VScroll1 = nullptr;
    QLineEdit* DyzzyText = nullptr;
    QScrollBar* VScroll2 = nullptr;
    QLabel* ZysLabel = nullptr;
    QComboBox* JoyCombo = nullptr;
    QPushButton* QdCommand = nullptr;
    QPushButton* QxCommand = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void onOk();
    void updateEnabled();

    DY_Tybbyldy& preview_;
};

// Opens the print options for the preview's document: printAtOnce prints at
// once with the dialog's defaults without showing it; otherwise the dialog
// is shown modally. Returns whether something was printed or exported.
bool ShowPrintDialog(DY_Tybbyldy& preview, bool printAtOnce);

}   // namespace qorv
