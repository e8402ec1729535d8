#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include "platform/dialogs/dialog_test.h"
#include "platform/host/host.h"
#include "platform/plugins/section_library.h"

namespace {

const QString kTestClassId = "{0C7E1F5A-2B1D-4C55-9E0B-7B1D2F3A4C5E}";
const QString kTestLibrary = "QorvTestSection";

}   // namespace

class TestPlugins : public QObject
{
    Q_OBJECT
    QTemporaryDir programDir_;

private slots:
    void initTestCase()
    {
        // A program folder of our own: the test library and the extra class table.
        const QString built = qorv::sectionLibraryFile(kTestLibrary);   // in the build's program folder
        QVERIFY2(QFile::exists(built), qPrintable(built));
        qputenv("QORV_PROGRAM_DIR", programDir_.path().toLocal8Bit());
        QVERIFY(QFile::copy(built, qorv::sectionLibraryFile(kTestLibrary)));
        QFile table(programDir_.filePath("section_classes.ini"));
        QVERIFY(table.open(QIODevice::WriteOnly));
        table.write("; classes of this installation\n[SectionClasses]\n" + kTestClassId.toLower().toUtf8() + " = "
                    + kTestLibrary.toUtf8()
                    + "\n"
                      "{11111111-2222-3333-4444-555555555555}=../outside\n"
                      "[Other]\n{22222222-2222-3333-4444-555555555555}=Ignored\n");
        table.close();
    }

    void classTable_data()
    {
        QTest::addColumn<QString>("classId");
        QTest::addColumn<QString>("library");
        QTest::newRow("Rootvale") << "{E68AF10D-5154-42BB-B47E-8E72ADCDCFF2}"
                                  << "Rootvale";
        QTest::newRow("Ordervale, no braces") << "327214D8-3A14-4905-9019-221E68699975"
                                              << "Ordervale";
        QTest::newRow("Stockvale, lower case") << "{42a1ef13-6637-428b-b805-c3cb1091c113}"
                                               << "Stockvale";
        QTest::newRow("Buyvale") << "{BB0A4899-F7C3-4812-97AE-1EDFB1751AE2}"
                                 << "Buyvale";
        QTest::newRow("Millvale") << " {AED1C7F1-F35B-4AE2-AB08-3EA40365E63B} "
                                  << "Millvale";
        QTest::newRow("Gatevale") << "{7B9A83FA-0E94-4B57-9266-D29E72292678}"
                                  << "Gatevale";
        QTest::newRow("Ledgervale") << "{9E328ED1-78E8-4BAB-8F1F-B720DD9E963D}"
                                    << "Ledgervale";
        QTest::newRow("from the program folder's table") << kTestClassId << kTestLibrary;
        QTest::newRow("name leaving the folder refused") << "{11111111-2222-3333-4444-555555555555}"
                                                         << "";
        QTest::newRow("other INI section ignored") << "{22222222-2222-3333-4444-555555555555}"
                                                   << "";
        QTest::newRow("unknown") << "{00000000-0000-0000-0000-000000000001}"
                                 << "";
        QTest::newRow("not an identifier") << "Rootvale"
                                           << "";
    }
    void classTable()
    {
        QFETCH(QString, classId);
        QFETCH(QString, library);
        QCOMPARE(qorv::sectionLibraryName(classId), library);
    }

    void eachCreationIsANewInstanceThatGetsTheKey()
    {
        qorv::SectionCreation first = qorv::createSectionLibrary(kTestClassId);
        QVERIFY2(first, qPrintable(first.error));
        qorv::SectionCreation second = qorv::createSectionLibrary(kTestClassId);
        QVERIFY2(second, qPrintable(second.error));
        QVERIFY(first.instance.get() != second.instance.get());
        QCOMPARE(second.library, kTestLibrary);

        // The library's own copy of the dialog door answers to this test's script.
        qorv::TestDialogScript script;
        script.message("Zxxymk Jcsj_wlda #2").message("Zxxymk Jcsj_bm #1");
        second.instance->Zxxymk("Jcsj_wlda");
        first.instance->Zxxymk("   ");   // a blank key does nothing
        first.instance->Zxxymk("Jcsj_bm");
        QCOMPARE(script.log().front().title, QString("测试模块"));

        // A modal form opened inside the library is scripted as well.
        script.form("testSectionForm", [](QWidget& form) { static_cast<QDialog&>(form).accept(); })
            .message("form result 1");
        first.instance->Zxxymk("form");
    }

    void failuresAreReported()
    {
        {
            qputenv("QORV_TEST_SECTION_FAIL", "无法连接服务器");
            const qorv::SectionCreation failed = qorv::createSectionLibrary(kTestClassId);
            QVERIFY(!failed);
            QCOMPARE(failed.failure, qorv::SectionCreation::Failure::StartupFailed);
            QCOMPARE(failed.error, QString("无法连接服务器"));
        }
        {
            qputenv("QORV_TEST_SECTION_FAIL", "throw");
            const qorv::SectionCreation failed = qorv::createSectionLibrary(kTestClassId);
            QCOMPARE(failed.failure, qorv::SectionCreation::Failure::StartupFailed);
            QCOMPARE(failed.error, QString("start-up threw"));
        }
        qunsetenv("QORV_TEST_SECTION_FAIL");

        // Built-in class whose library is not built into this folder.
        const qorv::SectionCreation missing = qorv::createSectionLibrary(qorv::kLedgervaleClassId);
        QCOMPARE(missing.failure, qorv::SectionCreation::Failure::MissingFile);
        QCOMPARE(missing.library, QString("Ledgervale"));
        QVERIFY(missing.error.contains(QDir::toNativeSeparators(qorv::sectionLibraryFile("Ledgervale"))));

        const qorv::SectionCreation unknown = qorv::createSectionLibrary("{00000000-0000-0000-0000-000000000001}");
        QCOMPARE(unknown.failure, qorv::SectionCreation::Failure::UnknownClass);
        QVERIFY(!unknown.error.isEmpty());

        // A file of the right name that is no library.
        QFile broken(qorv::sectionLibraryFile("Broken"));
        QVERIFY(broken.open(QIODevice::WriteOnly));
        broken.write("not a shared object");
        broken.close();
        QVERIFY(qorv::registerSectionClass("{33333333-2222-3333-4444-555555555555}", "Broken"));
        const qorv::SectionCreation notLibrary = qorv::createSectionLibrary("{33333333-2222-3333-4444-555555555555}");
        QCOMPARE(notLibrary.failure, qorv::SectionCreation::Failure::NotALibrary);
        QVERIFY(!notLibrary.error.isEmpty());

        QVERIFY(!qorv::registerSectionClass("not-an-id", "Broken"));
        QVERIFY(!qorv::registerSectionClass("{33333333-2222-3333-4444-555555555555}", "a/b"));
    }
};

QTEST_MAIN(TestPlugins)
#include "tst_plugins.moc"
