#include <QCoreApplication>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <cstdlib>

#include "platform/secrets/secrets.h"

// Runs with no desktop secret service (no session bus at all): nothing may be
// remembered, and the secret must not turn up in any file.
class TestSecrets : public QObject
{
    Q_OBJECT
public:
    explicit TestSecrets(const QString& home) : home_(home) { }

private slots:
    void nothingIsRememberedWithoutASecretService()
    {
        const QString secret = "S3cret-80796-口令";
        QVERIFY(!qorv::rememberSecret("ServerPassword", secret));
        QVERIFY(!qorv::recallSecret("ServerPassword"));
        QVERIFY(!qorv::forgetSecret("ServerPassword"));

        // No clear-text copy in the user's folders.
        QDirIterator it(home_, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile f(it.next());
            QVERIFY(f.open(QIODevice::ReadOnly));
            QVERIFY2(!f.readAll().contains("S3cret-80796"), qPrintable(f.fileName()));
        }
    }

private:
    QString home_;
};

int main(int argc, char** argv)
{
    // A home of our own and a session bus address that leads nowhere, set
    // before anything can look at them.
    QTemporaryDir home;
    qputenv("HOME", home.path().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", home.filePath(".config").toLocal8Bit());
    qputenv("XDG_DATA_HOME", home.filePath(".local/share").toLocal8Bit());
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/qorv-no-bus");
    qunsetenv("DISPLAY");
    QCoreApplication app(argc, argv);
    TestSecrets test(home.path());
    return QTest::qExec(&test, argc, argv);
}

#include "tst_secrets.moc"
