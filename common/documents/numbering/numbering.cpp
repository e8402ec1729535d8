#include "common/documents/numbering/numbering.h"

#include "platform/db/connection.h"
#include "platform/db/counter_condition.h"
#include "platform/db/engine_sql.h"
#include "platform/db/names.h"
#include "platform/db/retry.h"
#include "platform/db/statement_cache.h"
#include "platform/db/transaction.h"

#include <algorithm>
#include <limits>

namespace qorv {

namespace {

// The rule of `code` from a row holding BillCodeMode, Profix, Glida and CodeLen from column `at` on.
BillNumberRule ruleOf(const QString& code, const Row& r, int at)
{
    BillNumberRule rule;
    rule.billCode = code;
    rule.mode = r.toInt(at);   // BillCodeMode
    rule.prefix = r.string(at + 1).trimmed();
    rule.glida = r.toInt(at + 2);
    rule.codeLength = r.toInt(at + 3);
    return rule;
}

}   // namespace

std::optional<BillNumberRule> readBillNumberRule(Connection& conn, const QString& billCode)
{
    const QString code = billCode.trimmed();
    const RecordSet rs = conn.query(
        QStringLiteral("SELECT BillCodeMode, Profix, Glida, CodeLen FROM Gy_BillNumber WHERE BillCode = ?"), {code}, 1);
    if (rs.isEmpty())
        return std::nullopt;
    return ruleOf(code, rs.first(), 0);
}

QHash<QString, BillNumberRule> readBillNumberRules(Connection& conn, const QStringList& billCodes)
{
    QHash<QString, BillNumberRule> rules;
    if (billCodes.isEmpty())
        return rules;
    QVariantList codes;
    for (const QString& c : billCodes)
        codes << c.trimmed();
    const RecordSet rs =
        conn.query(QStringLiteral("SELECT BillCode, BillCodeMode, Profix, Glida, CodeLen FROM Gy_BillNumber "
                                  "WHERE BillCode IN (")
                       + QStringList(codes.size(), QStringLiteral("?")).join(QStringLiteral(", ")) + u')',
                   codes);
    for (const Row& r : rs) {
        const BillNumberRule rule = ruleOf(r.string(0).trimmed(), r, 1);
        // The first row of a code, as readBillNumberRule takes it.
        if (!rules.contains(rule.billCode.toLower()))
            rules.insert(rule.billCode.toLower(), rule);
    }
    return rules;
}

QString composeBillNumber(const BillNumberRule& rule, qint64 serial, int year, int period, const QString& warehouse)
{
    const QString warehousePart = rule.mode == 1 ? warehouse.trimmed() : QString();
    const QString yearPart = rule.glida >= 1 ? QString::number(year) : QString();
    const QString periodPart =
        rule.glida == 2 ? QString::number(period).rightJustified(2, QLatin1Char('0')) : QString();
    const QString serialPart = QString::number(serial);
    const qsizetype zeros =
        rule.codeLength - serialPart.size() - warehousePart.size() - yearPart.size() - (rule.glida == 2 ? 2 : 0);
    if (zeros < 0)
        throw DbError(DbError::Other,
                      QStringLiteral("The number %1 of bill code %2 does not fit in %3 characters.")
                          .arg(serialPart, rule.billCode)
                          .arg(rule.codeLength));
    return rule.prefix + warehousePart + yearPart + periodPart + QString(zeros, QLatin1Char('0')) + serialPart;
}

namespace {

const QString counterTable = QStringLiteral("Gy_Maxnum"), counterColumn = QStringLiteral("NowNumber");

// The counter of the rule's scope: only the columns of the scope are keys; the others stay unset
// in a new counter row.
struct CounterScope
{
    QStringList keys;
    QVariantList values;
};

CounterScope counterScope(const BillNumberRule& rule, int year, int period, const QString& warehouse)
{
    CounterScope s {{QStringLiteral("BillCode")}, {rule.billCode}};
    if (rule.glida >= 1) {
        s.keys << QStringLiteral("KjYear");
        s.values << year;
    }
    if (rule.glida == 2) {
        s.keys << QStringLiteral("Period");
        s.values << period;
    }
    if (rule.mode == 1) {
        s.keys << QStringLiteral("WhCode");
        s.values << warehouse.trimmed();
    }
    return s;
}

// The number of `rule` (see NextBillNumber): taken when `advance`, else only looked at.
QString nextBillNumber(Connection& conn, const std::optional<BillNumberRule>& rule, bool advance, int year, int period,
                       const QString& warehouse)
{
    if (!rule || !rule->isUsable())
        return QString();
    const CounterScope scope = counterScope(*rule, year, period, warehouse);
    // A look at the next number reads the counter without a transaction (nextValue): only a
    // number taken needs one.
    std::optional<Transaction> own;
    if (advance && !conn.inTransaction())
        own.emplace(conn);
    const qint64 serial = conn.nextValue(counterTable, scope.keys, scope.values, counterColumn, advance ? 1 : 0, 1);
    QString number;
    try {
        number = composeBillNumber(*rule, serial, year, period, warehouse);
    } catch (const DbError&) {
        // A number that does not fit takes nothing: give the serial back (the counter rows are
        // this transaction's until it ends). A transaction of this call's own just rolls back.
        if (advance && !own)
            conn.nextValue(counterTable, scope.keys, scope.values, counterColumn, -1, 1);
        throw;
    }
    if (own)
        own->commit();
    return number;
}

}   // namespace

QString NextBillNumber(Connection& conn, const QString& billCode, bool advance, int year, int period,
                       const QString& warehouse)
{
    return nextBillNumber(conn, readBillNumberRule(conn, billCode), advance, year, period, warehouse);
}

QString NextBillNumber(Connection& conn, const std::optional<BillNumberRule>& rule, int year, int period,
                       const QString& warehouse)
{
    return nextBillNumber(conn, rule, true, year, period, warehouse);
}

namespace {

// The serials nextValue() would take of the counters of `scopes` one after the other, with one
// statement for those whose rows exist: every scope has the same key columns and its own bill
// code (letter case and blanks aside, so that no row is two scopes'), else each draws on its own.
// A scope without its row is drawn by nextValue(), which makes the row.
QVector<qint64> nextSerials(Connection& conn, const QVector<CounterScope>& scopes)
{
    QVector<qint64> serials(scopes.size(), 0);
    const auto codeOf = [](const QVariant& v) { return v.toString().trimmed().toLower(); };
    QStringList codes;
    bool together = scopes.size() > 1;
    for (const CounterScope& s : scopes) {
        together = together && s.keys == scopes.first().keys && !codes.contains(codeOf(s.values.first()));
        codes << codeOf(s.values.first());
    }
    if (!together) {
        for (int i = 0; i < scopes.size(); ++i)
            serials[i] = conn.nextValue(counterTable, scopes.at(i).keys, scopes.at(i).values, counterColumn, 1, 1);
        return serials;
    }
    // The condition of each scope's rows (a warehouse or a year the rule numbers by), as
    // nextValue() writes it for one; the statement's text made once a connection for each shape.
    QStringList conditions;
    QVariantList matched;
    for (const CounterScope& s : scopes)
        conditions << u'(' + counterCondition(s.keys, s.values, matched) + u')';
    static const StatementCache<QString, QString, 8> texts;
    const QString where = conditions.join(QStringLiteral(" OR "));
    // On a server the rows are locked in the order of their keys first: the UPDATE alone locks
    // them in the order it finds them, which changes as rows get new versions, so two
    // workstations drawing the same scopes could each hold one counter and wait for the other.
    // The lock is the UPDATE's one-time condition, run before it reads a row.
    const bool ordered = !writeLocksWholeDatabase(conn);
    const QString& advance = texts.of(conn, where, [&] {
        if (ordered)
            return QStringLiteral("WITH locked AS MATERIALIZED (SELECT 1 FROM Gy_Maxnum WHERE %1 "
                                  "ORDER BY BillCode, KjYear, Period, WhCode FOR UPDATE) "
                                  "UPDATE Gy_Maxnum SET NowNumber = COALESCE(NowNumber, 0) + ? "
                                  "WHERE EXISTS (SELECT 1 FROM locked) AND (%1) RETURNING NowNumber, BillCode")
                .arg(where);
        return QStringLiteral("UPDATE Gy_Maxnum SET NowNumber = COALESCE(NowNumber, 0) + ? WHERE %1 "
                              "RETURNING NowNumber, BillCode")
            .arg(where);
    });
    QVariantList params;
    if (ordered)
        params += matched;
    params << 1;
    params += matched;
    // When several rows match a scope (rows left from an earlier rule), all advance and the
    // highest is taken, as nextValue() does.
    QVector<std::optional<qint64>> highest(scopes.size());
    for (const Row& r : conn.query(advance, params)) {
        const qsizetype i = codes.indexOf(codeOf(r.value(1)));
        if (i >= 0)
            highest[i] = std::max(highest.at(i).value_or(std::numeric_limits<qint64>::min()), r.toInt64(0));
    }
    for (int i = 0; i < scopes.size(); ++i)
        serials[i] = highest.at(i)
            ? *highest.at(i) - 1
            : conn.nextValue(counterTable, scopes.at(i).keys, scopes.at(i).values, counterColumn, 1, 1);
    return serials;
}

}   // namespace

QStringList NextBillNumbers(Connection& conn, const QVector<BillNumberDraw>& draws)
{
    QVector<CounterScope> scopes;
    QVector<int> counted;   // the draw of each scope
    for (int i = 0; i < draws.size(); ++i) {
        const BillNumberDraw& d = draws.at(i);
        if (!d.rule || !d.rule->isUsable())
            continue;
        scopes << counterScope(*d.rule, d.year, d.period, d.warehouse);
        counted << i;
    }
    QStringList numbers;
    if (counted.size() < 2) {
        for (const BillNumberDraw& d : draws)
            numbers << NextBillNumber(conn, d.rule, d.year, d.period, d.warehouse);
        return numbers;
    }
    std::optional<Transaction> own;
    if (!conn.inTransaction())
        own.emplace(conn);
    const QVector<qint64> serials = nextSerials(conn, scopes);
    for (int i = 0, c = 0; i < draws.size(); ++i) {
        const BillNumberDraw& d = draws.at(i);
        if (c == counted.size() || counted.at(c) != i) {
            numbers << QString();
            continue;
        }
        try {
            numbers << composeBillNumber(*d.rule, serials.at(c), d.year, d.period, d.warehouse);
        } catch (const DbError&) {
            // As the draws one after the other leave them: this one's serial given back and no
            // later one taken (the rows are this transaction's). One of this call's own rolls back.
            if (!own)
                for (int k = c; k < scopes.size(); ++k)
                    conn.nextValue(counterTable, scopes.at(k).keys, scopes.at(k).values, counterColumn, -1, 1);
            throw;
        }
        ++c;
    }
    if (own)
        own->commit();
    return numbers;
}

BillNumberBlock::BillNumberBlock(const QString& billCode, int year, int period, const QString& warehouse, qint64 size)
    : code_(billCode.trimmed()), warehouse_(warehouse.trimmed()), year_(year), period_(period),
      size_(std::max<qint64>(size, 1))
{ }

QString BillNumberBlock::next(Connection& conn)
{
    if (!ruleRead_) {
        rule_ = readBillNumberRule(conn, code_);
        ruleRead_ = true;
    }
    if (!rule_ || !rule_->isUsable())
        return QString();
    if (!conn.inTransaction())
        throw DbError(DbError::Other, QStringLiteral("a block of bill numbers needs an open transaction"));
    const CounterScope scope = counterScope(*rule_, year_, period_, warehouse_);
    if (serial_ == end_) {
        // The counter rows stay this transaction's from the first block on, so a further block
        // follows the last one without a gap.
        serial_ = conn.nextValue(counterTable, scope.keys, scope.values, counterColumn, size_, 1);
        end_ = serial_ + size_;
    }
    const QString number = composeBillNumber(*rule_, serial_, year_, period_, warehouse_);
    ++serial_;
    return number;
}

void BillNumberBlock::settle(Connection& conn)
{
    if (serial_ == end_ || !rule_)
        return;
    const CounterScope scope = counterScope(*rule_, year_, period_, warehouse_);
    conn.nextValue(counterTable, scope.keys, scope.values, counterColumn, serial_ - end_, 1);
    end_ = serial_;
}

const QString& passOverTakenNumber()
{
    static const QString clause = QStringLiteral(" ON CONFLICT (BillCode, BillNum) DO NOTHING");
    return clause;
}

QString InsertUnderFreeBillNumber(Connection& conn, const QString& billCode, int year, int period,
                                  const QString& warehouse, const QString& insertSql,
                                  const std::function<QVariantList(const QVariant& number)>& paramsFor,
                                  BillNumberBlock* numbers, const QString& drawn)
{
    // A number the table's unique key holds already makes the insert write nothing, with no
    // look beforehand and no failed statement to take back: a number of another counter, or
    // one another workstation stored meanwhile (the insert waits for its transaction to end).
    // Any other key still refuses the row.
    const QString underFreeNumber = insertSql + passOverTakenNumber();
    if (!drawn.isEmpty() && conn.exec(underFreeNumber, paramsFor(drawn)) != 0)
        return drawn;
    for (;;) {
        const QString number =
            numbers ? numbers->next(conn) : NextBillNumber(conn, billCode, true, year, period, warehouse);
        if (number.isEmpty()) {
            conn.exec(insertSql, paramsFor(QVariant()));   // no rule: no number, none to share
            return number;
        }
        if (conn.exec(underFreeNumber, paramsFor(number)) != 0)
            return number;
    }
}

QString WriteUnderFreeBillNumber(Connection& conn, const QString& billCode, int year, int period,
                                 const QString& warehouse, const std::function<int(const QVariant& number)>& insert,
                                 BillNumberBlock* numbers)
{
    for (;;) {
        const QString number =
            numbers ? numbers->next(conn) : NextBillNumber(conn, billCode, true, year, period, warehouse);
        if (number.isEmpty()) {
            insert(QVariant());   // no rule: no number, none to share
            return number;
        }
        if (insert(number) != 0)
            return number;
    }
}

int WriteUnderFreeBillNumbers(Connection& conn, const QString& table, const QStringList& billCodes,
                              const QVector<BillNumberDraw>& draws, QStringList& numbers,
                              const std::function<int(const QVariantList& numbers)>& write)
{
    checkObjectName(table, QStringLiteral("table"));
    const QString holds = QStringLiteral("SELECT 1 FROM %1 WHERE BillCode = ? AND BillNum = ?").arg(table);
    // A write that answers 0 while no number is held any more (the other workstation's document
    // rolled back meanwhile) runs again with the same numbers, a few times at most.
    for (int unheld = 0;;) {
        QVariantList given;
        for (const QString& n : numbers)
            given << (n.isEmpty() ? QVariant() : QVariant(n));
        if (const int written = write(given); written != 0)
            return written;
        bool passed = false;
        for (int i = 0; i < numbers.size(); ++i) {
            const BillNumberDraw& d = draws.at(i);
            if (numbers.at(i).isEmpty() || !conn.scalar(holds, {billCodes.at(i).trimmed(), numbers.at(i)}).isValid())
                continue;
            numbers[i] = NextBillNumber(conn, d.rule, d.year, d.period, d.warehouse);
            passed = true;
        }
        if (!passed && ++unheld > 3)
            throw DbError(DbError::Other, QStringLiteral("The documents' numbers were refused with none held."));
    }
}

namespace {

// Advances IDNow of every rule of the bill code's bill type by `step` (back when negative) in one
// statement, inside the caller's transaction, when `onlyAt` is unset or the bill code's own IDNow
// stands at it; the rules moved, each its BillCode and new IDNow (none when the bill code has no
// rule or nothing moved), with its numbering rule from column 2 on (see ruleOf).
RecordSet advanceBillType(Connection& conn, const QString& code, qint64 step, std::optional<qint64> onlyAt = {})
{
    // The rules of one bill type are locked in the order of their codes first: the UPDATE alone
    // locks them in the order it finds them, which on PostgreSQL changes as rows get new
    // versions, so two workstations could each hold one rule and wait for the other's.
    static const QString ofType = QStringLiteral("TRIM(COALESCE(BillType, '')) = "
                                                 "(SELECT TRIM(COALESCE(BillType, '')) FROM Gy_BillNumber "
                                                 "WHERE BillCode = ?)");
    static const QString returning = QStringLiteral(" RETURNING BillCode, IDNow, BillCodeMode, Profix, Glida, CodeLen");
    if (!writeLocksWholeDatabase(conn) && !onlyAt) {
        // One statement: the UPDATE writes only rules its locking part handed out, and that part
        // locks them in the order of their codes; each is advanced from its latest committed
        // IDNow.
        static const QString lockedAndAdvanced =
            QStringLiteral("WITH locked AS MATERIALIZED (SELECT BillCode FROM Gy_BillNumber WHERE ") + ofType
            + QStringLiteral(" ORDER BY BillCode FOR UPDATE) UPDATE Gy_BillNumber SET IDNow = IDNow + ? "
                             "WHERE BillCode IN (SELECT BillCode FROM locked)")
            + returning;
        return conn.query(lockedAndAdvanced, {code, step});
    }
    // A step taken only while the rule stands at `onlyAt` reads that IDNow in a statement after
    // the lock, which sees what the transaction it waited for committed.
    if (!writeLocksWholeDatabase(conn))
        conn.query(QStringLiteral("SELECT BillCode FROM Gy_BillNumber WHERE ") + ofType
                       + QStringLiteral(" ORDER BY BillCode FOR UPDATE"),
                   {code});
    static const QString advance = QStringLiteral("UPDATE Gy_BillNumber SET IDNow = IDNow + ? WHERE ") + ofType;
    static const QString always = advance + returning;
    static const QString onlyThere =
        advance + QStringLiteral(" AND (SELECT IDNow FROM Gy_BillNumber WHERE BillCode = ?) = ?") + returning;
    QVariantList params {step, code};
    if (onlyAt)
        params << code << *onlyAt;
    return conn.query(onlyAt ? onlyThere : always, params);
}

// The IDNow of each rule of `moved` (advanceBillType's rows) before the change, by its code
// (trimmed, lower case).
QHash<QString, qint64> idsBefore(const RecordSet& moved, qint64 step)
{
    QHash<QString, qint64> before;
    for (const Row& r : moved)
        before.insert(r.string(0).trimmed().toLower(), r.toInt64(1) - step);
    return before;
}

// The IDNow of the rule `code` (trimmed, lower case) of `moved` before the change; 0 when it
// has none.
qint64 idBefore(const RecordSet& moved, const QString& code, qint64 step)
{
    qint64 id = 0;
    for (const Row& r : moved) {
        if (r.string(0).trimmed().toLower() == code)
            id = r.toInt64(1) - step;   // the last of equal codes, as idsBefore() keeps it
    }
    return id;
}

}   // namespace

qint64 NextBillId(Connection& conn, const QString& billCode)
{
    // One statement reads and advances every rule of the bill type: a second workstation's
    // statement waits for this transaction and then advances from what it left.
    std::optional<Transaction> own;
    if (!conn.inTransaction())
        own.emplace(conn);
    const QString code = billCode.trimmed();
    const qint64 id = idBefore(advanceBillType(conn, code, 1), code.toLower(), 1);
    if (own)
        own->commit();
    return id;
}

QVector<qint64> NextBillIds(Connection& conn, const QStringList& billCodes, QHash<QString, BillNumberRule>* rules)
{
    QVector<qint64> ids;
    if (billCodes.isEmpty())
        return ids;
    std::optional<Transaction> own;
    if (!conn.inTransaction())
        own.emplace(conn);
    // The i-th of successive draws of one bill type takes its rule's IDNow after i steps: one
    // step of all of them together hands out the same ids.
    const qint64 count = billCodes.size();
    const QString first = billCodes.first().trimmed();
    const RecordSet moved = advanceBillType(conn, first, count);
    const QHash<QString, qint64> before = idsBefore(moved, count);
    for (int i = 0; i < billCodes.size(); ++i) {
        const auto at = before.constFind(billCodes.at(i).trimmed().toLower());
        if (at == before.cend())
            break;
        ids << *at + i;
    }
    if (ids.size() < billCodes.size()) {
        // A code of another bill type, or without a rule: the step is taken back (the rules stay
        // this transaction's) and each code draws its own.
        ids.clear();
        if (!moved.isEmpty())
            advanceBillType(conn, first, -count);
        for (const QString& code : billCodes)
            ids << NextBillId(conn, code);
    } else if (rules) {
        for (const Row& r : moved) {
            const BillNumberRule rule = ruleOf(r.string(0).trimmed(), r, 2);
            if (!rules->contains(rule.billCode.toLower()))
                rules->insert(rule.billCode.toLower(), rule);
        }
    }
    if (own)
        own->commit();
    return ids;
}

BillIdReservation BillIdReservation::take(Connection& conn, const QString& billCode, qint64 count)
{
    BillIdReservation r;
    r.code_ = billCode.trimmed().toLower();
    if (count <= 0)
        return r;
    r.first_ = withRetry(conn, [&] {
        Transaction tx(conn);
        auto first = idsBefore(advanceBillType(conn, r.code_, count), count);
        tx.commit();
        return first;
    });
    if (r.first_.contains(r.code_))
        r.count_ = count;
    return r;
}

qint64 BillIdReservation::next(const QString& billCode)
{
    const auto first = first_.constFind(billCode.trimmed().toLower());
    if (used_ >= count_ || first == first_.cend())
        return 0;
    return *first + used_++;
}

void BillIdReservation::giveBack(Connection& conn)
{
    const qint64 unused = count_ - used_;
    if (unused <= 0)
        return;
    withRetry(conn, [&] {
        Transaction tx(conn);
        advanceBillType(conn, code_, -unused, first_.value(code_) + count_);
        tx.commit();
    });
    count_ = used_;
}

void DrawBillIdOnce(Connection& conn, const QString& billCode, qint64& id, const QString& noRuleText,
                    BillIdReservation* reserved)
{
    if (id == 0 && reserved)
        id = reserved->next(billCode);
    if (id == 0)
        id = NextBillId(conn, billCode);
    if (id == 0)
        throw DbError(DbError::Other, noRuleText);
}

QString ExpandBillNumber(Connection& conn, const QString& typed, const QString& billCode)
{
    const std::optional<BillNumberRule> rule = readBillNumberRule(conn, billCode);
    if (!rule)
        return QString();
    if (rule->mode != 0 || rule->glida != 0)
        return typed;
    const qsizetype missing = rule->codeLength - typed.size();
    if (missing < 1)
        return typed;
    return rule->prefix + QString(missing, QLatin1Char('0')) + typed;
}

QString NextMonthlyNumber(Connection& conn, const QString& prefix, const QString& table, const QString& column,
                          const QDate& date, const QString& condition, const QVariantList& conditionValues)
{
    checkObjectName(table, QStringLiteral("table"));
    checkObjectName(column, QStringLiteral("column"));
    if (!date.isValid())
        throw DbError(DbError::Other, QStringLiteral("A monthly number needs a date."));
    const QString head = prefix + date.toString(QStringLiteral("yyyyMM"));
    conn.lockName(QStringLiteral("monthly:") + table + QLatin1Char('.') + column + QLatin1Char(':') + prefix);
    // The highest number of the month as a number: a longer serial is a higher one (a month's
    // 10000th number is not lower than its 9999th because it sorts lower as text).
    QString sql = QStringLiteral("SELECT %1 AS num FROM %2 WHERE %1 LIKE ?").arg(column, table);
    QVariantList params {head + QLatin1Char('%')};
    if (!condition.trimmed().isEmpty()) {
        sql += QStringLiteral(" AND (") + condition + QLatin1Char(')');
        params += conditionValues;
    }
    sql += QStringLiteral(" ORDER BY LENGTH(TRIM(%1)) DESC, TRIM(%1) DESC").arg(column);
    qint64 highest = 0;
    conn.forEachRow(sql, params, [&](const Row& r) {
        // Rows whose rest is not a serial (a number typed by hand) do not count.
        const QString rest = r.string("num").trimmed().mid(head.size());
        bool ok = false;
        const qint64 serial = rest.toLongLong(&ok);
        if (!ok || rest.isEmpty() || !rest.at(0).isDigit())
            return true;
        highest = serial;
        return false;
    });
    return head + QString::number(highest + 1).rightJustified(4, QLatin1Char('0'));
}

namespace {

// The next number of the month of `date` from its counter, passing over numbers `column` holds.
QString drawFromMonthlyCounter(Connection& conn, const QString& prefix, const QString& table, const QString& column,
                               const QDate& date)
{
    checkObjectName(table, QStringLiteral("table"));
    checkObjectName(column, QStringLiteral("column"));
    if (!date.isValid())
        throw DbError(DbError::Other, QStringLiteral("A monthly number needs a date."));
    const QString month = date.toString(QStringLiteral("yyyyMM"));
    const QString head = prefix + month;
    const QString counters = QStringLiteral("Gy_MonthlyCounter");
    const QStringList keys {QStringLiteral("RegisterName"), QStringLiteral("Prefix"), QStringLiteral("YearMonth")};
    const QVariantList values {table, prefix, month};

    // A month's first number starts above what the table holds already (numbers handed out
    // before the counter existed).
    qint64 start = 1;
    if (!conn.scalar(QStringLiteral("SELECT 1 FROM Gy_MonthlyCounter WHERE RegisterName = ? AND Prefix = ? "
                                    "AND YearMonth = ?"),
                     values)
             .isValid())
        start = NextMonthlyNumber(conn, prefix, table, column, date).mid(head.size()).toLongLong();
    for (;;) {
        const qint64 serial = conn.nextValue(counters, keys, values, QStringLiteral("NowNumber"), 1, start);
        const QString number = head + QString::number(serial).rightJustified(4, QLatin1Char('0'));
        // The number as stored, so that the column's key finds it among the table's rows.
        if (!conn.scalar(QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ?").arg(table, column), {number}).isValid())
            return number;
    }
}

}   // namespace

QString ReserveMonthlyNumber(Connection& conn, const QString& prefix, const QString& table, const QString& column,
                             const QDate& date)
{
    Transaction tx(conn);
    const QString number = drawFromMonthlyCounter(conn, prefix, table, column, date);
    conn.exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (?)").arg(table, column), {number});
    tx.commit();
    return number;
}

QString DrawMonthlyNumber(Connection& conn, const QString& prefix, const QString& table, const QString& column)
{
    return drawFromMonthlyCounter(conn, prefix, table, column, conn.serverNow().date());
}

bool GiveBackMonthlyNumber(Connection& conn, const QString& prefix, const QString& table, const QString& number)
{
    checkObjectName(table, QStringLiteral("table"));
    const QString no = number.trimmed();
    if (!no.startsWith(prefix) || no.size() < prefix.size() + 6 + 4)
        return false;
    const QString month = no.mid(prefix.size(), 6);
    bool monthOk = false, serialOk = false;
    month.toInt(&monthOk);
    const qint64 serial = no.mid(prefix.size() + 6).toLongLong(&serialOk);
    if (!monthOk || !serialOk || serial < 1)
        return false;
    // The counter holds the next serial to hand out: it moves back only while no later number was
    // taken, tested and written in one statement.
    return conn.exec(QStringLiteral("UPDATE Gy_MonthlyCounter SET NowNumber = ? WHERE RegisterName = ? AND "
                                    "Prefix = ? AND YearMonth = ? AND NowNumber = ?"),
                     {serial, table, prefix, month, serial + 1})
        > 0;
}

QString NextProductNumber(Connection& conn, const QDate& date)
{
    return NextMonthlyNumber(conn, QString(), QStringLiteral("Gy_Material"), QStringLiteral("MNumber"),
                             date.isValid() ? date : conn.serverNow().date(), QStringLiteral("TRIM(gdh) <> ''"));
}

}   // namespace qorv
