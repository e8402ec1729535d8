// Base-data windows saving as the operator's own server login (PostgreSQL),
// whose grants follow his role's functions: with the function the save goes
// through as before; without it the server refuses the write and the window
// shows it as any failed save, writing nothing, and stays usable. On SQLite
// there is no login of his own and the windows save as they always did.
#include <QTest>

#include "common/forms/frame/library_frame.h"
#include "common/forms/frame/plain_save_answer.h"
#include "database/account/operator_grants.h"
#include "libs/base/gy_department.h"
#include "libs/base/gy_person.h"
#include "libs/base/gy_transfer_company.h"
#include "platform/db/connection.h"
#include "platform/dialogs/dialog_test.h"
#include "tests/libs/base/card_test.h"
#include "tests/support/installation.h"

using namespace qorv;
using namespace qorv::rootvale;

namespace {

const QStringList kRights {QStringLiteral("Gy_Department"),      QStringLiteral("Gy_Department_Edit"),
                           QStringLiteral("Gy_Person"),          QStringLiteral("Gy_Person_Edit"),
                           QStringLiteral("Gy_TransferCompany"), QStringLiteral("Gy_TransferCompany_Edit")};

template <class Window> void addCard(Window& w, const QString& code, const QString& name, const QString& expect)
{
    w.key("zj")->trigger();
    test::typeInCard(w, 0, code);
    test::typeInCard(w, 1, name);
    test::pressSave(w, expect);
}

}   // namespace

class TstOwnLoginSaves : public QObject, public test::BaseWindowFixture
{
    Q_OBJECT

    // Role 01 keeps `rights`; the grants of its operators' logins follow, as
    // the rights console's save leaves them.
    void roleHolds(const QStringList& rights)
    {
        grantOnly(rights);
        Connection admin = inst->openAsAdmin(db);
        account::reapplyRoleGrants(admin, QStringLiteral("01"));
    }

private slots:
    void initTestCase() { openRootvale(QStringLiteral("DBOWNLOGIN"), kRights, {}, true); }
    void cleanupTestCase() { closeRootvale(); }
    void init()
    {
        for (const char* table : {"Rs_ExtendInfo", "Rs_BasicInfo", "Gy_Person", "Gy_Department"})
            conn->exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)));
        conn->exec(QStringLiteral("DELETE FROM Gy_TransferCompany"));
        roleHolds(kRights);
    }

    // The library works as his login: the server knows him.
    void libraryConnectsAsHisLogin()
    {
        if (!inst->isPostgres())
            QSKIP("the operator's own login: PostgreSQL");
        Gy_Department w(*frame);
        QCOMPARE(w.db().scalar(QStringLiteral("SELECT xt_login_operator()")).toString().trimmed(),
                 QStringLiteral("001"));
    }

    void savesWithTheFunction()
    {
        {
            Gy_Department w(*frame);
            addCard(w, QStringLiteral("01"), QStringLiteral("生产部"), QStringLiteral("保存完毕!"));
        }
        {
            Gy_TransferCompany w(*frame);
            addCard(w, QStringLiteral("9"), QStringLiteral("顺风快运"), QStringLiteral("保存完毕!"));
        }
        QCOMPARE(count("SELECT COUNT(*) FROM Gy_Department WHERE DeptCode = '01'"), 1);
        QCOMPARE(count("SELECT COUNT(*) FROM Gy_TransferCompany WHERE TranCompanyCode = '9'"), 1);
    }

    // A staff member's save writes his personnel record beside his row, in
    // the family's one transaction: both as his login.
    void staffSaveWritesThePersonnelRecord()
    {
        conn->exec(QStringLiteral("INSERT INTO Gy_Department (DeptCode, DeptName) VALUES ('01', '仓储部')"));
        Gy_Person w(*frame);
        w.key("zj")->trigger();
        test::typeInCard(w, 0, QStringLiteral("P1"));
        test::typeInCard(w, 1, QStringLiteral("王五"));
        test::typeInCard(w, 2, QStringLiteral("仓储部"));
        test::pressSave(w, QStringLiteral("保存完毕!"));
        QCOMPARE(count("SELECT COUNT(*) FROM Rs_BasicInfo WHERE EmpNo = 'P1' AND DeptCode = '01'"), 1);
    }

    // The window's own right (the _Edit key) lets him press Save, but his role
    // lacks the function whose table it writes: the server refuses, the window
    // says the save failed, and once the right is back the same window saves.
    void refusedWithoutTheFunction()
    {
        if (!inst->isPostgres())
            QSKIP("the server's refusal: PostgreSQL");
        roleHolds({QStringLiteral("Gy_Department_Edit"), QStringLiteral("Gy_TransferCompany"),
                   QStringLiteral("Gy_TransferCompany_Edit")});
        Gy_Department w(*frame);
        addCard(w, QStringLiteral("02"), QStringLiteral("印刷车间"), plainSaveFailedText);
        QCOMPARE(count("SELECT COUNT(*) FROM Gy_Department"), 0);
        {
            Gy_TransferCompany other(*frame);
            addCard(other, QStringLiteral("8"), QStringLiteral("德邦物流"), QStringLiteral("保存完毕!"));
        }
        roleHolds(kRights);
        test::pressSave(w, QStringLiteral("保存完毕!"));
        QCOMPARE(count("SELECT COUNT(*) FROM Gy_Department WHERE DeptCode = '02'"), 1);
    }
};

QTEST_MAIN(TstOwnLoginSaves)
#include "tst_own_login_saves.moc"
