#pragma once

// The account set's calendar and options as a library reads them at its
// start-up: the period of a date (Gy_kjrlb), the standard currency
// (Gy_ForeignCurrency) and the option rows of Gy_AccInformation.
//
//   if (const auto p = qorv::PeriodOfDate(conn, loginDate)) period = *p;
//   for (const qorv::AccountOption& o : qorv::FinanceOptions(conn)) ...

#include <QDate>
#include <QString>
#include <QVector>

#include <optional>

namespace qorv {

class Connection;

// The period whose range (qsrq .. zzrq) holds `date`; none when no period
// does. Throws DbError.
std::optional<int> PeriodOfDate(Connection& conn, const QDate& date);

// The works' name as the printed papers head it (GY_CompanyInfo CoName, trimmed); none without
// a row. Throws DbError.
std::optional<QString> CompanyName(Connection& conn);

// The works' name and telephone as the delivery papers and the purchase orders print them
// (GY_CompanyInfo CoName and Phone, trimmed); none without a row. Throws DbError.
struct CompanyContact
{
    QString name;
    QString phone;
};
std::optional<CompanyContact> CompanyNameAndPhone(Connection& conn);

struct StandardCurrency
{
    QString code;   // trimmed
    QString name;   // trimmed
};

// The currency marked as the standard one; none without such a row.
// Throws DbError.
std::optional<StandardCurrency> ReadStandardCurrency(Connection& conn);

// The stored value of the auxiliary-unit option (item code "AssiUnit"), as
// stored; none without its row. `trimmedCode` finds the row also when its
// code carries blanks. Throws DbError.
std::optional<QString> AssiUnitOptionValue(Connection& conn, bool trimmedCode);

struct AccountOption
{
    QString code;    // as stored
    QString value;   // as stored
};

// The options of the finance system (SystemCode "Cwzz"). Throws DbError.
QVector<AccountOption> FinanceOptions(Connection& conn);

}   // namespace qorv
