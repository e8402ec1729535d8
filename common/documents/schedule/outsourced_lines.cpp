/*
 * Moves a line of an outsourcing order between waiting, sent and completed, and adjusts the
 * order's header with it. The state is worked out from subfcrq and subwcr, in C++ by
 * outsourcedLineState() and in SQL by stateTerm(), and the two must agree. sendOutLine(),
 * completeLine() and restoreLine() each open a transaction, lock the header, change the line
 * through applyTransition(), then update the header and commit; a return before the commit leaves
 * everything as it was. The plain reads take no lock, so their answers may be outdated when a
 * change runs.
 */
#include "common/documents/schedule/outsourced_lines.h"

#include "platform/db/connection.h"
#include "platform/db/key_locks.h"
#include "platform/db/record_set.h"
#include "platform/db/retry.h"
#include "platform/db/transaction.h"

namespace qorv {

namespace {

// Null, the empty text and blanks all count as empty. %1 takes a column name, with a table alias
// where a subquery needs one.
const QString kEmpty = QStringLiteral("TRIM(COALESCE(%1, '')) = ''");
const QString kFilled = QStringLiteral("TRIM(COALESCE(%1, '')) <> ''");

// The SQL twin of outsourcedLineState(): a change to one needs the same change in the other, or a
// line shown in one state is updated as if it were in another.
QString stateTerm(OutsourcedLineState s)
{
    switch (s) {
    case OutsourcedLineState::Waiting:
        return kEmpty.arg(QStringLiteral("subwcr")) + QStringLiteral(" AND ") + kEmpty.arg(QStringLiteral("subfcrq"));
    case OutsourcedLineState::Sent:
        return kEmpty.arg(QStringLiteral("subwcr")) + QStringLiteral(" AND ") + kFilled.arg(QStringLiteral("subfcrq"));
    case OutsourcedLineState::Completed: return kFilled.arg(QStringLiteral("subwcr"));
    }
    // Reached only by a value outside the three states; the condition then matches no row, so an
    // update built on it changes nothing.
    return QStringLiteral("1 = 0");
}

// The reference points into the static table and so stays valid. Each action passed in needs a row
// there, because running past the loop is undefined behaviour.
const OutsourcedLineTransition& transition(OutsourcedLineAction action)
{
    for (const OutsourcedLineTransition& t : outsourcedLineTransitions())
        if (t.action == action)
            return t;
    Q_UNREACHABLE();
}

// Without `found` the other members are only defaults, so a Waiting state means something only
// after `found` has been checked.
struct StoredLine
{
    bool found = false;
    OutsourcedLineState state = OutsourcedLineState::Waiting;
    QString bjmc, xmmc, ksrq, jsrq;
};

StoredLine readLine(Connection& conn, const QString& number, int line)
{
    const RecordSet rs = conn.query(QStringLiteral("SELECT subfcrq, subwcr, bjmc, xmmc, ksrq, jsrq FROM yw_v_wxgl "
                                                   "WHERE wxsgd = ? AND xh = ?"),
                                    {number, line}, 1);
    StoredLine s;
    if (rs.isEmpty())
        return s;
    const Row& r = rs.first();
    s.found = true;
    s.state = outsourcedLineState(r.string("subfcrq"), r.string("subwcr"));
    s.bjmc = r.string("bjmc").trimmed();
    s.xmmc = r.string("xmmc").trimmed();
    s.ksrq = r.string("ksrq").trimmed();
    s.jsrq = r.string("jsrq").trimmed();
    return s;
}

// The line's change as its transition row says, inside the caller's transaction: true when the
// stored line was in one of the row's states (and is changed now).
bool applyTransition(Connection& conn, OutsourcedLineAction action, const QString& number, int line,
                     QVariantList values)
{
    const OutsourcedLineTransition& t = transition(action);
    // Completing, for instance, is allowed from two states, which gives "(waiting term) OR (sent
    // term)". The brackets around %2 below hold that OR together; without them the second term
    // would stand free of the order number and line, and would hit lines of other orders.
    QStringList from;
    for (OutsourcedLineState s : t.from)
        from << QStringLiteral("(") + stateTerm(s) + QStringLiteral(")");
    // The "?" of the SET text come first in the statement, so number and line are added behind the
    // caller's values. The state terms bind nothing.
    values << number << line;
    return conn.exec(QStringLiteral("UPDATE yw_wxgdSub SET %1 WHERE wxsgd = ? AND xh = ? AND (%2)")
                         .arg(t.lineSet, from.join(QStringLiteral(" OR "))),
                     values)
        > 0;
}

// The order's header row, locked until the transaction ends. Every change of a line takes it
// before it touches the line, so that changes of one order's lines run one after the other: what
// the header gets from the other lines (the order completed when none stays open) is then read
// after the change before it has committed. Read without it, by a statement begun before that
// commit, a line completed at the same moment would still count as open, and the order with
// every line completed would stay uncompleted.
void lockOrder(Connection& conn, const QString& number)
{
    lockRowsByKey(conn, QStringLiteral("yw_wxgdMain"), QStringLiteral("wxsgd"), {number});
}

// Cuts off a time part, so that "2024-03-05 08:30:00" becomes "2024-03-05". Dates in this form
// sort as texts in calendar order, which the comparisons below rely on. A text that is no such
// date comes back trimmed, an empty one stays empty.
QString normalisedDate(const QString& text)
{
    const QDate d = QDate::fromString(text.trimmed().left(10), QStringLiteral("yyyy-MM-dd"));
    return d.isValid() ? d.toString(QStringLiteral("yyyy-MM-dd")) : text.trimmed();
}

// Used by the check ahead and by the completion itself, so the user reads the same message
// whichever of them finds the line completed.
QString completedText(const QString& number, const StoredLine& s)
{
    return QStringLiteral("[外协单号：") + number + QStringLiteral("| 部件：") + s.bjmc + QStringLiteral("| 工序：")
        + s.xmmc + QStringLiteral("] 加工完成,不需要再完成!");
}

}   // namespace

const QVector<OutsourcedLineTransition>& outsourcedLineTransitions()
{
    using S = OutsourcedLineState;
    using A = OutsourcedLineAction;
    // Each row holds the action, the states it may start from, the state it leads to and the
    // columns it sets. The "?" order is a contract with the callers of applyTransition(): sending
    // out passes sender then day, completing passes quantity, time and name.
    static const QVector<OutsourcedLineTransition> table {
        {A::SendOut, {S::Waiting}, S::Sent, QStringLiteral("subfcr = ?, subfcrq = ?")},
        {A::Complete, {S::Waiting, S::Sent}, S::Completed, QStringLiteral("shsl = ?, subwcrq = ?, subwcr = ?")},
        {A::RestoreCompleted, {S::Completed}, S::Sent, QStringLiteral("shsl = 0, subwcr = '', subwcrq = ''")},
        {A::RestoreSent, {S::Sent}, S::Waiting, QStringLiteral("subfcr = '', subfcrq = ''")},
    };
    return table;
}

OutsourcedLineState outsourcedLineState(const QString& subfcrq, const QString& subwcr)
{
    // subwcr is asked first, so a line completed without ever being sent out, with subfcrq empty,
    // is Completed and not Waiting.
    if (!subwcr.trimmed().isEmpty())
        return OutsourcedLineState::Completed;
    return subfcrq.trimmed().isEmpty() ? OutsourcedLineState::Waiting : OutsourcedLineState::Sent;
}

std::optional<OutsourcedLineState> storedLineState(Connection& conn, const QString& number, int line)
{
    const RecordSet rs = conn.query(QStringLiteral("SELECT subfcrq, subwcr FROM yw_v_wxgl WHERE wxsgd = ? AND xh = ?"),
                                    {number, line}, 1);
    // No row is kept apart from Waiting, which is the state a line with two empty columns has.
    if (rs.isEmpty())
        return std::nullopt;
    return outsourcedLineState(rs.first().string("subfcrq"), rs.first().string("subwcr"));
}

std::optional<QPair<QString, QString>> outsourcedLineDates(Connection& conn, const QString& number, int line)
{
    const RecordSet rs =
        conn.query(QStringLiteral("SELECT ksrq, jsrq FROM yw_v_wxgl WHERE wxsgd = ? AND xh = ?"), {number, line}, 1);
    if (rs.isEmpty())
        return std::nullopt;
    // The dates come back as stored, only trimmed; completionAfterEnd() brings the end date into
    // the form it compares.
    return QPair<QString, QString>(rs.first().string("ksrq").trimmed(), rs.first().string("jsrq").trimmed());
}

OutsourcedLineResult sendOutLine(Connection& conn, const QString& number, int line, const QDate& sendDate,
                                 const QString& sender)
{
    const QString no = number.trimmed();
    const QString day = sendDate.toString(QStringLiteral("yyyy-MM-dd"));
    return withRetry(conn, [&]() -> OutsourcedLineResult {
        Transaction tx(conn);
        lockOrder(conn, no);
        // Read after the lock, so another change of this order that came first is already in the
        // state and dates seen here.
        const StoredLine s = readLine(conn, no, line);
        if (!s.found)
            return {{OutsourcedLineResult::Missing, outsourcing::sendFailedText}};
        // Compared as texts, as the dates are stored: an order without an end date is not sent.
        const QString start = normalisedDate(s.ksrq), end = normalisedDate(s.jsrq);
        // An empty end sorts before any start date and is refused here. With both dates empty this
        // test passes, and the next one refuses, since any day sorts after the empty text.
        if (end < start)
            return {{OutsourcedLineResult::Refused, outsourcing::endBeforeStartSendText}, s.state};
        if (day > end)
            return {{OutsourcedLineResult::Refused, outsourcing::sendAfterEndText}, s.state};
        // The UPDATE's own condition decides whether the line is still waiting. When it changes no
        // row, the line is read again to tell a deleted line from one already sent or completed.
        if (!applyTransition(conn, OutsourcedLineAction::SendOut, no, line, {sender.trimmed(), day})) {
            const StoredLine now = readLine(conn, no, line);
            if (!now.found)
                return {{OutsourcedLineResult::Missing, outsourcing::sendFailedText}};
            return {{OutsourcedLineResult::Already,
                     now.state == OutsourcedLineState::Completed ? outsourcing::lineCompletedText
                                                                 : outsourcing::lineSentText},
                    now.state};
        }
        // The header keeps the first send-out of the order.
        conn.exec(QStringLiteral("UPDATE yw_wxgdMain SET fcr = ?, fcrq = ? WHERE wxsgd = ? AND ") + kEmpty.arg("fcr"),
                  {sender.trimmed(), day, no});
        // The line and the header are committed together. A header that already has its fcr is not
        // matched by the update above, which is no failure.
        tx.commit();
        return {{OutsourcedLineResult::Done, outsourcing::sentOkText}, OutsourcedLineState::Sent};
    });
}

bool completionAfterEnd(const QString& jsrq, const QDate& picked)
{
    const QString end = normalisedDate(jsrq);
    // Without this test a missing end date would sort before the picked day and count as overrun.
    // An end on the picked day itself is not after the end.
    if (end.isEmpty())
        return false;
    return end < picked.toString(QStringLiteral("yyyy-MM-dd"));
}

// A check ahead of the completion, without lock or transaction. Nothing returned means only that
// the line was open at this moment; completeLine() decides again under the lock.
std::optional<OutsourcedLineResult> completionRefusal(Connection& conn, const QString& number, int line)
{
    const QString no = number.trimmed();
    const StoredLine s = readLine(conn, no, line);
    if (!s.found)
        return OutsourcedLineResult {{OutsourcedLineResult::Missing, outsourcing::lineGoneText}};
    if (s.state == OutsourcedLineState::Completed)
        return OutsourcedLineResult {{OutsourcedLineResult::Refused, completedText(no, s)}, s.state};
    return std::nullopt;
}

OutsourcedLineResult completeLine(Connection& conn, const QString& number, int line, double quantity,
                                  const QDateTime& when, const QString& name, const QDate& today)
{
    const QString no = number.trimmed();
    return withRetry(conn, [&]() -> OutsourcedLineResult {
        Transaction tx(conn);
        lockOrder(conn, no);
        // A waiting line may be completed without being sent out first. The name goes into subwcr,
        // the column that marks a line as completed, so it must not be blank.
        if (!applyTransition(conn, OutsourcedLineAction::Complete, no, line,
                             {quantity, when.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")), name.trimmed()})) {
            // The update matches waiting and sent lines alike, so a line that is still there can
            // only be completed already.
            const StoredLine now = readLine(conn, no, line);
            if (!now.found)
                return {{OutsourcedLineResult::Missing, outsourcing::lineGoneText}};
            return {{OutsourcedLineResult::Refused, completedText(no, now)}, now.state};
        }
        // The order is complete with its last open line: the other lines read after the lock.
        conn.exec(QStringLiteral("UPDATE yw_wxgdMain SET wcr = ?, wcrq = ? WHERE wxsgd = ? AND NOT EXISTS "
                                 "(SELECT 1 FROM yw_wxgdSub s WHERE s.wxsgd = ? AND ")
                      + kEmpty.arg(QStringLiteral("s.subwcr")) + QStringLiteral(")"),
                  {name.trimmed(), today.toString(QStringLiteral("yyyy-MM-dd")), no, no});
        // The check for open lines sees this line's own change, as both run in one transaction.
        // With three lines and two of them completed before, this one fills the header; with
        // another still open the header stays as it is, and the line is committed all the same.
        tx.commit();
        return {{OutsourcedLineResult::Done, QString()}, OutsourcedLineState::Completed};
    });
}

// `shown` is the state the caller had before him. It must still be the stored one, so that someone
// who means to take back a send-out does not undo a completion made meanwhile at another
// workstation.
OutsourcedLineResult restoreLine(Connection& conn, const QString& number, int line, OutsourcedLineState shown)
{
    const QString no = number.trimmed();
    return withRetry(conn, [&]() -> OutsourcedLineResult {
        Transaction tx(conn);
        lockOrder(conn, no);
        const StoredLine s = readLine(conn, no, line);
        if (!s.found)
            return {{OutsourcedLineResult::Missing, outsourcing::lineGoneText}};
        if (s.state == OutsourcedLineState::Waiting)
            return {{OutsourcedLineResult::Refused, outsourcing::nothingToRestoreText}, s.state};
        if (shown == OutsourcedLineState::Waiting || s.state != shown)
            return {{OutsourcedLineResult::Refused, outsourcing::lineChangedText}, s.state};
        if (shown == OutsourcedLineState::Completed) {
            if (!applyTransition(conn, OutsourcedLineAction::RestoreCompleted, no, line, {}))
                return {{OutsourcedLineResult::Refused, outsourcing::lineChangedText}, s.state};
            // No look at the other lines is needed: with this line open again the order cannot be
            // complete.
            conn.exec(QStringLiteral("UPDATE yw_wxgdMain SET wcr = '', wcrq = '' WHERE wxsgd = ?"), {no});
            tx.commit();
            return {{OutsourcedLineResult::Done, outsourcing::restoredFromCompletedText}, OutsourcedLineState::Sent};
        }
        if (!applyTransition(conn, OutsourcedLineAction::RestoreSent, no, line, {}))
            return {{OutsourcedLineResult::Refused, outsourcing::lineChangedText}, s.state};
        conn.exec(QStringLiteral("UPDATE yw_wxgdMain SET fcr = '', fcrq = '' WHERE wxsgd = ? AND EXISTS "
                                 "(SELECT 1 FROM yw_wxgdSub s WHERE s.wxsgd = ? AND ")
                      + kEmpty.arg(QStringLiteral("s.subfcrq")) + QStringLiteral(")"),
                  {no, no});
        tx.commit();
        return {{OutsourcedLineResult::Done, outsourcing::restoredFromSentText}, OutsourcedLineState::Waiting};
    });
}

}   // namespace qorv
