// The check of written values against the template's columns: what each kind of column takes
// and the refusal of what it does not, by kind and with the box named.
#include "common/documents/values/written_values.h"
#include "platform/compat/numbers.h"

#include <QtTest>

#include <cmath>
#include <limits>

using namespace qorv;

// Runs written values, typed numbers and texts through the value check and compares the outcome
// with tables of cases. Most tests come in pairs: the slot ending in _data fills named rows, and
// the slot of the same name runs once for each row and fetches the columns by name and type. The
// refusal kind is a column type in such a table, so it is declared to the meta-type system first.
// typedNumbers passes what it read on to refusedValue, which ties the reading of a box to the
// check, and the last test goes on to lists and to the lines of a document.
Q_DECLARE_METATYPE(qorv::ValueRefusalKind)

class TstWrittenValues : public QObject
{
    Q_OBJECT

private slots:
    // An empty table and column mean a value bound to no column. Such rows show which refusals
    // hold without a column (not finite, a NUL) and which need one (the length).
    void kinds_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<bool>("negativeRefused");
        QTest::addColumn<ValueRefusalKind>("kind");
        const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
        // Between them the tables supply the column types: Quan is the float, the second table has
        // the decimal, the int and the bigint, and the third the limited text and the date.
        const QString wide = QStringLiteral("KF_MoveSub"), dec = QStringLiteral("PP_ApplyIOSub");
        const QString text = QStringLiteral("KF_MoveMain");
        using K = ValueRefusalKind;
        // Numbers: a float column takes every finite one; a decimal(18, 4) keeps 14 digits before
        // the point once rounded; an integer column its 32 bits.
        QTest::newRow("400 digits") << wide << "Quan" << QVariant(Val(QString(400, QLatin1Char('9')))) << false
                                    << K::NotFinite;
        // 1e400 is beyond the largest double, about 1.8e308, so the row holds only if Val hands on
        // a value that is not finite instead of the largest number.
        QTest::newRow("1e400") << wide << "Quan" << QVariant(Val(QStringLiteral("1e400"))) << false << K::NotFinite;
        QTest::newRow("NaN") << wide << "Quan" << QVariant(nan) << false << K::NotFinite;
        QTest::newRow("-inf") << wide << "Quan" << QVariant(-inf) << false << K::NotFinite;
        QTest::newRow("NaN, no column") << QString() << QString() << QVariant(nan) << false << K::NotFinite;
        QTest::newRow("1e300 in a float") << wide << "Quan" << QVariant(1e300) << false << K::None;
        // 18 digits less 4 decimals leave 14 before the point: fourteen nines just fit, while 1e14
        // in the next row needs fifteen digits. That row is negative to show that the limit counts
        // on both sides of zero.
        QTest::newRow("largest decimal") << dec << "planquantity" << QVariant(99999999999999.0) << false << K::None;
        QTest::newRow("decimal 1e14") << dec << "planquantity" << QVariant(-1e14) << false << K::OutOfRange;
        // The value is a text here, so the range has to be checked on the number it stands for and
        // not only on variants that hold a double.
        QTest::newRow("decimal as typed text") << dec << "planquantity" << QVariant("1e20") << false << K::OutOfRange;
        // 2147483647 is 2^31 - 1. A double holds it and its successor exactly, so this row and the
        // next meet the limit itself with no rounding between them.
        QTest::newRow("int at its end") << dec << "ApplyIOSubID" << QVariant(2147483647.0) << false << K::None;
        QTest::newRow("int beyond") << dec << "ApplyIOSubID" << QVariant(2147483648.0) << false << K::OutOfRange;
        // A bigint ends at 2^63 - 1, about 9.22e18, so 1e19 is too large although it is an
        // ordinary finite double.
        QTest::newRow("bigint beyond") << dec << "ApplyIOMainID" << QVariant(1e19) << false << K::OutOfRange;
        // The flag decides here, not the column: the same -0.5 for the same column is taken in the
        // next row, where the flag is off.
        QTest::newRow("negative refused") << wide << "Quan" << QVariant(-0.5) << true << K::Negative;
        QTest::newRow("negative taken") << wide << "Quan" << QVariant(-0.5) << false << K::None;
        QTest::newRow("zero with negatives refused") << wide << "Quan" << QVariant(0.0) << true << K::None;
        // Texts: a NUL anywhere; a limited column counts characters, not bytes.
        QTest::newRow("NUL") << text << "Remark" << QVariant(QStringLiteral("a") + QChar(0)) << false
                             << K::NulCharacter;
        QTest::newRow("NUL, no column") << QString() << QString() << QVariant(QString(QChar(0))) << false
                                        << K::NulCharacter;
        // 200 Chinese characters take 400 bytes in UTF-16 and 600 in UTF-8, so a limit counted in
        // bytes would refuse this row. The next row has one character more and is refused though
        // its letters are plain ASCII.
        QTest::newRow("remark at its length")
            << text << "Remark" << QVariant(QString(200, QChar(0x5b57))) << false << K::None;
        QTest::newRow("remark one over") << text << "Remark" << QVariant(QString(201, QLatin1Char('a'))) << false
                                         << K::TooLong;
        QTest::newRow("long text, no column")
            << QString() << QString() << QVariant(QString(5000, QLatin1Char('a'))) << false << K::None;
        // Null passes even with negatives refused: there is no number to look at, and it must not
        // be taken for a wrong one.
        QTest::newRow("null") << wide << "Quan" << QVariant() << true << K::None;
        QTest::newRow("a date") << text << "BillDate" << QVariant(QDate(2026, 1, 1)) << false << K::None;
    }
    void kinds()
    {
        QFETCH(QString, table);
        QFETCH(QString, column);
        QFETCH(QVariant, value);
        QFETCH(bool, negativeRefused);
        QFETCH(ValueRefusalKind, kind);
        const WrittenValue v {QStringLiteral("数量"), table, column, value, negativeRefused};
        QCOMPARE(valueRefusalKind(v), kind);
        // The two functions have to agree: refusedValue returns something exactly when
        // valueRefusalKind says other than None, and then with the same kind.
        const std::optional<ValueRefusal> r = refusedValue(v);
        QCOMPARE(r.has_value(), kind != ValueRefusalKind::None);
        if (r) {
            QCOMPARE(r->kind, kind);
            // The message opens with the box's name in quotation marks, so the user sees which box
            // is meant.
            QVERIFY2(r->message.startsWith(QStringLiteral("“数量”")), qPrintable(r->message));
        }
    }

    // A number typed into a box as a write reads it: the old runtime's leading number, with
    // full-width characters as their own and the words of a value that is not finite as that
    // value, which the check then refuses.
    void typedNumbers_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<double>("read");   // NaN: not a number
        const double inf = std::numeric_limits<double>::infinity();
        QTest::newRow("plain") << "12.5" << 12.5;
        QTest::newRow("leading number") << " 12.5abc" << 12.5;
        QTest::newRow("no number") << "abc" << 0.0;
        QTest::newRow("empty") << "" << 0.0;
        QTest::newRow("full-width digits") << QStringLiteral("１２") << 12.0;
        // The text is an ideographic blank, a full-width minus, 1, point and 5. All of them have
        // to be read as their ASCII forms to give -1.5.
        QTest::newRow("full-width sign, point, blank") << QStringLiteral("\u3000－１．５") << -1.5;
        QTest::newRow("NaN") << "NaN" << qQNaN();
        QTest::newRow("nan in lower case") << " nan " << qQNaN();
        QTest::newRow("inf") << "inf" << inf;
        QTest::newRow("+Infinity") << "+Infinity" << inf;
        QTest::newRow("-inf") << "-inf" << -inf;
        // Only the whole word counts as infinity. "info" has no number in front and no digit
        // anywhere, so it reads as 0 like "abc".
        QTest::newRow("a word beginning with inf") << "info" << 0.0;
        // The leading number wins over the word behind it: 1 is read and the rest dropped, as with
        // "12.5abc".
        QTest::newRow("a number before nan") << "1nan" << 1.0;
        // A number the leading number does not read is not 0 but refused.
        QTest::newRow("mathematical bold digits") << QStringLiteral("𝟏𝟐") << qQNaN();
        // Letters behind a number are dropped, but a digit of another script is not: reading "1٣"
        // as 1 would silently lose a digit, so the whole text counts as no number.
        QTest::newRow("an Arabic-Indic digit behind one") << QStringLiteral("1٣") << qQNaN();
        QTest::newRow("a circled digit") << QStringLiteral("①") << qQNaN();
        QTest::newRow("the minus sign U+2212") << QStringLiteral("−5") << qQNaN();
        // Compare "abc", which gives 0: here a digit follows the word, and a 0 would hide the 5
        // that was typed.
        QTest::newRow("a word before the digits") << QStringLiteral("元5") << qQNaN();
        QTest::newRow("a sign alone") << "-" << 0.0;
        QTest::newRow("a point first") << " .5" << 0.5;
        QTest::newRow("plus sign") << "+5" << 5.0;
        // The old runtime's hexadecimal form: 1 * 16 + 0 = 16.
        QTest::newRow("radix form") << "&H10" << 16.0;
    }
    void typedNumbers()
    {
        QFETCH(QString, typed);
        QFETCH(double, read);
        const double v = typedNumber(typed);
        // NaN is unequal to itself, so it is asked for with isnan instead of being compared.
        if (std::isnan(read))
            QVERIFY(std::isnan(v));
        else
            QCOMPARE(v, read);
        // The second half of the path: a finite reading must pass the check for a money column,
        // and NaN or either infinity must be refused as not finite.
        const auto r = refusedValue({"金额", "YW_receiveMeony", "Dmoney", v});
        QCOMPARE(r.has_value(), !std::isfinite(read));
        if (r)
            QCOMPARE(r->kind, ValueRefusalKind::NotFinite);
    }

    // A text written into a column as an engine converts it: a column of numbers takes the
    // number the whole text stands for (a whole one where the column holds whole numbers, within
    // its range), a column of texts the text; anything else is no value of the column.
    void textsIntoColumns_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("text");
        // An invalid variant marks a text the column does not take. It differs from a valid 0,
        // which is a proper result.
        QTest::addColumn<QVariant>("taken");   // invalid: no value of the column
        const QString cut = QStringLiteral("Gy_printSetKaiZhi"), paper = QStringLiteral("Gy_printSetZhiDu");
        QTest::newRow("whole") << cut << "item_value"
                               << " 24 " << QVariant(qint64(24));
        QTest::newRow("whole, signed") << cut << "item_value"
                                       << "-4" << QVariant(qint64(-4));
        QTest::newRow("whole, full-width") << cut << "item_value" << QStringLiteral("１２") << QVariant(qint64(12));
        // A fraction is refused, not rounded or cut: "2.5" becomes neither 2 nor 3.
        QTest::newRow("whole, a fraction") << cut << "item_value"
                                           << "2.5" << QVariant();
        QTest::newRow("whole, letters after") << cut << "item_value"
                                              << "12ab" << QVariant();
        // 2147483648 is 2^31, one above the largest 32-bit integer. The result type is qint64, so
        // the limit comes from the column and not from the type that carries the number.
        QTest::newRow("whole, beyond 32 bits") << cut << "item_value"
                                               << "2147483648" << QVariant();
        // An empty text is no number here, unlike in typedNumbers, where an empty box reads as 0.
        QTest::newRow("whole, empty") << cut << "item_value"
                                      << "" << QVariant();
        QTest::newRow("floating") << paper << "zdKuan"
                                  << "594.5" << QVariant(594.5);
        QTest::newRow("floating, zero") << paper << "zdChang"
                                        << "0" << QVariant(0.0);
        QTest::newRow("floating, point first") << paper << "zdChang"
                                               << ".5" << QVariant(0.5);
        QTest::newRow("floating, exponent") << paper << "zdChang"
                                            << "1e3" << QVariant(1000.0);
        QTest::newRow("floating, letters") << paper << "zdKuan"
                                           << "7x" << QVariant();
        QTest::newRow("floating, two points") << paper << "zdChang"
                                              << "7.8.5" << QVariant();
        // The comma is neither skipped nor taken as the end of the number, so the text gives
        // neither 1092 nor 1.
        QTest::newRow("floating, a group separator") << paper << "zdChang"
                                                     << "1,092" << QVariant();
        QTest::newRow("floating, not finite") << paper << "zdChang"
                                              << "1e400" << QVariant();
        QTest::newRow("floating, inf") << paper << "zdChang"
                                       << "inf" << QVariant();
        // A text column keeps the blanks at both ends, which a column of numbers ignores, as in "
        // 24 " above.
        QTest::newRow("a text column") << paper << "zdName"
                                       << " 7x " << QVariant(QStringLiteral(" 7x "));
    }
    void textsIntoColumns()
    {
        QFETCH(QString, table);
        QFETCH(QString, column);
        QFETCH(QString, text);
        QFETCH(QVariant, taken);
        const std::optional<QVariant> v = columnValueOfText(text, WrittenColumn(table, column));
        QCOMPARE(v.has_value(), taken.isValid());
        if (v) {
            // The type is compared first because variants of different number types can compare
            // equal: a double 24.0 would otherwise pass for the expected qint64 24.
            QCOMPARE(v->typeId(), taken.typeId());
            QCOMPARE(*v, taken);
        }
    }

    // The first refused value of a list, and of a document's lines with the line said.
    void firstOfListsAndLines()
    {
        const QVector<WrittenValue> fine {{"备注", "KF_MoveMain", "Remark", QStringLiteral("移库")}};
        QVERIFY(!firstRefusedValue(fine));
        // The first value passes and the other two are both refused. The result must name the
        // second box, which shows that the list's order decides.
        const std::optional<ValueRefusal> r =
            firstRefusedValue({{"单价", {}, {}, 2.0},
                               {"数量", {}, {}, std::numeric_limits<double>::infinity()},
                               {"金额", {}, {}, qQNaN()}});
        QVERIFY(r);
        QCOMPARE(r->box, QStringLiteral("数量"));
        QCOMPARE(r->message, QStringLiteral("“数量”录入数据超出允许范围!"));
        const std::optional<ValueRefusal> line = firstRefusedLine(3, [](int i) -> QVector<WrittenValue> {
            return {{"批号", "KF_MoveSub", "BatchNum", i == 2 ? QString(31, QLatin1Char('b')) : QStringLiteral("B1"),
                     false, "007"}};
        });
        QVERIFY(line);
        QCOMPARE(line->line, 3);
        // The last member of the written value comes back unchanged with the refusal, so a caller
        // can tell which cell it concerns.
        QCOMPARE(line->cell, QStringLiteral("007"));
        QCOMPARE(line->kind, ValueRefusalKind::TooLong);
        // BatchNum takes 30 characters and the text has 31. The line's prefix stands before the
        // same kind of message a single value gets.
        QCOMPARE(line->message, QStringLiteral("(第 3 条单据分录)-“批号”的内容太长,最多30个字符!"));
        QVERIFY(!firstRefusedLine(0, [](int) { return QVector<WrittenValue> {}; }));
    }
};

// These tests show no window, so a core application without a GUI is enough.
QTEST_GUILESS_MAIN(TstWrittenValues)
#include "tst_written_values.moc"
