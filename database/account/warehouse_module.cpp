// The warehouse's tables, views and seed rows: stock levels, batches, stock documents
// and their lines, settlements and period closing.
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

TemplateModule warehouseModule()
{
    return {QStringLiteral("warehouse"), tables, views, seed};
}

} // namespace qorv::account
