#include <QDesktopServices>
#include <QGuiApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <QUrl>
#include <QtTest>

#include "platform/host/host.h"

namespace {

// Sets an environment variable for one scope.
class EnvOverride
{
public:
    EnvOverride(const char* name, const QByteArray& value)
        : name_(name), old_(qgetenv(name)), had_(qEnvironmentVariableIsSet(name))
    {
        qputenv(name, value);
    }
    ~EnvOverride()
    {
        if (had_)
            qputenv(name_, old_);
        else
            qunsetenv(name_);
    }

private:
    const char* name_;
    QByteArray old_;
    bool had_;
};

// Collects the addresses handed to the desktop instead of opening them.
class UrlCatcher : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    void open(const QUrl& url) { urls << url; }
};

// Runs this test program as a second process that tries to become the only instance.
int otherInstanceResult(const QString& program)
{
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(), {"--try-instance", program});
    if (!child.waitForFinished(30000))
        return -1;
    return child.exitCode();
}

}   // namespace

class TestHost : public QObject
{
    Q_OBJECT
private slots:
    void programFolder()
    {
        QTemporaryDir dir;
        {
            EnvOverride env("QORV_PROGRAM_DIR", dir.path().toLocal8Bit() + "/sub/..");
            QCOMPARE(qorv::programDir(), dir.path());
            QCOMPARE(qorv::programPath("Toolvane.exe"), dir.filePath("Toolvane"));
            QCOMPARE(qorv::programPath("Keepdesk"), dir.filePath("Keepdesk"));
            QCOMPARE(qorv::programPath("Sheetwright.EXE"), dir.filePath("Sheetwright"));
        }
        EnvOverride unset("QORV_PROGRAM_DIR", {});
        QCOMPARE(qorv::programDir(), QCoreApplication::applicationDirPath());
    }

    void names()
    {
        const QString host = qorv::localHostName();
        QVERIFY(!host.isEmpty());
        QCOMPARE(host, host.trimmed());
        const QString user = qorv::userNameUpper();
        QVERIFY(!user.isEmpty());
        QCOMPARE(user, user.toUpper());
    }

    void startsProgramsOfTheProgramFolder()
    {
        QTemporaryDir dir;
        EnvOverride env("QORV_PROGRAM_DIR", dir.path().toLocal8Bit());
        const QString marker = dir.filePath("started.txt");
        // The started program notes its arguments and working folder.
        QFile tool(dir.filePath("Toolvane"));
        QVERIFY(tool.open(QIODevice::WriteOnly));
        tool.write("#!/bin/sh\necho \"args=$# cwd=$(pwd)\" > started.tmp && mv started.tmp started.txt\n");
        tool.close();
        tool.setPermissions(tool.permissions() | QFile::ExeOwner);
        QFile notExecutable(dir.filePath("Datewell"));
        QVERIFY(notExecutable.open(QIODevice::WriteOnly));
        notExecutable.close();

        QVERIFY(!qorv::startProgram("Sheetwright.exe"));   // missing
        QVERIFY(!qorv::startProgram("Datewell.exe"));      // not a program
        QVERIFY(!qorv::startProgram("../Toolvane"));       // outside the folder
        QVERIFY(!qorv::startProgram(""));
        QVERIFY(qorv::startProgram("Toolvane.exe"));
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(marker), 10000);
        QFile result(marker);
        QVERIFY(result.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromLocal8Bit(result.readAll()).trimmed(),
                 QString("args=0 cwd=%1").arg(QDir(dir.path()).canonicalPath()));
    }

    void opensWithTheDesktopWithoutAShell()
    {
        QTemporaryDir dir;
        const QString odd = dir.filePath("report $(touch x); a&b.txt");
        QFile f(odd);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();

        UrlCatcher catcher;
        QDesktopServices::setUrlHandler("file", &catcher, "open");
        QDesktopServices::setUrlHandler("https", &catcher, "open");
        QDesktopServices::setUrlHandler("mailto", &catcher, "open");

        QVERIFY(qorv::openWithDesktop(odd));
        QVERIFY(qorv::openWithDesktop("https://example.com/a?b=1&c=2"));
        QVERIFY(qorv::openWithDesktop("mailto:sales@example.com"));
        QVERIFY(!qorv::openWithDesktop(dir.filePath("missing.pdf")));
        QVERIFY(!qorv::openWithDesktop(QUrl::fromLocalFile(dir.filePath("missing.pdf")).toString()));
        QVERIFY(!qorv::openWithDesktop("  "));

        QDesktopServices::unsetUrlHandler("file");
        QDesktopServices::unsetUrlHandler("https");
        QDesktopServices::unsetUrlHandler("mailto");

        QCOMPARE(catcher.urls.size(), 3);
        QCOMPARE(catcher.urls.at(0).toLocalFile(), odd);
        QCOMPARE(catcher.urls.at(1).toString(), QString("https://example.com/a?b=1&c=2"));
        QCOMPARE(catcher.urls.at(2).scheme(), QString("mailto"));
        QVERIFY(!QFile::exists(dir.filePath("x")));
    }

    void oneInstancePerUserAndProgram()
    {
        const QString program = QString("QorvHostTest%1").arg(QCoreApplication::applicationPid());
        {
            qorv::SingleInstance first(program);
            QVERIFY(first.isFirst());
            QCOMPARE(otherInstanceResult(program), 1);         // a second start is refused
            QCOMPARE(otherInstanceResult(program + "B"), 0);   // another program is not
            qorv::SingleInstance again(program);
            QVERIFY(!again.isFirst());
        }
        QCOMPARE(otherInstanceResult(program), 0);   // free again once the first has ended
    }
};

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() == 3 && args.at(1) == "--try-instance") {
        qorv::SingleInstance instance(args.at(2));
        return instance.isFirst() ? 0 : 1;
    }
    TestHost test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_host.moc"
