// Layout rows of the column settings window's own grid: "Gy_Wgxsxm" for the
// section libraries, "wgxsxm" for the system manager (with its "required"
// column). One title row; columns "001" and "002" show a column's two
// titles, "003" a tick while the column is shown.
#include "database/account/template_modules.h"
#include "platform/db/connection.h"

namespace qorv::account {

namespace {

void seed(Connection &conn, const TemplateOptions &)
{
    struct Col { const char *key; int id; const char *title; int width; int align; };
    const Col libraryCols[] = {{"001", 1, "标题一", 2000, 1}, {"002", 2, "标题二", 2000, 1}, {"003", 3, "显示", 800, 4}};
    const Col managerCols[] = {{"001", 1, "标题一", 2000, 1}, {"002", 2, "标题二", 2000, 1}, {"003", 3, "显示", 800, 4},
                               {"004", 4, "必填", 800, 4}};
    auto write = [&conn](const QString &code, const Col *cols, int count) {
        conn.exec("INSERT INTO xt_grid (Grid_Code, ColIndex, ColId, GridType, BeginCol, FixCols, FixRows, "
                  "FixRowHeight, DataRowHeight, explorerbar, SelectRow_Flag, ColWidth) "
                  "VALUES (?, '000', 0, 0, 0, 0, 1, 300, 285, 0, 1, 0)",
                  {code});
        for (int i = 0; i < count; ++i)
            conn.exec("INSERT INTO xt_grid (Grid_Code, ColIndex, ColId, ColTitle1, ColWidth, DefaultColWidth, "
                      "ColAlignment) VALUES (?, ?, ?, ?, ?, ?, ?)",
                      {code, QString::fromLatin1(cols[i].key), cols[i].id, QString::fromUtf8(cols[i].title),
                       cols[i].width, cols[i].width, cols[i].align});
    };
    write(QStringLiteral("Gy_Wgxsxm"), libraryCols, 3);
    write(QStringLiteral("wgxsxm"), managerCols, 4);
}

} // namespace

TemplateModule columnSettingsModule()
{
    TemplateModule m;
    m.name = QStringLiteral("column settings");
    m.seed = &seed;
    return m;
}

} // namespace qorv::account
