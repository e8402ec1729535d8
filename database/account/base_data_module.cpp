// Base data the libraries share: materials, warehouses, areas, departments, people,
// customers, suppliers, projects and units. One function per table, in the order of their names,
// so that each area adds its tables without touching another's.
#include "database/account/template_modules.h"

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

void seed(Connection &, const TemplateOptions &)
{
}

} // namespace

TemplateModule baseDataModule()
{
    return {QStringLiteral("base data"), tables, views, seed};
}

} // namespace qorv::account
