// The writers of stock and the kinds of stock rows the programs name to the server, against the
// server's own statements as the build makes them: each name of the programs has its row of
// rights and its arm in the server's function, and every name the server's statements take is
// one the programs have. Reads the statements only; no database.
#include <QRegularExpression>
#include <QtTest>

#include "database/procedures/stock_deletes.h"
#include "database/procedures/stock_writer.h"
#include "database/server/procedure_functions.h"
#include "database/server/stock_delete_guards.h"
#include "database/server/stock_guards.h"

using namespace qorv;

namespace {

// Every name `name` gives, walking the enumerators from 0 to the first value that is none.
template <typename Enum> QStringList namesOf(const char* (*name)(Enum))
{
    QStringList names;
    for (int i = 0; const char* n = name(Enum(i)); ++i)
        names << QString::fromLatin1(n);
    return names;
}

// The quoted words of the statements the pattern's first group finds, each once, sorted.
QStringList quotedWords(const QStringList& statements, const QString& pattern)
{
    static const QRegularExpression word(QStringLiteral("'([a-z_]+)'"));
    const QRegularExpression re(pattern);
    QStringList words;
    for (const QString& s : statements)
        for (const QRegularExpressionMatch& m : re.globalMatch(s))
            for (const QRegularExpressionMatch& w : word.globalMatch(m.captured(1)))
                words << w.captured(1);
    words.removeDuplicates();
    words.sort();
    return words;
}

// The one statement that makes `function`.
QString functionStatement(const QStringList& statements, const QString& function)
{
    const QRegularExpression head(QStringLiteral("FUNCTION\\s+%1\\s*\\(").arg(QRegularExpression::escape(function)));
    QString found;
    for (const QString& s : statements)
        if (s.contains(head)) {
            if (!found.isEmpty())
                return QString();
            found = s;
        }
    return found;
}

QStringList sorted(QStringList list)
{
    list.sort();
    return list;
}

}   // namespace

class TstStockWriter : public QObject
{
    Q_OBJECT

private slots:
    // Each writer has its row of rights and its arm in xt_stock_writer(), and the rows, the
    // writers the function tells apart and those the procedures claim are writers of the enum.
    void everyWriterHasItsRightsAndItsArm()
    {
        const QStringList writers = namesOf(&stockWriterName);
        QVERIFY(writers.contains(QStringLiteral("count")));
        QCOMPARE(writers.size(), QSet<QString>(writers.begin(), writers.end()).size());

        QStringList rows;
        for (const auto& [writer, rights] : server::stockWriterRights())
            rows << writer;
        QCOMPARE(sorted(rows), sorted(writers));

        const QString function = functionStatement(server::stockGuardStatements(), QStringLiteral("xt_stock_writer"));
        QVERIFY2(!function.isEmpty(), "one statement makes xt_stock_writer()");
        for (const QString& w : writers)
            QVERIFY2(function.contains(QStringLiteral("WHEN '%1' THEN").arg(w)), qPrintable(w));
        for (const QString& w : quotedWords({function}, QStringLiteral("p_writer\\s*(?:=|<>)\\s*('[a-z_]+')")))
            QVERIFY2(writers.contains(w), qPrintable(w));

        const QStringList claimed =
            quotedWords(server::procedureFunctionStatements(), QStringLiteral("xt_stock_writer\\s*\\(\\s*('[a-z_]+')"));
        QVERIFY(claimed.contains(QStringLiteral("rebuild")));
        for (const QString& w : claimed)
            QVERIFY2(writers.contains(w), qPrintable(w));
    }

    // Each kind of stock rows is an arm of xt_delete_stock_rows(), and every kind the function
    // tells apart is a kind of the enum.
    void everyKindOfStockRowsHasItsArm()
    {
        const QStringList kinds = namesOf(&stockRowsKind);
        QVERIFY(kinds.contains(QStringLiteral("lines")));
        const QString function =
            functionStatement(server::stockDeleteStatements(), QStringLiteral("xt_delete_stock_rows"));
        QVERIFY2(!function.isEmpty(), "one statement makes xt_delete_stock_rows()");
        const QStringList arms =
            quotedWords({function}, QStringLiteral("p_what\\s*(=\\s*'[a-z_]+'|IN\\s*\\([^)]*\\))"));
        QCOMPARE(arms, sorted(kinds));
    }
};

QTEST_GUILESS_MAIN(TstStockWriter)
#include "tst_stock_writer.moc"
