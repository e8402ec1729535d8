#pragma once
// The statements of the document list window and its condition dialog
// (common/forms/doclist/): the list's select, its pages, whether a listed
// document is still there, the terms of the conditions and the items the
// dialog offers. Names of tables and columns are the window's own, never typed.

#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVector>

namespace qorv {

class Connection;

// The term "`column` is a warehouse the operator may see"; binds the operator code.
QString operatorWarehouseTerm(const QString& column);

// The list's select of `columns` from view `source` where `where` holds, in `order`, `cap` rows at
// most; or from a source that holds its condition itself in place of "%1".
QString documentListSelect(const QString& columns, const QString& source, const QString& where, const QString& order,
                           int cap);
QString conditionedListSelect(const QString& columns, const QString& conditionedSource, const QString& where,
                              const QString& order, int cap);

// The code and name (columns 0 and 1, trimmed) of each row of a pages statement. Throws DbError.
QVector<QPair<QString, QString>> readListPages(Connection& conn, const QString& sql, const QVariantList& params);

// Whether the window's statement `existsSql` finds document `id`. Throws DbError.
bool documentStillThere(Connection& conn, const QString& existsSql, qint64 id);

// The opening of the term "`column` `test` the value, or a code whose name does, or a name whose
// code does" over table `table` with columns `code` and `name`; binds the value three times. The
// caller closes its parenthesis.
QString codeOrNameTermOpening(const QString& column, const QString& test, const QString& code, const QString& table,
                              const QString& name);

// A "contains" test of a typed text: `column` + containsTest() holds where the column holds the
// text anywhere, bound as containsValue(text): the text with its own '%', '_' and '!' escaped by
// '!', so that it is searched as it stands. The pattern is made in the statement
// ('%' || ? || '%'): SQLite prepares a statement whose LIKE takes a whole pattern from a
// parameter again at every run, and PostgreSQL's connection gives this form the column's search
// index in a plan made for any value (like_text.h).
QString containsTest();
QString containsValue(const QString& text);

// A search column of a table (Table::searchIndex), which holds every value a list's column can
// hold (a work order's customer shown on its receipts).
struct SearchColumn
{
    QString table;
    QString column;
};

// SQLite: the contains test of `text` in `column`, its rows first narrowed to those whose value
// the text index of `in.table` finds in `in.column` (textIndexRows: a superset of the rows the
// LIKE finds there, which the LIKE narrows again), so that a list reads the rows of the values
// holding the text by the index on the values rather than testing every row. The same rows as
// the plain test, as every value of `column` is one of `in.column`'s. Empty for a text the
// index does not narrow (one or two characters); `params` takes its values in their order.
QString containsTermFoundIn(const QString& column, const SearchColumn& in, const QString& text, QVariantList& params);

// Of `tables`, those whose text index serves the tests of containsTermFoundIn on `conn`, after
// ensureTextIndex made it where the account set lacks it (SQLite; none on PostgreSQL, whose
// search indexes serve the plain test). Throws DbError.
QStringList textIndexedTables(Connection& conn, const QStringList& tables);

// The closed warehouse periods of `year` (Gy_kjrlb kfjzbz = 1) as "yyyy.mm" and the period after
// the last one (unless that is the twelfth); only "yyyy.01" when none is closed. What a combo with
// `closedPeriods` offers.
QStringList closedWarehousePeriods(Connection& conn, int year);

// Each row of an items statement as its trimmed columns 0 and 1 joined by "-". Throws DbError.
QStringList readCodeNameItems(Connection& conn, const QString& itemsSql);

// The warehouses the operator may see (code, name; trimmed), in code order. Throws DbError.
QVector<QPair<QString, QString>> operatorWarehouses(Connection& conn, const QString& operatorCode);

// The items statement of the product kinds (the classes under "02").
QString productKindItemsStatement();

}   // namespace qorv
