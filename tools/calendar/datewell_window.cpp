/*
 * Builds the calendar window, links its buttons and calendar signals, and writes the chosen day as
 * text. Month and today buttons and paging in the calendar all lead to goToDate(), which moves the
 * selection, then the page, then the label. The calendar widget holds the chosen date, and no copy
 * is kept beside it.
 */
#include "tools/calendar/datewell_window.h"

#include <QCalendarWidget>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTextCharFormat>
#include <QVBoxLayout>

namespace qorv {

DatewellWindow::DatewellWindow(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("DatewellWindow"));
    setWindowTitle(QStringLiteral("万年历"));

    calendar_ = new QCalendarWidget(this);
    calendar_->setObjectName(QStringLiteral("MonthView"));
    calendar_->setLocale(QLocale(QLocale::Chinese, QLocale::China));
    calendar_->setFirstDayOfWeek(Qt::Monday);
    calendar_->setGridVisible(true);
    calendar_->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    calendar_->setMinimumDate(QDate(1900, 1, 1));
    calendar_->setMaximumDate(QDate(2100, 12, 31));
    QTextCharFormat today;
    today.setBackground(QColor(255, 230, 160));
    today.setFontWeight(QFont::Bold);
    calendar_->setDateTextFormat(QDate::currentDate(), today);

    dayLabel_ = new QLabel(this);
    dayLabel_->setObjectName(QStringLiteral("DayLabel"));
    dayLabel_->setAlignment(Qt::AlignCenter);
    QFont f = dayLabel_->font();
    f.setPointSizeF(f.pointSizeF() * 1.3);
    dayLabel_->setFont(f);

    auto* previous = new QPushButton(QStringLiteral("上月"), this);
    previous->setObjectName(QStringLiteral("PreviousMonth"));
    auto* todayButton = new QPushButton(QStringLiteral("今天"), this);
    todayButton->setObjectName(QStringLiteral("Today"));
    auto* next = new QPushButton(QStringLiteral("下月"), this);
    next->setObjectName(QStringLiteral("NextMonth"));
    auto* close = new QPushButton(QStringLiteral("关闭"), this);
    close->setObjectName(QStringLiteral("CloseButton"));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(previous);
    buttons->addWidget(todayButton);
    buttons->addWidget(next);
    buttons->addStretch();
    buttons->addWidget(close);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(dayLabel_);
    layout->addWidget(calendar_, 1);
    layout->addLayout(buttons);

    // addMonths() shortens the day where the month is too short: from 31 March one month back
    // gives 28 or 29 February, and a step forward from there gives the 28th or 29th of March, not
    // the 31st.
    connect(previous, &QPushButton::clicked, this, [this] { goToDate(selectedDate().addMonths(-1)); });
    connect(next, &QPushButton::clicked, this, [this] { goToDate(selectedDate().addMonths(1)); });
    connect(todayButton, &QPushButton::clicked, this, [this] { goToDate(QDate::currentDate()); });
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    connect(calendar_, &QCalendarWidget::selectionChanged, this, &DatewellWindow::refreshDayText);
    // Also runs when goToDate() itself turns the page. The selection is then already in the new
    // month, so the nested call finds the same date and page and the signals stop there.
    connect(calendar_, &QCalendarWidget::currentPageChanged, this, [this](int year, int month) {
        // Paging keeps the day of the month where the new month has it.
        const QDate d = selectedDate();
        const QDate first(year, month, 1);
        // With 31 January 2026 chosen, paging to February gives min(31, 28) = 28. Without the
        // limit the date would be invalid and goToDate() would ignore it.
        goToDate(QDate(year, month, qMin(d.day(), first.daysInMonth())));
    });

    // The calendar starts with today selected, so no selectionChanged comes from this call; the
    // refresh at the end of goToDate() gives the label its first text.
    goToDate(QDate::currentDate());
    resize(460, 380);
}

void DatewellWindow::goToDate(const QDate& date)
{
    if (!date.isValid())
        return;
    if (calendar_->selectedDate() != date)
        calendar_->setSelectedDate(date);
    // Needed even when the date was already selected, as the page may show another month.
    calendar_->setCurrentPage(date.year(), date.month());
    refreshDayText();
}

QDate DatewellWindow::selectedDate() const { return calendar_->selectedDate(); }

QString DatewellWindow::dayText() const { return dayLabel_->text(); }

QString DatewellWindow::describe(const QDate& date)
{
    // Ordered Monday to Sunday to match dayOfWeek(), which runs from 1 to 7: 14 February 2026 is a
    // Saturday, 6, so index 5. The date must be valid, since dayOfWeek() returns 0 for an invalid
    // one and the index would be -1.
    static const char* const weekdays[] = {"一", "二", "三", "四", "五", "六", "日"};
    return QStringLiteral("%1年%2月%3日 星期%4")
        .arg(date.year())
        .arg(date.month())
        .arg(date.day())
        .arg(QString::fromUtf8(weekdays[date.dayOfWeek() - 1]));
}

void DatewellWindow::refreshDayText() { dayLabel_->setText(describe(selectedDate())); }

}   // namespace qorv
