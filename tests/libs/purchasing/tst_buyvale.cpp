// Buyvale as the shell meets it: created by its class identifier with the
// login values the test stores, then asked to open every function of the
// purchasing section; and the opening close of purchase invoices.

#include <QApplication>
#include <QHash>
#include <QDialog>
#include <QPointer>
#include <QTest>

#include <memory>

#include "common/forms/frame/library_frame.h"
#include "database/account/function_tree.h"
#include "libs/purchasing/cg_public.h"
#include "libs/purchasing/opening_close.h"
#include "platform/db/connection.h"
#include "platform/db/procedures.h"
#include "platform/db/transaction.h"
#include "platform/dialogs/dialog_test.h"
#include "platform/plugins/section_library.h"
#include "platform/settings/settings.h"
#include "tests/support/library_fixture.h"

using namespace qorv;

namespace {

const QString kNotFinished = QStringLiteral("此功能有待完善!");
const QString kRefused = QStringLiteral("没有权限,请与管理员联系!   ");

// Stand-ins for the windows the purchasing subsystems build later.
class EntryStandIn : public QDialog
{
    Q_OBJECT
public:
    explicit EntryStandIn(LibraryFrame& frame) : openMode(frame.handOver().openMode) { }
    QString openMode;
};

class ListStandIn : public QWidget, public QueryableList
{
    Q_OBJECT
public:
    explicit ListStandIn(LibraryFrame&) { }
    void applyQuery(const QueryConditions& c) override { loaded = c; }
    QueryConditions loaded;
};

class QueryStandIn : public QDialog
{
    Q_OBJECT
public:
    QueryStandIn(LibraryFrame&, QWidget* list) : QDialog(list) { }
    QueryConditions conditions() const { return {QStringLiteral("BillNum LIKE ?"), {QStringLiteral("CD%")}}; }
};

}   // namespace

class TstBuyvale : public QObject, public test::LibraryFixture
{
    Q_OBJECT

    QString flag()
    {
        return conn
            ->scalar(QStringLiteral("SELECT ItemValue FROM Gy_AccInformation WHERE SystemCode = 'Cg' AND "
                                    "ItemCode = 'Cg_StartAccount'"))
            .toString();
    }

    // The description of a key's function row.
    QString gnms(const QString& key)
    {
        return conn->scalar(QStringLiteral("SELECT gnms FROM Xt_xtgnb WHERE gnsy = ?"), {key}).toString();
    }

    LibraryFrame& startedFrame()
    {
        LibraryFrame& frame = buyvale::buyvaleFrame();
        QString error;
        if (!frame.InitLibrary(&error))
            qFatal("Buyvale start-up failed: %s", qPrintable(error));
        return frame;
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(!test::Installation::templateFile().isEmpty(), "the account-set template was not built");
        openAccountSetAs(QStringLiteral("DBBUY"), QStringLiteral("王五"), QStringLiteral("采购"));
    }

    void cleanupTestCase() { closeAccountSet(); }

    void init()
    {
        saveLogin();
        clearLog();
        conn->exec(QStringLiteral("DELETE FROM Sys_RoleFunction"));
    }

    // Every key of the section's tree through the library created by its
    // class identifier: a function refused shows the refusal and logs
    // nothing; granted, it logs "进入" under the right it checks and, its
    // window not being built, ends in the not-finished message without a
    // "完成" row (the purchase order's window and its list are built: they open). A right key
    // of the tree is no function: it only logs "完成".
    void sectionTreeWalk_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("function");
        QTest::addColumn<bool>("granted");
        int functions = 0;
        for (const account::FunctionRow& r : account::functionRows()) {
            const QString code = QString::fromLatin1(r.gnbm);
            const QString key = QString::fromUtf8(r.gnsy);
            if (!code.startsWith(QLatin1String("11")) || key.isEmpty())
                continue;
            const bool function = code.size() == 6;
            functions += function ? 1 : 0;
            if (function)
                QTest::newRow(qPrintable(key + " refused")) << key << true << false;
            QTest::newRow(qPrintable(key + (function ? " granted" : " right key"))) << key << function << true;
        }
        // The tree has a row for every key but "Cg_ordertype", which opens no
        // window: granted, it shows the not-finished message and, without a
        // function row, logs nothing.
        QCOMPARE(functions, int(buyvale::functionTable().size()) - 1);
        QTest::newRow("Cg_ordertype refused") << "Cg_ordertype" << true << false;
        QTest::newRow("Cg_ordertype granted") << "Cg_ordertype" << true << true;
    }
    void sectionTreeWalk()
    {
        QFETCH(QString, key);
        QFETCH(bool, function);
        QFETCH(bool, granted);
        QString rightsKey = key;
        for (const buyvale::FunctionRow& r : buyvale::functionTable())
            if (r.key == key && !r.rightsKey.isEmpty())
                rightsKey = r.rightsKey;
        if (granted)
            test::Installation::grantRight(*conn, QStringLiteral("01"), rightsKey);

        SectionCreation created = createSectionLibrary(kBuyvaleClassId);
        QVERIFY2(created, qPrintable(created.error));
        QCOMPARE(created.library, QStringLiteral("Buyvale"));
        TestDialogScript script;
        if (granted && key == QLatin1String("Cg_orderinput")) {
            // The purchase order opens on a new order (its right checked and logged again);
            // closing it unsaved asks first; the function then ends complete.
            script.form(QStringLiteral("Cg_OrderInput"), [](QWidget& w) { w.close(); });
            script.message(QStringLiteral("单据尚未保存,是否退出?"));
            created.instance->Zxxymk(key);
            QVERIFY2(script.finished(), qPrintable(script.report()));
            const QString entered = QStringLiteral("001|%1|采购系统|进入").arg(gnms(rightsKey));
            QCOMPARE(logRows(),
                     (QStringList {entered, entered, QStringLiteral("001|%1|采购系统|完成").arg(gnms(key))}));
            return;
        }
        // The lists and reports: each opens empty with its condition dialog modal over it; the
        // dialog closed, the function ends complete and the list stays open. The purchase types
        // window opens modeless and the function ends complete at once.
        const QHash<QString, QPair<QString, QString>> lists = {
            {QStringLiteral("Cg_orderlist"), {QStringLiteral("Cg_OrderList"), QStringLiteral("Cg_OrderListQuery")}},
            {QStringLiteral("Cg_xllb"), {QStringLiteral("Cg_GoodsInputList"), QStringLiteral("Cg_GoodsInputQuery")}},
            {QStringLiteral("Cg_thlb"), {QStringLiteral("Cg_GoodsOutputList"), QStringLiteral("Cg_GoodsOutputQuery")}},
            {QStringLiteral("Cg_slmxb"), {QStringLiteral("Cg_PaymentList"), QStringLiteral("Cg_PaymentQuery")}},
            {QStringLiteral("Cg_sltjb"),
             {QStringLiteral("Cg_ReceiptTotalList"), QStringLiteral("Cg_ReciptTotalQuery")}},
            {QStringLiteral("Cg_PurTypeSet"), {QStringLiteral("Cg_PurTypeSet"), QString()}},
        };
        if (granted && lists.contains(key)) {
            const auto [window, dialog] = lists.value(key);
            if (!dialog.isEmpty())
                script.form(dialog, [](QWidget& w) { w.close(); });
            created.instance->Zxxymk(key);
            QVERIFY2(script.finished(), qPrintable(script.report()));
            QCOMPARE(logRows(),
                     (QStringList {QStringLiteral("001|%1|采购系统|进入").arg(gnms(rightsKey)),
                                   QStringLiteral("001|%1|采购系统|完成").arg(gnms(key))}));
            bool listed = false;
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->objectName() == window && w->isVisible()) {
                    listed = true;
                    w->close();
                }
            QVERIFY(listed);
            return;
        }
        if (granted && (key == QLatin1String("Cg_sllr") || key == QLatin1String("Cg_thlr"))) {
            // The receipt and return notices open modelessly on a new notice; the function ends
            // complete at once and the window stays open until closed.
            created.instance->Zxxymk(key);
            const QString window =
                key == QLatin1String("Cg_sllr") ? QStringLiteral("Cg_GoodsInput") : QStringLiteral("Cg_GoodsOutput");
            bool shown = false;
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->objectName() == window && w->isVisible()) {
                    shown = true;
                    script.message(QStringLiteral("单据尚未保存,是否退出?"));
                    w->close();
                }
            QVERIFY(shown);
            QVERIFY2(script.finished(), qPrintable(script.report()));
            const QString entered = QStringLiteral("001|%1|采购系统|进入").arg(gnms(rightsKey));
            QCOMPARE(logRows(),
                     (QStringList {entered, entered, QStringLiteral("001|%1|采购系统|完成").arg(gnms(key))}));
            return;
        }
        if (function)
            script.message(granted ? kNotFinished : kRefused);
        created.instance->Zxxymk(key);
        QVERIFY2(script.finished(), qPrintable(script.report()));

        QStringList expected;
        if (!function)
            expected << QStringLiteral("001|%1|采购系统|完成").arg(gnms(key));
        else if (granted && !gnms(rightsKey).isEmpty())
            expected << QStringLiteral("001|%1|采购系统|进入").arg(gnms(rightsKey));
        QCOMPARE(logRows(), expected);
        for (const ShownPrompt& p : script.log()) {
            QCOMPARE(p.title, QStringLiteral("采购管理"));
            QCOMPARE(p.icon, int(kIconError));
        }
    }

    // Keys once their windows are given: an entry form opens on a new
    // document; a modal one logs "完成" when it closes, a modeless one at
    // once; a list opens with its query dialog, whose OK loads it, and
    // opened again while open shows the same list and its dialog again. A key
    // with a leading blank matches nothing and logs only "完成"; a blank
    // key does nothing.
    void windowsAndKeysWithoutRows()
    {
        startedFrame();
        SectionDispatcher& d = buyvale::cgPublicDispatcher();
        QString openMode;
        QVERIFY(d.setWindow("Cg_orderinput", [&](LibraryFrame& f) {
            auto* w = new EntryStandIn(f);
            openMode = w->openMode;
            return w;
        }));
        QPointer<QWidget> receipt;
        QVERIFY(d.setWindow("Cg_sllr", [&](LibraryFrame&) { return receipt = new QWidget; }));
        QVERIFY((d.setList<ListStandIn, QueryStandIn>("Cg_orderlist")));
        for (const char* right : {"Cg_orderinput_edit", "Cg_sllr_edit", "Cg_orderlist"})
            test::Installation::grantRight(*conn, QStringLiteral("01"), QString::fromLatin1(right));

        buyvale::CGPublic library;
        {
            TestDialogScript script;
            script.form<EntryStandIn>([](EntryStandIn& w) { w.accept(); });
            library.Zxxymk("Cg_orderinput");
        }
        QCOMPARE(openMode, QStringLiteral("1"));
        library.Zxxymk("Cg_sllr");
        QVERIFY(receipt && receipt->isVisible());
        QPointer<ListStandIn> list;
        {
            TestDialogScript script;
            script.form<QueryStandIn>([&](QueryStandIn& q) {
                list = qobject_cast<ListStandIn*>(q.parentWidget());
                q.accept();
            });
            library.Zxxymk("Cg_orderlist");
        }
        QVERIFY(list && list->isVisible());
        QCOMPARE(list->loaded.params, QVariantList {"CD%"});
        // Opened again while open: the same list and a new run of its query
        // dialog; the open receipt entry is only shown again.
        const QPointer<QWidget> firstReceipt = receipt;
        {
            TestDialogScript script;
            script.form<QueryStandIn>([&](QueryStandIn& q) {
                QCOMPARE(q.parentWidget(), list.data());
                q.reject();
            });
            library.Zxxymk("Cg_orderlist");
            library.Zxxymk("Cg_sllr");
        }
        QCOMPARE(receipt, firstReceipt);
        library.Zxxymk(" Cg_orderlist");
        library.Zxxymk("  ");
        QCOMPARE(logRows(),
                 (QStringList {"001|采购订单编辑|采购系统|进入", "001|采购订单|采购系统|完成",
                               "001|收料通知单编辑|采购系统|进入", "001|收料通知单|采购系统|完成",
                               "001|采购订单列表|采购系统|进入", "001|采购订单列表|采购系统|完成",
                               "001|采购订单列表|采购系统|进入", "001|采购订单列表|采购系统|完成",
                               "001|收料通知单编辑|采购系统|进入", "001|收料通知单|采购系统|完成",
                               "001|采购订单列表|采购系统|完成"}));
        delete receipt;
        delete list;
    }

    // The opening close of purchase invoices, step after step on one account
    // set: what each attempt shows and what the close flag says afterwards.
    void openingClose_data()
    {
        QTest::addColumn<int>("action");
        QTest::addColumn<QString>("unauditedChecker");   // an opening invoice with this checker; "-": none
        QTest::addColumn<bool>("monthClosed");           // the first period's purchasing month close
        QTest::addColumn<QString>("flagBefore");         // "-": no flag row
        QTest::addColumn<int>("answer");                 // to the question; 0: no question
        QTest::addColumn<QString>("message");            // the message after the question, or the refusal
        QTest::addColumn<QString>("flagAfter");

        QTest::newRow("close") << 1 << "-" << false << "0" << int(kAnswerYes) << "期初结帐完成!"
                               << "1";
        QTest::newRow("close twice: no question") << 1 << "-" << false << "1" << 0 << "期初发票已经结帐!"
                                                  << "1";
        QTest::newRow("close answered No") << 1 << "-" << false << "0" << int(kAnswerNo) << ""
                                           << "0";
        QTest::newRow("unaudited opening invoice (blanks)")
            << 1 << "   " << false << "0" << 0 << "期初发票未全部审核,不能结帐!"
            << "0";
        QTest::newRow("unaudited opening invoice (null)")
            << 1 << "" << false << "0" << 0 << "期初发票未全部审核,不能结帐!"
            << "0";
        QTest::newRow("no flag row") << 1 << "-" << false << "-" << 0 << "公用信息表中未有发票结帐标识!"
                                     << "-";
        QTest::newRow("cancel") << 2 << "-" << false << "1" << int(kAnswerYes) << "取消期初结帐完成!"
                                << "0";
        QTest::newRow("cancel not closed") << 0 << "-" << false << "0" << 0 << "期初尚未结帐，不能取消期初结帐!"
                                           << "0";
        QTest::newRow("cancel after the month close, flag closed")
            << 2 << "-" << true << "1" << 0 << "已进行了月末结帐,不能取消期初结帐!"
            << "1";
        QTest::newRow("cancel with an unaudited invoice")
            << 2 << "" << false << "1" << int(kAnswerYes) << "取消期初结帐完成!"
            << "0";
    }
    void openingClose()
    {
        QFETCH(int, action);
        QFETCH(QString, unauditedChecker);
        QFETCH(bool, monthClosed);
        QFETCH(QString, flagBefore);
        QFETCH(int, answer);
        QFETCH(QString, message);
        QFETCH(QString, flagAfter);

        conn->exec(QStringLiteral("DELETE FROM Cg_InvoiceMain"));
        conn->exec(QStringLiteral("INSERT INTO Cg_InvoiceMain (InvoiceMainID, InvoiceNum, PeriodStarFlag, Checker) "
                                  "VALUES (1, 'FP001', 1, '王五'), (2, 'FP002', 0, NULL)"));
        if (unauditedChecker != QLatin1String("-"))
            conn->exec(QStringLiteral("INSERT INTO Cg_InvoiceMain (InvoiceMainID, InvoiceNum, PeriodStarFlag, Checker) "
                                      "VALUES (3, 'FP003', 1, ?)"),
                       {unauditedChecker.isEmpty() ? QVariant() : QVariant(unauditedChecker)});
        conn->exec(QStringLiteral("DELETE FROM Gy_kjrlb WHERE KjYear = 2026"));
        conn->exec(QStringLiteral("INSERT INTO Gy_kjrlb (KjYear, Period, qsrq, zzrq, CgJzbz, beginflag) "
                                  "VALUES (2026, 1, '2026-01-01', '2026-01-31', ?, 1)"),
                   {monthClosed ? 1 : 0});
        conn->exec(
            QStringLiteral("DELETE FROM Gy_AccInformation WHERE SystemCode = 'Cg' AND ItemCode = 'Cg_StartAccount'"));
        if (flagBefore != QLatin1String("-"))
            conn->exec(QStringLiteral("INSERT INTO Gy_AccInformation (SystemCode, ItemCode, ItemValue, DataType) "
                                      "VALUES ('Cg', 'Cg_StartAccount', ?, 0)"),
                       {flagBefore});

        LibraryFrame& frame = startedFrame();
        {
            TestDialogScript script;
            if (answer != 0)
                script.message(action == 1 ? QStringLiteral("是否期初结帐?") : QStringLiteral("是否取消期初结帐?"),
                               answer);
            if (!message.isEmpty())
                script.message(message);
            buyvale::OpeningInvoiceClose(frame, action);
            QVERIFY2(script.finished(), qPrintable(script.report()));
            QCOMPARE(script.log().size(), int(answer != 0) + int(!message.isEmpty()));
            for (const ShownPrompt& p : script.log())
                QCOMPARE(p.title, QStringLiteral("采购管理"));
        }
        QCOMPARE(flagBefore == QLatin1String("-") ? QStringLiteral("-") : flag(), flagAfter);
    }

    // The close and the procedure run in one transaction: a failure after the
    // procedure has written undoes its write and shows the error's text.
    void openingCloseRollsBackOnFailure()
    {
        conn->exec(QStringLiteral("DELETE FROM Cg_InvoiceMain"));
        conn->exec(QStringLiteral("UPDATE Gy_AccInformation SET ItemValue = '0' WHERE SystemCode = 'Cg' AND "
                                  "ItemCode = 'Cg_StartAccount'"));
        LibraryFrame& frame = startedFrame();
        const Procedure original = ProcedureRegistry::find(QStringLiteral("Cg_Sp_StartAccount"));
        QVERIFY(original);
        ProcedureRegistry::add(
            QStringLiteral("Cg_Sp_StartAccount"), [original](Connection& c, const QVariantList& a) -> QVariantList {
                original(c, a);
                // Written inside the transaction, then the failure.
                const QString written =
                    c.scalar(
                         QStringLiteral("SELECT ItemValue FROM Gy_AccInformation WHERE ItemCode = 'Cg_StartAccount'"))
                        .toString();
                throw DbError(DbError::Other,
                              written == QLatin1String("1") ? QStringLiteral("磁盘空间不足")
                                                            : QStringLiteral("flag not written"));
            });
        {
            TestDialogScript script;
            script.message(QStringLiteral("是否期初结帐?"), kAnswerYes).message(QStringLiteral("磁盘空间不足"));
            buyvale::OpeningInvoiceClose(frame, 1);
            QVERIFY2(script.finished(), qPrintable(script.report()));
            QCOMPARE(script.log().last().icon, int(kIconError));
        }
        ProcedureRegistry::add(QStringLiteral("Cg_Sp_StartAccount"), original);
        QCOMPARE(flag(), QStringLiteral("0"));
    }

    // The procedure checks again inside the caller's transaction: an opening
    // invoice unaudited after the user was asked stops the close, and the
    // flag stays open.
    void procedureChecksAgain()
    {
        conn->exec(QStringLiteral("DELETE FROM Cg_InvoiceMain"));
        conn->exec(QStringLiteral("INSERT INTO Cg_InvoiceMain (InvoiceMainID, InvoiceNum, PeriodStarFlag, Checker) "
                                  "VALUES (1, 'FP001', 1, ' ')"));
        conn->exec(QStringLiteral("UPDATE Gy_AccInformation SET ItemValue = '0' WHERE SystemCode = 'Cg' AND "
                                  "ItemCode = 'Cg_StartAccount'"));
        LibraryFrame& frame = startedFrame();
        Connection& c = frame.connection();
        try {
            Transaction tx(c);
            c.callProcedure(QStringLiteral("Cg_Sp_StartAccount"), {2026, 1, QStringLiteral("王五")});
            tx.commit();
            QFAIL("the close passed an unaudited opening invoice");
        } catch (const DbError& e) {
            QCOMPARE(e.text(), QStringLiteral("期初发票未全部审核,不能结帐!"));
        }
        QCOMPARE(flag(), QStringLiteral("0"));
        conn->exec(QStringLiteral("UPDATE Cg_InvoiceMain SET Checker = '王五'"));
        {
            Transaction tx(c);
            c.callProcedure(QStringLiteral("Cg_Sp_StartAccount"), {2026, 1, QStringLiteral("王五")});
            tx.commit();
        }
        QCOMPARE(flag(), QStringLiteral("1"));
        {
            Transaction tx(c);
            c.callProcedure(QStringLiteral("Cg_Sp_StartAccount"), {2026});
            tx.commit();
        }
        QCOMPARE(flag(), QStringLiteral("0"));
    }
};

QTEST_MAIN(TstBuyvale)
#include "tst_buyvale.moc"
