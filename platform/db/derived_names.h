// The names the schema gives the objects it derives from a table and its columns (indexes,
// checks, domains, triggers), and the way back from a length check's name to its column, which
// the connection uses to name a refused value in the suite's words. Text work only.
#pragma once

#include <QString>
#include <QStringList>

namespace qorv {

// `prefix`_`table`_`columns` in lower case; one longer than 60 characters is shortened to its
// first 51 and a hash of the whole, so that it stays unique within the engine's name length.
QString derivedName(const QString& prefix, const QString& table, const QStringList& columns);

// The column whose length check is named `constraintName` (the named CHECK of a char, varchar,
// nvarchar or decimal column), found among `words`: the table and column names that may be meant,
// such as the words of the statement that failed. Spelled as in `words`; empty when none fits.
QString lengthCheckColumn(const QString& constraintName, const QStringList& words);

}   // namespace qorv
