#include "tests/support/installation.h"
#include "database/server/session_functions.h"
#include "tests/support/bench_setup.h"
#include "tests/support/test_server.h"

#include "database/account/login_session.h"
#include "database/account/operator_roles.h"
#include "platform/db/engine_sql.h"
#include "platform/db/held_login.h"
#include "platform/db/schema.h"
#include "platform/security/password_hash.h"
#include "platform/db/quoting.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QStandardPaths>

namespace qorv::test {

namespace {

QString randomText(int length)
{
    static const char alphabet[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    QString s;
    for (int i = 0; i < length; ++i)
        s += QLatin1Char(alphabet[QRandomGenerator::global()->bounded(36)]);
    return s;
}

// Run directly rather than by ctest, a test takes the program folder (the template backup and
// the section libraries in it) where the build puts it beside the tests' folder, as ctest does.
void takeBuiltProgramFolder()
{
    if (const QCoreApplication* app = QCoreApplication::instance())
        defaultProgramDir(*app);
}

}   // namespace

Installation::Installation()
{
    takeBuiltProgramFolder();
    if (!dir_.isValid())
        throw DbError(DbError::Other, QStringLiteral("cannot create a temporary folder: %1").arg(dir_.errorString()));

    const auto setEnv = [this](const char* name, const QString& value) {
        if (qEnvironmentVariableIsSet(name))
            savedEnv_.append({QByteArray(name), qgetenv(name)});
        else
            unsetEnv_.append(QByteArray(name));
        qputenv(name, value.toUtf8());
    };
    // Every settings file the suite reads lies in the temporary folder.
    setEnv("QORV_INSTALL_INI", dir_.filePath(QStringLiteral("qorv-install.ini")));
    setEnv("QORV_SETTINGS_DIR", dir_.filePath(QStringLiteral("settings")));
    setEnv("XDG_CONFIG_HOME", dir_.filePath(QStringLiteral("config")));
    QStandardPaths::setTestModeEnabled(true);

    settings_.dataFolder = dir_.filePath(QStringLiteral("data"));
    QDir().mkpath(settings_.dataFolder);
    if (testOnPostgres()) {
        const PgParams server = superuserParams();
        settings_.engine = Engine::PostgreSql;
        settings_.host = server.host;
        settings_.port = server.port;
        settings_.databasePrefix = QStringLiteral("t") + randomText(8) + QLatin1Char('_');
        adminUser_ = server.user;
        adminPassword_ = server.password;
    } else {
        settings_.engine = Engine::Sqlite;
        adminUser_ = QStringLiteral("sa");
        adminPassword_ = QStringLiteral("sa-") + randomText(6);
        settings_.adminPassword = adminPassword_;
    }
    settings_.suitePassword = QStringLiteral("QorvDB-") + randomText(8);
    if (!settings_.write(settingsFile())) {
        restoreEnvironment();
        throw DbError(DbError::Other, QStringLiteral("cannot write %1").arg(settingsFile()));
    }
    try {
        admin_ = ServerAdmin::connect(server(), adminUser_, adminPassword_, settings_);
    } catch (...) {
        restoreEnvironment();
        throw;
    }
}

Installation::~Installation()
{
    // PostgreSQL keeps what was made on the shared server: drop it again. The
    // SQLite installation goes with its folder.
    if (admin_ && isPostgres()) {
        try {
            dropKeptDatabases();
            // A fresh administrator connection first sweeps what killed restores left.
            admin_ = ServerAdmin::connect(server(), adminUser_, adminPassword_, settings_);
            for (const QString& db : admin_->databases())
                admin_->dropDatabase(db);
            // The installation's own through its functions; what these leave (a login that still
            // owns something, or one of the prefix the owner did not make: a test's own, made as
            // the superuser, which is neither the installation's to list nor to drop) as the
            // superuser.
            for (const QString& login : admin_->logins()) {
                try {
                    admin_->dropLogin(login);
                } catch (const DbError&) {
                }
            }
            {
                Connection server = Connection::openPostgres(superuserParams());
                for (const QString& role : prefixRoles(false)) {
                    server.exec(QStringLiteral("DROP OWNED BY %1").arg(quoteIdentifier(role)));
                    server.exec(QStringLiteral("DROP ROLE IF EXISTS %1").arg(quoteIdentifier(role)));
                }
            }
            {
                // The installation's template, before its owner goes with the other "$" roles.
                Connection server = Connection::openPostgres(superuserParams());
                const QString roles =
                    QLatin1Char('"') + settings_.databasePrefix.toLower() + QStringLiteral("$roles\"");
                if (server
                        .scalar(QStringLiteral("SELECT 1 FROM pg_database WHERE datname = ?"),
                                {settings_.databasePrefix.toLower() + QStringLiteral("$roles")})
                        .isValid()) {
                    server.exec(QStringLiteral("ALTER DATABASE %1 IS_TEMPLATE false").arg(roles));
                    server.exec(QStringLiteral("DROP DATABASE %1 WITH (FORCE)").arg(roles));
                }
            }
            dropOperatorLogins({});
        } catch (const std::exception& e) {
            qWarning("test installation: cleanup failed: %s", e.what());
        }
    }
    admin_.reset();
    restoreEnvironment();
}

void Installation::restoreEnvironment()
{
    for (const auto& [name, value] : savedEnv_)
        qputenv(name.constData(), value);
    for (const QByteArray& name : unsetEnv_)
        qunsetenv(name.constData());
    savedEnv_.clear();
    unsetEnv_.clear();
}

namespace {

// Copies the files of `from` into `to`, folders included, leaving out `skip`.
void copyTree(const QString& from, const QString& to, const QString& skip = QString())
{
    QDir().mkpath(to);
    const QDir source(from);
    for (const QFileInfo& entry :
         source.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden)) {
        if (entry.fileName() == skip)
            continue;
        const QString target = QDir(to).filePath(entry.fileName());
        if (entry.isDir())
            copyTree(entry.filePath(), target);
        else if (!QFile::copy(entry.filePath(), target))
            throw DbError(DbError::Other, QStringLiteral("cannot copy %1").arg(entry.filePath()));
    }
}

// Removes everything in `folder` but `skip`.
void emptyFolder(const QString& folder, const QString& skip)
{
    const QDir dir(folder);
    for (const QFileInfo& entry : dir.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden)) {
        if (entry.fileName() == skip)
            continue;
        if (entry.isDir())
            QDir(entry.filePath()).removeRecursively();
        else
            QFile::remove(entry.filePath());
    }
}

const QString kKeptFolder = QStringLiteral(".kept");

}   // namespace

// The server's roles with the installation's prefix (its random prefix is no other test's), those
// with a "$" in the name or the others.
QStringList Installation::prefixRoles(bool dollar)
{
    Connection server = Connection::openPostgres(superuserParams());
    const QString prefix = settings_.databasePrefix.toLower();
    QStringList roles;
    for (const Row& r : server.query(QStringLiteral("SELECT rolname FROM pg_roles WHERE substr(rolname, 1, ?) = ? "
                                                    "AND (strpos(rolname, '$') > 0) = (? <> 0) ORDER BY rolname"),
                                     {int(prefix.size()), prefix, int(dollar)}))
        roles << r.string(0);
    return roles;
}

// The operators' own logins of the installation's account sets: roles with
// the prefix whose names no login of the suite's administration takes ("$").
QStringList Installation::operatorLogins() { return prefixRoles(true); }

// Drops the operator logins but `kept`, once their databases are gone.
void Installation::dropOperatorLogins(const QStringList& kept)
{
    Connection server = Connection::openPostgres(superuserParams());
    for (const QString& role : operatorLogins())
        if (!kept.contains(role)) {
            // What it holds on shared objects (CONNECT on the system database) goes first.
            server.exec(QStringLiteral("DROP OWNED BY %1").arg(quoteIdentifier(role)));
            server.exec(QStringLiteral("DROP ROLE IF EXISTS %1").arg(quoteIdentifier(role)));
        }
}

QString Installation::keptFolder() const { return dir_.filePath(kKeptFolder); }

// The copy of a database lies beside it on the server under a name the
// installation's own lists never show ("k" before the prefix).
QString Installation::keptDatabase(const QString& physical) const { return QStringLiteral("k") + physical; }

void Installation::dropKeptDatabases()
{
    if (keptDatabases_.isEmpty() && !templateKept_)
        return;
    Connection server = Connection::openPostgres(superuserParams());
    if (templateKept_)
        server.exec(
            QStringLiteral("DROP DATABASE IF EXISTS %1")
                .arg(quoteIdentifier(keptDatabase(settings_.databasePrefix.toLower() + QStringLiteral("template")))));
    templateKept_ = false;
    for (const QString& name : keptDatabases_)
        server.exec(QStringLiteral("DROP DATABASE IF EXISTS %1")
                        .arg(quoteIdentifier(keptDatabase(settings_.physicalDatabaseName(name)))));
    keptDatabases_.clear();
}

// On PostgreSQL the first restore of the template is kept as a database of
// its own, and later account sets of the installation are copies of it: the
// server copies a database far faster than the template is restored and the
// server's functions are installed, and the copy is the same, owner and
// functions included.
void Installation::restoreTemplate(const QString& file, const QString& name)
{
    if (!isPostgres()) {
        admin_->restoreDatabase(file, name);
        return;
    }
    const QString physical = settings_.physicalDatabaseName(name);
    const bool suiteLogin = admin_->loginExists(InstallSettings::suiteUser());
    Connection server = Connection::openPostgres(superuserParams());
    const QString copy = keptDatabase(settings_.databasePrefix.toLower() + QStringLiteral("template"));
    if (!templateKept_ || templateWithSuiteLogin_ != suiteLogin) {
        admin_->restoreDatabase(file, name);
        installServerFunctions(name);
        server.exec(QStringLiteral("DROP DATABASE IF EXISTS %1").arg(quoteIdentifier(copy)));
        server.exec(
            QStringLiteral("CREATE DATABASE %1 TEMPLATE %2").arg(quoteIdentifier(copy), quoteIdentifier(physical)));
        templateKept_ = true;
        templateWithSuiteLogin_ = suiteLogin;
        return;
    }
    if (admin_->databaseExists(name))
        throw DbError(DbError::UniqueViolation, QStringLiteral("database %1 already exists").arg(name));
    QString sql =
        QStringLiteral("CREATE DATABASE %1 TEMPLATE %2").arg(quoteIdentifier(physical), quoteIdentifier(copy));
    if (suiteLogin)
        sql +=
            QStringLiteral(" OWNER %1").arg(quoteIdentifier(settings_.physicalRoleName(InstallSettings::suiteUser())));
    server.exec(sql);
}

// The server's functions, guards and grants of the account set, as the owner's login installs
// them on an installation's set (an administrator's login, the console's restore): the stock is
// then written by the owner's functions, which post only a document marked audited, as on a
// workstation.
void Installation::installServerFunctions(const QString& name)
{
    Connection owner = admin_->open(name);
    server::ensureLoginSessionTable(owner);
}

void Installation::keep()
{
    // The administrator's own connection goes first: on SQLite it holds the
    // master file the folder's copy must take whole.
    admin_.reset();
    QDir(keptFolder()).removeRecursively();
    copyTree(dir_.path(), keptFolder(), kKeptFolder);
    admin_ = ServerAdmin::connect(server(), adminUser_, adminPassword_, settings_);
    if (!isPostgres())
        return;
    Connection server = Connection::openPostgres(superuserParams());
    for (const QString& name : keptDatabases_)
        server.exec(QStringLiteral("DROP DATABASE IF EXISTS %1")
                        .arg(quoteIdentifier(keptDatabase(settings_.physicalDatabaseName(name)))));
    keptDatabases_ = admin_->databases();
    keptLogins_ = admin_->logins();
    keptOperatorLogins_ = operatorLogins();
    for (const QString& name : keptDatabases_) {
        const QString physical = settings_.physicalDatabaseName(name);
        server.exec(QStringLiteral("CREATE DATABASE %1 TEMPLATE %2")
                        .arg(quoteIdentifier(keptDatabase(physical)), quoteIdentifier(physical)));
    }
}

void Installation::rewind()
{
    admin_.reset();
    emptyFolder(dir_.path(), kKeptFolder);
    copyTree(keptFolder(), dir_.path());
    admin_ = ServerAdmin::connect(server(), adminUser_, adminPassword_, settings_);
    if (!isPostgres())
        return;
    // What the functions made goes; what was kept comes back as it was.
    for (const QString& name : admin_->databases())
        admin_->dropDatabase(name);
    for (const QString& login : admin_->logins()) {
        if (!keptLogins_.contains(login))
            admin_->dropLogin(login);
    }
    dropOperatorLogins(keptOperatorLogins_);
    const QString owner = settings_.physicalRoleName(InstallSettings::suiteUser());
    const bool ownerKept = keptLogins_.contains(InstallSettings::suiteUser(), Qt::CaseInsensitive);
    Connection server = Connection::openPostgres(superuserParams());
    for (const QString& name : keptDatabases_) {
        const QString physical = settings_.physicalDatabaseName(name);
        QString sql = QStringLiteral("CREATE DATABASE %1 TEMPLATE %2")
                          .arg(quoteIdentifier(physical), quoteIdentifier(keptDatabase(physical)));
        if (ownerKept)
            sql += QStringLiteral(" OWNER %1").arg(quoteIdentifier(owner));
        server.exec(sql);
    }
    // The suite's login gets back the password it had.
    if (ownerKept)
        admin_->changePassword(InstallSettings::suiteUser(), settings_.suitePassword);
}

QString Installation::settingsFile() const { return dir_.filePath(QStringLiteral("qorv-install.ini")); }

QString Installation::connectionText(const QString& database) const
{
    return ConnectionText::build(server(), database);
}

void Installation::createSystemDatabase(const DatabaseBuilder& buildSchema)
{
    admin_->createDatabase(systemDatabaseName());
    if (buildSchema) {
        Connection conn = admin_->open(systemDatabaseName());
        buildSchema(conn);
    }
    if (!admin_->loginExists(InstallSettings::suiteUser()))
        admin_->createLogin(InstallSettings::suiteUser(), settings_.suitePassword, false);
    // The suite's login owns what this installation made so far (account sets
    // made before the system database too).
    for (const QString& db : admin_->databases())
        admin_->handOver(db);
}

QString Installation::templateFile()
{
    takeBuiltProgramFolder();
    const QString file = QDir(InstallSettings::programFolder()).filePath(QStringLiteral("systemData.bak"));
    return QFileInfo(file).isFile() ? file : QString();
}

void Installation::buildMinimalAccountSet(Connection& conn)
{
    Transaction tx(conn);
    createTable(conn,
                Table(QStringLiteral("Sys_Role"))
                    .varchar(QStringLiteral("RoleCode"), 20)
                    .notNull()
                    .nvarchar(QStringLiteral("RoleName"), 30)
                    .primaryKey({QStringLiteral("RoleCode")}));
    createTable(conn,
                Table(QStringLiteral("Gy_Czygl"))
                    .varchar(QStringLiteral("czybm"), 20)
                    .notNull()
                    .nvarchar(QStringLiteral("czymc"), 30)
                    .varchar(QStringLiteral("czmm"), 200)
                    .varchar(QStringLiteral("RoleCode"), 20)
                    .references(QStringLiteral("Sys_Role"), QStringLiteral("RoleCode"))
                    .datetime(QStringLiteral("xgrq"))
                    .bit(QStringLiteral("ManagerFlag"))
                    .notNull()
                    .defaultValue(0)
                    .primaryKey({QStringLiteral("czybm")}));
    createTable(conn,
                Table(QStringLiteral("Sys_RoleFunction"))
                    .varchar(QStringLiteral("RoleCode"), 20)
                    .notNull()
                    .varchar(QStringLiteral("FunctionCode"), 50)
                    .notNull()
                    .nvarchar(QStringLiteral("Replacer"), 50)
                    .nvarchar(QStringLiteral("Condition"), 200)
                    .index({QStringLiteral("RoleCode"), QStringLiteral("FunctionCode")}));
    tx.commit();
}

QString Installation::createAccountSet(const QString& name, const DatabaseBuilder& extra)
{
    const QString file = templateFile();
    if (!file.isEmpty()) {
        restoreTemplate(file, name);
    } else {
        admin_->createDatabase(name);
        Connection conn = admin_->open(name);
        buildMinimalAccountSet(conn);
    }
    if (extra) {
        Connection conn = admin_->open(name);
        extra(conn);
    }
    return name;
}

QString Installation::createBareAccountSet(const QString& name)
{
    const QString file = templateFile();
    if (!isPostgres() || file.isEmpty())
        return createAccountSet(name);
    admin_->restoreDatabase(file, name);
    return name;
}

Connection Installation::openAsAdmin(const QString& database) { return admin_->open(database); }

Connection Installation::openAsSuite(const QString& database)
{
    return Connection::open(connectionText(database), InstallSettings::suiteUser(), settings_.suitePassword, settings_);
}

bool Installation::operatorLogsIn(const QString& database, const QString& code, const QString& password)
{
    try {
        Connection c = Connection::open(connectionText(database), account::operatorRoleName(database, code),
                                        ownLoginPassword(password), settings_);
        c.scalar(QStringLiteral("SELECT COUNT(*) FROM Gy_Czygl"));
        return true;
    } catch (const DbError& e) {
        if (e.kind() != DbError::LoginRefused)
            throw;
        return false;
    }
}

void Installation::addRole(Connection& conn, const QString& code, const QString& name)
{
    conn.exec(QStringLiteral("INSERT INTO Sys_Role (RoleCode, RoleName) VALUES (?, ?)"), {code, name});
}

void Installation::addOperator(Connection& conn, const QString& code, const QString& name, const QString& password,
                               const QString& roleCode, bool manager)
{
    conn.exec(QStringLiteral("INSERT INTO Gy_Czygl (czybm, czymc, czmm, RoleCode, xgrq, ManagerFlag) "
                             "VALUES (?, ?, ?, ?, ?, ?)"),
              {code, name, hashPassword(password), roleCode, QDateTime::currentDateTime(), manager ? 1 : 0});
}

void Installation::grantRight(Connection& conn, const QString& roleCode, const QString& functionCode)
{
    conn.exec(QStringLiteral("INSERT INTO Sys_RoleFunction (RoleCode, FunctionCode) VALUES (?, ?)"),
              {roleCode, functionCode});
}

void Installation::regrantRole(Connection& admin, const QString& roleCode)
{
    if (!admin.isPostgres())
        return;
    server::ensureLoginSessionTable(admin);
    admin.scalar(QStringLiteral("SELECT xt_regrant_role(?)"), {roleCode});
}

}   // namespace qorv::test
