// The lookups of the warehouse windows' source boxes: the receipt notices of the consignment and
// opening purchase receipts, the inspection requests of a finished-product receipt and the
// delivery notes of one made from a finished-goods issue. The notices and the delivery notes are
// those of the operator's warehouses ("$", the login's operator code, bound by the lookup) and
// carry the column KF_SP_Xthelp narrows them by: the notice kind ("billcode") or the note kind
// ("billtype").
#include "database/account/seed_rows.h"
#include "database/account/template_modules.h"

#include "platform/db/connection.h"

namespace qorv::account {

namespace {

void seed(Connection& conn, const TemplateOptions&)
{
    // Audited notices still open and not frozen; a receipt notice (1104) for a blue receipt, a
    // return notice (1105) for a red one.
    lookupOnce(conn, "KF_ReceiptNoticeHelp", "收料通知单参照",
               QStringLiteral("SELECT m.PurReciptMainID, m.PurReciptNum, sp.SupplierName, w.WhName, "
                              "m.BillCode AS billcode FROM Cg_PurReciptMain m "
                              "JOIN Gy_Whlimit l ON l.whcode = m.WhCode "
                              "LEFT JOIN Gy_Supplier sp ON sp.SupplierCode = m.SupplierCode "
                              "LEFT JOIN Gy_Warehouse w ON w.WhCode = m.WhCode "
                              "WHERE TRIM(COALESCE(m.Checker, '')) <> '' AND m.ReceiptFlag = 0 AND m.FreezeFlag = 0 "
                              "AND l.czybm = $ AND m.PurReciptNum LIKE @ ORDER BY m.PurReciptNum"),
               {{"002", "通知单号", "PurReciptNum", kDocumentNumberWidth},
                {"003", "供应商", "SupplierName", 2000},
                {"004", "仓库", "WhName", 1400},
                {"001", "通知单ID", "PurReciptMainID", 900}});
    // Audited inspection requests, the source of a finished-product receipt.
    lookupOnce(conn, "KF_ApplyIOHelp", "产品报检单参照",
               QStringLiteral("SELECT m.ApplyIOMainID, m.BillNum, m.billdate AS BillDate, d.DeptName "
                              "FROM PP_ApplyIOMain m LEFT JOIN Gy_Department d ON d.DeptCode = m.DeptCode "
                              "WHERE m.billcode = '2414' AND TRIM(COALESCE(m.Checker, '')) <> '' AND m.BillNum LIKE @ "
                              "ORDER BY m.BillNum"),
               {{"002", "报检单号", "BillNum", kDocumentNumberWidth},
                {"003", "报检日期", "BillDate", 1200},
                {"004", "部门", "DeptName", 1600},
                {"001", "报检单ID", "ApplyIOMainID", 900}});
    // Audited delivery notes (billtype 0) and sales returns (1) whose accounts are not closed.
    lookupOnce(conn, "KF_ConsignHelp", "发货单参照",
               QStringLiteral("SELECT m.ConsignBillMainID, m.ConsignCode, c.CusName, w.WhName, "
                              "CAST(m.BillType AS VARCHAR(2)) AS billtype FROM Xs_ConsignBillMain m "
                              "JOIN Gy_Whlimit l ON l.whcode = m.storagecode "
                              "LEFT JOIN Gy_Customer c ON c.CusCode = m.cuscode "
                              "LEFT JOIN Gy_Warehouse w ON w.WhCode = m.storagecode "
                              "WHERE TRIM(COALESCE(m.Checker, '')) <> '' AND TRIM(COALESCE(m.AccountOpt, '')) = '' "
                              "AND l.czybm = $ AND m.ConsignCode LIKE @ ORDER BY m.ConsignCode"),
               {{"002", "发货单号", "ConsignCode", kDocumentNumberWidth},
                {"003", "客户", "CusName", 2000},
                {"004", "仓库", "WhName", 1400},
                {"001", "发货单ID", "ConsignBillMainID", 900}});
}

}   // namespace

TemplateModule sourceLookupsModule() { return {QStringLiteral("source lookups"), nullptr, nullptr, seed}; }

}   // namespace qorv::account
