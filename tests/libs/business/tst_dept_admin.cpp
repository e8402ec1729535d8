// Base_DeptAdmin driven as a user would: operators listed from the older
// positional rights, their department grants shown, ticked, granted and
// revoked, each save one transaction.

#include <QApplication>
#include <QCheckBox>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>

#include <memory>

#include "common/forms/frame/library_frame.h"
#include "libs/business/base_dept_admin.h"
#include "platform/compat/twips.h"
#include "platform/db/connection.h"
#include "platform/dialogs/dialog_test.h"
#include "tests/support/installation.h"

using namespace qorv;
using ordervale::Base_DeptAdmin;

// Each test opens a new window over one shared account set and works it with mouse clicks and tick
// changes. The set, the test's own connection and the frame are built once, while init puts the
// grant rows back before each test, so no test relies on what another saved. Results are checked
// on both sides: the ticks the window shows, and the MRP_DeptAdmin rows read back through a
// connection other than the window's. Tests that alter more than the grants undo it themselves.
class TstDeptAdmin : public QObject
{
    Q_OBJECT

    std::unique_ptr<test::Installation> inst;
    QString db;
    std::unique_ptr<Connection> conn;
    std::unique_ptr<LibraryFrame> frame;

    // Gives the stored rows as "DeptCode|Admin" in code order, so a whole set of grants compares
    // as one list: "01|0" is a single department, "|1" the administrator row with its empty
    // department code.
    QStringList grants(const QString& operatorCode)
    {
        QStringList rows;
        for (const Row& r :
             conn->query(QStringLiteral("SELECT DeptCode, Admin FROM MRP_DeptAdmin WHERE Czybm = ? ORDER BY DeptCode"),
                         {operatorCode}))
            rows << r.string("DeptCode") + QLatin1Char('|') + (r.toBool("Admin") ? "1" : "0");
        return rows;
    }

    // The departments shown, "name:tick" in list order.
    static QStringList ticks(const Base_DeptAdmin& w)
    {
        QStringList out;
        for (int i = 0; i < w.ListView2->topLevelItemCount(); ++i) {
            const QTreeWidgetItem* it = w.ListView2->topLevelItem(i);
            out << it->text(1) + (it->checkState(0) == Qt::Checked ? ":1" : ":0");
        }
        return out;
    }

    // Looks up by the shown name, so "" finds department 04, whose name is NULL. Callers use the
    // result unchecked and must pass a name that is listed: 财务部 would give nullptr.
    static QTreeWidgetItem* department(const Base_DeptAdmin& w, const QString& name)
    {
        for (int i = 0; i < w.ListView2->topLevelItemCount(); ++i)
            if (w.ListView2->topLevelItem(i)->text(1) == name)
                return w.ListView2->topLevelItem(i);
        return nullptr;
    }

    // Clicks the middle of the row on the viewport, because visualItemRect gives viewport
    // coordinates. The window must already be shown, or the row has no place to click.
    static void clickOperator(Base_DeptAdmin& w, int row)
    {
        QTreeWidgetItem* item = w.ListView1->topLevelItem(row);
        QTest::mouseClick(w.ListView1->viewport(), Qt::LeftButton, {}, w.ListView1->visualItemRect(item).center());
    }

    // The script has to exist before the click, since the message comes up while the click is
    // still being handled. An empty message means that no dialog is expected.
    static void grant(Base_DeptAdmin& w, const QString& message)
    {
        TestDialogScript script;
        if (!message.isEmpty())
            script.message(message);
        QTest::mouseClick(w.Toolbar->widgetForAction(w.Audit), Qt::LeftButton);
    }

    // The caller's unique_ptr owns the window, so deletion on close is switched off; otherwise a
    // closed window would be deleted twice. Gives null if the window never appears, which each
    // test checks first.
    std::unique_ptr<Base_DeptAdmin> openWindow()
    {
        auto w = std::make_unique<Base_DeptAdmin>(*frame);
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        w->show();
        if (!QTest::qWaitForWindowExposed(w.get()))
            return nullptr;
        return w;
    }

private slots:
    void initTestCase()
    {
        inst = std::make_unique<test::Installation>();
        inst->createSystemDatabase();
        db = inst->createAccountSet(QStringLiteral("DBDEPT"));
        conn = std::make_unique<Connection>(inst->openAsSuite(db));
        test::Installation::addRole(*conn, QStringLiteral("01"), QStringLiteral("计划"));
        // Place 4 decides who is listed. "00010" has 1 there; "  0001" has it only once the
        // leading blanks are dropped; "001" ends before place 4 and "0000" holds 0. So 001 and 002
        // are listed, 003 and 004 are not.
        const struct
        {
            const char* code;
            const char* name;
            const char* rights;
        } operators[] = {
            {"001", "张三", "  0001"}, {"002", "李四", "00010"}, {"003", "王五", "001"}, {"004", "赵六", "0000"}};
        for (const auto& o : operators) {
            test::Installation::addOperator(*conn, QString::fromLatin1(o.code), QString::fromUtf8(o.name),
                                            QStringLiteral("pw"), QStringLiteral("01"));
            conn->exec(QStringLiteral("UPDATE Gy_Czygl SET AuthorityID = ? WHERE czybm = ?"),
                       {QString::fromLatin1(o.rights), QString::fromLatin1(o.code)});
        }
        conn->exec(QStringLiteral("UPDATE Gy_Czygl SET Explain = '计划主管' WHERE czybm = '001'"));
        // The planning section's first function holds place 4 of the rights.
        conn->exec(QStringLiteral("INSERT INTO Xt_xtgnb (gnbm, sjgnbm, gnmc, gnsy, gnms, ID) VALUES "
                                  "('2401', '', '生产计划', 'mrp_plan', '生产计划', 4)"));
        // Three of the four are shown: 03 has KfFlag 0 and is left out, while 04 stays in with an
        // empty name. That is why the expected tick lists end in ":1" or ":0" with nothing before
        // the colon.
        conn->exec(QStringLiteral("INSERT INTO Gy_Department (DeptCode, DeptName, KfFlag) VALUES "
                                  "('01', '销售部', 1), ('02', '印刷车间', 1), ('03', '财务部', 0), ('04', NULL, 1)"));
        frame = std::make_unique<LibraryFrame>(LibraryProfile::of(Library::Ordervale));
        frame->setConnection(std::make_shared<Connection>(inst->openAsSuite(db)));
    }

    void cleanupTestCase()
    {
        // The frame and its connection go first, then the test's connection, and last the
        // installation that holds the database both were opened on.
        frame.reset();
        conn.reset();
        inst.reset();
    }

    void init()
    {
        // 001 starts as administrator through one row without a department. 002 starts with 02,
        // which is shown, and 03, which is not, so a save can be seen to drop a grant the window
        // never displayed.
        conn->exec(QStringLiteral("DELETE FROM MRP_DeptAdmin"));
        conn->exec(QStringLiteral("INSERT INTO MRP_DeptAdmin (Czybm, DeptCode, Admin) VALUES ('001', '', 1), "
                                  "('002', '02', 0), ('002', '03', 0)"));
    }

    // The load lists the operators holding the planning function and shows
    // the first one's grants: an administrator has every department ticked.
    void loadShowsOperatorsAndTheFirstGrants()
    {
        auto w = openWindow();
        QVERIFY(w);
        QCOMPARE(w->ListView1->topLevelItemCount(), 2);
        QCOMPARE(w->ListView1->topLevelItem(0)->text(0), QStringLiteral("张三"));
        QCOMPARE(w->ListView1->topLevelItem(0)->text(1), QStringLiteral("计划主管"));
        QCOMPARE(w->ListView1->topLevelItem(1)->text(0), QStringLiteral("李四"));
        QCOMPARE(w->ListView1->topLevelItem(1)->text(1), QString());
        QCOMPARE(w->currentOperator(), QStringLiteral("001"));
        QVERIFY(w->Chk_Supperman->isChecked());
        // One stored row, "|1", is enough to tick all three departments shown.
        QCOMPARE(ticks(*w), (QStringList {"销售部:1", "印刷车间:1", ":1"}));
        QCOMPARE(w->windowTitle(), QStringLiteral("生产管理-用户权限管理(张三)"));
    }

    // Grant and revoke departments; an administrator; nothing at all.
    void grantAndRevoke()
    {
        auto w = openWindow();
        QVERIFY(w);
        clickOperator(*w, 1);
        QCOMPARE(w->currentOperator(), QStringLiteral("002"));
        QVERIFY(!w->Chk_Supperman->isChecked());
        QCOMPARE(ticks(*w), (QStringList {"销售部:0", "印刷车间:1", ":0"}));

        department(*w, "销售部")->setCheckState(0, Qt::Checked);
        department(*w, "印刷车间")->setCheckState(0, Qt::Unchecked);
        grant(*w, QStringLiteral("权限保存完成!"));
        QCOMPARE(grants("002"), QStringList {"01|0"});   // 财务部 is no longer allotted and went
        QCOMPARE(grants("001"), QStringList {"|1"});

        // Administrator: every department ticked, and kept ticked.
        QTest::mouseClick(w->Chk_Supperman, Qt::LeftButton);
        QCOMPARE(ticks(*w), (QStringList {"销售部:1", "印刷车间:1", ":1"}));
        // Unticking a single department does not hold while the administrator box is on; the tick
        // is back by the next check.
        department(*w, "印刷车间")->setCheckState(0, Qt::Unchecked);
        QCOMPARE(ticks(*w), (QStringList {"销售部:1", "印刷车间:1", ":1"}));
        grant(*w, QStringLiteral("权限保存完成!"));
        // The administrator row replaces the "01|0" saved before instead of standing beside it.
        QCOMPARE(grants("002"), QStringList {"|1"});

        // Clearing the box clears every tick; the save leaves no rows.
        QTest::mouseClick(w->Chk_Supperman, Qt::LeftButton);
        QCOMPARE(ticks(*w), (QStringList {"销售部:0", "印刷车间:0", ":0"}));
        grant(*w, QStringLiteral("权限保存完成!"));
        QCOMPARE(grants("002"), QStringList {});
    }

    // The operator shown again keeps the user's ticks; another and back
    // shows what is stored.
    void unsavedTicks()
    {
        auto w = openWindow();
        QVERIFY(w);
        clickOperator(*w, 1);
        department(*w, "销售部")->setCheckState(0, Qt::Checked);
        clickOperator(*w, 1);
        QCOMPARE(ticks(*w), (QStringList {"销售部:1", "印刷车间:1", ":0"}));
        // Moving to 001 drops the unsaved tick, so on the return 002 shows its stored rows again:
        // only 02 is ticked.
        clickOperator(*w, 0);
        clickOperator(*w, 1);
        QCOMPARE(ticks(*w), (QStringList {"销售部:0", "印刷车间:1", ":0"}));
    }

    // A save that fails on its way leaves the stored grants as they were.
    void failedSaveKeepsTheGrants()
    {
        // Only the row for department 04 is refused. The save below has 01, 02 and 04 ticked, so
        // it asks for two rows the database would take and one it will not.
        if (conn->isSqlite()) {
            conn->exec(QStringLiteral("CREATE TRIGGER tst_refuse BEFORE INSERT ON MRP_DeptAdmin "
                                      "WHEN NEW.DeptCode = '04' BEGIN SELECT RAISE(ABORT, 'refused'); END"));
        } else {
            conn->exec(QStringLiteral("CREATE FUNCTION tst_refuse() RETURNS trigger AS $$ BEGIN "
                                      "IF NEW.deptcode = '04' THEN RAISE EXCEPTION 'refused'; END IF; "
                                      "RETURN NEW; END $$ LANGUAGE plpgsql"));
            conn->exec(QStringLiteral("CREATE TRIGGER tst_refuse BEFORE INSERT ON MRP_DeptAdmin "
                                      "FOR EACH ROW EXECUTE FUNCTION tst_refuse()"));
        }
        auto w = openWindow();
        QVERIFY(w);
        clickOperator(*w, 1);
        department(*w, "销售部")->setCheckState(0, Qt::Checked);
        department(*w, "")->setCheckState(0, Qt::Checked);
        grant(*w, QStringLiteral("refused"));
        // Both old rows are still there, even 03, which a completed save would have removed, and
        // there is no 01: the removal and the inserts stand or fall together.
        QCOMPARE(grants("002"), (QStringList {"02|0", "03|0"}));
        // init resets rows only, so the trigger has to be dropped here or later saves of
        // department 04 would fail too. On PostgreSQL the trigger goes before the function it
        // depends on.
        if (conn->isSqlite()) {
            conn->exec(QStringLiteral("DROP TRIGGER tst_refuse"));
        } else {
            conn->exec(QStringLiteral("DROP TRIGGER tst_refuse ON MRP_DeptAdmin"));
            conn->exec(QStringLiteral("DROP FUNCTION tst_refuse()"));
        }
    }

    // The divider stays 1000 twips from the top; the window keeps 4000 twips.
    void layoutLimits()
    {
        auto w = openWindow();
        QVERIFY(w);
        w->SizeControls(200);
        QCOMPARE(w->Image1->y(), twipsToPixels(1000));
        // The two distances are converted separately and then added; converting 1140 twips in one
        // go may round to a different pixel.
        QCOMPARE(w->ListView2->y(), twipsToPixels(1000) + twipsToPixels(140));
        w->resize(w->width(), twipsToPixels(2000));
        // Lets the window answer the resize before its height is read.
        QApplication::processEvents();
        QCOMPARE(w->height(), twipsToPixels(4000));
    }

    // Without a planning function no operator is listed and "授权" does nothing.
    void noPlanningFunction()
    {
        conn->exec(QStringLiteral("UPDATE Xt_xtgnb SET gnbm = '9924' WHERE gnbm = '2401'"));
        auto w = openWindow();
        // The code is put back before the first check, because a failing check leaves the method
        // at once and the later tests would find no planning function. The open window keeps the
        // empty list it loaded.
        conn->exec(QStringLiteral("UPDATE Xt_xtgnb SET gnbm = '2401' WHERE gnbm = '9924'"));
        QVERIFY(w);
        QCOMPARE(w->ListView1->topLevelItemCount(), 0);
        QCOMPARE(w->windowTitle(), QStringLiteral("部门权限设置"));
        grant(*w, {});
        // No message was scripted for the click, and the administrator row from init is unchanged.
        QCOMPARE(grants("001"), QStringList {"|1"});
    }
};

QTEST_MAIN(TstDeptAdmin)
#include "tst_dept_admin.moc"
