#pragma once

// A document list window's load beside the fair bare of the statements a load of it sent: one
// load (after a first one) recorded with Connection::setStatementObserver, so the texts are those
// the engine got and the values those the data layer bound. The last statement is the list's
// own; those before it (lookups the window makes as it loads) are replayed on plain prepared
// queries (bench/common/replay.h) and their time counts in both of the bare's figures; then the
// fair bare list (bench/common/list_bench.h) reads the list's statement into texts in a plain
// model in a view of the same size. One warm-up of each, then the best of `runs` taking turns.
//
//   if (const auto r = bench::besideItsRecordedLoad(conn, *list, 3))
//       bench::printBesideBare(r->figures, "", "   (goal <= 1.50x)");

#include "bench/common/document_list_bench.h"
#include "bench/common/replay.h"
#include "bench/common/timing.h"
#include "platform/db/retry.h"

#include <functional>
#include <optional>

namespace qorv::bench {

struct RecordedListLoad
{
    ListBesideBare figures;
    Recording sent;   // what the recorded load sent, the list's statement last
};

// None when the load sent no statement. With `columnsOf` the fair bare makes the texts of the
// grid columns it gives (asked after the list's first load, which sets them: listColumns()); else
// of every result column.
inline std::optional<RecordedListLoad>
besideItsRecordedLoad(Connection& conn, DocumentListWindow& list, int runs,
                      const std::function<BareColumns(DocumentListWindow&)>& columnsOf = {})
{
    timeDocumentList(list);
    const BareColumns shown = columnsOf ? columnsOf(list) : BareColumns {};
    RecordedListLoad r;
    recordStatements(conn, r.sent, [&] {
        timeDocumentList(list);
        return true;
    });
    if (r.sent.isEmpty())
        return std::nullopt;
    const Statement listStatement = r.sent.last();
    const Recording before(r.sent.begin(), r.sent.end() - 1);
    // A list's load retries nothing.
    Replayer replayer(conn, RetryPolicy {1, 0, 0});
    const QSize size = list.CxbbGrid.viewport()->size();
    const auto fair = [&] {
        const double lookups = timed([&] { replayer.replay(before); });
        Figures f = fairBareList(conn, listStatement.text, size, listStatement.values, 100, shown);
        f.firstPaint += lookups;
        f.allRows += lookups;
        f.allTexts += lookups;
        return f;
    };
    // The list's warm-up was its loads above.
    fair();
    bareList(conn, listStatement.text, size, false, listStatement.values);
    for (int i = 0; i < runs; ++i) {
        r.figures.bare.keepBest(fair());
        r.figures.model.keepBest(bareList(conn, listStatement.text, size, false, listStatement.values));
        r.figures.list.keepBest(timeDocumentList(list));
    }
    replayer.clear();
    return r;
}

}   // namespace qorv::bench
