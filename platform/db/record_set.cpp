#include "platform/db/record_set.h"

#include "platform/db/db_error.h"

namespace qorv {

RecordSet::RecordSet(QStringList columns, QVector<QVector<QVariant>> rows)
    : m_columns(std::move(columns)), m_rows(std::move(rows))
{
    for (int i = 0; i < m_columns.size(); ++i) {
        const QString key = m_columns.at(i).toLower();
        if (!m_index.contains(key))
            m_index.insert(key, i);
    }
}

int RecordSet::columnIndex(const QString &name) const
{
    return m_index.value(name.trimmed().toLower(), -1);
}

int RecordSet::requireColumn(const QString &name) const
{
    const int i = columnIndex(name);
    if (i < 0)
        throw DbError(DbError::Other, QStringLiteral("The result has no column \"%1\".").arg(name));
    return i;
}

int Row::columnCount() const { return int(m_set->columns().size()); }
QString Row::columnName(int column) const { return m_set->columns().value(column); }
bool Row::hasColumn(const QString &name) const { return m_set->columnIndex(name) >= 0; }

QVariant Row::value(int column) const
{
    const QVector<QVariant> &r = m_set->rawRow(m_index);
    if (column < 0 || column >= r.size())
        throw DbError(DbError::Other, QStringLiteral("The result has no column number %1.").arg(column));
    return r.at(column);
}

QVariant Row::value(const QString &name) const { return value(m_set->requireColumn(name)); }
bool Row::isNull(int column) const { return value(column).isNull(); }
bool Row::isNull(const QString &name) const { return value(name).isNull(); }

QString Row::string(int column) const
{
    const QVariant v = value(column);
    if (v.isNull())
        return QString();
    if (v.typeId() == QMetaType::QDateTime) {
        const QDateTime dt = v.toDateTime();
        return dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    }
    if (v.typeId() == QMetaType::QDate)
        return v.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    return v.toString();
}

QString Row::string(const QString &name) const { return string(m_set->requireColumn(name)); }

int Row::toInt(const QString &name) const
{
    const QVariant v = value(name);
    if (v.isNull())
        return 0;
    bool ok = false;
    const int i = v.toInt(&ok);
    if (ok)
        return i;
    return int(v.toDouble());
}

qint64 Row::toInt64(const QString &name) const
{
    const QVariant v = value(name);
    if (v.isNull())
        return 0;
    bool ok = false;
    const qint64 i = v.toLongLong(&ok);
    if (ok)
        return i;
    return qint64(v.toDouble());
}

double Row::toDouble(const QString &name) const
{
    const QVariant v = value(name);
    return v.isNull() ? 0.0 : v.toDouble();
}

bool Row::toBool(const QString &name) const
{
    const QVariant v = value(name);
    if (v.isNull())
        return false;
    switch (v.typeId()) {
    case QMetaType::Bool:
        return v.toBool();
    case QMetaType::QString: {
        const QString s = v.toString().trimmed().toLower();
        if (s == QLatin1String("true"))
            return true;
        bool ok = false;
        const double d = s.toDouble(&ok);
        return ok && d != 0.0;
    }
    default:
        return v.toDouble() != 0.0;
    }
}

QDateTime variantToDateTime(const QVariant &v)
{
    if (v.isNull())
        return QDateTime();
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime();
    if (v.typeId() == QMetaType::QDate)
        return QDateTime(v.toDate(), QTime(0, 0));
    const QString s = v.toString().trimmed();
    if (s.isEmpty())
        return QDateTime();
    static const char *const formats[] = {"yyyy-MM-dd HH:mm:ss", "yyyy-MM-dd HH:mm:ss.zzz", "yyyy-MM-ddTHH:mm:ss",
                                          "yyyy-MM-ddTHH:mm:ss.zzz", "yyyy-MM-dd HH:mm", "yyyy-MM-dd"};
    for (const char *f : formats) {
        const QDateTime dt = QDateTime::fromString(s, QLatin1String(f));
        if (dt.isValid())
            return dt;
    }
    return QDateTime::fromString(s, Qt::ISODate);
}

QDate Row::date(const QString &name) const { return variantToDateTime(value(name)).date(); }
QDateTime Row::dateTime(const QString &name) const { return variantToDateTime(value(name)); }

QByteArray Row::bytes(const QString &name) const
{
    const QVariant v = value(name);
    return v.isNull() ? QByteArray() : v.toByteArray();
}

} // namespace qorv
