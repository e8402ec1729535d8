// The sample account set of the program folder starts in the month of today: its calendar's
// first period and the start month its company row holds (what Keepdesk's 恢复 records), so a
// newcomer who restores it logs in without changing its calendar. The build's month check
// (sysadmin/sample/sample_month.cmake) is what writes it again in a new month: it rewrites its
// month file, on which sampleData.bak depends, only when the file holds another month, and
// leaves it untouched within the month, so a build with nothing changed compares times only.

#include "platform/db/connection.h"
#include "tests/support/test_files.h"

#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace qorv;

namespace {

QString thisMonth() { return QDate::currentDate().toString(QStringLiteral("yyyy-MM")); }

}   // namespace

class TstSampleMonth : public QObject
{
    Q_OBJECT

private slots:
    // The sample holds its operators' password hashes: no other user of the machine reads it.
    void sampleIsItsOwnersAlone()
    {
        QORV_REQUIRE_FILE(sample, test::programFile(QStringLiteral("sampleData.bak")));
        QCOMPARE(test::fileModeText(sample), test::kOwnerOnlyMode);
    }

    void sampleStartsThisMonth()
    {
        QORV_REQUIRE_FILE(sample, test::programFile(QStringLiteral("sampleData.bak")));
        Connection c = Connection::openSqliteFile(sample, false, true);
        const QDate today = QDate::currentDate();
        QCOMPARE(c.scalar(QStringLiteral("SELECT qsrq FROM Gy_kjrlb WHERE beginflag = 1")).toDate(),
                 QDate(today.year(), today.month(), 1));
        QCOMPARE(c.scalar(QStringLiteral("SELECT MIN(qsrq) FROM Gy_kjrlb")).toDate(),
                 QDate(today.year(), today.month(), 1));
        QCOMPARE(c.scalar(QStringLiteral("SELECT qsqj FROM GY_CompanyInfo")).toInt(), today.month());
    }

    void monthCheckRewritesOnlyInANewMonth_data()
    {
        QTest::addColumn<bool>("present");
        QTest::addColumn<QString>("held");
        QTest::addColumn<bool>("rewritten");
        QTest::newRow("no file yet") << false << QString() << true;
        QTest::newRow("this month") << true << thisMonth() << false;
        QTest::newRow("an earlier month") << true << QStringLiteral("2001-01") << true;
        QTest::newRow("this month's other year") << true << QStringLiteral("2001") + thisMonth().mid(4) << true;
        QTest::newRow("empty") << true << QString() << true;
    }

    void monthCheckRewritesOnlyInANewMonth()
    {
        QFETCH(bool, present);
        QFETCH(QString, held);
        QFETCH(bool, rewritten);
        QORV_REQUIRE_FILE(script, test::sourceFile(QStringLiteral("sysadmin/sample/sample_month.cmake")));
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString monthFile = dir.filePath(QStringLiteral("sampledata-month.txt"));
        const QDateTime before = QDateTime::currentDateTime().addDays(-40);
        if (present) {
            QFile f(monthFile);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(held.toUtf8());
            QVERIFY(f.flush());   // else the close's write would give the file a new time
            QVERIFY(f.setFileTime(before, QFileDevice::FileModificationTime));
        }
        QProcess cmake;
        cmake.start(QStringLiteral(QORV_CMAKE_COMMAND),
                    {QStringLiteral("-DMONTH_FILE=") + monthFile, QStringLiteral("-P"), script});
        QVERIFY(cmake.waitForFinished());
        QCOMPARE(cmake.exitCode(), 0);

        QFile f(monthFile);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromUtf8(f.readAll()), thisMonth());
        const QDateTime modified = f.fileTime(QFileDevice::FileModificationTime);
        if (rewritten)
            QVERIFY2(modified > before, qPrintable(modified.toString(Qt::ISODate)));
        else
            QCOMPARE(modified.toSecsSinceEpoch(), before.toSecsSinceEpoch());
    }
};

QTEST_GUILESS_MAIN(TstSampleMonth)
#include "tst_sample_month.moc"
