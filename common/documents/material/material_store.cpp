/*
 * Reads and writes the Gy_Material row together with the records that hang on it. insertMaterial
 * and updateMaterial build their statement from the column list of a MaterialWrite, then call the
 * same helpers for the units, the work order and the lubricant, all before one commit. The helpers
 * open no transaction and rely on the caller's. updateMaterial first asks refuseStockChanges,
 * which locks the stored row, and writes only when nothing is refused. The remaining functions are
 * lookups, apart from materialInUse, which tries a delete and takes it back.
 */
#include "common/documents/material/material_store.h"

#include "platform/compat/numbers.h"
#include "platform/db/db_error.h"
#include "platform/db/transaction.h"

#include <QStringList>

namespace qorv::material {

namespace {

// A stored value read as a number the way a numeric prefix is read.
double numberOf(const QVariant& v)
{
    // A null counts as 0, so a flag that was never set compares equal to an unticked box.
    if (v.isNull() || !v.isValid())
        return 0;
    return Val(v.toString());
}

// The material's unit rows replaced, inside the caller's transaction.
void writeUnits(Connection& conn, const QString& number, const QVector<UnitRow>& units)
{
    // All rows go first, so a unit missing from `units` is removed and an empty list leaves the
    // material with none. Without this step, units already stored would be inserted a second time.
    conn.exec(QStringLiteral("DELETE FROM Gy_UnitConver WHERE mnumber = ?"), {number});
    for (const UnitRow& u : units)
        conn.exec(QStringLiteral("INSERT INTO Gy_UnitConver (mnumber, AssiUnitCode, AssiUnitName, ConverRate1, "
                                 "ConverRate2, DefaultFlag, PackageMNumber) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                  {number, u.code, u.name, u.rate1, u.rate2, u.isDefault ? 1 : 0, u.packageNumber});
}

void writeWorkOrderAndLubricant(Connection& conn, const MaterialWrite& w, bool newMaterial)
{
    // This switch covers the lubricant part too: without it `w.lubricant` has no effect and an
    // existing record stays.
    if (!w.linksWorkOrder)
        return;
    // The order is given this material's number. An order number that matches no row changes
    // nothing and is not reported.
    if (!w.workOrder.isEmpty())
        conn.exec(QStringLiteral("UPDATE YW_printGD SET wlbh = ? WHERE scdh = ?"), {w.number, w.workOrder});
    if (w.lubricant) {
        // One parameter list serves both statements, which is why the INSERT names LubricateCode
        // last, as the UPDATE has it in its WHERE. The INSERT runs only when the UPDATE met no
        // row.
        const QVariantList nameModel {w.lubricantName, w.lubricantModel, w.number};
        if (conn.exec(QStringLiteral("UPDATE Dev_LubricateCord SET LubricateName = ?, LubricateModel = ? "
                                     "WHERE LubricateCode = ?"),
                      nameModel)
            == 0)
            conn.exec(QStringLiteral("INSERT INTO Dev_LubricateCord (LubricateName, LubricateModel, LubricateCode) "
                                     "VALUES (?, ?, ?)"),
                      nameModel);
    } else if (!newMaterial) {
        // A stored material that is no longer a lubricant loses its record.
        conn.exec(QStringLiteral("DELETE FROM Dev_LubricateCord WHERE LubricateCode = ?"), {w.number});
    }
}

// Stored stock is counted in the material's main unit, by batch when batches
// are kept, with expiry dates when the shelf life is kept, and in auxiliary
// units at their rates: none of these may change while the material has
// stock on hand. Runs inside the save's transaction on the stored row.
StockRefused refuseStockChanges(Connection& conn, const MaterialWrite& w, const StockFields& card)
{
    const RecordSet stored = conn.lockForUpdate(
        QStringLiteral("SELECT primaryunit, primaryunitname, ispcgl, isbzqgl FROM Gy_Material WHERE MNumber = ?"),
        {w.number});
    // No stored row means nothing to protect, so this is not a refusal.
    if (stored.isEmpty())
        return {};
    // Each stock row is tested by itself, and negative quantities count: rows of 5 and -5 are
    // stock on hand although they add up to 0. Rows with both quantities at 0 do not block a
    // change.
    const bool stock = conn.scalar(QStringLiteral("SELECT COUNT(*) FROM Kf_NowQuan WHERE MNumber = ? "
                                                  "AND (EndQuan <> 0 OR AssiQuan <> 0)"),
                                   {w.number})
                           .toInt()
        > 0;
    if (!stock)
        return {};
    // Only the stored side is trimmed here, so the card's unit code and name must arrive trimmed,
    // or an unchanged unit would look changed. The first difference found is the one reported.
    const Row r = stored.first();
    const QString head = QStringLiteral("此物料已有现存量,");
    if (r.string("primaryunit").trimmed() != card.primaryUnit
        || r.string("primaryunitname").trimmed() != card.primaryUnitName)
        return {StockRefusal::MainUnit, head + QStringLiteral("不能修改【主计量单位】!")};
    // Compared as yes or no: any stored number other than 0 equals a ticked box.
    if ((numberOf(r.value("ispcgl")) != 0) != card.batches)
        return {StockRefusal::Batches, head + QStringLiteral("不能更改【批次管理】属性!")};
    if ((numberOf(r.value("isbzqgl")) != 0) != card.shelfLife)
        return {StockRefusal::ShelfLife, head + QStringLiteral("不能更改【保质期管理】属性!")};
    // Without `units` the save leaves Gy_UnitConver alone, so the rates cannot change.
    if (!w.units)
        return {};
    // Auxiliary units that stock is kept in keep their rates.
    const RecordSet used = conn.query(
        QStringLiteral("SELECT DISTINCT q.AssiUnitCode, u.ConverRate1, u.ConverRate2 FROM Kf_NowQuan q "
                       "LEFT JOIN Gy_UnitConver u ON u.mnumber = q.MNumber AND u.AssiUnitCode = q.AssiUnitCode "
                       "WHERE q.MNumber = ? AND q.AssiUnitCode <> '' AND (q.EndQuan <> 0 OR q.AssiQuan <> 0)"),
        {w.number});
    for (const Row& u : used) {
        const QString code = u.string("AssiUnitCode").trimmed();
        const UnitRow* row = nullptr;
        // The card's codes are compared as they are with the trimmed stored code, so they too must
        // come trimmed.
        for (const UnitRow& k : *w.units)
            if (k.code == code) {
                row = &k;
                break;
            }
        // Numerator and denominator are compared one by one, not as a ratio: 1 and 10 changed to 2
        // and 20 is refused. Units without stock may be added, changed or dropped, and a unit in
        // use may still change its name, default flag or package number.
        if (!row || row->rate1 != u.toDouble("ConverRate1") || row->rate2 != u.toDouble("ConverRate2"))
            return {StockRefusal::AuxiliaryUnit,
                    head + QStringLiteral("辅计量单位【%1】不能删除或修改换算率!").arg(code)};
    }
    return {};
}

}   // namespace

void insertMaterial(Connection& conn, const MaterialWrite& w)
{
    Transaction tx(conn);
    QStringList columns, marks;
    QVariantList params;
    // The three lists grow in step, so each mark meets the value of its column. The number must be
    // among `w.columns`, since `w.number` is used only for the units, the work order and the
    // lubricant.
    for (const auto& [column, value] : w.columns) {
        columns << column;
        marks << QStringLiteral("?");
        params << value;
    }
    // A number stored meanwhile by another workstation fails at the key.
    conn.exec(QStringLiteral("INSERT INTO Gy_Material (%1) VALUES (%2)")
                  .arg(columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
              params);
    if (w.units)
        writeUnits(conn, w.number, *w.units);
    writeWorkOrderAndLubricant(conn, w, true);
    tx.commit();
}

StockRefused updateMaterial(Connection& conn, const MaterialWrite& w, const StockFields& card)
{
    Transaction tx(conn);
    const StockRefused refused = refuseStockChanges(conn, w, card);
    // Up to here the transaction has only read and locked; returning without a commit writes
    // nothing.
    if (refused.kind != StockRefusal::None)
        return refused;
    QStringList sets;
    QVariantList params;
    for (const auto& [column, value] : w.columns) {
        sets << column + QStringLiteral(" = ?");
        params << value;
    }
    // The number comes after the values because the mark of the WHERE is the last one. `w.columns`
    // must not be empty, or the SET would have nothing to set.
    params << w.number;
    conn.exec(QStringLiteral("UPDATE Gy_Material SET %1 WHERE MNumber = ?").arg(sets.join(QStringLiteral(", "))),
              params);
    if (w.units)
        writeUnits(conn, w.number, *w.units);
    writeWorkOrderAndLubricant(conn, w, false);
    tx.commit();
    return {};
}

void saveUnits(Connection& conn, const QString& number, const QVector<UnitRow>& units)
{
    Transaction tx(conn);
    writeUnits(conn, number, units);
    tx.commit();
}

std::optional<QString> deleteMaterial(Connection& conn, const QString& number)
{
    Transaction tx(conn);
    // Read under the write lock, so that a work order saved meanwhile is seen.
    const RecordSet orders =
        conn.query(QStringLiteral("SELECT scdh, wlbh FROM YW_printGD WHERE wlbh = ? ORDER BY scdh"), {number}, 1);
    if (!orders.isEmpty()) {
        // The record set is read after the rollback, so it must hold its row independently of the
        // transaction.
        tx.rollback();
        return orders.first().string("scdh").trimmed();
    }
    // The dependent rows go first and the material last. If another table still refers to the
    // material, the last delete throws and the earlier two are not committed either.
    conn.exec(QStringLiteral("DELETE FROM Dev_LubricateCord WHERE LubricateCode = ?"), {number});
    conn.exec(QStringLiteral("DELETE FROM Gy_UnitConver WHERE mnumber = ?"), {number});
    conn.exec(QStringLiteral("DELETE FROM Gy_Material WHERE MNumber = ?"), {number});
    tx.commit();
    return std::nullopt;
}

bool materialInUse(Connection& conn, const QString& number, bool& unknown)
{
    // Cleared first so that a value left by the caller does not survive. A false answer means "not
    // in use" only while this stays false.
    unknown = false;
    try {
        // The two counts come before the trial delete and spare it when either finds something.
        // Any stock row counts here, even one with quantities of 0, unlike in refuseStockChanges.
        if (conn.scalar(QStringLiteral("SELECT COUNT(*) FROM YW_printGD WHERE wlbh = ?"), {number}).toInt() > 0
            || conn.scalar(QStringLiteral("SELECT COUNT(*) FROM Kf_NowQuan WHERE MNumber = ?"), {number}).toInt() > 0)
            return true;
        // The delete is really carried out, so that the engine itself checks the references; both
        // outcomes roll it back.
        Transaction probe(conn);
        try {
            conn.exec(QStringLiteral("DELETE FROM Gy_Material WHERE MNumber = ?"), {number});
        } catch (const DbError& e) {
            probe.rollback();
            if (e.kind() == DbError::ForeignKeyViolation)
                return true;
            unknown = true;
            return false;
        }
        probe.rollback();
        return false;
    } catch (const DbError&) {
        // Reached when a count, the start of the probe or a rollback fails.
        unknown = true;
        return false;
    }
}

RecordSet materialCard(Connection& conn, const QString& number)
{
    return conn.query(QStringLiteral("SELECT * FROM Gy_V_material WHERE MNumber = ?"), {number}, 1);
}

RecordSet materialUnits(Connection& conn, const QString& number)
{
    return conn.query(QStringLiteral("SELECT * FROM Gy_V_UnitConver WHERE mnumber = ? ORDER BY assiUnitcode"),
                      {number});
}

bool numberTaken(Connection& conn, const QString& number)
{
    return conn.scalar(QStringLiteral("SELECT COUNT(*) FROM Gy_Material WHERE MNumber = ?"), {number}).toInt() > 0;
}

bool nameTaken(Connection& conn, const std::optional<QString>& exceptNumber, const QString& name, const QString& model,
               const QString& sort, const std::optional<QString>& unitName)
{
    // Marks and parameters are added in the same order. With both options set the values are the
    // excepted number, name, model, class and unit name.
    QString sql = QStringLiteral("SELECT COUNT(*) FROM Gy_Material WHERE ");
    QVariantList params;
    if (exceptNumber) {
        sql += QStringLiteral("MNumber <> ? AND ");
        params << *exceptNumber;
    }
    // A stored class of null is matched by an empty `sort`.
    sql += QStringLiteral("MName = ? AND model = ? AND COALESCE(invsortcode, '') = ?");
    params << name << model << sort;
    if (unitName) {
        sql += QStringLiteral(" AND primaryunitname = ?");
        params << *unitName;
    }
    return conn.scalar(sql, params).toInt() > 0;
}

bool sortNotLast(Connection& conn, const QString& sort)
{
    // False has two meanings: the class is a last-level one, or there is no such class. A null
    // EndFlag also gives false, as the comparison with null does not hold.
    return conn.scalar(QStringLiteral("SELECT COUNT(*) FROM Kf_InvSort WHERE InvSortCode = ? AND EndFlag <> 1"), {sort})
               .toInt()
        > 0;
}

namespace {

// The code and name of the row whose code is `code`, both trimmed; none when there is no such row.
std::optional<QPair<QString, QString>> codeAndName(Connection& conn, const QString& sql, const QString& code)
{
    // `sql` must have one mark, for the code, and select the code first and the name second. The
    // code handed back is the stored one, not the one asked for.
    const RecordSet rs = conn.query(sql, {code}, 1);
    if (rs.isEmpty())
        return std::nullopt;
    return QPair<QString, QString>(rs.first().value(0).toString().trimmed(), rs.first().value(1).toString().trimmed());
}

}   // namespace

std::optional<QPair<QString, QString>> unitOfMeasure(Connection& conn, const QString& code)
{
    return codeAndName(conn, QStringLiteral("SELECT UnitCode, UnitName FROM Gy_UnitSet WHERE UnitCode = ?"), code);
}

std::optional<QPair<QString, QString>> materialName(Connection& conn, const QString& number)
{
    return codeAndName(conn, QStringLiteral("SELECT MNumber, MName FROM Gy_Material WHERE MNumber = ?"), number);
}

QString greatestNumber(Connection& conn, const QString& prefix)
{
    // MAX compares the numbers as text: M9 is greater than M10, so the result is the highest
    // serial only among numbers of equal length.
    const QVariant max =
        conn.scalar(QStringLiteral("SELECT MAX(MNumber) AS MaxNumber FROM Gy_Material WHERE MNumber LIKE ?"),
                    {prefix + QStringLiteral("%")});
    // MAX over no rows yields a null, which becomes the empty text.
    return max.isNull() ? QString() : max.toString().trimmed();
}

QStringList materialNumbers(Connection& conn)
{
    QStringList numbers;
    conn.forEachRow(QStringLiteral("SELECT MNumber FROM Gy_Material ORDER BY MNumber"), {}, [&numbers](const Row& r) {
        numbers.append(r.string("MNumber").trimmed());
        // True asks for the next row; false would end the reading early.
        return true;
    });
    return numbers;
}

}   // namespace qorv::material
