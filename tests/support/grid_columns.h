#pragma once
// The texts of one column of a laid-out grid, data rows only, found by the
// column's key as the layout names it.

#include <QString>
#include <QStringList>

namespace qorv::test {

template <typename Grid> QStringList columnTexts(const Grid& g, const char* key)
{
    QStringList out;
    const int c = g.findColumn(QString::fromLatin1(key));
    for (int r = g.fixedRows(); r < g.rows(); ++r)
        out << g.textMatrix(r, c);
    return out;
}

}   // namespace qorv::test
