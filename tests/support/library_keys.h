#pragma once

// Opening a function key the way the shell does, for the tests of a section
// library. Header only: the tests that include it link platform_plugins and
// platform_dialogs (and Qt6::Test).

#include <QTest>

#include "platform/dialogs/dialog_test.h"
#include "platform/plugins/section_library.h"
#include "tests/support/library_fixture.h"

namespace qorv::test {

// Makes a new instance of the library by its class identifier and opens key
// with it, expecting message (none when empty). Fails the running test unless
// the instance is made, System_Log then holds rows, and the one message shown
// is titled title with the exclamation icon.
inline void checkKeyOpening(const LibraryFixture& fixture, const QString& classId, const QString& key,
                            const QString& message, const QStringList& rows, const QString& title)
{
    SectionCreation created = createSectionLibrary(classId);
    QVERIFY2(created, qPrintable(created.error));
    TestDialogScript script;
    if (!message.isEmpty())
        script.message(message);
    created.instance->Zxxymk(key);
    QCOMPARE(fixture.logRows(), rows);
    if (!message.isEmpty()) {
        QCOMPARE(script.log().size(), 1);
        QCOMPARE(script.log().first().title, title);
        QCOMPARE(script.log().first().icon, 4);
    }
}

// The columns of a table of key openings: the key, the rights role 01 keeps,
// the message expected (none when empty) and the System_Log rows.
inline void addKeyOpeningColumns()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QStringList>("granted");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QStringList>("rows");
}

// The running row of that table: role 01 keeps only its rights, then the key
// is opened as checkKeyOpening opens it.
inline void checkKeyOpeningRow(LibraryFixture& fixture, const QString& classId, const QString& title)
{
    QFETCH(QString, key);
    QFETCH(QStringList, granted);
    QFETCH(QString, message);
    QFETCH(QStringList, rows);
    fixture.grantOnly(granted);
    checkKeyOpening(fixture, classId, key, message, rows, title);
}

}   // namespace qorv::test
