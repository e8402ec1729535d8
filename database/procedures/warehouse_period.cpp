#include "database/procedures/warehouse_period.h"

#include "database/server/procedure_functions.h"
#include "platform/db/connection.h"
#include "platform/db/transaction.h"

namespace qorv {

namespace {

// The four arguments of the closing procedures: operator name, year, period, warehouse.
struct ClosingArgs
{
    int year = 0;
    int period = 0;
    QString whCode;
};

ClosingArgs closingArgs(const QVariantList& args, const char* name)
{
    if (args.size() != 4)
        throw DbError(DbError::Other,
                      QStringLiteral("%1 takes the operator, year, period and warehouse.").arg(QLatin1String(name)));
    return {args.at(1).toInt(), args.at(2).toInt(), args.at(3).toString().trimmed()};
}

// A closing procedure's body: its arguments read (refused under `name` when they are not four),
// then `step` on the warehouse's month.
QVariantList onWarehouseMonth(Connection& conn, const QVariantList& args, const char* name,
                              void (*step)(Connection&, int, int, const QString&))
{
    const ClosingArgs a = closingArgs(args, name);
    step(conn, a.year, a.period, a.whCode);
    return {};
}

}   // namespace

namespace {

// One of the month-end close's procedures on the warehouse's month, in the caller's
// transaction (callProcedure opens one where the caller has none).
void onMonth(Connection& conn, const char* file, int year, int period, const QString& whCode)
{
    const ProcedureText& p = server::procedureText(QLatin1String(file));
    Transaction tx(conn);
    runProcedure(conn, p, {{"year", year}, {"period", period}, {"wh", whCode.trimmed()}});
    tx.commit();
}

}   // namespace

void closeWarehouseMonth(Connection& conn, int year, int period, const QString& whCode)
{
    onMonth(conn, "stock_month_close", year, period, whCode);
}

void writeWarehouseLedger(Connection& conn, int year, int period, const QString& whCode)
{
    onMonth(conn, "stock_month_ledger", year, period, whCode);
}

void reopenWarehouseMonth(Connection& conn, int year, int period, const QString& whCode)
{
    onMonth(conn, "stock_month_reopen", year, period, whCode);
}

void dropWarehouseLedger(Connection& conn, int year, int period, const QString& whCode)
{
    onMonth(conn, "stock_month_unledger", year, period, whCode);
}

int rebuildCurrentStock(Connection& conn, const QString& whCode)
{
    // The locks, the delete and the rebuild of the warehouse's stock: the procedure's file (on
    // PostgreSQL the owner's function, which asks the operator's right itself).
    static const ProcedureText& rebuild = server::procedureText(QStringLiteral("stock_rebuild"));
    Transaction tx(conn);
    const int positions = runProcedure(conn, rebuild, {{"wh", whCode.trimmed()}});
    tx.commit();
    return positions;
}

QVariantList checkProcedure(Connection& conn, const QVariantList& args)
{
    return onWarehouseMonth(conn, args, "KF_SP_Check", &closeWarehouseMonth);
}

QVariantList mateCheckProcedure(Connection& conn, const QVariantList& args)
{
    return onWarehouseMonth(conn, args, "KF_SP_MateCheck", &writeWarehouseLedger);
}

QVariantList unCheckProcedure(Connection& conn, const QVariantList& args)
{
    return onWarehouseMonth(conn, args, "KF_SP_UnCheck", &reopenWarehouseMonth);
}

QVariantList unMateCheckProcedure(Connection& conn, const QVariantList& args)
{
    return onWarehouseMonth(conn, args, "KF_SP_UnMateCheck", &dropWarehouseLedger);
}

QVariantList modiWhNowQuanProcedure(Connection& conn, const QVariantList& args)
{
    rebuildCurrentStock(conn, args.isEmpty() ? QString() : args.first().toString());
    return {};
}

QVariantList modiNowQuanProcedure(Connection& conn, const QVariantList&)
{
    rebuildCurrentStock(conn);
    return {};
}

}   // namespace qorv
