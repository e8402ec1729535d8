#pragma once

// The shell's sections and their function trees, as data: the seven sections of the caption
// column with the library that opens each one's functions, the rows of a section's function
// tree from the account set's function table (Xt_xtgnb), and the function key a tree row opens.
// It runs statements and shows nothing: the main window shows the tree and opens its leaves.
//
//   for (const qorv::shell::SectionEntry& s : qorv::shell::shellSections())
//       for (const qorv::shell::FunctionNode& n : qorv::shell::sectionFunctionTree(conn, s.code))
//           if (n.leaf)
//               if (const auto key = qorv::shell::functionKeyOf(conn, n.code))
//                   qorv::createSectionLibrary(s.classId).instance->Zxxymk(*key);

#include <QString>
#include <QVector>

#include <array>
#include <optional>

namespace qorv {
class Connection;
}

namespace qorv::shell {

struct SectionEntry
{
    QString caption;
    QString code;
    QString library;
    QString classId;
};

// The seven sections in the order of the caption column.
const std::array<SectionEntry, 7>& shellSections();

// One row of a section's function tree, its texts trimmed.
struct FunctionNode
{
    QString code;             // gnbm; the root's is the section's code, under which its rows are filed
    QString parent;           // sjgnbm
    QString caption;          // gnmc: what the tree shows
    QString description;      // gnms
    bool lastLevel = false;   // mjbz: the row's own mark of a function (its picture in the tree)
    bool leaf = true;         // no row of the tree below it: a function the tree opens
};

// The function tree of section `sectionCode` as the shell shows it: of the section's rows shown
// in the menu (MenuList = 1, code starting with the section's), by code, the first as the root,
// then every further row whose parent is already in the tree; a row whose parent is missing, or
// whose code repeats, is left out rather than breaking the tree. Empty when the section has no
// row. Throws DbError.
QVector<FunctionNode> sectionFunctionTree(Connection& conn, const QString& sectionCode);

// The function key (gnsy, trimmed) that tree row `code` opens; none when no row has the code.
// Throws DbError.
std::optional<QString> functionKeyOf(Connection& conn, const QString& code);

}   // namespace qorv::shell
