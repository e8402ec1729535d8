// The stock documents of their own tables (the transfer, the stock count, the issue request and
// the opening stock) answer alike when another workstation was first: a save of a document it
// changed since the window showed it is refused as changed, one over a document it deleted as
// deleted; either writes nothing and asks for the document to be shown again. A change of state
// (an audit, an unaudit, a count's posting or its undoing) that another workstation made first
// is answered alike too: already so, nothing written, the document shown again as stored.
#include "common/documents/stock/own_stock_save.h"
#include "common/documents/docstate/document_state.h"
#include "common/documents/docstate/own_document.h"
#include "common/documents/stock/issue_request.h"
#include "common/documents/stock/opening_documents.h"
#include "common/documents/stock/stock_audit.h"
#include "common/documents/stock/stock_count.h"
#include "common/documents/stock/stock_transfer.h"
#include "database/procedures/stock_posting.h"
#include "platform/db/connection.h"
#include "tests/support/stock_fixture.h"
#include "tests/support/installation.h"

#include <QtTest>

#include <functional>
#include <memory>

using namespace qorv;

Q_DECLARE_METATYPE(qorv::StockRefusalReason)

namespace {

const QString clerk = QStringLiteral("主管.张三");
const QDate billDate(2026, 3, 5);

StockLine line(const QString& material, double quantity)
{
    StockLine l;
    l.material = material;
    l.quantity = quantity;
    l.countedQuantity = quantity;
    l.price = 2;
    l.amount = 2 * quantity;
    return l;
}

// A login's context of a document: KF_Check on, the clerk, period `period` of 2026.
template <class Context> Context loginContext(int period)
{
    Context c;
    c.options.KF_Check = 1;
    c.operatorName = clerk;
    c.accYear = 2026;
    c.accPeriod = period;
    return c;
}

// A stored document as a window shows it: a save of it as shown with one more change (each call
// adds one to its first line), its delete and its stored state now (empty: gone).
struct Shown
{
    std::function<StockOutcome()> save;
    std::function<StockOutcome()> remove;
    std::function<QByteArray()> stored;
    // A change of its state by name ("audit", "unaudit", "activate", "post", "undo").
    std::function<StockOutcome(const QString& change)> state = {};
};

}   // namespace

class TstOwnStockSave : public QObject
{
    Q_OBJECT

    std::unique_ptr<test::Installation> inst_;
    QString db_;
    std::unique_ptr<Connection> conn_;

    Shown transfer()
    {
        TransferContext ctx = loginContext<TransferContext>(3);
        ctx.loginDate = billDate;
        auto t = std::make_shared<Transfer>();
        t->header.date = billDate;
        t->header.whOut = QStringLiteral("W1");
        t->header.whIn = QStringLiteral("W2");
        t->lines = {line("M1", 2)};
        const StockOutcome r = saveTransfer(*conn_, *t, ctx);
        if (!r.ok())
            qWarning() << r.message;
        const qint64 id = t->header.id;
        const auto stored = [this, id] { return ownDocumentVersion(*conn_, transferTables(), id); };
        t->header.storedVersion = stored();
        return {[this, t, ctx] {
                    Transfer changed = *t;
                    changed.lines[0].quantity += 1;
                    t->lines[0].quantity += 1;
                    return saveTransfer(*conn_, changed, ctx);
                },
                [this, id] { return deleteTransfer(*conn_, id); }, stored,
                [this, id, ctx](const QString& change) {
                    return change == "audit" ? auditTransfer(*conn_, id, ctx) : unauditTransfer(*conn_, id, ctx);
                }};
    }

    Shown count()
    {
        CountContext ctx;
        ctx.options.KF_Check = 1;
        ctx.operatorName = clerk;
        ctx.loginDate = billDate;
        auto c = std::make_shared<StockCount>();
        c->header.warehouse = QStringLiteral("W2");
        c->header.date = billDate;
        c->header.inClass = QStringLiteral("01");
        c->lines = {line("M2", 3)};
        const StockOutcome r = saveStockCount(*conn_, *c, ctx);
        if (!r.ok())
            qWarning() << r.message;
        const qint64 id = c->header.id;
        const auto stored = [this, id] { return storedDocumentVersion(*conn_, id, StoredDocumentKind::StockCount); };
        c->header.storedVersion = stored();
        return {[this, c, ctx] {
                    c->lines[0].countedQuantity += 1;
                    StockCount changed = *c;
                    return saveStockCount(*conn_, changed, ctx);
                },
                [this, id] { return deleteStockCount(*conn_, id); }, stored,
                [this, id, ctx](const QString& change) {
                    return change == "activate" ? activateStockCount(*conn_, id, ctx)
                        : change == "post"      ? postStockCount(*conn_, id, ctx)
                                                : undoStockCountPosting(*conn_, id, ctx);
                }};
    }

    Shown request()
    {
        auto q = std::make_shared<IssueRequest>();
        q->header.warehouse = QStringLiteral("W1");
        q->header.date = billDate;
        q->lines = {line("M1", 4)};
        const StockOutcome r = saveIssueRequest(*conn_, *q, {clerk});
        if (!r.ok())
            qWarning() << r.message;
        const qint64 id = q->header.id;
        const auto stored = [this, id] { return ownDocumentVersion(*conn_, issueRequestTables(), id); };
        q->header.storedVersion = stored();
        return {[this, q] {
                    q->lines[0].quantity += 1;
                    IssueRequest changed = *q;
                    return saveIssueRequest(*conn_, changed, {clerk});
                },
                [this, id] { return deleteIssueRequest(*conn_, id); }, stored,
                [this, id](const QString& change) {
                    return change == "audit" ? auditIssueRequest(*conn_, id, clerk) : unauditIssueRequest(*conn_, id);
                }};
    }

    Shown opening()
    {
        StockContext ctx = loginContext<StockContext>(1);
        ctx.areaColumnShown = false;
        const QDate loginDate(2026, 1, 10);
        auto d = std::make_shared<StockDocument>();
        d->header.warehouse = QStringLiteral("W3");
        d->header.date = loginDate;
        d->lines = {line("M1", 5)};
        const StockOutcome r = saveOpeningStock(*conn_, *d, ctx, loginDate);
        if (!r.ok())
            qWarning() << r.message;
        const qint64 id = d->header.id;
        const auto stored = [this, id] { return ownDocumentVersion(*conn_, openingStockTables(), id); };
        d->header.storedVersion = stored();
        return {[this, d, ctx, loginDate] {
                    d->lines[0].quantity += 1;
                    StockDocument changed = *d;
                    return saveOpeningStock(*conn_, changed, ctx, loginDate);
                },
                [this, id] { return deleteOpeningStock(*conn_, id); }, stored};
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(!test::Installation::templateFile().isEmpty(), "the account-set template was not built");
        test::openStockAccountSet(QStringLiteral("DBOWNSTOCK"), inst_, db_, conn_);
        for (const char* w : {"W1", "W2", "W3"})
            test::addWarehouse(*conn_, QString::fromLatin1(w));
        test::addMaterial(*conn_, QStringLiteral("M1"));
        test::addMaterial(*conn_, QStringLiteral("M2"));
        test::addPeriods(*conn_, 2026);
        conn_->exec("UPDATE Gy_kjrlb SET beginflag = CASE WHEN Period = 1 THEN 1 ELSE 0 END");
        test::addDocument(*conn_, 900, "1201", "W1", {{"M1", 100}});
        test::addDocument(*conn_, 901, "1201", "W2", {{"M2", 100}});
        test::postAsAudited(*conn_, 900);
        test::postAsAudited(*conn_, 901);
    }
    void cleanupTestCase()
    {
        conn_.reset();
        inst_.reset();
    }

    // Each document of its own tables, changed or deleted by another workstation while shown.
    void overtaken_data()
    {
        QTest::addColumn<QString>("document");
        QTest::addColumn<QString>("first");
        for (const char* document : {"transfer", "count", "issue request", "opening stock"}) {
            QTest::addRow("%s changed meanwhile", document) << QString::fromLatin1(document) << "save";
            QTest::addRow("%s deleted meanwhile", document) << QString::fromLatin1(document) << "delete";
        }
    }
    void overtaken()
    {
        QFETCH(QString, document);
        QFETCH(QString, first);
        const Shown shown = document == "transfer" ? transfer()
            : document == "count"                  ? count()
            : document == "issue request"          ? request()
                                                   : opening();
        QVERIFY(!shown.stored().isEmpty());
        QVector<QByteArray> stored;   // after each act
        StockOutcome last;
        const auto act = [&](const QString& what) {
            last = what == "delete" ? shown.remove() : shown.save();
            stored << shown.stored();
            return last;
        };
        const bool gone = first == "delete";
        test::checkOvertaken(act, first, "save", gone ? documentDeletedText : documentChangedText, gone);
        QCOMPARE(last.why, gone ? StockRefusalReason::Gone : StockRefusalReason::Changed);
        QCOMPARE(last.icon, OutcomeIcon::Information);
        QCOMPARE(stored.size(), 2);
        QCOMPARE(stored.at(0).isEmpty(), gone);
        QCOMPARE(stored.at(1), stored.at(0));   // the refused save wrote nothing
    }

    // Another workstation changed the document's state first (`before`: the changes that bring it
    // to the state the window shows, then `change` made by that workstation): this window's
    // change finds it so already, writes nothing, and asks for it to be shown again as stored,
    // with the window's own message.
    void stateChangedFirst_data()
    {
        QTest::addColumn<QString>("document");
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("message");
        QTest::addColumn<StockRefusalReason>("why");
        const QString posted = QStringLiteral("该单据已记帐,不能修改或删除!");
        const QString notPosted = QStringLiteral("盘点单尚未记帐,不能恢复记帐!");
        using R = StockRefusalReason;
        QTest::newRow("transfer audited")
            << "transfer" << QStringList {} << "audit" << alreadyAuditedText << R::AlreadyAudited;
        QTest::newRow("transfer unaudited")
            << "transfer" << QStringList {"audit"} << "unaudit" << noLongerAuditedText << R::NotAudited;
        QTest::newRow("count posted") << "count" << QStringList {"activate"} << "post" << posted << R::Posted;
        QTest::newRow("count's posting undone")
            << "count" << QStringList {"activate", "post"} << "undo" << notPosted << R::None;
        QTest::newRow("issue request audited")
            << "issue request" << QStringList {} << "audit" << alreadyAuditedText << R::AlreadyAudited;
        QTest::newRow("issue request unaudited")
            << "issue request" << QStringList {"audit"} << "unaudit" << noLongerAuditedText << R::NotAudited;
    }
    void stateChangedFirst()
    {
        QFETCH(QString, document);
        QFETCH(QStringList, before);
        QFETCH(QString, change);
        QFETCH(QString, message);
        QFETCH(StockRefusalReason, why);
        const Shown shown = document == "transfer" ? transfer() : document == "count" ? count() : request();
        for (const QString& step : before) {
            const StockOutcome r = shown.state(step);
            QVERIFY2(r.ok(), qPrintable(step + QLatin1String(": ") + r.message));
        }
        const StockOutcome first = shown.state(change);   // the other workstation
        QVERIFY2(first.ok(), qPrintable(first.message));
        const QByteArray stored = shown.stored();
        const StockOutcome second = shown.state(change);
        QCOMPARE(second.kind, StockOutcome::Already);
        QVERIFY(second.showsStored());
        QCOMPARE(second.message, message);
        QCOMPARE(second.why, why);
        QCOMPARE(second.icon, OutcomeIcon::Information);
        QCOMPARE(shown.stored(), stored);   // nothing written
    }
};

QTEST_GUILESS_MAIN(TstOwnStockSave)
#include "tst_own_stock_save.moc"
