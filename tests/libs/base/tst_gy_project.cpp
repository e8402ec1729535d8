// The project class and project windows driven as a user drives them, on a
// fresh account set: classes by first-level code, projects by hierarchical
// code with their finance items of class "001", the parents' leaf flags in
// both tables, the refusals, and two workstations adding and deleting
// children of one parent at once.

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

#include "common/forms/controls/ftextbox.h"
#include "common/forms/frame/library_frame.h"
#include "common/forms/frame/library_profile.h"
#include "libs/base/gy_project.h"
#include "libs/base/gy_project_sort.h"
#include "libs/base/public_common.h"
#include "platform/db/connection.h"
#include "platform/db/db_error.h"
#include "platform/dialogs/dialog_test.h"
#include "tests/support/card_test.h"
#include "tests/support/installation.h"
#include "tests/support/key_presses.h"
#include "tests/support/worker_main.h"

using namespace qorv;
using namespace qorv::rootvale;

namespace {

template <class W> void type(W& w, int box, const QString& text) { test::typeInCard(w, box, text); }

// Selects the list row of `code`.
template <class W> bool select(W& w, const QString& code)
{
    const int row = w.findCodeRow(code);
    if (row < 0)
        return false;
    w.CzxsGrid.select(row, w.CzxsGrid.findColumn(QStringLiteral("001")));
    return true;
}

// A project window whose delete transactions stay open a while after the
// parent's leaf flag was decided, so that two workstations' deletes overlap.
class SlowDeleteProject : public Gy_Project
{
public:
    using Gy_Project::Gy_Project;

protected:
    void deleteMore(const QString& code) override
    {
        Gy_Project::deleteMore(code);
        QThread::msleep(400);
    }
};

// A second workstation adds a sub-project between this window's child test
// and its delete.
class RacingProject : public Gy_Project
{
public:
    RacingProject(LibraryFrame& frame, Connection& other) : Gy_Project(frame), other_(other) { }

protected:
    bool mayDelete(const QString& code) override
    {
        const bool ok = Gy_Project::mayDelete(code);
        other_.exec(QStringLiteral("INSERT INTO Gy_Project (PrjCode, PrjName, ParentCode, CodeLevel) "
                                   "VALUES ('0109', '别人的子项目', '01', 2)"));
        return ok;
    }

private:
    Connection& other_;
};

void waitForFile(const QString& path)
{
    while (!QFile::exists(path))
        QThread::usleep(200);
}

// A workstation of its own: "--worker <prefix> <count> <go-file> <delete-file>".
// It opens the project window, waits for the go-file, adds the children
// "01" + prefix + 1 .. count of project "01", waits for the delete-file,
// deletes them again one by one, and prints every message the window showed.
int worker(const QStringList& args)
{
    if (args.size() != 4)
        return 2;
    LibraryFrame frame(LibraryProfile::of(Library::Rootvale));
    QString error;
    if (!frame.InitLibrary(&error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 3;
    }
    SlowDeleteProject w(frame);
    const int n = args.at(1).toInt();
    DialogScript script;
    for (int i = 0; i < 2 * n; ++i)
        script.message(QString());
    QStringList codes;
    for (int i = 1; i <= n; ++i)
        codes << QStringLiteral("01%1%2").arg(args.at(0)).arg(i);
    test::waitForGo(args.at(2), 200);
    w.runKey(QStringLiteral("zj"));
    for (const QString& code : codes) {
        w.card.box(0)->setText(code);
        w.card.box(1)->setText(QStringLiteral("子项目") + code);
        w.BcCommand->click();
    }
    w.CancelEdit();
    waitForFile(args.at(3));
    for (const QString& code : codes) {
        if (!select(w, code))
            return 4;
        w.runKey(QStringLiteral("sc"));
    }
    std::printf("%s\n", qPrintable(script.messages().join(QLatin1Char('|'))));
    return 0;
}

}   // namespace

class TstGyProject : public QObject, public test::BaseWindowFixture
{
    Q_OBJECT

    int count(const QString& sql, const QVariantList& params = {}) { return conn->scalar(sql, params).toInt(); }

    void addClass(const QString& code, const QString& name)
    {
        conn->exec(QStringLiteral("INSERT INTO Gy_ProjectSort (PrjSortCode, PrjSortName) VALUES (?, ?)"), {code, name});
    }
    // A project and its finance item as the window stores them.
    void addProject(const QString& code, const QString& name, const QString& parent, int level, int endFlag = 1)
    {
        conn->exec(QStringLiteral("INSERT INTO Gy_Project (PrjCode, PrjName, ParentCode, CodeLevel, EndFlag) "
                                  "VALUES (?, ?, ?, ?, ?)"),
                   {code, name, parent, level, endFlag});
        conn->exec(
            QStringLiteral("INSERT INTO cwzz_item (ItemClassCode, ItemCode, ItemName, ParentCode, Cgrade, EndFlag) "
                           "VALUES ('001', ?, ?, ?, ?, ?)"),
            {code, name, parent, level, QString::number(endFlag)});
    }
    // "PrjCode:EndFlag" of every project, and the same of the finance items.
    QString flags(const QString& table)
    {
        const bool items = table == QLatin1String("cwzz_item");
        const RecordSet rs = conn->query(
            items ? QStringLiteral(
                "SELECT ItemCode AS c, EndFlag AS f FROM cwzz_item WHERE ItemClassCode = '001' ORDER BY ItemCode")
                  : QStringLiteral("SELECT PrjCode AS c, EndFlag AS f FROM Gy_Project ORDER BY PrjCode"));
        QStringList out;
        for (const Row r : rs)
            out << r.string("c").trimmed() + QLatin1Char(':') + r.string("f").trimmed();
        return out.join(QLatin1Char(' '));
    }
    void scheme(const QString& s)
    {
        conn->exec(QStringLiteral("UPDATE Gy_CodeScheme SET codescheme = ? WHERE ItemCode = 'cwzz_item'"), {s});
    }
    void saveProject(Gy_Project& w, const QString& code, const QString& name, const QString& expect)
    {
        if (w.card.box(0)->Enabled())
            type(w, 0, code);
        type(w, 1, name);
        test::pressSave(w, expect);
    }

private slots:
    void initTestCase()
    {
        openRootvale(
            QStringLiteral("DBPROJECT"),
            {QStringLiteral("Gy_ProjectSort"), QStringLiteral("Gy_project"), QStringLiteral("Gy_ProjectSort_Edit")},
            [](Connection& c) { c.exec("INSERT INTO Gy_Department (DeptCode, DeptName) VALUES ('01', '生产部')"); });
    }
    void cleanupTestCase() { closeRootvale(); }
    void init()
    {
        conn->exec(QStringLiteral("DELETE FROM cwzz_item"));
        conn->exec(QStringLiteral("DELETE FROM Gy_Project"));
        conn->exec(QStringLiteral("DELETE FROM Gy_ProjectSort"));
        scheme(QStringLiteral("2223"));
        frame->handOver().seed.clear();
    }

    // Classes: add with the tax flag, change, the refusals, a class in use,
    // and the project window opened for the current class.
    void classes()
    {
        addClass("01", QStringLiteral("基建"));
        Gy_ProjectSort w(*frame);
        QCOMPARE(w.Lbl_codescheme->text(), QStringLiteral("** ** ** ***"));
        QCOMPARE(w.labHJ->text(), QStringLiteral("共有记录: 1 条"));
        w.key("zj")->trigger();
        QCOMPARE(w.editMode(), 1);
        const struct
        {
            const char* code;
            const char* name;
            const char* message;
        } refused[] = {{"1", "研发", "项目类别编码长度应为2!"},
                       {"02 ", "研发", "项目类别编码长度应为2!"},   // counted as typed
                       {"01", "研发", "项目类别编码重复!"},
                       {"02", "基建", "项目类别名称重复!"},
                       {"02", "", "项目类别名称不能为空!"}};
        for (const auto& r : refused) {
            type(w, 0, QString::fromUtf8(r.code));
            type(w, 1, QString::fromUtf8(r.name));
            test::pressSave(w, QString::fromUtf8(r.message));
        }
        QCOMPARE(count("SELECT COUNT(*) FROM Gy_ProjectSort"), 1);
        type(w, 0, "02");
        type(w, 1, QStringLiteral("研发"));
        type(w, 2, QStringLiteral("研发项目"));
        w.CheckIsTax->setChecked(true);
        test::pressSave(w, QStringLiteral("保存完毕!"));
        QCOMPARE(w.editMode(), 1);
        QCOMPARE(w.card.text(0), QString());
        QVERIFY(!w.CheckIsTax->isChecked());
        const RecordSet rs = conn->query("SELECT * FROM Gy_ProjectSort WHERE PrjSortCode = '02'");
        QCOMPARE(rs.count(), 1);
        QCOMPARE(rs.first().string("Remark"), QStringLiteral("研发项目"));
        QCOMPARE(rs.first().toInt("istax"), 1);
        QCOMPARE(w.CzxsGrid.textMatrix(w.CzxsGrid.row(), 1), QStringLiteral("02"));

        // Change: another class's name is refused, its own name passes.
        w.QxCommand->click();
        QVERIFY(select(w, "02"));
        w.key("xg")->trigger();
        QVERIFY(w.CheckIsTax->isChecked());
        QVERIFY(!w.card.box(0)->Enabled());
        type(w, 1, QStringLiteral("基建"));
        test::pressSave(w, QStringLiteral("项目类别名称重复!"));
        type(w, 1, QStringLiteral("研发"));
        w.CheckIsTax->setChecked(false);
        test::pressSave(w, QString());
        QCOMPARE(w.editMode(), 0);
        QCOMPARE(count("SELECT istax FROM Gy_ProjectSort WHERE PrjSortCode = '02'"), 0);

        // A class that a project names stays; an unused one goes.
        addProject("01", QStringLiteral("厂房"), "", 1);
        conn->exec("UPDATE Gy_Project SET PrjSortCode = '01'");
        QVERIFY(select(w, "01"));
        {
            TestDialogScript script;
            script.message(QStringLiteral("请确认是否删除此项目类别?"), kAnswerOk)
                .message(QStringLiteral("该编码已被使用,不能删除!"));
            w.key("sc")->trigger();
        }
        QCOMPARE(count("SELECT COUNT(*) FROM Gy_ProjectSort"), 2);
        QVERIFY(select(w, "02"));
        {
            TestDialogScript script;
            script.message(QStringLiteral("请确认是否删除此项目类别?"), kAnswerOk);
            w.key("sc")->trigger();
        }
        QCOMPARE(count("SELECT COUNT(*) FROM Gy_ProjectSort"), 1);
        QCOMPARE(w.findCodeRow("02"), -1);

        // "项目" opens the projects with the current class handed over.
        QVERIFY(select(w, "01"));
        QString handed;
        {
            TestDialogScript script;
            script.form<Gy_Project>([&](Gy_Project& p) {
                handed = p.Lab_ClassCode->text() + QLatin1Char('|') + p.Lab_ClassName->text();
                p.key("fh")->trigger();
            });
            w.key("mlsz")->trigger();
        }
        QCOMPARE(handed, QStringLiteral("01|基建"));
        test::shot(w, "project_sort");
    }

    // The code check of a new project: its length must be a level of the
    // scheme and, below the first level, its parent must be listed.
    void projectCodes_data()
    {
        QTest::addColumn<QString>("scheme");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("level");
        QTest::addColumn<QString>("parent");
        const QString illegal = QStringLiteral("非法编码方式!  ");
        const QString noParent = QStringLiteral("没有上级编码!  ");
        const QString saved = QStringLiteral("保存完毕!");
        QTest::newRow("first level") << "222"
                                     << "03" << saved << 1 << "";
        QTest::newRow("second level") << "222"
                                      << "0102" << saved << 2 << "01";
        QTest::newRow("third level, blanks trimmed") << "222"
                                                     << " 010101 " << saved << 3 << "0101";
        QTest::newRow("one character") << "222"
                                       << "1" << illegal << 0 << "";
        QTest::newRow("between levels") << "222"
                                        << "010" << illegal << 0 << "";
        QTest::newRow("beyond the last level") << "222"
                                               << "0101010" << illegal << 0 << "";
        QTest::newRow("parent not listed") << "222"
                                           << "0201" << noParent << 0 << "";
        QTest::newRow("grandparent only") << "222"
                                          << "020101" << noParent << 0 << "";
        QTest::newRow("scheme 2223, third level") << "2223"
                                                  << "010101" << saved << 3 << "0101";
        QTest::newRow("scheme 2223, fourth level") << "2223"
                                                   << "010101001" << noParent << 0 << "";
        QTest::newRow("code taken") << "222"
                                    << "0101" << QStringLiteral("项目编码重复!") << 0 << "";
    }
    void projectCodes()
    {
        QFETCH(QString, scheme);
        QFETCH(QString, code);
        QFETCH(QString, message);
        QFETCH(int, level);
        QFETCH(QString, parent);
        this->scheme(scheme);
        addProject("01", QStringLiteral("厂房"), "", 1, 0);
        addProject("0101", QStringLiteral("一号厂房"), "01", 2);
        Gy_Project w(*frame);
        w.key("zj")->trigger();
        saveProject(w, code, QStringLiteral("新项目"), message);
        const QString c = code.trimmed();
        if (level == 0) {
            QCOMPARE(count("SELECT COUNT(*) FROM Gy_Project"), 2);
            QCOMPARE(count("SELECT COUNT(*) FROM cwzz_item"), 2);
            return;
        }
        const RecordSet p = conn->query("SELECT * FROM Gy_Project WHERE PrjCode = ?", {c});
        const RecordSet i = conn->query("SELECT * FROM cwzz_item WHERE ItemClassCode = '001' AND ItemCode = ?", {c});
        QCOMPARE(p.count(), 1);
        QCOMPARE(i.count(), 1);
        QCOMPARE(p.first().toInt("CodeLevel"), level);
        QCOMPARE(i.first().toInt("Cgrade"), level);
        QCOMPARE(p.first().string("ParentCode").trimmed(), parent);
        QCOMPARE(i.first().string("ParentCode").trimmed(), parent);
        QCOMPARE(i.first().string("ItemName"), QStringLiteral("新项目"));
        QCOMPARE(p.first().string("ItemClassCode"), QStringLiteral("001"));
        if (!parent.isEmpty())
            QCOMPARE(count("SELECT EndFlag FROM Gy_Project WHERE PrjCode = ?", {parent}), 0);
        // A parent's flag changes, no other row's.
        QCOMPARE(flags("Gy_Project"), flags("cwzz_item"));
    }

    // A project with department, class, dates and flags; its finance item
    // follows a change; deleting the last child gives the parent its leaf
    // flag back in each table by that table's own rows.
    void saveChangeDelete()
    {
        addClass("01", QStringLiteral("基建"));
        addProject("01", QStringLiteral("厂房"), "", 1);
        conn->exec("INSERT INTO cwzz_item (ItemClassCode, ItemCode, ItemName) VALUES ('002', '0101', '别的项目')");
        Gy_Project w(*frame);
        QCOMPARE(w.Lbl_codescheme->text(), QStringLiteral("** ** ** ***"));
        QVERIFY(select(w, "01"));
        w.key("zj")->trigger();
        type(w, 0, "0101");
        type(w, 1, QStringLiteral("一号厂房"));
        type(w, 2, QStringLiteral("生产部"));
        type(w, 3, "2026-1-5");
        type(w, 6, "2026-12-31");
        type(w, 7, QStringLiteral("新建厂房"));
        type(w, 8, "01");
        w.Chk_StopFlag->setChecked(true);
        test::pressSave(w, QStringLiteral("保存完毕!"));
        QCOMPARE(w.card.text(0), QString());
        QCOMPARE(w.card.text(8), QStringLiteral("基建"));   // the class of the project just saved
        QCOMPARE(w.card.tag(8), QStringLiteral("01"));
        const RecordSet p = conn->query("SELECT * FROM Gy_Project WHERE PrjCode = '0101'");
        QCOMPARE(p.count(), 1);
        QCOMPARE(p.first().string("DeptCode"), QStringLiteral("01"));
        QCOMPARE(p.first().string("PrjSortCode"), QStringLiteral("01"));
        QCOMPARE(p.first().date("FactStartDate"), QDate(2026, 1, 5));
        QCOMPARE(p.first().date("PlanEndDate"), QDate(2026, 12, 31));
        QVERIFY(p.first().isNull("PlanStartDate"));
        QCOMPARE(p.first().toInt("IsStop"), 1);
        QCOMPARE(count("SELECT stopflag FROM cwzz_item WHERE ItemClassCode = '001' AND ItemCode = '0101'"), 1);
        QCOMPARE(flags("Gy_Project"), QStringLiteral("01:0 0101:1"));
        QCOMPARE(flags("cwzz_item"), QStringLiteral("01:0 0101:1"));
        const int row = w.findCodeRow("0101");
        QCOMPARE(w.CzxsGrid.textMatrix(row, w.CzxsGrid.findColumn("004")), QStringLiteral("2026-01-05"));
        QCOMPARE(w.CzxsGrid.textMatrix(row, w.CzxsGrid.findColumn("006")), QString());
        QCOMPARE(w.CzxsGrid.textMatrix(row, w.CzxsGrid.findColumn("003")), QStringLiteral("生产部"));
        test::shot(w, "project");

        // Change: name and stop flag reach the finance item; the place in
        // the tree stays; a second-level project keeps its class. Cancel
        // empties the boxes.
        w.QxCommand->click();
        QCOMPARE(w.editMode(), 0);
        QCOMPARE(w.card.text(8), QString());
        QVERIFY(select(w, "0101"));
        w.key("xg")->trigger();
        QCOMPARE(w.card.text(3), QStringLiteral("2026-01-05"));
        QVERIFY(w.Chk_StopFlag->isChecked());
        QVERIFY(!w.card.box(8)->Enabled());
        type(w, 1, QStringLiteral("一号车间"));
        w.Chk_StopFlag->setChecked(false);
        test::pressSave(w, QString());
        QCOMPARE(w.editMode(), 0);
        const RecordSet item = conn->query("SELECT * FROM cwzz_item WHERE ItemClassCode = '001' AND ItemCode = '0101'");
        QCOMPARE(item.first().string("ItemName"), QStringLiteral("一号车间"));
        QCOMPARE(item.first().toInt("stopflag"), 0);
        QCOMPARE(
            count("SELECT COUNT(*) FROM Gy_Project WHERE PrjCode = '0101' AND ParentCode = '01' AND CodeLevel = 2"), 1);
        // A first-level project with a sub-project keeps its class too.
        QVERIFY(select(w, "01"));
        w.key("xg")->trigger();
        QVERIFY(!w.card.box(8)->Enabled());
        w.QxCommand->click();

        // A parent is refused without a question; the child goes with its
        // finance item, the other class's item with the same code stays.
        QVERIFY(select(w, "01"));
        {
            TestDialogScript script;
            script.message(QStringLiteral("此项目存在下级项目,不能删除!"));
            w.key("sc")->trigger();
        }
        QVERIFY(select(w, "0101"));
        {
            TestDialogScript script;
            script.message(QStringLiteral("请确认是否删除当前记录?"), kAnswerCancel);
            w.key("sc")->trigger();
        }
        QCOMPARE(count("SELECT COUNT(*) FROM Gy_Project"), 2);
        {
            TestDialogScript script;
            script.message(QStringLiteral("请确认是否删除当前记录?"), kAnswerOk);
            w.key("sc")->trigger();
        }
        QCOMPARE(flags("Gy_Project"), QStringLiteral("01:1"));
        QCOMPARE(flags("cwzz_item"), QStringLiteral("01:1"));
        QCOMPARE(count("SELECT COUNT(*) FROM cwzz_item WHERE ItemClassCode = '002'"), 1);
        QCOMPARE(w.findCodeRow("0101"), -1);
        // Now a leaf of the first level: its class may change.
        QVERIFY(select(w, "01"));
        w.key("xg")->trigger();
        QVERIFY(w.card.box(8)->Enabled());
    }

    // Each table's parent flag follows that table's own children.
    void leafFlagsByTable()
    {
        addProject("01", QStringLiteral("厂房"), "", 1, 0);
        addProject("0101", QStringLiteral("一号厂房"), "01", 2);
        // A finance item under "01" that no project mirrors.
        conn->exec("INSERT INTO cwzz_item (ItemClassCode, ItemCode, ItemName, ParentCode, Cgrade) "
                   "VALUES ('001', '0109', '外部项', '01', 2)");
        Gy_Project w(*frame);
        QVERIFY(select(w, "0101"));
        TestDialogScript script;
        script.message(QStringLiteral("请确认是否删除当前记录?"), kAnswerOk);
        w.key("sc")->trigger();
        QCOMPARE(flags("Gy_Project"), QStringLiteral("01:1"));
        QCOMPARE(flags("cwzz_item"), QStringLiteral("01:0 0109:1"));
    }

    // Names are unique within the class the window was opened for (none
    // when opened by its function key), whatever class the class box names.
    void projectNames_data()
    {
        QTest::addColumn<QString>("openedFor");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("message");
        const QString duplicate = QStringLiteral("项目名称重复!");
        const QString saved = QStringLiteral("保存完毕!");
        QTest::newRow("no class: a project without class") << ""
                                                           << "厂房" << duplicate;
        QTest::newRow("no class: a project of class 01") << ""
                                                         << "车间" << saved;
        QTest::newRow("class 01: a project of class 01") << "01"
                                                         << "车间" << duplicate;
        QTest::newRow("class 01: a project without class") << "01"
                                                           << "厂房" << saved;
    }
    void projectNames()
    {
        QFETCH(QString, openedFor);
        QFETCH(QString, name);
        QFETCH(QString, message);
        addClass("01", QStringLiteral("基建"));
        addProject("01", QStringLiteral("厂房"), "", 1);
        addProject("02", QStringLiteral("车间"), "", 1);
        conn->exec("UPDATE Gy_Project SET PrjSortCode = '01' WHERE PrjCode = '02'");
        frame->handOver().seed = openedFor;
        Gy_Project w(*frame);
        QCOMPARE(w.Lab_ClassCode->text(), openedFor);
        w.key("zj")->trigger();
        saveProject(w, "03", name, message);
        // A change keeping its own name passes.
        w.QxCommand->click();
        QVERIFY(select(w, "01"));
        w.key("xg")->trigger();
        test::pressSave(w, QString());
        QCOMPARE(w.editMode(), 0);
    }

    // Both windows share one edit right: without it adding and deleting
    // are refused with the rights message, and a record opens read-only.
    void withoutEditRight()
    {
        addClass("01", QStringLiteral("基建"));
        addProject("01", QStringLiteral("厂房"), "", 1);
        conn->exec("DELETE FROM Sys_RoleFunction WHERE FunctionCode = 'Gy_ProjectSort_Edit'");
        const QString refused = QStringLiteral("没有此功能的操作权限,请与管理员联系!");
        Gy_ProjectSort classes(*frame);
        Gy_Project projects(*frame);
        for (MasterDataForm* w : {static_cast<MasterDataForm*>(&classes), static_cast<MasterDataForm*>(&projects)}) {
            {
                TestDialogScript script;
                script.message(refused);
                w->key("zj")->trigger();
            }
            QCOMPARE(w->editMode(), 0);
            QVERIFY(select(*w, "01"));
            {
                TestDialogScript script;
                script.message(refused);
                w->key("sc")->trigger();
            }
            w->key("xg")->trigger();
            QCOMPARE(w->editMode(), 2);
            QCOMPARE(w->card.text(1).isEmpty(), false);
            QVERIFY(!w->BcCommand->isEnabled());
        }
        QCOMPARE(count("SELECT COUNT(*) FROM Gy_ProjectSort") + count("SELECT COUNT(*) FROM Gy_Project"), 2);
        test::Installation::grantRight(*conn, QStringLiteral("01"), QStringLiteral("Gy_ProjectSort_Edit"));
    }

    // A sub-project saved by another workstation after the child test: the
    // delete finds it inside its transaction, is refused as in use and
    // nothing goes.
    void childAddedBeforeDelete()
    {
        addProject("01", QStringLiteral("厂房"), "", 1);
        Connection other = inst->openAsSuite(db);
        RacingProject w(*frame, other);
        QVERIFY(select(w, "01"));
        {
            TestDialogScript script;
            script.message(QStringLiteral("请确认是否删除当前记录?"), kAnswerOk)
                .message(QStringLiteral("该编码已被使用,不能删除!"));
            w.key("sc")->trigger();
        }
        QCOMPARE(count("SELECT COUNT(*) FROM Gy_Project"), 2);
        QCOMPARE(count("SELECT COUNT(*) FROM cwzz_item WHERE ItemCode = '01'"), 1);
        QVERIFY(w.findCodeRow("01") >= 0);
    }

    // A change of a project that another workstation deleted meanwhile
    // writes nothing, creates no finance item and says nothing.
    void changeOfDeletedProject()
    {
        addProject("01", QStringLiteral("厂房"), "", 1);
        Gy_Project w(*frame);
        QVERIFY(select(w, "01"));
        w.key("xg")->trigger();
        conn->exec("DELETE FROM cwzz_item");
        conn->exec("DELETE FROM Gy_Project");
        type(w, 1, QStringLiteral("新名称"));
        test::pressSave(w, QString());
        QCOMPARE(w.editMode(), 0);
        QCOMPARE(count("SELECT COUNT(*) FROM Gy_Project") + count("SELECT COUNT(*) FROM cwzz_item"), 0);
    }

    // A parent deleted by another workstation after the list was read: the
    // new child is refused and nothing is written.
    void parentDeletedMeanwhile()
    {
        addProject("01", QStringLiteral("厂房"), "", 1);
        Gy_Project w(*frame);
        w.key("zj")->trigger();
        conn->exec("DELETE FROM cwzz_item");
        conn->exec("DELETE FROM Gy_Project");
        saveProject(w, "0101", QStringLiteral("一号厂房"),
                    QStringLiteral("保存过程中出现错误,程序自动恢复保存前状态!"));
        QCOMPARE(count("SELECT COUNT(*) FROM Gy_Project") + count("SELECT COUNT(*) FROM cwzz_item"), 0);
    }

    // Two workstations add children of one parent at once, then delete them
    // again at once, each delete holding its transaction open a while after
    // deciding the parent's flag: every save and delete goes through, and the
    // parent ends as a leaf in both tables (the second delete waits for the
    // first and sees its child gone).
    void twoWorkstationsOneParent()
    {
        addProject("01", QStringLiteral("厂房"), "", 1);
        QTemporaryDir dir;
        const QString go = dir.filePath(QStringLiteral("go"));
        const QString del = dir.filePath(QStringLiteral("delete"));
        const int n = 2;
        std::vector<std::unique_ptr<QProcess>> workers;
        for (const QString& prefix : {QStringLiteral("A"), QStringLiteral("B")}) {
            auto p = std::make_unique<QProcess>();
            p->start(QCoreApplication::applicationFilePath(), {"--worker", prefix, QString::number(n), go, del});
            QVERIFY(p->waitForStarted());
            workers.push_back(std::move(p));
        }
        QVERIFY(test::waitUntilReady(go, 2));   // both windows open
        auto touch = [](const QString& path) {
            QFile f(path);
            return f.open(QIODevice::WriteOnly);
        };
        QVERIFY(touch(go));
        QTRY_COMPARE_WITH_TIMEOUT(count("SELECT COUNT(*) FROM Gy_Project WHERE ParentCode = '01'"), 2 * n, 60000);
        QCOMPARE(flags("Gy_Project"), QStringLiteral("01:0 01A1:1 01A2:1 01B1:1 01B2:1"));
        QCOMPARE(flags("cwzz_item"), flags("Gy_Project"));
        QVERIFY(touch(del));
        QStringList expected;
        for (int i = 0; i < n; ++i)
            expected << QStringLiteral("保存完毕!");
        for (int i = 0; i < n; ++i)
            expected << QStringLiteral("请确认是否删除当前记录?");
        for (auto& p : workers) {
            QVERIFY(p->waitForFinished(180000));
            QVERIFY2(p->exitStatus() == QProcess::NormalExit && p->exitCode() == 0,
                     p->readAllStandardError().constData());
            QCOMPARE(QString::fromUtf8(p->readAllStandardOutput()).trimmed(), expected.join(QLatin1Char('|')));
        }
        QCOMPARE(flags("Gy_Project"), QStringLiteral("01:1"));
        QCOMPARE(flags("cwzz_item"), QStringLiteral("01:1"));
    }

    // Neither window opens without the scheme row of cwzz_item; the error
    // names the missing row.
    void noSchemeRow()
    {
        conn->exec(QStringLiteral("UPDATE Gy_CodeScheme SET ItemCode = 'cwzz_itemX' WHERE ItemCode = 'cwzz_item'"));
        const auto restore = qScopeGuard([this] {
            conn->exec(QStringLiteral("UPDATE Gy_CodeScheme SET ItemCode = 'cwzz_item' WHERE ItemCode = 'cwzz_itemX'"));
        });
        const std::function<void()> opens[] = {[this] { Gy_ProjectSort w(*frame); }, [this] { Gy_Project w(*frame); }};
        for (const auto& open : opens) {
            QString error;
            try {
                open();
            } catch (const DbError& e) {
                error = e.text();
            }
            QCOMPARE(error, QStringLiteral("Gy_CodeScheme has no row \"cwzz_item\""));
        }
    }

    // Both windows open through the library's function keys.
    // The card's Tab round as its design orders it: the tick boxes at their positions among the
    // boxes (停用标志 after 项目描述, 完工标识 after 计划结束时间), each shown lookup button at its
    // own place, then the list, 保存 and 取消.
    void cardTabOrder()
    {
        Gy_Project w(*frame);
        w.show();
        w.activateWindow();
        w.key("zj")->trigger();
        w.card.box(8)->textField()->setFocus();
        test::settleFocus();
        const QStringList round = test::tabRun(false);
        QStringList design = {
            QStringLiteral("Kvcommand1_6"), QStringLiteral("Kvcommand1_5"), QStringLiteral("Kvcommand1_4"),
            QStringLiteral("Kvcommand1_3"), QStringLiteral("Kvcommand1_8"), QStringLiteral("LrText_8"),
            QStringLiteral("Kvcommand1_2"), QStringLiteral("LrText_2"),     QStringLiteral("LrText_5"),
            QStringLiteral("LrText_7"),     QStringLiteral("Chk_StopFlag"), QStringLiteral("LrText_0"),
            QStringLiteral("LrText_1"),     QStringLiteral("LrText_3"),     QStringLiteral("LrText_4"),
            QStringLiteral("LrText_6"),     QStringLiteral("chk_IsFinish"), QStringLiteral("CzxsGrid"),
            QStringLiteral("BcCommand"),    QStringLiteral("QxCommand")};
        // A lookup button its box's row does not show takes no stop.
        for (int box : {2, 3, 4, 5, 6, 8})
            if (!w.card.lookupButton(box) || !w.card.lookupButton(box)->isVisible())
                design.removeAll(QStringLiteral("Kvcommand1_%1").arg(box));
        QStringList seen;
        for (const QString& name : round)
            if (design.contains(name) && !seen.contains(name))
                seen << name;
        const qsizetype at = design.indexOf(QStringLiteral("LrText_8"));
        QCOMPARE(seen, design.mid(at) + design.mid(0, at));
    }

    // Enter below the bound 20 moves on as Tab does, from a tick box and a lookup button too; at
    // or above it Enter stays in the control.
    void cardEnterBound_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<bool>("moves");
        QTest::newRow("description 15") << "LrText_7" << true;
        QTest::newRow("stop flag 16") << "Chk_StopFlag" << true;
        QTest::newRow("actual start 19") << "LrText_3" << true;
        QTest::newRow("actual end 20") << "LrText_4" << false;
        QTest::newRow("finish flag 22") << "chk_IsFinish" << false;
        QTest::newRow("list 35") << "CzxsGrid" << false;
        QTest::newRow("department's lookup 12") << "Kvcommand1_2" << true;
    }
    void cardEnterBound()
    {
        QFETCH(QString, control);
        QFETCH(bool, moves);
        Gy_Project w(*frame);
        w.show();
        w.activateWindow();
        w.key("zj")->trigger();
        auto* c = w.findChild<QWidget*>(control);
        QVERIFY(c);
        if (auto* b = qobject_cast<FTextBox*>(c))
            c = b->textField();
        if (!c->isVisible())
            QSKIP("the layout shows no such control");
        const test::EnterStep step = test::enterStep(*c);
        QVERIFY2(moves ? step.moves() : step.stays(), qPrintable(step.from + " -> " + step.byEnter));
    }

    void openedByKeys()
    {
        QString error;
        QVERIFY2(rootvaleFrame().InitLibrary(&error), qPrintable(error));
        for (const QString& key : {QStringLiteral("Gy_ProjectSort"), QStringLiteral("Gy_project")}) {
            bool opened = false;
            TestDialogScript script;
            script.form<MasterDataForm>([&](MasterDataForm& d) {
                opened = d.windowTitle()
                    == (key == QLatin1String("Gy_project") ? QStringLiteral("项目设置")
                                                           : QStringLiteral("项目类别设置"));
                d.key("fh")->trigger();
            });
            PublicCommon().Zxxymk(key);
            QVERIFY2(opened, qPrintable(key));
        }
    }
};

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (const auto code = test::runAsWorker(app, worker))
        return *code;
    TstGyProject tc;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&tc, argc, argv);
}

#include "tst_gy_project.moc"
