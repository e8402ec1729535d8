/*
 * Turns a function key into an open window. Zxxymk passes the key to a single dispatcher, built on
 * first use from two tables: functionTable says how a key is served, and windows holds the
 * factories. Keys that share a window class get a factory bound to their own settings instead, and
 * lists with a query dialog are joined by setList once the table is in. Building the dispatcher
 * also installs the openers of the material card and the customer follow-up windows, so these work
 * only after that.
 */
#include "libs/base/public_common.h"

#include "libs/base/base_set_settings.h"
#include "common/windows/customer/customer_follow_up.h"
#include "common/windows/customer/gy_customer_cxjg.h"
#include "common/windows/customer/gy_customer_query.h"
#include "libs/base/gy_base_set.h"
#include "libs/base/gy_base_sort_set.h"
#include "libs/base/gy_bill_number.h"
#include "libs/base/gy_code_scheme.h"
#include "libs/base/gy_department.h"
#include "libs/base/gy_foreign_currency.h"
#include "libs/base/gy_in_out_class.h"
#include "libs/base/gy_material.h"
#include "libs/base/gy_material_formula.h"
#include "common/windows/materialcard/gy_material_set.h"
#include "common/windows/workorder/order_picker.h"
#include "libs/base/gy_material_query.h"
#include "libs/base/gy_person.h"
#include "libs/base/gy_project.h"
#include "libs/base/gy_project_sort.h"
#include "libs/base/gy_supplier.h"
#include "libs/base/gy_transfer_company.h"
#include "libs/base/gy_warehouse.h"
#include "libs/base/kf_frm_area.h"
#include "libs/base/printparams/frm_bzfs.h"
#include "libs/base/printparams/frm_httk.h"
#include "libs/base/printparams/gy_jgjx.h"
#include "libs/base/printparams/gy_make_process.h"
#include "libs/base/printparams/gy_print_style.h"
#include "libs/base/printparams/gy_print_kz.h"
#include "libs/base/printparams/gy_set_ggcc.h"
#include "platform/db/db_error.h"
#include "platform/dialogs/dialogs.h"

#include <QHash>

namespace qorv::rootvale {

namespace {

// Adds the kind of service to a plain row. publicCommonDispatcher reads it to decide on the right
// check and on where the window's factory comes from.
FunctionRow row(const char* key, Serve serve, const char* window = "", const char* followUp = "",
                ShowMode show = ShowMode::Modal)
{
    FunctionRow r = functionRow<FunctionRow>(key, window, show, "", followUp);
    r.serve = serve;
    return r;
}

// The window name given here does not select the factory, the key does: "Gy_DiffSort" names
// "GY_jgjx", and its factory is found in windows under "Gy_DiffSort".
FunctionRow win(const char* key, const char* window, ShowMode show = ShowMode::Modal)
{
    return row(key, Serve::Window, window, "", show);
}

// A list shown modelessly with its query dialog modally over it; the
// dialog's OK loads the list (SectionDispatcher::setList gives the pair).
FunctionRow list(const char* key, const char* listWindow, const char* queryDialog)
{
    return row(key, Serve::ListQuery, listWindow, queryDialog, ShowMode::Modeless);
}

// One instance per window class, so that a plain function pointer can stand in the table. The
// window is made without a parent, so no Qt parent deletes it.
template <class W> QWidget* make(LibraryFrame& f) { return new W(f); }

// The windows built so far, by function key; a key not here answers with
// the not-finished message. Lists with their query dialog are joined after
// the table is added (setList below).
const QHash<QString, WindowFactory>& windows()
{
    // Built once, on the first call. Keys compare case-sensitively and have to be spelled as in
    // functionTable: "Gy_project" is the key although the class is Gy_Project.
    static const QHash<QString, WindowFactory> w = {
        {QStringLiteral("Gy_BillNumber"), make<Gy_BillNumber>},
        {QStringLiteral("Gy_CodeScheme"), make<Gy_CodeScheme>},
        {QStringLiteral("Gy_Department"), make<Gy_Department>},
        {QStringLiteral("Gy_ForeignCurrency"), make<Gy_ForeignCurrency>},
        {QStringLiteral("Gy_InOutClass"), make<Gy_InOutClass>},
        {QStringLiteral("Gy_MaterialFormula"), make<Gy_MaterialFormula>},
        {QStringLiteral("Gy_Person"), make<Gy_Person>},
        {QStringLiteral("Gy_ProjectSort"), make<Gy_ProjectSort>},
        {QStringLiteral("Gy_project"), make<Gy_Project>},
        {QStringLiteral("Gy_Supplier"), make<Gy_Supplier>},
        {QStringLiteral("Gy_TransferCompany"), make<Gy_TransferCompany>},
        {QStringLiteral("Gy_Warehouse"), make<Gy_Warehouse>},
        {QStringLiteral("Gy_Area"), make<KF_FrmArea>},
        {QStringLiteral("Gy_DiffSort"), make<GY_jgjx>},
        {QStringLiteral("Gy_baozhuangfs"), make<frmBZFS>},
        {QStringLiteral("Gy_printProcessSet"), make<GY_makeProcess>},
        {QStringLiteral("Gy_httk"), make<frmHTTK>},
        {QStringLiteral("Gy_printKZSZ"), make<Gy_printKZ>},
        {QStringLiteral("Gy_setPaperGD"), make<Gy_setPaperGD>},
        {QStringLiteral("Gy_setGGCC"), make<Gy_setGGCC>},
    };
    return w;
}

}   // namespace

const QVector<FunctionRow>& functionTable()
{
    // For a BaseSet row the window name does count, as it picks the class: "Gy_yjzlsz" opens
    // GY_printStyle, the other BaseSet rows Gy_BaseSet. NotBuilt rows name no window and have no
    // factory.
    static const QVector<FunctionRow> rows = {
        win("Gy_Department", "Gy_Department"),
        win("Gy_ForeignCurrency", "Gy_ForeignCurrency"),
        win("Gy_DiffSort", "GY_jgjx"),
        win("Gy_baozhuangfs", "frmBZFS"),
        win("Gy_InOutClass", "Gy_InOutClass"),
        win("Gy_Person", "Gy_Person"),
        win("Gy_printProcessSet", "GY_makeProcess"),
        win("Gy_TransferCompany", "Gy_TransferCompany"),
        win("Gy_setPaperGD", "Gy_setPaperGD"),
        row("Gy_Settlement", Serve::BaseSet, "Gy_BaseSet"),
        row("Gy_PayCon", Serve::BaseSet, "Gy_BaseSet"),
        row("Gy_yjzlsz", Serve::BaseSet, "GY_printStyle"),
        row("Gy_TransferWay", Serve::BaseSet, "Gy_BaseSet", "", ShowMode::Modeless),
        row("Gy_UnitSet", Serve::BaseSet, "Gy_BaseSet"),
        row("Gy_sendGoodFS", Serve::BaseSet, "Gy_BaseSet"),
        row("Gy_CurRate", Serve::NotBuilt),
        win("Gy_printKZSZ", "Gy_printKZ"),
        win("Gy_setGGCC", "Gy_setGGCC"),
        win("Gy_httk", "frmHTTK"),
        row("Gy_MateSort", Serve::BaseSortSet, "Gy_BaseSortSet"),
        win("Gy_Warehouse", "Gy_Warehouse"),
        win("Gy_Area", "KF_FrmArea"),
        list("Gy_Material", "Gy_Material", "Gy_MaterialQuery"),
        row("Gy_PlanMaterial", Serve::NotBuilt),
        row("Gy_BudgetMeterial", Serve::NotBuilt),
        win("Gy_Supplier", "Gy_Supplier"),
        row("Gy_SupplierSort", Serve::BaseSortSet, "Gy_BaseSortSet"),
        row("Gy_areasort", Serve::BaseSortSet, "Gy_BaseSortSet"),
        row("Gy_Tradesort", Serve::BaseSortSet, "Gy_BaseSortSet"),
        row("Gy_xjlr", Serve::NoCheck),
        row("Gy_xjlb", Serve::NoCheck),
        list("Gy_Customer", "Gy_CustomerCxjg", "Gy_CustomerQuery"),
        row("Gy_CusSortSet", Serve::BaseSortSet, "Gy_BaseSortSet"),
        row("Gy_B_AreaSet", Serve::BaseSortSet, "Gy_BaseSortSet"),
        row("Gy_B_TradeSet", Serve::BaseSortSet, "Gy_BaseSortSet"),
        row("Gy_CusPrice", Serve::NotBuilt),
        win("Gy_ProjectSort", "Gy_ProjectSort"),
        win("Gy_project", "Gy_Project"),
        row("Gy_ProjectBudget", Serve::NotBuilt),
        win("Gy_CodeScheme", "Gy_CodeScheme"),
        win("Gy_BillNumber", "Gy_BillNumber"),
        win("Gy_MaterialFormula", "Gy_MaterialFormula"),
    };
    return rows;
}

LibraryFrame& rootvaleFrame() { return LibraryFrame::of(Library::Rootvale); }

SectionDispatcher& publicCommonDispatcher()
{
    // A function-local static is initialised once, even if several threads arrive together. The
    // object is not deleted, so the returned reference stays valid.
    static SectionDispatcher* dispatcher = [] {
        auto* d = new SectionDispatcher(rootvaleFrame());   // lives as long as the library
        addFunctionTable(*d, functionTable(), [](const FunctionRow& r, DispatchEntry& e) {
            // Of the rows above this exempts "Gy_xjlr" and "Gy_xjlb" from the right check.
            e.checkRight = r.serve != Serve::NoCheck;
            // A shared window is told its page-setup code before it loads and gets its caption
            // from the key's settings.
            if (r.serve == Serve::BaseSet) {
                // Every BaseSet key needs an entry in these settings, as the pointer is used at
                // once. The factories below keep the pointer and read it at each opening, so the
                // entry has to outlive the dispatcher.
                const BaseSetSettings* s = findBaseSet(r.key);
                const QString report = s->ReportCode;
                // The closure holds its own copy of the code and does not depend on the settings
                // entry.
                e.handOver = [report](HandOver& h) { h.reportCode = report; };
                e.caption = s->caption;
                if (r.window == QLatin1String("Gy_BaseSet"))
                    e.window = [s](LibraryFrame& f) -> QWidget* { return new Gy_BaseSet(f, *s); };
                else if (r.window == QLatin1String("GY_printStyle"))
                    e.window = [s](LibraryFrame& f) -> QWidget* { return new GY_printStyle(f, *s); };
            } else if (r.serve == Serve::BaseSortSet) {
                // The same arrangement for the sort windows: an entry per key is required and has
                // to stay in place. One class serves all these rows, so the window name is not
                // looked at.
                const BaseSortSetSettings* s = findBaseSortSet(r.key);
                const QString report = s->ReportCode;
                e.handOver = [report](HandOver& h) { h.reportCode = report; };
                e.caption = s->caption;
                e.window = [s](LibraryFrame& f) -> QWidget* { return new Gy_BaseSortSet(f, *s); };
            }
            // Runs for every row, whatever its kind. The keys of the shared windows are not in
            // that table, so their factories set above stay; a key found in neither place keeps an
            // entry without a factory.
            if (const auto w = windows().constFind(r.key); w != windows().constEnd())
                e.window = *w;
        });
        installMaterialCardOpener();
        // Lists with their query dialog: d->setList<List, Query>("key");
        d->setList<Gy_CustomerCxjg, Gy_CustomerQuery>(QStringLiteral("Gy_Customer"));
        // The customer list's "CP", "Fy" and "bg" open the customer's follow-up windows.
        setCustomerRecordOpener(&OpenCustomerFollowUpFor);
        d->setList<Gy_Material, Gy_MaterialQuery>("Gy_Material");
        return d;
    }();
    return *dispatcher;
}

// Registers a callback with the list class, so that the list can open the card without its own
// code building one. It applies to every material list.
void installMaterialCardOpener()
{
    // The material list opens the material card; a save reloads the list.
    Gy_Material::setCardOpener([](LibraryFrame& f, Gy_Material& list, const QString& mode, const QString& number) {
        try {
            // The card lives on the stack for the length of the modal call. The references
            // captured below stay good because execModal does not return before the card is
            // closed.
            Gy_MaterialSet card(f, mode, number, &list);
            // The list is the connection's context object, so the link ends with whichever of the
            // two goes first.
            QObject::connect(&card, &Gy_MaterialSet::materialSaved, &list, [&list] { list.materialSaved(); });
            // One lookup while the card is open: shown again, it keeps its conditions and rows.
            auto lookup = std::make_shared<std::unique_ptr<OrderPicker>>();
            // The picker sits in a shared_ptr because a closure holding a unique_ptr could not be
            // copied. Copies of the closure share one picker, which is released with the last of
            // them.
            card.workOrderLookup = [&f, lookup](QWidget* parent) -> std::optional<std::pair<QString, QString>> {
                // Errors are handled here and not left to the outer handlers: the lookup runs
                // inside the card's event loop, and exceptions must not travel through Qt's event
                // handling. The card stays open.
                try {
                    // Made at the first request, and again when the earlier picker was unloaded.
                    if (!*lookup || (*lookup)->unloaded())
                        *lookup =
                            std::make_unique<OrderPicker>(f, OrderPickerOptions::materialCardWorkOrders(), parent);
                    if (const std::optional<OrderPick> p = ShowOrderPicker(**lookup))
                        return std::pair {p->number, p->product};
                } catch (const LayoutError& e) {
                    f.ShowMsg(e.text(), kMsgOk, kIconError, parent);
                } catch (const DbError& e) {
                    f.ShowMsg(e.text(), kMsgOk, kIconError, parent);
                }
                // Reached when nothing was picked and also after a reported error, so the card
                // cannot tell the two apart.
                return std::nullopt;
            };
            execModal(card);
        } catch (const LayoutError& e) {
            // A card that cannot be built is reported over the list, which stays open.
            f.ShowMsg(e.text(), kMsgOk, kIconError, &list);
        } catch (const DbError& e) {
            f.ShowMsg(e.text(), kMsgOk, kIconError, &list);
        }
    });
}

void PublicCommon::Zxxymk(const QString& gnsy) { publicCommonDispatcher().Zxxymk(gnsy); }

}   // namespace qorv::rootvale
