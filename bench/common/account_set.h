#pragma once

// The account set a benchmark measures on: an installation on one engine (SQLite in a temporary
// folder, or the PostgreSQL test server) with its system database and one account set restored
// from the template of the program folder, and the suite's connections to it. Beside it what
// the benchmarks write or do before they time anything: suppliers, the months of a year in the
// accounting calendar, and on PostgreSQL the tables vacuumed and analysed.
//
//   bench::BenchAccountSet set(engine, QStringLiteral("BENCHPLAN"));
//   auto conn = set.openShared();    // for a library frame
//   Connection c = set.open();       // a connection of its own
//   bench::settleOnServer(c, {"Gy_InOutMain", "Gy_InOutSub"});
//
// Header-only: a bench links the installation fixture itself.

#include "platform/db/connection.h"
#include "tests/support/bench_setup.h"
#include "tests/support/installation.h"

#include <QDate>
#include <QString>

#include <initializer_list>
#include <memory>

namespace qorv::bench {

class BenchAccountSet
{
public:
    // Throws DbError when the engine cannot be reached or set up.
    BenchAccountSet(const char* engine, const QString& name)
    {
        test::useEngine(engine);
        inst_ = std::make_unique<test::Installation>();
        inst_->createSystemDatabase();
        db_ = inst_->createAccountSet(name);
    }

    test::Installation& installation() { return *inst_; }
    const QString& database() const { return db_; }
    // A connection of the suite to the account set.
    Connection open() { return inst_->openAsSuite(db_); }
    // The same, shared as a library frame keeps it.
    std::shared_ptr<Connection> openShared() { return std::make_shared<Connection>(open()); }

private:
    std::unique_ptr<test::Installation> inst_;
    QString db_;
};

// On PostgreSQL each table vacuumed and analysed, as the server's background vacuum has settled
// rows saved long before they are used (statistics, visibility); SQLite is left as it is.
inline void settleOnServer(Connection& c, std::initializer_list<const char*> tables)
{
    if (!c.isPostgres())
        return;
    for (const char* t : tables)
        c.exec(QStringLiteral("VACUUM ANALYZE %1").arg(QLatin1String(t)));
}

// Suppliers S000, S001 … of paper, `count` of them.
inline void addPaperSuppliers(Connection& c, int count)
{
    for (int s = 0; s < count; ++s)
        c.exec("INSERT INTO Gy_Supplier (suppliercode, suppliername) VALUES (?, ?)",
               {QStringLiteral("S%1").arg(s, 3, 10, QLatin1Char('0')), QStringLiteral("纸业供应商%1").arg(s)});
}

// The twelve months of 2026 in the accounting calendar, each from its first day to its last.
inline void addCalendar2026(Connection& c)
{
    for (int m = 1; m <= 12; ++m)
        c.exec("INSERT INTO Gy_kjrlb (KjYear, Period, qsrq, zzrq) VALUES (2026, ?, ?, ?)",
               {m, QDate(2026, m, 1), QDate(2026, m, 1).addMonths(1).addDays(-1)});
}

}   // namespace qorv::bench
