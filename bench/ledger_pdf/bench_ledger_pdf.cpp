// A 5,000-page material ledger printed to one PDF file: 5,000 materials of 30 posted document
// lines each in three periods, every page printed by the window's continuous print (each page
// filled with the reads of its lines' details, copied for print, laid out and sent to the
// printer, here a PDF writer), beside a bare QPdfWriter that does the same reads and makes and
// draws the same pages itself. The bare reads what the print reads for the pages with plain
// statements of its own (the area of each of the pages' document lines, found by their keys, up
// to 200 lines a statement as the print reads them, PlainLineAreas) and makes the cells' texts from
// the rows they read and the page's ledger lines (the query's, which the print starts
// from too): the date, the bill number, the summary of the document's class and operation type,
// the warehouse's and the area's names, the quantities grouped by thousands with the login's
// decimals and nothing where they round to 0; and the header lines from the material's fields,
// padded as the page pads them. It works out the columns' printed widths as the print does (the
// layout's stored widths, widened to their titles as the list widens them, scaled by the width of
// a probe text in the body font against the list font; as many columns to a page as fit) and the
// rows a page holds (those that fit between the column titles and the footer), and draws plainly
// with QPainter the title, header lines, page numbers, boxed column titles, cells and footers,
// every rule the thinnest line. The layout, the page setup, the captions, the names of areas and
// classes and the documents' fields it reads by plain statements of its own before it prints, as
// the window has them once it is open, has queried and has printed once.
// So the ratio shows what the suite spends filling a grid, copying it for print and laying it
// out through its print engine beside making the same pages plainly. An untimed print of the
// bare's is checked against the first print's pages, text by text: the page counts, the differing
// pages and texts, and the texts placed apart, are printed ("same", or WRONG). The fastest of three
// runs of each, after two untimed prints of the suite's (the first takes its pages for the check,
// the second counts the statements it sends) and the bare's checked one.
// Figures only; nothing asserted. SQLite in a temporary folder, then PostgreSQL when the
// environment names the test server; the account set is restored from the template of the
// program folder (QORV_PROGRAM_DIR, else ../bin).
// Optional arguments: materials (5000); a folder the PDF files are copied into, to look at
// (<engine>-ledger.pdf, <engine>-bare.pdf).
#include "bench/common/account_set.h"
#include "bench/common/timing.h"
#include "bench/common/window_bench.h"
#include "common/forms/frame/library_frame.h"
#include "common/forms/frame/library_profile.h"
#include "common/documents/layout/layout_store.h"
#include "common/forms/print/page_setup_dialog.h"
#include "common/forms/print/preview_window.h"
#include "database/procedures/template_procedures.h"
#include "libs/warehouse/ledgers/ledger_rows.h"
#include "libs/warehouse/ledgers/stock_ledgers.h"
#include "platform/db/connection.h"
#include "platform/db/db_error.h"
#include "platform/db/transaction.h"
#include "platform/dialogs/dialog_test.h"
#include "platform/print/print_document.h"
#include "platform/print/print_output.h"
#include "tests/support/bench_setup.h"
#include "tests/support/installation.h"

#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFontMetricsF>
#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QHash>
#include <QLabel>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPen>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <limits>
#include <vector>

using namespace qorv;
using bench::residentMB;
using bench::timed;

namespace {

constexpr int kLinesPerMaterial = 30;

// Document d (of 100 lines) in period d % 3 + 1; line j of document d is of material
// (d * 100 + j) % materials; even documents receive (audited material receipts, the material
// ledger's own), odd ones issue.
void fill(Connection& c, int materials)
{
    const int documents = materials * kLinesPerMaterial / 100;
    Transaction tx(c);
    c.exec("INSERT INTO Gy_Warehouse (WhCode, WhName) VALUES ('W1', '原料库')");
    bench::addCalendar2026(c);
    c.exec("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i + 1 < ?) "
           "INSERT INTO Gy_Material (MNumber, MName, model, primaryunitname) "
           "SELECT 'M' || CAST(10000 + i AS VARCHAR(10)), '双胶纸', '787x1092', '张' FROM n",
           {materials});
    for (int p = 1; p <= 3; ++p)
        c.exec("WITH RECURSIVE n(i) AS (SELECT CAST(? AS INTEGER) UNION ALL SELECT i + 3 FROM n WHERE i + 3 < ?) "
               "INSERT INTO Gy_InOutMain (InOutMainID, BillCode, BillNum, BillDate, WhCode, InOutFlag, KFChecker, "
               "kjYear, Period, OperType) SELECT i + 1, CASE WHEN i % 2 = 0 THEN '1212' ELSE '1206' END, "
               "'N' || CAST(i AS VARCHAR(10)), ?, 'W1', 1, 'a', 2026, ?, '领用' FROM n",
               {p - 1, documents, QDate(2026, p, 15), p});
    c.exec("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i + 1 < ?) "
           "INSERT INTO Gy_InOutSub (InOutMainID, InOutSubID, MNumber, FactReceiptQuan, FactIssueQuan) "
           "SELECT i / 100 + 1, i + 1, 'M' || CAST(10000 + i % ? AS VARCHAR(10)), "
           "CASE WHEN (i / 100) % 2 = 0 THEN CAST(i % 7 + 10 AS FLOAT) END, "
           "CASE WHEN (i / 100) % 2 = 1 THEN CAST(i % 3 + 1 AS FLOAT) END FROM n",
           {documents * 100, materials});
    c.exec("INSERT INTO Kf_NowQuanMove (InOutMainID, MNumber, WhCode, MArea, BatchNum, PrjCode, GradeCode, "
           "AssiUnitCode, Quan, AssiQuan) SELECT s.InOutMainID, s.MNumber, 'W1', '', '', '', '', '', "
           "SUM(COALESCE(s.FactReceiptQuan, 0) - COALESCE(s.FactIssueQuan, 0)), 0 FROM Gy_InOutSub s "
           "GROUP BY s.InOutMainID, s.MNumber");
    tx.commit();
}

QPageLayout a4() { return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()); }

// A text on a page with the box it stands in (a table cell's text: the cell), as the print's pages
// hold it: the bare's pages are checked against the print's by these.
struct PlacedText
{
    QString text;
    QRectF box;
};
using PlacedPages = std::vector<std::vector<PlacedText>>;

// What the bare has before it prints, as the window has it once it is open and its query has run:
// the report's page setup, the title and the captions of the page's labels, the maker's and the
// company's names, the list's font, the layout's row heights and the columns the material ledger
// shows as the layout stores them (each widened to its title where the title row is one line
// high, as the list widens them when it loads the layout), the names of the areas and of the
// materials' classes, which the query read, and the fields of the documents, which the window
// keeps from its first print on.
struct BareLedger
{
    PageSetup page;
    QString title;
    QStringList captions;   // class, code, name, model, unit
    QString maker, company, edition;
    QFont listFont;
    struct Column
    {
        QString code, title;
        int width = 0;   // twips
        Qt::Alignment align = Qt::AlignLeft;
    };
    QVector<Column> columns;
    double titleRow = 0, dataRow = 0;       // twips
    QHash<QString, QString> areaNames;      // by the area's code in lower case
    QHash<QString, QString> classNames;     // by material
    QHash<qint64, QStringList> documents;   // by id: warehouse, class, operation type
};

BareLedger bareLedger(Connection& c, stockvale::KF_FrmMateAcc& window, const QStringList& captions)
{
    BareLedger b;
    b.page = window.printer.pageSetupForm().settings();
    b.title = window.Lab_Title->text();
    b.captions = captions;
    const PrintProfile& profile = window.printer.previewWindow().profile();
    b.maker = profile.makerName();
    b.company = profile.companyName;
    b.edition = profile.editionText;
    b.listFont = window.CxbbGrid.font();
    const RecordSet layout = GridLayoutRows(c, QStringLiteral("KF_StockAcc"));
    b.titleRow = layout.first().toDouble("FixRowHeight");
    b.dataRow = layout.first().toDouble("DataRowHeight");
    // The material ledger shows the columns it fills of the layout it shares with the stock
    // ledger: none of the auxiliary units'.
    static const QStringList filled {"001", "002", "003", "004", "005", "006", "007", "008"};
    const QFontMetrics screen(b.listFont);
    const bool oneLine = b.titleRow > 0 && b.titleRow < (2 * screen.lineSpacing() + 3) * 15;
    for (int i = 1; i < layout.count(); ++i) {
        const Row r = layout.row(i);
        BareLedger::Column col {r.string("ColIndex").trimmed(), r.string("ColTitle1").trimmed(),
                                qRound(r.toDouble("ColWidth"))};
        if (r.toBool("ColHidden") || !filled.contains(col.code))
            continue;
        if (oneLine)
            col.width = std::max(col.width, (screen.horizontalAdvance(col.title) + 7) * 15);
        // The stored alignment codes: 3 to 5 centred, 6 to 8 on the right.
        const int align = qRound(r.toDouble("ColAlignment"));
        col.align = align >= 6 && align <= 8 ? Qt::AlignRight
            : align >= 3 && align <= 5       ? Qt::AlignHCenter
                                             : Qt::AlignLeft;
        b.columns << col;
    }
    // The names of the areas and of the materials' classes, and the documents' fields, by plain
    // statements of the bench's own.
    QSqlQuery q(c.qtDatabase());
    q.setForwardOnly(true);
    const auto rows = [&](const QString& sql, const QVariantList& values, const std::function<void()>& row) {
        if (!q.prepare(sql))
            throw DbError(DbError::Other, q.lastError().text());
        for (int i = 0; i < values.size(); ++i)
            q.bindValue(i, values.at(i));
        if (!q.exec())
            throw DbError(DbError::Other, q.lastError().text());
        while (q.next())
            row();
        q.finish();
    };
    rows(QStringLiteral("SELECT MArea, MAreaName FROM KF_MArea"), {},
         [&] { b.areaNames.insert(q.value(0).toString().toLower(), q.value(1).toString().trimmed()); });
    rows(QStringLiteral("SELECT m.MNumber, c.InvSortName FROM Gy_Material m JOIN Kf_InvSort c "
                        "ON c.InvSortCode = m.InvSortCode"),
         {}, [&] { b.classNames.insert(q.value(0).toString().trimmed(), q.value(1).toString().trimmed()); });
    QList<qint64> ids;
    QSet<qint64> seen;
    for (const LedgerPage& page : window.pages())
        for (const LedgerLine& l : page.lines)
            if (l.kind == LedgerLine::Movement && l.documentId != 0 && !seen.contains(l.documentId)) {
                seen.insert(l.documentId);
                ids << l.documentId;
            }
    for (qsizetype at = 0; at < ids.size(); at += 200) {
        QVariantList values;
        for (const qint64 id : ids.mid(at, 200))
            values << id;
        rows(QStringLiteral("SELECT h.InOutMainID, w.WhName, k.InOutClassName, h.OperType FROM Gy_InOutMain h "
                            "LEFT JOIN Gy_Warehouse w ON w.WhCode = h.WhCode "
                            "LEFT JOIN Gy_InOutClass k ON k.InOutClassCode = h.InOutClassCode "
                            "WHERE h.InOutMainID IN (")
                 + QStringList(int(values.size()), QStringLiteral("?")).join(QStringLiteral(", ")) + QLatin1Char(')'),
             values, [&] {
                 b.documents.insert(q.value(0).toLongLong(),
                                    {q.value(1).toString().trimmed(), q.value(2).toString().trimmed(),
                                     q.value(3).toString().trimmed()});
             });
    }
    return b;
}

// A quantity as the ledger prints it: grouped by thousands with `decimals` decimals, nothing where
// it rounds to 0.
QString bareQuantity(double v, int decimals)
{
    if (std::lround(v * std::pow(10.0, decimals)) == 0)
        return QString();
    QString text = QString::number(std::fabs(v), 'f', decimals);
    for (qsizetype at = (decimals > 0 ? text.indexOf(QLatin1Char('.')) : text.size()) - 3; at > 0; at -= 3)
        text.insert(at, QLatin1Char(','));
    return v < 0 ? QLatin1Char('-') + text : text;
}

// A header field trimmed and padded with blanks to 30 print positions: a character outside ASCII
// takes two, as a double-byte character of the code page does; a longer field stays whole.
QString barePadded(const QString& field)
{
    constexpr int kWidth = 30;
    const QString text = field.trimmed();
    int kept = 0;
    for (const QChar ch : text) {
        const int next = kept + (ch.unicode() < 0x80 ? 1 : 2);
        if (next > kWidth)
            break;
        kept = next;
    }
    return text + QString(kWidth - kept, QLatin1Char(' '));
}

// What the plain print reads for the ledger pages: the area of each of their document lines,
// found by their keys, for a page and the pages after it up to 200 lines in one statement (as
// many lines as the print reads at a time), prepared once for each count of lines and kept on
// the connection.
class PlainLineAreas
{
public:
    explicit PlainLineAreas(QSqlDatabase db) : db_(std::move(db)) { }

    // The areas of page `at`'s lines into `into`: read with those of the pages after it when
    // they were not read yet (`into` then holds only that batch's).
    void read(const QVector<LedgerPage>& pages, int at, QHash<std::pair<qint64, qint64>, QString>& into)
    {
        if (at < readTo_)
            return;
        constexpr int kLines = 200;
        QVariantList keys;
        int to = at;
        for (; to < pages.size(); ++to) {
            QVariantList page;
            for (const LedgerLine& l : pages.at(to).lines)
                if (l.kind == LedgerLine::Movement)
                    page << l.documentId << l.lineId;
            if (to > at && (keys.size() + page.size()) / 2 > kLines)
                break;
            keys << page;
        }
        readTo_ = to;
        into.clear();
        if (keys.isEmpty())
            return;
        const int count = int(keys.size() / 2);
        auto q = byCount_.find(count);
        if (q == byCount_.end()) {
            q = byCount_.insert(count, QSqlQuery(db_));
            q->setForwardOnly(true);
            // The keys as a table the lines are joined to, each probing the lines' primary key.
            const QString sql = QStringLiteral("SELECT s.InOutMainID, s.InOutSubID, s.MArea FROM (VALUES ")
                + QStringList(count, QStringLiteral("(CAST(? AS BIGINT), CAST(? AS BIGINT))"))
                      .join(QStringLiteral(", "))
                + QStringLiteral(") k JOIN Gy_InOutSub s ON s.InOutMainID = k.column1 AND s.InOutSubID = k.column2");
            if (!q->prepare(sql))
                throw DbError(DbError::Other, q->lastError().text());
        }
        for (int i = 0; i < keys.size(); ++i)
            q->bindValue(i, keys.at(i));
        if (!q->exec())
            throw DbError(DbError::Other, q->lastError().text());
        while (q->next())
            into.insert({q->value(0).toLongLong(), q->value(1).toLongLong()}, q->value(2).toString());
        q->finish();
    }
    // A print begins: nothing read yet.
    void restart() { readTo_ = 0; }
    void clear() { byCount_.clear(); }

private:
    QSqlDatabase db_;
    QHash<int, QSqlQuery> byCount_;
    int readTo_ = 0;
};

// The bare writer's print of the ledger into `file`: for each ledger page the areas of its lines
// read by the plain statements of PlainLineAreas, the cells' texts made from them and the page's
// ledger lines, and the page's printed pages drawn plainly with QPainter. The
// columns' printed widths are worked out once (the layout's widths scaled by the width of a probe
// text in the body font against the list font; as many columns to a page as fit between the
// margins), and so are the rows a page holds (those that fit between the column titles and the
// footer). `placed`, when given, gets every text drawn with its box. The printed pages' count.
int barePrint(const QString& file, const BareLedger& b, const QVector<LedgerPage>& pages, PlainLineAreas& reads,
              int decimals, PlacedPages* placed)
{
    QPdfWriter out(file);
    out.setResolution(1440);
    out.setPageLayout(a4());
    QPainter p(&out);
    QPen rule(Qt::black);   // every rule the thinnest line of the device, the texts black
    rule.setWidthF(0);
    rule.setCosmetic(true);
    p.setPen(rule);

    // The fonts in pixels of the writer, which are twips: P points are P * 20; a size stored with
    // a fraction prints in whole points.
    const auto points = [](double stored, double fallback) {
        const double whole = std::nearbyint(stored);
        return whole > 0 ? whole : fallback;
    };
    QFont titleFont(defaultChineseFamily());
    titleFont.setPixelSize(qRound(points(b.page.titleFontPoints(), 16) * 20));
    titleFont.setBold(true);
    QFont bodyFont(defaultChineseFamily());
    bodyFont.setPixelSize(qRound(points(b.page.bodyFontPoints(), 9) * 20));
    QFont listFont;
    listFont.setFamilies({b.listFont.family(), defaultChineseFamily()});
    listFont.setPixelSize(qRound((b.listFont.pointSizeF() > 0 ? b.listFont.pointSizeF() : 9) * 20));
    const QFontMetricsF titleM(titleFont, &out), bodyM(bodyFont, &out), listM(listFont, &out);

    // The columns' widths: the layout's, kept in the list font, in the body font's measure; the
    // cells' in whole twips. A column narrower than half the probe prints no text.
    const QString probe = QStringLiteral("测试");
    const double probeWidth = bodyM.horizontalAdvance(probe);
    const double scaleW = probeWidth / listM.horizontalAdvance(probe) / 1.001;
    const double scaleH = bodyM.height() / listM.height();
    const int columns = int(b.columns.size());
    const auto count = size_t(columns);
    std::vector<double> widths(count), cellWidths(count);
    std::vector<bool> shown(count);
    for (int c = 0; c < columns; ++c) {
        widths[size_t(c)] = b.columns.at(c).width * scaleW;
        cellWidths[size_t(c)] = std::round(widths[size_t(c)]);
        shown[size_t(c)] = b.columns.at(c).width >= probeWidth / 2;
    }
    const double pageW = b.page.pageWidth(), pageH = b.page.pageHeight();
    const double left = b.page.marginLeft, rightMargin = pageW - b.page.marginRight;
    std::vector<std::pair<int, int>> slices;   // the columns of each page across, first and last
    for (int first = 0; first < columns;) {
        int last = first;
        double across = widths[size_t(first)];
        while (last + 1 < columns && across + widths[size_t(last + 1)] <= rightMargin - left)
            across += widths[size_t(++last)];
        slices.push_back({first, last});
        first = last + 1;
    }
    // Down the page: the title with its rules and a gap, two header lines each with a gap, the
    // column titles, the rows, then a gap, the maker's and the company's lines and the gap
    // between blocks.
    const double lh = bodyM.height(), titleH = titleM.height(), titleW = titleM.horizontalAdvance(b.title);
    const double titleRowH = b.titleRow * scaleH, rowH = b.dataRow * scaleH;
    const double tableTop = b.page.marginTop + titleH + 100 + 150 + 2 * (lh + 150) + titleRowH;
    const double footer = 3 * lh + 150 + b.page.blockGap * lh;
    const int rowsPerPage =
        std::max(1, int(std::floor((pageH - b.page.marginBottom - footer - tableTop) / rowH + 1e-9)));
    int col[8];   // the columns of the codes 001 .. 008
    for (int k = 0; k < 8; ++k) {
        col[k] = -1;
        for (int c = 0; c < columns; ++c)
            if (b.columns.at(c).code == QStringLiteral("00%1").arg(k + 1))
                col[k] = c;
    }

    const QFont* font = nullptr;
    std::vector<PlacedText>* onPage = nullptr;
    std::vector<QLineF> lines;   // a page's rules, drawn together
    // A line of text with its box's top left corner at (x, y).
    const auto textAt = [&](const QString& text, double x, double y, const QFont& f, const QFontMetricsF& m) {
        if (text.isEmpty())
            return;
        if (font != &f)
            p.setFont(*(font = &f));
        p.drawText(QPointF(x, y + m.ascent()), text);
        if (onPage)
            onPage->push_back({text, QRectF(x, y, m.horizontalAdvance(text), m.height())});
    };
    // A text that ends at the table's right end on a line another one begins: where the line is
    // longer, after that one and a blank, within the right margin.
    const auto rightEnd = [&](const QString& text, const QString& before, double beforeX, double tableRight) {
        const double w = bodyM.horizontalAdvance(text);
        const double end =
            std::min(std::max(tableRight, beforeX + bodyM.horizontalAdvance(before + QLatin1Char(' ')) + w),
                     std::max(tableRight, rightMargin));
        return end - w;
    };
    // A text in `box`, aligned there: at its measured place when it fits, else cut to `clip`.
    const auto boxed = [&](const QString& text, const QRectF& box, const QRectF& clip, int align, const QRectF& kept) {
        if (font != &bodyFont)
            p.setFont(*(font = &bodyFont));
        const double w = bodyM.horizontalAdvance(text);
        if (w <= box.width() + 0.01 && bodyM.height() <= box.height() + 0.01) {
            double x = box.left();
            if (align & Qt::AlignHCenter)
                x += (box.width() - w) / 2;
            else if (align & Qt::AlignRight)
                x += box.width() - w;
            const double y = align & Qt::AlignVCenter ? box.top() + (box.height() - bodyM.height()) / 2 : box.top();
            p.drawText(QPointF(x, y + bodyM.ascent()), text);
        } else {
            p.save();
            p.setClipRect(clip, Qt::IntersectClip);
            p.drawText(box, align | (align & Qt::AlignTop ? Qt::TextWordWrap : Qt::TextSingleLine), text);
            p.restore();
        }
        if (onPage)
            onPage->push_back({text, kept});
    };
    const auto box4 = [&](double x, double y, double w, double h) {
        lines.insert(lines.end(),
                     {QLineF(x, y, x + w, y), QLineF(x, y, x, y + h), QLineF(x + w, y, x + w, y + h),
                      QLineF(x, y + h, x + w, y + h)});
    };
    // A column title in its box of rules, in the middle: on one line where it fits across, else
    // in as many characters to a line as fit and as many lines as the row holds.
    const auto titleCell = [&](const QString& t, double x, double y, double w) {
        const double tw = bodyM.horizontalAdvance(t), th = bodyM.height();
        double bw = 0, bh = 0;
        if (w - tw > 0) {
            bw = tw;
            bh = th;
        } else {
            const double cw = t.isEmpty() ? 1 : std::max(1.0, std::nearbyint(tw / double(t.size())));
            if (w > cw) {
                const int perLine = int(std::floor(w / cw));
                bw = cw * perLine;
                bh = th * std::min(int((t.size() + perLine - 1) / perLine), int(std::floor(titleRowH / th)));
            }
        }
        if (bw > 0 && bh > 0 && !t.isEmpty()) {
            const QRectF box(x + (w - bw) / 2, y + (titleRowH - bh) / 2, bw, bh);
            boxed(t, box, box, Qt::AlignHCenter | Qt::AlignTop, box);
        }
        box4(x, y, w, titleRowH);
    };

    const QString gap = QStringLiteral("   ");
    const QString dateText = QStringLiteral("打印日期:") + QDate::currentDate().toString(QStringLiteral("yyyy.MM.dd"));
    const QString makerText = QStringLiteral("制表:") + b.maker;
    const QString companyText = QStringLiteral("【") + b.company + QStringLiteral("】");
    // The areas' codes of the lines of the batch of pages read last, by document and line.
    QHash<std::pair<qint64, qint64>, QString> lineAreas;
    int printed = 0;
    reads.restart();
    for (int at = 0; at < pages.size(); ++at) {
        reads.read(pages, at, lineAreas);
        const LedgerPage& page = pages.at(at);
        QVector<QStringList> rows;
        for (const LedgerLine& l : page.lines) {
            QStringList cells(columns);
            const auto put = [&](int code, const QString& text) {
                if (col[code] >= 0)
                    cells[col[code]] = text;
            };
            switch (l.kind) {
            case LedgerLine::Opening:
                put(2, openingText);
                put(6, bareQuantity(l.balance, decimals));
                break;
            case LedgerLine::Movement: {
                const auto line = lineAreas.constFind({l.documentId, l.lineId});
                const QStringList document =
                    line == lineAreas.constEnd() ? QStringList() : b.documents.value(l.documentId);
                put(0, l.date.isValid() ? l.date.toString(QStringLiteral("yyyy-MM-dd")) : QString());
                put(1, l.billNum);
                // The summary: the document's class and operation type, each with its comma.
                put(2, document.value(1) + QLatin1Char(',') + document.value(2) + QLatin1Char(','));
                put(3, document.value(0));
                put(4, bareQuantity(l.receipt, decimals));
                put(5, bareQuantity(l.issue, decimals));
                put(6, bareQuantity(l.balance, decimals));
                if (line != lineAreas.constEnd())
                    put(7, b.areaNames.value(line->toLower()));
                break;
            }
            case LedgerLine::MonthTotal:
            case LedgerLine::YearTotal:
                put(2, l.kind == LedgerLine::MonthTotal ? monthTotalText : yearTotalText);
                put(4, bareQuantity(l.receipt, decimals));
                put(5, bareQuantity(l.issue, decimals));
                put(6, bareQuantity(l.balance, decimals));
                break;
            }
            // A row with nothing to show is left out; a cell's ";" and "|" would split the table's
            // cells: the first prints full-width, the second not at all.
            bool blank = true;
            for (QString& text : cells) {
                blank = blank && text.trimmed().isEmpty();
                text.replace(QLatin1Char(';'), QStringLiteral("；"));
                text.remove(QLatin1Char('|'));
            }
            if (!blank)
                rows << cells;
        }
        const QString material = page.key.value(0);
        const QStringList headers {QStringLiteral("     ")
                                       + barePadded(b.captions.value(0) + gap + b.classNames.value(material))
                                       + barePadded(b.captions.value(1) + gap + material),
                                   QStringLiteral("     ") + barePadded(b.captions.value(2) + gap + page.materialName)
                                       + barePadded(b.captions.value(3) + gap + page.model)
                                       + barePadded(b.captions.value(4) + gap + page.unit)};
        const double widest = std::max(bodyM.horizontalAdvance(headers.at(0)), bodyM.horizontalAdvance(headers.at(1)));

        // A band of rows is printed on a page for each slice of the columns.
        for (int next = 0, band = 1; next < rows.size(); next += rowsPerPage, ++band)
            for (size_t s = 0; s < slices.size(); ++s) {
                const auto [cs, ce] = slices[s];
                if (printed++ > 0)
                    out.newPage();
                if (placed)
                    onPage = &placed->emplace_back();
                lines.clear();
                double tableW = 0, cellsW = 0;
                for (int c = cs; c <= ce; ++c) {
                    tableW += widths[size_t(c)];
                    cellsW += cellWidths[size_t(c)];
                }
                double y = b.page.marginTop;
                const double tx = left + tableW / 2 - titleW / 2;
                textAt(b.title, tx, y, titleFont, titleM);
                lines.push_back(QLineF(tx - 300, y + titleH + 50, tx + titleW + 300, y + titleH + 50));
                lines.push_back(QLineF(tx - 300, y + titleH + 100, tx + titleW + 300, y + titleH + 100));
                y += titleH + 100 + 150;
                const QString pageText = slices.size() > 1 ? QStringLiteral("第%1-%2页  ").arg(band).arg(s + 1)
                                                           : QStringLiteral("第%1页  ").arg(band);
                // The first header line in the middle, the second on the left with the page number.
                // (A line that would begin left of the paper, on a page of a narrow slice, is not
                // printed.)
                if (const double hx = left + tableW / 2 - widest / 2; hx >= 0)
                    textAt(headers.at(0), hx, y, bodyFont, bodyM);
                y += lh + 150;
                textAt(headers.at(1), left, y, bodyFont, bodyM);
                textAt(pageText, rightEnd(pageText, headers.at(1), left, left + tableW), y, bodyFont, bodyM);
                y += lh + 150;
                // The column titles, one box over neighbours of the same title.
                double x = left;
                for (int c = cs; c <= ce; x += widths[size_t(c)], ++c) {
                    const QString& t = b.columns.at(c).title;
                    if (c > cs && t == b.columns.at(c - 1).title)
                        continue;
                    double w = 0;
                    for (int j = c; j <= ce && b.columns.at(j).title == t; ++j)
                        w += widths[size_t(j)];
                    titleCell(t, x, y, w);
                }
                y += titleRowH;
                const int end = std::min(int(rows.size()), next + rowsPerPage);
                for (int r = next; r < end; ++r, y += rowH) {
                    lines.push_back(QLineF(left, y, left + cellsW, y));
                    lines.push_back(QLineF(left, y, left, y + rowH));
                    double cx = left;
                    for (int c = cs; c <= ce; ++c) {
                        const QRectF cell(cx, y, cellWidths[size_t(c)], rowH);
                        const QString& text = rows.at(r).at(c);
                        if (shown[size_t(c)] && !text.isEmpty())
                            boxed(text, cell.adjusted(60, 0, -60, 0), cell, b.columns.at(c).align | Qt::AlignVCenter,
                                  cell);
                        cx += cellWidths[size_t(c)];
                        lines.push_back(QLineF(cx, y, cx, y + rowH));
                    }
                }
                lines.push_back(QLineF(left, y, left + cellsW, y));
                y += 150;
                textAt(makerText, left, y, bodyFont, bodyM);
                textAt(dateText, rightEnd(dateText, makerText, left, left + tableW), y, bodyFont, bodyM);
                y += lh;
                textAt(companyText, left, y, bodyFont, bodyM);
                textAt(b.edition, rightEnd(b.edition, companyText, left, left + tableW), y, bodyFont, bodyM);
                p.drawLines(lines.data(), int(lines.size()));
            }
    }
    p.end();
    return printed;
}

// The bare's pages against the print's, text by text in the order drawn: the pages that differ
// and their texts, the texts whose box stands more than a pixel (15 twips) from the print's, and
// the farthest a box of the same text stands from it.
void comparePages(const PlacedPages& print, const PlacedPages& bare)
{
    double farthest = 0;
    const auto apart = [&](const QRectF& a, const QRectF& b) {
        const double d = std::max({std::fabs(a.left() - b.left()), std::fabs(a.top() - b.top()),
                                   std::fabs(a.width() - b.width()), std::fabs(a.height() - b.height())});
        farthest = std::max(farthest, d);
        return d > 15;
    };
    int pages = 0, texts = 0, moved = 0;
    QString first;
    const std::vector<PlacedText> none;
    for (size_t i = 0; i < std::max(print.size(), bare.size()); ++i) {
        const std::vector<PlacedText>& a = i < print.size() ? print[i] : none;
        const std::vector<PlacedText>& b = i < bare.size() ? bare[i] : none;
        int differ = int(std::max(a.size(), b.size()) - std::min(a.size(), b.size()));
        for (size_t k = 0; k < std::min(a.size(), b.size()); ++k) {
            if (a[k].text != b[k].text) {
                ++differ;
                if (first.isEmpty())
                    first = QStringLiteral("page %1: \"%2\", the bare \"%3\"").arg(i + 1).arg(a[k].text, b[k].text);
            } else if (apart(a[k].box, b[k].box)) {
                ++moved;
                if (first.isEmpty())
                    first = QStringLiteral("page %1: \"%2\" at %3,%4 %5x%6, the bare's at %7,%8 %9x%10")
                                .arg(i + 1)
                                .arg(a[k].text)
                                .arg(a[k].box.left())
                                .arg(a[k].box.top())
                                .arg(a[k].box.width())
                                .arg(a[k].box.height())
                                .arg(b[k].box.left())
                                .arg(b[k].box.top())
                                .arg(b[k].box.width())
                                .arg(b[k].box.height());
            }
        }
        if (differ > 0) {
            ++pages;
            texts += differ;
        }
    }
    std::printf("the bare's pages against the print's: %zu and %zu pages, %d differing pages (%d texts), %d texts "
                "placed more than a pixel apart (the farthest %.1f twips)%s%s  %s\n",
                print.size(), bare.size(), pages, texts, moved, farthest,
                first.isEmpty() ? "" : "; first: ", qPrintable(first),
                print.size() == bare.size() && pages == 0 ? "same" : "WRONG");
}

// The bench on one engine; the PDF files copied into `keep` when given.
bool run(const char* engine, int materials, const QString& keep)
{
    bench::BenchAccountSet set(engine, QStringLiteral("BENCHLEDGER"));
    auto shared = set.openShared();
    const double filling = timed([&] { fill(*shared, materials); });
    std::printf("%s: %d materials, %d posted lines written in %.0f ms; resident %.0f MB\n", engine, materials,
                shared->scalar("SELECT COUNT(*) FROM Gy_InOutSub").toInt(), filling, residentMB());

    LibraryFrame frame(LibraryProfile::of(Library::Stockvale));
    frame.setConnection(shared);
    frame.login().OperatorCode = QStringLiteral("001");
    frame.login().AccYear = 2026;
    frame.login().Period = 3;
    frame.login().QuantityDecimals = 2;
    stockvale::KF_FrmMateAcc window(frame);
    window.setAttribute(Qt::WA_DeleteOnClose, false);
    // The labels' captions, as the window is built: the page's fields follow them.
    QStringList captions;
    for (int i = 0; i < 5; ++i)
        captions << window.labels.at(i)->text();
    auto* dialog = new stockvale::KF_FrmMateAccCxtj(frame, &window);
    window.setQueryDialog(dialog);
    dialog->Combo(2)->setCurrentIndex(dialog->Combo(2)->findText(QStringLiteral("2026.03")));
    window.applyQuery(dialog->conditions());
    window.Timer1->stop();
    const double queryMs = timed([&] { window.OpenLedgerPages(); });
    std::printf("ledger query: %d pages in %.0f ms; resident %.0f MB\n", int(window.pages().size()), queryMs,
                residentMB());

    // The continuous print into one PDF file: each page's print job rendered as the writer's pages.
    QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/rep61-bench-XXXXXX"));
    overrideInstalledPrinters({QStringLiteral("PDF")});
    // The texts of the pages as they go to the writer in the first print (untimed), for the check.
    PlacedPages printedPages;
    // The statements the print sends, counted in the second print: those while a ledger page is
    // filled, and those before the first page or after the last.
    const int ledgerPages = int(window.pages().size());
    int statements = 0, outside = 0;
    // The first print takes the pages, the second counts the statements (the window keeps the
    // documents' fields it read in the first, as it does in every print after it); then three
    // timed prints, and the fastest counts: a run of some fifteen seconds on a busy machine is
    // often slowed by something else.
    constexpr int kRounds = 3;
    double printMs = std::numeric_limits<double>::max();
    double renderMs = 0;
    int printed = 0;
    for (int round = 0; round < kRounds + 2; ++round) {
        QPdfWriter writer(dir.filePath(QStringLiteral("ledger.pdf")));
        writer.setResolution(1440);
        writer.setPageLayout(a4());
        QPainter painter(&writer);
        double roundRenderMs = 0;
        printed = 0;
        setPrinterSink([&](const PrintDocument& doc, const QString&, const PrintJob&, const PrintProgress&) {
            QElapsedTimer t;
            t.start();
            for (int i = 0; i < doc.pageCount(); ++i) {
                if (printed++ > 0)
                    writer.newPage();
                doc.renderPage(painter, i);
            }
            roundRenderMs += t.nsecsElapsed() / 1e6;
            if (round > 0)
                return true;
            for (int i = 0; i < doc.pageCount(); ++i) {
                std::vector<PlacedText>& texts = printedPages.emplace_back();
                for (const PrintOp& op : doc.page(i).ops)
                    if (!op.text.isEmpty())
                        texts.push_back({op.text, op.rect});
            }
            return true;
        });
        if (round == 1)
            shared->setStatementObserver([&](const QString&, const QVariantList&) {
                const int at = window.pageAt();
                ++(at >= 0 && at < ledgerPages ? statements : outside);
            });
        {
            TestDialogScript script;
            script.message(QStringLiteral("请确认是否开始连续打印帐页？"));
            const double ms = timed([&] { window.PrintAllPages(); });
            if (round > 1 && ms < printMs) {
                printMs = ms;
                renderMs = roundRenderMs;
            }
        }
        shared->setStatementObserver({});
        painter.end();
        clearPrinterSink();
    }
    const qint64 ledgerBytes = QFileInfo(dir.filePath(QStringLiteral("ledger.pdf"))).size();
    std::printf("continuous print: %d ledger pages, %d printed pages, PDF %lld bytes, %.0f ms (of which %.0f ms "
                "drawing into the writer), %.1f pages/s; resident %.0f MB\n",
                int(window.pages().size()), printed, static_cast<long long>(ledgerBytes), printMs, renderMs,
                printMs > 0 ? printed * 1000.0 / printMs : 0.0, residentMB());
    std::printf("the print sent %d statements for its %d ledger pages%s\n", statements + outside, ledgerPages,
                outside == 0 ? "" : " (some before the first page or after the last)");

    // The bare writer: an untimed print whose pages are checked against the print's, then the
    // timed ones.
    const BareLedger bare = bareLedger(*shared, window, captions);
    PlainLineAreas reads(shared->qtDatabase());
    const int decimals = frame.login().QuantityDecimals;
    PlacedPages barePages;
    barePrint(dir.filePath(QStringLiteral("bare.pdf")), bare, window.pages(), reads, decimals, &barePages);
    comparePages(printedPages, barePages);
    double bareMs = std::numeric_limits<double>::max();
    int bareCount = 0;
    for (int round = 0; round < kRounds; ++round)
        bareMs = std::min(bareMs, timed([&] {
                              bareCount = barePrint(dir.filePath(QStringLiteral("bare.pdf")), bare, window.pages(),
                                                    reads, decimals, nullptr);
                          }));
    reads.clear();
    std::printf("bare QPdfWriter, same reads, its own texts, widths and page breaks: %d pages, PDF %lld bytes, "
                "%.0f ms, %.1f pages/s\n",
                bareCount, static_cast<long long>(QFileInfo(dir.filePath(QStringLiteral("bare.pdf"))).size()), bareMs,
                bareMs > 0 ? bareCount * 1000.0 / bareMs : 0.0);
    std::printf("ledger rate / bare rate: %.2f (goal >= 0.90)\n", printMs > 0 ? bareMs / printMs : 0.0);
    if (!keep.isEmpty()) {
        const QDir folder(keep);
        for (const char* name : {"ledger.pdf", "bare.pdf"}) {
            const QString kept =
                folder.filePath(QStringLiteral("%1-%2").arg(QLatin1String(engine), QLatin1String(name)));
            QFile::remove(kept);
            QFile::copy(dir.filePath(QLatin1String(name)), kept);
        }
    }
    return true;
}

}   // namespace

int main(int argc, char** argv)
{
    bench::WindowBenchApplication app(argc, argv);
    const int materials = argc > 1 ? QByteArray(argv[1]).toInt() : 5000;
    const QString keep = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString();
    registerTemplateProcedures();
    return test::runOnEngines(app, [&](const char* engine) { return run(engine, materials, keep); });
}
