/*
 * Restores a grid's stored column widths, fills a combo with the sections in use and works out the
 * next numeric code of a table. The three functions share no state and reach the database through
 * the caller's connection. Only the width restore opens its own transaction; the code search
 * neither begins nor ends one, so the caller's transaction must span both the search and the
 * insert.
 */
#include "common/frame/common_procedures.h"

#include "common/frame/library_frame.h"

#include "platform/compat/format.h"
#include "platform/compat/numbers.h"
#include "platform/db/connection.h"
#include "platform/dialogs/dialogs.h"
#include "platform/grid/grid.h"

#include <QComboBox>
#include <QRegularExpression>

#include <exception>
#include <limits>
#include <optional>

namespace qorv {

bool RestoreColWidths(Connection& conn, Grid& grid, const QString& gridCode, const QStringList& columnIndexes,
                      const LibraryProfile& profile)
{
    Transaction tx(conn);
    const RecordSet rows = conn.query(
        QStringLiteral("SELECT Grid_Code, ColIndex, ColId, BeginCol, DefaultColWidth FROM xt_grid "
                       "WHERE Grid_Code = ? ORDER BY ColId"),
        {gridCode.trimmed()});
    try {
        if (!rows.isEmpty()) {
            const int beginCol = rows.first().toInt("BeginCol");
            for (int i = 1; i < rows.count(); ++i) {
                const Row r = rows.row(i);
                const QString colIndex = r.string("ColIndex").trimmed();
                // QStringList::value() yields an empty string past the end of the list, so a grid
                // with more columns than indexes is not read out of bounds.
                for (int j = beginCol; j < grid.cols(); ++j) {
                    if (columnIndexes.value(j).trimmed() != colIndex)
                        continue;
                    const double width = r.toDouble("DefaultColWidth");
                    grid.setColWidth(j, int(width));
                    // The key goes back untrimmed, as it was read, so a stored value with padding
                    // still matches its own row.
                    conn.exec(QStringLiteral("UPDATE xt_grid SET ColWidth = ? WHERE Grid_Code = ? AND ColIndex = ?"),
                              {width, r.string("Grid_Code"), r.string("ColIndex")});
                    break;
                }
            }
        }
        tx.commit();
        return true;
    } catch (const std::exception&) {
        // Rolled back before the message box, so the transaction is not held open while the user
        // reads it.
        tx.rollback();
        ShowMsg(profile, profile.restoreFailedText, kMsgOk, kIconError);
        return false;
    }
}

void FillSysCodeCombo(QComboBox& combo, Connection& conn)
{
    combo.clear();
    try {
        const RecordSet rows = conn.query(
            QStringLiteral("SELECT syscode, sysnumb, sysname FROM gy_syscode WHERE isuse = 1 ORDER BY sysnumb"));
        for (const Row& r : rows)
            combo.addItem(r.string("sysnumb").trimmed() + QLatin1Char(' ') + r.string("sysname").trimmed(),
                          QString(QLatin1Char('@') + r.string("syscode").trimmed()));
    } catch (const std::exception&) {
    }
    combo.setEditable(false);
}

QString NextNumericCode(Connection& conn, const QString& table, const QString& field, const QString& format)
{
    static const QRegularExpression plainName(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    static const QRegularExpression wholeNumber(QStringLiteral("^[+-]?[0-9]+$"));
    // Identifiers cannot be bound as parameters and are spliced into the SQL, so a name of any
    // other form ends here, a schema-qualified one included.
    if (!plainName.match(table).hasMatch() || !plainName.match(field).hasMatch())
        return QString();
    try {
        // This lock mode conflicts with itself and with the lock that writes take, while plain
        // reads go on; it lasts until the caller's transaction ends.
        if (conn.inTransaction() && conn.isPostgres())
            conn.exec(QStringLiteral("LOCK TABLE %1 IN SHARE ROW EXCLUSIVE MODE").arg(table));
        // SQLite: the transaction began with the database's write lock.
        std::optional<qint64> greatest;   // none: the table has no rows
        bool failed = false;
        conn.forEachRow(QStringLiteral("SELECT %1 FROM %2").arg(field, table), {}, [&](const Row& r) {
            const QString text = r.string(0).trimmed();
            qint64 n = 0;
            if (wholeNumber.match(text).hasMatch()) {
                bool ok = false;
                n = text.toLongLong(&ok);
                // Accepted codes stay within 32 bits, so adding one in 64 bits cannot overflow.
                if (!ok || n > std::numeric_limits<qint32>::max() || n < std::numeric_limits<qint32>::min()) {
                    failed = true;
                    return false;
                }
            } else if (IsNumeric(text)) {
                // A number that is no whole number cannot be counted.
                failed = true;
                return false;
            }
            if (!greatest || n > *greatest)
                greatest = n;
            return true;
        });
        if (failed)
            return QString();
        // Codes "003", "abc" and "001" count as 3, 0 and 1, so 4 is formatted and "000" makes it
        // "004".
        return Format(double(greatest ? *greatest + 1 : 1), format);
    } catch (const std::exception&) {
        return QString();
    }
}

} // namespace qorv
