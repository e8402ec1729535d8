#include "common/forms/print/report_export.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include "platform/grid/grid.h"

namespace qorv {

namespace {

QString xmlEscape(const QString& s)
{
    QString out = s.toHtmlEscaped();
    // Line breaks inside a cell stay line breaks in the cell.
    out.replace(QLatin1String("\r\n"), QLatin1String("&#10;"));
    out.replace(QLatin1Char('\n'), QLatin1String("&#10;"));
    out.replace(QLatin1Char('\r'), QLatin1String("&#10;"));
    return out;
}

QString rtfEscape(const QString& s)
{
    QString out;
    out.reserve(s.size() * 2);
    for (QChar ch : s) {
        const ushort u = ch.unicode();
        if (ch == QLatin1Char('\\') || ch == QLatin1Char('{') || ch == QLatin1Char('}')) {
            out += QLatin1Char('\\');
            out += ch;
        } else if (ch == QLatin1Char('\n')) {
            out += QLatin1String("\\line ");
        } else if (ch == QLatin1Char('\r')) {
            continue;
        } else if (ch == QLatin1Char('\t')) {
            out += QLatin1String("\\tab ");
        } else if (u < 0x80) {
            out += ch;
        } else {
            // \uN takes a signed 16-bit number; "?" is what readers without
            // Unicode show instead.
            out += QStringLiteral("\\u%1?").arg(int(qint16(u)));
        }
    }
    return out;
}

QByteArray textBytes(const Grid& g)
{
    QString out;
    for (int r = 0; r < g.rows(); ++r) {
        for (int c = 0; c < g.cols(); ++c) {
            if (c > 0)
                out += QLatin1Char('\t');
            out += g.textMatrix(r, c);
        }
        out += QLatin1String("\r\n");
    }
    return QByteArray("\xEF\xBB\xBF") + out.toUtf8();
}

QByteArray htmlBytes(const Grid& g)
{
    QString out =
        QStringLiteral("<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n"
                       "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\">\n</head>\n<body>\n"
                       "<table border=\"1\" cellspacing=\"0\" cellpadding=\"2\">\n");
    for (int r = 0; r < g.rows(); ++r) {
        const bool title = r < g.fixedRows();
        out += QLatin1String("<tr>");
        for (int c = 0; c < g.cols(); ++c) {
            out += title ? QLatin1String("<th>") : QLatin1String("<td>");
            out += g.textMatrix(r, c).toHtmlEscaped().replace(QLatin1Char('\n'), QLatin1String("<br>"));
            out += title ? QLatin1String("</th>") : QLatin1String("</td>");
        }
        out += QLatin1String("</tr>\n");
    }
    out += QLatin1String("</table>\n</body>\n</html>\n");
    return out.toUtf8();
}

QByteArray spreadsheetBytes(const Grid& g)
{
    QString out = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                 "<?mso-application progid=\"Excel.Sheet\"?>\n"
                                 "<Workbook xmlns=\"urn:schemas-microsoft-com:office:spreadsheet\"\n"
                                 " xmlns:o=\"urn:schemas-microsoft-com:office:office\"\n"
                                 " xmlns:x=\"urn:schemas-microsoft-com:office:excel\"\n"
                                 " xmlns:ss=\"urn:schemas-microsoft-com:office:spreadsheet\">\n"
                                 "<Worksheet ss:Name=\"Sheet1\">\n<Table>\n");
    for (int c = 0; c < g.cols(); ++c)
        out += QStringLiteral("<Column ss:Width=\"%1\"/>\n").arg(qMax(20, g.colWidth(c) / 20));
    for (int r = 0; r < g.rows(); ++r) {
        out += QLatin1String("<Row>");
        for (int c = 0; c < g.cols(); ++c)
            out += QLatin1String("<Cell><Data ss:Type=\"String\">") + xmlEscape(g.textMatrix(r, c))
                + QLatin1String("</Data></Cell>");
        out += QLatin1String("</Row>\n");
    }
    out += QLatin1String("</Table>\n</Worksheet>\n</Workbook>\n");
    return out.toUtf8();
}

QByteArray rtfBytes(const Grid& g)
{
    QString out = QStringLiteral("{\\rtf1\\ansi\\ansicpg936\\deff0\\uc1"
                                 "{\\fonttbl{\\f0\\fnil\\fcharset134 SimSun;}}\n\\viewkind4\\f0\\fs20\n");
    for (int r = 0; r < g.rows(); ++r) {
        out += QLatin1String("\\trowd\\trgaph60");
        int right = 0;
        for (int c = 0; c < g.cols(); ++c) {
            right += qMax(300, g.colWidth(c));
            out += QStringLiteral("\\clbrdrt\\brdrs\\brdrw10\\clbrdrl\\brdrs\\brdrw10"
                                  "\\clbrdrb\\brdrs\\brdrw10\\clbrdrr\\brdrs\\brdrw10\\cellx%1")
                       .arg(right);
        }
        out += QLatin1String("\n");
        for (int c = 0; c < g.cols(); ++c) {
            out += QLatin1String("\\pard\\intbl ");
            if (r < g.fixedRows())
                out += QLatin1String("\\qc\\b ");
            out += rtfEscape(g.textMatrix(r, c));
            if (r < g.fixedRows())
                out += QLatin1String("\\b0");
            out += QLatin1String("\\cell\n");
        }
        out += QLatin1String("\\row\n");
    }
    out += QLatin1String("\\pard\\par\n}\n");
    return out.toLatin1();
}

}   // namespace

ExportKind exportKindFor(const QString& path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("xls"))
        return ExportKind::Spreadsheet;
    if (suffix == QLatin1String("doc"))
        return ExportKind::WordDocument;
    if (suffix == QLatin1String("htm") || suffix == QLatin1String("html"))
        return ExportKind::Html;
    return ExportKind::Text;
}

QByteArray exportGridBytes(const Grid& grid, ExportKind kind)
{
    switch (kind) {
    case ExportKind::Spreadsheet: return spreadsheetBytes(grid);
    case ExportKind::WordDocument: return rtfBytes(grid);
    case ExportKind::Html: return htmlBytes(grid);
    case ExportKind::Text: break;
    }
    return textBytes(grid);
}

bool exportGridFile(const Grid& grid, const QString& path, QString* error)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        if (error)
            *error = f.errorString();
        return false;
    }
    const QByteArray bytes = exportGridBytes(grid, exportKindFor(path));
    if (f.write(bytes) != bytes.size()) {
        if (error)
            *error = f.errorString();
        return false;
    }
    f.close();
    return true;
}

}   // namespace qorv
