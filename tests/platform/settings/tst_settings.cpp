/*
 * Checks that settings written to ini files come back unchanged, whatever the spelling of section
 * and key, and that a whole set of login values survives a save and load. It works on real files
 * in a temporary folder, which an environment variable names before the first test runs. That
 * variable and the files are shared state, so the files the tests reuse are deleted before each
 * one, and a test that redirects the folder puts it back.
 */
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include "platform/settings/settings.h"

class TestSettings : public QObject
{
    Q_OBJECT
    QTemporaryDir dir_;

    // Gives empty text when the file can't be opened, so a caller must look for something present
    // in it, not only for something absent.
    QString fileText(const QString& application)
    {
        QFile f(qorv::settingsFile(application));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

private slots:
    void initTestCase()
    {
        QVERIFY(dir_.isValid());
        // Must come before any other settings call: until it is set, the tests would work on
        // whatever folder is otherwise in force.
        qputenv("QORV_SETTINGS_DIR", dir_.path().toLocal8Bit());
        QCOMPARE(qorv::settingsFolder(), dir_.path());
        QCOMPARE(qorv::settingsFile("qorvERP"), dir_.filePath("qorvERP.ini"));
    }

    // Qt Test calls this before each test function and again before each data row, so no row sees
    // the value of the row before. The files may not exist yet, so the results of the removals are
    // ignored.
    void init()
    {
        QFile::remove(qorv::settingsFile("qorvERP"));
        QFile::remove(qorv::settingsFile("Other"));
    }

    void missingKeysGiveTheDefault()
    {
        QCOMPARE(qorv::readSetting("qorvERP", "qorvERPR8", "ServerName"), QString());
        QCOMPARE(qorv::readSetting("qorvERP", "qorvERPR8", "UserID", "sa"), QString("sa"));
        QVERIFY(!qorv::hasSetting("qorvERP", "qorvERPR8", "UserID"));
        // A stored empty text is stored: no default then.
        QVERIFY(qorv::writeSetting("qorvERP", "qorvERPR8", "UserID", ""));
        // QString's comparison treats null and empty as equal, so this shows only that "sa" was
        // not substituted.
        QCOMPARE(qorv::readSetting("qorvERP", "qorvERPR8", "UserID", "sa"), QString());
    }

    void keysAndSectionsIgnoreCase()
    {
        QVERIFY(qorv::writeSetting("qorvERP", "qorvERPR8", "UserId", "sa"));
        QCOMPARE(qorv::readSetting("qorvERP", "qorvERPR8", "UserID"), QString("sa"));
        QCOMPARE(qorv::readSetting("qorvERP", "QORVERPR8", "userid"), QString("sa"));
        QVERIFY(qorv::hasSetting("qorvERP", "qorverpr8", "USERID"));

        // Writing another spelling replaces the value: one key remains, spelt as written last.
        QVERIFY(qorv::writeSetting("qorvERP", "QorvErpR8", "UserID", "qorv"));
        QCOMPARE(qorv::readSetting("qorvERP", "qorvERPR8", "UserId"), QString("qorv"));
        const QString text = fileText("qorvERP");
        // "serid" is the part that UserId and UserID share when case is ignored, and the value
        // "qorv" doesn't contain it. A count of 2 would mean the old spelling was left beside the
        // new one.
        QCOMPARE(text.count("serid", Qt::CaseInsensitive), 1);
        QVERIFY(text.contains("UserID="));
        // One bracket means one section header: QorvErpR8 did not open a second section beside
        // qorvERPR8.
        QCOMPARE(text.count("[", Qt::CaseInsensitive), 1);

        QVERIFY(qorv::removeSetting("qorvERP", "QORVERPR8", "USERID"));
        QVERIFY(!qorv::hasSetting("qorvERP", "qorvERPR8", "UserID"));
        // Applications are separate files.
        QVERIFY(qorv::writeSetting("Other", "qorvERPR8", "UserID", "x"));
        QVERIFY(!qorv::hasSetting("qorvERP", "qorvERPR8", "UserID"));
    }

    void valuesComeBackAsWritten_data()
    {
        QTest::addColumn<QString>("value");
        QTest::newRow("connection text")
            << "Provider=SQLOLEDB.1;Persist Security Info=False;Data Source=127.0.0.1; Initial Catalog=qorv_001;";
        QTest::newRow("chinese") << "管理员.张三";
        QTest::newRow("blanks around") << "  001  ";
        // The text is a, "b", c\d once C++ has read the literal. Comma, quote and backslash all
        // have a meaning of their own in QSettings' ini format, so they come back only if escaped.
        QTest::newRow("comma and quotes") << "a, \"b\", c\\d";
        QTest::newRow("line break") << "one\ntwo";
        QTest::newRow("number-like") << "2026";
    }
    void valuesComeBackAsWritten()
    {
        QFETCH(QString, value);
        QVERIFY(qorv::writeSetting("qorvERP", "qorvERPR8", "Xtczy", value));
        QCOMPARE(qorv::readSetting("qorvERP", "qorvERPR8", "Xtczy"), value);
    }

    void handEditedListReadsAsText()
    {
        // Opening a QFile for writing creates the file but not its folder.
        QVERIFY(QDir().mkpath(qorv::settingsFolder()));
        // A file of its own: QSettings keeps what it read of a file and reloads it only when the
        // file's size or time changed, which a rewrite within the same millisecond can hide.
        QFile f(qorv::settingsFile("qorvHandEdited"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        // QSettings parses an unquoted comma as a list of two strings, "a" and "b", yet the reader
        // must still get the single text "a, b".
        f.write("[qorvERPR8]\nXtdwm=a, b\n");
        f.close();
        QCOMPARE(qorv::readSetting("qorvHandEdited", "qorvERPR8", "xtdwm"), QString("a, b"));
    }

    void loginValues()
    {
        // Nothing stored: empty texts, the account-set number "001".
        const qorv::LoginValues empty = qorv::LoginValues::load();
        QCOMPARE(empty.Xtztbm, QString("001"));
        QVERIFY(empty.Xtsjljc.isEmpty() && empty.Xtrq.isEmpty() && empty.login_mode.isEmpty());
        QVERIFY(!empty.loginDate());
        QVERIFY(!empty.accountingYear());

        qorv::LoginValues v;
        v.Xtsjljc = "Provider=SQLOLEDB.1;Data Source=srv; Initial Catalog=qorv_002;";
        v.Xt_RoleCode = "01";
        v.Xtczy = "系统管理员.张三";
        v.Xtczybm = "001";
        v.Xtztbm = "002";
        v.Xtdwm = "印刷厂";
        v.Xtrq = "2026-12-17";
        v.XtYear = "2026";
        v.ServerName = "srv";
        v.login_mode = "0";
        v.XtSession = "0123abcd";
        QVERIFY(v.save());
        const qorv::LoginValues back = qorv::LoginValues::load();
        QCOMPARE(back, v);
        QCOMPARE(qorv::readSetting(qorv::kLoginApplication, qorv::kLoginSection, "xtsession"), QString("0123abcd"));
        // The file carries the session's token: only its owner reads it.
        QCOMPARE(
            QFile::permissions(qorv::settingsFile(qorv::kLoginApplication))
                & (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteGroup | QFileDevice::WriteOther),
            QFileDevice::Permissions());
        QCOMPARE(back.loginDate(), std::optional<QDate>(QDate(2026, 12, 17)));
        QCOMPARE(back.accountingYear(), std::optional<int>(2026));
        // The libraries read the same keys one by one.
        QCOMPARE(qorv::readSetting(qorv::kLoginApplication, qorv::kLoginSection, "XTCZY"), QString("系统管理员.张三"));

        // A stored empty account-set number stays empty.
        QVERIFY(qorv::writeSetting("qorvERP", "qorvERPR8", "Xtztbm", ""));
        // "001" stands in only for a missing key, as in the first load above; a key stored empty
        // counts as present.
        QCOMPARE(qorv::LoginValues::load().Xtztbm, QString());
    }

    void scopedFolder()
    {
        {
            qorv::ScopedSettingsFolder scoped;
            QCOMPARE(qorv::settingsFolder(), scoped.path());
            QVERIFY(qorv::writeSetting("qorvERP", "qorvERPR8", "ServerName", "inner"));
            QVERIFY(QFile::exists(QDir(scoped.path()).filePath("qorvERP.ini")));
        }
        // The end of the block destroyed the scoped object, which brings the earlier folder back.
        // The value "inner" stayed behind in the scoped one.
        QCOMPARE(qorv::settingsFolder(), dir_.path());
        QVERIFY(!qorv::hasSetting("qorvERP", "qorvERPR8", "ServerName"));
    }

    void unwritableFolderIsReported()
    {
        QTemporaryDir other;
        const QString blocker = other.filePath("file");
        QFile f(blocker);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        qputenv("QORV_SETTINGS_DIR", blocker.toLocal8Bit());   // a file, not a folder
        // The result is held until the variable is restored, because a failing QVERIFY returns at
        // once and would leave the blocked path set for whatever runs next.
        const bool written = qorv::writeSetting("qorvERP", "qorvERPR8", "ServerName", "x");
        qputenv("QORV_SETTINGS_DIR", dir_.path().toLocal8Bit());
        QVERIFY(!written);
    }
};

QTEST_GUILESS_MAIN(TestSettings)
#include "tst_settings.moc"
