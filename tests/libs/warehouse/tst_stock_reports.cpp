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

#include <QPushButton>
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
        c.exec("INSERT INTO Kf_InvSort (InvSortCode, InvSortName) VALUES ('01', '纸张'), ('0102', '胶版纸类')");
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
        r.query->setText(1, QStringLiteral("2026-05-10"));
        test::runListQuery(r);
        QCOMPARE(rows(r), QStringList({"M1/ 115  25 90", "M2/A  12  12", "M2/B  3  3", "/ 合计 115 15 25 105"}));
        test::keepShot(*r.list, "stock_day_report");
    }
};

QTEST_MAIN(TstStockReports)

#include "tst_stock_reports.moc"
