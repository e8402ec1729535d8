// The operators' warehouse rights driven as a user drives them from the
// warehouse window, on a fresh account set: granting and withdrawing one
// warehouse's operators, one operator's warehouses in the check-box tree,
// the refusals, and what the warehouse library's view KF_V_WhLimit then reads.

#include <QAction>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>
#include <QTreeWidget>

#include "common/forms/frame/library_frame.h"
#include "libs/base/gy_warehouse.h"
#include "libs/base/gy_warehouse_power.h"
#include "platform/db/connection.h"
#include "platform/dialogs/dialog_test.h"
#include "tests/support/card_test.h"
#include "tests/support/installation.h"

using namespace qorv;
using namespace qorv::rootvale;

namespace {

// Finds an operator by the code kept in Qt::UserRole, not by the text shown, since two operators
// are both called 李四. The result is nullptr when the code is not listed, which perWarehouse() uses
// to check that a withdrawn operator has gone.
QListWidgetItem* itemOf(QListWidget* list, const QString& code)
{
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->data(Qt::UserRole).toString() == code)
            return list->item(i);
    return nullptr;
}

void clickItem(QListWidget* list, const QString& code)
{
    QListWidgetItem* item = itemOf(list, code);
    // A missing code is reported with its text and ends the helper before item is used.
    QVERIFY2(item, qPrintable(code));
    // The click goes to a point in the viewport, so the item has to be scrolled into view first or
    // the point would lie outside it.
    list->scrollToItem(item);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(item).center());
}

// Types into the operator box and presses Enter.
void typeOperator(Gy_WarehousePersonPower& d, const QString& text)
{
    QLineEdit* e = d.Cmb_Person->lineEdit();
    e->setFocus();
    e->selectAll();
    QTest::keyClick(e, Qt::Key_Delete);
    for (const QChar ch : text) {
        // Chinese characters have no key code of their own, so each character travels as the text
        // of a key press sent straight to the line edit. This lets names such as 王五 be typed like
        // codes.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
        QCoreApplication::sendEvent(e, &press);
    }
    QTest::keyClick(e, Qt::Key_Return);
}

// Writes the tree's checks as one string from top to bottom: the root first, then its warehouses.
// With A1, B1 and C1 in the tree, "xx--" means the root and A1 are checked. Only a full check
// gives x, so a partly checked root would read as "-".
QString checks(Gy_WarehousePersonPower& d)
{
    QString s;
    QTreeWidgetItemIterator it(d.TreeView);
    for (; *it; ++it)
        s += (*it)->checkState(0) == Qt::Checked ? QLatin1Char('x') : QLatin1Char('-');
    return s;
}

}   // namespace

// The tests open a dialog from the warehouse window's Limit or PersonLimit key. Their checks run
// inside the callback given to script.form, while the dialog is up, so the script is always set
// before the key is triggered. What the dialog shows is then compared with Gy_Whlimit or the view.
// Warehouses A1 and B1 and the three added operators are made once; init() clears only the granted
// rights, so a test that adds a warehouse has to remove it itself.
class TstGyWarehousePower : public QObject, public test::BaseWindowFixture
{
    Q_OBJECT

    const QStringList rights = {QStringLiteral("Gy_Warehouse"), QStringLiteral("Gy_Warehouse_Edit"),
                                QStringLiteral("Gy_Warehouse_Power"), QStringLiteral("Gy_Warehouse_PersonPower")};

    // Takes the first column of each row, trimmed so that padded codes compare equal to plain
    // ones. The order is the query's own, so a comparison of several codes needs an ORDER BY.
    QStringList held(const QString& sql, const QVariantList& params = {})
    {
        QStringList out;
        for (const Row r : conn->query(sql, params))
            out << r.value(0).toString().trimmed();
        return out;
    }

private slots:
    void initTestCase()
    {
        openRootvale(QStringLiteral("DBWHP"), rights, [](Connection& c) {
            c.exec("INSERT INTO Gy_Warehouse (WhCode, WhName) VALUES ('A1', '纸张库'), ('B1', '成品库')");
        });
        // Two operators share a name; each is granted by his own entry.
        addOperator(QStringLiteral("002"), QStringLiteral("李四"), QStringLiteral("01"), QString());
        addOperator(QStringLiteral("003"), QStringLiteral("王五"), QStringLiteral("01"), QString());
        addOperator(QStringLiteral("004"), QStringLiteral("李四"), QStringLiteral("01"), QString());
    }
    void cleanupTestCase() { closeRootvale(); }
    void init()
    {
        // refusedRight() takes a right away from the user, so the full set is given back before
        // each test along with empty warehouse rights.
        conn->exec(QStringLiteral("DELETE FROM Gy_Whlimit"));
        grantOnly(rights);
    }

    // One warehouse: grant one operator, refuse him twice, grant all,
    // withdraw one and then all.
    void perWarehouse()
    {
        // Counted rather than written as 3, because the account set has operators besides the ones
        // added here.
        const int operators = count("SELECT COUNT(*) FROM Gy_Czygl");
        Gy_Warehouse w(*frame);
        w.show();
        // The selected row decides whose rights the dialog shows: B1, as its label and
        // warehouseCode() confirm.
        w.CzxsGrid.select(w.findCodeRow("B1"), 1);
        TestDialogScript script;
        script.form<Gy_WarehousePower>([&](Gy_WarehousePower& d) {
            QCOMPARE(d.Label1->text(), QStringLiteral("仓库：成品库"));
            QCOMPARE(d.warehouseCode(), QStringLiteral("B1"));
            QCOMPARE(d.List1->count(), 0);
            // List1 holds the operators already granted, none yet, and List2 all of them.
            QCOMPARE(d.List2->count(), operators);
            QCOMPARE(itemOf(d.List2, "004")->text(), QStringLiteral("  李四"));
            // Nothing selected: ">" and "<" do nothing.
            d.CmdAdd[0]->click();
            d.CmdDel[0]->click();
            QCOMPARE(d.List1->count(), 0);

            clickItem(d.List2, "004");
            d.CmdAdd[0]->click();
            QCOMPARE(d.List1->count(), 1);
            QCOMPARE(d.List1->item(0)->text(), QStringLiteral("  李四"));
            // 002 and 004 are both 李四; a grant that looked the operator up by name could store 002
            // here.
            QCOMPARE(held("SELECT czybm FROM Gy_Whlimit"), QStringList {"004"});   // the chosen one of the two
            {
                // A granted operator stays in List2 and stays selected, so a second press tries
                // the same grant again. It is refused with a message and List1 keeps its one
                // entry.
                TestDialogScript again;
                again.message(QStringLiteral("此人已存在!"));
                d.CmdAdd[0]->click();
            }
            QCOMPARE(d.List1->count(), 1);

            // 004 is already granted, yet no message is scripted: ">>" passes over him where ">"
            // would complain. Pressing it again below adds nobody twice.
            d.CmdAdd[1]->click();   // ">>": the others, silently
            QCOMPARE(d.List1->count(), operators);
            QCOMPARE(count("SELECT COUNT(*) FROM KF_V_WhLimit WHERE WhCode = 'B1'"), operators);
            // The view supplies the warehouse's name, which Gy_Whlimit is not given.
            QCOMPARE(held("SELECT WhName FROM KF_V_WhLimit WHERE Czybm = '002'"), QStringList {"成品库"});
            d.CmdAdd[1]->click();
            QCOMPARE(d.List1->count(), operators);
            test::shot(d, "warehouse_rights");

            clickItem(d.List1, "002");
            d.CmdDel[0]->click();
            QVERIFY(!itemOf(d.List1, "002"));
            // The withdrawal reaches the view at once, without the dialog being closed.
            QCOMPARE(count("SELECT COUNT(*) FROM KF_V_WhLimit WHERE Czybm = '002'"), 0);
            // Withdrawn elsewhere meanwhile: "<<" still empties the list.
            conn->exec("DELETE FROM Gy_Whlimit WHERE czybm = '003'");
            // List1 still shows 003, whose row has just been deleted, so the withdrawal meets an
            // operator with nothing left to delete.
            d.CmdDel[1]->click();
            QCOMPARE(d.List1->count(), 0);
            QCOMPARE(count("SELECT COUNT(*) FROM Gy_Whlimit"), 0);
            d.Command1->click();
        });
        w.key("Limit")->trigger();
    }

    // ">>" meeting an error half-way: the grants before it stay and are
    // listed, the error is said and nothing after it is granted.
    void grantAllFailsHalfWay()
    {
        // Both triggers refuse only operator 003, so that ">>" fails in the middle. SQLite can
        // raise the error in the trigger's body; PostgreSQL needs a function, which has to exist
        // before the trigger that names it.
        if (conn->isSqlite()) {
            conn->exec("CREATE TRIGGER tst_refuse BEFORE INSERT ON Gy_Whlimit WHEN NEW.czybm = '003' "
                       "BEGIN SELECT RAISE(ABORT, 'refused'); END");
        } else {
            conn->exec("CREATE FUNCTION tst_refuse() RETURNS trigger AS $$ BEGIN "
                       "IF NEW.czybm = '003' THEN RAISE EXCEPTION 'refused'; END IF; RETURN NEW; END $$ "
                       "LANGUAGE plpgsql");
            conn->exec("CREATE TRIGGER tst_refuse BEFORE INSERT ON Gy_Whlimit "
                       "FOR EACH ROW EXECUTE FUNCTION tst_refuse()");
        }
        // The guard also runs when a failed QCOMPARE returns early. Without it the trigger would
        // outlive this test and refuse perOperator()'s grants to 003. On PostgreSQL the trigger
        // goes before the function, because it depends on it.
        const auto dropRefusal = qScopeGuard([this] {
            conn->exec(conn->isSqlite() ? "DROP TRIGGER tst_refuse" : "DROP TRIGGER tst_refuse ON Gy_Whlimit");
            if (conn->isPostgres())
                conn->exec("DROP FUNCTION tst_refuse()");
        });
        // Grants are made in code order, so these are the operators reached before 003. At least
        // two are required, so that more than one earlier grant is shown to stay.
        const QStringList before = held("SELECT czybm FROM Gy_Czygl WHERE czybm < '003' ORDER BY czybm");
        QVERIFY(before.size() >= 2);
        Gy_Warehouse w(*frame);
        w.show();
        w.CzxsGrid.select(w.findCodeRow("B1"), 1);
        TestDialogScript script;
        script.form<Gy_WarehousePower>([&](Gy_WarehousePower& d) {
            {
                TestDialogScript failed;
                failed.message(QStringLiteral("保存过程中出现错误,请退出后重新进入!"));
                d.CmdAdd[1]->click();
            }
            QStringList listed;
            for (int i = 0; i < d.List1->count(); ++i)
                listed << d.List1->item(i)->data(Qt::UserRole).toString();
            // List and table must agree on the same codes. 004 comes after the failure and must be
            // in neither.
            QCOMPARE(listed, before);
            QCOMPARE(held("SELECT czybm FROM Gy_Whlimit WHERE whcode = 'B1' ORDER BY czybm"), before);
            d.Command1->click();
        });
        w.key("Limit")->trigger();
    }

    // Without the right the dialogs do not open.
    void refusedRight_data()
    {
        // Each toolbar key is paired with the one right it needs.
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("right");
        QTest::newRow("warehouse's operators") << "Limit"
                                               << "Gy_Warehouse_Power";
        QTest::newRow("operator's warehouses") << "PersonLimit"
                                               << "Gy_Warehouse_PersonPower";
    }
    void refusedRight()
    {
        QFETCH(QString, key);
        QFETCH(QString, right);
        // Only the right under test is missing; Gy_Warehouse stays, so a refusal comes from the
        // key's own check. No form is scripted, just the message.
        QStringList less = rights;
        less.removeAll(right);
        grantOnly(less);
        Gy_Warehouse w(*frame);
        TestDialogScript script;
        script.message(QStringLiteral("没有此功能的操作权限,请与管理员联系!"));
        w.key(key)->trigger();
    }

    // One operator: typed by code, name or both; the tree shows his rights,
    // its checks keep the root in step, and saving replaces his rights.
    void perOperator()
    {
        // The one right stored at the start: it makes 002's tree differ from 003's, and must
        // survive the save made for 003.
        conn->exec("INSERT INTO Gy_Whlimit (czybm, whcode) VALUES ('002', 'A1')");
        conn->exec("INSERT INTO Gy_Warehouse (WhCode, WhName) VALUES ('C1', '临时库')");
        // The dialog opens on the operator with the lowest code, shown as code, hyphen and name.
        const RecordSet operators = conn->query("SELECT czybm, czymc FROM Gy_Czygl ORDER BY czybm", {}, 1);
        const QString first =
            operators.first().string("czybm").trimmed() + "-" + operators.first().string("czymc").trimmed();
        Gy_Warehouse w(*frame);
        w.show();
        TestDialogScript script;
        script.form<Gy_WarehousePersonPower>([&](Gy_WarehousePersonPower& d) {
            QCOMPARE(d.Cmb_Person->currentText(), first);
            QTreeWidgetItem* root = d.TreeView->topLevelItem(0);
            QCOMPARE(root->text(0), QStringLiteral("仓库"));
            // The warehouses stand under the root by code, so child 0 is A1, child 1 is B1 and
            // child 2 is C1.
            QCOMPARE(root->childCount(), 3);
            QCOMPARE(root->child(0)->text(0), QStringLiteral("(A1)纸张库"));

            // A code or a name alone is completed to the full entry, and the tree is loaded anew
            // for that operator: A1 for 002, nothing for 003.
            typeOperator(d, "002");
            QCOMPARE(d.Cmb_Person->currentText(), QStringLiteral("002-李四"));
            QCOMPARE(checks(d), QStringLiteral("xx--"));
            typeOperator(d, QStringLiteral("王五"));
            QCOMPARE(d.Cmb_Person->currentText(), QStringLiteral("003-王五"));
            QCOMPARE(checks(d), QStringLiteral("----"));
            typeOperator(d, QStringLiteral("003-王五"));
            QCOMPARE(d.operatorCode(), QStringLiteral("003"));
            // Leaving the box reads the operator typed, as Enter does.
            d.activateWindow();
            // Qt gives keyboard focus only within the active window, so without this wait the box
            // might never lose focus when the tree is clicked.
            QVERIFY(QTest::qWaitForWindowActive(&d));
            d.Cmb_Person->setFocus();
            d.Cmb_Person->lineEdit()->selectAll();
            QTest::keyClicks(d.Cmb_Person->lineEdit(), "002");
            // Clicking the tree takes the focus from the box. The click lands on C1's row, so the
            // comparison below covers only the root, A1 and B1.
            QTest::mouseClick(d.TreeView->viewport(), Qt::LeftButton, {},
                              d.TreeView->visualItemRect(root->child(2)).center());
            QCOMPARE(d.Cmb_Person->currentText(), QStringLiteral("002-李四"));
            QCOMPARE(checks(d).left(3), QStringLiteral("xx-"));
            d.Cmb_Person->setFocus();
            d.Cmb_Person->lineEdit()->selectAll();
            QTest::keyClicks(d.Cmb_Person->lineEdit(), "999");
            {
                TestDialogScript unknown;   // once, and the tree stays
                unknown.message(QStringLiteral("无此操作员!"));
                QTest::mouseClick(d.TreeView->viewport(), Qt::LeftButton, {},
                                  d.TreeView->visualItemRect(root->child(2)).center());
            }
            // The unknown 999 does not clear the tree: 002's checks are still shown.
            QCOMPARE(checks(d).left(3), QStringLiteral("xx-"));
            {
                TestDialogScript unknown;
                unknown.message(QStringLiteral("无此操作员!"));
                // Enter on an unknown operator gives the same single message as leaving the box.
                typeOperator(d, "999");
            }
            // Back to an operator who exists and has no rights, so the checks below start from
            // "----".
            typeOperator(d, "003");

            root->child(1)->setCheckState(0, Qt::Checked);   // one warehouse checks the root
            QCOMPARE(checks(d), QStringLiteral("x-x-"));
            root->child(1)->setCheckState(0, Qt::Unchecked);   // the last one unchecks it
            QCOMPARE(checks(d), QStringLiteral("----"));
            root->setCheckState(0, Qt::Checked);   // the root checks them all
            QCOMPARE(checks(d), QStringLiteral("xxxx"));
            // The root stays checked as long as one warehouse under it is: A1 and B1 still are.
            root->child(2)->setCheckState(0, Qt::Unchecked);
            QCOMPARE(checks(d), QStringLiteral("xxx-"));
            test::shot(d, "warehouse_person_rights");
            {
                TestDialogScript saved;
                saved.message(QStringLiteral("保存完毕!"));
                d.key("bc")->trigger();
            }
            // Only the two checked warehouses are stored; the root's own check is not a right.
            QCOMPARE(held("SELECT WhCode FROM KF_V_WhLimit WHERE Czybm = '003' ORDER BY WhCode"),
                     (QStringList {"A1", "B1"}));
            QCOMPARE(held("SELECT whcode FROM Gy_Whlimit WHERE czybm = '002'"), QStringList {"A1"});   // untouched

            // A warehouse removed meanwhile fails the save: the rights stay as they were.
            conn->exec("DELETE FROM Gy_Warehouse WHERE WhCode = 'C1'");
            // The tree was filled before C1 was deleted, so its node is still there and can be
            // checked. The save then asks for a right to a warehouse that no longer exists.
            root->child(2)->setCheckState(0, Qt::Checked);
            {
                TestDialogScript failed;
                failed.message(QStringLiteral("保存过程中出现错误,程序自动恢复保存前状态!"));
                d.key("bc")->trigger();
            }
            // Saving replaces the operator's rights, so a failure has to bring back the old ones:
            // A1 and B1 from the save before, neither lost nor joined by C1.
            QCOMPARE(held("SELECT whcode FROM Gy_Whlimit WHERE czybm = '003' ORDER BY whcode"),
                     (QStringList {"A1", "B1"}));
            QCOMPARE(checks(d), QStringLiteral("xxxx"));   // the tree keeps the user's checks

            // Nothing checked withdraws every right.
            root->setCheckState(0, Qt::Unchecked);
            {
                TestDialogScript saved;
                saved.message(QStringLiteral("保存完毕!"));
                d.key("bc")->trigger();
            }
            // An empty selection is a valid save, answered with the usual message, and leaves 003
            // without a row.
            QCOMPARE(count("SELECT COUNT(*) FROM Gy_Whlimit WHERE czybm = '003'"), 0);
            d.key("tc")->trigger();
        });
        w.key("PersonLimit")->trigger();
    }
};

// As the Q_OBJECT class is declared in this .cpp, the moc output is included below it.
QTEST_MAIN(TstGyWarehousePower)
#include "tst_gy_warehouse_power.moc"
