// Formula macros and the expression check.
#include "common/documents/accountset/formula.h"

#include <QtTest>

using namespace qorv;

namespace {
// The third field decides about the extra argument: the tests expect it appended to calls of the
// entry with 9 and not to calls of the entry with 1. The blanks around the second alias and its
// replacement are deliberate, as the expansion has to trim both.
const QVector<UserFunction> kFunctions = {
    {QStringLiteral("期初余额"), QStringLiteral("dbo.fn_Qcye"), 9},
    {QStringLiteral("发生额 "), QStringLiteral(" dbo.fn_Fse "), 1},
};
}

// Checks formulas from two sides: ExpandFormulaMacros, which rewrites macros, quotes and function
// aliases into text, and EvalExpression, which accepts or refuses a formula and can return its
// value. Qt Test runs each slot once per row of the slot named with _data, and the rows share
// kFunctions. The values slot puts one formula through both functions, so their readings of macros
// and periods cannot drift apart unnoticed.
class TstFormula : public QObject
{
    Q_OBJECT
private slots:
    void expand_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("year");
        QTest::addColumn<int>("period");
        QTest::addColumn<int>("extra");
        QTest::addColumn<QString>("expanded");
        QTest::newRow("period 3") << "@本年+@Y+@本月+@M+@上月+@上年" << 2024 << 3 << 0 << "2024+2024+3+3+2+2023";
        QTest::newRow("period 1 with last period") << "@上年*100+@上月" << 2024 << 1 << 0 << "2022*100+12";
        // Without @上月 in the text, @上年 in period 1 is one year back, 2024 to 2023; the row above,
        // which has both macros, expects 2022.
        QTest::newRow("period 1 without last period") << "@上年" << 2024 << 1 << 0 << "2023";
        QTest::newRow("plain text, quotes") << "ABS(\"1001\")+1" << 2024 << 3 << 0 << "ABS('1001')+1";
        // The extra argument goes into every call of the alias, not just the first, and lands
        // after the arguments already there: ('1001') becomes ('1001',7).
        QTest::newRow("extra argument twice")
            << "期初余额('1001')+期初余额('1002')" << 2024 << 3 << 7 << "dbo.fn_Qcye('1001',7)+dbo.fn_Qcye('1002',7)";
        // The extra value 7 is passed here too but must not show up in the result, because this
        // entry's third field is 1.
        QTest::newRow("alias replaced, trimmed") << "发生额(@Y,@M)" << 2024 << 5 << 7 << "dbo.fn_Fse(2024,5)";
    }
    void expand()
    {
        QFETCH(QString, text);
        QFETCH(int, year);
        QFETCH(int, period);
        QFETCH(int, extra);
        QFETCH(QString, expanded);
        // The default period {1999, 9} differs from the year and period of every row, so a result
        // built from it by mistake would fail the comparison.
        QCOMPARE(ExpandFormulaMacros(text, extra, year, period, 0, kFunctions, {1999, 9}), expanded);
    }

    void expandPeriodDefaultsAndBlank()
    {
        // -1 stands for "not given": the call takes year and period from the default in its last
        // argument. Both are passed by reference and change.
        int year = -1;
        int period = -1;
        QCOMPARE(ExpandFormulaMacros("@Y-@M", 0, year, period, 0, {}, {2023, 11}), QString("2023-11"));
        QCOMPARE(year, 2023);   // written back to the caller
        QCOMPARE(period, 11);
        // Blank text gives "0" with 1 as the fifth argument; the next line's empty text with 0
        // stays empty.
        QCOMPARE(ExpandFormulaMacros("  ", 0, year, period, 1, {}, {}), QString("0"));
        QCOMPARE(ExpandFormulaMacros("", 0, year, period, 0, {}, {}), QString(""));
    }

    void expandErrors()
    {
        int year = 2024, period = 1;
        // An alias taking the extra argument with no bracket after it.
        QVERIFY_THROWS_EXCEPTION(std::runtime_error,
                                 ExpandFormulaMacros("1+期初余额", 7, year, period, 0, kFunctions, {}));
        // A blank alias of such a function is passed over instead of looping.
        const QVector<UserFunction> blank = {{QStringLiteral("  "), QStringLiteral("f"), 9}};
        QCOMPARE(ExpandFormulaMacros("ABS(1)", 7, year, period, 0, blank, {}), QString("ABS(1)"));
    }

    // What a formula expands to and the value the evaluator gives it (null
    // where a user function decides it).
    void values_data()
    {
        QTest::addColumn<QString>("formula");
        QTest::addColumn<int>("period");
        QTest::addColumn<QString>("expanded");
        QTest::addColumn<QVariant>("value");
        QTest::newRow("year and period") << "@本年*100+@本月" << 3 << "2024*100+3" << QVariant(202403.0);
        QTest::newRow("last period of January") << "@上年*100+@上月" << 1 << "2022*100+12" << QVariant(202212.0);
        // 1+2 is 3, times 3 is 9; 4/2 is 2 and 2%3 is 2, so 9-2 leaves 7.
        QTest::newRow("precedence") << "(1+2)*3-4/2%3" << 3 << "(1+2)*3-4/2%3" << QVariant(7.0);
        // 10/3 has to be a real division: ROUND gives 3.33, and ABS(-5) adds 5. Whole-number
        // division would end at 8.
        QTest::newRow("built-ins") << "ROUND(10/3,2)+ABS(-@M)" << 5 << "ROUND(10/3,2)+ABS(-5)" << QVariant(8.33);
        QTest::newRow("texts") << "\"a\"+\"b\"" << 3 << "'a'+'b'" << QVariant(QStringLiteral("ab"));
        // An extra argument of 0 is still written out, as ",0"; zero does not mean that it is left
        // off.
        QTest::newRow("user function with extra")
            << "期初余额(\"1001\")*2" << 3 << "dbo.fn_Qcye('1001',0)*2" << QVariant();
        QTest::newRow("alias, no extra") << "发生额(@Y,@M)" << 12 << "dbo.fn_Fse(2024,12)" << QVariant();
    }
    void values()
    {
        QFETCH(QString, formula);
        QFETCH(int, period);
        QFETCH(QString, expanded);
        QFETCH(QVariant, value);
        int year = -1;
        int month = -1;
        QCOMPARE(ExpandFormulaMacros(formula, 0, year, month, 0, kFunctions, {2024, period}), expanded);
        QVariant got;
        // The evaluator gets the formula as typed, not the expanded text, so it has to resolve
        // macros and aliases itself. It succeeds even where a user function leaves the value null.
        QVERIFY(EvalExpression(formula, kFunctions, {2024, period}, nullptr, &got));
        QCOMPARE(got.isNull(), value.isNull());
        // Numbers are compared within 1e-9, since a value such as 8.33 has no exact binary form.
        if (value.typeId() == QMetaType::Double)
            QVERIFY2(qAbs(got.toDouble() - value.toDouble()) < 1e-9, qPrintable(got.toString()));
        else if (!value.isNull())
            QCOMPARE(got, value);
    }

    void evaluate_data()
    {
        QTest::addColumn<QString>("formula");
        QTest::addColumn<bool>("valid");
        QTest::newRow("blank") << "   " << true;
        QTest::newRow("arithmetic") << "(1+2)*3-4/2%3" << true;
        QTest::newRow("macros") << "@Y*100+@上月" << true;
        QTest::newRow("user function with extra") << "期初余额(\"1001\")+发生额('1002',@M)" << true;
        QTest::newRow("built-ins") << "ROUND(ABS(-1.5),0)+ISNULL(1,0)+COALESCE(1,2,3)" << true;
        // Refused as a whole although the next row accepts 'a'+'b', so joining texts is not the
        // reason.
        QTest::newRow("unary and texts") << "-(-'2')+'a'+'b'" << false;
        QTest::newRow("texts concatenated") << "'a'+'b'" << true;
        QTest::newRow("second statement") << "1;DROP TABLE x" << false;
        QTest::newRow("subquery") << "(select 1)" << false;
        QTest::newRow("select as call") << "select(1)" << false;
        // In SQL two hyphens open a comment, so this is refused rather than read as 1 minus -2.
        QTest::newRow("comment") << "1--2" << false;
        QTest::newRow("block comment") << "1/*x*/" << false;
        QTest::newRow("column name") << "Amount+1" << false;
        QTest::newRow("unknown function") << "xp_cmdshell('dir')" << false;
        // Well formed but refused, so the check covers the calculation as well as the syntax.
        QTest::newRow("division by zero") << "1/0" << false;
        QTest::newRow("unbalanced") << "(1+2" << false;
        QTest::newRow("dangling operator") << "1+" << false;
        QTest::newRow("wrong arity") << "ABS(1,2)" << false;
        QTest::newRow("unclosed text") << "'abc" << false;
        // The same omission makes ExpandFormulaMacros throw in expandErrors; here it must come
        // back as false with a reason.
        QTest::newRow("missing bracket for extra") << "期初余额" << false;
    }
    void evaluate()
    {
        QFETCH(QString, formula);
        QFETCH(bool, valid);
        QString why;
        QCOMPARE(EvalExpression(formula, kFunctions, {2024, 3}, &why), valid);
        if (!valid)
            QVERIFY(!why.isEmpty());
    }
};

QTEST_APPLESS_MAIN(TstFormula)
#include "tst_formula.moc"
