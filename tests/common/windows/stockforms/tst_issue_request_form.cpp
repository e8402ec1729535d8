// The issue request window driven as a clerk drives it, on a fresh account set: the rules of its
// cells and lines as a table; a request typed into the boxes and cells, saved, audited (its
// quantities reserved on the materials), refused to change while audited, unaudited (the
// reservation taken back) and deleted.

#include <QApplication>
#include <QTest>

#include "common/windows/stockforms/kf_frm_issue_apply.h"
#include "common/forms/frame/library_frame.h"
#include "platform/db/connection.h"
#include "platform/dialogs/dialog_test.h"
#include "tests/support/entry_form.h"
#include "tests/support/installation.h"
#include "tests/support/screenshots.h"
#include "tests/support/stock_window_fixture.h"
#include "tests/support/stored_lines.h"

using namespace qorv;
using test::cell;
using test::typeBox;
using test::typeCell;

namespace {

// The working date saved with the login. A new request is expected to show it in its date box, and
// the typed request puts it back there after emptying the box.
const QString kDate = QStringLiteral("2026-05-20");

}   // namespace

// The tests share one account set and one connection, opened in initTestCase, while init starts a
// frame before each test function and each row of a table. Requests are typed through the window
// and the outcome is read back by SQL. Qt Test runs the slots in the order they are declared, and
// requestTypedAuditedUnauditedDeleted ends by expecting Kf_IssueMain to be empty, so a test placed
// before it must leave no request stored.
class TstIssueRequestForm : public QObject, public test::StockWindowFixture
{
    Q_OBJECT

    double reserved(const char* material)
    {
        // COALESCE makes a material that was never reserved read as 0, so the tests can compare
        // with plain numbers such as 5.0 and 0.0.
        return conn
            ->scalar("SELECT COALESCE(allocatestorage, 0) FROM Gy_Material WHERE MNumber = ?",
                     {QString::fromLatin1(material)})
            .toDouble();
    }

private slots:
    void initTestCase()
    {
        // A failure here leaves initTestCase before a row is inserted, and Qt Test then runs none
        // of the test functions.
        QVERIFY(openStockWindows(QStringLiteral("DBREQUESTFORM"),
                                 {"KF_IssueApply", "KF_IssueApply_edit", "KF_IssueApply_check"}));
        Connection& c = *conn;
        addWarehouse(QStringLiteral("01"), QStringLiteral("原料库"));
        // The department, the use and the cost object get a code and a different name, because the
        // tests type the code and then look for the name in the box or the cell.
        c.exec("INSERT INTO Gy_Department (DeptCode, DeptName) VALUES ('D2', ?)", {QStringLiteral("印刷车间")});
        c.exec("INSERT INTO KF_IssueUse (IssueUse, IssueUseName) VALUES ('01', ?)", {QStringLiteral("生产领用")});
        c.exec("INSERT INTO KF_costobject (costobjectcode, costobjectname) VALUES ('C1', ?)", {QStringLiteral("画册")});
        // M3 and M4 are kept in an auxiliary unit, M3 with its default one (1000 to the box).
        for (const char* m : {"M1", "M2", "M3", "M4"})
            c.exec("INSERT INTO Gy_Material (MNumber, MName, model, primaryunitname, ispurchase, stopflag, ispcgl, "
                   "isbzqgl, IsGrade, IsAssiUnit, planprice) VALUES (?, ?, 'A4', ?, 1, 0, 0, 0, 0, ?, 0)",
                   {QString::fromLatin1(m), QStringLiteral("物料") + QString::fromLatin1(m), QStringLiteral("张"),
                    m[1] >= '3' ? 1 : 0});
        // Only M3 gets a conversion row. M4 is flagged for an auxiliary unit too but has none, so
        // nothing can fill its unit cell; the row about a line left without the material's unit
        // rests on that.
        c.exec("INSERT INTO Gy_UnitConver (mnumber, AssiUnitCode, AssiUnitName, ConverRate1, ConverRate2, DefaultFlag) "
               "VALUES ('M3', 'X', ?, 1000, 1, 1)",
               {QStringLiteral("箱")});
        saveLogin(QStringLiteral("001"), QStringLiteral("01"), kDate);
    }
    void cleanupTestCase() { closeStockWindows(); }
    // Qt Test calls this before each data row as well, so a row of cellRules sets its AssiUnit
    // option after the frame has been started for it.
    void init() { startStockFrame(); }

    // The cells' rules in the order the clerk types ("key=text"; "!key=text" written without a
    // check; "down" leaves the line): the refusal said and the cell opened to correct it, or
    // none; then the cells expected ("key=text"). Auxiliary units are kept.
    void cellRules_data()
    {
        // The four columns are the steps typed on the first line, the message, the cell key and
        // the cells. An empty message means that no refusal may come, and an empty fixAt that the
        // column is not compared. The rows that expect a message list no cells, since the line is
        // still waiting for its correction.
        QTest::addColumn<QStringList>("typed");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("fixAt");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("unknown material") << QStringList {"001=ZZ"} << "此物料编码不存在!"
                                          << "001" << QStringList {};
        // Only the material is typed. The name and the unit come from Gy_Material, and 箱 comes
        // from the conversion row whose DefaultFlag is 1.
        QTest::newRow("the default unit of the material") << QStringList {"001=M3"} << ""
                                                          << "" << QStringList {"002=物料M3", "004=张", "010=箱"};
        // M3 brings its rate of 1000 to 1 along, so 2 in the auxiliary quantity gives 2 × 1000 / 1
        // = 2000.00 in the quantity.
        QTest::newRow("an auxiliary quantity gives the quantity") << QStringList {"001=M3", "011=2"} << ""
                                                                  << "" << QStringList {"005=2000.00", "011=2.00"};
        // 5 at 20 makes an amount of 100. The quantity 3 then gives the price 100 / 3 = 33.33, and
        // typing another material works the amount out again from the rounded price: 3 × 33.33 =
        // 99.99.
        QTest::newRow("the amount lasts, the material again")
            << QStringList {"001=M1", "005=5", "006=20", "005=3", "001=M2"} << ""
            << "" << QStringList {"006=33.33", "007=99.99"};
        // The amount is written without its check, so only the quantity's rule acts: the price
        // becomes 100 / 3 = 33.33 and the amount stays 100.00, not 99.99 as after a material typed
        // again.
        QTest::newRow("a new quantity keeps the amount") << QStringList {"001=M1", "!007=100.00", "005=3"} << ""
                                                         << "" << QStringList {"006=33.33", "007=100.00"};
        // Writing the amount unchecked sets up a line that has an amount before its quantity, so
        // the sign rule is tried from the quantity's side.
        QTest::newRow("quantity against a positive amount")
            << QStringList {"001=M1", "!007=10", "005=-2"} << "金额为正值,数量不允许为负值!"
            << "005" << QStringList {};
        QTest::newRow("quantity against a negative amount")
            << QStringList {"001=M1", "!007=-10", "005=2"} << "金额为负值,数量不允许为正值!"
            << "005" << QStringList {};
        // The same sign rule from the other side: the quantity stands and the amount is typed
        // last, so the amount's cell is the one opened for correction.
        QTest::newRow("amount against a positive quantity")
            << QStringList {"001=M1", "005=2", "007=-4"} << "数量为正值,金额不允许为负值!"
            << "007" << QStringList {};
        QTest::newRow("amount against a negative quantity")
            << QStringList {"001=M1", "005=-2", "007=4"} << "数量为负值,金额不允许为正值!"
            << "007" << QStringList {};
        // A negative quantity is allowed while there is no amount to contradict it, and it derives
        // neither a price nor an amount.
        QTest::newRow("a negative quantity without amount") << QStringList {"001=M1", "005=-2"} << ""
                                                            << "" << QStringList {"005=-2", "006=", "007="};
        QTest::newRow("unknown cost object") << QStringList {"001=M1", "008=ZZ"} << "此成本对象不存在!"
                                             << "008" << QStringList {};
        QTest::newRow("unknown project") << QStringList {"001=M1", "009=ZZ"} << "此工程不存在!"
                                         << "009" << QStringList {};
        // M1 has no auxiliary unit, so cell 010 is empty when the auxiliary quantity is typed. The
        // clerk is sent to the unit that is lacking, not back to the quantity in 011.
        QTest::newRow("auxiliary quantity without unit") << QStringList {"001=M1", "011=3"} << "请输入辅助计量单位!"
                                                         << "010" << QStringList {};
        // The unit is written without its check, which leaves the rate cells 012 and 013 empty.
        // The numerator is asked for first, and the cell opened is again the unit.
        QTest::newRow("auxiliary quantity without numerator")
            << QStringList {"001=M1", "!010=箱", "011=3"} << "请输入换算率分子!"
            << "010" << QStringList {};
        // With a numerator of 5 in place the check gets one step further and asks for the
        // denominator. Together with the two rows above this fixes the order: unit, numerator,
        // denominator.
        QTest::newRow("auxiliary quantity without denominator")
            << QStringList {"001=M1", "!010=箱", "!012=5", "011=3"} << "请输入换算率分母!"
            << "010" << QStringList {};
        // The missing unit is no obstacle while the quantity is typed; it is refused at "down",
        // when the line is to be left.
        QTest::newRow("line left without the material's unit")
            << QStringList {"001=M4", "005=1", "down"} << "辅助计量单位不能为空!"
            << "010" << QStringList {};
        // A rate of 0 has a message of its own, different from the one for an empty rate. Only the
        // line is compared here, not the column.
        QTest::newRow("line left with a numerator of 0")
            << QStringList {"001=M4", "005=1", "!010=箱", "!012=0", "down"} << "换算率分子不能为零!"
            << "" << QStringList {};
        // The numerator 2 passes its own check, so the one reached is the denominator's.
        QTest::newRow("line left with a denominator of 0")
            << QStringList {"001=M4", "005=1", "!010=箱", "!012=2", "!013=0", "down"} << "换算率分母不能为零!"
            << "" << QStringList {};
        // M1 is stored with IsAssiUnit 0. What was written into its auxiliary cells is cleared as
        // the line is left, without a message.
        QTest::newRow("line left without auxiliary units: its cells emptied")
            << QStringList {"001=M1", "005=1", "!010=箱", "!011=4", "!012=2", "down"} << ""
            << "" << QStringList {"010=", "011=", "012=", "013="};
        QTest::newRow("line left without quantity") << QStringList {"001=M1", "down"} << "申请数量不能为零!"
                                                    << "005" << QStringList {};
    }
    void cellRules()
    {
        QFETCH(QStringList, typed);
        QFETCH(QString, message);
        QFETCH(QString, fixAt);
        QFETCH(QStringList, expected);
        // Set before the form is opened, so that both its opening and the typing take place with
        // auxiliary units switched on.
        frame->stockOptions().AssiUnit = 1;
        auto f = test::openEntryForm<KF_FrmIssueApply>(*frame, 1100, 600);
        typeBox(*f, KF_FrmIssueApply::WarehouseBox, QStringLiteral("01"));
        // The auxiliary columns shown, as a layout for auxiliary units has them.
        for (const char* k : {"010", "011", "012", "013"})
            f->lines().setColHidden(f->lines().findColumn(QString::fromLatin1(k)), false);
        const int row = f->lines().fixedRows();
        QVERIFY(test::typeStepsSaying(*f, row, typed, message));
        if (!message.isEmpty()) {
            // For the steps that end in "down" this shows that the refusal kept the cursor on the
            // line instead of letting it go on to the next.
            QCOMPARE(f->lines().row(), row);
            if (!fixAt.isEmpty())
                QCOMPARE(f->lines().col(), f->lines().findColumn(fixAt));
        }
        for (const QString& e : expected)
            QCOMPARE(cell(*f, row, e.section(QLatin1Char('='), 0, 0).toLatin1().constData()),
                     e.section(QLatin1Char('='), 1));
        // The request typed by the row is not saved, so closing it can bring up the question about
        // unsaved work. The script answers it, and the close does not wait for a user.
        TestDialogScript closing;
        closing.message(QStringLiteral("单据尚未保存"));
        f->close();
    }

    // A number box the layout requires, emptied before saving: named with the error icon and
    // given the focus, as every other required box; nothing is stored.
    void emptyNumberBoxAtSaving()
    {
        const QString where = QStringLiteral(" WHERE Text_Group_Code = ? AND text_index = ?");
        // This first form serves only to learn the text group of the window's layout. It is let go
        // before the layout row is changed, and a second form is opened to work with the change.
        auto probe = test::openEntryForm<KF_FrmIssueApply>(*frame, 1100, 600);
        const QVariantList at {probe->design().textGroupCode, int(KF_FrmIssueApply::NumberBox)};
        probe.reset();
        const QVariant before =
            conn->scalar(QStringLiteral("SELECT NotAllowEmpty_Type FROM Xt_text_input") + where, at);
        // The row belongs to the account set that the other tests use too, so the old value is
        // kept in before and written back at the end.
        conn->exec(QStringLiteral("UPDATE Xt_text_input SET NotAllowEmpty_Type = 1") + where, at);
        {
            auto f = test::openEntryForm<KF_FrmIssueApply>(*frame, 1100, 600);
            HeaderBoxPanel& h = f->header();
            QVERIFY(h.box(KF_FrmIssueApply::NumberBox)->Enabled());
            // The warehouse is filled in so that the number box is the one the save names.
            typeBox(*f, KF_FrmIssueApply::WarehouseBox, QStringLiteral("01"));
            h.setText(KF_FrmIssueApply::NumberBox, QString());
            // Counted before the save and compared after it, so the check does not depend on how
            // many requests are stored already.
            const int stored = conn->scalar("SELECT COUNT(*) FROM Kf_IssueMain").toInt();
            {
                TestDialogScript script;
                // The box's name is taken from the layout in use, so the expected message follows
                // the layout's wording.
                script.message(h.layout().box(KF_FrmIssueApply::NumberBox).Name + QStringLiteral("不能为空!"));
                QVERIFY(f->press(QStringLiteral("bc")));
                QVERIFY2(script.finished(), qPrintable(script.report()));
                QCOMPARE(script.log().first().icon, int(kIconError));
            }
            // QCOMPARE needs both sides to have one type, hence the cast of the text field to
            // QWidget*.
            QCOMPARE(QApplication::focusWidget(),
                     static_cast<QWidget*>(h.box(KF_FrmIssueApply::NumberBox)->textField()));
            QCOMPARE(f->operStatus(), QStringLiteral("2"));
            QCOMPARE(conn->scalar("SELECT COUNT(*) FROM Kf_IssueMain").toInt(), stored);
        }
        // A value that was null comes back as 0. The inner block has ended by now, so the form
        // that used the changed layout is gone.
        conn->exec(QStringLiteral("UPDATE Xt_text_input SET NotAllowEmpty_Type = ?") + where,
                   {before.isNull() ? QVariant(0) : before, at.at(0), at.at(1)});
    }

    void requestTypedAuditedUnauditedDeleted()
    {
        auto f = test::openEntryForm<KF_FrmIssueApply>(*frame, 1100, 600);
        QCOMPARE(f->operStatus(), QStringLiteral("2"));
        QCOMPARE(f->header().text(KF_FrmIssueApply::DateBox), kDate);
        // The new request shows the number its save takes.
        const QString proposed = f->header().text(KF_FrmIssueApply::NumberBox);
        // Kept in proposed and compared again after the save, which must store the request under
        // the number it showed from the start.
        QVERIFY(proposed.startsWith(QStringLiteral("LS")));
        typeBox(*f, KF_FrmIssueApply::WarehouseBox, QStringLiteral("01"));
        QCOMPARE(f->header().text(KF_FrmIssueApply::WarehouseBox), QStringLiteral("原料库"));
        typeBox(*f, KF_FrmIssueApply::DeptBox, QStringLiteral("D2"));
        typeBox(*f, KF_FrmIssueApply::UseBox, QStringLiteral("01"));
        QCOMPARE(f->header().text(KF_FrmIssueApply::UseBox), QStringLiteral("生产领用"));
        const int row = f->lines().fixedRows();
        typeCell(*f, row, "001", QStringLiteral("M1"));
        QCOMPARE(cell(*f, row, "002"), QStringLiteral("物料M1"));
        typeCell(*f, row, "005", QStringLiteral("5"));
        typeCell(*f, row, "006", QStringLiteral("2"));
        QCOMPARE(cell(*f, row, "007"), QStringLiteral("10.00"));
        {
            TestDialogScript script;
            // The line stands at 5 × 2 = 10.00, a positive amount, so the quantity -5 is refused.
            script.message(QStringLiteral("金额为正值,数量不允许为负值!"));
            typeCell(*f, row, "005", QStringLiteral("-5"));
            QVERIFY2(script.finished(), qPrintable(script.report()));
        }
        // The refusal leaves the quantity's editor open. The correction is typed into that same
        // editor and confirmed with Return, as the clerk would do it, instead of opening the cell
        // anew.
        QLineEdit* editor = test::cellEditor(f->lines());
        QVERIFY(editor);
        editor->setText(QStringLiteral("5"));
        QTest::keyClick(editor, Qt::Key_Return);
        typeCell(*f, row, "008", QStringLiteral("C1"));
        QCOMPARE(cell(*f, row, "008"), QStringLiteral("画册"));
        // The second line gets no price. The request is saved all the same, and its quantity of 3
        // is reserved at the audit.
        typeCell(*f, row + 1, "001", QStringLiteral("M2"));
        typeCell(*f, row + 1, "005", QStringLiteral("3"));
        // An emptied date stops the save before anything is written.
        {
            // The document id of 0 shows that the request has not been stored. The date is put
            // back afterwards, or the save that follows would be refused as well.
            f->header().setText(KF_FrmIssueApply::DateBox, QString());
            TestDialogScript script;
            script.message(QStringLiteral("单据日期不能为空!"));
            QTest::keyClick(f.get(), Qt::Key_F6);
            QVERIFY2(script.finished(), qPrintable(script.report()));
            QCOMPARE(f->documentId(), 0);
            f->header().setText(KF_FrmIssueApply::DateBox, kDate);
        }
        {
            TestDialogScript script;
            script.message(QStringLiteral("单据保存完毕! 单据号:"));
            QTest::keyClick(f.get(), Qt::Key_F6);
            QVERIFY2(script.finished(), qPrintable(script.report()));
        }
        const qint64 id = f->documentId();
        QVERIFY(id != 0);
        QCOMPARE(f->header().text(KF_FrmIssueApply::NumberBox), proposed);
        // The cell shows the name of the cost object, yet the stored line must hold its code.
        QCOMPARE(conn->scalar("SELECT CostobjectCode FROM Kf_IssueSub WHERE IssueMainId = ? AND IssueSubId = 1", {id})
                     .toString(),
                 QStringLiteral("C1"));

        // The audit fills the auditor box and reserves 5 of M1 and 3 of M2, the quantities of the
        // two lines.
        QVERIFY(f->press(QStringLiteral("shsh")));
        QCOMPARE(f->header().text(KF_FrmIssueApply::AuditorBox), QStringLiteral("张三"));
        QCOMPARE(reserved("M1"), 5.0);
        QCOMPARE(reserved("M2"), 3.0);
        test::keepShot(*f, QStringLiteral("issue_request_audited"));
        {
            TestDialogScript script;
            script.message(QStringLiteral("该单据已审核或记帐,不能修改或删除!"));
            QTest::keyClick(f.get(), Qt::Key_F3);
            QVERIFY2(script.finished(), qPrintable(script.report()));
        }
        // The reservation must be taken back before the delete, and an audited request refuses to
        // be deleted, so the unaudit comes first.
        QVERIFY(f->press(QStringLiteral("shqs")));
        QCOMPARE(reserved("M1"), 0.0);
        {
            TestDialogScript script;
            script.message(QStringLiteral("请确认是否删除当前单据?"), kAnswerOk);
            QVERIFY(f->press(QStringLiteral("sc")));
            QVERIFY2(script.finished(), qPrintable(script.report()));
        }
        // The count has no condition, so a request left stored by any earlier test would make it
        // fail.
        QCOMPARE(conn->scalar("SELECT COUNT(*) FROM Kf_IssueMain").toInt(), 0);
        QVERIFY(f->close());
    }

    // A stored request walked through by the clerk (test::walkStoredDocument), the deleted line
    // typed again as the new one: its audit reserves the quantities of the lines it holds then
    // only; the unaudit and the delete give the reservation back.
    void storedRequestModified()
    {
        Connection& c = *conn;
        test::StoredWalk w;
        w.open = test::openerOf<KF_FrmIssueApply>(*frame, 1100, 600);
        w.fillNew = [](DocumentEntryForm& f, int row) {
            typeBox(f, KF_FrmIssueApply::WarehouseBox, QStringLiteral("01"));
            typeBox(f, KF_FrmIssueApply::DeptBox, QStringLiteral("D2"));
            typeBox(f, KF_FrmIssueApply::UseBox, QStringLiteral("01"));
            test::typeSteps(f, row, {"001=M1", "005=5", "006=2", "008=C1"});
            test::typeSteps(f, row + 1, {"001=M2", "005=3"});
        };
        w.remark(KF_FrmIssueApply::RemarkBox, QStringLiteral("SELECT Remark FROM Kf_IssueMain WHERE IssueMainId = ?"));
        // The first line becomes 6 at 3, so its amount in 007 must read 6 × 3 = 18.00. The second
        // set of steps is the new line, M2 with a quantity of 2.
        w.edit({"005=6", "006=3"}, {"001=M2", "005=2"}, QStringLiteral("007"), QStringLiteral("18.00"));
        w.changeAgain = [](DocumentEntryForm& f, int row) {
            test::typeSteps(f, row + 1, {"005=4"});
            // A line typed and deleted again before the save leaves nothing.
            test::typeSteps(f, row + 2, {"001=M1", "005=1"});
            QVERIFY(test::deleteShownLine(f, row + 2));
        };
        // First the table, its document and line keys and its three value columns, then the grid
        // keys of the same three values, so that stored and shown lines can be compared.
        w.lines = {"Kf_IssueSub", "IssueMainId", "IssueSubId", "IssueQuan", "Price", "IssueMoney"};
        w.lines.quantityKey = QStringLiteral("005");
        w.lines.priceKey = QStringLiteral("006");
        w.lines.amountKey = QStringLiteral("007");
        // The first quantity stands for M1 and the second for M2, so the lists in audited and
        // auditedAgain must keep that order.
        w.check = [&](const QList<double>& q) {
            QCOMPARE(reserved("M1"), q[0]);
            QCOMPARE(reserved("M2"), q[1]);
        };
        // The first audit finds 6 and 2, the quantities after the edit. The 5 and 3 typed at the
        // start are in neither list; the 4 of the second audit comes from changeAgain.
        w.audited = {6, 2};
        w.auditedAgain = {6, 4};
        // The walk reports several moments. Only the one after the change matters here, when the
        // line has been edited without its cost object being typed again.
        w.moved = [&](test::StoredWalk::Moment m, DocumentEntryForm* f, qint64 id) {
            if (m != test::StoredWalk::Changed)
                return;
            // The cost object, shown by its name, is stored by its code still.
            QCOMPARE(cell(*f, f->lines().fixedRows(), "008"), QStringLiteral("画册"));
            QCOMPARE(c.scalar("SELECT CostobjectCode FROM Kf_IssueSub WHERE IssueMainId = ? AND IssueSubId = 1", {id})
                         .toString()
                         .trimmed(),
                     QStringLiteral("C1"));
        };
        test::walkStoredDocument(c, w);
    }
};

// Q_OBJECT stands in a .cpp file here, so the moc output has to be included at the end, after the
// class it describes.
QTEST_MAIN(TstIssueRequestForm)
#include "tst_issue_request_form.moc"
