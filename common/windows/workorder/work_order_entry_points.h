#pragma once

// The work order's windows and routines that other windows start: the list opens the
// entry window, the entry window and the list print the reports, the audit makes the
// product, the list opens the receipts, the entry window looks up product names.
// Each lives with its own window in this folder; callers only need this header.

#include <QDate>
#include <QString>

#include <optional>

class QWidget;

namespace qorv {

class Connection;
class LibraryFrame;

// Opens the work order entry window on the stored work order `number`, or on a new work
// order when `number` is empty.
void OpenWorkOrderForm(LibraryFrame& frame, const QString& number, QWidget* parent);
// Shows the stored work order `number` only: no new work order, no change.
void OpenWorkOrderView(LibraryFrame& frame, const QString& number, QWidget* parent);

// The stored-layout prints of a work order.
enum class WorkOrderReport {
    Main,         // the work order report
    Second,       // the second work order report
    Components,   // the component chooser, then the component work order report
};

// Prints one report of the work order `number`: preview first, then printer or PDF.
void PrintWorkOrder(LibraryFrame& frame, const QString& number, WorkOrderReport which, QWidget* parent);

// Opens the receipts window of the audited work order `number`.
void OpenWorkOrderReceipts(LibraryFrame& frame, const QString& number, QWidget* parent);

// A product a customer ordered before, as the product name lookup hands it back.
struct ProductNamePick
{
    QString name;
    QString model;
    QString unit;
    QString kind;
};

// The product name lookup for `customer`, searching from `typed`; nothing when given up.
std::optional<ProductNamePick> PickProductName(LibraryFrame& frame, const QString& customer, const QString& typed,
                                               QWidget* parent);

}   // namespace qorv
