#include "libs/warehouse/inout_summaries.h"

#include "platform/compat/numbers.h"
#include "platform/db/connection.h"
#include "platform/db/record_set.h"

#include <QDate>
#include <QHash>
#include <QMap>

#include <algorithm>
#include <cmath>

namespace qorv::stockvale {

namespace {

// Within a millionth of a unit of zero is nothing (what a sum that cancels out leaves).
bool nothing(double v) { return std::fabs(v) <= 0.000001; }

// The accounting period `n` periods after (before, when negative) year/period, twelve a year.
std::pair<int, int> shifted(int year, int period, int n)
{
    const int at = year * 12 + (period - 1) + n;
    return {at / 12, at % 12 + 1};
}

int yearPeriod(const std::pair<int, int> &p) { return p.first * 100 + p.second; }

// The conditions every summary puts on the movements, their values bound.
void restrict(const SummaryConditions &c, BalanceFilter &f)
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
    // Only the operator's warehouses, whatever else is asked.
    terms << QStringLiteral("x.WhCode IN (SELECT TRIM(WhCode) FROM KF_V_WhLimit WHERE Czybm = ?)");
    f.params << c.operatorCode.trimmed();
    f.where = terms.join(QStringLiteral(" AND "));
}

// The class names by code (trimmed).
QHash<QString, QString> classNames(Connection &conn)
{
    QHash<QString, QString> names;
    conn.eachRow(QStringLiteral("SELECT InOutClassCode, InOutClassName FROM Gy_InOutClass"), {},
                 [&](const Row &r) { names.insert(r.string(0).trimmed(), r.string(1).trimmed()); });
    return names;
}

// One side's columns of a sheet: one per title, the titles in order, each with its codes.
QVector<SummaryColumn> columnsOf(const QMap<QString, QStringList> &byTitle)
{
    QVector<SummaryColumn> out;
    for (auto it = byTitle.cbegin(); it != byTitle.cend(); ++it)
        out.append({it.key() + QStringLiteral("数量"), it.value()});
    return out;
}

} // namespace

PeriodText readPeriod(const QString &text)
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

BalanceQuery summaryQuery(SummaryKind kind, const SummaryConditions &c)
{
    BalanceQuery q;
    q.keys = {BalanceKey::Warehouse, BalanceKey::Material};
    if (kind == SummaryKind::Balance)
        q.keys << BalanceKey::Grade;
    q.split = kind == SummaryKind::ByType ? BalanceKey::OperType : BalanceKey::InOutClass;
    q.span = BalanceSpan::periods(c.year, c.fromPeriod, c.toPeriod);
    restrict(c, q.filter);
    return q;
}

QVector<SummarySheet> inOutSummary(Connection &conn, SummaryKind kind, const SummaryConditions &c)
{
    const QVector<BalanceRow> rows = stockBalance(conn, summaryQuery(kind, c));
    const QHash<QString, QString> names = kind == SummaryKind::ByType ? QHash<QString, QString>() : classNames(conn);
    // The title a split value goes to: the class's name (a class code without a name, and no
    // class, go to the no-class column), or the business type itself.
    const auto titleOf = [&](const QString &value) {
        return kind == SummaryKind::ByType ? value.trimmed() : names.value(value.trimmed());
    };
    // One class name or business type asked for: only its movements count. The opening stays
    // the whole stock, so the closing is the stock after that class's movements alone.
    const QString only = kind == SummaryKind::ByClass  ? c.inOutClassName.trimmed()
                         : kind == SummaryKind::ByType ? c.operType.trimmed()
                                                       : QString();
    using Split = QMap<QString, std::pair<double, double>>;
    const auto kept = [&](const BalanceRow &r) {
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
    QVector<std::pair<const BalanceRow *, Split>> shown;
    for (const BalanceRow &r : rows) {
        Split split = kept(r);
        if (kind != SummaryKind::Balance && split.isEmpty())
            continue;
        shown.append({&r, std::move(split)});
    }

    QVector<SummarySheet> sheets;
    QHash<QString, int> sheetOf;
    QVector<QMap<QString, QStringList>> receiptTitles, issueTitles;
    for (const auto &[r, split] : shown) {
        if (!sheetOf.contains(r->key.at(0))) {
            sheetOf.insert(r->key.at(0), int(sheets.size()));
            sheets.append({r->key.at(0), r->warehouseName, {}, {}, {}});
            receiptTitles.append(QMap<QString, QStringList>());
            issueTitles.append(QMap<QString, QStringList>());
        }
        const int s = sheetOf.value(r->key.at(0));
        for (auto it = split.cbegin(); it != split.cend(); ++it) {
            const QString title = titleOf(it.key());
            if (title.isEmpty())
                continue;
            if (!nothing(it->first) && !receiptTitles.at(s).value(title).contains(it.key()))
                receiptTitles[s][title] << it.key();
            if (!nothing(it->second) && !issueTitles.at(s).value(title).contains(it.key()))
                issueTitles[s][title] << it.key();
        }
    }
    for (int s = 0; s < sheets.size(); ++s) {
        sheets[s].receiptColumns = columnsOf(receiptTitles.at(s));
        sheets[s].issueColumns = columnsOf(issueTitles.at(s));
    }
    for (const auto &[r, split] : shown) {
        SummarySheet &sheet = sheets[sheetOf.value(r->key.at(0))];
        SummaryLine line;
        line.material = r->key.at(1);
        line.grade = kind == SummaryKind::Balance ? r->key.at(2) : QString();
        line.name = r->materialName;
        line.model = r->model;
        line.unit = r->unit;
        line.opening = kind == SummaryKind::ByClass ? 0 : r->figures.opening;
        line.receipts.fill(0, sheet.receiptColumns.size() + 1);
        line.issues.fill(0, sheet.issueColumns.size() + 1);
        // Every split value adds into its column: equal titles add up, nothing is overwritten.
        for (auto it = split.cbegin(); it != split.cend(); ++it) {
            const auto columnOf = [&](const QVector<SummaryColumn> &cols) {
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

bool ComparisonRow::isNothing() const
{
    return nothing(curIn) && nothing(curOut) && nothing(preIn) && nothing(preOut) && nothing(sameIn)
        && nothing(sameOut);
}

double sharePercent(double part, double whole)
{
    return whole == 0 ? 0 : part * 100 / whole;
}

QVector<ComparisonRow> inOutComparison(Connection &conn, const SummaryConditions &c)
{
    const int span = c.toPeriod - c.fromPeriod;
    const int cur0 = yearPeriod({c.year, c.fromPeriod}), cur1 = yearPeriod({c.year, c.toPeriod});
    const auto preStart = shifted(c.year, c.fromPeriod, -(span + 1));
    const int pre0 = yearPeriod(preStart), pre1 = yearPeriod(shifted(c.year, c.toPeriod, -(span + 1)));
    const int same0 = yearPeriod({c.year - 1, c.fromPeriod}), same1 = yearPeriod({c.year - 1, c.toPeriod});

    // One grouped statement: the receipts and issues per material and period over the days that
    // hold all three spans (with a margin for documents dated outside their period), the three
    // spans picked by their periods.
    BalanceQuery q;
    q.keys = {BalanceKey::Material};
    q.split = BalanceKey::Period;
    const QDate first = QDate(std::min(preStart.first, c.year - 1), 1, 1).addMonths(-3);
    q.span = BalanceSpan::days(first, QDate(c.year, 12, 31).addMonths(3));
    SummaryConditions rest = c;
    restrict(rest, q.filter);
    q.filter.where = QStringLiteral("(x.YP BETWEEN ? AND ? OR x.YP BETWEEN ? AND ? OR x.YP BETWEEN ? AND ?) AND ")
        + q.filter.where;
    q.filter.params = QVariantList{cur0, cur1, pre0, pre1, same0, same1} + q.filter.params;

    QVector<ComparisonRow> out;
    for (const BalanceRow &r : stockBalance(conn, q)) {
        ComparisonRow row;
        row.material = r.key.at(0);
        row.name = r.materialName;
        row.model = r.model;
        row.unit = r.unit;
        for (auto it = r.split.cbegin(); it != r.split.cend(); ++it) {
            const int yp = it.key().toInt();
            if (yp >= cur0 && yp <= cur1) {
                row.curIn += it->first;
                row.curOut += it->second;
            }
            if (yp >= pre0 && yp <= pre1) {
                row.preIn += it->first;
                row.preOut += it->second;
            }
            if (yp >= same0 && yp <= same1) {
                row.sameIn += it->first;
                row.sameOut += it->second;
            }
        }
        if (!row.isNothing())
            out.append(row);
    }
    return out;
}

} // namespace qorv::stockvale
