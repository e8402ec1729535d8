// The numbering rules window driven as a user drives it: rules typed into
// the grid's cells, the numbers the numbering then hands out under them, the
// cell and row checks, the rows that stay locked and the keys of the in-place
// editor.

#include <QAction>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "common/forms/frame/library_frame.h"
#include "common/documents/numbering/numbering.h"
#include "common/forms/print/preview_window.h"
#include "libs/base/gy_bill_number.h"
#include "libs/base/public_common.h"
#include "platform/db/connection.h"
#include "platform/db/transaction.h"
#include "platform/dialogs/dialog_test.h"
#include "platform/print/print_output.h"
#include "tests/support/card_test.h"
#include "tests/support/installation.h"
#include "tests/support/typing.h"

using namespace qorv;
using namespace qorv::rootvale;

namespace {

int rowOf(Gy_BillNumber& f, const QString& billCode)
{
    return f.WglrGrid.findRow(billCode, f.WglrGrid.findColumn("002"));
}

int colOf(Gy_BillNumber& f, const char* key) { return f.WglrGrid.findColumn(QString::fromLatin1(key)); }

QString cell(Gy_BillNumber& f, const QString& billCode, const char* key)
{
    return f.WglrGrid.textMatrix(rowOf(f, billCode), colOf(f, key));
}

QLineEdit* textEditor(Gy_BillNumber& f) { return test::editorBox(f.WglrGrid.editWindow()); }

QComboBox* listEditor(Gy_BillNumber& f) { return qobject_cast<QComboBox*>(f.WglrGrid.editWindow()); }

// Keys as a user types them: plain characters as key presses, others as an
// input method sends them.
void typeKeys(QWidget* w, const QString& text)
{
    for (const QChar ch : text) {
        if (ch.unicode() < 128) {
            QTest::keyClick(w, ch.toLatin1());
        } else {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
            QCoreApplication::sendEvent(w, &press);
        }
    }
}

void goTo(Gy_BillNumber& f, const QString& billCode, const char* key)
{
    f.WglrGrid.select(rowOf(f, billCode), colOf(f, key));
}

// Opens the cell with Space, replaces its text and presses Enter; true when
// the editor took the text (it closed).
bool typeCell(Gy_BillNumber& f, const QString& billCode, const char* key, const QString& text)
{
    goTo(f, billCode, key);
    QTest::keyClick(&f.WglrGrid, Qt::Key_Space);
    QLineEdit* line = textEditor(f);
    if (!line)
        return false;
    line->selectAll();
    QTest::keyClick(line, Qt::Key_Delete);
    typeKeys(line, text);
    QTest::keyClick(line, Qt::Key_Return);
    return !f.WglrGrid.isEditing();
}

// Opens a list cell with Space, picks item `index` and presses Enter.
bool pickCell(Gy_BillNumber& f, const QString& billCode, const char* key, int index)
{
    goTo(f, billCode, key);
    QTest::keyClick(&f.WglrGrid, Qt::Key_Space);
    QComboBox* list = listEditor(f);
    if (!list)
        return false;
    list->setCurrentIndex(index);
    QTest::keyClick(list, Qt::Key_Return);
    return !f.WglrGrid.isEditing();
}

void rule(Connection& c, const QString& code, const QString& type, int mode, const QString& prefix, int codeLen,
          int total, int glida, int idNow = 1)
{
    c.exec("INSERT INTO Gy_BillNumber (BillCode, BillType, BillName, BillCodeMode, Profix, CodeLen, totallen, Glida, "
           "IDNow) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
           {code, type, QStringLiteral("单据") + code, mode, prefix, codeLen, total, glida, idNow});
}

}   // namespace

class TstGyBillNumber : public QObject, public test::BaseWindowFixture
{
    Q_OBJECT

private slots:
    void initTestCase() { openRootvale(QStringLiteral("DBNUMBER"), {QStringLiteral("Gy_BillNumber")}); }
    void cleanupTestCase() { closeRootvale(); }
    void init()
    {
        conn->exec(QStringLiteral("DELETE FROM Gy_Maxnum"));
        conn->exec(QStringLiteral("DELETE FROM Gy_BillNumber WHERE BillCode LIKE 'T%'"));
        rule(*conn, "T1", "T1", 0, "CR", 8, 10, 0);
        rule(*conn, "T2", "T2", 5, "", 0, 0, 7);        // out-of-range codes, no lengths
        rule(*conn, "T3", "S3", 0, "DB", 4, 6, 1, 2);   // has handed out ids: locked (listed before T1)
    }
    RecordSet stored(const QString& code)
    {
        return conn->query(
            "SELECT BillCodeMode, Profix, CodeLen, totallen, Glida FROM Gy_BillNumber WHERE BillCode = ?", {code});
    }

    // The window shows every rule of the template and the labels of its coded columns.
    void loads()
    {
        Gy_BillNumber f(*frame);
        f.show();
        QCOMPARE(f.Lab_OperStatus->text(), QStringLiteral("2"));
        QCOMPARE(f.WglrGrid.rows() - f.WglrGrid.fixedRows(), count("SELECT COUNT(*) FROM Gy_BillNumber"));
        QCOMPARE(cell(f, "1201", "003"), QStringLiteral("采购入库单"));
        QCOMPARE(cell(f, "T1", "004"), QStringLiteral("0--单据方式"));
        QCOMPARE(cell(f, "T1", "008"), QStringLiteral("0--长流水号"));
        QCOMPARE(cell(f, "T2", "004"), QStringLiteral("1--单据方式+仓库方式"));
        QCOMPARE(cell(f, "T2", "008"), QStringLiteral("2--月流水号"));
        QCOMPARE(cell(f, "T2", "006"), QString());   // code length 0 shown empty
        QCOMPARE(cell(f, "T3", "008"), QStringLiteral("1--年流水号"));
        QCOMPARE(cell(f, "T3", "009"), QStringLiteral("2"));
        test::shot(f, "numbering_rules");
        f.close();
        QVERIFY(!f.isVisible());
    }

    // A rule typed into the grid is the rule the numbering then follows: the
    // first two numbers NextBillNumber hands out on the counter.
    void ruleTypedGivesNumbers_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<QString>("codeLen");
        QTest::addColumn<QString>("total");
        QTest::addColumn<int>("glida");
        QTest::addColumn<QString>("warehouse");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::newRow("continuous") << 0 << "XY"
                                    << "6"
                                    << "8" << 0 << ""
                                    << "XY000001"
                                    << "XY000002";
        QTest::newRow("per warehouse") << 1 << "RK"
                                       << "8"
                                       << "10" << 0 << "01"
                                       << "RK01000001"
                                       << "RK01000002";
        QTest::newRow("per year, no prefix") << 0 << ""
                                             << "8"
                                             << "8" << 1 << ""
                                             << "20260001"
                                             << "20260002";
        QTest::newRow("per month") << 0 << "M"
                                   << "10"
                                   << "11" << 2 << ""
                                   << "M2026030001"
                                   << "M2026030002";
        QTest::newRow("warehouse and year") << 1 << "B"
                                            << "9"
                                            << "10" << 1 << "7"
                                            << "B720260001"
                                            << "B720260002";
        QTest::newRow("chinese prefix") << 0 << QStringLiteral("入库") << "4"
                                        << "6" << 0 << "" << QStringLiteral("入库0001") << QStringLiteral("入库0002");
    }
    void ruleTypedGivesNumbers()
    {
        QFETCH(int, mode);
        QFETCH(QString, prefix);
        QFETCH(QString, codeLen);
        QFETCH(QString, total);
        QFETCH(int, glida);
        QFETCH(QString, warehouse);
        QFETCH(QString, first);
        QFETCH(QString, second);
        {
            Gy_BillNumber f(*frame);
            f.show();
            QVERIFY(pickCell(f, "T1", "004", mode));
            QVERIFY(typeCell(f, "T1", "007", "20"));   // room first, then the parts
            QVERIFY(typeCell(f, "T1", "005", prefix));
            QVERIFY(typeCell(f, "T1", "006", codeLen));
            QVERIFY(typeCell(f, "T1", "007", total));
            QVERIFY(pickCell(f, "T1", "008", glida));
            f.close();
            QVERIFY(!f.isVisible());
        }
        const RecordSet r = stored("T1");
        QCOMPARE(r.first().toInt("BillCodeMode"), mode);
        QCOMPARE(r.first().string("Profix"), prefix);
        QCOMPARE(r.first().toInt("CodeLen"), codeLen.toInt());
        QCOMPARE(r.first().toInt("totallen"), total.toInt());
        QCOMPARE(r.first().toInt("Glida"), glida);
        Transaction tx(*conn);
        QCOMPARE(NextBillNumber(*conn, "T1", true, 2026, 3, warehouse), first);
        QCOMPARE(NextBillNumber(*conn, "T1", true, 2026, 3, warehouse), second);
        tx.commit();
    }

    // The coded columns keep their value when the row is saved for another
    // column: an out-of-range code is stored as the label it is shown with.
    void codedColumnsFollowTheirLabels()
    {
        Gy_BillNumber f(*frame);
        QVERIFY(typeCell(f, "T2", "007", "8"));
        QVERIFY(typeCell(f, "T2", "005", "AB"));
        {
            TestDialogScript script;   // the code length must be given
            script.message(QStringLiteral("代码长度不能为零!"));
            QVERIFY(!f.FinishEditAndSave());
        }
        QCOMPARE(f.WglrGrid.col(), colOf(f, "006"));
        QVERIFY(f.WglrGrid.isEditing());
        typeKeys(textEditor(f), "4");
        QVERIFY(f.FinishEditAndSave());
        QCOMPARE(stored("T2").first().toInt("BillCodeMode"), 1);
        QCOMPARE(stored("T2").first().toInt("Glida"), 2);
        QVERIFY(typeCell(f, "T1", "005", "CD"));
        QVERIFY(f.FinishEditAndSave());
        QCOMPARE(stored("T1").first().toInt("BillCodeMode"), 0);
        QCOMPARE(stored("T1").first().toInt("Glida"), 0);
        QCOMPARE(stored("T1").first().toInt("CodeLen"), 8);
    }

    // The length test of prefix and code length, and the required code length.
    void checks_data()
    {
        QTest::addColumn<QString>("prefix");   // the row before the edit
        QTest::addColumn<int>("codeLen");
        QTest::addColumn<int>("total");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        const QString tooLong = QStringLiteral("前缀长度+代码长度不能大于总长度!");
        QTest::newRow("prefix over") << "" << 4 << 5 << "005"
                                     << "AB" << tooLong;
        QTest::newRow("prefix fits") << "" << 4 << 6 << "005"
                                     << "AB" << QString();
        QTest::newRow("code length over") << "AB" << 2 << 5 << "006"
                                          << "4" << tooLong;
        QTest::newRow("chinese prefix counts 2") << "" << 4 << 5 << "005" << QStringLiteral("前缀") << tooLong;
        QTest::newRow("lower total accepted") << "AB" << 4 << 6 << "007"
                                              << "3" << QString();
        QTest::newRow("code length 0") << "AB" << 4 << 6 << "006"
                                       << "0" << QStringLiteral("代码长度不能为零!");
        QTest::newRow("code length empty") << "AB" << 4 << 6 << "006"
                                           << "" << QStringLiteral("代码长度不能为零!");
    }
    void checks()
    {
        QFETCH(QString, prefix);
        QFETCH(int, codeLen);
        QFETCH(int, total);
        QFETCH(QString, column);
        QFETCH(QString, typed);
        QFETCH(QString, message);
        conn->exec("UPDATE Gy_BillNumber SET Profix = ?, CodeLen = ?, totallen = ? WHERE BillCode = 'T1'",
                   {prefix, codeLen, total});
        const RecordSet before = stored("T1");
        Gy_BillNumber f(*frame);
        f.show();
        const QByteArray key = column.toLatin1();
        TestDialogScript script;
        if (!message.isEmpty())
            script.message(message);
        const bool taken = typeCell(f, "T1", key.constData(), typed);
        QCoreApplication::processEvents();   // the save after the commit
        if (message.isEmpty()) {
            QVERIFY(taken);
            QCOMPARE(stored("T1").first().string("Profix"), column == "005" ? typed : prefix);
            return;
        }
        // Refused: the editor is open on the offending cell and nothing is written.
        QVERIFY(f.WglrGrid.isEditing());
        QCOMPARE(f.WglrGrid.col(), colOf(f, key.constData()));
        QCOMPARE(stored("T1").first().string("Profix"), before.first().string("Profix"));
        QCOMPARE(stored("T1").first().toInt("CodeLen"), codeLen);
        // Closing with the refusal pending shows it again and keeps the window open.
        TestDialogScript again;
        again.message(message);
        f.close();
        QVERIFY(f.isVisible());
        f.WglrGrid.finishEditing(true);
        f.WglrGrid.setRowSaved(true);
    }

    // A changed row is written when the cursor leaves it, not before.
    void savedWhenTheRowIsLeft()
    {
        Gy_BillNumber f(*frame);
        f.show();
        goTo(f, "T1", "005");
        QTest::keyClick(&f.WglrGrid, Qt::Key_Space);
        QLineEdit* line = textEditor(f);
        QVERIFY(line);
        QTest::keyClick(line, Qt::Key_Backspace);   // "CR" -> "C"
        QTest::keyClick(line, Qt::Key_Up);          // commit and go to the row above
        QCoreApplication::processEvents();
        QCOMPARE(stored("T1").first().string("Profix"), QStringLiteral("C"));
        QVERIFY(f.WglrGrid.rowSaved());
    }

    // Print and preview write the pending edit first; a refused one prints nothing.
    void printAndPreviewSaveFirst()
    {
        overrideInstalledPrinters({QStringLiteral("Office")});
        Gy_BillNumber f(*frame);
        f.show();
        goTo(f, "T1", "005");
        QTest::keyClick(&f.WglrGrid, 'Q');   // the editor is open on "Q"
        QVERIFY(f.WglrGrid.isEditing());
        QCOMPARE(test::closePreview([&] { f.key("yl")->trigger(); }), QStringLiteral("报表预览_单据设置"));
        QCOMPARE(stored("T1").first().string("Profix"), QStringLiteral("Q"));
        QCOMPARE(cell(f, "T1", "005"), QStringLiteral("Q"));

        QTest::keyClick(&f.WglrGrid, 'Q');
        typeKeys(textEditor(f), "QQ");   // 3 + 8 > 10
        {
            TestDialogScript script;
            script.message(QStringLiteral("前缀长度+代码长度不能大于总长度!"));
            f.key("dy")->trigger();   // no print options follow
        }
        QVERIFY(f.WglrGrid.isEditing());
        QCOMPARE(stored("T1").first().string("Profix"), QStringLiteral("Q"));
        f.WglrGrid.finishEditing(true);
        {
            TestDialogScript script;
            script.form<DY_DytsFrm>([](DY_DytsFrm& d) { d.QxCommand->click(); });
            f.key("dy")->trigger();
            QVERIFY2(script.finished(), qPrintable(script.report()));
        }
        clearInstalledPrinters();
    }

    // A rule gone meanwhile is not written, shows nothing and counts as saved.
    void ruleGoneMeanwhile()
    {
        Gy_BillNumber f(*frame);
        conn->exec("DELETE FROM Gy_BillNumber WHERE BillCode = 'T1'");
        QVERIFY(typeCell(f, "T1", "005", "Z"));
        QVERIFY(f.FinishEditAndSave());
        QVERIFY(f.WglrGrid.rowSaved());
        QCOMPARE(count("SELECT COUNT(*) FROM Gy_BillNumber WHERE BillCode = 'T1'"), 0);
    }

    // A kind that has handed out ids, and a window in view mode, open nothing.
    void lockedRows()
    {
        Gy_BillNumber f(*frame);
        f.show();
        goTo(f, "T3", "005");
        const int col = f.WglrGrid.col();
        QTest::keyClick(&f.WglrGrid, Qt::Key_F2);
        QVERIFY(!f.WglrGrid.isEditing());
        QTest::keyClick(&f.WglrGrid, 'A');
        QVERIFY(!f.WglrGrid.isEditing());
        QTest::keyClick(&f.WglrGrid, Qt::Key_Return);
        QCOMPARE(f.WglrGrid.col(), col);   // Enter does not even move
        f.WglrGrid.editCell();
        QVERIFY(!f.WglrGrid.isEditing());

        goTo(f, "T1", "005");
        f.Lab_OperStatus->setText(QStringLiteral("1"));
        QTest::keyClick(&f.WglrGrid, 'A');
        QVERIFY(!f.WglrGrid.isEditing());
        f.Lab_OperStatus->setText(QStringLiteral("2"));
        QTest::keyClick(&f.WglrGrid, 'A');
        QVERIFY(f.WglrGrid.isEditing());
    }

    // The keys of the in-place editor.
    void editorKeys()
    {
        conn->exec("UPDATE Gy_BillNumber SET CodeLen = 12, totallen = 14 WHERE BillCode = 'T1'");
        Gy_BillNumber f(*frame);
        f.show();
        // A typed digit replaces the text; Esc puts the old text back and changes nothing.
        goTo(f, "T1", "006");
        QTest::keyClick(&f.WglrGrid, '5');
        QLineEdit* line = textEditor(f);
        QVERIFY(line);
        QCOMPARE(line->text(), QStringLiteral("5"));
        QCOMPARE(line->cursorPosition(), 1);
        test::shot(f, "numbering_editor");
        QTest::keyClick(line, Qt::Key_Escape);
        QVERIFY(!f.WglrGrid.isEditing());
        QCOMPARE(cell(f, "T1", "006"), QStringLiteral("12"));
        QVERIFY(f.WglrGrid.rowSaved());
        // A letter on a digits-only cell opens nothing; on a list it opens the list.
        QTest::keyClick(&f.WglrGrid, 'x');
        QVERIFY(!f.WglrGrid.isEditing());
        goTo(f, "T1", "008");
        QTest::keyClick(&f.WglrGrid, 'x');
        QVERIFY(listEditor(f));
        QCOMPARE(listEditor(f)->currentText(), QStringLiteral("0--长流水号"));
        // Enter in the list: on to the next editable cell, which is the first of the next row.
        QTest::keyClick(listEditor(f), Qt::Key_Return);
        QCOMPARE(f.WglrGrid.row(), rowOf(f, "T1") + 1);
        QCOMPARE(f.WglrGrid.col(), colOf(f, "004"));
        // Left at the start of the text goes back over the columns that cannot be edited.
        goTo(f, "T1", "005");
        QTest::keyClick(&f.WglrGrid, Qt::Key_Space);
        line = textEditor(f);
        QVERIFY(line);
        line->setCursorPosition(1);
        QTest::keyClick(line, Qt::Key_Left);   // inside the text: only the caret
        QVERIFY(f.WglrGrid.isEditing());
        QTest::keyClick(line, Qt::Key_Left);
        QVERIFY(!f.WglrGrid.isEditing());
        QCOMPARE(f.WglrGrid.col(), colOf(f, "004"));
        // Digits are cut to the column's length.
        goTo(f, "T1", "007");
        QTest::keyClick(&f.WglrGrid, Qt::Key_Space);
        line = textEditor(f);
        line->selectAll();
        typeKeys(line, "123");
        QCOMPARE(line->text(), QStringLiteral("12"));
        QTest::keyClick(line, Qt::Key_Escape);
    }

    // Enter on the last editable cell moves on to the next row; on the last
    // row it stays, and from the last column it goes back to the row's first
    // editable cell.
    void enterWraps()
    {
        Gy_BillNumber f(*frame);
        f.show();
        const int last = f.WglrGrid.rows() - 1;
        f.WglrGrid.select(last, colOf(f, "008"));
        QTest::keyClick(&f.WglrGrid, Qt::Key_Return);
        QCOMPARE(f.WglrGrid.row(), last);
        QCOMPARE(f.WglrGrid.col(), colOf(f, "008"));
        f.WglrGrid.select(last, colOf(f, "009"));
        QTest::keyClick(&f.WglrGrid, Qt::Key_Return);
        QCOMPARE(f.WglrGrid.row(), last);
        QCOMPARE(f.WglrGrid.col(), colOf(f, "004"));
        f.WglrGrid.select(rowOf(f, "T1"), colOf(f, "008"));
        QTest::keyClick(&f.WglrGrid, Qt::Key_Return);
        QCOMPARE(f.WglrGrid.row(), rowOf(f, "T1") + 1);
        QCOMPARE(f.WglrGrid.col(), colOf(f, "004"));
    }

    void openedByDispatch() { test::checkOpenedByDispatch<Gy_BillNumber>(QStringLiteral("Gy_BillNumber")); }
};

QTEST_MAIN(TstGyBillNumber)
#include "tst_gy_bill_number.moc"
