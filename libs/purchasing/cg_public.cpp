/*
 * Ties Buyvale's function keys to the windows that serve them. A static table gives each key its
 * right, window names and show mode; a dispatcher takes in that table and is then given the code
 * that creates the windows. CGPublic holds no state of its own: Zxxymk passes the key to the one
 * dispatcher that all instances share, which is built at the first call. A key is spelled out in
 * both the table and the dispatcher set-up, so the two spellings must stay equal.
 */
#include "libs/purchasing/cg_public.h"

#include "libs/purchasing/opening_close.h"
#include "libs/purchasing/orders/cg_order_input.h"
#include "libs/purchasing/notices/notice_forms.h"
#include "libs/purchasing/orders/cg_order_list.h"
#include "libs/purchasing/notices/notice_lists.h"
#include "libs/purchasing/reports/cg_pur_type_set.h"
#include "libs/purchasing/reports/receipt_reports.h"

namespace qorv::buyvale {

namespace {

// With rightsKey left empty the key itself is the right checked, so "Cg_PurTypeSet" is opened by
// the right of that name.
FunctionRow form(const char* key, const char* window, ShowMode show, const char* rightsKey = "",
                 bool newDocument = false)
{
    FunctionRow r = functionRow(key, window, show, rightsKey);
    r.newDocument = newDocument;
    return r;
}

// An entry row always opens on a new document and asks for a right derived from its key: "Cg_sllr"
// gives "Cg_sllr_edit". The joined text is a temporary that lives only until form has returned.
FunctionRow entry(const char* key, const char* window, ShowMode show)
{
    return form(key, window, show, (QByteArray(key) + "_edit").constData(), true);
}

// A list shown modelessly with its query dialog modally over it.
FunctionRow list(const char* key, const char* listWindow, const char* queryDialog)
{
    return listRow(key, listWindow, queryDialog);
}

}   // namespace

const QVector<FunctionRow>& functionTable()
{
    static const QVector<FunctionRow> rows = {
        form("Cg_PurTypeSet", "Cg_PurTypeSet", ShowMode::Modeless),
        form("Cg_ordertype", "", ShowMode::Modal),
        entry("Cg_orderinput", "Cg_OrderInput", ShowMode::Modal),
        list("Cg_orderlist", "Cg_OrderList", "Cg_OrderListQuery"),
        entry("Cg_sllr", "Cg_GoodsInput", ShowMode::Modeless),
        list("Cg_xllb", "Cg_GoodsInputList", "Cg_GoodsInputQuery"),
        entry("Cg_thlr", "Cg_GoodsOutput", ShowMode::Modeless),
        list("Cg_thlb", "Cg_GoodsOutputList", "Cg_GoodsOutputQuery"),
        list("Cg_slmxb", "Cg_PaymentList", "Cg_PaymentQuery"),
        list("Cg_sltjb", "Cg_ReceiptTotalList", "Cg_ReciptTotalQuery"),
    };
    return rows;
}

LibraryFrame& buyvaleFrame() { return LibraryFrame::of(Library::Buyvale); }

SectionDispatcher& cgPublicDispatcher()
{
    // The initialiser runs once, so windows are registered a single time however many CGPublic
    // objects are created. The dispatcher is held by pointer and never deleted, so no destructor
    // runs for it at exit.
    static SectionDispatcher* dispatcher = [] {
        auto* d = new SectionDispatcher(buyvaleFrame());   // lives as long as the library
        addFunctionTable(*d, functionTable());
        // The purchase order opens on the hand-over's mode ("1": a new order).
        d->setEntryWindow<Cg_OrderInput>(QStringLiteral("Cg_orderinput"));
        d->setList<Cg_OrderList, Cg_OrderListQuery>(QStringLiteral("Cg_orderlist"));
        d->setList<Cg_GoodsInputList, Cg_GoodsInputQuery>(QStringLiteral("Cg_xllb"));
        d->setList<Cg_GoodsOutputList, Cg_GoodsOutputQuery>(QStringLiteral("Cg_thlb"));
        d->setList<Cg_PaymentList, Cg_PaymentQuery>(QStringLiteral("Cg_slmxb"));
        d->setList<Cg_ReceiptTotalList, Cg_ReciptTotalQuery>(QStringLiteral("Cg_sltjb"));
        d->setWindow(QStringLiteral("Cg_PurTypeSet"), [](LibraryFrame& f) -> QWidget* { return new Cg_PurTypeSet(f); });
        // The receipt and return notices open on the hand-over's mode as well.
        d->setWindow(QStringLiteral("Cg_sllr"),
                     [](LibraryFrame& f) -> QWidget* { return newNoticeWindow(f, NoticeWindow::Receipt); });
        // Both notice keys go through newNoticeWindow; only the enum value tells a return from a
        // receipt.
        d->setWindow(QStringLiteral("Cg_thlr"),
                     [](LibraryFrame& f) -> QWidget* { return newNoticeWindow(f, NoticeWindow::Return); });
        return d;
    }();
    return *dispatcher;
}

void CGPublic::Zxxymk(const QString& gnsy) { cgPublicDispatcher().Zxxymk(gnsy); }

// The namespace must be written out: inside the class the bare name finds this one-argument member
// first, and the call would not compile.
void CGPublic::OpeningInvoiceClose(int action) { buyvale::OpeningInvoiceClose(buyvaleFrame(), action); }

}   // namespace qorv::buyvale
