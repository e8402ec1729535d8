#include "bench/clerks/plain_clerk.h"

#include "bench/common/workers.h"
#include "platform/db/engine_sql.h"

#include <QStringList>
#include <QVariantList>
#include <QVector>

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
// (the warehouse and the project are the document's).
struct PositionKey
{
    QString material;   // lower-case: codes compare without regard to case
    QString area, batch, grade, assiUnit;
    bool operator<(const PositionKey& o) const
    {
        return std::tie(material, area, batch, grade, assiUnit)
            < std::tie(o.material, o.area, o.batch, o.grade, o.assiUnit);
    }
};

struct Position
{
    QString material;   // as the line stores it
    double quantity = 0, assiQuantity = 0;
    bool graded = true;
};

struct StockLine
{
    int id = 0;
    QString material;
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
};

// Adds `quantity` to the first source line of the material with room left (the last of the
// material when none has); false when the source holds no line of the material.
bool spread(QVector<SourceLine>& lines, const QString& material, double quantity)
{
    SourceLine* last = nullptr;
    for (SourceLine& l : lines) {
        if (l.material != material)
            continue;
        last = &l;
        if (l.due - l.done > 1e-9) {
            l.done += quantity;
            return true;
        }
    }
    if (!last)
        return false;
    last->done += quantity;
    return true;
}

}   // namespace

struct PlainClerk::Header
{
    qint64 id = 0;
    QString warehouse, project;
    int year = 0, period = 0;
    qint64 source = 0;   // the notice or the delivery note
};

PlainClerk::PlainClerk(Connection& c, RetryPolicy retry, PlainLogin login)
    : c_(c), retry_(std::move(retry)), login_(std::move(login)), serverLocks_(!writeLocksWholeDatabase(c))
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

void PlainClerk::audit(PlainKind kind, qint64 id)
{
    bareTransaction(c_, retry_, [&] {
        if (kind == PlainKind::Transfer)
            postTransfer(id);
        else
            postStockDocument(kind, id);
    });
}

// The header marked audited while it is not, returning what the posting needs; on PostgreSQL
// the warehouse's posting lock taken shared in the same statement (a month close takes it
// exclusive). A receipt's amount is its lines' sum.
PlainClerk::Header PlainClerk::markStockDocument(PlainKind kind, qint64 id)
{
    const char* source = kind == PlainKind::Receipt ? "ReceiptID" : kind == PlainKind::Delivery ? "Consignbillid" : "0";
    const QString text =
        QStringLiteral("UPDATE Gy_InOutMain SET KFChecker = ?%1 WHERE InOutMainID = ? "
                       "AND COALESCE(KFChecker, '') = '' RETURNING WhCode, COALESCE(PrjCode, ''), "
                       "kjYear, Period, COALESCE(RedBlueFlag, 0), %2%3")
            .arg(kind == PlainKind::Receipt ? QStringLiteral(", allMoney = (SELECT SUM(EMoney) FROM Gy_InOutSub "
                                                             "WHERE InOutMainID = ?)")
                                            : QString(),
                 QLatin1String(source),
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
    Header h;
    h.id = id;
    h.warehouse = q.value(0).toString();
    h.project = q.value(1).toString();
    h.year = q.value(2).toInt();
    h.period = q.value(3).toInt();
    if (q.value(4).toInt() != 0)
        throw refused(QStringLiteral("a red document is not one of the bench's"));
    h.source = q.value(5).toLongLong();
    q.finish();
    return h;
}

// The document's month not closed and its warehouse neither frozen nor at the end of a month
// (the bench's warehouses never are), the period's row read locked so that a month close
// waits for the audit.
void PlainClerk::checkPeriodAndWarehouse(const Header& h)
{
    QSqlQuery& q = prepared(QStringLiteral("SELECT COALESCE(k.kfjzbz, 0), COALESCE(w.EndDealFlagWh, 0), "
                                           "COALESCE(w.FreezeFlag, 0) FROM Gy_kjrlb k JOIN Gy_Warehouse w "
                                           "ON w.WhCode = ? WHERE k.KjYear = ? AND k.Period = ?")
                            + (serverLocks_ ? QStringLiteral(" FOR SHARE OF k") : QString()));
    execWith(q, h.warehouse, h.year, h.period);
    if (!q.next())
        throw refused(QStringLiteral("no period or warehouse for document %1").arg(h.id));
    if (q.value(0).toInt() != 0)
        throw refused(QStringLiteral("the month is closed"));
    if (q.value(1).toInt() != 0 || q.value(2).toInt() != 0)
        throw refused(QStringLiteral("the warehouse is frozen or closing its month"));
    q.finish();
}

void PlainClerk::postStockDocument(PlainKind kind, qint64 id)
{
    const Header h = markStockDocument(kind, id);
    checkPeriodAndWarehouse(h);

    // The lines with their materials, gathered into positions in the order of current stock's key.
    QVector<StockLine> lines;
    std::map<PositionKey, Position> positions;
    {
        QSqlQuery& q = prepared(QStringLiteral(
            "SELECT s.InOutSubID, s.MNumber, COALESCE(s.MArea, ''), COALESCE(s.BatchNum, ''), "
            "COALESCE(s.GradeCode, ''), COALESCE(s.AssiUnitCode, ''), "
            "COALESCE(s.FactReceiptQuan, 0) - COALESCE(s.FactIssueQuan, 0), "
            "COALESCE(s.AssiReceiptQuan, 0) - COALESCE(s.AssiIssueQuan, 0), COALESCE(s.Price, 0), "
            "COALESCE(s.OutGasQuan, 0), COALESCE(s.EMoney, 0), COALESCE(m.IsGrade, 1), COALESCE(m.IsDgtMnumber, 0), "
            "COALESCE(m.purinvcon1, 0), COALESCE(m.purinvcon2, 0), COALESCE(m.saleinvcon1, 0), "
            "COALESCE(m.saleinvcon2, 0) FROM Gy_InOutSub s JOIN Gy_Material m ON m.MNumber = s.MNumber "
            "WHERE s.InOutMainID = ? ORDER BY s.InOutSubID"));
        execWith(q, id);
        while (q.next()) {
            StockLine l;
            l.id = q.value(0).toInt();
            l.material = q.value(1).toString();
            l.key = {l.material.toLower(), q.value(2).toString(), q.value(3).toString(), q.value(4).toString(),
                     q.value(5).toString()};
            l.quantity = q.value(6).toDouble();
            l.price = q.value(8).toDouble();
            l.outGas = q.value(9).toDouble();
            l.amount = q.value(10).toDouble();
            if (q.value(12).toInt() != 0)
                throw refused(QStringLiteral("a consigned material is not one of the bench's"));
            l.purchase1 = q.value(13).toDouble();
            l.purchase2 = q.value(14).toDouble();
            l.sale1 = q.value(15).toDouble();
            l.sale2 = q.value(16).toDouble();
            Position& p = positions[l.key];
            p.material = l.material;
            p.quantity += l.quantity;
            p.assiQuantity += q.value(7).toDouble();
            p.graded = q.value(11).toInt() != 0;
            lines << l;
        }
        q.finish();
    }
    if (lines.isEmpty())
        throw refused(QStringLiteral("document %1 has no lines").arg(id));

    // An issue: the stock rows of its materials locked in the key's order and read, and every
    // position's stock checked sufficient (the batch counts, the grade where the material keeps
    // grades, the area where the line names one).
    if (kind != PlainKind::Receipt) {
        QStringList materials;
        for (const auto& [key, p] : positions)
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
            if (q.value(3).toString() != h.project)
                continue;
            const QString material = q.value(0).toString().toLower(), area = q.value(1).toString(),
                          batch = q.value(2).toString(), grade = q.value(4).toString();
            const double stock = q.value(5).toDouble();
            for (const auto& [key, p] : positions)
                if (key.material == material && key.batch == batch && (key.area.isEmpty() || key.area == area)
                    && (!p.graded || key.grade == grade))
                    available[key] += stock;
        }
        q.finish();
        for (const auto& [key, p] : positions)
            if (-p.quantity > available[key] + 1e-9)
                throw refused(QStringLiteral("not enough stock of %1").arg(p.material));
    }

    // The document's moves, and current stock changed by them, each in one statement.
    {
        QSqlQuery& moves = prepared(QStringLiteral("INSERT INTO Kf_NowQuanMove (InOutMainID, MNumber, WhCode, MArea, "
                                                   "BatchNum, PrjCode, GradeCode, AssiUnitCode, Quan, AssiQuan) "
                                                   "VALUES ")
                                    + valueRows(10, qsizetype(positions.size())));
        QSqlQuery& stock = prepared(
            QStringLiteral("INSERT INTO Kf_NowQuan (MNumber, WhCode, MArea, BatchNum, PrjCode, GradeCode, "
                           "AssiUnitCode, EndQuan, AssiQuan) VALUES ")
            + valueRows(9, qsizetype(positions.size()))
            + QStringLiteral(" ON CONFLICT (MNumber, WhCode, MArea, BatchNum, PrjCode, GradeCode, AssiUnitCode) "
                             "DO UPDATE SET EndQuan = Kf_NowQuan.EndQuan + excluded.EndQuan, "
                             "AssiQuan = Kf_NowQuan.AssiQuan + excluded.AssiQuan"));
        int m = 0, s = 0;
        for (const auto& [key, p] : positions) {
            for (const QVariant& v : {QVariant(id), QVariant(p.material), QVariant(h.warehouse), QVariant(key.area),
                                      QVariant(key.batch), QVariant(h.project), QVariant(key.grade),
                                      QVariant(key.assiUnit), QVariant(p.quantity), QVariant(p.assiQuantity)})
                moves.bindValue(m++, v);
            for (const QVariant& v : {QVariant(p.material), QVariant(h.warehouse), QVariant(key.area),
                                      QVariant(key.batch), QVariant(h.project), QVariant(key.grade),
                                      QVariant(key.assiUnit), QVariant(p.quantity), QVariant(p.assiQuantity)})
                stock.bindValue(s++, v);
        }
        exec(moves);
        exec(stock);
    }

    if (kind == PlainKind::Receipt) {
        // Where each batch came in, at its price rounded to the unit (halves to the even one).
        QVector<const StockLine*> batched;
        for (const StockLine& l : lines)
            if (!l.key.batch.isEmpty())
                batched << &l;
        if (!batched.isEmpty()) {
            QSqlQuery& q = prepared(QStringLiteral("INSERT INTO kf_batch (FatherTableNum, SubTableNum, WhCode, "
                                                   "MNumber, BatchNum, OutGasQuan, inprice) VALUES ")
                                    + valueRows(7, batched.size()));
            int b = 0;
            for (const StockLine* l : batched)
                for (const QVariant& v :
                     {QVariant(id), QVariant(l->id), QVariant(h.warehouse), QVariant(l->material),
                      QVariant(l->key.batch), QVariant(l->outGas), QVariant(int(std::nearbyint(l->price)))})
                    q.bindValue(b++, v);
            exec(q);
        }
    }

    // The notice or the delivery note: locked, its state checked, its lines locked and read, the
    // received or issued quantities (in its unit) added to them.
    if (kind == PlainKind::Issue)
        return;
    const bool receipt = kind == PlainKind::Receipt;
    {
        QSqlQuery& q =
            prepared((receipt ? QStringLiteral("SELECT COALESCE(Checker, ''), 0, '' FROM Cg_PurReciptMain "
                                               "WHERE PurReciptMainID = ?")
                              : QStringLiteral("SELECT COALESCE(Checker, ''), BillType, COALESCE(AccountOpt, '') "
                                               "FROM Xs_ConsignBillMain WHERE ConsignBillMainID = ?"))
                     + (serverLocks_ ? QStringLiteral(" FOR UPDATE") : QString()));
        execWith(q, h.source);
        if (!q.next())
            throw refused(QStringLiteral("the document %1 comes from is missing").arg(id));
        if (q.value(0).toString().trimmed().isEmpty() || q.value(1).toInt() != 0
            || !q.value(2).toString().trimmed().isEmpty())
            throw refused(QStringLiteral("the document %1 comes from is not audited or is closed").arg(id));
        q.finish();
    }
    QVector<SourceLine> source;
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
        while (q.next())
            source.push_back(
                {q.value(0).toInt(), q.value(1).toString().toLower(), q.value(2).toDouble(), q.value(3).toDouble()});
        q.finish();
    }
    for (const StockLine& l : lines) {
        const double quantity = receipt ? converted(l.quantity, l.purchase1, l.purchase2, l.material)
                                        : converted(l.quantity, l.sale1, l.sale2, l.material);
        if (!spread(source, l.key.material, quantity))
            throw refused(QStringLiteral("material %1 is not on the document %2 comes from").arg(l.material).arg(id));
    }
    if (!receipt)
        for (const SourceLine& s : source)
            if (s.done > s.due + 1e-9)
                throw refused(QStringLiteral("more issued than the delivery note holds"));
    QSqlQuery& q =
        prepared((receipt ? QStringLiteral("UPDATE Cg_PurReciptSub SET FactReceiptQuan = v.column2 FROM (VALUES ")
                          : QStringLiteral("UPDATE Xs_ConsignBillSub SET emergequantity = v.column2 FROM (VALUES "))
                 + QStringLiteral("(CAST(? AS INTEGER), CAST(? AS DOUBLE PRECISION))")
                 + (source.size() > 1 ? QStringLiteral(", ") + valueRows(2, source.size() - 1) : QString())
                 + (receipt ? QStringLiteral(") AS v WHERE Cg_PurReciptSub.PurReciptMainID = ? "
                                             "AND Cg_PurReciptSub.PurReciptSubID = v.column1")
                            : QStringLiteral(") AS v WHERE Xs_ConsignBillSub.ConsignBillMainID = ? "
                                             "AND Xs_ConsignBillSub.ConsignBillSubID = v.column1")));
    int p = 0;
    for (const SourceLine& s : source) {
        q.bindValue(p++, s.id);
        q.bindValue(p++, s.done);
    }
    q.bindValue(p, h.source);
    exec(q);
}

// A transfer's audit: its other receipt (into the second warehouse) and other issue (out of
// the first) written unaudited, in the login date's open period, and linked to it.
void PlainClerk::postTransfer(qint64 id)
{
    QString number, whOut, whIn, deptOut, deptIn, classOut, classIn, person, project, remark;
    {
        QSqlQuery& q = prepared(QStringLiteral(
            "UPDATE KF_MoveMain SET Checker = ? WHERE MoveMainID = ? AND COALESCE(Checker, '') = '' "
            "AND COALESCE(ChalkitupMan, '') = '' RETURNING COALESCE(BillNum, ''), WhCode1, WhCode2, "
            "COALESCE(DeptCode1, ''), COALESCE(DeptCode2, ''), COALESCE(Outclass, ''), COALESCE(Inclass, ''), "
            "COALESCE(PersonCode, ''), COALESCE(PrjCode, ''), COALESCE(Remark, '')"));
        execWith(q, login_.auditor, id);
        if (!q.next())
            throw refused(QStringLiteral("transfer %1 is missing, audited or posted").arg(id));
        number = q.value(0).toString();
        whOut = q.value(1).toString();
        whIn = q.value(2).toString();
        deptOut = q.value(3).toString();
        deptIn = q.value(4).toString();
        classOut = q.value(5).toString();
        classIn = q.value(6).toString();
        person = q.value(7).toString();
        project = q.value(8).toString();
        remark = q.value(9).toString();
        q.finish();
    }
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
    struct MoveLine
    {
        QVariant id, material, areaOut, areaIn, batch, quantity, planPrice, price, planMoney, money, invalid, grade,
            assiUnit, rate1, rate2, assiQuantity;
    };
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

    {
        QSqlQuery& q = prepared(QStringLiteral("INSERT INTO Gy_InOutMain (InOutMainID, BillCode, KFChecker, kjYear, "
                                               "Period, OperType, InOutFlag, BillDate, BillNum, WhCode, "
                                               "InOutClassCode, DeptCode, OperbillNum, PersonCode, Remark, PrjCode, "
                                               "Maker, RedBlueFlag) VALUES ")
                                + valueRows(18, 2));
        int p = 0;
        // OperbillNum is the transfer's number on both.
        const auto header = [&](qint64 doc, const char* code, const char* operType, int flag, const QString& own,
                                const QString& wh, const QString& cls, const QString& dept) {
            for (const QVariant& v : {QVariant(doc), QVariant(QLatin1String(code)), QVariant(QString()),
                                      QVariant(login_.year), QVariant(period), QVariant(QString::fromUtf8(operType)),
                                      QVariant(flag), QVariant(login_.date.startOfDay()), QVariant(own), QVariant(wh),
                                      QVariant(cls), QVariant(dept), QVariant(number), QVariant(person),
                                      QVariant(remark), QVariant(project), QVariant(login_.auditor), QVariant(0)})
                q.bindValue(p++, v);
        };
        header(receiptId, "1203", "调拨入库", 1, receiptNumber, whIn, classIn, deptIn);
        header(receiptId + 1, "1206", "调拨出库", 0, issueNumber, whOut, classOut, deptOut);
        exec(q);
    }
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
    {
        QSqlQuery& q = prepared(QStringLiteral(
            "UPDATE KF_MoveSub SET InOutSubId1 = MoveSubID, InOutSubId2 = MoveSubID WHERE MoveMainID = ?"));
        execWith(q, id);
        QSqlQuery& link =
            prepared(QStringLiteral("UPDATE KF_MoveMain SET InMainId = ?, OutMainId = ? WHERE MoveMainID = ?"));
        execWith(link, receiptId, receiptId + 1, id);
    }
}

}   // namespace qorv::bench
