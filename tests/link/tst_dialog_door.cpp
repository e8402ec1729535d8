// Every modal window and standard dialog of the suite opens through the one
// door of platform/dialogs (execModal, ShowMsg, getOpenFileName ...), so that
// a scripted run answers it. A dialog run by its own exec() or a static
// QMessageBox/QFileDialog call would wait for a hand in a scripted run (the
// geometry walk, a test pressing the key) and no script could answer it. The
// sources are read from the source tree ctest names (QORV_SOURCE_DIR).

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QTest>

#include "tests/support/test_files.h"

namespace {

const QString kSourceDir = qEnvironmentVariable("QORV_SOURCE_DIR");

// "file:line: text" for each line of the folder's sources that opens a dialog
// past the door. A program's own event loop (app.exec(), loop.exec()) is not a dialog.
QStringList pastTheDoor(const QString& folder)
{
    static const QRegularExpression opening(
        QStringLiteral(R"((?<![\w.>])exec\(\)|(?<!\bapp|\bloop)(\.|->)exec\(\)|)"
                       R"(\bQ(MessageBox|FileDialog|InputDialog|ColorDialog|FontDialog)::\w+\()"));
    static const QRegularExpression comment(QStringLiteral("//.*$"));
    QStringList found;
    QDirIterator it(kSourceDir + QLatin1Char('/') + folder, {QStringLiteral("*.h"), QStringLiteral("*.cpp")},
                    QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
            continue;
        int line = 0;
        while (!f.atEnd()) {
            ++line;
            const QString text = QString::fromUtf8(f.readLine()).remove(comment).trimmed();
            if (opening.match(text).hasMatch())
                found << QStringLiteral("%1:%2: %3").arg(path.mid(kSourceDir.size() + 1)).arg(line).arg(text);
        }
    }
    return found;
}

}   // namespace

class TstDialogDoor : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QORV_VERIFY_FILE(qorv::test::sourceFile(QStringLiteral("libs"))); }

    void noDialogPastTheDoor_data()
    {
        QTest::addColumn<QString>("folder");
        for (const char* folder : {"common", "libs", "shell", "sysadmin", "tools"})
            QTest::newRow(folder) << QString::fromLatin1(folder);
    }

    void noDialogPastTheDoor()
    {
        QFETCH(QString, folder);
        QVERIFY2(QFileInfo::exists(kSourceDir + QLatin1Char('/') + folder), qPrintable(folder));
        const QStringList found = pastTheDoor(folder);
        QVERIFY2(found.isEmpty(), qPrintable(found.join(QLatin1Char('\n'))));
    }
};

QTEST_GUILESS_MAIN(TstDialogDoor)
#include "tst_dialog_door.moc"
