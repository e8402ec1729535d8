#pragma once
// A fresh installation of the suite for one test, in a temporary folder.
//
// The engine is the one the environment names: QORV_TEST_ENGINE=postgresql with
// QORV_TEST_PG_HOST, _PORT, _USER and _PASSWORD (that user administers the
// server), otherwise SQLite. On PostgreSQL every database and role gets a random
// prefix, so tests running at once on one server never meet; whatever the
// installation made is dropped again when it goes out of scope.
//
// The installation settings file (QORV_INSTALL_INI) and the per-user settings
// (QORV_SETTINGS_DIR, XDG_CONFIG_HOME) point into the temporary folder while
// the object lives; the previous values come back afterwards.
//
//   qorv::test::Installation inst;
//   inst.createSystemDatabase();                          // with the login QorvDB
//   const QString db = inst.createAccountSet("DBTEST");   // template, or the minimal set
//   qorv::Connection c = inst.openAsSuite(db);            // as QorvDB, like a library
//   inst.addRole(c, "01", "会计");
//   inst.addOperator(c, "001", "张三", "secret", "01");
//   inst.grantRight(c, "01", "CWGL_kpglqx");
//   qorv::ServerAdmin& admin = inst.admin();               // as the administrator

#include "platform/admin/server_admin.h"
#include "platform/db/connection.h"
#include "platform/db/install_settings.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>
#include <memory>

namespace qorv::test {

using DatabaseBuilder = std::function<void(Connection&)>;

class Installation
{
public:
    // Throws DbError when the engine cannot be reached or set up.
    Installation();
    ~Installation();
    Installation(const Installation&) = delete;
    Installation& operator=(const Installation&) = delete;

    Engine engine() const { return settings_.engine; }
    bool isPostgres() const { return settings_.engine == Engine::PostgreSql; }
    const InstallSettings& settings() const { return settings_; }
    QString folder() const { return dir_.path(); }
    QString settingsFile() const;

    // The server name the programs use ("127.0.0.1": this machine; on PostgreSQL
    // that means the installation's Host and Port).
    QString server() const { return QStringLiteral("127.0.0.1"); }
    QString adminUser() const { return adminUser_; }
    QString adminPassword() const { return adminPassword_; }
    // Logged in as the administrator.
    ServerAdmin& admin() { return *admin_; }

    static QString systemDatabaseName() { return QStringLiteral("qorvsysDataBase"); }
    // The suite's connection text for a database of this installation.
    QString connectionText(const QString& database) const;

    // Creates the system database (empty, or with the tables `buildSchema`
    // creates) and the suite's login QorvDB with the installation's password.
    void createSystemDatabase(const DatabaseBuilder& buildSchema = {});

    // Creates an account-set database from the template: systemData.bak of the
    // program folder (QORV_PROGRAM_DIR) when there is one, otherwise a minimal set
    // (Gy_Czygl, Sys_Role, Sys_RoleFunction). On PostgreSQL a set from the
    // template holds the server's functions, guards and grants as an
    // installation's set does (ensureLoginSessionTable()). `extra` then adds what
    // the test needs. Returns the database name.
    QString createAccountSet(const QString& name = QStringLiteral("DBTEST"), const DatabaseBuilder& extra = {});
    // The same account set as an earlier build's installation left it: on PostgreSQL the template
    // restored without the server's functions, guards and grants, so that the programs write as
    // the owner's login without them (a benchmark's baseline); on SQLite createAccountSet().
    QString createBareAccountSet(const QString& name);
    // The minimal account set, built on an empty database.
    static void buildMinimalAccountSet(Connection& conn);
    // The template file when the program folder has one, else an empty text.
    static QString templateFile();

    // Connections as the administrator and as the suite's login QorvDB.
    Connection openAsAdmin(const QString& database);
    Connection openAsSuite(const QString& database);

    // Whether the operator `code` of `database` connects with `password` as
    // his own server login (PostgreSQL), as the suite connects with what he
    // typed (ownLoginPassword()), and reads his account set: false when the
    // server refuses the login.
    bool operatorLogsIn(const QString& database, const QString& code, const QString& password);

    // Rows of the account set, written as the programs write them.
    static void addRole(Connection& conn, const QString& code, const QString& name);
    // The password is stored as a salted hash; `manager` sets ManagerFlag.
    static void addOperator(Connection& conn, const QString& code, const QString& name, const QString& password,
                            const QString& roleCode, bool manager = false);
    static void grantRight(Connection& conn, const QString& roleCode, const QString& functionCode);
    // On PostgreSQL the logins of the role's operators get the table grants of its rights as
    // they stand, as a save of the role's rights leaves them (the server's xt_regrant_role,
    // run by an administrator's connection); nothing on SQLite.
    static void regrantRole(Connection& admin, const QString& roleCode);

    // One installation for the functions of a test case: keep() records the
    // installation as it stands (its folder and, on PostgreSQL, a copy of each
    // of its databases and its list of logins); rewind() brings it back, so each
    // function starts where keep() was called without building it again. Every
    // connection to the installation's databases must be closed for both.
    void keep();
    void rewind();

private:
    void restoreEnvironment();
    QString keptFolder() const;
    QString keptDatabase(const QString& physical) const;
    void dropKeptDatabases();
    void restoreTemplate(const QString& file, const QString& name);
    void installServerFunctions(const QString& name);
    QStringList prefixRoles(bool dollar);
    QStringList operatorLogins();
    void dropOperatorLogins(const QStringList& kept);

    QTemporaryDir dir_;
    InstallSettings settings_;
    QString adminUser_;
    QString adminPassword_;
    std::unique_ptr<ServerAdmin> admin_;
    QList<QPair<QByteArray, QByteArray>> savedEnv_;   // name, previous value ("" with a null = unset)
    QList<QByteArray> unsetEnv_;
    QStringList keptDatabases_;   // names of the installation's databases at keep()
    QStringList keptLogins_;
    QStringList keptOperatorLogins_;
    bool templateKept_ = false;             // PostgreSQL: a copy of the restored template is kept
    bool templateWithSuiteLogin_ = false;   // whether the suite's login owned it
};

}   // namespace qorv::test
