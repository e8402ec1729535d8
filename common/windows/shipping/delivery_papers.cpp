/*
 * Fills stored report layouts with the data of a delivery paper and prints one section for each
 * form the lines need. The delivery note and the logistics note work alike: head captions are set
 * once, row captions are set anew for each form, and the totals appear on the last one. One report
 * object serves all forms of a note, so a caption keeps its text until it is overwritten. The
 * drawing functions leave the document open for the caller to end, and printOnDefaultPrinter then
 * sends a finished document to a printer or a PDF file.
 */
#include "common/windows/shipping/delivery_papers.h"

#include "platform/compat/text_routines.h"
#include "database/account/delivery_paper_labels.h"
#include "platform/compat/format.h"
#include "platform/db/connection.h"
#include "platform/print/print_document.h"
#include "platform/print/print_output.h"

#include <QPrinter>

#include <cmath>

namespace qorv {

namespace {

QString plain(double x) { return Format(x, QString()); }

QString dateText(const QDate& d) { return d.isValid() ? d.toString(QStringLiteral("yyyy-MM-dd")) : QString(); }

// The whole note's total: the amounts as printed, added.
double totalOf(const QVector<DeliveryPaperLine>& lines)
{
    double total = 0;
    for (const DeliveryPaperLine& l : lines)
        total += l.amount;
    return total;
}

// Totals under 0.01, zero and negative ones included, give no words. The figure beside them is
// decided separately by the callers.
QString totalInWords(double total) { return total < 0.01 ? QString() : AmountInWords(total); }

}   // namespace

// Picks the stored report of each form. Compact leaves the switch and takes the final return, as a
// value outside the enumeration would.
QString deliveryFormLayout(DeliveryForm form)
{
    switch (form) {
    case DeliveryForm::SixLines: return QStringLiteral("DataReport5");
    case DeliveryForm::RemarkLines: return QStringLiteral("DataReport7");
    case DeliveryForm::FiveLines: return QStringLiteral("DataReport3");
    case DeliveryForm::Compact: break;
    }
    return QStringLiteral("DataReport2");
}

// The row count must match the boxes of the layout that deliveryFormLayout names, and it also
// bounds the index into deliveryRowLabels and, for RemarkLines, deliveryRemarkLabels. RemarkLines
// and Compact share the final 3.
int deliveryFormLines(DeliveryForm form)
{
    switch (form) {
    case DeliveryForm::SixLines: return 6;
    case DeliveryForm::FiveLines: return 5;
    case DeliveryForm::RemarkLines:
    case DeliveryForm::Compact: break;
    }
    return 3;
}

void printDeliveryNote(Connection& conn, DeliveryForm form, const DeliveryPaper& paper,
                       const DeliveryPrintOptions& options, PrintDocument& doc)
{
    StoredReport report = StoredReport::load(conn, deliveryFormLayout(form));
    printDeliveryNote(report, form, paper, options, doc);
}

// Works on a report that is already loaded and changes its captions. The overload taking a
// connection only loads the layout and comes here.
void printDeliveryNote(StoredReport& r, DeliveryForm form, const DeliveryPaper& paper,
                       const DeliveryPrintOptions& options, PrintDocument& doc)
{
    const int perForm = deliveryFormLines(form);
    // The five-line and the compact form always print prices; the others by the option.
    const bool alwaysPriced = form == DeliveryForm::FiveLines || form == DeliveryForm::Compact;
    const bool priced = alwaysPriced || options.priced;
    const QString pricePattern = patternWithDecimals(QStringLiteral("###0."), options.priceDecimals);
    // The compact form gets an empty order number, which clears the box if its layout has one.
    const QString numbered = form == DeliveryForm::Compact ? QString() : paper.orderNumber;

    r.setCaptions({{"Label4", paper.company + QStringLiteral("发货单")},
                   {"Label28", paper.companyPhone},
                   {"Label104", paper.customer},
                   {"Label30", paper.address},
                   {"Label29", paper.number},
                   {"Label27", paper.telephone},
                   {"Label3", dateText(paper.date)},
                   {"Label102", paper.contact},
                   {"Label96", paper.maker},
                   {"Label95", paper.sender},
                   {"Label24", paper.remark},
                   {"Label8", dateText(paper.makeDate)}});
    if (r.hasControl(QStringLiteral("Label68")))   // the order number, where the form has its box
        r.setCaption(QStringLiteral("Label68"), numbered);

    // Rounds up to whole forms: 7 lines at 6 per form give (7 + 5) / 6 = 2. A note without lines
    // gives 0, raised to 1, so a form with its head is still printed.
    const int forms = std::max(1, int((paper.lines.size() + perForm - 1) / perForm));
    const double total = totalOf(paper.lines);
    for (int f = 0; f < forms; ++f) {
        for (int row = 0; row < perForm; ++row) {
            // Position in the whole note, not on the form: at 6 lines per form, row 0 of the
            // second form is index 6 and is numbered 7.
            const int index = f * perForm + row;
            const bool has = index < paper.lines.size();
            // A row past the last line uses a default line, whose empty texts overwrite what the
            // previous form left in the same boxes.
            const DeliveryPaperLine l = has ? paper.lines.at(index) : DeliveryPaperLine();
            const char* const* cells = deliveryRowLabels[row];
            QString price, amount;
            // Zero values depend on the form. FiveLines and Compact print a zero price and amount,
            // while SixLines and RemarkLines leave them blank. Compact formats the price plainly,
            // the others with the decimals from the options; the amount is always plain.
            if (has && priced) {
                if (form == DeliveryForm::Compact)
                    price = plain(l.price);
                else if (form == DeliveryForm::FiveLines || l.price != 0)
                    price = Format(l.price, pricePattern);
                if (form == DeliveryForm::FiveLines || form == DeliveryForm::Compact || l.amount != 0)
                    amount = plain(l.amount);
            }
            // A form that continues a note numbers its rows on from the forms before it; a product
            // delivered without a quantity shows none.
            r.setCaptions({{cells[0], has || f == 0 ? QString::number(index + 1) : QString()},
                           {cells[1], l.workOrder},
                           {cells[2], l.name},
                           {cells[3], l.model},
                           {cells[4], l.unit},
                           {cells[5], has && l.quantity != 0 ? plain(l.quantity) : QString()},
                           {cells[6], price},
                           {cells[7], amount}});
            if (form == DeliveryForm::RemarkLines)
                r.setCaption(QLatin1String(deliveryRemarkLabels[row]), l.remark);
        }
        // The totals stand on the note's last form.
        const bool last = f == forms - 1;
        // Both total boxes are set on every form, empty until the last. With 8 lines on the
        // six-line form, the first form shows none and the second shows the total of all 8.
        // Unpriced notes leave both empty, and a total of exactly 0 prints no figure.
        r.setCaption(QStringLiteral("Label74"), last && priced ? totalInWords(total) : QString());
        r.setCaption(QStringLiteral("Label78"), last && priced && total != 0 ? plain(total) : QString());
        r.printSection(doc);
    }
}

void printLogisticsNote(Connection& conn, const DeliveryPaper& paper, const LogisticsExtras& extras, PrintDocument& doc)
{
    StoredReport r = StoredReport::load(conn, QStringLiteral("frmWLD"));
    // The work order in the head is that of the first line alone; the empty check is needed
    // because first() requires a non-empty list.
    r.setCaptions({{"Label1", paper.company + QStringLiteral("物流单")},
                   {"lbnr0", paper.customer},
                   {"lbnr1", paper.address},
                   {"lbnr2", paper.lines.isEmpty() ? QString() : paper.lines.first().workOrder},
                   {"lbnr3", dateText(paper.date)},
                   {"lbnr4", paper.telephone},
                   {"lbnr5", paper.contact},
                   {"lbnr6", paper.companyPhone},
                   {"lbnr21", extras.remark},
                   {"lbnr22", extras.storekeeper},
                   {"lbnr23", paper.sender},
                   {"lbnr24", dateText(extras.printed)}});
    // One array per printed row, in the order name, model, unit, quantity, price, amount. The
    // layout's box numbers are not regular: the first two rows interleave odd and even numbers,
    // and the third runs backwards from 31 to 26.
    const char* const cells[3][6] = {{"lbnr7", "lbnr9", "lbnr11", "lbnr13", "lbnr15", "lbnr17"},
                                     {"lbnr8", "lbnr10", "lbnr12", "lbnr14", "lbnr16", "lbnr18"},
                                     {"lbnr31", "lbnr30", "lbnr29", "lbnr28", "lbnr27", "lbnr26"}};
    // Quantity times price is used here as in the rows below, so the total matches the printed
    // amounts. The line's stored amount, which the delivery note adds up, is not read.
    double total = 0;
    for (const DeliveryPaperLine& l : paper.lines)
        total += l.quantity * l.price;
    // Three lines to a page, rounded up: 4 lines give (4 + 2) / 3 = 2 pages, and no lines still
    // give one.
    const int pages = std::max(1, int((paper.lines.size() + 2) / 3));
    for (int page = 0; page < pages; ++page) {
        for (int row = 0; row < 3; ++row) {
            const int index = page * 3 + row;
            const bool has = index < paper.lines.size();
            const DeliveryPaperLine l = has ? paper.lines.at(index) : DeliveryPaperLine();
            const double amount = l.quantity * l.price;
            // The first page always numbers its rows 1 to 3, even the unused ones. Later pages
            // number only filled rows, so with 4 lines the second page shows 4 and two blanks.
            r.setCaption(QStringLiteral("RowNo%1").arg(row + 1),
                         has || page == 0 ? QString::number(index + 1) : QString());
            r.setCaptions({{cells[row][0], l.name},
                           {cells[row][1], l.model},
                           {cells[row][2], l.unit},
                           {cells[row][3], has && l.quantity != 0 ? plain(l.quantity) : QString()},
                           {cells[row][4], has ? plain(l.price) : QString()},
                           {cells[row][5], amount != 0 ? plain(amount) : QString()}});
        }
        const bool last = page == pages - 1;
        r.setCaption(QStringLiteral("lbnr19"), last ? totalInWords(total) : QString());
        // Unlike the delivery note, the last page prints the figure even when the total is 0; only
        // the words stay empty then.
        r.setCaption(QStringLiteral("lbnr20"), last ? plain(total) : QString());
        r.printSection(doc);
    }
}

// The PDF path is taken when there is no default printer and also when the default printer is
// itself a PDF printer; pdfPath is used only then. wrotePdf reports that choice, not success,
// which is the return value. Both error and wrotePdf are outputs, and wrotePdf may be null.
bool printOnDefaultPrinter(const PrintDocument& doc, const QString& pdfPath, QString* error, bool* wrotePdf)
{
    const QString printer = defaultPrinterName();
    const bool pdf = printer.isEmpty() || isPdfPrinter(printer);
    if (wrotePdf)
        *wrotePdf = pdf;
    if (pdf)
        return writePdf(doc, pdfPath, {}, error);
    QPrinter device;
    // The page setup is copied so that the printer's name can be put in without changing the const
    // document. The device is configured from it before anything is printed.
    PageSetup setup = doc.pageSetup();
    setup.printerName = printer;
    configurePrinter(device, setup);
    return printDocument(doc, device, {}, {}, {}, error);
}

}   // namespace qorv
