#include "libs/business/yw_public.h"

#include "libs/business/category_settings.h"
#include "libs/business/delivery_notes/delivery_note_list.h"
#include "libs/business/delivery_notes/xs_c_consign_bill.h"
#include "libs/business/gy_base_sort_set.h"
#include "libs/business/material_card.h"
#include "libs/business/sales_orders/sales_order_list.h"
#include "libs/business/sales_returns/sales_return_list.h"
#include "libs/business/surveys/survey_lists.h"
#include "libs/business/surveys/xs_b_content_item.h"
#include "libs/business/surveys/xs_cus_contentment.h"
#include "libs/business/surveys/xs_cus_idea_back.h"
#include "libs/business/work_order_windows.h"

#include "common/windows/customer/customer_follow_up.h"
#include "common/windows/customer/gy_customer_cxjg.h"
#include "common/windows/customer/gy_customer_query.h"
#include "common/windows/outsourcing/outsourcing_form.h"
#include "common/windows/outsourcing/outsourcing_lists.h"
#include "common/windows/workorder/order_picker.h"
#include "common/windows/workorder/work_order_form.h"

namespace qorv::ordervale {

namespace {

FunctionRow entry(const char* key, const char* rightsKey, HandOverKind handOver, const char* window,
                  ShowMode show = ShowMode::Modal)
{
    FunctionRow r = functionRow<FunctionRow>(key, window, show, rightsKey);
    r.handOver = handOver;
    r.newDocument = handOver == HandOverKind::OrderOpenMode || handOver == HandOverKind::EntryOpenMode;
    return r;
}

// A list shown modelessly with its query dialog modally over it.
FunctionRow list(const char* key, const char* rightsKey, const char* listWindow, const char* queryDialog)
{
    return listRow<FunctionRow>(key, listWindow, queryDialog, rightsKey);
}

}   // namespace

const QVector<FunctionRow>& functionTable()
{
    using H = HandOverKind;
    static const QVector<FunctionRow> rows = {
        entry("ywgl_xxdd", "ywgl_xsddxzgd", H::OrderOpenMode, "frmXSDD"),
        list("ywgl_xxddlb", "ywgl_xsddcxgd", "frmXSDDCX", "frmXSDDCXTJ"),
        entry("ywgl_printGD", "ywgl_xzgd", H::OrderOpenMode, "frmGongDan"),
        list("ywgl_gdcx", "ywgl_cxgd", "frmGDSelect", "frmGDCXTJ"),
        entry("ywgl_wxgd", "ywgl_xzwxgd", H::OrderOpenMode, "frmWXGD"),
        list("ywgl_wxcx", "ywgl_cxwxgd", "frmWXDCX", "frmWXDCXTJ"),
        list("ywgl_Customer", "", "Gy_CustomerCxjg", "Gy_CustomerQuery"),
        entry("ywgl_CusSortSet", "", H::Category, "Gy_BaseSortSet"),
        entry("ywgl_B_AreaSet", "", H::Category, "Gy_BaseSortSet"),
        entry("ywgl_B_TradeSet", "", H::Category, "Gy_BaseSortSet"),
        entry("ywgl_B_ContentItem", "", H::None, "Xs_B_ContentItem"),
        entry("ywgl_Cus_Contentment", "", H::EntryOpenMode, "Xs_Cus_Contentment", ShowMode::Modeless),
        list("ywgl_Cus_ContentList", "", "Xs_Cus_ContentLstFrm", "Xs_Cus_ContentCndFrm"),
        list("ywgl_Cus_ContentCount", "", "Xs_Cus_ContentCountLstFrm", "Xs_Cus_ContentCountCndFrm"),
        entry("ywgl_Cus_IdeaBack", "", H::EntryOpenMode, "Xs_Cus_IdeaBack", ShowMode::Modeless),
        list("ywgl_Cus_IdeaBackList", "", "Xs_Cus_IdeaBackLstFrm", "Xs_Cus_IdeaBackCndFrm"),
        // The delivery note entry opens under the list's right; the form
        // itself guards new, changed and deleted notes with ywgl_fhEDIT.
        entry("ywgl_sdbilledit", "ywgl_sdbilllist", H::EntryOpenMode, "Xs_C_ConsignBill"),
        list("ywgl_sdbilllist", "ywgl_sdbilllist", "Xs_C_ConsignList", "Xs_Ccx_ConsignList"),
        list("Xs_Q_QuitWareList", "Xs_Q_QuitWareList", "Xs_Q_QuitWareList", "Xs_Qcx_QuitWareList"),
    };
    return rows;
}

LibraryFrame& ordervaleFrame() { return LibraryFrame::of(Library::Ordervale); }

SectionDispatcher& ywglDispatcher()
{
    static SectionDispatcher* dispatcher = [] {
        auto* d = new SectionDispatcher(ordervaleFrame());   // lives as long as the library
        addFunctionTable(*d, functionTable(), [](const FunctionRow& r, DispatchEntry& e) {
            if (r.handOver != HandOverKind::Category)
                return;
            // The editor is told its page-setup code before it loads and gets the caption of
            // the key's settings.
            const CategorySettings* s = findCategorySettings(r.key);
            const QString report = s->ReportCode;
            e.handOver = [report](HandOver& h) { h.reportCode = report; };
            e.caption = s->caption;
        });
        addCategoryEditors(*d);
        d->setList<Gy_CustomerCxjg, Gy_CustomerQuery>(QStringLiteral("ywgl_Customer"));
        d->setList<frmGDSelect, frmGDCXTJ>(QStringLiteral("ywgl_gdcx"));
        d->setList<frmXSDDCX, frmXSDDCXTJ>(QStringLiteral("ywgl_xxddlb"));
        d->setList<Xs_C_ConsignList, Xs_Ccx_ConsignList>(QStringLiteral("ywgl_sdbilllist"));
        d->setList<Xs_Q_QuitWareList, Xs_Qcx_QuitWareList>(QStringLiteral("Xs_Q_QuitWareList"));
        d->setList<OutsourcingList<OutsourcingListKind::Orders>, OutsourcingQuery<OutsourcingListKind::Orders>>(
            QStringLiteral("ywgl_wxcx"));
        setOutsourcingEntryOpener(&openOutsourcingOrder);
        d->setEntryWindow<FrmWXGD>(QStringLiteral("ywgl_wxgd"));
        // The customer list's "CP", "Fy" and "bg" open the customer's follow-up windows.
        setCustomerRecordOpener(&OpenCustomerFollowUpFor);
        // The material card of the orders' "新增纸张": new materials under the
        // material edit right.
        DispatchEntry card;
        card.key = kMaterialCardKey;
        card.rightsKey = kMaterialCardRight;
        card.window = &MakeMaterialCard;
        d->add(card);
        // Lookups of kind 2 (the delivery note's work order cells) open the work order pick list.
        ordervaleFrame().setOwnLookupWindow(
            [](const QString&, HandOver& handOver) { return WorkOrderPickLookup(ordervaleFrame(), handOver); });
        // The work order window: a new work order from the function key.
        d->setWindow(QStringLiteral("ywgl_printGD"), [](LibraryFrame& f) -> QWidget* {
            return new FrmGongDan(f, f.handOver().openMode, f.handOver().openId);
        });
        // The sales order window: the work order window on the sales order's tables.
        d->setWindow(QStringLiteral("ywgl_xxdd"), [](LibraryFrame& f) -> QWidget* {
            return new FrmGongDan(f, f.handOver().openMode, f.handOver().openId, nullptr,
                                  WorkOrderFormOptions::salesOrders());
        });
        // The delivery note window: a new note from the function key.
        d->setEntryWindow<Xs_C_ConsignBill>(QStringLiteral("ywgl_sdbilledit"));
        // The surveys and the feedback. The entry forms open on the hand-over's mode ("1": a
        // new document); a list opens its documents in a modal form of its own, so the form
        // the function tree shows is never the one a list drives.
        d->setWindow(QStringLiteral("ywgl_B_ContentItem"),
                     [](LibraryFrame& f) -> QWidget* { return new Xs_B_ContentItem(f); });
        d->setEntryWindow<Xs_Cus_Contentment>(QStringLiteral("ywgl_Cus_Contentment"));
        d->setEntryWindow<Xs_Cus_IdeaBack>(QStringLiteral("ywgl_Cus_IdeaBack"));
        d->setList<Xs_Cus_ContentLstFrm, Xs_Cus_ContentCndFrm>(QStringLiteral("ywgl_Cus_ContentList"));
        d->setList<Xs_Cus_ContentCountLstFrm, Xs_Cus_ContentCountCndFrm>(QStringLiteral("ywgl_Cus_ContentCount"));
        d->setList<Xs_Cus_IdeaBackLstFrm, Xs_Cus_IdeaBackCndFrm>(QStringLiteral("ywgl_Cus_IdeaBackList"));
        return d;
    }();
    return *dispatcher;
}

void YWGLPublic::Zxxymk(const QString& gnsy) { ywglDispatcher().Zxxymk(gnsy); }

}   // namespace qorv::ordervale
