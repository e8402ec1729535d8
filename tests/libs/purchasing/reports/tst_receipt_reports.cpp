// The purchase receipt reports and the purchase types window on a fresh account set: the
// detail report's audited lines found through its dialog (number completed, supplier by its
// tag, class prefix, material, date, quantity and amount ranges with their checks), its title
// band and its printed header; the totals report per supplier and material on notices with
// several receipts and partial settlement (received and unsettled right, no notice line
// counted twice, the average price guarded), printed to PDF; purchase types added, modified
// and deleted, with the duplicate, right and in-use refusals.

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "common/forms/controls/ftextbox.h"
#include "common/forms/frame/library_frame.h"
#include "common/forms/frame/library_profile.h"
#include "common/forms/print/preview_window.h"
#include "libs/purchasing/reports/cg_pur_type_set.h"
#include "libs/purchasing/reports/receipt_reports.h"
#include "platform/db/connection.h"
#include "platform/db/record_set.h"
#include "platform/db/transaction.h"
#include "platform/dialogs/dialog_test.h"
#include "platform/print/print_output.h"
#include "tests/support/print_test_util.h"
#include "tests/support/card_test.h"
#include "tests/libs/purchasing/purchasing_rows.h"
#include "tests/support/document_list_test.h"
#include "tests/support/installation.h"
#include "tests/support/key_presses.h"
#include "tests/support/library_fixture.h"
#include "tests/support/screenshots.h"

using namespace qorv;
using namespace qorv::buyvale;

namespace {

struct Line
{
    const char* material;
    double quantity, money, received;
};

void addNotice(Connection& c, qint64 id, const char* supplier, QDate date, bool audited, const QVector<Line>& lines)
{
    Transaction tx(c);
    c.exec("INSERT INTO Cg_PurReciptMain (PurReciptMainID, BillCode, PurReciptNum, PurReciptDate, SupplierCode, "
           "Maker, Checker, OrderFormNum, PurPlanNum) VALUES (?, '1104', ?, ?, ?, '张三', ?, ?, ?)",
           {id, QStringLiteral("SL%1").arg(id, 8, 10, QLatin1Char('0')), date, QString::fromLatin1(supplier),
            audited ? QStringLiteral("主管.王五") : QString(), QStringLiteral("CD%1").arg(id),
            QStringLiteral("JH%1").arg(id)});
    int n = 0;
    for (const Line& l : lines)
        c.exec(
            "INSERT INTO Cg_PurReciptSub (PurReciptMainID, PurReciptSubID, Mnumber, Quantity, Price, PurReciptMoney, "
            "FactReceiptQuan) VALUES (?, ?, ?, ?, 2.5, ?, ?)",
            {id, ++n, QString::fromLatin1(l.material), l.quantity, l.money, l.received});
    tx.commit();
}

// A purchase receipt made from notice `notice` for `supplier`, its lines (material, settled).
void addReceipt(Connection& c, qint64 id, qint64 notice, const char* supplier,
                const QVector<QPair<const char*, QVariant>>& lines)
{
    c.exec("INSERT INTO Gy_InOutMain (InOutMainID, BillCode, BillNum, WhCode, InOutFlag, BillDate, SupplierCode, "
           "ReceiptID) VALUES (?, '1201', ?, '01', 1, ?, ?, ?)",
           {id, QStringLiteral("RK%1").arg(id), QDate(2026, 5, 20), QString::fromLatin1(supplier),
            QString::number(notice)});
    int n = 0;
    for (const auto& [m, settled] : lines)
        c.exec("INSERT INTO Gy_InOutSub (InOutMainID, InOutSubID, MNumber, QuanReceipt, BalanceQuan) "
               "VALUES (?, ?, ?, 10, ?)",
               {id, ++n, QString::fromLatin1(m), settled});
}

}   // namespace

class TstReceiptReports : public QObject, public test::LibraryFixture
{
    Q_OBJECT

    std::unique_ptr<LibraryFrame> frame;

    template <class List, class Query> test::OpenedList<List, Query> openReport()
    {
        return test::openDocumentList<List, Query>(*frame);
    }

    template <class O> static void runQuery(O& o) { test::runListQuery(o); }

    static QString cell(const DocumentListWindow& l, int row, const char* key)
    {
        return l.CxbbGrid.textMatrix(row, l.CxbbGrid.findColumn(QString::fromLatin1(key)));
    }

    // The detail rows by notice number, in the report's order.
    static QStringList numbers(const DocumentListWindow& l)
    {
        QStringList n;
        for (int r = l.CxbbGrid.fixedRows(); r < l.CxbbGrid.rows(); ++r)
            n << cell(l, r, "004") + QLatin1Char('/') + cell(l, r, "015");
        return n;
    }

    // The totals rows: "supplier/material qty avg money received unsettled".
    static QStringList totals(const DocumentListWindow& l)
    {
        QStringList t;
        for (int r = l.CxbbGrid.fixedRows(); r < l.CxbbGrid.rows(); ++r) {
            QStringList cells;
            for (const char* k : {"007", "008", "009", "010", "011"})
                cells << cell(l, r, k);
            t << cell(l, r, "001") + QLatin1Char('/') + cell(l, r, "003") + QLatin1Char(' ')
                    + cells.join(QLatin1Char(' '));
        }
        return t;
    }

    int count(const char* sql) { return conn->scalar(sql).toInt(); }

    void addFixture()
    {
        Connection& c = *conn;
        const QDate day(2026, 5, 20);
        // S1/M1 from two notices; notice 1 received in two deliveries of M1 (settled 3 and 2)
        // and its M2 never settled (no settled quantity stored).
        addNotice(c, 1, "S1", day, true, {{"M1", 10, 25, 10}, {"M2", 4, 40, 4}});
        addNotice(c, 2, "S1", QDate(2026, 5, 18), true, {{"M1", 6, 15, 6}});
        // S2: a zero quantity and a negative amount give no average price.
        addNotice(c, 3, "S2", day, true, {{"M1", 3, -6, 0}, {"M2", 0, 10, 0}});
        // Not audited: never counted.
        addNotice(c, 4, "S1", day, false, {{"M1", 100, 100, 100}});
        addReceipt(c, 41, 1, "S1", {{"M1", 3.0}, {"M2", QVariant()}});
        addReceipt(c, 42, 1, "S1", {{"M1", 2.0}});
        addReceipt(c, 43, 2, "S1", {{"M1", QVariant()}});
        // Another supplier's receipt against notice 1 is not matched.
        addReceipt(c, 44, 1, "S2", {{"M1", 100.0}});
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(!test::Installation::templateFile().isEmpty(), "the account-set template was not built");
        openAccountSetAs(QStringLiteral("DBRECEIPTREPORT"), QStringLiteral("张三"), QStringLiteral("采购"));
        addCalendar(*conn, 2026);
        Connection& c = *conn;
        c.exec("INSERT INTO Cg_PurSort (PurSortCode, PurSortName) VALUES ('01', ?), ('0101', ?), ('1001', ?)",
               {QStringLiteral("纸张"), QStringLiteral("铜版纸"), QStringLiteral("其他")});
        test::addPurchasingRows(c, {{"M1", "0101"}, {"M2", "1001"}});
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
        for (const char* t : {"Gy_InOutSub", "Gy_InOutMain", "Cg_PurReciptSub", "Cg_PurReciptMain", "Cg_PurType"})
            conn->exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
        addFixture();
    }

    // Each case sets one box (or a range) of the detail dialog, the dates emptied unless the
    // case sets them, and lists the audited lines found.
    void detailFound_data()
    {
        QTest::addColumn<QList<int>>("boxes");
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<QStringList>("rows");
        const QStringList all {"SL00000002/M1", "SL00000001/M1", "SL00000001/M2", "SL00000003/M1", "SL00000003/M2"};
        QTest::newRow("every audited line in date, number, line order") << QList<int> {} << QStringList {} << all;
        QTest::newRow("number completed from a short one")
            << QList<int> {0} << QStringList {"3"} << QStringList {"SL00000003/M1", "SL00000003/M2"};
        QTest::newRow("supplier by its tag")
            << QList<int> {2} << QStringList {"S2"} << QStringList {"SL00000003/M1", "SL00000003/M2"};
        QTest::newRow("class 01 takes 0101, not 1001")
            << QList<int> {3} << QStringList {"01"} << QStringList {"SL00000002/M1", "SL00000001/M1", "SL00000003/M1"};
        QTest::newRow("material") << QList<int> {4} << QStringList {"M2"}
                                  << QStringList {"SL00000001/M2", "SL00000003/M2"};
        QTest::newRow("the login date") << QList<int> {5, 6} << QStringList {"2026-05-20", "2026-05-20"} << all.mid(1);
        QTest::newRow("to the 18th") << QList<int> {6} << QStringList {"2026-05-18"} << QStringList {"SL00000002/M1"};
        QTest::newRow("quantity range") << QList<int> {7, 8} << QStringList {"4", "6"}
                                        << QStringList {"SL00000002/M1", "SL00000001/M2"};
        QTest::newRow("amount at most 10")
            << QList<int> {10} << QStringList {"10"} << QStringList {"SL00000003/M1", "SL00000003/M2"};
        QTest::newRow("order number") << QList<int> {11} << QStringList {"CD2"} << QStringList {"SL00000002/M1"};
        QTest::newRow("a quote closing the statement")
            << QList<int> {0} << QStringList {"' OR '1'='1"} << QStringList {};
        QTest::newRow("a wildcard is a character") << QList<int> {11} << QStringList {"CD%"} << QStringList {};
    }
    void detailFound()
    {
        QFETCH(QList<int>, boxes);
        QFETCH(QStringList, texts);
        QFETCH(QStringList, rows);
        auto o = openReport<Cg_PaymentList, Cg_PaymentQuery>();
        QCOMPARE(o.query->text(5), QStringLiteral("2026-05-20"));
        QVERIFY(!o.list->key(QStringLiteral("Bill")) && !o.list->key(QStringLiteral("sc")));
        o.query->setText(5, QString());
        o.query->setText(6, QString());
        for (int i = 0; i < boxes.size(); ++i) {
            o.query->setText(boxes.at(i), texts.at(i));
            // Left only where a short number is to be completed; the others are found as typed.
            if (QTest::currentDataTag() == QByteArray("number completed from a short one"))
                emit o.query->LrText(boxes.at(i))->LostFocus();
        }
        runQuery(o);
        QCOMPARE(numbers(*o.list), rows);
    }

    // The detail dialog's ranges, each refused with its message and the error icon; the title
    // band shows the conditions of the last query, and the print repeats them.
    void detailChecksBandAndPrint()
    {
        auto o = openReport<Cg_PaymentList, Cg_PaymentQuery>();
        struct Case
        {
            int box;
            const char* text;
            const char* message;
        };
        const Case cases[] = {{5, "2026-05-21", "查询收料日期范围应由小到大!"},
                              {8, "-1", "查询数量范围应由小到大!"},
                              {9, "50", "查询金额范围应由小到大!"}};
        for (const Case& c : cases) {
            o.query->Cmd_Clear->click();
            o.query->setText(5, QStringLiteral("2026-05-20"));
            o.query->setText(6, QStringLiteral("2026-05-20"));
            if (c.box == 9)
                o.query->setText(10, QStringLiteral("10"));
            o.query->setText(c.box, QString::fromLatin1(c.text));
            TestDialogScript script;
            script.message(QString::fromUtf8(c.message));
            o.query->QdCommand->click();
            QVERIFY2(script.finished(), qPrintable(script.report()));
            QCOMPARE(script.log().first().icon, int(kIconError));
            QVERIFY(!o.list->Timer1->isActive());
        }
        o.query->Cmd_Clear->click();
        o.query->setText(5, QStringLiteral("2026-05-01"));
        o.query->setText(2, QStringLiteral("S1"));
        runQuery(o);
        QCOMPARE(o.list->Lbl_Xslabel(0)->text(), QStringLiteral("2026-05-01"));
        QCOMPARE(o.list->Lbl_Xslabel(1)->text(), QString());
        QCOMPARE(o.list->Lbl_Xslabel(2)->text(), QStringLiteral("纸业供应商"));
        const QList<PrintLine> headers = o.list->printHeaders();
        QCOMPARE(headers.size(), 2);
        QCOMPARE(headers.at(0).text, QString());
        QCOMPARE(headers.at(1).text,
                 QStringLiteral("    收料日期:2026-05-01—") + QString(18, QLatin1Char(' '))
                     + QStringLiteral("供应商:纸业供应商   物料编码:") + QString(11, QLatin1Char(' ')));
        o.list->resize(1400, 400);
        test::keepShot(*o.list, QStringLiteral("detail_report"));
        o.query->show();
        test::keepShot(*o.query, QStringLiteral("detail_query"));
        o.query->hide();
    }

    // The totals per supplier and material: each notice line counted once whatever the number
    // of receipts made from its notice, the settled quantities of the matched receipt lines
    // taken off the received quantity (none stored: nothing settled), the average price
    // empty for a zero quantity or a negative quotient; printed to PDF with the band's lines.
    void totals()
    {
        auto o = openReport<Cg_ReceiptTotalList, Cg_ReciptTotalQuery>();
        QCOMPARE(o.query->text(0), QStringLiteral("2026-05-20"));
        o.query->setText(0, QString());
        o.query->setText(1, QString());
        runQuery(o);
        QCOMPARE(totals(*o.list),
                 (QStringList {"S1/M1 16 2.5 40 16 11", "S1/M2 4 10 40 4 4", "S2/M1 3  -6 0 0", "S2/M2 0  10 0 0"}));
        QCOMPARE(cell(*o.list, 1, "002"), QStringLiteral("纸业供应商"));
        QCOMPARE(cell(*o.list, 1, "004"), QStringLiteral("纸M1"));
        QCOMPARE(cell(*o.list, 1, "006"), QStringLiteral("令"));

        // A date range out of order is refused; nothing loads.
        o.query->setText(0, QStringLiteral("2026-05-21"));
        o.query->setText(1, QStringLiteral("2026-05-20"));
        {
            TestDialogScript script;
            script.message(QStringLiteral("查询收料日期范围应由小到大!"));
            o.query->QdCommand->click();
            QVERIFY2(script.finished(), qPrintable(script.report()));
        }
        QVERIFY(!o.list->Timer1->isActive());
        o.query->setText(1, QString());

        // The dates and the supplier narrow the notice lines summed.
        o.query->setText(0, QStringLiteral("2026-05-20"));
        o.query->setText(2, QStringLiteral("S1"));
        runQuery(o);
        QCOMPARE(totals(*o.list), (QStringList {"S1/M1 10 2.5 25 10 5", "S1/M2 4 10 40 4 4"}));
        QCOMPARE(o.list->Lbl_Xslabel(0)->text(), QStringLiteral("2026-05-20"));
        QCOMPARE(o.list->Lbl_Xslabel(2)->text(), QStringLiteral("纸业供应商"));
        o.list->resize(1200, 400);
        test::keepShot(*o.list, QStringLiteral("totals_report"));
        o.query->show();
        test::keepShot(*o.query, QStringLiteral("totals_query"));
        o.query->hide();

        QTemporaryDir pdfDir;
        const QString keep = test::screenshotDir();
        const QString pdf = QDir(keep.isEmpty() ? pdfDir.path() : keep).filePath(QStringLiteral("totals_report.pdf"));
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
        QVERIFY2(page.join(QLatin1Char('|')).contains(QStringLiteral("采购收料统计表")), qPrintable(page.join('|')));
        QVERIFY2(page.join(QLatin1Char('|')).contains(QStringLiteral("    日期:2026-05-20—  ")),
                 qPrintable(page.join('|')));
        QVERIFY2(page.join(QLatin1Char('|')).contains(QStringLiteral("    部门:")), qPrintable(page.join('|')));
    }

    // The print header of the totals report with no conditions, as the clerk's page shows it.
    void totalsHeaderWithoutConditions()
    {
        auto o = openReport<Cg_ReceiptTotalList, Cg_ReciptTotalQuery>();
        o.query->Cmd_Clear->click();
        runQuery(o);
        const QList<PrintLine> h = o.list->printHeaders();
        QCOMPARE(h.size(), 3);
        const auto blanks = [](int n) { return QString(n, QLatin1Char(' ')); };
        QCOMPARE(h.at(1).text,
                 QStringLiteral("    日期:") + blanks(5) + QStringLiteral("—") + blanks(18) + QStringLiteral("供应商:")
                     + blanks(13) + QStringLiteral("物料名称:") + blanks(11));
        QCOMPARE(h.at(2).text,
                 QStringLiteral("    部门:") + blanks(15) + QStringLiteral("业务员:") + blanks(23)
                     + QStringLiteral("项目名称:") + blanks(31));
    }

    // Purchase types: added one after another (codes and names trimmed, each unique), modified
    // (the code locked, its own name passes, another's is refused), deleted while nothing names
    // them; a type a notice or a stock document names stays; no edit right, no change.
    // Every control of the card lies below the Enter bound 12: Enter moves on from the list, 保存
    // and 取消 as from the boxes, and neither saves nor cancels.
    void purchaseTypeEnterMovesOn_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("next");
        QTest::newRow("name box") << "LrText_1"
                                  << "LrText_2";
        QTest::newRow("list") << "CzxsGrid"
                              << "BcCommand";
        QTest::newRow("save") << "BcCommand"
                              << "QxCommand";
        QTest::newRow("cancel") << "QxCommand"
                                << "";
    }
    void purchaseTypeEnterMovesOn()
    {
        QFETCH(QString, control);
        QFETCH(QString, next);
        test::Installation::grantRight(*conn, QStringLiteral("01"), QStringLiteral("Cg_PurTypeSet_edit"));
        Cg_PurTypeSet w(*frame);
        w.show();
        w.activateWindow();
        w.key(QStringLiteral("zj"))->trigger();
        test::typeInCard(w, 0, QStringLiteral("E1"));
        test::typeInCard(w, 1, QStringLiteral("回车采购"));
        auto* c = w.findChild<QWidget*>(control);
        QVERIFY(c);
        if (auto* b = qobject_cast<FTextBox*>(c))
            c = b->textField();
        const test::EnterStep step = test::enterStep(*c);   // an unasked message fails here
        QVERIFY2(step.moves(), qPrintable(step.from + " -> " + step.byEnter + " (Tab: " + step.byTab + ")"));
        if (!next.isEmpty())
            QCOMPARE(step.byEnter, next);
        QCOMPARE(w.editMode(), int(MasterDataForm::Add));
        QCOMPARE(count("SELECT COUNT(*) FROM Cg_PurType WHERE PurTypeCode = 'E1'"), 0);
        QCOMPARE(w.card.text(1), QStringLiteral("回车采购"));
    }

    void purchaseTypes()
    {
        test::Installation::grantRight(*conn, QStringLiteral("01"), QStringLiteral("Cg_PurTypeSet_edit"));
        Cg_PurTypeSet w(*frame);
        w.show();
        QCOMPARE(w.CzxsGrid.rows(), w.CzxsGrid.fixedRows());
        w.key(QStringLiteral("zj"))->trigger();
        QCOMPARE(w.editMode(), int(MasterDataForm::Add));
        test::typeInCard(w, 0, QStringLiteral(" T1 "));
        test::typeInCard(w, 1, QStringLiteral("普通采购"));
        test::typeInCard(w, 2, QStringLiteral("01"));
        test::pressSave(w, QStringLiteral("保存完毕!"));
        QCOMPARE(w.editMode(), int(MasterDataForm::Add));
        test::typeInCard(w, 0, QStringLiteral("T1"));
        test::typeInCard(w, 1, QStringLiteral("别的名称"));
        test::pressSave(w, QStringLiteral("采购类型编码重复!"));
        test::typeInCard(w, 0, QStringLiteral("T0"));
        test::typeInCard(w, 1, QStringLiteral("普通采购"));
        test::pressSave(w, QStringLiteral("采购类型名称重复!"));
        test::typeInCard(w, 1, QStringLiteral("紧急采购"));
        test::typeInCard(w, 2, QStringLiteral("没有的类别"));
        test::pressSave(w, QStringLiteral("此收发类别不存在!"));
        test::typeInCard(w, 2, QString());
        test::pressSave(w, QStringLiteral("保存完毕!"));
        QStringList stored;
        for (const Row& r :
             conn->query("SELECT PurTypeCode, PurTypeName, InOutClassCode FROM Cg_PurType ORDER BY PurTypeCode"))
            stored << r.string("PurTypeCode") + QLatin1Char('|') + r.string("PurTypeName") + QLatin1Char('|')
                    + r.string("InOutClassCode");
        QCOMPARE(stored, (QStringList {QStringLiteral("T0|紧急采购|"), QStringLiteral("T1|普通采购|01")}));
        QCOMPARE(w.CzxsGrid.textMatrix(2, w.CzxsGrid.findColumn(QStringLiteral("003"))), QStringLiteral("采购入库"));
        w.QxCommand->click();
        QCOMPARE(w.editMode(), int(MasterDataForm::Browse));

        // Modify T1: its own name passes, T0's is refused.
        w.CzxsGrid.select(2, 1);
        w.key(QStringLiteral("xg"))->trigger();
        QVERIFY(!w.card.box(0)->Enabled());
        test::typeInCard(w, 1, QStringLiteral("紧急采购"));
        test::pressSave(w, QStringLiteral("采购类型名称重复!"));
        test::typeInCard(w, 1, QStringLiteral("普通采购"));
        test::typeInCard(w, 2, QStringLiteral("其他入库"));
        test::pressSave(w, QString());
        QCOMPARE(w.editMode(), int(MasterDataForm::Browse));
        QCOMPARE(conn->scalar("SELECT InOutClassCode FROM Cg_PurType WHERE PurTypeCode = 'T1'").toString(),
                 QStringLiteral("04"));
        test::keepShot(w, QStringLiteral("pur_type_set"));

        // In use by a notice, then by a stock document: refused; free: deleted.
        const QString inUse = QStringLiteral("该采购类型已经被使用,不能删除!");
        conn->exec("UPDATE Cg_PurReciptMain SET PurTypeCode = 'T1' WHERE PurReciptMainID = 1");
        for (int round = 0; round < 3; ++round) {
            w.CzxsGrid.select(2, 1);
            TestDialogScript script;
            script.message(QStringLiteral("请确认是否删除当前记录?"), kAnswerOk);
            if (round < 2)
                script.message(inUse);
            w.key(QStringLiteral("sc"))->trigger();
            QVERIFY2(script.finished(), qPrintable(script.report()));
            if (round == 0) {
                conn->exec("UPDATE Cg_PurReciptMain SET PurTypeCode = NULL");
                conn->exec("UPDATE Gy_InOutMain SET PurTypeCode = 'T1' WHERE InOutMainID = 41");
            } else if (round == 1) {
                conn->exec("UPDATE Gy_InOutMain SET PurTypeCode = NULL");
            }
        }
        QCOMPARE(count("SELECT COUNT(*) FROM Cg_PurType WHERE PurTypeCode = 'T1'"), 0);
        QCOMPARE(w.CzxsGrid.rows(), w.CzxsGrid.fixedRows() + 1);

        // Without the edit right: the list stays, adding is refused.
        conn->exec("DELETE FROM Sys_RoleFunction WHERE FunctionCode = 'Cg_PurTypeSet_edit'");
        {
            TestDialogScript script;
            script.message(QString(), kAnswerOk);   // the right check's own refusal
            w.key(QStringLiteral("zj"))->trigger();
            QVERIFY2(script.finished(), qPrintable(script.report()));
        }
        QCOMPARE(w.editMode(), int(MasterDataForm::Browse));
    }
};

QTEST_MAIN(TstReceiptReports)
#include "tst_receipt_reports.moc"
