#pragma once

// A tab page of the warehouse's close windows (the month-end close KF_FrmCheck and the opening
// close KF_FrmStartEnd): what the tab lists at the left, taking the page's width, and at the right
// a column of three keys above a stretch: the tab's run key (结帐, 恢复结帐), 全选 and 退出.
// The run key and 全选 do what the tab says; 退出 closes the window. Under the tabs the window
// shows a run's bar and its words "已完成N%" while the run lasts.
//
//   const CloseTabKeys keys = addCloseTab(*this, *tabs_,
//       {.caption = QStringLiteral("期初结帐  "), .runCaption = QStringLiteral("结帐"),
//        .content = [&](QWidget& page) { return new QListWidget(&page); },
//        .run = [this] { run(1); }, .all = [this] { selectAll(1); }});

#include <QString>

#include <functional>

class QLabel;
class QProgressBar;
class QPushButton;
class QTabWidget;
class QWidget;

namespace qorv::stockvale {

struct CloseTab
{
    QString caption;      // the tab's
    QString runCaption;   // the run key's
    // Makes in the page what the tab lists, returned to stand at the page's left.
    std::function<QWidget*(QWidget& page)> content;
    std::function<void()> run, all;   // what the run key and 全选 do
};

struct CloseTabKeys
{
    QPushButton *run = nullptr, *all = nullptr, *quit = nullptr;
};

// The page added to `tabs` of `window`, its keys made in the page in their column's order.
CloseTabKeys addCloseTab(QWidget& window, QTabWidget& tabs, const CloseTab& tab);

struct CloseProgress
{
    QProgressBar* bar = nullptr;   // hidden until a run
    QLabel* words = nullptr;
};

// The window's layout: its tabs, under them the bar of a run and its words.
CloseProgress addCloseProgress(QWidget& window, QTabWidget& tabs);

// A run begins: the bar at 0 of `entries`, shown.
void startCloseProgress(QProgressBar& bar, int entries);

// A run's progress under the tabs: the bar at `done`, its words "已完成N%" of `total` painted at
// once, so that they move while the run holds the window.
void showCloseProgress(QProgressBar& bar, QLabel& words, int done, int total);

}   // namespace qorv::stockvale
