#pragma once

// What the tests of the stock document windows do as the clerk: start the
// Stockvale frame a window stands on, open the window, type into its header
// boxes and line cells and read a cell back. Header only; for tests that link
// common_docform, Qt6::Widgets and Qt6::Test.
//
//   init():   test::startStockFrame(frame); frame->stockOptions().KF_Check = 1;
//   a test:   auto f = test::openEntryForm<KF_FrmMateOut>(*frame, 1000, 560);
//             test::typeBox(*f, 1, "01"); test::typeCell(*f, row, "001", "M1");

#include <QLineEdit>
#include <QString>
#include <QStringList>
#include <QTest>
#include <QWidget>

#include <initializer_list>
#include <memory>

#include "common/forms/controls/ftextbox.h"
#include "common/forms/docform/document_entry_form.h"
#include "common/forms/frame/library_frame.h"
#include "common/forms/frame/library_profile.h"
#include "common/forms/lookup/lookup_service.h"
#include "platform/compat/numbers.h"
#include "platform/db/connection.h"
#include "platform/db/record_set.h"
#include "platform/dialogs/dialog_test.h"
#include "tests/support/typing.h"

namespace qorv::test {

// A new frame of `library` started from the login values saved, with two
// decimals for amounts, prices and quantities; fails the running test when the
// library does not start.
inline void startFrame(std::unique_ptr<LibraryFrame>& frame, Library library)
{
    frame = std::make_unique<LibraryFrame>(LibraryProfile::of(library));
    QString error;
    QVERIFY2(frame->InitLibrary(&error), qPrintable(error));
    frame->login().AmountDecimals = 2;
    frame->login().PriceDecimals = 2;
    frame->login().QuantityDecimals = 2;
}

// The same for Stockvale, with no stock option set.
inline void startStockFrame(std::unique_ptr<LibraryFrame>& frame)
{
    startFrame(frame, Library::Stockvale);
    if (frame)
        frame->stockOptions() = StockOptions {};
}

// The window `Form` of `frame`, width by height, opened by `opening`, shown and
// active; fails the running test when it does not become active.
template <class Form>
std::unique_ptr<Form> openEntryForm(LibraryFrame& frame, int width, int height, const DocumentOpening& opening = {})
{
    auto form = std::make_unique<Form>(frame);
    form->resize(width, height);
    form->open(opening);
    form->show();
    form->activateWindow();
    if (!QTest::qWaitForWindowActive(form.get()))
        QTest::qFail("the window did not become active", __FILE__, __LINE__);
    return form;
}

// The line editor of the cell being edited, none while no cell is.
inline QLineEdit* cellEditor(Grid& g) { return editorBox(g.editWindow()); }

// Opens the editor of the selected cell with Space and deletes the text it
// opens on; the editor, none when the cell opens none.
inline QLineEdit* openEmptied(Grid& g)
{
    QTest::keyClick(&g, Qt::Key_Space);
    QLineEdit* line = cellEditor(g);
    if (line) {
        line->selectAll();
        QTest::keyClick(line, Qt::Key_Backspace);
    }
    return line;
}

// Types `text` over what the open cell editor holds (a refused text stays in the editor a
// check reopened) and presses Enter; false when no editor is open.
inline bool typeOverEditor(Grid& g, const QString& text)
{
    QLineEdit* line = cellEditor(g);
    if (!line)
        return false;
    line->selectAll();
    QTest::keyClicks(line, text);
    QTest::keyClick(line, Qt::Key_Return);
    return true;
}

// Types `text` into the cell (row, key) key by key and presses Enter; an empty
// text empties the cell.
inline void typeCell(DocumentEntryForm& f, int row, const QString& key, const QString& text)
{
    LineGrid& g = f.lines();
    g.setFocus();
    g.select(row, g.findColumn(key));
    if (text.isEmpty())
        openEmptied(g);
    for (const QChar ch : text) {
        QLineEdit* line = cellEditor(g);
        QTest::keyClick(line ? static_cast<QWidget*>(line) : &g, ch.toLatin1());
    }
    QLineEdit* line = cellEditor(g);
    QTest::keyClick(line ? static_cast<QWidget*>(line) : &g, Qt::Key_Return);
}

// Plays a line's typing on `row`, step by step: "down" presses the down key in the grid,
// "!key=text" sets the cell without its checks, "key=text" types it as typeCell does.
inline void typeSteps(DocumentEntryForm& f, int row, const QStringList& steps)
{
    for (const QString& t : steps) {
        if (t == QLatin1String("down")) {
            QTest::keyClick(&f.lines(), Qt::Key_Down);
            continue;
        }
        const int eq = int(t.indexOf(QLatin1Char('=')));
        const QString key = t.left(eq), text = t.mid(eq + 1);
        if (key.startsWith(QLatin1Char('!')))
            f.setCell(row, key.mid(1), text);
        else
            typeCell(f, row, key, text);
    }
}

// Plays `steps` on `row` as typeSteps does, with `message` (none when empty) to be said on the
// way; true when the script was played out (an unfinished one also fails the test with its report).
inline bool typeStepsSaying(DocumentEntryForm& f, int row, const QStringList& steps, const QString& message)
{
    TestDialogScript script;
    if (!message.isEmpty())
        script.message(message);
    typeSteps(f, row, steps);
    return script.finished();
}

// Gives the cell (row, key) `text` and runs its check, which must refuse it saying `message`:
// typed as typeCell does, or, `typed` false, set past the key filter (pasted, a lookup's text)
// on a line marked used and checked by the form's CheckLineCell(). Fails the running test
// otherwise (the caller checks QTest::currentTestFailed()).
template <class Form>
void cellRefused(Form& f, int row, const QString& key, const QString& text, const QString& message, bool typed)
{
    TestDialogScript script;
    script.message(message);
    if (typed) {
        typeCell(f, row, key, text);
    } else {
        f.lines().setTextMatrix(row, 0, QStringLiteral("*"));
        f.setCell(row, key, text);
        QVERIFY(!f.CheckLineCell(row, f.lines().findColumn(key)));
    }
    QVERIFY2(script.finished(), qPrintable(script.report()));
}

// The columns of a table of refused cells: the cell's layout key, the text it is given, the
// message its check says, and whether the text is typed (false: past the key filter).
inline void addCellRefusalColumns()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("typed");
}

// The running row of that table on line `row`, given and checked as cellRefused() does.
template <class Form> void cellRefusedRow(Form& f, int row)
{
    QFETCH(QString, key);
    QFETCH(QString, text);
    QFETCH(QString, message);
    QFETCH(bool, typed);
    cellRefused(f, row, key, text, message, typed);
}

// Types into header box `box` (Chinese as an input method commits it) and leaves it with
// Tab; the box's check runs.
inline void typeBox(DocumentEntryForm& f, int box, const QString& text)
{
    QLineEdit* field = f.header().box(box)->textField();
    field->setFocus();
    field->selectAll();
    type(field, text);
    QTest::keyClick(field, Qt::Key_Tab);
}

// The texts an open lookup lists in its column `key`, in their order.
inline QStringList lookupListed(XT_TybmczFrm& l, const QString& key = QStringLiteral("001"))
{
    QStringList listed;
    Grid& g = *l.CzxsGrid();
    const int col = l.layout().findColumn(key);
    for (int r = g.fixedRows(); r < g.rows(); ++r)
        listed << g.textMatrix(r, col);
    return listed;
}

// Opens header box `box`'s lookup with F2 and picks its first row: the texts the lookup listed
// in its column `key`, in their order. Fails the running test when no lookup opened.
inline QStringList pickFirstInBoxLookup(DocumentEntryForm& f, int box, const QString& key = QStringLiteral("002"))
{
    QStringList listed;
    TestDialogScript script;
    script.form<XT_TybmczFrm>([&](XT_TybmczFrm& l) {
        listed = lookupListed(l, key);
        Grid& g = *l.CzxsGrid();
        g.setRow(g.fixedRows());
        l.ChooseRow();
    });
    QLineEdit* field = f.header().box(box)->textField();
    field->setFocus();
    QTest::keyClick(field, Qt::Key_F2);
    if (!script.finished())
        QTest::qFail(qPrintable(script.report()), __FILE__, __LINE__);
    return listed;
}

// Opens the lookup of the cell `key` of line `row` with F2, searches `code` and takes the row
// found, then commits the cell's editor with Enter (the cell's check runs). Fails the running
// test when no lookup opened or no editor holds the choice.
inline void pickInCellLookup(DocumentEntryForm& f, int row, const QString& key, const QString& code)
{
    LineGrid& g = f.lines();
    g.setFocus();
    g.select(row, g.findColumn(key));
    TestDialogScript script;
    script.form<XT_TybmczFrm>([&](XT_TybmczFrm& l) {
        l.CodeText()->setText(code);
        QTest::mouseClick(l.Command1(), Qt::LeftButton);
    });
    QTest::keyClick(&g, Qt::Key_F2);
    if (!script.finished())
        return QTest::qFail(qPrintable(script.report()), __FILE__, __LINE__);
    QLineEdit* editor = cellEditor(g);
    if (!editor || editor->text() != code)
        return QTest::qFail("the lookup's choice is not in the cell's editor", __FILE__, __LINE__);
    QTest::keyClick(editor, Qt::Key_Return);
}

// Empties header box `box` as the clerk does (its text selected and deleted)
// and leaves it with Tab; the box's check runs.
inline void emptyBox(DocumentEntryForm& f, int box)
{
    QLineEdit* field = f.header().box(box)->textField();
    field->setFocus();
    field->selectAll();
    QTest::keyClick(field, Qt::Key_Backspace);
    QTest::keyClick(field, Qt::Key_Tab);
}

// Empties date box `box` and leaves it: `message` is shown and the box keeps
// the focus; then the box gets `date` back. Fails the running test otherwise
// (the caller checks QTest::currentTestFailed()).
inline void emptyDateRefused(DocumentEntryForm& f, int box, const QString& message, const QString& date)
{
    {
        TestDialogScript script;
        script.message(message);
        emptyBox(f, box);
        QVERIFY2(script.finished(), qPrintable(script.report()));
    }
    QCOMPARE(f.focusWidget(), static_cast<QWidget*>(f.header().box(box)->textField()));
    f.header().setText(box, date);
}

// After a refused save the form is still being edited and line `row` is
// selected for correcting, on its first column.
inline void lineSelectedForCorrecting(DocumentEntryForm& f, int row)
{
    QCOMPARE(f.operStatus(), QStringLiteral("2"));
    QCOMPARE(f.lines().row(), row);
    QCOMPARE(f.lines().col(), f.lines().beginCol());
}

// Presses toolbar key `key` (it must be enabled) and expects the messages `texts` in order.
inline void pressWith(DocumentEntryForm& f, const char* key, const QStringList& texts)
{
    TestDialogScript script;
    for (const QString& t : texts)
        script.message(t);
    QVERIFY2(f.press(QString::fromLatin1(key)), key);
    QVERIFY2(script.finished(), qPrintable(script.report()));
}

inline QString cell(DocumentEntryForm& f, int row, const char* key) { return f.cell(row, QString::fromLatin1(key)); }

// The entered lines of `f` (column 0 "*") as the clerk reads them, one text a line:
// "material quantityxprice=amount" from the cells of the keys given, numbers as read
// (2.50 as 2.5).
inline QStringList shownLineTexts(DocumentEntryForm& f, const char* quantity, const char* price, const char* amount)
{
    QStringList s;
    LineGrid& g = f.lines();
    for (int row = g.fixedRows(); row < g.rows() && g.textMatrix(row, 0) == QLatin1String("*"); ++row)
        s << QStringLiteral("%1 %2x%3=%4")
                 .arg(cell(f, row, "001"))
                 .arg(Val(cell(f, row, quantity)))
                 .arg(Val(cell(f, row, price)))
                 .arg(Val(cell(f, row, amount)));
    return s;
}

// The stored lines a query gives for document `id` (its one "?"), one text a line:
// "number material quantityxprice=amount" from its five columns in that order.
inline QStringList storedLineTexts(Connection& conn, const QString& sql, qint64 id)
{
    QStringList s;
    for (const Row& r : conn.query(sql, {id}))
        s << QStringLiteral("%1 %2 %3x%4=%5")
                 .arg(r.string(0).trimmed(), r.string(1).trimmed())
                 .arg(r.toDouble(2))
                 .arg(r.toDouble(3))
                 .arg(r.toDouble(4));
    return s;
}

// What the sum strip of `f` shows under the columns of `keys`, joined by blanks.
inline QString sumTexts(DocumentEntryForm& f, std::initializer_list<const char*> keys)
{
    QStringList s;
    for (const char* key : keys)
        s << f.sumGrid().textMatrix(0, f.lines().findColumn(QString::fromLatin1(key)));
    return s.join(QLatin1Char(' '));
}

}   // namespace qorv::test
