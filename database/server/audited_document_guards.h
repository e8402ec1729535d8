#pragma once

// The guards of an audited stock document on a server (PostgreSQL): its header (Gy_InOutMain)
// and lines (Gy_InOutSub) while KFChecker is set, and a transfer's audit mark
// (KF_MoveMain.Checker). The material costing's marks of a document (ChalkitupMan, ChhsChecker)
// need no guard: no operator's login holds their UPDATE (functionWrittenColumns()). An operator's
// own login holds UPDATE on those tables, as every save needs; triggers the server runs as the
// account set's owner refuse (SQLSTATE 42501) what the programs would not write:
//
//   - an audited document's header and lines change only in the columns the programs write
//     while it stays audited, each by an operator whose role holds a right of the windows that
//     write it (auditedHeaderWrites(), auditedLineWrites()); no line is added to it, nor moved
//     into or out of it. No operator's statement inserts a document audited: the settlements'
//     material receipts and red copies, born audited with their lines, are written by the
//     owner's functions (settlement_receipt, settlement_red_copy). No kind's audit or unaudit
//     writes its own document after the mark, which its owner's function writes. What an audit
//     writes to other documents' lines (a
//     batch's source lines, a finished-goods issue's) only the posting's functions write
//     (functionWrittenColumns());
//   - a transfer's audit mark goes from empty to set or back, a transfer is inserted audited or
//     an audited one deleted, only with transferAuditRights();
//   - every other kind of document with an audit mark, as auditedDocuments() lists them, by one
//     generated set of triggers: its header changes while it is audited only in the columns
//     other windows write (each with their rights), its mark only with the rights that audit or
//     unaudit it, and its lines only by its unaudit (no line added, removed or changed but in
//     the columns other windows write); an audited one is not deleted.
//
// The owner's logins (the suite's login, the administrator's) pass. The statements are made
// after the stock guards, with the session functions, and versioned with them; SQLite has none
// of this.

#include <QString>
#include <QStringList>

#include <utility>
#include <vector>

namespace qorv::server {

// Every statement that makes the guards, in order.
const QStringList& auditedDocumentGuardStatements();

// A column of an audited document's header, and the function rights whose windows write it while
// the document stays audited; a column not listed changes only by the audit or the unaudit.
const std::vector<std::pair<QString, QStringList>>& auditedHeaderWrites();

// The same for the columns of its lines.
const std::vector<std::pair<QString, QStringList>>& auditedLineWrites();

// The rights that audit and unaudit a transfer.
const QStringList& transferAuditRights();

// How a mark reads blank (not audited): a text empty, spaces only or Null, as audit_mark.h
// reads every operator's name; a flag 0 or Null.
enum class MarkReading { Text, Flag };

// A kind of document kept in tables of its own whose audit mark the generated guards hold: its
// header table and key, where the header table keeps several kinds the column and value of this
// one (trimmed), its mark columns (audited while any is not blank), its lines' tables and their
// column of the header's key, the rights that audit and unaudit it, and the columns of its
// header and of its lines other windows write while it stays audited, with the rights of those
// windows. A column not listed changes only by the unaudit.
struct AuditedDocument
{
    QString name;
    QString header;
    QString key;
    std::pair<QString, QString> of;
    QStringList marks;
    MarkReading reading = MarkReading::Text;
    QStringList lines;
    QString lineKey;
    QStringList rights;
    std::vector<std::pair<QString, QStringList>> headerWrites;
    std::vector<std::pair<QString, QStringList>> lineWrites;
};

// Every kind of document the generated guards hold, in the order of their header tables (the
// stock documents and the transfer, guarded above with the check at the commit, are not among
// them).
const std::vector<AuditedDocument>& auditedDocuments();

}   // namespace qorv::server
