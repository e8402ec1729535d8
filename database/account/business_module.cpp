// The business library's own tables, views and seed rows (orders, deliveries,
// outsourcing, customer service).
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

TemplateModule businessModule()
{
    return {QStringLiteral("business"), tables, views, seed};
}

} // namespace qorv::account
