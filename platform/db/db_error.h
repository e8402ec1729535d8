// Errors of the data layer. Every failing call of platform/db throws qorv::DbError.
//
//   try { conn.exec("DELETE FROM Gy_Department WHERE bmbm = ?", {code}); }
//   catch (const qorv::DbError &e) {
//       if (e.kind() == qorv::DbError::ForeignKeyViolation) showMsg("该编码已被使用,不能删除!");
//       else showMsg(e.text() + "(" + QString::number(e.adoNumber()) + ")");
//   }
//
// adoNumber() is the signed 32-bit error number the programs have always tested:
// ServerUnreachable and DatabaseMissing 0x80004005, LoginRefused 0x80040E4D,
// ForeignKeyViolation and UniqueViolation 0x80040E2F, ValueTooLong 0x80040E57,
// Other 0x80040E14. nativeCode() is the engine's own code (SQLite result code or
// PostgreSQL SQLSTATE).
//
// conflict() tells the errors that come from other workstations' transactions and go away
// when the whole transaction runs again (withRetry, retry.h): SerializationFailure (SQLSTATE
// 40001, and PostgreSQL's "tuple concurrently updated" of a privilege that another transaction
// changed meanwhile), Deadlock (40P01: this transaction was chosen to end a deadlock) and Busy (SQLite's
// busy or locked answer after the busy timeout; PostgreSQL 55P03 after the lock timeout).
// Their kind() stays Other.
//
// A value too long for its column is told in the suite's words, naming the column when the
// data layer can tell which one ("“CountingRoomName”的内容太长!"); column() gives it, so that a
// window can name the field by its caption instead:
//
//   if (e.kind() == qorv::DbError::ValueTooLong && e.column() == "CountingRoomName")
//       showMsg(qorv::DbError::valueTooLongText("帐套名称", 20));   // "“帐套名称”的内容太长,最多20个字符!"
#pragma once

#include <QString>

#include <exception>

namespace qorv {

class DbError : public std::exception
{
public:
    enum Kind {
        ServerUnreachable,     // server does not answer / is not this machine (sqlite)
        LoginRefused,          // unknown login or wrong password
        DatabaseMissing,       // the server answers but the database does not exist
        ForeignKeyViolation,   // a row is referred to by another row, or refers to a missing one
        UniqueViolation,       // duplicate key
        ValueTooLong,          // text longer than the column allows
        Other                  // anything else, with the engine's number and text
    };

    enum Conflict { NoConflict, SerializationFailure, Deadlock, Busy };

    static constexpr int ServerUnreachableNumber = static_cast<int>(0x80004005u);
    static constexpr int LoginRefusedNumber = static_cast<int>(0x80040E4Du);
    static constexpr int IntegrityViolationNumber = static_cast<int>(0x80040E2Fu);
    static constexpr int ValueTooLongNumber = static_cast<int>(0x80040E57u);
    static constexpr int OtherNumber = static_cast<int>(0x80040E14u);

    DbError(Kind kind, const QString& text, const QString& nativeCode = QString());

    // A conflict the data layer finds itself: another workstation changed what the transaction
    // read before it could lock it (a parent row chosen from a row that then moved). Its
    // conflict() is SerializationFailure, so that withRetry runs the transaction again.
    static DbError serializationFailure(const QString& text);
    // A ValueTooLong error for `column` (empty when not known), with the suite's text.
    static DbError valueTooLong(const QString& column, const QString& nativeCode = QString());
    // "“<field>”的内容太长,最多<n>个字符!" (without the limit when maxChars is 0); without a
    // field "内容太长,超出了允许的长度!".
    static QString valueTooLongText(const QString& field, int maxChars = 0);

    Kind kind() const noexcept { return m_kind; }
    QString text() const { return m_text; }
    QString nativeCode() const { return m_native; }
    Conflict conflict() const noexcept { return m_conflict; }
    bool isRetryable() const noexcept { return m_conflict != NoConflict; }
    // The server refused the statement for want of a privilege: a table, column or function
    // the login may not use, or a server function's own check of the operator's right
    // (PostgreSQL's SQLSTATE 42501; an SQLite file has no such refusal).
    bool privilegeRefused() const { return m_native == QLatin1String("42501"); }
    // ValueTooLong: the column the value was meant for, as the statement spells it; empty when
    // not known.
    QString column() const { return m_column; }
    int adoNumber() const noexcept;
    const char* what() const noexcept override { return m_what.constData(); }

    static QString kindName(Kind kind);

private:
    Kind m_kind;
    Conflict m_conflict = NoConflict;
    QString m_text;
    QString m_native;
    QString m_column;
    QByteArray m_what;
};

// What a failure says of itself, for a window to show: a DbError's text, another exception's
// what().
QString failureText(const std::exception& e);

}   // namespace qorv
