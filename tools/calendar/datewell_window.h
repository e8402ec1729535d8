#pragma once

// Datewell's window: a month calendar in Chinese with today marked, buttons
// for the previous and next month and for today, and a line that names the
// chosen day with its weekday.
//
//   qorv::DatewellWindow w;
//   w.show();
//   w.goToDate(QDate(2026, 2, 14));   // w.dayText() == "2026年2月14日 星期六"

#include <QDate>
#include <QWidget>

class QCalendarWidget;
class QLabel;

namespace qorv {

class DatewellWindow : public QWidget
{
    Q_OBJECT
public:
    explicit DatewellWindow(QWidget* parent = nullptr);

    void goToDate(const QDate& date);
    QDate selectedDate() const;
    // "yyyy年M月d日 星期X" of the chosen day.
    QString dayText() const;
    QCalendarWidget* calendar() const { return calendar_; }

    static QString describe(const QDate& date);

private:
    void refreshDayText();

    QCalendarWidget* calendar_;
    QLabel* dayLabel_;
};

}   // namespace qorv
