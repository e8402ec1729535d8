#pragma once

// How the customer list opens a customer's follow-up windows: product
// circumstances ("CP"), changes ("bg") and visits ("Fy"). Those windows are
// built with the customer's sub-record grid form; the libraries that carry
// them set OpenCustomerFollowUpFor (customer_follow_up.h) here when their
// dispatch starts; until one does, the keys answer with the library's
// not-finished message.
// The opener is told the customer and the title line the list made
// ("客户编码:<code>    客户名称:<name>") and shows its window modelessly
// (one per window in the library: an open one takes the new title and
// comes to the front).
//
//   qorv::setCustomerRecordOpener(&qorv::OpenCustomerFollowUpFor);

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

namespace qorv {

class LibraryFrame;

struct CustomerRecordRequest
{
    QString key;            // "CP", "bg" or "Fy"
    QString customerCode;   // trimmed
    QString title;          // "客户编码:" + code + "    客户名称:" + name
    QWidget* list = nullptr;
    QString customerName;   // trimmed, as the list shows it
};

using CustomerRecordOpener = std::function<void(LibraryFrame&, const CustomerRecordRequest&)>;

// Replaces the opener (for every library; an empty one restores the default).
void setCustomerRecordOpener(CustomerRecordOpener opener);
// Opens the follow-up window the request names.
void openCustomerRecords(LibraryFrame& frame, const CustomerRecordRequest& request);

}   // namespace qorv
