/*
 * Drives the warehouse initialisation: closing or reopening a warehouse's opening period, judging
 * whether opening stock may be entered, carrying that stock and ending the whole. The carry and
 * the end run stored procedure texts; the close and the entry check issue their SQL here, after
 * asking the KFInit flag. The functions at the end adapt positional arguments to the typed
 * functions and turn a refusal text into an error.
 */
#include "database/procedures/opening_stock_procedures.h"
#include "database/server/procedure_functions.h"

#include "platform/compat/numbers.h"
#include "platform/db/connection.h"
#include "platform/db/engine_sql.h"
#include "platform/db/transaction.h"

namespace qorv {

namespace {

[[noreturn]] void refuse(const QString& text) { throw DbError(DbError::Other, text); }

}   // namespace

int carryOpeningStock(Connection& conn)
{
    // The posting locks of every warehouse, the mark and the carry: the procedure's file (on
    // PostgreSQL the owner's function, which asks the operator's right and reads the mark itself).
    static const ProcedureText& carry = server::procedureText(QStringLiteral("stock_carry_opening"));
    Transaction tx(conn);
    const int positions = runProcedure(conn, carry, {});
    tx.commit();
    return positions;
}

int endInitialisation(Connection& conn, bool openingClosed)
{
    static const ProcedureText& end = server::procedureText(QStringLiteral("stock_finish_initialisation"));
    // In the caller's transaction itself, not a savepoint of it: the warehouses' flags guard
    // (ledger_guards.sql) lets them go to 0 in the transaction whose top level wrote KFInit.
    if (!conn.inTransaction())
        throw DbError(DbError::Other, QStringLiteral("The end of the initialisation needs an open transaction."));
    return runProcedure(conn, end, {{"closed", openingClosed}});
}

bool initialisationFinishedLocked(Connection& conn)
{
    const RecordSet rs = conn.query(
        QStringLiteral("SELECT ItemValue FROM Gy_AccInformation WHERE SystemCode = 'KF' AND ItemCode = 'KFInit'")
            + readLockClause(conn),
        {}, 1);
    // A missing row or a Null value means the initialisation is still open.
    if (rs.isEmpty() || rs.first().isNull("ItemValue"))
        return false;
    const QString text = rs.first().string("ItemValue").trimmed();
    // Blank text is unfinished, but text that CBool cannot read counts as finished, so an odd
    // value blocks opening entries instead of admitting them.
    return !text.isEmpty() && CBool(text).value_or(true);
}

void setOpeningPeriodClosed(Connection& conn, const QString& whcode, bool closed)
{
    if (initialisationFinishedLocked(conn))
        refuse(openingCloseRefusedText);
    // An update that touches no row is how an unknown warehouse code shows itself, so no separate
    // lookup is needed.
    if (conn.exec(QStringLiteral("UPDATE Gy_Warehouse SET EndDealFlagWh = ? WHERE WhCode = ?"),
                  {closed ? 1 : 0, whcode.trimmed()})
        == 0)
        refuse(QStringLiteral("仓库%1不存在!").arg(whcode.trimmed()));
}

QVector<QPair<QString, QString>> openingWarehouses(Connection& conn, const QString& operatorCode, bool open)
{
    // The comparison sign comes from two fixed literals, while the operator code is bound. With
    // `open` true the filter reads COALESCE(EndDealFlagWh, 0) = 0, so a Null flag is listed as
    // open.
    const RecordSet rs = conn.query(
        QStringLiteral("SELECT TRIM(WhCode) AS whcode, TRIM(COALESCE(WhName, '')) AS whname FROM KF_V_WhLimit "
                       "WHERE Czybm = ? AND COALESCE(EndDealFlagWh, 0) %1 0 ORDER BY WhCode")
            .arg(open ? QLatin1String("=") : QLatin1String("<>")),
        {operatorCode.trimmed()});
    QVector<QPair<QString, QString>> out;
    for (const Row& r : rs)
        out.append({r.string(0), r.string(1)});
    return out;
}

QString openingEntryRefusal(Connection& conn, const QString& whcode)
{
    // Asked before the warehouse's own flag, so once the initialisation is finished the general
    // text is given even for a closed warehouse.
    if (initialisationFinishedLocked(conn))
        return openingEntryRefusedText;
    const RecordSet rs =
        conn.query(QStringLiteral("SELECT COALESCE(EndDealFlagWh, 0) AS closed FROM Gy_Warehouse WHERE WhCode = ?")
                       + readLockClause(conn),
                   {whcode.trimmed()}, 1);
    if (!rs.isEmpty() && rs.first().toInt(0) != 0)
        return warehouseOpeningClosedText;
    return QString();
}

QVariantList startIntoQuanProcedure(Connection& conn, const QVariantList&) { return {carryOpeningStock(conn)}; }

QVariantList startCheckProcedure(Connection& conn, const QVariantList& args)
{
    if (args.size() != 3)
        refuse(QStringLiteral("KF_SP_StartCheck takes 3 arguments, not %1.").arg(args.size()));
    // Only a third argument of exactly 1 closes; 0, 2 or a text that is no number reopens.
    setOpeningPeriodClosed(conn, args.at(0).toString(), args.at(2).toInt() == 1);
    return {};
}

QVariantList initWareHouseProcedure(Connection& conn, const QVariantList& args)
{
    QVariantList rows;
    // A missing second argument converts to 0 and so lists the closed warehouses. Each pair is
    // wrapped in a QVariant to stay one nested row; a bare list would be appended flat, element by
    // element.
    for (const auto& w : openingWarehouses(conn, args.value(0).toString(), args.value(1).toInt() == 1))
        rows << QVariant(QVariantList {w.first, w.second});
    return rows;
}

QVariantList judgeStartProcedure(Connection& conn, const QVariantList& args)
{
    // The entry check answers with a text; here a text that is not empty becomes the DbError, and
    // an empty result means entry is allowed.
    if (const QString why = openingEntryRefusal(conn, args.value(0).toString()); !why.isEmpty())
        refuse(why);
    return {};
}

}   // namespace qorv
