// The purchase order's data layer on a fresh account set: saved new and over itself, its state
// changed (audit, close, reopen, unaudit) with the quantities on order following its stored
// lines, the refusals by its state and by a receipt notice; several workstations changing one
// order at once; a workstation killed in the middle of a save.
#include "common/documents/docstate/document_state.h"
#include "common/documents/docstate/own_document.h"
#include "libs/purchasing/orders/purchase_order.h"
#include "platform/db/connection.h"
#include "platform/db/db_error.h"
#include "platform/db/transaction.h"
#include "tests/support/stock_fixture.h"
#include "tests/support/installation.h"
#include "tests/support/worker_main.h"

#include <QFile>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <cstdio>
#include <memory>

using namespace qorv;
using namespace qorv::buyvale;
using test::openSuite;

namespace {

const QString kAuditor = QStringLiteral("张三");

// An order of `lines` (material, quantity) as the window hands it to the store.
OwnDocument order(const QVector<QPair<QString, double>>& lines, const QString& supplier = QStringLiteral("S1"))
{
    OwnDocument d;
    d.header = {{QStringLiteral("OrderFormDate"), QDate(2026, 5, 20)},
                {QStringLiteral("Maker"), QStringLiteral("李四")},
                {QStringLiteral("Remark"), QStringLiteral("加急")}};
    if (!supplier.isEmpty())
        d.header.append({QStringLiteral("SupplierCode"), supplier});
    for (const auto& [material, quantity] : lines)
        d.lines.append({{QStringLiteral("MNumber"), material},
                        {QStringLiteral("Quantity"), quantity},
                        {QStringLiteral("PriceYb"), 2.5},
                        {QStringLiteral("MoneyYb"), quantity * 2.5}});
    return d;
}

StateResult change(Connection& c, const QString& action, qint64 id)
{
    if (action == QLatin1String("audit"))
        return auditPurchaseOrder(c, id, kAuditor);
    if (action == QLatin1String("unaudit"))
        return unauditPurchaseOrder(c, id);
    if (action == QLatin1String("close"))
        return closePurchaseOrder(c, id, kAuditor);
    return reopenPurchaseOrder(c, id);
}

// "--state <database> <action> <id> <go>": changes the order's state once the go file exists.
int stateWorker(const QStringList& args)
{
    Connection c = openSuite(args.at(0));
    test::waitForGo(args.at(3));
    const StateResult r = change(c, args.at(1), args.at(2).toLongLong());
    std::printf("%s\n", r.ok() ? "done" : r.message.toUtf8().constData());
    return 0;
}

// "--saver <database> <count> <go>": saves `count` new orders; prints their numbers.
int saver(const QStringList& args)
{
    Connection c = openSuite(args.at(0));
    test::waitForGo(args.at(2));
    QStringList numbers;
    for (int i = 0; i < args.at(1).toInt(); ++i) {
        OwnDocument d = order({{QStringLiteral("M1"), 1}});
        if (saveOwnDocument(c, orderTables(), d).kind != OwnSaveResult::Done)
            return 2;
        numbers << d.number;
    }
    std::printf("%s\n", numbers.join(QLatin1Char(' ')).toUtf8().constData());
    return 0;
}

// "--change <database> <id> <material> <go>": a workstation that shows order `id` (its stored
// state kept) and, once the go file exists, saves it with one line of `material`; prints
// "done" or the refusal.
int changer(const QStringList& args)
{
    Connection c = openSuite(args.at(0));
    const qint64 id = args.at(1).toLongLong();
    OwnDocument d = order({{args.at(2), 1}});
    d.id = id;
    d.storedVersion = ownDocumentVersion(c, orderTables(), id);
    test::waitForGo(args.at(3));
    const OwnSaveResult r = saveOwnDocument(c, orderTables(), d);
    std::printf("%s\n", r.kind == OwnSaveResult::Done ? "done" : r.message.toUtf8().constData());
    return 0;
}

// "--hold-change <database> <id>": saves a change of order `id`, with the state it showed, inside
// a transaction and stops before its commit, until it is killed.
int holdChange(const QStringList& args)
{
    Connection c = openSuite(args.at(0));
    const qint64 id = args.at(1).toLongLong();
    OwnDocument d = order({{QStringLiteral("M2"), 7}});
    d.id = id;
    d.storedVersion = ownDocumentVersion(c, orderTables(), id);
    Transaction tx(c);
    if (saveOwnDocument(c, orderTables(), d).kind != OwnSaveResult::Done)
        return 2;
    test::holdUntilKilled();
    return 3;
}

// "--hold-save <database>": saves a new order inside a transaction and stops before its
// commit, until it is killed.
int holdSave(const QStringList& args)
{
    Connection c = openSuite(args.at(0));
    Transaction tx(c);
    OwnDocument d = order({{QStringLiteral("M1"), 4}, {QStringLiteral("M2"), 5}});
    saveOwnDocument(c, orderTables(), d);
    test::holdUntilKilled();
    return 3;
}

}   // namespace

class TstPurchaseOrder : public QObject
{
    Q_OBJECT

    std::unique_ptr<test::Installation> inst_;
    QString db_;
    std::unique_ptr<Connection> conn_;

    QVariant value(const QString& sql, const QVariantList& params = {}) { return conn_->scalar(sql, params); }
    double onOrder(const QString& material)
    {
        return value("SELECT speakquan FROM Gy_Material WHERE MNumber = ?", {material}).toDouble();
    }
    QString state(qint64 id, const char* column)
    {
        return value(QStringLiteral("SELECT %1 FROM Cg_OrderFormMain WHERE OrderFormMainID = ?")
                         .arg(QLatin1String(column)),
                     {id})
            .toString();
    }
    qint64 saved(const QVector<QPair<QString, double>>& lines)
    {
        OwnDocument d = order(lines);
        const OwnSaveResult r = saveOwnDocument(*conn_, orderTables(), d);
        if (r.kind != OwnSaveResult::Done)
            qWarning("save refused: %s", qPrintable(r.message));
        return d.id;
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(!test::Installation::templateFile().isEmpty(), "the account-set template was not built");
        test::openStockAccountSet(QStringLiteral("DBORDER"), inst_, db_, conn_);
        conn_->exec("INSERT INTO Gy_Supplier (suppliercode, suppliername) VALUES ('S1', '供应商一')");
        conn_->exec("INSERT INTO Gy_Supplier (suppliercode, suppliername) VALUES ('S2', '供应商二')");
        // M1 bought by the pair (one purchase unit is two stock units), M2 one to one.
        conn_->exec("INSERT INTO Gy_Material (MNumber, MName, ispurchase, purinvcon1, purinvcon2, speakquan) "
                    "VALUES ('M1', '铜版纸', 1, 2, 1, 0)");
        conn_->exec("INSERT INTO Gy_Material (MNumber, MName, ispurchase, purinvcon1, purinvcon2, speakquan) "
                    "VALUES ('M2', '胶版纸', 1, 1, 1, 0)");
    }
    void cleanupTestCase()
    {
        conn_.reset();
        inst_.reset();
    }
    void init()
    {
        for (const char* t : {"Cg_PurReciptSub", "Cg_PurReciptMain", "Cg_OrderFormSub", "Cg_OrderFormMain"})
            conn_->exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
        conn_->exec("UPDATE Gy_BillNumber SET IDNow = 1");
        conn_->exec("DELETE FROM Gy_Maxnum");
        conn_->exec("UPDATE Gy_Material SET speakquan = 0, purinvcon1 = CASE WHEN MNumber = 'M1' THEN 2 ELSE 1 END, "
                    "purinvcon2 = 1");
    }

    // A new order takes the first id and number; saved again over itself with one line fewer
    // and no supplier it keeps both, its supplier, and two lines numbered 1 and 2.
    void saveNewThenOverItself()
    {
        OwnDocument d = order({{"M1", 10}, {"M2", 3}, {"M1", 1}});
        QCOMPARE(saveOwnDocument(*conn_, orderTables(), d).kind, OwnSaveResult::Done);
        QCOMPARE(d.id, qint64(1));
        QCOMPARE(d.number, QStringLiteral("CD00000001"));
        OwnDocument again = order({{"M2", 4}, {"M1", 6}}, QString());
        again.id = d.id;
        QCOMPARE(saveOwnDocument(*conn_, orderTables(), again).kind, OwnSaveResult::Done);
        QCOMPARE(again.number, QStringLiteral("CD00000001"));
        QCOMPARE(value("SELECT COUNT(*) FROM Cg_OrderFormMain").toInt(), 1);
        QCOMPARE(value("SELECT SupplierCode FROM Cg_OrderFormMain").toString(), QStringLiteral("S1"));
        QCOMPARE(value("SELECT COUNT(*) FROM Cg_OrderFormSub WHERE OrderFormMainID = 1").toInt(), 2);
        QCOMPARE(value("SELECT MNumber FROM Cg_OrderFormSub WHERE OrderFormSubID = 2").toString(),
                 QStringLiteral("M1"));
        QCOMPARE(value("SELECT Quantity FROM Cg_OrderFormSub WHERE OrderFormSubID = 1").toDouble(), 4.0);
        // The next new order takes the next id and number.
        QCOMPARE(saved({{"M1", 1}}), qint64(2));
        QCOMPARE(value("SELECT OrderFormNum FROM Cg_OrderFormMain WHERE OrderFormMainID = 2").toString(),
                 QStringLiteral("CD00000002"));
    }

    // The order's road: audited (quantities on order in stock units, two lines of one material
    // both), closed, unaudit refused while closed, reopened, unaudited (back to as before);
    // each step refused when it does not fit the stored state, nothing moved then.
    void stateRoad()
    {
        const qint64 id = saved({{"M1", 10}, {"M2", 3}, {"M1", 5}});   // M1 (10 + 5) x 2 = 30
        const struct
        {
            const char* action;
            bool done;
            QString message, checker, closer;
            double m1, m2;
        } steps[] = {
            {"close", false, orderNotAuditedText, "", "", 0, 0},
            {"reopen", false, orderNotClosedText, "", "", 0, 0},
            {"unaudit", false, noLongerAuditedText, "", "", 0, 0},
            {"audit", true, "", kAuditor, "", 30, 3},
            {"audit", false, alreadyAuditedText, kAuditor, "", 30, 3},
            {"close", true, "", kAuditor, kAuditor, 30, 3},
            {"close", false, orderAlreadyClosedText, kAuditor, kAuditor, 30, 3},
            {"unaudit", false, orderClosedText, kAuditor, kAuditor, 30, 3},
            {"reopen", true, "", kAuditor, "", 30, 3},
            {"unaudit", true, "", "", "", 0, 0},
        };
        int n = 0;
        for (const auto& step : steps) {
            const QByteArray at = QByteArray::number(++n) + " " + step.action;
            const StateResult r = change(*conn_, QString::fromLatin1(step.action), id);
            QVERIFY2(r.ok() == step.done, at.constData());
            QVERIFY2(r.message == step.message, at.constData());
            QVERIFY2(state(id, "Checker") == step.checker, at.constData());
            QVERIFY2(state(id, "CloseMan") == step.closer, at.constData());
            QVERIFY2(onOrder("M1") == step.m1 && onOrder("M2") == step.m2, at.constData());
        }
    }

    // A receipt notice that refers to the order (audited or not) keeps it audited.
    void unauditRefusedByNotice()
    {
        const qint64 id = saved({{"M2", 7}});
        QVERIFY(auditPurchaseOrder(*conn_, id, kAuditor).ok());
        conn_->exec("INSERT INTO Cg_PurReciptMain (PurReciptMainID, BillCode, PurReciptNum, OrderFormMainID) "
                    "VALUES (5, '1104', 'SL1', ?)",
                    {QString::number(id)});
        const StateResult r = unauditPurchaseOrder(*conn_, id);
        QVERIFY(!r.ok());
        QCOMPARE(r.message, orderUsedByNoticeText);
        QCOMPARE(state(id, "Checker"), kAuditor);
        QCOMPARE(onOrder("M2"), 7.0);
    }

    // A line whose material cannot be converted fails the audit (or unaudit) as a whole.
    void auditFailsOnMaterialWithoutFactors_data()
    {
        QTest::addColumn<QString>("spoil");
        QTest::newRow("second factor 0") << "UPDATE Gy_Material SET purinvcon2 = 0 WHERE MNumber = 'M2'";
        QTest::newRow("no first factor") << "UPDATE Gy_Material SET purinvcon1 = NULL WHERE MNumber = 'M2'";
        QTest::newRow("no quantity on order") << "UPDATE Gy_Material SET speakquan = NULL WHERE MNumber = 'M2'";
    }
    void auditFailsOnMaterialWithoutFactors()
    {
        QFETCH(QString, spoil);
        const qint64 id = saved({{"M1", 10}, {"M2", 3}});
        conn_->exec(spoil);
        QVERIFY_THROWS_EXCEPTION(DbError, auditPurchaseOrder(*conn_, id, kAuditor));
        QCOMPARE(state(id, "Checker"), QString());
        QCOMPARE(onOrder("M1"), 0.0);
    }

    // Another workstation audited the order while this one changed it: the save is refused and
    // leaves order, lines and quantities on order as the audit left them; so is the delete.
    // A save over an order deleted meanwhile writes nothing.
    void writesOverAStateSetMeanwhile()
    {
        const qint64 id = saved({{"M1", 10}});
        QVERIFY(auditPurchaseOrder(*conn_, id, kAuditor).ok());
        OwnDocument stale = order({{"M2", 1}});
        stale.id = id;
        const OwnSaveResult r = saveOwnDocument(*conn_, orderTables(), stale);
        QCOMPARE(r.kind, OwnSaveResult::Refused);
        QCOMPARE(r.message, orderChangeRefusal);
        QCOMPARE(state(id, "Checker"), kAuditor);
        QCOMPARE(value("SELECT MNumber FROM Cg_OrderFormSub WHERE OrderFormMainID = ?", {id}).toString(),
                 QStringLiteral("M1"));
        QCOMPARE(onOrder("M1"), 20.0);
        QCOMPARE(ownDocumentChangeRefusal(*conn_, orderTables(), id), orderChangeRefusal);
        const OwnDeleteResult del = deleteOwnDocument(*conn_, orderTables(), id);
        QVERIFY(del.kind == OwnDeleteResult::Refused);
        QCOMPARE(value("SELECT COUNT(*) FROM Cg_OrderFormSub").toInt(), 1);

        const qint64 other = saved({{"M2", 1}});
        QVERIFY(deleteOwnDocument(*conn_, orderTables(), other).kind != OwnDeleteResult::Refused);
        QCOMPARE(value("SELECT COUNT(*) FROM Cg_OrderFormMain WHERE OrderFormMainID = ?", {other}).toInt(), 0);
        OwnDocument gone = order({{"M2", 2}});
        gone.id = other;
        QCOMPARE(saveOwnDocument(*conn_, orderTables(), gone).kind, OwnSaveResult::Missing);
        QCOMPARE(value("SELECT COUNT(*) FROM Cg_OrderFormSub WHERE OrderFormMainID = ?", {other}).toInt(), 0);
        QVERIFY(deleteOwnDocument(*conn_, orderTables(), other).kind
                != OwnDeleteResult::Refused);   // gone already: nothing to refuse
    }

    // A change saved over an order that another workstation changed since the window showed it
    // is refused and writes nothing; the window's copy of the current state goes through, and so
    // does a save that compares nothing. A state set meanwhile is told as before, and an order
    // gone meanwhile is missing.
    void writesOverAChangeMadeMeanwhile()
    {
        const qint64 id = saved({{"M1", 10}, {"M2", 5}});
        const QByteArray shown = ownDocumentVersion(*conn_, orderTables(), id);
        QVERIFY(!shown.isEmpty());
        QCOMPARE(ownDocumentVersion(*conn_, orderTables(), id), shown);
        OwnDocument other = order({{"M1", 10}, {"M2", 5}, {"M2", 1}});   // a line added elsewhere
        other.id = id;
        QCOMPARE(saveOwnDocument(*conn_, orderTables(), other).kind, OwnSaveResult::Done);

        OwnDocument stale = order({{"M1", 12}});
        stale.id = id;
        stale.storedVersion = shown;
        const OwnSaveResult r = saveOwnDocument(*conn_, orderTables(), stale);
        QCOMPARE(r.kind, OwnSaveResult::Refused);
        QCOMPARE(r.message, documentChangedText);
        QCOMPARE(r.why, OwnRefusalSource::Changed);
        QCOMPARE(value("SELECT COUNT(*) FROM Cg_OrderFormSub WHERE OrderFormMainID = ?", {id}).toInt(), 3);
        QCOMPARE(
            value("SELECT Quantity FROM Cg_OrderFormSub WHERE OrderFormMainID = ? AND MNumber = 'M1'", {id}).toDouble(),
            10.0);

        stale.storedVersion = ownDocumentVersion(*conn_, orderTables(), id);   // shown again as stored
        QCOMPARE(saveOwnDocument(*conn_, orderTables(), stale).kind, OwnSaveResult::Done);
        QCOMPARE(value("SELECT COUNT(*) FROM Cg_OrderFormSub WHERE OrderFormMainID = ?", {id}).toInt(), 1);
        OwnDocument blind = order({{"M2", 2}});
        blind.id = id;
        QCOMPARE(saveOwnDocument(*conn_, orderTables(), blind).kind, OwnSaveResult::Done);

        const QByteArray beforeAudit = ownDocumentVersion(*conn_, orderTables(), id);
        QVERIFY(auditPurchaseOrder(*conn_, id, kAuditor).ok());
        OwnDocument late = order({{"M1", 1}});
        late.id = id;
        late.storedVersion = beforeAudit;
        QCOMPARE(saveOwnDocument(*conn_, orderTables(), late).message, orderChangeRefusal);
        QVERIFY(unauditPurchaseOrder(*conn_, id).ok());
        const QByteArray beforeDelete = ownDocumentVersion(*conn_, orderTables(), id);
        QVERIFY(deleteOwnDocument(*conn_, orderTables(), id).kind == OwnDeleteResult::Done);
        QVERIFY(ownDocumentVersion(*conn_, orderTables(), id).isEmpty());
        late.storedVersion = beforeDelete;
        QCOMPARE(saveOwnDocument(*conn_, orderTables(), late).kind, OwnSaveResult::Missing);
    }

    // Two workstations that show one order save their changes at once: one is written, the
    // other is told the order changed, and the stored lines are the written one's.
    void twoClerksChangeOneOrder()
    {
        const qint64 id = saved({{"M1", 10}});
        QTemporaryDir dir;
        const QString go = dir.filePath(QStringLiteral("go"));
        const QList<QStringList> workers {{"--change", db_, QString::number(id), "M2", go},
                                          {"--change", db_, QString::number(id), "M1", go}};
        QStringList outcomes;
        if (!test::raceWorkers(workers, go, outcomes))
            return;
        QStringList sorted = outcomes;
        sorted.sort();
        QStringList expected {QStringLiteral("done"), documentChangedText};
        expected.sort();
        QCOMPARE(sorted, expected);
        const QString written = outcomes.at(0) == QLatin1String("done") ? "M2" : "M1";
        QCOMPARE(value("SELECT COUNT(*) FROM Cg_OrderFormSub WHERE OrderFormMainID = ?", {id}).toInt(), 1);
        QCOMPARE(value("SELECT MNumber FROM Cg_OrderFormSub WHERE OrderFormMainID = ?", {id}).toString(), written);
    }

    // A workstation killed while its change holds the order leaves the order as stored: a
    // change that showed the same state is written after it.
    void killedDuringAChange()
    {
        const qint64 id = saved({{"M1", 10}});
        const QByteArray shown = ownDocumentVersion(*conn_, orderTables(), id);
        QVERIFY(test::killWhenHolding({"--hold-change", db_, QString::number(id)}));
        QCOMPARE(ownDocumentVersion(*conn_, orderTables(), id), shown);
        OwnDocument d = order({{"M2", 3}});
        d.id = id;
        d.storedVersion = shown;
        QCOMPARE(saveOwnDocument(*conn_, orderTables(), d).kind, OwnSaveResult::Done);
        QCOMPARE(value("SELECT MNumber FROM Cg_OrderFormSub WHERE OrderFormMainID = ?", {id}).toString(),
                 QStringLiteral("M2"));
    }

    // A value too long for its column on line 2 names that line and writes nothing, the
    // numbering counters included.
    void valueTooLongNamesItsLine()
    {
        OwnDocument d = order({{"M1", 1}, {"M2", 2}});
        d.lines[1].append({QStringLiteral("OverdueCause"), QString(101, QLatin1Char('x'))});
        const OwnSaveResult r = saveOwnDocument(*conn_, orderTables(), d);
        QCOMPARE(r.kind, OwnSaveResult::Failed);
        QCOMPARE(r.line, 2);
        QCOMPARE(d.id, qint64(0));
        QCOMPARE(value("SELECT COUNT(*) FROM Cg_OrderFormMain").toInt(), 0);
        QCOMPARE(saved({{"M1", 1}}), qint64(1));
        QCOMPARE(value("SELECT OrderFormNum FROM Cg_OrderFormMain").toString(), QStringLiteral("CD00000001"));
    }

    // Two workstations change one order's state at once: one does it, the other is told, and
    // the quantities on order move once.
    void twoWorkstationsAtOnce_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("before");   // the state the order is put into first
        QTest::addColumn<QString>("refusal");
        QTest::addColumn<double>("m1");
        QTest::newRow("audit") << "audit"
                               << "" << alreadyAuditedText << 20.0;
        QTest::newRow("unaudit") << "unaudit"
                                 << "audit" << noLongerAuditedText << 0.0;
        QTest::newRow("close") << "close"
                               << "audit" << orderAlreadyClosedText << 20.0;
    }
    void twoWorkstationsAtOnce()
    {
        QFETCH(QString, action);
        QFETCH(QString, before);
        QFETCH(QString, refusal);
        const qint64 id = saved({{"M1", 10}});
        if (!before.isEmpty())
            QVERIFY(change(*conn_, before, id).ok());
        QTemporaryDir dir;
        const QString go = dir.filePath(QStringLiteral("go"));
        QList<QStringList> workers;
        for (int i = 0; i < 2; ++i)
            workers << QStringList {"--state", db_, action, QString::number(id), go};
        QStringList outcomes;
        if (!test::raceWorkers(workers, go, outcomes))
            return;
        outcomes.sort();
        QStringList expected {QStringLiteral("done"), refusal};
        expected.sort();
        QCOMPARE(outcomes, expected);
        QTEST(onOrder("M1"), "m1");
    }

    // Four workstations save new orders at once: every order gets a number and an id of its own.
    void workstationsSaveUnderTheirOwnNumbers()
    {
        QTemporaryDir dir;
        const QString go = dir.filePath(QStringLiteral("go"));
        const int each = 5;
        QList<QStringList> workers;
        for (int i = 0; i < 4; ++i)
            workers << QStringList {"--saver", db_, QString::number(each), go};
        QStringList outcomes;
        if (!test::raceWorkers(workers, go, outcomes))
            return;
        QSet<QString> numbers;
        for (const QString& o : outcomes)
            for (const QString& n : o.split(QLatin1Char(' '), Qt::SkipEmptyParts))
                numbers.insert(n);
        QCOMPARE(numbers.size(), 4 * each);
        QCOMPARE(value("SELECT COUNT(DISTINCT OrderFormMainID) FROM Cg_OrderFormMain").toInt(), 4 * each);
        QCOMPARE(value("SELECT COUNT(*) FROM Cg_OrderFormSub").toInt(), 4 * each);
    }

    // A workstation killed while its save is open leaves no order, no line and the counters as
    // they were: the next save takes the first id and number.
    void killedDuringASave()
    {
        QVERIFY(test::killWhenHolding({"--hold-save", db_}));   // SIGKILL while it holds
        QCOMPARE(value("SELECT COUNT(*) FROM Cg_OrderFormMain").toInt(), 0);
        QCOMPARE(value("SELECT COUNT(*) FROM Cg_OrderFormSub").toInt(), 0);
        QCOMPARE(value("SELECT IDNow FROM Gy_BillNumber WHERE BillCode = '1102'").toInt(), 1);
        QCOMPARE(saved({{"M1", 1}}), qint64(1));
        QCOMPARE(value("SELECT OrderFormNum FROM Cg_OrderFormMain").toString(), QStringLiteral("CD00000001"));
    }
};

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (const auto code = test::runAsWorker(app, "--state", stateWorker))
        return *code;
    if (const auto code = test::runAsWorker(app, "--saver", saver))
        return *code;
    if (const auto code = test::runAsWorker(app, "--hold-save", holdSave))
        return *code;
    if (const auto code = test::runAsWorker(app, "--change", changer))
        return *code;
    if (const auto code = test::runAsWorker(app, "--hold-change", holdChange))
        return *code;
    TstPurchaseOrder tc;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&tc, argc, argv);
}

#include "tst_purchase_order.moc"
