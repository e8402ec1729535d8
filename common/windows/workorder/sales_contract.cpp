/*
 * Fills the captions of a contract print from one stored sales order, reading each part through a
 * query helper and writing it by caption name. The header row is fetched first and decides the
 * outcome: without it nothing is written and the caller gets false. Papers, printing steps,
 * pre-press and post-press texts, firm, customer and clause follow, and a missing row among these
 * does not change the result. Papers and printing steps go to numbered captions, a base name plus
 * 1, 2, 3, while the other steps are joined into running text by one shared routine.
 */
#include "common/windows/workorder/sales_contract.h"

#include "common/documents/workorder/order_print_rows.h"
#include "common/documents/workorder/work_order.h"
#include "platform/compat/text_routines.h"
#include "common/forms/print/stored_report.h"
#include "platform/compat/numbers.h"
#include "platform/db/connection.h"

namespace qorv {

namespace {

QString text(const Row& r, const char* column) { return r.string(column).trimmed(); }

// A number of a column, written as quantities are ("0.5", never ".5").
QString quantity(double value) { return NumberText(value); }

// "a+b" of two counts, empty when both are 0.
QString pair(const Row& r, const char* a, const char* b, const char* joint)
{
    // Both counts are compared as numbers, so an empty column counts as 0. With zmys 4, fmys 0 and
    // "+" the result is "4+0", while 0 and 0 give an empty text.
    if (Val(text(r, a)) == 0 && Val(text(r, b)) == 0)
        return QString();
    return text(r, a) + QLatin1String(joint) + text(r, b);
}

// A quantity with its unit, nothing for 0.
void putQuantity(StoredReport& report, const QString& label, double value, const QString& unit)
{
    // For 0 the caption is not touched, so it keeps what the loaded layout holds.
    if (value != 0)
        report.setCaption(label, quantity(value) + QLatin1Char(' ') + unit);
}

// The running text of a pre-press or post-press step.
QString stepText(const Row& r)
{
    // The text grows in three stages: part and step name, the amounts, then outsourcing and
    // requirements. An amount of 1000 with an allowance of 50 and unit 张 gives
    // 数量(不含放耗数):1000张;放耗数:50张; and the allowance 0 gives 数量:1000张; instead. The bracket opened
    // with the part name is closed by whichever branch runs, so a new branch must close it too.
    const QString unit = r.string("dw");
    const double amount = Val(text(r, "jgsl"));
    const double extra = Val(text(r, "fhs"));
    const bool own = text(r, "sfzd") == QStringLiteral("是");
    QString s = QStringLiteral("【") + text(r, "bjname") + QLatin1Char('-') + text(r, "gxmc");
    const QString ownText = own ? QStringLiteral(";客户自带;") : QStringLiteral(";");
    if (amount != 0 && extra != 0)
        s += QStringLiteral("】数量(不含放耗数):") + quantity(amount) + unit + QStringLiteral(";放耗数:")
            + quantity(extra) + unit + ownText;
    else if (amount != 0)
        s += QStringLiteral("】数量:") + quantity(amount) + unit + ownText;
    else
        s += own ? QStringLiteral("】客户自带;") : QStringLiteral("】");
    if (text(r, "sfwf") == QStringLiteral("是"))
        s += QStringLiteral("需要外协;");
    return s + text(r, "gyyq");
}

QString dateText(const Row& r, const char* column)
{
    // A missing date becomes an empty caption.
    const QDate d = r.date(column);
    return d.isValid() ? d.toString(QStringLiteral("yyyy-MM-dd")) : QString();
}

}   // namespace

bool FillSalesContract(Connection& conn, StoredReport& report, const QString& number)
{
    const QString no = number.trimmed();
    const RecordSet head = OrderHeaderRow(conn, salesOrderFamily().header, no);
    if (head.isEmpty())
        return false;
    const Row h = head.first();
    report.setCaption(QStringLiteral("label70"), text(h, "scdh"));
    report.setCaption(QStringLiteral("label79"), dateText(h, "kdrq"));
    report.setCaption(QStringLiteral("label83"), text(h, "jbr"));
    report.setCaption(QStringLiteral("label37"), text(h, "khmc"));
    report.setCaption(QStringLiteral("label72"), text(h, "khry"));
    report.setCaption(QStringLiteral("label78"), text(h, "shdz"));
    report.setCaption(QStringLiteral("label80"), dateText(h, "jhrq"));
    report.setCaption(QStringLiteral("label73"), text(h, "lxdh"));
    report.setCaption(QStringLiteral("label75"), text(h, "shfs"));
    report.setCaption(QStringLiteral("label69"), text(h, "yjmc"));
    report.setCaption(QStringLiteral("label81"), text(h, "Model"));
    const double total = Val(text(h, "yszj"));
    // The figure is left alone for a total of 0, but the amount in words below is written for
    // every total.
    if (total != 0)
        report.setCaption(QStringLiteral("label41"), numberText(total) + QStringLiteral(" 元"));
    report.setCaption(QStringLiteral("label97"), AmountInWords(total));
    const double count = h.toDouble("yjsl");
    // Unlike the total, a count of 0 writes an empty text and so wipes the layout's own caption.
    report.setCaption(QStringLiteral("label74"),
                      count != 0 ? quantity(count) + QLatin1Char(' ') + text(h, "yjdw") : QString());
    if (Val(text(h, "ym")) != 0)
        report.setCaption(QStringLiteral("label55"), text(h, "ym") + QStringLiteral(" P"));
    report.setCaption(QStringLiteral("label20"), text(h, "bzyq"));
    report.setCaption(QStringLiteral("label60"), text(h, "yjsm"));

    int i = 0;
    for (const Row& m : SalesContractPapers(conn, no)) {
        // Numbering starts at 1 and is part of the caption name: the second paper fills bjwl2,
        // zzmc2, zzgg2 and so on.
        const QString n = QString::number(++i);
        report.setCaption(QStringLiteral("bjwl") + n, text(m, "bjname"));
        report.setCaption(QStringLiteral("zzmc") + n,
                          text(m, "wlmc")
                              + (text(m, "sfzdz") == QStringLiteral("是") ? QStringLiteral("(自带)") : QString()));
        report.setCaption(QStringLiteral("zzgg") + n, text(m, "wlgg"));
        if (Val(text(m, "kzks")) != 0)
            report.setCaption(QStringLiteral("ks") + n, text(m, "kzks"));
        if (Val(text(m, "pbsl")) != 0)
            report.setCaption(QStringLiteral("bs") + n, text(m, "pbsl"));
        report.setCaption(QStringLiteral("kzcc") + n, text(m, "beizhu"));
    }

    i = 0;
    QString craft;
    // Unlike the two calls further down, this one passes a limit of 3.
    for (const Row& s : SalesContractSteps(conn, no, QStringLiteral("印刷工序"), 3)) {
        const QString n = QString::number(++i);
        report.setCaption(QStringLiteral("bjys") + n, text(s, "bjname"));
        report.setCaption(QStringLiteral("ysjt") + n, s.string("jgjx"));
        report.setCaption(QStringLiteral("sjcc") + n, pair(s, "kzccc", "kzcck", "*"));
        const QString unit = text(s, "dw");
        const double amount = Val(text(s, "jgsl")), extra = Val(text(s, "fhs"));
        putQuantity(report, QStringLiteral("sjzs") + n, amount, unit);
        putQuantity(report, QStringLiteral("ysfs") + n, extra, unit);
        // The total of the step is amount plus allowance: 1000 and 50 give 1050 in yshj, next to
        // 1000 in sjzs and 50 in ysfs.
        putQuantity(report, QStringLiteral("yshj") + n, amount + extra, unit);
        report.setCaption(QStringLiteral("yszfs") + n, pair(s, "zmys", "fmys", "+"));
        report.setCaption(QStringLiteral("yszs") + n, pair(s, "zmzs", "fmzs", "+"));
        report.setCaption(QStringLiteral("zbfs") + n, text(s, "zbfs"));
        // Requirements of the printing steps are gathered into one text. Both tests of craft see
        // it as it was before this step, so the first entry gets no separator and later ones begin
        // with "; ".
        if (!text(s, "gyyq").isEmpty())
            craft += (craft.isEmpty() ? QStringLiteral("【") : QStringLiteral("; 【")) + text(s, "bjname")
                + QLatin1Char('-') + text(s, "jgjx") + (craft.isEmpty() ? QStringLiteral("】") : QStringLiteral("】 "))
                + text(s, "gyyq");
    }
    report.setCaption(QStringLiteral("gyyq"), craft);

    QString prePress;
    for (const Row& s : SalesContractSteps(conn, no, QStringLiteral("印前工序")))
        prePress += stepText(s);
    report.setCaption(QStringLiteral("lblyqgx"), prePress);
    const RecordSet post = SalesContractSteps(conn, no, QStringLiteral("印后工序"));
    QString postPress;
    // At most 12 steps are printed. Up to 12 steps stand on a line each; with 13 or more the first
    // 12 run on without line breaks.
    for (int k = 0; k < post.count() && k < 12; ++k)
        postPress += stepText(post.row(k)) + (post.count() <= 12 ? QStringLiteral("\r\n") : QString());
    report.setCaption(QStringLiteral("lblhjgxm"), postPress);

    const RecordSet firm = CompanyInfoRow(conn);
    if (!firm.isEmpty()) {
        const Row c = firm.first();
        report.setCaption(QStringLiteral("label4"), text(c, "CoName") + QStringLiteral("销售订单(合同)"));
        report.setCaption(QStringLiteral("label76"), text(c, "CoName"));
        report.setCaption(QStringLiteral("label84"), text(c, "Frdb"));
        // Bank name and account replace the layout's captions when the firm has them; an empty
        // value leaves those captions standing.
        if (!text(c, "khh").isEmpty())
            report.setCaption(QStringLiteral("label87"), text(c, "khh"));
        if (!text(c, "zh").isEmpty())
            report.setCaption(QStringLiteral("label88"), text(c, "zh"));
        report.setCaption(QStringLiteral("label89"), text(c, "TaxCode"));
    }
    // The customer is found by the name stored in the order, since the header supplies no code
    // here.
    const RecordSet customer = ContractCustomer(conn, text(h, "khmc"));
    if (!customer.isEmpty()) {
        report.setCaption(QStringLiteral("label90"), text(customer.first(), "CusName"));
        report.setCaption(QStringLiteral("label94"), text(customer.first(), "Address"));
        report.setCaption(QStringLiteral("label95"), text(customer.first(), "ContactType"));
    }
    const RecordSet clauses = ContractClause(conn);
    report.setCaption(QStringLiteral("label68"), clauses.isEmpty() ? QString() : text(clauses.first(), "tknr"));
    return true;
}

}   // namespace qorv
