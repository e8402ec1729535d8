// The monthly stock report over 1,000,000 posted stock document lines (10,000 documents of 100
// lines in twelve periods, 20,000 materials in two grades): June per material and grade, its
// opening from January to May.
//   - The balance engine (stockBalance: its one grouped statement with the posted lines, the
//     corrections and the opening stock, and the report's rows read from it) beside the plain
//     report (bench/common/plain_books.h): one statement of its own on the same tables, prepared
//     once, its rows made in a plain loop; both sides' rows compared (WRONG when they differ).
//     Best of three of each, taking turns; the resident memory after.
//   - One material's stock ledger (stockLedger) beside the plain ledger of the same file: the
//     same page made in a plain loop (the opening, each movement with its running balance, the
//     month's and year's totals), its lines and closing compared. Median of 31 in turns.
//   - The monthly report window's load after its dialog's OK (KF_FrmMonthReport, timed from
//     RefreshList until its loader says every row is in) beside a plain program's statement of
//     its own (plainReportStatement: the same rows per material and grade of the operator's
//     warehouses and their total, from the tables), read into the texts of the window's grid
//     columns in a plain model in a view of the same size (the cells the window makes from
//     several fields of a row by plain routines here): first screen and full load, best of
//     three taking turns, the texts of every row compared after each ("same", or WRONG).
// QORV_BENCH_ONLY=list (or bare, or model) runs only the window's loads (or only the fair bare's,
// or the bare QSqlQueryModel's, on its statement) after the balance engine's figures and prints
// the peak memory they took, for two such processes to be compared, after the heap the window's
// rows hold beside a bare model holding the same rows; QORV_BENCH_ONLY=resident the resident set
// the window's program holds from before it opens to its rows shown beside a bare
// QSqlQueryModel's program (printResidentBesideModel). QORV_BENCH_EXPLAIN prints the plans of the engine's and the
// window's statements. On SQLite and, when the environment names the test server
// (QORV_TEST_ENGINE=postgresql with QORV_TEST_PG_HOST/PORT/USER/PASSWORD), on PostgreSQL. The
// account set is restored from the template of the program folder (QORV_PROGRAM_DIR, else
// ../bin). Optional argument: the documents (10000).
#include "bench/common/account_set.h"
#include "bench/common/bench_frame.h"
#include "bench/common/document_list_bench.h"
#include "bench/common/plain_books.h"
#include "bench/common/timing.h"
#include "bench/common/window_bench.h"
#include "common/forms/frame/library_frame.h"
#include "common/forms/frame/library_profile.h"
#include "common/documents/stock/stock_balance.h"
#include "database/procedures/template_procedures.h"
#include "libs/warehouse/reports/stock_reports.h"
#include "platform/db/connection.h"
#include "platform/db/db_error.h"
#include "tests/support/bench_setup.h"
#include "tests/support/installation.h"

#include <QApplication>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

using namespace qorv;
using bench::residentMB;
using bench::timed;

namespace {

// The report window's cells made from several fields of a row (a material's row, a class
// subtotal, the total), written plainly for the fair bare: the same texts from the same fields,
// the class code cut to the levels of the class coding scheme (found once, beforehand, where the
// window finds them at each load).
bench::PlainFromRow plainReportCells(Connection& c)
{
    bool scheme = false;
    QVector<int> levels = stockvale::classLevelLengths(c, scheme);
    if (!scheme)
        levels.clear();
    return [levels](const ListCell& cell) -> std::optional<bench::BareFilledCell> {
        bench::BareFilledCell b;
        const QString code = cell.code, field = cell.field;
        const auto line = [](const QVariantList& v) { return v.at(0).toInt(); };
        if (code == QLatin1String("001")) {
            b.fields = {QStringLiteral("Line"), QStringLiteral("MatKey"), QStringLiteral("ClassCode")};
            b.fromFields = [line](const QVariantList& v) {
                return line(v) == 0 ? v.at(1).toString().trimmed()
                    : line(v) == 1  ? v.at(2).toString().trimmed()
                                    : QString();
            };
        } else if (code == QLatin1String("002")) {
            b.fields = {QStringLiteral("Line"), QStringLiteral("MName"), QStringLiteral("ClassName"),
                        QStringLiteral("TotalCaption")};
            b.fromFields = [line](const QVariantList& v) {
                return line(v) == 0 ? v.at(1).toString().trimmed()
                    : line(v) == 1  ? v.at(2).toString().trimmed()
                                    : v.at(3).toString();
            };
        } else if (field == QLatin1String("MatClass") && cell.col >= 1) {
            const int level = cell.col;
            b.fields = {QStringLiteral("Line"), field};
            b.fromFields = [line, levels, level](const QVariantList& v) {
                return line(v) != 0 || level > levels.size() ? QString()
                                                             : v.at(1).toString().trimmed().left(levels.at(level - 1));
            };
        } else if (!code.isEmpty()) {   // Model, unit, grade: on a material's row only
            b.fields = {QStringLiteral("Line"), field};
            b.fromFields = [line](const QVariantList& v) {
                return line(v) == 0 ? v.at(1).toString().trimmed() : QString();
            };
        } else {
            return std::nullopt;
        }
        return b;
    };
}

// The plain program's statement for the monthly report window: per material and grade of the
// operator's warehouses the balance before `from`, the receipts and issues of the span (the
// posted lines, the stock corrections and, where the account set takes them in, the opening
// stock); a material and grade shown when it moved in the span or held stock before it. The
// total of the rows first, then the rows by the top class of their material (its first
// `classPrefix` characters), material and grade; the columns named as the window's fields.
// Its values: plainReportValues().
QString plainReportStatement(int classPrefix)
{
    return QStringLiteral(
               "WITH x AS ("
               "SELECT s.MNumber, COALESCE(s.GradeCode, '') AS GradeCode, "
               "CASE WHEN h.BillDate < ? THEN 0 ELSE 1 END AS Ph, COALESCE(s.FactReceiptQuan, 0) AS Rcv, "
               "COALESCE(s.FactIssueQuan, 0) AS Iss "
               "FROM Gy_InOutSub s JOIN Gy_InOutMain h ON h.InOutMainID = s.InOutMainID "
               "WHERE h.WhCode IN (SELECT whcode FROM Gy_Whlimit WHERE czybm = ?) AND h.BillDate < ? "
               "AND EXISTS (SELECT 1 FROM Kf_NowQuanMove p WHERE p.InOutMainID = h.InOutMainID) "
               "UNION ALL SELECT MNumber, COALESCE(GradeCode, ''), CASE WHEN AdjustTime < ? THEN 0 ELSE 1 END, "
               "CASE WHEN Quan > 0 THEN Quan ELSE 0 END, CASE WHEN Quan < 0 THEN -Quan ELSE 0 END "
               "FROM Kf_NowQuanAdjust WHERE WhCode IN (SELECT whcode FROM Gy_Whlimit WHERE czybm = ?) "
               "AND AdjustTime < ? "
               "UNION ALL SELECT o.MNumber, COALESCE(o.gradecode, ''), 0, COALESCE(o.Quan, 0), 0 FROM Kf_StartSub o "
               "JOIN KF_StartMain sm ON sm.StartMainId = o.StartMainId "
               "WHERE sm.WhCode IN (SELECT whcode FROM Gy_Whlimit WHERE czybm = ?) "
               "AND EXISTS (SELECT 1 FROM Gy_AccInformation WHERE SystemCode = 'KF' AND ItemCode = 'KFStartIntoQuan' "
               "AND ItemValue = '1')), "
               "r AS (SELECT MNumber, GradeCode, SUM(CASE WHEN Ph = 0 THEN Rcv - Iss ELSE 0 END) AS Opening, "
               "SUM(CASE WHEN Ph = 1 THEN Rcv ELSE 0 END) AS Receipts, SUM(CASE WHEN Ph = 1 THEN Iss ELSE 0 END) "
               "AS Issues FROM x GROUP BY MNumber, GradeCode "
               "HAVING SUM(Ph) > 0 OR ABS(SUM(CASE WHEN Ph = 0 THEN Rcv - Iss ELSE 0 END)) > 0.000001) "
               "SELECT 1 AS Tot, 2 AS Line, NULL AS TopClass, NULL AS MatKey, NULL AS GradeKey, NULL AS MName, "
               "NULL AS Model, NULL AS PrimaryUnitName, NULL AS GradeName, NULL AS MatClass, NULL AS ClassCode, "
               "NULL AS ClassName, '' AS TotalCaption, '' AS WhName, '' AS MAreaName, SUM(Opening) AS Opening, "
               "SUM(Receipts) AS Receipts, SUM(Issues) AS Issues, SUM(Opening) + SUM(Receipts) - "
               "SUM(Issues) AS Closing FROM r HAVING COUNT(*) > 0 "
               "UNION ALL SELECT 0, 0, SUBSTR(COALESCE(m.InvSortCode, ''), 1, %1), r.MNumber, r.GradeCode, m.MName, "
               "m.model, m.primaryunitname, g.gradename, m.InvSortCode, NULL, NULL, '', '', '', r.Opening, "
               "r.Receipts, r.Issues, r.Opening + r.Receipts - r.Issues "
               "FROM r LEFT JOIN Gy_Material m ON m.MNumber = r.MNumber LEFT JOIN qc_grade g ON g.gradecode "
               "= r.GradeCode ORDER BY 1 DESC, 3, 4, 5")
        .arg(classPrefix);
}

QVariantList plainReportValues(const QString& operatorCode, const QDate& from, const QDate& to)
{
    const QDate end = to.addDays(1);
    return {from, operatorCode, end, from, operatorCode, end, operatorCode};
}

// The documents written, from the command line's first argument (10,000).
int documents = 10000;
constexpr int kLinesPerDocument = 100;
constexpr int kMaterials = 20000;

// Document d of period d % 12 + 1, dated the 15th; even documents receive, odd ones issue; line
// j of document d is of material (d * 100 + j) % 20000, grade G1 on every other material.
void fill(Connection& c)
{
    Transaction tx(c);
    c.exec("INSERT INTO Gy_Warehouse (WhCode, WhName) VALUES ('W1', '原料库')");
    c.exec("INSERT INTO Gy_Czygl (czybm, czymc, czmm, RoleCode, ManagerFlag, Remark) "
           "SELECT '001', '仓管员', czmm, RoleCode, 0, '' FROM Gy_Czygl WHERE NOT EXISTS "
           "(SELECT 1 FROM Gy_Czygl WHERE czybm = '001') ORDER BY czybm LIMIT 1");
    c.exec("INSERT INTO Gy_Whlimit (czybm, whcode) VALUES ('001', 'W1')");
    bench::addCalendar2026(c);
    c.exec("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i + 1 < ?) "
           "INSERT INTO Gy_Material (MNumber, MName, model, primaryunitname) "
           "SELECT 'M' || CAST(i AS VARCHAR(10)), '物料', '规格', '张' FROM n",
           {kMaterials});
    for (int p = 1; p <= 12; ++p)
        c.exec("WITH RECURSIVE n(i) AS (SELECT CAST(? AS INTEGER) UNION ALL SELECT i + 12 FROM n WHERE i + 12 < ?) "
               "INSERT INTO Gy_InOutMain (InOutMainID, BillCode, BillNum, BillDate, WhCode, InOutFlag, KFChecker, "
               "kjYear, Period) SELECT i + 1, '1203', 'N' || CAST(i AS VARCHAR(10)), ?, 'W1', 1, 'a', 2026, ? FROM n",
               {p - 1, documents, QDate(2026, p, 15), p});
    c.exec("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i + 1 < ?) "
           "INSERT INTO Gy_InOutSub (InOutMainID, InOutSubID, MNumber, GradeCode, FactReceiptQuan, FactIssueQuan) "
           "SELECT i / ? + 1, i + 1, 'M' || CAST(i % ? AS VARCHAR(10)), CASE WHEN i % 2 = 0 THEN 'G1' ELSE '' END, "
           "CASE WHEN (i / ?) % 2 = 0 THEN CAST(i % 7 + 1 AS FLOAT) END, "
           "CASE WHEN (i / ?) % 2 = 1 THEN CAST(i % 3 + 1 AS FLOAT) END FROM n",
           {documents * kLinesPerDocument, kLinesPerDocument, kMaterials, kLinesPerDocument, kLinesPerDocument});
    // What the audits posted.
    c.exec("INSERT INTO Kf_NowQuanMove (InOutMainID, MNumber, WhCode, MArea, BatchNum, PrjCode, GradeCode, "
           "AssiUnitCode, Quan, AssiQuan) SELECT s.InOutMainID, s.MNumber, 'W1', '', '', '', s.GradeCode, '', "
           "SUM(COALESCE(s.FactReceiptQuan, 0) - COALESCE(s.FactIssueQuan, 0)), 0 FROM Gy_InOutSub s "
           "GROUP BY s.InOutMainID, s.MNumber, s.GradeCode");
    tx.commit();
    if (c.isPostgres())
        for (const char* t : {"Gy_Material", "Kf_NowQuanMove", "Gy_InOutMain", "Gy_InOutSub"})
            c.exec(QStringLiteral("ANALYZE %1").arg(QLatin1String(t)));
}

// Median milliseconds of `runs` runs of each body, the two taking turns so that whatever else
// the machine does falls on both alike (a ledger of one material takes a millisecond or two:
// the best of three runs told more of the machine than of the statements).
std::pair<double, double> medianInTurns(int runs, const std::function<void()>& first,
                                        const std::function<void()>& second)
{
    std::vector<double> a, b;
    for (int i = 0; i < runs; ++i) {
        a.push_back(timed(first));
        b.push_back(timed(second));
    }
    return {bench::medianOf(a), bench::medianOf(b)};
}

// A ledger page as the bares make it in a plain loop: the opening (the movements before the
// month summed), the totals of nothing under it, each movement with its running balance, and
// each month's and the year's totals after its last movement.
class BarePage
{
public:
    struct Line
    {
        int kind;   // 0 opening, 1 movement, 2 month total, 3 year total
        int yp;
        QDate date;
        qint64 document, line;
        QString billCode, billNum, inOutClass, operType;
        double receipt, issue, assiReceipt, assiIssue, balance;
    };

    BarePage() { lines_.push_back({0, 0, {}, 0, 0, {}, {}, {}, {}, 0, 0, 0, 0, 0}); }

    void addToOpening(double receipt, double issue, double assiReceipt, double assiIssue)
    {
        lines_.front().balance = balance_ += receipt - issue;
        lines_.front().assiReceipt += assiReceipt - assiIssue;
    }

    void addMovement(Line l)
    {
        balance_ += l.receipt - l.issue;
        if (month_ < 0) {
            totals();
            month_ = l.yp;
        } else if (l.yp != month_) {
            totals();
            if (l.yp / 100 != month_ / 100)
                yearIn_ = yearOut_ = 0;
            month_ = l.yp;
        }
        l.balance = balance_;
        monthIn_ += l.receipt;
        monthOut_ += l.issue;
        yearIn_ += l.receipt;
        yearOut_ += l.issue;
        lines_.push_back(std::move(l));
    }

    // The last month's totals; the page's lines and its closing balance.
    void finish()
    {
        if (month_ >= 0)
            totals();
    }
    int lineCount() const { return int(lines_.size()); }
    double closing() const { return balance_; }

private:
    void totals()
    {
        lines_.push_back({2, month_, {}, 0, 0, {}, {}, {}, {}, monthIn_, monthOut_, 0, 0, balance_});
        lines_.push_back({3, month_, {}, 0, 0, {}, {}, {}, {}, yearIn_, yearOut_, 0, 0, balance_});
        monthIn_ = monthOut_ = 0;
    }

    std::vector<Line> lines_;
    double balance_ = 0, monthIn_ = 0, monthOut_ = 0, yearIn_ = 0, yearOut_ = 0;
    int month_ = -1;
};

// What a run of the suite's ledger shows of its first page: its lines, closing balance and name.
struct ShownLedger
{
    int lines = 0;
    double closing = 0;
    QString name;
};

ShownLedger shownLedger(Connection& c, const LedgerQuery& q)
{
    const QVector<LedgerPage> pages = stockLedger(c, q);
    if (pages.isEmpty())
        return {};
    return {int(pages.first().lines.size()), pages.first().closing(), pages.first().materialName};
}

// The ledger of `material` in W1 over `from`..`to` beside the plain program's
// (bench/common/plain_books.h): its own statements on the same tables, prepared once, reading the
// same rows (the material's names, the opening stock, the posted lines and corrections up to the
// span's end), the same page made of them in a plain loop (the opening, each movement with its
// running balance, each month's and the year's totals after its last movement). Both pages'
// lines and closing compared.
void ledgerBesidePlain(Connection& c, const char* engine, const QString& material, const QDate& from, const QDate& to)
{
    LedgerQuery q;
    q.span = BalanceSpan::days(from, to);
    q.filter.warehouses = {QStringLiteral("W1")};
    q.filter.material = material;
    bench::PlainBooks books(c.qtDatabase());
    ShownLedger shown;
    int plainLines = 0;
    double plainClosing = 0;
    QString plainName;
    const auto [suiteMs, plainMs] = medianInTurns(
        31, [&] { shown = shownLedger(c, q); },
        [&] {
            const bench::PlainBooks::Ledger l = books.ledger(QStringLiteral("W1"), material, from, to);
            BarePage page;
            page.addToOpening(l.opening, 0, 0, 0);
            for (const bench::PlainBooks::LedgerLine& m : l.lines)
                page.addMovement({1,
                                  m.date.year() * 100 + m.date.month(),
                                  m.date,
                                  m.document,
                                  m.line,
                                  m.billCode,
                                  m.billNum,
                                  {},
                                  {},
                                  m.receipt,
                                  m.issue,
                                  0,
                                  0,
                                  0});
            page.finish();
            plainLines = page.lineCount();
            plainClosing = page.closing();
            plainName = l.name;
        });
    const bool same =
        shown.lines == plainLines && std::fabs(shown.closing - plainClosing) < 1e-6 && shown.name == plainName;
    std::printf("%-10s the same ledger beside a plain one: %d lines (closing %.0f) %8.2f ms; plain %d lines (closing "
                "%.0f, %s) %8.2f ms; ratio %.2f (goal <= 1.10; median of 31 in turns)  %s\n",
                engine, shown.lines, shown.closing, suiteMs, plainLines, plainClosing, qPrintable(plainName), plainMs,
                suiteMs / plainMs, same ? "checked" : "WRONG (the pages differ)");
}

// The stock ledger of one material in June beside the plain ledger.
void ledgerOfOneMaterial(Connection& c, const char* engine, const QDate& from, const QDate& to)
{
    // M507 moves in February, June and October.
    ledgerBesidePlain(c, engine, QStringLiteral("M507"), from, to);
}

// Whether the plain report holds the engine's rows: the same keys in the same order, names and
// figures.
bool sameReport(const QVector<BalanceRow>& rows, const std::vector<bench::PlainBooks::ReportRow>& plain)
{
    if (rows.size() != qsizetype(plain.size()))
        return false;
    const auto near = [](double a, double b) { return std::fabs(a - b) <= 1e-6 * std::max(1.0, std::fabs(a)); };
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const BalanceRow& r = rows.at(i);
        const bench::PlainBooks::ReportRow& p = plain.at(size_t(i));
        if (r.key != QStringList {p.material, p.grade} || r.materialName != p.name || r.model != p.model
            || r.unit != p.unit || !near(r.figures.opening, p.opening) || !near(r.figures.receipts, p.receipts)
            || !near(r.figures.issues, p.issues))
            return false;
    }
    return true;
}

const QDate kLoginDate(2026, 6, 30);

// The report window's frame: the login's date, operator 001.
std::unique_ptr<bench::BenchFrame> reportFrame(std::shared_ptr<Connection> conn)
{
    return std::make_unique<bench::BenchFrame>(Library::Stockvale, std::move(conn), kLoginDate, QStringLiteral("001"));
}

// The monthly report window on June, its dialog's OK given.
bench::OpenedList<stockvale::KF_FrmMonthReport, stockvale::KF_FrmMonthReportCxtj> openReport(LibraryFrame& frame,
                                                                                             bool windowLoads)
{
    return bench::openDocumentList<stockvale::KF_FrmMonthReport, stockvale::KF_FrmMonthReportCxtj>(
        frame, [](stockvale::KF_FrmMonthReportCxtj& d) { d.setText(1, QStringLiteral("2026-06-01")); }, windowLoads);
}

void run(const char* engine)
{
    registerTemplateProcedures();
    bench::BenchAccountSet set(engine, QStringLiteral("BENCHBAL"));
    auto shared = set.openShared();
    Connection& c = *shared;
    const double filling = timed([&] { fill(c); });
    const int lines = c.scalar("SELECT COUNT(*) FROM Gy_InOutSub").toInt();
    std::printf("%-10s %d stock document lines written in %.0f ms; resident %.0f MB\n", engine, lines, filling,
                residentMB());

    const QDate from(2026, 6, 1), to(2026, 6, 30);
    BalanceQuery q;
    q.keys = {BalanceKey::Material, BalanceKey::Grade};
    q.span = BalanceSpan::days(from, to);
    q.filter.warehouses = {QStringLiteral("W1")};
    QVector<BalanceRow> result;
    const auto suiteBalance = [&] { result = stockBalance(c, q); };
    // The plain report (bench/common/plain_books.h): one statement of its own, prepared once,
    // over the same posted lines, corrections and opening stock, the rows made in a plain loop.
    bench::PlainBooks books(c.qtDatabase());
    std::vector<bench::PlainBooks::ReportRow> plainRows;
    const auto plain = [&] { plainRows = books.report(QStringLiteral("W1"), from, to); };
    const auto [engineMs, plainMs] = bench::bestOfThreeInTurns(suiteBalance, plain);
    double closing = 0, plainClosing = 0;
    for (const BalanceRow& r : result)
        closing += r.figures.closing();
    for (const auto& r : plainRows)
        plainClosing += r.opening + r.receipts - r.issues;
    std::printf("%-10s balance engine, June per material and grade: %d rows (closing %.0f) %8.1f ms; plain report "
                "%d rows (closing %.0f) %8.1f ms; ratio %.2f (goal <= 1.50); resident %.0f MB  %s\n",
                engine, int(result.size()), closing, engineMs, int(plainRows.size()), plainClosing, plainMs,
                engineMs / plainMs, residentMB(),
                sameReport(result, plainRows) ? "checked" : "WRONG (the rows differ)");

    ledgerOfOneMaterial(c, engine, from, to);

    const std::unique_ptr<bench::BenchFrame> framed = reportFrame(shared);
    bench::BenchFrame& frame = *framed;
    auto report = openReport(frame, false);
    // QORV_BENCH_ONLY=list (or bare, or model): the window's loads only (or only the fair bare's,
    // or the bare model's, on its statement), with the peak memory they take, before any other load of the window.
    if (qEnvironmentVariableIsSet("QORV_BENCH_ONLY")) {
        std::printf("%-10s monthly report window:\n", engine);
        bench::compareWithBareList(c, *report.list, 3, "", "", plainReportCells(c));
        return;
    }
    // The window beside the plain program's statement (plainReportStatement) read into the texts
    // of the window's grid columns in a plain model; the texts of every row compared after each round.
    const bench::PlainFromRow plainCells = plainReportCells(c);
    bool scheme = false;
    const QVector<int> levels = stockvale::classLevelLengths(c, scheme);
    const QString plainStatement = plainReportStatement(scheme && !levels.isEmpty() ? levels.first() : 2);
    const QVariantList plainValues = plainReportValues(frame.login().OperatorCode, from, to);
    const bench::PlainListLoad load =
        bench::besidePlainList(c, *report.list, plainStatement, plainValues, 3, plainCells);
    int left = 0;
    const bench::BareColumns shown = bench::listColumns(*report.list, &left, plainCells);
    const bench::ListBesideBare& f = load.figures;
    std::printf("%-10s monthly report window beside a plain statement of its own (best of 3 in turns):\n", engine);
    bench::printBesideBare(f, "", "   (goal <= 1.50x)");
    std::printf("  rows: plain %d, list %d, cap %d; resident %.0f MB; %d cells a row compared: %s\n", f.bare.rows,
                f.list.rows, report.list->rowCap(), residentMB(), load.cells,
                load.difference.isEmpty() ? "same" : qPrintable(QStringLiteral("WRONG, ") + load.difference));
    std::printf("  cells a row: %d by the loader, %d by the window's row fill, made alike by the plain program (%d "
                "left out)\n",
                int(shown.columns.size()), int(shown.filled.size()), left);
    // With QORV_BENCH_EXPLAIN set, the plans of the engine's statement and of the window's.
    if (qEnvironmentVariableIsSet("QORV_BENCH_EXPLAIN")) {
        const QString explain =
            c.isPostgres() ? QStringLiteral("EXPLAIN (ANALYZE, BUFFERS) ") : QStringLiteral("EXPLAIN QUERY PLAN ");
        struct Sent
        {
            QString text;
            QVariantList values;
        };
        Sent engineStatement;
        engineStatement.text = balanceStatement(q, engineStatement.values);
        Sent listStatement;
        listStatement.text = report.list->listStatement(listStatement.values);
        for (const auto& [what, st] : {std::pair {"engine", engineStatement}, std::pair {"window", listStatement}}) {
            const QString& text = st.text;
            std::printf("---- %s: %s\n", what, qPrintable(text));
            // PostgreSQL prepares no EXPLAIN: the values (texts, numbers) go into the text as literals.
            QString inlined;
            if (c.isPostgres()) {
                int next = 0;
                bool quoted = false;
                for (const QChar ch : text) {
                    if (ch == QLatin1Char('\''))
                        quoted = !quoted;
                    if (ch != QLatin1Char('?') || quoted) {
                        inlined += ch;
                        continue;
                    }
                    const QVariant v = st.values.value(next++);
                    inlined += v.typeId() == QMetaType::QString
                        ? QStringLiteral("'%1'").arg(v.toString().replace(QLatin1Char('\''), QStringLiteral("''")))
                        : v.toString();
                }
            }
            QSqlQuery plan(c.qtDatabase());
            plan.prepare(explain + (c.isPostgres() ? inlined : text));
            if (!c.isPostgres())
                for (int i = 0; i < st.values.size(); ++i)
                    plan.bindValue(i, st.values.at(i));
            if (!plan.exec())
                std::printf("  %s\n", qPrintable(plan.lastError().text()));
            while (plan.next()) {
                QStringList cols;
                for (int i = 0; i < plan.record().count(); ++i)
                    cols << plan.value(i).toString();
                std::printf("  %s\n", qPrintable(cols.join(QLatin1Char(' '))));
            }
        }
    }
}

}   // namespace

int main(int argc, char** argv)
{
    bench::WindowBenchApplication app(argc, argv);
    // A side of the resident-set measure (QORV_BENCH_ONLY=resident): the report window, or the bare.
    if (bench::isResidentSide())
        return bench::runResidentSide(reportFrame, [](LibraryFrame& frame) -> std::unique_ptr<DocumentListWindow> {
            return openReport(frame, true).list;
        });
    documents = bench::countArgument(argc, argv, 1, documents);
    try {
        // QORV_BENCH_SERVER_ONLY set (with the server named) skips SQLite.
        if (!test::postgresAskedFor() || !qEnvironmentVariableIsSet("QORV_BENCH_SERVER_ONLY"))
            run("sqlite");
        if (test::postgresAskedFor())
            run("postgresql");
    } catch (const DbError& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.text()));
        return 1;
    }
    return 0;
}
