// The work order's step and material grids on their template layouts: the
// "增行"/"删行" buttons, the cell and line checks with their messages (typed
// as a user types, or put into the cell and checked), the numbers the checks
// compute, the rows handed to the form, and a picture of both grids.

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "common/forms/linegrid/line_grid.h"
#include "common/forms/lookup/lookup_service.h"
#include "common/windows/workorder/work_order_grids.h"
#include "platform/db/connection.h"
#include "platform/dialogs/dialog_test.h"
#include "tests/support/card_test.h"
#include "tests/support/key_rows.h"
#include "tests/support/typing.h"

using namespace qorv;

namespace {

const QString kComponent = QStringLiteral("印件");

// The base data the checks look up; the process and machine-type tables are
// made here when the template does not carry them yet.
void addBaseData(Connection& c)
{
    c.exec("INSERT INTO GY_jiagongjixing (InOutClassCode, InOutClassName) VALUES ('J1', '海德堡')");
    c.exec("INSERT INTO Gy_Department (DeptCode, DeptName) VALUES ('01', '印刷车间')");
    c.exec("INSERT INTO GY_printProcess (ProcessNo, ProcessName, ProcessClass, ProcessSsbm, ProcessJgjx) "
           "VALUES ('P01', '四色印刷', '印刷工序', '01', 'J1')");
    c.exec("INSERT INTO GY_printProcess (ProcessNo, ProcessName, ProcessClass, ProcessSsbm, ProcessJgjx) "
           "VALUES ('P02', '裁切', '后道工序', '01', 'J1')");
    c.exec("INSERT INTO Gy_UnitSet (UnitCode, UnitName) VALUES ('U1', '张')");
    c.exec("INSERT INTO Gy_Material (MNumber, MName, model, saleunitname, avgpurprice, stopflag) "
           "VALUES ('M001', '铜版纸', '787*1092', '张', 0.5, 0)");
    c.exec("INSERT INTO Gy_Material (MNumber, MName, model, saleunitname, avgpurprice, stopflag) "
           "VALUES ('M002', '停用纸', '', '张', 1, 1)");
    c.exec("INSERT INTO kf_batch (FatherTableNum, SubTableNum, WhCode, MNumber, BatchNum, inprice) "
           "VALUES (1, 1, '01', 'M001', 'B1', 3)");
}

}   // namespace

class TstWorkOrderGrids : public QObject, public test::LibraryFixture
{
    Q_OBJECT

    std::unique_ptr<LibraryFrame> frame;
    std::unique_ptr<WorkOrderGrids> grids;
    QString component = kComponent;
    bool outsourced = false;
    // Header values: print quantity, pages, plates, pieces cut from a sheet.
    QString quantity = QStringLiteral("1000"), pages = QStringLiteral("3"), plates = QStringLiteral("2"),
            cut = QStringLiteral("8");

    static QLineEdit* editor(Grid& g) { return test::editorBox(g.editWindow()); }
    static QWidget* focus(Grid& g)
    {
        QLineEdit* line = editor(g);
        return line ? static_cast<QWidget*>(line) : &g;
    }
    static void type(Grid& g, const QString& text)
    {
        for (const QChar ch : text)
            QTest::keyClick(focus(g), ch.toLatin1());
    }
    static QString cell(LineGrid& g, int row, const char* key) { return g.textMatrix(row, g.findColumn(key)); }
    static void put(LineGrid& g, int row, const char* key, const QString& text)
    {
        g.setTextMatrix(row, g.findColumn(key), text);
    }
    // A material line of the component with sheets and allowance sheets.
    static GridLine material(const QString& code, const QString& sheets, const QString& allowance)
    {
        return {{"001", "1"}, {"002", kComponent}, {"003", code}, {"007", sheets}, {"008", allowance}, {"012", "否"}};
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(!test::Installation::templateFile().isEmpty(), "the account-set template was not built");
        openAccountSet(QStringLiteral("WOGRIDS"));
        addOperator(QStringLiteral("001"), QStringLiteral("张三"), QStringLiteral("01"), QStringLiteral("业务"));
        addBaseData(*conn);
        loginName = QStringLiteral("业务.张三");
        saveLogin();
        frame = std::make_unique<LibraryFrame>(LibraryProfile::of(Library::Ordervale));
        QString error;
        QVERIFY2(frame->InitLibrary(&error), qPrintable(error));
        frame->login().AmountDecimals = 2;
    }
    void cleanupTestCase()
    {
        frame.reset();
        closeAccountSet();
    }
    void init()
    {
        component = kComponent;
        outsourced = false;
        quantity = "1000", pages = "3", plates = "2", cut = "8";
        grids = std::make_unique<WorkOrderGrids>(*frame);
        grids->context.component = [this] { return component; };
        grids->context.wholeOrderOutsourced = [this] { return outsourced; };
        grids->context.printQuantity = [this] { return quantity; };
        grids->context.pages = [this] { return pages; };
        grids->context.plates = [this] { return plates; };
        grids->context.cutCount = [this] { return cut; };
        grids->load();
        grids->resize(1100, 560);
        grids->show();
    }
    void cleanup() { grids.reset(); }

    // Adding waits for a component and adds one blank row at a time; a new
    // step is given out with the whole order; deleting asks, No keeps the
    // row and still moves on to the row above; the rest is renumbered.
    void buttons()
    {
        LineGrid& s = grids->steps();
        component.clear();
        {
            TestDialogScript script;
            script.message("请选择部件!");
            grids->addStepButton()->click();
        }
        QCOMPARE(s.rows(), 1);
        component = kComponent;
        outsourced = true;
        grids->addStepButton()->click();
        grids->addStepButton()->click();   // the blank row is still at the end
        QCOMPARE(s.rows(), 2);
        QCOMPARE(cell(s, 1, "001"), QStringLiteral("1"));
        QCOMPARE(cell(s, 1, "002"), kComponent);
        QCOMPARE(cell(s, 1, "008"), QStringLiteral("True"));
        QCOMPARE(cell(s, 1, "015"), QStringLiteral("False"));
        QCOMPARE(s.textMatrix(1, 0), QString());   // unmarked until typed into
        QCOMPARE(s.row(), 1);

        LineGrid& m = grids->materials();
        GridLine cover = material("M001", "7", "");
        cover["002"] = "封面";
        grids->setMaterialLines({material("M001", "100", "5"), material("M001", "50", "3"), cover});
        QStringList entered;
        grids->context.componentEntered = [&entered](const QString& c) { entered << c; };
        m.setFocus();
        m.select(3, m.findColumn("003"));
        m.select(2, m.findColumn("003"));   // the cursor left row 3
        QCOMPARE(grids->leftMaterialRow(), 3);
        QCOMPARE(entered.mid(entered.size() - 2),
                 (QStringList {"封面", kComponent}));   // the line's component is selected
        {
            TestDialogScript script;
            script.message("确定删除此行?", kAnswerNo).message("确定删除此行?", kAnswerYes);
            grids->deleteMaterialRow();   // No: row 3 stays
            QCOMPARE(m.rows(), 4);
            QCOMPARE(grids->leftMaterialRow(), 2);
            grids->deleteMaterialRow();   // Yes: row 2 goes
        }
        QCOMPARE(m.rows(), 3);
        QCOMPARE(cell(m, 2, "007"), QStringLiteral("7"));
        for (int r = 1; r < m.rows(); ++r)
            QCOMPARE(cell(m, r, "001"), QString::number(r));
    }

    // Each grid's "增行" over "删行" at the head of a column at its right, keys that never take the
    // focus from the grids, each acting on its own grid only: 增行 adds a blank row, 删行 removes
    // the row the cursor left.
    void keysBesideEachGrid_data()
    {
        QTest::addColumn<bool>("steps");
        QTest::newRow("materials") << false;
        QTest::newRow("steps") << true;
    }
    void keysBesideEachGrid()
    {
        QFETCH(bool, steps);
        LineGrid& g = steps ? grids->steps() : grids->materials();
        LineGrid& other = steps ? grids->materials() : grids->steps();
        QPushButton* add = steps ? grids->addStepButton() : grids->addMaterialButton();
        QPushButton* del = steps ? grids->deleteStepButton() : grids->deleteMaterialButton();
        QCOMPARE(test::keyRow(*grids, add), (QStringList {"增行 plain", "删行 plain", "~", "foot"}));
        QCOMPARE(test::keyRow(*grids, del), test::keyRow(*grids, add));
        for (QPushButton* b : {add, del}) {
            QCOMPARE(b->focusPolicy(), Qt::NoFocus);
            QCOMPARE(b->minimumWidth(), 60);
            QCOMPARE(b->maximumWidth(), 60);
            QVERIFY(b->geometry().left() > g.geometry().right());
            QVERIFY(b->geometry().top() < g.geometry().center().y());
        }
        QVERIFY(add->geometry().bottom() < del->geometry().top());

        const int empty = g.rows(), otherEmpty = other.rows();
        add->click();
        QCOMPARE(g.rows(), empty + 1);
        QCOMPARE(other.rows(), otherEmpty);

        const GridLine step {{"001", "1"},        {"002", kComponent}, {"003", "P01"},
                             {"004", "四色印刷"}, {"005", "印刷工序"}, {"006", "01"},
                             {"007", "J1"},       {"008", "否"},       {"015", "否"}};
        GridLine next = step;
        next["001"] = "2";
        grids->setStepLines({step, next});
        grids->setMaterialLines({material("M001", "100", "5"), material("M001", "50", "3")});
        const int rows = g.rows(), otherRows = other.rows();
        g.setFocus();
        g.select(2, g.findColumn("002"));
        g.select(1, g.findColumn("002"));   // the cursor left row 2
        {
            TestDialogScript script;
            script.message("确定删除此行?", kAnswerYes);
            del->click();
        }
        QCOMPARE(g.rows(), rows - 1);
        QCOMPARE(other.rows(), otherRows);
    }

    // The step cell check: each refusal with its message (row prefix
    // included), the cursor kept on the cell; a process found by its name
    // fills the row, and a printing step gets the sheets of its component.
    void stepCellChecks_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("after");   // "key=value;..." of the row after an accepted entry
        QTest::newRow("unknown process") << "003"
                                         << "P99"
                                         << "(第 2 行分录)-此工序不存在!"
                                         << "003=P99";
        QTest::newRow("same process again") << "003"
                                            << "P01"
                                            << "(第 2 行分录)-同一部件不能重录入相同工序,请重选择!"
                                            << "";
        QTest::newRow("process by name") << "003"
                                         << "裁切"
                                         << ""
                                         << "003=P02;004=裁切;005=后道工序;006=01;007=J1;010=;011=";
        QTest::newRow("unknown department") << "006"
                                            << "无此部门"
                                            << "(第 2 行分录)-此部门不存在!"
                                            << "";
        QTest::newRow("department by name") << "006"
                                            << "印刷车间"
                                            << ""
                                            << "006=印刷车间";
        QTest::newRow("unknown machine") << "007"
                                         << "J9"
                                         << "(第 2 行分录)-此加工机型不存在!"
                                         << "";
        QTest::newRow("unknown unit") << "009"
                                      << "桶"
                                      << "(第 2 行分录)-此计量单位不存在!"
                                      << "";
        QTest::newRow("unit by name") << "009"
                                      << "张"
                                      << ""
                                      << "009=张";
        QTest::newRow("process cleared") << "003"
                                         << ""
                                         << ""
                                         << "003=;004=;005=;006=;007=;010=;011=";
    }
    void stepCellChecks()
    {
        QFETCH(QString, key);
        QFETCH(QString, typed);
        QFETCH(QString, message);
        QFETCH(QString, after);
        LineGrid& s = grids->steps();
        GridLine first {{"001", "1"},  {"002", kComponent}, {"003", "P01"}, {"004", "四色印刷"}, {"005", "印刷工序"},
                        {"006", "01"}, {"007", "J1"},       {"008", "否"},  {"015", "否"}};
        GridLine second = first;
        second["001"] = "2";
        second["003"] = "P02";
        second["004"] = "裁切";
        second["005"] = "后道工序";
        grids->setStepLines({first, second});
        s.moveTo(2, s.findColumn(key));
        put(s, 2, key.toLatin1().constData(), typed);
        {
            TestDialogScript script;
            if (!message.isEmpty())
                script.message(message);
            QCOMPARE(grids->checkStepCell(2, s.findColumn(key)), message.isEmpty());
        }
        QCOMPARE(s.row(), 2);
        QCOMPARE(s.col(), s.findColumn(key));
        for (const QString& pair : after.split(u';', Qt::SkipEmptyParts)) {
            const QStringList kv = pair.split(u'=');
            QCOMPARE(cell(s, 2, kv[0].toLatin1().constData()), kv[1]);
        }
    }

    // Printing quantities: the component's sheets and allowance sheets times
    // the cut count, less what other printing steps of it took already.
    void printingQuantities()
    {
        LineGrid& s = grids->steps();
        cut = "4";
        grids->setMaterialLines({material("M001", "100", "5"), material("M001", "50", "3")});
        grids->setStepLines(
            {{{"001", "1"}, {"002", kComponent}, {"008", "否"}}, {{"001", "2"}, {"002", kComponent}, {"008", "否"}}});
        put(s, 1, "003", "P01");
        QVERIFY(grids->checkStepCell(1, s.findColumn("003")));
        QCOMPARE(cell(s, 1, "010"), QStringLiteral("600"));
        QCOMPARE(cell(s, 1, "011"), QStringLiteral("32"));
        // The scan compares the texts as they stand: the same process,
        // department and machine type repeat the step ...
        put(s, 2, "003", "P01");
        put(s, 2, "006", "01");
        put(s, 2, "007", "J1");
        {
            TestDialogScript script;
            script.message("(第 2 行分录)-同一部件不能重录入相同工序,请重选择!");
            QVERIFY(!grids->checkStepCell(2, s.findColumn("003")));
        }
        // ... another department does not; the second printing step of the
        // component gets what the first left over.
        put(s, 2, "006", "印刷车间");
        put(s, 2, "003", "四色印刷");
        QVERIFY(grids->checkStepCell(2, s.findColumn("003")));
        QCOMPARE(cell(s, 2, "003"), QStringLiteral("P01"));
        QCOMPARE(cell(s, 2, "010"), QStringLiteral("0"));
        QCOMPARE(cell(s, 2, "011"), QStringLiteral("0"));
    }

    // Typed as the user types: a process that does not exist is refused when
    // the cell is left and the editor opens on it again.
    void typedStepIsRefused()
    {
        LineGrid& s = grids->steps();
        grids->addStepRow();
        s.setFocus();
        s.moveTo(1, s.findColumn("003"));
        TestDialogScript script;
        script.message("(第 1 行分录)-此工序不存在!");
        type(s, "P99");
        QTest::keyClick(focus(s), Qt::Key_Return);
        QCOMPARE(s.textMatrix(1, 0), QStringLiteral("*"));
        QCOMPARE(s.col(), s.findColumn("003"));
        QTRY_VERIFY(s.isEditing());
        QCOMPARE(editor(s)->text(), QStringLiteral("P99"));
    }

    // Typed as the user types: a material code fills its line when the cell
    // is left; the line is checked when its row is left, and a line left with
    // its required code empty keeps the cursor there.
    void typedMaterialLine()
    {
        LineGrid& m = grids->materials();
        grids->addMaterialRow();
        m.setFocus();
        m.moveTo(1, m.findColumn("003"));
        type(m, "M001");
        QTest::keyClick(focus(m), Qt::Key_Return);
        QCOMPARE(m.col(), m.findColumn("007"));
        QCOMPARE(cell(m, 1, "004"), QStringLiteral("铜版纸"));
        QCOMPARE(cell(m, 1, "007"), QStringLiteral("125"));
        QCOMPARE(cell(m, 1, "011"), QStringLiteral("62.50"));
        grids->addMaterialRow();
        QCOMPARE(m.row(), 2);
        m.moveTo(2, m.findColumn("008"));
        type(m, "4");
        QTest::keyClick(focus(m), Qt::Key_Return);
        TestDialogScript script;
        script.message("物料编码不能为空!").message("物料编码不能为空!");
        m.select(1, m.findColumn("008"));
        QCOMPARE(m.row(), 2);
        QCOMPARE(m.col(), m.findColumn("003"));
        QVERIFY(!grids->finishEditAndSave());   // before the save: the same refusal
    }

    // The material cell check: refusals with their messages and the cell the
    // cursor goes to; an accepted code fills the line, its sheets and amount.
    void materialCellChecks_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("cursorKey");
        QTest::addColumn<QString>("after");
        QTest::newRow("unknown material") << "003"
                                          << "M999"
                                          << "此物料编码不存在!"
                                          << "003"
                                          << "003=M999";
        QTest::newRow("stopped material") << "003"
                                          << "停用纸"
                                          << "此物料编码不存在!"
                                          << "003"
                                          << "";
        QTest::newRow("material by name") << "003"
                                          << "铜版纸"
                                          << ""
                                          << "003"
                                          << "003=M001;004=铜版纸;005=787*1092;006=张;007=125;009=;010=0.5;011=64.00";
        QTest::newRow("batch before material") << "009"
                                               << "B1"
                                               << "请先输入物料!"
                                               << "003"
                                               << "009=";
        QTest::newRow("allowance recomputes") << "008"
                                              << "5"
                                              << ""
                                              << "008"
                                              << "011=65.00";
        QTest::newRow("price does not") << "010"
                                        << "2"
                                        << ""
                                        << "010"
                                        << "011=";
        QTest::newRow("material cleared") << "003"
                                          << ""
                                          << ""
                                          << "003"
                                          << "003=;004=;005=;006=;007=;008=3;009=;010=;011=";
    }
    void materialCellChecks()
    {
        QFETCH(QString, key);
        QFETCH(QString, typed);
        QFETCH(QString, message);
        QFETCH(QString, cursorKey);
        QFETCH(QString, after);
        LineGrid& m = grids->materials();
        // Row 1: another component; row 2 is checked; 125 sheets for the component.
        GridLine other = material("M001", "3", "");
        other["002"] = "封面";
        GridLine line = key == "009" && typed == "B1" ? GridLine {{"001", "2"}, {"002", kComponent}}
                                                      : material(key == "008" ? "M001" : "", "125", "3");
        if (key == "008" || key == "010") {
            line["010"] = "0.5";
            line["007"] = "125";
        }
        grids->setMaterialLines({other, line});
        m.moveTo(2, m.findColumn(key));
        put(m, 2, key.toLatin1().constData(), typed);
        {
            TestDialogScript script;
            if (!message.isEmpty())
                script.message(message);
            QCOMPARE(grids->checkMaterialCell(2, m.findColumn(key)), message.isEmpty());
        }
        QCOMPARE(m.row(), 2);
        QCOMPARE(m.col(), m.findColumn(cursorKey));
        for (const QString& pair : after.split(u';', Qt::SkipEmptyParts)) {
            const QStringList kv = pair.split(u'=');
            QCOMPARE(cell(m, 2, kv[0].toLatin1().constData()), kv[1]);
        }
    }

    // A code chosen in the material lookup with a batch brings the batch and
    // its purchase price; the same code typed afterwards brings neither.
    void batchChosenWithTheCode()
    {
        LineGrid& m = grids->materials();
        const int code = m.findColumn("003");
        grids->setMaterialLines({material("", "", "5")});
        LookupResult chosen;
        chosen.code = "M001";
        chosen.name = "铜版纸";
        chosen.extra = "B1";
        chosen.extraSet = true;
        m.hooks.lookedUp(1, code, chosen);
        m.moveTo(1, code);
        put(m, 1, "003", "M001");
        QVERIFY(grids->checkMaterialCell(1, code));
        QCOMPARE(cell(m, 1, "009"), QStringLiteral("B1"));
        QCOMPARE(cell(m, 1, "010"), QStringLiteral("3"));
        QCOMPARE(cell(m, 1, "011"), QStringLiteral("390.00"));   // (125 + 5) × 3
        put(m, 1, "003", "M001");
        QVERIFY(grids->checkMaterialCell(1, code));
        QCOMPARE(cell(m, 1, "009"), QString());
        QCOMPARE(cell(m, 1, "010"), QStringLiteral("0.5"));
    }

    // A batch that is not open for the material is refused and emptied.
    void unknownBatch()
    {
        LineGrid& m = grids->materials();
        grids->setMaterialLines({material("M001", "10", "")});
        put(m, 1, "009", "NOPE");
        TestDialogScript script;
        script.message("此批号不存在!");
        QVERIFY(!grids->checkMaterialCell(1, m.findColumn("009")));
        QCOMPARE(cell(m, 1, "009"), QString());
    }

    // Sheets a component needs: quantity × page factor ÷ (cut × plates),
    // raised to whole sheets; the quantity itself without cut or plates.
    void sheetCount_data()
    {
        QTest::addColumn<QString>("q");
        QTest::addColumn<QString>("ps");
        QTest::addColumn<QString>("kz");
        QTest::addColumn<QString>("pb");
        QTest::addColumn<double>("need");
        QTest::newRow("3 pages") << "1000"
                                 << "3"
                                 << "8"
                                 << "2" << 125.0;
        QTest::newRow("4 pages") << "1000"
                                 << "4"
                                 << "8"
                                 << "2" << 125.0;
        QTest::newRow("1 page") << "1000"
                                << "1"
                                << "8"
                                << "2" << 63.0;
        QTest::newRow("no pages") << "1000"
                                  << ""
                                  << "8"
                                  << "2" << 63.0;
        QTest::newRow("5 pages") << "1000"
                                 << "5"
                                 << "8"
                                 << "2" << 188.0;
        QTest::newRow("no cut") << "1001"
                                << "3"
                                << ""
                                << "2" << 1001.0;
        QTest::newRow("no plates") << "33.5"
                                   << "3"
                                   << "8"
                                   << "0" << 33.5;
    }
    void sheetCount()
    {
        QFETCH(QString, q);
        QFETCH(QString, ps);
        QFETCH(QString, kz);
        QFETCH(QString, pb);
        QFETCH(double, need);
        quantity = q, pages = ps, cut = kz, plates = pb;
        QCOMPARE(grids->sheetCount(), need);
    }

    // The line check: an unmarked row passes whatever it holds, a marked row
    // names its first empty required column and gets the cursor there, a
    // marked blank row above an unmarked one goes away without a word, and
    // the grid keeps one data row.
    void rowChecks()
    {
        LineGrid& m = grids->materials();
        grids->setMaterialLines({material("", "10", "")});
        {
            TestDialogScript script;
            script.message("物料编码不能为空!");
            QVERIFY(!grids->checkMaterialRow(1));
        }
        QCOMPARE(m.col(), m.findColumn("003"));
        m.appendEmptyRow();
        put(m, 2, "013", "随便");
        QVERIFY(grids->checkMaterialRow(2));   // unmarked
        put(m, 1, "007", "");
        QVERIFY(grids->checkMaterialRow(1));   // blank and marked: removed
        QCOMPARE(m.rows(), 2);
        QCOMPARE(cell(m, 1, "013"), QStringLiteral("随便"));

        LineGrid& s = grids->steps();
        grids->setStepLines({{{"001", "1"}, {"002", kComponent}, {"008", "是"}}});
        s.appendEmptyRow();
        QVERIFY(grids->checkStepRow(1));   // a ticked box alone is no content
        QCOMPARE(s.rows(), 2);
        QCOMPARE(s.textMatrix(1, 0), QString());
        grids->setStepLines({{{"001", "1"}, {"002", kComponent}}});
        TestDialogScript script;
        script.message("工序编码不能为空!");
        QVERIFY(!grids->checkStepRow(1));
    }

    // Rows in and out: trimmed texts, "是" as a ticked box, zero numbers
    // empty; the save's rows stop at the first unmarked row.
    void rowsHandedOver()
    {
        LineGrid& m = grids->materials();
        GridLine first = material(" M001 ", "0", "5");
        first["012"] = " 是 ";
        first["010"] = "12.5";
        grids->setMaterialLines({first, material("M001", "3", "0")});
        QCOMPARE(cell(m, 1, "003"), QStringLiteral("M001"));
        QCOMPARE(cell(m, 1, "007"), QString());
        QCOMPARE(cell(m, 1, "010"), QStringLiteral("12.5"));
        QCOMPARE(cell(m, 1, "012"), QStringLiteral("True"));
        QCOMPARE(cell(m, 2, "012"), QStringLiteral("False"));
        m.appendEmptyRow();
        put(m, 3, "002", kComponent);
        const QVector<GridLine> out = grids->materialLines();
        QCOMPARE(out.size(), 2);
        QCOMPARE(out[0].value("012"), QStringLiteral("是"));
        QCOMPARE(out[1].value("012"), QStringLiteral("否"));
        QCOMPARE(out[0].value("008"), QStringLiteral("5"));
        QCOMPARE(WorkOrderGrids::materialFields().size(), 13);
        QCOMPARE(WorkOrderGrids::stepFields().size(), 15);
        grids->clear();
        QCOMPARE(m.rows(), 1);
        QVERIFY(grids->stepLines().isEmpty());
    }

    // A stored step shows its quantities as stored, a 0 as "0", where a material line's stored
    // 0 shows empty.
    void storedStepQuantities()
    {
        StepLine stored;
        stored.jgsx = QStringLiteral("1");
        stored.bjname = kComponent;
        stored.gxbm = QStringLiteral("P02");
        stored.fhs = 12.5;
        grids->setStepLines({WorkOrderGrids::stepLine(stored)});
        QCOMPARE(cell(grids->steps(), 1, "010"), QStringLiteral("0"));
        QCOMPARE(cell(grids->steps(), 1, "011"), QStringLiteral("12.5"));
    }

    // Both grids with lines, as the work order form shows them.
    void picture()
    {
        GridLine paper = material("M001", "125", "5");
        paper["004"] = "铜版纸";
        paper["005"] = "787*1092";
        paper["006"] = "张";
        paper["010"] = "0.5";
        paper["011"] = "65.00";
        GridLine cover = paper;
        cover["001"] = "2";
        cover["002"] = "封面";
        cover["012"] = "是";
        cover["013"] = "客户提供";
        grids->setMaterialLines({paper, cover});
        grids->setStepLines({{{"001", "1"},
                              {"002", kComponent},
                              {"003", "P01"},
                              {"004", "四色印刷"},
                              {"005", "印刷工序"},
                              {"006", "01"},
                              {"007", "J1"},
                              {"008", "否"},
                              {"009", "张"},
                              {"010", "1000"},
                              {"011", "32"},
                              {"013", "正反四色"},
                              {"015", "否"}},
                             {{"001", "2"},
                              {"002", kComponent},
                              {"003", "P02"},
                              {"004", "裁切"},
                              {"005", "后道工序"},
                              {"006", "01"},
                              {"007", "J1"},
                              {"008", "是"},
                              {"015", "否"}}});
        grids->addStepRow();
        QCOMPARE(grids->steps().rows(), 4);
        // The department reads by its name; the step keeps and hands back its code.
        LineGrid& s = grids->steps();
        QCOMPARE(s.textDisplay(1, s.findColumn("006")), QStringLiteral("印刷车间"));
        QCOMPARE(cell(s, 1, "006"), QStringLiteral("01"));
        QCOMPARE(grids->stepLines().first().value("006"), QStringLiteral("01"));
        test::shot(*grids, QStringLiteral("work_order_grids"));
    }
};

QTEST_MAIN(TstWorkOrderGrids)
#include "tst_work_order_grids.moc"
