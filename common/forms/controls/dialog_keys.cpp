#include "common/forms/controls/dialog_keys.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace qorv {

namespace {

QPushButton* key(QWidget& window, const QString& caption, const QString& name, bool plain)
{
    auto* b = new QPushButton(caption, &window);
    if (!name.isEmpty())
        b->setObjectName(name);
    if (plain)
        b->setAutoDefault(false);
    return b;
}

// `key` ends the window: a dialog by `end` (accept or reject), another window by closing it.
void endsTheWindow(QPushButton* key, QWidget& window, void (QDialog::*end)())
{
    if (auto* dialog = qobject_cast<QDialog*>(&window))
        QObject::connect(key, &QPushButton::clicked, dialog, end);
    else
        QObject::connect(key, &QPushButton::clicked, &window, &QWidget::close);
}

}   // namespace

OkCancelRowOptions selfConnectedKeys(const QString& okName, const QString& cancelName)
{
    return {.okName = okName, .cancelName = cancelName, .plainKeys = true, .okAccepts = false, .cancelRejects = false};
}

OkCancelRowOptions pickerKeys()
{
    OkCancelRowOptions options = selfConnectedKeys(QStringLiteral("Command1"), QStringLiteral("Command2"));
    options.okCaption = QStringLiteral("确定");
    options.cancelCaption = QStringLiteral("取消");
    return options;
}

OkCancelRowOptions cardKeys()
{
    return {.okCaption = QStringLiteral("保存(&S)"),
            .okAccepts = false,
            .cancelRejects = false,
            .at = KeysAt::Start,
            .column = true};
}

OkCancelKeys okCancelKeys(QWidget& window, const OkCancelRowOptions& options)
{
    OkCancelKeys keys;
    keys.row = options.column ? static_cast<QBoxLayout*>(new QVBoxLayout) : new QHBoxLayout;
    keys.ok = key(window, options.okCaption, options.okName, options.plainKeys);
    keys.cancel = key(window, options.cancelCaption, options.cancelName, options.plainKeys);
    if (options.at == KeysAt::End)
        keys.row->addStretch();
    keys.row->addWidget(keys.ok);
    keys.row->addWidget(keys.cancel);
    if (options.at == KeysAt::Start)
        keys.row->addStretch();
    if (options.okAccepts)
        endsTheWindow(keys.ok, window, &QDialog::accept);
    if (options.cancelRejects)
        endsTheWindow(keys.cancel, window, &QDialog::reject);
    return keys;
}

OkCancelKeys addOkCancelRow(QWidget& window, QBoxLayout& layout, const OkCancelRowOptions& options)
{
    const OkCancelKeys keys = okCancelKeys(window, options);
    layout.addLayout(keys.row);
    return keys;
}

}   // namespace qorv
