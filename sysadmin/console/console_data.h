#pragma once

// The account-set work behind Keepdesk's main window and its dialogs, apart
// from the windows: the list of account sets, the checks before enabling one,
// the parameters of an account set (company, first-year calendar, decimals),
// the periods of the next year and the base-data import.
//
//   using namespace qorv::keepdesk;
//   QList<AccountSetEntry> sets = listAccountSets(SystemConnection(), *connectServer());
//   Connection acc = openAccountSet("DB2012061795");          // with the session's login
//   AccountSetParameters p = loadParameters(SystemConnection(), acc, "DB2012061795");
//   p.company[0] = "某印刷厂";
//   saveParameters(SystemConnection(), acc, "DB2012061795", p);   // all or nothing per database
//
// Every value reaches the database as a bound parameter. Writes are one
// transaction per database and throw DbError when anything fails, with
// nothing changed in that database.

#include "platform/admin/server_admin.h"
#include "platform/db/connection.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

namespace qorv::keepdesk {

// ---------------------------------------------------------------- list

// One line of the account-set list.
struct AccountSetEntry
{
    QString number;         // Number
    QString name;           // CountingRoomName
    QString database;       // DataBasesName, the line's key
    QString newDate;        // NewDate as date-time text
    QString backupDate;     // BackupDate, empty when null
    QString server;         // ServerName, trimmed
    QString databaseType;   // DatabaseType, trimmed
    bool enabled = false;   // YNuse = "1"
};

// The rows of KeepSystem_DataBases whose database exists on the server, in
// the order the system database returns them. Throws DbError.
QList<AccountSetEntry> listAccountSets(Connection& sys, ServerAdmin& admin);
// The same from an explicit list of the server's databases (names compared
// without regard to case).
QList<AccountSetEntry> listAccountSets(Connection& sys, const QStringList& serverDatabases);

// Opens an account set's database with the server login of the session (as
// the administration session opens it). Throws DbError.
Connection openAccountSet(const QString& database);

// Drops an account set's database, and first its operators' own logins on the
// server (they open nothing else). Throws DbError.
void dropAccountSet(ServerAdmin& admin, const QString& database);

// ---------------------------------------------------------------- enabling

// Why an account set may not be enabled.
enum class EnableRefusal {
    None,
    AlreadyEnabled,    // YNuse is "1"
    NoCompanyName,     // CoName empty
    NotTwelvePeriods   // Gy_kjrlb does not hold exactly twelve rows
};
// The state of the system row: enabled, company name. Throws DbError.
struct SystemRowState
{
    bool exists = false;
    bool enabled = false;
    QString companyName;   // trimmed
    QString filepath;      // trimmed
};
SystemRowState readSystemRow(Connection& sys, const QString& database);
// The number of rows of the account set's calendar.
int periodCount(Connection& account);
// Sets YNuse to "1".
void markEnabled(Connection& sys, const QString& database);
// What 启用 says of a refusal ("帐套已经在使用! " …); empty for None.
QString enableRefusalText(EnableRefusal refusal);
// 启用 of `database` without its question: refused when it is enabled already, its system row
// names no company or its calendar (read with the session's login) does not hold twelve periods;
// otherwise marked enabled. The row is read locked and written in one transaction, so a set
// enabled meanwhile is refused as enabled. Throws DbError, with nothing changed.
EnableRefusal enableAccountSet(Connection& sys, const QString& database);

// ---------------------------------------------------------------- calendar

// One period of a calendar as written to Gy_kjrlb.
struct PeriodRow
{
    int year = 0;
    int period = 0;
    QDate start;
    QDate end;
    bool closed = false;   // the closing flags of the sections (periods before the start month)
    bool begin = false;    // beginflag: the start period
};

// The last day of a period: the day before the next period's start, or for
// the last one, one calendar month after its start less a day.
QDate periodEnd(const QDate& start, const std::optional<QDate>& nextStart);
// The periods of a year from twelve start dates; `startMonth` 0 sets no
// closing or start flags (later years).
QList<PeriodRow> yearPeriods(int year, const QList<QDate>& starts, int startMonth);
// Starts on the first day of months 1 to 12 of `year`.
QList<QDate> naturalYearStarts(int year);

// ---------------------------------------------------------------- parameters

struct AccountSetParameters
{
    bool rowExists = false;
    bool enabled = false;
    std::array<QString, 10> company;   // in the order of companyColumns()
    int startMonth = 1;
    int calendarYear = 0;       // 0: no stored calendar
    QList<QDate> starts;        // the stored starts (up to twelve), empty without a calendar
    int priceDecimals = 1;      // cwdjxsws
    int amountDecimals = 1;     // cwjexsws
    int quantityDecimals = 1;   // cwslxsws
};

// Reads what the parameters dialog shows. Throws DbError.
AccountSetParameters loadParameters(Connection& sys, Connection& account, const QString& database);

// What the parameters dialog saves.
struct ParametersToSave
{
    std::array<QString, 10> company;   // trimmed here
    int startYear = 0;
    int startMonth = 1;
    QList<QDate> starts;   // twelve
    int priceDecimals = 1;
    int amountDecimals = 1;
    int quantityDecimals = 1;
};

// Writes the company data into the system row and the account set, replaces
// the calendar by the twelve periods of the start year and writes the
// decimals. One transaction in each database; throws DbError (nothing of that
// database changed) on failure.
void saveParameters(Connection& sys, Connection& account, const QString& database, const ParametersToSave& values);

// Restarts every document counter at 1. Throws DbError.
void resetDocumentCounters(Connection& account);

// ---------------------------------------------------------------- next year

// The periods proposed for the year after the latest twelve: `year` of the
// twelfth latest period + 1, and starts one calendar year after the stored
// ones, period 1 first. With fewer than twelve stored periods the earlier
// starts are missing (invalid dates); without any, year is 0.
struct NextYearProposal
{
    int year = 0;
    QList<QDate> starts;   // twelve entries; invalid where there is nothing to propose
};
NextYearProposal proposeNextYear(Connection& account);

// Adds the twelve periods of `year` in one transaction. Throws DbError.
void addYear(Connection& account, int year, const QList<QDate>& starts);

}   // namespace qorv::keepdesk
