#include "common/documents/stock/purchase_receipt.h"

#include "common/documents/numbering/numbering.h"
#include "common/documents/doclink/source_link.h"
#include "common/documents/stock/stock_cover.h"
#include "common/documents/stock/stock_store.h"
#include "common/documents/stock/unit_conversions.h"
#include "common/documents/values/document_words.h"
#include "platform/compat/format.h"
#include "platform/compat/numbers.h"
#include "database/procedures/stock_posting.h"
#include "platform/db/bound_values.h"
#include "platform/db/column_range.h"
#include "platform/db/connection.h"
#include "platform/db/procedure_text.h"
#include "platform/db/statement_cache.h"

#include <QMap>

#include <cmath>

namespace qorv {

namespace {

const QString billCode = QStringLiteral("1201");

const QString saveFailed = QStringLiteral("保存过程中出现异常,自动恢复保存前状态!");
const QString tooMuch = QStringLiteral("实收数量不能大于应收数量!");

// A line's quantity beyond what its notice line still lacks, the received cell to correct.
StockOutcome tooMuchOn(int line)
{
    StockOutcome r = stockLineRefused(line, QStringLiteral("011"), tooMuch);
    r.why = StockRefusalReason::OverSource;
    return r;
}

qint64 noticeIdOf(const QString& tag) { return qint64(Val(tag.trimmed())); }

// ----- notice lines ------------------------------------------------------------------------

}   // namespace

// The notice a receipt is made from, as a link: what a line announces as a quantity to receive
// (purchase unit, without sign) is a return notice's quantity without its sign and a weighed
// line of a receipt notice its weighed net quantity; SaveQuan holds what saved receipts took
// (positive for both kinds), FactReceiptQuan what audited ones received (negative on return
// notices). Receipts take quantities only from an audited notice; the fill offers what is not
// received yet.

const LinkKind& receiptSourceLink(bool red)
{
    static const LinkKind blue {
        .header = QStringLiteral("Cg_PurReciptMain"),
        .lines = QStringLiteral("Cg_PurReciptSub"),
        .idColumn = QStringLiteral("PurReciptMainID"),
        .lineColumn = QStringLiteral("PurReciptSubID"),
        .materialColumn = QStringLiteral("Mnumber"),
        .announced =
            QStringLiteral("CASE WHEN IsPonderation <> 0 THEN COALESCE(HshNetW, 0) ELSE COALESCE(RegularQuan, 0) END"),
        .savedColumn = QStringLiteral("SaveQuan"),
        .receivedColumn = QStringLiteral("FactReceiptQuan"),
        .receivedSign = 1,
        .openCondition = QStringLiteral("TRIM(COALESCE(Checker, '')) <> ''"),
        .closedMessage = QStringLiteral("此收料通知单尚未审核,不能入库!"),
        .openAgainstReceived = true,
        // The notice view names the weighing flag Ponderation.
        .viewAnnounced =
            QStringLiteral("CASE WHEN Ponderation <> 0 THEN COALESCE(HshNetW, 0) ELSE COALESCE(RegularQuan, 0) END"),
    };
    static const LinkKind returned = [] {
        LinkKind k = blue;
        k.announced = QStringLiteral("ABS(COALESCE(RegularQuan, 0))");
        k.viewAnnounced = k.announced;
        k.receivedSign = -1;
        k.closedMessage = QStringLiteral("此退货通知单尚未审核,不能出库!");
        return k;
    }();
    return red ? returned : blue;
}

namespace {

class NoticeLines : public SourceLines
{
public:
    NoticeLines(Connection& conn, qint64 noticeId, bool red) : SourceLines(conn, receiptSourceLink(red), noticeId) { }

    // Taking from a notice needs it audited still: refused inside the transaction otherwise.
    void requireOpen() const
    {
        if (sourceId() != 0 && !open()) {
            StockOutcome r = stockRefusal(kind().closedMessage);
            r.why = StockRefusalReason::SourceClosed;
            throw StockRefusal {r};
        }
    }
};

// A stored line of a document, with what the notice step and the amount need: the unit
// factors of its material turn the stock quantity into the purchase unit.
struct StoredLine
{
    int sub;            // InOutSubID, the line number a refusal names
    QString material;   // as stored
    double received;    // FactReceiptQuan, with the red sign
    double amount;      // EMoney
    bool known;         // the material exists
    double con1;        // purinvcon1
    double con2;        // purinvcon2
};

QVector<StoredLine> storedLines(Connection& conn, qint64 id)
{
    // Read by position, in the order of the select list, straight into the lines. The line's
    // material is joined by its key (lineMaterialJoin): its two factors are one look-up a line;
    // the first is NULL only for a material the master does not know.
    QVector<StoredLine> lines;
    static const StatementCache<int, QString> text;   // made once a connection: the join is the engine's
    const QString& sql = text.of(conn, 0, [&] {
        return QStringLiteral("SELECT s.InOutSubID, s.MNumber, s.FactReceiptQuan, s.EMoney, "
                              "CASE WHEN m.MNumber IS NULL THEN NULL ELSE COALESCE(m.purinvcon1, 0) END, m.purinvcon2 "
                              "FROM Gy_InOutSub s%1 WHERE s.InOutMainID = ? ORDER BY s.InOutSubID")
            .arg(lineMaterialJoin(conn));
    });
    conn.eachRow(sql, {id}, [&](const Row& r) {
        lines.append(
            {r.toInt(0), r.string(1), r.toDouble(2), r.toDouble(3), !r.isNull(4), r.toDouble(4), r.toDouble(5)});
    });
    return lines;
}

// A stored line's received quantity in the purchase unit, without its red sign. A material
// without unit factors cannot be converted: the transaction fails rather than write 0.
double purchaseQuantity(const StoredLine& line)
{
    if (!line.known)
        throw DbError(DbError::Other, QStringLiteral("物料%1不存在,不能换算数量!").arg(line.material.trimmed()));
    const std::optional<double> q = ConvertByRates(std::fabs(line.received), line.con1, line.con2, 1);
    if (!q)
        throw DbError(DbError::Other, QStringLiteral("物料%1的换算率为0,不能换算数量!").arg(line.material.trimmed()));
    return *q;
}

// Takes the stored lines' quantities off the SaveQuan of their notice (delete, and a saved
// document written over).
void giveBackSaved(Connection& conn, NoticeLines& notice, qint64 id)
{
    for (const StoredLine& l : storedLines(conn, id))
        if (notice.holds(l.material))
            notice.spread(l.material, NoticeLines::Saved, -purchaseQuantity(l), false);
}

// ----- reading -----------------------------------------------------------------------------

// The notice view's columns a receipt's lines take from it, in the order they are selected
// (noticeLineColumns): read by position, hundreds of lines at once.
enum NoticeLineColumn {
    nMaterial,
    nMaterialName,
    nModel,
    nUnitName,
    nBatchManaged,
    nShelfLife,
    nHasAssiUnit,
    nAssiUnit,
    nAssiUnitName,
    nGrade,
    nGradeName,
    nRate1,
    nRate2,
    nPrice,
    nOutGas,
    nPurchaseRate1,
    nPurchaseRate2,
    nPlanPrice,
    nExpiry,
    nAssiQuantity
};

const QStringList& noticeLineColumns()
{
    static const QStringList columns =
        QStringLiteral(
            "MNumber MName Model PrimaryUnitName Ispcgl Isbzqgl IsAssiUnit AssiUnitCode AssiUnitName "
            "GradeCode GradeName PercentConversion1 PercentConversion2 Price OutGasQuan purinvcon1 purinvcon2 "
            "planprice InvaildDate assiquan")
            .split(QLatin1Char(' '));
    return columns;
}

double quantityRound(double x, int decimals) { return roundByFormat(x, decimals); }

}   // namespace

// The notice's header with the names of its codes, as the notice view gives them on each of its
// lines, for a notice that has lines. Read from the header and each name's own table by its key
// (every code is its table's key, so each gives one name or none): PostgreSQL plans the view's
// ten-table join anew for each of the first runs of a kept statement, a few milliseconds each,
// where these lookups plan at once.
const QString& receiptNoticeHeaderSql()
{
    static const QString sql = QStringLiteral(
        "SELECT m.PurReciptNum, m.WhCode, w.WhName, m.SupplierCode, "
        "(SELECT sp.suppliername FROM Gy_Supplier sp WHERE sp.suppliercode = m.SupplierCode) AS SupplierName, "
        "m.DeptCode, (SELECT d.DeptName FROM Gy_Department d WHERE d.DeptCode = m.DeptCode) AS DeptName, "
        "m.PersonCode, (SELECT p.PersonName FROM Gy_Person p WHERE p.PersonCode = m.PersonCode) AS PersonName, "
        "m.TransferWayCode, (SELECT tw.TransferWayName FROM Gy_TransferWay tw "
        "WHERE tw.TransferWayCode = m.TransferWayCode) AS TransferWayName, "
        "m.TranCompanyCode, (SELECT tc.TranCompanyName FROM Gy_TransferCompany tc "
        "WHERE tc.TranCompanyCode = m.TranCompanyCode) AS TranCompanyName, "
        "m.ProjectCode AS PrjCode, (SELECT pj.PrjName FROM Gy_Project pj WHERE pj.PrjCode = m.ProjectCode) AS PrjName, "
        "w.ishqgl, w.pricemode AS PriceMode "
        "FROM Cg_PurReciptMain m LEFT JOIN Gy_Warehouse w ON w.WhCode = m.WhCode "
        "WHERE m.PurReciptMainID = ? "
        "AND EXISTS (SELECT 1 FROM Cg_PurReciptSub s WHERE s.PurReciptMainID = m.PurReciptMainID)");
    return sql;
}

QVector<QPair<QString, QVariant>> receiptHeaderColumns(const ReceiptHeaderCodes& c)
{
    const bool fromNotice = !c.noticeNumber.trimmed().isEmpty();
    return {{QStringLiteral("ReceiptNum"), orNull(c.noticeNumber)},
            {QStringLiteral("ReceiptID"), fromNotice ? orNull(c.noticeId) : QVariant()},
            {QStringLiteral("SupplierCode"), c.supplier.trimmed()},
            {QStringLiteral("TransferWayCode"), orNull(c.transferWay)},
            {QStringLiteral("TranCompanyCode"), orNull(c.carrier)},
            {QStringLiteral("OldBillNum"), orNull(c.oldBillNum)}};
}

namespace {

// The names of the header's codes the receipt's view and the notice's view both carry.
void takeNames(StockHeader& h, const Row& f)
{
    for (const char* c : {"WhName", "SupplierName", "InOutClassName", "DeptName", "PersonName", "TransferWayName",
                          "TranCompanyName", "PrjName"})
        if (f.hasColumn(c))
            h.names.insert(QString::fromLatin1(c), f.trimmed(c));
}

}   // namespace

StockDocument receiptFromNotice(Connection& conn, qint64 noticeId, bool red, const StockContext& ctx,
                                const QDate& billDate, const QString& numberBillCode, const NoticeLineRule& rule)
{
    StockDocument doc;
    StockHeader& h = doc.header;
    h.red = red;
    h.date = billDate;
    const RecordSet header = conn.query(receiptNoticeHeaderSql(), {noticeId}, 1);
    if (header.isEmpty())
        return doc;
    const Row f = header.first();
    h.warehouse = f.trimmed("WhCode");
    h.dept = f.trimmed("DeptCode");
    h.person = f.trimmed("PersonCode");
    h.project = f.trimmed("PrjName").isEmpty() ? QString() : f.trimmed("PrjCode");
    h.extra = receiptHeaderColumns({f.trimmed("PurReciptNum"), QString::number(noticeId), f.trimmed("SupplierCode"),
                                    f.trimmed("TransferWayCode"), f.trimmed("TranCompanyCode"), QString()});
    takeNames(h, f);
    h.areasKept = f.toBool("ishqgl");
    h.billNum = NextBillNumber(conn, numberBillCode.isEmpty() ? billCode : numberBillCode, false, ctx.accYear,
                               ctx.accPeriod, h.warehouse);
    const QString priceMode = f.trimmed("PriceMode");
    // The lines with what they have not received yet; the expiry dates they lack are read once
    // the rows are.
    QVector<int> expiryDue;
    // The kind's quantity of a line, the link's otherwise; without sign, as the link counts.
    LinkKind link = receiptSourceLink(red);
    if (const QString& due = red ? rule.redDue : rule.blueDue; !due.isEmpty()) {
        link.announced = red ? QStringLiteral("0 - (%1)").arg(due) : due;
        link.viewAnnounced.clear();   // the kind's quantity is read from the line
    }
    openSourceLines(
        conn, link, QStringLiteral("kf_V_PurRecipt"), noticeId,
        [&](const OpenSourceLine& o) {
            const Row& r = o.row;
            const double left = o.open;
            if (left <= 0)
                return;
            StockLine l;
            l.material = r.trimmed(nMaterial);
            l.materialName = r.trimmed(nMaterialName);
            l.model = r.trimmed(nModel);
            l.unitName = r.trimmed(nUnitName);
            l.batchManaged = r.toBool(nBatchManaged);
            l.shelfLife = r.toBool(nShelfLife);
            l.hasAssiUnit = r.toBool(nHasAssiUnit);
            l.assiUnitName = r.trimmed(nAssiUnitName);
            l.assiUnit = l.assiUnitName.isEmpty() ? QString() : r.trimmed(nAssiUnit);
            l.grade = r.trimmed(nGrade);
            l.gradeName = r.trimmed(nGradeName);
            l.rate1 = r.toDouble(nRate1);
            l.rate2 = r.toDouble(nRate2);
            l.price = r.toDouble(nPrice);
            l.outGas = r.toDouble(nOutGas);
            const double c2 = r.toDouble(nPurchaseRate2);
            l.quantity = l.quantityDue =
                quantityRound(c2 == 0 ? 0 : left * r.toDouble(nPurchaseRate1) / c2, ctx.quantityDecimals);
            l.amount = l.quantity * l.price;
            if (rule.ownAssiQuantity)
                // Notices store it without sign, on return notices too.
                l.assiQuantity = quantityRound(std::fabs(r.toDouble(nAssiQuantity)), ctx.quantityDecimals + 1);
            else if (l.rate1 != 0)
                l.assiQuantity = quantityRound(l.rate2 * left / l.rate1, ctx.quantityDecimals + 1);
            if (l.shelfLife && ctx.options.KF_Quan == 1) {
                if (r.isNull(nExpiry))
                    expiryDue.append(int(doc.lines.size()));
                else
                    l.expiry = r.date(nExpiry);
            }
            h.priceMode = priceMode;
            if (h.priceMode == planPriceMode && r.toDouble(nPlanPrice) != 0) {
                l.planPrice = r.toDouble(nPlanPrice);
                l.planAmount = roundByFormat(l.quantity * l.planPrice, ctx.amountDecimals);
            }
            doc.lines.append(std::move(l));
        },
        noticeLineColumns());
    for (const int i : expiryDue) {
        QDate start = billDate;
        doc.lines[i].expiry = GetExpiryDate(conn, doc.lines[i].material, start);
    }
    return doc;
}

std::optional<std::pair<QString, QString>> findSourceNotice(Connection& conn, const QString& number, bool red,
                                                            bool newDocument, const QString& operatorCode)
{
    QString sql;
    QVariantList params;
    if (red) {
        sql = QStringLiteral(
            "SELECT v.PurReciptMainID, v.PurReciptNum FROM kf_V_PurRecipt v "
            "LEFT JOIN Gy_Whlimit l ON l.whcode = v.WhCode "
            "WHERE TRIM(COALESCE(v.Checker, '')) <> '' AND v.ReceiptFlag = 0 "
            "AND ABS(v.RegularQuan) <> ABS(v.FactReceiptQuan) AND v.FreezeFlag = 0 AND v.BillCode = '1105' "
            "AND l.czybm = ? AND v.PurReciptNum = ?");
        params = {operatorCode, number.trimmed()};
    } else {
        sql = QStringLiteral("SELECT v.PurReciptMainID, v.PurReciptNum FROM kf_V_PurRecipt v "
                             "WHERE TRIM(COALESCE(v.Checker, '')) <> '' AND v.FreezeFlag = 0 AND v.BillCode = '1104' "
                             "AND v.PurReciptNum = ?");
        params = {number.trimmed()};
        if (newDocument)
            sql += QStringLiteral(" AND v.ReceiptFlag = 0");
    }
    const RecordSet rs = conn.query(sql, params, 1);
    if (rs.isEmpty())
        return std::nullopt;
    return std::make_pair(rs.first().string("PurReciptMainID").trimmed(), rs.first().string("PurReciptNum").trimmed());
}

namespace {

// A red receipt takes goods out: no more than the stock of the line's batch.
std::optional<StockOutcome> redStockRefusal(Connection& conn, const StockDocument& doc, int i, const StockContext& ctx)
{
    return redReceiptStockRefusal(conn, doc, i, ctx, QStringLiteral("011"));
}

// The saved lines' quantities go onto the SaveQuan of their notice, refused beyond what it still
// lacks; the notice must be audited still. A change that names no notice keeps the stored one
// (the save writes no ReceiptID then, or keeps it for Null): its lines are taken from that
// notice, which the save gave the stored lines back to.
void takeFromNotice(Connection& conn, qint64 id, const StockDocument& doc)
{
    QVariant link = extraValue(doc.header, QStringLiteral("ReceiptID"));
    if (doc.header.id != 0 && link.isNull())
        link = conn.scalar(QStringLiteral("SELECT ReceiptID FROM Gy_InOutMain WHERE InOutMainID = ?"), {id});
    NoticeLines notice(conn, noticeIdOf(link.toString()), doc.header.red);
    notice.requireOpen();
    for (int i = 0; i < doc.lines.size(); ++i) {
        const StockLine& l = doc.lines.at(i);
        if (!notice.holds(l.material))
            continue;
        const double q = ConvertPurchaseUnit(conn, l.quantity, l.material.trimmed(), 1);
        if (!notice.spread(l.material, NoticeLines::Saved, q, true))
            throw StockRefusal {tooMuchOn(i + 1)};
    }
    notice.flush();
}

// A receipt deleted or written over gives its stored quantities back to its notice's SaveQuan.
void giveBackStored(Connection& conn, qint64 id)
{
    const RecordSet stored =
        conn.query(QStringLiteral("SELECT ReceiptID, RedBlueFlag FROM Gy_InOutMain WHERE InOutMainID = ?"), {id});
    NoticeLines notice(conn, noticeIdOf(stored.first().string("ReceiptID")), stored.first().toInt("RedBlueFlag") == 1);
    giveBackSaved(conn, notice, id);
    notice.flush();
}

// The audit's step after the store marked the receipt with its payable amount (the audit's
// procedure writes it with the mark, stock_audit.sql: its lines' amounts added up in line order,
// without the red sign) and posted it, which while it posts also wrote what the receipt received
// into its notice: the amount refused where it does not fit its column (as the posting's
// overflow).
QStringList checkPayableAmount(Connection&, const AuditedDocument& d, const StockContext&)
{
    if (d.header->isNull("ReceiptAmount") || !fitsFloatColumn(d.header->toDouble("ReceiptAmount")))
        throw PostingRefusedError(PostingRefusedError::Overflow, QString());
    return {};
}

// The unaudit's step after its procedure took the posting back and, while it posts, what the
// receipt received from its notice (stock_unaudit.sql): the payable amount emptied.
QStringList emptyPayableAmount(Connection& c, const AuditedDocument& d, const StockContext&)
{
    c.exec(QStringLiteral("UPDATE Gy_InOutMain SET allMoney = 0 WHERE InOutMainID = ?"), {d.id});
    return {};
}

// The refusals of the notice's step in the audit's and the unaudit's procedures, in the
// receipt's words: a notice no longer audited, a line beyond what the notice lacks; a material
// that cannot be turned into the purchase unit fails the audit.
std::optional<StockOutcome> noticeRefusal(const ProcedureRefusal& r)
{
    if (r.refusal() == QLatin1String("noticeclosed")) {
        StockOutcome o = stockRefusal(receiptSourceLink(r.value(QStringLiteral("red")).toInt() == 1).closedMessage);
        o.why = StockRefusalReason::SourceClosed;
        return o;
    }
    if (r.refusal() == QLatin1String("noticeline") && r.value(QStringLiteral("fault")).toString() == "toomuch")
        return tooMuchOn(r.value(QStringLiteral("line")).toInt());
    return std::nullopt;
}

}   // namespace

const StockPolicy& purchaseReceiptPolicy()
{
    static const StockPolicy p = [] {
        StockPolicy k = stockKind(billCode, StockFamily::Receipt, BatchRule::ByBatch);
        k.batchRows = BatchRowValues::WholePrice;
        // A red receipt's stock is checked by its save.
        k.auditCover = AuditCover::None;
        k.columns = StockColumns::wideGrid();
        k.defaultOperType = QStringLiteral("采购入库");
        k.operBillNum = OperBillNumWhenEmpty::StoredKept;
        k.keptWhenNull = {QStringLiteral("ReceiptNum"), QStringLiteral("ReceiptID"), QStringLiteral("OldBillNum")};
        k.dueColumn = QStringLiteral("QuanReceipt");
        // The posting keeps stock apart by the unit code and adds the auxiliary quantity.
        k.auxiliaryCells = AuxiliaryCells::StoredOrNull;
        k.zeroPriceText = QStringLiteral("单价不能为零!如果确实单价为零或为空请从 [ 其他入库单 ] 录入");
        k.checkLine = redStockRefusal;
        k.onSave = takeFromNotice;
        k.beforeSave = [](Connection& c, qint64 id, const StockDocument&) {
            if (id != 0)
                giveBackStored(c, id);
        };
        k.onDelete = giveBackStored;
        k.auditColumns = QStringLiteral("ReceiptID, allMoney AS ReceiptAmount");
        k.onAudit = checkPayableAmount;
        k.onUnaudit = emptyPayableAmount;
        k.procedureRefusal = noticeRefusal;
        // Settled against invoices or written off (a written-off line counts as settled until its
        // write-off is cancelled), paid or closed in the supplier settlement, made by another
        // function: the unaudit's own words of the receipt.
        k.unauditRefusalTexts = {
            {QStringLiteral("settled"), {StockRefusalReason::KindGuard, QStringLiteral("该单据已结算,不允许弃审!")}},
            {QStringLiteral("paid"),
             {StockRefusalReason::KindGuard, QStringLiteral("该单据已经供应商结算,不允许弃审!")}},
            {QStringLiteral("generated"),
             {StockRefusalReason::KindGuard, QStringLiteral("系统生成单据,不能修改或删除!")}},
        };
        // Settled (a run may take it unaudited) or written off: its lines stay as settled.
        k.settled = SettledStops::Change;
        k.saveFailedText = saveFailed;
        return k;
    }();
    return p;
}

}   // namespace qorv
