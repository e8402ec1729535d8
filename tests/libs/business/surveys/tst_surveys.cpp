// The survey and feedback data layer on a fresh account set: a survey saved with the degree of
// each line from its ticks, saved again over itself, audited, refused a second audit, a change
// and a delete while audited, unaudited; a survey item in use kept by the table's reference;
// hostile and over-long texts; the feedback, header only; two workstations auditing one
// survey at once, audited once.
#include "common/documents/docstate/document_state.h"
#include "common/documents/docstate/own_document.h"
#include "libs/business/surveys/survey_document.h"
#include "platform/db/connection.h"
#include "platform/db/db_error.h"
#include "tests/support/stock_fixture.h"
#include "tests/support/installation.h"
#include "tests/support/worker_main.h"

#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <cstdio>
#include <memory>

using namespace qorv;
using namespace qorv::ordervale;
using test::openSuite;

namespace {

const QString kAuditor = QStringLiteral("主管.张三");

struct Tick
{
    const char* item;
    bool best, good, bad;
    const char* remark = "";
};

OwnDocument survey(const QVector<Tick>& lines, const QString& remark = QStringLiteral("电话回访"))
{
    OwnDocument d;
    d.header = {{QStringLiteral("InquiryDate"), QDate(2026, 5, 20)},
                {QStringLiteral("CusCode"), QStringLiteral("C1")},
                {QStringLiteral("Remark"), remark},
                {QStringLiteral("Maker"), QStringLiteral("李四")}};
    for (const Tick& t : lines)
        d.lines.append({{QStringLiteral("ItemCode"), QString::fromLatin1(t.item)},
                        {QStringLiteral("ContentmentDegree"), degreeOfTicks(t.best, t.good, t.bad)},
                        {QStringLiteral("Remark"), QString::fromUtf8(t.remark)}});
    return d;
}

StateResult change(Connection& c, const QString& action, qint64 id)
{
    if (action == QLatin1String("audit"))
        return auditSurvey(c, id, kAuditor);
    if (action == QLatin1String("unaudit"))
        return unauditSurvey(c, id);
    if (action == QLatin1String("auditFeedback"))
        return auditFeedback(c, id, kAuditor);
    return unauditFeedback(c, id);
}

// "--state <database> <action> <id> <go>": changes the document's state once the go file exists.
int stateWorker(const QStringList& args)
{
    Connection c = openSuite(args.at(0));
    test::waitForGo(args.at(3));
    const StateResult r = change(c, args.at(1), args.at(2).toLongLong());
    std::printf("%s\n", r.ok() ? "done" : r.message.toUtf8().constData());
    return 0;
}

}   // namespace

class TstSurveys : public QObject
{
    Q_OBJECT

    std::unique_ptr<test::Installation> inst_;
    QString db_;
    std::unique_ptr<Connection> conn_;

    QVariant value(const QString& sql, const QVariantList& params = {}) { return conn_->scalar(sql, params); }
    qint64 saved(const QVector<Tick>& lines)
    {
        OwnDocument d = survey(lines);
        const OwnSaveResult r = saveOwnDocument(*conn_, surveyTables(), d);
        if (r.kind != OwnSaveResult::Done)
            qWarning("save refused: %s", qPrintable(r.message));
        return d.id;
    }
    qint64 savedFeedback()
    {
        OwnDocument d;
        d.header = {{QStringLiteral("IdeaBackDate"), QDate(2026, 5, 20)},
                    {QStringLiteral("CusCode"), QStringLiteral("C1")},
                    {QStringLiteral("Request"), QStringLiteral("封面褪色")},
                    {QStringLiteral("maker"), QStringLiteral("李四")}};
        if (saveOwnDocument(*conn_, feedbackTables(), d).kind != OwnSaveResult::Done)
            return 0;
        return d.id;
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(!test::Installation::templateFile().isEmpty(), "the account-set template was not built");
        test::openStockAccountSet(QStringLiteral("DBSURVEY"), inst_, db_, conn_);
        conn_->exec("INSERT INTO Gy_Customer (CusCode, CusName) VALUES ('C1', ?)", {QStringLiteral("客户一")});
        for (const char* code : {"I1", "I2", "I3"})
            conn_->exec("INSERT INTO Xs_ContentItem (ItemCode, ItemName) VALUES (?, ?)",
                        {QString::fromLatin1(code), QStringLiteral("项目") + QString::fromLatin1(code)});
    }
    void cleanupTestCase()
    {
        conn_.reset();
        inst_.reset();
    }
    void init()
    {
        for (const char* t : {"Xs_ContentmentSub", "Xs_ContentmentMain", "Xs_IdeaBack"})
            conn_->exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
        conn_->exec("UPDATE Gy_BillNumber SET IDNow = 1");
        conn_->exec("DELETE FROM Gy_Maxnum");
    }

    // The stored degree of a line is the first of its ticks; none ticked is NULL.
    void degreeOfTheTicks_data()
    {
        QTest::addColumn<bool>("best");
        QTest::addColumn<bool>("good");
        QTest::addColumn<bool>("bad");
        QTest::addColumn<QVariant>("degree");
        const QVariant none;
        QTest::newRow("none") << false << false << false << none;
        QTest::newRow("best") << true << false << false << QVariant(0);
        QTest::newRow("good") << false << true << false << QVariant(1);
        QTest::newRow("bad") << false << false << true << QVariant(2);
        QTest::newRow("good and bad: good") << false << true << true << QVariant(1);
        QTest::newRow("all: best") << true << true << true << QVariant(0);
    }
    void degreeOfTheTicks()
    {
        QFETCH(bool, best);
        QFETCH(bool, good);
        QFETCH(bool, bad);
        QFETCH(QVariant, degree);
        const qint64 id = saved({{"I1", best, good, bad}});
        const QVariant stored =
            value("SELECT ContentmentDegree FROM Xs_ContentmentSub WHERE ContentmentMainID = ?", {id});
        QCOMPARE(stored.isNull(), degree.isNull());
        if (!degree.isNull())
            QCOMPARE(stored.toInt(), degree.toInt());
    }

    // A new survey takes the first id and number of its rule; saved over itself it keeps both
    // and its maker, its lines numbered again from 1.
    void saveNewThenOverItself()
    {
        OwnDocument d = survey({{"I1", true, false, false}, {"I2", false, true, false}, {"I3", false, false, false}});
        QCOMPARE(saveOwnDocument(*conn_, surveyTables(), d).kind, OwnSaveResult::Done);
        QCOMPARE(d.id, qint64(1));
        QCOMPARE(d.number, QStringLiteral("MY00000001"));
        OwnDocument again = survey({{"I3", false, false, true}, {"I1", false, true, false}});
        again.header.removeIf([](const auto& c) { return c.first == QLatin1String("Maker"); });
        again.id = d.id;
        QCOMPARE(saveOwnDocument(*conn_, surveyTables(), again).kind, OwnSaveResult::Done);
        QCOMPARE(again.number, QStringLiteral("MY00000001"));
        QCOMPARE(value("SELECT Maker FROM Xs_ContentmentMain").toString(), QStringLiteral("李四"));
        QCOMPARE(value("SELECT COUNT(*) FROM Xs_ContentmentSub").toInt(), 2);
        QCOMPARE(value("SELECT ItemCode FROM Xs_ContentmentSub WHERE ContentmentSubID = 1").toString(),
                 QStringLiteral("I3"));
        QCOMPARE(value("SELECT ContentmentDegree FROM Xs_ContentmentSub WHERE ContentmentSubID = 2").toInt(), 1);
        QCOMPARE(value("SELECT Checker FROM Xs_ContentmentMain").toString(), QString());
        // The list view counts the degrees of the survey.
        QCOMPARE(value("SELECT DegreeBest + 10 * DegreeGood + 100 * DegreeBad FROM Xs_V_ContentmentList").toInt(), 110);
    }

    // The road of a survey's state: each step as the stored state allows it, refused with its
    // message otherwise, and an audited survey neither rewritten nor deleted.
    void stateRoad()
    {
        const qint64 id = saved({{"I1", true, false, false}});
        const struct
        {
            const char* action;
            bool done;
            QString message, checker;
        } steps[] = {
            {"unaudit", false, surveyNotAuditedText, ""},         {"audit", true, "", kAuditor},
            {"audit", false, surveyAlreadyAuditedText, kAuditor}, {"unaudit", true, "", ""},
            {"unaudit", false, surveyNotAuditedText, ""},         {"audit", true, "", kAuditor},
        };
        for (const auto& s : steps) {
            const StateResult r = change(*conn_, QString::fromLatin1(s.action), id);
            QCOMPARE(r.ok(), s.done);
            QCOMPARE(r.message, s.message);
            QCOMPARE(value("SELECT Checker FROM Xs_ContentmentMain WHERE ContentmentMainID = ?", {id}).toString(),
                     s.checker);
        }
        // Audited: a save over it is refused and leaves its audit; so is a delete.
        OwnDocument over = survey({{"I2", false, false, true}});
        over.id = id;
        const OwnSaveResult r = saveOwnDocument(*conn_, surveyTables(), over);
        QCOMPARE(r.kind, OwnSaveResult::Refused);
        QCOMPARE(r.message, surveyChangeRefusal);
        QCOMPARE(value("SELECT Checker FROM Xs_ContentmentMain").toString(), kAuditor);
        QCOMPARE(value("SELECT ItemCode FROM Xs_ContentmentSub").toString(), QStringLiteral("I1"));
        QCOMPARE(ownDocumentChangeRefusal(*conn_, surveyTables(), id), surveyChangeRefusal);
        const OwnDeleteResult d = deleteOwnDocument(*conn_, surveyTables(), id);
        QVERIFY(d.kind == OwnDeleteResult::Refused);
        QCOMPARE(value("SELECT COUNT(*) FROM Xs_ContentmentSub").toInt(), 1);
        // Gone: audit and unaudit say so.
        QCOMPARE(auditSurvey(*conn_, id + 99, kAuditor).message, surveyGoneText);
        QCOMPARE(unauditSurvey(*conn_, id + 99).message, surveyGoneText);
    }

    // An item that survey lines refer to stays; one no line refers to goes.
    void itemInUseIsKept()
    {
        saved({{"I2", false, true, false}});
        QVERIFY_THROWS_EXCEPTION(DbError, conn_->exec("DELETE FROM Xs_ContentItem WHERE ItemCode = 'I2'"));
        QCOMPARE(value("SELECT COUNT(*) FROM Xs_ContentItem WHERE ItemCode = 'I2'").toInt(), 1);
        conn_->exec("INSERT INTO Xs_ContentItem (ItemCode, ItemName) VALUES ('I9', ?)", {QStringLiteral("临时")});
        QCOMPARE(conn_->exec("DELETE FROM Xs_ContentItem WHERE ItemCode = 'I9'"), 1);
    }

    // Texts reach the tables as they were typed, quotes and all; a text too long for its
    // column is refused naming its line (or the header), nothing written, no number used.
    void hostileAndOverlongTexts_data()
    {
        QTest::addColumn<QString>("headerRemark");
        QTest::addColumn<QString>("lineRemark");
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("line");
        const QString quotes = QStringLiteral("O'Brien \"甲\"'); DELETE FROM Xs_ContentItem; --");
        QTest::newRow("quotes") << quotes << quotes << int(OwnSaveResult::Done) << 0;
        QTest::newRow("line too long") << QString() << QString(201, QLatin1Char('x')) << int(OwnSaveResult::Failed)
                                       << 1;
        QTest::newRow("header too long") << QString(201, QLatin1Char('y')) << QString() << int(OwnSaveResult::Failed)
                                         << 0;
    }
    void hostileAndOverlongTexts()
    {
        QFETCH(QString, headerRemark);
        QFETCH(QString, lineRemark);
        OwnDocument d = survey({{"I1", true, false, false}}, headerRemark);
        d.lines[0][2].second = lineRemark;
        const OwnSaveResult r = saveOwnDocument(*conn_, surveyTables(), d);
        QTEST(int(r.kind), "kind");
        QTEST(r.line, "line");
        if (r.kind == OwnSaveResult::Done) {
            QCOMPARE(value("SELECT Remark FROM Xs_ContentmentMain").toString(), headerRemark);
            QCOMPARE(value("SELECT Remark FROM Xs_ContentmentSub").toString(), lineRemark);
            QCOMPARE(value("SELECT COUNT(*) FROM Xs_ContentItem").toInt(), 3);
        } else {
            QCOMPARE(value("SELECT COUNT(*) FROM Xs_ContentmentMain").toInt(), 0);
            QCOMPARE(saved({{"I1", false, false, false}}), qint64(1));   // the counters as they were
        }
    }

    // The feedback: one header row, no lines; its own refusal of a second unaudit.
    void feedbackRoad()
    {
        const qint64 id = savedFeedback();
        QCOMPARE(id, qint64(1));
        QCOMPARE(value("SELECT IdeaBackCode FROM Xs_IdeaBack").toString(), QStringLiteral("YJ00000001"));
        QCOMPARE(value("SELECT cusName FROM Xs_V_IdeaBack").toString(), QStringLiteral("客户一"));
        // A save over it that leaves a date out keeps the stored date.
        conn_->exec("UPDATE Xs_IdeaBack SET CheckDate = ?", {QDate(2026, 6, 1)});
        OwnDocument over;
        over.id = id;
        over.header = {{QStringLiteral("Request"), QStringLiteral("封面褪色,已重印")}};
        QCOMPARE(saveOwnDocument(*conn_, feedbackTables(), over).kind, OwnSaveResult::Done);
        QCOMPARE(value("SELECT CheckDate FROM Xs_IdeaBack").toDate(), QDate(2026, 6, 1));
        QCOMPARE(over.number, QStringLiteral("YJ00000001"));
        QCOMPARE(unauditFeedback(*conn_, id).message, feedbackNotAuditedText);
        QVERIFY(auditFeedback(*conn_, id, kAuditor).ok());
        QCOMPARE(auditFeedback(*conn_, id, kAuditor).message, surveyAlreadyAuditedText);
        QVERIFY(deleteOwnDocument(*conn_, feedbackTables(), id).kind == OwnDeleteResult::Refused);
        QVERIFY(unauditFeedback(*conn_, id).ok());
        QVERIFY(deleteOwnDocument(*conn_, feedbackTables(), id).kind != OwnDeleteResult::Refused);
        QCOMPARE(value("SELECT COUNT(*) FROM Xs_IdeaBack").toInt(), 0);
    }

    // Two workstations change one document's state at once: one does it, the other is told the
    // document is in that state already; the stored state is that of one change.
    void twoWorkstationsAtOnce_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("before");
        QTest::addColumn<bool>("feedback");
        QTest::addColumn<QString>("refusal");
        QTest::addColumn<QString>("checker");
        QTest::newRow("survey audit") << "audit"
                                      << "" << false << surveyAlreadyAuditedText << kAuditor;
        QTest::newRow("survey unaudit") << "unaudit"
                                        << "audit" << false << surveyNotAuditedText << "";
        QTest::newRow("feedback audit") << "auditFeedback"
                                        << "" << true << surveyAlreadyAuditedText << kAuditor;
    }
    void twoWorkstationsAtOnce()
    {
        QFETCH(QString, action);
        QFETCH(QString, before);
        QFETCH(bool, feedback);
        QFETCH(QString, refusal);
        const qint64 id = feedback ? savedFeedback() : saved({{"I1", true, false, false}});
        if (!before.isEmpty())
            QVERIFY(change(*conn_, before, id).ok());
        QTemporaryDir dir;
        const QString go = dir.filePath(QStringLiteral("go"));
        QList<QStringList> workers;
        for (int i = 0; i < 2; ++i)
            workers << QStringList {"--state", db_, action, QString::number(id), go};
        QStringList outcomes;
        if (!test::raceWorkers(workers, go, outcomes))
            return;
        outcomes.sort();
        QStringList expected {QStringLiteral("done"), refusal};
        expected.sort();
        QCOMPARE(outcomes, expected);
        const QString table = feedback ? QStringLiteral("Xs_IdeaBack") : QStringLiteral("Xs_ContentmentMain");
        QTEST(value(QStringLiteral("SELECT Checker FROM %1").arg(table)).toString(), "checker");
    }
};

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (const auto code = test::runAsWorker(app, "--state", stateWorker))
        return *code;
    TstSurveys tc;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&tc, argc, argv);
}

#include "tst_surveys.moc"
