// A 5,000-page material ledger printed to one PDF file: 5,000 materials of 30 posted document
// lines each in three periods, every page printed by the window's continuous print (each page
// filled with the reads of its lines' details, copied for print, laid out and sent to the
// printer, here a PDF writer), beside a bare QPdfWriter that does the same reads and draws what
// the printed pages show. The statements the continuous print sends are recorded by ledger page
// (Connection::setStatementObserver) in a first, untimed print; the bare sends each page's
// statements again (bench::Replayer: plain prepared queries, every row read) before it draws
// that page's printed pages: the same texts in the same fonts at the same places (its boxes
// and alignment as the pages hold them, the text's place in its box measured plainly), title,
// header lines, page numbers, boxed column titles, cells and footers, and every rule and box in
// its own pen. The bare neither fills a grid nor makes the cells' texts from the rows it reads,
// nor works out the table's column widths or page breaks: those it takes from the first print's
// pages, so the ratio shows what the suite spends filling a page, copying it for print and
// laying it out beside drawing it. The fastest of three runs of each, after two untimed prints
// (the first takes the pages, the second records the statements).
// Figures only; nothing asserted. SQLite in a temporary folder, then PostgreSQL when the
// environment names the test server; the account set is restored from the template of the
// program folder (QORV_PROGRAM_DIR, else ../bin).
// Optional arguments: materials (5000); a folder the PDF files are copied into, to look at
// (<engine>-ledger.pdf, <engine>-bare.pdf).
#include "bench/common/account_set.h"
#include "bench/common/replay.h"
#include "bench/common/timing.h"
#include "bench/common/window_bench.h"
#include "common/forms/frame/library_frame.h"
#include "common/forms/frame/library_profile.h"
#include "common/forms/print/print_options_dialog.h"
#include "database/procedures/template_procedures.h"
#include "libs/warehouse/ledgers/stock_ledgers.h"
#include "platform/db/connection.h"
#include "platform/db/transaction.h"
#include "platform/dialogs/dialog_test.h"
#include "platform/print/print_document.h"
#include "platform/print/print_output.h"
#include "tests/support/bench_setup.h"
#include "tests/support/installation.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFontMetricsF>
#include <QFile>
#include <QFileInfo>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPen>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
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
    // What each printed page shows, taken from the pages as they go to the writer in the first
    // print (untimed): every text with its font, box and alignment, and every rule and box with
    // its pen, for the bare writer to draw the same; and the ledger page it prints.
    struct BareText
    {
        int font;
        QRectF box;
        int align;
        QString text;
    };
    struct BareLines
    {
        PrintPen pen;
        std::vector<QLineF> lines;
    };
    struct BareBox
    {
        PrintPen pen;
        QRectF rect;
        QColor fill;
    };
    struct BarePage
    {
        int ledgerPage = 0;
        std::vector<BareText> texts;
        std::vector<BareLines> lines;   // runs of rules in one pen
        std::vector<BareBox> boxes;
    };
    std::vector<BarePage> bare;
    QList<PrintFont> fonts;
    int pictures = 0;
    // The statements the print sends, by the ledger page being filled (the last: those sent
    // before the first page or after the last, sent by the bare after its last page).
    const int ledgerPages = int(window.pages().size());
    QVector<bench::Recording> sent(ledgerPages + 1);
    // The first print takes the pages, the second records the statements (the window keeps the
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
        setPrinterSink([&](const PrintDocument& doc, const QString&, const PrintJob&) {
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
                BarePage page;
                page.ledgerPage = window.pageAt();
                for (const PrintOp& op : doc.page(i).ops) {
                    if (op.kind == PrintOpKind::Picture)
                        ++pictures;
                    if (op.kind == PrintOpKind::Line) {
                        if (op.pen.style == kPenNone)
                            continue;
                        if (page.lines.empty() || page.lines.back().pen.color != op.pen.color
                            || page.lines.back().pen.width != op.pen.width
                            || page.lines.back().pen.style != op.pen.style)
                            page.lines.push_back({op.pen, {}});
                        page.lines.back().lines.push_back(op.line);
                        continue;
                    }
                    if (op.kind == PrintOpKind::Rectangle) {
                        page.boxes.push_back({op.pen, op.rect, op.fill});
                        continue;
                    }
                    if (op.text.isEmpty())
                        continue;
                    int font = -1;
                    for (int f = 0; f < fonts.size() && font < 0; ++f)
                        if (fonts.at(f).name == op.font.name && fonts.at(f).size == op.font.size
                            && fonts.at(f).bold == op.font.bold)
                            font = f;
                    if (font < 0) {
                        font = int(fonts.size());
                        fonts << op.font;
                    }
                    QRectF box = op.rect;
                    if (op.kind == PrintOpKind::TableCell)   // the cell's padding inside its rules
                        box.adjust(60, (op.align & Qt::AlignTop) ? 30 : 0, -60, 0);
                    page.texts.push_back({font, box, op.align, op.text});
                }
                bare.push_back(std::move(page));
            }
            return true;
        });
        if (round == 1)
            shared->setStatementObserver([&](const QString& text, const QVariantList& values) {
                const int at = window.pageAt();
                sent[at >= 0 && at < ledgerPages ? at : ledgerPages].push_back({text, values});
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
    int statements = 0;
    for (const bench::Recording& r : std::as_const(sent))
        statements += int(r.size());
    std::printf("the print sent %d statements for its %d ledger pages%s\n", statements, ledgerPages,
                sent.last().isEmpty() ? "" : " (some before the first page or after the last)");
    if (pictures > 0)
        std::printf("(%d pictures on the pages, which the bare writer does not draw)\n", pictures);

    // A rule's or box's pen as QPainter takes it: the thinnest line of the device for width 0.
    const auto plainPen = [](const PrintPen& p) {
        Qt::PenStyle style = Qt::SolidLine;
        switch (p.style) {
        case kPenDash: style = Qt::DashLine; break;
        case kPenDot: style = Qt::DotLine; break;
        case kPenDashDot: style = Qt::DashDotLine; break;
        case kPenDashDotDot: style = Qt::DashDotDotLine; break;
        case kPenNone: style = Qt::NoPen; break;
        default: break;
        }
        QPen pen(p.color);
        pen.setStyle(style);
        if (p.width > 0 || style != Qt::SolidLine)
            pen.setWidthF(std::max(p.width, 15.0));
        else {
            pen.setWidthF(0);
            pen.setCosmetic(true);
        }
        return pen;
    };
    // The bare writer: each ledger page's statements sent again (plain prepared queries, every
    // row read), then its printed pages drawn: the same texts in the same fonts at the same
    // places (measured where it is centred or right-aligned in its box), the same rules and boxes
    // in their pens, on as many pages, plainly with QPainter.
    bench::Replayer replayer(*shared, RetryPolicy {});
    double bareMs = std::numeric_limits<double>::max();
    for (int round = 0; round < kRounds; ++round)
        bareMs = std::min(bareMs, timed([&] {
                              QPdfWriter out(dir.filePath(QStringLiteral("bare.pdf")));
                              out.setResolution(1440);
                              out.setPageLayout(a4());
                              QPainter p(&out);
                              std::vector<QFont> qfonts;
                              std::vector<QFontMetricsF> metrics;
                              for (const PrintFont& f : std::as_const(fonts)) {
                                  QFont q(defaultChineseFamily());
                                  q.setPixelSize(qRound(f.size * 20));
                                  q.setBold(f.bold);
                                  qfonts.push_back(q);
                                  metrics.emplace_back(q, &out);
                              }
                              int font = -1;
                              bool first = true;
                              // The ledger pages whose statements were sent: those before `filled`.
                              int filled = 0;
                              for (const BarePage& page : bare) {
                                  while (filled <= page.ledgerPage && filled < ledgerPages)
                                      replayer.replay(sent.at(filled++));
                                  if (!first)
                                      out.newPage();
                                  first = false;
                                  for (const BareBox& b : page.boxes) {
                                      p.setPen(plainPen(b.pen));
                                      p.setBrush(b.fill.isValid() ? QBrush(b.fill) : QBrush(Qt::NoBrush));
                                      p.drawRect(b.rect);
                                  }
                                  p.setBrush(Qt::NoBrush);
                                  p.setPen(QPen(Qt::black, 0));
                                  for (const BareText& t : page.texts) {
                                      if (t.font != font) {
                                          font = t.font;
                                          p.setFont(qfonts[size_t(font)]);
                                      }
                                      const QFontMetricsF& m = metrics[size_t(font)];
                                      double x = t.box.left();
                                      if (t.align & Qt::AlignHCenter)
                                          x += (t.box.width() - m.horizontalAdvance(t.text)) / 2;
                                      else if (t.align & Qt::AlignRight)
                                          x += t.box.width() - m.horizontalAdvance(t.text);
                                      double y = t.box.top();
                                      if (t.align & Qt::AlignVCenter)
                                          y += (t.box.height() - m.height()) / 2;
                                      p.drawText(QPointF(x, y + m.ascent()), t.text);
                                  }
                                  for (const BareLines& run : page.lines) {
                                      p.setPen(plainPen(run.pen));
                                      p.drawLines(run.lines.data(), int(run.lines.size()));
                                  }
                              }
                              while (filled < ledgerPages)
                                  replayer.replay(sent.at(filled++));
                              replayer.replay(sent.last());
                              p.end();
                          }));
    replayer.clear();
    std::printf("bare QPdfWriter, same reads, texts and rules: %d pages, PDF %lld bytes, %.0f ms, %.1f pages/s\n",
                int(bare.size()), static_cast<long long>(QFileInfo(dir.filePath(QStringLiteral("bare.pdf"))).size()),
                bareMs, bareMs > 0 ? bare.size() * 1000.0 / bareMs : 0.0);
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
