// The sales return window and list driven as a clerk drives them, on a fresh account set: a
// return typed against an audited delivery note (its open lines and returnable quantities taken
// from it), a quantity above what is returnable refused, the line amounts following the typed
// values, saved under its number with its sales order links, printed to PDF, audited (the
// sales order lines follow) and unaudited; the list finds it under its conditions, opens it and
// deletes it with its links.

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

#include "common/delivery/delivery_note.h"
#include "common/frame/library_frame.h"
#include "common/print/preview_window.h"
#include "libs/business/sales_returns/sales_return_list.h"
#include "libs/business/sales_returns/xs_q_quit_ware.h"
#include "platform/db/connection.h"
#include "platform/dialogs/dialog_test.h"
#include "platform/print/print_output.h"
#include "tests/common/print/print_test_util.h"
#include "tests/support/document_list_test.h"
#include "tests/support/entry_form.h"
#include "tests/support/installation.h"
#include "tests/support/library_fixture.h"
#include "tests/support/screenshots.h"

using namespace qorv;
using namespace qorv::ordervale;
using test::typeBox;
using test::typeCell;
using X = Xs_Q_QuitWare;

namespace {

// The login date of the whole run: a new return shows it in its date box, and the list test uses
// it as its from date. It lies two days after the delivery note made in init().
const QString kDate = QStringLiteral("2026-05-20");

} // namespace

// Qt Test runs initTestCase() once and init() before each test, so the products, rights and login
// are shared while the delivery note, its order lines and the frame are made afresh. Returns are
// kept in the same Xs_ConsignBill tables as delivery notes, with negative quantities, so clearing
// those tables in init() also removes the returns of the test before.
class TstSalesReturnForm : public QObject, public test::LibraryFixture
{
    Q_OBJECT

    std::unique_ptr<LibraryFrame> frame;
    // Id and number of the audited note that init() makes; both change with each test, so read
    // them inside a test and do not keep them across tests.
    qint64 note_ = 0;
    QString noteNumber_;

    QVariant value(const QString& sql, const QVariantList& params = {}) { return conn->scalar(sql, params); }
    int count(const QString& sql, const QVariantList& params = {}) { return value(sql, params).toInt(); }
    double consigned(int sub)
    {
        return value("SELECT ConsignQuantity FROM Xs_OrderBillsub WHERE orderBillMainID = 1 AND orderBillsubID = ?", {sub})
            .toDouble();
    }

    // With no opening given, the window starts a new return; mode "2" with an id shows a stored
    // one.
    std::unique_ptr<X> openForm(const DocumentOpening& opening = {})
    {
        return test::openEntryForm<X>(*frame, 1200, 700, opening);
    }

    // Presses a key that is expected to raise exactly these messages in this order. The script has
    // to be filled before the press, because the messages come up while the key is still being
    // handled. A failed QVERIFY2 leaves only this helper: the test is marked failed, but its
    // caller runs on.
    void pressWith(X& f, const char* key, const QStringList& texts)
    {
        TestDialogScript script;
        for (const QString& t : texts)
            script.message(t);
        QVERIFY2(f.press(QString::fromLatin1(key)), key);
        QVERIFY2(script.finished(), qPrintable(script.report()));
    }

    // Grid row of the n-th line, counted from 0; the fixed heading rows come first.
    int lineRow(X& f, int n) { return f.lines().fixedRows() + n; }

    // A new return against the audited note: its number typed into box 2.
    std::unique_ptr<X> returnAgainstNote()
    {
        auto f = openForm();
        typeBox(*f, X::SourceBox, noteNumber_);
        return f;
    }

private slots:
    void initTestCase()
    {
        // A failure here ends initTestCase(), and Qt Test then skips the tests instead of running
        // them without an account set.
        QVERIFY2(!test::Installation::templateFile().isEmpty(), "the account-set template was not built");
        openAccountSetAs(QStringLiteral("DBRETURNFORM"), QStringLiteral("张三"), QStringLiteral("销售"));
        for (const char* key : {"Xs_Q_QuitWareList", "Xs_Q_QuitWareListEdit", "Xs_Q_QuitWareEdit", "Xs_Q_QuitWareCheck"})
            test::Installation::grantRight(*conn, QStringLiteral("01"), QString::fromLatin1(key));
        addCalendar(*conn, 2026);
        Connection& c = *conn;
        c.exec("INSERT INTO Gy_Customer (CusCode, CusName) VALUES ('C01', ?)", {QStringLiteral("华光书局")});
        c.exec("INSERT INTO Gy_Material (MNumber, MName, model, primaryunitname, saleunitname, issale, stopflag, "
               "consultprice) VALUES ('P001', ?, 'A4', ?, ?, 1, 0, 10), ('G01', ?, 'A5', ?, ?, 1, 0, 2.5)",
               {QStringLiteral("企业画册"), QStringLiteral("本"), QStringLiteral("本"), QStringLiteral("台历"),
                QStringLiteral("本"), QStringLiteral("本")});
        // The frame that init() starts works under this login, so it is saved here, before the
        // first init().
        saveLogin(QStringLiteral("001"), QStringLiteral("01"), kDate);
    }
    void cleanupTestCase()
    {
        // The frame works on the account set, so it is destroyed before the set is closed.
        frame.reset();
        closeAccountSet();
    }
    void init()
    {
        test::startFrame(frame, Library::Ordervale);
        // Links go before lines and lines before their heads. The table name is put into the text
        // because an SQL parameter can stand for a value but not for a table.
        for (const char* t : {"Xs_OrderConsign", "Xs_ConsignBillSub", "Xs_ConsignBillMain", "Xs_OrderBillsub"})
            conn->exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
        conn->exec("DELETE FROM Sys_RoleRole");
        conn->exec("INSERT INTO Sys_RoleRole (RoleCode, RoleCodeSub) VALUES ('01', '01')");
        // An audited note: 10 albums at 11.7 going to sales order lines (1, 1) for 6 and (1, 2)
        // for 4, 5 calendars at 2.34.
        DeliveryNote n;
        n.ConsignDate = QDate(2026, 5, 18);
        n.cuscode = QStringLiteral("C01");
        n.lines = {{QStringLiteral("P001"), 10, {}, 11.7, 117, {}}, {QStringLiteral("G01"), 5, {}, 2.34, 11.7, {}}};
        // Saving fills in n.id and n.number, which the audit, the SQL below and the two members
        // rely on.
        QCOMPARE(SaveDeliveryNote(*conn, n, {frame->login().OperatorName, QDate(2026, 5, 18), 2, 2}).kind,
                 OwnSaveResult::Saved);
        QVERIFY(AuditDeliveryNote(*conn, n.id, QStringLiteral("甲"), 2).ok());
        // The rate is what separates net from gross in the form: 11.7 / 1.17 = 10 for the albums
        // and 2.34 / 1.17 = 2 for the calendars.
        conn->exec("UPDATE Xs_ConsignBillSub SET taxrate = 0.17 WHERE ConsignBillMainID = ?", {n.id});
        // Only the album line is linked to sales orders, and 6 + 4 makes up its 10 pieces. The
        // calendar line has no link, so returning calendars moves no order line.
        conn->exec("INSERT INTO Xs_OrderConsign (ConsignBillMainID, consignbillsubid, orderBillMainID, orderBillsubID, "
                   "quantity) VALUES (?, 1, 1, 1, 6), (?, 1, 1, 2, 4)",
                   {n.id, n.id});
        // These figures agree with the links: 6 x 11.7 = 70.2 and 4 x 11.7 = 46.8. Change the two
        // statements together.
        conn->exec("INSERT INTO Xs_OrderBillsub (orderBillMainID, orderBillsubID, ConsignQuantity, ConsignMoney, "
                   "CapConsignMoney) VALUES (1, 1, 6, 70.2, 70.2), (1, 2, 4, 46.8, 46.8)");
        note_ = n.id;
        noteNumber_ = n.number;
    }

    // The whole road of a return, typed and pressed as the clerk does.
    void returnRoad()
    {
        auto f = returnAgainstNote();
        HeaderBoxPanel& h = f->header();
        QCOMPARE(f->operStatus(), QStringLiteral("2"));
        QVERIFY(h.text(X::NumberBox).startsWith(QLatin1String("XT")));
        QCOMPARE(h.text(X::DateBox), kDate);
        // A box shows a number or name as its text and keeps the key behind it, here the note's id
        // and below the customer's code, as its tag.
        QCOMPARE(h.tag(X::SourceBox), QString::number(note_));
        QCOMPARE(h.text(X::CustomerBox), QStringLiteral("华光书局"));
        QCOMPARE(h.tag(X::CustomerBox), QStringLiteral("C01"));
        // The note's open lines, each with what is returnable.
        const int first = lineRow(*f, 0), second = lineRow(*f, 1);
        QCOMPARE(test::cell(*f, first, "001"), QStringLiteral("P001"));
        QCOMPARE(test::cell(*f, first, "002"), QStringLiteral("企业画册"));
        // Column 005 is what can be returned and 006 what is returned, preset to the full 10. 013
        // is the net price, 009 the amount with tax, and 019 the note's line the row came from.
        QCOMPARE(test::cell(*f, first, "005"), QStringLiteral("10"));
        QCOMPARE(test::cell(*f, first, "006"), QStringLiteral("10"));
        QCOMPARE(test::cell(*f, first, "013"), QStringLiteral("10.00"));
        QCOMPARE(test::cell(*f, first, "009"), QStringLiteral("117.00"));
        QCOMPARE(test::cell(*f, first, "019"), QStringLiteral("1"));
        QCOMPARE(test::cell(*f, second, "001"), QStringLiteral("G01"));
        QCOMPARE(test::cell(*f, second, "019"), QStringLiteral("2"));
        // More than returnable is refused; 7 makes the amounts follow.
        {
            TestDialogScript script;
            script.message(salesReturnTooMuchText);
            typeCell(*f, first, QStringLiteral("006"), QStringLiteral("11"));
            QVERIFY2(script.finished(), qPrintable(script.report()));
        }
        // The refused entry may leave its editor open, so it is put away and the cell set back to
        // 10; the 7 is then typed from a valid state.
        f->lines().hideEditor();
        f->setCell(first, QStringLiteral("006"), QStringLiteral("10"));
        typeCell(*f, first, QStringLiteral("006"), QStringLiteral("7"));
        // With tax 7 x 11.7 = 81.90, net 7 x 10 = 70.00, and the tax is the difference, 11.90.
        QCOMPARE(test::cell(*f, first, "009"), QStringLiteral("81.90"));
        QCOMPARE(test::cell(*f, first, "010"), QStringLiteral("70.00"));
        QCOMPARE(test::cell(*f, first, "008"), QStringLiteral("11.90"));
        // The net amount typed: price without tax, tax, price with tax and total follow.
        typeCell(*f, second, QStringLiteral("010"), QStringLiteral("10"));
        // The quantity stays 5: 10 / 5 = 2.00 net, 10 x 0.17 = 1.70 tax, 2.00 x 1.17 = 2.34 with
        // tax, and 5 x 2.34 = 11.70 in all.
        QCOMPARE(test::cell(*f, second, "013"), QStringLiteral("2.00"));
        QCOMPARE(test::cell(*f, second, "008"), QStringLiteral("1.70"));
        QCOMPARE(test::cell(*f, second, "007"), QStringLiteral("2.34"));
        QCOMPARE(test::cell(*f, second, "009"), QStringLiteral("11.70"));
        test::keepShot(*f, QStringLiteral("sales-return-entered"));

        // Read before saving, since the expected message contains it; the test thus also holds the
        // save to the number already shown.
        const QString number = h.text(X::NumberBox);
        pressWith(*f, "bc", {salesReturnSavedText + number});
        // The state goes from "2", a return not yet saved, to "1" once it is stored.
        QCOMPARE(f->operStatus(), QStringLiteral("1"));
        const qint64 id = f->documentId();
        QVERIFY(id > 0);
        // Typed as 7 but stored as -7, while the note's own line counts the same pieces as a
        // positive backquantity. That count rises on saving, before any audit.
        QCOMPARE(value("SELECT quantity FROM Xs_ConsignBillSub WHERE ConsignBillMainID = ? AND ConsignBillSubID = 1", {id})
                     .toDouble(),
                 -7.0);
        QCOMPARE(value("SELECT returnsource FROM Xs_ConsignBillMain WHERE ConsignBillMainID = ?", {id}).toLongLong(), note_);
        QCOMPARE(value("SELECT backquantity FROM Xs_ConsignBillSub WHERE ConsignBillMainID = ? AND ConsignBillSubID = 1",
                       {note_})
                     .toDouble(),
                 7.0);
        // The 5 calendars are returned too, but have no order link, so the links come to -7 and
        // not -12.
        QCOMPARE(value("SELECT SUM(quantity) FROM Xs_OrderConsign WHERE ConsignBillMainID = ?", {id}).toDouble(), -7.0);

        // Printed: the header and both lines.
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("sales-return.pdf"));
        TestDialogScript preview;
        // The handler runs while the preview is open: it writes the PDF from the preview's own
        // pages and then closes the window with "fh", so that the press below can return.
        preview.form<DY_Tybbyldy>([&](DY_Tybbyldy& shown) {
            QString why;
            QVERIFY2(writePdf(shown.Tydy(), pdf, {}, &why), qPrintable(why));
            shown.key(QStringLiteral("fh"))->trigger();
        });
        QVERIFY(f->press(QStringLiteral("yl")));
        QVERIFY2(preview.finished(), qPrintable(preview.report()));
        const QString text = printtest::pdfText(pdf).simplified();
        for (const QString& expected : {QStringLiteral("销售退货单"), number, QStringLiteral("华光书局"),
                                        QStringLiteral("企业画册"), QStringLiteral("台历")})
            QVERIFY2(text.contains(expected), qPrintable(text));
        if (const QString keep = test::screenshotDir(); !keep.isEmpty()) {
            // QFile::copy() does not overwrite, so a picture kept by an earlier run is removed
            // first.
            QFile::remove(QDir(keep).filePath(QStringLiteral("sales-return.pdf")));
            QFile::copy(pdf, QDir(keep).filePath(QStringLiteral("sales-return.pdf")));
        }

        // Audited: the sales order lines lose what came back; no change while audited.
        pressWith(*f, "shsh", {salesReturnAuditDoneText});
        QCOMPARE(h.text(X::CheckerBox), frame->login().OperatorName);
        QCOMPARE(consigned(1), 0.0);
        QCOMPARE(consigned(2), 3.0);
        pressWith(*f, "xg", {salesReturnLockedText});
        test::keepShot(*f, QStringLiteral("sales-return-audited"));
        pressWith(*f, "shqs", {salesReturnUnauditDoneText});
        QCOMPARE(consigned(1), 6.0);
        QCOMPARE(consigned(2), 4.0);

        // Shown again from the database: positive values, the returnable quantity before it.
        auto again = openForm({.mode = QStringLiteral("2"), .id = id});
        QCOMPARE(test::cell(*again, lineRow(*again, 0), "006"), QStringLiteral("7"));
        // The note already counts these 7 as returned, yet 10 is shown: a stored return's own
        // pieces are not held against it.
        QCOMPARE(test::cell(*again, lineRow(*again, 0), "005"), QStringLiteral("10"));
        QCOMPARE(test::cell(*again, lineRow(*again, 0), "009"), QStringLiteral("81.9"));
        QCOMPARE(again->header().text(X::SourceBox), noteNumber_);
        QVERIFY(f->close());
        // close() does not destroy the window, as `f` still owns it, so the flag can be read
        // afterwards.
        QVERIFY(f->documentChanged());
    }

    // The list: the return's lines under its conditions; it opens the return and deletes it
    // with its sales order links and the quantities it took from the note.
    void listFindsOpensDeletes()
    {
        auto f = returnAgainstNote();
        typeCell(*f, lineRow(*f, 0), QStringLiteral("006"), QStringLiteral("3"));
        const QString number = f->header().text(X::NumberBox);
        pressWith(*f, "bc", {salesReturnSavedText + number});
        const qint64 id = f->documentId();
        f->close();

        auto o = test::openDocumentList<Xs_Q_QuitWareList, Xs_Qcx_QuitWareList>(*frame);
        // Moving only the from date to June puts it after the to date the dialog opened with,
        // which makes the range a reversed one.
        o.query->setText(0, QStringLiteral("2026-06-01"));
        {
            TestDialogScript script;
            script.message(QStringLiteral("退货单日期范围应由小到大!"));
            o.query->QdCommand->click();
            QVERIFY2(script.finished(), qPrintable(script.report()));
        }
        o.query->setText(0, kDate);
        o.query->setText(2, QStringLiteral("C01"));
        test::runListQuery(o);
        QCOMPARE(test::listedDocumentIds(*o.list), QList<qint64>{id});
        // Only the album quantity was changed, to 3; the calendar line kept its preset 5, so the
        // return has two rows.
        QCOMPARE(test::listedRows(*o.list, id), 2);
        QCOMPARE(test::listedCell(*o.list, id, "011"), QStringLiteral("3"));
        // Base-currency values of a return without a currency: its own.
        QCOMPARE(test::listedCell(*o.list, id, "013"), QStringLiteral("11.7"));
        // 3 x 11.7 = 35.1; the list shows the quantity and amount as positive although they are
        // stored negative.
        QCOMPARE(test::listedCell(*o.list, id, "014"), QStringLiteral("35.1"));
        QCOMPARE(test::listedCell(*o.list, id, "003"), noteNumber_);
        test::keepShot(*o.list, QStringLiteral("sales-return-list"));
        // A return number typed: that return alone.
        o.query->setText(3, QStringLiteral("XT99999999"));
        test::runListQuery(o);
        QCOMPARE(test::listedDocumentIds(*o.list), QList<qint64>{});
        o.query->setText(3, number);
        // The return was saved but never audited: option 1 lists it, option 2 leaves it out, and
        // option 0 lists it again.
        o.query->OptCheck(1)->setChecked(true);
        test::runListQuery(o);
        QCOMPARE(test::listedDocumentIds(*o.list), QList<qint64>{id});
        o.query->OptCheck(2)->setChecked(true);
        test::runListQuery(o);
        QCOMPARE(test::listedDocumentIds(*o.list), QList<qint64>{});
        o.query->OptCheck(0)->setChecked(true);
        // The number is cleared and the query run again so that the return is back in the grid for
        // the two keys below.
        o.query->setText(3, QString());
        test::runListQuery(o);
        QCOMPARE(test::listedDocumentIds(*o.list), QList<qint64>{id});

        // "Bill": the return in the window.
        LayoutGrid& g = o.list->CxbbGrid;
        // Both "Bill" and "sc" work on the selected row, here the first data row.
        g.select(g.fixedRows(), 2);
        {
            TestDialogScript script;
            script.form<Xs_Q_QuitWare>([&](Xs_Q_QuitWare& w) {
                QCOMPARE(w.documentId(), id);
                QCOMPARE(w.header().text(X::NumberBox), number);
                w.close();
            });
            o.list->runKey(QStringLiteral("Bill"));
            QVERIFY2(script.finished(), qPrintable(script.report()));
        }
        // "sc": deleted with its links; the note has its pieces back.
        {
            TestDialogScript script;
            // No answer is given for the question, so the script's default is used; the checks
            // below show that it confirms the deletion.
            script.message(QStringLiteral("请确认是否删除当前退货单?"));
            o.list->runKey(QStringLiteral("sc"));
            QVERIFY2(script.finished(), qPrintable(script.report()));
        }
        QCOMPARE(count("SELECT COUNT(*) FROM Xs_ConsignBillMain WHERE ConsignBillMainID = ?", {id}), 0);
        QCOMPARE(count("SELECT COUNT(*) FROM Xs_OrderConsign WHERE ConsignBillMainID = ?", {id}), 0);
        // Summed over both lines of the note, so the 3 albums and the 5 calendars must both have
        // been given back.
        QCOMPARE(value("SELECT SUM(backquantity) FROM Xs_ConsignBillSub WHERE ConsignBillMainID = ?", {note_}).toDouble(),
                 0.0);
        // No query is run here: the list has to drop the deleted return by itself.
        QCOMPARE(test::listedDocumentIds(*o.list), QList<qint64>{});
        o.list->close();
    }
};

QTEST_MAIN(TstSalesReturnForm)
#include "tst_sales_return_form.moc"
