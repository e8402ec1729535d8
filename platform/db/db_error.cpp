#include "platform/db/db_error.h"

namespace qorv {

namespace {

DbError::Conflict conflictOf(const QString& native, const QString& text)
{
    // PostgreSQL answers with a five-character SQLSTATE, SQLite with a (possibly extended)
    // result code of at most four digits.
    if (native.size() == 5) {
        if (native == QLatin1String("40001"))
            return DbError::SerializationFailure;
        // A GRANT or REVOKE on an object of the whole server (a database's privileges) that
        // another transaction changed since this one read it. The server's internal error has
        // no code of its own, and its text is never translated.
        if (native == QLatin1String("XX000") && text.contains(QLatin1String("tuple concurrently updated")))
            return DbError::SerializationFailure;
        if (native == QLatin1String("40P01"))
            return DbError::Deadlock;
        if (native == QLatin1String("55P03"))
            return DbError::Busy;
        return DbError::NoConflict;
    }
    bool ok = false;
    const int code = native.toInt(&ok);
    if (!ok)
        return DbError::NoConflict;
    const int primary = code & 0xff;
    return primary == 5 /* SQLITE_BUSY */ || primary == 6 /* SQLITE_LOCKED */ ? DbError::Busy : DbError::NoConflict;
}

}   // namespace

DbError DbError::serializationFailure(const QString& text)
{
    DbError e(Other, text);
    e.m_conflict = SerializationFailure;
    return e;
}

DbError::DbError(Kind kind, const QString& text, const QString& nativeCode)
    : m_kind(kind), m_conflict(conflictOf(nativeCode, text)), m_text(text), m_native(nativeCode)
{
    m_what = (kindName(kind) + QStringLiteral(": ") + text
              + (nativeCode.isEmpty() ? QString() : QStringLiteral(" [") + nativeCode + QLatin1Char(']')))
                 .toUtf8();
}

QString failureText(const std::exception& e)
{
    const auto* db = dynamic_cast<const DbError*>(&e);
    return db ? db->text() : QString::fromUtf8(e.what());
}

DbError DbError::valueTooLong(const QString& column, const QString& nativeCode)
{
    DbError e(ValueTooLong, valueTooLongText(column), nativeCode);
    e.m_column = column;
    return e;
}

QString DbError::valueTooLongText(const QString& field, int maxChars)
{
    QString text =
        field.isEmpty() ? QStringLiteral("内容太长,超出了允许的长度") : QStringLiteral("“%1”的内容太长").arg(field);
    if (maxChars > 0)
        text += QStringLiteral(",最多%1个字符").arg(maxChars);
    return text + QLatin1Char('!');
}

int DbError::adoNumber() const noexcept
{
    switch (m_kind) {
    case ServerUnreachable:
    case DatabaseMissing: return ServerUnreachableNumber;
    case LoginRefused: return LoginRefusedNumber;
    case ForeignKeyViolation:
    case UniqueViolation: return IntegrityViolationNumber;
    case ValueTooLong: return ValueTooLongNumber;
    case Other: break;
    }
    return OtherNumber;
}

QString DbError::kindName(Kind kind)
{
    switch (kind) {
    case ServerUnreachable: return QStringLiteral("server unreachable");
    case LoginRefused: return QStringLiteral("login refused");
    case DatabaseMissing: return QStringLiteral("database missing");
    case ForeignKeyViolation: return QStringLiteral("foreign key violation");
    case UniqueViolation: return QStringLiteral("unique violation");
    case ValueTooLong: return QStringLiteral("value too long");
    case Other: break;
    }
    return QStringLiteral("database error");
}

}   // namespace qorv
