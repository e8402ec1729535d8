// A table of one session, for the statements of one transaction that must meet a set of keys
// the transaction collected first: filled by an INSERT … SELECT, its key the primary key, so
// that a statement testing its rows against the set finds each row's key by that index however
// the engine joins (a join of two texts or figures made per row could be run as a loop over
// every pair). It lives in the session's own schema (PostgreSQL pg_temp, SQLite temp), which no
// other workstation sees, and goes when the object does; made inside a transaction, a rollback
// takes it away on either engine.
//
//   TemporaryTable keys(conn, "kf_run_keys", "Code TEXT NOT NULL, Quan DOUBLE PRECISION NOT NULL, "
//                                            "PRIMARY KEY (Code, Quan)");
//   conn.exec("INSERT INTO " + keys.name() + " SELECT DISTINCT …", values);
//   keys.refreshStatistics();   // the planner told how many keys there are
//   conn.query("… WHERE EXISTS (SELECT 1 FROM " + keys.name() + " k WHERE k.Code = …)");
//
// The columns are the engines' common types (TEXT compares letter case as it stands on both).
#pragma once

#include <QString>

namespace qorv {

class Connection;

class TemporaryTable
{
public:
    // Makes the table `name` (a plain identifier) with `columns`, the text between the
    // parentheses of a CREATE TABLE; a table of the name the session still holds (one whose drop
    // failed) is dropped first, so one object of a name lives at a time. Throws DbError when the
    // engine refuses it.
    TemporaryTable(Connection& conn, const QString& name, const QString& columns);
    // Drops the table; a failure (the transaction it was made in already ended by an error,
    // which took the table with it) is let go.
    ~TemporaryTable();
    TemporaryTable(const TemporaryTable&) = delete;
    TemporaryTable& operator=(const TemporaryTable&) = delete;

    // The table's name as statements write it: in the session's own schema, so that it never
    // means a table of the account set of the same name.
    const QString& name() const { return name_; }
    // Tells the planner what the table holds now (PostgreSQL ANALYZE of the table; SQLite plans
    // by its primary key alone). Call it after filling the table, before the statements that
    // read it: a table of the session is never analysed by the server by itself.
    void refreshStatistics();

private:
    Connection& conn_;
    QString plainName_, name_;
};

}   // namespace qorv
