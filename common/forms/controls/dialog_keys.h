#pragma once

// The 确定 and 取消 keys of a dialog in a row of their own at the foot of its layout, at the
// row's right end: 确定 accepts the dialog, 取消 rejects it.
//
//   const OkCancelKeys keys = addOkCancelRow(*this, *layout);
//   QdCommand = keys.ok;
//   QxCommand = keys.cancel;
//
// A dialog whose keys differ says so in OkCancelRowOptions: other captions, object names, keys
// that Enter never presses, a key the dialog connects itself; a row that stands in a grid's cell
// is made by okCancelKeys() and placed by the dialog:
//
//   const OkCancelKeys keys = addOkCancelRow(*this, *layout, {.plainKeys = true, .okAccepts = false});
//   connect(keys.ok, &QPushButton::clicked, this, &Dialog::save);   // 确定 saves first

#include <QString>

class QBoxLayout;
class QDialog;
class QHBoxLayout;
class QPushButton;

namespace qorv {

struct OkCancelKeys
{
    QPushButton* ok = nullptr;       // "确定(&O)"
    QPushButton* cancel = nullptr;   // "取消(&C)"
    QHBoxLayout* row = nullptr;      // the row that holds them
};

struct OkCancelRowOptions
{
    QString okCaption = QStringLiteral("确定(&O)");
    QString cancelCaption = QStringLiteral("取消(&C)");
    // The keys' object names; empty: the key is given none.
    QString okName {}, cancelName {};
    // Neither key becomes the dialog's default when it has the focus: Enter presses neither.
    bool plainKeys = false;
    // 确定 accepts and 取消 rejects the dialog; false: the dialog connects that key itself.
    bool okAccepts = true, cancelRejects = true;
};

// Keys named `okName` and `cancelName` that Enter presses neither of and that the dialog connects
// both itself (its 确定 checks first, its 取消 empties what it hands back, or keeps its own keys).
OkCancelRowOptions selfConnectedKeys(const QString& okName, const QString& cancelName);

// The keys in their row, the row not yet in a layout.
OkCancelKeys okCancelKeys(QDialog& dialog, const OkCancelRowOptions& options = {});

// The keys' row added at the foot of `layout`.
OkCancelKeys addOkCancelRow(QDialog& dialog, QBoxLayout& layout, const OkCancelRowOptions& options = {});

}   // namespace qorv
