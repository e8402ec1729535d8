// The production plan list on 10,000 process steps (2,500 audited work orders of four steps, in
// every state, with sequences): the list window with its condition dialog's OK ("全部工单", the
// order-date boxes emptied, so every step is asked for), its load timed from RefreshList; beside
// it a bare QSqlQueryModel in a QTableView of the same size on the statement the list sends (the
// same text, values and row cap), its first paint after setQuery and its full load by fetchMore
// until done. QORV_BENCH_ONLY=resident instead prints the resident set the list's program holds
// from before the window opens to its rows shown beside a bare QSqlQueryModel's program
// (printResidentBesideModel). Arguments: steps (10000), runs (5).

#include "bench/common/account_set.h"
#include "bench/common/bench_frame.h"
#include "bench/common/timing.h"
#include "bench/common/document_list_bench.h"
#include "bench/common/window_bench.h"
#include "common/forms/frame/library_frame.h"
#include "common/forms/frame/library_profile.h"
#include "libs/production/production_plan.h"
#include "libs/production/scgl_public.h"
#include "platform/db/connection.h"
#include "platform/db/statistics.h"
#include "platform/db/transaction.h"
#include "tests/support/bench_setup.h"
#include "tests/support/installation.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <cstdio>
#include <memory>

using namespace qorv;

namespace {

void fill(Connection& c, int steps)
{
    Transaction tx(c);
    const int orders = (steps + 3) / 4;
    for (int w = 0; w < orders; ++w) {
        const QString number = QStringLiteral("GD%1").arg(w, 8, 10, QLatin1Char('0'));
        const QDate day = QDate(2026, 1, 1).addDays(w % 140);
        c.exec("INSERT INTO YW_printGD (scdh, kdrq, jhrq, khmc, yjzl, yjmc, jbr, Checker, ifJJ, ddbh) "
               "VALUES (?, ?, ?, ?, '书刊类', ?, '业务.李四', '主管.王五', ?, ?)",
               {number, day, day.addDays(10), QStringLiteral("客户%1").arg(w % 300), QStringLiteral("画册%1").arg(w),
                w % 7 == 0 ? 1 : 0, QStringLiteral("DD%1").arg(w)});
        for (int s = 0; s < 4 && w * 4 + s < steps; ++s) {
            const int state = (w + s) % 4;
            c.exec(
                "INSERT INTO YW_printGDsubGX (scdh, bjname, jgsx, gxmc, jgbm, jgjx, dw, jgsl, fhs, gyyq, sfwf, sfzd, "
                "wcFlag, scjhsx, kgDate, kgr, wcDate, wcr, wcsl) "
                "VALUES (?, ?, ?, ?, '印刷车间', 'J01', '张', 1000, 50, '四色印刷', '否', '否', ?, ?, ?, ?, ?, ?, ?)",
                {number, s < 2 ? QStringLiteral("封面") : QStringLiteral("内页"), QString::number(s % 2 + 1),
                 QStringLiteral("工序%1").arg(s), state, w % 50,
                 state >= 2 ? QVariant(QDateTime(day, QTime(8, 0))) : QVariant(),
                 state >= 2 ? QStringLiteral("王五") : QString(),
                 state == 3 ? QVariant(QDateTime(day.addDays(3), QTime(17, 0))) : QVariant(),
                 state == 3 ? QStringLiteral("赵六") : QString(), state == 3 ? 1040 : 0});
        }
    }
    tx.commit();
    refreshStatistics(c, {QStringLiteral("YW_printGD"), QStringLiteral("YW_printGDsubGX")});
}

const QDate kLoginDate(2026, 5, 20);

// The plan list as its function key opens it (the key's work-order role first), its dialog's OK
// given with the order-date boxes emptied and every state asked for.
bench::OpenedList<millvale::frmGDSelect, millvale::frmGDCXTJ> openPlanList(LibraryFrame& frame, bool windowLoads)
{
    millvale::millvaleState().OrderEntryMode = QStringLiteral("2");
    return bench::openDocumentList<millvale::frmGDSelect, millvale::frmGDCXTJ>(
        frame,
        [](millvale::frmGDCXTJ& q) {
            q.setText(0, QString());
            q.setText(1, QString());
            q.option(4)->setChecked(true);
        },
        windowLoads);
}

void run(const char* engine, int steps, int runs)
{
    bench::BenchAccountSet set(engine, QStringLiteral("BENCHPLAN"));
    auto conn = set.openShared();
    bench::timedFill(engine, QStringLiteral("%1 process steps").arg(steps), [&] { fill(*conn, steps); });
    bench::BenchFrame frame(Library::Millvale, conn, kLoginDate);
    auto o = openPlanList(frame, false);
    bench::compareWithBareList(*conn, *o.list, runs);
}

}   // namespace

int main(int argc, char** argv)
{
    bench::WindowBenchApplication app(argc, argv);
    // A side of the resident-set measure (QORV_BENCH_ONLY=resident): the plan list, or the bare.
    if (bench::isResidentSide())
        return bench::runResidentSide(
            [](std::shared_ptr<Connection> conn) {
                return std::make_unique<bench::BenchFrame>(Library::Millvale, std::move(conn), kLoginDate);
            },
            [](LibraryFrame& frame) -> std::unique_ptr<DocumentListWindow> { return openPlanList(frame, true).list; });
    return bench::runCounted(app, argc, argv, {"production plan list benchmark", "process steps", 10000, 5}, run);
}
