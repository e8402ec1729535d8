/*
 * Builds the fixed list on the first call; later calls return a reference to the same list.
 */
#include "common/documents/basedata/process_classes.h"

namespace qorv::basedata {

const QStringList& processClasses()
{
    static const QStringList items = {QStringLiteral("印前工序"), QStringLiteral("印刷工序"),
                                      QStringLiteral("印后工序"), QStringLiteral("加班")};
    return items;
}

}   // namespace qorv::basedata
