// Toolvane's window: the lists filled at load, the results following every
// edit, the messages of "计算", the price boxes emptying each other, the key
// filters, the spine page and the page buttons.
// With QORV_SCREENSHOT_DIR set, the pages and every button style are saved
// there as pictures to look at.

#include "common/forms/controls/xp_combo.h"
#include "platform/dialogs/dialog_test.h"
#include "tools/paper/frm_toolvane.h"
#include "tools/paper/lumo_button.h"
#include "tools/paper/paper_calc.h"
#include "tests/support/typing.h"
#include "tests/tools/tool_window_test.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

using namespace qorv;
using namespace qorv::paper;
using qorv::lumo::LumoButton;

namespace {

using tooltest::child;
using tooltest::shown;

QColor colourOf(QWidget& w, const char* name) { return child<QLabel>(w, name)->palette().color(QPalette::WindowText); }

void typeInto(QWidget* box, const QString& text)
{
    box->setFocus();
    QTest::keyClicks(box, text);
}

}   // namespace

class TstToolvane : public QObject
{
    Q_OBJECT

private slots:
    void loads()
    {
        frmToolvane w;
        QCOMPARE(w.windowTitle(), QStringLiteral("工具"));
        auto* sizes = child<XPCombo>(w, "XPCombo1");
        QCOMPARE(sizes->ListCount(), 6);
        QCOMPARE(sizes->GetItem(4), QStringLiteral("900*128"));
        QCOMPARE(sizes->Text(), QStringLiteral("1000*1400"));
        QCOMPARE(child<XPCombo>(w, "XPCombo2")->ListCount(), 21);
        QCOMPARE(child<XPCombo>(w, "XPCombo2")->Text(), QStringLiteral("400"));
        QCOMPARE(child<XPCombo>(w, "XPCombo3")->ListCount(), 14);
        QCOMPARE(child<XPCombo>(w, "XPCombo3")->Text(), QStringLiteral("350"));
        QCOMPARE(w.pageShown(), 1);
        QCOMPARE(shown(w, "LblLZ"), QString());
        QCOMPARE(shown(w, "Label2"), QString());
        auto* page1 = child<LumoButton>(w, "lumobutton1");
        QCOMPARE(page1->BackColor(), lumo::Colour(11169024));
        QCOMPARE(page1->ForeColor(), lumo::Colour(16777215));
        QCOMPARE(child<LumoButton>(w, "lumobutton2")->BackColor(), lumo::Colour(16777215));
    }

    // The results follow the edits; the computed price is red, the input black.
    void followsTheEdits()
    {
        frmToolvane w;
        child<XPCombo>(w, "XPCombo1")->setText(QStringLiteral("787*1092"));
        child<XPCombo>(w, "XPCombo2")->setText(QStringLiteral("80"));
        auto* perTon = child<QLineEdit>(w, "Text1");
        auto* perReam = child<QLineEdit>(w, "Text2");
        typeInto(perTon, QStringLiteral("6000"));
        QCOMPARE(shown(w, "LblZZCC"), QStringLiteral("787*1092"));
        QCOMPARE(shown(w, "LblKZ"), QStringLiteral("80"));
        QCOMPARE(shown(w, "LblLZ"), QStringLiteral("34.376千克/令"));
        QCOMPARE(shown(w, "LblLS"), QStringLiteral("29.090令/吨"));
        QCOMPARE(shown(w, "LblDJ"), QStringLiteral("6000元/吨"));
        QCOMPARE(shown(w, "LblLJ"), QStringLiteral("206.256元/令"));
        QCOMPARE(shown(w, "LblDJJ"), QStringLiteral("0.413元/张"));
        QCOMPARE(colourOf(w, "LblDJ"), QColor(Qt::black));
        QCOMPARE(colourOf(w, "LblLJ"), QColor(Qt::red));

        // A price per ream typed empties the price per ton and turns the roles.
        typeInto(perReam, QStringLiteral("206.256"));
        QCOMPARE(perTon->text(), QString());
        QCOMPARE(perReam->text(), QStringLiteral("206.256"));
        QCOMPARE(shown(w, "LblDJ"), QStringLiteral("6000.000元/吨"));
        QCOMPARE(colourOf(w, "LblDJ"), QColor(Qt::red));
        QCOMPARE(colourOf(w, "LblLJ"), QColor(Qt::black));
        // And back: one digit in the price per ton.
        typeInto(perTon, QStringLiteral("5"));
        QCOMPARE(perReam->text(), QString());
        QCOMPARE(perTon->text(), QStringLiteral("5"));
        QCOMPARE(shown(w, "LblDJ"), QStringLiteral("5元/吨"));

        // An unusable size only empties the results, with no message.
        child<XPCombo>(w, "XPCombo1")->setText(QStringLiteral("787*"));
        QCOMPARE(shown(w, "LblLZ"), QString());
        child<XPCombo>(w, "XPCombo1")->setText(QStringLiteral("787"));
        QCOMPARE(shown(w, "LblDJJ"), QString());
    }

    // One job, then one input changed at a time: every figure follows. By
    // hand for 889*1194 mm, 128 g/m2 and 7000 yuan a ton: a ream of 500
    // sheets weighs 0.889 x 1.194 / 2 x 128 = 67.934 kg, a ton holds
    // 1000 / 67.934 = 14.720169 reams, a ream costs 7000 / 14.720169 =
    // 475.538 yuan and a sheet 0.951. At 157 g/m2: 83.325 kg, 12.001200
    // reams, 583.275 and 1.167; then 787*1092 picked from the list: 67.463
    // kg, 14.823 reams, 472.241 and 0.944.
    void oneInputChangedUpdatesEveryFigure()
    {
        frmToolvane w;
        auto* size = child<XPCombo>(w, "XPCombo1");
        auto* grammage = child<XPCombo>(w, "XPCombo2");
        size->setText(QStringLiteral("889*1194"));
        grammage->setText(QStringLiteral("128"));
        typeInto(child<QLineEdit>(w, "Text1"), QStringLiteral("7000"));
        const char* labels[] = {"LblZZCC", "LblKZ", "LblLZ", "LblLS", "LblDJ", "LblLJ", "LblDJJ"};
        const auto figures = [&] {
            QStringList out;
            for (const char* l : labels)
                out << shown(w, l);
            return out;
        };
        QCOMPARE(figures(),
                 (QStringList {"889*1194", "128", "67.934千克/令", "14.720令/吨", "7000元/吨", "475.538元/令",
                               "0.951元/张"}));
        // Then the grammage and the size picked from their lists, one at a time.
        const struct
        {
            XPCombo* list;
            const char* item;
            QStringList figures;
        } picks[] = {
            {grammage,
             "157",
             {"889*1194", "157", "83.325千克/令", "12.001令/吨", "7000元/吨", "583.275元/令", "1.167元/张"}},
            {size,
             "787*1092",
             {"787*1092", "157", "67.463千克/令", "14.823令/吨", "7000元/吨", "472.241元/令", "0.944元/张"}},
        };
        for (const auto& p : picks) {
            const int index = p.list->JCombo()->findText(QString::fromLatin1(p.item));
            QVERIFY2(index >= 0, p.item);
            p.list->JCombo()->setCurrentIndex(index);
            emit p.list->JCombo()->activated(index);
            QCOMPARE(figures(), p.figures);
        }
        QCOMPARE(colourOf(w, "LblLJ"), QColor(Qt::red));
    }

    void buttonMessages_data()
    {
        QTest::addColumn<QString>("size");
        QTest::addColumn<QString>("grammage");
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("message");
        QTest::newRow("no star") << "787"
                                 << "80"
                                 << "6000" << kBadSizeMessage;
        QTest::newRow("two stars") << "787*1092*2"
                                   << "80"
                                   << "6000" << kBadSizeMessage;
        QTest::newRow("no grammage") << "787*1092"
                                     << ""
                                     << "6000" << kZeroGrammageMessage;
        QTest::newRow("no price") << "787*1092"
                                  << "80"
                                  << "" << kNoPriceMessage;
        QTest::newRow("no height") << "787*"
                                   << "80"
                                   << "6000" << kBadSizeMessage;
        QTest::newRow("letters") << "abc"
                                 << "xyz"
                                 << "" << kBadSizeMessage;
    }

    void buttonMessages()
    {
        QFETCH(QString, size);
        QFETCH(QString, grammage);
        QFETCH(QString, price);
        QFETCH(QString, message);
        frmToolvane w;
        child<XPCombo>(w, "XPCombo1")->setText(QStringLiteral("787*1092"));
        child<XPCombo>(w, "XPCombo2")->setText(QStringLiteral("80"));
        child<QLineEdit>(w, "Text1")->setText(QStringLiteral("6000"));
        QVERIFY(!shown(w, "LblLZ").isEmpty());
        child<XPCombo>(w, "XPCombo1")->setText(size);
        child<XPCombo>(w, "XPCombo2")->setText(grammage);
        child<QLineEdit>(w, "Text1")->setText(price);
        TestDialogScript script;
        script.message(message);
        QTest::mouseClick(child<LumoButton>(w, "lumobutton3"), Qt::LeftButton, {}, QPoint(10, 10));
        QCOMPARE(script.messages(), QStringList {message});
        QCOMPARE(script.log().at(0).title, kProgramTitle);
        QCOMPARE(shown(w, "LblLZ"), QString());
        QCOMPARE(child<XPCombo>(w, "XPCombo1")->Text(), size);   // the inputs stay
    }

    // Letters and signs enter nothing; Enter moves on and enters nothing.
    void keyFilters()
    {
        frmToolvane w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        auto* perTon = child<QLineEdit>(w, "Text1");
        typeInto(perTon, QStringLiteral("1a-2.5x"));
        QCOMPARE(perTon->text(), QStringLiteral("12.5"));
        // Nor a digit beyond 16 bits; of a key of several characters each is filtered as typed,
        // so its refused ones stay out and the others go in.
        for (const QString& key : {QStringLiteral("𝟏"), QStringLiteral("3a")})
            QTest::sendKeyEvent(QTest::Click, perTon, Qt::Key_unknown, key, Qt::NoModifier);
        QCOMPARE(perTon->text(), QStringLiteral("12.53"));
        perTon->setFocus();
        QTest::keyClick(perTon, Qt::Key_Return);
        QCOMPARE(perTon->text(), QStringLiteral("12.53"));
        QVERIFY(!perTon->hasFocus());
        auto* size = child<XPCombo>(w, "XPCombo1");
        size->setText(QString());
        typeInto(size->JTexto(), QStringLiteral("787x*1092."));
        QCOMPARE(size->Text(), QStringLiteral("787*1092"));
        auto* grammage = child<XPCombo>(w, "XPCombo2");
        grammage->setText(QString());
        typeInto(grammage->JTexto(), QStringLiteral("80g"));
        QCOMPARE(grammage->Text(), QStringLiteral("80g"));   // no filter there
    }

    // A full-width number reaches a price or page box, or the line of the grammage or size list,
    // typed key by key, as one key, through an input method or pasted: the box holds it in ASCII
    // digits and the results read it; what the box's filter does not take (a comma, a sign)
    // stays out whichever way it comes.
    void fullWidthDigitForms_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("way");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("expected");
        for (const char* way : {"keys", "one key", "input method", "pasted"}) {
            for (const char* box : {"Text1", "Text3", "XPCombo3"}) {
                const auto row = [&](const char* name, const QString& typed, const char* shown) {
                    QTest::addRow("%s, %s, %s", box, way, name) << box << way << typed << shown;
                };
                row("full-width digits", QStringLiteral("１０００"), "1000");
                row("ASCII digits", QStringLiteral("1000"), "1000");
                row("mixed", QStringLiteral("1０0０"), "1000");
                row("full-width point", QStringLiteral("１２．５"), "12.5");
                row("ideographic full stop", QStringLiteral("１２。５"), "12.5");
                row("full-width comma and minus left out", QStringLiteral("－１，０００"), "1000");
            }
            QTest::addRow("XPCombo1, %s, full-width size", way)
                << "XPCombo1" << way << QStringLiteral("７８７*１０９２") << "787*1092";
            QTest::addRow("XPCombo1, %s, point and comma left out", way)
                << "XPCombo1" << way << QStringLiteral("８８９．，*１１９４") << "889*1194";
        }
    }
    void fullWidthDigitForms()
    {
        QFETCH(QString, box);
        QFETCH(QString, way);
        QFETCH(QString, typed);
        QFETCH(QString, expected);
        // The results of the ASCII text, set as it is, beside those of the text typed.
        const auto results = [&](frmToolvane& w) {
            return QStringList {tooltest::shown(w, "LblLZ"), tooltest::shown(w, "LblLJ"), tooltest::shown(w, "LblDJJ"),
                                tooltest::shown(w, "Label2")};
        };
        const auto field = [&](frmToolvane& w) {
            return box.startsWith(QLatin1String("XPCombo")) ? child<XPCombo>(w, box.toLatin1().constData())->JTexto()
                                                            : child<QLineEdit>(w, box.toLatin1().constData());
        };
        const auto prepare = [&](frmToolvane& w) {
            w.show();
            QVERIFY(QTest::qWaitForWindowExposed(&w));
            child<XPCombo>(w, "XPCombo1")->setText(QStringLiteral("787*1092"));
            child<XPCombo>(w, "XPCombo2")->setText(QStringLiteral("80"));
            child<XPCombo>(w, "XPCombo3")->setText(QStringLiteral("80"));
            // The other input each figure needs.
            if (box == QLatin1String("XPCombo3"))
                child<QLineEdit>(w, "Text3")->setText(QStringLiteral("200"));
            if (box == QLatin1String("XPCombo1"))
                child<QLineEdit>(w, "Text1")->setText(QStringLiteral("5000"));
            field(w)->clear();
        };
        frmToolvane w, ascii;
        prepare(w);
        prepare(ascii);
        field(w)->setFocus();
        test::enterText(field(w), way, typed);
        QCOMPARE(field(w)->text(), expected);
        field(ascii)->setText(expected);
        QCOMPARE(results(w), results(ascii));
        QVERIFY(!results(w).join(QString()).isEmpty());
    }

    void spinePage()
    {
        frmToolvane w;
        QTest::mouseClick(child<LumoButton>(w, "lumobutton2"), Qt::LeftButton, {}, QPoint(10, 10));
        QCOMPARE(w.pageShown(), 2);
        QCOMPARE(child<LumoButton>(w, "lumobutton2")->BackColor(), lumo::Colour(11169024));
        QCOMPARE(child<LumoButton>(w, "lumobutton1")->ForeColor(), lumo::Colour(11169024));
        auto* grammage = child<XPCombo>(w, "XPCombo3");
        grammage->setText(QStringLiteral("80"));
        QCOMPARE(shown(w, "Label2"), QString());   // no page count yet
        child<QLineEdit>(w, "Text3")->setText(QStringLiteral("200"));
        QCOMPARE(shown(w, "Label2"), QStringLiteral("10.768MM"));
        grammage->setText(QStringLiteral("60"));
        child<QLineEdit>(w, "Text3")->setText(QStringLiteral("10"));
        QCOMPARE(shown(w, "Label2"), QStringLiteral("0.4038MM"));
        child<QLineEdit>(w, "Text3")->setText(QString());
        QCOMPARE(shown(w, "Label2"), QStringLiteral("0MM"));
        grammage->setText(QString());   // the page count reads 0: the label keeps its text
        QCOMPARE(shown(w, "Label2"), QStringLiteral("0MM"));
        QTest::mouseClick(child<LumoButton>(w, "lumobutton1"), Qt::LeftButton, {}, QPoint(10, 10));
        QCOMPARE(w.pageShown(), 1);
    }

    void screenshots()
    {
        const QString dir = qEnvironmentVariable("QORV_SCREENSHOT_DIR");
        if (dir.isEmpty())
            QSKIP("QORV_SCREENSHOT_DIR not set");
        frmToolvane w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        child<XPCombo>(w, "XPCombo1")->setText(QStringLiteral("787*1092"));
        child<XPCombo>(w, "XPCombo2")->setText(QStringLiteral("80"));
        child<QLineEdit>(w, "Text1")->setText(QStringLiteral("6000"));
        w.grab().save(dir + QStringLiteral("/toolvane-page1.png"));
        QTest::mouseClick(child<LumoButton>(w, "lumobutton2"), Qt::LeftButton, {}, QPoint(10, 10));
        child<QLineEdit>(w, "Text3")->setText(QStringLiteral("200"));
        w.grab().save(dir + QStringLiteral("/toolvane-page2.png"));

        // Every style in its normal, hot, pressed, checked, disabled and focused looks.
        QWidget sheet;
        sheet.resize(6 * 130 + 10, 16 * 40 + 10);
        QPalette pal = sheet.palette();
        pal.setColor(QPalette::Window, Qt::white);
        sheet.setPalette(pal);
        sheet.setAutoFillBackground(true);
        sheet.show();
        QVERIFY(QTest::qWaitForWindowExposed(&sheet));
        for (int style = 0; style < 16; ++style)
            for (int look = 0; look < 6; ++look) {
                auto* b = new LumoButton(&sheet);
                b->setGeometry(5 + look * 130, 5 + style * 40, 120, 32);
                b->setButtonStyle(style);
                b->setCaption(QStringLiteral("样式%1 &Go").arg(style));
                b->show();
                b->hostActivated(true);
                QMouseEvent move(QEvent::MouseMove, QPointF(20, 10), b->mapToGlobal(QPointF(20, 10)), Qt::NoButton,
                                 Qt::NoButton, Qt::NoModifier);
                if (look == 1)
                    QApplication::sendEvent(b, &move);
                if (look == 2) {
                    b->setFocusPolicy(Qt::NoFocus);   // the next buttons leave it pressed
                    QApplication::sendEvent(b, &move);
                    QTest::mousePress(b, Qt::LeftButton, {}, QPoint(20, 10));
                }
                if (look == 3) {
                    b->setCheckBoxMode(true);
                    b->setValue(true);
                }
                if (look == 4)
                    b->setEnabledState(false);
                if (look == 5)
                    b->setShownAsDefault(true);
                b->Redraw();
            }
        sheet.grab().save(dir + QStringLiteral("/lumobutton-styles.png"));
    }
};

QTEST_MAIN(TstToolvane)
#include "tst_toolvane.moc"
