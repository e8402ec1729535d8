// The code-list editor driven as a user drives it, on a fresh account set:
// adding, changing and deleting settlement methods; the refusals (duplicate
// code or name, empty and too-long fields, a unit in use, a stored code that
// the account set's records name); a code or name saved meanwhile by another
// user; a record deleted meanwhile; and the five keys that open the editor on
// their own tables.

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "common/forms/controls/ftextbox.h"
#include "common/forms/frame/library_frame.h"
#include "libs/base/gy_base_set.h"
#include "libs/base/public_common.h"
#include "platform/db/connection.h"
#include "platform/dialogs/dialog_test.h"
#include "tests/support/card_test.h"
#include "tests/support/naming_records.h"

using namespace qorv;
using namespace qorv::rootvale;

namespace {

const BaseSetSettings& settlement() { return *findBaseSet(QStringLiteral("Gy_Settlement")); }

// Types code (when the box is open) and name and presses Save; `expect` is
// the message the save must show (none when empty).
void save(Gy_BaseSet& w, const QString& code, const QString& name, const QString& expect)
{
    if (w.card.box(0)->Enabled())
        test::typeInCard(w, 0, code);
    test::typeInCard(w, 1, name);
    test::pressSave(w, expect);
}

}   // namespace

class TstGyBaseSet : public QObject, public test::BaseWindowFixture
{
    Q_OBJECT

    int count(const QString& sql, const QVariantList& params = {}) { return conn->scalar(sql, params).toInt(); }
    void addSettlement(const QString& code, const QString& name)
    {
        conn->exec(QStringLiteral("INSERT INTO Gy_Settlement (SSCode, SSName) VALUES (?, ?)"), {code, name});
    }
    QString listCode(Gy_BaseSet& w, int dataRow)
    {
        return w.CzxsGrid.textMatrix(w.CzxsGrid.fixedRows() + dataRow, w.CzxsGrid.findColumn(QStringLiteral("001")));
    }

private slots:
    void initTestCase()
    {
        QStringList rights;
        for (const char* key : {"Gy_Settlement", "Gy_PayCon", "Gy_TransferWay", "Gy_UnitSet", "Gy_sendGoodFS"})
            rights << QString::fromLatin1(key) << QString::fromLatin1(key) + QStringLiteral("_Edit");
        openRootvale(QStringLiteral("DBCODELIST"), rights);
    }
    void cleanupTestCase() { closeRootvale(); }
    void init()
    {
        for (const char* table : {"Gy_Material", "Gy_UnitConver", "Gy_productCircs", "Gy_Customer", "Cg_OrderFormMain",
                                  "Cg_PurReciptMain", "Xs_ConsignBillMain"})
            conn->exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)));
        for (const char* table : {"Gy_Settlement", "Gy_Paycon", "Gy_TransferWay", "Gy_UnitSet", "Gy_sendGoodStyle"})
            conn->exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)));
    }

    // Enter on the card's keys, pressed as the keyboard does: 保存 (tab index 9, below the Enter
    // limit 10) moves the focus to 取消 and saves nothing; 取消 (10) takes Enter as its press.
    void enterOnKeys_data()
    {
        QTest::addColumn<bool>("onSave");
        QTest::addColumn<QString>("focusAfter");
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("mode");
        QTest::newRow("保存: moves to 取消") << true << "QxCommand" << 0 << 1;
        QTest::newRow("取消: pressed") << false << "" << 0 << 0;
    }
    void enterOnKeys()
    {
        QFETCH(bool, onSave);
        QFETCH(QString, focusAfter);
        QFETCH(int, rows);
        QFETCH(int, mode);
        Gy_BaseSet w(*frame, settlement());
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.activateWindow();
        w.key("zj")->trigger();
        test::typeInCard(w, 0, QStringLiteral("01"));
        test::typeInCard(w, 1, QStringLiteral("现金"));
        QPushButton* key = onSave ? w.BcCommand : w.QxCommand;
        key->setFocus();
        TestDialogScript script;   // no message may show
        QTest::keyClick(key, Qt::Key_Return);
        QCoreApplication::processEvents();
        if (!focusAfter.isEmpty())
            QCOMPARE(QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString(), focusAfter);
        QCOMPARE(count("SELECT COUNT(*) FROM Gy_Settlement"), rows);
        QCOMPARE(w.editMode(), mode);
    }

    // Add two methods (the second sorts first and comes to the top), change
    // one's name, keep another's, and delete one.
    void addChangeDelete()
    {
        Gy_BaseSet w(*frame, settlement());
        w.show();
        QCOMPARE(w.windowTitle(), QStringLiteral("结算方式设置"));
        QCOMPARE(w.card.label(0)->text(), QStringLiteral("结算方式编码:"));
        QCOMPARE(w.card.label(1)->text(), QStringLiteral("结算方式名称:"));
        QCOMPARE(w.labHJ->text(), QStringLiteral(" "));
        QVERIFY(!w.key("first") && !w.key("last"));   // no card navigation in this window
        QVERIFY(!w.Frame1->isEnabled());

        w.key("zj")->trigger();
        QCOMPARE(w.editMode(), 1);
        QVERIFY(!w.key("dy")->isEnabled() && w.key("fh")->isEnabled());
        save(w, " 02 ", " 支票 ", QStringLiteral("保存完毕!"));
        QCOMPARE(w.editMode(), 1);   // ready for the next one
        QCOMPARE(w.card.text(0), QString());
        QCOMPARE(w.focusWidget(), w.card.box(0)->textField());
        save(w, "01", "现金", QStringLiteral("保存完毕!"));
        QCOMPARE(count("SELECT COUNT(*) FROM Gy_Settlement WHERE SSCode = '02' AND SSName = '支票'"), 1);   // trimmed
        QCOMPARE(listCode(w, 0), QStringLiteral("01"));   // sorted by code
        QCOMPARE(listCode(w, 1), QStringLiteral("02"));
        QCOMPARE(w.CzxsGrid.row(), w.findCodeRow("01"));
        test::shot(w, "code_list");

        // Change: the code box is locked; a name kept as it was is no duplicate.
        w.QxCommand->click();
        QCOMPARE(w.editMode(), 0);
        QCOMPARE(w.card.text(1), QString());
        w.CzxsGrid.select(w.findCodeRow("02"), 1);
        w.key("xg")->trigger();
        QCOMPARE(w.editMode(), 2);
        QVERIFY(!w.card.box(0)->Enabled());
        QCOMPARE(w.card.text(1), QStringLiteral("支票"));
        test::pressSave(w, QString());
        QCOMPARE(w.editMode(), 0);
        w.key("xg")->trigger();
        test::typeInCard(w, 1, QStringLiteral("转账支票"));
        test::pressSave(w, QString());
        QCOMPARE(w.editMode(), 0);
        QCOMPARE(conn->scalar("SELECT SSName FROM Gy_Settlement WHERE SSCode = '02'").toString(),
                 QStringLiteral("转账支票"));
        QCOMPARE(w.CzxsGrid.textMatrix(w.findCodeRow("02"), w.CzxsGrid.findColumn("002")), QStringLiteral("转账支票"));

        // Delete: Cancel keeps the row, OK removes it.
        {
            TestDialogScript script;
            script.message(QStringLiteral("请确认是否删除当前记录?"), kAnswerCancel);
            w.key("sc")->trigger();
        }
        QCOMPARE(count("SELECT COUNT(*) FROM Gy_Settlement"), 2);
        {
            TestDialogScript script;
            script.message(QStringLiteral("请确认是否删除当前记录?"), kAnswerOk);
            w.key("sc")->trigger();
        }
        QCOMPARE(count("SELECT COUNT(*) FROM Gy_Settlement"), 1);
        QCOMPARE(w.findCodeRow("02"), -1);
    }

    // Each refusal shows its message, writes nothing and stays in add mode.
    void refusals_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("message");
        QTest::newRow("duplicate code") << "01"
                                        << "汇票" << QStringLiteral("结算方式编码重复!");
        QTest::newRow("duplicate code with blanks") << " 01 "
                                                    << "汇票" << QStringLiteral("结算方式编码重复!");
        QTest::newRow("duplicate name") << "03"
                                        << "现金" << QStringLiteral("结算方式名称重复!");
        QTest::newRow("empty code") << ""
                                    << "汇票" << QStringLiteral("结算方式编码不能为空!");
        QTest::newRow("blank code") << "   "
                                    << "汇票" << QStringLiteral("结算方式编码不能为空!");
        QTest::newRow("empty name") << "03"
                                    << "" << QStringLiteral("结算方式名称不能为空!");
    }
    void refusals()
    {
        QFETCH(QString, code);
        QFETCH(QString, name);
        QFETCH(QString, message);
        addSettlement("01", "现金");
        Gy_BaseSet w(*frame, settlement());
        w.key("zj")->trigger();
        save(w, code, name, message);
        QCOMPARE(count("SELECT COUNT(*) FROM Gy_Settlement"), 1);
        QCOMPARE(w.editMode(), 1);
    }

    // A name too long for its column is refused by the database and named by
    // its box; with the layout's limit the box takes no more than the column.
    void tooLongName()
    {
        conn->exec(
            "UPDATE Xt_text_input SET text_length = 0 WHERE Text_Group_Code = 'Gy_Settlement' AND text_index = 1");
        {
            Gy_BaseSet w(*frame, settlement());
            w.key("zj")->trigger();
            save(w, "05", QString(40, QChar(0x94F6)), QStringLiteral("“结算方式名称”的内容太长"));
        }
        conn->exec(
            "UPDATE Xt_text_input SET text_length = 30 WHERE Text_Group_Code = 'Gy_Settlement' AND text_index = 1");
        QCOMPARE(count("SELECT COUNT(*) FROM Gy_Settlement"), 0);
        Gy_BaseSet limited(*frame, settlement());
        limited.key("zj")->trigger();
        test::typeInCard(limited, 1, QString(40, QChar(0x94F6)));
        QCOMPARE(limited.card.text(1).size(), 30);
        test::typeInCard(limited, 0, QString(25, QLatin1Char('1')));
        QCOMPARE(limited.card.text(0).size(), 20);
    }

    // Two users save the same code, or the same name, at once: the second
    // is told which one is taken and the first user's row stands.
    void savedMeanwhile_data()
    {
        QTest::addColumn<QString>("otherCode");
        QTest::addColumn<QString>("otherName");
        QTest::addColumn<QString>("message");
        QTest::newRow("code") << "02"
                              << "别人的方式" << QStringLiteral("结算方式编码重复!");
        QTest::newRow("name") << "09"
                              << "我的方式" << QStringLiteral("结算方式名称重复!");
    }
    void savedMeanwhile()
    {
        QFETCH(QString, otherCode);
        QFETCH(QString, otherName);
        QFETCH(QString, message);
        Connection other = inst->openAsSuite(db);
        // A second workstation saves a row between this window's duplicate tests and its insert.
        test::Racing<Gy_BaseSet> w(other, QStringLiteral("INSERT INTO Gy_Settlement (SSCode, SSName) VALUES (?, ?)"),
                                   {otherCode, otherName}, *frame, settlement());
        w.key("zj")->trigger();
        save(w, "02", "我的方式", message);
        QCOMPARE(count("SELECT COUNT(*) FROM Gy_Settlement"), 1);
        QCOMPARE(conn->scalar("SELECT SSName FROM Gy_Settlement").toString(), otherName);
        QCOMPARE(w.editMode(), 1);
    }

    // A method another user deleted after it was opened: the change writes
    // nothing, says so and stays in modify mode.
    void deletedMeanwhile()
    {
        addSettlement("01", "现金");
        Gy_BaseSet w(*frame, settlement());
        w.CzxsGrid.select(w.findCodeRow("01"), 1);
        w.key("xg")->trigger();
        conn->exec("DELETE FROM Gy_Settlement");
        test::typeInCard(w, 1, QStringLiteral("现金支付"));
        test::pressSave(w, QStringLiteral("该记录已经被删除,请刷新当前数据!"));
        QCOMPARE(w.editMode(), 2);
        QCOMPARE(count("SELECT COUNT(*) FROM Gy_Settlement"), 0);
    }

    // A unit that a material names is not deleted; a free one is.
    void unitInUse()
    {
        conn->exec("INSERT INTO Gy_UnitSet (UnitCode, UnitName) VALUES ('01', '张'), ('02', '本')");
        conn->exec("INSERT INTO Gy_Material (MNumber, MName, primaryunit) VALUES ('M1', '铜版纸', '01')");
        Gy_BaseSet w(*frame, *findBaseSet(QStringLiteral("Gy_UnitSet")));
        QCOMPARE(w.card.label(0)->text(), QStringLiteral("计量单位编码:"));
        w.CzxsGrid.select(w.findCodeRow("01"), 1);
        {
            TestDialogScript script;
            script.message(QStringLiteral("请确认是否删除当前记录?"), kAnswerOk)
                .message(QStringLiteral("该计量单位已被使用,不能删除!"));
            w.key("sc")->trigger();
        }
        QVERIFY(w.findCodeRow("01") >= 0);
        w.CzxsGrid.select(w.findCodeRow("02"), 1);
        {
            TestDialogScript script;
            script.message(QStringLiteral("请确认是否删除当前记录?"), kAnswerOk);
            w.key("sc")->trigger();
        }
        QCOMPARE(conn->scalar("SELECT COUNT(*) FROM Gy_UnitSet").toInt(), 1);
    }

    // A stored code of a list, opened afresh, takes a new name; while a record of the account
    // set names it by code it is not deleted, and once free it goes.
    void storedCodeNamedByRecords_data()
    {
        test::addNamingRecords(
            {{"unit of a material", "Gy_Material",
              "INSERT INTO Gy_Material (MNumber, MName, saleunit) VALUES ('M1', 'a', '01')", "Gy_UnitSet"},
             {"auxiliary unit", "Gy_UnitConver",
              "INSERT INTO Gy_UnitConver (mnumber, AssiUnitCode) VALUES ('M1', '01')", "Gy_UnitSet"},
             {"unit of a customer's product", "Gy_productCircs",
              "INSERT INTO Gy_productCircs (cuscode, ProductName, UnitCode) VALUES ('C1', 'a', '01')", "Gy_UnitSet"},
             {"payment way of a purchase order", "Cg_OrderFormMain",
              "INSERT INTO Cg_OrderFormMain (OrderFormMainID, PayCode) VALUES (1, '01')", "Gy_PayCon"},
             {"transport way of a purchase order", "Cg_OrderFormMain",
              "INSERT INTO Cg_OrderFormMain (OrderFormMainID, TransferWayCode) VALUES (1, '01')", "Gy_TransferWay"},
             {"transport way of a receipt notice", "Cg_PurReciptMain",
              "INSERT INTO Cg_PurReciptMain (PurReciptMainID, BillCode, TransferWayCode) VALUES (1, '1104', '01')",
              "Gy_TransferWay"},
             {"transport way of a sales return", "Xs_ConsignBillMain",
              "INSERT INTO Xs_ConsignBillMain (ConsignBillMainID, TransferWayCode) VALUES (1, '01')",
              "Gy_TransferWay"}});
    }
    void storedCodeNamedByRecords()
    {
        QFETCH(QString, key);
        QFETCH(QString, table);
        QFETCH(QString, insertSql);
        const BaseSetSettings& b = *findBaseSet(key);
        const QString nameSql =
            QStringLiteral("SELECT %1 FROM %2 WHERE %3 = '01'").arg(b.str_FieldName, b.str_TableName, b.str_FieldCode);
        conn->exec(QStringLiteral("INSERT INTO %1 (%2, %3) VALUES ('01', ?), ('02', ?)")
                       .arg(b.str_TableName, b.str_FieldCode, b.str_FieldName),
                   {QStringLiteral("甲"), QStringLiteral("乙")});
        conn->exec("INSERT INTO Gy_Customer (CusCode, CusName) VALUES ('C1', 'c')");   // whose products name units
        conn->exec(insertSql);
        Gy_BaseSet w(*frame, b);
        w.CzxsGrid.select(w.findCodeRow("01"), 1);
        w.key("xg")->trigger();
        QCOMPARE(w.card.text(1), QStringLiteral("甲"));
        save(w, QString(), QStringLiteral("乙"), b.str_Label + QStringLiteral("名称重复!"));
        save(w, QString(), QStringLiteral("甲一"), QString());
        QCOMPARE(w.editMode(), 0);
        QCOMPARE(conn->scalar(nameSql).toString().trimmed(), QStringLiteral("甲一"));
        QCOMPARE(w.CzxsGrid.textMatrix(w.findCodeRow("01"), w.CzxsGrid.findColumn("002")), QStringLiteral("甲一"));
        test::confirmDelete(w, QStringLiteral("该") + b.str_Label + QStringLiteral("已被使用,不能删除!"));
        QVERIFY(w.findCodeRow("01") >= 0);
        QCOMPARE(conn->scalar(nameSql).toString().trimmed(), QStringLiteral("甲一"));
        conn->exec(QStringLiteral("DELETE FROM %1").arg(table));
        test::confirmDelete(w);
        QCOMPARE(w.findCodeRow("01"), -1);
        QVERIFY(conn->scalar(nameSql).isNull());
    }

    // Without the edit right adding and deleting are refused with the
    // right's message; a record opens for viewing with Save disabled.
    void withoutEditRight()
    {
        addSettlement("01", "现金");
        conn->exec("DELETE FROM Sys_RoleFunction WHERE FunctionCode = 'Gy_Settlement_Edit'");
        Gy_BaseSet w(*frame, settlement());
        const QString refused = QStringLiteral("没有此功能的操作权限,请与管理员联系!");
        {
            TestDialogScript script;
            script.message(refused);
            w.key("zj")->trigger();
        }
        QCOMPARE(w.editMode(), 0);
        w.CzxsGrid.select(w.findCodeRow("01"), 1);
        {
            TestDialogScript script;
            script.message(refused);
            w.key("sc")->trigger();
        }
        w.key("xg")->trigger();
        QCOMPARE(w.editMode(), 2);
        QCOMPARE(w.card.text(1), QStringLiteral("现金"));
        QVERIFY(!w.BcCommand->isEnabled());
        QCOMPARE(count("SELECT COUNT(*) FROM Gy_Settlement"), 1);
        test::Installation::grantRight(*conn, QStringLiteral("01"), QStringLiteral("Gy_Settlement_Edit"));
    }

    // Each key opens the editor on its own table with its captions; the
    // transport ways beside the main window.
    void keysOpenTheEditor_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("codeCaption");
        QTest::newRow("settlement") << "Gy_Settlement"
                                    << "结算方式设置"
                                    << "Gy_Settlement"
                                    << "结算方式编码:";
        QTest::newRow("payment terms") << "Gy_PayCon"
                                       << "付款方式设置"
                                       << "Gy_Paycon"
                                       << "付款方式编码:";
        QTest::newRow("units") << "Gy_UnitSet"
                               << "计量单位设置"
                               << "Gy_UnitSet"
                               << "计量单位编码:";
        QTest::newRow("delivery modes") << "Gy_sendGoodFS"
                                        << "送货方式设置"
                                        << "Gy_sendGoodStyle"
                                        << "送货方式编码:";
    }
    void keysOpenTheEditor()
    {
        QFETCH(QString, key);
        QFETCH(QString, caption);
        QFETCH(QString, table);
        QFETCH(QString, codeCaption);
        QString error;
        QVERIFY2(rootvaleFrame().InitLibrary(&error), qPrintable(error));
        bool opened = false;
        TestDialogScript script;
        script.form<Gy_BaseSet>([&](Gy_BaseSet& w) {
            opened = true;
            QCOMPARE(w.windowTitle(), caption);
            QCOMPARE(w.baseSet().str_TableName, table);
            QCOMPARE(w.card.label(0)->text(), codeCaption);
            w.key("zj")->trigger();
            save(w, "01", "第一项", QStringLiteral("保存完毕!"));
            w.key("fh")->trigger();
        });
        PublicCommon().Zxxymk(key);
        QVERIFY(opened);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)), 1);
    }

    void transportWaysModeless()
    {
        QString error;
        QVERIFY2(rootvaleFrame().InitLibrary(&error), qPrintable(error));
        PublicCommon().Zxxymk(QStringLiteral("Gy_TransferWay"));
        auto* w = qobject_cast<Gy_BaseSet*>(publicCommonDispatcher().openWindow(QStringLiteral("Gy_BaseSet")));
        QVERIFY(w && w->isVisible());
        QCOMPARE(w->baseSet().str_TableName, QStringLiteral("Gy_TransferWay"));
        QCOMPARE(w->card.label(1)->text(), QStringLiteral("运输方式名称:"));
        w->close();
    }
};

QTEST_MAIN(TstGyBaseSet)
#include "tst_gy_base_set.moc"
