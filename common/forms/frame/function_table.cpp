#include "common/forms/frame/function_table.h"

namespace qorv {

DispatchEntry dispatchEntry(const FunctionRow& row)
{
    DispatchEntry e;
    e.key = row.key;
    e.rightsKey = row.rightsKey;
    e.show = row.show;
    e.caption = row.caption;
    e.windowName = row.window;
    if (row.newDocument)
        e.handOver = [](HandOver& h) { h.openMode = QStringLiteral("1"); };
    return e;
}

}   // namespace qorv
