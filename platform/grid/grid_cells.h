#pragma once

// The cell texts of one grid row packed into a single block of UTF-16 units: a
// header of the cells' end offsets followed by the texts one after another. A
// row costs one allocation instead of one per cell, and the block is a bare
// array behind one pointer (no string header, no terminator), which is what
// lets 100,000 rows of a dozen columns stay small. Trailing empty cells are not
// stored; an empty row holds no allocation at all.
//
// The header's first unit holds the number of cells. While the row's texts come
// to at most 255 units (a list's row of codes, names, dates and figures) it
// marks its second bit and each end offset takes one byte, two to a unit; up to
// 65,535 units each end offset takes one unit. A longer row (or one of 16,384
// cells or more) marks the first unit's top bit, keeps the count's high part
// there and its low part in the next unit, and takes two units an end offset.

#include <QStringView>

#include <algorithm>
#include <memory>
#include <vector>

namespace qorv::gridcells {

class PackedCells
{
public:
    // Number of stored cells (cells after them are empty).
    int size() const
    {
        if (!m_data)
            return 0;
        const char16_t first = m_data[0];
        if (form() == Form::Wide)
            return int((quint32(first & 0x7fff) << 16) | m_data[1]);
        return int(first & kCountBits);
    }

    QStringView text(int c) const
    {
        const int n = size();
        if (c < 0 || c >= n)
            return {};
        const Form f = form();
        const qsizetype base = headerSize(n, f);
        const quint32 start = c == 0 ? 0 : end(c - 1, f);
        return QStringView(m_data.get() + base + start, qsizetype(end(c, f) - start));
    }

    void set(int c, QStringView text)
    {
        if (c < 0)
            return;
        const int n = size();
        if (c >= n && text.isEmpty())
            return;
        std::vector<QStringView> parts(size_t(std::max(n, c + 1)));
        for (int i = 0; i < n; ++i)
            parts[size_t(i)] = this->text(i);
        parts[size_t(c)] = text;
        assign(parts);
    }

    // Keeps the first n cells.
    void truncate(int n)
    {
        if (n >= size())
            return;
        std::vector<QStringView> parts;
        for (int i = 0; i < n; ++i)
            parts.push_back(text(i));
        assign(parts);
    }

    // Moves cell `from` to index `to`, shifting the cells between.
    void move(int from, int to)
    {
        const int n = std::max(size(), std::max(from, to) + 1);
        if (from == to || size() <= std::min(from, to))
            return;
        std::vector<QStringView> parts(static_cast<size_t>(n));
        for (int i = 0; i < size(); ++i)
            parts[size_t(i)] = text(i);
        if (from < to)
            std::rotate(parts.begin() + from, parts.begin() + from + 1, parts.begin() + to + 1);
        else
            std::rotate(parts.begin() + to, parts.begin() + from, parts.begin() + from + 1);
        assign(parts);
    }

    // Replaces every cell; views may point into this row's own texts.
    template <typename Parts> void assign(const Parts& parts)
    {
        int n = int(std::size(parts));
        while (n > 0 && QStringView(parts[size_t(n - 1)]).isEmpty())
            --n;
        if (n == 0) {
            m_data.reset();
            return;
        }
        qsizetype total = 0;
        for (int i = 0; i < n; ++i)
            total += QStringView(parts[size_t(i)]).size();
        const Form f = total > 0xffff || n > kCountBits ? Form::Wide : total > 0xff ? Form::Units : Form::Bytes;
        // Written through one pointer: the header, then the texts.
        std::unique_ptr<char16_t[]> out(new char16_t[size_t(headerSize(n, f) + total)]);
        char16_t* p = out.get();
        quint32 upTo = 0;
        if (f == Form::Wide) {
            put(p, quint32(n) | 0x80000000u);
            for (int i = 0; i < n; ++i) {
                upTo += quint32(QStringView(parts[size_t(i)]).size());
                put(p + 2 + 2 * i, upTo);
            }
        } else if (f == Form::Bytes) {
            p[0] = char16_t(n | kBytesMark);
            p[headerSize(n, f) - 1] = 0;   // the last unit's second byte when the count is odd
            auto* ends = reinterpret_cast<unsigned char*>(p + 1);
            for (int i = 0; i < n; ++i) {
                upTo += quint32(QStringView(parts[size_t(i)]).size());
                ends[i] = static_cast<unsigned char>(upTo);
            }
        } else {
            p[0] = char16_t(n);
            for (int i = 0; i < n; ++i) {
                upTo += quint32(QStringView(parts[size_t(i)]).size());
                p[1 + i] = char16_t(upTo);
            }
        }
        p += headerSize(n, f);
        for (int i = 0; i < n; ++i) {
            const QStringView t(parts[size_t(i)]);
            std::copy_n(t.utf16(), t.size(), p);
            p += t.size();
        }
        m_data = std::move(out);
    }

private:
    // How the end offsets are kept: a byte each, a unit each, or two units each.
    enum class Form { Bytes, Units, Wide };
    static constexpr char16_t kBytesMark = 0x4000;
    static constexpr int kCountBits = 0x3fff;   // the count in the first unit of the two shorter forms

    Form form() const
    {
        const char16_t first = m_data[0];
        return (first & 0x8000) ? Form::Wide : (first & kBytesMark) ? Form::Bytes : Form::Units;
    }
    static qsizetype headerSize(int n, Form f)
    {
        switch (f) {
        case Form::Bytes: return 1 + (qsizetype(n) + 1) / 2;
        case Form::Units: return 1 + qsizetype(n);
        case Form::Wide: break;
        }
        return 2 + 2 * qsizetype(n);
    }
    // The end offset of cell c.
    quint32 end(int c, Form f) const
    {
        if (f == Form::Bytes)
            return reinterpret_cast<const unsigned char*>(m_data.get() + 1)[c];
        if (f == Form::Units)
            return m_data[size_t(1 + c)];
        const size_t i = 2 + 2 * size_t(c);
        return (quint32(m_data[i]) << 16) | m_data[i + 1];
    }
    static void put(char16_t* p, quint32 v)
    {
        p[0] = char16_t(v >> 16);
        p[1] = char16_t(v & 0xffff);
    }

    std::unique_ptr<char16_t[]> m_data;
};

}   // namespace qorv::gridcells
