// The department rights window saving as the operator's own server login (PostgreSQL): the
// departments each operator works for are rights over operators, which his login writes only
// when his role holds the operator window's function; without it he still reads them, and
// the server refuses the save, which the window shows as its failed save, writing nothing.
// On SQLite there is no login of his own and the window saves as it always did.
#include <QCheckBox>
#include <QTest>
#include <QToolBar>
#include <QTreeWidget>

#include "common/forms/frame/library_frame.h"
#include "libs/business/base_dept_admin.h"
#include "platform/db/connection.h"
#include "platform/dialogs/dialog_test.h"
#include "tests/support/library_fixture.h"

#include <memory>

using namespace qorv;
using ordervale::Base_DeptAdmin;

class TstOwnLoginDeptAdmin : public QObject, public test::LibraryFixture
{
    Q_OBJECT

    std::unique_ptr<LibraryFrame> frame;

    // Operator 002's rows, "department|admin" by department.
    QStringList grantsOf002()
    {
        QStringList rows;
        for (const Row& r : conn->query(
                 QStringLiteral("SELECT DeptCode, Admin FROM MRP_DeptAdmin WHERE Czybm = '002' ORDER BY DeptCode")))
            rows << r.string("DeptCode") + QLatin1Char('|') + (r.toBool("Admin") ? "1" : "0");
        return rows;
    }

    // The window on the library's connection, operator 002 shown, the department 印刷车间
    // ticked, then "授权" pressed, expecting `message`.
    void grantPrintingShop(const QString& message)
    {
        Base_DeptAdmin w(*frame);
        w.setAttribute(Qt::WA_DeleteOnClose, false);
        const QList<QTreeWidgetItem*> rows = w.ListView1->findItems(QStringLiteral("李四"), Qt::MatchExactly, 0);
        QCOMPARE(rows.size(), 1);
        emit w.ListView1->itemClicked(rows.first(), 0);
        QCOMPARE(w.currentOperator(), QStringLiteral("002"));
        // What is stored reads for every operator: 销售部 granted before.
        QCOMPARE(w.ListView2->topLevelItem(0)->checkState(0), Qt::Checked);
        w.ListView2->topLevelItem(1)->setCheckState(0, Qt::Checked);
        TestDialogScript script;
        script.message(message);
        w.Audit->trigger();
        QVERIFY2(script.finished(), qPrintable(script.report()));
    }

private slots:
    void initTestCase()
    {
        openAccountSetAs(QStringLiteral("DBDEPTOWN"), QStringLiteral("张三"), QStringLiteral("计划"));
        addOperator(QStringLiteral("002"), QStringLiteral("李四"), QStringLiteral("01"), QString());
        // The planning section's first function holds place 3 of the positional rights.
        conn->exec(QStringLiteral("INSERT INTO Xt_xtgnb (gnbm, sjgnbm, gnmc, gnsy, gnms, ID) VALUES "
                                  "('2401', '', '生产计划', 'mrp_plan', '生产计划', 3)"));
        conn->exec(QStringLiteral("UPDATE Gy_Czygl SET AuthorityID = '001', ManagerFlag = 0"));
        conn->exec(QStringLiteral("INSERT INTO Gy_Department (DeptCode, DeptName, KfFlag) VALUES "
                                  "('01', '销售部', 1), ('02', '印刷车间', 1)"));
        saveOwnLogin();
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
        conn->exec(QStringLiteral("DELETE FROM MRP_DeptAdmin"));
        conn->exec(QStringLiteral("INSERT INTO MRP_DeptAdmin (Czybm, DeptCode, Admin) VALUES ('002', '01', 0)"));
    }

    void libraryWorksAsHisLogin()
    {
        if (!inst->isPostgres())
            QSKIP("the operator's own login: PostgreSQL");
        QCOMPARE(frame->sharedConnection()->scalar(QStringLiteral("SELECT xt_login_operator()")).toString().trimmed(),
                 QStringLiteral("001"));
    }

    // With the operator window's function his save replaces 002's rows; with only other
    // functions (the departments' own among them) the server refuses it: the window shows the
    // server's refusal as its failed save and the rows stay; the function given back, the
    // same save goes through.
    void saveFollowsTheOperatorWindowsFunction()
    {
        roleHolds({QStringLiteral("OpAcc_BS_Operator")});
        grantPrintingShop(QStringLiteral("权限保存完成!"));
        QCOMPARE(grantsOf002(), (QStringList {"01|0", "02|0"}));
        if (!inst->isPostgres())
            return;
        init();
        roleHolds({QStringLiteral("Gy_Department"), QStringLiteral("OpAcc_BS_Role"), QStringLiteral("OpAcc_RS_Role")});
        grantPrintingShop(QStringLiteral("mrp_deptadmin"));
        QCOMPARE(grantsOf002(), QStringList {"01|0"});
        roleHolds({QStringLiteral("OpAcc_BS_Operator")});
        grantPrintingShop(QStringLiteral("权限保存完成!"));
        QCOMPARE(grantsOf002(), (QStringList {"01|0", "02|0"}));
    }

    // Without the function his login cannot make himself administrator of every department
    // with an SQL client either.
    void noWriteOfHisOwnWithoutTheFunction()
    {
        if (!inst->isPostgres())
            QSKIP("the operator's own login: PostgreSQL");
        roleHolds({QStringLiteral("Gy_Department")});
        Connection& own = *frame->sharedConnection();
        for (const char* sql :
             {"INSERT INTO MRP_DeptAdmin (Czybm, DeptCode, Admin) VALUES ('001', '', 1)",
              "UPDATE MRP_DeptAdmin SET Czybm = '001', DeptCode = '', Admin = 1", "DELETE FROM MRP_DeptAdmin"})
            QVERIFY2(own.tryExec(QString::fromLatin1(sql)).has_value(), sql);
        QCOMPARE(grantsOf002(), QStringList {"01|0"});
        QCOMPARE(own.scalar(QStringLiteral("SELECT COUNT(*) FROM MRP_DeptAdmin")).toInt(), 1);
    }
};

QTEST_MAIN(TstOwnLoginDeptAdmin)
#include "tst_own_login_dept_admin.moc"
