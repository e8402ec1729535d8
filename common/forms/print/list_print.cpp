/*
 * Prints a list grid through two windows that are made on first use and then reused: the page
 * setup form gives the settings, the preview holds the grid copy and the pages. Showing and
 * printing take the same path, CopyGridForPrint into the preview's grid and then PrintGrid on it,
 * so the copy has to come first.
 */
#include "common/forms/print/list_print.h"

#include "common/forms/frame/library_frame.h"
#include "common/forms/print/page_setup_dialog.h"
#include "common/forms/print/preview_window.h"
#include "platform/dialogs/dialogs.h"

namespace qorv {

ListPrinter::ListPrinter(Connection* conn, const QString& reportCode, const PrintProfile& profile, QWidget* parent)
    : setupConn_(conn), reportCode_(reportCode), profile_(profile), parent_(parent)
{ }

// The frame is kept by address and read when the preview is made, so it has to outlive this
// printer.
ListPrinter::ListPrinter(LibraryFrame& frame, const QString& reportCode, QWidget* parent)
    : conn_(frame.sharedConnection()), setupConn_(&frame.connection()), reportCode_(reportCode),
      profile_(PrintProfile::of(frame)), frame_(&frame), parent_(parent)
{ }

// Defaulted here, where both window classes are complete: the header only declares them, and
// unique_ptr needs the full type to delete.
ListPrinter::~ListPrinter() = default;

DY_Dyymsz& ListPrinter::pageSetupForm()
{
    if (!setup_)
        setup_ = std::make_unique<DY_Dyymsz>(setupConn_, reportCode_, profile_, parent_);
    return *setup_;
}

DY_Tybbyldy& ListPrinter::previewWindow()
{
    if (!preview_)
        preview_ =
            frame_ ? std::make_unique<DY_Tybbyldy>(*frame_, parent_) : std::make_unique<DY_Tybbyldy>(profile_, parent_);
    return *preview_;
}

void ListPrinter::showPageSetup()
{
    DY_Dyymsz& setup = pageSetupForm();
    setup.ensureLoaded();
    execModal(setup);
}

GridPrintResult ListPrinter::preview(const Grid& list, const QString& caption, const QString& header)
{
    return preview(list, caption, QList<PrintLine> {PrintLine {header, 0}});
}

GridPrintResult ListPrinter::print(const Grid& list, const QString& caption, const QString& header)
{
    return print(list, caption, QList<PrintLine> {PrintLine {header, 0}});
}

GridPrintResult ListPrinter::preview(const Grid& list, const QString& caption, const QList<PrintLine>& headers)
{
    DY_Tybbyldy& shown = previewWindow();
    CopyGridForPrint(list, shown.DyylGrid());
    // settings() loads the stored setup on first use, so a database error can pass from here to
    // the caller.
    return PrintGrid(shown, pageSetupForm().settings(), caption, headers, {}, true, false);
}

GridPrintResult ListPrinter::print(const Grid& list, const QString& caption, const QList<PrintLine>& headers)
{
    DY_Tybbyldy& printed = previewWindow();
    CopyGridForPrint(list, printed.DyylGrid());
    const GridPrintResult result = PrintGrid(printed, pageSetupForm().settings(), caption, headers, {}, false, false);
    printed.unload();
    return result;
}

bool ListPrinter::handleKey(const QString& key, const Grid& list, const QString& caption,
                            const QList<PrintLine>& headers)
{
    if (key == QLatin1String("ymsz"))
        showPageSetup();
    else if (key == QLatin1String("yl"))
        preview(list, caption, headers);
    else if (key == QLatin1String("dy"))
        print(list, caption, headers);
    else
        return false;
    // Says only that the key was known; the result of the print itself is dropped.
    return true;
}

}   // namespace qorv
