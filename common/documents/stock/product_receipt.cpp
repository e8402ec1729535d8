/*
 * Builds finished-product receipts from three sources (a finished-goods issue, a delivery note, an
 * inspection request) and defines the policy by which the stock store saves and posts them. The
 * receiptFrom functions only read: they return an unsaved document for the caller to complete. The
 * two link descriptions tell the shared source-link code which tables, columns and conditions a
 * source has. Header and line extras are built by productReceiptHeader and productLineExtra, so
 * that the sources write the same columns in the same order.
 */
#include "common/documents/stock/product_receipt.h"

#include "platform/compat/text_routines.h"
#include "common/documents/doclink/source_link.h"
#include "common/documents/stock/unit_conversions.h"
#include "common/documents/values/document_words.h"
#include "common/documents/values/failure_texts.h"
#include "platform/compat/numbers.h"
#include "platform/db/bound_values.h"
#include "platform/db/connection.h"
#include "platform/db/procedure_text.h"
#include "platform/db/record_set.h"

#include <cmath>

namespace qorv {

namespace {

// The kind's own line columns, in the order of StockLine::extra.
const QStringList ownLineColumns {QStringLiteral("gdh"), QStringLiteral("Volume"), QStringLiteral("PH"),
                                  QStringLiteral("Proportion"), QStringLiteral("SellChroma")};

QVariant numberOrNull(double d) { return d == 0 ? QVariant() : QVariant(d); }

// The expiry date of a shelf-life line counted from `from`, while expiry dates are managed.
QDate expiryOf(Connection& conn, const StockLine& l, const QDate& from, const StockOptions& options)
{
    // An invalid date is the answer for a line without shelf life, with KF_Quan off or with no
    // starting date; the material is then not looked up.
    if (!l.shelfLife || options.KF_Quan != 1 || !from.isValid())
        return {};
    QDate start = from;
    return GetExpiryDate(conn, l.material, start);
}

}   // namespace

// Quantities are compared without sign, so red and blue issues are measured alike. The open
// condition tests only the bill code, not an audit mark, and there is neither a received column
// nor a closed message.
const LinkKind& issueReceiptLink()
{
    static const LinkKind k {
        .header = QStringLiteral("Gy_InOutMain"),
        .lines = QStringLiteral("Gy_InOutSub"),
        .idColumn = QStringLiteral("InOutMainID"),
        .lineColumn = QStringLiteral("InOutSubID"),
        .materialColumn = QStringLiteral("MNumber"),
        .announced = QStringLiteral("ABS(COALESCE(FactIssueQuan, 0))"),
        .savedColumn = QStringLiteral("ProductInQuan"),
        .receivedColumn = {},
        .openCondition = QStringLiteral("BillCode = '1205'"),
        .closedMessage = {},
    };
    return k;
}

// Old entries for the three columns are dropped before the new pair is appended, so calling this
// again replaces the source instead of naming a column twice. Other extras keep their order. An id
// of 0 is written as Null, any other as text.
void setSourceIssue(StockHeader& h, qint64 issueId, const QString& issueNumber)
{
    QVector<QPair<QString, QVariant>> extra;
    for (const auto& c : h.extra)
        if (c.first != QLatin1String("ApplyCheckCode") && c.first != QLatin1String("IssueId")
            && c.first != QLatin1String("IssueNum"))
            extra << c;
    extra << QPair<QString, QVariant> {QStringLiteral("IssueId"),
                                       issueId == 0 ? QVariant() : QVariant(QString::number(issueId))}
          << QPair<QString, QVariant> {QStringLiteral("IssueNum"), orNull(issueNumber)};
    h.extra = extra;
}

StockDocument receiptFromIssue(Connection& conn, qint64 issueId, const StockOptions& options)
{
    StockDocument doc;
    struct Source
    {
        StockLine line;
        double open;
    };
    // Lines are gathered here first and moved into the document only after the source has been
    // read, because their expiry dates need queries of their own.
    QVector<Source> lines;
    bool first = true;
    QString number;
    openSourceLines(conn, issueReceiptLink(), QStringLiteral("Kf_V_SellOut"), issueId, [&](const OpenSourceLine& s) {
        const Row& r = s.row;
        StockHeader& h = doc.header;
        // The header is taken from the first row before the open quantity is tested, so a first
        // row already taken in full still supplies it.
        if (first) {
            first = false;
            h.red = r.toInt("RedBlueFlag") != 0;
            h.date = r.value("BillDate").toDate();
            h.warehouse = r.trimmed("WhCode");
            h.dept = r.trimmed("DeptCode");
            h.person = r.trimmed("PersonCode");
            h.remark = r.trimmed("Remark");
            h.maker = TextAfterLastDot(r.trimmed("Maker"));
            h.inOutClass = QStringLiteral("02");
            number = r.trimmed("BillNum");
        }
        if (s.open <= 0)
            return;
        StockLine l;
        materialOf(l, r);
        l.area = r.trimmed("MArea");
        // The area's code is copied regardless; its name is filled only while KF_Area is on and
        // the row's ishqgl is not zero.
        l.areaName = options.KF_Area == 1 && r.toInt("ishqgl") != 0 ? r.trimmed("MAreaName") : QString();
        l.grade = r.trimmed("GradeCode");
        l.gradeName = r.trimmed("GradeName");
        if (l.batchManaged && options.KF_Batch == 1)
            l.batch = r.trimmed("gdh");
        // Quantities and amounts as the grid shows them: without the red sign. A line partly
        // taken by receipts comes with what is left of it.
        const double issued = std::fabs(r.toDouble("FactIssueQuan"));
        l.quantity = s.open;
        // The share of the line still open scales its amounts and its auxiliary quantity, while
        // prices and rates stay whole. With 100 issued and 40 open the share is 0.4, so an amount
        // of 500 becomes 200. An issued quantity of zero takes the share 1, which avoids dividing
        // by zero.
        const double part = issued == 0 ? 1 : s.open / issued;
        l.price = r.toDouble("Price");
        l.amount = std::fabs(r.toDouble("IssueMoney")) * part;
        l.planPrice = r.toDouble("PlanPrice");
        l.planAmount = std::fabs(r.toDouble("PlanMoney")) * part;
        l.rate1 = r.toDouble("ConverRate1");
        l.rate2 = r.toDouble("ConverRate2");
        l.assiQuantity = std::fabs(r.toDouble("AssiIssueQuan")) * part;
        // The work order is kept here even when the batch above was left empty. The chroma is
        // passed as the PH, so it fills both the PH and the SellChroma columns.
        l.extra = productLineExtra(r.trimmed("gdh"), 0, r.toDouble("SellChroma"), 0);
        lines << Source {l, s.open};
    });
    // Still true only when no row was delivered: the document goes back without header values or
    // source columns.
    if (first)
        return doc;
    // The order matters: this assignment replaces the whole list, so setSourceIssue has to come
    // after it, or the issue's id and number would be lost. It also removes the empty
    // ApplyCheckCode put in here.
    doc.header.extra = productReceiptHeader(doc.header.date, QString(), QString());
    setSourceIssue(doc.header, issueId, number);
    // The expiry dates read the materials after the issue's rows were read.
    for (Source& s : lines) {
        s.line.expiry = expiryOf(conn, s.line, doc.header.date, options);
        doc.lines << s.line;
    }
    return doc;
}

StockDocument receiptLinesFromDeliveryNote(Connection& conn, qint64 noteId, bool red, const QDate& date,
                                           const StockOptions& options)
{
    StockDocument doc;
    doc.header.red = red;
    const RecordSet rs = conn.query(
        QStringLiteral("SELECT * FROM Kf_V_ConsignBill WHERE ConsignBillMainID = ? ORDER BY ConsignBillSubID"),
        {noteId});
    if (rs.isEmpty())
        return doc;
    const Row head = rs.first();
    StockHeader& h = doc.header;
    h.dept = head.trimmed("DeptCode");
    h.warehouse = head.trimmed("StorageCode");
    h.person = head.trimmed("personCode");
    h.priceMode = head.trimmed("PriceMode");
    h.extra = productReceiptHeader(head.value("ConsignDate").toDate(), QString(), QString());
    for (const Row& r : rs) {
        // The sign is turned for a red receipt, so one test serves both colours: a note line of -5
        // gives 5 on a red receipt and is skipped on a blue one.
        const double q = red ? -r.toDouble("Quantity") : r.toDouble("Quantity");
        if (q <= 0)
            continue;
        StockLine l;
        materialOf(l, r);
        l.quantity = q;
        l.assiQuantity = red ? -r.toDouble("AssiQuantity") : r.toDouble("AssiQuantity");
        l.rate1 = r.toDouble("ConverRate1");
        l.rate2 = r.toDouble("ConverRate2");
        // Plan price and amount are filled only in plan price mode, the amount from the quantity
        // with its sign already turned. The ordinary price and amount are not set from the note in
        // either mode.
        if (h.priceMode == planPriceMode) {
            l.planPrice = r.toDouble("planprice");
            l.planAmount = l.planPrice * q;
        }
        // Counted from the caller's `date`, not from the note's own date, which serves as the
        // production date only.
        l.expiry = expiryOf(conn, l, date, options);
        l.extra = productLineExtra(QString(), 0, r.toDouble("Thickness"), 0);
        doc.lines << l;
    }
    return doc;
}

// Unlike the issue's link, this one demands an audit mark and has a message for when it is absent.
// The open quantity is reckoned against FactReceiptQuan instead of SaveQuan, so receipts saved but
// not yet audited do not reduce it.
const LinkKind& inspectionReceiptLink()
{
    static const LinkKind k {
        .header = QStringLiteral("PP_ApplyIOMain"),
        .lines = QStringLiteral("PP_ApplyIOSub"),
        .idColumn = QStringLiteral("ApplyIOMainID"),
        .lineColumn = QStringLiteral("ApplyIOSubID"),
        .materialColumn = QStringLiteral("MNumber"),
        .announced = QStringLiteral("COALESCE(planquantity, 0)"),
        .savedColumn = QStringLiteral("SaveQuan"),
        .receivedColumn = QStringLiteral("FactReceiptQuan"),
        .receivedSign = 1,
        .openCondition = QStringLiteral("billcode = '2414' AND TRIM(COALESCE(Checker, '')) <> ''"),
        .closedMessage = QStringLiteral("此产品报检单尚未审核,不能入库!"),
        .openAgainstReceived = true,
    };
    return k;
}

const StockPolicy& productReceiptPolicy()
{
    // Built once, on the first call, and shared by later callers through a const reference. The
    // handlers therefore capture nothing and work only from their arguments.
    static const StockPolicy p = [] {
        StockPolicy k = stockKind(productReceiptBillCode, StockFamily::Receipt, BatchRule::ByBatch);
        k.batchRows = BatchRowValues::Chroma;
        k.batchMissingText = QStringLiteral("物料设置为批次管理对应工单,工单号不能为空!");
        k.defaultOperType = QStringLiteral("产品入库");
        k.settled = SettledStops::Change;
        k.unauditRefusalTexts.insert(QStringLiteral("settled"),
                                     {StockRefusalReason::Settled, QStringLiteral("该单据已结算,不能弃审!")});
        k.auxiliaryCells = AuxiliaryCells::Stored;
        // A red receipt takes its products back out of stock, of their work orders while
        // batches are kept; the quantity cell "007" said.
        k.checkLine = [](Connection& c, const StockDocument& doc, int i, const StockContext& ctx) {
            return redReceiptStockRefusal(c, doc, i, ctx, QStringLiteral("007"));
        };
        k.columns.rateDenominator = QStringLiteral("015");
        k.lineColumns = ownLineColumns;
        k.saveFailedText = saveFailedText;
        // What it receives into the inspection request it names and takes from the finished-goods
        // issue it was made from is written by its posting (stock_post.sql, given back by
        // stock_unpost.sql); their refusals as the window says them: a request no longer
        // audited, a line beyond what the request's lines lack or, red, beyond what they
        // received, a line beyond what the issue's lines lack.
        k.procedureRefusal = [](const ProcedureRefusal& r) -> std::optional<StockOutcome> {
            // Read before the kind of refusal is known; "reqclosed" concerns the whole request and
            // does not use it. A refusal with none of the three names below yields nullopt,
            // meaning this kind has no text of its own for it.
            const int line = r.value(QStringLiteral("line")).toInt();
            if (r.refusal() == QLatin1String("reqclosed"))
                return stockRefusal(inspectionReceiptLink().closedMessage, OutcomeIcon::Information);
            if (r.refusal() == QLatin1String("reqline"))
                return stockLineRefused(line, QStringLiteral("007"),
                                        r.value(QStringLiteral("fault")).toString() == QLatin1String("returned")
                                            ? inspectionOverReturnedText
                                            : inspectionOverReceivedText);
            if (r.refusal() == QLatin1String("issuereceived"))
                return stockLineRefused(line, QStringLiteral("007"), issueOverReceivedText);
            return std::nullopt;
        };
        return k;
    }();
    return p;
}

QVector<QPair<QString, QVariant>> productReceiptHeader(const QDate& produceDate, const QString& requestNumber,
                                                       const QString& oldBillNum)
{
    // A missing date becomes a null that still carries the date type, whereas the two texts go
    // through orNull.
    return {{QStringLiteral("ProduceDate"),
             produceDate.isValid() ? QVariant(produceDate) : QVariant(QMetaType(QMetaType::QDate))},
            {QStringLiteral("ApplyCheckCode"), orNull(requestNumber)},
            {QStringLiteral("OldBillNum"), orNull(oldBillNum)}};
}

// The five values are matched to ownLineColumns by position, so a change to one list needs the
// same change in the other. The PH is given twice: 7.25 goes out as the text "7.25" for PH and as
// the number 7.25 for SellChroma. Zero counts as not measured and becomes Null in both.
QVariantList productLineExtra(const QString& workOrder, double volume, double ph, double proportion)
{
    return {orNull(workOrder), numberOrNull(volume), ph == 0 ? QVariant() : QVariant(QString::number(ph, 'g', 15)),
            numberOrNull(proportion), numberOrNull(ph)};
}

StockDocument receiptFromInspection(Connection& conn, const QString& number, bool red)
{
    StockDocument doc;
    doc.header.red = red;
    const qint64 id = findOpenSource(conn, inspectionReceiptLink(), QStringLiteral("BillNum"), number.trimmed());
    // No open request was found under the number, so the document goes back with only its colour
    // set.
    if (id == 0)
        return doc;
    const RecordSet rs = conn.query(
        QStringLiteral("SELECT * FROM KF_V_ApplyIOBill WHERE ApplyIOMainID = ? AND COALESCE(PlanQuantity, 0) > 0 "
                       "ORDER BY ApplyIOSubID"),
        {id});
    if (rs.isEmpty())
        return doc;
    const Row first = rs.first();
    StockHeader& h = doc.header;
    h.dept = first.string("DeptCode").trimmed();
    h.person = first.string("personCode").trimmed();
    h.remark = first.string("Remark").trimmed();
    h.extra = productReceiptHeader(first.value("BillDate").toDate(), first.string("BillNum"), QString());
    for (const Row& r : rs) {
        const double plan = r.toDouble("PlanQuantity");
        const double received = r.toDouble("FactReceiptQuan");
        // With 100 inspected and 60 received, a blue receipt gets 40 and a red one skips the line;
        // with 120 received, the red one gets 20 and the blue one skips it. The tolerance also
        // drops tiny remainders left by floating-point subtraction.
        const double open = red ? received - plan : plan - received;
        if (open <= sourceQuantityTolerance)
            continue;
        StockLine l;
        materialOf(l, r);
        l.batch = r.string("BatchNum").trimmed();
        l.grade = r.string("GradeCode").trimmed();
        l.gradeName = r.string("GradeName").trimmed();
        l.rate1 = r.toDouble("ConverRate1");
        l.rate2 = r.toDouble("ConverRate2");
        l.quantity = open;
        // Reckoned from the open quantity, not copied from the request: 40 open at rates 4 and 1
        // gives 10. A first rate of zero gives 0 instead of a division by zero.
        l.assiQuantity = l.rate1 != 0 ? open * l.rate2 / l.rate1 : 0;
        // The batch doubles as the work order, taken here without asking whether the material is
        // batch-managed or KF_Batch is on, as receiptFromIssue does. The PH is text in the request
        // and is turned into a number because productLineExtra writes it in both forms.
        l.extra =
            productLineExtra(l.batch, r.toDouble("Volume"), Val(r.string("PH").trimmed()), r.toDouble("Proportion"));
        doc.lines.append(l);
    }
    return doc;
}

}   // namespace qorv
