#pragma once

// HeaderBoxPanel: the header boxes of a card, document or condition dialog,
// driven by a text group of Xt_text_input.
//
// The panel creates (or takes over from the form) one FTextBox per box index
// that has a layout row, with its caption label and lookup button, places
// them at their twips positions, orders the Tab key by TabIndex, and then
// handles what the user does in them:
//  - keys pass the key filter of the box's data type; the apostrophe is
//    swallowed; Enter moves on as Tab does; F2 opens the lookup;
//  - every change cleans the text by type and limits its digits (types 8 to
//    12 by the login's number formats, others by the layout's lengths);
//  - leaving a box runs its check (Judge_Time 0 or 1): 1 the stored check
//    query with the box's text and the operator code as bound parameters,
//    2 a date, written back as "yyyy-mm-dd", 3 the coding scheme (a hook);
//  - checkAll() runs the checks that belong to saving (Judge_Time 0 or 2).
// Each box's tag keeps the other half of its code and name.
//
// A library's form makes the panel from the library's frame, which gives the
// number formats, the operator code, the message title and the library's
// clean-up variant; the form names only its text group and its own choices:
//
//   HeaderBoxPanel header(frame, "1208", this, {.sharedLookupButton = true, .enterLimit = 15});
//   lookups.serve(header);                   // F2 and "..." open the library's lookups
//   header.applyValue = [this](int box) { if (box == 1) warehouseChosen(); };
//   ...
//   if (!header.checkAll()) return;          // before saving
//   const QString warehouse = header.tag(1);
//
// Boxes designed on the form are bound before the layout is read:
//
//   HeaderBoxPanel query(frame, this, {.placeBoxes = false});
//   query.bindBox(0, ui.numberBox, ui.numberLabel);
//   query.load("Gy_MaterialQuery");

#include "common/forms/controls/key_filters.h"
#include "common/forms/frame/number_formats.h"
#include "common/forms/layout/text_layout.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVector>

#include <functional>
#include <memory>

class QAbstractButton;
class QLabel;
class QPushButton;
class QWidget;

namespace qorv {

class Connection;
class FTextBox;
class LibraryFrame;

// What a form chooses of the panel's behaviour.
struct HeaderBoxForm
{
    // Create the boxes and move them to the layout's places (document
    // headers). Off: the form binds its designed boxes and the layout gives
    // behaviour only (no geometry, visibility or enabling).
    bool placeBoxes = true;
    // One lookup button moved beside the focused box instead of one per box.
    bool sharedLookupButton = false;
    // Enter moves on while the box's TabIndex is below this.
    int enterLimit = 1000;
    // The Tab order as a design of boxes made in index order takes the layout's TabIndex: each
    // value from 0 to the highest box index in turn moves its boxes (the lower index first) to
    // that place; a TabIndex above the highest box index is not applied, its box keeps its place.
    // Off: the boxes by ascending TabIndex, whatever its value.
    bool tabIndexUpToLastBox = false;
    // Leaving a box checks it (Judge_Time 0 or 1). Off: boxes are checked
    // only by checkAll() when the form confirms or saves.
    bool checkOnLeave = true;
    // A box that receives the focus gets its caret after its last character
    // (instead of its text selected).
    bool caretAtEndOnFocus = false;
    // The document's date box: every check of it (on leaving, at saving)
    // refuses an empty text, changed or not: enabled with `dateEmptyMessage`
    // and the focus back in the box, disabled without a message.
    int dateBox = -1;
    QString dateEmptyMessage = {};
    // The words of a date check's refusal before today's date in the pattern.
    QString badDateWords = QStringLiteral("日期格式不正确!(格式:");
    // A window's own filter every key typed into a box meets before the filter of the box's data
    // type; a key it sets to 0 goes no further. None: the data type's filter alone.
    std::function<void(qint16& key)> keyFilterFirst = {};
};

struct HeaderBoxOptions : HeaderBoxForm
{
    // The login's digit settings for data types 8 to 12.
    NumberFormats numbers;
    // Bound in place of "$" in check queries.
    QString operatorCode;
    // Caption of the check messages.
    QString messageTitle;
    // The library's clean-up variant (see key_filters.h).
    CleanOptions clean;

    // The frame's number formats, operator code, message title and its
    // library's clean-up variant, with the form's choices.
    static HeaderBoxOptions of(const LibraryFrame& frame, const HeaderBoxForm& form = {});
};

// What a lookup is asked for.
struct HeaderLookup
{
    int helpType = 0;
    QString helpCode;
    QString text;   // the box's trimmed text
};

class HeaderBoxPanel : public QObject
{
    Q_OBJECT
public:
    // `form` is the parent of the boxes, labels and buttons the panel creates.
    explicit HeaderBoxPanel(QWidget* form, const HeaderBoxOptions& options = {});
    // The panel of a library's form: options from the frame
    // (HeaderBoxOptions::of); the frame's current connection is kept for
    // load() and the check queries. Throws DbError when the frame has none.
    HeaderBoxPanel(LibraryFrame& frame, QWidget* form, const HeaderBoxForm& formOptions = {});
    // The same, reading the text group at once (for boxes the panel creates).
    // Throws LayoutError or DbError.
    HeaderBoxPanel(LibraryFrame& frame, const QString& textGroupCode, QWidget* form,
                   const HeaderBoxForm& formOptions = {});
    ~HeaderBoxPanel() override;

    // A box the form designed itself (and optionally its label and lookup
    // button); call before load()/build().
    void bindBox(int index, FTextBox* box, QLabel* label = nullptr, QAbstractButton* lookupButton = nullptr);

    // LoadTextLayout and build(). Throws LayoutError or DbError. The
    // connection is kept for the check queries and must outlive the panel.
    void load(Connection& conn, const QString& textGroupCode);
    // The same on the connection the panel was made with (from a frame).
    void load(const QString& textGroupCode);
    // Builds the boxes of a layout already read.
    void build(const TextLayout& layout, Connection* conn);

    const TextLayout& layout() const { return layout_; }
    // The highest box index: boxes run from 0 to boxCount() inclusive.
    int boxCount() const { return layout_.boxCount; }
    bool hasBox(int i) const { return layout_.hasBox(i) && box(i) != nullptr; }
    FTextBox* box(int i) const;
    QLabel* label(int i) const;
    QAbstractButton* lookupButton(int i) const;
    // Shows the lookup button of each box whose row has a lookup or the calendar (the buttons a
    // form bound stay hidden until then); a box out of sight keeps its button hidden. Nothing with
    // a shared lookup button.
    void showLookupButtons();
    // The boxes in Tab order.
    QVector<int> tabOrder() const { return tabOrder_; }
    // A control of the form's own takes its Tab stop right before box i, the boxes keeping their
    // order around it (nothing when the panel has no box i).
    void orderBefore(QWidget* control, int i);
    // A control of the form's own (a tick box, the list, a key) takes the Tab position `tabIndex`
    // among the boxes' TabIndex, as its window's design places it; Enter on it moves on as in a
    // box while `tabIndex` is below the enter limit, else reaches the control. Kept across builds.
    void placeAt(QWidget* control, int tabIndex);
    // Box i's lookup button takes the focus at the Tab position `tabIndex` in the same way
    // (without: a lookup button takes no focus). Kept across builds.
    void placeLookupButtonAt(int i, int tabIndex);

    // Box i takes at most `length` characters (its column's length; 0: no limit of its own),
    // the smaller of this and the layout's TextLength where both are set. Kept across builds.
    void limitToColumn(int i, int length);

    // Text and tag. setText writes as the program does: it does not count as
    // a change by the user (the box stays checked).
    QString text(int i) const;
    void setText(int i, const QString& text);
    QString tag(int i) const;
    void setTag(int i, const QString& tag);
    // Empties every box from `first` on (tag, then text, as a change).
    void clearBoxes(int first = 0);
    // Empties every box as the program writes (tag and text; no change by the user): the boxes
    // keep their check state, or with `markChecked` each counts as checked.
    void emptyBoxes(bool markChecked = false);

    // True while the box's value has passed its check and not changed since.
    bool isChecked(int i) const;
    void setChecked(int i, bool checked);

    // The box's check. True when the value may stay; false after its message
    // was shown and the focus was put back into the box.
    bool checkBox(int i);
    // Checks every box whose Judge_Time is 0 or 2, in index order; stops at
    // the first that fails.
    bool checkAll();
    // True while checkAll() runs: a value accepted then is the saved one, and a form's
    // applyValue does not refill other boxes or lines from it.
    bool checkingAll() const { return checkingAll_; }
    // Opens the box's lookup (F2, the lookup button).
    void openLookup(int i);
    // Enter moves on from boxes whose TabIndex is below `limit` (a form whose
    // limit follows its current page).
    void setEnterLimit(int limit) { options_.enterLimit = limit; }
    int enterLimit() const { return options_.enterLimit; }

    // --- hooks of the form ------------------------------------------------
    // The lookup window: true with a code (and name) chosen.
    std::function<bool(int box, const HeaderLookup& ask, QString& code, QString& name)> lookup;
    // A box's lookup button pressed, before its lookup: false stops it (the hook has said why).
    // F2 in the box is not asked.
    std::function<bool(int box)> buttonPressed;
    // After a box's value was accepted (empty or checked).
    std::function<void(int box)> applyValue;
    // When the focus leaves a box, before its check on leaving: a form completes a typed
    // text here (a short document number by its numbering rule).
    std::function<void(int box)> leaving;
    // Check rule 3: true when the text is a valid code of the coding scheme;
    // shows its own message when not. Without a hook the rule passes.
    std::function<bool(int box, const QString& text)> codingSchemeCheck;
    // Adjusts a check query before it runs: append a condition, add markers
    // (for example '#' with a number) to the values bound by character.
    std::function<void(int box, QString& sql, QHash<QChar, QVariant>& markers)> adjustCheck;
    // The message of a check query that found nothing, in place of the layout's (a form whose
    // box checks another source than its layout row says); empty: the layout's.
    std::function<QString(int box)> checkFailedMessage;

signals:
    // A box's text was changed by the user (after its clean-up).
    void boxChanged(int box);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // A Tab stop of the form's own among the boxes: a control, or box `box`'s lookup button.
    struct PlacedStop
    {
        QPointer<QWidget> control;
        int box = -1;
        int tabIndex = 0;
    };
    QWidget* placedControl(const PlacedStop& stop) const;
    // The boxes and the placed stops chained for Tab by their positions.
    void orderTabStops();
    struct Box;
    void wireBox(int i);
    void onChange(int i);
    void onKeyPress(int i, qint16& key);
    void onKeyDown(int i, qint16& key);
    void showLookupButton(int i);
    void hideLookupButtons();
    void focusBox(int i);
    bool failCheck(int i, const QString& message, int icon);
    void writeText(int i, const QString& text);

    QWidget* form_;
    HeaderBoxOptions options_;
    std::shared_ptr<Connection> keptConn_;   // the frame's connection, kept open
    Connection* conn_ = nullptr;
    TextLayout layout_;
    QVector<Box*> boxes_;
    QHash<int, int> columnLimits_;   // limitToColumn
    QPushButton* sharedButton_ = nullptr;
    QVector<int> tabOrder_;
    QVector<PlacedStop> placed_;
    bool suppressChange_ = false;
    bool lookupActive_ = false;
    bool checking_ = false;
    bool checkingAll_ = false;
};

}   // namespace qorv
