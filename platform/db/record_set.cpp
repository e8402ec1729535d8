#include "platform/db/record_set.h"

#include "platform/db/db_error.h"

#include <algorithm>

namespace qorv {

// ---------------------------------------------------------------- column names

namespace {

constexpr uint hashStart = 2166136261u;

inline uint fold(char16_t c)
{
    if (c < 128)
        return (c >= u'A' && c <= u'Z') ? uint(c) + 32 : uint(c);
    return uint(QChar::toCaseFolded(char32_t(c)));
}

inline uint mix(uint h, uint c) { return (h ^ c) * 16777619u; }

// A hash of the name that does not see letter case, computed without copying the name.
// False in *ok for a UTF-8 view with other than ASCII characters (hashed from a copy then).
uint foldedHash(QAnyStringView name, bool* ok)
{
    *ok = true;
    return name.visit([ok](auto view) -> uint {
        using View = decltype(view);
        uint h = hashStart;
        if constexpr (std::is_same_v<View, QStringView>) {
            for (const QChar c : view)
                h = mix(h, fold(c.unicode()));
        } else if constexpr (std::is_same_v<View, QLatin1StringView>) {
            for (const char c : view)
                h = mix(h, fold(char16_t(uchar(c))));
        } else {
            const auto* p = reinterpret_cast<const uchar*>(view.data());
            for (qsizetype i = 0; i < view.size(); ++i) {
                if (p[i] >= 0x80) {
                    *ok = false;
                    return 0;
                }
                h = mix(h, fold(char16_t(p[i])));
            }
        }
        return h;
    });
}

uint foldedHash(const QString& name)
{
    uint h = hashStart;
    for (const QChar c : name)
        h = mix(h, fold(c.unicode()));
    return h;
}

// The code unit at `i` of a view a QAnyStringView visits: a UTF-16 unit, or a byte of Latin-1 or
// UTF-8 (ASCII where it is below 128).
template <typename View> uint codeUnit(View view, qsizetype i)
{
    if constexpr (std::is_same_v<View, QStringView>)
        return view[i].unicode();
    else
        return uchar(view.data()[i]);
}

// Whether `name` is `column`, letter case aside. Qt's comparison folds the case of every
// character through a table, a good part of a long read's lookups by name: ASCII names, nearly
// all, are compared here, and anything else by Qt.
bool sameName(QAnyStringView name, const QString& column)
{
    const auto byQt = [&] { return QAnyStringView::compare(name, column, Qt::CaseInsensitive) == 0; };
    return name.visit([&](auto view) -> bool {
        if (view.size() != column.size())
            return byQt();
        const QChar* c = column.constData();
        for (qsizetype i = 0; i < view.size(); ++i) {
            const uint a = codeUnit(view, i);
            const uint b = c[i].unicode();
            if (a >= 128 || b >= 128)
                return byQt();
            if (fold(char16_t(a)) != fold(char16_t(b)))
                return false;
        }
        return true;
    });
}

// A name as its column's folded form holds it: each character folded as the hash folds it.
QString folded(const QString& name)
{
    QString f(name.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < name.size(); ++i)
        f[i] = QChar(char16_t(fold(name.at(i).unicode())));
    return f;
}

// The ASCII name `name` folded into `out` and its hash as foldedHash() makes it, in one pass;
// false when it does not fit or holds another character (found the general way then). The
// names a caller asks for are nearly all short ASCII words, asked for again on every row.
template <qsizetype N> bool foldedAscii(QAnyStringView name, char16_t (&out)[N], uint& hash)
{
    if (name.size() > N)
        return false;
    return name.visit([&](auto view) -> bool {
        uint h = hashStart;
        for (qsizetype i = 0; i < view.size(); ++i) {
            uint c = codeUnit(view, i);
            if (c >= 128)
                return false;
            c = fold(char16_t(c));
            out[i] = char16_t(c);
            h = mix(h, c);
        }
        hash = h;
        return true;
    });
}

bool hasOuterBlanks(QAnyStringView name)
{
    if (name.isEmpty())
        return false;
    return name.front().isSpace() || name.back().isSpace();
}

}   // namespace

ColumnNames::ColumnNames(const QStringList& names) : m_names(names)
{
    m_folded.reserve(names.size());
    for (const QString& name : names)
        m_folded << folded(name);
    uint size = 8;
    while (size < uint(names.size()) * 2)
        size *= 2;
    m_mask = size - 1;
    m_slots.fill(-1, int(size));
    for (int i = 0; i < names.size(); ++i) {
        uint slot = foldedHash(names.at(i)) & m_mask;
        bool taken = false;
        while (m_slots.at(int(slot)) >= 0) {
            if (sameName(names.at(m_slots.at(int(slot))), names.at(i))) {
                taken = true;   // the first column of a name is the one found
                break;
            }
            slot = (slot + 1) & m_mask;
        }
        if (!taken)
            m_slots[int(slot)] = i;
    }
}

int ColumnNames::probe(QAnyStringView name) const
{
    if (m_names.isEmpty())
        return -1;
    // An ASCII name is the column whose folded form it is, folded alike (one simple fold of
    // each character, as Qt's comparison without case makes; a column of other characters
    // folds to ASCII only where that comparison finds them equal too).
    char16_t ascii[64];
    uint asciiHash = 0;
    if (foldedAscii(name, ascii, asciiHash)) {
        const qsizetype n = name.size();
        for (uint slot = asciiHash & m_mask;; slot = (slot + 1) & m_mask) {
            const int i = m_slots.at(int(slot));
            if (i < 0)
                return -1;
            const QString& f = m_folded.at(i);
            if (f.size() == n && std::equal(ascii, ascii + n, reinterpret_cast<const char16_t*>(f.constData())))
                return i;
        }
    }
    bool ok = true;
    uint h = foldedHash(name, &ok);
    if (!ok)
        h = foldedHash(name.toString());
    for (uint slot = h & m_mask;; slot = (slot + 1) & m_mask) {
        const int i = m_slots.at(int(slot));
        if (i < 0)
            return -1;
        if (sameName(name, m_names.at(i)))
            return i;
    }
}

int ColumnNames::indexOf(QAnyStringView name) const
{
    const int i = probe(name);
    if (i >= 0 || !hasOuterBlanks(name))
        return i;
    return probe(name.toString().trimmed());
}

// ---------------------------------------------------------------- record set

namespace {

const std::shared_ptr<const ColumnNames>& noColumns()
{
    static const std::shared_ptr<const ColumnNames> none = std::make_shared<const ColumnNames>();
    return none;
}

}   // namespace

RecordSet::RecordSet() : m_columns(noColumns()) { }

RecordSet::RecordSet(QStringList columns, QVector<QVector<QVariant>> rows)
    : m_columns(std::make_shared<const ColumnNames>(columns)), m_rows(std::move(rows))
{ }

RecordSet::RecordSet(std::shared_ptr<const ColumnNames> columns, QVector<QVector<QVariant>> rows)
    : m_columns(columns ? std::move(columns) : noColumns()), m_rows(std::move(rows))
{ }

int RecordSet::requireColumn(QAnyStringView name) const
{
    const int i = m_columns->indexOf(name);
    if (i < 0)
        throw DbError(DbError::Other, QStringLiteral("The result has no column \"%1\".").arg(name.toString()));
    return i;
}

int Row::columnCount() const { return m_set->columnCount(); }
QString Row::columnName(int column) const { return m_set->columns().value(column); }
bool Row::hasColumn(QAnyStringView name) const { return m_set->columnIndex(name) >= 0; }

const QVariant& Row::cell(int column) const
{
    const QVector<QVariant>& r = m_set->rawRow(m_index);
    if (column < 0 || column >= r.size())
        throw DbError(DbError::Other, QStringLiteral("The result has no column number %1.").arg(column));
    return r.at(column);
}

QVariant Row::value(int column) const { return cell(column); }
QVariant Row::value(QAnyStringView name) const { return cell(m_set->requireColumn(name)); }
bool Row::isNull(int column) const { return cell(column).isNull(); }
bool Row::isNull(QAnyStringView name) const { return cell(m_set->requireColumn(name)).isNull(); }

namespace {

void putDigits(char16_t* out, int value, int width)
{
    for (int i = width - 1; i >= 0; --i) {
        out[i] = char16_t(u'0' + value % 10);
        value /= 10;
    }
}

// Writes "yyyy-MM-dd" into the 10 characters at out.
void putDate(char16_t* out, const QDate& d)
{
    putDigits(out, d.year(), 4);
    out[4] = u'-';
    putDigits(out + 5, d.month(), 2);
    out[7] = u'-';
    putDigits(out + 8, d.day(), 2);
}

QString dateText(const QDate& d)
{
    if (!d.isValid() || d.year() < 0 || d.year() > 9999)
        return d.toString(QStringLiteral("yyyy-MM-dd"));
    QString s(10, Qt::Uninitialized);
    putDate(reinterpret_cast<char16_t*>(s.data()), d);
    return s;
}

// "yyyy-MM-dd HH:mm:ss", as stored on SQLite.
QString dateTimeText(const QDateTime& dt)
{
    const QDate d = dt.date();
    if (!dt.isValid() || d.year() < 0 || d.year() > 9999)
        return dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    const QTime t = dt.time();
    QString s(19, Qt::Uninitialized);
    auto* p = reinterpret_cast<char16_t*>(s.data());
    putDate(p, d);
    p[10] = u' ';
    putDigits(p + 11, t.hour(), 2);
    p[13] = u':';
    putDigits(p + 14, t.minute(), 2);
    p[16] = u':';
    putDigits(p + 17, t.second(), 2);
    return s;
}

}   // namespace

QString variantToText(const QVariant& v)
{
    if (v.isNull())
        return QString();
    if (v.typeId() == QMetaType::QDateTime)
        return dateTimeText(v.toDateTime());
    if (v.typeId() == QMetaType::QDate)
        return dateText(v.toDate());
    return v.toString();
}

QString Row::string(int column) const { return variantToText(cell(column)); }

QString Row::string(QAnyStringView name) const { return string(m_set->requireColumn(name)); }

namespace {

// A field as a whole number: null is 0; a value the integer conversion
// refuses (a real, a text with a fraction) is cut down from its double.
template <typename T> T wholeNumber(const QVariant& v, T (QVariant::*convert)(bool*) const)
{
    if (v.isNull())
        return 0;
    bool ok = false;
    const T i = (v.*convert)(&ok);
    if (ok)
        return i;
    return T(v.toDouble());
}

}   // namespace

int Row::toInt(int column) const { return wholeNumber(cell(column), &QVariant::toInt); }
int Row::toInt(QAnyStringView name) const { return toInt(m_set->requireColumn(name)); }

qint64 Row::toInt64(int column) const { return wholeNumber<qint64>(cell(column), &QVariant::toLongLong); }
qint64 Row::toInt64(QAnyStringView name) const { return toInt64(m_set->requireColumn(name)); }

double Row::toDouble(int column) const
{
    const QVariant& v = cell(column);
    return v.isNull() ? 0.0 : v.toDouble();
}
double Row::toDouble(QAnyStringView name) const { return toDouble(m_set->requireColumn(name)); }

bool Row::toBool(QAnyStringView name) const { return toBool(m_set->requireColumn(name)); }
bool Row::toBool(int column) const { return variantToBool(cell(column)); }

bool variantToBool(const QVariant& v)
{
    if (v.isNull())
        return false;
    switch (v.typeId()) {
    case QMetaType::Bool: return v.toBool();
    case QMetaType::QString: {
        const QString s = v.toString().trimmed().toLower();
        if (s == QLatin1String("true"))
            return true;
        bool ok = false;
        const double d = s.toDouble(&ok);
        return ok && d != 0.0;
    }
    default: return v.toDouble() != 0.0;
    }
}

// ---------------------------------------------------------------- dates

namespace {

// Reads `count` digits at `p`; false when one is not a digit.
bool digits(const QChar* p, int count, int* out)
{
    int n = 0;
    for (int i = 0; i < count; ++i) {
        const char16_t c = p[i].unicode();
        if (c < u'0' || c > u'9')
            return false;
        n = n * 10 + (c - u'0');
    }
    *out = n;
    return true;
}

// The stored forms "yyyy-MM-dd", "yyyy-MM-dd HH:mm", "yyyy-MM-dd HH:mm:ss" and
// "yyyy-MM-dd HH:mm:ss.zzz" (also with "T"), read without Qt's format parser, which costs
// tens of microseconds a value. False for anything else.
bool parseStored(QStringView s, QDate* date, QTime* time, bool* hasTime)
{
    const qsizetype n = s.size();
    if (n != 10 && n != 16 && n != 19 && n != 23)
        return false;
    const QChar* p = s.data();
    int y, mo, d;
    if (!digits(p, 4, &y) || p[4] != u'-' || !digits(p + 5, 2, &mo) || p[7] != u'-' || !digits(p + 8, 2, &d))
        return false;
    *date = QDate(y, mo, d);
    if (!date->isValid())
        return false;
    *hasTime = n > 10;
    if (n == 10) {
        *time = QTime(0, 0);
        return true;
    }
    int h, mi, sec = 0, ms = 0;
    if ((p[10] != u' ' && p[10] != u'T') || !digits(p + 11, 2, &h) || p[13] != u':' || !digits(p + 14, 2, &mi))
        return false;
    if (n >= 19 && (p[16] != u':' || !digits(p + 17, 2, &sec)))
        return false;
    if (n == 23 && (p[19] != u'.' || !digits(p + 20, 3, &ms)))
        return false;
    *time = QTime(h, mi, sec, ms);
    return time->isValid();
}

QDateTime slowParse(const QString& s)
{
    static const char* const formats[] = {"yyyy-MM-dd HH:mm:ss",     "yyyy-MM-dd HH:mm:ss.zzz", "yyyy-MM-ddTHH:mm:ss",
                                          "yyyy-MM-ddTHH:mm:ss.zzz", "yyyy-MM-dd HH:mm",        "yyyy-MM-dd"};
    for (const char* f : formats) {
        const QDateTime dt = QDateTime::fromString(s, QLatin1String(f));
        if (dt.isValid())
            return dt;
    }
    return QDateTime::fromString(s, Qt::ISODate);
}

QStringView trimmedView(const QString& s) { return QStringView(s).trimmed(); }

}   // namespace

QDateTime variantToDateTime(const QVariant& v)
{
    if (v.isNull())
        return QDateTime();
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime();
    if (v.typeId() == QMetaType::QDate)
        return QDateTime(v.toDate(), QTime(0, 0));
    const QString text = v.toString();
    const QStringView s = trimmedView(text);
    if (s.isEmpty())
        return QDateTime();
    QDate date;
    QTime time;
    bool hasTime = false;
    if (parseStored(s, &date, &time, &hasTime))
        return QDateTime(date, time);
    return slowParse(s.toString());
}

QDate variantToDate(const QVariant& v) { return variantToDateTime(v).date(); }

QDate Row::date(QAnyStringView name) const { return date(m_set->requireColumn(name)); }
QDate Row::date(int column) const { return variantToDate(cell(column)); }
QDateTime Row::dateTime(QAnyStringView name) const { return variantToDateTime(cell(m_set->requireColumn(name))); }

QByteArray Row::bytes(QAnyStringView name) const
{
    const QVariant& v = cell(m_set->requireColumn(name));
    return v.isNull() ? QByteArray() : v.toByteArray();
}

}   // namespace qorv
