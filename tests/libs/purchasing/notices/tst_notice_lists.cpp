// The receipt and return notice lists on a fresh account set: notices found through their
// condition dialogs (dates, numbers completed from short ones, a hostile text with LIKE's
// wildcards found as typed, supplier by code or name, class, material, department, type, the
// audit states), each list keeping to its bill code and to makers of the roles below the
// operator's; the return list's quantity and amount shown with the sign reversed; deletes
// refused while audited, posted or weighed and done whole otherwise; handling refused once a
// receipt made from the notice is settled; the notice window opened on the list's notice, a
// change it saves bringing the refresh question; the notice windows paging through their own kind and role whether
// opened from a list or the menu, a notice never rewritten as the other kind; a list delete
// racing an audit in two processes.

#include <QAction>
#include <QApplication>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include "common/forms/controls/ftextbox.h"
#include "common/forms/frame/library_frame.h"
#include "common/forms/frame/library_profile.h"
#include "libs/purchasing/notices/cg_notice_input.h"
#include "libs/purchasing/notices/notice_list_hooks.h"
#include "libs/purchasing/notices/notice_lists.h"
#include "platform/db/connection.h"
#include "platform/db/record_set.h"
#include "platform/db/retry.h"
#include "platform/db/transaction.h"
#include "platform/dialogs/dialog_test.h"
#include "tests/support/stock_fixture.h"
#include "tests/libs/purchasing/purchasing_rows.h"
#include "tests/support/document_list_test.h"
#include "tests/support/installation.h"
#include "tests/support/library_fixture.h"
#include "tests/support/screenshots.h"
#include "tests/support/shown_decimals.h"
#include "tests/support/worker_main.h"

#include <functional>
#include <cstdio>

using namespace qorv;
using namespace qorv::buyvale;

namespace {

struct StoredNotice
{
    qint64 id;
    const char* bill;
    const char* number;
    QDate date;
    const char* supplier;
    QStringList materials;
    QString maker;
    QVariant checker;   // a null QVariant: no value stored
    QVariant poster;
    const char* dept = "";
    const char* purType = "";
    const char* order = "";
};

void addNotice(Connection& c, const StoredNotice& n, double quantity = 10, double money = 25)
{
    Transaction tx(c);
    c.exec("INSERT INTO Cg_PurReciptMain (PurReciptMainID, BillCode, PurReciptNum, PurReciptDate, SupplierCode, "
           "Maker, Checker, ChalkitupMan, DeptCode, PurTypeCode, OrderFormNum, OrderFormMainID, ReturnSourceNum) "
           "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
           {n.id, QString::fromLatin1(n.bill), QString::fromUtf8(n.number), n.date, QString::fromLatin1(n.supplier),
            n.maker, n.checker, n.poster, QString::fromLatin1(n.dept), QString::fromLatin1(n.purType),
            QString::fromLatin1(n.order), QString::number(n.id * 100), QStringLiteral("SL%1").arg(n.id)});
    int line = 0;
    for (const QString& m : n.materials)
        c.exec("INSERT INTO Cg_PurReciptSub (PurReciptMainID, PurReciptSubID, Mnumber, Quantity, Price, "
               "PurReciptMoney, IsPonderation, PonderationOver) VALUES (?, ?, ?, ?, 2.5, ?, ?, '0')",
               {n.id, ++line, m, quantity, money, line == 1 ? 1 : 0});
    tx.commit();
}

// A stored audit as one conditional update, as the notice's state service writes it.
bool auditNotice(Connection& c, qint64 id)
{
    return c.exec(
               "UPDATE Cg_PurReciptMain SET Checker = ? WHERE PurReciptMainID = ? AND TRIM(COALESCE(Checker, '')) = ''",
               {QStringLiteral("主管.李四"), id})
        == 1;
}

int worker(const QStringList& args)
{
    // args: database, "delete" or "audit", notice id
    Connection c = test::openSuite(args.at(0));
    const qint64 id = args.at(2).toLongLong();
    bool done = false;
    if (args.at(1) == QLatin1String("delete")) {
        done = deleteNoticeFromList(c, receiptNoticeBill, id).kind == ListDeleteOutcome::Done;
    } else {
        done = withRetry(c, [&] {
            Transaction tx(c);
            const bool audited = auditNotice(c, id);
            tx.commit();
            return audited;
        });
    }
    std::printf("%s\n", done ? "done" : "refused");
    return 0;
}

}   // namespace

class TstNoticeLists : public QObject, public test::LibraryFixture
{
    Q_OBJECT

    std::unique_ptr<LibraryFrame> frame;

    template <class List, class Query> test::OpenedList<List, Query> openList()
    {
        return test::openDocumentList<List, Query>(*frame);
    }

    template <class O> static void runQuery(O& o) { test::runListQuery(o); }

    static QList<qint64> listedIds(const DocumentListWindow& l) { return test::listedDocumentIds(l); }
    static int rowsOf(const DocumentListWindow& l, qint64 id) { return test::listedRows(l, id); }
    static QString cellOf(const DocumentListWindow& l, qint64 id, const char* key, int nth = 0)
    {
        return test::listedCell(l, id, key, nth);
    }

    int count(const char* sql, qint64 id) { return conn->scalar(sql, {id}).toInt(); }

    // What the notice window a list opened was opened on, and the notices it pages through.
    struct Opened
    {
        QString mode;
        qint64 id = 0;
        bool handling = false;
        QVector<qint64> paged;
    };

    // The notice window the list opens next, as the buyer meets it: what it opened on is added
    // to `openings`, then `act` runs on it (pressing its keys), then it is closed.
    static void expectNoticeWindow(TestDialogScript& script, QList<Opened>& openings,
                                   std::function<void(Cg_NoticeInput&)> act = {})
    {
        script.form<Cg_NoticeInput>([&openings, act](Cg_NoticeInput& w) {
            openings << Opened {w.openMode(), w.documentId(), w.handling(), w.idList()};
            if (act)
                act(w);
            w.close();
        });
    }

    // A number typed short is completed when the buyer leaves its box; the other texts are
    // searched as typed, so the case leaves the box only for the short number.
    static void leaveIfShortNumber(QueryDialog& q, int box)
    {
        if (QTest::currentDataTag() == QByteArray("number completed from a short one"))
            emit q.LrText(box)->LostFocus();
    }

    void addNotices()
    {
        Connection& c = *conn;
        const QDate day(2026, 5, 20);
        const QString me = QStringLiteral("张三"), chief = QStringLiteral("主管.王五");
        addNotice(
            c, {1, "1104", "SL00000001", day, "S1", {"M1", "M2"}, me, QString(), QString(), "D1", "T1", "CD00000001"});
        addNotice(c, {2, "1104", "SL00000002", QDate(2026, 5, 18), "S2", {"M1"}, me, chief, QString(), "", "T2"});
        addNotice(c, {3, "1104", "SL00000012", day, "S2", {"M2"}, me, chief, chief});
        // No state values stored, and a number holding LIKE's wildcards, the escape and a quote.
        addNotice(c, {4, "1104", "SL'O 100%_a!", day, "S1", {"M1"}, me, QVariant(), QVariant()});
        // What the typed text would also find were its wildcards left as wildcards.
        addNotice(c, {5, "1104", "SL100XYa", day, "S1", {"M1"}, me, QString(), QString()});
        // Another maker, whose role the operator's does not list.
        addNotice(c, {6, "1104", "SL00000006", day, "S1", {"M1"}, QStringLiteral("王五"), QString(), QString()});
        // Return notices: quantity and amount stored negative.
        addNotice(c, {11, "1105", "TH00000011", day, "S1", {"M1", "M2"}, me, QString(), QString(), "D1"}, -5, -50);
        addNotice(c, {12, "1105", "TH00000012", day, "S2", {"M2"}, me, chief, QString()}, -3, -30);
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(!test::Installation::templateFile().isEmpty(), "the account-set template was not built");
        openAccountSetAs(QStringLiteral("DBNOTICELIST"), QStringLiteral("张三"), QStringLiteral("采购"));
        addOperator(QStringLiteral("003"), QStringLiteral("王五"), QStringLiteral("03"), QStringLiteral("仓管"));
        for (const char* key : {"Cg_sllr_edit", "Cg_thlr_edit", "Cg_sllr_check", "Cg_thlr_check"})
            test::Installation::grantRight(*conn, QStringLiteral("01"), QString::fromLatin1(key));
        addCalendar(*conn, 2026);
        Connection& c = *conn;
        c.exec("INSERT INTO Gy_Department (DeptCode, DeptName) VALUES ('D1', ?)", {QStringLiteral("采购部")});
        c.exec("INSERT INTO Cg_PurSort (PurSortCode, PurSortName) VALUES ('01', ?), ('0101', ?), ('02', ?)",
               {QStringLiteral("纸张"), QStringLiteral("铜版纸"), QStringLiteral("油墨")});
        c.exec("INSERT INTO Cg_PurType (PurTypeCode, PurTypeName) VALUES ('T1', ?), ('T2', ?)",
               {QStringLiteral("普通采购"), QStringLiteral("紧急采购")});
        test::addPurchasingRows(c, {{"M1", "0101"}, {"M2", "02"}});
        saveLogin(QStringLiteral("001"), QStringLiteral("01"), QStringLiteral("2026-05-20"));
    }
    void cleanupTestCase()
    {
        frame.reset();
        closeAccountSet();
    }
    void init()
    {
        frame = test::startedBuyvale();
        Connection& c = *conn;
        for (const char* t : {"Gy_InOutSub", "Gy_InOutMain", "Cg_PurReciptSub", "Cg_PurReciptMain"})
            c.exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
        // The operator's role lists itself: he sees his own notices, not those of role 03.
        c.exec("DELETE FROM Sys_RoleRole");
        c.exec("INSERT INTO Sys_RoleRole (RoleCode, RoleCodeSub) VALUES ('01', '01')");
        addNotices();
    }

    // Each case sets one box (and the "from" date) or an audit choice in the receipt notice
    // dialog, as the buyer would, and lists the notices found.
    void receiptNoticesFound_data()
    {
        QTest::addColumn<QString>("from");   // box 0; box 1 stays at the login date
        QTest::addColumn<int>("box");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("option");
        QTest::addColumn<QList<qint64>>("ids");
        const QString day = QStringLiteral("2026-05-20"), may = QStringLiteral("2026-05-01");
        QTest::newRow("the login date") << day << -1 << QString() << -1 << QList<qint64> {1, 3, 4, 5};
        QTest::newRow("from an earlier date")
            << QStringLiteral("2026-05-18") << -1 << QString() << -1 << QList<qint64> {1, 2, 3, 4, 5};
        QTest::newRow("no from date") << QString() << -1 << QString() << -1 << QList<qint64> {1, 2, 3, 4, 5};
        QTest::newRow("number completed from a short one")
            << may << 2 << QStringLiteral("12") << -1 << QList<qint64> {3};
        QTest::newRow("part of a number") << may << 2 << QStringLiteral("0000000") << -1 << QList<qint64> {1, 2};
        QTest::newRow("hostile text found as typed")
            << may << 2 << QStringLiteral("100%_a!") << -1 << QList<qint64> {4};
        QTest::newRow("a lone % is a character") << may << 2 << QStringLiteral("%") << -1 << QList<qint64> {4};
        QTest::newRow("a quote is a character") << may << 2 << QStringLiteral("L'O") << -1 << QList<qint64> {};
        QTest::newRow("order number") << may << 4 << QStringLiteral("CD00000001") << -1 << QList<qint64> {1};
        QTest::newRow("supplier checked into its tag")
            << may << 5 << QStringLiteral("S2") << -1 << QList<qint64> {2, 3};
        QTest::newRow("supplier by its name")
            << may << 5 << QStringLiteral("纸业供应商") << -1 << QList<qint64> {1, 4, 5};
        QTest::newRow("class begins with") << may << 6 << QStringLiteral("01") << -1 << QList<qint64> {1, 2, 4, 5};
        QTest::newRow("material") << may << 7 << QStringLiteral("M2") << -1 << QList<qint64> {1, 3};
        QTest::newRow("department") << may << 8 << QStringLiteral("D1") << -1 << QList<qint64> {1};
        QTest::newRow("purchase type") << may << 11 << QStringLiteral("紧急采购") << -1 << QList<qint64> {2};
        QTest::newRow("all states") << may << -1 << QString() << 0 << QList<qint64> {1, 2, 3, 4, 5};
        QTest::newRow("not audited (no value is not audited)")
            << may << -1 << QString() << 1 << QList<qint64> {1, 4, 5};
        QTest::newRow("audited") << may << -1 << QString() << 2 << QList<qint64> {2, 3};
    }
    void receiptNoticesFound()
    {
        QFETCH(QString, from);
        QFETCH(int, box);
        QFETCH(QString, text);
        QFETCH(int, option);
        QFETCH(QList<qint64>, ids);
        auto o = openList<Cg_GoodsInputList, Cg_GoodsInputQuery>();
        QCOMPARE(o.list->dataRows(), 0);
        QCOMPARE(o.query->text(0), QStringLiteral("2026-05-20"));
        QCOMPARE(o.query->text(1), QStringLiteral("2026-05-20"));
        o.query->setText(0, from);
        if (box >= 0) {
            o.query->setText(box, text);
            leaveIfShortNumber(*o.query, box);
        }
        if (option >= 0)
            o.query->option(option)->setChecked(true);
        runQuery(o);
        QCOMPARE(listedIds(*o.list), ids);
    }

    // The same for the return notice dialog; the return list never shows receipt notices.
    void returnNoticesFound_data()
    {
        QTest::addColumn<int>("box");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("option");
        QTest::addColumn<QList<qint64>>("ids");
        QTest::newRow("every return") << -1 << QString() << -1 << QList<qint64> {11, 12};
        QTest::newRow("number completed from a short one") << 2 << QStringLiteral("12") << -1 << QList<qint64> {12};
        QTest::newRow("hostile number") << 2 << QStringLiteral("%_!") << -1 << QList<qint64> {};
        QTest::newRow("receipt notice returned against") << 3 << QStringLiteral("SL11") << -1 << QList<qint64> {11};
        QTest::newRow("supplier") << 6 << QStringLiteral("S2") << -1 << QList<qint64> {12};
        QTest::newRow("material") << 8 << QStringLiteral("M1") << -1 << QList<qint64> {11};
        QTest::newRow("department") << 10 << QStringLiteral("D1") << -1 << QList<qint64> {11};
        QTest::newRow("not audited") << -1 << QString() << 1 << QList<qint64> {11};
        QTest::newRow("audited") << -1 << QString() << 2 << QList<qint64> {12};
    }
    void returnNoticesFound()
    {
        QFETCH(int, box);
        QFETCH(QString, text);
        QFETCH(int, option);
        QFETCH(QList<qint64>, ids);
        auto o = openList<Cg_GoodsOutputList, Cg_GoodsOutputQuery>();
        if (box >= 0) {
            o.query->setText(box, text);
            leaveIfShortNumber(*o.query, box);
        }
        if (option >= 0)
            o.query->option(option)->setChecked(true);
        runQuery(o);
        QCOMPARE(listedIds(*o.list), ids);
    }

    // What the rows show: the receipt list as stored (the weighing flag as True or False), the
    // return list's quantity and amount with the sign reversed, both with a sum row.
    void rowsShown()
    {
        auto in = openList<Cg_GoodsInputList, Cg_GoodsInputQuery>();
        runQuery(in);
        const DocumentListWindow& l = *in.list;
        QCOMPARE(rowsOf(l, 1), 2);
        QCOMPARE(cellOf(l, 1, "001"), QStringLiteral("2026-05-20"));
        QCOMPARE(cellOf(l, 1, "002"), QStringLiteral("普通采购"));
        QCOMPARE(cellOf(l, 1, "004"), QStringLiteral("SL00000001"));
        QCOMPARE(cellOf(l, 1, "005"), QStringLiteral("纸业供应商"));
        QCOMPARE(cellOf(l, 1, "006"), QStringLiteral("采购部"));
        QCOMPARE(cellOf(l, 1, "012"), QStringLiteral("张三"));
        QCOMPARE(cellOf(l, 3, "013"), QStringLiteral("王五"));
        QCOMPARE(cellOf(l, 1, "015"), QStringLiteral("M1"));
        QCOMPARE(cellOf(l, 1, "020"), QStringLiteral("10"));
        QCOMPARE(cellOf(l, 1, "022"), QStringLiteral("25"));
        QCOMPARE(cellOf(l, 1, "026", 0), QStringLiteral("True"));
        QCOMPARE(cellOf(l, 1, "026", 1), QStringLiteral("False"));
        QVERIFY(l.hasTotalRow());
        QCOMPARE(l.rowId(l.CxbbGrid.rows() - 1), qint64(0));

        auto out = openList<Cg_GoodsOutputList, Cg_GoodsOutputQuery>();
        runQuery(out);
        const DocumentListWindow& r = *out.list;
        QCOMPARE(listedIds(r), (QList<qint64> {11, 12}));
        QCOMPARE(cellOf(r, 11, "021"), QStringLiteral("5"));
        QCOMPARE(cellOf(r, 11, "022"), QStringLiteral("2.5"));
        QCOMPARE(cellOf(r, 11, "023"), QStringLiteral("50"));
        QCOMPARE(cellOf(r, 12, "004"), QStringLiteral("SL12"));
        QCOMPARE(cellOf(r, 12, "014"), QStringLiteral("王五"));
        // The sum row adds what is shown: 5 + 5 + 3 returned, 50 + 50 + 30.
        QVERIFY(r.hasTotalRow());
        const int last = r.CxbbGrid.rows() - 1;
        QCOMPARE(r.CxbbGrid.textMatrix(last, r.CxbbGrid.findColumn(QStringLiteral("021"))).toDouble(), 13.0);
        QCOMPARE(r.CxbbGrid.textMatrix(last, r.CxbbGrid.findColumn(QStringLiteral("023"))).toDouble(), 130.0);

        // The cap counts lines.
        frame->login().RecCountOption = 1;
        runQuery(out);
        QCOMPARE(out.list->dataRows() - (out.list->hasTotalRow() ? 1 : 0), 1);
        frame->login().RecCountOption = 0;
        runQuery(out);
        QCOMPARE(out.list->dataRows(), 0);
    }

    // A cell that reads as the number 0 shows empty where its column's layout shows zeros empty,
    // and as it is stored elsewhere.
    void zeroCellsBlankWhereTheLayoutSays()
    {
        conn->exec("UPDATE Cg_PurReciptMain SET Remark = '0' WHERE PurReciptMainID = 1");
        const auto remarkShown = [&](int flag) {
            conn->exec("UPDATE xt_grid SET Zero_Empty_Flag = ? WHERE Grid_Code = 'Cg_GoodsinputList' "
                       "AND ColIndex = '011'",
                       {flag});
            auto in = openList<Cg_GoodsInputList, Cg_GoodsInputQuery>();
            runQuery(in);
            return cellOf(*in.list, 1, "011");
        };
        QCOMPARE(remarkShown(0), QStringLiteral("0"));
        QCOMPARE(remarkShown(1), QString());
        remarkShown(0);
    }

    // What the clerk reads in both lists: the quantity, the price and the amount of a line each
    // at the login's decimals of its kind (here other than the account set's two, so that a
    // column shown as stored or at a fixed format fails), the sum row's totals as their
    // column's lines, the date as a date.
    void figuresShownAtTheLoginsDecimals()
    {
        const test::ShownDecimals decimals(frame->login(), {.amounts = 3, .quantities = 1, .prices = 4});
        auto in = openList<Cg_GoodsInputList, Cg_GoodsInputQuery>();
        runQuery(in);
        QCOMPARE(test::shownListRow(*in.list, 1, {"001", "020", "021", "022"}),
                 QStringLiteral("2026-05-20 10.0 2.5000 25.000"));

        auto out = openList<Cg_GoodsOutputList, Cg_GoodsOutputQuery>();
        runQuery(out);
        const QStringList keys = {"001", "021", "022", "023"};
        QCOMPARE(test::shownListRow(*out.list, 11, keys), QStringLiteral("2026-05-20 5.0 2.5000 50.000"));
        const LayoutGrid& g = out.list->CxbbGrid;
        const int last = g.rows() - 1;
        QCOMPARE(out.list->rowId(last), qint64(0));
        QCOMPARE(g.textDisplay(last, g.findColumn(QStringLiteral("021"))), QStringLiteral("13.0"));
        QCOMPARE(g.textDisplay(last, g.findColumn(QStringLiteral("023"))), QStringLiteral("130.000"));
    }

    // The maker's role: notices of makers whose role the operator's role lists, the dialog's
    // conditions besides.
    void roleRestriction()
    {
        auto o = openList<Cg_GoodsInputList, Cg_GoodsInputQuery>();
        runQuery(o);
        QCOMPARE(listedIds(*o.list), (QList<qint64> {1, 3, 4, 5}));
        conn->exec("INSERT INTO Sys_RoleRole (RoleCode, RoleCodeSub) VALUES ('01', '03')");
        runQuery(o);
        QCOMPARE(listedIds(*o.list), (QList<qint64> {1, 3, 4, 5, 6}));
        conn->exec("DELETE FROM Sys_RoleRole");
        runQuery(o);
        QCOMPARE(listedIds(*o.list), QList<qint64> {});
    }

    // The date checks of both dialogs: a range out of order is refused with the error icon and
    // nothing loads; equal dates and an empty "to" pass; "全清(&X)" empties both dates.
    void dateBounds_data()
    {
        QTest::addColumn<bool>("returns");
        QTest::newRow("receipt notices") << false;
        QTest::newRow("return notices") << true;
    }
    void dateBounds()
    {
        QFETCH(bool, returns);
        std::unique_ptr<DocumentListWindow> list;
        QueryDialog* query = nullptr;
        if (returns) {
            auto o = openList<Cg_GoodsOutputList, Cg_GoodsOutputQuery>();
            query = o.query;
            list = std::move(o.list);
        } else {
            auto o = openList<Cg_GoodsInputList, Cg_GoodsInputQuery>();
            query = o.query;
            list = std::move(o.list);
        }
        query->setText(0, QStringLiteral("2026-05-21"));
        {
            TestDialogScript script;
            script.message(returns ? QStringLiteral("查询退货日期范围应由小到大!")
                                   : QStringLiteral("查询收料日期范围应由小到大!"));
            query->QdCommand->click();
            QVERIFY2(script.finished(), qPrintable(script.report()));
            QCOMPARE(script.log().first().icon, int(kIconError));
        }
        QVERIFY(!list->Timer1->isActive());
        QCOMPARE(list->dataRows(), 0);
        query->setText(1, QString());
        query->QdCommand->click();
        QTRY_VERIFY(!list->Timer1->isActive());
        list->finishLoad();
        QCOMPARE(list->dataRows(), 0);   // nothing from the 21st on
        query->Cmd_Clear->click();
        QCOMPARE(query->text(0), QString());
        QCOMPARE(query->text(1), QString());
        query->QdCommand->click();
        QTRY_VERIFY(!list->Timer1->isActive());
        list->finishLoad();
        QCOMPARE(listedIds(*list), returns ? (QList<qint64> {11, 12}) : (QList<qint64> {1, 2, 3, 4, 5}));
    }

    // Deletes from the lists: refused while audited (even when posted, the audit told first),
    // posted or weighed, each with its message and the error icon, the notice and its rows
    // kept; otherwise lines and header go with all the notice's rows.
    void deleteRules_data()
    {
        QTest::addColumn<bool>("returns");
        QTest::addColumn<qint64>("id");
        QTest::addColumn<QString>("prepare");   // run on the notice before the delete
        QTest::addColumn<QString>("refusal");   // empty: deleted
        QTest::newRow("audited and posted") << false << qint64(3) << QString() << "该单据已审核确认,不能删除!";
        QTest::newRow("audited") << false << qint64(2) << QString() << "该单据已审核确认,不能删除!";
        QTest::newRow("posted") << false << qint64(1)
                                << "UPDATE Cg_PurReciptMain SET ChalkitupMan = '记帐.李四' WHERE PurReciptMainID = ?"
                                << "该单据已记帐,不能删除!";
        QTest::newRow("weighed line") << false << qint64(1)
                                      << "UPDATE Cg_PurReciptSub SET PonderationOver = '1' WHERE PurReciptMainID = ? "
                                         "AND PurReciptSubID = 2"
                                      << "该单据由计量系统生成,不能删除!";
        QTest::newRow("no weighing mark counts as none") << false << qint64(1)
                                                         << "UPDATE Cg_PurReciptSub SET PonderationOver = NULL "
                                                            "WHERE PurReciptMainID = ?"
                                                         << QString();
        QTest::newRow("no states stored") << false << qint64(4) << QString() << QString();
        QTest::newRow("return audited") << true << qint64(12) << QString() << "该单据已审核确认,不能删除!";
        // A return notice carries no weighing: its mark does not keep it.
        QTest::newRow("return with a weighing mark") << true << qint64(11)
                                                     << "UPDATE Cg_PurReciptSub SET PonderationOver = '1' "
                                                        "WHERE PurReciptMainID = ?"
                                                     << QString();
    }
    void deleteRules()
    {
        QFETCH(bool, returns);
        QFETCH(qint64, id);
        QFETCH(QString, prepare);
        QFETCH(QString, refusal);
        if (!prepare.isEmpty())
            conn->exec(prepare, {id});
        std::unique_ptr<DocumentListWindow> list;
        if (returns) {
            auto o = openList<Cg_GoodsOutputList, Cg_GoodsOutputQuery>();
            o.query->setText(0, QString());
            runQuery(o);
            list = std::move(o.list);
        } else {
            auto o = openList<Cg_GoodsInputList, Cg_GoodsInputQuery>();
            o.query->setText(0, QString());
            runQuery(o);
            list = std::move(o.list);
        }
        const int rows = rowsOf(*list, id);
        QVERIFY(rows > 0);
        QVERIFY(list->selectId(id));
        TestDialogScript script;
        script.message(returns ? QStringLiteral("请确认是否删除当前退货通知单?")
                               : QStringLiteral("请确认是否删除当前收料通知单?"));
        if (!refusal.isEmpty())
            script.message(refusal);
        list->runKey(QStringLiteral("sc"));
        QVERIFY2(script.finished(), qPrintable(script.report()));
        const int heads = count("SELECT COUNT(*) FROM Cg_PurReciptMain WHERE PurReciptMainID = ?", id);
        const int lines = count("SELECT COUNT(*) FROM Cg_PurReciptSub WHERE PurReciptMainID = ?", id);
        if (refusal.isEmpty()) {
            QCOMPARE(heads + lines, 0);
            QCOMPARE(rowsOf(*list, id), 0);
        } else {
            QCOMPARE(script.log().last().icon, int(kIconError));
            QCOMPARE(heads, 1);
            QVERIFY(lines > 0);
            QCOMPARE(rowsOf(*list, id), rows);
        }
        QVERIFY(list->hasTotalRow());
    }

    // Handling: refused once a receipt line made from the notice has a settled quantity above 0
    // (0 or none does not block); otherwise the notice window opens the notice for handling,
    // paging through the listed notices, and the change it saves brings the refresh question.
    void handlingAndOpening()
    {
        auto o = openList<Cg_GoodsInputList, Cg_GoodsInputQuery>();
        runQuery(o);
        QVERIFY(o.list->selectId(1));
        QList<Opened> openings;
        Connection& c = *conn;
        c.exec("INSERT INTO Gy_InOutMain (InOutMainID, BillCode, BillNum, WhCode, InOutFlag, BillDate, SupplierCode, "
               "ReceiptID) VALUES (41, '1201', 'RK41', '01', 1, ?, 'S1', '1'), "
               "(42, '1201', 'RK42', '01', 1, ?, 'S1', '1')",
               {QDate(2026, 5, 20), QDate(2026, 5, 20)});
        c.exec("INSERT INTO Gy_InOutSub (InOutMainID, InOutSubID, MNumber, QuanReceipt, BalanceQuan) "
               "VALUES (41, 1, 'M1', 10, NULL), (42, 1, 'M1', 10, 0)");
        {
            TestDialogScript script;   // settled nothing yet: opened for handling, saved, then the question
            expectNoticeWindow(script, openings, [](Cg_NoticeInput& w) {
                QVERIFY(w.press(QStringLiteral("xg")));
                QVERIFY(w.press(QStringLiteral("bc")));
            });
            script.message(QStringLiteral("单据保存完毕! 单据号:SL00000001"));
            script.message(QStringLiteral("收料通知单发生变化,是否刷新收料通知单列表?"), kAnswerCancel);
            o.list->runKey(QStringLiteral("cl"));
            QVERIFY2(script.finished(), qPrintable(script.report()));
        }
        QCOMPARE(openings.size(), 1);
        QCOMPARE(openings.last().mode, QStringLiteral("2"));
        QCOMPARE(openings.last().id, qint64(1));
        QVERIFY(openings.last().handling);
        QCOMPARE(openings.last().paged, (QVector<qint64> {1, 3, 4, 5}));
        QVERIFY(frame->handOver().listCondition.contains(QStringLiteral("PurReciptDate")));
        c.exec("UPDATE Gy_InOutSub SET BalanceQuan = 4 WHERE InOutMainID = 42");
        {
            TestDialogScript script;
            script.message(QStringLiteral("该收料单已被结算,不能处理!"));
            o.list->runKey(QStringLiteral("cl"));
            QVERIFY2(script.finished(), qPrintable(script.report()));
            QCOMPARE(script.log().first().icon, int(kIconError));
        }
        QCOMPARE(openings.size(), 1);
        // Browsing is not held back by a settlement, and asks nothing when nothing changed.
        {
            TestDialogScript script;
            expectNoticeWindow(script, openings);
            o.list->runKey(QStringLiteral("Bill"));
            QVERIFY2(script.finished(), qPrintable(script.report()));
        }
        QCOMPARE(openings.size(), 2);
        QVERIFY(!openings.last().handling);
        // Deleted by another workstation: the message, nothing opened.
        c.exec("DELETE FROM Cg_PurReciptSub WHERE PurReciptMainID = 1");
        c.exec("DELETE FROM Cg_PurReciptMain WHERE PurReciptMainID = 1");
        TestDialogScript script;
        script.message(QStringLiteral("此收料通知单已被其他用户删除!"));
        o.list->runKey(QStringLiteral("Bill"));
        QVERIFY2(script.finished(), qPrintable(script.report()));
        QCOMPARE(openings.size(), 2);
    }

    // A new notice from a list never queried: the window opens in mode "1", and the refresh that
    // follows a change it made lists the kind's notices under the role restriction alone.
    void newBeforeAnyQuery()
    {
        auto o = openList<Cg_GoodsOutputList, Cg_GoodsOutputQuery>();
        QList<Opened> openings;
        TestDialogScript script;
        // The notices above were written by hand: the ids drawn go on after them, as after saves.
        conn->exec("UPDATE Gy_BillNumber SET IDNow = 100 WHERE BillType = "
                   "(SELECT BillType FROM Gy_BillNumber WHERE BillCode = '1105')");
        // The new notice returns what receipt notice 2 (audited) announced.
        expectNoticeWindow(script, openings, [](Cg_NoticeInput& w) {
            w.fillFromSource(Cg_NoticeInput::Source::ReceiptNotice, 2);
            QVERIFY(w.press(QStringLiteral("bc")));
        });
        script.message(QStringLiteral("单据保存完毕! 单据号:TH"));
        script.message(QStringLiteral("退货通知单发生变化,是否刷新退货通知单列表?"), kAnswerOk);
        o.list->runKey(QStringLiteral("xz"));
        QVERIFY2(script.finished(), qPrintable(script.report()));
        QCOMPARE(openings.size(), 1);
        QCOMPARE(openings.last().mode, QStringLiteral("1"));
        const RecordSet made = conn->query("SELECT PurReciptMainID FROM Cg_PurReciptMain WHERE BillCode = '1105' AND "
                                           "PurReciptMainID NOT IN (11, 12)");
        QCOMPARE(made.count(), 1);
        o.list->finishLoad();
        QCOMPARE(listedIds(*o.list), (QList<qint64> {11, 12, made.first().toInt64("PurReciptMainID")}));
    }

    // A refresh after the entry form changed a notice reuses the condition of the last OK, not
    // what the dialog holds after a cancelled change.
    void refreshReusesLastCondition()
    {
        auto o = openList<Cg_GoodsOutputList, Cg_GoodsOutputQuery>();
        o.query->setText(6, QStringLiteral("S2"));
        runQuery(o);
        QCOMPARE(listedIds(*o.list), QList<qint64> {12});
        o.query->setText(6, QString());
        o.query->QxCommand->click();
        QVERIFY(o.list->selectId(12));
        QList<Opened> openings;
        TestDialogScript script;
        expectNoticeWindow(script, openings, [](Cg_NoticeInput& w) { QVERIFY(w.press(QStringLiteral("shqs"))); });
        script.message(QStringLiteral("退货通知单发生变化,是否刷新退货通知单列表?"), kAnswerOk);
        o.list->runKey(QStringLiteral("Bill"));
        QVERIFY2(script.finished(), qPrintable(script.report()));
        o.list->finishLoad();
        QCOMPARE(listedIds(*o.list), QList<qint64> {12});
    }

    // Each notice window pages through the notices of its own bill code whose maker's role the
    // operator's lists, under the list's condition when a list opened it (the list hands its
    // condition without the bill code or the role), the login date's from the menu. A save or
    // delete in the other kind's name leaves a notice as it is.
    void windowsPageTheirOwnKind_data()
    {
        QTest::addColumn<bool>("returns");
        QTest::addColumn<bool>("fromList");
        QTest::addColumn<QList<qint64>>("ids");
        QTest::newRow("receipt notices from the list") << false << true << QList<qint64> {1, 3, 4, 5};
        QTest::newRow("receipt notices from the menu") << false << false << QList<qint64> {1, 3, 4, 5};
        QTest::newRow("return notices from the list") << true << true << QList<qint64> {11, 12};
        QTest::newRow("return notices from the menu") << true << false << QList<qint64> {11, 12};
    }
    void windowsPageTheirOwnKind()
    {
        QFETCH(bool, returns);
        QFETCH(bool, fromList);
        QFETCH(QList<qint64>, ids);
        const NoticeForm& form = returns ? NoticeForm::returned() : NoticeForm::receipt();
        QList<qint64> paged;
        const auto walk = [&](Cg_NoticeInput& w) {
            for (qint64 id : w.idList())
                paged << id;
            // The keys walk the same set: first, then next until it stays.
            if (!w.press(QStringLiteral("first")))
                return;
            QList<qint64> walked {w.documentId()};
            while (w.press(QStringLiteral("next")) && w.documentId() != walked.last())
                walked << w.documentId();
            QCOMPARE(walked, paged);
        };
        if (fromList) {
            QList<Opened> openings;
            TestDialogScript script;
            expectNoticeWindow(script, openings, [&](Cg_NoticeInput& w) {
                QCOMPARE(w.form().objectName, form.objectName);
                walk(w);
            });
            std::unique_ptr<DocumentListWindow> list;
            if (returns) {
                auto o = openList<Cg_GoodsOutputList, Cg_GoodsOutputQuery>();
                runQuery(o);
                list = std::move(o.list);
            } else {
                auto o = openList<Cg_GoodsInputList, Cg_GoodsInputQuery>();
                runQuery(o);
                list = std::move(o.list);
            }
            QVERIFY(list->selectId(ids.first()));
            list->runKey(QStringLiteral("Bill"));
            QVERIFY2(script.finished(), qPrintable(script.report()));
            QCOMPARE(openings.size(), 1);
        } else {
            Cg_NoticeInput w(*frame, form);
            w.open({});
            QCOMPARE(w.operStatus(), QStringLiteral("2"));
            w.press(QStringLiteral("fq"));
            walk(w);
        }
        QCOMPARE(paged, ids);

        // A notice of the other kind is not this kind's to save over or delete.
        const qint64 other = returns ? 1 : 11;
        const QString otherBill = returns ? receiptNoticeBill : returnNoticeBill;
        buyvale::Notice n;
        n.id = other;
        n.date = QDate(2026, 5, 20);
        n.supplierCode = QStringLiteral("S1");
        NoticeLine line;
        line.material = QStringLiteral("M1");
        line.quantity = 2;
        n.lines = {line};
        QVERIFY(!saveNotice(*conn, *form.kind, n, QStringLiteral("采购.张三"), 2026).ok());
        QVERIFY(!deleteNotice(*conn, *form.kind, other).ok());   // gone for this kind
        QCOMPARE(conn->scalar("SELECT BillCode FROM Cg_PurReciptMain WHERE PurReciptMainID = ?", {other})
                     .toString()
                     .trimmed(),
                 otherBill);
        // Nor to audit or unaudit: its stored state stands.
        QCOMPARE(buyvale::auditNotice(*conn, *form.kind, other, QStringLiteral("采购.张三")).kind,
                 StateResult::Missing);
        QCOMPARE(conn->scalar("SELECT COALESCE(Checker, '') FROM Cg_PurReciptMain WHERE PurReciptMainID = ?", {other})
                     .toString()
                     .trimmed(),
                 QString());
        const qint64 otherAudited = returns ? 2 : 12;
        QCOMPARE(unauditNotice(*conn, *form.kind, otherAudited).kind, StateResult::Missing);
        QVERIFY(!conn->scalar("SELECT Checker FROM Cg_PurReciptMain WHERE PurReciptMainID = ?", {otherAudited})
                     .toString()
                     .trimmed()
                     .isEmpty());
        QCOMPARE(count("SELECT COUNT(*) FROM Cg_PurReciptSub WHERE PurReciptMainID = ?", other), 2);
        QCOMPARE(
            conn->scalar("SELECT ABS(Quantity) FROM Cg_PurReciptSub WHERE PurReciptMainID = ? AND PurReciptSubID = 1",
                         {other})
                .toDouble(),
            returns ? 10.0 : 5.0);
    }

    // The windows as the buyer sees them (pictures kept with QORV_SCREENSHOT_DIR).
    void windowsShown()
    {
        auto in = openList<Cg_GoodsInputList, Cg_GoodsInputQuery>();
        in.query->setText(0, QString());
        runQuery(in);
        in.list->resize(1400, 500);
        test::keepShot(*in.list, QStringLiteral("receipt_list"));
        in.query->show();
        test::keepShot(*in.query, QStringLiteral("receipt_query"));
        in.query->hide();
        auto out = openList<Cg_GoodsOutputList, Cg_GoodsOutputQuery>();
        runQuery(out);
        out.list->resize(1400, 500);
        test::keepShot(*out.list, QStringLiteral("return_list"));
        out.query->show();
        test::keepShot(*out.query, QStringLiteral("return_query"));
        out.query->hide();
    }

    // A list delete and an audit of one notice in two processes: exactly one wins, and the
    // notice is either gone whole or audited whole.
    void deleteRacesAudit()
    {
        for (int round = 0; round < 4; ++round) {
            init();
            QList<QByteArray> out;
            QVERIFY(test::runWorkers({{test::kWorkerFlag, db, "delete", "4"}, {test::kWorkerFlag, db, "audit", "4"}},
                                     60000, out));
            const bool deleted = out.at(0).trimmed() == "done";
            const bool audited = out.at(1).trimmed() == "done";
            QVERIFY2(deleted != audited, (out.at(0) + out.at(1)).constData());
            const int heads = count("SELECT COUNT(*) FROM Cg_PurReciptMain WHERE PurReciptMainID = ?", 4);
            const int lines = count("SELECT COUNT(*) FROM Cg_PurReciptSub WHERE PurReciptMainID = ?", 4);
            if (deleted) {
                QCOMPARE(heads + lines, 0);
            } else {
                QCOMPARE(heads, 1);
                QCOMPARE(lines, 1);
            }
        }
    }
};

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (const auto code = test::runAsWorker(app, worker))
        return *code;
    TstNoticeLists t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_notice_lists.moc"
