#include "common/forms/frame/common_procedures.h"

#include "platform/compat/format.h"
#include "platform/compat/numbers.h"
#include "platform/db/connection.h"

#include <QComboBox>
#include <QRegularExpression>

#include <exception>
#include <limits>
#include <optional>

namespace qorv {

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
    if (!plainName.match(table).hasMatch() || !plainName.match(field).hasMatch())
        return QString();
    try {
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
        return Format(double(greatest ? *greatest + 1 : 1), format);
    } catch (const std::exception&) {
        return QString();
    }
}

}   // namespace qorv
