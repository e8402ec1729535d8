/*
 * Writes the rows a settlement leaves behind and takes the locks that keep two writers apart. A
 * caller first locks the receipt or invoice headers it will touch, then reads receipt lines into
 * ReceiptLine, inserts the 1210 header, and passes its id to the writers of material receipts, red
 * copies and costing entries, which store it so that their rows can be traced back to the
 * settlement. Bill numbers and ids come from the numbering helpers through callbacks. Amounts are
 * checked against their columns before the receipt and costing writers insert anything. Nothing
 * here commits or rolls back, so the caller's transaction decides whether the rows stay.
 */
#include "common/documents/settle/settlement_writes.h"

#include "common/documents/docstate/column_fields.h"
#include "common/documents/numbering/numbering.h"
#include "common/documents/stock/stock_accounts.h"
#include "common/documents/values/document_words.h"
#include "database/server/procedure_functions.h"
#include "platform/compat/format.h"
#include "platform/db/bound_values.h"
#include "platform/db/column_range.h"
#include "platform/db/connection.h"
#include "platform/db/record_set.h"
#include "platform/db/procedure_text.h"
#include "platform/db/statement_cache.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <functional>
#include <utility>

namespace qorv::settle {

namespace {

// These texts are compared for equality with the price mode of a receipt line in writeRedEntry, so
// they must match the stored words exactly. The two averages lead to a costing entry alone, the
// other two to an entry and a price layer.
const QString monthlyAverageMethod = QStringLiteral("全月平均法");
const QString movingAverageMethod = QStringLiteral("移动平均法");
const QString fifoMethod = QStringLiteral("先进先出法");
const QString lifoMethod = QStringLiteral("后进先出法");

// The line's amount over its received quantity, rounded half away from zero to the login's
// price decimals (0 for a line that received nothing).
double averagePrice(const ReceiptLine& r, int decimals)
{
    // An amount of 100 over 3 received gives 33.33 at two decimals. The result is a rounded price,
    // so price times quantity may miss the line's amount by a small remainder.
    return r.factQuan == 0 ? 0 : roundByFormat(r.emoney / r.factQuan, decimals);
}

}   // namespace

// Callers exclude one another because they all ask for the same name; a writer that used another
// text would run beside them.
void lockSettlementWriters(Connection& conn) { conn.lockName(QStringLiteral("settlement writers")); }

namespace {

// Ids a statement of lockInIdOrder locks at most.
constexpr int idsPerLock = 256;

// `ids` ascending, each once.
QVector<qint64> inOrder(QVector<qint64> ids)
{
    // Sorting has to come first, as std::unique drops neighbouring duplicates only: 7, 3, 7
    // becomes 3, 7. Duplicates must go because the callers compare the number of ids with the
    // number of rows locked, and a row named twice is still returned once.
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    return ids;
}

// Locks the rows `selectSql` selects by the ids of its "IN (%1)", ordered by the id: `ids`
// (ascending, each once) in one statement for every idsPerLock of them. The rows are locked as
// the statement hands them out, one after the other in id order as every writer takes them, in
// a round trip for all of them rather than one for each. `leading` are the values of the "?"
// before the list. Each locked row goes to `onRow` when given; the number of rows locked.
qsizetype lockInIdOrder(Connection& conn, const QString& selectSql, const QVariantList& leading,
                        const QVector<qint64>& ids, const std::function<void(const Row&)>& onRow = {})
{
    // Shared by all calls and keyed by the statement and its list length, so a text with its
    // placeholders is built once per shape.
    static const StatementCache<StatementShape, QString> texts;
    qsizetype locked = 0;
    // 600 ids run as 256, 256 and 88. Since the whole list ascends, the order also holds from one
    // statement to the next; an unsorted list would break the common lock order and let two
    // writers wait for each other. An empty list runs no statement and gives 0.
    for (qsizetype first = 0; first < ids.size(); first += idsPerLock) {
        const int n = int(std::min<qsizetype>(idsPerLock, ids.size() - first));
        // The length may exceed the ids at hand. The loop below then repeats the last id: three
        // ids in a list of four are bound as a, b, c, c. A repeated value in an IN list does not
        // return its row twice, so the count stays right.
        const int length = boundListLength(n, idsPerLock);
        QVariantList values = leading;
        values.reserve(leading.size() + length);
        for (int i = 0; i < length; ++i)
            values << ids.at(first + std::min(i, n - 1));
        conn.eachLockedRow(texts.of(conn, {selectSql, length}, [&] { return selectSql.arg(placeholders(length)); }),
                           values, [&](const Row& r) {
                               // Counted whether or not a callback was given, because the plain
                               // header locks rely on the number alone.
                               ++locked;
                               if (onRow)
                                   onRow(r);
                           });
    }
    return locked;
}

}   // namespace

bool lockReceiptHeaders(Connection& conn, QVector<qint64> documents)
{
    // The list with duplicates removed is kept, as its size is what the count is measured against.
    // False means that at least one document has no row any more; the rows that were found have
    // been locked all the same. An empty list gives true.
    const QVector<qint64> ids = inOrder(std::move(documents));
    return lockInIdOrder(conn,
                         QStringLiteral("SELECT InOutMainID FROM Gy_InOutMain WHERE InOutMainID IN (%1) "
                                        "ORDER BY InOutMainID"),
                         {}, ids)
        == ids.size();
}

QSet<qint64> lockReceiptHeadersOfBill(Connection& conn, QVector<qint64> documents, const QString& billCode)
{
    QSet<qint64> ofBill;
    // The bill code is tested in the select list and not in the WHERE clause, so documents of
    // other bill codes are locked too and merely left out of the result. A document that no longer
    // exists is left out as well, so the caller cannot tell the two cases apart from the set.
    lockInIdOrder(conn,
                  QStringLiteral("SELECT InOutMainID, CASE WHEN BillCode = ? THEN 1 ELSE 0 END FROM Gy_InOutMain "
                                 "WHERE InOutMainID IN (%1) ORDER BY InOutMainID"),
                  {billCode}, inOrder(std::move(documents)), [&](const Row& r) {
                      if (r.toInt(1) == 1)
                          ofBill.insert(r.toInt64(0));
                  });
    return ofBill;
}

bool lockInvoiceHeadersInOrder(Connection& conn, QVector<qint64> headers)
{
    // Same rule as for receipt headers: ascending ids, and false as soon as one of the distinct
    // invoices is gone.
    const QVector<qint64> ids = inOrder(std::move(headers));
    return lockInIdOrder(conn,
                         QStringLiteral("SELECT InvoiceMainID FROM Cg_InvoiceMain WHERE InvoiceMainID IN (%1) "
                                        "ORDER BY InvoiceMainID"),
                         {}, ids)
        == ids.size();
}

ReceiptLine receiptLineFrom(const Row& r)
{
    using L = ReceiptLine;
    // The columns read this way keep the text exactly as the database holds it, and writeRedEntry
    // puts it into its entry unchanged. Where that text serves to look up the counter account,
    // writeRedEntry trims it at that point.
    constexpr ColumnText asStored = ColumnText::AsStored;
    // Columns are found by name, so a query feeding this function must supply these names and
    // BalanceQuan, which is read separately below. A new member needs its column both here and in
    // receiptLineColumns.
    static const ColumnFields<L> fields = {{"InOutMainId", &L::document},
                                           {"InOutSubId", &L::line},
                                           {"factreceiptquan", &L::factQuan},
                                           {"NowBalanceQuan", &L::nowBalance},
                                           {"evaluationmoney", &L::evaluation},
                                           {"emoney", &L::emoney},
                                           {"price", &L::price},
                                           {"planprice", &L::planPrice},
                                           {"planmoney", &L::planMoney},
                                           {"Chhsbz", &L::costed},
                                           {"whcode", &L::warehouse},
                                           {"mnumber", &L::material},
                                           {"billnum", &L::billNum},
                                           {"billcode", &L::billCode},
                                           {"billdate", &L::billDate},
                                           {"maker", &L::maker},
                                           {"remark", &L::remark},
                                           {"deptcode", &L::dept, asStored},
                                           {"suppliercode", &L::supplier, asStored},
                                           {"inoutclasscode", &L::inOutClass, asStored},
                                           {"personcode", &L::person, asStored},
                                           {"purtypecode", &L::purType, asStored},
                                           {"invsortcode", &L::sortCode},
                                           {"pricemode", &L::priceMode},
                                           {"prjcode", &L::project}};
    ReceiptLine l;
    fields.read(r, l);
    // What is still to be settled: 100 received with 40 already settled leaves 60. It is computed
    // once here and does not follow later updates of the row.
    l.open = l.factQuan - r.toDouble("BalanceQuan");
    return l;
}

std::optional<ReceiptLine> purchaseReceiptLine(Connection& conn, qint64 document, qint64 line)
{
    // The bill code filter is part of the answer: a line that exists under another bill code gives
    // nullopt, just like a line that does not exist.
    const RecordSet rs = conn.query(QStringLiteral("SELECT %1 FROM KF_V_BalanceDull v WHERE v.InOutMainId = ? AND "
                                                   "v.InOutSubId = ? AND v.billcode IN ('1201', '1211')")
                                        .arg(receiptLineColumns),
                                    {document, line});
    if (rs.isEmpty())
        return std::nullopt;
    return receiptLineFrom(rs.first());
}

qint64 insertSettlementHeader(Connection& conn, const SettlementHeader& h, const SettlementLogin& login,
                              BillIdReservation* ids, BillNumberBlock* numbers)
{
    // Kept outside the callback so that, should the callback run again with another number, the id
    // already drawn is still at hand.
    qint64 id = 0;
    // Year, period and warehouse are passed as zeros and an empty text here, whereas the receipts
    // below are numbered with all three.
    InsertUnderFreeBillNumber(
        conn, QStringLiteral("1210"), 0, 0, QString(),
        QStringLiteral("INSERT INTO Kf_BalanceMain (BalanceMainId, BillNum, BillCode, PrjCode, SupplierCode, OperType, "
                       "DeptCode, PersonCode, Maker, BillDate, KjYear, Period, BanlType, RkdFlag, Checker) "
                       "VALUES (?, ?, '1210', ?, ?, ?, ?, ?, ?, ?, ?, ?, 1, ?, '')"),
        [&](const QVariant& number) {
            DrawBillIdOnce(conn, QStringLiteral("1210"), id, QStringLiteral("结算单没有编号规则!"), ids);
            // The order must follow the question marks of the INSERT, where 1210, the 1 for
            // BanlType and the empty Checker are literals. The empty Checker is what makes the new
            // bill unaudited. RkdFlag becomes 1 or NULL, never 0.
            return QVariantList {id,
                                 number,
                                 orNull(h.project),
                                 orNull(h.supplier),
                                 QStringLiteral("库房结算"),
                                 orNull(h.dept),
                                 orNull(h.person),
                                 login.operatorName,
                                 login.date,
                                 login.accYear,
                                 login.period,
                                 h.receiptsOnly ? QVariant(1) : QVariant()};
        },
        numbers);
    return id;
}

namespace {

// A settlement's material receipt (1212) in `warehouse` under the next free number, written by its
// procedure: from receipt document `source`, or from invoice `invoice` where `source` is 0. Its id.
qint64 writeMaterialReceipt(Connection& conn, qint64 source, qint64 invoice, const QString& warehouse,
                            qint64 settlement, const SettlementLogin& login, const QVector<MaterialReceiptLine>& lines,
                            const std::optional<QString>& supplier, const std::optional<QString>& project,
                            BillIdReservation* ids)
{
    static const ProcedureText& receipt = server::procedureText(QStringLiteral("settlement_receipt"));
    // All lines travel in one JSON text, so a single procedure call receives the header and its
    // lines together. The text is built before a number is sought, since it does not depend on the
    // number.
    QJsonArray written;
    for (const MaterialReceiptLine& l : lines)
        written.append(QJsonObject {{QStringLiteral("line"), double(l.line)},
                                    {QStringLiteral("material"), l.material},
                                    {QStringLiteral("quantity"), l.quantity},
                                    {QStringLiteral("price"), l.price},
                                    {QStringLiteral("money"), l.money},
                                    {QStringLiteral("evaluation"), l.evaluation},
                                    {QStringLiteral("planprice"), l.planPrice},
                                    {QStringLiteral("planmoney"), l.planMoney}});
    const QString linesText = QString::fromUtf8(QJsonDocument(written).toJson(QJsonDocument::Compact));
    qint64 id = 0;
    // The warehouse is trimmed both here and in the procedure's values, so the number is drawn for
    // the same code that the receipt stores.
    WriteUnderFreeBillNumber(
        conn, QStringLiteral("1212"), login.accYear, login.period, warehouse.trimmed(), [&](const QVariant& number) {
            DrawBillIdOnce(conn, QStringLiteral("1212"), id, QStringLiteral("材料入库单没有编号规则!"), ids);
            // The two "with" flags separate a project or supplier that was not given (0) from one
            // given but possibly blank (1, with the value passed through orNull). Without the flag
            // the procedure could not tell these apart; the empty text sent beside a 0 is just a
            // filler.
            return runProcedure(conn, receipt,
                                {{"id", id},
                                 {"number", number},
                                 {"source", source},
                                 {"invoice", invoice},
                                 {"warehouse", warehouse.trimmed()},
                                 {"settlement", settlement},
                                 {"withproject", project ? 1 : 0},
                                 {"project", project ? orNull(*project) : QVariant(QString())},
                                 {"withsupplier", supplier ? 1 : 0},
                                 {"supplier", supplier ? orNull(*supplier) : QVariant(QString())},
                                 {"billdate", login.date},
                                 {"operator", login.operatorName},
                                 {"opertype", QStringLiteral("库房结算")},
                                 {"accyear", login.accYear},
                                 {"accperiod", login.period},
                                 {"lines", linesText}});
        });
    return id;
}

}   // namespace

void requireFittingLine(const MaterialReceiptLine& l)
{
    // Checks the numbers that go into columns; the line id and material code are not looked at.
    // There is no return value, so a number that does not fit is reported by an exception.
    requireFitting({l.quantity, l.price, l.money, l.evaluation, l.planPrice, l.planMoney});
}

qint64 insertMaterialReceipt(Connection& conn, qint64 source, const QString& warehouse, qint64 settlement,
                             const SettlementLogin& login, const QVector<MaterialReceiptLine>& lines,
                             const std::optional<QString>& supplier, const std::optional<QString>& project,
                             BillIdReservation* ids)
{
    // Every line is checked before the first write, so a bad third line is found before a bill
    // number or id has been drawn.
    for (const MaterialReceiptLine& l : lines)
        requireFittingLine(l);
    return writeMaterialReceipt(conn, source, 0, warehouse, settlement, login, lines, supplier, project, ids);
}

qint64 insertChargeReceipt(Connection& conn, qint64 invoice, const QString& warehouse, qint64 settlement,
                           const SettlementLogin& login, const MaterialReceiptLine& line)
{
    requireFittingLine(line);
    // The source document is 0, which makes the procedure take the invoice instead. Supplier and
    // project are not given, so both flags are sent as 0, and the id is drawn without a
    // reservation.
    return writeMaterialReceipt(conn, 0, invoice, warehouse, settlement, login, {line}, {}, {}, nullptr);
}

std::optional<qint64> insertRedCopy(Connection& conn, qint64 source, qint64 line, const QString& warehouse,
                                    qint64 settlement, const SettlementLogin& login)
{
    static const ProcedureText& copy = server::procedureText(QStringLiteral("settlement_red_copy"));
    qint64 id = 0;
    try {
        // The warehouse serves the numbering alone; the procedure is not given it and works from
        // the source document and line.
        WriteUnderFreeBillNumber(
            conn, QStringLiteral("1201"), login.accYear, login.period, warehouse, [&](const QVariant& number) {
                DrawBillIdOnce(conn, QStringLiteral("1201"), id, QStringLiteral("单据1201没有编号规则!"));
                return runProcedure(conn, copy,
                                    {{"id", id},
                                     {"number", number},
                                     {"source", source},
                                     {"line", line},
                                     {"settlement", settlement},
                                     {"billdate", login.date},
                                     {"maker", login.operatorName},
                                     {"accyear", login.accYear},
                                     {"accperiod", login.period}});
            });
    } catch (const ProcedureRefusal& r) {
        // This one refusal is an expected result, that the source changed meanwhile, and is handed
        // back as nullopt for the caller to deal with. Any other refusal goes on as an exception,
        // so it cannot be mistaken for a changed document.
        if (r.refusal() == QLatin1String("changed"))
            return std::nullopt;
        throw;
    }
    return id;
}

void writeRedEntry(Connection& conn, const ReceiptLine& r, double q, bool fullySettled, qint64 settlement,
                   const SettlementLogin& login, const RedEntryRule& rule)
{
    // The price mode decides everything that follows: how price and money are found, whether
    // differences are written, and whether a price layer is added. A line with a mode outside
    // these three groups gets no entry.
    const bool plan = r.priceMode == planPriceMode;
    const bool layered = r.priceMode == fifoMethod || r.priceMode == lifoMethod;
    const bool average = r.priceMode == monthlyAverageMethod || r.priceMode == movingAverageMethod;
    const QString number = NextBillNumber(conn, QStringLiteral("1305"), true, 0, 0, r.warehouse);
    if (!plan && !layered && !average)
        return;
    // The last entry of a fully settled line (manual rule) clears what the line's entries left.
    const bool last = fullySettled && !rule.automatic;
    // Stay at 0 unless this is the last entry. They are read before the new row is inserted, so
    // they hold what the earlier 1304 and 1305 entries of the line add up to.
    double sumMoney = 0, sumCredit = 0, sumDebit = 0;
    if (last) {
        RecordSet sums;
        try {
            sums = conn.query(
                QStringLiteral("SELECT SUM(inmoney), SUM(dfdiff), SUM(jfdiff) FROM Chhs_List WHERE inoutmainid = ? "
                               "AND inoutsubid = ? AND billcode IN ('1304', '1305')"),
                {r.document, r.line});
        } catch (const DbError& e) {
            if (isOutOfRange(e))   // PostgreSQL's overflow of the sum; SQLite's infinity is refused below
                throw SumOutOfRangeError();
            throw;
        }
        sumMoney = sums.first().toDouble(0);
        sumCredit = sums.first().toDouble(1);
        sumDebit = sums.first().toDouble(2);
    }
    // The last entry cancels the remaining sum instead of multiplying, which keeps rounding
    // remainders from staying behind. With an entry of 100 for 3 pieces and two reversals of
    // 33.33, the sum left is 33.34, so the last one writes -33.34 and not -33.33.
    const auto amount = [&](double price) { return last ? -sumMoney : -(q * price); };
    // Used for the differences only. The automatic rule keeps them unrounded; the manual rule
    // rounds each product before the subtraction, so the difference is one of two rounded amounts.
    const auto roundAmount = [&](double x) { return rule.automatic ? x : roundByFormat(x, login.amountDecimals); };
    double price = 0, money = 0;
    // At most one of them is filled, and the other stays NULL in the entry.
    QVariant credit, debit;
    if (plan && rule.periodEndDifference) {
        price = r.planPrice;
        money = rule.automatic ? r.planPrice * -q : amount(r.planPrice);
        // The difference of the quantity reversed; the last entry takes what is left of the
        // whole line's difference.
        const double base = last ? r.factQuan : q;
        // With 10 received at 5.5 against a plan price of 5, the amount 55 exceeds 50 and the
        // credit side is used: reversing 4 gives 22 - 20 = 2. If the remaining 6 are the last, the
        // whole line's 55 - 50 = 5 less the 2 already entered gives 3. A line at or below its plan
        // amount takes the debit side with the terms swapped.
        if (r.emoney - r.planMoney > 0)
            credit = roundAmount(base * r.price) - roundAmount(base * r.planPrice) - (last ? sumCredit : 0);
        else
            debit = roundAmount(base * r.planPrice) - roundAmount(base * r.price) - (last ? sumDebit : 0);
    } else if (plan && rule.automatic) {
        // Price and money deliberately rest on different bases: the price column shows the average
        // received price, the money is at plan price. Reversing 4 with an average of 5.5 and a
        // plan price of 5 writes price 5.5 and money -20.
        price = averagePrice(r, login.priceDecimals);
        money = r.planPrice * -q;
    } else if (plan) {
        // Here the line's own price is used, not its amount over quantity, and the money follows
        // from the rounded price unless the last entry clears the sum.
        price = roundByFormat(r.price, login.priceDecimals);
        money = amount(price);
    } else {
        // Average and layered methods share this branch. The automatic rule never clears a
        // remainder, so its money is the rounded price times the quantity even for a fully settled
        // line.
        price = averagePrice(r, login.priceDecimals);
        money = rule.automatic ? price * -q : amount(price);
    }
    // Comes after all the arithmetic and before the INSERT, so an infinite or oversized result
    // from any branch stops here. An unset difference is checked as 0.
    requireFitting({q, price, money, credit.isValid() ? credit.toDouble() : 0, debit.isValid() ? debit.toDouble() : 0});
    // Either lookup may find nothing; the entry is then still written, with NULL in the account
    // columns concerned.
    const std::optional<StockAccount> account = GetMaterialAccount(conn, r.warehouse, r.material, r.sortCode);
    const std::optional<QString> counter =
        GetCounterAccount(conn, r.inOutClass.trimmed(), r.dept.trimmed(), r.sortCode, r.material);
    // The difference account is filled only under plan price with the period-end rule, and only
    // when the line's evaluation departs from its plan money.
    const bool withDiff = plan && rule.periodEndDifference && r.evaluation - r.planMoney != 0;
    // A reversal is booked as an incoming entry with negative quantity, so summing the line's
    // entries nets it out. It names the receipt line through inoutmainid and inoutsubid, and the
    // settlement through BalanceID.
    conn.exec(
        QStringLiteral("INSERT INTO Chhs_List (inoutflag, opertype, billnum, billcode, inoutmainid, inoutsubid, "
                       "billdate, chalkdate, kjyear, period, BalanceID, whcode, mnumber, remark, purtypecode, "
                       "deptcode, suppliercode, inoutclasscode, personcode, maker, chalkitupman, mateacct, diffacct, "
                       "dfacct, inquan, inprice, inmoney, dfdiff, jfdiff) "
                       "VALUES (1, ?, ?, '1305', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                       "?, ?, ?)"),
        {QStringLiteral("红字回冲"),
         number,
         r.document,
         r.line,
         login.date,
         login.date,
         login.accYear,
         login.period,
         settlement,
         r.warehouse,
         r.material,
         r.remark,
         orNull(r.purType),
         orNull(r.dept),
         orNull(r.supplier),
         orNull(r.inOutClass),
         orNull(r.person),
         r.maker,
         login.operatorName,
         account ? QVariant(account->stock) : QVariant(),
         withDiff && account ? QVariant(account->difference) : QVariant(),
         counter ? QVariant(*counter) : QVariant(),
         -q,
         price,
         money,
         credit,
         debit});
    if (!layered)
        return;
    // Must be read straight after the entry's INSERT, since the next insert on this connection
    // would replace it.
    const qint64 entry = conn.lastInsertId();
    // The layer repeats the entry's negative quantity, price and money, and carries the receipt's
    // own number, code, date and ids, so it offsets the layer of that receipt. Its listid ties it
    // to the entry just written; only inchalkdate comes from the login.
    conn.exec(QStringLiteral("INSERT INTO Chhs_AssiPrice (listid, inbillnum, inbillcode, indate, inoutmaininid, "
                             "inoutsubinid, whcode, mnumber, inquan, inprice, inmoney, inchalkdate) "
                             "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
              {entry, r.billNum, r.billCode, r.billDate, r.document, r.line, r.warehouse, r.material, -q, price, money,
               login.date});
}

}   // namespace qorv::settle
