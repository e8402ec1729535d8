// The prefix a refused line's message begins with: each document's spelling by its kind, the
// line's number in digits without blanks.
#include "common/documents/values/line_prefix.h"

#include <QtTest>

using namespace qorv;

Q_DECLARE_METATYPE(qorv::LinePrefix)

class TstLinePrefix : public QObject
{
    Q_OBJECT

private slots:
    void kinds_data()
    {
        QTest::addColumn<LinePrefix>("kind");
        QTest::addColumn<int>("line");
        QTest::addColumn<QString>("prefix");
        using P = LinePrefix;
        QTest::newRow("entry") << P::Entry << 1 << QStringLiteral("(第 1 条单据分录)-");
        QTest::newRow("entry, two digits") << P::Entry << 12 << QStringLiteral("(第 12 条单据分录)-");
        QTest::newRow("spaced entry") << P::SpacedEntry << 2 << QStringLiteral("( 第 2 条单据分录)-");
        QTest::newRow("row") << P::Row << 3 << QStringLiteral("(第 3 行分录)-");
        QTest::newRow("row, three digits") << P::Row << 105 << QStringLiteral("(第 105 行分录)-");
        QTest::newRow("outsourcing entry")
            << P::OutsourcingEntry << 4 << QStringLiteral("( 该外协单 第 4 条单据分录)-");
    }
    void kinds()
    {
        QFETCH(LinePrefix, kind);
        QFETCH(int, line);
        QFETCH(QString, prefix);
        QCOMPARE(refusedLinePrefix(line, kind), prefix);
    }

    // A caller that names no kind gets the entry's spelling, which most documents use.
    void entryByDefault() { QCOMPARE(refusedLinePrefix(7), QStringLiteral("(第 7 条单据分录)-")); }
};

QTEST_GUILESS_MAIN(TstLinePrefix)
#include "tst_line_prefix.moc"
