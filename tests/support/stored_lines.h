#pragma once

// What a test of a stock document window checks after a save over a stored document: the
// stored lines are exactly the lines the clerk sees, in their order, numbered from 1 (none lost,
// doubled or left behind), with the material, quantity, price and amount shown. Header only; for
// tests that link common_docform, Qt6::Widgets and Qt6::Test.
//
//   const test::StoredLineColumns cols {"Gy_InOutSub", "InOutMainID", "InOutSubID", "FactReceiptQuan",
//                                       "Price", "EMoney"};
//   QVERIFY2(test::storedLinesAsShown(*conn, *f, id, cols, &why), qPrintable(why));

#include <QString>
#include <QStringList>

#include <cmath>

#include "common/forms/docform/document_entry_form.h"
#include "platform/compat/numbers.h"
#include "platform/db/connection.h"
#include "platform/dialogs/dialog_test.h"

namespace qorv::test {

// Where a document's lines are stored: the table, its document and line-number columns, and the
// columns of the material, the quantity, the price and the amount (an empty one is not compared),
// with the cells that show them; `sign` turns a red document's shown figures into stored ones.
struct StoredLineColumns
{
    const char* table;
    const char* documentColumn;
    const char* lineColumn;
    const char* quantity;
    const char* price;
    const char* amount;
    const char* material = "MNumber";
    QString materialKey = QStringLiteral("001");
    QString quantityKey = QStringLiteral("007");
    QString priceKey = QStringLiteral("008");
    QString amountKey = QStringLiteral("009");
    double sign = 1;
};

// The lines the window shows: the rows marked in use from the first data row on.
inline int shownLines(DocumentEntryForm& f)
{
    LineGrid& g = f.lines();
    int n = 0;
    for (int row = g.fixedRows(); row < g.rows() && g.textMatrix(row, 0) == QLatin1String("*"); ++row)
        ++n;
    return n;
}

// Deletes line `row` with the key "删行", confirming the question when the layout asks one; true
// when the line went.
inline bool deleteShownLine(DocumentEntryForm& f, int row)
{
    const int before = shownLines(f);
    f.lines().select(row, f.lines().beginCol());
    {
        TestDialogScript script;
        if (f.lines().layout().settings.DeleteRowAsk)
            script.message(QStringLiteral("请确认是否删除当前记录?"), kAnswerOk);
        f.press(QStringLiteral("sh"));
    }
    return shownLines(f) == before - 1;
}

// True when the stored lines of document `id` are the shown ones, line for line; else false with
// the first difference in `why`.
inline bool storedLinesAsShown(Connection& conn, DocumentEntryForm& f, qint64 id, const StoredLineColumns& c,
                               QString* why)
{
    QStringList cols {QString::fromLatin1(c.lineColumn), QString::fromLatin1(c.material)};
    for (const char* col : {c.quantity, c.price, c.amount})
        if (col && *col)
            cols << QStringLiteral("COALESCE(%1, 0) AS %1").arg(QString::fromLatin1(col));
    const RecordSet rows =
        conn.query(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ? ORDER BY %4")
                       .arg(cols.join(QStringLiteral(", ")), QString::fromLatin1(c.table),
                            QString::fromLatin1(c.documentColumn), QString::fromLatin1(c.lineColumn)),
                   {id});
    const int shown = shownLines(f);
    if (rows.count() != shown) {
        *why = QStringLiteral("%1 lines stored, %2 shown").arg(rows.count()).arg(shown);
        return false;
    }
    const int first = f.lines().fixedRows();
    const auto differs = [](double a, double b) { return std::abs(a - b) > 0.005; };
    for (int i = 0; i < shown; ++i) {
        const Row r = rows.row(i);
        const QString at = QStringLiteral("line %1: ").arg(i + 1);
        if (r.value(c.lineColumn).toInt() != i + 1) {
            *why = at + QStringLiteral("stored as line %1").arg(r.value(c.lineColumn).toInt());
            return false;
        }
        if (r.string(c.material).trimmed() != f.cell(first + i, c.materialKey).trimmed()) {
            *why = at
                + QStringLiteral("material %1 stored, %2 shown")
                      .arg(r.string(c.material).trimmed(), f.cell(first + i, c.materialKey));
            return false;
        }
        const struct
        {
            const char* column;
            const QString& key;
            double sign;
        } figures[] = {{c.quantity, c.quantityKey, c.sign}, {c.price, c.priceKey, 1}, {c.amount, c.amountKey, c.sign}};
        for (const auto& fig : figures) {
            if (!fig.column || !*fig.column)
                continue;
            const double stored = r.value(fig.column).toDouble();
            const double seen = fig.sign * Val(f.cell(first + i, fig.key).trimmed());
            if (differs(stored, seen)) {
                *why = at
                    + QStringLiteral("%1 %2 stored, %3 shown")
                          .arg(QString::fromLatin1(fig.column))
                          .arg(stored)
                          .arg(seen);
                return false;
            }
        }
    }
    return true;
}

}   // namespace qorv::test
