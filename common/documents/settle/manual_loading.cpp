/*
 * Turns the condition dialog's boxes into SQL conditions and reads the receipt and invoice lines
 * that meet them. manualCriteria() builds one condition per view, manualSelection() wraps the pair
 * into conditions on the view read as `v`, and loadManualLines() runs both in one UNION. At each
 * stage the condition text and its values travel together, and the values must stay in the order
 * of their "?" marks. The functions from manualChooserReceipts() on are separate queries that
 * share none of this state.
 */
#include "common/documents/settle/manual_loading.h"

#include "common/documents/stock/line_rules.h"
#include "database/account/settlement_terms.h"
#include "platform/db/bound_values.h"
#include "platform/db/connection.h"
#include "platform/db/record_set.h"

#include <QStringList>

namespace qorv {

namespace {

// Terms joined by AND, their values in order.
struct Terms
{
    QStringList terms;
    // One value for each "?" in `terms`, in the same order; a term added without its values would
    // shift the binding of those after it.
    QVariantList params;

    void add(const QString& term, const QVariantList& values = {})
    {
        terms << term;
        params << values;
    }
    ManualCondition condition() const
    {
        // With no term the result is "1 = 1" and not empty text, because callers place it directly
        // behind WHERE or AND.
        return {terms.isEmpty() ? QStringLiteral("1 = 1") : terms.join(QStringLiteral(" AND ")), params};
    }
};

QString contains(const QString& v) { return QLatin1Char('%') + v + QLatin1Char('%'); }

// "(a LIKE ? OR b LIKE ?)" with the value contained in either.
QString eitherContains(const char* a, const char* b)
{
    // The one value has to be bound twice, once for each column. The outer parentheses keep the OR
    // together when other terms are joined to it by AND.
    return QStringLiteral("(%1 LIKE ? OR %2 LIKE ?)").arg(QLatin1String(a), QLatin1String(b));
}

// The pieces of a list box: the trimmed text cut at every ","; a piece keeps its leading blanks,
// trailing blanks count for nothing (the column is compared without its own).
QVariantList listValues(const QString& text)
{
    QVariantList out;
    // " A1, B2 ,C3 " gives "A1", " B2" and "C3". The split returns at least one piece, so the IN
    // list built from the result is never empty; "A,,B" yields an empty piece in the middle.
    for (QString piece : text.trimmed().split(QLatin1Char(','))) {
        while (piece.endsWith(QLatin1Char(' ')))
            piece.chop(1);
        out << piece;
    }
    return out;
}

// The term holds one "?" for the operator's code, which both callers bind, trimmed, along with it.
QString warehouseLimit() { return settlement_terms::operatorWarehouse(QStringLiteral("WhCode")); }

QDate boxDate(const QString& text) { return QDate::fromString(text.trimmed(), QStringLiteral("yyyy-MM-dd")); }

// The settlement type's digit.
QChar typeDigit(const QString& type)
{
    const QString t = type.trimmed();
    // Only the first character counts. Blank text gives a null QChar, which matches none of the
    // type cases and so adds no narrowing by charge flag.
    return t.isEmpty() ? QChar() : t.at(0);
}

}   // namespace

ManualCriteria manualCriteriaAtLoad(const QString& operatorCode)
{
    Terms receipts;
    receipts.add(warehouseLimit(), {operatorCode.trimmed()});
    // An empty Terms yields "1 = 1", so the invoices start unrestricted while the receipts carry
    // the warehouse limit.
    return {Terms {}.condition(), receipts.condition()};
}

ManualCriteria manualCriteria(const ManualBoxes& b, const QString& type, const QString& operatorCode)
{
    Terms inv, rec;
    // The text decides whether a box counts at all. Boxes 3, 5 and 6 then take their value from
    // the tag, so the text there only switches the term on.
    const auto filled = [&](int box) { return !b.text[box].trimmed().isEmpty(); };
    const auto text = [&](int box) { return b.text[box].trimmed(); };
    const auto tag = [&](int box) { return b.tag[box].trimmed(); };
    // A box both views test with its one value: each on a column of its own, or both alike.
    const auto onEach = [&](const QString& invoiceTerm, const QString& receiptTerm, const QVariant& value) {
        inv.add(invoiceTerm, {value});
        rec.add(receiptTerm, {value});
    };
    const auto onBoth = [&](const QString& term, const QVariant& value) { onEach(term, term, value); };
    if (filled(0))
        onEach(QStringLiteral("InvoiceDate >= ?"), QStringLiteral("BillDate >= ?"), boxDate(text(0)));
    if (filled(1))
        onEach(QStringLiteral("InvoiceDate <= ?"), QStringLiteral("BillDate <= ?"), boxDate(text(1)));
    // The supplier narrows both; the charge unit only the invoices, where either of the two
    // qualifies an invoice.
    const QString supplier = eitherContains("SupplierCode", "SupplierName");
    const QString chargeUnit = eitherContains("ChargeDept", "ChargeDeptName");
    // Two add() calls would be joined by AND and demand both matches, so the pair goes in as a
    // single term. Its four values follow the columns: supplier twice, then charge unit twice.
    if (filled(2) && filled(7))
        inv.add(QStringLiteral("(%1 OR %2)").arg(supplier, chargeUnit),
                {contains(text(2)), contains(text(2)), contains(text(7)), contains(text(7))});
    else if (filled(2))
        inv.add(supplier, {contains(text(2)), contains(text(2))});
    else if (filled(7))
        inv.add(chargeUnit, {contains(text(7)), contains(text(7))});
    if (filled(2))
        rec.add(supplier, {contains(text(2)), contains(text(2))});
    // A class code is matched from its start: tag "01" finds "0102" but not "1201". The project
    // class in box 5 is matched anywhere in the code and would find both.
    if (filled(3))
        onBoth(QStringLiteral("InvSortcode LIKE ?"), tag(3) + QLatin1Char('%'));
    if (filled(4))
        onBoth(QStringLiteral("MNumber LIKE ?"), contains(text(4)));
    if (filled(5))
        onBoth(QStringLiteral("PrjSortCode LIKE ?"), contains(tag(5)));
    if (filled(6))
        onEach(QStringLiteral("ProjectCode LIKE ?"), QStringLiteral("PrjCode LIKE ?"), contains(tag(6)));
    if (filled(8)) {
        const QVariantList values = listValues(text(8));
        // One "?" per piece: "A1,B2" needs two marks and binds two values. RTRIM on the column
        // matches the trailing blanks cut off in listValues().
        inv.add(QStringLiteral("RTRIM(InvoiceNumZs) IN (%1)").arg(placeholders(int(values.size()))), values);
    }
    if (filled(9)) {
        const QVariantList values = listValues(text(9));
        rec.add(QStringLiteral("RTRIM(OldBillNum) IN (%1)").arg(placeholders(int(values.size()))), values);
    }
    switch (typeDigit(type).unicode()) {
    // Type 1 narrows only the receipts; its invoices keep goods and charge lines alike, since the
    // charges are apportioned over the goods.
    case '1': rec.add(QStringLiteral("IsCharge = 0")); break;
    case '2':
        rec.add(QStringLiteral("IsCharge = 0"));
        inv.add(QStringLiteral("IsCharge = 0"));
        break;
    case '3':
        rec.add(QStringLiteral("IsCharge = 1"));
        inv.add(QStringLiteral("IsCharge = 1"));
        break;
    case '4':
        rec.add(QStringLiteral("IsCharge = 0"));
        inv.add(QStringLiteral("1 = 0"));
        break;
    default: break;
    }
    // Added outside every box and type test, so no combination of input lifts the warehouse limit.
    rec.add(warehouseLimit(), {operatorCode.trimmed()});
    return {inv.condition(), rec.condition()};
}

ManualSelection manualNothingSelected() { return {{QStringLiteral("1 = 0"), {}}, {QStringLiteral("1 = 0"), {}}}; }

ManualSelection manualSelection(const ManualCriteria& c, const QString& type)
{
    ManualSelection s;
    // The criteria test single lines, but the IN picks by invoice id, so one matching line brings
    // the whole invoice: with "M1" in box 4, an invoice holding M1 and M2 is listed with both
    // lines.
    s.invoices.where = QStringLiteral("v.InvoiceMainID IN (SELECT f.InvoiceMainID FROM KF_V_BalanceInvoice f WHERE %1)")
                           .arg(c.invoices.where);
    s.invoices.params = c.invoices.params;
    const QChar t = typeDigit(type);
    // The charge flag inside the subquery only decides which invoices qualify. It is tested again
    // on `v` so that the other lines of a mixed invoice stay out.
    if (t == QLatin1Char('3'))
        s.invoices.where += QStringLiteral(" AND v.IsCharge = 1");
    else if (t == QLatin1Char('2'))
        s.invoices.where += QStringLiteral(" AND v.IsCharge = 0");
    // Both keys are correlated, so receipts are picked line by line and not as whole documents.
    // The criteria's unqualified columns resolve to `f`, the innermost view.
    s.receipts.where = QStringLiteral("EXISTS (SELECT 1 FROM KF_V_BalanceInOut f WHERE f.InOutMainId = v.InOutMainId "
                                      "AND f.InOutSubId = v.InOutSubId AND %1)")
                           .arg(c.receipts.where);
    s.receipts.params = c.receipts.params;
    return s;
}

ManualCondition manualInvoicesOf(const QVector<qint64>& invoices)
{
    // Without ids the IN list would be empty, which standard SQL does not allow; no ticks means no
    // rows.
    if (invoices.isEmpty())
        return {QStringLiteral("1 = 0"), {}};
    ManualCondition c {QStringLiteral("v.InvoiceMainID IN (%1)").arg(placeholders(int(invoices.size()))), {}};
    for (qint64 id : invoices)
        c.params << id;
    return c;
}

ManualCondition manualReceiptLinesOf(const QVector<QPair<qint64, qint64>>& lines)
{
    if (lines.isEmpty())
        return {QStringLiteral("1 = 0"), {}};
    QStringList terms;
    ManualCondition c;
    for (const auto& l : lines) {
        terms << QStringLiteral("(v.InOutMainId = ? AND v.InOutSubId = ?)");
        c.params << l.first << l.second;
    }
    // The outer parentheses keep the ORed pairs one term should another condition be joined by
    // AND.
    c.where = QLatin1Char('(') + terms.join(QStringLiteral(" OR ")) + QLatin1Char(')');
    return c;
}

QVector<ManualLine> loadManualLines(Connection& conn, const ManualSelection& s)
{
    // Both arms give the same columns; the kind orders a group's receipts before its invoices.
    const QString sql = QStringLiteral(
        "SELECT 0 AS LineKind, v.InOutMainId AS DocId, v.InOutSubId AS LineId, '' AS InvoiceNumZs, "
        "v.PrjCode AS Project, v.PrjName, v.MNumber, v.MName, v.Model, v.PrimaryUnitName, v.BillNum, "
        "'' AS InvoiceNum, v.FactReceiptQuan, v.BalanceQuan, 0 AS Quantity, v.Price, 0 AS PriceBb, v.EMoney, "
        "0 AS MoneyBb, v.IsCharge, '' AS SupplierName, 0 AS DistributeCharge, 0 AS InreasonWasteQuan, "
        "0 AS NotinreasonWasteQuan, 0 AS NotinreasonWasteMoney, v.WhCode "
        "FROM KF_V_BalanceInOut v WHERE %1 "
        "UNION "
        "SELECT 1, v.InvoiceMainID, v.InvoiceSubID, v.InvoiceNumZs, v.ProjectCode, v.PrjName, v.MNumber, v.MName, "
        "v.Model, v.PrimaryUnitName, '', v.InvoiceNum, 0, 0, v.Quantity, 0, v.PriceBb, 0, v.MoneyBb, v.IsCharge, "
        "v.SupplierName, v.DistributeCharge, v.InreasonWasteQuan, v.NotinreasonWasteQuan, v.NotinreasonWasteMoney, '' "
        "FROM KF_V_BalanceInvoice v WHERE %2 "
        "ORDER BY 7, 5, 1, 2, 3");
    // The receipt arm stands first in the statement, so its values are bound first; swapping the
    // arms means swapping these two lines. The ORDER BY goes by column position: 7 material, 5
    // project, 1 kind, 2 and 3 the document and line.
    QVariantList params = s.receipts.params;
    params << s.invoices.params;
    const RecordSet rs = conn.query(sql.arg(s.receipts.where, s.invoices.where), params);
    QVector<ManualLine> out;
    out.reserve(rs.count());
    for (const Row& r : rs) {
        ManualLine l;
        // Columns are read by position. A column added to or moved in the statement must change in
        // both arms, in these indexes and in the ORDER BY numbers.
        l.kind = r.toInt(0);
        l.document = r.toInt64(1);
        l.line = r.toInt64(2);
        l.invoiceNumZs = r.string(3).trimmed();
        l.project = r.string(4).trimmed();
        l.projectName = r.string(5).trimmed();
        l.material = r.string(6).trimmed();
        l.name = r.string(7).trimmed();
        l.model = r.string(8).trimmed();
        l.unit = r.string(9).trimmed();
        l.billNum = r.string(10).trimmed();
        l.invoiceNum = r.string(11).trimmed();
        l.receiptQuantity = r.toDouble(12);
        l.balanceQuantity = r.toDouble(13);
        l.invoiceQuantity = r.toDouble(14);
        l.receiptPrice = r.toDouble(15);
        l.invoicePrice = r.toDouble(16);
        l.receiptMoney = r.toDouble(17);
        l.invoiceMoney = r.toDouble(18);
        // An empty flag is recorded separately because `charge` alone has no third state for it.
        l.chargeKnown = !r.isNull(19);
        l.charge = r.toInt(19) != 0;
        l.supplierName = r.string(20).trimmed();
        l.distributeCharge = r.toDouble(21);
        l.reasonableLoss = r.toDouble(22);
        l.unreasonableLoss = r.toDouble(23);
        l.unreasonableLossMoney = r.toDouble(24);
        l.warehouse = r.string(25).trimmed();
        out << l;
    }
    return out;
}

RecordSet manualChooserReceipts(Connection& conn, const ManualCondition& c)
{
    // The view has no alias here, so this takes the plain column names of ManualCriteria; a
    // ManualSelection condition, written with `v.`, would not resolve. The same holds for
    // manualChooserInvoices().
    return conn.query(QStringLiteral("SELECT InOutMainId, InOutSubId, MNumber, MName, Model, PrimaryUnitName, WhName, "
                                     "SupplierName, BillNum, BillDate, FactReceiptQuan, Price, EMoney "
                                     "FROM KF_V_BalanceInOut WHERE %1")
                          .arg(c.where),
                      c.params);
}

RecordSet manualChooserInvoices(Connection& conn, const ManualCondition& c)
{
    return conn.query(QStringLiteral("SELECT InvoiceMainID, InvoiceSubID, MNumber, MName, Model, PrimaryUnitName, "
                                     "SupplierName, InvoiceNum, InvoiceDate, Quantity, PriceBb, MoneyBb, IsCharge "
                                     "FROM KF_V_BalanceInvoice WHERE %1")
                          .arg(c.where),
                      c.params);
}

std::optional<QString> closedCostingWarehouse(Connection& conn, const QString& warehouse)
{
    const RecordSet rs =
        conn.query(QStringLiteral("SELECT WhName, EndDealFlagChhs FROM Gy_Warehouse WHERE WhCode = ?"), {warehouse});
    if (rs.isEmpty() || rs.first().toInt(1) == 0)
        return std::nullopt;
    // The name may be blank, so callers must test whether there is a result, not whether its text
    // is empty.
    return rs.first().string(0).trimmed();
}

std::optional<CodeName> operatorWarehouse(Connection& conn, const QString& operatorCode, const QString& text)
{
    // If `text` is the code of one warehouse and the name of another, the ordering makes the lower
    // code win.
    const RecordSet rs =
        conn.query(QStringLiteral("SELECT WhCode, WhName FROM KF_V_WhLimit WHERE (WhCode = ? OR WhName = ?) "
                                  "AND Czybm = ? ORDER BY WhCode"),
                   {text, text, operatorCode});
    if (rs.isEmpty())
        return std::nullopt;
    return CodeName {rs.first().string(0).trimmed(), rs.first().string(1).trimmed()};
}

std::optional<CodeName> goodsMaterial(Connection& conn, const QString& text)
{
    const RecordSet m = findMaterial(conn, text, {.active = false, .goods = true});
    if (m.isEmpty())
        return std::nullopt;
    // Only the first row is used, so several matches are settled by the order findMaterial()
    // returns them in.
    return CodeName {m.first().string("MNumber").trimmed(), m.first().string("MName").trimmed()};
}

}   // namespace qorv
