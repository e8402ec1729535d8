// The stock-rate settings: the rate bands of both kinds saved, reloaded and deleted through the
// data layer and through the window as a clerk types them (a start above its end refused, a band
// written when its row is left, a band emptied deleted), and two stations saving bands at once
// losing and doubling none.
#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include "common/forms/frame/library_frame.h"
#include "libs/warehouse/settings/stock_rates.h"
#include "platform/db/connection.h"
#include "platform/dialogs/dialog_test.h"
#include "tests/support/account_set_fixture.h"
#include "tests/support/entry_form.h"
#include "tests/support/installation.h"
#include "tests/support/screenshots.h"
#include "tests/support/stock_window_fixture.h"
#include "tests/support/typing.h"
#include "tests/support/worker_main.h"

#include <algorithm>
#include <cstdio>

using namespace qorv;
using namespace qorv::stockvale;

namespace {

// Opens the cell with Space, replaces its text and presses Enter; the save that follows a commit
// then runs.
void typeCell(KF_StockRate& w, int row, const char* key, const QString& text)
{
    test::typeIntoCell(w.grid(), row, w.grid().findColumn(QString::fromLatin1(key)), text);
}

// "--bands <database> <station> <count> <shared id>": saves `count` new supply/consumption bands
// and rewrites the shared band each time, printing how many were saved.
int bandSaver(const QStringList& args)
{
    Connection c = test::openSuiteConnection(args.at(0));
    const RateKind& k = rateKind(QStringLiteral("1"));
    const int station = args.at(1).toInt();
    int saved = 0;
    for (int i = 0; i < args.at(2).toInt(); ++i) {
        RateBand b {0, station * 1000.0 + i, 0, QStringLiteral("站%1").arg(station), QString()};
        saved += saveRateBand(c, k, b) && b.id != 0 ? 1 : 0;
        RateBand shared {args.at(3).toLongLong(), 1, 2, QStringLiteral("共用"), QStringLiteral("站%1").arg(station)};
        saveRateBand(c, k, shared);
    }
    std::printf("%d\n", saved);
    return 0;
}

}   // namespace

class TstStockRates : public QObject, public test::StockWindowFixture
{
    Q_OBJECT

    QVariant value(const QString& sql, const QVariantList& params = {}) { return conn->scalar(sql, params); }

private slots:
    void initTestCase()
    {
        QVERIFY(openStockWindows(QStringLiteral("DBRATES"), {}, false));
        saveLogin(QStringLiteral("001"), QStringLiteral("01"));
        startStockFrame();
    }
    void cleanupTestCase() { closeStockWindows(); }
    void init()
    {
        conn->exec("DELETE FROM KF_StockRate");
        conn->exec("DELETE FROM Kf_SuppIssueRate");
    }

    // Each kind keeps its bands in its own table: saved (a new band gets its nID), rewritten by
    // its nID, read back in key order; a band deleted elsewhere is not written again.
    void bandsSavedAndReloaded_data()
    {
        QTest::addColumn<QString>("pcode");
        QTest::addColumn<QString>("table");
        QTest::newRow("stock rates") << "0"
                                     << "KF_StockRate";
        QTest::newRow("supply/consumption rates") << "1"
                                                  << "Kf_SuppIssueRate";
    }
    void bandsSavedAndReloaded()
    {
        QFETCH(QString, pcode);
        QFETCH(QString, table);
        Connection& c = *conn;
        const RateKind& k = rateKind(pcode);
        QCOMPARE(k.table, table);
        RateBand low {0, 0.5, 1, QStringLiteral("偏低"), QStringLiteral("需补货")};
        RateBand open {0, 3, 0, QStringLiteral("积压"), QString()};
        QVERIFY(saveRateBand(c, k, low));
        QVERIFY(saveRateBand(c, k, open));
        QVERIFY(low.id != 0 && open.id != 0 && low.id != open.id);
        low.appraise = QStringLiteral("尽快补货");
        QVERIFY(saveRateBand(c, k, low));
        const QVector<RateBand> bands = loadRateBands(c, k);
        QCOMPARE(bands.size(), 2);
        QCOMPARE(bands.at(0).id, low.id);
        QCOMPARE(bands.at(0).from, 0.5);
        QCOMPARE(bands.at(0).to, 1.0);
        QCOMPARE(bands.at(0).appraise, QStringLiteral("尽快补货"));
        QCOMPARE(bands.at(1).to, 0.0);
        QCOMPARE(value(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)).toInt(), 2);
        deleteRateBand(c, k, open.id);
        QVERIFY(!saveRateBand(c, k, open));
        QCOMPARE(loadRateBands(c, k).size(), 1);
    }

    // A start above an end other than 0 is refused; an empty end or one of 0 has no end.
    void rangeRefusals_data()
    {
        QTest::addColumn<double>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<bool>("refused");
        QTest::newRow("start above end") << 10.0 << "5" << true;
        QTest::newRow("start 1 over end 0.4") << 1.0 << "0.4" << true;
        QTest::newRow("equal") << 5.0 << "5" << false;
        QTest::newRow("no end") << 10.0 << "" << false;
        QTest::newRow("end 0") << 10.0 << "0" << false;
        QTest::newRow("no start") << 0.0 << "5" << false;
    }
    void rangeRefusals()
    {
        QFETCH(double, from);
        QFETCH(QString, to);
        QFETCH(bool, refused);
        QCOMPARE(rateRangeRefused(from, to), refused);
    }

    // The window of the supply/consumption rates: a start above the end refused with its message,
    // a band written when its row is left and listed again on reopening, a band whose start and
    // end are emptied deleted with its row.
    void windowTypedBands()
    {
        {
            KF_StockRate w(*frame, QStringLiteral("1"));
            w.resize(700, 400);
            w.show();
            QCOMPARE(w.windowTitle(), QStringLiteral("物资供耗率设置"));
            const int row = w.grid().fixedRows();
            typeCell(w, row, "001", QStringLiteral("10"));
            {
                TestDialogScript script;
                script.message(QStringLiteral("起始值应小于截止值!"));
                typeCell(w, row, "002", QStringLiteral("5"));
                QVERIFY2(script.finished(), qPrintable(script.report()));
                QTest::keyClick(test::editorBox(w.grid().editWindow()), Qt::Key_Escape);
            }
            QCOMPARE(value("SELECT COUNT(*) FROM Kf_SuppIssueRate").toInt(), 0);
            typeCell(w, row, "002", QStringLiteral("20"));
            typeCell(w, row, "003", QStringLiteral("正常"));
            typeCell(w, row, "004", QStringLiteral("供耗平衡"));
            w.grid().select(row + 1, w.grid().beginCol());
            QTest::qWait(1);
            test::keepShot(w, QStringLiteral("stock_rate_settings"));
            QCOMPARE(value("SELECT COUNT(*) FROM Kf_SuppIssueRate").toInt(), 1);
            QCOMPARE(value("SELECT SuppIssueRate2 FROM Kf_SuppIssueRate").toDouble(), 20.0);
            QCOMPARE(value("SELECT Appraise FROM Kf_SuppIssueRate").toString(), QStringLiteral("供耗平衡"));
            QCOMPARE(value("SELECT COUNT(*) FROM KF_StockRate").toInt(), 0);
            QVERIFY(w.close());
        }
        KF_StockRate again(*frame, QStringLiteral("1"));
        again.show();
        const int row = again.grid().fixedRows();
        QVERIFY(again.rows().isUsed(row));
        QCOMPARE(again.grid().textMatrix(row, again.grid().findColumn(QStringLiteral("001"))), QStringLiteral("10"));
        typeCell(again, row, "001", QString());
        typeCell(again, row, "002", QString());
        again.grid().select(row + 1, again.grid().beginCol());
        QTest::qWait(1);
        QCOMPARE(value("SELECT COUNT(*) FROM Kf_SuppIssueRate").toInt(), 0);
        QVERIFY(!again.rows().isUsed(row));
        QVERIFY(again.close());
    }

    // Two stations saving bands at once, each also rewriting one shared band: every new band is
    // stored once and the shared band stays one row.
    void twoStationsSaveAtOnce()
    {
        RateBand shared {0, 1, 2, QStringLiteral("共用"), QString()};
        QVERIFY(saveRateBand(*conn, rateKind(QStringLiteral("1")), shared));
        const QString id = QString::number(shared.id);
        QList<QByteArray> outputs;
        QVERIFY(test::runWorkers({{"--bands", db, "1", "40", id}, {"--bands", db, "2", "40", id}}, 120000, outputs));
        QCOMPARE(outputs.at(0).trimmed().toInt(), 40);
        QCOMPARE(outputs.at(1).trimmed().toInt(), 40);
        QCOMPARE(value("SELECT COUNT(*) FROM Kf_SuppIssueRate").toInt(), 81);
        QCOMPARE(value("SELECT COUNT(DISTINCT SuppIssueRate1) FROM Kf_SuppIssueRate").toInt(), 81);
        QCOMPARE(value("SELECT COUNT(*) FROM Kf_SuppIssueRate WHERE nID = ?", {shared.id}).toInt(), 1);
    }
};

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (const auto code = test::runAsWorker(app, "--bands", bandSaver))
        return *code;
    TstStockRates tc;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&tc, argc, argv);
}

#include "tst_stock_rates.moc"
