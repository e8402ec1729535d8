/*
 * Runs an editable grid that binds materials to formula texts and stores each line on its own. The
 * constructor connects the grid to this class: committed text goes through CheckCell, a finished
 * line through SaveFormulaRow, and a lookup to the code service or the formula builder. The line
 * bookkeeping in rows_ marks the used lines and holds their MIDs, which decide whether a save adds
 * a record or changes one. Database errors while reading, checking or saving are caught and shown,
 * and the two hooks then return false.
 */
#include "libs/base/gy_material_formula.h"

#include "common/forms/celledit/saving_hint.h"
#include "common/forms/frame/library_frame.h"
#include "common/documents/accountset/formula.h"
#include "libs/base/formula/material_formula_store.h"
#include "libs/base/jc_frm_formula_gen.h"
#include "common/forms/controls/tool_keys.h"
#include "platform/compat/twips.h"
#include "platform/db/db_error.h"
#include "platform/dialogs/dialogs.h"

#include <QAction>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QShortcut>
#include <QToolBar>
#include <QVBoxLayout>

namespace qorv::rootvale {

namespace {

const QString kPrintTitle = QStringLiteral("物料取数公式设定");

}   // namespace

// WglrGrid belongs to the base class, so it exists before rows_ is built on it. The lambdas
// capture this and read conn_ when they are called, not when they are made.
Gy_MaterialFormula::Gy_MaterialFormula(LibraryFrame& frame, QWidget* parent)
    : GridWindow(frame, QStringLiteral("Gy_MaterialFormula"), parent), lookups_(frame, this),
      rows_(WglrGrid,
            {[this](const QString& t, int k, int i) { return message(t, k, i); },
             [this](qint64 mid) { deleteMaterialFormula(*conn_, mid); }, QStringLiteral("删除分录过程中出现错误!")})
{
    setObjectName(QStringLiteral("Gy_MaterialFormula"));
    setWindowTitle(QStringLiteral("物料取数公式设置"));
    auto* top = new QVBoxLayout(this);
    top->setContentsMargins(4, 4, 4, 4);

    Tlb_Action = textToolBar(this, QStringLiteral("Tlb_Action"));
    addToolKeys(Tlb_Action,
                {{"ymsz", "设置", "打印页面设置"},
                 kPrintKey,
                 kPreviewKey,
                 {},
                 {"sh", "删行", "点击或按DELETE删行"},
                 {},
                 kHelpKey,
                 kCloseKey},
                this, [this](const QString& k) { runKey(k); });
    top->addWidget(Tlb_Action);

    QHBoxLayout* strip =
        addTitleStrip(top, QStringLiteral("物料取数公式设置"),
                      QStringLiteral("font-family: 宋体; font-size: 12pt; font-weight: bold; padding: 4px"));
    // The labels need the title panel as parent. Together they read "当前记录(第 N 行)", with Lab_Row
    // supplying N.
    QWidget* picTitle = strip->parentWidget();
    strip->addWidget(new QLabel(QStringLiteral("当前记录"), picTitle));
    strip->addWidget(new QLabel(QStringLiteral("(第"), picTitle));
    Lab_Row = new QLabel(picTitle);
    Lab_Row->setObjectName(QStringLiteral("Lab_Row"));
    Lab_Row->setStyleSheet(QStringLiteral("color: blue"));
    strip->addWidget(Lab_Row);
    strip->addWidget(new QLabel(QStringLiteral("行)"), picTitle));
    top->addWidget(&WglrGrid, 1);
    top->addWidget(savingHint(this));
    resize(twipsToPixels(12075), twipsToPixels(8475));

    // Ctrl+P prints the grid as it stands; Ctrl+X closes the window.
    addKeyShortcut(this, QKeySequence(Qt::CTRL | Qt::Key_P), key(QStringLiteral("dy")),
                   [this] { PrintFormulaList(false); });
    addKeyShortcut(this, QKeySequence(Qt::CTRL | Qt::Key_X), key(QStringLiteral("fh")), [this] { close(); });

    WglrGrid.hooks.checkCell = [this](int row, int col, QString& text) { return CheckCell(row, col, text); };
    WglrGrid.hooks.saveRow = [this](int row) { return SaveFormulaRow(row); };
    // The formula cell's lookup is the formula builder; the others are the
    // column's code lookup.
    WglrGrid.hooks.lookup = [this](int, int col, const QString& typed, QString& code, QString& name) {
        // The column is looked up on each call because the layout is loaded only after the hooks
        // are set. The builder's text serves as both code and name, and the result is true even
        // when the text comes back unchanged.
        if (col == column("003")) {
            code = openFormulaBuilder(typed);
            name = code;
            return true;
        }
        const LayoutColumn& lc = WglrGrid.layout().column(col);
        const LookupResult chosen = lookups_.show(lc.HelpType, lc.HelpCode, typed);
        code = chosen.code;
        name = chosen.name;
        return chosen.chosen();
    };
    connect(&WglrGrid, &Grid::keyDown, this, [this](int& k, Qt::KeyboardModifiers) {
        // k is a reference, so setting it to 0 tells the grid that the key has been dealt with
        // here.
        if (k == Qt::Key_Delete) {
            k = 0;
            DeleteFormulaLine();
        } else if (k == Qt::Key_Insert) {
            k = 0;
            InsertFormulaLine();
        }
    });
    connect(&WglrGrid, &Grid::enterCell, this, [this] {
        const int row = WglrGrid.row();
        // Lines are numbered from the first data row: with one fixed row, grid row 3 shows as 3;
        // with two, it shows as 2. On a fixed row the label keeps its last number.
        if (row >= WglrGrid.fixedRows())
            Lab_Row->setText(QString::number(row - WglrGrid.fixedRows() + 1));
    });
    // Ctrl+P and Ctrl+X work from the editors too (a text box would take Ctrl+X as Cut).
    connect(&WglrGrid, &Grid::editorOpened, this, [this](int, int, QWidget* editor) {
        // Key events go to the widget that has the focus, which may be a child of the editor, so
        // the filter goes on the children as well.
        editor->installEventFilter(this);
        for (QWidget* child : editor->findChildren<QWidget*>())
            child->installEventFilter(this);
    });
    // The layout must come first: LoadFormulaList finds its columns through it.
    WglrGrid.load(QStringLiteral("Gy_MaterialFormula"));
    LoadFormulaList();
}

int Gy_MaterialFormula::message(const QString& text, int kind, int icon)
{
    return frame_.ShowMsg(text, kind, icon, this);
}

// Callers treat a negative result as a column that the layout does not have.
int Gy_MaterialFormula::column(const char* colIndex) const
{
    return WglrGrid.findColumn(QString::fromLatin1(colIndex));
}

// ------------------------------------------------------------------ lines

bool Gy_MaterialFormula::isUsed(int row) const { return rows_.isUsed(row); }

void Gy_MaterialFormula::MarkRowUsed(int row) { rows_.mark(row); }

void Gy_MaterialFormula::KeepSpareRows() { rows_.keepSpareRows(); }

void Gy_MaterialFormula::GoToFirstFreeRow() { rows_.goToFirstFreeRow(); }

void Gy_MaterialFormula::LoadFormulaList()
{
    QVector<FormulaLine> rs;
    try {
        // The records are read before the grid is touched, so a failed read leaves the lines on
        // screen as they were.
        rs = materialFormulas(*conn_);
    } catch (const DbError& e) {
        message(e.text());
        return;
    }
    rows_.startLoad();
    const int codeCol = column("001");
    const int nameCol = column("002");
    const int formulaCol = column("003");
    for (const FormulaLine& r : rs) {
        // The MID is handed over with the mark, so that a later save of this line changes its
        // record instead of adding another.
        const int row = rows_.appendMarked(r.mid);
        if (codeCol >= 0)
            WglrGrid.setTextMatrix(row, codeCol, r.number);
        if (nameCol >= 0)
            WglrGrid.setTextMatrix(row, nameCol, r.name);
        if (formulaCol >= 0)
            WglrGrid.setTextMatrix(row, formulaCol, r.formula);
    }
    rows_.endLoad();
}

// ------------------------------------------------------------------ checks and save

bool Gy_MaterialFormula::CheckCell(int row, int col, QString& text)
{
    // Only the material code in a data row is tested; other cells pass. The shortcut below also
    // lets an old code stand after its material has gone out of use, as long as the cell is not
    // changed.
    if (row < WglrGrid.fixedRows() || WglrGrid.layout().column(col).ColIndex != QLatin1String("001"))
        return true;
    // A cell left as it was needs no test.
    if (row == WglrGrid.editRow() && col == WglrGrid.editCol() && text == WglrGrid.textBeforeEdit())
        return true;
    const int nameCol = column("002");
    // An empty code passes here and takes the name with it; whether the line may be stored so is
    // left to the required-cell test in SaveFormulaRow.
    if (text.isEmpty()) {
        if (nameCol >= 0)
            WglrGrid.setTextMatrix(row, nameCol, QString());
        return true;
    }
    std::optional<QPair<QString, QString>> found;
    try {
        found = activeMaterial(*conn_, text);
    } catch (const DbError& e) {
        message(e.text());
        return false;
    }
    if (!found) {
        message(QStringLiteral("此物为编码不存在或已停用!"));
        return false;
    }
    const QString code = found->first;
    const QString name = found->second;
    // Stopping at the first unused row relies on the used lines being one block. The code found is
    // compared, not the typed text, so a material entered by name is caught too. Case and outer
    // blanks do not count: "m01 " in another line clashes with "M01".
    for (int i = WglrGrid.fixedRows(); i < WglrGrid.rows() && isUsed(i); ++i) {
        if (i != row && cell(i, "001").trimmed().toUpper() == code.toUpper()) {
            message(QStringLiteral("物料编码不能重复!"));
            return false;
        }
    }
    // text is a reference, so the cell receives the stored code. This comes after the tests, so a
    // refused entry changes neither text nor the name cell.
    text = code;
    if (nameCol >= 0)
        WglrGrid.setTextMatrix(row, nameCol, name);
    return true;
}

bool Gy_MaterialFormula::RowIsBlank(int row) const { return rows_.isBlank(row); }

bool Gy_MaterialFormula::SaveFormulaRow(int row)
{
    if (!isUsed(row))
        return true;
    // The last used line emptied by the user leaves the grid (it becomes a
    // free row); the table keeps what it had stored.
    if (RowIsBlank(row) && row != WglrGrid.rows() - 1 && !isUsed(row + 1)) {
        // Clearing all columns also removes the mark and the MID, which turns the line into a free
        // row. A blank line with a used one below it does not get here, as that would split the
        // block; it goes on to the required-cell test.
        for (int c = 0; c < WglrGrid.cols(); ++c)
            WglrGrid.setTextMatrix(row, c, QString());
        KeepSpareRows();
        return true;
    }
    if (!WglrGrid.checkRequiredCells(row))
        return false;
    const QString code = cell(row, "001").trimmed();
    const QString formula = cell(row, "003").trimmed();
    if (!formula.isEmpty()) {
        const LoginContext& login = frame_.login();
        // The formula is tried with the login's year and period; only success or failure matters,
        // and the value is dropped. An empty formula skips the trial.
        if (!EvalExpression(formula, *conn_, {login.AccYear, login.Period})) {
            message(QStringLiteral("公式错误！"));
            WglrGrid.openCellAt(row, column("003"));
            return false;
        }
    }
    // A key of 0 means the line has not been stored yet. The new key is kept at once, so the next
    // save updates that record. If the save throws, the key stays 0 and a retry is still an
    // addition.
    const qint64 mid = rows_.key(row);
    try {
        const qint64 saved = saveMaterialFormula(*conn_, mid, code, formula);
        if (mid == 0)
            rows_.setKey(row, saved);
    } catch (const DbError& e) {
        message(QStringLiteral("保存过程中出现错误!\n") + e.text());
        return false;
    }
    return true;
}

bool Gy_MaterialFormula::FinishEditing() { return WglrGrid.finishEditAndSave(); }

QString Gy_MaterialFormula::openFormulaBuilder(const QString& text)
{
    // The frame's hand-over field carries the text both ways. execModal returns once the builder
    // is closed, so the field is read back only then.
    frame_.handOver().formulaText = text;
    JC_FrmFormulaGen builder(frame_, this);
    execModal(builder);
    return frame_.handOver().formulaText;
}

// ------------------------------------------------------------------ insert and delete

void Gy_MaterialFormula::DeleteFormulaLine() { rows_.removeAsked(); }

void Gy_MaterialFormula::InsertFormulaLine()
{
    // The save is passed as a callback whose result tells rows_ whether the current line could be
    // committed.
    rows_.insertRow([this] { return FinishEditing(); });
}

// ------------------------------------------------------------------ print, keys, close

void Gy_MaterialFormula::PrintFormulaList(bool preview)
{
    if (preview)
        printer_.preview(WglrGrid, kPrintTitle, QString());
    else
        printer_.print(WglrGrid, kPrintTitle, QString());
}

void Gy_MaterialFormula::runKey(const QString& k)
{
    if (k == QLatin1String("sh"))
        DeleteFormulaLine();
    else
        runGridKey(k, [this](bool preview) { PrintFormulaList(preview); });
}

bool Gy_MaterialFormula::eventFilter(QObject* watched, QEvent* event)
{
    // Qt sends ShortcutOverride to the focused widget before it tries shortcuts, and a text box
    // that accepts it gets the key itself. Swallowing the event prevents that. The modifiers must
    // be exactly Ctrl, so Ctrl+Shift+X passes through.
    if (event->type() == QEvent::ShortcutOverride) {
        auto* ke = static_cast<QKeyEvent*>(event);
        if (ke->modifiers() == Qt::ControlModifier && (ke->key() == Qt::Key_X || ke->key() == Qt::Key_P))
            return true;   // not taken by the editor: the window's shortcut runs
    }
    return QDialog::eventFilter(watched, event);
}

}   // namespace qorv::rootvale
