/*
 * Places every label and rule of the purchase order at absolute twip positions on one section,
 * working downwards with a running height y. Each block starts where the block above left y, so
 * the header frame, line table, remark, terms and signatures all move down when a text above needs
 * more room. ReportBuilder measures the wrapping texts and collects the controls. Vertical rules
 * are drawn after the rows they cross, because their length is known only then. The section height
 * and the names of the bare captions are settled last.
 */
#include "libs/purchasing/orders/order_report.h"

#include "libs/purchasing/print/report_builder.h"

#include <algorithm>

namespace qorv::buyvale {

namespace {
constexpr double kCellPad = 100;   // twips between a line cell's text and its rules
}

StoredReport buildOrderReport(const OrderPrint& p)
{
    ReportBuilder b;
    ReportLayout& l = b.layout;
    const double width = b.portraitPage(QStringLiteral("DataReport5"), QStringLiteral("采购单预览"), printFont(12));

    const PrintFont title = printFont(15, true);
    const PrintFont caption = printFont(10.5, true);
    const PrintFont value = printFont(12);
    const PrintFont sign = printFont(10.5);
    // QMap::value gives an empty string for an index that is not in the map, so a box the caller
    // left out prints blank.
    const auto box = [&](int i) { return p.boxes.value(i); };

    b.label(QStringLiteral("Label4"), 0, 0, width, 420, p.companyName, title, Qt::AlignHCenter);
    b.label(QStringLiteral("LabelTitle"), 0, 450, width, 420, QStringLiteral("物 料 采 购 单"), title,
            Qt::AlignHCenter);

    // The header frame: five rows of caption, value, caption, value.
    const double top = 1000, rowH = 400;
    // With the 10506-twip width of portraitPage, c2 is 5253 and c3 is 6553, so the first value
    // label starts at 1360 and is 5253 - 1300 - 120 = 3833 wide.
    const double c1 = 1300, c2 = width / 2, c3 = c2 + 1300;
    // The value labels carry fixed control names, while the captions are placed without one and
    // are named by nameCaptions at the end.
    struct HeaderRow
    {
        const char *caption1, *name1;
        QString value1;
        const char *caption2, *name2;
        QString value2;
    };
    const HeaderRow rows[] = {
        {"采购单号", "Label29", box(1), "订购日期", "Label69", box(0)},
        {"供应厂商", "Label104", box(2), "交货日期", "Label3", box(9)},
        {"联  系  人", "Label102", box(10), "交货地点", "Label30", box(4)},
        {"电       话", "Label27", box(11), "采  购  员", "Label76", box(3)},
        {"传       真", "Label71", box(12), "联 系电话", "Label75", p.companyPhone},
    };
    double y = top;
    b.hline(0, y, width);
    for (const HeaderRow& r : rows) {
        b.label(QString(), 60, y + 60, c1 - 120, rowH - 80, QString::fromUtf8(r.caption1), caption);
        b.label(QString::fromLatin1(r.name1), c1 + 60, y + 50, c2 - c1 - 120, rowH - 80, r.value1, value);
        b.label(QString(), c2 + 60, y + 60, c3 - c2 - 120, rowH - 80, QString::fromUtf8(r.caption2), caption);
        b.label(QString::fromLatin1(r.name2), c3 + 60, y + 50, width - c3 - 120, rowH - 80, r.value2, value);
        y += rowH;
        b.hline(0, y, width);
    }
    // Five rows of 400 bring y from 1000 to 3000, so these inner rules are 2000 long. The outer
    // sides wait until the remark has closed the frame.
    for (double x : {c1, c2, c3})
        b.vline(x, top, y - top);

    // The line table: its heading and a row per line (six at least), as high as its texts need.
    const double tableTop = y;
    // Eight edges bound seven columns: column c runs from cols[c] to cols[c + 1], and the remark
    // column takes what is left up to the page width. The headings and the texts of a row must
    // keep this same order.
    const double cols[] = {0, 700, 3300, 5300, 6600, 7800, 9000, width};
    const char* headings[] = {"序号", "名称", "规格", "数量", "单价", "金额", "备注"};
    for (int c = 0; c < 7; ++c)
        b.label(QString(), cols[c] + 40, y + 60, cols[c + 1] - cols[c] - 80, rowH - 80, QString::fromUtf8(headings[c]),
                caption, Qt::AlignHCenter);
    y += rowH;
    b.hline(0, y, width);
    // An order of 2 lines still gets 6 rows, the last 4 holding just their number; an order of 9
    // lines gets 9.
    const int count = std::max(int(p.lines.size()), kOrderPrintMinLines);
    for (int i = 0; i < count; ++i) {
        const OrderPrintLine line = i < p.lines.size() ? p.lines.at(i) : OrderPrintLine {};
        // The quantity is only trimmed, so a zero there is printed, while a zero price or amount
        // comes out blank.
        const QString texts[] = {QString::number(i + 1),
                                 line.name.trimmed(),
                                 line.model.trimmed(),
                                 line.quantity.trimmed(),
                                 printedPrice(line.price, p.priceDecimals),
                                 printedNumber(line.amount),
                                 line.remark.trimmed()};
        // The tallest of the three wrapping cells sets the height of the whole row. The width
        // measured must equal the label's width below, for the name 2600 - 200 = 2400, or the text
        // would wrap differently from what was reckoned.
        double h = rowH;
        for (int c : {1, 2, 6})   // name, model and remark wrap
            h = std::max(h, ReportBuilder::needed(texts[c], value, cols[c + 1] - cols[c] - 2 * kCellPad, rowH));
        // The cells keep 100 twips from their rules, so that a figure ends clear of the right one.
        for (int c = 0; c < 7; ++c) {
            const int align = c >= 3 && c <= 5 ? Qt::AlignRight : (c == 0 ? Qt::AlignHCenter : Qt::AlignLeft);
            // The Col part keeps these names apart from the rules, which ReportBuilder names
            // Line1, Line2 and so on.
            b.label(QStringLiteral("Line%1Col%2").arg(i + 1).arg(c), cols[c] + kCellPad, y + 40,
                    cols[c + 1] - cols[c] - 2 * kCellPad, h - 60, texts[c], value, align);
        }
        y += h;
        b.hline(0, y, width);
    }
    for (int c = 1; c < 7; ++c)
        b.vline(cols[c], tableTop, y - tableTop);

    // The remark, the frame's last cell, with its caption one character a line.
    const double remarkH = ReportBuilder::needed(box(5), value, width - 600, 1200);
    // The least height of 1200 leaves room for this four-line caption even when the remark is
    // empty.
    b.label(QString(), 100, y + 80, 300, remarkH - 100, QStringLiteral("详\n细\n说\n明"), caption);
    b.label(QStringLiteral("Label24"), 560, y + 60, width - 620, remarkH - 80, box(5), value, Qt::AlignLeft);
    b.vline(500, y, remarkH);
    y += remarkH;
    b.hline(0, y, width);
    // The outer sides run in one piece from the top of the header frame to the foot of the remark.
    b.vline(0, top, y - top);
    b.vline(width, top, y - top);

    // The contract terms over the full width, then the signature line.
    const QString terms = QString(p.terms).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // The line ends are reduced to a single \n first, so that the text measured here is the very
    // text the label prints.
    const double termsH = ReportBuilder::needed(terms, sign, width, 300);
    b.label(QStringLiteral("Label65"), 0, y + 100, width, termsH, terms, sign);
    y += termsH + 200;
    // Each quarter is about 2626 twips and holds a caption of 700 or 1100 with its value in the
    // rest; the supplier's quarter has two captions, one under the other.
    const double q = width / 4;
    b.label(QString(), 0, y, q, 300, QStringLiteral("供货商回签："), sign);
    b.label(QString(), 0, y + 330, q, 300, QStringLiteral("签章/日期："), sign);
    b.label(QString(), q, y, 700, 300, QStringLiteral("审核："), sign);
    b.label(QStringLiteral("Label95"), q + 700, y, q - 700, 300, box(7), sign);
    b.label(QString(), 2 * q, y, 700, 300, QStringLiteral("制单："), sign);
    b.label(QStringLiteral("Label96"), 2 * q + 700, y, q - 700, 300, box(6), sign);
    b.label(QString(), 3 * q, y, 1100, 300, QStringLiteral("制单日期："), sign);
    b.label(QStringLiteral("Label8"), 3 * q + 1100, y, q - 1100, 300, box(13), sign);
    // The lower supplier caption ends at y + 630, so 700 takes it in with a little space below.
    l.sectionHeight = y + 700;

    // This has to follow the last label and come before the report is made from the layout.
    b.nameCaptions();
    return StoredReport(l);
}

}   // namespace qorv::buyvale
