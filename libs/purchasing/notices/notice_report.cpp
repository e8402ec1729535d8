/*
 * Builds the printed notice as a single report section, laid out from top to bottom. A running
 * height y starts under the two title lines, and each block moves it on by the height it turned
 * out to need, so the order of the blocks is the order on paper. Horizontal rules are drawn as the
 * rows are placed, vertical ones only once the height they must span is known. The line loop also
 * gathers the sums and texts that the totals row prints.
 */
#include "libs/purchasing/notices/notice_report.h"

#include "libs/purchasing/print/report_builder.h"
#include "platform/compat/numbers.h"

#include <algorithm>

namespace qorv::buyvale {

StoredReport buildNoticeReport(const NoticePrint &p)
{
    ReportBuilder b;
    // A reference, not a copy: the section height set through it at the end lands in the builder's
    // own layout.
    ReportLayout &l = b.layout;
    const double width =
        b.portraitPage(QStringLiteral("NoticeReport"), p.title + QStringLiteral("预览"), printFont(10.5));

    const PrintFont title = printFont(15, true);
    const PrintFont caption = printFont(10.5, true);
    const PrintFont value = printFont(10.5);

    b.label(QStringLiteral("Company"), 0, 0, width, 420, p.companyName, title, Qt::AlignHCenter);
    b.label(QStringLiteral("Title"), 0, 450, width, 420, p.title, title, Qt::AlignHCenter);

    // The header frame: three caption and value pairs a row, each row as high as its values need.
    const double top = 1000, rowH = 380, captionW = 1100;
    const double pairW = width / 3;
    double y = top;
    b.hline(0, y, width);
    // With 7 fields the rows hold 0 to 2, 3 to 5 and 6 alone; the last row is still ruled into
    // three pairs. Without fields y stays at top and the line table starts there.
    for (int i = 0; i < p.fields.size(); i += 3) {
        double h = rowH;
        // Measured in a pass of its own, since every label of the row takes the final height. The
        // width given here must stay that of the value labels below, or wrapped text is cut or
        // leaves a gap.
        for (int k = i; k < std::min<int>(i + 3, p.fields.size()); ++k)
            h = std::max(h, ReportBuilder::needed(p.fields[k].second, value, pairW - captionW - 100, rowH));
        for (int k = i; k < std::min<int>(i + 3, p.fields.size()); ++k) {
            const double x = (k - i) * pairW;
            b.label(QString(), x + 60, y + 50, captionW - 100, h - 80, p.fields[k].first, caption);
            b.label(QStringLiteral("Field%1").arg(k), x + captionW + 40, y + 50, pairW - captionW - 100, h - 80,
                    p.fields[k].second, value);
        }
        y += h;
        b.hline(0, y, width);
    }
    for (int c = 1; c < 3; ++c)
        b.vline(c * pairW, top, y - top);
    for (int c = 0; c < 3; ++c)
        b.vline(c * pairW + captionW, top, y - top);

    // The line table: its heading, a row per line of the notice, however many, and the totals.
    const double tableTop = y;
    // Ten edges for nine columns: column c runs from cols[c] to cols[c + 1], less 40 of padding on
    // each side. The name, from 1700 to 3900, gets 2120. The amount takes what the page leaves
    // after 9100.
    const double cols[] = {0, 500, 1700, 3900, 5200, 5800, 6900, 8000, 9100, width};
    const char *headings[] = {"序号", "物料编码", "物料名称", "规格型号", "单位", "批号", "数量", "单价", "金额"};
    constexpr int kCols = 9;
    for (int c = 0; c < kCols; ++c)
        b.label(QString(), cols[c] + 40, y + 60, cols[c + 1] - cols[c] - 80, rowH - 80, QString::fromUtf8(headings[c]),
                caption, Qt::AlignHCenter);
    y += rowH;
    b.hline(0, y, width);
    double quantity = 0, amount = 0;
    QStringList quantities, amounts;
    for (int i = 0; i < p.lines.size(); ++i) {
        const NoticePrintLine &line = p.lines.at(i);
        quantity += Val(line.quantity.trimmed());
        amount += Val(line.amount.trimmed());
        quantities << line.quantity;
        amounts << line.amount;
        const QString texts[kCols] = {QString::number(i + 1),       line.material.trimmed(),
                                      line.name.trimmed(),          line.model.trimmed(),
                                      line.unit.trimmed(),          line.batch.trimmed(),
                                      printedNumber(line.quantity), printedPrice(line.price, p.priceDecimals),
                                      printedNumber(line.amount)};
        double h = rowH;
        for (int c : {2, 3})   // name and model wrap
            h = std::max(h, ReportBuilder::needed(texts[c], value, cols[c + 1] - cols[c] - 80, rowH));
        for (int c = 0; c < kCols; ++c) {
            const int align = c >= 6 ? Qt::AlignRight : (c == 0 ? Qt::AlignHCenter : Qt::AlignLeft);
            // The name counts lines from 1 and columns from 0: the first line's quantity is
            // Line1Col6.
            b.label(QStringLiteral("Line%1Col%2").arg(i + 1).arg(c), cols[c] + 40, y + 40, cols[c + 1] - cols[c] - 80,
                    h - 60, texts[c], value, align);
        }
        y += h;
        b.hline(0, y, width);
    }
    // The totals row is printed for a notice without lines too. It sums quantity and amount and
    // leaves the price column empty.
    b.label(QString(), cols[1] + 40, y + 60, cols[2] - cols[1] - 80, rowH - 80, QStringLiteral("合  计"), caption);
    b.label(QStringLiteral("TotalQuantity"), cols[6] + 40, y + 40, cols[7] - cols[6] - 80, rowH - 60,
            printedTotal(quantity, quantities), value, Qt::AlignRight);
    b.label(QStringLiteral("TotalAmount"), cols[8] + 40, y + 40, cols[9] - cols[8] - 80, rowH - 60,
            printedTotal(amount, amounts), value, Qt::AlignRight);
    y += rowH;
    b.hline(0, y, width);
    for (int c = 1; c < kCols; ++c)
        b.vline(cols[c], tableTop, y - tableTop);
    // The outer edges run from the header frame down through the totals row, as the two blocks
    // share them.
    b.vline(0, top, y - top);
    b.vline(width, top, y - top);

    // The signature line.
    y += 300;
    const double q = width / 3;
    b.label(QString(), 0, y, 700, 300, QStringLiteral("制单："), value);
    b.label(QStringLiteral("Maker"), 700, y, q - 700, 300, p.maker, value);
    b.label(QString(), q, y, 700, 300, QStringLiteral("审核："), value);
    b.label(QStringLiteral("Checker"), q + 700, y, q - 700, 300, p.checker, value);
    // Caption only: NoticePrint carries no value for this one.
    b.label(QString(), 2 * q, y, 1000, 300, QStringLiteral("收货人："), value);
    // The signature labels are 300 high, so 400 stays free beneath them.
    l.sectionHeight = y + 700;
    b.nameCaptions();
    return StoredReport(l);
}

} // namespace qorv::buyvale
