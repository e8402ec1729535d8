#include "libs/purchasing/notices/notice_store.h"
#include "common/documents/values/failure_texts.h"
#include "common/documents/values/line_prefix.h"

#include "libs/purchasing/orders/purchase_order.h"
#include "platform/db/bound_values.h"
#include "platform/db/connection.h"
#include "platform/db/db_error.h"
#include "platform/db/record_set.h"

#include <QHash>

#include <algorithm>
#include <cmath>
#include <memory>

namespace qorv::buyvale {

namespace {

const QString audited = QStringLiteral("TRIM(COALESCE(Checker, '')) <> ''");

// The notice's id as the text columns of later documents keep it.
const QString asText = QStringLiteral("CAST(? AS VARCHAR(20))");

QVariant dateOrNull(const QDate& date) { return date.isValid() ? QVariant(date) : QVariant(); }

qint64 idOf(const QString& text)
{
    bool ok = false;
    const qint64 id = text.trimmed().toLongLong(&ok);
    return ok ? id : 0;
}

QString lineRefused(int line, const QString& message) { return refusedLinePrefix(line) + message; }

// A refusal found inside an audit's steps: thrown to roll the transaction back.
struct StepRefusal
{
    QString message;
};

const StoredQuantities& noticeQuantities()
{
    static const StoredQuantities q {QStringLiteral("Cg_PurReciptSub"), QStringLiteral("PurReciptMainID"),
                                     QStringLiteral("PurReciptSubID"), QStringLiteral("Mnumber"),
                                     QStringLiteral("Quantity")};
    return q;
}

struct StoredLine
{
    QString material;
    double quantity;   // without sign
};

QVector<StoredLine> storedLines(Connection& conn, qint64 id)
{
    QVector<StoredLine> lines;
    conn.eachRow(QStringLiteral("SELECT Mnumber, Quantity FROM Cg_PurReciptSub WHERE PurReciptMainID = ? "
                                "ORDER BY PurReciptSubID"),
                 {id}, [&](const Row& r) {
                     lines.append({r.string(0).trimmed(), std::fabs(r.toDouble(1))});
                 });
    return lines;
}

// The source of a notice as stored: the order (receipt notices) or the receipt notice (returns).
// A return only names its receipt notice: it takes nothing from its lines, and its save and
// delete write nothing back there (`takes` false).
struct StoredSource
{
    const LinkKind* link = nullptr;
    qint64 id = 0;
    bool takes = true;
};

StoredSource storedSource(Connection& conn, const NoticeKind& kind, qint64 id)
{
    const RecordSet h = conn.lockForUpdate(
        QStringLiteral("SELECT OrderFormMainID, ReturnSourceId FROM Cg_PurReciptMain WHERE PurReciptMainID = ?"), {id});
    if (h.isEmpty())
        return {};
    if (kind.noticeSource)
        return {kind.noticeSource, idOf(h.first().string("ReturnSourceId")), false};
    if (kind.orderSource)
        return {kind.orderSource, idOf(h.first().string("OrderFormMainID"))};
    return {};
}

// The stored lines of notice `id` taken from (quantity > 0) or given back to its source.
// A source taken from anew must be open: by the link's condition, or by `stillOpen` (a
// condition on its header) when one is given.
void moveSourceQuantities(Connection& conn, const StoredSource& source, qint64 id, SourceLines::Column column,
                          double sign, const QString& overText, const QString& stillOpen = {})
{
    if (!source.link || source.id == 0)
        return;
    // Whether the source's header meets `condition`.
    const auto headerMeets = [&](const QString& condition) {
        return !conn.query(QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ? AND (%3)")
                               .arg(source.link->header, source.link->idColumn, condition),
                           {source.id}, 1)
                    .isEmpty();
    };
    if (!source.takes) {
        // Named only: a notice saved against it still needs it open.
        if (sign > 0 && !headerMeets(stillOpen.isEmpty() ? source.link->openCondition : stillOpen))
            throw OwnRefusal {source.link->closedMessage};
        return;
    }
    SourceLines lines(conn, *source.link, source.id);
    const bool open = stillOpen.isEmpty() ? lines.open() : headerMeets(stillOpen);
    if (sign > 0 && !open)
        throw OwnRefusal {source.link->closedMessage};
    int n = 0;
    for (const StoredLine& l : storedLines(conn, id)) {
        ++n;
        if (lines.holds(l.material) && !lines.spread(l.material, column, sign * l.quantity, sign > 0))
            throw OwnRefusal {lineRefused(n, overText), n};
    }
    lines.flush();
}

// What weighing, inspection and the documents made from a notice wrote into its lines: a save
// over the notice writes its lines anew and gives these back to the line of the same number and
// material, so that a weighed or inspected notice changed (or one receipts took from) keeps
// them.
struct KeptLine
{
    qint64 sub;
    QString material;
    QVariantList values;   // in the order of keptColumns
};
const QStringList keptColumns {QStringLiteral("PonderationOver"), QStringLiteral("CheckFlag"),
                               QStringLiteral("HshNetW"),         QStringLiteral("Hshgrossw"),
                               QStringLiteral("SaveQuan"),        QStringLiteral("FactReceiptQuan")};

QVector<KeptLine> keptLines(Connection& conn, qint64 id)
{
    QVector<KeptLine> kept;
    conn.eachRow(
        QStringLiteral("SELECT PurReciptSubID, Mnumber, %1 FROM Cg_PurReciptSub WHERE PurReciptMainID = ? "
                       "AND (COALESCE(PonderationOver, '0') <> '0' OR COALESCE(CheckFlag, '0') <> '0' "
                       "OR HshNetW IS NOT NULL OR Hshgrossw IS NOT NULL OR SaveQuan <> 0 OR FactReceiptQuan <> 0) "
                       "ORDER BY PurReciptSubID")
            .arg(keptColumns.join(QStringLiteral(", "))),
        {id}, [&](const Row& r) {
            KeptLine k {r.toInt64(0), r.string(1).trimmed(), {}};
            for (int c = 0; c < keptColumns.size(); ++c)
                k.values << r.value(2 + c);
            kept.append(k);
        });
    return kept;
}

void restoreKept(Connection& conn, qint64 id, const QVector<KeptLine>& kept)
{
    QStringList sets;
    for (const QString& c : keptColumns)
        sets << c + QStringLiteral(" = ?");
    const QString sql = QStringLiteral("UPDATE Cg_PurReciptSub SET %1 WHERE PurReciptMainID = ? AND PurReciptSubID = ? "
                                       "AND TRIM(Mnumber) = ?")
                            .arg(sets.join(QStringLiteral(", ")));
    for (const KeptLine& k : kept)
        conn.exec(sql, k.values + QVariantList {id, k.sub, k.material});
}

OwnDocumentSteps sourceSteps(const NoticeKind& kind)
{
    OwnDocumentSteps s;
    auto kept = std::make_shared<QVector<KeptLine>>();
    // Set while a stored notice is saved over itself.
    auto overItself = std::make_shared<bool>(false);
    // The source a stored notice named before the save rewrote its header: a change may name
    // another source, and what the stored lines took goes back to the one they took it from.
    auto storedBefore = std::make_shared<std::optional<StoredSource>>();
    s.beforeHeaderRewritten = [&kind, storedBefore](Connection& c, qint64 id) {
        *storedBefore = storedSource(c, kind, id);
    };
    s.beforeLinesRemoved = [&kind, kept, overItself, storedBefore](Connection& c, qint64 id) {
        *kept = keptLines(c, id);
        *overItself = true;
        const StoredSource from = storedBefore->has_value() ? **storedBefore : storedSource(c, kind, id);
        storedBefore->reset();
        moveSourceQuantities(c, from, id, SourceLines::Saved, -1, QString());
    };
    s.afterLinesWritten = [&kind, kept, overItself](Connection& c, qint64 id) {
        restoreKept(c, id, *kept);
        kept->clear();
        const QString stillOpen = *overItself ? kind.storedSourceCondition : QString();
        *overItself = false;
        moveSourceQuantities(c, storedSource(c, kind, id), id, SourceLines::Saved, 1, overOrderText, stillOpen);
    };
    s.deleteRefusal = [&kind](Connection& c, qint64 id) {
        // A notice of the other kind under the id is gone for this one: nothing of it goes.
        if (c.query(QStringLiteral("SELECT 1 FROM Cg_PurReciptMain WHERE PurReciptMainID = ? AND TRIM(BillCode) = ?"),
                    {id, kind.billCode}, 1)
                .isEmpty())
            return documentDeletedText;
        return noticeChangeRefusal(c, kind, id, true);
    };
    return s;
}

OwnDocumentTables noticeTables(const QString& billCode, const QString& changeRefusal)
{
    return OwnDocumentTables {
        .billCode = billCode,
        .header = QStringLiteral("Cg_PurReciptMain"),
        .lines = QStringLiteral("Cg_PurReciptSub"),
        .idColumn = QStringLiteral("PurReciptMainID"),
        .numberColumn = QStringLiteral("PurReciptNum"),
        .lineNumberColumn = QStringLiteral("PurReciptSubID"),
        .stateColumns = {QStringLiteral("Checker"), QStringLiteral("ChalkitupMan")},
        .changeRefusal = changeRefusal,
    };
}

// The association of an audited receipt notice with its order: the stored quantities noted as
// arrived on the order's lines (sign 1), or taken off again (-1).
void associateOrder(Connection& conn, const NoticeKind& kind, qint64 id, double sign)
{
    if (!kind.associatesOrder || !kind.orderSource)
        return;
    const qint64 order = idOf(conn.scalar(QStringLiteral("SELECT OrderFormMainID FROM Cg_PurReciptMain "
                                                         "WHERE PurReciptMainID = ?"),
                                          {id})
                                  .toString());
    if (order == 0)
        return;
    SourceLines lines(conn, *kind.orderSource, order);
    int n = 0;
    for (const StoredLine& l : storedLines(conn, id)) {
        ++n;
        if (lines.holds(l.material) && !lines.spread(l.material, SourceLines::Received, sign * l.quantity, sign > 0))
            throw StepRefusal {lineRefused(n, overOrderText)};
    }
    lines.flush();
}

// The materials' quantity on order moved by the stored lines of a notice that names an order:
// an audit (sign -1) takes a receipt notice's quantities off and gives a return notice's (stored
// negative) back; the unaudit (1) the other way round.
void moveOnOrder(Connection& conn, qint64 id, double sign)
{
    const QString orderNum = conn.scalar(QStringLiteral("SELECT OrderFormNum FROM Cg_PurReciptMain "
                                                        "WHERE PurReciptMainID = ?"),
                                         {id})
                                 .toString()
                                 .trimmed();
    if (!orderNum.isEmpty())
        moveQuantitiesOnOrder(conn, noticeQuantities(), id, sign);
}

// Posted: the window offers neither audit nor unaudit on a posted notice, so another
// workstation posted it since it was shown, and it is shown again as stored. The other
// refusals of an audit or unaudit leave the window as it is.
StateCondition postedCondition(const NoticeKind& kind)
{
    StateCondition c {QStringLiteral("ChalkitupMan"), false, kind.modifyPostedText};
    c.shows = RefusalShows::Stored;
    return c;
}

StateResult changeNoticeState(Connection& conn, const NoticeKind& kind, qint64 id, StateTransition t,
                              const QString& failed)
{
    // Only a notice of the window's own kind: a return notice is never audited as a receipt.
    t.ofKind = {{QStringLiteral("BillCode"), kind.billCode}};
    try {
        return changeDocumentState(conn, {kind.tables.header, kind.tables.idColumn}, t, id);
    } catch (const StepRefusal& r) {
        return {StateResult::Refused, r.message};
    } catch (const DbError&) {
        return {StateResult::Failed, failed};
    }
}

}   // namespace

const LinkKind& noticeFromOrderLink()
{
    static const LinkKind k {
        .header = QStringLiteral("Cg_OrderFormMain"),
        .lines = QStringLiteral("Cg_OrderFormSub"),
        .idColumn = QStringLiteral("OrderFormMainID"),
        .lineColumn = QStringLiteral("OrderFormSubID"),
        .materialColumn = QStringLiteral("MNumber"),
        .announced = QStringLiteral("COALESCE(Quantity, 0)"),
        .savedColumn = QStringLiteral("AddupNoticeQuan"),
        .receivedColumn = QStringLiteral("AddupArriveQuan"),
        .receivedSign = 1,
        .openCondition = QStringLiteral("TRIM(COALESCE(Checker, '')) <> '' AND TRIM(COALESCE(CloseMan, '')) = ''"),
        .closedMessage = QStringLiteral("该订单尚未审核或已完成,不能收料!"),
        .openAgainstReceived = false,
    };
    return k;
}

const LinkKind& returnFromNoticeLink()
{
    static const LinkKind k {
        .header = QStringLiteral("Cg_PurReciptMain"),
        .lines = QStringLiteral("Cg_PurReciptSub"),
        .idColumn = QStringLiteral("PurReciptMainID"),
        .lineColumn = QStringLiteral("PurReciptSubID"),
        .materialColumn = QStringLiteral("Mnumber"),
        .announced = QStringLiteral("ABS(COALESCE(Quantity, 0))"),
        .savedColumn = QString(),   // a return takes nothing: its fill offers what each line holds
        .receivedColumn = QString(),
        .receivedSign = 1,
        .openCondition = QStringLiteral("TRIM(COALESCE(Checker, '')) <> '' AND BillCode = '1104'"),
        .closedMessage = QStringLiteral("此收料通知单尚未审核,不能退货!"),
        .openAgainstReceived = false,
    };
    return k;
}

namespace {

// A line of the notice that the weighing system took over.
QString weighedLineSql()
{
    return QStringLiteral("SELECT 1 FROM Cg_PurReciptSub WHERE PurReciptMainID = ? "
                          "AND COALESCE(PonderationOver, '0') <> '0'");
}

}   // namespace

const NoticeKind& receiptNoticeKind()
{
    static const NoticeKind k {
        .billCode = QStringLiteral("1104"),
        .sign = 1,
        .dateWord = QStringLiteral("收料"),
        .tables = noticeTables(QStringLiteral("1104"), QStringLiteral("该单据已审核确认,不能修改!")),
        .deleteAuditedText = QStringLiteral("该单据已审核确认,不能删除!"),
        .deletePostedText = QStringLiteral("该单据已记帐,不能删除!"),
        .deleteWeighedText = QStringLiteral("该单据由计量系统生成,不能删除!"),
        .modifyPostedText = QStringLiteral("该单据已记帐,不能修改!"),
        .unauditRefusals =
            {
                {weighedLineSql(), QStringLiteral("此收料通知单已经被过磅,不能弃审!")},
                // A stock document made from it; its saved or received quantities (a receipt
                // written by a workstation without the document's own row in view) alike.
                {QStringLiteral("SELECT 1 FROM Gy_InOutMain WHERE TRIM(ReceiptID) = ") + asText,
                 QStringLiteral("此收料通知单已被库存系统使用,不能弃审!")},
                {QStringLiteral("SELECT 1 FROM Cg_PurReciptSub WHERE PurReciptMainID = ? "
                                "AND (SaveQuan <> 0 OR FactReceiptQuan <> 0)"),
                 QStringLiteral("此收料通知单已被库存系统使用,不能弃审!")},
                {QStringLiteral("SELECT 1 FROM Cg_PurReciptSub WHERE PurReciptMainID = ? "
                                "AND COALESCE(CheckFlag, '0') <> '0'"),
                 QStringLiteral("此收料通知单已经被检验,不能弃审!")},
                {QStringLiteral("SELECT 1 FROM Cg_PurReciptMain WHERE TRIM(ReturnSourceId) = ") + asText,
                 QStringLiteral("此收料通知单已被退货通知单调用,不能弃审!")},
                {QStringLiteral("SELECT 1 FROM Cg_PurReciptMain WHERE PurReciptMainID = ? AND CheckFinishFlag = 1"),
                 QStringLiteral("此收料通知单已被设备检验调用,不能弃审!")},
            },
        .associatesOrder = true,
        .orderSource = &noticeFromOrderLink(),
        .noticeSource = nullptr,
        // An order closed after the notice was saved does not stop its change: only an audit
        // counts for a stored notice.
        .storedSourceCondition = QStringLiteral("TRIM(COALESCE(Checker, '')) <> ''"),
    };
    return k;
}

const NoticeKind& returnNoticeKind()
{
    static const NoticeKind k {
        .billCode = QStringLiteral("1105"),
        .sign = -1,
        .dateWord = QStringLiteral("退货"),
        .tables = noticeTables(QStringLiteral("1105"), QStringLiteral("该单据已审核确认,不能修改或删除!")),
        .deleteAuditedText = QStringLiteral("该单据已审核确认,不能修改或删除!"),
        .deletePostedText = QStringLiteral("该单据已记帐,不能修改或删除!"),
        .deleteWeighedText = QString(),
        .modifyPostedText = QStringLiteral("该单据已记帐,不能修改或删除!"),
        .unauditRefusals =
            {
                {QStringLiteral("SELECT 1 FROM Gy_InOutMain WHERE TRIM(ReceiptID) = ") + asText,
                 QStringLiteral("此退货通知单已被库存系统使用，不能弃审!")},
                {QStringLiteral("SELECT 1 FROM Cg_PurReciptSub WHERE PurReciptMainID = ? "
                                "AND (SaveQuan <> 0 OR FactReceiptQuan <> 0)"),
                 QStringLiteral("此退货通知单已被库存系统使用，不能弃审!")},
            },
        // A return names the order only for the quantity on order; its lines are not noted as
        // arrived on the order.
        .associatesOrder = false,
        .orderSource = nullptr,
        .noticeSource = &returnFromNoticeLink(),
        .storedSourceCondition = QString(),
    };
    return k;
}

namespace {

// Whether the lines to be written take from the order and the stock what the stored lines
// took: the same materials, batches, quantities and auxiliary units, line by line.
bool sameTakenLines(Connection& conn, qint64 id, const QVector<ColumnValues>& lines)
{
    const QStringList taken {QStringLiteral("Mnumber"), QStringLiteral("BatchNum"), QStringLiteral("Quantity"),
                             QStringLiteral("AssiQuan"), QStringLiteral("AssiUnitCode")};
    const RecordSet stored =
        conn.query(QStringLiteral("SELECT %1 FROM Cg_PurReciptSub WHERE PurReciptMainID = ? ORDER BY PurReciptSubID")
                       .arg(taken.join(QStringLiteral(", "))),
                   {id});
    if (stored.count() != lines.size())
        return false;
    for (int i = 0; i < lines.size(); ++i) {
        const Row r = stored.row(i);
        for (const auto& [name, value] : lines.at(i)) {
            const int c = int(taken.indexOf(name));
            if (c < 0)
                continue;
            const bool number = name == QLatin1String("Quantity") || name == QLatin1String("AssiQuan");
            const bool same = number ? qAbs(r.toDouble(c) - value.toDouble()) < 1e-9
                                     : r.string(c).trimmed() == value.toString().trimmed();
            if (!same)
                return false;
        }
    }
    return true;
}

}   // namespace

NoticeOutcome checkNotice(Connection& conn, const NoticeKind& kind, const Notice& n, int accYear, int& year,
                          int& period)
{
    const auto refused = [](const QString& message, int line = 0, const QString& column = QString()) {
        return NoticeOutcome {NoticeOutcome::Refused, message, line, column};
    };
    if (!n.date.isValid())
        return refused(kind.dateWord + QStringLiteral("日期不在会计年月内!"));
    if (!conn.query(QStringLiteral("SELECT 1 FROM Gy_kjrlb WHERE CgJzbz = 1 AND Qsrq <= ? AND Zzrq >= ?"),
                    {n.date, n.date}, 1)
             .isEmpty())
        return refused(kind.dateWord + QStringLiteral("日期所在的会计期间已经结帐!"));
    if (n.date.year() < accYear)
        return refused(kind.dateWord + QStringLiteral("日期中的年份不能小于当前会计年!"));
    const RecordSet p = conn.query(
        QStringLiteral("SELECT kjyear, period FROM Gy_kjrlb WHERE Qsrq <= ? AND Zzrq >= ? ORDER BY kjyear, period"),
        {n.date, n.date}, 1);
    if (p.isEmpty())
        return refused(kind.dateWord + QStringLiteral("日期不在会计年月内!"));
    year = p.first().toInt("kjyear");
    period = p.first().toInt("period");
    for (int i = 0; i < n.lines.size(); ++i) {
        if (const NoticeLine& l = n.lines.at(i); !l.missingMessage.isEmpty())
            return refused(lineRefused(i + 1, l.missingMessage), i + 1, l.missingKey);
        const QString material = n.lines.at(i).material.trimmed();
        const RecordSet m = conn.query(
            QStringLiteral(
                "SELECT COALESCE(ispcgl, 0) AS Ispcgl FROM Gy_Material WHERE MNumber = ? AND ispurchase = 1"),
            {material}, 1);
        if (m.isEmpty())
            return refused(lineRefused(i + 1, QStringLiteral("此物料编码不存在!")), i + 1, QStringLiteral("001"));
        // A return names the batch of a batch-managed material.
        if (kind.noticeSource && m.first().toInt("Ispcgl") != 0 && n.lines.at(i).batch.trimmed().isEmpty())
            return refused(lineRefused(i + 1, QStringLiteral("物料设置为批次管理，批号不能为空!")), i + 1,
                           QStringLiteral("005"));
        for (int j = 0; j < n.lines.size(); ++j)
            if (j != i && n.lines.at(j).material == n.lines.at(i).material)
                return refused(lineRefused(i + 1, QStringLiteral("物料编码与第%1行分录物料编码重复!").arg(j + 1)),
                               i + 1, QStringLiteral("001"));
    }
    if (n.lines.isEmpty())
        return refused(QStringLiteral("单据分录行数不能为零!"));
    return {};
}

NoticeOutcome saveNotice(Connection& conn, const NoticeKind& kind, Notice& n, const QString& operatorName, int accYear,
                         bool amending)
{
    int year = 0, period = 0;
    NoticeOutcome checked = checkNotice(conn, kind, n, accYear, year, period);
    if (!checked.ok())
        return checked;
    OwnDocument doc;
    doc.id = n.id;
    doc.storedVersion = n.storedVersion;
    doc.number = n.number;
    // A save over a stored notice rewrites one of its own kind alone.
    doc.kind = {{QStringLiteral("BillCode"), kind.billCode}};
    const auto pair = [](const QString& code, const QString& text) {
        return code.trimmed().isEmpty() ? std::pair {QVariant(), QVariant()}
                                        : std::pair {QVariant(code.trimmed()), QVariant(text.trimmed())};
    };
    const auto [planId, planNum] = pair(n.planId, n.planNum);
    const auto [orderId, orderNum] = pair(n.orderId, n.orderNum);
    const auto [compactId, compactNum] = pair(n.compactId, n.compactNum);
    doc.header = {
        {QStringLiteral("BillCode"), kind.billCode},
        {QStringLiteral("PurReciptDate"), n.date},
        {QStringLiteral("PurPlanMainID"), planId},
        {QStringLiteral("PurPlanNum"), planNum},
        {QStringLiteral("OrderFormMainID"), orderId},
        {QStringLiteral("OrderFormNum"), orderNum},
        {QStringLiteral("SupplierCode"), orNull(n.supplierCode)},
        {QStringLiteral("PurTypeCode"), orNull(n.purTypeCode)},
        {QStringLiteral("DeptCode"), orNull(n.deptCode)},
        {QStringLiteral("PersonCode"), orNull(n.personCode)},
        {QStringLiteral("WhCode"), orNull(n.whCode)},
        {QStringLiteral("InOutClassCode"), orNull(n.inOutClassCode)},
        {QStringLiteral("TransferWayCode"), orNull(n.transferWayCode)},
        {QStringLiteral("TranCompanyCode"), orNull(n.tranCompanyCode)},
        {QStringLiteral("CompactMainID"), compactId},
        {QStringLiteral("CompactNum"), compactNum},
        {QStringLiteral("ProjectCode"), orNull(n.projectCode)},
        {QStringLiteral("Remark"), n.remark.trimmed()},
        {QStringLiteral("KjYear"), year},
        {QStringLiteral("Period"), period},
        {QStringLiteral("Maker"), operatorName},
    };
    if (kind.noticeSource) {
        const auto [sourceId, sourceNum] = pair(n.returnSourceId, n.returnSourceNum);
        doc.header += {{QStringLiteral("ReturnSourceId"), sourceId},
                       {QStringLiteral("ReturnSourceNum"), sourceNum},
                       {QStringLiteral("ReturnReason"), n.returnReason.trimmed()}};
    } else {
        doc.header += {{QStringLiteral("ConsignDate"), dateOrNull(n.consignDate)},
                       {QStringLiteral("UnloadPlace"), n.unloadPlace.trimmed()},
                       {QStringLiteral("CarNumber"), n.carNumber.trimmed()},
                       {QStringLiteral("NotCheck"), n.notCheck ? 1 : 0}};
    }
    for (const NoticeLine& l : n.lines) {
        ColumnValues row {
            {QStringLiteral("Mnumber"), l.material.trimmed()},
            {QStringLiteral("BatchNum"), l.batch.trimmed()},
            {QStringLiteral("Quantity"), kind.sign * l.quantity},
            {QStringLiteral("Price"), l.price},
            {QStringLiteral("PurReciptMoney"), kind.sign * l.amount},
            {QStringLiteral("VehicleNum"), l.vehicle.trimmed()},
            {QStringLiteral("PercentConversion1"), l.conversion1},
            {QStringLiteral("PercentConversion2"), l.conversion2},
            {QStringLiteral("AssiQuan"), l.assiQuantity},
            {QStringLiteral("AssiUnitCode"), l.assiUnitCode.trimmed()},
            {QStringLiteral("IsPonderation"), l.weighed ? 1 : 0},
        };
        if (!l.checkType.isEmpty())
            row.append({QStringLiteral("CheckType"), l.checkType});
        if (l.expiry.isValid())
            row.append({QStringLiteral("InvaildDate"), l.expiry});
        if (!l.inspected)
            row.append({QStringLiteral("RegularQuan"), kind.sign * l.quantity});
        doc.lines.append(row);
    }
    OwnDocumentTables tables = kind.tables;
    OwnDocumentSteps steps = sourceSteps(kind);
    if (amending && n.id != 0) {
        // The audit stays: only the posting mark refuses, and the amendment keeps to what the
        // audit did not take into the order and the stock on order.
        tables.stateColumns = {QStringLiteral("ChalkitupMan")};
        tables.changeRefusal = kind.modifyPostedText;
        // The lines are rewritten in place: what receipts and returns wrote on them (received,
        // saved and returned quantities, weighing and inspection) stays as they left it, and
        // the quantities taken from the order do not move.
        doc.linesInPlace = true;
        steps = OwnDocumentSteps {};
        steps.beforeLinesRemoved = [&kind, &doc](Connection& c, qint64 id) {
            if (const QString settled = noticeHandleRefusal(c, id); !settled.isEmpty())
                throw OwnRefusal {settled, 0};
            if (!sameTakenLines(c, id, doc.lines))
                throw OwnRefusal {kind.tables.changeRefusal, 0};
        };
    }
    OwnSaveResult r;
    try {
        r = saveOwnDocument(conn, tables, doc, steps);
    } catch (const DbError&) {
        return {NoticeOutcome::Refused, saveFailedText, 0, QString()};
    }
    switch (r.kind) {
    case OwnSaveResult::Done:
        n.id = doc.id;
        n.number = doc.number;
        n.maker = operatorName;
        if (!amending)
            n.checker.clear();
        return {NoticeOutcome::Done, QStringLiteral("单据保存完毕! 单据号:") + doc.number.trimmed(), 0, QString()};
    case OwnSaveResult::Already:   // a save is never put in a state by another workstation
    case OwnSaveResult::Refused:
        return {NoticeOutcome::Refused, r.message, r.line, r.line ? QStringLiteral("006") : QString()};
    case OwnSaveResult::Missing: return {NoticeOutcome::Refused, documentDeletedText, 0, QString()};
    case OwnSaveResult::Failed:
        return {NoticeOutcome::Refused,
                QStringLiteral("单据中第  %1 条分录录入数据超出允许范围!").arg(r.line ? r.line : n.lines.size() + 1),
                r.line ? r.line : int(n.lines.size()) + 1, QString()};
    }
    return {NoticeOutcome::Refused, saveFailedText, 0, QString()};
}

std::optional<Notice> loadNotice(Connection& conn, const NoticeKind& kind, qint64 id)
{
    const RecordSet rs = loadOwnDocument(conn, kind.tables, QStringLiteral("Cg_V_PurRecipt"), id);
    if (rs.isEmpty() || rs.first().string("BillCode").trimmed() != kind.billCode)
        return std::nullopt;
    const Row f = rs.first();
    const auto text = [&](const char* c) { return f.string(c).trimmed(); };
    Notice n;
    n.id = id;
    n.number = text("PurReciptNum");
    n.date = f.date("PurReciptDate");
    n.planId = text("PurPlanMainID");
    n.planNum = text("PurPlanNum");
    n.orderId = text("OrderFormMainID");
    n.orderNum = text("OrderFormNum");
    n.returnSourceId = text("ReturnSourceId");
    n.returnSourceNum = text("ReturnSourceNum");
    n.supplierCode = text("SupplierCode");
    n.purTypeCode = text("PurTypeCode");
    n.deptCode = text("DeptCode");
    n.personCode = text("PersonCode");
    n.whCode = text("WhCode");
    n.inOutClassCode = text("InOutClassCode");
    n.transferWayCode = text("TransferWayCode");
    n.tranCompanyCode = text("TranCompanyCode");
    n.compactId = text("CompactMainID");
    n.compactNum = text("CompactNum");
    n.projectCode = text("ProjectCode");
    n.consignDate = f.isNull("ConsignDate") ? QDate() : f.date("ConsignDate");
    n.unloadPlace = text("UnloadPlace");
    n.carNumber = text("CarNumber");
    n.remark = text("Remark");
    n.returnReason = text("ReturnReason");
    n.notCheck = f.toInt("NotCheck") != 0;
    n.maker = text("Maker");
    n.checker = text("Checker");
    n.poster = text("ChalkitupMan");
    for (const Row& r : rs) {
        NoticeLine l;
        l.material = r.string("MNumber").trimmed();
        l.quantity = kind.sign * r.toDouble("Quantity");
        l.price = r.toDouble("Price");
        l.amount = kind.sign * r.toDouble("PurReciptMoney");
        l.batch = r.string("BatchNum").trimmed();
        l.expiry = r.isNull("InvaildDate") ? QDate() : r.date("InvaildDate");
        l.vehicle = r.string("VehicleNum").trimmed();
        l.conversion1 = r.toDouble("PercentConversion1");
        l.conversion2 = r.toDouble("PercentConversion2");
        l.assiQuantity = r.toDouble("AssiQuan");
        l.assiUnitCode = r.string("AssiUnitCode").trimmed();
        l.inspected = r.toInt("isDevchk") != 0;
        l.weighed = r.toInt("IsPonderation") != 0;
        l.checkType = r.string("CheckType").trimmed();
        l.checkResult = r.string("CheckResult").trimmed();
        l.gradeName = r.string("GradeName").trimmed();
        n.lines.append(l);
    }
    return n;
}

QString noticeHandleRefusal(Connection& conn, qint64 id)
{
    // Receipts keep the notice's id as text.
    const RecordSet rs = conn.query(
        QStringLiteral("SELECT s.InOutMainID FROM Gy_InOutMain m JOIN Gy_InOutSub s ON s.InOutMainID = m.InOutMainID "
                       "WHERE m.ReceiptID = ? AND s.BalanceQuan > 0"),
        {QString::number(id)}, 1);
    return rs.isEmpty() ? QString() : QStringLiteral("该收料单已被结算,不能处理!");
}

QString noticeChangeRefusal(Connection& conn, const NoticeKind& kind, qint64 id, bool deleting, bool amending)
{
    const RecordSet h = conn.query(
        QStringLiteral("SELECT Checker, ChalkitupMan FROM Cg_PurReciptMain WHERE PurReciptMainID = ?"), {id});
    if (h.isEmpty())
        return {};
    if (!(amending && !deleting) && !h.first().string("Checker").trimmed().isEmpty())
        return deleting ? kind.deleteAuditedText : kind.tables.changeRefusal;
    if (!h.first().string("ChalkitupMan").trimmed().isEmpty())
        return deleting ? kind.deletePostedText : kind.modifyPostedText;
    if (deleting && noticeWeighed(conn, kind, id))
        return kind.deleteWeighedText;
    return {};
}

bool noticeWeighed(Connection& conn, const NoticeKind& kind, qint64 id)
{
    return !kind.deleteWeighedText.isEmpty() && id > 0 && !conn.query(weighedLineSql(), {id}, 1).isEmpty();
}

NoticeOutcome deleteNotice(Connection& conn, const NoticeKind& kind, qint64 id)
{
    try {
        const OwnDeleteResult r = deleteOwnDocument(conn, kind.tables, id, sourceSteps(kind));
        return {r.kind != OwnDeleteResult::Refused ? NoticeOutcome::Done : NoticeOutcome::Refused, r.message};
    } catch (const DbError&) {
        return {NoticeOutcome::Failed, noticeDeleteFailedText};
    }
}

StateResult auditNotice(Connection& conn, const NoticeKind& kind, qint64 id, const QString& operatorName)
{
    StateTransition t = StateTransition::setting(QStringLiteral("Checker"), operatorName, alreadyAuditedText);
    t.conditions = {postedCondition(kind)};
    t.steps = [&kind](Connection& c, qint64 notice) {
        associateOrder(c, kind, notice, 1);
        moveOnOrder(c, notice, -1);
    };
    return changeNoticeState(conn, kind, id, t, auditFailedText);
}

StateResult unauditNotice(Connection& conn, const NoticeKind& kind, qint64 id)
{
    StateTransition t = StateTransition::clearing(QStringLiteral("Checker"), noLongerAuditedText);
    t.conditions = {postedCondition(kind)};
    t.laterDocuments = kind.unauditRefusals;
    t.steps = [&kind](Connection& c, qint64 notice) {
        associateOrder(c, kind, notice, -1);
        moveOnOrder(c, notice, 1);
    };
    return changeNoticeState(conn, kind, id, t, unauditFailedText);
}

namespace {

// The header of a notice from an order (either kind): the order, its plan and its codes.
void orderHeader(Notice& n, qint64 orderId, const Row& r)
{
    const auto text = [&](const char* c) { return r.string(c).trimmed(); };
    n.orderId = QString::number(orderId);
    n.orderNum = text("OrderFormNum");
    n.planId = text("PurPlanMainID");
    n.planNum = text("PurPlanNum");
    n.supplierCode = text("SupplierCode");
    n.supplierName = text("SupplierName");
    n.deptCode = text("DeptCode");
    n.personCode = text("PersonCode");
    n.transferWayCode = text("TransferWayCode");
    n.transferWayName = text("TransferWayName");
    n.projectCode = text("ProjectCode");
    n.projectName = text("prjname");
    n.compactId = text("CompactMainID");
    n.compactNum = text("CompactNum");
}

// What stored notice `own` holds of each material (without sign) while it names source
// `sourceId` in its header column `sourceColumn`; empty for another source or no notice. A
// stored notice being modified may take again from its source what it took itself: its save
// gives that back before it takes anew.
QHash<QString, double> ownQuantities(Connection& conn, qint64 own, const QString& sourceColumn, qint64 sourceId)
{
    QHash<QString, double> q;
    if (own == 0)
        return q;
    const QString stored =
        conn.scalar(QStringLiteral("SELECT %1 FROM Cg_PurReciptMain WHERE PurReciptMainID = ?").arg(sourceColumn),
                    {own})
            .toString();
    if (idOf(stored) != sourceId)
        return q;
    for (const StoredLine& l : storedLines(conn, own))
        q[l.material] += l.quantity;
    return q;
}

// A source line's open quantity with what the notice itself holds of its material given back,
// up to what the line has taken (`announced` less `open`); the rest goes to the next line of the
// material.
double openWithOwn(QHash<QString, double>& own, const QString& material, double open, double announced)
{
    const auto it = own.find(material);
    if (it == own.end())
        return open;
    const double back = std::min(*it, std::max(0.0, announced - open));
    *it -= back;
    return open + back;
}

}   // namespace

Notice noticeFromOrder(Connection& conn, qint64 orderId, qint64 ownNotice)
{
    Notice n;
    bool first = true;
    QHash<QString, double> own = ownQuantities(conn, ownNotice, QStringLiteral("OrderFormMainID"), orderId);
    openSourceLines(conn, noticeFromOrderLink(), QStringLiteral("Cg_V_OrderForm"), orderId,
                    [&](const OpenSourceLine& o) {
                        const Row& r = o.row;
                        if (first) {
                            first = false;
                            orderHeader(n, orderId, r);
                        }
                        const QString material = r.string("MNumber").trimmed();
                        const double open = openWithOwn(own, material, o.open, r.toDouble("Quantity"));
                        if (open <= 0)
                            return;
                        NoticeLine l;
                        l.material = material;
                        // What the line still lacks (the save takes no more), at the order's price with tax; the
                        // order's own amount while the whole line is open.
                        l.quantity = open;
                        l.price = r.toDouble("TaxPriceYb");
                        const bool whole = std::abs(open - r.toDouble("Quantity")) < 1e-9;
                        l.amount = whole ? r.toDouble("MoneyTotalYb") : l.quantity * l.price;
                        l.assiQuantity = whole ? r.toDouble("AssiQuan") : 0;
                        l.checkType = r.string("CheckType").trimmed();
                        l.weighed = r.toInt("IsFew") != 0;
                        n.lines.append(l);
                    });
    return n;
}

Notice returnFromOrder(Connection& conn, qint64 orderId)
{
    Notice n;
    // The order lines not yet fully arrived, each with the quantity it names.
    conn.eachRow(QStringLiteral("SELECT * FROM Cg_V_OrderForm WHERE OrderFormMainID = ? "
                                "AND AddupArriveQuan < Quantity ORDER BY OrderFormSubID"),
                 {orderId}, [&](const Row& r) {
                     if (n.lines.isEmpty())
                         orderHeader(n, orderId, r);
                     NoticeLine l;
                     l.material = r.string("MNumber").trimmed();
                     l.quantity = r.toDouble("Quantity");
                     n.lines.append(l);
                 });
    return n;
}

Notice noticeFromPlan(Connection& conn, qint64 planId)
{
    Notice n;
    conn.eachRow(QStringLiteral("SELECT * FROM Cg_V_PlanForPurRecipt WHERE PurPlanMainID = ? ORDER BY PurPlanSubID"),
                 {planId}, [&](const Row& r) {
                     if (n.lines.isEmpty()) {
                         n.planId = QString::number(planId);
                         n.planNum = r.string("PurPlanNum").trimmed();
                         n.supplierCode = r.string("SupplierCode").trimmed();
                         n.supplierName = r.string("SupplierName").trimmed();
                     }
                     NoticeLine l;
                     l.material = r.string("Mnumber").trimmed();
                     l.quantity = r.toDouble("Quantity");
                     l.checkType = r.string("CheckType").trimmed();
                     l.inspected = r.toInt("isdevchk") != 0;
                     l.weighed = r.toInt("IsFew") != 0;
                     n.lines.append(l);
                 });
    return n;
}

Notice returnFromNotice(Connection& conn, qint64 receiptNoticeId)
{
    // The receipt notice's lines with the quantities it holds: a return takes nothing from them,
    // so what other returns hold of a line is not subtracted. A line of nothing is left out.
    Notice n;
    bool first = true;
    openSourceLines(conn, returnFromNoticeLink(), QStringLiteral("Cg_V_PurRecipt"), receiptNoticeId,
                    [&](const OpenSourceLine& o) {
                        const Row& r = o.row;
                        if (first) {
                            first = false;
                            const auto text = [&](const char* c) { return r.string(c).trimmed(); };
                            n.returnSourceId = QString::number(receiptNoticeId);
                            n.returnSourceNum = text("PurReciptNum");
                            n.planId = text("PurPlanMainID");
                            n.planNum = text("PurPlanNum");
                            n.orderId = text("OrderFormMainID");
                            n.orderNum = text("OrderFormNum");
                            n.supplierCode = text("SupplierCode");
                            n.deptCode = text("DeptCode");
                            n.personCode = text("PersonCode");
                            n.whCode = text("WhCode");
                            n.transferWayCode = text("TransferWayCode");
                            n.tranCompanyCode = text("TranCompanyCode");
                            n.compactId = text("CompactMainID");
                            n.compactNum = text("CompactNum");
                            n.projectCode = text("ProjectCode");
                        }
                        if (o.open <= 0)
                            return;
                        NoticeLine l;
                        l.material = r.string("MNumber").trimmed();
                        l.quantity = o.open;
                        l.price = r.toDouble("Price");
                        l.amount = l.quantity * l.price;
                        l.batch = r.string("BatchNum").trimmed();
                        l.vehicle = r.string("VehicleNum").trimmed();
                        l.conversion1 = r.toDouble("PercentConversion1");
                        l.conversion2 = r.toDouble("PercentConversion2");
                        l.assiUnitCode = r.string("AssiUnitCode").trimmed();
                        if (l.conversion1 != 0)
                            l.assiQuantity = l.conversion2 * l.quantity / l.conversion1;
                        l.inspected = r.toInt("isDevchk") != 0;
                        n.lines.append(l);
                    });
    return n;
}

}   // namespace qorv::buyvale
