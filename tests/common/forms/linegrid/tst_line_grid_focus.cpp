// The line grid as the clerk leaves it, on both engines.
//
// Every window of the function tree that holds a line grid, found by opening every function key
// as the shell's tree opens it (an entry window on a new document; a list's 新增 opens its entry
// window on a new document): a line is put on the grid and the grid left each way a clerk
// leaves it (Enter, then a click into a header box; Tab; Shift+Tab; a click into another
// control; 保存 pressed over an open editor). Left with no editor open, the grid shows the
// fixed corner (0, 0) as its current cell, and that move checked the line left; the save key
// checks it too. A window of the list that opens no grid a line can be put on fails. On a window
// whose every other control is closed to the clerk (the bill a settlement made) Tab leads back to
// the grid, whose cursor stays on the line.
//
// And the line grid's own checks when the clerk leaves a cell he typed into, on windows whose lines
// are typed through it with a cell check of their own: the receipt and the return notice, the other
// receipt and issue, the consignment receipt, the opening receipt, the opening stock, the purchase
// receipt and the material issue. Each way a clerk leaves an open cell editor (Enter, Tab, an arrow
// key, a click into a header box, a click into another cell of the line or of another line) on a
// cell its check refuses, on a line its check refuses and on a line that passes: what is said,
// where the clerk is put back and what the cells keep.
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTest>
#include <QTextEdit>
#include <QToolBar>

#include "common/forms/linegrid/line_grid.h"
#include "common/windows/stockforms/kf_frm_mate_out.h"
#include "common/windows/stockforms/kf_frm_other_stock.h"
#include "common/windows/stockforms/kf_frm_stock_in.h"
#include "libs/purchasing/notices/cg_notice_input.h"
#include "libs/warehouse/opening/opening_forms.h"
#include "platform/compat/numbers.h"
#include "platform/dialogs/dialog_test.h"
#include "tests/support/entry_form.h"
#include "tests/support/function_walk.h"
#include "tests/support/stock_window_fixture.h"

using namespace qorv;
using namespace qorv::test;

namespace {

enum Window {
    ReceiptNotice,
    ReturnNotice,
    OtherIn,
    OtherOut,
    Consignment,
    OpeningReceipt,
    OpeningStock,
    PurchaseReceipt,
    MaterialIssue
};

// How the clerk leaves the open editor; EnterThenHeaderBox: Enter, then a click into a header box
// while the grid holds the focus with no editor open.
enum Way { Enter, Tab, Down, Right, HeaderBox, SameLine, OtherLine, EnterThenHeaderBox };

// What the line holds when he leaves it.
enum What { CellRefused, LineRefused, Passes };

// "key=text" typed into a line, the last one left open in its editor.
struct Typing
{
    QStringList before;   // typed and left with Enter first
    QString key;
    QString text;
};

struct WindowCase
{
    Window window;
    const char* name;
    int warehouseBox;   // -1: none to choose
    // A cell its check refuses: what it says and what the cell keeps afterwards.
    Typing refusedCell;
    QString cellRefusal;
    QString cellKept;
    // A cell that passes on a line its check refuses: what it says and the cell it opens.
    Typing refusedLine;
    QString lineRefusal;
    QString lineOpens;
    // A whole line that passes: what the cell keeps.
    Typing passing;
    QString passingKept;
};

const QString kUnknown = QStringLiteral("此物料编码不存在!");
const QString kUngraded = QStringLiteral("此物料需要等级管理，质量等级不能为空!");

const QVector<WindowCase>& windowCases()
{
    static const QVector<WindowCase> cases = {
        {ReceiptNotice,
         "receipt notice",
         -1,
         {{"001=M1"}, "006", "-5"},
         QStringLiteral("数量不能小于零!"),
         "-5",
         {{"001=M1"}, "005", "B1"},
         QStringLiteral("数量不能为零!"),
         "006",
         {{"001=M1"}, "006", "5"},
         "5"},
        {ReturnNotice,
         "return notice",
         -1,
         {{"001=M1"}, "006", "-5"},
         QStringLiteral("数量不能小于零!"),
         "-5",
         {{"001=M1"}, "009", "V1"},
         QStringLiteral("数量不能为零!"),
         "006",
         {{"001=M1"}, "006", "5"},
         "5"},
        {OtherIn,
         "other receipt",
         1,
         {{}, "001", "ZZ9"},
         kUnknown,
         "ZZ9",
         {{"001=MG"}, "007", "1"},
         kUngraded,
         "017",
         {{"001=MK"}, "007", "1"},
         "1"},
        {OtherOut,
         "other issue",
         1,
         {{"001=M1"}, "007", "5"},
         QStringLiteral("您要出库的数量大于现存量,现存量为:0"),
         "5",
         {{"001=MG"}, "007", "1"},
         kUngraded,
         "017",
         {{"001=MK"}, "007", "1"},
         "1"},
        {Consignment,
         "consignment receipt",
         3,
         {{}, "001", "ZZ9"},
         QStringLiteral("此物料编码不存在或不具有采购属性!"),
         "ZZ9",
         {{"001=MG"}, "011", "1"},
         kUngraded,
         "018",
         {{"001=MK"}, "011", "1"},
         "1"},
        {OpeningReceipt,
         "opening receipt",
         3,
         {{}, "001", "ZZ9"},
         kUnknown,
         "ZZ9",
         {{"001=MG"}, "011", "1"},
         kUngraded,
         "014",
         {{"001=MK"}, "011", "1"},
         "1"},
        {OpeningStock,
         "opening stock",
         1,
         {{}, "001", "ZZ9"},
         kUnknown,
         "ZZ9",
         {{"001=MG"}, "007", "1"},
         kUngraded,
         "017",
         {{"001=MK"}, "007", "1"},
         "1"},
        {PurchaseReceipt,
         "purchase receipt",
         3,
         {{}, "001", "ZZ9"},
         QStringLiteral("此物料编码不存在或不具有采购属性!"),
         "ZZ9",
         {{"001=MG"}, "011", "1"},
         kUngraded,
         "018",
         {{"001=MK"}, "011", "1"},
         "1"},
        {MaterialIssue,
         "material issue",
         1,
         {{}, "001", "ZZ9"},
         kUnknown,
         "ZZ9",
         {{"001=MG"}, "011", "1"},
         kUngraded,
         "020",
         {{"001=MK"}, "011", "1"},
         "1"},
    };
    return cases;
}

const char* wayName(Way way)
{
    static const char* const names[] = {"Enter",
                                        "Tab",
                                        "Down",
                                        "Right",
                                        "header box",
                                        "cell of the line",
                                        "cell of another line",
                                        "Enter, then a header box"};
    return names[way];
}

const char* whatName(What what)
{
    static const char* const names[] = {"cell refused", "line refused", "passes"};
    return names[what];
}

// The same text, or the same number written otherwise ("1" and "1.00").
bool sameValue(const QString& shown, const QString& typed)
{
    return shown.trimmed() == typed || (IsNumeric(shown.trimmed()) && IsNumeric(typed) && Val(shown) == Val(typed));
}

// Ways that leave the line: its check runs.
bool leavesTheLine(Way way)
{
    return way == Tab || way == Down || way == HeaderBox || way == OtherLine || way == EnterThenHeaderBox;
}

// Ways that end at the remark box.
bool endsInHeaderBox(Way way) { return way == HeaderBox || way == EnterThenHeaderBox; }

// The header box of the remark: a box whose own check has nothing to say.
FTextBox* remarkBox(DocumentEntryForm& f)
{
    HeaderBoxPanel& h = f.header();
    for (int i = 0; i <= h.boxCount(); ++i)
        if (h.hasBox(i) && h.label(i) && h.label(i)->text().contains(QStringLiteral("备注")))
            return h.box(i);
    return nullptr;
}

// A left click into the cell (row, col) of the grid, where the clerk clicks it.
void clickCell(LineGrid& g, int row, int col)
{
    const QRect at = g.cellRect(row, col);
    QVERIFY(!at.isEmpty());
    QTest::mouseClick(g.viewport(), Qt::LeftButton, {}, g.viewport()->mapFrom(&g, at.center()));
}

// Another column of the line the clerk can click into: the first usable one left of `col`, or
// right of it.
int otherColumn(LineGrid& g, int col)
{
    for (int c = g.beginCol(); c < g.cols(); ++c)
        if (c != col && g.layout().column(c).Edit && !g.colHidden(c) && !g.cellRect(g.fixedRows(), c).isEmpty())
            return c;
    return -1;
}

// ---- every window of the function tree that holds a line grid ------------------------------

// How the clerk leaves the grid: Enter on a line's cell, then a click into a header box; Tab,
// Shift+Tab or a click into another control from the grid holding a changed line; 保存 pressed
// over a line's open editor.
// NowhereElse: Tab on a window whose every other control is closed to the clerk.
enum Leaving { EnterThenBox, TabAway, BacktabAway, ClickAway, SaveOverEditor, NowhereElse };

const char* leavingName(Leaving l)
{
    static const char* const names[] = {
        "Enter, then a header box",   "Tab", "Shift+Tab", "another control", "保存 over an open editor",
        "Tab with nowhere else to go"};
    return names[l];
}

// A window of the tree holding a line grid: the function that opens it (a list's 新增 when
// `fromList`), and whether its toolbar has the save key.
struct GridWindow
{
    QString library;
    QString key;
    QString caption;
    QString windowClass;
    QString title;
    bool fromList = false;
    bool beforeInit = false;   // opened only while the warehouse's initialisation is not done
    bool saveKey = false;
    // A line of a new document is typed into a cell (not so on a bill the settlement makes).
    bool typed = false;
    // A control other than the line grids takes the focus (the settlement's bill has none open).
    bool leavable = false;
};

QVector<GridWindow>& gridWindows()
{
    static QVector<GridWindow> windows;
    return windows;
}

bool inside(const QWidget* w, const char* className, const QWidget* upTo)
{
    for (const QWidget* p = w; p && p != upTo; p = p->parentWidget())
        if (p->inherits(className))
            return true;
    return false;
}

// Brings forward the tab pages that hold `w`.
void bringForward(QWidget& window, QWidget& w)
{
    for (QTabWidget* tabs : window.findChildren<QTabWidget*>())
        for (QWidget* p = &w; p && p != &window; p = p->parentWidget())
            if (const int i = tabs->indexOf(p); i >= 0)
                tabs->setCurrentIndex(i);
}

// The line grids of `window` the clerk sees, each once its tab page is brought forward. The
// grids of the section libraries are their own copies of the class: found by its name.
QList<LineGrid*> lineGridsOf(QWidget& window)
{
    QList<LineGrid*> grids;
    for (QWidget* w : window.findChildren<QWidget*>()) {
        if (!w->inherits("qorv::LineGrid") || w->window() != &window)
            continue;
        bringForward(window, *w);
        if (w->isVisible())
            grids << static_cast<LineGrid*>(w);
    }
    return grids;
}

// The toolbar's save key, when the window shows it.
QAction* saveKeyOf(QWidget& window)
{
    for (QAction* a : window.findChildren<QAction*>(QStringLiteral("bc")))
        if (a->isVisible() && a->isEnabled())
            return a;
    return nullptr;
}

bool clickable(const QWidget& w) { return w.isVisible() && w.isEnabled() && (w.focusPolicy() & Qt::ClickFocus) != 0; }

// The text fields of the header boxes the clerk can click into, in the order the window made them.
QList<QWidget*> headerFields(QWidget& window)
{
    QList<QWidget*> fields;
    for (QLineEdit* e : window.findChildren<QLineEdit*>())
        if (e->window() == &window && clickable(*e) && inside(e, "qorv::FTextBox", &window)
            && !inside(e, "qorv::Grid", &window))
            fields << e;
    return fields;
}

// Another control than the header box `box`: a text field or text area of the window that is no
// header box, else another header box.
QWidget* otherControl(QWidget& window, QWidget* box)
{
    for (QWidget* w : window.findChildren<QWidget*>()) {
        const bool text = qobject_cast<QTextEdit*>(w) || qobject_cast<QPlainTextEdit*>(w)
            || (qobject_cast<QLineEdit*>(w) && !inside(w, "qorv::FTextBox", &window));
        if (text && w->window() == &window && clickable(*w) && !inside(w, "qorv::Grid", &window)
            && !inside(w, "QComboBox", &window))
            return w;
    }
    const QList<QWidget*> fields = headerFields(window);
    for (auto it = fields.rbegin(); it != fields.rend(); ++it)
        if (*it != box)
            return *it;
    return nullptr;
}

// The first cell of `row` a text is typed into: editable, no list, no check box.
int firstTextColumn(LineGrid& g, int row)
{
    for (int c = g.beginCol(); c < g.cols(); ++c) {
        const LayoutColumn& lc = g.layout().column(c);
        if (lc.Edit && !lc.Combo && !lc.Boolean && !g.colHidden(c) && g.isEditableCell(row, c))
            return c;
    }
    return -1;
}

// The first data cell of `row` the clerk sees.
int firstDataColumn(LineGrid& g)
{
    for (int c = g.beginCol(); c < g.cols(); ++c)
        if (!g.colHidden(c))
            return c;
    return -1;
}

// Whether a line of the grid is typed into a cell.
bool typedInto(LineGrid& g)
{
    if (g.rows() <= g.fixedRows())
        g.appendEmptyRow();
    return firstTextColumn(g, g.fixedRows()) >= 0;
}

// Answers what a function shows: a message with OK (a question with No, Yes while its windows
// are being closed), a modal window rejected; a modal window holding a line grid is handed to
// `onWindow` first, shown.
class WalkScript : public WalkAnswers
{
public:
    std::function<void(QWidget&, bool fromList)> onWindow;
    bool pressingNew = false;   // a list's 新增 is being pressed
    int modals = 0;             // modal windows shown

private:
    int modal(QWidget& form, bool isDialog) override
    {
        ++modals;
        return shownThenRejected(form, isDialog, 1, onWindow ? [this](QWidget& w) {
            if (!lineGridsOf(w).isEmpty())
                onWindow(w, pressingNew);
        } : std::function<void(QWidget&)>());
    }
};

// Lets a window lay itself out and a list run the query it starts on a timer.
void settle()
{
    QTest::qWait(5);
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

// Opens the function `key` of `library` with `script` in force: each window it shows that holds a
// line grid, a list's entry window opened by its 新增 among them, goes to the script's onWindow.
// False when it showed no window at all.
bool walkFunction(WalkScript& script, const QString& library, const QString& key)
{
    OpenedFunction opened = openFunction(classIdOf(library), key, settle);
    if (!opened.error.isEmpty()) {
        QTest::qFail(qPrintable(key + QStringLiteral(": ") + opened.error), __FILE__, __LINE__);
        return true;
    }
    const bool shown = !opened.windows.isEmpty() || script.modals > 0;
    for (const QPointer<QWidget>& w : opened.windows) {
        if (!w || !w->isVisible())
            continue;
        if (!lineGridsOf(*w).isEmpty()) {
            if (script.onWindow)
                script.onWindow(*w, false);
            continue;
        }
        for (QAction* a : w->findChildren<QAction*>(QStringLiteral("xz"))) {
            if (!a->isVisible() || !a->isEnabled())
                continue;
            script.pressingNew = true;
            a->trigger();
            script.pressingNew = false;
            settle();
            break;
        }
    }
    script.closing = true;
    opened.close();
    script.closing = false;
    return shown;
}

}   // namespace

class TstLineGridFocus : public QObject, public test::StockWindowFixture
{
    Q_OBJECT

    std::unique_ptr<DocumentEntryForm> openWindow(Window w)
    {
        switch (w) {
        case ReceiptNotice: return openNotice(buyvale::NoticeForm::receipt());
        case ReturnNotice: return openNotice(buyvale::NoticeForm::returned());
        case OtherIn: return test::openEntryForm<KF_FrmOtherIn>(*frame, 1100, 600);
        case OtherOut: return test::openEntryForm<KF_FrmOtherOut>(*frame, 1100, 600);
        case Consignment: return test::openEntryForm<stockvale::Kf_Consignment>(*frame, 1100, 600);
        case OpeningReceipt: return test::openEntryForm<stockvale::KF_FrmStartStockIn>(*frame, 1100, 600);
        case OpeningStock: return test::openEntryForm<stockvale::KF_StartInput>(*frame, 1100, 600);
        case PurchaseReceipt: return test::openEntryForm<KF_FrmStockIn>(*frame, 1100, 600);
        case MaterialIssue: return test::openEntryForm<KF_FrmMateOut>(*frame, 1100, 600);
        }
        return {};
    }

    std::unique_ptr<DocumentEntryForm> openNotice(const buyvale::NoticeForm& form)
    {
        test::startFrame(frame, Library::Buyvale);
        auto f = std::make_unique<buyvale::Cg_NoticeInput>(*frame, form);
        f->resize(1100, 600);
        f->open(DocumentOpening {});
        f->show();
        f->activateWindow();
        if (!QTest::qWaitForWindowActive(f.get()))
            QTest::qFail("the window did not become active", __FILE__, __LINE__);
        return f;
    }

    // Types `t` on the first line: the cells before with Enter, the last one key by key with its
    // editor left open.
    static void typeLeavingOpen(DocumentEntryForm& f, const Typing& t)
    {
        const int row = f.lines().fixedRows();
        test::typeSteps(f, row, t.before);
        LineGrid& g = f.lines();
        g.setFocus();
        g.select(row, g.findColumn(t.key));
        for (const QChar ch : t.text) {
            QLineEdit* line = test::cellEditor(g);
            QTest::keyClick(line ? static_cast<QWidget*>(line) : &g, ch.toLatin1());
        }
    }

    static void leave(DocumentEntryForm& f, Way way, int col)
    {
        LineGrid& g = f.lines();
        QLineEdit* editor = test::cellEditor(g);
        QVERIFY(editor);
        const int row = g.row();
        switch (way) {
        case Enter: QTest::keyClick(editor, Qt::Key_Return); break;
        case Tab: QTest::keyClick(editor, Qt::Key_Tab); break;
        case Down: QTest::keyClick(editor, Qt::Key_Down); break;
        case Right: QTest::keyClick(editor, Qt::Key_Right); break;
        case HeaderBox: {
            FTextBox* box = remarkBox(f);
            QVERIFY(box);
            QTest::mouseClick(box->textField(), Qt::LeftButton);
            break;
        }
        case SameLine: clickCell(g, row, otherColumn(g, col)); break;
        case OtherLine: clickCell(g, row + 1, col); break;
        case EnterThenHeaderBox: {
            QTest::keyClick(editor, Qt::Key_Return);
            QTest::qWait(1);
            QVERIFY(!test::cellEditor(g));
            QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(&g));
            FTextBox* box = remarkBox(f);
            QVERIFY(box);
            QTest::mouseClick(box->textField(), Qt::LeftButton);
            break;
        }
        }
        // The commit and the checks that follow a focus lost come once the click has ended.
        QTest::qWait(1);
        QCoreApplication::processEvents();
    }

    // Marks the warehouse's initialisation done or not (the opening functions open only before it).
    void setInitialised(bool done)
    {
        conn->exec(QStringLiteral("UPDATE Gy_AccInformation SET ItemValue = ? WHERE ItemCode = 'KFInit'"),
                   {done ? QStringLiteral("1") : QStringLiteral("0")});
    }

    // Every function of the tree opened once: the windows that hold a line grid.
    void findGridWindows()
    {
        QVector<GridWindow> all;
        for (const shell::SectionEntry& s : shell::shellSections()) {
            const QString library = s.library;
            for (const TreeKey& k : treeKeysOf(*conn, s.code)) {
                if (!programOfKey(k.key).isEmpty())
                    continue;
                WalkScript script;
                bool beforeInit = false;
                script.onWindow = [&](QWidget& w, bool fromList) {
                    bool typed = false;
                    for (LineGrid* g : lineGridsOf(w))
                        typed = typedInto(*g) || typed;
                    const bool leavable = !headerFields(w).isEmpty() || otherControl(w, nullptr);
                    all.append({library, k.key, k.description, QString::fromLatin1(w.metaObject()->className()),
                                w.windowTitle(), fromList, beforeInit, saveKeyOf(w) != nullptr, typed, leavable});
                };
                if (!walkFunction(script, library, k.key)) {
                    beforeInit = true;
                    setInitialised(false);
                    walkFunction(script, library, k.key);
                    setInitialised(true);
                }
            }
        }
        // The windows functions open themselves, then the entry windows that only a list's 新增 opens.
        QVector<GridWindow>& found = gridWindows();
        found.clear();
        QSet<QString> windows;
        for (const bool fromLists : {false, true})
            for (const GridWindow& w : all)
                if (w.fromList == fromLists && !windows.contains(w.windowClass + w.title)) {
                    windows.insert(w.windowClass + w.title);
                    found.append(w);
                }
    }

    // Opens the window of `w` as the walk found it and runs `drive` on it once it is active.
    void openGridWindow(const GridWindow& w, const std::function<void(QWidget&)>& drive)
    {
        WalkScript script;
        int driven = 0;
        script.onWindow = [&](QWidget& window, bool fromList) {
            if (fromList != w.fromList || QString::fromLatin1(window.metaObject()->className()) != w.windowClass
                || window.windowTitle() != w.title || driven++ > 0)
                return;
            window.activateWindow();
            if (!QTest::qWaitForWindowActive(&window))
                QFAIL("the window did not become active");
            settle();   // the window laid out, its sums placed
            drive(window);
        };
        setInitialised(!w.beforeInit);
        walkFunction(script, w.library, w.key);
        setInitialised(false);
        if (QTest::currentTestFailed() && !script.said.isEmpty())
            qInfo("said: %s", qPrintable(script.said.join(QStringLiteral(" / "))));
        if (!QTest::currentTestFailed())
            QVERIFY2(driven == 1,
                     qPrintable(QStringLiteral("the function no longer opens the window (said: %1)")
                                    .arg(script.said.join(QStringLiteral(" / ")))));
    }

    // Puts a line on the grid `g` of `window` and leaves the grid by `way`: the line left is
    // checked (the grid's line check is spied on and passes) and, left with no editor open, the
    // grid shows the fixed corner. False (`driven`) for a way that types into a cell on a grid
    // whose lines are not typed.
    static void leaveGrid(QWidget& window, LineGrid& g, Leaving way, bool& driven)
    {
        driven = false;
        bringForward(window, g);
        // The spy outlives this call: the window checks its line again as it closes.
        auto checked = std::make_shared<QList<int>>();
        g.lineHooks.checkLine = [checked](int row) {
            *checked << row;
            return true;
        };
        g.lineHooks.checkCell = [](int, int) { return true; };
        // The warehouse the window asks for first is none of this: the grid takes the line at once.
        g.lineHooks.entering = {};
        g.lineHooks.warehouse = {};
        g.lineHooks.warehouseNeeded = {};
        QVERIFY2(g.isEditMode(), "the grid is browsing");
        const bool typing = way == EnterThenBox || way == SaveOverEditor;
        if (typing && !typedInto(g))
            return;
        driven = true;
        // Once asked, the grid keeps the focus: no focus the window opens with comes later.
        g.setFocus();
        settle();
        QVERIFY2(QApplication::focusWidget() == &g,
                 qPrintable(QStringLiteral("the grid takes no focus: it went to ")
                            + (QApplication::focusWidget()
                                   ? QString::fromLatin1(QApplication::focusWidget()->metaObject()->className())
                                   : QStringLiteral("none"))));
        if (g.rows() <= g.fixedRows())
            g.appendEmptyRow();
        const int row = g.fixedRows();
        const int col = typing ? firstTextColumn(g, row) : firstDataColumn(g);
        QVERIFY2(col >= 0, "its first line shows no cell");
        g.moveTo(row, col);
        QWidget* box = headerFields(window).value(0);
        QWidget* target = nullptr;
        if (way == EnterThenBox || way == SaveOverEditor) {
            g.openEditor();
            QLineEdit* editor = test::cellEditor(g);
            QVERIFY2(editor, "no editor opens on its first line");
            QTest::keyClick(editor, '1');
            if (way == SaveOverEditor) {
                QAction* save = saveKeyOf(window);
                QVERIFY(save);
                QWidget* button = nullptr;
                for (QToolBar* bar : window.findChildren<QToolBar*>())
                    if (bar->actions().contains(save))
                        button = bar->widgetForAction(save);
                if (button)
                    QTest::mouseClick(button, Qt::LeftButton);
                else
                    save->trigger();
            } else {
                QTest::keyClick(editor, Qt::Key_Return);
                QTest::qWait(1);
                QVERIFY(!g.isEditing());
                QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(&g));
                target = box;
                QVERIFY2(target, "no header box to click into");
                QTest::mouseClick(target, Qt::LeftButton);
            }
        } else {
            g.markLineUsed(row);
            g.setTextMatrix(row, col, QStringLiteral("1"));
            g.markRowUnsaved(row);
            if (way == NowhereElse) {
                // The tab order leads back to the grid: the cursor stays on the line, which waits.
                QTest::keyClick(&g, Qt::Key_Tab);
                QTest::qWait(1);
                QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(&g));
                QCOMPARE(g.row(), row);
                QCOMPARE(g.col(), col);
                QVERIFY(checked->isEmpty());
                return;
            }
            if (way == TabAway) {
                QTest::keyClick(&g, Qt::Key_Tab);
            } else if (way == BacktabAway) {
                QTest::keyClick(&g, Qt::Key_Tab, Qt::ShiftModifier);
            } else {
                target = otherControl(window, box);
                QVERIFY2(target, "no other control to click into");
                QTest::mouseClick(target, Qt::LeftButton);
            }
        }
        QTest::qWait(1);
        QCoreApplication::processEvents();
        QVERIFY2(checked->contains(row), "the line left was not checked");
        if (way == SaveOverEditor)
            return;
        QVERIFY(!g.isEditing());
        QWidget* now = QApplication::focusWidget();
        QVERIFY2(now && now != &g && !g.isAncestorOf(now), "the focus stayed in the grid");
        if (target)   // a box whose field gives its focus to the box holding it
            QVERIFY2(now == target || now->isAncestorOf(target), "the focus is not where the clerk clicked");
        QCOMPARE(g.row(), 0);
        QCOMPARE(g.col(), 0);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(openStockWindows(QStringLiteral("DBLINEGRIDFOCUS")));
        Connection& c = *conn;
        c.exec("UPDATE Gy_kjrlb SET beginflag = CASE WHEN Period = 1 THEN 1 ELSE 0 END");
        readyForDailyWork(c);
        c.exec("INSERT INTO Gy_Whlimit (czybm, whcode) VALUES ('001', 'W01')");
        addWarehouse(QStringLiteral("01"), QStringLiteral("原料库"));
        // M1 plain and out of stock, MG graded, MK plain with 10 in stock.
        for (const char* m : {"M1", "MG", "MK"})
            c.exec("INSERT INTO Gy_Material (MNumber, MName, model, primaryunitname, purunitname, ispurchase, "
                   "stopflag, ispcgl, isbzqgl, IsGrade, IsAssiUnit, planprice, purinvcon1, purinvcon2, speakquan) "
                   "VALUES (?, ?, 'A4', ?, ?, 1, 0, 0, 0, ?, 0, 2.5, 1, 1, 0)",
                   {QString::fromLatin1(m), QStringLiteral("物料") + QString::fromLatin1(m), QStringLiteral("张"),
                    QStringLiteral("张"), qstrcmp(m, "MG") == 0 ? 1 : 0});
        c.exec("INSERT INTO Kf_NowQuan (MNumber, WhCode, MArea, BatchNum, PrjCode, GradeCode, AssiUnitCode, EndQuan) "
               "VALUES ('MG', '01', '', '', '', '', '', 10), ('MK', '01', '', '', '', '', '', 10)");
        saveLogin(QStringLiteral("001"), QStringLiteral("01"), QStringLiteral("2026-05-20"));
        // Every right of the tree, and the edit rights the windows ask as they open a new document.
        QStringList rights = {"Kf_OtherIn_edit",    "Kf_OtherOut_edit", "Kf_ConsignmentEdit", "Kf_StartStockIn_edit",
                              "Kf_StartInput_edit", "Cg_sllr_edit",     "Cg_thlr_edit"};
        for (const Row& r :
             c.query(QStringLiteral("SELECT DISTINCT gnsy FROM Xt_xtgnb WHERE gnsy IS NOT NULL AND gnsy <> ''")))
            rights << r.string("gnsy").trimmed();
        grantOnly(rights);
        setInitialised(true);
        findGridWindows();
        // The opening stock's own rows below are typed before the initialisation is done.
        setInitialised(false);
        QVERIFY2(!gridWindows().isEmpty(), "the function tree opens no window with a line grid");
        for (const GridWindow& w : gridWindows())
            qInfo("%s %s (%s): %s \"%s\"%s%s", qPrintable(w.library), qPrintable(w.key), qPrintable(w.caption),
                  qPrintable(w.windowClass), qPrintable(w.title), w.fromList ? ", by its list's 新增" : "",
                  w.typed ? "" : ", its lines not typed");
    }
    void cleanupTestCase() { closeStockWindows(); }
    void init() { startStockFrame(); }

    // Every window of the tree that holds a line grid, left each way the clerk leaves it.
    void leavingTheGrid_data()
    {
        QTest::addColumn<int>("window");
        QTest::addColumn<int>("way");
        for (int i = 0; i < gridWindows().size(); ++i) {
            const GridWindow& w = gridWindows()[i];
            for (const Leaving way : {EnterThenBox, TabAway, BacktabAway, ClickAway, SaveOverEditor, NowhereElse})
                if ((way == NowhereElse) != w.leavable && (way != EnterThenBox || w.typed)
                    && (way != SaveOverEditor || (w.typed && w.saveKey)))
                    QTest::addRow("%s %s, %s", qPrintable(w.key), qPrintable(w.windowClass), leavingName(way))
                        << i << int(way);
        }
    }
    void leavingTheGrid()
    {
        QFETCH(int, window);
        QFETCH(int, way);
        openGridWindow(gridWindows()[window], [way](QWidget& w) {
            int driven = 0;
            for (LineGrid* g : lineGridsOf(w)) {
                bool done = false;
                leaveGrid(w, *g, Leaving(way), done);
                if (QTest::currentTestFailed())
                    return;
                driven += done ? 1 : 0;
            }
            QVERIFY2(driven > 0, "the window opens no line grid it can drive");
        });
    }

    // A window takes its first focus as it opens: the focus the clerk gives the grid before
    // any event of the window has been handled stays there once they are, and what he types
    // goes where he is. (A first focus given later, from the event loop, took it away to the
    // first header box on a loaded machine.)
    void focusGivenAtOnceStays_data()
    {
        QTest::addColumn<int>("window");
        // (The material issue asks for its warehouse as its grid takes the focus: not this.)
        for (const Window w : {OtherOut, OpeningStock, PurchaseReceipt})
            QTest::newRow(windowCases()[w].name) << int(w);
    }
    void focusGivenAtOnceStays()
    {
        QFETCH(int, window);
        std::unique_ptr<DocumentEntryForm> f;
        switch (Window(window)) {
        case OtherOut: f = std::make_unique<KF_FrmOtherOut>(*frame); break;
        case OpeningStock: f = std::make_unique<stockvale::KF_StartInput>(*frame); break;
        default: f = std::make_unique<KF_FrmStockIn>(*frame); break;
        }
        f->resize(1100, 600);
        f->open(DocumentOpening {});
        f->show();
        LineGrid& g = f->lines();
        g.setFocus();
        f->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(f.get()));
        settle();
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(&g));
        // And the form shown again opens anew with the focus in its first box.
        f->open(DocumentOpening {});
        QVERIFY(QApplication::focusWidget() != static_cast<QWidget*>(&g));
        g.setFocus();
        settle();
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(&g));
        TestDialogScript closing;
        closing.message(QStringLiteral("单据尚未保存,是否退出?"));
        f->close();
    }

    void leavingACell_data()
    {
        QTest::addColumn<int>("window");
        QTest::addColumn<int>("way");
        QTest::addColumn<int>("what");
        for (int w = 0; w < windowCases().size(); ++w)
            for (const What what : {CellRefused, LineRefused, Passes})
                for (const Way way : {Enter, Tab, Down, Right, HeaderBox, SameLine, OtherLine, EnterThenHeaderBox})
                    // A refused cell keeps its editor open at Enter: no grid without one to leave.
                    if (what != CellRefused || way != EnterThenHeaderBox)
                        QTest::addRow("%s, %s, %s", windowCases()[w].name, whatName(what), wayName(way))
                            << w << int(way) << int(what);
    }
    void leavingACell()
    {
        QFETCH(int, window);
        QFETCH(int, way);
        QFETCH(int, what);
        const WindowCase& wc = windowCases()[window];
        auto f = openWindow(wc.window);
        QVERIFY(f);
        settle();   // the window laid out, its sums placed
        if (wc.warehouseBox >= 0)
            test::typeBox(*f, wc.warehouseBox, QStringLiteral("01"));
        LineGrid& g = f->lines();
        const int row = g.fixedRows();
        const Typing& typing = what == CellRefused ? wc.refusedCell : what == LineRefused ? wc.refusedLine : wc.passing;
        typeLeavingOpen(*f, typing);
        const int col = g.findColumn(typing.key);
        QVERIFY(test::cellEditor(g));
        {
            TestDialogScript script;
            if (what == CellRefused)
                script.message(wc.cellRefusal);
            else if (what == LineRefused && leavesTheLine(Way(way)))
                script.message(wc.lineRefusal);
            leave(*f, Way(way), col);
            QVERIFY2(script.finished(), qPrintable(script.report()));
        }
        if (what == CellRefused) {
            // Back in the refused cell's editor, as Enter puts him back.
            QVERIFY(test::cellEditor(g));
            QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(test::cellEditor(g)));
            QCOMPARE(g.editRow(), row);
            QCOMPARE(g.editCol(), col);
            QCOMPARE(g.textMatrix(row, col).trimmed(), wc.cellKept);
        } else if (what == LineRefused && leavesTheLine(Way(way))) {
            QVERIFY(test::cellEditor(g));
            QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(test::cellEditor(g)));
            QCOMPARE(g.editRow(), row);
            QCOMPARE(g.editCol(), g.findColumn(wc.lineOpens));
            QVERIFY(sameValue(g.textMatrix(row, col), typing.text));
        } else {
            QVERIFY(sameValue(g.textMatrix(row, col), what == Passes ? wc.passingKept : typing.text));
            QVERIFY(g.isLineUsed(row));
            // The line left is checked and passed; a line the clerk stays in waits for him.
            QCOMPARE(g.lineChecked(), leavesTheLine(Way(way)));
            if (endsInHeaderBox(Way(way)))   // and he stays where he clicked
                QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(remarkBox(*f)->textField()));
            // The grid left with no editor open shows no data cell as current.
            if (way == EnterThenHeaderBox) {
                QCOMPARE(g.row(), 0);
                QCOMPARE(g.col(), 0);
            }
        }
        TestDialogScript closing;
        closing.message(QStringLiteral("单据尚未保存,是否退出?"));
        f->close();
    }

    // The save key pressed over a refused cell's open editor, by F6 or a click on the toolbar:
    // the refusal is said once, nothing is saved, and the clerk is back in the cell.
    void saveKeyOverAnOpenEditor_data()
    {
        QTest::addColumn<int>("window");
        QTest::addColumn<bool>("clicked");
        for (const Window w : {ReceiptNotice, OtherOut})
            for (const bool clicked : {false, true})
                QTest::addRow("%s, %s", windowCases()[w].name, clicked ? "toolbar" : "F6") << int(w) << clicked;
    }
    void saveKeyOverAnOpenEditor()
    {
        QFETCH(int, window);
        QFETCH(bool, clicked);
        const WindowCase& wc = windowCases()[window];
        auto f = openWindow(wc.window);
        QVERIFY(f);
        settle();
        if (wc.warehouseBox >= 0)
            test::typeBox(*f, wc.warehouseBox, QStringLiteral("01"));
        typeLeavingOpen(*f, wc.refusedCell);
        LineGrid& g = f->lines();
        {
            TestDialogScript script;
            script.message(wc.cellRefusal);
            if (clicked)
                QTest::mouseClick(
                    f->toolbar()->widgetForAction(f->toolbar()->findChild<QAction*>(QStringLiteral("bc"))),
                    Qt::LeftButton);
            else
                QTest::keyClick(test::cellEditor(g), Qt::Key_F6);
            QTest::qWait(1);
            QCoreApplication::processEvents();
            QVERIFY2(script.finished(), qPrintable(script.report()));
        }
        QCOMPARE(f->documentId(), 0);
        QVERIFY(test::cellEditor(g));
        QCOMPARE(g.editCol(), g.findColumn(wc.refusedCell.key));
        TestDialogScript closing;
        closing.message(QStringLiteral("单据尚未保存,是否退出?"));
        f->close();
    }
};

QTEST_MAIN(TstLineGridFocus)
#include "tst_line_grid_focus.moc"
