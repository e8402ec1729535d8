#pragma once

// StockEntryForm: the entry form of a document whose lines are stock lines (a material in a
// warehouse, with its storage area, batch, expiry, auxiliary unit and quality grade). It adds to
// the document family what only such a document needs: the stock columns shown as the warehouse
// options say, the stock services the line checks use (material, unit, area, grade, stock of a
// line), the context menu "库存管理系统" with the current stock and the warehouse box. The
// answer of the stock document store is outcomeAnswer()'s (common/forms/docform/outcome_answer.h).
//
//   class KF_FrmMateOut : public StockEntryForm {
//   public:
//       explicit KF_FrmMateOut(LibraryFrame& frame) : StockEntryForm(frame, issueOptions()) {}
//       static StockFormOptions issueOptions();     // the family's options and the stock ones
//   ...
//   };

#include "common/forms/docform/document_entry_form.h"
#include "common/forms/docform/line_amounts.h"
#include "common/documents/accountset/stock_options.h"
#include "common/documents/stock/line_rules.h"

#include <QHash>
#include <QVector>

#include <optional>

class QMenu;

namespace qorv {

class Grid;
struct GridLayout;
struct StockOutcome;

// Shows the columns that the grid layout keeps hidden and a warehouse option
// manages: "货区" with KF_Area, "批号" with KF_Batch, "失效日期" with KF_Quan
// (each option 1). Never hides a column. Throws DbError.
void ShowStockColumns(Connection& conn, Grid& grid, const QString& gridCode, const GridLayout& layout,
                      const StockOptions& options);

struct StockContext;

// The entry opening of a warehouse's receipt or issue (Gy_InOutMain): the documents of the bill
// code and the login date in the operator's warehouses.
inline const QString inOutEntryIdQuery = QStringLiteral(
    "SELECT InOutMainID FROM Gy_InOutMain WHERE BillCode = ? "
    "AND WhCode IN (SELECT WhCode FROM KF_V_WhLimit WHERE Czybm = ?) AND BillDate = ? ORDER BY InOutMainID");

// What a stock document chooses of the frame besides the family's options.
struct StockFormOptions : DocumentFormOptions
{
    // The lines are stock lines: the layout's storage area, batch and expiry columns show as the
    // warehouse options say, and a stored line fills them. A document of its own tables, whose
    // columns mean other things, has none of that.
    bool stockLines = true;
    // The lines' code and flag columns at fixed grid positions (left of BeginCol): the storage
    // area, the material's batch, shelf-life and auxiliary-unit flags, the auxiliary unit and the
    // quality grade.
    struct StockCodeColumns
    {
        int areaCode = -1;
        int batchFlag = -1;
        int shelfLifeFlag = -1;
        int assiUnitCode = -1;
        int assiUnitFlag = -1;
        int gradeCode = -1;
    };
    StockCodeColumns stockColumns;
    // The layout codes of the lines' quantity, plan price and amount and auxiliary cells, as the
    // stock services fill them (fillLineMaterial, takeAssiUnit, the rates, recomputeLine).
    LineAmountKeys lineKeys;
    // What follows an edit of those cells (recomputeLine).
    LineAmountRules lineAmounts;
    // The cell a material taken fills with its expiry date (shelf life kept) or empties; empty:
    // the material leaves the expiry alone.
    QString materialExpiryKey = QStringLiteral("010");
    // The line grid's context menu "库存管理系统" with "查询现存量" (ShowCurrentStock).
    bool currentStockMenu = false;
    // How that query words its answer: the parts "仓库:", "货区:", "批次:" and "物料:" take
    // `partGap` after the colon and end with `partEnd`, "现存量为:" takes `stockGap` before the
    // figure. Without `lineBatch` the query leaves the line's batch out, its part too: while
    // batches are kept only the stock without a batch number counts.
    struct CurrentStockWords
    {
        QString partGap;
        QString partEnd = QStringLiteral(",");
        QString stockGap;
        bool lineBatch = true;
    };
    CurrentStockWords currentStockWords;
    // The batch lookup opens with the line's material (materialKey) as its start text (empty: no
    // such lookup). Only where the cell lookups are narrowed (narrowCellLookups).
    QString batchLookup;
};

// The needs the stock documents share: a warehouse the operator has the right to, a warehouse at
// all, a receipt or issue class, materials (whose cards need units first).
namespace stockneeds {
DocumentFormOptions::BaseDataNeed operatorWarehouse();
DocumentFormOptions::BaseDataNeed anyWarehouse();
DocumentFormOptions::BaseDataNeed inOutClass(bool receipt);
DocumentFormOptions::BaseDataNeed materials();
DocumentFormOptions::BaseDataNeed units();
}   // namespace stockneeds

// The options a stock document kept in tables of its own (the transfer, the count, the issue
// request) starts from: its bill code and the rights keys of its changes and of its audit, the
// ids its list shows (the distinct `idColumn` of the list's view `view`, in order), neither red
// nor blue, every warehouse, the units and the materials as its base data, and the save's
// failure text.
StockFormOptions ownTableStockOptions(const QString& billCode, const QString& editRightKey,
                                      const QString& checkRightKey, const QString& view, const QString& idColumn);
// The same for a document whose lines take their stock from a warehouse of its header without
// holding the stock cells (the transfer, the issue request): it opens on the documents of the
// login date (the ids of `mainTable` by BillDate), asks for every header box, says its own words
// for an empty date and a failed delete, a material taken leaves the expiry date alone and the
// cells' lookups are narrowed to the warehouse and the line's material.
StockFormOptions ownTableDayStockOptions(const QString& billCode, const QString& editRightKey,
                                         const QString& checkRightKey, const QString& view, const QString& idColumn,
                                         const QString& mainTable);

// The document's warehouse as Gy_Warehouse keeps it (found: it has a row).
struct WarehouseRecord
{
    bool found = false;
    bool frozen = false;   // being counted
    bool areas = false;    // keeps storage areas
    QString priceMode;
};

// A line cell refused: the message and the layout key of the cell to correct.
struct CellRefusal
{
    QString message;
    QString key;
};

// A step of the check of a line cell when it is left, run in the order the document lists them
// for the cell's layout key; the first refusal ends the check (said, its cell opened). Each step
// belongs to one group, named by a switch without default (stockEntryStepGroup in
// stock_entry_steps.cpp): a step added here and given no group fails the build. FormStep stays
// the last value (the test of the steps runs every value up to it).
enum class CellStep {
    TypedOnly,                    // an empty cell passes the rest
    UsedLineOnly,                 // a row not in use ("*") passes the rest
    MaterialFirst,                // the material typed before this cell
    MaterialFirstSaid,            // the same said, the cell emptied and passed (an empty cell passes unsaid)
    MaterialFirstSaidEvenEmpty,   // the same, said also when the cell is left empty
    TakeMaterial,                 // the material typed (code or name) looked up, its cells filled
    UngradedClears,               // a material not kept by grade empties the grade cell
    TakeArea,                     // the storage area typed, of the side's warehouse (an empty one: nothing)
    BatchApplies,                 // a material without batches empties the batch typed
    BatchKnown,                   // an open batch of the material in the warehouse
    AreaFirst,                    // a quantity before the side's storage area: refused, the quantity emptied
    AreaFirstKeepsQuantity,       // the same, the quantity typed kept
    BatchFirst,                   // a quantity before the batch: refused, the quantity emptied
    BatchFirstKeepsQuantity,      // the same, the quantity typed kept
    WarehouseTypedOnly,           // the side's warehouse box empty: the rest passes
    WarehouseFirst,               // the side's area column shown under KF_Area and its warehouse box empty: said,
                                  // the box given the focus
    SignsAgree,                   // the quantity and the amount not of opposite signs (the one typed refused)
    QuantityNotZero,
    StockCover,              // a line taking stock out within the stock of its position
    StockLevel,              // the stock-level warning of the quantity
    StockAfterArea,          // with a quantity and the batch settled: cover and warning
    StockAfterBatch,         // with a quantity and the area settled: cover and warning
    Expiry,                  // the expiry date of a shelf-life material (emptied for another)
    ExpiryApplies,           // a material without shelf life empties the expiry typed
    ExpiryTyped,             // under KF_Quan as Expiry; without it the column hidden and a date typed still checked
    TakeAssiUnit,            // the auxiliary unit typed, of the material (empty: its cells emptied); the text
                             // typed, code or name, stays
    TakeAssiUnitShowsName,   // the same, the cell then showing the unit's name
    AssiQuantityOfUnit,      // the auxiliary quantity of the quantity in the unit taken (kept while rate 1 is 0)
    AssiQuantityNeeded,      // an auxiliary unit taken needs its auxiliary quantity
    UnitRatesTyped,          // an auxiliary quantity typed needs the unit and rates
    ZeroAssiQuantity,        // an auxiliary quantity of 0 makes the quantity "0" and passes
    GradedOnly,              // the grade of a material not kept by grade: emptied; an empty one passes at once
    TakeGrade,               // the grade typed (code or name); an empty one passes at once
    StockWithQuantity,       // with a quantity: cover and warning
    BatchPrice,              // the batch's receipt price becomes the line's price (the amount follows)
    QuantityWithinDue,       // the quantity not above the line's due quantity (StockLineRules::due)
    Recompute,               // the line's amounts after this cell
    RecomputeQuantity,       // the line's amounts after the quantity
    RecomputePrice,          // the line's amounts after the price
    RecomputeAmount,         // the line's amounts after the amount
    PlanZerosEmptied,        // a plan price or plan amount of 0 shows empty
    PriceZerosEmptied,       // a price or amount of 0 shows empty
    NonZeroOnly,             // a cell whose number is 0 passes the rest
    LotColumns,              // the batch and expiry columns shown as the line's material asks
    TakeWorkOrder,           // the work order typed as the batch: its product and unit price fill the line
                             // (an empty one, or a row not in use, empties the product's cells and passes)
    EmptyQuantityClears,     // an empty quantity, or a row not in use, empties the amount and plan amount and passes
    QuantityFromPercent,     // the quantity of StockLineRules::percentBaseKey × percentKey / 100, not above the
                             // due quantity, written and checked against stock (refusals at this cell)
    FormStep,                // a step of the form's own (RuleStep::formStep), run by StockEntryForm::formStep
};

// The warehouse a step reads: the document's (Out), or the other one of a document between two
// warehouses (In: its box, its storage-area cell and code column, StockRulePlaces::incoming).
enum class StockSide { Out, In };

// A step as a document lists it, with the side of the warehouse it reads.
struct RuleStep
{
    constexpr RuleStep(CellStep s, StockSide w = StockSide::Out) : step(s), side(w) { }
    // The form's own step `which` (its own numbering), between the shared ones of a cell.
    static constexpr RuleStep own(int which)
    {
        RuleStep r(CellStep::FormStep);
        r.formStep = which;
        return r;
    }
    bool operator==(const RuleStep&) const = default;
    CellStep step;
    StockSide side;
    int formStep = 0;
};
using CellSteps = QVector<RuleStep>;

// A test of a whole line when the cursor leaves it, in the order the document lists them.
enum class LineCheck {
    FirstColumn,      // the layout's rule of the column BeginCol
    WarehouseAsked,   // an area refused just after the warehouse guard asked: back to that box, unsaid
    Area,
    Batch,
    Grade,
    Expiry,
    AssiUnit,              // unit and rates of an auxiliary-unit material (else its cells emptied)
    AssiUnitAndQuantity,   // the same with the auxiliary quantity
    OtherColumns,          // the layout's rule of every further column
};

// Where the steps find a line's stock cells (layout keys) and the header boxes they read (-1:
// none; a date box of -1 gives the login date).
struct StockRulePlaces
{
    QString area = QStringLiteral("005"), batch = QStringLiteral("006"), price = QStringLiteral("008"),
            amount = QStringLiteral("009"), expiry = QStringLiteral("010"), grade = QStringLiteral("017");
    int dateBox = 0, projectBox = 12;
    bool codeColumns = true;   // the code and flag columns (StockFormOptions::stockColumns) are there
    bool receipt = true;       // the lines bring stock in (else they take it out)
    // The cell that shows the material's shelf-life flag as "True" or "False" (empty: none).
    QString shelfLifeTextKey;
    // The other warehouse of a document between two: its box, its storage-area cell and code
    // column, and its words for an area still to type (empty: the rules' own).
    struct Side
    {
        int warehouseBox = -1;
        QString area;
        int areaCode = -1;
        QString areaFirst;
    } incoming;
};

// What a change of the material cell does besides its name, model and unit and the cells of
// StockLineRules::clearedWithMaterial, as the document lists it.
enum class MaterialEffect {
    // A material taken:
    MarksLine,             // marks its line as in use
    PlanPriceOfPlanMode,   // brings its plan price only under the plan price method (and when it
                           // has one): else the plan price typed stays
    AveragePrice,          // sets the price to its average purchase price (when it has one)
    ConsultPrice,          // sets the price to its reference sales price (consultprice)
    RecomputesLine,        // recomputes the line as a typed quantity and then a typed price do
    DefaultUnitAlways,     // fills its default auxiliary unit also while units are not kept
    // An emptied material:
    EmptiesUnitCode,   // empties the auxiliary unit's code
    EmptiesUnitFlag,   // empties the auxiliary-unit flag
};

// The batch, expiry date and grade when the material changes.
enum class LotCellsOnMaterial {
    // A material taken or emptied empties the batch and expiry date its flags (still in the
    // line) say it keeps none of; a plan price or plan amount of 0 shows empty.
    FollowFlags,
    // The batch and expiry date stay as typed; a plan price or plan amount of 0 shows empty.
    Kept,
    // A material taken empties the batch, expiry date and grade and fills no expiry date; an
    // emptied material empties nothing more (a plan price or amount of 0 stays).
    EmptiedWhenTaken,
};

// The expiry column of a document's lines.
enum class ExpiryColumn {
    // Shown as the warehouse options say (KF_Quan).
    AsOptions,
    // Kept hidden whatever the options say, and empty in a stored line, a material taken and a
    // work order taken.
    Hidden,
};

// Whose lines a rule holds: every document's, or a blue one's only (a red one's pass it).
enum class RuleDocuments { All, BlueOnly };

// QuantityWithinDue: the quantity held to the due quantity of its line.
struct DueLimit
{
    QString key;       // the cell of the due quantity (empty: no limit)
    QString refusal;   // what a quantity above it is told
    // What sets no limit: an empty due cell or a due of 0, or only an empty one (a due of 0 then
    // allows no quantity above 0).
    enum class Unlimited { EmptyOrZero, EmptyOnly } unlimited = Unlimited::EmptyOrZero;
    // Whether the warehouse option KF_Exceed lets a quantity go above it.
    enum class Exceed { Never, ByOption } exceed = Exceed::Never;
    // Whose quantities it holds.
    RuleDocuments documents = RuleDocuments::All;
};

// The line rules of a document: which steps run at which cell, which tests when a line is left,
// and in the document's own words.
struct StockLineRules
{
    QHash<QString, CellSteps> cells;   // by layout key
    QVector<LineCheck> line;
    MaterialFilter material;
    LineRuleTexts texts;
    LineAmountRules amounts;
    // What an emptied material cell empties besides name, model and unit, by key.
    QStringList clearedWithMaterial;
    QVector<MaterialEffect> materialEffects;
    bool has(MaterialEffect e) const { return materialEffects.contains(e); }
    LotCellsOnMaterial lotCells = LotCellsOnMaterial::FollowFlags;
    ExpiryColumn expiryColumn = ExpiryColumn::AsOptions;
    // The words of MaterialFirstSaid (empty: texts.materialFirst) and of WarehouseFirst.
    QString materialFirstSaid, warehouseFirst;
    // The cell an auxiliary rate's refusal opens: at a cell typed, at the line left (unset: the
    // rate's own; empty: the whole line).
    std::optional<QString> rateCellTyped, rateCellLeft;
    // What an emptied work order (TakeWorkOrder) empties besides the material, name, model and
    // unit and the auxiliary unit's code and flag.
    QStringList clearedWithWorkOrder;
    // QuantityFromPercent: the cells of the base quantity and of the percentage.
    QString percentBaseKey, percentKey;
    DueLimit due;
    // Whose quantities are warned of against the stock levels (StockLevel and the steps that
    // check the stock).
    RuleDocuments levelWarned = RuleDocuments::All;
    // Where the steps find the cells and boxes.
    StockRulePlaces places;
};

class StockEntryForm : public DocumentEntryForm
{
    Q_OBJECT
public:
    StockEntryForm(LibraryFrame& frame, const StockFormOptions& options, QWidget* parent = nullptr);
    ~StockEntryForm() override;

    // The family's options and the stock ones, as the form runs with them.
    const StockFormOptions& formOptions() const { return stockOptions_; }

    // The current stock of the line under the cursor ("查询现存量"), and the context menu
    // offering it (null without the currentStockMenu option).
    void ShowCurrentStock();
    QMenu* stockMenu() const { return stockMenu_; }

protected:
    // The layout's stock columns shown as the warehouse options say (stockLines).
    void showLineColumns() override;
    // A stored stock line's batch (batch-managed material, batches kept), expiry date (shelf-life
    // material, expiry kept) and storage area (the column shown as the line's warehouse keeps
    // areas).
    void storedLineAppended(int row, const Row& stored) override;
    // The batch lookup opens with the line's material.
    QString cellLookupStart(int row, int col, const QString& typed) override;

    // --- services for the forms ---------------------------------------------------------
    // The layout keys the stock stack's line rules refuse cells by: the form's line keys, the
    // material "001" and the given area, batch, expiry and grade cells.
    RuleKeys ruleKeys(const QString& area, const QString& batch, const QString& expiry, const QString& grade) const;
    // Line leave, as the stock windows share it. A refusal of the stock rules said at line `row`
    // with its cell opened (none: the line holds).
    bool ruleHolds(int row, const std::optional<RuleRefusal>& refusal);
    // A material that keeps no auxiliary unit has `unitCells` (unit, rates, auxiliary quantity)
    // emptied; one that keeps it needs rates that hold (with `withQuantity` an auxiliary quantity).
    bool assiUnitLineHolds(int row, const LineRuleContext& ctx, const RuleLine& line, const QStringList& unitCells,
                           bool withQuantity = false);
    // The layout's rule of every column after the first.
    bool otherColumnsHold(int row);
    // The line's amounts after cell `edited` was accepted, by the form's line keys.
    void recomputeLine(int row, const QString& edited);
    // The store's context of the document's operations, from the login and the grid: the
    // warehouse options, the operator and the period; whether the area column `areaKey` and the
    // plan amount column `planKey` are shown.
    StockContext stockContext(const QString& planKey, const QString& areaKey = QStringLiteral("005"));

    // --- a stored document shown ---------------------------------------------------------
    // A stored stock document's header: its fields, the project box `projectBox` (the name shown,
    // the code as its tag), its price mode and its colour; true for a red document.
    bool showStoredStockHeader(const Row& first, std::span<const StoredHeaderField> fields, int projectBox);
    // The grade of stored line `stored` into cell `gradeKey` of `row`: its name, or its code when
    // the grade is not known.
    void showStoredGrade(int row, const Row& stored, const QString& gradeKey);

    // --- the warehouse box -------------------------------------------------------------
    // Reads the warehouse just accepted in the warehouse box. A warehouse
    // being counted takes no documents: that is said, the box is emptied and
    // given the focus.
    WarehouseRecord acceptWarehouse();
    // The warehouse box accepted a warehouse for the lines: read as acceptWarehouse reads it
    // (the price mode follows it, even one being counted); one being counted, or another
    // warehouse than `last`, empties the lines' storage areas (they were the old one's); the
    // area column shows as the options and the warehouse say (a warehouse without a row leaves
    // it as it was); the sums are placed again and the number the save would take is shown.
    // `last` becomes the warehouse.
    WarehouseRecord warehouseChosen(QString& last);
    // The storage area (name and code) of every line emptied: the warehouse box changed.
    void emptyLineAreas();
    // The number the save would take in the warehouse, shown in the number
    // box without taking it.
    void showNextNumber();
    // The rows a save writes: marked "*" from the first data row down to the first unmarked one.
    QVector<int> savedRows();
    // The number in line `row`'s cell of layout key `k`: its trimmed text by Val.
    double cellNumber(int row, const char* k) const;
    // The answer to a save of a document of its own tables (`id` its id, `billNum` the number it
    // was stored under): once it went through, the number in its box and the store's message said.
    DocumentResult savedAnswer(const StockOutcome& outcome, qint64 id, const QString& billNum);

    // --- stock of a line (the stock column options) ------------------------------------
    // The material's default auxiliary unit (option AssiUnit on, or `withoutOption`) into line
    // `row`: its name, code and rates by the form's line keys; a material without one leaves the
    // cells as they are.
    void fillDefaultAssiUnit(int row, const QString& material, bool withoutOption = false);
    // Writes material `m` (MNumber, MName, model, primaryunitname, ispcgl,
    // isbzqgl, planprice, IsAssiUnit of Gy_Material) into line `row`: its
    // default auxiliary unit with its rates (units kept), its flags, code,
    // name, model and unit, the plan price and the plan amount of the
    // quantity "011", and the expiry date from `documentDate` (shelf life
    // kept, else none).
    // `unitWithoutOption`: the default auxiliary unit also while units are not kept.
    void fillLineMaterial(int row, const Row& m, const QDate& documentDate, bool unitWithoutOption = false);
    // Cell "014" of line `row` takes the auxiliary unit `text` of the line's
    // material: its code and rates "015", "017"; empty clears them and the
    // auxiliary quantity "016". Nothing when taken, else the refusal.
    std::optional<CellRefusal> takeAssiUnit(int row, const QString& text);
    // The same with the document's words for a unit the material does not have.
    // `nameShown`: the cell then shows the unit's name (else the text typed, code or name).
    std::optional<CellRefusal> takeAssiUnit(int row, const QString& text, const QString& unknownText,
                                            bool nameShown = false);
    // A line that keeps an auxiliary unit needs the unit "014" and rates
    // ("015" and `rate2Key`) other than zero: the first one failing is refused.
    std::optional<CellRefusal> unitRatesInvalid(int row, const QString& rate2Key);
    // Cell `gradeKey` of line `row` takes the quality grade `text` (code or
    // name): its name, and its code in the grade code column; a grade not
    // found is refused.
    std::optional<CellRefusal> takeGrade(int row, const QString& text, const QString& gradeKey);
    // The line of a material kept by grade needs its grade in cell `gradeKey`.
    std::optional<CellRefusal> gradeMissing(int row, const QString& gradeKey);
    // The stock of line `row`'s position in the warehouse (its material,
    // area, batch and auxiliary unit unless left out, grade, and the project),
    // into `stock`; true when it covers `quantity`.
    bool lineStock(int row, double quantity, double& stock, bool withAssiUnit = true, bool withBatch = true);
    // The stock-level warnings of line `row` moving `quantity` (direction 1:
    // into stock), when the stock options ask for them.
    void warnStockLevel(int row, double quantity, int direction, qint64 documentId);

    // --- the line rules' steps ----------------------------------------------------------
    // The rules a typed cell and a line left are checked by: checkChangedCell runs the steps
    // listed for the cell's layout key, checkLine the tests of the line. A form that sets none checks
    // nothing there.
    void setLineRules(const StockLineRules& rules);
    const StockLineRules& lineRules() const { return rules_; }
    bool checkChangedCell(int row, int col, const QString& key, const QString& text) override;
    bool checkLine(int row) override;
    // The stock document whose lines the stock checks leave out (default: the form's document).
    virtual qint64 stockDocumentId() { return documentId(); }
    // The document as the rules read it on `side` (`lineLeft`: for the tests of a line left), and
    // line `row` with its storage area on `side`.
    LineRuleContext ruleContext(StockSide side = StockSide::Out, bool lineLeft = false);
    RuleLine ruleLine(int row, StockSide side = StockSide::Out) const;
    // The batch column shown for a batch-managed material; the expiry column for a shelf-life
    // material, else only while a line of another such material is there.
    void showLotColumns(int row);
    const StockFormOptions::StockCodeColumns& codes() const { return stockOptions_.stockColumns; }

    // The outcome of one cell step: go on, pass (with the accepted cell's closing, or at once),
    // or refused (said).
    enum class StepResult { Next, Pass, PassNow, Refused };
    // A step of the form's own that its rules list (RuleStep::own) for the cell (row, col) left
    // with `text`; a refusal is said and its cell opened by the step. By default it goes on.
    virtual StepResult formStep(int which, int row, int col, const QString& text);

private:
    void buildStockMenu();
    StepResult runStep(RuleStep step, int row, int col, const QString& text);
    // A step run at the cell (row, col) of layout key `code` left with `text`.
    struct CellAt
    {
        RuleStep at;
        int row, col;
        const QString& text;
        QString code;
    };
    // The steps of one group, each handed by runStep() only the steps of its group (a step of
    // another group ends the program: the groups and the functions disagree).
    StepResult turnStep(const CellAt& c);
    StepResult materialCellStep(const CellAt& c);
    StepResult positionStep(const CellAt& c);
    StepResult quantityStep(const CellAt& c);
    StepResult expiryStep(const CellAt& c);
    StepResult auxiliaryStep(const CellAt& c);
    StepResult gradeStep(const CellAt& c);
    StepResult amountStep(const CellAt& c);
    StepResult materialStep(int row, const QString& text);
    void afterMaterial(int row);
    void zerosEmptied(int row, const QStringList& cells);
    StepResult stockStep(int row);
    void warnLevel(int row);
    StepResult warehouseFirst(StockSide side);
    bool lineCheckHolds(LineCheck check, int row);
    StepResult refuse(int row, const std::optional<RuleRefusal>& refusal);
    void recompute(int row, const QString& key);
    StepResult withinDue(int row, const QString& text);
    StepResult batchPrice(int row);
    StepResult workOrderStep(int row, const QString& text);
    StepResult percentStep(int row, const QString& key, const QString& text);

    StockFormOptions stockOptions_;
    StockLineRules rules_;
    bool rulesSet_ = false;
    QMenu* stockMenu_ = nullptr;
};

}   // namespace qorv

// The hooks every stock document window declares in its class over its document's data layer:
// the document shown from its store, a new one filled, a change of a stored one refused, the save
// and the delete, each one transaction of the data layer. A window adds the hooks of its own (the
// boxes locked for a change, the stored version, the audit and the unaudit) beside it.
#define QORV_STOCK_DOCUMENT_HOOKS                                                                                      \
    bool showDocument(qint64 id) override;                                                                             \
    void fillNewDocument() override;                                                                                   \
    QString changeRefusal(qint64 id) override;                                                                         \
    DocumentResult saveDocument() override;                                                                            \
    DocumentResult deleteDocument(qint64 id) override
