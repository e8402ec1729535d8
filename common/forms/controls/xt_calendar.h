#pragma once

// XT_calendar: the modal calendar picker ("日历").
//
// Opens on the start text's date ("." read as "/", so 2005.3.8 is a date), or
// on the login date when the text is no date the calendar can show
// (1753-01-01 to 9999-12-31). OK, or a double click on a day, returns the day
// as "yyyy-mm-dd"; the build with the time picker returns "yyyy-mm-dd hh:mm"
// when a time other than 00:00 was set. Cancel returns an empty text. Already
// pressing any mouse button on OK or Cancel acts.
//
//   const QString day = XT_calendar::pick(form, box->Text().trimmed(), login.LoginDate);
//   if (!day.isEmpty())
//       box->setText(day);
//
// The libraries' builds differ in layout, captions, the Esc key and the time
// picker: CalendarOptions::forBuild gives each one.

#include <QDate>
#include <QDialog>
#include <QPushButton>

class QCalendarWidget;
class QLabel;
class QTimeEdit;

namespace qorv {

enum class CalendarBuild {
    Production,   // time picker, buttons one above the other, Esc closes
    Warehouse,    // buttons side by side, no Esc
    Business,     // buttons side by side, Esc closes
    Finance,      // buttons side by side, Esc closes
    Purchasing,   // buttons side by side, no Esc
    BaseData,     // OK caption "确定(&s)", no Esc
    Shell,        // narrower buttons, no Esc
};

struct CalendarOptions
{
    bool withTime = false;
    bool escCloses = true;
    QString okCaption = QStringLiteral("确定(&O)");
    bool buttonsSideBySide = false;
    // Inner size and button places in twips.
    int innerWidthTwips = 4695;
    int innerHeightTwips = 3630;
    int buttonWidthTwips = 1095;
    int okLeftTwips = 3480;
    int cancelLeftTwips = 3480;
    int okTopTwips = 2640;
    int cancelTopTwips = 3120;

    static CalendarOptions forBuild(CalendarBuild build);
};

namespace detail {
// A button that acts already when any mouse button goes down on it.
class PressButton : public QPushButton
{
    Q_OBJECT
public:
    using QPushButton::QPushButton;
signals:
    void acted();

protected:
    void mousePressEvent(QMouseEvent* event) override;
};
}   // namespace detail

class XT_calendar : public QDialog
{
    Q_OBJECT
public:
    XT_calendar(const QString& handOverText, const QDate& loginDate, const CalendarOptions& options = {},
                QWidget* parent = nullptr);

    // Shows the picker modally (through the dialog door) and returns the
    // chosen day, or an empty text when cancelled.
    static QString pick(QWidget* parent, const QString& startText, const QDate& loginDate,
                        const CalendarOptions& options = {});

    // The date the picker opens on for this start text.
    static QDate startDate(const QString& handOverText, const QDate& loginDate);

    // Empty until the user accepts.
    QString ChosenCode() const { return chosen_; }

    QCalendarWidget* MonthView1() const { return monthView_; }
    QTimeEdit* DTPicker1() const { return timePicker_; }
    QPushButton* QdCommand() const { return ok_; }
    QPushButton* QxCommand() const { return cancel_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void acceptDay();

    CalendarOptions options_;
    QCalendarWidget* monthView_;
    QLabel* timeLabel_ = nullptr;
    QTimeEdit* timePicker_ = nullptr;
    detail::PressButton* ok_;
    detail::PressButton* cancel_;
    QString chosen_;
    bool done_ = false;
};

}   // namespace qorv
