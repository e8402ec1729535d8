// The department window driven as a user drives it, on a fresh account set:
// adding by hierarchical code, changing, deleting, the refusals (code rules,
// duplicates, empty and too-long fields, sub-departments, departments in
// use), a code saved meanwhile by another user, the tree beside the list and
// the allocation to sections, stored whole or not at all.

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QSplitter>
#include <QTest>
#include <QTreeWidget>

#include <memory>

#include "common/forms/controls/ftextbox.h"
#include "common/forms/frame/library_frame.h"
#include "libs/base/gy_department.h"
#include "libs/base/public_common.h"
#include "platform/compat/twips.h"
#include "platform/db/connection.h"
#include "platform/dialogs/dialog_test.h"
#include "platform/settings/settings.h"
#include "tests/support/card_test.h"
#include "tests/support/installation.h"
#include "tests/support/key_rows.h"
#include "tests/support/splitter_drag.h"

using namespace qorv;
using namespace qorv::rootvale;

namespace {

void type(Gy_Department& w, int box, const QString& text) { test::typeInCard(w, box, text); }

// Types code and name into the card and presses Save; `expect` is the
// message the save must show.
void save(Gy_Department& w, const QString& code, const QString& name, const QString& expect)
{
    if (w.card.box(0)->Enabled())
        type(w, 0, code);
    type(w, 1, name);
    TestDialogScript script;
    script.message(expect);
    w.BcCommand->click();
}

}   // namespace

class TstGyDepartment : public QObject, public test::BaseWindowFixture
{
    Q_OBJECT

    int count(const QString& sql, const QVariantList& params = {}) { return conn->scalar(sql, params).toInt(); }

    void addDepartment(const QString& code, const QString& name, const QString& parent, int level)
    {
        conn->exec(
            QStringLiteral("INSERT INTO Gy_Department (DeptCode, DeptName, ParentCode, CodeLevel) VALUES (?, ?, ?, ?)"),
            {code, name, parent, level});
    }

    void shot(QWidget& w, const QString& name) { test::shot(w, name); }

private slots:
    void initTestCase()
    {
        openRootvale(QStringLiteral("DBDEPT"),
                     {QStringLiteral("Gy_Department"), QStringLiteral("Gy_Department_Edit"),
                      QStringLiteral("Gy_Department_Allot")});
    }
    void cleanupTestCase() { closeRootvale(); }
    void init()
    {
        conn->exec(QStringLiteral("DELETE FROM Gy_Person"));
        conn->exec(QStringLiteral("DELETE FROM Gy_Department"));
    }

    // The window keeps at least 10000 by 7000 twips; the splitter keeps the tree at least 2000
    // twips wide and the list at least 5000 twips of the window's width.
    void windowAndSplitterLimits()
    {
        Gy_Department w(*frame);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.resize(200, 150);
        QCOMPARE(w.size(), QSize(twipsToPixels(10000), twipsToPixels(7000)));
        auto* body = w.findChild<QSplitter*>();
        QVERIFY(body);
        QCOMPARE(test::dragSplitterTo(*body, 10), twipsToPixels(2000));
        QCOMPARE(test::dragSplitterTo(*body, body->width()), body->width() - twipsToPixels(5000));
        QCOMPARE(test::dragSplitterTo(*body, twipsToPixels(3000)), twipsToPixels(3000));
        // A narrower window pulls the bar back to its limit.
        w.resize(twipsToPixels(14000), twipsToPixels(8000));
        test::dragSplitterTo(*body, body->width());
        w.resize(twipsToPixels(10000), twipsToPixels(8000));
        QVERIFY(body->sizes().at(0) <= body->width() - twipsToPixels(5000));
        QVERIFY(body->sizes().at(0) >= twipsToPixels(2000));
        shot(w, "department_limits");
    }

    // The card's keys at the head of a column beside its boxes, 保存 over 取消.
    void cardKeys()
    {
        Gy_Department w(*frame);
        QCOMPARE(test::keyRow(w, w.BcCommand), (QStringList {"保存(&S) BcCommand", "取消(&C) QxCommand", "~", "foot"}));
    }

    // Add a first- and a second-level department, change one, delete the
    // child and then the parent; the tree and the list follow.
    void addChangeDelete()
    {
        Gy_Department w(*frame);
        w.show();
        QCOMPARE(w.Lbl_codescheme->text(), QStringLiteral("** ** **"));
        QCOMPARE(w.labHJ->text(), QStringLiteral(" "));
        QCOMPARE(w.Combo1->currentText(), QStringLiteral("生产部门"));   // no item "0": the first

        w.key("zj")->trigger();
        QCOMPARE(w.editMode(), 1);
        QVERIFY(!w.key("sc")->isEnabled() && !w.key("fp")->isEnabled() && w.key("fh")->isEnabled());
        save(w, " 01 ", "生产部", QStringLiteral("保存完毕!"));
        QCOMPARE(w.editMode(), 1);   // ready for the next one
        QCOMPARE(w.card.text(0), QString());
        w.Combo1->setCurrentIndex(1);
        w.card.box(2)->textField()->setText(QStringLiteral("李四"));
        save(w, "0101", "印刷车间", QStringLiteral("保存完毕!"));

        const RecordSet rs = conn->query(QStringLiteral(
            "SELECT DeptCode, ParentCode, CodeLevel, DeptProp, Principal, CwzzFlag + RsPmFlag + CgFlag + "
            "XsFlag + KfFlag + DevFlag AS Flags FROM Gy_Department ORDER BY DeptCode"));
        QCOMPARE(rs.count(), 2);
        QCOMPARE(rs.row(0).string("DeptCode"), QStringLiteral("01"));   // trimmed
        QCOMPARE(rs.row(0).string("ParentCode").trimmed(), QString());
        QCOMPARE(rs.row(0).toInt("CodeLevel"), 1);
        QCOMPARE(rs.row(1).string("ParentCode"), QStringLiteral("01"));
        QCOMPARE(rs.row(1).toInt("CodeLevel"), 2);
        QCOMPARE(rs.row(1).string("DeptProp"), QStringLiteral("管理部门"));
        QCOMPARE(rs.row(1).string("Principal"), QStringLiteral("李四"));
        QCOMPARE(rs.row(1).toInt("Flags"), 0);
        QCOMPARE(w.CzxsGrid.textMatrix(w.findCodeRow("0101"), w.CzxsGrid.findColumn("007")), QStringLiteral("0"));
        QCOMPARE(w.labHJ->text(), QStringLiteral("共有记录: 2 条"));

        // The tree: the new child under its parent, which keeps its picture.
        QTreeWidgetItem* parent = w.tree().node("T01");
        QTreeWidgetItem* child = w.tree().node("T0101");
        QVERIFY(parent && child);
        QCOMPARE(child->parent(), parent);
        QCOMPARE(child->text(0), QStringLiteral("(0101)印刷车间"));
        QCOMPARE(DepartmentTree::picture(child), QStringLiteral("C"));
        QVERIFY(parent->isExpanded());
        shot(w, "department");

        // Change: the code box is locked; name and principal change.
        w.QxCommand->click();
        QCOMPARE(w.editMode(), 0);
        w.CzxsGrid.select(w.findCodeRow("01"), 1);
        w.key("xg")->trigger();
        QCOMPARE(w.editMode(), 2);
        QVERIFY(!w.card.box(0)->Enabled());
        QCOMPARE(w.card.text(1), QStringLiteral("生产部"));
        type(w, 1, QStringLiteral("生产一部"));
        w.BcCommand->click();   // a change shows nothing
        QCOMPARE(w.editMode(), 0);
        QCOMPARE(conn->scalar("SELECT DeptName FROM Gy_Department WHERE DeptCode = '01'").toString(),
                 QStringLiteral("生产一部"));
        QCOMPARE(w.tree().node("T01")->text(0), QStringLiteral("(01)生产一部"));
        QCOMPARE(w.CzxsGrid.textMatrix(w.findCodeRow("01"), 2), QStringLiteral("生产一部"));

        // Delete: the parent is refused while it has a child.
        {
            TestDialogScript script;
            script.message(QStringLiteral("请确认是否删除当前记录?"), kAnswerOk)
                .message(QStringLiteral("该项有下级,不能删除!"));
            w.key("sc")->trigger();
        }
        QCOMPARE(count("SELECT COUNT(*) FROM Gy_Department"), 2);
        w.CzxsGrid.select(w.findCodeRow("0101"), 1);
        {
            TestDialogScript script;
            script.message(QStringLiteral("请确认是否删除当前记录?"), kAnswerCancel);
            w.key("sc")->trigger();
        }
        QCOMPARE(count("SELECT COUNT(*) FROM Gy_Department"), 2);
        {
            TestDialogScript script;
            script.message(QStringLiteral("请确认是否删除当前记录?"), kAnswerOk);
            w.key("sc")->trigger();
        }
        QCOMPARE(count("SELECT COUNT(*) FROM Gy_Department"), 1);
        QCOMPARE(w.findCodeRow("0101"), -1);
        QVERIFY(!w.tree().node("T0101"));
        QCOMPARE(DepartmentTree::picture(w.tree().node("T01")), QStringLiteral("C"));
        QCOMPARE(w.labHJ->text(), QStringLiteral("共有记录: 2 条"));   // only the list load counts
        w.CzxsGrid.select(w.findCodeRow("01"), 1);
        {
            TestDialogScript script;
            script.message(QStringLiteral("请确认是否删除当前记录?"), kAnswerOk);
            w.key("sc")->trigger();
        }
        QCOMPARE(count("SELECT COUNT(*) FROM Gy_Department"), 0);
    }

    // Each refusal shows its message and writes nothing.
    void refusals_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("message");
        QTest::newRow("length of no level") << "010"
                                            << "新部门" << QStringLiteral("非法编码方式!  ");
        QTest::newRow("below the last level") << "01010101"
                                              << "新部门" << QStringLiteral("非法编码方式!  ");
        QTest::newRow("parent not listed") << "0201"
                                           << "新部门" << QStringLiteral("没有上级编码!  ");
        QTest::newRow("duplicate code") << "01"
                                        << "新部门" << QStringLiteral("部门编码重复!");
        QTest::newRow("duplicate code with blanks") << " 01"
                                                    << "新部门" << QStringLiteral("部门编码重复!");
        QTest::newRow("duplicate name under another parent") << "0102"
                                                             << "车间" << QStringLiteral("部门名称重复!");
        QTest::newRow("empty code") << ""
                                    << "新部门" << QStringLiteral("部门编码不能为空!");
        QTest::newRow("empty name") << "03"
                                    << "" << QStringLiteral("部门名称不能为空!");
    }
    void refusals()
    {
        QFETCH(QString, code);
        QFETCH(QString, name);
        QFETCH(QString, message);
        addDepartment("01", "生产部", "", 1);
        addDepartment("0101", "车间", "01", 2);
        Gy_Department w(*frame);
        w.key("zj")->trigger();
        save(w, code, name, message);
        QCOMPARE(count("SELECT COUNT(*) FROM Gy_Department"), 2);
        QCOMPARE(w.editMode(), 1);
    }

    // A name longer than its column (the layout here sets no limit) is
    // refused by the database and named by its box; nothing is written.
    void tooLongName()
    {
        conn->exec(
            "UPDATE Xt_text_input SET text_length = 0 WHERE Text_Group_Code = 'Gy_Department' AND text_index = 1");
        Gy_Department w(*frame);
        w.key("zj")->trigger();
        save(w, "05", QString(60, QChar(0x90E8)), QStringLiteral("“部门名称”的内容太长"));
        conn->exec(
            "UPDATE Xt_text_input SET text_length = 50 WHERE Text_Group_Code = 'Gy_Department' AND text_index = 1");
        QCOMPARE(count("SELECT COUNT(*) FROM Gy_Department"), 0);
        // With the layout's limit the box takes no more than the column holds.
        Gy_Department limited(*frame);
        limited.key("zj")->trigger();
        type(limited, 1, QString(60, QChar(0x90E8)));
        QCOMPARE(limited.card.text(1).size(), 50);
    }

    // Two users type the same new code: the one whose insert comes second
    // is told the code is taken; the first user's row stands.
    void codeSavedMeanwhile()
    {
        Connection other = inst->openAsSuite(db);
        // A second workstation saves the same code between this window's duplicate test and its insert.
        test::Racing<Gy_Department> w(
            other, QStringLiteral("INSERT INTO Gy_Department (DeptCode, DeptName) VALUES ('02', '别人的部门')"), {},
            *frame);
        w.key("zj")->trigger();
        save(w, "02", "我的部门", QStringLiteral("部门编码重复!"));
        QCOMPARE(conn->scalar("SELECT DeptName FROM Gy_Department WHERE DeptCode = '02'").toString(),
                 QStringLiteral("别人的部门"));
        QCOMPARE(count("SELECT COUNT(*) FROM Gy_Department"), 1);
    }

    // A department that staff name is not deleted.
    void inUseNotDeleted()
    {
        addDepartment("01", "生产部", "", 1);
        conn->exec("INSERT INTO Gy_Person (PersonCode, PersonName, DeptCode) VALUES ('P1', '王五', '01')");
        Gy_Department w(*frame);
        w.CzxsGrid.select(w.findCodeRow("01"), 1);
        {
            TestDialogScript script;
            script.message(QStringLiteral("请确认是否删除当前记录?"), kAnswerOk)
                .message(QStringLiteral("此部门已被使用,不能删除!"));
            w.key("sc")->trigger();
        }
        QCOMPARE(count("SELECT COUNT(*) FROM Gy_Department"), 1);
        QVERIFY(w.findCodeRow("01") >= 0);
    }

    // A stored sub-department opened again in a window of its own: a cancelled edit empties
    // the boxes and writes nothing, the next modify shows the stored values; a saved change
    // writes name, principal, telephone and property and keeps code, parent and level, and
    // the tree node, the list row and the staff view show the new name. Deleted meanwhile, a
    // change is told and the window stays in modify.
    void storedDepartmentChangedAgain()
    {
        addDepartment("01", "生产部", "", 1);
        addDepartment("0101", "车间", "01", 2);
        conn->exec("UPDATE Gy_Department SET DeptProp = '管理部门', Principal = '张三' WHERE DeptCode = '0101'");
        conn->exec("INSERT INTO Gy_Person (PersonCode, PersonName, DeptCode) VALUES ('P1', '王五', '0101')");
        auto stored = [&] {
            const RecordSet rs = conn->query("SELECT * FROM Gy_Department WHERE DeptCode = '0101'");
            const Row r = rs.first();
            return QStringList {r.string("DeptName"),
                                r.string("Principal"),
                                r.string("Telephone"),
                                r.string("DeptProp"),
                                r.string("ParentCode").trimmed(),
                                QString::number(r.toInt("CodeLevel"))};
        };
        const QStringList before {
            QStringLiteral("车间"), QStringLiteral("张三"), QString(), QStringLiteral("管理部门"), "01", "2"};
        QCOMPARE(stored(), before);

        Gy_Department w(*frame);
        w.show();
        const int row = w.findCodeRow("0101");
        w.CzxsGrid.select(row, 1);
        w.key("xg")->trigger();
        QCOMPARE(w.Combo1->currentText(), QStringLiteral("管理部门"));
        type(w, 1, QStringLiteral("一车间"));
        type(w, 3, "5555");
        w.QxCommand->click();
        QCOMPARE(w.editMode(), 0);
        QCOMPARE(w.card.text(1), QString());
        QCOMPARE(stored(), before);
        QCOMPARE(w.tree().node("T0101")->text(0), QStringLiteral("(0101)车间"));
        QCOMPARE(w.CzxsGrid.textMatrix(row, w.CzxsGrid.findColumn("002")), QStringLiteral("车间"));

        w.key("xg")->trigger();
        QCOMPARE(w.card.text(1), QStringLiteral("车间"));
        QCOMPARE(w.card.text(2), QStringLiteral("张三"));
        type(w, 1, QStringLiteral("一车间"));
        type(w, 2, QStringLiteral("李四"));
        type(w, 3, "5555");
        w.Combo1->setCurrentIndex(w.Combo1->findText(QStringLiteral("生产部门")));
        w.BcCommand->click();
        QCOMPARE(w.editMode(), 0);
        QCOMPARE(stored(),
                 (QStringList {QStringLiteral("一车间"), QStringLiteral("李四"), "5555", QStringLiteral("生产部门"),
                               "01", "2"}));
        QCOMPARE(count("SELECT COUNT(*) FROM Gy_Department"), 2);
        QCOMPARE(w.tree().node("T0101")->text(0), QStringLiteral("(0101)一车间"));
        QCOMPARE(w.tree().node("T0101")->parent(), w.tree().node("T01"));
        QCOMPARE(w.CzxsGrid.textMatrix(row, w.CzxsGrid.findColumn("002")), QStringLiteral("一车间"));
        QCOMPARE(w.CzxsGrid.textMatrix(row, w.CzxsGrid.findColumn("004")), QStringLiteral("生产部门"));
        QCOMPARE(w.CzxsGrid.textMatrix(row, w.CzxsGrid.findColumn("005")), QStringLiteral("李四"));
        QCOMPARE(conn->scalar("SELECT DeptName FROM Gy_V_Person WHERE PersonCode = 'P1'").toString(),
                 QStringLiteral("一车间"));

        w.key("xg")->trigger();
        conn->exec("DELETE FROM Gy_Person");
        conn->exec("DELETE FROM Gy_Department WHERE DeptCode = '0101'");
        type(w, 2, QStringLiteral("王五"));
        {
            TestDialogScript script;
            script.message(QStringLiteral("该记录已经被删除,请刷新当前数据!"));
            w.BcCommand->click();
        }
        QCOMPARE(w.editMode(), 2);
        QCOMPARE(count("SELECT COUNT(*) FROM Gy_Department"), 1);
    }

    // A tree node narrows the list to its branch; a parent outside the branch
    // is then not found until the list is reloaded.
    void treeNarrowsList()
    {
        addDepartment("01", "生产部", "", 1);
        addDepartment("0101", "车间", "01", 2);
        addDepartment("02", "销售部", "", 1);
        Gy_Department w(*frame);
        QCOMPARE(DepartmentTree::picture(w.tree().node("T01")), QStringLiteral("Cl"));
        QCOMPARE(DepartmentTree::picture(w.tree().node("T02")), QStringLiteral("C"));
        QVERIFY(w.tree().root()->isExpanded() && !w.tree().node("T01")->isExpanded());
        w.tree().node("T01")->setExpanded(true);
        QCOMPARE(DepartmentTree::picture(w.tree().node("T01")), QStringLiteral("O"));

        const QRect r = w.TreeView->visualItemRect(w.tree().node("T0101"));
        w.show();
        QTest::mouseClick(w.TreeView->viewport(), Qt::LeftButton, {},
                          w.TreeView->visualItemRect(w.tree().node("T0101")).center());
        Q_UNUSED(r);
        QCOMPARE(w.CzxsGrid.rows() - w.CzxsGrid.fixedRows(), 1);
        w.key("zj")->trigger();
        save(w, "010101", "一组", QStringLiteral("保存完毕!"));
        w.tree().node("T0101")->setSelected(true);
        QTest::mouseClick(w.TreeView->viewport(), Qt::LeftButton, {},
                          w.TreeView->visualItemRect(w.tree().node("T0101")).center());
        save(w, "0102", "二车间", QStringLiteral("没有上级编码!  "));
        w.QxCommand->click();
        w.key("sx")->trigger();
        QCOMPARE(w.CzxsGrid.rows() - w.CzxsGrid.fixedRows(), 4);
        w.key("zj")->trigger();
        save(w, "0102", "二车间", QStringLiteral("保存完毕!"));
        QCOMPARE(conn->scalar("SELECT ParentCode FROM Gy_Department WHERE DeptCode = '0102'").toString(),
                 QStringLiteral("01"));
    }

    // Allocation: checking a child checks its parents; unchecking a parent
    // unchecks its branch; saving writes the section's flag of every row.
    void allocation()
    {
        addDepartment("01", "生产部", "", 1);
        addDepartment("0101", "车间", "01", 2);
        addDepartment("02", "销售部", "", 1);
        conn->exec("UPDATE Gy_Department SET CgFlag = 1 WHERE DeptCode = '02'");
        Gy_Department w(*frame);
        {
            TestDialogScript script;
            script.form<Gy_DeptAllot>([](Gy_DeptAllot& a) {
                QCOMPARE(a.Combo1->count(), 6);
                QCOMPARE(a.Combo1->currentIndex(), 0);
                a.Combo1->setCurrentIndex(2);   // 采购管理: CgFlag
                a.Add_Tree();
                QTreeWidgetItem* n02 = a.TreeView->topLevelItem(0)->child(1);
                QCOMPARE(n02->checkState(0), Qt::Checked);
                QTreeWidgetItem* n01 = a.TreeView->topLevelItem(0)->child(0);
                n01->child(0)->setCheckState(0, Qt::Checked);   // 0101 checks 01
                QCOMPARE(n01->checkState(0), Qt::Checked);
                n02->setCheckState(0, Qt::Unchecked);
                TestDialogScript saved;
                saved.message(QStringLiteral("保存完毕!"));
                a.key("bc")->trigger();
                a.close();
            });
            w.key("fp")->trigger();
        }
        QCOMPARE(count("SELECT COUNT(*) FROM Gy_Department WHERE CgFlag = 1"), 2);
        QCOMPARE(count("SELECT CgFlag FROM Gy_Department WHERE DeptCode = '02'"), 0);
        QCOMPARE(w.CzxsGrid.textMatrix(w.findCodeRow("0101"), w.CzxsGrid.findColumn("009")), QStringLiteral("1"));
        // The clerk reads the flags as ticks, not as the stored 0 and 1.
        QCOMPARE(w.CzxsGrid.textDisplay(w.findCodeRow("0101"), w.CzxsGrid.findColumn("009")), QStringLiteral("√"));
        QCOMPARE(w.CzxsGrid.textDisplay(w.findCodeRow("02"), w.CzxsGrid.findColumn("009")), QString());
        for (const char* flag : {"007", "008", "010", "011", "012"})
            QCOMPARE(w.CzxsGrid.colDataType(w.CzxsGrid.findColumn(flag)), Grid::DataTypeBoolean);
    }

    // The window activated again (after a message box or another window had the focus) keeps the
    // section chosen and the ticks not yet saved: going back to the first section on every
    // activation would throw the clerk's unsaved work away whenever a message was shown.
    void activationKeepsTheSectionSoAMessageLosesNoTicks()
    {
        addDepartment("01", "生产部", "", 1);
        addDepartment("0101", "车间", "01", 2);
        Gy_Department w(*frame);
        TestDialogScript script;
        script.form<Gy_DeptAllot>([](Gy_DeptAllot& a) {
            a.Combo1->setCurrentIndex(2);   // 采购管理
            a.Add_Tree();
            QTreeWidgetItem* n0101 = a.TreeView->topLevelItem(0)->child(0)->child(0);
            n0101->setCheckState(0, Qt::Checked);
            QEvent deactivated(QEvent::WindowDeactivate);
            QApplication::sendEvent(&a, &deactivated);
            QEvent activated(QEvent::WindowActivate);
            QApplication::sendEvent(&a, &activated);
            QCOMPARE(a.Combo1->currentIndex(), 2);
            QCOMPARE(a.TreeView->topLevelItem(0)->child(0)->child(0)->checkState(0), Qt::Checked);
            a.close();
        });
        w.key("fp")->trigger();
        QVERIFY2(script.finished(), qPrintable(script.report()));
        QCOMPARE(count("SELECT COUNT(*) FROM Gy_Department WHERE CgFlag = 1"), 0);
    }

    // The allocation is stored in one transaction: a row that fails after
    // others were written leaves every stored flag as it was, and the
    // window says the save was undone.
    void allocationFailingHalfWay()
    {
        addDepartment("01", "生产部", "", 1);
        addDepartment("0101", "车间", "01", 2);
        addDepartment("02", "销售部", "", 1);
        conn->exec("UPDATE Gy_Department SET CgFlag = 1 WHERE DeptCode = '02'");
        // Updates of department 02, the last row written, fail.
        if (conn->isSqlite()) {
            conn->exec("CREATE TRIGGER tst_refuse BEFORE UPDATE ON Gy_Department WHEN NEW.DeptCode = '02' "
                       "BEGIN SELECT RAISE(ABORT, 'refused'); END");
        } else {
            conn->exec("CREATE FUNCTION tst_refuse() RETURNS trigger AS $$ BEGIN "
                       "IF NEW.deptcode = '02' THEN RAISE EXCEPTION 'refused'; END IF; RETURN NEW; END $$ "
                       "LANGUAGE plpgsql");
            conn->exec("CREATE TRIGGER tst_refuse BEFORE UPDATE ON Gy_Department "
                       "FOR EACH ROW EXECUTE FUNCTION tst_refuse()");
        }
        const auto dropRefusal = qScopeGuard([this] {
            conn->exec(conn->isSqlite() ? "DROP TRIGGER tst_refuse" : "DROP TRIGGER tst_refuse ON Gy_Department");
            if (conn->isPostgres())
                conn->exec("DROP FUNCTION tst_refuse()");
        });
        Gy_Department w(*frame);
        {
            TestDialogScript script;
            script.form<Gy_DeptAllot>([](Gy_DeptAllot& a) {
                a.Combo1->setCurrentIndex(2);   // 采购管理: CgFlag
                a.Add_Tree();
                QTreeWidgetItem* n01 = a.TreeView->topLevelItem(0)->child(0);
                n01->child(0)->setCheckState(0, Qt::Checked);                             // 0101 and 01 on
                a.TreeView->topLevelItem(0)->child(1)->setCheckState(0, Qt::Unchecked);   // 02 off
                TestDialogScript failed;
                failed.message(QStringLiteral("保存过程中出现错误,程序自动恢复保存前状态!"));
                a.key("bc")->trigger();
                a.close();
            });
            w.key("fp")->trigger();
        }
        QCOMPARE(count("SELECT COUNT(*) FROM Gy_Department WHERE CgFlag = 1"), 1);
        QCOMPARE(count("SELECT CgFlag FROM Gy_Department WHERE DeptCode = '02'"), 1);
    }

    // Rootvale's key opens the window.
    void openedByDispatch() { test::checkOpenedByDispatch<Gy_Department>(QStringLiteral("Gy_Department")); }
};

QTEST_MAIN(TstGyDepartment)
#include "tst_gy_department.moc"
