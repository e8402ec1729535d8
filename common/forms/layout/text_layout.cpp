#include "common/forms/layout/text_layout.h"

#include "common/documents/layout/layout_store.h"
#include "common/forms/controls/ftextbox.h"
#include "common/forms/layout/grid_layout.h"
#include "platform/db/connection.h"

#include <QApplication>
#include <QPalette>
#include <QWidget>

#include <cmath>

namespace qorv {

namespace {

const HeaderBoxLayout kNoBox;

// A 16-bit number of the layout; nullopt-like flag through `present`.
bool readNumber(const Row& r, const char* column, int& out)
{
    const QString name = QString::fromLatin1(column);
    if (r.isNull(name))
        return false;
    out = int(std::lround(r.toDouble(name)));
    return true;
}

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

    int last = -1;
    for (const Row& r : rs) {
        if (r.isNull("text_index") || r.toInt("text_index") < 0)
            throw LayoutError(QStringLiteral("文本布局\"%1\"有一行没有正确的序号!").arg(textGroupCode.trimmed()));
        last = std::max(last, r.toInt("text_index"));
    }
    layout.boxCount = last;
    layout.boxes.resize(last + 1);

    for (const Row& r : rs) {
        const int f = r.toInt("text_index");
        HeaderBoxLayout& b = layout.boxes[f];
        b.HelpFlag = b.HelpFlag || r.toBool("help_flag");
        b.HelpManuFlag = b.HelpManuFlag || r.toBool("Help_ManuFlag");
        b.Visible = b.Visible || r.toBool("Visible");
        b.Enabled = b.Enabled || r.toBool("Enabled");

        readNumber(r, "text_data_type", b.DataType);
        readNumber(r, "help_type", b.HelpType);
        readNumber(r, "show_code_name", b.ShowCodeName);
        readNumber(r, "judge_type", b.JudgeType);
        readNumber(r, "text_length", b.TextLength);
        readNumber(r, "text_int_length", b.IntLength);
        readNumber(r, "text_deci_length", b.DeciLength);
        readNumber(r, "NotAllowEmpty_Type", b.NotAllowEmpty);
        readNumber(r, "Judge_Time", b.JudgeTime);
        readNumber(r, "TextHeight", b.TextHeight);
        readNumber(r, "TextWidth", b.TextWidth);
        readNumber(r, "TextTop", b.TextTop);
        readNumber(r, "TextLeft", b.TextLeft);
        readNumber(r, "TabIndex", b.TabIndex);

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
    if (auto* box = qobject_cast<FTextBox*>(control)) {
        EnableInput(box);
        return;
    }
    control->setEnabled(true);
    QPalette p = control->palette();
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
            if (!closed || !hasMarker) {
                out.sql += sql.mid(i, j - i);
            } else {
                QStringList pieces;
                QString literal;
                for (const QChar c : content) {
                    if (markers.contains(c)) {
                        if (!literal.isEmpty())
                            pieces << quoted(literal);
                        literal.clear();
                        pieces << QStringLiteral("?");
                        out.params << markers.value(c);
                    } else {
                        literal += c;
                    }
                }
                if (!literal.isEmpty())
                    pieces << quoted(literal);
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
