#pragma once

// The suite's toolbars of text keys, as every toolbar window has them: the
// toolbar built from a table of keys (the keys several windows show alike
// named once, in the table of the suite's standard keys), a key found by its
// name, no tooltip on a key without a tip, a shortcut that acts only while its
// key is shown and enabled, and the empty place a hidden key leaves.
//
//   addToolKeys(Tlb_Action, {kPrintKey, {}, kDeleteLineKey, kSaveKey.tipped("点击或按F6保存记录"), kCloseKey},
//               this, [this](const QString& k) { runKey(k); });
//   addKeyShortcut(this, QKeySequence(Qt::CTRL | Qt::Key_X), toolKey(Tlb_Action, "fh"), [this] { close(); });

#include <QKeyCombination>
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

// One key of a toolbar: the action's object name, its caption, its tip and its keyboard
// shortcut (none when its combined value is 0; a window gives the shortcut by its own rule of
// what the keyboard runs). An entry without a name stands for a separator.
struct ToolKey
{
    const char* key = nullptr;
    const char* caption = nullptr;
    const char* tip = "";
    QKeyCombination shortcut = QKeyCombination::fromCombined(0);

    // The same key under the name a window gives it (its "退出" named "tc").
    constexpr ToolKey named(const char* name) const
    {
        ToolKey k = *this;
        k.key = name;
        return k;
    }
    // The same key with another tip (a window of records: "点击或按F5增加记录").
    constexpr ToolKey tipped(const char* text) const
    {
        ToolKey k = *this;
        k.tip = text;
        return k;
    }
};

// The suite's standard keys, as the list, entry and master-data windows show them: name,
// caption, tip and shortcut. A window takes the key from here, under its own name where it
// names it otherwise.
inline constexpr ToolKey kPageSetupKey {"ymsz", "设置"};
inline constexpr ToolKey kPrintKey {"dy", "打印", "点击或按Ctrl+P打印", Qt::CTRL | Qt::Key_P};
inline constexpr ToolKey kPreviewKey {"yl", "预览"};
inline constexpr ToolKey kQueryKey {"cx", "查询", "点击或按Ctrl+F查询", Qt::CTRL | Qt::Key_F};
inline constexpr ToolKey kRefreshKey {"sx", "刷新"};
inline constexpr ToolKey kAddKey {"xz", "新增", "点击或按F5增加", QKeyCombination(Qt::Key_F5)};
inline constexpr ToolKey kModifyKey {"xg", "修改", "点击或按F3修改", QKeyCombination(Qt::Key_F3)};
inline constexpr ToolKey kDeleteKey {"sc", "删除", "点击或按Ctrl+D删除", Qt::CTRL | Qt::Key_D};
// The add, modify and delete keys of a window of records (a card, a base-data form), whose tips
// name the record.
inline constexpr ToolKey kAddRecordKey = kAddKey.tipped("点击或按F5增加记录");
inline constexpr ToolKey kModifyRecordKey = kModifyKey.tipped("点击或按F3修改记录");
inline constexpr ToolKey kDeleteRecordKey = kDeleteKey.tipped("点击或按Ctrl+D删除当前记录");
inline constexpr ToolKey kAddLineKey {"zh", "增行", "点击或按INSERT增行"};
inline constexpr ToolKey kDeleteLineKey {"sh", "删行", "点击或按DELETE删行"};
inline constexpr ToolKey kSaveKey {"bc", "保存", "点击或按F6保存", QKeyCombination(Qt::Key_F6)};
inline constexpr ToolKey kCancelKey {"fq", "放弃", "点击或按Ctrl+Q放弃", Qt::CTRL | Qt::Key_Q};
inline constexpr ToolKey kFirstKey {"first", "首张"};
inline constexpr ToolKey kPrevKey {"prev", "上张"};
inline constexpr ToolKey kNextKey {"next", "下张"};
inline constexpr ToolKey kLastKey {"last", "末张"};
inline constexpr ToolKey kHelpKey {"bz", "帮助", "点击或按F1帮助"};
inline constexpr ToolKey kCloseKey {"fh", "退出", "点击或按Ctrl+X退出", Qt::CTRL | Qt::Key_X};

// A toolbar of text keys (no icons) named `name`, the kind every toolbar window has.
QToolBar* textToolBar(QWidget* parent, const QString& name);

// Adds the keys to the bar in their order, each with its tip as setKeyTip() gives it. When `run`
// is given, a triggered key calls it with the key's name (connected in `context`).
void addToolKeys(QToolBar* bar, std::initializer_list<ToolKey> keys, QObject* context = nullptr,
                 std::function<void(const QString&)> run = {});

// Gives `key` of `bar` its tooltip. A key without a tip shows none: its button keeps the
// caption Qt would show in its place to itself, until the key is given a tip of its own.
void setKeyTip(QToolBar* bar, QAction* key, const QString& tip);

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
