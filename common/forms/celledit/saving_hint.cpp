/*
 * Builds a label with the row-saving text; the parent, when there is one, owns and deletes it.
 */
#include "common/forms/celledit/saving_hint.h"

#include <QLabel>

namespace qorv {

const QString kRowSavingHint = QStringLiteral("修改的行在离开该行或关闭窗口时自动保存");

QLabel* savingHint(QWidget* parent)
{
    auto* hint = new QLabel(kRowSavingHint, parent);
    hint->setObjectName(QStringLiteral("savingHint"));
    return hint;
}

}   // namespace qorv
