#pragma once
// Running PostgreSQL's client programs (pg_dump, pg_restore) for backups.
//
// The programs are taken from the folder named by the environment variable
// QORV_PG_BINDIR when it is set, otherwise from PATH. The password travels in
// the child's environment (PGPASSWORD), never on its command line. On Linux a
// program started here is killed when the program that started it ends, so a
// killed backup or restore leaves no tool running on.
//
//   qorv::PgEndpoint ep{"127.0.0.1", 5432, "postgres", secret};
//   auto r = qorv::runPgTool("pg_dump", ep, {"-Fc", "-f", path, "-d", db});
//   if (!r.ok()) report(r.errorText());

#include <QString>
#include <QStringList>

namespace qorv {

struct PgEndpoint
{
    QString host;
    int port = 5432;
    QString user;
    QString password;
};

struct PgToolResult
{
    bool started = false;   // false: the program was not found or could not run
    int exitCode = -1;
    QString stdOut;
    QString stdErr;
    QString program;   // the full path that was run

    bool ok() const { return started && exitCode == 0; }
    // One line fit for a message box: what failed and the program's own words.
    QString errorText() const;
};

// Full path of a PostgreSQL client program, or an empty text when it is found
// neither in QORV_PG_BINDIR nor on PATH.
QString pgToolPath(const QString& program);

// Runs the program with -h/-p/-U from the endpoint followed by args and waits
// for it (at most timeoutMs; the child is killed after that).
PgToolResult runPgTool(const QString& program, const PgEndpoint& ep, const QStringList& args,
                       int timeoutMs = 30 * 60 * 1000);
// The same for work that needs no server (pg_restore --list of an archive).
PgToolResult runPgToolOffline(const QString& program, const QStringList& args, int timeoutMs = 5 * 60 * 1000);

}   // namespace qorv
