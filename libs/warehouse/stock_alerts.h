#pragma once

// The stock alerts against a material's storage limits: safe stock (安全库存预警), over-stock
// (超储预警) and low stock (低储预警), each a report list over the stock of every warehouse
// together (no warehouse chosen) or of one warehouse by storage area, with one condition
// dialog of warehouse, material class and material; the safe-stock alert also chooses how the
// stock stands to the safe stock.

#include "common/doclist/document_list_window.h"
#include "common/doclist/query_dialog.h"

namespace qorv::stockvale {

enum class StockAlert { Safe, Over, Low };

DocumentListOptions stockAlertOptions(StockAlert kind);
QueryDialogOptions stockAlertQueryOptions(StockAlert kind);

// The alert's statement for the dialog's conditions (a report list's own statement).
QString stockAlertStatement(StockAlert kind, const QueryConditions &conditions, QVariantList &params);

class KF_AlertSafe : public DocumentListWindow
{
    Q_OBJECT
public:
    explicit KF_AlertSafe(LibraryFrame &frame) : DocumentListWindow(frame, stockAlertOptions(StockAlert::Safe)) {}
};
class KF_AlertSafeQuery : public QueryDialog
{
    Q_OBJECT
public:
    KF_AlertSafeQuery(LibraryFrame &frame, QWidget *list)
        : QueryDialog(frame, list, stockAlertQueryOptions(StockAlert::Safe))
    {
    }
};
class KF_AlertExceed : public DocumentListWindow
{
    Q_OBJECT
public:
    explicit KF_AlertExceed(LibraryFrame &frame) : DocumentListWindow(frame, stockAlertOptions(StockAlert::Over)) {}
};
class KF_AlertExceedQuery : public QueryDialog
{
    Q_OBJECT
public:
    KF_AlertExceedQuery(LibraryFrame &frame, QWidget *list)
        : QueryDialog(frame, list, stockAlertQueryOptions(StockAlert::Over))
    {
    }
};
class KF_AlertMin : public DocumentListWindow
{
    Q_OBJECT
public:
    explicit KF_AlertMin(LibraryFrame &frame) : DocumentListWindow(frame, stockAlertOptions(StockAlert::Low)) {}
};
class KF_AlertMinQuery : public QueryDialog
{
    Q_OBJECT
public:
    KF_AlertMinQuery(LibraryFrame &frame, QWidget *list)
        : QueryDialog(frame, list, stockAlertQueryOptions(StockAlert::Low))
    {
    }
};

} // namespace qorv::stockvale
