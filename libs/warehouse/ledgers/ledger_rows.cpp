/*
 * Reads the stock tables for the ledgers and the journal, each function being one fixed SELECT run
 * on the caller's connection. Short results come back whole as a RecordSet; larger ones go row by
 * row to the caller's visitor, which picks columns by position or name, so the order of the
 * selected columns is part of each function's contract. No state is kept between calls, and codes
 * and names are passed on as stored, leaving trimming to the caller.
 */
#include "libs/warehouse/ledgers/ledger_rows.h"

#include <QStringList>

namespace qorv::stockvale {

std::optional<QString> stockDocumentKind(Connection& conn, qint64 id)
{
    const RecordSet head =
        conn.query(QStringLiteral("SELECT InOutMainID, BillCode FROM Gy_InOutMain WHERE InOutMainID = ?"), {id});
    // No row means the document is gone; a row with an empty BillCode still gives a value, so
    // callers can tell the two apart.
    if (head.isEmpty())
        return std::nullopt;
    return head.first().string("BillCode");
}

RecordSet openingPeriods(Connection& conn, int year)
{
    return conn.query(QStringLiteral("SELECT Period FROM Gy_kjrlb WHERE beginflag = 1 AND KjYear = ? ORDER BY Period"),
                      {year});
}

void eachAreaName(Connection& conn, const RowVisitor& onRow)
{
    conn.eachRow(QStringLiteral("SELECT MArea, MAreaName FROM KF_MArea"), {}, onRow);
}

void eachAuxiliaryUnitName(Connection& conn, const RowVisitor& onRow)
{
    conn.eachRow(QStringLiteral("SELECT mnumber, AssiUnitCode, AssiUnitName FROM Gy_UnitConver"), {}, onRow);
}

void eachMaterialClassName(Connection& conn, const RowVisitor& onRow)
{
    // This is an inner join: a material whose InvSortCode matches no class gives no row, and the
    // caller's lookup then finds no name.
    conn.eachRow(QStringLiteral("SELECT m.MNumber, c.InvSortName FROM Gy_Material m "
                                "JOIN Kf_InvSort c ON c.InvSortCode = m.InvSortCode"),
                 {}, onRow);
}

void eachDefaultUnitRate(Connection& conn, const RowVisitor& onRow)
{
    conn.eachRow(QStringLiteral("SELECT mnumber, ConverRate1, ConverRate2 FROM Gy_UnitConver WHERE DefaultFlag = 1"),
                 {}, onRow);
}

void eachLineCodes(Connection& conn, const QList<QPair<qint64, qint64>>& lines, const RowVisitor& onRow)
{
    // The list must not be empty, or the statement would end at its WHERE. Marks and parameters
    // grow together, two per line: three lines give three bracketed pairs and six parameters.
    QStringList marks;
    QVariantList params;
    for (const auto& [document, line] : lines) {
        marks << QStringLiteral("(InOutMainID = ? AND InOutSubID = ?)");
        params << document << line;
    }
    conn.eachRow(QStringLiteral("SELECT InOutMainID, InOutSubID, MNumber, MArea, AssiUnitCode FROM Gy_InOutSub WHERE ")
                     + marks.join(QStringLiteral(" OR ")),
                 params, onRow);
}

void eachDocumentFields(Connection& conn, const QList<qint64>& ids, const RowVisitor& onRow)
{
    // At least one id is needed, since the list in IN (...) gets one mark per id. The left joins
    // keep a document whose warehouse, class, department or person has no match.
    QVariantList params;
    for (qint64 id : ids)
        params << id;
    conn.eachRow(
        QStringLiteral("SELECT h.InOutMainID, w.WhName, c.InOutClassName, h.OperType, d.DeptName, p.PersonName, "
                       "h.Maker, h.KFChecker, h.OperbillNum FROM Gy_InOutMain h "
                       "LEFT JOIN Gy_Warehouse w ON w.WhCode = h.WhCode "
                       "LEFT JOIN Gy_InOutClass c ON c.InOutClassCode = h.InOutClassCode "
                       "LEFT JOIN Gy_Department d ON d.DeptCode = h.DeptCode "
                       "LEFT JOIN Gy_Person p ON p.PersonCode = h.PersonCode WHERE h.InOutMainID IN (")
            + QStringList(int(ids.size()), QStringLiteral("?")).join(QStringLiteral(", ")) + QLatin1Char(')'),
        params, onRow);
}

RecordSet defaultAuxiliaryUnits(Connection& conn, const QString& material)
{
    return conn.query(QStringLiteral("SELECT AssiUnitName FROM Gy_UnitConver WHERE mnumber = ? AND DefaultFlag = 1"),
                      {material});
}

}   // namespace qorv::stockvale
