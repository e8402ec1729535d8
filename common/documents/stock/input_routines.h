#pragma once

// Small routines the warehouse entry forms run while the user types.
//
//   // key filter of a header box: blanks and punctuation never reach it
//   int code = key;
//   qorv::BlockSymbolKey(code);   // code 0: the key is dropped
//   // a storage area typed into a line, by code or name
//   QString code, name;
//   if (qorv::FindGoodsArea(conn, whCode, typed, code, name))
//       frame.ShowMsg("此货区不存在或不属于本仓库或不是末级货区!", qorv::kMsgOk, qorv::kIconInformation);

#include <QChar>
#include <QString>

#include <optional>

namespace qorv {

class Connection;

// The key filter on the system's code-page key codes (a double-byte
// character as its two bytes read as a signed 16-bit number, 0xA3A1 as
// -23647; the unsigned form is taken too). Blanks and punctuation are
// blocked: the code becomes 0 and the result is false. Other keys are kept
// unchanged and the result is true.
bool BlockSymbolKey(int& keyCode);

// The leaf storage area (EndFlag 1) of the warehouse whose code or name is
// the typed text; a code match comes before a name match. Found: writes
// code and name as stored and returns false. Not found: true, nothing
// written. Throws DbError.
bool FindGoodsArea(Connection& conn, const QString& whCode, const QString& typed, QString& areaCode, QString& areaName);

// The in-out class a new document proposes: the first by code named `name` (as given), its code
// and name trimmed; none when no class has the name. Throws DbError.
struct InOutClassName
{
    QString code;
    QString name;
};
std::optional<InOutClassName> FindInOutClassByName(Connection& conn, const QString& name);

// The name (trimmed) of the supplier `code` (as given); "" when none has it. Throws DbError.
QString SupplierNameOf(Connection& conn, const QString& code);

// The warehouse check a kind of document runs by a stored procedure (the opening stock's
// "KF_SP_JudgeStart") on the warehouse `code` the clerk took; the procedure's refusal comes back
// as the DbError it raises.
void CheckWarehouseByProcedure(Connection& conn, const QString& procedure, const QString& code);

}   // namespace qorv
