/*
 * Builds the dialog that asks for a quantity and reads it back as a number. The constructor puts a
 * validator and the Enter filter on the one box, and the OK and Cancel row ends the dialog by
 * itself, so callers need only exec it and then read quantity().
 */
#include "common/forms/controls/completed_quantity.h"

#include "common/forms/controls/dialog_keys.h"
#include "common/forms/controls/enter_to_tab.h"
#include "common/forms/controls/key_filters.h"
#include "platform/compat/numbers.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace qorv {

CompletedQuantityDialog::CompletedQuantityDialog(const QString& name, double proposed, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(name);
    setWindowTitle(QStringLiteral("完成"));
    auto* layout = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("完成数量:"), this));
    LrText = new QLineEdit(numberText(proposed), this);
    LrText->setObjectName(QStringLiteral("LrText"));
    // Every edit must leave digits and points only: any other key is dropped.
    LrText->setValidator(numberEntryValidator(QStringLiteral("[0-9.]*"), LrText));
    // The filter takes Enter before the box sees it, so the dialog's default key is not pressed
    // from here.
    enterToTabIn(*LrText);
    row->addWidget(LrText);
    layout->addLayout(row);
    addOkCancelRow(
        *this, *layout,
        {.okName = QStringLiteral("QdCommand"), .cancelName = QStringLiteral("QxCommand"), .at = KeysAt::Across});
}

double CompletedQuantityDialog::quantity() const { return Val(LrText->text().trimmed()); }

}   // namespace qorv
