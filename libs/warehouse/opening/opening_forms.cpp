#include "libs/warehouse/opening/opening_forms.h"

#include "common/forms/controls/ftextbox.h"
#include "common/forms/doclist/entry_opening.h"
#include "common/forms/frame/section_dispatcher.h"
#include "common/documents/accountset/stock_options.h"
#include "platform/compat/text_routines.h"
#include "common/documents/stock/opening_documents.h"
#include "libs/warehouse/lists/receipt_list_hooks.h"
#include "platform/dialogs/dialogs.h"

namespace qorv::stockvale {

namespace {

// The lines' cells from the view: the received quantity "011" makes the amount, "007" is the
// quantity to receive (a cell of the kind's own).
const StoredLineField kNoticeReceiptLines[] = {
    {"001", "MNumber", StoredLineField::Always},
    {"002", "MName", StoredLineField::Always},
    {"003", "Model", StoredLineField::Always},
    {"004", "PrimaryUnitName", StoredLineField::Always},
    {"011", "FactReceiptQuan", StoredLineField::Signed},
    {"008", "Price", StoredLineField::NotZero},
    {"009", "EMoney", StoredLineField::Signed},
    {"012", "PlanPrice", StoredLineField::NotZero},
    {"013", "PlanMoney", StoredLineField::Signed},
    // The consignment receipt's auxiliary unit, rates and quantity.
    {"014", "AssiUnitName", StoredLineField::Always},
    {"015", "ConverRate1", StoredLineField::NotZero},
    {"016", "AssiReceiptQuan", StoredLineField::Signed},
    {"017", "ConverRate2", StoredLineField::NotZero},
};
// The cells both kinds made from a notice show.
constexpr std::size_t kNoticeReceiptShared = 9;

// The boxes of the receipts made from a notice: the source notice (its number shown, its id
// kept), supplier, transport way and carrier besides the store's.
StockFormMap noticeReceiptMap()
{
    StockFormMap m;
    m.notice = 0;
    m.date = 1;
    m.number = 2;
    m.warehouse = 3;
    m.supplier = 4;
    m.supplierEmptyText = true;
    m.operType = -1;
    m.business = -1;
    m.inOutClass = 5;
    m.dept = 6;
    m.person = 7;
    m.transferWay = 8;
    m.carrier = 9;
    m.remark = 10;
    m.maker = 11;
    m.auditor = 12;
    m.poster = 13;
    m.project = 14;
    return m;
}

StockStoreFormKind noticeReceiptKind(const StockPolicy& policy, const char* view, const char* billCode)
{
    StockStoreFormKind k;
    k.policy = &policy;
    k.view = QString::fromLatin1(view);
    k.map = noticeReceiptMap();
    k.options = StockStoreForm::storeOptions(QString::fromLatin1(billCode), true, k.map);
    k.options.listIdQuery = QStringLiteral("SELECT DISTINCT a.InOutMainID FROM %1 a WHERE %2 ORDER BY a.InOutMainID")
                                .arg(k.view, QStringLiteral("%1"));
    k.options.dateEmptyMessage = QStringLiteral("入库日期不能为空!");
    // A new document starts at its source notice.
    k.options.firstBox = k.map.notice;
    k.options.lineKeys.quantity = QStringLiteral("011");
    k.options.lineKeys.planPrice = QStringLiteral("012");
    k.options.lineKeys.planAmount = QStringLiteral("013");
    k.lineFields = std::span<const StoredLineField>(kNoticeReceiptLines).first(kNoticeReceiptShared);
    // The lines offer no current-stock query.
    k.options.currentStockMenu = false;
    return k;
}

// The opening receipt's lines: no auxiliary unit; a quantity never 0; the grade of a graded
// material only; price and amount as the notice receipts'.
StockLineRules openingReceiptRules(const StockFormOptions& o, const StockFormMap& m)
{
    const LineAmountKeys& k = o.lineKeys;
    StockLineRules r = StockStoreForm::receiptRules(o, m);
    for (const QString& c : {k.assiUnit, k.rate1, k.rate2, k.assiQuantity})
        r.cells.remove(c);
    r.cells[QStringLiteral("001")] = {CellStep::TakeMaterial, CellStep::UngradedClears};
    r.cells[k.quantity] = {CellStep::QuantityNotZero, CellStep::Recompute};
    r.cells[m.grade] = {CellStep::GradedOnly, CellStep::TakeGrade};
    r.line = {LineCheck::FirstColumn, LineCheck::Area,   LineCheck::Batch,
              LineCheck::Grade,       LineCheck::Expiry, LineCheck::OtherColumns};
    r.clearedWithMaterial.clear();
    r.materialEffects.removeAll(MaterialEffect::EmptiesUnitCode);
    r.amounts = {};
    return r;
}

// The opening stock's lines: a material taken empties batch, expiry date and grade, shows the
// batch and expiry columns it needs and recomputes the line; a batch, expiry date or auxiliary
// unit typed before the material is said and dropped; the expiry date not before the login; the
// auxiliary quantity required; amounts derived in the amount's decimals.
StockLineRules openingStockRules(const StockFormOptions& o, const StockFormMap& m)
{
    const LineAmountKeys& k = o.lineKeys;
    StockLineRules r = StockStoreForm::receiptRules(o, m);
    r.cells[QStringLiteral("001")] = {CellStep::TakeMaterial, CellStep::TypedOnly, CellStep::LotColumns,
                                      CellStep::RecomputeQuantity, CellStep::RecomputePrice};
    r.lotCells = LotCellsOnMaterial::EmptiedWhenTaken;
    r.cells[m.batch] = {CellStep::TypedOnly, CellStep::MaterialFirstSaid, CellStep::BatchApplies};
    r.cells[m.expiry] = {CellStep::TypedOnly, CellStep::MaterialFirstSaid, CellStep::ExpiryTyped};
    r.cells[k.quantity] = {CellStep::Recompute};
    r.cells[k.assiUnit] = {CellStep::MaterialFirstSaid, CellStep::TakeAssiUnitShowsName, CellStep::TypedOnly,
                           CellStep::AssiQuantityOfUnit, CellStep::AssiQuantityNeeded};
    r.materialEffects << MaterialEffect::DefaultUnitAlways;
    r.cells[k.assiQuantity] = {CellStep::TypedOnly, CellStep::UnitRatesTyped, CellStep::NonZeroOnly,
                               CellStep::Recompute};
    r.cells.remove(k.rate1);
    r.cells.remove(k.rate2);
    r.cells[m.grade] = {CellStep::GradedOnly, CellStep::TakeGrade};
    r.line = {LineCheck::FirstColumn,         LineCheck::Batch,       LineCheck::Expiry, LineCheck::Grade,
              LineCheck::AssiUnitAndQuantity, LineCheck::OtherColumns};
    r.clearedWithMaterial = {k.planPrice, k.planAmount};
    r.materialEffects.removeAll(MaterialEffect::EmptiesUnitCode);
    r.texts.materialFirst = QStringLiteral("请先输入物料编码!");
    r.texts.expiryTooEarly = QStringLiteral("失效日期不能小于系统登录日期!");
    r.texts.assiUnitTyped = QStringLiteral("请输入辅助单位!");
    r.texts.assiUnitUnknown = QStringLiteral("此辅单位不存在!");
    r.texts.rate2Typed.clear();
    r.texts.batchMissing = QStringLiteral("此物料是批次管理,批号不能为空!");
    r.texts.expiryMissing = QStringLiteral("此物料是保质期管理,失效日期不能为空!");
    r.amounts = {.priceDroppedWithoutQuantity = false,
                 .rateRewritesPlanAmount = true,
                 .amountDroppedWithoutPrice = true,
                 .amountsInAmountDecimals = true};
    return r;
}

}   // namespace

StockStoreFormKind Kf_Consignment::consignmentKind()
{
    StockStoreFormKind k = noticeReceiptKind(consignmentReceiptPolicy(), "Kf_V_Consignment", "1220");
    k.options.editRightKey = QStringLiteral("Kf_ConsignmentEdit");
    k.options.checkRightKey = QStringLiteral("Kf_ConsignmentCheck");
    k.options.keyTips = DocumentFormOptions::shortcutTips();
    k.options.lineKeys.assiUnit = QStringLiteral("014");
    k.options.lineKeys.rate1 = QStringLiteral("015");
    k.options.lineKeys.assiQuantity = QStringLiteral("016");
    k.options.lineKeys.rate2 = QStringLiteral("017");
    k.map.grade = QStringLiteral("018");
    k.lineFields = kNoticeReceiptLines;
    // A notice quantity of 0 leaves QuanReceipt unset.
    k.map.extraCells = {{QStringLiteral("007"), "QuanReceipt", true, false, true},
                        {QStringLiteral("019"), "OutGasQuan", false}};
    // From the notice: also department and person, prices, expiry, auxiliary units and grade.
    NoticeFillKeys fill;
    fill.projectBox = -1;
    k.noticeFill = fill;
    k.noticeLines = consignmentNoticeRule();
    // A short notice number is completed by the receipt notices' numbering rule.
    k.noticeNumberRule = QStringLiteral("1104");
    // Purchasable materials only; the expiry date before the grade; a price waits for no
    // quantity and a rate rewrites the plan amount.
    k.rules = StockStoreForm::receiptRules(k.options, k.map);
    k.rules.material.purchasable = true;
    k.rules.materialEffects << MaterialEffect::EmptiesUnitFlag;
    k.rules.line = {LineCheck::FirstColumn, LineCheck::Area,     LineCheck::Batch,       LineCheck::Expiry,
                    LineCheck::Grade,       LineCheck::AssiUnit, LineCheck::OtherColumns};
    k.rules.amounts = {};
    k.newInOutClassName = QStringLiteral("代储入库");
    // The notice quantity the notice filled (grid column 16) stays as the notice gave it.
    k.noticeLockedColumn = 16;
    k.emptyNoticeRestarts = true;
    // A modify locks the number and the warehouse alone: the audit takes the received quantities
    // into the notice the document names then.
    k.noticeOpenInModify = true;
    k.options.enterLimit = 14;
    return k;
}

Kf_Consignment::Kf_Consignment(LibraryFrame& frame, QWidget* parent) : StockStoreForm(frame, consignmentKind(), parent)
{
    setObjectName(QStringLiteral("Kf_Consignment"));
}

DocumentResult Kf_Consignment::saveDocument()
{
    if (state() != State::New)
        return StockStoreForm::saveDocument();
    StockDocument doc = documentFromForm();
    QStringList materials;
    for (const StockLine& l : doc.lines)
        materials << l.material;
    const QString question = consignmentInspectionQuestion(
        connection(), extraValue(doc.header, QStringLiteral("ReceiptID")).toLongLong(), materials);
    // Asked only of a document the checks let through: a refused one is said by the save.
    if (!question.isEmpty() && checkStockDocument(connection(), consignmentReceiptPolicy(), doc, context()).ok()
        && frame().ShowMsg(question, kMsgOkCancel, kIconQuestion, this) != kAnswerOk)
        return DocumentResult::refused(QString());
    return StockStoreForm::saveDocument();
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
    k.map.grade = QStringLiteral("014");
    k.map.extraCells = {{QStringLiteral("007"), "QuanReceipt", true, false, true},
                        {QStringLiteral("015"), "OutGasQuan", false}};
    // From the notice only the quantities: no department, person, price, expiry or grade.
    NoticeFillKeys fill;
    fill.deptBox = fill.personBox = fill.projectBox = -1;
    fill.prices = false;
    fill.assiUnit = fill.rate1 = fill.assiQuantity = fill.rate2 = fill.grade = fill.outGas = QString();
    k.noticeFill = fill;
    k.noticeLines = openingNoticeRule();
    k.rules = openingReceiptRules(k.options, k.map);
    k.options.enterLimit = 13;
    k.shelfLifeTextKey = QStringLiteral("016");
    return k;
}

KF_FrmStartStockIn::KF_FrmStartStockIn(LibraryFrame& frame, QWidget* parent)
    : StockStoreForm(frame, openingReceiptKind(), parent)
{
    setObjectName(QStringLiteral("KF_FrmStartStockIn"));
}

void KF_FrmStartStockIn::lockBoxesForModify()
{
    StockStoreForm::lockBoxesForModify();
    const StockFormMap& m = kind().map;
    if (!boxText(m.notice).isEmpty() && header().hasBox(m.supplier))
        header().box(m.supplier)->setEnabled(false);
}

namespace {

// The opening stock lines as KF_V_Start shows them.
const StoredLineField kOpeningStockLines[] = {
    {"001", "MNumber", StoredLineField::Always},      {"002", "MName", StoredLineField::Always},
    {"003", "Model", StoredLineField::Always},        {"004", "PrimaryUnitName", StoredLineField::Always},
    {"007", "Quan", StoredLineField::NotZero},        {"008", "Price", StoredLineField::NotZero},
    {"009", "EMoney", StoredLineField::NotZero},      {"011", "AssiUnitName", StoredLineField::Always},
    {"012", "ConverRate1", StoredLineField::NotZero}, {"013", "AssiQuan", StoredLineField::NotZero},
    {"014", "ConverRate2", StoredLineField::NotZero}, {"015", "PlanPrice", StoredLineField::NotZero},
    {"016", "PlanMoney", StoredLineField::NotZero},
};

}   // namespace

StockStoreFormKind KF_StartInput::openingStockKind()
{
    // No date, operation kind, business number or receipt class.
    const StockFormMap m {.date = -1,
                          .warehouse = 1,
                          .number = 0,
                          .operType = -1,
                          .business = -1,
                          .inOutClass = -1,
                          .dept = 3,
                          .person = 4,
                          .remark = 9,
                          .maker = 7,
                          .auditor = 8,
                          .poster = 5,
                          .project = 6,
                          .supplier = 2};
    StockStoreFormKind k;
    k.view = QStringLiteral("KF_V_Start");
    k.map = m;
    k.options = StockStoreForm::storeOptions(QStringLiteral("1213"), true, m);
    k.options.editRightKey = QStringLiteral("Kf_StartInput_edit");
    k.options.keyTips = DocumentFormOptions::shortcutTips();
    k.options.checkRightKey.clear();
    k.options.redBlue = false;
    k.options.firstBox = m.warehouse;
    k.options.hiddenKeys = {QStringLiteral("shsh"), QStringLiteral("shqs"), QStringLiteral("close"),
                            QStringLiteral("cancel")};
    // No receipt class: the other needs stay.
    k.options.baseData = {stockneeds::operatorWarehouse(), stockneeds::units(), stockneeds::materials()};
    // A new document pages through every opening stock document.
    k.options.entryIdQuery =
        QStringLiteral("SELECT StartMainId FROM KF_StartMain WHERE BillCode = ? ORDER BY StartMainId");
    k.options.entryIdValues = {DocumentFormOptions::EntryValue::BillCode};
    k.options.listIdQuery =
        QStringLiteral("SELECT DISTINCT a.StartMainId FROM KF_V_Start a WHERE %1 ORDER BY a.StartMainId");
    k.options.lineKeys.quantity = QStringLiteral("007");
    k.options.lineKeys.assiUnit = QStringLiteral("011");
    k.options.lineKeys.rate1 = QStringLiteral("012");
    k.options.lineKeys.assiQuantity = QStringLiteral("013");
    k.options.lineKeys.rate2 = QStringLiteral("014");
    k.options.lineKeys.planPrice = QStringLiteral("015");
    k.options.lineKeys.planAmount = QStringLiteral("016");
    k.lineFields = kOpeningStockLines;
    k.rules = openingStockRules(k.options, k.map);
    k.options.enterLimit = 7;
    // Only a double click asks for the warehouse first; typing and F2 open the editor unasked.
    k.options.warehouseFirst = false;
    k.options.warehouseAsk = LineGridOptions::WarehouseAsk::DoubleClick;
    // The lines offer no current-stock query.
    k.options.currentStockMenu = false;
    // A required box left empty takes the focus, the number box too.
    k.options.emptyNumberBoxUnfocused = false;
    k.shelfLifeTextKey = QStringLiteral("018");
    // One print template whatever the warehouse's price mode.
    k.printTemplate = QStringLiteral("default");
    // The warehouse is put to the opening entry's own test when it is accepted.
    k.warehouseProcedure = QStringLiteral("KF_SP_JudgeStart");
    // Kept on its own tables, without an audit; its refusals count lines as its own words do.
    StockKindStore& s = k.store;
    s.idColumn = QStringLiteral("StartMainId");
    s.lineColumn = QStringLiteral("StartSubId");
    s.save = saveOpeningStock;
    s.remove = [](Connection& c, qint64 id) { return deleteOpeningStock(c, id); };
    s.changeRefusal = [](Connection& c, qint64 id, const QString&) { return openingStockChangeRefusal(c, id); };
    s.storedVersion = [](Connection& c, qint64 id) { return ownDocumentVersion(c, openingStockTables(), id); };
    s.entryClosed = [](Connection& c) { return IsStockInitDone(c); };
    s.words.prefix = LinePrefix::Entry;
    s.filledCellsOnly = true;
    s.planAmountWithoutQuantity = true;
    return k;
}

KF_StartInput::KF_StartInput(LibraryFrame& frame, QWidget* parent) : StockStoreForm(frame, openingStockKind(), parent)
{
    setObjectName(QStringLiteral("KF_StartInput"));
}

// A modified opening stock keeps its warehouse (its number may change), and the maker box
// shows the operator who modifies it.
void KF_StartInput::lockBoxesForModify()
{
    HeaderBoxPanel& h = header();
    const StockFormMap& m = kind().map;
    if (h.hasBox(m.warehouse))
        h.box(m.warehouse)->setEnabled(false);
    if (h.hasBox(m.maker))
        h.setText(m.maker, TextAfterLastDot(frame().login().OperatorName));
}

bool openConsignmentFromList(LibraryFrame& frame, const ListOpening& opening, QWidget* parent)
{
    return openEntryModally<Kf_Consignment>(frame, opening, parent);
}

void addOpeningForms(SectionDispatcher& d)
{
    // The consignment receipt list opens and deletes its receipts through this window and kind.
    registerReceiptEntry(consignmentReceiptBill, {openConsignmentFromList, &consignmentReceiptPolicy()});
    d.setEntryWindow<Kf_Consignment>(QStringLiteral("Kf_Consignment"));
    d.setEntryWindow<KF_StartInput>(QStringLiteral("Kf_StartInput"));
    d.setEntryWindow<KF_FrmStartStockIn>(QStringLiteral("Kf_StartStockIn"));
}

}   // namespace qorv::stockvale
