#include "common/forms/print/list_print.h"

#include "common/forms/frame/library_frame.h"
#include "common/forms/print/page_setup_dialog.h"
#include "common/forms/print/preview_window.h"
#include "platform/dialogs/dialogs.h"

namespace qorv {

ListPrinter::ListPrinter(Connection* conn, const QString& reportCode, const PrintProfile& profile, QWidget* parent)
    : setup_(std::make_unique<DY_Dyymsz>(conn, reportCode, profile, parent)),
      preview_(std::make_unique<DY_Tybbyldy>(profile, parent))
{ }

ListPrinter::ListPrinter(LibraryFrame& frame, const QString& reportCode, QWidget* parent)
    : conn_(frame.sharedConnection()),
      setup_(std::make_unique<DY_Dyymsz>(&frame.connection(), reportCode, PrintProfile::of(frame), parent)),
      preview_(std::make_unique<DY_Tybbyldy>(frame, parent))
{ }

ListPrinter::~ListPrinter() = default;

void ListPrinter::showPageSetup()
{
    setup_->ensureLoaded();
    execModal(*setup_);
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
    CopyGridForPrint(list, preview_->DyylGrid());
    return PrintGrid(*preview_, setup_->settings(), caption, headers, {}, true, false);
}

GridPrintResult ListPrinter::print(const Grid& list, const QString& caption, const QList<PrintLine>& headers)
{
    CopyGridForPrint(list, preview_->DyylGrid());
    const GridPrintResult result = PrintGrid(*preview_, setup_->settings(), caption, headers, {}, false, false);
    preview_->unload();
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
    return true;
}

}   // namespace qorv
