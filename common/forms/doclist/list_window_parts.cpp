/*
 * Builds toolbar keys, a title band and a one-shot timer for list windows, and handles their
 * closing and the reading of number cells. The functions keep no state: the Qt parent passed in
 * owns what they create, and the caller keeps the hash of keys. A table of keys goes through the
 * single-key function, so both ways of adding keys behave alike.
 */
#include "common/forms/doclist/list_window_parts.h"

#include "common/forms/controls/tool_keys.h"
#include "common/forms/layout/grid_layout.h"
#include "platform/compat/numbers.h"
#include "platform/db/db_error.h"

#include <QAction>
#include <QCheckBox>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QTimer>
#include <QVariant>
#include <QToolBar>
#include <QWidget>

namespace qorv {

QAction* addListKey(QToolBar& bar, QHash<QString, QAction*>& keys, const QString& name, const QString& caption,
                    const QString& tip, const std::function<void(const QString& name)>& run)
{
    QAction* a = bar.addAction(caption);
    a->setObjectName(name);
    setKeyTip(&bar, a, tip);
    // The bar is the connection's context, so the connection ends with it; `run` and `name` are
    // copied into the lambda and may outlive the caller's arguments.
    QObject::connect(a, &QAction::triggered, &bar, [run, name] { run(name); });
    keys.insert(name, a);
    return a;
}

void addListKeys(
    QToolBar& bar, QHash<QString, QAction*>& keys, std::initializer_list<ToolKey> list,
    const std::function<void(const QString& name)>& run,
    const std::function<void(QAction* key, const QKeySequence& sequence, const QString& name)>& withShortcut)
{
    for (const ToolKey& k : list) {
        // An entry without a key name stands for a separator, and its other fields are not read.
        if (!k.key) {
            bar.addSeparator();
            continue;
        }
        const QString name = QString::fromLatin1(k.key);
        QAction* a = addListKey(bar, keys, name, QString::fromUtf8(k.caption), QString::fromUtf8(k.tip), run);
        if (k.shortcut.toCombined() != 0 && withShortcut)
            withShortcut(a, QKeySequence(k.shortcut), name);
    }
}

ListTitleBand listTitleBand(QWidget* window, const QString& text)
{
    ListTitleBand b;
    b.band = new QWidget(window);
    b.band->setObjectName(QStringLiteral("Pic_Title"));
    b.row = new QHBoxLayout(b.band);
    b.title = new QLabel(text, b.band);
    b.title->setObjectName(QStringLiteral("Lab_Title"));
    QFont f = b.title->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.4);
    b.title->setFont(f);
    return b;
}

QTimer* queryTimer(QObject* owner, const std::function<void()>& tick)
{
    auto* t = new QTimer(owner);
    t->setSingleShot(true);
    t->setInterval(1);
    QObject::connect(t, &QTimer::timeout, owner, tick);
    return t;
}

void closeListParts(QDialog* queryDialog, const LayoutGrid& grid)
{
    if (queryDialog) {
        // The box must be ticked before close(), because the dialog's close event reads it to
        // decide whether to reset its boxes.
        if (auto* unload = queryDialog->findChild<QCheckBox*>(QStringLiteral("UnloadCheck")))
            unload->setChecked(true);
        queryDialog->close();
    }
    try {
        grid.saveColWidths();
    } catch (const DbError&) {
        // The widths are a convenience; the window closes all the same.
    }
}

std::optional<double> storedNumber(const QVariant& v)
{
    if (v.isNull() || !v.isValid())
        return std::nullopt;
    switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong: return v.toDouble();
    // A text such as " 12.5 " is trimmed and read as 12.5.
    default: return Val(v.toString().trimmed());
    }
}

}   // namespace qorv
