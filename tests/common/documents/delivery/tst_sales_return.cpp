// Sales returns against delivery notes, on a fresh account set restored from the template: the
// returnable quantity of a note line, the sales order lines a return goes back to, the audit's
// posting to them and the unaudit's reversal and refusals, the amounts of a return line as a
// table of cases, several workstations returning the last pieces of one note line, and a
// process killed in the middle of a return's save.
#include "common/documents/delivery/delivery_note.h"
#include "common/documents/delivery/return_amounts.h"
#include "common/documents/delivery/sales_return.h"
#include "database/account/account_template.h"
#include "platform/db/connection.h"
#include "platform/db/record_set.h"
#include "platform/db/transaction.h"
#include "tests/support/account_set_fixture.h"
#include "tests/support/hostile_values.h"
#include "tests/support/installation.h"
#include "tests/support/worker_main.h"

#include <QCoreApplication>
#include <QTextStream>
#include <QtTest>

#include <memory>

using namespace qorv;

Q_DECLARE_METATYPE(qorv::ReturnAmounts)
Q_DECLARE_METATYPE(qorv::ReturnField)

namespace {

ReturnLogin login() { return {QStringLiteral("张三"), QDate(2026, 5, 20), 2, 2}; }

// A return of `quantity` of P001 at 10 against line 1 of note `note`.
SalesReturn returnOf(qint64 note, double quantity, int sourceLine = 1)
{
    SalesReturn r;
    r.ConsignDate = QDate(2026, 5, 21);
    r.cuscode = QStringLiteral("C01");
    r.sourceNote = note;
    r.sourceNoteCode = QStringLiteral("FH");
    ReturnLine l;
    l.wareCode = QStringLiteral("P001");
    l.quantity = quantity;
    l.taxUnitPrice = 10;
    l.wholeMoney = 10 * quantity;
    l.sourceLine = sourceLine;
    r.lines = {l};
    return r;
}

// Workers, each a workstation of its own:
//  "return <db> <note> <quantity> [<goods> <line>]": saves a return of `quantity` against line 1
//  of the note (or of `goods` naming note line `line`), prints "done" or "refused";
//  "hold <db> <note> <quantity>": saves such a return inside an open transaction and holds it
//  until killed.
int worker(const QStringList& args)
{
    QTextStream out(stdout);
    if (args.size() != 4 && args.size() != 6)
        return 2;
    Connection c = test::openSuiteConnection(args.at(1));
    const QString op = args.at(0);
    SalesReturn r = returnOf(args.at(2).toLongLong(), args.at(3).toDouble());
    if (args.size() == 6) {
        r.lines[0].wareCode = args.at(4);
        r.lines[0].sourceLine = args.at(5).toInt();
    }
    if (op == QLatin1String("return")) {
        out << (SaveSalesReturn(c, r, login()).kind == OwnSaveResult::Done ? "done" : "refused") << '\n';
        return 0;
    }
    if (op == QLatin1String("hold")) {
        Transaction tx(c);
        if (SaveSalesReturn(c, r, login()).kind != OwnSaveResult::Done)
            return 4;
        test::holdUntilKilled();
        return 5;
    }
    return 2;
}

}   // namespace

class TstSalesReturn : public QObject, public test::AccountSetFixture
{
    Q_OBJECT

    std::unique_ptr<Connection> conn_;

    QVariant value(const QString& sql, const QVariantList& params = {}) { return conn_->scalar(sql, params); }
    int count(const QString& sql, const QVariantList& params = {}) { return value(sql, params).toInt(); }
    double returned(qint64 note, int line = 1)
    {
        return value("SELECT backquantity FROM Xs_ConsignBillSub WHERE ConsignBillMainID = ? AND ConsignBillSubID = ?",
                     {note, line})
            .toDouble();
    }
    double consigned(int sub, const char* column = "ConsignQuantity")
    {
        return value(QStringLiteral("SELECT %1 FROM Xs_OrderBillsub WHERE orderBillMainID = 1 AND orderBillsubID = ?")
                         .arg(QLatin1String(column)),
                     {sub})
            .toDouble();
    }

    // An audited note: line 1 10 of P001 going to sales order lines (1, 1) for 6 and (1, 2)
    // for 4, line 2 5 of P002 going to (1, 3).
    qint64 auditedNote()
    {
        DeliveryNote n;
        n.ConsignDate = QDate(2026, 5, 20);
        n.cuscode = QStringLiteral("C01");
        n.lines = {{QStringLiteral("P001"), 10, {}, 10, 100, {}}, {QStringLiteral("P002"), 5, {}, 20, 100, {}}};
        if (SaveDeliveryNote(*conn_, n, {QStringLiteral("销售.张三"), QDate(2026, 5, 20), 2, 2}).kind
            != OwnSaveResult::Done)
            return 0;
        if (!AuditDeliveryNote(*conn_, n.id, QStringLiteral("甲"), 2).ok())
            return 0;
        for (const auto& [line, sub, q] : {std::tuple {1, 1, 6.0}, {1, 2, 4.0}, {2, 3, 5.0}})
            conn_->exec("INSERT INTO Xs_OrderConsign (ConsignBillMainID, consignbillsubid, orderBillMainID, "
                        "orderBillsubID, quantity) VALUES (?, ?, 1, ?, ?)",
                        {n.id, line, sub, q});
        return n.id;
    }

    // Four workstations saving the return "return <db> <what>" at once: how many were stored
    // (-1 when the workers did not run).
    int fourStationsReturn(const QStringList& what)
    {
        QList<QStringList> args;
        for (int i = 0; i < 4; ++i)
            args << QStringList {"--worker", "return", db_} + what;
        QList<QByteArray> outputs;
        if (!test::runWorkers(args, 600000, outputs))
            return -1;
        int done = 0;
        for (const QByteArray& o : outputs)
            done += o.contains("done") ? 1 : 0;
        return done;
    }

    // `r` saved as the window saves what it shows: with its id and number afterwards (0 and none
    // when refused), as the window keeps showing it.
    SalesReturn shownAfterSave(SalesReturn r)
    {
        const OwnSaveResult s = SaveSalesReturn(*conn_, r, login());
        if (s.kind != OwnSaveResult::Done) {
            qWarning() << s.message;
            r.id = 0;
        }
        return r;
    }
    qint64 saved(const SalesReturn& r) { return shownAfterSave(r).id; }

private slots:
    void initTestCase()
    {
        QVERIFY2(!test::Installation::templateFile().isEmpty(), "the account-set template was not built");
        makeAccountSet(QStringLiteral("DBRETURN"));
        conn_ = std::make_unique<Connection>(open());
        conn_->exec("INSERT INTO Gy_Customer (CusCode, CusName) VALUES ('C01', 'C01')");
        conn_->exec("INSERT INTO Gy_Material (MNumber, MName, issale) VALUES ('P001', 'P001', 1), ('P002', 'P002', 1), "
                    "('P003', 'P003', 1)");
    }
    void cleanupTestCase()
    {
        conn_.reset();
        inst_.reset();
    }
    void init()
    {
        for (const char* t : {"Xs_OrderConsign", "Xs_ConsignBillSub", "Xs_ConsignBillMain", "Xs_Invoice_Consign",
                              "Xs_MoneyWare", "Xs_OrderBillsub"})
            conn_->exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
        conn_->exec("INSERT INTO Xs_OrderBillsub (orderBillMainID, orderBillsubID, ConsignQuantity, ConsignMoney, "
                    "CapConsignMoney) VALUES (1, 1, 6, 60, 60), (1, 2, 4, 40, 40), (1, 3, 5, 100, 100)");
    }

    // A return of 7 against a delivery of 10: 3 left to return; the return goes back to the
    // first order line for 6 and the second for 1; the audit lowers their consigned totals, the
    // unaudit restores them exactly, and the note cannot be unaudited while the return names it.
    void deliveryReturnAuditUnaudit()
    {
        const qint64 note = auditedNote();
        QVERIFY(note > 0);
        QCOMPARE(returnableQuantity(*conn_, note, "P001"), 10.0);
        const SalesReturn shown = shownAfterSave(returnOf(note, 7));
        const qint64 id = shown.id;
        QVERIFY(id > 0);
        QCOMPARE(returned(note), 7.0);
        QCOMPARE(returnableQuantity(*conn_, note, "P001"), 3.0);
        QCOMPARE(value("SELECT quantity FROM Xs_ConsignBillSub WHERE ConsignBillMainID = ?", {id}).toDouble(), -7.0);
        QCOMPARE(value("SELECT BillType FROM Xs_ConsignBillMain WHERE ConsignBillMainID = ?", {id}).toInt(), 1);
        QVERIFY(value("SELECT ConsignCode FROM Xs_ConsignBillMain WHERE ConsignBillMainID = ?", {id})
                    .toString()
                    .startsWith(QLatin1String("XT")));
        QCOMPARE(value("SELECT quantity FROM Xs_OrderConsign WHERE ConsignBillMainID = ? AND orderBillsubID = 1", {id})
                     .toDouble(),
                 -6.0);
        QCOMPARE(value("SELECT quantity FROM Xs_OrderConsign WHERE ConsignBillMainID = ? AND orderBillsubID = 2", {id})
                     .toDouble(),
                 -1.0);
        // Saving changes no order line; the audit does.
        QCOMPARE(consigned(1), 6.0);
        QVERIFY(AuditSalesReturn(*conn_, id, QStringLiteral("李四")).ok());
        QCOMPARE(consigned(1), 0.0);
        QCOMPARE(consigned(2), 3.0);
        QCOMPARE(consigned(1, "ConsignMoney"), 0.0);
        QCOMPARE(consigned(2, "CapConsignMoney"), 30.0);
        QCOMPARE(consigned(3), 5.0);
        const StateResult again = AuditSalesReturn(*conn_, id, QStringLiteral("李四"));
        QCOMPARE(again.message, salesReturnAuditedText);
        QCOMPARE(consigned(1), 0.0);
        QCOMPARE(UnauditDeliveryNote(*conn_, note, 2).message, deliveryNoteReturnedText);
        // An audited return is neither rewritten nor deleted; the window shows it again as stored.
        SalesReturn change = shown;
        const OwnSaveResult locked = SaveSalesReturn(*conn_, change, login());
        QCOMPARE(locked.message, salesReturnLockedText);
        QCOMPARE(locked.shows, RefusalShows::Stored);
        QCOMPARE(DeleteSalesReturn(*conn_, id).message, salesReturnLockedText);

        QVERIFY(UnauditSalesReturn(*conn_, id).ok());
        QCOMPARE(consigned(1), 6.0);
        QCOMPARE(consigned(2), 4.0);
        QCOMPARE(consigned(2, "ConsignMoney"), 40.0);
        QCOMPARE(UnauditSalesReturn(*conn_, id).message, salesReturnUnauditedText);
        QCOMPARE(consigned(1), 6.0);
    }

    // An audit whose quantity or amounts would take a sales order line's consigned totals beyond
    // their float columns is refused at the return's line and changes nothing, on both engines.
    void sumsBeyondTheColumn_data() { test::hostileSumRows(); }
    void sumsBeyondTheColumn()
    {
        QFETCH(double, first);
        QFETCH(double, second);
        QFETCH(bool, refused);
        const qint64 note = auditedNote();
        const qint64 id = saved(returnOf(note, 7));
        QVERIFY(id > 0);
        conn_->exec(
            "UPDATE Xs_ConsignBillSub SET taxUnitPrice = 1, CapitalTaxUnitPrice = 1 WHERE ConsignBillMainID = ?", {id});
        conn_->exec("UPDATE Xs_OrderConsign SET quantity = ? WHERE ConsignBillMainID = ? AND orderBillsubID = 1",
                    {second, id});
        conn_->exec("UPDATE Xs_OrderBillsub SET ConsignQuantity = ?, ConsignMoney = ?, CapConsignMoney = ? "
                    "WHERE orderBillMainID = 1 AND orderBillsubID = 1",
                    {first, first, first});
        const StateResult r = AuditSalesReturn(*conn_, id, QStringLiteral("李四"));
        QCOMPARE(r.message, refused ? QStringLiteral("单据中第  1 条分录录入数据超出允许范围!") : QString());
        for (const char* column : {"ConsignQuantity", "ConsignMoney", "CapConsignMoney"})
            QCOMPARE(consigned(1, column), refused ? first : first + second);
        QCOMPARE(consigned(2), refused ? 4.0 : 3.0);
        QCOMPARE(value("SELECT Checker FROM Xs_ConsignBillMain WHERE ConsignBillMainID = ?", {id}).toString().isEmpty(),
                 refused);
    }

    // The returnable quantity caps every return: what is left can be returned, one piece more
    // cannot; a return written over takes its own quantity back first.
    void returnableQuantityCaps()
    {
        const qint64 note = auditedNote();
        SalesReturn change = shownAfterSave(returnOf(note, 7));
        const qint64 first = change.id;
        QVERIFY(first > 0);
        SalesReturn tooMuch = returnOf(note, 4);
        const OwnSaveResult refused = SaveSalesReturn(*conn_, tooMuch, login());
        QCOMPARE(refused.kind, OwnSaveResult::Refused);
        QCOMPARE(refused.message, returnLineMessage(1, salesReturnTooMuchText));
        QCOMPARE(refused.line, 1);
        QCOMPARE(count("SELECT COUNT(*) FROM Xs_ConsignBillMain WHERE BillType = 1"), 1);
        QCOMPARE(returned(note), 7.0);
        QVERIFY(saved(returnOf(note, 3)) > 0);
        QCOMPARE(returnableQuantity(*conn_, note, "P001"), 0.0);
        // The first return raised to 10 fails (3 are with the other one), lowered to 5 passes.
        change.lines[0].quantity = 10;
        QCOMPARE(SaveSalesReturn(*conn_, change, login()).message, returnLineMessage(1, salesReturnTooMuchText));
        QCOMPARE(returned(note), 10.0);
        change.lines[0].quantity = 5;
        QCOMPARE(SaveSalesReturn(*conn_, change, login()).kind, OwnSaveResult::Done);
        QCOMPARE(returned(note), 8.0);
        QCOMPARE(count("SELECT COUNT(*) FROM Xs_OrderConsign WHERE ConsignBillMainID = ?", {first}), 1);
        QCOMPARE(value("SELECT SUM(quantity) FROM Xs_OrderConsign WHERE ConsignBillMainID = ?", {first}).toDouble(),
                 -5.0);
    }

    // A deleted return gives its quantity back to the note and takes its sales order links
    // with it (they were left behind, and a later return's audit would not see them but the
    // links' totals would be off).
    void deleteTakesItsLinks()
    {
        const qint64 note = auditedNote();
        const qint64 id = saved(returnOf(note, 8));
        QVERIFY(id > 0);
        QCOMPARE(count("SELECT COUNT(*) FROM Xs_OrderConsign WHERE ConsignBillMainID = ?", {id}), 2);
        QVERIFY(DeleteSalesReturn(*conn_, id).kind != OwnDeleteResult::Refused);
        QCOMPARE(count("SELECT COUNT(*) FROM Xs_ConsignBillMain WHERE ConsignBillMainID = ?", {id}), 0);
        QCOMPARE(count("SELECT COUNT(*) FROM Xs_ConsignBillSub WHERE ConsignBillMainID = ?", {id}), 0);
        QCOMPARE(count("SELECT COUNT(*) FROM Xs_OrderConsign WHERE ConsignBillMainID = ?", {id}), 0);
        QCOMPARE(count("SELECT COUNT(*) FROM Xs_OrderConsign WHERE ConsignBillMainID = ?", {note}), 3);
        QCOMPARE(returned(note), 0.0);
        QVERIFY(UnauditDeliveryNote(*conn_, note, 2).ok());
    }

    // The sales order links of a return line are those of the delivery line it names, never of
    // a line picked by another value of the line (the reference cost, here 2, would name the
    // note's second line).
    void linksOfTheNamedSourceLine()
    {
        const qint64 note = auditedNote();
        SalesReturn r = returnOf(note, 2);
        r.lines[0].wareCode = QStringLiteral("P002");
        r.lines[0].sourceLine = 2;
        r.lines[0].consultcost = 1;
        ReturnLine first = returnOf(note, 1).lines.at(0);
        first.consultcost = 2;
        r.lines.prepend(first);
        const qint64 id = saved(r);
        QVERIFY(id > 0);
        QCOMPARE(
            value("SELECT orderBillsubID FROM Xs_OrderConsign WHERE ConsignBillMainID = ? AND consignbillsubid = 1",
                  {id})
                .toInt(),
            1);
        QCOMPARE(
            count("SELECT COUNT(*) FROM Xs_OrderConsign WHERE ConsignBillMainID = ? AND consignbillsubid = 1", {id}),
            1);
        QCOMPARE(
            value("SELECT orderBillsubID FROM Xs_OrderConsign WHERE ConsignBillMainID = ? AND consignbillsubid = 2",
                  {id})
                .toInt(),
            3);
        QCOMPARE(returned(note, 2), 2.0);
        QVERIFY(AuditSalesReturn(*conn_, id, QStringLiteral("李四")).ok());
        QCOMPARE(consigned(1), 5.0);
        QCOMPARE(consigned(3), 3.0);
        QCOMPARE(consigned(3, "ConsignMoney"), 80.0);
    }

    // A return line goes back to the order lines of the note's line of its own goods: the line
    // it names when that line holds them, else the note's line of those goods (its goods were
    // changed after the fill, or it names no line). Never to the order lines of other goods.
    void linksFollowTheGoods_data()
    {
        QTest::addColumn<QString>("goods");
        QTest::addColumn<int>("named");
        QTest::addColumn<int>("madeFrom");
        QTest::addColumn<QList<int>>("orderLines");
        QTest::newRow("named line of the goods") << "P001" << 1 << 1 << QList<int> {1};
        QTest::newRow("goods changed after the fill") << "P002" << 1 << 2 << QList<int> {3};
        QTest::newRow("no line named") << "P002" << 0 << 2 << QList<int> {3};
        QTest::newRow("a line the note lacks") << "P001" << 9 << 1 << QList<int> {1};
    }
    void linksFollowTheGoods()
    {
        QFETCH(QString, goods);
        QFETCH(int, named);
        QFETCH(int, madeFrom);
        QFETCH(QList<int>, orderLines);
        const qint64 note = auditedNote();
        SalesReturn r = returnOf(note, 2, named);
        r.lines[0].wareCode = goods;
        const qint64 id = saved(r);
        QVERIFY(id > 0);
        QCOMPARE(value("SELECT returnsourcesub FROM Xs_ConsignBillSub WHERE ConsignBillMainID = ?", {id}).toInt(),
                 madeFrom);
        QList<int> linked;
        for (const Row& l : conn_->query("SELECT orderBillsubID FROM Xs_OrderConsign WHERE ConsignBillMainID = ? "
                                         "ORDER BY orderBillsubID",
                                         {id}))
            linked << l.toInt(0);
        QCOMPARE(linked, orderLines);
        QCOMPARE(returned(note, madeFrom), 2.0);
        // The audit lowers only the order lines of the returned goods.
        QVERIFY(AuditSalesReturn(*conn_, id, QStringLiteral("李四")).ok());
        const double before[] = {0, 6, 4, 5};
        for (int sub = 1; sub <= 3; ++sub)
            QCOMPARE(consigned(sub), before[sub] - (sub == orderLines.first() ? 2.0 : 0.0));
    }

    // A return line's quantity goes to the links of its note line in turn, each taking what it
    // linked at most, until the quantity is allotted (the note's line 1 links 6, then 4). The
    // line is stored negative, its auxiliary quantity positive.
    void linksAllotted_data()
    {
        QTest::addColumn<double>("quantity");
        QTest::addColumn<QList<double>>("allotted");
        QTest::newRow("within the first link") << 5.0 << QList<double> {-5};
        QTest::newRow("the first link whole") << 6.0 << QList<double> {-6};
        QTest::newRow("over both links") << 8.0 << QList<double> {-6, -2};
        QTest::newRow("both links whole") << 10.0 << QList<double> {-6, -4};
    }
    void linksAllotted()
    {
        QFETCH(double, quantity);
        QFETCH(QList<double>, allotted);
        SalesReturn r = returnOf(auditedNote(), quantity);
        r.lines[0].AssiQuan = 2;
        const qint64 id = saved(r);
        QVERIFY(id > 0);
        // The line's quantities are stored negative, its auxiliary quantity as typed.
        const RecordSet line = conn_->query(
            "SELECT quantity, RecQuantity, AssiQuan FROM Xs_ConsignBillSub WHERE ConsignBillMainID = ?", {id});
        QCOMPARE(line.first().toDouble(0), -quantity);
        QCOMPARE(line.first().toDouble(1), -quantity);
        QCOMPARE(line.first().toDouble(2), 2.0);
        QList<double> written;
        for (const Row& l : conn_->query("SELECT quantity FROM Xs_OrderConsign WHERE ConsignBillMainID = ? "
                                         "ORDER BY orderBillsubID",
                                         {id}))
            written << l.toDouble(0);
        QCOMPARE(written, allotted);
    }

    // Returns against the note's line 1, whose links are the order lines (1, 1) for 6 and (1, 2)
    // for 4: each link gives at most what it still holds after the returns saved before, so
    // after every step no order line is below zero, no link is taken beyond its quantity, and
    // the two order lines together lost what the audited returns took. Steps: "save 4" (a new
    // return; "save 4+5" one of two lines), "audit k", "unaudit k", "delete k", "change k 1"
    // (k the k-th return saved, from 0); the order lines at the end.
    void returnsOverSeveralOrderLines_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QList<double>>("orderLines");
        QTest::newRow("the second return past the first link's rest")
            << QStringList {"save 4", "save 5", "audit 0", "audit 1"} << QList<double> {0, 1};
        QTest::newRow("audited in the other order, then unaudited")
            << QStringList {"save 4", "save 5", "audit 1", "audit 0", "unaudit 0", "unaudit 1"} << QList<double> {6, 4};
        QTest::newRow("three returns of 3")
            << QStringList {"save 3", "save 3", "save 3", "audit 2", "audit 0", "audit 1"} << QList<double> {0, 1};
        QTest::newRow("the first link whole, then the second")
            << QStringList {"save 6", "save 4", "audit 0", "unaudit 0", "audit 1", "audit 0"} << QList<double> {0, 0};
        QTest::newRow("the first deleted, a third takes its room")
            << QStringList {"save 4", "save 5", "delete 0", "save 5", "audit 1", "audit 2"} << QList<double> {0, 0};
        QTest::newRow("the first lowered after the second")
            << QStringList {"save 4", "save 5", "change 0 1", "audit 0", "audit 1"} << QList<double> {3, 1};
        QTest::newRow("two lines of one return on one note line")
            << QStringList {"save 4+5", "audit 0", "save 1", "audit 1"} << QList<double> {0, 0};
    }
    void returnsOverSeveralOrderLines()
    {
        QFETCH(QStringList, steps);
        QFETCH(QList<double>, orderLines);
        const qint64 note = auditedNote();
        QVERIFY(note > 0);
        QVector<qint64> ids;
        QVector<SalesReturn> shown;   // each return as its window shows it after its last save
        QVector<double> quantities;
        QSet<int> audited;
        for (const QString& step : steps) {
            const QStringList w = step.split(' ');
            const int k = w.at(1).toInt();
            if (w.at(0) == QLatin1String("save")) {
                SalesReturn r = returnOf(note, 0);
                r.lines.clear();
                double total = 0;
                for (const QString& q : w.at(1).split('+')) {
                    r.lines += returnOf(note, q.toDouble()).lines;
                    total += q.toDouble();
                }
                shown << shownAfterSave(r);
                ids << shown.last().id;
                quantities << total;
                QVERIFY2(ids.last() > 0, qPrintable(step));
            } else if (w.at(0) == QLatin1String("audit")) {
                QVERIFY2(AuditSalesReturn(*conn_, ids.at(k), QStringLiteral("李四")).ok(), qPrintable(step));
                audited << k;
            } else if (w.at(0) == QLatin1String("unaudit")) {
                QVERIFY2(UnauditSalesReturn(*conn_, ids.at(k)).ok(), qPrintable(step));
                audited.remove(k);
            } else if (w.at(0) == QLatin1String("delete")) {
                QVERIFY2(DeleteSalesReturn(*conn_, ids.at(k)).kind != OwnDeleteResult::Refused, qPrintable(step));
            } else {
                SalesReturn& r = shown[k];
                r.lines[0].quantity = w.at(2).toDouble();
                QCOMPARE(SaveSalesReturn(*conn_, r, login()).kind, OwnSaveResult::Done);
                quantities[k] = w.at(2).toDouble();
            }
            double took = 0;
            for (const int a : audited)
                took += quantities.at(a);
            for (const auto& [sub, linked] : {std::pair {1, 6.0}, {2, 4.0}}) {
                QVERIFY2(consigned(sub) >= 0,
                         qPrintable(QStringLiteral("%1: (1, %2) at %3").arg(step).arg(sub).arg(consigned(sub))));
                const double left = linked
                    + value("SELECT COALESCE(SUM(o.quantity), 0) FROM Xs_OrderConsign o JOIN Xs_ConsignBillMain m "
                            "ON m.ConsignBillMainID = o.ConsignBillMainID WHERE m.BillType = 1 "
                            "AND o.orderBillsubID = ?",
                            {sub})
                          .toDouble();
                QVERIFY2(left >= 0,
                         qPrintable(QStringLiteral("%1: link (1, %2) over by %3").arg(step).arg(sub).arg(-left)));
            }
            QCOMPARE(consigned(1) + consigned(2), 10.0 - took);
            QCOMPARE(consigned(1, "ConsignMoney") + consigned(2, "ConsignMoney"), 100.0 - 10 * took);
        }
        QCOMPARE(consigned(1), orderLines.at(0));
        QCOMPARE(consigned(2), orderLines.at(1));
    }

    // A save over a stored return keeps its number, id, order and source note, and its currency
    // when none is given; the maker and the date become those of who saved it last. Its links are
    // written again from its lines. A return without a note writes no link and keeps the links
    // it had.
    void modifiedReturnKeepsWhatIsItsOwn()
    {
        const qint64 note = auditedNote();
        SalesReturn r = returnOf(note, 3);
        r.orderId = 1;
        r.orderCode = QStringLiteral("XSDD1");
        r.currency = QStringLiteral("12");
        r.exchrate = 8;
        const qint64 id = saved(r);
        QVERIFY(id > 0);
        const auto header = [&] {
            const RecordSet rs = conn_->query("SELECT ConsignCode, orderbillmainid, OrderCode, returnsource, "
                                              "returnsourceCode, foreigncurrcode, exchrate, maker, makedate "
                                              "FROM Xs_ConsignBillMain WHERE ConsignBillMainID = ?",
                                              {id});
            QStringList v;
            for (int c = 0; c < rs.first().columnCount(); ++c)
                v << rs.first().string(c).trimmed();
            return v;
        };
        const QStringList before = header();
        SalesReturn changed = r;
        changed.id = id;
        changed.number = QStringLiteral("TH99");
        changed.sourceNote = 0;
        changed.orderId = 0;
        changed.orderCode.clear();
        changed.currency.clear();
        changed.lines[0].quantity = 8;
        changed.lines[0].wholeMoney = 80;
        const OwnSaveResult s = SaveSalesReturn(*conn_, changed, {QStringLiteral("李四"), QDate(2026, 5, 22), 2, 2});
        QCOMPARE(s.kind, OwnSaveResult::Done);
        const QStringList after = header();
        QCOMPARE(after.mid(0, 7), before.mid(0, 7));
        QCOMPARE(after.at(7), QStringLiteral("李四"));
        QCOMPARE(QDate::fromString(after.at(8).left(10), Qt::ISODate), QDate(2026, 5, 22));
        QCOMPARE(returned(note), 8.0);
        QCOMPARE(count("SELECT COUNT(*) FROM Xs_OrderConsign WHERE ConsignBillMainID = ?", {id}), 2);

        // Without a note: no link is written, and one the return had stays.
        SalesReturn own = returnOf(0, 2);
        const qint64 plain = saved(own);
        QVERIFY(plain > 0);
        own.id = plain;
        QCOMPARE(count("SELECT COUNT(*) FROM Xs_OrderConsign WHERE ConsignBillMainID = ?", {plain}), 0);
        conn_->exec("INSERT INTO Xs_OrderConsign (ConsignBillMainID, consignbillsubid, orderBillMainID, "
                    "orderBillsubID, quantity) VALUES (?, 1, 1, 3, -2)",
                    {plain});
        QVERIFY(saved(own) == plain);
        QCOMPARE(count("SELECT COUNT(*) FROM Xs_OrderConsign WHERE ConsignBillMainID = ?", {plain}), 1);
    }

    // What the save refuses before writing anything, with its message and the refused line (0:
    // the header); each is of what the clerk typed, so the window leaves the return as typed,
    // a refused line at its return quantity.
    void saveRefusals_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("line");
        QTest::newRow("no lines") << 0 << salesReturnNoLinesText << 0;
        QTest::newRow("quantity 0") << 1 << returnLineMessage(1, salesReturnQuantityText) << 1;
        QTest::newRow("unknown goods") << 2 << returnLineMessage(1, salesReturnUnknownGoodsText) << 1;
        QTest::newRow("tax rate -1") << 3 << returnLineMessage(1, returnTaxRateRefusal) << 1;
        QTest::newRow("exchange rate 0") << 4 << returnExchangeRateRefusal << 0;
        QTest::newRow("goods not on the note") << 5 << returnLineMessage(1, salesReturnNotOnNoteText) << 1;
        QTest::newRow("note not audited") << 6 << returnNoteNotAuditedText << 0;
        QTest::newRow("note gone") << 7 << returnNoteMissingText << 0;
        QTest::newRow("credit sale not receipted") << 8 << returnNoteUnreceiptedText << 0;
    }
    void saveRefusals()
    {
        QFETCH(int, kind);
        QFETCH(QString, message);
        QFETCH(int, line);
        const qint64 note = auditedNote();
        SalesReturn r = returnOf(note, 2);
        switch (kind) {
        case 0: r.lines.clear(); break;
        case 1: r.lines[0].quantity = 0; break;
        case 2: r.lines[0].wareCode = QStringLiteral("NONE"); break;
        case 3: r.lines[0].taxrate = -1; break;
        case 4:
            r.currency = QStringLiteral("12");
            r.exchrate = 0;
            break;
        case 5: r.lines[0].wareCode = QStringLiteral("P003"); break;
        case 6: QVERIFY(UnauditDeliveryNote(*conn_, note, 2).ok()); break;
        case 7: r.sourceNote = note + 1000; break;
        case 8:
            conn_->exec("UPDATE Xs_ConsignBillMain SET ConsignFlag = 1, ReceiveFlag = 0 WHERE ConsignBillMainID = ?",
                        {note});
            break;
        }
        const OwnSaveResult s = SaveSalesReturn(*conn_, r, login());
        QCOMPARE(s.kind, OwnSaveResult::Refused);
        QCOMPARE(s.message, message);
        QCOMPARE(s.line, line);
        QCOMPARE(s.column, line > 0 ? QStringLiteral("006") : QString());
        QCOMPARE(s.shows, RefusalShows::Typed);
        QCOMPARE(count("SELECT COUNT(*) FROM Xs_ConsignBillMain WHERE BillType = 1"), 0);
        QCOMPARE(count("SELECT COUNT(*) FROM Xs_OrderConsign"), 3);
        QCOMPARE(returned(note), 0.0);
    }

    // A number no column takes or a text with NUL or too long for its column: refused before
    // anything is written, the box named, nothing taken from the note.
    void hostileValues_data()
    {
        test::hostileRows(account::templateColumnLength("Xs_ConsignBillMain", "Remark"), "辅助数量", "备注", 0);
    }
    void hostileValues()
    {
        QFETCH(double, number);
        QFETCH(QString, text);
        QFETCH(QString, box);
        const qint64 note = auditedNote();
        SalesReturn r = returnOf(note, 2);
        r.lines[0].AssiQuan = number;
        r.Remark = text;
        const OwnSaveResult s = SaveSalesReturn(*conn_, r, login());
        // What fits no column is an overflow of its line or the header, a NUL a refusal; either
        // names the box.
        const bool inLine = box == "“辅助数量”";
        QCOMPARE(s.kind, text.contains(QChar(0)) ? OwnSaveResult::Refused : OwnSaveResult::Failed);
        QCOMPARE(s.line, inLine ? 1 : 0);
        QVERIFY2(s.message.contains(box), qPrintable(s.message));
        QCOMPARE(count("SELECT COUNT(*) FROM Xs_ConsignBillMain WHERE BillType = 1"), 0);
        QCOMPARE(returned(note), 0.0);
    }

    // The unaudit refused while a later document depends on the return, the first that applies
    // told; nothing moves.
    void unauditRefusals_data()
    {
        QTest::addColumn<QString>("later");
        QTest::addColumn<QString>("message");
        QTest::newRow("invoiced") << "INSERT INTO Xs_Invoice_Consign (InvoiceID, ConsignBillMainID) VALUES (1, ?)"
                                  << salesReturnInvoicedText;
        QTest::newRow("invoiced and written off")
            << "INSERT INTO Xs_Invoice_Consign (InvoiceID, ConsignBillMainID) SELECT 1, ConsignBillMainID "
               "FROM Xs_ConsignBillMain WHERE ConsignBillMainID = ?; INSERT INTO Xs_MoneyWare (BillCode) "
               "SELECT ConsignCode FROM Xs_ConsignBillMain WHERE ConsignBillMainID = ?"
            << salesReturnInvoicedText;
        QTest::newRow("written off")
            << "INSERT INTO Xs_MoneyWare (BillCode) SELECT ConsignCode FROM Xs_ConsignBillMain "
               "WHERE ConsignBillMainID = ?"
            << salesReturnWrittenOffText;
        QTest::newRow("executed") << "UPDATE Xs_ConsignBillSub SET emergequantity = 1 WHERE ConsignBillMainID = ?"
                                  << salesReturnExecutedText;
        QTest::newRow("settled") << "UPDATE Xs_ConsignBillMain SET AccountOpt = 'x' WHERE ConsignBillMainID = ?"
                                 << salesReturnSettledText;
        QTest::newRow("paid") << "UPDATE Xs_ConsignBillMain SET ReturnMoneyFlag = 1 WHERE ConsignBillMainID = ?"
                              << salesReturnPaidText;
        QTest::newRow("paid flag null")
            << "UPDATE Xs_ConsignBillMain SET ReturnMoneyFlag = NULL WHERE ConsignBillMainID = ?" << QString();
    }
    void unauditRefusals()
    {
        QFETCH(QString, later);
        QFETCH(QString, message);
        const qint64 note = auditedNote();
        const qint64 id = saved(returnOf(note, 7));
        QVERIFY(id > 0);
        QVERIFY(AuditSalesReturn(*conn_, id, QStringLiteral("李四")).ok());
        for (const QString& statement : later.split(QLatin1String("; ")))
            conn_->exec(statement, {id});
        const StateResult r = UnauditSalesReturn(*conn_, id);
        QCOMPARE(r.message, message);
        QCOMPARE(r.ok(), message.isEmpty());
        QCOMPARE(consigned(1), message.isEmpty() ? 6.0 : 0.0);
    }

    // A return in a foreign currency keeps its base-currency values beside its own.
    void currencyValues_data()
    {
        QTest::addColumn<bool>("divides");
        QTest::addColumn<double>("capitalPrice");
        QTest::addColumn<double>("capitalWhole");
        QTest::newRow("times the rate") << false << 80.0 << -160.0;
        QTest::newRow("by the rate") << true << 1.25 << -2.5;
    }
    void currencyValues()
    {
        QFETCH(bool, divides);
        QFETCH(double, capitalPrice);
        QFETCH(double, capitalWhole);
        const qint64 note = auditedNote();
        SalesReturn r = returnOf(note, 2);
        r.currency = QStringLiteral("12");
        r.exchrate = 8;
        r.convertDivides = divides;
        const qint64 id = saved(r);
        QVERIFY(id > 0);
        QCOMPARE(
            value("SELECT CapitalTaxUnitPrice FROM Xs_ConsignBillSub WHERE ConsignBillMainID = ?", {id}).toDouble(),
            capitalPrice);
        QCOMPARE(value("SELECT capitalWhole FROM Xs_ConsignBillSub WHERE ConsignBillMainID = ?", {id}).toDouble(),
                 capitalWhole);
        QVERIFY(AuditSalesReturn(*conn_, id, QStringLiteral("李四")).ok());
        QCOMPARE(consigned(1, "CapConsignMoney"), 60 - 2 * capitalPrice);
        QCOMPARE(consigned(1, "ConsignMoney"), 40.0);
        QCOMPARE(value("SELECT exchrate FROM Xs_ConsignBillMain WHERE ConsignBillMainID = ?", {id}).toDouble(), 8.0);
        QCOMPARE(value("SELECT ConVertFlag FROM Xs_ConsignBillMain WHERE ConsignBillMainID = ?", {id}).toInt() != 0,
                 divides);
        QCOMPARE(value("SELECT quantity FROM Xs_ConsignBillSub WHERE ConsignBillMainID = ?", {id}).toDouble(), -2.0);
    }

    // The amounts of a return line after one value was accepted.
    void lineAmounts_data()
    {
        QTest::addColumn<ReturnAmounts>("before");
        QTest::addColumn<ReturnField>("changed");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<ReturnAmounts>("after");
        QTest::addColumn<QString>("refusal");
        const ReturnAmounts base {.quantity = 10, .taxUnitPrice = 11.7, .taxrate = 0.17, .unitPrice = 10};
        QTest::newRow("quantity") << base << ReturnField::Quantity << 2
                                  << ReturnAmounts {10, 11.7, 17, 117, 100, 0.17, 10, 0, 0, 0} << QString();
        ReturnAmounts p = base;
        p.unitPrice = 0;
        QTest::newRow("price with tax") << p << ReturnField::TaxUnitPrice << 2
                                        << ReturnAmounts {10, 11.7, 17, 117, 100, 0.17, 10, 0, 0, 0} << QString();
        ReturnAmounts t {.quantity = 3, .wholeMoney = 100, .taxrate = 0.17};
        QTest::newRow("total") << t << ReturnField::WholeMoney << 2
                               << ReturnAmounts {3, 33.33, 14.53, 100, 85.47, 0.17, 28.49, 0, 0, 0} << QString();
        ReturnAmounts n {.quantity = 4, .consignMoney = 100, .taxrate = 0.17};
        QTest::newRow("net amount") << n << ReturnField::ConsignMoney << 2
                                    << ReturnAmounts {4, 29.25, 17, 117, 100, 0.17, 25, 0, 0, 0} << QString();
        ReturnAmounts u {.quantity = 4, .taxrate = 0.17, .unitPrice = 25};
        QTest::newRow("price without tax") << u << ReturnField::UnitPrice << 2
                                           << ReturnAmounts {4, 29.25, 17, 117, 100, 0.17, 25, 0, 0, 0} << QString();
        ReturnAmounts z {.wholeMoney = 50, .consignMoney = 40, .taxrate = 0.17};
        QTest::newRow("total without quantity") << z << ReturnField::WholeMoney << 2 << z << QString();
        QTest::newRow("net without quantity") << z << ReturnField::ConsignMoney << 2 << z << QString();
        QTest::newRow("0 amount decimals") << base << ReturnField::Quantity << 0
                                           << ReturnAmounts {10, 11.7, 17, 117, 100, 0.17, 10, 0, 0, 0} << QString();
        ReturnAmounts h {.quantity = 1, .taxUnitPrice = 0.25, .unitPrice = 0.25};
        QTest::newRow("half away from zero")
            << h << ReturnField::Quantity << 1 << ReturnAmounts {1, 0.25, 0, 0.3, 0.3, 0, 0.25, 0, 0, 0} << QString();
        ReturnAmounts a {.quantity = 10, .ConverRate1 = 2, .ConverRate2 = 5};
        QTest::newRow("auxiliary from quantity")
            << a << ReturnField::Quantity << 2 << ReturnAmounts {10, 0, 0, 0, 0, 0, 0, 25, 2, 5} << QString();
        ReturnAmounts b {.AssiQuan = 25, .ConverRate1 = 2, .ConverRate2 = 5};
        QTest::newRow("quantity from auxiliary")
            << b << ReturnField::AssiQuan << 2 << ReturnAmounts {10, 0, 0, 0, 0, 0, 0, 25, 2, 5} << QString();
        ReturnAmounts c {.quantity = 4, .AssiQuan = 25, .ConverRate1 = 0, .ConverRate2 = 5};
        QTest::newRow("one rate 0") << c << ReturnField::ConverRate << 2 << c << QString();
        ReturnAmounts d {.quantity = 10, .AssiQuan = 7, .ConverRate1 = 2, .ConverRate2 = 0};
        QTest::newRow("auxiliary left with a rate 0")
            << d << ReturnField::Quantity << 2 << ReturnAmounts {10, 0, 0, 0, 0, 0, 0, 7, 2, 0} << QString();
        ReturnAmounts m {.quantity = 2, .taxUnitPrice = 5, .taxrate = -1};
        QTest::newRow("tax -1, price with tax") << m << ReturnField::TaxUnitPrice << 2 << m << returnTaxRateRefusal;
        ReturnAmounts w {.quantity = 2, .wholeMoney = 10, .taxrate = -1};
        QTest::newRow("tax -1, total") << w << ReturnField::WholeMoney << 2 << w << returnTaxRateRefusal;
    }
    void lineAmounts()
    {
        QFETCH(ReturnAmounts, before);
        QFETCH(ReturnField, changed);
        QFETCH(int, decimals);
        QFETCH(ReturnAmounts, after);
        QFETCH(QString, refusal);
        ReturnAmounts l = before;
        QCOMPARE(recalcReturnLine(l, changed, decimals, 2), refusal);
        const auto fields = [](const ReturnAmounts& x) {
            return QList<double> {x.quantity, x.taxUnitPrice, x.taxMoney, x.wholeMoney,  x.consignMoney,
                                  x.taxrate,  x.unitPrice,    x.AssiQuan, x.ConverRate1, x.ConverRate2};
        };
        QCOMPARE(fields(l), fields(after));
    }

    // Between currencies: by or times the rate; a rate of 0 gives no value.
    void conversions()
    {
        QCOMPARE(*toBaseCurrency(10, 8, false), 80.0);
        QCOMPARE(*toBaseCurrency(10, 8, true), 1.25);
        QCOMPARE(*fromBaseCurrency(80, 8, false), 10.0);
        QCOMPARE(*fromBaseCurrency(1.25, 8, true), 10.0);
        QVERIFY(!toBaseCurrency(10, 0, false));
        QVERIFY(!toBaseCurrency(10, 0, true));
        QVERIFY(!fromBaseCurrency(10, 0, false));
    }

    // Four workstations returning 3 each of a line of 10 at once, three rounds: three returns
    // stored each time, the fourth refused, and the line never returned beyond its delivery;
    // each return went back to the line's order lines (6 and 4) up to what they still held
    // after the others, so once all are audited neither order line is below zero.
    void returnsFromFourStations()
    {
        for (int round = 0; round < 3; ++round) {
            init();
            const qint64 note = auditedNote();
            QCOMPARE(fourStationsReturn({QString::number(note), "3"}), 3);
            QCOMPARE(count("SELECT COUNT(*) FROM Xs_ConsignBillMain WHERE BillType = 1"), 3);
            QCOMPARE(returned(note), 9.0);
            QCOMPARE(value("SELECT SUM(quantity) FROM Xs_ConsignBillSub s JOIN Xs_ConsignBillMain m "
                           "ON m.ConsignBillMainID = s.ConsignBillMainID WHERE m.BillType = 1")
                         .toDouble(),
                     -9.0);
            QVector<qint64> returns;
            for (const Row& r : conn_->query("SELECT ConsignBillMainID FROM Xs_ConsignBillMain WHERE BillType = 1"))
                returns << r.toInt64(0);
            for (const qint64 id : returns)
                QVERIFY(AuditSalesReturn(*conn_, id, QStringLiteral("李四")).ok());
            QVERIFY2(consigned(1) >= 0 && consigned(2) >= 0,
                     qPrintable(QStringLiteral("%1 and %2").arg(consigned(1)).arg(consigned(2))));
            QCOMPARE(consigned(1) + consigned(2), 1.0);
        }
    }

    // Four workstations returning 2 each of the note's 5 of P002 at once, each line naming the
    // note's P001 line (a window filled before its goods were changed): two returns stored,
    // the note's P002 line never returned beyond its delivery, and every link on P002's order
    // line.
    void staleLinesFromFourStations()
    {
        init();
        const qint64 note = auditedNote();
        QCOMPARE(fourStationsReturn({QString::number(note), "2", "P002", "1"}), 2);
        QCOMPARE(returned(note, 2), 4.0);
        QCOMPARE(returned(note, 1), 0.0);
        QCOMPARE(count("SELECT COUNT(*) FROM Xs_OrderConsign WHERE quantity < 0 AND orderBillsubID <> 3"), 0);
        QCOMPARE(value("SELECT SUM(quantity) FROM Xs_OrderConsign WHERE quantity < 0").toDouble(), -4.0);
    }

    // A workstation killed in the middle of a return's save: no return, no link, nothing
    // taken from the note; the note's last pieces can be returned at once.
    void killedDuringASave()
    {
        const qint64 note = auditedNote();
        QVERIFY(test::killWhenHolding({"--worker", "hold", db_, QString::number(note), "10"}));
        QCOMPARE(count("SELECT COUNT(*) FROM Xs_ConsignBillMain WHERE BillType = 1"), 0);
        QCOMPARE(count("SELECT COUNT(*) FROM Xs_ConsignBillSub WHERE quantity < 0"), 0);
        QCOMPARE(count("SELECT COUNT(*) FROM Xs_OrderConsign"), 3);
        QCOMPARE(returned(note), 0.0);
        QVERIFY(saved(returnOf(note, 10)) > 0);
        QCOMPARE(returned(note), 10.0);
    }
};

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (const auto code = test::runAsWorker(app, worker))
        return *code;
    TstSalesReturn tc;
    return QTest::qExec(&tc, argc, argv);
}

#include "tst_sales_return.moc"
