// The daily and monthly stock reports on a fresh account set: per material and grade of the
// operator's warehouses the opening, receipts, issues and closing of the span, posted documents
// only, the conditions of the dialog, the total row, and the preview of the monthly report.

#include <QApplication>
#include <QTest>

#include "common/frame/library_frame.h"
#include "common/stock/stock_audit.h"
#include "libs/warehouse/stock_reports.h"
#include "platform/db/connection.h"
#include "platform/db/transaction.h"
#include "tests/support/document_list_test.h"
#include "tests/support/entry_form.h"
#include "tests/support/list_preview.h"
#include "tests/support/screenshots.h"
#include "tests/support/stock_window_fixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>

using namespace qorv;
using namespace qorv::stockvale;

namespace {

// A stock document of `date` with one line of `material` (grade `grade`), received when
// `quantity` is positive, else issued; posted by its audit unless `audited` is false.
void addDocument(Connection &c, qint64 id, const QString &wh, const QDate &date, const QString &material, double quantity,
                 const QString &grade = QString(), bool audited = true)
{
    {
        Transaction tx(c);
        c.exec("INSERT INTO Gy_InOutMain (InOutMainID, BillCode, BillNum, WhCode, InOutFlag, BillDate, kjYear, Period, "
               "KFChecker) VALUES (?, ?, ?, ?, ?, ?, ?, ?, '')",
               {id, quantity > 0 ? QStringLiteral("1203") : QStringLiteral("1206"), QStringLiteral("D%1").arg(id), wh,
                quantity > 0 ? 1 : 0, date, date.year(), date.month()});
        c.exec("INSERT INTO Gy_InOutSub (InOutMainID, InOutSubID, MNumber, GradeCode, FactReceiptQuan, FactIssueQuan) "
               "VALUES (?, 1, ?, ?, ?, ?)",
               {id, material, grade.isEmpty() ? QVariant() : QVariant(grade),
                quantity > 0 ? QVariant(quantity) : QVariant(), quantity < 0 ? QVariant(-quantity) : QVariant()});
        tx.commit();
    }
    if (audited) {
        StockAudit a;
        a.documentId = id;
        a.auditor = QStringLiteral("主管.李四");
        QCOMPARE(auditStockDocument(c, a), StockAuditResult::Done);
    }
}

} // namespace

class TstStockReports : public QObject, public test::StockWindowFixture
{
    Q_OBJECT

    // The rows as "material/grade opening in out closing", the total row last.
    template <class R>
    QStringList rows(R &r)
    {
        QStringList out;
        for (int i = r.list->CxbbGrid.fixedRows(); i < r.list->CxbbGrid.rows(); ++i) {
            QStringList cells{r.list->cellText(i, "001") + QLatin1Char('/') + r.list->cellText(i, "009")};
            for (const char *c : {"002", "005", "006", "007", "008"})
                if (QByteArray(c) != "002" || r.list->cellText(i, "001").isEmpty())
                    cells << r.list->cellText(i, c);
            out << cells.join(QLatin1Char(' '));
        }
        return out;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(openStockWindows(QStringLiteral("DBSTOCKREP")));
        Connection &c = *conn;
        addWarehouses({"01", "02", "09"}, {"01", "02"});   // not "09": another storekeeper's
        c.exec("INSERT INTO Gy_Material (MNumber, MName, model, primaryunitname, InvSortCode) VALUES "
               "('M1', '铜版纸', '787*1092', '张', '0101'), ('M2', '胶版纸', '889*1194', '张', '0102'), "
               "('M3', '油墨', '', '千克', '02')");
        c.exec("INSERT INTO Kf_InvSort (InvSortCode, InvSortName, CodeLevel) VALUES ('01', '纸张', 1), "
               "('0101', '铜版纸类', 2), ('0102', '胶版纸类', 2), ('02', '油墨', 1), ('03', '辅料', 1)");
        saveLogin(QStringLiteral("001"), QStringLiteral("01"), QStringLiteral("2026-05-20"));
        startStockFrame();
        frame->stockOptions().KF_Check = 1;
        addDocument(c, 1, "01", {2026, 4, 8}, "M1", 100);
        addDocument(c, 2, "01", {2026, 4, 20}, "M1", -30);
        addDocument(c, 3, "02", {2026, 4, 21}, "M1", 5);
        addDocument(c, 4, "01", {2026, 5, 6}, "M1", 40);
        addDocument(c, 5, "01", {2026, 5, 10}, "M1", -25);
        addDocument(c, 6, "01", {2026, 5, 10}, "M2", 12, "A");
        addDocument(c, 7, "01", {2026, 5, 10}, "M2", 3, "B");
        addDocument(c, 8, "01", {2026, 5, 12}, "M3", 500, QString(), false);   // not audited: nowhere
        addDocument(c, 9, "09", {2026, 5, 12}, "M3", 7);                       // not the operator's warehouse
        addDocument(c, 10, "02", {2026, 6, 2}, "M1", -5);                      // after the span
    }
    void cleanupTestCase() { closeStockWindows(); }

    // May: M1's opening is April's 100 - 30 + 5, its receipts 40 and issues 25; M2 by grade.
    void monthReport()
    {
        auto r = test::openDocumentList<KF_FrmMonthReport, KF_FrmMonthReportCxtj>(*frame);
        r.query->Chk(1)->setChecked(false);   // one total row
        r.query->setText(1, QStringLiteral("2026-05-01"));
        r.query->setText(4, QStringLiteral("2026-05-31"));
        test::runListQuery(r);
        QCOMPARE(rows(r), QStringList({"M1/ 75 40 25 90", "M2/A  12  12", "M2/B  3  3", "/ 合计 75 55 25 105"}));
        QCOMPARE(r.list->cellText(r.list->CxbbGrid.fixedRows(), "002"), QStringLiteral("铜版纸"));
        test::keepShot(*r.list, "stock_month_report");
        QCOMPARE(test::previewPages(*r.list, QStringLiteral("stock_month_report")), 1);

        // The material class 0102 and the code range.
        r.query->setText(2, QStringLiteral("胶版纸类"));
        r.query->setTag(2, QStringLiteral("0102"));
        test::runListQuery(r);
        QCOMPARE(rows(r), QStringList({"M2/A  12  12", "M2/B  3  3", "/ 合计  15  15"}));
        r.query->setText(2, QString());
        r.query->setTag(2, QString());
        r.query->setText(0, QStringLiteral("M2"));
        r.query->setText(3, QStringLiteral("M9"));
        test::runListQuery(r);
        QCOMPARE(rows(r).size(), 3);
    }

    // One day: the 10th of May, its opening the stock at the start of the day.
    void dayReport()
    {
        auto r = test::openDocumentList<KF_FrmDayReport, KF_FrmDayReportCxtj>(*frame);
        r.query->Chk(1)->setChecked(false);   // one total row
        r.query->setText(1, QStringLiteral("2026-05-10"));
        test::runListQuery(r);
        QCOMPARE(rows(r), QStringList({"M1/ 115  25 90", "M2/A  12  12", "M2/B  3  3", "/ 合计 115 15 25 105"}));
        test::keepShot(*r.list, "stock_day_report");
    }

    // Summed by material class (ticked at load, level 0 chosen): the total "总计" first, then a
    // subtotal above the rows of each class of each level, with the class's code and name;
    // a level alone; classes 02 and 03 moved nothing in these warehouses and have no row. Each
    // subtotal and the total: opening + receipts - issues = closing. Without the grade tick one
    // row per material.
    void classSubtotals_data()
    {
        QTest::addColumn<bool>("month");
        QTest::addColumn<int>("level");
        QTest::addColumn<QStringList>("shape");
        QTest::newRow("month, every level") << true << 0
            << QStringList{"/ 总计 75 55 25 105", "01/ 75 55 25 105", "0101/ 75 40 25 90", "M1/ 75 40 25 90",
                           "0102/  15  15", "M2/A  12  12", "M2/B  3  3"};
        QTest::newRow("month, level 1") << true << 1
            << QStringList{"01/ 75 55 25 105", "M1/ 75 40 25 90", "M2/A  12  12", "M2/B  3  3"};
        QTest::newRow("month, level 2") << true << 2
            << QStringList{"0101/ 75 40 25 90", "M1/ 75 40 25 90", "0102/  15  15", "M2/A  12  12", "M2/B  3  3"};
        QTest::newRow("day, every level") << false << 0
            << QStringList{"/ 总计 115 15 25 105", "01/ 115 15 25 105", "0101/ 115  25 90", "M1/ 115  25 90",
                           "0102/  15  15", "M2/A  12  12", "M2/B  3  3"};
    }
    void classSubtotals()
    {
        QFETCH(bool, month);
        QFETCH(int, level);
        QFETCH(QStringList, shape);
        const auto check = [&](auto &r) {
            QVERIFY(r.query->Chk(1)->isChecked());
            QCOMPARE(r.query->Combo(1)->count(), 3);
            QCOMPARE(r.query->Combo(1)->itemText(2), QStringLiteral("2  级"));
            r.query->Combo(1)->setCurrentIndex(level);
            test::runListQuery(r);
            const QStringList got = rows(r);
            QCOMPARE(got, shape);
            const int at = got.indexOf(QRegularExpression(QStringLiteral("^01/.*")));
            if (at >= 0)
                QCOMPARE(r.list->cellText(r.list->CxbbGrid.fixedRows() + at, "002"), QStringLiteral("纸张"));
            if (level == 0)
                test::keepShot(*r.list, month ? "stock_month_report_classes" : "stock_day_report_classes");
            // Unticked and ticked again: level 0 once more.
            r.query->Chk(1)->setChecked(false);
            QVERIFY(!r.query->Combo(1)->isEnabled());
            r.query->Chk(1)->setChecked(true);
            QCOMPARE(r.query->Combo(1)->currentIndex(), 0);
        };
        if (month) {
            auto r = test::openDocumentList<KF_FrmMonthReport, KF_FrmMonthReportCxtj>(*frame);
            QVERIFY(r.query->Chk(2)->isChecked());
            r.query->setText(1, QStringLiteral("2026-05-01"));
            r.query->setText(4, QStringLiteral("2026-05-31"));
            check(r);
            if (level == 0) {
                r.query->Chk(1)->setChecked(false);
                r.query->Chk(2)->setChecked(false);
                test::runListQuery(r);
                QCOMPARE(rows(r), QStringList({"M1/ 75 40 25 90", "M2/  15  15", "/ 合计 75 55 25 105"}));
                // Nothing found: no total row.
                r.query->setText(0, QStringLiteral("X9"));
                test::runListQuery(r);
                QCOMPARE(rows(r), QStringList());
                r.query->setText(0, QString());
            }
        } else {
            auto r = test::openDocumentList<KF_FrmDayReport, KF_FrmDayReportCxtj>(*frame);
            QVERIFY(!r.query->Chk(2));
            r.query->setText(1, QStringLiteral("2026-05-10"));
            check(r);
        }
    }
};

QTEST_MAIN(TstStockReports)

#include "tst_stock_reports.moc"
