#pragma once
// The ways another workstation overtakes a clerk's change of a stored document: it audits the
// document, deletes it or saves a change of its own while the clerk types. Header only; for
// data-driven Qt Test cases.
//
//   void changeOvertaken_data() { test::addOvertakenRows(); }
//   void changeOvertaken() { QFETCH(int, by); if (by == test::OvertakenBy::Deleted) ... }

#include <QTest>

namespace qorv::test {

struct OvertakenBy
{
    enum { Audited, Deleted, Changed };
};

// The column "by" (an OvertakenBy) and its rows: audited and deleted meanwhile, and with
// `changed` a change saved meanwhile too.
inline void addOvertakenRows(bool changed = false)
{
    QTest::addColumn<int>("by");
    QTest::newRow("audited meanwhile") << int(OvertakenBy::Audited);
    QTest::newRow("deleted meanwhile") << int(OvertakenBy::Deleted);
    if (changed)
        QTest::newRow("changed meanwhile") << int(OvertakenBy::Changed);
}

}   // namespace qorv::test
