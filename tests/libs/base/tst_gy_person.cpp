// The staff window driven as a user drives it, on a fresh account set:
// adding with and without a department (and the personnel record each gets),
// changing, deleting with the personnel rows, the refusals, and several
// workstations adding staff at once.

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QCheckBox>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QScopeGuard>
#include <QThread>

#include <memory>

#include "common/forms/controls/ftextbox.h"
#include "common/forms/frame/library_frame.h"
#include "libs/base/gy_person.h"
#include "libs/base/public_common.h"
#include "platform/db/connection.h"
#include "platform/db/transaction.h"
#include "platform/dialogs/dialog_test.h"
#include "platform/settings/settings.h"
#include "tests/support/card_test.h"
#include "tests/support/installation.h"
#include "tests/support/worker_main.h"
#include "tests/support/key_presses.h"

#include <cstdio>

using namespace qorv;
using namespace qorv::rootvale;

namespace {

void type(Gy_Person& w, int box, const QString& text) { test::typeInCard(w, box, text); }

void pressSave(Gy_Person& w, const QString& expect) { test::pressSave(w, expect); }

// A workstation of its own: "--worker <prefix> <count> <go-file>". It opens
// the staff window, waits until the go-file exists, then adds <count> members
// <prefix>1, <prefix>2, ... one after the other and prints the messages the
// saves showed.
int worker(const QStringList& args)
{
    if (args.size() != 3)
        return 2;
    LibraryFrame frame(LibraryProfile::of(Library::Rootvale));
    QString error;
    if (!frame.InitLibrary(&error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 3;
    }
    Gy_Person w(frame);
    w.runKey(QStringLiteral("zj"));
    test::waitForGo(args.at(2), 200);
    DialogScript script;
    const int count = args.at(1).toInt();
    for (int i = 1; i <= count; ++i) {
        w.card.box(0)->setText(args.at(0) + QString::number(i));
        w.card.box(1)->setText(QStringLiteral("职员") + args.at(0) + QString::number(i));
        script.message(QString());
        w.BcCommand->click();
    }
    std::printf("%s\n", qPrintable(script.messages().join(QLatin1Char('|'))));
    return 0;
}

// The staff window of a workstation of its own, on Rootvale's frame as the login stands.
std::unique_ptr<LibraryFrame> workerFrame()
{
    auto frame = std::make_unique<LibraryFrame>(LibraryProfile::of(Library::Rootvale));
    QString error;
    if (!frame->InitLibrary(&error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return nullptr;
    }
    return frame;
}

// A staff window that stops inside its save's transaction, once staff row and personnel
// record are written, until it is killed.
class HeldPerson : public Gy_Person
{
public:
    using Gy_Person::Gy_Person;

protected:
    void writeMore(bool adding, const QString& code) override
    {
        Gy_Person::writeMore(adding, code);
        test::holdUntilKilled();
    }
};

// "--member <role> <go-file>": a clerk changing member P1, or another one deleting its staff
// row. "change" opens P1 for modify, renames it 王五改 at the go and prints what the save said
// ("-" for nothing); "delete" deletes the staff row at the go and prints the name it held then
// (locked first: the name the row had when it went); "hold" saves the rename and is killed inside
// the transaction.
int memberWorker(const QStringList& args)
{
    if (args.size() != 2)
        return 2;
    const std::unique_ptr<LibraryFrame> frame = workerFrame();
    if (!frame)
        return 3;
    const QString role = args.at(0);
    if (role == QLatin1String("delete")) {
        Connection& conn = *frame->sharedConnection();
        test::waitForGo(args.at(1), 200);
        Transaction tx(conn);
        const RecordSet held =
            conn.lockForUpdate(QStringLiteral("SELECT PersonName FROM Gy_Person WHERE PersonCode = 'P1'"));
        conn.exec(QStringLiteral("DELETE FROM Gy_Person WHERE PersonCode = 'P1'"));
        tx.commit();
        std::printf("%s\n", held.isEmpty() ? "" : held.first().string("PersonName").trimmed().toUtf8().constData());
        return 0;
    }
    std::unique_ptr<Gy_Person> w =
        role == QLatin1String("hold") ? std::make_unique<HeldPerson>(*frame) : std::make_unique<Gy_Person>(*frame);
    w->CzxsGrid.select(w->findCodeRow(QStringLiteral("P1")), 1);
    w->runKey(QStringLiteral("xg"));
    w->card.box(1)->setText(QStringLiteral("王五改"));
    if (role == QLatin1String("change"))
        test::waitForGo(args.at(1), 200);
    DialogScript script;
    script.message(QString());
    w->BcCommand->click();
    const QStringList said = script.messages();
    std::printf("%s\n", said.isEmpty() ? "-" : qPrintable(said.join(QLatin1Char('|'))));
    return 0;
}

}   // namespace

class TstGyPerson : public QObject, public test::BaseWindowFixture
{
    Q_OBJECT

    void shot(QWidget& w, const QString& name) { test::shot(w, name); }

private slots:
    void initTestCase()
    {
        openRootvale(
            QStringLiteral("DBSTAFF"), {QStringLiteral("Gy_Person"), QStringLiteral("Gy_Person_Edit")},
            [](Connection& c) { c.exec("INSERT INTO Gy_Department (DeptCode, DeptName) VALUES ('01', '仓储部')"); });
    }
    void cleanupTestCase() { closeRootvale(); }
    void init()
    {
        conn->exec(QStringLiteral("DELETE FROM Gy_Customer"));
        conn->exec(QStringLiteral("DELETE FROM Rs_ExtendInfo"));
        conn->exec(QStringLiteral("DELETE FROM Rs_BasicInfo"));
        conn->exec(QStringLiteral("DELETE FROM Gy_Person"));
    }

    // The card by the keyboard: the department box, the code box, the name box, then the
    // department's lookup button, by Tab and by Enter alike.
    void cardKeyOrder_data()
    {
        QTest::addColumn<int>("key");
        QTest::newRow("Tab") << int(Qt::Key_Tab);
        QTest::newRow("Enter") << int(Qt::Key_Return);
    }
    void cardKeyOrder()
    {
        QFETCH(int, key);
        Gy_Person w(*frame);
        w.show();
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        w.key("zj")->trigger();
        w.card.box(2)->textField()->setFocus();
        QCOMPARE(test::focusSteps(Qt::Key(key), 3),
                 (QList<QWidget*> {w.card.box(0)->textField(), w.card.box(1)->textField(),
                                   static_cast<QWidget*>(w.card.lookupButton(2))}));
    }

    void addChangeDelete()
    {
        conn->exec(
            "INSERT INTO Rs_BasicInfo (EmpID, EmpNo, EmpName) VALUES (1, 'X1', '甲'), (2, 'X2', '乙'), (5, 'X5', '丙')");
        Gy_Person w(*frame);
        w.show();
        QVERIFY(!w.card.box(3)->isVisible());   // the property box is never shown
        w.key("zj")->trigger();
        type(w, 0, "P1");
        type(w, 1, QStringLiteral("王五"));
        type(w, 2, QStringLiteral("仓储部"));   // the department by its name
        pressSave(w, QStringLiteral("保存完毕!"));
        type(w, 0, "P2");
        type(w, 1, QStringLiteral("赵六"));
        pressSave(w, QStringLiteral("保存完毕!"));
        shot(w, "staff");
        RecordSet rs = conn->query("SELECT EmpID, EmpName, DeptCode FROM Rs_BasicInfo WHERE EmpNo = 'P1'");
        QCOMPARE(rs.count(), 1);
        QCOMPARE(rs.first().toInt("EmpID"), 6);   // highest plus 1
        QCOMPARE(rs.first().string("DeptCode"), QStringLiteral("01"));
        QCOMPARE(conn->scalar("SELECT DeptCode FROM Gy_Person WHERE PersonCode = 'P1'").toString(),
                 QStringLiteral("01"));
        QCOMPARE(conn->scalar("SELECT DeptCode FROM Gy_Person WHERE PersonCode = 'P2'").toString(), QString());
        QCOMPARE(conn->scalar("SELECT EmpID FROM Rs_BasicInfo WHERE EmpNo = 'P2'").toInt(), 7);
        QCOMPARE(w.CzxsGrid.textMatrix(w.findCodeRow("P1"), w.CzxsGrid.findColumn("003")), QStringLiteral("仓储部"));

        // A change follows to the personnel record; its own name passes.
        w.QxCommand->click();
        w.CzxsGrid.select(w.findCodeRow("P1"), 1);
        w.key("xg")->trigger();
        QCOMPARE(w.card.tag(2), QStringLiteral("01"));
        type(w, 1, QStringLiteral("赵六"));
        pressSave(w, QStringLiteral("职员名称重复!"));
        type(w, 1, QStringLiteral("王五一"));
        pressSave(w, QString());
        QCOMPARE(conn->scalar("SELECT EmpName FROM Rs_BasicInfo WHERE EmpNo = 'P1'").toString(),
                 QStringLiteral("王五一"));

        // A member a customer names stays, with its personnel rows.
        conn->exec("INSERT INTO Rs_ExtendInfo (Empid, ItemName) VALUES (6, '学历')");
        conn->exec("INSERT INTO Gy_Customer (CusCode, CusName, PersonCode) VALUES ('C1', '客户', 'P1')");
        w.CzxsGrid.select(w.findCodeRow("P1"), 1);
        {
            TestDialogScript script;
            script.message(QStringLiteral("请确认是否删除当前记录?"), kAnswerOk)
                .message(QStringLiteral("此职员已被使用,不能删除!"));
            w.key("sc")->trigger();
        }
        QCOMPARE(count("SELECT COUNT(*) FROM Rs_ExtendInfo"), 1);
        conn->exec("DELETE FROM Gy_Customer");
        {
            TestDialogScript script;
            script.message(QStringLiteral("请确认是否删除当前记录?"), kAnswerOk);
            w.key("sc")->trigger();
        }
        QCOMPARE(count("SELECT COUNT(*) FROM Gy_Person WHERE PersonCode = 'P1'"), 0);
        QCOMPARE(count("SELECT COUNT(*) FROM Rs_BasicInfo WHERE EmpNo = 'P1'"), 0);
        QCOMPARE(count("SELECT COUNT(*) FROM Rs_ExtendInfo"), 0);
    }

    // A stored member opened again in a window of its own: a cancelled edit leaves the stored
    // rows and the list as they were and the next modify shows the stored values; a saved
    // change moves name and department into the staff row and its personnel mirror (one
    // mirror row, never a second) and into the list row. A second clerk who had the member
    // open saves the whole of its card over the first one's, the mirror following; a
    // department renamed elsewhere shows in the reloaded list; a member deleted meanwhile
    // leaves the personnel mirror untouched.
    void storedMemberChangedAgain()
    {
        conn->exec("INSERT INTO Gy_Department (DeptCode, DeptName) VALUES ('02', '印刷部')");
        auto dropDepartment = qScopeGuard([&] { conn->exec("DELETE FROM Gy_Department WHERE DeptCode = '02'"); });
        {
            Gy_Person w(*frame);
            w.key("zj")->trigger();
            type(w, 0, "P1");
            type(w, 1, QStringLiteral("王五"));
            type(w, 2, QStringLiteral("仓储部"));
            pressSave(w, QStringLiteral("保存完毕!"));
        }
        auto stored = [&] {
            const RecordSet p = conn->query("SELECT PersonName, DeptCode FROM Gy_Person WHERE PersonCode = 'P1'");
            const RecordSet m = conn->query("SELECT EmpName, DeptCode FROM Rs_BasicInfo WHERE EmpNo = 'P1'");
            QStringList out;
            for (const Row r : p)
                out << r.string("PersonName").trimmed() + '/' + r.string("DeptCode").trimmed();
            for (const Row r : m)
                out << r.string("EmpName").trimmed() + '/' + r.string("DeptCode").trimmed();
            return out;
        };
        auto listed = [](Gy_Person& w) {
            const int row = w.findCodeRow("P1");
            return row < 0 ? QString()
                           : w.CzxsGrid.textMatrix(row, w.CzxsGrid.findColumn("002")) + '/'
                    + w.CzxsGrid.textMatrix(row, w.CzxsGrid.findColumn("003"));
        };
        const QStringList first {QStringLiteral("王五/01"), QStringLiteral("王五/01")};
        QCOMPARE(stored(), first);

        Gy_Person w(*frame);
        w.show();
        w.CzxsGrid.select(w.findCodeRow("P1"), 1);
        w.key("xg")->trigger();
        QCOMPARE(w.card.text(2), QStringLiteral("仓储部"));
        type(w, 1, QStringLiteral("王五一"));
        type(w, 2, QStringLiteral("印刷部"));
        w.QxCommand->click();
        QCOMPARE(w.editMode(), 0);
        QCOMPARE(stored(), first);
        QCOMPARE(listed(w), QStringLiteral("王五/仓储部"));
        w.key("xg")->trigger();
        QCOMPARE(w.card.text(1), QStringLiteral("王五"));
        QCOMPARE(w.card.tag(2), QStringLiteral("01"));

        // Opened by a second clerk before the first one saves.
        Gy_Person other(*frame);
        other.CzxsGrid.select(other.findCodeRow("P1"), 1);
        other.key("xg")->trigger();

        type(w, 1, QStringLiteral("王五二"));
        type(w, 2, "02");   // the department by its code
        pressSave(w, QString());
        QCOMPARE(w.editMode(), 0);
        QCOMPARE(stored(), (QStringList {QStringLiteral("王五二/02"), QStringLiteral("王五二/02")}));
        QCOMPARE(listed(w), QStringLiteral("王五二/印刷部"));
        QCOMPARE(w.card.text(2), QStringLiteral("印刷部"));
        QCOMPARE(count("SELECT COUNT(*) FROM Rs_BasicInfo WHERE EmpNo = 'P1'"), 1);

        type(other, 3, QStringLiteral("临时"));
        pressSave(other, QString());
        QCOMPARE(stored(), first);
        QCOMPARE(conn->scalar("SELECT PersonProp FROM Gy_Person WHERE PersonCode = 'P1'").toString(),
                 QStringLiteral("临时"));
        QCOMPARE(listed(other), QStringLiteral("王五/仓储部"));

        conn->exec("UPDATE Gy_Department SET DeptName = '仓储中心' WHERE DeptCode = '01'");
        auto renameBack =
            qScopeGuard([&] { conn->exec("UPDATE Gy_Department SET DeptName = '仓储部' WHERE DeptCode = '01'"); });
        w.key("sx")->trigger();
        QCOMPARE(listed(w), QStringLiteral("王五/仓储中心"));

        // Deleted meanwhile with its staff row only: the change writes nothing.
        w.CzxsGrid.select(w.findCodeRow("P1"), 1);
        w.key("xg")->trigger();
        conn->exec("DELETE FROM Gy_Person WHERE PersonCode = 'P1'");
        type(w, 1, QStringLiteral("王五三"));
        pressSave(w, QStringLiteral("该记录已经被删除,请刷新当前数据!"));
        QCOMPARE(w.editMode(), 2);
        QCOMPARE(stored(), (QStringList {QStringLiteral("王五/01")}));
    }

    void refusals_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("message");
        // A taken code is told before the name is looked at.
        QTest::newRow("duplicate code and name") << "P1"
                                                 << "王五" << QStringLiteral("职员编号重复!");
        QTest::newRow("duplicate name") << "P9"
                                        << "王五" << QStringLiteral("职员名称重复!");
        QTest::newRow("empty code") << ""
                                    << "新人" << QStringLiteral("职员编号不能为空!");
        QTest::newRow("empty name") << "P9"
                                    << "" << QStringLiteral("职员名称不能为空!");
    }
    void refusals()
    {
        QFETCH(QString, code);
        QFETCH(QString, name);
        QFETCH(QString, message);
        conn->exec("INSERT INTO Gy_Person (PersonCode, PersonName) VALUES ('P1', '王五')");
        Gy_Person w(*frame);
        w.key("zj")->trigger();
        type(w, 0, code);
        type(w, 1, name);
        pressSave(w, message);
        QCOMPARE(count("SELECT COUNT(*) FROM Gy_Person"), 1);
        QCOMPARE(count("SELECT COUNT(*) FROM Rs_BasicInfo"), 0);
    }

    // Workstations adding staff at the same time each take their own EmpID:
    // every member gets a personnel record, the ids run on without a gap.
    void staffAddedAtOnce()
    {
        conn->exec("INSERT INTO Rs_BasicInfo (EmpID, EmpNo, EmpName) VALUES (10, 'X1', '甲')");
        const QStringList prefixes {"A", "B", "C", "D"};
        const int each = 5;
        QTemporaryDir dir;
        const QString go = dir.filePath(QStringLiteral("go"));
        QList<QStringList> workers;
        for (const QString& prefix : prefixes)
            workers << QStringList {"--worker", prefix, QString::number(each), go};
        QStringList outcomes;
        if (!test::raceWorkers(workers, go, outcomes))
            return;
        const QString saved = QStringList(each, QStringLiteral("保存完毕!")).join(QLatin1Char('|'));
        for (const QString& outcome : outcomes)
            QCOMPARE(outcome, saved);
        const int added = int(prefixes.size()) * each;
        QCOMPARE(count("SELECT COUNT(*) FROM Gy_Person"), added);
        QCOMPARE(count("SELECT COUNT(*) FROM Rs_BasicInfo WHERE EmpNo IN (SELECT PersonCode FROM Gy_Person)"), added);
        QCOMPARE(count("SELECT COUNT(DISTINCT EmpID) FROM Rs_BasicInfo"), added + 1);
        QCOMPARE(count("SELECT MIN(EmpID) FROM Rs_BasicInfo WHERE EmpNo <> 'X1'"), 11);
        QCOMPARE(count("SELECT MAX(EmpID) FROM Rs_BasicInfo"), 10 + added);
    }

    // A clerk's change of a member that another workstation deletes at the same moment: the change
    // either came first (the personnel record renamed; the window may still find the member gone
    // when it reads it back) or the delete did (the message, the personnel record as it was); never
    // the record renamed under a member that was not. A clerk killed inside the save leaves both
    // rows as they were and holds no lock.
    void changedWhileDeletedElsewhere()
    {
        auto seed = [&] {
            conn->exec("DELETE FROM Rs_BasicInfo");
            conn->exec("DELETE FROM Gy_Person");
            conn->exec("INSERT INTO Gy_Person (PersonCode, PersonName, DeptCode) VALUES ('P1', '王五', '01')");
            conn->exec("INSERT INTO Rs_BasicInfo (EmpID, EmpNo, EmpName, DeptCode) VALUES (1, 'P1', '王五', '01')");
        };
        auto mirrored = [&] { return conn->scalar("SELECT EmpName FROM Rs_BasicInfo WHERE EmpNo = 'P1'").toString(); };
        QTemporaryDir dir;
        const QString go = dir.filePath(QStringLiteral("go"));
        const QString gone = QStringLiteral("该记录已经被删除,请刷新当前数据!");
        int found = 0;
        const int rounds = test::raceRounds(40);
        for (int round = 0; round < rounds; ++round) {
            seed();
            QFile::remove(go);
            QStringList outcomes;
            if (!test::raceWorkers({{"--member", "change", go}, {"--member", "delete", go}}, go, outcomes))
                return;
            QCOMPARE(count("SELECT COUNT(*) FROM Gy_Person"), 0);
            if (outcomes.at(1) == QStringLiteral("王五")) {
                // The delete came first: the change wrote nothing and says so.
                ++found;
                QCOMPARE(outcomes.at(0), gone);
                QCOMPARE(mirrored(), QStringLiteral("王五"));
            } else {
                // The change was saved first; the member may be gone by the time the window reads
                // it back, which it then says.
                QCOMPARE(outcomes.at(1), QStringLiteral("王五改"));
                QVERIFY(outcomes.at(0) == QLatin1String("-") || outcomes.at(0) == gone);
                QCOMPARE(mirrored(), QStringLiteral("王五改"));
            }
        }
        qInfo("the change found the member gone in %d of %d rounds", found, rounds);

        seed();
        if (!test::killWhenHolding({"--member", "hold", go}))
            return;
        QCOMPARE(conn->scalar("SELECT PersonName FROM Gy_Person WHERE PersonCode = 'P1'").toString(),
                 QStringLiteral("王五"));
        QCOMPARE(mirrored(), QStringLiteral("王五"));
        Gy_Person w(*frame);
        w.CzxsGrid.select(w.findCodeRow("P1"), 1);
        w.key("xg")->trigger();
        type(w, 1, QStringLiteral("王五六"));
        pressSave(w, QString());
        QCOMPARE(mirrored(), QStringLiteral("王五六"));
    }

    void openedByDispatch() { test::checkOpenedByDispatch<Gy_Person>(QStringLiteral("Gy_Person")); }
};

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (const auto code = test::runAsWorker(app, worker))
        return *code;
    if (const auto code = test::runAsWorker(app, "--member", memberWorker))
        return *code;
    TstGyPerson tc;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&tc, argc, argv);
}
#include "tst_gy_person.moc"
