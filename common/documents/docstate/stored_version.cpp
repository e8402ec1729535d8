#include "common/documents/docstate/stored_version.h"

#include "platform/db/connection.h"
#include "platform/db/record_set.h"

#include <QCryptographicHash>

namespace qorv {

QByteArray storedRowsVersion(Connection& conn, const QString& headerSql, const QString& linesSql, const QVariant& key)
{
    const RecordSet header = conn.query(headerSql, {key});
    if (header.isEmpty())
        return {};
    QCryptographicHash hash(QCryptographicHash::Sha256);
    // Each value as text, NULL apart from an empty text, each value and each row closed by a
    // mark of its own, so that no two different sets of rows read alike.
    const auto add = [&](const RecordSet& rows) {
        for (const Row& r : rows) {
            for (int c = 0; c < r.columnCount(); ++c) {
                const QVariant v = r.value(c);
                hash.addData(v.isNull() ? QByteArrayLiteral("\x01null") : v.toString().toUtf8());
                hash.addData(QByteArrayView("\x00", 1));
            }
            hash.addData(QByteArrayView("\x02", 1));
        }
    };
    add(header);
    if (!linesSql.isEmpty())
        add(conn.query(linesSql, {key}));
    return hash.result();
}

}   // namespace qorv
