#pragma once

// The check every document store makes of the values it is about to write, before its
// transaction: a number must be finite and fit its column (a decimal's digits before the point,
// an integer's range), a text must hold no NUL and fit its column's length. The first value that
// does not gives a refusal whose kind is a value and whose message names the box it was typed in.
//
//   const QVector<qorv::WrittenValue> values{
//       {"备注", "Gy_InOutMain", "Remark", doc.header.remark},
//       {"数量", "Gy_InOutSub", "FactReceiptQuan", line.quantity, true},   // a negative one refused
//   };
//   if (const auto r = qorv::firstRefusedValue(values))
//       return refused(r->message);                                       // nothing written
//
// The columns are those of the account-set template; a table or column it lacks is checked for
// what every column needs (a finite number, a text without NUL).
#include <QString>
#include <QVariant>
#include <QVector>

#include <functional>
#include <optional>
#include <utility>

namespace qorv {

struct ColumnDef;

enum class ValueRefusalKind {
    None,
    NotFinite,      // NaN or infinite (also a typed number too long to be one, as 400 digits)
    OutOfRange,     // finite but beyond what its column holds
    Negative,       // below zero where the value may not be
    NulCharacter,   // a text holding the character NUL
    TooLong,        // a text longer than its column
};

struct WrittenValue
{
    WrittenValue(QString box, QString table, QString column, QVariant value, bool negativeRefused = false,
                 QString cell = QString())
        : box(std::move(box)), table(std::move(table)), column(std::move(column)), value(std::move(value)),
          negativeRefused(negativeRefused), cell(std::move(cell))
    { }

    QString box;     // the caption of the box or grid column, as the message names it
    QString table;   // where the value goes; empty: no column of the template
    QString column;
    QVariant value;
    bool negativeRefused = false;
    QString cell;   // the grid cell's layout code of a line's value; empty for a box
};

struct ValueRefusal
{
    ValueRefusalKind kind = ValueRefusalKind::None;
    QString box;
    QString column;
    QString message;   // as the window shows it
    QString cell;      // the WrittenValue's cell
    int line = 0;      // firstRefusedLine: the refused line, 1 for the first

    // A value that does not fit its column (not finite, beyond its range, too long), which the
    // documents whose own words say so for a line report as that line's overflow; a NUL or a
    // negative is said with the box named.
    bool overflows() const
    {
        return kind == ValueRefusalKind::NotFinite || kind == ValueRefusalKind::OutOfRange
            || kind == ValueRefusalKind::TooLong;
    }
};

// The kind of refusal of one value; None when it may be written.
ValueRefusalKind valueRefusalKind(const WrittenValue& value);

// The refusal of one value, or nothing when it may be written.
std::optional<ValueRefusal> refusedValue(const WrittenValue& value);

// The refusal of the first value that may not be written, or nothing.
std::optional<ValueRefusal> firstRefusedValue(const QVector<WrittenValue>& values);

// The refusal of the first line of `count` whose values (`valuesOf(index)`, index from 0) may
// not be written, its line and message set ("(第 3 条单据分录)-..."); nothing when all may.
std::optional<ValueRefusal> firstRefusedLine(int count, const std::function<QVector<WrittenValue>(int)>& valuesOf);

// The column of the template a value goes into, found once: a document's lines write the same
// columns, so their values are judged without a look-up of the column for each of them.
struct WrittenColumn
{
    WrittenColumn(const QString& table, const QString& column);
    const ColumnDef* def = nullptr;   // null: no column of the template
};

// What valueRefusalKind() says of a number or a text written into `column`.
ValueRefusalKind numberRefusalKind(double value, const WrittenColumn& column, bool negativeRefused = false);
ValueRefusalKind textRefusalKind(const QString& text, const WrittenColumn& column, bool negativeRefused = false);

// firstRefusedLine() for lines most of which pass: a line `passes(index)` says may be written
// is passed over without its values being made; the others are judged by `valuesOf` as there.
std::optional<ValueRefusal> firstRefusedLine(int count, const std::function<bool(int)>& passes,
                                             const std::function<QVector<WrittenValue>(int)>& valuesOf);

// The number a clerk typed into a number box, as a write takes it: the runtime's leading number
// (Val) of the text, with full-width digits, point and signs read as the ones they are, and a
// text naming a value that is not finite ("NaN", "inf", "Infinity", signed, in any case) read as
// that value, for the check above to refuse it rather than a write storing 0. A text holding a
// number the leading number does not read (digits of another script, or digits behind a sign or
// word it stops at) reads as NaN too: the clerk meant a number, and 0 is not it.
//   typedNumber("12.5abc") 12.5   typedNumber("１２") 12   typedNumber("abc") 0
//   typedNumber("NaN") NaN        typedNumber("-inf") -infinity
//   typedNumber("𝟏𝟐") NaN         typedNumber("−5") NaN (U+2212)   typedNumber("1٣") NaN
double typedNumber(const QString& typed);

// The value a column takes for a text, as an engine converts a text it is given: a column of
// numbers takes the number the whole text stands for (blanks around it aside; full-width digits,
// point and signs read as theirs), with no point in a column of whole numbers, finite and within
// the column's range: a double, or a qint64 for whole numbers; any other column takes the text
// as it is. Nothing when a column of numbers is given no such number ("12ab", "2.5" for a whole
// number, "7x", "1e400").
//   columnValueOfText("-4", whole numbers) -4   columnValueOfText(" 594.5 ", floating) 594.5
std::optional<QVariant> columnValueOfText(const QString& text, const WrittenColumn& column);

// The message of a refusal of `kind` for `box`; `limit` is the column's length (TooLong).
//   NotFinite, OutOfRange  "“数量”录入数据超出允许范围!"
//   Negative               "“数量”不能为负数!"
//   NulCharacter           "“备注”中含有不能保存的空字符!"
//   TooLong                "“备注”的内容太长,最多100个字符!"
QString valueRefusalText(ValueRefusalKind kind, const QString& box, int limit = 0);

}   // namespace qorv
