#pragma once

// What the report windows and the list windows of their own share with the document list window:
// a toolbar key that runs by its name (or a table of them with their shortcuts), the title band,
// the one-shot timer that starts a query after the dialog's OK (so the window is painted first),
// the close that unloads the window's query dialog and keeps the grid's column widths, and how a
// cell of a listed row is read as a number.

#include "common/forms/controls/tool_keys.h"

#include <QHash>
#include <QKeySequence>
#include <QString>

#include <functional>
#include <initializer_list>
#include <optional>

class QAction;
class QDialog;
class QHBoxLayout;
class QLabel;
class QObject;
class QTimer;
class QToolBar;
class QVariant;
class QWidget;

namespace qorv {

class LayoutGrid;

// A key "name" on the toolbar (its tip as setKeyTip() gives it), kept in `keys`;
// a click runs `run` with the name.
QAction* addListKey(QToolBar& bar, QHash<QString, QAction*>& keys, const QString& name, const QString& caption,
                    const QString& tip, const std::function<void(const QString& name)>& run);

// The keys in their order, each added as addListKey() adds it with `run`; a key with a shortcut
// is handed with its action and sequence to `withShortcut`, where given, which gives the window
// its shortcut (the window's own rule of what the keyboard runs).
void addListKeys(
    QToolBar& bar, QHash<QString, QAction*>& keys, std::initializer_list<ToolKey> list,
    const std::function<void(const QString& name)>& run,
    const std::function<void(QAction* key, const QKeySequence& sequence, const QString& name)>& withShortcut = {});

// The title band of a list window of its own: the band "Pic_Title" on `window` with its row, and
// the title "Lab_Title" on it, bold at 1.4 times the font's size; the caller places the title and
// what stands beside it in the row.
struct ListTitleBand
{
    QWidget* band = nullptr;
    QHBoxLayout* row = nullptr;
    QLabel* title = nullptr;
};
ListTitleBand listTitleBand(QWidget* window, const QString& text);

// A single-shot timer of 1 ms owned by `owner` that runs `tick`.
QTimer* queryTimer(QObject* owner, const std::function<void()>& tick);

// The window closes: its dialog really unloads (UnloadCheck ticked, so the next opening starts
// with the boxes as at load) and the grid's widths are saved (a failure only loses them).
void closeListParts(QDialog* queryDialog, const LayoutGrid& grid);

// A cell of a listed row as a number: a stored number as it is, a text (a column a view keeps as
// text) by its leading number, NULL as none. A number never goes through its text.
std::optional<double> storedNumber(const QVariant& v);

}   // namespace qorv
