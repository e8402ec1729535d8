/*
 * Builds lower-case names from a prefix, table and columns, and finds a length check's column by
 * building candidate names again and comparing, since a hashed name cannot be taken apart.
 */
#include "platform/db/derived_names.h"

#include <QCryptographicHash>

namespace qorv {

QString derivedName(const QString& prefix, const QString& table, const QStringList& columns)
{
    QString name = (prefix + QLatin1Char('_') + table + QLatin1Char('_') + columns.join(QLatin1Char('_'))).toLower();
    if (name.size() > 60) {
        const QByteArray h = QCryptographicHash::hash(name.toUtf8(), QCryptographicHash::Md5).toHex().left(8);
        // 51 characters, an underscore and 8 hex digits make exactly 60. The hash covers the whole
        // uncut name, so names alike in their first 51 still differ.
        name = name.left(51) + QLatin1Char('_') + QString::fromLatin1(h);
    }
    return name;
}

QString lengthCheckColumn(const QString& constraintName, const QStringList& words)
{
    const QString name = constraintName.toLower();
    const QString prefix = QStringLiteral("qorv_len");
    if (!name.startsWith(prefix + QLatin1Char('_')))
        return QString();
    for (const QString& table : words) {
        // The name starts with the table's part (its first 51 characters when it was shortened).
        const QString head = (prefix + QLatin1Char('_') + table.toLower() + QLatin1Char('_')).left(51);
        if (!name.startsWith(head))
            continue;
        // Every word is tried as a column, the table's own included; the first match wins.
        for (const QString& column : words) {
            if (derivedName(prefix, table, {column}) == name)
                return column;
        }
    }
    return QString();
}

}   // namespace qorv
