// The sample account set's base data as a first work order needs it: every process step names
// the department that works it, one of the sample's production departments, so that the
// sample's work order is released without a department typed into a step ("加工部门不能为空!").

#include "platform/db/connection.h"
#include "tests/support/test_files.h"

#include <QTest>

using namespace qorv;

class TstSampleBaseData : public QObject
{
    Q_OBJECT

private slots:
    void processStepsNameTheirDepartment()
    {
        QORV_REQUIRE_FILE(sample, test::programFile(QStringLiteral("sampleData.bak")));
        Connection c = Connection::openSqliteFile(sample, false, true);
        const RecordSet steps =
            c.query(QStringLiteral("SELECT p.ProcessNo, p.ProcessSsbm, d.DeptName, d.DeptProp FROM GY_printProcess p "
                                   "LEFT JOIN Gy_Department d ON d.DeptCode = p.ProcessSsbm ORDER BY p.ProcessNo"));
        QCOMPARE(steps.count(), 3);
        for (const Row& r : steps) {
            const QString step = r.string("ProcessNo").trimmed();
            QVERIFY2(!r.isNull("DeptName"), qPrintable(step + QStringLiteral(" names no department")));
            QCOMPARE(r.string("DeptName").trimmed(), QStringLiteral("印刷车间"));
            QCOMPARE(r.string("DeptProp").trimmed(), QStringLiteral("生产部门"));
        }
    }
};

QTEST_GUILESS_MAIN(TstSampleBaseData)
#include "tst_sample_base_data.moc"
