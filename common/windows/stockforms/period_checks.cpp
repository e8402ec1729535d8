/*
 * Asks the stock period reader for the period of a document date or of the login and shows any
 * refusal through the frame. The two results have opposite senses: CheckBillPeriod returns true
 * when refused, CheckLoginPeriod true when the period holds.
 */
#include "common/windows/stockforms/period_checks.h"

#include "common/documents/stock/stock_periods.h"
#include "common/forms/frame/library_frame.h"
#include "platform/dialogs/dialogs.h"

#include <QWidget>

namespace qorv {

bool CheckBillPeriod(LibraryFrame& frame, const QString& dateText, int& year, int& period, QWidget* dateBox)
{
    const PeriodAnswer a = billPeriod(frame.connection(), frame.profile().periodClosingFlag, dateText);
    if (a.refusal != PeriodRefusal::None) {
        frame.ShowMsg(a.message, kMsgOk, kIconError);
        if (dateBox && frame.profile().periodRefocus)
            dateBox->setFocus();
        // year and period keep the caller's values on a refusal.
        return true;
    }
    year = a.year;
    period = a.period;
    return false;
}

bool CheckLoginPeriod(LibraryFrame& frame)
{
    const PeriodAnswer a =
        loginPeriod(frame.connection(), frame.profile().periodClosingFlag, frame.login().AccYear, frame.login().Period);
    if (a.refusal != PeriodRefusal::None) {
        frame.ShowMsg(a.message, kMsgOk, kIconInformation);
        return false;
    }
    return true;
}

}   // namespace qorv
