/*
 * Supplies the formula dialog with its user function notes and with the items of each kind. The
 * queries sit in one array indexed by kind, and their shared column names A, B and CodeLevel let
 * the caller treat all kinds alike. Kinds without levels of their own report level 1 for every
 * row.
 */
#include "libs/base/formula/formula_gen_store.h"

namespace qorv::rootvale {

namespace {

// The query of each item kind: code as A, name as B, level as CodeLevel.
const char* const kKindQueries[kFormulaItemKinds] = {
    "SELECT InvSortCode AS A, InvSortName AS B, CodeLevel FROM Kf_InvSort ORDER BY InvSortCode",
    "SELECT MNumber AS A, MName AS B, 1 AS CodeLevel FROM kf_V_invsort WHERE BudgetFlag = '1' ORDER BY MNumber",
    "SELECT Ccode AS A, Cname AS B, CodeLevel FROM Cwzz_AccCode ORDER BY Ccode",
    "SELECT DeptCode AS A, DeptName AS B, CodeLevel FROM Gy_Department ORDER BY DeptCode",
    "SELECT ObjectCode AS A, ObjectName AS B, 1 AS CodeLevel FROM Cb_Object ORDER BY ObjectCode",
    "SELECT FeeCode AS A, FeeName AS B, 1 AS CodeLevel FROM CB_FeeItem ORDER BY FeeCode",
    "SELECT AssItemCode AS A, AssItemName AS B, 1 AS CodeLevel FROM CB_AssComputeItem ORDER BY AssItemCode",
    "SELECT ZBCode AS A, ZBName AS B, 1 AS CodeLevel FROM ZB_Item ORDER BY ZBCode",
    "SELECT ReportItemCode AS A, ReportItemName AS B, 1 AS CodeLevel FROM Cwfx_ReportItem ORDER BY ReportItemCode",
    "SELECT CashFlowCode AS A, CashFlowName AS B, 1 AS CodeLevel FROM Cwzz_CashFlowItem ORDER BY CashFlowCode",
    "SELECT DPAnlyItemCode AS A, DPAnlyItemName AS B, 1 AS CodeLevel FROM Cwfx_DPAnlyItem ORDER BY DPAnlyItemCode",
};

}   // namespace

RecordSet userFunctionNotes(Connection& conn)
{
    // There is no ORDER BY, so the order of the rows is left to the database.
    return conn.query(QStringLiteral("SELECT FnAlias, FnNote, FnComment, FnExample FROM cwzz_UserDefineFn"));
}

// The kind is used directly as the array index, so the array must keep the order of the dialog's
// kind list; 2 reads the accounts of Cwzz_AccCode.
RecordSet formulaItems(Connection& conn, int kind) { return conn.query(QString::fromLatin1(kKindQueries[kind])); }

}   // namespace qorv::rootvale
