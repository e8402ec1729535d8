// The code rule and the scheme limits as tables of cases.

#include <QTest>

#include "common/documents/accountset/hierarchical_code.h"

using namespace qorv;

// Checks codes whose levels are told apart by length alone: each digit of a scheme is the width of
// one level, so "223" allows codes of 2, 4 and 7 characters. The code slot tests
// CheckHierarchicalCode, which also asks a callback whether the parent exists, while the place
// slot tests PlaceOfCode, which only works out level and parent. The remaining slots cover the
// limits on a scheme itself and its display as stars. Each table slot runs once per row of its
// _data partner, without a database.
class TstHierarchicalCode : public QObject
{
    Q_OBJECT
private slots:
    void code_data()
    {
        QTest::addColumn<QString>("scheme");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QStringList>("existing");
        QTest::addColumn<int>("level");   // 0: refused
        QTest::addColumn<QString>("parent");
        QTest::addColumn<QString>("message");
        const QStringList none;
        const QStringList tree = {"01", "0101"};
        QTest::newRow("first level needs no parent") << "223"
                                                     << "01" << none << 1 << ""
                                                     << "";
        QTest::newRow("second level, parent listed") << "223"
                                                     << "0101" << tree << 2 << "01"
                                                     << "";
        QTest::newRow("third level, parent listed") << "223"
                                                    << "0101001" << tree << 3 << "0101"
                                                    << "";
        // The direct parent is what counts: 0102001 belongs under 0102, which is not listed, and
        // having 01 in the tree does not help. A refused code also reports level 0 and an empty
        // parent.
        QTest::newRow("third level, grandparent only") << "223"
                                                       << "0102001" << tree << 0 << "" << noParentText();
        QTest::newRow("second level, no parent") << "222"
                                                 << "0201" << tree << 0 << "" << noParentText();
        QTest::newRow("length between levels") << "223"
                                               << "010" << tree << 0 << "" << illegalCodeText();
        QTest::newRow("5 characters") << "223"
                                      << "01010" << tree << 0 << "" << illegalCodeText();
        QTest::newRow("6 characters") << "223"
                                      << "010100" << tree << 0 << "" << illegalCodeText();
        // Scheme "222" ends at 6 characters, so 8 is refused as an illegal length even though the
        // code's first 6 characters are listed.
        QTest::newRow("below the last level")
            << "222"
            << "01010101" << QStringList {"01", "0101", "010101"} << 0 << "" << illegalCodeText();
        QTest::newRow("empty scheme refuses all") << ""
                                                  << "01" << none << 0 << "" << illegalCodeText();
        // Outer blanks are dropped from scheme and code alike: "22" gives the lengths 2 and 4, and
        // "0101" fits the second.
        QTest::newRow("blanks ignored") << " 22 "
                                        << " 0101 " << tree << 2 << "01"
                                        << "";
        // A 0 digit: two equal totals, the lower level wins; the parent is
        // then the code less nothing of the zero level.
        QTest::newRow("zero digit, lower level wins") << "202"
                                                      << "01" << none << 1 << ""
                                                      << "";
        // "202" adds up to 2, 2 and 4. Four characters mean level 3, and taking off that level's 2
        // leaves "01" as the parent.
        QTest::newRow("zero digit, third level") << "202"
                                                 << "0101" << QStringList {"01"} << 3 << "01"
                                                 << "";
        QTest::newRow("letter counts as zero") << "2x2"
                                               << "0101" << QStringList {"01"} << 3 << "01"
                                               << "";
    }
    void code()
    {
        QFETCH(QString, scheme);
        QFETCH(QString, code);
        QFETCH(QStringList, existing);
        QFETCH(int, level);
        QFETCH(QString, parent);
        QFETCH(QString, message);
        // Records each parent the check asks about, so the test can see whether the callback was
        // used as well as what came of it.
        QStringList asked;
        const CodeCheck c = CheckHierarchicalCode(code, scheme, [&](const QString& p) {
            asked << p;
            return existing.contains(p);
        });
        QCOMPARE(c.ok, level > 0);
        QCOMPARE(c.level, level);
        QCOMPARE(c.parent, parent);
        QCOMPARE(c.message, message);
        QCOMPARE(c.noParent, message == noParentText());   // what the forms tell apart
        if (level == 1)
            QVERIFY(asked.isEmpty());   // a first-level code asks for no parent
    }

    // The place alone: level and parent by the scheme, whatever is listed.
    void place_data()
    {
        QTest::addColumn<QString>("scheme");
        QTest::addColumn<QString>("code");
        QTest::addColumn<int>("level");   // 0: no level fits
        QTest::addColumn<QString>("parent");
        QTest::newRow("first level") << "222"
                                     << "01" << 1 << "";
        QTest::newRow("third level") << "222"
                                     << "010203" << 3 << "0102";
        QTest::newRow("between levels") << "222"
                                        << "010" << 0 << "";
        // "022" adds up to 0, 2 and 4, so "01" sits on level 2. Its parent is the part before that
        // level, which is empty here.
        QTest::newRow("empty first level") << "022"
                                           << "01" << 2 << "";
        QTest::newRow("empty middle level") << "202"
                                            << "0101" << 3 << "01";
        QTest::newRow("empty scheme") << ""
                                      << "01" << 0 << "";
    }
    void place()
    {
        QFETCH(QString, scheme);
        QFETCH(QString, code);
        QFETCH(int, level);
        QFETCH(QString, parent);
        // There is no callback here, so a missing parent cannot be reported; the one possible
        // refusal is a length that fits no level.
        const CodeCheck c = PlaceOfCode(code, scheme);
        QCOMPARE(c.ok, level > 0);
        QCOMPARE(c.level, level);
        QCOMPARE(c.parent, parent);
        QCOMPARE(c.message, level > 0 ? QString() : illegalCodeText());
    }

    void scheme_data()
    {
        QTest::addColumn<QString>("scheme");
        QTest::addColumn<QVariant>("maxLevel");
        QTest::addColumn<QVariant>("maxLength");
        QTest::addColumn<QString>("message");
        QTest::newRow("within both") << "222" << QVariant(3) << QVariant(6) << "";
        // Only the level limit is broken: four digits against 3, while their sum 2+2+1+1 is 6 and
        // just within the length.
        QTest::newRow("too many levels") << "2211" << QVariant(3) << QVariant(6) << tooManyLevelsText();
        // Two levels are allowed, but 3+4 makes 7 characters against a limit of 6.
        QTest::newRow("too long") << "34" << QVariant(3) << QVariant(6) << tooLongSchemeText();
        // Both limits are broken, with 4 levels and 9 characters, and only the level message is
        // returned.
        QTest::newRow("both: levels first") << "3411" << QVariant(3) << QVariant(6) << tooManyLevelsText();
        QTest::newRow("max level 0, empty scheme") << "" << QVariant(0) << QVariant(0) << "";
        QTest::newRow("max level 0, one level") << "1" << QVariant(0) << QVariant(9) << tooManyLevelsText();
        // An empty text and an unset value both count as 0, not as "no limit", so a single level
        // is already too many.
        QTest::newRow("empty limits count 0") << "2" << QVariant(QString()) << QVariant() << tooManyLevelsText();
        // Limits may arrive as text. The row also sits exactly on both, 2 levels and 4 characters,
        // which is still allowed.
        QTest::newRow("limits as text") << "22" << QVariant("2") << QVariant("4") << "";
        // A zero digit counts as a level but adds no length: 3 levels, 4 characters.
        QTest::newRow("zero digit kept") << "202" << QVariant(3) << QVariant(4) << "";
    }
    void scheme()
    {
        QFETCH(QString, scheme);
        QFETCH(QVariant, maxLevel);
        QFETCH(QVariant, maxLength);
        QFETCH(QString, message);
        // The check returns its message directly; an empty one means that the scheme is accepted.
        QCOMPARE(CheckCodeScheme(scheme, maxLevel, maxLength), message);
    }

    void stars()
    {
        QCOMPARE(schemeStars("223"), QStringLiteral("** ** ***"));
        // The letter counts as a zero-width level. Its group has no stars but keeps its
        // separators, hence the two blanks in the middle, while the outer blanks of the scheme are
        // dropped.
        QCOMPARE(schemeStars(" 2a2 "), QStringLiteral("**  **"));
        QCOMPARE(schemeStars(""), QString());
    }
};

// Runs the tests under a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TstHierarchicalCode)
#include "tst_hierarchical_code.moc"
