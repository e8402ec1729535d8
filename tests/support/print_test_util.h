#pragma once

// Helpers shared by the print tests: what a built document holds.

#include <QProcess>
#include <QRectF>
#include <QSizeF>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <map>
#include <vector>

#include "platform/print/print_document.h"

namespace printtest {

// Every text drawn on a page (text boxes, texts and table cells).
inline QStringList pageTexts(const qorv::PrintDocument& doc, int page)
{
    QStringList out;
    for (const qorv::PrintOp& op : doc.page(page).ops)
        if (op.kind == qorv::PrintOpKind::Text || op.kind == qorv::PrintOpKind::TextBox
            || op.kind == qorv::PrintOpKind::TableCell)
            out << op.text;
    return out;
}

// Body rows of the tables of a page, each row its cell texts.
inline std::map<std::pair<int, int>, QStringList> tableRows(const qorv::PrintDocument& doc, int page)
{
    std::map<std::pair<int, int>, QStringList> rows;
    for (const qorv::PrintOp& op : doc.page(page).ops)
        if (op.kind == qorv::PrintOpKind::TableCell && !op.header) {
            QStringList& cells = rows[{op.table, op.row}];
            while (cells.size() <= op.column)
                cells << QString();
            cells[op.column] = op.text;
        }
    return rows;
}

inline int lineCount(const qorv::PrintDocument& doc, int page, const QColor& color = QColor())
{
    int n = 0;
    for (const qorv::PrintOp& op : doc.page(page).ops)
        if (op.kind == qorv::PrintOpKind::Line && (!color.isValid() || op.pen.color == color))
            ++n;
    return n;
}

// The text pdftotext reads from a PDF file; empty when the tool is missing.
inline QString pdfText(const QString& path)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    if (!p.waitForFinished(30000))
        return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

struct PdfWord
{
    QRectF box;   // points from the page's top left
    QString text;
};

struct PdfPage
{
    QSizeF size;   // points
    std::vector<PdfWord> words;
};

// The pages of `pdf` with the words pdftotext finds on them, up to page
// `lastPage` (0: all); none when the tool is missing.
inline std::vector<PdfPage> pdfPages(const QString& pdf, int lastPage = 0)
{
    QStringList args {QStringLiteral("-bbox")};
    if (lastPage > 0)
        args << QStringLiteral("-l") << QString::number(lastPage);
    QProcess p;
    p.start(QStringLiteral("pdftotext"), args << pdf << QStringLiteral("-"));
    if (!p.waitForFinished(30000))
        return {};
    const QString html = QString::fromUtf8(p.readAllStandardOutput());
    const QRegularExpression re(
        QStringLiteral("<page width=\"([0-9.]+)\" height=\"([0-9.]+)\">|<word xMin=\"([0-9.]+)\" "
                       "yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" yMax=\"([0-9.]+)\">([^<]*)</word>"));
    std::vector<PdfPage> pages;
    for (auto it = re.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        if (m.capturedLength(1) > 0)
            pages.push_back({QSizeF(m.captured(1).toDouble(), m.captured(2).toDouble()), {}});
        else if (!pages.empty())
            pages.back().words.push_back({QRectF(QPointF(m.captured(3).toDouble(), m.captured(4).toDouble()),
                                                 QPointF(m.captured(5).toDouble(), m.captured(6).toDouble())),
                                          m.captured(7)});
    }
    return pages;
}

// The box (points) of the first word `word` that pdftotext finds on the
// first page of `pdf`; an empty box when there is none.
inline QRectF wordBox(const QString& pdf, const QString& word)
{
    for (const PdfPage& page : pdfPages(pdf, 1))
        for (const PdfWord& w : page.words)
            if (w.text == word)
                return w.box;
    return {};
}

}   // namespace printtest
