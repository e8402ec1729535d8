// The store of a document kept in tables of its own, without any document built on it: the
// transfer request's tables of the account-set template (a header and its lines, one state
// column), which nothing else of the suite writes. A save new or over the stored document,
// over one another workstation changed, deleted or audited meanwhile, refused by a step or by
// the check of written values; a delete refused by the state, a step or a guard; many lines
// per statement. Nothing is written unless the save is done.
#include "common/documents/docstate/own_document.h"
#include "common/documents/docstate/document_state.h"
#include "common/documents/values/written_values.h"
#include "platform/db/connection.h"
#include "platform/db/record_set.h"
#include "tests/support/installation.h"

#include <QtTest>

#include <cmath>
#include <limits>
#include <memory>

using namespace qorv;

namespace {

const QString changeRefusal = QStringLiteral("该单据已审核,不能修改或删除!");
const QString stepRefusal = QStringLiteral("第二行已被其它单据引用!");

OwnDocumentTables tables(int linesPerStatement = 1)
{
    OwnDocumentTables t;
    t.billCode = QStringLiteral("1418");
    t.header = QStringLiteral("Kf_MoveApplyMain");
    t.lines = QStringLiteral("Kf_MoveApplySub");
    t.idColumn = QStringLiteral("MoveConsignBillMainID");
    t.numberColumn = QStringLiteral("BillNum");
    t.lineNumberColumn = QStringLiteral("MoveConsignBillSubID");
    t.stateColumns = {QStringLiteral("Checker")};
    t.changeRefusal = changeRefusal;
    t.linesPerStatement = linesPerStatement;
    return t;
}

// A document of `quantities`, one line each, with its remark.
OwnDocument document(const QVector<double>& quantities, const QString& remark = QStringLiteral("调拨"))
{
    OwnDocument d;
    d.header = {{QStringLiteral("BillDate"), QDate(2026, 3, 5)}, {QStringLiteral("remark"), remark}};
    for (int i = 0; i < quantities.size(); ++i)
        d.lines.append({{QStringLiteral("MNumber"), QStringLiteral("M%1").arg(i + 1)},
                        {QStringLiteral("Quantity"), quantities.at(i)}});
    d.captions = {{QStringLiteral("remark"), QStringLiteral("备注")},
                  {QStringLiteral("Quantity"), QStringLiteral("数量")}};
    return d;
}

const double notANumber = std::numeric_limits<double>::quiet_NaN();

}   // namespace

class TstOwnDocument : public QObject
{
    Q_OBJECT

    std::unique_ptr<test::Installation> inst_;
    std::unique_ptr<Connection> conn_;

    int count(const QString& table)
    {
        return conn_->scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)).toInt();
    }
    // The stored lines' quantities of document `id`, in line order, checked to be numbered from 1.
    QVector<double> storedQuantities(qint64 id)
    {
        QVector<double> q;
        const RecordSet rs = conn_->query("SELECT MoveConsignBillSubID, Quantity FROM Kf_MoveApplySub "
                                          "WHERE MoveConsignBillMainID = ? ORDER BY MoveConsignBillSubID",
                                          {id});
        for (const Row& r : rs) {
            if (r.toInt(0) != q.size() + 1)
                return {-1};
            q << r.toDouble(1);
        }
        return q;
    }
    qint64 saved(const QVector<double>& quantities)
    {
        OwnDocument d = document(quantities);
        const OwnSaveResult r = saveOwnDocument(*conn_, tables(), d);
        return r.ok() ? d.id : 0;
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(!test::Installation::templateFile().isEmpty(), "the account-set template was not built");
        inst_ = std::make_unique<test::Installation>();
        inst_->createSystemDatabase();
        conn_ = std::make_unique<Connection>(inst_->openAsSuite(inst_->createAccountSet(QStringLiteral("DBOWNDOC"))));
    }
    void cleanupTestCase()
    {
        conn_.reset();
        inst_.reset();
    }
    void init()
    {
        conn_->exec("DELETE FROM Kf_MoveApplySub");
        conn_->exec("DELETE FROM Kf_MoveApplyMain");
    }

    // A save of a new document or over the stored one (of two lines, as the window shows it),
    // after what another workstation did meanwhile, with what the clerk typed.
    void save_data()
    {
        QTest::addColumn<bool>("stored");
        QTest::addColumn<QString>("meanwhile");   // changed, deleted, audited; empty: nothing
        QTest::addColumn<QString>("remark");
        QTest::addColumn<QVector<double>>("quantities");
        QTest::addColumn<bool>("stepRefuses");   // a step refuses at line 2 once the lines are to go
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("why");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("line");
        QTest::addColumn<bool>("showsStored");
        using R = OwnSaveResult;
        using S = OwnRefusalSource;
        const QString remark = QStringLiteral("调拨");
        const QVector<double> three {1, 2, 3};
        const QString longRemark(201, QLatin1Char('x'));
        const QString nulRemark = QStringLiteral("a") + QChar(0);
        const QString lineNotFinite = QStringLiteral("(第 2 条单据分录)-")
            + valueRefusalText(ValueRefusalKind::NotFinite, QStringLiteral("数量"));
        const QVector<double> notFinite {1, notANumber, 3};
        QTest::newRow("new") << false << "" << remark << three << false << int(R::Done) << int(S::None) << "" << 0
                             << false;
        QTest::newRow("over the stored") << true << "" << remark << three << false << int(R::Done) << int(S::None) << ""
                                         << 0 << false;
        QTest::newRow("changed meanwhile") << true << "changed" << remark << three << false << int(R::Refused)
                                           << int(S::Changed) << documentChangedText << 0 << true;
        QTest::newRow("deleted meanwhile")
            << true << "deleted" << remark << three << false << int(R::Missing) << int(S::None) << "" << 0 << true;
        QTest::newRow("audited meanwhile") << true << "audited" << remark << three << false << int(R::Refused)
                                           << int(S::State) << changeRefusal << 0 << true;
        QTest::newRow("refused by a step")
            << true << "" << remark << three << true << int(R::Refused) << int(S::Step) << stepRefusal << 2 << true;
        QTest::newRow("header too long") << false << "" << longRemark << three << false << int(R::Failed)
                                         << int(S::Value)
                                         << valueRefusalText(ValueRefusalKind::TooLong, QStringLiteral("备注"), 200)
                                         << 0 << false;
        QTest::newRow("header with NUL") << true << "" << nulRemark << three << false << int(R::Refused)
                                         << int(S::Value)
                                         << valueRefusalText(ValueRefusalKind::NulCharacter, QStringLiteral("备注"))
                                         << 0 << false;
        QTest::newRow("line not finite") << true << "" << remark << notFinite << false << int(R::Failed)
                                         << int(S::Value) << lineNotFinite << 2 << false;
    }
    void save()
    {
        QFETCH(bool, stored);
        QFETCH(QString, meanwhile);
        QFETCH(QString, remark);
        QFETCH(QVector<double>, quantities);
        QFETCH(bool, stepRefuses);
        QFETCH(int, kind);
        QFETCH(int, why);
        QFETCH(QString, message);
        QFETCH(int, line);
        QFETCH(bool, showsStored);
        OwnDocument d = document(quantities, remark);
        if (stored) {
            d.id = saved({7, 8});
            QVERIFY(d.id != 0);
            d.storedVersion = ownDocumentVersion(*conn_, tables(), d.id);   // as the window shows it
        }
        const qint64 id = d.id;
        if (meanwhile == "changed") {
            OwnDocument other = document({9});
            other.id = id;
            QVERIFY(saveOwnDocument(*conn_, tables(), other).ok());
        } else if (meanwhile == "deleted") {
            QCOMPARE(deleteOwnDocument(*conn_, tables(), id).kind, OwnDeleteResult::Done);
        } else if (meanwhile == "audited") {
            conn_->exec("UPDATE Kf_MoveApplyMain SET Checker = '主管.张三' WHERE MoveConsignBillMainID = ?", {id});
        }
        const QByteArray before = ownDocumentVersion(*conn_, tables(), id);
        const int headers = count("Kf_MoveApplyMain");
        OwnDocumentSteps steps;
        if (stepRefuses)
            steps.beforeLinesRemoved = [](Connection&, qint64) { throw OwnRefusal {stepRefusal, 2}; };

        const OwnSaveResult r = saveOwnDocument(*conn_, tables(), d, steps);
        QCOMPARE(int(r.kind), kind);
        QCOMPARE(int(r.why), why);
        if (!message.isEmpty())
            QCOMPARE(r.message, message);
        QCOMPARE(r.line, line);
        QCOMPARE(r.showsStored(), showsStored);
        if (!r.ok()) {   // nothing written
            QCOMPARE(ownDocumentVersion(*conn_, tables(), id), before);
            QCOMPARE(count("Kf_MoveApplyMain"), headers);
            return;
        }
        QVERIFY(d.id != 0);
        if (stored)
            QCOMPARE(d.id, id);
        QVERIFY(!d.number.isEmpty());
        QCOMPARE(count("Kf_MoveApplyMain"), 1);
        const RecordSet head = conn_->query(
            "SELECT BillNum, remark, Checker FROM Kf_MoveApplyMain WHERE MoveConsignBillMainID = ?", {d.id});
        QCOMPARE(head.first().string(0).trimmed(), d.number);
        QCOMPARE(head.first().string(1), remark);
        QCOMPARE(head.first().string(2).trimmed(), QString());
        QCOMPARE(storedQuantities(d.id), quantities);
    }

    // A delete of a stored document: done, gone already, or refused by its state, a step or a
    // guard, which leaves it whole.
    void remove_data()
    {
        QTest::addColumn<QString>("refusedBy");   // state, step, guard, gone; empty: none
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("why");
        QTest::addColumn<QString>("message");
        using R = OwnDeleteResult;
        using S = OwnRefusalSource;
        QTest::newRow("done") << "" << int(R::Done) << int(S::None) << "";
        QTest::newRow("gone already") << "gone" << int(R::Missing) << int(S::None) << "";
        QTest::newRow("by the state") << "state" << int(R::Refused) << int(S::State) << changeRefusal;
        QTest::newRow("by a step") << "step" << int(R::Refused) << int(S::Step) << stepRefusal;
        QTest::newRow("by a guard") << "guard" << int(R::Refused) << int(S::Guard) << stepRefusal;
    }
    void remove()
    {
        QFETCH(QString, refusedBy);
        QFETCH(int, kind);
        QFETCH(int, why);
        QFETCH(QString, message);
        const qint64 id = saved({1, 2});
        QVERIFY(id != 0);
        OwnDocumentTables t = tables();
        OwnDocumentSteps steps;
        if (refusedBy == "gone")
            QCOMPARE(deleteOwnDocument(*conn_, t, id).kind, OwnDeleteResult::Done);
        else if (refusedBy == "state")
            conn_->exec("UPDATE Kf_MoveApplyMain SET Checker = '主管.张三' WHERE MoveConsignBillMainID = ?", {id});
        else if (refusedBy == "step")
            steps.deleteRefusal = [](Connection&, qint64) { return stepRefusal; };
        else if (refusedBy == "guard")
            t.deleteGuards = {{QStringLiteral("SELECT 1 FROM Kf_MoveApplySub WHERE MoveConsignBillMainID = ? "
                                              "AND MoveConsignBillSubID = 2"),
                               stepRefusal}};
        const OwnDeleteResult r = deleteOwnDocument(*conn_, t, id, steps);
        QCOMPARE(int(r.kind), kind);
        QCOMPARE(int(r.why), why);
        QCOMPARE(r.message, message);
        const bool refused = kind == int(OwnDeleteResult::Refused);
        QCOMPARE(r.showsStored(), kind != int(OwnDeleteResult::Done));
        QCOMPARE(count("Kf_MoveApplyMain"), refused ? 1 : 0);
        const QVector<double> left = refused ? QVector<double> {1, 2} : QVector<double> {};
        QCOMPARE(storedQuantities(id), left);
    }

    // A new document of a bill code without a numbering rule fails in the system's words, under
    // either way of numbering, and writes nothing; a text of the kind's own is told instead.
    void noNumberingRule_data()
    {
        QTest::addColumn<bool>("freeNumber");
        QTest::addColumn<QString>("ownText");
        QTest::addColumn<QString>("message");
        const QString system = QStringLiteral("单据9999没有编号规则!");
        const QString own = QStringLiteral("调拨申请单没有编号规则!");
        QTest::newRow("next number") << false << QString() << system;
        QTest::newRow("free number") << true << QString() << system;
        QTest::newRow("next number, own text") << false << own << own;
        QTest::newRow("free number, own text") << true << own << own;
    }
    void noNumberingRule()
    {
        QFETCH(bool, freeNumber);
        QFETCH(QString, ownText);
        QFETCH(QString, message);
        OwnDocumentTables t = tables();
        t.billCode = QStringLiteral("9999");
        t.freeNumber = freeNumber;
        t.noRuleText = ownText;
        OwnDocument d = document({1, 2});
        try {
            saveOwnDocument(*conn_, t, d);
            QFAIL("saved without a numbering rule");
        } catch (const DbError& e) {
            QCOMPARE(e.text(), message);
        }
        QCOMPARE(count("Kf_MoveApplyMain"), 0);
        QCOMPARE(count("Kf_MoveApplySub"), 0);
    }

    // Lines written several to a statement: all of them, in order and numbered from 1, whether a
    // batch is full or not, new or over the stored document.
    void manyLinesPerStatement_data()
    {
        QTest::addColumn<int>("perStatement");
        QTest::addColumn<int>("lines");
        QTest::addColumn<bool>("stored");
        for (const int lines : {1, 3, 7})
            for (const bool stored : {false, true})
                QTest::addRow("%d lines, %s", lines, stored ? "stored" : "new") << 3 << lines << stored;
        QTest::newRow("one to a statement") << 1 << 4 << true;
    }
    void manyLinesPerStatement()
    {
        QFETCH(int, perStatement);
        QFETCH(int, lines);
        QFETCH(bool, stored);
        QVector<double> quantities;
        for (int i = 0; i < lines; ++i)
            quantities << 10 + i;
        OwnDocument d = document(quantities);
        if (stored)
            d.id = saved({1, 2, 3, 4, 5});
        const OwnSaveResult r = saveOwnDocument(*conn_, tables(perStatement), d);
        QVERIFY2(r.ok(), qPrintable(r.message));
        QCOMPARE(storedQuantities(d.id), quantities);
        QCOMPARE(count("Kf_MoveApplySub"), lines);
    }
};

QTEST_GUILESS_MAIN(TstOwnDocument)
#include "tst_own_document.moc"
