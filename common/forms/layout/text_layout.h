#pragma once

// Header-box layouts from the layout table Xt_text_input.
//
// The header of a card, document or condition dialog is a set of text boxes,
// one row of Xt_text_input per box, grouped by Text_Group_Code and numbered by
// text_index. LoadTextLayout reads one group into a TextLayout: per box index
// from 0 to the highest text_index, the box's flags, numbers and texts. It
// touches no control; HeaderBoxPanel (header_box_panel.h) builds and drives
// the boxes from it.
//
//   TextLayout layout = LoadTextLayout(conn, "Gy_Department");
//   for (int i = 0; i <= layout.boxCount; ++i)
//       if (layout.hasBox(i)) box[i]->setMaxLength(layout.box(i).TextLength);

#include <QHash>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QVector>

class QWidget;

namespace qorv {

class Connection;
class FTextBox;

struct HeaderBoxLayout
{
    // Flags (false when empty).
    bool HelpFlag = false;       // the box has a lookup
    bool HelpManuFlag = false;   // the form placed the box's lookup button itself
    bool Visible = false;
    bool Enabled = false;

    // Numbers (0 when empty). Positions and sizes in twips.
    int DataType = 0;        // key filter and clean-up by data type
    int HelpType = 0;        // 0 code lookup, 1 calendar, 2 the library's own
    int ShowCodeName = 0;    // 1: the box shows the name and keeps the code in its tag
    int JudgeType = 0;       // 1 stored check query, 2 date, 3 coding scheme
    int TextLength = 0;      // longest text, 0 no limit
    int IntLength = 0;       // whole-part digits of a number box
    int DeciLength = 0;      // decimals of a number box
    int NotAllowEmpty = 0;   // 1 must be filled, 2 must not be zero (at saving)
    int JudgeTime = 0;       // 0 on leaving and at saving, 1 on leaving only, 2 at saving only
    int TextHeight = 0;
    int TextWidth = 0;
    int TextTop = 0;
    int TextLeft = 0;
    int TabIndex = 0;

    // Texts, trimmed. Index is text_index as text: empty for an index that
    // has no row (the forms treat it as no box).
    QString Index;
    QString FieldCode;      // column of the check query's result holding the code
    QString FieldName;      // column holding the name
    QString HelpCode;       // lookup definition (xt_tyhelp)
    QString JudgeBase;      // check query; "@" marks the box's text, "$" the operator
    QString ErrorMessage;   // shown when the check query finds no row
    QString Name;           // caption of the box's label, trimmed (the refusals name the box by it)
    // The caption as the label shows it: as stored, trailing blanks dropped. A leading blank that
    // indents a caption in its layout stays.
    QString Caption;

    bool exists() const { return !Index.isEmpty(); }
};

struct TextLayout
{
    QString groupCode;
    // The highest text_index of the group (the number of the last box, not
    // the number of rows); -1 when the group has no row.
    int boxCount = -1;
    // Indexed by box: 0 .. boxCount.
    QVector<HeaderBoxLayout> boxes;

    bool isEmpty() const { return boxCount < 0; }
    bool hasBox(int i) const { return i >= 0 && i < boxes.size() && boxes[i].exists(); }
    // The box's layout; an empty record (no box) outside 0 .. boxCount.
    const HeaderBoxLayout& box(int i) const;
};

// Reads the rows of `textGroupCode` (used as given, blanks included) in
// text_index order. Two rows of one index merge: flags set in either stay
// set, the later row's non-empty numbers win, its texts replace the earlier
// ones. A group without rows gives an empty layout. A row without text_index
// (or a negative one) is a LayoutError; database errors arrive as DbError.
TextLayout LoadTextLayout(Connection& conn, const QString& textGroupCode);

// Opens a box for input: enabled, on the background colour of input fields.
void EnableInput(FTextBox* box);
void EnableInput(QWidget* control);

// A statement and the values bound to its "?" in their order: what the
// stored queries of header-box checks and lookups become before they run.
struct BoundQuery
{
    QString sql;
    QVariantList params;
};

// A stored query with its markers turned into bound parameters. Each marker
// character (for example '@' for the box's text, '$' for the operator code)
// outside quoted literals becomes "?"; a literal that holds markers, such as
// '@%', becomes a concatenation of its pieces ("? || '%'"), so the value is
// always bound and never pasted into the text.
BoundQuery bindStoredMarkers(const QString& sql, const QHash<QChar, QVariant>& markers);

}   // namespace qorv
