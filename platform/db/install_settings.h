// Installation settings: one INI file beside the programs.
//
//   <program folder>/qorv-install.ini      (program folder = env QORV_PROGRAM_DIR, else the application's folder)
//   env QORV_INSTALL_INI overrides the whole path (tests point it at a temporary file)
//
//   [Database]
//   Engine=sqlite            ; sqlite (default) or postgresql
//   DataFolder=...           ; default <program folder>/data (sqlite databases and master.db live here)
//   Host=127.0.0.1           ; postgresql: server used when a connection names this machine
//   Port=5432
//   SuitePassword=...        ; password of the suite's own database login QorvDB (default "QorvDB@2000",
//                            ; published: the first administrator login in Keepdesk replaces it with a
//                            ; random one, here and on the server). On postgresql that login
//                            ; rewrites the file without it: see LookupPassword
//   LookupUser=...           ; postgresql: this workstation's own lookup login, which reads only the
//                            ; lists the shell's login window shows (account sets, years, operators);
//                            ; written by the administrator's Keepdesk login on this workstation
//   LookupPassword=...       ; postgresql: its password, in place of SuitePassword; a file without
//                            ; LookupUser names the login QorvLookup that older files share
//   AdminPassword=...        ; the installation's default server password: first password of the
//                            ; administrator login "sa" of a new sqlite installation, and what
//                            ; Keepdesk's login proposes on sqlite when none is remembered (default "80796")
//   DatabasePrefix=          ; prepended to every physical database name and every role the suite creates
//   ConnectTimeout=3         ; seconds
//
// Usage:
//   qorv::InstallSettings s = qorv::InstallSettings::current();
//   if (s.engine == qorv::Engine::Sqlite) QString file = s.sqliteDatabasePath("qorvsysDataBase");
//   s.engine = qorv::Engine::PostgreSql; s.write();          // writes to filePath()
#pragma once

#include <QString>

namespace qorv {

enum class Engine { Sqlite, PostgreSql };

// "sqlite" / "postgresql"; engineFromName is case-insensitive, unknown names give Sqlite.
QString engineName(Engine engine);
Engine engineFromName(const QString& name, bool* ok = nullptr);
// The engine's name as users know it: "SQLite" / "PostgreSQL".
QString engineDisplayName(Engine engine);

struct InstallSettings
{
    Engine engine = Engine::Sqlite;
    QString dataFolder;   // empty in the file = <program folder>/data (filled in by read())
    QString host = QStringLiteral("127.0.0.1");
    int port = 5432;
    QString suitePassword = defaultSuitePassword();
    QString lookupLogin;      // the file's LookupUser: empty = the shared lookupUser() of older files
    QString lookupPassword;   // empty: the file names no lookup login
    QString adminPassword = QStringLiteral("80796");   // the default server password
    QString databasePrefix;
    int connectTimeout = 3;   // seconds

    // The suite's own database login.
    static QString suiteUser() { return QStringLiteral("QorvDB"); }
    // The suite password of a file that names none. It is published, so it is
    // only the first value: the first administrator login replaces it.
    static QString defaultSuitePassword() { return QStringLiteral("QorvDB@2000"); }
    bool hasDefaultSuitePassword() const { return suitePassword == defaultSuitePassword(); }
    // The lookup login older installation files share (they hold its password and no LookupUser):
    // it reads the login window's lists and nothing else (postgresql).
    static QString lookupUser() { return QStringLiteral("QorvLookup"); }
    // The role that holds what every lookup login may read (the lists' views, CONNECT on their
    // databases); it cannot log in, the lookup logins are its members.
    static QString lookupGroup() { return QStringLiteral("qorv$lookup"); }
    // A workstation's own lookup login: this before a random suffix of kOwnLookupSuffix
    // lower-case letters and digits.
    static QString ownLookupStem() { return QStringLiteral("qorvlookup$"); }
    static constexpr int kOwnLookupSuffix = 12;
    // Whether `login` (as a connection names it, without the prefix) is of that shape.
    static bool isOwnLookupLogin(const QString& login);
    // The lookup login the file names: its own, else the shared one.
    QString lookupLoginName() const { return lookupLogin.isEmpty() ? lookupUser() : lookupLogin; }
    // Whether the file names a lookup login of the workstation's own (not the shared one).
    bool namesOwnLookupLogin() const { return suiteLoginWithheld() && isOwnLookupLogin(lookupLogin); }
    // A file that names the lookup login holds no suite password: the
    // workstation reaches an account set only with an operator's own login.
    bool suiteLoginWithheld() const { return !lookupPassword.isEmpty(); }

    // A login as a connection names it (without the installation's prefix).
    struct Login
    {
        QString user;
        QString password;
    };
    // What the login window reads its lists with before an operator is known:
    // the lookup login where the file names it, else the suite's login.
    Login listLogin() const
    {
        return suiteLoginWithheld() ? Login {lookupLoginName(), lookupPassword} : Login {suiteUser(), suitePassword};
    }

    // Program folder: env QORV_PROGRAM_DIR if set, else QCoreApplication::applicationDirPath().
    static QString programFolder();
    // env QORV_INSTALL_INI if set, else <program folder>/qorv-install.ini.
    static QString filePath();

    // Reads the file (a missing file or key gives the defaults above).
    static InstallSettings read(const QString& path);
    // read(filePath()); read afresh on every call so tests can switch files.
    static InstallSettings current();
    // Writes every key to `path` (other keys of the file stay); false when the file cannot be written.
    // The file holds passwords: it is left readable and writable by its owner only (0600).
    bool write(const QString& path) const;
    bool write() const { return write(filePath()); }
    // Writes only SuitePassword into the file at `path` (made when missing;
    // the other keys stay as written), leaving it readable and writable by its
    // owner only (0600). False when the file cannot be written.
    static bool writeSuitePassword(const QString& path, const QString& password);
    // Writes LookupUser and LookupPassword (a workstation's own lookup login; an empty login
    // writes LookupPassword alone, the shared lookup login of older files) into the file at
    // `path` and takes SuitePassword out of it, owner-only as above; an empty password takes
    // both out again and leaves SuitePassword alone. False when the file cannot be written.
    static bool writeLookupLogin(const QString& path, const QString& login, const QString& password);

    // True when the file at `path` exists and its group or other users may
    // read or write it (its passwords are then open to them).
    static bool isExposed(const QString& path);
    // What a program tells its user about the installation file at `path`
    // (the one in use when empty): that others may read it, and, on
    // postgresql with `published` set, that it holds the published default
    // suite password. Keepdesk leaves the second out: its administrator login
    // is what replaces that password, or says why it cannot. Empty when there
    // is nothing to say. The programs run on regardless.
    enum class Published { Told, Left };
    static QString warnings(const QString& path = {}, Published published = Published::Told);

    // Physical name of a database: prefix + lower-case name ("qorvsysDataBase" -> "<prefix>qorvsysdatabase").
    QString physicalDatabaseName(const QString& database) const;
    // Physical role name on PostgreSQL for a login the suite creates: prefix + lower-case login.
    QString physicalRoleName(const QString& login) const;
    // SQLite: <DataFolder>/<physical name>.db
    QString sqliteDatabasePath(const QString& database) const;
    // SQLite: <DataFolder>/master.db (logins and the list of databases)
    QString sqliteMasterPath() const;
};

}   // namespace qorv
