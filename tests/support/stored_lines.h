#pragma once

// What a test of a stock document window checks after a save over a stored document: the
// stored lines are exactly the lines the clerk sees, in their order, numbered from 1 (none lost,
// doubled or left behind), with the material, quantity, price and amount shown; and the clerk's
// walk through a stored document (walkStoredDocument). Header only; for tests that link
// common_docform, Qt6::Widgets and Qt6::Test.
//
//   const test::StoredLineColumns cols {"Gy_InOutSub", "InOutMainID", "InOutSubID", "FactReceiptQuan",
//                                       "Price", "EMoney"};
//   QVERIFY2(test::storedLinesAsShown(*conn, *f, id, cols, &why), qPrintable(why));

#include <QString>
#include <QStringList>

#include <cmath>
#include <functional>
#include <memory>

#include "common/forms/docform/document_entry_form.h"
#include "platform/compat/numbers.h"
#include "platform/db/connection.h"
#include "platform/dialogs/dialog_test.h"
#include "tests/support/entry_form.h"

namespace qorv::test {

// Where a document's lines are stored: the table, its document and line-number columns, and the
// columns of the material, the quantity, the price and the amount (an empty one is not compared),
// with the cells that show them; `sign` turns a red document's shown figures into stored ones.
struct StoredLineColumns
{
    const char *table, *documentColumn, *lineColumn;
    const char *quantity, *price, *amount;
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

// The rows `sql` reads for document `id` (bound to its one marker), each as its columns' texts
// trimmed and joined by "|", a Null as "-": what a test compares before and after a save.
inline QStringList storedRows(Connection& conn, const QString& sql, qint64 id)
{
    QStringList all;
    for (const Row& r : conn.query(sql, {id})) {
        QStringList l;
        for (int i = 0; i < r.columnCount(); ++i)
            l << (r.isNull(i) ? QStringLiteral("-") : r.string(i).trimmed());
        all << l.join(QLatin1Char('|'));
    }
    return all;
}

// How a list opens stored document `id` (every document of the kind to page through); 0: a
// new document.
inline DocumentOpening listOpening(qint64 id)
{
    if (id == 0)
        return {};
    return {.mode = QStringLiteral("2"), .id = id, .condition = QStringLiteral("1 = 1"), .values = {}};
}

// Deletes the document the form shows, confirming the question.
inline void deleteShownDocument(DocumentEntryForm& f)
{
    pressWith(f, "sc", {QStringLiteral("请确认是否删除当前单据?")});
}

// The clerk's walk through a stored document of two lines: saved new, opened again as its list
// opens it, its remark (a header box) changed, line 1 changed, line 2 deleted and a line added,
// saved; audited and unaudited; changed once more and saved, audited; opened again, unaudited
// and deleted. After each save the stored lines are the shown ones; what the document moves in
// others is checked at each moment.
struct StoredWalk
{
    enum Moment { Changed, Audited, Unaudited, ChangedAgain, AuditedAgain, Deleted };
    using Opener = std::function<std::unique_ptr<DocumentEntryForm>(qint64 id)>;
    // The form on document `id`, opened as its list opens it; 0: a new document.
    Opener open;
    // Types the new document's two lines from `row` on, the header boxes it needs before them.
    std::function<void(DocumentEntryForm&, int row)> fillNew;
    const char* modifyKey = "xg";
    int remarkBox = 8;
    QString remarkQuery;   // the stored remark of the document "?"
    QStringList changed;   // typed into line 1
    QString amountKey;     // then the amount line 1 shows: `amount`
    QString amount;
    QStringList added;   // typed into the line after line 1 once line 2 is deleted
    // The change once more after the unaudit, from line 1 on.
    std::function<void(DocumentEntryForm&, int row)> changeAgain;
    StoredLineColumns lines;
    // What the document moves in others, as the figures `check` compares: `audited` after the
    // first audit, `auditedAgain` after the second, nothing (each 0) at every other moment.
    std::function<void(const QList<double>&)> check;
    QList<double> audited, auditedAgain;
    // What the new document moved once saved (none: nothing to check).
    std::function<void(qint64 id)> savedNew;
    // Further checks at `moment`; the form shows the document (none after the delete).
    std::function<void(Moment, DocumentEntryForm*, qint64 id)> moved;
    // The audit and unaudit keys (empty: the document has none).
    QStringList audit {QStringLiteral("shsh")}, unaudit {QStringLiteral("shqs")};

    // The remark box and the query of its stored text.
    void remark(int box, const QString& query)
    {
        remarkBox = box;
        remarkQuery = query;
    }
    // The first change: `line1` typed into line 1 (its amount then `shownAmount` in `key`, none
    // when empty), line 2 deleted, `line2` typed into the line after it.
    void edit(const QStringList& line1, const QStringList& line2, const QString& key = {},
              const QString& shownAmount = {})
    {
        changed = line1;
        added = line2;
        amountKey = key;
        amount = shownAmount;
    }
    void reached(Moment m, DocumentEntryForm* f, qint64 id) const
    {
        if (check)
            check(m == Audited ? audited : m == AuditedAgain ? auditedAgain : QList<double>(audited.size(), 0));
        if (moved)
            moved(m, f, id);
    }
};

// The opener of a walk for window `Form`, width by height.
template <class Form> StoredWalk::Opener openerOf(LibraryFrame& frame, int width, int height)
{
    return [&frame, width, height](qint64 id) -> std::unique_ptr<DocumentEntryForm> {
        return openEntryForm<Form>(frame, width, height, listOpening(id));
    };
}

inline void pressAll(DocumentEntryForm& f, const QStringList& keys, const QStringList& said = {})
{
    for (int i = 0; i < keys.size(); ++i) {
        TestDialogScript script;
        if (i < said.size() && !said.at(i).isEmpty())
            script.message(said.at(i));
        QVERIFY2(f.press(keys.at(i)), qPrintable(keys.at(i)));
        QVERIFY2(script.finished(), qPrintable(script.report()));
    }
}

// Runs walk `w` on `conn`; fails the running test at the first difference.
inline void walkStoredDocument(Connection& conn, const StoredWalk& w, const QStringList& auditSaid = {},
                               const QStringList& unauditSaid = {})
{
    const QString saved = QStringLiteral("单据保存完毕!");
    qint64 id = 0;
    {
        auto f = w.open(0);
        QVERIFY(f);
        w.fillNew(*f, f->lines().fixedRows());
        pressWith(*f, "bc", {saved});
        id = f->documentId();
        QVERIFY(id != 0);
        QVERIFY(f->close());
    }
    if (w.savedNew)
        w.savedNew(id);
    QString why;
    const auto asShown = [&](DocumentEntryForm& f) { return storedLinesAsShown(conn, f, id, w.lines, &why); };
    auto f = w.open(id);
    const int row = f->lines().fixedRows();
    QCOMPARE(f->documentId(), id);
    QCOMPARE(shownLines(*f), 2);
    pressWith(*f, w.modifyKey, {});
    QCOMPARE(f->operStatus(), QStringLiteral("3"));
    typeBox(*f, w.remarkBox, QStringLiteral("改过"));
    typeSteps(*f, row, w.changed);
    if (!w.amountKey.isEmpty())
        QCOMPARE(f->cell(row, w.amountKey), w.amount);
    QVERIFY(deleteShownLine(*f, row + 1));
    typeSteps(*f, row + 1, w.added);
    pressWith(*f, "bc", {saved});
    QCOMPARE(f->documentId(), id);
    QCOMPARE(conn.scalar(w.remarkQuery, {id}).toString().trimmed(), QStringLiteral("改过"));
    QVERIFY2(asShown(*f), qPrintable(why));
    QCOMPARE(shownLines(*f), 2);
    w.reached(StoredWalk::Changed, f.get(), id);
    if (!w.audit.isEmpty()) {
        pressAll(*f, w.audit, auditSaid);
        w.reached(StoredWalk::Audited, f.get(), id);
        pressAll(*f, w.unaudit, unauditSaid);
        w.reached(StoredWalk::Unaudited, f.get(), id);
    }
    pressWith(*f, w.modifyKey, {});
    w.changeAgain(*f, row);
    pressWith(*f, "bc", {saved});
    QVERIFY2(asShown(*f), qPrintable(why));
    w.reached(StoredWalk::ChangedAgain, f.get(), id);
    if (!w.audit.isEmpty()) {
        pressAll(*f, w.audit, auditSaid);
        w.reached(StoredWalk::AuditedAgain, f.get(), id);
    }
    QVERIFY(f->close());
    f.reset();
    {
        auto again = w.open(id);
        QVERIFY2(asShown(*again), qPrintable(why));
        QCOMPARE(again->header().text(w.remarkBox), QStringLiteral("改过"));
        if (!w.unaudit.isEmpty())
            pressAll(*again, w.unaudit, unauditSaid);
        deleteShownDocument(*again);
        QVERIFY(again->close());
    }
    QCOMPARE(conn.scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = ?")
                             .arg(QLatin1String(w.lines.table), QLatin1String(w.lines.documentColumn)),
                         {id})
                 .toInt(),
             0);
    w.reached(StoredWalk::Deleted, nullptr, id);
}

}   // namespace qorv::test
