// The test command and a run by hand run the same tests the same way: scripts/test sets nothing
// for the tests itself (what the PostgreSQL run needs, start_test_pg of scripts/lib.sh exports,
// so the guide's by-hand line gets it too), the guide's "Build and run" gives that line, and
// every setting CI puts before the test command is named there. The files are read from the
// source tree ctest names (QORV_SOURCE_DIR).

#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

#include "tests/support/test_files.h"

namespace {

// The text of a file of the source tree ("" when it cannot be read).
QString sourceText(const QString& relative)
{
    QFile f(qorv::test::sourceFile(relative).path);
    return f.open(QIODevice::ReadOnly | QIODevice::Text) ? QString::fromUtf8(f.readAll()) : QString();
}

// The lines of a shell script, each without its comment ("" for a comment line).
QStringList scriptLines(const QString& text)
{
    QStringList lines;
    for (QString line : text.split(QLatin1Char('\n'))) {
        const qsizetype hash = line.indexOf(QRegularExpression(QStringLiteral("(^|\\s)#")));
        if (hash >= 0)
            line.truncate(hash);
        lines << line.trimmed();
    }
    return lines;
}

// The "## Build and run" section of the guide.
QString buildAndRun()
{
    const QString guide = sourceText(QStringLiteral("docs/README.md"));
    const qsizetype from = guide.indexOf(QStringLiteral("\n## Build and run\n"));
    if (from < 0)
        return QString();
    const qsizetype to = guide.indexOf(QStringLiteral("\n## "), from + 1);
    return guide.mid(from, to < 0 ? -1 : to - from);
}

}   // namespace

class TstTestCommands : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QORV_VERIFY_FILE(qorv::test::sourceFile(QStringLiteral("scripts/test"))); }

    // scripts/test assigns and exports no setting: the server's settings come from
    // start_test_pg alone, which it calls before its run of the db-labelled tests.
    void testCommandSetsNothingOfItsOwn()
    {
        static const QRegularExpression assignment(
            QStringLiteral("(^|[\\s;(])(export\\s+|env\\s+)?[A-Za-z_][A-Za-z0-9_]*=|^export\\b|\\benv\\s"));
        const QStringList lines = scriptLines(sourceText(QStringLiteral("scripts/test")));
        QStringList found;
        int started = -1, dbRun = -1;
        for (int i = 0; i < lines.size(); ++i) {
            if (assignment.match(lines.at(i)).hasMatch())
                found << QStringLiteral("scripts/test:%1: %2").arg(i + 1).arg(lines.at(i));
            if (lines.at(i) == QStringLiteral("start_test_pg") && started < 0)
                started = i;
            if (lines.at(i).startsWith(QStringLiteral("ctest ")) && lines.at(i).contains(QStringLiteral("-L db")))
                dbRun = i;
        }
        QVERIFY2(found.isEmpty(), qPrintable(found.join(QLatin1Char('\n'))));
        QVERIFY2(started >= 0 && dbRun > started, "scripts/test starts the server, then runs the db tests");
    }

    // Every setting the tests read of the server, start_test_pg exports.
    void serverSettingsComeFromStartTestPg()
    {
        static const QRegularExpression setting(QStringLiteral("\"(QORV_TEST_(ENGINE|PG_[A-Z]+))\""));
        const QString lib = sourceText(QStringLiteral("scripts/lib.sh"));
        const qsizetype from = lib.indexOf(QStringLiteral("\nstart_test_pg() {"));
        QVERIFY(from >= 0);
        const QString start = lib.mid(from, lib.indexOf(QStringLiteral("\n}"), from) - from);
        QSet<QString> read;
        for (const QString& file :
             {QStringLiteral("tests/support/test_server.h"), QStringLiteral("tests/platform/db/tst_db.cpp")})
            for (const QRegularExpressionMatch& m : setting.globalMatch(sourceText(file)))
                read.insert(m.captured(1));
        QVERIFY(read.contains(QStringLiteral("QORV_TEST_PG_PORT")));
        QStringList missing;
        for (const QString& name : read)
            if (!start.contains(QStringLiteral("export ") + name + QLatin1Char('=')))
                missing << name;
        QVERIFY2(missing.isEmpty(), qPrintable(missing.join(QLatin1Char('\n'))));
    }

    // The guide's by-hand lines run the db-labelled tests on start_test_pg's server, and name
    // each setting CI gives the test command, value and all.
    void guideSaysWhatToRun()
    {
        const QString section = buildAndRun();
        QVERIFY2(!section.isEmpty(), "docs/README.md has no \"Build and run\"");
        static const QRegularExpression byHand(
            QStringLiteral("\\n {4}.*\\bstart_test_pg\\b.*\\bctest\\b[^\\n]*-L db[^\\n]*\\bstop_test_pg\\b"));
        QVERIFY2(byHand.match(section).hasMatch(), "no by-hand line runs ctest -L db on start_test_pg's server");
        static const QRegularExpression ciSetting(QStringLiteral("\\b([A-Z_]+=\\S+)\\s"));
        QStringList unnamed;
        int settings = 0;
        for (const QString& line : scriptLines(sourceText(QStringLiteral(".ci/run"))))
            if (line.contains(QStringLiteral("scripts/test")))
                for (const QRegularExpressionMatch& m : ciSetting.globalMatch(line)) {
                    ++settings;
                    if (!section.contains(m.captured(1)))
                        unnamed << m.captured(1);
                }
        QVERIFY2(settings > 0, ".ci/run runs scripts/test with no setting");
        QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(QLatin1Char('\n'))));
    }
};

QTEST_APPLESS_MAIN(TstTestCommands)
#include "tst_test_commands.moc"
