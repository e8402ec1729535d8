// The settlement bill list and the bill window on a fresh account set, over bills the automatic
// settlement wrote: which bills the operator's warehouses list (by either way of making material
// receipts, the receipts-only bill for everyone), the conditions, the running numbers; the bill
// shown read-only, audited and unaudited with the quantities on order, its delete refused while
// audited and done after the unaudit; the list's delete under the bill's guards; a bill whose id
// does not fit 32 bits opened and deleted.
#include "common/forms/frame/library_frame.h"
#include "common/forms/lookup/lookup_service.h"
#include "libs/warehouse/settlement/settlement_bills.h"
#include "platform/db/connection.h"
#include "platform/db/record_set.h"
#include "platform/dialogs/dialog_test.h"
#include "tests/support/settlement_rows.h"
#include "tests/support/document_list_test.h"
#include "tests/support/entry_form.h"
#include "tests/support/installation.h"
#include "tests/support/list_preview.h"
#include "tests/support/screenshots.h"
#include "tests/support/stock_window_fixture.h"

#include <QAction>
#include <QApplication>
#include <QRadioButton>
#include <QTest>

using namespace qorv;
using namespace qorv::stockvale;

namespace {

// A bill id beyond 32 bits: a settlement of receipts alone, listed for every operator.
constexpr qint64 kWideId = 5'000'000'001LL;

using Ids = QList<qint64>;

}   // namespace

class TstSettlementBills : public QObject, public test::StockWindowFixture
{
    Q_OBJECT
    qint64 billW1 = 0, billW2 = 0;   // the automatic run's bills: receipts of W1, of W2

    double onOrder(const char* m)
    {
        return conn->scalar("SELECT speakquan FROM Gy_Material WHERE MNumber = ?", {QString::fromLatin1(m)}).toDouble();
    }
    bool exists(qint64 id)
    {
        return conn->scalar("SELECT COUNT(*) FROM Kf_BalanceMain WHERE BalanceMainId = ?", {id}).toInt() == 1;
    }

    // Receipts of W1 (the operator's) and W2 (not), settled by the automatic run as two bills,
    // and the receipts-only bill with its wide id; the receipt lines written off (BalanceDate
    // set) unless `open`.
    void settle(const QString& receiptsByWarehouse, bool open = false)
    {
        test::clearSettlements(*conn);
        test::setOption(*conn, "Chhs_ClrkdKfsc", receiptsByWarehouse);
        conn->exec("UPDATE Gy_Material SET speakquan = 100");
        test::addReceipts(*conn,
                          {{1, "M1", 5},
                           {1, "M2", 6},
                           {2, "M1", 7, {}, QStringLiteral("S2"), {}, QStringLiteral("1201"), QStringLiteral("W2")}});
        // Two purchase units make one stock unit.
        test::addInvoices(*conn, {{1, "M1", 10}, {1, "M2", 12}, {2, "M1", 14, QStringLiteral("S2")}});
        const AutoSettleOutcome r = runAutoSettlement(*conn, {}, test::login());
        QVERIFY2(r.ok(), qPrintable(r.message));
        QCOMPARE(r.settlementIds.size(), 2);
        if (!open)
            conn->exec("UPDATE Gy_InOutSub SET BalanceDate = ?", {test::loginDate});
        billW1 = conn->scalar("SELECT BalanceMainId FROM Kf_BalanceMain WHERE SupplierCode = 'S1'").toLongLong();
        billW2 = conn->scalar("SELECT BalanceMainId FROM Kf_BalanceMain WHERE SupplierCode = 'S2'").toLongLong();
        conn->exec(
            "INSERT INTO Kf_BalanceMain (BalanceMainId, BillNum, BillCode, SupplierCode, OperType, Maker, BillDate, "
            "KjYear, Period, RkdFlag, Checker) VALUES (?, 'JSW', '1210', 'S1', ?, '主管.张三', ?, 2026, 3, 1, '')",
            {kWideId, QStringLiteral("库房结算"), test::loginDate});
        conn->exec("INSERT INTO Kf_BalanceSub (BalanceMainId, BalanceSubId, MNumber, Quan, Price, EMoney) "
                   "VALUES (?, 1, 'M3', 4, 0, 8)",
                   {kWideId});
    }

    using Opened = test::OpenedList<Balance_KF_BillList, Balance_KF_BillQuery>;
    Opened listed(const std::function<void(Balance_KF_BillQuery&)>& conditions = {})
    {
        Opened o = test::openDocumentList<Balance_KF_BillList, Balance_KF_BillQuery>(*frame);
        o.query->setText(0, QString());
        o.query->setText(1, QString());
        if (conditions)
            conditions(*o.query);
        test::runListQuery(o);
        return o;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(openStockWindows(QStringLiteral("DBSETTLEBILLS"), {"Kf_BanlanceList"}));
        conn->exec("INSERT INTO Gy_Warehouse (WhCode, WhName, pricemode) VALUES ('W1', '原料库', '全月平均法'), "
                   "('W2', '辅料库', '全月平均法')");
        conn->exec("INSERT INTO Gy_Whlimit (czybm, whcode) VALUES ('001', 'W1')");
        conn->exec("INSERT INTO Gy_Supplier (suppliercode, suppliername) VALUES ('S1', ?), ('S2', ?)",
                   {QStringLiteral("纸业公司"), QStringLiteral("油墨公司")});
        for (const char* m : {"M1", "M2", "M3"})
            conn->exec(
                "INSERT INTO Gy_Material (MNumber, MName, purinvcon1, purinvcon2, speakquan) VALUES (?, ?, 1, 2, 100)",
                {QString::fromLatin1(m), QStringLiteral("物料") + QString::fromLatin1(m)});
        saveLogin(QStringLiteral("001"), QStringLiteral("01"), QStringLiteral("2026-03-20"));
    }
    void cleanupTestCase() { closeStockWindows(); }
    void init() { startStockFrame(); }

    // The bills the operator of W1 sees, by how material receipts are made and by the conditions.
    void listedBills_data()
    {
        QTest::addColumn<QString>("byWarehouse");
        QTest::addColumn<int>("box");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("audit");   // the audit option chosen
        QTest::addColumn<QStringList>("bills");
        QTest::addColumn<bool>("open");
        const QStringList w1Wide {"W1", "wide"};
        QTest::newRow("receipts by purchasing") << "0" << -1 << "" << 0 << w1Wide << false;
        QTest::newRow("receipts by warehouse") << "1" << -1 << "" << 0 << w1Wide << false;
        QTest::newRow("supplier name in part") << "0" << 3 << "纸业" << 0 << w1Wide << false;
        QTest::newRow("supplier of no bill") << "0" << 3 << "S2" << 0 << QStringList {} << false;
        QTest::newRow("material name") << "0" << 5 << "物料M3" << 0 << QStringList {"wide"} << false;
        QTest::newRow("number in part") << "0" << 2 << "JSW" << 0 << QStringList {"wide"} << false;
        QTest::newRow("hostile text") << "0" << 2 << "' OR 1=1 --" << 0 << QStringList {} << false;
        QTest::newRow("audited only") << "0" << -1 << "" << 2 << QStringList {} << false;
        QTest::newRow("receipts not written off") << "0" << -1 << "" << 0 << QStringList {"wide"} << true;
        QTest::newRow("unaudited only") << "1" << -1 << "" << 1 << w1Wide << false;
    }
    void listedBills()
    {
        QFETCH(QString, byWarehouse);
        QFETCH(int, box);
        QFETCH(QString, text);
        QFETCH(int, audit);
        QFETCH(QStringList, bills);
        QFETCH(bool, open);
        settle(byWarehouse, open);
        Ids expected;
        for (const QString& b : bills)
            expected << (b == QLatin1String("W1") ? billW1 : kWideId);
        std::sort(expected.begin(), expected.end());
        Opened o = listed([&](Balance_KF_BillQuery& q) {
            if (box >= 0)
                q.setText(box, text);
            q.option(audit)->setChecked(true);
        });
        QCOMPARE(test::listedDocumentIds(*o.list), expected);
        QVERIFY(!test::listedDocumentIds(*o.list).contains(billW2));
    }

    // Receipts made by the warehouse: the W1 bill is listed through its settlement receipt, which
    // names the bill by its number as text; blanks around it as an older book may hold them count,
    // another text does not.
    void receiptNamingItsBill_data()
    {
        QTest::addColumn<QString>("pattern");   // %1: the bill's number
        QTest::addColumn<bool>("shown");
        QTest::newRow("as written") << "%1" << true;
        QTest::newRow("blanks after") << "%1   " << true;
        QTest::newRow("blanks before") << "  %1" << true;
        QTest::newRow("a leading zero") << "0%1" << false;
        QTest::newRow("a decimal point") << "%1.0" << false;
        QTest::newRow("no number") << "B%1" << false;
    }
    void receiptNamingItsBill()
    {
        QFETCH(QString, pattern);
        QFETCH(bool, shown);
        settle(QStringLiteral("1"));
        QVERIFY(conn->scalar("SELECT COUNT(*) FROM Gy_InOutMain WHERE BillCode = '1212' AND BanlanceId = ?",
                             {QString::number(billW1)})
                    .toInt()
                > 0);
        conn->exec("UPDATE Gy_InOutMain SET BanlanceId = ? WHERE BillCode = '1212' AND BanlanceId = ?",
                   {pattern.arg(billW1), QString::number(billW1)});
        Opened o = listed();
        const Ids ids = test::listedDocumentIds(*o.list);
        QCOMPARE(ids.contains(billW1), shown);
        QVERIFY(ids.contains(kWideId));
        QVERIFY(!ids.contains(billW2));
    }

    // A manual settlement's relation rows are one-sided (the invoice line without a receipt, the
    // receipt line without an invoice): its bill is listed through the receipt of W1 it settled,
    // and a like bill over a receipt of W2 is not.
    void manualBillListed()
    {
        settle(QStringLiteral("0"));
        const qint64 manualW1 = 90001, manualW2 = 90002;
        for (const auto& [bill, invoice, receipt] : {std::tuple {manualW1, 71, 1}, std::tuple {manualW2, 72, 2}}) {
            conn->exec("INSERT INTO Kf_BalanceMain (BalanceMainId, BillNum, BillCode, SupplierCode, OperType, Maker, "
                       "BillDate, KjYear, Period, Checker) VALUES (?, ?, '1210', 'S1', ?, '主管.张三', ?, 2026, 3, '')",
                       {bill, QStringLiteral("JSM%1").arg(bill), QStringLiteral("库房结算"), test::loginDate});
            conn->exec("INSERT INTO Kf_BalanceSub (BalanceMainId, BalanceSubId, MNumber, Quan, Price, EMoney) "
                       "VALUES (?, 1, 'M1', 5, 2, 10)",
                       {bill});
            conn->exec("INSERT INTO Kf_BalanceRelation (BalanceMainID, InvoiceMainID, InvoiceSubID, InOutMainID, "
                       "InOutSubID) VALUES (?, ?, 1, 0, 0), (?, 0, 0, ?, 1)",
                       {bill, invoice, bill, receipt});
        }
        Opened o = listed();
        const Ids ids = test::listedDocumentIds(*o.list);
        QVERIFY(ids.contains(manualW1));
        QVERIFY(!ids.contains(manualW2));
    }

    // One row per bill line in date, number and line order; each bill's lines carry its running
    // number in column 3; a zero price shows empty.
    void rowsAndRunningNumbers()
    {
        settle(QStringLiteral("0"));
        Opened o = listed();
        const Grid& g = o.list->CxbbGrid;
        QCOMPARE(test::listedRows(*o.list, billW1), 2);
        QCOMPARE(test::listedRows(*o.list, kWideId), 1);
        QStringList numbers;
        for (int r = g.fixedRows(); r < g.rows(); ++r)
            if (o.list->isDataRow(r))
                numbers << g.textMatrix(r, 3);
        QCOMPARE(numbers, (QStringList {"1", "1", "2"}));
        QCOMPARE(test::listedCell(*o.list, billW1, "002"), QStringLiteral("库房结算"));
        QCOMPARE(test::listedCell(*o.list, billW1, "007"), QStringLiteral("张三"));
        QCOMPARE(test::listedCell(*o.list, kWideId, "013"), QStringLiteral("4"));
        QCOMPARE(test::listedCell(*o.list, kWideId, "014"), QString());
        test::keepShot(*o.list, QStringLiteral("settlement_bill_list"));
        QCOMPARE(test::previewPages(*o.list, QStringLiteral("settlement_bill_list")),
                 3);   // its columns, names and dates whole, over three widths
    }

    // The bill opened from the list: read-only boxes and lines, "bc" starts nothing; the audit
    // takes the lines off the quantities on order (purinvcon2 / purinvcon1 = 2), a delete is
    // refused while audited, the unaudit gives them back, and the delete then shows the next bill
    // of the list and gives the receipts their open quantities back.
    void billAuditAndDelete()
    {
        settle(QStringLiteral("0"));
        Opened o = listed();
        auto f = test::openEntryForm<Balance_KF_Bill>(*frame, 1000, 560,
                                                      {.mode = QStringLiteral("2"),
                                                       .id = billW1,
                                                       .condition = o.list->listCondition().where,
                                                       .values = o.list->listCondition().params});
        QCOMPARE(f->idList(), (QVector<qint64> {billW1, kWideId}));
        QCOMPARE(f->header().text(Balance_KF_Bill::TypeBox), QStringLiteral("库房结算"));
        QCOMPARE(f->header().text(Balance_KF_Bill::SupplierBox), QStringLiteral("纸业公司"));
        QCOMPARE(f->header().tag(Balance_KF_Bill::SupplierBox), QStringLiteral("S1"));
        QCOMPARE(f->cell(f->lines().fixedRows(), QStringLiteral("001")), QStringLiteral("M1"));
        QCOMPARE(f->cell(f->lines().fixedRows() + 1, QStringLiteral("005")), QStringLiteral("6"));
        QVERIFY(f->action(QStringLiteral("shsh"))->isEnabled());
        QVERIFY(!f->action(QStringLiteral("shqs"))->isEnabled());
        test::keepShot(*f, QStringLiteral("settlement_bill"));
        const QString printed = test::previewedTexts(*f, QStringLiteral("settlement_bill"));
        QVERIFY2(printed.contains(QStringLiteral("纸业公司")) && printed.contains(QStringLiteral("物料M2")),
                 qPrintable(printed));

        QVERIFY(f->press(QStringLiteral("shsh")));
        QCOMPARE(f->header().text(Balance_KF_Bill::CheckerBox), QStringLiteral("张三"));
        QCOMPARE(onOrder("M1"), 90.0);
        QCOMPARE(onOrder("M2"), 88.0);
        QVERIFY(f->action(QStringLiteral("shqs"))->isEnabled());
        {
            TestDialogScript script;
            script.message(QStringLiteral("请确认是否删除当前单据?")).message(billAuditedText);
            f->press(QStringLiteral("sc"));
            QVERIFY2(script.finished(), qPrintable(script.report()));
        }
        QVERIFY(exists(billW1));
        QVERIFY(f->press(QStringLiteral("shqs")));
        QCOMPARE(onOrder("M1"), 100.0);
        QCOMPARE(onOrder("M2"), 100.0);
        QCOMPARE(conn->scalar("SELECT Checker FROM Kf_BalanceMain WHERE BalanceMainId = ?", {billW1}).toString(),
                 QString());
        {
            TestDialogScript script;
            script.message(QStringLiteral("请确认是否删除当前单据?"));
            f->press(QStringLiteral("sc"));
            QVERIFY2(script.finished(), qPrintable(script.report()));
        }
        QVERIFY(!exists(billW1));
        QCOMPARE(f->documentId(), kWideId);
        QCOMPARE(conn->scalar("SELECT SUM(COALESCE(BalanceQuan, 0)) FROM Gy_InOutSub WHERE InOutMainID = 1").toDouble(),
                 0.0);
        // Nothing to save on this form: the save key starts nothing, not even a message.
        f->press(QStringLiteral("bc"));
        QVERIFY(f->documentChanged());
    }

    // A bill opened outside its list's condition: "next" shows the list's last bill, "prev" too;
    // inside the list "next" at the last bill shows it again.
    void nextFromABillOutsideTheList_data()
    {
        QTest::addColumn<QString>("key");
        QTest::newRow("next") << "next";
        QTest::newRow("prev") << "prev";
    }
    void nextFromABillOutsideTheList()
    {
        QFETCH(QString, key);
        settle(QStringLiteral("0"));
        auto f = test::openEntryForm<Balance_KF_Bill>(*frame, 1000, 560,
                                                      {.mode = QStringLiteral("2"),
                                                       .id = billW1,
                                                       .condition = QStringLiteral("a.BalanceMainId <> ?"),
                                                       .values = {billW1}});
        QCOMPARE(f->documentId(), billW1);
        QVERIFY(!f->idList().contains(billW1));
        const qint64 last = f->idList().last();
        QVERIFY(f->press(key));
        QCOMPARE(f->documentId(), last);
        QVERIFY(f->press(QStringLiteral("next")));
        QCOMPARE(f->documentId(), last);
    }

    // A bill deleted on the form: the list is read again without it and the form shows the
    // second bill of that list, its only one when it holds one, else the empty form.
    void deleteShowsTheSecondOfTheListReadAgain_data()
    {
        QTest::addColumn<int>("bills");
        QTest::addColumn<int>("deleted");
        QTest::addColumn<int>("shown");   // -1: the empty form
        QTest::newRow("first of three") << 3 << 0 << 2;
        QTest::newRow("second of three") << 3 << 1 << 2;
        QTest::newRow("last of three") << 3 << 2 << 1;
        QTest::newRow("first of two") << 2 << 0 << 1;
        QTest::newRow("last of two") << 2 << 1 << 0;
        QTest::newRow("the only one") << 1 << 0 << -1;
    }
    void deleteShowsTheSecondOfTheListReadAgain()
    {
        QFETCH(int, bills);
        QFETCH(int, deleted);
        QFETCH(int, shown);
        test::clearSettlements(*conn);
        QVector<qint64> ids;
        for (int i = 0; i < bills; ++i) {
            const qint64 id = 7101 + i;
            ids << id;
            conn->exec(
                "INSERT INTO Kf_BalanceMain (BalanceMainId, BillNum, BillCode, SupplierCode, OperType, "
                "Maker, BillDate, KjYear, Period, RkdFlag, Checker) VALUES (?, ?, '1210', 'S1', ?, '主管.张三', ?, "
                "2026, 3, 1, '')",
                {id, QStringLiteral("JSD%1").arg(id), QStringLiteral("库房结算"), test::loginDate});
            conn->exec("INSERT INTO Kf_BalanceSub (BalanceMainId, BalanceSubId, MNumber, Quan, Price, EMoney) "
                       "VALUES (?, 1, 'M3', 4, 0, 8)",
                       {id});
        }
        Opened o = listed();
        auto f = test::openEntryForm<Balance_KF_Bill>(*frame, 1000, 560,
                                                      {.mode = QStringLiteral("2"),
                                                       .id = ids.at(deleted),
                                                       .condition = o.list->listCondition().where,
                                                       .values = o.list->listCondition().params});
        QCOMPARE(f->idList(), ids);
        QCOMPARE(f->documentId(), ids.at(deleted));
        {
            TestDialogScript script;
            script.message(QStringLiteral("请确认是否删除当前单据?"));
            f->press(QStringLiteral("sc"));
            QVERIFY2(script.finished(), qPrintable(script.report()));
        }
        QVERIFY(!exists(ids.at(deleted)));
        const qint64 expected = shown < 0 ? 0 : ids.at(shown);
        QCOMPARE(f->documentId(), expected);
        if (expected != 0)
            QCOMPARE(f->header().text(Balance_KF_Bill::NumberBox), QStringLiteral("JSD%1").arg(expected));
        ids.removeAt(deleted);
        QCOMPARE(f->idList(), ids);
        test::clearSettlements(*conn);
    }

    // The list's delete: refused for an audited bill and for one whose invoice is posted, with
    // nothing deleted; done for the others, the wide id among them, and the list read again.
    void listDelete_data()
    {
        QTest::addColumn<QString>("state");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("deleted");
        QTest::newRow("audited") << "audited" << billAuditedText << false;
        QTest::newRow("invoice posted") << "posted" << billInvoicePostedText.section(QLatin1Char('\r'), 0, 0) << false;
        QTest::newRow("open") << "open"
                              << "" << true;
        QTest::newRow("wide id") << "wide"
                                 << "" << true;
    }
    void listDelete()
    {
        QFETCH(QString, state);
        QFETCH(QString, message);
        QFETCH(bool, deleted);
        settle(QStringLiteral("0"));
        const qint64 id = state == QLatin1String("wide") ? kWideId : billW1;
        if (state == QLatin1String("audited"))
            conn->exec("UPDATE Kf_BalanceMain SET Checker = '主管.张三' WHERE BalanceMainId = ?", {id});
        if (state == QLatin1String("posted"))
            conn->exec("UPDATE Cg_InvoiceMain SET apbookflag = 1 WHERE InvoiceMainID = 1");
        Opened o = listed();
        QVERIFY(o.list->selectId(id));
        {
            TestDialogScript script;
            script.message(QStringLiteral("请确认是否删除当前结算单?"));
            if (!message.isEmpty())
                script.message(message);
            o.list->DeleteSelected();
            QVERIFY2(script.finished(), qPrintable(script.report()));
        }
        QCOMPARE(exists(id), !deleted);
        if (deleted) {
            QTRY_VERIFY(!o.list->Timer1->isActive());
            o.list->finishLoad();
            QVERIFY(!test::listedDocumentIds(*o.list).contains(id));
        }
    }

    // The dialog's lookups ask for what the operator may see: a box given the warehouse lookup
    // offers the operator's granted warehouses (W1, not W2).
    void lookupsNarrowedByTheOperator()
    {
        Connection& c = *conn;
        const QString before = c.scalar("SELECT help_code FROM Xt_text_input WHERE Text_Group_Code = "
                                        "'Kf_BalanceBillQuery' AND text_index = 3")
                                   .toString();
        c.exec("UPDATE Xt_text_input SET help_code = 'Gy_material_wh' WHERE Text_Group_Code = 'Kf_BalanceBillQuery' "
               "AND text_index = 3");
        Opened o = test::openDocumentList<Balance_KF_BillList, Balance_KF_BillQuery>(*frame);
        o.query->show();
        QStringList codes;
        TestDialogScript script;
        script.form<XT_TybmczFrm>([&](XT_TybmczFrm& f) {
            codes = test::lookupListed(f);
            f.close();
        });
        o.query->boxes().openLookup(3);
        QVERIFY2(script.finished(), qPrintable(script.report()));
        c.exec("UPDATE Xt_text_input SET help_code = ? WHERE Text_Group_Code = 'Kf_BalanceBillQuery' "
               "AND text_index = 3",
               {before});
        QCOMPARE(codes, QStringList {QStringLiteral("W1")});
    }
};

QTEST_MAIN(TstSettlementBills)
#include "tst_settlement_bills.moc"
