/*
 * Reports a sum too large for a float column as one error, SumOutOfRangeError, whichever engine
 * ran the write. execFitting() checks the rows a write returns and requireFitting() values
 * computed beforehand, both through fitsFloatColumn(). The other functions sort a caught DbError
 * by its type, kind or native code.
 */
#include "platform/db/column_range.h"

#include "platform/db/connection.h"
#include "platform/db/record_set.h"

#include <cmath>
#include <limits>

namespace qorv {

// A NaN fails too, since comparing it gives false.
bool fitsFloatColumn(double value) { return std::fabs(value) <= std::numeric_limits<double>::max(); }

bool fitFloatColumns(std::initializer_list<double> values)
{
    for (double v : values)
        if (!fitsFloatColumn(v))
            return false;
    return true;
}

// Carries PostgreSQL's own code, so tests on nativeCode() match it as well.
SumOutOfRangeError::SumOutOfRangeError(int line)
    : DbError(DbError::Other, QStringLiteral("a sum beyond its column's range"), QStringLiteral("22003")), m_line(line)
{ }

bool isOutOfRange(const DbError& e)
{
    return dynamic_cast<const SumOutOfRangeError*>(&e) != nullptr || e.nativeCode() == QLatin1String("22003");
}

bool valueDoesNotFit(const DbError& e)
{
    // PostgreSQL's SQLSTATEs: numeric value out of range, invalid text representation, string
    // data right truncation.
    const QString code = e.nativeCode();
    // A SumOutOfRangeError has kind Other and is matched by its code.
    return e.kind() == DbError::ValueTooLong || code == QLatin1String("22003") || code == QLatin1String("22P02")
        || code == QLatin1String("22001");
}

bool isNullRefused(const DbError& e)
{
    // PostgreSQL's not_null_violation; SQLite's SQLITE_CONSTRAINT_NOTNULL.
    const QString code = e.nativeCode();
    return code == QLatin1String("23502") || code == QLatin1String("1299");
}

int execFitting(Connection& conn, const QString& sql, const QVariantList& params, int line)
{
    RecordSet written;
    try {
        written = conn.query(sql, params);
    } catch (const DbError& e) {
        if (isOutOfRange(e))
            throw SumOutOfRangeError(line);
        throw;
    }
    // Without a RETURNING clause there are no rows here: nothing is checked and the count is 0.
    for (const Row& r : written)
        for (int i = 0; i < written.columnCount(); ++i)
            if (r.isNull(i) || !fitsFloatColumn(r.toDouble(i)))
                throw SumOutOfRangeError(line);
    return int(written.count());
}

void requireFitting(std::initializer_list<double> values, int line)
{
    if (!fitFloatColumns(values))
        throw SumOutOfRangeError(line);
}

}   // namespace qorv
