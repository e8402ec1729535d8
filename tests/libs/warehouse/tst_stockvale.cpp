// Stockvale as the shell meets it: created by its class identifier with the
// login values the test stores, then asked to open every warehouse function;
// rights, preconditions, messages and usage-log rows on the engine under
// test. Windows of later parts are stood in for through the library's code.

#include <QApplication>
#include <QHash>
#include <QDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QPointer>
#include <QTest>

#include <memory>
#include <stdexcept>

#include "libs/warehouse/ck_public.h"
#include "libs/warehouse/lookups.h"
#include "platform/compat/twips.h"
#include "platform/grid/grid.h"
#include "platform/db/connection.h"
#include "platform/dialogs/dialog_test.h"
#include "platform/plugins/section_library.h"
#include "platform/settings/settings.h"
#include "tests/support/library_fixture.h"

using namespace qorv;

namespace {

const QString kNotFinished = QStringLiteral("此功能有待完善!");
const QString kRefused = QStringLiteral("没有权限,请与管理员联系!   ");

// Stand-ins for windows that later parts of the library build.
class EntryForm : public QDialog
{
    Q_OBJECT
public:
    explicit EntryForm(LibraryFrame& frame) : openMode(frame.handOver().openMode) { }
    QString openMode;
};

class StockList : public QWidget, public QueryableList
{
    Q_OBJECT
public:
    explicit StockList(LibraryFrame&) { ++made; }
    void applyQuery(const QueryConditions& c) override { loads << c.params.value(0).toString(); }
    QStringList loads;
    static int made;
};
int StockList::made = 0;

class StockQuery : public QDialog
{
    Q_OBJECT
public:
    StockQuery(LibraryFrame&, QWidget* list) : QDialog(list), box(new QLineEdit(this)) { }
    QueryConditions conditions() const { return {QStringLiteral("MNumber LIKE ?"), {box->text() + "%"}}; }
    QLineEdit* box;
};

}   // namespace

class TstStockvale : public QObject, public test::LibraryFixture
{
    Q_OBJECT

    // System_Log as "WorkList|State" a row (the fixture's rows without user and system).
    QStringList logRows()
    {
        QStringList rows;
        for (const Row& r :
             conn->query(QStringLiteral("SELECT WorkList, SystemName, State FROM System_Log ORDER BY ID")))
            rows << r.string("WorkList") + QLatin1Char('|') + r.string("State");
        return rows;
    }

    QString gnms(const QString& key)
    {
        return conn->scalar(QStringLiteral("SELECT gnms FROM Xt_xtgnb WHERE gnsy = ?"), {key}).toString().trimmed();
    }

    void setOption(const char* item, const QString& value)
    {
        conn->exec(QStringLiteral("UPDATE Gy_AccInformation SET ItemValue = ? WHERE ItemCode = ?"),
                   {value, QString::fromLatin1(item)});
    }

    // Warehouse periods up to `closedUpTo` closed.
    void closePeriods(int closedUpTo)
    {
        conn->exec(QStringLiteral("UPDATE Gy_kjrlb SET Kfjzbz = CASE WHEN Period <= ? THEN 1 ELSE 0 END"),
                   {closedUpTo});
    }

    // Opens `key` through a new instance made by class identifier; the
    // messages shown, in order.
    QStringList open(const QString& key, const QStringList& expected)
    {
        SectionCreation created = createSectionLibrary(kStockvaleClassId);
        if (!created) {
            QTest::qFail(qPrintable(created.error), __FILE__, __LINE__);
            return {};
        }
        TestDialogScript script;
        for (const QString& m : expected)
            script.message(m);
        created.instance->Zxxymk(key);
        return script.messages();
    }

    // A lookup "项目" of the items 0101 to 0103 of class "01" (cwzz_item emptied first): the
    // statement, the key of its code column and the layout's first column; its layout has the
    // columns "001" code and "002" name.
    void itemLookup(const QString& helpCode, const QString& sql, const QString& codeField, int beginCol)
    {
        const QString grid = helpCode + QStringLiteral("Grid");
        conn->exec("DELETE FROM xt_tyhelp WHERE help_code = ?", {helpCode});
        conn->exec("DELETE FROM xt_grid WHERE Grid_Code = ?", {grid});
        conn->exec("INSERT INTO xt_tyhelp (help_code, grid_code, sql_string, code_field, name_field, edit_enable, "
                   "help_name) VALUES (?, ?, ?, ?, '002', 0, ?)",
                   {helpCode, grid, sql, codeField, QStringLiteral("项目")});
        conn->exec("INSERT INTO xt_grid (Grid_Code, ColIndex, ColId, BeginCol, FixRows) VALUES (?, '000', 0, ?, 1)",
                   {grid, beginCol});
        const char* columns[][3] = {{"001", "编码", "ItemCode"}, {"002", "名称", "ItemName"}};
        for (int i = 0; i < 2; ++i)
            conn->exec("INSERT INTO xt_grid (Grid_Code, ColIndex, ColId, ColTitle1, FieldsName, ColWidth) "
                       "VALUES (?, ?, ?, ?, ?, 1200)",
                       {grid, QString::fromLatin1(columns[i][0]), i + 1, QString::fromUtf8(columns[i][1]),
                        QString::fromLatin1(columns[i][2])});
        conn->exec(QStringLiteral("DELETE FROM cwzz_item"));
        for (const char* code : {"0101", "0102", "0103"})
            conn->exec(QStringLiteral("INSERT INTO cwzz_item (ItemClassCode, ItemCode, ItemName) VALUES ('01', ?, ?)"),
                       {code, QStringLiteral("项目") + code});
    }

private slots:
    void initTestCase()
    {
        openAccountSetAs(QStringLiteral("DBSTOCK"), QStringLiteral("张三"), QStringLiteral("仓管"));
        test::Installation::addRole(*conn, QStringLiteral("02"), QStringLiteral("保管"));
        // Role 01 holds every rights key of the table; role 02 only function
        // keys whose entry is checked under another key.
        for (const auto& r : stockvale::functionTable())
            test::Installation::grantRight(*conn, QStringLiteral("01"), r.rightsKey.isEmpty() ? r.key : r.rightsKey);
        for (const char* key : {"Kf_StockIn", "Kf_HandBalance", "Kf_SuppIssueRate", "Kf_MreaMate", "Kf_Consignment"})
            test::Installation::grantRight(*conn, QStringLiteral("02"), QString::fromLatin1(key));
        addCalendar(*conn, 2026);
    }

    void cleanupTestCase() { closeAccountSet(); }

    void init()
    {
        saveLogin(QStringLiteral("001"), QStringLiteral("01"));
        closePeriods(4);
        setOption("KFInit", QStringLiteral("0"));
        setOption("Chhs_ClrkdKfsc", QStringLiteral("1"));
        clearLog();
    }

    // Every key of the table passes its rights check under its rights key,
    // logs "进入" with that key's description, passes its precondition
    // (initialisation not finished, login in the first open period,
    // receipts by the warehouse) and, with no window built, ends in the
    // not-finished message without a "完成" row. The two keys that need the
    // initialisation finished refuse with their own message.
    void dispatchWalk_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("rightsKey");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("icon");
        for (const auto& r : stockvale::functionTable()) {
            QString message = kNotFinished;
            int icon = 4;
            if (r.precondition == stockvale::Precondition::InitDone) {
                message = r.refusal;
                icon = 1;
            }
            QTest::newRow(qPrintable(r.key))
                << r.key << (r.rightsKey.isEmpty() ? r.key : r.rightsKey) << message << icon;
        }
    }
    void dispatchWalk()
    {
        QFETCH(QString, key);
        QFETCH(QString, rightsKey);
        QFETCH(QString, message);
        QFETCH(int, icon);
        SectionCreation created = createSectionLibrary(kStockvaleClassId);
        QVERIFY2(created, qPrintable(created.error));
        TestDialogScript script;
        static const QHash<QString, QString> entryWindows = {
            {QStringLiteral("Kf_StockIn"), QStringLiteral("KF_FrmStockIn")},
            {QStringLiteral("Kf_MaterialOut"), QStringLiteral("KF_FrmMateOut")},
            {QStringLiteral("Kf_OtherIn"), QStringLiteral("KF_FrmOtherIn")},
            {QStringLiteral("Kf_OtherOut"), QStringLiteral("KF_FrmOtherOut")},
            {QStringLiteral("Kf_SellOut"), QStringLiteral("KF_FrmSellOut")},
            {QStringLiteral("Kf_Consignment"), QStringLiteral("Kf_Consignment")},
            {QStringLiteral("Kf_ProductIn"), QStringLiteral("KF_FrmProductIn")}};
        if (entryWindows.contains(key)) {
            // The purchase receipt, the material issue, the other receipt, the other issue, the
            // finished-goods issue, the consignment receipt and the finished-product receipt open
            // on a new document (its right checked and logged again); closing it unsaved asks
            // first; the function then ends complete.
            const QString window = entryWindows.value(key);
            // This account set has no warehouse nor material: opening says so first.
            script.message(QStringLiteral("请先设置以下基础资料"));
            script.form(window, [](QWidget& w) { w.close(); });
            script.message(QStringLiteral("单据尚未保存,是否退出?"));
            created.instance->Zxxymk(key);
            QVERIFY2(script.finished(), qPrintable(script.report()));
            QCOMPARE(logRows(),
                     (QStringList {gnms(rightsKey) + "|进入", gnms(rightsKey) + "|进入", gnms(key) + "|完成"}));
            return;
        }
        static const QStringList documentLists {"Kf_StockInList",
                                                "Kf_MaterialOutList",
                                                "Kf_PddList",
                                                "Kf_ProductInList",
                                                "Kf_ConsignmentList",
                                                "Kf_OtherInList",
                                                "Kf_OtherOutList",
                                                "Kf_SellOutList",
                                                "Kf_MaterialInList",
                                                "Kf_BalanceMateIn",
                                                "Kf_BanlanceList",
                                                "Kf_WaterLedger",
                                                "Kf_SafeAlart",
                                                "Kf_OverAlart",
                                                "Kf_LowerAlart",
                                                "Kf_DbbList",
                                                "Kf_MRList",
                                                "Kf_StartInputList",
                                                "Kf_StartStockInList",
                                                "KF_DayReport",
                                                "Kf_MonthReport",
                                                "Kf_QualityAlart",
                                                "Kf_AgeAssay",
                                                "Kf_DzjyAssay",
                                                "Kf_Collate",
                                                "Kf_NowQuan",
                                                "Kf_SafeQuanAssay",
                                                "Kf_StockForecastAssay",
                                                "Kf_ProduceSellAssay",
                                                "Kf_MthMatePlanAssay",
                                                "Kf_InSum",
                                                "Kf_OutSum",
                                                "Kf_InOutAssay",
                                                "Kf_InOutSum",
                                                "Kf_InOutTypeSum",
                                                "Kf_TransactSum",
                                                "Kf_MreaMate",
                                                "Kf_MateMrea",
                                                "Kf_BatchSum",
                                                "Kf_MaterialSum",
                                                "Kf_MaterialLedger",
                                                "Kf_DeskLedger",
                                                "Kf_BatchLedger",
                                                "Kf_HandBalance"};
        if (documentLists.contains(key)) {
            // The document lists open empty with their condition dialog modal over them;
            // the dialog closed, the function ends complete and the list stays open.
            script.form(QStringLiteral("QueryDialog"), [](QWidget& w) { w.close(); });
            created.instance->Zxxymk(key);
            QVERIFY2(script.finished(), qPrintable(script.report()));
            QCOMPARE(logRows(), (QStringList {gnms(rightsKey) + "|进入", gnms(key) + "|完成"}));
            for (QWidget* w : QApplication::topLevelWidgets())
                if ((w->objectName() == QLatin1String("DocumentListWindow")
                     || w->objectName() == QLatin1String("Balance_KF_HandBalance"))
                    && w->isVisible())
                    w->close();
            return;
        }
        static const QHash<QString, QString> initialisationWindows = {
            {QStringLiteral("Kf_SysDefine"), QStringLiteral("KF_FrmAccInfo")},
            {QStringLiteral("Kf_StartChalk"), QStringLiteral("KF_FrmStartEnd")},
            {QStringLiteral("Kf_StartFinish"), QStringLiteral("KF_FrmStartFinish")},
            {QStringLiteral("Kf_AutoBanlance"), QStringLiteral("Balance_KF_Autobalance")},
            {QStringLiteral("Kf_MateQuanEval"), QStringLiteral("KF_StockRate")},
            {QStringLiteral("Kf_SuppIssueRate"), QStringLiteral("KF_StockRate")}};
        if (initialisationWindows.contains(key)) {
            // The windows of the warehouse initialisation, the automatic settlement dialog and the
            // stock-rate settings open modeless, with no message, and the function ends complete.
            created.instance->Zxxymk(key);
            QCOMPARE(script.log().size(), 0);
            QCOMPARE(logRows(), (QStringList {gnms(rightsKey) + "|进入", gnms(key) + "|完成"}));
            bool shown = false;
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->objectName() == initialisationWindows.value(key) && w->isVisible()) {
                    shown = true;
                    w->close();
                }
            QVERIFY(shown);
            return;
        }
        static const QHash<QString, QString> modelessWindows = {
            {QStringLiteral("Kf_PDD"), QStringLiteral("KF_FrmPDD")},
            {QStringLiteral("Kf_MaterialIn"), QStringLiteral("KF_FrmMateIn")},
            {QStringLiteral("Kf_StartStockIn"), QStringLiteral("KF_FrmStartStockIn")},
            {QStringLiteral("Kf_StartInput"), QStringLiteral("KF_StartInput")},
            {QStringLiteral("Kf_DBD"), QStringLiteral("KF_FrmDBD")},
            {QStringLiteral("KF_IssueApply"), QStringLiteral("KF_FrmIssueApply")}};
        if (modelessWindows.contains(key)) {
            // The stock count, the material receipt, the opening purchase receipt, the opening
            // stock, the transfer and the issue request open modeless on a new document (its right checked and
            // logged again), saying first which base data is missing, and the function ends
            // complete; closing it unsaved asks first.
            script.message(QStringLiteral("请先设置以下基础资料"));
            created.instance->Zxxymk(key);
            QVERIFY2(script.finished(), qPrintable(script.report()));
            QWidget* count = nullptr;
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->objectName() == modelessWindows.value(key) && w->isVisible())
                    count = w;
            QVERIFY(count);
            QCOMPARE(logRows(),
                     (QStringList {gnms(rightsKey) + "|进入", gnms(rightsKey) + "|进入", gnms(key) + "|完成"}));
            TestDialogScript closing;
            closing.message(QStringLiteral("单据尚未保存,是否退出?"));
            QVERIFY(count->close());
            QVERIFY2(closing.finished(), qPrintable(closing.report()));
            return;
        }
        if (key == QLatin1String("Kf_GetMaterial")) {
            // The issue purposes open modeless on their list, and the function ends complete;
            // the name box stands under the code box, where the window places it, whatever
            // the layout rows say.
            created.instance->Zxxymk(key);
            QVERIFY2(script.finished(), qPrintable(script.report()));
            QWidget* uses = nullptr;
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->objectName() == QLatin1String("KF_FrmIssueUse") && w->isVisible())
                    uses = w;
            QVERIFY(uses);
            QVERIFY(logRows().contains(gnms(key) + "|完成"));
            const auto* codeBox = uses->findChild<QWidget*>(QStringLiteral("LrText_0"));
            const auto* nameBox = uses->findChild<QWidget*>(QStringLiteral("LrText_1"));
            QVERIFY(codeBox && nameBox);
            const QRect code = codeBox->geometry(), name = nameBox->geometry();
            QCOMPARE(code.topLeft(), QPoint(twipsToPixels(1695), twipsToPixels(330)));
            QCOMPARE(name.topLeft(), QPoint(twipsToPixels(1680), twipsToPixels(735)));
            uses->close();
            return;
        }
        script.message(message);
        created.instance->Zxxymk(key);
        QCOMPARE(script.log().size(), 1);
        QCOMPARE(script.log().first().text, message);
        QCOMPARE(script.log().first().title, QStringLiteral("仓库管理"));
        QCOMPARE(script.log().first().icon, icon);
        // The keys served by no window have no function row of their own:
        // granted, they leave no row.
        const QString work = gnms(rightsKey);
        QCOMPARE(logRows(), work.isEmpty() ? QStringList {} : QStringList {work + "|进入"});
        if (!work.isEmpty())
            QCOMPARE(conn->scalar(QStringLiteral("SELECT MAX(SystemName) FROM System_Log")).toString(),
                     QStringLiteral("仓库系统"));
    }

    void walkCoversTheWholeTable()
    {
        QCOMPARE(stockvale::functionTable().size(), 74);
        QSet<QString> keys;
        for (const auto& r : stockvale::functionTable())
            keys.insert(r.key);
        QCOMPARE(keys.size(), 74);
        // Every function of the section's tree is a key of the table, so the
        // walk above opens each of them.
        const RecordSet tree = conn->query(QStringLiteral(
            "SELECT gnsy FROM Xt_xtgnb WHERE gnbm LIKE '12%' AND mjbz = 1 AND MenuList = 1 ORDER BY gnbm"));
        QVERIFY(tree.count() > 60);
        for (const Row& r : tree)
            QVERIFY2(keys.contains(r.string("gnsy").trimmed()), qPrintable(r.string("gnsy")));
    }

    // Rights: refusals write no row; the entry functions need the "_edit"
    // key, two keys are checked under another function's key; keys compare
    // exactly and a blank key does nothing.
    void rights_data()
    {
        QTest::addColumn<QString>("role");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QStringList>("rows");
        QTest::newRow("entry needs _edit") << "02"
                                           << "Kf_StockIn" << kRefused << QStringList {};
        QTest::newRow("list needs its own key")
            << "02"
            << "Kf_HandBalance" << QString() << QStringList {"手工结算|进入", "手工结算|完成"};
        QTest::newRow("supplier rates under stock rates") << "02"
                                                          << "Kf_SuppIssueRate" << kRefused << QStringList {};
        QTest::newRow("area by material under material by area") << "02"
                                                                 << "Kf_MreaMate" << kRefused << QStringList {};
        QTest::newRow("consignment under Kf_Consignmentedit") << "02"
                                                              << "Kf_Consignment" << kRefused << QStringList {};
        QTest::newRow("granted consignment")
            << "01"
            << "Kf_Consignment" << QStringLiteral("请先设置以下基础资料")
            << QStringList {"代储入库单编辑|进入", "代储入库单编辑|进入", "代储入库单|完成"};
        QTest::newRow("blank") << "01"
                               << "   "
                               << "" << QStringList {};
        QTest::newRow("other letter case: no entry") << "01"
                                                     << "kf_stockin"
                                                     << "" << QStringList {"采购入库单|完成"};
        QTest::newRow("trailing blank: no entry") << "01"
                                                  << "Kf_StockIn "
                                                  << "" << QStringList {"采购入库单|完成"};
        QTest::newRow("unknown key") << "01"
                                     << "Kf_Nothing"
                                     << "" << QStringList {};
    }
    void rights()
    {
        QFETCH(QString, role);
        QFETCH(QString, key);
        QFETCH(QString, message);
        QFETCH(QStringList, rows);
        saveLogin(QStringLiteral("001"), role);
        if (key == QLatin1String("Kf_HandBalance")) {
            // The manual settlement opens under its own key, its condition dialog modal over it.
            SectionCreation created = createSectionLibrary(kStockvaleClassId);
            QVERIFY2(created, qPrintable(created.error));
            TestDialogScript script;
            script.form(QStringLiteral("QueryDialog"), [](QWidget& w) { w.close(); });
            created.instance->Zxxymk(key);
            QVERIFY2(script.finished(), qPrintable(script.report()));
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->objectName() == QLatin1String("Balance_KF_HandBalance") && w->isVisible())
                    w->close();
            QCOMPARE(logRows(), rows);
            return;
        }
        if (key == QLatin1String("Kf_Consignment") && role == QLatin1String("01")) {
            // Granted under the tree's spelling of its key, the consignment receipt opens.
            SectionCreation created = createSectionLibrary(kStockvaleClassId);
            QVERIFY2(created, qPrintable(created.error));
            TestDialogScript script;
            script.message(message);
            script.form(QStringLiteral("Kf_Consignment"), [](QWidget& w) { w.close(); });
            script.message(QStringLiteral("单据尚未保存,是否退出?"));
            created.instance->Zxxymk(key);
            QVERIFY2(script.finished(), qPrintable(script.report()));
            QCOMPARE(logRows(), rows);
            return;
        }
        const QStringList shown = open(key, message.isEmpty() ? QStringList {} : QStringList {message});
        QCOMPARE(shown, message.isEmpty() ? QStringList {} : QStringList {message});
        QCOMPARE(logRows(), rows);
    }

    // Preconditions after the check: the "进入" row stays, the message of
    // the key ends the call, no "完成" row; a key whose precondition holds and whose window is
    // built opens it.
    void preconditions_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("kfInit");
        QTest::addColumn<QString>("receipts");
        QTest::addColumn<int>("closedUpTo");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("icon");
        const QString nf = kNotFinished;
        QTest::newRow("opening entry after init") << "Kf_StartInput"
                                                  << "1"
                                                  << "1" << 4 << "系统初始化已经完成,不允许进行期初数据录入操作!" << 1;
        QTest::newRow("opening receipt after init")
            << "Kf_StartStockIn"
            << "1"
            << "1" << 4 << "系统初始化已经完成,不允许进行期初数据录入操作!" << 1;
        QTest::newRow("opening closing after init") << "Kf_StartChalk"
                                                    << "1"
                                                    << "1" << 4 << "系统初始化已经完成,不允许进行期初结帐操作!" << 1;
        QTest::newRow("init finish twice") << "Kf_StartFinish"
                                           << "1"
                                           << "1" << 4 << "系统初始化已经完成!" << 1;
        // After the initialisation the month-end close and the tidy-up open their windows.
        QTest::newRow("month closing after init") << "Kf_MonthCheck"
                                                  << "1"
                                                  << "1" << 4 << "" << 0;
        QTest::newRow("month closing before init") << "Kf_MonthCheck"
                                                   << "0"
                                                   << "1" << 4 << "系统未完成初始化操作,不允许进行月末结帐操作!" << 1;
        QTest::newRow("tidy stock before init") << "Kf_RepariNowQuan"
                                                << "0"
                                                << "1" << 4 << "系统初始化未完成,不允许进行整理现存量!" << 1;
        QTest::newRow("init as True") << "Kf_RepariNowQuan"
                                      << "True"
                                      << "1" << 4 << "" << 0;
        QTest::newRow("receipts by purchasing") << "Kf_BalanceMateIn"
                                                << "0"
                                                << "0" << 4 << "材料入库单不由仓库管理系统生成,不允许查看!" << 1;
        // Passed, the settlement's receipt list opens with its dialog.
        QTest::newRow("receipts by warehouse 1.0") << "Kf_BalanceMateIn"
                                                   << "0"
                                                   << " 1.0 " << 4 << "" << 0;
        QTest::newRow("an earlier period open") << "Kf_MaterialIn"
                                                << "0"
                                                << "1" << 3 << "登录日期不在当前会计期间(2026-4)!" << 4;
        QTest::newRow("hand settlement, period open") << "Kf_HandBalance"
                                                      << "0"
                                                      << "1" << 4 << "" << 0;
        QTest::newRow("auto settlement, all closed") << "Kf_AutoBanlance"
                                                     << "0"
                                                     << "1" << 12 << "没有未结帐的会计期间!" << 4;
        QTest::newRow("unreadable init value") << "Kf_StartInput"
                                               << "abc"
                                               << "1" << 4 << nf << 4;
    }
    void preconditions()
    {
        QFETCH(QString, key);
        QFETCH(QString, kfInit);
        QFETCH(QString, receipts);
        QFETCH(int, closedUpTo);
        QFETCH(QString, message);
        QFETCH(int, icon);
        setOption("KFInit", kfInit);
        setOption("Chhs_ClrkdKfsc", receipts);
        closePeriods(closedUpTo);
        SectionCreation created = createSectionLibrary(kStockvaleClassId);
        QVERIFY2(created, qPrintable(created.error));
        TestDialogScript script;
        if (message.isEmpty()) {
            // The window opens modeless (a list with its condition dialog modal over it, closed
            // here), and the function ends complete.
            static const QHash<QString, QString> windows = {
                {QStringLiteral("Kf_MonthCheck"), QStringLiteral("KF_FrmCheck")},
                {QStringLiteral("Kf_RepariNowQuan"), QStringLiteral("KF_ModifyNowQuan")},
                {QStringLiteral("Kf_BalanceMateIn"), QStringLiteral("DocumentListWindow")},
                {QStringLiteral("Kf_HandBalance"), QStringLiteral("Balance_KF_HandBalance")}};
            const QString window = windows.value(key);
            if (window == QLatin1String("DocumentListWindow") || window == QLatin1String("Balance_KF_HandBalance"))
                script.form(QStringLiteral("QueryDialog"), [](QWidget& w) { w.close(); });
            created.instance->Zxxymk(key);
            QVERIFY2(script.finished(), qPrintable(script.report()));
            QWidget* shown = nullptr;
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->objectName() == window && w->isVisible())
                    shown = w;
            QVERIFY(shown);
            shown->close();
            QCOMPARE(logRows(), (QStringList {gnms(key) + "|进入", gnms(key) + "|完成"}));
            return;
        }
        script.message(message);
        created.instance->Zxxymk(key);
        QCOMPARE(script.log().size(), 1);
        QCOMPARE(script.log().first().text, message);
        QCOMPARE(script.log().first().icon, icon);
        const auto* row = [&]() -> const stockvale::FunctionRow* {
            for (const auto& r : stockvale::functionTable())
                if (r.key == key)
                    return &r;
            return nullptr;
        }();
        QVERIFY(row);
        QCOMPARE(logRows(), QStringList {gnms(row->rightsKey.isEmpty() ? key : row->rightsKey) + "|进入"});
    }

    // The warehouse build of the rights check and usage log, called as the
    // forms call it.
    void rightsCheckModes_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("entry");
        QTest::addColumn<bool>("message");
        QTest::addColumn<bool>("result");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QStringList>("rows");
        const QString refused = kRefused;
        QTest::newRow("granted, logged") << "Kf_StockIn_edit" << 1 << true << true << true << ""
                                         << QStringList {"采购入库单编辑|进入"};
        QTest::newRow("log only returns false")
            << "Kf_StockIn" << 2 << false << true << false << "" << QStringList {"采购入库单|完成"};
        QTest::newRow("check only writes nothing")
            << "Kf_StockIn_edit" << 3 << true << true << true << "" << QStringList {};
        QTest::newRow("refused, silent") << "Kf_StockIn_check" << 1 << true << false << false << "" << QStringList {};
        QTest::newRow("refused, told") << "Kf_StockIn_check" << 1 << true << true << false << refused << QStringList {};
        QTest::newRow("other mode") << "Kf_StockIn_edit" << 4 << true << true << false << "" << QStringList {};
        QTest::newRow("log under the trimmed key")
            << " Kf_DBD " << 2 << false << true << false << "" << QStringList {"调拨单|完成"};
    }
    void rightsCheckModes()
    {
        QFETCH(QString, key);
        QFETCH(int, mode);
        QFETCH(bool, entry);
        QFETCH(bool, message);
        QFETCH(bool, result);
        QFETCH(QString, shown);
        QFETCH(QStringList, rows);
        QString error;
        QVERIFY2(stockvale::stockvaleFrame().InitLibrary(&error), qPrintable(error));
        LibraryFrame& f = stockvale::stockvaleFrame();
        TestDialogScript script;
        if (!shown.isEmpty())
            script.message(shown);
        QCOMPARE(f.CheckFunctionRight(key, f.login().OperatorCode, mode, entry, message), result);
        QCOMPARE(logRows(), rows);
        if (!shown.isEmpty()) {
            QCOMPARE(script.log().first().text, shown);
            QCOMPARE(script.log().first().icon, 4);
        }
    }

    // Windows given to the keys: an entry form opens for a new document and
    // its "完成" row follows when it closes; a modeless entry logs "完成" at
    // once; a list and its query dialog; the business-type summary stays
    // open before the not-finished message.
    void windows()
    {
        QString error;
        QVERIFY2(stockvale::stockvaleFrame().InitLibrary(&error), qPrintable(error));
        auto& d = stockvale::ckPublicDispatcher();
        QString seenMode;
        QVERIFY(d.setWindow("Kf_StockIn", [&](LibraryFrame& f) {
            auto* w = new EntryForm(f);
            seenMode = w->openMode;
            return w;
        }));
        {
            TestDialogScript script;
            script.form<EntryForm>([&](EntryForm& f) {
                QCOMPARE(logRows(), QStringList {"采购入库单编辑|进入"});
                f.accept();
            });
            stockvale::CKPublic().Zxxymk("Kf_StockIn");
        }
        QCOMPARE(seenMode, QStringLiteral("1"));
        QCOMPARE(logRows(), (QStringList {"采购入库单编辑|进入", "采购入库单|完成"}));

        conn->exec(QStringLiteral("DELETE FROM System_Log"));
        QPointer<QWidget> transfer;
        QVERIFY(d.setWindow("Kf_DBD", [&](LibraryFrame& f) { return transfer = new EntryForm(f); }));
        stockvale::CKPublic().Zxxymk("Kf_DBD");
        QVERIFY(transfer && transfer->isVisible());
        QCOMPARE(logRows(), (QStringList {"调拨单编辑|进入", "调拨单|完成"}));
        delete transfer;

        conn->exec(QStringLiteral("DELETE FROM System_Log"));
        QVERIFY((d.setList<StockList, StockQuery>("Kf_StockInList")));
        QPointer<StockList> list;
        {
            TestDialogScript script;
            script.form<StockQuery>([&](StockQuery& q) {
                list = qobject_cast<StockList*>(q.parentWidget());
                q.box->setText("01");
                q.accept();
            });
            stockvale::CKPublic().Zxxymk("Kf_StockInList");
        }
        QVERIFY(list && list->isVisible());
        QCOMPARE(list->loads, QStringList {"01%"});
        QCOMPARE(logRows(), (QStringList {"采购入库单列表|进入", "采购入库单列表|完成"}));
        // Opened again while the list is open: the same list, its dialog
        // again with the boxes as left.
        const int made = StockList::made;
        {
            TestDialogScript script;
            script.form<StockQuery>([&](StockQuery& q) {
                QCOMPARE(q.parentWidget(), list.data());
                QCOMPARE(q.box->text(), QStringLiteral("01"));
                q.box->setText("02");
                q.accept();
            });
            stockvale::CKPublic().Zxxymk("Kf_StockInList");
        }
        QCOMPARE(StockList::made, made);
        QCOMPARE(list->loads, (QStringList {"01%", "02%"}));
        delete list;

        conn->exec(QStringLiteral("DELETE FROM System_Log"));
        QPointer<QWidget> summary;
        // A factory that shows its window and then fails: the window stays open, the library's
        // not-finished message follows and no "完成" row is written.
        QVERIFY(d.setWindow("Kf_TransactSum", [&](LibraryFrame&) -> QWidget* {
            summary = new QWidget;
            SectionDispatcher::showWindow(summary, ShowMode::Modeless);
            throw std::runtime_error("function not finished");
        }));
        {
            TestDialogScript script;
            script.message(kNotFinished);
            stockvale::CKPublic().Zxxymk("Kf_TransactSum");
        }
        QVERIFY(summary && summary->isVisible());
        QCOMPARE(logRows(), QStringList {"业务类型汇总表|进入"});
        delete summary;
    }

    // The accounting item lookup: leaf items of the handed class by code,
    // located by the beginning of a code before that of a name.
    void itemLookup_data()
    {
        QTest::addColumn<QString>("seed");
        QTest::addColumn<QString>("code");   // the item chosen with OK
        QTest::newRow("empty text: first item") << ""
                                                << "0101";
        QTest::newRow("by code") << " 0103 "
                                 << "0103";
        QTest::newRow("by name") << "胶"
                                 << "0104";
        QTest::newRow("code before an earlier name") << "0104"
                                                     << "0104";
        QTest::newRow("by name, same case") << "ab"
                                            << "0103";
        QTest::newRow("letter case counts") << "Ab"
                                            << "0101";
        QTest::newRow("no match keeps the first") << "zz"
                                                  << "0101";
    }
    void itemLookup()
    {
        QFETCH(QString, seed);
        QFETCH(QString, code);
        conn->exec(QStringLiteral("DELETE FROM cwzz_item"));
        const struct
        {
            const char* cls;
            const char* code;
            const char* name;
            int quantity;
            const char* measure;
            const char* end;
        } items[] = {{"01", "01", "材料", 0, "", "0"},
                     {"01", "0101", "0104 纸张", 1, "kg", "1"},
                     {"01", "0103", "abc", 0, nullptr, "1"},
                     {"01", "0104", "胶水", 0, "桶", "1"},
                     {"02", "0201", "其它", 0, "", "1"}};
        for (const auto& i : items)
            conn->exec(
                QStringLiteral("INSERT INTO cwzz_item (ItemClassCode, ItemCode, ItemName, QuantityFlag, Measure, "
                               "EndFlag) VALUES (?, ?, ?, ?, ?, ?)"),
                {i.cls, i.code, QString::fromUtf8(i.name), i.quantity,
                 i.measure ? QVariant(QString::fromUtf8(i.measure)) : QVariant(), i.end});
        QString error;
        QVERIFY2(stockvale::stockvaleFrame().InitLibrary(&error), qPrintable(error));
        HandOver& h = stockvale::stockvaleFrame().handOver();
        h.condition = QStringLiteral("01");
        h.seed = seed;
        stockvale::XT_ItemHelp help(stockvale::stockvaleFrame());
        help.load();
        Grid& g = *help.CzxsGrid();
        QCOMPARE(g.rows() - g.fixedRows(), 3);
        // The template's layout: code, name, quantity mark, unit.
        QCOMPARE(g.textMatrix(g.fixedRows(), 1), QStringLiteral("0104 纸张"));
        QCOMPARE(g.textMatrix(g.fixedRows(), 2), QStringLiteral("√"));
        QCOMPARE(g.textMatrix(g.fixedRows(), 3), QStringLiteral("kg"));
        QCOMPARE(g.textMatrix(g.fixedRows() + 1, 2), QString());
        help.ChooseItem();
        QCOMPARE(h.code, code);
        QCOMPARE(h.name, g.textMatrix(g.row(), 1));
        stockvale::XT_ItemHelp again(stockvale::stockvaleFrame());
        again.load();
        again.cancel();
        QCOMPARE(h.code, QString());
        QCOMPARE(h.name, QString());
    }

    // Neither Enter nor Esc closes the accounting item lookup from its search box or its list:
    // neither key is its default or its cancel button.
    void itemLookupKeepsKeys_data()
    {
        QTest::addColumn<QString>("focus");
        QTest::addColumn<int>("key");
        for (const char* focus : {"CodeText", "CzxsGrid"}) {
            QTest::addRow("Esc in %s", focus) << focus << int(Qt::Key_Escape);
            QTest::addRow("Enter in %s", focus) << focus << int(Qt::Key_Return);
        }
    }
    void itemLookupKeepsKeys()
    {
        QFETCH(QString, focus);
        QFETCH(int, key);
        QString error;
        QVERIFY2(stockvale::stockvaleFrame().InitLibrary(&error), qPrintable(error));
        stockvale::stockvaleFrame().handOver().condition = QStringLiteral("01");
        stockvale::XT_ItemHelp help(stockvale::stockvaleFrame());
        help.load();
        help.show();
        QVERIFY(QTest::qWaitForWindowExposed(&help));
        QWidget* w = focus == QLatin1String("CodeText") ? static_cast<QWidget*>(help.CodeText())
                                                        : static_cast<QWidget*>(help.CzxsGrid());
        help.activateWindow();
        w->setFocus();
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : w, Qt::Key(key));
        QVERIFY(help.isVisible());
        QCOMPARE(help.result(), 0);
    }

    // The fixed-order lookup lists the rows in the statement's order, never
    // sorts on a title click, takes the handed condition at its "#" marker,
    // drops a handed query override when told to and hands the chosen row back.
    void fixedOrderLookup()
    {
        itemLookup(QStringLiteral("KF_Fixed"),
                   QStringLiteral("SELECT ItemCode, ItemName FROM cwzz_item WHERE ItemClassCode = # ORDER BY "
                                  "ItemCode DESC"),
                   QStringLiteral("001"), 1);
        conn->exec(QStringLiteral("INSERT INTO cwzz_item (ItemClassCode, ItemCode, ItemName) VALUES ('02', '0201', "
                                  "'其他类')"));
        QString error;
        QVERIFY2(stockvale::stockvaleFrame().InitLibrary(&error), qPrintable(error));
        LibraryFrame& f = stockvale::stockvaleFrame();
        f.handOver().condition = QStringLiteral("01");
        f.handOver().queryOverride = QStringLiteral("SELECT ItemCode, ItemName FROM cwzz_item WHERE 1 = 0");
        TestDialogScript script;
        script.form<XT_TybmczFrm>([](XT_TybmczFrm& d) {
            Grid& g = *d.CzxsGrid();
            QCOMPARE(g.rows(), g.fixedRows() + 3);   // the items of class "01" only
            QCOMPARE(g.textMatrix(g.fixedRows(), 1), QStringLiteral("0103"));
            QCOMPARE(g.textMatrix(g.fixedRows() + 2, 1), QStringLiteral("0101"));
            // A click on the code's title makes it current and leaves the statement's order.
            const QRect title = g.cellRect(0, 1);
            QTest::mouseClick(g.viewport(), Qt::LeftButton, {}, title.center() - g.viewport()->geometry().topLeft());
            QCOMPARE(g.col(), 1);
            QCOMPARE(g.textMatrix(g.fixedRows(), 1), QStringLiteral("0103"));
            g.setRow(g.fixedRows() + 1);
            d.ChooseRow();
        });
        const LookupResult r = stockvale::ShowFixedOrderLookup(f, QStringLiteral("KF_Fixed"), QString(), true);
        QCOMPARE(r.code, QStringLiteral("0102"));
        QCOMPARE(f.handOver().code, QStringLiteral("0102"));
        QCOMPARE(f.handOver().name, QStringLiteral("项目0102"));
        QVERIFY(f.handOver().queryOverride.isEmpty());
    }

    // A definition whose code key names no column of its layout: the
    // fixed-order lookup (a smaller window) locates and hands back column 0,
    // the general one hands back no code.
    void keyColumnMissing_data()
    {
        QTest::addColumn<bool>("fixedOrder");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QSize>("twips");
        QTest::newRow("fixed order") << true << QStringLiteral("0102") << QSize(7710, 8100);
        QTest::newRow("general") << false << QString() << QSize(8415, 9015);
    }
    void keyColumnMissing()
    {
        QFETCH(bool, fixedOrder);
        QFETCH(QString, code);
        QFETCH(QSize, twips);
        itemLookup(QStringLiteral("KF_NoCode"),
                   QStringLiteral("SELECT ItemCode, ItemName FROM cwzz_item ORDER BY ItemCode"), QStringLiteral("009"),
                   0);
        QString error;
        QVERIFY2(stockvale::stockvaleFrame().InitLibrary(&error), qPrintable(error));
        LibraryFrame& f = stockvale::stockvaleFrame();
        TestDialogScript script;
        script.form<XT_TybmczFrm>([&](XT_TybmczFrm& d) {
            QCOMPARE(d.size(), QSize(twipsToPixels(twips.width()), twipsToPixels(twips.height())));
            QCOMPARE(d.windowTitle(), QStringLiteral("项目"));
            d.CodeText()->setText(QStringLiteral("0102"));   // pass 1 runs over the code column
            if (fixedOrder)
                QCOMPARE(d.CzxsGrid()->row(), d.CzxsGrid()->fixedRows() + 1);
            d.CzxsGrid()->setRow(d.CzxsGrid()->fixedRows() + 1);
            d.ChooseRow();
        });
        LookupResult r;
        if (fixedOrder) {
            r = stockvale::ShowFixedOrderLookup(f, QStringLiteral("KF_NoCode"), QString());
        } else {
            LookupService service(f.connection(), f.handOver(), LookupProfile::of(f), LookupContext::of(f));
            r = service.show(0, QStringLiteral("KF_NoCode"), QString());
        }
        QVERIFY2(script.finished(), qPrintable(script.report()));
        QCOMPARE(r.code, code);
        QCOMPARE(r.name, QStringLiteral("项目0102"));
    }

    // The creation runs the warehouse options' loading: a later creation
    // sees a changed option.
    void creationLoadsStockOptions()
    {
        setOption("KF_Batch", QStringLiteral("1"));
        SectionCreation created = createSectionLibrary(kStockvaleClassId);
        QVERIFY2(created, qPrintable(created.error));
        QString error;
        QVERIFY2(stockvale::stockvaleFrame().InitLibrary(&error), qPrintable(error));
        QCOMPARE(stockvale::stockvaleFrame().stockOptions().KF_Batch, 1);
        QCOMPARE(stockvale::stockvaleFrame().stockOptions().KF_Check, 1);
        QCOMPARE(QFileInfo(stockvale::stockvaleFrame().helpFile()).fileName(), QStringLiteral("ckxt.chm"));
        setOption("KF_Batch", QStringLiteral("0"));
        QVERIFY(stockvale::stockvaleFrame().InitLibrary(&error));
        QCOMPARE(stockvale::stockvaleFrame().stockOptions().KF_Batch, 0);
    }
};

QTEST_MAIN(TstStockvale)
#include "tst_stockvale.moc"
