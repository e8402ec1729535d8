#pragma once

// WorkOrderGrids: the process-step grid and the material grid of the work
// order entry form, each a LineGrid with its own layout, checks and buttons.
//
// The step grid (layout "Gy_SuppLyListSet") lists the process steps of each
// component, the material grid (layout "Gy_UnitConver") the materials. Both
// keep the line marker "*" in column 0 and grow only by their "增行" buttons
// (a new row stays unmarked until something is typed into it); "删行" removes
// the row the cursor last left, after "确定删除此行?". A changed cell is
// checked when it is left (process, department, machine type and unit of a
// step; material, quantities and batch of a material line), a line when its
// row is left (required columns; an emptied line above an unmarked row goes
// away). A refused entry shows its message, keeps the cursor on the cell to
// correct and opens its editor again.
//
// The grids know the rest of the form only through `context`: the selected
// component, the whole-order outsourcing box, the header's print quantity
// and the selected component's imposition values. They hand their rows over
// as GridLine values keyed by column key; stepFields()/materialFields() name
// the stored field of each key, so the form maps rows to its tables.
//
//   WorkOrderGrids grids(frame, this);
//   grids.context.component = [this] { return selectedComponent(); };
//   grids.load();
//   grids.setMaterialLines(lines);                  // opening a work order
//   if (!grids.finishEditAndSave()) return;            // before the save
//   for (const GridLine& l : grids.stepLines()) ...

#include "common/documents/workorder/work_order.h"

#include <QHash>
#include <QString>
#include <QVector>
#include <QWidget>

#include <functional>

class QHBoxLayout;
class QPushButton;

namespace qorv {

class LibraryFrame;
class LineGrid;

// One line of a grid: cell texts by column key ("001" ...).
using GridLine = QHash<QString, QString>;

// A column key and the stored field it holds.
struct GridField
{
    QString key;
    QString field;
};

class WorkOrderGrids : public QWidget
{
    Q_OBJECT
public:
    // What the grids read of the work order form.
    struct Context
    {
        // The component selected in the component list; empty: none.
        std::function<QString()> component;
        // "整单外发": new steps are given out.
        std::function<bool()> wholeOrderOutsourced;
        // The header's print quantity and the selected component's imposition:
        // pages (ps), plates (pbsl) and pieces cut from a sheet (kzks).
        std::function<QString()> printQuantity;
        std::function<QString()> pages;
        std::function<QString()> plates;
        std::function<QString()> cutCount;
        // A line of another component was entered: the form selects it.
        std::function<void(const QString& component)> componentEntered;
        // False while the form browses.
        std::function<bool()> isEditMode;
    };

    explicit WorkOrderGrids(LibraryFrame& frame, QWidget* parent = nullptr);
    ~WorkOrderGrids() override;

    // Lays both grids out from their layouts. Throws LayoutError or DbError.
    void load();

    Context context;
    // A form with a page per grid: the grid fills the page, its "增行" and "删行" stand in a
    // row below it at the right; the row is handed back for the form's own buttons at its
    // left. This widget then holds only its captions and stays hidden.
    QHBoxLayout* placeMaterialsOn(QWidget* page);
    QHBoxLayout* placeStepsOn(QWidget* page);

    LineGrid& steps() { return *steps_; }
    LineGrid& materials() { return *materials_; }
    QPushButton* addStepButton() const { return addStep_; }
    QPushButton* deleteStepButton() const { return deleteStep_; }
    QPushButton* addMaterialButton() const { return addMaterial_; }
    QPushButton* deleteMaterialButton() const { return deleteMaterial_; }

    // ---- rows ------------------------------------------------------------------
    static const QVector<GridField>& stepFields();
    static const QVector<GridField>& materialFields();
    // A stored line as the grid shows it: numbers as stored, 0 empty; flags "是" or "否"; a material
    // line's amount with `amountDecimals` decimals.
    static GridLine materialLine(const MaterialLine& m, int amountDecimals);
    static GridLine stepLine(const StepLine& s);
    // The lines the save writes: from the first data row down to the first
    // row without the marker or with an empty component.
    QVector<GridLine> stepLines() const;
    QVector<GridLine> materialLines() const;
    // Replaces the rows by stored lines (trimmed texts; flags "是" as "True",
    // anything else "False"; a material quantity, price or amount of 0 empty).
    void setStepLines(const QVector<GridLine>& lines);
    void setMaterialLines(const QVector<GridLine>& lines);
    // Both grids back to their title row (a new work order).
    void clear();
    // Commits an open editor and runs the cell and line checks of both grids.
    bool finishEditAndSave();

    // ---- the buttons ---------------------------------------------------------------
    void addStepRow();
    void deleteStepRow();
    void addMaterialRow();
    void deleteMaterialRow();
    // The row "删行" acts on: the row the cursor last left.
    int leftMaterialRow() const { return materialLeftRow_; }

    // ---- checks ------------------------------------------------------------------------
    bool checkStepCell(int row, int col);
    bool checkStepRow(int row);
    bool checkMaterialCell(int row, int col);
    bool checkMaterialRow(int row);
    // Over the material lines of `component`: the values under `key` times the cut count.
    double sumComponentMaterial(const QString& component, const QString& key) const;
    // The sheets the selected component needs, from the header's values.
    double sheetCount() const;
    // The purchase price of a batch of a material; 0 when there is none.
    double batchPrice(const QString& code, const QString& batch) const;

private:
    void addRow(LineGrid& g);
    void deleteRow(LineGrid& g, int& leftRow);
    void setLines(LineGrid& g, const QVector<GridLine>& lines, const QVector<GridField>& fields,
                  const QStringList& flags, const QStringList& zeroEmpty);
    QVector<GridLine> lines(const LineGrid& g, const QVector<GridField>& fields) const;
    bool refuse(LineGrid& g, int row, int col, const QString& text);
    bool checkRequired(LineGrid& g, int row);
    bool removeEmptiedRow(LineGrid& g, int row);
    bool cellPassed(LineGrid& g, int row, int col);
    bool checkRow(LineGrid& g, int row);
    bool isRowEmpty(const LineGrid& g, int row) const;
    bool duplicateStep(int row) const;
    void applyAmount(int row);
    void componentSync(LineGrid& g);
    QString text(const LineGrid& g, int row, const char* key) const;
    void setText(LineGrid& g, int row, const char* key, const QString& value);

    LibraryFrame& frame_;
    LineGrid* steps_ = nullptr;
    LineGrid* materials_ = nullptr;
    QPushButton* addStep_ = nullptr;
    QPushButton* deleteStep_ = nullptr;
    QPushButton* addMaterial_ = nullptr;
    QPushButton* deleteMaterial_ = nullptr;
    int stepLeftRow_ = -1;
    int materialLeftRow_ = -1;
    // The batch the material lookup chose with a code, for that row and code only.
    int lookupRow_ = -1;
    QString lookupCode_;
    QString lookupBatch_;
};

}   // namespace qorv
