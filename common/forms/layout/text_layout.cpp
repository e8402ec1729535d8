/*
 * Reads header-box layouts from their stored rows, opens controls for input and prepares stored
 * queries for binding; the three jobs share no state. LoadTextLayout goes through the rows twice,
 * first to check the indexes and find the highest, then to merge each row into the box of its
 * index. bindStoredMarkers is a single left-to-right scan that builds the statement and its values
 * together, so their order matches.
 */
#include "common/forms/layout/text_layout.h"

#include "common/documents/layout/layout_store.h"
#include "common/forms/controls/ftextbox.h"
#include "common/forms/layout/grid_layout.h"
#include "platform/db/connection.h"

#include <QApplication>
#include <QPalette>
#include <QWidget>

#include <cmath>
#include <utility>

namespace qorv {

namespace {

// Gives TextLayout::box something to refer to for an index out of range; its empty Index makes
// exists() false.
const HeaderBoxLayout kNoBox;

// A 16-bit number of the layout; nullopt-like flag through `present`.
bool readNumber(const Row& r, const char* column, int& out)
{
    const QString name = QString::fromLatin1(column);
    if (r.isNull(name))
        return false;
    // Rounds instead of cutting off, so a stored 2.6 becomes 3 and not 2.
    out = int(std::lround(r.toDouble(name)));
    return true;
}

// The numbers of a header box by their columns of the layout; an empty one leaves the box's
// number as an earlier row of the box set it.
void readBoxNumbers(const Row& r, HeaderBoxLayout& b)
{
    using B = HeaderBoxLayout;
    // Pairs each column with the member it fills; a further numeric column needs only a further
    // pair here.
    static const std::pair<const char*, int B::*> numbers[] = {
        {"text_data_type", &B::DataType},     {"help_type", &B::HelpType},
        {"show_code_name", &B::ShowCodeName}, {"judge_type", &B::JudgeType},
        {"text_length", &B::TextLength},      {"text_int_length", &B::IntLength},
        {"text_deci_length", &B::DeciLength}, {"NotAllowEmpty_Type", &B::NotAllowEmpty},
        {"Judge_Time", &B::JudgeTime},        {"TextHeight", &B::TextHeight},
        {"TextWidth", &B::TextWidth},         {"TextTop", &B::TextTop},
        {"TextLeft", &B::TextLeft},           {"TabIndex", &B::TabIndex}};
    for (const auto& [column, member] : numbers)
        readNumber(r, column, b.*member);
}

// Makes a literal of plain text, doubling apostrophes: it's becomes 'it''s'. The scan below has
// already reduced doubled ones to one, so they must be doubled again here.
QString quoted(const QString& text)
{
    QString t = text;
    t.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + t + QLatin1Char('\'');
}

}   // namespace

const HeaderBoxLayout& TextLayout::box(int i) const { return i >= 0 && i < boxes.size() ? boxes[i] : kNoBox; }

TextLayout LoadTextLayout(Connection& conn, const QString& textGroupCode)
{
    TextLayout layout;
    layout.groupCode = textGroupCode;
    const RecordSet rs = TextLayoutRows(conn, textGroupCode);
    if (rs.isEmpty())
        return layout;

    // Indexes are checked before any box is filled, because the second pass uses them unchecked to
    // address the vector.
    int last = -1;
    for (const Row& r : rs) {
        if (r.isNull("text_index") || r.toInt("text_index") < 0)
            throw LayoutError(QStringLiteral("文本布局\"%1\"有一行没有正确的序号!").arg(textGroupCode.trimmed()));
        last = std::max(last, r.toInt("text_index"));
    }
    layout.boxCount = last;
    // Indexes 0, 2 and 5 give boxCount 5 and six records; 1, 3 and 4 stay empty, and hasBox() is
    // false for them.
    layout.boxes.resize(last + 1);

    for (const Row& r : rs) {
        const int f = r.toInt("text_index");
        HeaderBoxLayout& b = layout.boxes[f];
        b.HelpFlag = b.HelpFlag || r.toBool("help_flag");
        b.HelpManuFlag = b.HelpManuFlag || r.toBool("Help_ManuFlag");
        b.Visible = b.Visible || r.toBool("Visible");
        b.Enabled = b.Enabled || r.toBool("Enabled");

        readBoxNumbers(r, b);

        // This is what makes the box exist. The texts below are assigned outright, so an empty
        // text in a later row also replaces an earlier one, unlike the numbers.
        b.Index = QString::number(f);
        b.FieldCode = r.string("text_field_code").trimmed();
        b.FieldName = r.string("text_field_name").trimmed();
        b.HelpCode = r.string("help_code").trimmed();
        b.JudgeBase = r.string("judge_base").trimmed();
        b.ErrorMessage = r.string("error_message").trimmed();
        const QString name = r.string("text_name");
        b.Name = name.trimmed();
        qsizetype end = name.size();
        while (end > 0 && name.at(end - 1).isSpace())
            --end;
        b.Caption = name.left(end);
    }
    return layout;
}

void EnableInput(FTextBox* box)
{
    box->setEnabled(true);
    box->setBackColor(QApplication::palette().color(QPalette::Active, QPalette::Base));
}

void EnableInput(QWidget* control)
{
    // An FTextBox passed as a plain QWidget still gets its own colour setter instead of the
    // palette change below.
    if (auto* box = qobject_cast<FTextBox*>(control)) {
        EnableInput(box);
        return;
    }
    control->setEnabled(true);
    QPalette p = control->palette();
    // Both roles are set because some controls paint their background with Base and others with
    // Window. Without a colour group, setColor covers the active, inactive and disabled states
    // alike.
    p.setColor(QPalette::Base, QApplication::palette().color(QPalette::Active, QPalette::Base));
    p.setColor(QPalette::Window, QApplication::palette().color(QPalette::Active, QPalette::Base));
    control->setPalette(p);
}

BoundQuery bindStoredMarkers(const QString& sql, const QHash<QChar, QVariant>& markers)
{
    BoundQuery out;
    const int n = int(sql.size());
    int i = 0;
    while (i < n) {
        const QChar ch = sql[i];
        if (ch == QLatin1Char('"')) {
            // A quoted name: copied as it is.
            const int end = sql.indexOf(QLatin1Char('"'), i + 1);
            // Without a closing quote the rest of the statement is copied. Marker characters
            // inside a quoted name are not bound.
            const int stop = end < 0 ? n : end + 1;
            out.sql += sql.mid(i, stop - i);
            i = stop;
        } else if (ch == QLatin1Char('\'')) {
            // A text literal ('' stands for one apostrophe).
            QString content;
            int j = i + 1;
            bool closed = false;
            while (j < n) {
                if (sql[j] == QLatin1Char('\'')) {
                    if (j + 1 < n && sql[j + 1] == QLatin1Char('\'')) {
                        content += QLatin1Char('\'');
                        j += 2;
                        continue;
                    }
                    closed = true;
                    ++j;
                    break;
                }
                content += sql[j++];
            }
            bool hasMarker = false;
            for (const QChar c : content)
                hasMarker = hasMarker || markers.contains(c);
            // Copied from the source text, not rebuilt from content, so doubled apostrophes stay
            // as stored. An unclosed literal also goes through unchanged, its markers unbound.
            if (!closed || !hasMarker) {
                out.sql += sql.mid(i, j - i);
            } else {
                QStringList pieces;
                QString literal;
                // With '@' as marker, '%@%' yields the pieces '%', ? and '%', joined as ('%' || ?
                // || '%') with one value added.
                for (const QChar c : content) {
                    if (markers.contains(c)) {
                        if (!literal.isEmpty())
                            pieces << quoted(literal);
                        literal.clear();
                        pieces << QStringLiteral("?");
                        // A marker that occurs twice adds its value twice, since each "?" takes
                        // the next value in order.
                        out.params << markers.value(c);
                    } else {
                        literal += c;
                    }
                }
                if (!literal.isEmpty())
                    pieces << quoted(literal);
                // A literal that is only a marker, such as '@', becomes a bare ?. The brackets
                // keep a longer concatenation one operand beside whatever surrounds it.
                out.sql += pieces.size() == 1
                    ? pieces.first()
                    : QLatin1Char('(') + pieces.join(QStringLiteral(" || ")) + QLatin1Char(')');
            }
            i = j;
        } else if (markers.contains(ch)) {
            out.sql += QLatin1Char('?');
            out.params << markers.value(ch);
            ++i;
        } else {
            out.sql += ch;
            ++i;
        }
    }
    return out;
}

}   // namespace qorv
