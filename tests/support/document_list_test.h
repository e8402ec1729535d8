// What the tests of the document lists do as the clerk: open a list with its condition dialog,
// press the dialog's OK and wait for the whole list, and read the rows back by document.
#pragma once

#include "common/forms/doclist/document_list_window.h"
#include "common/forms/frame/library_frame.h"
#include "platform/dialogs/dialog_test.h"

#include <QList>
#include <QStringList>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <memory>

namespace qorv::test {

template <class List, class Query> struct OpenedList
{
    std::unique_ptr<List> list;
    Query* query = nullptr;
};

// The list shown with its dialog (owned by the list), as the dispatcher opens them.
template <class List, class Query> OpenedList<List, Query> openDocumentList(LibraryFrame& frame)
{
    OpenedList<List, Query> o;
    o.list = std::make_unique<List>(frame);
    o.list->setAttribute(Qt::WA_DeleteOnClose, false);
    o.query = new Query(frame, o.list.get());
    o.list->setQueryDialog(o.query);
    o.list->show();
    return o;
}

// OK on the dialog as it stands, then the whole list in.
template <class Opened> void runListQuery(Opened& o)
{
    o.query->QdCommand->click();
    QTRY_VERIFY(!o.list->Timer1->isActive());
    o.list->finishLoad();
}

// OK on the dialog as it stands, refused with `message`: the dialog stays open, no query starts.
template <class Opened> void refusedListQuery(Opened& o, const QString& message)
{
    TestDialogScript script;
    script.message(message);
    o.query->QdCommand->click();
    QVERIFY2(script.finished(), qPrintable(script.report()));
    QVERIFY(o.query->isVisible());
    QVERIFY(!o.list->Timer1->isActive());
}

// The ids of the listed documents, each once, ascending.
inline QList<qint64> listedDocumentIds(const DocumentListWindow& l)
{
    QList<qint64> ids;
    for (int r = l.CxbbGrid.fixedRows(); r < l.CxbbGrid.rows(); ++r)
        if (const qint64 id = l.rowId(r); id && !ids.contains(id))
            ids << id;
    std::sort(ids.begin(), ids.end());
    return ids;
}

// How many rows document `id` has in the list.
inline int listedRows(const DocumentListWindow& l, qint64 id)
{
    int n = 0;
    for (int r = l.CxbbGrid.fixedRows(); r < l.CxbbGrid.rows(); ++r)
        n += l.rowId(r) == id ? 1 : 0;
    return n;
}

// The cell of column `key` in the `nth` row (from 0) of document `id`; "<none>" when there is none.
inline QString listedCell(const DocumentListWindow& l, qint64 id, const char* key, int nth = 0)
{
    for (int r = l.CxbbGrid.fixedRows(); r < l.CxbbGrid.rows(); ++r)
        if (l.rowId(r) == id && nth-- == 0)
            return l.CxbbGrid.textMatrix(r, l.CxbbGrid.findColumn(QString::fromLatin1(key)));
    return QStringLiteral("<none>");
}

// What the clerk sees in the columns `keys` of the `nth` row (from 0) of document `id`, their
// formats applied, a blank between them; "<none>" when there is no such row.
inline QString shownListRow(const DocumentListWindow& l, qint64 id, const QStringList& keys, int nth = 0)
{
    const LayoutGrid& g = l.CxbbGrid;
    for (int r = g.fixedRows(); r < g.rows(); ++r) {
        if (l.rowId(r) != id || nth-- != 0)
            continue;
        QStringList shown;
        for (const QString& key : keys)
            shown << g.textDisplay(r, g.findColumn(key));
        return shown.join(QLatin1Char(' '));
    }
    return QStringLiteral("<none>");
}

// The cells of column `key` down every data row, top to bottom.
inline QStringList listedColumn(const DocumentListWindow& l, const char* key)
{
    QStringList texts;
    const int c = l.CxbbGrid.findColumn(QString::fromLatin1(key));
    for (int r = l.CxbbGrid.fixedRows(); r < l.CxbbGrid.rows(); ++r)
        texts << l.CxbbGrid.textMatrix(r, c);
    return texts;
}

}   // namespace qorv::test
