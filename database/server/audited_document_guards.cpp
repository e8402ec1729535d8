#include "database/server/audited_document_guards.h"

#include "database/server/server_sql.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace qorv::server {

namespace {

// The windows that settle receipt lines against invoices, write them off, or take a settlement
// back (a settlement bill's delete): the settlements' store (common/documents/settle/) and the
// lists that reach it.
QStringList settlementRights()
{
    return {QStringLiteral("Kf_AutoBanlance"), QStringLiteral("Kf_HandBalance"), QStringLiteral("Kf_BalanceMateIn"),
            QStringLiteral("Kf_BanlanceList"), QStringLiteral("Kf_MaterialInList")};
}

}   // namespace

// What a transaction that audits, unaudits or writes stock writes to the documents whose mark
// it sets or empties is nothing while they stay audited, but a document it inserted audited (the
// settlements'), whole: no kind's audit or unaudit writes its own document after the mark (the
// purchase receipt's payable amount goes in with the mark's own update, which the stock guards
// hold, and its unaudit empties it after the mark); what it writes to other documents only the
// posting's functions write (functionWrittenColumns()).
const std::vector<std::pair<QString, QStringList>>& auditedHeaderWrites()
{
    static const std::vector<std::pair<QString, QStringList>> m {
        // The supplier settlement's payments of a purchase receipt (paid and unpaid amounts) and
        // its close by hand (payment_ledger.cpp).
        {QStringLiteral("jieqing"), {QStringLiteral("CWGL_cgfk")}},
        {QStringLiteral("bfjq"), {QStringLiteral("CWGL_cgfk")}},
        {QStringLiteral("jzr"), {QStringLiteral("CWGL_cgfk")}},
        {QStringLiteral("ifJZ"), {QStringLiteral("CWGL_cgfk")}},
    };
    return m;
}

const std::vector<std::pair<QString, QStringList>>& auditedLineWrites()
{
    // A receipt line's settled quantities, the period and date of its settlement and its costed
    // mark (settlement.cpp, manual_settlement.cpp, write_off.cpp).
    static const std::vector<std::pair<QString, QStringList>> m {
        {QStringLiteral("BalanceQuan"), settlementRights()},   {QStringLiteral("NowBalanceQuan"), settlementRights()},
        {QStringLiteral("BalanceDate"), settlementRights()},   {QStringLiteral("BalanceYear"), settlementRights()},
        {QStringLiteral("BalancePeriod"), settlementRights()}, {QStringLiteral("Chhsbz"), settlementRights()},
    };
    return m;
}

const QStringList& transferAuditRights()
{
    static const QStringList keys {QStringLiteral("Kf_DBD_check")};
    return keys;
}

namespace {

// The function keys `names`, as a list.
QStringList keys(std::initializer_list<const char*> names)
{
    QStringList out;
    for (const char* n : names)
        out << QString::fromLatin1(n);
    return out;
}

}   // namespace

const std::vector<AuditedDocument>& auditedDocuments()
{
    static const std::vector<AuditedDocument> kinds = [] {
        const QStringList checker {QStringLiteral("Checker")};
        // Who receives a work order's payments, gives it a discount close or marks it invoiced
        // (payment_ledger.cpp): the work order settlement and its reports' keys.
        const QStringList workOrderPayments = keys({"CWGL_gdjs", "CWGL_gdjsqx", "CWGL_gdsk", "ywgl_gdjsqx"});
        const QStringList workOrderAudits = keys({"ywgl_gdsh", "ywgl_gdqs", "scgl_scdsh"});
        // The outsourcing order's finish and its taking back (outsourcing_order.cpp), and the
        // production library's send-out and completion of its lines (outsourced_lines.cpp).
        const QStringList outsourcingFinish = keys({"ywgl_wxwc", "ywgl_wxhf", "scgl_wxjh", "scgl_fcqd", "scgl_wxhf"});
        const QStringList outsourcingPayments = keys({"ywgl_wxfk", "CWGL_wxfkgl", "CWGL_wxfk"});
        const QStringList schedule = keys({"scgl_scdd", "scgl_scpd"});
        // The windows of a later document that write what it takes into the lines of its source
        // as they save (and delete) it and as they audit (and unaudit) it (doclink): each kind's
        // entry, its rights keys and its list.
        const QStringList purchaseReceipts =
            keys({"Kf_StockIn", "Kf_StockIn_edit", "Kf_StockIn_check", "Kf_StockInList"});
        const QStringList productReceipts =
            keys({"Kf_ProductIn", "Kf_ProductIn_edit", "Kf_ProductIn_check", "Kf_ProductInList"});
        const QStringList notices = keys({"Cg_sllr", "Cg_sllr_edit", "Cg_sllr_check", "Cg_xllb", "Cg_thlr",
                                          "Cg_thlr_edit", "Cg_thlr_check", "Cg_thlb", "Cg_slmxb", "Cg_sltjb"});
        // The notices' lists' 处理: an audited notice amended in what its audit did not take (its
        // lines' materials, batches and quantities, its kind and its sources stay; notice_store.cpp).
        // Its warehouse box stays open there, so the warehouse is the handling's to change.
        const QStringList handling = keys({"Cg_xllb", "Cg_thlb"});
        std::vector<std::pair<QString, QStringList>> handledHeader;
        for (const char* c :
             {"PurReciptDate",   "SupplierCode",    "PurTypeCode",   "DeptCode",     "PersonCode",  "InOutClassCode",
              "TransferWayCode", "TranCompanyCode", "CompactMainID", "CompactNum",   "ProjectCode", "Remark",
              "KjYear",          "Period",          "Maker",         "ReturnReason", "ConsignDate", "UnloadPlace",
              "CarNumber",       "NotCheck",        "WhCode"})
            handledHeader.emplace_back(QString::fromLatin1(c), handling);
        // A purchase receipt's save writes what it takes into SaveQuan; what a purchase receipt's
        // audit and a consignment receipt's posting receive (FactReceiptQuan) the owner's own
        // functions write (stock_audit.sql, stock_post.sql), no operator's login.
        std::vector<std::pair<QString, QStringList>> noticeLines {{QStringLiteral("SaveQuan"), purchaseReceipts}};
        for (const char* c : {"Price", "PurReciptMoney", "VehicleNum", "PercentConversion1", "PercentConversion2",
                              "IsPonderation", "CheckType", "InvaildDate", "RegularQuan"})
            noticeLines.emplace_back(QString::fromLatin1(c), handling);
        // The work order's audit names the product it makes in the material file, as the material
        // card does when it is saved from a work order.
        const QStringList productNamed = workOrderAudits
            + keys({"Gy_Material", "Gy_Material_Edit", "scgl_material_Edit", "ywgl_printGD", "ywgl_gdcx",
                    "scgl_xjscgd"});
        const QStringList returns = keys({"ywgl_sdbilledit", "Xs_Q_QuitWareList", "Xs_Q_QuitWareListEdit",
                                          "Xs_Q_QuitWareEdit", "Xs_Q_QuitWareCheck"});
        std::vector<AuditedDocument> k;
        // 发货单 and 销售退货单, one header table told apart by BillType. A delivery's audit adds
        // to its work order's delivered quantity; a return's audit writes the returned line of
        // its delivery. What a finished-goods issue takes from a note's lines (emergequantity) the
        // posting's own function writes (stock_post.sql).
        k.push_back({QStringLiteral("delivery note"),
                     QStringLiteral("Xs_ConsignBillMain"),
                     QStringLiteral("ConsignBillMainID"),
                     {QStringLiteral("BillType"), QStringLiteral("0")},
                     checker,
                     MarkReading::Text,
                     {QStringLiteral("Xs_ConsignBillSub")},
                     QStringLiteral("ConsignBillMainID"),
                     keys({"ywgl_fhCheck"}),
                     {},
                     {{QStringLiteral("backquantity"), returns}, {QStringLiteral("returnsourcesub"), returns}}});
        k.push_back({QStringLiteral("sales return"),
                     QStringLiteral("Xs_ConsignBillMain"),
                     QStringLiteral("ConsignBillMainID"),
                     {QStringLiteral("BillType"), QStringLiteral("1")},
                     checker,
                     MarkReading::Text,
                     {QStringLiteral("Xs_ConsignBillSub")},
                     QStringLiteral("ConsignBillMainID"),
                     keys({"Xs_Q_QuitWareCheck"}),
                     {},
                     {}});
        // 收料通知单 and 退货通知单, told apart by BillCode. A purchase receipt's audit writes a
        // notice line's received quantity (through its function), a return notice's audit the
        // receipt notice's lines it returns.
        k.push_back({QStringLiteral("receipt notice"),
                     QStringLiteral("Cg_PurReciptMain"),
                     QStringLiteral("PurReciptMainID"),
                     {QStringLiteral("BillCode"), QStringLiteral("1104")},
                     checker,
                     MarkReading::Text,
                     {QStringLiteral("Cg_PurReciptSub")},
                     QStringLiteral("PurReciptMainID"),
                     keys({"Cg_sllr_check"}),
                     handledHeader,
                     noticeLines});
        k.push_back({QStringLiteral("return notice"),
                     QStringLiteral("Cg_PurReciptMain"),
                     QStringLiteral("PurReciptMainID"),
                     {QStringLiteral("BillCode"), QStringLiteral("1105")},
                     checker,
                     MarkReading::Text,
                     {QStringLiteral("Cg_PurReciptSub")},
                     QStringLiteral("PurReciptMainID"),
                     keys({"Cg_thlr_check"}),
                     handledHeader,
                     noticeLines});
        // 采购订单: closed and opened again while audited (purchase_order.cpp).
        k.push_back({QStringLiteral("purchase order"),
                     QStringLiteral("Cg_OrderFormMain"),
                     QStringLiteral("OrderFormMainID"),
                     {},
                     checker,
                     MarkReading::Text,
                     {QStringLiteral("Cg_OrderFormSub")},
                     QStringLiteral("OrderFormMainID"),
                     keys({"Cg_orderinput_check"}),
                     {{QStringLiteral("CloseMan"), keys({"Cg_orderinput_close"})}},
                     {{QStringLiteral("AddupNoticeQuan"), notices}, {QStringLiteral("AddupArriveQuan"), notices}}});
        // 销售订单: audited and taken back by the work order's rights, as its list asks them; the
        // work order made from it marks it printed (work_order_audit.cpp).
        k.push_back({QStringLiteral("sales order"),
                     QStringLiteral("YW_xsdd"),
                     QStringLiteral("scdh"),
                     {},
                     checker,
                     MarkReading::Text,
                     {QStringLiteral("YW_xsddBJ"), QStringLiteral("YW_xsddsubBJ"), QStringLiteral("YW_xsddsubWL"),
                      QStringLiteral("YW_xsddsubGX")},
                     QStringLiteral("scdh"),
                     keys({"ywgl_gdsh", "ywgl_gdqs"}),
                     {{QStringLiteral("ifgddy"), workOrderAudits}},
                     {}});
        // 工单: its deliveries' quantity, its payments and discount close,
        // its steps released, sequenced, started and finished by the production windows.
        k.push_back({QStringLiteral("work order"),
                     QStringLiteral("YW_printGD"),
                     QStringLiteral("scdh"),
                     {},
                     checker,
                     MarkReading::Text,
                     {QStringLiteral("YW_printBJ"), QStringLiteral("YW_printGDBJ"), QStringLiteral("YW_printGDsubWL"),
                      QStringLiteral("YW_printGDsubGX")},
                     QStringLiteral("scdh"),
                     workOrderAudits,
                     {{QStringLiteral("fhsl"), keys({"ywgl_fhCheck", "Xs_Q_QuitWareCheck"})},
                      {QStringLiteral("jieqing"), workOrderPayments},
                      {QStringLiteral("bfjq"), workOrderPayments},
                      {QStringLiteral("ifkp"), workOrderPayments},
                      {QStringLiteral("jzje"), workOrderPayments},
                      {QStringLiteral("jzyy"), workOrderPayments},
                      {QStringLiteral("jzr"), workOrderPayments},
                      {QStringLiteral("ifJZ"), workOrderPayments},
                      {QStringLiteral("wlbh"), productNamed}},
                     {{QStringLiteral("wcFlag"), schedule},
                      {QStringLiteral("scjhsx"), schedule},
                      {QStringLiteral("kgDate"), keys({"scgl_scpd"})},
                      {QStringLiteral("kgr"), keys({"scgl_scpd"})},
                      {QStringLiteral("wcsl"), keys({"scgl_scpd"})},
                      {QStringLiteral("wcDate"), keys({"scgl_scpd"})},
                      {QStringLiteral("wcr"), keys({"scgl_scpd"})}}});
        // 外协施工单: finished and taken back, sent out and completed line by line, settled and
        // paid while audited.
        k.push_back({QStringLiteral("outsourcing order"),
                     QStringLiteral("yw_wxgdMain"),
                     QStringLiteral("wxsgd"),
                     {},
                     checker,
                     MarkReading::Text,
                     {QStringLiteral("yw_wxgdSub")},
                     QStringLiteral("wxsgd"),
                     keys({"ywgl_ywgl_wxcheck", "ywgl_ywgl_wxcheckqx"}),
                     {{QStringLiteral("wcr"), outsourcingFinish},
                      {QStringLiteral("wcrq"), outsourcingFinish},
                      {QStringLiteral("fcr"), outsourcingFinish},
                      {QStringLiteral("fcrq"), outsourcingFinish},
                      {QStringLiteral("jzr"), outsourcingPayments},
                      {QStringLiteral("ifJZ"), outsourcingPayments},
                      {QStringLiteral("jieqing"), outsourcingPayments},
                      {QStringLiteral("bfjq"), outsourcingPayments}},
                     {{QStringLiteral("shsl"), outsourcingFinish},
                      {QStringLiteral("subfcr"), outsourcingFinish},
                      {QStringLiteral("subfcrq"), outsourcingFinish},
                      {QStringLiteral("subwcr"), outsourcingFinish},
                      {QStringLiteral("subwcrq"), outsourcingFinish}}});
        // 结算单: audited and unaudited by the settlement bills' list.
        k.push_back({QStringLiteral("settlement"),
                     QStringLiteral("Kf_BalanceMain"),
                     QStringLiteral("BalanceMainId"),
                     {},
                     checker,
                     MarkReading::Text,
                     {QStringLiteral("Kf_BalanceSub")},
                     QStringLiteral("BalanceMainId"),
                     keys({"Kf_BanlanceList"}),
                     {},
                     {}});
        // 产品报检单: approved, completed and saved against by product receipts while audited; what
        // they receive into it (FactReceiptQuan, checkflag, IfBuildDemand) only the posting's
        // functions write (stock_post.sql, stock_unpost.sql).
        k.push_back({QStringLiteral("inspection request"),
                     QStringLiteral("PP_ApplyIOMain"),
                     QStringLiteral("ApplyIOMainID"),
                     {},
                     checker,
                     MarkReading::Text,
                     {QStringLiteral("PP_ApplyIOSub")},
                     QStringLiteral("ApplyIOMainID"),
                     keys({"scgl_cpbj_check"}),
                     {{QStringLiteral("ExecuteChecker"), keys({"Mrp_YearPlan_PZ"})},
                      {QStringLiteral("IFComplete"), keys({"scgl_cpbj_check", "Mrp_YearPlan_PZ"})}},
                     {{QStringLiteral("SaveQuan"), productReceipts}}});
        // 领料申请单: what the material issues made from it issued, only their posting writes.
        k.push_back({QStringLiteral("issue request"),
                     QStringLiteral("Kf_IssueMain"),
                     QStringLiteral("IssueMainId"),
                     {},
                     checker,
                     MarkReading::Text,
                     {QStringLiteral("Kf_IssueSub")},
                     QStringLiteral("IssueMainId"),
                     keys({"KF_IssueApply_check"}),
                     {},
                     {}});
        // 客户满意度调查表 and 客户意见反馈单.
        k.push_back({QStringLiteral("survey"),
                     QStringLiteral("Xs_ContentmentMain"),
                     QStringLiteral("ContentmentMainID"),
                     {},
                     checker,
                     MarkReading::Text,
                     {QStringLiteral("Xs_ContentmentSub")},
                     QStringLiteral("ContentmentMainID"),
                     keys({"ywgl_Cus_ContentmentCheck"}),
                     {},
                     {}});
        k.push_back({QStringLiteral("feedback"),
                     QStringLiteral("Xs_IdeaBack"),
                     QStringLiteral("IdeaBackID"),
                     {},
                     checker,
                     MarkReading::Text,
                     {},
                     {},
                     keys({"ywgl_Cus_IdeaBackCheck"}),
                     {},
                     {}});
        return k;
    }();
    return kinds;
}

namespace {

// The guards' reading of the kinds whose header table is `header`: a JSON array of each kind's
// name, the column and value of its kind, its marks and how they read, its rights and the
// columns other windows write, names and rights in lower case as the guards compare them.
QString kindsOf(const QString& header)
{
    const auto lowered = [](const QStringList& l) {
        QJsonArray a;
        for (const QString& s : l)
            a.append(s.toLower());
        return a;
    };
    const auto writes = [&](const std::vector<std::pair<QString, QStringList>>& w) {
        QJsonObject o;
        for (const auto& [column, rights] : w)
            o.insert(column.toLower(), lowered(rights));
        return o;
    };
    QJsonArray out;
    for (const AuditedDocument& d : auditedDocuments()) {
        if (d.header != header)
            continue;
        QJsonObject o;
        o.insert(QStringLiteral("name"), d.name);
        o.insert(QStringLiteral("key"), d.key.toLower());
        o.insert(QStringLiteral("of"),
                 d.of.first.isEmpty() ? QJsonValue() : QJsonValue(QJsonArray {d.of.first.toLower(), d.of.second}));
        o.insert(QStringLiteral("marks"), lowered(d.marks));
        o.insert(QStringLiteral("flag"), d.reading == MarkReading::Flag);
        o.insert(QStringLiteral("rights"), lowered(d.rights));
        o.insert(QStringLiteral("writes"), writes(d.headerWrites));
        o.insert(QStringLiteral("lines"), writes(d.lineWrites));
        out.append(o);
    }
    return QString::fromUtf8(QJsonDocument(out).toJson(QJsonDocument::Compact));
}

// The statements that make the guards of the kinds of auditedDocuments(): the triggers of each
// header table and of each of its lines' tables, a table the account set lacks left out.
QStringList auditedKindTriggers()
{
    QStringList s;
    QStringList headers;
    for (const AuditedDocument& d : auditedDocuments())
        if (!headers.contains(d.header))
            headers << d.header;
    for (const QString& header : headers) {
        const QString kinds = kindsOf(header);
        const AuditedDocument* first = nullptr;
        QStringList lines;
        for (const AuditedDocument& d : auditedDocuments())
            if (d.header == header) {
                first = first ? first : &d;
                for (const QString& l : d.lines)
                    if (!lines.contains(l))
                        lines << l;
            }
        s << server::serverSql(QStringLiteral("audited_kind_header"),
                               {SqlBinding::literal(QStringLiteral("header"), header.toLower()),
                                SqlBinding::literal(QStringLiteral("kinds"), kinds)});
        for (const QString& l : lines)
            s << server::serverSql(QStringLiteral("audited_kind_lines"),
                                   {SqlBinding::literal(QStringLiteral("lines"), l.toLower()),
                                    SqlBinding::literal(QStringLiteral("header"), header.toLower()),
                                    SqlBinding::literal(QStringLiteral("key"), first->key.toLower()),
                                    SqlBinding::literal(QStringLiteral("line_key"), first->lineKey.toLower()),
                                    SqlBinding::literal(QStringLiteral("kinds"), kinds)});
    }
    return s;
}

}   // namespace

const QStringList& auditedDocumentGuardStatements()
{
    static const QStringList statements =
        server::serverSql(
            QStringLiteral("audited_document_guards"),
            {SqlBinding::caseArms(QStringLiteral("header_writes"), server::lowerCased(auditedHeaderWrites())),
             SqlBinding::caseArms(QStringLiteral("line_writes"), server::lowerCased(auditedLineWrites())),
             SqlBinding::caseArms(QStringLiteral("mark_rights"),
                                  server::lowerCased({{QStringLiteral("transfer"), transferAuditRights()}}))})
        + auditedKindTriggers();
    return statements;
}

}   // namespace qorv::server
