#pragma once

// What the tests of a base-data window share when a stored record is named by records
// elsewhere: a table of those records (a row's name, the table the record is in, the statement
// that adds it and, where the test opens several windows, the key of the window that keeps the
// stored record; read as "table", "insertSql" and "key"), and the delete of the list's current
// record as the clerk confirms it. Header only; for tests that link platform_dialogs
// and Qt6::Test.
//
//   void namedByDocuments_data()
//   {
//       test::addNamingRecords({{"stock document", "Gy_InOutMain", "INSERT INTO Gy_InOutMain ..."}});
//   }
//   ... conn->exec(insertSql); test::confirmDelete(w, "该编码已被使用,不能删除!");

#include <QString>
#include <QTest>

#include <initializer_list>

#include "platform/dialogs/dialog_test.h"

namespace qorv::test {

// One record elsewhere that names the stored record under test.
struct NamingRecord
{
    const char* row;         // the test row's name
    const char* table;       // the table the record is in, emptied to free the stored record
    const char* insertSql;   // the statement that adds the record
    const char* key = "";    // the function key of the window that keeps the stored record
};

// The columns "table", "insertSql" and "key", and a test row a record.
inline void addNamingRecords(std::initializer_list<NamingRecord> records)
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("insertSql");
    QTest::addColumn<QString>("key");
    for (const NamingRecord& r : records)
        QTest::newRow(r.row) << QString::fromUtf8(r.table) << QString::fromUtf8(r.insertSql)
                             << QString::fromUtf8(r.key);
}

// Presses the delete key ("sc") of `w` on its current record, confirms the question and expects
// `expect` after it (nothing when empty).
template <class Window> void confirmDelete(Window& w, const QString& expect = QString())
{
    TestDialogScript script;
    script.message(QStringLiteral("请确认是否删除当前记录?"), kAnswerOk);
    if (!expect.isEmpty())
        script.message(expect);
    w.key(QStringLiteral("sc"))->trigger();
}

}   // namespace qorv::test
