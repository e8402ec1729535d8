#pragma once

// The 确定 and 取消 keys of a dialog in a row of their own at the foot of its layout, at the
// row's right end: 确定 accepts the dialog, 取消 rejects it.
//
//   const OkCancelKeys keys = addOkCancelRow(*this, *layout);
//   QdCommand = keys.ok;
//   QxCommand = keys.cancel;

class QBoxLayout;
class QDialog;
class QPushButton;

namespace qorv {

struct OkCancelKeys
{
    QPushButton* ok = nullptr;       // "确定(&O)"
    QPushButton* cancel = nullptr;   // "取消(&C)"
};

OkCancelKeys addOkCancelRow(QDialog& dialog, QBoxLayout& layout);

}   // namespace qorv
