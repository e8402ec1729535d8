#include "platform/admin/pg_tools.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>

#ifdef Q_OS_LINUX
#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>
#endif

namespace qorv {

QString PgToolResult::errorText() const
{
    if (!started)
        return QStringLiteral("%1 could not be started").arg(program);
    QString words = stdErr.trimmed();
    if (words.isEmpty())
        words = stdOut.trimmed();
    const QString name = QFileInfo(program).fileName();
    if (words.isEmpty())
        return QStringLiteral("%1 failed (exit code %2)").arg(name).arg(exitCode);
    return QStringLiteral("%1 failed: %2").arg(name, words);
}

QString pgToolPath(const QString& program)
{
    const QString dir = qEnvironmentVariable("QORV_PG_BINDIR");
    if (!dir.isEmpty()) {
        const QString p = QDir(dir).filePath(program);
        if (QFileInfo(p).isExecutable())
            return p;
    }
    return QStandardPaths::findExecutable(program);
}

namespace {

PgToolResult run(const QString& program, const PgEndpoint* ep, const QStringList& args, int timeoutMs)
{
    PgToolResult r;
    r.program = pgToolPath(program);
    if (r.program.isEmpty()) {
        r.program = program;
        r.stdErr = QStringLiteral("program not found (set QORV_PG_BINDIR or PATH)");
        return r;
    }

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Settings of the parent's own libpq sessions must not steer the child.
    for (const char* k : {"PGSERVICE", "PGSERVICEFILE", "PGPASSFILE", "PGDATABASE", "PGOPTIONS"})
        env.remove(QString::fromLatin1(k));
    env.remove(QStringLiteral("PGPASSWORD"));
    if (ep)
        env.insert(QStringLiteral("PGPASSWORD"), ep->password);
    env.insert(QStringLiteral("PGCONNECT_TIMEOUT"), QStringLiteral("10"));
    env.insert(QStringLiteral("PGCLIENTENCODING"), QStringLiteral("UTF8"));

    QStringList full;
    if (ep)
        full << QStringLiteral("-h") << ep->host << QStringLiteral("-p") << QString::number(ep->port)
             << QStringLiteral("-U") << ep->user << QStringLiteral("-w");
    full += args;

    QProcess proc;
    proc.setProcessEnvironment(env);
    proc.setProgram(r.program);
    proc.setArguments(full);
#ifdef Q_OS_LINUX
    // The tool ends with the program that started it: a pg_restore left running
    // after its program was killed would hold the scratch database it fills.
    const pid_t parent = ::getpid();
    proc.setChildProcessModifier([parent] {
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (::getppid() != parent)
            ::_exit(127);   // the parent ended before the line above
    });
#endif
    proc.start();
    if (!proc.waitForStarted(30000)) {
        r.stdErr = proc.errorString();
        return r;
    }
    r.started = true;
    if (!proc.waitForFinished(timeoutMs)) {
        proc.kill();
        proc.waitForFinished(5000);
        r.exitCode = -1;
        r.stdErr = QStringLiteral("timed out") + QLatin1Char('\n') + QString::fromUtf8(proc.readAllStandardError());
        return r;
    }
    r.stdOut = QString::fromUtf8(proc.readAllStandardOutput());
    r.stdErr = QString::fromUtf8(proc.readAllStandardError());
    r.exitCode = proc.exitStatus() == QProcess::NormalExit ? proc.exitCode() : -1;
    return r;
}

}   // namespace

PgToolResult runPgTool(const QString& program, const PgEndpoint& ep, const QStringList& args, int timeoutMs)
{
    return run(program, &ep, args, timeoutMs);
}

PgToolResult runPgToolOffline(const QString& program, const QStringList& args, int timeoutMs)
{
    return run(program, nullptr, args, timeoutMs);
}

}   // namespace qorv
