// A grid edited in place, on a layout of its own: an amount column limited by
// the login's number formats, a lookup column that takes the looked-up name,
// a plain text column, and the save hook called when a changed row is left.

#include <QLineEdit>
#include <QTest>

#include "common/celledit/cell_editor_grid.h"
#include "common/lookup/lookup_service.h"
#include "platform/db/connection.h"
#include "platform/dialogs/dialog_test.h"
#include "tests/libs/base/card_test.h"
#include "tests/support/typing.h"

using namespace qorv;

namespace {

QLineEdit* textEditor(CellEditorGrid& g)
{
    return test::editorBox(g.editWindow());
}

} // namespace

class TstCellEditorGrid : public QObject, public test::BaseWindowFixture
{
    Q_OBJECT

    std::unique_ptr<QWidget> window;
    CellEditorGrid* grid = nullptr;
    QList<int> saved;

private slots:
    void initTestCase()
    {
        openRootvale(QStringLiteral("DBCELLS"), {}, [](Connection& c) {
            c.exec("INSERT INTO Gy_Department (DeptCode, DeptName) VALUES ('01', '仓储部')");
            c.exec("INSERT INTO xt_grid (Grid_Code, ColIndex, ColId, BeginCol, FixRows, FixRowHeight, DataRowHeight) "
                   "VALUES ('TstCells', '000', 0, 1, 1, 300, 285)");
            // key, data type, edit, help, return the name
            const QList<QVariantList> cols = {{"001", 1, 0, 0, 0}, {"002", 11, 1, 0, 0}, {"003", 1, 1, 1, 1},
                                              {"004", 0, 1, 0, 0}};
            int id = 0;
            for (const QVariantList& k : cols)
                c.exec("INSERT INTO xt_grid (Grid_Code, ColIndex, ColId, ColTitle1, ColWidth, Text_Data_Type, Edit_Flag, "
                       "Help_Flag, Help_Code, HelpReturnValue) VALUES ('TstCells', ?, ?, ?, 1200, ?, ?, ?, "
                       "'Gy_Department_help', ?)",
                       {k[0], ++id, k[0], k[1], k[2], k[3], k[4]});
        });
    }
    void cleanupTestCase() { closeRootvale(); }
    void init()
    {
        window = std::make_unique<QWidget>();
        grid = new CellEditorGrid(*frame, window.get());
        saved.clear();
        grid->hooks.saveRow = [this](int row) {
            saved << row;
            return true;
        };
        grid->load(QStringLiteral("TstCells"));
        grid->setRows(3);
        grid->resize(800, 300);
        window->show();
    }
    void cleanup() { window.reset(); }

    // An amount keeps the digits the login's formats allow: 16 places with
    // 2 decimals leave 13 before the point.
    void amountDigits()
    {
        grid->select(1, 2);
        QTest::keyClick(grid, '1');
        QLineEdit* line = textEditor(*grid);
        QVERIFY(line);
        QTest::keyClicks(line, "23456789012345");
        QCOMPARE(line->text(), QStringLiteral("1234567890123"));
        QTest::keyClicks(line, ".4567");
        QCOMPARE(line->text(), QStringLiteral("1234567890123.45"));
        QTest::keyClick(line, Qt::Key_Return);
        QCOMPARE(grid->textMatrix(1, 2), QStringLiteral("1234567890123.45"));
        QCOMPARE(grid->col(), 3);                                     // on to the next editable cell
        QVERIFY(!grid->rowSaved());
        QVERIFY(saved.isEmpty());
        grid->select(2, 2);                                            // leaving the row saves it
        QCOMPARE(saved, QList<int>{1});
        QVERIFY(grid->rowSaved());
    }

    // A row the form marks as changed is saved when the cursor leaves it,
    // without an edit; moves made by the form's code save nothing.
    void rowsMarkedByTheForm()
    {
        grid->select(1, 2);
        grid->markRowUnsaved(1);
        grid->setMovingByCode(true);
        grid->select(2, 2);
        grid->setMovingByCode(false);
        QVERIFY(saved.isEmpty());
        QVERIFY(!grid->rowSaved());
        QCOMPARE(grid->dirtyRow(), 1);
        grid->select(1, 2);
        QCOMPARE(saved, QList<int>{1});
        QVERIFY(grid->rowSaved());
    }

    // F2 opens the editor and its lookup; the chosen name goes into the
    // editor, and into the cell with Enter.
    void lookup()
    {
        grid->select(1, 3);
        TestDialogScript script;
        script.form<XT_TybmczFrm>([](XT_TybmczFrm& d) {
            Grid& g = *d.CzxsGrid();
            g.setRow(g.fixedRows());
            d.ChooseRow();
        });
        QTest::keyClick(grid, Qt::Key_F2);
        QVERIFY2(script.finished(), qPrintable(script.report()));
        QLineEdit* line = textEditor(*grid);
        QVERIFY(line);
        QCOMPARE(line->text(), QStringLiteral("仓储部"));
        QTest::keyClick(line, Qt::Key_Return);
        QCOMPARE(grid->textMatrix(1, 3), QStringLiteral("仓储部"));
    }

    // Left at the start of the text: back to the previous usable column, but
    // never onto BeginCol when it cannot be edited.
    void leftMoves()
    {
        grid->select(1, 4);
        QTest::keyClick(grid, 'a');
        QTest::keyClick(textEditor(*grid), Qt::Key_Home);
        QTest::keyClick(textEditor(*grid), Qt::Key_Left);
        QCOMPARE(grid->col(), 3);
        QCOMPARE(grid->textMatrix(1, 4), QStringLiteral("a"));
        // From BeginCol + 1 with BeginCol read-only the key stays the editor's.
        grid->select(1, 2);
        QTest::keyClick(grid, Qt::Key_Space);
        QTest::keyClick(textEditor(*grid), Qt::Key_Left);
        QVERIFY(grid->isEditing());
        grid->finishEditing(true);
        // With the column between hidden, the value is written back and the cursor stays.
        grid->setColHidden(3, true);
        grid->select(1, 4);
        QTest::keyClick(grid, 'b');
        QTest::keyClick(textEditor(*grid), Qt::Key_Home);
        QTest::keyClick(textEditor(*grid), Qt::Key_Left);
        QVERIFY(!grid->isEditing());
        QCOMPARE(grid->col(), 4);
        QCOMPARE(grid->textMatrix(1, 4), QStringLiteral("b"));
    }

    // A refused save keeps the cursor in the changed row.
    void refusedSaveKeepsTheRow()
    {
        grid->hooks.saveRow = [](int) { return false; };
        grid->select(1, 4);
        QTest::keyClick(grid, 'c');
        QTest::keyClick(textEditor(*grid), Qt::Key_Return);
        grid->select(2, 4);
        QCOMPARE(grid->row(), 1);
        QVERIFY(!grid->rowSaved());
        QVERIFY(!grid->finishEditAndSave());
    }
};

QTEST_MAIN(TstCellEditorGrid)
#include "tst_cell_editor_grid.moc"
