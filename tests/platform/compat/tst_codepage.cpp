#include <QtTest>

#include "platform/compat/codepage.h"
#include "platform/compat/password_code.h"

using namespace qorv;

class TestCodePage : public QObject
{
    Q_OBJECT
private slots:
    void codes_data()
    {
        QTest::addColumn<QString>("character");
        QTest::addColumn<int>("code");
        QTest::newRow("ascii letter") << "a" << 97;
        QTest::newRow("nul") << QString(QChar(0)) << 0;
        QTest::newRow("question mark") << "?" << 63;
        QTest::newRow("euro is single byte 0x80") << "€" << 128;
        QTest::newRow("double-byte 中 (D6 D0)") << "中" << -10544;
        QTest::newRow("first hanzi 啊 (B0 A1)") << "啊" << -20319;
        QTest::newRow("full-width comma (A3 AC)") << "，" << -23636;
        QTest::newRow("pinyin e acute (A8 A6)") << "é" << -22362;
        QTest::newRow("thai letter is unmapped") << "ก" << 63;
        QTest::newRow("zero-width space is unmapped") << QString(QChar(0x200B)) << 63;
        QTest::newRow("private use is the user-defined area") << QString(QChar(0xE000)) << -21855;
        QTest::newRow("lone surrogate is unmapped") << QString(QChar(0xD83D)) << 63;
    }
    void codes()
    {
        QFETCH(QString, character);
        QFETCH(int, code);
        QCOMPARE(ansiCode(character.front()), code);
        if (code != 63 || character == "?")
            QCOMPARE(Chr(code), character);
    }

    void chrEdges()
    {
        QCOMPARE(Chr(0xD6D0), QString("中"));   // the unsigned form of -10544
        QCOMPARE(Chr(0x81), QString());         // a lead byte alone
        QCOMPARE(Chr(70000), QString());
        QCOMPARE(Chr(-40000), QString());
    }

    void bytes()
    {
        const QByteArray bytes = toAnsi("中文ab");
        QCOMPARE(bytes.toHex(), QByteArray("d6d0cec46162"));
        QCOMPARE(fromAnsi(bytes), QString("中文ab"));
    }

    void passwordDigest_data()
    {
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("digest");
        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("one letter") << "a"
                                    << "3233";
        QTest::newRow("abc") << "abc"
                             << "320068329966";
        QTest::newRow("exponent form") << "abcd"
                                       << "3.20067416373502E+17";
        QTest::newRow("long, exponent form") << "abcdefgh"
                                             << "3.2006741545965E+41";
        QTest::newRow("digits") << "123"
                                << "81692325918";
        QTest::newRow("double-byte alone is negative") << "中"
                                                       << "37048101";
        QTest::newRow("double-byte later ends the number") << "a中"
                                                           << "3233";
        QTest::newRow("double-byte first, then more") << "中a"
                                                      << "370653586506";
        QTest::newRow("many double-byte characters") << QString(200, u'中') << "37048101";
        QTest::newRow("a blank counts as a character") << " a"
                                                       << "3626700";
        QTest::newRow("longest run that fits") << QString(77, u'a') << "3.20001360405401E+307";
    }
    void passwordDigest()
    {
        QFETCH(QString, password);
        QFETCH(QString, digest);
        const auto result = PasswordCode(password);
        QVERIFY(result.has_value());
        QCOMPARE(*result, digest);
    }

    void passwordDigestOverflowIsReported()
    {
        // 78 letters join to 156 digits: the square leaves the double range.
        QVERIFY(!PasswordCode(QString(78, u'a')).has_value());
        // A run beyond the double range itself.
        QVERIFY(!PasswordCode(QString(40000, u'a')).has_value());
    }
};

QTEST_GUILESS_MAIN(TestCodePage)
#include "tst_codepage.moc"
