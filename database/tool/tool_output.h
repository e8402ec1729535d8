// What the build's database tools (maketemplate, makesample) share: their command line (the
// file names it must hold, each tool's options beside them), and the file they write, which is
// built in a fresh SQLite file beside the output and renamed over it only when complete, so that
// a failed run leaves the previous file untouched and no half-written file stays where the
// output goes. The file holds the first operators' password hashes: it is readable and writable
// by its owner alone from its creation, as Keepdesk's backups are (platform/admin/backup_file.h).
// A failure is said on stderr under the tool's name.
//
//   QCommandLineParser parser;   // the tool's own options added
//   const std::optional<QStringList> files = toolFiles(parser, app, {{"output", "The file to write."}});
//   if (!files) return 1;
//   return writeDatabaseFile(files->last(), true, [](const QString&) {}, [](Connection& c) { ... });
#pragma once

#include "platform/admin/backup_file.h"
#include "platform/db/connection.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringList>

#include <cstdio>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace qorv::tool {

inline int fail(const QString& message)
{
    std::fprintf(stderr, "%s: %s\n", qPrintable(QCoreApplication::applicationName()), qPrintable(message));
    return 1;
}

inline void removeDatabaseFiles(const QString& path)
{
    for (const QString& suffix :
         {QString(), QStringLiteral("-journal"), QStringLiteral("-wal"), QStringLiteral("-shm")})
        QFile::remove(path + suffix);
}

// The files named on the command line, each by its name and description, as absolute paths; the
// parser also takes --help and the options the tool added. Nothing (said on stderr) when the
// count differs.
inline std::optional<QStringList> toolFiles(QCommandLineParser& parser, const QCoreApplication& app,
                                            const std::vector<std::pair<QString, QString>>& files)
{
    parser.addHelpOption();
    QStringList names;
    for (const auto& [name, description] : files) {
        parser.addPositionalArgument(name, description);
        names << QLatin1Char('<') + name + QLatin1Char('>');
    }
    parser.process(app);
    const QStringList args = parser.positionalArguments();
    if (args.size() != int(files.size())) {
        fail(QStringLiteral("usage: %1 [options] %2").arg(QCoreApplication::applicationName(), names.join(u' ')));
        return std::nullopt;
    }
    QStringList paths;
    for (const QString& a : args)
        paths << QFileInfo(a).absoluteFilePath();
    return paths;
}

// Writes the SQLite file `output`: `prepare` gets the fresh file's path first, an empty file of its
// owner alone (to copy a backup into with copyBackupInto(); it throws std::exception to fail), then
// `fill` its connection, opened creating the database when `create`. The file is left without a
// write-ahead log beside it. Returns the exit code.
inline int writeDatabaseFile(const QString& output, bool create, const std::function<void(const QString&)>& prepare,
                             const std::function<void(Connection&)>& fill)
{
    if (!QDir().mkpath(QFileInfo(output).absolutePath()))
        return fail(QStringLiteral("cannot create the folder of %1").arg(output));
    const QString temporary = output + QStringLiteral(".tmp%1").arg(QCoreApplication::applicationPid());
    removeDatabaseFiles(temporary);
    try {
        createOwnerOnlyFile(temporary);
        prepare(temporary);
        Connection conn = Connection::openSqliteFile(temporary, create);
        fill(conn);
        // A self-contained file: no write-ahead log beside it.
        conn.exec(QStringLiteral("PRAGMA journal_mode=DELETE"));
        conn.close();
    } catch (const std::exception& e) {
        removeDatabaseFiles(temporary);
        return fail(QString::fromUtf8(e.what()));
    }
    // rename() replaces the old file in one step.
    if (std::rename(QFile::encodeName(temporary).constData(), QFile::encodeName(output).constData()) != 0) {
        removeDatabaseFiles(temporary);
        return fail(QStringLiteral("cannot rename %1 to %2").arg(temporary, output));
    }
    removeDatabaseFiles(temporary);   // leftovers of the journal, if any
    return 0;
}

}   // namespace qorv::tool
