// The delivery note window driven as a clerk drives it, on a fresh account set: a note typed
// for a customer (its contacts filled in), a line from a work order (goods, open quantity and
// price taken from it) and a line of goods, saved under its number, printed to PDF, audited
// (the work order's shipped quantity follows), refused for change while audited, its unaudit
// refused while invoiced, returned, issued or closed, then unaudited; the cell checks and the
// amounts as tables; the save's refusals and a value too long rolled back with the counters;
// the standing remark window; a note opened from the list and paged through.

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCursor>
#include <QToolBar>

#include "common/forms/controls/ftextbox.h"
#include "common/forms/frame/library_frame.h"
#include "common/forms/frame/library_profile.h"
#include "common/forms/print/preview_window.h"
#include "libs/business/delivery_notes/delivery_note_list.h"
#include "libs/business/delivery_notes/xs_c_consign_bill.h"
#include "platform/db/connection.h"
#include "common/forms/lookup/lookup_service.h"
#include "platform/dialogs/dialog_test.h"
#include "platform/print/print_document.h"
#include "platform/print/print_output.h"
#include "tests/support/print_test_util.h"
#include "tests/support/document_list_test.h"
#include "tests/support/entry_form.h"
#include "tests/support/installation.h"
#include "tests/support/library_fixture.h"
#include "tests/support/overtaken.h"
#include "tests/support/list_preview.h"
#include "tests/support/screenshots.h"
#include "tests/support/shown_decimals.h"
#include "common/documents/docstate/document_state.h"

using namespace qorv;
using namespace qorv::ordervale;
using test::typeBox;
using test::typeCell;
using X = Xs_C_ConsignBill;

namespace {

const QString kDate = QStringLiteral("2026-05-20");

}   // namespace

class TstDeliveryNoteForm : public QObject, public test::LibraryFixture
{
    Q_OBJECT

    std::unique_ptr<LibraryFrame> frame;

    QVariant value(const QString& sql, const QVariantList& params = {}) { return conn->scalar(sql, params); }
    int count(const QString& sql, const QVariantList& params = {}) { return value(sql, params).toInt(); }
    double shipped(const char* order)
    {
        return value("SELECT fhsl FROM YW_printGD WHERE scdh = ?", {QString::fromLatin1(order)}).toDouble();
    }

    std::unique_ptr<X> openForm(const DocumentOpening& opening = {})
    {
        return test::openEntryForm<X>(*frame, 1100, 680, opening);
    }

    // Presses `key` expecting the messages `texts` (answered OK), in order.
    void pressWith(X& f, const char* key, const QStringList& texts)
    {
        TestDialogScript script;
        for (const QString& t : texts)
            script.message(t);
        QVERIFY2(f.press(QString::fromLatin1(key)), key);
        QVERIFY2(script.finished(), qPrintable(script.report()));
    }

    // Types a Chinese text into header box `box` as an input method commits it, then Tab.
    static void typeBoxChinese(X& f, int box, const QString& text)
    {
        QLineEdit* field = f.header().box(box)->textField();
        field->setFocus();
        field->selectAll();
        test::type(field, text);
        QTest::keyClick(field, Qt::Key_Tab);
    }

    // A new note for customer C01 (typed), ready for lines.
    std::unique_ptr<X> newNoteForCustomer()
    {
        auto f = openForm();
        typeBox(*f, X::CustomerBox, QStringLiteral("C01"));
        return f;
    }

    int lineRow(X& f, int n) { return f.lines().fixedRows() + n; }

private slots:
    void initTestCase()
    {
        QVERIFY2(!test::Installation::templateFile().isEmpty(), "the account-set template was not built");
        openAccountSetAs(QStringLiteral("DBCONSIGNFORM"), QStringLiteral("张三"), QStringLiteral("销售"));
        for (const char* key : {"ywgl_sdbilledit", "ywgl_sdbilllist", "ywgl_fhEDIT", "ywgl_fhCheck"})
            test::Installation::grantRight(*conn, QStringLiteral("01"), QString::fromLatin1(key));
        addCalendar(*conn, 2026);
        Connection& c = *conn;
        c.exec("INSERT INTO Gy_Department (DeptCode, DeptName) VALUES ('D01', ?)", {QStringLiteral("销售部")});
        c.exec("INSERT INTO Gy_Person (PersonCode, PersonName) VALUES ('P01', ?)", {QStringLiteral("李四")});
        c.exec(
            "INSERT INTO Gy_Customer (CusCode, CusName, DeptCode, PersonCode, desaddress, ContactPerson, ContactType) "
            "VALUES ('C01', ?, 'D01', 'P01', ?, ?, '021-555')",
            {QStringLiteral("华光书局"), QStringLiteral("南京路 2 号"), QStringLiteral("王经理")});
        c.exec("INSERT INTO Gy_TransferCompany (TranCompanyCode, TranCompanyName, phone) VALUES ('T01', ?, '139')",
               {QStringLiteral("顺达物流")});
        struct M
        {
            const char* code;
            const char* name;
            int sale, stop;
            double price;
        };
        const M goods[] = {{"P001", "企业画册", 1, 0, 0},
                           {"G01", "台历", 1, 0, 2.5},
                           {"G02", "旧挂历", 1, 1, 1},
                           {"G03", "白纸", 0, 0, 1}};
        for (const M& m : goods)
            c.exec("INSERT INTO Gy_Material (MNumber, MName, model, primaryunitname, saleunitname, issale, stopflag, "
                   "consultprice) VALUES (?, ?, 'A4', ?, ?, ?, ?, ?)",
                   {m.code, QString::fromUtf8(m.name), QStringLiteral("本"), QStringLiteral("本"), m.sale, m.stop,
                    m.price});
        // Work order GD1 of 1000 books, 200 shipped, at 1.5; GD2 without a product.
        c.exec("INSERT INTO YW_printGD (scdh, yjsl, fhsl, ysdj, khmc) VALUES ('GD1', 1000, 200, 1.5, ?)",
               {QStringLiteral("华光书局")});
        c.exec("INSERT INTO yw_WLtoGD (MNumber, gdh) VALUES ('P001', 'GD1')");
        saveLogin(QStringLiteral("001"), QStringLiteral("01"), kDate);
    }
    void cleanupTestCase()
    {
        frame.reset();
        closeAccountSet();
    }
    void init()
    {
        test::startFrame(frame, Library::Ordervale);
        for (const char* t : {"Xs_ConsignBillSub", "Xs_ConsignBillMain", "Xs_Invoice_Consign", "GY_bzxx"})
            conn->exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
        conn->exec("DELETE FROM Gy_Maxnum");
        conn->exec("UPDATE YW_printGD SET fhsl = 200");
    }

    // The sale kind and the print choice stand at the top right of the header area, beside the
    // title, the print's strip under the sale kind's; both follow the area when the window is
    // resized.
    void optionStripsAtTheTopRight()
    {
        auto f = openForm();
        QWidget& area = f->headerArea();
        const QWidget* sale = area.findChild<QWidget*>(QStringLiteral("XsFlag"));
        const QWidget* print = area.findChild<QWidget*>(QStringLiteral("Frame1"));
        QVERIFY(sale && print);
        for (const int width : {1100, 1300}) {
            f->resize(width, 680);
            QCOMPARE(sale->geometry(), QRect(area.width() - 170, 7, 150, 22));
            QCOMPARE(print->geometry(), QRect(area.width() - 310, 33, 290, 22));
        }
    }

    // The keys the window shows, in their order: 备注 after the audit keys and before the paging
    // keys; no key of its own besides.
    void toolbarKeysInTheirOrder()
    {
        auto f = openForm();
        QStringList shown;
        for (const QAction* a : f->toolbar()->actions())
            if (!a->isSeparator() && a->isVisible() && !a->objectName().endsWith(QStringLiteral("_place")))
                shown << a->objectName() + QLatin1Char(' ') + a->text();
        QCOMPARE(shown,
                 (QStringList {"dy 打印1", "yl 预览", "xz 新增", "xg 修改", "zh 增行", "sh 删行", "bc 保存", "fq 放弃",
                               "shsh 审核", "shqs 弃审", "bzxx 备注", "first 首张", "prev 上张", "next 下张",
                               "last 末张", "bz 帮助", "fh 退出"}));
    }

    // The whole road of a note, typed and pressed as the clerk does.
    void noteRoad()
    {
        saveStandingRemark(*conn, QStringLiteral("  货到验收  "));
        auto f = openForm();
        HeaderBoxPanel& h = f->header();
        QCOMPARE(f->operStatus(), QStringLiteral("2"));
        QCOMPARE(h.text(X::NumberBox), QStringLiteral("FH00000001"));
        QCOMPARE(h.text(X::DateBox), kDate);
        QCOMPARE(h.text(X::MakerBox), QStringLiteral("张三"));
        QCOMPARE(f->notesBox()->toPlainText(), QStringLiteral("货到验收"));
        QVERIFY(f->cashOption()->isChecked());

        // Lines wait for the customer.
        {
            LineGrid& g = f->lines();
            g.setFocus();
            g.select(lineRow(*f, 0), g.findColumn(QStringLiteral("009")));
            TestDialogScript script;
            script.message(QStringLiteral("请先选择一个客户!"));
            QTest::keyClick(&g, 'G');
            QVERIFY2(script.finished(), qPrintable(script.report()));
            QCOMPARE(script.log().first().icon, int(kIconInformation));
            QCOMPARE(test::cell(*f, lineRow(*f, 0), "009"), QString());
        }
        // The customer fills department, salesman, address and contacts.
        h.setText(X::ContactBox, QStringLiteral("赵六"));
        typeBox(*f, X::CustomerBox, QStringLiteral("C01"));
        QCOMPARE(h.text(X::CustomerBox), QStringLiteral("华光书局"));
        QCOMPARE(h.tag(X::CustomerBox), QStringLiteral("C01"));
        QCOMPARE(h.text(X::DeptBox), QStringLiteral("销售部"));
        QCOMPARE(h.tag(X::DeptBox), QStringLiteral("D01"));
        QCOMPARE(h.tag(X::PersonBox), QStringLiteral("P01"));
        QCOMPARE(h.text(X::AddressBox), QStringLiteral("南京路 2 号"));
        QCOMPARE(h.text(X::ContactBox), QStringLiteral("赵六"));   // typed before: kept
        QCOMPARE(h.text(X::PhoneBox), QStringLiteral("021-555"));
        // A carrier typed brings no phone; its lookup brings the phone of the carrier in the box,
        // whether or not it chose one (F2, then 取消, after the phone was emptied).
        typeBox(*f, X::CarrierBox, QStringLiteral("T01"));
        QCOMPARE(h.tag(X::CarrierBox), QStringLiteral("T01"));
        QCOMPARE(h.text(X::VehicleBox), QString());
        for (const bool choose : {true, false}) {
            h.setText(X::VehicleBox, QString());
            TestDialogScript script;
            script.form<XT_TybmczFrm>([choose](XT_TybmczFrm& d) {
                if (choose) {
                    d.CodeText()->setText(QStringLiteral("T01"));
                    d.Command1()->click();
                } else {
                    d.Command2()->click();
                }
            });
            QLineEdit* field = h.box(X::CarrierBox)->textField();
            field->setFocus();
            QTest::keyClick(field, Qt::Key_F2);
            QVERIFY2(script.finished(), qPrintable(script.report()));
            QCOMPARE(h.tag(X::CarrierBox), QStringLiteral("T01"));
            QCOMPARE(h.text(X::VehicleBox), QStringLiteral("139"));
        }
        f->creditOption()->setChecked(true);
        QVERIFY(!f->cashOption()->isChecked());

        // A line from the work order: its product, what it has still to ship and its price.
        const int first = lineRow(*f, 0);
        typeCell(*f, first, QStringLiteral("009"), QStringLiteral("GD1"));
        QCOMPARE(test::cell(*f, first, "001"), QStringLiteral("P001"));
        QCOMPARE(test::cell(*f, first, "002"), QStringLiteral("企业画册"));
        QCOMPARE(test::cell(*f, first, "005"), QStringLiteral("800"));
        QCOMPARE(test::cell(*f, first, "006"), QStringLiteral("1.5"));
        QCOMPARE(test::cell(*f, first, "007"), QStringLiteral("1200.00"));
        typeCell(*f, first, QStringLiteral("005"), QStringLiteral("300"));
        QCOMPARE(test::cell(*f, first, "007"), QStringLiteral("450.00"));
        // A line of goods at their reference price.
        const int second = lineRow(*f, 1);
        typeCell(*f, second, QStringLiteral("001"), QStringLiteral("G01"));
        QCOMPARE(test::cell(*f, second, "006"), QStringLiteral("2.5"));
        typeCell(*f, second, QStringLiteral("005"), QStringLiteral("4"));
        QCOMPARE(test::cell(*f, second, "007"), QStringLiteral("10.00"));
        test::keepShot(*f, QStringLiteral("delivery-note-entered"));

        pressWith(*f, "bc", {QStringLiteral("单据存盘完毕! 发货单号:FH00000001")});
        QCOMPARE(f->operStatus(), QStringLiteral("1"));
        const qint64 id = f->documentId();
        QVERIFY(id > 0);
        QCOMPARE(h.tag(X::NumberBox), QString::number(id));
        const RecordSet stored = conn->query("SELECT * FROM Xs_ConsignBillMain WHERE ConsignBillMainID = ?", {id});
        QCOMPARE(stored.count(), 1);
        const Row m = stored.first();
        QCOMPARE(m.string("ConsignCode"), QStringLiteral("FH00000001"));
        QCOMPARE(m.toInt("ConsignFlag"), 1);
        QCOMPARE(m.string("cuscode"), QStringLiteral("C01"));
        QCOMPARE(m.string("PersonCode"), QStringLiteral("P01"));
        QCOMPARE(m.string("TranCompanyCode"), QStringLiteral("T01"));
        QCOMPARE(m.string("Remark"), QStringLiteral("货到验收"));
        QCOMPARE(m.toInt64("returnsource"), id);
        QCOMPARE(m.string("maker"), frame->login().OperatorName);
        QCOMPARE(count("SELECT COUNT(*) FROM Xs_ConsignBillSub WHERE ConsignBillMainID = ? AND scdh = 'GD1' "
                       "AND quantity = 300 AND ConsignBillSubID = 1",
                       {id}),
                 1);
        QCOMPARE(count("SELECT COUNT(*) FROM Xs_ConsignBillSub WHERE ConsignBillMainID = ?", {id}), 2);
        QVERIFY(f->action(QStringLiteral("shsh"))->isEnabled());
        QVERIFY(!f->action(QStringLiteral("shqs"))->isEnabled());

        // Printed ("打印1"): the header and both lines on the delivery note form; "预览" has no
        // action.
        QCOMPARE(f->action(QStringLiteral("dy"))->text(), QStringLiteral("打印1"));
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("delivery-note.pdf"));
        QCOMPARE(test::previewToPdf([&] { QVERIFY(f->press(QStringLiteral("dy"))); }, pdf),
                 QStringLiteral("送货单预览"));
        const QString text = printtest::pdfText(pdf).simplified();
        for (const char* expected : {"FH00000001", "企业画册", "台历"})
            QVERIFY2(text.contains(QString::fromUtf8(expected)), qPrintable(text));
        if (const QString keep = test::screenshotDir(); !keep.isEmpty()) {
            QFile::remove(QDir(keep).filePath(QStringLiteral("delivery-note.pdf")));
            QFile::copy(pdf, QDir(keep).filePath(QStringLiteral("delivery-note.pdf")));
        }
        {
            TestDialogScript nothing;
            f->press(QStringLiteral("yl"));
            QVERIFY2(nothing.finished(), qPrintable(nothing.report()));
        }

        // Audited: the work order's shipped quantity follows; no change, no second audit.
        pressWith(*f, "shsh", {QStringLiteral("审核完毕!")});
        QCOMPARE(h.text(X::CheckerBox), QStringLiteral("张三"));
        QCOMPARE(shipped("GD1"), 500.0);
        QVERIFY(!f->press(QStringLiteral("shsh")));
        pressWith(*f, "xg", {deliveryNoteLockedText});
        QCOMPARE(f->operStatus(), QStringLiteral("1"));
        test::keepShot(*f, QStringLiteral("delivery-note-audited"));

        // The unaudit's refusals, each while its mark stands, in their order. Each leaves the
        // form as it is: a box's text not stored stays shown.
        struct Mark
        {
            const char* set;
            const char* clear;
            QString message;
        };
        const Mark marks[] = {
            {"INSERT INTO Xs_Invoice_Consign (InvoiceID, ConsignBillMainID) VALUES (1, %1)",
             "DELETE FROM Xs_Invoice_Consign", deliveryNoteInvoicedText},
            {"INSERT INTO Xs_ConsignBillMain (ConsignBillMainID, BillType, returnsource) VALUES (%1 + 100, 1, %1)",
             "DELETE FROM Xs_ConsignBillMain WHERE BillType = 1", deliveryNoteReturnedText},
            {"INSERT INTO Gy_InOutMain (InOutMainID, BillCode, Consignbillid) VALUES (%1 + 100, '1205', '%1')",
             "DELETE FROM Gy_InOutMain WHERE InOutMainID = %1 + 100", deliveryNoteIssuedText},
            {"UPDATE Xs_ConsignBillMain SET AccountOpt = 'Y' WHERE ConsignBillMainID = %1",
             "UPDATE Xs_ConsignBillMain SET AccountOpt = NULL", deliveryNoteClosedText},
        };
        const QString storedAddress = h.text(X::AddressBox);
        for (const Mark& mark : marks) {
            const auto withId = [id](const char* sql) {
                return QString::fromLatin1(sql).replace("%1", QString::number(id));
            };
            conn->exec(withId(mark.set));
            h.setText(X::AddressBox, QStringLiteral("未存的地址"));
            pressWith(*f, "shqs", {mark.message});
            QCOMPARE(shipped("GD1"), 500.0);
            QCOMPARE(h.text(X::AddressBox), QStringLiteral("未存的地址"));
            conn->exec(withId(mark.clear));
        }
        h.setText(X::AddressBox, storedAddress);
        pressWith(*f, "shqs", {QStringLiteral("弃审完毕!")});
        QCOMPARE(h.text(X::CheckerBox), QString());
        QCOMPARE(shipped("GD1"), 200.0);

        // Changed: the salesman follows the customer; a line removed; the id and number stay.
        QVERIFY(f->press(QStringLiteral("xg")));
        QCOMPARE(f->operStatus(), QStringLiteral("3"));
        QVERIFY(!h.box(X::PersonBox)->Enabled());
        f->lines().select(second, 1);
        {
            TestDialogScript script;
            script.message(QStringLiteral("请确认是否删除当前记录?"));
            QVERIFY(f->press(QStringLiteral("sh")));
        }
        pressWith(*f, "bc", {QStringLiteral("单据存盘完毕! 发货单号:FH00000001")});
        QCOMPARE(f->documentId(), id);
        QCOMPARE(count("SELECT COUNT(*) FROM Xs_ConsignBillSub WHERE ConsignBillMainID = ?", {id}), 1);
        QCOMPARE(count("SELECT COUNT(*) FROM Xs_ConsignBillMain"), 1);
        QVERIFY(f->close());
        QVERIFY(f->documentChanged());
    }

    // A stored note modified: each line's work order may be typed again (emptied, then typed), or
    // another one, which fills the line's product and what that work order has still to ship (the note's own
    // quantity reaches the work order only at its audit). The save keeps the note's id and
    // number; the audit ships each line on the work order it names, the unaudit and the delete
    // give it back.
    void modifyFromWorkOrder_data()
    {
        QTest::addColumn<QString>("order");   // typed again in modify
        QTest::addColumn<double>("open");     // what it offers
        QTest::addColumn<double>("gd1");      // shipped after the audit
        QTest::addColumn<double>("gd3");
        QTest::newRow("the same work order") << "GD1" << 800.0 << 1000.0 << 40.0;
        QTest::newRow("another work order") << "GD3" << 60.0 << 200.0 << 100.0;
    }
    void modifyFromWorkOrder()
    {
        QFETCH(QString, order);
        QFETCH(double, open);
        QFETCH(double, gd1);
        QFETCH(double, gd3);
        if (count("SELECT COUNT(*) FROM YW_printGD WHERE scdh = 'GD3'") == 0) {
            conn->exec("INSERT INTO YW_printGD (scdh, yjsl, ysdj, khmc) VALUES ('GD3', 100, 2, ?)",
                       {QStringLiteral("华光书局")});
            conn->exec("INSERT INTO yw_WLtoGD (MNumber, gdh) VALUES ('P001', 'GD3')");
        }
        conn->exec("UPDATE YW_printGD SET fhsl = 40 WHERE scdh = 'GD3'");
        const auto written = [&](double first, double third) {
            QCOMPARE(shipped("GD1"), first);
            QCOMPARE(shipped("GD3"), third);
        };
        auto f = newNoteForCustomer();
        HeaderBoxPanel& h = f->header();
        const int first = lineRow(*f, 0);
        typeCell(*f, first, QStringLiteral("009"), QStringLiteral("GD1"));
        typeCell(*f, first, QStringLiteral("005"), QStringLiteral("300"));
        pressWith(*f, "bc", {QStringLiteral("单据存盘完毕! 发货单号:")});
        const qint64 id = f->documentId();
        const QString number = h.text(X::NumberBox);
        written(200, 40);

        QVERIFY(f->press(QStringLiteral("xg")));
        QCOMPARE(f->operStatus(), QStringLiteral("3"));
        typeCell(*f, first, QStringLiteral("009"), QString());
        typeCell(*f, first, QStringLiteral("009"), order);
        QCOMPARE(test::cell(*f, first, "001"), QStringLiteral("P001"));
        QCOMPARE(test::cell(*f, first, "005").toDouble(), open);
        pressWith(*f, "bc", {QStringLiteral("单据存盘完毕! 发货单号:") + number});
        QCOMPARE(f->documentId(), id);
        QCOMPARE(h.text(X::NumberBox), number);
        const RecordSet stored =
            conn->query("SELECT scdh, quantity FROM Xs_ConsignBillSub WHERE ConsignBillMainID = ?", {id});
        QCOMPARE(stored.count(), 1);
        QCOMPARE(stored.first().string(0).trimmed(), order);
        QCOMPARE(stored.first().toDouble(1), open);
        QCOMPARE(test::cell(*f, first, "009"), order);
        QCOMPARE(test::cell(*f, first, "005").toDouble(), open);
        written(200, 40);

        pressWith(*f, "shsh", {QStringLiteral("审核完毕!")});
        written(gd1, gd3);
        pressWith(*f, "shqs", {QStringLiteral("弃审完毕!")});
        written(200, 40);
        QVERIFY(f->close());
        // The note's delete is the list's.
        QVERIFY(DeleteDeliveryNote(*conn, id).kind != OwnDeleteResult::Refused);
        QCOMPARE(count("SELECT COUNT(*) FROM Xs_ConsignBillMain WHERE ConsignBillMainID = ?", {id}), 0);
        written(200, 40);
    }

    // A stored note opened from the list and changed as the clerk changes it: the address and the
    // sender, the work order line's quantity and price, a line deleted, one added. What is stored
    // is what the window shows, lines numbered from 1; the work order ships only by the audit,
    // and the audit, the unaudit, a second change and the delete move it by what the note holds.
    void modifyStoredNote()
    {
        for (const char* goods : {"G04", "G05"})
            conn->exec(
                "INSERT INTO Gy_Material (MNumber, MName, model, primaryunitname, saleunitname, issale, "
                "stopflag, consultprice) VALUES (?, ?, 'A3', ?, ?, 1, 0, 3)",
                {QString::fromLatin1(goods), QStringLiteral("海报"), QStringLiteral("张"), QStringLiteral("张")});
        qint64 id = 0;
        {
            auto f = newNoteForCustomer();
            const int row = lineRow(*f, 0);
            typeCell(*f, row, QStringLiteral("009"), QStringLiteral("GD1"));
            typeCell(*f, row, QStringLiteral("005"), QStringLiteral("300"));
            typeCell(*f, row + 1, QStringLiteral("001"), QStringLiteral("G01"));
            typeCell(*f, row + 1, QStringLiteral("005"), QStringLiteral("4"));
            typeCell(*f, row + 2, QStringLiteral("001"), QStringLiteral("G04"));
            typeCell(*f, row + 2, QStringLiteral("005"), QStringLiteral("2"));
            typeCell(*f, row + 2, QStringLiteral("006"), QStringLiteral("1"));
            pressWith(*f, "bc", {QStringLiteral("单据存盘完毕! 发货单号:FH00000001")});
            id = f->documentId();
            QVERIFY(f->close());
        }
        QCOMPARE(count("SELECT COUNT(*) FROM Xs_ConsignBillSub WHERE ConsignBillMainID = ?", {id}), 3);

        struct Line
        {
            const char *goods, *order;
            double quantity, price, amount;
        };
        // The lines stored, in their order, each numbered by its place, and shown so.
        const auto stored = [&](X& f, const QVector<Line>& lines) {
            const RecordSet rs = conn->query("SELECT ConsignBillSubID, wareCode, scdh, quantity, taxUnitPrice, "
                                             "wholeMoney, ConsignCode FROM Xs_ConsignBillSub "
                                             "WHERE ConsignBillMainID = ? ORDER BY ConsignBillSubID",
                                             {id});
            QCOMPARE(rs.count(), int(lines.size()));
            for (int n = 0; n < lines.size(); ++n) {
                const Row r = rs.row(n);
                const Line& l = lines.at(n);
                QCOMPARE(r.toInt("ConsignBillSubID"), n + 1);
                QCOMPARE(r.string("wareCode").trimmed(), QString::fromLatin1(l.goods));
                QCOMPARE(r.string("scdh").trimmed(), QString::fromLatin1(l.order));
                QCOMPARE(r.toDouble("quantity"), l.quantity);
                QCOMPARE(r.toDouble("taxUnitPrice"), l.price);
                QCOMPARE(r.toDouble("wholeMoney"), l.amount);
                QCOMPARE(r.string("ConsignCode").trimmed(), QStringLiteral("FH00000001"));
                QCOMPARE(test::cell(f, lineRow(f, n), "001"), QString::fromLatin1(l.goods));
                QCOMPARE(test::cell(f, lineRow(f, n), "005").toDouble(), l.quantity);
                QCOMPARE(test::cell(f, lineRow(f, n), "007").toDouble(), l.amount);
            }
            QVERIFY(!f.lines().isLineUsed(lineRow(f, int(lines.size()))));
        };

        auto f = openForm({.mode = QStringLiteral("2"), .id = id});
        QCOMPARE(f->operStatus(), QStringLiteral("1"));
        QVERIFY(f->press(QStringLiteral("xg")));
        typeBoxChinese(*f, X::AddressBox, QStringLiteral("北京路 8 号"));
        typeBox(*f, X::SenderBox, QStringLiteral("Wu"));
        const int first = lineRow(*f, 0);
        typeCell(*f, first, QStringLiteral("005"), QStringLiteral("250"));
        typeCell(*f, first, QStringLiteral("006"), QStringLiteral("1.6"));
        QCOMPARE(test::cell(*f, first, "007"), QStringLiteral("400.00"));
        f->lines().select(first + 1, 1);
        pressWith(*f, "sh", {QStringLiteral("请确认是否删除当前记录?")});
        QCOMPARE(test::cell(*f, first + 1, "005").toDouble(), 2.0);   // the third line moved up
        typeCell(*f, first + 2, QStringLiteral("001"), QStringLiteral("G05"));
        typeCell(*f, first + 2, QStringLiteral("005"), QStringLiteral("5"));
        QCOMPARE(test::cell(*f, first + 2, "007"), QStringLiteral("15.00"));
        pressWith(*f, "bc", {QStringLiteral("单据存盘完毕! 发货单号:FH00000001")});
        QCOMPARE(f->operStatus(), QStringLiteral("1"));
        QCOMPARE(f->documentId(), id);
        stored(*f, {{"P001", "GD1", 250, 1.6, 400}, {"G04", "", 2, 1, 2}, {"G05", "", 5, 3, 15}});
        const RecordSet header = conn->query("SELECT * FROM Xs_ConsignBillMain WHERE ConsignBillMainID = ?", {id});
        const Row m = header.first();
        QCOMPARE(m.string("ConsignAddress").trimmed(), QStringLiteral("北京路 8 号"));
        QCOMPARE(m.string("SendPerson").trimmed(), QStringLiteral("Wu"));
        QCOMPARE(m.string("cuscode").trimmed(), QStringLiteral("C01"));
        QCOMPARE(m.string("ConsignCode").trimmed(), QStringLiteral("FH00000001"));
        QCOMPARE(m.toInt64("returnsource"), id);
        QCOMPARE(count("SELECT COUNT(*) FROM Xs_ConsignBillMain"), 1);
        QCOMPARE(shipped("GD1"), 200.0);

        // Audited, the work order ships what the note holds now; unaudited, it is given back.
        pressWith(*f, "shsh", {QStringLiteral("审核完毕!")});
        QCOMPARE(shipped("GD1"), 450.0);
        pressWith(*f, "shqs", {QStringLiteral("弃审完毕!")});
        QCOMPARE(shipped("GD1"), 200.0);

        // Changed once more: the work order line's quantity, the second line deleted, a line put in
        // above the first.
        QVERIFY(f->press(QStringLiteral("xg")));
        typeCell(*f, first, QStringLiteral("005"), QStringLiteral("100"));
        f->lines().select(first + 1, 1);
        pressWith(*f, "sh", {QStringLiteral("请确认是否删除当前记录?")});
        f->lines().select(first, 1);
        QVERIFY(f->press(QStringLiteral("zh")));
        typeCell(*f, first, QStringLiteral("001"), QStringLiteral("G01"));
        typeCell(*f, first, QStringLiteral("005"), QStringLiteral("2"));
        pressWith(*f, "bc", {QStringLiteral("单据存盘完毕! 发货单号:FH00000001")});
        stored(*f, {{"G01", "", 2, 2.5, 5}, {"P001", "GD1", 100, 1.6, 160}, {"G05", "", 5, 3, 15}});
        pressWith(*f, "shsh", {QStringLiteral("审核完毕!")});
        QCOMPARE(shipped("GD1"), 300.0);
        // Audited, it is not deleted; unaudited, its delete gives the work order back nothing
        // more, since the unaudit gave back what the audit shipped.
        QCOMPARE(DeleteDeliveryNote(*conn, id).kind, OwnDeleteResult::Refused);
        pressWith(*f, "shqs", {QStringLiteral("弃审完毕!")});
        QVERIFY(f->close());
        QVERIFY(DeleteDeliveryNote(*conn, id).kind != OwnDeleteResult::Refused);
        QCOMPARE(count("SELECT COUNT(*) FROM Xs_ConsignBillMain WHERE ConsignBillMainID = ?", {id}), 0);
        QCOMPARE(count("SELECT COUNT(*) FROM Xs_ConsignBillSub WHERE ConsignBillMainID = ?", {id}), 0);
        QCOMPARE(shipped("GD1"), 200.0);
        conn->exec("DELETE FROM Gy_Material WHERE MNumber IN ('G04', 'G05')");
    }

    // A change of a stored note overtaken by another workstation, which audits or deletes the
    // note, or saves a change of its own, while the clerk types: the save is refused in the
    // note's words and writes nothing; the window leaves the change and shows the note as it is
    // stored (or none, when it is gone). Changed elsewhere, it saves once changed from there.
    void changeOvertaken_data() { test::addOvertakenRows(true); }
    void changeOvertaken()
    {
        QFETCH(int, by);
        using B = test::OvertakenBy;
        // The audit ships the note's 300 on the work order; the delete and a change leave it at 200.
        const double gd1 = by == B::Audited ? 500 : 200;
        auto f = newNoteForCustomer();
        const int first = lineRow(*f, 0);
        typeCell(*f, first, QStringLiteral("009"), QStringLiteral("GD1"));
        typeCell(*f, first, QStringLiteral("005"), QStringLiteral("300"));
        pressWith(*f, "bc", {QStringLiteral("单据存盘完毕! 发货单号:FH00000001")});
        const qint64 id = f->documentId();
        // The note as another workstation's window shows it, stored.
        const DeliveryNote stored = f->shownNote();
        QVERIFY(f->press(QStringLiteral("xg")));
        typeCell(*f, first, QStringLiteral("005"), QStringLiteral("250"));
        typeCell(*f, first + 1, QStringLiteral("001"), QStringLiteral("G01"));
        typeCell(*f, first + 1, QStringLiteral("005"), QStringLiteral("4"));
        if (by == B::Deleted) {
            QVERIFY(DeleteDeliveryNote(*conn, id).kind != OwnDeleteResult::Refused);
        } else if (by == B::Audited) {
            QVERIFY(AuditDeliveryNote(*conn, id, QStringLiteral("李四"), 2).ok());
        } else {
            DeliveryNote other = stored;
            QCOMPARE(other.lines.size(), 1);
            other.lines[0].quantity = 280;
            QVERIFY(SaveDeliveryNote(*conn, other, {QStringLiteral("王五"), QDate(2026, 5, 20), 4, 2}).ok());
        }
        pressWith(*f, "bc",
                  {by == B::Deleted       ? deliveryNoteGoneText
                       : by == B::Audited ? deliveryNoteLockedText
                                          : documentChangedText});
        QCOMPARE(f->operStatus(), QStringLiteral("1"));
        QCOMPARE(shipped("GD1"), gd1);
        if (by == B::Deleted) {
            QCOMPARE(count("SELECT COUNT(*) FROM Xs_ConsignBillMain"), 0);
            QCOMPARE(count("SELECT COUNT(*) FROM Xs_ConsignBillSub"), 0);
            QVERIFY(f->documentId() != id);
        } else {
            const double stored = by == B::Audited ? 300 : 280;
            QCOMPARE(f->documentId(), id);
            QCOMPARE(f->header().text(X::CheckerBox), by == B::Audited ? QStringLiteral("李四") : QString());
            QCOMPARE(test::cell(*f, first, "005").toDouble(), stored);
            QVERIFY(!f->lines().isLineUsed(first + 1));
            QCOMPARE(count("SELECT COUNT(*) FROM Xs_ConsignBillSub WHERE ConsignBillMainID = ? AND quantity = ?",
                           {id, stored}),
                     1);
            QCOMPARE(count("SELECT COUNT(*) FROM Xs_ConsignBillSub"), 1);
            if (by == B::Audited) {
                pressWith(*f, "shqs", {QStringLiteral("弃审完毕!")});
            } else {
                QVERIFY(f->press(QStringLiteral("xg")));
                typeCell(*f, first, QStringLiteral("005"), QStringLiteral("250"));
                pressWith(*f, "bc", {QStringLiteral("单据存盘完毕! 发货单号:FH00000001")});
                QCOMPARE(count("SELECT COUNT(*) FROM Xs_ConsignBillSub WHERE ConsignBillMainID = ? AND quantity = 250",
                               {id}),
                         1);
            }
        }
        QVERIFY(f->close());
    }

    // The work order cell's lookup (F2) opens the pick list in the mode that hands its choice
    // back: the cell gets the work order and the line its product.
    void workOrderCellLookup()
    {
        int modeSeen = -1;
        frame->setOwnLookupWindow([&modeSeen](const QString&, HandOver& handOver) {
            modeSeen = handOver.workOrderPickMode;
            if (handOver.workOrderPickMode != 2)
                return false;
            handOver.code = QStringLiteral("GD1");
            handOver.name = QStringLiteral("企业画册");
            return true;
        });
        auto f = newNoteForCustomer();
        frame->handOver().workOrderPickMode = 1;   // left behind by the feedback window
        LineGrid& g = f->lines();
        const int first = lineRow(*f, 0);
        g.setFocus();
        g.select(first, g.findColumn(QStringLiteral("009")));
        QTest::keyClick(&g, Qt::Key_F2);
        QCOMPARE(modeSeen, 2);
        QLineEdit* line = test::cellEditor(g);
        QVERIFY(line);
        QCOMPARE(line->text(), QStringLiteral("GD1"));
        QTest::keyClick(line, Qt::Key_Return);
        QCOMPARE(test::cell(*f, first, "009"), QStringLiteral("GD1"));
        QCOMPARE(test::cell(*f, first, "001"), QStringLiteral("P001"));
        QCOMPARE(test::cell(*f, first, "005"), QStringLiteral("800"));
        frame->setOwnLookupWindow({});
        f->lines().hideEditor();
        QVERIFY(f->press(QStringLiteral("fq")));
    }

    // What a changed cell is checked for, and what it says when refused.
    void cellChecks_data()
    {
        test::addCellRefusalColumns();
        QTest::newRow("unknown work order") << "009"
                                            << "GD9"
                                            << "此工单号不存在!" << true;
        QTest::newRow("unknown goods") << "001"
                                       << "X99"
                                       << "此货物编码不存在!" << true;
        // The sale goods hold no goods not for sale, and the lookup reads goods in use only.
        QTest::newRow("goods not for sale") << "001"
                                            << "G03"
                                            << "此货物编码不存在!" << true;
        QTest::newRow("stopped goods") << "001"
                                       << "G02"
                                       << "此货物编码不存在!" << true;
        QTest::newRow("goods twice") << "001"
                                     << "P001"
                                     << "不能重复录入货物!" << true;
        QTest::newRow("quantity not a number") << "005"
                                               << "1a"
                                               << "数据格式有误!" << false;
        QTest::newRow("negative price") << "006"
                                        << "-1"
                                        << "含税单价必须大于等于0!" << false;
        QTest::newRow("price not a number") << "006"
                                            << "1a"
                                            << "数据格式有误!" << false;
        QTest::newRow("negative amount") << "007"
                                         << "-1"
                                         << "总金额必须大于等于0!" << true;
    }
    // "dy" prints the stored note on the six-line delivery note form, with its unit prices and
    // amounts while "打印显示单价金额" is chosen (the window's first choice), without them after
    // "打印不显单价金额".
    void printKey_data()
    {
        QTest::addColumn<bool>("priced");
        QTest::newRow("prices shown") << true;
        QTest::newRow("prices left out") << false;
    }
    void printKey()
    {
        QFETCH(bool, priced);
        DeliveryNote n;
        n.ConsignDate = QDate(2026, 5, 20);
        n.cuscode = QStringLiteral("C01");
        n.lines = {DeliveryLine {QStringLiteral("G01"), 7, QString(), 2.5, 17.5, {}}};
        QCOMPARE(SaveDeliveryNote(*conn, n, {QStringLiteral("销售.张三"), QDate(2026, 5, 20), 4, 2}).kind,
                 OwnSaveResult::Done);
        auto f =
            openForm({.mode = QStringLiteral("2"), .id = n.id, .condition = QStringLiteral("1 = 1"), .values = {}});
        QVERIFY(f->pricedPrintOption()->isChecked());
        (priced ? f->pricedPrintOption() : f->unpricedPrintOption())->setChecked(true);
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("note.pdf"));
        QCOMPARE(test::previewToPdf([&] { QVERIFY(f->press(QStringLiteral("dy"))); }, pdf),
                 QStringLiteral("送货单预览"));
        const QString text = printtest::pdfText(pdf).simplified();
        QVERIFY2(text.contains(n.number) && text.contains(QStringLiteral("台历")), qPrintable(text));
        QCOMPARE(text.contains(QStringLiteral("17.5")), priced);
    }

    void cellChecks()
    {
        auto f = newNoteForCustomer();
        typeCell(*f, lineRow(*f, 0), QStringLiteral("001"), QStringLiteral("P001"));
        test::cellRefusedRow(*f, lineRow(*f, 1));
        if (QTest::currentTestFailed())
            return;
        // The refused text stays in its cell for correcting.
        QFETCH(QString, key);
        QFETCH(QString, text);
        QCOMPARE(f->cell(lineRow(*f, 1), key), text);
        f->lines().hideEditor();
        QVERIFY(f->press(QStringLiteral("fq")));
    }

    // Goods typed by code or name into a line: of goods of one name the sale goods' default
    // (DefaultFlag: a default auxiliary unit, or none at all) in use first, else the first in use
    // by code; goods stopped or not for sale are not found. Each goods: "code state [units]",
    // state in use, stopped or nosale; units: an auxiliary unit that is not the default.
    void goodsLookup_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("goods");
        QTest::addColumn<QString>("taken");   // empty: refused with "此货物编码不存在!"
        QTest::newRow("the default of one name") << "贺卡" << QStringList {"K01 inuse units", "K02 inuse"} << "K02";
        QTest::newRow("no default: the first") << "贺卡" << QStringList {"K01 inuse units", "K02 inuse units"} << "K01";
        QTest::newRow("a stopped default passed over")
            << "贺卡" << QStringList {"K01 stopped", "K02 inuse units"} << "K02";
        QTest::newRow("one for sale beside the default not")
            << "贺卡" << QStringList {"K01 nosale", "K02 inuse units"} << "K02";
        QTest::newRow("the code typed") << "K01" << QStringList {"K01 inuse units", "K02 inuse"} << "K01";
        QTest::newRow("all stopped") << "贺卡" << QStringList {"K01 stopped", "K02 stopped units"} << "";
        QTest::newRow("none for sale") << "贺卡" << QStringList {"K01 nosale", "K02 nosale"} << "";
    }
    void goodsLookup()
    {
        QFETCH(QString, typed);
        QFETCH(QStringList, goods);
        QFETCH(QString, taken);
        Connection& c = *conn;
        // A row that failed half way leaves nothing to the next.
        c.exec("DELETE FROM Gy_UnitConver WHERE mnumber IN ('K01', 'K02')");
        c.exec("DELETE FROM Gy_Material WHERE MNumber IN ('K01', 'K02')");
        for (const QString& g : goods) {
            const QStringList p = g.split(QLatin1Char(' '));
            c.exec("INSERT INTO Gy_Material (MNumber, MName, model, primaryunitname, issale, stopflag, consultprice) "
                   "VALUES (?, ?, 'A5', ?, ?, ?, 3)",
                   {p.at(0), QStringLiteral("贺卡"), QStringLiteral("张"), p.at(1) == QLatin1String("nosale") ? 0 : 1,
                    p.at(1) == QLatin1String("stopped") ? 1 : 0});
            if (p.size() > 2)
                c.exec("INSERT INTO Gy_UnitConver (mnumber, AssiUnitCode, AssiUnitName, ConverRate1, ConverRate2, "
                       "DefaultFlag) VALUES (?, 'HE', ?, 10, 1, 0)",
                       {p.at(0), QStringLiteral("盒")});
        }
        auto f = newNoteForCustomer();
        // Past the key filter, as a lookup or a paste leaves it.
        const int row = lineRow(*f, 0);
        const int col = f->lines().findColumn(QStringLiteral("001"));
        f->lines().setTextMatrix(row, 0, QStringLiteral("*"));
        f->setCell(row, QStringLiteral("001"), typed);
        if (taken.isEmpty()) {
            TestDialogScript script;
            script.message(QStringLiteral("此货物编码不存在!"));
            QVERIFY(!f->CheckLineCell(row, col));
            QVERIFY2(script.finished(), qPrintable(script.report()));
            QCOMPARE(f->cell(row, QStringLiteral("001")), typed);
        } else {
            QVERIFY(f->CheckLineCell(row, col));
            QCOMPARE(f->cell(row, QStringLiteral("001")), taken);
            QCOMPARE(f->cell(row, QStringLiteral("002")), QStringLiteral("贺卡"));
            QCOMPARE(f->cell(row, QStringLiteral("004")), QStringLiteral("张"));
            QCOMPARE(f->cell(row, QStringLiteral("006")), QStringLiteral("3"));
        }
        f->lines().hideEditor();
        QVERIFY(f->press(QStringLiteral("fq")));
        c.exec("DELETE FROM Gy_UnitConver WHERE mnumber IN ('K01', 'K02')");
        c.exec("DELETE FROM Gy_Material WHERE MNumber IN ('K01', 'K02')");
    }

    // Quantity, price and amount keep one another: the amount from the quantity and the
    // price, the price from the amount; a negative quantity passes.
    void amounts_data()
    {
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("amount");   // typed last when not empty
        QTest::addColumn<QString>("shownPrice");
        QTest::addColumn<QString>("shownAmount");
        QTest::newRow("quantity by price") << "3"
                                           << "2.5"
                                           << ""
                                           << "2.5"
                                           << "7.50";
        QTest::newRow("amount gives the price") << "3"
                                                << "2.5"
                                                << "9"
                                                << "3.00"
                                                << "9";
        QTest::newRow("negative quantity") << "-2"
                                           << "2.5"
                                           << ""
                                           << "2.5"
                                           << "-5.00";
        QTest::newRow("no price, no amount") << "3"
                                             << ""
                                             << ""
                                             << ""
                                             << "";
        QTest::newRow("amount without quantity") << ""
                                                 << "2"
                                                 << "9"
                                                 << "2"
                                                 << "";
    }
    void amounts()
    {
        QFETCH(QString, quantity);
        QFETCH(QString, price);
        QFETCH(QString, amount);
        QFETCH(QString, shownPrice);
        QFETCH(QString, shownAmount);
        auto f = newNoteForCustomer();
        const int row = lineRow(*f, 0);
        typeCell(*f, row, QStringLiteral("008"), QStringLiteral("x"));
        if (!quantity.isEmpty())
            typeCell(*f, row, QStringLiteral("005"), quantity);
        typeCell(*f, row, QStringLiteral("006"), price);
        if (!amount.isEmpty())
            typeCell(*f, row, QStringLiteral("007"), amount);
        QCOMPARE(f->cell(row, QStringLiteral("006")), shownPrice);
        QCOMPARE(f->cell(row, QStringLiteral("007")), shownAmount);
        f->lines().hideEditor();
        QVERIFY(f->press(QStringLiteral("fq")));
    }

    // The save refuses before it writes: a customer missing, no line, a line's goods gone; a
    // value too long rolls everything back, the counters too, and the note stays new.
    void saveRefusals()
    {
        auto f = openForm();
        pressWith(*f, "bc", {QStringLiteral("客户名称不能为空!")});
        typeBox(*f, X::CustomerBox, QStringLiteral("C01"));
        pressWith(*f, "bc", {QStringLiteral("单据分录行数不能为零!")});
        const int row = lineRow(*f, 0);
        typeCell(*f, row, QStringLiteral("001"), QStringLiteral("G01"));
        pressWith(*f, "bc", {QStringLiteral("(第 1 条单据分录)-数量不能为零!")});
        typeCell(*f, row, QStringLiteral("005"), QStringLiteral("2"));
        typeCell(*f, row + 1, QStringLiteral("009"), QStringLiteral("GD1"));
        // Goods no longer for sale by the time of the save.
        conn->exec("UPDATE Gy_Material SET issale = 0 WHERE MNumber = 'P001'");
        pressWith(*f, "bc", {QStringLiteral("(第 2 条单据分录)-此货物编码不存在!")});
        conn->exec("UPDATE Gy_Material SET issale = 1 WHERE MNumber = 'P001'");
        // A remark longer than its column on a third line put there past the cell checks.
        f->lines().hideEditor();
        f->lines().setTextMatrix(row + 2, 0, QStringLiteral("*"));
        f->setCell(row + 2, QStringLiteral("001"), QStringLiteral("G01"));
        f->setCell(row + 2, QStringLiteral("005"), QStringLiteral("1"));
        f->setCell(row + 2, QStringLiteral("008"), QString(201, QLatin1Char('x')));
        const QVariant idNow = value("SELECT IDNow FROM Gy_BillNumber WHERE BillCode = '1402'");
        pressWith(*f, "bc", {QStringLiteral("单据中第  3 条分录录入数据超出允许范围!")});
        QCOMPARE(f->operStatus(), QStringLiteral("2"));
        QCOMPARE(count("SELECT COUNT(*) FROM Xs_ConsignBillMain"), 0);
        QCOMPARE(value("SELECT IDNow FROM Gy_BillNumber WHERE BillCode = '1402'"), idNow);
        QCOMPARE(count("SELECT COUNT(*) FROM Gy_Maxnum WHERE BillCode = '1402' AND NowNumber > 1"), 0);
        // Given up: nothing written, nothing to print, the number proposed again.
        f->lines().hideEditor();
        QVERIFY(f->press(QStringLiteral("fq")));
        pressWith(*f, "dy", {QStringLiteral("没有要预览的内容!")});
        QVERIFY(f->press(QStringLiteral("xz")));
        QCOMPARE(f->header().text(X::NumberBox), QStringLiteral("FH00000001"));
        QVERIFY(f->press(QStringLiteral("fq")));
    }

    // A delivery address holding a NUL (pasted in; the box limits its length to the column's):
    // the save names the box, the note stays as typed, and no note or number is stored.
    void addressWithNulRefused()
    {
        auto f = newNoteForCustomer();
        const QString address = QStringLiteral("北京路") + QChar(0) + QStringLiteral("1 号");
        typeBoxChinese(*f, X::AddressBox, address);
        const int row = lineRow(*f, 0);
        typeCell(*f, row, QStringLiteral("001"), QStringLiteral("G01"));
        typeCell(*f, row, QStringLiteral("005"), QStringLiteral("2"));
        const QVariant idNow = value("SELECT IDNow FROM Gy_BillNumber WHERE BillCode = '1402'");
        pressWith(*f, "bc", {QStringLiteral("“送货地址”中含有不能保存的空字符!")});
        QCOMPARE(f->header().text(X::AddressBox), address);
        QCOMPARE(f->operStatus(), QStringLiteral("2"));
        QCOMPARE(count("SELECT COUNT(*) FROM Xs_ConsignBillMain"), 0);
        QCOMPARE(value("SELECT IDNow FROM Gy_BillNumber WHERE BillCode = '1402'"), idNow);
        f->lines().hideEditor();
        QVERIFY(f->press(QStringLiteral("fq")));
    }

    // The remark under the lines takes what its column holds and no more, typed or pasted; the
    // text before and after the caret stays.
    void remarkTakesItsColumn()
    {
        auto f = newNoteForCustomer();
        QPlainTextEdit* notes = f->notesBox();
        notes->setPlainText(QString());
        notes->setFocus();
        QTest::keyClicks(notes, QString(201, QLatin1Char('a')));
        QCOMPARE(notes->toPlainText().size(), 200);
        notes->setPlainText(QStringLiteral("货到验收"));
        QTextCursor c = notes->textCursor();
        c.setPosition(2);
        notes->setTextCursor(c);
        notes->insertPlainText(QString(300, QChar(0x5b57)));   // what a paste puts in
        const QString text = notes->toPlainText();
        QCOMPARE(text.size(), 200);
        QVERIFY(text.startsWith(QStringLiteral("货到")));
        QVERIFY(text.endsWith(QStringLiteral("验收")));
        f->lines().hideEditor();
        QVERIFY(f->press(QStringLiteral("fq")));
    }

    // Tab and Shift+Tab leave the remark box as they leave a text box: no tab character is typed
    // into the remark.
    void remarkLeftByTab_data()
    {
        QTest::addColumn<bool>("back");
        QTest::newRow("Tab") << false;
        QTest::newRow("Shift+Tab") << true;
    }
    void remarkLeftByTab()
    {
        QFETCH(bool, back);
        auto f = newNoteForCustomer();
        f->show();
        f->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(f.get()));
        QPlainTextEdit* notes = f->notesBox();
        notes->setPlainText(QStringLiteral("货到验收"));
        notes->setFocus();
        QCoreApplication::processEvents();
        QTest::keyClick(notes, Qt::Key_Tab, back ? Qt::ShiftModifier : Qt::NoModifier);
        QVERIFY(QApplication::focusWidget() != notes);
        QCOMPARE(notes->toPlainText(), QStringLiteral("货到验收"));
        f->lines().hideEditor();
        QVERIFY(f->press(QStringLiteral("fq")));
    }

    // The standing remark: saved as one row however often, spaces trimmed; cancel keeps it.
    void standingRemarkWindow()
    {
        conn->exec("INSERT INTO GY_bzxx (bzxx) VALUES ('A'), ('B')");
        auto f = openForm();
        QCOMPARE(f->notesBox()->toPlainText(), QStringLiteral("A"));
        TestDialogScript remark;
        remark.form<frmBZXX>([&](frmBZXX& w) {
            QCOMPARE(w.windowTitle(), QStringLiteral("备注信息"));
            QCOMPARE(w.text()->toPlainText(), QStringLiteral("A"));
            for (const char* t : {" 月结 ", "  款到发货  "}) {
                w.text()->setPlainText(QString::fromUtf8(t));
                TestDialogScript script;
                script.message(QStringLiteral("保存完毕!"));
                w.saveButton()->click();
                QVERIFY2(script.finished(), qPrintable(script.report()));
            }
            w.text()->setPlainText(QStringLiteral("不要"));
            w.cancelButton()->click();
        });
        QVERIFY(f->press(QStringLiteral("bzxx")));
        QVERIFY2(remark.finished(), qPrintable(remark.report()));
        QCOMPARE(count("SELECT COUNT(*) FROM GY_bzxx"), 1);
        QCOMPARE(value("SELECT bzxx FROM GY_bzxx").toString(), QStringLiteral("款到发货"));
        QVERIFY(f->press(QStringLiteral("fq")));
        QVERIFY(f->press(QStringLiteral("xz")));
        QCOMPARE(f->notesBox()->toPlainText(), QStringLiteral("款到发货"));
        QVERIFY(f->press(QStringLiteral("fq")));
    }

    // Opened from the list on one of its notes: shown, paged through the notes of the list's
    // condition; deleting one the form shows takes it to the next.
    void openedFromTheList()
    {
        DeliveryLogin who {frame->login().OperatorName, QDate(2026, 5, 20), 2, 2};
        QVector<qint64> ids;
        for (const char* customer : {"C01", "C01", "C01"}) {
            DeliveryNote n;
            n.ConsignDate = QDate(2026, 5, 20);
            n.cuscode = QString::fromLatin1(customer);
            n.lines = {{QStringLiteral("G01"), 1, {}, 2.5, 2.5, {}}};
            n.credit = ids.size() == 1;   // the second a credit sale
            QCOMPARE(SaveDeliveryNote(*conn, n, who).kind, OwnSaveResult::Done);
            ids << n.id;
        }
        auto f = openForm({.mode = QStringLiteral("2"),
                           .id = ids[1],
                           .condition = QStringLiteral("a.ConsignBillMainID <> ?"),
                           .values = {ids[2]}});
        QCOMPARE(f->operStatus(), QStringLiteral("1"));
        QCOMPARE(f->header().text(X::NumberBox), QStringLiteral("FH00000002"));
        QCOMPARE(f->header().text(X::CustomerBox), QStringLiteral("华光书局"));
        QCOMPARE(test::cell(*f, lineRow(*f, 0), "002"), QStringLiteral("台历"));
        QVERIFY(f->creditOption()->isChecked());
        QVERIFY(f->press(QStringLiteral("next")));
        QCOMPARE(f->documentId(), ids[1]);   // the last of the list's notes: shown again
        QVERIFY(f->press(QStringLiteral("first")));
        QCOMPARE(f->documentId(), ids[0]);
        QVERIFY(f->cashOption()->isChecked());
        QVERIFY(f->action(QStringLiteral("sc")) == nullptr || !f->action(QStringLiteral("sc"))->isVisible());
        test::keepShot(*f, QStringLiteral("delivery-note-from-list"));
        // From the function tree: a new note, paging through the notes of the login day (not the
        // sales returns), which the paging keys reach once the new note is given up.
        conn->exec("INSERT INTO Xs_ConsignBillMain (ConsignBillMainID, BillType, ConsignDate, returnsource) "
                   "VALUES (9001, 1, ?, 9001)",
                   {QDate(2026, 5, 20)});
        auto fresh = openForm();
        QCOMPARE(fresh->operStatus(), QStringLiteral("2"));
        QCOMPARE(fresh->idList(), ids);
        QVERIFY(!fresh->press(QStringLiteral("first")));
        QVERIFY(fresh->press(QStringLiteral("fq")));
        QVERIFY(fresh->press(QStringLiteral("last")));
        QCOMPARE(fresh->documentId(), ids[2]);
        conn->exec("DELETE FROM Xs_ConsignBillMain WHERE ConsignBillMainID = 9001");
    }

    // The list shows a note's figures as the clerk reads them: the quantity, the price and the
    // amount each at the login's decimals of its kind and grouped (here other than the account
    // set's two, so that a column shown as stored or at a fixed format fails), the totals of the
    // sum row as their column's lines, the date as a date.
    void listShowsFiguresAtTheLoginsDecimals()
    {
        DeliveryNote n;
        n.ConsignDate = QDate(2026, 5, 20);
        n.cuscode = QStringLiteral("C01");
        n.lines = {{QStringLiteral("P001"), 1234.5, {}, 1.5, 1851.75, {}}, {QStringLiteral("G01"), 2, {}, 2.5, 5, {}}};
        QCOMPARE(SaveDeliveryNote(*conn, n, {frame->login().OperatorName, QDate(2026, 5, 20), 2, 2}).kind,
                 OwnSaveResult::Done);
        const test::ShownDecimals decimals(frame->login(), {.amounts = 3, .quantities = 1, .prices = 4});
        auto o = test::openDocumentList<Xs_C_ConsignList, Xs_Ccx_ConsignList>(*frame);
        o.query->setText(0, kDate);
        test::runListQuery(o);
        const QStringList keys = {"001", "012", "013", "014"};
        QCOMPARE(test::shownListRow(*o.list, n.id, keys, 0), QStringLiteral("2026-05-20 1,234.5 1.5000 1,851.750"));
        QCOMPARE(test::shownListRow(*o.list, n.id, keys, 1), QStringLiteral("2026-05-20 2.0 2.5000 5.000"));
        const LayoutGrid& g = o.list->CxbbGrid;
        const int sum = g.rows() - 1;
        QCOMPARE(o.list->rowId(sum), 0);
        QCOMPARE(g.textDisplay(sum, g.findColumn(QStringLiteral("012"))), QStringLiteral("1,236.5"));
        QCOMPARE(g.textDisplay(sum, g.findColumn(QStringLiteral("014"))), QStringLiteral("1,856.750"));
    }

    // The list: a click on a line says its work order's quantities; its keys open the window
    // on the current note and on a new one, and a change offers the refresh.
    void listOpensTheWindow()
    {
        DeliveryLogin who {frame->login().OperatorName, QDate(2026, 5, 20), 2, 2};
        DeliveryNote n;
        n.ConsignDate = QDate(2026, 5, 20);
        n.cuscode = QStringLiteral("C01");
        n.lines = {{QStringLiteral("P001"), 300, QStringLiteral("GD1"), 1.5, 450, {}},
                   {QStringLiteral("G01"), 2, {}, 2.5, 5, {}}};
        QCOMPARE(SaveDeliveryNote(*conn, n, who).kind, OwnSaveResult::Done);
        auto o = test::openDocumentList<Xs_C_ConsignList, Xs_Ccx_ConsignList>(*frame);
        // A date range the wrong way round is refused and loads nothing.
        o.query->setText(0, QStringLiteral("2026-06-01"));
        {
            TestDialogScript script;
            script.message(QStringLiteral("发货单日期范围应由小到大!"));
            o.query->QdCommand->click();
            QVERIFY2(script.finished(), qPrintable(script.report()));
            QVERIFY(!o.list->Timer1->isActive());
        }
        o.query->setText(0, kDate);
        test::runListQuery(o);
        LayoutGrid& g = o.list->CxbbGrid;
        const int first = g.fixedRows();
        g.select(first, 2);
        emit g.click();
        QCOMPARE(o.list->Label1->text(), QStringLiteral("工单号: GD1 产品数量: 1000 发货数量: 200 未发数量: 800"));
        g.select(first + 1, 2);   // a line without a work order leaves the line as it was
        emit g.click();
        QCOMPARE(o.list->Label1->text(), QStringLiteral("工单号: GD1 产品数量: 1000 发货数量: 200 未发数量: 800"));
        conn->exec("UPDATE YW_printGD SET fhsl = 1200");
        QCOMPARE(workOrderShippedText(*conn, QStringLiteral("GD1")),
                 QStringLiteral("工单号: GD1 产品数量: 1000 发货数量: 1200 超发数量: 200"));
        QCOMPARE(workOrderShippedText(*conn, QStringLiteral("GD9")), QString());
        test::keepShot(*o.list, QStringLiteral("delivery-note-list"));

        // "Bill": the current note in the window, audited there; the list offers its refresh.
        g.select(first, 2);
        {
            TestDialogScript script;
            script.form<Xs_C_ConsignBill>([&](Xs_C_ConsignBill& w) {
                QCOMPARE(w.documentId(), n.id);
                QCOMPARE(w.operStatus(), QStringLiteral("1"));
                QVERIFY(w.press(QStringLiteral("shsh")));
                w.close();
            });
            script.message(QStringLiteral("审核完毕!"));
            script.message(QStringLiteral("发货单发生变化,是否刷新发货单列表?"));
            o.list->runKey(QStringLiteral("Bill"));
            QVERIFY2(script.finished(), qPrintable(script.report()));
        }
        QVERIFY(
            !value("SELECT Checker FROM Xs_ConsignBillMain WHERE ConsignBillMainID = ?", {n.id}).toString().isEmpty());
        // "xz": a new note; given up and closed, nothing changed and no refresh asked.
        {
            TestDialogScript script;
            script.form<Xs_C_ConsignBill>([&](Xs_C_ConsignBill& w) {
                QCOMPARE(w.operStatus(), QStringLiteral("2"));
                QVERIFY(w.press(QStringLiteral("fq")));
                w.close();
            });
            o.list->runKey(QStringLiteral("xz"));
            QVERIFY2(script.finished(), qPrintable(script.report()));
        }
        o.list->close();
    }
};

QTEST_MAIN(TstDeliveryNoteForm)
#include "tst_delivery_note_form.moc"
