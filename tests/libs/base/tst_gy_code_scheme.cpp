// The coding scheme editor: a scheme typed into its cell is tested against
// its row's limits, and the row is written when the user leaves it.

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QCheckBox>

#include <memory>

#include "common/forms/controls/ftextbox.h"
#include "common/forms/frame/library_frame.h"
#include "libs/base/gy_code_scheme.h"
#include "libs/base/public_common.h"
#include "platform/db/connection.h"
#include "platform/dialogs/dialog_test.h"
#include "platform/settings/settings.h"
#include "tests/support/card_test.h"
#include "tests/support/installation.h"

using namespace qorv;
using namespace qorv::rootvale;

namespace {

int rowOf(Gy_CodeScheme& f, const QString& kind) { return f.WglrGrid.findRow(kind, f.WglrGrid.findColumn("001")); }

// Types a scheme into the kind's cell; true when the edit was committed.
bool typeScheme(Gy_CodeScheme& f, const QString& kind, const QString& scheme)
{
    f.WglrGrid.select(rowOf(f, kind), f.WglrGrid.findColumn("005"));
    f.WglrGrid.editCell();
    QLineEdit* editor = nullptr;
    for (QLineEdit* e : f.WglrGrid.findChildren<QLineEdit*>())
        if (e->isVisible())
            editor = e;   // the open editor, not an earlier one
    if (!editor || !f.WglrGrid.isEditing())
        return false;
    editor->selectAll();
    QTest::keyClick(editor, Qt::Key_Delete);
    QTest::keyClicks(editor, scheme);
    return f.WglrGrid.finishEditing();
}

// The grid's open editor, opened on (row, col) first when `open`.
QLineEdit* editorOn(Gy_CodeScheme& f, int row, int col, bool open = true)
{
    if (open) {
        f.WglrGrid.select(row, col);
        f.WglrGrid.editCell();
    }
    for (QLineEdit* e : f.WglrGrid.findChildren<QLineEdit*>())
        if (e->isVisible())
            return e;
    return nullptr;
}

void retype(QLineEdit* editor, const QString& text)
{
    editor->selectAll();
    QTest::keyClick(editor, Qt::Key_Delete);
    QTest::keyClicks(editor, text);
}

}   // namespace

class TstGyCodeScheme : public QObject, public test::BaseWindowFixture
{
    Q_OBJECT

    void shot(QWidget& w, const QString& name) { test::shot(w, name); }

private slots:
    void initTestCase()
    {
        openRootvale(QStringLiteral("DBSCHEME"), {QStringLiteral("Gy_CodeScheme")}, [](Connection& c) {
            c.exec("INSERT INTO Gy_Department (DeptCode, DeptName) VALUES ('01', '仓储部')");
        });
    }
    void cleanupTestCase() { closeRootvale(); }
    // The template's layout: the scheme column alone is edited, nothing must
    // be filled, no assistant rows.
    void init()
    {
        conn->exec("UPDATE xt_grid SET Edit_Flag = 0, NotAllowEmpty_Type = 0 "
                   "WHERE Grid_Code = 'Gy_CodeScheme' AND ColIndex <> '005'");
        conn->exec("UPDATE xt_grid SET Edit_Flag = 1, NotAllowEmpty_Type = 0 "
                   "WHERE Grid_Code = 'Gy_CodeScheme' AND ColIndex = '005'");
        conn->exec("UPDATE xt_grid SET AssistantRows = 0 WHERE Grid_Code = 'Gy_CodeScheme' AND ColIndex = '000'");
    }
    QString stored(const QString& kind)
    {
        return conn->scalar("SELECT codescheme FROM Gy_CodeScheme WHERE ItemCode = ?", {kind}).toString().trimmed();
    }

    // The limits of the row: KF_MArea allows 4 levels and 12 characters.
    void limits_data()
    {
        QTest::addColumn<QString>("scheme");
        QTest::addColumn<QString>("message");
        QTest::newRow("within") << "3333" << QString();
        QTest::newRow("too many levels") << "22211" << QStringLiteral("编码方案的级数不能大于最大级数!");
        QTest::newRow("too long") << "4444" << QStringLiteral("编码方案各级长度之和不能大于最大长度!");
        QTest::newRow("both: levels first") << "99999" << QStringLiteral("编码方案的级数不能大于最大级数!");
    }
    void limits()
    {
        QFETCH(QString, scheme);
        QFETCH(QString, message);
        conn->exec("UPDATE Gy_CodeScheme SET codescheme = '222' WHERE ItemCode = 'KF_MArea'");
        Gy_CodeScheme f(*frame);
        f.show();
        TestDialogScript script;
        if (!message.isEmpty())
            script.message(message);
        QCOMPARE(typeScheme(f, "KF_MArea", scheme), message.isEmpty());
        if (!message.isEmpty()) {
            QVERIFY(f.WglrGrid.isEditing());   // kept open with the rejected text
            f.WglrGrid.finishEditing(true);
        }
        f.WglrGrid.select(rowOf(f, "Gy_Depar"), f.WglrGrid.findColumn("005"));   // leave the row
        QCOMPARE(stored("KF_MArea"), message.isEmpty() ? scheme : QStringLiteral("222"));
    }

    // The clerk reads each kind by its name: the kind's code (the table it serves) finds the
    // row but is not shown, and no shown cell is an internal identifier.
    void kindsShownByName()
    {
        Gy_CodeScheme f(*frame);
        f.show();
        auto& g = f.WglrGrid;
        // No save key: the window says how a changed row is kept.
        const QLabel* hint = f.findChild<QLabel*>(QStringLiteral("savingHint"));
        QVERIFY(hint && hint->isVisible());
        QCOMPARE(hint->text(), QStringLiteral("修改的行在离开该行或关闭窗口时自动保存"));
        QVERIFY(g.colHidden(g.findColumn("001")));
        const int name = g.findColumn("002");
        QCOMPARE(g.textMatrix(0, name), QStringLiteral("编码对象"));
        QCOMPARE(g.textMatrix(rowOf(f, "KF_MArea"), name), QStringLiteral("货区"));
        static const QRegularExpression identifier(QStringLiteral("^[A-Za-z_]+$"));
        for (int r = g.fixedRows(); r < g.rows(); ++r)
            for (int c = 0; c < g.cols(); ++c)
                if (!g.colHidden(c))
                    QVERIFY2(!identifier.match(g.textMatrix(r, c).trimmed()).hasMatch(),
                             qPrintable(g.textMatrix(r, c)));
    }

    // A change is written when the row is left, or when the window closes.
    void writtenOnLeavingTheRow()
    {
        conn->exec("UPDATE Gy_CodeScheme SET codescheme = '222' WHERE ItemCode IN ('Gy_Depar', 'KF_MArea')");
        Gy_CodeScheme f(*frame);
        f.show();
        QCOMPARE(f.WglrGrid.textMatrix(rowOf(f, "Gy_Depar"), f.WglrGrid.findColumn("003")), QStringLiteral("5"));
        QVERIFY(typeScheme(f, "Gy_Depar", "223"));
        QCOMPARE(stored("Gy_Depar"), QStringLiteral("222"));   // not yet: still on the row
        f.WglrGrid.select(rowOf(f, "KF_MArea"), f.WglrGrid.findColumn("005"));
        QCOMPARE(stored("Gy_Depar"), QStringLiteral("223"));
        QVERIFY(typeScheme(f, "KF_MArea", "2222"));
        shot(f, "code_scheme");
        f.close();
        QCOMPARE(stored("KF_MArea"), QStringLiteral("2222"));
        QCOMPARE(count("SELECT COUNT(*) FROM Gy_CodeScheme"), 10);   // rows are never added
    }

    // "yl" writes the changed row before the preview under the window's
    // title; a refused row previews nothing; "fh" closes the window.
    void previewSavesFirstAndCloseKey()
    {
        conn->exec("UPDATE Gy_CodeScheme SET codescheme = '222' WHERE ItemCode IN ('Gy_Depar', 'KF_MArea')");
        Gy_CodeScheme f(*frame);
        f.show();
        QVERIFY(typeScheme(f, "Gy_Depar", "223"));
        QCOMPARE(test::closePreview([&] { f.key("yl")->trigger(); }), QStringLiteral("报表预览_系统分级编码方案设置"));
        QCOMPARE(stored("Gy_Depar"), QStringLiteral("223"));
        QLineEdit* editor = editorOn(f, rowOf(f, "KF_MArea"), f.WglrGrid.findColumn("005"));
        QVERIFY(editor);
        retype(editor, "22211");
        {
            TestDialogScript script;
            script.message(QStringLiteral("编码方案的级数不能大于最大级数!"));
            f.key("yl")->trigger();   // no preview follows
            QVERIFY2(script.finished(), qPrintable(script.report()));
        }
        QVERIFY(f.WglrGrid.isEditing());
        f.WglrGrid.finishEditing(true);
        QCOMPARE(stored("KF_MArea"), QStringLiteral("222"));
        f.key("fh")->trigger();
        QVERIFY(!f.isVisible());
    }

    // Enter moves to the next editable cell: on the grid without opening an
    // editor, in the editor once the value passed its test (the row left is
    // written); on the last row it wraps to that row's first editable cell.
    // The name column is made editable for the walk.
    void enterMovesOn()
    {
        conn->exec("UPDATE xt_grid SET Edit_Flag = 1 WHERE Grid_Code = 'Gy_CodeScheme' AND ColIndex = '002'");
        conn->exec("UPDATE Gy_CodeScheme SET codescheme = '222' WHERE ItemCode IN ('Gy_Depar', 'KF_MArea')");
        Gy_CodeScheme f(*frame);
        f.show();
        LayoutGrid& g = f.WglrGrid;
        const int name = g.findColumn("002");
        const int scheme = g.findColumn("005");
        const int first = g.fixedRows();
        const int last = g.rows() - 1;

        g.select(first, name);
        g.setFocus();
        QTest::keyClick(&g, Qt::Key_Return);
        QCOMPARE(g.row(), first);
        QCOMPARE(g.col(), scheme);
        QVERIFY(!g.isEditing());
        QTest::keyClick(&g, Qt::Key_Return);
        QCOMPARE(g.row(), first + 1);
        QCOMPARE(g.col(), name);

        const int depar = rowOf(f, "Gy_Depar");
        QLineEdit* editor = editorOn(f, depar, scheme);
        QVERIFY(editor);
        retype(editor, "223");
        QTest::keyClick(editor, Qt::Key_Return);
        QVERIFY(!g.isEditing());
        QCOMPARE(g.row(), depar + 1);
        QCOMPARE(g.col(), name);
        QCOMPARE(stored("Gy_Depar"), QStringLiteral("223"));

        // A scheme beyond its limits keeps the editor on its cell.
        const int area = rowOf(f, "KF_MArea");
        editor = editorOn(f, area, scheme);
        retype(editor, "22211");
        {
            TestDialogScript script;
            script.message(QStringLiteral("编码方案的级数不能大于最大级数!"));
            QTest::keyClick(editor, Qt::Key_Return);
        }
        QVERIFY(g.isEditing());
        QCOMPARE(g.row(), area);
        g.finishEditing(true);

        g.select(last, scheme);
        g.setFocus();
        QTest::keyClick(&g, Qt::Key_Return);
        QCOMPARE(g.row(), last);
        QCOMPARE(g.col(), name);
        QCOMPARE(stored("KF_MArea"), QStringLiteral("222"));
    }

    // A changed row whose must-fill column is empty is not written: leaving
    // it or closing the window shows the column's message and opens the cell
    // again.
    void mustFillColumn()
    {
        conn->exec("UPDATE xt_grid SET NotAllowEmpty_Type = 1, EmptyMessage = ? "
                   "WHERE Grid_Code = 'Gy_CodeScheme' AND ColIndex = '005'",
                   {QStringLiteral("编码方案不能为空!")});
        conn->exec("UPDATE Gy_CodeScheme SET codescheme = '222' WHERE ItemCode = 'KF_MArea'");
        Gy_CodeScheme f(*frame);
        f.show();
        LayoutGrid& g = f.WglrGrid;
        const int area = rowOf(f, "KF_MArea");
        QVERIFY(typeScheme(f, "KF_MArea", ""));   // no level breaks a limit
        {
            TestDialogScript script;
            script.message(QStringLiteral("编码方案不能为空!"));
            g.select(rowOf(f, "Gy_Depar"), g.findColumn("005"));
        }
        QTRY_VERIFY(g.isEditing());
        QCOMPARE(g.row(), area);
        QCOMPARE(stored("KF_MArea"), QStringLiteral("222"));
        {
            TestDialogScript script;
            script.message(QStringLiteral("编码方案不能为空!"));
            g.finishEditing();
            f.close();
        }
        QVERIFY(f.isVisible());
        QTRY_VERIFY(g.isEditing());
        retype(editorOn(f, area, g.findColumn("005"), false), "33");
        QVERIFY(g.finishEditing());
        f.close();
        QVERIFY(!f.isVisible());
        QCOMPARE(stored("KF_MArea"), QStringLiteral("33"));
    }

    // The grid's focus rules: the focus going to another control of the
    // window with no editor open puts the cursor on the corner cell, and the
    // changed row left is written; the focus coming back puts it on the
    // first data row. An editor losing the focus writes its row too.
    void focusLeavingWritesTheRow()
    {
        conn->exec("UPDATE Gy_CodeScheme SET codescheme = '222' WHERE ItemCode IN ('Gy_Depar', 'KF_MArea')");
        Gy_CodeScheme f(*frame);
        auto* other = new QLineEdit(&f);
        f.show();
        QVERIFY(QTest::qWaitForWindowActive(&f));
        CellEditorGrid& g = f.WglrGrid;
        g.setFocus();
        QVERIFY(typeScheme(f, "Gy_Depar", "223"));
        QVERIFY(g.hasFocus());
        QTest::mouseClick(other, Qt::LeftButton);
        QVERIFY(other->hasFocus());
        QCOMPARE(g.row(), 0);
        QCOMPARE(g.col(), 0);
        QCOMPARE(stored("Gy_Depar"), QStringLiteral("223"));
        g.setFocus();
        QCOMPARE(g.row(), g.fixedRows());
        QVERIFY(g.col() >= g.beginCol());

        QLineEdit* editor = editorOn(f, rowOf(f, "KF_MArea"), g.findColumn("005"));
        QVERIFY(editor);
        retype(editor, "2222");
        QTest::mouseClick(other, Qt::LeftButton);   // the clerk clicks away from the editor
        QTRY_COMPARE(stored("KF_MArea"), QStringLiteral("2222"));
        QVERIFY(!g.isEditing());
    }

    // Moving down keeps the layout's assistant rows in view below the
    // current row.
    void assistantRowsInView()
    {
        conn->exec("UPDATE xt_grid SET AssistantRows = 3 WHERE Grid_Code = 'Gy_CodeScheme' AND ColIndex = '000'");
        Gy_CodeScheme f(*frame);
        f.resize(720, 240);   // a few rows above the saving hint
        f.show();
        LayoutGrid& g = f.WglrGrid;
        QVERIFY2(g.bottomRow() < g.rows() - 4, "the grid shows too many rows for the test");
        g.select(g.fixedRows(), g.findColumn("005"));
        g.setFocus();
        for (int r = g.fixedRows() + 1; r < g.rows(); ++r) {
            QTest::keyClick(&g, Qt::Key_Down);
            QCOMPARE(g.row(), r);
            QVERIFY2(g.bottomRow() >= std::min(r + 3, g.rows() - 1), qPrintable(QString::number(r)));
            QVERIFY(g.topRow() <= r);
        }
    }

    void openedByDispatch() { test::checkOpenedByDispatch<Gy_CodeScheme>(QStringLiteral("Gy_CodeScheme")); }
};

QTEST_MAIN(TstGyCodeScheme)
#include "tst_gy_code_scheme.moc"
