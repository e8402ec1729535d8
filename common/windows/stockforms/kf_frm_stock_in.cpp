/*
 * Sets up the purchase receipt on the store's entry form. receiptKind() starts from the store's
 * usual kind, puts some options back to their defaults and adds the receipt's line rules and
 * notice settings; every constructor ends in the one that hands such a kind to the base.
 * completeDocument() then adds to the gathered document the header columns and line values that
 * belong to a receipt.
 */
#include "common/windows/stockforms/kf_frm_stock_in.h"
#include "common/windows/stockforms/layout_key.h"

#include "common/forms/frame/library_frame.h"
#include "common/documents/stock/purchase_receipt.h"
#include "platform/compat/dates.h"
#include "platform/compat/numbers.h"

namespace qorv {

namespace {

enum Box { NoticeBox = 0, TransferWayBox = 8, CarrierBox = 9, OldNumberBox = 16 };

// Serves reading only: the due quantity "007" and the outgassed "019" are shown from these
// columns, but get into the document through completeDocument().
const StoredLineField kLineFields[] = {
    {"001", "MNumber", StoredLineField::Always},         {"002", "MName", StoredLineField::Always},
    {"003", "Model", StoredLineField::Always},           {"004", "PrimaryUnitName", StoredLineField::Always},
    {"007", "QuanReceipt", StoredLineField::Signed},     {"008", "Price", StoredLineField::NotZero},
    {"009", "EMoney", StoredLineField::Signed},          {"011", "FactReceiptQuan", StoredLineField::Signed},
    {"012", "PlanPrice", StoredLineField::NotZero},      {"013", "PlanMoney", StoredLineField::Signed},
    {"014", "AssiUnitName", StoredLineField::Always},    {"015", "ConverRate1", StoredLineField::NotZero},
    {"016", "AssiReceiptQuan", StoredLineField::Signed}, {"017", "ConverRate2", StoredLineField::NotZero},
    {"018", "GradeName", StoredLineField::Always},       {"019", "OutGasQuan", StoredLineField::NotZero},
};

// Ties the roles the store form knows to this window's box numbers; -1 stands for a role without a
// box. The extra boxes give the view's name column and, where there is one, the code column.
StockFormMap receiptMap()
{
    StockFormMap m;
    m.notice = NoticeBox;
    m.date = 1, m.number = 2, m.warehouse = 3, m.supplier = 4, m.inOutClass = 5, m.dept = 6, m.person = 7;
    m.remark = 10, m.maker = 11, m.auditor = 12, m.poster = 13, m.project = 14;
    m.operType = m.business = -1;
    m.grade = key("018");
    m.extraBoxes = {{TransferWayBox, "TransferWayName", "TransferWayCode"},
                    {CarrierBox, "TranCompanyName", "TranCompanyCode"},
                    {15, "OperbillNum"},
                    {OldNumberBox, "OldBillNum"}};
    return m;
}

StockLineRules receiptLineRules(const StockFormOptions& o, const StockFormMap& m)
{
    // The steps added with << extend the store's receipt rules, while the quantity's list and the
    // line checks replace theirs.
    StockLineRules r = StockStoreForm::receiptRules(o, m);
    r.cells[key("001")] << CellStep::ExpiryApplies;
    r.cells[o.lineKeys.quantity] = {CellStep::TypedOnly,         CellStep::MaterialFirst, CellStep::StockCover,
                                    CellStep::QuantityWithinDue, CellStep::StockLevel,    CellStep::Recompute};
    r.line = {LineCheck::FirstColumn, LineCheck::Area,     LineCheck::Batch,       LineCheck::Expiry,
              LineCheck::Grade,       LineCheck::AssiUnit, LineCheck::OtherColumns};
    r.material.purchasable = true;
    // Back to the defaults, dropping the amount settings that receiptRules() made.
    r.amounts = {};
    r.clearedWithMaterial = {o.lineKeys.assiUnit, o.lineKeys.rate1, o.lineKeys.rate2};
    r.materialEffects << MaterialEffect::EmptiesUnitFlag;
    // Cell "007" limits the quantity received: with 100 due, 101 is refused. A line whose due cell
    // is empty, such as one typed without a notice, has no limit.
    r.due.key = key("007");
    r.due.refusal = QStringLiteral("实收数量不能大于应收数量!");
    r.due.unlimited = DueLimit::Unlimited::EmptyOnly;
    return r;
}

}   // namespace

StockStoreFormKind KF_FrmStockIn::receiptKind()
{
    StockStoreFormKind k = storeKind(purchaseReceiptPolicy(), QStringLiteral("KF_V_StockIn"), receiptMap(), kLineFields,
                                     QStringLiteral("Kf_StockIn"));
    StockFormOptions& o = k.options;
    o.dateEmptyMessage = QStringLiteral("入库日期不能为空!");
    // Taking the value from a default-made StockFormOptions undoes what storeKind() set and
    // follows the default if that ever changes.
    o.firstBox = StockFormOptions {}.firstBox;
    o.saveFailed = StockFormOptions {}.saveFailed;
    // Has to come before receiptLineRules(), which reads these keys to choose the quantity cell
    // and the cells cleared with the material.
    o.lineKeys = {};
    k.rules = receiptLineRules(o, k.map);
    k.noticeFill = NoticeFillKeys {};
    k.noticeNumberRule = QStringLiteral("1104");
    k.newInOutClassName = QStringLiteral("采购入库");
    k.emptyNoticeRestarts = true;
    k.noticeFixesSupplier = true;
    return k;
}

StockFormOptions KF_FrmStockIn::receiptOptions() { return receiptKind().options; }

KF_FrmStockIn::KF_FrmStockIn(LibraryFrame& frame, QWidget* parent) : KF_FrmStockIn(frame, receiptOptions(), parent) { }

// Puts the caller's options into the receipt's kind. The line rules in it were already built from
// the receipt's own line keys, so the options passed in must keep those keys.
KF_FrmStockIn::KF_FrmStockIn(LibraryFrame& frame, const StockFormOptions& options, QWidget* parent)
    : KF_FrmStockIn(
        frame,
        [&] {
            StockStoreFormKind k = receiptKind();
            k.options = options;
            return k;
        }(),
        parent)
{ }

KF_FrmStockIn::KF_FrmStockIn(LibraryFrame& frame, const StockStoreFormKind& kind, QWidget* parent)
    : StockStoreForm(frame, kind, parent)
{
    setObjectName(QStringLiteral("KF_FrmStockIn"));
}

// The receipt's own header columns, and of each line its due and outgassed quantities and an
// expiry date the cell does not hold as a date before any document's (refused by the store's
// checks).
void KF_FrmStockIn::completeDocument(StockDocument& doc)
{
    // The values are matched by position, notice number, notice id, supplier, transfer way,
    // carrier, old number, so a swapped pair would go unnoticed by the compiler.
    doc.header.extra = receiptHeaderColumns({boxText(NoticeBox), boxTag(NoticeBox), boxTag(kind().map.supplier),
                                             boxTag(TransferWayBox), boxTag(CarrierBox), boxText(OldNumberBox)});
    doc.header.operBillNum.clear();
    const bool shelfLifeKept = frame().stockOptions().KF_Quan == 1;
    LineGrid& g = lines();
    for (int i = 0; i < doc.lines.size(); ++i) {
        // Relies on the document's lines following the grid rows from the first one without gaps.
        const int row = g.fixedRows() + i;
        StockLine& l = doc.lines[i];
        l.quantityDue = Val(cell(row, key("007")).trimmed());
        l.outGas = Val(cell(row, key("019")).trimmed());
        // An empty cell leaves the expiry as the base gathered it. Text that is no date becomes 1
        // January of year 1 if shelf life is kept and the line has one, a valid date that the
        // later check can refuse; otherwise it becomes a null date.
        if (const QString expiry = cell(row, key("010")).trimmed(); !expiry.isEmpty())
            l.expiry = parseDateText(expiry).value_or(shelfLifeKept && l.shelfLife ? QDate(1, 1, 1) : QDate());
    }
}

}   // namespace qorv
