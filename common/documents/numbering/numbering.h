// Numbering of documents: the numbering rules of Gy_BillNumber (one per bill code) and their
// counters in Gy_Maxnum.
//
//   qorv::Transaction tx(conn);                                   // the document's save
//   const qint64 id = qorv::NextBillId(conn, "1201");
//   const QString number = qorv::NextBillNumber(conn, "1201", true, login.accYear, login.period, whCode);
//   conn.exec("INSERT INTO Gy_InOutMain (ID, BillNo, ...) VALUES (?, ?, ...)", {id, number, ...});
//   tx.commit();                                                  // a rollback gives both back
//
// Run the save under withRetry (platform/db/retry.h): a save that meets another workstation's
// in a deadlock then runs again instead of failing.
//
// Every value is taken in one statement that reads and advances the counter, inside the
// caller's transaction (a transaction of its own when none is open), so two workstations
// numbering at the same moment never receive the same number or id. Errors are DbError and
// reach the caller: nothing here shows a message.
#pragma once

#include <QDate>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVector>

#include <functional>
#include <optional>

namespace qorv {

class Connection;

// A numbering rule as the numbering reads it.
struct BillNumberRule
{
    QString billCode;     // trimmed
    int mode = 0;         // BillCodeMode: 0 one counter per bill code, 1 per bill code and warehouse
    QString prefix;       // Profix, trimmed; NULL reads as empty
    int glida = 0;        // 0 continuous, 1 per accounting year, 2 per accounting year and period
    int codeLength = 0;   // CodeLen: length of the number after the prefix

    // Modes and Glida values other than these number nothing.
    bool isUsable() const { return (mode == 0 || mode == 1) && glida >= 0 && glida <= 2; }
};

// The rule of a bill code (blanks around it do not count); none when there is no row.
std::optional<BillNumberRule> readBillNumberRule(Connection& conn, const QString& billCode);

// The rules of several bill codes in one statement, by their codes trimmed and in lower case; a
// code without a row has none.
QHash<QString, BillNumberRule> readBillNumberRules(Connection& conn, const QStringList& billCodes);

// The number of `serial` under `rule`: the prefix, the trimmed warehouse code (mode 1), the
// year in decimal digits (Glida 1 and 2), the period as two digits (Glida 2), zeros, the serial;
// everything after the prefix is CodeLen characters (the period counts as two). A number that
// does not fit throws DbError (Other); nothing is cut.
QString composeBillNumber(const BillNumberRule& rule, qint64 serial, int year, int period, const QString& warehouse);

// The document number of a bill code for a new document. The counter of the rule's scope (bill
// code; and year, period, warehouse as the rule says) is created with 1 when missing, also when
// not advancing. advance = false shows the number the next save will take and leaves the
// counter as it is; advance = true takes it and advances the counter. An empty text when the
// bill code has no usable rule. When several counter rows match the scope (rows left from an
// earlier rule), all advance and the highest serial is taken. A number that does not fit its
// length throws DbError, and this call's counter changes are undone.
QString NextBillNumber(Connection& conn, const QString& billCode, bool advance, int year, int period,
                       const QString& warehouse);

// The same number taken under `rule` read before (none: no rule, an empty text), so that a
// transaction that numbers several documents reads their rules at once, before it locks a counter.
QString NextBillNumber(Connection& conn, const std::optional<BillNumberRule>& rule, int year, int period,
                       const QString& warehouse);

// One number of NextBillNumbers: the rule read before (none: no rule) and the counter's scope.
struct BillNumberDraw
{
    std::optional<BillNumberRule> rule;
    int year = 0;
    int period = 0;
    QString warehouse;
};

// The numbers NextBillNumber(conn, rule, year, period, warehouse) takes for each of `draws`, one
// after the other (an empty text for one without a usable rule), their counters advanced in one
// statement where Connection::nextValues can: a document that numbers two others (a transfer's
// receipt and issue) takes both numbers at once. A number that does not fit its length throws
// DbError, and the counters of it and the draws after it are left as they were.
QStringList NextBillNumbers(Connection& conn, const QVector<BillNumberDraw>& draws);

// The numbers of one counter for a long transaction that stores many documents of one bill code
// and scope (year, period, warehouse), drawn without an update of the counter row per number: the
// first next() takes `size` serials in one statement, as that many NextBillNumber draws would
// (the counter rows stay locked from then until the transaction ends, as after one draw), the
// later ones hand them out in order, and a spent block is followed by the next `size`. settle(),
// before the commit, gives the serials not handed out back to the counter, so it ends where the
// single draws would have left it, with no serial skipped. A number that does not fit throws
// DbError and takes no serial; a bill code without a usable rule gives empty numbers. Needs the
// caller's open transaction; a rollback undoes all of it. Make a new block for a retry.
//   qorv::Transaction tx(conn);
//   qorv::BillNumberBlock numbers("1210", 0, 0, QString(), invoices);
//   ... InsertUnderFreeBillNumber(conn, "1210", 0, 0, QString(), sql, paramsFor, &numbers) ...
//   numbers.settle(conn);
//   tx.commit();
class BillNumberBlock
{
public:
    BillNumberBlock(const QString& billCode, int year, int period, const QString& warehouse, qint64 size);
    QString next(Connection& conn);
    void settle(Connection& conn);

private:
    QString code_, warehouse_;
    int year_ = 0, period_ = 0;
    qint64 size_ = 1;
    bool ruleRead_ = false;
    std::optional<BillNumberRule> rule_;
    qint64 serial_ = 0, end_ = 0;   // the next serial to hand out and the end of the block taken
};

// Stores a new document under the next number of `billCode` that no document of its kind
// holds: `insertSql` (one INSERT of a table with a unique key on BillCode and BillNum, which
// gets the clause that passes over a taken number) runs with the parameters `paramsFor` gives
// for the number (a NULL number when the bill code numbers nothing); `paramsFor` is asked again
// for each number tried, after the number is drawn, so a caller that takes the document's id
// there on its first call keeps the order number, then id. Numbers of different counters can
// meet (per warehouse with the serial's width taken by the warehouse code, W1's 21st and W12's
// 1st are one text): a number the table holds already under the row's BillCode is passed over
// and the counter advances to the next one, and so is a number that another workstation
// stores at the same moment. With `numbers` (a block of the same bill code and scope) the
// numbers come from it. A non-empty `drawn` (a number of the counter the caller drew before, so
// that the counter is locked before the id counter) is tried first and passed over alike. Needs
// the caller's open transaction; returns the number stored.
QString InsertUnderFreeBillNumber(Connection& conn, const QString& billCode, int year, int period,
                                  const QString& warehouse, const QString& insertSql,
                                  const std::function<QVariantList(const QVariant& number)>& paramsFor,
                                  BillNumberBlock* numbers = nullptr, const QString& drawn = QString());

// The same where the header is written by `insert` (a procedure that inserts it), which answers
// the rows it wrote: 0 where another document of the kind holds the number it was given, which is
// then passed over as above. `insert` is given a Null number where the bill code has no rule.
QString WriteUnderFreeBillNumber(Connection& conn, const QString& billCode, int year, int period,
                                 const QString& warehouse, const std::function<int(const QVariant& number)>& insert,
                                 BillNumberBlock* numbers = nullptr);

// Several documents of one table written by one procedure under the numbers NextBillNumbers drew
// for `draws` (`numbers`, in their order; an empty one is given as Null), the documents of
// `billCodes`: `write` answers 0 where another document of its bill code holds one of them in
// `table` (a unique key on BillCode and BillNum), having written nothing, and each number `table`
// then holds is passed over as InsertUnderFreeBillNumber passes over one, its draw's counter
// advanced to the next, before `write` runs again. Needs the caller's open transaction; answers
// what `write` last answered, `numbers` the numbers stored.
int WriteUnderFreeBillNumbers(Connection& conn, const QString& table, const QStringList& billCodes,
                              const QVector<BillNumberDraw>& draws, QStringList& numbers,
                              const std::function<int(const QVariantList& numbers)>& write);

// The clause an INSERT of a document's header takes so that a number another document of its
// bill code holds writes nothing (see InsertUnderFreeBillNumber).
const QString& passOverTakenNumber();

// The next internal id of the bill code's bill type: the IDNow of the bill code's rule, while
// IDNow of every rule of the same BillType advances by one in the same statement (kinds that
// share a header table share one sequence). 0 and no change when the bill code has no rule.
qint64 NextBillId(Connection& conn, const QString& billCode);

// The ids that NextBillId would give `billCodes` drawn one after the other, in one statement when
// they all share the first one's bill type (else one draw each); 0 for a code without a rule.
// Inside the caller's transaction (one of its own when none is open). With `rules`, the one
// statement also hands back the numbering rules of every bill code of the type, from the rows
// it locked, as readBillNumberRules gives them (none after one draw each).
QVector<qint64> NextBillIds(Connection& conn, const QStringList& billCodes,
                            QHash<QString, BillNumberRule>* rules = nullptr);

// Ids of one bill type taken ahead for a long transaction, so that it holds no rule of
// Gy_BillNumber while it runs: take() advances every rule of the type by `count` in a short
// transaction of its own (the connection has none open), as `count` draws of NextBillId would;
// next() hands the ids out in that order, 0 when the block is spent or the bill code is of
// another type. rewind() before a retry of the long transaction (its rollback freed what it
// used). giveBack() returns what was not used, in a short transaction, only while no other
// draw of the type came after the block (else the unused ids stay unused).
//   auto ids = qorv::BillIdReservation::take(conn, "1210", invoices);
//   { qorv::Transaction tx(conn); ... DrawBillIdOnce(conn, "1210", id, text, &ids) ...; tx.commit(); }
//   ids.giveBack(conn);
class BillIdReservation
{
public:
    static BillIdReservation take(Connection& conn, const QString& billCode, qint64 count);
    qint64 next(const QString& billCode);
    void rewind() { used_ = 0; }
    void giveBack(Connection& conn);

private:
    QString code_;                   // the bill code taken with, trimmed, lower case
    QHash<QString, qint64> first_;   // each rule's first id of the block
    qint64 count_ = 0, used_ = 0;
};

// The id of a new document under `billCode`, drawn while `id` is 0 and kept across the retries
// of InsertUnderFreeBillNumber: from `reserved` when given and not spent, else by NextBillId; a
// bill code without a rule throws DbError (Other) with `noRuleText`.
void DrawBillIdOnce(Connection& conn, const QString& billCode, qint64& id, const QString& noRuleText,
                    BillIdReservation* reserved = nullptr);

// A typed serial completed to the document number: with a rule of mode 0 and Glida 0, the
// prefix and zeros in front of the typed text as typed (blanks count) up to CodeLen characters
// after the prefix; the typed text unchanged for other rules or when it already has CodeLen
// characters or more; an empty text when the bill code has no rule.
QString ExpandBillNumber(Connection& conn, const QString& typed, const QString& billCode);

// A number of the documents that number themselves by month: `prefix`, the month of `date` as
// yyyymm and a serial of at least four digits, one above the highest number of that prefix and
// month in `column` of `table` (0001 for the month's first). `condition` narrows the rows that
// count (an SQL condition with "?" for `conditionValues`, never typed text). Takes a lock on the
// name of table, column and prefix until the caller's transaction ends, so the caller inserts
// the row under the number before another workstation can read the same highest number; needs
// an open write transaction. Table and column names are plain identifiers.
//   qorv::Transaction tx(conn);
//   const QString no = qorv::NextMonthlyNumber(conn, "SCD", "JL_OtherPonderInfo", "TheCode", today);
//   conn.exec("INSERT INTO JL_OtherPonderInfo (TheCode) VALUES (?)", {no});
//   tx.commit();
QString NextMonthlyNumber(Connection& conn, const QString& prefix, const QString& table, const QString& column,
                          const QDate& date, const QString& condition = QString(),
                          const QVariantList& conditionValues = {});

// A number of a document that numbers itself by month and reserves each number in a register
// table at once (work orders in JL_OtherPonderInfo): `prefix`, the month of `date` as yyyymm and a
// serial of at least four digits. The serial comes from the month's counter in Gy_MonthlyCounter
// (register table, prefix, month), which advances with every number: a number is not handed out
// again when its register row (the highest of the month, say) was deleted since, unless it was
// given back with GiveBackMonthlyNumber. A month without a
// counter starts above the highest number of that month already in the register; a number that
// is in the register already is passed over. The register row (`column` only; the other columns
// take their defaults) is inserted before the number is returned. Runs in the caller's
// transaction (a transaction of its own when none is open); run it under withRetry.
//   const QString no = withRetry(conn, [&] {
//       return qorv::ReserveMonthlyNumber(conn, "SCD", "JL_OtherPonderInfo", "TheCode", today);
//   });
QString ReserveMonthlyNumber(Connection& conn, const QString& prefix, const QString& table, const QString& column,
                             const QDate& date);

// A number of a document that numbers itself by month, drawn from the month's counter as
// ReserveMonthlyNumber draws it (Gy_MonthlyCounter of `table` and `prefix`; a month's first
// number above the highest already in `column`, a number already there passed over), with the
// month of the server's date, never a workstation's clock: `prefix`, yyyymm and a serial of at
// least four digits. Inserts nothing: the caller stores its row under the number in the same
// transaction, whose rollback gives the number back. Needs an open write transaction; run it
// under withRetry.
//   qorv::Transaction tx(conn);
//   const QString no = qorv::DrawMonthlyNumber(conn, "SK", "YW_receiveMeony", "receiveID");
//   conn.exec("INSERT INTO YW_receiveMeony (receiveID, ...) VALUES (?, ...)", {no, ...});
//   tx.commit();
QString DrawMonthlyNumber(Connection& conn, const QString& prefix, const QString& table, const QString& column);

// Gives a number of ReserveMonthlyNumber back to its month's counter when it is still the last
// one handed out, so that the next reservation of the month hands it out again: one conditional
// update of the counter (it moves back only while it stands right above `number`), safe against
// a reservation running at the same moment. The register row is the caller's to delete, in the
// same transaction. True when the number was given back; false when a later number was handed
// out since or `number` is no number of `prefix`. Runs in the caller's transaction.
bool GiveBackMonthlyNumber(Connection& conn, const QString& prefix, const QString& table, const QString& number);

// The number of a product material made for a work order: yyyymm of `date` and a four-digit
// serial, one above the month's highest MNumber among the materials that carry a work order
// (gdh not empty). Without `date` the server's date. Same locking as NextMonthlyNumber: call it
// in the transaction that inserts the material.
QString NextProductNumber(Connection& conn, const QDate& date = QDate());

}   // namespace qorv
