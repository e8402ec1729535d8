/*
 * Stores outsourcing orders as a header row in yw_wxgdMain and line rows in yw_wxgdSub, tied by
 * the order number wxsgd, and moves them through audit, finish and settlement. A save checks the
 * order before any write, then writes header and lines in one transaction that may be run again.
 * The state commands build a StateTransition, and a shared helper runs it by the header's ID and
 * turns the outcome into an OutsourcingStateResult. Auditing adds the order's charge to the work
 * order's cost in yw_lrtjHZ and unauditing takes it off, so an audited order can be neither saved
 * over nor deleted.
 */
#include "common/documents/outsourcing/outsourcing_order.h"
#include "common/documents/values/written_values.h"

#include "common/documents/docstate/column_fields.h"
#include "common/documents/docstate/document_state.h"
#include "common/documents/docstate/stored_version.h"
#include "common/documents/numbering/numbering.h"
#include "platform/db/column_range.h"
#include "platform/db/connection.h"
#include "platform/db/record_set.h"
#include "platform/db/retry.h"
#include "platform/db/transaction.h"

namespace qorv {

namespace {

const QString kPrefix = QStringLiteral("WX");
const QString kHeader = QStringLiteral("yw_wxgdMain");
const QString kNumber = QStringLiteral("wxsgd");
// State changes address the header by ID while callers hold the number, so the number is first
// looked up with orderId.
const DocumentStateTable kStateTable {kHeader, QStringLiteral("ID")};

// An invalid date becomes an empty text, so a missing date can pass through here without a check
// by the caller.
QString dateText(const QDate& d) { return d.isValid() ? d.toString(QStringLiteral("yyyy-MM-dd")) : QString(); }

// Only the first ten characters count: "2024-03-05 14:20:00" reads as 5 March 2024. An empty or
// malformed text gives an invalid date, which the checks and the save treat as not given.
QDate textDate(const QString& text) { return QDate::fromString(text.trimmed().left(10), QStringLiteral("yyyy-MM-dd")); }

std::optional<qint64> orderId(Connection& conn, const QString& number)
{
    const RecordSet rs =
        conn.query(QStringLiteral("SELECT ID FROM yw_wxgdMain WHERE wxsgd = ?"), {number.trimmed()}, 1);
    if (rs.isEmpty())
        return std::nullopt;
    return rs.first().toInt64("ID");
}

// Adds the lines without removing stored ones, so a save over an existing order has to delete
// those first. A line with no number of its own takes its place in the list: the third line with
// xh 0 is stored as 3.
void insertLines(Connection& conn, const QString& number, const QVector<OutsourcingLine>& lines)
{
    for (int i = 0; i < lines.size(); ++i) {
        const OutsourcingLine& l = lines.at(i);
        conn.exec(QStringLiteral("INSERT INTO yw_wxgdSub (wxsgd, xh, bjmc, xmbh, xmmc, fcsl, shsl, slsh, dw, sjcc, "
                                 "gyyq, bz, gxxh, subfcr, subfcrq, subwcr, subwcrq) "
                                 "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                  {number, l.xh > 0 ? l.xh : i + 1, l.bjmc.trimmed(), l.xmbh.trimmed(), l.xmmc.trimmed(), l.fcsl,
                   l.shsl, l.slsh, l.dw.trimmed(), l.sjcc.trimmed(), l.gyyq.trimmed(), l.bz.trimmed(), l.gxxh.trimmed(),
                   l.subfcr, l.subfcrq, l.subwcr, l.subwcrq});
    }
}

// The follow-up's marks of a stored order's lines (sent by, sent on, completed by, completed
// on), locked. A save writes the lines again from the window, which shows none of them: a line
// saved with the number, part and step of a stored line is that line and keeps its marks, so a
// line sent out or completed stays so when the order is changed. A line whose part or step
// changed, or one typed in the place of a deleted one, starts with none.
void keepFollowUpMarks(Connection& conn, const QString& number, QVector<OutsourcingLine>& lines)
{
    // This has to run in the caller's transaction and before the stored lines are deleted, as the
    // marks exist nowhere else. The lock keeps them from changing between this read and the
    // rewrite.
    const RecordSet stored = conn.lockForUpdate(
        QStringLiteral("SELECT xh, bjmc, xmbh, xmmc, subfcr, subfcrq, subwcr, subwcrq FROM yw_wxgdSub WHERE wxsgd = ?"),
        {number});
    for (int i = 0; i < lines.size(); ++i) {
        OutsourcingLine& l = lines[i];
        // A line that brings even one mark is left alone: with only subfcr filled, it does not
        // take subwcr from the stored row.
        if (!(l.subfcr.isEmpty() && l.subfcrq.isEmpty() && l.subwcr.isEmpty() && l.subwcrq.isEmpty()))
            continue;
        const int xh = l.xh > 0 ? l.xh : i + 1;   // the number insertLines stores
        for (const Row& r : stored) {
            // All four values must agree after trimming, so a line with the same step code but a
            // reworded step name counts as a different line.
            if (r.toInt("xh") != xh || r.string("bjmc").trimmed() != l.bjmc.trimmed()
                || r.string("xmbh").trimmed() != l.xmbh.trimmed() || r.string("xmmc").trimmed() != l.xmmc.trimmed())
                continue;
            l.subfcr = r.string("subfcr");
            l.subfcrq = r.string("subfcrq");
            l.subwcr = r.string("subwcr");
            l.subwcrq = r.string("subwcrq");
            break;
        }
    }
}

// A state change of the stored order; a missing order reads `missing`.
OutsourcingStateResult change(Connection& conn, const QString& number, const StateTransition& t, const QString& missing)
{
    // The ID is read before the state change starts, so the order can be deleted between the two.
    // That is why Missing is tested again on the result.
    const std::optional<qint64> id = orderId(conn, number);
    if (!id)
        return {OutsourcingStateResult::Missing, missing};
    const StateResult r = changeDocumentState(conn, kStateTable, t, *id);
    if (r.kind == StateResult::Missing)
        return {OutsourcingStateResult::Missing, missing};
    // Here the order exists but the transition was not allowed; the message is the text set for
    // the condition that failed.
    if (!r.ok())
        return {OutsourcingStateResult::Refused, r.message};
    return {};
}

// The change of state `t` of the order `number`, followed in its transaction by one update of the
// order's header: `update` on `values` and then the order's id.
OutsourcingStateResult changeAndUpdate(Connection& conn, const QString& number, StateTransition t,
                                       const QString& update, const QVariantList& values = {})
{
    // The lambda holds copies of the statement and its values, so it does not depend on the
    // caller's arguments. The id is bound last, so the statement must end with the ID placeholder:
    // finishing binds the date and then the id, settling binds the id alone. Any steps already set
    // in `t` are replaced.
    t.steps = [update, values](Connection& c, qint64 id) { c.exec(update, values + QVariantList {id}); };
    return change(conn, number, t, outsourcing::missingText);
}

// The order's stored charge on the work order's outsourcing cost, `sign` 1 or -1; the row is
// made for an audit when the work order has none. A cost beyond its column is refused
// (SumOutOfRangeError).
void moveCharge(Connection& conn, qint64 id, double sign)
{
    // The charge is read from the stored row by ID, so it is the saved amount that moves and not
    // one held in a window.
    const RecordSet rs = conn.query(QStringLiteral("SELECT sgd, jgzje FROM yw_wxgdMain WHERE ID = ?"), {id});
    if (rs.isEmpty())
        return;
    const QString workOrder = rs.first().string("sgd").trimmed();
    // A NULL charge counts as 0. With a charge of 250 and sign -1 the amount is -250, which takes
    // a cost of 1000 to 750.
    const double charge = sign * (rs.first().isNull("jgzje") ? 0 : rs.first().toDouble("jgzje"));
    // COALESCE lets a cost that is still NULL start from 0; without it the sum would stay NULL.
    // When no row was updated, only an audit inserts one. An unaudit then has nothing to take off
    // and leaves the table as it is.
    if (execFitting(conn,
                    QStringLiteral("UPDATE yw_lrtjHZ SET wxcb = COALESCE(wxcb, 0) + ? WHERE scdh = ? RETURNING wxcb"),
                    {charge, workOrder})
            == 0
        && sign > 0)
        conn.exec(QStringLiteral("INSERT INTO yw_lrtjHZ (scdh, wxcb) VALUES (?, ?)"), {workOrder, charge});
}

// A charge that would take the work order's outsourcing cost beyond its column, said as the
// charge's own overflow.
QString chargeOverflowText(int) { return valueRefusalText(ValueRefusalKind::OutOfRange, QStringLiteral("加工总金额")); }

}   // namespace

// The transaction is left without a commit, so the draw is not kept. A save of an order without a
// number draws again, and may get a different number if another order was stored in the meantime.
QString previewOutsourcingOrderNumber(Connection& conn)
{
    Transaction tx(conn);
    return DrawMonthlyNumber(conn, kPrefix, kHeader, kNumber);
}

// Judges the order from its values alone, without the database, and reports the first problem
// found. A date that is not valid skips the comparisons it takes part in. Only the missing firm
// carries its own OutsourcingRefusal, so a caller can tell it from the date refusals without
// comparing texts.
OutsourcingSaveResult outsourcingOrderRefusal(const OutsourcingOrder& order, const QDate& deliveryDate)
{
    if (order.wxdw.trimmed().isEmpty())
        return {OutsourcingSaveResult::Refused, outsourcing::noFirmText, 0, {}, OutsourcingRefusal::NoFirm};
    // Equal dates pass: a start and end on 10 May are accepted, an end on 9 May is refused.
    if (order.ksrq.isValid() && order.jsrq.isValid() && order.jsrq < order.ksrq)
        return {OutsourcingSaveResult::Refused, outsourcing::endBeforeStartText};
    // Ending on the delivery date itself is still accepted; one day later is refused.
    if (deliveryDate.isValid() && order.jsrq.isValid() && order.jsrq > deliveryDate)
        return {OutsourcingSaveResult::Refused, outsourcing::endAfterDeliveryText};
    return {};
}

namespace {

// What the save writes, as the shared check of written values judges it: the header's boxes,
// then each line's cells.
std::optional<ValueRefusal> writtenValueRefusal(const OutsourcingOrder& o)
{
    const QString sub = QStringLiteral("yw_wxgdSub");
    // Texts are trimmed here just as the save trims them, so the value judged is the value
    // written. A change to the trimming in one place has to be made in the other.
    if (auto r = firstRefusedValue({{QStringLiteral("外协单号"), kHeader, kNumber, o.wxsgd.trimmed()},
                                    {QStringLiteral("施工单号"), kHeader, QStringLiteral("sgd"), o.sgd.trimmed()},
                                    {QStringLiteral("印件名称"), kHeader, QStringLiteral("yjmc"), o.yjmc.trimmed()},
                                    {QStringLiteral("外协单位"), kHeader, QStringLiteral("wxdw"), o.wxdw.trimmed()},
                                    {QStringLiteral("外协地址"), kHeader, QStringLiteral("wxdz"), o.wxdz.trimmed()},
                                    {QStringLiteral("联系人"), kHeader, QStringLiteral("khdb"), o.khdb.trimmed()},
                                    {QStringLiteral("联系方式"), kHeader, QStringLiteral("lxfs"), o.lxfs.trimmed()},
                                    {QStringLiteral("经办人"), kHeader, QStringLiteral("jbr"), o.jbr.trimmed()},
                                    {QStringLiteral("说明"), kHeader, QStringLiteral("sm"), o.sm.trimmed()},
                                    {QStringLiteral("制表人"), kHeader, QStringLiteral("zdr"), o.zdr.trimmed()},
                                    {QStringLiteral("加工总金额"), kHeader, QStringLiteral("jgzje"), o.jgzje}}))
        return r;
    // Lines are looked at only once the whole header has passed, so a header refusal is told
    // first.
    return firstRefusedLine(int(o.lines.size()), [&](int i) -> QVector<WrittenValue> {
        const OutsourcingLine& l = o.lines.at(i);
        return {{QStringLiteral("部件"), sub, QStringLiteral("bjmc"), l.bjmc.trimmed()},
                {QStringLiteral("工序编码"), sub, QStringLiteral("xmbh"), l.xmbh.trimmed()},
                {QStringLiteral("工序名称"), sub, QStringLiteral("xmmc"), l.xmmc.trimmed()},
                {QStringLiteral("发出数量"), sub, QStringLiteral("fcsl"), l.fcsl},
                {QStringLiteral("收回数量"), sub, QStringLiteral("shsl"), l.shsl},
                {QStringLiteral("损耗"), sub, QStringLiteral("slsh"), l.slsh},
                {QStringLiteral("单位"), sub, QStringLiteral("dw"), l.dw.trimmed()},
                {QStringLiteral("上机尺寸"), sub, QStringLiteral("sjcc"), l.sjcc.trimmed()},
                {QStringLiteral("工艺要求"), sub, QStringLiteral("gyyq"), l.gyyq.trimmed()},
                {QStringLiteral("备注"), sub, QStringLiteral("bz"), l.bz.trimmed()}};
    });
}

}   // namespace

// Inserts a new order when wxsgd is empty and otherwise writes over the stored one. On success
// `order` receives its number and the lines with their kept marks; on a refusal it is unchanged.
// storedVersion is not renewed here, so a caller who saves the same order again needs a fresh one
// from outsourcingOrderVersion.
OutsourcingSaveResult saveOutsourcingOrder(Connection& conn, OutsourcingOrder& order, const QDate& today,
                                           const QDate& deliveryDate)
{
    // Both checks run before the transaction, so a refused order takes no lock and draws no
    // number.
    if (OutsourcingSaveResult refusal = outsourcingOrderRefusal(order, deliveryDate); !refusal.ok())
        return refusal;
    if (const auto r = writtenValueRefusal(order))
        return {OutsourcingSaveResult::Refused, r->message};

    // This list and `sets` run in step: each value fills the next question mark. A new column
    // needs an entry in both, at the same position among the placeholders.
    QVariantList values {order.sgd.trimmed(),  order.yjmc.trimmed(),
                         order.wxdw.trimmed(), order.wxdz.trimmed(),
                         order.khdb.trimmed(), order.lxfs.trimmed(),
                         order.jbr.trimmed(),  order.sm.trimmed(),
                         order.zdr.trimmed(),  dateText(order.zdrq.isValid() ? order.zdrq : today),
                         order.jgzje};
    // The Checker entry has a fixed empty text and takes no value, so twelve entries go with
    // eleven values. It makes a new order start as not audited.
    QStringList sets {"sgd = ?", "yjmc = ?", "wxdw = ?", "wxdz = ?", "khdb = ?",  "lxfs = ?",
                      "jbr = ?", "sm = ?",   "zdr = ?",  "zdrq = ?", "jgzje = ?", "Checker = ''"};
    // A date not given is not written: a later save keeps what is stored.
    if (order.ksrq.isValid()) {
        sets << QStringLiteral("ksrq = ?");
        values << dateText(order.ksrq);
    }
    if (order.jsrq.isValid()) {
        sets << QStringLiteral("jsrq = ?");
        values << dateText(order.jsrq);
    }

    // The body may run more than once, so it changes only its own copies until the commit has
    // succeeded.
    return withRetry(conn, [&]() -> OutsourcingSaveResult {
        Transaction tx(conn);
        QString number = order.wxsgd.trimmed();
        QVector<OutsourcingLine> lines = order.lines;   // a run again starts from the caller's lines
        if (number.isEmpty()) {
            // The number is drawn in the transaction that inserts the header, so a run that fails
            // keeps neither.
            number = DrawMonthlyNumber(conn, kPrefix, kHeader, kNumber);
            QStringList columns {kNumber};
            QStringList marks {QStringLiteral("?")};
            // The insert is built from the update's entries: "sgd = ?" gives the column sgd with a
            // question mark, "Checker = ''" gives Checker with an empty text. The column is
            // whatever stands before the first space, so entries must keep that form.
            for (const QString& s : sets) {
                const QString column = s.section(QLatin1Char(' '), 0, 0);
                columns << column;
                marks << (s.endsWith(QLatin1String("''")) ? QStringLiteral("''") : QStringLiteral("?"));
            }
            // The number comes first because kNumber is the first column.
            QVariantList insertValues {number};
            insertValues << values;
            conn.exec(QStringLiteral("INSERT INTO yw_wxgdMain (%1) VALUES (%2)")
                          .arg(columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
                      insertValues);
        } else {
            // Only an order that is stored and not audited by now is written over.
            const RecordSet head =
                conn.lockForUpdate(QStringLiteral("SELECT Checker FROM yw_wxgdMain WHERE wxsgd = ?"), {number});
            if (head.isEmpty())
                return {OutsourcingSaveResult::Missing, outsourcing::goneText};
            // Auditing has already put this order's charge on the work order. If 300 were audited
            // and then changed to 500, unauditing would take off 500.
            if (!head.first().string("Checker").trimmed().isEmpty())
                return {OutsourcingSaveResult::Refused, outsourcing::notEditableText};
            // The comparison comes after the header is locked, so another save cannot slip in
            // between it and the write. An empty storedVersion skips it, and the order is then
            // written over whatever is stored.
            if (!order.storedVersion.isEmpty() && outsourcingOrderVersion(conn, number) != order.storedVersion)
                return {OutsourcingSaveResult::Refused, documentChangedText, 0, {},
                        OutsourcingRefusal::Other,      RefusalShows::Stored};
            // The number is added to a copy, because `values` is shared by all runs and would grow
            // by one entry with each retry.
            QVariantList updateValues = values;
            updateValues << number;
            conn.exec(QStringLiteral("UPDATE yw_wxgdMain SET %1 WHERE wxsgd = ?").arg(sets.join(QStringLiteral(", "))),
                      updateValues);
            keepFollowUpMarks(conn, number, lines);
            // All lines are replaced, so one removed from the order disappears here. The marks had
            // to be read before this point.
            conn.exec(QStringLiteral("DELETE FROM yw_wxgdSub WHERE wxsgd = ?"), {number});
        }
        insertLines(conn, number, lines);
        tx.commit();
        // Set only after the commit. If a failed run had already filled wxsgd, the retry would
        // take a new order for a stored one and report it missing.
        order.wxsgd = number;
        order.lines = lines;
        return {};
    });
}

QString outsourcingOrderNumber(Connection& conn, qint64 id)
{
    return conn.scalar(QStringLiteral("SELECT wxsgd FROM yw_wxgdMain WHERE ID = ?"), {id}).toString();
}

// Unlike orderId, this has no separate answer for an order not found: a result without a number
// reads as 0. The number is compared as given, without trimming.
qint64 outsourcingOrderId(Connection& conn, const QString& number)
{
    return conn.scalar(QStringLiteral("SELECT ID FROM yw_wxgdMain WHERE wxsgd = ?"), {number}).toLongLong();
}

// Asks the view yw_v_wxgl, not the line table, so a line the view leaves out counts as not stored.
bool outsourcingLineStored(Connection& conn, const QString& number, int line)
{
    return !conn.query(QStringLiteral("SELECT xh FROM yw_v_wxgl WHERE wxsgd = ? AND xh = ?"), {number, line}, 1)
                .isEmpty();
}

// An unknown work order and one with a blank Model both give an empty text, so the caller cannot
// tell them apart.
QString workOrderModel(Connection& conn, const QString& workOrder)
{
    const RecordSet wo = conn.query(QStringLiteral("SELECT Model FROM YW_printGD WHERE scdh = ?"), {workOrder}, 1);
    return wo.isEmpty() ? QString() : wo.first().string("Model").trimmed();
}

namespace {

// The columns of an order's header and of its lines read as they are (texts trimmed; a NULL
// number 0); the dates and the settled flag read by their own rules.
using O = OutsourcingOrder;
using L = OutsourcingLine;
// Governs loading only: a new header column needs an entry here to be read and one in the save's
// lists to be written.
const ColumnFields<O> kOrderFields = {
    {"wxsgd", &O::wxsgd}, {"sgd", &O::sgd},         {"yjmc", &O::yjmc},       {"wxdw", &O::wxdw}, {"wxdz", &O::wxdz},
    {"khdb", &O::khdb},   {"lxfs", &O::lxfs},       {"jbr", &O::jbr},         {"sm", &O::sm},     {"zdr", &O::zdr},
    {"jgzje", &O::jgzje}, {"Checker", &O::Checker}, {"wcr", &O::wcr},         {"wcrq", &O::wcrq}, {"fcr", &O::fcr},
    {"fcrq", &O::fcrq},   {"jzr", &O::jzr},         {"jieqing", &O::jieqing}, {"bfjq", &O::bfjq}};
// These must cover what insertLines writes. A save deletes the lines and inserts them from memory,
// so a column written but not read here would lose its stored value when a loaded order is saved.
const ColumnFields<L> kOrderLineFields = {
    {"xh", &L::xh},         {"bjmc", &L::bjmc},       {"xmbh", &L::xmbh},     {"xmmc", &L::xmmc},
    {"fcsl", &L::fcsl},     {"shsl", &L::shsl},       {"slsh", &L::slsh},     {"dw", &L::dw},
    {"sjcc", &L::sjcc},     {"gyyq", &L::gyyq},       {"bz", &L::bz},         {"gxxh", &L::gxxh},
    {"subfcr", &L::subfcr}, {"subfcrq", &L::subfcrq}, {"subwcr", &L::subwcr}, {"subwcrq", &L::subwcrq}};

}   // namespace

// Returns no value when the number is unknown, and an order with no lines is still an order.
// storedVersion is not filled here; a caller who wants the save to notice changes by others must
// set it from outsourcingOrderVersion.
std::optional<OutsourcingOrder> loadOutsourcingOrder(Connection& conn, const QString& number)
{
    const RecordSet head =
        conn.query(QStringLiteral("SELECT * FROM yw_wxgdMain WHERE wxsgd = ?"), {number.trimmed()}, 1);
    if (head.isEmpty())
        return std::nullopt;
    const Row& h = head.first();
    OutsourcingOrder o;
    kOrderFields.read(h, o);
    o.ksrq = textDate(h.string("ksrq"));
    o.jsrq = textDate(h.string("jsrq"));
    o.zdrq = textDate(h.string("zdrq"));
    // Only 1 counts as settled; NULL and any other number read as not settled.
    o.ifJZ = !h.isNull("ifJZ") && h.toInt("ifJZ") == 1;
    // ID decides between lines with the same xh, so they come back in a fixed order.
    conn.eachRow(QStringLiteral("SELECT * FROM yw_wxgdSub WHERE wxsgd = ? ORDER BY xh, ID"), {o.wxsgd},
                 [&o](const Row& r) {
                     OutsourcingLine l;
                     kOrderLineFields.read(r, l);
                     o.lines.append(l);
                 });
    return o;
}

// Covers every column of the header and its lines, so a state change or a follow-up mark counts as
// a change just like an edit does. The fixed line order keeps unchanged rows from looking
// different.
QByteArray outsourcingOrderVersion(Connection& conn, const QString& number)
{
    return storedRowsVersion(conn, QStringLiteral("SELECT * FROM yw_wxgdMain WHERE wxsgd = ?"),
                             QStringLiteral("SELECT * FROM yw_wxgdSub WHERE wxsgd = ? ORDER BY xh, ID"),
                             number.trimmed());
}

// An empty answer means no objection, and an unknown number gets one too. No lock is held, so the
// save asks again about the audit before it writes.
QString outsourcingOrderChangeRefusal(Connection& conn, const QString& number)
{
    const RecordSet rs =
        conn.query(QStringLiteral("SELECT Checker FROM yw_wxgdMain WHERE wxsgd = ?"), {number.trimmed()}, 1);
    if (!rs.isEmpty() && !rs.first().string("Checker").trimmed().isEmpty())
        return outsourcing::notEditableText;
    return {};
}

// Removes the order with its lines and payments in one transaction. An audited order is refused,
// so no charge has to be taken off the work order here. An order that is already gone counts as
// deleted: the statements match no header and the result is a success.
OutsourcingStateResult deleteOutsourcingOrder(Connection& conn, const QString& number)
{
    const QString no = number.trimmed();
    return withRetry(conn, [&]() -> OutsourcingStateResult {
        Transaction tx(conn);
        const RecordSet head =
            conn.lockForUpdate(QStringLiteral("SELECT Checker FROM yw_wxgdMain WHERE wxsgd = ?"), {no});
        if (!head.isEmpty() && !head.first().string("Checker").trimmed().isEmpty())
            return {OutsourcingStateResult::Refused, outsourcing::deleteAuditedText};
        conn.exec(QStringLiteral("DELETE FROM yw_wxgdSub WHERE wxsgd = ?"), {no});
        // The skbz condition limits this to payments recorded for outsourcing orders; rows of
        // another kind with the same gdh stay.
        conn.exec(QStringLiteral("DELETE FROM YW_receiveMeony WHERE gdh = ? AND skbz = 'wxd'"), {no});
        conn.exec(QStringLiteral("DELETE FROM yw_wxgdMain WHERE wxsgd = ?"), {no});
        tx.commit();
        return {};
    });
}

// Fills Checker and moves the charge in the same state change, so the mark and the cost stay in
// step. A cost that no longer fits is told through overflowText as an overflow of the charge.
OutsourcingStateResult auditOutsourcingOrder(Connection& conn, const QString& number, const QString& auditor)
{
    StateTransition t = StateTransition::setting(QStringLiteral("Checker"), auditor, outsourcing::alreadyAuditedText);
    t.steps = [](Connection& c, qint64 id) { moveCharge(c, id, 1); };
    t.overflowText = chargeOverflowText;
    return change(conn, number, t, outsourcing::goneText);
}

// Reverses the audit, but only while nothing builds on it: the order must not be finished, settled
// or paid.
OutsourcingStateResult unauditOutsourcingOrder(Connection& conn, const QString& number)
{
    StateTransition t = StateTransition::clearing(QStringLiteral("Checker"), outsourcing::notAuditedText);
    // The flag says whether the column must be filled: false here asks for an empty wcr, while
    // true in finishOutsourcingOrder asks for a filled Checker.
    t.conditions = {{QStringLiteral("wcr"), false, outsourcing::finishedText}};
    // A query that finds a row blocks the change with its text. Payments hold the order number and
    // not the ID, hence the join through the header.
    t.laterDocuments = {
        {QStringLiteral("SELECT 1 FROM yw_wxgdMain WHERE ID = ? AND ifJZ = 1"), outsourcing::settledText},
        {QStringLiteral("SELECT 1 FROM YW_receiveMeony r JOIN yw_wxgdMain m ON m.wxsgd = r.gdh "
                        "WHERE m.ID = ? AND r.skbz = 'wxd'"),
         outsourcing::paidText}};
    // Takes off the stored charge; it equals what the audit added because the save refuses audited
    // orders.
    t.steps = [](Connection& c, qint64 id) { moveCharge(c, id, -1); };
    t.overflowText = chargeOverflowText;
    return change(conn, number, t, outsourcing::missingText);
}

// The transition writes the name to wcr and the follow-up statement writes the day to wcrq. The
// order must be audited first.
OutsourcingStateResult finishOutsourcingOrder(Connection& conn, const QString& number, const QString& name,
                                              const QDate& today)
{
    StateTransition t = StateTransition::setting(QStringLiteral("wcr"), name, outsourcing::alreadyFinishedText);
    t.conditions = {{QStringLiteral("Checker"), true, outsourcing::finishNotAuditedText}};
    return changeAndUpdate(conn, number, t, QStringLiteral("UPDATE yw_wxgdMain SET wcrq = ? WHERE ID = ?"),
                           {dateText(today)});
}

// Empties wcrq together with wcr, so no finishing date is left on an open order. This also lifts
// the wcr condition that holds back an unaudit.
OutsourcingStateResult restoreOutsourcingOrder(Connection& conn, const QString& number)
{
    StateTransition t = StateTransition::clearing(QStringLiteral("wcr"), outsourcing::notFinishedText);
    return changeAndUpdate(conn, number, t, QStringLiteral("UPDATE yw_wxgdMain SET wcrq = '' WHERE ID = ?"));
}

// Settling asks for an audit but not for a finished order. jzr and ifJZ have to change together:
// settling and unsettling go by jzr, while the unaudit goes by ifJZ.
OutsourcingStateResult settleOutsourcingOrder(Connection& conn, const QString& number, const QString& name)
{
    StateTransition t = StateTransition::setting(QStringLiteral("jzr"), name, outsourcing::alreadySettledText);
    t.conditions = {{QStringLiteral("Checker"), true, outsourcing::settleNotAuditedText}};
    return changeAndUpdate(conn, number, t, QStringLiteral("UPDATE yw_wxgdMain SET ifJZ = 1 WHERE ID = ?"));
}

// Clears both settlement marks; ifJZ back at 0 lets the order be unaudited again if nothing else
// holds it.
OutsourcingStateResult unsettleOutsourcingOrder(Connection& conn, const QString& number)
{
    StateTransition t = StateTransition::clearing(QStringLiteral("jzr"), outsourcing::notSettledText);
    return changeAndUpdate(conn, number, t, QStringLiteral("UPDATE yw_wxgdMain SET ifJZ = 0 WHERE ID = ?"));
}

namespace {

// What the stored order `o` refuses `command` with, in the order the list tells it; empty: none.
QString storedOrderRefusal(Connection& conn, const OutsourcingOrder& o, OutsourcingCommand command)
{
    // Repeats the conditions of the matching state changes, so a rule changed there must be
    // changed here too. The order of the tests decides which text is shown: an order both finished
    // and paid is reported as finished.
    switch (command) {
    case OutsourcingCommand::Unaudit:
        if (o.Checker.isEmpty())
            return outsourcing::notAuditedText;
        if (!o.wcr.isEmpty())
            return outsourcing::finishedText;
        if (o.ifJZ)
            return outsourcing::settledText;
        if (conn.scalar(QStringLiteral("SELECT COUNT(*) FROM YW_receiveMeony WHERE gdh = ? AND skbz = 'wxd'"),
                        {o.wxsgd})
                .toInt()
            > 0)
            return outsourcing::paidText;
        return {};
    case OutsourcingCommand::Restore: return o.wcr.isEmpty() ? outsourcing::notFinishedText : QString();
    case OutsourcingCommand::Settle:
        // Asked before the audit, so an order that already has a jzr is told it is settled.
        if (!o.jzr.isEmpty())
            return outsourcing::alreadySettledText;
        return o.Checker.isEmpty() ? outsourcing::settleNotAuditedText : QString();
    case OutsourcingCommand::Unsettle: return o.jzr.isEmpty() ? outsourcing::notSettledText : QString();
    }
    // A command without a case above meets no objection here.
    return {};
}

}   // namespace

// Tells whether a command would be refused without changing anything. It takes no lock, so the
// answer can be out of date when the command runs; the state change tests its own conditions
// again.
OutsourcingStateResult outsourcingCommandCheck(Connection& conn, const QString& number, OutsourcingCommand command)
{
    const std::optional<OutsourcingOrder> o = loadOutsourcingOrder(conn, number);
    if (!o)
        return {OutsourcingStateResult::Missing, outsourcing::missingText};
    const QString refusal = storedOrderRefusal(conn, *o, command);
    if (!refusal.isEmpty())
        return {OutsourcingStateResult::Refused, refusal};
    return {};
}

}   // namespace qorv
