#pragma once

// Period checks of the documents of the warehouse (and purchasing) library
// against the accounting calendar Gy_kjrlb, as a window makes them: the
// period is read by common/documents/stock/stock_periods.h and a refusal is
// shown here with the library's message.
//
//   int year = 0, period = 0;
//   if (qorv::CheckBillPeriod(frame, dateBox->text(), year, period, dateBox))
//       return;                       // refused, the message has been shown
//   // write year and period into the document
//
//   if (!qorv::CheckLoginPeriod(frame)) return;   // before a material receipt is begun

#include <QString>

class QWidget;

namespace qorv {

class LibraryFrame;

// The period of a document date. The date text is read by the suite (the
// forms of parseDateText) and the period searched whose dates contain it
// and whose year is the date's year. Refused, with the library's message
// (OK, error icon), when the text is no date or no such period exists
// ("所选年度不正确!") and when the library's closing flag of the period is
// set ("所选会计期间已经结帐,不能再填制单据!"); true then, and the date box
// gets the focus back in the libraries that do that. Otherwise writes year
// and period and returns false. Throws DbError on database errors.
bool CheckBillPeriod(LibraryFrame& frame, const QString& dateText, int& year, int& period, QWidget* dateBox = nullptr);

// True when the login's year and period are the first period the warehouse
// has not closed. Otherwise shows "登录日期不在当前会计期间(<year>-<period>)!"
// (OK, information) or, when every period is closed, "没有未结帐的会计期间!",
// and returns false. Throws DbError on database errors.
bool CheckLoginPeriod(LibraryFrame& frame);

}   // namespace qorv
