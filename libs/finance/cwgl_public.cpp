#include "libs/finance/cwgl_public.h"

namespace qorv::ledgervale {

namespace {

FunctionRow row(const char* key, const char* rightsKey, const char* list, const char* window)
{
    return {QString::fromLatin1(key), QString::fromLatin1(rightsKey), QString::fromLatin1(list),
            QString::fromLatin1(window)};
}

} // namespace

const QVector<FunctionRow>& functionTable()
{
    static const QVector<FunctionRow> rows = {
        row("CWGL_gdjs", "CWGL_gdjs", "frmGDSelect", "frmGDCXTJ"),
        row("CWGL_gdsk", "CWGL_gdjsqx", "frmGDskSelect", "frmGDskCXTJ"),
        row("CWGL_gdskhzb", "CWGL_gdjsqx", "frmGDskhzSelect", "frmGDskhzCXTJ"),
        row("CWGL_wxfkgl", "CWGL_wxfkgl", "frmWXDCX", "frmWXDCXTJ"),
        row("CWGL_wxfkcx", "CWGL_wxfk", "frmWXFKSelect", "frmWXFKCXTJ"),
        row("CWGL_wxhzb", "CWGL_wxfk", "frmWXFKhzSelect", "frmWXFKhzCXTJ"),
        row("CWGL_cgfk", "CWGL_cgfk", "KF_FrmStockInList", "KF_FrmStockInQuery"),
        row("CWGL_cgfkcx", "CWGL_gysjsycxqx", "frmGYSskSelect", "frmGYSskCXTJ"),
        row("CWGL_cgfktj", "CWGL_gysjsycxqx", "frmGYSskhzSelect", "frmGYSskhzCXTJ"),
        row("CWGL_yjkh", "CWGL_yjkh", "", "frmYJKHBZ"),
        row("CWGL_ywyyjkh", "CWGL_ywyyjkh", "frmYWYYJKHLB", "frmYWYKHCXTJ"),
        row("CWGL_lrfxb", "CWGL_lrfxb", "frmLRFXB", "frmLRFXBCXTJ"),
    };
    return rows;
}

LibraryFrame& ledgervaleFrame()
{
    return LibraryFrame::of(Library::Ledgervale);
}

SectionDispatcher& cwglDispatcher()
{
    static SectionDispatcher* dispatcher = [] {
        auto* d = new SectionDispatcher(ledgervaleFrame());   // lives as long as the library
        for (const FunctionRow& r : functionTable()) {
            DispatchEntry e;
            e.key = r.key;
            e.rightsKey = r.rightsKey == r.key ? QString() : r.rightsKey;
            e.show = r.list.isEmpty() ? ShowMode::Modal : ShowMode::Modeless;
            e.windowName = r.list.isEmpty() ? r.window : r.list;
            d->add(std::move(e));
        }
        return d;
    }();
    return *dispatcher;
}

void CWGLYSYFPublic::Zxxymk(const QString& gnsy)
{
    cwglDispatcher().Zxxymk(gnsy);
}

} // namespace qorv::ledgervale
