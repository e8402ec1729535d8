// The finance library's own tables, views and seed rows (receivables and payables): none yet, the
// module keeps the library's place in the creation order.
#include "database/account/template_modules.h"

namespace qorv::account {

TemplateModule financeModule() { return {QStringLiteral("finance")}; }

}   // namespace qorv::account
