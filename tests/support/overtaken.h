#pragma once
// The ways another workstation overtakes a clerk's change of a stored document: it audits the
// document or deletes it while the clerk types. Header only; for data-driven Qt Test cases.
//
//   void changeOvertaken_data() { test::addOvertakenRows(); }
//   void changeOvertaken() { QFETCH(bool, deleted); ... }

#include <QTest>

namespace qorv::test {

// The column "deleted" (else audited) and its two rows.
inline void addOvertakenRows()
{
    QTest::addColumn<bool>("deleted");
    QTest::newRow("audited meanwhile") << false;
    QTest::newRow("deleted meanwhile") << true;
}

}   // namespace qorv::test
