#pragma once

// The product material a work order makes: created or reused after its audit.

#include <QDate>
#include <QString>

namespace qorv {

class Connection;

// How a library makes a work order's product.
struct ProductGenerationOptions
{
    // The link's price is the work order's unit price (Ordervale); Millvale's list leaves the
    // price blank, so its links carry 0.
    bool linkUnitPrice = true;
    // The month of a new product number; the workstation's date when not set.
    QDate today;
};

// After an audit: reuses or creates the product material of the audited work order
// `number` and links it, in its own transaction. Returns the material code; throws on
// failure (the audit stays done), with nothing of the generation written. Products that
// agree in name, unit name, model and class share one material; two workstations
// generating at the same moment are taken one after the other.
QString GenerateWorkOrderProduct(Connection& conn, const QString& number, const ProductGenerationOptions& options = {});

// The message a failed generation shows (OK, error icon): the fixed text followed by the
// error's description.
QString productGenerationFailedMessage(const QString& description);

}   // namespace qorv
