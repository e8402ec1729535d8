#pragma once

// A date or date-and-time column as the lists show it.

#include <QString>
#include <QVariant>

namespace qorv {

class Row;

// The day alone at midnight ("yyyy-MM-dd"), else day and time ("yyyy-MM-dd hh:mm:ss"); the
// trimmed stored text when it reads as no date; empty when null.
QString listDateText(const Row& r, const char* field);
// The same of a value as the data layer read it.
QString listDateText(const QVariant& v);

}   // namespace qorv
