// The installation README's first start finds, for the roads that begin with Keepdesk's first
// login: a folder of the test's own holding the installation file with README's keys only (the
// engine, and on PostgreSQL the server's host and port; the data folder on SQLite), readable by
// its owner only, the settings and a secret store in memory. On PostgreSQL these roads make the
// installation without a prefix on the test server (the system database, the suite's login
// QorvDB), so no two of them run at once (their tests share a RESOURCE_LOCK, tests/road/
// CMakeLists.txt), and each removes at its start and end what a road made, known by the mark it
// leaves on the server's objects.
//
//   test::FirstStart start;
//   void initTestCase() { QVERIFY(start.prepare()); ... }   // skipped when the server is another's
//   void cleanupTestCase() { ...; start.finish(accountSet); }
#pragma once

#include "platform/db/connection.h"
#include "shell/forms/shell_common.h"
#include "sysadmin/accounts/keepdesk.h"
#include "sysadmin/app/form_user.h"
#include "sysadmin/console/form_main.h"
#include "tests/support/test_server.h"

#include <QFile>
#include <QMap>
#include <QPointer>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <optional>

namespace qorv::test {

class FirstStart
{
public:
    // What the roads make on a PostgreSQL server, and the mark they leave on it.
    static inline const QString kSystemDatabase = QStringLiteral("qorvsysdatabase");
    static inline const QString kRole = QStringLiteral("qorvdb");
    static inline const QString kMark = QStringLiteral("made by a first-start road");

    QTemporaryDir dir;
    bool postgres = false;
    QPointer<keepdesk::Form_main> main;   // Keepdesk's main window, once its login opened it

    // The folder, the installation file and the secret store; on PostgreSQL what an earlier road
    // left is removed. False when the server holds an installation that is no road's.
    bool prepare()
    {
        if (!dir.isValid())
            return false;
        keepdesk::Form_user::setMainWindowFactory([this]() -> QWidget* {
            main = new keepdesk::Form_main;
            return main;
        });
        const QString ini = dir.filePath(QStringLiteral("qorv-install.ini"));
        qputenv("QORV_INSTALL_INI", ini.toUtf8());
        qputenv("QORV_SETTINGS_DIR", dir.filePath(QStringLiteral("settings")).toUtf8());
        qputenv("XDG_CONFIG_HOME", dir.filePath(QStringLiteral("config")).toUtf8());
        QStandardPaths::setTestModeEnabled(true);
        static QMap<QString, QString> secrets;
        keepdesk::setSecretStore({[](const QString& k, const QString& v) {
                                      secrets[k] = v;
                                      return true;
                                  },
                                  [](const QString& k) -> std::optional<QString> {
                                      if (!secrets.contains(k))
                                          return std::nullopt;
                                      return secrets.value(k);
                                  },
                                  [](const QString& k) {
                                      secrets.remove(k);
                                      return true;
                                  }});
        // README's keys and nothing else.
        {
            QSettings settings(ini, QSettings::IniFormat);
            settings.beginGroup(QStringLiteral("Database"));
            postgres = testOnPostgres();
            if (postgres) {
                const PgParams server = superuserParams();
                settings.setValue(QStringLiteral("Engine"), QStringLiteral("postgresql"));
                settings.setValue(QStringLiteral("Host"), server.host);
                settings.setValue(QStringLiteral("Port"), server.port);
            } else {
                settings.setValue(QStringLiteral("DataFolder"), dir.filePath(QStringLiteral("data")));
            }
            settings.endGroup();
            settings.sync();
        }
        // Readable by its owner only, as README says.
        if (!QFile::setPermissions(ini, QFileDevice::ReadOwner | QFileDevice::WriteOwner))
            return false;
        return !postgres || clearServer();
    }

    // Keepdesk's window and the connections closed and, on PostgreSQL, what the road made removed.
    void finish(const QString& accountSet)
    {
        delete main.data();
        shell::dataEnvi().SystemConnection.close();
        shell::dataEnvi().AccountSetConnection.close();
        keepdesk::closeSystemConnection();
        keepdesk::setServerLogin({});
        if (postgres) {
            markServer(accountSet);
            clearServer();
        }
    }

    // PostgreSQL: true when none of the roads' names belongs to something else; what a road
    // left (marked) is removed.
    bool clearServer()
    {
        Connection su = Connection::openPostgres(superuserParams());
        const QVariant system = su.scalar(
            QStringLiteral(
                "SELECT COALESCE(shobj_description(oid, 'pg_database'), '') FROM pg_database WHERE datname = ?"),
            {kSystemDatabase});
        const QVariant role = su.scalar(
            QStringLiteral("SELECT COALESCE(shobj_description(oid, 'pg_authid'), '') FROM pg_roles WHERE rolname = ?"),
            {kRole});
        if ((system.isValid() && system.toString() != kMark) || (role.isValid() && role.toString() != kMark))
            return false;
        for (const Row& r : su.query(QStringLiteral("SELECT datname FROM pg_database "
                                                    "WHERE shobj_description(oid, 'pg_database') = ?"),
                                     {kMark}))
            su.exec(QStringLiteral("DROP DATABASE %1 WITH (FORCE)").arg(r.string(0)));
        if (role.isValid())
            su.exec(QStringLiteral("DROP ROLE %1").arg(kRole));
        return true;
    }

    // Marks the system database, the account set (its database name) and the suite's login as
    // the road's, so that a road after it may remove them.
    void markServer(const QString& accountSet)
    {
        Connection su = Connection::openPostgres(superuserParams());
        for (const QString& db : {kSystemDatabase, accountSet.toLower()})
            if (!db.isEmpty()
                && su.scalar(QStringLiteral("SELECT 1 FROM pg_database WHERE datname = ?"), {db}).isValid())
                su.exec(QStringLiteral("COMMENT ON DATABASE %1 IS '%2'").arg(db, kMark));
        if (su.scalar(QStringLiteral("SELECT 1 FROM pg_roles WHERE rolname = ?"), {kRole}).isValid())
            su.exec(QStringLiteral("COMMENT ON ROLE %1 IS '%2'").arg(kRole, kMark));
    }
};

}   // namespace qorv::test
