#pragma once

// The stored state of a document (every column of its header row and of its lines, as stored)
// in a few bytes. A window keeps it from when it showed the document; the save of a change
// reads it again inside its transaction, the header locked, and writes nothing when it differs:
// a document another workstation changed since is not written over with the older copy.
//
//   const QByteArray shown = qorv::storedRowsVersion(conn, "SELECT * FROM H WHERE ID = ?",
//                                                    "SELECT * FROM L WHERE ID = ? ORDER BY LineNo", id);
//   ...   // later, in the save's transaction, with the header locked:
//   if (qorv::storedRowsVersion(conn, headerSql, linesSql, id) != shown) refuse(documentChangedText);

#include <QByteArray>
#include <QString>
#include <QVariant>

namespace qorv {

class Connection;

// The version of the rows `headerSql` and `linesSql` select for `key` (each with one "?"; the
// lines in a fixed order; `linesSql` empty: a document of its header alone). Empty when the
// header has no row.
QByteArray storedRowsVersion(Connection& conn, const QString& headerSql, const QString& linesSql, const QVariant& key);

}   // namespace qorv
