// Ordervale's category editor driven as a user drives it, on a fresh account
// set: categories added by hierarchical code (with the parent's leaf flag and
// the tree), changed, deleted; the refusals (code rules, duplicates, children,
// a category customers name); hostile names stored and found again; the
// area and trade editors opened through the business keys.

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QApplication>
#include <QTest>
#include <QTreeWidget>

#include <memory>

#include "common/forms/controls/ftextbox.h"
#include "common/forms/frame/library_frame.h"
#include "common/forms/frame/library_profile.h"
#include "libs/business/gy_base_sort_set.h"
#include "libs/business/yw_public.h"
#include "platform/db/connection.h"
#include "platform/dialogs/dialog_test.h"
#include "tests/support/card_test.h"
#include "tests/support/installation.h"
#include "tests/support/library_fixture.h"

using namespace qorv;
using namespace qorv::ordervale;

namespace {

const CategorySettings& settingsOf(const char* key) { return *findCategorySettings(QString::fromLatin1(key)); }

// Types code (when the box is open) and name and presses Save; `expect` is the
// message the save must show (none when empty).
void save(Gy_BaseSortSet& w, const QString& code, const QString& name, const QString& expect)
{
    if (w.card.box(0)->Enabled())
        test::typeInCard(w, 0, code);
    test::typeInCard(w, 1, name);
    test::pressSave(w, expect);
}

}   // namespace

class TstGyBaseSortSet : public QObject, public test::LibraryFixture
{
    Q_OBJECT

    std::unique_ptr<LibraryFrame> frame;

    int count(const QString& sql, const QVariantList& params = {}) { return conn->scalar(sql, params).toInt(); }
    void addCategory(const QString& code, const QString& name, const QString& parent, int level, int endFlag = 1)
    {
        conn->exec(QStringLiteral("INSERT INTO Gy_CusSort (CusSortCode, CusSortName, ParentCode, CodeLevel, EndFlag) "
                                  "VALUES (?, ?, ?, ?, ?)"),
                   {code, name, parent, level, endFlag});
    }
    QString listed(Gy_BaseSortSet& w, const QString& code, const char* column)
    {
        return w.CzxsGrid.textMatrix(w.findCodeRow(code), w.CzxsGrid.findColumn(QString::fromLatin1(column)));
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(!test::Installation::templateFile().isEmpty(), "the account-set template was not built");
        openAccountSet(QStringLiteral("DBCATEG"));
        addOperator(QStringLiteral("001"), QStringLiteral("张三"), QStringLiteral("01"), QStringLiteral("会计"));
        for (const char* key : {"ywgl_CusSortSet", "ywgl_CusSortSet_Edit", "ywgl_B_AreaSet", "ywgl_B_AreaSet_Edit",
                                "ywgl_B_TradeSet", "ywgl_B_TradeSet_Edit"})
            test::Installation::grantRight(*conn, QStringLiteral("01"), QString::fromLatin1(key));
        loginName = QStringLiteral("会计.张三");
        saveLogin();
        frame = std::make_unique<LibraryFrame>(LibraryProfile::of(Library::Ordervale));
        QString error;
        QVERIFY2(frame->InitLibrary(&error), qPrintable(error));
    }
    void cleanupTestCase()
    {
        frame.reset();
        closeAccountSet();
    }
    void init()
    {
        conn->exec(QStringLiteral("DELETE FROM Gy_Customer"));
        conn->exec(QStringLiteral("DELETE FROM Gy_CusSort"));
        conn->exec(QStringLiteral("DELETE FROM Xs_AreaSet"));
    }

    // A first- and a second-level category added, one changed, the child and
    // then the parent deleted; the leaf flags, the tree and the list follow.
    // The entry panel by the keyboard: Tab runs from the name box to the code box.
    void nameBoxBeforeCodeBox()
    {
        Gy_BaseSortSet w(*frame, settingsOf("ywgl_CusSortSet"));
        w.show();
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        w.key("zj")->trigger();
        w.card.box(1)->textField()->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), w.card.box(0)->textField());
    }

    void addChangeDelete()
    {
        Gy_BaseSortSet w(*frame, settingsOf("ywgl_CusSortSet"));
        w.show();
        QCOMPARE(w.windowTitle(), QStringLiteral("客户分类设置"));
        QCOMPARE(w.Lbl_codescheme->text(), QStringLiteral("** ** **"));
        QCOMPARE(w.labHJ->text(), QStringLiteral(" "));
        QCOMPARE(w.tree().root()->text(0), QStringLiteral("客户分类"));
        QVERIFY(w.Option1->isVisibleTo(&w));

        w.key("zj")->trigger();
        QCOMPARE(w.editMode(), 1);
        save(w, "01", "大客户", QStringLiteral("保存完毕!"));
        QCOMPARE(w.editMode(), 1);   // ready for the next one
        QCOMPARE(w.card.text(0), QString());
        w.Option1->setChecked(true);
        save(w, "0101", "外协客户", QStringLiteral("保存完毕!"));

        const RecordSet rs = conn->query(QStringLiteral(
            "SELECT CusSortCode, ParentCode, CodeLevel, EndFlag, ifWX FROM Gy_CusSort ORDER BY CusSortCode"));
        QCOMPARE(rs.count(), 2);
        QCOMPARE(rs.row(0).string("ParentCode").trimmed(), QString());
        QCOMPARE(rs.row(0).toInt("CodeLevel"), 1);
        QCOMPARE(rs.row(0).toInt("EndFlag"), 0);   // has a child now
        QCOMPARE(rs.row(0).string("ifWX"), QStringLiteral("否"));
        QCOMPARE(rs.row(1).string("ParentCode"), QStringLiteral("01"));
        QCOMPARE(rs.row(1).toInt("CodeLevel"), 2);
        QCOMPARE(rs.row(1).toInt("EndFlag"), 1);
        QCOMPARE(rs.row(1).string("ifWX"), QStringLiteral("是"));
        QCOMPARE(listed(w, "0101", "005"), QStringLiteral("是"));
        QCOMPARE(w.labHJ->text(), QStringLiteral("共有记录: 2 条"));
        QTreeWidgetItem* child = w.tree().node("T0101");
        QVERIFY(child && child->parent() == w.tree().node("T01"));
        QCOMPARE(child->text(0), QStringLiteral("(0101)外协客户"));
        QCOMPARE(CodeTree::picture(child), QStringLiteral("C"));
        test::shot(w, "category_editor");

        // A tree click makes the node's row current.
        QTest::mouseClick(w.TreeView->viewport(), Qt::LeftButton, {}, w.TreeView->visualItemRect(child).center());
        QCOMPARE(w.currentCode(), QStringLiteral("0101"));

        // Change: the code is locked, an outsourcing category stays one.
        w.QxCommand->click();
        w.key("xg")->trigger();
        QCOMPARE(w.editMode(), 2);
        QVERIFY(!w.card.box(0)->Enabled());
        QVERIFY(w.Option1->isChecked() && !w.Option1->isEnabled());
        test::typeInCard(w, 1, QStringLiteral("外协客户二"));
        w.BcCommand->click();
        QCOMPARE(w.editMode(), 0);
        QCOMPARE(conn->scalar("SELECT CusSortName FROM Gy_CusSort WHERE CusSortCode = '0101'").toString(),
                 QStringLiteral("外协客户二"));
        QCOMPARE(w.tree().node("T0101")->text(0), QStringLiteral("(0101)外协客户二"));
        QCOMPARE(listed(w, "0101", "002"), QStringLiteral("外协客户二"));
        // Opened again and cancelled: the card is emptied, the code box and the option open again.
        w.key("xg")->trigger();
        QCOMPARE(w.card.text(0), QStringLiteral("0101"));
        w.QxCommand->click();
        QCOMPARE(w.editMode(), 0);
        QCOMPARE(w.card.text(0), QString());
        QCOMPARE(w.card.text(1), QString());
        QVERIFY(w.card.box(0)->textField()->isEnabledTo(w.Frame1));   // the card itself is closed while browsing
        QVERIFY(!w.Option1->isChecked() && w.Option1->isEnabledTo(w.Frame1));

        // The parent is refused while it has a child; the child goes, and the parent is a leaf again.
        w.CzxsGrid.select(w.findCodeRow("01"), 1);
        {
            TestDialogScript script;
            script.message(QStringLiteral("请确认是否删除当前记录?"), kAnswerOk)
                .message(QStringLiteral("该项有下级,不能删除!"));
            w.key("sc")->trigger();
        }
        QCOMPARE(count("SELECT COUNT(*) FROM Gy_CusSort"), 2);
        w.CzxsGrid.select(w.findCodeRow("0101"), 1);
        {
            TestDialogScript script;
            script.message(QStringLiteral("请确认是否删除当前记录?"), kAnswerOk);
            w.key("sc")->trigger();
        }
        QCOMPARE(count("SELECT COUNT(*) FROM Gy_CusSort"), 1);
        QCOMPARE(count("SELECT EndFlag FROM Gy_CusSort WHERE CusSortCode = '01'"), 1);
        QVERIFY(!w.tree().node("T0101"));
        QCOMPARE(w.findCodeRow("0101"), -1);
    }

    // A category whose parent names no category shows under the root. One
    // that another user added after the tree was built is listed after the
    // next reload and can be renamed: the tree is read again and holds it.
    void treeOlderThanTheList()
    {
        addCategory("0901", "无上级", "09", 2);
        Gy_BaseSortSet w(*frame, settingsOf("ywgl_CusSortSet"));
        QCOMPARE(w.tree().node("T0901")->parent(), w.tree().root());
        addCategory("02", "别人加的", "", 1);
        w.key("zj")->trigger();
        save(w, "03", "零售客户", QStringLiteral("保存完毕!"));
        w.QxCommand->click();
        QVERIFY(!w.tree().node("T02"));
        w.CzxsGrid.select(w.findCodeRow("02"), 1);
        w.key("xg")->trigger();
        test::typeInCard(w, 1, QStringLiteral("批发客户"));
        test::pressSave(w, QString());
        QCOMPARE(w.editMode(), 0);
        QCOMPARE(conn->scalar("SELECT CusSortName FROM Gy_CusSort WHERE CusSortCode = '02'").toString(),
                 QStringLiteral("批发客户"));
        QCOMPARE(w.tree().node("T02")->text(0), QStringLiteral("(02)批发客户"));
        QCOMPARE(w.tree().node("T03")->parent(), w.tree().root());
    }

    // Each refusal shows its message and writes nothing.
    void refusals_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("message");
        QTest::newRow("length of no level") << "012"
                                            << "新分类" << QStringLiteral("非法编码方式!  ");
        QTest::newRow("below the last level") << "01010101"
                                              << "新分类" << QStringLiteral("非法编码方式!  ");
        QTest::newRow("parent not listed") << "0201"
                                           << "新分类" << QStringLiteral("没有上级编码!  ");
        QTest::newRow("duplicate code") << "01"
                                        << "新分类" << QStringLiteral("客户分类编码重复!");
        QTest::newRow("duplicate name") << "02"
                                        << "大客户" << QStringLiteral("客户分类名称重复!");
        QTest::newRow("empty code") << ""
                                    << "新分类" << QStringLiteral("客户分类编码不能为空!");
        QTest::newRow("empty name") << "02"
                                    << "" << QStringLiteral("客户分类名称不能为空!");
    }
    void refusals()
    {
        QFETCH(QString, code);
        QFETCH(QString, name);
        QFETCH(QString, message);
        addCategory("01", "大客户", "", 1);
        Gy_BaseSortSet w(*frame, settingsOf("ywgl_CusSortSet"));
        w.key("zj")->trigger();
        save(w, code, name, message);
        QCOMPARE(count("SELECT COUNT(*) FROM Gy_CusSort"), 1);
        QCOMPARE(w.editMode(), 1);
    }

    // A category that a customer names is not deleted.
    void inUseNotDeleted()
    {
        addCategory("01", "大客户", "", 1);
        conn->exec("INSERT INTO Gy_Customer (CusCode, CusName, CusSortCode) VALUES ('C1', '星光印务', '01')");
        Gy_BaseSortSet w(*frame, settingsOf("ywgl_CusSortSet"));
        w.CzxsGrid.select(w.findCodeRow("01"), 1);
        {
            TestDialogScript script;
            script.message(QStringLiteral("请确认是否删除当前记录?"), kAnswerOk)
                .message(QStringLiteral("该客户分类已被使用,不能删除!"));
            w.key("sc")->trigger();
        }
        QCOMPARE(count("SELECT COUNT(*) FROM Gy_CusSort"), 1);
        QVERIFY(w.findCodeRow("01") >= 0);
    }

    // Hostile names are stored as typed (the apostrophe never reaches a box)
    // and found again unchanged by a new window; a name longer than the box
    // allows is cut to the box's length.
    void hostileNames_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        QTest::newRow("quotes") << "O'Brien \"A\""
                                << "OBrien \"A\"";
        QTest::newRow("statement end") << "a; DELETE FROM Gy_CusSort; --"
                                       << "a; DELETE FROM Gy_CusSort; --";
        QTest::newRow("sql words") << "x' OR '1'='1"
                                   << "x OR 1=1";
        QTest::newRow("long chinese") << QString(50, QChar(0x5BA2)) << QString(50, QChar(0x5BA2));
        QTest::newRow("too long chinese") << QString(60, QChar(0x5BA2)) << QString(50, QChar(0x5BA2));
    }
    void hostileNames()
    {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        {
            Gy_BaseSortSet w(*frame, settingsOf("ywgl_CusSortSet"));
            w.key("zj")->trigger();
            save(w, "03", typed, QStringLiteral("保存完毕!"));
        }
        QCOMPARE(conn->scalar("SELECT CusSortName FROM Gy_CusSort WHERE CusSortCode = '03'").toString(), stored);
        QCOMPARE(count("SELECT COUNT(*) FROM Gy_CusSort"), 1);
        Gy_BaseSortSet again(*frame, settingsOf("ywgl_CusSortSet"));
        QCOMPARE(listed(again, "03", "002"), stored);
        QCOMPARE(again.tree().node("T03")->text(0), QStringLiteral("(03)") + stored);
    }

    // Without the edit right adding and deleting are refused with the
    // business library's wording; a category opens for reading, Save disabled.
    void withoutEditRight()
    {
        addCategory("01", "大客户", "", 1);
        conn->exec("DELETE FROM Sys_RoleFunction WHERE FunctionCode = 'ywgl_CusSortSet_Edit'");
        Gy_BaseSortSet w(*frame, settingsOf("ywgl_CusSortSet"));
        {
            TestDialogScript script;
            script.message(QStringLiteral("没有权限,请与管理员联系!"));
            w.key("zj")->trigger();
        }
        QCOMPARE(w.editMode(), 0);
        w.CzxsGrid.select(w.findCodeRow("01"), 1);
        {
            TestDialogScript script;
            script.message(QStringLiteral("没有权限,请与管理员联系!"));
            w.key("sc")->trigger();
        }
        QCOMPARE(count("SELECT COUNT(*) FROM Gy_CusSort"), 1);
        w.key("xg")->trigger();
        QCOMPARE(w.editMode(), 2);
        QCOMPARE(w.card.text(1), QStringLiteral("大客户"));
        QVERIFY(!w.BcCommand->isEnabled());
        test::Installation::grantRight(*conn, QStringLiteral("01"), QStringLiteral("ywgl_CusSortSet_Edit"));
    }

    // The business keys open the editor with their own settings: areas keep
    // the outsourcing option hidden and write their own table.
    void openedByBusinessKeys()
    {
        QString error;
        QVERIFY2(ordervaleFrame().InitLibrary(&error), qPrintable(error));
        bool opened = false;
        {
            TestDialogScript script;
            script.form<Gy_BaseSortSet>([&](Gy_BaseSortSet& w) {
                opened = true;
                QCOMPARE(w.windowTitle(), QStringLiteral("客户地区分类设置"));
                QCOMPARE(w.tree().root()->text(0), QStringLiteral("客户地区分类"));
                QVERIFY(!w.Option1->isVisibleTo(&w));
                w.key("zj")->trigger();
                save(w, "01", "华东", QStringLiteral("保存完毕!"));
                w.key("fh")->trigger();
            });
            YWGLPublic().Zxxymk(QStringLiteral("ywgl_B_AreaSet"));
        }
        QVERIFY(opened);
        QCOMPARE(conn->scalar("SELECT AreaName FROM Xs_AreaSet WHERE AreaCode = '01'").toString(),
                 QStringLiteral("华东"));
        opened = false;
        {
            TestDialogScript script;
            script.form<Gy_BaseSortSet>([&](Gy_BaseSortSet& w) {
                opened = true;
                QCOMPARE(w.windowTitle(), QStringLiteral("客户行业分类设置"));
                QCOMPARE(w.Lbl_codescheme->text(), QStringLiteral("** ** **"));
                w.key("fh")->trigger();
            });
            YWGLPublic().Zxxymk(QStringLiteral("ywgl_B_TradeSet"));
        }
        QVERIFY(opened);
    }
};

QTEST_MAIN(TstGyBaseSortSet)
#include "tst_ordervale_categories.moc"
