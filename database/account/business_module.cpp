// The business library's own tables, views and seed rows (orders, deliveries,
// outsourcing, customer service).
#include "database/account/template_modules.h"
#include "platform/db/connection.h"

namespace qorv::account {

namespace {

// Departments granted to the operators of the planning functions
// (Base_DeptAdmin): one row per granted department, or one administrator
// row with an empty department. An operator's rows are replaced as a whole.
Table mrpDeptAdmin()
{
    return Table("MRP_DeptAdmin")
        .varchar("Czybm", 20).notNull()
        .varchar("DeptCode", 20).notNull().defaultValue(QStringLiteral(""))
        .bit("Admin").notNull().defaultValue(0)
        .primaryKey({"Czybm", "DeptCode"});
}

QVector<Table> tables()
{
    QVector<Table> t;
    t.append(mrpDeptAdmin());
    return t;
}

QVector<ViewDef> views()
{
    return {};
}

void seed(Connection &conn, const TemplateOptions &)
{
    // The product-name lookup of a customer's goods: its window lists the customer's materials by
    // a query of its own and takes from the definition its layout (material number, name, unit,
    // model from column 0), the columns handed back and its caption.
    conn.exec("INSERT INTO xt_tyhelp (help_code, grid_code, sql_string, code_field, name_field, edit_enable, help_name) "
              "VALUES (?, ?, ?, ?, ?, 0, ?)",
              {QStringLiteral("ywgl_prouducthl"), QStringLiteral("ywgl_prouducthl"),
               QStringLiteral("SELECT MNumber, MName, PrimaryUnitName, Model FROM Gy_Material "
                              "WHERE StopFlag = 0 AND MNumber LIKE @ ORDER BY MNumber"),
               QStringLiteral("001"), QStringLiteral("002"), QStringLiteral("产品名称查询")});
    conn.exec("INSERT INTO xt_grid (Grid_Code, ColIndex, ColId, GridType, BeginCol, FixCols, FixRows, FixRowHeight, "
              "DataRowHeight, explorerbar, SelectRow_Flag, ColWidth) VALUES (?, '000', 0, 0, 0, 0, 1, 300, 285, 0, 1, 0)",
              {QStringLiteral("ywgl_prouducthl")});
    const struct {
        const char *key;
        const char *title;
        const char *field;
        int width;
    } columns[] = {{"001", "产品编码", "MNumber", 1500},
                   {"002", "产品名称", "MName", 2800},
                   {"003", "单位", "PrimaryUnitName", 800},
                   {"004", "规格型号", "Model", 1800}};
    int id = 1;
    for (const auto &c : columns)
        conn.exec("INSERT INTO xt_grid (Grid_Code, ColIndex, ColId, ColTitle1, FieldsName, ColWidth, DefaultColWidth, "
                  "ColAlignment) VALUES (?, ?, ?, ?, ?, ?, ?, 1)",
                  {QStringLiteral("ywgl_prouducthl"), QString::fromLatin1(c.key), id++, QString::fromUtf8(c.title),
                   QString::fromLatin1(c.field), c.width, c.width});
}

} // namespace

TemplateModule businessModule()
{
    return {QStringLiteral("business"), tables, views, seed};
}

} // namespace qorv::account
