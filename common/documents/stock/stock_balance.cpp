#include "common/documents/stock/stock_balance.h"

#include "platform/db/bound_values.h"
#include "platform/db/connection.h"
#include "platform/db/engine_sql.h"
#include "platform/db/record_set.h"
#include "platform/db/statement_cache.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace qorv {

namespace {

// A sum that cancels out leaves a rounding residue in floating point: within a millionth of a
// unit of zero is nothing.
constexpr double kNothing = 0.000001;

bool nothing(double v) { return std::fabs(v) <= kNothing; }

int periodKey(int year, int period) { return year * 100 + period; }

// The span's bounds of one source: the movement's phase (0 before the span, 1 in it) and the
// condition that leaves out what comes after it, with their values.
struct SpanBounds
{
    QString phase, upTo;
    QVariantList phaseParams, upToParams;
};

// The bounds of a source whose rows count to the accounting period `period` (an expression of
// year * 100 + period) and are dated `date` (a column).
SpanBounds spanBounds(const BalanceSpan& s, const QString& period, const QString& date)
{
    if (s.byPeriods())
        return {QStringLiteral("CASE WHEN ") + period + QStringLiteral(" < ? THEN 0 ELSE 1 END"),
                period + QStringLiteral(" <= ?"),
                {periodKey(s.year, s.fromPeriod)},
                {periodKey(s.year, s.toPeriod)}};
    return {QStringLiteral("CASE WHEN ") + date + QStringLiteral(" < ? THEN 0 ELSE 1 END"),
            date + QStringLiteral(" < ?"),
            {s.from},
            {s.to.addDays(1)}};
}

// The accounting period a correction was made in, from the calendar: the last period that
// starts on or before it (0 before the first).
const QString correctionPeriod =
    QStringLiteral("COALESCE((SELECT MAX(k.KjYear * 100 + k.Period) FROM Gy_kjrlb k WHERE k.qsrq <= a.AdjustTime), 0)");

// The columns of the movement rows: their names and their expressions on a document line (s of
// header h), a correction (a) and an opening stock line (o of header m).
struct SourceColumn
{
    const char *name, *line, *correction, *opening;
};
constexpr SourceColumn kSourceColumns[] = {
    {"WhCode", "TRIM(COALESCE(h.WhCode, ''))", "TRIM(a.WhCode)", "TRIM(COALESCE(m.WhCode, ''))"},
    {"MArea", "TRIM(COALESCE(s.MArea, ''))", "TRIM(a.MArea)", "TRIM(COALESCE(o.MArea, ''))"},
    {"BatchNum", "TRIM(COALESCE(s.BatchNum, ''))", "TRIM(a.BatchNum)", "TRIM(COALESCE(o.BatchNum, ''))"},
    {"MNumber", "TRIM(s.MNumber)", "TRIM(a.MNumber)", "TRIM(o.MNumber)"},
    {"GradeCode", "TRIM(COALESCE(s.GradeCode, ''))", "TRIM(a.GradeCode)", "TRIM(COALESCE(o.gradecode, ''))"},
    {"PrjCode", "TRIM(COALESCE(h.PrjCode, ''))", "TRIM(a.PrjCode)", "TRIM(COALESCE(m.PrjCode, ''))"},
    {"InOutClassCode", "TRIM(COALESCE(h.InOutClassCode, ''))", "''", "''"},
    {"OperType", "TRIM(COALESCE(h.OperType, ''))", "''", "''"},
    {"BillCode", "TRIM(COALESCE(h.BillCode, ''))", "''", "''"},
    {"YP", "h.kjYear * 100 + h.Period", nullptr, "0"},   // a correction's: its calendar period
    {"BillDate", "h.BillDate", "a.AdjustTime", "NULL"},
    {"DocId", "h.InOutMainID", "0", "0"},
    {"SubId", "s.InOutSubID", "a.AdjustID", "o.StartSubId"},
    {"BillNum", "h.BillNum", "''", "''"},
    {"DcFlag", "TRIM(COALESCE(h.DcFlag, ''))", "''", "''"},   // '1': made by another function
    {"Ph", nullptr, nullptr, "0"},                            // the span's phase of each source
    {"Rcv", "COALESCE(s.FactReceiptQuan, 0)", "CASE WHEN a.Quan > 0 THEN a.Quan ELSE 0 END", "COALESCE(o.Quan, 0)"},
    {"Iss", "COALESCE(s.FactIssueQuan, 0)", "CASE WHEN a.Quan < 0 THEN -a.Quan ELSE 0 END", "0"},
    {"ARcv", "COALESCE(s.AssiReceiptQuan, 0)", "CASE WHEN a.AssiQuan > 0 THEN a.AssiQuan ELSE 0 END",
     "COALESCE(o.AssiQuan, 0)"},
    {"AIss", "COALESCE(s.AssiIssueQuan, 0)", "CASE WHEN a.AssiQuan < 0 THEN -a.AssiQuan ELSE 0 END", "0"},
};

// The documents that count: those that posted into current stock (a material receipt a
// settlement makes never posts: its goods came in by the purchase receipt it settles).
const char* const kPostedDocuments = "EXISTS (SELECT 1 FROM Kf_NowQuanMove p WHERE p.InOutMainID = h.InOutMainID)";

// Every movement up to the end of the span, one row per document line, correction and opening
// stock line, with its phase. Its columns are those of kSourceColumns named in `columns` (every
// one when it is empty), in that order: a report reads only what it groups, sums and tests, so
// that a million lines are not trimmed and carried in columns nobody reads. Without `withText`
// only the values are added to `params` (the text is known already) and the text is empty.
// The header's texts named in `asStored` (a code a reader trims itself and nothing tests) come
// on the document lines as stored, NULL for none, not trimmed once more by the engine.
QString movementSource(const BalanceSpan& span, const QStringList& columns, const BalanceFilter& f,
                       QVariantList& params, bool withText = true, const QStringList& asStored = {})
{
    // A document line by its header's period and date, a correction by the period of its time.
    const SpanBounds d = spanBounds(span, QStringLiteral("h.kjYear * 100 + h.Period"), QStringLiteral("h.BillDate"));
    const SpanBounds c = spanBounds(span, correctionPeriod, QStringLiteral("a.AdjustTime"));
    // The warehouses asked for and the operator's, on each arm's own warehouse column: the
    // documents' headers are chosen before their lines are joined, not a million lines after it.
    const bool mine = f.operatorWarehouses.has_value();
    const QStringList own = f.operatorWarehouses.value_or(QStringList());
    QStringList codes;
    for (const QString& w : f.warehouses)
        if (!w.trimmed().isEmpty())
            codes << w.trimmed();
    QVariantList armParams;
    for (const QString& w : own)
        armParams << w;
    for (const QString& w : codes)
        armParams << w;
    // One material asked for is tested on each arm's own material column as stored (the stores
    // write codes trimmed), which its index serves: a material's ledger reads that material's
    // lines, not every line of the span. The trimmed test on the rows stays the exact one.
    const QString material = f.material.trimmed();
    if (!material.isEmpty())
        armParams << material;
    // The phase comes before the conditions of its arm, the warehouses after them.
    params << d.phaseParams << d.upToParams << armParams;
    params << c.phaseParams << c.upToParams << armParams;
    params << armParams;
    if (!withText)
        return QString();
    QStringList line, correction, opening;
    for (const SourceColumn& col : kSourceColumns) {
        const QString name = QLatin1String(col.name);
        if (!columns.isEmpty() && !columns.contains(name, Qt::CaseInsensitive))
            continue;
        const QString as = QStringLiteral(" AS ") + name;
        const bool phase = name == QLatin1String("Ph");
        const bool stored = asStored.contains(name, Qt::CaseInsensitive);
        line << (phase ? d.phase : stored ? QStringLiteral("h.") + name : QLatin1String(col.line)) + as;
        correction << (phase ? c.phase : col.correction ? QString::fromLatin1(col.correction) : correctionPeriod) + as;
        opening << QLatin1String(col.opening) + as;
    }
    // One material's read tests the warehouse as stored, where the planner can tell how few
    // headers a code keeps (a trimmed code is a guess to it, which chose a scan of every header
    // for one material's lines); a read of every material keeps the trimmed test, with which
    // PostgreSQL plans the grouped reports' reading of every line faster.
    const auto armTerm = [&](const char* stored, const char* trimmed, const char* materialColumn) {
        const char* column = material.isEmpty() ? trimmed : stored;
        QString term;
        if (mine)
            term += own.isEmpty()
                ? QStringLiteral(" AND 1 = 0")
                : QStringLiteral(" AND %1 IN (%2)").arg(QLatin1String(column), placeholders(int(own.size())));
        if (!codes.isEmpty())
            term += QStringLiteral(" AND %1 IN (%2)").arg(QLatin1String(column), placeholders(int(codes.size())));
        if (!material.isEmpty())
            term += QStringLiteral(" AND %1 = ?").arg(QLatin1String(materialColumn));
        return term;
    };
    // A read of every material takes the documents' headers first and then each one's lines by
    // their index on the header: the span, warehouse and posted tests then run once a document,
    // not once a line. SQLite joins in the order a CROSS JOIN names its tables; it had read every
    // line first, a trimmed warehouse code giving its planner no measure of how few headers it
    // keeps (a month's report at 270,000 lines: 198 ms, 135 headers first). PostgreSQL plans the
    // join alike either way. One material's read goes by its lines' index on the material.
    const QString documents = material.isEmpty()
        ? QStringLiteral("Gy_InOutMain h CROSS JOIN Gy_InOutSub s WHERE s.InOutMainID = h.InOutMainID AND ")
        : QStringLiteral("Gy_InOutSub s JOIN Gy_InOutMain h ON h.InOutMainID = s.InOutMainID WHERE ");
    return QStringLiteral(
               "SELECT %1 FROM %10%2%6 AND %9 "
               "UNION ALL SELECT %3 FROM Kf_NowQuanAdjust a WHERE %4%7 "
               "UNION ALL SELECT %5 FROM Kf_StartSub o JOIN KF_StartMain m ON m.StartMainId = o.StartMainId "
               "WHERE m.WhCode IS NOT NULL%8 AND EXISTS (SELECT 1 FROM Gy_AccInformation WHERE SystemCode = 'KF' "
               "AND ItemCode = 'KFStartIntoQuan' AND ItemValue = '1')")
        .arg(line.join(QStringLiteral(", ")), d.upTo, correction.join(QStringLiteral(", ")), c.upTo,
             opening.join(QStringLiteral(", ")), armTerm("h.WhCode", "TRIM(COALESCE(h.WhCode, ''))", "s.MNumber"),
             armTerm("a.WhCode", "TRIM(a.WhCode)", "a.MNumber"),
             armTerm("m.WhCode", "TRIM(COALESCE(m.WhCode, ''))", "o.MNumber"))
        .arg(QLatin1String(kPostedDocuments), documents);
}

bool needsMaterialClass(const QVector<BalanceKey>& keys, const BalanceFilter& f,
                        const std::optional<BalanceKey>& split = std::nullopt)
{
    return keys.contains(BalanceKey::MaterialClass) || keys.contains(BalanceKey::ClassPrefix)
        || split == BalanceKey::MaterialClass || !f.materialClass.trimmed().isEmpty()
        || f.where.contains(QLatin1String("InvSortCode"), Qt::CaseInsensitive)
        || f.listWhere.contains(QLatin1String("InvSortCode"), Qt::CaseInsensitive);
}

// The source column of a key on the movement rows `x` (the material's class from `cm`).
QString keyExpression(BalanceKey key)
{
    if (key == BalanceKey::MaterialClass || key == BalanceKey::ClassPrefix)
        return QStringLiteral("TRIM(COALESCE(cm.InvSortCode, ''))");
    return QStringLiteral("x.") + balanceColumn(key);
}

// The movement columns a grouped statement reads: the phase and quantities, its keys and split,
// and whatever its filter tests (the conditions' texts name their columns; naming one more than
// they test costs nothing).
QStringList groupedColumns(const QVector<BalanceKey>& keys, const std::optional<BalanceKey>& split,
                           const BalanceFilter& f, bool withClass)
{
    QStringList out {QStringLiteral("Ph"), QStringLiteral("Rcv"), QStringLiteral("Iss")};
    const auto use = [&out](const QString& name) {
        if (!out.contains(name))
            out << name;
    };
    QVector<BalanceKey> all = keys;
    if (split)
        all << *split;
    for (const BalanceKey k : all)
        use(k == BalanceKey::MaterialClass || k == BalanceKey::ClassPrefix ? QStringLiteral("MNumber")
                                                                           : balanceColumn(k));
    if (withClass)
        use(QStringLiteral("MNumber"));
    const std::pair<const char*, QString> equal[] = {{"MArea", f.area},        {"BatchNum", f.batch},
                                                     {"MNumber", f.material},  {"GradeCode", f.grade},
                                                     {"PrjCode", f.project},   {"InOutClassCode", f.inOutClass},
                                                     {"OperType", f.operType}, {"BillCode", f.billCode}};
    for (const auto& [column, value] : equal)
        if (!value.trimmed().isEmpty())
            use(QLatin1String(column));
    const QString conditions = f.where + QLatin1Char(' ') + f.listWhere;
    if (conditions.contains(QLatin1String("pj.PrjSortCode"), Qt::CaseInsensitive))
        use(QStringLiteral("PrjCode"));
    for (const SourceColumn& col : kSourceColumns)
        if (conditions.contains(QLatin1String(col.name), Qt::CaseInsensitive))
            use(QLatin1String(col.name));
    return out;
}

// The movement columns a ledger reads: those its pages are keyed by and its filter tests, and
// what each line shows.
QStringList ledgerColumns(const QVector<BalanceKey>& page, const BalanceFilter& f, bool withClass)
{
    QStringList out = groupedColumns(page, std::nullopt, f, withClass);
    for (const char* c :
         {"YP", "BillDate", "DocId", "SubId", "BillCode", "BillNum", "InOutClassCode", "OperType", "ARcv", "AIss"})
        if (!out.contains(QLatin1String(c)))
            out << QLatin1String(c);
    return out;
}

// The rows of the source that the filter keeps: "FROM (source) x ... WHERE ..."; the source's
// columns those of `columns` (every one when empty). Without `trimmedMaterial` the material
// asked for is tested only on each arm's stored column (see movementSource), not trimmed on
// the rows as well. Without `withText` only the values are added to `params`, as movementSource's.
QString filteredSource(const BalanceSpan& span, const BalanceFilter& f, bool withClass, QVariantList& params,
                       const QString& extra = QString(), const QStringList& columns = {}, bool trimmedMaterial = true,
                       bool withText = true, const QStringList& asStored = {})
{
    const QString source = movementSource(span, columns, f, params, withText, asStored);
    QStringList where;
    if (!extra.isEmpty())
        where << extra;
    const std::pair<const char*, QString> equal[] = {{"x.MArea", f.area},        {"x.BatchNum", f.batch},
                                                     {"x.MNumber", f.material},  {"x.GradeCode", f.grade},
                                                     {"x.PrjCode", f.project},   {"x.InOutClassCode", f.inOutClass},
                                                     {"x.OperType", f.operType}, {"x.BillCode", f.billCode}};
    for (const auto& [column, value] : equal)
        if (!value.trimmed().isEmpty() && (trimmedMaterial || qstrcmp(column, "x.MNumber") != 0)) {
            where << QLatin1String(column) + QStringLiteral(" = ?");
            params << value.trimmed();
        }
    if (!f.materialClass.trimmed().isEmpty()) {
        where << QStringLiteral("cm.InvSortCode LIKE ?");
        params << f.materialClass.trimmed() + QLatin1Char('%');
    }
    if (!f.where.trimmed().isEmpty()) {
        where << QLatin1Char('(') + f.where + QLatin1Char(')');
        params << f.params;
    }
    if (!withText)
        return QString();
    QString sql = QStringLiteral(" FROM (") + source + QStringLiteral(") x");
    if (withClass)
        sql += QStringLiteral(" LEFT JOIN Gy_Material cm ON cm.MNumber = x.MNumber");
    // The project's type, for a condition on it.
    if (f.where.contains(QLatin1String("pj.PrjSortCode"), Qt::CaseInsensitive)
        || f.listWhere.contains(QLatin1String("pj.PrjSortCode"), Qt::CaseInsensitive))
        sql += QStringLiteral(" LEFT JOIN Gy_Project pj ON pj.PrjCode = x.PrjCode");
    if (!where.isEmpty())
        sql += QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND "));
    return sql;
}

// The display names joined to grouped rows `g` whose key columns are k0..kN.
QString namesOf(const QVector<BalanceKey>& keys, QString& joins)
{
    const int wh = keys.indexOf(BalanceKey::Warehouse);
    const int mat = keys.indexOf(BalanceKey::Material);
    const int area = keys.indexOf(BalanceKey::Area);
    const int grade = keys.indexOf(BalanceKey::Grade);
    if (wh >= 0)
        joins += QStringLiteral(" LEFT JOIN Gy_Warehouse w ON w.WhCode = g.k%1").arg(wh);
    if (mat >= 0)
        joins += QStringLiteral(" LEFT JOIN Gy_Material m ON m.MNumber = g.k%1").arg(mat);
    if (area >= 0)
        joins += QStringLiteral(" LEFT JOIN KF_MArea a ON a.MArea = g.k%1").arg(area);
    if (grade >= 0)
        joins += QStringLiteral(" LEFT JOIN qc_grade qg ON qg.gradecode = g.k%1").arg(grade);
    return QStringLiteral("%1 AS WhName, %2 AS MName, %3 AS Model, %4 AS PrimaryUnitName, %5 AS MAreaName, "
                          "%6 AS GradeName")
               .arg(wh >= 0 ? QStringLiteral("w.WhName") : QStringLiteral("''"),
                    mat >= 0 ? QStringLiteral("m.MName") : QStringLiteral("''"),
                    mat >= 0 ? QStringLiteral("m.model") : QStringLiteral("''"),
                    mat >= 0 ? QStringLiteral("m.primaryunitname") : QStringLiteral("''"),
                    area >= 0 ? QStringLiteral("a.MAreaName") : QStringLiteral("''"))
               .arg(grade >= 0 ? QStringLiteral("qg.gradename") : QStringLiteral("''"))
        + (mat >= 0 ? QStringLiteral(", g.k%1 AS MatKey, m.InvSortCode AS MatClass").arg(mat)
                    : QStringLiteral(", '' AS MatKey, '' AS MatClass"))
        + (grade >= 0 ? QStringLiteral(", g.k%1 AS GradeKey").arg(grade) : QStringLiteral(", '' AS GradeKey"));
}

QString keyList(int n, const QString& prefix)
{
    QStringList out;
    for (int i = 0; i < n; ++i)
        out << prefix + QStringLiteral("k%1").arg(i);
    return out.join(QStringLiteral(", "));
}

QString text(const Row& r, const QString& column) { return r.string(column).trimmed(); }

}   // namespace

QString balanceColumn(BalanceKey key)
{
    switch (key) {
    case BalanceKey::Warehouse: return QStringLiteral("WhCode");
    case BalanceKey::Area: return QStringLiteral("MArea");
    case BalanceKey::Batch: return QStringLiteral("BatchNum");
    case BalanceKey::Material: return QStringLiteral("MNumber");
    case BalanceKey::Grade: return QStringLiteral("GradeCode");
    case BalanceKey::Project: return QStringLiteral("PrjCode");
    case BalanceKey::MaterialClass: return QStringLiteral("InvSortCode");
    case BalanceKey::InOutClass: return QStringLiteral("InOutClassCode");
    case BalanceKey::OperType: return QStringLiteral("OperType");
    case BalanceKey::BillCode: return QStringLiteral("BillCode");
    case BalanceKey::Period: return QStringLiteral("YP");
    case BalanceKey::ClassPrefix: return QStringLiteral("InvSortCode");
    }
    return QString();
}

BalanceSpan BalanceSpan::days(const QDate& from, const QDate& to)
{
    BalanceSpan s;
    s.from = from;
    s.to = to;
    return s;
}

BalanceSpan BalanceSpan::periods(int year, int fromPeriod, int toPeriod)
{
    BalanceSpan s;
    s.year = year;
    s.fromPeriod = fromPeriod;
    s.toPeriod = toPeriod;
    return s;
}

QString balanceStatement(const BalanceQuery& q, QVariantList& params)
{
    const auto isClass = [](BalanceKey k) { return k == BalanceKey::MaterialClass || k == BalanceKey::ClassPrefix; };
    const bool classKeys = std::any_of(q.keys.begin(), q.keys.end(), isClass);
    // A material has one class: with the material among the keys, and neither the filter nor
    // the split asking for the class, the movements are grouped without it and each group
    // finds its material's class afterwards, a row per group instead of one per movement.
    const bool classAfter =
        classKeys && q.keys.contains(BalanceKey::Material) && !q.split && !needsMaterialClass({}, q.filter);
    const bool withClass = !classAfter && needsMaterialClass(q.keys, q.filter, q.split);
    QStringList keys;          // the grouped rows' keys k0..kN (and s)
    QStringList grouping;      // what the movements are grouped by
    QStringList inner;         // with classAfter: the keys the movements are grouped by, as i0..
    QVector<int> prefixKeys;   // the statement's key numbers of the class prefixes
    for (int i = 0; i < q.keys.size(); ++i) {
        const BalanceKey key = q.keys.at(i);
        QString e = keyExpression(key);
        if (classAfter && !isClass(key)) {
            inner << e + QStringLiteral(" AS i%1").arg(i);
            grouping << e;
            e = QStringLiteral("x.i%1").arg(i);
        }
        if (key == BalanceKey::ClassPrefix) {
            const int length = std::max(0, q.classPrefixes.value(prefixKeys.size()));
            e = QStringLiteral("SUBSTR(%1, 1, %2)").arg(e).arg(length);
            prefixKeys << i;
        }
        keys << e + QStringLiteral(" AS k%1").arg(i);
        if (!classAfter)
            grouping << e;
    }
    if (q.split) {
        keys << keyExpression(*q.split) + QStringLiteral(" AS s");
        grouping << keyExpression(*q.split);
    }
    const QString sums = QStringLiteral("SUM(CASE WHEN x.Ph = 0 THEN x.Rcv - x.Iss ELSE 0 END) AS Opening, "
                                        "SUM(CASE WHEN x.Ph = 1 THEN x.Rcv ELSE 0 END) AS Receipts, "
                                        "SUM(CASE WHEN x.Ph = 1 THEN x.Iss ELSE 0 END) AS Issues");
    QString sql = QStringLiteral("SELECT ") + (classAfter ? inner : keys).join(QStringLiteral(", "))
        + (keys.isEmpty() ? QString() : QStringLiteral(", ")) + sums
        + filteredSource(q.span, q.filter, withClass, params, QString(),
                         groupedColumns(q.keys, q.split, q.filter, withClass));
    if (!grouping.isEmpty())
        sql += QStringLiteral(" GROUP BY ") + grouping.join(QStringLiteral(", "));
    QStringList having;
    if (!q.keepEmpty)
        having << QStringLiteral(
            "(SUM(x.Ph) > 0 OR ABS(SUM(CASE WHEN x.Ph = 0 THEN x.Rcv - x.Iss ELSE 0 END)) > 0.000001)");
    if (!q.filter.listWhere.trimmed().isEmpty()) {
        having << QStringLiteral("MAX(CASE WHEN (") + q.filter.listWhere + QStringLiteral(") THEN 1 ELSE 0 END) = 1");
        params << q.filter.listParams;
    }
    if (!having.isEmpty())
        sql += QStringLiteral(" HAVING ") + having.join(QStringLiteral(" AND "));
    if (classAfter)
        sql = QStringLiteral("SELECT %1, x.Opening, x.Receipts, x.Issues FROM (%2) x "
                             "LEFT JOIN Gy_Material cm ON cm.MNumber = x.i%3")
                  .arg(keys.join(QStringLiteral(", ")), sql)
                  .arg(q.keys.indexOf(BalanceKey::Material));
    const int n = q.keys.size();
    const int groupKeys = q.split ? -1 : std::min(q.subtotalKeys, n);
    QVector<int> levels;
    if (!q.split)
        for (const int l : q.subtotalLevels)
            if (l >= 1 && l <= n && !levels.contains(l))
                levels << l;
    std::sort(levels.begin(), levels.end());
    const bool total = q.totalRow && !q.split;
    // A key's ordering: its code, the area's name first when asked (a joined name: see namesOf).
    const auto orderKey = [&q](int i) {
        const QString code = QStringLiteral("g.k%1").arg(i);
        return q.areaByName && q.keys.at(i) == BalanceKey::Area ? QStringLiteral("COALESCE(a.MAreaName, ''), ") + code
                                                                : code;
    };
    QStringList plainOrder;
    for (int i = 0; i < n; ++i)
        plainOrder << orderKey(i);
    QString order = plainOrder.join(QStringLiteral(", "));
    if (groupKeys >= 0 || total || !levels.isEmpty()) {
        // The subtotals and the total from the grouped rows, in the same statement: the grouped
        // rows are computed once and summed again, a group of rows to a row.
        const QString all = keyList(n, QString());
        QString rows = QStringLiteral("SELECT 0 AS Tot, %1%2 0 AS Line, %3 AS Dep, Opening, Receipts, Issues FROM b")
                           .arg(all, n ? QStringLiteral(",") : QString())
                           .arg(n);
        const auto partial = [&](int shown, int tot, int line) {
            QStringList cols;
            for (int i = 0; i < n; ++i)
                cols << (i < shown ? QStringLiteral("k%1").arg(i) : QStringLiteral("NULL"));
            QString s =
                QStringLiteral(" UNION ALL SELECT %1, %2%3 %4, %5, SUM(Opening), SUM(Receipts), SUM(Issues) FROM b")
                    .arg(tot)
                    .arg(cols.join(QStringLiteral(", ")), n ? QStringLiteral(",") : QString())
                    .arg(line)
                    .arg(shown);
            if (shown >= 2 && prefixKeys.contains(shown - 1) && prefixKeys.contains(shown - 2))
                s += QStringLiteral(" WHERE k%1 <> k%2").arg(shown - 1).arg(shown - 2);
            if (shown > 0)
                s += QStringLiteral(" GROUP BY ") + keyList(shown, QString());
            return s;
        };
        if (!levels.isEmpty()) {
            for (const int l : levels)
                rows += partial(l, 0, 1);
        } else if (groupKeys >= 0) {
            rows += partial(groupKeys, 0, 1);
        }
        if (total)
            rows += partial(0, 1, 2) + (q.totalOnlyWithRows ? QStringLiteral(" HAVING COUNT(*) > 0") : QString());
        sql = QStringLiteral("WITH b AS MATERIALIZED (") + sql + QStringLiteral(") ") + rows;
        QStringList orderBy {q.subtotalsFirst ? QStringLiteral("g.Tot DESC") : QStringLiteral("g.Tot")};
        if (!levels.isEmpty()) {
            // Each key: the rows of the groups that go that deep, behind (or before) the
            // subtotal of the group above them.
            for (int i = 0; i < n; ++i)
                orderBy << QStringLiteral("CASE WHEN g.Dep <= %1 THEN %2 ELSE %3 END")
                               .arg(i)
                               .arg(q.subtotalsFirst ? 0 : 1)
                               .arg(q.subtotalsFirst ? 1 : 0)
                        << orderKey(i);
        } else {
            for (int i = 0; i < std::max(groupKeys, 0); ++i)
                orderBy << orderKey(i);
            orderBy << QStringLiteral("g.Line");
            for (int i = std::max(groupKeys, 0); i < n; ++i)
                orderBy << orderKey(i);
        }
        order = orderBy.join(QStringLiteral(", "));
    } else {
        sql = QStringLiteral("SELECT b.*, 0 AS Line, %1 AS Dep FROM (").arg(n) + sql + QStringLiteral(") b");
    }
    QString joins;
    QString names = namesOf(q.keys, joins);
    if (!q.totalCaption.isNull())
        names += QStringLiteral(", '%1' AS TotalCaption")
                     .arg(QString(q.totalCaption).replace(QLatin1Char('\''), QStringLiteral("''")));
    if (!prefixKeys.isEmpty()) {
        // The deepest class prefix of the row's group, and its class.
        QString code = QStringLiteral("CASE g.Dep");
        for (const int k : prefixKeys)
            code += QStringLiteral(" WHEN %1 THEN g.k%2").arg(k + 1).arg(k);
        code += QStringLiteral(" ELSE NULL END");
        if (prefixKeys.last() + 1 < n)
            code = QStringLiteral("CASE WHEN g.Dep > %1 THEN g.k%2 ELSE %3 END")
                       .arg(prefixKeys.last() + 1)
                       .arg(prefixKeys.last())
                       .arg(code);
        joins += QStringLiteral(" LEFT JOIN Kf_InvSort cs ON cs.InvSortCode = ") + code;
        names += QStringLiteral(", ") + code + QStringLiteral(" AS ClassCode, cs.InvSortName AS ClassName");
    }
    if (q.split)
        order += (order.isEmpty() ? QString() : QStringLiteral(", ")) + QStringLiteral("g.s");
    // A subtotal's or the total's depth in an outline of the rows (NULL on a row).
    names += QStringLiteral(", CASE WHEN g.Line = 0 THEN NULL ELSE g.Dep END AS Outline");
    return QStringLiteral("SELECT g.*, ") + names
        + QStringLiteral(", g.Opening + g.Receipts - g.Issues AS Closing FROM (") + sql + QStringLiteral(") g") + joins
        + (order.isEmpty() ? QString() : QStringLiteral(" ORDER BY ") + order);
}

QVector<BalanceRow> stockBalance(Connection& conn, const BalanceQuery& q)
{
    QVariantList params;
    const QString sql = balanceStatement(q, params);
    QVector<BalanceRow> out;
    const int n = q.keys.size();
    conn.eachRow(sql, params, [&](const Row& r) {
        QStringList key;
        for (int i = 0; i < n; ++i)
            key << text(r, QStringLiteral("k%1").arg(i));
        const auto line = BalanceRow::Line(r.toInt("Line"));
        // The split values of one key come one after another: they fold into one row.
        if (out.isEmpty() || out.last().key != key || out.last().line != line) {
            BalanceRow row;
            row.line = line;
            row.key = key;
            row.warehouseName = text(r, QStringLiteral("WhName"));
            row.materialName = text(r, QStringLiteral("MName"));
            row.model = text(r, QStringLiteral("Model"));
            row.unit = text(r, QStringLiteral("PrimaryUnitName"));
            row.areaName = text(r, QStringLiteral("MAreaName"));
            row.gradeName = text(r, QStringLiteral("GradeName"));
            row.depth = r.toInt("Dep");
            if (!q.classPrefixes.isEmpty())
                row.className = text(r, QStringLiteral("ClassName"));
            out.append(row);
        }
        BalanceRow& row = out.last();
        const BalanceFigures f {r.toDouble("Opening"), r.toDouble("Receipts"), r.toDouble("Issues")};
        row.figures.add(f);
        if (q.split && (f.receipts != 0 || f.issues != 0)) {
            auto& cell = row.split[text(r, QStringLiteral("s"))];
            cell.first += f.receipts;
            cell.second += f.issues;
        }
    });
    return out;
}

QStringList operatorWarehouseCodes(Connection& conn, const QString& operatorCode)
{
    QStringList codes;
    conn.eachRow(QStringLiteral("SELECT WhCode FROM KF_V_WhLimit WHERE Czybm = ? ORDER BY WhCode"),
                 {operatorCode.trimmed()}, [&](const Row& r) { codes << r.string(0); });
    return codes;
}

double LedgerPage::closing() const
{
    for (auto it = lines.crbegin(); it != lines.crend(); ++it)
        if (it->kind == LedgerLine::Opening || it->kind == LedgerLine::Movement)
            return it->balance;
    return 0;
}

namespace {

// A ledger of one material: its statement reads that material's lines and leaves the pages'
// names to pageNames (but the material's own, when it is the only page key).
bool oneMaterial(const LedgerQuery& q) { return !q.filter.material.trimmed().isEmpty(); }

// The page keys a ledger's rows carry as k0..kN: all of them, but the material of one
// material's ledger, which is every row's (its pages take the material asked for).
QVector<BalanceKey> ledgerRowKeys(const LedgerQuery& q)
{
    QVector<BalanceKey> keys = q.page;
    if (oneMaterial(q))
        keys.removeAll(BalanceKey::Material);
    return keys;
}

// The ledger's statement: per page (in key order) its opening, then the span's lines in period,
// date and document order. Its columns: the row keys k0..kN (ledgerRowKeys), Kind (0 the
// opening, 1 a line), YP, BillDate, DocId, SubId, BillCode, BillNum, InOutClassCode, OperType,
// Rcv, Iss, ARcv, AIss and, but for one material's, the names of namesOf. A page's opening is
// the sum of its Kind 0 rows' Rcv - Iss (ARcv - AIss). One material's whose pages are the
// material alone adds MName, Model and PrimaryUnitName, given on its one Kind -1 row. Without
// `withText` only the values are added to `params` and the text is empty.
QString ledgerStatement(const LedgerQuery& q, bool estimatesRows, QVariantList& params, bool withText = true)
{
    const bool withClass = needsMaterialClass(q.page, q.filter);
    const QVector<BalanceKey> rowKeys = ledgerRowKeys(q);
    const int n = rowKeys.size();
    QStringList keys;
    for (int i = 0; i < n; ++i)
        keys << keyExpression(rowKeys.at(i)) + QStringLiteral(" AS k%1").arg(i) + QStringLiteral(", ");
    const QString keyColumns = keys.join(QString());
    const QString pageKeys = keyList(n, QString());
    const QString order = QStringLiteral(" ORDER BY ") + (n ? pageKeys + QStringLiteral(", ") : QString())
        + QStringLiteral("Kind, YP, BillDate, DocId, SubId");
    if (oneMaterial(q)) {
        // One material's movements are that material's lines however long the books: they are
        // read as they are, those before the span summed here into the opening, as a plain
        // reading of the lines would; grouping them in the engine first cost more than the read.
        // The names are a page's, not a line's: joined to every line they cost more than the
        // line's own reading. The stored material's test chooses the lines; PostgreSQL is given
        // the trimmed one besides, with which it expects few lines and reads them by the index
        // (with the stored test alone it planned a hash join over every header).
        BalanceFilter tested = q.filter;
        if (!estimatesRows)
            tested.material.clear();
        // The header's codes a line only shows come as stored: the reader trims them, and the
        // engine's trimming of every line cost a tenth of the ledger's time.
        QStringList shownOnly;
        if (withText) {
            const QStringList read = groupedColumns(rowKeys, std::nullopt, tested, withClass);
            for (const char* c : {"BillCode", "InOutClassCode", "OperType"})
                if (!read.contains(QLatin1String(c), Qt::CaseInsensitive))
                    shownOnly << QLatin1String(c);
        }
        const QString source = filteredSource(q.span, q.filter, withClass, params, QString(),
                                              withText ? ledgerColumns(rowKeys, tested, withClass) : QStringList(),
                                              estimatesRows, withText, shownOnly);
        // Pages of the material alone are one page with the material's names: they come in the
        // same statement, as a row of their own ahead of the lines (Kind -1), and not in a
        // statement after it (a round trip more than a plain reading of the lines and names).
        if (n == 0)
            params << q.filter.material.trimmed();
        if (!withText)
            return QString();
        const QString lines = QStringLiteral("SELECT ") + keyColumns
            + QStringLiteral("x.Ph AS Kind, x.YP AS YP, x.BillDate AS BillDate, x.DocId AS DocId, x.SubId AS SubId, "
                             "x.BillCode, x.BillNum, x.InOutClassCode, x.OperType, x.Rcv, x.Iss, x.ARcv, x.AIss");
        if (n > 0)
            return lines + source + order;
        return lines + QStringLiteral(", NULL AS MName, NULL AS Model, NULL AS PrimaryUnitName") + source
            + QStringLiteral(" UNION ALL SELECT -1, 0, NULL, 0, 0, '', '', '', '', 0, 0, 0, 0, m.MName, m.model, "
                             "m.primaryunitname FROM Gy_Material m WHERE m.MNumber = ?")
            + order;
    }
    const QString source =
        filteredSource(q.span, q.filter, withClass, params, QString(),
                       withText ? ledgerColumns(q.page, q.filter, withClass) : QStringList(), true, withText);
    if (!withText)
        return QString();
    QString joins;
    const QString names = namesOf(q.page, joins);
    // Every material's: the movement rows are read once, into a table of the statement, and the
    // opening of each page and the span's lines are taken from it (reading the source once per
    // part read each line twice). One opening row per page, also for a page that has only the
    // span's lines (its opening is nothing): the page's names are joined to it alone.
    const QString movements = QStringLiteral("WITH lx AS MATERIALIZED (SELECT ") + keyColumns
        + QStringLiteral("x.Ph, x.YP, x.BillDate, x.DocId, x.SubId, x.BillCode, x.BillNum, x.InOutClassCode, "
                         "x.OperType, x.Rcv, x.Iss, x.ARcv, x.AIss")
        + source + QStringLiteral(") ");
    const QString openings = QStringLiteral("SELECT g.*, ") + names + QStringLiteral(" FROM (SELECT ") + pageKeys
        + QStringLiteral(", 0 AS Kind, 0 AS YP, CAST(NULL AS TIMESTAMP) AS BillDate, 0 AS DocId, 0 AS SubId, "
                         "'' AS BillCode, '' AS BillNum, '' AS InOutClassCode, '' AS OperType, "
                         "SUM(CASE WHEN Ph = 0 THEN Rcv - Iss ELSE 0 END) AS Rcv, 0 AS Iss, "
                         "SUM(CASE WHEN Ph = 0 THEN ARcv - AIss ELSE 0 END) AS ARcv, 0 AS AIss "
                         "FROM lx GROUP BY ")
        + pageKeys + QStringLiteral(") g") + joins;
    const QString lines =
        QStringLiteral("SELECT ") + pageKeys
        + QStringLiteral(
            ", 1, YP, BillDate, DocId, SubId, BillCode, BillNum, InOutClassCode, OperType, "
            "Rcv, Iss, ARcv, AIss, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL FROM lx WHERE Ph = 1");
    return movements + QStringLiteral("SELECT * FROM (") + openings + QStringLiteral(" UNION ALL ") + lines
        + QStringLiteral(") o") + order;
}

// What the text of a ledger's statement follows from: the page keys, whether the span is of
// periods, and of the filter which values are given (their number for the warehouses) and its
// conditions' texts. The values themselves are bound, so ledgers of one shape share one text.
QString ledgerShape(const LedgerQuery& q, bool estimatesRows)
{
    const BalanceFilter& f = q.filter;
    QString shape;
    shape.reserve(64 + f.where.size() + f.listWhere.size());
    shape += QLatin1Char(estimatesRows ? 'p' : 's');
    shape += QLatin1Char(q.span.byPeriods() ? 'p' : 'd');
    shape += f.operatorWarehouses ? QString::number(f.operatorWarehouses->size()) : QStringLiteral("-");
    for (const BalanceKey k : q.page)
        shape += QChar(u'A' + int(k));
    shape += QLatin1Char('|');
    int warehouses = 0;
    for (const QString& w : f.warehouses)
        warehouses += w.trimmed().isEmpty() ? 0 : 1;
    shape += QString::number(warehouses);
    for (const QString* v : {&f.area, &f.batch, &f.material, &f.grade, &f.project, &f.materialClass, &f.inOutClass,
                             &f.operType, &f.billCode})
        shape += QLatin1Char(v->trimmed().isEmpty() ? '0' : '1');
    shape += QLatin1Char('|') + f.where + QChar(u'\0') + f.listWhere;
    return shape;
}

// The ledger's statement with its values in `params`: the text made once a shape (ledgerShape)
// and kept, as the statement it names stays prepared on the connection; a ledger asked for again,
// or of another material, binds its values alone. A shape is a choice of the ledger's dialog, and
// there are few in use.
QString keptLedgerStatement(const Connection& conn, const LedgerQuery& q, bool estimatesRows, QVariantList& params)
{
    static const StatementCache<QString, QString, 64> kept;
    bool made = false;
    const QString& sql = kept.of(conn, ledgerShape(q, estimatesRows), [&] {
        made = true;
        return ledgerStatement(q, estimatesRows, params);
    });
    if (!made)
        ledgerStatement(q, estimatesRows, params, false);
    return sql;
}

// A page's names from the row's columns at `first` on: WhName, MName, Model, PrimaryUnitName,
// MAreaName and GradeName, as namesOf gives them.
void setNames(LedgerPage& page, const Row& r, int first)
{
    page.warehouseName = r.string(first).trimmed();
    page.materialName = r.string(first + 1).trimmed();
    page.model = r.string(first + 2).trimmed();
    page.unit = r.string(first + 3).trimmed();
    page.gradeName = r.string(first + 5).trimmed();
}

// The names of pages read without them: a small statement per page, its keys bound. The keys
// take the type of the codes they meet (PostgreSQL's citext), or a code's index could not
// serve the join and every material would be read for one page's names.
void pageNames(Connection& conn, const QVector<BalanceKey>& keys, QVector<LedgerPage>& pages)
{
    QString joins;
    const QString names = namesOf(keys, joins);
    const QString code = caseBlindTextType(conn, 40);
    QStringList values;
    for (int i = 0; i < keys.size(); ++i)
        values << QStringLiteral("CAST(? AS %1) AS k%2").arg(code).arg(i);
    const QString sql = QStringLiteral("SELECT ") + names + QStringLiteral(" FROM (SELECT ")
        + values.join(QStringLiteral(", ")) + QStringLiteral(") g") + joins;
    for (LedgerPage& page : pages) {
        QVariantList params;
        for (const QString& k : page.key)
            params << k;
        conn.eachRow(sql, params, [&page](const Row& r) { setNames(page, r, 0); });
    }
}

}   // namespace

QVector<LedgerPage> stockLedger(Connection& conn, const LedgerQuery& q)
{
    QVariantList params;
    const QString sql = keptLedgerStatement(conn, q, plannerEstimatesRows(conn), params);
    const int n = int(ledgerRowKeys(q).size());
    const QString material = q.filter.material.trimmed();
    // The rows' columns by position: the row keys, then these (at WhName the material's MName,
    // Model and PrimaryUnitName when they come ahead of the lines).
    enum { Kind, YP, BillDate, DocId, SubId, BillCode, BillNum, InOutClass, OperType, Rcv, Iss, ARcv, AIss, WhName };
    const bool namesApart = oneMaterial(q);
    const auto at = [n](int column) { return n + column; };
    const auto textAt = [](const Row& r, int column) { return r.string(column).trimmed(); };

    QVector<LedgerPage> pages;
    // The material's names of a ledger whose pages are the material alone (its Kind -1 row).
    const bool namesAhead = namesApart && n == 0;
    std::optional<LedgerPage> names;
    double balance = 0, monthIn = 0, monthOut = 0, yearIn = 0, yearOut = 0;
    int month = -1;
    const auto closeMonth = [&](LedgerPage& page) {
        if (month < 0)
            return;
        LedgerLine m;
        m.kind = LedgerLine::MonthTotal;
        m.year = month / 100;
        m.period = month % 100;
        m.receipt = monthIn;
        m.issue = monthOut;
        m.balance = balance;
        page.lines.append(m);
        LedgerLine y = m;
        y.kind = LedgerLine::YearTotal;
        y.receipt = yearIn;
        y.issue = yearOut;
        page.lines.append(y);
        monthIn = monthOut = 0;
    };
    conn.eachRow(sql, params, [&](const Row& r) {
        QStringList key;
        for (int i = 0, column = 0; i < q.page.size(); ++i)
            key << (namesApart && q.page.at(i) == BalanceKey::Material ? material : textAt(r, column++));
        const int kind = r.toInt(at(Kind));
        if (kind < 0) {
            names.emplace();
            names->materialName = textAt(r, at(WhName));
            names->model = textAt(r, at(WhName) + 1);
            names->unit = textAt(r, at(WhName) + 2);
            return;
        }
        if (pages.isEmpty() || pages.last().key != key) {
            if (!pages.isEmpty())
                closeMonth(pages.last());
            LedgerPage page;
            page.key = key;
            if (!namesApart)
                setNames(page, r, at(WhName));
            LedgerLine opening;
            opening.kind = LedgerLine::Opening;
            page.lines.append(opening);
            pages.append(page);
            balance = monthIn = monthOut = yearIn = yearOut = 0;
            month = -1;
        }
        LedgerPage& page = pages.last();
        if (kind == 0) {
            LedgerLine& opening = page.lines.first();
            opening.balance = balance += r.toDouble(at(Rcv)) - r.toDouble(at(Iss));
            opening.assiReceipt += r.toDouble(at(ARcv)) - r.toDouble(at(AIss));
            return;
        }
        const int yp = r.toInt(at(YP));
        if (month < 0) {
            month = 0;
            closeMonth(page);   // the totals of nothing under the opening line
            month = yp;
        } else if (yp != month) {
            closeMonth(page);
            if (yp / 100 != month / 100)
                yearIn = yearOut = 0;   // a span across the year's end starts the next year at nothing
            month = yp;
        }
        LedgerLine l;
        l.kind = LedgerLine::Movement;
        l.year = yp / 100;
        l.period = yp % 100;
        l.date = variantToDate(r.value(at(BillDate)));
        l.documentId = r.toInt64(at(DocId));
        l.lineId = r.toInt64(at(SubId));
        l.billCode = textAt(r, at(BillCode));
        l.billNum = textAt(r, at(BillNum));
        l.inOutClass = textAt(r, at(InOutClass));
        l.operType = textAt(r, at(OperType));
        l.receipt = r.toDouble(at(Rcv));
        l.issue = r.toDouble(at(Iss));
        l.assiReceipt = r.toDouble(at(ARcv));
        l.assiIssue = r.toDouble(at(AIss));
        balance += l.receipt - l.issue;
        l.balance = balance;
        monthIn += l.receipt;
        monthOut += l.issue;
        yearIn += l.receipt;
        yearOut += l.issue;
        page.lines.append(l);
    });
    if (!pages.isEmpty())
        closeMonth(pages.last());
    // A page whose opening is nothing and that moved nothing in the span is no page.
    QVector<LedgerPage> kept;
    for (const LedgerPage& p : pages)
        if (p.lines.size() > 1 || !nothing(p.opening()))
            kept.append(p);
    if (namesAhead && names) {
        for (LedgerPage& p : kept) {
            p.materialName = names->materialName;
            p.model = names->model;
            p.unit = names->unit;
        }
    } else if (namesApart && !namesAhead) {
        pageNames(conn, q.page, kept);
    }
    return kept;
}

}   // namespace qorv
