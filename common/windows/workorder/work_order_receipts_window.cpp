/*
 * Configures the general money entry window for the receipts of one work order. receiptOptions()
 * supplies the texts and the callbacks for numbering, loading, saving, deleting and the permission
 * check, and frmGDJS hands them to its base class. OpenWorkOrderReceipts() reads the stored
 * receivable first and then runs the window modally.
 */
#include "common/windows/workorder/work_order_receipts_window.h"

#include "common/forms/frame/library_frame.h"
#include "common/documents/accountset/operator_rights.h"
#include "common/windows/workorder/work_order_entry_points.h"
#include "common/documents/workorder/work_order_receipts.h"
#include "platform/compat/numbers.h"
#include "platform/db/connection.h"
#include "platform/db/db_error.h"
#include "platform/dialogs/dialogs.h"

namespace qorv {

namespace {

MoneyEntryOptions receiptOptions(const QString& receivable)
{
    MoneyEntryOptions o = MoneyEntryOptions::sideOf(MoneyEntryOptions::Side::Received, QStringLiteral("工程单号"));
    o.objectName = QStringLiteral("frmGDJS");
    o.caption = QStringLiteral("工单结算");
    o.titlePrefix = QStringLiteral("工单号: ");
    o.previewNumber = [](Connection& c) { return NextReceiptNumber(c); };
    o.load = [](Connection& c, const QString& number) {
        QVector<MoneyRow> rows;
        for (const WorkOrderReceipt& r : LoadReceipts(c, number))
            rows.append({r.receiveID, r.gdh, r.Dmoney, r.Fdate, r.Sman, QString()});
        return rows;
    };
    // The receivable is captured by copy because the callback is used after receiptOptions() has
    // returned.
    o.save = [receivable](LibraryFrame& f, const MoneyEntry& e) {
        return SaveReceipt(f.connection(), {e.document, e.date, e.person, e.amountText, receivable, QString()},
                           f.login().AmountDecimals)
            .message;
    };
    o.remove = [](LibraryFrame& f, const QString& number, const QString& id) {
        DeleteReceipt(f.connection(), number, id);
    };
    // Only the result 1 permits deleting. Any other result and a database error each show their
    // message and answer no.
    o.mayDelete = [](LibraryFrame& f, QWidget* parent) {
        try {
            if (IsManager(f.connection(), f.login().OperatorCode) == 1)
                return true;
            f.ShowMsg(QStringLiteral("你没有使用此功能的权限!"), kMsgOk, kIconInformation, parent);
        } catch (const DbError& e) {
            f.ShowMsg(e.text(), kMsgOk, kIconError, parent);
        }
        return false;
    };
    return o;
}

}   // namespace

frmGDJS::frmGDJS(LibraryFrame& frame, const QString& number, const QString& receivable, QWidget* parent)
    : MoneyEntryWindow(frame, receiptOptions(receivable), number, receivable, parent)
{ }

void OpenWorkOrderReceipts(LibraryFrame& frame, const QString& number, QWidget* parent)
{
    QString receivable;
    try {
        const std::optional<double> v = StoredReceivable(frame.connection(), number);
        // A work order without a stored amount opens with "0".
        receivable = v ? numberText(*v) : QStringLiteral("0");
    } catch (const DbError& e) {
        frame.ShowMsg(e.text(), kMsgOk, kIconError, parent);
        // After a database error the window is not opened, since it would have no amount to work
        // with.
        return;
    }
    frmGDJS w(frame, number, receivable, parent);
    execModal(w);
}

}   // namespace qorv
