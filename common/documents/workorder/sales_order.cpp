/*
 * Deletes, audits and un-audits sales orders, with a non-blank Checker in the header marking an
 * order as audited. Deletion runs its own retried transaction, which locks the header, tests the
 * audit mark and then removes the rows. Audit and un-audit only describe their change as a
 * StateTransition and leave the work to changeDocumentState, whose answer fromState turns into the
 * common result. A DbError in these three actions becomes a Failed result, while
 * CanDeleteSalesOrder lets it through.
 */
#include "common/documents/workorder/sales_order.h"

#include "common/documents/docstate/document_state.h"
#include "common/documents/workorder/work_order.h"
#include "platform/db/connection.h"
#include "platform/db/db_error.h"
#include "platform/db/retry.h"

namespace qorv {

namespace {

const QString kGone = QStringLiteral("该单可能被其他用户删除!");

WorkOrderActionResult fromState(const StateResult& r, const QString& doneText)
{
    if (r.ok())
        return {{WorkOrderActionResult::Done, doneText}};
    return {{WorkOrderActionResult::Refused, r.kind == StateResult::Missing ? kGone : r.message}};
}

const DocumentStateTable& stateTable()
{
    // Built on the first call, so salesOrderFamily() is not needed during static initialisation.
    static const DocumentStateTable t {salesOrderFamily().header, QStringLiteral("scdh")};
    return t;
}

}   // namespace

std::optional<QString> CanDeleteSalesOrder(Connection& conn, const QString& number)
{
    const RecordSet rs = conn.query(QStringLiteral("SELECT Checker FROM %1 WHERE scdh = ?").arg(stateTable().header),
                                    {number.trimmed()}, 1);
    // An order that is not stored counts as deletable.
    if (!rs.isEmpty() && !rs.first().string("Checker").trimmed().isEmpty())
        return QStringLiteral("该销售订单已审核确认,不能删除!");
    return std::nullopt;
}

WorkOrderActionResult DeleteSalesOrder(Connection& conn, const QString& number)
{
    const QString no = number.trimmed();
    const OrderFamily& f = salesOrderFamily();
    try {
        // The body may run more than once, so it must keep no state outside itself between
        // attempts.
        return withRetry(conn, [&] {
            Transaction tx(conn);
            // The lock has to precede the test, or another user could audit the order between the
            // test and the deletes. A refusal returns before anything is written.
            conn.lockForUpdate(QStringLiteral("SELECT scdh FROM %1 WHERE scdh = ?").arg(f.header), {no});
            if (const std::optional<QString> refusal = CanDeleteSalesOrder(conn, no))
                return WorkOrderActionResult {{WorkOrderActionResult::Refused, *refusal}};
            for (const QString& table : {f.header, f.steps, f.materials, f.components, f.records})
                conn.exec(QStringLiteral("DELETE FROM %1 WHERE scdh = ?").arg(table), {no});
            // The numbers table holds the order number in TheCode, not scdh, so it cannot join the
            // loop above.
            conn.exec(QStringLiteral("DELETE FROM %1 WHERE TheCode = ?").arg(f.numbers), {no});
            tx.commit();
            return WorkOrderActionResult {{WorkOrderActionResult::Done, QString()}};
        });
    } catch (const DbError&) {
        return {
            {WorkOrderActionResult::Failed, QStringLiteral("删除销售订单过程中出现未知错误,程序自动恢复删除前状态!")}};
    }
}

WorkOrderActionResult AuditSalesOrder(Connection& conn, const QString& number, const QString& operatorName)
{
    StateTransition audit =
        StateTransition::setting(QStringLiteral("Checker"), operatorName, QStringLiteral("该单已审核确认,不能再审核!"));
    // Auditing blanks endCheck, which un-auditing fills with the operator's name.
    audit.alsoSet = {{QStringLiteral("endCheck"), QString()}};
    try {
        return fromState(changeDocumentState(conn, stateTable(), audit, QVariant(number.trimmed())),
                         QStringLiteral("审核完毕!"));
    } catch (const DbError& e) {
        return {{WorkOrderActionResult::Failed, QStringLiteral("审核时出错,数据被恢复到审核前状态! ") + e.text()}};
    }
}

WorkOrderActionResult UnauditSalesOrder(Connection& conn, const QString& number, const QString& operatorName)
{
    StateTransition unaudit =
        StateTransition::clearing(QStringLiteral("Checker"), QStringLiteral("该单未审核 或 已弃审,不能弃审!"));
    unaudit.alsoSet = {{QStringLiteral("endCheck"), operatorName.trimmed()}};
    // Tested on the locked header: a work order's save that takes the order over locks it too.
    unaudit.laterDocuments = {{QStringLiteral("SELECT 1 FROM %1 WHERE ddbh = ?").arg(workOrderFamily().header),
                               QStringLiteral("该单已被生产工单使用,不能弃审!")}};
    try {
        return fromState(changeDocumentState(conn, stateTable(), unaudit, QVariant(number.trimmed())),
                         QStringLiteral("弃审完毕!"));
    } catch (const DbError&) {
        return {{WorkOrderActionResult::Failed, QStringLiteral("弃审时出错,数据被恢复到弃审前状态!")}};
    }
}

}   // namespace qorv
