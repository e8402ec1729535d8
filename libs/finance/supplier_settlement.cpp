/*
 * Sets up the settling of purchase receipts with their suppliers: a receipt list, its query
 * dialog, a payment entry and a receipt window in which nothing typed is stored. Option builders
 * supply the texts, conditions and callbacks, and the shared form classes run them. The list's own
 * keys lead to PayReceipt and changeSettlement, which read the receipt's stored state again before
 * going on, because the loaded rows may be out of date. Payments then pass through the callbacks
 * of supplierPaymentOptions to the store, while settling and unsettling pass through a
 * ListStateKey.
 */
#include "libs/finance/supplier_settlement.h"
#include "database/procedures/audit_mark.h"
#include "libs/finance/supplier_settlement_store.h"

#include "common/forms/doclist/list_shorthand.h"
#include "common/forms/doclist/entry_opening.h"
#include "common/forms/doclist/list_state_key.h"

#include "common/forms/frame/library_frame.h"
#include "platform/compat/text_routines.h"
#include "common/documents/payment/payment_ledger.h"
#include "common/documents/stock/stock_store.h"
#include "platform/db/connection.h"
#include "platform/db/record_set.h"
#include "platform/dialogs/dialogs.h"

#include <QTimer>

#include <cmath>
#include <memory>

namespace qorv::ledgervale {

namespace {

using namespace list_shorthand;

// The row colouring and the legend both take these constants, so a changed colour stays the same
// in both.
const QColor kReturnText(255, 128, 128);    // the legend "退货"
const QColor kSettledBack(255, 192, 255);   // the legend "结帐"
// Paying, settling and unsettling all ask for this one right; deleting a payment asks for a
// different one in supplierPaymentOptions.
const QString kPayRight = QStringLiteral("CWGL_gysjsycxqx");

int say(LibraryFrame& f, QWidget* parent, const QString& text, int icon, int kind = kMsgOk)
{
    return f.ShowMsg(text, kind, icon, parent);
}

}   // namespace

// The extra keys cast the window to KF_FrmStockInList with a static_cast, which checks nothing at
// run time, so these options may only be given to a list of that class.
DocumentListOptions settlementListOptions()
{
    DocumentListOptions o = documentListOptions({"供应商结算", "CWGL_gysjslb", "", "Kf_V_StockInww", "InOutMainId"});
    o.heading = QStringLiteral("结算用采购入库单列表");
    o.shape = {.start = WindowStart::Maximised};
    o.printTitle = o.heading;
    o.reportCode = QStringLiteral("CWGL_jsycgrkd");
    // Purchase receipts only: the view holds every stock document, most without a supplier.
    o.baseCondition = QStringLiteral("BillCode = '1201'");
    o.maxRows = 10000;
    o.newAndDelete = false;
    o.cells = {{"015", "InOutMainId"},
               {"001", "billnum"},
               {"002", "BillDate", CK::Date},
               {"003", "suppliername"},
               {"004", "InOutClassName"},
               {"005", "DeptName"},
               {"006", "whName"},
               {"007", "shownDue", CK::NumberNotZero},
               {"008", "shownPaid", CK::NumberNotZero},
               {"009", "shownOpen", CK::NumberNotZero},
               {"016", "shownLeft", CK::NumberNotZero},
               {"010", "PersonName"},
               {"011", "Maker", CK::NameAfterDot},
               {"012", "KFChecker", CK::NameAfterDot},
               {"013", "jzr", CK::NameAfterDot},
               {"021", "ReceiptNum"}};
    // A settled receipt on the legend's back colour, a returning one in its text colour; a
    // receipt neither red nor blue shows neither.
    o.rowColours = [](const Row& r, int, QColor& back, QColor& text) {
        // The two colours are independent: flag 1 with ifJZ 1 gives the settled back and the
        // return text together, flag 0 with ifJZ 1 the back alone, flag 1 with ifJZ 0 the text
        // alone.
        const int flag = r.toInt("RedBlueFlag");
        if (flag != 0 && flag != 1)
            return;
        // A null ifJZ counts as not settled.
        if (!r.isNull("ifJZ") && r.toDouble("ifJZ") != 0)
            back = kSettledBack;
        if (flag == 1)
            text = kReturnText;
    };
    // These are the fields the colouring above reads; keep the two in step when a colour comes to
    // depend on another field.
    o.colourFields = {QStringLiteral("RedBlueFlag"), QStringLiteral("ifJZ")};
    o.legend = {{kReturnText, QStringLiteral("退货")}, {kSettledBack, QStringLiteral("结帐")}};
    o.note = settlingMeansText;
    o.existsSql = QStringLiteral("SELECT InOutMainID FROM Gy_InOutMain WHERE InOutMainID = ?");
    o.goneText = QStringLiteral("此采购入库单已被其他用户删除!");
    o.refreshText = QStringLiteral("采购入库单发生变化,是否刷新采购入库单列表?");
    o.openEntry = openEntryModally<FinanceStockIn>;
    o.extraKeys = {{QStringLiteral("xz"), QStringLiteral("付款"), QStringLiteral("点击或按F5增加"),
                    [](DocumentListWindow& l) { static_cast<KF_FrmStockInList&>(l).PayReceipt(); }},
                   {QStringLiteral("jz"), QStringLiteral("结账"), QStringLiteral("点击或按Ctrl+D删除"),
                    [](DocumentListWindow& l) { static_cast<KF_FrmStockInList&>(l).SettleReceipt(); }},
                   {QStringLiteral("fjz"), QStringLiteral("反结"), QString(),
                    [](DocumentListWindow& l) { static_cast<KF_FrmStockInList&>(l).UnsettleReceipt(); }}};
    return o;
}

// The box numbers tie the parts together: the same number stands in the rows, the login dates, the
// ranges and the conditions, so renumbering a box means changing it in each of them. They need not
// be consecutive; the department is box 13.
QueryDialogOptions settlementQueryOptions()
{
    QueryDialogOptions o = queryDialogOptions("采购入库单列表查询条件", "KF_StockInQuery");
    // Fixed as the warehouse's dialog of the same name is (its design gives no size), at the
    // size its condition rows need.
    o.shape = {.border = WindowBorder::Fixed};
    // The warehouse dialog's department box, named here for the purchasing department.
    o.rows = {{"入库日期:", 0, 1},  {"单据号:", 2, 3}, {"仓库:", 4},
              {"收料通知单号:", 5}, {"供应商:", 6},    {"采购部门:", 13}};
    o.loginDateBoxes = {0, 1};
    o.warehouseBox = 4;
    o.ranges = {{QueryRange::Text, 0, 1, QStringLiteral("查询日期范围应由小到大!")},
                {QueryRange::Text, 2, 3, QStringLiteral("查询单据范围应由小到大!")}};
    // The warehouse dialog's OptCheck buttons; the settlement frame of this list's own is the
    // array Opt_Check, its 结账 at index 0.
    o.optionArray = QStringLiteral("OptCheck");
    // The settlement choices overlap. With allMoney 100, jieqing 40 and ifJZ 0 a receipt is found
    // under both 部分结算 and 未结清; with jieqing 0 under 未结算 and 未结清. A receipt with both amounts 0
    // needs its own test in 未结清, since 0 < 0 is false. Once ifJZ is 1 it leaves the open choices
    // whatever was paid, and is found under 已结清 and 结账.
    o.groups = {
        auditStateGroup(markText(QStringLiteral("KFChecker"))),
        {QStringLiteral("单据状态"),
         {queryOption(5, "全部"), queryOption(4, "红字", "RedBlueFlag = 1"),
          queryOption(3, "蓝字", "RedBlueFlag = 0")}},
        {.caption = QStringLiteral("结算状态"),
         .options = {queryOption(8, "全部"), queryOption(9, "未结算", "jieqing = 0 AND ifJZ = 0"),
                     queryOption(11, "部分结算", "jieqing > 0 AND jieqing < allMoney AND ifJZ = 0"),
                     queryOption(12, "未结清", "((jieqing = 0 AND allMoney = 0) OR jieqing < allMoney) AND ifJZ = 0"),
                     queryOption(10, "已结清", "((jieqing > 0 AND bfjq = 0 AND ifJZ = 0) OR ifJZ = 1)"),
                     queryOption(0, "结账", "ifJZ = 1")},
         .array = QStringLiteral("Opt_Check")}};
    // Both ends of a range are included, so the same number in boxes 2 and 3 finds that one
    // receipt.
    o.conditions = {{0, CT::Text, "billdate", CO::AtLeast, CV::Date},  {1, CT::Text, "billdate", CO::AtMost, CV::Date},
                    {2, CT::Text, "BillNum", CO::AtLeast, CV::Text},   {3, CT::Text, "BillNum", CO::AtMost, CV::Text},
                    {4, CT::Tag, "WhCode", CO::Equal, CV::Tag},        {5, CT::Tag, "ReceiptID", CO::Equal, CV::Tag},
                    {6, CT::Text, "SupplierCode", CO::Equal, CV::Tag}, {13, CT::Text, "DeptCode", CO::Equal, CV::Tag}};
    return o;
}

MoneyEntryOptions supplierPaymentOptions()
{
    MoneyEntryOptions o = MoneyEntryOptions::sideOf(MoneyEntryOptions::Side::Paid, QStringLiteral("采购入库单号"));
    o.objectName = QStringLiteral("frmGYSJS");
    o.caption = QStringLiteral("供应商结算");
    o.titlePrefix = QStringLiteral("采购单号: ");
    o.remarkCaption = QStringLiteral("说明：");
    o.headings << QStringLiteral("说明");   // the payment's remark as a sixth column
    // One width per heading, the added remark included; the rows built in load hold their six
    // values in the same order, so a new column has to be added in all three places.
    o.headingWidths = {3352, 3881, 2540, 2540, 2540, 5292};
    o.bareSignNumbers = true;
    // The previewed number is not among the values save hands to SaveSupplierPayment, so the store
    // is not told which number the clerk saw.
    o.previewNumber = [](Connection& c) { return PreviewPaymentNumber(c); };
    o.load = [](Connection& c, const QString& receipt) {
        QVector<MoneyRow> rows;
        for (const SupplierPayment& p : LoadSupplierPayments(c, receipt))
            rows.append({p.receiveID, p.gdh, p.Dmoney, p.Fdate, p.Sman, p.by1});
        return rows;
    };
    // An empty result means the payment was stored; any other text is the refusal to show. The
    // store reports an unaudited, settled or missing receipt again although PayReceipt has already
    // asked, because the receipt can change while the payment window is open. The amount goes down
    // as typed text, which lets an empty box be refused separately from a number.
    o.save = [](LibraryFrame& f, const MoneyEntry& e) -> QString {
        const SupplierPaymentResult r = SaveSupplierPayment(
            f.connection(), {e.document, e.date, e.person, e.amountText, e.remark}, f.login().PriceDecimals);
        // A new PaymentRefusal value needs its own case: without one it reaches the empty text at
        // the end, which reads as success.
        switch (r.why) {
        case PaymentRefusal::None: return {};
        case PaymentRefusal::EmptyAmount: return QStringLiteral("本次付款不能为空");
        case PaymentRefusal::OverPayable: return QStringLiteral("已付金额 与 本次实付金额 之和不能大于应付金额!");
        case PaymentRefusal::Missing:
            return QStringLiteral("可能原因：\r\n①该采购入库单不存在。\r\n②该采购入库单已被删除。");
        case PaymentRefusal::NotAudited: return QStringLiteral("该采购入库单没有审核,不允许付款!");
        case PaymentRefusal::Settled: return QStringLiteral("该采购入库单已经结帐,不允许付款!");
        case PaymentRefusal::Unwritable: return r.message;
        }
        return {};
    };
    o.remove = [](LibraryFrame& f, const QString& receipt, const QString& id) {
        DeleteSupplierPayment(f.connection(), receipt, id, f.login().PriceDecimals);
    };
    // A clerk who may pay does not thereby have the right to delete a payment.
    o.mayDelete = [](LibraryFrame& f, QWidget*) {
        return f.CheckFunctionRight(QStringLiteral("CWGL_skfkscqx"), f.login().OperatorCode, 1, true, true);
    };
    return o;
}

namespace {

// The purchase receipt as the settlement's window unaudits it: a receipt settled against
// invoices is refused in the store's words of a settled document.
const StockPolicy& financeReceiptPolicy()
{
    // Built once, on first use, and kept until the program ends, because financeReceiptKind stores
    // its address in the kinds it returns. The change is made to a copy, so the warehouse's own
    // receipt policy keeps its texts.
    static const StockPolicy p = [] {
        StockPolicy k = purchaseReceiptPolicy();
        k.unauditRefusalTexts.insert(QStringLiteral("settled"),
                                     {StockRefusalReason::Settled, QStringLiteral("该单据已结算,不能修改或删除!")});
        return k;
    }();
    return p;
}

}   // namespace

// Starts from the warehouse receipt's kind and overrides only what differs, so a change made there
// also reaches this window unless it is overridden below.
StockStoreFormKind financeReceiptKind()
{
    StockStoreFormKind k = KF_FrmStockIn::receiptKind();
    k.policy = &financeReceiptPolicy();
    // A reference into k: the settings made through it are part of the returned kind.
    StockFormOptions& o = k.options;
    // Lines are typed, checked and summed, and nothing typed is stored: "bc" and F6 check the
    // open line and stay in the state; leaving a header box checks nothing.
    o.saveKey = false;
    o.saveChecksLines = true;
    o.headerChecks = false;
    o.baseData = {};
    o.currentStockMenu = false;
    // A fixed border, at the size the stored layout gives.
    o.border = WindowBorder::Fixed;
    // A notice chosen in its box fills nothing; an emptied one starts no new receipt.
    k.noticeFill.reset();
    k.noticeNumberRule.clear();
    k.emptyNoticeRestarts = false;
    return k;
}

// ------------------------------------------------------------------ the list's own keys

void KF_FrmStockInList::PayReceipt()
{
    // On an empty list the key does nothing and says nothing.
    if (dataRows() <= 0)
        return;
    LibraryFrame& f = frame();
    if (!f.CheckFunctionRight(kPayRight, f.login().OperatorCode, 1, true, true))
        return;
    const qint64 id = currentId();
    // Read afresh by id, because another clerk may have deleted, unaudited or settled the receipt
    // since the list was loaded. The refusals run from missing to unaudited to settled, and the
    // first that applies is the one shown.
    const RecordSet rs = purchaseReceiptPayState(f.connection(), id);
    if (rs.isEmpty()) {
        say(f, this, QStringLiteral("可能原因：\r\n①该采购入库单不存在。\r\n②该采购入库单已被删除。"),
            kIconInformation);
        return;
    }
    const Row& h = rs.first();
    if (isBlankMark(h.string("KFChecker"))) {
        say(f, this, QStringLiteral("该采购入库单没有审核,不允许付款!"), kIconInformation);
        return;
    }
    if (!h.isNull("ifJZ") && h.toDouble("ifJZ") == 1) {
        say(f, this, QStringLiteral("该采购入库单已经结帐,不允许付款!"), kIconInformation);
        return;
    }
    // The payable is shown without its sign: an allMoney of -250 becomes 250, and a null one
    // becomes 0.
    const double payable = h.isNull("allMoney") ? 0 : std::fabs(h.toDouble("allMoney"));
    // The payment window is given the trimmed bill number, whereas the settling keys work by the
    // receipt's id.
    frmGYSJS w(f, h.string("BillNum").trimmed(), NumberTextBareSign(payable), this);
    execModal(w);
    // Reloads however the window was closed, since payments may have been added or deleted in it
    // before then.
    requestReload();
}

void KF_FrmStockInList::SettleReceipt() { changeSettlement(true); }

void KF_FrmStockInList::UnsettleReceipt() { changeSettlement(false); }

// Both directions share one course and differ in the texts and the store call. The key is built
// anew at each press, and its callbacks capture by value, so they do not depend on this function's
// locals.
void KF_FrmStockInList::changeSettlement(bool settle)
{
    // The texts of the two directions: already in the state, the question, done, failed.
    const QString already =
        settle ? QStringLiteral("该单已结帐,不需要再结帐!") : QStringLiteral("该单没有结帐,不需要反结帐!");
    ListStateKey k;
    k.right = kPayRight;
    // Id 0 stands for no current receipt and becomes an empty text. Any other id travels as text,
    // 42 as "42", and the callbacks turn it back into a number.
    k.current = [](DocumentListWindow& l) {
        const qint64 id = l.currentId();
        return id == 0 ? QString() : QString::number(id);
    };
    // Settling and unsettling decide by the settler.
    k.refusal = [settle, already](LibraryFrame& f, const QString& id) -> Outcome<> {
        const RecordSet rs = purchaseReceiptSettler(f.connection(), id.toLongLong());
        if (rs.isEmpty())
            return {Outcome<>::Missing};
        // A settler of blanks alone counts as none. The receipt is refused when it is already
        // where the key would bring it: settling one that has a settler compares true with true,
        // unsettling one without compares false with false.
        const bool settled = !rs.first().string("jzr").trimmed().isEmpty();
        if (settled == settle)
            return {Outcome<>::Refused, already};
        return {};
    };
    k.ask = settle ? QStringLiteral("请确认是否对该采购单结帐，结帐后该采购单单将不准再付款?")
                   : QStringLiteral("请确认是否对该结帐采购单恢复，恢复后该采购单可以进行付款?");
    // One conditional update: a receipt another clerk settled meanwhile is said to be so.
    k.change = [settle, already](LibraryFrame& f, const QString& id) -> Outcome<> {
        // Settling records the clerk's name as the settler, without the part up to its last dot;
        // unsettling needs no name.
        const SettleOutcome r = settle
            ? SettlePurchaseReceipt(f.connection(), id.toLongLong(), TextAfterLastDot(f.login().OperatorName))
            : UnsettlePurchaseReceipt(f.connection(), id.toLongLong());
        switch (r) {
        case SettleOutcome::Done: return {};
        // Uses the same words as the check before the question, so the clerk reads one message
        // whether the receipt was in that state beforehand or came into it meanwhile.
        case SettleOutcome::AlreadyInState: return {Outcome<>::Refused, already};
        case SettleOutcome::Missing: return {Outcome<>::Missing};
        }
        return {};
    };
    k.done = settle ? QStringLiteral("结帐完毕!") : QStringLiteral("反结帐完毕!");
    k.failed = settle ? QStringLiteral("结帐时出错,数据被恢复!") : QStringLiteral("反结帐时出错!");
    k.afterCancel = ListStateKey::AfterCancel::Reloaded;
    k.gone = ListStateKey::Gone::Unsaid;
    runStateKey(*this, k);
}

}   // namespace qorv::ledgervale
