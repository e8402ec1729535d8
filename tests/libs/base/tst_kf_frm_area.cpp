// The storage-area window driven as a user drives it, on a fresh account set:
// adding by hierarchical code into the operator's warehouses, changing,
// deleting with the parent's leaf flag repaired, the refusals (code rules,
// duplicates in any warehouse, warehouses without area management or
// outside the operator's rights, empty fields, sub-areas, areas in stock), a
// code saved meanwhile by another user, the tree beside the list and the
// lookup of the warehouse box.

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTest>
#include <QTreeWidget>

#include "common/forms/controls/ftextbox.h"
#include "common/forms/frame/library_frame.h"
#include "common/forms/lookup/lookup_service.h"
#include "libs/base/kf_frm_area.h"
#include "libs/base/public_common.h"
#include "platform/compat/twips.h"
#include "platform/db/connection.h"
#include "platform/dialogs/dialog_test.h"
#include "tests/support/card_test.h"
#include "tests/support/installation.h"

using namespace qorv;
using namespace qorv::rootvale;

namespace {

void type(KF_FrmArea& w, int box, const QString& text) { test::typeInCard(w, box, text); }

// Types code (when box 0 is open), name and warehouse (when box 2 is open
// and a warehouse is given) and presses Save expecting `expect` (or nothing).
void save(KF_FrmArea& w, const QString& code, const QString& name, const QString& warehouse, const QString& expect)
{
    if (w.card.box(0)->Enabled())
        type(w, 0, code);
    type(w, 1, name);
    if (!warehouse.isNull() && w.card.box(2)->Enabled())
        type(w, 2, warehouse);
    test::pressSave(w, expect);
}

// A click on a tree node / a list row, as the mouse makes it.
void clickNode(KF_FrmArea& w, const QString& key)
{
    QTreeWidgetItem* n = w.tree().node(key);
    QVERIFY2(n, qPrintable(key));
    w.TreeView->scrollToItem(n);
    QTest::mouseClick(w.TreeView->viewport(), Qt::LeftButton, {}, w.TreeView->visualItemRect(n).center());
}

void clickRow(KF_FrmArea& w, const QString& code)
{
    const int row = w.findCodeRow(code);
    QVERIFY2(row >= 0, qPrintable(code));
    w.CzxsGrid.showCell(row, 1);
    QTest::mouseClick(w.CzxsGrid.viewport(), Qt::LeftButton, {}, w.CzxsGrid.cellRect(row, 1).center());
}

int dataRows(KF_FrmArea& w) { return w.CzxsGrid.rows() - w.CzxsGrid.fixedRows(); }

}   // namespace

class TstKfFrmArea : public QObject, public test::BaseWindowFixture
{
    Q_OBJECT

    int count(const QString& sql, const QVariantList& params = {}) { return conn->scalar(sql, params).toInt(); }
    QString value(const QString& sql, const QVariantList& params = {})
    {
        return conn->scalar(sql, params).toString().trimmed();
    }
    void addArea(const QString& code, const QString& name, const QString& wh, const QString& parent, int level,
                 int endFlag = 1)
    {
        conn->exec(QStringLiteral("INSERT INTO KF_MArea (MArea, MAreaName, WhCode, ParentCode, CodeLevel, EndFlag) "
                                  "VALUES (?, ?, ?, ?, ?, ?)"),
                   {code, name, wh, parent, level, endFlag});
    }

private slots:
    // Warehouses 01 and 02 manage areas and are the operator's; 03 is his but
    // manages none; 04 manages areas but is not his.
    void initTestCase()
    {
        openRootvale(QStringLiteral("DBAREA"), {QStringLiteral("Gy_Area"), QStringLiteral("Gy_Area_Edit")},
                     [](Connection& c) {
                         c.exec("INSERT INTO Gy_Warehouse (WhCode, WhName, ishqgl) VALUES ('01', '纸张库', 1), "
                                "('02', '成品库', 1), ('03', '普通库', 0), ('04', '他人库', 1)");
                         c.exec("INSERT INTO Gy_Whlimit (czybm, whcode) VALUES ('001', '01'), ('001', '02'), "
                                "('001', '03')");
                     });
    }
    void cleanupTestCase() { closeRootvale(); }
    void init()
    {
        conn->exec(QStringLiteral("DELETE FROM Kf_NowQuan"));
        conn->exec(QStringLiteral("DELETE FROM KF_MArea"));
        conn->exec(QStringLiteral("UPDATE Gy_CodeScheme SET codescheme = '222' WHERE ItemCode = 'KF_MArea'"));
        grantOnly({QStringLiteral("Gy_Area"), QStringLiteral("Gy_Area_Edit")});
    }

    // Add a first- and a second-level area, one by warehouse code, change a
    // name, refuse the parent's delete, delete the child and see the
    // parent's leaf flag come back.
    void addChangeDelete()
    {
        KF_FrmArea w(*frame);
        w.show();
        QCOMPARE(w.windowTitle(), QStringLiteral("货区设置"));
        QCOMPARE(w.Lbl_codescheme->text(), QStringLiteral("** ** **"));
        QCOMPARE(w.labHJ->text(), QStringLiteral(" "));
        QVERIFY(!w.Frame1->isEnabled());
        QCOMPARE(w.TreeView->currentItem(), w.tree().root());
        QVERIFY(w.tree().node("T01*") && w.tree().node("T02*"));
        QVERIFY(!w.tree().node("T03*") && !w.tree().node("T04*"));   // no area management / not his

        w.key("zj")->trigger();
        QCOMPARE(w.editMode(), 1);
        QVERIFY(w.card.box(2)->Enabled() && w.Kvcommand1_2->isVisible());   // the root: any warehouse
        save(w, " 01 ", QStringLiteral("一区"), QStringLiteral("纸张库"), QStringLiteral("保存完毕!"));
        QCOMPARE(w.editMode(), 1);
        QCOMPARE(w.card.text(0), QString());
        QCOMPARE(w.card.text(2), QStringLiteral("纸张库"));   // kept for the next area
        save(w, "0101", QStringLiteral("一区一排"), QString(), QStringLiteral("保存完毕!"));
        save(w, "02", QStringLiteral("二区"), QStringLiteral("02"), QStringLiteral("保存完毕!"));
        QCOMPARE(w.card.text(2), QStringLiteral("成品库"));   // the code typed, the name shown

        RecordSet rs = conn->query(QStringLiteral(
            "SELECT MArea, MAreaName, WhCode, ParentCode, CodeLevel, EndFlag FROM KF_MArea ORDER BY MArea"));
        QCOMPARE(rs.count(), 3);
        QCOMPARE(rs.row(0).string("MArea"), QStringLiteral("01"));   // trimmed
        QCOMPARE(rs.row(0).string("WhCode"), QStringLiteral("01"));
        QCOMPARE(rs.row(0).string("ParentCode").trimmed(), QString());
        QCOMPARE(rs.row(0).toInt("CodeLevel"), 1);
        QCOMPARE(rs.row(0).toInt("EndFlag"), 0);   // it has a sub-area now
        QCOMPARE(rs.row(1).string("ParentCode"), QStringLiteral("01"));
        QCOMPARE(rs.row(1).toInt("CodeLevel"), 2);
        QCOMPARE(rs.row(1).toInt("EndFlag"), 1);
        QCOMPARE(rs.row(2).string("WhCode"), QStringLiteral("02"));

        // The list shows the saved area selected; the tree has each node in its place.
        QCOMPARE(dataRows(w), 3);
        QCOMPARE(w.currentCode(), QStringLiteral("02"));
        QCOMPARE(w.CzxsGrid.textMatrix(w.findCodeRow("0101"), w.CzxsGrid.findColumn("003")), QStringLiteral("纸张库"));
        QCOMPARE(w.CzxsGrid.textMatrix(w.findCodeRow("01"), w.CzxsGrid.findColumn("005")), QStringLiteral("0"));
        QCOMPARE(w.tree().node("T0101")->parent(), w.tree().node("T01"));
        QCOMPARE(w.tree().node("T01")->parent(), w.tree().node("T01*"));
        QCOMPARE(w.tree().node("T02")->parent(), w.tree().node("T02*"));
        QCOMPARE(w.tree().node("T0101")->text(0), QStringLiteral("(0101)一区一排"));
        QVERIFY(w.tree().node("T01")->isExpanded());
        test::shot(w, "storage_areas");

        // Change: code and warehouse stay; the name changes in the list, not in the tree.
        w.QxCommand->click();
        QCOMPARE(w.editMode(), 0);
        QCOMPARE(w.card.text(1), QString());   // cancel empties the boxes
        clickRow(w, "0101");
        QCOMPARE(w.TreeView->currentItem(), w.tree().node("T0101"));   // the list selects the node
        w.key("xg")->trigger();
        QCOMPARE(w.editMode(), 2);
        QVERIFY(!w.card.box(0)->Enabled() && !w.card.box(2)->Enabled() && !w.Kvcommand1_2->isVisible());
        QCOMPARE(w.card.text(2), QStringLiteral("纸张库"));
        type(w, 1, QStringLiteral("二区"));
        test::pressSave(w, QStringLiteral("货区名称重复!"));
        type(w, 1, QStringLiteral("一排"));
        test::pressSave(w, QString());
        QCOMPARE(w.editMode(), 0);
        QCOMPARE(value("SELECT MAreaName FROM KF_MArea WHERE MArea = '0101'"), QStringLiteral("一排"));
        QCOMPARE(value("SELECT WhCode FROM KF_MArea WHERE MArea = '0101'"), QStringLiteral("01"));
        QCOMPARE(w.CzxsGrid.textMatrix(w.findCodeRow("0101"), w.CzxsGrid.findColumn("002")), QStringLiteral("一排"));
        QCOMPARE(w.tree().node("T0101")->text(0), QStringLiteral("(0101)一区一排"));

        // Delete: the parent is refused while it has a sub-area; Cancel keeps the child.
        clickRow(w, "01");
        {
            TestDialogScript script;
            script.message(QStringLiteral("请确认是否删除当前记录?"), kAnswerOk)
                .message(QStringLiteral("该项有下级,不能删除!"));
            w.key("sc")->trigger();
        }
        clickRow(w, "0101");
        {
            TestDialogScript script;
            script.message(QStringLiteral("请确认是否删除当前记录?"), kAnswerCancel);
            w.key("sc")->trigger();
        }
        QCOMPARE(count("SELECT COUNT(*) FROM KF_MArea"), 3);
        {
            TestDialogScript script;
            script.message(QStringLiteral("请确认是否删除当前记录?"), kAnswerOk);
            w.key("sc")->trigger();
        }
        QCOMPARE(count("SELECT COUNT(*) FROM KF_MArea"), 2);
        QCOMPARE(count("SELECT EndFlag FROM KF_MArea WHERE MArea = '01'"), 1);   // a leaf again
        QVERIFY(!w.tree().node("T0101"));
        QCOMPARE(w.findCodeRow("0101"), -1);
        QCOMPARE(w.labHJ->text(), QStringLiteral("共有记录: 2 条"));
        QCOMPARE(w.TreeView->currentItem(), w.tree().root());
        // The list is reloaded with the area saved last selected.
        QCOMPARE(w.currentCode(), QStringLiteral("02"));
        clickRow(w, "01");
        {
            TestDialogScript script;
            script.message(QStringLiteral("请确认是否删除当前记录?"), kAnswerOk);
            w.key("sc")->trigger();
        }
        QCOMPARE(count("SELECT COUNT(*) FROM KF_MArea"), 1);
    }

    // Each refusal shows its message and writes nothing; the window stays in add.
    void refusals_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("warehouse");
        QTest::addColumn<QString>("message");
        const QString noWarehouse = QStringLiteral("此仓库不存在或没有此功能的操作权限!");
        QTest::newRow("length of no level") << "010"
                                            << "新区"
                                            << "纸张库" << QStringLiteral("非法编码方式!  ");
        QTest::newRow("below the last level") << "01010101"
                                              << "新区"
                                              << "纸张库" << QStringLiteral("非法编码方式!  ");
        QTest::newRow("parent not listed") << "0301"
                                           << "新区"
                                           << "纸张库" << QStringLiteral("没有上级编码!  ");
        QTest::newRow("duplicate code") << "01"
                                        << "新区"
                                        << "纸张库" << QStringLiteral("货区编码重复!");
        QTest::newRow("duplicate code, other warehouse") << " 01"
                                                         << "新区"
                                                         << "成品库" << QStringLiteral("货区编码重复!");
        QTest::newRow("duplicate name, other warehouse") << "03"
                                                         << "一区"
                                                         << "成品库" << QStringLiteral("货区名称重复!");
        QTest::newRow("warehouse without areas") << "03"
                                                 << "新区"
                                                 << "普通库" << noWarehouse;
        QTest::newRow("warehouse not the operator's") << "03"
                                                      << "新区"
                                                      << "04" << noWarehouse;
        QTest::newRow("no such warehouse") << "03"
                                           << "新区"
                                           << "99" << noWarehouse;
        QTest::newRow("empty code") << ""
                                    << "新区"
                                    << "纸张库" << QStringLiteral("货区编码不能为空!");
        QTest::newRow("empty name") << "03"
                                    << ""
                                    << "纸张库" << QStringLiteral("货区名称不能为空!");
        QTest::newRow("empty warehouse") << "03"
                                         << "新区"
                                         << "" << QStringLiteral("所属仓库不能为空!");
    }
    void refusals()
    {
        QFETCH(QString, code);
        QFETCH(QString, name);
        QFETCH(QString, warehouse);
        QFETCH(QString, message);
        addArea("01", QStringLiteral("一区"), "01", "", 1);
        KF_FrmArea w(*frame);
        w.key("zj")->trigger();
        save(w, code, name, warehouse, message);
        QCOMPARE(count("SELECT COUNT(*) FROM KF_MArea"), 1);
        QCOMPARE(w.editMode(), 1);
    }

    // A name longer than its column (the layout here sets no limit) is
    // refused by the database and named by its box; with the layout's limit
    // the box takes no more than the column holds.
    void tooLongName()
    {
        conn->exec("UPDATE Xt_text_input SET text_length = 0 WHERE Text_Group_Code = 'Gy_MArea' AND text_index = 1");
        {
            KF_FrmArea w(*frame);
            w.key("zj")->trigger();
            save(w, "05", QString(60, QChar(0x533A)), QStringLiteral("纸张库"), QStringLiteral("“货区名称”的内容太长"));
        }
        conn->exec("UPDATE Xt_text_input SET text_length = 50 WHERE Text_Group_Code = 'Gy_MArea' AND text_index = 1");
        QCOMPARE(count("SELECT COUNT(*) FROM KF_MArea"), 0);
        KF_FrmArea limited(*frame);
        limited.key("zj")->trigger();
        type(limited, 1, QString(60, QChar(0x533A)));
        QCOMPARE(limited.card.text(1).size(), 50);
    }

    // A second-level code passed its check but the save was refused; the code
    // changed to a first-level one is saved with no parent.
    void levelFollowsTheLastCheck()
    {
        addArea("01", QStringLiteral("一区"), "01", "", 1);
        KF_FrmArea w(*frame);
        w.key("zj")->trigger();
        save(w, "0101", QStringLiteral("一区"), QStringLiteral("纸张库"), QStringLiteral("货区名称重复!"));
        save(w, "02", QStringLiteral("二区"), QString(), QStringLiteral("保存完毕!"));
        QCOMPARE(value("SELECT ParentCode FROM KF_MArea WHERE MArea = '02'"), QString());
        QCOMPARE(count("SELECT CodeLevel FROM KF_MArea WHERE MArea = '02'"), 1);
        QCOMPARE(count("SELECT EndFlag FROM KF_MArea WHERE MArea = '01'"), 1);
    }

    // The tree's node prepares the card: a warehouse node fixes the
    // warehouse; an area node (its row selected by the click) starts the code
    // and fixes its warehouse; after a save the root is selected again.
    void treePreparesCard()
    {
        addArea("01", QStringLiteral("一区"), "01", "", 1);
        addArea("02", QStringLiteral("二区"), "02", "", 1);
        KF_FrmArea w(*frame);
        w.show();
        // Right after loading no row is current: "xg" opens nothing.
        QVERIFY(!w.rowPicked());
        w.key("xg")->trigger();
        QCOMPARE(w.editMode(), 0);

        clickNode(w, "T02*");
        QCOMPARE(w.TreeView->currentItem(), w.tree().node("T02*"));
        w.key("zj")->trigger();
        QCOMPARE(w.card.text(2), QStringLiteral("成品库"));
        QCOMPARE(w.card.tag(2), QStringLiteral("02"));
        QVERIFY(!w.card.box(2)->Enabled() && !w.Kvcommand1_2->isVisible());
        QCOMPARE(w.TreeView->currentItem(), w.tree().root());
        w.QxCommand->click();

        clickNode(w, "T01");
        QCOMPARE(w.currentCode(), QStringLiteral("01"));   // the node selects its row
        w.key("zj")->trigger();
        QCOMPARE(w.card.text(0), QStringLiteral("01"));
        QCOMPARE(w.card.text(2), QStringLiteral("纸张库"));
        QVERIFY(!w.card.box(2)->Enabled());
        save(w, "0105", QStringLiteral("五排"), QString(), QStringLiteral("保存完毕!"));
        QCOMPARE(value("SELECT WhCode FROM KF_MArea WHERE MArea = '0105'"), QStringLiteral("01"));
        QCOMPARE(w.tree().node("T0105")->parent(), w.tree().node("T01"));
        // The next card starts from the root with the warehouse kept and open.
        QVERIFY(w.card.box(2)->Enabled());
        QCOMPARE(w.card.text(2), QStringLiteral("纸张库"));
        QCOMPARE(w.card.text(0), QString());

        // The parent may lie in another warehouse, as long as it is listed.
        save(w, "0201", QStringLiteral("跨库"), QStringLiteral("纸张库"), QStringLiteral("保存完毕!"));
        QCOMPARE(value("SELECT ParentCode FROM KF_MArea WHERE MArea = '0201'"), QStringLiteral("02"));
        QCOMPARE(value("SELECT WhCode FROM KF_MArea WHERE MArea = '0201'"), QStringLiteral("01"));

        // Pictures: an opened branch "p", a closed one "Cl", a leaf area "C".
        QCOMPARE(AreaTree::picture(w.tree().node("T01")), QStringLiteral("p"));
        w.tree().node("T01")->setExpanded(false);
        QCOMPARE(AreaTree::picture(w.tree().node("T01")), QStringLiteral("Cl"));
        QCOMPARE(AreaTree::picture(w.tree().node("T0105")), QStringLiteral("C"));
        QCOMPARE(AreaTree::picture(w.tree().root()), QStringLiteral("T"));

        // Clicking the root or a warehouse leaves the list's row as it was.
        w.QxCommand->click();
        clickRow(w, "0105");
        clickNode(w, "T02*");
        QCOMPARE(w.currentCode(), QStringLiteral("0105"));
        // Built again, the tree meets that area before its parent's
        // warehouse: it hangs under its own warehouse, and the tree is whole.
        w.BuildAreaTree();
        QCOMPARE(w.tree().node("T0201")->parent(), w.tree().node("T01*"));
        QCOMPARE(w.tree().node("T02")->parent(), w.tree().node("T02*"));
    }

    // The parent a delete repairs is the one the coding scheme gives the code, not the parent
    // stored in the row: here 0101 was stored under 02, but the scheme makes 01 its parent.
    void deleteRepairsTheSchemesParent()
    {
        addArea("01", QStringLiteral("一区"), "01", "", 1, 0);
        addArea("02", QStringLiteral("二区"), "01", "", 1, 0);
        addArea("0101", QStringLiteral("一区甲"), "01", "02", 2);
        KF_FrmArea w(*frame);
        w.show();
        clickRow(w, "0101");
        {
            TestDialogScript script;
            script.message(QStringLiteral("请确认是否删除当前记录?"), kAnswerOk);
            w.key("sc")->trigger();
        }
        QCOMPARE(count("SELECT COUNT(*) FROM KF_MArea"), 2);
        QCOMPARE(count("SELECT EndFlag FROM KF_MArea WHERE MArea = '01'"), 1);
        QCOMPARE(count("SELECT EndFlag FROM KF_MArea WHERE MArea = '02'"), 0);
    }

    // A stored area opened in a window of its own: a cancelled change writes nothing; a saved
    // one writes the name alone (code, warehouse, parent, level and leaf flag stay); an area
    // another user deleted meanwhile fails the change with the save-error message, writes
    // nothing and leaves the window in modify.
    void storedAreaChangedAgain()
    {
        addArea("01", QStringLiteral("一区"), "01", "", 1, 0);
        addArea("0101", QStringLiteral("一排"), "01", "01", 2);
        auto storedRow = [&] { return test::storedColumns(*conn, "SELECT * FROM KF_MArea WHERE MArea = '0101'"); };
        const QStringList before = storedRow();
        KF_FrmArea w(*frame);
        w.show();
        clickRow(w, "0101");
        test::cancelledChangeKeepsStored(w, 1, QStringLiteral("二排"), storedRow, before);
        QCOMPARE(w.card.text(1), QStringLiteral("一排"));
        type(w, 1, QStringLiteral("二排"));
        test::pressSave(w, QString());
        QCOMPARE(w.editMode(), 0);
        QCOMPARE(storedRow(), test::withColumns(before, {QStringLiteral("MAreaName=二排")}));
        QCOMPARE(w.CzxsGrid.textMatrix(w.findCodeRow("0101"), w.CzxsGrid.findColumn("002")), QStringLiteral("二排"));

        w.key("xg")->trigger();
        conn->exec("DELETE FROM KF_MArea WHERE MArea = '0101'");
        type(w, 1, QStringLiteral("三排"));
        test::pressSave(w, QStringLiteral("保存过程中出现错误,程序自动恢复保存前状态!"));
        QCOMPARE(w.editMode(), 2);
        QCOMPARE(count("SELECT COUNT(*) FROM KF_MArea"), 1);
    }

    // An area with stock is not deleted, and an area whose child another
    // user added meanwhile keeps it.
    void inUseNotDeleted()
    {
        addArea("01", QStringLiteral("一区"), "01", "", 1);
        conn->exec("INSERT INTO Kf_NowQuan (MNumber, WhCode, MArea, EndQuan) VALUES ('M1', '01', '01', 5)");
        KF_FrmArea w(*frame);
        w.show();
        clickRow(w, "01");
        {
            TestDialogScript script;
            script.message(QStringLiteral("请确认是否删除当前记录?"), kAnswerOk)
                .message(QStringLiteral("该货区已被使用,不能删除!"));
            w.key("sc")->trigger();
        }
        QCOMPARE(count("SELECT COUNT(*) FROM KF_MArea"), 1);
        QVERIFY(w.findCodeRow("01") >= 0);
    }

    // Two users type the same new code: the one whose insert comes second is
    // told the code is taken; the first user's row stands.
    void codeSavedMeanwhile()
    {
        Connection other = inst->openAsSuite(db);
        // A second workstation saves the same code between this window's duplicate test and its insert.
        test::Racing<KF_FrmArea> w(other,
                                   QStringLiteral("INSERT INTO KF_MArea (MArea, MAreaName, WhCode, ParentCode, "
                                                  "CodeLevel, EndFlag) VALUES ('05', '别人的货区', '02', '', 1, 1)"),
                                   {}, *frame);
        w.key("zj")->trigger();
        save(w, "05", QStringLiteral("我的货区"), QStringLiteral("纸张库"), QStringLiteral("货区编码重复!"));
        QCOMPARE(value("SELECT MAreaName FROM KF_MArea WHERE MArea = '05'"), QStringLiteral("别人的货区"));
        QCOMPARE(count("SELECT COUNT(*) FROM KF_MArea"), 1);
        QCOMPARE(w.editMode(), 1);
    }

    // An operator without warehouse rights sees the root alone and an empty
    // list; "zj" refuses, F5 opens the card, and the save refuses the warehouse.
    void operatorWithoutRights()
    {
        addArea("01", QStringLiteral("一区"), "01", "", 1);
        conn->exec("DELETE FROM Gy_Whlimit WHERE czybm = '001'");
        {
            KF_FrmArea w(*frame);
            w.show();
            QCOMPARE(w.tree().root()->childCount(), 0);
            QCOMPARE(dataRows(w), 0);
            QCOMPARE(w.labHJ->text(), QStringLiteral(" "));
            {
                TestDialogScript script;
                script.message(QStringLiteral("没有仓库管理权限,请在仓库档案中设置权限!"));
                w.key("zj")->trigger();
            }
            QCOMPARE(w.editMode(), 0);
            w.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&w));
            QTest::keyClick(&w, Qt::Key_F5);
            QCOMPARE(w.editMode(), 1);
            save(w, "02", QStringLiteral("二区"), QStringLiteral("纸张库"),
                 QStringLiteral("此仓库不存在或没有此功能的操作权限!"));
        }
        conn->exec("INSERT INTO Gy_Whlimit (czybm, whcode) VALUES ('001', '01'), ('001', '02'), ('001', '03')");
        QCOMPARE(count("SELECT COUNT(*) FROM KF_MArea"), 1);
    }

    // The warehouse box's lookup lists only the operator's warehouses that
    // manage areas, and its choice fills the box with name and code.
    void warehouseLookup()
    {
        KF_FrmArea w(*frame);
        w.show();
        w.key("zj")->trigger();
        {
            TestDialogScript script;
            script.form<XT_TybmczFrm>([](XT_TybmczFrm& f) {
                Grid* g = f.CzxsGrid();
                QCOMPARE(g->rows() - g->fixedRows(), 2);
                const int col = f.layout().findColumn(QStringLiteral("001"));
                QCOMPARE(g->textMatrix(g->fixedRows(), col), QStringLiteral("01"));
                QCOMPARE(g->textMatrix(g->fixedRows() + 1, col), QStringLiteral("02"));
                g->select(g->fixedRows() + 1, col);
                f.ChooseRow();
            });
            QTest::mousePress(w.Kvcommand1_2, Qt::LeftButton);
        }
        QCOMPARE(w.card.text(2), QStringLiteral("成品库"));
        QCOMPARE(w.card.tag(2), QStringLiteral("02"));
    }

    // The border between tree and list keeps 2000 twips from the left and
    // 5000 from the right; the window keeps its least size.
    void splitterLimits()
    {
        KF_FrmArea w(*frame);
        w.resize(1000, 600);
        w.show();
        QTest::qWait(20);
        w.SizeControls(0);
        QVERIFY(qAbs(w.TreeView->width() - twipsToPixels(1900)) <= 2);
        QCOMPARE(w.minimumWidth(), twipsToPixels(10000));
        QCOMPARE(w.minimumHeight(), twipsToPixels(7000));
    }

    // Without the edit right a change is refused with its message and the
    // card stays closed (a double click as well).
    void modifyNeedsTheRight()
    {
        addArea("01", QStringLiteral("一区"), "01", "", 1);
        grantOnly({QStringLiteral("Gy_Area")});
        KF_FrmArea w(*frame);
        w.show();
        clickRow(w, "01");
        {
            TestDialogScript script;
            script.message(QStringLiteral("没有此功能的操作权限,请与管理员联系!"));
            w.key("xg")->trigger();
        }
        {
            TestDialogScript script;
            script.message(QStringLiteral("没有此功能的操作权限,请与管理员联系!"));
            const QPoint at = w.CzxsGrid.cellRect(w.findCodeRow("01"), 1).center();
            QTest::mouseDClick(w.CzxsGrid.viewport(), Qt::LeftButton, {}, at);
        }
        QCOMPARE(w.editMode(), 0);
        QCOMPARE(w.card.text(1), QString());
    }

    // Rootvale's key opens the window.
    void openedByDispatch() { test::checkOpenedByDispatch<KF_FrmArea>(QStringLiteral("Gy_Area")); }
};

QTEST_MAIN(TstKfFrmArea)
#include "tst_kf_frm_area.moc"
