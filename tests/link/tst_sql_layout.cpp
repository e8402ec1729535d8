// The layout check of the server's SQL (scripts/sql-layout, run by scripts/format and so by CI):
// it passes a function written in the layout and names the first line of each way out of it,
// and the tree's own files pass it. The script is run from the source tree ctest names
// (QORV_SOURCE_DIR).

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include "tests/support/test_files.h"

namespace {

// Runs the layout script as a perl child process on small SQL texts and judges it by exit code and
// output. One correct text serves the whole suite: it must pass as it stands, and each data row
// breaks it in one place and must be reported at a given line. The altered text goes through one
// temporary file, overwritten for each case, so a case must finish its run before the next writes.
struct Run
{
    // Stays -1 when perl cannot start, crashes or times out; this matches neither the 0 nor the 1
    // the tests expect, so such a run never counts as a verdict.
    int exitCode = -1;
    QString output;
};

Run sqlLayout(const QStringList& arguments)
{
    QProcess p;
    // Merges stderr into stdout, so the output holds the script's messages whichever stream they
    // use.
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral("perl"),
            QStringList {qorv::test::sourceFile(QStringLiteral("scripts/sql-layout")).path} + arguments);
    // Waits at most a minute; a failed start also ends here, with empty output.
    if (!p.waitForFinished(60000))
        return {};
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(p.readAll())};
}

const char* const kInLayout = "-- A function as the files write one.\n"
                              "CREATE OR REPLACE FUNCTION xt_one(p_a text, p_b text,\n"
                              "        p_c text)\n"
                              "    RETURNS TABLE (o_a text,\n"
                              "        o_b text)\n"
                              "    LANGUAGE plpgsql\n"
                              "    STABLE\n"
                              "    SECURITY DEFINER\n"
                              "    SET search_path = public, pg_temp\n"
                              "    SET enable_seqscan = off\n"
                              "AS $$\n"
                              "DECLARE\n"
                              "    n integer;\n"
                              "BEGIN\n"
                              "    RETURN;\n"
                              "END\n"
                              "$$;\n"
                              "\n"
                              "CREATE FUNCTION xt_two()\n"
                              "    RETURNS boolean\n"
                              "    LANGUAGE sql\n"
                              "    IMMUTABLE\n"
                              "AS $f$\n"
                              "    SELECT true\n"
                              "$f$;\n";

}   // namespace

class TstSqlLayout : public QObject
{
    Q_OBJECT

    QTemporaryDir dir_;

    QString written(const QByteArray& text)
    {
        const QString path = dir_.filePath(QStringLiteral("f.sql"));
        QFile f(path);
        // A failed open or short write gives an empty path. The file is closed, and its buffer
        // flushed, when f goes out of scope, before the caller starts the script.
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(text) != text.size())
            return QString();
        return path;
    }

private slots:
    void initTestCase()
    {
        QORV_VERIFY_FILE(qorv::test::sourceFile(QStringLiteral("scripts/sql-layout")));
        QVERIFY(dir_.isValid());
    }

    void functionInTheLayoutPasses()
    {
        const Run r = sqlLayout({written(kInLayout)});
        QVERIFY2(r.exitCode == 0, qPrintable(r.output));
    }

    // Each case: one change to the function in the layout, and the line the check names.
    void functionOutOfTheLayoutFails_data()
    {
        QTest::addColumn<QByteArray>("from");
        QTest::addColumn<QByteArray>("to");
        QTest::addColumn<int>("line");
        QTest::newRow("clause on the head line")
            << QByteArray("        p_c text)\n    RETURNS TABLE") << QByteArray("        p_c text) RETURNS TABLE") << 3;
        QTest::newRow("clauses packed on one line")
            << QByteArray("    LANGUAGE plpgsql\n    STABLE\n") << QByteArray("    LANGUAGE plpgsql STABLE\n") << 6;
        QTest::newRow("clause at the margin") << QByteArray("    STABLE\n") << QByteArray("STABLE\n") << 7;
        QTest::newRow("clause out of order") << QByteArray("    LANGUAGE plpgsql\n    STABLE\n")
                                             << QByteArray("    STABLE\n    LANGUAGE plpgsql\n") << 7;
        QTest::newRow("argument line not indented 8")
            << QByteArray("        p_c text)") << QByteArray("    p_c text)") << 3;
        QTest::newRow("AS on the last clause's line") << QByteArray("    SET enable_seqscan = off\nAS $$\n")
                                                      << QByteArray("    SET enable_seqscan = off AS $$\n") << 10;
        QTest::newRow("body indented") << QByteArray("DECLARE\n    n integer;\nBEGIN\n    RETURN;\nEND\n")
                                       << QByteArray(
                                              "    DECLARE\n        n integer;\n    BEGIN\n        RETURN;\n    END\n")
                                       << 12;
        QTest::newRow("closing quote beside END") << QByteArray("END\n$$;\n") << QByteArray("END $$;\n") << 16;
        QTest::newRow("head indented") << QByteArray("CREATE FUNCTION xt_two") << QByteArray("  CREATE FUNCTION xt_two")
                                       << 19;
    }

    void functionOutOfTheLayoutFails()
    {
        QFETCH(QByteArray, from);
        QFETCH(QByteArray, to);
        QFETCH(int, line);
        QByteArray text(kInLayout);
        // Without this check, a row whose text no longer occurs would leave the function
        // unchanged. The replacement changes every occurrence, so each row's text must occur just
        // once.
        QVERIFY(text.contains(from));
        text.replace(from, to);
        const QString path = written(text);
        const Run r = sqlLayout({path});
        QVERIFY2(r.exitCode == 1, qPrintable(r.output));
        // The report must open the output, so an earlier complaint about another line fails the
        // case.
        QVERIFY2(r.output.startsWith(QStringLiteral("%1:%2: ").arg(path).arg(line)), qPrintable(r.output));
    }

    // What CI's format check runs: every file of database/server/sql in the layout, but those the
    // script lists as still to be brought to it.
    void serverSqlKeepsTheLayout()
    {
        // With no file arguments the script chooses the files itself.
        const Run r = sqlLayout({});
        QVERIFY2(r.exitCode == 0, qPrintable(r.output));
    }
};

QTEST_GUILESS_MAIN(TstSqlLayout)
#include "tst_sql_layout.moc"
