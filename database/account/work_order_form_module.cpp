// The lookups of the work order window's product boxes: the product classes (material classes
// under "02") and the units. Each is written only when the template has none of that code yet.
#include "database/account/template_modules.h"

#include "platform/db/connection.h"

namespace qorv::account {

namespace {

struct LookupColumn
{
    const char *key;
    const char *title;
    const char *field;
    int width;
};

void lookupWhenMissing(Connection &conn, const char *helpCode, const char *caption, const QString &sql,
                       const QVector<LookupColumn> &columns)
{
    const QString code = QString::fromLatin1(helpCode);
    if (conn.scalar("SELECT COUNT(*) FROM xt_tyhelp WHERE help_code = ?", {code}).toInt() > 0)
        return;
    const QString grid = code + QStringLiteral("_help");
    conn.exec("INSERT INTO xt_tyhelp (help_code, grid_code, sql_string, code_field, name_field, edit_enable, help_name) "
              "VALUES (?, ?, ?, '001', '002', 0, ?)",
              {code, grid, sql, QString::fromUtf8(caption)});
    if (conn.scalar("SELECT COUNT(*) FROM xt_grid WHERE Grid_Code = ?", {grid}).toInt() > 0)
        return;
    conn.exec("INSERT INTO xt_grid (Grid_Code, ColIndex, ColId, BeginCol, FixRows, FixRowHeight, DataRowHeight) "
              "VALUES (?, '000', 0, 1, 1, 300, 285)",
              {grid});
    int id = 1;
    for (const LookupColumn &c : columns)
        conn.exec("INSERT INTO xt_grid (Grid_Code, ColIndex, ColId, ColTitle1, FieldsName, ColWidth, DefaultColWidth) "
                  "VALUES (?, ?, ?, ?, ?, ?, ?)",
                  {grid, QString::fromLatin1(c.key), id++, QString::fromUtf8(c.title), QString::fromLatin1(c.field),
                   c.width, c.width});
}

void seed(Connection &conn, const TemplateOptions &)
{
    lookupWhenMissing(conn, "Gy_producthelp", "产品分类参照",
                      QStringLiteral("SELECT InvSortCode, InvSortName FROM Kf_InvSort WHERE InvSortCode LIKE '02%' "
                                     "AND (InvSortCode LIKE @ OR InvSortName LIKE @) ORDER BY InvSortCode"),
                      {{"001", "分类编码", "InvSortCode", 1500}, {"002", "分类名称", "InvSortName", 2500}});
    lookupWhenMissing(conn, "Gy_Gy_Unit_helpN", "计量单位参照",
                      QStringLiteral("SELECT UnitCode, UnitName FROM Gy_UnitSet WHERE UnitCode LIKE @ OR "
                                     "UnitName LIKE @ ORDER BY UnitCode"),
                      {{"001", "单位编码", "UnitCode", 1500}, {"002", "单位名称", "UnitName", 2500}});
}

} // namespace

TemplateModule workOrderFormModule()
{
    TemplateModule m;
    m.name = QStringLiteral("work order form");
    m.seed = &seed;
    return m;
}

} // namespace qorv::account
