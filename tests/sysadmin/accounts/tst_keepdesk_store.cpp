// Keepdesk's routines below its windows, run without a GUI application: the administrator's
// password as stored, the proposed database names and the suite password the first login
// replaces. The windows that use them are tested in tst_keepdesk_accounts and
// tst_keepdesk_login.

#include "database/system/system_database.h"
#include "platform/db/connection.h"
#include "platform/db/schema.h"
#include "platform/security/password_hash.h"
#include "sysadmin/accounts/create_system_database.h"
#include "sysadmin/accounts/keepdesk.h"
#include "sysadmin/app/suite_password.h"
#include "tests/support/installation.h"

#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace qorv;
using namespace qorv::keepdesk;

namespace {

// A Keepdesk session on the kept system database of `inst`.
struct Session
{
    explicit Session(test::Installation& installation) : inst(installation)
    {
        inst.rewind();
        setSystemConnection(inst.admin().open(systemDatabaseName()));
    }
    ~Session() { closeSystemConnection(); }
    Connection& sys() { return SystemConnection(); }
    int count(const QString& sql) { return sys().scalar(sql).toInt(); }

    test::Installation& inst;
};

}   // namespace

class TstKeepdeskStore : public QObject
{
    Q_OBJECT

    std::unique_ptr<test::Installation> installation;

private slots:
    void initTestCase()
    {
        installation = std::make_unique<test::Installation>();
        CreateSystemDatabase(installation->admin());
        installation->keep();
    }
    void cleanupTestCase() { installation.reset(); }

    void encodeAdminPassword_data()
    {
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("encoded");
        QTest::newRow("abc") << "abc"
                             << "101103105";
        QTest::newRow("empty") << ""
                               << "";
        // 中 is -10544: -10544 + 1 + 1 + 1000 = -9542, the three digits after the sign.
        QTest::newRow("double-byte") << QStringLiteral("中") << "954";
    }
    void encodeAdminPassword()
    {
        QFETCH(QString, password);
        QFETCH(QString, encoded);
        QCOMPARE(EncodeAdminPassword(password), encoded);
    }

    void generatedNames()
    {
        const QDate day(2012, 6, 17);
        QCOMPARE(generatedDatabaseName(QDateTime(day, QTime(9, 5, 7))), QStringLiteral("DB20120617957"));
        // Two times of one day give the same name: the proposal steps on to a free one.
        const QString taken = generatedDatabaseName(QDateTime(day, QTime(1, 2, 35)));
        QCOMPARE(generatedDatabaseName(QDateTime(day, QTime(12, 3, 5))), taken);
        const QString proposed =
            freeDatabaseName(QDateTime(day, QTime(12, 3, 5)), [&](const QString& n) { return n == taken; });
        QVERIFY(proposed != taken);
        QCOMPARE(proposed, QStringLiteral("DB201206171236"));
    }

    // A value of the old reversible encoding logs in once and is replaced by a hash.
    void oldFormAdminPasswordReplaced()
    {
        Session s(*installation);
        // The table as an older system database has it: room for the old encoding only.
        dropObject(s.sys(), "KeepSystem_Password");
        createSystemDatabaseSchema(s.sys());
        s.sys().exec("INSERT INTO KeepSystem_Password (id, Password) VALUES (1, ?)", {EncodeAdminPassword("abc")});
        QVERIFY(!checkAdminPassword(s.sys(), "abd"));
        QCOMPARE(s.sys().scalar("SELECT Password FROM KeepSystem_Password").toString(), QStringLiteral("101103105"));
        QVERIFY(checkAdminPassword(s.sys(), "abc"));
        const QString stored = s.sys().scalar("SELECT Password FROM KeepSystem_Password").toString();
        QVERIFY(isPasswordHash(stored));
        QVERIFY(checkAdminPassword(s.sys(), "abc"));
        // The encoded text itself no longer opens anything.
        QVERIFY(!checkAdminPassword(s.sys(), "101103105"));
        QCOMPARE(s.count("SELECT COUNT(*) FROM KeepSystem_Password"), 1);
    }

    // A file that cannot take the new password leaves the server's password
    // as it was, and says so.
    void unwritableFileKeepsTheServerPassword()
    {
        test::Installation inst;
        const QString suite = InstallSettings::suiteUser();
        inst.admin().createLogin(suite, InstallSettings::defaultSuitePassword(), false);
        QTemporaryDir dir;
        const QString folderInPlaceOfTheFile = dir.path();
        const SuitePasswordOutcome o = replaceDefaultSuitePassword(inst.admin(), folderInPlaceOfTheFile);
        QCOMPARE(o.kind, SuitePasswordOutcome::Failed);
        QVERIFY2(o.message.contains(QStringLiteral("无法写入")), qPrintable(o.message));
        QVERIFY(inst.admin().checkLogin(suite, InstallSettings::defaultSuitePassword()));
    }
};

QTEST_GUILESS_MAIN(TstKeepdeskStore)
#include "tst_keepdesk_store.moc"
