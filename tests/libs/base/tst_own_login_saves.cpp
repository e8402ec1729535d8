// Base-data windows saving as the operator's own server login (PostgreSQL),
// whose grants follow his role's functions: with the function the save goes
// through as before; without it the server refuses the write and the window
// shows it as any failed save, writing nothing, and stays usable. The
// warehouse window's rights dialogs write through the server's functions,
// which check his role's right for themselves. On SQLite there is no login of
// his own and the windows save as they always did.
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>
#include <QTreeWidget>

#include <memory>

#include "common/forms/frame/library_frame.h"
#include "common/documents/values/failure_texts.h"
#include "common/forms/frame/plain_save_answer.h"
#include "database/server/operator_grants.h"
#include "libs/base/gy_code_scheme.h"
#include "libs/base/gy_department.h"
#include "libs/base/gy_person.h"
#include "libs/base/gy_transfer_company.h"
#include "libs/base/gy_warehouse.h"
#include "libs/base/gy_warehouse_power.h"
#include "libs/base/printparams/frm_bzfs.h"
#include "libs/base/printparams/gy_jgjx.h"
#include "platform/db/connection.h"
#include "platform/dialogs/dialog_test.h"
#include "tests/support/card_test.h"
#include "tests/support/installation.h"

using namespace qorv;
using namespace qorv::rootvale;

namespace {

const QStringList kRights {
    QStringLiteral("Gy_Department"),  QStringLiteral("Gy_Department_Edit"), QStringLiteral("Gy_Person"),
    QStringLiteral("Gy_Person_Edit"), QStringLiteral("Gy_TransferCompany"), QStringLiteral("Gy_TransferCompany_Edit"),
    QStringLiteral("Gy_Warehouse"),   QStringLiteral("Gy_Warehouse_Power"), QStringLiteral("Gy_Warehouse_PersonPower")};

// The failed grant or withdrawal of the one-warehouse dialog.
const QString kGrantFailedText = QStringLiteral("保存过程中出现错误,请退出后重新进入!");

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

    // Operator 002's warehouse rights: "A1|B1", as stored.
    QString rightsOf002()
    {
        QStringList held;
        for (const Row& r :
             conn->query(QStringLiteral("SELECT whcode FROM Gy_Whlimit WHERE czybm = '002' ORDER BY whcode")))
            held << r.string(0).trimmed();
        return held.join(QLatin1Char('|'));
    }

    // What the dialog does once as he presses its key, with the dialog's right taken from his
    // role meanwhile (the administrator's console) on the server: the dialog shows `refused`
    // and the rights stay as they were; with the right back the same press goes through and
    // leaves `after`. On SQLite just the press that goes through.
    void refusedThenDone(const std::function<void()>& press, const QString& right, const QString& refused,
                         const QString& done, const QString& after)
    {
        if (inst->isPostgres()) {
            const QString before = rightsOf002();
            QStringList less = kRights;
            less.removeAll(right);
            grantOnly(less);
            {
                TestDialogScript script;
                script.message(refused);
                press();
                QVERIFY2(script.finished(), qPrintable(script.report()));
            }
            QCOMPARE(rightsOf002(), before);
            grantOnly(kRights);
        }
        TestDialogScript script;
        if (!done.isEmpty())
            script.message(done);
        press();
        QVERIFY2(script.finished(), qPrintable(script.report()));
        QCOMPARE(rightsOf002(), after);
    }

private slots:
    void initTestCase()
    {
        openRootvale(
            QStringLiteral("DBOWNLOGIN"), kRights,
            [](Connection& c) {
                c.exec("INSERT INTO Gy_Warehouse (WhCode, WhName) VALUES ('A1', '纸张库'), ('B1', '成品库')");
            },
            true);
        addOperator(QStringLiteral("002"), QStringLiteral("李四"), QStringLiteral("01"), QString());
    }
    void cleanupTestCase() { closeRootvale(); }
    void init()
    {
        for (const char* table : {"Rs_ExtendInfo", "Rs_BasicInfo", "Gy_Person", "Gy_Department"})
            conn->exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)));
        conn->exec(QStringLiteral("DELETE FROM Gy_TransferCompany"));
        conn->exec(QStringLiteral("DELETE FROM Gy_Whlimit"));
        conn->exec(QStringLiteral("DELETE FROM Kf_NowQuan"));
        conn->exec(QStringLiteral("DELETE FROM Gy_Warehouse WHERE WhCode = 'C1'"));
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

    // The one-warehouse dialog grants and withdraws through the server's functions: refused
    // for his role's missing right, each says the dialog's failure, the lists and the rights
    // stay; given back, the same dialog grants and withdraws.
    void warehouseOperatorsDialogAsOwnLogin()
    {
        Gy_Warehouse w(*frame);
        w.show();
        w.CzxsGrid.select(w.findCodeRow("B1"), 1);
        TestDialogScript script;
        script.form<Gy_WarehousePower>([&](Gy_WarehousePower& d) {
            QListWidgetItem* li = nullptr;
            for (int i = 0; i < d.List2->count(); ++i)
                if (d.List2->item(i)->data(Qt::UserRole).toString() == QLatin1String("002"))
                    li = d.List2->item(i);
            QVERIFY(li);
            d.List2->setCurrentItem(li);
            refusedThenDone([&] { d.CmdAdd[0]->click(); }, QStringLiteral("Gy_Warehouse_Power"), kGrantFailedText,
                            QString(), QStringLiteral("B1"));
            QCOMPARE(d.List1->count(), 1);
            d.List1->setCurrentRow(0);
            refusedThenDone([&] { d.CmdDel[0]->click(); }, QStringLiteral("Gy_Warehouse_Power"), kGrantFailedText,
                            QString(), QString());
            QCOMPARE(d.List1->count(), 0);
            d.Command1->click();
        });
        w.key("Limit")->trigger();
        QVERIFY2(script.finished(), qPrintable(script.report()));
    }

    // The one-operator dialog's save replaces his list through the server's function: refused,
    // it says the failed save and the list stays; given back, it saves.
    void operatorWarehousesDialogAsOwnLogin()
    {
        conn->exec("INSERT INTO Gy_Whlimit (czybm, whcode) VALUES ('002', 'A1')");
        Gy_Warehouse w(*frame);
        w.show();
        TestDialogScript script;
        script.form<Gy_WarehousePersonPower>([&](Gy_WarehousePersonPower& d) {
            d.Cmb_Person->setEditText(QStringLiteral("002"));
            d.key("sx")->trigger();
            QCOMPARE(d.operatorCode(), QStringLiteral("002"));
            d.TreeView->topLevelItem(0)->child(1)->setCheckState(0, Qt::Checked);   // B1 beside his A1
            refusedThenDone([&] { d.key("bc")->trigger(); }, QStringLiteral("Gy_Warehouse_PersonPower"),
                            plainSaveFailedText, QStringLiteral("保存完毕!"), QStringLiteral("A1|B1"));
            d.key("tc")->trigger();
        });
        w.key("PersonLimit")->trigger();
        QVERIFY2(script.finished(), qPrintable(script.report()));
    }

    // The warehouse file's delete as his own login, through the server's function: a free
    // warehouse goes with the file's function and its edit right; one holding stock is in use,
    // as the file says of a referenced one; with the edit right but not the file's function the
    // server refuses it and the window says its failed delete (on SQLite there is no server to
    // ask). A warehouse refused stays.
    void warehouseDeletedAsOwnLogin_data()
    {
        QTest::addColumn<QStringList>("rights");
        QTest::addColumn<bool>("stock");
        QTest::addColumn<QString>("said");   // after the question; empty: deleted
        const QStringList file {QStringLiteral("Gy_Warehouse"), QStringLiteral("Gy_Warehouse_Edit")};
        QTest::newRow("free, with the file's rights") << file << false << QString();
        QTest::newRow("holding stock") << file << true << QStringLiteral("此仓库已被使用,不能删除!");
        QTest::newRow("without the file's function") << QStringList {QStringLiteral("Gy_Warehouse_Edit")} << false
                                                     << QStringLiteral("系统出现异常,此仓库不能被删除!");
    }
    void warehouseDeletedAsOwnLogin()
    {
        QFETCH(QStringList, rights);
        QFETCH(bool, stock);
        QFETCH(QString, said);
        if (!rights.contains(QStringLiteral("Gy_Warehouse")) && !inst->isPostgres())
            QSKIP("the server's refusal: PostgreSQL");
        conn->exec(QStringLiteral("INSERT INTO Gy_Warehouse (WhCode, WhName) VALUES ('C1', '废料库')"));
        if (stock)
            conn->exec("INSERT INTO Kf_NowQuan (MNumber, WhCode, MArea, BatchNum, PrjCode, GradeCode, AssiUnitCode, "
                       "EndQuan) VALUES ('M1', 'C1', '', '', '', '', '', 3)");
        roleHolds(rights);
        Gy_Warehouse w(*frame);
        w.show();
        w.CzxsGrid.select(w.findCodeRow("C1"), 1);
        TestDialogScript script;
        script.message(QStringLiteral("请确认是否删除当前记录?"), kAnswerOk);
        if (!said.isEmpty())
            script.message(said);
        w.key("sc")->trigger();
        QVERIFY2(script.finished(), qPrintable(script.report()));
        QCOMPARE(count("SELECT COUNT(*) FROM Gy_Warehouse WHERE WhCode = 'C1'"), said.isEmpty() ? 0 : 1);
        QCOMPARE(w.findCodeRow("C1") < 0, said.isEmpty());
    }

    // The print parameters a work order is typed with: a new one is saved with the window's
    // function beside its edit right; with the edit right alone the server refuses the write
    // and the window says its save failed, nothing written.
    void printParameterSaves_data()
    {
        QTest::addColumn<QString>("function");
        QTest::addColumn<QString>("edit");
        QTest::addColumn<QString>("table");
        QTest::newRow("machine types") << QStringLiteral("Gy_DiffSort") << QStringLiteral("Gy_DiffSort_Edit")
                                       << QStringLiteral("GY_jiagongjixing");
        QTest::newRow("packing") << QStringLiteral("Gy_baozhuangfs") << QStringLiteral("Gy_baozhuangEdit")
                                 << QStringLiteral("GY_baozhuangFS");
    }
    void printParameterSaves()
    {
        QFETCH(QString, function);
        QFETCH(QString, edit);
        QFETCH(QString, table);
        conn->exec(QStringLiteral("DELETE FROM %1").arg(table));
        const auto add = [&](const QString& code, const QString& expect) {
            std::unique_ptr<MasterDataForm> w;
            if (function == QLatin1String("Gy_DiffSort"))
                w = std::make_unique<GY_jgjx>(*frame);
            else
                w = std::make_unique<frmBZFS>(*frame);
            w->show();
            addCard(*w, code, QStringLiteral("名") + code, expect);
        };
        const QString stored = QStringLiteral("SELECT COUNT(*) FROM %1 WHERE InOutClassCode = '%2'");
        roleHolds(kRights + QStringList {function, edit});
        add(QStringLiteral("J1"), QStringLiteral("保存完毕!"));
        QCOMPARE(count(stored.arg(table, QStringLiteral("J1"))), 1);
        if (!inst->isPostgres())
            return;
        roleHolds(kRights + QStringList {edit});
        add(QStringLiteral("J2"), plainSaveFailedText);
        QCOMPARE(count(stored.arg(table, QStringLiteral("J2"))), 0);
    }

    // The schemes every base-data code is checked against: a row left in the scheme window is
    // written with the window's function; without it the server refuses, the window says its
    // save failed and the scheme stays, and given back the same row is written when left.
    void codeSchemeWrittenWithItsFunction()
    {
        conn->exec("UPDATE Gy_CodeScheme SET codescheme = '222' WHERE ItemCode = 'Gy_Depar'");
        const QString stored = QStringLiteral("SELECT codescheme FROM Gy_CodeScheme WHERE ItemCode = 'Gy_Depar'");
        Gy_CodeScheme f(*frame);
        f.show();
        const int col = f.WglrGrid.findColumn("005");
        const int row = f.WglrGrid.findRow(QStringLiteral("Gy_Depar"), f.WglrGrid.findColumn("001"));
        const int other = f.WglrGrid.findRow(QStringLiteral("KF_MArea"), f.WglrGrid.findColumn("001"));
        // Types `scheme` into the row and leaves it for the other one, expecting `message`.
        const auto typeAndLeave = [&](const QString& scheme, const QString& message) {
            f.WglrGrid.select(row, col);
            f.WglrGrid.editCell();
            QLineEdit* editor = nullptr;
            for (QLineEdit* e : f.WglrGrid.findChildren<QLineEdit*>())
                if (e->isVisible())
                    editor = e;
            QVERIFY(editor);
            editor->selectAll();
            QTest::keyClick(editor, Qt::Key_Delete);
            QTest::keyClicks(editor, scheme);
            QVERIFY(f.WglrGrid.finishEditing());
            TestDialogScript script;
            if (!message.isEmpty())
                script.message(message);
            f.WglrGrid.select(other, col);
            QVERIFY2(script.finished(), qPrintable(script.report()));
        };
        roleHolds(kRights + QStringList {QStringLiteral("Gy_CodeScheme")});
        typeAndLeave(QStringLiteral("223"), {});
        QCOMPARE(conn->scalar(stored).toString().trimmed(), QStringLiteral("223"));
        if (!inst->isPostgres())
            return;
        roleHolds(kRights);
        typeAndLeave(QStringLiteral("2222"), saveFailedText);
        QCOMPARE(conn->scalar(stored).toString().trimmed(), QStringLiteral("223"));
        roleHolds(kRights + QStringList {QStringLiteral("Gy_CodeScheme")});
        typeAndLeave(QStringLiteral("2222"), {});
        QCOMPARE(conn->scalar(stored).toString().trimmed(), QStringLiteral("2222"));
    }
};

QTEST_MAIN(TstOwnLoginSaves)
#include "tst_own_login_saves.moc"
