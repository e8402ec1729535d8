// The condition a stored counter's rows are found by (Connection::nextValue and the draw of
// several counters at once): "k1 = ? AND k2 IS NULL ...", a null value matching NULL, the
// values of the "?" appended to `params`. Key columns must be plain identifiers (DbError else).
#pragma once

#include <QString>
#include <QStringList>
#include <QVariantList>

namespace qorv {

QString counterCondition(const QStringList& keyColumns, const QVariantList& keyValues, QVariantList& params);

}   // namespace qorv
