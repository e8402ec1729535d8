#include "common/forms/controls/dialog_keys.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QPushButton>

namespace qorv {

OkCancelKeys addOkCancelRow(QDialog& dialog, QBoxLayout& layout)
{
    auto* buttons = new QHBoxLayout;
    OkCancelKeys keys;
    keys.ok = new QPushButton(QStringLiteral("确定(&O)"), &dialog);
    keys.cancel = new QPushButton(QStringLiteral("取消(&C)"), &dialog);
    buttons->addStretch();
    buttons->addWidget(keys.ok);
    buttons->addWidget(keys.cancel);
    layout.addLayout(buttons);
    QObject::connect(keys.ok, &QPushButton::clicked, &dialog, &QDialog::accept);
    QObject::connect(keys.cancel, &QPushButton::clicked, &dialog, &QDialog::reject);
    return keys;
}

}   // namespace qorv
