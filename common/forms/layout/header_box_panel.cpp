/*
 * Places a row of labelled input boxes on a form from a stored layout, or takes over boxes the
 * form already has, and checks what is typed into them. build() creates or adopts the widgets,
 * connects their signals and sets the Tab order, so boxes of the form's own have to be bound
 * before it runs. Typing passes through a key filter and a clean-up that marks the box unchecked;
 * leaving the box, choosing from a lookup or checkAll() then leads to checkBox(), which accepts or
 * refuses the value. The flags suppressChange_, lookupActive_ and checking_ keep these steps from
 * setting each other off.
 */
#include "common/forms/layout/header_box_panel.h"

#include "common/documents/layout/layout_store.h"
#include "common/forms/controls/ftextbox.h"
#include "common/forms/frame/library_frame.h"
#include "platform/compat/dates.h"
#include "platform/compat/twips.h"
#include "platform/db/connection.h"
#include "platform/dialogs/dialogs.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QDate>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

#include <algorithm>

namespace qorv {

// What the panel keeps for one index. The widgets are held by QPointer because the form is their
// parent and may destroy them first; the pointer then reads as null. checked is cleared by
// onChange() and set again once checkBox() accepts the value, while tag holds the counterpart of
// the shown text: the name when a code is shown, or the code when a name is.
struct HeaderBoxPanel::Box
{
    QPointer<FTextBox> box;
    QPointer<QLabel> label;
    QPointer<QAbstractButton> button;
    bool bound = false;   // designed on the form
    bool checked = true;
    QString tag;
};

namespace {
constexpr qint16 kKeyF2 = 113;
constexpr qint16 kEnter = 13;
constexpr qint16 kApostrophe = 39;

// The smaller of two limits, where 0 is none.
int boxLimit(int a, int b)
{
    // One missing limit leaves the other in force: (0, 20) gives 20 and (30, 20) gives 20. Two
    // missing limits give 0, which the callers take as leaving the box's maximum length alone.
    if (a <= 0 || b <= 0)
        return std::max(a, b) > 0 ? std::max(a, b) : 0;
    return std::min(a, b);
}
}   // namespace

HeaderBoxOptions HeaderBoxOptions::of(const LibraryFrame& frame, const HeaderBoxForm& form)
{
    HeaderBoxOptions o;
    // Copies only the part shared with HeaderBoxForm; the fields that depend on the frame are
    // filled in afterwards.
    static_cast<HeaderBoxForm&>(o) = form;
    o.numbers = frame.numbers();
    o.operatorCode = frame.login().OperatorCode;
    o.messageTitle = frame.messageTitle();
    switch (frame.profile().library) {
    case Library::Rootvale: o.clean.baseDataBuild = true; break;
    case Library::Stockvale:
    case Library::Buyvale: o.clean.clearNonNumbers = false; break;
    default: break;
    }
    return o;
}

HeaderBoxPanel::HeaderBoxPanel(QWidget* form, const HeaderBoxOptions& options)
    : QObject(form), form_(form), options_(options)
{ }

// conn_ is a plain pointer to the frame's connection and is used long after construction, by
// load() and by the stored checks in checkBox(), so the connection has to live as long as those
// calls can come.
HeaderBoxPanel::HeaderBoxPanel(LibraryFrame& frame, QWidget* form, const HeaderBoxForm& formOptions)
    : QObject(form), form_(form), options_(HeaderBoxOptions::of(frame, formOptions)),
      keptConn_(frame.sharedConnection()), conn_(&frame.connection())
{ }

HeaderBoxPanel::HeaderBoxPanel(LibraryFrame& frame, const QString& textGroupCode, QWidget* form,
                               const HeaderBoxForm& formOptions)
    : HeaderBoxPanel(frame, form, formOptions)
{
    // The layout is loaded before the caller can reach bindBox(), so this constructor suits forms
    // whose boxes are all created here. Callbacks such as lookup can still be set afterwards,
    // since they are read at the moment of use.
    load(textGroupCode);
}

// Frees only the records. The widgets belong to the form and are left to it.
HeaderBoxPanel::~HeaderBoxPanel() { qDeleteAll(boxes_); }

// Has to be called before build(), which does the connecting. Skipped indexes are filled with
// null, which is why the accessors test the entry as well as the range. Binding an index again
// swaps the widgets but keeps its tag and checked state.
void HeaderBoxPanel::bindBox(int index, FTextBox* box, QLabel* label, QAbstractButton* lookupButton)
{
    if (index < 0)
        return;
    if (boxes_.size() <= index)
        boxes_.resize(index + 1, nullptr);
    if (!boxes_[index])
        boxes_[index] = new Box;
    Box* b = boxes_[index];
    b->box = box;
    b->label = label;
    b->button = lookupButton;
    b->bound = true;
}

void HeaderBoxPanel::load(Connection& conn, const QString& textGroupCode)
{
    build(LoadTextLayout(conn, textGroupCode), &conn);
}

void HeaderBoxPanel::load(const QString& textGroupCode)
{
    if (!conn_)
        throw DbError(DbError::Other, QStringLiteral("表头输入框没有数据库连接"));
    load(*conn_, textGroupCode);
}

void HeaderBoxPanel::build(const TextLayout& layout, Connection* conn)
{
    layout_ = layout;
    conn_ = conn;
    // The list grows to fit the layout but is never cut, so records bound at higher indexes
    // survive.
    if (boxes_.size() < layout_.boxes.size())
        boxes_.resize(layout_.boxes.size(), nullptr);

    if (options_.sharedLookupButton && !sharedButton_) {
        sharedButton_ = new QPushButton(QStringLiteral("..."), form_);
        sharedButton_->setObjectName(QStringLiteral("Kvcommand1"));
        // Without focus of its own the button leaves the focus in the box when clicked, so a click
        // does not count as leaving the box and starts no check.
        sharedButton_->setFocusPolicy(Qt::NoFocus);
        sharedButton_->hide();
        connect(sharedButton_, &QPushButton::pressed, this, [this] {
            bool ok = false;
            // The property names the box the button currently serves. While it is unset toInt()
            // reports failure and the press does nothing.
            const int i = sharedButton_->property("boxIndex").toInt(&ok);
            if (ok)
                openLookup(i);
        });
    }

    const int twips15 = kTwipsPerPixel96;
    // Emptying a box that is already connected would otherwise run onChange(), mark it unchecked
    // and emit boxChanged for text nobody typed.
    suppressChange_ = true;
    for (int i = 0; i <= layout_.boxCount; ++i) {
        const HeaderBoxLayout& l = layout_.box(i);
        if (!l.exists())
            continue;
        if (!boxes_[i])
            boxes_[i] = new Box;
        Box* b = boxes_[i];
        const bool created = !b->box;
        if (created) {
            if (!options_.placeBoxes)
                continue;   // the form designed no box for this index
            b->box = new FTextBox(form_);
            b->box->setObjectName(QStringLiteral("LrText_%1").arg(i));
            b->label = new QLabel(form_);
            b->label->setObjectName(QStringLiteral("tsLabel_%1").arg(i));
            b->box->hide();
            b->label->hide();
        }
        bool newButton = false;
        // A box gets its own button only if the layout asks for a lookup, there is no shared
        // button, the form bound none and HelpManuFlag is off.
        if (l.HelpFlag && !options_.sharedLookupButton && !b->button && !l.HelpManuFlag) {
            auto* button = new QPushButton(QStringLiteral("..."), form_);
            button->setObjectName(QStringLiteral("Kvcommand1_%1").arg(i));
            button->setFocusPolicy(Qt::NoFocus);
            b->button = button;
            newButton = true;
        }
        if (b->button)
            connect(b->button, &QAbstractButton::pressed, this, [this, i] {
                // The form can veto the lookup by returning false from buttonPressed; with no
                // callback set the press goes straight through.
                if (!buttonPressed || buttonPressed(i))
                    openLookup(i);
            });

        b->box->setText(QString());
        b->tag.clear();
        // columnLimits_ may already hold a limit given through limitToColumn() before the layout
        // was loaded; an index without one reads as 0.
        if (const int limit = boxLimit(l.TextLength, columnLimits_.value(i)))
            b->box->setMaxLength(limit);

        if (options_.placeBoxes) {
            // Only boxes created here take their visible and enabled state from the layout. A
            // bound box keeps what the form gave it, though its geometry is still overwritten
            // below.
            if (created) {
                b->box->setVisible(l.Visible);
                b->label->setVisible(l.Visible);
                b->box->setEnabled(l.Enabled);
            }
            b->box->setGeometry(twipsToPixels(l.TextLeft), twipsToPixels(l.TextTop), twipsToPixels(l.TextWidth),
                                twipsToPixels(l.TextHeight));
            if (b->label) {
                b->label->setText(l.Caption + QLatin1Char(':'));
                // The label must shrink to its caption first, because its measured size decides
                // its position. With TextLeft 1500 and a label 40 pixels wide, at 15 twips a
                // pixel, its left edge lands at 1500 - 600 - 20 = 880 twips.
                b->label->adjustSize();
                // Right edge 20 twips left of the box, centred on its height
                // and raised by 30 twips.
                const int labelW = b->label->width() * twips15;
                const int labelH = b->label->height() * twips15;
                b->label->move(twipsToPixels(l.TextLeft - labelW - 20),
                               twipsToPixels(l.TextTop + (l.TextHeight - labelH) / 2.0 - 30));
            }
        }
        if (newButton) {
            // A button of its own at the box's right edge, shown with the box.
            b->button->resize(std::max(b->box->height(), 16), b->box->height());   // a small square
            b->button->move(b->box->x() + b->box->width(), b->box->y());
            // isHidden() reflects the box's own setting. isVisible() would be false for every box
            // while the form itself is not yet shown.
            b->button->setVisible(!b->box->isHidden());
        }
        wireBox(i);
    }
    suppressChange_ = false;
    // A freshly emptied box has nothing to check, so all start as checked.
    for (Box* b : boxes_)
        if (b)
            b->checked = true;

    // Tab order: ascending TabIndex; of boxes with the same TabIndex the later box first (each box
    // is given its TabIndex as a tab position in turn, which moves the boxes already there on).
    tabOrder_.clear();
    // In this mode a TabIndex above boxCount is never visited, so that box stays wherever the
    // others push it. With boxes 0, 1, 2 at TabIndex 9, 0, 3 the list starts as 0, 1, 2; box 1
    // moves to the front and the result is 1, 0, 2. The plain sort in the other branch would give
    // 1, 2, 0.
    if (options_.tabIndexUpToLastBox) {
        for (int i = 0; i <= layout_.boxCount; ++i)
            if (hasBox(i))
                tabOrder_.append(i);
        for (int v = 0; v <= layout_.boxCount; ++v)
            for (int i = 0; i <= layout_.boxCount; ++i)
                if (hasBox(i) && layout_.box(i).TabIndex == v) {
                    tabOrder_.removeOne(i);
                    // Indexes without a box make the list shorter than v can become, so the
                    // position is held to the end of the list.
                    tabOrder_.insert(std::min<qsizetype>(v, tabOrder_.size()), i);
                }
    } else {
        // Filling the list downwards before a stable sort is what puts the later box first on a
        // tie: boxes 1 and 3 with the same TabIndex come out as 3, 1.
        for (int i = layout_.boxCount; i >= 0; --i)
            if (hasBox(i))
                tabOrder_.append(i);
        std::stable_sort(tabOrder_.begin(), tabOrder_.end(),
                         [this](int a, int b) { return layout_.box(a).TabIndex < layout_.box(b).TabIndex; });
    }
    // Each box is ordered whole: its field goes with it. An order of the fields alone would
    // leave each box, which hands its focus to its field, at its old place in the focus chain,
    // and Tab from the last box would come back into the boxes there.
    for (int k = 1; k < tabOrder_.size(); ++k)
        QWidget::setTabOrder(box(tabOrder_[k - 1]), box(tabOrder_[k]));
    // Runs last because it merges the placed controls into the tabOrder_ just rebuilt.
    orderTabStops();
}

// Gives a control of the form's own a place among the boxes' TabIndex values. It may come before
// or after build(), since build() repeats the ordering. The event filter is what makes Enter work
// on the control.
void HeaderBoxPanel::placeAt(QWidget* control, int tabIndex)
{
    if (!control)
        return;
    placed_.append({control, -1, tabIndex});
    control->installEventFilter(this);
    orderTabStops();
}

void HeaderBoxPanel::placeLookupButtonAt(int i, int tabIndex)
{
    // The button is remembered by box index, not by pointer, because build() may not have created
    // it yet; placedControl() looks it up each time and yields null until it exists.
    placed_.append({nullptr, i, tabIndex});
    orderTabStops();
}

QWidget* HeaderBoxPanel::placedControl(const PlacedStop& stop) const
{
    if (stop.box < 0)
        return stop.control;
    return stop.box < boxes_.size() && boxes_[stop.box] ? boxes_[stop.box]->button.data() : nullptr;
}

void HeaderBoxPanel::orderTabStops()
{
    if (placed_.isEmpty())
        return;
    struct Stop
    {
        int tabIndex;
        QWidget* widget;
    };
    // Boxes go in first and the sort is stable, so boxes at 0 and 1 with a control placed at 0
    // give box 0, the control, box 1.
    QVector<Stop> stops;
    for (int i : std::as_const(tabOrder_))
        stops.append({layout_.box(i).TabIndex, box(i)});
    for (const PlacedStop& p : std::as_const(placed_)) {
        QWidget* w = placedControl(p);
        if (!w)
            continue;
        if (p.box >= 0) {
            // Lookup buttons are created with no focus at all. Tab focus lets the keyboard reach
            // them, while a mouse click still leaves the focus where it is.
            w->setFocusPolicy(Qt::TabFocus);
            // Never the window's default key: Enter elsewhere does not open the lookup.
            if (auto* b = qobject_cast<QPushButton*>(w))
                b->setAutoDefault(false);
            // Repeated calls do not stack up filters: Qt keeps a given filter object once per
            // widget.
            w->installEventFilter(this);
        }
        stops.append({p.tabIndex, w});
    }
    // Of a box and a stop at one position the box comes first.
    std::stable_sort(stops.begin(), stops.end(), [](const Stop& a, const Stop& b) { return a.tabIndex < b.tabIndex; });
    for (qsizetype k = 1; k < stops.size(); ++k)
        QWidget::setTabOrder(stops[k - 1].widget, stops[k].widget);
}

bool HeaderBoxPanel::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return QObject::eventFilter(watched, event);
    const auto* k = static_cast<QKeyEvent*>(event);
    if ((k->key() != Qt::Key_Return && k->key() != Qt::Key_Enter) || k->modifiers() != Qt::NoModifier)
        return QObject::eventFilter(watched, event);
    for (const PlacedStop& p : std::as_const(placed_)) {
        QWidget* w = placedControl(p);
        if (w != watched)
            continue;
        // With an enterLimit of 10, a control at 9 passes Enter on as Tab and one at 10 receives
        // it. onKeyPress() draws the same line for the boxes.
        if (p.tabIndex >= options_.enterLimit) {
            // Enter reaches the control: a key presses itself, a tick box does nothing with it
            // (and the window's default key does not take it up either).
            auto* b = qobject_cast<QAbstractButton*>(w);
            if (!b)
                return false;
            auto* key = qobject_cast<QPushButton*>(b);
            // An auto-default button clicks itself on Enter, so the event is let through; calling
            // click() here too would press it twice.
            if (key && key->autoDefault())
                return false;
            if (key)
                key->click();
            return true;
        }
        // Enter moves on as Tab does, through the form's Tab order.
        QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
        // sendEvent() delivers before it returns, so an event on the stack is enough.
        QCoreApplication::sendEvent(w, &tab);
        return true;
    }
    return QObject::eventFilter(watched, event);
}

// Puts a control directly ahead of box i in the Tab chain and links the boxes after it again. It
// needs the tabOrder_ that build() fills, and does nothing for an index not in it. The place is
// not recorded, so a later build() does not restore it.
void HeaderBoxPanel::orderBefore(QWidget* control, int i)
{
    const qsizetype at = tabOrder_.indexOf(i);
    if (!control || at < 0)
        return;
    if (at > 0)
        QWidget::setTabOrder(box(tabOrder_[at - 1]), control);
    QWidget::setTabOrder(control, box(i));
    for (qsizetype k = at + 1; k < tabOrder_.size(); ++k)
        QWidget::setTabOrder(box(tabOrder_[k - 1]), box(tabOrder_[k]));
}

void HeaderBoxPanel::wireBox(int i)
{
    FTextBox* b = box(i);
    // The key arrives by reference, and the handlers set it to 0 to swallow it.
    connect(b, &FTextBox::KeyPress, this, [this, i](qint16& key) { onKeyPress(i, key); });
    connect(b, &FTextBox::KeyDown, this, [this, i](qint16& key, qint16&) { onKeyDown(i, key); });
    connect(b, &FTextBox::Change, this, [this, i] { onChange(i); });
    connect(b, &FTextBox::GotFocus, this, [this, i] {
        if (options_.sharedLookupButton)
            showLookupButton(i);
        if (options_.caretAtEndOnFocus) {
            // GotFocus comes after Qt's own focus handling (which selects the text on Tab).
            if (FTextBox* b = box(i))
                b->textField()->setCursorPosition(int(b->textField()->text().size()));
        }
    });
    connect(b, &FTextBox::LostFocus, this, [this, i] {
        // The form hears of the departure before any check runs, and also when checkOnLeave is
        // off.
        if (leaving)
            leaving(i);
        if (!options_.checkOnLeave)
            return;
        // JudgeTime 0 checks both here and in checkAll(), 1 only when the box is left, and 2 only
        // in checkAll().
        const int when = layout_.box(i).JudgeTime;
        if (when == 0 || when == 1)
            checkBox(i);
    });
}

FTextBox* HeaderBoxPanel::box(int i) const
{
    return i >= 0 && i < boxes_.size() && boxes_[i] ? boxes_[i]->box.data() : nullptr;
}

QLabel* HeaderBoxPanel::label(int i) const
{
    return i >= 0 && i < boxes_.size() && boxes_[i] ? boxes_[i]->label.data() : nullptr;
}

QAbstractButton* HeaderBoxPanel::lookupButton(int i) const
{
    if (options_.sharedLookupButton)
        return sharedButton_;
    return i >= 0 && i < boxes_.size() && boxes_[i] ? boxes_[i]->button.data() : nullptr;
}

void HeaderBoxPanel::showLookupButtons()
{
    if (options_.sharedLookupButton)
        return;   // the one button follows the focus
    for (int i = 0; i <= layout_.boxCount; ++i)
        if (QAbstractButton* button = lookupButton(i);
            button && hasBox(i) && layout_.box(i).HelpFlag && !box(i)->isHidden())
            button->show();
}

QString HeaderBoxPanel::text(int i) const
{
    FTextBox* b = box(i);
    return b ? b->Text() : QString();
}

// Writes without marking the box unchecked or emitting boxChanged. The earlier flag value is put
// back instead of false, so a call made while changes are already suppressed does not switch them
// on early.
void HeaderBoxPanel::writeText(int i, const QString& text)
{
    if (FTextBox* b = box(i)) {
        const bool was = suppressChange_;
        suppressChange_ = true;
        b->setText(text);
        suppressChange_ = was;
    }
}

void HeaderBoxPanel::limitToColumn(int i, int length)
{
    // Remembered even if the box does not exist yet, so that build() can apply it. For an existing
    // box the smaller limit wins: a layout length of 20 and a column length of 12 allow 12
    // characters.
    columnLimits_[i] = length;
    if (i < 0 || i >= boxes_.size() || !boxes_[i] || !boxes_[i]->box)
        return;
    const int layoutLength = layout_.hasBox(i) ? layout_.box(i).TextLength : 0;
    if (const int limit = boxLimit(layoutLength, length))
        boxes_[i]->box->setMaxLength(limit);
}

void HeaderBoxPanel::setText(int i, const QString& text) { writeText(i, text); }

QString HeaderBoxPanel::tag(int i) const
{
    return i >= 0 && i < boxes_.size() && boxes_[i] ? boxes_[i]->tag : QString();
}

void HeaderBoxPanel::setTag(int i, const QString& tag)
{
    if (i >= 0 && i < boxes_.size() && boxes_[i])
        boxes_[i]->tag = tag;
}

// Clears as if the user had done it: the text goes through onChange(), unlike in emptyBoxes(). The
// tag is emptied first, so a boxChanged listener does not find the old counterpart.
void HeaderBoxPanel::clearBoxes(int first)
{
    for (int i = std::max(first, 0); i <= layout_.boxCount; ++i) {
        if (!hasBox(i))
            continue;
        setTag(i, QString());
        box(i)->setText(QString());
    }
}

// Clears silently through writeText(). Without markChecked the boxes keep whatever checked state
// they had.
void HeaderBoxPanel::emptyBoxes(bool markChecked)
{
    for (int i = 0; i <= layout_.boxCount; ++i) {
        if (!hasBox(i))
            continue;
        setTag(i, QString());
        setText(i, QString());
        if (markChecked)
            setChecked(i, true);
    }
}

bool HeaderBoxPanel::isChecked(int i) const
{
    // An index with no record counts as checked, so it never holds anything up.
    return i >= 0 && i < boxes_.size() && boxes_[i] ? boxes_[i]->checked : true;
}

void HeaderBoxPanel::setChecked(int i, bool checked)
{
    if (i >= 0 && i < boxes_.size() && boxes_[i])
        boxes_[i]->checked = checked;
}

void HeaderBoxPanel::onKeyDown(int i, qint16& key)
{
    if (key == kKeyF2) {
        key = 0;
        openLookup(i);
    }
}

void HeaderBoxPanel::onKeyPress(int i, qint16& key)
{
    // An apostrophe is dropped in every box, before either key filter sees it.
    if (key == kApostrophe) {
        key = 0;
        return;
    }
    if (key == kEnter) {
        // Enter is swallowed whether or not it moves the focus, so it never reaches the filters
        // below.
        key = 0;
        if (layout_.box(i).TabIndex < options_.enterLimit) {
            // Enter moves on as Tab does, through the form's Tab order.
            QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
            QCoreApplication::sendEvent(box(i)->textField(), &tab);
        }
        return;
    }
    if (options_.keyFilterFirst) {
        options_.keyFilterFirst(key);
        if (key == 0)
            return;
    }
    FilterKeyByType(box(i), layout_.box(i).DataType, key, options_.clean.baseDataBuild);
}

void HeaderBoxPanel::onChange(int i)
{
    if (suppressChange_)
        return;
    setChecked(i, false);
    // Cleaning and digit limiting may rewrite the text, which would call this handler again. The
    // flag is lifted before boxChanged goes out, so listeners see the cleaned text and their own
    // edits are handled as normal changes.
    suppressChange_ = true;
    const HeaderBoxLayout& l = layout_.box(i);
    FTextBox* b = box(i);
    CleanTextByType(b, l.DataType, options_.clean);
    int whole = 0, decimals = 0;
    if (options_.numbers.boxLimits(l.DataType, l.IntLength, l.DeciLength, whole, decimals))
        LimitNumberDigits(b, whole, decimals);
    suppressChange_ = false;
    emit boxChanged(i);
}

void HeaderBoxPanel::showLookupButton(int i)
{
    if (!sharedButton_ || !box(i) || !box(i)->Enabled())
        return;
    if (!layout_.box(i).HelpFlag) {
        // Unsetting the index along with hiding the button keeps a stray press from opening the
        // lookup of the box served before.
        sharedButton_->setProperty("boxIndex", QVariant());
        sharedButton_->hide();
        return;
    }
    FTextBox* b = box(i);
    sharedButton_->resize(std::max(b->height(), 16), b->height());
    sharedButton_->move(b->x() + b->width(), b->y());
    sharedButton_->setProperty("boxIndex", i);
    sharedButton_->show();
    // The shared button is created before the boxes build() makes, so it would otherwise lie
    // beneath them.
    sharedButton_->raise();
}

void HeaderBoxPanel::hideLookupButtons()
{
    if (sharedButton_)
        sharedButton_->hide();
}

void HeaderBoxPanel::focusBox(int i)
{
    if (FTextBox* b = box(i))
        b->textField()->setFocus();
}

void HeaderBoxPanel::openLookup(int i)
{
    const HeaderBoxLayout& l = layout_.box(i);
    if (!hasBox(i) || !l.HelpFlag || !lookup)
        return;
    // A box that takes no typing (a document browsed, a locked field) takes no
    // choice either: its button stays inert.
    if (!box(i)->Enabled())
        return;
    // A lookup window takes the focus and so triggers the check for leaving the box. The flag lets
    // checkBox() pass that one departure; it is cleared below in case no departure used it up.
    lookupActive_ = true;
    QString code, name;
    const bool chosen = lookup(i, {l.HelpType, l.HelpCode, text(i).trimmed()}, code, name);
    lookupActive_ = false;
    if (chosen && !code.isEmpty()) {
        // Written as a change, then checked at once as a typed value is when
        // its box is left: a choice takes effect (or is refused) before the
        // clerk goes on, whichever way the focus then leaves the box.
        if (l.ShowCodeName == 1) {
            // Set directly instead of through writeText(), so that onChange() marks the box
            // unchecked and the check below really runs.
            box(i)->setText(name);
            setTag(i, code);
        } else {
            box(i)->setText(code);
            setTag(i, name);
        }
        if (options_.checkOnLeave && (l.JudgeTime == 0 || l.JudgeTime == 1) && !checkBox(i))
            return;   // refused: its message said so, the focus is back in the box
    }
    focusBox(i);
}

bool HeaderBoxPanel::failCheck(int i, const QString& message, int icon)
{
    // The message is shown while the caller's checking_ guard is still set, so the focus changes
    // it causes start no second check. Focus returns to the box only after the message closes.
    ShowMsg(options_.messageTitle, message, kMsgOk, icon, form_);
    focusBox(i);
    return false;
}

// Returns true when the box may be left as it is and false when it is refused or a check is
// already in progress. An accepted value may be rewritten in its final form, gets its tag and is
// passed to applyValue.
bool HeaderBoxPanel::checkBox(int i)
{
    if (!hasBox(i))
        return true;
    if (lookupActive_) {
        lookupActive_ = false;
        return true;
    }
    // Tested before the checked flag, because an untouched date box counts as checked and would
    // otherwise slip through empty.
    if (i == options_.dateBox && text(i).trimmed().isEmpty()) {
        hideLookupButtons();
        // A box left for a message or question of the form's own (a modal
        // window took the focus) says nothing: that window speaks first.
        if (!box(i)->Enabled() || checking_ || QApplication::activeModalWidget())
            return false;
        checking_ = true;
        // Clears the flag on every way out, exceptions included.
        struct Reset
        {
            bool& flag;
            ~Reset() { flag = false; }
        } reset {checking_};
        return failCheck(i, options_.dateEmptyMessage, kIconError);
    }
    if (isChecked(i)) {
        hideLookupButtons();
        return true;
    }
    if (checking_)
        return false;   // a message of this check is open: focus moves are no answers
    checking_ = true;
    struct Reset
    {
        bool& flag;
        ~Reset() { flag = false; }
    } reset {checking_};

    const HeaderBoxLayout& l = layout_.box(i);
    const QString typed = text(i).trimmed();
    if (!typed.isEmpty()) {
        if (l.JudgeType == 1 && !l.JudgeBase.isEmpty() && conn_) {
            QString sql = l.JudgeBase;
            // In the stored statement @ stands for the typed text and $ for the operator code.
            // adjustCheck may alter both the statement and the markers before they are bound as
            // parameters.
            QHash<QChar, QVariant> markers {{QLatin1Char('@'), typed}, {QLatin1Char('$'), options_.operatorCode}};
            if (adjustCheck)
                adjustCheck(i, sql, markers);
            const BoundQuery q = bindStoredMarkers(sql, markers);
            QString code, name;
            try {
                const RecordSet rs = RunBoxCheck(*conn_, q.sql, q.params);
                // No row means the value is refused. The form's own message comes first, and the
                // layout's is used if that one is empty.
                if (rs.isEmpty()) {
                    const QString own = checkFailedMessage ? checkFailedMessage(i) : QString();
                    return failCheck(i, own.isEmpty() ? l.ErrorMessage : own, kIconError);
                }
                const Row r = rs.first();
                if (!l.FieldCode.isEmpty())
                    code = r.string(l.FieldCode).trimmed();
                if (!l.FieldName.isEmpty())
                    name = r.string(l.FieldName).trimmed();
            } catch (const DbError& e) {
                // A broken stored check is reported, never taken as passed.
                return failCheck(i, e.text(), kIconError);
            }
            // ShowCodeName 1 shows the name and keeps the code as the tag; any other value does
            // the reverse. For a row with code C01 and name North, 1 puts North in the box and C01
            // in the tag. A column the layout does not name leaves its side unchanged.
            const QString shown = l.ShowCodeName == 1 ? name : code;
            const QString kept = l.ShowCodeName == 1 ? code : name;
            const QString shownColumn = l.ShowCodeName == 1 ? l.FieldName : l.FieldCode;
            const QString keptColumn = l.ShowCodeName == 1 ? l.FieldCode : l.FieldName;
            if (!shownColumn.isEmpty())
                writeText(i, shown);
            if (!keptColumn.isEmpty())
                setTag(i, kept);
        } else if (l.JudgeType == 2) {
            const std::optional<QDate> date = parseDateText(typed);
            if (!date) {
                // The closing bracket after today's date is added here, so the opening one has to
                // come with badDateWords.
                return failCheck(i, options_.badDateWords + dateText(QDate::currentDate()) + QStringLiteral(")"),
                                 kIconError);
            }
            QString written = dateText(*date);
            // A year before 1900 becomes 1900 with the same month and day;
            // 29 February, which 1900 lacks, becomes the 28th.
            if (date->year() < 1900) {
                // For 29 February 1896 lastDay is 28, giving 28 February 1900; 31 December 1899
                // simply becomes 31 December 1900.
                const int lastDay = QDate(1900, date->month(), 1).daysInMonth();
                written = dateText(QDate(1900, date->month(), qMin(date->day(), lastDay)));
            }
            writeText(i, written);
        } else if (l.JudgeType == 3 && codingSchemeCheck) {
            // No message is shown here on refusal; only the focus goes back to the box.
            if (!codingSchemeCheck(i, typed)) {
                focusBox(i);
                return false;
            }
        }
    } else {
        // An emptied box is accepted without a check, but must not keep the code or name of its
        // former value.
        setTag(i, QString());
    }
    hideLookupButtons();
    // Marked before applyValue runs, so a value is applied once and later checks return early
    // until the text changes. checking_ is still set during the callback, so a focus move it
    // causes does not start the check of another changed box.
    setChecked(i, true);
    if (applyValue)
        applyValue(i);
    return true;
}

// Stops at the first box refused, so the user deals with one message at a time. Boxes already
// checked pass at once, except an empty date box, which is reported again.
bool HeaderBoxPanel::checkAll()
{
    checkingAll_ = true;
    struct Reset
    {
        bool& flag;
        ~Reset() { flag = false; }
    } reset {checkingAll_};
    for (int i = 0; i <= layout_.boxCount; ++i) {
        if (!hasBox(i))
            continue;
        const int when = layout_.box(i).JudgeTime;
        if ((when == 0 || when == 2) && !checkBox(i))
            return false;
    }
    return true;
}

}   // namespace qorv
