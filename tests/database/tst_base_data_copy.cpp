// Copying base data between two account sets made from the template.
#include <QtTest>

#include "database/account/account_template.h"
#include "database/account/template_modules.h"
#include "database/procedures/base_data_copy.h"
#include "platform/db/connection.h"
#include "platform/db/schema.h"
#include "tests/database/scratch_database.h"

using namespace qorv;
using qorv::test::ScratchDatabase;

namespace {

QStringList column(Connection& c, const QString& sql)
{
    QStringList values;
    for (const Row& r : c.query(sql))
        values << r.string(0).trimmed();
    return values;
}

// Two account sets with a few base-data tables that differ from the template's.
struct TwoAccountSets
{
    ScratchDatabase source;
    ScratchDatabase target;

    TwoAccountSets()
    {
        account::TemplateOptions o;
        o.operatorPassword.clear();   // no hash: quicker, and not what is tested here
        account::buildAccountTemplate(source.conn, o);
        account::buildAccountTemplate(target.conn, o);
        // The views go first: PostgreSQL drops no table a view reads (the material view reads Gy_Customer).
        for (Connection* c : {&source.conn, &target.conn})
            for (const account::TemplateModule& m : account::templateModules())
                if (m.views)
                    for (const account::ViewDef& view : m.views())
                        c->exec(QStringLiteral("DROP VIEW ") + view.name);
        // A table with an identity column, and one whose columns differ. The
        // customer's records refer to the customer, whose table is replaced
        // below: they go first.
        for (Connection* c : {&source.conn, &target.conn}) {
            for (const char* t : {"Gy_Linkman", "Gy_productCircs", "Gy_CusAlteration", "Gy_Accessing"})
                c->exec(QStringLiteral("DROP TABLE %1").arg(QLatin1String(t)));
            createTable(*c, Table("Gy_Accessing").identity("AccessingID").varchar("CusCode", 20).nvarchar("Note", 50));
        }
        for (Connection* c : {&source.conn, &target.conn})
            c->exec("DROP TABLE Gy_Customer");
        createTable(source.conn,
                    Table("Gy_Customer").varchar("CusCode", 20).nvarchar("CusName", 50).nvarchar("OnlyHere", 10));
        createTable(target.conn,
                    Table("Gy_Customer").varchar("CusCode", 20).nvarchar("CusName", 50).nvarchar("OnlyThere", 10));
        // Only the target has it: it ends up empty.
        source.conn.exec("DROP TABLE Gy_UnitSet");
        target.conn.exec("INSERT INTO Gy_UnitSet (UnitCode, UnitName) VALUES ('01', '张')");
    }
};

}   // namespace

class TestBaseDataCopy : public QObject
{
    Q_OBJECT

private slots:
    void replacesTheTargetsBaseData()
    {
        TwoAccountSets sets;
        Connection& from = sets.source.conn;
        Connection& to = sets.target.conn;
        from.exec("INSERT INTO Gy_Czygl (czybm, czymc, czmm, RoleCode) VALUES ('101', '李四', '', '000')");
        to.exec("INSERT INTO Gy_Czygl (czybm, czymc, czmm, RoleCode) VALUES ('102', '王五', '', '000')");
        from.exec("INSERT INTO GY_CompanyInfo (CoName, comlog) VALUES (?, ?)",
                  {QStringLiteral("印刷厂'; --"), QByteArray("\x00\x01logo", 6)});
        from.exec("INSERT INTO Gy_Accessing (AccessingID, CusCode, Note) VALUES (5, 'C1', 'a'), (6, 'C1', 'b')");
        from.exec("INSERT INTO Gy_Customer (CusCode, CusName, OnlyHere) VALUES ('C1', '客户', 'x')");
        to.exec("INSERT INTO Gy_Customer (CusCode, CusName, OnlyThere) VALUES ('C9', '旧客户', 'y')");

        const BaseDataCopyResult r = copyBaseData(from, to);
        QVERIFY2(r.ok(), qPrintable(r.failed.value(0).second));
        QVERIFY(r.copied.contains("Gy_Czygl"));
        QVERIFY(r.copied.contains("Gy_Department"));
        // The listed tables the target does not have are passed over.
        QVERIFY(!r.passedOver.isEmpty());
        for (const QString& t : r.passedOver)
            QVERIFY2(!to.tableExists(t), qPrintable(t));

        QCOMPARE(column(to, "SELECT czybm FROM Gy_Czygl ORDER BY czybm"), QStringList({"000", "101"}));
        RecordSet company = to.query("SELECT CoName, comlog FROM GY_CompanyInfo");
        QCOMPARE(company.count(), 1);
        QCOMPARE(company.row(0).string("CoName"), QStringLiteral("印刷厂'; --"));
        QCOMPARE(company.row(0).bytes("comlog"), QByteArray("\x00\x01logo", 6));
        // Identity columns take the target's own numbers.
        QCOMPARE(column(to, "SELECT AccessingID FROM Gy_Accessing ORDER BY AccessingID"), QStringList({"1", "2"}));
        // Only the shared columns travel.
        RecordSet customers = to.query("SELECT CusCode, OnlyThere FROM Gy_Customer");
        QCOMPARE(customers.count(), 1);
        QCOMPARE(customers.row(0).string("CusCode"), QStringLiteral("C1"));
        QVERIFY(customers.row(0).isNull("OnlyThere"));
        QCOMPARE(column(to, "SELECT UnitCode FROM Gy_UnitSet"), QStringList());
        // On PostgreSQL every table refilled has been analysed: its lists plan with its new rows.
        if (to.isPostgres())
            for (const QString& t : r.copied)
                QVERIFY2(
                    to.scalar("SELECT last_analyze FROM pg_stat_user_tables WHERE relname = lower(?)", {t}).isValid(),
                    qPrintable(t));
    }

    void aCopyThatBreaksAReferenceChangesNothing()
    {
        TwoAccountSets sets;
        Connection& from = sets.source.conn;
        Connection& to = sets.target.conn;
        // The source's operator has a role the target does not know.
        from.exec("INSERT INTO Sys_Role (RoleCode, RoleName) VALUES ('900', '外部')");
        from.exec("INSERT INTO Gy_Czygl (czybm, czymc, czmm, RoleCode) VALUES ('101', '李四', '', '900')");

        const BaseDataCopyResult r = copyBaseData(from, to);
        QVERIFY(!r.ok());
        QCOMPARE(r.failed.first().first, QString());   // refused by the final reference check
        QVERIFY(r.copied.isEmpty());
        QCOMPARE(column(to, "SELECT czybm FROM Gy_Czygl"), QStringList({"000"}));
        QCOMPARE(column(to, "SELECT UnitCode FROM Gy_UnitSet"), QStringList({"01"}));
    }
};

QTEST_GUILESS_MAIN(TestBaseDataCopy)
#include "tst_base_data_copy.moc"
