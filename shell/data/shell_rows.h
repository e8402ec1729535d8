#pragma once

// The rows the shell's windows read and write after the login: the login day's period, the
// role's function rights and the usage log, the main window's title area, the
// display option and the company information. The windows show what these return.
//
//   if (const std::optional<qorv::shell::CompanyTitle> t = qorv::shell::companyTitle(conn)) ...
//
// Every function throws DbError where a statement fails.

#include "platform/db/connection.h"

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QVariant>
#include <QVector>

#include <optional>
#include <utility>

namespace qorv::shell {

// The accounting period holding `day` (the first by year and period); nothing when none does.
std::optional<qint16> periodOf(Connection& conn, const QDate& day);

// Whether the role holds the function right `functionKey`.
bool roleHoldsFunction(Connection& conn, const QString& functionKey, const QString& roleCode);

// The usage log's text of a function (its row's gnms, trimmed); nothing without a row.
std::optional<QString> functionLogText(Connection& conn, const QString& functionKey);

// One row of the usage log, written at the server's time.
struct UsageLogRow
{
    QString operatorCode;
    QString workstation;
    QString workList;
    QString systemName;
    QString netUserName;
    QString state;   // "进入" or "完成"
};
void writeUsageLog(Connection& conn, const UsageLogRow& row);

// The title area of the main window: the company's name, system title and logo.
struct CompanyTitle
{
    QString name;          // trimmed
    QString systemTitle;   // trimmed
    QByteArray logo;
};
std::optional<CompanyTitle> companyTitle(Connection& conn);

// The display option of the general ledger ("cwglifkp").
void setLedgerCardOption(Connection& conn, bool on);

// The company row named `companyName`: its columns dwxtxs, zh, khh (the system title, account
// and bank) and comlog (the logo); empty without one.
RecordSet companyExtras(Connection& conn, const QString& companyName);

// Replaces the account set's company rows by one row, inside the caller's transaction: the row
// named `companyName` held before (else the first) with `values` (column, value) set over it, so
// that every other column keeps what it held. On a server through xt_save_company_info, which
// takes the company window's columns only.
void replaceCompanyInfo(Connection& conn, const QString& companyName,
                        const QVector<std::pair<QString, QVariant>>& values);

}   // namespace qorv::shell
