// The business library's own tables, views and seed rows (orders, deliveries,
// outsourcing, customer service).
#include "database/account/template_modules.h"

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

void seed(Connection &, const TemplateOptions &)
{
}

} // namespace

TemplateModule businessModule()
{
    return {QStringLiteral("business"), tables, views, seed};
}

} // namespace qorv::account
