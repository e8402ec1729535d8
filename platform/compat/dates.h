#pragma once

// Date texts as the suite writes and reads them. The short date form of
// every workstation is "yyyy-mm-dd".

#include <QDate>
#include <QDateTime>
#include <QString>

#include <optional>

namespace qorv {

// "yyyy-mm-dd" (the short date form); empty for an invalid date.
QString dateText(const QDate& date);

// "yyyy-mm-dd hh:mm:ss"; empty for an invalid value.
QString dateTimeText(const QDateTime& value);

// The date part of a text that IsDate accepts; nullopt otherwise.
std::optional<QDate> parseDateText(const QString& text);

// True when the runtime's date conversion accepted the text. Accepted forms,
// blanks around allowed: year-month-day with "-", "/" or "." between them or
// as "2024年3月5日"; a year of 4 digits (100..9999) or 1..2 digits (0..29
// meaning 2000..2029, 30..99 meaning 1930..1999); month and day of 1..2
// digits that make a real calendar date; optionally followed by a time
// "h:mm" or "h:mm:ss" (24 hours). A time alone ("h:mm[:ss]") is also a date
// (day 1899-12-30, as the runtime did). Beyond the runtime, the ISO forms a
// database hands back are accepted too: "T" between date and time, and a
// fraction of the second ("2024-03-05T14:07:09.250").
bool IsDate(const QString& text);

// The value of a text that IsDate accepts (the runtime's CDate); nullopt
// otherwise. A date without time is at midnight.
std::optional<QDateTime> CDate(const QString& text);

// The runtime kept dates as a double: days since 1899-12-30, the fraction
// being the time of day. Used when a number is formatted as a date.
QDateTime fromDateSerial(double serial);
double toDateSerial(const QDateTime& value);

}   // namespace qorv
