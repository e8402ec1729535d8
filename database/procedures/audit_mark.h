#pragma once

// The one reading of a document's audit mark, the auditor's column (the stock documents'
// KFChecker, the Checker of the documents of their own tables) and the other state columns
// that hold an operator's name (a poster's, a closer's): blank, that is Null, the empty text or
// spaces only, is not done; any other text is done. Every rule, list and view that asks
// whether a document is audited asks through these, on both engines, so that a mark written as
// a space or left Null by an older row reads as unaudited everywhere: in the month-end close's
// unaudited documents, the stock document lists' 审核状态, the stock and statement reports.
//
//   "SELECT ... FROM Gy_InOutMain WHERE " + blankMarkTerm("KFChecker")     // the unaudited ones
//   if (isBlankMark(row.string("KFChecker"))) ...                           // the same, read
//   o.groups = {auditStateGroup(markText("KFChecker"))};                    // a list's 审核状态
//
// The programs write the mark as the operator's label (the audit) or as exactly '' (a save, an
// unaudit); the server refuses an operator's own login any other change of KFChecker
// (stock_guards.h). The server's SQL reads the stock documents' mark the same way in two
// places only: the guards ask xt_guard.marked() (stock_guards.sql), the procedures the passages
// {{unmarked}} and {{marked}} of procedures/stock_post.sql.
#include <QString>

namespace qorv {

// "TRIM(COALESCE(<column>, ''))": the mark as it is read, empty when blank; `column` is a column
// or an expression of one.
QString markText(const QString& column);
// "TRIM(COALESCE(<column>, '')) = ''": `column` is blank.
QString blankMarkTerm(const QString& column);
// "TRIM(COALESCE(<column>, '')) <> ''": it holds a name.
QString setMarkTerm(const QString& column);
// The same reading of a stored text (a Null read as empty): only spaces, as the engines' TRIM
// removes them, are trimmed.
bool isBlankMark(const QString& stored);

}   // namespace qorv
