/*
 * Moves a purchase order through its states and keeps the materials' quantity on order in step.
 * Audit and unaudit hand changeDocumentState a transition whose step adds or takes off the line
 * quantities, while close and reopen change CloseMan alone. The conditions make the order of calls
 * audit, close, reopen, unaudit, with the middle two optional. The table descriptions are shared
 * constants, and the last three functions are plain lookups for the entry window.
 */
#include "libs/purchasing/orders/purchase_order.h"

#include "platform/db/column_range.h"
#include "platform/db/connection.h"
#include "platform/db/db_error.h"
#include "platform/db/record_set.h"

#include <QMap>

namespace qorv::buyvale {

const OwnDocumentTables& orderTables()
{
    // Built at the first call and shared from then on. A caller that needs other state columns or
    // another refusal changes a copy, as deleteOrderFromList does.
    static const OwnDocumentTables t {
        .billCode = QStringLiteral("1102"),
        .header = QStringLiteral("Cg_OrderFormMain"),
        .lines = QStringLiteral("Cg_OrderFormSub"),
        .idColumn = QStringLiteral("OrderFormMainID"),
        .numberColumn = QStringLiteral("OrderFormNum"),
        .lineNumberColumn = QStringLiteral("OrderFormSubID"),
        .stateColumns = {QStringLiteral("Checker"), QStringLiteral("CloseMan")},
        .changeRefusal = orderChangeRefusal,
    };
    return t;
}

const DocumentStateTable& orderStateTable()
{
    static const DocumentStateTable t {QStringLiteral("Cg_OrderFormMain"), QStringLiteral("OrderFormMainID")};
    return t;
}

void moveQuantitiesOnOrder(Connection& conn, const StoredQuantities& lines, qint64 id, double sign)
{
    // Table and column names cannot be bound as parameters, so they are put into the text and must
    // be fixed identifiers, not entered values. The LEFT JOIN keeps a line whose material is not
    // stored, with Found null; an inner join would drop it silently and the loop below could not
    // refuse it.
    const RecordSet rs = conn.query(
        QStringLiteral("SELECT s.%1 AS MNumber, s.%2 AS Quantity, m.MNumber AS Found, m.speakquan, m.purinvcon1, "
                       "m.purinvcon2 FROM %3 s LEFT JOIN Gy_Material m ON m.MNumber = s.%1 "
                       "WHERE s.%4 = ? ORDER BY s.%5")
            .arg(lines.materialColumn, lines.quantityColumn, lines.table, lines.idColumn, lines.lineColumn),
        {id});
    // The lines are summed first so that each material is updated once. QMap walks its keys in
    // order, so two transactions running this for overlapping materials reach the shared rows in
    // the same order.
    QMap<QString, double> moved;    // by material, in the stock unit
    QMap<QString, int> firstLine;   // where a quantity beyond its column is said
    int line = 0;
    for (const Row& r : rs) {
        // Counts lines by their position in the document, not by the stored line number.
        ++line;
        const QString material = r.string("MNumber").trimmed();
        if (!firstLine.contains(material))
            firstLine.insert(material, line);
        // The whole document is checked before the first UPDATE. A null speakquan would stay null
        // whatever is added to it, and a second factor of 0 cannot be divided by.
        if (r.isNull("Found") || r.isNull("speakquan") || r.isNull("purinvcon1") || r.isNull("purinvcon2")
            || r.toDouble("purinvcon2") == 0)
            throw DbError(DbError::Other,
                          QStringLiteral("material %1 has no quantity on order or purchase factors").arg(material));
        // With factors 500 and 1, a line of 10 purchase units gives 10 x 500 / 1 = 5000 stock
        // units; a second line of 2 for the same material brings the sum to 6000.
        moved[material] += r.toDouble("Quantity") * r.toDouble("purinvcon1") / r.toDouble("purinvcon2");
    }
    for (auto it = moved.cbegin(); it != moved.cend(); ++it) {
        // The sum is checked by itself before it is added, and RETURNING then hands execFitting
        // the new total. Both are given the first line the material stands on, since a sum over
        // several lines has no single line of its own.
        requireFitting({it.value()}, firstLine.value(it.key()));
        execFitting(conn,
                    QStringLiteral("UPDATE Gy_Material SET speakquan = speakquan + ? WHERE MNumber = ? "
                                   "RETURNING speakquan"),
                    {sign * it.value(), it.key()}, firstLine.value(it.key()));
    }
}

// A quantity on order beyond its column, said as the order's overflow of the line.
static QString orderOverflowText(int line)
{
    return QStringLiteral("单据中第  %1 条分录录入数据超出允许范围!").arg(line);
}

void moveOrderedQuantities(Connection& conn, qint64 id, int sign)
{
    static const StoredQuantities orderLines {QStringLiteral("Cg_OrderFormSub"), QStringLiteral("OrderFormMainID"),
                                              QStringLiteral("OrderFormSubID"), QStringLiteral("MNumber"),
                                              QStringLiteral("Quantity")};
    moveQuantitiesOnOrder(conn, orderLines, id, sign);
}

StateResult auditPurchaseOrder(Connection& conn, qint64 id, const QString& operatorName)
{
    StateTransition t = StateTransition::setting(QStringLiteral("Checker"), operatorName, alreadyAuditedText);
    // The quantities move as a step of the state change, on the connection it passes in, so
    // Checker and speakquan change together or not at all.
    t.steps = [](Connection& c, qint64 order) { moveOrderedQuantities(c, order, 1); };
    t.overflowText = orderOverflowText;
    return changeDocumentState(conn, orderStateTable(), t, id);
}

StateResult unauditPurchaseOrder(Connection& conn, qint64 id)
{
    StateTransition t = StateTransition::clearing(QStringLiteral("Checker"), noLongerAuditedText);
    // The false asks for an empty CloseMan, where closing an order passes true to ask for a filled
    // Checker.
    t.conditions = {{QStringLiteral("CloseMan"), false, orderClosedText}};
    // Notices keep the order's id as text.
    t.laterDocuments = {
        {QStringLiteral("SELECT 1 FROM Cg_PurReciptMain WHERE TRIM(OrderFormMainID) = CAST(? AS VARCHAR(20))"),
         orderUsedByNoticeText}};
    // The amount is worked out again from the stored lines and the materials' present factors;
    // nothing is remembered from the audit.
    t.steps = [](Connection& c, qint64 order) { moveOrderedQuantities(c, order, -1); };
    t.overflowText = orderOverflowText;
    return changeDocumentState(conn, orderStateTable(), t, id);
}

StateResult closePurchaseOrder(Connection& conn, qint64 id, const QString& operatorName)
{
    StateTransition t = StateTransition::setting(QStringLiteral("CloseMan"), operatorName, orderAlreadyClosedText);
    t.conditions = {{QStringLiteral("Checker"), true, orderNotAuditedText}};
    return changeDocumentState(conn, orderStateTable(), t, id);
}

StateResult reopenPurchaseOrder(Connection& conn, qint64 id)
{
    // No condition and no step is needed: the quantity on order is untouched by closing, and
    // clearing CloseMan is what lets the unaudit through again.
    return changeDocumentState(conn, orderStateTable(),
                               StateTransition::clearing(QStringLiteral("CloseMan"), orderNotClosedText), id);
}

RecordSet orderSupplierContact(Connection& conn, const QString& code)
{
    return conn.query(QStringLiteral("SELECT contactperson, TEl, FAX FROM Gy_Supplier WHERE suppliercode = ?"), {code},
                      1);
}

bool purchasableMaterialStored(Connection& conn, const QString& code)
{
    // A material that is not stored and one that may not be purchased both give false; the caller
    // cannot tell them apart.
    return !conn.query(QStringLiteral("SELECT MNumber FROM Gy_Material WHERE MNumber = ? AND ispurchase = 1"), {code},
                       1)
                .isEmpty();
}

bool orderNumberStored(Connection& conn, const QString& number)
{
    // The answer holds for the moment of the query, as another session may store the same number
    // afterwards.
    return !conn.query(QStringLiteral("SELECT OrderFormMainID FROM Cg_OrderFormMain WHERE OrderFormNum = ?"), {number},
                       1)
                .isEmpty();
}

}   // namespace qorv::buyvale
