#pragma once

// The stock figures of the balance benchmarks written plainly, the statements their bare
// baselines send: the monthly report's figures per material and grade, and one material's
// ledger. Both read the posted lines of warehouse W1 (a posting row of the document exists).

namespace qorv::bench {

// The report's figures per material and grade: the month's opening, receipts and issues of the
// posted lines up to the month's end, grouped, then the names of the material. Parameters: the
// month's first day three times, the day after its end.
inline const char *const bareReportStatement =
    "SELECT g.*, m.MName, m.model, m.primaryunitname FROM (SELECT s.MNumber, s.GradeCode, "
    "SUM(CASE WHEN h.BillDate < ? THEN COALESCE(s.FactReceiptQuan, 0) - COALESCE(s.FactIssueQuan, 0) ELSE 0 END) AS o, "
    "SUM(CASE WHEN h.BillDate >= ? THEN COALESCE(s.FactReceiptQuan, 0) ELSE 0 END) AS r, "
    "SUM(CASE WHEN h.BillDate >= ? THEN COALESCE(s.FactIssueQuan, 0) ELSE 0 END) AS i "
    "FROM Gy_InOutSub s JOIN Gy_InOutMain h ON h.InOutMainID = s.InOutMainID "
    "WHERE h.BillDate < ? AND h.WhCode IN ('W1') "
    "AND EXISTS (SELECT 1 FROM Kf_NowQuanMove p WHERE p.InOutMainID = h.InOutMainID) "
    "GROUP BY s.MNumber, s.GradeCode) g LEFT JOIN Gy_Material m ON m.MNumber = g.MNumber "
    "ORDER BY g.MNumber, g.GradeCode";

// One material's ledger: its posted lines up to the month's end in document order (the opening
// is summed from those before the month in the same loop). Parameters: the material, the day
// after the month's end.
inline const char *const bareLedgerStatement =
    "SELECT h.kjYear * 100 + h.Period AS YP, h.BillDate, h.InOutMainID, s.InOutSubID, h.BillCode, h.BillNum, "
    "COALESCE(s.FactReceiptQuan, 0) AS r, COALESCE(s.FactIssueQuan, 0) AS i "
    "FROM Gy_InOutSub s JOIN Gy_InOutMain h ON h.InOutMainID = s.InOutMainID "
    "WHERE s.MNumber = ? AND h.BillDate < ? AND h.WhCode IN ('W1') "
    "AND EXISTS (SELECT 1 FROM Kf_NowQuanMove p WHERE p.InOutMainID = h.InOutMainID) "
    "ORDER BY YP, h.BillDate, h.InOutMainID, s.InOutSubID";

} // namespace qorv::bench
