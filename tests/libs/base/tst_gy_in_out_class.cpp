// The receipt and issue classes window on a fresh account set: the
// direction as options, and a class that a document refers to (through the
// database's reference, or by code in a table of the account set) keeping its
// direction and its row.

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QCheckBox>
#include <QRadioButton>

#include <memory>

#include "common/forms/controls/ftextbox.h"
#include "common/forms/frame/library_frame.h"
#include "libs/base/gy_in_out_class.h"
#include "platform/db/schema.h"
#include "libs/base/public_common.h"
#include "platform/db/connection.h"
#include "platform/dialogs/dialog_test.h"
#include "platform/settings/settings.h"
#include "tests/support/card_test.h"
#include "tests/support/installation.h"
#include "tests/support/naming_records.h"

using namespace qorv;
using namespace qorv::rootvale;

namespace {

void type(Gy_InOutClass& w, int box, const QString& text) { test::typeInCard(w, box, text); }

void pressSave(Gy_InOutClass& w, const QString& expect) { test::pressSave(w, expect); }

}   // namespace

class TstGyInOutClass : public QObject, public test::BaseWindowFixture
{
    Q_OBJECT

    void shot(QWidget& w, const QString& name) { test::shot(w, name); }

private slots:
    void initTestCase()
    {
        openRootvale(QStringLiteral("DBCLASS"), {QStringLiteral("Gy_InOutClass"), QStringLiteral("Gy_InOutClass_Edit")},
                     [](Connection& c) {
                         // A document table that refers to the classes, as the stock documents do.
                         createTable(c,
                                     Table("T_StockDoc")
                                         .integer("ID")
                                         .notNull()
                                         .varchar("InoutClassCode", 20)
                                         .references("Gy_InOutClass", "InOutClassCode")
                                         .primaryKey({"ID"}));
                     });
    }
    void cleanupTestCase() { closeRootvale(); }
    void init()
    {
        for (const char* table : {"T_StockDoc", "Gy_InOutMain", "Cg_PurType", "chhs_dfacc", "Gy_InOutClass"})
            conn->exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)));
    }

    void addChangeDelete()
    {
        Gy_InOutClass w(*frame);
        w.show();
        QVERIFY(w.Option1->isChecked());
        w.key("zj")->trigger();
        type(w, 0, "01");
        type(w, 1, QStringLiteral("采购入库"));
        pressSave(w, QStringLiteral("保存完毕!"));
        w.Option2->setChecked(true);
        type(w, 0, "11");
        type(w, 1, QStringLiteral("材料出库"));
        pressSave(w, QStringLiteral("保存完毕!"));
        QCOMPARE(count("SELECT inoutflag FROM Gy_InOutClass WHERE InOutClassCode = '01'"), 1);
        QCOMPARE(count("SELECT inoutflag FROM Gy_InOutClass WHERE InOutClassCode = '11'"), 0);
        QCOMPARE(w.CzxsGrid.textMatrix(w.findCodeRow("11"), w.CzxsGrid.findColumn("003")), QStringLiteral("发"));
        w.QxCommand->click();

        // A document names 01: its direction is fixed, its name is not, and it stays.
        conn->exec("INSERT INTO T_StockDoc (ID, InoutClassCode) VALUES (1, '01')");
        w.CzxsGrid.select(w.findCodeRow("01"), 1);
        w.key("xg")->trigger();
        QVERIFY(!w.Option1->isEnabled() && !w.Option2->isEnabled() && w.lblMsg->isVisible());
        type(w, 1, QStringLiteral("材料出库"));
        pressSave(w, QStringLiteral("收发类别名称重复!"));
        type(w, 1, QStringLiteral("采购入库一"));
        pressSave(w, QString());
        QCOMPARE(conn->scalar("SELECT InOutClassName FROM Gy_InOutClass WHERE InOutClassCode = '01'").toString(),
                 QStringLiteral("采购入库一"));
        QCOMPARE(count("SELECT inoutflag FROM Gy_InOutClass WHERE InOutClassCode = '01'"), 1);
        {
            TestDialogScript script;
            script.message(QStringLiteral("请确认是否删除当前记录?"), kAnswerOk)
                .message(QStringLiteral("此收发类别已被使用,不能删除!"));
            w.key("sc")->trigger();
        }
        QCOMPARE(count("SELECT COUNT(*) FROM Gy_InOutClass"), 2);

        // An issue class nothing names: the options open again, it keeps 发, it can go.
        w.CzxsGrid.select(w.findCodeRow("11"), 1);
        w.key("xg")->trigger();
        QVERIFY(w.Option1->isEnabled() && w.Option2->isChecked() && !w.lblMsg->isVisible());
        type(w, 1, QStringLiteral("领料出库"));
        pressSave(w, QString());
        QCOMPARE(count("SELECT inoutflag FROM Gy_InOutClass WHERE InOutClassCode = '11'"), 0);
        {
            TestDialogScript script;
            script.message(QStringLiteral("请确认是否删除当前记录?"), kAnswerOk);
            w.key("sc")->trigger();
        }
        QCOMPARE(count("SELECT COUNT(*) FROM Gy_InOutClass"), 1);
    }

    // A stored class that the account set's own tables name by code (a stock document's
    // header, a purchase type, a counter account of the costing) is in use: opened for a
    // change it keeps its direction and says why, a new name is written with the stored
    // direction, and it is not deleted. Free again, its direction opens.
    void namedByTheAccountSet_data()
    {
        test::addNamingRecords(
            {{"stock document", "Gy_InOutMain",
              "INSERT INTO Gy_InOutMain (InOutMainID, BillCode, InOutClassCode) VALUES (1, '1401', '01')"},
             {"purchase type", "Cg_PurType",
              "INSERT INTO Cg_PurType (PurTypeCode, PurTypeName, InOutClassCode) VALUES ('P1', '普通采购', '01')"},
             {"counter account", "chhs_dfacc",
              "INSERT INTO chhs_dfacc (inoutclasscode, dfacct) VALUES ('01', '1211')"}});
    }
    void namedByTheAccountSet()
    {
        QFETCH(QString, table);
        QFETCH(QString, insertSql);
        conn->exec(
            "INSERT INTO Gy_InOutClass (InOutClassCode, InOutClassName, inoutflag) VALUES ('01', '采购入库', 1)");
        conn->exec(insertSql);
        const auto stored = [this] {
            return test::storedColumns(
                *conn, "SELECT InOutClassName, inoutflag FROM Gy_InOutClass WHERE InOutClassCode = '01'");
        };
        Gy_InOutClass w(*frame);
        w.show();
        w.CzxsGrid.select(w.findCodeRow("01"), 1);
        w.key("xg")->trigger();
        QVERIFY(w.Option1->isChecked());
        QVERIFY(!w.Option1->isEnabled() && !w.Option2->isEnabled() && w.lblMsg->isVisible());
        type(w, 1, QStringLiteral("外购入库"));
        pressSave(w, QString());
        QCOMPARE(stored(), test::withColumns(stored(), {"InOutClassName=外购入库", "inoutflag=1"}));
        test::confirmDelete(w, QStringLiteral("此收发类别已被使用,不能删除!"));
        QCOMPARE(count("SELECT COUNT(*) FROM Gy_InOutClass"), 1);
        QVERIFY(w.findCodeRow("01") >= 0);

        conn->exec(QStringLiteral("DELETE FROM %1").arg(table));
        w.key("xg")->trigger();
        QVERIFY(w.Option1->isEnabled() && w.Option2->isEnabled() && !w.lblMsg->isVisible());
        w.QxCommand->click();
        test::confirmDelete(w);
        QCOMPARE(count("SELECT COUNT(*) FROM Gy_InOutClass"), 0);
    }

    void openedByDispatch() { test::checkOpenedByDispatch<Gy_InOutClass>(QStringLiteral("Gy_InOutClass")); }
};

QTEST_MAIN(TstGyInOutClass)
#include "tst_gy_in_out_class.moc"
