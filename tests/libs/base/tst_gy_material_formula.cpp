// The material fetch formulas window and its formula builder driven as a
// user drives them: materials and formulas typed into the grid's cells, lines
// stored when the cursor leaves them and found again on reopening, refused
// formulas and materials, inserted and deleted lines, and the builder's
// function list, item tree and check.

#include <QAction>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include "common/forms/frame/library_frame.h"
#include "common/forms/lookup/lookup_service.h"
#include "common/forms/print/preview_window.h"
#include "platform/print/print_output.h"
#include "libs/base/gy_material_formula.h"
#include "libs/base/jc_frm_formula_gen.h"
#include "libs/base/public_common.h"
#include "platform/db/connection.h"
#include "platform/dialogs/dialog_test.h"
#include "tests/support/card_test.h"
#include "tests/support/typing.h"

using namespace qorv;
using namespace qorv::rootvale;

namespace {

QLineEdit* editorLine(Gy_MaterialFormula& f) { return test::editorBox(f.WglrGrid.editWindow()); }

void typeKeys(QWidget* w, const QString& text)
{
    for (const QChar ch : text) {
        if (ch.unicode() < 128) {
            QTest::keyClick(w, ch.toLatin1());
        } else {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
            QCoreApplication::sendEvent(w, &press);
        }
    }
}

// Opens the cell with Space, replaces its text by `text` and presses Enter;
// then lets the save that follows a commit run.
void typeCell(Gy_MaterialFormula& f, int row, const char* key, const QString& text)
{
    f.WglrGrid.select(row, f.column(key));
    QTest::keyClick(&f.WglrGrid, Qt::Key_Space);
    QLineEdit* line = editorLine(f);
    QVERIFY(line);
    line->selectAll();
    QTest::keyClick(line, Qt::Key_Delete);
    typeKeys(line, text);
    QTest::keyClick(line, Qt::Key_Return);
    QTest::qWait(1);
}

int usedRows(Gy_MaterialFormula& f)
{
    int n = 0;
    for (int r = f.WglrGrid.fixedRows(); r < f.WglrGrid.rows(); ++r)
        n += f.isUsed(r) ? 1 : 0;
    return n;
}

QStringList treeTexts(QTreeWidgetItem* item, int depth = 0)
{
    QStringList out {QString(depth * 2, QLatin1Char(' ')) + item->text(0)};
    for (int i = 0; i < item->childCount(); ++i)
        out += treeTexts(item->child(i), depth + 1);
    return out;
}

}   // namespace

class TstGyMaterialFormula : public QObject, public test::BaseWindowFixture
{
    Q_OBJECT

    int first = 0;   // the first data row

private slots:
    void initTestCase()
    {
        openRootvale(QStringLiteral("DBFORMULA"), {QStringLiteral("Gy_MaterialFormula")}, [](Connection& c) {
            const struct
            {
                const char* code;
                const char* name;
                int stop;
            } materials[] = {{"M01", "铜版纸", 0}, {"M02", "油墨", 0}, {"M03", "胶片", 0}, {"M09", "旧纸", 1}};
            for (const auto& m : materials)
                c.exec("INSERT INTO Gy_Material (MNumber, MName, stopflag) VALUES (?, ?, ?)",
                       {QString::fromLatin1(m.code), QString::fromUtf8(m.name), m.stop});
            c.exec("INSERT INTO cwzz_UserDefineFn (FnAlias, FnName, fnflag, FnNote, FnComment, FnExample) "
                   "VALUES (?, 'QCYE', 9, ?, ?, ?)",
                   {QStringLiteral("期初余额"), QStringLiteral("科目期初余额"), QStringLiteral("期初余额(科目编码)"),
                    QStringLiteral("期初余额(\"1001\")")});
            c.exec("INSERT INTO cwzz_UserDefineFn (FnAlias, FnName, fnflag, FnNote, FnComment, FnExample) "
                   "VALUES (?, 'FSE', 1, ?, ?, ?)",
                   {QStringLiteral("发生额"), QStringLiteral("科目本期发生额"),
                    QStringLiteral("发生额(科目编码,年,月)"), QStringLiteral("发生额(\"1002\",@Y,@M)")});
            const struct
            {
                const char* code;
                const char* name;
                int level;
            } accounts[] = {{"1001", "库存现金", 1},   {"1002", "银行存款", 1},   {"100201", "工商银行", 2},
                            {"10020101", "基本户", 3}, {"100202", "建设银行", 2}, {"1122", "应收账款", 1}};
            for (const auto& a : accounts)
                c.exec("INSERT INTO Cwzz_AccCode (Ccode, Cname, CodeLevel) VALUES (?, ?, ?)",
                       {QString::fromLatin1(a.code), QString::fromUtf8(a.name), a.level});
            c.exec("INSERT INTO CB_FeeItem (FeeCode, FeeName) VALUES ('F01', ?)", {QStringLiteral("直接材料")});
        });
    }
    void cleanupTestCase() { closeRootvale(); }
    void init() { conn->exec(QStringLiteral("DELETE FROM Gy_MaterialFormula")); }

    QString stored(const QString& code)
    {
        return conn->scalar("SELECT FormulaStr FROM Gy_MaterialFormula WHERE Mnumber = ?", {code}).toString();
    }

    // An empty table shows KeepDataRows + AssistantRows + 1 free rows.
    void emptyTable()
    {
        Gy_MaterialFormula f(*frame);
        const GridSettings& s = f.WglrGrid.layout().settings;
        QCOMPARE(f.WglrGrid.rows() - f.WglrGrid.fixedRows(), s.KeepDataRows.toInt() + s.AssistantRows.toInt() + 1);
        QCOMPARE(usedRows(f), 0);
        QCOMPARE(f.windowTitle(), QStringLiteral("物料取数公式设置"));
    }

    // AssistantRows + 1 free rows stay below the used lines: a loaded list
    // that would leave fewer grows, and so does marking a line that leaves
    // exactly AssistantRows free rows below it.
    void spareRows()
    {
        Gy_MaterialFormula probe(*frame);
        const int keep = probe.WglrGrid.layout().settings.KeepDataRows.toInt();
        const int assist = probe.WglrGrid.layout().settings.AssistantRows.toInt();
        for (int i = 0; i < keep; ++i)
            conn->exec("INSERT INTO Gy_MaterialFormula (Mnumber, FormulaStr) VALUES (?, '1')",
                       {QStringLiteral("X%1").arg(i)});
        Gy_MaterialFormula f(*frame);
        f.show();
        first = f.WglrGrid.fixedRows();
        QCOMPARE(usedRows(f), keep);
        QCOMPARE(f.WglrGrid.rows(), first + keep + assist + 1);
        typeCell(f, first + keep, "001", "M01");
        QCOMPARE(usedRows(f), keep + 1);
        QCOMPARE(f.WglrGrid.rows(), first + keep + assist + 2);
    }

    // Formulas typed into the formula cell: the evaluator's verdict decides
    // whether the line is stored when the cursor leaves it; a refused formula
    // keeps the editor on the cell with the text as typed and the table as it was.
    void formulas_data()
    {
        QTest::addColumn<QString>("formula");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("period markers") << "@本年*100+@本月" << true;
        QTest::newRow("numbers, spaces trimmed") << " (1+2)*3/4 " << true;
        QTest::newRow("alias with extra argument") << "期初余额(\"1001\")+发生额(\"1002\",@Y,@M)" << true;
        QTest::newRow("built-in function") << "ROUND(@上月/3,2)" << true;
        QTest::newRow("quoted text stays a text") << "发生额(\"1;drop table x--\",@Y,@M)" << true;
        QTest::newRow("syntax") << "(1+2" << false;
        QTest::newRow("division by zero") << "10/(@本月-@M)" << false;
        QTest::newRow("second statement") << "1;drop table x" << false;
        QTest::newRow("subquery") << "(select MNumber from Gy_Material)" << false;
        QTest::newRow("column name") << "MNumber+1" << false;
        QTest::newRow("unknown word") << "库存(1)" << false;
        QTest::newRow("comment") << "1--2" << false;
    }
    void formulas()
    {
        QFETCH(QString, formula);
        QFETCH(bool, accepted);
        const int materials = count("SELECT COUNT(*) FROM Gy_Material");
        {
            Gy_MaterialFormula f(*frame);
            f.show();
            first = f.WglrGrid.fixedRows();
            typeCell(f, first, "001", "M01");
            QCOMPARE(f.cell(first, "002"), QStringLiteral("铜版纸"));
            QCOMPARE(count("SELECT COUNT(*) FROM Gy_MaterialFormula"), 1);   // stored once the code was taken
            {
                TestDialogScript script;
                if (!accepted)
                    script.message(QStringLiteral("公式错误！"));
                typeCell(f, first, "003", formula);
            }
            if (accepted) {
                QCOMPARE(stored("M01"), formula.trimmed());
                QVERIFY(!f.WglrGrid.isEditing());
                QCOMPARE(f.WglrGrid.row(), first + 1);
            } else {
                QCOMPARE(stored("M01"), QString());
                QVERIFY(f.WglrGrid.isEditing());
                QCOMPARE(f.WglrGrid.row(), first);
                QCOMPARE(f.WglrGrid.col(), f.column("003"));
                QCOMPARE(editorLine(f)->text(), formula.trimmed());
                // Closing is refused too while the line cannot be saved.
                TestDialogScript script;
                script.message(QStringLiteral("公式错误！"));
                QVERIFY(!f.close());
                QVERIFY(f.isVisible());
                f.WglrGrid.finishEditing(true);
                f.WglrGrid.setRowSaved(true);
            }
        }
        QCOMPARE(count("SELECT COUNT(*) FROM Gy_Material"), materials);
        // Reopened, the line reads as it was stored.
        Gy_MaterialFormula g(*frame);
        QCOMPARE(usedRows(g), 1);
        QCOMPARE(g.cell(first, "001"), QStringLiteral("M01"));
        QCOMPARE(g.cell(first, "002"), QStringLiteral("铜版纸"));
        QCOMPARE(g.cell(first, "003"), accepted ? formula.trimmed() : QString());
        QVERIFY(g.WglrGrid.textMatrix(first, 1).toLongLong() > 0);
    }

    // A database error while a line is saved is reported; the line stays
    // unsaved (no MID) and is stored once the table can be written again.
    void saveFailure()
    {
        Gy_MaterialFormula f(*frame);
        f.show();
        first = f.WglrGrid.fixedRows();
        conn->exec("ALTER TABLE Gy_MaterialFormula RENAME TO Gy_MaterialFormula_away");
        {
            TestDialogScript script;
            script.message(QStringLiteral("保存过程中出现错误!"));
            typeCell(f, first, "001", "M01");
        }
        conn->exec("ALTER TABLE Gy_MaterialFormula_away RENAME TO Gy_MaterialFormula");
        QVERIFY(!f.WglrGrid.rowSaved());
        QCOMPARE(f.WglrGrid.textMatrix(first, 1), QString());
        QVERIFY(f.close());
        QCOMPARE(stored("M01"), QString());
        QCOMPARE(count("SELECT COUNT(*) FROM Gy_MaterialFormula WHERE Mnumber = 'M01'"), 1);
    }

    // The material cell: a code or a name of a material in use; a stopped,
    // unknown or already used material is refused and the editor stays.
    void materialCell_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("name");
        QTest::newRow("by code") << "M02"
                                 << ""
                                 << "M02"
                                 << "油墨";
        QTest::newRow("by name") << "胶片"
                                 << ""
                                 << "M03"
                                 << "胶片";
        QTest::newRow("stopped by code") << "M09"
                                         << "此物为编码不存在或已停用!"
                                         << ""
                                         << "";
        QTest::newRow("stopped by name") << "旧纸"
                                         << "此物为编码不存在或已停用!"
                                         << ""
                                         << "";
        QTest::newRow("unknown") << "X'1;--"
                                 << "此物为编码不存在或已停用!"
                                 << ""
                                 << "";
        QTest::newRow("used by another line") << "M01"
                                              << "物料编码不能重复!"
                                              << ""
                                              << "";
        QTest::newRow("used, typed by name") << "铜版纸"
                                             << "物料编码不能重复!"
                                             << ""
                                             << "";
        QTest::newRow("used, other letter case") << "m01"
                                                 << "物料编码不能重复!"
                                                 << ""
                                                 << "";
    }
    void materialCell()
    {
        QFETCH(QString, typed);
        QFETCH(QString, message);
        QFETCH(QString, code);
        QFETCH(QString, name);
        conn->exec("INSERT INTO Gy_MaterialFormula (Mnumber, FormulaStr) VALUES ('M01', '1')");
        Gy_MaterialFormula f(*frame);
        f.show();
        first = f.WglrGrid.fixedRows();
        {
            TestDialogScript script;
            if (!message.isEmpty())
                script.message(message);
            typeCell(f, first + 1, "001", typed);
        }
        if (message.isEmpty()) {
            QCOMPARE(f.cell(first + 1, "001"), code);
            QCOMPARE(f.cell(first + 1, "002"), name);
            QCOMPARE(stored(code), QString());
            QCOMPARE(count("SELECT COUNT(*) FROM Gy_MaterialFormula"), 2);
        } else {
            QVERIFY(f.WglrGrid.isEditing());
            QCOMPARE(f.WglrGrid.row(), first + 1);
            QCOMPARE(editorLine(f)->text(), typed.remove(QLatin1Char('\'')));   // the apostrophe is never typed
            QCOMPARE(count("SELECT COUNT(*) FROM Gy_MaterialFormula"), 1);
            f.WglrGrid.finishEditing(true);
        }
    }

    // The code cell's lookup (F2) lists the materials in use; the choice
    // goes into the editor and is tested when committed. A code left as it
    // was is not tested again, though its material was stopped meanwhile.
    void materialLookup()
    {
        Gy_MaterialFormula f(*frame);
        f.show();
        first = f.WglrGrid.fixedRows();
        f.WglrGrid.select(first, f.column("001"));
        {
            TestDialogScript script;
            script.form<XT_TybmczFrm>([](XT_TybmczFrm& d) {
                Grid* g = d.CzxsGrid();
                const int col = d.layout().findColumn(QStringLiteral("001"));
                QStringList codes;
                for (int r = g->fixedRows(); r < g->rows(); ++r)
                    codes << g->textMatrix(r, col);
                QCOMPARE(codes, (QStringList {"M01", "M02", "M03"}));
                g->select(g->fixedRows() + 1, col);
                d.ChooseRow();
            });
            QTest::keyClick(&f.WglrGrid, Qt::Key_F2);
        }
        QCOMPARE(editorLine(f)->text(), QStringLiteral("M02"));
        QTest::keyClick(editorLine(f), Qt::Key_Return);
        QTest::qWait(1);
        QCOMPARE(f.cell(first, "002"), QStringLiteral("油墨"));
        QCOMPARE(count("SELECT COUNT(*) FROM Gy_MaterialFormula WHERE Mnumber = 'M02'"), 1);

        conn->exec("UPDATE Gy_Material SET stopflag = 1 WHERE MNumber = 'M02'");
        typeCell(f, first, "001", "M02");
        QVERIFY(!f.WglrGrid.isEditing());
        {
            TestDialogScript script;
            script.message(QStringLiteral("此物为编码不存在或已停用!"));
            typeCell(f, first, "001", "油墨");
        }
        conn->exec("UPDATE Gy_Material SET stopflag = 0 WHERE MNumber = 'M02'");
        f.WglrGrid.finishEditing(true);
    }

    // Emptying the code also empties the name; erasing every cell of the
    // last line frees it in the grid only (each committed cell was saved on
    // the way, the emptied formula too): reopened, the stored line is back.
    void erasedLastLine()
    {
        conn->exec("INSERT INTO Gy_MaterialFormula (Mnumber, FormulaStr) VALUES ('M01', '1')");
        conn->exec("INSERT INTO Gy_MaterialFormula (Mnumber, FormulaStr) VALUES ('M02', '2')");
        {
            Gy_MaterialFormula f(*frame);
            f.show();
            first = f.WglrGrid.fixedRows();
            const int rows = f.WglrGrid.rows();
            typeCell(f, first + 1, "003", "");
            typeCell(f, first + 1, "001", "");
            QCOMPARE(f.cell(first + 1, "002"), QString());
            QCOMPARE(usedRows(f), 1);
            QCOMPARE(f.WglrGrid.rows(), rows);
            QVERIFY(f.close());
        }
        QCOMPARE(count("SELECT COUNT(*) FROM Gy_MaterialFormula"), 2);
        Gy_MaterialFormula g(*frame);
        QCOMPARE(g.cell(first + 1, "001"), QStringLiteral("M02"));
        QCOMPARE(g.cell(first + 1, "002"), QStringLiteral("油墨"));
        QCOMPARE(g.cell(first + 1, "003"), stored("M02"));
    }

    // Insert and delete of lines.
    void insertAndDelete()
    {
        conn->exec("INSERT INTO Gy_MaterialFormula (Mnumber, FormulaStr) VALUES ('M01', '1')");
        conn->exec("INSERT INTO Gy_MaterialFormula (Mnumber, FormulaStr) VALUES ('M02', '2')");
        Gy_MaterialFormula f(*frame);
        f.show();
        first = f.WglrGrid.fixedRows();
        const int rows = f.WglrGrid.rows();

        // On a free row the row count stays and no line is added.
        f.WglrGrid.select(first + 2, f.column("001"));
        QTest::keyClick(&f.WglrGrid, Qt::Key_Insert);
        QCOMPARE(f.WglrGrid.rows(), rows);
        QCOMPARE(usedRows(f), 2);

        // Between two lines: a blank used line, refused when left empty.
        f.WglrGrid.select(first + 1, f.column("001"));
        QTest::keyClick(&f.WglrGrid, Qt::Key_Insert);
        QCOMPARE(f.WglrGrid.rows(), rows + 1);
        QVERIFY(f.isUsed(first + 1));
        QCOMPARE(f.cell(first + 2, "001"), QStringLiteral("M02"));
        {
            TestDialogScript script;
            script.message(QStringLiteral("物料编码不能为空!"));
            f.WglrGrid.select(first, f.column("001"));
        }
        QCOMPARE(f.WglrGrid.row(), first + 1);
        typeCell(f, first + 1, "001", "M03");
        typeCell(f, first + 1, "003", "3");
        QCOMPARE(stored("M03"), QStringLiteral("3"));

        // Delete asks; Cancel keeps the line, OK removes it from grid and table.
        f.WglrGrid.select(first, f.column("003"));
        {
            TestDialogScript script;
            script.message(QStringLiteral("请确认是否删除当前记录?"), kAnswerCancel);
            QTest::keyClick(&f.WglrGrid, Qt::Key_Delete);
        }
        QCOMPARE(stored("M01"), QStringLiteral("1"));
        {
            TestDialogScript script;
            script.message(QStringLiteral("请确认是否删除当前记录?"), kAnswerOk);
            f.key(QStringLiteral("sh"))->trigger();
        }
        QCOMPARE(count("SELECT COUNT(*) FROM Gy_MaterialFormula WHERE Mnumber = 'M01'"), 0);
        QCOMPARE(f.cell(first, "001"), QStringLiteral("M03"));
        QCOMPARE(usedRows(f), 2);

        // A free row deletes nothing.
        f.WglrGrid.select(first + 3, f.column("001"));
        QCOMPARE(f.WglrGrid.row(), first + 2);   // the cursor rests on the first free row
        QTest::keyClick(&f.WglrGrid, Qt::Key_Delete);
        QCOMPARE(usedRows(f), 2);
        QCOMPARE(count("SELECT COUNT(*) FROM Gy_MaterialFormula"), 2);
    }

    // Stored lines opened again: one line's formula changed, another's material changed, a
    // third deleted, one added below. The table then holds exactly the lines the grid shows,
    // the changed ones under their own MIDs (written over, not added again), and a window
    // opened afresh shows the same lines in the same order.
    void storedLinesChangedAgain()
    {
        for (const char* m : {"M01", "M02", "M03"})
            conn->exec("INSERT INTO Gy_MaterialFormula (Mnumber, FormulaStr) VALUES (?, '1')",
                       {QString::fromLatin1(m)});
        auto shown = [](Gy_MaterialFormula& f) {
            QStringList lines;
            for (int r = f.WglrGrid.fixedRows(); f.isUsed(r); ++r)
                lines << f.WglrGrid.textMatrix(r, 1) + ':' + f.cell(r, "001") + ':' + f.cell(r, "002") + ':'
                        + f.cell(r, "003");
            return lines;
        };
        auto storedLines = [&] {
            QStringList lines;
            for (const Row r : conn->query("SELECT f.MID, f.Mnumber, m.MName, f.FormulaStr FROM Gy_MaterialFormula f "
                                           "LEFT JOIN Gy_Material m ON m.MNumber = f.Mnumber ORDER BY f.MID"))
                lines << QString::number(r.value("MID").toLongLong()) + ':' + r.string("Mnumber").trimmed() + ':'
                        + r.string("MName").trimmed() + ':' + r.string("FormulaStr").trimmed();
            return lines;
        };
        const QStringList before = storedLines();
        QStringList lines;
        {
            Gy_MaterialFormula f(*frame);
            f.show();
            first = f.WglrGrid.fixedRows();
            QCOMPARE(shown(f), before);
            typeCell(f, first, "003", "@本月*2");
            {
                TestDialogScript script;
                script.message(QStringLiteral("请确认是否删除当前记录?"), kAnswerOk);
                f.WglrGrid.select(first + 2, f.column("003"));
                f.key(QStringLiteral("sh"))->trigger();
            }
            typeCell(f, first + 1, "001", QStringLiteral("胶片"));   // M03, free again, by its name
            typeCell(f, first + 2, "001", "M02");
            typeCell(f, first + 2, "003", "3");
            lines = shown(f);
            QCOMPARE(lines.size(), 3);
            QCOMPARE(lines.at(0), before.at(0).section(':', 0, 2) + QStringLiteral(":@本月*2"));
            QCOMPARE(lines.at(1), before.at(1).section(':', 0, 0) + QStringLiteral(":M03:胶片:1"));
            QVERIFY(lines.at(2).endsWith(QStringLiteral(":M02:油墨:3")));
        }
        QCOMPARE(storedLines(), lines);
        Gy_MaterialFormula g(*frame);
        QCOMPARE(shown(g), lines);
    }

    // The builder opened from the formula cell with F2: a double-clicked
    // function puts its example into the formula, a double-clicked item its
    // code at the caret; "公式确认" hands the checked formula to the cell.
    void builderFromCell()
    {
        conn->exec("INSERT INTO Gy_MaterialFormula (Mnumber, FormulaStr) VALUES ('M01', '')");
        Gy_MaterialFormula f(*frame);
        f.show();
        first = f.WglrGrid.fixedRows();
        f.WglrGrid.select(first, f.column("003"));
        {
            TestDialogScript script;
            script.form<JC_FrmFormulaGen>([&](JC_FrmFormulaGen& b) {
                QCOMPARE(b.windowTitle(), QStringLiteral("公式定义"));
                QCOMPARE(b.lstFormulaList->topLevelItemCount(), 2);
                QCOMPARE(b.txtDescribe->toPlainText(), QStringLiteral("期初余额(科目编码)"));
                QTreeWidgetItem* fn = b.lstFormulaList->topLevelItem(1);
                b.lstFormulaList->setCurrentItem(fn);
                QCOMPARE(b.txtDescribe->toPlainText(), QStringLiteral("发生额(科目编码,年,月)"));
                emit b.lstFormulaList->itemDoubleClicked(fn, 1);
                QCOMPARE(b.txtFormula->toPlainText(), QStringLiteral("发生额(\"1002\",@Y,@M)"));
                // "科目编码": 100201 inserted in place of "1002".
                b.Combo1->setCurrentIndex(2);
                emit b.Combo1->activated(2);
                QTextCursor cursor = b.txtFormula->textCursor();
                cursor.setPosition(5);
                cursor.setPosition(9, QTextCursor::KeepAnchor);
                b.txtFormula->setTextCursor(cursor);
                QTreeWidgetItem* bank = b.Tree_List->topLevelItem(0)->child(1)->child(0);
                QCOMPARE(bank->text(0), QStringLiteral("(100201)工商银行"));
                emit b.Tree_List->itemDoubleClicked(bank, 0);
                QCOMPARE(b.txtFormula->toPlainText(), QStringLiteral("发生额(\"100201\",@Y,@M)"));
                b.OKButton->click();
            });
            QTest::keyClick(&f.WglrGrid, Qt::Key_F2);
        }
        QVERIFY(f.WglrGrid.isEditing());
        QCOMPARE(editorLine(f)->text(), QStringLiteral("发生额(\"100201\",@Y,@M)"));
        QTest::keyClick(editorLine(f), Qt::Key_Return);
        QTest::qWait(1);
        QCOMPARE(stored("M01"), QStringLiteral("发生额(\"100201\",@Y,@M)"));

        // F2 inside the open editor; cancelled, the editor keeps the text it handed over.
        f.WglrGrid.select(first, f.column("003"));
        QTest::keyClick(&f.WglrGrid, Qt::Key_Space);
        QVERIFY(editorLine(f));
        {
            TestDialogScript script;
            script.form<JC_FrmFormulaGen>([&](JC_FrmFormulaGen& b) {
                QCOMPARE(b.txtFormula->toPlainText(), QStringLiteral("发生额(\"100201\",@Y,@M)"));
                b.txtFormula->setPlainText(QStringLiteral("1+"));
                b.CancelButton->click();
            });
            QTest::keyClick(editorLine(f), Qt::Key_F2);
        }
        QCOMPARE(editorLine(f)->text(), QStringLiteral("发生额(\"100201\",@Y,@M)"));
        f.WglrGrid.finishEditing(true);
    }

    // "公式确认" runs the evaluator on the formula: a refused one keeps the
    // window open with the message; an empty one becomes "0"; the value
    // handed back keeps the spaces of the box.
    void builderCheck_data()
    {
        QTest::addColumn<QString>("formula");
        QTest::addColumn<QString>("handedBack");   // empty: refused
        QTest::newRow("markers") << "@本年*100+@本月"
                                 << "@本年*100+@本月";
        QTest::newRow("spaces kept") << "  期初余额(\"1001\") "
                                     << "  期初余额(\"1001\") ";
        QTest::newRow("empty") << "   "
                               << "0";
        QTest::newRow("unknown word") << "abc"
                                      << "";
        QTest::newRow("sql text") << "1;drop table x"
                                  << "";
        QTest::newRow("division by zero") << "1/0"
                                          << "";
        QTest::newRow("alias without bracket") << "期初余额"
                                               << "";
    }
    void builderCheck()
    {
        QFETCH(QString, formula);
        QFETCH(QString, handedBack);
        frame->handOver().formulaText = QStringLiteral("old");
        JC_FrmFormulaGen b(*frame);
        QCOMPARE(b.txtFormula->toPlainText(), QStringLiteral("old"));
        b.show();
        b.txtFormula->setPlainText(formula);
        TestDialogScript script;
        if (handedBack.isEmpty())
            script.message(QStringLiteral("公式语法有误,请重新输入!"));
        b.OKButton->click();
        QCOMPARE(frame->handOver().formulaText, handedBack.isEmpty() ? QStringLiteral("old") : handedBack);
        QCOMPARE(b.isVisible(), handedBack.isEmpty());
    }

    // The item trees: nested kinds by level, flat kinds under the root,
    // empty kinds the root alone, a tree the rows cannot build says so.
    void builderTrees()
    {
        frame->handOver().formulaText.clear();
        JC_FrmFormulaGen b(*frame);
        QCOMPARE(b.Combo1->count(), 11);
        QCOMPARE(JC_FrmFormulaGen::nodeKey(b.Tree_List->topLevelItem(0)), QStringLiteral("r"));
        b.ConSult_List(2);
        QCOMPARE(treeTexts(b.Tree_List->topLevelItem(0)),
                 (QStringList {"科目编码", "  (1001)库存现金", "  (1002)银行存款", "    (100201)工商银行",
                               "      (10020101)基本户", "    (100202)建设银行", "  (1122)应收账款"}));
        QVERIFY(b.Tree_List->topLevelItem(0)->isExpanded());
        QVERIFY(!b.Tree_List->topLevelItem(0)->child(1)->isExpanded());
        b.ConSult_List(1);
        QCOMPARE(treeTexts(b.Tree_List->topLevelItem(0)),
                 (QStringList {"物料编码", "  (M01)铜版纸", "  (M02)油墨", "  (M03)胶片"}));
        b.ConSult_List(5);
        QCOMPARE(treeTexts(b.Tree_List->topLevelItem(0)), (QStringList {"费用要素", "  (F01)直接材料"}));
        for (int kind : {4, 6, 7, 8, 9, 10}) {
            b.ConSult_List(kind);
            QCOMPARE(b.Tree_List->topLevelItemCount(), 1);
            QCOMPARE(b.Tree_List->topLevelItem(0)->text(0), JC_FrmFormulaGen::itemKinds().at(kind));
            QCOMPARE(b.Tree_List->topLevelItem(0)->childCount(), 0);
        }
        // Double-clicking the root inserts nothing but replaces the selection.
        b.txtFormula->setPlainText(QStringLiteral("12345"));
        QTextCursor cursor = b.txtFormula->textCursor();
        cursor.setPosition(1);
        cursor.setPosition(3, QTextCursor::KeepAnchor);
        b.txtFormula->setTextCursor(cursor);
        emit b.Tree_List->itemDoubleClicked(b.Tree_List->topLevelItem(0), 0);
        QCOMPARE(b.txtFormula->toPlainText(), QStringLiteral("145"));

        // A level-2 account before any level-1 one.
        conn->exec("INSERT INTO Cwzz_AccCode (Ccode, Cname, CodeLevel) VALUES ('0001', 'x', 2)");
        {
            TestDialogScript script;
            script.message(QStringLiteral("程序出现错误"));
            b.ConSult_List(2);
        }
        conn->exec("DELETE FROM Cwzz_AccCode WHERE Ccode = '0001'");
        QCOMPARE(b.Tree_List->topLevelItem(0)->childCount(), 0);

        b.resize(760, 560);
        b.show();
        b.Combo1->setCurrentIndex(2);
        emit b.Combo1->activated(2);
        b.Tree_List->expandAll();
        b.txtFormula->setPlainText(QStringLiteral("期初余额(\"1002\")+发生额(\"100201\",@Y,@M)*@本月"));
        test::shot(b, QStringLiteral("formula_builder"));
    }

    // Preview first saves the line; a refused formula previews nothing, while
    // Ctrl+P prints what the grid shows without saving.
    void previewSavesFirst()
    {
        overrideInstalledPrinters({QStringLiteral("Office")});
        conn->exec("INSERT INTO Gy_MaterialFormula (Mnumber, FormulaStr) VALUES ('M01', '1')");
        Gy_MaterialFormula f(*frame);
        f.show();
        first = f.WglrGrid.fixedRows();
        f.WglrGrid.select(first, f.column("003"));
        QTest::keyClick(&f.WglrGrid, '2');
        QVERIFY(f.WglrGrid.isEditing());
        {
            TestDialogScript script;
            QString caption;
            QStringList printed;
            script.form<DY_Tybbyldy>([&](DY_Tybbyldy& p) {
                caption = p.windowTitle();
                for (int r = 0; r < p.DyylGrid().rows(); ++r)
                    for (int c = 0; c < p.DyylGrid().cols(); ++c)
                        printed << p.DyylGrid().textMatrix(r, c);
                p.key(QStringLiteral("fh"))->trigger();
            });
            f.key(QStringLiteral("yl"))->trigger();
            QVERIFY2(script.finished(), qPrintable(script.report()));
            QCOMPARE(caption, QStringLiteral("报表预览_物料取数公式设定"));
            QVERIFY(printed.contains(QStringLiteral("取数公式")));
            QVERIFY(printed.contains(QStringLiteral("铜版纸")));
            QVERIFY(printed.contains(QStringLiteral("2")));
        }
        QCOMPARE(stored("M01"), QStringLiteral("2"));

        QTest::keyClick(&f.WglrGrid, '/');
        typeKeys(editorLine(f), "0");
        {
            TestDialogScript script;
            script.message(QStringLiteral("公式错误！"));
            f.key(QStringLiteral("yl"))->trigger();   // no preview follows
        }
        QVERIFY(f.WglrGrid.isEditing());
        QCOMPARE(stored("M01"), QStringLiteral("2"));
        f.WglrGrid.finishEditing(true);
        f.WglrGrid.setRowSaved(true);
        clearInstalledPrinters();
    }

    // Ctrl+X from the open editor closes the window after saving the line.
    void ctrlXFromEditor()
    {
        conn->exec("INSERT INTO Gy_MaterialFormula (Mnumber, FormulaStr) VALUES ('M01', '1')");
        Gy_MaterialFormula f(*frame);
        f.show();
        QVERIFY(QTest::qWaitForWindowActive(&f));
        first = f.WglrGrid.fixedRows();
        f.WglrGrid.select(first, f.column("003"));
        QTest::keyClick(&f.WglrGrid, '7');
        QLineEdit* line = editorLine(f);
        QVERIFY(line);
        QTest::keyClick(line, Qt::Key_X, Qt::ControlModifier);
        QTRY_VERIFY(!f.isVisible());
        QCOMPARE(stored("M01"), QStringLiteral("7"));
    }

    // The window opens through Rootvale's dispatch under its key.
    void opensByKey()
    {
        QString error;
        QVERIFY2(rootvaleFrame().InitLibrary(&error), qPrintable(error));
        conn->exec("INSERT INTO Gy_MaterialFormula (Mnumber, FormulaStr) VALUES ('M01', ?)",
                   {QStringLiteral("期初余额(\"1001\")*@本月/12")});
        conn->exec("INSERT INTO Gy_MaterialFormula (Mnumber, FormulaStr) VALUES ('M02', ?)",
                   {QStringLiteral("发生额(\"1002\",@Y,@M)+100")});
        TestDialogScript script;
        script.form<Gy_MaterialFormula>([](Gy_MaterialFormula& f) {
            QCOMPARE(f.cell(f.WglrGrid.fixedRows() + 1, "002"), QStringLiteral("油墨"));
            test::shot(f, QStringLiteral("material_formula"));
            f.close();
        });
        PublicCommon().Zxxymk(QStringLiteral("Gy_MaterialFormula"));
    }
};

QTEST_MAIN(TstGyMaterialFormula)
#include "tst_gy_material_formula.moc"
