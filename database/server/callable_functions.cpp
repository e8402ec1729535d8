/*
 * Assembles the signatures on the first call and returns a reference to that same list on later
 * ones. Static initialisation runs once even with several threads calling, and callers share the
 * result, so it is read and not edited. No SQL runs here.
 */
#include "database/server/callable_functions.h"

#include "database/server/options_guards.h"
#include "database/server/older_scheme_functions.h"
#include "database/server/procedure_functions.h"
#include "database/server/stock_delete_guards.h"

namespace qorv::server {

const QStringList& operatorCallableFunctions()
{
    // PostgreSQL tells functions apart by name and argument types, so the types in parentheses are
    // part of the name: xt_delete_role(text) would not match an xt_delete_role(text, text). A
    // changed parameter list in a function's SQL needs the same change in its entry here.
    static const QStringList sessionsAndRights {
        QStringLiteral("xt_login_operator()"),
        QStringLiteral("xt_open_login_session(text, text, text, text)"),
        QStringLiteral("xt_login_session(text)"),
        QStringLiteral("xt_close_login_session(text)"),
        QStringLiteral("xt_operator_password(text)"),
        QStringLiteral("xt_set_operator_password(text, text, timestamp without time zone)"),
        QStringLiteral("xt_grant_warehouse(text, text)"),
        QStringLiteral("xt_revoke_warehouse(text, text)"),
        QStringLiteral("xt_set_operator_warehouses(text, text)"),
        QStringLiteral("xt_save_group(boolean, text, text, text)"),
        QStringLiteral("xt_delete_group(text)"),
        QStringLiteral("xt_save_group_functions(text, text)"),
        QStringLiteral("xt_save_role(boolean, text, text, text, text, text)"),
        QStringLiteral("xt_delete_role(text)"),
        QStringLiteral("xt_save_role_functions(text, text, text)"),
        QStringLiteral("xt_save_operator(boolean, text, text, text, text, text, text)"),
        QStringLiteral("xt_keep_operator_login(text, text, text)"),
        QStringLiteral("xt_delete_operator(text)"),
        QStringLiteral("xt_delete_usage_log(text)"),
        QStringLiteral("xt_stock_writer(text)"),
        stockDeleteFunction(),
        companyInfoFunction(),
    };
    // The older user and group windows' own follow the rights windows', then the procedures'.
    static const QStringList f = sessionsAndRights + olderSchemeFunctions() + procedureFunctionSignatures();
    return f;
}

}   // namespace qorv::server
