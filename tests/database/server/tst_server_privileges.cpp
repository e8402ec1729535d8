// Every privilege the suite's logins hold on the PostgreSQL server, read from the server's
// own catalogue, against what the product's definitions give them: the map of rights to
// tables, the rights' tables and their hidden columns, the functions an operator's login
// runs, the lookup login's views, and the guarded list (guarded_writes.h). A privilege none
// of them names fails the test, printed one a line. The logins are an operator's own whose
// role holds functions, one whose role holds none, the lookup login and the console's
// administrator; each as the programs make it. Nothing of this exists on SQLite.
#include <QRegularExpression>
#include <QSet>
#include <QtTest>

#include <algorithm>

#include "database/server/callable_functions.h"
#include "database/server/session_functions.h"
#include "database/server/guarded_writes.h"
#include "database/server/login_lists.h"
#include "database/account/login_session.h"
#include "database/server/operator_tables.h"
#include "database/server/stock_guards.h"
#include "database/account/operator_roles.h"
#include "database/system/system_database.h"
#include "platform/admin/login_roles.h"
#include "platform/admin/server_admin.h"
#include "platform/db/connection.h"
#include "platform/db/engine_sql.h"
#include "platform/db/quoting.h"
#include "platform/db/transaction.h"
#include "tests/support/older_lookup_login.h"
#include "tests/support/installation.h"
#include "tests/support/test_server.h"

#include <functional>
#include <memory>

using namespace qorv;

namespace {

const QString kPassword = QStringLiteral("Priv-pw-7");

// One privilege the server gives a login: where and on what (as guarded_writes.h writes
// objects), the privilege, the object's owner and, for a member of an extension, its name.
struct Found
{
    QString object;
    QString privilege;
    QString owner;
    QString extension;

    QString text() const { return object + QStringLiteral(": ") + privilege; }
};

// What one database of the server gives the login (its name bound first): its tables, views
// and sequences, their columns, functions, schemas, languages, foreign-data wrappers and
// servers, default privileges and large objects. The server's own catalogue
// (pg_catalog, information_schema) counts only where the login holds more than PUBLIC does.
const char* const kDatabasePrivileges = R"SQL(
WITH who AS (SELECT ?::name AS r),
opt(g) AS (VALUES (''), (' WITH GRANT OPTION')),
rel AS (
  SELECT c.oid, c.relkind, c.relowner, n.nspname IN ('pg_catalog', 'information_schema') AS sys,
         CASE c.relkind WHEN 'S' THEN 'sequence ' WHEN 'v' THEN 'view ' WHEN 'm' THEN 'materialized view '
              WHEN 'f' THEN 'foreign table ' ELSE 'table ' END
         || CASE WHEN n.nspname = 'public' THEN '' ELSE n.nspname || '.' END || c.relname AS name
  FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace
  WHERE c.relkind IN ('r', 'p', 'v', 'm', 'f', 'S') AND n.nspname !~ '^pg_(toast|temp_|toast_temp_)'),
fn AS (
  SELECT p.oid, p.proowner, n.nspname IN ('pg_catalog', 'information_schema') AS sys,
         'function ' || CASE WHEN n.nspname = 'public' THEN '' ELSE n.nspname || '.' END || p.proname
         || '(' || oidvectortypes(p.proargtypes) || ')' AS name,
         (SELECT e.extname FROM pg_depend d JOIN pg_extension e ON e.oid = d.refobjid
          WHERE d.classid = 'pg_proc'::regclass AND d.objid = p.oid AND d.refclassid = 'pg_extension'::regclass
          AND d.deptype = 'e') AS ext
  FROM pg_proc p JOIN pg_namespace n ON n.oid = p.pronamespace)
SELECT rel.name, t.p || opt.g, pg_get_userbyid(rel.relowner), NULL
FROM rel CROSS JOIN who CROSS JOIN opt
CROSS JOIN (VALUES ('SELECT'), ('INSERT'), ('UPDATE'), ('DELETE'), ('TRUNCATE'), ('REFERENCES'), ('TRIGGER')) t(p)
WHERE rel.relkind <> 'S' AND has_table_privilege(who.r, rel.oid, t.p || opt.g)
  AND NOT (rel.sys AND has_table_privilege('public', rel.oid, t.p || opt.g))
UNION ALL
SELECT rel.name, t.p || opt.g, pg_get_userbyid(rel.relowner), NULL
FROM rel CROSS JOIN who CROSS JOIN opt CROSS JOIN (VALUES ('USAGE'), ('SELECT'), ('UPDATE')) t(p)
WHERE rel.relkind = 'S' AND has_sequence_privilege(who.r, rel.oid, t.p || opt.g)
  AND NOT (rel.sys AND has_sequence_privilege('public', rel.oid, t.p || opt.g))
UNION ALL
SELECT 'column ' || substring(rel.name from position(' ' in rel.name) + 1) || '.' || a.attname, t.p || opt.g,
       pg_get_userbyid(rel.relowner), NULL
FROM rel JOIN pg_attribute a ON a.attrelid = rel.oid AND a.attnum > 0 AND NOT a.attisdropped
CROSS JOIN who CROSS JOIN opt CROSS JOIN (VALUES ('SELECT'), ('INSERT'), ('UPDATE'), ('REFERENCES')) t(p)
WHERE rel.relkind <> 'S' AND NOT rel.sys AND has_any_column_privilege(who.r, rel.oid, t.p || opt.g)
  AND NOT has_table_privilege(who.r, rel.oid, t.p || opt.g)
  AND has_column_privilege(who.r, rel.oid, a.attnum, t.p || opt.g)
UNION ALL
SELECT rel.name, 'OWNER', pg_get_userbyid(rel.relowner), NULL FROM rel CROSS JOIN who
WHERE pg_has_role(who.r, rel.relowner, 'MEMBER')
UNION ALL
SELECT fn.name, 'EXECUTE' || opt.g, pg_get_userbyid(fn.proowner), fn.ext FROM fn CROSS JOIN who CROSS JOIN opt
WHERE has_function_privilege(who.r, fn.oid, 'EXECUTE' || opt.g)
  AND NOT (fn.sys AND has_function_privilege('public', fn.oid, 'EXECUTE' || opt.g))
UNION ALL
SELECT fn.name, 'OWNER', pg_get_userbyid(fn.proowner), fn.ext FROM fn CROSS JOIN who
WHERE pg_has_role(who.r, fn.proowner, 'MEMBER')
UNION ALL
SELECT 'schema ' || n.nspname, t.p || opt.g, pg_get_userbyid(n.nspowner), NULL
FROM pg_namespace n CROSS JOIN who CROSS JOIN opt CROSS JOIN (VALUES ('USAGE'), ('CREATE')) t(p)
WHERE n.nspname !~ '^pg_(toast|temp_|toast_temp_)' AND has_schema_privilege(who.r, n.oid, t.p || opt.g)
  AND NOT (n.nspname IN ('pg_catalog', 'information_schema') AND has_schema_privilege('public', n.oid, t.p || opt.g))
UNION ALL
SELECT 'schema ' || n.nspname, 'OWNER', pg_get_userbyid(n.nspowner), NULL FROM pg_namespace n CROSS JOIN who
WHERE n.nspname !~ '^pg_(toast|temp_|toast_temp_)' AND pg_has_role(who.r, n.nspowner, 'MEMBER')
UNION ALL
SELECT 'language ' || l.lanname, 'USAGE' || opt.g, pg_get_userbyid(l.lanowner), NULL
FROM pg_language l CROSS JOIN who CROSS JOIN opt WHERE has_language_privilege(who.r, l.oid, 'USAGE' || opt.g)
UNION ALL
SELECT 'foreign-data wrapper ' || w.fdwname, 'USAGE' || opt.g, pg_get_userbyid(w.fdwowner), NULL
FROM pg_foreign_data_wrapper w CROSS JOIN who CROSS JOIN opt
WHERE has_foreign_data_wrapper_privilege(who.r, w.oid, 'USAGE' || opt.g)
UNION ALL
SELECT 'foreign server ' || s.srvname, 'USAGE' || opt.g, pg_get_userbyid(s.srvowner), NULL
FROM pg_foreign_server s CROSS JOIN who CROSS JOIN opt WHERE has_server_privilege(who.r, s.oid, 'USAGE' || opt.g)
UNION ALL
SELECT 'default privileges of ' || pg_get_userbyid(d.defaclrole) || coalesce(' in schema ' || n.nspname, '')
       || ' on ' || d.defaclobjtype::text, a.privilege_type, pg_get_userbyid(d.defaclrole), NULL
FROM pg_default_acl d LEFT JOIN pg_namespace n ON n.oid = d.defaclnamespace CROSS JOIN aclexplode(d.defaclacl) a
CROSS JOIN who WHERE a.grantee = 0 OR pg_has_role(who.r, a.grantee, 'USAGE')
UNION ALL
SELECT 'large object ' || m.oid::text, a.privilege_type, pg_get_userbyid(m.lomowner), NULL
FROM pg_largeobject_metadata m CROSS JOIN aclexplode(coalesce(m.lomacl, acldefault('L', m.lomowner))) a
CROSS JOIN who WHERE a.grantee = 0 OR pg_has_role(who.r, a.grantee, 'USAGE')
UNION ALL
SELECT 'large objects', 'CREATE', NULL, NULL FROM who WHERE has_function_privilege(who.r, 'lo_create(oid)', 'EXECUTE')
UNION ALL
SELECT 'large objects', 'ALL (lo_compat_privileges)', NULL, NULL WHERE current_setting('lo_compat_privileges')::boolean
)SQL";

// What the server gives the login beyond a database: its attributes and settings, the roles it
// is a member of (through other memberships too) and those that are members of it, the
// databases of the installation and the server's own, tablespaces and parameters.
// Bound: the login, then the names of the databases to read.
const char* const kServerPrivileges = R"SQL(
WITH RECURSIVE who AS (SELECT ?::name AS r),
opt(g) AS (VALUES (''), (' WITH GRANT OPTION')),
up(roleid, admin) AS (
  SELECT a.roleid, a.admin_option FROM pg_auth_members a JOIN pg_roles m ON m.oid = a.member, who
  WHERE m.rolname = who.r
  UNION SELECT a.roleid, a.admin_option FROM pg_auth_members a JOIN up ON a.member = up.roleid)
SELECT 'role', x.a, NULL, NULL FROM pg_roles r CROSS JOIN who
CROSS JOIN LATERAL (VALUES ('SUPERUSER', r.rolsuper), ('CREATEROLE', r.rolcreaterole), ('CREATEDB', r.rolcreatedb),
  ('LOGIN', r.rolcanlogin), ('REPLICATION', r.rolreplication), ('BYPASSRLS', r.rolbypassrls)) x(a, held)
WHERE r.rolname = who.r AND x.held
UNION ALL
SELECT 'role', 'SET ' || split_part(c, '=', 1), NULL, NULL
FROM pg_roles r CROSS JOIN who CROSS JOIN unnest(r.rolconfig) c WHERE r.rolname = who.r
UNION ALL
SELECT 'role ' || pg_get_userbyid(up.roleid), CASE WHEN up.admin THEN 'MEMBER WITH ADMIN OPTION' ELSE 'MEMBER' END,
       NULL, NULL FROM up
UNION ALL
SELECT 'role ' || m.rolname, CASE WHEN a.admin_option THEN 'MEMBER OF IT WITH ADMIN OPTION' ELSE 'MEMBER OF IT' END,
       NULL, NULL
FROM pg_auth_members a JOIN pg_roles g ON g.oid = a.roleid JOIN pg_roles m ON m.oid = a.member, who
WHERE g.rolname = who.r
UNION ALL
SELECT 'database ' || d.datname, t.p || opt.g, pg_get_userbyid(d.datdba), NULL
FROM pg_database d CROSS JOIN who CROSS JOIN opt CROSS JOIN (VALUES ('CONNECT'), ('TEMPORARY'), ('CREATE')) t(p)
WHERE d.datname = ANY (string_to_array(?, ',')) AND has_database_privilege(who.r, d.oid, t.p || opt.g)
UNION ALL
SELECT 'database ' || d.datname, 'OWNER', pg_get_userbyid(d.datdba), NULL FROM pg_database d CROSS JOIN who
WHERE d.datname = ANY (string_to_array(?, ',')) AND pg_has_role(who.r, d.datdba, 'MEMBER')
UNION ALL
SELECT 'tablespace ' || s.spcname, 'CREATE' || opt.g, pg_get_userbyid(s.spcowner), NULL
FROM pg_tablespace s CROSS JOIN who CROSS JOIN opt WHERE has_tablespace_privilege(who.r, s.oid, 'CREATE' || opt.g)
UNION ALL
SELECT 'parameter ' || p.parname, t.p, NULL, NULL
FROM pg_parameter_acl p CROSS JOIN who CROSS JOIN (VALUES ('SET'), ('ALTER SYSTEM')) t(p)
WHERE has_parameter_privilege(who.r, p.parname, t.p) AND NOT has_parameter_privilege('public', p.parname, t.p)
)SQL";

// Whether `text` is one of the entry's objects (" | " between them, "*" any run of characters).
bool matchesAny(const QString& patterns, const QString& text)
{
    for (const QString& p : patterns.split(QStringLiteral(" | "))) {
        const QRegularExpression re(
            QRegularExpression::wildcardToRegularExpression(p.trimmed(), QRegularExpression::DefaultWildcardConversion),
            QRegularExpression::CaseInsensitiveOption);
        if (re.match(text).hasMatch())
            return true;
    }
    return false;
}

bool namesPrivilege(const QString& privileges, const QString& privilege)
{
    if (privileges.trimmed() == QLatin1String("*"))
        return true;
    for (const QString& p : privileges.split(QLatin1Char(',')))
        if (p.trimmed().compare(privilege, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

QString typeList(const QString& signature)
{
    QString s = signature;
    return s.remove(QLatin1Char(' ')).toLower();
}

}   // namespace

class TstServerPrivileges : public QObject
{
    Q_OBJECT

    // A login under test: what kind of holder it is, its name on the server, and for an
    // operator the function keys his role holds.
    struct Login
    {
        server::GuardedHolder holder;
        QString role;
        QSet<QString> keys;
    };

    std::unique_ptr<test::Installation> inst_;
    QString db_, physical_, system_;
    QMap<QString, Login> logins_;            // by the case's name
    QMap<QString, QList<Found>> found_;      // by the case's name
    QList<QPair<QString, QString>> names_;   // the installation's names and their placeholders
    QSet<QString> lookupViews_;              // "<db> view name" the lookup login reads

    QString placeholders(QString text) const
    {
        for (const auto& [name, placeholder] : names_)
            text.replace(name, placeholder, Qt::CaseInsensitive);
        return text;
    }

    // A database's name as the guarded list writes it: the server's own by their placeholders too.
    QString databasePlaceholder(const QString& db) const
    {
        if (db == QLatin1String("postgres") || db == QLatin1String("template1"))
            return QLatin1Char('<') + db + QLatin1Char('>');
        return placeholders(db);
    }

    // The retired functions of the owner's schema that exist in any database of the installation,
    // named with their database.
    QStringList retiredFound()
    {
        QStringList found;
        inEachDatabase([&](const QString& db, Connection& in) {
            for (const QString& f : retiredRoleFunctions()) {
                const QString qualified = quoteIdentifier(roleOwnerName(inst_->settings())) + QLatin1Char('.') + f;
                if (in.scalar(QStringLiteral("SELECT to_regprocedure(?) IS NOT NULL"), {qualified}).toBool())
                    found << databasePlaceholder(db) + QLatin1Char(' ') + qualified;
            }
        });
        return found;
    }

    // The functions of the suite's kind a database holds, as the install finds them: in public
    // those whose name begins with xt_, in xt_guard all; each with its owner where it is not
    // the database's.
    static QStringList suiteFunctions(Connection& in)
    {
        QStringList f;
        for (const Row& r : in.query(QStringLiteral(
                 "SELECT n.nspname || '.' || p.proname || '(' || oidvectortypes(p.proargtypes) || ')' || "
                 "CASE WHEN p.proowner = d.datdba THEN '' ELSE ' of ' || pg_get_userbyid(p.proowner) END "
                 "FROM pg_proc p JOIN pg_namespace n ON n.oid = p.pronamespace "
                 "JOIN pg_database d ON d.datname = current_database() "
                 "WHERE n.nspname = 'xt_guard' OR (n.nspname = 'public' AND p.proname LIKE 'xt\\_%')")))
            f << r.string(0);
        f.sort();
        return f;
    }

    // The triggers of the suite's kind an account set's tables hold (a name that begins with xt_),
    // a sorted line each: table, trigger and the function it runs.
    static QStringList suiteTriggers(Connection& in)
    {
        QStringList t;
        for (const Row& r : in.query(QStringLiteral("SELECT g.tgrelid::regclass::text || ' ' || g.tgname || ' ' || "
                                                    "g.tgfoid::regprocedure::text FROM pg_trigger g "
                                                    "WHERE NOT g.tgisinternal AND g.tgname LIKE 'xt\\_%'")))
            t << r.string(0);
        t.sort();
        return t;
    }

    // What the owner's next login does to the account set `admin` is open on: the install, in a
    // transaction of its own or inside the upgrade's.
    static void ownersNextLogin(Connection& admin, bool insideUpgrade)
    {
        if (!insideUpgrade) {
            server::ensureLoginSessionTable(admin);
            return;
        }
        Transaction tx(admin);
        server::ensureLoginSessionTable(admin);
        tx.commit();
    }

    // `look` on a superuser's connection to each database of the installation and the server's
    // own that takes connections.
    void inEachDatabase(const std::function<void(const QString& db, Connection& in)>& look)
    {
        for (const QString& db : databases()) {
            if (db == QLatin1String("template0"))
                continue;
            Connection in = Connection::openPostgres(test::superuserParams(db));
            look(db, in);
        }
    }

    // The databases whose privileges count: the installation's and the server's own.
    QStringList databases()
    {
        Connection su = Connection::openPostgres(test::superuserParams());
        QStringList names;
        const QString prefix = inst_->settings().databasePrefix.toLower();
        for (const Row& r : su.query(QStringLiteral("SELECT datname FROM pg_database WHERE datname IN "
                                                    "('postgres', 'template0', 'template1') OR "
                                                    "substr(datname, 1, ?) = ? ORDER BY datname"),
                                     {int(prefix.size()), prefix}))
            names << r.string(0);
        return names;
    }

    QList<Found> readFound(const QString& role)
    {
        QList<Found> found;
        // `databaseOwner`: who pg_database_owner stands for there.
        const auto add = [&](const QString& where, const RecordSet& rows, const QString& databaseOwner = {}) {
            for (const Row& r : rows) {
                QString object = r.string(0);
                if (object.startsWith(QLatin1String("database ")))
                    object = QStringLiteral("database ") + databasePlaceholder(object.mid(9));
                object = placeholders(object);
                // Another installation's owner on the same server: its schema in the server's
                // own database is that installation's.
                if (object.contains(QLatin1String("qorv$owner")))
                    continue;
                const QString extension = r.string(3);
                if (!extension.isEmpty())
                    object = QStringLiteral("extension ") + extension + QLatin1Char(' ') + object;
                QString owner = r.string(2);
                if (owner == QLatin1String("pg_database_owner") && !databaseOwner.isEmpty())
                    owner = databaseOwner;
                found << Found {where + QLatin1Char(' ') + object, r.string(1), placeholders(owner), extension};
            }
        };
        const QStringList dbs = databases();
        const QString list = dbs.join(QLatin1Char(','));
        Connection su = Connection::openPostgres(test::superuserParams());
        add(QStringLiteral("<server>"), su.query(QString::fromUtf8(kServerPrivileges), {role, list, list}));
        for (const QString& db : dbs) {
            const RecordSet d =
                su.query(QStringLiteral("SELECT datallowconn AND has_database_privilege(?::name, oid, 'CONNECT'), "
                                        "pg_get_userbyid(datdba) FROM pg_database WHERE datname = ?"),
                         {role, db});
            if (d.isEmpty() || !d.first().toBool(0))
                continue;
            Connection in = Connection::openPostgres(test::superuserParams(db));
            add(databasePlaceholder(db), in.query(QString::fromUtf8(kDatabasePrivileges), {role}), d.first().string(1));
        }
        return found;
    }

    // Whether the map of rights, the rights' tables, the callable functions or the lookup views
    // give `login` what `f` says.
    bool definedFor(const Login& login, const Found& f) const
    {
        const QString accountSet = QStringLiteral("<account set> ");
        switch (login.holder) {
        case server::kConsole:
            // The administrator is a member of the suite's login, which owns the suite's databases
            // and everything in them: he may do there whatever their owner may.
            return f.owner == QLatin1String("<suite>");
        case server::kLookup: return f.privilege == QLatin1String("SELECT") && lookupViews_.contains(f.object);
        case server::kOperators: break;
        default: return false;
        }
        if (!f.object.startsWith(accountSet))
            return false;
        const QString object = f.object.mid(accountSet.size());
        const auto inList = [](const QStringList& names, const QString& name) {
            return names.contains(name, Qt::CaseInsensitive);
        };
        if (object.startsWith(QLatin1String("function "))) {
            QStringList callable;
            for (const QString& c : server::operatorCallableFunctions())
                callable << typeList(c);
            return f.privilege == QLatin1String("EXECUTE") && callable.contains(typeList(object.mid(9)));
        }
        if (object.startsWith(QLatin1String("column "))) {
            const QString column = object.mid(7);
            const QString table = column.section(QLatin1Char('.'), 0, 0);
            if (f.privilege == QLatin1String("UPDATE")) {
                // A column entry of a row of the map whose function his role holds; the guarded
                // list's column grants are its own entries'.
                for (const server::FunctionTables& row : server::functionTables())
                    for (const QString& entry : row.tables) {
                        const server::TableEntry e = server::tableEntry(entry);
                        if (e.table.compare(table, Qt::CaseInsensitive) == 0
                            && inList(e.columns, column.section(QLatin1Char('.'), 1))
                            && login.keys.contains(QString::fromLatin1(row.functionKey).toLower()))
                            return true;
                    }
                // A table the map names whole that holds a column only the owner's functions
                // write: its other columns, by column.
                const bool owned =
                    std::any_of(server::functionWrittenColumns().begin(), server::functionWrittenColumns().end(),
                                [&](const QString& c) { return c.section(QLatin1Char('.'), 0, 0) == table.toLower(); });
                if (owned && !inList(server::functionWrittenColumns(), column))
                    for (const server::FunctionTables& row : server::functionTables())
                        if (inList(row.tables, table)
                            && login.keys.contains(QString::fromLatin1(row.functionKey).toLower()))
                            return true;
                return false;
            }
            return f.privilege == QLatin1String("SELECT") && inList(server::rightsTables(), table)
                && !inList(server::unreadTables(), table)
                && !inList(server::unreadColumns(), column.section(QLatin1Char('.'), 1));
        }
        const bool view = object.startsWith(QLatin1String("view "));
        if (!view && !object.startsWith(QLatin1String("table ")))
            return false;
        const QString table = object.section(QLatin1Char(' '), 1);
        if (inList(server::unreadTables(), table) || inList(server::rightsTables(), table))
            return false;
        if (f.privilege == QLatin1String("SELECT"))
            return true;
        if (view
            || !QStringList {QStringLiteral("INSERT"), QStringLiteral("UPDATE"), QStringLiteral("DELETE")}.contains(
                f.privilege))
            return false;
        // A table a row of the map names is written by an operator whose role holds that row's
        // function, unless the guarded list names it (then as the list says); a table no row
        // names by nobody.
        for (const auto& [guarded, writes] : server::operatorTableWrites())
            if (guarded == table.toLower())
                return false;
        for (const server::FunctionTables& row : server::functionTables())
            if (inList(row.tables, table) && login.keys.contains(QString::fromLatin1(row.functionKey).toLower()))
                return true;
        return false;
    }

    bool guardedFor(const Login& login, const Found& f) const
    {
        for (const server::GuardedPrivilege& g : server::guardedWrites())
            if ((g.holders & login.holder) && matchesAny(QString::fromUtf8(g.object), f.object)
                && namesPrivilege(QString::fromUtf8(g.privileges), f.privilege))
                return true;
        return false;
    }

private slots:
    void initTestCase()
    {
        if (!test::testOnPostgres())
            QSKIP("the server's privileges: PostgreSQL");
        inst_ = std::make_unique<test::Installation>();
        inst_->createSystemDatabase([](Connection& c) { createSystemDatabaseSchema(c); });
        db_ = inst_->createAccountSet(QStringLiteral("DBPRIV"));
        const InstallSettings& s = inst_->settings();
        // As Keepdesk's first administrator login leaves the installation: the lookup login and
        // its lists, the account set's functions.
        Connection sys = inst_->openAsAdmin(test::Installation::systemDatabaseName());
        system_ = sys.physicalName();
        sys.exec(QStringLiteral("INSERT INTO KeepSystem_DataBases (DataBasesName, Number, CountingRoomName, YNuse) "
                                "VALUES (?, '01', '权限公司', '1')"),
                 {db_});
        test::makeSharedLookupLogin(sys, kPassword);
        Connection admin = inst_->openAsAdmin(db_);
        physical_ = admin.physicalName();
        server::ensureLoginSessionTable(admin);
        server::grantAccountSetLists(admin);
        // Two operators as the rights console makes them: one whose role holds functions of the
        // map (the workshop's with columns of a table alone), of the warehouse window's rights
        // dialogs and of a rights window, one whose role holds none.
        test::Installation::addRole(admin, QStringLiteral("71"), QStringLiteral("会计"));
        test::Installation::addRole(admin, QStringLiteral("72"), QStringLiteral("访客"));
        test::Installation::addOperator(admin, QStringLiteral("701"), QStringLiteral("甲"), kPassword,
                                        QStringLiteral("71"));
        test::Installation::addOperator(admin, QStringLiteral("702"), QStringLiteral("乙"), kPassword,
                                        QStringLiteral("72"));
        QSet<QString> keys;
        for (const char* key :
             {"Gy_Department", "Kf_PDD", "Kf_MonthCheck", "Gy_Warehouse_Power", "OpAcc_BS_Role", "scgl_scpd"}) {
            test::Installation::grantRight(admin, QStringLiteral("71"), QString::fromLatin1(key));
            keys.insert(QString::fromLatin1(key).toLower());
        }
        account::makeOperatorRole(admin, QStringLiteral("701"), kPassword);
        account::makeOperatorRole(admin, QStringLiteral("702"), kPassword);
        // The console's administrator login, made by "创建数据库用户名".
        inst_->admin().createLogin(QStringLiteral("Boss"), kPassword, true);

        const QString prefix = s.databasePrefix.toLower();
        logins_[QStringLiteral("operator whose role holds functions")] = {
            server::kOperators, account::operatorRoleOf(admin, QStringLiteral("701")), keys};
        logins_[QStringLiteral("operator whose role holds none")] = {
            server::kOperators, account::operatorRoleOf(admin, QStringLiteral("702")), {}};
        logins_[QStringLiteral("lookup login")] = {server::kLookup, server::lookupRole(), {}};
        logins_[QStringLiteral("console's administrator")] = {
            server::kConsole, s.physicalRoleName(QStringLiteral("Boss")), {}};
        // Longest first, so that no name is taken for a part of another.
        names_ = {{physical_, QStringLiteral("<account set>")},
                  {system_, QStringLiteral("<system>")},
                  {roleOwnerName(s), QStringLiteral("<owner>")},
                  {prefix + QStringLiteral("$roles"), QStringLiteral("<template>")},
                  {s.physicalRoleName(InstallSettings::suiteUser()), QStringLiteral("<suite>")}};
        std::sort(names_.begin(), names_.end(),
                  [](const auto& a, const auto& b) { return a.first.size() > b.first.size(); });

        // The lookup login's views, as the login window finds them.
        const auto asLookup = [&](const QString& database) {
            return Connection::open(inst_->connectionText(database), InstallSettings::lookupUser(), kPassword, s);
        };
        Connection lookupSys = asLookup(test::Installation::systemDatabaseName());
        lookupViews_ << QStringLiteral("<system> view ")
                + server::loginListSource(lookupSys, server::LoginList::AccountSets).toLower();
        Connection lookupSet = asLookup(db_);
        for (const server::LoginList l :
             {server::LoginList::Operators, server::LoginList::Roles, server::LoginList::Calendar})
            lookupViews_ << QStringLiteral("<account set> view ") + server::loginListSource(lookupSet, l).toLower();

        for (auto it = logins_.begin(); it != logins_.end(); ++it)
            found_[it.key()] = readFound(it.value().role);
    }

    void cleanupTestCase() { inst_.reset(); }

    // Every privilege each login holds is one the product's definitions or the guarded list name.
    void everyPrivilegeIsNamed_data()
    {
        QTest::addColumn<QString>("login");
        for (const QString& name : logins_.keys())
            QTest::newRow(qPrintable(name)) << name;
    }
    void everyPrivilegeIsNamed()
    {
        QFETCH(QString, login);
        const Login& l = logins_.value(login);
        QVERIFY(!found_.value(login).isEmpty());
        QStringList unnamed;
        for (const Found& f : found_.value(login))
            if (!definedFor(l, f) && !guardedFor(l, f))
                unnamed << f.text() + (f.extension.isEmpty() ? QString() : QStringLiteral(" [") + f.extension + ']')
                        + (f.owner.isEmpty() ? QString() : QStringLiteral(" (owner ") + f.owner + ')');
        unnamed.removeDuplicates();
        unnamed.sort();
        // One a line: the test's own message would cut a long list.
        for (const QString& u : unnamed)
            qInfo().noquote() << login + QStringLiteral(": ") + u;
        QVERIFY2(unnamed.isEmpty(),
                 qPrintable(QStringLiteral("%1 privileges nothing names, above").arg(unnamed.size())));
    }

    // The catalogue is read as it should be: each kind of login holds what its definitions give it.
    void readsWhatTheDefinitionsGive()
    {
        const auto holds = [&](const QString& login, const QString& text) {
            for (const Found& f : found_.value(login))
                if (f.text() == text)
                    return true;
            return false;
        };
        const QString withFunctions = QStringLiteral("operator whose role holds functions");
        const QString none = QStringLiteral("operator whose role holds none");
        QVERIFY(holds(withFunctions, QStringLiteral("<account set> table gy_department: INSERT")));
        QVERIFY(!holds(none, QStringLiteral("<account set> table gy_department: INSERT")));
        QVERIFY(holds(none, QStringLiteral("<account set> column gy_czygl.czybm: SELECT")));
        QVERIFY(!holds(none, QStringLiteral("<account set> column gy_czygl.czmm: SELECT")));
        QVERIFY(holds(none,
                      QStringLiteral("<account set> function xt_save_role(boolean, text, text, text, text, "
                                     "text): EXECUTE")));
        // The session functions run for the operators' logins alone, the owner's helpers for
        // nobody, and the installation's template database opens to no login of the suite.
        const QString openSession = QStringLiteral("<account set> function xt_open_login_session(text, text, text, "
                                                   "text): EXECUTE");
        QVERIFY(holds(none, openSession));
        QVERIFY(!holds(QStringLiteral("lookup login"), openSession));
        QVERIFY(!holds(none, QStringLiteral("<account set> function xt_owner_login(): EXECUTE")));
        for (const QString& login : logins_.keys())
            QVERIFY2(!holds(login, QStringLiteral("<server> database <template>: CONNECT")), qPrintable(login));
        QVERIFY(holds(QStringLiteral("lookup login"), QStringLiteral("<account set> view xt_login_operators: SELECT")));
        QVERIFY(holds(QStringLiteral("console's administrator"), QStringLiteral("<server> role <suite>: MEMBER")));
        QVERIFY(holds(QStringLiteral("console's administrator"), QStringLiteral("<server> role: CREATEDB")));
        QVERIFY(!holds(QStringLiteral("console's administrator"), QStringLiteral("<server> role: CREATEROLE")));
    }

    // Each entry of the guarded list names a privilege some login of its holders holds: an entry
    // whose privilege went (shut, or guarded another way) is taken out or changed with it.
    void guardedListNamesWhatIsHeld()
    {
        QStringList stale;
        for (const server::GuardedPrivilege& g : server::guardedWrites()) {
            bool held = false;
            for (auto it = logins_.begin(); it != logins_.end() && !held; ++it) {
                if (!(g.holders & it.value().holder))
                    continue;
                for (const Found& f : found_.value(it.key()))
                    if (matchesAny(QString::fromUtf8(g.object), f.object)
                        && namesPrivilege(QString::fromUtf8(g.privileges), f.privilege)) {
                        held = true;
                        break;
                    }
            }
            if (!held)
                stale << QString::fromUtf8(g.object) + QStringLiteral(": ") + QString::fromUtf8(g.privileges);
        }
        QVERIFY2(stale.isEmpty(), qPrintable(stale.join(QLatin1Char('\n'))));
    }

    // The guarded stock tables are one list (guardedStockTables()): every table of the account
    // set that holds a stock position (its seven key columns) is one of its tables of current
    // stock, which an operator's login only reads (no INSERT, UPDATE of any column, DELETE or
    // TRUNCATE), and no login of an operator may delete, truncate or update a whole table of the
    // list, whatever his role. A table of stock positions added to the template without its
    // entry, or an entry an operator's login may write, fails.
    void stockTablesAreTheGuardedList()
    {
        Connection admin = inst_->openAsAdmin(db_);
        QStringList positions, listed;
        for (const Row& r : admin.query(QStringLiteral(
                 "SELECT c.table_name FROM information_schema.columns c JOIN information_schema.tables t "
                 "ON t.table_schema = c.table_schema AND t.table_name = c.table_name WHERE c.table_schema = 'public' "
                 "AND t.table_type = 'BASE TABLE' AND lower(c.column_name) "
                 "IN ('mnumber', 'whcode', 'marea', 'batchnum', 'prjcode', 'gradecode', 'assiunitcode') "
                 "GROUP BY c.table_name HAVING COUNT(DISTINCT lower(c.column_name)) = 7 ORDER BY 1")))
            positions << r.string(0).toLower();
        for (const server::GuardedStockTable& t : server::guardedStockTables())
            if (t.stockPositions)
                listed << t.name.toLower();
        listed.sort();
        QCOMPARE(positions.join(QLatin1Char(' ')), listed.join(QLatin1Char(' ')));
        const QString role = logins_.value(QStringLiteral("operator whose role holds functions")).role;
        for (const server::GuardedStockTable& t : server::guardedStockTables()) {
            for (const char* privilege : {"DELETE", "TRUNCATE", "UPDATE"})
                QVERIFY2(!admin
                              .scalar(QStringLiteral("SELECT has_table_privilege(?, ?, ?)"),
                                      {role, t.name.toLower(), QLatin1String(privilege)})
                              .toBool(),
                         qPrintable(t.name + QLatin1Char(' ') + QLatin1String(privilege)));
            if (!t.stockPositions)
                continue;
            for (const char* privilege : {"INSERT", "UPDATE"})
                QVERIFY2(!admin
                              .scalar(QStringLiteral("SELECT has_any_column_privilege(?, ?, ?)"),
                                      {role, t.name.toLower(), QLatin1String(privilege)})
                              .toBool(),
                         qPrintable(t.name + QLatin1Char(' ') + QLatin1String(privilege)));
            QVERIFY2(
                admin.scalar(QStringLiteral("SELECT has_table_privilege(?, ?, 'SELECT')"), {role, t.name.toLower()})
                    .toBool(),
                qPrintable(t.name + QStringLiteral(" SELECT")));
        }
    }

    // Every function of the installation's databases that runs as its owner fixes its search path,
    // the caller's temporary schema last, so that no caller's object stands in for one it names.
    void ownersFunctionsFixTheirSearchPath()
    {
        QStringList loose;
        inEachDatabase([&](const QString& db, Connection& in) {
            for (const Row& r : in.query(QStringLiteral(
                     "SELECT n.nspname || '.' || p.proname || '(' || oidvectortypes(p.proargtypes) || ')', "
                     "coalesce((SELECT c FROM unnest(p.proconfig) c WHERE c LIKE 'search_path=%'), '') "
                     "FROM pg_proc p JOIN pg_namespace n ON n.oid = p.pronamespace WHERE p.prosecdef")))
                if (!r.string(1).endsWith(QLatin1String("pg_temp")))
                    loose << databasePlaceholder(db) + QLatin1Char(' ') + r.string(0) + QStringLiteral(": ")
                            + r.string(1);
        });
        QVERIFY2(loose.isEmpty(), qPrintable(loose.join(QLatin1Char('\n'))));
    }

    // No database of the installation holds a function an earlier build made and this one no
    // longer makes: of the owner's schema none it names as retired, of the account sets' kind
    // none but those a new account set of this build holds (the test's, made in initTestCase()).
    void noRetiredFunctionIsLeft()
    {
        const QStringList found = retiredFound();
        QVERIFY2(found.isEmpty(), qPrintable(found.join(QLatin1Char('\n'))));
        Connection admin = inst_->openAsAdmin(db_);
        const QStringList made = suiteFunctions(admin);
        QVERIFY(made.contains(QStringLiteral("public.xt_open_login_session(text, text, text, text)")));
        QVERIFY(made.contains(QStringLiteral("xt_guard.stock_mark_written()")));
        QStringList sets, differing;
        inEachDatabase([&](const QString& db, Connection& in) {
            if (!in.scalar(QStringLiteral("SELECT to_regclass('xt_operatorlogin') IS NOT NULL")).toBool())
                return;
            sets << databasePlaceholder(db);
            if (suiteFunctions(in) != made)
                differing << databasePlaceholder(db);
        });
        QVERIFY(sets.contains(QStringLiteral("<account set>")));
        QVERIFY2(differing.isEmpty(), qPrintable(differing.join(QLatin1Char(' '))));
    }

    // What an earlier build made in an account set and this one does not (a function, another
    // argument list of one it makes, a trigger's function with its trigger), an operator's login
    // granted it, goes at the owner's next login with the install, in a transaction of its own
    // or inside the upgrade's; every function of this build stays, with its grants, and so do
    // the functions of other kinds: a name that begins with "xt" but not "xt_", and one of
    // another owner.
    void unmadeFunctionsGoAtTheOwnersLogin_data()
    {
        QTest::addColumn<bool>("insideUpgrade");
        QTest::newRow("in a transaction of its own") << false;
        QTest::newRow("inside the upgrade's transaction") << true;
    }
    void unmadeFunctionsGoAtTheOwnersLogin()
    {
        QFETCH(bool, insideUpgrade);
        const QString role = logins_.value(QStringLiteral("operator whose role holds functions")).role;
        const QString body =
            QStringLiteral(" LANGUAGE sql SECURITY DEFINER SET search_path = public, pg_temp AS 'SELECT 1'");
        const QString triggers = QStringLiteral(
            "SELECT string_agg(tgname, ' ' ORDER BY tgname) FROM pg_trigger WHERE tgrelid = 'gy_department'::regclass");
        Connection su = Connection::openPostgres(test::superuserParams(physical_));
        Connection admin = inst_->openAsAdmin(db_);
        const QStringList made = suiteFunctions(admin);
        const QString tableTriggers = admin.scalar(triggers).toString();
        // As an earlier build left them, each granted to the operator's login.
        const QStringList unmade {QStringLiteral("xt_save_operator(boolean, text, text, text, text, text)"),
                                  QStringLiteral("xt_guard.stock_write_marked()"),
                                  QStringLiteral("xt_guard.department_written()")};
        admin.exec(QStringLiteral("CREATE FUNCTION %1 RETURNS integer%2").arg(unmade[0], body));
        admin.exec(QStringLiteral("CREATE FUNCTION %1 RETURNS integer%2").arg(unmade[1], body));
        admin.exec(QStringLiteral("CREATE FUNCTION %1 RETURNS trigger LANGUAGE plpgsql SECURITY DEFINER "
                                  "SET search_path = public, pg_temp AS $$ BEGIN RETURN NEW; END $$")
                       .arg(unmade[2]));
        admin.exec(QStringLiteral("CREATE TRIGGER xt_department_written BEFORE UPDATE ON Gy_Department "
                                  "FOR EACH ROW EXECUTE FUNCTION %1")
                       .arg(unmade[2]));
        for (const QString& f : unmade)
            admin.exec(QStringLiteral("GRANT EXECUTE ON FUNCTION %1 TO %2").arg(f, quoteIdentifier(role)));
        // Not of the suite's kind.
        const QStringList kept {QStringLiteral("xtkept()"), QStringLiteral("xt_of_another()")};
        admin.exec(QStringLiteral("CREATE FUNCTION %1 RETURNS integer%2").arg(kept[0], body));
        su.exec(QStringLiteral("CREATE FUNCTION %1 RETURNS integer%2").arg(kept[1], body));
        admin.exec(QStringLiteral("COMMENT ON TABLE Xt_OperatorLogin IS 'qorv-functions:older'"));
        QVERIFY(!server::serverSessionsInstalled(admin));

        ownersNextLogin(admin, insideUpgrade);

        QVERIFY(server::serverSessionsInstalled(admin));
        const auto exists = [&](const QString& f) {
            return su.scalar(QStringLiteral("SELECT to_regprocedure(?) IS NOT NULL"), {f}).toBool();
        };
        for (const QString& f : unmade)
            QVERIFY2(!exists(f), qPrintable(f));
        for (const QString& f : kept)
            QVERIFY2(exists(f), qPrintable(f));
        QStringList expected = made;
        expected << QStringLiteral("public.xt_of_another() of ") + su.scalar("SELECT current_user").toString();
        expected.sort();
        QCOMPARE(suiteFunctions(admin), expected);
        QCOMPARE(admin.scalar(triggers).toString(), tableTriggers);
        QStringList ungranted;
        for (const QString& f : server::operatorCallableFunctions())
            if (!su.scalar(QStringLiteral("SELECT has_function_privilege(?, ?, 'EXECUTE')"), {role, f}).toBool())
                ungranted << f;
        QVERIFY2(ungranted.isEmpty(), qPrintable(ungranted.join(QLatin1Char(' '))));
        QVERIFY(inst_->operatorLogsIn(db_, QStringLiteral("701"), kPassword));
        for (const QString& f : kept)
            su.exec(QStringLiteral("DROP FUNCTION %1").arg(f));
    }

    // An account set an earlier build made, simulated: this build's with each object of the
    // retired list as that build left it, and a function of the suite's kind with its trigger
    // this build does not make. After the owner's next login, in a transaction of its own or
    // inside the upgrade's, its functions and their triggers are those of a set this build made
    // and no retired object is left.
    void anEarlierBuildsSetIsThisBuildsAfterTheOwnersLogin_data()
    {
        QTest::addColumn<bool>("insideUpgrade");
        QTest::newRow("in a transaction of its own") << false;
        QTest::newRow("inside the upgrade's transaction") << true;
    }
    void anEarlierBuildsSetIsThisBuildsAfterTheOwnersLogin()
    {
        QFETCH(bool, insideUpgrade);
        Connection admin = inst_->openAsAdmin(db_);
        const QStringList functions = suiteFunctions(admin);
        const QStringList triggers = suiteTriggers(admin);
        QVERIFY(triggers.contains(QStringLiteral("gy_inoutmain xt_stock_mark xt_guard.stock_mark_written()")));

        const QHash<QString, QString> made {{QStringLiteral("TABLE"), QStringLiteral("CREATE TABLE %1 (id integer)")},
                                            {QStringLiteral("VIEW"),
                                             QStringLiteral("CREATE VIEW %1 AS SELECT 1 AS "
                                                            "id")}};
        QVERIFY(!server::retiredServerObjects().empty());
        for (const server::RetiredServerObject& o : server::retiredServerObjects()) {
            QVERIFY2(made.contains(o.kind), qPrintable(o.kind));
            admin.exec(made.value(o.kind).arg(o.name));
        }
        admin.exec(QStringLiteral("CREATE FUNCTION xt_guard.warehouse_renamed() RETURNS trigger LANGUAGE plpgsql "
                                  "SECURITY DEFINER SET search_path = public, pg_temp AS $$ BEGIN RETURN NEW; END $$"));
        admin.exec(QStringLiteral("CREATE TRIGGER xt_warehouse_renamed BEFORE UPDATE ON Gy_Warehouse "
                                  "FOR EACH ROW EXECUTE FUNCTION xt_guard.warehouse_renamed()"));
        admin.exec(QStringLiteral("COMMENT ON TABLE Xt_OperatorLogin IS 'qorv-functions:older'"));

        ownersNextLogin(admin, insideUpgrade);

        QVERIFY(server::serverSessionsInstalled(admin));
        for (const server::RetiredServerObject& o : server::retiredServerObjects())
            QVERIFY2(admin.scalar(QStringLiteral("SELECT to_regclass(?) IS NULL"), {o.name}).toBool(),
                     qPrintable(o.name));
        QCOMPARE(suiteFunctions(admin), functions);
        QCOMPARE(suiteTriggers(admin), triggers);
    }
};

QTEST_GUILESS_MAIN(TstServerPrivileges)
#include "tst_server_privileges.moc"
