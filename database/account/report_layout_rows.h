#pragma once

// Writing stored report layouts into the template: the report's settings row (Xt_StoredReport)
// and its controls (Xt_StoredReportControl) in the order they print. Lengths are twips from the
// section's top-left corner.
//
//   reportRow(conn, "DReport", 12255, 12990, 0, 11323, 15345);
//   LayoutWriter w(conn, "DReport");
//   w.label("Label4", 2268, 420, 6803, 450, "C", "T", "生产工单");
//   w.hline(880, 100, 11200);

#include "platform/db/connection.h"

#include <QString>

#include <initializer_list>

namespace qorv::account {

// The fonts of the work order layouts by their short codes.
struct FontDef
{
    const char *name;
    double size;
    bool bold;
};

inline FontDef fontOf(const QString &code)
{
    if (code == QLatin1String("T"))
        return {"宋体", 15, true};
    if (code == QLatin1String("H"))
        return {"Georgia", 10.5, true};
    if (code == QLatin1String("H12"))
        return {"Georgia", 12, true};
    if (code == QLatin1String("S"))
        return {"宋体", 10.5, false};
    if (code == QLatin1String("SB"))
        return {"宋体", 10.5, true};
    return {"宋体", 9, false};
}

// Flags of a label: h hidden, g grows, b boxed.
class LayoutWriter
{
public:
    LayoutWriter(Connection &conn, const QString &report) : m_conn(conn), m_report(report) {}

    void label(const char *name, int left, int top, int width, int height, const char *align, const char *font,
               const QString &text = {}, const char *flags = "")
    {
        const QString f = QString::fromLatin1(flags);
        const FontDef fd = fontOf(QString::fromLatin1(font));
        insert(QStringLiteral("label"), QString::fromLatin1(name), left, top, width, height,
               QString::fromLatin1(align), fd, text, f.contains(QLatin1Char('h')), f.contains(QLatin1Char('g')),
               f.contains(QLatin1Char('b')));
    }
    // A data cell of a table (centred, default font, no text) or its flags.
    void cell(const QString &name, int left, int top, int width, int height, bool grows, const QString &text = {})
    {
        insert(QStringLiteral("label"), name, left, top, width, height, QStringLiteral("C"), fontOf({}), text, false,
               grows, false);
    }
    void hline(int y, int x1, int x2) { line(x1, y, x2 - x1, 0); }
    void vline(int x, int y1, int y2) { line(x, y1, 0, y2 - y1); }
    void hlines(std::initializer_list<int> ys, int x1, int x2)
    {
        for (int y : ys)
            hline(y, x1, x2);
    }
    void shape(const char *name, int left, int top, int width, int height)
    {
        insert(QStringLiteral("shape"), QString::fromLatin1(name), left, top, width, height, {}, {nullptr, 0, false},
               {}, false, false, false);
    }
    void image(const char *name, int left, int top, int width, int height)
    {
        insert(QStringLiteral("image"), QString::fromLatin1(name), left, top, width, height, {}, {nullptr, 0, false},
               {}, false, false, false);
    }

private:
    void line(int left, int top, int width, int height)
    {
        ++m_lines;
        insert(QStringLiteral("line"), QStringLiteral("Line") + QString::number(m_lines), left, top, width, height,
               {}, {nullptr, 0, false}, {}, false, false, false);
    }
    void insert(const QString &kind, const QString &name, int left, int top, int width, int height,
                const QString &align, const FontDef &font, const QString &text, bool hidden, bool grows, bool boxed)
    {
        ++m_seq;
        m_conn.exec(QStringLiteral("INSERT INTO Xt_StoredReportControl (ReportName, Seq, Kind, ControlName, LeftPos, "
                                   "TopPos, Width, Height, Align, FontName, FontSize, FontBold, Caption, Hidden, "
                                   "Grows, Boxed) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                    {m_report, m_seq, kind, name, left, top, width, height, align.isEmpty() ? QVariant() : align,
                     font.name ? QVariant(QString::fromUtf8(font.name)) : QVariant(),
                     font.name ? QVariant(font.size) : QVariant(), font.bold, text, hidden, grows, boxed});
    }

    Connection &m_conn;
    QString m_report;
    int m_seq = 0;
    int m_lines = 0;
};

inline void reportRow(Connection &conn, const QString &name, int previewWidth, int previewHeight, int state, int width,
               int sectionHeight)
{
    conn.exec(QStringLiteral("INSERT INTO Xt_StoredReport (ReportName, PreviewCaption, PreviewWidth, PreviewHeight, "
                             "PreviewState, ReportWidth, MarginLeft, MarginRight, MarginTop, MarginBottom, "
                             "SectionName, SectionHeight, FontName, FontSize, FontBold) "
                             "VALUES (?, ?, ?, ?, ?, ?, 100, 100, 100, 100, ?, ?, ?, 9, 0)"),
              {name, QStringLiteral("工单预览"), previewWidth, previewHeight, state, width, QStringLiteral("Section1"),
               sectionHeight, QStringLiteral("宋体")});
}

} // namespace qorv::account
