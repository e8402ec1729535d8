// The material issue window driven as a clerk drives it, on a fresh account
// set: an issue against a work order (its materials filled into the lines),
// one against a department typed cell by cell, saved, audited (stock down),
// an over-issue refused at audit, unaudited (stock back) and deleted; one
// against an issue request (its reservation consumed); the messages of the
// cell and line checks.

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTest>

#include <array>

#include "common/forms/controls/ftextbox.h"
#include "common/windows/stockforms/kf_frm_mate_out.h"
#include "common/forms/frame/library_frame.h"
#include "common/forms/lookup/lookup_service.h"
#include "common/documents/stock/issue_request.h"
#include "common/forms/print/preview_window.h"
#include "database/procedures/stock_posting.h"
#include "platform/compat/numbers.h"
#include "platform/db/connection.h"
#include "platform/db/transaction.h"
#include "platform/dialogs/dialog_test.h"
#include "tests/support/print_test_util.h"
#include "tests/support/stock_fixture.h"
#include "tests/support/entry_form.h"
#include "tests/support/installation.h"
#include "tests/support/list_preview.h"
#include "tests/support/screenshots.h"
#include "tests/support/stock_window_fixture.h"
#include "tests/support/stored_lines.h"

using namespace qorv;
using test::cell;
using test::typeBox;
using test::typeCell;

namespace {

const QString kDate = QStringLiteral("2026-05-20");

}   // namespace

class TstMateOutForm : public QObject, public test::StockWindowFixture
{
    Q_OBJECT

    void addFixture()
    {
        Connection& c = *conn;
        c.exec("INSERT INTO KF_IssueUse (IssueUse, IssueUseName) VALUES ('01', ?)", {QStringLiteral("生产领用")});
        c.exec("INSERT INTO Gy_Warehouse (WhCode, WhName, ishqgl) VALUES ('01', ?, 0)", {QStringLiteral("原料库")});
        c.exec("INSERT INTO Gy_Warehouse (WhCode, WhName, ishqgl, FreezeFlag) VALUES ('03', ?, 0, 1)",
               {QStringLiteral("盘点库")});
        for (const char* wh : {"01", "03"})
            c.exec("INSERT INTO Gy_Whlimit (czybm, whcode) VALUES ('001', ?)", {QString::fromLatin1(wh)});
        c.exec("INSERT INTO Gy_Department (DeptCode, DeptName) VALUES ('D1', ?)", {QStringLiteral("印刷车间")});
        c.exec("INSERT INTO Gy_InOutClass (InOutClassCode, InOutClassName) VALUES ('21', ?)",
               {QStringLiteral("生产领料")});
        struct M
        {
            const char* code;
            const char* name;
            int batch, grade, assi;
            double average;
        };
        const M materials[] = {{"M1", "铜版纸", 0, 0, 1, 1.5},
                               {"M2", "油墨", 1, 0, 0, 0},
                               {"M4", "胶水", 0, 0, 0, 0},
                               {"M5", "白卡纸", 0, 1, 0, 0}};
        for (const M& m : materials)
            c.exec(
                "INSERT INTO Gy_Material (MNumber, MName, model, primaryunitname, ispurchase, stopflag, ispcgl, "
                "isbzqgl, IsGrade, IsAssiUnit, planprice, avgpurprice) VALUES (?, ?, 'A4', ?, 1, 0, ?, 0, ?, ?, 0, ?)",
                {m.code, QString::fromUtf8(m.name), QStringLiteral("张"), m.batch, m.grade, m.assi, m.average});
        c.exec("INSERT INTO Gy_UnitConver (mnumber, AssiUnitCode, AssiUnitName, ConverRate1, ConverRate2, DefaultFlag) "
               "VALUES ('M1', 'X', ?, 500, 1, 1)",
               {QStringLiteral("箱")});
        c.exec("INSERT INTO qc_grade (gradecode, gradename) VALUES ('A', ?)", {QStringLiteral("一等品")});
        c.exec("INSERT INTO YW_printGD (scdh) VALUES ('GD1')");
        c.exec("INSERT INTO YW_printGDsubWL (scdh, sx, wlbm, zs, jfs, batchnum) VALUES "
               "('GD1', 1, 'M1', 3, 1, NULL), ('GD1', 2, 'M4', 0, 0, NULL), ('GD1', 3, 'M2', 2, 0, 'B1')");
    }

    // Stock of 10 of M1, M2 (batch B1, received at 7) and M5, received by an audited receipt.
    void addStock()
    {
        Connection& c = *conn;
        for (const char* t : {"kf_batch", "Kf_NowQuanMove", "Kf_NowQuan", "Gy_InOutSub", "Gy_InOutMain"})
            c.exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
        // M1 is kept in its default auxiliary unit (500 to the box).
        test::DocLine boxes("M1", 10);
        boxes.assiUnit = QStringLiteral("X");
        boxes.assiReceipt = 0.02;
        test::addDocument(c, 9001, "1201", "01", {boxes, {"M2", 10, 0, QString(), "B1"}, {"M5", 10}});
        Transaction tx(c);
        // Marked first, as an audit marks: the server's posting takes only an audited document.
        c.exec("UPDATE Gy_InOutMain SET KFChecker = ? WHERE InOutMainID = 9001", {QStringLiteral("仓管.张三")});
        postStockDocument(c, 9001, StockPosting::Audit);
        c.exec("INSERT INTO kf_batch (FatherTableNum, SubTableNum, WhCode, MNumber, BatchNum, inprice) "
               "VALUES (9001, 2, '01', 'M2', 'B1', 7)");
        tx.commit();
    }

    double stock(const char* material)
    {
        return conn
            ->scalar("SELECT COALESCE(SUM(EndQuan), 0) FROM Kf_NowQuan WHERE MNumber = ? AND WhCode = '01'",
                     {QString::fromLatin1(material)})
            .toDouble();
    }

    std::unique_ptr<KF_FrmMateOut> openForm(const DocumentOpening& opening = {})
    {
        return test::openEntryForm<KF_FrmMateOut>(*frame, 1000, 560, opening);
    }

    static void closeUnsaved(KF_FrmMateOut& f)
    {
        TestDialogScript closing;
        closing.message(QStringLiteral("单据尚未保存"));
        f.close();
    }
    // Saves with F6 and expects `message`.
    static void save(KF_FrmMateOut& f, const QString& message)
    {
        TestDialogScript script;
        script.message(message);
        QTest::keyClick(&f, Qt::Key_F6);
        QVERIFY2(script.finished(), qPrintable(script.report()));
    }

private slots:
    void initTestCase()
    {
        QVERIFY(openStockWindows(QStringLiteral("DBMATEOUT"),
                                 {"Kf_MaterialOut", "Kf_MaterialOut_edit", "Kf_MaterialOut_check"}));
        addFixture();
        saveLogin(QStringLiteral("001"), QStringLiteral("01"), kDate);
    }
    void cleanupTestCase() { closeStockWindows(); }
    void init()
    {
        startStockFrame();
        frame->stockOptions().KF_Check = 1;
        addStock();
    }

    // An issue for a work order: an unknown order is refused; a known one
    // fills the lines with its materials (the one without quantity left
    // out, the batch priced from its receipt); saved, audited (stock down),
    // refused to change while audited, unaudited (stock back), changed and
    // saved again, and deleted.
    void workOrderIssue()
    {
        frame->stockOptions().KF_Batch = 1;
        auto f = openForm();
        QCOMPARE(f->operStatus(), QStringLiteral("2"));
        QCOMPARE(f->header().text(9), QStringLiteral("张三"));
        QCOMPARE(f->header().text(4), kDate);
        typeBox(*f, 1, QStringLiteral("01"));
        QCOMPARE(f->header().text(1), QStringLiteral("原料库"));
        QVERIFY(!f->header().text(2).isEmpty());   // the number the save would take
        {
            TestDialogScript script;
            script.message(QStringLiteral("此工单号不存在!"));
            typeBox(*f, 0, QStringLiteral("GDX"));
            QVERIFY2(script.finished(), qPrintable(script.report()));
        }
        QCOMPARE(f->header().text(0), QString());
        typeBox(*f, 0, QStringLiteral("GD1"));
        const int row = f->lines().fixedRows();
        QCOMPARE(f->lines().usedLines(), 2);
        const QStringList first = {cell(*f, row, "001"), cell(*f, row, "002"), cell(*f, row, "007"),
                                   cell(*f, row, "008"), cell(*f, row, "009"), cell(*f, row, "011")};
        QCOMPARE(first, (QStringList {"M1", "铜版纸", "4.00", "1.50", "6.00", "4.00"}));
        const QStringList second = {cell(*f, row + 1, "001"), cell(*f, row + 1, "006"), cell(*f, row + 1, "008"),
                                    cell(*f, row + 1, "009"), cell(*f, row + 1, "011")};
        QCOMPARE(second, (QStringList {"M2", "B1", "7", "14.00", "2.00"}));
        QCOMPARE(f->lines().textMatrix(row + 1, KF_FrmMateOut::BatchFlag), QStringLiteral("True"));
        // The auxiliary-unit flag stands in column 7, behind the line's project and cost object.
        QCOMPARE(f->lines().textMatrix(row, 7), QStringLiteral("True"));
        QCOMPARE(f->lines().textMatrix(row + 1, 7), QStringLiteral("False"));
        QCOMPARE(f->lines().textMatrix(row, 6), QString());
        test::keepShot(*f, QStringLiteral("material_issue_work_order"));

        save(*f, QStringLiteral("出库类别不能为空!"));
        QCOMPARE(f->operStatus(), QStringLiteral("2"));
        typeBox(*f, 5, QStringLiteral("21"));
        QCOMPARE(f->header().text(5), QStringLiteral("生产领料"));
        typeBox(*f, 14, QStringLiteral("OLD-1"));   // the highest box of the layout
        save(*f, QStringLiteral("单据保存完毕! 单据号:"));
        QCOMPARE(f->operStatus(), QStringLiteral("1"));
        const qint64 id = f->documentId();
        QVERIFY(id != 0);
        // Browsing, no box takes typing, the highest one included, nor a choice
        // from its lookup button (no lookup opens).
        for (int b = 0; b <= f->header().boxCount(); ++b)
            QVERIFY2(!f->header().hasBox(b) || !f->header().box(b)->Enabled(), qPrintable(QString::number(b)));
        QVERIFY(f->header().lookupButton(5));
        QTest::mouseClick(f->header().lookupButton(5), Qt::LeftButton);
        QCOMPARE(f->header().text(5), QStringLiteral("生产领料"));
        QCOMPARE(conn->scalar("SELECT OldBillNum FROM Gy_InOutMain WHERE InOutMainID = ?", {id}).toString(),
                 QStringLiteral("OLD-1"));
        QCOMPARE(conn->scalar("SELECT IssueNum FROM Gy_InOutMain WHERE InOutMainID = ?", {id}).toString(),
                 QStringLiteral("GD1"));
        QCOMPARE(conn->scalar("SELECT COUNT(*) FROM Gy_InOutSub WHERE InOutMainID = ?", {id}).toInt(), 2);
        QVERIFY(f->action("shsh")->isEnabled());
        QVERIFY(!f->action("shqs")->isEnabled());

        QVERIFY(f->press(QStringLiteral("shsh")));
        QCOMPARE(f->header().text(10), QStringLiteral("张三"));
        QCOMPARE(stock("M1"), 6.0);
        QCOMPARE(stock("M2"), 8.0);
        QVERIFY(f->action("shqs")->isEnabled());
        {
            TestDialogScript script;
            script.message(QStringLiteral("该单据已审核确认,不能修改或删除!"));
            QTest::keyClick(f.get(), Qt::Key_F3);
            QVERIFY2(script.finished(), qPrintable(script.report()));
        }
        QCOMPARE(f->operStatus(), QStringLiteral("1"));
        QVERIFY(f->press(QStringLiteral("shqs")));
        QCOMPARE(f->header().text(10), QString());
        QCOMPARE(stock("M1"), 10.0);
        QCOMPARE(stock("M2"), 10.0);
        // Unaudited it changes again: number and warehouse stay as stored.
        QTest::keyClick(f.get(), Qt::Key_F3);
        QCOMPARE(f->operStatus(), QStringLiteral("3"));
        QVERIFY(!f->header().box(1)->Enabled());
        QVERIFY(!f->header().box(2)->Enabled());
        typeCell(*f, row, "011", QStringLiteral("3"));
        QCOMPARE(cell(*f, row, "009"), QStringLiteral("4.5"));
        save(*f, QStringLiteral("单据保存完毕!"));
        QCOMPARE(f->documentId(), id);
        QCOMPARE(conn->scalar("SELECT FactIssueQuan FROM Gy_InOutSub WHERE InOutMainID = ? AND MNumber = 'M1'", {id})
                     .toDouble(),
                 3.0);
        {
            TestDialogScript script;
            script.message(QStringLiteral("请确认是否删除当前单据?"), kAnswerOk);
            QVERIFY(f->press(QStringLiteral("sc")));
            QVERIFY2(script.finished(), qPrintable(script.report()));
        }
        QCOMPARE(conn->scalar("SELECT COUNT(*) FROM Gy_InOutMain WHERE InOutMainID = ?", {id}).toInt(), 0);
        QCOMPARE(f->documentId(), 0);
        // A new issue starts with every box empty, the highest one included.
        QVERIFY(f->press(QStringLiteral("xz")));
        QCOMPARE(f->header().text(14), QString());
        closeUnsaved(*f);
    }

    // An audited issue request of M1 5 (price 2, cost object C1) and M2 3, of which 1 of M1 was
    // issued already; `m1` other than 5 makes a request of M1 alone.
    IssueRequest auditedRequest(double m1 = 5)
    {
        IssueRequest r;
        r.header.warehouse = QStringLiteral("01");
        r.header.date = QDate(2026, 5, 20);
        r.header.dept = QStringLiteral("D1");
        StockLine a;
        a.material = QStringLiteral("M1");
        a.quantity = m1;
        a.price = 2;
        a.amount = 2 * m1;
        a.costObject = QStringLiteral("C1");
        StockLine b;
        b.material = QStringLiteral("M2");
        b.quantity = 3;
        r.lines = {a};
        if (m1 == 5)
            r.lines << b;
        Connection& c = *conn;
        if (!saveIssueRequest(c, r, {QStringLiteral("主管.张三")}).ok()
            || !auditIssueRequest(c, r.header.id, QStringLiteral("主管.张三")).ok())
            qWarning("the issue request was not stored");
        if (m1 == 5)
            c.exec("UPDATE Kf_IssueSub SET factIssueQuan = 1 WHERE IssueMainId = ? AND MNumber = 'M1'", {r.header.id});
        return r;
    }
    double requestIssued(qint64 request, const char* material)
    {
        return conn
            ->scalar("SELECT COALESCE(SUM(factIssueQuan), 0) FROM Kf_IssueSub WHERE IssueMainId = ? AND MNumber = ?",
                     {request, QString::fromLatin1(material)})
            .toDouble();
    }
    void dropRequests()
    {
        conn->exec("DELETE FROM Kf_IssueSub");
        conn->exec("DELETE FROM Kf_IssueMain");
        conn->exec("UPDATE Gy_Material SET allocatestorage = 0");
    }

    // An issue against an audited issue request: its number in box 0 fills the lines with what
    // the request has not yet been issued and names the request; the audit records the issued
    // quantities on the request and releases its reservation, after which the request is used;
    // the issue shown again still names it; the unaudit gives both back.
    void requestIssue()
    {
        const IssueRequest r = auditedRequest();
        Connection& c = *conn;
        auto reserved = [&](const char* m) {
            return c
                .scalar("SELECT COALESCE(allocatestorage, 0) FROM Gy_Material WHERE MNumber = ?",
                        {QString::fromLatin1(m)})
                .toDouble();
        };
        QCOMPARE(reserved("M1"), 5.0);

        auto f = openForm();
        typeBox(*f, 1, QStringLiteral("01"));
        typeBox(*f, 5, QStringLiteral("21"));
        typeBox(*f, 0, r.header.billNum);
        QCOMPARE(f->header().tag(0), QString::number(r.header.id));
        const int row = f->lines().fixedRows();
        QCOMPARE(f->lines().usedLines(), 2);
        const QStringList first = {cell(*f, row, "001"), cell(*f, row, "007"), cell(*f, row, "008"),
                                   cell(*f, row, "009"), cell(*f, row, "011")};
        QCOMPARE(first, (QStringList {"M1", "4.00", "2.00", "8.00", "4.00"}));
        QCOMPARE(f->lines().textMatrix(row, KF_FrmMateOut::CostObject), QStringLiteral("C1"));
        typeCell(*f, row + 1, "011", QStringLiteral("2"));
        save(*f, QStringLiteral("单据保存完毕! 单据号:"));
        const qint64 id = f->documentId();
        QCOMPARE(c.scalar("SELECT IssueId FROM Gy_InOutMain WHERE InOutMainID = ?", {id}).toString().toLongLong(),
                 r.header.id);
        QCOMPARE(c.scalar("SELECT IssueNum FROM Gy_InOutMain WHERE InOutMainID = ?", {id}).toString(),
                 r.header.billNum);
        QVERIFY(f->press(QStringLiteral("shsh")));
        QCOMPARE(
            c.scalar("SELECT factIssueQuan FROM Kf_IssueSub WHERE IssueMainId = ? AND MNumber = 'M1'", {r.header.id})
                .toDouble(),
            5.0);
        QCOMPARE(reserved("M1"), 1.0);
        QCOMPARE(reserved("M2"), 1.0);
        QCOMPARE(unauditIssueRequest(c, r.header.id).message, QStringLiteral("该单据已被使用,不能弃审!"));
        QVERIFY(f->close());

        auto again = openForm(
            {.mode = QStringLiteral("2"), .id = id, .condition = QStringLiteral("a.InOutMainID = ?"), .values = {id}});
        QCOMPARE(again->header().text(0), r.header.billNum);
        QCOMPARE(again->header().tag(0), QString::number(r.header.id));
        QVERIFY(again->press(QStringLiteral("shqs")));
        QCOMPARE(reserved("M1"), 5.0);
        QCOMPARE(reserved("M2"), 3.0);
        QCOMPARE(
            c.scalar("SELECT factIssueQuan FROM Kf_IssueSub WHERE IssueMainId = ? AND MNumber = 'M1'", {r.header.id})
                .toDouble(),
            1.0);
        QVERIFY(again->close());
        dropRequests();
    }

    // An issue typed from a request's number alone goes out of the request's warehouse to its
    // department: both boxes show the names and keep the codes, the warehouse's number is shown,
    // and the issue is saved with them; a request of a warehouse being counted leaves the
    // warehouse box empty with the count's refusal, the department taken all the same.
    void requestGivesWarehouseAndDepartment_data()
    {
        QTest::addColumn<QString>("warehouse");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("the request's warehouse") << "01" << QStringLiteral("原料库") << QString();
        QTest::newRow("a warehouse being counted")
            << "03" << QString() << QStringLiteral("此仓库处理盘点状态，不能录入单据！");
    }
    void requestGivesWarehouseAndDepartment()
    {
        QFETCH(QString, warehouse);
        QFETCH(QString, shown);
        QFETCH(QString, refusal);
        const IssueRequest r = auditedRequest();
        conn->exec("UPDATE Kf_IssueMain SET Whcode = ? WHERE IssueMainId = ?", {warehouse, r.header.id});
        auto f = openForm();
        {
            TestDialogScript script;
            if (!refusal.isEmpty())
                script.message(refusal);
            typeBox(*f, 0, r.header.billNum);
            QVERIFY2(script.finished(), qPrintable(script.report()));
        }
        HeaderBoxPanel& h = f->header();
        QCOMPARE(QStringList({h.text(1), h.text(3), h.tag(3)}), QStringList({shown, QStringLiteral("印刷车间"), "D1"}));
        QCOMPARE(f->lines().usedLines(), 2);
        if (refusal.isEmpty()) {
            QCOMPARE(h.tag(1), warehouse);
            QVERIFY(!h.text(2).isEmpty());   // the number the save would take
            typeBox(*f, 5, QStringLiteral("21"));
            save(*f, QStringLiteral("单据保存完毕! 单据号:"));
            const RecordSet stored =
                conn->query("SELECT WhCode, DeptCode FROM Gy_InOutMain WHERE InOutMainID = ?", {f->documentId()});
            QCOMPARE(stored.first().string("WhCode").trimmed(), warehouse);
            QCOMPARE(stored.first().string("DeptCode").trimmed(), QStringLiteral("D1"));
            QVERIFY(f->close());
        } else {
            closeUnsaved(*f);
        }
        dropRequests();
    }

    // A stored issue of a request modified: its number and warehouse stay, its source box takes
    // another request, a work order, or nothing, and the lines follow what it names. A line takes
    // up to what its source still lacks (the issue's own quantity reaches the source only at
    // its audit), one more is refused. Saved, the issue names the source the window shows; its
    // audit charges that source alone and the unaudit and the delete give it back.
    void modifyFromSource_data()
    {
        QTest::addColumn<QString>("source");   // "R1", "R2", a work order, "-" emptied, "" kept
        QTest::addColumn<double>("limit");     // what M1's line may take
        QTest::addColumn<double>("r1");        // R1's M1 issued after the audit
        QTest::addColumn<double>("r2");
        QTest::newRow("kept") << QString() << 4.0 << 5.0 << 0.0;
        QTest::newRow("another request") << "R2" << 2.0 << 1.0 << 2.0;
        QTest::newRow("a work order") << "GD1" << 4.0 << 1.0 << 0.0;
        QTest::newRow("emptied") << "-" << 4.0 << 1.0 << 0.0;
    }
    void modifyFromSource()
    {
        QFETCH(QString, source);
        QFETCH(double, limit);
        QFETCH(double, r1);
        QFETCH(double, r2);
        const IssueRequest one = auditedRequest();
        const IssueRequest two = auditedRequest(2);
        Connection& c = *conn;
        const auto written = [&](double first, double second) {
            QCOMPARE(requestIssued(one.header.id, "M1"), first);
            QCOMPARE(requestIssued(two.header.id, "M1"), second);
        };
        auto f = openForm();
        HeaderBoxPanel& h = f->header();
        typeBox(*f, 1, QStringLiteral("01"));
        typeBox(*f, 5, QStringLiteral("21"));
        typeBox(*f, 0, one.header.billNum);
        const int row = f->lines().fixedRows();
        typeCell(*f, row, "011", QStringLiteral("2"));
        save(*f, QStringLiteral("单据保存完毕! 单据号:"));
        const qint64 id = f->documentId();
        const QString number = h.text(2);
        written(1, 0);

        QTest::keyClick(f.get(), Qt::Key_F3);
        QCOMPARE(f->operStatus(), QStringLiteral("3"));
        QVERIFY(!h.box(1)->Enabled());
        QVERIFY(!h.box(2)->Enabled());
        QVERIFY(h.box(0)->Enabled());
        const QString named = source == QLatin1String("R1") || source.isEmpty() ? one.header.billNum
            : source == QLatin1String("R2")                                     ? two.header.billNum
            : source == QLatin1String("-")                                      ? QString()
                                                                                : source;
        const qint64 request = named == one.header.billNum ? one.header.id
            : named == two.header.billNum                  ? two.header.id
                                                           : 0;
        if (!named.isEmpty() && !source.isEmpty())
            typeBox(*f, 0, named);
        else if (!source.isEmpty())
            test::emptyBox(*f, 0);
        QCOMPARE(cell(*f, row, "001"), QStringLiteral("M1"));
        QCOMPARE(Val(cell(*f, row, "007")), limit);
        {
            TestDialogScript script;
            script.message(QStringLiteral("实发数量大于请领数量,不允许超限额领料!"));
            typeCell(*f, row, "011", QString::number(limit + 1));
            QVERIFY2(script.finished(), qPrintable(script.report()));
        }
        // The refused text stays in the reopened editor; the clerk types over it.
        QVERIFY(test::typeOverEditor(f->lines(), QString::number(limit)));
        save(*f, QStringLiteral("单据保存完毕!"));
        QCOMPARE(f->documentId(), id);
        QCOMPARE(h.text(2), number);
        const RecordSet stored = c.query("SELECT IssueNum, IssueId FROM Gy_InOutMain WHERE InOutMainID = ?", {id});
        QCOMPARE(stored.first().string("IssueNum").trimmed(), named);
        QCOMPARE(stored.first().string("IssueId").trimmed().toLongLong(), request);
        QCOMPARE(h.text(0), named);
        QCOMPARE(h.tag(0), request != 0 ? QString::number(request) : QString());
        QCOMPARE(
            c.scalar("SELECT FactIssueQuan FROM Gy_InOutSub WHERE InOutMainID = ? AND MNumber = 'M1'", {id}).toDouble(),
            limit);
        QCOMPARE(Val(cell(*f, row, "011")), limit);
        written(1, 0);

        QVERIFY(f->press(QStringLiteral("shsh")));
        written(r1, r2);
        QVERIFY(f->press(QStringLiteral("shqs")));
        written(1, 0);
        {
            TestDialogScript script;
            script.message(QStringLiteral("请确认是否删除当前单据?"), kAnswerOk);
            QVERIFY(f->press(QStringLiteral("sc")));
            QVERIFY2(script.finished(), qPrintable(script.report()));
        }
        QCOMPARE(c.scalar("SELECT COUNT(*) FROM Gy_InOutMain WHERE InOutMainID = ?", {id}).toInt(), 0);
        written(1, 0);
        QVERIFY(f->close());
        dropRequests();
    }

    // A stored issue of a request walked through by the clerk (test::walkStoredDocument), the line
    // added of a material the request lacks: its audit charges the request and takes the stock of
    // the lines it holds then only; the unaudit and the delete give both back.
    void storedIssueModified()
    {
        const IssueRequest r = auditedRequest();
        Connection& c = *conn;
        c.exec("INSERT INTO Kf_NowQuan (MNumber, WhCode, MArea, BatchNum, PrjCode, GradeCode, AssiUnitCode, EndQuan) "
               "VALUES ('M4', '01', '', '', '', '', '', 10)");
        const auto reserved = [&](const char* m) {
            return c
                .scalar("SELECT COALESCE(allocatestorage, 0) FROM Gy_Material WHERE MNumber = ?",
                        {QString::fromLatin1(m)})
                .toDouble();
        };
        test::StoredWalk w;
        w.open = [&](qint64 id) -> std::unique_ptr<DocumentEntryForm> { return openForm(test::listOpening(id)); };
        w.fillNew = [&](DocumentEntryForm& f, int row) {
            typeBox(f, 1, QStringLiteral("01"));
            typeBox(f, 5, QStringLiteral("21"));
            typeBox(f, 0, r.header.billNum);
            typeBox(f, 6, QStringLiteral("01"));
            QCOMPARE(f.header().text(6), QStringLiteral("生产领用"));
            QCOMPARE(f.lines().usedLines(), 2);
            typeCell(f, row + 1, "011", QStringLiteral("2"));
        };
        w.remark(8, QStringLiteral("SELECT Remark FROM Gy_InOutMain WHERE InOutMainID = ?"));
        w.edit({"011=3", "008=2.5"}, {"001=M4", "011=2", "008=1"}, QStringLiteral("009"), QStringLiteral("7.50"));
        w.changeAgain = [](DocumentEntryForm& f, int row) { test::typeSteps(f, row + 1, {"011=4"}); };
        w.lines = {"Gy_InOutSub", "InOutMainID", "InOutSubID", "FactIssueQuan", "Price", "IssueMoney"};
        w.lines.quantityKey = QStringLiteral("011");
        // Issued of M1, M2 and M4.
        w.check = [&](const QList<double>& q) {
            for (int i = 0; i < 3; ++i)
                QCOMPARE(stock(std::array {"M1", "M2", "M4"}[i]), 10 - q[i]);
            QCOMPARE(requestIssued(r.header.id, "M1"), 1 + q[0]);
            QCOMPARE(requestIssued(r.header.id, "M2"), q[1]);
            QCOMPARE(reserved("M1"), 5 - q[0]);
            QCOMPARE(reserved("M2"), 3 - q[1]);
        };
        w.audited = {3, 0, 2};
        w.auditedAgain = {3, 0, 4};
        w.moved = [&](test::StoredWalk::Moment m, DocumentEntryForm* f, qint64 id) {
            if (m != test::StoredWalk::Changed)
                return;
            QCOMPARE(c.scalar("SELECT IssueId FROM Gy_InOutMain WHERE InOutMainID = ?", {id}).toString().toLongLong(),
                     r.header.id);
            // The purpose is kept by its code and shown again by its name.
            QCOMPARE(c.scalar("SELECT IssueUse FROM Gy_InOutMain WHERE InOutMainID = ?", {id}).toString().trimmed(),
                     QStringLiteral("01"));
            if (f)
                QCOMPARE(f->header().text(6), QStringLiteral("生产领用"));
            // The request line's cost object, kept in a code column, stays with its line.
            QCOMPARE(c.scalar("SELECT CostObjectCode FROM Gy_InOutSub WHERE InOutMainID = ? AND InOutSubID = 1", {id})
                         .toString()
                         .trimmed(),
                     QStringLiteral("C1"));
        };
        test::walkStoredDocument(c, w);
        dropRequests();
    }

    // A work order without materials leaves the lines filled before; one whose
    // materials have nothing to issue leaves none.
    void workOrderWithoutLines_data()
    {
        QTest::addColumn<QString>("workOrder");
        QTest::addColumn<int>("lines");
        QTest::newRow("no materials") << QStringLiteral("GD2") << 2;
        QTest::newRow("nothing to issue") << QStringLiteral("GD3") << 0;
    }
    void workOrderWithoutLines()
    {
        QFETCH(QString, workOrder);
        QFETCH(int, lines);
        conn->exec("DELETE FROM YW_printGDsubWL WHERE scdh IN ('GD2', 'GD3')");
        conn->exec("DELETE FROM YW_printGD WHERE scdh IN ('GD2', 'GD3')");
        conn->exec("INSERT INTO YW_printGD (scdh) VALUES ('GD2'), ('GD3')");
        conn->exec("INSERT INTO YW_printGDsubWL (scdh, sx, wlbm, zs, jfs) VALUES ('GD3', 1, 'M4', 0, 0)");
        auto f = openForm();
        typeBox(*f, 1, QStringLiteral("01"));
        typeBox(*f, 0, QStringLiteral("GD1"));
        QCOMPARE(f->lines().usedLines(), 2);
        typeBox(*f, 0, workOrder);
        QCOMPARE(f->header().text(0), workOrder);
        QCOMPARE(f->lines().usedLines(), lines);
        if (lines > 0)
            QCOMPARE(cell(*f, f->lines().fixedRows(), "001"), QStringLiteral("M1"));
        closeUnsaved(*f);
    }

    // A work order's paper kept in reams, 2000 sheets and 100 allowance, comes into the issue as
    // the reams they make, to issue and issued, priced by the ream.
    void workOrderPaperInReams()
    {
        conn->exec("INSERT INTO Gy_Material (MNumber, MName, model, primaryunitname, ispurchase, stopflag, ispcgl, "
                   "isbzqgl, IsGrade, IsAssiUnit, planprice, avgpurprice) VALUES ('M6', ?, ?, ?, 1, 0, 0, 0, 0, 0, 0, "
                   "300)",
                   {QStringLiteral("双铜纸"), QStringLiteral("787×1092 128g"), QStringLiteral("令")});
        conn->exec("INSERT INTO YW_printGD (scdh) VALUES ('GD6')");
        conn->exec("INSERT INTO YW_printGDsubWL (scdh, sx, wlbm, wldw, zs, jfs) VALUES ('GD6', 1, 'M6', ?, 2000, 100)",
                   {QStringLiteral("令")});
        const auto drop = qScopeGuard([&] {
            conn->exec("DELETE FROM YW_printGDsubWL WHERE scdh = 'GD6'");
            conn->exec("DELETE FROM YW_printGD WHERE scdh = 'GD6'");
            conn->exec("DELETE FROM Gy_Material WHERE MNumber = 'M6'");
        });
        auto f = openForm();
        typeBox(*f, 1, QStringLiteral("01"));
        typeBox(*f, 0, QStringLiteral("GD6"));
        const int row = f->lines().fixedRows();
        QCOMPARE(f->lines().usedLines(), 1);
        const QStringList line = {cell(*f, row, "001"), cell(*f, row, "004"), cell(*f, row, "007"),
                                  cell(*f, row, "008"), cell(*f, row, "009"), cell(*f, row, "011")};
        QCOMPARE(line, (QStringList {"M6", "令", "4.20", "300.00", "1260.00", "4.20"}));
        closeUnsaved(*f);
    }

    // A layout that checks the work order box: a new issue takes only a work order the check
    // finds with IssueFlag 0; the others get the layout's message.
    void workOrderCheckedNotIssued()
    {
        const QString where = QStringLiteral(" WHERE Text_Group_Code = 'KF_MateOut' AND text_index = 0");
        const RecordSet stored =
            conn->query("SELECT judge_type, judge_base, text_field_code, error_message FROM Xt_text_input" + where);
        QCOMPARE(stored.count(), 1);
        const QVariantList before {stored.first().value(0), stored.first().value(1), stored.first().value(2),
                                   stored.first().value(3)};
        const QString update = "UPDATE Xt_text_input SET judge_type = ?, judge_base = ?, text_field_code = ?, "
                               "error_message = ?"
            + where;
        conn->exec("DELETE FROM YW_printGD WHERE scdh = 'GD4'");
        conn->exec("INSERT INTO YW_printGD (scdh) VALUES ('GD4')");
        conn->exec(update,
                   {1,
                    QStringLiteral("SELECT scdh FROM (SELECT scdh, CASE WHEN scdh = 'GD4' THEN 1 ELSE 0 END "
                                   "AS IssueFlag FROM YW_printGD) t WHERE scdh = @"),
                    QStringLiteral("scdh"), QStringLiteral("此工单已出库!")});
        {
            auto f = openForm();
            typeBox(*f, 1, QStringLiteral("01"));
            {
                TestDialogScript script;
                script.message(QStringLiteral("此工单已出库!"));
                typeBox(*f, 0, QStringLiteral("GD4"));
                QVERIFY2(script.finished(), qPrintable(script.report()));
            }
            QCOMPARE(f->lines().usedLines(), 0);
            f->header().setText(0, QString());
            typeBox(*f, 0, QStringLiteral("GD1"));
            QCOMPARE(f->lines().usedLines(), 2);
            closeUnsaved(*f);
        }
        conn->exec(update, before);
    }

    // An issue to a department typed into the boxes and cells: saved and
    // shown again from the store; a second issue of the same stock saves,
    // but its audit is refused once the first took the stock.
    void departmentIssueAndOverIssue()
    {
        qint64 ids[2] = {0, 0};
        for (qint64& id : ids) {
            auto f = openForm();
            typeBox(*f, 1, QStringLiteral("01"));
            typeBox(*f, 3, QStringLiteral("D1"));
            QCOMPARE(f->header().text(3), QStringLiteral("印刷车间"));
            typeBox(*f, 5, QStringLiteral("21"));
            const int row = f->lines().fixedRows();
            typeCell(*f, row, "001", QStringLiteral("M4"));
            QCOMPARE(cell(*f, row, "002"), QStringLiteral("胶水"));
            typeCell(*f, row, "001", QStringLiteral("M1"));
            typeCell(*f, row, "011", QStringLiteral("8"));
            typeCell(*f, row, "008", QStringLiteral("2.5"));
            QCOMPARE(cell(*f, row, "009"), QStringLiteral("20.00"));
            save(*f, QStringLiteral("单据保存完毕! 单据号:"));
            id = f->documentId();
            QCOMPARE(conn->scalar("SELECT DeptCode FROM Gy_InOutMain WHERE InOutMainID = ?", {id}).toString(),
                     QStringLiteral("D1"));
            QCOMPARE(conn->scalar("SELECT IssueMoney FROM Gy_InOutSub WHERE InOutMainID = ?", {id}).toDouble(), 20.0);
            QVERIFY(f->close());
        }
        auto f = openForm({.mode = QStringLiteral("2"),
                           .id = ids[0],
                           .condition = QStringLiteral("a.WhCode = ?"),
                           .values = {QStringLiteral("01")}});
        const int row = f->lines().fixedRows();
        QCOMPARE(f->header().text(3), QStringLiteral("印刷车间"));
        QCOMPARE(cell(*f, row, "011"), QStringLiteral("8"));
        QCOMPARE(f->idList(), (QVector<qint64> {ids[0], ids[1]}));
        QVERIFY(f->press(QStringLiteral("shsh")));
        QCOMPARE(stock("M1"), 2.0);
        QVERIFY(f->press(QStringLiteral("next")));
        QCOMPARE(f->documentId(), ids[1]);
        {
            TestDialogScript script;
            script.message(QStringLiteral("您要出库的数量大于现存量,现存量为:2"));
            f->press(QStringLiteral("shsh"));
            QVERIFY2(script.finished(), qPrintable(script.report()));
        }
        QCOMPARE(f->header().text(10), QString());
        QCOMPARE(stock("M1"), 2.0);
        QVERIFY(f->close());
    }

    // The save of an issue for a work order warns, for each line whose quantity leaves the stock
    // past a limit of its material, with the error icon before it writes, then says it saved; an
    // issue for a department, or one with the warnings off, saves without them. M1: 10 in stock,
    // 4 issued.
    void saveWarnsOfStockLevels_data()
    {
        QTest::addColumn<int>("alart");
        QTest::addColumn<bool>("workOrder");
        QTest::addColumn<QString>("limits");   // of M1
        QTest::addColumn<QString>("warning");
        QTest::newRow("below the lower limit")
            << 1 << true << "LowStorage = 9" << QStringLiteral("库存低储,请检查库存量!");
        QTest::newRow("above the upper limit")
            << 1 << true << "HighStorage = 5" << QStringLiteral("库存超储,请检查库存量!");
        QTest::newRow("at the lower limit") << 1 << true << "LowStorage = 6" << QString();
        QTest::newRow("warnings off") << 0 << true << "LowStorage = 9" << QString();
        QTest::newRow("for a department") << 1 << false << "LowStorage = 9" << QString();
    }
    void saveWarnsOfStockLevels()
    {
        QFETCH(int, alart);
        QFETCH(bool, workOrder);
        QFETCH(QString, limits);
        QFETCH(QString, warning);
        conn->exec(QStringLiteral("UPDATE Gy_Material SET %1 WHERE MNumber = 'M1'").arg(limits));
        frame->stockOptions().KF_Alart = alart;
        auto f = openForm();
        typeBox(*f, 1, QStringLiteral("01"));
        const int row = f->lines().fixedRows();
        if (workOrder) {
            typeBox(*f, 0, QStringLiteral("GD1"));
            QCOMPARE(cell(*f, row, "011"), QStringLiteral("4.00"));
        } else {
            typeBox(*f, 3, QStringLiteral("D1"));
            typeCell(*f, row, "001", QStringLiteral("M1"));
            f->setCell(row, QStringLiteral("011"), QStringLiteral("4"));   // the cell's own warning left out
        }
        typeBox(*f, 5, QStringLiteral("21"));
        {
            TestDialogScript script;
            if (!warning.isEmpty())
                script.message(warning);
            script.message(QStringLiteral("单据保存完毕! 单据号:"));
            QTest::keyClick(f.get(), Qt::Key_F6);
            QVERIFY2(script.finished(), qPrintable(script.report()));
            QList<int> icons;
            for (const ShownPrompt& p : script.log())
                icons << p.icon;
            const QList<int> expected =
                warning.isEmpty() ? QList<int> {kIconInformation} : QList<int> {kIconError, kIconInformation};
            QCOMPARE(icons, expected);
        }
        QVERIFY(f->documentId() != 0);
        conn->exec("UPDATE Gy_Material SET HighStorage = 0, LowStorage = 0 WHERE MNumber = 'M1'");
        QVERIFY(f->close());
    }

    // The checks of typed cells and of a line left: the message and the cell
    // the editor opens on to correct. "!key=text" is written without a check.
    void lineChecks_data()
    {
        QTest::addColumn<QStringList>("typed");   // "key=text" in typing order; the last one fails
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("fixAt");
        QTest::newRow("unknown material") << QStringList {"001=ZZ"} << "此物料编码不存在!"
                                          << "001";
        QTest::newRow("quantity before material") << QStringList {"011=5"} << "请先输入物料!"
                                                  << "001";
        QTest::newRow("more than in stock")
            << QStringList {"001=M1", "011=12"} << "您要出库的数量大于现存量,现存量为:10"
            << "011";
        QTest::newRow("more than requested")
            << QStringList {"001=M1", "!007=2", "011=3"} << "实发数量大于请领数量,不允许超限额领料!"
            << "011";
        QTest::newRow("quantity before batch") << QStringList {"001=M2", "011=1"} << "请先输入批号!"
                                               << "006";
        QTest::newRow("unknown batch") << QStringList {"001=M2", "006=ZZ"} << "此批号不存在!"
                                       << "006";
        QTest::newRow("unknown auxiliary unit") << QStringList {"001=M1", "014=Q"} << "此辅助计量单位不存在!"
                                                << "014";
        QTest::newRow("auxiliary quantity without unit") << QStringList {"001=M4", "016=3"} << "请输入辅助计量单位!"
                                                         << "014";
        QTest::newRow("unknown grade") << QStringList {"001=M1", "020=Z"} << "此质量等级不存在!"
                                       << "020";
        QTest::newRow("grade missing when the line is left")
            << QStringList {"001=M5", "011=1", "down"} << "此物料需要等级管理，质量等级不能为空!"
            << "020";
        QTest::newRow("quantity missing when the line is left") << QStringList {"001=M1", "down"} << "实发数量不能为零!"
                                                                << "011";
    }
    void lineChecks()
    {
        QFETCH(QStringList, typed);
        QFETCH(QString, message);
        QFETCH(QString, fixAt);
        frame->stockOptions().KF_Batch = 1;
        frame->stockOptions().AssiUnit = 1;
        auto f = openForm();
        typeBox(*f, 1, QStringLiteral("01"));
        const int row = f->lines().fixedRows();
        TestDialogScript script;
        script.message(message);
        for (const QString& t : typed) {
            if (t == QLatin1String("down")) {
                QTest::keyClick(&f->lines(), Qt::Key_Down);
                continue;
            }
            const QStringList kv = t.split(QLatin1Char('='));
            if (kv[0].startsWith(QLatin1Char('!')))
                f->setCell(row, kv[0].mid(1), kv[1]);
            else
                typeCell(*f, row, kv[0], kv[1]);
        }
        QVERIFY2(script.finished(), qPrintable(script.report()));
        QCOMPARE(f->lines().row(), row);
        QCOMPARE(f->lines().col(), f->lines().findColumn(fixAt));
        closeUnsaved(*f);
    }

    // The amounts of a typed line in the order the clerk types them.
    void amounts_data()
    {
        QTest::addColumn<QStringList>("typed");
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("assiQuantity");
        QTest::newRow("price then quantity, unrounded") << QStringList {"008=2.5", "011=3"} << "2.5"
                                                        << "7.5"
                                                        << "0.01";
        QTest::newRow("quantity then price") << QStringList {"011=3", "008=2.5"} << "2.5"
                                             << "7.50"
                                             << "0.01";
        QTest::newRow("amount then quantity gives the price") << QStringList {"008=", "009=10", "011=4"} << "2.50"
                                                              << "10"
                                                              << "0.01";
        QTest::newRow("auxiliary quantity gives the quantity") << QStringList {"016=0.01"} << "1.5"
                                                               << "7.5"
                                                               << "0.01";
    }
    void amounts()
    {
        QFETCH(QStringList, typed);
        QFETCH(QString, price);
        QFETCH(QString, amount);
        QFETCH(QString, assiQuantity);
        frame->stockOptions().AssiUnit = 1;
        auto f = openForm();
        typeBox(*f, 1, QStringLiteral("01"));
        const int row = f->lines().fixedRows();
        typeCell(*f, row, "001", QStringLiteral("M1"));   // average price 1.5, 500 to the box
        QCOMPARE(cell(*f, row, "008"), QStringLiteral("1.5"));
        for (const QString& t : typed) {
            const QStringList kv = t.split(QLatin1Char('='));
            if (kv[1].isEmpty())
                f->setCell(row, kv[0], QString());
            else
                typeCell(*f, row, kv[0], kv[1]);
        }
        QCOMPARE(cell(*f, row, "008"), price);
        QCOMPARE(cell(*f, row, "009"), amount);
        QCOMPARE(cell(*f, row, "016"), assiQuantity);
        closeUnsaved(*f);
    }

    // A stored red issue shows its quantities and amounts positive, the
    // maker without the role, the grade by name, and no project when it has
    // no project code; read-only it offers only print, preview, setup, help
    // and exit, and the preview prints it. The current-stock query names what
    // the line holds and counts the stock of the line's grade.
    void storedRedIssueShown()
    {
        conn->exec(
            "INSERT INTO Gy_InOutMain (InOutMainID, BillCode, BillNum, WhCode, InOutFlag, RedBlueFlag, BillDate, "
            "DeptCode, Maker, KFChecker, IssueNum) VALUES (7001, '1204', 'LC7001', '01', 0, 1, ?, 'D1', ?, '', "
            "'GD1')",
            {QDate(2026, 5, 20), QStringLiteral("仓管.张三")});
        conn->exec("INSERT INTO Gy_InOutSub (InOutMainID, InOutSubID, MNumber, QuanIssue, FactIssueQuan, Price, "
                   "IssueMoney, GradeCode) VALUES (7001, 1, 'M5', -5, -5, 20, -100, 'A'), "
                   "(7001, 2, 'M4', 0, -2, 0, 0, NULL)");
        auto f = openForm({.mode = QStringLiteral("3"), .id = 7001, .condition = {}, .values = {}});
        const int row = f->lines().fixedRows();
        const QStringList shown = {cell(*f, row, "007"),     cell(*f, row, "011"),    cell(*f, row, "008"),
                                   cell(*f, row, "009"),     cell(*f, row, "020"),    cell(*f, row + 1, "007"),
                                   cell(*f, row + 1, "008"), cell(*f, row + 1, "011")};
        QCOMPARE(shown, (QStringList {"5", "5", "20", "100", "一等品", "", "", "2"}));
        QVERIFY(f->redOption()->isChecked());
        QCOMPARE(f->titleLabel()->palette().color(QPalette::WindowText), QColor(255, 0, 0));
        QCOMPARE(f->header().text(9), QStringLiteral("张三"));
        QCOMPARE(f->header().text(0), QStringLiteral("GD1"));
        QCOMPARE(f->header().text(13), QString());
        for (const char* on : {"dy", "yl", "sz", "bz", "fh"})
            QVERIFY2(f->action(QString::fromLatin1(on))->isEnabled(), on);
        for (const char* off : {"xz", "xg", "sc", "zh", "sh", "bc", "fq", "shsh", "shqs", "first", "next"})
            QVERIFY2(!f->action(QString::fromLatin1(off))->isEnabled(), off);
        {
            TestDialogScript script;
            // The stock of M5 was received without a grade: the graded line finds none.
            script.message(QStringLiteral("仓库:原料库,物料:白卡纸,现存量为:0"));
            f->lines().select(row, f->lines().findColumn("002"));
            f->stockMenu()->actions().first()->trigger();
            QVERIFY2(script.finished(), qPrintable(script.report()));
        }
        // The preview prints the shown issue.
        {
            TestDialogScript script;
            script.form<DY_Tybbyldy>([&](DY_Tybbyldy& p) {
                const QString texts = printtest::pageTexts(p.Tydy(), 0).join('|');
                QVERIFY2(texts.contains(QStringLiteral("白卡纸")) && texts.contains(QStringLiteral("原料库")),
                         qPrintable(texts));
                test::keepPreview(p, QStringLiteral("material_issue"));
                p.key(QStringLiteral("fh"))->trigger();
            });
            QVERIFY(f->press(QStringLiteral("yl")));
            QVERIFY2(script.finished(), qPrintable(script.report()));
        }
        QVERIFY(f->close());
    }

    // A new issue without a warehouse: entering the grid names the warehouse
    // box and sends the focus back there, the cursor staying put; with the
    // box disabled an editor asked for is refused and the line check knows it.
    void gridWithoutWarehouse_data()
    {
        QTest::addColumn<bool>("boxEnabled");
        QTest::addColumn<QString>("message");
        QTest::newRow("box enabled: entering the grid") << true << QStringLiteral("仓库不能为空!");
        QTest::newRow("box disabled: F2 on a cell") << false << QStringLiteral("请先输入仓库!");
    }
    void gridWithoutWarehouse()
    {
        QFETCH(bool, boxEnabled);
        QFETCH(QString, message);
        auto f = openForm();
        LineGrid& g = f->lines();
        f->header().box(1)->setEnabled(boxEnabled);
        g.select(g.fixedRows(), 0);   // left of the first column typed into
        {
            TestDialogScript script;
            script.message(message);
            g.setFocus();
            if (!boxEnabled)
                QTest::keyClick(&g, Qt::Key_F2);
            QVERIFY2(script.finished(), qPrintable(script.report()));
        }
        QVERIFY(!g.isEditing());
        if (boxEnabled) {
            QCOMPARE(QApplication::focusWidget(), f->header().box(1)->textField());
            QCOMPARE(g.col(), 0);
        } else {
            QVERIFY(g.warehouseMissing());
        }
        closeUnsaved(*f);
    }

    // The batch column's lookup lists the batches in stock in the issue's warehouse, opened
    // with the line's material as its start text; the auxiliary-unit column's those of the
    // line's material.
    void lineLookups_data()
    {
        QTest::addColumn<QString>("material");
        QTest::addColumn<QString>("column");
        QTest::addColumn<int>("rows");
        QTest::addColumn<QString>("chosen");
        QTest::newRow("batches of M2 in 01") << "M2"
                                             << "006" << 2 << "B1";
        QTest::newRow("auxiliary units of M1") << "M1"
                                               << "014" << 2 << QStringLiteral("箱");
    }
    void lineLookups()
    {
        QFETCH(QString, material);
        QFETCH(QString, column);
        QFETCH(int, rows);
        QFETCH(QString, chosen);
        addStock();
        frame->stockOptions().KF_Batch = 1;
        frame->stockOptions().AssiUnit = 1;
        auto f = openForm();
        typeBox(*f, 1, QStringLiteral("01"));
        const int row = f->lines().fixedRows();
        typeCell(*f, row, "001", material);
        LineGrid& g = f->lines();
        g.setFocus();
        g.select(row, g.findColumn(column));
        int listed = -1;
        {
            TestDialogScript script;
            script.form<XT_TybmczFrm>([&](XT_TybmczFrm& l) {
                listed = l.CzxsGrid()->rows();
                QTest::mouseClick(l.Command1(), Qt::LeftButton);
            });
            QTest::keyClick(&g, Qt::Key_F2);
            QVERIFY2(script.finished(), qPrintable(script.report()));
        }
        QCOMPARE(listed, rows);   // the title row and the one the line may take
        QLineEdit* line = test::cellEditor(g);
        QVERIFY(line);
        QVERIFY2(line->text().startsWith(chosen), qPrintable(line->text()));
        closeUnsaved(*f);
    }

    // The code boxes open their lookups on F2 (warehouse, department,
    // category), each with the issue named as its caller, which is emptied
    // when the lookup closes.
    void headerLookupCaller_data()
    {
        QTest::addColumn<int>("box");
        QTest::newRow("warehouse") << 1;
        QTest::newRow("department") << 3;
        QTest::newRow("issue category") << 5;
    }
    void headerLookupCaller()
    {
        QFETCH(int, box);
        auto f = openForm();
        QString during;
        {
            TestDialogScript script;
            script.form<XT_TybmczFrm>([&](XT_TybmczFrm& l) {
                during = frame->handOver().lookupCaller;
                l.close();
            });
            f->header().box(box)->textField()->setFocus();
            QTest::keyClick(f->header().box(box)->textField(), Qt::Key_F2);
            QVERIFY2(script.finished(), qPrintable(script.report()));
        }
        QCOMPARE(during, QStringLiteral("材料出库"));
        QCOMPARE(frame->handOver().lookupCaller, QString());
        closeUnsaved(*f);
    }

    // A warehouse chosen in the box's lookup is checked as a typed one, at
    // once: the number the save would take shows, a warehouse being counted
    // or one without the operator's right is refused and the box emptied.
    void warehouseFromLookup_data()
    {
        QTest::addColumn<QString>("start");   // the lookup's start text: the row chosen
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("numbered");
        QTest::newRow("a warehouse of the operator") << "01"
                                                     << "" << QStringLiteral("原料库") << true;
        QTest::newRow("being counted") << "03" << QStringLiteral("此仓库处理盘点状态，不能录入单据！") << "" << false;
        QTest::newRow("without the right")
            << "05" << QStringLiteral("此仓库不存在或没有此仓库的权限!") << QStringLiteral("成品库") << false;
    }
    void warehouseFromLookup()
    {
        QFETCH(QString, start);
        QFETCH(QString, message);
        QFETCH(QString, shown);
        QFETCH(bool, numbered);
        conn->exec("DELETE FROM Gy_Warehouse WHERE WhCode = '05'");
        conn->exec("INSERT INTO Gy_Warehouse (WhCode, WhName, ishqgl) VALUES ('05', ?, 0)", {QStringLiteral("成品库")});
        auto f = openForm();
        QLineEdit* box = f->header().box(1)->textField();
        box->setFocus();
        QTest::keyClicks(box, start);
        {
            TestDialogScript script;
            script.form<XT_TybmczFrm>([&](XT_TybmczFrm& l) { QTest::mouseClick(l.Command1(), Qt::LeftButton); });
            if (!message.isEmpty())
                script.message(message);
            QTest::keyClick(box, Qt::Key_F2);
            QVERIFY2(script.finished(), qPrintable(script.report()));
        }
        QCOMPARE(f->header().text(1), shown);
        QCOMPARE(!f->header().text(2).isEmpty(), numbered);   // the number the save would take
        QCOMPARE(f->focusWidget(), static_cast<QWidget*>(box));
        closeUnsaved(*f);
        conn->exec("DELETE FROM Gy_Warehouse WHERE WhCode = '05'");
    }

    // The issue date emptied says so when the box is left and keeps the focus.
    void emptyDateLeft()
    {
        auto f = openForm();
        test::emptyDateRefused(*f, 4, QStringLiteral("出库日期不能为空!"), kDate);
        if (QTest::currentTestFailed())
            return;
        closeUnsaved(*f);
    }

    // A value too long for its column names the line it stands on; nothing
    // is stored and the line is selected for correcting.
    void valueTooLongNamesTheLine()
    {
        frame->stockOptions().KF_Allow = 1;
        auto f = openForm();
        typeBox(*f, 1, QStringLiteral("01"));
        typeBox(*f, 5, QStringLiteral("21"));
        const int row = f->lines().fixedRows();
        typeCell(*f, row, "001", QStringLiteral("M1"));
        typeCell(*f, row, "011", QStringLiteral("1"));
        typeCell(*f, row + 1, "001", QStringLiteral("M4"));
        typeCell(*f, row + 1, "011", QStringLiteral("1"));
        f->setCell(row + 1, QStringLiteral("006"), QString(40, QLatin1Char('x')));
        QTest::keyClick(&f->lines(), Qt::Key_Up);
        save(*f, QStringLiteral("单据中第  2 行分录录入数据超出允许范围!"));
        test::lineSelectedForCorrecting(*f, row + 1);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(conn->scalar("SELECT COUNT(*) FROM Gy_InOutMain WHERE BillCode = '1204'").toInt(), 0);
        closeUnsaved(*f);
    }

    // A warehouse being counted is refused and left empty.
    void frozenWarehouse()
    {
        auto f = openForm();
        {
            TestDialogScript script;
            script.message(QStringLiteral("此仓库处理盘点状态，不能录入单据！"));
            typeBox(*f, 1, QStringLiteral("03"));
            QVERIFY2(script.finished(), qPrintable(script.report()));
        }
        QCOMPARE(f->header().text(1), QString());
        closeUnsaved(*f);
    }
};

QTEST_MAIN(TstMateOutForm)
#include "tst_mate_out_form.moc"
