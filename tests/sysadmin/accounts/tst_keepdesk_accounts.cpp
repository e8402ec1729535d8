// Keepdesk's account-set windows driven as the administrator uses them: the
// administrator password, new account sets from the template, backups and
// restores, on the engine of the test installation.

#include "database/account/account_template.h"
#include "database/account/operator_roles.h"
#include "database/system/system_database.h"
#include "platform/admin/login_roles.h"
#include "platform/db/connection.h"
#include "platform/db/schema.h"
#include "platform/db/transaction.h"
#include "platform/dialogs/dialog_test.h"
#include "platform/security/password_hash.h"
#include "sysadmin/accounts/create_system_database.h"
#include "sysadmin/accounts/frm_bakdatabase.h"
#include "sysadmin/accounts/frm_newdatabase.h"
#include "sysadmin/accounts/frm_password.h"
#include "sysadmin/accounts/frm_path.h"
#include "sysadmin/accounts/frm_restoer_database.h"
#include "sysadmin/accounts/keepdesk.h"
#include "tests/support/installation.h"
#include "tests/support/lock_waits.h"
#include "tests/support/older_account_set.h"
#include "tests/support/test_server.h"
#include "tests/support/test_files.h"
#include "tests/support/worker_main.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMap>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include <cstdio>
#include <memory>

using namespace qorv;
using namespace qorv::keepdesk;

namespace {

// The test case's installation with its system database, built once and kept.
std::unique_ptr<test::Installation> installation;

// A logged-in Keepdesk session on the installation as it was kept.
struct Session
{
    test::Installation& inst = *installation;
    int reloads = 0;

    Session()
    {
        inst.rewind();
        setSystemConnection(inst.admin().open(systemDatabaseName()));
        setServerLogin({inst.server(), inst.adminUser(), inst.adminPassword()});
        setAccountListReloader([this] { ++reloads; });
    }
    ~Session()
    {
        setAccountListReloader({});
        closeSystemConnection();
        setServerLogin({});
    }
    Connection& sys() { return SystemConnection(); }
    // An account set `db` with one marker role made on the server and backed up into `folder`
    // as src.bak, the backup the race tests restore; its file.
    QString backedUpSet(const QString& db, const QTemporaryDir& folder)
    {
        inst.createAccountSet(db, [](Connection& c) { test::Installation::addRole(c, "R9", "标记角色"); });
        const QString backup = QDir(folder.path()).filePath("src.bak");
        inst.admin().backupDatabase(db, backup);
        return backup;
    }
    int count(const QString& sql, const QVariantList& params = {}) { return sys().scalar(sql, params).toInt(); }
    // An account set recorded as Keepdesk records it, with one marker role.
    void addRecordedSet(const QString& db, const QString& number, const QString& name)
    {
        inst.createAccountSet(db, [](Connection& c) { test::Installation::addRole(c, "R9", "标记角色"); });
        recordAccountSet(sys(), db, number, name, inst.server(), databaseType(), QDir::tempPath());
    }
};

void click(QPushButton* button) { QTest::mouseClick(button, Qt::LeftButton); }

// What a restore answered, as a worker prints it.
const char* outcomeOf(RecordedValue taken)
{
    switch (taken) {
    case RecordedValue::None: return "recorded";
    case RecordedValue::Number: return "number";
    case RecordedValue::Name: return "name";
    case RecordedValue::Database: return "database";
    }
    return "?";
}

// An administrator of his own, this program started again as "--worker <mode> <server> <user>
// <password> <backup> <database> <number> <name> <folder> [<go>]": he restores the backup as
// the account set of those values, past the window's checks, as Keepdesk restores it.
//   race: at the start line `go`; prints what the restore answered ("recorded", the value
//     found recorded meanwhile, or "failed: " and the error of a restore the server refused).
//   held: inside a transaction of his own on the system database, which he never ends, so
//     that he is killed with the row written and not committed and the table held.
int restoringAdministrator(const QStringList& args)
{
    const QString mode = args.value(0);
    std::unique_ptr<ServerAdmin> admin = ServerAdmin::connect(args.value(1), args.value(2), args.value(3));
    Connection sys = admin->open(systemDatabaseName());
    const auto restore = [&] {
        return restoreAccountSet(*admin, sys, args.value(4), args.value(5), args.value(6), args.value(7),
                                 admin->server(), databaseType(), args.value(8));
    };
    if (mode == QLatin1String("race")) {
        test::waitForGo(args.value(9));
        try {
            std::printf("%s\n", outcomeOf(restore()));
        } catch (const DbError& e) {
            std::printf("failed: %s\n", e.what());
        }
        return 0;
    }
    if (mode == QLatin1String("held")) {
        Transaction outer(sys);
        if (restore() != RecordedValue::None)
            return 2;
        test::holdUntilKilled();
        return 3;
    }
    std::fprintf(stderr, "unknown worker %s\n", qPrintable(mode));
    return 4;
}

// The worker's arguments for `mode`, as the administrator of the test installation.
QStringList administratorArguments(test::Installation& inst, const QString& mode, const QString& backup,
                                   const QString& database, const QString& number, const QString& name,
                                   const QString& folder)
{
    return {QString::fromLatin1(test::kWorkerFlag),
            mode,
            inst.server(),
            inst.adminUser(),
            inst.adminPassword(),
            backup,
            database,
            number,
            name,
            folder};
}

QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}   // namespace

class TstKeepdeskAccounts : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Secrets stay in memory: no desktop secret store is asked.
        static QMap<QString, QString> store;
        setSecretStore({[](const QString& k, const QString& v) {
                            store[k] = v;
                            return true;
                        },
                        [](const QString& k) -> std::optional<QString> {
                            if (!store.contains(k))
                                return std::nullopt;
                            return store.value(k);
                        },
                        [](const QString& k) {
                            store.remove(k);
                            return true;
                        }});
        installation = std::make_unique<test::Installation>();
        CreateSystemDatabase(installation->admin());
        installation->keep();
    }

    void cleanupTestCase() { installation.reset(); }

    // The password window stores a salted hash; a wrong old password changes nothing.
    void passwordChange()
    {
        Session s;
        {
            Frm_Password dlg;
            TestDialogScript script;
            script.message(QStringLiteral("旧密码错误！ ")).message(QStringLiteral("密码修改成功！ "));
            dlg.Text1->setText("x");
            dlg.Text2->setText("new");
            click(dlg.cmdOK);   // no password stored: only an empty old one is right
            QCOMPARE(s.count("SELECT COUNT(*) FROM KeepSystem_Password"), 0);
            dlg.Text1->clear();
            dlg.Text2->setText("  long-password-of-24-ch  ");
            click(dlg.cmdOK);
            QCOMPARE(dlg.result(), int(QDialog::Accepted));
        }
        const QString stored = s.sys().scalar("SELECT Password FROM KeepSystem_Password WHERE id = 1").toString();
        QVERIFY(isPasswordHash(stored));
        QVERIFY(!stored.contains("long-password"));
        QVERIFY(checkAdminPassword(s.sys(), " long-password-of-24-ch"));
        QVERIFY(!checkAdminPassword(s.sys(), ""));
    }

    // A change that cannot be written is reported as a failure; the window stays open.
    void passwordChangeFailureReported()
    {
        Session s;
        Frm_Password dlg;
        closeSystemConnection();
        TestDialogScript script;
        script.message({});
        click(dlg.cmdOK);
        QCOMPARE(script.messages().size(), 1);
        QVERIFY(!script.messages().value(0).contains(QStringLiteral("成功")));
        QCOMPARE(dlg.result(), int(QDialog::Rejected));
    }

    void newAccountSetWrongLogin()
    {
        Session s;
        Frm_Newdatabase dlg;
        dlg.Text1[0]->setText("01");
        dlg.Text1[1]->setText("一厂");
        dlg.Text2[1]->setText(s.inst.adminPassword() + "x");
        TestDialogScript script;
        script.message(QStringLiteral("用户名或口令错误！"));
        click(dlg.Cmd_CreatNew);
        QCOMPARE(currentStatusText(), kReady);
        QCOMPARE(s.count("SELECT COUNT(*) FROM KeepSystem_DataBases"), 0);
    }

    void newAccountSet()
    {
        Session s;
        Frm_Newdatabase dlg;
        const QString db = dlg.Text1[2]->text();
        QVERIFY(db.startsWith("DB"));
        QCOMPARE(dlg.Text2[0]->text(), s.inst.adminUser());
        dlg.Text1[0]->setText(" 01 ");
        dlg.Text1[1]->setText("一厂帐套");
        click(dlg.Cmd_CreatNew);
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
        QVERIFY(s.inst.admin().databaseExists(db));
        const RecordSet rows = s.sys().query("SELECT * FROM KeepSystem_DataBases WHERE DataBasesName = ?", {db});
        QCOMPARE(rows.count(), 1);
        const Row row = rows.first();
        QCOMPARE(row.string("Number"), QStringLiteral("01"));
        QCOMPARE(row.string("CountingRoomName"), QStringLiteral("一厂帐套"));
        QCOMPARE(row.string("YNuse"), QStringLiteral("0"));
        QCOMPARE(row.string("CoName"), QStringLiteral("XXXXXX有限公司"));
        QCOMPARE(row.toInt("qsqj"), 1);
        QCOMPARE(row.string("DatabaseType"), databaseType());
        QVERIFY(row.dateTime("NewDate").isValid());
        QCOMPARE(s.reloads, 1);
        QCOMPARE(currentStatusText(), kReady);
        // The new database is the template: its first operator is there.
        Connection acc = s.inst.openAsAdmin(db);
        QVERIFY(acc.scalar("SELECT COUNT(*) FROM Gy_Czygl").toInt() >= 1);
    }

    // "帐套保存路径" shows where the account set's files go; a folder picked
    // there receives them (the embedded engine), the suite opens the account
    // set from it and dropping it removes the file there. On PostgreSQL the
    // server keeps the files; the folder is recorded.
    void newAccountSetInPickedFolder()
    {
        Session s;
        QTemporaryDir elsewhere;
        Frm_Newdatabase dlg;
        const QString db = dlg.Text1[2]->text();
        const bool sqlite = s.inst.settings().engine == Engine::Sqlite;
        if (sqlite)
            QCOMPARE(QDir::fromNativeSeparators(dlg.Text1[4]->text()),
                     QDir(s.inst.settings().dataFolder).absolutePath());
        dlg.Text1[0]->setText("07");
        dlg.Text1[1]->setText(QStringLiteral("七厂"));
        {
            TestDialogScript script;
            script.form<Frm_Path>([&](Frm_Path& picker) {
                picker.Text1->clear();
                picker.Text1->insert(elsewhere.path());
                click(picker.cmdOK);
            });
            click(dlg.Command2);
        }
        click(dlg.Cmd_CreatNew);
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
        QCOMPARE(s.sys().scalar("SELECT filepath FROM KeepSystem_DataBases WHERE DataBasesName = ?", {db}).toString(),
                 elsewhere.path());
        const QString file =
            QDir(elsewhere.path()).filePath(QFileInfo(s.inst.settings().sqliteDatabasePath(db)).fileName());
        if (sqlite) {
            QVERIFY(QFileInfo::exists(file));
            QVERIFY(!QFileInfo::exists(s.inst.settings().sqliteDatabasePath(db)));
        }
        {
            Connection acc = s.inst.openAsAdmin(db);
            QVERIFY(acc.scalar("SELECT COUNT(*) FROM Gy_Czygl").toInt() >= 1);
        }
        s.inst.admin().dropDatabase(db);
        QVERIFY(!s.inst.admin().databaseExists(db));
        QVERIFY(!QFileInfo::exists(file));
    }

    // Checks before the restore, in their order; nothing is created by a refused one.
    void newAccountSetRefused_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("message");
        QTest::newRow("both empty") << " "
                                    << ""
                                    << "帐套编号不能为空！ ";
        QTest::newRow("name empty") << "02"
                                    << " "
                                    << "帐套名称不能为空！ ";
        QTest::newRow("number recorded") << " 01"
                                         << "别的"
                                         << "帐套编号重复！";
        QTest::newRow("name recorded") << "02"
                                       << "一厂帐套 "
                                       << "帐套名称重复！";
    }
    void newAccountSetRefused()
    {
        QFETCH(QString, number);
        QFETCH(QString, name);
        QFETCH(QString, message);
        Session s;
        s.addRecordedSet("DBFIRST", "01", "一厂帐套");
        Frm_Newdatabase dlg;
        const QString db = dlg.Text1[2]->text();
        dlg.Text1[0]->setText(number);
        dlg.Text1[1]->setText(name);
        TestDialogScript script;
        script.message(message);
        click(dlg.Cmd_CreatNew);
        QCOMPARE(script.messages(), QStringList {message});
        QVERIFY(!s.inst.admin().databaseExists(db));
        QCOMPARE(s.count("SELECT COUNT(*) FROM KeepSystem_DataBases"), 1);
        QCOMPARE(currentStatusText(), kReady);
    }

    // A database of the proposed name that the system database does not list is
    // never replaced; a missing template stops before anything is restored.
    void newAccountSetKeepsUnlistedDatabaseAndNeedsTemplate()
    {
        Session s;
        Frm_Newdatabase dlg;
        const QString db = dlg.Text1[2]->text();
        s.inst.admin().createDatabase(db);
        {
            Connection c = s.inst.openAsAdmin(db);
            c.exec("CREATE TABLE marker (id INTEGER)");
        }
        dlg.Text1[0]->setText("03");
        dlg.Text1[1]->setText("三厂");
        {
            TestDialogScript script;
            script.message("数据库名重复！");
            click(dlg.Cmd_CreatNew);
        }
        QVERIFY(s.inst.openAsAdmin(db).tableExists("marker"));

        QTemporaryDir empty;
        dlg.Text1[2]->setText("DBNOTEMPLATE");
        dlg.Text1[3]->setText(empty.path());
        {
            TestDialogScript script;
            script.message("数据源文文件不存在!");
            click(dlg.Cmd_CreatNew);
        }
        QVERIFY(!s.inst.admin().databaseExists("DBNOTEMPLATE"));
        QCOMPARE(s.count("SELECT COUNT(*) FROM KeepSystem_DataBases"), 0);
    }

    // Every box takes no more characters than its column holds (the backup's
    // file name no more than the window's own 15).
    void boxesTakeNoMoreThanTheirColumns_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("box");
        QTest::addColumn<int>("limit");
        QTest::newRow("new: number") << "new"
                                     << "Text1_0" << 8;
        QTest::newRow("new: name") << "new"
                                   << "Text1_1" << 20;
        QTest::newRow("restore: number") << "restore"
                                         << "Text1_0" << 8;
        QTest::newRow("restore: name") << "restore"
                                       << "Text1_1" << 20;
        QTest::newRow("restore: database") << "restore"
                                           << "Text1_2" << 18;
        QTest::newRow("backup: file name") << "backup"
                                           << "Text2" << 15;
    }
    void boxesTakeNoMoreThanTheirColumns()
    {
        QFETCH(QString, window);
        QFETCH(QString, box);
        QFETCH(int, limit);
        Session s;
        std::unique_ptr<QDialog> dlg;
        if (window == "new")
            dlg = std::make_unique<Frm_Newdatabase>();
        else if (window == "restore")
            dlg = std::make_unique<Frm_RestoerDatabase>();
        else
            dlg = std::make_unique<Frm_Bakdatabase>();
        auto* edit = dlg->findChild<QLineEdit*>(box);
        QVERIFY(edit);
        edit->clear();
        const QString typed = QStringLiteral("ABCDEFGHIJ").repeated(4);
        QTest::keyClicks(edit, typed);
        QCOMPARE(edit->text(), typed.left(limit));
    }

    // A value that reaches the record anyway (a save folder longer than the
    // record holds) is told in the suite's words, naming the field; the
    // restored database is taken away again instead of being left unlisted.
    void newAccountSetFailedRecordLeavesNoDatabase()
    {
        Session s;
        QTemporaryDir base;
        QString folder = base.path();
        while (folder.size() <= 260)
            folder += QStringLiteral("/") + QStringLiteral("深").repeated(30) + QStringLiteral("folder");
        QVERIFY(QDir().mkpath(folder));
        Frm_Newdatabase dlg;
        const QString db = dlg.Text1[2]->text();
        QTest::keyClicks(dlg.Text1[0], "04");
        dlg.Text1[1]->insert(QStringLiteral("四厂"));
        TestDialogScript script;
        script.form<Frm_Path>([&](Frm_Path& picker) {
            picker.Text1->clear();
            picker.Text1->insert(folder);
            click(picker.cmdOK);
        });
        click(dlg.Command2);
        QCOMPARE(dlg.Text1[4]->text(), folder);
        script.message(QStringLiteral("“帐套保存路径”的内容太长,最多260个字符!"));
        click(dlg.Cmd_CreatNew);
        QCOMPARE(script.messages(), QStringList {QStringLiteral("“帐套保存路径”的内容太长,最多260个字符!")});
        QVERIFY(!s.inst.admin().databaseExists(db));
        QCOMPARE(s.count("SELECT COUNT(*) FROM KeepSystem_DataBases"), 0);
        QCOMPARE(dlg.result(), int(QDialog::Rejected));
    }

    // Backup to a picked folder, then a restore of it under a new name with its rows.
    void backupThenRestore()
    {
        Session s;
        s.addRecordedSet("DBSRC", "01", "源帐套");
        QTemporaryDir folder;
        const QString file = QDir(folder.path()).filePath("DBSRC.bak");
        const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
        {
            Frm_Bakdatabase dlg;
            dlg.setDatabase("DBSRC", "源帐套");
            QCOMPARE(dlg.windowTitle(), QStringLiteral("帐套备份---源帐套"));
            QCOMPARE(dlg.Text2->text(), QStringLiteral("DBSRC"));
            TestDialogScript script;
            script.folder(folder.path()).message(QStringLiteral("成功创建备份文件！ "));
            click(dlg.cmdBrowse);
            click(dlg.cmdOK);
            QVERIFY(script.messages().value(0).contains(file));
        }
        QVERIFY(QFileInfo(file).size() > 0);
        // It holds the operators' password hashes: no other user of the machine reads it.
        QCOMPARE(test::fileModeText(file), test::kOwnerOnlyMode);
        const RecordSet baks = s.sys().query("SELECT * FROM KeepSystem_BakDataBases");
        QCOMPARE(baks.count(), 1);
        QCOMPARE(baks.first().string("DatabaseName"), QStringLiteral("DBSRC"));
        QCOMPARE(baks.first().string("BakName"), QStringLiteral("DBSRC"));
        QCOMPARE(Frm_RestoerDatabase::backupFileOf(baks.first().string("BakPath"), "DBSRC"), file);
        // Stored with its time of day, and as the account set's last backup.
        const QDateTime at = baks.first().dateTime("BakDate");
        const QDateTime after = QDateTime::currentDateTime().addSecs(1);
        QVERIFY2(at >= before && at <= after, qPrintable(at.toString(Qt::ISODate)));
        QCOMPARE(s.sys()
                     .query("SELECT BackupDate FROM KeepSystem_DataBases WHERE DataBasesName = 'DBSRC'")
                     .first()
                     .dateTime("BackupDate"),
                 at);

        Frm_RestoerDatabase dlg;
        QCOMPARE(dlg.List_data->topLevelItemCount(), 1);
        QCOMPARE(dlg.List_data->topLevelItem(0)->text(2), at.toString("yyyy-MM-dd HH:mm:ss"));
        QCOMPARE(dlg.Text1[4]->text(), file);
        dlg.Text1[0]->setText("02");
        dlg.Text1[1]->setText("副本");
        dlg.Text1[2]->setText("DBCOPY");
        TestDialogScript script;
        script.message(QStringLiteral("确认要以此数据库备份文件创建帐套？  "), kAnswerYes)
            .message(QStringLiteral("帐套恢复成功！ "));
        click(dlg.cmd_restore);
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
        Connection copy = s.inst.openAsAdmin("DBCOPY");
        QCOMPARE(copy.scalar("SELECT RoleName FROM Sys_Role WHERE RoleCode = 'R9'").toString(),
                 QStringLiteral("标记角色"));
        const RecordSet row = s.sys().query("SELECT * FROM KeepSystem_DataBases WHERE DataBasesName = 'DBCOPY'");
        QCOMPARE(row.count(), 1);
        QCOMPARE(row.first().string("Number"), QStringLiteral("02"));
        QCOMPARE(row.first().string("YNuse"), QStringLiteral("0"));
        QCOMPARE(s.reloads, 2);
    }

    // A restore records in the set's system row the company and start month its backup holds
    // (what the parameters dialog wrote there), so that the dialog and the login show them; a
    // backup without a company row (the template) keeps the defaults of a new set.
    void restoreRecordsTheCompanyItHolds_data()
    {
        QTest::addColumn<bool>("held");
        QTest::addColumn<QVariant>("startMonth");
        QTest::addColumn<QString>("company");
        QTest::addColumn<QString>("address");
        QTest::addColumn<int>("recordedMonth");
        QTest::newRow("no company row") << false << QVariant() << QStringLiteral("XXXXXX有限公司") << QString() << 1;
        QTest::newRow("company and month")
            << true << QVariant(7) << QStringLiteral("示例印刷有限公司") << QStringLiteral("印刷路1号") << 7;
        QTest::newRow("no month stored") << true << QVariant() << QStringLiteral("示例印刷有限公司")
                                         << QStringLiteral("印刷路1号") << 1;
    }
    void restoreRecordsTheCompanyItHolds()
    {
        QFETCH(bool, held);
        QFETCH(QVariant, startMonth);
        QFETCH(QString, company);
        QFETCH(QString, address);
        QFETCH(int, recordedMonth);
        Session s;
        s.inst.createAccountSet("DBHELD", [&](Connection& c) {
            if (held)
                c.exec("INSERT INTO GY_CompanyInfo (CoName, Address, qsqj) VALUES (?, ?, ?)",
                       {company, address, startMonth});
        });
        QTemporaryDir folder;
        const QString file = QDir(folder.path()).filePath("DBHELD.bak");
        s.inst.admin().backupDatabase("DBHELD", file);
        QCOMPARE(restoreAccountSet(s.inst.admin(), s.sys(), file, "DBHELDCOPY", "05", "恢复的", s.inst.server(),
                                   databaseType(), defaultAccountSetFolder()),
                 RecordedValue::None);
        const RecordSet rows =
            s.sys().query("SELECT CoName, Address, qsqj, YNuse FROM KeepSystem_DataBases WHERE DataBasesName = ?",
                          {QStringLiteral("DBHELDCOPY")});
        QCOMPARE(rows.count(), 1);
        QCOMPARE(rows.first().string("CoName").trimmed(), company);
        QCOMPARE(rows.first().string("Address").trimmed(), address);
        QCOMPARE(rows.first().toInt("qsqj"), recordedMonth);
        QCOMPARE(rows.first().string("YNuse"), QStringLiteral("0"));
    }

    // A backup of an older build comes back brought up to the template: the grid column, the
    // index and the view it lacked, and the template's version, before any operator logs in.
    void restoreBringsAnOlderBackupUp()
    {
        Session s;
        s.inst.createAccountSet("DBOLD");
        {
            Connection owner = s.inst.admin().open("DBOLD");
            test::OlderAccountSet::lower(owner);
        }
        QTemporaryDir folder;
        const QString file = QDir(folder.path()).filePath("DBOLD.bak");
        s.inst.admin().backupDatabase("DBOLD", file);
        QCOMPARE(restoreAccountSet(s.inst.admin(), s.sys(), file, "DBOLDCOPY", "06", "旧版本", s.inst.server(),
                                   databaseType(), defaultAccountSetFolder()),
                 RecordedValue::None);
        Connection copy = s.inst.admin().open("DBOLDCOPY");
        QVERIFY(test::OlderAccountSet::hasGridColumn(copy));
        QVERIFY(test::OlderAccountSet::hasIndex(copy));
        QVERIFY(test::OlderAccountSet::viewIsCurrent(copy));
        QCOMPARE(account::storedTemplateVersion(copy), account::kTemplateVersion);
    }

    // A backup of an older build whose rows break a key this build adds (two warehouses named
    // alike) is restored whole, its rows as they were, and the restore names the key it left.
    void restoreNamesTheKeysItsRowsBreak()
    {
        Session s;
        if (!s.inst.isPostgres())
            QSKIP("two rows against a key kept by name: PostgreSQL's constraint");
        s.inst.createAccountSet("DBDUP");
        {
            Connection owner = s.inst.admin().open("DBDUP");
            owner.exec("ALTER TABLE Gy_Warehouse DROP CONSTRAINT gy_warehouse_whname_key");
            owner.exec("INSERT INTO Gy_Warehouse (WhCode, WhName) VALUES ('W1', '纸库'), ('W2', '纸库')");
            owner.exec("DELETE FROM qorv_template");
            owner.exec("INSERT INTO qorv_template (TemplateVersion) VALUES (?)", {account::kTemplateVersion - 1});
        }
        QTemporaryDir folder;
        const QString file = QDir(folder.path()).filePath("DBDUP.bak");
        s.inst.admin().backupDatabase("DBDUP", file);
        QStringList keysLeft;
        QCOMPARE(restoreAccountSet(s.inst.admin(), s.sys(), file, "DBDUPCOPY", "07", "重名仓库", s.inst.server(),
                                   databaseType(), defaultAccountSetFolder(), &keysLeft),
                 RecordedValue::None);
        QCOMPARE(keysLeft, QStringList {QStringLiteral("DBDUPCOPY: Gy_Warehouse (WhName) UNIQUE")});
        QCOMPARE(
            upgradeKeysLeftMessage(keysLeft),
            QStringLiteral(
                "以下帐套的键因已有数据重复或为空未能建立，数据保持原样:\nDBDUPCOPY: Gy_Warehouse (WhName) UNIQUE"));
        Connection copy = s.inst.admin().open("DBDUPCOPY");
        QCOMPARE(copy.scalar("SELECT COUNT(*) FROM Gy_Warehouse WHERE WhName = '纸库'").toInt(), 2);
        QCOMPARE(account::storedTemplateVersion(copy), account::kTemplateVersion);
    }

    // A restore that fails after its operators were given their logins
    // leaves none of them behind with the dropped database: here the backup's
    // company name is longer than the system row takes, which only the last
    // step writes.
    void failedRestoreLeavesNoLogins()
    {
        Session s;
        if (!s.inst.isPostgres())
            QSKIP("the server's logins: PostgreSQL");
        s.inst.createAccountSet("DBLONG", [&](Connection& c) {
            c.exec("ALTER TABLE GY_CompanyInfo ALTER COLUMN CoName TYPE varchar(80)");
            c.exec("INSERT INTO GY_CompanyInfo (CoName, qsqj) VALUES (?, 1)", {QStringLiteral("长").repeated(60)});
        });
        QTemporaryDir folder;
        const QString file = QDir(folder.path()).filePath("DBLONG.bak");
        s.inst.admin().backupDatabase("DBLONG", file);
        const QString login = s.inst.settings().physicalRoleName(account::operatorRoleName("DBLONGCOPY", "000"));
        QVERIFY_THROWS_EXCEPTION(DbError,
                                 (void)restoreAccountSet(s.inst.admin(), s.sys(), file, "DBLONGCOPY", "05", "恢复的",
                                                         s.inst.server(), databaseType(), defaultAccountSetFolder()));
        QVERIFY(!s.inst.admin().databaseExists("DBLONGCOPY"));
        QCOMPARE(s.count("SELECT COUNT(*) FROM KeepSystem_DataBases WHERE DataBasesName = 'DBLONGCOPY'"), 0);
        QVERIFY(!loginRoleExists(s.sys(), login));
        // The same backup restored whole gives the operator his login: the
        // failure above came after that step.
        {
            Connection c = s.inst.admin().open("DBLONG");
            c.exec("UPDATE GY_CompanyInfo SET CoName = ?", {QStringLiteral("长印刷有限公司")});
        }
        const QString whole = QDir(folder.path()).filePath("DBLONG2.bak");
        s.inst.admin().backupDatabase("DBLONG", whole);
        QCOMPARE(restoreAccountSet(s.inst.admin(), s.sys(), whole, "DBLONGCOPY", "05", "恢复的", s.inst.server(),
                                   databaseType(), defaultAccountSetFolder()),
                 RecordedValue::None);
        QVERIFY(loginRoleExists(s.sys(), login));
    }

    // A backup restored under another name holds the bonds of the database it was taken of,
    // naming that one's operators' logins (another installation's, where it came from there):
    // they reach nothing in the copy.
    void restoredCopyLeavesTheOriginalsLoginsOut()
    {
        Session s;
        if (!s.inst.isPostgres())
            QSKIP("the server's logins: PostgreSQL");
        s.inst.createAccountSet("DBBOND");
        {
            Connection c = s.inst.admin().open("DBBOND");
            account::makeOperatorRole(c, "000", QStringLiteral("bond-pw-1"));
        }
        const QString original = s.inst.settings().physicalRoleName(account::operatorRoleName("DBBOND", "000"));
        QVERIFY(loginRoleExists(s.sys(), original));
        QTemporaryDir folder;
        const QString file = QDir(folder.path()).filePath("DBBOND.bak");
        s.inst.admin().backupDatabase("DBBOND", file);
        QCOMPARE(restoreAccountSet(s.inst.admin(), s.sys(), file, "DBBONDCOPY", "05", "恢复的", s.inst.server(),
                                   databaseType(), defaultAccountSetFolder()),
                 RecordedValue::None);
        Connection copy = s.inst.admin().open("DBBONDCOPY");
        QVERIFY(!copy.scalar("SELECT has_database_privilege(?, current_database(), 'CONNECT')", {original}).toBool());
        QCOMPARE(copy.scalar("SELECT COUNT(*) FROM Xt_OperatorLogin WHERE RoleName = ?", {original}).toInt(), 0);
    }

    // A number, name or database name another administrator records while the window restores
    // (past its check, before the record) is refused with the message the window's check gives
    // it, and the window stays open; nothing of its set is left.
    void takenMeanwhileToldAsTheCheckTellsIt_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("taken");   // number, name or database
        QTest::addColumn<QString>("message");
        QTest::newRow("new: number") << "new"
                                     << "number"
                                     << "帐套编号重复！";
        QTest::newRow("new: name") << "new"
                                   << "name"
                                   << "帐套名称重复！";
        QTest::newRow("new: database") << "new"
                                       << "database"
                                       << "数据库名重复！";
        QTest::newRow("restore: number") << "restore"
                                         << "number"
                                         << "帐套编号不能重复！";
        QTest::newRow("restore: name") << "restore"
                                       << "name"
                                       << "帐套名称不能重复！";
        QTest::newRow("restore: database") << "restore"
                                           << "database"
                                           << "数据库名不能重复！";
    }
    void takenMeanwhileToldAsTheCheckTellsIt()
    {
        QFETCH(QString, window);
        QFETCH(QString, taken);
        QFETCH(QString, message);
        Session s;
        QTemporaryDir folder;
        const QString backup = QDir(folder.path()).filePath("src.bak");
        std::unique_ptr<QDialog> dlg;
        QString db, restoring;
        if (window == "new") {
            auto* form = new Frm_Newdatabase;
            dlg.reset(form);
            db = form->Text1[2]->text();
            form->Text1[0]->setText("01");
            form->Text1[1]->setText("一厂");
            restoring = QStringLiteral("正在创建帐套...");
        } else {
            s.inst.createAccountSet("DBTSRC");
            s.inst.admin().backupDatabase("DBTSRC", backup);
            auto* form = new Frm_RestoerDatabase;
            dlg.reset(form);
            db = form->Text1[2]->text();
            form->Text1[4]->setText(backup);
            form->Text1[0]->setText("01");
            form->Text1[1]->setText("一厂");
            restoring = QStringLiteral("正在恢复帐套信息...");
        }
        // The other administrator's row, recorded as the restore begins.
        const QString otherDb = taken == "database" ? db : QStringLiteral("DBOTHER");
        const QString otherNumber = taken == "number" ? QStringLiteral("01") : QStringLiteral("09");
        const QString otherName = taken == "name" ? QStringLiteral("一厂") : QStringLiteral("九厂");
        setStatusTextHandler([&](const QString& text) {
            if (text == restoring)
                recordAccountSet(s.sys(), otherDb, otherNumber, otherName, s.inst.server(), databaseType(),
                                 folder.path());
        });
        TestDialogScript script;
        if (window == "restore")
            script.message(QStringLiteral("确认要以此数据库备份文件创建帐套？  "), kAnswerYes);
        script.message(message);
        click(dlg->findChild<QPushButton*>(window == "new" ? "Cmd_CreatNew" : "cmd_restore"));
        setStatusTextHandler({});
        QCOMPARE(script.messages().last(), message);
        QCOMPARE(dlg->result(), int(QDialog::Rejected));
        QCOMPARE(currentStatusText(), kReady);
        QVERIFY(!s.inst.admin().databaseExists(db));
        const RecordSet rows = s.sys().query("SELECT DataBasesName, Number FROM KeepSystem_DataBases");
        QCOMPARE(rows.count(), 1);
        QCOMPARE(rows.first().string("Number"), otherNumber);
        QCOMPARE(s.reloads, 0);
    }

    // Administrators restoring at once with one number, one name or one database name, each
    // past the window's check: one account set is recorded with it, every other restore is
    // refused with the value it met (a second database of one name may also be refused by the
    // server at the restore itself) and leaves no database or login of its own; the recorded set keeps its
    // database and its operators' logins. On the embedded engine each restores into a folder
    // of its own.
    void restoresAtOnceRecordOneSet_data()
    {
        QTest::addColumn<QString>("shared");         // the value every restore of a round types alike
        QTest::addColumn<QStringList>("refusals");   // what every restore but one may answer
        QTest::newRow("number") << "number" << QStringList {"number"};
        QTest::newRow("name") << "name" << QStringList {"name"};
        QTest::newRow("database") << "database" << QStringList {"database", "failed"};
    }
    void restoresAtOnceRecordOneSet()
    {
        QFETCH(QString, shared);
        QFETCH(QStringList, refusals);
        Session s;
        QTemporaryDir folder;
        const QString backup = s.backedUpSet("DBRSRC", folder);
        const QString go = QDir(folder.path()).filePath("restore.go");
        const auto loginOf = [&](const QString& database) {
            return s.inst.settings().physicalRoleName(account::operatorRoleName(database, "000"));
        };
        constexpr int kAdministrators = 3;
        const int rounds = test::raceRounds(10);
        for (int round = 0; round < rounds; ++round) {
            QStringList databases, numbers, names;
            QList<QStringList> args;
            for (int i = 0; i < kAdministrators; ++i) {
                const QString own = QString::number(round) + QLatin1Char('w') + QString::number(i);
                const QString alike = QString::number(round);
                numbers << QStringLiteral("N") + (shared == "number" ? alike : own);
                names << QStringLiteral("帐套") + (shared == "name" ? alike : own);
                databases << QStringLiteral("DBRACE") + (shared == "database" ? alike : own);
                const QString into = QDir(folder.path()).filePath(own);
                QVERIFY(QDir().mkpath(into));
                args << administratorArguments(s.inst, "race", backup, databases.last(), numbers.last(), names.last(),
                                               into)
                        + QStringList {go};
            }
            QFile::remove(go);
            QStringList outcomes;
            QVERIFY(test::raceWorkers(args, go, outcomes));
            const QString told = outcomes.join(QStringLiteral(" | "));
            QVERIFY2(outcomes.count(QStringLiteral("recorded")) == 1, qPrintable(told));
            const int kept = int(outcomes.indexOf(QStringLiteral("recorded")));
            const RecordSet rows = s.sys().query(
                "SELECT DataBasesName, Number, CountingRoomName FROM KeepSystem_DataBases "
                "WHERE DataBasesName IN (?, ?, ?) OR Number IN (?, ?, ?) OR CountingRoomName IN (?, ?, ?)",
                QVariantList {databases[0], databases[1], databases[2], numbers[0], numbers[1], numbers[2], names[0],
                              names[1], names[2]});
            QCOMPARE(rows.count(), 1);
            QCOMPARE(rows.first().string("DataBasesName"), databases[kept]);
            QCOMPARE(rows.first().string("Number"), numbers[kept]);
            QCOMPARE(rows.first().string("CountingRoomName"), names[kept]);
            // The recorded set is whole: its database as restored and its operator's login.
            QCOMPARE(s.inst.openAsAdmin(databases[kept])
                         .scalar("SELECT RoleName FROM Sys_Role WHERE RoleCode = 'R9'")
                         .toString(),
                     QStringLiteral("标记角色"));
            if (s.inst.isPostgres())
                QVERIFY(loginRoleExists(s.sys(), loginOf(databases[kept])));
            for (int i = 0; i < kAdministrators; ++i) {
                if (i == kept)
                    continue;
                QVERIFY2(refusals.contains(outcomes[i].section(QLatin1Char(':'), 0, 0)), qPrintable(told));
                if (databases[i] == databases[kept])
                    continue;
                QVERIFY2(!s.inst.admin().databaseExists(databases[i]), qPrintable(databases[i]));
                if (s.inst.isPostgres())
                    QVERIFY2(!loginRoleExists(s.sys(), loginOf(databases[i])), qPrintable(databases[i]));
            }
        }
    }

    // A restore that reaches its record while another administrator's row of the same number is
    // written and not yet committed waits for that one to end and is refused with the number,
    // leaving nothing of its own: without the table held it would read no such row and record
    // the number a second time.
    void aRestoreMeetingAnUncommittedRecordIsRefused()
    {
        Session s;
        QTemporaryDir folder;
        const QString backup = s.backedUpSet("DBUSRC", folder);
        const QString go = QDir(folder.path()).filePath("second.go");
        {
            QFile goFile(go);
            QVERIFY(goFile.open(QIODevice::WriteOnly));
        }
        // Who waits for a lock, as the server's own administrator sees it (the installation's
        // administrator works as the owner of its databases, who sees nobody else's waits).
        Connection watcher = s.inst.isPostgres() ? Connection::openPostgres(
                                 test::superuserParams(s.inst.settings().physicalDatabaseName(systemDatabaseName())))
                                                 : s.inst.openAsAdmin(systemDatabaseName());
        QProcess second;
        {
            Transaction held(s.sys());
            QCOMPARE(restoreAccountSet(s.inst.admin(), s.sys(), backup, "DBFIRST", "U1", "先记的", s.inst.server(),
                                       databaseType(), folder.path()),
                     RecordedValue::None);
            second.start(QCoreApplication::applicationFilePath(),
                         administratorArguments(s.inst, "race", backup, "DBSECOND", "U1", "后记的", folder.path())
                             + QStringList {go});
            QVERIFY(second.waitForStarted());
            QVERIFY(test::waitUntilWaitingOrDone(watcher, second));
            held.commit();
        }
        QVERIFY(test::waitUntilEnded(second));
        QCOMPARE(QString::fromUtf8(second.readAllStandardOutput()).trimmed(), QStringLiteral("number"));
        const RecordSet rows = s.sys().query("SELECT DataBasesName FROM KeepSystem_DataBases WHERE Number = 'U1'");
        QCOMPARE(rows.count(), 1);
        QCOMPARE(rows.first().string("DataBasesName"), QStringLiteral("DBFIRST"));
        QVERIFY(!s.inst.admin().databaseExists("DBSECOND"));
    }

    // An administrator killed with his restore's row written and not yet committed, the table
    // held against the others, records nothing: no row is left without its database, and the
    // number he was recording is free at once. What he leaves is the database he restored,
    // unrecorded (on the server with its operators' logins): the main list does not show it, and
    // no creation or restore takes its name over, since both refuse a database the server holds.
    void aKilledRestoreRecordsNothing()
    {
        Session s;
        QTemporaryDir folder;
        const QString backup = s.backedUpSet("DBKSRC", folder);
        QVERIFY(test::killWhenHolding(
            administratorArguments(s.inst, "held", backup, "DBKILLED", "K1", "被中断", folder.path())));
        QCOMPARE(s.count("SELECT COUNT(*) FROM KeepSystem_DataBases"), 0);
        QVERIFY(s.inst.admin().databaseExists("DBKILLED"));
        QCOMPARE(restoreAccountSet(s.inst.admin(), s.sys(), backup, "DBAFTER", "K1", "被中断", s.inst.server(),
                                   databaseType(), folder.path()),
                 RecordedValue::None);
        try {
            (void)restoreAccountSet(s.inst.admin(), s.sys(), backup, "DBKILLED", "K2", "另一个", s.inst.server(),
                                    databaseType(), folder.path());
            QFAIL("the unrecorded database was restored over");
        } catch (const DbError& e) {
            QCOMPARE(e.kind(), DbError::UniqueViolation);
        }
        const RecordSet rows = s.sys().query("SELECT DataBasesName, Number FROM KeepSystem_DataBases");
        QCOMPARE(rows.count(), 1);
        QCOMPARE(rows.first().string("DataBasesName"), QStringLiteral("DBAFTER"));
        QVERIFY(s.inst.admin().databaseExists("DBAFTER"));
    }

    // The restore's refusals, in the order of its checks; nothing is restored
    // or recorded. "file" empty: no backup recorded and no file chosen.
    void restoreRefused_data()
    {
        QTest::addColumn<bool>("file");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("answer");   // to the first box
        QTest::addColumn<QStringList>("messages");
        const QString ask = QStringLiteral("确认要以此数据库备份文件创建帐套？  ");
        QTest::newRow("nothing to restore, not asked")
            << false << "02"
            << "二厂" << int(kAnswerOk) << QStringList {"没有可恢复的帐套备份文件！ "};
        QTest::newRow("answered no") << true << ""
                                     << "" << int(kAnswerNo) << QStringList {ask};
        QTest::newRow("both empty") << true << " "
                                    << "" << int(kAnswerYes) << QStringList {ask, "帐套编号不能为空！ "};
        QTest::newRow("name empty") << true << "02"
                                    << " " << int(kAnswerYes) << QStringList {ask, "帐套名称不能为空！ "};
        QTest::newRow("number recorded") << true << " 01"
                                         << "别的" << int(kAnswerYes) << QStringList {ask, "帐套编号不能重复！"};
        QTest::newRow("name recorded") << true << "02"
                                       << "源帐套 " << int(kAnswerYes) << QStringList {ask, "帐套名称不能重复！"};
    }
    void restoreRefused()
    {
        QFETCH(bool, file);
        QFETCH(QString, number);
        QFETCH(QString, name);
        QFETCH(int, answer);
        QFETCH(QStringList, messages);
        Session s;
        s.addRecordedSet("DBSRC", "01", "源帐套");
        QTemporaryDir folder;
        const QString backup = QDir(folder.path()).filePath("src.bak");
        s.inst.admin().backupDatabase("DBSRC", backup);

        Frm_RestoerDatabase dlg;
        const QString db = dlg.Text1[2]->text();
        if (file)
            dlg.Text1[4]->setText(backup);
        dlg.Text1[0]->setText(number);
        dlg.Text1[1]->setText(name);
        TestDialogScript script;
        for (int i = 0; i < messages.size(); ++i)
            script.message(messages.at(i), i == 0 ? answer : kAnswerOk);
        click(dlg.cmd_restore);
        QCOMPARE(script.messages(), messages);
        QVERIFY(!s.inst.admin().databaseExists(db));
        QCOMPARE(s.count("SELECT COUNT(*) FROM KeepSystem_DataBases"), 1);
        QCOMPARE(dlg.result(), int(QDialog::Rejected));
    }

    // A restore never takes a name in use: recorded ones are refused by the
    // checks, an unrecorded database of the server by the restore itself.
    void restoreOntoExistingNameRefused()
    {
        Session s;
        s.addRecordedSet("DBSRC", "01", "源帐套");
        QTemporaryDir folder;
        const QString file = QDir(folder.path()).filePath("src.bak");
        s.inst.admin().backupDatabase("DBSRC", file);
        s.inst.admin().createDatabase("DBOTHER");
        {
            Connection c = s.inst.openAsAdmin("DBOTHER");
            c.exec("CREATE TABLE marker (id INTEGER)");
        }

        Frm_RestoerDatabase dlg;
        QCOMPARE(dlg.List_data->topLevelItemCount(), 0);
        {
            TestDialogScript script;
            script.openFile(file);
            click(dlg.cmdBrowse);
        }
        QCOMPARE(dlg.Text1[4]->text(), file);
        dlg.Text1[0]->setText("05");
        dlg.Text1[1]->setText("五厂");
        dlg.Text1[2]->setText("DBSRC");
        {
            TestDialogScript script;
            script.message("确认要以此数据库备份文件创建帐套？", kAnswerYes).message("数据库名不能重复！");
            click(dlg.cmd_restore);
        }
        dlg.Text1[2]->setText("2012");
        {
            TestDialogScript script;
            script.message("确认要以此数据库备份文件创建帐套？", kAnswerYes).message("数据库名不能为数值！ ");
            click(dlg.cmd_restore);
        }
        dlg.Text1[2]->setText("DBOTHER");
        {
            TestDialogScript script;
            script.message("确认要以此数据库备份文件创建帐套？", kAnswerYes).message({});
            click(dlg.cmd_restore);
        }
        QVERIFY(s.inst.openAsAdmin("DBOTHER").tableExists("marker"));
        QVERIFY(!s.inst.openAsAdmin("DBOTHER").tableExists("Sys_Role"));
        QCOMPARE(s.count("SELECT COUNT(*) FROM KeepSystem_DataBases"), 1);
        QCOMPARE(dlg.result(), int(QDialog::Rejected));
    }

    // A second backup to an existing file asks first; "No" leaves the file as
    // it was and records nothing, "Yes" replaces it and records a second row.
    void backupOverExistingFile()
    {
        Session s;
        s.addRecordedSet("DBSRC", "01", "源帐套");
        QTemporaryDir folder;
        const QString file = QDir(folder.path()).filePath("same.bak");
        {
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("an earlier backup");
        }
        Frm_Bakdatabase dlg;
        dlg.setDatabase("DBSRC");
        dlg.Text1->setText(folder.path());
        dlg.Text2->setText("same");
        {
            TestDialogScript script;
            script.message(QStringLiteral("已存在"), kAnswerNo);
            click(dlg.cmdOK);
        }
        QCOMPARE(readAll(file), QByteArray("an earlier backup"));
        QCOMPARE(s.count("SELECT COUNT(*) FROM KeepSystem_BakDataBases"), 0);
        {
            TestDialogScript script;
            script.message(QStringLiteral("已存在"), kAnswerYes).message(QStringLiteral("成功创建备份文件！ "));
            click(dlg.cmdOK);
        }
        QVERIFY(readAll(file) != QByteArray("an earlier backup"));
        QCOMPARE(s.count("SELECT COUNT(*) FROM KeepSystem_BakDataBases"), 1);
    }

    // A backup that fails is reported as a failure and recorded nowhere.
    void backupFailureReported()
    {
        Session s;
        QTemporaryDir folder;
        Frm_Bakdatabase dlg;
        dlg.setDatabase("DBMISSING");
        dlg.Text1->setText(folder.path());
        {
            TestDialogScript script;
            script.message({});
            click(dlg.cmdOK);
            QVERIFY(!script.messages().value(0).contains(QStringLiteral("成功")));
        }
        QCOMPARE(s.count("SELECT COUNT(*) FROM KeepSystem_BakDataBases"), 0);
        QCOMPARE(dlg.result(), int(QDialog::Rejected));
        QCOMPARE(currentStatusText(), kReady);
        dlg.Text2->setText("   ");
        TestDialogScript script;
        script.message(QStringLiteral("备份文件名不能为空！ "));
        click(dlg.cmdOK);
    }

    // The folder box takes typing; a folder longer than the record holds is
    // refused, naming the field, before any file is written.
    void backupFolderTyped()
    {
        Session s;
        s.addRecordedSet("DBSRC", "01", "源帐套");
        QTemporaryDir base;
        Frm_Bakdatabase dlg;
        dlg.setDatabase("DBSRC");
        dlg.Text1->selectAll();
        QTest::keyClicks(dlg.Text1, base.path());
        QCOMPARE(dlg.Text1->text(), base.path());
        {
            TestDialogScript script;
            script.message(QStringLiteral("成功创建备份文件！ "));
            click(dlg.cmdOK);
        }
        QVERIFY(QFileInfo::exists(QDir(base.path()).filePath("DBSRC.bak")));

        const QString deep = QDir(base.path()).filePath(QStringLiteral("x").repeated(110));
        QVERIFY(QDir().mkpath(deep));
        Frm_Bakdatabase second;
        second.setDatabase("DBSRC");
        second.Text1->selectAll();
        QTest::keyClicks(second.Text1, deep);
        TestDialogScript script;
        script.message(QStringLiteral("“备份文件路径”的内容太长,最多100个字符!"));
        click(second.cmdOK);
        QVERIFY(QDir(deep).isEmpty());
        QCOMPARE(s.count("SELECT COUNT(*) FROM KeepSystem_BakDataBases"), 1);
    }

    // A file that is no backup (or one this engine cannot restore) is refused
    // in the suite's language before the question is asked.
    void restoreRefusesNoBackupBeforeAsking_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("message");
        QTest::newRow("text file") << QByteArray("not a backup at all") << "不是帐套备份文件,不能用它恢复帐套!";
        QTest::newRow("empty file") << QByteArray() << "不是帐套备份文件,不能用它恢复帐套!";
        QTest::newRow("server archive") << QByteArray("PGDMP\x01\x0e\x00") << "是PostgreSQL数据服务器的备份文件";
    }
    void restoreRefusesNoBackupBeforeAsking()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, message);
        Session s;
        if (s.inst.isPostgres() && content.startsWith("PGDMP"))
            QSKIP("the server restores its own archives");
        QTemporaryDir folder;
        const QString file = QDir(folder.path()).filePath("notes.bak");
        {
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(content);
        }
        Frm_RestoerDatabase dlg;
        const QString db = dlg.Text1[2]->text();
        {
            TestDialogScript script;
            script.openFile(file);
            click(dlg.cmdBrowse);
        }
        dlg.Text1[0]->setText("07");
        dlg.Text1[1]->setText("七厂");
        TestDialogScript script;
        script.message(message);
        click(dlg.cmd_restore);
        QCOMPARE(script.messages().size(), 1);
        QVERIFY(script.messages().first().startsWith(QStringLiteral("“%1”").arg(QDir::toNativeSeparators(file))));
        QCOMPARE(script.log().first().icon, int(kIconError));
        QVERIFY(!s.inst.admin().databaseExists(db));
        QCOMPARE(s.count("SELECT COUNT(*) FROM KeepSystem_DataBases"), 0);
    }

    // Deleting a recorded backup removes file and record; the list empties.
    void deleteRecordedBackup()
    {
        Session s;
        s.addRecordedSet("DBSRC", "01", "源帐套");
        QTemporaryDir folder;
        const QString file = QDir(folder.path()).filePath("DBSRC.bak");
        s.inst.admin().backupDatabase("DBSRC", file);
        s.sys().exec("INSERT INTO KeepSystem_BakDataBases (DatabaseName, BakName, BakPath, BakDate) "
                     "VALUES (?, ?, ?, ?)",
                     {"DBSRC", "DBSRC", joinPath(folder.path(), {}), QDate::currentDate()});
        Frm_RestoerDatabase dlg;
        QCOMPARE(dlg.List_data->topLevelItemCount(), 1);
        {
            TestDialogScript script;
            script.message(QStringLiteral("你是否要删除文件名为(DBSRC)的数据库备份文件？  "), kAnswerYes);
            click(dlg.Cmd_Del);
        }
        QVERIFY(!QFileInfo::exists(file));
        QCOMPARE(s.count("SELECT COUNT(*) FROM KeepSystem_BakDataBases"), 0);
        QCOMPARE(dlg.List_data->topLevelItemCount(), 0);
        // The box still names the deleted file: the restore stops at the file check.
        dlg.Text1[0]->setText("09");
        dlg.Text1[1]->setText("九厂");
        TestDialogScript script;
        script.message("确认要以此数据库备份文件创建帐套？", kAnswerYes)
            .message(QStringLiteral("帐套备份文件不存在!(") + file + ")");
        click(dlg.cmd_restore);
    }
};

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (const auto code = test::runAsWorker(app, restoringAdministrator))
        return *code;
    TstKeepdeskAccounts tc;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&tc, argc, argv);
}
#include "tst_keepdesk_accounts.moc"
