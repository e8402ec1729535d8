// The paper cut settings and the raw paper sizes, driven as a user drives
// them on a fresh account set: adding, changing, deleting, the system-default
// cut ways, names in use by a print format and the refused values.

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <memory>

#include "common/forms/frame/library_frame.h"
#include "libs/base/printparams/gy_print_kz.h"
#include "libs/base/public_common.h"
#include "platform/db/connection.h"
#include "platform/dialogs/dialog_test.h"
#include "tests/support/card_test.h"

using namespace qorv;
using namespace qorv::rootvale;

namespace {

// Types the boxes and presses "保存"; `expect` is the message that must come.
void save(ListBoxesForm& w, const QStringList& boxes, const QString& expect)
{
    for (int i = 0; i < boxes.size(); ++i) {
        w.LrText[i]->clear();
        w.LrText[i]->setText(boxes[i]);   // as pasted: the checks, not the key filter, decide
    }
    TestDialogScript script;
    if (!expect.isEmpty())
        script.message(expect);
    w.Command3[2]->click();
}

void pick(ListBoxesForm& w, const QString& name)
{
    const auto items = w.List1->findItems(name, Qt::MatchExactly);
    QVERIFY2(!items.isEmpty(), qPrintable(name));
    w.List1->setCurrentItem(items.first());
    w.SelectName(name);
}

// Presses "删除" on `name`; `messages` come in order, the confirmation answered OK.
void pressDelete(ListBoxesForm& w, const QString& name, const QStringList& messages)
{
    if (!name.isEmpty()) {
        const auto items = w.List1->findItems(name, Qt::MatchExactly);
        QVERIFY(!items.isEmpty());
        w.List1->setCurrentItem(items.first());
    } else {
        w.List1->clearSelection();
    }
    TestDialogScript script;
    for (const QString& m : messages)
        script.message(m, kAnswerOk);
    w.Command3[1]->click();
}

QStringList names(const ListBoxesForm& w)
{
    QStringList n;
    for (int i = 0; i < w.List1->count(); ++i)
        n << w.List1->item(i)->text();
    return n;
}

}   // namespace

class TstPrintSizes : public QObject, public test::BaseWindowFixture
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        openRootvale(QStringLiteral("DBSIZES"),
                     {QStringLiteral("Gy_printKZSZ"), QStringLiteral("Gy_printKZSZ_edit"),
                      QStringLiteral("Gy_setPaperGD"), QStringLiteral("Gy_setPaperGD_Edit"),
                      QStringLiteral("Gy_setGGCC")});
    }
    void cleanupTestCase() { closeRootvale(); }
    void init()
    {
        conn->exec("DELETE FROM GY_printVersion");
        conn->exec("DELETE FROM Gy_printSetKaiZhi WHERE item_flag <> 1");
        conn->exec("DELETE FROM Gy_printSetZhiDu WHERE zdName NOT IN ('正度', '大度')");
    }

    // The template's cut ways come in their order; a new one is added, changed
    // and deleted; the system defaults stay.
    void cutWays()
    {
        Gy_printKZ w(*frame);
        QCOMPARE(names(w).mid(0, 3), (QStringList {"全开", "对开", "3开"}));
        QCOMPARE(w.entryMode(), 1);
        save(w, {QStringLiteral(" 24开 "), "24"}, QStringLiteral("保存完毕!"));
        QCOMPARE(names(w).last(), QStringLiteral("24开"));
        QCOMPARE(w.LrText[0]->text(), QString());
        QCOMPARE(conn->scalar("SELECT item_value FROM Gy_printSetKaiZhi WHERE item_name = '24开'").toInt(), 24);
        QCOMPARE(conn->scalar("SELECT item_flag FROM Gy_printSetKaiZhi WHERE item_name = '24开'").toInt(), 0);

        pick(w, QStringLiteral("24开"));
        QCOMPARE(w.entryMode(), 0);
        test::shot(w, "cut_ways");
        QCOMPARE(w.LrText[1]->text(), QStringLiteral("24"));
        save(w, {QStringLiteral("24开横"), "24"}, QString());
        QCOMPARE(w.entryMode(), 1);
        QCOMPARE(count("SELECT COUNT(*) FROM Gy_printSetKaiZhi WHERE item_name = '24开横'"), 1);
        QCOMPARE(count("SELECT COUNT(*) FROM Gy_printSetKaiZhi WHERE item_name = '24开'"), 0);

        // A change to the name of another row is refused by the unique names.
        pick(w, QStringLiteral("24开横"));
        save(w, {QStringLiteral("8开"), "8"}, QStringLiteral("开纸描述重复!"));
        QCOMPARE(count("SELECT COUNT(*) FROM Gy_printSetKaiZhi WHERE item_name = '8开'"), 1);
        QCOMPARE(w.entryMode(), 0);

        // System defaults: a change empties the boxes, a delete asks nothing.
        pick(w, QStringLiteral("8开"));
        save(w, {QStringLiteral("8开"), "9"}, QStringLiteral("系统默认，不能修改!"));
        QCOMPARE(w.entryMode(), 1);
        QCOMPARE(w.LrText[1]->text(), QString());
        QCOMPARE(conn->scalar("SELECT item_value FROM Gy_printSetKaiZhi WHERE item_name = '8开'").toInt(), 8);
        pressDelete(w, QStringLiteral("8开"), {QStringLiteral("系统默认，不能删除!")});
        QCOMPARE(count("SELECT COUNT(*) FROM Gy_printSetKaiZhi WHERE item_name = '8开'"), 1);

        pressDelete(w, QString(), {QStringLiteral("请选择规格名称!")});
        pressDelete(w, QStringLiteral("24开横"), {QStringLiteral("请确认是否删除当前记录?")});
        QCOMPARE(count("SELECT COUNT(*) FROM Gy_printSetKaiZhi WHERE item_name = '24开横'"), 0);
        QVERIFY(!names(w).contains(QStringLiteral("24开横")));
    }

    // A selection that fails has its own box: "程序错误！错误代码(8004-"
    // with the error's number, then the description: a table gone (the data
    // layer's negative number, so two minus signs) or the row removed
    // meanwhile by another user. The boxes, the entry mode and the list keep
    // what they showed.
    void selectError_data()
    {
        QTest::addColumn<bool>("paper");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("rowGone");   // else the table is renamed away
        QTest::addColumn<QString>("box");
        QTest::newRow("cut ways") << false << "Gy_printSetKaiZhi"
                                  << "对开" << false << "程序错误！错误代码(8004--";
        QTest::newRow("raw paper sizes") << true << "Gy_printSetZhiDu"
                                         << "正度" << false << "程序错误！错误代码(8004--";
        QTest::newRow("cut way gone") << false << "Gy_printSetKaiZhi"
                                      << "双开" << true << "程序错误！错误代码(8004-3021)：\nBOF 或 EOF";
        QTest::newRow("paper size gone") << true << "Gy_printSetZhiDu"
                                         << "A0" << true << "程序错误！错误代码(8004-3021)：\nBOF 或 EOF";
    }
    void selectError()
    {
        QFETCH(bool, paper);
        QFETCH(QString, table);
        QFETCH(QString, name);
        QFETCH(bool, rowGone);
        QFETCH(QString, box);
        if (rowGone)
            conn->exec(paper ? "INSERT INTO Gy_printSetZhiDu (zdName, zdChang, zdKuan) VALUES (?, 841, 1189)"
                             : "INSERT INTO Gy_printSetKaiZhi (item_name, item_value) VALUES (?, 2)",
                       {name});
        std::unique_ptr<ListBoxesForm> w;
        if (paper)
            w = std::make_unique<Gy_setPaperGD>(*frame);
        else
            w = std::make_unique<Gy_printKZ>(*frame);
        const QStringList listed = names(*w);
        w->LrText[0]->setText(QStringLiteral("原样"));
        if (rowGone)
            conn->exec(paper ? "DELETE FROM Gy_printSetZhiDu WHERE zdName = ?"
                             : "DELETE FROM Gy_printSetKaiZhi WHERE item_name = ?",
                       {name});
        else
            conn->exec(QStringLiteral("ALTER TABLE %1 RENAME TO qorv_moved_away").arg(table));
        {
            TestDialogScript script;
            script.message(box);
            w->SelectName(name);
            const bool finished = script.finished();
            if (!rowGone)
                conn->exec(QStringLiteral("ALTER TABLE qorv_moved_away RENAME TO %1").arg(table));
            QVERIFY2(finished, qPrintable(script.report()));
        }
        QCOMPARE(w->LrText[0]->text(), QStringLiteral("原样"));
        QCOMPARE(w->entryMode(), 1);
        QCOMPARE(names(*w), listed);
    }

    // Refused values, in the order the boxes are checked, and values the
    // write cannot take as its column's number (the save fails inside its
    // transaction and is rolled back): nothing is written, and the boxes and
    // the entry mode stay as they were, also in a change of a loaded row.
    void refusedValues_data()
    {
        const QString failed = QStringLiteral("保存过程中出现错误,程序自动恢复保存前状态!");
        QTest::addColumn<bool>("paper");
        QTest::addColumn<QString>("loaded");   // the row picked first; empty: a new row
        QTest::addColumn<QStringList>("boxes");
        QTest::addColumn<QString>("message");
        QTest::newRow("cut: empty description")
            << false << "" << QStringList {"  ", "4"} << QStringLiteral("开纸描述不能为空!");
        QTest::newRow("cut: empty count") << false << "" << QStringList {"X", " "} << QStringLiteral("开数不能为空!");
        QTest::newRow("cut: zero count") << false << "" << QStringList {"X", "00"} << QStringLiteral("开数不能为零!");
        QTest::newRow("cut: letters") << false << "" << QStringList {"X", "ab"} << QStringLiteral("开数不能为零!");
        QTest::newRow("cut: digits then letters") << false << "" << QStringList {"X", "12ab"} << failed;
        QTest::newRow("cut: fraction") << false << "" << QStringList {"X", "2.5"} << failed;
        QTest::newRow("cut: beyond its column") << false << "" << QStringList {"X", "99999999999"} << failed;
        QTest::newRow("cut: existing") << false << "" << QStringList {QStringLiteral(" 对开 "), "2"}
                                       << QStringLiteral("开纸描述重复!");
        QTest::newRow("cut: change to letters")
            << false << "双开" << QStringList {QStringLiteral("双开"), "2x"} << failed;
        QTest::newRow("paper: empty name")
            << true << "" << QStringList {"", "1", "1"} << QStringLiteral("规格名称不能为空!");
        QTest::newRow("paper: empty length")
            << true << "" << QStringList {"A", "", "1"} << QStringLiteral("原纸长不能为空!");
        QTest::newRow("paper: empty width")
            << true << "" << QStringList {"A", "1", ""} << QStringLiteral("原纸宽不能为空!");
        QTest::newRow("paper: letters in width") << true << "" << QStringList {"A", "1", "7x"} << failed;
        QTest::newRow("paper: two points in length") << true << "" << QStringList {"A", "7.8.5", "1"} << failed;
        QTest::newRow("paper: existing") << true << "" << QStringList {QStringLiteral("正度"), "1", "1"}
                                         << QStringLiteral("规格名称重复!");
        QTest::newRow("paper: change to letters")
            << true << "正度" << QStringList {QStringLiteral("正度"), "1092", "787mm"} << failed;
    }
    void refusedValues()
    {
        QFETCH(bool, paper);
        QFETCH(QString, loaded);
        QFETCH(QStringList, boxes);
        QFETCH(QString, message);
        conn->exec("INSERT INTO Gy_printSetKaiZhi (item_name, item_value) VALUES ('双开', 2)");
        std::unique_ptr<ListBoxesForm> w;
        if (paper)
            w = std::make_unique<Gy_setPaperGD>(*frame);
        else
            w = std::make_unique<Gy_printKZ>(*frame);
        if (!loaded.isEmpty())
            pick(*w, loaded);
        const int mode = w->entryMode();
        auto stored = [this] {
            QStringList rows;
            for (const char* sql : {"SELECT item_name, item_value FROM Gy_printSetKaiZhi ORDER BY I_ID",
                                    "SELECT zdName, zdChang, zdKuan FROM Gy_printSetZhiDu ORDER BY zdID"}) {
                const RecordSet rs = conn->query(QString::fromLatin1(sql));
                for (int i = 0; i < rs.count(); ++i) {
                    QStringList values;
                    for (int c = 0; c < rs.columnCount(); ++c)
                        values << rs.row(i).value(c).toString();
                    rows << values.join(QLatin1Char('|'));
                }
            }
            return rows;
        };
        const QStringList before = stored();
        save(*w, boxes, message);
        QCOMPARE(stored(), before);
        QCOMPARE(w->entryMode(), mode);
        for (int i = 0; i < boxes.size(); ++i)
            QCOMPARE(w->LrText[i]->text(), boxes[i]);
    }

    // What the checks let pass is written as the number its column takes: a
    // negative count, a size of 0 or below zero like any other value.
    void savedAsTyped_data()
    {
        QTest::addColumn<bool>("paper");
        QTest::addColumn<QStringList>("boxes");
        QTest::addColumn<QString>("stored");   // the number columns, "|" between them
        QTest::newRow("cut: negative") << false << QStringList {"X", "-4"} << "-4";
        QTest::newRow("cut: blanks around") << false << QStringList {" X ", " 24 "} << "24";
        QTest::newRow("paper: zero length") << true << QStringList {"X", "0", "1"} << "0|1";
        QTest::newRow("paper: zero width") << true << QStringList {"X", "889", "0"} << "889|0";
        QTest::newRow("paper: negative width") << true << QStringList {"X", "1", "-1"} << "1|-1";
        QTest::newRow("paper: full-width width")
            << true << QStringList {"X", "1092", QStringLiteral("７８７")} << "1092|787";
    }
    void savedAsTyped()
    {
        QFETCH(bool, paper);
        QFETCH(QStringList, boxes);
        QFETCH(QString, stored);
        std::unique_ptr<ListBoxesForm> w;
        if (paper)
            w = std::make_unique<Gy_setPaperGD>(*frame);
        else
            w = std::make_unique<Gy_printKZ>(*frame);
        save(*w, boxes, QStringLiteral("保存完毕!"));
        const RecordSet rs = conn->query(paper ? "SELECT zdChang, zdKuan FROM Gy_printSetZhiDu WHERE zdName = 'X'"
                                               : "SELECT item_value FROM Gy_printSetKaiZhi WHERE item_name = 'X'");
        QCOMPARE(rs.count(), 1);
        QStringList numbers;
        for (int i = 0; i < (paper ? 2 : 1); ++i)
            numbers << QString::number(rs.first().value(i).toDouble());
        QCOMPARE(numbers.join(QLatin1Char('|')), stored);
        QCOMPARE(w->LrText[0]->text(), QString());
        QCOMPARE(w->entryMode(), 1);
    }

    // The count box takes digits only; the length box digits and points; the
    // width box anything (checked at saving).
    void keyFilters()
    {
        Gy_printKZ cut(*frame);
        QTest::keyClicks(cut.LrText[1], "1a.2");
        QCOMPARE(cut.LrText[1]->text(), QStringLiteral("12"));
        QTest::keyClick(cut.LrText[1], Qt::Key_Backspace);
        QTest::keyClick(cut.LrText[1], Qt::Key_Home);
        QTest::keyClick(cut.LrText[1], Qt::Key_Delete);
        QCOMPARE(cut.LrText[1]->text(), QString());
        QTest::keyClicks(cut.LrText[1], "8");
        QTest::keyClick(cut.LrText[1], Qt::Key_V, Qt::ControlModifier);   // paste
        QCOMPARE(cut.LrText[1]->text(), QStringLiteral("8"));
        QTest::keyClicks(cut.LrText[0], QStringLiteral("a.2"));
        QCOMPARE(cut.LrText[0]->text(), QStringLiteral("a.2"));
        Gy_setPaperGD paper(*frame);
        QTest::keyClicks(paper.LrText[1], "7x8.5.");
        QCOMPARE(paper.LrText[1]->text(), QStringLiteral("78.5"));
        // A digit of another script never passes, alone, beyond 16 bits in a key of its own, or
        // beside one the box takes in one key.
        for (const QString& key : {QStringLiteral("٣"), QStringLiteral("𝟏"), QStringLiteral("𝟏2")})
            QTest::sendKeyEvent(QTest::Click, paper.LrText[1], Qt::Key_unknown, key, Qt::NoModifier);
        QCOMPARE(paper.LrText[1]->text(), QStringLiteral("78.52"));
        QTest::keyClicks(paper.LrText[2], "7x");
        QCOMPARE(paper.LrText[2]->text(), QStringLiteral("7x"));
    }

    // Paper sizes: added with numbers, changed, and after a delete the boxes
    // keep the deleted row, so saving adds it again.
    void paperSizes()
    {
        Gy_setPaperGD w(*frame);
        QCOMPARE(names(w), (QStringList {QStringLiteral("正度"), QStringLiteral("大度")}));
        save(w, {"A1", "841", "594.5"}, QStringLiteral("保存完毕!"));
        QCOMPARE(conn->scalar("SELECT zdKuan FROM Gy_printSetZhiDu WHERE zdName = 'A1'").toDouble(), 594.5);
        pick(w, "A1");
        QCOMPARE(w.LrText[2]->text(), QStringLiteral("594.5"));
        save(w, {"A1", "842", "595"}, QString());
        QCOMPARE(conn->scalar("SELECT zdChang FROM Gy_printSetZhiDu WHERE zdName = 'A1'").toDouble(), 842.0);
        pick(w, "A1");
        pressDelete(w, "A1", {QStringLiteral("请确认是否删除当前记录?")});
        QCOMPARE(count("SELECT COUNT(*) FROM Gy_printSetZhiDu WHERE zdName = 'A1'"), 0);
        QCOMPARE(w.LrText[0]->text(), QStringLiteral("A1"));
        QCOMPARE(w.entryMode(), 1);
        TestDialogScript script;
        script.message(QStringLiteral("保存完毕!"));
        w.Command3[2]->click();
        QCOMPARE(count("SELECT COUNT(*) FROM Gy_printSetZhiDu WHERE zdName = 'A1'"), 1);
    }

    // A paper size or cut way that a print format names is neither
    // deleted nor renamed; the print format keeps what it copied.
    void namesInUse()
    {
        conn->exec("INSERT INTO Gy_printSetKaiZhi (item_name, item_value) VALUES ('双8开', 8)");
        conn->exec("INSERT INTO Gy_printSetZhiDu (zdName, zdChang, zdKuan) VALUES ('A2', 594, 420)");
        conn->exec("INSERT INTO GY_printVersion (NameID, YinJianVerName, ZhiDuVersion, VersionStr) "
                   "VALUES ('01', 'S1', 'A2', '双8开')");
        Gy_printKZ cut(*frame);
        pressDelete(cut, QStringLiteral("双8开"),
                    {QStringLiteral("请确认是否删除当前记录?"), QStringLiteral("该规格名称已被使用,不能删除!")});
        pick(cut, QStringLiteral("双8开"));
        save(cut, {QStringLiteral("双八开"), "8"}, QStringLiteral("该开纸描述已被使用,不能修改!"));
        pick(cut, QStringLiteral("双8开"));
        save(cut, {QStringLiteral("双8开"), "16"}, QString());   // the count may change
        QCOMPARE(conn->scalar("SELECT item_value FROM Gy_printSetKaiZhi WHERE item_name = '双8开'").toInt(), 16);

        Gy_setPaperGD paper(*frame);
        pressDelete(paper, "A2",
                    {QStringLiteral("请确认是否删除当前记录?"), QStringLiteral("该规格名称已被使用,不能删除!")});
        pick(paper, "A2");
        save(paper, {"A2x", "594", "420"}, QStringLiteral("该规格名称已被使用,不能修改!"));
        QCOMPARE(count("SELECT COUNT(*) FROM Gy_printSetZhiDu WHERE zdName = 'A2'"), 1);
        QCOMPARE(count("SELECT COUNT(*) FROM GY_printVersion WHERE ZhiDuVersion = 'A2' AND VersionStr = '双8开'"), 1);
    }

    // The library's function keys open the three windows modally.
    void keysOpenTheWindows()
    {
        QString error;
        QVERIFY2(rootvale::rootvaleFrame().InitLibrary(&error), qPrintable(error));
        const struct
        {
            const char* key;
            const char* form;
            const char* caption;
        } keys[] = {{"Gy_printKZSZ", "Gy_printKZ", "开纸设置"},
                    {"Gy_setPaperGD", "Gy_setPaperGD", "原纸规度设置"},
                    {"Gy_setGGCC", "Gy_setGGCC", "印件规格尺寸设置"}};
        for (const auto& k : keys) {
            QString caption;
            TestDialogScript script;
            script.form(QString::fromLatin1(k.form), [&caption](QWidget& w) {
                caption = w.windowTitle();
                w.close();
            });
            rootvale::PublicCommon().Zxxymk(QString::fromLatin1(k.key));
            QCOMPARE(caption, QString::fromUtf8(k.caption));
        }
    }

    // Without the edit right, saving and deleting end with the refusal.
    void withoutEditRight()
    {
        conn->exec("DELETE FROM Sys_RoleFunction WHERE FunctionCode = 'Gy_printKZSZ_edit'");
        Gy_printKZ w(*frame);
        const QString refused = QStringLiteral("没有此功能的操作权限,请与管理员联系!   ");
        save(w, {"X", "4"}, refused);
        pressDelete(w, QStringLiteral("对开"), {refused});
        QCOMPARE(count("SELECT COUNT(*) FROM Gy_printSetKaiZhi WHERE item_name = 'X'"), 0);
        test::Installation::grantRight(*conn, QStringLiteral("01"), QStringLiteral("Gy_printKZSZ_edit"));
    }
};

QTEST_MAIN(TstPrintSizes)
#include "tst_print_sizes.moc"
