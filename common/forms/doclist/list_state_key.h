#pragma once

// A key of a document list that moves the document of the current row into another state
// (audited, finished, settled ... and back): the right first, then the current row's document,
// what its stored state refuses the change with, the question, the change in one transaction of
// its data layer, its message and the list read again. Where lists differ in what follows a
// cancelled question or a document gone since the list was read, the key says so.
//
//   ListStateKey k;
//   k.right = QStringLiteral("CWGL_wxfk");
//   k.current = [](DocumentListWindow& l) { return l.cellText(l.CxbbGrid.row(), QStringLiteral("001")); };
//   k.change = [](LibraryFrame& f, const QString& number) { return settleOrder(f.connection(), number); };
//   k.ask = ...; k.done = ...; k.failed = ...;
//   runStateKey(list, k);

#include "common/documents/docstate/outcome.h"

#include <QString>

#include <functional>

namespace qorv {

class DocumentListWindow;
class LibraryFrame;

struct ListStateKey
{
    // The right checked before anything else (its refusal said by the check); empty: none.
    QString right;
    // The current row's document as the steps below name it; empty when the current row is no
    // data row, and nothing is done.
    std::function<QString(DocumentListWindow&)> current;
    // What the document as stored refuses the change with, read before the question: Refused
    // (its message said), Missing (gone); done: the question follows. Unset: no such read.
    std::function<Outcome<>(LibraryFrame&, const QString& document)> refusal;
    QString ask;   // the question (OK and Cancel); empty: none
    // The change, testing the stored state again: Refused (said) or Missing (gone) leave the list
    // as it is; throws DbError on a failure, everything rolled back.
    std::function<Outcome<>(LibraryFrame&, const QString& document)> change;
    QString done;     // said after the change, the list then read again
    QString failed;   // said on a failure (error icon)
    // After the question was cancelled: the list left as it is, or read again.
    enum class AfterCancel { Kept, Reloaded } afterCancel = AfterCancel::Kept;
    // A document gone since the list was read, found before the question or by the change: the
    // answer's message said, or nothing said.
    enum class Gone { Said, Unsaid } gone = Gone::Said;
};

// Runs `key` on the current row of `list`.
void runStateKey(DocumentListWindow& list, const ListStateKey& key);

}   // namespace qorv
