// The notice window driven as a clerk drives it, on a fresh account set: a receipt notice made
// from an audited order by typing the order's number (its open lines filled), a quantity
// changed, saved under its number, audited (the order lines' quantities and the quantity on
// order follow), refused when changed after; a return notice made from that receipt notice the
// same way, stored negative; the auxiliary unit lookup narrowed to the line's material.

#include <QLineEdit>
#include <QTest>

#include "common/controls/ftextbox.h"
#include "common/frame/library_frame.h"
#include "common/frame/library_profile.h"
#include "common/lookup/lookup_service.h"
#include "libs/purchasing/notices/cg_notice_input.h"
#include "libs/purchasing/orders/purchase_order.h"
#include "platform/db/connection.h"
#include "platform/dialogs/dialog_test.h"
#include "tests/support/entry_form.h"
#include "tests/support/installation.h"
#include "tests/support/library_fixture.h"

using namespace qorv;
using namespace qorv::buyvale;
using test::cell;
using test::typeBox;
using test::typeCell;

namespace {

// Passed to saveLogin as the login date, and expected in box 0 of a new notice. The calendar year
// 2026 and the order's own date are written out separately below, so a change here has to be made
// there too.
const QString kDate = QStringLiteral("2026-05-20");

} // namespace

// The account set is opened once and its rows stay from one test function to the next, while the
// frame is started anew for each. The expected numbers SL00000001 and TH00000001 hold only while
// no earlier test saves a notice.
class TstNoticeInput : public QObject, public test::LibraryFixture
{
    Q_OBJECT

    std::unique_ptr<LibraryFrame> frame;

    // Reads a single value straight from the database, so that a check sees what was stored and
    // not what a form shows.
    QVariant value(const QString &sql, const QVariantList &params = {}) { return conn->scalar(sql, params); }

    // The caller owns the returned form, which is built on the current frame, so init must have
    // run. QVERIFY cannot be used in here because it expands to a return without a value; qFail
    // records the failure and the form is still handed back.
    std::unique_ptr<Cg_NoticeInput> openForm(const NoticeForm &form, const DocumentOpening &opening = {})
    {
        auto f = std::make_unique<Cg_NoticeInput>(*frame, form);
        f->resize(1000, 640);
        f->open(opening);
        f->show();
        f->activateWindow();
        if (!QTest::qWaitForWindowActive(f.get()))
            QTest::qFail("the window did not become active", __FILE__, __LINE__);
        return f;
    }

    // The expected messages are scripted before the key is pressed because the dialogs come up
    // during the press. A failed check leaves only this helper: the calling test is marked as
    // failed but runs on.
    void pressWith(Cg_NoticeInput &f, const char *key, const QStringList &texts)
    {
        TestDialogScript script;
        for (const QString &t : texts)
            script.message(t);
        QVERIFY2(f.press(QString::fromLatin1(key)), key);
        QVERIFY2(script.finished(), qPrintable(script.report()));
    }

private slots:
    void initTestCase()
    {
        // A failure here makes QtTest skip the test functions, so none of them runs without an
        // account set.
        QVERIFY2(!test::Installation::templateFile().isEmpty(), "the account-set template was not built");
        openAccountSetAs(QStringLiteral("DBNOTICEFORM"), QStringLiteral("张三"), QStringLiteral("采购"));
        for (const char *key : {"Cg_sllr", "Cg_sllr_edit", "Cg_sllr_check", "Cg_thlr", "Cg_thlr_edit", "Cg_thlr_check"})
            test::Installation::grantRight(*conn, QStringLiteral("01"), QString::fromLatin1(key));
        addCalendar(*conn, 2026);
        Connection &c = *conn;
        c.exec("INSERT INTO Gy_Supplier (suppliercode, suppliername) VALUES ('S1', ?)", {QStringLiteral("纸业供应商")});
        // The 2 to 1 conversion of M1 is the factor behind the speakquan checks: an ordered
        // quantity of 10 counts as 20 there. Both materials start at 0.
        c.exec("INSERT INTO Gy_Material (MNumber, MName, purunitname, ispurchase, stopflag, purinvcon1, purinvcon2, "
               "speakquan) VALUES ('M1', ?, ?, 1, 0, 2, 1, 0)",
               {QStringLiteral("铜版纸"), QStringLiteral("令")});
        c.exec("INSERT INTO Gy_Material (MNumber, MName, purunitname, ispurchase, stopflag, purinvcon1, purinvcon2, "
               "speakquan) VALUES ('M2', ?, ?, 1, 0, 1, 1, 0)",
               {QStringLiteral("胶版纸"), QStringLiteral("张")});
        c.exec("INSERT INTO Gy_UnitConver (mnumber, AssiUnitCode, AssiUnitName, ConverRate1, ConverRate2, DefaultFlag) "
               "VALUES ('M1', 'BOX', ?, 12, 1, 1)",
               {QStringLiteral("箱")});
        // A second material with a unit of its own, so that a lookup that is not narrowed would
        // find two rows instead of one.
        c.exec("INSERT INTO Gy_UnitConver (mnumber, AssiUnitCode, AssiUnitName, ConverRate1, ConverRate2, DefaultFlag) "
               "VALUES ('M2', 'PKG', ?, 500, 1, 1)",
               {QStringLiteral("包")});
        saveLogin(QStringLiteral("001"), QStringLiteral("01"), kDate);
    }
    void cleanupTestCase()
    {
        // The frame goes first; as a member it would otherwise outlive the account set it works
        // on.
        frame.reset();
        closeAccountSet();
    }
    void init()
    {
        test::startFrame(frame, Library::Buyvale);
    }

    // The auxiliary unit lookup of a line lists the units of the line's material alone: its own
    // query with the material bound, the stored lookup left as it is.
    void unitLookupNarrowedToTheMaterial()
    {
        // Kept for the comparison at the end, which fails if narrowing the lookup writes to
        // xt_tyhelp.
        const QString stored = value("SELECT sql_string FROM xt_tyhelp WHERE help_code = 'Cg_AssiUnitHelp'").toString();
        const XtHelpQuery q = frame->QueryXtHelp(QStringLiteral("Cg_AssiUnitHelp"), QStringLiteral("mnumber"),
                                                 QStringLiteral("M1"));
        // The material code must not be part of the SQL text. It travels in the condition, and
        // bindLookupQuery turns it into a parameter, so the code needs no quoting.
        QVERIFY(!q.query.contains(QStringLiteral("M1")));
        const BoundQuery bound = bindLookupQuery(q.query, QString(), q.condition);
        const RecordSet units = conn->query(bound.sql, bound.params);
        QCOMPARE(units.count(), 1);
        QCOMPARE(units.first().string("AssiUnitCode"), QStringLiteral("BOX"));
        QCOMPARE(value("SELECT sql_string FROM xt_tyhelp WHERE help_code = 'Cg_AssiUnitHelp'").toString(), stored);
    }

    // One long test because each document needs the one before: the receipt notice needs the
    // audited order, the return needs the audited receipt notice. For M1 the quantities run 10
    // ordered, 6 received, 2 returned.
    void noticeFromOrderThenReturn()
    {
        OwnDocument order;
        order.header = {{QStringLiteral("OrderFormDate"), QDate(2026, 5, 20)},
                        {QStringLiteral("SupplierCode"), QStringLiteral("S1")}};
        order.lines = {{{QStringLiteral("MNumber"), QStringLiteral("M1")}, {QStringLiteral("Quantity"), 10.0},
                        {QStringLiteral("PriceYb"), 2.5}},
                       {{QStringLiteral("MNumber"), QStringLiteral("M2")}, {QStringLiteral("Quantity"), 4.0},
                        {QStringLiteral("PriceYb"), 1.0}}};
        QCOMPARE(saveOwnDocument(*conn, orderTables(), order).kind, OwnSaveResult::Saved);
        QVERIFY(auditPurchaseOrder(*conn, order.id, QStringLiteral("张三")).ok());

        auto f = openForm(NoticeForm::receipt());
        QCOMPARE(f->operStatus(), QStringLiteral("2"));
        HeaderBoxPanel &h = f->header();
        QCOMPARE(h.text(0), kDate);
        QCOMPARE(h.text(1), QStringLiteral("SL00000001"));
        // The box shows the number but keeps the order's id in its tag; the supplier box likewise
        // shows the name and keeps the code.
        typeBox(*f, 3, order.number);
        QCOMPARE(h.tag(3), QString::number(order.id));
        QCOMPARE(h.tag(4), QStringLiteral("S1"));
        QCOMPARE(h.text(4), QStringLiteral("纸业供应商"));
        // Used again for the return form and the reopened notice, so it relies on their grids
        // having as many fixed rows as this one.
        const int row = f->lines().fixedRows();
        QCOMPARE(cell(*f, row, "001"), QStringLiteral("M1"));
        QCOMPARE(cell(*f, row, "002"), QStringLiteral("铜版纸"));
        QCOMPARE(cell(*f, row, "006"), QStringLiteral("10.00"));
        QCOMPARE(cell(*f, row + 1, "001"), QStringLiteral("M2"));
        typeCell(*f, row, "006", QStringLiteral("6"));
        // The amount follows the typed quantity: 6 x 2.5 = 15.00.
        QCOMPARE(cell(*f, row, "008"), QStringLiteral("15.00"));

        pressWith(*f, "bc", {QStringLiteral("单据保存完毕! 单据号:SL00000001")});
        QCOMPARE(f->operStatus(), QStringLiteral("1"));
        const qint64 notice = f->documentId();
        QVERIFY(notice > 0);
        QCOMPARE(value("SELECT Quantity FROM Cg_PurReciptSub WHERE PurReciptMainID = ? AND Mnumber = 'M1'", {notice})
                     .toDouble(),
                 6.0);
        // The noticed quantity reaches the order line on saving; the arrived quantity is checked
        // only after the audit.
        QCOMPARE(value("SELECT AddupNoticeQuan FROM Cg_OrderFormSub WHERE MNumber = 'M1'").toDouble(), 6.0);

        QVERIFY(f->press(QStringLiteral("shsh")));
        QCOMPARE(h.text(14), QStringLiteral("张三"));
        QCOMPARE(value("SELECT AddupArriveQuan FROM Cg_OrderFormSub WHERE MNumber = 'M1'").toDouble(), 6.0);
        QCOMPARE(value("SELECT speakquan FROM Gy_Material WHERE MNumber = 'M1'").toDouble(), 8.0);   // 20 - 6 x 2
        {
            TestDialogScript script;   // an audited notice is not changed
            script.message(QStringLiteral("该单据已审核确认,不能修改!"));
            // press returns true even though the change is refused, so only the scripted message
            // shows the refusal.
            QVERIFY(f->press(QStringLiteral("xg")));
            QVERIFY2(script.finished(), qPrintable(script.report()));
        }
        // The header reference h ends with the form and must not be used from here on; the
        // notice's id was copied before.
        f.reset();

        auto r = openForm(NoticeForm::returned());
        HeaderBoxPanel &rh = r->header();
        QCOMPARE(rh.text(1), QStringLiteral("TH00000001"));
        typeBox(*r, 2, QStringLiteral("SL00000001"));
        QCOMPARE(rh.tag(2), QString::number(notice));
        // Box 4 holds the order here, whereas on the receipt form it holds the supplier.
        QCOMPARE(rh.tag(4), QString::number(order.id));   // the order the receipt notice names
        QCOMPARE(cell(*r, row, "006"), QStringLiteral("6.00"));
        typeCell(*r, row, "006", QStringLiteral("2"));
        r->lines().setFocus();
        pressWith(*r, "bc", {QStringLiteral("单据保存完毕! 单据号:TH00000001")});
        const qint64 ret = r->documentId();
        QCOMPARE(value("SELECT Quantity FROM Cg_PurReciptSub WHERE PurReciptMainID = ? AND Mnumber = 'M1'", {ret})
                     .toDouble(),
                 -2.0);
        // The return is also noted on the receipt notice's own line, as a positive quantity.
        QCOMPARE(value("SELECT ReturnQuan FROM Cg_PurReciptSub WHERE PurReciptMainID = ? AND Mnumber = 'M1'", {notice})
                     .toDouble(),
                 2.0);
        QCOMPARE(cell(*r, row, "006"), QStringLiteral("2.00"));   // shown without its sign
        QVERIFY(r->press(QStringLiteral("shsh")));
        QCOMPARE(value("SELECT speakquan FROM Gy_Material WHERE MNumber = 'M1'").toDouble(), 12.0);   // 8 + 2 x 2
        r.reset();

        // A list opens the receipt notice with its condition and bound values; an audited notice
        // is not deleted, its lines as stored.
        auto l = openForm(NoticeForm::receipt(), {.mode = QStringLiteral("2"), .id = notice,
                                                  .condition = QStringLiteral("a.BillCode = ? AND a.SupplierCode = ?"),
                                                  .values = {QStringLiteral("1104"), QStringLiteral("S1")}});
        QCOMPARE(l->documentId(), notice);
        QCOMPARE(l->header().text(1), QStringLiteral("SL00000001"));
        QCOMPARE(l->header().text(3), order.number);
        // Still 6.00 after the return of 2, which is kept apart in ReturnQuan.
        QCOMPARE(cell(*l, row, "006"), QStringLiteral("6.00"));
        {
            TestDialogScript script;
            script.message(QStringLiteral("请确认是否删除当前单据?"));
            // The question comes before the refusal, so both messages are expected, in this order.
            script.message(QStringLiteral("该单据已审核确认,不能删除!"));
            QVERIFY(l->press(QStringLiteral("sc")));
            QVERIFY2(script.finished(), qPrintable(script.report()));
        }
        QCOMPARE(value("SELECT COUNT(*) FROM Cg_PurReciptMain WHERE PurReciptMainID = ?", {notice}).toInt(), 1);
    }
};

// Runs the private slots in the order they are declared. The moc include below is needed because
// the Q_OBJECT class is defined in a .cpp.
QTEST_MAIN(TstNoticeInput)

#include "tst_notice_input.moc"
