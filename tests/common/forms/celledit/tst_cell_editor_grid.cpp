// A grid edited in place, on a layout of its own: an amount column limited by
// the login's number formats, a lookup column that takes the looked-up name,
// a plain text column, and the save hook called when a changed row is left.

#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QTest>

#include "common/forms/celledit/cell_editor_grid.h"
#include "common/forms/lookup/lookup_service.h"
#include "platform/compat/numbers.h"
#include "platform/db/connection.h"
#include "platform/dialogs/dialog_test.h"
#include "tests/support/card_test.h"
#include "tests/support/typing.h"

using namespace qorv;

namespace {

QLineEdit* textEditor(CellEditorGrid& g) { return test::editorBox(g.editWindow()); }

}   // namespace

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
            // key, data type, edit, help, return the name, a zero shown empty
            const QList<QVariantList> cols = {
                {"001", 1, 0, 0, 0, 0}, {"002", 11, 1, 0, 0, 1}, {"003", 1, 1, 1, 1, 0}, {"004", 0, 1, 0, 0, 0}};
            int id = 0;
            for (const QVariantList& k : cols)
                c.exec(
                    "INSERT INTO xt_grid (Grid_Code, ColIndex, ColId, ColTitle1, ColWidth, Text_Data_Type, Edit_Flag, "
                    "Help_Flag, Help_Code, HelpReturnValue, Zero_Empty_Flag) VALUES ('TstCells', ?, ?, ?, 1200, ?, "
                    "?, ?, 'Gy_Department_help', ?, ?)",
                    {k[0], ++id, k[0], k[1], k[2], k[3], k[4], k[5]});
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
        QCOMPARE(grid->col(), 3);   // on to the next editable cell
        QVERIFY(!grid->rowSaved());
        QVERIFY(saved.isEmpty());
        grid->select(2, 2);   // leaving the row saves it
        QCOMPARE(saved, QList<int> {1});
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
        QCOMPARE(saved, QList<int> {1});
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

    // A 0 typed into a column that shows zeros empty reaches the form's check as "0": the check
    // of the commit, or the check of the cell left. Only once accepted does it show empty; a
    // refused 0 stays in the cell to be corrected.
    void zeroSeenByTheCheck_data()
    {
        QTest::addColumn<bool>("onLeave");   // the check runs when the cell is left
        QTest::addColumn<bool>("refused");
        QTest::addColumn<QString>("before");   // the cell's text before the edit
        QTest::newRow("commit check") << false << false << QString();
        QTest::newRow("commit check refuses") << false << true << QString();
        QTest::newRow("leave check, empty cell") << true << false << QString();
        QTest::newRow("leave check, over a number") << true << false << QStringLiteral("5");
        QTest::newRow("leave check refuses") << true << true << QStringLiteral("5");
    }
    void zeroSeenByTheCheck()
    {
        QFETCH(bool, onLeave);
        QFETCH(bool, refused);
        QFETCH(QString, before);
        QStringList seen;
        if (onLeave)
            grid->hooks.checkLeftCell = [&](int row, int col) {
                seen << grid->textMatrix(row, col);
                if (refused)
                    grid->openCellAt(row, col);
                return !refused;
            };
        else
            grid->hooks.checkCell = [&](int, int, QString& text) {
                seen << text;
                return !refused;
            };
        grid->setTextMatrix(1, 2, before);
        grid->select(1, 2);
        QTest::keyClick(grid, '0');
        QTest::keyClick(textEditor(*grid), Qt::Key_Return);
        QCOMPARE(seen, QStringList {QStringLiteral("0")});
        QCOMPARE(grid->col(), refused ? 2 : 3);
        if (refused && !onLeave) {
            QVERIFY(grid->isEditing());   // the commit refused: the editor holds the 0
            QCOMPARE(textEditor(*grid)->text(), QStringLiteral("0"));
            return;
        }
        QCOMPARE(grid->textMatrix(1, 2), refused ? QStringLiteral("0") : QString());
        QCOMPARE(grid->cellChecked(), !refused);
    }

    // Digit forms reach an amount cell as a keyboard sends them (the first character typed on
    // the grid opens the editor, a key per character after it, one beyond 16 bits in a key of
    // its own), as one key of several characters, through an input method and pasted: the cell
    // takes the ASCII digits and the point, a full-width one as its ASCII one, as the amount box
    // of a header does, never a digit the save would read as 0; what it
    // takes is saved as its number, and a cell that took nothing saves nothing. A text cell
    // keeps every character.
    void digitForms_data()
    {
        QTest::addColumn<QString>("way");
        QTest::addColumn<int>("col");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        for (const char* way : {"keys", "one key", "input method", "pasted"}) {
            const auto row = [&](const char* name, int col, const QString& text, const QString& expected) {
                QTest::addRow("%s, %s", way, name) << way << col << text << expected;
            };
            row("ASCII digits and point", 2, QStringLiteral("12.5"), QStringLiteral("12.5"));
            row("mathematical bold digits", 2, QStringLiteral("𝟏𝟐"), QString());
            row("bold among ASCII", 2, QStringLiteral("1𝟐3"), QStringLiteral("13"));
            row("full-width digits", 2, QStringLiteral("１２"), QStringLiteral("12"));
            row("full-width point among ASCII digits", 2, QStringLiteral("1２．5"), QStringLiteral("12.5"));
            row("a full-width sign the amount does not take", 2, QStringLiteral("－５"), QStringLiteral("5"));
            row("Arabic-Indic digits", 2, QStringLiteral("١٢"), QString());
            row("a sign the amount does not take", 2, QStringLiteral("-5"), QStringLiteral("5"));
            row("text cell", 4, QStringLiteral("a𝟏𝟐"), QStringLiteral("a𝟏𝟐"));
            row("text cell keeps full-width digits", 4, QStringLiteral("Ａ１２"), QStringLiteral("Ａ１２"));
        }
    }
    void digitForms()
    {
        QFETCH(QString, way);
        QFETCH(int, col);
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QList<double> read;
        grid->hooks.saveRow = [&](int row) {
            read << Val(grid->textMatrix(row, 2));
            return true;
        };
        grid->select(1, col);
        if (way == QLatin1String("keys")) {
            // The first character on the grid; one the cell refuses opens no editor.
            for (const char32_t c : text.toUcs4()) {
                QLineEdit* line = textEditor(*grid);
                test::keyWithText(line ? static_cast<QWidget*>(line) : grid, QString::fromUcs4(&c, 1));
            }
        } else {
            QTest::keyClick(grid, Qt::Key_F2);
            QLineEdit* line = textEditor(*grid);
            QVERIFY(line);
            test::enterText(line, way, text);
        }
        if (QLineEdit* line = textEditor(*grid))
            QTest::keyClick(line, Qt::Key_Return);
        QCOMPARE(grid->textMatrix(1, col), expected);
        grid->select(2, col);   // leaving the row saves it when it changed
        if (expected.isEmpty())
            QVERIFY(read.isEmpty());
        else if (col == 2)
            QCOMPARE(read, QList<double> {expected.toDouble()});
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

    // The focus taken into the grid puts the cursor on the first data row at
    // BeginCol, from the corner cell as from a title row; without the option
    // the cursor stays where it was.
    void focusEntersTheData_data()
    {
        QTest::addColumn<bool>("option");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("col");
        QTest::newRow("entering") << true << 1 << 1;
        QTest::newRow("option off") << false << 0 << 0;
    }
    void focusEntersTheData()
    {
        QFETCH(bool, option);
        grid->options.focusEntersData = option;
        auto* other = new QLineEdit(window.get());
        other->show();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        other->setFocus();
        grid->selectCorner();
        QCOMPARE(grid->row(), 0);
        grid->setFocus();
        QVERIFY(grid->hasFocus());
        QFETCH(int, row);
        QFETCH(int, col);
        QCOMPARE(grid->row(), row);
        QCOMPARE(grid->col(), col);
        QVERIFY(saved.isEmpty());
    }

    // The focus leaving the grid with no editor open makes the corner cell
    // current, and the changed row left is saved on the way; the focus
    // leaving an open editor commits it, and saves the row only where the
    // grid saves after commits or when the editor is left (the grid keeps
    // its cursor then: it had not the focus).
    void focusLeaving_data()
    {
        QTest::addColumn<bool>("editorOpen");
        QTest::addColumn<bool>("saveAfterCommit");
        QTest::addColumn<bool>("saveWhenEditorLeft");
        QTest::addColumn<bool>("byCode");   // the focus moved by the code, not clicked away
        QTest::addColumn<int>("rowAfter");
        QTest::addColumn<bool>("saves");
        QTest::newRow("grid left, row saved") << false << false << false << false << 0 << true;
        QTest::newRow("editor left, saves after commits") << true << true << false << false << 1 << true;
        QTest::newRow("editor left, saves when left") << true << false << true << false << 1 << true;
        QTest::newRow("editor left, saves on leaving the row") << true << false << false << false << 1 << false;
        // The window's code moving the focus is not the user leaving the editor: the commit alone.
        QTest::newRow("editor left by the code") << true << false << true << true << 1 << false;
    }
    void focusLeaving()
    {
        QFETCH(bool, editorOpen);
        QFETCH(bool, saveAfterCommit);
        QFETCH(bool, saveWhenEditorLeft);
        QFETCH(bool, byCode);
        QFETCH(int, rowAfter);
        QFETCH(bool, saves);
        grid->options.saveAfterCommit = saveAfterCommit;
        grid->options.saveWhenEditorLeft = saveWhenEditorLeft;
        auto* other = new QLineEdit(window.get());
        other->show();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        grid->setFocus();
        grid->select(1, 3);
        QTest::keyClick(grid, 'd');
        QVERIFY(textEditor(*grid));
        if (!editorOpen) {
            QTest::keyClick(textEditor(*grid), Qt::Key_Return);
            QVERIFY(grid->hasFocus());
        }
        QTest::qWait(10);
        saved.clear();
        if (byCode)
            other->setFocus();
        else
            QTest::mouseClick(other, Qt::LeftButton);
        QTest::qWait(20);
        QVERIFY(!grid->isEditing());
        QCOMPARE(grid->textMatrix(1, 3), QStringLiteral("d"));
        QCOMPARE(grid->row(), rowAfter);
        QCOMPARE(saved, saves ? QList<int> {1} : QList<int> {});
    }

    // A message box or another window taking the focus leaves the cursor
    // on its cell; so does a move of the focus while the code moves the cursor.
    void focusToAnotherWindowKeepsTheCell()
    {
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        grid->setFocus();
        grid->select(2, 3);
        QWidget elsewhere;
        elsewhere.show();
        elsewhere.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&elsewhere));
        QCOMPARE(grid->row(), 2);
        QCOMPARE(grid->col(), 3);
    }
};

QTEST_MAIN(TstCellEditorGrid)
#include "tst_cell_editor_grid.moc"
