/*
 * Builds the pages of a tabbed close window and drives the progress display under them. The window
 * makes its pages and layout first; startCloseProgress must then precede showCloseProgress,
 * because it sets the bar's range and reveals it.
 */
#include "libs/warehouse/close_tabs.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace qorv::stockvale {

CloseTabKeys addCloseTab(QWidget& window, QTabWidget& tabs, const CloseTab& tab)
{
    auto* page = new QWidget(&tabs);
    // Runs before the three keys exist, so the callback cannot rely on them.
    QWidget* content = tab.content(*page);
    CloseTabKeys keys;
    keys.run = new QPushButton(tab.runCaption, page);
    keys.all = new QPushButton(QStringLiteral("全选"), page);
    keys.quit = new QPushButton(QStringLiteral("退出"), page);
    auto* column = new QVBoxLayout;
    for (QPushButton* b : {keys.run, keys.all, keys.quit})
        column->addWidget(b);
    column->addStretch();
    auto* row = new QHBoxLayout(page);
    row->addWidget(content, 1);
    row->addLayout(column);
    // With the window as context, Qt drops these connections when it is destroyed, so callbacks
    // capturing it are not called afterwards.
    QObject::connect(keys.run, &QPushButton::clicked, &window, tab.run);
    QObject::connect(keys.all, &QPushButton::clicked, &window, tab.all);
    QObject::connect(keys.quit, &QPushButton::clicked, &window, &QWidget::close);
    tabs.addTab(page, tab.caption);
    return keys;
}

CloseProgress addCloseProgress(QWidget& window, QTabWidget& tabs)
{
    CloseProgress p;
    p.bar = new QProgressBar(&window);
    p.bar->hide();
    p.words = new QLabel(&window);
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(&tabs);
    layout->addWidget(p.bar);
    layout->addWidget(p.words);
    return p;
}

void startCloseProgress(QProgressBar& bar, int entries)
{
    // The range comes first because QProgressBar ignores a value outside it.
    bar.setRange(0, entries);
    bar.setValue(0);
    bar.show();
}

void showCloseProgress(QProgressBar& bar, QLabel& words, int done, int total)
{
    bar.setValue(done);
    // Integer division rounds down: 2 of 3 gives 66. A total of 0 shows 0 instead of dividing by
    // zero.
    words.setText(QStringLiteral("已完成%1%").arg(total > 0 ? done * 100 / total : 0));
    words.repaint();
}

}   // namespace qorv::stockvale
