/*
 * Maps the warehouse library's function keys to windows and opens them on request. A static table
 * gives each key its window names, show mode, rights key and precondition; a dispatcher built on
 * first use takes in that table and then has window classes attached to the keys. CKPublic::Zxxymk
 * hands a key to that dispatcher, which holds the row's precondition as a callable. Table and
 * class registrations are tied together by the key string alone, so adding, renaming or removing a
 * key means changing both. Table and dispatcher are built once and shared by later calls.
 */
#include "libs/warehouse/ck_public.h"

#include "common/windows/stockforms/kf_frm_dbd.h"
#include "common/windows/stockforms/kf_frm_issue_apply.h"
#include "common/windows/stockforms/kf_frm_mate_in.h"
#include "common/windows/stockforms/kf_frm_mate_out.h"
#include "common/windows/stockforms/kf_frm_other_stock.h"
#include "common/windows/stockforms/kf_frm_pdd.h"
#include "common/windows/stockforms/kf_frm_sell_out.h"
#include "common/windows/stockforms/kf_frm_stock_in.h"
#include "common/documents/accountset/stock_options.h"
#include "common/windows/stockforms/period_checks.h"
#include "common/windows/workorder/order_picker.h"
#include "libs/warehouse/settings/issue_uses.h"
#include "libs/warehouse/settlement/manual_settlement_window.h"
#include "libs/warehouse/lists/material_receipt_lists.h"
#include "libs/warehouse/opening/opening_forms.h"
#include "libs/warehouse/opening/opening_lists.h"
#include "libs/warehouse/opening/opening_windows.h"
#include "libs/warehouse/period/period_windows.h"
#include "libs/warehouse/receipts/product_receipt_form.h"
#include "libs/warehouse/lists/receipt_lists.h"
#include "libs/warehouse/settlement/settlement_bills.h"
#include "libs/warehouse/settlement/settlement_windows.h"
#include "libs/warehouse/analyses/stock_alerts.h"
#include "libs/warehouse/analyses/stock_analyses.h"
#include "libs/warehouse/ledgers/stock_journal.h"
#include "libs/warehouse/lists/stock_lists.h"
#include "libs/warehouse/reports/stock_planning_reports.h"
#include "libs/warehouse/settings/stock_rates.h"
#include "libs/warehouse/reports/stock_reports.h"
#include "libs/warehouse/reports/inout_summaries.h"
#include "libs/warehouse/reports/area_batch_summaries.h"
#include "libs/warehouse/ledgers/stock_ledgers.h"
#include "platform/dialogs/dialogs.h"

namespace qorv::stockvale {

namespace {

// A row served as `serve`, refused with `refusal` when its precondition fails.
FunctionRow row(FunctionRow r, Serve serve, Precondition pre = Precondition::None, const char* refusal = "")
{
    r.serve = serve;
    r.precondition = pre;
    // The refusals are Chinese literals, hence fromUtf8 where stockRateCode below makes do with
    // fromLatin1. The default empty text suits None and LoginPeriod, since neither of them shows
    // it.
    r.refusal = QString::fromUtf8(refusal);
    return r;
}

// An entry form opens for a new document, under the key's "_edit" right unless told another.
FunctionRow entry(const char* key, const char* window, ShowMode show, const char* rightsKey = nullptr,
                  Precondition pre = Precondition::None, const char* refusal = "")
{
    // A null rightsKey means "derive it"; it goes in as an empty text first because the derived
    // one is built from the key that functionRow has stored in the row.
    FunctionRow r =
        row(functionRow<FunctionRow>(key, window, show, rightsKey ? rightsKey : ""), Serve::Entry, pre, refusal);
    // Kf_StockIn, given no rights key, ends up with "Kf_StockIn_edit"; Kf_Consignment names its
    // own and keeps "Kf_ConsignmentEdit". The test is on the pointer, so passing "" would count as
    // a key given and leave the rights key empty.
    if (!rightsKey)
        r.rightsKey = r.key + QStringLiteral("_edit");
    r.newDocument = true;
    return r;
}

// A list row carries two windows, the result list and its condition dialog, in that order. Here
// rightsKey comes before refusal, while single() has them the other way round; both are plain
// character pointers, so a swap compiles without complaint. That is why Kf_BalanceMateIn passes
// nullptr before its message. Without a rights key an empty one is passed on, with no "_edit"
// derived as in entry().
FunctionRow list(const char* key, const char* listWindow, const char* queryDialog,
                 Precondition pre = Precondition::None, const char* rightsKey = nullptr, const char* refusal = "")
{
    return row(listRow<FunctionRow>(key, listWindow, queryDialog, rightsKey ? rightsKey : ""), Serve::ListQuery, pre,
               refusal);
}

// A window that opens without a condition dialog and without the new-document mark, always
// modeless. stockRateCode is set only by the two rows that share KF_StockRate; it tells them apart
// when the dispatcher names its window instances.
FunctionRow single(const char* key, const char* window, Precondition pre = Precondition::None, const char* refusal = "",
                   const char* rightsKey = nullptr, const char* stockRateCode = "")
{
    FunctionRow r = row(functionRow<FunctionRow>(key, window, ShowMode::Modeless, rightsKey ? rightsKey : ""),
                        Serve::Window, pre, refusal);
    // An empty code leaves the window name alone in ckPublicDispatcher; a code that is not empty
    // is appended to it.
    r.stockRateCode = QString::fromLatin1(stockRateCode);
    return r;
}

// A key that is known to the table but marked as having nothing to open. It gets no precondition
// and no refusal text, and the rows below leave the window name empty too.
FunctionRow notBuilt(const char* key, const char* window = "")
{
    return row(functionRow<FunctionRow>(key, window, ShowMode::Modeless), Serve::NotBuilt);
}

// Shared by the two opening entry forms, Kf_StartInput and Kf_StartStockIn, so that both refuse
// with the same words once initialisation is done. The period-opening windows that also need
// InitNotDone have messages of their own.
const char* const kOpeningEntryRefused = "系统初始化已经完成,不允许进行期初数据录入操作!";

// The precondition of a row as the dispatcher runs it: false ends the call
// after the message (or CheckLoginPeriod's own report).
std::function<bool(LibraryFrame&)> preconditionOf(const FunctionRow& r)
{
    // Copied out of the row because the returned function runs long after this call; it holds its
    // own text and does not refer back to r.
    const QString refusal = r.refusal;
    // Always returns false, so a check can show the message and yield its result in one
    // expression.
    auto refuse = [refusal](LibraryFrame& f) {
        f.ShowMsg(refusal, kMsgOk, kIconError);
        return false;
    };
    // The checks run when the key is called, not when the table is built. The state of the
    // initialisation is therefore asked for on each call, and finishing it changes which keys open
    // without rebuilding the dispatcher.
    switch (r.precondition) {
    // An empty std::function stands for "nothing to check". It has to be tested before it is
    // called, since calling an empty one throws std::bad_function_call.
    case Precondition::None: return {};
    // Mirror image of InitDone below: with initialisation done, IsStockInitDone is true, refuse
    // shows the row's text and the result is false; before that the result is true and the window
    // may open.
    case Precondition::InitNotDone:
        return [refuse](LibraryFrame& f) { return IsStockInitDone(f.connection()) ? refuse(f) : true; };
    case Precondition::InitDone:
        return [refuse](LibraryFrame& f) { return IsStockInitDone(f.connection()) ? true : refuse(f); };
    // The row's refusal is not used here, so rows with this precondition leave it out; a text
    // given there would not be shown.
    case Precondition::LoginPeriod: return [](LibraryFrame& f) { return CheckLoginPeriod(f); };
    // Used by Kf_BalanceMateIn alone: its list opens only while IsReceiptByWarehouse holds for the
    // account's connection.
    case Precondition::ReceiptByWarehouse:
        return [refuse](LibraryFrame& f) { return IsReceiptByWarehouse(f.connection()) ? true : refuse(f); };
    }
    // Reached only by a value without a case above, which would then behave like None. A new
    // Precondition therefore needs its own case, or its rows open unchecked.
    return {};
}

}   // namespace

// The rows are made on the first call and handed out by const reference afterwards, so callers
// share one table and must not expect changes to it. The window names in it are text; the classes
// behind them are chosen in ckPublicDispatcher.
const QVector<FunctionRow>& functionTable()
{
    using P = Precondition;
    // The order of arguments differs between entry(), list() and single(), so check the builder
    // before copying a row from one group to another. Two rows borrow another key's right:
    // Kf_MreaMate runs under Kf_MateMrea, and Kf_SuppIssueRate under Kf_MateQuanEval.
    static const QVector<FunctionRow> rows = {
        // Document entry forms.
        entry("Kf_StartInput", "KF_StartInput", ShowMode::Modeless, nullptr, P::InitNotDone, kOpeningEntryRefused),
        entry("Kf_StartStockIn", "KF_FrmStartStockIn", ShowMode::Modeless, nullptr, P::InitNotDone,
              kOpeningEntryRefused),
        entry("Kf_Consignment", "Kf_Consignment", ShowMode::Modal, "Kf_ConsignmentEdit"),
        entry("Kf_StockIn", "KF_FrmStockIn", ShowMode::Modal),
        entry("Kf_ProductIn", "KF_FrmProductIn", ShowMode::Modal),
        entry("Kf_OtherIn", "KF_FrmOtherIn", ShowMode::Modal),
        entry("Kf_MaterialOut", "KF_FrmMateOut", ShowMode::Modal),
        entry("Kf_SellOut", "KF_FrmSellOut", ShowMode::Modal),
        entry("Kf_OtherOut", "KF_FrmOtherOut", ShowMode::Modal),
        entry("KF_IssueApply", "KF_FrmIssueApply", ShowMode::Modeless),
        entry("Kf_DBD", "KF_FrmDBD", ShowMode::Modeless),
        entry("Kf_PDD", "KF_FrmPDD", ShowMode::Modeless),
        entry("Kf_MaterialIn", "KF_FrmMateIn", ShowMode::Modeless, nullptr, P::LoginPeriod),

        // Lists with their query dialogs.
        list("Kf_StartInputList", "KF_FrmStartcxjg", "KF_FrmStartCxtj"),
        list("Kf_StartStockInList", "KF_FrmStartStockInList", "KF_FrmStartStockInQuery"),
        list("Kf_NowQuan", "KF_FrmNowQuan", "KF_FrmNowQuanCxtj"),
        list("Kf_ConsignmentList", "Kf_ConsignmentList", "Kf_ConsignmentQuery"),
        list("Kf_StockInList", "KF_FrmStockInList", "KF_FrmStockInQuery"),
        list("Kf_ProductInList", "KF_FrmProductInList", "KF_FrmProductInQuery"),
        list("Kf_OtherInList", "KF_FrmOtherInList", "KF_FrmOtherInQuery"),
        list("Kf_MaterialOutList", "KF_FrmMateOutList", "KF_FrmMateOutQuery"),
        list("Kf_SellOutList", "KF_FrmSellOutList", "KF_FrmSellOutQuery"),
        list("Kf_OtherOutList", "KF_FrmOtherOutList", "KF_FrmOtherOutQuery"),
        list("Kf_SafeAlart", "KF_AlertSafe", "KF_AlertSafeQuery"),
        list("Kf_LowerAlart", "KF_AlertMin", "KF_AlertMinQuery"),
        list("Kf_OverAlart", "KF_AlertExceed", "KF_AlertExceedQuery"),
        list("Kf_DzjyAssay", "KF_AlertDzjy", "KF_AlertDzjyQuery"),
        list("Kf_QualityAlart", "KF_AlertTime", "KF_AlertTimeQuery"),
        list("Kf_AgeAssay", "KF_AlertWareage", "KF_AlertWareageQuery"),
        list("Kf_InOutSum", "KF_SumInout", "KF_SumInoutQuery"),
        list("Kf_InOutTypeSum", "KF_FrmInoutSum", "KF_FrmInoutSumQuery"),
        list("Kf_TransactSum", "KF_FrmOptypeSum", "KF_FrmOptypeSumQuery"),
        list("Kf_MaterialSum", "KF_FrmMateBatch", "KF_FrmMateBatchQuery"),
        list("Kf_BatchSum", "KF_FrmBatchMate", "KF_FrmBatchMateQuery"),
        list("Kf_InSum", "KF_FrmInList", "KF_FrmInListQuery"),
        list("Kf_OutSum", "KF_FrmOutList", "KF_FrmOutListQuery"),
        list("Kf_MRList", "KF_FrmIssueApplyCxjg", "KF_FrmIssueApplyCxtj"),
        list("Kf_DbbList", "KF_FrmDBDcxjg", "KF_FrmDBDCxtj"),
        list("Kf_PddList", "KF_FrmPDDcxjg", "KF_FrmPDDCxtj"),
        list("Kf_HandBalance", "Balance_KF_HandBalance", "Balance_KF_Query", P::LoginPeriod),
        list("Kf_BanlanceList", "Balance_KF_BillList", "Balance_KF_BillQuery"),
        list("Kf_MaterialInList", "KF_FrmMateInCxjg", "KF_FrmMateInCxtj"),
        list("Kf_BalanceMateIn", "Balance_KF_MateInList", "Balance_KF_MateInQuery", P::ReceiptByWarehouse, nullptr,
             "材料入库单不由仓库管理系统生成,不允许查看!"),
        list("Kf_WaterLedger", "KF_FrmGliad", "KF_FrmGliadCxtj"),
        list("Kf_DeskLedger", "KF_FrmStockAcc", "KF_FrmStockAccCxtj"),
        list("Kf_BatchLedger", "KF_FrmBatchAcc", "KF_FrmBatchAccCxtj"),
        list("Kf_MaterialLedger", "KF_FrmMateAcc", "KF_FrmMateAccCxtj"),
        list("Kf_Collate", "KF_FrmCollate", "KF_FrmCollateCxtj"),
        list("KF_DayReport", "KF_FrmDayReport", "KF_FrmDayReportCxtj"),
        list("Kf_MonthReport", "KF_FrmMonthReport", "KF_FrmMonthReportCxtj"),
        list("Kf_InOutAssay", "Kf_FrmInOutAssay", "Kf_FrmInOutAssayQuerry"),
        list("Kf_StockForecastAssay", "Kf_frmStockForecastAna", "Kf_frmStockForecastAnaCxtj"),
        list("Kf_SafeQuanAssay", "Kf_frmSafeStockCxjg", "Kf_frmSafeStockCxtj"),
        list("Kf_ProduceSellAssay", "Kf_FrmProduceSellAssay", "Kf_FrmProduceSellAssayQuerry"),
        list("Kf_MthMatePlanAssay", "Total_OtherPlanExecuteList", "Total_OtherPlanExecuteQuery"),
        list("Kf_MateMrea", "KF_FrmMateMarea", "KF_FrmMateMareaQuerry"),
        list("Kf_MreaMate", "KF_FrmMareaMate", "KF_FrmMareaMateQuerry", P::None, "Kf_MateMrea"),

        // Single windows.
        single("Kf_SysDefine", "KF_FrmAccInfo"),
        single("Kf_StartChalk", "KF_FrmStartEnd", P::InitNotDone, "系统初始化已经完成,不允许进行期初结帐操作!"),
        single("Kf_StartFinish", "KF_FrmStartFinish", P::InitNotDone, "系统初始化已经完成!"),
        single("Kf_GetMaterial", "KF_FrmIssueUse"),
        single("Kf_MateQuanEval", "KF_StockRate", P::None, "", nullptr, "0"),
        single("Kf_SuppIssueRate", "KF_StockRate", P::None, "", "Kf_MateQuanEval", "1"),
        single("Kf_AutoBanlance", "Balance_KF_Autobalance", P::LoginPeriod),
        single("Kf_MonthCheck", "KF_FrmCheck", P::InitDone, "系统未完成初始化操作,不允许进行月末结帐操作!"),
        single("Kf_RepariNowQuan", "KF_ModifyNowQuan", P::InitDone, "系统初始化未完成,不允许进行整理现存量!"),

        // Keys this library serves with no window.
        notBuilt("KF_Material"),
        notBuilt("KF_Warehouse"),
        notBuilt("Kf_Cost"),
        notBuilt("Kf_Area"),
        notBuilt("Kf_ProjectType"),
        notBuilt("Kf_Project"),
        notBuilt("Kf_MateSort"),
        notBuilt("Kf_StockRateAna"),
    };
    return rows;
}

LibraryFrame& stockvaleFrame() { return LibraryFrame::of(Library::Stockvale); }

// The lambda runs once, during the initialisation of the static pointer. Nothing called from
// inside it may call ckPublicDispatcher() again, because re-entering a static's initialisation is
// undefined behaviour; that is why the helpers receive *d as an argument.
SectionDispatcher& ckPublicDispatcher()
{
    static SectionDispatcher* dispatcher = [] {
        auto* d = new SectionDispatcher(stockvaleFrame());   // lives as long as the library
        // The callback adjusts the dispatcher's entry from its table row. Kf_MateQuanEval and
        // Kf_SuppIssueRate both name KF_StockRate, and become "KF_StockRate/0" and
        // "KF_StockRate/1", so that one being open does not stand in for the other.
        addFunctionTable(*d, functionTable(), [](const FunctionRow& r, DispatchEntry& e) {
            // One open instance per window; the stock-rate window is one per kind of rate, since
            // its two keys tell it different things before it loads.
            if (!r.stockRateCode.isEmpty())
                e.windowName = r.window + QLatin1Char('/') + r.stockRateCode;
            // Set for rows without a condition as well, which then receive the empty function.
            e.precondition = preconditionOf(r);
        });
        // The stock entry windows open on the hand-over's mode ("1": a new document): the purchase
        // receipt, the material issue, the other receipt and issue, the transfer, the material
        // receipt against an invoice, the stock count and the issue request.
        d->setEntryWindow<KF_FrmStockIn>(QStringLiteral("Kf_StockIn"));
        // The template argument decides which class opens and the string which key opens it; the
        // compiler cannot check that the pair agrees with the window name in the table.
        d->setEntryWindow<KF_FrmMateOut>(QStringLiteral("Kf_MaterialOut"));
        d->setEntryWindow<KF_FrmOtherIn>(QStringLiteral("Kf_OtherIn"));
        d->setEntryWindow<KF_FrmOtherOut>(QStringLiteral("Kf_OtherOut"));
        d->setEntryWindow<KF_FrmSellOut>(QStringLiteral("Kf_SellOut"));
        d->setEntryWindow<KF_FrmDBD>(QStringLiteral("Kf_DBD"));
        d->setEntryWindow<KF_FrmMateIn>(QStringLiteral("Kf_MaterialIn"));
        d->setEntryWindow<KF_FrmPDD>(QStringLiteral("Kf_PDD"));
        d->setEntryWindow<KF_FrmIssueApply>(QStringLiteral("KF_IssueApply"));
        // Lookups of kind 2 (the material issue's work order box) open the work order query.
        stockvaleFrame().setOwnLookupWindow(
            [](const QString&, HandOver& handOver) { return WarehouseWorkOrderLookup(stockvaleFrame(), handOver); });
        // The issue purposes.
        d->setWindow(QStringLiteral("Kf_GetMaterial"),
                     [](LibraryFrame& f) -> QWidget* { return new KF_FrmIssueUse(f); });
        // The month-end close and the current-stock tidy-up.
        d->setWindow(QStringLiteral("Kf_MonthCheck"), [](LibraryFrame& f) -> QWidget* { return new KF_FrmCheck(f); });
        d->setWindow(QStringLiteral("Kf_RepariNowQuan"),
                     [](LibraryFrame& f) -> QWidget* { return new KF_ModifyNowQuan(f); });
        // Preconditions come from the table, not from the registration: this window is held to the
        // login period, while the two before it need a finished initialisation.
        d->setWindow(QStringLiteral("Kf_AutoBanlance"),
                     [](LibraryFrame& f) -> QWidget* { return new Balance_KF_Autobalance(f); });
        // The stock document lists with their condition dialogs.
        d->setList<KF_FrmStockInList, KF_FrmStockInQuery>(QStringLiteral("Kf_StockInList"));
        // List class first, condition dialog second, the same order as the names in the table's
        // list() rows.
        d->setList<KF_FrmMateOutList, KF_FrmMateOutQuery>(QStringLiteral("Kf_MaterialOutList"));
        d->setList<KF_FrmPDDcxjg, KF_FrmPDDCxtj>(QStringLiteral("Kf_PddList"));
        d->setList<KF_FrmDBDcxjg, KF_FrmDBDCxtj>(QStringLiteral("Kf_DbbList"));
        d->setList<KF_FrmIssueApplyCxjg, KF_FrmIssueApplyCxtj>(QStringLiteral("Kf_MRList"));
        d->setList<KF_FrmMateInCxjg, KF_FrmMateInCxtj>(QStringLiteral("Kf_MaterialInList"));
        d->setList<Balance_KF_MateInList, Balance_KF_MateInQuery>(QStringLiteral("Kf_BalanceMateIn"));
        d->setList<Balance_KF_BillList, Balance_KF_BillQuery>(QStringLiteral("Kf_BanlanceList"));
        d->setList<Balance_KF_HandBalance, Balance_KF_Query>(QStringLiteral("Kf_HandBalance"));
        d->setList<KF_FrmProductInList, KF_FrmProductInQuery>(QStringLiteral("Kf_ProductInList"));
        d->setList<Kf_ConsignmentList, Kf_ConsignmentQuery>(QStringLiteral("Kf_ConsignmentList"));
        d->setList<KF_FrmStartStockInList, KF_FrmStartStockInQuery>(QStringLiteral("Kf_StartStockInList"));
        d->setList<KF_FrmStartcxjg, KF_FrmStartCxtj>(QStringLiteral("Kf_StartInputList"));
        d->setList<KF_FrmOtherInList, KF_FrmOtherInQuery>(QStringLiteral("Kf_OtherInList"));
        d->setList<KF_FrmOtherOutList, KF_FrmOtherOutQuery>(QStringLiteral("Kf_OtherOutList"));
        d->setList<KF_FrmSellOutList, KF_FrmSellOutQuery>(QStringLiteral("Kf_SellOutList"));
        // These helpers register on the dispatcher still under construction, so they must work
        // through the reference they are given.
        addOpeningWindows(*d);
        addOpeningForms(*d);
        addStockRateWindows(*d);
        addProductReceiptForm(*d);
        d->setList<KF_FrmGliad, KF_FrmGliadCxtj>(QStringLiteral("Kf_WaterLedger"));
        // The three alerts are one report family told apart by StockAlert: Kf_SafeAlart opens
        // Safe, Kf_OverAlart opens Over through KF_AlertExceed, and Kf_LowerAlart opens Low
        // through KF_AlertMin.
        d->setList<KF_AlertSafe, KF_AlertSafeQuery>(QStringLiteral("Kf_SafeAlart"));
        d->setList<KF_AlertExceed, KF_AlertExceedQuery>(QStringLiteral("Kf_OverAlart"));
        d->setList<KF_AlertMin, KF_AlertMinQuery>(QStringLiteral("Kf_LowerAlart"));
        d->setList<KF_FrmDayReport, KF_FrmDayReportCxtj>(QStringLiteral("KF_DayReport"));
        d->setList<KF_FrmMonthReport, KF_FrmMonthReportCxtj>(QStringLiteral("Kf_MonthReport"));
        d->setList<KF_SumInout, KF_SumInoutQuery>(QStringLiteral("Kf_InOutSum"));
        d->setList<KF_FrmInoutSum, KF_FrmInoutSumQuery>(QStringLiteral("Kf_InOutTypeSum"));
        d->setList<KF_FrmOptypeSum, KF_FrmOptypeSumQuery>(QStringLiteral("Kf_TransactSum"));
        d->setList<KF_FrmInList, KF_FrmInListQuery>(QStringLiteral("Kf_InSum"));
        d->setList<KF_FrmOutList, KF_FrmOutListQuery>(QStringLiteral("Kf_OutSum"));
        d->setList<Kf_FrmInOutAssay, Kf_FrmInOutAssayQuerry>(QStringLiteral("Kf_InOutAssay"));
        // Mirrored names are easy to swap here: Kf_MreaMate takes KF_FrmMareaMate and Kf_MateMrea
        // takes KF_FrmMateMarea, just as Kf_BatchSum and Kf_MaterialSum below take BatchMate and
        // MateBatch.
        d->setList<KF_FrmMareaMate, KF_FrmMareaMateQuerry>(QStringLiteral("Kf_MreaMate"));
        d->setList<KF_FrmMateMarea, KF_FrmMateMareaQuerry>(QStringLiteral("Kf_MateMrea"));
        d->setList<KF_FrmBatchMate, KF_FrmBatchMateQuery>(QStringLiteral("Kf_BatchSum"));
        d->setList<KF_FrmMateBatch, KF_FrmMateBatchQuery>(QStringLiteral("Kf_MaterialSum"));
        d->setList<KF_FrmMateAcc, KF_FrmMateAccCxtj>(QStringLiteral("Kf_MaterialLedger"));
        d->setList<KF_FrmStockAcc, KF_FrmStockAccCxtj>(QStringLiteral("Kf_DeskLedger"));
        d->setList<KF_FrmBatchAcc, KF_FrmBatchAccCxtj>(QStringLiteral("Kf_BatchLedger"));
        // Despite their KF_Alert names, this window and the next two belong to StockAnalysis, not
        // StockAlert: shelf life, stock age and slow movers.
        d->setList<KF_AlertTime, KF_AlertTimeQuery>(QStringLiteral("Kf_QualityAlart"));
        d->setList<KF_AlertWareage, KF_AlertWareageQuery>(QStringLiteral("Kf_AgeAssay"));
        d->setList<KF_AlertDzjy, KF_AlertDzjyQuery>(QStringLiteral("Kf_DzjyAssay"));
        d->setList<KF_FrmCollate, KF_FrmCollateCxtj>(QStringLiteral("Kf_Collate"));
        // Opening this list does not by itself allow corrections in its grid; the list's own
        // options ask IsManager for the operator before a quantity can be edited.
        d->setList<KF_FrmNowQuan, KF_FrmNowQuanCxtj>(QStringLiteral("Kf_NowQuan"));
        d->setList<Kf_frmSafeStockCxjg, Kf_frmSafeStockCxtj>(QStringLiteral("Kf_SafeQuanAssay"));
        d->setList<Kf_frmStockForecastAna, Kf_frmStockForecastAnaCxtj>(QStringLiteral("Kf_StockForecastAssay"));
        d->setList<Kf_FrmProduceSellAssay, Kf_FrmProduceSellAssayQuerry>(QStringLiteral("Kf_ProduceSellAssay"));
        d->setList<Total_OtherPlanExecuteList, Total_OtherPlanExecuteQuery>(QStringLiteral("Kf_MthMatePlanAssay"));
        return d;
    }();
    return *dispatcher;
}

// The first key called also builds the table and the dispatcher; later calls go straight to the
// dispatch.
void CKPublic::Zxxymk(const QString& gnsy) { ckPublicDispatcher().Zxxymk(gnsy); }

}   // namespace qorv::stockvale
