#include "sysadmin/console/console_data.h"

#include "database/account/operator_roles.h"
#include "platform/compat/dates.h"
#include "platform/db/transaction.h"
#include "sysadmin/accounts/keepdesk.h"

#include <QSet>

namespace qorv::keepdesk {

namespace {

QString trimmed(const Row& row, const char* column) { return row.string(QString::fromLatin1(column)).trimmed(); }

QString dateTimeCell(const Row& row, const char* column)
{
    const QString name = QString::fromLatin1(column);
    if (row.isNull(name))
        return {};
    const QDateTime at = row.dateTime(name);
    return at.isValid() ? dateTimeText(at) : row.string(name).trimmed();
}

// The closing flags of the sections, set on the periods before the start month.
const char* const kClosingFlags[] = {"cwzzjzbz", "Xsjzbz",   "Gdzcjzbz", "Kfjzbz", "chhsjzbz", "PMjzbz",
                                     "CgJzbz",   "CaskJzbz", "ArJzbz",   "ApJzbz", "CbJzbz"};

}   // namespace

// ---------------------------------------------------------------- list

QList<AccountSetEntry> listAccountSets(Connection& sys, ServerAdmin& admin)
{
    return listAccountSets(sys, admin.databases());
}

QList<AccountSetEntry> listAccountSets(Connection& sys, const QStringList& serverDatabases)
{
    QSet<QString> existing;
    for (const QString& name : serverDatabases)
        existing.insert(name.trimmed().toLower());

    QList<AccountSetEntry> sets;
    const RecordSet rows = sys.query(QStringLiteral("SELECT * FROM KeepSystem_DataBases"));
    for (const Row& row : rows) {
        AccountSetEntry e;
        e.database = row.string(QStringLiteral("DataBasesName"));
        if (!existing.contains(e.database.trimmed().toLower()))
            continue;
        e.number = row.string(QStringLiteral("Number"));
        e.name = row.string(QStringLiteral("CountingRoomName"));
        e.newDate = dateTimeCell(row, "NewDate");
        e.backupDate = dateTimeCell(row, "BackupDate");
        e.server = trimmed(row, "ServerName");
        e.databaseType = trimmed(row, "DatabaseType");
        e.enabled = trimmed(row, "YNuse") == QLatin1String("1");
        sets.append(e);
    }
    return sets;
}

Connection openAccountSet(const QString& database) { return connectServer()->open(database.trimmed()); }

void dropAccountSet(ServerAdmin& admin, const QString& database)
{
    {
        Connection acc = admin.open(database);
        if (account::operatorLoginsKept(acc))
            account::dropAccountSetLogins(acc);
    }
    admin.dropDatabase(database);
}

// ---------------------------------------------------------------- enabling

SystemRowState readSystemRow(Connection& sys, const QString& database)
{
    SystemRowState state;
    const RecordSet rows =
        sys.query(QStringLiteral("SELECT YNuse, CoName, filepath FROM KeepSystem_DataBases WHERE DataBasesName = ?"),
                  {database.trimmed()}, 1);
    if (rows.isEmpty())
        return state;
    const Row row = rows.first();
    state.exists = true;
    state.enabled = trimmed(row, "YNuse") == QLatin1String("1");
    state.companyName = trimmed(row, "CoName");
    state.filepath = trimmed(row, "filepath");
    return state;
}

int periodCount(Connection& account) { return account.scalar(QStringLiteral("SELECT COUNT(*) FROM Gy_kjrlb")).toInt(); }

void markEnabled(Connection& sys, const QString& database)
{
    sys.exec(QStringLiteral("UPDATE KeepSystem_DataBases SET YNuse = '1' WHERE DataBasesName = ?"),
             {database.trimmed()});
}

QString enableRefusalText(EnableRefusal refusal)
{
    switch (refusal) {
    case EnableRefusal::None: break;
    case EnableRefusal::AlreadyEnabled: return QStringLiteral("帐套已经在使用! ");
    case EnableRefusal::NoCompanyName: return QStringLiteral("帐套设置公司名称错误,帐套不能被启用! ");
    case EnableRefusal::NotTwelvePeriods: return QStringLiteral("帐套设置错误,帐套不能被启用! ");
    }
    return {};
}

EnableRefusal enableAccountSet(Connection& sys, const QString& database)
{
    Transaction tx(sys);
    const RecordSet rows = sys.lockForUpdate(
        QStringLiteral("SELECT YNuse, CoName FROM KeepSystem_DataBases WHERE DataBasesName = ?"), {database.trimmed()});
    const bool enabled = !rows.isEmpty() && trimmed(rows.first(), "YNuse") == QLatin1String("1");
    if (enabled)
        return EnableRefusal::AlreadyEnabled;
    if (rows.isEmpty() || trimmed(rows.first(), "CoName").isEmpty())
        return EnableRefusal::NoCompanyName;
    {
        Connection account = openAccountSet(database);
        if (periodCount(account) != 12)
            return EnableRefusal::NotTwelvePeriods;
    }
    markEnabled(sys, database);
    tx.commit();
    return EnableRefusal::None;
}

// ---------------------------------------------------------------- calendar

QDate periodEnd(const QDate& start, const std::optional<QDate>& nextStart)
{
    if (nextStart)
        return nextStart->addDays(-1);
    return start.addMonths(1).addDays(-1);
}

QList<PeriodRow> yearPeriods(int year, const QList<QDate>& starts, int startMonth)
{
    QList<PeriodRow> rows;
    for (int i = 0; i < starts.size(); ++i) {
        PeriodRow r;
        r.year = year;
        r.period = i + 1;
        r.start = starts.at(i);
        r.end = periodEnd(r.start, i + 1 < starts.size() ? std::optional<QDate>(starts.at(i + 1)) : std::nullopt);
        r.closed = startMonth > r.period;
        r.begin = startMonth == r.period;
        rows.append(r);
    }
    return rows;
}

QList<QDate> naturalYearStarts(int year)
{
    QList<QDate> starts;
    for (int m = 1; m <= 12; ++m)
        starts.append(QDate(year, m, 1));
    return starts;
}

namespace {

void insertPeriods(Connection& account, const QList<PeriodRow>& rows)
{
    QString flags;
    QString marks;
    for (const char* flag : kClosingFlags) {
        flags += QStringLiteral(", ") + QString::fromLatin1(flag);
        marks += QStringLiteral(", ?");
    }
    const QString sql = QStringLiteral("INSERT INTO Gy_kjrlb (KjYear, Period, qsrq, zzrq") + flags
        + QStringLiteral(", beginflag) VALUES (?, ?, ?, ?") + marks + QStringLiteral(", ?)");
    for (const PeriodRow& r : rows) {
        QVariantList params {r.year, r.period, r.start, r.end};
        for (size_t i = 0; i < std::size(kClosingFlags); ++i)
            params.append(r.closed ? 1 : 0);
        params.append(r.begin ? 1 : 0);
        account.exec(sql, params);
    }
}

void requireTwelveDates(const QList<QDate>& starts)
{
    if (starts.size() != 12)
        throw DbError(DbError::Other, QStringLiteral("会计期间必须为12期"));
    for (int i = 0; i < starts.size(); ++i)
        if (!starts.at(i).isValid())
            throw DbError(DbError::Other, QStringLiteral("第%1期的开始日期无效").arg(i + 1));
}

}   // namespace

// ---------------------------------------------------------------- parameters

AccountSetParameters loadParameters(Connection& sys, Connection& account, const QString& database)
{
    AccountSetParameters p;
    const RecordSet rows = sys.query(QStringLiteral("SELECT * FROM KeepSystem_DataBases WHERE DataBasesName = ?"),
                                     {database.trimmed()}, 1);
    if (!rows.isEmpty()) {
        const Row row = rows.first();
        p.rowExists = true;
        for (int i = 0; i < companyColumns().size(); ++i)
            p.company[i] = row.string(companyColumns().at(i)).trimmed();
        const int month = row.isNull(QStringLiteral("qsqj")) ? 0 : row.toInt(QStringLiteral("qsqj"));
        p.startMonth = month >= 1 && month <= 12 ? month : 1;
        p.enabled = trimmed(row, "YNuse") == QLatin1String("1");
    }

    const RecordSet periods =
        account.query(QStringLiteral("SELECT KjYear, qsrq FROM Gy_kjrlb ORDER BY KjYear, Period"), {}, 12);
    for (const Row& row : periods) {
        if (p.starts.isEmpty())
            p.calendarYear = row.toInt(QStringLiteral("KjYear"));
        p.starts.append(row.date(QStringLiteral("qsrq")));
    }

    const RecordSet options =
        account.query(QStringLiteral("SELECT ItemCode, ItemValue FROM Gy_AccInformation WHERE SystemCode = 'Cwzz'"));
    for (const Row& row : options) {
        const QString code = trimmed(row, "ItemCode").toLower();
        bool ok = false;
        const int value = row.string(QStringLiteral("ItemValue")).trimmed().toInt(&ok);
        if (!ok)
            continue;
        if (code == QLatin1String("cwdjxsws"))
            p.priceDecimals = value;
        else if (code == QLatin1String("cwjexsws"))
            p.amountDecimals = value;
        else if (code == QLatin1String("cwslxsws"))
            p.quantityDecimals = value;
    }
    return p;
}

void saveParameters(Connection& sys, Connection& account, const QString& database, const ParametersToSave& values)
{
    requireTwelveDates(values.starts);
    QVariantList company;
    for (const QString& text : values.company)
        company.append(text.trimmed());

    // Both databases are written before either is committed, so a failure in
    // one leaves both as they were.
    Transaction sysTx(sys);
    QString set;
    for (const QString& column : companyColumns())
        set += column + QStringLiteral(" = ?, ");
    QVariantList sysParams = company;
    sysParams << values.startMonth << database.trimmed();
    sys.exec(QStringLiteral("UPDATE KeepSystem_DataBases SET ") + set
                 + QStringLiteral("qsqj = ? WHERE DataBasesName = ?"),
             sysParams);

    Transaction accTx(account);
    account.exec(QStringLiteral("DELETE FROM Gy_kjrlb"));

    // The company row keeps what other windows store in it (logo, bank
    // account, display name); only the columns of this dialog change.
    QVariantList companyParams = company;
    companyParams << values.startMonth;
    const int companyRows = account.scalar(QStringLiteral("SELECT COUNT(*) FROM GY_CompanyInfo")).toInt();
    if (companyRows > 0) {
        account.exec(QStringLiteral("UPDATE GY_CompanyInfo SET ") + set + QStringLiteral("qsqj = ?"), companyParams);
    } else {
        account.exec(QStringLiteral("INSERT INTO GY_CompanyInfo (") + companyColumns().join(QStringLiteral(", "))
                         + QStringLiteral(", qsqj) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                     companyParams);
    }
    account.exec(QStringLiteral("UPDATE Gy_AccInformation SET ItemValue = '1' WHERE ItemCode = 'gy_AssiUnit'"));

    insertPeriods(account, yearPeriods(values.startYear, values.starts, values.startMonth));

    const struct
    {
        const char* item;
        int value;
    } decimals[] = {
        {"cwdjxsws", values.priceDecimals}, {"cwjexsws", values.amountDecimals}, {"cwslxsws", values.quantityDecimals}};
    for (const auto& d : decimals)
        account.exec(QStringLiteral("UPDATE Gy_AccInformation SET ItemValue = ? WHERE SystemCode = 'Cwzz' AND "
                                    "ItemCode = ?"),
                     {QString::number(d.value), QString::fromLatin1(d.item)});

    accTx.commit();
    sysTx.commit();
}

void resetDocumentCounters(Connection& account) { account.exec(QStringLiteral("UPDATE Gy_Maxnum SET NowNumber = 1")); }

// ---------------------------------------------------------------- next year

NextYearProposal proposeNextYear(Connection& account)
{
    NextYearProposal p;
    for (int i = 0; i < 12; ++i)
        p.starts.append(QDate());
    const RecordSet rows =
        account.query(QStringLiteral("SELECT KjYear, qsrq FROM Gy_kjrlb ORDER BY qsrq DESC"), {}, 12);
    for (int i = 0; i < rows.count(); ++i) {
        const Row row = rows.row(i);
        p.year = row.toInt(QStringLiteral("KjYear")) + 1;
        p.starts[11 - i] = row.date(QStringLiteral("qsrq")).addYears(1);
    }
    return p;
}

void addYear(Connection& account, int year, const QList<QDate>& starts)
{
    requireTwelveDates(starts);
    Transaction tx(account);
    insertPeriods(account, yearPeriods(year, starts, 0));
    tx.commit();
}

}   // namespace qorv::keepdesk
