#pragma once

// Stock figures written by hand, plainer than the statements the suite sends: the monthly
// report's figures per material and grade, and one material's ledger. Both read the posted lines
// of warehouse W1 (a posting row of the document exists). The worksmonth bench still sends them;
// the balance bench's bares send the suite's own recorded statements instead.

#include <QDate>
#include <QString>
#include <QVariantList>

namespace qorv::bench {

// The report's figures per material and grade: the month's opening, receipts and issues of the
// posted lines up to the month's end, grouped, then the names of the material. Parameters: the
// month's first day three times, the day after its end.
inline const char* const bareReportStatement =
    "SELECT g.*, m.MName, m.model, m.primaryunitname FROM (SELECT s.MNumber, s.GradeCode, "
    "SUM(CASE WHEN h.BillDate < ? THEN COALESCE(s.FactReceiptQuan, 0) - COALESCE(s.FactIssueQuan, 0) ELSE 0 END) AS o, "
    "SUM(CASE WHEN h.BillDate >= ? THEN COALESCE(s.FactReceiptQuan, 0) ELSE 0 END) AS r, "
    "SUM(CASE WHEN h.BillDate >= ? THEN COALESCE(s.FactIssueQuan, 0) ELSE 0 END) AS i "
    "FROM Gy_InOutSub s JOIN Gy_InOutMain h ON h.InOutMainID = s.InOutMainID "
    "WHERE h.BillDate < ? AND h.WhCode IN ('W1') "
    "AND EXISTS (SELECT 1 FROM Kf_NowQuanMove p WHERE p.InOutMainID = h.InOutMainID) "
    "GROUP BY s.MNumber, s.GradeCode) g LEFT JOIN Gy_Material m ON m.MNumber = g.MNumber "
    "ORDER BY g.MNumber, g.GradeCode";

// One material's ledger: every movement a ledger line shows up to the month's end in period,
// date and document order (the opening is summed from those before the month in the same loop):
// its posted lines, the managers' corrections (their period from the calendar) and the opening
// stock the initialisation carried in, each with the columns a line shows (period, date, ids,
// kind and number, receipt/issue class, business type, quantities and assist quantities); the
// material's names are read once beside it (bareLedgerNames). Parameters: bareLedgerParams.
inline const char* const bareLedgerStatement =
    "SELECT h.kjYear * 100 + h.Period AS YP, h.BillDate, h.InOutMainID, s.InOutSubID, h.BillCode, h.BillNum, "
    "h.InOutClassCode, h.OperType, COALESCE(s.FactReceiptQuan, 0) AS r, COALESCE(s.FactIssueQuan, 0) AS i, "
    "COALESCE(s.AssiReceiptQuan, 0) AS ar, COALESCE(s.AssiIssueQuan, 0) AS ai "
    "FROM Gy_InOutSub s JOIN Gy_InOutMain h ON h.InOutMainID = s.InOutMainID "
    "WHERE s.MNumber = ? AND h.BillDate < ? AND h.WhCode IN ('W1') "
    "AND EXISTS (SELECT 1 FROM Kf_NowQuanMove p WHERE p.InOutMainID = h.InOutMainID) "
    "UNION ALL SELECT COALESCE((SELECT MAX(k.KjYear * 100 + k.Period) FROM Gy_kjrlb k WHERE k.qsrq <= a.AdjustTime), 0), "
    "a.AdjustTime, 0, a.AdjustID, '', '', '', '', CASE WHEN a.Quan > 0 THEN a.Quan ELSE 0 END, "
    "CASE WHEN a.Quan < 0 THEN -a.Quan ELSE 0 END, CASE WHEN a.AssiQuan > 0 THEN a.AssiQuan ELSE 0 END, "
    "CASE WHEN a.AssiQuan < 0 THEN -a.AssiQuan ELSE 0 END "
    "FROM Kf_NowQuanAdjust a WHERE a.MNumber = ? AND a.AdjustTime < ? AND a.WhCode IN ('W1') "
    "UNION ALL SELECT 0, NULL, 0, o.StartSubId, '', '', '', '', COALESCE(o.Quan, 0), 0, COALESCE(o.AssiQuan, 0), 0 "
    "FROM Kf_StartSub o JOIN KF_StartMain m ON m.StartMainId = o.StartMainId "
    "WHERE o.MNumber = ? AND m.WhCode IN ('W1') AND EXISTS (SELECT 1 FROM Gy_AccInformation WHERE SystemCode = 'KF' "
    "AND ItemCode = 'KFStartIntoQuan' AND ItemValue = '1') "
    "ORDER BY 1, 2, 3, 4";

// The ledger statement's parameters: the material and the day after the month's end.
inline QVariantList bareLedgerParams(const QString& material, const QDate& dayAfter)
{
    return {material, dayAfter, material, dayAfter, material};
}

// The material's names a ledger page shows. Parameter: the material.
inline const char* const bareLedgerNames = "SELECT MName, model, primaryunitname FROM Gy_Material WHERE MNumber = ?";

}   // namespace qorv::bench
