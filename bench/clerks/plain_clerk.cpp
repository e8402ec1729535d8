#include "bench/clerks/plain_clerk.h"

#include "bench/common/workers.h"
#include "platform/db/engine_sql.h"

#include <QHash>
#include <QSet>
#include <QStringList>
#include <QVariantList>
#include <QVector>

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

namespace qorv::bench {

namespace {

DbError refused(const QString& why) { return DbError(DbError::Other, why); }

// "(?, ?, …)" of `columns` places, `rows` times, comma-separated.
QString valueRows(int columns, qsizetype rows)
{
    const QString row =
        QLatin1Char('(') + QStringList(columns, QStringLiteral("?")).join(QStringLiteral(", ")) + QLatin1Char(')');
    return QStringList(rows, row).join(QStringLiteral(", "));
}

QString placesOf(qsizetype n) { return QStringList(n, QStringLiteral("?")).join(QStringLiteral(", ")); }

// A position of current stock in one warehouse: the material and what else tells its rows apart
// (the warehouse and the project are the document's), all lower-case: codes compare without
// regard to case.
struct PositionKey
{
    QString material;
    QString area, batch, grade, assiUnit;
    bool operator<(const PositionKey& o) const
    {
        return std::tie(material, area, batch, grade, assiUnit)
            < std::tie(o.material, o.area, o.batch, o.grade, o.assiUnit);
    }
};

struct Position
{
    QString material, area, batch, grade, assiUnit;   // as the first line stores them, trimmed
    double quantity = 0, assiQuantity = 0;
    bool graded = true;
};

struct StockLine
{
    int id = 0;
    QString material, batch;   // trimmed
    PositionKey key;
    double quantity = 0;   // received less issued
    double price = 0, outGas = 0, amount = 0;
    double purchase1 = 0, purchase2 = 0, sale1 = 0, sale2 = 0;
};

// The quantity in the other unit of a material whose factors say `one` of that unit holds
// `one / (rate1 / rate2)`; a material without factors cannot be converted.
double converted(double quantity, double rate1, double rate2, const QString& material)
{
    if (rate1 == 0 || rate2 == 0)
        throw refused(QStringLiteral("material %1 has no conversion rate").arg(material));
    return std::fabs(quantity) / (rate1 / rate2);
}

// A line of the document a stock document comes from (a notice, a delivery note).
struct SourceLine
{
    int id = 0;
    QString material;   // lower-case
    double due = 0, done = 0;
    double was = 0;   // done as read
};

// Adds `quantity` to the first of the material's source lines `of` (indexes into `lines`, in
// their order) with room left, the last of them when none has.
void spread(QVector<SourceLine>& lines, const QVector<int>& of, double quantity)
{
    for (const int i : of)
        if (lines[i].due - lines[i].done > 1e-9) {
            lines[i].done += quantity;
            return;
        }
    lines[of.last()].done += quantity;
}

}   // namespace

struct PlainClerk::Header
{
    qint64 id = 0;
    QString warehouse, project;
    int year = 0, period = 0;
    qint64 source = 0;   // the notice or the delivery note
    // An issue's audit checks the period of its bill date as well.
    bool checksDate = false;
    QDate date;
};

PlainClerk::PlainClerk(Connection& c, RetryPolicy retry, PlainLogin login)
    : c_(c), retry_(std::move(retry)), login_(std::move(login)), serverLocks_(!writeLocksWholeDatabase(c)),
      serverDeletes_(
          c.isPostgres()
          && c.scalar(QStringLiteral("SELECT to_regprocedure('xt_delete_stock_rows(text, text)') IS NOT NULL"))
                 .toBool()),
      rowsPerStatement_(serverLocks_ ? 1000 : 100)
{ }

QSqlQuery& PlainClerk::prepared(const QString& text)
{
    auto it = prepared_.find(text);
    if (it == prepared_.end()) {
        it = prepared_.insert(text, QSqlQuery(c_.qtDatabase()));
        it->setForwardOnly(true);
        if (!it->prepare(text))
            throw failure(*it);
    }
    return *it;
}

void PlainClerk::exec(QSqlQuery& q)
{
    if (observer_)
        observer_(q.lastQuery(), q.boundValues());
    mustExec(q);
}

struct PlainClerk::Lines
{
    QVector<StockLine> lines;
    std::map<PositionKey, Position> positions;
};

void PlainClerk::audit(PlainKind kind, qint64 id)
{
    bareTransaction(c_, retry_, [&] {
        if (kind == PlainKind::Transfer)
            postTransfer(id);
        else
            postStockDocument(kind, id);
    });
}

void PlainClerk::unaudit(PlainKind kind, qint64 id)
{
    if (kind != PlainKind::Receipt && kind != PlainKind::Issue && kind != PlainKind::Stock)
        throw refused(QStringLiteral("the plain program unaudits receipts, issues and plain stock documents"));
    bareTransaction(c_, retry_, [&] { unpostStockDocument(kind, id); });
}

// The header marked audited while it is not, returning what the posting needs; on PostgreSQL
// the warehouse's posting lock taken shared in the same statement (a month close takes it
// exclusive). A receipt's amount is its lines' sum.
PlainClerk::Header PlainClerk::markStockDocument(PlainKind kind, qint64 id)
{
    const char* source = kind == PlainKind::Receipt ? "ReceiptID" : kind == PlainKind::Delivery ? "Consignbillid" : "0";
    // An issue's audit also marks its work order and charges its request, where it names them
    // (the bench's issues name neither), and checks the period of its date.
    const bool issue = kind == PlainKind::Issue;
    const QString text =
        QStringLiteral("UPDATE Gy_InOutMain SET KFChecker = ?%1 WHERE InOutMainID = ? "
                       "AND COALESCE(TRIM(KFChecker), '') = '' RETURNING WhCode, COALESCE(PrjCode, ''), "
                       "kjYear, Period, COALESCE(RedBlueFlag, 0), %2%3%4")
            .arg(kind == PlainKind::Receipt ? QStringLiteral(", allMoney = (SELECT COALESCE(SUM(EMoney), 0) "
                                                             "FROM Gy_InOutSub WHERE InOutMainID = ?)")
                                            : QString(),
                 QLatin1String(source),
                 issue ? QStringLiteral(", COALESCE(TRIM(IssueNum), ''), COALESCE(TRIM(IssueId), ''), BillDate")
                       : QString(),
                 c_.isPostgres() ? QStringLiteral(", (SELECT 1 FROM pg_advisory_xact_lock_shared("
                                                  "hashtextextended('stock posting ' || LOWER(WhCode), "
                                                  "0)))")
                                 : QString());
    QSqlQuery& q = prepared(text);
    if (kind == PlainKind::Receipt)
        execWith(q, login_.auditor, id, id);
    else
        execWith(q, login_.auditor, id);
    if (!q.next())
        throw refused(QStringLiteral("document %1 is missing or audited already").arg(id));
    Header h = returnedHeader(q, id);
    if (issue) {
        if (!q.value(6).toString().isEmpty() || q.value(7).toString().toLongLong() != 0)
            throw refused(QStringLiteral("an issue for a work order or a request is not one of the bench's"));
        h.checksDate = true;
        h.date = q.value(8).toDate();
    }
    q.finish();
    return h;
}

// The header a mark or an unmark returned on its row: the warehouse, the project, the year, the
// period, the red flag (a red document is not the bench's) and the source, in that order.
PlainClerk::Header PlainClerk::returnedHeader(const QSqlQuery& q, qint64 id)
{
    Header h;
    h.id = id;
    h.warehouse = q.value(0).toString().trimmed();
    h.project = q.value(1).toString().trimmed();
    h.year = q.value(2).toInt();
    h.period = q.value(3).toInt();
    if (q.value(4).toInt() != 0)
        throw refused(QStringLiteral("a red document is not one of the bench's"));
    h.source = q.value(5).toLongLong();
    return h;
}

// The header unmarked while it is audited and nothing stops its unaudit: closed, costed or
// posted in the ledger; a receipt made by the system, settled (a settlement relation, a line
// written off) or settled with the supplier (closed, or paid in part or whole); a transfer's
// issue is not the bench's. A receipt's amount goes back to nothing with the mark.
PlainClerk::Header PlainClerk::unmarkStockDocument(PlainKind kind, qint64 id)
{
    const bool receipt = kind == PlainKind::Receipt;
    QSqlQuery& q = prepared(
        QStringLiteral("UPDATE Gy_InOutMain SET KFChecker = ''")
        + (receipt ? QStringLiteral(", allMoney = 0") : QString())
        + QStringLiteral(
            " WHERE InOutMainID = ? AND COALESCE(TRIM(KFChecker), '') <> '' AND COALESCE(CheckFlag, 0) = 0 "
            "AND COALESCE(TRIM(ChhsChecker), '') = '' AND COALESCE(TRIM(ChalkitupMan), '') = ''")
        + (receipt
               ? QStringLiteral(" AND COALESCE(TRIM(DcFlag), '') <> '1' AND NOT COALESCE(ifJZ = 1 OR (jieqing > 0 AND "
                                "ifJZ = 0 AND (bfjq = 0 OR bfjq < allMoney)), FALSE) AND NOT EXISTS (SELECT 1 FROM "
                                "Kf_BalanceRelation r WHERE r.InOutMainID = Gy_InOutMain.InOutMainID) AND NOT EXISTS "
                                "(SELECT 1 FROM Gy_InOutSub s WHERE s.InOutMainID = Gy_InOutMain.InOutMainID "
                                "AND s.BalanceDate IS NOT NULL AND s.BalanceQuan IS NULL)")
               : QString())
        + QStringLiteral(" RETURNING WhCode, COALESCE(PrjCode, ''), kjYear, Period, COALESCE(RedBlueFlag, 0), ")
        + (receipt ? QStringLiteral("ReceiptID") : QStringLiteral("0")) + QStringLiteral(", COALESCE(OperType, '')")
        + (c_.isPostgres() ? QStringLiteral(", (SELECT 1 FROM pg_advisory_xact_lock_shared(hashtextextended("
                                            "'stock posting ' || LOWER(WhCode), 0)))")
                           : QString()));
    execWith(q, id);
    if (!q.next())
        throw refused(QStringLiteral("document %1 is missing, not audited, or may not be unaudited").arg(id));
    const Header h = returnedHeader(q, id);
    if (q.value(6).toString().trimmed() == QStringLiteral("调拨出库"))
        throw refused(QStringLiteral("a transfer's issue is not one of the bench's"));
    q.finish();
    return h;
}

// The document's month not closed and its warehouse neither frozen nor at the end of a month
// (the bench's warehouses never are). On the server the posting lock of an audit's or an
// unaudit's mark, which a month close takes exclusively, makes the close wait for it; nothing
// is read locked.
void PlainClerk::checkPeriodAndWarehouse(const Header& h)
{
    const auto check = [&](const QSqlQuery& q, int first) {
        if (q.value(first).toInt() != 0 || q.value(first + 1).toInt() != 0)
            throw refused(QStringLiteral("the warehouse is frozen or closing its month"));
    };
    if (h.checksDate) {
        // An issue's audit: the period's row and the first of its date's (a date in no period or
        // in a closed one is the clerk's warning) in one read.
        QSqlQuery& q = prepared(QStringLiteral(
            "SELECT k.KjYear, k.Period, COALESCE(k.kfjzbz, 0), COALESCE(w.EndDealFlagWh, 0), "
            "COALESCE(w.FreezeFlag, 0), CASE WHEN k.qsrq <= ? AND k.zzrq >= ? THEN 1 ELSE 0 END FROM Gy_kjrlb k JOIN "
            "Gy_Warehouse w ON w.WhCode = ? WHERE (k.KjYear = ? AND k.Period = ?) OR (k.KjYear = ? AND k.qsrq <= ? "
            "AND k.zzrq >= ?) ORDER BY k.KjYear, k.Period"));
        execWith(q, h.date, h.date, h.warehouse, h.year, h.period, h.date.year(), h.date, h.date);
        bool ofPeriod = false, ofDate = false;
        while (q.next()) {
            if (!ofPeriod && q.value(0).toInt() == h.year && q.value(1).toInt() == h.period) {
                ofPeriod = true;
                if (q.value(2).toInt() != 0)
                    throw refused(QStringLiteral("the month is closed"));
                check(q, 3);
            }
            if (!ofDate && q.value(5).toInt() != 0) {
                ofDate = true;
                if (q.value(2).toInt() != 0)
                    ++warnings_;
            }
        }
        q.finish();
        if (!ofDate)
            ++warnings_;
        if (ofPeriod)
            return;
    } else if (h.year != 0) {
        QSqlQuery& q = prepared(QStringLiteral("SELECT COALESCE(k.kfjzbz, 0), COALESCE(w.EndDealFlagWh, 0), "
                                               "COALESCE(w.FreezeFlag, 0) FROM Gy_kjrlb k JOIN Gy_Warehouse w "
                                               "ON w.WhCode = ? WHERE k.KjYear = ? AND k.Period = ?"));
        execWith(q, h.warehouse, h.year, h.period);
        if (q.next()) {
            if (q.value(0).toInt() != 0)
                throw refused(QStringLiteral("the month is closed"));
            check(q, 1);
            q.finish();
            return;
        }
        q.finish();
    }
    // No period in the calendar: the warehouse alone.
    QSqlQuery& q = prepared(QStringLiteral("SELECT COALESCE(EndDealFlagWh, 0), COALESCE(FreezeFlag, 0) FROM "
                                           "Gy_Warehouse WHERE WhCode = ?"));
    execWith(q, h.warehouse);
    if (!q.next())
        throw refused(QStringLiteral("no warehouse for document %1").arg(h.id));
    check(q, 0);
    q.finish();
}

// The lines, gathered into positions in the order of current stock's key; with their materials
// (grades, consignment, the units' factors) for every kind that asks for them.
PlainClerk::Lines PlainClerk::readLines(qint64 id)
{
    QSqlQuery& q = prepared(
        QStringLiteral("SELECT s.InOutSubID, s.MNumber, COALESCE(s.MArea, ''), COALESCE(s.BatchNum, ''), "
                       "COALESCE(s.GradeCode, ''), COALESCE(s.AssiUnitCode, ''), "
                       "COALESCE(s.FactReceiptQuan, 0) - COALESCE(s.FactIssueQuan, 0), "
                       "COALESCE(s.AssiReceiptQuan, 0) - COALESCE(s.AssiIssueQuan, 0), COALESCE(s.Price, 0), "
                       "COALESCE(s.OutGasQuan, 0), COALESCE(s.EMoney, 0), COALESCE(m.IsGrade, 1), "
                       "COALESCE(m.IsDgtMnumber, 0), COALESCE(m.purinvcon1, 0), COALESCE(m.purinvcon2, 0), "
                       "COALESCE(m.saleinvcon1, 0), COALESCE(m.saleinvcon2, 0) FROM Gy_InOutSub s "
                       "JOIN Gy_Material m ON m.MNumber = s.MNumber WHERE s.InOutMainID = ? ORDER BY s.InOutSubID"));
    execWith(q, id);
    Lines out;
    while (q.next()) {
        StockLine l;
        l.id = q.value(0).toInt();
        l.material = q.value(1).toString().trimmed();
        const QString area = q.value(2).toString().trimmed(), batch = q.value(3).toString().trimmed(),
                      grade = q.value(4).toString().trimmed(), assiUnit = q.value(5).toString().trimmed();
        l.key = {l.material.toLower(), area.toLower(), batch.toLower(), grade.toLower(), assiUnit.toLower()};
        l.batch = batch;
        l.quantity = q.value(6).toDouble();
        Position& p = out.positions[l.key];
        if (p.material.isEmpty()) {
            p.material = l.material;
            p.area = area;
            p.batch = batch;
            p.grade = grade;
            p.assiUnit = assiUnit;
        }
        p.quantity += l.quantity;
        p.assiQuantity += q.value(7).toDouble();
        l.price = q.value(8).toDouble();
        l.outGas = q.value(9).toDouble();
        l.amount = q.value(10).toDouble();
        if (q.value(12).toInt() != 0)
            throw refused(QStringLiteral("a consigned material is not one of the bench's"));
        l.purchase1 = q.value(13).toDouble();
        l.purchase2 = q.value(14).toDouble();
        l.sale1 = q.value(15).toDouble();
        l.sale2 = q.value(16).toDouble();
        p.graded = q.value(11).toInt() != 0;
        out.lines << l;
    }
    q.finish();
    return out;
}

void PlainClerk::changeStock(qint64 id, bool takeOff, bool refuseBelowZero)
{
    // In the key's order, the order every posting locks stock rows in.
    QSqlQuery& q = prepared(
        QStringLiteral("INSERT INTO Kf_NowQuan (MNumber, WhCode, MArea, BatchNum, PrjCode, GradeCode, AssiUnitCode, "
                       "EndQuan, AssiQuan) SELECT MNumber, WhCode, MArea, BatchNum, PrjCode, GradeCode, AssiUnitCode, ")
        + (takeOff ? QStringLiteral("-Quan, -AssiQuan") : QStringLiteral("Quan, AssiQuan"))
        + QStringLiteral(" FROM Kf_NowQuanMove WHERE InOutMainID = ? ORDER BY MNumber, WhCode, MArea, BatchNum, "
                         "PrjCode, GradeCode, AssiUnitCode ON CONFLICT (MNumber, WhCode, MArea, BatchNum, PrjCode, "
                         "GradeCode, AssiUnitCode) DO UPDATE SET EndQuan = Kf_NowQuan.EndQuan + excluded.EndQuan, "
                         "AssiQuan = Kf_NowQuan.AssiQuan + excluded.AssiQuan"));
    execWith(q, id);
    if (!refuseBelowZero)
        return;
    QSqlQuery& below = prepared(
        QStringLiteral("SELECT n.MNumber FROM Kf_NowQuanMove m JOIN Kf_NowQuan n ON n.MNumber = m.MNumber "
                       "AND n.WhCode = m.WhCode AND n.MArea = m.MArea AND n.BatchNum = m.BatchNum AND n.PrjCode = "
                       "m.PrjCode AND n.GradeCode = m.GradeCode AND n.AssiUnitCode = m.AssiUnitCode "
                       "WHERE m.InOutMainID = ? AND m.Quan > 0 AND n.EndQuan < -0.000000001 LIMIT 1"));
    execWith(below, id);
    if (below.next())
        throw refused(QStringLiteral("the stock of %1 would go below zero").arg(below.value(0).toString()));
    below.finish();
}

// Each issued line with a batch number charged to (audit) or given back from (unaudit) the
// source lines of its batch in the warehouse: an audit fills the opening stock's lines first,
// then the receipt lines in their order, each up to what it brought in; an unaudit gives back
// from the receipt lines first. The source lines are read locked, a few hundred batches a
// statement, and the new issued quantities written in one statement per table.
void PlainClerk::chargeBatches(const Header& h, const Lines& lines, bool audit)
{
    struct Charge
    {
        QString material, batch;
        double quantity;
    };
    QVector<Charge> charges;
    for (const StockLine& l : lines.lines)
        if (!l.batch.isEmpty())
            charges.push_back({l.material, l.batch, -l.quantity});
    const qsizetype perRound = std::min<qsizetype>(rowsPerStatement_, 300);
    for (qsizetype from = 0; from < charges.size(); from += perRound) {
        const QVector<Charge> round = charges.mid(from, perRound);
        QStringList terms;
        QVariantList values;
        QSet<QString> named;
        const auto pair = [](const QString& material, const QString& batch) {
            return material.toLower() + QChar(0) + batch.toLower();
        };
        for (const Charge& c : round)
            if (!named.contains(pair(c.material, c.batch))) {
                named.insert(pair(c.material, c.batch));
                // The warehouse in every term: each finds its rows through the batch rows' key.
                terms << QStringLiteral("(b.WhCode = ? AND b.MNumber = ? AND b.BatchNum = ?)");
                values << h.warehouse << c.material << c.batch;
            }
        struct Source
        {
            qint64 bill = 0, line = 0;
            double total = 0, issued = 0;
            bool opening = false, changed = false;
        };
        QVector<Source> sources;
        QHash<QString, QVector<int>> ofBatch;
        const auto read = [&](bool opening) {
            QSqlQuery& q = prepared(
                (opening ? QStringLiteral("SELECT b.MNumber, b.BatchNum, s.StartMainId, s.StartSubId, s.Quan, "
                                          "s.IssueQuan FROM kf_batch b JOIN Kf_StartSub s ON s.StartMainId = "
                                          "b.FatherTableNum AND s.StartSubId = b.SubTableNum WHERE b.isqc = 0")
                         : QStringLiteral("SELECT b.MNumber, b.BatchNum, s.InOutMainID, s.InOutSubID, "
                                          "s.FactReceiptQuan, s.AddupIssueQuan FROM kf_batch b JOIN Gy_InOutSub s "
                                          "ON s.InOutMainID = b.FatherTableNum AND s.InOutSubID = b.SubTableNum "
                                          "WHERE b.isqc <> 0"))
                + QStringLiteral(" AND (") + terms.join(QStringLiteral(" OR "))
                + QStringLiteral(") ORDER BY b.FatherTableNum, b.SubTableNum")
                + (serverLocks_ ? QStringLiteral(" FOR UPDATE OF s") : QString()));
            for (int v = 0; v < values.size(); ++v)
                q.bindValue(v, values.at(v));
            exec(q);
            while (q.next()) {
                if (q.value(4).isNull() || q.value(5).isNull())
                    throw refused(QStringLiteral("a batch's source line has no quantity"));
                ofBatch[pair(q.value(0).toString().trimmed(), q.value(1).toString().trimmed())] << int(sources.size());
                Source s;
                s.bill = q.value(2).toLongLong();
                s.line = q.value(3).toLongLong();
                s.total = q.value(4).toDouble();
                s.issued = q.value(5).toDouble();
                s.opening = opening;
                sources.push_back(s);
            }
            q.finish();
        };
        read(audit);
        read(!audit);
        for (const Charge& c : round) {
            double left = c.quantity;
            for (const int i : ofBatch.value(pair(c.material, c.batch))) {
                Source& s = sources[i];
                const double room = audit ? s.total - s.issued : s.issued;
                if (audit && room <= 0)
                    continue;
                const double placed = std::min(room, left);
                s.issued += audit ? placed : -placed;
                s.changed = true;
                left -= placed;
                if (left <= 0)
                    break;
            }
        }
        for (const bool opening : {false, true}) {
            QVector<const Source*> changed;
            for (const Source& s : sources)
                if (s.changed && s.opening == opening)
                    changed << &s;
            for (qsizetype from = 0; from < changed.size(); from += rowsPerStatement_) {
                const qsizetype rows = std::min(changed.size() - from, rowsPerStatement_);
                QSqlQuery& q = prepared(
                    (opening ? QStringLiteral("UPDATE Kf_StartSub SET IssueQuan = v.column3 FROM (VALUES ")
                             : QStringLiteral("UPDATE Gy_InOutSub SET AddupIssueQuan = v.column3 FROM (VALUES "))
                    + QStringLiteral("(CAST(? AS BIGINT), CAST(? AS BIGINT), CAST(? AS DOUBLE PRECISION))")
                    + (rows > 1 ? QStringLiteral(", ") + valueRows(3, rows - 1) : QString())
                    + (opening ? QStringLiteral(") AS v WHERE Kf_StartSub.StartMainId = v.column1 "
                                                "AND Kf_StartSub.StartSubId = v.column2")
                               : QStringLiteral(") AS v WHERE Gy_InOutSub.InOutMainID = v.column1 "
                                                "AND Gy_InOutSub.InOutSubID = v.column2")));
                int p = 0;
                for (qsizetype r = from; r < from + rows; ++r) {
                    q.bindValue(p++, changed.at(r)->bill);
                    q.bindValue(p++, changed.at(r)->line);
                    q.bindValue(p++, changed.at(r)->issued);
                }
                exec(q);
            }
        }
    }
}

void PlainClerk::postStockDocument(PlainKind kind, qint64 id)
{
    const Header h = markStockDocument(kind, id);
    checkPeriodAndWarehouse(h);
    // A plain stock document needs nothing of its lines but their sums, which the posting takes.
    const Lines lines = kind == PlainKind::Stock ? Lines() : readLines(id);
    if (kind != PlainKind::Stock && lines.lines.isEmpty())
        throw refused(QStringLiteral("document %1 has no lines").arg(id));
    const bool issue = kind == PlainKind::Issue || kind == PlainKind::Delivery;

    // An issue: the stock rows of its materials locked in the key's order and read, and every
    // position's stock checked sufficient (the batch counts, the grade where the material keeps
    // grades, the area where the line names one).
    if (issue) {
        QStringList materials;
        for (const auto& [key, p] : lines.positions)
            if (materials.isEmpty() || materials.last().toLower() != key.material)
                materials << p.material;
        QSqlQuery& q = prepared(QStringLiteral("SELECT MNumber, MArea, BatchNum, PrjCode, GradeCode, EndQuan "
                                               "FROM Kf_NowQuan WHERE WhCode = ? AND MNumber IN (%1) "
                                               "ORDER BY MNumber, MArea, BatchNum, PrjCode, GradeCode, AssiUnitCode")
                                    .arg(placesOf(materials.size()))
                                + (serverLocks_ ? QStringLiteral(" FOR UPDATE") : QString()));
        q.bindValue(0, h.warehouse);
        for (int i = 0; i < materials.size(); ++i)
            q.bindValue(i + 1, materials.at(i));
        exec(q);
        std::map<PositionKey, double> available;
        while (q.next()) {
            if (q.value(3).toString().compare(h.project, Qt::CaseInsensitive) != 0)
                continue;
            const QString material = q.value(0).toString().toLower(), area = q.value(1).toString().toLower(),
                          batch = q.value(2).toString().toLower(), grade = q.value(4).toString().toLower();
            const double stock = q.value(5).toDouble();
            PositionKey first;
            first.material = material;
            for (auto it = lines.positions.lower_bound(first); it != lines.positions.end(); ++it) {
                const auto& [key, p] = *it;
                if (key.material != material)
                    break;
                if (key.batch == batch && (key.area.isEmpty() || key.area == area) && (!p.graded || key.grade == grade))
                    available[key] += stock;
            }
        }
        q.finish();
        for (const auto& [key, p] : lines.positions)
            if (-p.quantity > available[key] + 1e-9)
                throw refused(QStringLiteral("not enough stock of %1").arg(p.material));
    }

    // The document's moves: its lines summed by position in the statement (codes trimmed, letter
    // case folded) on the server, whose client sends a statement's values as the text of its
    // call, and for a plain document, whose lines were not read; on SQLite the positions as read,
    // a statement of grouped rows of values costing it more. Then current stock changed by them.
    if (kind == PlainKind::Stock || serverLocks_) {
        QSqlQuery& moves = prepared(QStringLiteral(
            "INSERT INTO Kf_NowQuanMove (InOutMainID, MNumber, WhCode, MArea, BatchNum, PrjCode, GradeCode, "
            "AssiUnitCode, Quan, AssiQuan) SELECT InOutMainID, MIN(TRIM(MNumber)), ?, MIN(TRIM(COALESCE(MArea, ''))), "
            "MIN(TRIM(COALESCE(BatchNum, ''))), ?, MIN(TRIM(COALESCE(GradeCode, ''))), "
            "MIN(TRIM(COALESCE(AssiUnitCode, ''))), SUM(COALESCE(FactReceiptQuan, 0) - COALESCE(FactIssueQuan, 0)), "
            "SUM(COALESCE(AssiReceiptQuan, 0) - COALESCE(AssiIssueQuan, 0)) FROM Gy_InOutSub WHERE InOutMainID = ? "
            "GROUP BY InOutMainID, LOWER(TRIM(MNumber)), LOWER(TRIM(COALESCE(MArea, ''))), "
            "LOWER(TRIM(COALESCE(BatchNum, ''))), LOWER(TRIM(COALESCE(GradeCode, ''))), "
            "LOWER(TRIM(COALESCE(AssiUnitCode, '')))"));
        execWith(moves, h.warehouse, h.project, id);
        if (moves.numRowsAffected() <= 0)
            throw refused(QStringLiteral("document %1 has no lines").arg(id));
    } else {
        auto it = lines.positions.cbegin();
        for (qsizetype left = qsizetype(lines.positions.size()); left > 0; left -= rowsPerStatement_ / 2) {
            const qsizetype rows = std::min(left, rowsPerStatement_ / 2);
            QSqlQuery& moves = prepared(QStringLiteral("INSERT INTO Kf_NowQuanMove (InOutMainID, MNumber, WhCode, "
                                                       "MArea, BatchNum, PrjCode, GradeCode, AssiUnitCode, Quan, "
                                                       "AssiQuan) VALUES ")
                                        + valueRows(10, rows));
            int m = 0;
            for (qsizetype r = 0; r < rows; ++r, ++it) {
                const Position& p = it->second;
                for (const QVariant& v : {QVariant(id), QVariant(p.material), QVariant(h.warehouse), QVariant(p.area),
                                          QVariant(p.batch), QVariant(h.project), QVariant(p.grade),
                                          QVariant(p.assiUnit), QVariant(p.quantity), QVariant(p.assiQuantity)})
                    moves.bindValue(m++, v);
            }
            exec(moves);
        }
    }
    changeStock(id, false, false);
    if (kind == PlainKind::Receipt) {
        // Where each batch came in, at its price rounded to the unit (halves to the even one).
        QVector<const StockLine*> batched;
        for (const StockLine& l : lines.lines)
            if (!l.batch.isEmpty())
                batched << &l;
        for (qsizetype from = 0; from < batched.size(); from += rowsPerStatement_) {
            const qsizetype rows = std::min(batched.size() - from, rowsPerStatement_);
            QSqlQuery& q = prepared(QStringLiteral("INSERT INTO kf_batch (FatherTableNum, SubTableNum, WhCode, "
                                                   "MNumber, BatchNum, OutGasQuan, inprice) VALUES ")
                                    + valueRows(7, rows));
            int b = 0;
            for (qsizetype r = from; r < from + rows; ++r) {
                const StockLine* l = batched.at(r);
                for (const QVariant& v :
                     {QVariant(id), QVariant(l->id), QVariant(h.warehouse), QVariant(l->material), QVariant(l->batch),
                      QVariant(l->outGas), QVariant(int(std::nearbyint(l->price)))})
                    q.bindValue(b++, v);
            }
            exec(q);
        }
    }
    if (issue)
        chargeBatches(h, lines, true);
    if (kind == PlainKind::Receipt || kind == PlainKind::Delivery)
        changeSource(kind, h, lines, true);
}

// The unaudit: the header unmarked, the period and the warehouse checked, the posted moves read
// locked in the key's order, taken off current stock and deleted; then the kind's own rows.
void PlainClerk::unpostStockDocument(PlainKind kind, qint64 id)
{
    const Header h = unmarkStockDocument(kind, id);
    checkPeriodAndWarehouse(h);
    // The moves locked in the key's order: a second unaudit of the document waits here, then
    // finds them gone.
    bool posted = false;
    {
        QSqlQuery& q = prepared(QStringLiteral("SELECT Quan FROM Kf_NowQuanMove WHERE InOutMainID = ? ORDER BY "
                                               "MNumber, WhCode, MArea, BatchNum, PrjCode, GradeCode, AssiUnitCode")
                                + (serverLocks_ ? QStringLiteral(" FOR UPDATE") : QString()));
        execWith(q, id);
        while (q.next())
            posted = true;
        q.finish();
    }
    if (posted) {
        // What a receipt brought in may not leave a position below zero (the bench's warehouse
        // options); an issue's unaudit only gives stock back.
        changeStock(id, true, kind == PlainKind::Receipt);
        QSqlQuery& q = prepared(serverDeletes_ ? QStringLiteral("SELECT xt_delete_stock_rows('moves', ?)")
                                               : QStringLiteral("DELETE FROM Kf_NowQuanMove WHERE InOutMainID = ?"));
        execWith(q, serverDeletes_ ? QVariant(QString::number(id)) : QVariant(id));
    }
    if (kind == PlainKind::Receipt) {
        // Opening stock's batch rows carry opening documents' ids in the same column.
        QSqlQuery& q = prepared(QStringLiteral("DELETE FROM kf_batch WHERE FatherTableNum = ? AND isqc <> 0"));
        execWith(q, id);
        changeSource(kind, h, readLines(id), false);
    } else if (kind == PlainKind::Issue) {
        chargeBatches(h, readLines(id), false);
    }
}

// The notice or the delivery note: on an audit locked and its state checked (audited, open);
// its lines locked and read, and the received or issued quantities (in its unit) added to them
// on an audit, taken back off them on an unaudit, then written in one statement.
void PlainClerk::changeSource(PlainKind kind, const Header& h, const Lines& lines, bool audit)
{
    const bool receipt = kind == PlainKind::Receipt;
    if (audit) {
        QSqlQuery& q =
            prepared((receipt ? QStringLiteral("SELECT COALESCE(Checker, ''), 0, '' FROM Cg_PurReciptMain "
                                               "WHERE PurReciptMainID = ?")
                              : QStringLiteral("SELECT COALESCE(Checker, ''), BillType, COALESCE(AccountOpt, '') "
                                               "FROM Xs_ConsignBillMain WHERE ConsignBillMainID = ?"))
                     + (serverLocks_ ? QStringLiteral(" FOR UPDATE") : QString()));
        execWith(q, h.source);
        if (!q.next())
            throw refused(QStringLiteral("the document %1 comes from is missing").arg(h.id));
        if (q.value(0).toString().trimmed().isEmpty() || q.value(1).toInt() != 0
            || !q.value(2).toString().trimmed().isEmpty())
            throw refused(QStringLiteral("the document %1 comes from is not audited or is closed").arg(h.id));
        q.finish();
    }
    QVector<SourceLine> source;
    QHash<QString, QVector<int>> ofMaterial;
    {
        QSqlQuery& q = prepared(
            (receipt ? QStringLiteral("SELECT PurReciptSubID, Mnumber, CASE WHEN IsPonderation <> 0 THEN "
                                      "COALESCE(HshNetW, 0) ELSE COALESCE(RegularQuan, 0) END, "
                                      "COALESCE(FactReceiptQuan, 0) FROM Cg_PurReciptSub WHERE PurReciptMainID = ? "
                                      "ORDER BY PurReciptSubID")
                     : QStringLiteral("SELECT ConsignBillSubID, wareCode, ABS(COALESCE(quantity, 0)), "
                                      "COALESCE(emergequantity, 0) FROM Xs_ConsignBillSub "
                                      "WHERE ConsignBillMainID = ? ORDER BY ConsignBillSubID"))
            + (serverLocks_ ? QStringLiteral(" FOR UPDATE") : QString()));
        execWith(q, h.source);
        while (q.next()) {
            const QString material = q.value(1).toString().trimmed().toLower();
            ofMaterial[material] << int(source.size());
            source.push_back(
                {q.value(0).toInt(), material, q.value(2).toDouble(), q.value(3).toDouble(), q.value(3).toDouble()});
        }
        q.finish();
    }
    for (const StockLine& l : lines.lines) {
        const QVector<int> of = ofMaterial.value(l.key.material);
        if (of.isEmpty()) {
            if (!audit)
                continue;
            throw refused(QStringLiteral("material %1 is not on the document %2 comes from").arg(l.material).arg(h.id));
        }
        const double quantity = receipt ? converted(l.quantity, l.purchase1, l.purchase2, l.material)
                                        : converted(l.quantity, l.sale1, l.sale2, l.material);
        if (audit) {
            spread(source, of, quantity);
            continue;
        }
        // Taken back from the last line of the material that holds some, on to the first.
        double left = quantity;
        for (auto i = of.crbegin(); i != of.crend() && left > 1e-9; ++i) {
            SourceLine& s = source[*i];
            const double back = std::min(left, std::max(0.0, s.done));
            s.done -= back;
            left -= back;
        }
        if (left > 1e-9)
            source[of.first()].done -= left;
    }
    if (audit && !receipt)
        for (const SourceLine& s : source)
            if (s.done > s.due + 1e-9)
                throw refused(QStringLiteral("more issued than the delivery note holds"));
    // The lines whose quantity changed, a hundred a statement.
    QVector<const SourceLine*> changed;
    for (const SourceLine& s : source)
        if (s.done != s.was)
            changed << &s;
    for (qsizetype from = 0; from < changed.size(); from += rowsPerStatement_) {
        const qsizetype rows = std::min(changed.size() - from, rowsPerStatement_);
        QSqlQuery& q =
            prepared((receipt ? QStringLiteral("UPDATE Cg_PurReciptSub SET FactReceiptQuan = v.column2 FROM (VALUES ")
                              : QStringLiteral("UPDATE Xs_ConsignBillSub SET emergequantity = v.column2 FROM (VALUES "))
                     + QStringLiteral("(CAST(? AS INTEGER), CAST(? AS DOUBLE PRECISION))")
                     + (rows > 1 ? QStringLiteral(", ") + valueRows(2, rows - 1) : QString())
                     + (receipt ? QStringLiteral(") AS v WHERE Cg_PurReciptSub.PurReciptMainID = ? "
                                                 "AND Cg_PurReciptSub.PurReciptSubID = v.column1")
                                : QStringLiteral(") AS v WHERE Xs_ConsignBillSub.ConsignBillMainID = ? "
                                                 "AND Xs_ConsignBillSub.ConsignBillSubID = v.column1")));
        int p = 0;
        for (qsizetype r = from; r < from + rows; ++r) {
            q.bindValue(p++, changed.at(r)->id);
            q.bindValue(p++, changed.at(r)->done);
        }
        q.bindValue(p, h.source);
        exec(q);
    }
}

// A transfer's audit: its other receipt (into the second warehouse) and other issue (out of
// the first) written unaudited, in the login date's open period, and linked to it.
PlainClerk::TransferHead PlainClerk::markTransfer(qint64 id)
{
    // What the generated documents copy of the transfer, as it is stored (a Null stays one).
    TransferHead t;
    {
        QSqlQuery& q = prepared(QStringLiteral(
            "UPDATE KF_MoveMain SET Checker = ? WHERE MoveMainID = ? AND COALESCE(Checker, '') = '' "
            "AND COALESCE(ChalkitupMan, '') = '' RETURNING BillNum, WhCode1, WhCode2, DeptCode1, DeptCode2, "
            "Outclass, Inclass, PersonCode, PrjCode, Remark"));
        execWith(q, login_.auditor, id);
        if (!q.next())
            throw refused(QStringLiteral("transfer %1 is missing, audited or posted").arg(id));
        t.number = q.value(0);
        t.whOut = q.value(1).toString();
        t.whIn = q.value(2).toString();
        t.deptOut = q.value(3);
        t.deptIn = q.value(4);
        t.classOut = q.value(5);
        t.classIn = q.value(6);
        t.person = q.value(7);
        t.project = q.value(8);
        t.remark = q.value(9);
        q.finish();
    }
    return t;
}

int PlainClerk::transferPeriod(qint64 id, const QString& whOut, const QString& whIn)
{
    // The login date's period open, both warehouses neither frozen nor closing their month, all
    // read locked.
    int period = 0;
    {
        QSqlQuery& q = prepared(QStringLiteral("SELECT k.Period, COALESCE(k.kfjzbz, 0), COALESCE(w.EndDealFlagWh, 0), "
                                               "COALESCE(w.FreezeFlag, 0) FROM Gy_kjrlb k JOIN Gy_Warehouse w "
                                               "ON w.WhCode IN (?, ?) WHERE k.KjYear = ? AND k.qsrq <= ? "
                                               "AND k.zzrq >= ? ORDER BY k.Period")
                                + readLockClause(c_));
        execWith(q, whOut, whIn, login_.year, login_.date, login_.date);
        int warehouses = 0;
        while (q.next()) {
            if (q.value(1).toInt() != 0)
                continue;
            if (period == 0)
                period = q.value(0).toInt();
            if (q.value(0).toInt() != period)
                continue;
            if (q.value(2).toInt() != 0 || q.value(3).toInt() != 0)
                throw refused(QStringLiteral("a warehouse of transfer %1 is frozen or closing its month").arg(id));
            ++warehouses;
        }
        q.finish();
        if (period == 0 || warehouses != (whOut.compare(whIn, Qt::CaseInsensitive) == 0 ? 1 : 2))
            throw refused(QStringLiteral("no open period for the login date, or a warehouse is missing"));
    }
    return period;
}

QVector<PlainClerk::MoveLine> PlainClerk::readTransferLines(qint64 id)
{
    QVector<MoveLine> lines;
    {
        QSqlQuery& q = prepared(QStringLiteral(
            "SELECT MoveSubID, MNumber, MArea1, MArea2, BatchNum, Quan, PlanPrice, Price, PlanMoney, EMoney, "
            "InvalidDate, GradeCode, AssiUnitCode, ConverRate1, ConverRate2, AssiQuan FROM KF_MoveSub "
            "WHERE MoveMainID = ? ORDER BY MoveSubID"));
        execWith(q, id);
        while (q.next())
            lines.push_back({q.value(0), q.value(1), q.value(2), q.value(3), q.value(4), q.value(5), q.value(6),
                             q.value(7), q.value(8), q.value(9), q.value(10), q.value(11), q.value(12), q.value(13),
                             q.value(14), q.value(15)});
        q.finish();
    }
    if (lines.isEmpty())
        throw refused(QStringLiteral("transfer %1 has no lines").arg(id));
    return lines;
}

PlainClerk::TransferNumbers PlainClerk::drawTransferNumbers()
{
    // Two ids of the stock documents' counter (the receipt's, then the issue's) with both kinds'
    // number rules, then each kind's next number.
    qint64 receiptId = 0;
    QString receiptNumber, issueNumber;
    {
        // Every rule of the bill type moves together: on PostgreSQL their rows are locked in the
        // key's order first, so that two transfers wait on each other rather than deadlock.
        const QString sameType =
            QStringLiteral("BillType = (SELECT BillType FROM Gy_BillNumber WHERE BillCode = '1203')");
        QSqlQuery& q = prepared(
            (serverLocks_
                 ? QStringLiteral("WITH locked AS MATERIALIZED (SELECT BillCode FROM Gy_BillNumber WHERE ") + sameType
                     + QStringLiteral(" ORDER BY BillCode FOR UPDATE) UPDATE Gy_BillNumber SET IDNow = IDNow + 2 "
                                      "WHERE BillCode IN (SELECT BillCode FROM locked)")
                 : QStringLiteral("UPDATE Gy_BillNumber SET IDNow = IDNow + 2 WHERE ") + sameType)
            + QStringLiteral(" RETURNING BillCode, IDNow, BillCodeMode, Glida, COALESCE(Profix, ''), CodeLen"));
        exec(q);
        qint64 issueIds = 0;
        QHash<QString, std::pair<QString, int>> rules;   // bill code: prefix, length
        while (q.next()) {
            const QString code = q.value(0).toString();
            if (code != QLatin1String("1203") && code != QLatin1String("1206"))
                continue;
            (code == QLatin1String("1203") ? receiptId : issueIds) = q.value(1).toLongLong();
            if (q.value(2).toInt() != 0 || q.value(3).toInt() != 0)
                throw refused(QStringLiteral("a number by warehouse or period is not one of the bench's"));
            rules.insert(code, {q.value(4).toString().trimmed(), q.value(5).toInt()});
        }
        q.finish();
        receiptId -= 1;
        if (receiptId <= 0 || issueIds != receiptId + 1)
            throw refused(QStringLiteral("the other receipt and issue draw their ids apart"));
        // The counters' rows are written behind the rules' locks: no two transfers meet on them.
        QSqlQuery& n = prepared(QStringLiteral("UPDATE Gy_Maxnum SET NowNumber = COALESCE(NowNumber, 0) + 1 "
                                               "WHERE BillCode IN ('1203', '1206') RETURNING BillCode, NowNumber"));
        exec(n);
        while (n.next()) {
            const QString code = n.value(0).toString();
            const auto rule = rules.value(code);
            (code == QLatin1String("1203") ? receiptNumber : issueNumber) =
                rule.first + n.value(1).toString().rightJustified(rule.second, u'0');
        }
        n.finish();
        if (receiptNumber.isEmpty() || issueNumber.isEmpty())
            throw refused(QStringLiteral("the other receipt's or issue's counter is missing"));
    }
    return {receiptId, receiptNumber, issueNumber};
}

void PlainClerk::writeTransferHeaders(const TransferHead& t, int period, const TransferNumbers& drawn)
{
    const QVariant &number = t.number, &deptOut = t.deptOut, &deptIn = t.deptIn, &classOut = t.classOut,
                   &classIn = t.classIn, &person = t.person, &project = t.project, &remark = t.remark;
    const QString &whOut = t.whOut, &whIn = t.whIn;
    const qint64 receiptId = drawn.receiptId;
    const QString &receiptNumber = drawn.receiptNumber, &issueNumber = drawn.issueNumber;
    {
        QSqlQuery& q = prepared(QStringLiteral("INSERT INTO Gy_InOutMain (InOutMainID, BillCode, KFChecker, kjYear, "
                                               "Period, OperType, InOutFlag, BillDate, BillNum, WhCode, "
                                               "InOutClassCode, DeptCode, OperbillNum, PersonCode, Remark, PrjCode, "
                                               "Maker, RedBlueFlag) VALUES ")
                                + valueRows(18, 2));
        int p = 0;
        // The day as every stock document stores its date: its text with a midnight time.
        const QString billDate = login_.date.toString(QStringLiteral("yyyy-MM-dd 00:00:00"));
        // OperbillNum is the transfer's number on both.
        const auto header = [&](qint64 doc, const char* code, const char* operType, int flag, const QString& own,
                                const QString& wh, const QVariant& cls, const QVariant& dept) {
            for (const QVariant& v : {QVariant(doc), QVariant(QLatin1String(code)), QVariant(QStringLiteral("")),
                                      QVariant(login_.year), QVariant(period), QVariant(QString::fromUtf8(operType)),
                                      QVariant(flag), QVariant(billDate), QVariant(own), QVariant(wh), cls, dept,
                                      number, person, remark, project, QVariant(login_.auditor), QVariant(0)})
                q.bindValue(p++, v);
        };
        header(receiptId, "1203", "调拨入库", 1, receiptNumber, whIn, classIn, deptIn);
        header(receiptId + 1, "1206", "调拨出库", 0, issueNumber, whOut, classOut, deptOut);
        exec(q);
    }
}

void PlainClerk::writeTransferLines(const QVector<MoveLine>& lines, qint64 receiptId)
{
    {
        QSqlQuery& q = prepared(QStringLiteral("INSERT INTO Gy_InOutSub (InOutSubID, InOutMainID, MNumber, MArea, "
                                               "BatchNum, Price, EMoney, IssueMoney, PlanMoney, FactReceiptQuan, "
                                               "FactIssueQuan, InvalidDate, PlanPrice, GradeCode, AssiUnitCode, "
                                               "ConverRate1, ConverRate2, AssiReceiptQuan, AssiIssueQuan) VALUES ")
                                + valueRows(19, 2 * lines.size()));
        int p = 0;
        const QVariant none;
        for (const bool in : {true, false})
            for (const MoveLine& l : lines)
                for (const QVariant& v :
                     {l.id, QVariant(in ? receiptId : receiptId + 1), l.material, in ? l.areaIn : l.areaOut, l.batch,
                      l.price, in ? l.money : none, in ? none : l.money, l.planMoney, in ? l.quantity : none,
                      in ? none : l.quantity, l.invalid, l.planPrice, l.grade, l.assiUnit, l.rate1, l.rate2,
                      in ? l.assiQuantity : none, in ? none : l.assiQuantity})
                    q.bindValue(p++, v);
        exec(q);
    }
}

void PlainClerk::linkTransfer(qint64 id, qint64 receiptId)
{
    {
        QSqlQuery& q = prepared(QStringLiteral(
            "UPDATE KF_MoveSub SET InOutSubId1 = MoveSubID, InOutSubId2 = MoveSubID WHERE MoveMainID = ?"));
        execWith(q, id);
        QSqlQuery& link =
            prepared(QStringLiteral("UPDATE KF_MoveMain SET InMainId = ?, OutMainId = ? WHERE MoveMainID = ?"));
        execWith(link, receiptId, receiptId + 1, id);
    }
}

void PlainClerk::postTransfer(qint64 id)
{
    const TransferHead t = markTransfer(id);
    const int period = transferPeriod(id, t.whOut, t.whIn);
    const QVector<MoveLine> lines = readTransferLines(id);
    const TransferNumbers drawn = drawTransferNumbers();
    writeTransferHeaders(t, period, drawn);
    writeTransferLines(lines, drawn.receiptId);
    linkTransfer(id, drawn.receiptId);
}

}   // namespace qorv::bench
