// Lookups, combo lists, pictures and the formula check against an account set.
#include "common/forms/lookup/combo_list.h"
#include "common/documents/accountset/formula.h"
#include "common/forms/lookup/lookup_service.h"
#include "common/forms/lookup/picture_field.h"
#include "platform/compat/twips.h"
#include "platform/db/connection.h"
#include "platform/db/schema.h"
#include "platform/dialogs/dialog_test.h"
#include "platform/grid/grid.h"
#include "tests/support/account_set_fixture.h"
#include "tests/support/installation.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QtTest>

#include <memory>

using namespace qorv;

namespace {

// Fills the account set with what one lookup needs: the item table, the xt_tyhelp row "LK" that
// holds query and title, and the xt_grid rows that lay out its columns. It runs once for the whole
// class, so the tests share these rows and the literal codes, row numbers and counts they expect
// follow from them.
void addLookupFixture(Connection& c)
{
    createTable(
        c, Table("lk_items").varchar("code", 20).notNull().nvarchar("name", 50).bit("active").primaryKey({"code"}));
    // Three codes share the prefix "0", one holds a quote and one is in lower case. Ordered by
    // code they fill grid rows 1 to 5 as 001, 002, 010, ab2, O'B1, and the row numbers in the
    // tests rest on that order.
    const QList<QStringList> items = {{"001", "张三", "1"},
                                      {"002", "李四", "0"},
                                      {"010", "铜版纸", "1"},
                                      {"O'B1", "Obi", "1"},
                                      {"ab2", "Alpha", "0"}};
    for (const QStringList& i : items)
        c.exec("INSERT INTO lk_items (code, name, active) VALUES (?, ?, ?)", {i[0], i[1], i[2].toInt()});
    // code_field and name_field hold the ColIndex of a grid column, "001" and "002", not a field
    // name, so they must agree with the xt_grid rows below. The blanks around the title are there
    // to be trimmed: the window is expected to show "物品参照".
    c.exec("INSERT INTO xt_tyhelp (help_code, grid_code, sql_string, code_field, name_field, edit_enable, help_name) "
           "VALUES (?, ?, ?, ?, ?, ?, ?)",
           {"LK", "LKGRID", "SELECT code, name, active FROM lk_items WHERE code LIKE @ ORDER BY code", "001", "002", 0,
            " 物品参照 "});
    // Row '000' carries the settings of the whole grid and describes no column. BeginCol 1 puts
    // the first listed column into grid column 1, and FixRows 1 leaves one title row above the
    // data.
    c.exec("INSERT INTO xt_grid (Grid_Code, ColIndex, ColId, BeginCol, FixRows) VALUES ('LKGRID', '000', 0, 1, 1)");
    // In order: ColIndex, ColId, title, field name and boolean flag. The flag "1" makes "active" a
    // check-box column.
    const QList<QStringList> cols = {
        {"001", "1", "编码", "code", "0"}, {"002", "2", "名称", "name", "0"}, {"003", "3", "启用", "active", "1"}};
    for (const QStringList& k : cols)
        c.exec("INSERT INTO xt_grid (Grid_Code, ColIndex, ColId, ColTitle1, FieldsName, BooleanFlag, ColWidth) "
               "VALUES ('LKGRID', ?, ?, ?, ?, ?, 1200)",
               {k[0], k[1].toInt(), k[2], k[3], k[4].toInt()});
}

// Lists the codes in display order, starting below the title rows. It reads grid column 1, so it
// fits only a layout whose code stands there, as in LKGRID with its BeginCol of 1.
QStringList codesOf(const Grid& g)
{
    QStringList out;
    for (int r = g.fixedRows(); r < g.rows(); ++r)
        out << g.textMatrix(r, 1);
    return out;
}

}   // namespace

// Drives the lookup window and its neighbours against one account set that is built once. Each
// test opens its own connection, but what it writes stays for the tests after it, and Qt Test runs
// the slots in the order declared. Column widths saved by one lookup are therefore still there for
// the next, while lk_items must keep its five rows throughout.
class TstLookupDb : public QObject, public test::AccountSetFixture
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // When a check fails in initTestCase, Qt Test skips the test functions, so a missing
        // template shows up as this one message and not as a row of failed tests.
        QVERIFY2(!test::Installation::templateFile().isEmpty(), "the account-set template was not built");
        makeAccountSet(QStringLiteral("DBLOOKUP"));
        Connection c = open();
        addLookupFixture(c);
    }
    void cleanupTestCase() { inst_.reset(); }

    void chooseByTypingCodeNameAndInitials();
    void seedWithQuoteNarrowsAsBoundValue();
    void cancelAndMissingDefinition();
    void rowLimitOverrideAndNestedLookup();
    void keysSortAndCloseBox();
    void widthsRestoredAndQueryNarrowed();
    void sameTitledColumnsSavedInPlaceNotBothOnTheFirst();
    void materialLookupHandsBackItsBatch();
    void comboListDefaultAndBlank();
    void pictureRoundTripThroughBinaryColumn();
    void formulaCheckReadsUserFunctions();
};

// The steps are registered with the script before show() is called, because show() returns only
// after the window has closed. A failing QCOMPARE inside the lambda leaves just the lambda, so
// script.finished() has to be checked before the results are looked at.
void TstLookupDb::chooseByTypingCodeNameAndInitials()
{
    Connection c = open();
    HandOver ho;
    ho.extra = "kept";
    LookupService lookups(c, ho, LookupProfile::forLibrary(Library::Rootvale), {});
    TestDialogScript script;
    script.form<XT_TybmczFrm>([](XT_TybmczFrm& f) {
        Grid* g = f.CzxsGrid();
        QCOMPARE(f.windowTitle(), QString("物品参照"));
        // "ab2" comes before "O'B1" because the database orders without regard to case; by
        // character code the capital O would come first.
        QCOMPARE(codesOf(*g), QStringList({"001", "002", "010", "ab2", "O'B1"}));
        // Check-box column: ticked only where the value is true.
        QVERIFY(g->cellChecked(2, 3) == false && g->cellChecked(1, 3));
        QCOMPARE(g->textMatrix(0, 2), QString("名称"));

        f.CodeText()->setText("AB");   // code, any case
        QCOMPARE(g->row(), 4);
        // Only 铜版纸, the name of "010", begins with this character, hence row 3.
        f.CodeText()->setText("铜");   // name prefix
        QCOMPARE(g->row(), 3);
        f.CodeText()->setText("zs");   // pinyin initials of 张三
        QCOMPARE(g->row(), 1);
        // The initials of 铜版纸 are t, b, z, so "BZ" lies inside them and not at their start.
        // Nothing is found, and a search without a hit leaves the cursor on row 1.
        f.CodeText()->setText("BZ");   // inner initials only with 模糊定位
        QCOMPARE(g->row(), 1);
        f.Chk_Blur()->setChecked(true);
        // The text has to differ from the "BZ" already in the box, if only in case, as QLineEdit
        // signals no change when the same text is set again.
        f.CodeText()->setText("bz");
        QCOMPARE(g->row(), 3);
        // "0" finds 001 in row 1. The button then goes to 002 and 010, and the third click finds
        // no further match in ab2 or O'B1, so the cursor stays on row 3 and does not return to row
        // 1.
        f.CodeText()->setText("0");   // "下一个" goes on without wrapping
        QCOMPARE(g->row(), 1);
        QTest::mouseClick(f.Command5(), Qt::LeftButton);
        QCOMPARE(g->row(), 2);
        QTest::mouseClick(f.Command5(), Qt::LeftButton);
        QTest::mouseClick(f.Command5(), Qt::LeftButton);
        QCOMPARE(g->row(), 3);
        // Moves the cursor from row 3 to 李四 in row 2, the row that the confirm button hands back
        // as "002".
        f.CodeText()->setText("李");
        g->setColWidth(2, 2400);
        QTest::mouseClick(f.Command1(), Qt::LeftButton);
    });
    // The blanks around the help code do not matter; the definition "LK" is still found.
    const LookupResult r = lookups.show(0, "  LK ", "");
    QVERIFY2(script.finished(), qPrintable(script.report()));
    QCOMPARE(r.code, QString("002"));
    QCOMPARE(r.name, QString("李四"));
    QCOMPARE(ho.code, QString("002"));
    QCOMPARE(ho.name, QString("李四"));
    QCOMPARE(ho.extra, QString("kept"));   // only the material lookup writes it
    // The help code belongs to one call and is empty again once the lookup has returned.
    QVERIFY(ho.helpCode.isEmpty());
    // The widths are written back when the window closes.
    QCOMPARE(c.scalar("SELECT ColWidth FROM xt_grid WHERE Grid_Code = 'LKGRID' AND ColIndex = '002'").toInt(), 2400);
}

// A seed given to show() does two things: it is put into the search box, and it fills the "@" of
// the stored query as a prefix pattern. Here o'b leaves only O'B1, so the quote is matched as an
// ordinary character and case is ignored.
void TstLookupDb::seedWithQuoteNarrowsAsBoundValue()
{
    Connection c = open();
    HandOver ho;
    LookupService lookups(c, ho, LookupProfile::forLibrary(Library::Rootvale), {});
    TestDialogScript script;
    script.form<XT_TybmczFrm>([](XT_TybmczFrm& f) {
        // The wait is needed because the script may reach the window before the seed has been put
        // into the box.
        QTRY_COMPARE(f.CodeText()->text(), QString("o'b"));   // the seed arrives once the window is up
        QCOMPARE(codesOf(*f.CzxsGrid()), QStringList({"O'B1"}));
        QCOMPARE(f.CzxsGrid()->row(), 1);
        // A double click on the list chooses the current row without the confirm button.
        emit f.CzxsGrid()->dblClick();
    });
    const LookupResult r = lookups.show(0, "LK", " o'b");
    QVERIFY2(script.finished(), qPrintable(script.report()));
    QCOMPARE(r.code, QString("O'B1"));
    QCOMPARE(ho.seed, QString(" o'b"));   // handed over untrimmed
    // All five rows are still there, so the quote in the seed did not change the statement that
    // was run.
    QCOMPARE(c.scalar("SELECT COUNT(*) FROM lk_items").toInt(), 5);
}

void TstLookupDb::cancelAndMissingDefinition()
{
    Connection c = open();
    HandOver ho;
    // Old values are put in first, so that the checks below show them being emptied and not merely
    // never set.
    ho.code = "old";
    ho.name = "old";
    LookupService lookups(c, ho, LookupProfile::forLibrary(Library::Rootvale), {});
    {
        TestDialogScript script;
        script.form<XT_TybmczFrm>([](XT_TybmczFrm& f) {
            // The cursor stands on a real row when the window is cancelled; it must not be taken
            // as a choice.
            f.CzxsGrid()->setRow(2);
            QTest::mouseClick(f.Command2(), Qt::LeftButton);
        });
        QVERIFY(!lookups.show(0, "LK", "").chosen());
        QVERIFY2(script.finished(), qPrintable(script.report()));
        QVERIFY(ho.code.isEmpty() && ho.name.isEmpty());
    }
    {
        TestDialogScript script;
        // An unknown help code brings up this message and no lookup window. The script expects the
        // exact text, so rewording the message means changing it here too.
        script.message("此字段编码参照调入时出现错误!");
        QVERIFY(!lookups.show(0, "NOSUCH", "x").chosen());
        QVERIFY2(script.finished(), qPrintable(script.report()));
    }
    {
        // Kind 3 opens nothing and still empties the results.
        ho.code = "old";
        QVERIFY(!lookups.show(3, "LK", "").chosen());
        QVERIFY(ho.code.isEmpty());
    }
}

// Covers the values a caller can hand over for a single lookup, and a second lookup opened from
// inside the first through the same service. Both share one HandOver, so the outer window must not
// depend on it while it is open.
void TstLookupDb::rowLimitOverrideAndNestedLookup()
{
    Connection c = open();
    HandOver ho;
    LookupContext ctx;
    ctx.rowLimit = 2;
    LookupService lookups(c, ho, LookupProfile::forLibrary(Library::Rootvale), ctx);
    // The condition fills "!#" as a bound value.
    ho.condition = " zz'z ";
    // The override selects the same fields as the definition's own query, since the grid layout of
    // "LK" is still used. The condition zz'z equals no code and so excludes nothing; what it shows
    // is that a quote in it does no harm.
    ho.queryOverride = "SELECT code, name, active FROM lk_items WHERE active = 1 AND code <> !# AND code LIKE @ "
                       "ORDER BY code DESC";
    // The two steps are used in the order in which they are registered: the first serves the outer
    // window, the second the window that opens while the first step is still running.
    TestDialogScript script;
    script.form<XT_TybmczFrm>([&](XT_TybmczFrm& f) {
        // Three items are active: O'B1, 010 and 001 in descending order. The limit of 2 cuts off
        // 001.
        QCOMPARE(codesOf(*f.CzxsGrid()), QStringList({"O'B1", "010"}));   // override, limited to two rows
        // This command lifts the limit and turns its own text into the offer to go back to the
        // partial list.
        f.toolbarAction("sx")->trigger();
        QCOMPARE(f.toolbarAction("sx")->text(), QString("部分显示"));
        QCOMPARE(codesOf(*f.CzxsGrid()), QStringList({"O'B1", "010", "001"}));
        // A lookup opened while this one is open works on its own values.
        const LookupResult inner = lookups.show(0, "LK", "ab");
        QCOMPARE(inner.code, QString("ab2"));
        // Row 2 must still be "010" of the outer list, although the inner lookup has just returned
        // "ab2".
        f.CzxsGrid()->setRow(2);
        QTest::mouseClick(f.Command1(), Qt::LeftButton);
    });
    script.form<XT_TybmczFrm>([](XT_TybmczFrm& f) {
        // "ab2" is inactive, so the override would have left it out. Its appearance shows that the
        // override applies to the outer lookup alone.
        QCOMPARE(codesOf(*f.CzxsGrid()), QStringList({"ab2"}));   // the definition's own query
        QTest::mouseClick(f.Command1(), Qt::LeftButton);
    });
    const LookupResult r = lookups.show(0, "LK", "");
    QVERIFY2(script.finished(), qPrintable(script.report()));
    QCOMPARE(r.code, QString("010"));
    QCOMPARE(ho.code, QString("010"));
    // The override serves one call and is cleared afterwards; otherwise the next lookup would run
    // the wrong query.
    QVERIFY(ho.queryOverride.isEmpty());
}

// Enter does not choose; the arrow keys move the cursor, a header click sorts, the space bar
// on "确定" chooses; the close box chooses nothing and still keeps the widths.
void TstLookupDb::keysSortAndCloseBox()
{
    Connection c = open();
    HandOver ho;
    LookupService lookups(c, ho, LookupProfile::forLibrary(Library::Ordervale), {});
    {
        TestDialogScript script;
        script.form<XT_TybmczFrm>([](XT_TybmczFrm& f) {
            Grid* g = f.CzxsGrid();
            f.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&f));
            QTRY_VERIFY(g->hasFocus());   // the grid has it once the window is up
            f.CodeText()->setFocus();
            QTest::keyClicks(f.CodeText(), "01");
            // "01" is the start of 010 in row 3. It also occurs inside 001, but inner matches do
            // not count while the fuzzy check box is off.
            QCOMPARE(g->row(), 3);
            QVERIFY(f.CodeText()->hasFocus());   // typing goes on in the search box
            QTest::keyClick(f.CodeText(), Qt::Key_Return);
            QVERIFY(f.isVisible());
            // A click on the name title sorts the rows by name.
            const QRect title = g->cellRect(0, 2);
            // The cell rectangle is in the coordinates of the grid, whereas the click is sent to
            // the viewport, so the viewport's offset inside the grid is taken off.
            QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, title.center() - g->viewport()->geometry().topLeft());
            // After the sort ab2 (Alpha) is in row 1 and O'B1 (Obi) in row 2. The choice made
            // further down must follow the sorted rows, not the order of the query.
            QCOMPARE(g->textMatrix(1, 2), QString("Alpha"));
            QCOMPARE(g->textMatrix(2, 2), QString("Obi"));
            g->setFocus();
            g->setRow(1);
            QTest::keyClick(g, Qt::Key_Down);
            QCOMPARE(g->row(), 2);
            f.Command1()->setFocus();
            // A focused button is clicked by the space bar, so this takes the same way as a mouse
            // click and hands back row 2.
            QTest::keyClick(f.Command1(), Qt::Key_Space);
        });
        const LookupResult r = lookups.show(0, "LK", "");
        QVERIFY2(script.finished(), qPrintable(script.report()));
        QCOMPARE(r.code, QString("O'B1"));
        QCOMPARE(r.name, QString("Obi"));
    }
    {
        TestDialogScript script;
        script.form<XT_TybmczFrm>([](XT_TybmczFrm& f) {
            // A row is current and a width is changed before the window closes: the row must be
            // dropped and the width kept.
            f.CzxsGrid()->setRow(1);
            f.CzxsGrid()->setColWidth(1, 2100);
            f.close();
        });
        QVERIFY(!lookups.show(0, "LK", "").chosen());
        QVERIFY2(script.finished(), qPrintable(script.report()));
        QVERIFY(ho.code.isEmpty());
        QCOMPARE(c.scalar("SELECT ColWidth FROM xt_grid WHERE Grid_Code = 'LKGRID' AND ColIndex = '001'").toInt(),
                 2100);
    }
    {
        // Escape does nothing special, in the search box or the list; the window is fixed at its
        // client area, so that its border cannot be dragged.
        TestDialogScript script;
        script.form<XT_TybmczFrm>([](XT_TybmczFrm& f) {
            f.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&f));
            QCOMPARE(f.size(), QSize(twipsToPixels(8415), twipsToPixels(9015)));
            QCOMPARE(f.minimumSize(), f.maximumSize());
            for (QWidget* w : {static_cast<QWidget*>(f.CodeText()), static_cast<QWidget*>(f.CzxsGrid())}) {
                w->setFocus();
                QTest::keyClick(w, Qt::Key_Escape);
                // Lets a close that is merely queued take effect before the window is checked for
                // being visible.
                QCoreApplication::processEvents();
                QVERIFY(f.isVisible());
            }
            f.close();
        });
        QVERIFY(!lookups.show(0, "LK", "").chosen());
        QVERIFY2(script.finished(), qPrintable(script.report()));
    }
}

// Default widths come back in the grid and the table together, or not at all; the query
// command narrows the list by words of the search text; a row limit of 0 lists every row.
void TstLookupDb::widthsRestoredAndQueryNarrowed()
{
    Connection c = open();
    // Brings the three columns to a known width, whatever earlier tests have saved. The settings
    // row '000' is left out because it describes no column.
    c.exec("UPDATE xt_grid SET ColWidth = 1700 WHERE Grid_Code = 'LKGRID' AND ColIndex <> '000'");
    // Column "003" is left without a default on purpose; the first restore below has to fail
    // because of it.
    c.exec("UPDATE xt_grid SET DefaultColWidth = 900 WHERE Grid_Code = 'LKGRID' AND ColIndex IN ('001', '002')");
    HandOver ho;
    LookupContext ctx;
    ctx.rowLimit = 0;
    LookupService lookups(c, ho, LookupProfile::forLibrary(Library::Keepdesk), ctx);
    TestDialogScript script;
    script.form<XT_TybmczFrm>([&](XT_TybmczFrm& f) {
        Grid* g = f.CzxsGrid();
        QCOMPARE(codesOf(*g).size(), 5);
        QCOMPARE(g->colWidth(1), 1700);
        {
            // Column "003" has no default width: nothing changes.
            TestDialogScript inner;
            // The message appears inside a step of the outer script, so a script of its own
            // answers it. It is limited to this block and is gone before the outer step goes on.
            inner.message("恢复过程中出现未知错误,程序自动恢复保存前状态!");
            f.restoreWidths();
            QVERIFY2(inner.finished(), qPrintable(inner.report()));
        }
        // Column 1 does have a default of 900, yet it keeps 1700: one column without a default
        // stops the whole restore.
        QCOMPARE(g->colWidth(1), 1700);
        QCOMPARE(c.scalar("SELECT ColWidth FROM xt_grid WHERE Grid_Code = 'LKGRID' AND ColIndex = '001'").toInt(),
                 1700);
        c.exec("UPDATE xt_grid SET DefaultColWidth = 600 WHERE Grid_Code = 'LKGRID' AND ColIndex = '003'");
        // With a default for each column the same call goes through without a message and changes
        // the grid and the stored rows alike.
        f.restoreWidths();
        QCOMPARE(g->colWidth(1), 900);
        QCOMPARE(g->colWidth(3), 600);
        QCOMPARE(c.scalar("SELECT ColWidth FROM xt_grid WHERE Grid_Code = 'LKGRID' AND ColIndex = '002'").toInt(), 900);

        // The words are ' and b. O'B1 contains both, while ab2 has the b but no quote.
        f.CodeText()->setText("' b");   // every word, in code or name, any case
        f.toolbarAction("cx")->trigger();
        QCOMPARE(codesOf(*g), QStringList({"O'B1"}));
        // "ab2" was not in the list just shown, so the command searches the whole table again and
        // does not narrow the previous result further.
        f.CodeText()->setText("a");
        f.toolbarAction("cx")->trigger();
        QCOMPARE(codesOf(*g), QStringList({"ab2"}));
        // This command closes the window without choosing, as the result of show() confirms below.
        f.toolbarAction("tc")->trigger();
    });
    QVERIFY(!lookups.show(0, "LK", "").chosen());
    QVERIFY2(script.finished(), qPrintable(script.report()));
    QCOMPARE(c.scalar("SELECT COUNT(*) FROM lk_items").toInt(), 5);
}

// Two title rows; two columns with the same titles each keep their own width; the column rows
// are numbered densely from 1 when the window closes, the settings row keeps its place.
void TstLookupDb::sameTitledColumnsSavedInPlaceNotBothOnTheFirst()
{
    Connection c = open();
    // This query has no "@" marker, so there is nothing for the seed to fill and all items are
    // listed.
    c.exec("INSERT INTO xt_tyhelp (help_code, grid_code, sql_string, code_field, name_field, help_name) VALUES "
           "('LK2', 'LK2GRID', 'SELECT code, name FROM lk_items ORDER BY code', '001', '002', '两行标题')");
    c.exec("INSERT INTO xt_grid (Grid_Code, ColIndex, ColId, BeginCol, FixRows) VALUES ('LK2GRID', '000', -1, 0, 2)");
    // ColId 5, 7 and 9 leave gaps, and the last two columns agree in both titles and in the field,
    // so neither a title nor a field name can tell them apart.
    const QList<QVariantList> cols = {
        {"001", 5, "物品", "编码", "code"}, {"002", 7, "物品", "名称", "name"}, {"003", 9, "物品", "名称", "name"}};
    for (const QVariantList& k : cols)
        c.exec("INSERT INTO xt_grid (Grid_Code, ColIndex, ColId, ColTitle1, ColTitle2, FieldsName, ColWidth) "
               "VALUES ('LK2GRID', ?, ?, ?, ?, ?, 1000)",
               k);
    HandOver ho;
    LookupService lookups(c, ho, LookupProfile::forLibrary(Library::Millvale), {});
    TestDialogScript script;
    script.form<XT_TybmczFrm>([](XT_TybmczFrm& f) {
        Grid* g = f.CzxsGrid();
        // With BeginCol 0 the code is in grid column 0 and the two name columns are 1 and 2. Rows
        // 0 and 1 hold the titles, so the data begins in row 2.
        QCOMPARE(g->fixedRows(), 2);
        QCOMPARE(g->textMatrix(1, 1), QString("名称"));
        QCOMPARE(g->textMatrix(2, 1), QString("张三"));
        g->setColWidth(1, 1500);
        g->setColWidth(2, 2500);
        f.CodeText()->setText("李");
        QTest::mouseClick(f.Command1(), Qt::LeftButton);
    });
    QCOMPARE(lookups.show(0, "LK2", "").name, QString("李四"));
    QVERIFY2(script.finished(), qPrintable(script.report()));
    QStringList stored;
    for (const Row& r :
         c.query("SELECT ColIndex, ColId, ColWidth FROM xt_grid WHERE Grid_Code = 'LK2GRID' ORDER BY ColId"))
        stored << QString("%1:%2:%3").arg(r.string("ColIndex")).arg(r.toInt("ColId")).arg(r.toInt("ColWidth"));
    // ColId 5, 7, 9 have become 1, 2, 3, and the widths 1500 and 2500 went to "002" and "003"
    // separately. A save that looked for the title would have written both to "002". The settings
    // row keeps -1 and has no width, which reads as 0.
    QCOMPARE(stored, QStringList({"000:-1:0", "001:1:1000", "002:2:1500", "003:3:2500"}));
}

// The material lookup of the business library hands back a third value, column "007"; other
// builds leave the third value as it was.
void TstLookupDb::materialLookupHandsBackItsBatch()
{
    Connection c = open();
    // The batch is a second copy of the code, so the third value to expect is always the code of
    // the chosen row.
    c.exec("INSERT INTO xt_tyhelp (help_code, grid_code, sql_string, code_field, name_field, help_name) VALUES "
           "('KF_MaterialHelpEndQu', 'LKMAT', 'SELECT DISTINCT code, name, code AS batch FROM lk_items ORDER BY code', "
           "'001', '002', '物料')");
    c.exec("INSERT INTO xt_grid (Grid_Code, ColIndex, ColId, BeginCol, FixRows) VALUES ('LKMAT', '000', 0, 0, 1)");
    const QList<QVariantList> cols = {
        {"001", 1, "编码", "code"}, {"002", 2, "名称", "name"}, {"007", 3, "批号", "batch"}};
    for (const QVariantList& k : cols)
        c.exec("INSERT INTO xt_grid (Grid_Code, ColIndex, ColId, ColTitle1, FieldsName, ColWidth) "
               "VALUES ('LKMAT', ?, ?, ?, ?, 900)",
               k);
    // Runs one lookup for a library and returns "code|extra". It reports a script failure as text
    // because QCOMPARE contains a plain return and cannot be used in a lambda that returns a
    // value; the report then appears in the comparison made by the caller.
    const auto choose = [&](Library library, int row) {
        HandOver ho;
        ho.extra = "before";
        LookupContext ctx;
        ctx.rowLimit = 3;   // DISTINCT keeps its place in front of the limit
        LookupService lookups(c, ho, LookupProfile::forLibrary(library), ctx);
        TestDialogScript script;
        script.form<XT_TybmczFrm>([row](XT_TybmczFrm& f) {
            // One title row and three of the five items, as the limit of 3 demands.
            QCOMPARE(f.CzxsGrid()->rows(), 4);
            f.CzxsGrid()->setRow(row);
            QTest::mouseClick(f.Command1(), Qt::LeftButton);
        });
        lookups.show(0, "KF_MaterialHelpEndQu", "");
        if (!script.finished())
            return QString("script: ") + script.report();
        return ho.code + "|" + ho.extra;
    };
    // Row 3 is item 010, whose batch replaces "before". In the second call row 2 is item 002, and
    // the third value stays untouched.
    QCOMPARE(choose(Library::Ordervale, 3), QString("010|010"));
    QCOMPARE(choose(Library::Stockvale, 2), QString("002|before"));
}

void TstLookupDb::comboListDefaultAndBlank()
{
    Connection c = open();
    c.exec("DELETE FROM xt_combolist WHERE combo_code = 'Gy_TestMode'");   // the template's own items
    // Two items carry blanks that must go, and two have the same text, which decides which one a
    // default picks.
    const QList<QStringList> rows = {{"Gy_TestMode", "1", " 强检验"},
                                     {"Gy_TestMode", "2", "弱检验 "},
                                     {"Gy_TestMode", "3", "免检"},
                                     {"Gy_TestMode", "4", "免检"}};
    for (const QStringList& r : rows)
        c.exec("INSERT INTO xt_combolist (combo_code, item_index, item_content) VALUES (?, ?, ?)", {r[0], r[1], r[2]});
    QComboBox combo;
    // The items are trimmed and the default is not: with blanks around it a
    // default matches nothing, and the first item is chosen.
    const struct
    {
        const char* defaultText;
        int chosen;
    } defaults[] = {{"弱检验", 1}, {" 弱检验 ", 0}, {"弱检验 ", 0}, {"免检", 3} /* the later of two */};
    for (const auto& d : defaults) {
        // The box is filled again on each pass without being cleared here. A count of 4 each time
        // shows that filling replaces the old items. The list code may have blanks around it,
        // unlike the default.
        fillComboList(c, &combo, " Gy_TestMode ", QString::fromUtf8(d.defaultText));
        QCOMPARE(combo.count(), 4);
        QCOMPARE(combo.itemText(0), QString("强检验"));
        // QVERIFY2 prints the default text, so a failure tells which entry of the table it belongs
        // to.
        QVERIFY2(combo.currentIndex() == d.chosen, d.defaultText);
        QCOMPARE(combo.currentText(), combo.itemText(d.chosen));
    }
    // The argument 1 puts a blank item in front of the list, so the fallback to the first item now
    // lands on the blank one.
    fillComboList(c, &combo, "Gy_TestMode", "nothing", 1);
    QCOMPARE(combo.itemText(0), QString(" "));
    QCOMPARE(combo.currentIndex(), 0);   // no match: the first item
    // A code without items is no error; the box then holds just the blank item.
    fillComboList(c, &combo, "NOLIST", "", 1);
    QCOMPARE(combo.count(), 1);
    QCOMPARE(combo.currentText(), QString(" "));
    fillComboList(c, &combo, "NOLIST", "", 1, QString());   // the business library's empty blank item
    QCOMPARE(combo.currentText(), QString());
}

void TstLookupDb::pictureRoundTripThroughBinaryColumn()
{
    Connection c = open();
    createTable(c, Table("pic_test").integer("id").notNull().binary("pic").primaryKey({"id"}));
    c.exec("INSERT INTO pic_test (id) VALUES (1)");
    QImage img(17, 9, QImage::Format_ARGB32);
    img.fill(Qt::white);
    // The painter is a temporary and ends with this statement. It must be finished before the
    // image is read for saving.
    QPainter(&img).fillRect(2, 2, 5, 3, QColor(200, 30, 40));
    QString error;
    QVariant value;
    QVERIFY2(PictureToField(img, value, &error), qPrintable(error));
    c.exec("UPDATE pic_test SET pic = ? WHERE id = 1", {value});

    // Starts with another size and format, so the comparison can hold only if the picture read
    // back replaces the image as a whole.
    QImage back(1, 1, QImage::Format_RGB32);
    QVERIFY(FieldToPicture(c.query("SELECT pic FROM pic_test WHERE id = 1").first().value("pic"), back, &error));
    // QImage compares the format as well as the pixels, and decoding may deliver another format
    // than the one saved.
    QCOMPARE(back.convertToFormat(QImage::Format_ARGB32), img);

    // An empty picture is stored as an empty value, not as null, and shows nothing.
    QVERIFY(PictureToField(QImage(), value, &error));
    c.exec("UPDATE pic_test SET pic = ? WHERE id = 1", {value});
    const RecordSet rs = c.query("SELECT pic FROM pic_test WHERE id = 1");
    const Row r = rs.first();
    QVERIFY(!r.isNull("pic"));
    QCOMPARE(r.bytes("pic").size(), 0);
    // Holds a real picture beforehand, to show that a failed read leaves the target as it was.
    QImage kept = img;
    QVERIFY(!FieldToPicture(r.value("pic"), kept));
    QCOMPARE(kept, img);
    // Bytes that are no picture are reported.
    QVERIFY(!FieldToPicture(QVariant(QByteArray("not a picture")), kept, &error));
    QVERIFY(!error.isEmpty());
}

// The formula check accepts a function by its alias in cwzz_UserDefineFn, provided that its fnflag
// lets it through: 9 does here, 0 does not. The names are read from the database, so the rows must
// exist before the first check.
void TstLookupDb::formulaCheckReadsUserFunctions()
{
    Connection c = open();
    c.exec("INSERT INTO cwzz_UserDefineFn (FnAlias, FnName, fnflag) VALUES (?, ?, ?)", {"期初", "dbo.fn_Qc", 9});
    c.exec("INSERT INTO cwzz_UserDefineFn (FnAlias, FnName, fnflag) VALUES (?, ?, ?)", {"停用", "dbo.fn_Off", 0});
    QVERIFY(EvalExpression("期初('1001')*2", c, {2024, 3}));
    QVERIFY(!EvalExpression("停用('1001')", c, {2024, 3}));   // fnflag 0 is not offered
    // A second statement after the semicolon makes the check fail. The count below shows that it
    // was not run either: both rows are still there.
    QVERIFY(!EvalExpression("1;DELETE FROM cwzz_UserDefineFn", c, {2024, 3}));
    QCOMPARE(c.scalar("SELECT COUNT(*) FROM cwzz_UserDefineFn").toInt(), 2);
}

// The class is declared in a source file, so its generated moc code has to be included at the end,
// after the class is complete.
QTEST_MAIN(TstLookupDb)
#include "tst_lookup_db.moc"
