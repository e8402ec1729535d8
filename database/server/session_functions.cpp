#include "database/server/session_functions.h"

#include "database/server/audited_document_guards.h"
#include "database/server/callable_functions.h"
#include "platform/db/schema.h"
#include "database/server/function_write_guards.h"
#include "database/server/ledger_guards.h"
#include "database/server/older_scheme_functions.h"
#include "database/server/operator_tables.h"
#include "database/server/options_guards.h"
#include "database/server/procedure_functions.h"
#include "database/server/server_sql.h"
#include "database/server/stock_delete_guards.h"
#include "database/server/stock_guards.h"
#include "database/system/system_database.h"
#include "platform/admin/login_roles.h"
#include "platform/db/connection.h"
#include "platform/db/db_error.h"
#include "platform/db/engine_sql.h"
#include "platform/db/install_settings.h"
#include "platform/db/sql_resource.h"
#include "platform/db/statement_cache.h"
#include "platform/db/transaction.h"

#include <QHash>

#include <future>

namespace qorv::server {

namespace {

const QString kTable = QStringLiteral("Xt_LoginSession");

// On a server the sessions, and the bond of each operator's own login role to his operator
// code, are written only by functions the server runs as the account set's owner (SECURITY
// DEFINER, sql/session_functions.sql): they take the caller from session_user, never from what
// the client passes. The owner's logins (the suite's login, the administrator) act for any
// operator, as the programs did before each operator had a login of his own.
bool serverHoldsSessions(const Connection& conn) { return isServerEngine(conn.engine()); }

// Every statement that makes the server's functions, in order: the mark on the functions the
// account set holds, the session functions, the guards (the options' and the documents' after
// the stock guards, whose schema and mark they use), the table
// grants of an operator's login (made from the map of rights to tables), the grants of an
// operator's login and the login an operator's own login gives an operator he adds, the grants
// of the functions an operator's login may run to the logins bound before, then the drop of the
// functions still marked, those this build did not make (sql/unmade_functions.sql), and last the
// drop of the other objects earlier builds made (retiredServerObjects()). The
// installation's owner of its roles and its system database are bound in: made once for each
// installation (its prefix).
const QStringList& serverStatements()
{
    thread_local QHash<QString, QStringList> made;
    const InstallSettings settings = InstallSettings::current();
    auto it = made.find(settings.databasePrefix);
    if (it != made.end())
        return it.value();
    const QString callable = operatorCallableFunctions().join(QLatin1Char(';'));
    const QString owner = roleOwnerName(settings);
    const QStringList unmade = server::serverSql(QStringLiteral("unmade_functions"));
    QStringList s {unmade.first()};
    s << server::serverSql(QStringLiteral("session_functions"));
    s << ledgerGuardStatements();
    s << olderSchemeStatements();
    s << operatorTablesGrantFunction();
    s << stockGuardStatements();
    s << stockDeleteStatements();
    s << procedureFunctionStatements();
    s << optionsGuardStatements();
    s << auditedDocumentGuardStatements();
    s << functionWriteGuardStatements();
    s << server::serverSql(
        QStringLiteral("operator_logins"),
        {SqlBinding::literal(QStringLiteral("callable"), callable),
         SqlBinding::identifier(QStringLiteral("owner_schema"), owner),
         SqlBinding::literal(QStringLiteral("system_database"), settings.physicalDatabaseName(systemDatabaseName()))});
    s << server::serverSql(QStringLiteral("session_grants"),
                           {SqlBinding::literal(QStringLiteral("callable"), callable),
                            SqlBinding::literal(QStringLiteral("owner"), owner)});
    s << unmade.last();
    for (const RetiredServerObject& o : retiredServerObjects())
        s << QStringLiteral("DROP %1 IF EXISTS %2").arg(o.kind, o.name);
    return made.insert(settings.databasePrefix, s).value();
}

// The version of the functions an account set holds is the digest of the statements that
// made them, kept as the comment of the bond's table: a build whose statements differ in
// anything makes them again at the next login of the owner's.
QString functionsVersion()
{
    thread_local QHash<QString, QString> made;
    const QString prefix = InstallSettings::current().databasePrefix;
    auto it = made.find(prefix);
    if (it != made.end())
        return it.value();
    return made.insert(prefix, QStringLiteral("qorv-functions:") + statementsDigest(serverStatements())).value();
}

// Installed: the account set holds this build's version and every function an operator's login
// runs exists (none was dropped since); as an expression of a select list whose one parameter is
// functionsVersion(). A function an earlier build made and this one does not is not asked
// after: a build that no longer makes one has other statements, so another version, and its
// install drops it.
const QString& installedCondition()
{
    static const QString condition = [] {
        QString q = QStringLiteral("coalesce(obj_description(to_regclass('xt_operatorlogin'), 'pg_class') = ?");
        for (const QString& f : operatorCallableFunctions())
            q += QStringLiteral(" AND to_regprocedure('%1') IS NOT NULL").arg(f);
        return q + QStringLiteral(", false)");
    }();
    return condition;
}

bool installedHere(Connection& conn)
{
    return conn.scalar(QStringLiteral("SELECT ") + installedCondition(), {functionsVersion()}).toBool();
}

// Whether the session table, and on a server its functions, were found or made on a connection:
// kept there, so that the login's several steps ask once (nothing drops them while it is open).
const ConnectionFlag sessionsReady;

bool knownReady(Connection& conn) { return sessionsReady.of(conn); }

void markReady(Connection& conn) { sessionsReady.of(conn) = true; }

// Whether the connection is known to be an operator's own login (knowOperatorsOwnLogin()).
const ConnectionFlag operatorsOwnLogin;

bool knownOwnLogin(Connection& conn) { return operatorsOwnLogin.of(conn); }

// `again`: the session table was just made anew, and its column of the login
// role with it; every statement runs again (each keeps what exists).
void install(Connection& conn, bool again = false)
{
    // A login of the owner's (or the server's superuser) makes the owner's functions. An
    // operator's own login may not; on an account set whose newest functions are missing he
    // works with those it has, until the administrator's next login or grant makes the rest.
    if (!again && (installedHere(conn) || !mayChangeSchema(conn)))
        return;
    Transaction tx(conn);
    // One workstation installs; another waits here and finds them made.
    lockTableAgainstWriters(conn, kTable);
    if (!again && installedHere(conn))
        return;
    for (const QString& sql : serverStatements())
        conn.exec(sql);
    conn.exec(QStringLiteral("COMMENT ON TABLE Xt_OperatorLogin IS '%1'").arg(functionsVersion()));
    tx.commit();
}

}   // namespace

const std::vector<RetiredServerObject>& retiredServerObjects()
{
    static const std::vector<RetiredServerObject> objects {
        // The stock guards' notes of a transaction, which every workstation's audits wrote at
        // once and their commits emptied; later builds kept them in a setting of the transaction,
        // and no guard reads a transaction's notes now. Its trigger goes with it.
        {QStringLiteral("TABLE"), QStringLiteral("xt_guard.stock_changes")},
        // The key that signed those notes in the transaction's setting.
        {QStringLiteral("TABLE"), QStringLiteral("xt_guard.mark_key")},
        // The marks of the transactions that might write stock, one row a server process, which
        // earlier builds kept before the mark was a setting; nothing asks a mark any more.
        {QStringLiteral("TABLE"), QStringLiteral("xt_guard.stock_mark")},
    };
    return objects;
}

Table loginSessionTable()
{
    // clang-format off
    return Table(kTable)
        .varchar("TokenHash", 64).notNull()
        .varchar("czybm", 20).notNull()
        .varchar("RoleCode", 20)
        .nvarchar("Xtczy", 100)
        .nvarchar("HostName", 100)
        .datetime("LoginTime").defaultNow()
        .primaryKey({"TokenHash"})
        .index({"czybm"});
    // clang-format on
}

void ensureLoginSessionTable(Connection& conn)
{
    if (knownReady(conn))
        return;
    // On a server the table and this build's functions are asked of at once: where both are
    // there, as at every login but the first of an account set after a new build, nothing more
    // is sent.
    bool exists = false;
    bool installed = false;
    if (serverHoldsSessions(conn)) {
        static const QString both = QStringLiteral("SELECT to_regclass(?) IS NOT NULL, ") + installedCondition();
        const RecordSet found = conn.query(both, {kTable, functionsVersion()}, 1);
        const Row r = found.first();
        exists = r.toBool(0);
        installed = exists && r.toBool(1);
    } else {
        exists = conn.tableExists(kTable);
    }
    bool made = false;
    if (!exists) {
        try {
            createTable(conn, loginSessionTable());
            made = true;
        } catch (const DbError&) {
            // Another workstation may have created it at the same moment.
            if (!conn.tableExists(kTable))
                throw;
        }
    }
    if (serverHoldsSessions(conn) && !installed)
        install(conn, made);
    // What a transaction of the caller's made may still be rolled back with it.
    if (!conn.inTransaction())
        markReady(conn);
}

bool sessionsKnownReady(Connection& conn) { return knownReady(conn); }

bool serverSessionsInstalled(Connection& conn) { return installedHere(conn); }

void installServerSessions(Connection& conn) { install(conn); }

void ensureServerSessionsWhile(Connection& conn, const std::function<bool()>& first, const std::function<void()>& work,
                               const std::function<void()>& alsoAsk)
{
    if (!serverHoldsSessions(conn) || (knownReady(conn) && !alsoAsk)) {
        first();
        work();
        return;
    }
    // The thread is begun before `first` is sent, so that it has started by the time the server
    // has answered (a thread's start took about a millisecond, measured): `work` waits for
    // `first`'s answer, which it reads.
    std::promise<void> answered;
    std::future<void> done = std::async(std::launch::async, [&work, ready = answered.get_future()]() mutable {
        ready.get();
        work();
    });
    bool told = false;
    try {
        const bool goOn = first();
        answered.set_value();
        told = true;
        if (goOn) {
            ensureLoginSessionTable(conn);
            if (alsoAsk)
                alsoAsk();
        }
    } catch (...) {
        // A `first` that failed ends the thread without `work`.
        if (!told)
            answered.set_exception(std::current_exception());
        done.wait();
        throw;
    }
    done.get();
}

void knowOperatorsOwnLogin(Connection& conn)
{
    if (serverHoldsSessions(conn))
        operatorsOwnLogin.of(conn) = true;
}

void withSessionFunctions(Connection& conn, const std::function<void()>& call)
{
    // The version check serves the owner's logins, which bring older functions up; an
    // operator's own login works with those the account set holds whatever it finds.
    if (knownReady(conn) || !knownOwnLogin(conn)) {
        ensureLoginSessionTable(conn);
        call();
        return;
    }
    try {
        call();
    } catch (const DbError&) {
        ensureLoginSessionTable(conn);
        call();
        return;
    }
    // The call found the table and its functions.
    if (!conn.inTransaction())
        markReady(conn);
}

}   // namespace qorv::server
