/*
 * Fills stored report layouts with the data of a work order or of one of its components and shows
 * the preview. A fill runs through runFill(), which loads the layout, reads the work order row and
 * turns errors into an outcome; fillWorkOrder() or fillComponent() then writes values into
 * controls by name. ShowFilledReport() decides from the outcome between a message, a preview or
 * both. The dialog at the end lets the user pick the component to print. The control names in the
 * code must match those in the stored layouts.
 */
#include "common/windows/workorder/work_order_reports.h"

#include "common/documents/accountset/account_options.h"
#include "common/documents/workorder/order_print_rows.h"
#include "common/forms/frame/library_frame.h"
#include "platform/compat/text_routines.h"
#include "platform/compat/numbers.h"
#include "platform/db/connection.h"
#include "platform/dialogs/dialogs.h"

#include <QDateTime>
#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include <stdexcept>

namespace qorv {

namespace {

// These names select the class of steps in the print queries, so they are data values and not mere
// captions.
const QString kPress = QStringLiteral("印刷工序");
const QString kPrepress = QStringLiteral("印前工序");
const QString kPostpress = QStringLiteral("印后工序");

// An error of the fill that is no database error: an empty value where a number is read, a
// text that is no date.
class FillError : public std::runtime_error
{
public:
    // The message is held as UTF-8 and read back as UTF-8 in runFill(), so Chinese text survives
    // the passage through std::runtime_error.
    explicit FillError(const QString& message) : std::runtime_error(message.toStdString()) { }
};

// A value in its default text form: numbers as the runtime writes them, dates as the short date
// with the time when it is not midnight; empty for NULL.
QString valueText(const Row& row, const char* column)
{
    const QVariant v = row.value(column);
    if (v.isNull() || !v.isValid())
        return {};
    switch (v.metaType().id()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong: return numberText(v.toDouble());
    case QMetaType::QDateTime:
    case QMetaType::QDate: {
        // A pure date becomes a date-time at midnight and so prints without a time: "2024-05-01".
        // A value at half past eight prints as "2024-05-01 08:30:00".
        const QDateTime dt = v.toDateTime();
        return dt.time() == QTime(0, 0) ? dt.toString(QStringLiteral("yyyy-MM-dd"))
                                        : dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    }
    default: return v.toString();
    }
}

// A date column as the default text form of a date, whichever way the engine hands it over.
QString dateText(const Row& row, const char* column)
{
    if (row.isNull(column))
        return {};
    const QDateTime dt = row.dateTime(column);
    // A stored text that cannot be read as a date is printed as it stands instead of being
    // dropped.
    if (!dt.isValid())
        return row.string(column);
    return dt.time() == QTime(0, 0) ? dt.toString(QStringLiteral("yyyy-MM-dd"))
                                    : dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

// The column's value as text, trimmed at both ends.
QString columnText(const Row& row, const char* column) { return valueText(row, column).trimmed(); }

// The column's value read as a leading number; an empty value is an error of the fill.
double columnNumber(const Row& row, const char* column)
{
    // The exception ends the whole fill, and captions written before it stay. Where a missing
    // value is acceptable, callers test isNull() first or read the text with Val() instead.
    if (row.isNull(column))
        throw FillError(QStringLiteral("无效使用 Null (%1)").arg(QString::fromLatin1(column)));
    return Val(valueText(row, column));
}

// The flag is stored as text, and any text other than "是" counts as no.
bool isYes(const Row& row, const char* column) { return row.string(column).trimmed() == QStringLiteral("是"); }

// A plain number text without the "0" before a bare point (0.75 gives ".75").
QString plainNumberText(double value)
{
    // For a negative number the zero stands behind the sign, so -0.5 gives "-.5". A plain "0" has
    // no point and stays as it is.
    QString s = numberText(value);
    if (s.startsWith(QLatin1String("0.")))
        s.remove(0, 1);
    else if (s.startsWith(QLatin1String("-0.")))
        s.remove(1, 1);
    return s;
}

// Where a paper or press row of the component prints its quantities: two columns in the row's
// unit, their sum, and the cut size; captions are the stems followed by the row's number.
struct QuantityCaptionNames
{
    // The plain members name columns of the row, the Caption members name controls. For the second
    // row the stem "yzzs" addresses the control "yzzs2".
    const char *first, *firstCaption;
    const char *second, *secondCaption;
    const char* unit;
    const char *sumCaption, *cutCaption;
};

// Each quantity (as `text` writes it) and their sum when not zero, then the cut size when given.
void quantityCaptions(StoredReport& r, const Row& p, const QString& n, QString (*text)(const Row&, const char*),
                      const QuantityCaptionNames& c, const QString* cutSize)
{
    // With zs 500, jfs 20 and the unit 张 the three captions become "500 张", "20 张" and "520 张". A
    // quantity of 0 writes nothing, so that control keeps the caption it has in the layout.
    const auto at = [&n](const char* stem) { return QString::fromLatin1(stem) + n; };
    const QString unit = QLatin1Char(' ') + columnText(p, c.unit);
    if (columnNumber(p, c.first) != 0)
        r.setCaption(at(c.firstCaption), text(p, c.first) + unit);
    if (columnNumber(p, c.second) != 0)
        r.setCaption(at(c.secondCaption), text(p, c.second) + unit);
    const double sum = columnNumber(p, c.first) + columnNumber(p, c.second);
    if (sum != 0)
        r.setCaption(at(c.sumCaption), plainNumberText(sum) + unit);
    // A null pointer means the component has no print record; the cut size control is then left
    // alone.
    if (cutSize)
        r.setCaption(at(c.cutCaption), *cutSize);
}

// Two sizes joined by "*": empty when both are 0 (an empty value counts as not 0).
QString sizeText(const Row& row, const char* length, const char* width)
{
    // 210 and 285 give "210*285", and 210 with 0 still gives "210*0". An empty length with a width
    // of 0 gives "*0", because only two real zeros suppress the text.
    const QString a = valueText(row, length).trimmed();
    const QString b = valueText(row, width).trimmed();
    if (!a.isEmpty() && Val(a) == 0 && !b.isEmpty() && Val(b) == 0)
        return {};
    return (valueText(row, length) + QLatin1Char('*')).trimmed() + columnText(row, width);
}

// Front and back colours joined by "+": empty when both are 0.
QString colourText(const Row& row, const char* front, const char* back)
{
    // The back column is read as a number only when the front is 0. So 4 and 0 give "4+0", and 4
    // with an empty back gives "4+", while an empty front ends the fill.
    if (columnNumber(row, front) == 0 && columnNumber(row, back) == 0)
        return {};
    return (valueText(row, front) + QLatin1Char('+')).trimmed() + columnText(row, back);
}

// The making date rewritten as "yyyy-MM-dd HH:mm", or with its seconds.
QString makingDateText(const QString& text, bool seconds)
{
    const QString out = seconds ? QStringLiteral("yyyy-MM-dd HH:mm:ss") : QStringLiteral("yyyy-MM-dd HH:mm");
    if (text.isEmpty())
        return {};
    // A format has to match the whole text, so the list is tried until one fits. "2024-5-3 9:05"
    // is first accepted by "yyyy-M-d H:mm" and comes out as "2024-05-03 09:05", or with ":00"
    // added when seconds are wanted.
    for (const char* f :
         {"yyyy-MM-dd HH:mm:ss", "yyyy-MM-dd HH:mm", "yyyy-MM-dd H:mm:ss", "yyyy-MM-dd H:mm", "yyyy-M-d H:mm:ss",
          "yyyy-M-d H:mm", "yyyy/M/d H:mm:ss", "yyyy/M/d H:mm", "yyyy-MM-ddTHH:mm:ss"}) {
        const QDateTime dt = QDateTime::fromString(text, QString::fromLatin1(f));
        if (dt.isValid())
            return dt.toString(out);
    }
    // A date without a time is taken as the start of that day, so the output still has a time
    // part, as in "2024-05-03 00:00".
    for (const char* f : {"yyyy-MM-dd", "yyyy-M-d", "yyyy/M/d"}) {
        const QDate d = QDate::fromString(text, QString::fromLatin1(f));
        if (d.isValid())
            return d.startOfDay().toString(out);
    }
    throw FillError(QStringLiteral("类型不匹配 (zdrq)"));
}

// The labels of the work order's header both work order reports and the component report share.
void fillCommonHeader(StoredReport& r, const Row& h)
{
    // The label names are the only link between a value and its place on the page. Both dates go
    // through dateText(), so they print alike whether the engine returns a date or a text.
    r.setCaption("Label70", columnText(h, "scdh"));
    r.setCaption("Label79", dateText(h, "kdrq"));
    r.setCaption("Label83", columnText(h, "jbr"));
    r.setCaption("Label37", columnText(h, "khmc"));
    r.setCaption("Label72", columnText(h, "khry"));
    r.setCaption("Label78", columnText(h, "shdz"));
    r.setCaption("Label80", dateText(h, "jhrq"));
    r.setCaption("Label73", columnText(h, "lxdh"));
    r.setCaption("Label75", columnText(h, "shfs"));
    r.setCaption("Label69", columnText(h, "yjmc"));
}

// The product number, the maker with the making date as the report shows it, the packing, the
// auditor, the notes and the whole-order outsourcing mark, alike on the work order reports and the
// component report.
void fillMakerAndNotes(StoredReport& r, const Row& h, const QString& makingDate)
{
    // The making date arrives ready for printing because the callers differ: the work order
    // reports rewrite it, the component report passes the stored text.
    r.setCaption("Label71", columnText(h, "yjbh"));
    r.setCaption("Label49", makingDate);
    r.setCaption("Label44", columnText(h, "zdr"));
    r.setCaption("Label20", columnText(h, "bzyq"));
    r.setCaption("Label45", columnText(h, "Checker"));
    r.setCaption("Label60", columnText(h, "yjsm"));
    // The mark is only ever set; without the flag the label keeps the caption of the layout.
    if (h.toBool("sfzdwf"))
        r.setCaption("Label52", QStringLiteral("√"));
}

void fillHeader(StoredReport& r, const Row& h, bool second, const WorkOrderReportOptions& options)
{
    fillCommonHeader(r, h);
    r.setCaption("Label81", columnText(h, "Model"));
    // An empty or zero quantity clears the label completely, so that no unit is printed without a
    // number.
    const bool hasQuantity = !h.isNull("yjsl") && Val(columnText(h, "yjsl")) != 0;
    r.setCaption("Label74",
                 hasQuantity ? NumberText(Val(columnText(h, "yjsl"))) + QLatin1Char(' ') + columnText(h, "yjdw")
                             : QString());
    if (second)
        r.setCaption("Label51", columnText(h, "ddbh"));
    // A page count of 64 prints as "64 P"; a count of 0 leaves the label untouched.
    if (Val(columnText(h, "ym")) != 0)
        r.setCaption("Label55", columnText(h, "ym") + QStringLiteral(" P"));
    if (!second)
        r.setCaption("Label51", columnText(h, "ddbh"));
    fillMakerAndNotes(r, h, makingDateText(columnText(h, "zdrq"), options.makingDateSeconds));
    if (h.toBool("ifJJ"))
        r.setCaption("Label66", QStringLiteral("√"));
}

// A count with its unit when it is not 0: "<number> <unit>"; nothing otherwise.
void countCell(StoredReport& r, const QString& label, const Row& row, const char* column, const char* unit)
{
    // A count of 0 writes nothing, while an empty one ends the fill through columnNumber().
    if (columnNumber(row, column) != 0)
        r.setCaption(label, NumberText(Val(columnText(row, column))) + QLatin1Char(' ') + columnText(row, unit));
}

// The step text of one row of the work order reports.
QString stepText(const Row& row)
{
    // The bracket opened here is closed in whichever branch follows. With 封面, 覆膜, jgsl 500, fhs 20
    // and the unit 张 the text starts "【封面-覆膜】数量(不含放耗数):500张;放耗数:20张;". The value fhs is read only
    // when jgsl is not 0, so it may be empty otherwise.
    QString s = QStringLiteral("【") + columnText(row, "bjname") + QLatin1Char('-') + row.string("gxmc").trimmed();
    const QString dw = row.string("dw");
    const bool supplied = isYes(row, "sfzd");
    if (columnNumber(row, "jgsl") != 0) {
        const QString quantity = NumberText(Val(columnText(row, "jgsl")));
        if (columnNumber(row, "fhs") != 0) {
            s += QStringLiteral("】数量(不含放耗数):") + quantity + dw + QStringLiteral(";放耗数:")
                + NumberText(Val(columnText(row, "fhs"))) + dw;
        } else {
            s += QStringLiteral("】数量:") + quantity + dw;
        }
        s += supplied ? QStringLiteral(";客户自带;") : QStringLiteral(";");
    } else {
        s += supplied ? QStringLiteral("】客户自带;") : QStringLiteral("】");
    }
    if (isYes(row, "sfwf"))
        s += QStringLiteral("需要外协;");
    s += row.string("gyyq").trimmed();
    return s;
}

// The step text of one row of the component report.
QString componentStepText(const Row& row)
{
    // Differs from stepText() in three ways: the component is not named, a supply by the customer
    // is not mentioned, and the line break is already part of the result, so callers must not add
    // one.
    QString s = QStringLiteral("【") + row.string("gxmc").trimmed();
    const QString dw = row.string("dw");
    const double jgsl = columnNumber(row, "jgsl");
    if (jgsl != 0) {
        const double fhs = columnNumber(row, "fhs");
        if (fhs != 0)
            s += QStringLiteral("】数量(不含放耗数):") + plainNumberText(jgsl) + dw + QStringLiteral(";放耗数:")
                + plainNumberText(fhs) + dw + QLatin1Char(';');
        else
            s += QStringLiteral("】数量:") + plainNumberText(jgsl) + dw + QLatin1Char(';');
    } else {
        s += QStringLiteral("】");
    }
    if (isYes(row, "sfwf"))
        s += QStringLiteral("需要外协;");
    s += row.string("gyyq").trimmed();
    return s + QStringLiteral("\r\n");
}

void fillTitle(StoredReport& r, Connection& conn)
{
    // Without a company name the title of the stored layout stays.
    if (const std::optional<QString> company = CompanyName(conn))
        r.setCaption("Label4", *company + QStringLiteral("生产工单"));
}

void fillWorkOrder(StoredReport& r, Connection& conn, const QString& number, const Row& h, bool second,
                   const WorkOrderReportOptions& options)
{
    fillHeader(r, h, second, options);

    // Paper rows.
    const RecordSet papers = WorkOrderPrintPapers(conn, number, second ? 4 : 6);
    for (int i = 0; i < papers.count(); ++i) {
        const Row p = papers.row(i);
        const QString n = QString::number(i + 1);
        auto at = [&n](const char* stem) { return QString::fromLatin1(stem) + n; };
        r.setCaption(at("bjwl"), columnText(p, "bjname"));
        r.setCaption(at("zzmc"), columnText(p, "wlmc") + (isYes(p, "sfzdz") ? QStringLiteral("(自带)") : QString()));
        r.setCaption(at("zzgg"), columnText(p, "wlgg"));
        if (Val(columnText(p, "kzks")) != 0)
            r.setCaption(at("ks"), columnText(p, "kzks"));
        if (Val(columnText(p, "pbsl")) != 0)
            r.setCaption(at("bs"), columnText(p, "pbsl"));
        // The controls "kzcc" and "kzsl" change roles between the layouts. The first report prints
        // the remark in "kzcc" and the cut size in "kzsl"; the second prints the cut size in
        // "kzcc" and the number of cut pieces in "kzsl".
        if (!second)
            r.setCaption(at("kzcc"), columnText(p, "beizhu"));
        countCell(r, at("yzzs"), p, "zs", "wldw");
        countCell(r, at("jfs"), p, "jfs", "wldw");
        const double sheets = columnNumber(p, "zs") + columnNumber(p, "jfs");
        if (sheets != 0) {
            r.setCaption(at("jfhj"), NumberText(sheets) + QLatin1Char(' ') + columnText(p, "wldw"));
            if (second) {
                // The pieces are the whole sheet total times the pieces per sheet: 500 and 20
                // sheets with kzks 4 give 2080.
                const double pieces = columnNumber(p, "kzks");
                if (pieces != 0)
                    r.setCaption(at("kzsl"),
                                 NumberText(sheets * pieces) + QLatin1Char(' ') + p.string("wldw").trimmed());
            }
        }
        // This fills whichever of the two controls holds the cut size on the chosen layout, so it
        // must go with the branches above.
        r.setCaption(at(second ? "kzcc" : "kzsl"), sizeText(p, "kzccc", "kzcck"));
    }

    // Press rows and the printing technique.
    const RecordSet press = WorkOrderPrintSteps(conn, number, kPress, second ? 6 : 4);
    for (int i = 0; i < press.count(); ++i) {
        const Row p = press.row(i);
        const QString n = QString::number(i + 1);
        auto at = [&n](const char* stem) { return QString::fromLatin1(stem) + n; };
        r.setCaption(at("bjys"), columnText(p, "bjname"));
        r.setCaption(at("ysjt"), valueText(p, "jgjx"));
        r.setCaption(at("sjcc"), sizeText(p, "kzccc", "kzcck"));
        countCell(r, at("sjzs"), p, "jgsl", "dw");
        countCell(r, at("ysfs"), p, "fhs", "dw");
        // The run and its allowance are added here as numbers, not taken from the two cells above,
        // which stay unwritten when their value is 0.
        const double sum = columnNumber(p, "jgsl") + columnNumber(p, "fhs");
        if (sum != 0)
            r.setCaption(at("yshj"), NumberText(sum) + QLatin1Char(' ') + columnText(p, "dw"));
        r.setCaption(at("yszfs"), colourText(p, "zmys", "fmys"));
        r.setCaption(at("yszs"), colourText(p, "zmzs", "fmzs"));
        r.setCaption(at("zbfs"), columnText(p, "zbfs"));
        // The press rows share one "gyyq" control without a row number. Each row with a technique
        // reads the caption back and adds its own entry after "; ", so two rows give "【封面-A】x;
        // 【内文-A】 y".
        const QString technique = columnText(p, "gyyq");
        if (!technique.isEmpty()) {
            const QString entry = columnText(p, "bjname") + QLatin1Char('-') + p.string("jgjx").trimmed();
            const QString before = r.caption("gyyq");
            if (!before.isEmpty())
                r.setCaption("gyyq",
                             before + QStringLiteral("; 【") + entry + QStringLiteral("】 ")
                                 + p.string("gyyq").trimmed());
            else
                r.setCaption("gyyq", QStringLiteral("【") + entry + QStringLiteral("】") + p.string("gyyq").trimmed());
        }
    }

    // Pre-press and post-press texts.
    const RecordSet prepress = WorkOrderPrintSteps(conn, number, kPrepress, 10);
    for (const Row p : prepress)
        r.appendCaption("lblyqgx", stepText(p));
    // The post-press steps are read without a limit because their number decides the form of the
    // text below.
    const RecordSet post = WorkOrderPrintSteps(conn, number, kPostpress);
    const int lineLimit = second ? 12 : 10;
    if (post.count() <= lineLimit) {
        for (const Row p : post)
            r.appendCaption("lblhjgxm", stepText(p) + QStringLiteral("\r\n"));
    } else {
        // Too many steps for one line each: the first ones, 12 or 10, are run together without
        // line breaks. With 11 steps the first report takes this path and the second still prints
        // one step per line.
        for (int i = 0; i < lineLimit; ++i)
            r.appendCaption("lblhjgxm", stepText(post.row(i)));
    }

    // Components with their page counts, in the work order's order of components (the same on
    // every engine and every time).
    const RecordSet parts = WorkOrderPrintedComponents(conn, number);
    for (const Row p : parts) {
        // The entries are joined in one label, for example "封面 - P数: 4 ;  内文 - P数: 64".
        const QString entry = columnText(p, "bjmc") + QStringLiteral(" - P数: ") + columnText(p, "ps");
        const QString before = r.caption("Label76");
        r.setCaption("Label76", before.isEmpty() ? entry : before + QStringLiteral(" ;  ") + entry);
    }

    fillTitle(r, conn);
}

void fillComponent(StoredReport& r, Connection& conn, const QString& number, const QString& component, const Row& h)
{
    r.setCaption("Label77", component);

    fillCommonHeader(r, h);
    // Three sizes in one text, such as "210*285*10". Each star is added without regard to its
    // neighbours, so an empty size leaves its star standing.
    r.setCaption("Label81",
                 (valueText(h, "yjc") + QLatin1Char('*')).trimmed() + (valueText(h, "yjk") + QLatin1Char('*')).trimmed()
                     + columnText(h, "yjg"));
    // Only yjsl decides whether a quantity prints at all; the figure itself is the sum of the
    // three columns. With yjsla 20, yjslb 10 and yjsl 500 it is 530.
    const bool hasQuantity = !h.isNull("yjsl") && Val(columnText(h, "yjsl")) != 0;
    r.setCaption("Label74",
                 hasQuantity ? plainNumberText(Val(columnText(h, "yjsla")) + Val(columnText(h, "yjslb"))
                                               + Val(columnText(h, "yjsl")))
                         + QLatin1Char(' ') + columnText(h, "yjdw")
                             : QString());
    fillMakerAndNotes(r, h, columnText(h, "zdrq"));

    // The component's print record and diagrams.
    const RecordSet records = ComponentPrintRecord(conn, number, component);
    // A component may lack a print record. Its colours, pictures and cut size are then not
    // written, while the paper rows and steps below still are.
    const bool hasRecord = !records.isEmpty();
    QString cutSize;
    if (hasRecord) {
        const Row b = records.first();
        r.setCaption("zbfs", columnText(b, "zbfs"));
        r.setCaption("yszfs", colourText(b, "zmys", "fmys"));
        r.setCaption("yszs", colourText(b, "zmzs", "fmzs"));
        // A zero page count sets an empty caption on purpose, which also removes any text the
        // layout has in that label.
        r.setCaption("Label76", columnNumber(b, "ps") != 0 ? columnText(b, "ps") : QString());
        r.setCaption("Label47",
                     columnNumber(b, "pbsl") != 0 ? (valueText(b, "pbsl") + QStringLiteral(" 版")).trimmed()
                                                  : QString());
        r.setCaption("Label46", b.string("yzks").trimmed());
        // Pictures are decoded in memory; bytes that hold no picture leave the box empty.
        QImage imposition;
        if (!b.bytes("lbt").isEmpty())
            imposition.loadFromData(b.bytes("lbt"));
        QImage cutting;
        if (!b.bytes("kzt").isEmpty())
            cutting.loadFromData(b.bytes("kzt"));
        // The names cross over: the picture from "lbt" goes to Image2 and the one from "kzt" to
        // Image1.
        r.setPicture("Image2", imposition);
        r.setPicture("Image1", cutting);
        // One cut size, taken from the print record, serves the paper and press rows alike. It is
        // joined directly and not through sizeText(), so two zeros would print as "0*0".
        cutSize = (valueText(b, "kzccc") + QLatin1Char('*')).trimmed() + columnText(b, "kzcck");
    }

    // Paper rows of the component.
    const RecordSet papers = ComponentPrintPapers(conn, number, component);
    for (int i = 0; i < papers.count(); ++i) {
        const Row p = papers.row(i);
        const QString n = QString::number(i + 1);
        r.setCaption(QStringLiteral("zzmc") + n, columnText(p, "wlmc"));
        r.setCaption(QStringLiteral("zzgg") + n, columnText(p, "wlgg"));
        // The sheets in "zs" go to "yzzs" and the allowance keeps its name, with the sum in
        // "jfhj". A null cut size tells quantityCaptions() to skip that control.
        quantityCaptions(r, p, n, columnText, {"zs", "yzzs", "jfs", "jfs", "wldw", "jfhj", "kzcc"},
                         hasRecord ? &cutSize : nullptr);
    }

    auto steps = [&](const QString& stepClass, int maxRows) {
        return ComponentPrintSteps(conn, number, component, stepClass, maxRows);
    };

    // Press rows: only one or two press steps print.
    const RecordSet press = steps(kPress, -1);
    if (press.count() == 1 || press.count() == 2) {
        for (int i = 0; i < press.count(); ++i) {
            const Row p = press.row(i);
            const QString n = QString::number(i + 1);
            r.setCaption(QStringLiteral("ysjt") + n, valueText(p, "jgjx"));
            // The allowance comes first and the run second, the reverse of the paper rows; the sum
            // is the same either way. Quantities are written by valueText(), so they are not
            // trimmed.
            quantityCaptions(r, p, n, valueText, {"fhs", "ysfs", "jgsl", "sjzs", "dw", "yshj", "sjcc"},
                             hasRecord ? &cutSize : nullptr);
            if (!columnText(p, "gyyq").isEmpty()) {
                const QString entry = valueText(p, "jgjx") + QStringLiteral(": ") + p.string("gyyq").trimmed();
                const QString before = r.caption("gyyq");
                // The first press row replaces the caption of the control, the second is added
                // after "; ". If the first row had no technique, the second stands alone.
                r.setCaption("gyyq", i == 0 || before.isEmpty() ? entry : before + QStringLiteral("; ") + entry);
            }
        }
        // With two press steps the second set of controls repeats the colours and plates of the
        // print record. They are read back from the captions, so the record has to be filled in
        // before this point.
        if (press.count() == 2) {
            r.setCaption("yszfs1", r.caption("yszfs"));
            r.setCaption("yszs1", r.caption("yszs"));
            r.setCaption("zbfs1", r.caption("zbfs"));
        }
    }

    for (const Row p : steps(kPrepress, -1))
        r.appendCaption("lblyqgx", componentStepText(p));
    // At most nine post-press steps are requested, each ending in its own line break.
    for (const Row p : steps(kPostpress, 9))
        r.appendCaption("lblhjgxm", componentStepText(p));

    fillTitle(r, conn);
}

// Runs a fill: the work order row first; every error ends the fill where it is.
template <typename Fill> FilledReport runFill(Connection& conn, const QString& layout, const QString& number, Fill fill)
{
    // The report is filled in place inside the result, so after an error it still holds the layout
    // and the captions written up to then. ShowFilledReport() relies on this to preview a partly
    // filled report.
    FilledReport out;
    try {
        out.report = StoredReport::load(conn, layout);
        // The work order row is read once here and handed to the fill, which therefore does not
        // have to deal with a missing work order.
        const RecordSet wo = WorkOrderPrintRow(conn, number);
        if (wo.isEmpty()) {
            out.outcome = ReportFillOutcome::NoWorkOrder;
            return out;
        }
        fill(out.report, wo.first());
    } catch (const DbError& e) {
        // The database error has its own branch because its message comes from text(). FillError
        // and other standard exceptions are handled by the branch below.
        out.outcome = ReportFillOutcome::Failed;
        out.error = e.text();
    } catch (const std::exception& e) {
        out.outcome = ReportFillOutcome::Failed;
        out.error = QString::fromStdString(e.what());
    }
    return out;
}

}   // namespace

FilledReport FillWorkOrderReport(Connection& conn, const QString& number, WorkOrderReport which,
                                 const WorkOrderReportOptions& options)
{
    // Every value other than Second selects the first layout. PrintWorkOrder() sends the component
    // choice elsewhere before it gets here.
    const bool second = which == WorkOrderReport::Second;
    return runFill(conn, second ? QStringLiteral("DReportYS") : QStringLiteral("DReport"), number,
                   [&](StoredReport& r, const Row& h) { fillWorkOrder(r, conn, number, h, second, options); });
}

FilledReport FillComponentReport(Connection& conn, const QString& number, const QString& component)
{
    // The lambda captures by reference, which holds because runFill() calls it before returning.
    return runFill(conn, QStringLiteral("gddy"), number,
                   [&](StoredReport& r, const Row& h) { fillComponent(r, conn, number, component, h); });
}

// A missing work order gives a message and no preview. A failed fill gives a message and then
// still previews what was filled, unless the layout has no controls, which means there is nothing
// to draw.
void ShowFilledReport(LibraryFrame& frame, FilledReport& filled, QWidget* parent)
{
    if (filled.outcome == ReportFillOutcome::NoWorkOrder) {
        frame.ShowMsg(QString::fromUtf8(kReportNothingToPreview), kMsgOk, kIconError, parent);
        return;
    }
    if (filled.outcome == ReportFillOutcome::Failed) {
        frame.ShowMsg(QString::fromUtf8(kReportFillFailed) + filled.error, kMsgOk, kIconError, parent);
        if (filled.report.layout().controls.isEmpty())
            return;   // the layout itself could not be read
    }
    filled.report.showPreview(frame, parent);
}

void PrintWorkOrder(LibraryFrame& frame, const QString& number, WorkOrderReport which, QWidget* parent)
{
    // The component report needs a choice first, so the dialog takes over and does its own filling
    // and preview.
    if (which == WorkOrderReport::Components) {
        frmBJXZDY chooser(frame, number, parent);
        execModal(chooser);
        return;
    }
    FilledReport filled;
    // runFill() already turns errors of the fill into an outcome. This handler covers fetching the
    // connection, which happens outside it.
    try {
        WorkOrderReportOptions options;
        options.makingDateSeconds = frame.profile().library == Library::Millvale;
        filled = FillWorkOrderReport(frame.connection(), number, which, options);
    } catch (const DbError& e) {
        frame.ShowMsg(e.text(), kMsgOk, kIconError, parent);
        return;
    }
    ShowFilledReport(frame, filled, parent);
}

// ---------------------------------------------------------------- component chooser

frmBJXZDY::frmBJXZDY(LibraryFrame& frame, const QString& number, QWidget* parent)
    : QDialog(parent), m_frame(frame), m_number(number.trimmed())
{
    setObjectName(QStringLiteral("frmBJXZDY"));
    setWindowTitle(QStringLiteral("打印部件选择"));
    // The sizes are in twips, and at 96 dots per inch a pixel is 15 twips. 3870 by 4380 gives a
    // window of 258 by 292 pixels.
    auto px = [](int twips) { return twips / 15; };
    setFixedSize(px(3870), px(4380));

    QFont bold(QStringLiteral("宋体"));
    bold.setPointSizeF(10.5);
    // The copy has to be taken before bold is switched on, or the list would be bold as well.
    QFont plain = bold;
    bold.setBold(true);

    Label1 = new QLabel(QStringLiteral("请选择打印部件"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setFont(bold);
    Label1->setGeometry(px(1080), px(195), px(1575), px(210) + 4);
    List1 = new QListWidget(this);
    List1->setObjectName(QStringLiteral("List1"));
    List1->setFont(plain);
    List1->setSelectionMode(QAbstractItemView::SingleSelection);
    List1->setGeometry(px(240), px(600), px(3375), px(2790));
    Command1 = new QPushButton(QStringLiteral("预览/打印"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setGeometry(px(240), px(3720), px(1100), px(375));
    Command2 = new QPushButton(QStringLiteral("取消"), this);
    Command2->setObjectName(QStringLiteral("Command2"));
    Command2->setGeometry(px(2400), px(3720), px(1100), px(375));
    // Holds the choice; it lies below the window's client area and is never seen.
    Text1 = new QLineEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    // Its top is at 4560 / 15 = 304 pixels, below the fixed height of 292, so the box is hidden by
    // position alone.
    Text1->setGeometry(px(840), px(4560), px(2175), px(375));
    setTabOrder(Command1, Command2);
    setTabOrder(Command2, List1);

    // This has to be connected before load() runs: selecting the first row there sends the signal
    // that puts the first component into Text1. Row -1 means no current row and leaves the text as
    // it is.
    connect(List1, &QListWidget::currentRowChanged, this, [this](int row) {
        if (List1->count() > 0 && row >= 0)
            Text1->setText(List1->item(row)->text());
    });
    connect(Command1, &QPushButton::clicked, this, &frmBJXZDY::preview);
    connect(Command2, &QPushButton::clicked, this, &QDialog::reject);
    load();
}

QString frmBJXZDY::chosenComponent() const { return Text1->text(); }

// After an error or with no components the list and Text1 stay empty, and the dialog can still be
// opened and cancelled.
void frmBJXZDY::load()
{
    QStringList names;
    try {
        names = WorkOrderComponentNames(m_frame.connection(), m_number);
    } catch (const DbError& e) {
        m_frame.ShowMsg(e.text(), kMsgOk, kIconError, this);
        return;
    }
    if (names.isEmpty())
        return;
    List1->addItems(names);
    List1->setCurrentRow(0);
}

// Fills the report for the component held in Text1. The dialog is not closed afterwards, so the
// user can go on to preview another component.
void frmBJXZDY::preview()
{
    FilledReport filled;
    try {
        filled = FillComponentReport(m_frame.connection(), m_number, Text1->text());
    } catch (const DbError& e) {
        m_frame.ShowMsg(e.text(), kMsgOk, kIconError, this);
        return;
    }
    ShowFilledReport(m_frame, filled, this);
}

}   // namespace qorv
