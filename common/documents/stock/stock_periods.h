#pragma once

// The accounting period a stock or purchasing document belongs to, read from
// the calendar Gy_kjrlb. A refusal comes back as a kind with the message a
// window shows; nothing here shows it.
//
//   const PeriodAnswer a = billPeriod(conn, profile.periodClosingFlag, dateBox->text());
//   if (a.refusal != PeriodRefusal::None) { show(a.message); return; }
//   // a.year and a.period go into the document

#include <QString>

namespace qorv {

class Connection;

enum class PeriodRefusal {
    None,
    NoSuchPeriod,        // the text is no date, or no period of its year holds it
    PeriodClosed,        // the library has closed the period
    NoOpenPeriod,        // every period is closed
    LoginOutsidePeriod   // the login's period is not the first open one
};

struct PeriodAnswer
{
    PeriodRefusal refusal = PeriodRefusal::None;
    QString message;   // what the window shows; empty when not refused
    int year = 0;
    int period = 0;
};

// The period of a document date. The date text is read by the suite (the forms of
// parseDateText) and the period searched whose dates contain it and whose year is the
// date's year. `closingFlag` is the library's closing column of Gy_kjrlb (a name the
// library gives, never a typed value). Refused with "所选年度不正确!" when the text is no
// date or no such period exists, and with "所选会计期间已经结帐,不能再填制单据!" when the
// period is closed. Throws DbError on database errors.
PeriodAnswer billPeriod(Connection& conn, const QString& closingFlag, const QString& dateText);

// The first period the library has not closed, tested against the login's year and
// period: refused with "没有未结帐的会计期间!" when every period is closed, and with
// "登录日期不在当前会计期间(<year>-<period>)!" when the login is elsewhere (year and period
// then name the open one). Throws DbError on database errors.
PeriodAnswer loginPeriod(Connection& conn, const QString& closingFlag, int loginYear, int loginPeriod);

}   // namespace qorv
