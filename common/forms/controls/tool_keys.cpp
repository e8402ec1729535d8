#include "common/forms/controls/tool_keys.h"

#include <QAction>
#include <QChildEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QShortcut>
#include <QPointer>
#include <QToolBar>
#include <QToolButton>
#include <QWidgetAction>

#include <memory>

namespace qorv {

QToolBar* textToolBar(QWidget* parent, const QString& name)
{
    auto* bar = new QToolBar(parent);
    bar->setObjectName(name);
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    return bar;
}

namespace {

const char* const kNoTip = "qorvNoTip";

// Keeps the tooltip of a toolbar's button to itself while its key has no tip of its own (a
// button shows its caption otherwise). It watches the buttons the bar makes for its keys, those
// made again when the keys are laid anew too.
class NoTipFilter : public QObject
{
public:
    explicit NoTipFilter(QToolBar& bar) : QObject(&bar)
    {
        bar.installEventFilter(this);
        for (QObject* child : bar.children())
            child->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (e->type() == QEvent::ChildAdded && watched == parent())
            static_cast<QChildEvent*>(e)->child()->installEventFilter(this);
        if (e->type() == QEvent::ToolTip)
            if (auto* button = qobject_cast<QToolButton*>(watched))
                if (QAction* a = button->defaultAction(); a && withoutTip(*a))
                    return true;
        return false;
    }

private:
    // Given no tip, and none since: Qt's own tooltip of an action is its caption.
    static bool withoutTip(const QAction& a)
    {
        if (!a.property(kNoTip).toBool())
            return false;
        QString caption = a.text();
        caption.remove(QLatin1Char('&'));
        return a.toolTip() == caption || a.toolTip().isEmpty();
    }
};

}   // namespace

void setKeyTip(QToolBar* bar, QAction* key, const QString& tip)
{
    if (!bar->property(kNoTip).toBool()) {
        bar->setProperty(kNoTip, true);
        new NoTipFilter(*bar);
    }
    key->setToolTip(tip);
    key->setProperty(kNoTip, tip.isEmpty());
}

void addToolKeys(QToolBar* bar, std::initializer_list<ToolKey> keys, QObject* context,
                 std::function<void(const QString&)> run)
{
    for (const ToolKey& k : keys) {
        if (!k.key) {
            bar->addSeparator();
            continue;
        }
        QAction* a = bar->addAction(QString::fromUtf8(k.caption));
        const QString name = QString::fromLatin1(k.key);
        a->setObjectName(name);
        setKeyTip(bar, a, QString::fromUtf8(k.tip));
        if (run)
            QObject::connect(a, &QAction::triggered, context ? context : bar, [run, name] { run(name); });
    }
}

QAction* toolKey(const QToolBar* bar, const QString& name)
{
    for (QAction* a : bar->actions())
        if (a->objectName() == name)
            return a;
    return nullptr;
}

bool keyActs(const QAction* key) { return key && key->isVisible() && key->isEnabled(); }

namespace {

// The blank that holds a hidden key's place: as large as the key's button would be, painting
// nothing, taking no focus and letting clicks through to the bar.
class KeyPlace : public QWidget
{
public:
    KeyPlace(QToolBar* bar, QAction* key) : QWidget(bar), bar_(bar), key_(key)
    {
        setFocusPolicy(Qt::NoFocus);
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }
    QSize sizeHint() const override
    {
        const QWidget* button = bar_ && key_ ? bar_->widgetForAction(key_) : nullptr;
        return button ? button->sizeHint() : QSize(0, 0);
    }
    QSize minimumSizeHint() const override { return sizeHint(); }

private:
    QPointer<QToolBar> bar_;
    QPointer<QAction> key_;
};

}   // namespace

void keepPlaceWhenHidden(QToolBar* bar, QAction* key)
{
    // The blank is made the first time the key is hidden, right after the key, and is shown
    // exactly while the key is not.
    auto place = std::make_shared<QPointer<QAction>>();
    const auto follow = [bar, key, place] {
        if (!*place) {
            if (key->isVisible())
                return;
            const QList<QAction*> keys = bar->actions();
            const qsizetype at = keys.indexOf(key);
            if (at < 0)
                return;
            *place = bar->insertWidget(at + 1 < keys.size() ? keys.at(at + 1) : nullptr, new KeyPlace(bar, key));
            (*place)->setObjectName(key->objectName() + QStringLiteral("_place"));
        }
        (*place)->setVisible(!key->isVisible());
    };
    QObject::connect(key, &QAction::visibleChanged, bar, follow);
    follow();
}

void addKeyShortcut(QWidget* window, const QKeySequence& sequence, QAction* key, std::function<void()> run)
{
    addKeyShortcut(window, sequence, std::function<QAction*()>([key] { return key; }), std::move(run));
}

void addKeyShortcut(QWidget* window, const QKeySequence& sequence, std::function<QAction*()> find,
                    std::function<void()> run)
{
    auto* shortcut = new QShortcut(sequence, window);
    QObject::connect(shortcut, &QShortcut::activated, window, [find = std::move(find), run = std::move(run)] {
        if (keyActs(find()))
            run();
    });
}

bool isEditorOnlyKey(const QKeyEvent* e) { return e->key() == Qt::Key_Escape || e->text() == QLatin1String("'"); }

}   // namespace qorv
