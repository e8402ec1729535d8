// The steps a stock line's cells and the tests its line pass, as StockEntryForm runs them for
// the rules a document gives it (setLineRules).

#include "common/documents/values/document_words.h"
#include "common/windows/stockforms/stock_entry_form.h"
#include "common/windows/stockforms/layout_key.h"

#include "common/forms/controls/ftextbox.h"
#include "common/forms/docform/line_amounts.h"
#include "common/forms/frame/library_frame.h"
#include "common/documents/stock/line_rules.h"
#include "common/documents/stock/material_issue.h"
#include "platform/compat/dates.h"
#include "platform/compat/numbers.h"
#include "platform/db/record_set.h"
#include "platform/dialogs/dialogs.h"

namespace qorv {

namespace {

// The grid column of layout key `k`; none for an empty key (the marker column has none).
int column(const LineGrid& g, const QString& k) { return k.isEmpty() ? -1 : g.findColumn(k); }

// The groups of cell steps, each run by one step function of StockEntryForm.
enum class StepGroup { Turn, Material, Position, Quantity, Expiry, Auxiliary, Grade, Amount, Form };

// The group of `step`. No default: a step without its case here fails the build (-Wswitch).
StepGroup stockEntryStepGroup(CellStep step)
{
    using S = CellStep;
    using G = StepGroup;
    switch (step) {
    case S::TypedOnly:
    case S::UsedLineOnly:
    case S::NonZeroOnly:
    case S::WarehouseTypedOnly:
    case S::WarehouseFirst:
    case S::MaterialFirst:
    case S::MaterialFirstSaid:
    case S::MaterialFirstSaidEvenEmpty: return G::Turn;
    case S::TakeMaterial:
    case S::TakeWorkOrder:
    case S::LotColumns: return G::Material;
    case S::TakeArea:
    case S::BatchApplies:
    case S::BatchKnown:
    case S::AreaFirst:
    case S::AreaFirstKeepsQuantity:
    case S::BatchFirst:
    case S::BatchFirstKeepsQuantity:
    case S::BatchPrice: return G::Position;
    case S::SignsAgree:
    case S::QuantityNotZero:
    case S::StockCover:
    case S::StockLevel:
    case S::StockAfterArea:
    case S::StockAfterBatch:
    case S::StockWithQuantity:
    case S::QuantityWithinDue:
    case S::QuantityFromPercent:
    case S::EmptyQuantityClears: return G::Quantity;
    case S::Expiry:
    case S::ExpiryTyped:
    case S::ExpiryApplies: return G::Expiry;
    case S::TakeAssiUnit:
    case S::TakeAssiUnitShowsName:
    case S::AssiQuantityOfUnit:
    case S::AssiQuantityNeeded:
    case S::UnitRatesTyped:
    case S::ZeroAssiQuantity: return G::Auxiliary;
    case S::UngradedClears:
    case S::GradedOnly:
    case S::TakeGrade: return G::Grade;
    case S::Recompute:
    case S::RecomputeQuantity:
    case S::RecomputePrice:
    case S::RecomputeAmount:
    case S::PlanZerosEmptied:
    case S::PriceZerosEmptied: return G::Amount;
    case S::FormStep: return G::Form;
    }
    qFatal("cell step %d is no value of CellStep", int(step));
}

// The default of a step function of `group`, handed `step`: the step is of another group (a
// fault of runStep), or of this one and its function lacks its case. Either way the step would
// pass unchecked, so the program stops here; the test of the steps runs every step.
[[noreturn]] void misplacedStep(CellStep step, StepGroup group)
{
    if (stockEntryStepGroup(step) == group)
        qFatal("cell step %d has no case in the step function of its group %d", int(step), int(group));
    qFatal("cell step %d of group %d handed to the step function of group %d", int(step),
           int(stockEntryStepGroup(step)), int(group));
}

}   // namespace

void StockEntryForm::setLineRules(const StockLineRules& rules)
{
    rules_ = rules;
    rulesSet_ = true;
}

// The line's cells as the rules read them, its storage area on `side`.
RuleLine StockEntryForm::ruleLine(int row, StockSide side) const
{
    const LineGrid& g = const_cast<StockEntryForm*>(this)->lines();
    const LineAmountKeys& k = formOptions().lineKeys;
    const StockRulePlaces& m = rules_.places;
    const bool coded = m.codeColumns;
    const bool in = side == StockSide::In;
    auto code = [&](int col) { return coded ? g.textMatrix(row, col).trimmed() : QString(); };
    RuleLine l;
    l.material = cell(row, key("001")).trimmed();
    l.area = cell(row, in ? m.incoming.area : m.area);
    l.areaCode = code(in ? m.incoming.areaCode : codes().areaCode);
    l.batch = cell(row, m.batch);
    l.quantity = cell(row, k.quantity).trimmed();
    l.amount = cell(row, m.amount).trimmed();
    l.expiry = cell(row, m.expiry);
    l.grade = cell(row, m.grade);
    l.gradeCode = code(codes().gradeCode);
    l.assiUnit = cell(row, k.assiUnit);
    l.assiUnitCode = code(codes().assiUnitCode);
    l.rate1 = cell(row, k.rate1);
    l.rate2 = cell(row, k.rate2);
    l.assiQuantity = cell(row, k.assiQuantity);
    l.batchManaged = coded && flagOn(row, codes().batchFlag);
    l.shelfLife = coded && flagOn(row, codes().shelfLifeFlag);
    l.hasAssiUnit = coded && flagOn(row, codes().assiUnitFlag);
    return l;
}

// The document as the rules read it on `side`: its warehouse and storage-area cell there, the
// project, the date (the login date without a date box), whether the area column is shown.
LineRuleContext StockEntryForm::ruleContext(StockSide side, bool lineLeft)
{
    const StockRulePlaces& m = rules_.places;
    const bool in = side == StockSide::In;
    LineRuleContext ctx {connection(), frame().stockOptions()};
    ctx.keys = ruleKeys(in ? m.incoming.area : m.area, m.batch, m.expiry, m.grade);
    ctx.keys.price = m.price;
    ctx.keys.amount = m.amount;
    if (const std::optional<QString>& rate = lineLeft ? rules_.rateCellLeft : rules_.rateCellTyped)
        ctx.keys.rateNumerator = ctx.keys.rateDenominator = *rate;
    ctx.texts = rules_.texts;
    if (in && !m.incoming.areaFirst.isEmpty())
        ctx.texts.areaFirst = m.incoming.areaFirst;
    ctx.warehouse = in ? boxTag(m.incoming.warehouseBox) : warehouseCode();
    ctx.project = boxTag(m.projectBox);
    ctx.date = m.dateBox < 0 ? frame().login().LoginDate
                             : parseDateText(boxText(m.dateBox)).value_or(frame().login().LoginDate);
    const int areaCol = column(lines(), in ? m.incoming.area : m.area);
    ctx.areaShown = areaCol >= 0 && !lines().colHidden(areaCol);
    ctx.receipt = m.receipt;
    ctx.red = isRed();
    ctx.documentId = stockDocumentId();
    return ctx;
}

StockEntryForm::StepResult StockEntryForm::refuse(int row, const std::optional<RuleRefusal>& refusal)
{
    if (!refusal)
        return StepResult::Next;
    fail(row, refusal->message, refusal->key);
    return StepResult::Refused;
}

StockEntryForm::StepResult StockEntryForm::materialStep(int row, const QString& text)
{
    const StockLineRules& r = rules_;
    if (text.isEmpty()) {
        for (const QString& k : QStringList {key("002"), key("003"), key("004")} + r.clearedWithMaterial)
            setCell(row, k, QString());
        if (r.has(MaterialEffect::EmptiesUnitCode))
            lines().setTextMatrix(row, codes().assiUnitCode, QString());
        if (r.has(MaterialEffect::EmptiesUnitFlag))
            lines().setTextMatrix(row, codes().assiUnitFlag, QString());
        if (r.lotCells != LotCellsOnMaterial::EmptiedWhenTaken)
            afterMaterial(row);
        return StepResult::Next;
    }
    LineRuleContext ctx = ruleContext();
    const RecordSet m = findMaterial(connection(), text, r.material);
    if (m.isEmpty()) {
        RuleLine typed;
        typed.material = text;
        return refuse(row, materialKnown(ctx, typed, r.material));
    }
    const QString planPrice = cell(row, formOptions().lineKeys.planPrice);
    if (r.has(MaterialEffect::MarksLine))
        lines().setTextMatrix(row, 0, QStringLiteral("*"));
    fillLineMaterial(row, m.first(), ctx.date, r.has(MaterialEffect::DefaultUnitAlways));
    if (r.has(MaterialEffect::PlanPriceOfPlanMode)
        && (priceMode() != planPriceMode || m.first().toDouble("planprice") == 0))
        setCell(row, formOptions().lineKeys.planPrice, planPrice);
    if (r.has(MaterialEffect::AveragePrice) && m.first().toDouble("avgpurprice") != 0)
        setCell(row, rules_.places.price, numberText(m.first().toDouble("avgpurprice")));
    if (r.has(MaterialEffect::ConsultPrice))
        setCell(row, rules_.places.price,
                m.first().isNull("consultprice") ? QString() : numberText(m.first().toDouble("consultprice")));
    if (r.has(MaterialEffect::RecomputesLine)) {
        recompute(row, formOptions().lineKeys.quantity);
        recompute(row, rules_.places.price);
    }
    if (!rules_.places.shelfLifeTextKey.isEmpty())
        setCell(row, rules_.places.shelfLifeTextKey, flagText(m.first().toBool("isbzqgl")));
    const bool lotsEmptied = r.lotCells == LotCellsOnMaterial::EmptiedWhenTaken;
    if (r.expiryColumn == ExpiryColumn::Hidden || lotsEmptied)
        setCell(row, rules_.places.expiry, QString());
    if (lotsEmptied) {
        setCell(row, rules_.places.batch, QString());
        setCell(row, rules_.places.grade, QString());
        lines().setTextMatrix(row, codes().gradeCode, QString());
    }
    afterMaterial(row);
    return StepResult::Next;
}

// After the material cell, taken or emptied: a plan price or amount of 0 shows empty, and the
// batch and expiry date go where the line's material flags say it keeps none.
void StockEntryForm::afterMaterial(int row)
{
    zerosEmptied(row, {formOptions().lineKeys.planPrice, formOptions().lineKeys.planAmount});
    if (rules_.lotCells == LotCellsOnMaterial::Kept)
        return;
    const StockOptions& o = frame().stockOptions();
    auto keepsNone = [&](int flagColumn) {
        return !lines().textMatrix(row, flagColumn).trimmed().isEmpty() && !flagOn(row, flagColumn);
    };
    if (!rules_.places.batch.isEmpty() && o.KF_Batch == 1 && keepsNone(codes().batchFlag))
        setCell(row, rules_.places.batch, QString());
    if (!rules_.places.expiry.isEmpty() && o.KF_Quan == 1 && keepsNone(codes().shelfLifeFlag))
        setCell(row, rules_.places.expiry, QString());
}

void StockEntryForm::zerosEmptied(int row, const QStringList& cells)
{
    for (const QString& k : cells)
        if (Val(cell(row, k).trimmed()) == 0)
            setCell(row, k, QString());
}

// The line's quantity within its stock.
StockEntryForm::StepResult StockEntryForm::stockStep(int row)
{
    double stock = 0;
    return refuse(row, stockCovers(ruleContext(), ruleLine(row), stock));
}

// The stock-level warning of the line's quantity: into stock for a receipt (a red one's
// quantity negative, as a new document), out of it for an issue.
void StockEntryForm::warnLevel(int row)
{
    if (isRed() && rules_.levelWarned == RuleDocuments::BlueOnly)
        return;
    const double q = Val(cell(row, formOptions().lineKeys.quantity).trimmed());
    if (rules_.places.receipt)
        warnStockLevel(row, isRed() ? -q : q, 1, 0);
    else
        warnStockLevel(row, q, 0, stockDocumentId());
}

// The step run by the function of its group.
StockEntryForm::StepResult StockEntryForm::runStep(RuleStep at, int row, int col, const QString& text)
{
    const CellAt c {at, row, col, text, lines().layout().column(col).ColIndex};
    switch (stockEntryStepGroup(at.step)) {
    case StepGroup::Turn: return turnStep(c);
    case StepGroup::Material: return materialCellStep(c);
    case StepGroup::Position: return positionStep(c);
    case StepGroup::Quantity: return quantityStep(c);
    case StepGroup::Expiry: return expiryStep(c);
    case StepGroup::Auxiliary: return auxiliaryStep(c);
    case StepGroup::Grade: return gradeStep(c);
    case StepGroup::Amount: return amountStep(c);
    case StepGroup::Form: return formStep(at.formStep, row, col, text);
    }
    return StepResult::Next;   // not reached: every group returns above
}

// The steps that decide whether the cell's further steps run: the cell typed, the line in use,
// a number other than 0, the warehouse and the material given first.
StockEntryForm::StepResult StockEntryForm::turnStep(const CellAt& c)
{
    LineGrid& grid = lines();
    const StockRulePlaces& m = rules_.places;
    const CellStep step = c.at.step;
    switch (step) {
    case CellStep::TypedOnly: return c.text.isEmpty() ? StepResult::Pass : StepResult::Next;
    case CellStep::UsedLineOnly:
        return grid.textMatrix(c.row, 0) == QLatin1String("*") ? StepResult::Next : StepResult::Pass;
    case CellStep::NonZeroOnly: return Val(c.text) == 0 ? StepResult::Pass : StepResult::Next;
    case CellStep::WarehouseTypedOnly:
        return boxText(c.at.side == StockSide::In ? m.incoming.warehouseBox : formOptions().warehouseBox).isEmpty()
            ? StepResult::Pass
            : StepResult::Next;
    case CellStep::WarehouseFirst: return warehouseFirst(c.at.side);
    case CellStep::MaterialFirst: return refuse(c.row, materialGiven(ruleContext(), ruleLine(c.row)));
    case CellStep::MaterialFirstSaid:
    case CellStep::MaterialFirstSaidEvenEmpty: {
        if ((c.text.isEmpty() && step == CellStep::MaterialFirstSaid) || !cell(c.row, key("001")).trimmed().isEmpty())
            return StepResult::Next;
        frame().ShowMsg(rules_.materialFirstSaid.isEmpty() ? rules_.texts.materialFirst : rules_.materialFirstSaid,
                        kMsgOk, kIconError, this);
        grid.setTextMatrix(c.row, c.col, QString());
        const LineAmountKeys& k = formOptions().lineKeys;
        if (c.code == k.assiUnit)
            setCell(c.row, k.rate1, QString());   // the unit's rate goes with it
        return StepResult::Pass;
    }
    default: misplacedStep(c.at.step, StepGroup::Turn);
    }
}

// The material typed, or the work order whose product it takes, and the lot columns the
// material asks for.
StockEntryForm::StepResult StockEntryForm::materialCellStep(const CellAt& c)
{
    switch (c.at.step) {
    case CellStep::TakeMaterial: return materialStep(c.row, c.text);
    case CellStep::TakeWorkOrder: return workOrderStep(c.row, c.text);
    case CellStep::LotColumns: showLotColumns(c.row); return StepResult::Next;
    default: misplacedStep(c.at.step, StepGroup::Material);
    }
}

// The line's stock position: its storage area and batch, typed before the quantity, and the
// batch's price.
StockEntryForm::StepResult StockEntryForm::positionStep(const CellAt& c)
{
    LineGrid& grid = lines();
    const StockRulePlaces& m = rules_.places;
    const CellStep step = c.at.step;
    switch (step) {
    case CellStep::TakeArea: {
        QString areaCode, name;
        if (c.text.isEmpty())
            return StepResult::Next;
        if (refuse(c.row, areaInWarehouse(ruleContext(c.at.side), c.text, areaCode, name)) == StepResult::Refused)
            return StepResult::Refused;
        const bool in = c.at.side == StockSide::In;
        setCell(c.row, in ? m.incoming.area : m.area, name.trimmed());
        grid.setTextMatrix(c.row, in ? m.incoming.areaCode : codes().areaCode, areaCode.trimmed());
        return StepResult::Next;
    }
    case CellStep::BatchApplies:
        if (frame().stockOptions().KF_Batch == 1 && !grid.textMatrix(c.row, codes().batchFlag).trimmed().isEmpty()
            && !flagOn(c.row, codes().batchFlag)) {
            setCell(c.row, m.batch, QString());
            return StepResult::Pass;
        }
        return StepResult::Next;
    case CellStep::BatchKnown: return refuse(c.row, batchKnown(ruleContext(), ruleLine(c.row)));
    case CellStep::AreaFirst:
    case CellStep::AreaFirstKeepsQuantity:
    case CellStep::BatchFirst:
    case CellStep::BatchFirstKeepsQuantity: {
        const LineRuleContext ctx = ruleContext(c.at.side);
        const RuleLine line = ruleLine(c.row, c.at.side);
        const bool area = step == CellStep::AreaFirst || step == CellStep::AreaFirstKeepsQuantity;
        const std::optional<RuleRefusal> r = area ? areaBeforeQuantity(ctx, line) : batchBeforeQuantity(ctx, line);
        if (r && step != CellStep::AreaFirstKeepsQuantity && step != CellStep::BatchFirstKeepsQuantity)
            setCell(c.row, formOptions().lineKeys.quantity, QString());
        return refuse(c.row, r);
    }
    case CellStep::BatchPrice: return batchPrice(c.row);
    default: misplacedStep(c.at.step, StepGroup::Position);
    }
}

// The quantity: its sign and 0, the stock that covers it and its stock-level warning, the due
// quantity that holds it, the percentage that gives it, and an emptied one.
StockEntryForm::StepResult StockEntryForm::quantityStep(const CellAt& c)
{
    const LineAmountKeys& k = formOptions().lineKeys;
    const CellStep step = c.at.step;
    switch (step) {
    case CellStep::SignsAgree: return refuse(c.row, signsAgree(ruleContext(), ruleLine(c.row), c.code == k.quantity));
    case CellStep::QuantityNotZero: return refuse(c.row, quantityNotZero(ruleContext(), ruleLine(c.row)));
    case CellStep::StockCover: return stockStep(c.row);
    case CellStep::StockLevel: warnLevel(c.row); return StepResult::Next;
    case CellStep::StockAfterArea:
    case CellStep::StockAfterBatch:
    case CellStep::StockWithQuantity: {
        // With a quantity, and after the area or the batch only with the other one settled.
        const StockOptions& o = frame().stockOptions();
        const RuleLine line = ruleLine(c.row);
        bool settled = true;
        if (step == CellStep::StockAfterArea)
            settled = o.KF_Batch != 1 || !line.batchManaged || !line.batch.trimmed().isEmpty();
        else if (step == CellStep::StockAfterBatch)
            settled = o.KF_Area != 1 || !line.area.trimmed().isEmpty();
        if (Val(line.quantity) == 0 || !settled)
            return StepResult::Next;
        if (stockStep(c.row) == StepResult::Refused)
            return StepResult::Refused;
        warnLevel(c.row);
        return StepResult::Next;
    }
    case CellStep::QuantityWithinDue: return withinDue(c.row, c.text);
    case CellStep::QuantityFromPercent: return percentStep(c.row, c.code, c.text);
    case CellStep::EmptyQuantityClears:
        if (!c.text.isEmpty() && lines().textMatrix(c.row, 0) == QLatin1String("*"))
            return StepResult::Next;
        setCell(c.row, k.planAmount, QString());
        setCell(c.row, rules_.places.amount, QString());
        return StepResult::Pass;
    default: misplacedStep(c.at.step, StepGroup::Quantity);
    }
}

// The expiry date of a shelf-life material, emptied for another.
StockEntryForm::StepResult StockEntryForm::expiryStep(const CellAt& c)
{
    LineGrid& grid = lines();
    const StockRulePlaces& m = rules_.places;
    const bool kept = frame().stockOptions().KF_Quan == 1;
    const auto shelfLife = [&] {
        return grid.textMatrix(c.row, codes().shelfLifeFlag).trimmed() == QLatin1String("True");
    };
    switch (c.at.step) {
    case CellStep::Expiry:
        if (!kept)
            return StepResult::Next;
        if (!shelfLife()) {
            setCell(c.row, m.expiry, QString());
            return StepResult::Pass;
        }
        return refuse(c.row, expiryValid(ruleContext(), ruleLine(c.row)));
    case CellStep::ExpiryTyped:
        if (kept && !shelfLife()) {
            setCell(c.row, m.expiry, QString());
            return StepResult::Pass;
        }
        if (!kept)
            grid.setColHidden(c.col, true);
        return refuse(c.row, expiryDateValid(ruleContext(), ruleLine(c.row)));
    case CellStep::ExpiryApplies:
        if (kept && !grid.textMatrix(c.row, codes().shelfLifeFlag).trimmed().isEmpty()
            && !flagOn(c.row, codes().shelfLifeFlag))
            setCell(c.row, m.expiry, QString());
        return StepResult::Next;
    default: misplacedStep(c.at.step, StepGroup::Expiry);
    }
}

// The auxiliary unit, its rates and the auxiliary quantity.
StockEntryForm::StepResult StockEntryForm::auxiliaryStep(const CellAt& c)
{
    const LineAmountKeys& k = formOptions().lineKeys;
    const CellStep step = c.at.step;
    switch (step) {
    case CellStep::TakeAssiUnit:
    case CellStep::TakeAssiUnitShowsName:
        if (const std::optional<CellRefusal> refused =
                takeAssiUnit(c.row, c.text, rules_.texts.assiUnitUnknown, step == CellStep::TakeAssiUnitShowsName)) {
            fail(c.row, refused->message, refused->key);
            return StepResult::Refused;
        }
        return StepResult::Next;
    case CellStep::AssiQuantityOfUnit:
        if (const double rate1 = Val(cell(c.row, k.rate1).trimmed()); rate1 != 0)
            setCell(c.row, k.assiQuantity,
                    numberText(Val(cell(c.row, k.quantity).trimmed()) * Val(cell(c.row, k.rate2).trimmed()) / rate1));
        return StepResult::Next;
    case CellStep::AssiQuantityNeeded:
        if (c.text.isEmpty() || !cell(c.row, k.assiQuantity).trimmed().isEmpty())
            return StepResult::Next;
        fail(c.row, rules_.texts.assiQuantityTyped, k.assiQuantity);
        return StepResult::Refused;
    case CellStep::UnitRatesTyped: return refuse(c.row, unitRatesTyped(ruleContext(), ruleLine(c.row)));
    case CellStep::ZeroAssiQuantity:
        if (Val(c.text) != 0)
            return StepResult::Next;
        setCell(c.row, k.quantity, QStringLiteral("0"));
        return StepResult::Pass;
    default: misplacedStep(c.at.step, StepGroup::Auxiliary);
    }
}

// The quality grade, of a material kept by grade.
StockEntryForm::StepResult StockEntryForm::gradeStep(const CellAt& c)
{
    const QString& grade = rules_.places.grade;
    const auto graded = [&] { return materialGraded(connection(), cell(c.row, key("001")).trimmed()).value_or(true); };
    switch (c.at.step) {
    case CellStep::UngradedClears:
        if (!graded())
            setCell(c.row, grade, QString());
        return StepResult::Next;
    case CellStep::GradedOnly:
        if (!graded()) {
            setCell(c.row, grade, QString());
            return StepResult::PassNow;
        }
        return c.text.isEmpty() ? StepResult::PassNow : StepResult::Next;
    case CellStep::TakeGrade:
        if (c.text.isEmpty())
            return StepResult::PassNow;
        if (const std::optional<CellRefusal> refused = takeGrade(c.row, c.text, grade)) {
            fail(c.row, refused->message, refused->key);
            return StepResult::Refused;
        }
        return StepResult::Next;
    default: misplacedStep(c.at.step, StepGroup::Grade);
    }
}

// The line's amounts after a cell, and the zeros its price and plan cells show empty.
StockEntryForm::StepResult StockEntryForm::amountStep(const CellAt& c)
{
    const LineAmountKeys& k = formOptions().lineKeys;
    const StockRulePlaces& m = rules_.places;
    switch (c.at.step) {
    case CellStep::Recompute: recompute(c.row, c.code); break;
    case CellStep::RecomputeQuantity: recompute(c.row, k.quantity); break;
    case CellStep::RecomputePrice: recompute(c.row, m.price); break;
    case CellStep::RecomputeAmount: recompute(c.row, m.amount); break;
    case CellStep::PlanZerosEmptied: zerosEmptied(c.row, {k.planPrice, k.planAmount}); break;
    case CellStep::PriceZerosEmptied: zerosEmptied(c.row, {m.price, m.amount}); break;
    default: misplacedStep(c.at.step, StepGroup::Amount);
    }
    return StepResult::Next;
}

StockEntryForm::StepResult StockEntryForm::formStep(int, int, int, const QString&) { return StepResult::Next; }

// A quantity needs the side's warehouse first where its storage-area column is shown under
// KF_Area: said, and the focus given to its box.
StockEntryForm::StepResult StockEntryForm::warehouseFirst(StockSide side)
{
    const StockRulePlaces& m = rules_.places;
    const bool in = side == StockSide::In;
    const int box = in ? m.incoming.warehouseBox : formOptions().warehouseBox;
    const int areaCol = column(lines(), in ? m.incoming.area : m.area);
    if (frame().stockOptions().KF_Area != 1 || areaCol < 0 || lines().colHidden(areaCol) || !boxText(box).isEmpty()
        || !header().hasBox(box))
        return StepResult::Next;
    frame().ShowMsg(rules_.warehouseFirst, kMsgOk, kIconError, this);
    header().box(box)->textField()->setFocus();
    return StepResult::Refused;
}

// The work order typed as the line's batch fills the line with its product material and the
// work order's unit price (the amount of the due quantity follows); an emptied one empties the
// product's cells, the quantities staying.
StockEntryForm::StepResult StockEntryForm::workOrderStep(int row, const QString& text)
{
    LineGrid& g = lines();
    const StockLineRules& r = rules_;
    const StockRulePlaces& m = rules_.places;
    if (text.isEmpty() || g.textMatrix(row, 0) != QLatin1String("*")) {
        for (const QString& k : QStringList {key("001"), key("002"), key("003"), key("004")} + r.clearedWithWorkOrder)
            setCell(row, k, QString());
        g.setTextMatrix(row, codes().assiUnitCode, QString());
        g.setTextMatrix(row, codes().assiUnitFlag, QString());
        return StepResult::Pass;
    }
    const RecordSet rs = findWorkOrderProduct(connection(), text);
    if (rs.isEmpty())
        return refuse(row, RuleRefusal {r.texts.workOrderUnknown, m.batch});
    const Row& w = rs.first();
    g.setTextMatrix(row, codes().batchFlag, flagText(w.toBool("ispcgl")));
    g.setTextMatrix(row, codes().shelfLifeFlag, flagText(w.toBool("isbzqgl")));
    g.setTextMatrix(row, codes().assiUnitFlag, flagText(w.toBool("IsAssiUnit")));
    setCell(row, key("001"), w.string("MNumber").trimmed());
    setCell(row, key("002"), w.string("MName").trimmed());
    setCell(row, key("003"), w.string("model").trimmed());
    setCell(row, key("004"), w.string("primaryunitname").trimmed());
    setCell(row, formOptions().lineKeys.planPrice, numberText(w.toDouble("planprice")));
    const double price = w.toDouble("ysdj");
    setCell(row, m.price, w.isNull("ysdj") ? QString() : numberText(price));
    if (r.expiryColumn == ExpiryColumn::Hidden)
        setCell(row, m.expiry, QString());
    const QString due = cell(row, r.due.key).trimmed();
    if (!r.due.key.isEmpty() && (!due.isEmpty() || !cell(row, m.price).trimmed().isEmpty()))
        setCell(row, m.amount, amountText(Val(due) * price, frame().numbers().AmountDecimals));
    return StepResult::Next;
}

// A base quantity or a percentage typed gives the quantity (base × percentage / 100), held to
// the due quantity; a blue document's stock covers it. The percentage is checked only while a
// base quantity is there. Refused at the committed cell; a quantity written stays.
StockEntryForm::StepResult StockEntryForm::percentStep(int row, const QString& code, const QString& text)
{
    const StockLineRules& r = rules_;
    const bool percentTyped = code == r.percentKey;
    const QString base = cell(row, r.percentBaseKey).trimmed();
    if (text.isEmpty() || lines().textMatrix(row, 0) != QLatin1String("*") || (percentTyped && base.isEmpty()))
        return StepResult::Next;
    LineRuleContext ctx = ruleContext();
    double quantity = 0;
    if (refuse(row,
               quantityOfPercent(ctx, Val(base), Val(cell(row, r.percentKey).trimmed()),
                                 Val(cell(row, r.due.key).trimmed()), percentTyped, code, quantity))
        == StepResult::Refused)
        return StepResult::Refused;
    setCell(row, formOptions().lineKeys.quantity, numberText(quantity));
    double stock = 0;
    std::optional<RuleRefusal> shortage = stockCovers(ctx, ruleLine(row), stock);
    if (shortage)
        shortage->key = code;
    if (refuse(row, shortage) == StepResult::Refused)
        return StepResult::Refused;
    warnLevel(row);
    return StepResult::Next;
}

// A quantity above the line's due quantity is refused (unless the kind lets KF_Exceed allow it).
StockEntryForm::StepResult StockEntryForm::withinDue(int row, const QString& text)
{
    const StockLineRules& r = rules_;
    const QString dueText = cell(row, r.due.key).trimmed();
    const double due = Val(dueText);
    const bool limited = r.due.unlimited == DueLimit::Unlimited::EmptyOnly ? !dueText.isEmpty() : due != 0;
    if (!limited || Val(text) <= due
        || (r.due.exceed == DueLimit::Exceed::ByOption && frame().stockOptions().KF_Exceed == 1)
        || (isRed() && r.due.documents == RuleDocuments::BlueOnly))
        return StepResult::Next;
    fail(row, r.due.refusal, formOptions().lineKeys.quantity);
    return StepResult::Refused;
}

// A batch-managed line takes the receipt price of its batch, and the amount of its quantity.
StockEntryForm::StepResult StockEntryForm::batchPrice(int row)
{
    if (frame().stockOptions().KF_Batch != 1 || !flagOn(row, codes().batchFlag))
        return StepResult::Next;
    const double price =
        GetBatchPrice(connection(), cell(row, key("001")).trimmed(), cell(row, rules_.places.batch).trimmed());
    setCell(row, rules_.places.price, numberText(price));
    const double amount = Val(cell(row, formOptions().lineKeys.quantity).trimmed()) * price;
    setCell(row, rules_.places.amount, amount != 0 ? amountText(amount, frame().numbers().AmountDecimals) : QString());
    return StepResult::Next;
}

void StockEntryForm::recompute(int row, const QString& edited)
{
    const LineCells cells {[&](const QString& k) { return cell(row, k); },
                           [&](const QString& k, const QString& t) { setCell(row, k, t); }};
    RecalcLineAmounts(edited, cells, frame().numbers(), formOptions().lineKeys, rules_.amounts);
}

// The batch column shown for a batch-managed material (never hidden here); the expiry column
// shown for a shelf-life material, else only while a line of another such material is there.
void StockEntryForm::showLotColumns(int row)
{
    LineGrid& g = lines();
    const StockOptions& o = frame().stockOptions();
    const int batch = column(g, rules_.places.batch);
    if (o.KF_Batch == 1 && batch >= 0 && flagOn(row, codes().batchFlag))
        g.setColHidden(batch, false);
    const int expiry = column(g, rules_.places.expiry);
    if (o.KF_Quan == 1 && expiry >= 0) {
        bool shown = flagOn(row, codes().shelfLifeFlag);
        for (int r = g.fixedRows(); !shown && r < g.rows(); ++r)
            shown = g.textMatrix(r, 0) == QLatin1String("*") && flagOn(r, codes().shelfLifeFlag);
        g.setColHidden(expiry, !shown);
    }
    g.placeSumGrid();
}

// Runs the steps the rules list for the cell's layout key; the accepted cell is closed (a zero
// emptied where its column shows none, the sums).
bool StockEntryForm::checkChangedCell(int row, int col, const QString& code, const QString& text)
{
    if (!rulesSet_)
        return DocumentEntryForm::checkChangedCell(row, col, code, text);
    for (const RuleStep& step : rules_.cells.value(code)) {
        const StepResult r = runStep(step, row, col, text);
        if (r == StepResult::Refused)
            return false;
        if (r == StepResult::PassNow)
            return true;
        if (r == StepResult::Pass)
            break;
    }
    return cellAccepted(row, col);
}

bool StockEntryForm::lineCheckHolds(LineCheck check, int row)
{
    LineGrid& g = lines();
    const LineRuleContext ctx = ruleContext(StockSide::Out, true);
    const RuleLine line = ruleLine(row);
    auto holds = [&](const std::optional<RuleRefusal>& r) { return refuse(row, r) != StepResult::Refused; };
    switch (check) {
    case LineCheck::FirstColumn: return columnRuleHolds(row, g.beginCol());
    case LineCheck::OtherColumns: return otherColumnsHold(row);
    case LineCheck::WarehouseAsked:
        if (!areaGiven(ctx, line) || !g.warehouseMissing())
            return true;
        g.clearWarehouseMissing();
        header().box(formOptions().warehouseBox)->textField()->setFocus();
        return false;
    case LineCheck::Area: return holds(areaGiven(ctx, line));
    case LineCheck::Batch: return holds(batchGiven(ctx, line));
    case LineCheck::Grade: return holds(gradeGiven(ctx, line));
    case LineCheck::Expiry: return holds(expiryGiven(ctx, line));
    case LineCheck::AssiUnit:
    case LineCheck::AssiUnitAndQuantity: {
        const LineAmountKeys& k = formOptions().lineKeys;
        return assiUnitLineHolds(row, ctx, line, {k.rate1, k.assiQuantity, k.rate2, k.assiUnit},
                                 check == LineCheck::AssiUnitAndQuantity);
    }
    }
    return true;
}

bool StockEntryForm::checkLine(int row)
{
    if (!rulesSet_)
        return DocumentEntryForm::checkLine(row);
    if (!lineToCheck(row))
        return true;
    for (const LineCheck check : rules_.line)
        if (!lineCheckHolds(check, row))
            return false;
    return true;
}

}   // namespace qorv
