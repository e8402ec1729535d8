// How a list reads a cell of a listed row as a number: a stored number as it is, a text by its
// leading number, NULL as no number at all (not 0, so a column the window totals or flags can
// tell an empty cell from a zero).

#include "common/forms/doclist/list_window_parts.h"

#include <QTest>
#include <QVariant>

#include <optional>

using namespace qorv;

Q_DECLARE_METATYPE(std::optional<double>)

class TstListWindowParts : public QObject
{
    Q_OBJECT
private slots:
    void storedNumber_data();
    void storedNumber();
};

void TstListWindowParts::storedNumber_data()
{
    QTest::addColumn<QVariant>("cell");
    QTest::addColumn<std::optional<double>>("expected");

    const std::optional<double> none;
    QTest::newRow("double") << QVariant(12.25) << std::optional<double>(12.25);
    QTest::newRow("int") << QVariant(-7) << std::optional<double>(-7);
    QTest::newRow("long long beyond int") << QVariant(qlonglong(5000000000LL)) << std::optional<double>(5e9);
    QTest::newRow("unsigned") << QVariant(uint(42)) << std::optional<double>(42);
    QTest::newRow("text with blanks") << QVariant(QStringLiteral("  3.5  ")) << std::optional<double>(3.5);
    QTest::newRow("text by its leading number") << QVariant(QStringLiteral("12.5kg")) << std::optional<double>(12.5);
    QTest::newRow("negative text") << QVariant(QStringLiteral("-4")) << std::optional<double>(-4);
    QTest::newRow("text without a number") << QVariant(QStringLiteral("abc")) << std::optional<double>(0);
    QTest::newRow("empty text") << QVariant(QString()) << std::optional<double>(0);
    QTest::newRow("invalid") << QVariant() << none;
    QTest::newRow("typed NULL number") << QVariant(QMetaType(QMetaType::Double)) << none;
    QTest::newRow("typed NULL text") << QVariant(QMetaType(QMetaType::QString)) << none;
}

void TstListWindowParts::storedNumber()
{
    QFETCH(QVariant, cell);
    QFETCH(std::optional<double>, expected);
    const std::optional<double> got = qorv::storedNumber(cell);
    QCOMPARE(got.has_value(), expected.has_value());
    if (expected)
        QCOMPARE(*got, *expected);
}

QTEST_APPLESS_MAIN(TstListWindowParts)
#include "tst_list_window_parts.moc"
