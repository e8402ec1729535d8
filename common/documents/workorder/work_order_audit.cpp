/*
 * Deletes, audits and unaudits a stored work order, moving it between open and audited through the
 * Checker column of its header row. The three writes follow one path: trim the number, open a
 * transaction inside withRetry, lock the header, look for a reason to refuse, write, commit. The
 * lock comes before the tests, so a save, which locks the same row first, cannot slip in between
 * test and write. Refusals come back as Refused with a text, database errors as Failed. An audit
 * goes on after its commit to generate the product material.
 */
#include "common/documents/workorder/work_order_audit.h"

#include "platform/db/connection.h"
#include "platform/db/db_error.h"
#include "platform/db/retry.h"

#include <exception>

namespace qorv {

namespace {

// Shown when an audit or unaudit finds no header row under the lock.
const QString kGone = QStringLiteral("该单可能被其他用户删除!");

// Only whether a row came back counts; the selected column is never read.
bool exists(Connection& conn, const QString& sql, const QVariantList& params)
{
    return !conn.query(sql, params, 1).isEmpty();
}

// The stored header of `number`, locked until the transaction ends; none when it is gone.
std::optional<Row> lockedHeader(Connection& conn, const QString& number, RecordSet& keep)
{
    keep =
        conn.lockForUpdate(QStringLiteral("SELECT scdh, Checker, wlbh, ddbh FROM YW_printGD WHERE scdh = ?"), {number});
    if (keep.isEmpty())
        return std::nullopt;
    return keep.first();
}

// The auditor is tested before the consignment bills, so an order that is both audited and shipped
// gets the audit message. A number without a header is no reason to refuse here.
std::optional<QString> deleteRefusal(Connection& conn, const QString& number)
{
    const RecordSet rs = conn.query(QStringLiteral("SELECT Checker FROM YW_printGD WHERE scdh = ?"), {number}, 1);
    if (!rs.isEmpty() && !rs.first().string("Checker").trimmed().isEmpty())
        return QStringLiteral("该工程单已审核确认,不能删除!");
    if (exists(conn, QStringLiteral("SELECT scdh FROM Xs_ConsignBillSub WHERE scdh = ?"), {number}))
        return QStringLiteral("该工程单已被发货单调用,不能删除!");
    return std::nullopt;
}

// The first dependant that forbids the unaudit of an audited work order; none when none does.
std::optional<QString> unauditRefusal(Connection& conn, const QString& number, const QString& material)
{
    struct Check
    {
        const char* sql;
        // True binds the product material (wlbh) to the query's placeholder instead of the work
        // order number; the stock movements are looked up by it.
        bool byMaterial;
        const char* message;
    };
    static const Check checks[] = {
        {"SELECT sgd FROM yw_wxgdMain WHERE sgd = ?", false, "该单已存在外协单,不能弃审!"},
        {"SELECT MNumber FROM Gy_InOutSub WHERE MNumber = ?", true, "该单已被仓库使用,不能弃审!"},
        {"SELECT gdh FROM YW_receiveMeony WHERE gdh = ?", false, "该单已收款,不能弃审!"},
        {"SELECT gdh FROM scgl_WorkRecord WHERE gdh = ?", false, "该单被生产日报使用,不能弃审!"},
        {"SELECT scdh FROM YW_printGDsubGX WHERE scdh = ? AND wcFlag IN (2, 3)", false,
         "该单正在生产中 或 已完成,不能弃审!"},
        {"SELECT scdh FROM Xs_ConsignBillSub WHERE scdh = ?", false, "该工单存在发货单,不能弃审!"},
        {"SELECT gdh FROM scgl_bmgdb WHERE gdh = ?", false, "该工单已经开工存在生产任务,不能弃审!"},
    };
    // The SQL is plain ASCII, so Latin-1 suffices for it; the messages are Chinese and would be
    // garbled unless read as UTF-8.
    for (const Check& c : checks)
        if (exists(conn, QString::fromLatin1(c.sql), {c.byMaterial ? material : number}))
            return QString::fromUtf8(c.message);
    return std::nullopt;
}

WorkOrderActionResult refused(const QString& message) { return {{WorkOrderActionResult::Refused, message}}; }

}   // namespace

// Asks without a lock, so the answer can be outdated a moment later. It suits a check ahead of the
// user's confirmation; DeleteWorkOrder repeats the test under its own lock.
std::optional<QString> CanDeleteWorkOrder(Connection& conn, const QString& number)
{
    return deleteRefusal(conn, number.trimmed());
}

WorkOrderActionResult DeleteWorkOrder(Connection& conn, const QString& number)
{
    const QString no = number.trimmed();
    try {
        // The lambda can run more than once, so it opens its own transaction and leaves nothing
        // behind outside it. Keep effects that cannot be rolled back out of it.
        return withRetry(conn, [&] {
            Transaction tx(conn);
            RecordSet keep;
            // Called for the lock alone. When the header is already gone the deletes still run,
            // clear any rows left under the number, and the result is Done.
            lockedHeader(conn, no, keep);
            if (const std::optional<QString> refusal = deleteRefusal(conn, no))
                return refused(*refusal);
            // The header first, then what belongs to it; the product material stays.
            static const char* const statements[] = {
                "DELETE FROM YW_printGD WHERE scdh = ?",      "DELETE FROM YW_printGDsubGX WHERE scdh = ?",
                "DELETE FROM YW_printGDsubWL WHERE scdh = ?", "DELETE FROM YW_printGDBJ WHERE scdh = ?",
                "DELETE FROM YW_printBJ WHERE scdh = ?",      "DELETE FROM YW_receiveMeony WHERE gdh = ?",
                "DELETE FROM yw_lrtjHZ WHERE scdh = ?",       "DELETE FROM JL_OtherPonderInfo WHERE TheCode = ?",
                "DELETE FROM yw_WLtoGD WHERE gdh = ?",
            };
            // Every statement takes the number as its single parameter. The reservation in
            // JL_OtherPonderInfo goes too, but the monthly counter is not touched, so the number
            // does not become free for the next order.
            for (const char* sql : statements)
                conn.exec(QString::fromLatin1(sql), {no});
            tx.commit();
            return WorkOrderActionResult {{WorkOrderActionResult::Done, QString()}};
        });
    } catch (const DbError& e) {
        // A foreign key violation means another table still refers to a row being deleted, which
        // the user can act on; other database errors get the general text.
        if (e.kind() == DbError::ForeignKeyViolation)
            return {{WorkOrderActionResult::Failed,
                     QStringLiteral("该工程单 或 该工程单所对应产品 被别的模块使用,不能删除!")}};
        return {
            {WorkOrderActionResult::Failed, QStringLiteral("删除工程单过程中出现未知错误,程序自动恢复删除前状态!")}};
    }
}

// Works in two stages: the audit itself, committed first, then the product material. A caller has
// to look at productFailure as well as ok(), because a failed second stage still returns Done.
WorkOrderActionResult AuditWorkOrder(Connection& conn, const QString& number, const QString& operatorName,
                                     const ProductGenerationOptions& product)
{
    const QString no = number.trimmed();
    try {
        const WorkOrderActionResult r = withRetry(conn, [&] {
            Transaction tx(conn);
            RecordSet keep;
            const std::optional<Row> header = lockedHeader(conn, no, keep);
            if (!header)
                return refused(kGone);
            if (!header->string("Checker").trimmed().isEmpty())
                return refused(QStringLiteral("该单已审核确认,不能再审核!"));
            // RowVersion rises, so an entry window still open on the work order cannot save over it.
            conn.exec(QStringLiteral("UPDATE YW_printGD SET Checker = ?, endCheck = '', RowVersion = RowVersion + 1 "
                                     "WHERE scdh = ?"),
                      {operatorName, no});
            // An order made from a sales order marks that one too, in the same transaction, so
            // both changes stand or fall together. UnauditWorkOrder clears the mark again.
            const QString salesOrder = header->string("ddbh").trimmed();
            if (!salesOrder.isEmpty())
                conn.exec(QStringLiteral("UPDATE YW_xsdd SET ifgddy = 1 WHERE scdh = ?"), {salesOrder});
            tx.commit();
            return WorkOrderActionResult {{WorkOrderActionResult::Done, QStringLiteral("审核完毕!")}};
        });
        // A refused audit ends here, before any product material is generated.
        if (!r.ok())
            return r;
    } catch (const DbError& e) {
        return {{WorkOrderActionResult::Failed, QStringLiteral("审核时出错,数据被恢复到审核前状态! ") + e.text()}};
    }
    WorkOrderActionResult done {{WorkOrderActionResult::Done, QStringLiteral("审核完毕!")}};
    // The product material has a transaction of its own; its failure leaves the audit done.
    try {
        GenerateWorkOrderProduct(conn, no, product);
    } catch (const DbError& e) {
        done.productFailure = productGenerationFailedMessage(e.text());
    } catch (const std::exception& e) {
        done.productFailure = productGenerationFailedMessage(QString::fromUtf8(e.what()));
    }
    return done;
}

// Reverses the audit's header change and leaves the operator's name in endCheck. Audited by A at
// version 5, the row has Checker A, an empty endCheck and version 6; unaudited by B, it has an
// empty Checker, endCheck B and version 7. The version rises rather than returning to 5, so copies
// loaded before or during the audit stay outdated.
WorkOrderActionResult UnauditWorkOrder(Connection& conn, const QString& number, const QString& operatorName)
{
    const QString no = number.trimmed();
    try {
        return withRetry(conn, [&] {
            Transaction tx(conn);
            RecordSet keep;
            const std::optional<Row> header = lockedHeader(conn, no, keep);
            if (!header)
                return refused(kGone);
            if (header->string("Checker").trimmed().isEmpty())
                return refused(QStringLiteral("该单未审核 或 已弃审,不能弃审!"));
            // The material number comes from the row just locked, so the stock check uses the link
            // as it is stored now.
            if (const std::optional<QString> refusal = unauditRefusal(conn, no, header->string("wlbh").trimmed()))
                return refused(*refusal);
            conn.exec(QStringLiteral("UPDATE YW_printGD SET Checker = '', endCheck = ?, RowVersion = RowVersion + 1 "
                                     "WHERE scdh = ?"),
                      {operatorName, no});
            // Steps with wcFlag 2 or 3 have already caused a refusal above, so this resets only
            // steps in other states, together with their production order, dates and persons.
            conn.exec(QStringLiteral("UPDATE YW_printGDsubGX SET scjhsx = 0, wcFlag = 0, kgDate = NULL, wcDate = NULL, "
                                     "kgr = '', wcr = '' WHERE scdh = ?"),
                      {no});
            const QString salesOrder = header->string("ddbh").trimmed();
            if (!salesOrder.isEmpty())
                conn.exec(QStringLiteral("UPDATE YW_xsdd SET ifgddy = 0 WHERE scdh = ?"), {salesOrder});
            tx.commit();
            return WorkOrderActionResult {{WorkOrderActionResult::Done, QStringLiteral("弃审完毕!")}};
        });
    } catch (const DbError&) {
        return {{WorkOrderActionResult::Failed, QStringLiteral("弃审时出错,数据被恢复到弃审前状态!")}};
    }
}

}   // namespace qorv
