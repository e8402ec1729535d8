// Layout rows of the column settings window's own grid: "Gy_Wgxsxm" for the
// section libraries, "wgxsxm" for the system manager (with its "required"
// column). One title row; columns "001" and "002" show a column's two
// titles, "003" a tick while the column is shown.
#include "database/account/seed_rows.h"
#include "database/account/template_modules.h"
#include "platform/db/connection.h"

namespace qorv::account {

namespace {

void seed(Connection& conn, const TemplateOptions&)
{
    // The tick column is centred (4); the windows fill the columns by place.
    const QVector<ListColumn> library = {
        {"001", "标题一", nullptr, 2000}, {"002", "标题二", nullptr, 2000}, {"003", "显示", nullptr, 800, 4}};
    listGrid(conn, QStringLiteral("Gy_Wgxsxm"), library, rowSelectSettings(), kAlignLeft);
    listGrid(conn, QStringLiteral("wgxsxm"), library + QVector<ListColumn> {{"004", "必填", nullptr, 800, 4}},
             rowSelectSettings(), kAlignLeft);
}

}   // namespace

TemplateModule columnSettingsModule() { return {QStringLiteral("column settings"), nullptr, nullptr, seed}; }

}   // namespace qorv::account
