// Where code may reach: a section library includes only its own folder of
// libs/ (what two libraries or programs share lives in common/), and common/
// and platform/ include no library's and no program's folder; the generic
// document entry form includes nothing of the stock domain. The sources
// are read from the source tree ctest names (QORV_SOURCE_DIR).

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QTest>

namespace {

const QString kSourceDir = qEnvironmentVariable("QORV_SOURCE_DIR");

// "file:line: include" for each include of the folder's sources (those named by `files`) that
// names one of the `forbidden` paths, other than the folder's own `allowed`.
QStringList strayIncludes(const QString& folder, const QStringList& forbidden, const QString& allowed,
                          const QStringList& files = {QStringLiteral("*.h"), QStringLiteral("*.cpp")})
{
    static const QRegularExpression include(QStringLiteral("^\\s*#\\s*include\\s*\"([^\"]+)\""));
    QStringList found;
    QDirIterator it(kSourceDir + QLatin1Char('/') + folder, files, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
            continue;
        int line = 0;
        while (!f.atEnd()) {
            const QString text = QString::fromUtf8(f.readLine());
            ++line;
            const QRegularExpressionMatch m = include.match(text);
            if (!m.hasMatch())
                continue;
            const QString target = m.captured(1);
            if (!allowed.isEmpty() && target.startsWith(allowed))
                continue;
            for (const QString& top : forbidden)
                if (target.startsWith(top)) {
                    found << QStringLiteral("%1:%2: %3").arg(path.mid(kSourceDir.size() + 1)).arg(line).arg(target);
                    break;
                }
        }
    }
    return found;
}

} // namespace

class TstLibraryFolders : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY2(QDir(kSourceDir).exists(QStringLiteral("libs")), "QORV_SOURCE_DIR names no source tree"); }

    void sectionLibrariesStayInTheirFolder_data()
    {
        QTest::addColumn<QString>("folder");
        const QDir libs(kSourceDir + QStringLiteral("/libs"));
        const QStringList folders = libs.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        QVERIFY(folders.size() >= 7);
        for (const QString& f : folders)
            QTest::newRow(qPrintable(f)) << f;
    }
    void sectionLibrariesStayInTheirFolder()
    {
        QFETCH(QString, folder);
        const QString own = QStringLiteral("libs/") + folder + QLatin1Char('/');
        const QStringList found = strayIncludes(
            own, {QStringLiteral("libs/"), QStringLiteral("shell/"), QStringLiteral("sysadmin/"), QStringLiteral("tools/")}, own);
        QVERIFY2(found.isEmpty(), qPrintable(found.join(QLatin1Char('\n'))));
    }

    void sharedCodeIncludesNoLibraryOrProgram_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::newRow("common") << QStringLiteral("common");
        QTest::newRow("platform") << QStringLiteral("platform");
    }
    void sharedCodeIncludesNoLibraryOrProgram()
    {
        QFETCH(QString, folder);
        const QStringList found = strayIncludes(
            folder, {QStringLiteral("libs/"), QStringLiteral("shell/"), QStringLiteral("sysadmin/"), QStringLiteral("tools/")},
            QString());
        QVERIFY2(found.isEmpty(), qPrintable(found.join(QLatin1Char('\n'))));
    }

    // The stock half of a document form is the stock entry form's: the generic family serves
    // the surveys, orders and bills without the stock and shipping code below it.
    void genericDocumentFormIncludesNoStock()
    {
        QVERIFY(QFile::exists(kSourceDir + QStringLiteral("/common/docform/document_entry_form.cpp")));
        const QStringList found = strayIncludes(
            QStringLiteral("common/docform"),
            {QStringLiteral("common/stock/"), QStringLiteral("common/shipping/"),
             QStringLiteral("common/docform/stock_entry_form.h")},
            QString(), {QStringLiteral("document_entry_form.*"), QStringLiteral("line_amounts.*")});
        QVERIFY2(found.isEmpty(), qPrintable(found.join(QLatin1Char('\n'))));
    }
};

QTEST_APPLESS_MAIN(TstLibraryFolders)
#include "tst_library_folders.moc"
