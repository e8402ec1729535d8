/*
 * Turns the compact texts that describe a table into column settings and rows of cells. The two
 * parsers share no state: parseTableFormat reports bad input through the error field of its
 * result, while splitTableText accepts any text.
 */
#include "platform/print/table_format.h"

#include <cmath>

namespace qorv {

TableFormat parseTableFormat(const QString& format)
{
    TableFormat out;
    QString spec = format;
    spec.remove(QLatin1Char(' '));
    // A trailing ";" or "|" ends the last column and opens no new one.
    while (spec.endsWith(QLatin1Char(';')) || spec.endsWith(QLatin1Char('|')))
        spec.chop(1);
    // A text of nothing but spaces and separators gives no columns and no error.
    if (spec.isEmpty())
        return out;
    spec.replace(QLatin1Char(';'), QLatin1Char('|'));
    const QStringList parts = spec.split(QLatin1Char('|'));
    for (int i = 0; i < parts.size(); ++i) {
        const QString& p = parts[i];
        TableColumn col;
        int k = 0;
        bool alignSeen = false;
        // Modifiers are read in any order up to the first other character. Of "+" and "=" the
        // later one wins, as each resets the other's flag.
        for (; k < p.size(); ++k) {
            const QChar c = p[k];
            if (c == QLatin1Char('+')) {
                col.singleLine = true;
                col.wrap = false;
            } else if (c == QLatin1Char('=')) {
                col.wrap = true;
                col.singleLine = false;
            } else if (c == QLatin1Char('~')) {
                col.alignTop = true;
            } else if (c == QLatin1Char('<') || c == QLatin1Char('>') || c == QLatin1Char('^')) {
                if (alignSeen) {
                    // On an error the columns read before the bad one stay in the result, so
                    // callers must check ok() before using them.
                    out.error = QStringLiteral("column %1: more than one alignment in \"%2\"").arg(i + 1).arg(p);
                    return out;
                }
                alignSeen = true;
                col.align = c == QLatin1Char('<') ? Qt::AlignLeft
                    : c == QLatin1Char('>')       ? Qt::AlignRight
                                                  : Qt::AlignHCenter;
            } else {
                break;
            }
        }
        // In "+>800" the loop stops at k = 2 and "800" is left. An empty inner part, as in
        // "100||200", makes a column of automatic width.
        const QString number = p.mid(k);
        if (number.isEmpty()) {
            col.autoWidth = true;
        } else {
            bool ok = false;
            const double w = number.toDouble(&ok);
            if (!ok || !std::isfinite(w) || w < 0) {
                out.error = QStringLiteral("column %1: \"%2\" is not a width").arg(i + 1).arg(p);
                return out;
            }
            col.width = w;
        }
        out.columns.push_back(col);
    }
    return out;
}

std::vector<QStringList> splitTableText(const QString& text)
{
    std::vector<QStringList> rows;
    if (text.isEmpty())
        return rows;
    QStringList lines = text.split(QLatin1Char(';'));
    // "a|b;c;" splits into "a|b", "c" and an empty end, which is dropped, leaving rows of two
    // cells and one. Rows are not padded to equal length.
    if (text.endsWith(QLatin1Char(';')))
        lines.removeLast();
    rows.reserve(size_t(lines.size()));
    for (const QString& line : lines)
        rows.push_back(line.split(QLatin1Char('|')));
    return rows;
}

}   // namespace qorv
