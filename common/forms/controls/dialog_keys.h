#pragma once

// The 确定 and 取消 keys of a dialog in a row of their own at the foot of its layout, at the
// row's right end: 确定 accepts the dialog, 取消 rejects it.
//
//   const OkCancelKeys keys = addOkCancelRow(*this, *layout);
//   QdCommand = keys.ok;
//   QxCommand = keys.cancel;
//
// A dialog whose keys differ says so in OkCancelRowOptions: other captions, object names, keys
// that Enter never presses, a key the dialog connects itself, keys at the row's left or across
// it, or one under the other in a column; a row that stands in a grid's cell is made by
// okCancelKeys() and placed by the dialog:
//
//   const OkCancelKeys keys = addOkCancelRow(*this, *layout, {.plainKeys = true, .okAccepts = false});
//   connect(keys.ok, &QPushButton::clicked, this, &Dialog::save);   // 确定 saves first
//
// A window that is no dialog takes the same row; a key that would end a dialog closes the window:
//
//   const OkCancelKeys keys = addOkCancelRow(*this, *layout, {.okAccepts = false});   // 取消 closes
//
// Another key of the row (全清 at its left, tick boxes) is put into `row` by the window. The keys
// are made in `window`, or in a frame of it that holds them.
//
// A row of other keys (保存 and 删行, 增行 and 删行 beside a grid) is a KeyRowOptions: the keys'
// captions and object names in their order, with the same placing; the window connects each key:
//
//   const KeyRow keys = addKeyRow(*this, *layout, {.keys = {{QStringLiteral("保存"), QStringLiteral("Command1")},
//                                                            {QStringLiteral("删行"), QStringLiteral("Command2")}},
//                                                   .plainKeys = true, .at = KeysAt::Start});
//
// Keys the window lays out itself (in a grid's cells) are made by namedKeys().

#include <QList>
#include <QString>

class QBoxLayout;
class QPushButton;
class QWidget;

namespace qorv {

struct OkCancelKeys
{
    QPushButton* ok = nullptr;       // "确定(&O)"
    QPushButton* cancel = nullptr;   // "取消(&C)"
    QBoxLayout* row = nullptr;       // the row (or column) that holds them
};

// Where the keys stand in their row, by where its stretch is.
enum class KeysAt {
    End,      // the stretch before the keys: at a row's right end, a column's foot
    Start,    // the stretch after them: at a row's left end, a column's head
    Across,   // no stretch: the keys share the row's width (a column's height)
};

struct OkCancelRowOptions
{
    QString okCaption = QStringLiteral("确定(&O)");
    QString cancelCaption = QStringLiteral("取消(&C)");
    // The keys' object names; empty: the key is given none.
    QString okName {}, cancelName {};
    // Neither key becomes the dialog's default when it has the focus: Enter presses neither.
    bool plainKeys = false;
    // 确定 accepts and 取消 rejects the dialog (a window that is no dialog: the key closes it);
    // false: the window connects that key itself.
    bool okAccepts = true, cancelRejects = true;
    KeysAt at = KeysAt::End;
    // The keys one under the other, in a column beside what the window shows.
    bool column = false;
};

// One key of a row: its caption and its object name (empty: the key is given none).
struct NamedKey
{
    QString caption;
    QString name {};
};

struct KeyRowOptions
{
    QList<NamedKey> keys;   // in the row's order, which is their Tab order
    // Enter presses none of the keys when it has the focus.
    bool plainKeys = false;
    // The keys never take the focus: Tab passes them and a click leaves it where it was.
    bool noFocus = false;
    // Each key's fixed width in pixels; 0: as wide as its caption wants.
    int width = 0;
    KeysAt at = KeysAt::End;
    bool column = false;   // one under the other
};

struct KeyRow
{
    QList<QPushButton*> keys;    // in the order of the options' keys
    QBoxLayout* row = nullptr;   // the row (or column) that holds them
};

// Keys named `okName` and `cancelName` that Enter presses neither of and that the dialog connects
// both itself (its 确定 checks first, its 取消 empties what it hands back, or keeps its own keys).
OkCancelRowOptions selfConnectedKeys(const QString& okName, const QString& cancelName);

// A picker's keys: "确定" named Command1 and "取消" named Command2, without mnemonics, connected
// both by the picker (确定 hands back what is chosen, 取消 nothing), Enter pressing neither.
OkCancelRowOptions pickerKeys();

// A card's keys: "保存(&S)" and "取消(&C)" at the head of a column beside its boxes, connected both
// by the window (it saves the card, or gives up the edit).
OkCancelRowOptions cardKeys();

// The keys of `options` made in `window` (or a frame of it), in no layout: the window places them.
QList<QPushButton*> namedKeys(QWidget& window, const KeyRowOptions& options);

// The keys of `options` in their row, the row not yet in a layout; the window connects each key.
KeyRow keyRowOf(QWidget& window, const KeyRowOptions& options);

// That row added at the foot of `layout`.
KeyRow addKeyRow(QWidget& window, QBoxLayout& layout, const KeyRowOptions& options);

// The keys of `window` (a dialog or another window) in their row, the row not yet in a layout.
OkCancelKeys okCancelKeys(QWidget& window, const OkCancelRowOptions& options = {});

// The keys' row added at the foot of `layout`.
OkCancelKeys addOkCancelRow(QWidget& window, QBoxLayout& layout, const OkCancelRowOptions& options = {});

}   // namespace qorv
