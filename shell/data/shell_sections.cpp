/*
 * Answers the shell's navigation from one constant table and one database table. A section code
 * from the constant table selects menu rows, which come back as a flat list with each parent ahead
 * of its children. The code of a node in that list then leads to its function key.
 */
#include "shell/data/shell_sections.h"

#include "platform/db/connection.h"
#include "platform/db/record_set.h"
#include "platform/plugins/section_library.h"

#include <QSet>

namespace qorv::shell {

const std::array<SectionEntry, 7>& shellSections()
{
    static const std::array<SectionEntry, 7> sections = {{
        {QStringLiteral("公共资料"), QStringLiteral("33"), QStringLiteral("Rootvale"), kRootvaleClassId},
        {QStringLiteral("业务管理"), QStringLiteral("46"), QStringLiteral("Ordervale"), kOrdervaleClassId},
        {QStringLiteral("生产管理"), QStringLiteral("48"), QStringLiteral("Millvale"), kMillvaleClassId},
        {QStringLiteral("采购管理"), QStringLiteral("11"), QStringLiteral("Buyvale"), kBuyvaleClassId},
        {QStringLiteral("仓库管理"), QStringLiteral("12"), QStringLiteral("Stockvale"), kStockvaleClassId},
        {QStringLiteral("财务管理"), QStringLiteral("18"), QStringLiteral("Ledgervale"), kLedgervaleClassId},
        {QStringLiteral("系统管理"), QStringLiteral("98"), QStringLiteral("Gatevale"), kGatevaleClassId},
    }};
    return sections;
}

QVector<FunctionNode> sectionFunctionTree(Connection& conn, const QString& sectionCode)
{
    // For section "33" the bound pattern is "33%". The sort matters: the single pass below needs a
    // parent's row to arrive before its children's.
    const RecordSet rows = conn.query(QStringLiteral("SELECT gnbm, sjgnbm, gnmc, gnms, mjbz FROM Xt_xtgnb "
                                                     "WHERE gnbm LIKE ? AND MenuList = 1 ORDER BY gnbm"),
                                      {sectionCode + QLatin1Char('%')});
    QVector<FunctionNode> tree;
    if (rows.isEmpty())
        return tree;
    const auto node = [](const Row& r, const QString& code) {
        return FunctionNode {.code = code,
                             .parent = r.string(QStringLiteral("sjgnbm")).trimmed(),
                             .caption = r.string(QStringLiteral("gnmc")).trimmed(),
                             .description = r.string(QStringLiteral("gnms")).trimmed(),
                             .lastLevel = r.toBool(QStringLiteral("mjbz")),
                             .leaf = true};
    };
    // The root takes the section's code whatever its own gnbm says, so rows naming "33" as parent
    // attach to it. If the first row were "3301", rows under parent "3301" would be left out.
    FunctionNode root = node(rows.first(), sectionCode);
    root.parent.clear();
    tree << root;
    QSet<QString> filed {sectionCode};
    QSet<QString> parents;
    for (int i = 1; i < rows.count(); ++i) {
        const Row r = rows.row(i);
        const QString code = r.string(QStringLiteral("gnbm")).trimmed();
        FunctionNode n = node(r, code);
        if (!filed.contains(n.parent) || filed.contains(code))
            continue;
        filed.insert(code);
        parents.insert(n.parent);
        tree << n;
    }
    // Leaves can be settled only now, since children follow their parents. Rows that were skipped
    // never reached `parents`, so they don't stop a node being a leaf.
    for (FunctionNode& n : tree)
        n.leaf = !parents.contains(n.code);
    return tree;
}

std::optional<QString> functionKeyOf(Connection& conn, const QString& code)
{
    const RecordSet row = conn.query(QStringLiteral("SELECT gnsy FROM Xt_xtgnb WHERE gnbm = ?"), {code}, 1);
    if (row.isEmpty())
        return std::nullopt;
    // A row with a blank key gives an empty string, which is distinct from nullopt.
    return row.first().string(QStringLiteral("gnsy")).trimmed();
}

}   // namespace qorv::shell
