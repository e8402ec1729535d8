#pragma once

#include <QDialog>
#include <QString>
#include <functional>
#include <memory>

#include "common/forms/print/print_profile.h"
#include "platform/print/print_output.h"

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QScrollBar;
class QStatusBar;
class QToolBar;

namespace qorv {

class Grid;
class LibraryFrame;
class PrintDocument;
class PrintPreview;

// The report preview window: holds the print document every grid print and
// document print is built in (Tydy), the hidden copy grid of the list being
// printed (DyylGrid), the status bar with printer, paper and orientation,
// the zoom list and the page keys "sy"/"xy". The print routines build the
// document while the window is hidden, then show it modally or print at once.
//
//   DY_Tybbyldy preview(frame);          // or PrintProfile::forLibrary(Library::Rootvale)
//   CopyGridForPrint(listGrid, preview.DyylGrid());
//   PrintGrid(preview, setupForm.settings(), "部门设置", {{" ", 0}}, {}, true, false, profile);
class DY_Tybbyldy : public QDialog
{
    Q_OBJECT
public:
    explicit DY_Tybbyldy(const PrintProfile& profile = PrintProfile::forLibrary(Library::Keepdesk),
                         QWidget* parent = nullptr);
    // The preview of a library's form: PrintProfile::of(frame), and the help
    // key opens the library's help file.
    explicit DY_Tybbyldy(const LibraryFrame& frame, QWidget* parent = nullptr);
    ~DY_Tybbyldy() override;

    const PrintProfile& profile() const { return profile_; }

    // The print document and the copy grid.
    PrintDocument& Tydy() { return *doc_; }
    const PrintDocument& Tydy() const { return *doc_; }
    Grid& DyylGrid() { return *grid_; }
    const Grid& DyylGrid() const { return *grid_; }
    PrintPreview& previewWidget() { return *preview_; }

    // Gives the window the client size a report layout asks for, within the
    // free area of the screen it opens on (less the window's title bar): on a
    // screen too small for it the window takes the whole free area instead of
    // running off the screen's bottom with its status bar.
    void resizeWithinScreen(const QSize& wanted);

    // Drops the document and starts an empty one (no page yet); the print
    // routines call it before they build.
    PrintDocument& resetDocument();

    // Status bar panels 1..3.
    QString panelText(int panel) const;
    void setPanelText(int panel, const QString& text);
    // Fills the three panels from the document's printer, paper and
    // orientation, by the profile's rules; `paperNames` names codes in place
    // of the paper list.
    void fillStatus(bool leadingBlanks = false, const QHash<int, QString>& paperNames = {});

    // After the document is complete: page bar from 1 to the page count (not
    // in builds that leave it unset), "sy" disabled, "xy" disabled when the
    // document has exactly one page, page labels written.
    void setupPageBar();

    // The page shown, from 1 (0 without pages).
    int shownPage() const;
    void ShowPreviousPage();
    void ShowNextPage();

    // Hides the window and drops its document; the copy grid keeps its rows.
    void unload();

    // Controls by their names.
    QToolBar* YlToolbar = nullptr;
    QComboBox* Xsbl = nullptr;
    QLabel* Dqyh = nullptr;
    QLabel* Gjyh = nullptr;
    QScrollBar* PageHScroll = nullptr;
    QStatusBar* DYStatus = nullptr;
    QAction* key(const QString& key) const;

signals:
    // The help key "帮 助" (Keepdesk's preview has no help).
    void helpRequested();

protected:
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    void onZoomChosen(int index);
    void onPageClicked();
    void onScroll(int value);
    void writePageLabels();
    void showZoomName(int mode);

    PrintProfile profile_;
    std::unique_ptr<PrintDocument> doc_;
    Grid* grid_ = nullptr;
    PrintPreview* preview_ = nullptr;
    QLabel* panels_[3] = {nullptr, nullptr, nullptr};
    bool refreshing_ = false;
    int lastFitMode_ = 3;
};

// Where Output_Printer sends a document. Normally a QPrinter for the chosen
// printer; tests put a sink of their own in its place to see the print runs.
// The sink tells `progress` of each page before it prints it and stops when
// that answers false (the clerk pressed "取 消" in the printing window); it
// answers false when the printer failed or the print was stopped.
using PrinterSink = std::function<bool(const PrintDocument& doc, const QString& printer, const PrintJob& job,
                                       const PrintProgress& progress)>;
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
