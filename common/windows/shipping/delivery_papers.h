#pragma once

// The delivery papers of a stored delivery note: the delivery note forms (four stored layouts
// of one family) and the logistics note, printed from what the note holds in the database.
//
//   auto paper = qorv::deliveryPaper(conn, noteId);                 // none: no such note
//   qorv::PrintDocument doc;
//   qorv::printDeliveryNote(conn, qorv::DeliveryForm::SixLines, *paper, {true, login.PriceDecimals}, doc);
//   qorv::writePdf(doc, path);                                      // or the preview, or a printer
//
// A form holds a fixed number of line rows (six, five or three); a note with more lines prints
// one form after another, each with the next lines, so that every line prints: the forms run
// on over as many pages as they need, and the totals stand on the last form.

#include "common/documents/delivery/delivery_paper.h"
#include "common/forms/print/stored_report.h"

#include <QDate>
#include <QString>
#include <QVector>

#include <optional>

namespace qorv {

class Connection;
class PrintDocument;

// The delivery note forms by their stored layout.
enum class DeliveryForm {
    SixLines,      // DataReport5: six lines, four copies, priced or not
    RemarkLines,   // DataReport7: three lines with their remarks, three copies, priced or not
    FiveLines,     // DataReport3: five lines, four copies, always priced
    Compact,       // DataReport2: three lines, no order number, always priced, price as stored
};

QString deliveryFormLayout(DeliveryForm form);
// The line rows one form of the layout holds.
int deliveryFormLines(DeliveryForm form);

struct DeliveryPrintOptions
{
    bool priced = true;      // unit prices, amounts and totals printed (forms that offer the choice)
    int priceDecimals = 4;   // unit prices printed with this many decimals
};

// The forms of `paper` appended to `doc` (started here when it is not open; ended by the caller
// or by writing it). ReportError when the layout is not stored.
void printDeliveryNote(Connection& conn, DeliveryForm form, const DeliveryPaper& paper,
                       const DeliveryPrintOptions& options, PrintDocument& doc);
// The same on an already loaded layout (loading once for many notes).
void printDeliveryNote(StoredReport& layout, DeliveryForm form, const DeliveryPaper& paper,
                       const DeliveryPrintOptions& options, PrintDocument& doc);

// The logistics note of `paper`: its header, three product lines a form (forms follow for more
// lines), amounts as quantity times price, the total in figures and capitals, the storekeeper
// and the date of printing.
struct LogisticsExtras
{
    QString storekeeper, remark;
    QDate printed;
};
void printLogisticsNote(Connection& conn, const DeliveryPaper& paper, const LogisticsExtras& extras,
                        PrintDocument& doc);

// Prints the document on the default printer without a dialog; on a desk without one (or with
// the suite's PDF printer as the default) writes it to `pdfPath` instead. False with a reason.
bool printOnDefaultPrinter(const PrintDocument& doc, const QString& pdfPath, QString* error = nullptr,
                           bool* wrotePdf = nullptr);

}   // namespace qorv
