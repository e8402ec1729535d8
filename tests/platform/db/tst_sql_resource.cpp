// A statement file is split where a statement ends and nowhere else, its placeholders take only
// quoted values, and a file or binding that does not fit fails at once rather than sending the
// server half a function.
#include "platform/db/db_error.h"
#include "platform/db/quoting.h"
#include "platform/db/sql_resource.h"

#include <QtTest>

#include <stdexcept>

using namespace qorv;

// Feeds short SQL texts to the splitter, its bindings and the format function, and compares the
// resulting statements character for character, so no database connection is opened. Qt Test pairs
// each slot with the slot of the same name ending in _data and runs it once for each row added
// there, while slots without such a partner run once. Rows hold raw input beside expected output;
// for misfits the expected result is an exception: std::logic_error from the splitter and the
// resource loader, DbError from the format function.
class TstSqlResource : public QObject
{
    Q_OBJECT

private slots:
    void splitsWhereAStatementEnds_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("statements");
        // The closing semicolon and the newline between statements belong to neither, and the
        // newline after the last semicolon does not produce an empty third entry.
        QTest::newRow("two plain") << QStringLiteral("SELECT 1;\nSELECT 2;\n")
                                   << QStringList {QStringLiteral("SELECT 1"), QStringLiteral("SELECT 2")};
        QTest::newRow("body with semicolons")
            << QStringLiteral("CREATE FUNCTION f() RETURNS void LANGUAGE plpgsql AS $$ BEGIN\n"
                              "  PERFORM 1; PERFORM 2;\nEND $$;\nSELECT 3;")
            << QStringList {QStringLiteral("CREATE FUNCTION f() RETURNS void LANGUAGE plpgsql AS $$ BEGIN\n"
                                           "  PERFORM 1; PERFORM 2;\nEND $$"),
                            QStringLiteral("SELECT 3")};
        // Only the tag that opened the body closes it: the $$ pair inside $f$ is plain text, so
        // the semicolon between them does not split.
        QTest::newRow("tagged body holding $$")
            << QStringLiteral("DO $f$ BEGIN EXECUTE 'SELECT $$;$$'; END $f$;")
            << QStringList {QStringLiteral("DO $f$ BEGIN EXECUTE 'SELECT $$;$$'; END $f$")};
        QTest::newRow("quoted semicolon and dashes")
            << QStringLiteral("SELECT 'a;b--c', \"x;y\";") << QStringList {QStringLiteral("SELECT 'a;b--c', \"x;y\"")};
        // Reading '' as a closing quote followed at once by an opening one gives the same split,
        // since the semicolon is inside quotes either way.
        QTest::newRow("doubled quote") << QStringLiteral("SELECT 'it''s; fine';")
                                       << QStringList {QStringLiteral("SELECT 'it''s; fine'")};
        // A semicolon inside a line comment ends nothing, and a comment after the last statement
        // does not count as an unfinished one.
        QTest::newRow("comments dropped")
            << QStringLiteral("-- the first; not a statement\nSELECT 1; -- after it\n-- SELECT 2;\n")
            << QStringList {QStringLiteral("SELECT 1")};
        QTest::newRow("block comments dropped, nested ones too")
            << QStringLiteral("/* one; /* nested; */ still; */SELECT/*a*/1;\n-- /* no block\nSELECT '/* kept */';")
            << QStringList {QStringLiteral("SELECT 1"), QStringLiteral("SELECT '/* kept */'")};
        // Taken as the start of a dollar quote, $1 would swallow the semicolon and the second
        // statement with it.
        QTest::newRow("positional parameter is no dollar quote")
            << QStringLiteral("SELECT $1;SELECT 2;")
            << QStringList {QStringLiteral("SELECT $1"), QStringLiteral("SELECT 2")};
    }
    void splitsWhereAStatementEnds()
    {
        // QFETCH finds a column by the variable's name and type, so renaming either side alone
        // makes the test fail at run time.
        QFETCH(QString, text);
        QFETCH(QStringList, statements);
        QCOMPARE(splitSqlStatements(text), statements);
    }

    void placeholdersTakeQuotedValues_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("asIdentifier");
        QTest::addColumn<QString>("asLiteral");
        QTest::newRow("plain") << QStringLiteral("qorv_001") << QStringLiteral("\"qorv_001\"")
                               << QStringLiteral("'qorv_001'");
        // Each form doubles only its own delimiter: the identifier doubles the double quote, the
        // literal the single one.
        QTest::newRow("quotes") << QStringLiteral("a'b\"c") << QStringLiteral("\"a'b\"\"c\"")
                                << QStringLiteral("'a''b\"c'");
        // The value is a, backslash, single quote. A backslash switches the literal to the E''
        // form, where it must be doubled; the identifier keeps it as it is.
        QTest::newRow("backslash") << QStringLiteral("a\\'") << QStringLiteral("\"a\\'\"")
                                   << QStringLiteral("E'a\\\\'''");
        // A value that looks like a placeholder or ends a statement is only a value.
        QTest::newRow("placeholder-like")
            << QStringLiteral("{{name}};") << QStringLiteral("\"{{name}};\"") << QStringLiteral("'{{name}};'");
    }
    void placeholdersTakeQuotedValues()
    {
        QFETCH(QString, value);
        QFETCH(QString, asIdentifier);
        QFETCH(QString, asLiteral);
        // One binding serves both uses of {{name}}. The same value is bound as identifier and as
        // literal, so each row checks both quotings in one call.
        const QStringList s =
            splitSqlStatements(QStringLiteral("GRANT x TO {{name}};\nCOMMENT ON ROLE {{name}} IS {{note}};"),
                               {SqlBinding::identifier(QStringLiteral("name"), value),
                                SqlBinding::literal(QStringLiteral("note"), value)});
        // The parentheses keep the comma inside the braces from being read as a macro argument
        // separator.
        QCOMPARE(
            s,
            (QStringList {QStringLiteral("GRANT x TO ") + asIdentifier,
                          QStringLiteral("COMMENT ON ROLE ") + asIdentifier + QStringLiteral(" IS ") + asLiteral}));
    }

    void listOfLiterals()
    {
        QCOMPARE(splitSqlStatements(
                     QStringLiteral("SELECT ARRAY[{{t}}]::text[];"),
                     {SqlBinding::literals(QStringLiteral("t"), {QStringLiteral("a"), QStringLiteral("o'b")})}),
                 QStringList {QStringLiteral("SELECT ARRAY['a', 'o''b']::text[]")});
        // An empty list leaves nothing between the brackets; the cast in the text then gives
        // PostgreSQL the element type it cannot infer from ARRAY[].
        QCOMPARE(splitSqlStatements(QStringLiteral("SELECT ARRAY[{{t}}]::text[];"),
                                    {SqlBinding::literals(QStringLiteral("t"), {})}),
                 QStringList {QStringLiteral("SELECT ARRAY[]::text[]")});
    }

    void caseOfLiterals()
    {
        // The second arm pairs a key that needs quoting with an empty list.
        const std::vector<std::pair<QString, QStringList>> arms {
            {QStringLiteral("1201"), {QStringLiteral("a"), QStringLiteral("b'c")}}, {QStringLiteral("x'y"), {}}};
        // Arms keep the order of the vector. Each carries its own ::text[] cast, so an arm with no
        // values is still a typed array.
        QCOMPARE(splitSqlStatements(QStringLiteral("SELECT CASE k {{arms}} END;"),
                                    {SqlBinding::caseArms(QStringLiteral("arms"), arms)}),
                 QStringList {QStringLiteral("SELECT CASE k WHEN '1201' THEN ARRAY['a', 'b''c']::text[] "
                                             "WHEN 'x''y' THEN ARRAY[]::text[] END")});
    }

    void whatDoesNotFitFails_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("bound");
        QTest::newRow("placeholder without binding") << QStringLiteral("SELECT {{other}};") << true;
        QTest::newRow("binding never used") << QStringLiteral("SELECT 1;") << true;
        // From here on nothing is bound, because an unused binding throws by itself and would hide
        // whether the text was refused.
        QTest::newRow("no closing semicolon") << QStringLiteral("SELECT 1") << false;
        QTest::newRow("open body") << QStringLiteral("DO $$ BEGIN END;") << false;
        QTest::newRow("open quote") << QStringLiteral("SELECT 'a;") << false;
        QTest::newRow("open block comment") << QStringLiteral("SELECT 1; /* a /* b */ SELECT 2;") << false;
    }
    void whatDoesNotFitFails()
    {
        QFETCH(QString, text);
        QFETCH(bool, bound);
        std::vector<SqlBinding> bindings;
        if (bound)
            bindings.push_back(SqlBinding::literal(QStringLiteral("name"), QStringLiteral("x")));
        QVERIFY_THROWS_EXCEPTION(std::logic_error, splitSqlStatements(text, bindings));
    }

    // A statement put together from a format: each %I a name, each %L a text, in order; a
    // format and values that do not fit refuse rather than send a statement.
    void formatsQuoteTheirValues_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QStringList>("values");
        QTest::addColumn<QString>("statement");   // empty: refused
        QTest::newRow("name and text") << QStringLiteral("ALTER ROLE %I PASSWORD %L")
                                       << QStringList {QStringLiteral("Pa\"b"), QStringLiteral("o'k\\")}
                                       << QStringLiteral("ALTER ROLE \"Pa\"\"b\" PASSWORD E'o''k\\\\'");
        QTest::newRow("percent sign") << QStringLiteral("SELECT '100%%', %L") << QStringList {QStringLiteral("%I")}
                                      << QStringLiteral("SELECT '100%', '%I'");
        QTest::newRow("value missing") << QStringLiteral("SET ROLE %I") << QStringList {} << QString();
        QTest::newRow("value left over") << QStringLiteral("SET ROLE x") << QStringList {QStringLiteral("y")}
                                         << QString();
        // One value is supplied so that the unknown marker, not a missing value, is the reason for
        // refusal.
        QTest::newRow("other marker") << QStringLiteral("SET ROLE %s") << QStringList {QStringLiteral("y")}
                                      << QString();
        QTest::newRow("marker at the end") << QStringLiteral("SET ROLE %") << QStringList {} << QString();
    }
    void formatsQuoteTheirValues()
    {
        QFETCH(QString, format);
        QFETCH(QStringList, values);
        QFETCH(QString, statement);
        if (statement.isEmpty())
            QVERIFY_THROWS_EXCEPTION(DbError, quotedStatement(format, values));
        else
            QCOMPARE(quotedStatement(format, values), statement);
    }

    void missingResourceFails()
    {
        // A path that cannot be read throws instead of giving an empty list, which a caller could
        // mistake for a file without statements.
        QVERIFY_THROWS_EXCEPTION(std::logic_error, sqlStatements(QStringLiteral(":/no/such/statements.sql")));
    }
};

// The guiless main creates a QCoreApplication, so the test needs no display. The moc include
// follows because the Q_OBJECT class is defined in this source file, not in a header.
QTEST_GUILESS_MAIN(TstSqlResource)
#include "tst_sql_resource.moc"
