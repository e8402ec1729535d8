#pragma once

// The cell texts of one grid row packed into a single block of UTF-16 units: a
// header of the cells' end offsets followed by the texts one after another. A
// row costs one allocation instead of one per cell, and the block is a bare
// array behind one pointer (no string header, no terminator), which is what
// lets 100,000 rows of a dozen columns stay small. Trailing empty cells are not
// stored; an empty row holds no allocation at all.
//
// The header's first unit holds the number of cells, and each end offset takes
// one UTF-16 unit, as long as the row's texts come to fewer than 65,536 units
// (every row a list shows). A longer row (or one of more than 32,767 cells)
// marks the first unit's top bit, keeps the count's high part there and its low
// part in the next unit, and takes two units an end offset.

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
        return wide() ? int((quint32(first & 0x7fff) << 16) | m_data[1]) : int(first);
    }

    QStringView text(int c) const
    {
        const int n = size();
        if (c < 0 || c >= n)
            return {};
        const bool w = wide();
        const qsizetype base = headerSize(n, w);
        const quint32 start = c == 0 ? 0 : end(c - 1, w);
        return QStringView(m_data.get() + base + start, qsizetype(end(c, w) - start));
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
        const bool w = total > 0xffff || n > 0x7fff;
        // Written through one pointer: the header, then the texts.
        std::unique_ptr<char16_t[]> out(new char16_t[size_t(headerSize(n, w) + total)]);
        char16_t* p = out.get();
        quint32 upTo = 0;
        if (w) {
            put(p, quint32(n) | 0x80000000u);
            for (int i = 0; i < n; ++i) {
                upTo += quint32(QStringView(parts[size_t(i)]).size());
                put(p + 2 + 2 * i, upTo);
            }
        } else {
            p[0] = char16_t(n);
            for (int i = 0; i < n; ++i) {
                upTo += quint32(QStringView(parts[size_t(i)]).size());
                p[1 + i] = char16_t(upTo);
            }
        }
        p += headerSize(n, w);
        for (int i = 0; i < n; ++i) {
            const QStringView t(parts[size_t(i)]);
            std::copy_n(t.utf16(), t.size(), p);
            p += t.size();
        }
        m_data = std::move(out);
    }

private:
    bool wide() const { return (m_data[0] & 0x8000) != 0; }
    static qsizetype headerSize(int n, bool wide) { return wide ? 2 + 2 * qsizetype(n) : 1 + qsizetype(n); }
    // The end offset of cell c.
    quint32 end(int c, bool wide) const
    {
        if (!wide)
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
