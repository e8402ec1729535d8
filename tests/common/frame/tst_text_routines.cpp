// Pinyin initials and the text after the last point.
#include "common/frame/text_routines.h"

#include <QtTest>

using namespace qorv;

// Checks the two text helpers through data tables: each _data slot fills rows of input and
// expected output, and QtTest runs the slot of the same name once per row. The first pair covers
// turning Chinese text into initials, the second cutting a text at its last point. No state is
// kept between rows.
class TstTextRoutines : public QObject
{
    Q_OBJECT
private slots:
    void pinyinInitials_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("initials");
        QTest::newRow("empty") << "" << "";
        QTest::newRow("blanks") << "   " << "";
        QTest::newRow("hanzi") << "铜版纸" << "TBZ";
        QTest::newRow("digits and hanzi") << "80克铜版纸" << "80KTBZ";
        QTest::newRow("letters upper-cased") << "ab纸" << "ABZ";
        QTest::newRow("ascii kept") << "ABC123" << "ABC123";
        QTest::newRow("punctuation kept") << "a-b" << "A-B";
        // Only the outer blanks go; the one between the two characters stays, giving "T B".
        QTest::newRow("trimmed") << "  铜 版 " << "T B";
        QTest::newRow("full-width letter passes") << "Ａ纸" << "ＡZ";
        // Range edges: first character of a range and the one before it.
        QTest::newRow("first of A") << "啊" << "A";
        // 澳 and 芭 in the next row are neighbours in GB2312 order, so an edge shifted by one fails
        // here.
        QTest::newRow("last of A") << "澳" << "A";
        QTest::newRow("first of B") << "芭" << "B";
        QTest::newRow("last of N, no I/U/V") << "诺" << "N";
        QTest::newRow("last of O") << "沤" << "O";
        QTest::newRow("last of T") << "唾" << "T";
        QTest::newRow("last of Y") << "孕" << "Y";
        QTest::newRow("first of Z") << "匝" << "Z";
        // Second-level characters are not ordered by sound, so Z says nothing about how 亍 is read.
        QTest::newRow("second level gives Z") << "亍" << "Z";
    }
    void pinyinInitials()
    {
        QFETCH(QString, text);
        QFETCH(QString, initials);
        QCOMPARE(PinyinInitials(text), initials);
    }

    void textAfterLastDot_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("rest");
        QTest::newRow("empty") << "" << "";
        QTest::newRow("blank") << "  " << "";
        QTest::newRow("several points") << "a.b.c" << "c";
        QTest::newRow("no point") << "abc" << "abc";
        QTest::newRow("ends in a point") << "a.b." << "";
        QTest::newRow("trimmed first") << "  x.y  " << "y";
        // Trimming comes before the cut, so the blank behind the point survives.
        QTest::newRow("not trimmed again") << "管理员. 张三" << " 张三";
    }
    void textAfterLastDot()
    {
        QFETCH(QString, text);
        QFETCH(QString, rest);
        QCOMPARE(TextAfterLastDot(text), rest);
    }
};

QTEST_APPLESS_MAIN(TstTextRoutines)
#include "tst_text_routines.moc"
