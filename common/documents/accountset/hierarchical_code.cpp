/*
 * Reads a scheme as a row of level lengths and fits codes to their running totals.
 * CheckHierarchicalCode takes the place found by PlaceOfCode and adds the parent test, which the
 * caller supplies as a callback. Only ReadCodeScheme queries the database; the rest work on the
 * texts passed in and keep no state.
 */
#include "common/documents/accountset/hierarchical_code.h"

#include "platform/db/connection.h"

namespace qorv {

QString illegalCodeText() { return QStringLiteral("非法编码方式!  "); }
QString noParentText() { return QStringLiteral("没有上级编码!  "); }
QString tooManyLevelsText() { return QStringLiteral("编码方案的级数不能大于最大级数!"); }
QString tooLongSchemeText() { return QStringLiteral("编码方案各级长度之和不能大于最大长度!"); }

QVector<int> schemeLevels(const QString& scheme)
{
    QVector<int> levels;
    for (const QChar ch : scheme.trimmed())
        levels.append(ch >= QLatin1Char('0') && ch <= QLatin1Char('9') ? ch.unicode() - '0' : 0);
    return levels;
}

CodeCheck PlaceOfCode(const QString& code, const QString& scheme)
{
    CodeCheck r;
    const QString c = code.trimmed();
    const QVector<int> levels = schemeLevels(scheme);
    int total = 0;
    for (int i = 0; i < levels.size(); ++i) {
        total += levels[i];
        // Scheme "223" gives totals 2, 4 and 7: "0102" is level 2 with parent "01", while a code
        // of 5 characters matches none. A level of length 0 repeats the total before it, so the
        // earlier level wins.
        if (total == c.size()) {
            r.ok = true;
            r.level = i + 1;
            if (i > 0)
                r.parent = c.left(total - levels[i]);
            return r;
        }
    }
    r.message = illegalCodeText();
    return r;
}

CodeCheck CheckHierarchicalCode(const QString& code, const QString& scheme,
                                const std::function<bool(const QString& parent)>& parentExists)
{
    CodeCheck r = PlaceOfCode(code, scheme);
    if (!r.ok || r.level == 1)
        return r;
    // Without a callback a code below the first level is refused too. The refusal starts from a
    // fresh CodeCheck, so the level and parent found above do not go out with it.
    if (!parentExists || !parentExists(r.parent)) {
        CodeCheck refused;
        refused.message = noParentText();
        refused.noParent = true;
        return refused;
    }
    return r;
}

namespace {
int limit(const QVariant& v)
{
    bool ok = false;
    const double d = v.toString().trimmed().toDouble(&ok);
    // The fraction is cut, not rounded: "3.9" gives 3.
    return ok ? int(d) : 0;
}
}   // namespace

QString CheckCodeScheme(const QString& scheme, const QVariant& maxLevel, const QVariant& maxLength)
{
    const QVector<int> levels = schemeLevels(scheme);
    if (levels.size() > limit(maxLevel))
        return tooManyLevelsText();
    int total = 0;
    for (int l : levels)
        total += l;
    if (total > limit(maxLength))
        return tooLongSchemeText();
    return {};
}

std::optional<QString> ReadCodeScheme(Connection& conn, const QString& kind)
{
    const RecordSet rs =
        conn.query(QStringLiteral("SELECT codescheme FROM Gy_CodeScheme WHERE UPPER(ItemCode) = UPPER(?)"), {kind});
    // A kind without a row stays distinct from one whose scheme is blank, which gives an empty
    // string.
    if (rs.isEmpty())
        return std::nullopt;
    return rs.first().string("codescheme").trimmed();
}

QString schemeStars(const QString& scheme)
{
    QString out;
    for (int l : schemeLevels(scheme))
        out += QString(l, QLatin1Char('*')) + QLatin1Char(' ');
    return out.trimmed();
}

}   // namespace qorv
