// The work order's data layer on a fresh account set restored from the template: numbering with
// reservation, save and reopen, components, the save's checks and failures, two clerks saving one
// work order, and several processes taking numbers or saving at once.
#include "common/forms/layout/grid_layout.h"
#include "common/documents/workorder/work_order.h"
#include "common/windows/workorder/work_order_lines.h"
#include "database/account/account_template.h"
#include "platform/db/connection.h"
#include "tests/common/documents/workorder/tagged_order.h"
#include "tests/support/account_set_fixture.h"
#include "tests/support/hostile_values.h"
#include "tests/support/installation.h"
#include "tests/support/worker_main.h"

#include <QApplication>
#include <QProcess>
#include <QSet>
#include <QTextStream>
#include <QtTest>

#include <iostream>
#include <memory>
#include <string>

using namespace qorv;

namespace {

// Workers, each a workstation of its own:
//  "number <db> <count>": reserves `count` work order numbers of March 2031, prints each;
//  "save <db> <number> <tag>": opens the work order, prints "loaded", waits for a line on its
//  input, then saves it with `tag` in the customer name and in every line; prints "ok" or
//  "refused <message>".
int worker(const QStringList& args)
{
    // This stream is buffered and is flushed when it goes out of scope, so a worker that must be
    // heard while it still runs has to flush it itself. The return values tell the parent what
    // went wrong: 2 for an unknown command or a wrong argument count, 3 for a work order that was
    // not found, 4 for a discard that returned false, 5 for a refused save in the newclose loop.
    QTextStream out(stdout);
    if (args.size() == 3 && args.at(0) == QLatin1String("number")) {
        Connection c = test::openSuiteConnection(args.at(1));
        for (int i = 0, n = args.at(2).toInt(); i < n; ++i)
            out << ReserveWorkOrderNumber(c, QDate(2031, 3, 5)) << '\n';
        return 0;
    }
    // The date is April 2031, a month that no other test here takes numbers for, so the parent can
    // count the rows with a LIKE on SCD203104.
    if (args.size() == 3 && args.at(0) == QLatin1String("newclose")) {
        // Each round: two new work orders, the second closed unsaved (its number given back
        // when no later one was taken), the first saved. Prints "saved <number>" per round.
        Connection c = test::openSuiteConnection(args.at(1));
        for (int i = 0, n = args.at(2).toInt(); i < n; ++i) {
            // The kept order takes its number before the one to be closed, so the closed one holds
            // the later number of the two. Whether that number can be reused then depends on what
            // the other processes took in between, and this is the race the test wants.
            WorkOrder kept = NewWorkOrder(c, QDate(2031, 4, 5), QStringLiteral("甲"));
            const WorkOrder closed = NewWorkOrder(c, QDate(2031, 4, 5), QStringLiteral("甲"));
            // A discard also returns true when the number stays behind as a gap, so false here
            // means that the unsaved order was not discarded at all.
            if (!DiscardUnsavedWorkOrder(c, closed.header.scdh))
                return 4;
            kept.header.khmc = QStringLiteral("并发客户");
            // The save writes the record of one component, the one named in the last argument. A
            // new work order has just its first component, so that name is passed.
            const WorkOrderSaveResult r = SaveWorkOrder(c, kept, kept.components.first().name);
            if (!r.ok()) {
                out << "refused " << r.message << '\n';
                return 5;
            }
            out << "saved " << kept.header.scdh << '\n';
            out.flush();
        }
        return 0;
    }
    // The load comes before the word "loaded" and the save after the line from the parent. The
    // parent can therefore be sure that each worker holds the same stored version before it lets
    // the first one save.
    if (args.size() == 4 && args.at(0) == QLatin1String("save")) {
        Connection c = test::openSuiteConnection(args.at(1));
        std::optional<WorkOrder> wo = LoadWorkOrder(c, args.at(2));
        if (!wo)
            return 3;
        out << "loaded\n";
        // Without this flush the word would stay in the buffer while the worker blocks on its
        // input, and the parent would wait for it until its timeout.
        out.flush();
        std::string line;
        std::getline(std::cin, line);
        test::tagOrder(*wo, args.at(3));
        // The result is printed instead of being turned into an exit code. A refused save is an
        // expected outcome here, so the worker still exits with 0 and the parent compares the
        // text.
        const WorkOrderSaveResult r = SaveWorkOrder(c, *wo, wo->components.first().name);
        out << (r.ok() ? QStringLiteral("ok") : QStringLiteral("refused ") + r.message) << '\n';
        return 0;
    }
    return 2;
}

// Builds a component record in which the print size, the length and the picture vary. Tests tell
// two records apart by bjgg and bjc, and an empty picture leaves both picture fields empty.
ComponentRecord record(const QString& printSize, double length, const QByteArray& picture)
{
    ComponentRecord r;
    r.bjgg = printSize;
    r.bjc = length;
    r.bjk = 210;
    r.zmys = 4;
    r.fmys = 1;
    r.zmzs = 1;
    r.fmzs = 0;
    r.zbfs = QStringLiteral("正反版");
    r.psbs = 5;
    r.ps = 64;
    r.pbsl = 8;
    r.kzccc = 787;
    r.kzcck = 546;
    r.kzks = 2;
    r.yzcc = QStringLiteral("原纸尺寸：1092×787");
    r.yzks = QStringLiteral("开纸方式：  对开");
    r.yzSize = QStringLiteral("开纸尺寸：787×546");
    r.yjSize = QStringLiteral("印件尺寸：285×210");
    r.lbt = picture;
    // The length is given because the bytes contain a NUL: built from the literal alone, the array
    // would end after "BM". With 5 bytes, a store that treats pictures as text would show up in
    // the comparison after reopening.
    r.kzt = picture.isEmpty() ? QByteArray() : QByteArray("BM\x00\x01\xff", 5);
    return r;
}

// The row number goes into several fields, so that a swapped or lost row is noticed: row 2 gives
// sx "2", zs 1002 and beizhu "备注2".
MaterialLine material(int row, const QString& component, const QString& code)
{
    MaterialLine m;
    m.sx = QString::number(row);
    m.bjname = component;
    m.wlbm = code;
    m.wlmc = QStringLiteral("铜版纸") + code;
    m.wlgg = QStringLiteral("787×1092");
    m.wldw = QStringLiteral("张");
    m.zs = 1000 + row;
    m.jfs = 50;
    m.batchnum = QStringLiteral("B01");
    m.wldj = 0.35;
    m.wlje = 367.5;
    // Even rows are true and odd ones false, so both values pass through the database.
    // saveAndReopen reads row 2 and expects the stored text 是.
    m.sfzdz = row % 2 == 0;
    m.beizhu = QStringLiteral("备注") + QString::number(row);
    return m;
}

// The caller chooses givenOut because the header's sfwfpd is derived from the steps' flags. sfzd
// is true for row 2 alone, so the two flags cannot be mixed up unnoticed in the round trip.
StepLine step(int row, const QString& component, bool givenOut)
{
    StepLine s;
    s.jgsx = QString::number(row);
    s.bjname = component;
    s.gxbm = QStringLiteral("GX0") + QString::number(row);
    s.gxmc = QStringLiteral("工序") + QString::number(row);
    s.gxfl = QStringLiteral("印后工序");
    s.jgjx = QStringLiteral("海德堡");
    s.jgbm = QStringLiteral("印刷车间");
    s.givenOut = givenOut;
    s.sfzd = row == 2;
    s.dw = QStringLiteral("张");
    s.jgsl = 1000;
    s.fhs = 25.5;
    s.sjcc = QStringLiteral("787×546");
    s.gyyq = QStringLiteral("要求");
    s.bz = QStringLiteral("备注");
    return s;
}

// Fills a header that passes CheckWorkOrderHeader with a quantity such as "1000". It leaves scdh
// and zdr alone, so the number and the name set by NewWorkOrder survive.
void fillHeader(WorkOrderHeader& h)
{
    h.kdrq = QDate(2024, 5, 17);
    h.jhrq = QDate(2024, 5, 30);
    h.jbr = QStringLiteral("李四");
    h.khmc = QStringLiteral("华光出版社");
    h.khry = QStringLiteral("王五");
    h.shdz = QStringLiteral("北京路 1 号");
    h.shfs = QStringLiteral("送货");
    h.lxdh = QStringLiteral("010-12345678");
    h.yjzl = QStringLiteral("画册");
    h.by1 = QStringLiteral("0201");
    h.yjmc = QStringLiteral("企业画册");
    h.yjsl = 1000;
    h.yjdw = QStringLiteral("本");
    h.yjc = 285;
    h.yjk = 210;
    h.yjg = 5;
    h.Model = QStringLiteral("A4");
    h.ym = 64;
    h.ddbh = QStringLiteral("XSDD2024050003");
    h.yjbh = QStringLiteral("P001");
    // The quote, the semicolon and the double dash would break or cut short a statement that had
    // this text pasted into it. saveAndReopen compares the field with what comes back.
    h.yjsm = QStringLiteral("说明 ' ; -- 文字");
    h.whcodename = QStringLiteral("成品库");
    h.whcode = QStringLiteral("01");
    h.sjf = 100;
    h.fpbl = 17;
    h.clf = 0.5;
    h.jgf = 20;
    h.ysdj = 0.1755;
    h.qtfy = 0;
    h.yszj = 175.5;
    h.bf = 50;
    h.ysf = 30;
    h.yssf = 12.25;
    h.bzyq = QStringLiteral("纸箱");
    h.ifJJ = true;
    h.ifCY = true;
    // This goes together with ifCY above: the header check refuses that flag when dyDH is blank.
    h.dyDH = QStringLiteral("SCD2024040001");
    h.jgfs = 2;
}

// A grid's cells as rows of texts.
LineGridCells cellsOf(const QVector<QStringList>& rows)
{
    // The rows are captured by value, so the returned object can outlive the argument. Grid rows
    // count from 1 and the list from 0, hence r - 1. A row past the end gives an empty list and a
    // column past the end an empty text, so reading beyond the data looks like reading blank
    // cells.
    return {1, int(rows.size()) + 1, [rows](int r, int c) {
                const QStringList row = rows.value(r - 1);
                return c < row.size() ? row.at(c) : QString();
            }};
}

// A layout made by hand: the marker column, then the keys in this order.
GridLayout layoutOf(const QStringList& keys, const QHash<QString, int>& rules = {})
{
    // Column 0 stays the marker, so the key at index i belongs to column i + 1: "007" at index 6
    // of a full key list becomes column 7. Leaving a key out moves the later ones one column to
    // the left.
    GridLayout l;
    l.settings.BeginCol = 1;
    l.columns.resize(keys.size() + 1);
    for (int i = 0; i < keys.size(); ++i) {
        l.columns[i + 1].ColIndex = keys.at(i);
        // A key without a rule gets 0 from the hash, which leaves its cells unchecked. With
        // {"007", 2} column 7 gets rule 2 and the message "007不对", which linesFromGrid expects.
        l.columns[i + 1].NotAllowEmpty = rules.value(keys.at(i));
        l.columns[i + 1].EmptyMessage = keys.at(i) + QStringLiteral("不对");
    }
    return l;
}

}   // namespace

// Runs the work order functions against one account set that the test slots share, in the order in
// which Qt Test calls them, which is the order of declaration. Nothing is cleaned up between
// slots. The numbering tests stay apart by using months of their own, and other tests count rows
// by the number of the order they made. A new test that takes numbers needs an unused month if it
// expects exact serials.
class TstWorkOrder : public QObject, public test::AccountSetFixture
{
    Q_OBJECT

    std::unique_ptr<Connection> conn_;

    // Returns the first value of a query as an integer, so it serves for COUNT(*) and also for
    // reading a single integer column such as sfwfpd. A value that does not convert reads as 0.
    int count(const QString& sql, const QVariantList& params = {}) { return conn_->scalar(sql, params).toInt(); }

    // A saved work order with two components, their records, five steps and three materials.
    WorkOrder savedWorkOrder()
    {
        // NewWorkOrder already brings the component 印件, so the order has two components once 封面 is
        // added. Other tests rely on the distribution below: 封面 owns one material and two steps,
        // 印件 the rest.
        WorkOrder wo = NewWorkOrder(*conn_, QDate(2024, 5, 17), QStringLiteral("张三"));
        fillHeader(wo.header);
        AddComponent(wo, QStringLiteral("封面"));
        // Leaving 印件 for 封面 stores the list and 印件's record.
        SaveComponentRecord(*conn_, wo, QStringLiteral("印件"),
                            record(QStringLiteral("16开"), 285, QByteArray("BMpic1")));
        // This record is set in memory only. It reaches the database because 封面 is named as the
        // current component in the save below; with 印件 named there it would not be stored.
        wo.components[1].record = record(QStringLiteral("8开"), 420, QByteArray());
        wo.materials = {material(1, "印件", "M01"), material(2, "封面", "M02"), material(3, "印件", "M03")};
        // The last step is given out, from which the save derives sfwfpd = 1 for the header. Steps
        // 3 and 4 belong to 封面, so deleting that component takes lines out of the middle and the
        // renumbering can be seen.
        wo.steps = {step(1, "印件", false), step(2, "印件", true), step(3, "封面", false), step(4, "封面", false),
                    step(5, "印件", true)};
        // The save works on the copy it is given: it marks it as stored and sets its version. The
        // returned order can therefore be saved again without being loaded first.
        const WorkOrderSaveResult r = SaveWorkOrder(*conn_, wo, QStringLiteral("封面"));
        // A helper that returns a value cannot use QVERIFY, which returns without one. A failed
        // save is therefore just logged, and the caller notices it by its own checks, such as
        // wo.stored in saveAndReopen.
        if (!r.ok())
            qWarning() << r.message;
        return wo;
    }

private slots:
    void initTestCase()
    {
        // Checked first because the account set is restored from this template. When initTestCase
        // fails, Qt Test skips the other tests, so a missing template gives one clear message.
        QVERIFY2(!test::Installation::templateFile().isEmpty(), "the account-set template was not built");
        makeAccountSet(QStringLiteral("DBWORKORDER"));
        conn_ = std::make_unique<Connection>(open());
    }
    void cleanupTestCase()
    {
        // The connection is closed before the installation is released, since it was opened on an
        // account set that belongs to it.
        conn_.reset();
        inst_.reset();
    }

    void numbering()
    {
        // A number is made of SCD, the year and month, and the serial with at least four digits:
        // serial 1 of January 2030 gives SCD2030010001. The day plays no part.
        const QDate jan(2030, 1, 9);
        QCOMPARE(ReserveWorkOrderNumber(*conn_, jan), QStringLiteral("SCD2030010001"));
        QCOMPARE(ReserveWorkOrderNumber(*conn_, jan), QStringLiteral("SCD2030010002"));
        QCOMPARE(count("SELECT COUNT(*) FROM JL_OtherPonderInfo WHERE TheCode LIKE 'SCD203001%'"), 2);
        // The highest reservation deleted (a form closed unsaved, a work order deleted): its
        // number is not handed out again.
        conn_->exec("DELETE FROM JL_OtherPonderInfo WHERE TheCode = 'SCD2030010002'");
        // The next number comes from a counter and not from the highest row in the register.
        // Taking the highest row would give 0002 again, as 0001 is the only one left there.
        QCOMPARE(ReserveWorkOrderNumber(*conn_, jan), QStringLiteral("SCD2030010003"));
        // A number already in the register is passed over.
        conn_->exec("INSERT INTO JL_OtherPonderInfo (TheCode) VALUES ('SCD2030010004')");
        QCOMPARE(ReserveWorkOrderNumber(*conn_, jan), QStringLiteral("SCD2030010005"));
        // A new month starts at 0001; a workstation whose clock is a month behind goes on with
        // that month's serial instead of taking a used 0001.
        QCOMPARE(ReserveWorkOrderNumber(*conn_, QDate(2030, 2, 1)), QStringLiteral("SCD2030020001"));
        // Serials are kept per month, so the reservation for February does not disturb January,
        // which goes on from 0005 to 0006.
        QCOMPARE(ReserveWorkOrderNumber(*conn_, jan), QStringLiteral("SCD2030010006"));
        // A month with numbers from before the counter (one with trailing blanks) goes on above them.
        conn_->exec("INSERT INTO JL_OtherPonderInfo (TheCode) VALUES ('SCD2029120041 ')");
        // The lower number is inserted last, so taking the latest row instead of the highest would
        // give 0008. The highest is 41, read despite its trailing blank, so the next one is 0042.
        conn_->exec("INSERT INTO JL_OtherPonderInfo (TheCode) VALUES ('SCD2029120007')");
        QCOMPARE(ReserveWorkOrderNumber(*conn_, QDate(2029, 12, 31)), QStringLiteral("SCD2029120042"));
        // Past 9999 the serial grows a digit and stays unique.
        conn_->exec("UPDATE Gy_MonthlyCounter SET NowNumber = 9999 WHERE Prefix = 'SCD' AND YearMonth = '203002'");
        // The counter row holds the next serial to hand out, not the last one used: with NowNumber
        // at 9999 the result ends in 9999 and not in 10000.
        QCOMPARE(ReserveWorkOrderNumber(*conn_, QDate(2030, 2, 3)), QStringLiteral("SCD2030029999"));
        // The serial is padded to four digits but not cut to them: SCD, 203002 and 10000 are
        // joined to SCD20300210000.
        QCOMPARE(ReserveWorkOrderNumber(*conn_, QDate(2030, 2, 3)), QStringLiteral("SCD20300210000"));
    }

    // Eight workstations taking numbers at once get distinct numbers, one after the other.
    void numbersFromEightProcesses()
    {
        // Eight processes with 25 numbers each make 200 reservations, which must come out as the
        // serials 0001 to 0200 of March 2031.
        const int processes = 8, each = 25;
        std::vector<std::unique_ptr<QProcess>> workers;
        for (int i = 0; i < processes; ++i) {
            auto p = std::make_unique<QProcess>();
            // The test starts its own executable again. main sees the worker argument and runs the
            // worker function instead of the tests. Separate processes have separate connections
            // and share no memory, so only the database can keep the numbers apart.
            p->start(QCoreApplication::applicationFilePath(), {"--worker", "number", db_, QString::number(each)});
            QVERIFY(p->waitForStarted());
            workers.push_back(std::move(p));
        }
        QStringList numbers;
        for (auto& p : workers) {
            // The processes are waited for one by one while the others go on running. The limit of
            // ten minutes is there to end a hang, not to measure speed.
            QVERIFY(p->waitForFinished(600000));
            QVERIFY2(p->exitStatus() == QProcess::NormalExit && p->exitCode() == 0,
                     p->readAllStandardError().constData());
            // Trimming removes a carriage return where the platform writes one, and the empty
            // piece after the last line break is skipped.
            for (const QByteArray& line : p->readAllStandardOutput().split('\n'))
                if (!line.trimmed().isEmpty())
                    numbers << QString::fromLatin1(line.trimmed());
        }
        QCOMPARE(numbers.size(), processes * each);
        // The output is collected process by process, so the numbers are not in order. Sorting
        // them as text matches sorting by serial, because the serials up to 0200 all have four
        // digits.
        std::sort(numbers.begin(), numbers.end());
        // Comparing each position with the expected serial finds duplicates and gaps at once: a
        // number handed out twice would shift the ones after it away from i + 1.
        for (int i = 0; i < numbers.size(); ++i)
            QCOMPARE(numbers.at(i),
                     QStringLiteral("SCD203103") + QString::number(i + 1).rightJustified(4, QLatin1Char('0')));
        QCOMPARE(count("SELECT COUNT(*) FROM JL_OtherPonderInfo WHERE TheCode LIKE 'SCD203103%'"), processes * each);
    }

    // Workstations opening new work orders and closing some unsaved at once: numbers given back
    // are taken again, and no two work orders are ever stored under one number.
    void numbersGivenBackByEightProcesses()
    {
        const int processes = 8, rounds = test::raceRounds(10);
        std::vector<std::unique_ptr<QProcess>> workers;
        for (int i = 0; i < processes; ++i) {
            auto p = std::make_unique<QProcess>();
            p->start(QCoreApplication::applicationFilePath(), {"--worker", "newclose", db_, QString::number(rounds)});
            QVERIFY(p->waitForStarted());
            workers.push_back(std::move(p));
        }
        QStringList saved;
        for (auto& p : workers) {
            QVERIFY(p->waitForFinished(600000));
            const QByteArray out = p->readAllStandardOutput();
            // The standard output is part of the failure text because a worker reports a refused
            // save there, before it exits with 5.
            QVERIFY2(p->exitStatus() == QProcess::NormalExit && p->exitCode() == 0,
                     (out + p->readAllStandardError()).constData());
            // The prefix "saved " is six characters long, so mid(6) leaves the number.
            for (const QByteArray& line : out.split('\n'))
                if (line.startsWith("saved "))
                    saved << QString::fromLatin1(line.mid(6).trimmed());
        }
        QCOMPARE(saved.size(), processes * rounds);
        // A set drops duplicates, so equal sizes mean that no two workers saved under the same
        // number. The two counts below check the same in the table itself.
        QCOMPARE(QSet<QString>(saved.begin(), saved.end()).size(), saved.size());
        QCOMPARE(count("SELECT COUNT(*) FROM YW_printGD WHERE scdh LIKE 'SCD203104%'"), processes * rounds);
        QCOMPARE(count("SELECT COUNT(DISTINCT scdh) FROM YW_printGD WHERE scdh LIKE 'SCD203104%'"), processes * rounds);
        // Each stored work order keeps its reservation; the numbers closed unsaved keep none.
        QCOMPARE(count("SELECT COUNT(*) FROM JL_OtherPonderInfo WHERE TheCode LIKE 'SCD203104%'"), processes * rounds);
        // The count above says there are as many reservations as saved orders, and this one that
        // none lacks its order. Together they show that the numbers closed unsaved have left no
        // reservation behind.
        QCOMPARE(count("SELECT COUNT(*) FROM JL_OtherPonderInfo r WHERE r.TheCode LIKE 'SCD203104%' AND NOT EXISTS "
                       "(SELECT 1 FROM YW_printGD h WHERE h.scdh = r.TheCode)"),
                 0);
    }

    void newWorkOrderAndDiscard()
    {
        // The blanks around the name test that zdr is stored trimmed.
        const WorkOrder wo = NewWorkOrder(*conn_, QDate(2030, 5, 2), QStringLiteral(" 张三 "));
        QVERIFY(wo.header.scdh.startsWith(QStringLiteral("SCD203005")));
        QCOMPARE(wo.header.zdr, QStringLiteral("张三"));
        QCOMPARE(wo.components.size(), 1);
        QCOMPARE(wo.components.first().name, QStringLiteral("印件"));
        QVERIFY(!wo.stored);
        // A new work order already has a row in the component list and one in the component
        // records before its first save. Discarding it must therefore clean up these tables as
        // well as the reservation.
        QCOMPARE(count("SELECT COUNT(*) FROM YW_printBJ WHERE scdh = ?", {wo.header.scdh}), 1);
        QCOMPARE(count("SELECT COUNT(*) FROM YW_printGDBJ WHERE scdh = ?", {wo.header.scdh}), 1);
        QVERIFY(DiscardUnsavedWorkOrder(*conn_, wo.header.scdh));
        for (const char* table : {"YW_printBJ", "YW_printGDBJ"})
            QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE scdh = ?").arg(table), {wo.header.scdh}), 0);
        QCOMPARE(count("SELECT COUNT(*) FROM JL_OtherPonderInfo WHERE TheCode = ?", {wo.header.scdh}), 0);
        // No later number was handed out: the next new work order takes the number again.
        const WorkOrder again = NewWorkOrder(*conn_, QDate(2030, 5, 2), "x");
        QCOMPARE(again.header.scdh, wo.header.scdh);
        // A later number was handed out since: the number closed unsaved stays a gap.
        const WorkOrder later = NewWorkOrder(*conn_, QDate(2030, 5, 2), "x");
        QVERIFY(DiscardUnsavedWorkOrder(*conn_, again.header.scdh));
        // The order "again" holds 0001 and "later" 0002, so discarding the first of them cannot
        // move the counter back, and the next order gets 0003. Comparing as text works because the
        // numbers have the same prefix and length.
        QVERIFY(NewWorkOrder(*conn_, QDate(2030, 5, 2), "x").header.scdh > later.header.scdh);
        // The last of several closed unsaved in the order they were taken goes back, and then the
        // one before it.
        const WorkOrder first = NewWorkOrder(*conn_, QDate(2030, 6, 2), "x");
        // Discarding 0002 moves the counter back to 2, after which 0001 is the latest number taken
        // and can go back too. In the other order 0001 would stay a gap, because 0002 would still
        // be in use when it was discarded.
        const WorkOrder second = NewWorkOrder(*conn_, QDate(2030, 6, 2), "x");
        QVERIFY(DiscardUnsavedWorkOrder(*conn_, second.header.scdh));
        QVERIFY(DiscardUnsavedWorkOrder(*conn_, first.header.scdh));
        QCOMPARE(NewWorkOrder(*conn_, QDate(2030, 6, 2), "x").header.scdh, first.header.scdh);
        QCOMPARE(NewWorkOrder(*conn_, QDate(2030, 6, 2), "x").header.scdh, second.header.scdh);
        // A saved work order is not discarded.
        const WorkOrder saved = savedWorkOrder();
        // The refusal has to leave the data alone too: both component rows, 印件 and 封面, are still
        // there afterwards.
        QVERIFY(!DiscardUnsavedWorkOrder(*conn_, saved.header.scdh));
        QCOMPARE(count("SELECT COUNT(*) FROM YW_printBJ WHERE scdh = ?", {saved.header.scdh}), 2);
    }

    // Saved and opened again, the work order is the same: header, two components with their
    // records (pictures too), three materials and five steps in their order.
    void saveAndReopen()
    {
        const WorkOrder wo = savedWorkOrder();
        QVERIFY(wo.stored);
        QCOMPARE(wo.version, qint64(1));
        // The number is looked up trimmed, so one typed or pasted with blanks around it still
        // finds its order.
        const std::optional<WorkOrder> again = LoadWorkOrder(*conn_, QStringLiteral(" ") + wo.header.scdh + " ");
        QVERIFY(again);
        QCOMPARE(again->header.khmc, wo.header.khmc);
        QCOMPARE(again->header.yjsm, wo.header.yjsm);
        QCOMPARE(again->header.kdrq, QDate(2024, 5, 17));
        QCOMPARE(again->header.sfwfpd, 1);   // the last step is given out
        QCOMPARE(again->components.size(), 2);
        QVERIFY(again->components.at(0).record);
        // This record was written by SaveComponentRecord and the next one, with bjc 420, by
        // SaveWorkOrder. Both ways of storing a record are therefore covered.
        QCOMPARE(again->components.at(0).record->lbt, QByteArray("BMpic1"));
        QCOMPARE(again->components.at(1).record->bjc, 420.0);
        QCOMPARE(again->materials.size(), 3);
        QCOMPARE(again->materials.at(1).sfzdz, true);
        QCOMPARE(again->steps.size(), 5);
        QCOMPARE(again->steps.at(1).givenOut, true);
        // The single comparisons above come first so that a failure names the field. These cover
        // the fields that are not listed one by one.
        QVERIFY(again->header == wo.header);
        QVERIFY(again->components == wo.components);
        QVERIFY(again->materials == wo.materials);
        QVERIFY(again->steps == wo.steps);
        QVERIFY(*again == wo);
        QCOMPARE(
            conn_->scalar("SELECT sfzdz FROM YW_printGDsubWL WHERE scdh = ? AND sx = 2", {wo.header.scdh}).toString(),
            QStringLiteral("是"));
        // A NULL column and an empty text both compare equal to QString(), so the check passes for
        // either. It shows that saving an order does not mark it as audited.
        QCOMPARE(conn_->scalar("SELECT Checker FROM YW_printGD WHERE scdh = ?", {wo.header.scdh}).toString(),
                 QString());
        QVERIFY(!LoadWorkOrder(*conn_, QStringLiteral("SCD0000000000")));
        // Ten materials read back in the order of their row numbers.
        WorkOrder ten = *again;
        // Ten rows are needed because sx is a text: sorted as texts, "10" would come between "1"
        // and "2". The copy comes from the order just loaded, so its version is current and the
        // save is accepted.
        ten.materials.clear();
        for (int i = 1; i <= 10; ++i)
            ten.materials << material(i, "印件", QStringLiteral("N%1").arg(i));
        QVERIFY(SaveWorkOrder(*conn_, ten, QStringLiteral("印件")).ok());
        QCOMPARE(LoadWorkOrder(*conn_, wo.header.scdh)->materials, ten.materials);
    }

    // A number no column takes or a text with NUL or too long for its column, in the header
    // and in a material row: refused before anything is written, the box named.
    void hostileValues_data()
    {
        // The column length is read from the template, so the text that is too long follows the
        // real column if its size changes. The two names are the header boxes that the refusal
        // must mention.
        test::hostileRows(account::templateColumnLength("YW_printGD", "yjsm"), "产品数量", "说明");
    }
    void hostileValues()
    {
        QFETCH(double, number);
        QFETCH(QString, text);
        QFETCH(QString, box);
        for (bool inLine : {false, true}) {
            // Each pass uses a new work order with a number of its own. The zero counts at the end
            // then show that this save stored nothing, with no rows of an earlier save in the way.
            WorkOrder wo = NewWorkOrder(*conn_, QDate(2024, 5, 17), QStringLiteral("张三"));
            fillHeader(wo.header);
            // The bad value goes into the second row, the first being valid. A message that named
            // the wrong row or counted from 0 would not contain 第 2 条.
            wo.materials = {material(1, "印件", "M01"), material(2, "印件", "M02")};
            if (inLine) {
                wo.materials[1].zs = number;
                wo.materials[1].beizhu = text;
            } else {
                wo.header.yjsl = number;
                wo.header.yjsm = text;
            }
            const WorkOrderSaveResult r = SaveWorkOrder(*conn_, wo, QStringLiteral("印件"));
            QVERIFY(!r.ok());
            QVERIFY2(r.message.startsWith(QStringLiteral("出现错误,请检查录入的数据是否正确; ")),
                     qPrintable(r.message));
            // The material row's boxes: 张数 for the number, 备注 for the text.
            const QString rowBox = box == "“产品数量”" ? QStringLiteral("“张数”") : QStringLiteral("“备注”");
            QVERIFY2(r.message.contains(inLine ? QStringLiteral("(第 2 条单据分录)-") + rowBox : box),
                     qPrintable(r.message));
            // The refused order must still count as new, otherwise a later save of the corrected
            // copy would look for a stored header to update.
            QVERIFY(!wo.stored);
            QCOMPARE(conn_->scalar("SELECT COUNT(*) FROM YW_printGD WHERE scdh = ?", {wo.header.scdh}).toInt(), 0);
            QCOMPARE(conn_->scalar("SELECT COUNT(*) FROM YW_printGDsubWL WHERE scdh = ?", {wo.header.scdh}).toInt(), 0);
        }
    }

    void saveRules()
    {
        // The saves in this test build on each other: a successful save raises the version in the
        // copy, so the next one can use the same object. Lines taken out of the copy are also gone
        // from the tables after the next save.
        WorkOrder wo = savedWorkOrder();
        const QString no = wo.header.scdh;
        // A second save updates the one header row and replaces the lines.
        wo.header.khmc = QStringLiteral("新客户");
        wo.materials.removeLast();
        wo.header.sfzdwf = true;   // the whole order given out: every step "是"
        // The flags are true, false, false while sfzdwf is set. The stored steps all become 是, yet
        // sfwfpd stays 0, because it follows the last step's own flag and not the flag of the
        // whole order.
        wo.steps = {step(1, "印件", true), step(2, "印件", false), step(3, "印件", false)};
        const WorkOrderSaveResult r = SaveWorkOrder(*conn_, wo, QStringLiteral("印件"));
        QVERIFY2(r.ok(), qPrintable(r.message));
        QCOMPARE(r.message, QStringLiteral("生产单保存完毕! 单号:") + no);
        QCOMPARE(wo.version, qint64(2));
        QCOMPARE(count("SELECT COUNT(*) FROM YW_printGD WHERE scdh = ?", {no}), 1);
        QCOMPARE(count("SELECT COUNT(*) FROM YW_printGDsubWL WHERE scdh = ?", {no}), 2);
        QCOMPARE(count("SELECT COUNT(*) FROM YW_printGDsubGX WHERE scdh = ? AND sfwf = '是'", {no}), 3);
        QCOMPARE(count("SELECT sfwfpd FROM YW_printGD WHERE scdh = ?", {no}), 0);   // true, false, false
        // Only the current component's record is rewritten.
        const ComponentRecord cover = *LoadComponentRecord(*conn_, no, QStringLiteral("封面"));
        QCOMPARE(cover.bjgg, QStringLiteral("8开"));
        // Both records are changed in memory but the save names 印件 as the current component. 封面
        // must keep 8开 in the table, although the copy says 改过.
        wo.components[1].record->bjgg = QStringLiteral("改过");
        wo.components[0].record->bjgg = QStringLiteral("32开");
        wo.header.sfzdwf = false;
        wo.steps = {step(1, "印件", false), step(2, "印件", false), step(3, "印件", true)};
        QVERIFY(SaveWorkOrder(*conn_, wo, QStringLiteral("印件")).ok());
        QCOMPARE(LoadComponentRecord(*conn_, no, QStringLiteral("封面"))->bjgg, QStringLiteral("8开"));
        QCOMPARE(LoadComponentRecord(*conn_, no, QStringLiteral("印件"))->bjgg, QStringLiteral("32开"));
        // Now only the last step is given out and the whole-order flag is off, so sfwfpd becomes 1
        // while a single step is stored as 是.
        QCOMPARE(count("SELECT sfwfpd FROM YW_printGD WHERE scdh = ?", {no}), 1);   // false, false, true
        QCOMPARE(count("SELECT COUNT(*) FROM YW_printGDsubGX WHERE scdh = ? AND sfwf = '是'", {no}), 1);
        // A lost reservation comes back with the save; one that exists stays single.
        conn_->exec("DELETE FROM JL_OtherPonderInfo WHERE TheCode = ?", {no});
        // Two saves are needed: the first puts the missing reservation back, the second finds it
        // there and must not add another.
        QVERIFY(SaveWorkOrder(*conn_, wo, QStringLiteral("印件")).ok());
        QVERIFY(SaveWorkOrder(*conn_, wo, QStringLiteral("印件")).ok());
        QCOMPARE(count("SELECT COUNT(*) FROM JL_OtherPonderInfo WHERE TheCode = ?", {no}), 1);

        // A failing statement rolls the whole save back: header and record written earlier too.
        const WorkOrder before = *LoadWorkOrder(*conn_, no);
        // The unusable code sits in the last material row, while the header and the record of the
        // current component carry changes too. If any part of the save were kept, the comparison
        // with "before" would fail.
        WorkOrder bad = before;
        bad.header.khmc = QStringLiteral("不该保存");
        bad.components[0].record->bjgg = QStringLiteral("不该保存");
        bad.materials.last().wlbm = QString(200, QLatin1Char('X'));
        const WorkOrderSaveResult failed = SaveWorkOrder(*conn_, bad, QStringLiteral("印件"));
        QVERIFY(!failed.ok());
        QVERIFY2(failed.message.startsWith(QStringLiteral("出现错误,请检查录入的数据是否正确; ")),
                 qPrintable(failed.message));
        // The version in the copy must not move on after a failure. If it did, it would no longer
        // match the stored one and a corrected copy would be refused as changed by someone else.
        QCOMPARE(bad.version, before.version);
        QVERIFY(*LoadWorkOrder(*conn_, no) == before);
        // The same for a new work order: nothing stored, it stays new.
        WorkOrder fresh = NewWorkOrder(*conn_, QDate(2024, 5, 17), "张三");
        fillHeader(fresh.header);
        fresh.header.lxdh = QString(300, QLatin1Char('9'));
        QVERIFY(!SaveWorkOrder(*conn_, fresh, QStringLiteral("印件")).ok());
        QVERIFY(!fresh.stored);
        QCOMPARE(count("SELECT COUNT(*) FROM YW_printGD WHERE scdh = ?", {fresh.header.scdh}), 0);
        fresh.header.lxdh = QStringLiteral("1");
        // The same copy is saved once its phone number is corrected, so the failed attempt has
        // left it usable, with its number and components intact.
        QVERIFY(SaveWorkOrder(*conn_, fresh, QStringLiteral("印件")).ok());
        QVERIFY(fresh.stored);
    }

    // Two clerks open the same work order: the first save wins; the second is refused and
    // stores nothing, and so is every other write of the older copy.
    void twoClerksSaveOneWorkOrder()
    {
        const WorkOrder wo = savedWorkOrder();
        // The second clerk gets a connection of their own, as on another workstation.
        Connection other = open();
        WorkOrder a = *LoadWorkOrder(*conn_, wo.header.scdh);
        // Both copies have to be loaded before the first save. They then hold the same version,
        // and the save of "a" makes the version in "b" out of date.
        WorkOrder b = *LoadWorkOrder(other, wo.header.scdh);
        a.header.khmc = QStringLiteral("甲");
        a.materials.removeFirst();
        QVERIFY(SaveWorkOrder(*conn_, a, QStringLiteral("印件")).ok());
        b.header.khmc = QStringLiteral("乙");
        b.steps.removeLast();
        const WorkOrderSaveResult r = SaveWorkOrder(other, b, QStringLiteral("印件"));
        QVERIFY(!r.ok());
        QCOMPARE(r.message, changedWorkOrderMessage());
        // The comparison is with "a" as it is after its save, so the stored order holds the first
        // clerk's customer and lines and nothing from "b".
        QVERIFY(*LoadWorkOrder(*conn_, wo.header.scdh) == a);
        // SaveWorkOrder reports a conflict in its result, whereas the component functions throw
        // WorkOrderConflict. A caller of these has to catch it. They check the version too,
        // because they write to the database directly.
        QVERIFY_THROWS_EXCEPTION(WorkOrderConflict,
                                 SaveComponentRecord(other, b, QStringLiteral("印件"), ComponentRecord {}));
        QVERIFY_THROWS_EXCEPTION(WorkOrderConflict,
                                 RenameComponent(other, b, QStringLiteral("封面"), QStringLiteral("X")));
        QVERIFY_THROWS_EXCEPTION(WorkOrderConflict, DeleteComponent(other, b, QStringLiteral("封面")));
        QVERIFY(*LoadWorkOrder(*conn_, wo.header.scdh) == a);
        // Opened again, the second clerk saves.
        b = *LoadWorkOrder(other, wo.header.scdh);
        // The fresh copy has the current version, so the same change that was refused before is
        // accepted now.
        b.header.khmc = QStringLiteral("乙");
        QVERIFY(SaveWorkOrder(other, b, QStringLiteral("印件")).ok());

        // Audited meanwhile (the work order list): the save is refused and the audit stays.
        conn_->exec("UPDATE YW_printGD SET Checker = '审核人' WHERE scdh = ?", {wo.header.scdh});
        // The copy "b" has the current version after its own save, so the refusal comes from the
        // Checker column. The clerk is given the message about the audit, not the one about a
        // changed order.
        const WorkOrderSaveResult audited = SaveWorkOrder(other, b, QStringLiteral("印件"));
        QVERIFY(!audited.ok());
        QCOMPARE(audited.message, QStringLiteral("该工程单已审核确认,不允许修改!"));
        QCOMPARE(conn_->scalar("SELECT Checker FROM YW_printGD WHERE scdh = ?", {wo.header.scdh}).toString(),
                 QStringLiteral("审核人"));
        // Deleted meanwhile: refused, nothing comes back.
        conn_->exec("DELETE FROM YW_printGD WHERE scdh = ?", {wo.header.scdh});
        // The copy says that the order is stored, so a missing header row means it was deleted.
        // The save must not turn into an insert, which would bring the order back.
        QCOMPARE(SaveWorkOrder(other, b, QStringLiteral("印件")).message, changedWorkOrderMessage());
        QCOMPARE(count("SELECT COUNT(*) FROM YW_printGD WHERE scdh = ?", {wo.header.scdh}), 0);
    }

    // Four workstations open the same work order and save at the same moment: one wins, the
    // others are refused, and the stored lines are all the winner's.
    void concurrentSavesFromProcesses()
    {
        const WorkOrder wo = savedWorkOrder();
        const int processes = 4;
        std::vector<std::unique_ptr<QProcess>> workers;
        for (int i = 0; i < processes; ++i) {
            auto p = std::make_unique<QProcess>();
            // Each worker gets a tag made from its index. The tag ends up in the customer name and
            // the lines, which later shows whose data was stored.
            p->start(QCoreApplication::applicationFilePath(),
                     {"--worker", "save", db_, wo.header.scdh, QStringLiteral("客户%1").arg(i)});
            QVERIFY(p->waitForStarted());
            workers.push_back(std::move(p));
        }
        for (auto& p : workers) {
            // The loop asks for a full line, since a single read may deliver just a part of one.
            // The first loop must finish for all workers before any is told to go: one that loaded
            // after another's save would hold the new version and could succeed as well.
            while (!p->canReadLine())
                QVERIFY2(p->waitForReadyRead(60000), p->readAllStandardError().constData());
            QCOMPARE(p->readLine().trimmed(), QByteArray("loaded"));
        }
        for (auto& p : workers)
            p->write("go\n");
        QStringList winners;
        // An index is used here because the tag of the worker has to be rebuilt from it when it
        // reports success.
        for (int i = 0; i < processes; ++i) {
            auto& p = workers.at(i);
            QVERIFY(p->waitForFinished(120000));
            QVERIFY2(p->exitStatus() == QProcess::NormalExit && p->exitCode() == 0,
                     p->readAllStandardError().constData());
            // The line "loaded" was already taken from the output, so what is left is the answer
            // alone.
            const QString answer = QString::fromUtf8(p->readAllStandardOutput()).trimmed();
            if (answer == QLatin1String("ok"))
                winners << QStringLiteral("客户%1").arg(i);
            else
                QCOMPARE(answer, QStringLiteral("refused ") + changedWorkOrderMessage());
        }
        QCOMPARE(winners.size(), 1);
        const WorkOrder stored = *LoadWorkOrder(*conn_, wo.header.scdh);
        QCOMPARE(stored.header.khmc, winners.first());
        // The test expects the tagging to add one step. Exactly one more than before shows that
        // the winner's steps replaced the old ones, with none added by a refused save.
        QCOMPARE(stored.steps.size(), wo.steps.size() + 1);
        QCOMPARE(stored.materials.size(), wo.materials.size());
        // Each line must carry the winner's tag. One with another tag would mean that the lines of
        // two saves were mixed.
        for (const MaterialLine& m : stored.materials)
            QCOMPARE(m.wlmc, winners.first());
        for (const StepLine& s : stored.steps)
            QCOMPARE(s.gxmc, winners.first());
    }

    void components()
    {
        WorkOrder wo = savedWorkOrder();
        const QString no = wo.header.scdh;
        // Adding changes only the copy; an empty or taken name is refused.
        QCOMPARE(AddComponent(wo, QStringLiteral("   ")), ComponentChange::Ignored);
        // The name is compared trimmed, so " 封面 " counts as the existing 封面.
        QCOMPARE(AddComponent(wo, QStringLiteral(" 封面 ")), ComponentChange::NameTaken);
        QCOMPARE(componentChangeMessage(ComponentChange::NameTaken), QStringLiteral("该部件已存在,不能重复!"));
        QCOMPARE(AddComponent(wo, QStringLiteral("插页")), ComponentChange::Done);
        QCOMPARE(wo.components.size(), 3);
        // The table still has two rows while the copy has three components. The new one is stored
        // with the next SaveComponentRecord, which also writes the component list.
        QCOMPARE(count("SELECT COUNT(*) FROM YW_printBJ WHERE scdh = ?", {no}), 2);
        // The list is written in its order: xhID gives it back so.
        SaveComponentRecord(*conn_, wo, QStringLiteral("插页"), record(QStringLiteral("32开"), 1, {}));
        // The same component is saved a second time with other values. The record has to be
        // replaced: one row, with the later 64开.
        SaveComponentRecord(*conn_, wo, QStringLiteral("插页"), record(QStringLiteral("64开"), 2, {}));
        QCOMPARE(count("SELECT COUNT(*) FROM YW_printGDBJ WHERE scdh = ? AND bjmc = '插页'", {no}), 1);
        QCOMPARE(LoadComponentRecord(*conn_, no, QStringLiteral("插页"))->bjgg, QStringLiteral("64开"));
        QStringList names;
        for (const Row& r : conn_->query("SELECT bjname FROM YW_printBJ WHERE scdh = ? ORDER BY xhID", {no}))
            names << r.string("bjname");
        QCOMPARE(names, QStringList({"印件", "封面", "插页"}));

        // Renaming: refused for an empty or taken name (its own included), else everywhere at once.
        QCOMPARE(RenameComponent(*conn_, wo, QStringLiteral("封面"), QStringLiteral("  ")), ComponentChange::Ignored);
        QCOMPARE(RenameComponent(*conn_, wo, QStringLiteral("封面"), QStringLiteral(" 印件 ")),
                 ComponentChange::NameTaken);
        // Renaming a component to its present name is reported as a taken name, not as done, so a
        // caller has to expect that answer for an unchanged name.
        QCOMPARE(RenameComponent(*conn_, wo, QStringLiteral("封面"), QStringLiteral("封面")),
                 ComponentChange::NameTaken);
        QCOMPARE(RenameComponent(*conn_, wo, QStringLiteral("封面"), QStringLiteral(" 护封 ")), ComponentChange::Done);
        for (const char* sql : {"SELECT COUNT(*) FROM YW_printGDBJ WHERE scdh = ? AND bjmc = '护封'",
                                "SELECT COUNT(*) FROM YW_printBJ WHERE scdh = ? AND bjname = '护封'"})
            QCOMPARE(count(sql, {no}), 1);
        // 封面 had one material and two steps, so these are the counts that must now be found under
        // the new name.
        QCOMPARE(count("SELECT COUNT(*) FROM YW_printGDsubWL WHERE scdh = ? AND bjname = '护封'", {no}), 1);
        QCOMPARE(count("SELECT COUNT(*) FROM YW_printGDsubGX WHERE scdh = ? AND bjname = '护封'", {no}), 2);
        QCOMPARE(count("SELECT COUNT(*) FROM YW_printGDsubGX WHERE scdh = ? AND bjname = '封面'", {no}), 0);
        // The copy in memory is renamed along with the tables. Otherwise the next save would write
        // the lines back under the old name.
        QCOMPARE(wo.components.at(1).name, QStringLiteral("护封"));
        QCOMPARE(wo.steps.at(2).bjname, QStringLiteral("护封"));

        // Deleting: the only component never; otherwise its rows go from the four tables and the
        // remaining lines are numbered again.
        QCOMPARE(DeleteComponent(*conn_, wo, QStringLiteral("护封")), ComponentChange::Done);
        // The component is gone from the copy after the first call, so a second one finds nothing
        // to delete and is ignored.
        QCOMPARE(DeleteComponent(*conn_, wo, QStringLiteral("护封")), ComponentChange::Ignored);
        for (const char* sql : {"SELECT COUNT(*) FROM YW_printGDBJ WHERE scdh = ? AND bjmc = '护封'",
                                "SELECT COUNT(*) FROM YW_printBJ WHERE scdh = ? AND bjname = '护封'",
                                "SELECT COUNT(*) FROM YW_printGDsubWL WHERE scdh = ? AND bjname = '护封'",
                                "SELECT COUNT(*) FROM YW_printGDsubGX WHERE scdh = ? AND bjname = '护封'"})
            QCOMPARE(count(sql, {no}), 0);
        // Three materials less the one of 护封 leave two, and the former row 3 is now numbered 2. In
        // the same way five steps less two leave three, and the former step 5 becomes 3.
        QCOMPARE(wo.materials.size(), 2);
        QCOMPARE(wo.materials.at(1).sx, QStringLiteral("2"));
        QCOMPARE(wo.steps.size(), 3);
        QCOMPARE(wo.steps.at(2).jgsx, QStringLiteral("3"));
        QCOMPARE(DeleteComponent(*conn_, wo, QStringLiteral("插页")), ComponentChange::Done);
        // 印件 is refused because it is the last one left, not because of its name. 插页 had to be
        // deleted first to get to this state.
        QCOMPARE(DeleteComponent(*conn_, wo, QStringLiteral("印件")), ComponentChange::LastComponent);
        QCOMPARE(componentChangeMessage(ComponentChange::LastComponent), QStringLiteral("唯一部件名称,不允许删除!"));
        QCOMPARE(count("SELECT COUNT(*) FROM YW_printBJ WHERE scdh = ?", {no}), 1);
        // The copy kept its version through all this: it still saves.
        QVERIFY(SaveWorkOrder(*conn_, wo, QStringLiteral("印件")).ok());
        // Saved and loaded again, the order equals the copy, so the renames, deletions and new
        // numbers in memory agree with what the tables hold.
        QVERIFY(*LoadWorkOrder(*conn_, no) == wo);
    }

    // Each row changes a valid header by a list of the form key=value;key=value and gives the
    // quantity as typed, the expected message and the box to go to. An empty message means that
    // the header passes.
    void headerChecks_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focus");
        QTest::newRow("passes") << ""
                                << "1000"
                                << ""
                                << "";
        QTest::newRow("customer blank") << "khmc=   "
                                        << "1000"
                                        << "客户名称不能为空"
                                        << "LrText(3)";
        // The order date from fillHeader is 2024-05-17, so this is one day too early. The next row
        // uses the same day, which is still allowed.
        QTest::newRow("delivery before order") << "jhrq=2024-05-16"
                                               << "1000"
                                               << "交货日期 不能小于 开单日期"
                                               << "DTPicker2";
        QTest::newRow("delivery on the order date") << "jhrq=2024-05-17"
                                                    << "1000"
                                                    << ""
                                                    << "";
        QTest::newRow("class blank") << "yjzl="
                                     << "1000"
                                     << "产品分类不能为空"
                                     << "LrText(37)";
        QTest::newRow("product blank") << "yjmc= "
                                       << "1000"
                                       << "印件名称不能为空"
                                       << "LrText(7)";
        // The quantity is checked as text, because a blank box and a zero get different messages
        // and a number could not tell them apart.
        QTest::newRow("quantity blank") << ""
                                        << "  "
                                        << "印件数量不能为空"
                                        << "LrText(8)";
        QTest::newRow("quantity 0.00") << ""
                                       << "0.00"
                                       << "印件数量不能为零"
                                       << "LrText(8)";
        // A lone point is not blank but reads as 0, so it gets the message for zero.
        QTest::newRow("quantity a lone point") << ""
                                               << "."
                                               << "印件数量不能为零"
                                               << "LrText(8)";
        QTest::newRow("unit blank") << "yjdw="
                                    << "5"
                                    << "印件单位不能为空"
                                    << "LrText(9)";
        QTest::newRow("warehouse blank") << "whcodename="
                                         << "5"
                                         << "默认仓库不能为空"
                                         << "LrText(54)";
        QTest::newRow("reprint without number") << "ifCY=1;dyDH="
                                                << "5"
                                                << " 选择 [ 重印 ] 时, 被调用单号 不能为空"
                                                << "";
        QTest::newRow("supplement without number") << "ifBY=1;dyDH= "
                                                   << "5"
                                                   << " 选择 [ 补印 ] 时, 被调用单号 不能为空"
                                                   << "";
        // With both flags set and no number, the missing number is reported before the conflict
        // between the flags, and with the wording for 重印.
        QTest::newRow("both without number") << "ifCY=1;ifBY=1;dyDH="
                                             << "5"
                                             << " 选择 [ 重印 ] 时, 被调用单号 不能为空"
                                             << "";
        // dyDH keeps the number from fillHeader here, so the check gets past the missing number
        // and reaches the conflict.
        QTest::newRow("both with number") << "ifCY=1;ifBY=1"
                                          << "5"
                                          << " 不允许同时选择 [ 重印 ] 和 [ 补印 ] "
                                          << "";
    }

    void headerChecks()
    {
        QFETCH(QString, change);
        QFETCH(QString, quantity);
        QFETCH(QString, message);
        QFETCH(QString, focus);
        WorkOrderHeader h;
        fillHeader(h);
        // fillHeader sets this flag. It is cleared so that the rows about reprints decide it
        // themselves; otherwise "supplement without number" would be reported as a reprint.
        h.ifCY = false;
        h.jhrq = h.kdrq.addDays(3);
        // An empty change gives no parts, so the header stays as it is. For "dyDH=" the value is
        // an empty text, which is how a row blanks a field. For ifCY and ifBY the value is not
        // read: naming the key sets the flag.
        for (const QString& c : change.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            const QString key = c.section(QLatin1Char('='), 0, 0), value = c.section(QLatin1Char('='), 1);
            if (key == "khmc")
                h.khmc = value;
            else if (key == "jhrq")
                h.jhrq = QDate::fromString(value, Qt::ISODate);
            else if (key == "yjzl")
                h.yjzl = value;
            else if (key == "yjmc")
                h.yjmc = value;
            else if (key == "yjdw")
                h.yjdw = value;
            else if (key == "whcodename")
                h.whcodename = value;
            else if (key == "ifCY")
                h.ifCY = true;
            else if (key == "ifBY")
                h.ifBY = true;
            else if (key == "dyDH")
                h.dyDH = value;
        }
        const std::optional<WorkOrderRefusal> r = CheckWorkOrderHeader(h, quantity);
        // No refusal is turned into empty texts, so passing and refused rows can share the same
        // two comparisons.
        QCOMPARE(r ? r->message : QString(), message);
        QCOMPARE(r ? r->focus : QString(), focus);
    }

    // The row checks of the layouts the template brings for the two grids.
    void lineChecksOfTheTemplateLayouts()
    {
        Grid grid;
        const GridLayout materials = LoadGridLayout(*conn_, grid, QStringLiteral("Gy_UnitConver"));
        const GridLayout steps = LoadGridLayout(*conn_, grid, QStringLiteral("Gy_SuppLyListSet"));
        QCOMPARE(materials.findColumn("003"), 2);
        QCOMPARE(steps.findColumn("003"), 2);
        // The list has one cell per layout column, and its index is the column number, with the
        // marker "*" in column 0. Cells that are not set stay blank, so the code and the name are
        // the only ones filled.
        QStringList good(materials.columns.size());
        good[0] = "*";
        good[materials.findColumn("003")] = "M01";
        good[materials.findColumn("004")] = "纸";
        // The code column must not be blank; the name is filled from the code by the grid.
        QStringList noCode = good;
        noCode[materials.findColumn("003")] = "   ";
        // The faulty row stands between good ones. The result must name row 3, counted from 1, and
        // the column of the code, where the clerk has to correct it.
        const std::optional<LineRefusal> r = CheckLineRows(materials, cellsOf({good, good, noCode, good}));
        QVERIFY(r);
        QCOMPARE(r->row, 3);
        QCOMPARE(r->col, materials.findColumn("003"));
        QCOMPARE(r->message, QStringLiteral("( 第 3 条单据分录)-材料编码不能为空!"));
        QStringList noStep(steps.columns.size());
        noStep[0] = "*";
        const std::optional<LineRefusal> s = CheckLineRows(steps, cellsOf({noStep}));
        QVERIFY(s);
        QCOMPARE(s->message, QStringLiteral("( 第 1 条单据分录)-工序编码不能为空!"));
        // Rows below an unmarked one are neither checked nor converted.
        QStringList unmarked = good;
        unmarked[0] = "";
        // The marker in column 0 decides where the lines end. The blank code in the third row
        // would be refused, but the check stops at the unmarked second one.
        QVERIFY(!CheckLineRows(materials, cellsOf({good, unmarked, noCode})));
        QVERIFY(!CheckLineRows(steps, cellsOf({unmarked, noStep})));
    }

    void linesFromGrid()
    {
        const QStringList keys {"001", "002", "003", "004", "005", "006", "007",
                                "008", "009", "010", "011", "012", "013"};
        // Rule 2 is set for "007" alone, which is the number read into zs.
        const GridLayout layout = layoutOf(keys, {{"007", 2}});
        // The first cell is the marker, so the cell at index n belongs to the key numbered n:
        // "12abc" at 7 is "007" and "True" at 12 is "012".
        const QStringList row {"*",     "1", "印件", "M01", "纸", "大度", "张",
                               "12abc", "",  " B1 ", "0.5", "6",  "True", " 注 "};
        QVector<MaterialLine> lines;
        // The conversion returns an empty optional on success and a message on failure, hence the
        // negation. The lines come back through the last argument, replacing what it held.
        QVERIFY(!MaterialLinesFromGrid(layout, cellsOf({row}), lines));
        QCOMPARE(lines.size(), 1);
        // A number is read from the digits at the start of the text, so "12abc" gives 12, and the
        // empty cell for jfs gives 0. Neither makes the conversion fail.
        QCOMPARE(lines.first().zs, 12.0);
        QCOMPARE(lines.first().jfs, 0.0);
        QCOMPARE(lines.first().batchnum, QStringLiteral("B1"));
        QCOMPARE(lines.first().sfzdz, true);
        QCOMPARE(lines.first().beizhu, QStringLiteral("注"));
        // Rule 2 refuses a cell that reads as 0, digits or not.
        for (const char* zero : {"0.00", "abc", ""}) {
            QStringList r = row;
            r[7] = QString::fromUtf8(zero);
            const auto refusal = CheckLineRows(layout, cellsOf({row, r}));
            QVERIFY(refusal);
            QCOMPARE(refusal->message, QStringLiteral("( 第 2 条单据分录)-007不对"));
        }
        // Writing stops at a marked row whose column 2 is empty (blanks are not empty).
        QStringList emptyTwo = row, blankTwo = row;
        emptyTwo[2] = "";
        blankTwo[2] = " ";
        // The row with a blank in column 2 is still converted, the one with an empty cell ends the
        // reading, and the good row after it is not reached. That leaves two lines out of four.
        QVERIFY(!MaterialLinesFromGrid(layout, cellsOf({row, blankTwo, emptyTwo, row}), lines));
        QCOMPARE(lines.size(), 2);
        // Yes/no cells: "True"/"False" or numbers; anything else fails the save.
        for (const char* text : {"False", "0", "1", "-1", "True"}) {
            QStringList r = row;
            r[12] = QString::fromLatin1(text);
            QVERIFY(!MaterialLinesFromGrid(layout, cellsOf({r}), lines));
        }
        for (const char* text : {"", "是", "yes"}) {
            QStringList r = row;
            r[12] = QString::fromUtf8(text);
            // A valid row stands before the faulty one, and the list must still come back empty. A
            // caller can therefore not save half of the rows by mistake after an error.
            const std::optional<QString> error = MaterialLinesFromGrid(layout, cellsOf({row, r}), lines);
            QVERIFY(error);
            QVERIFY(error->startsWith(QStringLiteral("出现错误,请检查录入的数据是否正确; ")));
            QVERIFY(lines.isEmpty());
        }
        // A key the layout lacks reads the marker: "*" for a text, 0 for a number, a failure for yes/no.
        QStringList fewer = keys;
        // With "007" and "013" gone, the keys after them move to the left: "012" is now read from
        // column 11, which holds "6". As a number it is accepted for a yes/no cell, so the
        // conversion still succeeds.
        fewer.removeAll("013");
        fewer.removeAll("007");
        QVERIFY(!MaterialLinesFromGrid(layoutOf(fewer), cellsOf({row}), lines));
        QCOMPARE(lines.first().beizhu, QStringLiteral("*"));
        QCOMPARE(lines.first().zs, 0.0);
        QStringList noYesNo = keys;
        // Without its column the flag is read from the marker, and "*" is neither a yes/no word
        // nor a number, so the conversion fails.
        noYesNo.removeAll("012");
        QVERIFY(MaterialLinesFromGrid(layoutOf(noYesNo), cellsOf({row}), lines));
        // The material's code is taken trimmed, as every code is stored.
        QStringList blankCode = row;
        blankCode[3] = " M01 ";
        QVERIFY(!MaterialLinesFromGrid(layout, cellsOf({blankCode}), lines));
        QCOMPARE(lines.first().wlbm, QStringLiteral("M01"));
        // Steps: the given-out and fixed flags.
        const GridLayout stepLayout = layoutOf(
            {"001", "002", "003", "004", "005", "006", "007", "008", "009", "010", "011", "012", "013", "014", "015"});
        // Again the index is the key number: "1" at 8 is the given-out flag and "False" at 15 the
        // fixed one. The workshop comes at 6 and the machine at 7, the reverse of the order in
        // which step() sets them, so the checks below make sure that they are not swapped.
        const QStringList stepRow {"*", "1",  "印件", "GX1", "印刷", "印刷工序", "车间", "机型",
                                   "1", "张", "100",  "5",   "尺寸", "要求",     "备注", "False"};
        QVector<StepLine> stepLines;
        QVERIFY(!StepLinesFromGrid(stepLayout, cellsOf({stepRow}), stepLines));
        QCOMPARE(stepLines.first().givenOut, true);
        QCOMPARE(stepLines.first().sfzd, false);
        QCOMPARE(stepLines.first().jgbm, QStringLiteral("车间"));
        QCOMPARE(stepLines.first().jgjx, QStringLiteral("机型"));
        QStringList badStep = stepRow;
        // Cell 8 is the given-out flag, and "x" cannot be read as yes or no. The steps follow the
        // same rule as the materials.
        badStep[8] = "x";
        QVERIFY(StepLinesFromGrid(stepLayout, cellsOf({badStep}), stepLines));
    }

    // The product class code: a class of that name under "02" only.
    void productClassCode()
    {
        // This class has the searched name but lies outside "02". Of the two that lie under it,
        // 0207 and 0209, the lower code is expected.
        conn_->exec("INSERT INTO Kf_InvSort (InvSortCode, InvSortName) VALUES ('0105', '画册')");
        conn_->exec("INSERT INTO Kf_InvSort (InvSortCode, InvSortName) VALUES ('0207', '画册')");
        conn_->exec("INSERT INTO Kf_InvSort (InvSortCode, InvSortName) VALUES ('0209', '画册')");
        QCOMPARE(ProductClassCode(*conn_, QStringLiteral(" 画册 ")), QStringLiteral("0207"));
        // An unknown class is no error: the result is an empty code, and the caller has to be
        // ready for it.
        QCOMPARE(ProductClassCode(*conn_, QStringLiteral("海报")), QString());
    }

    void productLink()
    {
        const WorkOrder wo = savedWorkOrder();
        // Saving a work order does not create the link; that takes a call of LinkProductMaterial.
        QCOMPARE(count("SELECT COUNT(*) FROM yw_WLtoGD WHERE gdh = ?", {wo.header.scdh}), 0);
        LinkProductMaterial(*conn_, wo.header.scdh, QStringLiteral("2024050001"), 0.17);
        // The second call for the same work order replaces the first link, so one row is left,
        // with the later number and price.
        LinkProductMaterial(*conn_, wo.header.scdh, QStringLiteral("2024050002"), 0.18);
        const RecordSet rs = conn_->query("SELECT MNumber, CKPrice FROM yw_WLtoGD WHERE gdh = ?", {wo.header.scdh});
        QCOMPARE(rs.count(), 1);
        QCOMPARE(rs.first().string("MNumber"), QStringLiteral("2024050002"));
        QCOMPARE(rs.first().toDouble("CKPrice"), 0.18);
        // The linked number also appears in the header when the order is loaded, so it does not
        // have to be looked up separately.
        QCOMPARE(LoadWorkOrder(*conn_, wo.header.scdh)->header.wlbh, QStringLiteral("2024050002"));
    }
};

int main(int argc, char** argv)
{
    // The application object comes first because both ways below need it: it is passed to the
    // worker run, and the tests use a Grid and start processes.
    QApplication app(argc, argv);
    // The worker branch must come before the tests. A started copy that ran the tests as well
    // would start further copies of itself. The code returned here is the exit code that the
    // parent test checks.
    if (const auto code = test::runAsWorker(app, worker))
        return *code;
    TstWorkOrder tc;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&tc, argc, argv);
}

#include "tst_work_order.moc"
