// Base data the libraries share: materials, warehouses, areas, departments, people,
// customers, suppliers, projects and units. One function per table, in the order of their names,
// so that each area adds its tables without touching another's.
#include "database/account/template_modules.h"

namespace qorv::account {

namespace {

// Staff members; other areas name them by PersonCode (buyers, salesmen ...).
Table gyPerson()
{
    return Table("Gy_Person")
        .varchar("PersonCode", 20).notNull()
        .nvarchar("PersonName", 30)
        .varchar("DeptCode", 20)
        .nvarchar("PersonProp", 30)
        .primaryKey({"PersonCode"});
}

QVector<Table> tables()
{
    QVector<Table> t;
    t.append(gyPerson());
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

TemplateModule baseDataModule()
{
    return {QStringLiteral("base data"), tables, views, seed};
}

} // namespace qorv::account
