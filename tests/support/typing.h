#pragma once

// What a form test does as the user: type into a box and click a control.
// Header only; for tests that link Qt6::Widgets and Qt6::Test.

#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QString>
#include <QTest>
#include <QWidget>

namespace qorv::test {

// Typing at the cursor: plain characters as key presses, Chinese as an input
// method commits it.
inline void type(QLineEdit* box, const QString& text)
{
    bool plain = true;
    for (QChar c : text)
        plain = plain && c.unicode() < 128;
    if (plain)
        QTest::keyClicks(box, text);
    else
        box->insert(text);
}

// One key press carrying `text` (a character, or several at once), as a keyboard or an input
// method without composition sends it.
inline void keyWithText(QWidget* to, const QString& text)
{
    QTest::sendKeyEvent(QTest::Click, to, Qt::Key_unknown, text, Qt::NoModifier);
}

// Enters `text` into `box` one of the ways a clerk's text arrives: "keys", a key per character
// (one beyond 16 bits, such as 𝟏, in a key of its own); "one key", all of it in one key;
// "input method", committed at once; "pasted", from the clipboard with Ctrl+V.
inline void enterText(QWidget* box, const QString& way, const QString& text)
{
    if (way == QLatin1String("keys")) {
        for (const char32_t c : text.toUcs4())
            keyWithText(box, QString::fromUcs4(&c, 1));
    } else if (way == QLatin1String("one key")) {
        keyWithText(box, text);
    } else if (way == QLatin1String("input method")) {
        QInputMethodEvent commit;
        commit.setCommitString(text);
        QApplication::sendEvent(box, &commit);
    } else {
        QApplication::clipboard()->setText(text);
        QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
    }
}

// The text box of a grid's open cell editor: the editor itself or the box
// inside it; none while no cell is edited (`editWindow` null).
inline QLineEdit* editorBox(QWidget* editWindow)
{
    if (!editWindow)
        return nullptr;
    if (auto* line = qobject_cast<QLineEdit*>(editWindow))
        return line;
    return editWindow->findChild<QLineEdit*>();
}

// Types a grid's cell as the user does: the cell made current, its editor opened with Space,
// its text replaced by `text`, Enter, and the event loop run once (the save that follows a
// commit). Fails the running test when no editor opens.
template <typename CellGrid> inline void typeIntoCell(CellGrid& grid, int row, int col, const QString& text)
{
    grid.select(row, col);
    QTest::keyClick(&grid, Qt::Key_Space);
    QLineEdit* line = editorBox(grid.editWindow());
    QVERIFY(line);
    line->selectAll();
    QTest::keyClick(line, Qt::Key_Delete);
    type(line, text);
    QTest::keyClick(line, Qt::Key_Return);
    QTest::qWait(1);
}

// Enters `text` into cell (row, col) of `grid` one of the ways of enterText(): "keys", the first
// character typed on the grid (which opens the editor over the cell's text) and a key per
// character after it; "one key", "input method", "pasted", into the editor opened with Space,
// over its text. Then Enter. Fails the running test when no editor opens for them.
template <typename CellGrid>
inline void enterIntoCell(CellGrid& grid, int row, int col, const QString& way, const QString& text)
{
    grid.setFocus();
    grid.select(row, col);
    if (way == QLatin1String("keys")) {
        for (const char32_t c : text.toUcs4()) {
            QLineEdit* line = editorBox(grid.editWindow());
            keyWithText(line ? static_cast<QWidget*>(line) : &grid, QString::fromUcs4(&c, 1));
        }
    } else {
        QTest::keyClick(&grid, Qt::Key_Space);
        QLineEdit* line = editorBox(grid.editWindow());
        QVERIFY(line);
        line->selectAll();
        enterText(line, way, text);
    }
    if (QLineEdit* line = editorBox(grid.editWindow()))
        QTest::keyClick(line, Qt::Key_Return);
}

// The rows of a number entry's table of inputs: each way of enterText() ("keys", "one key",
// "input method", "pasted") by full-width digits, ASCII ones, both mixed, a full-width point,
// the ideographic full stop a Chinese input method types for the point, and digits grouped
// with a full-width comma, which no number entry takes (typed or pasted, it is left out): the
// columns "way", "typed" and "stored", the number the text stands for.
inline void numberEntryRows()
{
    QTest::addColumn<QString>("way");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<double>("stored");
    for (const char* way : {"keys", "one key", "input method", "pasted"}) {
        const auto row = [&](const char* name, const QString& typed, double stored) {
            QTest::addRow("%s, %s", way, name) << QString::fromLatin1(way) << typed << stored;
        };
        row("full-width digits", QStringLiteral("１０００"), 1000);
        row("ASCII digits", QStringLiteral("1000"), 1000);
        row("mixed", QStringLiteral("1０0０"), 1000);
        row("full-width point", QStringLiteral("１２．５"), 12.5);
        row("ideographic full stop", QStringLiteral("１２。５"), 12.5);
        row("full-width comma left out", QStringLiteral("１，０００"), 1000);
    }
}

// A left click on w; fails the running test when there is no w.
inline void click(QWidget* w)
{
    QVERIFY(w);
    QTest::mouseClick(w, Qt::LeftButton);
}

}   // namespace qorv::test
