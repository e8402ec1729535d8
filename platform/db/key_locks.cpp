/*
 * Puts keys into one common order and locks their rows one by one in it. The order holds because
 * each key gets a statement of its own.
 */
#include "platform/db/key_locks.h"

#include "platform/db/connection.h"

#include <algorithm>

namespace qorv {

QStringList keyLockOrder(QStringList keys)
{
    for (QString& k : keys)
        k = k.trimmed();
    // After the trimming, so that keys of spaces alone go too.
    keys.removeAll(QString());
    // Stable, so of "a" and "A" the one given first survives.
    std::stable_sort(keys.begin(), keys.end(),
                     [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    const auto same = [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; };
    // unique() drops only neighbours, hence the sort before it.
    keys.erase(std::unique(keys.begin(), keys.end(), same), keys.end());
    return keys;
}

void lockRowsByKey(Connection& conn, const QString& table, const QString& keyColumn, const QStringList& keys)
{
    const QString sql = QStringLiteral("SELECT %1 FROM %2 WHERE %1 = ?").arg(keyColumn, table);
    for (const QString& k : keyLockOrder(keys))
        conn.lockForUpdate(sql, {k});
}

}   // namespace qorv
