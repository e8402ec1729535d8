#pragma once

// Hierarchical codes cut into levels by a coding scheme (Gy_CodeScheme).
//
// A scheme is one character per level; the character's digit value is the
// level's length (a character that is not a digit counts 0 and is still a
// level). A code of level i is exactly as long as the sum of the first i
// lengths; its parent is the code less its last level.
//
//   const QString scheme = ReadCodeScheme(conn, "Gy_Depar").value_or(QString());
//   CodeCheck c = CheckHierarchicalCode(typed, scheme, [&](const QString& p) { return listed(p); });
//   if (!c.ok) { showError(c.message); return; }
//   insert(code, c.parent, c.level);

#include <QString>
#include <QVariant>

#include <functional>
#include <optional>

namespace qorv {

class Connection;

struct CodeCheck
{
    bool ok = false;
    int level = 0;     // 1 for a first-level code
    QString parent;    // empty for a first-level code
    QString message;   // why the code was refused
    // A code whose parent is not there: the caller forgets the parent it kept.
    bool noParent = false;
};

// Message texts of the rules.
QString illegalCodeText();     // "非法编码方式!  "
QString noParentText();        // "没有上级编码!  "
QString tooManyLevelsText();   // "编码方案的级数不能大于最大级数!"
QString tooLongSchemeText();   // "编码方案各级长度之和不能大于最大长度!"

// The level lengths of a scheme (trimmed first).
QVector<int> schemeLevels(const QString& scheme);

// The place a scheme gives a code (trimmed), without asking whether its
// parent exists: the level is the first running total equal to the code's
// length and the parent the code less that level's part (empty at level 1).
// Refused ("非法编码方式!  ") when no level fits. A delete finds by it the
// parent whose last child goes.
CodeCheck PlaceOfCode(const QString& code, const QString& scheme);

// Tests a code (trimmed) against a scheme (trimmed): its level is the first
// running total equal to its length; below the first level its parent must
// pass `parentExists`.
CodeCheck CheckHierarchicalCode(const QString& code, const QString& scheme,
                                const std::function<bool(const QString& parent)>& parentExists);

// The limits of a scheme being edited: level count, then total length; an
// empty or non-numeric limit counts as 0. Empty when the scheme keeps both,
// else the message of the first limit it breaks.
QString CheckCodeScheme(const QString& scheme, const QVariant& maxLevel, const QVariant& maxLength);

// The trimmed scheme of a code kind (item codes compare without regard to
// case); nothing when the kind has no row.
// Throws DbError.
std::optional<QString> ReadCodeScheme(Connection& conn, const QString& kind);

// The scheme drawn as stars, one group per level: "223" → "** ** ***".
QString schemeStars(const QString& scheme);

}   // namespace qorv
