// The business library's own tables, views and seed rows (orders, deliveries,
// outsourcing, customer service).
#include "database/account/seed_rows.h"
#include "database/account/template_modules.h"
#include "platform/db/connection.h"

namespace qorv::account {

namespace {

// Departments granted to the operators of the planning functions
// (Base_DeptAdmin): one row per granted department, or one administrator
// row with an empty department. An operator's rows are replaced as a whole.
Table mrpDeptAdmin()
{
    // clang-format off
    return Table("MRP_DeptAdmin")
        .varchar("Czybm", 20).notNull()
        .varchar("DeptCode", 20).notNull().defaultValue(QStringLiteral(""))
        .bit("Admin").notNull().defaultValue(0)
        .primaryKey({"Czybm", "DeptCode"});
    // clang-format on
}

QVector<Table> tables()
{
    QVector<Table> t;
    t.append(mrpDeptAdmin());
    return t;
}

QVector<ViewDef> views() { return {}; }

void seed(Connection& conn, const TemplateOptions&)
{
    // The product-name lookup of a customer's goods: its window lists the customer's materials by
    // a query of its own and takes from the definition its layout (material number, name, unit,
    // model from column 0), the columns handed back and its caption.
    const QString code = QStringLiteral("ywgl_prouducthl");
    lookupRow(conn, code, code,
              QStringLiteral("SELECT MNumber, MName, PrimaryUnitName, Model FROM Gy_Material "
                             "WHERE StopFlag = 0 AND MNumber LIKE @ ORDER BY MNumber"),
              QStringLiteral("产品名称查询"));
    listGrid(conn, code,
             {{"001", "产品编码", "MNumber", 1500},
              {"002", "产品名称", "MName", 2800},
              {"003", "单位", "PrimaryUnitName", 800},
              {"004", "规格型号", "Model", 1800}},
             rowSelectSettings(), kAlignLeft);
}

}   // namespace

TemplateModule businessModule() { return {QStringLiteral("business"), tables, views, seed}; }

}   // namespace qorv::account
