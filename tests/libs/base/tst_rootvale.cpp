// Rootvale as the shell meets it: created by its class identifier with the
// login values the test stores, then asked to open base-data functions.

#include <QDialog>
#include <QLineEdit>
#include <QPointer>
#include <QTest>

#include <memory>

#include "libs/base/public_common.h"
#include "platform/db/connection.h"
#include "platform/dialogs/dialog_test.h"
#include "platform/plugins/section_library.h"
#include "platform/settings/settings.h"
#include "tests/support/library_keys.h"

using namespace qorv;

namespace {

// Stand-ins for the material list and its query dialog, which later parts of
// the library build.
class MaterialList : public QWidget, public QueryableList
{
    Q_OBJECT
public:
    explicit MaterialList(LibraryFrame& frame) : company(frame.login().CompanyName) { }
    void applyQuery(const QueryConditions& c) override { loaded = c; }
    QString company;
    QueryConditions loaded;
};

class MaterialQuery : public QDialog
{
    Q_OBJECT
public:
    MaterialQuery(LibraryFrame&, QWidget* list) : QDialog(list), code(new QLineEdit(this)) { }
    QueryConditions conditions() const { return {QStringLiteral("InvCode LIKE ?"), {code->text() + "%"}}; }
    QLineEdit* code;
};

}   // namespace

class TstRootvale : public QObject, public test::LibraryFixture
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        openAccountSetAs(QStringLiteral("DBROOT"), QStringLiteral("张三"), QStringLiteral("会计"));
        for (const char* key : {"Gy_CurRate", "Gy_Material", "Gy_Customer", "gy_httk"})
            test::Installation::grantRight(*conn, QStringLiteral("01"), QString::fromLatin1(key));
        conn->exec(QStringLiteral("INSERT INTO Xt_xtgnb (gnbm, sjgnbm, gnmc, gnsy, gnms) VALUES ('339901', '33', "
                                  "'汇率', 'Gy_CurRate', '汇率设置')"));
    }

    void cleanupTestCase() { closeAccountSet(); }

    void init()
    {
        saveLogin(QStringLiteral("001"));
        clearLog();
    }

    // What each kind of key does: rows written and the message shown.
    void keys_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QStringList>("rows");
        const QString notFinished = QStringLiteral("此项系统功能有待完善!");
        const QString refused = QStringLiteral("没有此功能的操作权限,请与管理员联系!   ");
        QTest::newRow("served by no window")
            << "Gy_CurRate" << notFinished << QStringList {"001|汇率设置|基础数据|进入"};
        QTest::newRow("refused") << "Gy_Department" << refused << QStringList {};
        QTest::newRow("no check") << "Gy_xjlr" << notFinished << QStringList {};
        QTest::newRow("blank") << "   "
                               << "" << QStringList {};
        QTest::newRow("other letter case: not a key") << "gy_department"
                                                      << "" << QStringList {"001|部门设置|基础数据|完成"};
    }
    void keys()
    {
        QFETCH(QString, key);
        QFETCH(QString, message);
        QFETCH(QStringList, rows);
        test::checkKeyOpening(*this, kRootvaleClassId, key, message, rows, QStringLiteral("公共资料系统"));
    }

    // The table's list keys open their list and query dialog once the pair
    // is given in one line: list modeless, dialog modal, OK loads the list.
    void listKeyOpensListAndQuery()
    {
        QString error;
        QVERIFY2(rootvale::rootvaleFrame().InitLibrary(&error), qPrintable(error));
        QVERIFY((rootvale::publicCommonDispatcher().setList<MaterialList, MaterialQuery>("Gy_Material")));
        QPointer<MaterialList> list;
        {
            TestDialogScript script;
            script.form<MaterialQuery>([&](MaterialQuery& q) {
                list = qobject_cast<MaterialList*>(q.parentWidget());
                q.code->setText("01");
                q.accept();
            });
            rootvale::PublicCommon().Zxxymk("Gy_Material");
        }
        QCOMPARE(logRows(), (QStringList {"001|物料档案|基础数据|进入", "001|物料档案|基础数据|完成"}));
        QVERIFY(list && list->isVisible());
        QCOMPARE(list->company, QStringLiteral("测试公司"));
        QCOMPARE(list->loaded.where, QStringLiteral("InvCode LIKE ?"));
        QCOMPARE(list->loaded.params, QVariantList {"01%"});
        delete list;
    }

    // Every creation reads the login values again.
    void loginReadAtEachCreation()
    {
        SectionCreation first = createSectionLibrary(kRootvaleClassId);
        QVERIFY(first);
        try {
            test::Installation::addOperator(*conn, QStringLiteral("002"), QStringLiteral("李四"), QStringLiteral("pw"),
                                            QStringLiteral("01"));
        } catch (const DbError& e) {
            QFAIL(qPrintable(e.text()));
        }
        saveLogin(QStringLiteral("002"));
        SectionCreation second = createSectionLibrary(kRootvaleClassId);
        QVERIFY(second);
        TestDialogScript script;
        script.message(QStringLiteral("此项系统功能有待完善!"));
        second.instance->Zxxymk(QStringLiteral("Gy_CurRate"));
        QCOMPARE(logRows(), QStringList {"002|汇率设置|基础数据|进入"});
    }

    // A start-up that fails makes the creation fail with its text; the
    // library shows nothing.
    void startupFailure()
    {
        removeSetting(kLoginApplication, kLoginSection, QStringLiteral("Xtrq"));
        TestDialogScript script;
        SectionCreation created = createSectionLibrary(kRootvaleClassId);
        QVERIFY(!created);
        QCOMPARE(created.failure, SectionCreation::Failure::StartupFailed);
        QVERIFY(!created.error.isEmpty());
        QVERIFY(script.log().isEmpty());
    }
};

QTEST_MAIN(TstRootvale)
#include "tst_rootvale.moc"
