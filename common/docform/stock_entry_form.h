#pragma once

// StockEntryForm: the entry form of a document whose lines are stock lines (a material in a
// warehouse, with its storage area, batch, expiry, auxiliary unit and quality grade). It adds to
// the document family what only such a document needs: the stock columns shown as the warehouse
// options say, the stock services the line checks use (material, unit, area, grade, stock of a
// line), the context menu "库存管理系统" with the current stock, the warehouse box, and the
// answer of the stock document store as the window shows it.
//
//   class KF_FrmMateOut : public StockEntryForm {
//   public:
//       explicit KF_FrmMateOut(LibraryFrame& frame) : StockEntryForm(frame, issueOptions()) {}
//       static StockFormOptions issueOptions();     // the family's options and the stock ones
//   ...
//   };

#include "common/docform/document_entry_form.h"
#include "common/docform/line_amounts.h"
#include "common/frame/stock_options.h"
#include "common/stock/line_rules.h"

#include <optional>

class QMenu;

namespace qorv {

struct StockContext;
struct StockOutcome;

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
} // namespace stockneeds

// The document's warehouse as Gy_Warehouse keeps it (found: it has a row).
struct WarehouseRecord
{
    bool found = false;
    bool frozen = false;             // being counted
    bool areas = false;              // keeps storage areas
    QString priceMode;
};

// A line cell refused: the message and the layout key of the cell to correct.
struct CellRefusal
{
    QString message;
    QString key;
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
    // A stock document's answer as the window shows it: its warnings (information), then done;
    // another workstation's change said and the document shown again as stored; else the
    // refusal (error icon unless `information`) with the cell of its line and column selected,
    // the whole line when no column is named. `line` counts from 1 (0: none).
    struct StockAnswer
    {
        bool ok = false, stale = false, gone = false, information = false;
        QString message;
        QStringList warnings;
        int line = 0;
        QString column;
    };
    DocumentResult showStockAnswer(const StockAnswer& answer, qint64 id);
    // The same of the store's outcome (or a data layer's built on it).
    DocumentResult answerStockOutcome(const StockOutcome& outcome, qint64 id);
    // What a stock document's operations take from the login and the grid: the warehouse
    // options, the operator and the period; whether the area column `areaKey` and the plan
    // amount column `planKey` are shown.
    struct StockFormContext
    {
        StockOptions options;
        QString operatorName;
        int accYear = 0, accPeriod = 0;
        bool areaShown = false, planShown = false;
    };
    StockFormContext stockFormContext(const QString& planKey, const QString& areaKey = QStringLiteral("005"));
    // The same as the store's context of the document's operations.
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

    // --- stock of a line (the stock column options) ------------------------------------
    // The material's default auxiliary unit (option AssiUnit on, or `withoutOption`) into line `row`: its name, code and
    // rates by the form's line keys; a material without one leaves the cells as they are.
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
    // An auxiliary quantity typed needs the line's auxiliary unit "014" and
    // both rates ("015" and `rate2Key`): the first one missing is refused.
    std::optional<CellRefusal> unitRatesMissing(int row, const QString& rate2Key);
    // A line that keeps an auxiliary unit needs the unit "014" and rates
    // ("015" and `rate2Key`) other than zero: the first one failing is refused.
    std::optional<CellRefusal> unitRatesInvalid(int row, const QString& rate2Key);
    // Cell "005" of line `row` takes the storage area `text` (code or name)
    // of the warehouse: its name, and its code in the area code column; a
    // storage area not found is refused.
    std::optional<CellRefusal> takeArea(int row, const QString& text);
    // Cell `gradeKey` of line `row` takes the quality grade `text` (code or
    // name): its name, and its code in the grade code column; a grade not
    // found is refused.
    std::optional<CellRefusal> takeGrade(int row, const QString& text, const QString& gradeKey);
    // The line of a material kept by grade needs its grade in cell `gradeKey`.
    std::optional<CellRefusal> gradeMissing(int row, const QString& gradeKey);
    // The stock of line `row`'s position in the warehouse (its material,
    // area, batch, auxiliary unit unless left out, grade, and the project),
    // into `stock`; true when it covers `quantity`.
    bool lineStock(int row, double quantity, double& stock, bool withAssiUnit = true);
    // The stock-level warnings of line `row` moving `quantity` (direction 1:
    // into stock), when the stock options ask for them.
    void warnStockLevel(int row, double quantity, int direction, qint64 documentId);

private:
    void buildStockMenu();

    StockFormOptions stockOptions_;
    QMenu* stockMenu_ = nullptr;
};

} // namespace qorv
