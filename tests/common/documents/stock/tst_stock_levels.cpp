// Stock routines of the warehouse documents, from their rules: the stock level warning, line
// stock, batch source lines and the issued quantities spread over them.
#include "common/documents/stock/batch_sources.h"
#include "common/documents/stock/line_stock.h"
#include "common/documents/stock/stock_level.h"
#include "database/server/procedure_functions.h"
#include "platform/db/connection.h"
#include "platform/db/procedure_text.h"
#include "platform/db/transaction.h"
#include "tests/support/stock_fixture.h"
#include "tests/support/account_set_fixture.h"
#include "tests/support/installation.h"

#include <QtTest>

#include <memory>

using namespace qorv;

using Sources = QVector<QPair<double, double>>;   // (total, issued) of each source line

// Runs the stock routines against one account set that initTestCase makes and all the cases share.
// Nothing is reset between cases: each one empties the tables it depends on and fills them again,
// mostly through putStock and putSources, so a new case has to do the same or it meets the rows of
// the one before. The level warning, line stock and batch picking are called directly. The
// spreading of issued quantities runs through the posting's procedures in charge and is read back
// by issuedQuantities.
class TstStockRoutines : public QObject, public test::AccountSetFixture
{
    Q_OBJECT

    std::unique_ptr<Connection> conn_;

    // The row goes into W1 whatever the case; stock of another warehouse has to be inserted by
    // hand, as stockLevel does for W2. Five neighbouring parameters are strings, so a swapped
    // project and grade would still compile and only show as a wrong sum.
    void putStock(const QString& material, const QString& area, const QString& batch, const QString& project,
                  const QString& grade, const QString& assiUnit, double quantity)
    {
        conn_->exec(
            "INSERT INTO Kf_NowQuan (MNumber, WhCode, MArea, BatchNum, PrjCode, GradeCode, AssiUnitCode, EndQuan) "
            "VALUES (?, 'W1', ?, ?, ?, ?, ?, ?)",
            {material, area, batch, project, grade, assiUnit, quantity});
    }

    // Opening lines and receipt lines of one batch "B1" of M1 in W1, each with (total, issued).
    void putSources(const Sources& opening, const Sources& receipts)
    {
        // Everything goes, not just the lines of the last call: the ids below are the same on each
        // call, and a batch row left behind would point at a source line that now holds other
        // quantities.
        conn_->exec("DELETE FROM kf_batch");
        conn_->exec("DELETE FROM Kf_StartSub");
        conn_->exec("DELETE FROM KF_StartMain");
        conn_->exec("DELETE FROM Gy_InOutSub");
        conn_->exec("DELETE FROM Gy_InOutMain");
        int n = 0;
        for (const auto& [total, issued] : opening) {
            ++n;
            // Opening documents get the ids 901, 902 and so on, well away from the receipts' 10,
            // 20 and the issue's 3, so an id in a picked list tells by itself which kind of source
            // it is.
            conn_->exec("INSERT INTO KF_StartMain (StartMainId, BillCode, WhCode) VALUES (?, '1213', 'W1')", {900 + n});
            conn_->exec("INSERT INTO Kf_StartSub (StartMainId, StartSubId, MNumber, BatchNum, Quan, IssueQuan) "
                        "VALUES (?, 1, 'M1', 'B1', ?, ?)",
                        {900 + n, total, issued});
            // The batch row finds its source by document id and line number; both have to match
            // the Kf_StartSub row just written. With isqc 0 the pair is expected back as an
            // opening line, documentLine false.
            conn_->exec("INSERT INTO kf_batch (FatherTableNum, SubTableNum, WhCode, MNumber, BatchNum, isqc) "
                        "VALUES (?, 1, 'W1', 'M1', 'B1', 0)",
                        {900 + n});
        }
        n = 0;
        for (const auto& [total, issued] : receipts) {
            ++n;
            // The total stands in the receipt quantity and the issue quantity is 0. The ids rise
            // in the order of the list, which issuedQuantities relies on when it sorts by them.
            test::addDocument(*conn_, 10 * n, "1201", "W1", {{"M1", total, 0, "", "B1"}});
            // The quantity already issued is set afterwards, as the document line passed above
            // carries only its own receipt and issue quantities. A source of {8, 8} therefore ends
            // up as a line with nothing left to issue.
            conn_->exec("UPDATE Gy_InOutSub SET AddupIssueQuan = ? WHERE InOutMainID = ?", {issued, 10 * n});
            conn_->exec("INSERT INTO kf_batch (FatherTableNum, SubTableNum, WhCode, MNumber, BatchNum) "
                        "VALUES (?, 1, 'W1', 'M1', 'B1')",
                        {10 * n});
        }
    }

    // Gives the issued quantity of each source line in the order the cases write their expected
    // lists: opening lines by id, then receipt lines by id. For {{5, 5}, {10, 2}} and {{8, 8},
    // {20, 0}} it reads 5, 2, 8, 0 before any charge.
    QVector<double> issuedQuantities()
    {
        QVector<double> out;
        for (const Row& r : conn_->query("SELECT IssueQuan FROM Kf_StartSub ORDER BY StartMainId"))
            out << r.value(0).toDouble();
        // The issue made by charge has its line in the same table as the receipts. Without the
        // exclusion its own AddupIssueQuan would come in as an extra value, ahead of the receipts
        // since 3 sorts before 10.
        for (const Row& r : conn_->query(
                 "SELECT AddupIssueQuan FROM Gy_InOutSub WHERE InOutMainID <> ? ORDER BY InOutMainID", {issue}))
            out << r.value(0).toDouble();
        return out;
    }

    // The issue whose posting charges its batches' source lines (`direction` 0) or whose taking
    // back gives them back (any other: its posted moves put in place, so that the sources keep
    // the state the case gives them), as the audit and the unaudit run the posting's procedures.
    static constexpr qint64 issue = 3;
    // Writes the issue anew under its fixed id, then runs one of the two procedures on it. The
    // procedure receives just the document's id and some flags, so the material, batch and
    // quantity to be spread have to be in the tables before it starts.
    void charge(const QString& warehouse, const QVector<test::DocLine>& lines, int direction)
    {
        Transaction tx(*conn_);
        // A case may charge more than once, and the id is the same each time; the moves, lines and
        // head of the last run have to go before the document can be written again.
        conn_->exec("DELETE FROM Kf_NowQuanMove WHERE InOutMainID = ?", {issue});
        conn_->exec("DELETE FROM Gy_InOutSub WHERE InOutMainID = ?", {issue});
        conn_->exec("DELETE FROM Gy_InOutMain WHERE InOutMainID = ?", {issue});
        test::addDocument(*conn_, issue, "1206", warehouse, lines);
        if (direction == 0) {
            // The auditor is set before the procedure runs, so that the document stands as an
            // audited one when it is posted.
            conn_->exec("UPDATE Gy_InOutMain SET KFChecker = 'x' WHERE InOutMainID = ?", {issue});
            runProcedure(*conn_, server::procedureText(QStringLiteral("stock_post")),
                         {{"id", issue},
                          {"given", false},
                          {"wh", QString()},
                          {"prj", QString()},
                          {"known", false},
                          {"frozen", false}});
        } else {
            // One move of -1 is put in whatever the case's quantity is. The unaudit cases still
            // expect 100 or 50 to be given back, so the expected amounts follow the document's
            // lines and not this row.
            conn_->exec(
                "INSERT INTO Kf_NowQuanMove (InOutMainID, MNumber, WhCode, MArea, BatchNum, PrjCode, GradeCode, "
                "AssiUnitCode, Quan, AssiQuan) VALUES (?, 'M1', 'W1', '', 'B1', '', '', '', -1, 0)",
                {issue});
            runProcedure(*conn_, server::procedureText(QStringLiteral("stock_unpost")),
                         {{"id", issue}, {"negative", 0}, {"known", false}, {"frozen", false}});
        }
        tx.commit();
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(!test::Installation::templateFile().isEmpty(), "the account-set template was not built");
        makeAccountSet(QStringLiteral("DBSTOCK"));
        // The connection can be opened only once the account set exists, and the rows below need
        // the connection, so the order of these steps matters.
        conn_ = std::make_unique<Connection>(open());
        test::addWarehouse(*conn_, "W1");
        test::addWarehouse(*conn_, "W2");
        // The last argument sets the two materials apart: the line stock cases expect the grade to
        // be ignored for M1 and to be matched for G1.
        test::addMaterial(*conn_, "M1", 0);
        test::addMaterial(*conn_, "G1", 1);
    }
    void cleanupTestCase()
    {
        // The connection is let go first, so that it is no longer open on the account set when the
        // installation goes.
        conn_.reset();
        inst_.reset();
    }

    void stockLevel_data()
    {
        QTest::addColumn<int>("byWarehouse");
        QTest::addColumn<int>("direction");
        QTest::addColumn<double>("high");
        QTest::addColumn<double>("low");
        QTest::addColumn<double>("otherStock");   // stock of M1 in W2
        QTest::addColumn<double>("areaStock");    // stock of M1 in W1, area A1 (W1 without an area: 1)
        QTest::addColumn<double>("issued");       // AddupIssueQuan of document 5's line in A1
        QTest::addColumn<QString>("area");
        QTest::addColumn<qint64>("document");
        QTest::addColumn<double>("quantity");
        QTest::addColumn<QString>("warning");
        const QString over = overstockText, under = understockText;
        // The sum over all warehouses is 89 in W2, 0 in A1 and the fixed 1 without an area, 90 in
        // all. Receiving 10 makes exactly 100, and reaching the limit is no overstock; the next
        // row's 11 makes 101 and is.
        QTest::newRow("receipt up to the upper limit")
            << 0 << 1 << 100.0 << 0.0 << 89.0 << 0.0 << 0.0 << "" << qint64(0) << 10.0 << "";
        QTest::newRow("receipt above it")
            << 0 << 1 << 100.0 << 0.0 << 89.0 << 0.0 << 0.0 << "" << qint64(0) << 11.0 << over;
        // Here the sum is 29 + 0 + 1 = 30. Issuing 10 leaves 20, which is still allowed; the next
        // row's 11 leaves 19 and warns.
        QTest::newRow("issue down to the lower limit")
            << 0 << 0 << 0.0 << 20.0 << 29.0 << 0.0 << 0.0 << "" << qint64(0) << 10.0 << "";
        QTest::newRow("issue below it") << 0 << 0 << 0.0 << 20.0 << 29.0 << 0.0 << 0.0 << "" << qint64(0) << 11.0
                                        << under;
        // A limit of 0 means that none is set: even a receipt of 1e9 gives no warning.
        QTest::newRow("no limits") << 0 << 1 << 0.0 << 0.0 << 89.0 << 0.0 << 0.0 << "" << qint64(0) << 1e9 << "";
        // 4 + 0 + 1 = 5 in stock and 10 received make 15, which is above the upper limit of 10 and
        // also below the lower one of 50. The one text expected is the overstock.
        QTest::newRow("lower above upper: only overstock")
            << 0 << 1 << 10.0 << 50.0 << 4.0 << 0.0 << 0.0 << "" << qint64(0) << 10.0 << over;
        QTest::newRow("transfer is an issue")
            << 0 << 2 << 0.0 << 20.0 << 29.0 << 0.0 << 0.0 << "" << qint64(0) << 11.0 << under;
        // The area A1 is given but has no effect when the check is by material: 50 + 45 + 1 = 96,
        // and 10 more make 106. Counting A1 alone would give 55 and no warning.
        QTest::newRow("material: stock of every warehouse")
            << 0 << 1 << 100.0 << 0.0 << 50.0 << 45.0 << 0.0 << "A1" << qint64(0) << 10.0 << over;
        // A1 holds 85 and 10 more make 95, within 100. If the 50 of W2 were counted too, the
        // result would be over the limit, so this row shows that the other warehouse stays out.
        QTest::newRow("by warehouse and area: only theirs")
            << 1 << 1 << 100.0 << 0.0 << 50.0 << 85.0 << 0.0 << "A1" << qint64(0) << 10.0 << "";
        QTest::newRow("by warehouse and area")
            << 1 << 1 << 100.0 << 0.0 << 0.0 << 95.0 << 0.0 << "A1" << qint64(0) << 10.0 << over;
        // 25 less 8 is 17, below 20, but the 4 that document 5 has already issued are added back
        // and make 21. An edited document is thus not charged twice for what it took before.
        QTest::newRow("the document's issued quantity counts back")
            << 1 << 0 << 0.0 << 20.0 << 0.0 << 25.0 << 4.0 << "A1" << qint64(5) << 8.0 << "";
        // The same numbers asked for document 6: the 4 belong to document 5, so 17 stands and the
        // warning comes.
        QTest::newRow("another document's does not")
            << 1 << 0 << 0.0 << 20.0 << 0.0 << 25.0 << 4.0 << "A1" << qint64(6) << 8.0 << under;
        // An empty area is matched as an area of its own: only the fixed row of 1 counts, and 1 +
        // 10 = 11 stays under 100. Read as every area it would be 96 + 10 = 106 and warn.
        QTest::newRow("by warehouse, empty area: only empty-area stock")
            << 1 << 1 << 100.0 << 0.0 << 0.0 << 95.0 << 0.0 << "" << qint64(0) << 10.0 << "";
        // Area A9 has no row at all, and then no warning is given although 10 is far above the
        // limit of 1. Missing stock is not treated as stock of 0 here.
        QTest::newRow("by warehouse, no stock row: nothing")
            << 1 << 1 << 1.0 << 0.0 << 0.0 << 0.0 << 0.0 << "A9" << qint64(0) << 10.0 << "";
    }
    void stockLevel()
    {
        QFETCH(int, byWarehouse);
        QFETCH(int, direction);
        QFETCH(double, high);
        QFETCH(double, low);
        QFETCH(double, otherStock);
        QFETCH(double, areaStock);
        QFETCH(double, issued);
        QFETCH(QString, area);
        QFETCH(qint64, document);
        QFETCH(double, quantity);
        QFETCH(QString, warning);
        conn_->exec("DELETE FROM Kf_NowQuan");
        conn_->exec("DELETE FROM Gy_InOutSub");
        conn_->exec("DELETE FROM Gy_InOutMain");
        conn_->exec("UPDATE Gy_Material SET HighStorage = ?, LowStorage = ? WHERE MNumber = 'M1'", {high, low});
        conn_->exec("INSERT INTO Kf_NowQuan (MNumber, WhCode, EndQuan) VALUES ('M1', 'W2', ?)", {otherStock});
        putStock("M1", "A1", "", "", "", "", areaStock);
        // This row without an area is part of each sum by material; the expected warnings count on
        // its 1.
        putStock("M1", "", "", "", "", "", 1);
        test::addDocument(*conn_, 5, "1204", "W1", {{"M1", 0, 8, "A1"}});
        // No condition is needed, as document 5 is the only one left after the deletes above.
        conn_->exec("UPDATE Gy_InOutSub SET AddupIssueQuan = ?", {issued});

        StockLevelQuery q;
        q.byWarehouse = byWarehouse;
        // The spaces around the codes are deliberate: the expected warnings come out only if the
        // padding does not keep the codes from matching.
        q.warehouse = " W1 ";
        q.material = "M1 ";
        q.area = area;
        q.quantity = quantity;
        q.direction = direction;
        q.documentId = document;
        QCOMPARE(stockLevelWarning(*conn_, q), warning);
    }

    void lineStock_data()
    {
        QTest::addColumn<bool>("byBatch");
        QTest::addColumn<bool>("assiUnits");
        QTest::addColumn<QString>("material");
        QTest::addColumn<QString>("area");
        QTest::addColumn<QString>("batch");
        QTest::addColumn<QString>("grade");
        QTest::addColumn<QString>("project");
        QTest::addColumn<double>("quantity");
        QTest::addColumn<bool>("covered");
        QTest::addColumn<double>("stock");
        // Stock of M1 in W1: A1/B1 10, A1/no batch 5, A2/B2 20 (unit U1), project P1 A1/B1 100.
        QTest::newRow("exactly enough") << false << false << "M1"
                                        << "A1"
                                        << ""
                                        << ""
                                        << "" << 15.0 << true << 15.0;
        QTest::newRow("one short") << false << false << "M1"
                                   << "A1"
                                   << ""
                                   << ""
                                   << "" << 15.5 << false << 15.0;
        // 10 + 5 + 20 = 35: an empty area takes in all of them, unlike in the level warning by
        // warehouse. The 100 of project P1 stay out, because an empty project matches only stock
        // without a project.
        QTest::newRow("empty area: every area") << false << false << "M1"
                                                << ""
                                                << ""
                                                << ""
                                                << "" << 0.0 << true << 35.0;
        // Batch XX does not exist, yet the 15 of A1 are found: without the batch option the batch
        // is not looked at.
        QTest::newRow("batch ignored without KF_Batch") << false << false << "M1"
                                                        << "A1"
                                                        << "XX"
                                                        << ""
                                                        << "" << 1.0 << true << 15.0;
        QTest::newRow("with KF_Batch") << true << false << "M1"
                                       << "A1"
                                       << "B1"
                                       << ""
                                       << "" << 1.0 << true << 10.0;
        // With the option on, an empty batch means stock without a batch, so only the 5 count and
        // not the 10 of B1.
        QTest::newRow("with KF_Batch, empty batch") << true << false << "M1"
                                                    << ""
                                                    << ""
                                                    << ""
                                                    << "" << 1.0 << true << 5.0;
        // With auxiliary units on, the empty unit is matched as well: the 20 held in U1 drop out
        // and 10 + 5 = 15 remain, where the same line without the option finds 35.
        QTest::newRow("auxiliary unit given as empty") << false << true << "M1"
                                                       << ""
                                                       << ""
                                                       << ""
                                                       << "" << 1.0 << true << 15.0;
        QTest::newRow("project") << false << false << "M1"
                                 << ""
                                 << ""
                                 << ""
                                 << "P1" << 1.0 << true << 100.0;
        QTest::newRow("ungraded material ignores the grade") << false << false << "M1"
                                                             << ""
                                                             << ""
                                                             << "Q9"
                                                             << "" << 1.0 << true << 35.0;
        // For a graded material the empty grade is a grade like the others: the 3 without a grade
        // are found, not the 3 + 4 - 2 = 5 of all its rows.
        QTest::newRow("graded material, empty grade") << false << false << "G1"
                                                      << ""
                                                      << ""
                                                      << ""
                                                      << "" << 0.0 << true << 3.0;
        QTest::newRow("graded material, its grade") << false << false << "G1"
                                                    << ""
                                                    << ""
                                                    << "Q1"
                                                    << "" << 0.0 << true << 4.0;
        // A quantity of 0 is not covered by -2, and the negative stock is handed back as it is,
        // not raised to 0.
        QTest::newRow("negative stock") << false << false << "G1"
                                        << ""
                                        << ""
                                        << "Q2"
                                        << "" << 0.0 << false << -2.0;
        // With no row to find, even a quantity of 0 is refused, while the stock is given as 0. The
        // answer therefore cannot be worked out from comparing the two numbers alone.
        QTest::newRow("no stock row, quantity 0") << false << false << "M1"
                                                  << "A9"
                                                  << ""
                                                  << ""
                                                  << "" << 0.0 << false << 0.0;
        QTest::newRow("unknown material") << false << false << "NONE"
                                          << ""
                                          << ""
                                          << ""
                                          << "" << 0.0 << false << 0.0;
    }
    void lineStock()
    {
        QFETCH(bool, byBatch);
        QFETCH(bool, assiUnits);
        QFETCH(QString, material);
        QFETCH(QString, area);
        QFETCH(QString, batch);
        QFETCH(QString, grade);
        QFETCH(QString, project);
        QFETCH(double, quantity);
        QFETCH(bool, covered);
        QFETCH(double, stock);
        conn_->exec("DELETE FROM Kf_NowQuan");
        putStock("M1", "A1", "B1", "", "", "", 10);
        putStock("M1", "A1", "", "", "", "", 5);
        putStock("M1", "A2", "B2", "", "", "U1", 20);
        putStock("M1", "A1", "B1", "P1", "", "", 100);
        putStock("G1", "", "", "", "", "", 3);
        putStock("G1", "", "", "", "Q1", "", 4);
        putStock("G1", "", "", "", "Q2", "", -2);
        // Starts at a value that no row expects, so a call that returned without setting the stock
        // would fail the comparison, also in the rows that expect 0.
        double found = -1;
        // The codes are given by position: warehouse, material, area, batch, auxiliary unit,
        // grade, project. The unit is left empty in all rows, so the unit option is tested only
        // with an empty one.
        const bool result = GetLineStock(*conn_, {byBatch, assiUnits},
                                         {" W1", material, area, batch, QString(), grade, project}, quantity, 7, found);
        QCOMPARE(result, covered);
        QCOMPARE(found, stock);
    }

    void pickBatches()
    {
        // Two receipt lines (documents 10 and 20) and two opening lines (901, 902) of one batch;
        // the first receipt line is used up.
        putSources({{5, 0}, {5, 1}}, {{8, 8}, {8, 0}});
        // With 0 only lines that still have something to issue are listed: document 10 with {8, 8}
        // falls out, and 902 with {5, 1} stays.
        BatchSourceList list = PickBatches(*conn_, "M1", " B1", 0, QString(" W1 "));
        QCOMPARE(list.size(), 3);
        // Collects one member of each source into a list, so that a whole column is compared in
        // order at once. The element type is taken from the member itself, which is why one lambda
        // serves both the ids and the flag.
        const auto column = [](const BatchSourceList& l, auto field) {
            QVector<std::remove_cvref_t<decltype(BatchSource {}.*field)>> out;
            for (const BatchSource& s : l)
                out << s.*field;
            return out;
        };
        // Opening lines come before receipt lines although 20 is the smaller id; an audit fills
        // them in this order.
        QCOMPARE(column(list, &BatchSource::billId), (QVector<qint64> {901, 902, 20}));
        QCOMPARE(column(list, &BatchSource::lineId), (QVector<qint64> {1, 1, 1}));
        QCOMPARE(column(list, &BatchSource::documentLine), (QVector<bool> {false, false, true}));
        // With -1 the used-up line is listed too and the order turns round, receipt lines first,
        // which is the order an unaudit gives back in.
        list = PickBatches(*conn_, "M1", "B1", -1, QString("W1"));
        QCOMPARE(list.size(), 4);
        QCOMPARE(column(list, &BatchSource::documentLine), (QVector<bool> {true, true, false, false}));
        // Nothing found: another warehouse, another batch.
        QVERIFY(PickBatches(*conn_, "M1", "B1", 0, QString("W2")).isEmpty());
        QVERIFY(PickBatches(*conn_, "M1", "B9", -1, QString("W1")).isEmpty());
        // Every source used up: refused by the open form, found by the all-rows form.
        putSources({{5, 5}}, {{8, 8}});
        QVERIFY(PickBatches(*conn_, "M1", "B1", 0, QString("W1")).isEmpty());
        QCOMPARE(PickBatches(*conn_, "M1", "B1", -1, QString("W1")).size(), 2);
    }

    // Document and line ids beyond 16 bits, up to the largest the id columns hold, go through
    // the batch sources, the issued quantities and the stock level warning unchanged.
    void wideIds()
    {
        // 70000 is beyond 16 bits, 32768 is the first value a signed 16-bit number cannot hold,
        // and 2147483647 is the largest a signed 32-bit number can.
        const qint64 opening = 70000, openingLine = 32768, receipt = 2147483647, receiptLine = 40000;
        // Called with empty lists just to clear the tables; putSources itself could not write
        // these ids.
        putSources({}, {});
        conn_->exec("INSERT INTO KF_StartMain (StartMainId, BillCode, WhCode) VALUES (?, '1213', 'W1')", {opening});
        conn_->exec("INSERT INTO Kf_StartSub (StartMainId, StartSubId, MNumber, BatchNum, Quan, IssueQuan) "
                    "VALUES (?, ?, 'M1', 'B1', 5, 0)",
                    {opening, openingLine});
        test::addDocument(*conn_, receipt, "1201", "W1", {{"M1", 8, 0, "A1", "B1"}});
        // The line number is changed after the document is made and has to equal the one in the
        // batch row below, or the receipt would not be found as a source.
        conn_->exec("UPDATE Gy_InOutSub SET InOutSubID = ? WHERE InOutMainID = ?", {receiptLine, receipt});
        conn_->exec("INSERT INTO kf_batch (FatherTableNum, SubTableNum, WhCode, MNumber, BatchNum, isqc) "
                    "VALUES (?, ?, 'W1', 'M1', 'B1', 0), (?, ?, 'W1', 'M1', 'B1', 1)",
                    {opening, openingLine, receipt, receiptLine});

        const BatchSourceList list = PickBatches(*conn_, "M1", "B1", 0, QString("W1"));
        QCOMPARE(list.size(), 2);
        QCOMPARE(list[0].billId, opening);
        QCOMPARE(list[0].lineId, openingLine);
        QCOMPARE(list[1].billId, receipt);
        QCOMPARE(list[1].lineId, receiptLine);
        // 7 are issued: the opening line takes its 5 and the receipt line the other 2, so both
        // wide ids have to be found again when the quantities are written.
        charge(QStringLiteral("W1"), {{"M1", 0, 7, "", "B1"}}, 0);
        QCOMPARE(issuedQuantities(), (QVector<double> {5, 2}));

        // The issue line of the document being edited counts back by its wide id only.
        conn_->exec("DELETE FROM Kf_NowQuan");
        conn_->exec("UPDATE Gy_Material SET HighStorage = 0, LowStorage = 20 WHERE MNumber = 'M1'");
        putStock("M1", "A1", "", "", "", "", 25);
        // This also overwrites the 2 just charged; from here on only the level warning is tested,
        // and its numbers need a 4.
        conn_->exec("UPDATE Gy_InOutSub SET AddupIssueQuan = 4");
        // With the right id 25 - 8 + 4 = 21 stays above 20; without the 4 counted back it is 17
        // and warns. The two wrong ids, 2147418111 and 65535, have the same low 16 bits as the
        // receipt's, so a comparison cut to 16 bits would take them for it.
        for (const auto& [document, warning] :
             {std::pair {receipt, QString()}, std::pair {receipt - 65536, understockText},
              std::pair {qint64(receipt % 65536), understockText}}) {
            StockLevelQuery q;
            q.byWarehouse = 1;
            q.warehouse = "W1";
            q.material = "M1";
            q.area = "A1";
            q.quantity = 8;
            q.direction = 0;
            q.documentId = document;
            QCOMPARE(stockLevelWarning(*conn_, q), warning);
        }
    }

    void issuedQuantity_data()
    {
        QTest::addColumn<Sources>("opening");
        QTest::addColumn<Sources>("receipts");
        QTest::addColumn<int>("allRows");
        QTest::addColumn<double>("quantity");
        QTest::addColumn<int>("direction");
        QTest::addColumn<QVector<double>>("issued");   // opening lines first, then receipt lines
        // The opening line has 30 free and is filled first; the remaining 70 of the 100 go to the
        // receipt line.
        QTest::newRow("audit over two lines")
            << Sources {{30, 0}} << Sources {{200, 0}} << 0 << 100.0 << 0 << QVector<double> {30, 70};
        QTest::newRow("audit fits the first line")
            << Sources {{30, 0}} << Sources {{200, 0}} << 0 << 30.0 << 0 << QVector<double> {30, 0};
        // Giving back runs the other way: the receipt's 70 go first, then the last 30 come off the
        // opening line.
        QTest::newRow("unaudit, receipt lines first")
            << Sources {{30, 30}} << Sources {{200, 70}} << -1 << 100.0 << 1 << QVector<double> {0, 0};
        // 70 - 50 = 20 is settled within the receipt line, so the opening line keeps its 30.
        QTest::newRow("unaudit takes from the receipt first")
            << Sources {{30, 30}} << Sources {{200, 70}} << -1 << 50.0 << 1 << QVector<double> {30, 20};
        // A negative quantity is not spread: the first line goes from 10 to 6 and the receipt line
        // is not touched.
        QTest::newRow("red audit takes the whole amount off the first")
            << Sources {{30, 10}} << Sources {{200, 0}} << 0 << -4.0 << 0 << QVector<double> {6, 0};
        QTest::newRow("zero touches nothing")
            << Sources {{30, 10}} << Sources {{200, 0}} << 0 << 0.0 << 0 << QVector<double> {10, 0};
        QTest::newRow("a used-up line passed over")
            << Sources {{30, 30}} << Sources {{200, 0}} << 0 << 50.0 << 0 << QVector<double> {30, 50};
        // 901 and 10 are used up and passed over. 902 has 10 - 2 = 8 free, and the 12 that are
        // left of the 20 go to document 20.
        QTest::newRow("several lines, the opening ones first") << Sources {{5, 5}, {10, 2}} << Sources {{8, 8}, {20, 0}}
                                                               << 0 << 20.0 << 0 << QVector<double> {5, 10, 8, 12};
        // Only 30 + 15 = 45 are free. Both lines are filled to their totals, the other 55 are
        // placed nowhere, and the posting still goes through without an error.
        QTest::newRow("more than the batch has")
            << Sources {{30, 0}} << Sources {{20, 5}} << 0 << 100.0 << 0 << QVector<double> {30, 20};
    }
    void issuedQuantity()
    {
        QFETCH(Sources, opening);
        QFETCH(Sources, receipts);
        QFETCH(int, allRows);
        QFETCH(double, quantity);
        QFETCH(int, direction);
        QFETCH(QVector<double>, issued);
        putSources(opening, receipts);
        // The list is not handed to charge; it only makes sure that the batch has sources to
        // spread over. The unaudit rows ask with -1 because a used-up line is a source for giving
        // back.
        const BatchSourceList list = PickBatches(*conn_, "M1", "B1", allRows, QString("W1"));
        QVERIFY(!list.isEmpty());
        charge(QStringLiteral("W1"), {{"M1", 0, quantity, "", "B1"}}, direction);
        QCOMPARE(issuedQuantities(), issued);
        // Two lines of the batch place the same, each with half the quantity, the second placed
        // after the first (codes as typed in another case).
        putSources(opening, receipts);
        // For the first row this is 50 and 50: the first line places 30 and 20, and the second
        // finds the opening line full and brings the receipt to 70. The result matches the single
        // line only if the second sees what the first has placed.
        charge(QStringLiteral("w1"), {{"M1", 0, quantity / 2, "", "B1"}, {"m1", 0, quantity / 2, "", "b1"}}, direction);
        QCOMPARE(issuedQuantities(), issued);
    }
};

QTEST_GUILESS_MAIN(TstStockRoutines)
#include "tst_stock_levels.moc"
