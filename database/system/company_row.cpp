/*
 * Reads and writes the company columns of one account set's row by one of two routes: through the
 * server functions where the system database has them, otherwise by plain SQL on
 * KeepSystem_DataBases. Both routes take their columns from companyRowColumns(), and values are
 * matched to columns by position alone.
 */
#include "database/system/company_row.h"

#include "platform/db/engine_sql.h"

namespace qorv {

namespace {

// The functions database/server/company_row_functions.h makes.
const QString kRead = QStringLiteral("xt_company_account_set");
const QString kSave = QStringLiteral("xt_save_company_account_set");

// Whether the server holds the functions on this system database.
bool hasFunctions(Connection& sys)
{
    // The engine test comes first because to_regproc exists only on PostgreSQL. It gives NULL for
    // an unknown name instead of an error, and also for an overloaded one, so a second function
    // named as kSave would switch both calls to the plain table. kRead is taken to be there
    // whenever kSave is.
    return isServerEngine(sys.engine())
        && sys.scalar(QStringLiteral("SELECT to_regproc(?) IS NOT NULL"), {kSave}).toBool();
}

}   // namespace

const QStringList& companyRowColumns()
{
    static const QStringList c = {
        QStringLiteral("CoName"),   QStringLiteral("Address"), QStringLiteral("Phone"), QStringLiteral("Fax"),
        QStringLiteral("PostCode"), QStringLiteral("Http"),    QStringLiteral("Email"), QStringLiteral("Remark"),
        QStringLiteral("TaxCode"),  QStringLiteral("Frdb"),
    };
    return c;
}

RecordSet readCompanyRow(Connection& sys, const QString& number)
{
    const QString columns = companyRowColumns().join(QStringLiteral(", ")) + QStringLiteral(", DataBasesName");
    if (hasFunctions(sys)) {
        QStringList named;
        // The function's result columns carry the prefix o_, so CoName is asked for as o_CoName AS
        // CoName and the caller finds the same names on either route.
        for (const QString& c : companyRowColumns() + QStringList {QStringLiteral("DataBasesName")})
            named.append(QStringLiteral("o_") + c + QStringLiteral(" AS ") + c);
        return sys.query(QStringLiteral("SELECT ") + named.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") + kRead
                             + QStringLiteral("(?)"),
                         {number.trimmed()}, 1);
    }
    return sys.query(QStringLiteral("SELECT ") + columns
                         + QStringLiteral(" FROM KeepSystem_DataBases WHERE Number = ?"),
                     {number.trimmed()}, 1);
}

void saveCompanyRow(Connection& sys, const QString& database, const QStringList& values)
{
    // The caller must pass exactly ten values: with the database name they fill the eleven
    // placeholders of either statement.
    QVariantList params;
    for (const QString& v : values)
        params.append(v);
    params.append(database.trimmed());
    if (hasFunctions(sys)) {
        // The function takes the database name first, while the UPDATE needs it last for its
        // WHERE: v1 to v10, name becomes name, v1 to v10.
        params.prepend(params.takeLast());
        sys.scalar(QStringLiteral("SELECT ") + kSave + QStringLiteral("(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"), params);
        return;
    }
    QStringList sets;
    for (const QString& c : companyRowColumns())
        sets.append(c + QStringLiteral(" = ?"));
    sys.exec(QStringLiteral("UPDATE KeepSystem_DataBases SET ") + sets.join(QStringLiteral(", "))
                 + QStringLiteral(" WHERE DataBasesName = ?"),
             params);
}

}   // namespace qorv
