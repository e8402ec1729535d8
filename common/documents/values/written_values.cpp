/*
 * Judges values before they are written, against the column definitions of the account template,
 * and reads typed text into numbers. A WrittenValue is first reduced to a refusal kind, then
 * refusedValue() adds the message and firstRefusedLine() the line number. The WrittenColumn calls
 * run the same checks with the column looked up beforehand. Without a column definition, only the
 * checks that need none remain: finite, not negative where that is refused, and no NUL character.
 */
#include "common/documents/values/written_values.h"

#include "common/documents/values/line_prefix.h"
#include "database/account/account_template.h"
#include "platform/compat/number_entry.h"
#include "platform/compat/numbers.h"
#include "platform/db/db_error.h"
#include "platform/db/table_def.h"

#include <QRegularExpression>
#include <QSet>

#include <cmath>
#include <limits>

namespace qorv {

namespace {

// Bool is not in the set, so a bool value is passed without a check by valueRefusalKind().
bool isNumberType(int typeId)
{
    static const QSet<int> numbers {QMetaType::Double,   QMetaType::Float,     QMetaType::Int,   QMetaType::UInt,
                                    QMetaType::LongLong, QMetaType::ULongLong, QMetaType::Short, QMetaType::UShort,
                                    QMetaType::Long,     QMetaType::ULong};
    return numbers.contains(typeId);
}

bool isNumberColumn(ColumnType t)
{
    return t == ColumnType::Identity || t == ColumnType::Int || t == ColumnType::BigInt || t == ColumnType::SmallInt
        || t == ColumnType::Bit || t == ColumnType::Decimal || t == ColumnType::Float;
}

bool isLimitedText(ColumnType t)
{
    return t == ColumnType::Char || t == ColumnType::Varchar || t == ColumnType::NVarchar;
}

// Whether a finite number fits its column as the engines store it: a decimal rounded to its
// scale keeps at most precision - scale digits before the point; integers round to their range.
bool fitsColumn(double v, const ColumnDef& c)
{
    switch (c.type) {
    case ColumnType::Decimal: {
        const int whole = c.length - c.scale;
        // For length 10 and scale 2 the bound is 100000000 - 0.005: 99999999.994 still rounds to
        // 99999999.99 and fits, whereas a value at the bound would round up to a ninth digit
        // before the point.
        return std::fabs(v) < std::pow(10.0, whole) - 0.5 * std::pow(10.0, -c.scale);
    }
    case ColumnType::Identity:
    // The test is on the rounded value, so 2147483647.4 fits and 2147483647.5 does not.
    case ColumnType::Int: return std::round(v) >= -2147483648.0 && std::round(v) <= 2147483647.0;
    case ColumnType::SmallInt:
    case ColumnType::Bit: return std::round(v) >= -32768.0 && std::round(v) <= 32767.0;
    // Kept a little below 2^63 (about 9.22e18), because doubles of that size are too coarse to
    // test the exact limit.
    case ColumnType::BigInt: return std::fabs(v) < 9.2e18;
    default: return true;
    }
}

ValueRefusalKind numberRefusal(double v, const ColumnDef* c, bool negativeRefused)
{
    // This must come first: a Float column accepts whatever fitsColumn() is given, so infinity
    // would otherwise pass. Range comes before sign, so a negative number that is also too large
    // is reported as out of range.
    if (!std::isfinite(v))
        return ValueRefusalKind::NotFinite;
    if (c && !fitsColumn(v, *c))
        return ValueRefusalKind::OutOfRange;
    if (negativeRefused && v < 0)
        return ValueRefusalKind::Negative;
    return ValueRefusalKind::None;
}

ValueRefusalKind textRefusal(const QString& text, const ColumnDef* c)
{
    if (text.contains(QChar(0)))
        return ValueRefusalKind::NulCharacter;
    // size() counts UTF-16 units, so a character outside the basic plane uses up two of the
    // column's length.
    if (c && isLimitedText(c->type) && text.size() > c->length)
        return ValueRefusalKind::TooLong;
    return ValueRefusalKind::None;
}

ValueRefusalKind textValueRefusal(const QString& text, const ColumnDef* c, bool negativeRefused)
{
    if (c && isNumberColumn(c->type)) {
        // A number kept as its typed text: judged as the number the text reads as.
        bool ok = false;
        // Text that does not read as a number falls through to textRefusal(), which for a number
        // column looks only for a NUL character. "nan" and "inf" do read as numbers here and are
        // refused as not finite.
        const double n = text.trimmed().toDouble(&ok);
        if (ok)
            return numberRefusal(n, c, negativeRefused);
    }
    return textRefusal(text, c);
}

const ColumnDef* columnOf(const WrittenValue& v)
{
    return v.table.isEmpty() ? nullptr : account::templateColumn(v.table, v.column);
}

}   // namespace

ValueRefusalKind valueRefusalKind(const WrittenValue& value)
{
    const QVariant& v = value.value;
    // A missing value is not refused here, so whether a column must be filled has to be checked
    // elsewhere.
    if (!v.isValid() || v.isNull())
        return ValueRefusalKind::None;
    const ColumnDef* c = columnOf(value);
    if (isNumberType(v.typeId()))
        return numberRefusal(v.toDouble(), c, value.negativeRefused);
    // Other types, such as dates and byte arrays, are passed without a check.
    if (v.typeId() != QMetaType::QString)
        return ValueRefusalKind::None;
    return textValueRefusal(v.toString(), c, value.negativeRefused);
}

std::optional<ValueRefusal> refusedValue(const WrittenValue& value)
{
    const ValueRefusalKind kind = valueRefusalKind(value);
    if (kind == ValueRefusalKind::None)
        return std::nullopt;
    // The column is looked up again only for a refused value. The limit is filled for TooLong
    // alone, and the line stays 0 until firstRefusedLine() sets it.
    const ColumnDef* c = columnOf(value);
    const int limit = kind == ValueRefusalKind::TooLong && c ? c->length : 0;
    return ValueRefusal {kind, value.box, value.column, valueRefusalText(kind, value.box, limit), value.cell, 0};
}

std::optional<ValueRefusal> firstRefusedValue(const QVector<WrittenValue>& values)
{
    for (const WrittenValue& v : values)
        if (auto r = refusedValue(v))
            return r;
    return std::nullopt;
}

QString valueRefusalText(ValueRefusalKind kind, const QString& box, int limit)
{
    const QString named = QStringLiteral("“%1”").arg(box);
    switch (kind) {
    case ValueRefusalKind::None: return QString();
    case ValueRefusalKind::NotFinite:
    case ValueRefusalKind::OutOfRange: return named + QStringLiteral("录入数据超出允许范围!");
    case ValueRefusalKind::Negative: return named + QStringLiteral("不能为负数!");
    case ValueRefusalKind::NulCharacter: return named + QStringLiteral("中含有不能保存的空字符!");
    case ValueRefusalKind::TooLong: return DbError::valueTooLongText(box, limit);
    }
    return QString();
}

std::optional<ValueRefusal> firstRefusedLine(int count, const std::function<QVector<WrittenValue>(int)>& valuesOf)
{
    return firstRefusedLine(
        count, [](int) { return false; }, valuesOf);
}

// Looks the column up once, for callers that test many values against it; an empty table name
// leaves `def` null.
WrittenColumn::WrittenColumn(const QString& table, const QString& column)
    : def(table.isEmpty() ? nullptr : account::templateColumn(table, column))
{ }

ValueRefusalKind numberRefusalKind(double value, const WrittenColumn& column, bool negativeRefused)
{
    return numberRefusal(value, column.def, negativeRefused);
}

ValueRefusalKind textRefusalKind(const QString& text, const WrittenColumn& column, bool negativeRefused)
{
    return textValueRefusal(text, column.def, negativeRefused);
}

std::optional<ValueRefusal> firstRefusedLine(int count, const std::function<bool(int)>& passes,
                                             const std::function<QVector<WrittenValue>(int)>& valuesOf)
{
    for (int i = 0; i < count; ++i)
        if (!passes(i))
            if (auto r = firstRefusedValue(valuesOf(i))) {
                r->line = i + 1;
                r->message = refusedLinePrefix(i + 1) + r->message;
                return r;
            }
    return std::nullopt;
}

namespace {

bool asciiDigit(char32_t c) { return c >= U'0' && c <= U'9'; }

// Whether `t` (its full-width forms read as their own) holds a number the old runtime's reading
// does not see: a digit or other number of another script (𝟏, ٣, ①, ½), or digits behind a
// sign or word that its leading number does not take ("−5" with the minus sign U+2212, "元5").
bool holdsUnreadNumber(const QString& t)
{
    bool digits = false;
    // Walks whole code points, because a digit such as 𝟏 takes two UTF-16 units and neither half
    // counts as a number by itself.
    for (const char32_t c : t.toUcs4()) {
        if (asciiDigit(c))
            digits = true;
        else if (QChar::isNumber(c))
            return true;
    }
    // Text without any digit hides no number; typedNumber() goes on to handle it.
    if (!digits)
        return false;
    // Where the leading number begins: blanks, one sign, blanks, a point, blanks; "&" is the
    // runtime's radix form.
    const auto blank = [&](qsizetype i) { return t.at(i) == u' ' || t.at(i) == u'\t' || t.at(i) == u'\n'; };
    qsizetype i = 0;
    const auto skipBlanks = [&] {
        while (i < t.size() && blank(i))
            ++i;
    };
    skipBlanks();
    if (i < t.size() && t.at(i) == u'&')
        return false;
    if (i < t.size() && (t.at(i) == u'-' || t.at(i) == u'+'))
        ++i;
    skipBlanks();
    if (i < t.size() && t.at(i) == u'.')
        ++i;
    skipBlanks();
    // "- .5" reaches a digit here and is readable, as is "5元"; "元5" stops at the word, so its
    // digit would go unread.
    return !(i < t.size() && asciiDigit(t.at(i).unicode()));
}

}   // namespace

double typedNumber(const QString& typed)
{
    const QString t = numberEntryText(typed);
    // NaN makes the later check refuse the entry as not finite, so a number that was only partly
    // understood is not stored as something else.
    if (holdsUnreadNumber(t))
        return std::numeric_limits<double>::quiet_NaN();
    // The sign is split off only to recognise the words, so "- inf" gives minus infinity; Val()
    // below still gets the full text with its sign.
    QStringView word = QStringView(t).trimmed();
    const bool negative = word.startsWith(u'-');
    if (negative || word.startsWith(u'+'))
        word = word.mid(1).trimmed();
    if (word.compare(u"nan", Qt::CaseInsensitive) == 0)
        return std::numeric_limits<double>::quiet_NaN();
    if (word.compare(u"inf", Qt::CaseInsensitive) == 0 || word.compare(u"infinity", Qt::CaseInsensitive) == 0)
        return negative ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
    return Val(t);
}

std::optional<QVariant> columnValueOfText(const QString& text, const WrittenColumn& column)
{
    const ColumnDef* c = column.def;
    // Text for a text column or an unknown one comes back unchanged, with neither length nor NUL
    // checked.
    if (!c || !isNumberColumn(c->type))
        return QVariant(text);
    const bool whole = c->type != ColumnType::Decimal && c->type != ColumnType::Float;
    static const QRegularExpression wholeNumber(QStringLiteral("^[+-]?[0-9]+$"));
    static const QRegularExpression decimalNumber(
        QStringLiteral("^[+-]?([0-9]+[.]?[0-9]*|[.][0-9]+)([eE][+-]?[0-9]+)?$"));
    const QString t = numberEntryText(text).trimmed();
    if (!(whole ? wholeNumber : decimalNumber).match(t).hasMatch())
        return std::nullopt;
    bool ok = false;
    if (whole) {
        const qint64 n = t.toLongLong(&ok);
        // The pattern checks only the form: "40000" matches, but for a SmallInt column it is out
        // of range and gives nothing.
        if (!ok || numberRefusal(double(n), c, false) != ValueRefusalKind::None)
            return std::nullopt;
        return QVariant(n);
    }
    // The value is returned as read, not rounded to the column's scale. "1e400" matches the
    // pattern but overflows a double and gives nothing.
    const double v = t.toDouble(&ok);
    if (!ok || numberRefusal(v, c, false) != ValueRefusalKind::None)
        return std::nullopt;
    return QVariant(v);
}

}   // namespace qorv
