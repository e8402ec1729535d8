#include "database/procedures/opening_stock_procedures.h"
#include "database/procedures/stock_posting.h"
#include "database/procedures/stock_writer.h"

#include "platform/compat/numbers.h"
#include "platform/db/column_range.h"
#include "platform/db/connection.h"
#include "platform/db/engine_sql.h"

namespace qorv {

namespace {

[[noreturn]] void refuse(const QString& text) { throw DbError(DbError::Other, text); }

// The opening stock lines summed by stock position (codes trimmed, the empty text for none), as
// new positions of current stock; carryStatement adds them to the positions it holds already.
const QString carryIntoEmpty = QStringLiteral(
    "INSERT INTO Kf_NowQuan (MNumber, WhCode, MArea, BatchNum, PrjCode, GradeCode, AssiUnitCode, EndQuan, AssiQuan) "
    "SELECT TRIM(s.MNumber), TRIM(h.WhCode), TRIM(COALESCE(s.MArea, '')), TRIM(COALESCE(s.BatchNum, '')), "
    "TRIM(COALESCE(h.PrjCode, '')), TRIM(COALESCE(s.gradecode, '')), TRIM(COALESCE(s.AssiMeterage, '')), "
    "SUM(COALESCE(s.Quan, 0)), SUM(COALESCE(s.AssiQuan, 0)) "
    "FROM Kf_StartSub s JOIN KF_StartMain h ON h.StartMainId = s.StartMainId "
    "WHERE h.WhCode IS NOT NULL "
    "GROUP BY TRIM(s.MNumber), TRIM(h.WhCode), TRIM(COALESCE(s.MArea, '')), TRIM(COALESCE(s.BatchNum, '')), "
    "TRIM(COALESCE(h.PrjCode, '')), TRIM(COALESCE(s.gradecode, '')), TRIM(COALESCE(s.AssiMeterage, ''))");
// A sum beyond the quantity columns' range is Null (fittingSum()), which their NOT NULL refuses.
const QString carryStatement =
    QStringLiteral(
        "INSERT INTO Kf_NowQuan (MNumber, WhCode, MArea, BatchNum, PrjCode, GradeCode, AssiUnitCode, EndQuan, AssiQuan) "
        "SELECT TRIM(s.MNumber), TRIM(h.WhCode), TRIM(COALESCE(s.MArea, '')), TRIM(COALESCE(s.BatchNum, '')), "
        "TRIM(COALESCE(h.PrjCode, '')), TRIM(COALESCE(s.gradecode, '')), TRIM(COALESCE(s.AssiMeterage, '')), "
        "%1, %2 "
        "FROM Kf_StartSub s JOIN KF_StartMain h ON h.StartMainId = s.StartMainId "
        "WHERE h.WhCode IS NOT NULL "
        "GROUP BY TRIM(s.MNumber), TRIM(h.WhCode), TRIM(COALESCE(s.MArea, '')), TRIM(COALESCE(s.BatchNum, '')), "
        "TRIM(COALESCE(h.PrjCode, '')), TRIM(COALESCE(s.gradecode, '')), TRIM(COALESCE(s.AssiMeterage, '')) "
        "ON CONFLICT (MNumber, WhCode, MArea, BatchNum, PrjCode, GradeCode, AssiUnitCode) "
        "DO UPDATE SET EndQuan = %3, AssiQuan = %4")
        .arg(fittingSum(QStringLiteral("SUM(COALESCE(s.Quan, 0))")),
             fittingSum(QStringLiteral("SUM(COALESCE(s.AssiQuan, 0))")),
             fittingSum(QStringLiteral("Kf_NowQuan.EndQuan + excluded.EndQuan")),
             fittingSum(QStringLiteral("Kf_NowQuan.AssiQuan + excluded.AssiQuan")));

const char* const carriedMark = "SystemCode = 'KF' AND ItemCode = 'KFStartIntoQuan'";

}   // namespace

int carryOpeningStock(Connection& conn)
{
    Transaction tx(conn);
    // Current stock held still while the opening stock goes in: every warehouse's posting lock
    // (PostgreSQL; SQLite's write lock holds it already), first of the transaction's locks as
    // the one order of locks asks, so the postings under way end first and those after it wait
    // for its end; the rebuild and a count's undo or correction wait as well, for the warehouse
    // rows the end of the initialisation holds.
    lockEveryWarehouseAgainstPostings(conn);
    // The mark next: of two transactions the second waits for the first's row lock and then
    // finds it set (PostgreSQL), or runs after its commit (SQLite's write lock).
    int marked = conn.exec(
        QStringLiteral("UPDATE Gy_AccInformation SET ItemValue = '1' WHERE %1 AND COALESCE(ItemValue, '') <> '1'")
            .arg(QLatin1String(carriedMark)));
    if (marked == 0) {
        if (!conn.query(QStringLiteral("SELECT 1 FROM Gy_AccInformation WHERE %1").arg(QLatin1String(carriedMark)), {},
                        1)
                 .isEmpty())
            return 0;
        // An account set made before the mark existed: the row is added as set.
        conn.exec(QStringLiteral("INSERT INTO Gy_AccInformation (SystemCode, ItemCode, ItemValue, DataType) "
                                 "VALUES ('KF', 'KFStartIntoQuan', '1', 0)"));
    }
    // Into an empty table the lines go as new positions, else added to those there are.
    claimStockWrite(conn, StockWriter::Opening);
    const bool empty = conn.query(QStringLiteral("SELECT 1 FROM Kf_NowQuan LIMIT 1")).isEmpty();
    const int positions = conn.exec(empty ? carryIntoEmpty : carryStatement);
    tx.commit();
    return positions;
}

bool initialisationFinishedLocked(Connection& conn)
{
    const RecordSet rs = conn.query(
        QStringLiteral("SELECT ItemValue FROM Gy_AccInformation WHERE SystemCode = 'KF' AND ItemCode = 'KFInit'")
            + readLockClause(conn),
        {}, 1);
    if (rs.isEmpty() || rs.first().isNull("ItemValue"))
        return false;
    const QString text = rs.first().string("ItemValue").trimmed();
    return !text.isEmpty() && CBool(text).value_or(true);
}

void setOpeningPeriodClosed(Connection& conn, const QString& whcode, bool closed)
{
    if (initialisationFinishedLocked(conn))
        refuse(openingCloseRefusedText);
    if (conn.exec(QStringLiteral("UPDATE Gy_Warehouse SET EndDealFlagWh = ? WHERE WhCode = ?"),
                  {closed ? 1 : 0, whcode.trimmed()})
        == 0)
        refuse(QStringLiteral("仓库%1不存在!").arg(whcode.trimmed()));
}

QVector<QPair<QString, QString>> openingWarehouses(Connection& conn, const QString& operatorCode, bool open)
{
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
    setOpeningPeriodClosed(conn, args.at(0).toString(), args.at(2).toInt() == 1);
    return {};
}

QVariantList initWareHouseProcedure(Connection& conn, const QVariantList& args)
{
    QVariantList rows;
    for (const auto& w : openingWarehouses(conn, args.value(0).toString(), args.value(1).toInt() == 1))
        rows << QVariant(QVariantList {w.first, w.second});
    return rows;
}

QVariantList judgeStartProcedure(Connection& conn, const QVariantList& args)
{
    if (const QString why = openingEntryRefusal(conn, args.value(0).toString()); !why.isEmpty())
        refuse(why);
    return {};
}

}   // namespace qorv
