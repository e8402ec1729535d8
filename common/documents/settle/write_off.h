#pragma once

// The write-off of purchase receipt lines: lines marked settled without a settlement bill
// (Gy_InOutSub BalanceDate, BalanceYear, BalancePeriod: the write-off date, its year and
// period), and the cancellation that takes the marks off again. Exactly the chosen (document,
// line) pairs are marked, and only lines of purchase receipts (bill code 1201); each call is one
// transaction that checks the operator's right first, so a write-off happens wholly or not at
// all, also when the workstation dies in the middle.
//
//   QVector<qorv::ReceiptLineKey> chosen{{4711, 1}, {4712, 3}};
//   qorv::WriteOffRequest req{login.RoleCode, login.LoginDate};
//   const qorv::WriteOffOutcome r = qorv::writeOffReceiptLines(conn, chosen, req);
//   frame.ShowMsg(r.message, kMsgOk, r.ok() ? kIconInformation : kIconError);
//
// A write-off marks only lines that are not settled, a cancellation clears only lines that
// were written off: a line another workstation settled or cleared meanwhile is left as it is,
// and a line a settlement bill settled (a Kf_BalanceRelation row) keeps its mark. The lines
// the chooser offers come from writeOffCandidates().

#include "common/documents/docstate/outcome.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>

namespace qorv {

class Connection;

// One purchase receipt line: its document (InOutMainID) and its line (InOutSubID).
struct ReceiptLineKey
{
    qint64 document = 0;
    qint64 line = 0;
    friend bool operator==(const ReceiptLineKey&, const ReceiptLineKey&) = default;
};

// Which purchase receipt lines the chooser offers for the chosen material receipt lines: those
// of their materials, or those of their suppliers.
enum class WriteOffBasis { ByMaterial, BySupplier };

// A purchase receipt line the chooser offers.
struct WriteOffCandidate
{
    ReceiptLineKey key;
    QString supplierName, billNum, material, materialName;
    double amount = 0;
    double quantity = 0;
};

// The purchase receipt lines of the given material or supplier codes (trimmed; repeats count
// once), by document and line: not settled ones for a write-off (`settled` false), the
// written-off ones for a cancellation. No codes: none.
QVector<WriteOffCandidate> writeOffCandidates(Connection& conn, WriteOffBasis basis, const QStringList& codes,
                                              bool settled);

struct WriteOffRequest
{
    QString roleCode;   // the login's role, whose right is tested
    QDate date;         // the write-off date (the login date)
    QString rightKey = QStringLiteral("Kf_MaterialIn_check");
    bool trimRight = true;   // the role and key compared trimmed
    // Called inside the transaction after the lines were marked, before the commit (a test's
    // hold point).
    std::function<void()> step;
};

// Why nothing was written.
enum class WriteOffRefusal {
    Period,    // the date's period refused it (message)
    NoRight,   // the role lacks the right; nothing to say
    Nothing,   // nothing chosen; nothing to say
};

// Done: written (marked may be smaller than chosen: lines changed meanwhile); refused (why), the
// message as the window shows it; failed: a database error, nothing written.
struct WriteOffOutcome : Outcome<WriteOffRefusal>
{
    qint64 marked = 0;   // lines whose marks changed
};

inline const QString writeOffDoneText = QStringLiteral("材料入库单核销完毕!");
inline const QString writeOffCancelledText = QStringLiteral("材料入库单弃销完毕!");
// A write-off or cancellation the database refused (after the tries a conflict is given).
inline const QString writeOffFailedText = QStringLiteral("核销过程中出现异常,程序自动恢复核销前状态!");

// Marks the chosen lines settled at the request's date, in its period (refused when the date
// lies in no period or a closed one).
WriteOffOutcome writeOffReceiptLines(Connection& conn, const QVector<ReceiptLineKey>& chosen,
                                     const WriteOffRequest& request);
// Takes the write-off marks off the chosen lines (no period is asked).
WriteOffOutcome cancelReceiptWriteOff(Connection& conn, const QVector<ReceiptLineKey>& chosen,
                                      const WriteOffRequest& request);

// Lines of one receipt a statement of the write-off or its cancellation marks at most.
inline constexpr int writeOffPairsPerStatement = 400;

}   // namespace qorv
