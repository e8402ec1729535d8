// What the build's database tools (maketemplate, makesample) share around the file they write:
// a failure said on stderr under the tool's name, and an SQLite file removed with its journal,
// WAL and shared-memory files, so that a half-written file never stays where the output goes.
#pragma once

#include <QCoreApplication>
#include <QFile>
#include <QString>

#include <cstdio>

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

}   // namespace qorv::tool
