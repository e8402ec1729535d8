#include "common/forms/controls/dialog_keys.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QPushButton>

namespace qorv {

namespace {

QPushButton* key(QDialog& dialog, const QString& caption, const QString& name, bool plain)
{
    auto* b = new QPushButton(caption, &dialog);
    if (!name.isEmpty())
        b->setObjectName(name);
    if (plain)
        b->setAutoDefault(false);
    return b;
}

}   // namespace

OkCancelRowOptions selfConnectedKeys(const QString& okName, const QString& cancelName)
{
    return {.okName = okName, .cancelName = cancelName, .plainKeys = true, .okAccepts = false, .cancelRejects = false};
}

OkCancelKeys okCancelKeys(QDialog& dialog, const OkCancelRowOptions& options)
{
    OkCancelKeys keys;
    keys.row = new QHBoxLayout;
    keys.ok = key(dialog, options.okCaption, options.okName, options.plainKeys);
    keys.cancel = key(dialog, options.cancelCaption, options.cancelName, options.plainKeys);
    keys.row->addStretch();
    keys.row->addWidget(keys.ok);
    keys.row->addWidget(keys.cancel);
    if (options.okAccepts)
        QObject::connect(keys.ok, &QPushButton::clicked, &dialog, &QDialog::accept);
    if (options.cancelRejects)
        QObject::connect(keys.cancel, &QPushButton::clicked, &dialog, &QDialog::reject);
    return keys;
}

OkCancelKeys addOkCancelRow(QDialog& dialog, QBoxLayout& layout, const OkCancelRowOptions& options)
{
    const OkCancelKeys keys = okCancelKeys(dialog, options);
    layout.addLayout(keys.row);
    return keys;
}

}   // namespace qorv
