#include "libs/warehouse/reports/inout_summary_store.h"

#include "platform/compat/numbers.h"
#include "platform/db/bound_values.h"
#include "platform/db/record_set.h"

#include <QHash>
#include <QMap>

#include <cmath>

namespace qorv::stockvale {

namespace {

// The accounting period `n` periods after (before, when negative) year/period, twelve a year.
std::pair<int, int> shifted(int year, int period, int n)
{
    const int at = year * 12 + (period - 1) + n;
    return {at / 12, at % 12 + 1};
}

int yearPeriod(const std::pair<int, int>& p) { return p.first * 100 + p.second; }

// The operator's warehouses (operatorWarehouseCodes()) trimmed as the movements' codes are, each
// once: the codes meet trimmed on both sides, as values bound rather than in a subquery.
QStringList operatorWarehouses(Connection& conn, const QString& operatorCode)
{
    QStringList codes;
    for (QString code : operatorWarehouseCodes(conn, operatorCode)) {
        // TRIM() takes off blanks only.
        while (code.startsWith(QLatin1Char(' ')))
            code.remove(0, 1);
        while (code.endsWith(QLatin1Char(' ')))
            code.chop(1);
        if (!codes.contains(code))
            codes << code;
    }
    return codes;
}

// "`column` IN (?, ...)" over `codes`, bound into `params`; a term no row meets for no code.
QString oneOfCodes(const QString& column, const QStringList& codes, QVariantList& params)
{
    if (codes.isEmpty())
        return QStringLiteral("1 = 0");
    for (const QString& code : codes)
        params << code;
    return column + QStringLiteral(" IN (") + placeholders(int(codes.size())) + QLatin1Char(')');
}

// The conditions every summary puts on the movements, their values bound.
void restrict(Connection& conn, const SummaryConditions& c, BalanceFilter& f)
{
    QStringList terms;
    if (!c.warehouse.trimmed().isEmpty())
        f.warehouses = {c.warehouse.trimmed()};
    f.materialClass = c.materialClass.trimmed();
    f.material = c.material.trimmed();
    if (!c.projectType.trimmed().isEmpty()) {
        terms << QStringLiteral("pj.PrjSortCode LIKE ?");
        f.params << c.projectType.trimmed() + QLatin1Char('%');
    }
    if (!c.project.trimmed().isEmpty()) {
        terms << QStringLiteral("x.PrjCode LIKE ?");
        f.params << c.project.trimmed() + QLatin1Char('%');
    }
    // Only the operator's warehouses, whatever else is asked (the rows' codes are trimmed).
    terms << oneOfCodes(QStringLiteral("x.WhCode"), operatorWarehouses(conn, c.operatorCode), f.params);
    f.where = terms.join(QStringLiteral(" AND "));
}

// The class names by code (trimmed).
QHash<QString, QString> classNames(Connection& conn)
{
    QHash<QString, QString> names;
    conn.eachRow(QStringLiteral("SELECT InOutClassCode, InOutClassName FROM Gy_InOutClass"), {},
                 [&](const Row& r) { names.insert(r.string(0).trimmed(), r.string(1).trimmed()); });
    return names;
}

// One side's columns of a sheet: one per title, the titles in order, each with its codes.
QVector<SummaryColumn> columnsOf(const QMap<QString, QStringList>& byTitle)
{
    QVector<SummaryColumn> out;
    for (auto it = byTitle.cbegin(); it != byTitle.cend(); ++it)
        out.append({it.key() + QStringLiteral("数量"), it.value()});
    return out;
}

}   // namespace

bool negligible(double v) { return std::fabs(v) <= 0.000001; }

QString listingStatement(Connection& conn, SummaryKind kind, const SummaryConditions& c, QVariantList& params)
{
    const QString value =
        kind == SummaryKind::ByType ? QStringLiteral("h.OperType") : QStringLiteral("h.InOutClassCode");
    QString sql =
        QStringLiteral("SELECT DISTINCT TRIM(h.WhCode) AS WhCode, w.WhName, h.InOutFlag AS Flag, "
                       "TRIM(COALESCE(%1, '')) AS V FROM Gy_InOutSub s "
                       "JOIN Gy_InOutMain h ON h.InOutMainID = s.InOutMainID "
                       "LEFT JOIN Gy_Warehouse w ON w.WhCode = h.WhCode "
                       "LEFT JOIN Gy_Material cm ON cm.MNumber = s.MNumber "
                       "LEFT JOIN Gy_Project pj ON pj.PrjCode = h.PrjCode "
                       "WHERE h.WhCode IS NOT NULL AND %2")
            .arg(value, oneOfCodes(QStringLiteral("TRIM(h.WhCode)"), operatorWarehouses(conn, c.operatorCode), params));
    if (c.year != 0) {
        sql += QStringLiteral(" AND h.kjYear = ? AND h.Period >= ? AND h.Period <= ?");
        params << c.year << c.fromPeriod << c.toPeriod;
    }
    const std::pair<const char*, QString> terms[] = {
        {"TRIM(h.WhCode) = ?", c.warehouse.trimmed()},
        {"cm.InvSortCode LIKE ?",
         c.materialClass.trimmed().isEmpty() ? QString() : c.materialClass.trimmed() + QLatin1Char('%')},
        {"TRIM(s.MNumber) = ?", c.material.trimmed()},
        {"pj.PrjSortCode LIKE ?",
         c.projectType.trimmed().isEmpty() ? QString() : c.projectType.trimmed() + QLatin1Char('%')},
        {"TRIM(COALESCE(h.PrjCode, '')) LIKE ?",
         c.project.trimmed().isEmpty() ? QString() : c.project.trimmed() + QLatin1Char('%')}};
    for (const auto& [term, v] : terms)
        if (!v.isEmpty()) {
            sql += QStringLiteral(" AND ") + QLatin1String(term);
            params << v;
        }
    return sql;
}

PeriodText readPeriod(const QString& text)
{
    const QString t = text.trimmed();
    return {int(Val(t.left(4))), int(Val(t.mid(5)))};
}

QString noReceiptClassTitle(SummaryKind kind)
{
    return kind == SummaryKind::ByType ? QStringLiteral("无业务类型数量") : QStringLiteral("无入库类别数量");
}

QString noIssueClassTitle(SummaryKind kind)
{
    return kind == SummaryKind::ByType ? QStringLiteral("无业务类型数量") : QStringLiteral("无出库类别数量");
}

BalanceQuery summaryQuery(Connection& conn, SummaryKind kind, const SummaryConditions& c)
{
    BalanceQuery q;
    q.keys = {BalanceKey::Warehouse, BalanceKey::Material};
    if (kind == SummaryKind::Balance)
        q.keys << BalanceKey::Grade;
    q.split = kind == SummaryKind::ByType ? BalanceKey::OperType : BalanceKey::InOutClass;
    q.span = BalanceSpan::periods(c.year, c.fromPeriod, c.toPeriod);
    restrict(conn, c, q.filter);
    // The balance summary's movements leave out the documents another function made (a
    // material issue's direct receipts); the opening is the whole stock all the same.
    if (kind == SummaryKind::Balance)
        q.filter.where += QStringLiteral(" AND (x.Ph = 0 OR x.DcFlag IN ('', '0'))");
    return q;
}

QVector<SummarySheet> inOutSummary(Connection& conn, SummaryKind kind, const SummaryConditions& c)
{
    const QVector<BalanceRow> rows = stockBalance(conn, summaryQuery(conn, kind, c));
    const QHash<QString, QString> names = kind == SummaryKind::ByType ? QHash<QString, QString>() : classNames(conn);
    // The title a split value goes to: the class's name (a class code without a name, and no
    // class, go to the no-class column), or the business type itself.
    const auto titleOf = [&](const QString& value) {
        return kind == SummaryKind::ByType ? value.trimmed() : names.value(value.trimmed());
    };
    // One class name or business type asked for: only its movements count. The opening stays
    // the whole stock, so the closing is the stock after that class's movements alone.
    const QString only = kind == SummaryKind::ByClass ? c.inOutClassName.trimmed()
        : kind == SummaryKind::ByType                 ? c.operType.trimmed()
                                                      : QString();
    using Split = QMap<QString, std::pair<double, double>>;
    const auto kept = [&](const BalanceRow& r) {
        if (only.isEmpty())
            return r.split;
        Split out;
        for (auto it = r.split.cbegin(); it != r.split.cend(); ++it)
            if (titleOf(it.key()) == only)
                out.insert(it.key(), *it);
        return out;
    };
    // The class and business-type summaries show the materials that moved; the balance every
    // material with stock or movement.
    QVector<std::pair<const BalanceRow*, Split>> shown;
    for (const BalanceRow& r : rows) {
        Split split = kept(r);
        if (kind != SummaryKind::Balance && split.isEmpty())
            continue;
        shown.append({&r, std::move(split)});
    }

    // The sheets in warehouse order: those the documents list and those with figures.
    QMap<QString, QString> warehouses;
    for (const auto& [r, split] : shown)
        warehouses.insert(r->key.at(0), r->warehouseName);
    struct Listed
    {
        QString warehouse, value;
        bool receipt;
    };
    QVector<Listed> listed;
    QVariantList params;
    conn.eachRow(listingStatement(conn, kind, c, params), params, [&](const Row& r) {
        const QString wh = r.string("WhCode").trimmed();
        if (!warehouses.contains(wh))
            warehouses.insert(wh, r.string("WhName").trimmed());
        listed.append({wh, r.string("V").trimmed(), r.toInt("Flag") == 1});
    });
    // The business types are the columns of every sheet: those of every document, wherever.
    if (kind == SummaryKind::ByType) {
        QVector<Listed> types;
        conn.eachRow(QStringLiteral("SELECT DISTINCT h.InOutFlag AS Flag, TRIM(h.OperType) AS V FROM Gy_InOutMain h "
                                    "WHERE TRIM(COALESCE(h.OperType, '')) <> ''"),
                     {}, [&](const Row& r) {
                         types.append({QString(), r.string("V").trimmed(), r.toInt("Flag") == 1});
                     });
        listed = types;
    }
    QVector<SummarySheet> sheets;
    QHash<QString, int> sheetOf;
    for (auto it = warehouses.cbegin(); it != warehouses.cend(); ++it) {
        sheetOf.insert(it.key(), int(sheets.size()));
        sheets.append({it.key(), it.value(), {}, {}, {}});
    }
    QVector<QMap<QString, QStringList>> receiptTitles(sheets.size()), issueTitles(sheets.size());
    const auto addTitle = [&](int s, const QString& value, bool receipt) {
        const QString title = titleOf(value);
        if (title.isEmpty())
            return;
        QMap<QString, QStringList>& side = receipt ? receiptTitles[s] : issueTitles[s];
        if (!side.value(title).contains(value))
            side[title] << value;
    };
    for (const Listed& l : listed)
        for (int s = 0; s < sheets.size(); ++s)
            if (l.warehouse.isEmpty() || l.warehouse == sheets.at(s).warehouse)
                addTitle(s, l.value, l.receipt);
    for (const auto& [r, split] : shown) {
        const int s = sheetOf.value(r->key.at(0));
        for (auto it = split.cbegin(); it != split.cend(); ++it) {
            if (!negligible(it->first))
                addTitle(s, it.key(), true);
            if (!negligible(it->second))
                addTitle(s, it.key(), false);
        }
    }
    for (int s = 0; s < sheets.size(); ++s) {
        sheets[s].receiptColumns = columnsOf(receiptTitles.at(s));
        sheets[s].issueColumns = columnsOf(issueTitles.at(s));
    }
    for (const auto& [r, split] : shown) {
        SummarySheet& sheet = sheets[sheetOf.value(r->key.at(0))];
        SummaryLine line;
        line.material = r->key.at(1);
        line.grade = kind == SummaryKind::Balance ? r->gradeName : QString();
        line.name = r->materialName;
        line.model = r->model;
        line.unit = r->unit;
        line.opening = kind == SummaryKind::ByClass ? 0 : r->figures.opening;
        line.receipts.fill(0, sheet.receiptColumns.size() + 1);
        line.issues.fill(0, sheet.issueColumns.size() + 1);
        // Every split value adds into its column: equal titles add up, nothing is overwritten.
        for (auto it = split.cbegin(); it != split.cend(); ++it) {
            const auto columnOf = [&](const QVector<SummaryColumn>& cols) {
                for (int i = 0; i < cols.size(); ++i)
                    if (cols.at(i).codes.contains(it.key()))
                        return i;
                return int(cols.size());   // the no-class column
            };
            line.receipts[columnOf(sheet.receiptColumns)] += it->first;
            line.issues[columnOf(sheet.issueColumns)] += it->second;
            line.receiptTotal += it->first;
            line.issueTotal += it->second;
        }
        sheet.lines.append(line);
    }
    return sheets;
}

double sharePercent(double part, double whole) { return whole == 0 ? 0 : part * 100 / whole; }

QString comparisonStatement(Connection& conn, const SummaryConditions& c, QVariantList& params)
{
    const int span = c.toPeriod - c.fromPeriod;
    const int cur0 = yearPeriod({c.year, c.fromPeriod}), cur1 = yearPeriod({c.year, c.toPeriod});
    const auto preStart = shifted(c.year, c.fromPeriod, -(span + 1));
    const int pre0 = yearPeriod(preStart), pre1 = yearPeriod(shifted(c.year, c.toPeriod, -(span + 1)));
    const int same0 = yearPeriod({c.year - 1, c.fromPeriod}), same1 = yearPeriod({c.year - 1, c.toPeriod});

    // The receipts and issues per material and period over the days that hold all three spans
    // (with a margin for documents dated outside their period), the spans picked by period.
    BalanceQuery q;
    q.keys = {BalanceKey::Material};
    q.split = BalanceKey::Period;
    const QDate first = QDate(std::min(preStart.first, c.year - 1), 1, 1).addMonths(-3);
    q.span = BalanceSpan::days(first, QDate(c.year, 12, 31).addMonths(3));
    restrict(conn, c, q.filter);
    q.filter.where =
        QStringLiteral("(x.YP BETWEEN ? AND ? OR x.YP BETWEEN ? AND ? OR x.YP BETWEEN ? AND ?) AND ") + q.filter.where;
    q.filter.params = QVariantList {cur0, cur1, pre0, pre1, same0, same1} + q.filter.params;

    const auto in = [&params](int from, int to, const char* figure, const char* as) {
        params << from << to;
        return QStringLiteral("SUM(CASE WHEN t.s BETWEEN ? AND ? THEN t.%1 ELSE 0 END) AS %2")
            .arg(QLatin1String(figure), QLatin1String(as));
    };
    QStringList sums {in(cur0, cur1, "Receipts", "CurInQuan"),    in(cur0, cur1, "Issues", "CurOutQuan"),
                      in(pre0, pre1, "Receipts", "PreInQuan"),    in(pre0, pre1, "Issues", "PreOutQuan"),
                      in(same0, same1, "Receipts", "SameInQuan"), in(same0, same1, "Issues", "SameOutQuan")};
    const QString inner = balanceStatement(q, params);
    return QStringLiteral("SELECT c.* FROM (SELECT t.k0 AS mnumber, MAX(t.MName) AS mname, MAX(t.Model) AS Model, "
                          "MAX(t.PrimaryUnitName) AS primaryunitname, ")
        + sums.join(QStringLiteral(", ")) + QStringLiteral(" FROM (") + inner
        + QStringLiteral(") t GROUP BY t.k0) c WHERE ABS(c.CurInQuan) + ABS(c.CurOutQuan) + ABS(c.PreInQuan) "
                         "+ ABS(c.PreOutQuan) + ABS(c.SameInQuan) + ABS(c.SameOutQuan) > 0.000001 ORDER BY c.mnumber");
}

}   // namespace qorv::stockvale
