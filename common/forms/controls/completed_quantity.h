#pragma once

// The completed-quantity dialog ("完成") a finish of a work order's step and a completion of an
// outsourcing order's line ask before they write: the box LrText under "完成数量:" holds the
// quantity proposed, written as a plain number; QdCommand "确定(&O)" accepts it, QxCommand
// "取消(&C)" and the close box reject it. Only the digits, the point and Backspace reach the
// box, a full-width digit or point as its ASCII one (a text typed or pasted with anything else
// is refused whole), so neither a minus sign
// nor a letter stands in it; points may be typed more than once. Enter in the box moves the
// focus to the next control as Tab does and accepts nothing. After 确定, quantity() is the
// number the trimmed text begins with ("12.5" 12.5, "1.2.3" 1.2, empty 0).
//
//   CompletedQuantityDialog q(QStringLiteral("frmWCSL"), proposed, this);
//   if (execModal(q) == QDialog::Accepted) write(q.quantity());
//
// The date and time the caller writes with the quantity is the caller's window's, never this
// dialog's.

#include <QDialog>

class QLineEdit;

namespace qorv {

class CompletedQuantityDialog : public QDialog
{
    Q_OBJECT
public:
    // `name` is the dialog's object name, the one of the window that asks.
    CompletedQuantityDialog(const QString& name, double proposed, QWidget* parent = nullptr);
    double quantity() const;

    QLineEdit* LrText = nullptr;
};

}   // namespace qorv
