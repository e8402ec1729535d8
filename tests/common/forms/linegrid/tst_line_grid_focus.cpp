// The line grid's checks when the clerk leaves a cell he typed into, on every window whose lines
// are typed through it with a cell check of their own: the receipt and the return notice, the
// other receipt and issue, the consignment receipt, the opening receipt and the opening stock.
// Each way a clerk leaves an open cell editor (Enter, Tab, an arrow key, a click into a header
// box, a click into another cell of the line or of another line) on a cell its check refuses, on
// a line its check refuses and on a line that passes: what is said, where the clerk is put back
// and what the cells keep.
#include <QAction>
#include <QApplication>
#include <QToolBar>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include "common/forms/linegrid/line_grid.h"
#include "common/windows/stockforms/kf_frm_other_stock.h"
#include "libs/purchasing/notices/cg_notice_input.h"
#include "libs/warehouse/opening/opening_forms.h"
#include "platform/compat/numbers.h"
#include "platform/dialogs/dialog_test.h"
#include "tests/support/entry_form.h"
#include "tests/support/stock_window_fixture.h"

using namespace qorv;

namespace {

enum Window { ReceiptNotice, ReturnNotice, OtherIn, OtherOut, Consignment, OpeningReceipt, OpeningStock };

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

private slots:
    void initTestCase()
    {
        QVERIFY(openStockWindows(QStringLiteral("DBLINEGRIDFOCUS"),
                                 {"Kf_OtherIn", "Kf_OtherIn_edit", "Kf_OtherOut", "Kf_OtherOut_edit", "Kf_Consignment",
                                  "Kf_ConsignmentEdit", "Kf_StartStockIn", "Kf_StartStockIn_edit", "Kf_StartInput",
                                  "Kf_StartInput_edit", "Cg_sllr", "Cg_sllr_edit", "Cg_thlr", "Cg_thlr_edit"}));
        Connection& c = *conn;
        c.exec("UPDATE Gy_kjrlb SET beginflag = CASE WHEN Period = 1 THEN 1 ELSE 0 END");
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
    }
    void cleanupTestCase() { closeStockWindows(); }
    void init() { startStockFrame(); }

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
        QTest::qWait(5);   // the window's first focus given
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
        QTest::qWait(5);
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
