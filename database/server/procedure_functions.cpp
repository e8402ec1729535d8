/*
 * Reads the procedure files from the compiled-in resources and makes the server's functions and
 * their signatures from them. Both lists go through procedureText(), which parses a file on first
 * use and keeps the result; the parser calls back into it for a procedure's callees.
 */
#include "database/server/procedure_functions.h"

#include "database/server/server_sql.h"

#include <QDir>
#include <QFile>
#include <QMutex>
#include <QRecursiveMutex>
#include <QSet>

#include <map>
#include <stdexcept>

namespace qorv::server {

QStringList procedureFiles()
{
    serverSqlResources();
    QStringList files;
    // Sorted by name because the order of the statements enters the digest that functionsVersion()
    // makes of them.
    for (const QString& f : QDir(QStringLiteral(":/database/server/procedures"))
                                .entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name))
        files << f.chopped(4);
    return files;
}

const ProcedureText& procedureText(const QString& file)
{
    serverSqlResources();
    // Recursive: a procedure that calls another parses its callee on the way, in the same thread.
    static QRecursiveMutex mutex;
    // A std::map keeps its elements in place as others are added, so the references handed out
    // stay valid.
    static std::map<QString, ProcedureText> parsed;
    static QSet<QString> parsing;
    const QMutexLocker lock(&mutex);
    auto it = parsed.find(file);
    if (it != parsed.end())
        return it->second;
    QFile f(QStringLiteral(":/database/server/procedures/") + file + QStringLiteral(".sql"));
    if (!f.open(QIODevice::ReadOnly))
        throw std::logic_error(QStringLiteral("no procedure %1 in the build").arg(file).toStdString());
    // Where a calls b and b calls a, the second request for a ends here instead of recursing
    // without end.
    if (parsing.contains(file))
        throw std::logic_error(QStringLiteral("procedure %1 calls itself").arg(file).toStdString());
    parsing.insert(file);
    // Takes the mark off on a throw too, so a failed parse can be tried again.
    struct Done
    {
        QString file;
        ~Done() { parsing.remove(file); }
    } done {file};
    ProcedureText p =
        parseProcedureText(file, QString::fromUtf8(f.readAll()),
                           [](const QString& callee) -> const ProcedureText& { return procedureText(callee); });
    return parsed.emplace(file, std::move(p)).first->second;
}

QStringList procedureFunctionStatements()
{
    QStringList s;
    for (const QString& f : procedureFiles())
        s << procedureFunction(procedureText(f));
    return s;
}

QStringList procedureFunctionSignatures()
{
    QStringList s;
    for (const QString& f : procedureFiles())
        s << procedureSignature(procedureText(f));
    return s;
}

}   // namespace qorv::server
