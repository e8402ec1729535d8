// The receipt summary, the issue summary and the comparison windows with their condition
// dialogs on a fresh account set: the summary modes by material, by supplier (customer) and by
// department, the total row against the stock balance engine, the warehouse list and the period
// checks of the dialog, the comparison's shares, and the issue summary printed.

#include <QApplication>
#include <QTest>

#include "common/forms/frame/library_frame.h"
#include "common/documents/stock/stock_audit.h"
#include "common/documents/stock/stock_balance.h"
#include "libs/warehouse/reports/inout_summaries.h"
#include "platform/compat/numbers.h"
#include "platform/db/connection.h"
#include "platform/db/transaction.h"
#include "platform/dialogs/dialog_test.h"
#include "tests/support/document_list_test.h"
#include "tests/support/entry_form.h"
#include "tests/support/list_preview.h"
#include "tests/support/screenshots.h"
#include "tests/support/stock_window_fixture.h"
#include "tests/support/shown_decimals.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

using namespace qorv;
using namespace qorv::stockvale;

namespace {

struct Doc
{
    qint64 id;
    const char* wh;
    QDate date;
    const char* material;
    double quantity;   // > 0 received, < 0 issued
    double money;
    const char* partner = "";   // supplier of a receipt, customer of an issue
    const char* dept = "";
    const char* grade = "";
    bool audited = true;
};

void addDocument(Connection& c, const Doc& d)
{
    const bool in = d.quantity > 0;
    const auto orNull = [](const char* s) { return *s ? QVariant(QString::fromLatin1(s)) : QVariant(); };
    {
        Transaction tx(c);
        c.exec("INSERT INTO Gy_InOutMain (InOutMainID, BillCode, BillNum, WhCode, InOutFlag, BillDate, kjYear, Period, "
               "SupplierCode, CusCode, DeptCode, KFChecker) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, '')",
               {d.id, in ? QStringLiteral("1203") : QStringLiteral("1206"), QStringLiteral("D%1").arg(d.id),
                QString::fromLatin1(d.wh), in ? 1 : 0, d.date, d.date.year(), d.date.month(),
                in ? orNull(d.partner) : QVariant(), in ? QVariant() : orNull(d.partner), orNull(d.dept)});
        c.exec("INSERT INTO Gy_InOutSub (InOutMainID, InOutSubID, MNumber, GradeCode, FactReceiptQuan, FactIssueQuan, "
               "EMoney, IssueMoney) VALUES (?, 1, ?, ?, ?, ?, ?, ?)",
               {d.id, QString::fromLatin1(d.material), orNull(d.grade), in ? QVariant(d.quantity) : QVariant(),
                in ? QVariant() : QVariant(-d.quantity), in ? QVariant(d.money) : QVariant(),
                in ? QVariant() : QVariant(d.money)});
        tx.commit();
    }
    if (d.audited) {
        StockAudit a;
        a.documentId = d.id;
        a.auditor = QStringLiteral("主管.李四");
        QCOMPARE(postStockAudit(c, a), StockAuditResult::Done);
    }
}

}   // namespace

class TstInOutSummaryWindows : public QObject, public test::StockWindowFixture
{
    Q_OBJECT

    // The data rows and the total row as "partner|dept|material/grade quantity money";
    // `painted`: the texts as the grid shows them, its column formats applied.
    template <class R> static QStringList rows(R& r, bool painted = false)
    {
        const auto text = [&](int i, const char* key) {
            return painted ? r.list->CxbbGrid.textDisplay(i, r.list->column(QString::fromLatin1(key)))
                           : r.list->cellText(i, key);
        };
        QStringList out;
        for (int i = r.list->CxbbGrid.fixedRows(); i < r.list->CxbbGrid.rows(); ++i)
            out << QStringLiteral("%1|%2|%3/%4 %5 %6")
                       .arg(text(i, "001"), text(i, "002"), text(i, "003"), text(i, "009"), text(i, "007"),
                            text(i, "008"));
        return out;
    }

    // The sheet's rows as "material/grade" and the cells under `titles` (header row 0), the
    // numbers without their thousands separators.
    template <class R> static QStringList sheetRows(R& r, const QStringList& titles)
    {
        LayoutGrid& g = r.list->CxbbGrid;
        QVector<int> cols;
        for (const QString& t : titles) {
            int at = -1;
            for (int c = g.beginCol(); c < g.cols() && at < 0; ++c)
                if (g.textMatrix(0, c) == t)
                    at = c;
            cols << at;
        }
        QStringList out;
        for (int i = g.fixedRows(); i < g.rows(); ++i) {
            QStringList cells;
            for (int c : cols) {
                const QString t = c < 0 ? QStringLiteral("?") : g.textMatrix(i, c);
                const bool number = !t.isEmpty() && (t.front().isDigit() || t.front() == QLatin1Char('-'));
                cells << (number ? QString::number(Val(QString(t).remove(QLatin1Char(',')))) : t);
            }
            out << cells.join(QLatin1Char(' '));
        }
        return out;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(openStockWindows(QStringLiteral("DBINOUTSUM"), {}, false));
        addCalendar(*conn, 2025);
        addCalendar(*conn, 2026);
        Connection& c = *conn;
        addWarehouses({"01", "02", "09"}, {"01", "02"});   // not "09": another storekeeper's
        c.exec("INSERT INTO Gy_Material (MNumber, MName, model, primaryunitname, InvSortCode) VALUES "
               "('M1', '铜版纸', '787*1092', '张', '0101'), ('M2', '胶版纸', '889*1194', '张', '0102'), "
               "('M3', '油墨', '', '千克', '02')");
        c.exec("INSERT INTO Gy_Supplier (SupplierCode, SupplierName) VALUES ('S1', '华丰纸业'), ('S2', '晨光纸业')");
        c.exec("INSERT INTO Gy_Customer (CusCode, CusName) VALUES ('C1', '新华书店')");
        c.exec("INSERT INTO Gy_Department (DeptCode, DeptName) VALUES ('D1', '印刷车间'), ('D2', '装订车间')");
        // The summaries show a grade by its name.
        c.exec("INSERT INTO qc_grade (gradecode, gradename) VALUES ('A', 'GRADE-NAME-A')");
        // Periods 1 to 3 closed: the from-period offers 2026.01 to 2026.04.
        c.exec("UPDATE Gy_kjrlb SET Kfjzbz = 1 WHERE KjYear = 2026 AND Period <= 3");
        saveLogin(QStringLiteral("001"), QStringLiteral("01"), QStringLiteral("2026-05-20"));
        startStockFrame();
        const Doc docs[] = {
            {1, "01", {2026, 4, 8}, "M1", 100, 1000, "S1", "D1"},
            {2, "01", {2026, 4, 20}, "M1", -30, 300, "C1", "D1"},
            {3, "02", {2026, 4, 21}, "M1", 5, 50, "S2"},
            {4, "01", {2026, 5, 6}, "M1", 40, 400, "S2", "D2"},
            {5, "01", {2026, 5, 10}, "M2", 12, 120, "S1", "D1", "A"},
            {6, "01", {2026, 5, 12}, "M3", 500, 5000, "S1", "", "", false},   // not audited: nowhere
            {7, "09", {2026, 5, 12}, "M3", 7, 70, "S1"},                      // not the operator's warehouse
            {8, "01", {2025, 4, 9}, "M1", 40, 400, "S1"},                     // the same span a year before
        };
        for (const Doc& d : docs)
            addDocument(c, d);
    }
    void cleanupTestCase() { closeStockWindows(); }

    // January to May of the operator's warehouses in each summary mode; the total is the
    // engine's receipts of the same span and warehouses.
    void receiptSummary_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QString>("totalAt");
        QTest::newRow("by material") << 0
                                     << QStringList {"||M1/ 145 1450", "||M2/GRADE-NAME-A 12 120", "||合计/ 157 1570"}
                                     << "003";
        QTest::newRow("by supplier") << 1
                                     << QStringList {"华丰纸业||M1/ 100 1000", "晨光纸业||M1/ 45 450",
                                                     "华丰纸业||M2/GRADE-NAME-A 12 120", "合计||/ 157 1570"}
                                     << "001";
        QTest::newRow("by department") << 2
                                       << QStringList {"||M1/ 5 50", "|印刷车间|M1/ 100 1000", "|装订车间|M1/ 40 400",
                                                       "|印刷车间|M2/GRADE-NAME-A 12 120", "|合计|/ 157 1570"}
                                       << "002";
    }
    void receiptSummary()
    {
        QFETCH(int, mode);
        QFETCH(QStringList, rows);
        QFETCH(QString, totalAt);
        auto r = test::openDocumentList<KF_FrmInList, KF_FrmInListQuery>(*frame);
        QCOMPARE(r.query->Combo(1)->currentText(), QStringLiteral("2026.01"));
        QCOMPARE(r.query->Combo(1)->count(), 4);
        QCOMPARE(r.query->Combo(2)->currentText(), QStringLiteral("2026.05"));
        QCOMPARE(r.query->Lst_Check->count(), 2);   // the operator's warehouses, all ticked
        r.query->Combo(3)->setCurrentIndex(mode);
        test::runListQuery(r);
        QCOMPARE(TstInOutSummaryWindows::rows(r), rows);
        QCOMPARE(r.list->CxbbGrid.colHidden(r.list->column("001")), mode != 1);
        QCOMPARE(r.list->CxbbGrid.colHidden(r.list->column("002")), mode != 2);
        QCOMPARE(r.list->cellText(r.list->CxbbGrid.rows() - 1, totalAt), QStringLiteral("合计"));

        BalanceQuery q;
        q.span = BalanceSpan::periods(2026, 1, 5);
        q.filter.warehouses = {QStringLiteral("01"), QStringLiteral("02")};
        q.keepEmpty = true;
        const auto engine = stockBalance(*conn, q);
        QCOMPARE(engine.size(), 1);
        QCOMPARE(QString::number(engine.first().figures.receipts), QStringLiteral("157"));
    }

    // Conditions: one warehouse ticked, a supplier, a date range, a material range.
    void receiptConditions()
    {
        auto r = test::openDocumentList<KF_FrmInList, KF_FrmInListQuery>(*frame);
        r.query->Lst_Check->item(1)->setCheckState(Qt::Unchecked);   // 02 off
        test::runListQuery(r);
        QCOMPARE(rows(r), QStringList({"||M1/ 140 1400", "||M2/GRADE-NAME-A 12 120", "||合计/ 152 1520"}));
        r.query->tickAllWarehouses();
        r.query->setText(5, QStringLiteral("2026-05-01"));
        r.query->setText(6, QStringLiteral("2026-05-31"));
        test::runListQuery(r);
        QCOMPARE(rows(r), QStringList({"||M1/ 40 400", "||M2/GRADE-NAME-A 12 120", "||合计/ 52 520"}));
        r.query->setText(1, QStringLiteral("M2"));
        test::runListQuery(r);
        QCOMPARE(rows(r), QStringList({"||M2/GRADE-NAME-A 12 120", "||合计/ 12 120"}));
    }

    // OK refuses in this order: no warehouse ticked, the periods reversed, the dates reversed.
    void dialogRefusals()
    {
        auto r = test::openDocumentList<KF_FrmInList, KF_FrmInListQuery>(*frame);
        r.query->show();
        const auto refused = [&](const QString& message) { test::refusedListQuery(r, message); };
        r.query->Cmd_Clear->click();             // every warehouse unticked
        r.query->Combo(1)->setCurrentIndex(3);   // 2026.04
        r.query->Combo(2)->setCurrentIndex(2);   // 2026.03
        r.query->setText(5, QStringLiteral("2024-03-01"));
        r.query->setText(6, QStringLiteral("2024-02-01"));
        refused(QStringLiteral("请选择仓库!"));
        r.query->Command1->click();   // all ticked again
        refused(QStringLiteral("会计期间范围应由小到大!"));
        r.query->Combo(2)->setCurrentIndex(4);
        refused(QStringLiteral("查询日期范围应由小到大!"));
        r.query->setText(6, QString());
        test::runListQuery(r);
        QVERIFY(!r.query->isVisible());
    }

    // The issue summary by customer, printed: one page.
    void issueSummary()
    {
        auto r = test::openDocumentList<KF_FrmOutList, KF_FrmOutListQuery>(*frame);
        QCOMPARE(r.query->Combo(3)->itemText(1), QStringLiteral("按客户+物料"));
        r.query->Combo(3)->setCurrentIndex(1);
        test::runListQuery(r);
        QCOMPARE(rows(r), QStringList({"新华书店||M1/ 30 300", "合计||/ 30 300"}));
        test::keepShot(*r.list, "issue_summary");
        // Its names whole, the summary prints over two sheets across.
        QCOMPARE(test::previewPages(*r.list, QStringLiteral("issue_summary")), 2);
    }

    // What the clerk sees: the quantities at the login's quantity decimals, the amounts at its
    // amount decimals (three and one here, so that a fixed two would show), the total row's too.
    void figuresShownOfTheirKind_data()
    {
        QTest::addColumn<bool>("receipts");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("receipt summary") << true
                                         << QStringList {"||M1/ 145.000 1,450.0", "||M2/GRADE-NAME-A 12.000 120.0",
                                                         "||合计/ 157.000 1,570.0"};
        QTest::newRow("issue summary") << false << QStringList {"||M1/ 30.000 300.0", "||合计/ 30.000 300.0"};
    }
    void figuresShownOfTheirKind()
    {
        QFETCH(bool, receipts);
        QFETCH(QStringList, shown);
        const test::ShownDecimals decimals(frame->login(), {.amounts = 1, .quantities = 3});
        if (receipts) {
            auto r = test::openDocumentList<KF_FrmInList, KF_FrmInListQuery>(*frame);
            test::runListQuery(r);
            QCOMPARE(rows(r, true), shown);
        } else {
            auto r = test::openDocumentList<KF_FrmOutList, KF_FrmOutListQuery>(*frame);
            test::runListQuery(r);
            QCOMPARE(rows(r, true), shown);
        }
    }

    // The balance summary of April and May, a sheet per warehouse of the operator: the opening
    // of April, the receipts and issues without a class, their totals and the closing; the next
    // sheet; the summary view; printed.
    void balanceSheets()
    {
        auto r = test::openDocumentList<KF_SumInout, KF_SumInoutQuery>(*frame);
        r.query->Combo(1)->setCurrentIndex(3);   // 2026.04
        test::runListQuery(r);
        QCOMPARE(r.list->pages().size(), 2);   // 01 and 02; 09 is another storekeeper's
        const QStringList titles {"物料编码",     "质量等级",       "期初数量",     "无入库类别数量",
                                  "合计入库数量", "无出库类别数量", "合计出库数量", "结存数量"};
        QCOMPARE(sheetRows(r, titles), QStringList({"M1  40 140 140 30 30 150", "M2 GRADE-NAME-A  12 12   12"}));
        QCOMPARE(r.list->Lab_Conditions->text(),
                 QStringLiteral("仓库编码: 01") + QString(15, QLatin1Char(' ')) + QStringLiteral("仓库名称: 仓库01")
                     + QString(15, QLatin1Char(' ')) + QStringLiteral("会计期间: 2026.04----2026.05"));
        QVERIFY(!r.list->key("List")->isEnabled());
        r.list->runKey(QStringLiteral("next"));
        QCOMPARE(sheetRows(r, titles), QStringList({"M1   5 5   5"}));
        r.list->runKey(QStringLiteral("Sum"));
        QVERIFY(r.list->key("List")->isEnabled());
        QCOMPARE(sheetRows(r, titles), QStringList({"M1   5 5   5"}));
        LayoutGrid& g = r.list->CxbbGrid;
        const int B = g.beginCol();
        QVERIFY(g.colHidden(B + 6) && g.colHidden(B + 8));      // the no-class columns
        QVERIFY(!g.colHidden(B + 7) && !g.colHidden(B + 10));   // the totals and the closing
        r.list->runKey(QStringLiteral("prev"));                 // the summary view stays
        QVERIFY(g.colHidden(B + 6));
        test::keepShot(*r.list, "inout_balance");
        // The material's code, name, specification and unit stand whole in their columns, so the
        // summary view takes more than a landscape sheet's width: the columns beyond it (the
        // issues' total and the closing) print on a page of their own beside the first.
        QCOMPARE(test::previewPages(*r.list, QStringLiteral("inout_balance")), 2);
        r.list->runKey(QStringLiteral("List"));
        QVERIFY(!g.colHidden(B + 6));
    }

    // The business-type summary closes where the balance closes; its closing shows in the
    // summary view only, its opening never.
    void typeSheets()
    {
        auto r = test::openDocumentList<KF_FrmOptypeSum, KF_FrmOptypeSumQuery>(*frame);
        r.query->Combo(1)->setCurrentIndex(3);
        test::runListQuery(r);
        const QStringList titles {"物料编码", "期初数量", "合计入库数量", "合计出库数量", "结存数量"};
        QCOMPARE(sheetRows(r, titles), QStringList({"M1 40 140 30 150", "M2  12  12"}));
        LayoutGrid& g = r.list->CxbbGrid;
        const int B = g.beginCol();
        QVERIFY(g.colHidden(B + 4));          // the opening
        QVERIFY(g.colHidden(g.cols() - 1));   // the closing, in the detail view
        r.list->runKey(QStringLiteral("Sum"));
        QVERIFY(!g.colHidden(g.cols() - 1));
    }

    // April to May against February to March and April to May of 2025: the shares.
    void comparison()
    {
        auto r = test::openDocumentList<Kf_FrmInOutAssay, Kf_FrmInOutAssayQuerry>(*frame);
        r.query->Combo(1)->setCurrentIndex(3);   // 2026.04
        test::runListQuery(r);
        QStringList seen;
        for (int i = r.list->CxbbGrid.fixedRows(); i < r.list->CxbbGrid.rows(); ++i) {
            QStringList cells;
            for (const char* c : {"001", "005", "006", "007", "009", "011", "013"})
                cells << r.list->cellText(i, c);
            seen << cells.join(QLatin1Char(' '));
        }
        // M1: 145 in, 30 out; nothing in February and March; 40 in a year before: 362.5 %.
        QCOMPARE(seen, QStringList({"M1 145 30  40 362.5 ", "M2 12     "}));
        test::keepShot(*r.list, "inout_comparison");
    }
};

QTEST_MAIN(TstInOutSummaryWindows)

#include "tst_inout_summary_windows.moc"
