#include "common/stock/line_write.h"

#include "platform/db/connection.h"
#include "platform/db/db_error.h"
#include "platform/db/transaction.h"

#include <algorithm>

namespace qorv {

QString lineTooLongText(int line)
{
    return QStringLiteral("单据中第  %1 行分录录入数据超出允许范围!").arg(line);
}

QString countLineTooLongText(int line)
{
    return QStringLiteral("单据中第%1条分录录入数据超出允许范围!").arg(line);
}

namespace {

bool tooLong(const DbError &e)
{
    return e.kind() == DbError::ValueTooLong;
}

} // namespace

void writeDocumentLines(Connection &conn, int count, int batch, const std::function<void(int first, int last)> &write)
{
    batch = std::max(batch, 1);
    for (int first = 0; first < count; first += batch) {
        const int last = std::min(count, first + batch);
        if (last - first == 1) {
            try {
                write(first, last);
            } catch (const DbError &e) {
                if (tooLong(e))
                    throw LineTooLong{first + 1};
                throw;
            }
            continue;
        }
        Savepoint whole(conn);
        try {
            write(first, last);
            whole.release();
            continue;
        } catch (const DbError &e) {
            if (!tooLong(e))
                throw;
            whole.rollback();
        }
        // The batch again, line by line: the first line that does not fit is named.
        for (int i = first; i < last; ++i) {
            try {
                write(i, i + 1);
            } catch (const DbError &e) {
                if (tooLong(e))
                    throw LineTooLong{i + 1};
                throw;
            }
        }
        // Every line fitted alone (the engine refused the batch as a whole): its first line is named.
        throw LineTooLong{first + 1};
    }
}

} // namespace qorv
