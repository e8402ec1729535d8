#pragma once
// `Keepdesk --restore-sample` run as a process on the installation the test's environment names
// (the installation file and settings its fixture set), as scripts/run --sample runs it.
//
// The run gets a folder of its own for the programs' per-user locks (XDG_RUNTIME_DIR), so that a
// Keepdesk the developer has open meets no run, and no secret store (the session bus address
// leads nowhere), so that no password of the test server reaches the desktop's store. A test
// that holds Keepdesk's mark as an open Keepdesk does takes it in that same folder.
//
//   test::SampleRestoreRun run;
//   const test::SampleRestoreRun::Result r = run.start(program, "password\n");   // stdin
//   QVERIFY2(r.status == 0, qPrintable(r.report()));

#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QTemporaryDir>

namespace qorv::test {

class SampleRestoreRun
{
public:
    // What one run gave: its exit status (-1 when it did not start, crashed or hung), its
    // standard output and error.
    struct Result
    {
        int status = -1;
        QString out;
        QString err;
        QString report() const
        {
            return QStringLiteral("status %1\nstdout:\n%2\nstderr:\n%3").arg(status).arg(out, err);
        }
    };

    SampleRestoreRun()
    {
        QFile::setPermissions(locks_.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }

    // The lock folder the runs use; a test holding the mark sets it as XDG_RUNTIME_DIR first.
    QString lockFolder() const { return locks_.path(); }

    // Runs `program` with --restore-sample to its end, `input` on its standard input (no
    // terminal: the server password it asks is the first line).
    Result start(const QString& program, const QByteArray& input) const
    {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), locks_.path());
        env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("unix:path=/nonexistent/qorv-test-bus"));
        p.setProcessEnvironment(env);
        p.start(program, {QStringLiteral("--restore-sample")});
        Result result;
        if (!p.waitForStarted())
            return result;
        p.write(input);
        p.closeWriteChannel();
        if (!p.waitForFinished(300000)) {
            p.kill();
            p.waitForFinished();
            return result;
        }
        result.status = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
        result.out = QString::fromUtf8(p.readAllStandardOutput());
        result.err = QString::fromUtf8(p.readAllStandardError());
        return result;
    }

private:
    QTemporaryDir locks_;
};

}   // namespace qorv::test
