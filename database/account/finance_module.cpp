// The finance library's own tables, views and seed rows (receivables and payables).
#include "database/account/template_modules.h"

namespace qorv::account {

namespace {

QVector<Table> tables()
{
    QVector<Table> t;
    return t;
}

QVector<ViewDef> views() { return {}; }

void seed(Connection&, const TemplateOptions&) { }

}   // namespace

TemplateModule financeModule() { return {QStringLiteral("finance"), tables, views, seed}; }

}   // namespace qorv::account
