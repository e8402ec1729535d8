/*
 * Declares the tables of the system database and creates the ones a connected database lacks. The
 * list from systemTables() feeds both the creation and the text lengths that systemColumnLength()
 * answers, so a width changed there changes both. A table that already exists keeps the shape it
 * has.
 */
#include "database/system/system_database.h"

#include "platform/db/connection.h"
#include "platform/db/schema.h"

namespace qorv {

QVector<Table> systemTables()
{
    // In each chain notNull() qualifies the column declared just before it, so a column inserted
    // between the two would take the constraint over.
    QVector<Table> tables;

    // One row per account set.
    tables.append(Table("KeepSystem_DataBases")
                      .nvarchar("DataBasesName", 18)
                      .notNull()
                      .nvarchar("Number", 8)
                      .nvarchar("CountingRoomName", 20)
                      .datetime("NewDate")
                      .datetime("BackupDate")
                      .datetime("RestoreDate")
                      .varchar("ServerName", 30)
                      .varchar("DatabaseType", 30)
                      .character("YNuse", 1)
                      .nvarchar("CoName", 50)
                      .nvarchar("Address", 50)
                      .nvarchar("Phone", 30)
                      .nvarchar("Fax", 50)
                      .nvarchar("PostCode", 50)
                      .nvarchar("Http", 50)
                      .nvarchar("Email", 50)
                      .nvarchar("TaxCode", 50)
                      .nvarchar("Frdb", 50)
                      .nvarchar("Remark", 300)
                      .integer("qsqj")
                      .nvarchar("filepath", 260)
                      .primaryKey({"DataBasesName"}));

    // One row per backup made; Number runs on across all databases.
    tables.append(Table("KeepSystem_BakDataBases")
                      .identity("Number")
                      .nvarchar("DatabaseName", 30)
                      .notNull()
                      .nvarchar("BakName", 30)
                      .nvarchar("BakPath", 100)
                      .datetime("BakDate")
                      .primaryKey({"Number", "DatabaseName"}));

    // The administrator password of Keepdesk; no row = empty password.
    // Password holds a salted slow hash (the administrator password is never
    // stored reversibly), which needs more room than the old encoding did.
    tables.append(Table("KeepSystem_Password").smallint("id").notNull().varchar("Password", 200).primaryKey({"id"}));

    // Program files; nothing reads or writes it.
    tables.append(Table("sys_Update")
                      .identity("iNo")
                      .varchar("ProjectName", 50)
                      .notNull()
                      .varchar("ModelName", 50)
                      .notNull()
                      .varchar("Version", 50)
                      .notNull()
                      .datetime("CreateTime")
                      .notNull()
                      .bigint("FileSize")
                      .notNull()
                      .integer("UpdateTimes")
                      .binary("FileBody")
                      .varchar("Remark", 80));
    return tables;
}

QString systemDatabaseName() { return QStringLiteral("qorvsysDataBase"); }

int systemColumnLength(const QString& table, const QString& column)
{
    // systemTables() builds the whole list anew at each call, so one copy is kept here for the
    // lookups. CoName of KeepSystem_DataBases, for example, is looked up against its declared 50.
    static const QVector<Table> tables = systemTables();
    return declaredTextLength(tables, table, column);
}

void createSystemDatabaseSchema(Connection& conn)
{
    // The missing tables are made in one transaction: an exception from createTable() leaves the
    // function before commit() is reached.
    Transaction tx(conn);
    // Only the table's name is tested, so a second run on a complete database creates nothing. For
    // the same reason, a column added to systemTables() reaches new tables only; a database that
    // already holds the table needs its own ALTER.
    for (const Table& t : systemTables())
        if (!conn.tableExists(t.name()))
            createTable(conn, t);
    tx.commit();
}

}   // namespace qorv
