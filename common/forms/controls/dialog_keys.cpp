/*
 * Makes rows of push buttons and, for an OK and Cancel pair, connects them to the end of the
 * window. The work runs in layers: namedKeys makes the buttons, keyRowOf lays them in a row or
 * column, and addKeyRow puts that into a layout. The OK and Cancel functions build on the same
 * path, and the preset functions only fill in options for them.
 */
#include "common/forms/controls/dialog_keys.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace qorv {

namespace {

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
    // Options not named here keep their defaults, so the cancel key has its usual caption and
    // neither key gets an object name.
    return {.okCaption = QStringLiteral("保存(&S)"),
            .okAccepts = false,
            .cancelRejects = false,
            .at = KeysAt::Start,
            .column = true};
}

QList<QPushButton*> namedKeys(QWidget& window, const KeyRowOptions& options)
{
    QList<QPushButton*> keys;
    for (const NamedKey& k : options.keys) {
        auto* b = new QPushButton(k.caption, &window);
        if (!k.name.isEmpty())
            b->setObjectName(k.name);
        // In a dialog a push button is auto-default from the start, and Enter presses it while it
        // has the focus; turning that off leaves Space and the mouse.
        if (options.plainKeys)
            b->setAutoDefault(false);
        if (options.width > 0)
            b->setFixedWidth(options.width);
        if (options.noFocus)
            b->setFocusPolicy(Qt::NoFocus);
        keys << b;
    }
    return keys;
}

KeyRow keyRowOf(QWidget& window, const KeyRowOptions& options)
{
    // The buttons belong to `window` at once, but the row has no parent until the caller adds it
    // to a layout.
    KeyRow keys {namedKeys(window, options), nullptr};
    keys.row = options.column ? static_cast<QBoxLayout*>(new QVBoxLayout) : new QHBoxLayout;
    // End and Start each add one stretch on opposite sides of the keys; Across meets neither test,
    // so the keys share the space.
    if (options.at == KeysAt::End)
        keys.row->addStretch();
    for (QPushButton* b : keys.keys)
        keys.row->addWidget(b);
    if (options.at == KeysAt::Start)
        keys.row->addStretch();
    return keys;
}

KeyRow addKeyRow(QWidget& window, QBoxLayout& layout, const KeyRowOptions& options)
{
    const KeyRow keys = keyRowOf(window, options);
    layout.addLayout(keys.row);
    return keys;
}

OkCancelKeys okCancelKeys(QWidget& window, const OkCancelRowOptions& options)
{
    const KeyRow row =
        keyRowOf(window,
                 {.keys = {{options.okCaption, options.okName}, {options.cancelCaption, options.cancelName}},
                  .plainKeys = options.plainKeys,
                  .at = options.at,
                  .column = options.column});
    // The positions rely on the order of the list above: OK first, cancel second.
    const OkCancelKeys keys {row.keys.at(0), row.keys.at(1), row.row};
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
