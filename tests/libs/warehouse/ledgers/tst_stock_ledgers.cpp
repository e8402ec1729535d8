// The stock account books on a fresh account set: each page of the material, stock and batch
// ledgers agrees with the stock balance (opening, month and year totals, closing = current
// stock), the stock ledger's auxiliary and converted columns, paging, the summary chooser, the
// drill into a line's document, and a continuous print stopped by its cancel.

#include <QApplication>
#include <QTest>

#include "common/forms/docform/document_entry_form.h"
#include "common/forms/frame/library_frame.h"
#include "common/forms/print/preview_window.h"
#include "common/documents/stock/stock_audit.h"
#include "libs/warehouse/ledgers/stock_ledgers.h"
#include "platform/compat/numbers.h"
#include "platform/db/connection.h"
#include "platform/db/transaction.h"
#include "platform/dialogs/dialog_test.h"
#include "platform/print/print_document.h"
#include "platform/print/print_output.h"
#include "tests/support/document_list_test.h"
#include "tests/support/entry_form.h"
#include "tests/support/list_preview.h"
#include "tests/support/screenshots.h"
#include "tests/support/stock_window_fixture.h"
#include "tests/support/shown_decimals.h"
#include "tests/support/key_presses.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

using namespace qorv;
using namespace qorv::stockvale;

namespace {

struct Movement
{
    qint64 id;
    const char* wh;
    QDate date;
    const char* material;
    double quantity;   // > 0 received, < 0 issued
    const char* grade = "";
    const char* batch = "";
    double assi = 0;   // auxiliary quantity of the line
    const char* project = "";
    const char* bill = "";   // the kind of document: an other receipt or issue unless said
};

void addDocument(Connection& c, const Movement& m)
{
    const bool in = m.quantity > 0;
    const QString bill = *m.bill ? QString::fromLatin1(m.bill) : in ? QStringLiteral("1203") : QStringLiteral("1206");
    {
        Transaction tx(c);
        c.exec("INSERT INTO Gy_InOutMain (InOutMainID, BillCode, BillNum, WhCode, InOutFlag, BillDate, kjYear, Period, "
               "KFChecker, Maker, OperType, PrjCode) VALUES (?, ?, ?, ?, ?, ?, ?, ?, '', '仓管.王五', ?, ?)",
               {m.id, bill, QStringLiteral("D%1").arg(m.id), QString::fromLatin1(m.wh), in ? 1 : 0, m.date,
                m.date.year(), m.date.month(), in ? QStringLiteral("盘盈") : QStringLiteral("领用"),
                QString::fromLatin1(m.project)});
        c.exec("INSERT INTO Gy_InOutSub (InOutMainID, InOutSubID, MNumber, GradeCode, BatchNum, FactReceiptQuan, "
               "FactIssueQuan, AssiUnitCode, AssiReceiptQuan, AssiIssueQuan) VALUES (?, 1, ?, ?, ?, ?, ?, ?, ?, ?)",
               {m.id, QString::fromLatin1(m.material), QString::fromLatin1(m.grade), QString::fromLatin1(m.batch),
                in ? QVariant(m.quantity) : QVariant(), in ? QVariant() : QVariant(-m.quantity),
                m.assi != 0 ? QVariant(QStringLiteral("J")) : QVariant(), in && m.assi ? QVariant(m.assi) : QVariant(),
                !in && m.assi ? QVariant(m.assi) : QVariant()});
        tx.commit();
    }
    StockAudit a;
    a.documentId = m.id;
    a.auditor = QStringLiteral("主管.李四");
    QCOMPARE(postStockAudit(c, a), StockAuditResult::Done);
}

// A material receipt (which never posts into stock), audited or not.
void addMaterialReceipt(Connection& c, qint64 id, const char* wh, QDate date, const char* material, double quantity,
                        bool audited)
{
    Transaction tx(c);
    c.exec("INSERT INTO Gy_InOutMain (InOutMainID, BillCode, BillNum, WhCode, InOutFlag, BillDate, kjYear, Period, "
           "KFChecker, Maker, OperType) VALUES (?, '1212', ?, ?, 1, ?, ?, ?, ?, '仓管.王五', '采购')",
           {id, QStringLiteral("D%1").arg(id), QString::fromLatin1(wh), date, date.year(), date.month(),
            audited ? QStringLiteral("主管.李四") : QString()});
    c.exec("INSERT INTO Gy_InOutSub (InOutMainID, InOutSubID, MNumber, FactReceiptQuan) VALUES (?, 1, ?, ?)",
           {id, QString::fromLatin1(material), quantity});
    tx.commit();
}

// The dialog's periods chosen ("yyyy.mm"), OK pressed, the query run.
template <class O> void query(O& o, const QString& from, const QString& to)
{
    o.query->Combo(1)->setCurrentIndex(o.query->Combo(1)->findText(from));
    o.query->Combo(2)->setCurrentIndex(o.query->Combo(2)->findText(to));
    o.query->QdCommand->click();
    QTRY_VERIFY(!o.list->Timer1->isActive());
}

// The rows of the page on show, the cells of `codes` joined by "|".
QStringList pageRows(const LedgerWindow& w, const QStringList& codes)
{
    QStringList out;
    for (int r = w.CxbbGrid.fixedRows(); r < w.CxbbGrid.rows(); ++r) {
        QStringList cells;
        for (const QString& c : codes)
            cells << w.cellText(r, c);
        out << cells.join(QLatin1Char('|'));
    }
    return out;
}

}   // namespace

class TstStockLedgers : public QObject, public test::StockWindowFixture
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(openStockWindows(QStringLiteral("DBLEDGER")));
        Connection& c = *conn;
        addWarehouses({"01", "02"}, {"01", "02"});
        c.exec("INSERT INTO Gy_Material (MNumber, MName, model, primaryunitname, InvSortCode) VALUES "
               "('M1', '铜版纸', '787*1092', '张', '0101'), ('M2', '胶版纸', '889*1194', '张', '0102')");
        c.exec("INSERT INTO Kf_InvSort (InvSortCode, InvSortName) VALUES ('0101', '铜版纸类'), ('0102', '胶版纸类')");
        // M1's default auxiliary unit: 500 sheets make 1 ream.
        c.exec("INSERT INTO Gy_UnitConver (mnumber, AssiUnitCode, AssiUnitName, ConverRate1, ConverRate2, DefaultFlag) "
               "VALUES ('M1', 'L', '令', 500, 1, 1), ('M1', 'J', '件', 1000, 1, 0)");
        c.exec("INSERT INTO qc_grade (gradecode, gradename) VALUES ('A', 'GRADE-NAME-A')");   // B has no name
        c.exec("INSERT INTO Gy_ProjectSort (PrjSortCode, PrjSortName) VALUES ('01', '出版')");
        c.exec("INSERT INTO Gy_Project (PrjCode, PrjName, PrjSortCode) VALUES ('P1', '画册', '01')");
        saveLogin(QStringLiteral("001"), QStringLiteral("01"), QStringLiteral("2026-05-20"));
        startStockFrame();
        frame->login().QuantityDecimals = 2;
        const Movement moves[] = {
            {1, "01", {2026, 3, 5}, "M1", 1000, "A", "B1", 1},   // before the span: the opening
            {2, "01", {2026, 4, 8}, "M1", 2000, "A", "B1", 2, "P1", "1201"},
            {3, "01", {2026, 4, 20}, "M1", -500, "A", "B1", 0.5},
            {4, "02", {2026, 4, 21}, "M1", 1000, "B", "B2", 1, "", "1202"},
            {5, "01", {2026, 5, 6}, "M1", -1500, "A", "B1", 1.5},
            {6, "01", {2026, 5, 10}, "M2", 12, "", "", 0},
            {7, "02", {2026, 5, 11}, "M2", -2, "", "", 0},
            {8, "01", {2026, 6, 2}, "M1", -100, "A", "B1", 0.1},   // after the span
        };
        for (const Movement& m : moves)
            addDocument(c, m);
        // Material receipts a settlement made: they never post, so no ledger shows them.
        addMaterialReceipt(c, 9, "02", {2026, 4, 10}, "M1", 3000, true);
        addMaterialReceipt(c, 10, "01", {2026, 4, 15}, "M1", 50, false);
        addMaterialReceipt(c, 11, "01", {2026, 5, 9}, "M2", 12, true);
    }
    void cleanupTestCase() { closeStockWindows(); }

    // The worked page: M1 in the stock ledger, April to May. The opening is March's 1000
    // (1 件, 2 令), with a month and a year total of nothing under it; April's purchase and
    // product receipts and its issue, May's issue, each month's totals. The year totals count
    // the months shown only (March's 1000 is not in them); the material receipts not at all.
    void stockLedgerPage()
    {
        auto o = test::openDocumentList<KF_FrmStockAcc, KF_FrmStockAccCxtj>(*frame);
        query(o, "2026.01", "2026.05");
        // The range from period 01 to 05 shows March as movements too: narrow it to April.
        o.query->Combo(1)->addItem(QStringLiteral("2026.04"));
        query(o, "2026.04", "2026.05");
        QCOMPARE(o.list->pages().size(), 2);
        QCOMPARE(o.list->labels.at(1)->text(), QStringLiteral("物料编码:   M1"));
        QCOMPARE(o.list->labels.at(5)->text(), QStringLiteral("辅助计量单位(默认):   令"));
        const QStringList codes {"002", "003", "005", "006", "007", "011", "012", "013", "014", "015", "016", "017"};
        QCOMPARE(
            pageRows(*o.list, codes),
            QStringList({"|期初结存|||1,000.00|||1.00|||2.00|", "|本月合计|||1,000.00|||1.00|||2.00|",
                         "|本年累计|||1,000.00|||1.00|||2.00|", "D2|,盘盈,|2,000.00||3,000.00|2.00||3.00|4.00||6.00|件",
                         "D3|,领用,||500.00|2,500.00||0.50|2.50||1.00|5.00|件",
                         "D4|,盘盈,|1,000.00||3,500.00|1.00||3.50|2.00||7.00|件",
                         "|本月合计|3,000.00|500.00|3,500.00|||3.50|6.00|1.00|7.00|",
                         "|本年累计|3,000.00|500.00|3,500.00|||3.50|6.00|1.00|7.00|",
                         "D5|,领用,||1,500.00|2,000.00||1.50|2.00||3.00|4.00|件",
                         "|本月合计||1,500.00|2,000.00|||2.00||3.00|4.00|",
                         "|本年累计|3,000.00|2,000.00|2,000.00|||2.00|6.00|4.00|4.00|"}));
        test::keepShot(*o.list, "stock_ledger");
        QCOMPARE(test::previewPages(*o.list, QStringLiteral("stock_ledger")), 2);   // its columns over two widths
    }

    // What the clerk sees of the worked page: every quantity, main and auxiliary, of a line and
    // of the totals grouped at the login's quantity decimals (three here, so that a fixed two
    // would show).
    void stockLedgerShownAtTheQuantityDecimals()
    {
        const test::ShownDecimals decimals(frame->login(), {.quantities = 3});
        auto o = test::openDocumentList<KF_FrmStockAcc, KF_FrmStockAccCxtj>(*frame);
        o.query->Combo(1)->addItem(QStringLiteral("2026.04"));
        query(o, "2026.04", "2026.05");
        const QStringList codes {"002", "005", "006", "007", "011", "012", "013"};
        QStringList shown;
        for (int r = o.list->CxbbGrid.fixedRows(); r < o.list->CxbbGrid.fixedRows() + 5; ++r) {
            QStringList cells;
            for (const QString& c : codes)
                cells << o.list->CxbbGrid.textDisplay(r, o.list->CxbbGrid.findColumn(c));
            shown << cells.join(QLatin1Char('|'));
        }
        QCOMPARE(shown,
                 QStringList({"|||1,000.000|||1.000", "|||1,000.000|||1.000", "|||1,000.000|||1.000",
                              "D2|2,000.000||3,000.000|2.000||3.000", "D3||500.000|2,500.000||0.500|2.500"}));
    }

    // The ledger's columns print over two widths; on both pages the page label ("第1-1页",
    // "第1-2页") on the second header line stands clear of "规格型号:" and the rest of that
    // line, and within the page.
    void pageLabelClearOfTheHeader()
    {
        auto o = test::openDocumentList<KF_FrmStockAcc, KF_FrmStockAccCxtj>(*frame);
        query(o, "2026.01", "2026.05");
        std::vector<PrintPage> pages;
        TestDialogScript script;
        script.form<DY_Tybbyldy>([&](DY_Tybbyldy& p) {
            for (int i = 0; i < p.Tydy().pageCount(); ++i)
                pages.push_back(p.Tydy().page(i));
            p.key(QStringLiteral("fh"))->trigger();
        });
        o.list->runKey(QStringLiteral("yl"));
        QVERIFY2(script.finished(), qPrintable(script.report()));
        QCOMPARE(int(pages.size()), 2);
        for (int n = 0; n < 2; ++n) {
            const PrintOp* label = nullptr;
            const PrintOp* line = nullptr;
            for (const PrintOp& op : pages[size_t(n)].ops) {
                if (op.text == QStringLiteral("第1-%1页  ").arg(n + 1))
                    label = &op;
                else if (op.text.contains(QStringLiteral("规格型号:")))
                    line = &op;
            }
            QVERIFY2(label && line, qPrintable(QString::number(n + 1)));
            PrintDocument measure;
            measure.setFont(line->font);
            const qsizetype at = line->text.indexOf(QStringLiteral("规格型号:"));
            const QRectF caption(line->rect.left() + measure.textWidth(line->text.left(at)), line->rect.top(),
                                 measure.textWidth(line->text.mid(at, 30).trimmed()), line->rect.height());
            QString shown = line->text;
            while (shown.endsWith(QLatin1Char(' ')))
                shown.chop(1);
            QVERIFY2(!label->rect.intersects(caption), qPrintable(QString::number(n + 1)));
            QVERIFY2(label->rect.left() >= line->rect.left() + measure.textWidth(shown),
                     qPrintable(QString::number(n + 1)));
            QVERIFY(label->rect.right() <= pages[size_t(n)].size.width());
        }
    }

    // Every page of every ledger against the balance engine: its opening, each month total and
    // year total, and its closing (the span reaching the last period: current stock).
    void ledgersAgreeWithBalance_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("pages");
        QTest::newRow("material") << int(LedgerKind::Material) << 2;
        QTest::newRow("stock") << int(LedgerKind::Stock) << 2;
        QTest::newRow("batch") << int(LedgerKind::Batch) << 2;   // M1/B1/A, M1/B2/B: M2 has no batch
    }
    void ledgersAgreeWithBalance()
    {
        QFETCH(int, kind);
        QFETCH(int, pages);
        const auto k = LedgerKind(kind);
        QueryConditions c;
        for (const int to : {5, 12}) {
            c.choices = {QStringLiteral("2026.01"), QStringLiteral("2026.%1").arg(to, 2, 10, QLatin1Char('0'))};
            const QVector<LedgerPage> ledger = ledgerPages(*conn, k, c);
            QCOMPARE(ledger.size(), pages);
            const LedgerRequest r = ledgerRequest(*conn, k, c);
            for (const LedgerPage& p : ledger) {
                BalanceQuery q;
                q.keys = r.ledger.page;
                q.span = r.ledger.span;
                q.filter = r.ledger.filter;
                const auto keyed = [&](const QVector<BalanceRow>& rows) {
                    for (const BalanceRow& b : rows)
                        if (b.key == p.key)
                            return b.figures;
                    return BalanceFigures {};
                };
                const BalanceFigures whole = keyed(stockBalance(*conn, q));
                QCOMPARE(p.opening(), whole.opening);
                QCOMPARE(p.closing(), whole.closing());
                double sum = p.opening();
                for (const LedgerLine& l : p.lines) {
                    if (l.kind == LedgerLine::Movement)
                        sum += l.receipt - l.issue;
                    if (l.kind != LedgerLine::MonthTotal && l.kind != LedgerLine::YearTotal)
                        continue;
                    if (l.period == 0) {   // the totals of nothing under the opening
                        QCOMPARE(l.receipt + l.issue, 0.0);
                        QCOMPARE(l.balance, p.opening());
                        continue;
                    }
                    // The year total from the first period of the range.
                    const int first = l.kind == LedgerLine::MonthTotal ? l.period : r.ledger.span.fromPeriod;
                    q.span = BalanceSpan::periods(2026, first, l.period);
                    const BalanceFigures f = keyed(stockBalance(*conn, q));
                    QCOMPARE(l.receipt, f.receipts);
                    QCOMPARE(l.issue, f.issues);
                    QCOMPARE(l.balance, f.closing());
                    QCOMPARE(sum, l.balance);
                }
            }
            if (to == 12) {
                // Up to the year's end every ledger closes on current stock (the batch ledger
                // without M2, which has no batch).
                double closing = 0;
                for (const LedgerPage& p : ledger)
                    closing += p.closing();
                const double stock = conn->query("SELECT SUM(EndQuan) FROM Kf_NowQuan").first().toDouble(0);
                QCOMPARE(closing, k == LedgerKind::Batch ? stock - 10 : stock);
            }
        }
    }

    // Conditions: a warehouse, a grade, a batch; the stock ledger's project chooses pages only.
    void conditions_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("box");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QStringList>("pages");
        QTest::addColumn<double>("closing");   // of the first page
        // The material ledger in warehouse 02: M1's product receipt D4, M2's issue D7.
        QTest::newRow("warehouse 02") << int(LedgerKind::Material) << 0 << "02" << QStringList {"M1", "M2"} << 1000.0;
        QTest::newRow("grade B") << int(LedgerKind::Stock) << 6 << "B" << QStringList {"M1"} << 1000.0;
        QTest::newRow("batch B1") << int(LedgerKind::Batch) << 4 << "B1" << QStringList {"M1"} << 1000.0;
        QTest::newRow("project chooses M1, all its stock")
            << int(LedgerKind::Stock) << 5 << "P1" << QStringList {"M1"} << 2000.0;
        QTest::newRow("batch ledger's project restricts")
            << int(LedgerKind::Batch) << 6 << "P1" << QStringList {"M1"} << 2000.0;
        QTest::newRow("a hostile material code")
            << int(LedgerKind::Material) << 3 << "M1' OR '1'='1" << QStringList {} << 0.0;
    }
    void conditions()
    {
        QFETCH(int, kind);
        QFETCH(int, box);
        QFETCH(QString, value);
        QFETCH(QStringList, pages);
        QFETCH(double, closing);
        QueryConditions c;
        c.choices = {QStringLiteral("2026.01"), QStringLiteral("2026.05")};
        c.texts[box] = value;
        c.tags[box] = value;
        const QVector<LedgerPage> ledger = ledgerPages(*conn, LedgerKind(kind), c);
        QStringList found;
        for (const LedgerPage& p : ledger)
            found << p.key.value(0);
        QCOMPARE(found, pages);
        if (!ledger.isEmpty())
            QCOMPARE(ledger.first().closing(), closing);
    }

    // Paging at both ends, the summary chooser, the stock dialog's period order.
    void pagingAndSummary()
    {
        auto o = test::openDocumentList<KF_FrmMateAcc, KF_FrmMateAccCxtj>(*frame);
        LedgerWindow& w = *o.list;
        w.ShowNextPage();   // before any query: nothing
        QCOMPARE(w.pageAt(), -1);
        query(o, "2026.01", "2026.05");
        QCOMPARE(w.pages().size(), 2);
        w.runKey("prev");
        QCOMPARE(w.labels.at(1)->text(), QStringLiteral("物料编码:   M1"));
        QVERIFY(!w.key("first")->isEnabled() && !w.key("prev")->isEnabled());
        w.runKey("next");
        QCOMPARE(w.labels.at(1)->text(), QStringLiteral("物料编码:   M2"));
        // Under the opening and its two totals, M2's other receipt D6.
        QCOMPARE(w.cellText(w.CxbbGrid.fixedRows() + 3, "002"), QStringLiteral("D6"));
        QCOMPARE(w.cellText(w.CxbbGrid.fixedRows() + 3, "004"), QStringLiteral("仓库01"));
        w.runKey("next");
        QCOMPARE(w.labels.at(1)->text(), QStringLiteral("物料编码:   M2"));
        QVERIFY(!w.key("next")->isEnabled() && !w.key("last")->isEnabled());
        w.runKey("prev");
        QCOMPARE(w.labels.at(1)->text(), QStringLiteral("物料编码:   M1"));

        // Every field ticked: the summaries list them in the chooser's order; Cancel keeps them.
        {
            TestDialogScript script;
            script.form<KF_FrmDigest>([](KF_FrmDigest& d) {
                for (int k = 0; k < summaryCandidates().size(); ++k)
                    d.setTicked(k, k == 1 || k == 4);
                d.Command1->click();
            });
            w.runKey("zy");
            QVERIFY2(script.finished(), qPrintable(script.report()));
        }
        QVERIFY(!w.Bln);
        QCOMPARE(w.cellText(w.CxbbGrid.fixedRows() + 3, "003"), QStringLiteral("盘盈,王五,"));
        {
            TestDialogScript script;
            // Tab runs from the list to 取消, then to 确定.
            script.form<KF_FrmDigest>([](KF_FrmDigest& d) {
                d.activateWindow();
                QVERIFY(QTest::qWaitForWindowActive(&d));
                d.vsDigest.setFocus();
                QCOMPARE(test::focusSteps(Qt::Key_Tab, 3), (QList<QWidget*> {d.Command2, d.Command1, &d.vsDigest}));
                d.Command2->click();
            });
            w.runKey("zy");
            QVERIFY2(script.finished(), qPrintable(script.report()));
        }
        QVERIFY(w.Bln);
        QCOMPARE(w.cellText(w.CxbbGrid.fixedRows() + 3, "003"), QStringLiteral("盘盈,王五,"));

        // The stock dialog refuses a range that runs backwards.
        auto s = test::openDocumentList<KF_FrmStockAcc, KF_FrmStockAccCxtj>(*frame);
        s.query->Combo(1)->addItem(QStringLiteral("2026.06"));
        s.query->Combo(1)->setCurrentIndex(s.query->Combo(1)->count() - 1);
        s.query->Combo(2)->setCurrentIndex(s.query->Combo(2)->findText(QStringLiteral("2026.05")));
        TestDialogScript script;
        script.message(QStringLiteral("日期范围应由小到大!"));
        s.query->QdCommand->click();
        QVERIFY2(script.finished(), qPrintable(script.report()));
        QVERIFY(!s.list->queried());
    }

    // The drill: a line opens its document read-only; an opening or total row says it cannot.
    // The material ledger is every movement of the material (mended: it read the issues and the
    // material receipts alone and ran below what was in stock): M1's receipts D1, D2 and D4 and
    // its issues D3 and D5, with the running balance; never the material receipts D9 and D10,
    // which a settlement makes and which move no stock.
    void everyMovementInTheMaterialLedgerMended()
    {
        // D4's line in area A, whose code the area table keeps in other letters (the ledger
        // names it as the table compares codes), for this query only.
        conn->exec("INSERT INTO KF_MArea (MArea, MAreaName, WhCode) VALUES ('a', '东区', '02')");
        conn->exec("UPDATE Gy_InOutSub SET MArea = 'A' WHERE InOutMainID = 4");
        auto o = test::openDocumentList<KF_FrmMateAcc, KF_FrmMateAccCxtj>(*frame);
        query(o, "2026.01", "2026.05");
        conn->exec("UPDATE Gy_InOutSub SET MArea = NULL WHERE InOutMainID = 4");
        conn->exec("DELETE FROM KF_MArea");
        LedgerWindow& w = *o.list;
        const int fixed = w.CxbbGrid.fixedRows();
        QCOMPARE(pageRows(w, {"002", "003", "005", "006", "007"}),
                 QStringList({"|期初结存|||", "|本月合计|||", "|本年累计|||", "D1|,盘盈,|1,000.00||1,000.00",
                              "|本月合计|1,000.00||1,000.00", "|本年累计|1,000.00||1,000.00",
                              "D2|,盘盈,|2,000.00||3,000.00", "D3|,领用,||500.00|2,500.00",
                              "D4|,盘盈,|1,000.00||3,500.00", "|本月合计|3,000.00|500.00|3,500.00",
                              "|本年累计|4,000.00|500.00|3,500.00", "D5|,领用,||1,500.00|2,000.00",
                              "|本月合计||1,500.00|2,000.00", "|本年累计|4,000.00|2,000.00|2,000.00"}));
        test::keepShot(w, "material_ledger");
        for (const int row : {fixed, fixed + 1}) {
            TestDialogScript script;
            script.message(QStringLiteral("此项目不能显示!"));
            w.CxbbGrid.setRow(row);
            w.runKey("Bill");
            QVERIFY2(script.finished(), qPrintable(script.report()));
        }
        // Its warehouse's and area's names; D3 of warehouse 01 in no area.
        QCOMPARE(w.cellText(fixed + 8, "004"), QStringLiteral("仓库02"));
        QCOMPARE(w.cellText(fixed + 8, "008"), QStringLiteral("东区"));
        QCOMPARE(w.cellText(fixed + 7, "004"), QStringLiteral("仓库01"));
        QCOMPARE(w.cellText(fixed + 7, "008"), QString());
        {
            TestDialogScript script;
            qint64 shown = 0;
            script.form(QStringLiteral("KF_FrmOtherOut"), [&](QWidget& f) {
                auto& form = static_cast<DocumentEntryForm&>(f);
                const QAction* save = form.action(QStringLiteral("bc"));
                QVERIFY(!save || !save->isEnabled());
                shown = 1;
                form.reject();
            });
            w.CxbbGrid.setRow(fixed + 7);   // D3, an other issue
            emit w.CxbbGrid.dblClick();
            QVERIFY2(script.finished(), qPrintable(script.report()));
            QCOMPARE(shown, 1);
        }
        // A document deleted since the query: the ledger's own words, no form, no refresh.
        w.CxbbGrid.setTextMatrix(fixed + 4, 1, QStringLiteral("999"));
        TestDialogScript script;
        script.message(QStringLiteral("此单据已被其它用户删除!"));
        w.CxbbGrid.setRow(fixed + 4);
        w.runKey("Bill");
        QVERIFY2(script.finished(), qPrintable(script.report()));
        // A kind of document the material ledger does not open (D9, a material receipt): no
        // form, no message (an unscripted one would fail the test).
        w.CxbbGrid.setTextMatrix(fixed + 4, 1, QStringLiteral("9"));
        w.runKey("Bill");
    }

    // Continuous print: every page straight to the printer; a cancel after the first page
    // stops it there, the keys work again and the cancel button is gone.
    void continuousPrintCancel()
    {
        auto o = test::openDocumentList<KF_FrmBatchAcc, KF_FrmBatchAccCxtj>(*frame);
        query(o, "2026.01", "2026.05");
        LedgerWindow& w = *o.list;
        QCOMPARE(w.pages().size(), 2);
        overrideInstalledPrinters({QStringLiteral("PDF")});
        QList<int> printed;
        const QString dir = qEnvironmentVariable("QORV_SCREENSHOT_DIR");
        setPrinterSink([&](const PrintDocument& doc, const QString&, const PrintJob& job, const PrintProgress&) {
            printed << doc.pageCount();
            if (!dir.isEmpty())
                writePdf(doc, dir + QStringLiteral("/batch_ledger_%1.pdf").arg(printed.size()), job);
            return true;
        });
        for (const bool cancel : {false, true}) {
            printed.clear();
            const auto c = connect(&w, &LedgerWindow::pagePrinted, &w, [&](int) {
                QVERIFY(w.PrintingFlag && w.Cmd_CancelPrint->isVisible());
                if (cancel)
                    w.Cmd_CancelPrint->click();
            });
            TestDialogScript script;
            script.message(QStringLiteral("请确认是否开始连续打印帐页？"));
            w.runKey("ld");
            QVERIFY2(script.finished(), qPrintable(script.report()));
            disconnect(c);
            QCOMPARE(printed.size(), cancel ? 1 : 2);
            QVERIFY(!w.PrintingFlag);
            QVERIFY(w.Cmd_CancelPrint->isHidden());
            QCOMPARE(w.labels.at(5)->text(),
                     cancel ? QStringLiteral("批号:       B1") : QStringLiteral("批号:       B2"));
            // The page's grade by its name.
            QCOMPARE(w.labels.at(6)->text(),
                     cancel ? QStringLiteral("质量等级:   GRADE-NAME-A") : QStringLiteral("质量等级:   "));
        }
        clearPrinterSink();
        clearInstalledPrinters();
    }
};

QTEST_MAIN(TstStockLedgers)

#include "tst_stock_ledgers.moc"
