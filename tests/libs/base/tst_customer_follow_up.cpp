// The follow-up windows of a customer (products, visits, changes) driven as a
// user drives them, on a fresh account set: lines stored when the cursor
// leaves them, a line that cannot be stored keeping the cursor and saying
// why, deleted lines, the date and unit rules of the cells, hostile texts
// stored and found again unchanged, the opening for a customer, and the
// customer lists of the base-data and business libraries opening each
// record window from their keys.

#include <QAction>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include "common/windows/customer/customer_follow_up.h"
#include "common/windows/customer/gy_customer_cxjg.h"
#include "common/windows/customer/gy_customer_query.h"
#include "common/windows/customer/gy_frm_linkman.h"
#include "common/forms/frame/library_frame.h"
#include "common/forms/frame/library_profile.h"
#include "libs/base/public_common.h"
#include "libs/business/yw_public.h"
#include "common/forms/print/preview_window.h"
#include "platform/compat/dates.h"
#include "platform/db/connection.h"
#include "platform/db/db_error.h"
#include "platform/print/print_output.h"
#include "platform/dialogs/dialog_test.h"
#include "tests/support/card_test.h"
#include "tests/support/installation.h"
#include "tests/support/typing.h"

using namespace qorv;

namespace {

QLineEdit* editor(CustomerSubRecordForm& w) { return test::editorBox(w.WglrGrid.editWindow()); }

// Types into the open editor: plain characters as key presses, others as an
// input method sends them.
void typeText(QLineEdit* e, const QString& text)
{
    for (const QChar ch : text) {
        if (ch.unicode() < 128) {
            QTest::keyClick(e, ch.toLatin1());
        } else {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
            QCoreApplication::sendEvent(e, &press);
        }
    }
}

// Puts the cursor on a cell, opens its editor (F2) and replaces its text.
void typeCell(CustomerSubRecordForm& w, int row, const QString& id, const QString& text)
{
    w.WglrGrid.select(row, w.column(id));
    QCOMPARE(w.WglrGrid.row(), row);
    QTest::keyClick(&w.WglrGrid, Qt::Key_F2);
    QLineEdit* e = editor(w);
    QVERIFY(e);
    e->selectAll();
    QTest::keyClick(e, Qt::Key_Delete);
    typeText(e, text);
}

// Leaves the line downwards, from the open editor or the grid.
void leaveDown(CustomerSubRecordForm& w)
{
    if (QLineEdit* e = editor(w))
        QTest::keyClick(e, Qt::Key_Down);
    else
        QTest::keyClick(&w.WglrGrid, Qt::Key_Down);
}

int firstLine(const CustomerSubRecordForm& w) { return w.WglrGrid.fixedRows(); }

}   // namespace

class TstCustomerFollowUp : public QObject, public test::BaseWindowFixture
{
    Q_OBJECT

    int count(const QString& sql, const QVariantList& params = {}) { return conn->scalar(sql, params).toInt(); }
    QString loginDate() const { return dateText(frame->login().LoginDate); }

    // Opens a window for customer C001 through the opening of the customer list.
    CustomerSubRecordForm* open(const char* window)
    {
        CustomerSubRecordForm* w = OpenCustomerFollowUp(*frame, QString::fromLatin1(window), QStringLiteral("C001"));
        if (w)
            w->setAttribute(Qt::WA_DeleteOnClose, false);
        return w;
    }

    // Any record window for C001, the modal contacts shown here without modality.
    CustomerSubRecordForm* openWindow(const QString& window)
    {
        if (window != QLatin1String("gy_FrmLinkMan"))
            return open(qPrintable(window));
        auto* w = new gy_FrmLinkMan(*frame);
        w->openFor(QStringLiteral("C001"), QStringLiteral("客户编码:C001    客户名称:星光印务"));
        w->show();
        return w;
    }

private slots:
    void initTestCase()
    {
        openRootvale(QStringLiteral("DBFOLLOW"), {}, [](Connection& c) {
            c.exec("INSERT INTO Gy_Customer (CusCode, CusName) VALUES ('C001', '星光印务')");
            c.exec("INSERT INTO Gy_Customer (CusCode, CusName) VALUES ('C002', '远方纸业')");
            c.exec("INSERT INTO Gy_UnitSet (UnitCode, UnitName) VALUES ('01', '个')");
            c.exec("INSERT INTO Gy_UnitSet (UnitCode, UnitName) VALUES ('02', '张')");
        });
        overrideInstalledPrinters({QStringLiteral("测试打印机")});   // machines with and without printers alike
    }
    void cleanupTestCase()
    {
        clearInstalledPrinters();
        closeRootvale();
    }
    void init()
    {
        conn->exec(QStringLiteral("DELETE FROM Gy_Linkman"));
        conn->exec(QStringLiteral("DELETE FROM Gy_Accessing"));
        conn->exec(QStringLiteral("DELETE FROM Gy_CusAlteration"));
        conn->exec(QStringLiteral("DELETE FROM Gy_productCircs"));
    }

    // Visits typed on the spare lines are stored when the cursor leaves the
    // line, dated with the login date; a later change updates the same record.
    void visitsSavedOnLeaving()
    {
        std::unique_ptr<CustomerSubRecordForm> w(open("gy_Accessing"));
        QVERIFY(w);
        QCOMPARE(w->windowTitle(), QStringLiteral("访问履历"));
        QCOMPARE(w->Lab_Title->text(), QStringLiteral("客户编码:C001    客户名称:星光印务"));
        // No save key: the window says how a line is kept.
        const QLabel* hint = w->findChild<QLabel*>(QStringLiteral("savingHint"));
        QVERIFY(hint);
        QCOMPARE(hint->text(), QStringLiteral("修改的行在离开该行或关闭窗口时自动保存"));
        // Layout: one title row, 10 kept rows, 1 assistant row and one more, all spare.
        QCOMPARE(w->WglrGrid.rows(), firstLine(*w) + 12);
        QVERIFY(!w->isDataLine(firstLine(*w)));

        const int row = firstLine(*w);
        typeCell(*w, row, "003", QStringLiteral("拜访王经理"));
        QCOMPARE(w->cell(row, "001"), loginDate());   // dated by opening the editor
        QVERIFY(w->isDataLine(row));
        leaveDown(*w);
        QCOMPARE(w->WglrGrid.row(), row + 1);
        QCOMPARE(count("SELECT COUNT(*) FROM Gy_Accessing WHERE cuscode = 'C001'"), 1);
        const RecordSet rs = conn->query("SELECT AccessingID, AccessingDate, Content FROM Gy_Accessing");
        QCOMPARE(rs.row(0).string("AccessingDate"), loginDate());
        QCOMPARE(rs.row(0).string("Content"), QStringLiteral("拜访王经理"));
        QCOMPARE(w->WglrGrid.textMatrix(row, 1), QString::number(rs.row(0).toInt64("AccessingID")));
        test::shot(*w, "visit_history");

        // Back on the line: a changed date and remark update the one record.
        typeCell(*w, row, "001", QStringLiteral("2024-5-1"));
        leaveDown(*w);
        QCOMPARE(w->WglrGrid.row(), row + 1);
        QCOMPARE(conn->scalar("SELECT AccessingDate FROM Gy_Accessing").toString(), QStringLiteral("2024-05-01"));
        typeCell(*w, row, "004", QStringLiteral("下次带样品"));
        QCOMPARE(w->cell(row, "001"), loginDate());
        typeCell(*w, row, "001", QStringLiteral("1800-2-3"));   // the date typed over the stamp
        leaveDown(*w);
        QCOMPARE(count("SELECT COUNT(*) FROM Gy_Accessing"), 1);
        QCOMPARE(conn->scalar("SELECT AccessingDate FROM Gy_Accessing").toString(), QStringLiteral("1900-02-03"));
        QCOMPARE(conn->scalar("SELECT Remark FROM Gy_Accessing").toString(), QStringLiteral("下次带样品"));

        // The preview stores the open line first and prints the customer under the title.
        typeCell(*w, row + 1, "003", QStringLiteral("电话回访"));
        {
            TestDialogScript script;
            script.form<DY_Tybbyldy>([](DY_Tybbyldy& p) {
                const QString printed = p.DyylGrid().toTabText();
                QVERIFY(printed.contains(QStringLiteral("电话回访")));
                p.close();
            });
            w->key("yl")->trigger();
        }
        QCOMPARE(count("SELECT COUNT(*) FROM Gy_Accessing"), 2);

        // A third line, then the window closed with it pending: closing stores it.
        typeCell(*w, row + 2, "003", QStringLiteral("上门拜访"));
        w->close();
        QCOMPARE(count("SELECT COUNT(*) FROM Gy_Accessing"), 3);
    }

    // A date that is no date, a required cell left empty and a text too long
    // for its column each keep the cursor on the line, say why and store nothing.
    void failingLineKeepsCursor()
    {
        std::unique_ptr<CustomerSubRecordForm> w(open("Gy_CusAlteration"));
        QVERIFY(w);
        const int row = firstLine(*w);

        typeCell(*w, row, "001", QStringLiteral("2024-13-45"));
        {
            TestDialogScript script;
            script.message(QStringLiteral("日期格式不正确!(格式:") + dateText(QDate::currentDate())
                           + QStringLiteral(")"));
            leaveDown(*w);
        }
        QCOMPARE(w->WglrGrid.row(), row);
        QVERIFY(w->WglrGrid.isEditing());   // the editor stays on the cell
        editor(*w)->setText(QStringLiteral("2024-03-05"));

        QTest::keyClick(editor(*w), Qt::Key_Return);   // on to the next cell of the line
        QVERIFY(!w->WglrGrid.isEditing());
        typeCell(*w, row, "003", QStringLiteral("李四"));
        {
            TestDialogScript script;
            script.message(QStringLiteral("变更内容不能为空!"));
            leaveDown(*w);
        }
        QCOMPARE(w->WglrGrid.row(), row);
        QCOMPARE(w->WglrGrid.col(), w->column("002"));   // the editor opens on the empty cell
        QVERIFY(w->WglrGrid.isEditing());
        QCOMPARE(count("SELECT COUNT(*) FROM Gy_CusAlteration"), 0);

        // The database refuses a remark longer than its column: the line stays unsaved.
        typeText(editor(*w), QStringLiteral("地址变更"));
        w->WglrGrid.finishEditing();
        w->setCell(row, "004", QString(300, QChar(0x5907)));
        {
            TestDialogScript script;
            script.message(QStringLiteral("保存过程中出现异常,程序自动恢复保存前状态!"));
            QTest::keyClick(&w->WglrGrid, Qt::Key_Down);
        }
        QCOMPARE(w->WglrGrid.row(), row);
        QVERIFY(!w->lineSaved());
        QCOMPARE(count("SELECT COUNT(*) FROM Gy_CusAlteration"), 0);
        // Nor does the window close with it.
        {
            TestDialogScript script;
            script.message(QStringLiteral("内容太长"));
            w->close();
        }
        QVERIFY(w->isVisible());

        typeCell(*w, row, "004", QStringLiteral("已核实"));
        leaveDown(*w);
        QCOMPARE(w->WglrGrid.row(), row + 1);
        const RecordSet rs =
            conn->query("SELECT cuscode, AlterationDate, Alteration, Enregister, Remark FROM Gy_CusAlteration");
        QCOMPARE(rs.count(), 1);
        QCOMPARE(rs.row(0).string("AlterationDate"), loginDate());   // stamped when the editor opened on the line
        QCOMPARE(rs.row(0).string("Alteration"), QStringLiteral("地址变更"));
        QCOMPARE(rs.row(0).string("Enregister"), QStringLiteral("李四"));
        QCOMPARE(rs.row(0).string("Remark"), QStringLiteral("已核实"));
        w->close();
    }

    // Deleting asks first; Cancel keeps the line, OK deletes its record; a
    // line never stored only leaves the grid; lines are listed in key order.
    void deletes()
    {
        conn->exec(
            "INSERT INTO Gy_CusAlteration (cuscode, AlterationDate, Alteration) VALUES ('C001', '2024-02-01', '第一')");
        conn->exec(
            "INSERT INTO Gy_CusAlteration (cuscode, AlterationDate, Alteration) VALUES ('C001', '2023-01-01', '第二')");
        conn->exec("INSERT INTO Gy_CusAlteration (cuscode, AlterationDate, Alteration) VALUES ('C002', '', '别家')");
        std::unique_ptr<CustomerSubRecordForm> w(open("Gy_CusAlteration"));
        QVERIFY(w);
        const int row = firstLine(*w);
        QCOMPARE(w->cell(row, "002"), QStringLiteral("第一"));
        QCOMPARE(w->cell(row + 1, "002"), QStringLiteral("第二"));
        QVERIFY(!w->isDataLine(row + 2));

        w->WglrGrid.select(row, w->column("002"));
        {
            TestDialogScript script;
            script.message(QStringLiteral("请确认是否删除当前记录?"), kAnswerCancel);
            QTest::keyClick(&w->WglrGrid, Qt::Key_Delete);
        }
        QCOMPARE(count("SELECT COUNT(*) FROM Gy_CusAlteration WHERE cuscode = 'C001'"), 2);
        {
            TestDialogScript script;
            script.message(QStringLiteral("请确认是否删除当前记录?"), kAnswerOk);
            w->key("sh")->trigger();
        }
        QCOMPARE(count("SELECT COUNT(*) FROM Gy_CusAlteration WHERE cuscode = 'C001'"), 1);
        QCOMPARE(w->cell(row, "002"), QStringLiteral("第二"));
        QCOMPARE(count("SELECT COUNT(*) FROM Gy_CusAlteration WHERE cuscode = 'C002'"), 1);

        // Insert makes an empty line above; deleting it writes nothing.
        QTest::keyClick(&w->WglrGrid, Qt::Key_Insert);
        QVERIFY(w->isDataLine(row));
        QCOMPARE(w->cell(row, "002"), QString());
        {
            TestDialogScript script;
            script.message(QStringLiteral("请确认是否删除当前记录?"), kAnswerOk);
            QTest::keyClick(&w->WglrGrid, Qt::Key_Delete);
        }
        QCOMPARE(w->cell(row, "002"), QStringLiteral("第二"));
        QCOMPARE(count("SELECT COUNT(*) FROM Gy_CusAlteration"), 2);
        w->close();
    }

    // A stored line whose record another user deleted meanwhile writes
    // nothing and says nothing; a new line emptied again leaves the grid
    // without a write.
    void goneOrEmptiedLines()
    {
        conn->exec(
            "INSERT INTO Gy_Accessing (cuscode, AccessingDate, Content) VALUES ('C001', '2024-01-02', '旧访问')");
        std::unique_ptr<CustomerSubRecordForm> w(open("gy_Accessing"));
        QVERIFY(w);
        const int row = firstLine(*w);
        conn->exec("DELETE FROM Gy_Accessing");
        typeCell(*w, row, "003", QStringLiteral("改过的访问"));
        leaveDown(*w);
        QCOMPARE(w->WglrGrid.row(), row + 1);
        QVERIFY(w->lineSaved());
        QCOMPARE(count("SELECT COUNT(*) FROM Gy_Accessing"), 0);

        const int rows = w->WglrGrid.rows();
        typeCell(*w, row + 1, "004", QStringLiteral("临时"));
        QVERIFY(w->isDataLine(row + 1));
        typeCell(*w, row + 1, "004", QString());
        w->WglrGrid.finishEditing();
        w->setCell(row + 1, "001", QString());   // the date the editor put there
        leaveDown(*w);
        QVERIFY(!w->isDataLine(row + 1));
        QCOMPARE(w->WglrGrid.rows(), rows);
        QCOMPARE(count("SELECT COUNT(*) FROM Gy_Accessing"), 0);
        w->close();
    }

    // The unit cell takes a unit's code or name and stores the code; an
    // unknown unit is refused; an empty quantity stays unset.
    void productUnits()
    {
        std::unique_ptr<CustomerSubRecordForm> w(open("gy_productCircs"));
        QVERIFY(w);
        const int row = firstLine(*w);
        typeCell(*w, row, "002", QStringLiteral("彩盒"));
        typeCell(*w, row, "003", QStringLiteral("箱子"));
        {
            TestDialogScript script;
            script.message(QStringLiteral("此计量单位不存在!"));
            QTest::keyClick(editor(*w), Qt::Key_Return);
        }
        QVERIFY(w->WglrGrid.isEditing());
        editor(*w)->setText(QStringLiteral("张"));
        QTest::keyClick(editor(*w), Qt::Key_Return);
        QCOMPARE(w->cell(row, "003"), QStringLiteral("张"));
        typeCell(*w, row, "004", QStringLiteral("12.5"));
        leaveDown(*w);
        RecordSet rs = conn->query("SELECT ProductName, UnitCode, Yield, Quan, Supply FROM Gy_productCircs");
        QCOMPARE(rs.count(), 1);
        QCOMPARE(rs.row(0).string("UnitCode"), QStringLiteral("02"));
        QCOMPARE(rs.row(0).toDouble("Yield"), 12.5);
        QVERIFY(rs.row(0).isNull("Quan"));
        QCOMPARE(rs.row(0).toDouble("Supply"), 0.0);

        // The code typed shows the name; the stored line updates.
        typeCell(*w, row, "003", QStringLiteral("01"));
        QTest::keyClick(editor(*w), Qt::Key_Return);
        QCOMPARE(w->cell(row, "003"), QStringLiteral("个"));
        leaveDown(*w);
        QCOMPARE(conn->scalar("SELECT UnitCode FROM Gy_productCircs").toString(), QStringLiteral("01"));
        QCOMPARE(count("SELECT COUNT(*) FROM Gy_productCircs"), 1);
        w->close();
    }

    // Stored product lines opened again: a line's quantity and unit changed, a line deleted, a
    // line added; once the window is closed the table holds exactly the lines it showed (none
    // lost, doubled or left behind, the other customer's untouched), and a window opened
    // afresh shows them in the same order with the same numbers.
    void storedLinesChangedAgain()
    {
        for (const char* sql :
             {"INSERT INTO Gy_productCircs (cuscode, ProductName, UnitCode, Yield, Quan) VALUES ('C001', '彩盒', '01', "
              "100, 5)",
              "INSERT INTO Gy_productCircs (cuscode, ProductName, UnitCode, Yield, Quan) VALUES ('C001', '画册', '02', "
              "20, 1)",
              "INSERT INTO Gy_productCircs (cuscode, ProductName, UnitCode, Yield, Quan) VALUES ('C001', '吊牌', '01', "
              "3, 2)",
              "INSERT INTO Gy_productCircs (cuscode, ProductName, UnitCode, Yield) VALUES ('C002', '别家', '01', 9)"})
            conn->exec(QString::fromUtf8(sql));
        auto shown = [](CustomerSubRecordForm& w) {
            QStringList lines;
            for (int r = firstLine(w); w.isDataLine(r); ++r)
                lines << w.cell(r, "002") + '/' + w.cell(r, "003") + '/' + w.cell(r, "004");
            return lines;
        };
        auto stored = [&] {
            QStringList lines;
            for (const Row r : conn->query("SELECT p.ProductName, u.UnitName, p.Yield FROM Gy_productCircs p LEFT JOIN "
                                           "Gy_UnitSet u ON u.UnitCode = p.UnitCode WHERE p.cuscode = 'C001' "
                                           "ORDER BY p.AlterationID"))
                lines << r.string("ProductName").trimmed() + '/' + r.string("UnitName").trimmed() + '/'
                        + QString::number(r.toDouble("Yield"));
            return lines;
        };

        QStringList lines;
        {
            std::unique_ptr<CustomerSubRecordForm> w(open("gy_productCircs"));
            QVERIFY(w);
            const int row = firstLine(*w);
            QCOMPARE(shown(*w), stored());
            typeCell(*w, row + 1, "004", QStringLiteral("25.5"));
            typeCell(*w, row + 1, "003", QStringLiteral("个"));
            QTest::keyClick(editor(*w), Qt::Key_Return);
            leaveDown(*w);
            w->WglrGrid.select(row, w->column("002"));
            {
                TestDialogScript script;
                script.message(QStringLiteral("请确认是否删除当前记录?"), kAnswerOk);
                w->key("sh")->trigger();
            }
            typeCell(*w, row + 2, "002", QStringLiteral("说明书"));
            typeCell(*w, row + 2, "004", QStringLiteral("7"));
            w->WglrGrid.finishEditing();
            lines = shown(*w);
            QCOMPARE(lines,
                     (QStringList {QStringLiteral("画册/个/25.5"), QStringLiteral("吊牌/个/3"),
                                   QStringLiteral("说明书//7")}));
            w->close();
            QCOMPARE(stored(), lines);
            QCOMPARE(count("SELECT COUNT(*) FROM Gy_productCircs WHERE cuscode = 'C002' AND Yield = 9"), 1);
        }
        std::unique_ptr<CustomerSubRecordForm> again(open("gy_productCircs"));
        QVERIFY(again);
        QCOMPARE(shown(*again), lines);
        again->close();
    }

    // Hostile texts typed into a cell are stored as typed (the apostrophe
    // never reaches a cell) and shown unchanged when the window opens again.
    void hostileText_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        const QString visits = QStringLiteral("gy_Accessing");
        const QString contacts = QStringLiteral("gy_FrmLinkMan");
        const QString products = QStringLiteral("gy_productCircs");
        QTest::newRow("quotes") << visits << "003"
                                << "Content"
                                << "O'Brien \"A\""
                                << "OBrien \"A\"";
        QTest::newRow("statement end") << visits << "003"
                                       << "Content"
                                       << "a; DROP TABLE Gy_Accessing; --"
                                       << "a; DROP TABLE Gy_Accessing; --";
        QTest::newRow("sql words") << visits << "003"
                                   << "Content"
                                   << "x' OR '1'='1' UNION SELECT * FROM Gy_Czygl"
                                   << "x OR 1=1 UNION SELECT * FROM Gy_Czygl";
        QTest::newRow("long chinese") << visits << "003"
                                      << "Content" << QString(500, QChar(0x8BBF)) << QString(500, QChar(0x8BBF));
        QTest::newRow("longer than the cell")
            << visits << "003"
            << "Content" << QString(520, QChar(0x8BBF)) << QString(500, QChar(0x8BBF));
        QTest::newRow("contact sql") << contacts << "003"
                                     << "LinkmanFS"
                                     << "'; DELETE FROM Gy_Linkman; --"
                                     << "; DELETE FROM Gy_Linkman; --";
        QTest::newRow("contact long chinese") << contacts << "007"
                                              << "Remark" << QString(210, QChar(0x5907)) << QString(200, QChar(0x5907));
        QTest::newRow("product quotes") << products << "002"
                                        << "ProductName"
                                        << "\"彩盒\" 'A'; SELECT 1"
                                        << "\"彩盒\" A; SELECT 1";
    }
    void hostileText()
    {
        QFETCH(QString, window);
        QFETCH(QString, id);
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        const QString table = window == QLatin1String("gy_FrmLinkMan") ? QStringLiteral("Gy_Linkman")
            : window == QLatin1String("gy_Accessing")                  ? QStringLiteral("Gy_Accessing")
                                                                       : QStringLiteral("Gy_productCircs");
        {
            std::unique_ptr<CustomerSubRecordForm> w(openWindow(window));
            QVERIFY(w);
            typeCell(*w, firstLine(*w), id, typed);
            leaveDown(*w);
            QCOMPARE(w->WglrGrid.row(), firstLine(*w) + 1);
            w->close();
        }
        QCOMPARE(conn->scalar(QStringLiteral("SELECT %1 FROM %2").arg(field, table)).toString(), stored);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE cuscode = 'C001'").arg(table)), 1);
        std::unique_ptr<CustomerSubRecordForm> again(openWindow(window));
        QCOMPARE(again->cell(firstLine(*again), id), stored);
        again->close();
    }

    // The customer list of each library opens every record window from its
    // key for the customer of its current line: the contacts modally, the
    // others without modality, each with the customer under its title and
    // the library's help topic.
    void listOpensEachRecordWindow_data()
    {
        QTest::addColumn<bool>("business");
        QTest::newRow("base data") << false;
        QTest::newRow("business") << true;
    }
    void listOpensEachRecordWindow()
    {
        QFETCH(bool, business);
        // The library's dispatch wires the list's keys when it starts.
        setCustomerRecordOpener({});
        std::unique_ptr<LibraryFrame> own;
        LibraryFrame* f = frame.get();
        if (business) {
            ordervale::ywglDispatcher();
            own = std::make_unique<LibraryFrame>(LibraryProfile::of(Library::Ordervale));
            QString error;
            QVERIFY2(own->InitLibrary(&error), qPrintable(error));
            f = own.get();
        } else {
            rootvale::publicCommonDispatcher();
        }
        conn->exec("INSERT INTO Gy_Linkman (cuscode, RName) VALUES ('C002', '钱七')");
        Gy_CustomerCxjg list(*f);
        auto* query = new Gy_CustomerQuery(*f, &list);
        list.setQueryDialog(query);
        list.show();
        query->QdCommand->click();
        const int line = list.CxbbGrid.findRow(QStringLiteral("C002"), 0);
        QVERIFY(line >= 0);
        list.CxbbGrid.select(line, 1);
        const QString title = QStringLiteral("客户编码:C002    客户名称:远方纸业");

        const struct
        {
            const char* key;
            const char* window;
            const char* caption;
            int rootvaleTopic, ordervaleTopic;
        } keys[] = {{"CP", "gy_productCircs", "产品情况", 331200504, 331500403},
                    {"Fy", "gy_Accessing", "访问履历", 331200506, 331500405},
                    {"bg", "Gy_CusAlteration", "变更设置", 331200505, 331500404}};
        for (const auto& k : keys) {
            list.key(QString::fromLatin1(k.key))->trigger();
            auto* w = list.findChild<CustomerSubRecordForm*>(QString::fromLatin1(k.window));
            QVERIFY2(w, k.key);
            QVERIFY(w->isVisible());
            QVERIFY(!w->isModal());
            QCOMPARE(w->windowTitle(), QString::fromUtf8(k.caption));
            QCOMPARE(w->Lab_Title->text(), title);
            QCOMPARE(w->customer(), QStringLiteral("C002"));
            QCOMPARE(w->settings().helpTopic, business ? k.ordervaleTopic : k.rootvaleTopic);
            if (QLatin1String(k.key) == QLatin1String("CP"))
                test::shot(*w, business ? "product_circs_business" : "product_circs");
            w->close();
        }

        TestDialogScript script;
        script.form<gy_FrmLinkMan>([&](gy_FrmLinkMan& w) {
            QCOMPARE(w.Lab_Title->text(), title);
            QCOMPARE(w.cell(w.WglrGrid.fixedRows(), "002"), QStringLiteral("钱七"));
            QCOMPARE(w.settings().helpTopic, business ? 331500402 : 331200503);
            w.key("fh")->trigger();
        });
        list.key(QStringLiteral("lx"))->trigger();
        QVERIFY2(script.finished(), qPrintable(script.report()));
        conn->exec("DELETE FROM Gy_Linkman");
    }

    // The customer code under a customer's records cannot change: the
    // database refuses it while records name the customer, and the window
    // stores new lines under the customer it was opened for.
    void codeChangeKeepsRecords_data()
    {
        QTest::addColumn<QString>("record");
        QTest::newRow("contact") << "INSERT INTO Gy_Linkman (cuscode, RName) VALUES ('C001', '赵一')";
        QTest::newRow("product") << "INSERT INTO Gy_productCircs (cuscode, ProductName) VALUES ('C001', '彩盒')";
        QTest::newRow("visit") << "INSERT INTO Gy_Accessing (cuscode, Content) VALUES ('C001', '访问')";
        QTest::newRow("change") << "INSERT INTO Gy_CusAlteration (cuscode, Alteration) VALUES ('C001', '改名')";
    }
    void codeChangeKeepsRecords()
    {
        QFETCH(QString, record);
        conn->exec(record);
        DbError::Kind refused = DbError::Other;
        bool changed = true;
        try {
            conn->exec("UPDATE Gy_Customer SET CusCode = 'C009' WHERE CusCode = 'C001'");
        } catch (const DbError& e) {
            changed = false;
            refused = e.kind();
        }
        QVERIFY(!changed);
        QCOMPARE(refused, DbError::ForeignKeyViolation);
        QCOMPARE(count("SELECT COUNT(*) FROM Gy_Customer WHERE CusCode = 'C001'"), 1);
    }

    // The opening: no customer, an unknown customer, and another customer
    // while the window is open (the window follows it, storing the open line first).
    void opening()
    {
        {
            TestDialogScript script;
            script.message(QStringLiteral("没有客户资料!"));
            QVERIFY(!OpenCustomerFollowUp(*frame, QStringLiteral("gy_Accessing"), QString()));
        }
        {
            TestDialogScript script;
            script.message(QStringLiteral("可能原因: ① 此客户不存在! ② 请选择客户!"));
            QVERIFY(!OpenCustomerFollowUp(*frame, QStringLiteral("gy_Accessing"), QStringLiteral("C999")));
        }
        conn->exec(
            "INSERT INTO Gy_Accessing (cuscode, AccessingDate, Content) VALUES ('C002', '2024-01-02', '远方的访问')");
        std::unique_ptr<CustomerSubRecordForm> w(open("gy_Accessing"));
        QVERIFY(w);
        typeCell(*w, firstLine(*w), "003", QStringLiteral("星光的访问"));
        CustomerSubRecordForm* same = OpenCustomerFollowUp(*frame, QStringLiteral("gy_Accessing"),
                                                           QStringLiteral("C002"), QStringLiteral("远方"));
        QCOMPARE(same, w.get());
        QCOMPARE(w->customer(), QStringLiteral("C002"));
        QCOMPARE(w->Lab_Title->text(), QStringLiteral("客户编码:C002    客户名称:远方"));
        QCOMPARE(w->cell(firstLine(*w), "003"), QStringLiteral("远方的访问"));
        QCOMPARE(conn->scalar("SELECT cuscode FROM Gy_Accessing WHERE Content = '星光的访问'").toString(),
                 QStringLiteral("C001"));
        w->close();
    }
};

QTEST_MAIN(TstCustomerFollowUp)
#include "tst_customer_follow_up.moc"
