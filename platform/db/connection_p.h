// Internal state of a Connection; not part of the public interface.
#pragma once

#include "platform/db/connection.h"

#include <QHash>
#include <QSqlQuery>
#include <QVector>

#include <memory>

namespace qorv {

struct Connection::Private
{
    struct Scope
    {
        QString savepoint;   // empty for the transaction itself
        bool failed = false;
    };

    QString connectionName;
    QSqlDatabase db;
    Engine engine = Engine::Sqlite;
    QString logicalName;
    QString physicalName;
    QVector<Scope> scopes;
    int savepointCounter = 0;
    QHash<QString, std::shared_ptr<QSqlQuery>> prepared;   // statement text -> prepared query
    qint64 preparedSchema = -1;                            // SQLite schema version of `prepared`
    std::shared_ptr<QSqlQuery> schemaVersion;              // SQLite: reads the schema version
    bool schemaKnown = false;                              // SQLite: checked in this transaction

    ~Private();
    void closeAll();
};

// Maps a Qt error to the suite's categories; `opening` marks errors of opening a connection.
// `sql`, the statement that failed, lets a value too long name its column.
DbError mapSqlError(Engine engine, const QSqlError &error, bool opening, const QString &sql = QString());

} // namespace qorv
