/*
 * Sets up the product receipt for the general stock document code and ties it to the inspection
 * request it answers. receiptFromInspection fills a new document with what the request leaves
 * open. productReceiptPolicy supplies the rules, and its two hooks call moveRequestQuantities to
 * book received quantities on the request at audit and take them off at unaudit. Both directions
 * find the request through inspectionReceiptLink, and the number kept in ApplyCheckCode connects
 * the stored receipt with it.
 */
#include "common/stock/product_receipt.h"

#include "common/doclink/source_link.h"
#include "platform/compat/numbers.h"
#include "platform/db/connection.h"
#include "platform/db/record_set.h"

namespace qorv {

namespace {

// The kind's own line columns, in the order of StockLine::extra.
const QStringList ownLineColumns{QStringLiteral("gdh"), QStringLiteral("Volume"), QStringLiteral("PH"),
                                 QStringLiteral("Proportion"), QStringLiteral("SellChroma")};

// Blank text is stored as NULL, so an empty box and one holding just spaces leave the same value.
QVariant textOrNull(const QString &s)
{
    const QString t = s.trimmed();
    return t.isEmpty() ? QVariant() : QVariant(t);
}

// Zero stands for "not entered" here and is stored as NULL.
QVariant numberOrNull(double d)
{
    return d == 0 ? QVariant() : QVariant(d);
}

// The received quantities of the stored receipt `id` moved onto the inspection request whose
// number it keeps: `direction` 1 takes them from what the request's lines still lack (the
// audit; a red receipt gives back, at most what was received), -1 undoes that (the unaudit).
// The request's lines are locked first; each material's quantity is spread over its lines in
// line order. Then the lines with a received quantity are marked as taken and the request as
// generated; lines back at nothing lose the mark, and the request too unless it is complete.
void moveRequestQuantities(Connection &conn, qint64 id, int direction)
{
    // A NULL and a blank number are made alike here; either way the receipt answers no request and
    // there is nothing to move.
    const RecordSet head = conn.query(
        QStringLiteral("SELECT TRIM(COALESCE(ApplyCheckCode, '')) FROM Gy_InOutMain WHERE InOutMainID = ?"), {id}, 1);
    if (head.isEmpty() || head.first().string(0).isEmpty())
        return;
    const RecordSet request = conn.query(
        QStringLiteral("SELECT ApplyIOMainID FROM PP_ApplyIOMain WHERE billcode = '2414' AND TRIM(BillNum) = ?"),
        {head.first().string(0)}, 1);
    if (request.isEmpty())
        return;   // a number of no request: nothing to receive against
    const qint64 requestId = request.first().toInt64(0);
    const LinkKind &link = inspectionReceiptLink();
    SourceLines source(conn, link, requestId);
    // Only the audit insists that the request is open. The unaudit goes on without this test, so
    // that quantities booked earlier can still be taken off.
    if (direction > 0 && !source.open())
        throw StockRefusal{stockRefusal(link.closedMessage, true)};
    // One spread per material, at its first line: a red receipt's quantity is tested against
    // what the request's lines of the material received, before anything of it changed.
    for (const Row &r : conn.query(QStringLiteral("SELECT TRIM(MNumber), SUM(COALESCE(FactReceiptQuan, 0)), "
                                                  "MIN(InOutSubID) FROM Gy_InOutSub WHERE InOutMainID = ? "
                                                  "GROUP BY TRIM(MNumber) ORDER BY MIN(InOutSubID)"),
                                   {id})) {
        const QString material = r.string(0);
        // A red receipt is stored negative, so the sign combines both facts: a blue 5 gives +5 at
        // audit and -5 at unaudit, a red -3 gives -3 and then +3.
        const double quantity = direction * r.toDouble(1);
        // A material the request does not list may still be received; it just moves nothing. The
        // same goes for lines of one material that add up to zero.
        if (!source.holds(material) || quantity == 0)
            continue;
        // The quantity is a sum over several lines, so a refusal points to the first line of the
        // material.
        const int line = r.toInt(2);
        // This is a red receipt being audited. If the request's lines received 4 in all and 6 are
        // to be returned, it is refused; the tolerance lets rounding differences pass.
        if (direction > 0 && quantity < 0) {
            const double received =
                conn.scalar(QStringLiteral("SELECT COALESCE(SUM(FactReceiptQuan), 0) FROM PP_ApplyIOSub "
                                           "WHERE ApplyIOMainID = ? AND TRIM(MNumber) = ?"),
                            {requestId, material})
                    .toDouble();
            if (-quantity > received + sourceQuantityTolerance)
                throw StockRefusal{stockLineRefused(line, QStringLiteral("007"), inspectionOverReturnedText)};
        }
        // When the quantity cannot be spread, the throw leaves before the flush and the flag
        // updates below.
        if (!source.spread(material, SourceLines::Received, quantity, direction > 0))
            throw StockRefusal{stockLineRefused(line, QStringLiteral("007"), inspectionOverReceivedText)};
    }
    // The two updates below read FactReceiptQuan from the table, so the spread quantities have to
    // be written first.
    source.flush();
    // The marks are worked out again for the whole request, not just for the lines touched. If two
    // receipts put 5 and 3 on a line, unauditing the second leaves 5 and the line stays marked.
    conn.exec(QStringLiteral("UPDATE PP_ApplyIOSub SET checkflag = CASE WHEN COALESCE(FactReceiptQuan, 0) <> 0 "
                             "THEN 1 ELSE 0 END WHERE ApplyIOMainID = ?"),
              {requestId});
    conn.exec(QStringLiteral("UPDATE PP_ApplyIOMain SET IfBuildDemand = CASE WHEN IFComplete = 1 OR EXISTS ("
                             "SELECT 1 FROM PP_ApplyIOSub s WHERE s.ApplyIOMainID = PP_ApplyIOMain.ApplyIOMainID "
                             "AND COALESCE(s.FactReceiptQuan, 0) <> 0) THEN 1 ELSE 0 END WHERE ApplyIOMainID = ?"),
              {requestId});
}

} // namespace

// Describes the inspection request as a source of receipts. Its openCondition accepts a request of
// bill code 2414 with a Checker entered, and closedMessage is the refusal moveRequestQuantities
// gives when that does not hold. The object is built at the first call and lives until the program
// ends, so callers may keep the reference.
const LinkKind &inspectionReceiptLink()
{
    static const LinkKind k{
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

// The policy is filled once, at the first call, and shared by reference afterwards. The order of
// lineColumns has to agree with the values productLineExtra returns, because they are matched by
// position.
const StockPolicy &productReceiptPolicy()
{
    static const StockPolicy p = [] {
        StockPolicy k;
        k.billCode = productReceiptBillCode;
        k.family = StockFamily::Receipt;
        k.batchRule = BatchRule::ByBatch;
        k.batchChroma = true;
        k.batchMissingText = QStringLiteral("物料设置为批次管理对应工单,工单号不能为空!");
        k.defaultOperType = QStringLiteral("产品入库");
        k.settlementGuard = true;
        k.storeAssiUnits = true;
        k.repeatedMaterials = true;
        k.columns.rateDenominator = QStringLiteral("015");
        k.lineColumns = ownLineColumns;
        k.saveFailedText = QStringLiteral("保存过程中出现异常,程序自动恢复保存前状态!");
        // The hooks capture nothing and work on the connection they are handed, so the request is
        // changed through the same connection as the receipt. A StockRefusal thrown inside passes
        // through them to the code that runs the audit.
        k.onPostedAudit = [](Connection &c, qint64 id) { moveRequestQuantities(c, id, 1); };
        k.onPostedUnaudit = [](Connection &c, qint64 id) { moveRequestQuantities(c, id, -1); };
        return k;
    }();
    return p;
}

// Pairs each column name with its value, so the order is free here, unlike in productLineExtra. An
// invalid date becomes a NULL that still carries the date type.
QVector<QPair<QString, QVariant>> productReceiptHeader(const QDate &produceDate, const QString &requestNumber,
                                                       const QString &oldBillNum)
{
    return {{QStringLiteral("ProduceDate"), produceDate.isValid() ? QVariant(produceDate) : QVariant(QMetaType(QMetaType::QDate))},
            {QStringLiteral("ApplyCheckCode"), textOrNull(requestNumber)},
            {QStringLiteral("OldBillNum"), textOrNull(oldBillNum)}};
}

// The order is that of ownLineColumns: gdh, Volume, PH, Proportion, SellChroma. ph is stored
// twice, as text in PH and as a number in SellChroma: 7.25 gives "7.25" and 7.25, while 0 leaves
// both NULL. Fifteen significant digits keep the text free of binary rounding noise.
QVariantList productLineExtra(const QString &workOrder, double volume, double ph, double proportion)
{
    return {textOrNull(workOrder), numberOrNull(volume), ph == 0 ? QVariant() : QVariant(QString::number(ph, 'g', 15)),
            numberOrNull(proportion), numberOrNull(ph)};
}

// Nothing is stored here; the document is only prepared. Callers should look at its lines: they
// are empty when no open request has the number, when it has no planned quantity, or when nothing
// is left to receive. In the last case the header is filled all the same.
StockDocument receiptFromInspection(Connection &conn, const QString &number, bool red)
{
    StockDocument doc;
    // Set before the lookups so that a document returned early still knows that it is red.
    doc.header.red = red;
    const qint64 id = findOpenSource(conn, inspectionReceiptLink(), QStringLiteral("BillNum"), number.trimmed());
    if (id == 0)
        return doc;
    const RecordSet rs = conn.query(
        QStringLiteral("SELECT * FROM KF_V_ApplyIOBill WHERE ApplyIOMainID = ? AND COALESCE(PlanQuantity, 0) > 0 "
                       "ORDER BY ApplyIOSubID"),
        {id});
    if (rs.isEmpty())
        return doc;
    const Row first = rs.first();
    StockHeader &h = doc.header;
    h.dept = first.string("DeptCode").trimmed();
    h.person = first.string("personCode").trimmed();
    h.remark = first.string("Remark").trimmed();
    // The request's bill date becomes the produce date, and its number goes to ApplyCheckCode,
    // where moveRequestQuantities looks it up at audit.
    h.extra = productReceiptHeader(first.value("BillDate").toDate(), first.string("BillNum"), QString());
    for (const Row &r : rs) {
        const double plan = r.toDouble("PlanQuantity");
        const double received = r.toDouble("FactReceiptQuan");
        // A blue receipt offers what is still lacking: planned 10, received 4 gives 6. A red one
        // offers what came in beyond the plan: planned 10, received 12 gives 2. The line quantity
        // is positive in both cases.
        const double open = red ? received - plan : plan - received;
        // Differences within the tolerance count as settled, so rounding leftovers do not produce
        // lines.
        if (open <= sourceQuantityTolerance)
            continue;
        StockLine l;
        l.material = r.string("MNumber").trimmed();
        l.materialName = r.string("MName").trimmed();
        l.model = r.string("Model").trimmed();
        l.unitName = r.string("PrimaryUnitName").trimmed();
        l.batch = r.string("BatchNum").trimmed();
        l.batchManaged = r.toInt("Ispcgl") != 0;
        l.shelfLife = r.toInt("Isbzqgl") != 0;
        l.hasAssiUnit = r.toInt("IsAssiUnit") != 0;
        l.grade = r.string("GradeCode").trimmed();
        l.gradeName = r.string("GradeName").trimmed();
        l.assiUnit = r.string("AssiUnitCode").trimmed();
        l.rate1 = r.toDouble("ConverRate1");
        l.rate2 = r.toDouble("ConverRate2");
        l.quantity = open;
        // rate1 base units make rate2 auxiliary units: 24 open with rates 12 and 1 gives 2. A
        // rate1 of 0 means no conversion and avoids the division.
        l.assiQuantity = l.rate1 != 0 ? open * l.rate2 / l.rate1 : 0;
        // The batch number is passed as the work order too, so gdh and the batch start out with
        // the same text. PH is text in the view and is turned into a number first, since
        // productLineExtra builds both of its stored forms from that.
        l.extra = productLineExtra(l.batch, r.toDouble("Volume"), Val(r.string("PH").trimmed()), r.toDouble("Proportion"));
        doc.lines.append(l);
    }
    return doc;
}

} // namespace qorv
