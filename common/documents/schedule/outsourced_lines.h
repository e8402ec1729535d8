#pragma once

// The follow-up of outsourced steps in production: each line of an audited outsourcing order
// (yw_wxgdSub, key wxsgd and xh) waits to be sent out, is sent (subfcr, subfcrq) and is
// completed (subwcr, subwcrq and the quantity sent back shsl); a restore takes a line one stage
// back. The order header follows its lines: the first send-out stamps fcr/fcrq, the
// completion of its last open line wcr/wcrq; restores clear them again.
//
// Every change is a row of outsourcedLineTransitions(): one conditional update of the line's
// STORED state together with the header's, in one transaction. A line that another workstation
// moved meanwhile is not changed again: of two workstations sending out one line, the second is
// refused with the stored state's text and writes nothing. Each change locks the order's header
// row before it touches its line, so that changes of one order's lines run one after the other and
// the header's state is decided from lines that are not being changed meanwhile: two
// workstations completing the last two open lines at once complete the order.
//
//   const qorv::OutsourcedLineResult r = qorv::sendOutLine(conn, "WX2031070001", 1, day, "王五");
//   if (!r.ok()) showMsg(r.message);

#include "common/documents/docstate/outcome.h"

#include <QDate>
#include <QDateTime>
#include <QPair>
#include <QString>
#include <QVector>

#include <optional>

namespace qorv {

class Connection;

enum class OutsourcedLineState { Waiting = 0, Sent = 1, Completed = 2 };

enum class OutsourcedLineAction { SendOut, Complete, RestoreCompleted, RestoreSent };

// One row of the transition table: the stored states a change takes and what it writes on the
// line (values per call).
struct OutsourcedLineTransition
{
    OutsourcedLineAction action;
    QVector<OutsourcedLineState> from;
    OutsourcedLineState to;
    QString lineSet;
};
const QVector<OutsourcedLineTransition>& outsourcedLineTransitions();

namespace outsourcing {
inline const QString lineNotFoundText = QStringLiteral("可能原因：\r\n①该外协单不存在。\r\n②该外协单已被删除。");
inline const QString endBeforeStartSendText = QStringLiteral("结束日期 不能小于 开始日期!");
inline const QString sendAfterEndText = QStringLiteral("发出日期 不能 大于 结束日期!");
inline const QString lineCompletedText = QStringLiteral("该外协单已完成确认,不能再发出!");
inline const QString lineSentText = QStringLiteral("该外协单已发出,不能重复发出!");
inline const QString sendFailedText = QStringLiteral("发出时出错,数据被恢复!");
inline const QString sentOkText = QStringLiteral("该外协单发出成功!");
inline const QString lineGoneText = QStringLiteral("该外协单可能被其他用户删除!");
inline const QString nothingToRestoreText = QStringLiteral("该外协单既没发出也没完成，不能恢复!");
inline const QString restoredFromCompletedText = QStringLiteral("已从完成状态恢复到发出状态! ");
inline const QString restoredFromSentText = QStringLiteral("已从发出状态恢复到待发状态!");
inline const QString lineChangedText = QStringLiteral("该外协单已被其他用户改变,请刷新后再操作!");
}   // namespace outsourcing

// Already: another workstation sent out or completed the line first.
struct OutsourcedLineResult : Outcome<>
{
    OutsourcedLineState stored = OutsourcedLineState::Waiting;   // the line's stored state when refused
};

// The state of a line from its marks.
OutsourcedLineState outsourcedLineState(const QString& subfcrq, const QString& subwcr);
// The stored state of the line `line` of the order `number` (as given); none when it is gone.
// Throws DbError.
std::optional<OutsourcedLineState> storedLineState(Connection& conn, const QString& number, int line);
// The start and end dates (ksrq, jsrq; trimmed texts) of the order of the line; none when the
// line is gone. Throws DbError.
std::optional<QPair<QString, QString>> outsourcedLineDates(Connection& conn, const QString& number, int line);

// Sends out a waiting line on `sendDate` by `sender`: refused for an order whose end date (as
// text) lies before its start date, a send date after the end date, a completed or sent line.
OutsourcedLineResult sendOutLine(Connection& conn, const QString& number, int line, const QDate& sendDate,
                                 const QString& sender);

// True when completing on `picked` comes after the order's end date `jsrq` (the window asks).
bool completionAfterEnd(const QString& jsrq, const QDate& picked);

// The refusal of completing the line, asked before the window asks its date question: the
// completed line's text that names the order, its part and its step, or the text of a line gone;
// none when the line may be completed. Throws DbError.
std::optional<OutsourcedLineResult> completionRefusal(Connection& conn, const QString& number, int line);

// Completes a waiting or sent line with the quantity sent back at `when` by `name`; the header
// gets wcr and wcrq = `today` when no line of the order stays open. A completed line is refused
// with the text that names the order, its part and its step.
OutsourcedLineResult completeLine(Connection& conn, const QString& number, int line, double quantity,
                                  const QDateTime& when, const QString& name, const QDate& today);

// Takes a line one stage back from the stage the window showed (`shown`, Completed or Sent):
// completed -> sent (the header's wcr, wcrq emptied), sent -> waiting (the header's fcr, fcrq
// emptied when a line of the order is then not sent). Refused for a waiting line, or when the
// stored stage is no longer the one shown.
OutsourcedLineResult restoreLine(Connection& conn, const QString& number, int line, OutsourcedLineState shown);

}   // namespace qorv
