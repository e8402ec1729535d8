#pragma once
// Server administration: databases, backups and logins, on the engine the
// installation settings choose.
//
//   auto admin = qorv::ServerAdmin::connect("127.0.0.1", "sa", password);   // throws qorv::DbError
//   if (!admin->databaseExists("qorvsysDataBase")) admin->createDatabase("qorvsysDataBase");
//   admin->backupDatabase("DB2012", "/backups/DB2012.bak");                  // refuses to overwrite
//   admin->backupDatabase("DB2012", "/backups/DB2012.bak", qorv::ServerAdmin::Replace);
//   admin->restoreDatabase(programFolder + "/systemData.bak", "DB20120617957");
//   if (!admin->loginExists("QorvDB")) admin->createLogin("QorvDB", suitePassword, true);
//   qorv::Connection conn = admin->open("DB20120617957");                  // as the administrator
//
// Engines:
//  - sqlite: the data layer plays the server. The server name must be this
//    machine; logins and the list of databases live in the master file of the
//    data folder (created at the first connect, with the login "sa" whose
//    password is the installation's AdminPassword). A database is the file
//    <DataFolder>/<prefix+lower(name)>.db; backups are consistent copies.
//  - postgresql: the server's own databases and roles. Database and role names
//    get the installation's DatabasePrefix and are lower case (databases()
//    gives them in lower case: compare names without regard to case); backups
//    are pg_dump archives (-Fc), restored with pg_restore. The administrator is
//    a role of the server as typed (e.g. "postgres"), or a login made here
//    with the superuser flag; it must be a superuser or may create databases
//    and roles. Logins need a non-empty password on this engine. The suite's
//    own login QorvDB is a plain role that owns the suite's databases and
//    what is in them. A restore fills a scratch database
//    ("<prefix>$restore$..."), which takes the target's name only when
//    complete; a replaced database is renamed aside ("<prefix>$replaced$...")
//    in the same transaction and dropped last. Such names are never listed;
//    what a killed restore left is swept at the next administrator connection.
// A backup file in SQLite format that carries the schema catalogue (such as the
// account-set template systemData.bak) is restored onto PostgreSQL too: the
// tables and views are re-created from the catalogue and the rows copied.
//
// Names of databases and logins must be letters, digits and "_" and not start
// with a digit (at most 63 characters with the prefix; platform/db/names.h, the
// check connections make too), and "master" names no database; other names are
// refused before anything reaches the server.
//
// Nothing replaces an existing database or file unless the caller passes
// Replace. A backup is written to a temporary file beside the target and moved
// into place only when complete, so a failed backup never costs the old file.
//
// Every failure throws qorv::DbError: ServerUnreachable, LoginRefused,
// DatabaseMissing, UniqueViolation (the database, login or file exists), or
// Other with the engine's or the tool's own text.

#include "platform/admin/backup_file.h"
#include "platform/db/connection.h"
#include "platform/db/install_settings.h"

#include <QString>
#include <QStringList>

#include <memory>

namespace qorv {

// What a backup file holds.
struct BackupInfo
{
    BackupFormat format = BackupFormat::Unknown;
    QStringList tables;   // table names as the backup records them
    QStringList views;
    bool hasCatalogue = false;   // SQLite file with the schema catalogue: restorable on either engine
    // True when this installation's engine can restore the file.
    bool restorable = false;
};

class ServerAdmin
{
public:
    enum ReplaceMode { KeepExisting, Replace };

    // Logs in as an administrator. An empty user means "sa". Fails with
    // ServerUnreachable, LoginRefused, or Other when the login may not administer.
    static std::unique_ptr<ServerAdmin> connect(const QString& server, const QString& user, const QString& password,
                                                const InstallSettings& settings = InstallSettings::current());

    virtual ~ServerAdmin();

    Engine engine() const { return settings_.engine; }
    const InstallSettings& settings() const { return settings_; }
    QString server() const { return server_; }
    QString user() const { return user_; }

    // The server as a user knows it: "SQLite", or "PostgreSQL" and the server's
    // version ("PostgreSQL 15.5").
    virtual QString serverDescription() { return engineDisplayName(engine()); }

    // Databases of the installation (sqlite: the master file's list; postgresql:
    // the server's databases that carry the prefix, named without it).
    virtual QStringList databases() = 0;
    // Names are compared without regard to case. On sqlite a file of that name
    // in the data folder counts even when the master file does not list it, so
    // that it is never overwritten.
    virtual bool databaseExists(const QString& name) = 0;
    // Creates an empty database, prepared for the suite. An existing one is a
    // UniqueViolation.
    virtual void createDatabase(const QString& name) = 0;
    // Drops a database. A missing one is DatabaseMissing. Sessions still open on
    // it are ended (postgresql) or lose their file (sqlite).
    virtual void dropDatabase(const QString& name) = 0;

    // Writes a full, consistent backup of a database into `file`.
    virtual void backupDatabase(const QString& name, const QString& file, ReplaceMode mode = KeepExisting) = 0;
    // Restores a backup file as the database `name`. Without Replace an existing
    // database of that name is refused; with Replace it is swapped only after the
    // restore has succeeded (postgresql: its sessions are ended then).
    // `folder`: where a new database's files go (sqlite: the file of a
    // database restored under a new name; empty: the data folder). The
    // PostgreSQL server keeps its files where it keeps them.
    virtual void restoreDatabase(const QString& file, const QString& name, ReplaceMode mode = KeepExisting,
                                 const QString& folder = QString()) = 0;
    // Reads what a backup file holds without restoring it.
    BackupInfo inspectBackup(const QString& file);

    // Logins (sqlite: the master file; postgresql: roles with the prefix).
    // An existing login is a UniqueViolation and stays as it was. `superuser`
    // makes a login that may administer the installation: on sqlite an
    // administrator of the master file; on postgresql a role that may create
    // databases and makes the installation's roles through the functions of
    // its owner (login_roles.h), never holding CREATEROLE, nor a superuser of
    // the server. On postgresql the
    // password reaches the server only as a SCRAM-SHA-256 verifier, and the
    // suite's own login QorvDB is always a plain role (no superuser, no
    // creating databases or roles), whatever `superuser` says.
    virtual void createLogin(const QString& login, const QString& password, bool superuser = false) = 0;
    virtual bool loginExists(const QString& login) = 0;
    // True when the login exists and the password is its password.
    virtual bool checkLogin(const QString& login, const QString& password) = 0;
    virtual void changePassword(const QString& login, const QString& password) = 0;
    // Removes a login; a missing one is an Other error.
    virtual void dropLogin(const QString& login) = 0;
    // The installation's logins (postgresql: the login roles its owner's functions record as
    // made by the installation, login_roles.h installationLogins(), named without the prefix).
    virtual QStringList logins() = 0;
    // Takes from the installation's logins what reaches beyond the installation: on postgresql
    // a membership in a predefined role of the server (pg_*) and CREATEROLE (an older build's
    // administrators); answers "login(what)" for each. Nothing on sqlite.
    virtual QStringList secureLogins() { return {}; }

    // Opens a database of the installation as the administrator. On postgresql
    // a database the suite's login owns is worked on in that login's name (SET
    // ROLE), so that every table made there belongs to it.
    virtual Connection open(const QString& name) = 0;

    // Gives a database of the installation to the suite's login QorvDB, which
    // must exist: postgresql makes it the owner of the database and of every
    // table, view, sequence and function in it. A database made or restored
    // while the suite's login exists is given to it at once; this is for one
    // made before (the system database at the first start). sqlite: nothing to
    // do, a login there reaches every database of the installation.
    virtual void handOver(const QString& name) = 0;

    // Throws DbError (Other) unless `name` is a valid database or login name.
    static void checkName(const QString& name, const QString& what = QStringLiteral("database"));
    static bool isValidName(const QString& name);

protected:
    ServerAdmin(InstallSettings settings, QString server, QString user, QString password);
    // The physical name of a database, after checkName.
    QString physicalName(const QString& name) const;

    InstallSettings settings_;
    QString server_;
    QString user_;
    QString password_;
};

}   // namespace qorv
