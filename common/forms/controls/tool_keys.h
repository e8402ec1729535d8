#pragma once

// The suite's toolbars of text keys, as every toolbar window has them: the
// toolbar built from a table of keys (the keys several windows show alike
// named once), a key found by its name, a shortcut that acts only while its
// key is shown and enabled, and the empty place a hidden key leaves.
//
//   addToolKeys(Tlb_Action, {{"dy", "打印", "点击或按Ctrl+P打印"}, {nullptr}, {"fh", "退出"}},
//               this, [this](const QString& k) { runKey(k); });
//   addKeyShortcut(this, QKeySequence(Qt::CTRL | Qt::Key_X), toolKey(Tlb_Action, "fh"), [this] { close(); });

#include <QString>

#include <functional>
#include <initializer_list>

class QAction;
class QKeyEvent;
class QKeySequence;
class QObject;
class QToolBar;
class QWidget;

namespace qorv {

// One key of a toolbar: the action's object name, its caption and its tip.
// An entry without a name stands for a separator.
struct ToolKey
{
    const char* key = nullptr;
    const char* caption = nullptr;
    const char* tip = "";
};

// The keys the grid windows' toolbars share, as they show them.
inline constexpr ToolKey kPrintKey {"dy", "打印", "点击或按Ctrl+P打印"};
inline constexpr ToolKey kPreviewKey {"yl", "预览"};
inline constexpr ToolKey kHelpKey {"bz", "帮助", "点击或按F1帮助"};
inline constexpr ToolKey kCloseKey {"fh", "退出", "点击或按Ctrl+X退出"};

// A toolbar of text keys (no icons) named `name`, the kind every toolbar window has.
QToolBar* textToolBar(QWidget* parent, const QString& name);

// Adds the keys to the bar in their order. When `run` is given, a triggered
// key calls it with the key's name (connected in `context`).
void addToolKeys(QToolBar* bar, std::initializer_list<ToolKey> keys, QObject* context = nullptr,
                 std::function<void(const QString&)> run = {});

// The key of the bar with that object name; nullptr when the bar has none.
QAction* toolKey(const QToolBar* bar, const QString& name);

// Whether `key` acts: it is there, shown and enabled.
bool keyActs(const QAction* key);

// While `key` is hidden its place on `bar` stays empty: a blank as wide as the key's button
// stands where it stood, so that no key beside it moves under the mouse. The blank takes no
// focus and no click, and the hidden key acts on no shortcut (keyActs). A key a window does not
// have is never put on the bar, and leaves no place.
void keepPlaceWhenHidden(QToolBar* bar, QAction* key);

// A shortcut of the window that runs only while `key` is shown and enabled.
void addKeyShortcut(QWidget* window, const QKeySequence& sequence, QAction* key, std::function<void()> run);
// The same with the key found by `find` each time the shortcut is pressed.
void addKeyShortcut(QWidget* window, const QKeySequence& sequence, std::function<QAction*()> find,
                    std::function<void()> run);

// The keys an in-place editing window leaves alone: Esc belongs to the
// editor (it never closes the window past the save) and the apostrophe is
// never typed anywhere.
bool isEditorOnlyKey(const QKeyEvent* e);

}   // namespace qorv
