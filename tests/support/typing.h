#pragma once

// What a form test does as the user: type into a box and click a control.
// Header only; for tests that link Qt6::Widgets and Qt6::Test.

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

// A left click on w; fails the running test when there is no w.
inline void click(QWidget* w)
{
    QVERIFY(w);
    QTest::mouseClick(w, Qt::LeftButton);
}

}   // namespace qorv::test
