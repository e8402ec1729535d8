/*
 * Builds a condition dialog from a set of options and turns what the clerk entered into SQL terms
 * with bound values. The constructor places the boxes, lookups, option frames, warehouse list and
 * keys, then resets them to their opening state; later steps use widgets that earlier ones made.
 * OK runs the checks of boxes, warehouse ticks and ranges and the options' own check before the
 * dialog is accepted. The list then asks for the conditions, which are read from the widgets at
 * that moment. Terms and values grow side by side, so the question marks meet their values in the
 * same order.
 */
#include "common/forms/doclist/query_dialog.h"

#include "platform/compat/dates.h"

#include "common/forms/controls/ftextbox.h"
#include "common/forms/frame/library_frame.h"
#include "common/forms/frame/screen_room.h"
#include "common/forms/layout/form_services.h"
#include "common/forms/layout/header_box_panel.h"
#include "common/forms/lookup/lookup_service.h"
#include "common/documents/numbering/numbering.h"
#include "platform/compat/numbers.h"
#include "platform/compat/twips.h"
#include "platform/db/connection.h"
#include "platform/db/db_error.h"
#include "platform/db/record_set.h"
#include "platform/dialogs/dialogs.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCloseEvent>
#include <QDate>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>
#include <climits>
#include <initializer_list>

namespace qorv {

// The three options take consecutive indices from own.firstIndex: with 3 they are 3, 4 and 5. The
// options in own.more bring their own indices, which must differ from these because the buttons
// are kept by index. `auditor` goes into the terms as SQL text, so it must be a column expression
// and not something typed.
QueryOptionGroup auditStateGroup(const QString& auditor, const AuditStateOptions& own)
{
    const int first = own.firstIndex;
    QueryOptionGroup group {QStringLiteral("审核状态"),
                            {queryOption(first, "全部"),
                             {first + 1, QStringLiteral("未审核"), auditor + QStringLiteral(" = ''")},
                             {first + 2, own.auditedCaption, auditor + QStringLiteral(" <> ''")}}};
    group.options += own.more;
    return group;
}

// Adds the condition of one box to `terms` and its values to `params`, or nothing when the box
// does not count as filled. Columns are written into the SQL as they stand, while what was typed
// is bound. Each path that writes question marks must append as many values in the same order,
// because the caller joins the terms of many rows into one statement.
void addConditionRow(const ConditionRow& row, const QString& text, const QString& tag, QStringList& terms,
                     QVariantList& params, const QStringList& textIndexed)
{
    const QString t = text.trimmed();
    const QString g = tag.trimmed();
    // The row's test decides which side must be filled: a row tested by its tag is skipped while
    // the tag is empty, even when the box shows a text.
    if ((row.test == ConditionTest::Text ? t : g).isEmpty())
        return;
    QVariant value;
    switch (row.value) {
    case ConditionValue::Text: value = t; break;
    case ConditionValue::Tag: value = g; break;
    case ConditionValue::Number: value = Val(t); break;
    // The tag passes through a whole number and back into text, so "007" is bound as "7".
    case ConditionValue::TagWholeNumber: value = QString::number(qint64(Val(g))); break;
    case ConditionValue::TagOrText: value = g.isEmpty() ? t : g; break;
    case ConditionValue::Date: {
        const QDate d = QDate::fromString(t, QStringLiteral("yyyy-MM-dd"));
        if (!d.isValid())
            return;   // the dialog's date check rewrote every date it let through
        value = d;
        break;
    }
    }
    // Dates are stored with their time of day on some engines: a day bound takes the whole day.
    if (row.value == ConditionValue::Date && row.op != ConditionOp::AtLeast) {
        const QDate d = value.toDate();
        // A condition equal to the 5th becomes two terms, from the 5th and before the 6th, so a
        // value stored at 14:30 on the 5th is found. An upper bound of the 5th adds just the
        // second term.
        if (row.op == ConditionOp::Equal) {
            terms << row.column + QStringLiteral(" >= ?");
            params << d;
        }
        terms << row.column + QStringLiteral(" < ?");
        params << d.addDays(1);
        return;
    }
    QString test;   // what follows the column
    switch (row.op) {
    case ConditionOp::Equal: test = QStringLiteral(" = ?"); break;
    case ConditionOp::AtLeast: test = QStringLiteral(" >= ?"); break;
    case ConditionOp::AtMost: test = QStringLiteral(" <= ?"); break;
    case ConditionOp::BeginsWith:
        // The prefix is a bound value too; a "%" or "_" typed keeps its pattern meaning.
        test = QStringLiteral(" LIKE ?");
        value = value.toString() + QLatin1Char('%');
        break;
    case ConditionOp::EndsWith:
        test = QStringLiteral(" LIKE ?");
        // A typed "07" is bound as "%07".
        value = QLatin1Char('%') + value.toString();
        break;
    case ConditionOp::Contains: {
        // The typed text is searched as it stands (containsValue).
        test = containsTest();
        if (!row.orColumn.isEmpty()) {
            // The test is written after both columns, so the term holds two question marks. The
            // first column is compared with the value the row chose, which may be the tag; the
            // second is compared with the typed text.
            terms << QStringLiteral("(%1%2 OR %3%2)").arg(row.column, test, row.orColumn);
            params << containsValue(value.toString()) << containsValue(t);
            return;
        }
        // The indexed search needs a row that names where its values are found, has no
        // code-and-name table, and whose table is in `textIndexed`. An empty term from
        // containsTermFoundIn() falls through to the plain "contains" test below.
        if (row.foundIn && !row.codeOrName && textIndexed.contains(row.foundIn->table, Qt::CaseInsensitive)) {
            QVariantList found;
            const QString term = containsTermFoundIn(row.column, *row.foundIn, value.toString(), found);
            if (!term.isEmpty()) {
                terms << term;
                params << found;
                return;
            }
        }
        // From here `value` holds the form containsValue() gives, and the code-or-name part below
        // binds that same form.
        value = containsValue(value.toString());
        break;
    }
    }
    if (!row.codeOrName) {
        terms << row.column + test;
        params << value;
        return;
    }
    // The value as it stands, the codes of the names it finds, the names of the codes it finds
    // (a code typed without the lookup), and the code the lookup left in the tag.
    const CodeNameTable& c = *row.codeOrName;
    // The opening leaves its parenthesis open so that the tag's OR can still join it; the last
    // line closes it. `value` is bound three times for the opening, and the tag follows as a
    // fourth value when it is filled.
    QString term = codeOrNameTermOpening(row.column, test, c.code, c.table, c.name);
    params << value << value << value;
    if (!g.isEmpty()) {
        term += QStringLiteral(" OR %1 = ?").arg(row.column);
        params << g;
    }
    terms << term + QLatin1Char(')');
}

// Gives a check that compares boxes 0 and 1, whatever the dialog uses them for, and holds its own
// copy of the message. A box whose text gives no date passes, and so do equal dates. On reversed
// dates the message is shown, box 1 gets the focus, and the false answer makes accept() leave the
// dialog open.
std::function<bool(QueryDialog&, LibraryFrame&)> QueryDialogOptions::datesInOrder(const QString& message)
{
    return [message](QueryDialog& d, LibraryFrame& f) {
        const std::optional<QDate> first = parseDateText(d.text(0).trimmed());
        const std::optional<QDate> last = parseDateText(d.text(1).trimmed());
        if (!first || !last || *last >= *first)
            return true;
        f.ShowMsg(message, kMsgOk, kIconError, &d);
        if (FTextBox* b = d.LrText(1))
            b->setFocus();
        return false;
    };
}

// Replaces both name lists from one list of positions. With positions 5, 12 and 40 and an
// `enterLimit` of 30, all three controls are in the tab order, and Enter moves on from the first
// two.
void QueryDialogOptions::placeTabs(const QVector<QueryTabPlace>& places, int enterLimit)
{
    QVector<QueryTabPlace> sorted = places;
    // The stable sort keeps controls that share a position in the order they were given.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const QueryTabPlace& a, const QueryTabPlace& b) { return a.position < b.position; });
    tabOrder.clear();
    enterMovesFrom.clear();
    for (const QueryTabPlace& p : sorted) {
        tabOrder << p.control;
        if (p.position < enterLimit)
            enterMovesFrom << p.control;
    }
}

// The boxes given come after the others in familyTabOrder(), and Enter moves on from the remaining
// row boxes. This reads `rows`, so the rows must be set before the call.
void QueryDialogOptions::boxesFromThirty(const QVector<int>& boxes)
{
    lateBoxes = boxes;
    enterMovesFrom = rowBoxes(boxes);
}

// Enter moves on from the given controls, while the three keys just follow them as Tab stops. The
// names must match the object names the dialog gives its widgets, since orderTab() finds them by
// name and passes over a name it cannot find.
void QueryDialogOptions::tabThenKeys(const QStringList& controls)
{
    tabOrder =
        controls + QStringList {QStringLiteral("Cmd_Clear"), QStringLiteral("QdCommand"), QStringLiteral("QxCommand")};
    enterMovesFrom = controls;
}

// Gives the object names of the boxes in `rows`, the first box of a range before its second; a
// negative index stands for no box. Rows 0 to 1 and 2 alone, with 1 excepted, give LrText0 and
// LrText2.
QStringList QueryDialogOptions::rowBoxes(const QVector<int>& except) const
{
    QStringList names;
    for (const QueryBoxRow& row : rows)
        for (int box : {row.box, row.toBox})
            if (box >= 0 && !except.contains(box))
                names << QStringLiteral("LrText%1").arg(box);
    return names;
}

namespace {

// A dialog whose option frames below its boxes would make it taller than the
// screen lets a window be (its 确定 and 取消 under the screen's edge): the
// frames stand beside the boxes instead, in the same order.
void keepFramesOnScreen(QDialog& dialog, QVBoxLayout& outer, QWidget& boxes, QBoxLayout& frames)
{
    // The size hint counts what is in the layout now, so this must run after the keys have been
    // added.
    if (frames.isEmpty() || dialog.sizeHint().height() <= windowRoom(dialog).height())
        return;
    // indexOf() looks at direct entries alone. When the warehouse list has taken the boxes into a
    // row of its own, the answer is -1 and the layout stays as it is.
    const int at = outer.indexOf(&boxes);
    if (at < 0)
        return;
    outer.removeItem(&frames);
    // addLayout() refuses a layout that still has a parent, so `frames` must be free before it
    // joins the new column.
    frames.setParent(nullptr);
    outer.removeWidget(&boxes);
    auto* side = new QHBoxLayout;
    side->addWidget(&boxes, 1);
    auto* column = new QVBoxLayout;
    column->addLayout(&frames);
    column->addStretch();
    side->addLayout(column);
    // The row takes the boxes' old place, so the tick boxes and keys below stay below. The index
    // still holds because the frames removed before stood after the boxes.
    outer.insertLayout(at, side);
}

// A frame captioned `caption` holding a button of kind `Button` per item, top to bottom in a
// vertical layout (the frame's, for what the frame shows below them), or `across` left to right
// in a row of that layout, each named `name` with the item's index and kept by that index in
// `buttons`.
template <class Button, class Item>
QGroupBox* buttonFrame(QWidget* parent, const QString& caption, const QVector<Item>& items, const QString& name,
                       QMap<int, Button*>& buttons, bool across = false)
{
    auto* frame = new QGroupBox(caption, parent);
    // The frame's own layout is vertical in both cases, because the callers cast it to
    // QVBoxLayout; `across` just nests a row inside it.
    auto* l = new QVBoxLayout(frame);
    QBoxLayout* row = l;
    if (across) {
        row = new QHBoxLayout;
        l->addLayout(row);
    }
    for (const Item& item : items) {
        auto* b = new Button(item.caption, frame);
        b->setObjectName(name.arg(item.index));
        row->addWidget(b);
        // The frame owns the button and the map merely points to it. An index used twice in one
        // map leaves the later button reachable alone, so indices must differ among the frames
        // that share a map.
        buttons.insert(item.index, b);
    }
    return frame;
}

}   // namespace

// Places one condition on the current grid row: the caption in column 0, the first box in column 1
// and, for a range, a dash in column 3 and the second box in column 4. Columns 2 and 5 stay free
// for the lookup button that placeBox() puts behind a box of span 1. The hidden flag of the row
// goes to all its cells.
QueryCellRows& QueryCellRows::boxes(const QueryBoxRow& row)
{
    const auto cell = [&](QueryCellKind kind, int column, int index = -1, const QString& caption = {}) {
        cells << QueryCell {kind, row_, column, index, caption, row.hidden};
    };
    cell(QueryCellKind::Caption, 0, -1, row.caption);
    cell(QueryCellKind::Box, 1, row.box);
    if (row.toBox >= 0) {
        cell(QueryCellKind::Dash, 3);
        cell(QueryCellKind::Box, 4, row.toBox);
    }
    ++row_;
    return *this;
}

// Places a slice of `rows`: from the row after the one whose first box is `afterBox`, through the
// one whose first box is `throughBox`. With first boxes 0, 2, 4 and 6, the bounds 0 and 4 place
// the rows of 2 and 4. A negative `afterBox` starts at the first row, one that is not found places
// nothing, and a `throughBox` that is not met places everything to the end.
QueryCellRows& QueryCellRows::boxRows(const QVector<QueryBoxRow>& rows, int afterBox, int throughBox)
{
    bool started = afterBox < 0;
    for (const QueryBoxRow& row : rows) {
        if (!started) {
            started = row.box == afterBox;
            continue;
        }
        boxes(row);
        if (row.box == throughBox)
            break;
    }
    return *this;
}

QueryCellRows& QueryCellRows::combo(const QString& caption, int combo, int toCombo)
{
    cells << QueryCell {QueryCellKind::Caption, row_, 0, -1, caption}
          << QueryCell {QueryCellKind::Combo, row_, 1, combo};
    // Drop-downs are numbered from 1, so a smaller `toCombo` means there is no second one.
    if (toCombo >= 1)
        cells << QueryCell {QueryCellKind::Dash, row_, 3} << QueryCell {QueryCellKind::Combo, row_, 4, toCombo};
    ++row_;
    return *this;
}

// The index given to the label cell is that of the box whose tag the label shows; placeCells()
// keeps it as nameBox_.
QueryCellRows& QueryCellRows::codeName(int box)
{
    cells << QueryCell {QueryCellKind::Caption, row_, 0, -1, QStringLiteral("物料名称:")}
          << QueryCell {QueryCellKind::CodeName, row_, 1, box};
    ++row_;
    return *this;
}

QueryCellRows& QueryCellRows::line()
{
    cells << QueryCell {QueryCellKind::Line, row_++, 0};
    return *this;
}

// Marks the row of the grid that takes the option frames. placeCells() then answers true, and the
// constructor does not add the frames below the boxes.
QueryCellRows& QueryCellRows::options()
{
    cells << QueryCell {QueryCellKind::Options, row_++, 0};
    return *this;
}

// Widens the cells so that single rows end where the range rows end. A box alone in column 1 takes
// span 4, columns 1 to 4, with its button in column 5. The name label has no button and takes span
// 5, and a drop-down in column 4 takes columns 4 and 5. It works on the cells placed so far, so it
// must follow them.
QueryCellRows& QueryCellRows::underTheRange()
{
    for (QueryCell& c : cells) {
        if (c.column == 1 && (c.kind == QueryCellKind::CodeName || c.kind == QueryCellKind::Box)
            && std::none_of(cells.cbegin(), cells.cend(),
                            [&c](const QueryCell& o) { return o.row == c.row && o.column == 4; }))
            c.span = c.kind == QueryCellKind::CodeName ? 5 : 4;
        else if (c.column == 4 && c.kind == QueryCellKind::Combo)
            c.span = 2;
    }
    return *this;
}

// Works on cells already placed. placeBox() later notes these boxes in designButtons_, and the
// constructor shows their buttons.
QueryCellRows& QueryCellRows::buttonsBeside(const QVector<int>& boxes)
{
    for (QueryCell& c : cells)
        if (c.kind == QueryCellKind::Box && boxes.contains(c.index))
            c.lookup = LookupButton::Always;
    return *this;
}

// An empty `boxes` means every box cell placed so far. The lookup handler set in serveLookups()
// reads the offer from the cell at the time of the lookup.
QueryCellRows& QueryCellRows::offer(LookupOffer offer, const QVector<int>& boxes)
{
    for (QueryCell& c : cells)
        if (c.kind == QueryCellKind::Box && (boxes.isEmpty() || boxes.contains(c.index)))
            c.offer = offer;
    return *this;
}

// The message is also the mark: serveLookups() takes a cell with an empty message as one that
// needs no warehouse.
QueryCellRows& QueryCellRows::needsWarehouse(int box, const QString& message)
{
    for (QueryCell& c : cells)
        if (c.kind == QueryCellKind::Box && c.index == box)
            c.needsWarehouse = message;
    return *this;
}

// The layout for options that give no cells: the box rows first, then one row for each drop-down.
QVector<QueryCell> QueryDialogOptions::familyCells() const
{
    QueryCellRows r;
    r.boxRows(rows);
    for (int n = 0; n < combos.size(); ++n)
        r.combo(combos.at(n).caption, n + 1);
    return r.cells;
}

// The order of the steps counts. The panel must exist before placeCells() binds boxes to it, and
// the boxes must be bound before load(). The warehouse list must stand before addKeys(), which
// looks at it, and the named widgets must exist before orderTab() and the Enter filter search for
// them. resetBoxes() comes when all controls and change handlers are there, so `prepared` meets a
// finished dialog in its opening state and may still change it.
QueryDialog::QueryDialog(LibraryFrame& frame, QWidget* list, const QueryDialogOptions& options)
    : QDialog(list), frame_(frame), options_(options)
{
    setObjectName(QStringLiteral("QueryDialog"));
    setWindowTitle(options_.caption);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    auto* outer = new QVBoxLayout(this);
    if (options_.closeRows) {
        outer->setContentsMargins(4, 2, 4, 4);
        outer->setSpacing(2);
    }
    auto* frame1 = new QGroupBox(this);
    frame1->setObjectName(QStringLiteral("Frame1"));
    outer->addWidget(frame1);

    HeaderBoxForm form;
    // The boxes stand in this dialog's own grid, so the panel does not place them; it learns of
    // them through bindBox().
    form.placeBoxes = false;
    form.checkOnLeave = false;   // the boxes are checked on OK
    form.caretAtEndOnFocus = true;
    // Enter moves on only from the controls named, none of them a box.
    if (!options_.enterMovesFrom.isEmpty())
        form.enterLimit = 0;
    boxes_ = std::make_unique<HeaderBoxPanel>(frame_, this, form);
    // Starts without a parent: either an Options cell takes it into Frame1, or it goes into the
    // outer layout further down.
    QBoxLayout* groups = options_.groupsDown ? static_cast<QBoxLayout*>(new QVBoxLayout) : new QHBoxLayout;
    const bool groupsInFrame = placeCells(*frame1, *groups);
    boxes_->load(options_.textGroup);
    // A date box shows a whole date however narrow its dialog's design is.
    for (int i = 0; i <= boxes_->boxCount(); ++i) {
        const HeaderBoxLayout& l = boxes_->layout().box(i);
        if (FTextBox* box = LrText(i);
            box && (l.JudgeType == 2 || l.HelpType == 1 || options_.loginDateBoxes.contains(i)))
            box->setMinimumWidth(box->textField()->fontMetrics().horizontalAdvance(QStringLiteral("0000-00-00"))
                                 + (options_.closeRows ? 6 : 12));
    }
    // A box with a lookup or the calendar shows its button beside it, and so does each box whose
    // button the design places (a box of a hidden row none).
    boxes_->showLookupButtons();
    // isHidden() is asked and not isVisible(), because no child is visible before the dialog
    // itself has been shown.
    for (int box : std::as_const(designButtons_))
        if (QAbstractButton* button = boxes_->lookupButton(box); button && !LrText(box)->isHidden())
            button->show();
    for (int b : options_.lockedBoxes)
        if (FTextBox* box = LrText(b))
            box->setLocked(true);
    serveLookups();
    // The lambda holds its own copies of the box and the bill code, as the loop's names end with
    // each turn.
    for (const auto& [box, billCode] : options_.billNumberBoxes)
        if (FTextBox* b = LrText(box))
            connect(b, &FTextBox::LostFocus, this,
                    [this, box = box, billCode = billCode] { completeBillNumber(box, billCode); });

    addOptionFrames(*groups);
    if (!groupsInFrame)
        outer->addLayout(groups);
    for (int i = 0; i < options_.ticks.size(); ++i) {
        auto* b = new QCheckBox(options_.ticks.at(i), this);
        b->setObjectName(QStringLiteral("Chk%1").arg(i + 1));
        outer->addWidget(b);
        ticks_ << b;
    }
    addWarehouseList(*outer, *frame1);
    addKeys(*outer);
    // By now the tick boxes, the warehouse list and the keys are in the layout, so the height
    // measured is that of the whole dialog.
    if (!groupsInFrame)
        keepFramesOnScreen(*this, *outer, *frame1, *groups);
    orderTab();
    applyWindowShape(*this, options_.shape);
    // Tab reaches a group of options at its chosen one, wherever the group's buttons stand in the
    // order: the others take the focus from a click or an arrow key alone.
    for (const auto& buttons : std::as_const(opt_))
        for (QRadioButton* b : buttons) {
            b->setFocusPolicy(b->isChecked() ? Qt::StrongFocus : Qt::ClickFocus);
            connect(b, &QRadioButton::toggled, this,
                    [b](bool chosen) { b->setFocusPolicy(chosen ? Qt::StrongFocus : Qt::ClickFocus); });
        }
    // Enter is seen where the key arrives: a box's field, any other control itself.
    for (const QString& name : options_.enterMovesFrom)
        if (QWidget* w = findChild<QWidget*>(name)) {
            QWidget* keys = w->focusProxy() ? w->focusProxy() : w;
            keys->installEventFilter(this);
            enterMovers_.insert(keys);
        }
    // Command1 is null unless the warehouse list stands without a frame of its own, hence the test
    // inside the loop.
    if (options_.enterPressesKeys)
        for (QPushButton* key : {Cmd_Clear, QdCommand, QxCommand, Command1})
            if (key) {
                key->installEventFilter(this);
                enterPressed_.insert(key);
            }
    resetBoxes();
    if (options_.prepared)
        options_.prepared(*this, frame_);
}

// Fills the grid of Frame1 from the cells and makes the widgets they name. The answer is true when
// an Options cell has put `groups` into the grid; the caller must then not add that layout a
// second time.
bool QueryDialog::placeCells(QGroupBox& frame1, QBoxLayout& groups)
{
    auto* grid = new QGridLayout(&frame1);
    if (options_.closeRows) {
        grid->setContentsMargins(4, 2, 4, 2);
        grid->setVerticalSpacing(1);
        grid->setHorizontalSpacing(1);
    }
    cells_ = options_.cells.isEmpty() ? options_.familyCells() : options_.cells;
    // A reference into the member, so the rows added below are also seen later by boxCell() and
    // familyTabOrder().
    QVector<QueryCell>& cells = cells_;
    // A drop-down the cells leave out stands in a row of its own under them, as the family's do.
    int below = 0;
    for (const QueryCell& c : cells)
        below = std::max(below, c.row + 1);
    // With cells in rows 0 to 2 and one drop-down left out, that drop-down gets row 3. The <<
    // chain is evaluated from left to right, so the caption reads `below` before the drop-down
    // raises it, and both stand in one row.
    for (int n = 1; n <= options_.combos.size(); ++n)
        if (std::none_of(cells.cbegin(), cells.cend(),
                         [n](const QueryCell& c) { return c.kind == QueryCellKind::Combo && c.index == n; }))
            cells << QueryCell {QueryCellKind::Caption, below, 0, -1, options_.combos.at(n - 1).caption}
                  << QueryCell {QueryCellKind::Combo, below++, 1, n};
    // Sized before it is filled, so that drop-down n stands at n - 1 whatever the order of the
    // cells. The rows added above make sure that no entry stays null.
    combos_.resize(options_.combos.size());
    bool groupsPlaced = false;
    for (const QueryCell& c : std::as_const(cells)) {
        switch (c.kind) {
        case QueryCellKind::Caption:
        case QueryCellKind::Dash: {
            auto* label = new QLabel(c.kind == QueryCellKind::Dash ? QStringLiteral("—") : c.caption, &frame1);
            label->setHidden(c.hidden);
            grid->addWidget(label, c.row, c.column);
            break;
        }
        case QueryCellKind::Box: placeBox(c, *grid, frame1); break;
        case QueryCellKind::Combo:
            if (c.index >= 1 && c.index <= options_.combos.size()) {
                combos_[c.index - 1] = makeCombo(options_.combos.at(c.index - 1), c.index, frame1);
                grid->addWidget(combos_.at(c.index - 1), c.row, c.column, 1, c.span);
            }
            break;
        case QueryCellKind::CodeName:
            // There is one nameBox_ and one Label2, so a dialog should have a single cell of this
            // kind; a further one would take over both.
            nameBox_ = c.index;
            Label2 = new QLabel(&frame1);
            Label2->setObjectName(QStringLiteral("Label2"));
            Label2->setFrameShape(QFrame::Box);
            Label2->setAutoFillBackground(true);
            Label2->setBackgroundRole(QPalette::Base);
            Label2->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);   // one line, as a box
            grid->addWidget(Label2, c.row, c.column, 1, c.span);
            break;
        case QueryCellKind::Line: {
            auto* line = new QFrame(&frame1);
            line->setObjectName(QStringLiteral("Line1"));
            line->setFrameShape(QFrame::HLine);
            line->setFrameShadow(QFrame::Sunken);
            // A column span of -1 reaches to the last column of the grid.
            grid->addWidget(line, c.row, 0, 1, -1);
            break;
        }
        case QueryCellKind::Options:
            grid->addLayout(&groups, c.row, 0, 1, -1);
            groupsPlaced = true;
            break;
        }
    }
    return groupsPlaced;
}

// Makes a box with its lookup button and hands both to the panel, which from then on answers for
// the box's text and tag. The object names set here are the ones that the options' tab order and
// findChild() go by.
void QueryDialog::placeBox(const QueryCell& cell, QGridLayout& grid, QGroupBox& frame1)
{
    auto* box = new FTextBox(&frame1);
    box->setHidden(cell.hidden);
    box->setObjectName(QStringLiteral("LrText%1").arg(cell.index));
    auto* button = new QPushButton(QStringLiteral("..."), &frame1);
    button->setObjectName(QStringLiteral("Kvcommand1_%1").arg(cell.index));
    // Close rows: the button as wide as the design's (300 twips, the height of a box).
    button->setFixedWidth(options_.closeRows ? twipsToPixels(300) : 24);
    button->setAutoDefault(false);
    // A lookup button takes the Tab stop the dialog's order gives it. Where the order names none,
    // it takes no focus: it acts on a mouse press, and from the keyboard F2 in the box looks up,
    // so a stop on it that no design places would be one more stop than the clerk's keys meet.
    button->setFocusPolicy(options_.tabOrder.contains(button->objectName()) ? Qt::StrongFocus : Qt::NoFocus);
    // Hidden at first; once the panel has loaded its layout, the constructor decides which buttons
    // show.
    button->hide();
    grid.addWidget(box, cell.row, cell.column, 1, cell.span);
    // The button follows the box's span: a box in column 1 with span 4 has it in column 5.
    grid.addWidget(button, cell.row, cell.column + cell.span);
    boxes_->bindBox(cell.index, box, nullptr, button);
    if (cell.lookup == LookupButton::Always)
        designButtons_ << cell.index;
}

// Makes drop-down number `n` with choices from one source: the login's periods, the closed
// warehouse periods, or a list of items. The fixed items of the options stand in when there is no
// statement or it finds nothing.
QComboBox* QueryDialog::makeCombo(const QueryCombo& c, int n, QGroupBox& frame1)
{
    auto* combo = new QComboBox(&frame1);
    combo->setObjectName(QStringLiteral("Combo%1").arg(n));
    combo->setEditable(false);
    QStringList items;
    if (!c.itemsSql.isEmpty())
        items = readCodeNameItems(frame_.connection(), c.itemsSql);
    if (c.loginPeriods) {
        FillPeriodCombo(*combo, frame_.login().AccYear, frame_.login().Period);
    } else if (c.closedPeriods) {
        combo->addItems(closedWarehousePeriods(frame_.connection(), frame_.login().AccYear));
        combo->setCurrentIndex(0);
    } else {
        combo->addItems(items.isEmpty() ? c.items : items);
        combo->setCurrentIndex(c.initial);
    }
    return combo;
}

void QueryDialog::serveLookups()
{
    // Lookups: in a dialog with a warehouse box, that box offers the operator's warehouses and
    // every other box what the warehouse chosen allows; a dialog narrowing by the operator asks
    // each lookup for what the operator may see; any other lists what each lookup's own query
    // finds.
    lookups_ = std::make_unique<LookupService>(frame_, this);
    lookups_->serve(*boxes_);
    // Each warehouse box with its area box: the main pair, then the further ones.
    QVector<QPair<int, int>> pairs {{options_.warehouseBox, options_.areaBox}};
    pairs += options_.moreWarehouseAreas;
    // A negative index in a pair means that the box is absent, so it must not match. With the
    // pairs 3 with 4 and 7 with 8, box 8 leads to warehouse box 7, and box 5, which is in no pair,
    // leads to 3.
    const auto warehouseOfArea = [pairs](int box) {
        for (const auto& [warehouse, area] : pairs)
            if (area == box && area >= 0)
                return warehouse;
        return pairs.first().first;   // any other box: the main warehouse
    };
    const auto isWarehouse = [pairs](int box) {
        for (const auto& p : pairs)
            if (p.first == box && box >= 0)
                return true;
        return false;
    };
    // The handler that stands on the panel now is kept and called from inside the new one, so
    // serve() must have run before. The new handler prepares the hand-over for the box, lets the
    // old one look up, and then brings the name label up to date.
    auto serveLookup = boxes_->lookup;
    boxes_->lookup = [this, serveLookup, warehouseOfArea, isWarehouse](int box, const HeaderLookup& ask, QString& code,
                                                                       QString& name) {
        const QueryCell* cell = boxCell(box);
        const LookupOffer offer = cell ? cell->offer : LookupOffer::Family;
        // An offer set on the cell goes before the warehouse rules below. A lookup with helpType 1
        // gets no preparation at all and goes straight to the kept handler.
        if (ask.helpType != 1 && offer != LookupOffer::Family) {
            if (offer == LookupOffer::BillCode)
                frame_.QueryXtHelp(ask.helpCode.trimmed(), QStringLiteral("billcode"), frame_.HelpBillCode)
                    .applyTo(frame_.handOver());
            else
                frame_.QueryXtHelp(ask.helpCode.trimmed(), QStringLiteral("czybm"), frame_.login().OperatorCode)
                    .applyTo(frame_.handOver());
        } else if (ask.helpType != 1 && (options_.warehouseBox >= 0 || !options_.moreWarehouseAreas.isEmpty())) {
            if (isWarehouse(box)) {
                frame_.QueryXtHelp(ask.helpCode.trimmed(), QStringLiteral("czybm"), frame_.login().OperatorCode)
                    .applyTo(frame_.handOver());
            } else {
                // The lookup is narrowed by the tag of the box's warehouse and not by the text
                // shown there. Without a warehouse box the value handed over is empty.
                const int warehouse = warehouseOfArea(box);
                frame_
                    .QueryXtHelp(ask.helpCode.trimmed(), QStringLiteral("whcode"),
                                 warehouse >= 0 ? tag(warehouse).trimmed() : QString())
                    .applyTo(frame_.handOver());
            }
        }
        const bool chosen = serveLookup ? serveLookup(box, ask, code, name) : false;
        // After a lookup of the name box its label shows the box's tag: what the choice puts
        // there, or, when nothing was chosen, the tag the box holds.
        if (Label2 && box == nameBox_) {
            if (chosen && !code.isEmpty())
                Label2->setText(boxes_->layout().box(box).ShowCodeName == 1 ? code : name);
            else
                Label2->setText(tag(box).trimmed());
        }
        return chosen;
    };
    // Set just when some cell carries a message. The handler answers false, after showing that
    // message, while the main warehouse box is empty; in all other cases it answers true.
    if (std::any_of(cells_.cbegin(), cells_.cend(), [](const QueryCell& c) { return !c.needsWarehouse.isEmpty(); }))
        boxes_->buttonPressed = [this](int box) {
            const QueryCell* cell = boxCell(box);
            if (!cell || cell->needsWarehouse.isEmpty() || options_.warehouseBox < 0
                || !text(options_.warehouseBox).trimmed().isEmpty())
                return true;
            frame_.ShowMsg(cell->needsWarehouse, kMsgOk, kIconError, this);
            return false;
        };
    // A check that found the code's row writes its name into the tag, and so onto the label.
    boxes_->applyValue = [this](int box) {
        if (Label2 && box == nameBox_)
            Label2->setText(tag(box).trimmed());
    };
    // An area box is checked against the areas of its warehouse ('#' in its check).
    boxes_->adjustCheck = [this, pairs](int box, QString&, QHash<QChar, QVariant>& markers) {
        for (const auto& [warehouse, area] : pairs)
            if (box == area && area >= 0 && warehouse >= 0)
                markers.insert(QLatin1Char('#'), tag(warehouse).trimmed());
    };
    // Runs on the change of any box and tests the name box itself, so the label empties as soon as
    // that box is found empty.
    connect(boxes_.get(), &HeaderBoxPanel::boxChanged, this, [this](int) {
        if (Label2 && text(nameBox_).trimmed().isEmpty())
            Label2->clear();
    });
    // A change of warehouse has two effects, in this order: the tag is set from the typed code
    // where a statement is given for it, and then the areas that belonged to the old warehouse are
    // emptied.
    connect(boxes_.get(), &HeaderBoxPanel::boxChanged, this, [this, pairs](int box) {
        if (box == options_.warehouseBox && box >= 0 && !options_.warehouseOfTyped.isEmpty()) {
            const QString typed = text(box).trimmed();
            // The typed text is bound once for each question mark, so a statement with two marks
            // gets it twice. The statement must therefore hold no question mark that is not a
            // parameter.
            const QVariantList values(options_.warehouseOfTyped.count(QLatin1Char('?')), typed);
            const RecordSet found = frame_.connection().query(options_.warehouseOfTyped, values, 1);
            // When the statement finds no row, the tag is left as it is.
            if (!found.isEmpty())
                setTag(box, found.first().string(0).trimmed());
        }
        for (const auto& [warehouse, area] : pairs)
            if (box == warehouse && warehouse >= 0 && area >= 0) {
                // Text and tag are emptied together, because a condition may read either of them.
                boxes_->setText(area, QString());
                boxes_->setTag(area, QString());
            }
    });
}

// Null when no cell places this box. The pointer goes into cells_, so it must not be kept across a
// change of that vector.
const QueryCell* QueryDialog::boxCell(int box) const
{
    for (const QueryCell& c : cells_)
        if (c.kind == QueryCellKind::Box && c.index == box)
            return &c;
    return nullptr;
}

void QueryDialog::closeFrame(QBoxLayout& frame) const
{
    // Close rows: the options as close together as the condition rows, in narrow margins.
    if (!options_.closeRows)
        return;
    frame.setContentsMargins(4, 2, 4, 2);
    frame.setSpacing(1);
}

// Radio buttons under one parent exclude each other in Qt, so each frame has one choice of its
// own. They are kept under the group's array name and then by index, so groups that share an array
// must not repeat an index.
void QueryDialog::addOptionFrames(QBoxLayout& groups)
{
    for (const QueryOptionGroup& g : options_.groups) {
        const QString array = optionArrayOf(g);
        QGroupBox* box = buttonFrame(this, g.caption, g.options, array + QStringLiteral("%1"), opt_[array], g.across);
        auto* l = static_cast<QVBoxLayout*>(box->layout());
        closeFrame(*l);
        // The options keep together at the top of a group taller than they need
        // (beside a longer group): not spread over the group's height.
        l->addStretch();
        box->setHidden(g.hidden);
        // The frame added last, or null for the first one; a first group marked belowPrevious
        // therefore stands by itself.
        QLayoutItem* last = groups.count() > 0 ? groups.itemAt(groups.count() - 1) : nullptr;
        if (!g.belowPrevious || !last) {
            groups.addWidget(box);
            continue;
        }
        // Under the frame before: the two in one column.
        auto* column = qobject_cast<QVBoxLayout*>(last->layout());
        // The first frame stacked finds a bare widget above it and wraps that in a column. The
        // next one finds the column and is just added to it.
        if (!column) {
            QWidget* above = last->widget();
            groups.removeWidget(above);
            column = new QVBoxLayout;
            column->addWidget(above);
            groups.addLayout(column);
        }
        column->addWidget(box);
    }
    for (const QueryCheckSet& set : options_.checkSets) {
        // The index follows the fixed part of the name, so index 3 gives Check13. All check sets
        // share checks_, so their indices must differ across the sets as well.
        QGroupBox* box = buttonFrame(this, set.caption, set.checks, QStringLiteral("Check1%1"), checks_);
        auto* l = static_cast<QVBoxLayout*>(box->layout());
        closeFrame(*l);
        if (!set.allCaption.isEmpty()) {
            ChkItem = new QCheckBox(set.allCaption, box);
            ChkItem->setObjectName(QStringLiteral("ChkItem"));
            l->addWidget(ChkItem);
            // clicked() comes from a press and not from setChecked(), so clearBoxes() can tick
            // this box without setting off the handler. The set is copied into the lambda.
            connect(ChkItem, &QCheckBox::clicked, this, [this, set](bool ticked) {
                for (const QueryCheck& c : set.checks)
                    checks_.value(c.index)->setChecked(ticked);
            });
        }
        l->addStretch();
        groups.addWidget(box);
    }
}

// Lists the operator's warehouses at the left of the boxes, all ticked at first. Without a column
// in the options nothing is made and Lst_Check stays null, which is how the rest of the dialog
// knows that it has no such list.
void QueryDialog::addWarehouseList(QVBoxLayout& outer, QGroupBox& frame1)
{
    const QueryWarehouseList& whList = options_.warehouseList;
    if (!whList.column.isEmpty()) {
        Lst_Check = new QListWidget(this);
        Lst_Check->setObjectName(whList.listName);
        for (const auto& [code, name] : operatorWarehouses(frame_.connection(), frame_.login().OperatorCode)) {
            auto* item = new QListWidgetItem(whList.itemText == QueryWarehouseList::NameCode
                                                 ? name + QStringLiteral(" (") + code + QStringLiteral(") ")
                                                 : code + QLatin1Char('-') + name,
                                             Lst_Check);
            // The code is kept beside the caption, whose form differs between dialogs ("Main (01)
            // " or "01-Main"); warehouseCode() reads it back from here.
            item->setData(Qt::UserRole, code);
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(Qt::Checked);
        }
        // The list stands at the left, over the boxes' height; in its frame with its buttons.
        QWidget* left = Lst_Check;
        if (!whList.frameCaption.isEmpty()) {
            Frame3 = new QGroupBox(whList.frameCaption, this);
            Frame3->setObjectName(QStringLiteral("Frame3"));
            auto* l = new QVBoxLayout(Frame3);
            Lst_Check->setParent(Frame3);
            l->addWidget(Lst_Check);
            auto* row = new QHBoxLayout;
            QxuCommand = new QPushButton(QStringLiteral("全选"), Frame3);
            QxuCommand->setObjectName(QStringLiteral("QxuCommand"));
            QxiCommand = new QPushButton(QStringLiteral("全消"), Frame3);
            QxiCommand->setObjectName(QStringLiteral("QxiCommand"));
            for (QPushButton* b : {QxuCommand, QxiCommand}) {
                b->setAutoDefault(false);
                row->addWidget(b);
            }
            l->addLayout(row);
            connect(QxuCommand, &QPushButton::clicked, this, [this] { tickAllWarehouses(true); });
            connect(QxiCommand, &QPushButton::clicked, this, [this] { tickAllWarehouses(false); });
            left = Frame3;
        }
        auto* side = new QHBoxLayout;
        // A widget stands in one layout at a time, so Frame1 leaves the outer layout before it
        // joins the new row at the top.
        outer.removeWidget(&frame1);
        side->addWidget(left);
        side->addWidget(&frame1, 1);
        outer.insertLayout(0, side);
    }
}

// Must follow addWarehouseList(): the extra key that ticks all warehouses is made just when there
// is a list without a frame, since a framed list has its own two keys.
void QueryDialog::addKeys(QVBoxLayout& outer)
{
    auto* buttons = new QHBoxLayout;
    Cmd_Clear = new QPushButton(QStringLiteral("全清(&X)"), this);
    QdCommand = new QPushButton(QStringLiteral("确定(&O)"), this);
    QxCommand = new QPushButton(QStringLiteral("取消(&C)"), this);
    Cmd_Clear->setObjectName(QStringLiteral("Cmd_Clear"));
    QdCommand->setObjectName(QStringLiteral("QdCommand"));
    QxCommand->setObjectName(QStringLiteral("QxCommand"));
    // closeEvent() reads this box to decide whether the entries are reset. closeListParts() finds
    // it by its object name and ticks it when the list window closes, so the name must stay.
    UnloadCheck = new QCheckBox(QStringLiteral("卸载窗体"), this);
    UnloadCheck->setObjectName(QStringLiteral("UnloadCheck"));
    UnloadCheck->setChecked(options_.unloadOnClose);
    UnloadCheck->hide();   // the clerk never sees it
    // With autoDefault off and no default button set, Enter in a box does not press one of these
    // keys.
    QdCommand->setAutoDefault(false);
    QxCommand->setAutoDefault(false);
    Cmd_Clear->setAutoDefault(false);
    buttons->addWidget(Cmd_Clear);
    if (Lst_Check && !Frame3) {
        Command1 = new QPushButton(QStringLiteral("全选(&A)"), this);
        Command1->setObjectName(QStringLiteral("Command1"));
        Command1->setAutoDefault(false);
        buttons->addWidget(Command1);
        connect(Command1, &QPushButton::clicked, this, [this] { tickAllWarehouses(true); });
    }
    buttons->addStretch();
    buttons->addWidget(QdCommand);
    buttons->addWidget(QxCommand);
    outer.addLayout(buttons);
    connect(QdCommand, &QPushButton::clicked, this, &QueryDialog::accept);
    connect(QxCommand, &QPushButton::clicked, this, &QueryDialog::reject);
    // Clearing also unticks the warehouses of an unframed list. A framed list keeps its ticks
    // here, as it has a key of its own for that.
    connect(Cmd_Clear, &QPushButton::clicked, this, [this] {
        clearBoxes();
        if (!Frame3)
            tickAllWarehouses(false);
    });
}

// The tab order for a dialog whose options name none of its controls. Null widgets are dropped by
// `add`, so parts that this dialog does not have need no test of their own.
QVector<QWidget*> QueryDialog::familyTabOrder() const
{
    QVector<QWidget*> order;
    const auto add = [&order](QWidget* w) {
        if (w)
            order << w;
    };
    // The drop-downs above the boxes, the boxes by their layout's tab positions, then the other
    // drop-downs in their order.
    int firstBoxRow = INT_MAX;
    // Without a box cell the row stays at INT_MAX, and the placed drop-downs then count as above
    // the boxes.
    for (const QueryCell& c : cells_)
        if (c.kind == QueryCellKind::Box)
            firstBoxRow = std::min(firstBoxRow, c.row);
    // `n` counts from 0 as in combos_, while the cells number the drop-downs from 1.
    const auto aboveBoxes = [this, firstBoxRow](int n) {
        for (const QueryCell& c : cells_)
            if (c.kind == QueryCellKind::Combo && c.index == n + 1)
                return c.row < firstBoxRow;
        return false;
    };
    for (int n = 0; n < combos_.size(); ++n)
        if (aboveBoxes(n))
            add(combos_.at(n));
    // Two passes over the same order: the boxes in lateBoxes are held back for the second. With
    // the order 1, 2, 3, 4 and box 2 late, the result is 1, 3, 4, 2.
    for (int box : boxes_->tabOrder())
        if (!options_.lateBoxes.contains(box))
            add(boxes_->box(box));
    for (int box : boxes_->tabOrder())
        if (options_.lateBoxes.contains(box))
            add(boxes_->box(box));
    for (int n = 0; n < combos_.size(); ++n)
        if (!aboveBoxes(n))
            add(combos_.at(n));
    // The option groups' buttons frame by frame, the check sets' boxes, the tick boxes, the
    // warehouse list with its keys.
    for (const QueryOptionGroup& g : options_.groups)
        for (const QueryOption& o : g.options)
            add(option(o.index, optionArrayOf(g)));
    for (const QueryCheckSet& set : options_.checkSets) {
        for (const QueryCheck& c : set.checks)
            add(checks_.value(c.index));
        if (!set.allCaption.isEmpty())
            add(ChkItem);
    }
    for (QCheckBox* b : ticks_)
        add(b);
    for (QWidget* w : std::initializer_list<QWidget*> {Lst_Check, QxuCommand, QxiCommand})
        add(w);
    // The keys last: 取消, 确定, 全清, then 全选.
    for (QWidget* w : std::initializer_list<QWidget*> {QxCommand, QdCommand, Cmd_Clear, Command1})
        add(w);
    return order;
}

// Chains the Tab stops, either by the names in the options or by the family's order. The two are
// not mixed: controls that an own order does not name are not chained here.
void QueryDialog::orderTab()
{
    QVector<QWidget*> order;
    for (const QString& name : options_.tabOrder)
        if (QWidget* w = findChild<QWidget*>(name))
            order << w;
    // One name found is enough for the own order to count; names without a widget were passed over
    // above.
    const bool own = !order.isEmpty();
    if (!own)
        order = familyTabOrder();
    // A box is ordered whole, its field with it (setTabOrder moves a widget that hands its focus
    // to a child of its own together with that child).
    for (int k = 1; k < order.size(); ++k)
        setTabOrder(order.at(k - 1), order.at(k));
    // The first of a dialog's own order has the focus when the dialog first shows.
    if (own)
        order.first()->setFocus();
}

// Sees the keys of the widgets on which the constructor installed this filter. A widget in both
// sets moves the focus on, since that is tested first. Answering true keeps the key from the
// widget itself and from the dialog's own handling of Enter.
bool QueryDialog::eventFilter(QObject* watched, QEvent* e)
{
    // Enter on a control of enterMovesFrom moves the focus on as Tab does, and goes no further.
    if (e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && watched->isWidgetType()
            && enterMovers_.contains(static_cast<QWidget*>(watched))) {
            focusNextChild();
            return true;
        }
        // Enter on a key that takes it as a press (enterPressesKeys).
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && watched->isWidgetType()
            && enterPressed_.contains(static_cast<QWidget*>(watched))) {
            static_cast<QPushButton*>(watched)->click();
            return true;
        }
    }
    return QDialog::eventFilter(watched, e);
}

// Does nothing without a list, so the clear key can call it in any dialog.
void QueryDialog::tickAllWarehouses(bool ticked)
{
    if (!Lst_Check)
        return;
    for (int i = 0; i < Lst_Check->count(); ++i)
        Lst_Check->item(i)->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
}

// The codes in the order of the list. The result is empty both without a list and with nothing
// ticked, so a caller that must tell these apart tests Lst_Check first.
QStringList QueryDialog::tickedWarehouses() const
{
    QStringList codes;
    for (int i = 0; Lst_Check && i < Lst_Check->count(); ++i)
        if (Lst_Check->item(i)->checkState() == Qt::Checked)
            codes << warehouseCode(i);
    return codes;
}

// Empty when there is no list or `i` is outside it.
QString QueryDialog::warehouseCode(int i) const
{
    return Lst_Check && i >= 0 && i < Lst_Check->count() ? Lst_Check->item(i)->data(Qt::UserRole).toString()
                                                         : QString();
}

// Defined here, where the types held by the unique_ptr members are complete.
QueryDialog::~QueryDialog() = default;

// A box that the dialog lacks reads as empty, so conditions and checks can name it without testing
// first.
QString QueryDialog::text(int box) const { return boxes_->hasBox(box) ? boxes_->text(box) : QString(); }

QString QueryDialog::tag(int box) const { return boxes_->hasBox(box) ? boxes_->tag(box) : QString(); }

void QueryDialog::setText(int box, const QString& text)
{
    if (FTextBox* b = LrText(box))
        b->setText(text);   // a change, as typed
}

void QueryDialog::setTag(int box, const QString& tag)
{
    if (boxes_->hasBox(box))
        boxes_->setTag(box, tag);
}

// An empty `array` means the dialog's default one. The answer is null when the array or the index
// is unknown, so a caller that is not sure of the index must test it.
QRadioButton* QueryDialog::option(int index, const QString& array) const
{
    return opt_.value(array.isEmpty() ? options_.optionArray : array).value(index);
}

QString QueryDialog::optionArrayOf(const QueryOptionGroup& group) const
{
    return group.array.isEmpty() ? options_.optionArray : group.array;
}

FTextBox* QueryDialog::LrText(int box) const { return boxes_->hasBox(box) ? boxes_->box(box) : nullptr; }

// Serves both the clear key and resetBoxes(). With `atLoad` every group and check set goes back to
// its initial state; without it, those marked keptOnClear stay as the clerk left them.
void QueryDialog::clearBoxes(bool atLoad)
{
    // The panel empties all its boxes at once, so the text and tag of the boxes to keep are saved
    // before and written back after.
    QMap<int, QPair<QString, QString>> kept;
    for (int b : options_.keptOnClear)
        if (boxes_->hasBox(b))
            kept.insert(b, {text(b), tag(b)});
    boxes_->clearBoxes();
    if (Label2)
        Label2->clear();
    for (auto k = kept.cbegin(); k != kept.cend(); ++k) {
        boxes_->setText(k.key(), k.value().first);
        boxes_->setTag(k.key(), k.value().second);
    }
    for (int i = 0; i < combos_.size(); ++i) {
        const QueryCombo& c = options_.combos.at(i);
        // A drop-down without an initial choice and without periods goes back to nothing chosen.
        // The others move just when initialOnClear is set: with an initial choice of 2 and no such
        // mark, a chosen 4 stays 4.
        if (c.initial < 0 && !c.loginPeriods && !c.closedPeriods)
            combos_.at(i)->setCurrentIndex(-1);
        else if (c.initialOnClear)
            combos_.at(i)->setCurrentIndex(c.initial);
    }
    for (const QueryOptionGroup& g : options_.groups)
        if (!g.options.isEmpty() && (atLoad || !g.keptOnClear)) {
            const QString array = optionArrayOf(g);
            // g.initial is the index of a button and not its position in the group. When it is
            // negative or names no button, the first option is chosen, so a group with options
            // does not end up without a choice.
            QRadioButton* chosen = g.initial >= 0 ? option(g.initial, array) : nullptr;
            (chosen ? chosen : option(g.options.first().index, array))->setChecked(true);
        }
    for (const QueryCheckSet& set : options_.checkSets) {
        if (!atLoad && set.keptOnClear)
            continue;
        for (const QueryCheck& c : set.checks)
            checks_.value(c.index)->setChecked(true);
        if (ChkItem && !set.allCaption.isEmpty())
            ChkItem->setChecked(true);
    }
}

// Puts the dialog into its opening state, for the constructor and for a close that unloads. The
// dates are written after the clearing, which would otherwise wipe them.
void QueryDialog::resetBoxes()
{
    clearBoxes(true);
    const QString date = frame_.login().LoginDate.toString(QStringLiteral("yyyy-MM-dd"));
    for (int b : options_.loginDateBoxes)
        if (boxes_->hasBox(b)) {
            boxes_->setText(b, date);
            boxes_->setChecked(b, false);   // checked again on OK, as a typed date is
        }
    // addMonths() falls back to the last day of a shorter month: from 31 March it gives 28 or 29
    // February.
    const QString monthBefore = frame_.login().LoginDate.addMonths(-1).toString(QStringLiteral("yyyy-MM-dd"));
    for (int b : options_.monthBeforeLoginBoxes)
        if (boxes_->hasBox(b)) {
            boxes_->setText(b, monthBefore);
            boxes_->setChecked(b, false);
        }
}

// Reads the widgets and builds the condition without changing anything in the dialog. Each block
// appends its question marks and its values together; moving a term without its values would bind
// the later values to the wrong marks. With `withOptions` false the terms of the option groups are
// left out.
QueryConditions QueryDialog::conditions(bool withOptions) const
{
    QStringList terms, partyTerms;
    QVariantList params, partyParams;
    // The tables whose text index finds the values of a filled "contains" box first.
    QStringList searched, textIndexed;
    // Collects tables for filled boxes alone, so a dialog with no such box filled does not ask the
    // database about text indexes.
    for (const ConditionRow& row : options_.conditions)
        if (row.foundIn && row.op == ConditionOp::Contains && !text(row.box).trimmed().isEmpty())
            searched << row.foundIn->table;
    if (!searched.isEmpty()) {
        try {
            textIndexed = textIndexedTables(frame_.connection(), searched);
        } catch (const DbError&) {
            // No connection: the list cannot load anyway.
        }
    }
    for (const ConditionRow& row : options_.conditions) {
        addConditionRow(row, text(row.box), tag(row.box), terms, params, textIndexed);
        // A party row goes into both lists, so the caller also gets that part of the condition by
        // itself, with its own values.
        if (row.party)
            addConditionRow(row, text(row.box), tag(row.box), partyTerms, partyParams, textIndexed);
    }
    QStringList choices;
    for (int i = 0; i < combos_.size(); ++i) {
        // Taken before the test of the column, so `choices` has an entry for each drop-down and
        // stays in step with their numbers.
        choices << combos_.at(i)->currentText().trimmed();
        if (options_.combos.at(i).column.isEmpty())
            continue;
        // A choice such as "01-Books" is cut at the first hyphen and "01" is searched for; without
        // a hyphen the whole text counts. An empty choice adds no term, as addConditionRow() drops
        // it.
        const QString code = combos_.at(i)->currentText().trimmed().section(QLatin1Char('-'), 0, 0).trimmed();
        addConditionRow({0, ConditionTest::Text, options_.combos.at(i).column, ConditionOp::Contains}, code, QString(),
                        terms, params);
    }
    // Each warehouse column gets a restriction of its own, and the operator's code is bound again
    // for each.
    for (const QString& wh : QStringList {options_.warehouseColumn} + options_.moreWarehouseColumns) {
        const QString mine = operatorWarehouseTerm(wh);
        switch (options_.warehouses) {
        case WarehouseRestriction::None: break;
        case WarehouseRestriction::OperatorWarehouses:
            terms << mine;
            params << frame_.login().OperatorCode;
            break;
        case WarehouseRestriction::OperatorWarehousesOrEmpty:
            // COALESCE makes a NULL warehouse count as an empty one, so rows without a warehouse
            // pass along with those of the operator's warehouses.
            terms << QStringLiteral("(COALESCE(%1, '') = '' OR %2)").arg(wh, mine);
            params << frame_.login().OperatorCode;
            break;
        }
    }
    // The function receives `params` itself and must append a value for each question mark in what
    // it returns.
    if (options_.restriction)
        terms << options_.restriction(frame_, params);
    for (const QueryOptionGroup& g : options_.groups)
        for (const QueryOption& o : g.options)
            if (withOptions && !o.term.isEmpty() && option(o.index, optionArrayOf(g))->isChecked())
                terms << o.term;
    QStringList warehouses;   // the ticked codes, for a statement that places them itself
    if (Lst_Check) {
        const QStringList ticked = tickedWarehouses();
        // With nothing ticked the list must find nothing. An IN with no values is not valid SQL in
        // general, and leaving the term out would find the rows of all warehouses.
        if (ticked.isEmpty()) {
            terms << QStringLiteral("1 = 2");
        } else if (options_.warehouseList.asValues) {
            // No term is added in this case: the codes travel in the result for the statement to
            // place.
            warehouses = ticked;
        } else {
            for (const QString& code : ticked)
                params << code;
            // Three ticked codes give "IN (?, ?, ?)", with the codes bound just before in the same
            // order.
            terms << QStringLiteral("%1 IN (%2)")
                         .arg(options_.warehouseList.column,
                              QStringList(ticked.size(), QStringLiteral("?")).join(QStringLiteral(", ")));
        }
    }
    for (const QueryCheckSet& set : options_.checkSets) {
        QStringList marks;
        for (const QueryCheck& c : set.checks)
            if (checks_.value(c.index)->isChecked()) {
                marks << QStringLiteral("?");
                params << c.tag;
            }
        // As with the warehouses, a set with nothing ticked finds nothing.
        terms << (marks.isEmpty() ? QStringLiteral("1 = 2")
                                  : QStringLiteral("%1 IN (%2)").arg(set.column, marks.join(QStringLiteral(", "))));
    }
    // Kept by box index, as the numbering may have gaps; a box that does not exist has no entry.
    QMap<int, QString> texts, tags;
    for (int b = 0; b <= boxes_->boxCount(); ++b)
        if (boxes_->hasBox(b)) {
            texts.insert(b, text(b).trimmed());
            tags.insert(b, tag(b).trimmed());
        }
    QVector<bool> ticked;
    for (QCheckBox* b : ticks_)
        ticked << b->isChecked();
    // The members are given by position, so this list must follow any change in the order of the
    // fields of QueryConditions. Without terms the condition is an empty string.
    return {terms.join(QStringLiteral(" AND ")),      params,     texts, tags, choices, {}, ticked, warehouses,
            partyTerms.join(QStringLiteral(" AND ")), partyParams};
}

// Runs when the focus leaves a bill number box and replaces a short number by the full one. On a
// database failure the error text is shown and the typed text stays.
void QueryDialog::completeBillNumber(int box, const QString& billCode)
{
    const QString typed = text(box);
    if (typed.trimmed().isEmpty())
        return;
    try {
        // A bill code without a rule gives nothing: the box then keeps what was typed.
        const QString number = ExpandBillNumber(frame_.connection(), typed, billCode);
        // Written back only when it differs, so an already complete number does not count as a
        // change of the box.
        if (!number.isEmpty() && number != typed)
            setText(box, number);
    } catch (const DbError& e) {
        frame_.ShowMsg(e.text(), kMsgOk, kIconError, this);
    }
}

// Tests the ranges in their order and stops at the first that fails, with its message and the
// focus on its first control. The later ranges are then tested on the next OK.
bool QueryDialog::checkRanges()
{
    for (const QueryRange& r : options_.ranges) {
        if (r.kind == QueryRange::Combos) {
            QComboBox *from = Combo(r.from), *to = Combo(r.to);
            // The choices are compared as text, so they must have equal width, as "02" and "10"
            // do, to sort like numbers. A missing drop-down or an empty upper end passes.
            if (!from || !to || to->currentText().isEmpty() || from->currentText() <= to->currentText())
                continue;
            frame_.ShowMsg(r.message, kMsgOk, options_.errorIcons ? kIconError : kIconInformation, this);
            from->setFocus();
            return false;
        }
        const QString from = text(r.from), to = r.kind == QueryRange::Required ? QString() : text(r.to);
        // A required box fails just when it is empty. For the other kinds an empty upper end
        // leaves the range open, except for a number range with emptyCountsZero: 5 to nothing is
        // then compared as 5 to 0 and refused. With skipWhenToZero an upper end of 0 also passes.
        if (r.kind == QueryRange::Required) {
            if (!from.trimmed().isEmpty())
                continue;
        } else if ((to.trimmed().isEmpty() && !(r.kind == QueryRange::Number && r.emptyCountsZero))
                   || (r.skipWhenToZero && Val(to) == 0)) {
            continue;
        }
        // A required box that gets this far is empty, so it counts as failed without a comparison.
        // Text ranges compare trimmed strings, the rest compare by value.
        const bool reversed = r.kind == QueryRange::Required ? true
            : r.kind == QueryRange::Text                     ? from.trimmed() > to.trimmed()
                                                             : Val(to) < Val(from);
        if (reversed) {
            frame_.ShowMsg(r.message, kMsgOk, options_.errorIcons ? kIconError : kIconInformation, this);
            if (FTextBox* b = LrText(r.from))
                b->setFocus();
            return false;
        }
    }
    return true;
}

// The boxes come first, because their check can rewrite dates and fill tags that the later steps
// read. A return at any step leaves the dialog open with its entries.
void QueryDialog::accept()
{
    if (!boxes_->checkAll())
        return;
    if (Lst_Check && !options_.warehouseList.message.isEmpty()) {
        if (tickedWarehouses().isEmpty()) {
            frame_.ShowMsg(options_.warehouseList.message, kMsgOk, kIconInformation, this);
            return;
        }
    }
    if (!checkRanges())
        return;
    if (options_.check && !options_.check(*this, frame_))
        return;
    if (!isWindow()) {   // placed on its window: it stays there
        // Just the signal is sent, since QDialog::accept() would hide the dialog inside its
        // window.
        emit accepted();
        return;
    }
    QDialog::accept();   // hides; accepted() has the list load
}

// Does nothing for a dialog placed on a window. Otherwise it hides the dialog and, where the
// options ask for it, disables the paging actions of the parent, found by their object names.
// closingByFrame_ keeps a close by the window's frame from doing that.
void QueryDialog::reject()
{
    if (!isWindow())
        return;
    QDialog::reject();
    if (options_.cancelStopsPaging && !closingByFrame_ && parentWidget())
        for (const char* key : {"first", "prev", "next", "last"})
            if (auto* a = parentWidget()->findChild<QAction*>(QString::fromLatin1(key)))
                a->setEnabled(false);
}

// Turns the dialog into a strip in the band of a window. As a plain child it is no longer a window
// of its own, which accept() and reject() test: the first then sends just its signal and the
// second does nothing.
void QueryDialog::placeOn(QWidget& window, QBoxLayout& band, int at)
{
    setParent(&window, Qt::Widget);
    for (QPushButton* b : {QdCommand, QxCommand, Cmd_Clear, Command1})
        if (b)
            b->hide();
    // The rows one after another in one row, then the tick boxes.
    auto* frame1 = findChild<QGroupBox*>(QStringLiteral("Frame1"));
    auto* grid = frame1 ? qobject_cast<QGridLayout*>(frame1->layout()) : nullptr;
    if (grid) {
        // The width is read before the grid is emptied. Row times width plus column gives each
        // start cell a column of its own in reading order: in a grid of 6 columns, row 1 column 1
        // becomes column 7.
        const int width = grid->columnCount();
        QList<QPair<QLayoutItem*, int>> items;
        while (grid->count() > 0) {
            int row = 0, col = 0, rows = 0, cols = 0;
            // The position must be read before takeAt(), and taking item 0 moves the next one up
            // to 0, so the loop empties the grid.
            grid->getItemPosition(0, &row, &col, &rows, &cols);
            items.append({grid->takeAt(0), row * width + col});
        }
        for (const auto& [item, col] : items)
            grid->addItem(item, 0, col);
        // By now columnCount() covers the cells just placed, so the tick boxes follow them.
        int col = grid->columnCount();
        for (QCheckBox* b : std::as_const(ticks_)) {
            layout()->removeWidget(b);
            grid->addWidget(b, 0, col++);
        }
        // The empty column at the end takes the spare width, which keeps the controls together at
        // the left.
        grid->setColumnStretch(col, 1);
    }
    band.insertWidget(at, this);
    // setParent() hides a widget, so it has to be shown again in its new place.
    show();
}

void QueryDialog::closeEvent(QCloseEvent* e)
{
    // Unloading starts the boxes afresh for the next showing; otherwise the close box hides.
    if (UnloadCheck->isChecked())
        resetBoxes();
    // The frame's close hides the dialog as 取消 does, without what 取消 does besides.
    closingByFrame_ = true;
    // QDialog::closeEvent() calls reject(), which reads the flag, so the flag is set around this
    // call alone.
    QDialog::closeEvent(e);
    closingByFrame_ = false;
}

// Starts the options of a dialog from its caption and the text group whose boxes it loads; both
// are read as UTF-8, and all else stays at its default.
QueryDialogOptions queryDialogOptions(const char* caption, const char* textGroup)
{
    QueryDialogOptions o;
    o.caption = QString::fromUtf8(caption);
    o.textGroup = QString::fromUtf8(textGroup);
    return o;
}

// The four fixed kinds are a fallback: makeCombo() shows them when the statement finds nothing.
// The choice is then searched for in the column by1.
QueryCombo productKindCombo()
{
    return {QStringLiteral("产品种类:"),
            productKindItemsStatement(),
            {QStringLiteral("书刊类"), QStringLiteral("包装类"), QStringLiteral("票据类"), QStringLiteral("其他类")},
            QStringLiteral("by1")};
}

}   // namespace qorv
