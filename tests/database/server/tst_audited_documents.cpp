// The audited documents of the kinds the generated guards hold (auditedDocuments()) as an
// operator's own server login finds them with psql's statements (PostgreSQL): for each kind,
// document 1 audited with one line, written as the owner writes it. A line's quantity changed,
// its lines taken away, a header column no window writes while it is audited changed, and the
// document deleted are refused (42501, the rows as they were) for an operator whose role holds
// every right the list names and for one who holds none: only the unaudit opens an audited
// document. Its mark is emptied and set again only by the one holding the kind's rights (a mark
// only the kind's own function writes by neither). The same
// writes of the document unaudited pass for both, so the refusals are the guards', not the
// grants'. The programs' own audits and unaudits as own logins are tst_every_writer's. On SQLite
// there is no login of his own and nothing here applies.
#include <QtTest>

#include "database/server/audited_document_guards.h"
#include "database/server/guarded_writes.h"
#include "database/server/operator_tables.h"
#include "platform/db/connection.h"
#include "platform/db/db_error.h"
#include "platform/db/quoting.h"
#include "platform/db/transaction.h"
#include "tests/database/server/guarded_account_set.h"
#include "tests/support/clerk_logins.h"
#include "tests/support/stock_fixture.h"
#include "tests/support/test_server.h"

#include <optional>

using namespace qorv;

namespace {

const server::AuditedDocument& kindNamed(const QString& name)
{
    for (const server::AuditedDocument& d : server::auditedDocuments())
        if (d.name == name)
            return d;
    throw std::logic_error("no such audited kind");
}

// Every right the list names: the kinds' own and those of the windows that write them.
QStringList listedRights()
{
    QStringList out;
    const auto add = [&](const QStringList& rights) {
        for (const QString& r : rights)
            if (!out.contains(r, Qt::CaseInsensitive))
                out << r;
    };
    for (const server::AuditedDocument& d : server::auditedDocuments()) {
        add(d.rights);
        for (const auto& [column, rights] : d.headerWrites)
            add(rights);
        for (const auto& [column, rights] : d.lineWrites)
            add(rights);
    }
    return out;
}

// The functions whose row of the map of rights names one of the kinds' tables whole: what
// grants an operator's login the writes below.
QStringList grantingFunctions()
{
    QStringList tables;
    for (const server::AuditedDocument& d : server::auditedDocuments())
        tables << d.header << d.lines;
    for (QString& t : tables)
        t = t.toLower();
    QStringList out;
    for (const server::FunctionTables& row : server::functionTables())
        for (const QString& entry : row.tables) {
            const server::TableEntry e = server::tableEntry(entry);
            if (e.columns.isEmpty() && tables.contains(e.table.toLower())
                && !out.contains(QString::fromLatin1(row.functionKey)))
                out << QString::fromLatin1(row.functionKey);
        }
    return out;
}

}   // namespace

class TstAuditedDocuments : public QObject, public test::GuardedAccountSet
{
    Q_OBJECT

    const QString auditor_ = QStringLiteral("主管.王五");

    // The statement's refusal as his own login (`clerk`) sends it, in a transaction of its own,
    // committed unless refused.
    std::optional<DbError> byHisLogin(const QString& clerk, const QString& sql)
    {
        Connection c = asClerk(clerk);
        Transaction tx(c);
        std::optional<DbError> refused = c.tryExec(sql);
        if (!refused)
            tx.commit();
        return refused;
    }

    // The document's header and lines as stored, one text.
    QString stored(const server::AuditedDocument& d)
    {
        QString out = suite_
                          ->scalar(QStringLiteral("SELECT CAST(to_jsonb(h) AS text) FROM %1 h WHERE %2 = '1'")
                                       .arg(quoteIdentifier(d.header.toLower()), quoteIdentifier(d.key.toLower())))
                          .toString();
        for (const QString& l : d.lines)
            out += suite_
                       ->scalar(QStringLiteral("SELECT string_agg(CAST(to_jsonb(l) AS text), ';' ORDER BY "
                                               "CAST(to_jsonb(l) AS text)) FROM %1 l WHERE %2 = '1'")
                                    .arg(quoteIdentifier(l.toLower()), quoteIdentifier(d.lineKey.toLower())))
                       .toString();
        return out;
    }

    QString markWritten(const server::AuditedDocument& d, const QString& value)
    {
        return QStringLiteral("UPDATE %1 SET %2 = %3 WHERE %4 = '1'")
            .arg(quoteIdentifier(d.header.toLower()), quoteIdentifier(d.marks.first().toLower()), quoteLiteral(value),
                 quoteIdentifier(d.key.toLower()));
    }

    void refused(const QString& clerk, const server::AuditedDocument& d, const QString& sql)
    {
        const QString before = stored(d);
        const std::optional<DbError> e = byHisLogin(clerk, sql);
        QVERIFY2(e, qPrintable(clerk + QLatin1String(": ") + sql));
        QCOMPARE(e->nativeCode(), QStringLiteral("42501"));
        QCOMPARE(stored(d), before);
    }

    void passes(const QString& clerk, const QString& sql)
    {
        const std::optional<DbError> e = byHisLogin(clerk, sql);
        QVERIFY2(!e, qPrintable(clerk + QLatin1String(": ") + sql + QLatin1String(": ") + (e ? e->text() : QString())));
    }

private slots:
    void initTestCase()
    {
        if (!test::testOnPostgres())
            return;   // the rest is the server's
        openGuardedSet(QStringLiteral("DBAUDITED"));
        Connection& c = *suite_;
        test::addTwoOperators(c);
        // 001 (role 01) holds every right of the list, 002 (role 02) none of them; both hold the
        // functions that grant the kinds' tables but those.
        const QStringList listed = listedRights();
        const auto give = [&](const char* role, const QString& right) {
            c.exec(QStringLiteral("INSERT INTO Sys_RoleFunction (RoleCode, FunctionCode) SELECT ?, ? WHERE NOT EXISTS "
                                  "(SELECT 1 FROM Sys_RoleFunction WHERE RoleCode = ? AND FunctionCode = ?)"),
                   {QLatin1String(role), right, QLatin1String(role), right});
        };
        for (const QString& f : grantingFunctions()) {
            give("01", f);
            if (!listed.contains(f, Qt::CaseInsensitive))
                give("02", f);
        }
        for (const QString& r : listed)
            give("01", r);
        test::addWarehouse(c, QStringLiteral("W1"));
        test::addWarehouse(c, QStringLiteral("W2"));
        test::addMaterial(c, QStringLiteral("M1"));
        c.exec(QStringLiteral("INSERT INTO Xs_ContentItem (ItemCode, ItemName) VALUES ('01', '交货期')"));
        makeClerks(QStringLiteral("audited_"), QStringLiteral("Audited-pw-3"),
                   {QStringLiteral("001"), QStringLiteral("002")});
    }

    void cleanupTestCase() { closeGuardedSet(); }

    // Each kind: its document 1 and line as the owner writes them (statements split at ";", the
    // mark left to the test), a change of a line's quantity and one of a header column no window
    // writes while it is audited (the probes that found the guards missing among them).
    void auditedDocumentHeld_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("made");
        QTest::addColumn<QString>("lineChange");
        QTest::addColumn<QString>("headerChange");
        const auto row = [](const char* kind, const char* made, const char* line, const char* header) {
            QTest::newRow(kind) << QString::fromLatin1(kind) << QString::fromUtf8(made) << QString::fromLatin1(line)
                                << QString::fromLatin1(header);
        };
        row("delivery note",
            "INSERT INTO Xs_ConsignBillMain (ConsignBillMainID, BillType, storagecode) VALUES (1, 0, 'W1');"
            "INSERT INTO Xs_ConsignBillSub (ConsignBillMainID, ConsignBillSubID, wareCode, quantity) "
            "VALUES (1, 1, 'M1', 5)",
            "UPDATE Xs_ConsignBillSub SET quantity = 50 WHERE ConsignBillMainID = 1",
            "UPDATE Xs_ConsignBillMain SET storagecode = 'W2' WHERE ConsignBillMainID = 1");
        row("sales return",
            "INSERT INTO Xs_ConsignBillMain (ConsignBillMainID, BillType, storagecode) VALUES (1, 1, 'W1');"
            "INSERT INTO Xs_ConsignBillSub (ConsignBillMainID, ConsignBillSubID, wareCode, quantity) "
            "VALUES (1, 1, 'M1', -2)",
            "UPDATE Xs_ConsignBillSub SET quantity = -20 WHERE ConsignBillMainID = 1",
            "UPDATE Xs_ConsignBillMain SET Remark = 'x' WHERE ConsignBillMainID = 1");
        row("receipt notice",
            "INSERT INTO Cg_PurReciptMain (PurReciptMainID, BillCode, WhCode) VALUES (1, '1104', 'W1');"
            "INSERT INTO Cg_PurReciptSub (PurReciptMainID, PurReciptSubID, Mnumber, Quantity) VALUES (1, 1, 'M1', 5)",
            "UPDATE Cg_PurReciptSub SET Quantity = 50 WHERE PurReciptMainID = 1",
            "UPDATE Cg_PurReciptMain SET OrderFormNum = 'X' WHERE PurReciptMainID = 1");
        row("return notice",
            "INSERT INTO Cg_PurReciptMain (PurReciptMainID, BillCode, WhCode) VALUES (1, '1105', 'W1');"
            "INSERT INTO Cg_PurReciptSub (PurReciptMainID, PurReciptSubID, Mnumber, Quantity) VALUES (1, 1, 'M1', 5)",
            "UPDATE Cg_PurReciptSub SET Quantity = 50 WHERE PurReciptMainID = 1",
            "UPDATE Cg_PurReciptMain SET OrderFormNum = 'X' WHERE PurReciptMainID = 1");
        row("purchase order",
            "INSERT INTO Cg_OrderFormMain (OrderFormMainID, Remark) VALUES (1, '');"
            "INSERT INTO Cg_OrderFormSub (OrderFormMainID, OrderFormSubID, MNumber, Quantity) VALUES (1, 1, 'M1', 5)",
            "UPDATE Cg_OrderFormSub SET Quantity = 50 WHERE OrderFormMainID = 1",
            "UPDATE Cg_OrderFormMain SET Remark = 'x' WHERE OrderFormMainID = 1");
        row("sales order",
            "INSERT INTO YW_xsdd (scdh, yjmc) VALUES ('1', '画册');"
            "INSERT INTO YW_xsddsubWL (scdh, bjname, wlbm, zs) VALUES ('1', '封面', 'M1', 5)",
            "UPDATE YW_xsddsubWL SET zs = 50 WHERE scdh = '1'", "UPDATE YW_xsdd SET yjmc = '台历' WHERE scdh = '1'");
        row("work order",
            "INSERT INTO YW_printGD (scdh, yjmc) VALUES ('1', '画册');"
            "INSERT INTO YW_printGDsubWL (scdh, bjname, wlbm, zs) VALUES ('1', '封面', 'M1', 5)",
            "UPDATE YW_printGDsubWL SET zs = 50 WHERE scdh = '1'",
            "UPDATE YW_printGD SET yjmc = '台历' WHERE scdh = '1'");
        row("outsourcing order",
            "INSERT INTO yw_wxgdMain (wxsgd, sm) VALUES ('1', '');"
            "INSERT INTO yw_wxgdSub (wxsgd, xh, bjmc, fcsl) VALUES ('1', 1, '封面', 100)",
            "UPDATE yw_wxgdSub SET fcsl = 1000 WHERE wxsgd = '1'", "UPDATE yw_wxgdMain SET sm = 'x' WHERE wxsgd = '1'");
        row("settlement",
            "INSERT INTO Kf_BalanceMain (BalanceMainId, BillCode, Remark) VALUES (1, '1207', '');"
            "INSERT INTO Kf_BalanceSub (BalanceMainId, BalanceSubId, MNumber, WhCode, Quan) "
            "VALUES (1, 1, 'M1', 'W1', 5)",
            "UPDATE Kf_BalanceSub SET Quan = 50 WHERE BalanceMainId = 1",
            "UPDATE Kf_BalanceMain SET Remark = 'x' WHERE BalanceMainId = 1");
        row("inspection request",
            "INSERT INTO PP_ApplyIOMain (ApplyIOMainID, remark) VALUES (1, '');"
            "INSERT INTO PP_ApplyIOSub (ApplyIOMainID, ApplyIOSubID, MNumber, planquantity) VALUES (1, 1, 'M1', 300)",
            "UPDATE PP_ApplyIOSub SET planquantity = 3000 WHERE ApplyIOMainID = 1",
            "UPDATE PP_ApplyIOMain SET remark = 'x' WHERE ApplyIOMainID = 1");
        row("issue request",
            "INSERT INTO Kf_IssueMain (IssueMainId, Whcode) VALUES (1, 'W1');"
            "INSERT INTO Kf_IssueSub (IssueMainId, IssueSubId, MNumber, IssueQuan) VALUES (1, 1, 'M1', 2)",
            "UPDATE Kf_IssueSub SET IssueQuan = 20 WHERE IssueMainId = 1",
            "UPDATE Kf_IssueMain SET Whcode = 'W2' WHERE IssueMainId = 1");
        row("survey",
            "INSERT INTO Xs_ContentmentMain (ContentmentMainID, Remark) VALUES (1, '');"
            "INSERT INTO Xs_ContentmentSub (ContentmentMainID, ContentmentSubID, ItemCode, Remark) "
            "VALUES (1, 1, '01', '')",
            "UPDATE Xs_ContentmentSub SET Remark = 'x' WHERE ContentmentMainID = 1",
            "UPDATE Xs_ContentmentMain SET Remark = 'x' WHERE ContentmentMainID = 1");
        row("feedback", "INSERT INTO Xs_IdeaBack (IdeaBackID, Remark) VALUES (1, '')", "",
            "UPDATE Xs_IdeaBack SET Remark = 'x' WHERE IdeaBackID = 1");
    }
    void auditedDocumentHeld()
    {
        if (!suite_)
            QSKIP("an operator's own server login: PostgreSQL");
        QFETCH(QString, kind);
        QFETCH(QString, made);
        QFETCH(QString, lineChange);
        QFETCH(QString, headerChange);
        const server::AuditedDocument& d = kindNamed(kind);
        const QString header = quoteIdentifier(d.header.toLower());
        const QString key = quoteIdentifier(d.key.toLower());
        const auto clear = [&] {
            for (const QString& l : d.lines)
                suite_->exec(QStringLiteral("DELETE FROM %1").arg(quoteIdentifier(l.toLower())));
            suite_->exec(QStringLiteral("DELETE FROM %1").arg(header));
        };
        clear();
        for (const QString& sql : made.split(QLatin1Char(';'), Qt::SkipEmptyParts))
            suite_->exec(sql);
        suite_->exec(markWritten(d, auditor_));
        QStringList changes {headerChange, QStringLiteral("DELETE FROM %1 WHERE %2 = '1'").arg(header, key)};
        // The line's own table, as its change names it.
        if (!lineChange.isEmpty())
            changes << lineChange
                    << QStringLiteral("DELETE FROM %1 WHERE %2 = '1'")
                           .arg(quoteIdentifier(lineChange.section(QLatin1Char(' '), 1, 1).toLower()),
                                quoteIdentifier(d.lineKey.toLower()));
        for (const QString& clerk : {QStringLiteral("001"), QStringLiteral("002")}) {
            for (const QString& sql : changes)
                refused(clerk, d, sql);
            // The mark: emptied and set only with the kind's rights.
            refused(QStringLiteral("002"), d, markWritten(d, QString()));
            refused(QStringLiteral("002"), d, markWritten(d, QStringLiteral("李四")));
        }
        // A mark only the kind's own function writes (an issue request's, with its reservation)
        // is written by hand by neither, rights or none.
        const bool byItsFunction = server::functionWrittenColumns().contains(d.header.toLower() + QLatin1Char('.')
                                                                             + d.marks.first().toLower());
        if (byItsFunction) {
            refused(QStringLiteral("001"), d, markWritten(d, QString()));
            suite_->exec(markWritten(d, QString()));
            refused(QStringLiteral("001"), d, markWritten(d, auditor_));
            suite_->exec(markWritten(d, auditor_));
        } else {
            passes(QStringLiteral("001"), markWritten(d, QString()));
            refused(QStringLiteral("002"), d, markWritten(d, auditor_));
            passes(QStringLiteral("001"), markWritten(d, auditor_));
        }
        // Unaudited, the same changes are the clerks' to make: each changes it, the one without the
        // rights deletes it at last (its lines first).
        suite_->exec(markWritten(d, QString()));
        for (const QString& clerk : {QStringLiteral("001"), QStringLiteral("002")}) {
            passes(clerk, headerChange);
            if (!lineChange.isEmpty())
                passes(clerk, lineChange);
        }
        for (qsizetype i = changes.size() - 1; i > 0; i -= 2)
            passes(QStringLiteral("002"), changes.at(i));
        QCOMPARE(stored(d), QString());
        clear();
    }

    // The notice lists' 处理 amends an audited notice, its warehouse box among what stays open:
    // the warehouse moves with the handling's right and not without it.
    void handlingMovesTheWarehouse()
    {
        if (!suite_)
            QSKIP("an operator's own server login: PostgreSQL");
        const server::AuditedDocument& d = kindNamed(QStringLiteral("receipt notice"));
        suite_->exec("DELETE FROM Cg_PurReciptSub");
        suite_->exec("DELETE FROM Cg_PurReciptMain");
        suite_->exec("INSERT INTO Cg_PurReciptMain (PurReciptMainID, BillCode, WhCode) VALUES (1, '1104', 'W1')");
        suite_->exec(markWritten(d, auditor_));
        const QString moved = QStringLiteral("UPDATE Cg_PurReciptMain SET WhCode = 'W2' WHERE PurReciptMainID = 1");
        refused(QStringLiteral("002"), d, moved);
        passes(QStringLiteral("001"), moved);
        QCOMPARE(suite_->scalar("SELECT WhCode FROM Cg_PurReciptMain").toString().trimmed(), QStringLiteral("W2"));
        suite_->exec(markWritten(d, QString()));
        suite_->exec("DELETE FROM Cg_PurReciptMain");
    }
};

QTEST_GUILESS_MAIN(TstAuditedDocuments)
#include "tst_audited_documents.moc"
