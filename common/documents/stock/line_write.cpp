#include "common/documents/stock/line_write.h"

#include "platform/db/connection.h"
#include "platform/db/db_error.h"
#include "platform/db/transaction.h"

#include <algorithm>

namespace qorv {

QString countLineTooLongText(int line) { return QStringLiteral("单据中第%1条分录录入数据超出允许范围!").arg(line); }

QString entryLineTooLongText(int line) { return QStringLiteral("单据中第  %1 条分录录入数据超出允许范围!").arg(line); }

namespace {

bool tooLong(const DbError& e) { return e.kind() == DbError::ValueTooLong; }

}   // namespace

void writeDocumentLines(Connection& conn, int count, int batch, const std::function<void(int first, int last)>& write)
{
    batch = std::max(batch, 1);
    // Line by line, the first line that does not fit is named.
    const auto oneByOne = [&](int first, int last) {
        for (int i = first; i < last; ++i) {
            try {
                write(i, i + 1);
            } catch (const DbError& e) {
                if (tooLong(e))
                    throw LineTooLong {i + 1};
                throw;
            }
        }
    };
    if (batch == 1 || count <= 1) {
        oneByOne(0, count);
        return;
    }
    // One savepoint for all the batches: a batch refused for a value too long takes the lines
    // back to it, the batches before it are written again and it line by line.
    Savepoint whole(conn);
    int failed = -1;   // the first line of the refused batch
    for (int first = 0; first < count && failed < 0; first += batch) {
        try {
            write(first, std::min(count, first + batch));
        } catch (const DbError& e) {
            if (!tooLong(e))
                throw;
            failed = first;
        }
    }
    if (failed < 0) {
        whole.release();
        return;
    }
    whole.rollback();
    for (int first = 0; first < failed; first += batch)
        write(first, std::min(count, first + batch));
    oneByOne(failed, std::min(count, failed + batch));
    // Every line fitted alone (the engine refused the batch as a whole): its first line is named.
    throw LineTooLong {failed + 1};
}

}   // namespace qorv
