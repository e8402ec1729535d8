/*
 * Shows a modal calendar and returns the picked day, with a time if one is set, as text. forBuild
 * supplies a layout, the constructor places the parts by it and selects the start date, and pick
 * runs the dialog and reads the result. Several signals can end the dialog, some twice for one
 * click, so done_ lets the first one through and makes acceptDay and cancel ignore the rest.
 */
#include "common/forms/controls/xt_calendar.h"

#include "platform/dialogs/dialogs.h"

#include <QCalendarWidget>
#include <QKeyEvent>
#include <QLabel>
#include <QTimeEdit>

namespace qorv {

namespace {

// 15 twips a pixel, rounded to the nearest: 2520 gives 168 and 1000 gives 67.
constexpr int px(int twips) { return (twips + 7) / 15; }

const QDate kFirstDay(1753, 1, 1);
const QDate kLastDay(9999, 12, 31);

bool inRange(const QDate& d) { return d.isValid() && d >= kFirstDay && d <= kLastDay; }

}   // namespace

// Production differs from the default options just by the time picker and returns at once. The
// rest share the side-by-side values set first, and the switch then overrides them, so the shared
// values must stay above it.
CalendarOptions CalendarOptions::forBuild(CalendarBuild build)
{
    CalendarOptions o;
    if (build == CalendarBuild::Production) {
        o.withTime = true;
        return o;
    }
    // The other builds: no time picker, the two buttons side by side under
    // the month view.
    o.buttonsSideBySide = true;
    o.okLeftTwips = 2280;
    o.cancelLeftTwips = 3480;
    o.okTopTwips = o.cancelTopTwips = 2580;
    switch (build) {
    case CalendarBuild::Warehouse:
        o.escCloses = false;
        o.innerHeightTwips = 2940;
        o.okTopTwips = o.cancelTopTwips = 2520;
        break;
    case CalendarBuild::Business: o.innerHeightTwips = 3105; break;
    case CalendarBuild::Finance: o.innerHeightTwips = 3120; break;
    case CalendarBuild::Purchasing:
        o.escCloses = false;
        o.innerWidthTwips = 4710;
        o.innerHeightTwips = 3045;
        break;
    case CalendarBuild::BaseData:
        o.escCloses = false;
        o.okCaption = QStringLiteral("确定(&s)");
        o.innerHeightTwips = 3120;
        break;
    case CalendarBuild::Shell:
        o.escCloses = false;
        o.innerWidthTwips = 4710;
        o.innerHeightTwips = 3045;
        o.buttonWidthTwips = 975;
        o.okLeftTwips = 2280;
        o.cancelLeftTwips = 3600;
        break;
    // Already returned above; listed so that the switch names this value too.
    case CalendarBuild::Production: break;
    }
    return o;
}

// acted fires on the press, while clicked waits for the release or comes from the keyboard. The
// dialog connects both to the same handler.
void detail::PressButton::mousePressEvent(QMouseEvent* event)
{
    QPushButton::mousePressEvent(event);
    emit acted();
}

// Tries the text, then the login date, then today. Dots become slashes first, so yyyy.M.d is read
// by the slash formats. A date that parses but lies outside the calendar's range counts as
// unreadable.
QDate XT_calendar::startDate(const QString& handOverText, const QDate& loginDate)
{
    QString text = handOverText.trimmed();
    text.replace(u'.', u'/');
    static const char* const formats[] = {
        "yyyy/M/d",         "yyyy-M-d",         "yyyy/M/d H:mm", "yyyy-M-d H:mm",
        "yyyy/M/d H:mm:ss", "yyyy-M-d H:mm:ss", "yyyy年M月d日",
    };
    for (const char* format : formats) {
        const QDateTime dt = QDateTime::fromString(text, QString::fromUtf8(format));
        if (dt.isValid() && inRange(dt.date()))
            return dt.date();
        const QDate d = QDate::fromString(text, QString::fromUtf8(format));
        if (inRange(d))
            return d;
    }
    if (inRange(loginDate))
        return loginDate;
    return QDate::currentDate();
}

XT_calendar::XT_calendar(const QString& handOverText, const QDate& loginDate, const CalendarOptions& options,
                         QWidget* parent)
    : QDialog(parent), options_(options)
{
    setObjectName(QStringLiteral("XT_calendar"));
    setWindowTitle(QStringLiteral("日历"));
    // Fixed dialog border without a close box.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    monthView_ = new QCalendarWidget(this);
    monthView_->setObjectName(QStringLiteral("MonthView1"));
    monthView_->setDateRange(kFirstDay, kLastDay);
    monthView_->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    monthView_->setGridVisible(true);
    monthView_->setLocale(QLocale(QLocale::Chinese, QLocale::China));

    ok_ = new detail::PressButton(options.okCaption, this);
    ok_->setObjectName(QStringLiteral("QdCommand"));
    cancel_ = new detail::PressButton(QStringLiteral("取消(&C)"), this);
    cancel_->setObjectName(QStringLiteral("QxCommand"));
    // In a dialog, auto-default buttons would answer Enter. With this off, Enter stays with the
    // month view, whose activated signal accepts the day.
    ok_->setAutoDefault(false);
    cancel_->setAutoDefault(false);

    // Places in twips; the month view takes at least the room it needs and
    // everything under it moves down by what it grew.
    const int viewWidth = qMax(px(options.innerWidthTwips), monthView_->sizeHint().width());
    const int viewHeight = qMax(px(2520), monthView_->sizeHint().height());
    // If the month view needs 200 pixels instead of 168, grow is 32, and the buttons, the time row
    // and the dialog's height all take it on. growX does the same for the buttons' left edges.
    const int grow = viewHeight - px(2520);
    const int growX = viewWidth - px(options.innerWidthTwips);
    monthView_->setGeometry(0, 0, viewWidth, viewHeight);
    const int bw = px(options.buttonWidthTwips), bh = px(375);
    ok_->setGeometry(px(options.okLeftTwips) + growX, px(options.okTopTwips) + grow, bw, bh);
    cancel_->setGeometry(px(options.cancelLeftTwips) + growX, px(options.cancelTopTwips) + grow, bw, bh);
    if (options.withTime) {
        timeLabel_ = new QLabel(QStringLiteral("小时"), this);
        timeLabel_->setObjectName(QStringLiteral("Label1"));
        timeLabel_->setGeometry(px(120), px(2760) + grow, px(420) + 8, px(210) + 4);
        timePicker_ = new QTimeEdit(QTime(0, 0), this);
        timePicker_->setObjectName(QStringLiteral("DTPicker1"));
        timePicker_->setDisplayFormat(QStringLiteral("HH:mm"));
        timePicker_->setGeometry(px(600), px(2760) + grow, px(1695), bh);
    }
    setFixedSize(viewWidth, px(options.innerHeightTwips) + grow);

    const QDate start = startDate(handOverText, loginDate);
    monthView_->setSelectedDate(start);
    monthView_->setCurrentPage(start.year(), start.month());

    connect(monthView_, &QCalendarWidget::activated, this, [this] { acceptDay(); });
    connect(ok_, &detail::PressButton::acted, this, &XT_calendar::acceptDay);
    connect(ok_, &QPushButton::clicked, this, &XT_calendar::acceptDay);
    // Shares done_ with acceptDay, so the clicked that follows an acted does not reject a second
    // time.
    auto cancel = [this] {
        if (done_)
            return;
        done_ = true;
        reject();
    };
    connect(cancel_, &detail::PressButton::acted, this, cancel);
    connect(cancel_, &QPushButton::clicked, this, cancel);
    monthView_->setFocus();
}

// The result is read after the modal loop has ended, while the dialog still exists. chosen_ is
// written in acceptDay alone, so cancelling leaves it as it was.
QString XT_calendar::pick(QWidget* parent, const QString& startText, const QDate& loginDate,
                          const CalendarOptions& options)
{
    XT_calendar dialog(startText, loginDate, options, parent);
    execModal(dialog);
    return dialog.ChosenCode();
}

void XT_calendar::acceptDay()
{
    if (done_)
        return;
    done_ = true;
    const QDate day = monthView_->selectedDate();
    const QTime time = timePicker_ ? timePicker_->time() : QTime(0, 0);
    // A time of 00:00, or no time picker, gives the day alone; 8:30 appends " 08:30" after a
    // yyyy-MM-dd day.
    if (time.hour() != 0 || time.minute() != 0)
        chosen_ = day.toString(QStringLiteral("yyyy-MM-dd")) + u' ' + time.toString(QStringLiteral("hh:mm"));
    else
        chosen_ = day.toString(QStringLiteral("yyyy-MM-dd"));
    accept();
}

void XT_calendar::keyPressEvent(QKeyEvent* event)
{
    // QDialog closes on Escape by itself, so where escCloses is off the key must be consumed
    // before the base class sees it.
    if (event->key() == Qt::Key_Escape && !options_.escCloses) {
        event->accept();
        return;
    }
    if (event->key() == Qt::Key_Escape) {
        // Marks the dialog as ended, so that a button signal arriving later does nothing.
        done_ = true;
        reject();
        return;
    }
    QDialog::keyPressEvent(event);
}

}   // namespace qorv
