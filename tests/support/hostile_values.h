// What a clerk can type that no column takes, as rows of a store's refusal test: numbers that
// are not finite (400 digits and 1e400 read as the runtime reads them, NaN, infinity) and texts
// holding a NUL or one character more than their column. Each row sets one of the two and keeps
// the other plain, and names the box its refusal must name.
//
//   void hostileValues_data() { test::hostileRows(200, "数量", "备注"); }
//   void hostileValues()
//   {
//       QFETCH(double, number); QFETCH(QString, text); QFETCH(QString, box);
//       line.quantity = number; header.remark = text;
//       const auto r = save(...);
//       QVERIFY(!r.ok()); QVERIFY(r.message.contains(box)); ... nothing stored
//   }
#pragma once

#include "platform/compat/numbers.h"

#include <QString>
#include <QStringList>
#include <QtTest>

#include <limits>

namespace qorv::test {

// The columns "number" (double), "text" (QString) and "box" (the quoted caption the message
// names), and a row per hostile value. `plainNumber` and `plainText` are what the other box
// holds; `negativeRefused` adds a row of -1 for a number box that refuses negatives.
inline void hostileRows(int textLength, const QString& numberBox, const QString& textBox, double plainNumber = 1,
                        const QString& plainText = QStringLiteral("备"), bool negativeRefused = false)
{
    QTest::addColumn<double>("number");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("box");
    const QString number = QStringLiteral("“") + numberBox + QStringLiteral("”");
    const QString text = QStringLiteral("“") + textBox + QStringLiteral("”");
    QTest::newRow("400 digits") << Val(QString(400, QLatin1Char('9'))) << plainText << number;
    QTest::newRow("1e400") << Val(QStringLiteral("1e400")) << plainText << number;
    QTest::newRow("-1e400") << Val(QStringLiteral("-1e400")) << plainText << number;
    QTest::newRow("NaN") << std::numeric_limits<double>::quiet_NaN() << plainText << number;
    QTest::newRow("inf") << std::numeric_limits<double>::infinity() << plainText << number;
    if (negativeRefused)
        QTest::newRow("negative") << -1.0 << plainText << number;
    QTest::newRow("NUL in a text") << plainNumber << QStringLiteral("前") + QChar(0) + QStringLiteral("后") << text;
    QTest::newRow("one character too many") << plainNumber << QString(textLength + 1, QChar(0x5b57)) << text;
}

// The same for a number typed as text into an amount box: the column "typed" (QString) holds
// texts that read as no finite number (400 digits, 1e400, -1e400, and the words of one: NaN,
// inf, -Infinity), the others as above.
inline void hostileTypedRows(int textLength, const QString& numberBox, const QString& textBox,
                             const QString& plainTyped = QStringLiteral("1"),
                             const QString& plainText = QStringLiteral("备"))
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("box");
    const QString number = QStringLiteral("“") + numberBox + QStringLiteral("”");
    const QString text = QStringLiteral("“") + textBox + QStringLiteral("”");
    QTest::newRow("400 digits") << QString(400, QLatin1Char('9')) << plainText << number;
    QTest::newRow("1e400") << QStringLiteral("1e400") << plainText << number;
    QTest::newRow("-1e400") << QStringLiteral("-1e400") << plainText << number;
    QTest::newRow("NaN typed") << QStringLiteral("NaN") << plainText << number;
    QTest::newRow("inf typed") << QStringLiteral("inf") << plainText << number;
    QTest::newRow("-Infinity typed") << QStringLiteral(" -Infinity ") << plainText << number;
    QTest::newRow("NUL in a text") << plainTyped << QStringLiteral("前") + QChar(0) + QStringLiteral("后") << text;
    QTest::newRow("one character too many") << plainTyped << QString(textLength + 1, QChar(0x5b57)) << text;
}

// Two quantities each a float column takes whose sum it may not: the columns "first", "second"
// (double) and "refused" (bool: the sum is not finite or beyond the column's range), with
// sums that just fit beside them. With `writers` a column "writer" (QString) comes first and
// each row is there once per writer, its tag beginning with the writer.
inline void hostileSumRows(const QStringList& writers = {})
{
    if (!writers.isEmpty())
        QTest::addColumn<QString>("writer");
    QTest::addColumn<double>("first");
    QTest::addColumn<double>("second");
    QTest::addColumn<bool>("refused");
    const double largest = std::numeric_limits<double>::max();
    const struct
    {
        const char* tag;
        double first, second;
        bool refused;
    } rows[] = {{"the largest twice", largest, largest, true},
                {"1e308 twice", 1e308, 1e308, true},
                {"-1e308 twice", -1e308, -1e308, true},
                {"1e308 and 8e307", 1e308, 8e307, true},
                {"1e308 and 7.9e307 fit", 1e308, 7.9e307, false},
                {"the largest and its negative fit", largest, -largest, false}};
    for (const auto& r : rows) {
        if (writers.isEmpty()) {
            QTest::newRow(r.tag) << r.first << r.second << r.refused;
            continue;
        }
        for (const QString& w : writers)
            QTest::newRow(qPrintable(w + QStringLiteral(": ") + QLatin1String(r.tag)))
                << w << r.first << r.second << r.refused;
    }
}

}   // namespace qorv::test
