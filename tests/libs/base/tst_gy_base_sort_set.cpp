// The classification-tree editor driven as a user drives it, on a fresh
// account set: adding classes by hierarchical code (parent, level and end
// flag kept), changing and deleting them, the code rules of the scheme, the
// refusals (duplicates, empty and too-long fields, children, members, the
// fixed customer classes, material classes a work order names), codes saved
// and parents deleted meanwhile by another user, the tree beside the list,
// and the seven keys that open the editor on their own tables.

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include "common/forms/controls/ftextbox.h"
#include "common/forms/frame/library_frame.h"
#include "common/forms/masterdata/code_tree.h"
#include "libs/base/base_set_settings.h"
#include "libs/base/gy_base_sort_set.h"
#include "libs/base/public_common.h"
#include "platform/compat/twips.h"
#include "platform/db/connection.h"
#include "platform/db/db_error.h"
#include "platform/dialogs/dialog_test.h"
#include "tests/support/card_test.h"

using namespace qorv;
using namespace qorv::rootvale;

namespace {

const BaseSortSetSettings& settingsOf(const char* key) { return *findBaseSortSet(QString::fromLatin1(key)); }

void save(Gy_BaseSortSet& w, const QString& code, const QString& name, const QString& expect)
{
    if (w.card.box(0)->Enabled())
        test::typeInCard(w, 0, code);
    test::typeInCard(w, 1, name);
    test::pressSave(w, expect);
}

void deleteCurrent(Gy_BaseSortSet& w, const QString& expect)
{
    TestDialogScript script;
    script.message(QStringLiteral("请确认是否删除当前记录?"), kAnswerOk);
    if (!expect.isEmpty())
        script.message(expect);
    w.key("sc")->trigger();
}

}   // namespace

class TstGyBaseSortSet : public QObject, public test::BaseWindowFixture
{
    Q_OBJECT

    int count(const QString& sql, const QVariantList& params = {}) { return conn->scalar(sql, params).toInt(); }
    void addClass(const char* table, const char* codeColumn, const char* nameColumn, const QString& code,
                  const QString& name, const QString& parent, int level, int endFlag = 1)
    {
        conn->exec(QStringLiteral("INSERT INTO %1 (%2, %3, ParentCode, CodeLevel, EndFlag) VALUES (?, ?, ?, ?, ?)")
                       .arg(QLatin1String(table), QLatin1String(codeColumn), QLatin1String(nameColumn)),
                   {code, name, parent, level, endFlag});
    }
    void addSupplierClass(const QString& code, const QString& name, const QString& parent, int level, int endFlag = 1)
    {
        addClass("Gy_SupplierSort", "SupplierSortCode", "SupplierSortName", code, name, parent, level, endFlag);
    }
    QString supplierClass(const QString& code, const char* column)
    {
        return conn
            ->scalar(
                QStringLiteral("SELECT %1 FROM Gy_SupplierSort WHERE SupplierSortCode = ?").arg(QLatin1String(column)),
                {code})
            .toString()
            .trimmed();
    }
    void setScheme(const char* item, const QString& scheme)
    {
        conn->exec(QStringLiteral("UPDATE Gy_CodeScheme SET codescheme = ? WHERE ItemCode = ?"),
                   {scheme, QLatin1String(item)});
    }

private slots:
    void initTestCase()
    {
        QStringList rights {QStringLiteral("Gy_Material_Edit")};
        for (const BaseSortSetSettings& s : baseSortSetSettings())
            rights << s.key << s.key + QStringLiteral("_Edit");
        openRootvale(QStringLiteral("DBCLASSES"), rights);
    }
    void cleanupTestCase() { closeRootvale(); }
    void init()
    {
        for (const char* table :
             {"Gy_Material", "Gy_Customer", "Gy_Supplier", "YW_printGD", "Kf_InvSort", "Gy_SupplierSort", "Cg_AreaSet",
              "Cg_TradeSet", "Gy_CusSort", "Xs_AreaSet", "Xs_TradeSet"})
            conn->exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)));
        setScheme("Gy_SupplierSort", QStringLiteral("222"));
    }

    // The one loading routine of the class trees: every class under its
    // parent in code order, "Cl" on a class with children; a class whose
    // parent is missing hangs under the root or fails the load, as the
    // tree asks; the extra column reaches the node hook.
    void codeTreeLoad_data()
    {
        QTest::addColumn<bool>("orphansUnderRoot");
        QTest::addColumn<bool>("childPictures");
        QTest::newRow("orphans refused") << false << true;
        QTest::newRow("orphans under the root") << true << true;
        QTest::newRow("plain pictures") << true << false;
    }
    void codeTreeLoad()
    {
        QFETCH(bool, orphansUnderRoot);
        QFETCH(bool, childPictures);
        conn->exec("INSERT INTO Kf_InvSort (InvSortCode, InvSortName, ParentCode, CodeLevel, EndFlag) VALUES "
                   "('01', '纸张', '', 1, 0), ('0101', '铜版纸', '01', 2, 1), ('02', '油墨', '', 1, 1), "
                   "('0901', '无主', '09', 2, 1)");
        QTreeWidget view;
        CodeTree tree(&view, QStringLiteral("库存物料分类"));
        CodeTreeTable classes(QStringLiteral("Kf_InvSort"), QStringLiteral("InvSortCode"),
                              QStringLiteral("InvSortName"));
        classes.orphansUnderRoot = orphansUnderRoot;
        classes.childPictures = childPictures;
        classes.extraColumn = QStringLiteral("CodeLevel");
        QStringList seen;
        const auto each = [&seen](QTreeWidgetItem* n, const Row& r) {
            seen << CodeTree::key(n) + QLatin1Char(':') + QString::number(r.toInt("Extra"));
        };
        if (!orphansUnderRoot) {
            QVERIFY_THROWS_EXCEPTION(DbError, tree.load(*conn, classes, each));
            return;
        }
        tree.load(*conn, classes, each);
        QCOMPARE(seen, (QStringList {"T01:1", "T0101:2", "T02:1", "T0901:2"}));
        QCOMPARE(tree.root()->text(0), QStringLiteral("库存物料分类"));
        QVERIFY(tree.root()->isExpanded());
        QCOMPARE(tree.codeNode("0101")->parent(), tree.codeNode("01"));
        QCOMPARE(tree.codeNode("0901")->parent(), tree.root());
        QCOMPARE(tree.codeNode("0101")->text(0), QStringLiteral("(0101)铜版纸"));
        QCOMPARE(CodeTree::picture(tree.codeNode("01")), childPictures ? QStringLiteral("Cl") : QStringLiteral("C"));
        QCOMPARE(CodeTree::picture(tree.codeNode("02")), QStringLiteral("C"));
        QCOMPARE(CodeTree::picture(tree.root()), QStringLiteral("T"));
    }

    // Add a class, its child and grandchild; the parent's end flag, the
    // tree and the list follow. Change a name; delete from the leaves up.
    // Tab runs the design's order, pressed as the keyboard does: the name box, the code box, the
    // list, the tree, 保存, 取消; Shift+Tab the same way back.
    void tabOrder_data()
    {
        QTest::addColumn<QString>("key");
        QTest::newRow("material classes") << "Gy_MateSort";
        QTest::newRow("supplier classes") << "Gy_SupplierSort";
    }
    void tabOrder()
    {
        QFETCH(QString, key);
        Gy_BaseSortSet w(*frame, settingsOf(key.toLatin1().constData()));
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.activateWindow();
        w.key("zj")->trigger();
        const auto named = [&w](QWidget* f) {
            const QList<QPair<QWidget*, QString>> controls = {{w.card.box(1), "name"}, {w.card.box(0), "code"},
                                                              {&w.CzxsGrid, "list"},   {w.TreeView, "tree"},
                                                              {w.BcCommand, "保存"},   {w.QxCommand, "取消"}};
            for (const auto& [c, name] : controls)
                if (f && (f == c || c->isAncestorOf(f)))
                    return name;
            return f ? QString::fromLatin1(f->metaObject()->className()) : QStringLiteral("none");
        };
        w.card.box(1)->setFocus();
        QCoreApplication::processEvents();
        QStringList tab {named(QApplication::focusWidget())};
        for (int k = 0; k < 5; ++k) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            tab << named(QApplication::focusWidget());
        }
        QCOMPARE(tab, (QStringList {"name", "code", "list", "tree", "保存", "取消"}));
        QStringList back {tab.last()};
        for (int k = 0; k < 5; ++k) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
            back << named(QApplication::focusWidget());
        }
        QCOMPARE(back, (QStringList {"取消", "保存", "tree", "list", "code", "name"}));
    }

    void addChangeDelete()
    {
        Gy_BaseSortSet w(*frame, settingsOf("Gy_SupplierSort"));
        w.show();
        QCOMPARE(w.windowTitle(), QStringLiteral("供应商分类设置"));
        QCOMPARE(w.Lbl_codescheme->text(), QStringLiteral("** ** **"));
        QCOMPARE(w.card.label(0)->text(), QStringLiteral("供应商分类编码:"));
        QCOMPARE(w.card.label(1)->text(), QStringLiteral("供应商分类名称:"));
        QCOMPARE(w.tree().root()->text(0), QStringLiteral("供应商分类"));
        QCOMPARE(w.tree().root()->childCount(), 0);
        QCOMPARE(w.labHJ->text(), QStringLiteral(" "));

        w.key("zj")->trigger();
        save(w, " 01 ", "纸张供应商", QStringLiteral("保存完毕!"));
        QCOMPARE(w.editMode(), 1);
        QCOMPARE(w.card.text(0), QString());
        save(w, "0101", "国内纸张", QStringLiteral("保存完毕!"));
        save(w, "0102", "进口纸张", QStringLiteral("保存完毕!"));
        save(w, "010101", "华南", QStringLiteral("保存完毕!"));

        const RecordSet rs = conn->query(QStringLiteral(
            "SELECT SupplierSortCode, ParentCode, CodeLevel, EndFlag FROM Gy_SupplierSort ORDER BY SupplierSortCode"));
        QCOMPARE(rs.count(), 4);
        const QStringList expected = {"01||1|0", "0101|01|2|0", "010101|0101|3|1", "0102|01|2|1"};
        for (int i = 0; i < rs.count(); ++i)
            QCOMPARE(QStringLiteral("%1|%2|%3|%4")
                         .arg(rs.row(i).string("SupplierSortCode").trimmed(), rs.row(i).string("ParentCode").trimmed())
                         .arg(rs.row(i).toInt("CodeLevel"))
                         .arg(rs.row(i).toInt("EndFlag")),
                     expected[i]);
        QCOMPARE(w.labHJ->text(), QStringLiteral("共有记录: 4 条"));
        const int row0101 = w.findCodeRow("0101");
        QCOMPARE(w.CzxsGrid.textMatrix(row0101, w.CzxsGrid.findColumn("003")), QStringLiteral("2"));
        QCOMPARE(w.CzxsGrid.textMatrix(row0101, w.CzxsGrid.findColumn("004")), QStringLiteral("0"));
        // The end flag reads as a tick: none on a class with subclasses, one on a leaf.
        QCOMPARE(w.CzxsGrid.textDisplay(row0101, w.CzxsGrid.findColumn("004")), QString());
        QCOMPARE(w.CzxsGrid.textDisplay(w.findCodeRow("0102"), w.CzxsGrid.findColumn("004")), QStringLiteral("√"));

        // The new node hangs under its parent and is the current one.
        QTreeWidgetItem* grandchild = w.tree().codeNode("010101");
        QVERIFY(grandchild);
        QCOMPARE(grandchild->parent(), w.tree().codeNode("0101"));
        QCOMPARE(grandchild->text(0), QStringLiteral("(010101)华南"));
        QCOMPARE(CodeTree::picture(grandchild), QStringLiteral("C"));
        QCOMPARE(w.TreeView->currentItem(), grandchild);
        QVERIFY(w.tree().codeNode("0101")->isExpanded());
        test::shot(w, "class_tree");

        // Change: only the name (and the node's text).
        w.QxCommand->click();
        w.CzxsGrid.select(w.findCodeRow("01"), 1);
        w.key("xg")->trigger();
        QCOMPARE(w.editMode(), 2);
        QVERIFY(!w.card.box(0)->Enabled());
        test::typeInCard(w, 1, QStringLiteral("纸品供应商"));
        test::pressSave(w, QString());
        QCOMPARE(w.editMode(), 0);
        QCOMPARE(supplierClass("01", "SupplierSortName"), QStringLiteral("纸品供应商"));
        QCOMPARE(supplierClass("01", "EndFlag"), QStringLiteral("0"));
        QCOMPARE(w.tree().codeNode("01")->text(0), QStringLiteral("(01)纸品供应商"));

        // Delete: a class with children is refused; deleting one of two
        // children keeps the parent's flag, the last child sets it back.
        deleteCurrent(w, QStringLiteral("该项有下级,不能删除!"));
        QCOMPARE(count("SELECT COUNT(*) FROM Gy_SupplierSort"), 4);
        w.CzxsGrid.select(w.findCodeRow("010101"), 1);
        deleteCurrent(w, QString());
        QCOMPARE(supplierClass("0101", "EndFlag"), QStringLiteral("1"));
        QVERIFY(!w.tree().codeNode("010101"));
        QCOMPARE(w.labHJ->text(), QStringLiteral("共有记录: 3 条"));
        w.CzxsGrid.select(w.findCodeRow("0101"), 1);
        deleteCurrent(w, QString());
        QCOMPARE(supplierClass("01", "EndFlag"), QStringLiteral("0"));
        w.CzxsGrid.select(w.findCodeRow("0102"), 1);
        deleteCurrent(w, QString());
        QCOMPARE(supplierClass("01", "EndFlag"), QStringLiteral("1"));
        QCOMPARE(CodeTree::picture(w.tree().codeNode("01")), QStringLiteral("C"));
        w.CzxsGrid.select(w.findCodeRow("01"), 1);
        deleteCurrent(w, QString());
        QCOMPARE(count("SELECT COUNT(*) FROM Gy_SupplierSort"), 0);
        QCOMPARE(w.labHJ->text(), QStringLiteral(" "));
    }

    // A stored class of each key, opened in a fresh window as the list opens
    // it: a rename to another class's name is refused (material classes may
    // share one); a rename writes the name alone, and the tree, the list and
    // the records of the class (which name it by code) show it. A child added
    // and removed moves the parent's end flag; a class with children or a
    // member is not deleted; a class deleted meanwhile is reported and the
    // window stays in modify.
    void storedClassChangedAgain_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("memberTable");    // where a record of the class 0301 is
        QTest::addColumn<QString>("memberColumn");   // its column that names the class
        QTest::addColumn<QString>("shownColumn");    // the class's name in the record's view
        QTest::addColumn<bool>("uniqueNames");
        const struct
        {
            const char *row, *key, *table, *column, *shown;
            bool unique;
        } rows[] = {
            {"material classes", "Gy_MateSort", "Gy_Material", "invsortcode", "invsortname", false},
            {"supplier classes", "Gy_SupplierSort", "Gy_Supplier", "suppliersort", "suppliersortname", true},
            {"supplier areas", "Gy_areasort", "Gy_Supplier", "areacode", "areaname", true},
            {"supplier trades", "Gy_Tradesort", "Gy_Supplier", "tradecode", "tradename", true},
            {"customer classes", "Gy_CusSortSet", "Gy_Customer", "CusSortCode", "CusSortName", true},
            {"customer areas", "Gy_B_AreaSet", "Gy_Customer", "Areacode", "Areaname", true},
            {"customer trades", "Gy_B_TradeSet", "Gy_Customer", "Tradecode", "Tradename", true},
        };
        for (const auto& r : rows)
            QTest::newRow(r.row) << QString::fromLatin1(r.key) << QString::fromLatin1(r.table)
                                 << QString::fromLatin1(r.column) << QString::fromLatin1(r.shown) << r.unique;
    }
    void storedClassChangedAgain()
    {
        QFETCH(QString, key);
        QFETCH(QString, memberTable);
        QFETCH(QString, memberColumn);
        QFETCH(QString, shownColumn);
        QFETCH(bool, uniqueNames);
        // The member's own code and name columns, and its view with the names of its codes.
        const bool material = memberTable == QLatin1String("Gy_Material");
        const bool supplier = memberTable == QLatin1String("Gy_Supplier");
        const QString memberCode = material ? "MNumber" : supplier ? "SupplierCode" : "CusCode";
        const QString memberName = material ? "MName" : supplier ? "SupplierName" : "CusName";
        const QString memberView = material ? "Gy_V_material" : supplier ? "Gy_V_Supplier" : "Gy_V_Customer";
        const QString memberSql = QStringLiteral("INSERT INTO %1 (%2, %3, %4) VALUES ('R1', '甲', '0301')")
                                      .arg(memberTable, memberCode, memberName, memberColumn);
        const QString shownSql =
            QStringLiteral("SELECT %1 FROM %2 WHERE %3 = 'R1'").arg(shownColumn, memberView, memberCode);
        const BaseSortSetSettings& s = settingsOf(qPrintable(key));
        const QString table = s.str_TableName;
        const QString codeColumn = s.str_SortCode;
        const QString nameColumn = s.str_SortName;
        const auto seed = [&](const QString& code, const QString& name, const QString& parent, int level, int end) {
            conn->exec(QStringLiteral("INSERT INTO %1 (%2, %3, ParentCode, CodeLevel, EndFlag) VALUES (?, ?, ?, ?, ?)")
                           .arg(table, codeColumn, nameColumn),
                       {code, name, parent, level, end});
        };
        // "name|parent|level|end flag" of a stored class; empty when it is gone.
        const auto stored = [&](const QString& code) {
            const RecordSet rs =
                conn->query(QStringLiteral("SELECT %1, ParentCode, CodeLevel, EndFlag FROM %2 WHERE %3 = ?")
                                .arg(nameColumn, table, codeColumn),
                            {code});
            if (rs.isEmpty())
                return QString();
            const Row r = rs.first();
            return QStringLiteral("%1|%2|%3|%4")
                .arg(r.value(0).toString().trimmed(), r.value(1).toString().trimmed())
                .arg(r.value(2).toInt())
                .arg(r.value(3).toInt());
        };
        seed("03", QStringLiteral("纸张类"), "", 1, 0);
        seed("0301", QStringLiteral("铜版纸类"), "03", 2, 1);
        seed("04", QStringLiteral("油墨类"), "", 1, 1);
        conn->exec(memberSql);

        Gy_BaseSortSet w(*frame, s);
        w.show();
        QCOMPARE(w.tree().codeNode("0301")->parent(), w.tree().codeNode("03"));
        w.CzxsGrid.select(w.findCodeRow("0301"), 1);
        w.key("xg")->trigger();
        QCOMPARE(w.editMode(), 2);
        QVERIFY(!w.card.box(0)->Enabled());
        QCOMPARE(w.card.text(0), QStringLiteral("0301"));
        QCOMPARE(w.card.text(1), QStringLiteral("铜版纸类"));

        // Another class's name.
        test::typeInCard(w, 1, QStringLiteral("油墨类"));
        test::pressSave(w, uniqueNames ? s.str_Label + QStringLiteral("名称重复!") : QString());
        if (uniqueNames) {
            QCOMPARE(w.editMode(), 2);
            QCOMPARE(stored("0301"), QStringLiteral("铜版纸类|03|2|1"));
        } else {
            QCOMPARE(w.editMode(), 0);
            QCOMPARE(stored("0301"), QStringLiteral("油墨类|03|2|1"));
            w.key("xg")->trigger();
        }

        // A name of its own: the name alone is written, and shows everywhere.
        test::typeInCard(w, 1, QStringLiteral("涂布纸类"));
        test::pressSave(w, QString());
        QCOMPARE(w.editMode(), 0);
        QCOMPARE(stored("0301"), QStringLiteral("涂布纸类|03|2|1"));
        QCOMPARE(stored("03"), QStringLiteral("纸张类||1|0"));
        QCOMPARE(stored("04"), QStringLiteral("油墨类||1|1"));
        QCOMPARE(w.tree().codeNode("0301")->text(0), QStringLiteral("(0301)涂布纸类"));
        QCOMPARE(w.tree().codeNode("0301")->parent(), w.tree().codeNode("03"));
        const int nameCol = w.CzxsGrid.findColumn("002");
        QCOMPARE(w.CzxsGrid.textMatrix(w.findCodeRow("0301"), nameCol), QStringLiteral("涂布纸类"));
        QCOMPARE(conn->scalar(shownSql).toString().trimmed(), QStringLiteral("涂布纸类"));

        // A child of the renamed class, then the deletes from the leaf up.
        w.key("zj")->trigger();
        save(w, "030101", QStringLiteral("进口涂布纸"), QStringLiteral("保存完毕!"));
        QCOMPARE(stored("030101"), QStringLiteral("进口涂布纸|0301|3|1"));
        QCOMPARE(stored("0301"), QStringLiteral("涂布纸类|03|2|0"));
        QCOMPARE(w.tree().codeNode("030101")->parent(), w.tree().codeNode("0301"));
        w.QxCommand->click();
        w.CzxsGrid.select(w.findCodeRow("0301"), 1);
        deleteCurrent(w, QStringLiteral("该项有下级,不能删除!"));
        QCOMPARE(stored("0301"), QStringLiteral("涂布纸类|03|2|0"));
        w.CzxsGrid.select(w.findCodeRow("030101"), 1);
        deleteCurrent(w, QString());
        QCOMPARE(stored("030101"), QString());
        QCOMPARE(stored("0301"), QStringLiteral("涂布纸类|03|2|1"));
        w.CzxsGrid.select(w.findCodeRow("0301"), 1);
        deleteCurrent(w, QStringLiteral("该") + s.str_Label + QStringLiteral("已被使用,不能删除!"));
        QCOMPARE(stored("0301"), QStringLiteral("涂布纸类|03|2|1"));
        QVERIFY(w.tree().codeNode("0301"));
        conn->exec(QStringLiteral("DELETE FROM %1").arg(memberTable));
        deleteCurrent(w, QString());
        QCOMPARE(stored("0301"), QString());
        QCOMPARE(stored("03"), QStringLiteral("纸张类||1|1"));
        QVERIFY(!w.tree().codeNode("0301"));
        QCOMPARE(w.findCodeRow("0301"), -1);

        // Deleted by another workstation while open for a change.
        w.CzxsGrid.select(w.findCodeRow("04"), 1);
        w.key("xg")->trigger();
        test::typeInCard(w, 1, QStringLiteral("水墨类"));
        conn->exec(QStringLiteral("DELETE FROM %1 WHERE %2 = '04'").arg(table, codeColumn));
        test::pressSave(w, QStringLiteral("该记录已经被删除,请刷新当前数据!"));
        QCOMPARE(w.editMode(), 2);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)), 1);
    }

    // The code rules of the scheme: the level is the first running total
    // equal to the code's length; below the first level the parent must be
    // listed. A refused code writes nothing.
    void codeRules_data()
    {
        QTest::addColumn<QString>("scheme");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("message");   // empty: saved
        QTest::addColumn<QString>("parent");
        QTest::addColumn<int>("level");
        const QString illegal = QStringLiteral("非法编码方式!  ");
        const QString noParent = QStringLiteral("没有上级编码!  ");
        QTest::newRow("222 first level") << "222"
                                         << "02"
                                         << ""
                                         << "" << 1;
        QTest::newRow("222 second level") << "222"
                                          << "0101"
                                          << ""
                                          << "01" << 2;
        QTest::newRow("222 between two levels") << "222"
                                                << "010" << illegal << "" << 0;
        QTest::newRow("222 below the last level") << "222"
                                                  << "01010101" << illegal << "" << 0;
        QTest::newRow("222 parent not listed") << "222"
                                               << "0301" << noParent << "" << 0;
        QTest::newRow("202 two characters: level 1") << "202"
                                                     << "03"
                                                     << ""
                                                     << "" << 1;
        QTest::newRow("202 four characters: level 3") << "202"
                                                      << "0105"
                                                      << ""
                                                      << "01" << 3;
        QTest::newRow("022 first level empty") << "022"
                                               << "03" << noParent << "" << 0;
        QTest::newRow("empty scheme") << ""
                                      << "03" << illegal << "" << 0;
        QTest::newRow("non-digit level counts 0") << "2x2"
                                                  << "0107"
                                                  << ""
                                                  << "01" << 3;
    }
    void codeRules()
    {
        QFETCH(QString, scheme);
        QFETCH(QString, code);
        QFETCH(QString, message);
        QFETCH(QString, parent);
        QFETCH(int, level);
        setScheme("Gy_SupplierSort", scheme);
        addSupplierClass("01", "纸张供应商", "", 1);
        Gy_BaseSortSet w(*frame, settingsOf("Gy_SupplierSort"));
        w.key("zj")->trigger();
        save(w, code, QStringLiteral("新分类"), message.isEmpty() ? QStringLiteral("保存完毕!") : message);
        if (!message.isEmpty()) {
            QCOMPARE(count("SELECT COUNT(*) FROM Gy_SupplierSort"), 1);
            QCOMPARE(w.card.text(0), code);   // the input stays for correcting
            return;
        }
        QCOMPARE(supplierClass(code, "ParentCode"), parent);
        QCOMPARE(supplierClass(code, "CodeLevel"), QString::number(level));
        QCOMPARE(supplierClass("01", "EndFlag"), parent == "01" ? QStringLiteral("0") : QStringLiteral("1"));
    }

    // Without check rule 3 on box 0 in the layout no code is checked: a code of no level, or
    // one whose parent is not listed, is stored with level 0 and no parent, the tree untouched.
    void codeWithoutTheLayoutsCheck_data()
    {
        QTest::addColumn<QString>("code");
        QTest::newRow("parent not listed") << "0301";
        QTest::newRow("length of no level") << "010";
        QTest::newRow("first-level code") << "02";
    }
    void codeWithoutTheLayoutsCheck()
    {
        QFETCH(QString, code);
        addSupplierClass("01", "纸张供应商", "", 1);
        const QString rule = QStringLiteral("UPDATE Xt_text_input SET judge_type = %1 "
                                            "WHERE Text_Group_Code = 'Gy_SupplierSort' AND text_index = 0");
        QCOMPARE(conn->scalar("SELECT judge_type FROM Xt_text_input WHERE Text_Group_Code = 'Gy_SupplierSort' "
                              "AND text_index = 0")
                     .toInt(),
                 3);
        conn->exec(rule.arg(0));
        {
            Gy_BaseSortSet w(*frame, settingsOf("Gy_SupplierSort"));
            w.key("zj")->trigger();
            save(w, code, QStringLiteral("新分类"), QStringLiteral("保存完毕!"));
        }
        conn->exec(rule.arg(3));
        QCOMPARE(supplierClass(code, "ParentCode"), QString());
        QCOMPARE(supplierClass(code, "CodeLevel"), QStringLiteral("0"));
        QCOMPARE(supplierClass("01", "EndFlag"), QStringLiteral("1"));
    }

    // Each refusal shows its message, writes nothing and stays in add mode.
    void refusals_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("message");
        QTest::newRow("duplicate code") << "01"
                                        << "新分类" << QStringLiteral("供应商分类编码重复!");
        QTest::newRow("duplicate code with blanks") << " 01 "
                                                    << "新分类" << QStringLiteral("供应商分类编码重复!");
        QTest::newRow("duplicate name") << "02"
                                        << "纸张供应商" << QStringLiteral("供应商分类名称重复!");
        QTest::newRow("empty code") << ""
                                    << "新分类" << QStringLiteral("供应商分类编码不能为空!");
        QTest::newRow("empty name") << "02"
                                    << "" << QStringLiteral("供应商分类名称不能为空!");
    }
    void refusals()
    {
        QFETCH(QString, code);
        QFETCH(QString, name);
        QFETCH(QString, message);
        addSupplierClass("01", "纸张供应商", "", 1);
        Gy_BaseSortSet w(*frame, settingsOf("Gy_SupplierSort"));
        w.key("zj")->trigger();
        save(w, code, name, message);
        QCOMPARE(count("SELECT COUNT(*) FROM Gy_SupplierSort"), 1);
        QCOMPARE(w.editMode(), 1);
    }

    // A name too long for its column is refused and named by its box.
    void tooLongName()
    {
        conn->exec(
            "UPDATE Xt_text_input SET text_length = 0 WHERE Text_Group_Code = 'Gy_SupplierSort' AND text_index = 1");
        Gy_BaseSortSet w(*frame, settingsOf("Gy_SupplierSort"));
        w.key("zj")->trigger();
        save(w, "01", QString(60, QChar(0x7EB8)), QStringLiteral("“供应商分类名称”的内容太长"));
        conn->exec(
            "UPDATE Xt_text_input SET text_length = 50 WHERE Text_Group_Code = 'Gy_SupplierSort' AND text_index = 1");
        QCOMPARE(count("SELECT COUNT(*) FROM Gy_SupplierSort"), 0);
    }

    // The place found by a code check stays while the code is unchanged:
    // after a refused name only the name is retyped. A new code is checked
    // again, and a first-level code after a refused deeper one has no parent.
    void placeKeptUntilTheCodeChanges()
    {
        addSupplierClass("01", "纸张供应商", "", 1);
        addSupplierClass("02", "油墨供应商", "", 1);
        Gy_BaseSortSet w(*frame, settingsOf("Gy_SupplierSort"));
        w.key("zj")->trigger();
        save(w, "0101", "油墨供应商", QStringLiteral("供应商分类名称重复!"));
        QCOMPARE(w.pendingParentCode(), QStringLiteral("01"));
        test::typeInCard(w, 1, QStringLiteral("国内纸张"));
        test::pressSave(w, QStringLiteral("保存完毕!"));
        QCOMPARE(supplierClass("0101", "ParentCode"), QStringLiteral("01"));
        QCOMPARE(supplierClass("0101", "CodeLevel"), QStringLiteral("2"));

        save(w, "0301", "胶水", QStringLiteral("没有上级编码!  "));
        save(w, "03", "胶水供应商", QStringLiteral("保存完毕!"));
        QCOMPARE(supplierClass("03", "ParentCode"), QString());
        QCOMPARE(count("SELECT COUNT(*) FROM Gy_SupplierSort WHERE EndFlag = 0"), 1);   // only 01
    }

    // Material classes may share a name; a class that a work order names
    // as its product kind, or that a material belongs to, is not deleted.
    void materialClasses()
    {
        Gy_BaseSortSet w(*frame, settingsOf("Gy_MateSort"));
        QCOMPARE(w.Lbl_codescheme->text(), QStringLiteral("** ** ** **"));
        w.key("zj")->trigger();
        save(w, "01", "纸张", QStringLiteral("保存完毕!"));
        save(w, "02", "纸张", QStringLiteral("保存完毕!"));
        save(w, "03", "画册", QStringLiteral("保存完毕!"));
        QCOMPARE(count("SELECT COUNT(*) FROM Kf_InvSort WHERE InvSortName = '纸张'"), 2);

        conn->exec("INSERT INTO YW_printGD (scdh, yjzl) VALUES ('GD001', '画册')");
        conn->exec("INSERT INTO Gy_Material (MNumber, MName, invsortcode) VALUES ('M1', '铜版纸', '01')");
        w.QxCommand->click();
        w.CzxsGrid.select(w.findCodeRow("03"), 1);
        deleteCurrent(w, QStringLiteral("该物料分类已使用,不能删除!"));
        w.CzxsGrid.select(w.findCodeRow("01"), 1);
        deleteCurrent(w, QStringLiteral("该物料分类已被使用,不能删除!"));
        QCOMPARE(count("SELECT COUNT(*) FROM Kf_InvSort"), 3);
        w.CzxsGrid.select(w.findCodeRow("02"), 1);
        deleteCurrent(w, QString());
        QCOMPARE(count("SELECT COUNT(*) FROM Kf_InvSort"), 2);
    }

    // The customer classes 01 and 02 open for viewing but are neither
    // changed nor deleted; other classes are.
    void fixedCustomerClasses()
    {
        for (const char* code : {"01", "02", "03"})
            addClass("Gy_CusSort", "CusSortCode", "CusSortName", QString::fromLatin1(code),
                     QStringLiteral("分类") + QString::fromLatin1(code), "", 1);
        Gy_BaseSortSet w(*frame, settingsOf("Gy_CusSortSet"));
        w.CzxsGrid.select(w.findCodeRow("01"), 1);
        w.key("xg")->trigger();
        test::typeInCard(w, 1, QStringLiteral("零售客户"));
        test::pressSave(w, QStringLiteral("系统默认分类，不允许修改!"));
        QCOMPARE(w.editMode(), 2);
        w.QxCommand->click();
        w.CzxsGrid.select(w.findCodeRow("02"), 1);
        deleteCurrent(w, QStringLiteral("系统默认分类，不允许删除!"));
        QCOMPARE(count("SELECT COUNT(*) FROM Gy_CusSort"), 3);
        QCOMPARE(conn->scalar("SELECT CusSortName FROM Gy_CusSort WHERE CusSortCode = '01'").toString(),
                 QStringLiteral("分类01"));
        w.CzxsGrid.select(w.findCodeRow("03"), 1);
        w.key("xg")->trigger();
        test::typeInCard(w, 1, QStringLiteral("批发客户"));
        test::pressSave(w, QString());
        conn->exec("INSERT INTO Gy_Customer (CusCode, CusName, CusSortCode) VALUES ('C1', '甲公司', '03')");
        deleteCurrent(w, QStringLiteral("该客户分类已被使用,不能删除!"));
        conn->exec("DELETE FROM Gy_Customer");
        deleteCurrent(w, QString());
        QCOMPARE(count("SELECT COUNT(*) FROM Gy_CusSort"), 2);
    }

    // Another user saves the same code, or deletes the parent, between the
    // window's checks and its write: nothing of this save is written.
    void changedMeanwhile_data()
    {
        QTest::addColumn<QString>("otherSql");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("rows");
        QTest::newRow("same code")
            << "INSERT INTO Gy_SupplierSort (SupplierSortCode, SupplierSortName) VALUES ('02', '别人的')"
            << "02" << QStringLiteral("供应商分类编码重复!") << 2;
        QTest::newRow("parent deleted") << "DELETE FROM Gy_SupplierSort WHERE SupplierSortCode = '01'"
                                        << "0101" << QStringLiteral("没有上级编码!  ") << 0;
    }
    void changedMeanwhile()
    {
        QFETCH(QString, otherSql);
        QFETCH(QString, code);
        QFETCH(QString, message);
        QFETCH(int, rows);
        addSupplierClass("01", "纸张供应商", "", 1);
        Connection other = inst->openAsSuite(db);
        // A second workstation acts between this window's checks and its write.
        test::Racing<Gy_BaseSortSet> w(other, otherSql, {}, *frame, settingsOf("Gy_SupplierSort"));
        w.key("zj")->trigger();
        save(w, code, QStringLiteral("我的分类"), message);
        QCOMPARE(count("SELECT COUNT(*) FROM Gy_SupplierSort"), rows);
        QCOMPARE(count("SELECT COUNT(*) FROM Gy_SupplierSort WHERE SupplierSortName = '我的分类'"), 0);
        QCOMPARE(w.editMode(), 1);
    }

    // Tree and list follow each other; nodes show whether they have
    // children and whether they are open; refresh closes the tree again.
    void treeAndList()
    {
        addSupplierClass("01", "纸张供应商", "", 1, 0);
        addSupplierClass("0101", "国内纸张", "01", 2);
        addSupplierClass("02", "油墨供应商", "", 1);
        Gy_BaseSortSet w(*frame, settingsOf("Gy_SupplierSort"));
        w.show();
        QTreeWidgetItem* n01 = w.tree().codeNode("01");
        QCOMPARE(CodeTree::picture(n01), QStringLiteral("Cl"));
        QCOMPARE(CodeTree::picture(w.tree().codeNode("02")), QStringLiteral("C"));
        QVERIFY(w.tree().root()->isExpanded() && !n01->isExpanded());
        n01->setExpanded(true);
        QCOMPARE(CodeTree::picture(n01), QStringLiteral("O"));
        n01->setExpanded(false);
        QCOMPARE(CodeTree::picture(n01), QStringLiteral("Cl"));
        QCOMPARE(CodeTree::picture(w.tree().root()), QStringLiteral("T"));

        // A node click makes its class the list's current row.
        auto clickNode = [&](QTreeWidgetItem* n) {
            w.TreeView->scrollToItem(n);
            QTest::mouseClick(w.TreeView->viewport(), Qt::LeftButton, {}, w.TreeView->visualItemRect(n).center());
        };
        clickNode(w.tree().codeNode("02"));
        QCOMPARE(w.CzxsGrid.row(), w.findCodeRow("02"));
        clickNode(w.tree().root());
        QCOMPARE(w.CzxsGrid.row(), w.findCodeRow("02"));   // the root finds no row
        // A list click selects the node and gives the tree the focus.
        w.CzxsGrid.select(w.findCodeRow("0101"), 1);
        emit w.CzxsGrid.click();
        QCOMPARE(w.TreeView->currentItem(), w.tree().codeNode("0101"));
        QCOMPARE(w.focusWidget(), w.TreeView);

        // Add starts empty whatever is selected; the new node joins its parent.
        w.key("zj")->trigger();
        QCOMPARE(w.card.text(0), QString());
        save(w, "0201", "进口油墨", QStringLiteral("保存完毕!"));
        QCOMPARE(w.tree().codeNode("0201")->parent(), w.tree().codeNode("02"));
        w.QxCommand->click();
        w.key("sx")->trigger();
        QCOMPARE(CodeTree::picture(w.tree().codeNode("02")), QStringLiteral("Cl"));
        QVERIFY(!w.tree().codeNode("02")->isExpanded());

        // A window made smaller springs back to 10000 x 7000 twips.
        w.resize(100, 100);
        QCOMPARE(w.size(), QSize(twipsToPixels(10000), twipsToPixels(7000)));
    }

    // The window does not open without its scheme or with a class whose
    // parent is not an earlier class; the key then shows the not-finished message.
    void loadFails_data()
    {
        QTest::addColumn<QString>("broken");
        QTest::addColumn<QString>("repair");
        QTest::newRow("no scheme row")
            << "DELETE FROM Gy_CodeScheme WHERE ItemCode = 'Gy_SupplierSort'"
            << "INSERT INTO Gy_CodeScheme (ItemCode, itemname, maxlevel, maxlength, codescheme) "
               "VALUES ('Gy_SupplierSort', '供应商分类', 4, 12, '222')";
        QTest::newRow("orphan class") << "INSERT INTO Gy_SupplierSort (SupplierSortCode, SupplierSortName, ParentCode) "
                                         "VALUES ('0901', '孤儿', '09')"
                                      << "DELETE FROM Gy_SupplierSort";
    }
    void loadFails()
    {
        QFETCH(QString, broken);
        QFETCH(QString, repair);
        conn->exec(broken);
        bool threw = false;
        try {
            Gy_BaseSortSet w(*frame, settingsOf("Gy_SupplierSort"));
        } catch (const DbError&) {
            threw = true;
        }
        QVERIFY(threw);
        QString error;
        QVERIFY2(rootvaleFrame().InitLibrary(&error), qPrintable(error));
        {
            TestDialogScript script;
            script.message(QStringLiteral("此项系统功能有待完善!"));
            PublicCommon().Zxxymk(QStringLiteral("Gy_SupplierSort"));
        }
        conn->exec(repair);
    }

    // Each key opens the editor on its own table, scheme and captions.
    void keysOpenTheEditor_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("codeCaption");
        QTest::addColumn<QString>("stars");
        QTest::newRow("material") << "Gy_MateSort"
                                  << "物料分类设置"
                                  << "Kf_InvSort"
                                  << "物料分类编码:"
                                  << "** ** ** **";
        QTest::newRow("supplier") << "Gy_SupplierSort"
                                  << "供应商分类设置"
                                  << "Gy_SupplierSort"
                                  << "供应商分类编码:"
                                  << "** ** **";
        QTest::newRow("supplier area") << "Gy_areasort"
                                       << "供应商地区分类设置"
                                       << "Cg_AreaSet"
                                       << "供应商地区分类编码:"
                                       << "** ** **";
        QTest::newRow("supplier trade") << "Gy_Tradesort"
                                        << "供应商行业分类设置"
                                        << "Cg_TradeSet"
                                        << "供应商行业分类编码:"
                                        << "** ** **";
        QTest::newRow("customer") << "Gy_CusSortSet"
                                  << "客户分类设置"
                                  << "Gy_CusSort"
                                  << "客户分类编码:"
                                  << "** ** **";
        QTest::newRow("customer area") << "Gy_B_AreaSet"
                                       << "客户地区分类设置"
                                       << "Xs_AreaSet"
                                       << "客户地区分类编码:"
                                       << "** ** **";
        QTest::newRow("customer trade") << "Gy_B_TradeSet"
                                        << "客户行业分类设置"
                                        << "Xs_TradeSet"
                                        << "客户行业分类编码:"
                                        << "** ** **";
    }
    void keysOpenTheEditor()
    {
        QFETCH(QString, key);
        QFETCH(QString, caption);
        QFETCH(QString, table);
        QFETCH(QString, codeCaption);
        QFETCH(QString, stars);
        QString error;
        QVERIFY2(rootvaleFrame().InitLibrary(&error), qPrintable(error));
        bool opened = false;
        TestDialogScript script;
        script.form<Gy_BaseSortSet>([&](Gy_BaseSortSet& w) {
            opened = true;
            QCOMPARE(w.windowTitle(), caption);
            QCOMPARE(w.classSettings().table, table);
            QCOMPARE(w.card.label(0)->text(), codeCaption);
            QCOMPARE(w.Lbl_codescheme->text(), stars);
            w.key("zj")->trigger();
            save(w, "01", "第一类", QStringLiteral("保存完毕!"));
            save(w, "0101", "第一类之一", QStringLiteral("保存完毕!"));
            w.key("fh")->trigger();
        });
        PublicCommon().Zxxymk(key);
        QVERIFY(opened);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE ParentCode = '01' AND CodeLevel = 2").arg(table)),
                 1);
    }
};

QTEST_MAIN(TstGyBaseSortSet)
#include "tst_gy_base_sort_set.moc"
