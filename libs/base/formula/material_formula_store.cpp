/*
 * Lists, saves and deletes the formula lines of materials, and looks up a material in use for a
 * new line. Lines are identified by MID, where 0 means not stored yet.
 */
#include "libs/base/formula/material_formula_store.h"

#include "platform/db/connection.h"
#include "platform/db/transaction.h"

namespace qorv::rootvale {

QVector<FormulaLine> materialFormulas(Connection& conn)
{
    QVector<FormulaLine> out;
    // The LEFT JOIN keeps a line whose material is no longer in Gy_Material; its name has no value
    // then.
    for (const Row& r : conn.query(QStringLiteral("SELECT f.MID, f.Mnumber, f.FormulaStr, m.MName FROM "
                                                  "Gy_MaterialFormula f LEFT JOIN Gy_Material m ON m.MNumber = "
                                                  "f.Mnumber ORDER BY f.MID")))
        out.append({r.value("MID").toLongLong(), r.string("Mnumber").trimmed(), r.string("MName").trimmed(),
                    r.string("FormulaStr").trimmed()});
    return out;
}

std::optional<QPair<QString, QString>> activeMaterial(Connection& conn, const QString& numberOrName)
{
    const RecordSet found = conn.query(
        QStringLiteral("SELECT MNumber, MName FROM Gy_Material WHERE stopflag = 0 AND (MNumber = ? OR MName = ?)"),
        {numberOrName, numberOrName});
    // A stopped material ends here too, just like an unknown one.
    if (found.isEmpty())
        return std::nullopt;
    return QPair<QString, QString>(found.first().string("MNumber").trimmed(), found.first().string("MName").trimmed());
}

qint64 saveMaterialFormula(Connection& conn, qint64 mid, const QString& number, const QString& formula)
{
    Transaction tx(conn);
    if (mid != 0) {
        // A line deleted meanwhile elsewhere is not written again.
        const RecordSet stored =
            conn.lockForUpdate(QStringLiteral("SELECT MID FROM Gy_MaterialFormula WHERE MID = ?"), {mid});
        // The row is read with a lock first, so that it cannot vanish between this check and the
        // update.
        if (!stored.isEmpty())
            conn.exec(QStringLiteral("UPDATE Gy_MaterialFormula SET Mnumber = ?, FormulaStr = ? WHERE MID = ?"),
                      {number, formula, mid});
        tx.commit();
        // The same mid comes back whether or not the line was still there.
        return mid;
    }
    conn.exec(QStringLiteral("INSERT INTO Gy_MaterialFormula (Mnumber, FormulaStr) VALUES (?, ?)"), {number, formula});
    // The new MID is read on the same connection directly after the insert, before another
    // statement can change it.
    const qint64 newMid = conn.lastInsertId();
    tx.commit();
    return newMid;
}

void deleteMaterialFormula(Connection& conn, qint64 mid)
{
    Transaction tx(conn);
    // A mid that is already gone matches no row, and the call still succeeds.
    conn.exec(QStringLiteral("DELETE FROM Gy_MaterialFormula WHERE MID = ?"), {mid});
    tx.commit();
}

}   // namespace qorv::rootvale
