// The warehouse window driven as a user drives it, on a fresh account set:
// adding with a department, changing, deleting, the refusals, and a
// warehouse in use that keeps some of its attributes.

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolBar>
#include <QCheckBox>

#include <memory>

#include "common/forms/controls/ftextbox.h"
#include "common/forms/frame/library_frame.h"
#include "libs/base/gy_warehouse.h"
#include "libs/base/public_common.h"
#include "platform/db/connection.h"
#include "platform/dialogs/dialog_test.h"
#include "platform/settings/settings.h"
#include "tests/support/card_test.h"
#include "tests/support/installation.h"

using namespace qorv;
using namespace qorv::rootvale;

namespace {

// Boxes go by the card's index: 0 is the code, 1 the name, 2 the prefix, 3 the department, 5 the
// manager, 6 the telephone and 7 the fund quota. If the card is renumbered, the calls below have
// to follow.
void type(Gy_Warehouse& w, int box, const QString& text) { test::typeInCard(w, box, text); }

// The adds expect 保存完毕!, a refused save expects its refusal text, and the changes that go through
// pass an empty QString.
void pressSave(Gy_Warehouse& w, const QString& expect) { test::pressSave(w, expect); }

}   // namespace

// The tests share one account set and its connection, and those that drive the card build their
// own window on the fixture's frame. init() empties warehouses and materials before each test, so
// a test has to insert what it needs and none relies on another's rows. Results are checked on
// both sides: in Gy_Warehouse through conn, and in the window's card and list.
class TstGyWarehouse : public QObject, public test::BaseWindowFixture
{
    Q_OBJECT

    void shot(QWidget& w, const QString& name) { test::shot(w, name); }

private slots:
    void initTestCase()
    {
        // Department 01 is inserted once and init() leaves it alone, so the tests can count on
        // code 01 standing for 仓储部.
        openRootvale(
            QStringLiteral("DBWH"),
            {QStringLiteral("Gy_Warehouse"), QStringLiteral("Gy_Warehouse_Edit"), QStringLiteral("Gy_Warehouse_Power")},
            [](Connection& c) { c.exec("INSERT INTO Gy_Department (DeptCode, DeptName) VALUES ('01', '仓储部')"); });
    }
    void cleanupTestCase() { closeRootvale(); }
    void init()
    {
        // A material names its warehouse by whcode, so materials go first and none is left naming
        // a deleted warehouse.
        conn->exec(QStringLiteral("DELETE FROM Gy_Material"));
        conn->exec(QStringLiteral("DELETE FROM Gy_Warehouse"));
    }

    // The toolbar in its given order: the two rights keys stand after 删除, before 刷新.
    void toolbarOrder()
    {
        Gy_Warehouse w(*frame);
        QStringList keys;
        // Hidden keys are skipped and object names are compared, so captions do not matter here.
        // PersonLimit is expected although Gy_Warehouse_PersonPower is not among the rights passed
        // in initTestCase().
        for (QAction* a : w.SzToolbar->actions())
            if (!a->isSeparator() && a->isVisible())
                keys << a->objectName();
        QCOMPARE(keys, (QStringList {"ymsz", "dy", "yl", "zj", "xg", "sc", "Limit", "PersonLimit", "sx", "bz", "fh"}));
    }

    void addChangeDelete()
    {
        Gy_Warehouse w(*frame);
        w.show();
        {
            // init() left no warehouse, so there is nothing to set rights for. The answer is
            // scripted before the trigger because the message comes up inside that call.
            TestDialogScript script;
            script.message(QStringLiteral("没有仓库,不能设置仓库权限!"));
            w.key("Limit")->trigger();
        }
        w.key("zj")->trigger();
        // A new card starts with this attribute already chosen.
        QCOMPARE(w.Lrcomb0->currentText(), QStringLiteral("普通仓库"));
        type(w, 0, "A1");
        type(w, 1, QStringLiteral("纸张库"));
        type(w, 3, "01");                                     // the department by its code
        w.Lrcomb0->setEditText(QStringLiteral("临时仓库"));   // typed, not an item
        // This box is the column ishqgl, read back as 1 below.
        w.LrCheck1->setChecked(true);
        pressSave(w, QStringLiteral("保存完毕!"));
        // The saved add leaves the card ready for the next warehouse, so B1 is typed without
        // pressing zj again. Its NULL deptcode below also shows that A1's department is not
        // carried over.
        type(w, 0, "B1");
        type(w, 1, QStringLiteral("成品库"));
        type(w, 7, "1234.5");
        pressSave(w, QStringLiteral("保存完毕!"));
        shot(w, "warehouse");

        // Sorted by code, row 0 is A1 and row 1 is B1.
        RecordSet rs = conn->query("SELECT * FROM Gy_Warehouse ORDER BY WhCode");
        QCOMPARE(rs.count(), 2);
        QCOMPARE(rs.row(0).string("deptcode"), QStringLiteral("01"));
        QCOMPARE(rs.row(0).string("warehouseattribute"), QStringLiteral("临时仓库"));
        QCOMPARE(rs.row(0).toInt("ishqgl"), 1);
        // A1's quota box was left empty: the table gets 0, while the list shows an empty cell in
        // column 010 rather than "0".
        QCOMPARE(rs.row(0).toDouble("moneyration"), 0.0);
        QCOMPARE(rs.row(0).string("pricemode"), QStringLiteral("无"));
        QVERIFY(rs.row(1).isNull("deptcode"));   // no department: NULL
        QCOMPARE(rs.row(1).toDouble("moneyration"), 1234.5);
        QCOMPARE(rs.row(1).toInt("chhsuseflag"), 0);
        const int a1 = w.findCodeRow("A1");
        // The table holds the department's code 01, the list shows its name.
        QCOMPARE(w.CzxsGrid.textMatrix(a1, w.CzxsGrid.findColumn("004")), QStringLiteral("仓储部"));
        QCOMPARE(w.CzxsGrid.textMatrix(a1, w.CzxsGrid.findColumn("010")), QString());
        QCOMPARE(w.CzxsGrid.textMatrix(w.findCodeRow("B1"), w.CzxsGrid.findColumn("004")), QString());
        // The fund quota as its number's own text, in the list and in the card.
        QCOMPARE(w.CzxsGrid.textMatrix(w.findCodeRow("B1"), w.CzxsGrid.findColumn("010")), QStringLiteral("1234.5"));

        // Rename: to its own name passes, to the other's is refused.
        w.QxCommand->click();
        // Set directly in the table, because the saves above store 0; the change below must not
        // put it back to 0.
        conn->exec("UPDATE Gy_Warehouse SET chhsuseflag = 1 WHERE WhCode = 'B1'");
        w.CzxsGrid.select(w.findCodeRow("B1"), 1);
        w.key("xg")->trigger();
        // The code identifies the stored row, so it is locked while changing.
        QVERIFY(!w.card.box(0)->Enabled());
        QCOMPARE(w.card.text(7), QStringLiteral("1234.5"));
        type(w, 1, QStringLiteral("纸张库"));
        pressSave(w, QStringLiteral("仓库名称重复!"));
        // Mode 2 is the change under way: a refused save keeps the card open with what was typed,
        // and the next lines correct it in place. A save that passes returns to mode 0.
        QCOMPARE(w.editMode(), 2);
        // 成品库 is already stored, but on B1 itself, so the duplicate check has to leave out the row
        // being changed.
        type(w, 1, QStringLiteral("成品库"));
        type(w, 6, "8888");
        pressSave(w, QString());
        QCOMPARE(w.editMode(), 0);
        rs = conn->query("SELECT telephone, chhsuseflag FROM Gy_Warehouse WHERE WhCode = 'B1'");
        QCOMPARE(rs.first().string("telephone"), QStringLiteral("8888"));
        QCOMPARE(rs.first().toInt("chhsuseflag"), 1);   // kept

        // A material names A1: it keeps prefix, attribute and area flag, and stays.
        conn->exec("INSERT INTO Gy_Material (MNumber, MName, whcode) VALUES ('M1', '铜版纸', 'A1')");
        w.CzxsGrid.select(w.findCodeRow("A1"), 1);
        w.key("xg")->trigger();
        // Use by a material locks only part of the card. The second check box stays open, and
        // lblMsg appears to go with the locked boxes.
        QVERIFY(!w.card.box(2)->Enabled() && !w.Lrcomb0->isEnabled() && !w.LrCheck1->isEnabled());
        QVERIFY(w.LrCheck2->isEnabled() && w.lblMsg->isVisible());
        type(w, 5, QStringLiteral("王五"));
        pressSave(w, QString());
        QCOMPARE(conn->scalar("SELECT manageman FROM Gy_Warehouse WHERE WhCode = 'A1'").toString(),
                 QStringLiteral("王五"));
        {
            // Two dialogs from one press, in this order: the use of the warehouse is reported only
            // after the user has confirmed the deletion.
            TestDialogScript script;
            script.message(QStringLiteral("请确认是否删除当前记录?"), kAnswerOk)
                .message(QStringLiteral("此仓库已被使用,不能删除!"));
            w.key("sc")->trigger();
        }
        QCOMPARE(count("SELECT COUNT(*) FROM Gy_Warehouse"), 2);
        // B1 is free: the card opens fully, and it can be deleted.
        w.CzxsGrid.select(w.findCodeRow("B1"), 1);
        // Opened straight after A1's locked card, so this also shows that the locks and the
        // message are taken back for a free warehouse. The card is then cancelled before the
        // deletion.
        w.key("xg")->trigger();
        QVERIFY(w.card.box(2)->Enabled() && !w.lblMsg->isVisible());
        w.QxCommand->click();
        {
            TestDialogScript script;
            script.message(QStringLiteral("请确认是否删除当前记录?"), kAnswerOk);
            w.key("sc")->trigger();
        }
        QCOMPARE(count("SELECT COUNT(*) FROM Gy_Warehouse"), 1);
        // findCodeRow gives -1 for a code not in the list, so the row has gone without a refresh
        // being pressed.
        QCOMPARE(w.findCodeRow("B1"), -1);
    }

    // A stored warehouse that a material names, opened in a window of its own: saved again
    // untouched every column stays as stored; a change cancelled writes nothing; a change of
    // the boxes it leaves open (manager, stock alert, quota) is written and the kept prefix,
    // attribute and area management stay as stored.
    void storedWarehouseInUseSavedAgain()
    {
        // The columns are filled with telling values, such as prefix ZZ and chhsuseflag 1, so that
        // a save which drops or resets one of them shows up in the comparison.
        conn->exec("INSERT INTO Gy_Warehouse (WhCode, WhName, Whprofix, deptcode, whaddress, manageman, telephone, "
                   "moneyration, remark, warehouseattribute, ishqgl, isrepertory, chhsuseflag, pricemode) VALUES "
                   "('A1', '纸张库', 'ZZ', '01', '一号楼', '张三', '5555', 1234.5, '主库', '临时仓库', 1, 0, 1, '无')");
        conn->exec("INSERT INTO Gy_Material (MNumber, MName, whcode) VALUES ('M1', '铜版纸', 'A1')");
        // Reads the row anew at each call; before is the one reading taken ahead of the window and
        // serves as the yardstick for the later ones.
        auto storedRow = [&] { return test::storedColumns(*conn, "SELECT * FROM Gy_Warehouse WHERE WhCode = 'A1'"); };
        const QStringList before = storedRow();

        Gy_Warehouse w(*frame);
        w.show();
        w.CzxsGrid.select(w.findCodeRow("A1"), 1);
        w.key("xg")->trigger();
        QVERIFY(w.lblMsg->isVisible() && !w.LrCheck1->isEnabled());
        // The card shows the department's name where the table has 01, so the untouched save has
        // to turn it back into the code to match before.
        QCOMPARE(w.card.text(3), QStringLiteral("仓储部"));
        QCOMPARE(w.card.text(7), QStringLiteral("1234.5"));
        pressSave(w, QString());
        QCOMPARE(w.editMode(), 0);
        QCOMPARE(storedRow(), before);

        test::cancelledChangeKeepsStored(w, 5, QStringLiteral("李四"), storedRow, before);
        // After the cancel the card shows the stored manager again, not the typed one.
        QCOMPARE(w.card.text(5), QStringLiteral("张三"));
        type(w, 1, QStringLiteral("纸张一库"));
        type(w, 5, QStringLiteral("李四"));
        type(w, 7, "800");
        w.LrCheck2->setChecked(true);
        pressSave(w, QString());
        // Only the four named columns may differ from before: the quota goes from 1234.5 to 800
        // and isrepertory from 0 to 1. Whatever else changed in the row fails the comparison.
        QCOMPARE(storedRow(),
                 test::withColumns(before,
                                   {QStringLiteral("WhName=纸张一库"), QStringLiteral("manageman=李四"),
                                    "moneyration=800", "isrepertory=1"}));
        const int row = w.findCodeRow("A1");
        QCOMPARE(w.CzxsGrid.textMatrix(row, w.CzxsGrid.findColumn("009")), QStringLiteral("李四"));
        QCOMPARE(w.CzxsGrid.textMatrix(row, w.CzxsGrid.findColumn("010")), QStringLiteral("800"));
    }

    // Each row has a single fault against the stored A1 纸张库, so the message can only come from the
    // check meant. C1 and 新库 are the values that clash with nothing.
    void refusals_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("department");
        QTest::addColumn<QString>("message");
        QTest::newRow("duplicate code") << "A1"
                                        << "新库"
                                        << "" << QStringLiteral("仓库编码重复!");
        QTest::newRow("duplicate name") << "C1"
                                        << "纸张库"
                                        << "" << QStringLiteral("仓库名称重复!");
        QTest::newRow("empty code") << ""
                                    << "新库"
                                    << "" << QStringLiteral("仓库编码不能为空!");
        QTest::newRow("empty name") << "C1"
                                    << ""
                                    << "" << QStringLiteral("仓库名称不能为空!");
        QTest::newRow("unknown department") << "C1"
                                            << "新库"
                                            << "99" << QStringLiteral("部门不存在,请重新输入!");
    }
    void refusals()
    {
        QFETCH(QString, code);
        QFETCH(QString, name);
        QFETCH(QString, department);
        QFETCH(QString, message);
        conn->exec("INSERT INTO Gy_Warehouse (WhCode, WhName) VALUES ('A1', '纸张库')");
        Gy_Warehouse w(*frame);
        w.key("zj")->trigger();
        type(w, 0, code);
        type(w, 1, name);
        // An empty department leaves box 3 untouched instead of typing nothing into it.
        if (!department.isEmpty())
            type(w, 3, department);
        {
            TestDialogScript script;
            script.message(message);
            w.BcCommand->click();
        }
        // Only the A1 inserted above is there: the refused card wrote nothing.
        QCOMPARE(count("SELECT COUNT(*) FROM Gy_Warehouse"), 1);
    }

    void openedByDispatch() { test::checkOpenedByDispatch<Gy_Warehouse>(QStringLiteral("Gy_Warehouse")); }
};

// The Q_OBJECT class is declared in this .cpp, so its moc output has to be included after it.
QTEST_MAIN(TstGyWarehouse)
#include "tst_gy_warehouse.moc"
