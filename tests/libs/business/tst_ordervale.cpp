// Ordervale as the shell meets it: created by its class identifier with the
// login values the test stores, then asked to open every key of the business
// section; the windows of the table given stand-ins to see what they are
// told; the business options and operator tests on the same account set.

#include <QApplication>
#include <QPointer>
#include <QDialog>
#include <QRegularExpression>
#include <QTest>

#include <memory>
#include <type_traits>

#include "common/windows/customer/gy_customer_query.h"
#include "common/forms/doclist/document_list_window.h"
#include "common/forms/doclist/query_dialog.h"
#include "common/documents/accountset/operator_rights.h"
#include "common/forms/frame/operator_tests.h"
#include "common/windows/outsourcing/outsourcing_lists.h"
#include "common/windows/workorder/work_order_list.h"
#include "libs/business/category_settings.h"
#include "libs/business/delivery_notes/delivery_note_list.h"
#include "libs/business/sales_returns/sales_return_list.h"
#include "libs/business/surveys/survey_lists.h"
#include "libs/business/surveys/xs_cus_idea_back.h"
#include "libs/business/sales_orders/sales_order_list.h"
#include "libs/business/yw_public.h"
#include "platform/db/connection.h"
#include "platform/dialogs/dialog_test.h"
#include "platform/plugins/section_library.h"
#include "platform/settings/settings.h"
#include "tests/support/library_fixture.h"

using namespace qorv;

namespace {

const QString kRefused = QStringLiteral("没有权限,请与管理员联系!   ");
const QString kNotFinished = QStringLiteral("此项系统功能有待完善!");

// Stand-in of an order entry form: what it was told when it was made.
class OrderForm : public QDialog
{
    Q_OBJECT
public:
    explicit OrderForm(LibraryFrame& frame) : openMode(frame.handOver().openMode) { }
    QString openMode;
};

// Stand-in of the category editor: its settings and page-setup code.
class CategoryEditor : public QDialog
{
    Q_OBJECT
public:
    CategoryEditor(LibraryFrame& frame, ordervale::CategorySettings s)
        : settings(std::move(s)), reportCode(frame.handOver().reportCode)
    { }
    ordervale::CategorySettings settings;
    QString reportCode;
};

class SurveyEntry : public QWidget
{
    Q_OBJECT
public:
    explicit SurveyEntry(LibraryFrame& frame) : openMode(frame.handOver().openMode) { }
    QString openMode;
};

}   // namespace

class TstOrdervale : public QObject, public test::LibraryFixture
{
    Q_OBJECT

    QString gnms(const QString& key)
    {
        return conn->scalar(QStringLiteral("SELECT gnms FROM Xt_xtgnb WHERE gnsy = ?"), {key}).toString();
    }

    // Opens `key` through a new instance made by class identifier, expecting
    // `message` (none when empty); returns the log rows written.
    QStringList open(const QString& key, const QString& message, const QString& form = QString())
    {
        conn->exec(QStringLiteral("DELETE FROM System_Log"));
        SectionCreation created = createSectionLibrary(kOrdervaleClassId);
        if (!created) {
            QTest::qFail(qPrintable(created.error), __FILE__, __LINE__);
            return {};
        }
        TestDialogScript script;
        if (!message.isEmpty())
            script.message(message);
        if (!form.isEmpty())
            script.form(form);
        created.instance->Zxxymk(key);
        if (!message.isEmpty() && script.log().size() == 1) {
            if (script.log().first().title != QStringLiteral("业务管理") || script.log().first().icon != 4)
                QTest::qFail(qPrintable(key + ": message title or icon"), __FILE__, __LINE__);
        }
        return logRows();
    }

    // Opens a key whose window is a list (the customer list, the work order
    // list): its query dialog comes modally over it; a condition dialog of the
    // list family is confirmed as it opens and the list loads what it asks for
    // (a message, say of a column the list's view lacks, fails the test), any
    // other is cancelled; the list is closed again.
    template <class Query> QStringList openList(const QString& key, const QString& listName)
    {
        conn->exec(QStringLiteral("DELETE FROM System_Log"));
        SectionCreation created = createSectionLibrary(kOrdervaleClassId);
        if (!created) {
            QTest::qFail(qPrintable(created.error), __FILE__, __LINE__);
            return {};
        }
        {
            TestDialogScript script;
            script.form<Query>([](Query& q) {
                if constexpr (std::is_base_of_v<QueryDialog, Query>)
                    q.QdCommand->click();
                else
                    q.reject();
            });
            created.instance->Zxxymk(key);
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* list = qobject_cast<DocumentListWindow*>(w); list && w->objectName() == listName)
                    list->finishLoad();
        }
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == listName)
                w->close();
        return logRows();
    }

    static const ordervale::FunctionRow* tableRow(const QString& key)
    {
        for (const ordervale::FunctionRow& r : ordervale::functionTable())
            if (r.key == key)
                return &r;
        return nullptr;
    }

private slots:
    void initTestCase()
    {
        loginName = QStringLiteral("业务.张三");
        openAccountSet(QStringLiteral("DBORDER"));
        test::Installation::addRole(*conn, QStringLiteral("01"), QStringLiteral("业务"));
        test::Installation::addOperator(*conn, QStringLiteral("001"), QStringLiteral("张三"), QStringLiteral("pw"),
                                        QStringLiteral("01"), true);
        addOperator(QStringLiteral("002"), QStringLiteral("李四"), QStringLiteral("02"), QStringLiteral("访客"));
        addOperator(QStringLiteral("003"), QStringLiteral("王五"), QStringLiteral("03"), QStringLiteral("开单"));
        // Role 01 holds every right of the business section, role 02 none.
        for (const Row& r : conn->query(
                 QStringLiteral("SELECT gnsy FROM Xt_xtgnb WHERE gnbm LIKE '46%' AND gnsy <> '' ORDER BY gnbm")))
            test::Installation::grantRight(*conn, QStringLiteral("01"), r.string("gnsy"));
        // What the work order window chooses from (without it a new work order first says what
        // is missing).
        conn->exec(QStringLiteral("INSERT INTO Gy_Customer (CusCode, CusName) VALUES ('C01', '华光书局')"));
        conn->exec(QStringLiteral("INSERT INTO Kf_InvSort (InvSortCode, InvSortName) VALUES ('0201', '书刊')"));
        conn->exec(QStringLiteral("INSERT INTO Gy_UnitSet (UnitCode, UnitName) VALUES ('U1', '本')"));
        conn->exec(QStringLiteral("INSERT INTO Gy_Warehouse (WhCode, WhName) VALUES ('W01', '成品仓')"));
    }

    void cleanupTestCase() { closeAccountSet(); }

    // Every key of the business section's tree, refused and granted: a key of
    // the dispatcher is checked under its right (refusal, or "进入" and the
    // not-finished message while its window is not built, or the customer
    // list with its query dialog and "完成"); any other key of
    // the tree writes only its "完成" row.
    void everyKeyOfTheTree()
    {
        const RecordSet keys = conn->query(
            QStringLiteral("SELECT gnsy, gnms FROM Xt_xtgnb WHERE gnbm LIKE '46%' AND gnsy <> '' ORDER BY gnbm"));
        QVERIFY(keys.count() > 18);
        int dispatched = 0;
        for (const Row& k : keys) {
            const QString key = k.string("gnsy");
            const ordervale::FunctionRow* row = tableRow(key);
            const QString finished = QStringLiteral("|%1|业务管理|完成").arg(k.string("gnms"));

            saveLogin(QStringLiteral("002"), QStringLiteral("02"));
            QStringList rows = open(key, row ? kRefused : QString());
            QCOMPARE(rows, row ? QStringList {} : QStringList {QStringLiteral("002") + finished});

            saveLogin(QStringLiteral("001"), QStringLiteral("01"));
            if (key == QLatin1String("ywgl_Customer")) {
                ++dispatched;
                QCOMPARE(openList<Gy_CustomerQuery>(key, QStringLiteral("Gy_CustomerCxjg")),
                         (QStringList {QStringLiteral("001|%1|业务管理|进入").arg(k.string("gnms")),
                                       QStringLiteral("001") + finished}));
                continue;
            }
            // The survey and feedback lists: their query dialog over them.
            const QStringList listOpened {QStringLiteral("001|%1|业务管理|进入").arg(k.string("gnms")),
                                          QStringLiteral("001") + finished};
            if (key == QLatin1String("ywgl_Cus_ContentList")) {
                ++dispatched;
                QCOMPARE(openList<ordervale::Xs_Cus_ContentCndFrm>(key, QStringLiteral("Xs_Cus_ContentLstFrm")),
                         listOpened);
                continue;
            }
            if (key == QLatin1String("ywgl_Cus_ContentCount")) {
                ++dispatched;
                QCOMPARE(
                    openList<ordervale::Xs_Cus_ContentCountCndFrm>(key, QStringLiteral("Xs_Cus_ContentCountLstFrm")),
                    listOpened);
                continue;
            }
            if (key == QLatin1String("ywgl_Cus_IdeaBackList")) {
                ++dispatched;
                QCOMPARE(openList<ordervale::Xs_Cus_IdeaBackCndFrm>(key, QStringLiteral("Xs_Cus_IdeaBackLstFrm")),
                         listOpened);
                continue;
            }
            // The survey and the feedback, modeless: a new document at once, under the edit right
            // (its own "进入" row); the window is left open and deleted here.
            if (key == QLatin1String("ywgl_Cus_Contentment") || key == QLatin1String("ywgl_Cus_IdeaBack")) {
                ++dispatched;
                QCOMPARE(open(key, QString()),
                         (QStringList {QStringLiteral("001|%1|业务管理|进入").arg(k.string("gnms")),
                                       QStringLiteral("001|%1|业务管理|进入").arg(gnms(key + QStringLiteral("Edit"))),
                                       QStringLiteral("001") + finished}));
                // Deleting a window may delete other top-level windows it owns: the list is read
                // into guarded pointers first.
                const QString window = row->window;
                QList<QPointer<QWidget>> opened;
                for (QWidget* w : QApplication::topLevelWidgets())
                    if (w->objectName() == window)
                        opened << w;
                for (const QPointer<QWidget>& w : opened)
                    delete w.data();
                continue;
            }
            if (key == QLatin1String("ywgl_sdbilllist")) {
                ++dispatched;
                QCOMPARE(openList<ordervale::Xs_Ccx_ConsignList>(key, QStringLiteral("Xs_C_ConsignList")),
                         (QStringList {QStringLiteral("001|%1|业务管理|进入").arg(gnms(row->rightsKey)),
                                       QStringLiteral("001") + finished}));
                continue;
            }
            if (key == QLatin1String("Xs_Q_QuitWareList")) {
                ++dispatched;
                QCOMPARE(openList<ordervale::Xs_Qcx_QuitWareList>(key, QStringLiteral("Xs_Q_QuitWareList")),
                         (QStringList {QStringLiteral("001|%1|业务管理|进入").arg(gnms(row->rightsKey)),
                                       QStringLiteral("001") + finished}));
                continue;
            }
            if (key == QLatin1String("ywgl_xxddlb")) {
                ++dispatched;
                QCOMPARE(openList<ordervale::frmXSDDCXTJ>(key, QStringLiteral("frmXSDDCX")),
                         (QStringList {QStringLiteral("001|%1|业务管理|进入").arg(gnms(row->rightsKey)),
                                       QStringLiteral("001") + finished}));
                continue;
            }
            if (key == QLatin1String("ywgl_gdcx")) {
                ++dispatched;
                QCOMPARE(openList<WorkOrderQueryDialog>(key, QStringLiteral("WorkOrderList")),
                         (QStringList {QStringLiteral("001|%1|业务管理|进入").arg(gnms(row->rightsKey)),
                                       QStringLiteral("001") + finished}));
                continue;
            }
            if (key == QLatin1String("ywgl_wxcx")) {
                ++dispatched;
                QCOMPARE(openList<OutsourcingQuery<OutsourcingListKind::Orders>>(key, QStringLiteral("frmWXDCX")),
                         (QStringList {QStringLiteral("001|%1|业务管理|进入").arg(gnms(row->rightsKey)),
                                       QStringLiteral("001") + finished}));
                continue;
            }
            // The outsourcing order entry: a new order at once, under the edit right (its own
            // "进入" row).
            if (key == QLatin1String("ywgl_wxgd")) {
                ++dispatched;
                QCOMPARE(
                    open(key, QString(), row->window),
                    (QStringList {QStringLiteral("001|%1|业务管理|进入").arg(gnms(row->rightsKey)),
                                  QStringLiteral("001|%1|业务管理|进入").arg(gnms(QStringLiteral("ywgl_wxgdedit"))),
                                  QStringLiteral("001|%1|业务管理|完成").arg(gnms(key))}));
                continue;
            }
            // The delivery note entry: a new note at once, under the edit right (its own "进入" row).
            if (key == QLatin1String("ywgl_sdbilledit")) {
                ++dispatched;
                QCOMPARE(open(key, QString(), row->window),
                         (QStringList {QStringLiteral("001|%1|业务管理|进入").arg(gnms(row->rightsKey)),
                                       QStringLiteral("001|%1|业务管理|进入").arg(gnms(QStringLiteral("ywgl_fhEDIT"))),
                                       QStringLiteral("001") + finished}));
                continue;
            }
            // A built window opens (and is closed); the others end in the not-finished message.
            const DispatchEntry* entry = ordervale::ywglDispatcher().find(key);
            const bool built = entry && entry->window;
            rows = open(key, row && !built ? kNotFinished : QString(), built ? row->window : QString());
            if (row && built) {
                ++dispatched;
                const QString rightsKey = row->rightsKey.isEmpty() ? key : row->rightsKey;
                QCOMPARE(rows,
                         (QStringList {QStringLiteral("001|%1|业务管理|进入").arg(gnms(rightsKey)),
                                       QStringLiteral("001|%1|业务管理|完成").arg(gnms(key))}));
            } else if (row) {
                ++dispatched;
                const QString rightsKey = row->rightsKey.isEmpty() ? key : row->rightsKey;
                QCOMPARE(rows, QStringList {QStringLiteral("001|%1|业务管理|进入").arg(gnms(rightsKey))});
            } else {
                QCOMPARE(rows, QStringList {QStringLiteral("001") + finished});
            }
        }
        QCOMPARE(dispatched, 19);
    }

    // Keys compared exactly: blanks and letter case make another key.
    void keysComparedExactly_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QStringList>("rows");
        QTest::newRow("blank") << "   " << QStringList {};
        QTest::newRow("empty") << "" << QStringList {};
        QTest::newRow("blanks around") << " ywgl_xxdd " << QStringList {"001|销售订单|业务管理|完成"};
        QTest::newRow("letter case") << "YWGL_XXDD" << QStringList {"001|销售订单|业务管理|完成"};
        QTest::newRow("unknown") << "ywgl_nothing" << QStringList {};
    }
    void keysComparedExactly()
    {
        QFETCH(QString, key);
        QFETCH(QStringList, rows);
        saveLogin(QStringLiteral("001"), QStringLiteral("01"));
        QCOMPARE(open(key, {}), rows);
    }

    // The rights key of an entry decides, not the tree key's own right.
    void rightsKeyOfTheEntry_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("granted");
        QTest::addColumn<bool>("opens");
        QTest::addColumn<int>("ownRows");   // the usage rows the window writes itself once open
        QTest::newRow("work order: own key only") << "ywgl_printGD"
                                                  << "ywgl_printGD" << false << 0;
        QTest::newRow("work order: new work order") << "ywgl_printGD"
                                                    << "ywgl_xzgd" << true << 0;
        QTest::newRow("delivery note: its own key") << "ywgl_sdbilledit"
                                                    << "ywgl_sdbilledit" << false << 0;
        // The new note it starts at once writes its edit right's "进入".
        QTest::newRow("delivery note: the list's right") << "ywgl_sdbilledit"
                                                         << "ywgl_sdbilllist" << true << 1;
    }
    void rightsKeyOfTheEntry()
    {
        QFETCH(QString, key);
        QFETCH(QString, granted);
        QFETCH(bool, opens);
        QFETCH(int, ownRows);
        conn->exec(QStringLiteral("DELETE FROM Sys_RoleFunction WHERE RoleCode = '03'"));
        test::Installation::grantRight(*conn, QStringLiteral("03"), granted);
        // The delivery note window starts a new note under its edit right once it is open.
        test::Installation::grantRight(*conn, QStringLiteral("03"), QStringLiteral("ywgl_fhEDIT"));
        saveLogin(QStringLiteral("003"), QStringLiteral("03"));
        // A built window opens (and is closed): "进入" and "完成"; else the not-finished message.
        const DispatchEntry* entry = ordervale::ywglDispatcher().find(key);
        const bool built = opens && entry && entry->window;
        const QStringList rows =
            open(key, opens ? (built ? QString() : kNotFinished) : kRefused, built ? tableRow(key)->window : QString());
        QCOMPARE(rows.size(), opens ? (built ? 2 + ownRows : 1) : 0);
    }

    // With windows given: what each is told before it loads, and when the
    // "完成" row comes.
    void windowsAreToldBeforeTheyLoad()
    {
        saveLogin(QStringLiteral("001"), QStringLiteral("01"));
        LibraryFrame& frame = ordervale::ordervaleFrame();
        QString error;
        QVERIFY2(frame.InitLibrary(&error), qPrintable(error));
        SectionDispatcher& d = ordervale::ywglDispatcher();
        QVERIFY(d.setWindow("ywgl_printGD", [](LibraryFrame& f) { return new OrderForm(f); }));
        for (const ordervale::CategorySettings& s : ordervale::categorySettings())
            QVERIFY(d.setWindow(s.key, [s](LibraryFrame& f) { return new CategoryEditor(f, s); }));
        QVERIFY(d.setWindow("ywgl_Cus_Contentment", [](LibraryFrame& f) { return new SurveyEntry(f); }));

        // A modal entry form: opened for a new order; "完成" after it closed.
        conn->exec(QStringLiteral("DELETE FROM System_Log"));
        frame.handOver().openMode.clear();
        {
            TestDialogScript script;
            script.form<OrderForm>([&](OrderForm& f) {
                QCOMPARE(f.openMode, QStringLiteral("1"));
                QCOMPARE(logRows(), QStringList {"001|新工单|业务管理|进入"});
                f.accept();
            });
            ordervale::YWGLPublic().Zxxymk(QStringLiteral("ywgl_printGD"));
        }
        QCOMPARE(logRows(), (QStringList {"001|新工单|业务管理|进入", "001|工单管理|业务管理|完成"}));

        // The category editor after another of its keys: this key's settings.
        for (const char* key : {"ywgl_CusSortSet", "ywgl_B_AreaSet", "ywgl_B_TradeSet"}) {
            const ordervale::CategorySettings* s = ordervale::findCategorySettings(QString::fromLatin1(key));
            QVERIFY(s);
            TestDialogScript script;
            script.form<CategoryEditor>([&](CategoryEditor& e) {
                QCOMPARE(e.settings.key, QString::fromLatin1(key));
                QCOMPARE(e.reportCode, s->ReportCode);
                QCOMPARE(e.windowTitle(), s->caption);
                e.accept();
            });
            ordervale::YWGLPublic().Zxxymk(QString::fromLatin1(key));
        }
        const ordervale::CategorySettings* trade = ordervale::findCategorySettings("ywgl_B_TradeSet");
        QCOMPARE(trade->CodSchemeIndex, QStringLiteral("Xs_TradeSet"));
        QCOMPARE(trade->ReportCode, QStringLiteral("Gy_CusTradeSet"));

        // A modeless entry: "完成" at once while the window stays open.
        conn->exec(QStringLiteral("DELETE FROM System_Log"));
        frame.handOver().openMode.clear();
        ordervale::YWGLPublic().Zxxymk(QStringLiteral("ywgl_Cus_Contentment"));
        QCOMPARE(logRows(), (QStringList {"001|客户满意度调查表|业务管理|进入", "001|客户满意度调查表|业务管理|完成"}));
        SurveyEntry* survey = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* s = qobject_cast<SurveyEntry*>(w); s && s->isVisible())
                survey = s;
        QVERIFY(survey);
        QCOMPARE(survey->openMode, QStringLiteral("1"));
        delete survey;

        // A window that fails to load: the not-finished message, no "完成"
        // row, and the cause in the program's log.
        QVERIFY(d.setWindow("ywgl_B_ContentItem", [](LibraryFrame&) -> QWidget* {
            throw DbError(DbError::Other, QStringLiteral("布局不存在"));
        }));
        conn->exec(QStringLiteral("DELETE FROM System_Log"));
        {
            TestDialogScript script;
            script.message(kNotFinished);
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("ywgl_B_ContentItem.*布局不存在")));
            ordervale::YWGLPublic().Zxxymk(QStringLiteral("ywgl_B_ContentItem"));
        }
        QCOMPARE(logRows(), QStringList {"001|调查项目设置|业务管理|进入"});

        // Back to the table as built.
        for (const char* key : {"ywgl_printGD", "ywgl_CusSortSet", "ywgl_B_AreaSet", "ywgl_B_TradeSet",
                                "ywgl_Cus_Contentment", "ywgl_B_ContentItem"})
            d.setWindow(QString::fromLatin1(key), {});
    }

    // ---------------------------------------------------------------- options

    // Each number-format option read as a leading number, halves to even.
    void loadAccOptions_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<int>("expected");
        QTest::newRow("blanks around") << " 2 " << 2;
        QTest::newRow("3.5 to even") << "3.5" << 4;
        QTest::newRow("2.5 to even") << "2.5" << 2;
        QTest::newRow("empty") << "" << 0;
        QTest::newRow("letter first") << "x3" << 0;
        QTest::newRow("leading number") << "6位" << 6;
    }
    void loadAccOptions()
    {
        QFETCH(QString, value);
        QFETCH(int, expected);
        LibraryFrame frame(LibraryProfile::of(Library::Ordervale));
        frame.setConnection(std::make_shared<Connection>(inst->openAsSuite(db)));
        const QString before = conn->scalar(QStringLiteral("SELECT ItemValue FROM Gy_AccInformation WHERE "
                                                           "SystemCode = 'Cwzz' AND ItemCode = 'cwjexsws'"))
                                   .toString();
        conn->exec(QStringLiteral("UPDATE Gy_AccInformation SET ItemValue = ? WHERE SystemCode = 'Cwzz' AND "
                                  "ItemCode = 'cwjexsws'"),
                   {value});
        frame.LoadAccOptions();
        conn->exec(QStringLiteral("UPDATE Gy_AccInformation SET ItemValue = ? WHERE SystemCode = 'Cwzz' AND "
                                  "ItemCode = 'cwjexsws'"),
                   {before});
        QCOMPARE(frame.login().AmountDecimals, expected);
    }

    // A missing item keeps its field; the business build reads the invoiced
    // work-order switch, the production build does not.
    void loadAccOptionsMissingItemAndBuilds()
    {
        conn->exec(QStringLiteral("UPDATE Gy_AccInformation SET ItemCode = 'cwslxsws_off' WHERE SystemCode = 'Cwzz' "
                                  "AND ItemCode = 'cwslxsws'"));
        conn->exec(QStringLiteral("UPDATE Gy_AccInformation SET ItemValue = '1' WHERE SystemCode = 'Cwzz' AND "
                                  "ItemCode = 'cwglifkp'"));
        LibraryFrame business(LibraryProfile::of(Library::Ordervale));
        business.setConnection(std::make_shared<Connection>(inst->openAsSuite(db)));
        business.login().QuantityDecimals = 5;
        business.LoadAccOptions();
        LibraryFrame production(LibraryProfile::of(Library::Millvale));
        production.setConnection(business.sharedConnection());
        production.LoadAccOptions();
        conn->exec(QStringLiteral("UPDATE Gy_AccInformation SET ItemCode = 'cwslxsws' WHERE SystemCode = 'Cwzz' AND "
                                  "ItemCode = 'cwslxsws_off'"));
        conn->exec(QStringLiteral("UPDATE Gy_AccInformation SET ItemValue = '0' WHERE SystemCode = 'Cwzz' AND "
                                  "ItemCode = 'cwglifkp'"));
        QCOMPARE(business.login().QuantityDecimals, 5);
        QCOMPARE(business.login().InvoicedOrdersOnly, 1);
        QCOMPARE(production.login().InvoicedOrdersOnly, 0);
        QVERIFY(business.login().RecCountOption > 0);
    }

    void isManager_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<int>("answer");
        QTest::newRow("manager") << "001" << 1;
        QTest::newRow("blanks around") << " 001 " << 1;
        QTest::newRow("not flagged") << "002" << 2;
        QTest::newRow("no such operator") << "999" << 2;
    }
    void isManager()
    {
        QFETCH(QString, code);
        QFETCH(int, answer);
        QCOMPARE(IsManager(*conn, code), answer);
    }

    // Documents of makers whose role lies below the operator's roles.
    void roleDataCondition()
    {
        conn->exec(QStringLiteral("CREATE TABLE tst_docs (id INTEGER, maker VARCHAR(30))"));
        conn->exec(QStringLiteral("INSERT INTO tst_docs (id, maker) VALUES (1, '张三'), (2, '李四'), (3, '王五'), "
                                  "(4, '访客.李四'), (5, '开单.王五'), (6, '开单.李四')"));
        conn->exec(QStringLiteral("INSERT INTO Sys_RoleRole (RoleCode, RoleCodeSub) VALUES ('01', '02')"));
        LibraryFrame frame(LibraryProfile::of(Library::Ordervale));
        frame.login().OperatorCode = QStringLiteral("001");
        auto ids = [&](const QString& column, const QString& label) {
            const QueryConditions c = RoleDataCondition(frame, column, label);
            QStringList out;
            for (const Row& r : conn->query(
                     QStringLiteral("SELECT d.id FROM tst_docs d WHERE %1 ORDER BY d.id").arg(c.where), c.params))
                out << r.string("id");
            return out;
        };
        // Makers stored by name or by login label "role.name"; a label whose role is not the
        // operator's own (6) names nobody.
        QCOMPARE(ids("d.maker", "业务.张三"), (QStringList {"2", "4"}));
        QCOMPARE(ids("d.maker", "张三"), (QStringList {"2", "4"}));
        QCOMPARE(ids("", ""), (QStringList {"2", "4"}));   // the current operator, column "maker"
        QCOMPARE(ids("d.maker", "王五"), QStringList {});
        // The operator's own documents only when the role lists itself.
        conn->exec(QStringLiteral("INSERT INTO Sys_RoleRole (RoleCode, RoleCodeSub) VALUES ('01', '01')"));
        QCOMPARE(ids("d.maker", "张三"), (QStringList {"1", "2", "4"}));
        conn->exec(QStringLiteral("DELETE FROM Sys_RoleRole"));
        conn->exec(QStringLiteral("DROP TABLE tst_docs"));
    }
};

QTEST_MAIN(TstOrdervale)
#include "tst_ordervale.moc"
