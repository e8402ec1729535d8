#pragma once

// Rows of the function tree Xt_xtgnb that come with every new account set.
//
// Codes: a section row carries the two-digit section code; folders add two
// characters, functions two more, and right keys that only guard actions
// inside a window (or open it under another key) hang under their function
// with two more. A row's parent is its code less the last two characters.
// Right-key rows are no menu entries but are shown in the rights trees, so
// the rights can be granted. Rows come in code order, so every parent
// precedes its children.
#include <QString>
#include <vector>

namespace qorv::account {

struct FunctionRow
{
    const char* gnbm;   // tree code
    QString parent;     // parent code, empty for a section row
    const char* gnmc;   // caption in the trees
    const char* gnsy;   // function key handed to the section library, "" for folders
    bool mjbz;          // true for a function (leaf)
    int menuList;       // 1: shown in the shell's and the console's tree
    int isRoleShow;     // 1: shown in the rights trees although not a menu entry
};

// One section of the navigator: its code, the caption of its tree root and
// the name of the section in gy_syscode.
struct SectionInfo
{
    const char* code;
    const char* caption;
    const char* sysCode;
};

// The seven sections in the order of the shell's caption column.
const std::vector<SectionInfo>& sections();

// Every function-tree row of the template, in code order.
std::vector<FunctionRow> functionRows();

}   // namespace qorv::account
