#pragma once
// The line under a grid edited in place that has no save key: it tells the
// clerk how the edits are kept (each changed row is written when the cursor
// leaves it and when the window closes).
//
//   top->addWidget(&WglrGrid, 1);
//   top->addWidget(qorv::savingHint(this));

#include <QString>

class QLabel;
class QWidget;

namespace qorv {

extern const QString kRowSavingHint;   // "修改的行在离开该行或关闭窗口时自动保存"

QLabel* savingHint(QWidget* parent);

}   // namespace qorv
