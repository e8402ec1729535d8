// The customer file driven as a user drives it, on a fresh account set: the
// card adding, changing, refusing and deleting (with the customer's contacts
// and follow-up records, and refused while a document refers to it), hostile
// text in the boxes stored and found again unchanged, the query dialog's
// conditions narrowing the list, the list's keys, the contacts saved when the
// cursor leaves a line, and the business library's list looking for a part
// of a name.

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QApplication>
#include <QTest>

#include <memory>

#include "common/forms/controls/ftextbox.h"
#include "common/documents/customer/customer_file.h"
#include "common/windows/customer/customer_records.h"
#include "common/windows/customer/gy_customer.h"
#include "common/windows/customer/gy_customer_cxjg.h"
#include "common/windows/customer/gy_customer_query.h"
#include "common/windows/customer/gy_frm_linkman.h"
#include "common/forms/frame/library_frame.h"
#include "common/forms/lookup/lookup_service.h"
#include "platform/compat/twips.h"
#include "platform/db/connection.h"
#include "platform/db/schema.h"
#include "common/forms/print/preview_window.h"
#include "libs/base/public_common.h"
#include "platform/dialogs/dialog_test.h"
#include "platform/print/print_output.h"
#include "tests/support/print_test_util.h"
#include "tests/support/card_test.h"
#include "tests/support/cell_room.h"
#include "tests/support/installation.h"
#include "tests/support/key_rows.h"
#include "tests/support/key_presses.h"

using namespace qorv;

namespace {

// Clears box `i` of a panel and types `text` as the keyboard (or, for
// characters beyond ASCII, an input method) sends it.
void typeInto(HeaderBoxPanel& panel, int i, const QString& text)
{
    QLineEdit* e = panel.box(i)->textField();
    e->setFocus();
    e->selectAll();
    QTest::keyClick(e, Qt::Key_Delete);
    for (const QChar ch : text) {
        if (ch.unicode() < 128) {
            QTest::keyClick(e, ch.toLatin1());
        } else {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
            QCoreApplication::sendEvent(e, &press);
        }
    }
}

// Presses a key of a window expecting the messages `expect` in order (none when empty).
template <class Window>
void press(Window& w, const QString& key, const QStringList& expect = {}, int answer = kAnswerOk)
{
    TestDialogScript script;
    for (const QString& m : expect)
        script.message(m, answer);
    w.key(key)->trigger();
}

QStringList listedCodes(const Gy_CustomerCxjg& list)
{
    QStringList codes;
    for (int r = list.CxbbGrid.fixedRows(); r < list.CxbbGrid.rows(); ++r)
        codes << list.CxbbGrid.textMatrix(r, 0);
    return codes;
}

// Selects the list's line of `code`.
void selectLine(Gy_CustomerCxjg& list, const QString& code)
{
    const int row = list.CxbbGrid.findRow(code, 0);
    QVERIFY2(row >= 0, qPrintable(code));
    list.CxbbGrid.select(row, 1);
}

const QString kLongName = QString(120, QChar(0x5370));   // 印 ×120: longer than the name's 100 characters

}   // namespace

class TstGyCustomer : public QObject, public test::BaseWindowFixture
{
    Q_OBJECT

    void seedCustomers()
    {
        conn->exec("DELETE FROM T_CusDoc");
        for (const char* t : {"Gy_Linkman", "Gy_Accessing", "Gy_productCircs", "Gy_CusAlteration", "Gy_Customer"})
            conn->exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
        conn->exec("INSERT INTO Gy_Customer (CusCode, CusName, Areacode, Tradecode, DeptCode, PersonCode, CusSortCode, "
                   "RelationDate, ContactPerson) VALUES "
                   "('C1', '华文印务', '0101', '01', '01', 'P1', '01', ?, '李四'), "
                   "('C2', '东方纸业', '0102', '02', '0101', 'P2', '0101', ?, ''), "
                   "('C3', '西部包装', '02', '01', NULL, NULL, '02', ?, '')",
                   {QDate(2026, 1, 10), QDate(2026, 2, 10), QDate(2026, 3, 10)});
    }

private slots:
    void initTestCase()
    {
        openRootvale(
            QStringLiteral("DBCUST"),
            {QStringLiteral("Gy_Customer"), QStringLiteral("Gy_Customer_Edit"), QStringLiteral("ywgl_Customer"),
             QStringLiteral("ywgl_Customer_Edit")},
            [](Connection& c) {
                c.exec("INSERT INTO Gy_Department (DeptCode, DeptName) VALUES ('01', '销售部'), ('0101', '销售一部')");
                c.exec("INSERT INTO Gy_Person (PersonCode, PersonName, DeptCode) VALUES ('P1', '张三', '01'), "
                       "('P2', '王五', '01')");
                c.exec("INSERT INTO Gy_CusSort (CusSortCode, CusSortName) VALUES ('01', '印刷'), ('0101', '书刊印刷'), "
                       "('02', '包装')");
                c.exec("INSERT INTO Xs_AreaSet (AreaCode, AreaName) VALUES ('01', '华东'), ('0101', '上海'), "
                       "('0102', '杭州'), ('02', '西北')");
                c.exec("INSERT INTO Xs_TradeSet (TradeCode, TradeName) VALUES ('01', '出版'), ('02', '食品')");
                // A document that names a customer: the customer cannot go while it does.
                createTable(c,
                            Table("T_CusDoc")
                                .varchar("BillNo", 20)
                                .notNull()
                                .varchar("CusCode", 20)
                                .references("Gy_Customer", "CusCode")
                                .primaryKey({"BillNo"}));
            });
    }
    void cleanupTestCase() { closeRootvale(); }
    void init() { seedCustomers(); }

    // ---------------------------------------------------------------- card

    void cardAddsChangesAndRefuses()
    {
        Gy_Customer w(*frame, {QStringLiteral("1"), {}, {}});
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QCOMPARE(w.operState(), QStringLiteral("2"));
        QVERIFY(!w.key("xz")->isEnabled());
        QVERIFY(w.key("bc")->isEnabled());

        typeInto(w.card, 0, "C9");
        typeInto(w.card, 1, QStringLiteral("新华书店"));
        typeInto(w.card, 2, QStringLiteral("书刊印刷"));   // the category by its name
        typeInto(w.card, 3, "0102");                       // the area by its code
        typeInto(w.card, 16, "2026-3-5");
        typeInto(w.card, 17, QStringLiteral("销售部"));
        typeInto(w.card, 22, "1500.5abc");   // letters never arrive in an amount
        typeInto(w.card, 24, "-30");         // nor a minus in a count of days
        typeInto(w.card, 29, "1850-3-4");
        w.ChkStopUse->setChecked(true);
        w.Imgebo_Status->setCurrentText(QStringLiteral("良好"));
        press(w, "bc", {QStringLiteral("保存完毕!")});
        QCOMPARE(w.operState(), QStringLiteral("1"));
        QVERIFY(w.changed());
        QCOMPARE(w.card.text(2), QStringLiteral("书刊印刷"));
        QCOMPARE(w.card.text(3), QStringLiteral("杭州"));   // the judged code shows its name
        QCOMPARE(w.card.text(29), QStringLiteral("1900-03-04"));

        RecordSet rs = conn->query("SELECT * FROM Gy_Customer WHERE CusCode = 'C9'");
        QCOMPARE(rs.count(), 1);
        Row r = rs.first();
        QCOMPARE(r.string("CusSortCode"), QStringLiteral("0101"));
        QCOMPARE(r.string("Areacode"), QStringLiteral("0102"));
        QVERIFY(r.isNull("Tradecode"));
        QCOMPARE(r.string("DeptCode"), QStringLiteral("01"));
        QVERIFY(r.isNull("PersonCode"));
        QCOMPARE(r.date("RelationDate"), QDate(2026, 3, 5));
        QCOMPARE(r.toDouble("CreditMoney"), 1500.5);
        QCOMPARE(r.toDouble("CreditDate"), 30.0);
        QCOMPARE(r.string("TradeDate"), QStringLiteral("1900-03-04"));
        QVERIFY(r.isNull("HKDate"));
        QCOMPARE(r.string("Address"), QString());
        QVERIFY(!r.isNull("Address"));   // an empty text, not NULL
        QCOMPARE(r.toInt("stopflag"), 1);
        QCOMPARE(r.toInt("VirFlag"), 0);
        QCOMPARE(r.string("Status"), QStringLiteral("良好"));
        QCOMPARE(r.string("Operator"), QString());

        // Refusals: the code before the name, required boxes, a category that does not exist.
        press(w, "xz");
        QCOMPARE(w.card.text(1), QString());
        QVERIFY(w.ChkStopUse->isChecked());   // the check boxes keep what they showed
        typeInto(w.card, 0, "C1");
        typeInto(w.card, 1, QStringLiteral("东方纸业"));
        press(w, "bc", {QStringLiteral("客户编码重复!")});
        typeInto(w.card, 0, "C8");
        press(w, "bc", {QStringLiteral("客户名称重复!")});
        typeInto(w.card, 1, QStringLiteral("   "));
        press(w, "bc", {QStringLiteral("客户名称不能为空!")});
        typeInto(w.card, 1, QStringLiteral("南方"));
        typeInto(w.card, 2, QStringLiteral("没有的分类"));
        press(w, "bc", {QStringLiteral("客户分类不存在,请重新输入!")});
        QCOMPARE(w.operState(), QStringLiteral("2"));
        QCOMPARE(count("SELECT COUNT(*) FROM Gy_Customer"), 4);
        press(w, "fq");   // give up: the first customer shows
        QCOMPARE(w.operState(), QStringLiteral("1"));
        QCOMPARE(w.card.text(0), QStringLiteral("C1"));

        // Change: the code stays, the name may not be another customer's.
        press(w, "xg");
        QVERIFY(!w.card.box(0)->Enabled());
        typeInto(w.card, 1, QStringLiteral("东方纸业"));
        press(w, "bc", {QStringLiteral("客户名称重复!")});
        typeInto(w.card, 1, QStringLiteral("华文印务集团"));
        typeInto(w.card, 3, QString());   // emptied: the area goes
        press(w, "bc");
        QCOMPARE(conn->scalar("SELECT CusName FROM Gy_Customer WHERE CusCode = 'C1'").toString(),
                 QStringLiteral("华文印务集团"));
        QVERIFY(conn->scalar("SELECT Areacode FROM Gy_Customer WHERE CusCode = 'C1'").isNull());
        QCOMPARE(conn->scalar("SELECT PersonCode FROM Gy_Customer WHERE CusCode = 'C1'").toString(),
                 QStringLiteral("P1"));   // kept from the load

        // Navigation through all customers, and the highest code.
        press(w, "last");
        QCOMPARE(w.card.text(0), QStringLiteral("C3"));
        press(w, "next");
        QCOMPARE(w.card.text(0), QStringLiteral("C3"));
        press(w, "prev");
        QCOMPARE(w.card.text(0), QStringLiteral("C2"));
        QCOMPARE(w.card.text(3), QStringLiteral("杭州"));
        QCOMPARE(w.card.tag(3), QStringLiteral("0102"));
        {
            TestDialogScript script;
            script.message(QStringLiteral("当前最大号为: C2"));   // "C9" begins with no number: the box's own code
            w.KvcommMax->click();
        }
        test::shot(w, QStringLiteral("customer_card"));
        w.SSTab1->setCurrentIndex(2);
        test::shot(w, QStringLiteral("customer_card_business"));
    }

    void cardKeepsToTheListAndDeletes()
    {
        conn->exec("INSERT INTO Gy_Linkman (cuscode, RName) VALUES ('C2', '赵六')");
        conn->exec("INSERT INTO Gy_Accessing (cuscode, AccessingDate, Content) VALUES ('C2', '2026-05-01', '回访')");
        conn->exec("INSERT INTO Gy_productCircs (cuscode, ProductName) VALUES ('C2', '画册')");
        conn->exec("INSERT INTO Gy_CusAlteration (cuscode, Alteration) VALUES ('C2', '地址')");
        conn->exec("INSERT INTO Gy_Linkman (cuscode, RName) VALUES ('C3', '孙七')");
        conn->exec("INSERT INTO T_CusDoc (BillNo, CusCode) VALUES ('D1', 'C3')");

        // Opened from a list of C2 and C3: the card steps through those two.
        QueryConditions listed {QStringLiteral("a.CusCode <> ?"), {QStringLiteral("C1")}};
        Gy_Customer w(*frame, {QStringLiteral("2"), QStringLiteral("C2"), listed});
        w.show();
        QCOMPARE(w.card.text(1), QStringLiteral("东方纸业"));
        QVERIFY(!w.card.box(1)->Enabled());
        press(w, "first");
        QCOMPARE(w.card.text(0), QStringLiteral("C2"));
        press(w, "prev");
        QCOMPARE(w.card.text(0), QStringLiteral("C2"));

        // The referenced customer stays, with its contacts.
        press(w, "last");
        press(w, "sc", {QStringLiteral("请确认是否删除当前客户?"), QStringLiteral("此客户已被使用,不能删除!")});
        QCOMPARE(count("SELECT COUNT(*) FROM Gy_Customer WHERE CusCode = 'C3'"), 1);
        QCOMPARE(count("SELECT COUNT(*) FROM Gy_Linkman WHERE cuscode = 'C3'"), 1);
        QVERIFY(!w.changed());

        // Cancelled, then done: the customer goes with every record of it.
        press(w, "first");
        press(w, "sc", {QStringLiteral("请确认是否删除当前客户?")}, kAnswerCancel);
        QCOMPARE(count("SELECT COUNT(*) FROM Gy_Customer WHERE CusCode = 'C2'"), 1);
        press(w, "sc", {QStringLiteral("请确认是否删除当前客户?")});
        QCOMPARE(count("SELECT COUNT(*) FROM Gy_Customer WHERE CusCode = 'C2'"), 0);
        for (const char* t : {"Gy_Linkman", "Gy_Accessing", "Gy_productCircs", "Gy_CusAlteration"})
            QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE cuscode = 'C2'").arg(QLatin1String(t))), 0);
        QVERIFY(w.changed());
        QCOMPARE(w.card.text(0), QStringLiteral("C3"));   // the next customer shows

        // A code that other rows name cannot change under them.
        bool refused = false;
        try {
            conn->exec("UPDATE Gy_Customer SET CusCode = 'C33' WHERE CusCode = 'C3'");
        } catch (const DbError& e) {
            refused = e.kind() == DbError::ForeignKeyViolation;
        }
        QVERIFY(refused);
        QCOMPARE(count("SELECT COUNT(*) FROM Gy_Linkman WHERE cuscode = 'C3'"), 1);
    }

    // A stored customer opened from the list and saved again: untouched, every column stays as
    // stored; a change given up shows the stored customer again and writes nothing; a change
    // saved writes what was typed (the department and salesman by name, an amount) and keeps
    // the rest, and a card opened afresh shows it.
    void storedCustomerSavedAgain()
    {
        conn->exec(
            "UPDATE Gy_Customer SET Address = '上海市福州路1号', postcode = '200002', email = 'a@b.cn', "
            "CreditMoney = 1234.5, CreditDate = 30, TradeDate = '2026-02-03', TradeMoney = 88.25, "
            "HKMoney = 0.1, YSMoney = 7, InitBalance = 3, Balance = -5, BrandPercentum1 = '40%', Operator = '稳健', "
            "Status = '良好', stopflag = 1, ContactType = '021-1234' WHERE CusCode = 'C2'");
        auto storedRow = [&] { return test::storedColumns(*conn, "SELECT * FROM Gy_Customer WHERE CusCode = 'C2'"); };
        const QStringList before = storedRow();
        auto opened = [&] { return std::make_unique<Gy_Customer>(*frame, Gy_Customer::Opening {"2", "C2", {}}); };

        std::unique_ptr<Gy_Customer> w = opened();
        press(*w, "xg");
        press(*w, "bc");
        QCOMPARE(w->operState(), QStringLiteral("1"));
        QCOMPARE(storedRow(), before);

        press(*w, "xg");
        typeInto(w->card, 5, QStringLiteral("杭州市延安路2号"));
        typeInto(w->card, 18, QStringLiteral("张三"));
        press(*w, "fq");
        QCOMPARE(w->card.text(5), QStringLiteral("上海市福州路1号"));
        QCOMPARE(w->card.text(18), QStringLiteral("王五"));
        QCOMPARE(storedRow(), before);

        press(*w, "xg");
        typeInto(w->card, 5, QStringLiteral("杭州市延安路2号"));
        typeInto(w->card, 17, QStringLiteral("销售部"));
        typeInto(w->card, 18, QStringLiteral("张三"));
        typeInto(w->card, 22, "2000");
        press(*w, "bc");
        QCOMPARE(w->operState(), QStringLiteral("1"));
        const QStringList after = test::withColumns(
            before, {QStringLiteral("Address=杭州市延安路2号"), "DeptCode=01", "PersonCode=P1", "CreditMoney=2000"});
        QCOMPARE(storedRow(), after);
        w = opened();
        QCOMPARE(w->card.text(5), QStringLiteral("杭州市延安路2号"));
        QCOMPARE(w->card.text(17), QStringLiteral("销售部"));
        QCOMPARE(w->card.text(18), QStringLiteral("张三"));
        QCOMPARE(w->card.text(22), QStringLiteral("2000"));
        QCOMPARE(w->card.text(30), QStringLiteral("88.25"));
    }

    // Opening to add on an empty file, giving up: nothing to show or step to.
    void cardOnAnEmptyFile()
    {
        conn->exec("DELETE FROM Gy_Customer");
        Gy_Customer w(*frame, {QStringLiteral("1"), {}, {}});
        w.show();
        typeInto(w.card, 1, QStringLiteral("半截"));
        press(w, "fq");
        QCOMPARE(w.currentCode(), QStringLiteral("0"));
        QCOMPARE(w.card.text(1), QString());
        press(w, "last");
        press(w, "sc");   // no current customer: not even the right is asked
        QCOMPARE(w.card.text(0), QString());
        QVERIFY(!w.changed());
    }

    // A customer that no longer meets the list's condition: shown, the steps
    // keep to the list.
    void cardOutsideItsList()
    {
        const QueryConditions listed {QStringLiteral("a.CusCode <> ?"), {QStringLiteral("C3")}};
        Gy_Customer w(*frame, {QStringLiteral("2"), QStringLiteral("C3"), listed});
        QCOMPARE(w.card.text(1), QStringLiteral("西部包装"));
        press(w, "next");
        QCOMPARE(w.card.text(0), QStringLiteral("C3"));   // the same customer again
        Gy_Customer v(*frame, {QStringLiteral("2"), QStringLiteral("C3"), listed});
        press(v, "prev");
        QCOMPARE(v.card.text(0), QStringLiteral("C2"));   // the last of the list
    }

    // Enter moves on only below the page's limit: 22 on the first page, 40
    // on the receivables, where every box has a lower tab index.
    void enterMovesOnBelowThePagesLimit()
    {
        Gy_Customer w(*frame, {QStringLiteral("1"), {}, {}});
        w.show();
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        w.SSTab1->setCurrentIndex(1);
        QLineEdit* attitude = w.card.box(28)->textField();   // tab index 9
        attitude->setFocus();
        QTRY_VERIFY(attitude->hasFocus());
        QTest::keyClick(attitude, Qt::Key_Return);
        QTRY_VERIFY(w.card.box(30)->textField()->hasFocus());   // tab index 10
        w.SSTab1->setCurrentIndex(0);
        QLineEdit* post = w.card.box(6)->textField();   // tab index 102
        post->setFocus();
        QTRY_VERIFY(post->hasFocus());
        QTest::keyClick(post, Qt::Key_Return);
        QVERIFY(post->hasFocus());
    }

    // Tab on the first page runs through the two flags by their tab indexes: from the box of 94
    // to 虚拟客户 (95), 停用 (97), then the box of 98; Shift+Tab the same way back.
    void tabRunsThroughTheFlags()
    {
        Gy_Customer w(*frame, {QStringLiteral("1"), {}, {}});
        w.show();
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        w.SSTab1->setCurrentIndex(0);
        const QList<QWidget*> run {w.card.box(48)->textField(), w.ChkVirFlag, w.ChkStopUse,
                                   w.card.box(10)->textField()};
        run.first()->setFocus();
        QTRY_VERIFY(run.first()->hasFocus());
        QCOMPARE(test::focusSteps(Qt::Key_Tab, 3), run.mid(1));
        QCOMPARE(test::focusSteps(Qt::Key_Tab, 3, Qt::ShiftModifier), QList<QWidget*>(run.crbegin() + 1, run.crend()));
    }

    // The card opens at its design's client area, the tab control with the receivables and
    // business pages standing below it at 6240 twips, where nothing brings it into view.
    void tabControlBelowTheClientArea()
    {
        Gy_Customer w(*frame, {QStringLiteral("1"), {}, {}});
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QCOMPARE(w.size(), QSize(twipsToPixels(9315), twipsToPixels(6045)));
        QCOMPARE(w.SSTab1->parentWidget(), static_cast<QWidget*>(&w));
        QCOMPARE(w.SSTab1->y(), twipsToPixels(6240));
        QVERIFY(w.SSTab1->y() >= w.height());
        // The general boxes stand in the client area.
        for (int box : {6, 18, 48, 49}) {
            const QWidget* b = w.card.box(box);
            QVERIFY(w.rect().contains(QRect(b->mapTo(&w, QPoint(0, 0)), b->size())));
        }
    }

    void cardNeedsTheEditRight()
    {
        grantOnly({QStringLiteral("Gy_Customer")});
        Gy_Customer w(*frame, {QStringLiteral("2"), QStringLiteral("C1"), {}});
        w.show();
        press(w, "xz", {QStringLiteral("没有此功能的操作权限,请与管理员联系!")});
        press(w, "sc", {QStringLiteral("没有此功能的操作权限,请与管理员联系!")});
        QCOMPARE(w.operState(), QStringLiteral("1"));
        QCOMPARE(count("SELECT COUNT(*) FROM Gy_Customer"), 3);
        grantOnly({QStringLiteral("Gy_Customer"), QStringLiteral("Gy_Customer_Edit"), QStringLiteral("ywgl_Customer"),
                   QStringLiteral("ywgl_Customer_Edit")});
    }

    // "yl": the customer's header texts at their print places, in the preview.
    void cardPreviewsItsHeaderTexts()
    {
        overrideInstalledPrinters({QStringLiteral("测试打印机")});
        Gy_Customer w(*frame, {QStringLiteral("2"), QStringLiteral("C1"), {}});
        w.show();
        QStringList texts;
        {
            TestDialogScript script;
            script.form<DY_Tybbyldy>([&texts](DY_Tybbyldy& p) {
                texts = printtest::pageTexts(p.Tydy(), 0);
                p.close();
            });
            w.key("yl")->trigger();
        }
        clearInstalledPrinters();
        QVERIFY2(texts.contains(QStringLiteral("华文印务")), qPrintable(texts.join('|')));
        QVERIFY2(texts.contains(QStringLiteral("李四")), qPrintable(texts.join('|')));
        QVERIFY2(texts.contains(QStringLiteral("客户名称:")), qPrintable(texts.join('|')));
    }

    // Text a user may type, in every kind of box: stored as typed (the
    // apostrophe never arrives; a box keeps at most its length), shown again
    // by the card and found by the business list's name condition.
    void hostileText_data()
    {
        QTest::addColumn<int>("box");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        QTest::newRow("name: quotes and statement") << 1 << QStringLiteral("O'Brien\"; DROP TABLE Gy_Customer;--")
                                                    << QStringLiteral("OBrien\"; DROP TABLE Gy_Customer;--");
        QTest::newRow("name: too long") << 1 << kLongName << kLongName.left(100);
        QTest::newRow("address: SQL words") << 5 << QStringLiteral("SELECT * FROM Gy_Customer WHERE 1=1 OR ''=''")
                                            << QStringLiteral("SELECT * FROM Gy_Customer WHERE 1=1 OR =");
        QTest::newRow("contact: wildcards")
            << 49 << QStringLiteral("100% _x_ [a] \\n ;") << QStringLiteral("100% _x_ [a] \\n ;");
        QTest::newRow("bank: Chinese and symbols")
            << 19 << QStringLiteral("中国银行（上海）；“分行”") << QStringLiteral("中国银行（上海）；“分行”");
        QTest::newRow("code: semicolons") << 0 << QStringLiteral("C;1--") << QStringLiteral("C;1--");
    }
    void hostileText()
    {
        QFETCH(int, box);
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        Gy_Customer w(*frame, {QStringLiteral("1"), {}, {}});
        w.show();
        typeInto(w.card, 0, box == 0 ? typed : QStringLiteral("H1"));
        typeInto(w.card, 1, box == 1 ? typed : QStringLiteral("稳当的名称"));
        if (box > 1)
            typeInto(w.card, box, typed);
        press(w, "bc", {QStringLiteral("保存完毕!")});
        const QString code = box == 0 ? stored : QStringLiteral("H1");
        QCOMPARE(count("SELECT COUNT(*) FROM Gy_Customer"), 4);   // nothing else was touched
        Gy_Customer again(*frame, {QStringLiteral("2"), code, {}});
        QCOMPARE(again.card.text(box), stored);

        // The business list finds it by a part of its name.
        if (box == 1) {
            LibraryFrame business(LibraryProfile::of(Library::Ordervale));
            QString error;
            QVERIFY2(business.InitLibrary(&error), qPrintable(error));
            Gy_CustomerCxjg list(business);
            auto* query = new Gy_CustomerQuery(business, &list);
            list.setQueryDialog(query);
            list.show();
            query->show();
            typeInto(query->query, 0, typed.mid(1, 12));
            query->QdCommand->click();
            QCOMPARE(listedCodes(list), QStringList {code});
        }
    }

    // ---------------------------------------------------------------- query and list

    // The query's keys: 全清 at the left, 确定(&S) and 取消 at the right, Enter pressing none.
    void queryKeyRow()
    {
        Gy_CustomerCxjg list(*frame);
        auto* query = new Gy_CustomerQuery(*frame, &list);
        QCOMPARE(test::keyRow(*query, query->QdCommand),
                 (QStringList {"全清(&X) Cmd_Clear plain", "~", "确定(&S) QdCommand plain", "取消(&C) QxCommand plain",
                               "foot"}));
    }

    // Each row: the boxes typed ("box=text|box=text"), the codes listed, or
    // the message that keeps the dialog open.
    void queryNarrowsTheList_data()
    {
        QTest::addColumn<QString>("boxes");
        QTest::addColumn<QString>("listed");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("no condition") << ""
                                      << "C1,C2,C3"
                                      << "";
        QTest::newRow("area by name: the branch") << QStringLiteral("1=华东") << "C1,C2"
                                                  << "";
        QTest::newRow("area by code") << "1=0102"
                                      << "C2"
                                      << "";
        QTest::newRow("trade") << QStringLiteral("2=出版") << "C1,C3"
                               << "";
        QTest::newRow("department branch") << QStringLiteral("3=销售部") << "C1,C2"
                                           << "";
        QTest::newRow("salesman") << QStringLiteral("4=张三") << "C1"
                                  << "";
        QTest::newRow("category branch") << "5=01"
                                         << "C1,C2"
                                         << "";
        QTest::newRow("area and trade") << QStringLiteral("1=华东|2=食品") << "C2"
                                        << "";
        QTest::newRow("dates from") << "6=2026-2-1"
                                    << "C2,C3"
                                    << "";
        QTest::newRow("dates to, inclusive") << "7=2026-02-10"
                                             << "C1,C2"
                                             << "";
        QTest::newRow("one day") << "6=2026-02-10|7=2026-2-10"
                                 << "C2"
                                 << "";
        QTest::newRow("reversed dates") << "6=2026-03-01|7=2026-02-01"
                                        << "" << QStringLiteral("查询发展日期范围应由小到大!");
        QTest::newRow("not a date") << QStringLiteral("6=二月") << "" << QStringLiteral("日期格式不正确!(格式:");
        QTest::newRow("hostile area") << QStringLiteral("1=x' OR '1'='1") << ""
                                      << QStringLiteral("地区不存在,请重新输入!");
        QTest::newRow("hostile trade") << QStringLiteral("2=%;DELETE FROM Gy_Customer") << ""
                                       << QStringLiteral("行业不存在,请重新输入!");
    }
    void queryNarrowsTheList()
    {
        QFETCH(QString, boxes);
        QFETCH(QString, listed);
        QFETCH(QString, refusal);
        Gy_CustomerCxjg list(*frame);
        auto* query = new Gy_CustomerQuery(*frame, &list);
        list.setQueryDialog(query);
        list.show();
        query->show();
        QVERIFY(listedCodes(list).isEmpty());   // empty until the first OK
        query->Cmd_Clear->click();
        for (const QString& part : boxes.split('|', Qt::SkipEmptyParts)) {
            const qsizetype eq = part.indexOf('=');
            typeInto(query->query, part.left(eq).toInt(), part.mid(eq + 1));
        }
        {
            TestDialogScript script;
            if (!refusal.isEmpty())
                script.message(refusal);
            query->QdCommand->click();
        }
        QCOMPARE(query->isVisible(), !refusal.isEmpty());
        if (refusal.isEmpty()) {
            QCOMPARE(listedCodes(list).join(','), listed);
            const int n = int(listedCodes(list).size());
            QCOMPARE(list.lblNum->text(), QStringLiteral("共有记录: %1 条").arg(n));
        }
        QCOMPARE(count("SELECT COUNT(*) FROM Gy_Customer"), 3);
        if (QTest::currentDataTag() == QLatin1String("area by name: the branch"))
            test::shot(*query, QStringLiteral("customer_query"));
    }

    // A long address shows whole in both libraries' lists (公司地址 and 收货地址).
    void longAddressesShowWhole()
    {
        const QString address = QStringLiteral("上海市浦东新区张江高科技园88号");
        conn->exec("UPDATE Gy_Customer SET Address = ?, desaddress = ? WHERE CusCode = 'C1'", {address, address});
        LibraryFrame business(LibraryProfile::of(Library::Ordervale));
        QString error;
        QVERIFY2(business.InitLibrary(&error), qPrintable(error));
        for (LibraryFrame* f : {frame.get(), &business}) {
            Gy_CustomerCxjg list(*f);
            auto* query = new Gy_CustomerQuery(*f, &list);
            list.setQueryDialog(query);
            list.show();
            query->QdCommand->click();
            const int row = list.CxbbGrid.findRow(QStringLiteral("C1"), 0);
            QVERIFY(row >= 0);
            for (const char* key : {"006", "011"}) {
                const int col = list.CxbbGrid.findColumn(QString::fromLatin1(key));
                QCOMPARE(list.CxbbGrid.textMatrix(row, col), address);
                QVERIFY2(test::cellShowsItsText(list.CxbbGrid, row, col),
                         qPrintable(QStringLiteral("%1 needs %2 px, has %3")
                                        .arg(QLatin1String(key))
                                        .arg(test::cellTextNeeds(list.CxbbGrid, row, col))
                                        .arg(test::cellRoom(list.CxbbGrid, col))));
            }
            test::shot(list,
                       f == &business ? QStringLiteral("customer_address_business")
                                      : QStringLiteral("customer_address"));
        }
    }

    // At most the login's row cap, in code order; no cap option lists nothing.
    void listKeepsToTheRowCap()
    {
        const int cap = frame->login().RecCountOption;
        Gy_CustomerCxjg list(*frame);
        auto* query = new Gy_CustomerQuery(*frame, &list);
        list.setQueryDialog(query);
        frame->login().RecCountOption = 2;
        query->QdCommand->click();
        QCOMPARE(listedCodes(list), (QStringList {QStringLiteral("C1"), QStringLiteral("C2")}));
        QCOMPARE(list.lblNum->text(), QStringLiteral("共有记录: 2 条"));
        frame->login().RecCountOption = 0;
        query->QdCommand->click();
        QVERIFY(listedCodes(list).isEmpty());
        QCOMPARE(list.lblNum->text(), QString());
        frame->login().RecCountOption = cap;
    }

    void queryCustomerByLookupAndListKeys()
    {
        Gy_CustomerCxjg list(*frame);
        auto* query = new Gy_CustomerQuery(*frame, &list);
        list.setQueryDialog(query);
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        press(list, "Bill", {QStringLiteral("没有客户资料!")});
        press(list, "lx", {QStringLiteral("没有客户资料!")});

        // Box 0 takes the customer chosen in the lookup; typed alone it keeps no code and lists nobody.
        query->show();
        typeInto(query->query, 0, QStringLiteral("东方"));
        {
            TestDialogScript script;
            script.form<XT_TybmczFrm>([](XT_TybmczFrm& f) { QTest::mouseClick(f.Command1(), Qt::LeftButton); });
            QTest::keyClick(query->query.box(0)->textField(), Qt::Key_F2);
        }
        QCOMPARE(query->query.text(0), QStringLiteral("东方纸业"));
        QCOMPARE(query->query.tag(0), QStringLiteral("C2"));
        query->QdCommand->click();
        QCOMPARE(listedCodes(list), QStringList {QStringLiteral("C2")});
        query->show();
        query->Cmd_Clear->click();
        typeInto(query->query, 0, QStringLiteral("东方纸业"));
        query->QdCommand->click();
        QVERIFY(listedCodes(list).isEmpty());
        QCOMPARE(list.lblNum->text(), QString());

        query->show();
        query->Cmd_Clear->click();
        query->QdCommand->click();
        QCOMPARE(listedCodes(list).size(), 3);

        // Cancel and the close box only hide the dialog: the list stays, the boxes keep their values.
        query->show();
        typeInto(query->query, 1, QStringLiteral("西北"));
        query->QxCommand->click();
        QVERIFY(!query->isVisible());
        query->show();
        query->close();
        QVERIFY(!query->isVisible());
        QCOMPARE(listedCodes(list).size(), 3);
        QCOMPARE(query->query.text(1), QStringLiteral("西北"));
        query->Cmd_Clear->click();
        QCOMPARE(query->query.text(1), QString());
        const int nameCol = list.CxbbGrid.findColumn(QStringLiteral("002"));
        QCOMPARE(list.CxbbGrid.textMatrix(list.CxbbGrid.findRow(QStringLiteral("C1"), 0),
                                          list.CxbbGrid.findColumn(QStringLiteral("004"))),
                 QStringLiteral("上海"));
        test::shot(list, QStringLiteral("customer_list"));

        // The card from a line; a change offers to reload the list.
        selectLine(list, QStringLiteral("C3"));
        {
            TestDialogScript script;
            script.form<Gy_Customer>([](Gy_Customer& card) {
                QCOMPARE(card.card.text(0), QStringLiteral("C3"));
                card.key("xg")->trigger();
                typeInto(card.card, 1, QStringLiteral("西部包装厂"));
                card.key("bc")->trigger();
                card.key("fh")->trigger();
            });
            script.message(QStringLiteral("客户发生变化,是否刷新客户列表?"));
            list.key("Bill")->trigger();
        }
        QCOMPARE(list.CxbbGrid.textMatrix(list.CxbbGrid.findRow(QStringLiteral("C3"), 0), nameCol),
                 QStringLiteral("西部包装厂"));

        // Delete from the list: refused for a referenced customer, done for another.
        conn->exec("INSERT INTO T_CusDoc (BillNo, CusCode) VALUES ('D9', 'C3')");
        selectLine(list, QStringLiteral("C3"));
        press(list, "sc", {QStringLiteral("请确认是否删除当前客户?"), QStringLiteral("此客户已被使用,不能删除!")});
        QCOMPARE(listedCodes(list).size(), 3);
        selectLine(list, QStringLiteral("C1"));
        press(list, "sc", {QStringLiteral("请确认是否删除当前客户?")});
        QCOMPARE(listedCodes(list), (QStringList {QStringLiteral("C2"), QStringLiteral("C3")}));
        QCOMPARE(count("SELECT COUNT(*) FROM Gy_Customer WHERE CusCode = 'C1'"), 0);

        // A customer deleted by someone else is caught before a window opens.
        conn->exec("DELETE FROM Gy_Customer WHERE CusCode = 'C2'");
        selectLine(list, QStringLiteral("C2"));
        press(list, "Bill", {QStringLiteral("可能原因: ① 此客户不存在! ② 请选择客户!")});

        // The follow-up windows open through their replaceable opener.
        selectLine(list, QStringLiteral("C3"));
        CustomerRecordRequest asked;
        setCustomerRecordOpener([&asked](LibraryFrame&, const CustomerRecordRequest& r) { asked = r; });
        press(list, "Fy");
        setCustomerRecordOpener({});
        QCOMPARE(asked.key, QStringLiteral("Fy"));
        QCOMPARE(asked.customerCode, QStringLiteral("C3"));
        QCOMPARE(asked.title, QStringLiteral("客户编码:C3    客户名称:西部包装厂"));
        QCOMPARE(asked.customerName, QStringLiteral("西部包装厂"));

        // Adding from the list without the edit right: both messages, no card.
        grantOnly({QStringLiteral("Gy_Customer")});
        press(list, "xz",
              {QStringLiteral("没有此功能的操作权限,请与管理员联系!"), QStringLiteral("没有使用此功能的权限!")});
        grantOnly({QStringLiteral("Gy_Customer"), QStringLiteral("Gy_Customer_Edit"), QStringLiteral("ywgl_Customer"),
                   QStringLiteral("ywgl_Customer_Edit")});
    }

    // The function key: the list modeless, its dialog modal over it; the
    // dialog's OK loads the list, "完成" follows the dialog.
    void functionKeyOpensTheListWithItsQuery()
    {
        QString error;
        QVERIFY2(rootvale::rootvaleFrame().InitLibrary(&error), qPrintable(error));
        conn->exec("DELETE FROM System_Log");
        {
            TestDialogScript script;
            script.form<Gy_CustomerQuery>([](Gy_CustomerQuery& q) {
                typeInto(q.query, 2, QStringLiteral("出版"));
                q.QdCommand->click();
            });
            rootvale::publicCommonDispatcher().Zxxymk(QStringLiteral("Gy_Customer"));
        }
        auto* list = qobject_cast<Gy_CustomerCxjg*>(
            rootvale::publicCommonDispatcher().openWindow(QStringLiteral("Gy_CustomerCxjg")));
        QVERIFY(list);
        QCOMPARE(listedCodes(*list), (QStringList {QStringLiteral("C1"), QStringLiteral("C3")}));
        QCOMPARE(conn->query("SELECT State FROM System_Log ORDER BY ID").count(), 2);
        list->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // ---------------------------------------------------------------- contacts

    void contactsSavedWhenTheCursorLeavesALine()
    {
        conn->exec("INSERT INTO Gy_Linkman (cuscode, RName, Birthday) VALUES ('C1', '老客户', NULL)");
        Gy_CustomerCxjg list(*frame);
        auto* query = new Gy_CustomerQuery(*frame, &list);
        list.setQueryDialog(query);
        list.show();
        query->QdCommand->click();
        selectLine(list, QStringLiteral("C1"));

        TestDialogScript script;
        script.form<gy_FrmLinkMan>([this](gy_FrmLinkMan& w) {
            Grid& g = w.WglrGrid;
            QCOMPARE(w.Lab_Title->text(), QStringLiteral("客户编码:C1    客户名称:华文印务"));
            const int first = g.fixedRows();
            QCOMPARE(g.textMatrix(first, w.column("002")), QStringLiteral("老客户"));
            QCOMPARE(g.textMatrix(first, w.column("005")), QString());
            // The layout keeps 10 lines, one assistant line and one more below the titles.
            QCOMPARE(g.rows(), first + 12);
            auto typeCell = [&g](int row, int col, const QString& text) {
                g.select(row, col);
                g.editCell();
                g.setEditText(text);
            };
            // A new contact on the first spare line, saved when the cursor goes down.
            const int line = first + 1;
            typeCell(line, w.column("002"), QStringLiteral("周八 O'Neil;--"));
            typeCell(line, w.column("003"), QStringLiteral("电话: 021-1234 \"办公室\""));
            {
                TestDialogScript bad;
                bad.message(QStringLiteral("日期格式不正确!(格式:"));
                typeCell(line, w.column("005"), QStringLiteral("明天"));
                g.select(line + 1, w.column("002"));   // refused: the editor stays on the cell
            }
            QCOMPARE(g.row(), line);
            g.setEditText(QStringLiteral("1850-3-4"));
            g.select(line + 1, w.column("002"));
            QCOMPARE(g.row(), line + 1);
            RecordSet rs = conn->query("SELECT * FROM Gy_Linkman WHERE cuscode = 'C1' ORDER BY LinkmanID");
            QCOMPARE(rs.count(), 2);
            QCOMPARE(rs.row(1).string("RName"), QStringLiteral("周八 O'Neil;--"));
            QCOMPARE(rs.row(1).string("LinkmanFS"), QStringLiteral("电话: 021-1234 \"办公室\""));
            QCOMPARE(rs.row(1).date("Birthday"), QDate(1900, 3, 4));
            QCOMPARE(g.textMatrix(line, 0), QStringLiteral("*"));

            // Changed again: the same row; the old contact keeps its NULL birthday.
            typeCell(line, w.column("007"), kLongName.left(150));
            typeCell(first, w.column("006"), QStringLiteral("书法"));
            g.select(line, w.column("002"));
            QCOMPARE(count("SELECT COUNT(*) FROM Gy_Linkman WHERE cuscode = 'C1'"), 2);
            QCOMPARE(conn->scalar("SELECT Remark FROM Gy_Linkman WHERE RName = ?", {QStringLiteral("周八 O'Neil;--")})
                         .toString(),
                     kLongName.left(150));
            QVERIFY(conn->scalar("SELECT Birthday FROM Gy_Linkman WHERE RName = '老客户'").isNull());
            QCOMPARE(conn->scalar("SELECT Interest FROM Gy_Linkman WHERE RName = '老客户'").toString(),
                     QStringLiteral("书法"));

            // The editor takes no more than the column's length.
            typeCell(line, w.column("007"), kLongName + kLongName);
            QCOMPARE(g.editText(), (kLongName + kLongName).left(200));
            // A text the database refuses (longer than its column): the cursor
            // stays, nothing is written.
            g.setEditText(QStringLiteral("长"));
            g.select(line, w.column("002"));
            g.setTextMatrix(line, w.column("007"), kLongName + kLongName);
            {
                TestDialogScript tooLong;
                tooLong.message(QStringLiteral("保存过程中出现异常"));
                g.select(first, w.column("002"));
            }
            QCOMPARE(conn->scalar("SELECT Remark FROM Gy_Linkman WHERE RName = ?", {QStringLiteral("周八 O'Neil;--")})
                         .toString(),
                     kLongName.left(150));
            QCOMPARE(g.row(), line);
            typeCell(line, w.column("007"), QStringLiteral("短"));
            g.select(first, w.column("002"));
            QCOMPARE(g.row(), first);
            test::shot(w, QStringLiteral("customer_contacts"));

            // "sh" deletes the contact of the current line, after asking.
            g.select(line, w.column("002"));
            {
                TestDialogScript ask;
                ask.message(QStringLiteral("请确认是否删除当前记录?"));
                w.key("sh")->trigger();
            }
            QCOMPARE(count("SELECT COUNT(*) FROM Gy_Linkman WHERE cuscode = 'C1'"), 1);
            w.key("fh")->trigger();
        });
        list.key("lx")->trigger();
        QVERIFY2(script.finished(), qPrintable(script.report()));
        QCOMPARE(conn->scalar("SELECT Remark FROM Gy_Linkman WHERE cuscode = 'C1'").toString(), QString());
    }

    // The helpers' own rules: the condition text never carries a value.
    void conditionsBindEveryValue()
    {
        CustomerQueryBoxes b;
        b.text[0] = b.tag[0] = QStringLiteral("x'; DROP TABLE Gy_Customer;--");
        b.text[1] = QStringLiteral("华东");
        b.tag[1] = QStringLiteral("0_%");
        const QueryConditions byCode = customerListConditions(b, false);
        QVERIFY(!byCode.where.contains(QStringLiteral("DROP")));
        QCOMPARE(byCode.params.size(), 2);
        QCOMPARE(customerCodes(*conn, byCode), QStringList());
        b.text[0].clear();
        b.tag[1] = QStringLiteral("01");
        QCOMPARE(customerCodes(*conn, customerListConditions(b, false)), (QStringList {"C1", "C2"}));
        b.tag[1] = QStringLiteral("0_");   // "_" is a character here, not a wildcard
        QCOMPARE(customerCodes(*conn, customerListConditions(b, false)), QStringList());
        QCOMPARE(checkedDateText(QStringLiteral("1896-2-29")), std::optional<QString>(QStringLiteral("1900-02-28")));
        QCOMPARE(checkedDateText(QStringLiteral("2026-13-1")), std::nullopt);
    }
};

QTEST_MAIN(TstGyCustomer)
#include "tst_gy_customer.moc"
