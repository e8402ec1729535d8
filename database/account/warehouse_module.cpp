// The warehouse's tables, views and seed rows: stock levels, batches, stock documents
// and their lines, settlements and period closing.
#include "database/account/template_modules.h"
#include "platform/db/connection.h"

namespace qorv::account {

namespace {

QVector<Table> tables()
{
    QVector<Table> t;
    return t;
}

QVector<ViewDef> views()
{
    return {};
}

// Layout rows of the warehouse frame's own windows: the list of the
// accounting item lookup (code, name, quantity mark, unit).
void seedWarehouseFrameLayouts(Connection &conn)
{
    conn.exec("INSERT INTO xt_grid (Grid_Code, ColIndex, ColId, BeginCol, FixCols, FixRows, FixRowHeight, "
              "DataRowHeight) VALUES ('cwzz_item', '000', 0, 0, 0, 1, 300, 285)");
    const struct {
        const char *key;
        const char *title;
        const char *field;
        int width;
    } cols[] = {{"001", "项目编码", "ItemCode", 1500}, {"002", "项目名称", "ItemName", 2500},
                {"003", "数量核算", "QuantityFlag", 900}, {"004", "计量单位", "Measure", 900}};
    int id = 0;
    for (const auto &c : cols)
        conn.exec("INSERT INTO xt_grid (Grid_Code, ColIndex, ColId, ColTitle1, FieldsName, ColWidth, ColAlignment) "
                  "VALUES ('cwzz_item', ?, ?, ?, ?, ?, 1)",
                  {QString::fromLatin1(c.key), ++id, QString::fromUtf8(c.title), QString::fromLatin1(c.field),
                   c.width});
}

void seed(Connection &conn, const TemplateOptions &)
{
    seedWarehouseFrameLayouts(conn);
}

} // namespace

TemplateModule warehouseModule()
{
    return {QStringLiteral("warehouse"), tables, views, seed};
}

} // namespace qorv::account
