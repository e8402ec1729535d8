/*
 * Describes two receipt forms as data for the shared store form. A common function builds what
 * both have: header boxes, the query for paging, and line fields read from the kind's view. Each
 * form's static kind function then adds its rights, grade column and extra cells, and the
 * constructor hands the result to the base class. The dispatcher entries create a form and open it
 * before returning it.
 */
#include "libs/warehouse/opening_forms.h"

#include "common/doclist/entry_opening.h"
#include "common/frame/section_dispatcher.h"
#include "common/stock/opening_documents.h"

namespace qorv::stockvale {

namespace {

// The boxes of the receipts made from a notice.
StockStoreBoxes noticeReceiptBoxes()
{
    // Boxes 0, 4, 8 and 9 are not set here but come from noticeReceiptExtraBoxes(); together the
    // two cover 0 to 14. The two fields at -1 have no box in this header.
    StockStoreBoxes b;
    b.date = 1;
    b.number = 2;
    b.warehouse = 3;
    b.operType = -1;
    b.business = -1;
    b.inOutClass = 5;
    b.dept = 6;
    b.person = 7;
    b.remark = 10;
    b.maker = 11;
    b.auditor = 12;
    b.poster = 13;
    b.project = 14;
    return b;
}

// The kind's own header boxes: the source notice (its number shown, its id kept), supplier,
// transport way and carrier.
QVector<StockExtraBox> noticeReceiptExtraBoxes()
{
    return {{0, QStringLiteral("ReceiptID"), "ReceiptNum", "ReceiptID", false, true},
            {0, QStringLiteral("ReceiptNum"), nullptr, nullptr, true},
            {4, QStringLiteral("SupplierCode"), "SupplierName", "SupplierCode"},
            {8, QStringLiteral("TransferWayCode"), "TransferWayName", "TransferWayCode", true},
            {9, QStringLiteral("TranCompanyCode"), "TranCompanyName", "TranCompanyCode", true}};
}

StockStoreFormKind noticeReceiptKind(const StockPolicy& policy, const char* view, const char* billCode)
{
    StockStoreFormKind k;
    // Only the address is kept, so the policy must outlive the kind and the forms built from it.
    k.policy = &policy;
    k.view = QString::fromLatin1(view);
    k.boxes = noticeReceiptBoxes();
    // storeOptions() takes the boxes, so they are filled in first.
    k.options = StockStoreForm::storeOptions(QString::fromLatin1(billCode), true, k.boxes);
    // Replacing %2 with the text %1 leaves one placeholder for the later condition: the opening
    // receipt's query becomes SELECT DISTINCT a.InOutMainID FROM KF_V_StartStockIn a WHERE %1
    // ORDER BY a.InOutMainID. DISTINCT is needed because the view also carries line columns and
    // repeats a document's id.
    k.options.listIdQuery =
        QStringLiteral("SELECT DISTINCT a.InOutMainID FROM %1 a WHERE %2 ORDER BY a.InOutMainID").arg(k.view, QStringLiteral("%1"));
    k.options.dateEmptyMessage = QStringLiteral("入库日期不能为空!");
    k.extraBoxes = noticeReceiptExtraBoxes();
    // The received quantity "011" makes the amount; "007" the quantity to receive.
    k.options.lineKeys.quantity = QStringLiteral("011");
    k.options.lineKeys.planPrice = QStringLiteral("012");
    k.options.lineKeys.planAmount = QStringLiteral("013");
    // The keys must agree with lineKeys above: 011, 012 and 013 are the same cells there. Cell 007
    // is absent because each kind adds it through extraCells.
    k.lineFields = {{"001", "MNumber", StoredLineField::Always},         {"002", "MName", StoredLineField::Always},
                    {"003", "Model", StoredLineField::Always},           {"004", "PrimaryUnitName", StoredLineField::Always},
                    {"011", "FactReceiptQuan", StoredLineField::Signed}, {"008", "Price", StoredLineField::NotZero},
                    {"009", "EMoney", StoredLineField::Signed},          {"012", "PlanPrice", StoredLineField::NotZero},
                    {"013", "PlanMoney", StoredLineField::Signed}};
    return k;
}

} // namespace

StockStoreFormKind Kf_Consignment::consignmentKind()
{
    StockStoreFormKind k = noticeReceiptKind(consignmentReceiptPolicy(), "Kf_V_Consignment", "1220");
    k.options.editRightKey = QStringLiteral("Kf_ConsignmentEdit");
    k.options.checkRightKey = QStringLiteral("Kf_ConsignmentCheck");
    k.options.lineKeys.assiUnit = QStringLiteral("014");
    k.options.lineKeys.rate1 = QStringLiteral("015");
    k.options.lineKeys.assiQuantity = QStringLiteral("016");
    k.options.lineKeys.rate2 = QStringLiteral("017");
    k.gradeKey = QStringLiteral("018");
    k.extraCells = {{QStringLiteral("007"), "QuanReceipt"}, {QStringLiteral("019"), "OutGasQuan", false}};
    return k;
}

// The kind function is static because it runs as an argument of the base constructor, before this
// object exists.
Kf_Consignment::Kf_Consignment(LibraryFrame& frame, QWidget* parent) : StockStoreForm(frame, consignmentKind(), parent)
{
    setObjectName(QStringLiteral("Kf_Consignment"));
}

StockStoreFormKind KF_FrmStartStockIn::openingReceiptKind()
{
    StockStoreFormKind k = noticeReceiptKind(openingReceiptPolicy(), "KF_V_StartStockIn", "1211");
    k.options.editRightKey = QStringLiteral("Kf_StartStockIn_edit");
    k.options.checkRightKey = QStringLiteral("Kf_StartStockIn_check");
    // No auxiliary-unit cells: the keys name none of the layout's columns.
    for (QString* key : {&k.options.lineKeys.assiUnit, &k.options.lineKeys.rate1, &k.options.lineKeys.assiQuantity,
                         &k.options.lineKeys.rate2})
        *key = QStringLiteral("none");
    k.assiUnits = false;
    // The same key means different columns in the two forms: 014 is the grade here but the
    // auxiliary unit in the consignment receipt, and 015 is OutGasQuan here but the first rate
    // there.
    k.gradeKey = QStringLiteral("014");
    k.extraCells = {{QStringLiteral("007"), "QuanReceipt"}, {QStringLiteral("015"), "OutGasQuan", false}};
    return k;
}

KF_FrmStartStockIn::KF_FrmStartStockIn(LibraryFrame& frame, QWidget* parent)
    : StockStoreForm(frame, openingReceiptKind(), parent)
{
    setObjectName(QStringLiteral("KF_FrmStartStockIn"));
}

bool openConsignmentFromList(LibraryFrame& frame, const ListOpening& opening, QWidget* parent)
{
    return openEntryModally<Kf_Consignment>(frame, opening, parent);
}

void addOpeningForms(SectionDispatcher& d)
{
    d.setWindow(QStringLiteral("Kf_Consignment"), [](LibraryFrame& f) -> QWidget* {
        auto* w = new Kf_Consignment(f);
        w->openFromHandOver();
        return w;
    });
    d.setWindow(QStringLiteral("Kf_StartStockIn"), [](LibraryFrame& f) -> QWidget* {
        auto* w = new KF_FrmStartStockIn(f);
        w->openFromHandOver();
        return w;
    });
}

} // namespace qorv::stockvale
