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
