// Delivery notes written from several workstations at once, on a fresh account set restored
// from the template: notes saved on four stations take distinct numbers and ids; a delete
// racing an audit, and an audit racing an unaudit, leave one outcome with the work order's
// shipped quantity moved accordingly; a process killed in the middle of a changed note's save
// leaves the note's lines as they were.
#include "common/documents/delivery/delivery_note.h"
#include "database/account/account_template.h"
#include "platform/db/connection.h"
#include "platform/db/transaction.h"
#include "tests/support/account_set_fixture.h"
#include "tests/support/hostile_values.h"
#include "tests/support/installation.h"
#include "tests/support/lock_waits.h"
#include "tests/support/worker_main.h"

#include <QCoreApplication>
#include <QSet>
#include <QTemporaryDir>
#include <QTextStream>
#include <QtTest>

#include <memory>

using namespace qorv;

namespace {

DeliveryLogin login() { return {QStringLiteral("销售.张三"), QDate(2026, 5, 20), 2, 2}; }

// A note of `count` lines, each 5 of P001 shipped for work order GD1.
DeliveryNote note(int count = 1)
{
    DeliveryNote n;
    n.ConsignDate = QDate(2026, 5, 20);
    n.cuscode = QStringLiteral("C01");
    for (int i = 0; i < count; ++i)
        n.lines.append({QStringLiteral("P001"), 5, QStringLiteral("GD1"), 2, 10, {}});
    return n;
}

// Workers, each a workstation of its own:
//  "save <db> <count>": saves `count` new notes, prints each "<id> <number>";
//  "audit <db> <id>", "unaudit <db> <id>", "delete <db> <id>": prints "done" or "refused";
//  "hold <db> <id>": saves note `id` again with three lines inside an open transaction and
//  holds it until killed;
//  a fourth argument <go>: the start line of a race (waitForGo), waited at before the first step.
int worker(const QStringList& args)
{
    QTextStream out(stdout);
    if (args.size() != 3 && args.size() != 4)
        return 2;
    Connection c = test::openSuiteConnection(args.at(1));
    const QString op = args.at(0);
    const qint64 id = args.at(2).toLongLong();
    if (args.size() == 4)
        test::waitForGo(args.at(3));
    if (op == QLatin1String("save")) {
        for (int i = 0, n = args.at(2).toInt(); i < n; ++i) {
            DeliveryNote d = note();
            if (SaveDeliveryNote(c, d, login()).kind != OwnSaveResult::Done)
                return 3;
            out << d.id << ' ' << d.number << '\n';
        }
        return 0;
    }
    if (op == QLatin1String("audit")) {
        out << (AuditDeliveryNote(c, id, QStringLiteral("甲"), 2).ok() ? "done" : "refused") << '\n';
        return 0;
    }
    if (op == QLatin1String("unaudit")) {
        out << (UnauditDeliveryNote(c, id, 2).ok() ? "done" : "refused") << '\n';
        return 0;
    }
    if (op == QLatin1String("delete")) {
        out << (DeleteDeliveryNote(c, id).kind != OwnDeleteResult::Refused ? "done" : "refused") << '\n';
        return 0;
    }
    if (op == QLatin1String("hold")) {
        DeliveryNote d = note(3);   // as the other workstation's window shows it, changed
        d.id = id;
        Transaction tx(c);
        if (SaveDeliveryNote(c, d, login()).kind != OwnSaveResult::Done)
            return 4;
        test::holdUntilKilled();
        return 5;
    }
    return 2;
}

}   // namespace

class TstDeliveryNote : public QObject, public test::AccountSetFixture
{
    Q_OBJECT

    std::unique_ptr<Connection> conn_;

    QVariant value(const QString& sql, const QVariantList& params = {}) { return conn_->scalar(sql, params); }
    int count(const QString& sql, const QVariantList& params = {}) { return value(sql, params).toInt(); }
    double shipped() { return value("SELECT fhsl FROM YW_printGD WHERE scdh = 'GD1'").toDouble(); }

    // The numbers start again at the first, as they do once no note is left.
    void firstNumberNext()
    {
        conn_->exec("UPDATE Gy_Maxnum SET NowNumber = 1 WHERE BillCode = ?", {deliveryNoteBillCode});
    }

    qint64 savedNote(int lines = 1)
    {
        DeliveryNote n = note(lines);
        if (SaveDeliveryNote(*conn_, n, login()).kind != OwnSaveResult::Done)
            return 0;
        return n.id;
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(!test::Installation::templateFile().isEmpty(), "the account-set template was not built");
        makeAccountSet(QStringLiteral("DBCONSIGN"));
        conn_ = std::make_unique<Connection>(open());
        conn_->exec("INSERT INTO Gy_Customer (CusCode, CusName) VALUES ('C01', 'C01')");
        conn_->exec("INSERT INTO Gy_Material (MNumber, MName, issale) VALUES ('P001', 'P001', 1)");
        conn_->exec("INSERT INTO YW_printGD (scdh, yjsl, fhsl) VALUES ('GD1', 1000, 0)");
    }
    void cleanupTestCase()
    {
        conn_.reset();
        inst_.reset();
    }
    void init()
    {
        conn_->exec("DELETE FROM Xs_OrderConsign");
        conn_->exec("DELETE FROM Xs_ConsignBillSub");
        conn_->exec("DELETE FROM Xs_ConsignBillMain");
        conn_->exec("UPDATE YW_printGD SET fhsl = 0");
    }

    // A number no column takes or a text with NUL or too long for its column: refused before
    // anything is written, the box named, no note and no number taken.
    void hostileValues_data()
    {
        test::hostileRows(account::templateColumnLength("Xs_ConsignBillMain", "Remark"), "数量", "备注");
    }
    void hostileValues()
    {
        QFETCH(double, number);
        QFETCH(QString, text);
        QFETCH(QString, box);
        DeliveryNote n = note(2);
        n.lines[1].quantity = number;
        n.Remark = text;
        const OwnSaveResult r = SaveDeliveryNote(*conn_, n, login());
        // What fits no column is an overflow of its line or the header, a NUL a refusal; either
        // names the box.
        const bool inLine = box == "“数量”";
        QCOMPARE(r.kind, text.contains(QChar(0)) ? OwnSaveResult::Refused : OwnSaveResult::Failed);
        QVERIFY(r.why == OwnRefusalSource::Value);
        QVERIFY2(r.message.contains(box), qPrintable(r.message));
        QCOMPARE(r.line, inLine ? 2 : 0);
        QCOMPARE(n.id, qint64(0));
        QCOMPARE(count("SELECT COUNT(*) FROM Xs_ConsignBillMain"), 0);
        QCOMPARE(count("SELECT COUNT(*) FROM Xs_ConsignBillSub"), 0);
    }

    // Notes saved on four workstations at once: every one stored, numbers and ids apart and the
    // numbers following on from the first.
    void numbersFromFourStations()
    {
        const int each = 12;
        QList<QStringList> args;
        for (int i = 0; i < 4; ++i)
            args << QStringList {"--worker", "save", db_, QString::number(each)};
        QList<QByteArray> outputs;
        QVERIFY(test::runWorkers(args, 600000, outputs));
        QSet<QString> ids, numbers;
        for (const QByteArray& o : outputs)
            for (const QByteArray& line : o.split('\n'))
                if (const QList<QByteArray> parts = line.trimmed().split(' '); parts.size() == 2) {
                    ids.insert(QString::fromLatin1(parts.at(0)));
                    numbers.insert(QString::fromLatin1(parts.at(1)));
                }
        QCOMPARE(ids.size(), 4 * each);
        QCOMPARE(numbers.size(), 4 * each);
        QCOMPARE(count("SELECT COUNT(*) FROM Xs_ConsignBillMain"), 4 * each);
        QCOMPARE(count("SELECT COUNT(DISTINCT ConsignCode) FROM Xs_ConsignBillSub"), 4 * each);
        for (int i = 1; i <= 4 * each; ++i)
            QVERIFY(numbers.contains(QStringLiteral("FH") + QString::number(i).rightJustified(8, QLatin1Char('0'))));
    }

    // The only note deleted while other workstations save new ones: the numbers start again at
    // the first only while no note is stored, so every note, those saved after the race too,
    // keeps a number of its own.
    void lastNoteDeletedWhileNotesAreSaved_data()
    {
        QTest::addColumn<int>("processes");
        QTest::newRow("8") << 8;
        if (const int more = test::moreRaceProcesses(8))
            QTest::newRow("QORV_RACE_PROCESSES") << more;
    }
    void lastNoteDeletedWhileNotesAreSaved()
    {
        QFETCH(int, processes);
        QTemporaryDir dir;
        const QString go = dir.filePath(QStringLiteral("go"));
        for (int round = 0, rounds = test::raceRounds(30); round < rounds; ++round) {
            init();
            firstNumberNext();
            const qint64 id = savedNote();
            QVERIFY(id > 0);
            QList<QStringList> args {{"--worker", "delete", db_, QString::number(id), go}};
            for (int i = 1; i < processes; ++i)
                args << QStringList {"--worker", "save", db_, QStringLiteral("3"), go};
            QStringList outcomes;
            QVERIFY(test::raceWorkers(args, go, outcomes));
            QFile::remove(go);
            QCOMPARE(outcomes.first(), QStringLiteral("done"));
            for (int i = 0; i < 3; ++i)
                QVERIFY(savedNote() > 0);
            const int notes = 3 * processes;
            QCOMPARE(count("SELECT COUNT(*) FROM Xs_ConsignBillMain"), notes);
            QCOMPARE(count("SELECT COUNT(DISTINCT ConsignCode) FROM Xs_ConsignBillMain"), notes);
        }
    }

    // The only note deleted while a note saved on another workstation is held before its commit
    // until the delete waits for it: the numbers do not start again, and the next note takes the
    // number after the held one.
    void lastNoteDeletedWhileANoteIsHeld()
    {
        init();
        firstNumberNext();
        const qint64 id = savedNote();
        QVERIFY(id > 0);
        Connection other = test::openSuiteConnection(db_);
        QString heldNumber;
        {
            Transaction held(other);
            DeliveryNote n = note();
            QCOMPARE(SaveDeliveryNote(other, n, login()).kind, OwnSaveResult::Done);
            heldNumber = n.number;
            QProcess deleter;
            deleter.start(QCoreApplication::applicationFilePath(), {"--worker", "delete", db_, QString::number(id)});
            QVERIFY(deleter.waitForStarted());
            QVERIFY(test::waitUntilWaitingOrDone(*conn_, deleter));
            held.commit();
            QVERIFY(test::waitUntilEnded(deleter));
            QCOMPARE(deleter.readAllStandardOutput().trimmed(), QByteArray("done"));
        }
        DeliveryNote next = note();
        QCOMPARE(SaveDeliveryNote(*conn_, next, login()).kind, OwnSaveResult::Done);
        QVERIFY2(next.number > heldNumber, qPrintable(next.number));
        QCOMPARE(count("SELECT COUNT(DISTINCT ConsignCode) FROM Xs_ConsignBillMain"), 2);
    }

    // A delete from the list racing an audit on another workstation: one of them goes through;
    // the shipped quantity moved only by an audited note that is still stored, whose order
    // links stay with it; a deleted note leaves no link behind.
    void deleteAgainstAudit()
    {
        for (int round = 0; round < 4; ++round) {
            const qint64 id = savedNote();
            QVERIFY(id > 0);
            conn_->exec("INSERT INTO Xs_OrderConsign (ConsignBillMainID, consignbillsubid, orderBillMainID, "
                        "orderBillsubID, quantity) VALUES (?, 1, 1, 1, 5)",
                        {id});
            QList<QByteArray> outputs;
            QVERIFY(test::runWorkers(
                {{"--worker", "delete", db_, QString::number(id)}, {"--worker", "audit", db_, QString::number(id)}},
                600000, outputs));
            const bool deleted = outputs.at(0).contains("done");
            const bool audited = outputs.at(1).contains("done");
            QVERIFY2(deleted != audited, (outputs.at(0) + outputs.at(1)).constData());
            QCOMPARE(count("SELECT COUNT(*) FROM Xs_ConsignBillMain WHERE ConsignBillMainID = ?", {id}),
                     audited ? 1 : 0);
            QCOMPARE(count("SELECT COUNT(*) FROM Xs_ConsignBillSub WHERE ConsignBillMainID = ?", {id}),
                     audited ? 1 : 0);
            QCOMPARE(shipped(), audited ? 5.0 : 0.0);
            QCOMPARE(count("SELECT COUNT(*) FROM Xs_OrderConsign WHERE ConsignBillMainID = ?", {id}), audited ? 1 : 0);
            if (audited)
                QVERIFY(UnauditDeliveryNote(*conn_, id, 2).ok());
        }
    }

    // An audit and an unaudit of one audited note on two workstations, four times: the shipped
    // quantity always matches the stored state.
    void auditAgainstUnaudit()
    {
        const qint64 id = savedNote(2);
        QVERIFY(AuditDeliveryNote(*conn_, id, QStringLiteral("乙"), 2).ok());
        for (int round = 0; round < 4; ++round) {
            QList<QByteArray> outputs;
            QVERIFY(test::runWorkers(
                {{"--worker", "unaudit", db_, QString::number(id)}, {"--worker", "audit", db_, QString::number(id)}},
                600000, outputs));
            const bool audited = !value("SELECT Checker FROM Xs_ConsignBillMain WHERE ConsignBillMainID = ?", {id})
                                      .toString()
                                      .trimmed()
                                      .isEmpty();
            QCOMPARE(shipped(), audited ? 10.0 : 0.0);
            if (!audited)
                QVERIFY(AuditDeliveryNote(*conn_, id, QStringLiteral("乙"), 2).ok());
        }
    }

    // A workstation killed in the middle of a changed note's save: the note keeps its one line.
    void killedDuringASave()
    {
        const qint64 id = savedNote();
        QVERIFY(test::killWhenHolding({"--worker", "hold", db_, QString::number(id)}));
        QCOMPARE(count("SELECT COUNT(*) FROM Xs_ConsignBillSub WHERE ConsignBillMainID = ?", {id}), 1);
        // The note can be saved again at once: nothing was left locked.
        DeliveryNote again = note(2);
        again.id = id;
        QCOMPARE(SaveDeliveryNote(*conn_, again, login()).kind, OwnSaveResult::Done);
        QCOMPARE(count("SELECT COUNT(*) FROM Xs_ConsignBillSub WHERE ConsignBillMainID = ?", {id}), 2);
    }

    // An audit or unaudit whose shipped quantity would take the work order's beyond its float
    // column is refused at the note's line, the note left as it was, on both engines.
    void sumsBeyondTheColumn_data() { test::hostileSumRows({QStringLiteral("audit"), QStringLiteral("unaudit")}); }
    void sumsBeyondTheColumn()
    {
        QFETCH(QString, writer);
        QFETCH(double, first);
        QFETCH(double, second);
        QFETCH(bool, refused);
        const bool audit = writer == QLatin1String("audit");
        const qint64 id = savedNote(2);
        // The second line is another work order's; the first is GD1's.
        conn_->exec("UPDATE Xs_ConsignBillSub SET scdh = 'GD-NONE' WHERE ConsignBillMainID = ? AND ConsignBillSubID = "
                    "(SELECT MAX(ConsignBillSubID) FROM Xs_ConsignBillSub WHERE ConsignBillMainID = ?)",
                    {id, id});
        conn_->exec("UPDATE Xs_ConsignBillSub SET quantity = ? WHERE ConsignBillMainID = ? AND scdh = 'GD1'",
                    {audit ? second : -second, id});
        if (!audit)
            QVERIFY(AuditDeliveryNote(*conn_, id, QStringLiteral("乙"), 2).ok());
        conn_->exec("UPDATE YW_printGD SET fhsl = ? WHERE scdh = 'GD1'", {first});
        const StateResult r =
            audit ? AuditDeliveryNote(*conn_, id, QStringLiteral("乙"), 2) : UnauditDeliveryNote(*conn_, id, 2);
        QCOMPARE(r.message, refused ? QStringLiteral("单据中第  1 条分录录入数据超出允许范围!") : QString());
        QCOMPARE(shipped(), refused ? first : first + second);
        QCOMPARE(value("SELECT Checker FROM Xs_ConsignBillMain WHERE ConsignBillMainID = ?", {id}).toString().isEmpty(),
                 audit == refused);
    }
};

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (const auto code = test::runAsWorker(app, worker))
        return *code;
    TstDeliveryNote tc;
    return QTest::qExec(&tc, argc, argv);
}

#include "tst_delivery_note.moc"
