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
// A member is a text (QString), a number (double), a whole number (int), a flag (bool), a date
// (QDate) or bytes (QByteArray); read as Row's typed reads give them.

#include "platform/db/record_set.h"

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <QVector>

#include <initializer_list>
#include <type_traits>
#include <variant>

namespace qorv {

template <class T> class ColumnField
{
public:
    template <class V> ColumnField(const char* column, V T::*member) : column_(column), member_(member) { }

    const char* column() const { return column_; }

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
    template <class V> V valueOf(const Row& r) const
    {
        if constexpr (std::is_same_v<V, QString>)
            return r.string(column_).trimmed();
        else if constexpr (std::is_same_v<V, double>)
            return r.toDouble(column_);
        else if constexpr (std::is_same_v<V, int>)
            return r.toInt(column_);
        else if constexpr (std::is_same_v<V, bool>)
            return r.toBool(column_);
        else if constexpr (std::is_same_v<V, QDate>)
            return r.date(column_);
        else
            return r.bytes(column_);
    }

    static QVariant written(const QString& v) { return QVariant(v.trimmed()); }
    static QVariant written(double v) { return QVariant(v); }
    static QVariant written(int v) { return QVariant(v); }
    static QVariant written(bool v) { return QVariant(v ? 1 : 0); }
    static QVariant written(const QDate& v) { return QVariant(v); }
    static QVariant written(const QByteArray& v)
    {
        return v.isEmpty() ? QVariant(QMetaType(QMetaType::QByteArray)) : QVariant(v);
    }

    const char* column_;
    std::variant<QString T::*, double T::*, int T::*, bool T::*, QDate T::*, QByteArray T::*> member_;
};

template <class T> class ColumnFields
{
public:
    ColumnFields(std::initializer_list<ColumnField<T>> fields) : fields_(fields) { }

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
