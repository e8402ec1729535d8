// Sheetwright's window: the size list of OpenSize.txt (code page 936), the
// spin boxes and their checks, the recalculation on every change and the
// results it shows. With QORV_SCREENSHOT_DIR set, the window is saved there.

#include "platform/dialogs/dialog_test.h"
#include "tools/imposition/frm_trimlay.h"
#include "tests/tools/imposition/guillotine_oracle.h"
#include "tests/support/typing.h"
#include "tests/tools/tool_window_test.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>

using namespace qorv;
using namespace qorv::impose;

namespace {

using tooltest::child;
using tooltest::shown;

SpinEdit* spin(QWidget& w, const char* name) { return child<SpinEdit>(w, name); }

// A job typed in: the part, the press sheet and the paper, length and width each.
void enterJob(QWidget& w, const QStringList& sizes)
{
    const char* boxes[] = {"set_BJC", "set_BJK", "set_SJC", "set_SJK", "set_ZC", "set_ZK"};
    for (int i = 0; i < 6 && i < sizes.size(); ++i)
        spin(w, boxes[i])->setText(sizes[i]);
}

}   // namespace

class TstSheetwright : public QObject
{
    Q_OBJECT

    QTemporaryDir dir_;

    void writeSizes(const QString& text)
    {
        QFile f(dir_.filePath(QStringLiteral("OpenSize.txt")));
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QStringEncoder gbk("GBK");
        f.write(gbk(text));
    }

private slots:
    void initTestCase()
    {
        QVERIFY(dir_.isValid());
        qputenv("QORV_PROGRAM_DIR", dir_.path().toLocal8Bit());
        qputenv("QORV_INSTALL_INI", dir_.filePath(QStringLiteral("qorv-install.ini")).toLocal8Bit());
    }

    void init()
    {
        writeSizes(
            QStringLiteral("大度16开,298,222,285,210\r\nA4,297,210,285,200\r\n\r\n正度对开,787,546,760,520\r\n"));
    }

    void parsesLines_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("entries");
        QTest::addColumn<bool>("problem");
        QTest::newRow("two lines") << "A4,297,210,285,200\nA5,210,148,200,140" << 2 << false;
        QTest::newRow("blank lines skipped") << "\n\nA4,297,210,285,200\n\n" << 1 << false;
        QTest::newRow("letters stop") << "A4,297,210,285,200\nB5,x,1,2,3\nA5,210,148,200,140" << 1 << true;
        QTest::newRow("too few fields") << "A4,297,210,285" << 0 << true;
        QTest::newRow("too many fields") << "A4,297,210,285,200,9" << 0 << true;
        QTest::newRow("decimals") << "A4,297.5,210,285,200" << 0 << true;
        QTest::newRow("empty") << "" << 0 << false;
    }

    void parsesLines()
    {
        QFETCH(QString, text);
        QFETCH(int, entries);
        QFETCH(bool, problem);
        QString message;
        const auto sizes = parseOpenSizes(text, message);
        QCOMPARE(int(sizes.size()), entries);
        QCOMPARE(!message.isEmpty(), problem);
    }

    // The start: lists loaded, nothing computed, the spine choice hidden.
    void startsEmpty()
    {
        TfrmTrimlay w;
        QCOMPARE(w.windowTitle(), QStringLiteral("Sheetwright V3.6"));
        auto* parts = child<QComboBox>(w, "cb_BJSize");
        QCOMPARE(parts->count(), 3);
        QCOMPARE(parts->itemText(0), QStringLiteral("大度16开"));
        QCOMPARE(child<QComboBox>(w, "cb_ZZSize")->itemText(2), QStringLiteral("正度对开"));
        QCOMPARE(parts->currentIndex(), -1);
        QCOMPARE(shown(w, "lb_KBS"), QStringLiteral("0"));
        QCOMPARE(shown(w, "lb_LYL"), QStringLiteral("0%"));
        QCOMPARE(shown(w, "lb_YZKBS"), QStringLiteral("0"));
        QCOMPARE(shown(w, "lb_YZLYL"), QStringLiteral("0%"));
        QCOMPARE(spin(w, "set_BJC")->text(), QStringLiteral("0"));
        QVERIFY(child<QComboBox>(w, "cb_SJFX")->isHidden());
        QCOMPARE(child<QComboBox>(w, "cb_SJFX")->currentIndex(), 1);
        QCOMPARE(child<QComboBox>(w, "cb_FBFS")->currentText(), QStringLiteral("正反版"));
        QCOMPARE(w.recalculations(), 0);
    }

    // Picking a size fills the two boxes of its group, each a recalculation.
    void pickingSizes()
    {
        TfrmTrimlay w;
        child<QComboBox>(w, "cb_BJSize")->setCurrentIndex(1);
        QCOMPARE(spin(w, "set_BJC")->text(), QStringLiteral("285"));
        QCOMPARE(spin(w, "set_BJK")->text(), QStringLiteral("200"));
        const int before = w.recalculations();
        child<QComboBox>(w, "cb_SJSize")->setCurrentIndex(1);
        QCOMPARE(spin(w, "set_SJC")->text(), QStringLiteral("297"));
        QCOMPARE(spin(w, "set_SJK")->text(), QStringLiteral("210"));
        QCOMPARE(w.recalculations(), before + 2);
        child<QComboBox>(w, "cb_ZZSize")->setCurrentIndex(2);
        QCOMPARE(spin(w, "set_ZC")->text(), QStringLiteral("787"));
        QCOMPARE(spin(w, "set_ZK")->text(), QStringLiteral("546"));
        // A typed name that matches no entry does nothing.
        child<QComboBox>(w, "cb_ZZSize")->setEditText(QStringLiteral("B9"));
        QCOMPARE(spin(w, "set_ZC")->text(), QStringLiteral("787"));
    }

    // A press sheet of 889 × 597 with 285 × 210 parts and the paper of
    // 1194 × 889; then margins, modes, book work and the results.
    void calculates()
    {
        TfrmTrimlay w;
        enterJob(w, {"285", "210", "889", "597", "1194", "889"});
        QCOMPARE(shown(w, "lb_KBS"), QString::number(w.pressSheetResult().pieces));
        QCOMPARE(w.pressSheetResult().pieces, engineCount(889, 597, 285, 210, true));
        QCOMPARE(shown(w, "lb_LYL"), QString::number(w.pressSheetResult().utilisation) + "%");
        QCOMPARE(w.paperResult().pieces, 2);
        QCOMPARE(shown(w, "lb_YZKBS"), QStringLiteral("2"));
        QCOMPARE(shown(w, "lb_YZLYL"), QStringLiteral("100%"));   // two press sheets side by side fill the paper
        QVERIFY(!child<QLabel>(w, "Img_Cut1")->pixmap().isNull());
        QVERIFY(!child<QLabel>(w, "Img_Cut2")->pixmap().isNull());

        // The gripper margin off the long edge leaves 889 × 587.
        spin(w, "set_YK")->setText(QStringLiteral("10"));
        QCOMPARE(w.pressSheetResult().pieces, engineCount(889, 587, 285, 210, true));
        QCOMPARE(w.pressSheetResult().usable.height(), 587.0);
        child<QComboBox>(w, "cb_YKFX")->setCurrentIndex(1);
        QCOMPARE(w.pressSheetResult().usable.width(), 879.0);
        // Pure horizontal: 3 × 2.
        child<QRadioButton>(w, "rb_CHP")->click();
        QCOMPARE(shown(w, "lb_KBS"), QStringLiteral("6"));
        // The paper trim of 5 off every edge leaves 1184 × 879: one press sheet.
        spin(w, "set_YZCB")->setText(QStringLiteral("5"));
        QCOMPARE(shown(w, "lb_YZKBS"), QStringLiteral("1"));

        // Book work shows the spine choice; the print mode only recalculates.
        child<QRadioButton>(w, "rb_SB")->click();
        QVERIFY(!child<QComboBox>(w, "cb_SJFX")->isHidden());
        child<QRadioButton>(w, "rb_DZ")->click();
        QVERIFY(child<QComboBox>(w, "cb_SJFX")->isHidden());
        const int before = w.recalculations();
        const QString count = shown(w, "lb_KBS");
        child<QComboBox>(w, "cb_FBFS")->setCurrentIndex(1);
        QCOMPARE(w.recalculations(), before + 1);
        QCOMPARE(shown(w, "lb_KBS"), count);
    }

    // A press sheet changed with the paper kept: both results follow. By
    // hand, a 597 × 444 press sheet goes 2 × 2 into the paper of 1194 × 889
    // and covers 4 × 597 × 444 / (1194 × 889) = 99.89 % of it; 297 × 210
    // parts go 2 × 2 into the press sheet: 4 × 297 × 210 / (597 × 444) =
    // 94.12 %.
    void changedPressSheetReachesThePaper()
    {
        TfrmTrimlay w;
        enterJob(w, {"297", "210", "889", "597", "1194", "889"});
        QCOMPARE(shown(w, "lb_YZKBS"), QStringLiteral("2"));
        spin(w, "set_SJC")->setText(QStringLiteral("597"));
        spin(w, "set_SJK")->setText(QStringLiteral("444"));
        QCOMPARE(shown(w, "lb_KBS"), QStringLiteral("4"));
        QCOMPARE(shown(w, "lb_LYL"), QStringLiteral("94.12%"));
        QCOMPARE(shown(w, "lb_YZKBS"), QStringLiteral("4"));
        QCOMPARE(shown(w, "lb_YZLYL"), QStringLiteral("99.89%"));
    }

    // Negative values go back to 0, an empty box recalculates nothing and
    // becomes 0 when left; letters enter nothing; huge values give 0.
    void spinChecks()
    {
        TfrmTrimlay w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        SpinEdit* box = spin(w, "set_SJC");
        box->stepBy(-1);
        QCOMPARE(box->text(), QStringLiteral("0"));
        const int before = w.recalculations();
        box->setText(QString());
        QCOMPARE(w.recalculations(), before);
        box->setFocus();
        spin(w, "set_SJK")->setFocus();
        QCOMPARE(box->text(), QStringLiteral("0"));
        box->setFocus();
        box->selectAll();
        QTest::keyClicks(box, QStringLiteral("8a-9x.5"));
        QCOMPARE(box->text(), QStringLiteral("89.5"));
        box->stepBy(1);
        QCOMPARE(box->text(), QStringLiteral("90.5"));

        spin(w, "set_BJC")->setText(QStringLiteral("100"));
        spin(w, "set_BJK")->setText(QStringLiteral("100"));
        spin(w, "set_SJK")->setText(QStringLiteral("99999999999"));
        QCOMPARE(shown(w, "lb_KBS"), QStringLiteral("0"));
        QCOMPARE(shown(w, "lb_LYL"), QStringLiteral("0%"));
        // A text with two points is no number: kept out of the calculation and
        // reported when the box is left.
        SpinEdit* trim = spin(w, "set_CPCB");
        trim->setText(QStringLiteral("1.2."));
        TestDialogScript script;
        script.message(QStringLiteral("不是有效的数值"));
        trim->setFocus();
        box->setFocus();
        QCOMPARE(trim->text(), QStringLiteral("0"));
    }

    // A full-width number reaches a spin box typed key by key, as one key, through an input
    // method or pasted: the box holds it in ASCII digits and the layout is computed from it,
    // as from the same number typed in ASCII.
    void fullWidthDigitForms_data()
    {
        QTest::addColumn<QString>("way");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("expected");
        for (const char* way : {"keys", "one key", "input method", "pasted"}) {
            const auto row = [&](const char* name, const QString& typed, const char* shown) {
                QTest::addRow("%s, %s", way, name) << way << typed << shown;
            };
            row("full-width digits", QStringLiteral("１０００"), "1000");
            row("ASCII digits", QStringLiteral("1000"), "1000");
            row("mixed", QStringLiteral("1０0０"), "1000");
            row("full-width point", QStringLiteral("１２．５"), "12.5");
        }
    }
    void fullWidthDigitForms()
    {
        QFETCH(QString, way);
        QFETCH(QString, typed);
        QFETCH(QString, expected);
        TfrmTrimlay w, ascii;
        for (TfrmTrimlay* t : {&w, &ascii}) {
            t->show();
            QVERIFY(QTest::qWaitForWindowExposed(t));
            enterJob(*t, {"100", "100", "0", "1000", "1200", "1500"});
        }
        SpinEdit* box = spin(w, "set_SJC");
        box->setFocus();
        box->selectAll();
        test::enterText(box, way, typed);
        QCOMPARE(box->text(), expected);
        spin(ascii, "set_SJC")->setText(expected);
        QCOMPARE(shown(w, "lb_KBS"), shown(ascii, "lb_KBS"));
        QCOMPARE(shown(w, "lb_LYL"), shown(ascii, "lb_LYL"));
        QCOMPARE(w.pressSheetResult().pieces, ascii.pressSheetResult().pieces);
    }

    void missingFile()
    {
        QFile::remove(dir_.filePath(QStringLiteral("OpenSize.txt")));
        TestDialogScript script;
        script.message(QStringLiteral("OpenSize.txt"));
        TfrmTrimlay w;
        QCOMPARE(child<QComboBox>(w, "cb_BJSize")->count(), 0);
    }

    void badLineStopsLoading()
    {
        writeSizes(QStringLiteral("A4,297,210,285,200\r\nB5,250,x,1,1\r\nA5,210,148,200,140\r\n"));
        TestDialogScript script;
        script.message(QStringLiteral("B5,250,x,1,1"));
        TfrmTrimlay w;
        QCOMPARE(child<QComboBox>(w, "cb_BJSize")->count(), 1);
    }

    void guideWithoutAddress()
    {
        TfrmTrimlay w;
        TestDialogScript script;
        script.message(QStringLiteral("DocumentUrl"));
        QTest::mouseClick(child<QLabel>(w, "im_DownLoad"), Qt::LeftButton);
        QCOMPARE(script.messages().size(), 1);
    }

    void screenshot()
    {
        const QString out = qEnvironmentVariable("QORV_SCREENSHOT_DIR");
        if (out.isEmpty())
            QSKIP("QORV_SCREENSHOT_DIR not set");
        TfrmTrimlay w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        spin(w, "set_BJC")->setText(QStringLiteral("185"));
        spin(w, "set_BJK")->setText(QStringLiteral("130"));
        spin(w, "set_SJC")->setText(QStringLiteral("780"));
        spin(w, "set_SJK")->setText(QStringLiteral("540"));
        spin(w, "set_ZC")->setText(QStringLiteral("1092"));
        spin(w, "set_ZK")->setText(QStringLiteral("787"));
        spin(w, "set_CPCB")->setText(QStringLiteral("3"));
        spin(w, "set_YK")->setText(QStringLiteral("10"));
        spin(w, "set_LG")->setText(QStringLiteral("5"));
        w.grab().save(out + QStringLiteral("/sheetwright.png"));
    }
};

QTEST_MAIN(TstSheetwright)
#include "tst_sheetwright.moc"
