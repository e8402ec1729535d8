/*
 * Saves, deletes, audits and unaudits delivery notes by describing them to shared document
 * routines. SaveDeliveryNote turns a DeliveryNote into an OwnDocument and passes it with
 * deliveryNoteTables to saveOwnDocument; DeleteDeliveryNote goes through deleteOwnDocument and may
 * then restart the number counter. Audit fills Checker and unaudit clears it, both through
 * changeDocumentState, and each moves the note's quantities on its work orders by
 * moveShippedQuantities with opposite signs. Unaudit is refused while followingDocuments finds a
 * later document. The last two functions keep one remark text in GY_bzxx.
 */
#include "common/documents/delivery/delivery_note.h"

#include "common/documents/accountset/account_options.h"

#include "platform/compat/format.h"
#include "platform/db/bound_values.h"
#include "platform/db/column_range.h"
#include "platform/db/connection.h"
#include "platform/db/record_set.h"
#include "platform/db/retry.h"
#include "platform/db/transaction.h"

#include <QMap>

namespace qorv {

namespace {

// The statement must have exactly one mark, which takes the id; one row is enough for the answer.
bool exists(Connection& conn, const QString& sql, qint64 id) { return !conn.query(sql, {id}, 1).isEmpty(); }

// The documents that follow a delivery and forbid its unaudit, in the order they are told.
const QVector<LaterDocument>& followingDocuments()
{
    // Each query takes the note's id as its single parameter. The second leaves out the note
    // itself, because SaveDeliveryNote makes a new note its own returnsource and it would
    // otherwise count as its own return. The third casts the id to text to compare it with
    // ConsignBillID.
    static const QVector<LaterDocument> later = {
        {QStringLiteral("SELECT 1 FROM Xs_Invoice_Consign WHERE ConsignBillMainID = ?"), deliveryNoteInvoicedText},
        {QStringLiteral("SELECT 1 FROM Xs_ConsignBillMain r WHERE r.returnsource = ? "
                        "AND r.ConsignBillMainID <> r.returnsource"),
         deliveryNoteReturnedText},
        {QStringLiteral("SELECT 1 FROM Kf_V_InOut WHERE ConsignBillID = CAST(? AS VARCHAR(20))"),
         deliveryNoteIssuedText},
    };
    return later;
}

}   // namespace

const OwnDocumentTables& deliveryNoteTables()
{
    // Filled by position, so the order must follow the members of OwnDocumentTables. Built on the
    // first call and kept for the whole run, so the returned reference stays valid.
    static const OwnDocumentTables t {deliveryNoteBillCode,
                                      QStringLiteral("Xs_ConsignBillMain"),
                                      QStringLiteral("Xs_ConsignBillSub"),
                                      QStringLiteral("ConsignBillMainID"),
                                      QStringLiteral("ConsignCode"),
                                      QStringLiteral("ConsignBillSubID"),
                                      {QStringLiteral("Checker")},
                                      deliveryNoteLockedText,
                                      {},
                                      {},
                                      QString()};
    return t;
}

const DocumentStateTable& deliveryNoteStateTable()
{
    static const DocumentStateTable t {QStringLiteral("Xs_ConsignBillMain"), QStringLiteral("ConsignBillMainID")};
    return t;
}

const LinkKind& deliveryNoteSource()
{
    // Describes the note as a source that other documents draw from. Its condition admits rows
    // with BillType 0, a filled Checker and an empty AccountOpt; COALESCE and TRIM make NULL and
    // blanks count as empty. ABS lets a negative quantity count by its size.
    static const LinkKind k {QStringLiteral("Xs_ConsignBillMain"),
                             QStringLiteral("Xs_ConsignBillSub"),
                             QStringLiteral("ConsignBillMainID"),
                             QStringLiteral("ConsignBillSubID"),
                             QStringLiteral("wareCode"),
                             QStringLiteral("ABS(COALESCE(quantity, 0))"),
                             QStringLiteral("emergequantity"),
                             QString(),
                             1,
                             QStringLiteral("BillType = 0 AND TRIM(COALESCE(Checker, '')) <> '' "
                                            "AND TRIM(COALESCE(AccountOpt, '')) = ''"),
                             QStringLiteral("该发货单未审核 或 已结帐,不能出库!"),
                             false};
    return k;
}

const QHash<QString, QString>& consignCaptions()
{
    // Keys are case-sensitive: "Remark" and "remark" are separate entries, the note's and the
    // line's, that happen to share a caption. quantity and RecQuantity share one as well.
    static const QHash<QString, QString> captions {
        {QStringLiteral("ConsignCode"), QStringLiteral("单据号")},
        {QStringLiteral("cuscode"), QStringLiteral("客户名称")},
        {QStringLiteral("DeptCode"), QStringLiteral("部门")},
        {QStringLiteral("PersonCode"), QStringLiteral("销售员")},
        {QStringLiteral("storagecode"), QStringLiteral("仓库")},
        {QStringLiteral("ConsignAddress"), QStringLiteral("送货地址")},
        {QStringLiteral("lxPerson"), QStringLiteral("联系人")},
        {QStringLiteral("lxTyope"), QStringLiteral("联系电话")},
        {QStringLiteral("SendPerson"), QStringLiteral("送货人")},
        {QStringLiteral("TranCompanyCode"), QStringLiteral("承运单位")},
        {QStringLiteral("VehicleNum"), QStringLiteral("车牌号")},
        {QStringLiteral("Remark"), QStringLiteral("备注")},
        {QStringLiteral("maker"), QStringLiteral("制单人")},
        {QStringLiteral("wareCode"), QStringLiteral("货物编码")},
        {QStringLiteral("quantity"), QStringLiteral("数量")},
        {QStringLiteral("RecQuantity"), QStringLiteral("数量")},
        {QStringLiteral("scdh"), QStringLiteral("工单号")},
        {QStringLiteral("taxUnitPrice"), QStringLiteral("含税单价")},
        {QStringLiteral("unitPrice"), QStringLiteral("单价")},
        {QStringLiteral("taxrate"), QStringLiteral("税率")},
        {QStringLiteral("taxMoney"), QStringLiteral("税额")},
        {QStringLiteral("wholeMoney"), QStringLiteral("金额")},
        {QStringLiteral("consignMoney"), QStringLiteral("无税金额")},
        {QStringLiteral("AssiQuan"), QStringLiteral("辅助数量")},
        {QStringLiteral("ConverRate1"), QStringLiteral("换算率分子")},
        {QStringLiteral("ConverRate2"), QStringLiteral("换算率分母")},
        {QStringLiteral("remark"), QStringLiteral("备注")},
    };
    return captions;
}

OwnSaveResult SaveDeliveryNote(Connection& conn, DeliveryNote& note, const DeliveryLogin& login)
{
    // The id, number and stored version are copied over first; id 0 marks a note that is not
    // stored yet.
    OwnDocument doc;
    doc.captions = consignCaptions();
    doc.id = note.id;
    doc.number = note.number;
    doc.storedVersion = note.storedVersion;
    const QDate date = note.ConsignDate;
    // A note is in the account set's base currency: its code names a currency the sales return
    // made from the note reads, shows and stores again.
    const std::optional<StandardCurrency> base = ReadStandardCurrency(conn);
    // Year and period are derived from the note's date, so a date in March writes Period 3; an
    // invalid date leaves both NULL. BillType 0 is the value that the condition in
    // deliveryNoteSource asks for. Without a base currency, the currency code is built from an
    // empty text.
    doc.header = {{QStringLiteral("BillType"), 0},
                  {QStringLiteral("kjyear"), date.isValid() ? QVariant(date.year()) : QVariant()},
                  {QStringLiteral("Period"), date.isValid() ? QVariant(date.month()) : QVariant()},
                  {QStringLiteral("ConsignFlag"), note.credit ? 1 : 0},
                  {QStringLiteral("ConsignDate"), date},
                  {QStringLiteral("SellTypeCode"), 10},
                  {QStringLiteral("cuscode"), orNull(note.cuscode)},
                  {QStringLiteral("DeptCode"), orNull(note.DeptCode)},
                  {QStringLiteral("PersonCode"), orNull(note.PersonCode)},
                  {QStringLiteral("ConsignAddress"), note.ConsignAddress.trimmed()},
                  {QStringLiteral("foreigncurrcode"), orNull(base ? base->code : QString())},
                  {QStringLiteral("storagecode"), note.storagecode.trimmed()},
                  {QStringLiteral("maker"), login.operatorLabel},
                  {QStringLiteral("Remark"), note.Remark.trimmed()},
                  {QStringLiteral("SendPerson"), note.SendPerson.trimmed()},
                  {QStringLiteral("lxPerson"), note.lxPerson.trimmed()},
                  {QStringLiteral("lxTyope"), note.lxTyope.trimmed()},
                  {QStringLiteral("TranCompanyCode"), orNull(note.TranCompanyCode)},
                  {QStringLiteral("VehicleNum"), orNull(note.VehicleNum)}};
    // Written for a new note only, so a later change keeps the first making date. The maker above
    // is written at every save and becomes whoever saved last.
    if (note.id == 0)
        doc.header.append({QStringLiteral("makedate"), login.loginDate});
    // Price and amount are rounded to the login's decimals, while the quantity goes through as it
    // is; moveShippedQuantities rounds it when the note is audited.
    for (const DeliveryLine& l : note.lines)
        doc.lines.append({{QStringLiteral("wareCode"), l.wareCode.trimmed()},
                          {QStringLiteral("quantity"), l.quantity},
                          {QStringLiteral("scdh"), l.scdh.trimmed()},
                          {QStringLiteral("taxUnitPrice"), roundByFormat(l.taxUnitPrice, login.priceDecimals)},
                          {QStringLiteral("wholeMoney"), roundByFormat(l.wholeMoney, login.amountDecimals)},
                          {QStringLiteral("remark"), l.remark.trimmed()}});
    OwnDocumentSteps steps;
    // The step captures nothing and works on the connection and id it is handed, because a new
    // note has no id yet when the step is defined.
    steps.afterLinesWritten = [](Connection& c, qint64 id) {
        // The lines carry the note's number; a new note refers to itself as its delivery.
        c.exec(
            QStringLiteral("UPDATE Xs_ConsignBillSub SET ConsignCode = (SELECT m.ConsignCode FROM Xs_ConsignBillMain m "
                           "WHERE m.ConsignBillMainID = ?) WHERE ConsignBillMainID = ?"),
            {id, id});
        // The NULL test limits this to a note without a source, so saving it again leaves an
        // existing reference alone.
        c.exec(QStringLiteral("UPDATE Xs_ConsignBillMain SET returnsource = ConsignBillMainID, "
                              "returnsourceCode = ConsignCode WHERE ConsignBillMainID = ? AND returnsource IS NULL"),
               {id});
    };
    const OwnSaveResult r = saveOwnDocument(conn, deliveryNoteTables(), doc, steps);
    // Only a finished save hands back id and number. After any other result the caller's note is
    // unchanged, and a new one keeps id 0, so the next attempt is again an insert.
    if (r.kind == OwnSaveResult::Done) {
        note.id = doc.id;
        note.number = doc.number;
    }
    return r;
}

namespace {

// With no note and no return left, the next note takes the first serial again. The counter's rows
// are locked first: a note saved meanwhile draws its number under that lock and commits with it,
// and the update, a statement begun after the lock is granted, then finds the note. An update
// that waited for the counter itself would still read the notes as they stood when it began, and
// hand the new note's number out once more.
void restartNumbersWhenNoNoteLeft(Connection& conn)
{
    // The lambda may run more than once: each run opens its own transaction and sets a fixed
    // value, so a repeat ends in the same state.
    withRetry(conn, [&] {
        Transaction tx(conn);
        conn.lockForUpdate(QStringLiteral("SELECT BillCode FROM Gy_Maxnum WHERE BillCode = ?"), {deliveryNoteBillCode});
        // The test has no BillType filter: a single row of any type in Xs_ConsignBillMain keeps
        // the counter where it is.
        conn.exec(QStringLiteral("UPDATE Gy_Maxnum SET NowNumber = 1 WHERE BillCode = ? "
                                 "AND NOT EXISTS (SELECT 1 FROM Xs_ConsignBillMain)"),
                  {deliveryNoteBillCode});
        tx.commit();
    });
}

}   // namespace

OwnDeleteResult DeleteDeliveryNote(Connection& conn, qint64 id)
{
    OwnDocumentSteps steps;
    // The rows of Xs_OrderConsign that carry the note's id are removed with it, before its lines
    // go.
    steps.beforeLinesRemoved = [](Connection& c, qint64 note) {
        c.exec(QStringLiteral("DELETE FROM Xs_OrderConsign WHERE ConsignBillMainID = ?"), {note});
    };
    const OwnDeleteResult r = deleteOwnDocument(conn, deliveryNoteTables(), id, steps);
    // A refused delete leaves the note in the table, so the counter could not restart and the
    // extra transaction is spared. Every other result goes on to the test, which looks at the
    // table itself.
    if (r.kind != OwnDeleteResult::Refused)
        restartNumbersWhenNoNoteLeft(conn);
    return r;
}

void moveShippedQuantities(Connection& conn, qint64 id, int sign, int amountDecimals)
{
    // One sum per work order, written in number order, so notes of the same work orders queue up
    // instead of deadlocking.
    // A sum beyond its column is refused at the note's first line of that work order.
    QMap<QString, double> shipped;
    QMap<QString, int> firstLine;
    int line = 0;
    for (const Row& r : conn.query(QStringLiteral("SELECT scdh, quantity FROM Xs_ConsignBillSub "
                                                  "WHERE ConsignBillMainID = ? ORDER BY ConsignBillSubID"),
                                   {id})) {
        // Counted before lines without a work order are skipped, so the number in a message is the
        // line's place among all lines of the note.
        ++line;
        const QString order = r.string("scdh").trimmed();
        if (order.isEmpty())
            continue;
        // Each line is rounded before it is added: three lines of 1.004 at two decimals make 3.00,
        // not 3.01. An unaudit must therefore use the same decimals as the audit, or it takes off
        // a different sum.
        shipped[order] += roundByFormat(r.toDouble("quantity"), amountDecimals);
        if (!firstLine.contains(order))
            firstLine.insert(order, line);
    }
    for (auto it = shipped.cbegin(); it != shipped.cend(); ++it) {
        // The note's own sum is tested here; the statement below returns the work order's new
        // total, which can be too large even when the sum is not. Both get the first line's number
        // for the message.
        requireFitting({it.value()}, firstLine.value(it.key()));
        execFitting(conn,
                    QStringLiteral("UPDATE YW_printGD SET fhsl = COALESCE(fhsl, 0) + ? WHERE scdh = ? RETURNING fhsl"),
                    {sign * it.value(), it.key()}, firstLine.value(it.key()));
    }
}

// A sum beyond its column, said as the note's overflow of the line.
static QString noteOverflowText(int line)
{
    return QStringLiteral("单据中第  %1 条分录录入数据超出允许范围!").arg(line);
}

StateResult AuditDeliveryNote(Connection& conn, qint64 id, const QString& operatorLabel, int amountDecimals)
{
    StateTransition audit = StateTransition::setting(QStringLiteral("Checker"), operatorLabel, deliveryNoteAuditedText);
    // The quantities move as a step of the state change, on the connection it passes in, so
    // Checker and fhsl change together. The decimals are captured by value, as the step is stored
    // and called later.
    audit.steps = [amountDecimals](Connection& c, qint64 note) { moveShippedQuantities(c, note, 1, amountDecimals); };
    audit.overflowText = noteOverflowText;
    StateResult r = changeDocumentState(conn, deliveryNoteStateTable(), audit, id);
    // The table description carries no text for a note that no longer exists, so it is put in
    // here; other results keep their message.
    if (r.kind == StateResult::Missing)
        r.message = deliveryNoteGoneText;
    return r;
}

StateResult UnauditDeliveryNote(Connection& conn, qint64 id, int amountDecimals)
{
    // The following documents are told before the note's own state, as the clerks know it;
    // they are tested again on the locked note inside the transaction.
    for (const LaterDocument& later : followingDocuments())
        if (exists(conn, later.query, id))
            return {StateResult::Refused, later.message};
    StateTransition unaudit = StateTransition::clearing(QStringLiteral("Checker"), deliveryNoteUnauditedText);
    unaudit.conditions = {{QStringLiteral("AccountOpt"), false, deliveryNoteClosedText}};
    // The same list as in the loop above, so both tests refuse for the same reasons. The second
    // one catches a document that was made between the loop and the lock.
    unaudit.laterDocuments = followingDocuments();
    // Takes off what the audit added, which relies on the note's lines being the same as they were
    // then.
    unaudit.steps = [amountDecimals](Connection& c, qint64 note) {
        moveShippedQuantities(c, note, -1, amountDecimals);
    };
    unaudit.overflowText = noteOverflowText;
    StateResult r = changeDocumentState(conn, deliveryNoteStateTable(), unaudit, id);
    if (r.kind == StateResult::Missing)
        r.message = deliveryNoteGoneText;
    return r;
}

QString standingRemark(Connection& conn)
{
    // Reads one row without an order, which is enough because saveStandingRemark leaves a single
    // row. An empty table and a blank remark both come back as empty text.
    const RecordSet rs = conn.query(QStringLiteral("SELECT bzxx FROM GY_bzxx"), {}, 1);
    return rs.isEmpty() ? QString() : rs.first().string("bzxx").trimmed();
}

void saveStandingRemark(Connection& conn, const QString& text)
{
    // Clearing and writing share one transaction, so a failed insert keeps the old remark. Saving
    // an empty text stores an empty row rather than none.
    Transaction tx(conn);
    conn.exec(QStringLiteral("DELETE FROM GY_bzxx"));
    conn.exec(QStringLiteral("INSERT INTO GY_bzxx (bzxx) VALUES (?)"), {text.trimmed()});
    tx.commit();
}

}   // namespace qorv
