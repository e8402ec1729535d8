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
#include <QLineEdit>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

#include "common/documents/delivery/delivery_note.h"
#include "common/forms/controls/ftextbox.h"
#include "common/forms/frame/library_frame.h"
#include "common/forms/print/preview_window.h"
#include "libs/business/sales_returns/sales_return_list.h"
#include "libs/business/sales_returns/xs_q_quit_ware.h"
#include "libs/business/surveys/xs_cus_idea_back.h"
#include "platform/db/connection.h"
#include "platform/dialogs/dialog_test.h"
#include "platform/print/print_output.h"
#include "tests/support/print_test_util.h"
#include "tests/support/document_list_test.h"
#include "tests/support/entry_form.h"
#include "tests/support/installation.h"
#include "tests/support/key_presses.h"
#include "tests/support/library_fixture.h"
#include "tests/support/overtaken.h"
#include "tests/support/screenshots.h"
#include "tests/support/shown_decimals.h"
#include "tests/support/toolbar_places.h"

using namespace qorv;
using namespace qorv::ordervale;
using test::typeBox;
using test::typeCell;
using X = Xs_Q_QuitWare;

namespace {

const QString kDate = QStringLiteral("2026-05-20");

}   // namespace

class TstSalesReturnForm : public QObject, public test::LibraryFixture
{
    Q_OBJECT

    std::unique_ptr<LibraryFrame> frame;
    qint64 note_ = 0;
    QString noteNumber_;

    QVariant value(const QString& sql, const QVariantList& params = {}) { return conn->scalar(sql, params); }
    int count(const QString& sql, const QVariantList& params = {}) { return value(sql, params).toInt(); }
    double consigned(int sub)
    {
        return value("SELECT ConsignQuantity FROM Xs_OrderBillsub WHERE orderBillMainID = 1 AND orderBillsubID = ?",
                     {sub})
            .toDouble();
    }

    std::unique_ptr<X> openForm(const DocumentOpening& opening = {})
    {
        return test::openEntryForm<X>(*frame, 1200, 700, opening);
    }

    void pressWith(X& f, const char* key, const QStringList& texts)
    {
        TestDialogScript script;
        for (const QString& t : texts)
            script.message(t);
        QVERIFY2(f.press(QString::fromLatin1(key)), key);
        QVERIFY2(script.finished(), qPrintable(script.report()));
    }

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
        QVERIFY2(!test::Installation::templateFile().isEmpty(), "the account-set template was not built");
        openAccountSetAs(QStringLiteral("DBRETURNFORM"), QStringLiteral("张三"), QStringLiteral("销售"));
        for (const char* key :
             {"Xs_Q_QuitWareList", "Xs_Q_QuitWareListEdit", "Xs_Q_QuitWareEdit", "Xs_Q_QuitWareCheck"})
            test::Installation::grantRight(*conn, QStringLiteral("01"), QString::fromLatin1(key));
        addCalendar(*conn, 2026);
        Connection& c = *conn;
        c.exec("INSERT INTO Gy_Customer (CusCode, CusName) VALUES ('C01', ?)", {QStringLiteral("华光书局")});
        c.exec("INSERT INTO Gy_Material (MNumber, MName, model, primaryunitname, saleunitname, issale, stopflag, "
               "consultprice) VALUES ('P001', ?, 'A4', ?, ?, 1, 0, 10), ('G01', ?, 'A5', ?, ?, 1, 0, 2.5)",
               {QStringLiteral("企业画册"), QStringLiteral("本"), QStringLiteral("本"), QStringLiteral("台历"),
                QStringLiteral("本"), QStringLiteral("本")});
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
        QCOMPARE(SaveDeliveryNote(*conn, n, {frame->login().OperatorName, QDate(2026, 5, 18), 2, 2}).kind,
                 OwnSaveResult::Done);
        QVERIFY(AuditDeliveryNote(*conn, n.id, QStringLiteral("甲"), 2).ok());
        conn->exec("UPDATE Xs_ConsignBillSub SET taxrate = 0.17 WHERE ConsignBillMainID = ?", {n.id});
        conn->exec("INSERT INTO Xs_OrderConsign (ConsignBillMainID, consignbillsubid, orderBillMainID, orderBillsubID, "
                   "quantity) VALUES (?, 1, 1, 1, 6), (?, 1, 1, 2, 4)",
                   {n.id, n.id});
        conn->exec("INSERT INTO Xs_OrderBillsub (orderBillMainID, orderBillsubID, ConsignQuantity, ConsignMoney, "
                   "CapConsignMoney) VALUES (1, 1, 6, 70.2, 70.2), (1, 2, 4, 46.8, 46.8)");
        note_ = n.id;
        noteNumber_ = n.number;
    }

    // The sale kind stands at the top right of the header area, beside the title, and follows
    // the area when the window is resized.
    void saleKindAtTheTopRight()
    {
        auto f = openForm();
        QWidget& area = f->headerArea();
        const QWidget* sale = area.findChild<QWidget*>(QStringLiteral("XsFlag"));
        QVERIFY(sale);
        for (const int width : {1200, 1000}) {
            f->resize(width, 700);
            QCOMPARE(sale->geometry(), QRect(area.width() - 170, 7, 150, 22));
        }
    }

    // The whole road of a return, typed and pressed as the clerk does.
    void returnRoad()
    {
        auto f = returnAgainstNote();
        HeaderBoxPanel& h = f->header();
        QCOMPARE(f->operStatus(), QStringLiteral("2"));
        QVERIFY(h.text(X::NumberBox).startsWith(QLatin1String("XT")));
        QCOMPARE(h.text(X::DateBox), kDate);
        QCOMPARE(h.tag(X::SourceBox), QString::number(note_));
        QCOMPARE(h.text(X::CustomerBox), QStringLiteral("华光书局"));
        QCOMPARE(h.tag(X::CustomerBox), QStringLiteral("C01"));
        // The note's open lines, each with what is returnable.
        const int first = lineRow(*f, 0), second = lineRow(*f, 1);
        QCOMPARE(test::cell(*f, first, "001"), QStringLiteral("P001"));
        QCOMPARE(test::cell(*f, first, "002"), QStringLiteral("企业画册"));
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
        f->lines().hideEditor();
        f->setCell(first, QStringLiteral("006"), QStringLiteral("10"));
        typeCell(*f, first, QStringLiteral("006"), QStringLiteral("7"));
        QCOMPARE(test::cell(*f, first, "009"), QStringLiteral("81.90"));
        QCOMPARE(test::cell(*f, first, "010"), QStringLiteral("70.00"));
        QCOMPARE(test::cell(*f, first, "008"), QStringLiteral("11.90"));
        // The net amount typed: price without tax, tax, price with tax and total follow.
        typeCell(*f, second, QStringLiteral("010"), QStringLiteral("10"));
        QCOMPARE(test::cell(*f, second, "013"), QStringLiteral("2.00"));
        QCOMPARE(test::cell(*f, second, "008"), QStringLiteral("1.70"));
        QCOMPARE(test::cell(*f, second, "007"), QStringLiteral("2.34"));
        QCOMPARE(test::cell(*f, second, "009"), QStringLiteral("11.70"));
        test::keepShot(*f, QStringLiteral("sales-return-entered"));

        const QString number = h.text(X::NumberBox);
        pressWith(*f, "bc", {salesReturnSavedText + number});
        QCOMPARE(f->operStatus(), QStringLiteral("1"));
        const qint64 id = f->documentId();
        QVERIFY(id > 0);
        QCOMPARE(
            value("SELECT quantity FROM Xs_ConsignBillSub WHERE ConsignBillMainID = ? AND ConsignBillSubID = 1", {id})
                .toDouble(),
            -7.0);
        QCOMPARE(value("SELECT returnsource FROM Xs_ConsignBillMain WHERE ConsignBillMainID = ?", {id}).toLongLong(),
                 note_);
        QCOMPARE(
            value("SELECT backquantity FROM Xs_ConsignBillSub WHERE ConsignBillMainID = ? AND ConsignBillSubID = 1",
                  {note_})
                .toDouble(),
            7.0);
        QCOMPARE(value("SELECT SUM(quantity) FROM Xs_OrderConsign WHERE ConsignBillMainID = ?", {id}).toDouble(), -7.0);

        // Printed: the header and both lines.
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("sales-return.pdf"));
        TestDialogScript preview;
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
        QCOMPARE(test::cell(*again, lineRow(*again, 0), "005"), QStringLiteral("10"));
        QCOMPARE(test::cell(*again, lineRow(*again, 0), "009"), QStringLiteral("81.9"));
        QCOMPARE(again->header().text(X::SourceBox), noteNumber_);
        QVERIFY(f->close());
        QVERIFY(f->documentChanged());
    }

    // A note's header and lines as the return takes them: a short serial typed into box 2 is
    // completed into the note's number; sale type, currency and rate, fetcher, final customer,
    // transport way and carrier come with the customer; the lines bring their auxiliary unit,
    // quantity and rates and their reference cost. From then on the goods are the note's: a
    // goods code typed over a line does not take, no line is started under them; emptying box 2
    // gives the goods column back (and the insert key, out of sight under the note's lines).
    void linesAndHeaderFromTheNote()
    {
        Connection& c = *conn;
        c.exec("INSERT INTO Gy_ForeignCurrency (ForeignCurrCode, ForeignCurrName, AccRate, ConVertFlag) "
               "VALUES ('12', ?, 6.5, 0)",
               {QStringLiteral("美元")});
        c.exec("INSERT INTO Gy_TransferWay (TransferWayCode, TransferWayName) VALUES ('01', ?)",
               {QStringLiteral("汽运")});
        c.exec("INSERT INTO Gy_TransferCompany (TranCompanyCode, TranCompanyName) VALUES ('T01', ?)",
               {QStringLiteral("顺达物流")});
        c.exec("INSERT INTO Gy_Customer (CusCode, CusName) VALUES ('C02', ?)", {QStringLiteral("新华书店")});
        c.exec("INSERT INTO Gy_UnitConver (mnumber, AssiUnitCode, AssiUnitName, ConverRate1, ConverRate2) "
               "VALUES ('P001', 'X', ?, 5, 1)",
               {QStringLiteral("箱")});
        c.exec(
            "UPDATE Xs_ConsignBillMain SET SellTypeCode = 3, foreigncurrcode = '12', exchrate = 6.4, ConVertFlag = 0, "
            "fetchperson = ?, FinallyCusCode = 'C02', TransferWayCode = '01', TranCompanyCode = 'T01' "
            "WHERE ConsignBillMainID = ?",
            {QStringLiteral("王五"), note_});
        c.exec("UPDATE Xs_ConsignBillSub SET Assiunitcode = 'X', AssiQuan = 2, ConverRate1 = 5, ConverRate2 = 1, "
               "consultcost = 8 WHERE ConsignBillMainID = ? AND wareCode = 'P001'",
               {note_});
        auto f = openForm();
        HeaderBoxPanel& h = f->header();
        typeBox(*f, X::SourceBox, QString::number(noteNumber_.mid(2).toInt()));
        QCOMPARE(h.text(X::SourceBox), noteNumber_);
        const QList<QPair<int, QStringList>> boxes = {
            {X::SellTypeBox, {"3", "3"}},
            {X::CurrencyBox, {QStringLiteral("美元"), "12"}},
            {X::RateBox, {"6.4", "0"}},
            {X::FinalCustomerBox, {QStringLiteral("新华书店"), "C02"}},
            {X::TransferWayBox, {QStringLiteral("汽运"), "01"}},
            {X::CarrierBox, {QStringLiteral("顺达物流"), "T01"}},
        };
        for (const auto& [box, want] : boxes) {
            QCOMPARE(h.text(box), want.at(0));
            QCOMPARE(h.tag(box), want.at(1));
        }
        QCOMPARE(h.text(X::FetcherBox), QStringLiteral("王五"));
        const int first = lineRow(*f, 0), second = lineRow(*f, 1);
        for (const auto& [key, want] : QList<QPair<const char*, QString>> {
                 {"014", QStringLiteral("箱")}, {"016", "5"}, {"017", "1"}, {"018", "X"}, {"020", "8"}})
            QCOMPARE(test::cell(*f, first, key), want);
        // 10 returnable at 5 to the box: 2 boxes.
        QCOMPARE(test::cell(*f, first, "015"), QStringLiteral("2"));

        LineGrid& g = f->lines();
        const auto goodsTyped = [&] { return g.layout().column(g.findColumn(QStringLiteral("001"))).Edit; };
        typeCell(*f, first, QStringLiteral("001"), QStringLiteral("G01"));
        QCOMPARE(test::cell(*f, first, "001"), QStringLiteral("P001"));
        QVERIFY(!goodsTyped());
        const int spare = lineRow(*f, 2);
        typeCell(*f, spare, QStringLiteral("006"), QStringLiteral("1"));
        QVERIFY(!f->lines().isLineUsed(spare));
        QVERIFY(!f->cashOption()->isEnabled());
        QVERIFY(!f->action(QStringLiteral("zh"))->isVisible());

        test::emptyBox(*f, X::SourceBox);
        QVERIFY(h.tag(X::SourceBox).isEmpty());
        QCOMPARE(test::cell(*f, second, "001"), QStringLiteral("G01"));
        QVERIFY(f->cashOption()->isEnabled());
        QVERIFY(goodsTyped());
        QVERIFY(f->action(QStringLiteral("zh"))->isVisible());
    }

    // Filling the return from the note hides the insert key; every other key stays where it
    // stood, 增行's place stays empty, a click where 保存 stood presses 保存, and Insert does not
    // insert a line among the note's. Emptying box 2 brings the key back into its own place,
    // disabled as a new return has it: Insert still inserts nothing.
    void noteLeavesEveryKeyInPlace()
    {
        auto f = openForm();
        QToolBar& bar = *f->toolbar();
        test::settleBar(bar);
        const test::KeyPlaces before = test::keyPlaces(bar);
        QVERIFY(before.contains(QStringLiteral("zh")));
        QVERIFY(before.contains(QStringLiteral("bc")));

        typeBox(*f, X::SourceBox, noteNumber_);
        test::settleBar(bar);
        QVERIFY(!f->action(QStringLiteral("zh"))->isVisible());
        const test::KeyPlaces filled = test::keyPlaces(bar);
        QCOMPARE(test::movedKeys(before, filled), QStringList());
        QCOMPARE(filled.size(), before.size() - 1);
        QVERIFY(test::placeEmpty(bar, before.value(QStringLiteral("zh"))));
        QCOMPARE(bar.childAt(before.value(QStringLiteral("bc")).center()),
                 bar.widgetForAction(f->action(QStringLiteral("bc"))));

        const int first = lineRow(*f, 0);
        f->pointAtLine(1);
        QTest::keyClick(&f->lines(), Qt::Key_Insert);
        QCOMPARE(test::cell(*f, first, "001"), QStringLiteral("P001"));
        QVERIFY(!f->press(QStringLiteral("zh")));

        test::emptyBox(*f, X::SourceBox);
        test::settleBar(bar);
        QCOMPARE(test::keyPlaces(bar), before);
        QVERIFY(!f->action(QStringLiteral("zh"))->isEnabled());
        typeBox(*f, X::CustomerBox, QStringLiteral("C01"));
        typeCell(*f, first, QStringLiteral("001"), QStringLiteral("P001"));
        QCOMPARE(test::cell(*f, first, "001"), QStringLiteral("P001"));
        f->pointAtLine(1);
        QTest::keyClick(&f->lines(), Qt::Key_Insert);
        QCOMPARE(test::cell(*f, first, "001"), QStringLiteral("P001"));
    }

    // The keys of each state, and the keyboard with them: a new return inserts no line (增行
    // disabled in its place, Insert does nothing) yet deletes one; a modified one does both;
    // browsing prints and pages and edits no line.
    void keysOfEachState_data()
    {
        QTest::addColumn<QString>("state");
        QTest::addColumn<QStringList>("enabled");
        const QStringList browse = {"dy",    "sz",   "yl",   "xz",   "xg", "sc", "shsh",
                                    "first", "prev", "next", "last", "bz", "fh"};
        QTest::newRow("browse") << QStringLiteral("10") << browse;
        QTest::newRow("new") << QStringLiteral("20") << QStringList {"sh", "bc", "fq", "bz", "fh"};
        QTest::newRow("modify") << QStringLiteral("30") << QStringList {"zh", "sh", "bc", "fq", "bz", "fh"};
    }
    void keysOfEachState()
    {
        QFETCH(QString, state);
        QFETCH(QStringList, enabled);
        qint64 id = 0;
        {
            auto f = openForm();
            typeBox(*f, X::CustomerBox, QStringLiteral("C01"));
            const int row = lineRow(*f, 0);
            typeCell(*f, row, QStringLiteral("001"), QStringLiteral("P001"));
            typeCell(*f, row, QStringLiteral("006"), QStringLiteral("2"));
            pressWith(*f, "bc", {salesReturnSavedText + f->header().text(X::NumberBox)});
            id = f->documentId();
            QVERIFY(f->close());
        }
        auto f = openForm({.mode = QStringLiteral("2"), .id = id});
        if (state == QLatin1String("20"))
            pressWith(*f, "xz", {});
        else if (state == QLatin1String("30"))
            pressWith(*f, "xg", {});
        QToolBar& bar = *f->toolbar();
        test::settleBar(bar);
        QStringList on;
        for (QAction* a : bar.actions()) {
            const QString key = a->objectName();
            QVERIFY2(a->isVisible() || key.isEmpty(), qPrintable(key));
            if (!key.startsWith(QLatin1String("fgh")) && !key.isEmpty() && a->isEnabled())
                on << key;
        }
        on.sort();
        enabled.sort();
        QCOMPARE(on, enabled);

        // Insert acts as 增行 does, and only where it is enabled.
        const int first = lineRow(*f, 0);
        if (state == QLatin1String("20")) {
            typeBox(*f, X::CustomerBox, QStringLiteral("C01"));
            typeCell(*f, first, QStringLiteral("001"), QStringLiteral("P001"));
        }
        f->pointAtLine(1);
        QTest::keyClick(&f->lines(), Qt::Key_Insert);
        const bool inserts = enabled.contains(QStringLiteral("zh"));
        QCOMPARE(test::cell(*f, first, "001").isEmpty(), inserts);
        QCOMPARE(test::cell(*f, first + 1, "001"), inserts ? QStringLiteral("P001") : QString());
        f->lines().hideEditor();
        if (state != QLatin1String("10")) {
            TestDialogScript script;
            script.message(QStringLiteral("单据尚未保存,是否退出?"));
            QVERIFY(f->close());
            QVERIFY2(script.finished(), qPrintable(script.report()));
        }
        f.reset();
        QVERIFY(DeleteSalesReturn(*conn, id).kind != OwnDeleteResult::Refused);
    }

    // A stored return modified: its number and note stay (the lines were charged to that
    // note's lines), goods typed again are offered what the note has left plus what this return
    // holds, and the save charges the same note. The lines carry the note's remark; a note of no
    // known currency leaves the return's currency and rate.
    void modifyKeepsItsNote()
    {
        conn->exec("UPDATE Xs_ConsignBillMain SET remark = ?, foreigncurrcode = '11' WHERE ConsignBillMainID = ?",
                   {QStringLiteral("整单备注"), note_});
        conn->exec("UPDATE Xs_ConsignBillSub SET remark = ? WHERE ConsignBillMainID = ?",
                   {QStringLiteral("行备注"), note_});
        auto f = returnAgainstNote();
        HeaderBoxPanel& h = f->header();
        const int first = lineRow(*f, 0);
        QCOMPARE(test::cell(*f, first, "011"), QStringLiteral("整单备注"));
        QCOMPARE(h.text(X::CurrencyBox), QStringLiteral("人民币"));
        QVERIFY(!h.text(X::RateBox).isEmpty());
        typeCell(*f, first, QStringLiteral("006"), QStringLiteral("3"));
        pressWith(*f, "bc", {salesReturnSavedText + h.text(X::NumberBox)});
        const auto returned = [&] {
            return value("SELECT backquantity FROM Xs_ConsignBillSub WHERE ConsignBillMainID = ? AND wareCode = 'P001'",
                         {note_})
                .toDouble();
        };
        QCOMPARE(returned(), 3.0);

        pressWith(*f, "xg", {});
        QCOMPARE(f->operStatus(), QStringLiteral("3"));
        QVERIFY(!h.box(X::SourceBox)->Enabled());
        QVERIFY(!h.box(X::NumberBox)->Enabled());
        QVERIFY(h.box(X::CustomerBox)->Enabled());
        f->lines().hideEditor();
        f->setCell(first, QStringLiteral("001"), QString());
        typeCell(*f, first, QStringLiteral("001"), QStringLiteral("P001"));
        QCOMPARE(test::cell(*f, first, "005"), QStringLiteral("10"));
        QCOMPARE(test::cell(*f, first, "011"), QStringLiteral("整单备注"));
        typeCell(*f, first, QStringLiteral("006"), QStringLiteral("10"));
        pressWith(*f, "bc", {salesReturnSavedText + h.text(X::NumberBox)});
        QCOMPARE(returned(), 10.0);
        QCOMPARE(value("SELECT returnsource FROM Xs_ConsignBillMain WHERE ConsignBillMainID = ?", {f->documentId()})
                     .toLongLong(),
                 note_);
        // Audited, the modified return takes its 10 off the note's order lines; unaudited, gives them back.
        pressWith(*f, "shsh", {salesReturnAuditDoneText});
        QCOMPARE(consigned(1) + consigned(2), 0.0);
        pressWith(*f, "shqs", {salesReturnUnauditDoneText});
        QCOMPARE(consigned(1), 6.0);
        QCOMPARE(consigned(2), 4.0);
        QCOMPARE(returned(), 10.0);
    }

    // A stored return of both note lines opened as the list opens it and changed: the fetcher,
    // the quantity and price of one line, the other line deleted. The return holds exactly the
    // line shown, numbered 1, stored negative; the note's returned quantities and the sales
    // order links follow each save, the audit and unaudit move the sales order lines by what the
    // return holds, and the delete gives the note back all of it.
    void modifyStoredReturn_data()
    {
        QTest::addColumn<int>("kept");           // the line kept, from 0
        QTest::addColumn<QString>("goods");      // its goods
        QTest::addColumn<QString>("quantity");   // typed in the first change, and in the second
        QTest::addColumn<QString>("again");
        QTest::addColumn<double>("price");
        QTest::addColumn<bool>("linked");   // its note line goes to the sales order lines
        QTest::newRow("the second line deleted") << 0 << "P001"
                                                 << "5"
                                                 << "4" << 12.0 << true;
        QTest::newRow("the first line deleted") << 1 << "G01"
                                                << "2"
                                                << "1" << 3.0 << false;
    }
    void modifyStoredReturn()
    {
        QFETCH(int, kept);
        QFETCH(QString, goods);
        QFETCH(QString, quantity);
        QFETCH(QString, again);
        QFETCH(double, price);
        QFETCH(bool, linked);
        const QString other = goods == QLatin1String("P001") ? QStringLiteral("G01") : QStringLiteral("P001");
        const auto returned = [&](const QString& code) {
            return value("SELECT backquantity FROM Xs_ConsignBillSub WHERE ConsignBillMainID = ? AND wareCode = ?",
                         {note_, code})
                .toDouble();
        };
        qint64 id = 0;
        QString number;
        {
            auto f = returnAgainstNote();
            const int first = lineRow(*f, 0);
            typeCell(*f, first, QStringLiteral("006"), QStringLiteral("7"));
            typeCell(*f, first + 1, QStringLiteral("006"), QStringLiteral("3"));
            number = f->header().text(X::NumberBox);
            pressWith(*f, "bc", {salesReturnSavedText + number});
            id = f->documentId();
            QVERIFY(f->close());
        }
        QCOMPARE(returned(QStringLiteral("P001")), 7.0);
        QCOMPARE(returned(QStringLiteral("G01")), 3.0);

        auto f = openForm({.mode = QStringLiteral("2"), .id = id});
        HeaderBoxPanel& h = f->header();
        const int first = lineRow(*f, 0);
        QCOMPARE(test::cell(*f, first + 1, "006"), QStringLiteral("3"));
        pressWith(*f, "xg", {});
        QCOMPARE(f->operStatus(), QStringLiteral("3"));
        typeBox(*f, X::FetcherBox, QStringLiteral("Li"));
        typeCell(*f, first + kept, QStringLiteral("006"), quantity);
        typeCell(*f, first + kept, QStringLiteral("007"), QString::number(price));
        QCOMPARE(test::cell(*f, first + kept, "009").toDouble(), quantity.toDouble() * price);
        f->lines().select(first + 1 - kept, 1);
        pressWith(*f, "sh", {QStringLiteral("请确认是否删除当前记录?")});
        QCOMPARE(test::cell(*f, first, "001"), goods);
        QVERIFY(!f->lines().isLineUsed(first + 1));
        pressWith(*f, "bc", {salesReturnSavedText + number});
        QCOMPARE(f->documentId(), id);
        QCOMPARE(h.text(X::NumberBox), number);
        const auto storedLines = [&](double q) {
            const RecordSet rs = conn->query("SELECT ConsignBillSubID, wareCode, quantity, taxUnitPrice, wholeMoney, "
                                             "consignMoney, taxMoney, taxrate "
                                             "FROM Xs_ConsignBillSub WHERE ConsignBillMainID = ?",
                                             {id});
            QCOMPARE(rs.count(), 1);
            const Row r = rs.first();
            QCOMPARE(r.toInt("ConsignBillSubID"), 1);
            QCOMPARE(r.string("wareCode").trimmed(), goods);
            QCOMPARE(r.toDouble("quantity"), -q);
            QCOMPARE(std::abs(r.toDouble("taxUnitPrice")), price);
            // The note's tax rate of 17 % kept; the net amount by the price without tax (at the
            // price's two decimals), the tax the rest of the total.
            const double whole = q * price, net = q * std::round(price / 1.17 * 100) / 100;
            QCOMPARE(r.toDouble("taxrate"), 0.17);
            QCOMPARE(r.toDouble("wholeMoney"), -whole);
            QCOMPARE(r.toDouble("consignMoney"), -net);
            QCOMPARE(r.toDouble("taxMoney"), -(std::round((whole - net) * 100) / 100));
            QCOMPARE(value("SELECT COALESCE(SUM(quantity), 0) FROM Xs_OrderConsign WHERE ConsignBillMainID = ?", {id})
                         .toDouble(),
                     linked ? -q : 0.0);
            QCOMPARE(returned(goods), q);
            QCOMPARE(returned(other), 0.0);
        };
        storedLines(quantity.toDouble());
        QCOMPARE(
            value("SELECT fetchperson FROM Xs_ConsignBillMain WHERE ConsignBillMainID = ?", {id}).toString().trimmed(),
            QStringLiteral("Li"));
        QCOMPARE(value("SELECT returnsource FROM Xs_ConsignBillMain WHERE ConsignBillMainID = ?", {id}).toLongLong(),
                 note_);

        pressWith(*f, "shsh", {salesReturnAuditDoneText});
        QCOMPARE(consigned(1) + consigned(2), linked ? 10.0 - quantity.toDouble() : 10.0);
        pressWith(*f, "shqs", {salesReturnUnauditDoneText});
        QCOMPARE(consigned(1), 6.0);
        QCOMPARE(consigned(2), 4.0);

        // Changed once more, then deleted: the note gets back all it had given.
        pressWith(*f, "xg", {});
        typeCell(*f, first, QStringLiteral("006"), again);
        pressWith(*f, "bc", {salesReturnSavedText + number});
        storedLines(again.toDouble());
        {
            TestDialogScript script;
            script.message(QStringLiteral("请确认是否删除当前单据?"), kAnswerOk);
            QVERIFY(f->press(QStringLiteral("sc")));
            QVERIFY2(script.finished(), qPrintable(script.report()));
        }
        QVERIFY(f->documentId() != id);
        QVERIFY(f->close());
        QCOMPARE(count("SELECT COUNT(*) FROM Xs_ConsignBillSub WHERE ConsignBillMainID = ?", {id}), 0);
        QCOMPARE(count("SELECT COUNT(*) FROM Xs_OrderConsign WHERE ConsignBillMainID = ?", {id}), 0);
        QCOMPARE(returned(QStringLiteral("P001")), 0.0);
        QCOMPARE(returned(QStringLiteral("G01")), 0.0);
        QCOMPARE(consigned(1), 6.0);
        QCOMPARE(consigned(2), 4.0);
    }

    // A change of a stored return overtaken by another workstation, which audits or deletes it
    // while the clerk types: the save is refused in the return's words, the note's returned
    // quantities stay what the other workstation left, and the window shows the return as
    // stored (or none, when it is gone).
    void changeOvertaken_data() { test::addOvertakenRows(); }
    void changeOvertaken()
    {
        QFETCH(int, by);
        const bool deleted = by == test::OvertakenBy::Deleted;
        auto f = returnAgainstNote();
        const int first = lineRow(*f, 0);
        typeCell(*f, first, QStringLiteral("006"), QStringLiteral("7"));
        f->lines().select(first + 1, 1);
        pressWith(*f, "sh", {QStringLiteral("请确认是否删除当前记录?")});
        pressWith(*f, "bc", {salesReturnSavedText + f->header().text(X::NumberBox)});
        const qint64 id = f->documentId();
        pressWith(*f, "xg", {});
        typeCell(*f, first, QStringLiteral("006"), QStringLiteral("9"));
        QVERIFY(deleted ? DeleteSalesReturn(*conn, id).kind != OwnDeleteResult::Refused
                        : AuditSalesReturn(*conn, id, QStringLiteral("李四")).ok());
        pressWith(*f, "bc", {deleted ? salesReturnGoneText : salesReturnLockedText});
        QCOMPARE(f->operStatus(), QStringLiteral("1"));
        // The delete gave the note's album line its 7 back; the audit kept them returned.
        QCOMPARE(value("SELECT backquantity FROM Xs_ConsignBillSub WHERE ConsignBillMainID = ? AND wareCode = 'P001'",
                       {note_})
                     .toDouble(),
                 deleted ? 0.0 : 7.0);
        if (deleted) {
            QCOMPARE(count("SELECT COUNT(*) FROM Xs_ConsignBillMain WHERE BillType = 1"), 0);
            QVERIFY(f->documentId() != id);
        } else {
            QCOMPARE(f->documentId(), id);
            QCOMPARE(f->header().text(X::CheckerBox), QStringLiteral("李四"));
            QCOMPARE(test::cell(*f, first, "006"), QStringLiteral("7"));
            QCOMPARE(value("SELECT quantity FROM Xs_ConsignBillSub WHERE ConsignBillMainID = ?", {id}).toDouble(),
                     -7.0);
            QCOMPARE(consigned(1) + consigned(2), 3.0);
        }
        QVERIFY(f->close());
    }

    // Two returns of the note's albums, 7 and 3: changing the first, the window offers what the
    // note has left beside the second plus the first's own 7, no more; lowered to 6, the note
    // counts 9 returned.
    void changeBesideAnotherReturn()
    {
        const auto albumsOnly = [&](const char* quantity) {
            auto f = returnAgainstNote();
            const int first = lineRow(*f, 0);
            typeCell(*f, first, QStringLiteral("006"), QString::fromLatin1(quantity));
            f->lines().select(first + 1, 1);
            pressWith(*f, "sh", {QStringLiteral("请确认是否删除当前记录?")});
            pressWith(*f, "bc", {salesReturnSavedText + f->header().text(X::NumberBox)});
            const qint64 id = f->documentId();
            f->close();
            return id;
        };
        const auto returned = [&] {
            return value("SELECT backquantity FROM Xs_ConsignBillSub WHERE ConsignBillMainID = ? AND wareCode = 'P001'",
                         {note_})
                .toDouble();
        };
        const qint64 id = albumsOnly("7");
        albumsOnly("3");
        QCOMPARE(returned(), 10.0);
        auto f = openForm({.mode = QStringLiteral("2"), .id = id});
        const int first = lineRow(*f, 0);
        pressWith(*f, "xg", {});
        TestDialogScript script;
        script.message(salesReturnTooMuchText);
        typeCell(*f, first, QStringLiteral("006"), QStringLiteral("8"));
        QVERIFY2(script.finished(), qPrintable(script.report()));
        // The refused cell's editor open again: typed over as the clerk does.
        QLineEdit* editor = test::cellEditor(f->lines());
        QVERIFY(editor);
        editor->selectAll();
        QTest::keyClicks(editor, QStringLiteral("6"));
        QTest::keyClick(editor, Qt::Key_Return);
        QCOMPARE(test::cell(*f, first, "006"), QStringLiteral("6"));
        pressWith(*f, "bc", {salesReturnSavedText + f->header().text(X::NumberBox)});
        QCOMPARE(value("SELECT quantity FROM Xs_ConsignBillSub WHERE ConsignBillMainID = ?", {id}).toDouble(), -6.0);
        QCOMPARE(returned(), 9.0);
        QVERIFY(f->close());
    }

    // A stored return without a note changed: a line of other goods added, the first line
    // deleted, the remark changed. The return holds the one line shown, numbered 1, and no
    // note's line counts anything returned.
    void modifyReturnWithoutNote()
    {
        qint64 id = 0;
        QString number;
        {
            auto f = openForm();
            typeBox(*f, X::CustomerBox, QStringLiteral("C01"));
            const int row = lineRow(*f, 0);
            typeCell(*f, row, QStringLiteral("001"), QStringLiteral("P001"));
            typeCell(*f, row, QStringLiteral("006"), QStringLiteral("2"));
            number = f->header().text(X::NumberBox);
            pressWith(*f, "bc", {salesReturnSavedText + number});
            id = f->documentId();
            QVERIFY(f->close());
        }
        auto f = openForm({.mode = QStringLiteral("2"), .id = id});
        const int first = lineRow(*f, 0);
        QCOMPARE(test::cell(*f, first, "001"), QStringLiteral("P001"));
        pressWith(*f, "xg", {});
        typeBox(*f, X::RemarkBox, QStringLiteral("damaged"));
        typeCell(*f, first + 1, QStringLiteral("001"), QStringLiteral("G01"));
        typeCell(*f, first + 1, QStringLiteral("006"), QStringLiteral("3"));
        typeCell(*f, first + 1, QStringLiteral("007"), QStringLiteral("2"));
        f->lines().select(first, 1);
        pressWith(*f, "sh", {QStringLiteral("请确认是否删除当前记录?")});
        pressWith(*f, "bc", {salesReturnSavedText + number});
        QCOMPARE(f->documentId(), id);
        const RecordSet rs = conn->query("SELECT ConsignBillSubID, wareCode, quantity, wholeMoney FROM "
                                         "Xs_ConsignBillSub WHERE ConsignBillMainID = ?",
                                         {id});
        QCOMPARE(rs.count(), 1);
        QCOMPARE(rs.first().toInt("ConsignBillSubID"), 1);
        QCOMPARE(rs.first().string("wareCode").trimmed(), QStringLiteral("G01"));
        QCOMPARE(rs.first().toDouble("quantity"), -3.0);
        QCOMPARE(rs.first().toDouble("wholeMoney"), -6.0);
        QCOMPARE(test::cell(*f, first, "001"), QStringLiteral("G01"));
        QVERIFY(!f->lines().isLineUsed(first + 1));
        QCOMPARE(value("SELECT Remark FROM Xs_ConsignBillMain WHERE ConsignBillMainID = ?", {id}).toString().trimmed(),
                 QStringLiteral("damaged"));
        QCOMPARE(
            value("SELECT SUM(backquantity) FROM Xs_ConsignBillSub WHERE ConsignBillMainID = ?", {note_}).toDouble(),
            0.0);
        pressWith(*f, "shsh", {salesReturnAuditDoneText});
        pressWith(*f, "shqs", {salesReturnUnauditDoneText});
        QCOMPARE(consigned(1), 6.0);
        QCOMPARE(consigned(2), 4.0);
        QVERIFY(f->close());
        QVERIFY(DeleteSalesReturn(*conn, id).kind != OwnDeleteResult::Refused);
        QCOMPARE(count("SELECT COUNT(*) FROM Xs_ConsignBillSub WHERE ConsignBillMainID = ?", {id}), 0);
    }

    // Goods typed without a note bring the material's tax rate (kept in per cent), auxiliary
    // unit, reference cost and price; emptied, the goods take their name, unit and rate along.
    void goodsTypedWithoutNote()
    {
        conn->exec("UPDATE Gy_Material SET cess = 17, consultcost = 8 WHERE MNumber = 'P001'");
        conn->exec("DELETE FROM Gy_UnitConver WHERE mnumber = 'P001'");
        conn->exec("INSERT INTO Gy_UnitConver (mnumber, AssiUnitCode, AssiUnitName, ConverRate1, ConverRate2, "
                   "DefaultFlag) VALUES ('P001', 'X', ?, 5, 1, 1)",
                   {QStringLiteral("箱")});
        auto f = openForm();
        const int row = lineRow(*f, 0);
        typeCell(*f, row, QStringLiteral("001"), QStringLiteral("P001"));
        for (const auto& [key, want] : QList<QPair<const char*, QString>> {{"002", QStringLiteral("企业画册")},
                                                                           {"004", QStringLiteral("本")},
                                                                           {"012", "0.17"},
                                                                           {"014", QStringLiteral("箱")},
                                                                           {"016", "5"},
                                                                           {"018", "X"},
                                                                           {"020", "8"}})
            QCOMPARE(test::cell(*f, row, key), want);
        QCOMPARE(test::cell(*f, row, "007").toDouble(), 10.0);
        typeCell(*f, row, QStringLiteral("001"), QString());
        for (const char* key : {"001", "002", "004", "012"})
            QCOMPARE(test::cell(*f, row, key), QString());
        conn->exec("DELETE FROM Gy_UnitConver WHERE mnumber = 'P001'");
        conn->exec("UPDATE Gy_Material SET cess = NULL, consultcost = NULL WHERE MNumber = 'P001'");
    }

    // Enter moves on from a header box below the TabIndex 14 and stays in the box at 14 (承运单位).
    void enterBoundOfTheHeader_data()
    {
        QTest::addColumn<int>("tabIndex");
        QTest::addColumn<bool>("moves");
        QTest::newRow("13 moves on") << 13 << true;
        QTest::newRow("14 stays") << 14 << false;
    }
    void enterBoundOfTheHeader()
    {
        QFETCH(int, tabIndex);
        QFETCH(bool, moves);
        auto f = openForm();
        HeaderBoxPanel& h = f->header();
        QTest::qWait(20);   // the opening's deferred focus to the first box has come
        int box = -1;
        for (int i = 0; i <= h.boxCount() && box < 0; ++i)
            if (h.hasBox(i) && h.layout().box(i).TabIndex == tabIndex && h.box(i)->Enabled() && h.box(i)->isVisible())
                box = i;
        QVERIFY2(box >= 0, "no box at that TabIndex");
        const test::EnterStep step = test::enterStep(*h.box(box)->textField());
        QVERIFY2(moves ? step.moves() : step.stays(), qPrintable(step.from + " -> " + step.byEnter));
    }

    // Insert and Delete act as 增行 and 删行 whatever control has the focus, a header box too, and
    // only while their key is on: in a new return 增行 is off and Insert adds nothing; Delete asks
    // and removes the current line.
    void lineKeysInAHeaderBox()
    {
        auto f = openForm();
        QTest::qWait(20);   // the opening's deferred focus to the first box has come
        const int row = lineRow(*f, 0);
        typeCell(*f, row, QStringLiteral("001"), QStringLiteral("P001"));
        f->lines().hideEditor();
        FTextBox* remark = f->header().box(11);
        remark->textField()->setFocus();
        test::settleFocus();
        QVERIFY(!f->action(QStringLiteral("zh"))->isEnabled());
        QTest::keyClick(remark->textField(), Qt::Key_Insert);
        QCOMPARE(test::cell(*f, row, "001"), QStringLiteral("P001"));
        QCOMPARE(test::cell(*f, row + 1, "001"), QString());
        {
            TestDialogScript script;
            script.message(QStringLiteral("请确认是否删除当前记录?"), kAnswerOk);
            remark->textField()->setFocus();
            test::settleFocus();
            QTest::keyClick(remark->textField(), Qt::Key_Delete);
            QVERIFY2(script.finished(), qPrintable(script.report()));
        }
        for (int r = f->lines().fixedRows(); r < f->lines().rows(); ++r)
            QVERIFY(test::cell(*f, r, "001") != QLatin1String("P001"));
        f->GiveUpDocument();
    }

    // What a changed cell of a return without a note is refused for, and the words it says: the
    // same words the delivery note says of its cells.
    void cellChecks_data()
    {
        test::addCellRefusalColumns();
        QTest::newRow("goods twice") << QStringLiteral("001") << QStringLiteral("P001")
                                     << QStringLiteral("不能重复录入货物!") << true;
        QTest::newRow("quantity not a number")
            << QStringLiteral("006") << QStringLiteral("1a") << QStringLiteral("数据格式有误!") << false;
        QTest::newRow("quantity of letters is 0")
            << QStringLiteral("006") << QStringLiteral("abc") << QStringLiteral("退货数量必须大于0!") << false;
        QTest::newRow("price not a number")
            << QStringLiteral("007") << QStringLiteral("1a") << QStringLiteral("数据格式有误!") << false;
        QTest::newRow("negative price") << QStringLiteral("007") << QStringLiteral("-1")
                                        << QStringLiteral("含税单价必须大于等于0!") << false;
        QTest::newRow("negative price before letters")
            << QStringLiteral("007") << QStringLiteral("-1x") << QStringLiteral("含税单价必须大于等于0!") << false;
        QTest::newRow("negative amount") << QStringLiteral("009") << QStringLiteral("-1")
                                         << QStringLiteral("总金额必须大于等于0!") << false;
    }
    // The tax rate is the one line figure the cell checks leave alone: whatever reaches its cell
    // (typed, or past the key filter as a pasted text does: a letter, a negative rate) passes
    // without a message, and the line's prices and amounts stay as they were; a text reading as
    // 0 leaves the cell empty, as every zero figure of the line does.
    void taxRateUnchecked_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("keyed");
        QTest::addColumn<QString>("kept");
        QTest::newRow("letter, pasted") << QStringLiteral("x") << false << QString();
        QTest::newRow("negative, pasted") << QStringLiteral("-0.3") << false << QStringLiteral("-0.3");
        QTest::newRow("another rate, typed") << QStringLiteral("0.06") << true << QStringLiteral("0.06");
    }
    void taxRateUnchecked()
    {
        QFETCH(QString, text);
        QFETCH(bool, keyed);
        QFETCH(QString, kept);
        auto f = openForm();
        const int row = lineRow(*f, 0);
        typeCell(*f, row, QStringLiteral("001"), QStringLiteral("P001"));
        typeCell(*f, row, QStringLiteral("006"), QStringLiteral("2"));
        const QStringList keys {"007", "008", "009", "010", "013"};
        QStringList before;
        for (const QString& k : keys)
            before << test::cell(*f, row, k.toLatin1().constData());
        {
            TestDialogScript script;   // no message
            if (keyed) {
                typeCell(*f, row, QStringLiteral("012"), text);
            } else {
                f->setCell(row, QStringLiteral("012"), text);
                QVERIFY(f->CheckLineCell(row, f->lines().findColumn(QStringLiteral("012"))));
            }
            QVERIFY2(script.finished(), qPrintable(script.report()));
        }
        QCOMPARE(test::cell(*f, row, "012"), kept);
        QStringList after;
        for (const QString& k : keys)
            after << test::cell(*f, row, k.toLatin1().constData());
        QCOMPARE(after, before);
        f->lines().hideEditor();
        QVERIFY(f->press(QStringLiteral("fq")));
    }
    void cellChecks()
    {
        auto f = openForm();
        typeCell(*f, lineRow(*f, 0), QStringLiteral("001"), QStringLiteral("P001"));
        test::cellRefusedRow(*f, lineRow(*f, 1));
        if (QTest::currentTestFailed())
            return;
        f->lines().hideEditor();
        QVERIFY(f->press(QStringLiteral("fq")));
    }

    // A note the return may not be made against is said, and the window starts a fresh return:
    // what was typed against it is gone, box 2 is empty and the lines are the clerk's.
    void refusedNoteStartsAFreshReturn_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        QTest::newRow("no such note") << QString() << "FH99999999" << returnNoteMissingText;
        QTest::newRow("a return's number") << QString() << "RETURN" << returnNoteMissingText;
        QTest::newRow("not audited") << "UPDATE Xs_ConsignBillMain SET Checker = NULL WHERE ConsignBillMainID = ?"
                                     << "NOTE" << returnNoteNotAuditedText;
        QTest::newRow("credit sale without receipt")
            << "UPDATE Xs_ConsignBillMain SET ConsignFlag = 1, ReceiveFlag = 0 WHERE ConsignBillMainID = ?"
            << "NOTE" << returnNoteUnreceiptedText;
    }
    void refusedNoteStartsAFreshReturn()
    {
        QFETCH(QString, change);
        QFETCH(QString, typed);
        QFETCH(QString, message);
        if (!change.isEmpty())
            conn->exec(change, {note_});
        QString number = typed == QLatin1String("NOTE") ? noteNumber_ : typed;
        if (typed == QLatin1String("RETURN")) {
            auto r = returnAgainstNote();
            number = r->header().text(X::NumberBox);
            test::pressWith(*r, "bc", {salesReturnSavedText + number});
        }
        auto f = openForm();
        HeaderBoxPanel& h = f->header();
        typeBox(*f, X::RemarkBox, QStringLiteral("typed first"));
        typeCell(*f, lineRow(*f, 0), QStringLiteral("001"), QStringLiteral("G01"));
        QVERIFY(f->lines().isLineUsed(lineRow(*f, 0)));
        {
            TestDialogScript script;
            script.message(message);
            typeBox(*f, X::SourceBox, number);
            QVERIFY2(script.finished(), qPrintable(script.report()));
        }
        QCOMPARE(f->operStatus(), QStringLiteral("2"));
        QVERIFY(h.text(X::SourceBox).isEmpty());
        QVERIFY(h.text(X::RemarkBox).isEmpty());
        QVERIFY(!h.text(X::NumberBox).isEmpty());
        QVERIFY(!f->lines().isLineUsed(lineRow(*f, 0)));
        typeCell(*f, lineRow(*f, 0), QStringLiteral("001"), QStringLiteral("P001"));
        QCOMPARE(test::cell(*f, lineRow(*f, 0), "001"), QStringLiteral("P001"));
        f->lines().hideEditor();
    }

    // A save refused by the header or by a line leaves the return as the clerk typed it: the
    // boxes and cells keep what was typed, nothing is stored, and a refused line's return
    // quantity is selected for correcting.
    void refusedSaveKeepsWhatWasTyped_data()
    {
        QTest::addColumn<QString>("rate");     // typed into the rate box; empty: left as filled
        QTest::addColumn<QString>("change");   // of the note, once the return is typed
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("line");   // the refused line, 0: the header
        QTest::newRow("exchange rate 0") << "0" << QString() << returnExchangeRateRefusal << 0;
        QTest::newRow("note unaudited meanwhile")
            << QString() << "UPDATE Xs_ConsignBillMain SET Checker = NULL WHERE ConsignBillMainID = ?"
            << returnNoteNotAuditedText << 0;
        QTest::newRow("note returned meanwhile")
            << QString()
            << "UPDATE Xs_ConsignBillSub SET backquantity = 10 WHERE ConsignBillMainID = ? AND ConsignBillSubID = 1"
            << returnLineMessage(1, salesReturnTooMuchText) << 1;
    }
    void refusedSaveKeepsWhatWasTyped()
    {
        QFETCH(QString, rate);
        QFETCH(QString, change);
        QFETCH(QString, message);
        QFETCH(int, line);
        auto f = returnAgainstNote();
        HeaderBoxPanel& h = f->header();
        const int first = lineRow(*f, 0);
        typeBox(*f, X::RemarkBox, QStringLiteral("typed remark"));
        typeCell(*f, first, QStringLiteral("006"), QStringLiteral("7"));
        if (!rate.isEmpty())
            typeBox(*f, X::RateBox, rate);
        if (!change.isEmpty())
            conn->exec(change, {note_});
        const QString number = h.text(X::NumberBox), shownRate = h.text(X::RateBox);
        QVERIFY(!shownRate.isEmpty());
        pressWith(*f, "bc", {message});
        QCOMPARE(f->operStatus(), QStringLiteral("2"));
        QCOMPARE(f->documentId(), 0);
        QCOMPARE(h.text(X::NumberBox), number);
        QCOMPARE(h.text(X::SourceBox), noteNumber_);
        QCOMPARE(h.text(X::CustomerBox), QStringLiteral("华光书局"));
        QCOMPARE(h.text(X::RemarkBox), QStringLiteral("typed remark"));
        QCOMPARE(h.text(X::RateBox), shownRate);
        QCOMPARE(test::cell(*f, first, "006"), QStringLiteral("7"));
        QCOMPARE(test::cell(*f, first, "009"), QStringLiteral("81.90"));
        QCOMPARE(test::cell(*f, lineRow(*f, 1), "001"), QStringLiteral("G01"));
        if (line > 0) {
            QCOMPARE(f->lines().row(), lineRow(*f, line - 1));
            QCOMPARE(f->lines().col(), f->lines().findColumn(QStringLiteral("006")));
        }
        QCOMPARE(count("SELECT COUNT(*) FROM Xs_ConsignBillMain WHERE BillType = 1"), 0);
        f->lines().hideEditor();
    }

    // The currency chosen gives its rate and conversion flag; a rate typed afterwards stays and
    // only the flag follows the currency; the currency emptied empties the rate.
    void currencyAndRate()
    {
        conn->exec("DELETE FROM Gy_ForeignCurrency WHERE ForeignCurrCode = '13'");
        conn->exec("INSERT INTO Gy_ForeignCurrency (ForeignCurrCode, ForeignCurrName, AccRate, ConVertFlag) "
                   "VALUES ('13', ?, 7.8, 1)",
                   {QStringLiteral("欧元")});
        auto f = openForm();
        HeaderBoxPanel& h = f->header();
        typeBox(*f, X::CurrencyBox, QStringLiteral("13"));
        QCOMPARE(h.text(X::CurrencyBox), QStringLiteral("欧元"));
        QCOMPARE(h.text(X::RateBox), QStringLiteral("7.8"));
        QCOMPARE(h.tag(X::RateBox), QStringLiteral("1"));
        h.setTag(X::RateBox, QString());
        typeBox(*f, X::RateBox, QStringLiteral("7.5"));
        QCOMPARE(h.text(X::RateBox), QStringLiteral("7.5"));
        QCOMPARE(h.tag(X::RateBox), QStringLiteral("1"));
        test::emptyBox(*f, X::CurrencyBox);
        QCOMPARE(h.text(X::RateBox), QString());
        QCOMPARE(h.tag(X::RateBox), QString());
        conn->exec("DELETE FROM Gy_ForeignCurrency WHERE ForeignCurrCode = '13'");
    }

    // A return made from a note stores the currency it shows, and shows it again when opened
    // from the database: the note's own (a note is in the base currency, whose code it stores),
    // the return's base currency where the note names a currency the account set lacks, or the
    // note's foreign currency with its rate.
    void currencyStoredAsShown_data()
    {
        QTest::addColumn<QString>("noteCode");   // empty: as the note's save stored it
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("code");
        QTest::addColumn<double>("rate");
        QTest::newRow("the note's base currency") << QString() << QStringLiteral("人民币") << "RMB" << 1.0;
        QTest::newRow("a currency the account set lacks") << "11" << QStringLiteral("人民币") << "RMB" << 1.0;
        QTest::newRow("a foreign currency") << "12" << QStringLiteral("美元") << "12" << 6.4;
    }
    void currencyStoredAsShown()
    {
        QFETCH(QString, noteCode);
        QFETCH(QString, name);
        QFETCH(QString, code);
        QFETCH(double, rate);
        Connection& c = *conn;
        // The note's save names a currency of the account set.
        QCOMPARE(value("SELECT f.ForeignCurrName FROM Xs_ConsignBillMain m JOIN Gy_ForeignCurrency f "
                       "ON f.ForeignCurrCode = m.foreigncurrcode WHERE m.ConsignBillMainID = ?",
                       {note_})
                     .toString(),
                 QStringLiteral("人民币"));
        c.exec("DELETE FROM Gy_ForeignCurrency WHERE ForeignCurrCode = '12'");
        c.exec("INSERT INTO Gy_ForeignCurrency (ForeignCurrCode, ForeignCurrName, AccRate, ConVertFlag) "
               "VALUES ('12', ?, 6.5, 0)",
               {QStringLiteral("美元")});
        if (!noteCode.isEmpty())
            c.exec("UPDATE Xs_ConsignBillMain SET foreigncurrcode = ?, exchrate = ?, ConVertFlag = 0 "
                   "WHERE ConsignBillMainID = ?",
                   {noteCode, noteCode == QLatin1String("12") ? QVariant(6.4) : QVariant(), note_});
        auto f = returnAgainstNote();
        HeaderBoxPanel& h = f->header();
        QCOMPARE(h.text(X::CurrencyBox), name);
        QCOMPARE(h.tag(X::CurrencyBox), code);
        QCOMPARE(Val(h.text(X::RateBox)), rate);
        pressWith(*f, "bc", {salesReturnSavedText + h.text(X::NumberBox)});
        const qint64 id = f->documentId();
        QVERIFY(id > 0);
        const RecordSet rs =
            c.query("SELECT foreigncurrcode, exchrate FROM Xs_ConsignBillMain WHERE ConsignBillMainID = ?", {id});
        QVERIFY(!rs.isEmpty());
        const Row& stored = rs.first();
        QCOMPARE(stored.string("foreigncurrcode").trimmed(), code);
        QCOMPARE(stored.toDouble("exchrate"), rate);
        f.reset();
        auto again = openForm({.mode = QStringLiteral("2"), .id = id});
        QCOMPARE(again->header().text(X::CurrencyBox), name);
        QCOMPARE(again->header().tag(X::CurrencyBox), code);
        QCOMPARE(Val(again->header().text(X::RateBox)), rate);
        again.reset();
        c.exec("DELETE FROM Gy_ForeignCurrency WHERE ForeignCurrCode = '12'");
    }

    // A customer typed: department and salesman where they are empty, the final customer
    // always; a customer without them leaves the boxes as they were.
    void customerFill_data()
    {
        QTest::addColumn<QString>("customer");
        QTest::addColumn<QString>("deptTyped");
        QTest::addColumn<QStringList>("after");   // dept, salesman, final customer (texts)
        QTest::newRow("empty boxes filled")
            << "C03" << QString()
            << QStringList {QStringLiteral("销售部"), QStringLiteral("李四"), QStringLiteral("文华印务")};
        QTest::newRow("typed department stays")
            << "C03"
            << "D02" << QStringList {QStringLiteral("市场部"), QStringLiteral("李四"), QStringLiteral("文华印务")};
        QTest::newRow("customer without them")
            << "C01" << QString() << QStringList {QString(), QString(), QStringLiteral("华光书局")};
    }
    void customerFill()
    {
        QFETCH(QString, customer);
        QFETCH(QString, deptTyped);
        QFETCH(QStringList, after);
        Connection& c = *conn;
        for (const char* t : {"Gy_Customer WHERE CusCode = 'C03'", "Gy_Person", "Gy_Department"})
            c.exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
        c.exec("INSERT INTO Gy_Department (DeptCode, DeptName) VALUES ('D01', ?), ('D02', ?)",
               {QStringLiteral("销售部"), QStringLiteral("市场部")});
        c.exec("INSERT INTO Gy_Person (PersonCode, PersonName) VALUES ('P01', ?)", {QStringLiteral("李四")});
        c.exec("INSERT INTO Gy_Customer (CusCode, CusName, DeptCode, PersonCode) VALUES ('C03', ?, 'D01', 'P01')",
               {QStringLiteral("文华印务")});
        auto f = openForm();
        HeaderBoxPanel& h = f->header();
        typeBox(*f, X::FinalCustomerBox, QStringLiteral("C01"));
        if (!deptTyped.isEmpty())
            typeBox(*f, X::DeptBox, deptTyped);
        typeBox(*f, X::CustomerBox, customer);
        QCOMPARE((QStringList {h.text(X::DeptBox), h.text(X::PersonBox), h.text(X::FinalCustomerBox)}), after);
        QCOMPARE(h.tag(X::FinalCustomerBox), customer);
    }

    // A new return pages through the returns of the login date whose makers lie below the
    // operator's role: one made by somebody else is not among them.
    void pagingKeepsToTheRole()
    {
        const auto saved = [&](const QString& maker) {
            SalesReturn r;
            r.ConsignDate = QDate::fromString(kDate, QStringLiteral("yyyy-MM-dd"));
            r.cuscode = QStringLiteral("C01");
            r.sourceNote = note_;
            r.sourceNoteCode = noteNumber_;
            ReturnLine line;
            line.wareCode = QStringLiteral("P001");
            line.quantity = 1;
            line.taxUnitPrice = 11.7;
            line.sourceLine = 1;
            r.lines = {line};
            return SaveSalesReturn(*conn, r, {maker, r.ConsignDate, 2, 2}).kind == OwnSaveResult::Done ? r.id : 0;
        };
        const qint64 own = saved(frame->login().OperatorName);
        const qint64 other = saved(QStringLiteral("外人"));
        QVERIFY(own > 0 && other > own);
        auto f = openForm();
        QVERIFY(f->press(QStringLiteral("fq")));
        QCOMPARE(f->documentId(), own);
        QVERIFY(f->press(QStringLiteral("last")));
        QCOMPARE(f->documentId(), own);
    }

    // The list shows a return line's figures as the clerk reads them: quantities, prices and
    // amounts each at the login's decimals of its kind (here other than the account set's two,
    // so that a column shown as stored or at a fixed format fails), the date as a date.
    void listShowsFiguresAtTheLoginsDecimals()
    {
        auto f = returnAgainstNote();
        typeCell(*f, lineRow(*f, 0), QStringLiteral("006"), QStringLiteral("3"));
        pressWith(*f, "bc", {salesReturnSavedText + f->header().text(X::NumberBox)});
        const qint64 id = f->documentId();
        f->close();
        f.reset();

        const test::ShownDecimals decimals(frame->login(), {.amounts = 3, .quantities = 1, .prices = 4});
        auto o = test::openDocumentList<Xs_Q_QuitWareList, Xs_Qcx_QuitWareList>(*frame);
        o.query->setText(0, kDate);
        test::runListQuery(o);
        QCOMPARE(test::shownListRow(*o.list, id, {"001", "011", "012", "013", "014", "015"}),
                 QStringLiteral("2026-05-20 3.0 10.0000 11.7000 35.100 5.100"));
        o.list->close();
        QVERIFY(DeleteSalesReturn(*conn, id).kind != OwnDeleteResult::Refused);
    }

    // The list: the return's lines under its conditions; it opens the return and deletes it
    // with its sales order links and the quantities it took from the note.
    // A new return from the list's 新增, by the keys: the cursor in 退货日期, one Tab to 原发货单,
    // the box the return is made from, the next to 销售类型.
    void newReturnFromTheListByTab()
    {
        auto o = test::openDocumentList<Xs_Q_QuitWareList, Xs_Qcx_QuitWareList>(*frame);
        o.query->setText(0, kDate);
        test::runListQuery(o);
        TestDialogScript script;
        QStringList stops;
        script.form(QStringLiteral("Xs_Q_QuitWare"), [&](QWidget& w) {
            if (!QTest::qWaitForWindowActive(&w))
                return;
            test::settleFocus();
            stops << test::focusName() << test::press(Qt::Key_Tab) << test::press(Qt::Key_Tab);
            w.close();
        });
        script.message(QStringLiteral("单据尚未保存,是否退出?"));
        o.list->runKey(QStringLiteral("xz"));
        QVERIFY2(script.finished(), qPrintable(script.report()));
        QCOMPARE(stops, (QStringList {"LrText_0", "LrText_2", "LrText_3"}));
    }

    void listFindsOpensDeletes()
    {
        auto f = returnAgainstNote();
        typeCell(*f, lineRow(*f, 0), QStringLiteral("006"), QStringLiteral("3"));
        const QString number = f->header().text(X::NumberBox);
        pressWith(*f, "bc", {salesReturnSavedText + number});
        const qint64 id = f->documentId();
        f->close();

        auto o = test::openDocumentList<Xs_Q_QuitWareList, Xs_Qcx_QuitWareList>(*frame);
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
        QCOMPARE(test::listedDocumentIds(*o.list), QList<qint64> {id});
        QCOMPARE(test::listedRows(*o.list, id), 2);
        QCOMPARE(test::listedCell(*o.list, id, "011"), QStringLiteral("3"));
        // Base-currency values of a return without a currency: its own.
        QCOMPARE(test::listedCell(*o.list, id, "013"), QStringLiteral("11.7"));
        QCOMPARE(test::listedCell(*o.list, id, "014"), QStringLiteral("35.1"));
        QCOMPARE(test::listedCell(*o.list, id, "003"), noteNumber_);
        test::keepShot(*o.list, QStringLiteral("sales-return-list"));
        // A return number typed: that return alone.
        o.query->setText(3, QStringLiteral("XT99999999"));
        test::runListQuery(o);
        QCOMPARE(test::listedDocumentIds(*o.list), QList<qint64> {});
        o.query->setText(3, number);
        o.query->option(1)->setChecked(true);
        test::runListQuery(o);
        QCOMPARE(test::listedDocumentIds(*o.list), QList<qint64> {id});
        o.query->option(2)->setChecked(true);
        test::runListQuery(o);
        QCOMPARE(test::listedDocumentIds(*o.list), QList<qint64> {});
        o.query->option(0)->setChecked(true);
        o.query->setText(3, QString());
        test::runListQuery(o);
        QCOMPARE(test::listedDocumentIds(*o.list), QList<qint64> {id});

        // "Bill": the return in the window.
        LayoutGrid& g = o.list->CxbbGrid;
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
            script.message(QStringLiteral("请确认是否删除当前退货单?"));
            o.list->runKey(QStringLiteral("sc"));
            QVERIFY2(script.finished(), qPrintable(script.report()));
        }
        QCOMPARE(count("SELECT COUNT(*) FROM Xs_ConsignBillMain WHERE ConsignBillMainID = ?", {id}), 0);
        QCOMPARE(count("SELECT COUNT(*) FROM Xs_OrderConsign WHERE ConsignBillMainID = ?", {id}), 0);
        QCOMPARE(
            value("SELECT SUM(backquantity) FROM Xs_ConsignBillSub WHERE ConsignBillMainID = ?", {note_}).toDouble(),
            0.0);
        QCOMPARE(test::listedDocumentIds(*o.list), QList<qint64> {});
        o.list->close();
    }

    // The return and feedback list conditions: dates whose texts stand in order but that are out
    // of order as dates (the layout's own date check off, so the texts stay as typed) keep the
    // dialog open with the dialog's own words, and no query starts.
    void listDatesOutOfOrder_data()
    {
        QTest::addColumn<QString>("group");
        QTest::addColumn<QString>("message");
        QTest::newRow("sales returns") << QStringLiteral("Xs_Qcx_QuitWareList")
                                       << QStringLiteral("退货单日期(起)不能大于退货单日期(止)");
        QTest::newRow("feedback") << QStringLiteral("Xs_Cus_IdeaBackQuery")
                                  << QStringLiteral("反馈日期(起)不能大于反馈日期(止)");
    }

    void listDatesOutOfOrder()
    {
        QFETCH(QString, group);
        QFETCH(QString, message);
        const QString judged =
            QStringLiteral("UPDATE Xt_text_input SET judge_type = ? WHERE Text_Group_Code = ? AND text_index < 2");
        const int judge = count("SELECT MAX(judge_type) FROM Xt_text_input WHERE Text_Group_Code = ? AND "
                                "text_index < 2",
                                {group});
        conn->exec(judged, {0, group});
        std::unique_ptr<DocumentListWindow> list;
        QueryDialog* query = nullptr;
        if (group == QLatin1String("Xs_Qcx_QuitWareList")) {
            auto o = test::openDocumentList<Xs_Q_QuitWareList, Xs_Qcx_QuitWareList>(*frame);
            query = o.query;
            list = std::move(o.list);
        } else {
            auto o = test::openDocumentList<Xs_Cus_IdeaBackLstFrm, Xs_Cus_IdeaBackCndFrm>(*frame);
            query = o.query;
            list = std::move(o.list);
        }
        conn->exec(judged, {judge, group});
        query->setText(0, QStringLiteral("2026-02-01"));
        query->setText(1, QStringLiteral("2026-1-15"));
        {
            TestDialogScript script;
            script.message(message);
            query->QdCommand->click();
            QVERIFY2(script.finished(), qPrintable(script.report()));
        }
        QVERIFY(!list->Timer1->isActive());
        list->close();
    }
};

QTEST_MAIN(TstSalesReturnForm)
#include "tst_sales_return_form.moc"
