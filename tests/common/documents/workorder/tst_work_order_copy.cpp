// Starting a work order over on its reserved number and filling a new work order from a stored
// one (调入开单), on a fresh account set restored from the template; one workstation copies a
// work order while others keep saving it, and every copy is of one stored state.
#include "common/documents/workorder/work_order.h"
#include "platform/db/connection.h"
#include "tests/support/account_set_fixture.h"
#include "tests/support/installation.h"
#include "tests/support/worker_main.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTextStream>
#include <QtTest>

#include <memory>

using namespace qorv;

namespace {

MaterialLine material(int row, const QString& component, const QString& tag)
{
    MaterialLine m;
    m.sx = QString::number(row);
    m.bjname = component;
    m.wlbm = QStringLiteral("M0") + QString::number(row);
    m.wlmc = tag;
    m.zs = 100 * row;
    return m;
}

// Workers, each a workstation of its own:
//  "save <db> <number> <rounds>": saves the work order `rounds` times, each time with one new tag
//  in the customer name, every material and the first component's record;
//  "copy <db> <number> <rounds>": copies it `rounds` times into new work orders and prints
//  "torn <tags>" for a copy whose parts carry different tags, then "done".
int worker(const QStringList& args)
{
    QTextStream out(stdout);
    if (args.size() != 4)
        return 2;
    Connection c = test::openSuiteConnection(args.at(1));
    const QString source = args.at(2);
    const int rounds = args.at(3).toInt();
    if (args.at(0) == QLatin1String("save")) {
        for (int i = 0; i < rounds; ++i) {
            std::optional<WorkOrder> wo = LoadWorkOrder(c, source);
            if (!wo)
                return 3;
            const QString tag = QStringLiteral("%1-%2").arg(QCoreApplication::applicationPid()).arg(i);
            wo->header.khmc = tag;
            for (MaterialLine& m : wo->materials)
                m.wlmc = tag;
            wo->components.first().record->bjgg = tag;
            SaveWorkOrder(c, *wo, wo->components.first().name);   // a refusal (another saved first) is fine
        }
        out << "done\n";
        return 0;
    }
    if (args.at(0) == QLatin1String("copy")) {
        for (int i = 0; i < rounds; ++i) {
            WorkOrder wo;
            wo.header.scdh = ReserveWorkOrderNumber(c, QDate(2031, 7, 1));
            const std::optional<WorkOrder> from = CopyWorkOrderInto(c, wo, source);
            if (!from)
                return 3;
            QStringList tags {from->header.khmc, wo.components.first().record->bjgg};
            for (const MaterialLine& m : from->materials)
                tags << m.wlmc;
            tags.removeDuplicates();
            if (tags.size() != 1)
                out << "torn " << tags.join(u',') << '\n';
        }
        out << "done\n";
        return 0;
    }
    return 2;
}

}   // namespace

class TstWorkOrderCopy : public QObject, public test::AccountSetFixture
{
    Q_OBJECT

    std::unique_ptr<Connection> conn_;

    int count(const char* sql, const QString& number)
    {
        return conn_->scalar(QString::fromUtf8(sql), {number}).toInt();
    }

    // A stored work order with the components 印件 and 封面, each with a record, and two materials.
    WorkOrder source(const QString& tag)
    {
        WorkOrder wo = NewWorkOrder(*conn_, QDate(2031, 6, 1), QStringLiteral("张三"));
        wo.header.khmc = tag;
        AddComponent(wo, QStringLiteral("封面"));
        ComponentRecord r;
        r.bjgg = tag;
        r.bjc = 210;
        r.lbt = QByteArray("BMpicture");
        SaveComponentRecord(*conn_, wo, QStringLiteral("印件"), r);
        r.bjc = 420;
        wo.components[1].record = r;
        wo.materials = {material(1, QStringLiteral("印件"), tag), material(2, QStringLiteral("封面"), tag)};
        const WorkOrderSaveResult saved = SaveWorkOrder(*conn_, wo, QStringLiteral("封面"));
        if (!saved.ok())
            qWarning() << saved.message;
        return wo;
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(!test::Installation::templateFile().isEmpty(), "the account-set template was not built");
        makeAccountSet(QStringLiteral("DBWOCOPY"));
        conn_ = std::make_unique<Connection>(open());
    }
    void cleanupTestCase()
    {
        conn_.reset();
        inst_.reset();
    }

    // The copy takes the source's components with their records under the new number and hands
    // the source back; a second copy replaces the first; a missing source changes nothing.
    void copyIntoNewWorkOrder()
    {
        const WorkOrder from = source(QStringLiteral("源"));
        WorkOrder wo = NewWorkOrder(*conn_, QDate(2031, 6, 2), QStringLiteral("李四"));
        const QString number = wo.header.scdh;
        AddComponent(wo, QStringLiteral("插页"));
        SaveComponentRecord(*conn_, wo, QStringLiteral("插页"), ComponentRecord {});
        QVERIFY(!CopyWorkOrderInto(*conn_, wo, QStringLiteral("SCD203106XXXX")));
        QCOMPARE(count("SELECT COUNT(*) FROM YW_printBJ WHERE scdh = ?", number), 2);   // unchanged

        for (int round = 0; round < 2; ++round) {
            const std::optional<WorkOrder> copied = CopyWorkOrderInto(*conn_, wo, from.header.scdh);
            QVERIFY(copied);
            QCOMPARE(copied->header.khmc, QStringLiteral("源"));
            QCOMPARE(copied->materials.size(), 2);
            QCOMPARE(wo.components, LoadWorkOrder(*conn_, from.header.scdh)->components);
            QCOMPARE(count("SELECT COUNT(*) FROM YW_printBJ WHERE scdh = ?", number), 2);
            QCOMPARE(count("SELECT COUNT(*) FROM YW_printGDBJ WHERE scdh = ?", number), 2);
            QCOMPARE(*LoadComponentRecord(*conn_, number, QStringLiteral("封面")), *wo.components[1].record);
        }
        QCOMPARE(count("SELECT COUNT(*) FROM JL_OtherPonderInfo WHERE TheCode = ?", number), 1);
    }

    // Starting over on the reserved number: one empty component 印件, the reservation kept; a
    // number whose header was stored meanwhile is refused.
    void restart()
    {
        WorkOrder wo = NewWorkOrder(*conn_, QDate(2031, 6, 3), QStringLiteral("李四"));
        const QString number = wo.header.scdh;
        AddComponent(wo, QStringLiteral("封面"));
        ComponentRecord r;
        r.bjc = 99;
        SaveComponentRecord(*conn_, wo, QStringLiteral("封面"), r);
        const WorkOrder again = RestartWorkOrder(*conn_, number, QDate(2031, 6, 4), QStringLiteral("王五"));
        QCOMPARE(again.header.scdh, number);
        QCOMPARE(again.header.kdrq, QDate(2031, 6, 4));
        QCOMPARE(again.components.size(), 1);
        QCOMPARE(again.components.first().name, QStringLiteral("印件"));
        QCOMPARE(count("SELECT COUNT(*) FROM YW_printBJ WHERE scdh = ?", number), 1);
        QCOMPARE(count("SELECT COUNT(*) FROM YW_printGDBJ WHERE scdh = ?", number), 1);
        QCOMPARE(count("SELECT COUNT(*) FROM JL_OtherPonderInfo WHERE TheCode = ?", number), 1);

        const WorkOrder stored = source(QStringLiteral("已存"));
        QVERIFY_THROWS_EXCEPTION(
            WorkOrderConflict, RestartWorkOrder(*conn_, stored.header.scdh, QDate(2031, 6, 4), QStringLiteral("王五")));
        QCOMPARE(count("SELECT COUNT(*) FROM YW_printBJ WHERE scdh = ?", stored.header.scdh), 2);
    }

    // Two workstations keep saving a work order while two others copy it: every copy carries
    // the tags of one save only.
    void copyWhileSaving()
    {
        const WorkOrder from = source(QStringLiteral("起"));
        std::vector<std::unique_ptr<QProcess>> workers;
        for (const char* role : {"save", "copy", "save", "copy"}) {
            auto p = std::make_unique<QProcess>();
            p->start(QCoreApplication::applicationFilePath(),
                     {"--worker", QString::fromLatin1(role), db_, from.header.scdh, QStringLiteral("15")});
            QVERIFY(p->waitForStarted());
            workers.push_back(std::move(p));
        }
        for (auto& p : workers) {
            QVERIFY(p->waitForFinished(180000));
            QVERIFY2(p->exitStatus() == QProcess::NormalExit && p->exitCode() == 0,
                     p->readAllStandardError().constData());
            QCOMPARE(QString::fromUtf8(p->readAllStandardOutput()).trimmed(), QStringLiteral("done"));
        }
    }
};

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (const auto code = test::runAsWorker(app, worker))
        return *code;
    TstWorkOrderCopy tc;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&tc, argc, argv);
}

#include "tst_work_order_copy.moc"
