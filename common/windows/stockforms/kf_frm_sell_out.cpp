/*
 * Describes the finished-goods issue to the store's entry form and links it to its source note.
 * sellOutKind() gathers the column map, options and line rules that the base form is built from. A
 * number accepted in the note box is resolved to an id kept in the box's tag, and
 * FillFromDeliveryNote() reads that tag to fill the header and lines. In the other direction
 * completeDocument() turns boxes and cells back into a FinishedGoodsIssue. The receipt window is
 * reached only through a registered opener.
 */
#include "common/windows/stockforms/kf_frm_sell_out.h"
#include "common/windows/stockforms/layout_key.h"

#include "common/forms/controls/ftextbox.h"
#include "common/documents/delivery/delivery_note.h"
#include "common/documents/delivery/sales_return.h"
#include "common/documents/doclink/source_link.h"
#include "common/forms/frame/library_frame.h"
#include "common/documents/numbering/numbering.h"
#include "common/documents/shipping/finished_goods_issue.h"
#include "platform/compat/format.h"
#include "platform/compat/numbers.h"
#include "platform/db/connection.h"
#include "platform/db/record_set.h"
#include "platform/dialogs/dialogs.h"

namespace qorv {

namespace {

// Pairs layout keys with the columns of the view the issue is read from. Keys "006", "007", "019"
// and "020" are not listed here: sellOutKind() names them among the map's extraCells, and the
// grade "018" as m.grade.
const StoredLineField kLines[] = {
    {"001", "MNumber", StoredLineField::Always},       {"002", "MName", StoredLineField::Always},
    {"003", "Model", StoredLineField::Always},         {"004", "PrimaryUnitName", StoredLineField::Always},
    {"011", "FactIssueQuan", StoredLineField::Signed}, {"008", "Price", StoredLineField::NotZero},
    {"009", "IssueMoney", StoredLineField::Signed},    {"012", "PlanPrice", StoredLineField::NotZero},
    {"013", "PlanMoney", StoredLineField::Signed},     {"014", "AssiUnitName", StoredLineField::Always},
    {"015", "ConverRate1", StoredLineField::NotZero},  {"016", "AssiIssueQuan", StoredLineField::Signed},
    {"017", "ConverRate2", StoredLineField::NotZero},
};

// Zero becomes an empty cell. Other values get at most 15 significant digits without trailing
// zeros, so 2.50 shows as 2.5 and the sum of 0.1 and 0.2 as 0.3, not with its binary remainder.
QString shown(double v) { return v == 0 ? QString() : QString::number(v, 'g', 15); }

// One opener for the whole program, empty until registered. Being a function-local static, it is
// constructed on first use, so a registration during another library's start-up finds it ready.
ReceiptFromIssueOpener& receiptOpener()
{
    static ReceiptFromIssueOpener open;
    return open;
}

using Steps = CellSteps;

// The cells of an issue of finished goods: products that are sold or produced, priced at their
// reference sales price; the work order is the batch and brings its product and unit price; a
// blue issue takes no more than the note's due quantity, and the quantity may come as a
// percentage of another quantity. Red issues are checked against neither stock nor the due.
StockLineRules sellOutRules(const StockFormOptions& o, const StockFormMap& m)
{
    const LineAmountKeys& k = o.lineKeys;
    // The issue rules of the store are the starting point. Assigning to r.cells replaces a cell's
    // whole step list, while << on materialEffects adds to what the base put there; cells not
    // named below keep the base's steps.
    StockLineRules r = StockStoreForm::issueRules(o, m);
    const Steps typedInUse {CellStep::TypedOnly, CellStep::UsedLineOnly};
    r.cells[key("001")] = {CellStep::TakeMaterial};
    r.cells[m.area] = typedInUse + Steps {CellStep::MaterialFirst, CellStep::TakeArea, CellStep::StockAfterArea};
    r.cells[m.batch] = {CellStep::TakeWorkOrder, CellStep::BatchKnown, CellStep::StockAfterBatch};
    // The line's material, area and batch are asked for before the stock and due checks, which
    // need to know what is taken from where. Recompute stands last, so the other cells follow only
    // an accepted quantity.
    r.cells[k.quantity] = {CellStep::EmptyQuantityClears, CellStep::MaterialFirst, CellStep::AreaFirst,
                           CellStep::BatchFirst,          CellStep::StockCover,    CellStep::QuantityWithinDue,
                           CellStep::StockLevel,          CellStep::Recompute};
    r.cells[key("019")] = typedInUse + Steps {CellStep::QuantityFromPercent, CellStep::RecomputeQuantity};
    r.cells[key("020")] = {CellStep::QuantityFromPercent, CellStep::RecomputeQuantity};
    // Here the stock check comes after RecomputeQuantity: the stock has to cover the main
    // quantity, which is first derived from the auxiliary one typed.
    r.cells[k.assiQuantity] = typedInUse
        + Steps {CellStep::UnitRatesTyped, CellStep::Recompute, CellStep::RecomputeQuantity, CellStep::StockCover};
    for (const QString& rate : {k.rate1, k.rate2})
        r.cells[rate] = typedInUse + Steps {CellStep::Recompute, CellStep::StockCover};
    r.cells[m.grade] = {CellStep::TakeGrade, CellStep::StockCover, CellStep::StockLevel};
    r.line = {LineCheck::FirstColumn, LineCheck::Area, LineCheck::Batch, LineCheck::Grade, LineCheck::OtherColumns};
    r.material.soldOrProduced = true;
    r.materialEffects << MaterialEffect::ConsultPrice;
    // These values belong to the product that was on the line; kept, they would be combined with
    // the next product's quantities.
    r.clearedWithMaterial = {k.assiUnit, k.rate1, k.rate2, m.price};
    r.clearedWithWorkOrder = {k.assiUnit, k.rate1, k.planAmount, m.price};
    // "019" is the base and "020" the percentage: 200 with 15 per cent gives a quantity of 30.
    // Typing in either cell derives the quantity again, as both carry the QuantityFromPercent
    // step.
    r.percentBaseKey = key("019");
    r.percentKey = key("020");
    // The limit is the cell "007" of the same line: with 100 due, 100 may be issued and 120 is
    // refused with this text.
    r.due.key = key("007");
    r.due.refusal = QStringLiteral("实发数量不能大于应发数量!");
    r.due.documents = RuleDocuments::BlueOnly;
    r.amounts.rateRewritesPlanAmount = true;
    // Drops the texts taken over from issueRules(), so it has to stand before the three
    // assignments that follow.
    r.texts = {};
    r.texts.batchMissing = QStringLiteral("物料设置为批次管理对应工单,工单号不能为空!");
    r.texts.batchFirst = QStringLiteral("请先输入工单号!");
    r.texts.batchUnknown = QStringLiteral("该产品没有成品入库,不允许出库!");
    return r;
}

}   // namespace

// A later registration replaces the earlier one, and registering an empty function makes "creat"
// do nothing again.
void registerReceiptFromIssue(ReceiptFromIssueOpener open) { receiptOpener() = std::move(open); }

// Built in a fixed order: the map first, the options from the map, then the rules from both. It is
// static because the constructor needs its result before the base form exists.
StockStoreFormKind KF_FrmSellOut::sellOutKind()
{
    StockFormMap m;
    m.date = DateBox;
    m.warehouse = WarehouseBox;
    m.number = NumberBox;
    // The issue has no header box for these three, so they get -1 instead of a box number.
    m.operType = m.business = m.project = -1;
    m.inOutClass = ClassBox;
    m.dept = DeptBox;
    m.person = PersonBox;
    m.remark = RemarkBox;
    m.maker = MakerBox;
    m.auditor = AuditorBox;
    m.poster = PosterBox;
    m.price = QStringLiteral("008");
    m.amount = QStringLiteral("009");
    m.grade = QStringLiteral("018");
    // The work order is the line's batch ("006") and is kept as its work order too (gdh).
    m.extraCells = {{QStringLiteral("006"), "gdh", false, true},
                    {QStringLiteral("007"), "QuanIssue"},
                    {QStringLiteral("019"), "SellNetW", false},
                    {QStringLiteral("020"), "SellChroma", false}};
    // The note box stays open in modify: another note typed there fills the issue again.
    // What they write is finishedGoodsDocument()'s (completeDocument()).
    m.extraBoxes = {{NoteBox, "ConsignBillNum", "ConsignBillID"},
                    {CustomerBox, "CusName", "CusCode"},
                    {TransferWayBox, "TransferWayName", "TransferWayCode"},
                    {CarrierBox, "TranCompanyName", "TranCompanyCode"},
                    {BusNumBox, "BusNum"},
                    {OldBillBox, "OldBillNum"}};
    StockStoreFormKind k;
    // The kind holds the policy's address, so the policy object has to outlive every form built
    // from it.
    k.policy = &finishedGoodsIssuePolicy();
    k.view = QStringLiteral("Kf_V_SellOut");
    k.map = m;
    k.lineFields = kLines;
    StockFormOptions& o = k.options;
    // Replaces the options as a whole, so each setting below must come after it. As o refers to
    // k.options, the changes land in the kind directly.
    o = storeOptions(finishedGoodsIssueBillCode, false, m);
    o.editRightKey = QStringLiteral("Kf_SellOut_edit");
    o.checkRightKey = QStringLiteral("Kf_SellOut_check");
    o.keyTips = DocumentFormOptions::shortcutTips();
    // The view is also the source of the line columns, so an issue with five lines would give its
    // id five times; DISTINCT lists it once. %1 takes the filter condition.
    o.listIdQuery = QStringLiteral("SELECT DISTINCT a.InOutMainID FROM Kf_V_SellOut a WHERE %1 ORDER BY a.InOutMainID");
    o.batchLookup = QStringLiteral("KF_BatchHelp");
    o.dateEmptyMessage = QStringLiteral("出库日期不能为空!");
    // The current-stock query names warehouse, area and product a line each, two blanks after
    // each colon, and counts the stock without a work order.
    o.currentStockWords = {.partGap = QStringLiteral("  "),
                           .partEnd = QStringLiteral("\r\n"),
                           .stockGap = QStringLiteral("  "),
                           .lineBatch = false};
    o.formKeys = {{QStringLiteral("creat"), QStringLiteral("生成"), {}}};
    o.firstBox = NoteBox;
    // The line's quantity is what is really issued, "011". The due quantity "007" is an extra cell
    // and serves as its upper limit.
    o.lineKeys.quantity = QStringLiteral("011");
    o.lineKeys.planPrice = QStringLiteral("012");
    o.lineKeys.planAmount = QStringLiteral("013");
    o.lineKeys.assiUnit = QStringLiteral("014");
    o.lineKeys.rate1 = QStringLiteral("015");
    o.lineKeys.assiQuantity = QStringLiteral("016");
    o.lineKeys.rate2 = QStringLiteral("017");
    // Must follow the lineKeys assignments: sellOutRules() uses those keys to decide which cells
    // its steps belong to, and called earlier it would attach them to other cells.
    k.rules = sellOutRules(o, m);
    return k;
}

KF_FrmSellOut::KF_FrmSellOut(LibraryFrame& frame, QWidget* parent) : StockStoreForm(frame, sellOutKind(), parent)
{
    setObjectName(QStringLiteral("KF_FrmSellOut"));
}

// Resolves the note number typed: first as it stands, then completed by the numbering rule. A
// number that leads to no issuable note is refused and emptied; one that does leaves its id in the
// tag and, outside Browse, fills the issue.
void KF_FrmSellOut::headerAccepted(int box)
{
    StockStoreForm::headerAccepted(box);
    HeaderBoxPanel& h = header();
    if (box != NoteBox || h.text(box).trimmed().isEmpty())
        return;
    // A number typed short is completed by the numbering rule of the delivery notes (of the
    // sales return notes for a red issue); only an audited note not yet settled is issued from.
    Connection& conn = connection();
    const bool red = isRed();
    const QString typed = h.text(NoteBox).trimmed();
    qint64 note = findIssuableDeliveryNote(conn, typed, red);
    if (note == 0) {
        const QString rule = red ? salesReturnBillCode : deliveryNoteBillCode;
        const QString number = ExpandBillNumber(conn, typed, rule).trimmed();
        // The second lookup runs only if completing changed the number, and its result is assigned
        // to note inside the condition. The box takes the full number only when that note was
        // found.
        if (!number.isEmpty() && number != typed && (note = findIssuableDeliveryNote(conn, number, red)) != 0)
            h.setText(NoteBox, number);
    }
    if (note == 0) {
        frame().ShowMsg(issueNoteSource(red).closedMessage, kMsgOk, kIconError, this);
        // Number and tag are emptied together, so no id of an earlier note stays behind a refused
        // number.
        h.setText(NoteBox, QString());
        h.setTag(NoteBox, QString());
        h.box(NoteBox)->textField()->setFocus();
        return;
    }
    // The tag has to be set before the fill, which takes the note's id from there and not as an
    // argument. In Browse the lines are left as stored.
    h.setTag(NoteBox, QString::number(note));
    if (state() != State::Browse)
        FillFromDeliveryNote();
}

// The issue the boxes and lines hold, made into the store's document by the issue's own rule.
void KF_FrmSellOut::completeDocument(StockDocument& doc)
{
    FinishedGoodsIssue issue;
    issue.doc = doc;
    issue.noteNumber = boxText(NoteBox);
    // The number decides whether there is a note: headerAccepted() returns early on an emptied box
    // without clearing the tag, so an old id could still be in it.
    issue.noteId = issue.noteNumber.isEmpty() ? 0 : boxTag(NoteBox).toLongLong();
    issue.customer = boxCode(CustomerBox);
    issue.transferWay = boxCode(TransferWayBox);
    issue.carrier = boxCode(CarrierBox);
    issue.busNum = boxText(BusNumBox);
    issue.oldBillNum = boxText(OldBillBox);
    // Line i of the document is taken to be grid row first + i. This holds as long as the base
    // gathers the lines from the first row on without skipping one.
    const int first = lines().fixedRows();
    for (int i = 0; i < doc.lines.size(); ++i) {
        const auto num = [&](const char* key) { return Val(cell(first + i, QString::fromLatin1(key)).trimmed()); };
        FinishedGoodsLine l;
        l.stock = doc.lines.at(i);
        l.due = num("007");
        l.netWeight = num("019");
        l.chroma = num("020");
        issue.lines << l;
    }
    // doc is both input and result: the base's header and lines went in through issue.doc and
    // l.stock, and the finished document replaces it whole.
    doc = finishedGoodsDocument(issue);
}

void KF_FrmSellOut::lockBoxesForModify()
{
    StockStoreForm::lockBoxesForModify();
    // The customer is the note's.
    if (!boxText(NoteBox).isEmpty() && header().hasBox(CustomerBox))
        header().box(CustomerBox)->setEnabled(false);
}

void KF_FrmSellOut::runFormKey(const QString& key)
{
    if (key == QLatin1String("creat"))
        CreateProductReceipt();
}

void KF_FrmSellOut::toolbarStateSet(const QString& code)
{
    // The base sets its buttons first, so the state given to "creat" here is the one that stays.
    // Code "20" is the entry of a new issue.
    StockStoreForm::toolbarStateSet(code);
    // Offered while a saved issue is shown or changed, not while a new one is entered.
    if (QAction* a = action(QStringLiteral("creat")))
        a->setEnabled(code != QLatin1String("20"));
}

void KF_FrmSellOut::CreateProductReceipt()
{
    // An id of 0 means no saved issue is shown. In that case, or with no opener registered, the
    // key does nothing and says nothing.
    const qint64 id = documentId();
    if (id == 0 || !receiptOpener())
        return;
    // The receipt is made from the issue as stored; the issue form stays as it is.
    receiptOpener()(frame(), id, isRed(), this);
}

// Replaces every line by those of the note whose id is in the box's tag. The lines are cleared
// even if no note was read (noteId 0); the header boxes then keep their contents.
void KF_FrmSellOut::FillFromDeliveryNote()
{
    HeaderBoxPanel& h = header();
    const qint64 note = h.tag(NoteBox).trimmed().toLongLong();
    const FinishedGoodsIssue issue = issueFromDeliveryNote(connection(), note, frame().login().QuantityDecimals);
    clearLines();
    LineGrid& g = lines();
    if (issue.noteId != 0) {
        // The names are read by position: 0 warehouse, 1 customer, 2 carrier, 3 transfer way. A
        // change to the column order in deliveryNoteNames() has to be followed here.
        const RecordSet names = deliveryNoteNames(connection(), note);
        const Row n = names.first();
        const auto put = [&](int box, const QString& text, const QString& tag) {
            if (!h.hasBox(box))
                return;
            h.setText(box, text.trimmed());
            h.setTag(box, tag);
        };
        put(WarehouseBox, n.string(0), issue.doc.header.warehouse);
        put(CustomerBox, n.string(1), issue.customer);
        // Carrier and transfer way are overwritten only when the note names one, so a choice
        // already made survives; warehouse and customer are taken from the note in any case.
        if (!issue.carrier.isEmpty())
            put(CarrierBox, n.string(2), issue.carrier);
        if (!issue.transferWay.isEmpty())
            put(TransferWayBox, n.string(3), issue.transferWay);
        // Gives the filled warehouse the same acceptance in the base as a typed one, before the
        // new lines are written.
        StockStoreForm::headerAccepted(WarehouseBox);
        // The customer is the note's.
        if (h.hasBox(CustomerBox))
            h.box(CustomerBox)->setEnabled(false);
    }
    const LineAmountKeys& k = formOptions().lineKeys;
    const int planCol = g.findColumn(k.planPrice);
    const bool plan = planCol >= 0 && !g.colHidden(planCol);
    // The grid only grows here: with one fixed row, 30 lines need 31 rows. Without this the loop
    // would write past the last row.
    if (g.rows() < g.fixedRows() + issue.lines.size())
        g.setRows(g.fixedRows() + int(issue.lines.size()));
    int row = g.fixedRows();
    for (const FinishedGoodsLine& l : issue.lines) {
        const StockLine& s = l.stock;
        g.setTextMatrix(row, 0, QStringLiteral("*"));
        g.setTextMatrix(row, BatchFlag, flagText(s.batchManaged));
        g.setTextMatrix(row, ShelfLifeFlag, flagText(s.shelfLife));
        g.setTextMatrix(row, AssiUnitFlag, flagText(s.hasAssiUnit));
        g.setTextMatrix(row, AssiUnitCode, s.assiUnit);
        setCell(row, QStringLiteral("001"), s.material);
        setCell(row, QStringLiteral("002"), s.materialName);
        setCell(row, QStringLiteral("003"), s.model);
        setCell(row, QStringLiteral("004"), s.unitName);
        // The same text goes into the due and issued cells, so a line starts with its full due
        // quantity: 40 due shows 40 in both.
        const QString quantity =
            Format(l.due, patternWithDecimals(QStringLiteral("###0."), frame().login().QuantityDecimals));
        setCell(row, QStringLiteral("007"), quantity);
        // A quantity to be weighed at issue is left for the clerk.
        setCell(row, k.quantity, s.quantity == 0 ? QString() : quantity);
        setCell(row, QStringLiteral("019"), shown(l.netWeight));
        setCell(row, k.assiUnit, l.assiUnitName);
        setCell(row, k.assiQuantity, shown(s.assiQuantity));
        setCell(row, k.rate1, shown(s.rate1));
        setCell(row, k.rate2, shown(s.rate2));
        if (plan && s.planPrice != 0) {
            setCell(row, k.planPrice, shown(s.planPrice));
            // Worked out from the quantity issued, not the due: a plan price of 12.5 and a
            // quantity of 40 give 500.
            setCell(row, k.planAmount,
                    Format(s.planPrice * s.quantity,
                           patternWithDecimals(QStringLiteral("##."), frame().login().AmountDecimals)));
        }
        ++row;
    }
    g.ensureRows();
    g.updateSums();
}

}   // namespace qorv
