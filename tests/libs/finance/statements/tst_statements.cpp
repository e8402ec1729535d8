// The finance library's statements, commission windows, profit analysis and work order lookup
// on a fresh account set, walked as the money moves: audited work orders take receipts over
// several of them (commission by collection days), one is discount-settled; purchase receipts
// are paid, a red one refunded, one settled with a rest. Then the receipt statement, the
// business summary, the supplier statement and summary, the commission list and the profit
// analysis show what the ledger stored, figure by figure; the commission standard adds,
// refuses and protects bands; the work order lookup lists every work order. Two processes
// summing different customers at once each see only their own figures. With
// QORV_SCREENSHOT_DIR set the windows are kept as pictures and one statement as a PDF.
#include "common/forms/controls/ftextbox.h"
#include "common/forms/frame/library_frame.h"
#include "common/documents/payment/payment_ledger.h"
#include "common/forms/print/preview_window.h"
#include "common/windows/workorder/order_picker.h"
#include "libs/finance/commission/commission.h"
#include "libs/finance/receivables.h"
#include "libs/finance/statements/statements.h"
#include "platform/compat/numbers.h"
#include "platform/db/connection.h"
#include "platform/db/record_set.h"
#include "platform/db/text_index.h"
#include "platform/dialogs/dialog_test.h"
#include "platform/print/print_output.h"
#include "tests/support/print_test_util.h"
#include "tests/libs/finance/finance_clerk.h"
#include "tests/support/account_set_fixture.h"
#include "tests/support/document_list_test.h"
#include "tests/support/installation.h"
#include "tests/support/list_preview.h"
#include "tests/support/screenshots.h"
#include "tests/support/worker_main.h"
#include "tests/support/shown_decimals.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTextStream>
#include <QtTest>

#include <memory>

using namespace qorv;
using namespace qorv::ledgervale;

namespace {

const QDate kToday(2031, 7, 30);

// "<customer> <ysk> <yjsk> <wsk> <jzje>" of each summary row, straight from the statement.
QStringList summaryRows(Connection& c, const QString& sql, const QVariantList& params)
{
    QStringList rows;
    c.eachRow(sql, params, [&rows](const Row& r) {
        rows << QStringLiteral("%1 %2 %3 %4 %5")
                    .arg(r.string("khmc").trimmed(), numberText(r.toDouble("ysk")), numberText(r.toDouble("yjsk")),
                         numberText(r.toDouble("wsk")), numberText(r.toDouble("jzje")));
    });
    return rows;
}

// "summary <db> <customer> <receivable> <rounds>": the business summary of one customer, again
// and again; every round must show that customer alone with its own receivable.
int worker(const QStringList& args)
{
    if (args.size() != 5 || args.at(0) != QLatin1String("summary"))
        return 2;
    Connection c = test::openSuiteConnection(args.at(1));
    QueryConditions cond {QStringLiteral("khmc = ?"), {args.at(2)}};
    const QString expected = args.at(2) + QLatin1Char(' ') + args.at(3);
    for (int i = 0, n = args.at(4).toInt(); i < n; ++i) {
        QVariantList params;
        const QString sql = businessSummaryStatement(cond, false, params);
        const QStringList rows = summaryRows(c, sql, params);
        if (rows.size() != 1 || !rows.first().startsWith(expected + QLatin1Char(' '))) {
            QTextStream(stdout) << "wrong: " << rows.join(QLatin1Char('|')) << '\n';
            return 4;
        }
        // The clerk's own work orders are written meanwhile.
        if (i % 5 == 0)
            c.exec("UPDATE YW_printGD SET zdr = ? WHERE khmc = ?", {QString::number(i), args.at(2)});
    }
    QTextStream(stdout) << "ok\n";
    return 0;
}

}   // namespace

class TstStatements : public QObject, public test::AccountSetFixture
{
    Q_OBJECT

    std::shared_ptr<Connection> conn_;
    std::unique_ptr<LibraryFrame> frame_;

    void addWorkOrder(const char* no, const char* customer, const char* salesman, double receivable, bool audited,
                      const char* ifkp, QDate ordered, bool reprint = false, bool supplement = false)
    {
        conn_->exec("INSERT INTO YW_printGD (scdh, kdrq, khmc, yjzl, yjmc, yjsl, yjsla, yjslb, yjdw, jhrq, yszj, sjf, "
                    "ysf, jbr, Checker, ifkp, ifCY, ifBY, zdr) "
                    "VALUES (?, ?, ?, '画册', ?, 100, 20, 5, '本', ?, ?, 100, ?, ?, ?, ?, ?, ?, '制单员')",
                    {QString::fromLatin1(no), QDateTime(ordered, QTime(0, 0)), QString::fromUtf8(customer),
                     QStringLiteral("产品") + QString::fromLatin1(no), QDateTime(QDate(2031, 6, 20), QTime(0, 0)),
                     receivable, receivable - 100, QString::fromUtf8(salesman),
                     audited ? QStringLiteral("审核人") : QString(), QString::fromUtf8(ifkp), reprint ? 1 : 0,
                     supplement ? 1 : 0});
    }
    void addPurchaseReceipt(qint64 id, const char* no, const char* supplier, double amount, bool red)
    {
        conn_->exec(
            "INSERT INTO Gy_InOutMain (InOutMainID, BillCode, BillNum, BillDate, RedBlueFlag, SupplierCode, "
            "KFChecker, allMoney, jieqing, bfjq, ifJZ) VALUES (?, '1201', ?, ?, ?, ?, '财务.审核人', ?, 0, ?, 0)",
            {id, QString::fromLatin1(no), QDateTime(QDate(2031, 6, 5), QTime(0, 0)), red ? 1 : 0,
             QString::fromLatin1(supplier), amount, amount});
    }
    static void clearDates(QueryDialog& d)
    {
        d.setText(0, QString());
        d.setText(1, QString());
    }
    template <class List, class Query> test::OpenedList<List, Query> opened()
    {
        return test::openDocumentList<List, Query>(*frame_);
    }
    // Each data row's cells of `keys`, joined by blanks (the total row last when there is one);
    // `painted`: the texts as the grid paints them, its column formats applied.
    static QStringList rows(const DocumentListWindow& l, const QStringList& keys, bool painted = false)
    {
        QStringList out;
        for (int r = l.CxbbGrid.fixedRows(); r < l.CxbbGrid.rows(); ++r) {
            QStringList cells;
            for (const QString& k : keys)
                cells << (painted ? l.CxbbGrid.textDisplay(r, l.column(k)) : l.cellText(r, k));
            out << cells.join(QLatin1Char(' '));
        }
        return out;
    }
    // A list's data rows as "<number> <amount>" (the total row left out).
    template <class List> static QStringList numberAmountRows(List& list, const char* number, const char* amount)
    {
        QStringList out;
        for (int r = list.CxbbGrid.fixedRows(); r < list.CxbbGrid.rows(); ++r)
            if (list.cellText(r, "001") != QStringLiteral("合计"))
                out << list.cellText(r, number) + QLatin1Char(' ') + list.cellText(r, amount);
        return out;
    }
    // A list's rows ("<number> <amount>", the total row left out) with its party's box holding
    // `party` and box `other` (-1 none) holding `text`; the statement must not read `view`,
    // whose rows are every party's.
    template <class List, class Query>
    QStringList partyListRows(int partyBox, const char* party, int other, const char* text, const char* number,
                              const char* amount, const char* view)
    {
        auto o = opened<List, Query>();
        o.query->clearBoxes();
        o.query->setText(partyBox, QString::fromUtf8(party));
        if (other >= 0)
            o.query->setText(other, QString::fromUtf8(text));
        test::runListQuery(o);
        QVariantList params;
        const QString sql = o.list->listStatement(params);
        if (sql.contains(QLatin1String(view), Qt::CaseInsensitive))
            return {QStringLiteral("read ") + QLatin1String(view)};
        return numberAmountRows(*o.list, number, amount);
    }
    // A summary's data rows (the total row left out) without their row numbers, under the
    // dates, the settlement state and the party's name in box 2 (`name`, "" for every party);
    // those of `only` alone when given.
    template <class List, class Query>
    QStringList partyRows(const QString& name, int state, const QString& from, const QString& to,
                          const QString& only = {})
    {
        auto o = opened<List, Query>();
        o.query->setText(0, from);
        o.query->setText(1, to);
        o.query->setText(2, name);
        o.query->option(state)->setChecked(true);
        test::runListQuery(o);
        QStringList out = rows(*o.list, {"002", "004", "005", "006", "007"});
        if (!out.isEmpty())
            out.removeLast();
        if (!only.isEmpty())
            out.removeIf([&](const QString& r) { return !r.startsWith(only + QLatin1Char(' ')); });
        return out;
    }
    static void shot(QWidget& w, const char* name)
    {
        w.resize(1300, 480);
        test::keepShot(w, QString::fromLatin1(name));
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(!test::Installation::templateFile().isEmpty(), "the account-set template was not built");
        makeAccountSet(QStringLiteral("DBSTATEMENTS"));
        conn_ = std::make_shared<Connection>(open());
        frame_ = test::financeClerk(
            conn_, {"CWGL_gdjsqx", "CWGL_gysjsycxqx", "CWGL_ywyyjkh", "CWGL_lrfxb", "CWGL_yjkh", "CWGL_yjkhbz_edit"});
        conn_->exec("INSERT INTO Gy_Supplier (suppliercode, suppliername) VALUES ('S1', ?), ('S2', ?)",
                    {QStringLiteral("A纸业公司"), QStringLiteral("B油墨公司")});

        // Work orders of two customers; one not audited counts nowhere.
        addWorkOrder("GD01", "A华光出版社", "A张三", 1000, true, "是", QDate(2031, 6, 1), true);
        addWorkOrder("GD02", "A华光出版社", "B李四", 500, true, "", QDate(2031, 6, 2), true, true);
        addWorkOrder("GD03", "B星辰印务", "A张三", 300, true, "", QDate(2031, 6, 2));
        addWorkOrder("GD04", "A华光出版社", "A张三", 800, false, "", QDate(2031, 6, 2));
        // One receipt over two work orders 13 days after delivery (band 0-30: 3 %), a discount of
        // the rest of the second, and a receipt in full of the third 20 days after delivery.
        const ReceiptRules rules = financeReceiptRules(*frame_);
        const WorkOrderReceiptResult r1 = SaveWorkOrderReceipt(
            *conn_, {QDate(2031, 7, 3), QStringLiteral("收款员"), {{"GD01", "600", {}, {}}, {"GD02", "200", {}, {}}}},
            rules);
        QVERIFY(r1.ok());
        QCOMPARE(r1.lines.at(0).commission, 18.0);
        QVERIFY(SettleDiscount(*conn_, "GD02", 300, QStringLiteral("老客户"), QStringLiteral("李会计"), 2).ok());
        QVERIFY(
            SaveWorkOrderReceipt(*conn_, {QDate(2031, 7, 10), QStringLiteral("出纳"), {{"GD03", "300", {}, {}}}}, rules)
                .ok());
        // Material issued to the first work order, and its outsourcing cost.
        conn_->exec("INSERT INTO Gy_Material (MNumber, MName) VALUES ('M1', ?)", {QStringLiteral("铜版纸")});
        conn_->exec("INSERT INTO Gy_InOutMain (InOutMainID, BillCode, BillNum, IssueNum, KFChecker) "
                    "VALUES (71, '1204', 'CK71', 'GD01', '库管.审核人'), (72, '1204', 'CK72', 'GD01', '')");
        conn_->exec("INSERT INTO Gy_InOutSub (InOutSubID, InOutMainID, MNumber, IssueMoney) "
                    "VALUES (1, 71, 'M1', 150), (2, 72, 'M1', 999)");
        conn_->exec("INSERT INTO yw_lrtjHZ (scdh, wxcb) VALUES ('GD01', 50)");

        // Purchase receipts paid: the first in two payments, the red one refunded, the third
        // paid in part and settled.
        addPurchaseReceipt(81, "RK81", "S1", 1000, false);
        addPurchaseReceipt(82, "RK82", "S1", 200, true);
        addPurchaseReceipt(83, "RK83", "S2", 500, false);
        for (const auto& [no, amount] : {std::pair {"RK81", "400"}, {"RK81", "600"}, {"RK82", "200"}, {"RK83", "100"}})
            QVERIFY(SaveSupplierPayment(*conn_, {no, QDate(2031, 7, 3), QStringLiteral("出纳"), amount, {}}, 2).ok());
        QCOMPARE(SettlePurchaseReceipt(*conn_, 83, QStringLiteral("李会计")), SettleOutcome::Done);
    }
    void cleanupTestCase()
    {
        frame_.reset();
        conn_.reset();
        inst_.reset();
    }

    // The receipts against work orders, one row per receipt line, the total net of nothing.
    void receiptStatement()
    {
        auto o = opened<frmGDskSelect, frmGDskCXTJ>();
        QCOMPARE(o.list->windowTitle(), QStringLiteral("工单收款报表"));
        QCOMPARE(o.list->Lab_Title->text(), QStringLiteral("工单收款情况表"));
        QCOMPARE(o.query->text(0), QStringLiteral("2031-07-03"));
        // As the dialog opens: the receipts of the login day.
        test::runListQuery(o);
        QCOMPARE(rows(*o.list, {"001", "002", "003", "007", "008", "009"}),
                 (QStringList {"GD01 2031-07-03 A华光出版社 1000 600 收款员",
                               "GD02 2031-07-03 A华光出版社 500 200 收款员", "合计    800 "}));
        QCOMPARE(o.list->lblNum->text(), QStringLiteral("共有记录: 2 条"));
        clearDates(*o.query);
        test::runListQuery(o);
        QCOMPARE(o.list->lblNum->text(), QStringLiteral("共有记录: 3 条"));
        shot(*o.list, "receipt_statement");
        // Its names and dates whole, the statement prints over two sheets across.
        QCOMPARE(test::previewPages(*o.list, QStringLiteral("receipt_statement")), 2);
        // Only the to date, a number part, a receiver, a customer part; nothing found.
        const struct
        {
            int box;
            const char* text;
            QStringList numbers;
        } cases[] = {{1, "2031-07-09", {"GD01", "GD02"}},
                     {2, "03", {"GD03"}},
                     {3, "出纳", {"GD03"}},
                     {4, "星辰", {"GD03"}},
                     {2, "GD9", {}}};
        for (const auto& c : cases) {
            o.query->clearBoxes();
            o.query->setText(c.box, QString::fromUtf8(c.text));
            test::runListQuery(o);
            QStringList numbers;
            for (int r = o.list->CxbbGrid.fixedRows(); r < o.list->CxbbGrid.rows(); ++r)
                if (o.list->cellText(r, "001") != QStringLiteral("合计"))
                    numbers << o.list->cellText(r, "001");
            QCOMPARE(numbers, c.numbers);
            if (c.numbers.isEmpty())
                QCOMPARE(o.list->lblNum->text(), QString());
        }
        // "sx" queries again with what the dialog holds now.
        o.query->clearBoxes();
        o.list->runKey(QStringLiteral("sx"));
        QTRY_VERIFY(!o.list->Timer1->isActive());
        o.list->finishLoad();
        QCOMPARE(o.list->lblNum->text(), QStringLiteral("共有记录: 3 条"));

        // The account set's invoiced-only option: the invoiced work order alone.
        frame_->login().InvoicedOrdersOnly = 1;
        auto invoiced = opened<frmGDskSelect, frmGDskCXTJ>();
        frame_->login().InvoicedOrdersOnly = 0;
        clearDates(*invoiced.query);
        test::runListQuery(invoiced);
        QCOMPARE(rows(*invoiced.list, {"001", "008"}), (QStringList {"GD01 600", "合计 600"}));
    }

    // Per customer what its audited work orders came to, by settlement state.
    void businessSummary_data()
    {
        QTest::addColumn<int>("state");
        QTest::addColumn<QString>("customer");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("all") << 1 << QString()
                             << QStringList {"1 A华光出版社 1500 800 400 300", "2 B星辰印务 300 300  ",
                                             "合计  1800 1100 400 300"};
        QTest::newRow("open") << 2 << QString() << QStringList {"1 A华光出版社 1000 600 400 ", "合计  1000 600 400 "};
        QTest::newRow("settled") << 3 << QString()
                                 << QStringList {"1 A华光出版社 500 200  300", "2 B星辰印务 300 300  ",
                                                 "合计  800 500  300"};
        QTest::newRow("one customer") << 1 << QStringLiteral("B星辰印务")
                                      << QStringList {"1 B星辰印务 300 300  ", "合计  300 300  "};
    }
    void businessSummary()
    {
        QFETCH(int, state);
        QFETCH(QString, customer);
        QFETCH(QStringList, expected);
        auto o = opened<frmGDskhzSelect, frmGDskhzCXTJ>();
        clearDates(*o.query);
        o.query->setText(2, customer);
        o.query->option(state)->setChecked(true);
        test::runListQuery(o);
        QCOMPARE(rows(*o.list, {"001", "002", "004", "005", "006", "007"}), expected);
        // Each cell is painted as delivered: no number format, no decimals ("1500", not "1,500.00").
        QCOMPARE(rows(*o.list, {"001", "002", "004", "005", "006", "007"}, true), expected);
        if (state == 1 && customer.isEmpty()) {
            shot(*o.list, "business_summary");
        }
    }

    // One customer's statement (the customer's box filled) adds up the customer's work orders
    // alone: its row is the customer's row of the summary of every customer under the same
    // dates and settlement state. A customer with receipts over several work orders, one paid in
    // full, one whose work orders have no receipt, one with no audited work order.
    void customerStatementIsTheSummarysRow_data()
    {
        QTest::addColumn<QString>("customer");
        QTest::addColumn<int>("state");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<int>("count");
        const QString several = QStringLiteral("A华光出版社"), paid = QStringLiteral("B星辰印务"),
                      none = QStringLiteral("C未收款客户");
        QTest::newRow("several work orders") << several << 1 << QString() << QString() << 1;
        QTest::newRow("several work orders, open") << several << 2 << QString() << QString() << 1;
        QTest::newRow("several work orders, settled") << several << 3 << QString() << QString() << 1;
        QTest::newRow("several work orders, one day") << several << 1 << "2031-06-02"
                                                      << "2031-06-02" << 1;
        QTest::newRow("paid in full") << paid << 1 << QString() << QString() << 1;
        QTest::newRow("paid in full, open") << paid << 2 << QString() << QString() << 0;
        QTest::newRow("no receipts") << none << 1 << QString() << QString() << 1;
        QTest::newRow("no receipts, open") << none << 2 << QString() << QString() << 1;
        QTest::newRow("no receipts, settled") << none << 3 << QString() << QString() << 0;
        QTest::newRow("no audited work order") << QStringLiteral("D无审核客户") << 1 << QString() << QString() << 0;
    }
    void customerStatementIsTheSummarysRow()
    {
        QFETCH(QString, customer);
        QFETCH(int, state);
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(int, count);
        // Two audited work orders without receipts, and one not audited, of customers no other
        // case counts; gone again at the end.
        addWorkOrder("GD21", "C未收款客户", "A张三", 700, true, "", QDate(2031, 6, 3));
        addWorkOrder("GD22", "C未收款客户", "B李四", 250.5, true, "是", QDate(2031, 6, 4));
        addWorkOrder("GD23", "D无审核客户", "A张三", 90, false, "", QDate(2031, 6, 4));
        const auto gone =
            qScopeGuard([this] { conn_->exec("DELETE FROM YW_printGD WHERE scdh IN ('GD21', 'GD22', 'GD23')"); });
        const QStringList own = partyRows<frmGDskhzSelect, frmGDskhzCXTJ>(customer, state, from, to);
        const QStringList all = partyRows<frmGDskhzSelect, frmGDskhzCXTJ>(QString(), state, from, to, customer);
        QCOMPARE(own, all);
        QCOMPARE(own.size(), count);
    }

    // The summary by order days and salesman.
    void businessSummaryByDaysAndSalesman()
    {
        auto o = opened<frmGDskhzSelect, frmGDskhzCXTJ>();
        o.query->setText(0, QStringLiteral("2031-06-02"));
        o.query->setText(1, QStringLiteral("2031-06-02"));
        test::runListQuery(o);
        QCOMPARE(rows(*o.list, {"002", "004"}), (QStringList {"A华光出版社 500", "B星辰印务 300", " 800"}));
        o.query->setText(3, QStringLiteral("A张三"));
        test::runListQuery(o);
        QCOMPARE(rows(*o.list, {"002", "004"}), (QStringList {"B星辰印务 300", " 300"}));
        // A reversed range is refused by the dialog.
        o.query->setText(0, QStringLiteral("2031-06-03"));
        TestDialogScript script;
        script.message(QStringLiteral("日期范围应由小到大!"));
        o.query->QdCommand->click();
        QVERIFY(!o.list->Timer1->isActive());
    }

    // The supplier payments: a refund negative and in red, the total net of it.
    void supplierStatement()
    {
        auto o = opened<frmGYSskSelect, frmGYSskCXTJ>();
        clearDates(*o.query);
        test::runListQuery(o);
        QCOMPARE(rows(*o.list, {"001", "003", "004", "005", "006"}),
                 (QStringList {"RK81 A纸业公司 1000 400 出纳", "RK81 A纸业公司 1000 600 出纳",
                               "RK82 A纸业公司 200 -200 出纳", "RK83 B油墨公司 500 100 出纳", "合计   900 "}));
        const int red = o.list->CxbbGrid.fixedRows() + 2;
        QCOMPARE(o.list->CxbbGrid.cellForeColor(red, o.list->column("005")), QColor(255, 0, 0));
        QVERIFY(o.list->CxbbGrid.cellForeColor(red - 1, o.list->column("005")) != QColor(255, 0, 0));
        shot(*o.list, "supplier_statement");
        QCOMPARE(test::previewPages(*o.list, QStringLiteral("supplier_statement")), 1);
        o.query->option(2)->setChecked(true);
        test::runListQuery(o);
        QCOMPARE(rows(*o.list, {"001", "005"}), (QStringList {"RK82 -200", "合计 -200"}));
        o.query->option(3)->setChecked(true);
        o.query->setText(4, QStringLiteral("油墨"));
        test::runListQuery(o);
        QCOMPARE(rows(*o.list, {"001", "005"}), (QStringList {"RK83 100", "合计 100"}));

        // The statement printed: its preview read back and kept as a PDF.
        QTemporaryDir pdfDir;
        const QString keep = test::screenshotDir();
        const QString pdf =
            QDir(keep.isEmpty() ? pdfDir.path() : keep).filePath(QStringLiteral("supplier_statement.pdf"));
        QStringList page;
        {
            TestDialogScript script;
            script.form<DY_Tybbyldy>([&](DY_Tybbyldy& p) {
                page = printtest::pageTexts(p.Tydy(), 0);
                QString why;
                QVERIFY2(writePdf(p.Tydy(), pdf, {}, &why), qPrintable(why));
                p.key(QStringLiteral("fh"))->trigger();
            });
            o.list->runKey(QStringLiteral("yl"));
            QVERIFY2(script.finished(), qPrintable(script.report()));
        }
        const QString all = page.join(QLatin1Char('|'));
        QVERIFY2(all.contains(QStringLiteral("供应商结算报表")), qPrintable(all));
        QVERIFY2(all.contains(QStringLiteral("RK83")), qPrintable(all));
        QVERIFY(QFileInfo(pdf).size() > 0);
    }

    // A customer's receipts and commission, a supplier's payments: the party's box filled, the
    // rows are the party's alone, read without the view of every party's, with the dialog's
    // other boxes on them (a payment against a red receipt shown negative).
    void partyRowsAlone_data()
    {
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("party");
        QTest::addColumn<int>("other");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("rows");
        QTest::newRow("receipts of a customer") << "receipts"
                                                << "华光" << -1 << "" << QStringList {"GD01 600", "GD02 200"};
        QTest::newRow("receipts, a number part") << "receipts"
                                                 << "华光" << 2 << "02" << QStringList {"GD02 200"};
        QTest::newRow("receipts, another receiver") << "receipts"
                                                    << "华光" << 3 << "出纳" << QStringList {};
        QTest::newRow("receipts, to a day before") << "receipts"
                                                   << "星辰" << 1 << "2031-07-09" << QStringList {};
        QTest::newRow("receipts, to their day") << "receipts"
                                                << "星辰" << 1 << "2031-07-10" << QStringList {"GD03 300"};
        QTest::newRow("receipts, no such customer") << "receipts"
                                                    << "华光出版社X" << -1 << "" << QStringList {};
        QTest::newRow("payments of a supplier")
            << "payments"
            << "纸业" << -1 << "" << QStringList {"RK81 400", "RK81 600", "RK82 -200"};
        QTest::newRow("payments, a number part") << "payments"
                                                 << "纸业" << 2 << "82" << QStringList {"RK82 -200"};
        QTest::newRow("payments, another supplier") << "payments"
                                                    << "油墨" << -1 << "" << QStringList {"RK83 100"};
        QTest::newRow("payments, a longer name part")
            << "payments"
            << "a纸业公" << -1 << "" << QStringList {"RK81 400", "RK81 600", "RK82 -200"};
        QTest::newRow("payments, no such supplier") << "payments"
                                                    << "纸业公司X" << -1 << "" << QStringList {};
        QTest::newRow("commission of a customer") << "commission"
                                                  << "华光" << -1 << "" << QStringList {"GD01 600", "GD02 200"};
        QTest::newRow("commission, a salesman") << "commission"
                                                << "华光" << 3 << "李四" << QStringList {"GD02 200"};
    }
    void partyRowsAlone()
    {
        QFETCH(QString, list);
        QFETCH(QString, party);
        QFETCH(int, other);
        QFETCH(QString, text);
        QFETCH(QStringList, rows);
        const QByteArray p = party.toUtf8(), t = text.toUtf8();
        if (list == QLatin1String("receipts"))
            QCOMPARE((partyListRows<frmGDskSelect, frmGDskCXTJ>(4, p.constData(), other, t.constData(), "001", "008",
                                                                "yw_receiveMenyCX")),
                     rows);
        else if (list == QLatin1String("payments"))
            QCOMPARE((partyListRows<frmGYSskSelect, frmGYSskCXTJ>(4, p.constData(), other, t.constData(), "001", "005",
                                                                  "CWGL_V_SupplierPayment")),
                     rows);
        else
            QCOMPARE((partyListRows<frmYWYYJKHLB, frmYWYKHCXTJ>(4, p.constData(), other, t.constData(), "002", "010",
                                                                "yw_PeronAndReceMony")),
                     rows);
    }

    // Per supplier its audited purchase receipts: payable, paid, unpaid and the rest settled.
    void supplierSummary()
    {
        auto o = opened<frmGYSskhzSelect, frmGYSskhzCXTJ>();
        QVERIFY(o.list->CxbbGrid.colHidden(o.list->column("003")));
        clearDates(*o.query);
        const struct
        {
            int state;
            QStringList expected;
        } cases[] = {{1, {"1 A纸业公司 800 800  ", "2 B油墨公司 500 100  400", "合计  1300 900  400"}},
                     {2, {}},
                     {3, {"1 A纸业公司 800 800  ", "2 B油墨公司 500 100  400", "合计  1300 900  400"}}};
        for (const auto& c : cases) {
            o.query->option(c.state)->setChecked(true);
            test::runListQuery(o);
            QCOMPARE(rows(*o.list, {"001", "002", "004", "005", "006", "007"}), c.expected);
            QCOMPARE(rows(*o.list, {"001", "002", "004", "005", "006", "007"}, true), c.expected);
        }
        shot(*o.list, "supplier_summary");
    }

    // One supplier's statement (the supplier's box filled) reads the receipts of the suppliers
    // of that name alone: its row is the supplier's row of the summary of every supplier. A
    // supplier with a red receipt refunded, one settled with a rest, one without receipts, and a
    // name two supplier codes share.
    void supplierStatementIsTheSummarysRow_data()
    {
        QTest::addColumn<QString>("supplier");
        QTest::addColumn<int>("state");
        QTest::addColumn<int>("count");
        QTest::newRow("red and blue") << QStringLiteral("A纸业公司") << 1 << 1;
        QTest::newRow("settled with a rest") << QStringLiteral("B油墨公司") << 3 << 1;
        QTest::newRow("settled with a rest, open") << QStringLiteral("B油墨公司") << 2 << 0;
        QTest::newRow("no receipts") << QStringLiteral("C无单供应商") << 1 << 0;
        QTest::newRow("two codes of one name") << QStringLiteral("D同名供应商") << 1 << 1;
        QTest::newRow("two codes of one name, open") << QStringLiteral("D同名供应商") << 2 << 1;
    }
    void supplierStatementIsTheSummarysRow()
    {
        QFETCH(QString, supplier);
        QFETCH(int, state);
        QFETCH(int, count);
        conn_->exec("INSERT INTO Gy_Supplier (suppliercode, suppliername) VALUES ('S3', ?), ('S4', ?), ('S5', ?)",
                    {QStringLiteral("C无单供应商"), QStringLiteral("D同名供应商"), QStringLiteral("D同名供应商")});
        addPurchaseReceipt(91, "RK91", "S4", 300, false);
        addPurchaseReceipt(92, "RK92", "S5", 120, false);
        const auto gone = qScopeGuard([this] {
            conn_->exec("DELETE FROM Gy_InOutMain WHERE InOutMainID IN (91, 92)");
            conn_->exec("DELETE FROM Gy_Supplier WHERE suppliercode IN ('S3', 'S4', 'S5')");
        });
        const QStringList own = partyRows<frmGYSskhzSelect, frmGYSskhzCXTJ>(supplier, state, {}, {});
        const QStringList all = partyRows<frmGYSskhzSelect, frmGYSskhzCXTJ>(QString(), state, {}, {}, supplier);
        QCOMPARE(own, all);
        QCOMPARE(own.size(), count);
    }

    // What the clerk sees of a row with a figure of each kind: every statement shows its amounts
    // alike, summed or not, at the login's amount decimals (three here, so that a fixed two
    // would show); a work order's quantity, a count of days and a rate as their texts, whatever
    // the quantity decimals; the summaries as the database delivers them.
    void figuresShownOfTheirKind_data()
    {
        QTest::addColumn<QString>("statement");
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("receipt statement") << "receipts" << QStringList {"001", "005", "007", "008"}
                                           << QStringList {"GD01 100 1,000.000 600.000", "GD02 100 500.000 200.000",
                                                           "GD03 100 300.000 300.000", "合计   1,100.000"};
        QTest::newRow("business summary")
            << "business summary" << QStringList {"002", "004", "005", "006", "007"}
            << QStringList {"A华光出版社 1500 800 400 300", "B星辰印务 300 300  ", " 1800 1100 400 300"};
        QTest::newRow("supplier statement")
            << "supplier payments" << QStringList {"001", "004", "005"}
            << QStringList {"RK81 1,000.000 400.000", "RK81 1,000.000 600.000", "RK82 200.000 -200.000",
                            "RK83 500.000 100.000", "合计  900.000"};
        QTest::newRow("supplier summary")
            << "supplier summary" << QStringList {"002", "004", "005", "006", "007"}
            << QStringList {"A纸业公司 800 800  ", "B油墨公司 500 100  400", " 1300 900  400"};
        QTest::newRow("commission list") << "commissions"
                                         << QStringList {"002", "006", "008", "010", "012", "013", "014"}
                                         << QStringList {"GD01 125 1,000.000 600.000 13 0.03 18.000",
                                                         "GD03 125 300.000 300.000 20 0.03 9.000",
                                                         "GD02 125 500.000 200.000 13 0.03 6.000",
                                                         "   1,100.000   33.000"};
        QTest::newRow("profit analysis") << "profits" << QStringList {"001", "004", "011", "015", "016", "018", "021"}
                                         << QStringList {"GD01 100.000 1,000.000 218.000 382.000 400.000 ",
                                                         "GD02 100.000 500.000 6.000 194.000  300.000",
                                                         "GD03 100.000 300.000 9.000 291.000  ",
                                                         "合计 300.000 1,800.000 233.000 867.000 400.000 300.000"};
    }
    void figuresShownOfTheirKind()
    {
        QFETCH(QString, statement);
        QFETCH(QStringList, keys);
        QFETCH(QStringList, shown);
        const test::ShownDecimals decimals(frame_->login(), {.amounts = 3, .quantities = 1});
        QStringList painted;
        const auto read = [&](auto o) {
            clearDates(*o.query);
            test::runListQuery(o);
            painted = rows(*o.list, keys, true);
        };
        if (statement == QLatin1String("receipts"))
            read(opened<frmGDskSelect, frmGDskCXTJ>());
        else if (statement == QLatin1String("business summary"))
            read(opened<frmGDskhzSelect, frmGDskhzCXTJ>());
        else if (statement == QLatin1String("supplier payments"))
            read(opened<frmGYSskSelect, frmGYSskCXTJ>());
        else if (statement == QLatin1String("supplier summary"))
            read(opened<frmGYSskhzSelect, frmGYSskhzCXTJ>());
        else if (statement == QLatin1String("commissions"))
            read(opened<frmYWYYJKHLB, frmYWYKHCXTJ>());
        else
            read(opened<frmLRFXB, frmLRFXBCXTJ>());
        QCOMPARE(painted, shown);
    }

    // Both summaries show a sum as the database delivers it, on either engine alike: a sum of
    // amounts with fractions without the binary remainder of its floats ("0.6", not
    // "0.6000000000000001"), a large one without groups or added decimals, painted so.
    void summariesShowSumsAsDelivered()
    {
        addWorkOrder("GD91", "C小数客户", "A张三", 0.1, true, "", QDate(2031, 6, 3));
        addWorkOrder("GD92", "C小数客户", "A张三", 0.2, true, "", QDate(2031, 6, 3));
        addWorkOrder("GD93", "C小数客户", "A张三", 0.3, true, "", QDate(2031, 6, 3));
        addWorkOrder("GD94", "D大额客户", "A张三", 1234567.5, true, "", QDate(2031, 6, 3));
        conn_->exec("INSERT INTO Gy_Supplier (suppliercode, suppliername) VALUES ('S9', ?)",
                    {QStringLiteral("C小数供应商")});
        addPurchaseReceipt(91, "RK91", "S9", 0.1, false);
        addPurchaseReceipt(92, "RK92", "S9", 0.2, false);
        addPurchaseReceipt(93, "RK93", "S9", 0.3, false);
        const auto cleanUp = qScopeGuard([this] {
            conn_->exec("DELETE FROM YW_printGD WHERE scdh IN ('GD91', 'GD92', 'GD93', 'GD94')");
            conn_->exec("DELETE FROM Gy_InOutMain WHERE InOutMainID IN (91, 92, 93)");
            conn_->exec("DELETE FROM Gy_Supplier WHERE suppliercode = 'S9'");
        });
        {
            auto o = opened<frmGDskhzSelect, frmGDskhzCXTJ>();
            clearDates(*o.query);
            o.query->option(1)->setChecked(true);
            for (const auto& [customer, row] : {std::pair {"C小数客户", "1 C小数客户 0.6  0.6 "},
                                                {"D大额客户", "1 D大额客户 1234567.5  1234567.5 "}}) {
                o.query->setText(2, QString::fromUtf8(customer));
                test::runListQuery(o);
                const QStringList keys {"001", "002", "004", "005", "006", "007"};
                QCOMPARE(rows(*o.list, keys).value(0), QString::fromUtf8(row));
                QCOMPARE(rows(*o.list, keys, true).value(0), QString::fromUtf8(row));
            }
        }
        auto o = opened<frmGYSskhzSelect, frmGYSskhzCXTJ>();
        clearDates(*o.query);
        o.query->option(1)->setChecked(true);
        o.query->setText(2, QStringLiteral("C小数供应商"));
        test::runListQuery(o);
        const QStringList keys {"001", "002", "004", "005", "006", "007"};
        QCOMPARE(rows(*o.list, keys).value(0), QStringLiteral("1 C小数供应商 0.6  0.6 "));
        QCOMPARE(rows(*o.list, keys, true).value(0), QStringLiteral("1 C小数供应商 0.6  0.6 "));
    }

    // The commissions stored on the receipts, by salesman.
    void commissionList()
    {
        auto o = opened<frmYWYYJKHLB, frmYWYKHCXTJ>();
        QVERIFY(!o.list->key(QStringLiteral("bz")));
        clearDates(*o.query);
        test::runListQuery(o);
        QCOMPARE(rows(*o.list, {"001", "002", "005", "006", "009", "010", "012", "013", "014"}),
                 (QStringList {"A张三 GD01 2031-06-20 125 2031-07-03 600 13 0.03 18",
                               "A张三 GD03 2031-06-20 125 2031-07-10 300 20 0.03 9",
                               "B李四 GD02 2031-06-20 125 2031-07-03 200 13 0.03 6", "合计     1100   33"}));
        shot(*o.list, "commission_list");
        o.query->setText(8, QStringLiteral("2031-07-05"));
        test::runListQuery(o);
        QCOMPARE(rows(*o.list, {"001", "002"}), (QStringList {"A张三 GD03", "合计 "}));
        // "cx" checks the list's own right again.
        conn_->exec("DELETE FROM Sys_RoleFunction WHERE RoleCode = '91' AND FunctionCode = 'CWGL_ywyyjkh'");
        {
            TestDialogScript script;
            script.message(QStringLiteral("没有权限,请与管理员联系!"));
            o.list->runKey(QStringLiteral("cx"));
        }
        test::Installation::grantRight(*conn_, QStringLiteral("91"), QStringLiteral("CWGL_ywyyjkh"));
    }

    // The commission rate in the library's number text: a negative rate below 1 without a zero
    // after its sign, one below 1 with its leading zero, an empty one 0.
    void commissionRateText_data()
    {
        QTest::addColumn<QVariant>("rate");
        QTest::addColumn<QString>("shown");
        QTest::newRow("-0.5") << QVariant(-0.5) << "GD01 -.5";
        QTest::newRow("0.5") << QVariant(0.5) << "GD01 0.5";
        QTest::newRow("empty") << QVariant() << "GD01 0";
    }
    void commissionRateText()
    {
        QFETCH(QVariant, rate);
        QFETCH(QString, shown);
        const QVariant kept = conn_->scalar("SELECT tcbl FROM YW_receiveMeony WHERE gdh = 'GD01' AND skbz = 'scd'");
        conn_->exec("UPDATE YW_receiveMeony SET tcbl = ? WHERE gdh = 'GD01' AND skbz = 'scd'", {rate});
        auto o = opened<frmYWYYJKHLB, frmYWYKHCXTJ>();
        clearDates(*o.query);
        test::runListQuery(o);
        conn_->exec("UPDATE YW_receiveMeony SET tcbl = ? WHERE gdh = 'GD01' AND skbz = 'scd'", {kept});
        QCOMPARE(rows(*o.list, {"002", "013"}).value(0), shown);
    }

    // Per work order its charges, costs and profits; reprint and supplementary print coloured.
    void profitAnalysis()
    {
        auto o = opened<frmLRFXB, frmLRFXBCXTJ>();
        QCOMPARE(o.list->Lab_Title->text(), QStringLiteral("利润分析列表"));
        clearDates(*o.query);
        test::runListQuery(o);
        // GD01: costs 150 material + 50 outsourcing + 18 commission; open 400.
        // GD02: discount-settled, 300 written off, labour 6. GD03: received in full, labour 9.
        QCOMPARE(
            rows(*o.list, {"001", "004", "006", "011", "012", "013", "014", "015", "016", "017", "018", "019", "021"}),
            (QStringList {"GD01 100 900 1000 150 50 18 218 382 600 400 782 ", "GD02 100 400 500   6 6 194 200  494 300",
                          "GD03 100 200 300   9 9 291 300  291 ",
                          "合计 300 1500 1800 150 50 33 233 867 1100 400 1567 300"}));
        const Grid& g = o.list->CxbbGrid;
        const int first = g.fixedRows();
        QCOMPARE(g.cellBackColor(first, o.list->column("003")), reprintColour());
        QCOMPARE(g.cellBackColor(first + 1, o.list->column("003")), supplementaryPrintColour());
        QVERIFY(g.cellBackColor(first + 2, o.list->column("003")) != reprintColour());
        shot(*o.list, "profit_analysis");
        // One customer's or one work order's analysis selects the work orders first: the same
        // figures as their rows of the analysis of every customer.
        o.query->setText(3, QStringLiteral("星辰"));
        test::runListQuery(o);
        QCOMPARE(rows(*o.list, {"001"}), (QStringList {"GD03", "合计"}));
        const QStringList figures = {"001", "004", "006", "011", "012", "013", "014",
                                     "015", "016", "017", "018", "019", "021"};
        QCOMPARE(rows(*o.list, figures).value(0), QStringLiteral("GD03 100 200 300   9 9 291 300  291 "));
        o.query->setText(3, QString());
        o.query->setText(2, QStringLiteral("GD01"));
        test::runListQuery(o);
        QCOMPARE(rows(*o.list, {"001"}), (QStringList {"GD01", "合计"}));
        QCOMPARE(rows(*o.list, figures).value(0), QStringLiteral("GD01 100 900 1000 150 50 18 218 382 600 400 782 "));
        // A party's analysis reads the party's work orders, not the view that adds up every one's.
        QVariantList params;
        QVERIFY(!o.list->listStatement(params).contains(QStringLiteral("yw_v_cbfx"), Qt::CaseInsensitive));
        o.query->setText(2, QString());
        test::runListQuery(o);
        QVERIFY(o.list->listStatement(params).contains(QStringLiteral("yw_v_cbfx"), Qt::CaseInsensitive));
    }

    // The commission bands: added, refused when reversed or taken, the database's protected.
    // The commission standard by the keyboard, while a band is added: Tab runs box 0, box 1, the
    // grid, box 2, box 3 and then 保存 and 取消 (the lower bound does not lead straight to the upper
    // bound); Enter moves on as Tab does from the boxes and the grid, and from the rate box leads
    // to the keys.
    void commissionStandardKeys()
    {
        frmYJKHBZ w(*frame_);
        w.show();
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        w.runKey(QStringLiteral("zj"));
        const auto named = [&w](QWidget* f) -> QString {
            for (int i = 0; i < 4; ++i)
                if (f && (f == w.card.box(i) || w.card.box(i)->isAncestorOf(f)))
                    return QStringLiteral("box %1").arg(i);
            if (f && (f == &w.CzxsGrid || w.CzxsGrid.isAncestorOf(f)))
                return QStringLiteral("grid");
            if (f == w.BcCommand)
                return QStringLiteral("保存");
            if (f == w.QxCommand)
                return QStringLiteral("取消");
            return f ? QString::fromLatin1(f->metaObject()->className()) + QLatin1Char(' ') + f->objectName()
                     : QStringLiteral("none");
        };
        QStringList expected {"box 0", "box 1", "grid", "box 2", "box 3"};
        if (QAbstractButton* b = w.card.lookupButton(0); b && b->isVisible())
            expected << QString::fromLatin1(b->metaObject()->className()) + QLatin1Char(' ') + b->objectName();
        expected << "保存"
                 << "取消";
        for (Qt::Key key : {Qt::Key_Tab, Qt::Key_Return}) {
            w.card.box(0)->setFocus();
            QCoreApplication::processEvents();
            QStringList run {named(QApplication::focusWidget())};
            for (qsizetype k = 1; k < expected.size() && (key == Qt::Key_Tab || k < 6); ++k) {
                QTest::keyClick(QApplication::focusWidget(), key);
                QCoreApplication::processEvents();
                run << named(QApplication::focusWidget());
            }
            QCOMPARE(run, key == Qt::Key_Tab ? expected : expected.mid(0, 6));
        }
        QCOMPARE(w.editMode(), int(MasterDataForm::Add));   // nothing was saved or cancelled
    }

    void commissionStandard()
    {
        frmYJKHBZ w(*frame_);
        QCOMPARE(w.CzxsGrid.rows() - w.CzxsGrid.fixedRows(), 4);   // the bands of the database
        const auto fill = [&w](const char* id, const char* down, const char* top, const char* rate) {
            w.card.setText(0, QString::fromLatin1(id));
            w.card.setText(1, QString::fromLatin1(down));
            w.card.setText(2, QString::fromLatin1(top));
            w.card.setText(3, QString::fromLatin1(rate));
        };
        w.runKey(QStringLiteral("zj"));
        QCOMPARE(w.editMode(), int(MasterDataForm::Add));
        const struct
        {
            const char *id, *down, *top, *rate, *message;
            bool saved;
        } cases[] = {{"9", "100", "99", "0.01", "下限天数不能大于上限天数!", false},
                     {"1", "100", "200", "0.01", "编码重复!", false},
                     {"9", "100", "100", "0.005", "保存完毕!", true},
                     {"10", "-30", "-1", "0.04", "保存完毕!", true},
                     // Beyond the day counts' integer column, and a rate no number holds.
                     {"11", "1", "9999999999", "0.01", "“平均回款周期上限天数”录入数据超出允许范围!", false},
                     {"11", "1", "2", "1e400", "“该区间提成比例”录入数据超出允许范围!", false}};
        for (const auto& c : cases) {
            fill(c.id, c.down, c.top, c.rate);
            TestDialogScript script;
            script.message(QString::fromUtf8(c.message));
            QCOMPARE(w.SaveCard(), c.saved);
        }
        QCOMPARE(conn_->scalar("SELECT tcbl FROM yw_yjkhbz WHERE ID = 9").toDouble(), 0.005);
        // Receipts are rated by the bands: 100 days takes the new band, -5 days (paid early) the
        // lowest band from its count up.
        QCOMPARE(CommissionRateFor(*conn_, 100, CommissionRule::BandOrNextAbove), 0.0);   // band 4 of the database
        QCOMPARE(CommissionRateFor(*conn_, -5, CommissionRule::BandOrNextAbove), 0.03);
        QCOMPARE(CommissionRateFor(*conn_, -40, CommissionRule::BandOrNextAbove), 0.04);
        w.CancelEdit();
        shot(w, "commission_standard");
        // A band of the database is not deleted; an own one is.
        const auto deleteBand = [&w](const char* id, const char* message) {
            const int row = w.findCodeRow(QString::fromLatin1(id));
            QVERIFY(row > 0);
            w.CzxsGrid.select(row, w.CzxsGrid.beginCol());
            TestDialogScript script;
            script.message(QStringLiteral("请确认是否删除当前记录?"), kAnswerOk);
            if (*message)
                script.message(QString::fromUtf8(message));
            w.runKey(QStringLiteral("sc"));
        };
        deleteBand("1", "该标准系统默认,不允许删除!");
        QCOMPARE(conn_->scalar("SELECT COUNT(*) FROM yw_yjkhbz WHERE ID = 1").toInt(), 1);
        deleteBand("10", "");
        QCOMPARE(conn_->scalar("SELECT COUNT(*) FROM yw_yjkhbz WHERE ID = 10").toInt(), 0);
        // A band of the database opens with its lower bound locked.
        w.CzxsGrid.select(w.findCodeRow(QStringLiteral("1")), w.CzxsGrid.beginCol());
        w.runKey(QStringLiteral("xg"));
        QVERIFY(!w.card.box(1)->Enabled());
        w.CancelEdit();
    }

    // Stored bands changed and saved again (a change says nothing): an own band takes its new
    // bounds and rate under its id, no second row, and the list shows them; a band of the
    // database takes a new rate and upper bound, keeps its lower bound and stays the database's,
    // still not deleted.
    void commissionStandardChanged()
    {
        conn_->exec("INSERT INTO yw_yjkhbz (ID, downNum, topNum, tcbl, flag) VALUES (12, 400, 500, 0.002, 0)");
        const RecordSet before = conn_->query("SELECT downNum, topNum, tcbl FROM yw_yjkhbz WHERE ID = 1");
        const int databaseDown = before.first().toInt("downNum");
        const int bands = conn_->scalar("SELECT COUNT(*) FROM yw_yjkhbz").toInt();
        // The database's band as it came, and no own band left, for the tests after this one.
        const auto restore = qScopeGuard([&] {
            conn_->exec("UPDATE yw_yjkhbz SET topNum = ?, tcbl = ? WHERE ID = 1",
                        {before.first().value("topNum"), before.first().value("tcbl")});
            conn_->exec("DELETE FROM yw_yjkhbz WHERE ID = 12");
        });
        frmYJKHBZ w(*frame_);
        const auto change = [&](const char* id, const char* down, const char* top, const char* rate) {
            w.CzxsGrid.select(w.findCodeRow(QString::fromLatin1(id)), w.CzxsGrid.beginCol());
            w.runKey(QStringLiteral("xg"));
            QCOMPARE(w.editMode(), int(MasterDataForm::Modify));
            if (w.card.box(1)->Enabled())
                w.card.setText(1, QString::fromLatin1(down));
            w.card.setText(2, QString::fromLatin1(top));
            w.card.setText(3, QString::fromLatin1(rate));
            TestDialogScript nothing;
            w.BcCommand->click();
            QVERIFY2(nothing.finished(), qPrintable(nothing.report()));
            QCOMPARE(w.editMode(), int(MasterDataForm::Browse));
            const int row = w.findCodeRow(QString::fromLatin1(id));
            QCOMPARE(w.CzxsGrid.textMatrix(row, w.CzxsGrid.findColumn(QStringLiteral("003"))),
                     QString::fromLatin1(top));
            QCOMPARE(w.CzxsGrid.textMatrix(row, w.CzxsGrid.findColumn(QStringLiteral("004"))),
                     QString::fromLatin1(rate));
        };
        change("12", "401", "600", "0.001");
        change("1", "-99", "7", "0.05");
        QCOMPARE(conn_->scalar("SELECT COUNT(*) FROM yw_yjkhbz").toInt(), bands);
        const RecordSet own = conn_->query("SELECT downNum, topNum, tcbl, flag FROM yw_yjkhbz WHERE ID = 12");
        QCOMPARE(own.first().toInt("downNum"), 401);
        QCOMPARE(own.first().toInt("topNum"), 600);
        QCOMPARE(own.first().toDouble("tcbl"), 0.001);
        const RecordSet database = conn_->query("SELECT downNum, topNum, tcbl, flag FROM yw_yjkhbz WHERE ID = 1");
        QCOMPARE(database.first().toInt("downNum"), databaseDown);
        QCOMPARE(database.first().toInt("topNum"), 7);
        QCOMPARE(database.first().toDouble("tcbl"), 0.05);
        QCOMPARE(database.first().toInt("flag"), 1);
        w.CzxsGrid.select(w.findCodeRow(QStringLiteral("1")), w.CzxsGrid.beginCol());
        {
            TestDialogScript script;
            script.message(QStringLiteral("请确认是否删除当前记录?"), kAnswerOk);
            script.message(QStringLiteral("该标准系统默认,不允许删除!"));
            w.runKey(QStringLiteral("sc"));
            QVERIFY2(script.finished(), qPrintable(script.report()));
        }
    }

    // The finance library's work order lookup: every work order (the unaudited too), from the
    // login date, its total quantity, the auditor hidden; a pick hands back number and product.
    void workOrderLookup()
    {
        OrderPicker p(*frame_, OrderPickerOptions::financeWorkOrders());
        QCOMPARE(p.LrText[0]->text(), QStringLiteral("2031-07-03"));
        QVERIFY(p.CzxsGrid->colHidden(p.CzxsGrid->findColumn(QStringLiteral("014"))));
        p.RunPickQuery();
        QCOMPARE(p.CzxsGrid->rows(), p.CzxsGrid->fixedRows());
        p.clearConditions();
        p.LrText[3]->setText(QStringLiteral("A张三"));
        p.RunPickQuery();
        QStringList listed;
        for (int r = p.CzxsGrid->fixedRows(); r < p.CzxsGrid->rows(); ++r)
            listed << p.CzxsGrid->textMatrix(r, p.CzxsGrid->findColumn(QStringLiteral("001"))) + QLatin1Char(' ')
                    + p.CzxsGrid->textMatrix(r, p.CzxsGrid->findColumn(QStringLiteral("006")));
        QCOMPARE(listed, (QStringList {"GD01 125", "GD03 125", "GD04 125"}));
        p.CzxsGrid->select(p.CzxsGrid->fixedRows() + 2, 1);
        QVERIFY(p.pick());
        QCOMPARE(p.picked()->number, QStringLiteral("GD04"));
        QCOMPARE(p.picked()->product, QStringLiteral("产品GD04"));
    }

    // A customer's part typed into the receipt statement's and the profit analysis's customer
    // box is searched as it stands: a "%", "_" or "!" in it is that character, not a pattern's,
    // whether the text is short (the LIKE alone) or long enough for the text index to find the
    // work orders first, with the new work orders waiting in the index's pending list or moved
    // into it (SQLite; PostgreSQL's search index serves the LIKE itself).
    void customerTextAsTyped_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("numbers");
        QTest::addColumn<bool>("indexed");
        const QList<std::pair<const char*, QStringList>> cases = {
            {"%", {"GD51"}},
            {"0%折", {"GD51"}},
            {"丁50%", {"GD51"}},
            {"丁50", {"GD51", "GD52"}},
            {"_", {"GD53"}},
            {"A_B社", {"GD53"}},
            {"!", {"GD55", "GD56"}},
            {"C!D", {"GD55"}},
            {"!!D社", {"GD56"}},
            {"!%", {}},
            {"丁%0", {}},
        };
        for (const bool indexed : {false, true})
            for (const auto& [text, numbers] : cases)
                QTest::addRow("%s%s", text, indexed ? ", moved into the index" : "")
                    << QString::fromUtf8(text) << numbers << indexed;
    }
    void customerTextAsTyped()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, numbers);
        QFETCH(bool, indexed);
        const QList<std::pair<const char*, const char*>> orders = {{"GD51", "丁50%折扣社"}, {"GD52", "丁50X折扣社"},
                                                                   {"GD53", "戊A_B社"},     {"GD54", "戊AXB社"},
                                                                   {"GD55", "己C!D社"},     {"GD56", "己C!!D社"}};
        const auto removed = qScopeGuard([&] {
            conn_->exec("DELETE FROM YW_receiveMeony WHERE gdh > 'GD50'");
            conn_->exec("DELETE FROM YW_printGD WHERE scdh > 'GD50'");
        });
        for (const auto& [no, customer] : orders) {
            addWorkOrder(no, customer, "A张三", 100, true, "", QDate(2031, 6, 3));
            conn_->exec("INSERT INTO YW_receiveMeony (receiveID, gdh, Dmoney, Fdate, skbz, Sman) "
                        "VALUES (?, ?, 10, '2031-07-11', 'scd', '出纳')",
                        {QStringLiteral("SK") + QLatin1String(no), QLatin1String(no)});
        }
        if (indexed && conn_->isSqlite())
            rebuildTextIndexes(*conn_);
        // The receipt statement: the customer's receipts read alone.
        QStringList amounts;
        for (const QString& n : numbers)
            amounts << n + QStringLiteral(" 10");
        const QByteArray t = text.toUtf8();
        QCOMPARE(
            (partyListRows<frmGDskSelect, frmGDskCXTJ>(4, t.constData(), -1, "", "001", "008", "yw_receiveMenyCX")),
            amounts);
        // The profit analysis: the customer's work orders.
        auto o = opened<frmLRFXB, frmLRFXBCXTJ>();
        clearDates(*o.query);
        o.query->setText(3, text);
        test::runListQuery(o);
        QStringList listed = rows(*o.list, {"001"});
        if (!listed.isEmpty())
            listed.removeLast();   // the total row
        QCOMPARE(listed, numbers);
        // SQLite finds the work orders of a text of three characters or more by the text index.
        QVariantList params;
        QCOMPARE(o.list->listStatement(params).contains(textIndexName(QStringLiteral("YW_printGD"))),
                 conn_->isSqlite() && trigramIndexAvailable(*conn_) && trigramLength(text) > kGramLength);
    }

    // The receipt statement's and the commission list's work-order box, a text as typed: the
    // receipts' own numbers, a receipt whose number no work order holds too (the receipt
    // statement shows it), from their text index on SQLite once three characters are typed,
    // new receipts still in the index's pending list or moved in.
    void workOrderTextAsTyped_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("numbers");
        QTest::addColumn<bool>("indexed");
        const QList<std::pair<const char*, QStringList>> cases = {
            {"6%1", {"GD6%1"}},  {"GD6", {"GD6%1", "GD6X1"}}, {"7_2", {"GD7_2"}},
            {"gd7x", {"GD7X2"}}, {"8!3", {"GD8!3"}},          {"8!!3", {"GD8!!3"}},
            {"Z9%", {"GZ9%9"}},  {"%", {"GD6%1", "GZ9%9"}},   {"6%X", {}},
        };
        for (const bool indexed : {false, true})
            for (const auto& [text, numbers] : cases)
                QTest::addRow("%s%s", text, indexed ? ", moved into the index" : "")
                    << QString::fromUtf8(text) << numbers << indexed;
    }
    void workOrderTextAsTyped()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, numbers);
        QFETCH(bool, indexed);
        const QStringList orders {"GD6%1", "GD6X1", "GD7_2", "GD7X2", "GD8!3", "GD8!!3"};
        const auto removed = qScopeGuard([&] {
            conn_->exec("DELETE FROM YW_receiveMeony WHERE gdh LIKE 'G_%' AND Fdate = '2031-08-11'");
            conn_->exec("DELETE FROM YW_printGD WHERE scdh IN ('GD6%1', 'GD6X1', 'GD7_2', 'GD7X2', 'GD8!3', 'GD8!!3')");
        });
        for (const QString& no : orders)
            addWorkOrder(no.toUtf8().constData(), "庚印务社", "A张三", 100, true, "", QDate(2031, 8, 3));
        for (const QString& no : orders + QStringList {QStringLiteral("GZ9%9")})
            conn_->exec("INSERT INTO YW_receiveMeony (receiveID, gdh, Dmoney, Fdate, skbz, Sman) "
                        "VALUES (?, ?, 10, '2031-08-11', 'scd', '出纳')",
                        {QStringLiteral("SK") + no, no});
        if (indexed && conn_->isSqlite())
            rebuildTextIndexes(*conn_);
        const bool fromIndex = conn_->isSqlite() && trigramIndexAvailable(*conn_) && trigramLength(text) > kGramLength;
        const auto listed = [&](auto& o, const char* number, const char* amount) {
            o.query->clearBoxes();
            o.query->setText(2, text);
            test::runListQuery(o);
            QVariantList params;
            QStringList out;
            if (o.list->listStatement(params).contains(textIndexName(QStringLiteral("YW_receiveMeony"))) != fromIndex)
                out << QStringLiteral("the text index %1").arg(fromIndex ? "not read" : "read");
            return out + numberAmountRows(*o.list, number, amount);
        };
        QStringList amounts, ofOrders;
        for (const QString& n : numbers) {
            amounts << n + QStringLiteral(" 10");
            if (orders.contains(n))
                ofOrders << n + QStringLiteral(" 10");
        }
        auto receipts = opened<frmGDskSelect, frmGDskCXTJ>();
        QCOMPARE(listed(receipts, "001", "008"), amounts);
        // The commission list joins each receipt to its work order.
        auto commission = opened<frmYWYYJKHLB, frmYWYKHCXTJ>();
        QCOMPARE(listed(commission, "002", "010"), ofOrders);
    }

    // Two clerks summing different customers at once, while the work orders are written: each
    // sees its own customer alone with its own figures, every round.
    void summariesOfTwoClerksAtOnce()
    {
        QList<QByteArray> outputs;
        QList<QStringList> args {{"--worker", "summary", db_, QStringLiteral("A华光出版社"), "1500", "40"},
                                 {"--worker", "summary", db_, QStringLiteral("B星辰印务"), "300", "40"}};
        QVERIFY(test::runWorkers(args, 600000, outputs));
        for (const QByteArray& out : outputs)
            QCOMPARE(out.trimmed(), QByteArray("ok"));
    }
};

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (const auto code = test::runAsWorker(app, worker))
        return *code;
    TstStatements tc;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&tc, argc, argv);
}

#include "tst_statements.moc"
