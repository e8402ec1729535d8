#pragma once

// The fields of a struct kept in the columns of one row, as a table: each entry names its column
// and the member it fills, so one loop reads a row into the struct and one loop gives the values
// a save binds, in the table's order.
//
//   using H = OrderHeader;
//   static const qorv::ColumnFields<H> fields = {{"scdh", &H::scdh}, {"kdrq", &H::kdrq}, {"yjsl", &H::yjsl}};
//   H h;
//   fields.read(row, h);          // texts trimmed; a column the row lacks throws DbError
//   fields.readPresent(row, h);   // a column the row lacks leaves its member as it is
//   conn.exec(insert, fields.values(h));   // texts trimmed, flags 1 or 0, empty bytes NULL
//
// A member is a text (QString), a number (double), a whole number (int, qint64), a flag (bool),
// a date (QDate) or bytes (QByteArray); read as Row's typed reads give them. A text read and
// written as stored, blanks and all, says so in its entry, or a table whose texts mostly are so
// says it first and names the trimmed ones:
//
//   {"Remark", &H::remark, qorv::ColumnText::AsStored}
//   static const auto steps = qorv::ColumnFields<S> {{"gxmc", &S::gxmc}, {"bz", &S::bz, qorv::ColumnText::Trimmed}}
//                                 .withTexts(qorv::ColumnText::AsStored);

#include "platform/db/record_set.h"

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <QVector>

#include <initializer_list>
#include <optional>
#include <type_traits>
#include <variant>

namespace qorv {

// How a text column is read and written: trimmed, or as it is stored.
enum class ColumnText { Trimmed, AsStored };

template <class T> class ColumnField
{
public:
    template <class V> ColumnField(const char* column, V T::*member) : column_(column), member_(member) { }
    template <class V>
    ColumnField(const char* column, V T::*member, ColumnText text) : column_(column), member_(member), text_(text)
    { }

    const char* column() const { return column_; }

    // A text whose entry named no way takes the table's.
    void textsByDefault(ColumnText text)
    {
        if (!text_)
            text_ = text;
    }

    // The column's value of `r` into the member of `into`.
    void read(const Row& r, T& into) const
    {
        std::visit([&](auto member) { into.*member = valueOf<std::decay_t<decltype(into.*member)>>(r); }, member_);
    }

    // The member's value as a save binds it.
    QVariant value(const T& from) const
    {
        return std::visit([&](auto member) { return written(from.*member); }, member_);
    }

private:
    bool trimmed() const { return text_.value_or(ColumnText::Trimmed) == ColumnText::Trimmed; }

    template <class V> V valueOf(const Row& r) const
    {
        if constexpr (std::is_same_v<V, QString>)
            return trimmed() ? r.string(column_).trimmed() : r.string(column_);
        else if constexpr (std::is_same_v<V, double>)
            return r.toDouble(column_);
        else if constexpr (std::is_same_v<V, int>)
            return r.toInt(column_);
        else if constexpr (std::is_same_v<V, qint64>)
            return r.toInt64(column_);
        else if constexpr (std::is_same_v<V, bool>)
            return r.toBool(column_);
        else if constexpr (std::is_same_v<V, QDate>)
            return r.date(column_);
        else
            return r.bytes(column_);
    }

    QVariant written(const QString& v) const { return QVariant(trimmed() ? v.trimmed() : v); }
    static QVariant written(double v) { return QVariant(v); }
    static QVariant written(int v) { return QVariant(v); }
    static QVariant written(qint64 v) { return QVariant(v); }
    static QVariant written(bool v) { return QVariant(v ? 1 : 0); }
    static QVariant written(const QDate& v) { return QVariant(v); }
    static QVariant written(const QByteArray& v)
    {
        return v.isEmpty() ? QVariant(QMetaType(QMetaType::QByteArray)) : QVariant(v);
    }

    const char* column_;
    std::variant<QString T::*, double T::*, int T::*, qint64 T::*, bool T::*, QDate T::*, QByteArray T::*> member_;
    std::optional<ColumnText> text_;
};

template <class T> class ColumnFields
{
public:
    ColumnFields(std::initializer_list<ColumnField<T>> fields) : fields_(fields) { }

    // The table whose entries that name no way read and write their texts as `texts` says.
    ColumnFields withTexts(ColumnText texts) const
    {
        ColumnFields out = *this;
        for (ColumnField<T>& f : out.fields_)
            f.textsByDefault(texts);
        return out;
    }

    // Every field from `r`.
    void read(const Row& r, T& into) const
    {
        for (const ColumnField<T>& f : fields_)
            f.read(r, into);
    }

    // The fields whose column `r` has.
    void readPresent(const Row& r, T& into) const
    {
        for (const ColumnField<T>& f : fields_)
            if (r.hasColumn(f.column()))
                f.read(r, into);
    }

    QVariantList values(const T& from) const
    {
        QVariantList out;
        out.reserve(fields_.size());
        for (const ColumnField<T>& f : fields_)
            out << f.value(from);
        return out;
    }

    QStringList columns() const
    {
        QStringList out;
        out.reserve(fields_.size());
        for (const ColumnField<T>& f : fields_)
            out << QString::fromLatin1(f.column());
        return out;
    }

private:
    QVector<ColumnField<T>> fields_;
};

}   // namespace qorv
