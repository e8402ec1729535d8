// The manual settlement window on a small account set: what each settlement type loads into
// the two grids (and what a material condition brings), the totals row of a group, a type 1
// settlement ticked and written through the window, the refusals of a wrong choice, the target
// checks of the charge lines, the quantity to settle held to the quantity due, and the two
// choosers narrowing the grids. Documents carry ids above 32,767.
#include "common/forms/frame/library_frame.h"
#include "libs/warehouse/settlement/manual_settlement_window.h"
#include "libs/warehouse/settlement/settlement_bills.h"
#include "platform/db/connection.h"
#include "platform/dialogs/dialog_test.h"
#include "tests/support/settlement_rows.h"
#include "tests/support/entry_form.h"
#include "tests/support/list_preview.h"
#include "tests/support/screenshots.h"
#include "tests/support/stock_window_fixture.h"

#include <QApplication>
#include <QComboBox>
#include <QProgressBar>
#include <QTest>

using namespace qorv;
using namespace qorv::stockvale;

namespace {

// Receipt documents 70001 (M1 5, M2 6), 70002 (M1 7 with 2 settled), 70003 in a warehouse the
// operator may not use, 70004 a charge item received, 70005 in a warehouse closed for costing.
// Invoices 50001 (M1 5, M2 6) and 50002 (M1 5 and a freight line).
constexpr qint64 R1 = 70001, R2 = 70002, R4 = 70004, R5 = 70005, I1 = 50001, I2 = 50002;

}   // namespace

class TstManualSettlementWindow : public QObject, public test::StockWindowFixture
{
    Q_OBJECT

    int settlements() { return conn->scalar("SELECT COUNT(*) FROM Kf_BalanceMain").toInt(); }

    // A window on type `type` loaded with `texts` as the dialog's boxes.
    std::unique_ptr<Balance_KF_HandBalance> window(const QString& type, const QMap<int, QString>& texts = {})
    {
        auto w = std::make_unique<Balance_KF_HandBalance>(*frame);
        w->resize(1100, 700);
        w->show();
        const int i = w->typeCombo()->findText(type, Qt::MatchStartsWith);
        w->typeCombo()->setCurrentIndex(i);
        QueryConditions c;
        c.texts = texts;
        w->applyQuery(c);
        return w;
    }
    // The upper rows as "kind/document/line", a totals row as "合 计".
    static QStringList upperRows(Balance_KF_HandBalance& w)
    {
        QStringList out;
        for (int r = w.upper().fixedRows(); r < w.upper().rows(); ++r)
            out << (w.isSumRow(r)
                        ? sumRowCaption
                        : QStringLiteral("%1/%2/%3")
                              .arg(w.upper().textMatrix(r, 1), w.upper().textMatrix(r, 2), w.upper().textMatrix(r, 3)));
        return out;
    }
    static QStringList lowerRows(Balance_KF_HandBalance& w)
    {
        QStringList out;
        for (int r = w.lower().fixedRows(); r < w.lower().rows(); ++r)
            out << QStringLiteral("%1/%2").arg(w.lower().textMatrix(r, 2), w.lower().textMatrix(r, 3));
        return out;
    }
    static int upperRow(Balance_KF_HandBalance& w, const QString& kindDocLine)
    {
        return w.upper().fixedRows() + int(upperRows(w).indexOf(kindDocLine));
    }

private slots:
    void initTestCase()
    {
        QVERIFY(openStockWindows(QStringLiteral("DBHANDSETTLE"), {"Kf_BanlanceList"}));
        conn->exec(
            "INSERT INTO Gy_Warehouse (WhCode, WhName, pricemode, EndDealFlagChhs) VALUES "
            "('W1', '原料库', '全月平均法', 0), ('W2', '辅料库', '全月平均法', 1), ('W9', '外库', '全月平均法', 0)");
        conn->exec("INSERT INTO Gy_Whlimit (czybm, whcode) VALUES ('001', 'W1'), ('001', 'W2')");
        for (const char* m : {"M1", "M2", "M3"})
            conn->exec("INSERT INTO Gy_Material (MNumber, MName, purinvcon1, purinvcon2) VALUES (?, ?, 1, 1)",
                       {QString::fromLatin1(m), QStringLiteral("料") + QString::fromLatin1(m)});
        conn->exec("INSERT INTO Gy_Material (MNumber, MName, purinvcon1, purinvcon2, ischarge) "
                   "VALUES ('YF', '运费', 1, 1, 1)");
        saveLogin(QStringLiteral("001"), QStringLiteral("01"), QStringLiteral("2026-03-20"));
    }
    void cleanupTestCase() { closeStockWindows(); }
    void init()
    {
        startStockFrame();
        test::clearSettlements(*conn);
        test::addReceipts(*conn,
                          {{R1, "M1", 5},
                           {R1, "M2", 6},
                           {R2, "M1", 7, 2},
                           {70003, "M1", 4, {}, "S1", {}, "1201", "W9"},
                           {R4, "YF", 1},
                           {R5, "M3", 3, {}, "S1", {}, "1201", "W2"}});
        test::addInvoices(*conn, {{I1, "M1", 5}, {I1, "M2", 6}, {I2, "M1", 5}});
        conn->exec("INSERT INTO Cg_InvoiceSub (InvoiceMainID, InvoiceSubID, MNumber, Quantity, MoneyBb, IsCharge) "
                   "VALUES (?, 2, 'YF', 1, 30, 1)",
                   {I2});
    }

    // Each type loads its own kinds of line, a group's receipts before its invoices and its
    // totals row last; a material condition brings whole invoices but only matching receipts.
    // An invoice's unit price is its amount over its quantity, whole numbers included (the
    // embedded database stores whole decimals as integers and would divide them as such).
    void invoicePriceOfWholeAmounts()
    {
        conn->exec(
            "UPDATE Cg_InvoiceSub SET Quantity = 100, MoneyBb = 520 WHERE InvoiceMainID = ? AND InvoiceSubID = 1",
            {I1});
        QCOMPARE(
            conn->scalar("SELECT PriceBb FROM KF_V_BalanceInvoice WHERE InvoiceMainID = ? AND InvoiceSubID = 1", {I1})
                .toDouble(),
            5.2);
    }

    void loadsByType_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("material");
        QTest::addColumn<QStringList>("upper");
        QTest::addColumn<QStringList>("lower");
        const QString s = sumRowCaption;
        const QStringList goods = {"0/70001/1", "0/70002/1", "1/50001/1", "1/50002/1", s,
                                   "0/70001/2", "1/50001/2", s,           "0/70005/1", s};
        QTest::newRow("1: goods, charges below") << "1"
                                                 << "" << goods << QStringList {"50002/2"};
        QTest::newRow("2: no charge lines") << "2"
                                            << "" << goods << QStringList {};
        QTest::newRow("3: charge receipts and charge lines")
            << "3"
            << "" << QStringList {"0/70004/1", s} << QStringList {"50002/2"};
        QTest::newRow("4: receipts alone")
            << "4"
            << "" << QStringList {"0/70001/1", "0/70002/1", s, "0/70001/2", s, "0/70005/1", s} << QStringList {};
        QTest::newRow("1, material M2: invoice 1 whole")
            << "1"
            << "M2" << QStringList {"1/50001/1", s, "0/70001/2", "1/50001/2", s} << QStringList {};
    }
    void loadsByType()
    {
        QFETCH(QString, type);
        QFETCH(QString, material);
        QFETCH(QStringList, upper);
        QFETCH(QStringList, lower);
        QMap<int, QString> texts;
        if (!material.isEmpty())
            texts.insert(4, material);
        auto w = window(type, texts);
        QCOMPARE(w->settlementType(), type);
        QCOMPARE(upperRows(*w), upper);
        QCOMPARE(lowerRows(*w), lower);
        if (type == QLatin1String("1") && material.isEmpty()) {
            // A line partly settled shows what is left to settle.
            const int r = upperRow(*w, QStringLiteral("0/70002/1"));
            QCOMPARE((QStringList {w->upperText(r, "019"), w->upperText(r, "020"), w->upperText(r, "021")}),
                     (QStringList {"2", "5", "5"}));
            test::keepShot(*w, QStringLiteral("manual_settlement_loaded"));
            QCOMPARE(test::previewPages(*w, QStringLiteral("manual_settlement")), 3);   // its columns over three widths
        }
    }

    // Type 1 through the window: invoice 50001 ticked by one double click (both lines), the two
    // receipt lines of 70001; the totals rows carry the sums and the mark; "js" writes the
    // settlement and the grids reload without what it settled.
    void settlesTypeOne()
    {
        auto w = window(QStringLiteral("1"));
        w->tickUpperRow(upperRow(*w, QStringLiteral("1/50001/2")));
        w->tickUpperRow(upperRow(*w, QStringLiteral("0/70001/1")));
        w->tickUpperRow(upperRow(*w, QStringLiteral("0/70001/2")));
        QCOMPARE(w->upperText(upperRow(*w, QStringLiteral("1/50001/1")), "016"), QStringLiteral("√"));
        const int m1Sum = upperRow(*w, QStringLiteral("1/50002/1")) + 1;
        QVERIFY(w->isSumRow(m1Sum));
        QCOMPARE((QStringList {w->upperText(m1Sum, "016"), w->upperText(m1Sum, "007"), w->upperText(m1Sum, "008"),
                               w->upperText(m1Sum, "021"), w->upperText(m1Sum, "012")}),
                 (QStringList {groupMark, "5", "5", "5", "50"}));
        test::keepShot(*w, QStringLiteral("manual_settlement_ticked"));
        TestDialogScript script;
        script.message(manualDoneText);
        const ManualOutcome r = w->DoBalance();
        QVERIFY2(script.finished(), qPrintable(script.report()));
        QVERIFY2(r.ok(), qPrintable(r.message));
        QVERIFY(w->progressBar()->value() > 0);
        QVERIFY(!w->progressBar()->isVisible());
        QCOMPARE(settlements(), 1);
        QCOMPARE(
            conn->scalar("SELECT COUNT(*) FROM Kf_BalanceRelation WHERE BalanceMainID = ?", {r.settlementId}).toInt(),
            4);
        QCOMPARE(conn->scalar("SELECT BalanceQuan FROM Gy_InOutSub WHERE InOutMainID = ? AND InOutSubID = 2", {R1})
                     .toDouble(),
                 6.0);
        QCOMPARE(upperRows(*w), (QStringList {"0/70002/1", "1/50002/1", sumRowCaption, "0/70005/1", sumRowCaption}));
    }

    // Type 3 through the window: the freight line given its targets and the freight received,
    // both ticked, settle by themselves.
    void settlesChargesAlone()
    {
        auto w = window(QStringLiteral("3"));
        const int row = w->lower().fixedRows();
        for (const auto& [key, typed] : {std::pair {"009", "W1"}, std::pair {"010", "M1"}}) {
            const int col = w->lower().findColumn(QString::fromLatin1(key));
            QString text = QString::fromLatin1(typed);
            QVERIFY(w->lower().hooks.checkCell(row, col, text));
            w->lower().setTextMatrix(row, col, text);
        }
        w->tickLowerRow(row);
        w->tickUpperRow(upperRow(*w, QStringLiteral("0/70004/1")));
        test::keepShot(*w, QStringLiteral("manual_settlement_charges"));
        TestDialogScript script;
        script.message(manualDoneText);
        const ManualOutcome r = w->DoBalance();
        QVERIFY2(script.finished(), qPrintable(script.report()));
        QVERIFY2(r.ok(), qPrintable(r.message));
        QCOMPARE(r.chargeSettlementIds.size(), 1);
        QCOMPARE(
            conn->scalar("SELECT MNumber FROM Kf_BalanceSub WHERE BalanceMainId = ?", {r.chargeSettlementIds.first()})
                .toString(),
            QStringLiteral("M1"));
        QCOMPARE(lowerRows(*w), QStringList {});
    }

    // A settlement written through the window, its bill opened as the list opens it, audited,
    // unaudited and deleted: the receipt lines, the stock and the documents are as before it,
    // the window loaded again offers every line it settled, and the same lines settle once more.
    // Goods (type 1), and a charge settled by itself (type 3).
    void deletedSettlementGivesItsLinesBack_data()
    {
        QTest::addColumn<QString>("type");
        for (const char* row : {"1: goods", "3: a charge by itself"})
            QTest::newRow(row) << QString::fromLatin1(row).left(1);
    }
    void deletedSettlementGivesItsLinesBack()
    {
        QFETCH(QString, type);
        const bool charge = type == QLatin1String("3");
        conn->exec("UPDATE Gy_Material SET speakquan = 100");
        const auto settleTicked = [&](Balance_KF_HandBalance& w) {
            if (charge) {
                const int row = w.lower().fixedRows();
                for (const auto& [key, typed] : {std::pair {"009", "W1"}, std::pair {"010", "M1"}}) {
                    const int col = w.lower().findColumn(QString::fromLatin1(key));
                    QString text = QString::fromLatin1(typed);
                    if (!w.lower().hooks.checkCell(row, col, text))
                        return qint64(0);
                    w.lower().setTextMatrix(row, col, text);
                }
                w.tickLowerRow(row);
                w.tickUpperRow(upperRow(w, QStringLiteral("0/70004/1")));
            } else {
                for (const char* line : {"1/50001/2", "0/70001/1", "0/70001/2"})
                    w.tickUpperRow(upperRow(w, QString::fromLatin1(line)));
            }
            TestDialogScript script;
            script.message(manualDoneText);
            const ManualOutcome r = w.DoBalance();
            if (!script.finished() || !r.ok())
                return qint64(0);
            return charge ? (r.chargeSettlementIds.isEmpty() ? qint64(0) : r.chargeSettlementIds.first())
                          : r.settlementId;
        };
        // The receipt lines' settled quantities, the stock and the count of stock documents.
        const auto settledState = [&] {
            QStringList s;
            for (const Row& r : conn->query("SELECT InOutMainID, InOutSubID, COALESCE(BalanceQuan, 0) AS q, "
                                            "COALESCE(Chhsbz, '') AS c FROM Gy_InOutSub "
                                            "ORDER BY InOutMainID, InOutSubID"))
                s << QStringLiteral("%1/%2 %3 %4")
                         .arg(r.string(0), r.string(1), QString::number(r.toDouble("q")), r.string("c").trimmed());
            s << QStringLiteral("stock %1")
                     .arg(conn->scalar("SELECT COALESCE(SUM(EndQuan), 0) FROM Kf_NowQuan").toDouble());
            s << QStringLiteral("documents %1").arg(conn->scalar("SELECT COUNT(*) FROM Gy_InOutMain").toInt());
            return s;
        };
        const auto onOrder = [&] {
            return conn->scalar("SELECT SUM(speakquan) FROM Gy_Material WHERE MNumber IN ('M1', 'M2')").toDouble();
        };

        auto w = window(type);
        const QStringList upper = upperRows(*w), lower = lowerRows(*w);
        const QStringList before = settledState();
        const qint64 bill = settleTicked(*w);
        QVERIFY(bill);
        QVERIFY(settledState() != before);
        w.reset();

        auto f = test::openEntryForm<Balance_KF_Bill>(*frame, 1000, 560, {.mode = QStringLiteral("2"), .id = bill});
        QCOMPARE(f->documentId(), bill);
        QVERIFY(f->press(QStringLiteral("shsh")));
        // The goods settled come off the quantity on order (5 of M1, 6 of M2); a charge moves none.
        QCOMPARE(onOrder(), charge ? 200.0 : 189.0);
        QVERIFY(f->press(QStringLiteral("shqs")));
        QCOMPARE(onOrder(), 200.0);
        {
            TestDialogScript script;
            script.message(QStringLiteral("请确认是否删除当前单据?"));
            f->press(QStringLiteral("sc"));
            QVERIFY2(script.finished(), qPrintable(script.report()));
        }
        f.reset();
        QCOMPARE(settlements(), 0);
        for (const char* table : {"Kf_BalanceSub", "Kf_BalanceRelation", "Kf_BalanceInvoiceLine"})
            QCOMPARE(conn->scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(table))).toInt(), 0);
        QCOMPARE(settledState(), before);

        auto again = window(type);
        QCOMPARE(upperRows(*again), upper);
        QCOMPARE(lowerRows(*again), lower);
        QVERIFY(settleTicked(*again));
        QCOMPARE(settlements(), 1);
    }

    // A wrong choice is refused with its text before anything is written.
    void refusals_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QStringList>("ticks");
        QTest::addColumn<bool>("tickCharge");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("noCharges");   // no charge line to load
        QTest::newRow("1: receipt without invoice")
            << "1" << QStringList {"0/70001/1"} << false << goodsUnbalancedText << false;
        QTest::newRow("1: a group short")
            << "1" << QStringList {"1/50001/1", "0/70001/1"} << false << goodsUnbalancedText << false;
        QTest::newRow("1: nothing ticked") << "1" << QStringList {} << false << goodsUnbalancedText << false;
        QTest::newRow("4: receipt not balanced by a return")
            << "4" << QStringList {"0/70001/1"} << false << receiptsUnbalancedText << false;
        QTest::newRow("3: no charge line ticked")
            << "3" << QStringList {} << false << QStringLiteral("请选择费用发票!") << false;
        QTest::newRow("3: charge line without targets")
            << "3" << QStringList {} << true << QStringLiteral("费用发票单独结算时必须输入对应仓库和对应物料!")
            << false;
        QTest::newRow("ticked line of a closed warehouse")
            << "1" << QStringList {"0/70005/1"} << false
            << QStringLiteral("第 9 行,仓库: W2—辅料库\n\r在所选会计期间核算系统已经期末处理,不能再做结算处理!")
            << false;
        QTest::newRow("3: no charge line loaded") << "3" << QStringList {} << false << noChargeLinesText << true;
    }
    void refusals()
    {
        QFETCH(QString, type);
        QFETCH(QStringList, ticks);
        QFETCH(bool, tickCharge);
        QFETCH(QString, message);
        QFETCH(bool, noCharges);
        if (noCharges)
            conn->exec("DELETE FROM Cg_InvoiceSub WHERE IsCharge = 1");
        auto w = window(type);
        for (const QString& t : ticks)
            w->tickUpperRow(upperRow(*w, t));
        if (tickCharge)
            w->tickLowerRow(w->lower().fixedRows());
        TestDialogScript script;
        script.message(message);
        w->DoBalance();
        QVERIFY2(script.finished(), qPrintable(script.report()));
        QCOMPARE(settlements(), 0);
    }

    // The targets of a charge line: a warehouse of the operator by code or name, not one closed
    // for costing nor one of another's; a material that is goods. The code goes to its position.
    void chargeTargets_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("code");
        QTest::newRow("warehouse by code") << "009"
                                           << "W1"
                                           << ""
                                           << "原料库"
                                           << "W1";
        QTest::newRow("warehouse by name") << "009"
                                           << "原料库"
                                           << ""
                                           << "原料库"
                                           << "W1";
        QTest::newRow("closed, by code") << "009"
                                         << "W2"
                                         << "W2" + closedTargetWarehouseText << ""
                                         << "";
        QTest::newRow("closed, by name") << "009"
                                         << "辅料库"
                                         << "辅料库" + closedTargetWarehouseText << ""
                                         << "";
        QTest::newRow("not the operator's") << "009"
                                            << "W9" << noTargetWarehouseText << ""
                                            << "";
        QTest::newRow("material") << "010"
                                  << "M1"
                                  << ""
                                  << "料M1"
                                  << "M1";
        QTest::newRow("a charge item") << "010"
                                       << "YF" << noTargetMaterialText << ""
                                       << "";
        QTest::newRow("emptied") << "010"
                                 << ""
                                 << ""
                                 << ""
                                 << "";
    }
    void chargeTargets()
    {
        QFETCH(QString, key);
        QFETCH(QString, typed);
        QFETCH(QString, message);
        QFETCH(QString, shown);
        QFETCH(QString, code);
        auto w = window(QStringLiteral("3"));
        const int row = w->lower().fixedRows();
        const int col = w->lower().findColumn(key);
        QString text = typed;
        TestDialogScript script;
        if (!message.isEmpty())
            script.message(message);
        const bool accepted = w->lower().hooks.checkCell(row, col, text);
        QVERIFY2(script.finished(), qPrintable(script.report()));
        QCOMPARE(accepted, message.isEmpty());
        if (accepted) {
            QCOMPARE(text, shown);
            QCOMPARE(w->lower().textMatrix(row, key == QLatin1String("009") ? 4 : 5), code);
        }
    }

    // The quantity to settle never exceeds the quantity due; an unreasonable loss gives its
    // amount at the invoice price; the keys of the loss and quantity columns.
    void upperEditing()
    {
        auto w = window(QStringLiteral("1"));
        LayoutGrid& g = w->upper();
        const int receipt = upperRow(*w, QStringLiteral("0/70002/1"));
        const int due = g.findColumn(QStringLiteral("021"));
        QString six = QStringLiteral("6");
        bool cancel = false;
        TestDialogScript script;
        script.message(quantityAboveDueText);
        emit g.validateEdit(receipt, due, six, cancel);
        QVERIFY2(script.finished(), qPrintable(script.report()));
        QVERIFY(cancel);
        QString five = QStringLiteral("5");
        cancel = false;
        emit g.validateEdit(receipt, due, five, cancel);
        QVERIFY(!cancel);
        const int invoice = upperRow(*w, QStringLiteral("1/50001/1"));
        bool refused = false;
        emit g.beforeEdit(invoice, due, refused);
        QVERIFY(refused);   // an invoice line has no quantity to settle
        g.setTextMatrix(invoice, g.findColumn(QStringLiteral("014")), QStringLiteral("2"));
        emit g.afterEdit(invoice, g.findColumn(QStringLiteral("014")));
        QCOMPARE(w->upperText(invoice, "015"), QStringLiteral("20"));
        int minus = '-';
        emit g.keyPressEdit(invoice, g.findColumn(QStringLiteral("014")), minus);
        QCOMPARE(minus, 0);
    }

    // The upper grid's current editable cell shows in the tooltip background and takes its row's
    // colour back when it is left (ticked: the tick's) or when the lower grid takes the focus; a
    // cell that cannot be edited is not marked. The lower grid entered puts its cursor on a data
    // cell, and left, on the corner.
    void gridColours()
    {
        auto w = window(QStringLiteral("1"));
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
        LayoutGrid& g = w->upper();
        const QColor marked = QApplication::palette().color(QPalette::ToolTipBase);
        const int receipt = upperRow(*w, QStringLiteral("0/70002/1"));
        const int invoice = upperRow(*w, QStringLiteral("1/50001/1"));
        const int settle = g.findColumn(QStringLiteral("021")), loss = g.findColumn(QStringLiteral("014"));
        const QColor plain = g.cellBackColor(receipt, settle);
        g.setFocus();
        g.select(receipt, settle);
        QCOMPARE(g.cellBackColor(receipt, settle), marked);
        g.select(invoice, settle);   // an invoice line has no quantity to settle
        QCOMPARE(g.cellBackColor(receipt, settle), plain);
        QVERIFY(g.cellBackColor(invoice, settle) != marked);
        w->tickUpperRow(invoice);
        g.select(invoice, loss);
        QCOMPARE(g.cellBackColor(invoice, loss), marked);
        g.select(invoice, g.findColumn(QStringLiteral("001")));
        QCOMPARE(g.cellBackColor(invoice, loss), QColor(234, 249, 210));

        g.select(receipt, settle);
        CellEditorGrid& lower = w->lower();
        lower.setFocus();
        QTRY_VERIFY(lower.hasFocus());
        QCOMPARE(g.cellBackColor(receipt, settle), plain);
        QVERIFY(lower.row() >= lower.fixedRows());
        QVERIFY(lower.col() >= lower.beginCol());
        g.setFocus();
        QTRY_VERIFY(g.hasFocus());
        QCOMPARE(lower.row(), 0);
        QCOMPARE(lower.col(), 0);
    }

    // The invoice chooser ticks an invoice's lines together and its OK leaves the window with that
    // invoice alone; the receipt chooser ticks one line.
    void choosers()
    {
        auto w = window(QStringLiteral("1"));
        Balance_KF_Invoice* invoices = w->invoiceChooser();
        invoices->setCriteria(w->criteria().invoices);
        invoices->loadList();
        QCOMPARE(invoices->list().rows() - invoices->list().fixedRows(), 4);
        invoices->toggleRow(invoices->list().fixedRows());   // a line of invoice 50001
        int ticked = 0;
        for (int r = invoices->list().fixedRows(); r < invoices->list().rows(); ++r)
            ticked += invoices->ticked(r);
        QCOMPARE(ticked, 2);
        invoices->confirm();
        QStringList kinds;
        for (const QString& r : upperRows(*w))
            if (r.startsWith(QLatin1String("1/")))
                kinds << r;
        QCOMPARE(kinds, (QStringList {"1/50001/1", "1/50001/2"}));
        QCOMPARE(lowerRows(*w), QStringList {});

        Balance_KF_InOut* receipts = w->receiptChooser();
        receipts->setCriteria(w->criteria().receipts);
        receipts->loadList();
        receipts->toggleRow(receipts->list().fixedRows());
        receipts->confirm();
        int receiptLines = 0;
        for (const QString& r : upperRows(*w))
            receiptLines += r.startsWith(QLatin1String("0/"));
        QCOMPARE(receiptLines, 1);
    }

    // The dialog's date range runs from small to large.
    void dialogDateOrder()
    {
        Balance_KF_HandBalance w(*frame);
        Balance_KF_Query q(*frame, &w);
        QCOMPARE(q.text(0), QStringLiteral("2026-03-20"));
        q.setText(0, QStringLiteral("2026-03-21"));
        TestDialogScript script;
        script.message(QStringLiteral("查询日期范围应由小到大!"));
        q.accept();
        QVERIFY2(script.finished(), qPrintable(script.report()));
    }
};

QTEST_MAIN(TstManualSettlementWindow)
#include "tst_manual_settlement_window.moc"
