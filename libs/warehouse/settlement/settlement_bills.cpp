#include "libs/warehouse/settlement/settlement_bills.h"
#include "libs/warehouse/settlement/settlement_rows.h"

#include "common/forms/doclist/list_shorthand.h"
#include "common/forms/docform/outcome_answer.h"
#include "common/forms/docform/own_document_form.h"
#include "common/forms/doclist/entry_opening.h"
#include "common/forms/frame/library_frame.h"
#include "common/documents/accountset/stock_options.h"
#include "common/documents/numbering/numbering.h"
#include "common/documents/settle/settlement.h"
#include "common/documents/stock/stock_balance.h"
#include "platform/db/bound_values.h"
#include "platform/db/connection.h"
#include "platform/db/engine_sql.h"
#include "platform/db/record_set.h"

#include <QLocale>

#include <limits>

namespace qorv::stockvale {

namespace {

using namespace list_shorthand;
using B = Balance_KF_Bill;

const QString kBillCode = QStringLiteral("1210");
// Who may open the list may page through, delete, audit and unaudit its bills.
const QString kBillRight = QStringLiteral("Kf_BanlanceList");

const StoredHeaderField kHeaderFields[] = {
    {B::DateBox, "BillDate", nullptr, StoredHeaderField::DateOrEmpty},
    {B::NumberBox, "BillNum"},
    {B::TypeBox, "OperType"},
    {B::SupplierBox, "SupplierName", "SupplierCode"},
    {B::DeptBox, "DeptName", "DeptCode"},
    {B::PersonBox, "PersonName", "PersonCode"},
    {B::MakerBox, "Maker", nullptr, StoredHeaderField::Person},
    {B::CheckerBox, "Checker", nullptr, StoredHeaderField::Person},
    {B::ProjectBox, "PrjName", "PrjCode"},
    {B::RemarkBox, "Remark"},
};

const StoredLineField kLineFields[] = {
    {"001", "MNumber", StoredLineField::Always}, {"002", "MName", StoredLineField::Always},
    {"003", "Model", StoredLineField::Always},   {"004", "PrimaryUnitName", StoredLineField::Always},
    {"005", "Quan", StoredLineField::NotZero},   {"006", "Price", StoredLineField::NotZero},
    {"007", "EMoney", StoredLineField::NotZero},
};

// A bill gone meanwhile is moved on from without a word.
DocumentResult billAnswer(const BillOutcome& r)
{
    return r.kind == BillOutcome::Missing ? DocumentResult::overtaken(QString(), true) : outcomeAnswer(r);
}

}   // namespace

// ------------------------------------------------------------------ the bill

DocumentFormOptions Balance_KF_Bill::optionsOf()
{
    DocumentFormOptions o;
    o.billCode = kBillCode;
    o.editRightKey = kBillRight;
    o.checkRightKey = kBillRight;
    o.keyTips = DocumentFormOptions::shortcutTips();
    o.listIdQuery =
        QStringLiteral("SELECT DISTINCT a.BalanceMainId FROM KF_V_Banlance a WHERE %1 ORDER BY a.BalanceMainId");
    o.redBlue = false;
    o.saveKey = false;
    OwnDocumentBoxes {MakerBox, CheckerBox, DateBox, NumberBox}.setInto(o);
    o.enterLimit = 15;
    o.nextFromOutsideShowsLast = true;
    o.deleteFailed = QStringLiteral("单据删除过程中出现异常,程序自动恢复保存前状态!");
    o.afterDelete = DocumentFormOptions::AfterDelete::SecondOfListReadAgain;
    return o;
}

Balance_KF_Bill::Balance_KF_Bill(LibraryFrame& frame, QWidget* parent) : DocumentEntryForm(frame, optionsOf(), parent)
{
    setObjectName(QStringLiteral("Balance_KF_Bill"));
}

bool Balance_KF_Bill::showDocument(qint64 id)
{
    const RecordSet rs = showStoredHeader(settlementBillLines(connection(), id), kHeaderFields);
    if (rs.isEmpty())
        return false;
    for (const Row& r : rs)
        appendStoredLine(r, {}, kLineFields, false);
    return true;
}

void Balance_KF_Bill::fillNewDocument()
{
    // A preview only: the counter does not move.
    header().setText(NumberBox, NextBillNumber(connection(), kBillCode, false, 0, 0, QString()));
    header().setText(DateBox, QLocale().toString(frame().login().LoginDate, QLocale::ShortFormat));
    header().setText(CheckerBox, QString());
}

QString Balance_KF_Bill::changeRefusal(qint64 id)
{
    const QVariant checker = settlementBillChecker(connection(), id);
    return checker.toString().trimmed().isEmpty() ? QString() : billAuditedText;
}

DocumentResult Balance_KF_Bill::saveDocument()
{
    // A settlement is written by the settlements only: this form has nothing to save.
    return DocumentResult::refused(QString());
}

DocumentResult Balance_KF_Bill::deleteDocument(qint64 id) { return billAnswer(deleteSettlementBill(connection(), id)); }

DocumentResult Balance_KF_Bill::auditDocument(qint64 id)
{
    return billAnswer(auditSettlementBill(connection(), id, frame().login().OperatorName));
}

DocumentResult Balance_KF_Bill::unauditDocument(qint64 id)
{
    return billAnswer(unauditSettlementBill(connection(), id));
}

// ------------------------------------------------------------------ the list

QString billWarehouseTerm(Connection& conn, bool receiptsByWarehouse, const QString& operatorCode, QVariantList& params)
{
    // The operator's warehouses, read once and bound: met in a subquery, the rights were walked
    // again for every receipt wherever their statistics made them look a row.
    const QStringList codes = operatorWarehouseCodes(conn, operatorCode);
    for (const QString& code : codes)
        params << code;
    const QString mine = codes.isEmpty() ? QStringLiteral("(NULL)")
                                         : QLatin1Char('(') + placeholders(int(codes.size())) + QLatin1Char(')');
    if (receiptsByWarehouse) {
        // Bills sharing an invoice with a bill whose material receipts lie in the operator's
        // warehouses. A receipt names its settlement as text: its number is read off once per
        // receipt, kept where it is the text (trimmed) exactly, and meets the relation rows'
        // bill column by its index, the invoices in turn theirs. With a text made per row on
        // both sides, as before, the engine made both again for every pair of a relation row
        // and a receipt whenever it walked the receipts once per relation row, as PostgreSQL
        // does when its statistics make the settlement's receipts look few (just after a run).
        const QString number =
            QStringLiteral("CAST(%1 AS BIGINT)").arg(leadingNumberOf(QStringLiteral("h.BanlanceId"), conn.engine()));
        return QStringLiteral(
                   "(a.RkdFlag = 1 OR a.BalanceMainId IN (SELECT r.BalanceMainID FROM Kf_BalanceRelation r "
                   "WHERE r.InvoiceMainID IN (SELECT r2.InvoiceMainID FROM Kf_BalanceRelation r2 "
                   "WHERE r2.InvoiceMainID <> 0 AND r2.BalanceMainID IN (SELECT %2 FROM Gy_InOutMain h "
                   "WHERE h.BillCode = '1212' AND h.WhCode IN %1 AND CAST(%2 AS VARCHAR(20)) = TRIM(h.BanlanceId)))))")
            .arg(mine, number);
    }
    // Bills settling no receipt, and bills sharing an invoice with a bill that settled a purchase
    // or opening receipt of the operator's warehouses. The invoice and the receipt are matched
    // through the bill, not through one relation row: the manual settlement writes one row per
    // invoice line with no receipt and one per receipt line with no invoice.
    return QStringLiteral(
               "(a.RkdFlag = 1 OR a.BalanceMainId IN (SELECT r.BalanceMainID FROM Kf_BalanceRelation r "
               "WHERE NOT EXISTS (SELECT 1 FROM Kf_BalanceRelation x WHERE x.BalanceMainID = r.BalanceMainID "
               "AND COALESCE(x.InOutMainID, 0) <> 0) "
               "OR r.InvoiceMainID IN (SELECT r2.InvoiceMainID FROM Kf_BalanceRelation r2 WHERE r2.InvoiceMainID <> 0 "
               "AND r2.BalanceMainID IN (SELECT r3.BalanceMainID FROM Kf_BalanceRelation r3 WHERE r3.InOutMainID IN "
               "(SELECT h.InOutMainID FROM Gy_InOutMain h WHERE h.BillCode IN ('1201', '1211') "
               "AND h.WhCode IN %1 AND EXISTS (SELECT 1 FROM Gy_InOutSub s WHERE s.InOutMainID = h.InOutMainID "
               "AND s.BalanceDate IS NOT NULL))))))")
        .arg(mine);
}

DocumentListOptions billListOptions()
{
    DocumentListOptions o = documentListOptions({"结算单列表", "KF_BalanceBillList", "", "KF_V_Banlance a",
                                                 "BalanceMainId", "BillDate, BillNum, BalanceSubId"});
    o.editRight = kBillRight;
    // The bills are made from the material receipts, never here: no 新增.
    o.toolbarKeys = {QStringLiteral("ymsz"), QStringLiteral("dy"),   QStringLiteral("yl"), QStringLiteral("|"),
                     QStringLiteral("cx"),   QStringLiteral("Bill"), QStringLiteral("|"),  QStringLiteral("sc"),
                     QStringLiteral("|"),    QStringLiteral("bz"),   QStringLiteral("fh")};
    // The bills are read whole: no row cap.
    o.maxRows = std::numeric_limits<int>::max();
    o.cells = {{"", "BalanceMainId", CK::DocumentNumber, 3},
               {"001", "BillDate", CK::Date},
               {"002", "OperType"},
               {"003", "BillNum"},
               {"004", "SupplierName"},
               {"005", "DeptName"},
               {"006", "PersonName"},
               {"007", "Maker", CK::NameAfterDot},
               {"008", "Checker", CK::NameAfterDot},
               {"009", "MNumber"},
               {"010", "MName"},
               {"011", "Model"},
               {"012", "PrimaryUnitName"},
               {"013", "Quan", CK::NumberNotZero},
               {"014", "Price", CK::NumberNotZero},
               {"015", "EMoney", CK::NumberNotZero},
               {"016", "PrjName"}};
    o.existsSql = QStringLiteral("SELECT BalanceMainId FROM Kf_BalanceMain WHERE BalanceMainId = ?");
    o.setDocumentTexts(QStringLiteral("结算单"));
    o.openEntry = openEntryModally<Balance_KF_Bill>;
    o.deleteDocument = [](LibraryFrame&, Connection& conn, qint64 id) -> ListDeleteOutcome {
        const BillOutcome r = deleteSettlementBill(conn, id);
        switch (r.kind) {
        case BillOutcome::Done: return {};
        case BillOutcome::Missing: return {ListDeleteOutcome::Missing, {}};
        case BillOutcome::Refused: return {ListDeleteOutcome::Refused, r.message};
        case BillOutcome::Already:
        case BillOutcome::Failed: break;
        }
        return {ListDeleteOutcome::Failed, {}};
    };
    return o;
}

QueryDialogOptions billQueryOptions()
{
    QueryDialogOptions o = queryDialogOptions("结算单查询条件", "Kf_BalanceBillQuery");
    // A fixed dialog as designed (4305 x 4170 twips), at the size its condition rows need.
    o.shape = {.width = 4305, .height = 4170, .border = WindowBorder::Fixed};
    o.closeRows = true;
    o.rows = {{"结算日期:", 0, 1}, {"结算单号:", 2}, {"供应商:", 3},  {"物料分类:", 4},
              {"物料编码:", 5},    {"项目类型:", 6}, {"项目名称:", 7}};
    o.loginDateBoxes = {0, 1};
    o.ranges = {{QueryRange::Text, 0, 1, QStringLiteral("查询日期范围应由小到大!")}};
    o.groups = {auditStateGroup(QStringLiteral("TRIM(COALESCE(a.Checker, ''))"))};
    o.groups.first().across = true;   // the options in one row under the seven rows
    o.warehouses = WarehouseRestriction::None;
    // Every lookup offers what the operator may see, the date box's what the library's bill code
    // allows.
    o.cells = QueryCellRows().boxRows(o.rows).offer(LookupOffer::Operator).offer(LookupOffer::BillCode, {0}).cells;
    o.restriction = [](LibraryFrame& frame, QVariantList& params) {
        return billWarehouseTerm(frame.connection(), ReceiptByWarehouseOn(frame.connection()),
                                 frame.login().OperatorCode, params);
    };
    o.conditions = {{0, CT::Text, "a.BillDate", CO::AtLeast, CV::Date},
                    {1, CT::Text, "a.BillDate", CO::AtMost, CV::Date},
                    {3, CT::Text, "a.SupplierCode", CO::Contains, CV::Text, "a.SupplierName"},
                    {4, CT::Tag, "a.InvSortCode", CO::BeginsWith, CV::Tag},
                    {5, CT::Text, "a.MNumber", CO::Contains, CV::Text, "a.MName"},
                    {2, CT::Text, "a.BillNum", CO::Contains, CV::Text},
                    {6, CT::Tag, "a.PrjSortCode", CO::Contains, CV::Tag},
                    {7, CT::Tag, "a.PrjCode", CO::Contains, CV::Tag}};
    // The design's tab positions: Enter moves on from every box and option, and from 取消 and
    // 确定 (below 30), not from 全清. The lookup buttons take no focus: they act on a mouse
    // press alone (F2 in the box looks up).
    o.placeTabs({{"LrText0", 0},
                 {"LrText1", 1},
                 {"LrText2", 2},
                 {"LrText3", 3},
                 {"LrText4", 4},
                 {"LrText5", 5},
                 {"LrText6", 6},
                 {"LrText7", 7},
                 {"Opt_Check0", 8},
                 {"Opt_Check1", 9},
                 {"Opt_Check2", 10},
                 {"QxCommand", 28},
                 {"QdCommand", 29},
                 {"Cmd_Clear", 30}});
    return o;
}

}   // namespace qorv::stockvale
