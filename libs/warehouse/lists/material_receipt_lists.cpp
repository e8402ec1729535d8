/*
 * Configures two lists of material receipts with their condition dialogs, and carries out the
 * write-off started from the first list. Shared helpers return option structs, which the public
 * functions then adjust for their window. A write-off runs from the selected rows through
 * selectedCodes() to a candidate search, then to the chooser, whose marked lines go to the write
 * with the operator's role and login date. The radio buttons on the list decide whether suppliers
 * or materials are collected.
 */
#include "libs/warehouse/lists/material_receipt_lists.h"
#include "database/procedures/audit_mark.h"
#include "common/forms/controls/dialog_keys.h"
#include "common/forms/doclist/list_shorthand.h"
#include "libs/warehouse/lists/receipt_list_hooks.h"
#include "libs/warehouse/lists/receipt_lists.h"

#include "common/windows/stockforms/kf_frm_mate_in.h"
#include "common/forms/doclist/entry_opening.h"
#include "common/forms/frame/library_frame.h"
#include "common/documents/stock/material_receipt.h"
#include "common/windows/stockforms/period_checks.h"
#include "platform/db/db_error.h"
#include "platform/dialogs/dialogs.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace qorv::stockvale {

namespace {

using namespace list_shorthand;

// Compared as text when toggling and when OK collects the lines, so writers and readers of the
// mark must share this constant.
const QString kTick = QStringLiteral("√");

// The receipts' lines as both lists show them: the document id in column 0, the invoice's id
// and number and the supplier code in the hidden columns 1 to 3.
QVector<ListCell> receiptCells()
{
    // The three cells without a code are placed by number, and selectedCodes() reads the supplier
    // code straight from column 3. Moving SupplierCode would make a write-off by supplier collect
    // the wrong values.
    return {{"", "InvoiceID", CK::Number, 1},
            {"", "InvoiceNum", CK::Text, 2},
            {"", "SupplierCode", CK::Text, 3},
            {"001", "BillDate", CK::Date},
            {"002", "WhName"},
            {"003", "BillNum"},
            {"004", "InvoiceNum"},
            {"005", "DeptName"},
            {"006", "MNumber"},
            {"007", "MName"},
            {"008", "Model"},
            {"009", "PlanPrice", CK::NumberNotZero},
            {"010", "FactReceiptQuan", CK::NumberNotZero},
            {"011", "Price", CK::NumberNotZero},
            {"012", "EMoney", CK::NumberNotZero},
            {"016", "PlanMoney", CK::NumberNotZero},
            {"013", "Maker", CK::NameAfterDot},
            {"014", "KFChecker", CK::NameAfterDot},
            {"015", "ChalkitupMan", CK::NameAfterDot},
            {"017", "SupplierName"}};
}

// The conditions both dialogs make of boxes 0 to 12 (the invoice only once its check set the tag).
QVector<ConditionRow> receiptConditions()
{
    // Box numbers here must agree with the rows in receiptQuery(). For the invoice the tag decides
    // whether the condition counts, while InvoiceNum is compared with the box's text.
    return dateNumberWarehouse()
        + QVector<ConditionRow> {{5, CT::Tag, "InvoiceNum", CO::Equal, CV::Text},
                                 {6, CT::Tag, "DeptCode", CO::Equal, CV::Tag},
                                 {7, CT::Tag, "InvSortCode", CO::BeginsWith, CV::Tag},
                                 {8, CT::Text, "MNumber", CO::Equal, CV::Text}}
    + numberRange(9, "EMoney") + numberRange(11, "FactReceiptQuan");
}

QueryDialogOptions receiptQuery(const char* textGroup)
{
    QueryDialogOptions o = queryDialogOptions("材料入库单列表查询条件", textGroup);
    o.rows = {{"单据日期:", 0, 1}, {"单据号:", 2, 3}, {"仓库:", 4},     {"发票号:", 5},   {"部门:", 6},
              {"物料分类:", 7},    {"物料编码:", 8},  {"金额:", 9, 10}, {"数量:", 11, 12}};
    o.loginDateBoxes = {0, 1};
    o.warehouseBox = 4;
    o.ranges = {{QueryRange::Text, 0, 1, QStringLiteral("查询订单日期范围应由小到大!")}};
    o.groups = {auditStateGroup(markText(QStringLiteral("KFChecker")))};
    o.optionArray = QStringLiteral("OptCheck");
    o.warehouses = WarehouseRestriction::OperatorWarehouses;
    o.conditions = receiptConditions();
    return o;
}

// A listed receipt deleted through the store, its invoice's marks taken off with it.
ListDeleteOutcome deleteListedReceipt(Connection& conn, qint64 id)
{
    // The answer depends on the order in stockDeleteAnswer(): an audited or posted receipt gets
    // the sentence given here, another refusal the store's own message because of
    // StockDeleteWords::refusals, and a failure comes back as Failed without a text.
    return deleteOrFailed([&] {
        return stockDeleteAnswer(
            deleteStockDocument(conn, materialReceiptPolicy(), id),
            {{{StockRefusalReason::AuditedOrPosted, QStringLiteral("材料入库单已审核或记帐,不能删除!")}},
             &StockDeleteWords::refusals});
    });
}

// Both receipt lists read the same view under the same edit right and differ here in the grid code
// alone, which the caller passes. Sorting by InOutMainID and then InOutSubID keeps the lines of a
// receipt together.
DocumentListOptions receiptList(const char* gridCode)
{
    DocumentListOptions o = documentListOptions(
        {"材料入库单列表", gridCode, "Kf_MaterialIn_edit", "KF_V_MateIn", "", "InOutMainID, InOutSubID"});
    o.cells = receiptCells();
    o.existsSql = QStringLiteral("SELECT InOutMainID FROM Gy_InOutMain WHERE InOutMainID = ?");
    o.setDocumentTexts(QStringLiteral("材料入库单"));
    return o;
}

}   // namespace

// ------------------------------------------------------------------ the warehouse's list

DocumentListOptions mateInListOptions()
{
    DocumentListOptions o = receiptList("KF_MateInCxjg");
    // Browsing an existing receipt skips the period check, which concerns mode 1 alone. Returning
    // false after a failed check tells the list that no form was shown and no stored document
    // changed.
    o.openEntry = [](LibraryFrame& frame, const ListOpening& at, QWidget* parent) {
        // A new receipt only in the first open period of the warehouse.
        if (at.mode == QLatin1String("1") && !CheckLoginPeriod(frame))
            return false;
        return openEntryModally<KF_FrmMateIn>(frame, at, parent);
    };
    o.deleteDocument = [](LibraryFrame&, Connection& conn, qint64 id) { return deleteListedReceipt(conn, id); };
    // The casts are unchecked, so these options may be given to a KF_FrmMateInCxjg window and to
    // no other class. Both keys share writeOff() and differ in the flag: true for hx, false for
    // qx.
    o.extraKeys = {{QStringLiteral("hx"), QStringLiteral("核销"), QString(),
                    [](DocumentListWindow& l) { static_cast<KF_FrmMateInCxjg&>(l).writeOff(true); }},
                   {QStringLiteral("qx"), QStringLiteral("弃销"), QString(),
                    [](DocumentListWindow& l) { static_cast<KF_FrmMateInCxjg&>(l).writeOff(false); }}};
    return o;
}

QueryDialogOptions mateInQueryOptions()
{
    QueryDialogOptions o = receiptQuery("KF_MateIncxtj");
    // A fixed dialog as designed (4650 x 4800 twips), its rows close and its options in one row.
    o.shape = {.width = 4650, .height = 4800, .border = WindowBorder::Fixed};
    o.closeRows = true;
    o.groups.first().across = true;
    // The design's tab positions: Enter moves on below 30 (from the amount's to box to its from
    // box), not in the other amount and quantity boxes.
    o.placeTabs({{"LrText1", 2},
                 {"LrText6", 4},
                 {"LrText5", 5},
                 {"LrText4", 9},
                 {"LrText0", 10},
                 {"LrText3", 11},
                 {"LrText2", 12},
                 {"LrText8", 15},
                 {"LrText7", 17},
                 {"OptCheck2", 26},
                 {"OptCheck1", 27},
                 {"OptCheck0", 28},
                 {"LrText10", 29},
                 {"LrText9", 30},
                 {"LrText12", 31},
                 {"LrText11", 32},
                 {"QxCommand", 35},
                 {"QdCommand", 36},
                 {"Cmd_Clear", 37}});
    return o;
}

KF_FrmMateInCxjg::KF_FrmMateInCxjg(LibraryFrame& frame) : DocumentListWindow(frame, mateInListOptions())
{
    // Several rows are chosen at once (click, Ctrl-click, Shift-click) for the write-off.
    CxbbGrid.setSelectionMode(Grid::SelectionListBox);
    // Both buttons have Pic_Title as parent, and Qt makes radio buttons of one parent exclusive.
    // That is why basis() can look at Option2 alone, and why checking Option1 here makes write-off
    // by material the default.
    Option2 = new QRadioButton(QStringLiteral("按供应商核销"), Pic_Title);
    Option1 = new QRadioButton(QStringLiteral("按物料核销"), Pic_Title);
    Option1->setChecked(true);
    // Beside the title, on the band's first row.
    QLayout* band = Pic_Title->layout();
    // If the band has no layout, or its first item is not a horizontal layout, this is null and
    // the insertion is skipped. Positions 1 and 2 put Option2 and then Option1 right behind the
    // row's first item.
    if (auto* titleRow = band && band->count() > 0 ? qobject_cast<QHBoxLayout*>(band->itemAt(0)->layout()) : nullptr) {
        titleRow->insertWidget(1, Option2);
        titleRow->insertWidget(2, Option1);
    }
}

WriteOffBasis KF_FrmMateInCxjg::basis() const
{
    return Option2->isChecked() ? WriteOffBasis::BySupplier : WriteOffBasis::ByMaterial;
}

// Codes come in row order and repeated ones are kept: two selected lines of supplier S1 give S1
// twice. By material, the cell with code 006 (MNumber) is read. Rows that isDataRow() rejects add
// nothing even when selected.
QStringList KF_FrmMateInCxjg::selectedCodes() const
{
    QStringList codes;
    const bool bySupplier = basis() == WriteOffBasis::BySupplier;
    for (int row = CxbbGrid.fixedRows(); row < CxbbGrid.rows(); ++row)
        if (isDataRow(row) && CxbbGrid.isSelected(row))
            codes << (bySupplier ? CxbbGrid.textMatrix(row, 3).trimmed() : cellText(row, QStringLiteral("006")));
    return codes;
}

// The steps have a fixed order: find candidates, let the clerk mark lines, test the right, write.
// An empty choice ends it before the right is tested, so leaving the chooser brings no message
// about rights.
void KF_FrmMateInCxjg::writeOff(bool writeOff)
{
    try {
        // The last argument is the flag turned round: hx searches with false, qx with true.
        const QVector<WriteOffCandidate> offered =
            writeOffCandidates(frame().connection(), basis(), selectedCodes(), !writeOff);
        QVector<ReceiptLineKey> chosen;
        // A function in choose replaces the dialog, so no window opens. Otherwise the result of
        // execModal() is not needed, because leaving the chooser without OK leaves chosen() empty.
        if (choose) {
            chosen = choose(offered);
        } else {
            KF_FrmStockChoice chooser(frame(), offered, this);
            execModal(chooser);
            chosen = chooser.chosen();
        }
        if (chosen.isEmpty())
            return;
        // The right is the receipt's audit right; said (and logged) here, tested again by the write.
        if (!right(QStringLiteral("Kf_MaterialIn_check")))
            return;
        WriteOffRequest req;
        req.roleCode = frame().login().RoleCode;
        req.date = frame().login().LoginDate;
        req.trimRight = true;
        const WriteOffOutcome r = writeOff ? writeOffReceiptLines(frame().connection(), chosen, req)
                                           : cancelReceiptWriteOff(frame().connection(), chosen, req);
        // Of the refusals, the period one alone is shown here. Missing and Already end without a
        // message, and a failed write gets the fixed text writeOffFailedText in place of
        // r.message.
        switch (r.kind) {
        case WriteOffOutcome::Done: frame().ShowMsg(r.message, kMsgOk, kIconInformation, this); break;
        case WriteOffOutcome::Refused:
            if (r.why == WriteOffRefusal::Period)
                frame().ShowMsg(r.message, kMsgOk, kIconError, this);
            break;
        case WriteOffOutcome::Failed: frame().ShowMsg(writeOffFailedText, kMsgOk, kIconError, this); break;
        case WriteOffOutcome::Missing:
        case WriteOffOutcome::Already: break;
        }
    } catch (const DbError& e) {
        frame().ShowMsg(e.text(), kMsgOk, kIconError, this);
    }
}

// ------------------------------------------------------------------ the chooser

KF_FrmStockChoice::KF_FrmStockChoice(LibraryFrame& frame, const QVector<WriteOffCandidate>& offered, QWidget* parent)
    : QDialog(parent), vs(frame, QStringLiteral("KF_StockChoice"), this), frame_(frame)
{
    setObjectName(QStringLiteral("KF_FrmStockChoice"));
    setWindowTitle(QStringLiteral("采购入库单选择"));
    auto* v = new QVBoxLayout(this);
    v->addWidget(&vs);
    CmdChoice = new QPushButton(QStringLiteral("选定(&C)"), this);
    // 确定 hands back the marked lines, 退出 none.
    const OkCancelKeys keys = addOkCancelRow(
        *this, *v, {.cancelCaption = QStringLiteral("退出(&E)"), .okAccepts = false, .cancelRejects = false});
    CmdOK = keys.ok;
    CmdExit = keys.cancel;
    keys.row->insertWidget(1, CmdChoice);   // after the stretch, before 确定
    resize(760, 420);

    // Cells are addressed by their code because the grid's layout decides which columns exist and
    // where. A code the layout lacks is skipped, and the line is still listed.
    const auto put = [&](int row, const char* code, const QString& text) {
        const int c = vs.findColumn(QString::fromLatin1(code));
        if (c >= 0)
            vs.setTextMatrix(row, c, text);
    };
    vs.setRows(vs.fixedRows() + int(offered.size()));
    int row = vs.fixedRows();
    for (const WriteOffCandidate& w : offered) {
        // Columns 0 and 1 carry the line's key as text, and the OK handler turns them back into
        // numbers, so nothing else may be stored there. Column 004 is not filled, so no line
        // starts out marked.
        vs.setTextMatrix(row, 0, QString::number(w.key.document));
        vs.setTextMatrix(row, 1, QString::number(w.key.line));
        put(row, "001", w.supplierName);
        put(row, "002", w.billNum);
        // Fifteen significant digits hide binary rounding: 0.1 + 0.2 shows as 0.3, and 1234.5
        // stays 1234.5.
        put(row, "003", QString::number(w.amount, 'g', 15));
        put(row, "005", w.material + QStringLiteral("-") + w.materialName);
        put(row, "006", QString::number(w.quantity, 'g', 15));
        ++row;
    }
    vs.setSelectionMode(Grid::SelectionListBox);
    connect(CmdChoice, &QPushButton::clicked, this, &KF_FrmStockChoice::markHighlighted);
    connect(&vs, &Grid::dblClick, this, &KF_FrmStockChoice::toggleCurrent);
    connect(CmdOK, &QPushButton::clicked, this, [this] {
        const int mark = vs.findColumn(QStringLiteral("004"));
        chosen_.clear();
        for (int r = vs.fixedRows(); r < vs.rows(); ++r)
            if (mark >= 0 && vs.textMatrix(r, mark) == kTick)
                chosen_ << ReceiptLineKey {vs.textMatrix(r, 0).trimmed().toLongLong(),
                                           vs.textMatrix(r, 1).trimmed().toLongLong()};
        QDialog::done(Accepted);
    });
    connect(CmdExit, &QPushButton::clicked, this, [this] {
        chosen_.clear();
        QDialog::done(Rejected);
    });
}

// Sets the marks anew from the highlight and does not add to earlier ones. With rows 1 and 3
// marked and row 2 highlighted, pressing the button leaves row 2 as the one marked row.
void KF_FrmStockChoice::markHighlighted()
{
    const int mark = vs.findColumn(QStringLiteral("004"));
    if (mark < 0)
        return;
    for (int r = vs.fixedRows(); r < vs.rows(); ++r)
        vs.setTextMatrix(r, mark, vs.isSelected(r) ? kTick : QString());
}

void KF_FrmStockChoice::toggleCurrent()
{
    const int mark = vs.findColumn(QStringLiteral("004"));
    const int r = vs.row();
    // The current row can lie in the heading or outside the grid's rows, for example when no lines
    // were offered; then no cell is touched.
    if (mark < 0 || r < vs.fixedRows() || r >= vs.rows())
        return;
    vs.setTextMatrix(r, mark, vs.textMatrix(r, mark) == kTick ? QString() : kTick);
}

void KF_FrmStockChoice::done(int result)
{
    // However it closes, the columns' order and widths are kept; the close box chooses nothing.
    if (result != Accepted)
        chosen_.clear();
    try {
        vs.saveColWidths();
    } catch (const DbError&) {
    }
    QDialog::done(result);
}

// ------------------------------------------------------------------ the settlement's list

DocumentListOptions balanceMateInListOptions()
{
    DocumentListOptions o = receiptList("Balance_KF_MateInList");
    o.newAndDelete = false;
    o.openEntry = openEntryModally<Balance_KF_MateIn>;
    return o;
}

QueryDialogOptions balanceMateInQueryOptions()
{
    // The boxes are numbered unlike those of receiptQuery(): there is no invoice, the department
    // is 5, and the amount is 8 and 9. Boxes 0 to 4 agree, which lets dateNumberWarehouse() serve
    // both dialogs.
    QueryDialogOptions o = queryDialogOptions("材料入库单列表查询条件", "KF_BalanceMateInQuery");
    // A fixed dialog as designed (5235 x 5130 twips), its rows close and its options in one row.
    o.shape = {.width = 5235, .height = 5130, .border = WindowBorder::Fixed};
    o.closeRows = true;
    o.rows = {{"单据日期:", 0, 1}, {"单据号:", 2, 3}, {"仓库:", 4},      {"部门:", 5},    {"物料分类:", 6},
              {"物料编码:", 7},    {"项目类型:", 12}, {"项目名称:", 13}, {"金额:", 8, 9}, {"数量:", 10, 11}};
    o.loginDateBoxes = {0, 1};
    o.warehouseBox = 4;
    o.ranges = {{QueryRange::Text, 0, 1, QStringLiteral("查询订单日期范围应由小到大!")}};
    o.groups = {auditStateGroup(markText(QStringLiteral("KFChecker")))};
    o.groups.first().across = true;
    o.optionArray = QStringLiteral("OptCheck");
    // No warehouse chosen: the operator's warehouses and receipts without one.
    o.warehouses = WarehouseRestriction::OperatorWarehousesOrEmpty;
    // The project conditions use Contains, so a tag of 01 also finds a code such as A01, which a
    // BeginsWith test would leave out.
    o.conditions = dateNumberWarehouse()
        + QVector<ConditionRow> {{5, CT::Text, "DeptCode", CO::Equal, CV::Tag},
                                 {6, CT::Text, "InvSortCode", CO::BeginsWith, CV::Tag},
                                 {7, CT::Text, "MNumber", CO::Equal, CV::Text}}
        + numberRange(10, "FactReceiptQuan") + numberRange(8, "EMoney")
        + QVector<ConditionRow> {{12, CT::Text, "PrjSortCode", CO::Contains, CV::Tag},
                                 {13, CT::Text, "PrjCode", CO::Contains, CV::Tag}};
    // The design's tab positions: Enter moves on below 30, not in the amount and quantity boxes.
    // The lookup buttons have positions of their own but take no focus: they act on a mouse
    // press alone, so a Tab stop there would do nothing from the keyboard (F2 in the box looks up).
    o.placeTabs({{"LrText13", 8},   {"LrText12", 9},   {"LrText1", 10},   {"LrText5", 11},   {"LrText4", 13},
                 {"LrText0", 14},   {"LrText3", 15},   {"LrText2", 16},   {"LrText7", 18},   {"LrText6", 19},
                 {"OptCheck2", 29}, {"OptCheck1", 30}, {"OptCheck0", 31}, {"LrText9", 32},   {"LrText8", 33},
                 {"LrText11", 34},  {"LrText10", 35},  {"QxCommand", 38}, {"QdCommand", 39}, {"Cmd_Clear", 40}});
    return o;
}

}   // namespace qorv::stockvale
