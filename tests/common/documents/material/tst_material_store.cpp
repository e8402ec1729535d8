// The material card's store: a change over a material with stock on hand.
#include "common/documents/material/material_store.h"
#include "platform/db/connection.h"
#include "platform/db/db_error.h"
#include "tests/support/account_set_fixture.h"
#include "tests/support/installation.h"

#include <QScopeGuard>
#include <QtTest>

#include <memory>
#include <optional>

using namespace qorv;
using namespace qorv::material;

// Checks what saving a material leaves in the database: each test clears the tables it uses,
// inserts its own material, calls updateMaterial or insertMaterial, then reads the rows back with
// plain SQL. A change refused over stock comes back as a returned kind and message, while a
// database failure comes as a thrown DbError, and the tests check that neither leaves anything
// half written. All tests share one connection, opened in initTestCase along with the unit, sort
// and warehouse rows that stay for the whole run.
Q_DECLARE_METATYPE(qorv::material::StockRefusal)

namespace {

using Units = std::optional<QVector<UnitRow>>;

}   // namespace

// Qt Test needs the metatype to carry this type in a data column, and the macro has to stand at
// global scope. An empty optional means the units are not written at all; an optional holding an
// empty vector means they are written and none remain.
Q_DECLARE_METATYPE(Units)

class TstMaterialStore : public QObject, public test::AccountSetFixture
{
    Q_OBJECT

    std::unique_ptr<Connection> conn_;

    // Trimming keeps the comparisons independent of blank padding in a column. A query that finds
    // no row gives an empty string, which the check for a material never stored relies on.
    QString stored(const QString& sql) { return conn_->scalar(sql).toString().trimmed(); }

private slots:
    void initTestCase()
    {
        // A failure here makes Qt Test skip the test functions, so none of them runs without a
        // connection.
        QVERIFY2(!test::Installation::templateFile().isEmpty(), "the account-set template was not built");
        makeAccountSet(QStringLiteral("DBMATSTORE"));
        conn_ = std::make_unique<Connection>(open());
        conn_->exec("INSERT INTO Gy_UnitSet (UnitCode, UnitName) VALUES ('01', '张'), ('02', '令'), ('03', '箱')");
        conn_->exec("INSERT INTO Kf_InvSort (InvSortCode, InvSortName, ParentCode, EndFlag) VALUES "
                    "('01', '纸张', '', '1')");
        conn_->exec("INSERT INTO Gy_Warehouse (WhCode, WhName) VALUES ('01', '纸张库')");
    }
    void cleanupTestCase()
    {
        // The connection is closed before inst_ is released, so it does not outlive what it was
        // opened on.
        conn_.reset();
        inst_.reset();
    }

    // With stock on hand (kept in the main unit and in the auxiliary unit 02)
    // the main unit, the batch and shelf-life flags and, when the units are
    // written, the rate of a unit the stock is kept in refuse the change with
    // its kind, and nothing is written; any other change is stored whole.
    void stockOnHand_data()
    {
        QTest::addColumn<QString>("unit");
        QTest::addColumn<bool>("batches");
        QTest::addColumn<bool>("shelfLife");
        QTest::addColumn<Units>("units");
        QTest::addColumn<qorv::material::StockRefusal>("refusal");
        QTest::addColumn<QString>("message");
        // The same unit row that stockOnHand stores: 02 at 500 to 1, the default. Writing it again
        // is therefore no change to the unit the stock is kept in.
        const QVector<UnitRow> kept {{"02", "令", 500, 1, true, ""}};
        const QVector<UnitRow> another {{"02", "令", 500, 1, true, ""}, {"03", "箱", 2000, 1, false, ""}};
        const QString head = QStringLiteral("此物料已有现存量,");
        QTest::newRow("other values") << "01" << false << false << Units(kept) << StockRefusal::None << "";
        QTest::newRow("a unit added") << "01" << false << false << Units(another) << StockRefusal::None << "";
        // No unit list is given, so the stored row for 02 must survive; compare the last row,
        // where an empty list would remove it and is refused.
        QTest::newRow("units not written") << "01" << false << false << Units() << StockRefusal::None << "";
        QTest::newRow("main unit") << "02" << false << false << Units(kept) << StockRefusal::MainUnit
                                   << head + "不能修改【主计量单位】!";
        QTest::newRow("batches") << "01" << true << false << Units(kept) << StockRefusal::Batches
                                 << head + "不能更改【批次管理】属性!";
        QTest::newRow("shelf life") << "01" << false << true << Units(kept) << StockRefusal::ShelfLife
                                    << head + "不能更改【保质期管理】属性!";
        // The rate 400 stands against the stored 500; everything else equals what is stored, so
        // only the rate can cause the refusal.
        QTest::newRow("rate of a kept unit")
            << "01" << false << false << Units(QVector<UnitRow> {{"02", "令", 400, 1, true, ""}})
            << StockRefusal::AuxiliaryUnit << head + "辅计量单位【02】不能删除或修改换算率!";
        QTest::newRow("kept unit removed")
            << "01" << false << false << Units(QVector<UnitRow> {}) << StockRefusal::AuxiliaryUnit
            << head + "辅计量单位【02】不能删除或修改换算率!";
    }
    void stockOnHand()
    {
        QFETCH(QString, unit);
        QFETCH(bool, batches);
        QFETCH(bool, shelfLife);
        QFETCH(Units, units);
        QFETCH(qorv::material::StockRefusal, refusal);
        QFETCH(QString, message);
        // Every data row inserts M1 afresh, so what the previous one left must go first, the rows
        // that refer to a material before the material.
        for (const char* t : {"Kf_NowQuan", "Gy_UnitConver", "Gy_Material"})
            conn_->exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
        conn_->exec("INSERT INTO Gy_Material (MNumber, MName, model, primaryunit, primaryunitname, invsortcode, "
                    "ispcgl, isbzqgl, IsAssiUnit) VALUES ('M1', '白卡纸', '', '01', '张', '01', 0, 0, 1)");
        conn_->exec("INSERT INTO Gy_UnitConver (mnumber, AssiUnitCode, AssiUnitName, ConverRate1, ConverRate2, "
                    "DefaultFlag) VALUES ('M1', '02', '令', 500, 1, 1)");
        // This row is what gives M1 stock on hand. Its AssiUnitCode ties the stock to unit 02,
        // while unit 03 has none and can be added freely.
        conn_->exec("INSERT INTO Kf_NowQuan (MNumber, WhCode, EndQuan, AssiUnitCode, AssiQuan) "
                    "VALUES ('M1', '01', 5, '02', 1)");

        MaterialWrite w;
        w.number = QStringLiteral("M1");
        // The name changes in every case, so it shows whether the save went through even where the
        // other columns equal the stored 01, 0 and 0.
        w.columns = {{QStringLiteral("MName"), QStringLiteral("白卡纸350g")},
                     {QStringLiteral("primaryunit"), unit},
                     {QStringLiteral("ispcgl"), batches ? 1 : 0},
                     {QStringLiteral("isbzqgl"), shelfLife ? 1 : 0}};
        w.units = units;
        // The card repeats the values put in w.columns; the two must agree, or the stock check
        // would judge other values than those being saved.
        const StockFields card {unit, unit == QLatin1String("01") ? QStringLiteral("张") : QStringLiteral("令"),
                                batches, shelfLife};
        const StockRefused r = updateMaterial(*conn_, w, card);
        QCOMPARE(r.kind, refusal);
        QCOMPARE(r.message, message);
        const bool written = refusal == StockRefusal::None;
        QCOMPARE(stored("SELECT MName FROM Gy_Material WHERE MNumber = 'M1'"),
                 written ? QStringLiteral("白卡纸350g") : QStringLiteral("白卡纸"));
        // The unit is 01 in every case: the accepted changes keep it, and the one that asks for 02
        // is refused.
        QCOMPARE(stored("SELECT primaryunit FROM Gy_Material WHERE MNumber = 'M1'"), QStringLiteral("01"));
        // A stored change leaves as many unit rows as it wrote, 2 for "a unit added". A refusal,
        // or a save without units, leaves the 1 inserted above.
        const int unitRows = written && units ? int(units->size()) : 1;
        QCOMPARE(stored("SELECT COUNT(*) FROM Gy_UnitConver WHERE mnumber = 'M1'").toInt(), unitRows);
    }

    // Without stock on hand the same switches are stored.
    void noStock()
    {
        for (const char* t : {"Kf_NowQuan", "Gy_UnitConver", "Gy_Material"})
            conn_->exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
        // M2 gets no row in Kf_NowQuan, which is the difference from the refused cases above.
        conn_->exec("INSERT INTO Gy_Material (MNumber, MName, model, primaryunit, primaryunitname, invsortcode, "
                    "ispcgl) VALUES ('M2', '胶版纸', '', '01', '张', '01', 0)");
        MaterialWrite w;
        w.number = QStringLiteral("M2");
        w.columns = {{QStringLiteral("primaryunit"), QStringLiteral("02")}, {QStringLiteral("ispcgl"), 1}};
        QCOMPARE(updateMaterial(*conn_, w, {QStringLiteral("02"), QStringLiteral("令"), true, false}).kind,
                 StockRefusal::None);
        QCOMPARE(stored("SELECT primaryunit FROM Gy_Material WHERE MNumber = 'M2'"), QStringLiteral("02"));
        QCOMPARE(stored("SELECT ispcgl FROM Gy_Material WHERE MNumber = 'M2'").toInt(), 1);
    }

    // A mend: the auxiliary units are written inside the material's transaction, so a save that
    // fails after them (at its lubricant record) keeps none of them: a new material leaves no
    // unit rows of a material never stored, a change leaves the units it had.
    void unitsMendedInsideTheSave_data()
    {
        QTest::addColumn<bool>("newMaterial");
        QTest::newRow("new material") << true;
        QTest::newRow("changed material") << false;
    }
    void unitsMendedInsideTheSave()
    {
        QFETCH(bool, newMaterial);
        for (const char* t : {"Kf_NowQuan", "Gy_UnitConver", "Gy_Material", "Dev_LubricateCord"})
            conn_->exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
        if (!newMaterial) {
            conn_->exec("INSERT INTO Gy_Material (MNumber, MName, model, primaryunit, primaryunitname, invsortcode, "
                        "ispcgl) VALUES ('M3', '铜版纸', '', '01', '张', '01', 0)");
            conn_->exec("INSERT INTO Gy_UnitConver (mnumber, AssiUnitCode, AssiUnitName, ConverRate1, ConverRate2, "
                        "DefaultFlag) VALUES ('M3', '02', '令', 500, 1, 1)");
        }
        // Makes the save fail at its insert into Dev_LubricateCord. In SQLite, ABORT undoes just
        // the failing statement and leaves the transaction open, so the earlier writes disappear
        // only if the save rolls back. PostgreSQL needs a function for the trigger to call,
        // created first.
        if (conn_->isSqlite()) {
            conn_->exec("CREATE TRIGGER tst_refuse BEFORE INSERT ON Dev_LubricateCord "
                        "BEGIN SELECT RAISE(ABORT, 'refused'); END");
        } else {
            conn_->exec("CREATE FUNCTION tst_refuse() RETURNS trigger AS $$ BEGIN RAISE EXCEPTION 'refused'; END $$ "
                        "LANGUAGE plpgsql");
            conn_->exec("CREATE TRIGGER tst_refuse BEFORE INSERT ON Dev_LubricateCord "
                        "FOR EACH ROW EXECUTE FUNCTION tst_refuse()");
        }
        // Runs also when a failed check returns early; a trigger left behind would make the next
        // data row's CREATE TRIGGER fail. In PostgreSQL the trigger goes before the function it
        // depends on.
        const auto dropTrigger = qScopeGuard([this] {
            if (conn_->isSqlite()) {
                conn_->exec("DROP TRIGGER tst_refuse");
            } else {
                conn_->exec("DROP TRIGGER tst_refuse ON Dev_LubricateCord");
                conn_->exec("DROP FUNCTION tst_refuse()");
            }
        });
        MaterialWrite w;
        w.number = QStringLiteral("M3");
        w.columns = {{QStringLiteral("MName"), QStringLiteral("润滑油")}};
        // A new material brings its key and required codes as columns; a change finds its row by
        // w.number.
        if (newMaterial)
            w.columns << QPair<QString, QVariant> {QStringLiteral("MNumber"), QStringLiteral("M3")}
                      << QPair<QString, QVariant> {QStringLiteral("primaryunit"), QStringLiteral("01")}
                      << QPair<QString, QVariant> {QStringLiteral("invsortcode"), QStringLiteral("01")};
        // Both rows differ from the stored 02 at 500, so a leaked write would show as 02|400 and
        // 03|2000. With no stock on hand, the new rate is not itself a reason for refusal.
        w.units = QVector<UnitRow> {{"02", "令", 400, 1, true, ""}, {"03", "箱", 2000, 1, false, ""}};
        w.linksWorkOrder = true;
        // Leads the save to the lubricant record, where the trigger stops it.
        w.lubricant = true;
        w.lubricantName = QStringLiteral("润滑油");
        w.lubricantModel = QStringLiteral("L-1");
        if (newMaterial)
            QVERIFY_THROWS_EXCEPTION(DbError, insertMaterial(*conn_, w));
        else
            QVERIFY_THROWS_EXCEPTION(DbError, updateMaterial(*conn_, w, {QStringLiteral("01"), QStringLiteral("张")}));
        // The old name shows that the material's own row was rolled back too, not just its units.
        QCOMPARE(stored("SELECT MName FROM Gy_Material WHERE MNumber = 'M3'"),
                 newMaterial ? QString() : QStringLiteral("铜版纸"));
        // Code and rate are joined into one text per row, in code order, so a single comparison
        // covers the number of rows, their codes and their rates.
        QStringList units;
        for (const Row& r : conn_->query(QStringLiteral("SELECT AssiUnitCode, ConverRate1 FROM Gy_UnitConver "
                                                        "WHERE mnumber = 'M3' ORDER BY AssiUnitCode")))
            units << r.string("AssiUnitCode").trimmed() + QLatin1Char('|') + QString::number(r.toDouble("ConverRate1"));
        QCOMPARE(units, newMaterial ? QStringList {} : QStringList {QStringLiteral("02|500")});
    }
};

// Runs the tests under a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TstMaterialStore)
#include "tst_material_store.moc"
