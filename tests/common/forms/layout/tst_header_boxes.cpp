// Header boxes from Xt_text_input rows the tests write: the layout read, the
// boxes built at their places in Tab order, typing through the type filters,
// and the checks (stored query with bound values, dates) on leaving a box and
// before saving, on a fresh account set of the engine under test.

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <memory>

#include "common/forms/controls/ftextbox.h"
#include "common/forms/layout/header_box_panel.h"
#include "common/forms/layout/required_boxes.h"
#include "common/forms/layout/text_layout.h"
#include "platform/compat/dates.h"
#include "platform/db/schema.h"
#include "platform/dialogs/dialog_test.h"
#include "tests/support/account_set_fixture.h"
#include "tests/support/installation.h"

using namespace qorv;

namespace {

using Values = QList<QPair<QString, QVariant>>;

void addBox(Connection& c, const QString& group, int index, const Values& extra)
{
    QStringList names {"Text_Group_Code", "text_index"};
    QStringList marks {"?", "?"};
    QVariantList params {group, index};
    for (const auto& [name, value] : extra) {
        names << name;
        marks << "?";
        params << value;
    }
    c.exec(QStringLiteral("INSERT INTO Xt_text_input (%1) VALUES (%2)").arg(names.join(','), marks.join(',')), params);
}

// Group "T_HEAD": 0 number (typed 4, Enter moves on), 1 department checked
// against the test's table (shows the name), 2 date, 3 amount, 5 remark
// checked only at saving. Index 4 has no row. Tab order 0, 3, 1, 2, 5.
void addHeaderGroup(Connection& c)
{
    c.exec("DELETE FROM Xt_text_input WHERE Text_Group_Code = 'T_HEAD'");
    const Values place = {{"Visible", 1}, {"Enabled", 1}, {"TextHeight", 300}, {"TextWidth", 1500}};
    addBox(c, "T_HEAD", 0,
           place
               + Values {{"text_name", " 单号 "},
                         {"text_data_type", 4},
                         {"TextTop", 150},
                         {"TextLeft", 1200},
                         {"TabIndex", 0},
                         {"text_length", 6}});
    addBox(c, "T_HEAD", 1,
           place
               + Values {{"text_name", "部门"},
                         {"text_data_type", 0},
                         {"TextTop", 600},
                         {"TextLeft", 1200},
                         {"TabIndex", 2},
                         {"help_flag", 1},
                         {"help_code", "bm"},
                         {"judge_type", 1},
                         {"show_code_name", 1},
                         {"judge_base", " SELECT code, name FROM t_dept WHERE code = @ OR name = '@' "},
                         {"text_field_code", "code"},
                         {"text_field_name", "name"},
                         {"error_message", " 部门不存在! "}});
    addBox(c, "T_HEAD", 2,
           place
               + Values {{"text_name", "日期"},
                         {"text_data_type", 7},
                         {"TextTop", 600},
                         {"TextLeft", 4200},
                         {"TabIndex", 3},
                         {"judge_type", 2}});
    addBox(
        c, "T_HEAD", 3,
        place
            + Values {
                {"text_name", "金额"}, {"text_data_type", 11}, {"TextTop", 150}, {"TextLeft", 4200}, {"TabIndex", 1}});
    addBox(c, "T_HEAD", 5,
           Values {{"Visible", 0},
                   {"Enabled", 0},
                   {"text_name", "备注"},
                   {"TabIndex", 4},
                   {"Judge_Time", 2},
                   {"judge_type", 1},
                   {"error_message", "无"},
                   {"judge_base", "SELECT code FROM t_dept WHERE code = @ AND '$' = 'op1'"}});
}

struct Form
{
    QWidget window;
    std::unique_ptr<HeaderBoxPanel> panel;

    Form(Connection& c, const HeaderBoxOptions& options)
    {
        window.resize(600, 300);
        panel = std::make_unique<HeaderBoxPanel>(&window, options);
        panel->load(c, "T_HEAD");
        window.show();
        window.activateWindow();
    }
    QLineEdit* field(int i) const { return panel->box(i)->textField(); }
};

HeaderBoxOptions options()
{
    HeaderBoxOptions o;
    o.messageTitle = "基础数据";
    o.operatorCode = "op1";
    o.numbers.AmountDigits = 8;   // 5 whole digits, 2 decimals
    o.numbers.AmountDecimals = 2;
    return o;
}

}   // namespace

class TstHeaderBoxes : public QObject, public test::AccountSetFixture
{
    Q_OBJECT

    std::unique_ptr<Connection> conn_;

private slots:
    void initTestCase()
    {
        QVERIFY2(!test::Installation::templateFile().isEmpty(), "the account-set template was not built");
        makeAccountSet(QStringLiteral("DBHEAD"));
        conn_ = std::make_unique<Connection>(open());
        createTable(*conn_, Table("t_dept").varchar("code", 20).nvarchar("name", 50));
        conn_->exec("INSERT INTO t_dept (code, name) VALUES ('01', '销售部'), ('O''1', 'O''Brien')");
        addHeaderGroup(*conn_);
    }
    void cleanupTestCase()
    {
        conn_.reset();
        inst_.reset();
    }

    void readsLayout()
    {
        const TextLayout layout = LoadTextLayout(*conn_, "T_HEAD");
        QCOMPARE(layout.boxCount, 5);   // the last index, not the number of rows
        QCOMPARE(layout.boxes.size(), 6);
        QVERIFY(layout.hasBox(0) && layout.hasBox(5) && !layout.hasBox(4));
        QCOMPARE(layout.box(4).Index, "");
        // The refusals name the box trimmed; its label keeps the layout's indent.
        QCOMPARE(layout.box(0).Name, "单号");
        QCOMPARE(layout.box(0).Caption, " 单号");
        QCOMPARE(layout.box(1).JudgeBase, "SELECT code, name FROM t_dept WHERE code = @ OR name = '@'");
        QCOMPARE(layout.box(1).ErrorMessage, "部门不存在!");
        QCOMPARE(layout.box(1).HelpCode, "bm");
        QVERIFY(layout.box(1).HelpFlag && layout.box(1).Visible && !layout.box(1).HelpManuFlag);
        QCOMPARE(layout.box(3).DataType, 11);
        QCOMPARE(layout.box(3).TabIndex, 1);
        QCOMPARE(layout.box(5).JudgeTime, 2);
        QVERIFY(!layout.box(5).Visible);
        QCOMPARE(layout.box(9).Index, "");   // outside the layout: no box

        QVERIFY(LoadTextLayout(*conn_, "T_NONE").isEmpty());
        QVERIFY(LoadTextLayout(*conn_, "T_HEAD ").isEmpty());   // the code is used as given
    }

    void bindsMarkers_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("bound");
        QTest::addColumn<QStringList>("params");
        QTest::newRow("bare") << "SELECT * FROM t WHERE a = @ AND b = $"
                              << "SELECT * FROM t WHERE a = ? AND b = ?" << QStringList {"x'y", "op"};
        QTest::newRow("quoted") << "WHERE a = '@'"
                                << "WHERE a = ?" << QStringList {"x'y"};
        QTest::newRow("inside a literal") << "WHERE a LIKE '@%'"
                                          << "WHERE a LIKE (? || '%')" << QStringList {"x'y"};
        QTest::newRow("escaped quote kept") << "WHERE a = 'it''s' OR b = @"
                                            << "WHERE a = 'it''s' OR b = ?" << QStringList {"x'y"};
        QTest::newRow("quoted name untouched") << "SELECT \"a@b\" FROM t"
                                               << "SELECT \"a@b\" FROM t" << QStringList {};
    }
    void bindsMarkers()
    {
        QFETCH(QString, sql);
        QFETCH(QString, bound);
        QFETCH(QStringList, params);
        const BoundQuery q = bindStoredMarkers(sql, {{'@', "x'y"}, {'$', "op"}});
        QCOMPARE(q.sql, bound);
        QStringList got;
        for (const QVariant& v : q.params)
            got << v.toString();
        QCOMPARE(got, params);
    }

    void buildsBoxes()
    {
        Form f(*conn_, options());
        HeaderBoxPanel& p = *f.panel;
        QVERIFY(p.hasBox(0) && p.hasBox(3) && !p.hasBox(4));
        QCOMPARE(p.box(1)->geometry(), QRect(80, 40, 100, 20));   // twips / 15
        QCOMPARE(p.label(1)->text(), "部门:");
        QCOMPARE(p.label(0)->text(), " 单号:");
        QVERIFY(p.label(1)->geometry().right() < p.box(1)->x());
        QVERIFY(p.box(1)->isVisible() && p.label(1)->isVisible());
        QVERIFY(!p.box(5)->isVisible());
        QVERIFY(!p.box(5)->Enabled());
        QCOMPARE(p.box(0)->MaxLength(), 6);
        // Lookup button at the right edge of the box that has a lookup only.
        QVERIFY(p.lookupButton(1) && p.lookupButton(1)->isVisible());
        QCOMPARE(p.lookupButton(1)->x(), p.box(1)->x() + p.box(1)->width());
        QVERIFY(!p.lookupButton(0));
        QCOMPARE(p.tabOrder(), (QVector<int> {0, 3, 1, 2, 5}));
        // A picture of the header for a look, when asked.
        if (qEnvironmentVariableIsSet("QORV_KEEP_SHOTS"))
            f.window.grab().save(qEnvironmentVariable("QORV_KEEP_SHOTS") + "/header_boxes.png");
    }

    // Boxes of the same TabIndex: the later box first, the others by their TabIndex around them;
    // Tab runs through the boxes in that order.
    void equalTabIndexesLaterBoxFirst_data()
    {
        QTest::addColumn<int>("box");   // given the TabIndex of box 1 (2)
        QTest::addColumn<QVector<int>>("order");
        QTest::newRow("box 2 ties box 1") << 2 << QVector<int> {0, 3, 2, 1, 5};
        QTest::newRow("box 5 ties box 1") << 5 << QVector<int> {0, 3, 5, 1, 2};
        QTest::newRow("box 0 ties box 1") << 0 << QVector<int> {3, 1, 0, 2, 5};
    }
    void equalTabIndexesLaterBoxFirst()
    {
        QFETCH(int, box);
        QFETCH(QVector<int>, order);
        const int before =
            conn_
                ->scalar("SELECT TabIndex FROM Xt_text_input WHERE Text_Group_Code = 'T_HEAD' AND text_index = ?",
                         {box})
                .toInt();
        conn_->exec("UPDATE Xt_text_input SET TabIndex = 2 WHERE Text_Group_Code = 'T_HEAD' AND text_index = ?", {box});
        {
            Form f(*conn_, options());
            QCOMPARE(f.panel->tabOrder(), order);
            QVERIFY(QTest::qWaitForWindowActive(&f.window));
            QVector<int> reachable;   // the boxes the keyboard reaches, in the panel's order
            for (int i : order)
                if (f.panel->box(i)->isVisible() && f.panel->box(i)->isEnabled())
                    reachable << i;
            f.field(reachable.first())->setFocus();
            QVector<int> tabbed {reachable.first()};
            for (int k = 1; k < reachable.size(); ++k) {
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
                for (int i : order)
                    if (f.field(i) == QApplication::focusWidget())
                        tabbed << i;
            }
            const QVector<int> expected = reachable;
            QCOMPARE(tabbed, expected);
        }
        conn_->exec("UPDATE Xt_text_input SET TabIndex = ? WHERE Text_Group_Code = 'T_HEAD' AND text_index = ?",
                    {before, box});
    }

    // A form whose TabIndex counts only up to the highest box index (5 here): each value in turn
    // moves its boxes to that place, the later box of a tie first; a TabIndex above 5 is not
    // applied and its box keeps its place among the others. The family's ascending order sorts
    // it last instead.
    void tabIndexUpToLastBox_data()
    {
        QTest::addColumn<int>("box");   // given the TabIndex
        QTest::addColumn<int>("tabIndex");
        QTest::addColumn<QVector<int>>("order");
        // As laid out (0 0, 1 2, 2 3, 3 1, 5 4): the same as the family's.
        QTest::newRow("as laid out") << 1 << 2 << QVector<int> {0, 3, 1, 2, 5};
        QTest::newRow("box 1 at 9, above the last box") << 1 << 9 << QVector<int> {0, 3, 1, 2, 5};
        QTest::newRow("box 2 at 7, above the last box") << 2 << 7 << QVector<int> {0, 3, 1, 2, 5};
        QTest::newRow("box 3 at 6, above the last box") << 3 << 6 << QVector<int> {0, 1, 3, 2, 5};
    }
    void tabIndexUpToLastBox()
    {
        QFETCH(int, box);
        QFETCH(int, tabIndex);
        QFETCH(QVector<int>, order);
        const QVariant before = conn_->scalar(
            "SELECT TabIndex FROM Xt_text_input WHERE Text_Group_Code = 'T_HEAD' AND text_index = ?", {box});
        conn_->exec("UPDATE Xt_text_input SET TabIndex = ? WHERE Text_Group_Code = 'T_HEAD' AND text_index = ?",
                    {tabIndex, box});
        {
            HeaderBoxOptions o = options();
            o.tabIndexUpToLastBox = true;
            Form f(*conn_, o);
            QCOMPARE(f.panel->tabOrder(), order);
        }
        conn_->exec("UPDATE Xt_text_input SET TabIndex = ? WHERE Text_Group_Code = 'T_HEAD' AND text_index = ?",
                    {before, box});
    }

    // Tab and Shift+Tab, pressed on the focused control, run through the shown boxes in Tab
    // order and come back to the first, none twice (the hidden box 5 passed over); a control of
    // the form's own put before a box takes its stop there.
    void tabRunsThroughTheBoxes()
    {
        Form f(*conn_, options());
        QVERIFY(QTest::qWaitForWindowActive(&f.window));
        auto* combo = new QComboBox(&f.window);
        combo->setObjectName("Combo1");
        combo->show();
        f.panel->orderBefore(combo, 1);
        const auto run = [&](Qt::KeyboardModifiers modifiers) {
            f.field(0)->setFocus();
            QStringList stops;
            for (int i = 0; i < 6; ++i) {
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, modifiers);
                QWidget* w = QApplication::focusWidget();
                stops << (w == combo ? w->objectName() : w->parentWidget()->objectName());
            }
            return stops;
        };
        QCOMPARE(run(Qt::NoModifier),
                 (QStringList {"LrText_3", "Combo1", "LrText_1", "LrText_2", "LrText_0", "LrText_3"}));
        QCOMPARE(run(Qt::ShiftModifier),
                 (QStringList {"LrText_2", "LrText_1", "Combo1", "LrText_3", "LrText_0", "LrText_2"}));
    }

    void typingAndEnter()
    {
        Form f(*conn_, options());
        QVERIFY(QTest::qWaitForWindowActive(&f.window));
        f.field(0)->setFocus();
        QTest::keyClicks(f.field(0), "12-3a'4");
        QCOMPARE(f.panel->text(0), "1234");
        QVERIFY(!f.panel->isChecked(0));
        QTest::keyClick(f.field(0), Qt::Key_Return);   // Enter moves on in Tab order
        QTRY_VERIFY(f.field(3)->hasFocus());
        QTest::keyClicks(f.field(3), "1234567.891");   // amounts: 5 whole digits, 2 decimals
        QCOMPARE(f.panel->text(3), "12345.89");
    }

    // A box of the panel takes the rules of its data type on typed and pasted text alike: the
    // keys filtered as they are typed, the text cleaned after every change and, for a number,
    // cut to its digits (an amount's, quantity's or price's from the login's options, the
    // others from the box's own whole and decimal digits).
    void typeRulesOnTypedAndPastedText_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("whole");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("expected");
        QTest::newRow("amount cut to its digits") << 11 << 3 << 2 << "98.765"
                                                  << ""
                                                  << "98.76";
        QTest::newRow("amount, pasted number cut") << 11 << 3 << 2 << ""
                                                   << "12345.678"
                                                   << "123.67";
        QTest::newRow("signed quantity") << 9 << 4 << 2 << "-12a.5.1"
                                         << ""
                                         << "-12.51";
        QTest::newRow("price, pasted text that is no number cleared") << 10 << 5 << 2 << ""
                                                                      << "1.2.3"
                                                                      << "";
        QTest::newRow("code, apostrophe and dash dropped from paste") << 4 << 0 << 0 << ""
                                                                      << "12-'34"
                                                                      << "1234";
        QTest::newRow("date digits and dashes") << 7 << 0 << 0 << "2005.03-08"
                                                << ""
                                                << "200503-08";
        QTest::newRow("single-byte text, pasted Chinese dropped") << 1 << 0 << 0 << "ab"
                                                                  << "c中d"
                                                                  << "abcd";
    }
    void typeRulesOnTypedAndPastedText()
    {
        QFETCH(int, type);
        QFETCH(int, whole);
        QFETCH(int, decimals);
        QFETCH(QString, typed);
        QFETCH(QString, pasted);
        QFETCH(QString, expected);
        conn_->exec("DELETE FROM Xt_text_input WHERE Text_Group_Code = 'T_TYPE'");
        addBox(*conn_, "T_TYPE", 0,
               {{"Visible", 1},
                {"Enabled", 1},
                {"TextHeight", 300},
                {"TextWidth", 1500},
                {"text_name", "值"},
                {"text_data_type", type},
                {"TextTop", 150},
                {"TextLeft", 1200},
                {"TabIndex", 0},
                {"text_int_length", whole},
                {"text_deci_length", decimals}});
        HeaderBoxOptions o = options();
        // The login's digits: whole digits, the point and the decimals.
        o.numbers.AmountDigits = o.numbers.QuantityDigits = o.numbers.PriceDigits = whole + decimals + 1;
        o.numbers.AmountDecimals = o.numbers.QuantityDecimals = o.numbers.PriceDecimals = decimals;
        QWidget window;
        window.resize(600, 300);
        HeaderBoxPanel panel(&window, o);
        panel.load(*conn_, "T_TYPE");
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QLineEdit* field = panel.box(0)->textField();
        field->setFocus();
        // Key by key, as a user types; a Chinese character comes as the one key event an input
        // method delivers for it.
        for (const QChar c : typed) {
            if (c.unicode() < 0x80)
                QTest::keyClick(field, char(c.unicode()));
            else
                QTest::sendKeyEvent(QTest::Click, field, Qt::Key_unknown, QString(c), Qt::NoModifier);
        }
        if (!pasted.isEmpty()) {
            // Pasting bypasses nothing: what the keys refuse, the clean-up removes.
            QApplication::clipboard()->setText(pasted);
            field->paste();
        }
        QCOMPARE(panel.text(0), expected);
    }

    void checksOnLeavingAndSaving()
    {
        Form f(*conn_, options());
        HeaderBoxPanel& p = *f.panel;
        QStringList applied;
        p.applyValue = [&](int box) { applied << QString::number(box); };
        QVERIFY(QTest::qWaitForWindowActive(&f.window));

        // A name found through the stored query: the box shows the name, the tag keeps the code.
        f.field(1)->setFocus();
        QTest::keyClicks(f.field(1), "01");
        f.field(2)->setFocus();   // leaving runs the check
        QCOMPARE(p.text(1), "销售部");
        QCOMPARE(p.tag(1), "01");
        QVERIFY(p.isChecked(1));
        QCOMPARE(applied, QStringList {"1"});

        // A value with a quote is a value, never part of the statement.
        {
            TestDialogScript script;
            script.message("部门不存在!");
            p.box(1)->setText("x' OR '1'='1");
            p.setChecked(1, false);
            QVERIFY(!p.checkBox(1));
            QVERIFY(f.field(1)->hasFocus());
        }
        p.setText(1, "O'Brien");
        p.setChecked(1, false);
        QVERIFY(p.checkBox(1));
        QCOMPARE(p.tag(1), "O'1");

        // Dates: rewritten "yyyy-mm-dd", years before 1900 become 1900; a non-date is refused.
        f.field(2)->setFocus();
        QTest::keyClicks(f.field(2), "1899-12-31");
        QVERIFY(p.checkBox(2));
        QCOMPARE(p.text(2), "1900-12-31");
        p.box(2)->setText("1896-02-29");
        QVERIFY(p.checkBox(2));
        QCOMPARE(p.text(2), "1900-02-28");
        {
            TestDialogScript script;
            script.message("日期格式不正确!(格式:" + dateText(QDate::currentDate()) + ")");
            p.box(2)->setText("2024-13-01");
            QVERIFY(!p.checkBox(2));
        }

        // Saving checks the boxes whose time is 0 or 2, the operator bound for "$".
        p.box(2)->setText("2024-03-05");
        p.box(5)->setText("01");
        QVERIFY(p.checkAll());
        QCOMPARE(p.text(2), "2024-03-05");
        {
            TestDialogScript script;
            script.message("无");
            p.box(5)->setText("02");
            QVERIFY(!p.checkAll());
        }
        // An emptied box passes whatever its check and loses its code.
        p.box(1)->setText("");
        QVERIFY(p.checkBox(1));
        QCOMPARE(p.tag(1), "");
    }

    // A choice from the lookup is written and checked at once, as a typed
    // value is when its box is left: taken over when it passes, refused with
    // the box's message (the box unchecked) when it does not.
    // Every box emptied: as a change (clearBoxes) an emptied box is to be checked again and its
    // change is told; as the program writes (emptyBoxes) nothing is told and each box keeps its
    // check state, or every box counts as checked where that is asked.
    void emptyingBoxes_data()
    {
        QTest::addColumn<int>("way");   // 0 clearBoxes(), 1 emptyBoxes(), 2 emptyBoxes(true)
        QTest::addColumn<bool>("typedChecked");
        QTest::addColumn<bool>("foundChecked");
        QTest::addColumn<bool>("told");
        QTest::newRow("as a change") << 0 << false << false << true;
        QTest::newRow("as the program writes") << 1 << false << true << false;
        QTest::newRow("as the program writes, every box checked") << 2 << true << true << false;
    }
    void emptyingBoxes()
    {
        QFETCH(int, way);
        QFETCH(bool, typedChecked);
        QFETCH(bool, foundChecked);
        QFETCH(bool, told);
        Form f(*conn_, options());
        HeaderBoxPanel& p = *f.panel;
        p.setText(0, "12");   // typed, not yet checked
        p.setChecked(0, false);
        p.setText(1, "销售部");   // found by its check
        p.setTag(1, "01");
        QVERIFY(p.isChecked(1));
        QSignalSpy changes(&p, &HeaderBoxPanel::boxChanged);
        if (way == 0)
            p.clearBoxes();
        else
            p.emptyBoxes(way == 2);
        for (int i : {0, 1}) {
            QCOMPARE(p.text(i), "");
            QCOMPARE(p.tag(i), "");
        }
        QCOMPARE(p.isChecked(0), typedChecked);
        QCOMPARE(p.isChecked(1), foundChecked);
        QCOMPARE(!changes.isEmpty(), told);
    }

    void lookupFillsCodeAndName_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("tag");
        QTest::newRow("found") << "01"
                               << "销售部"
                               << ""
                               << "01";
        QTest::newRow("refused by the check") << "09"
                                              << "仓储部"
                                              << "部门不存在!"
                                              << "09";
    }
    void lookupFillsCodeAndName()
    {
        QFETCH(QString, code);
        QFETCH(QString, name);
        QFETCH(QString, message);
        QFETCH(QString, tag);
        Form f(*conn_, options());
        HeaderBoxPanel& p = *f.panel;
        QStringList applied;
        p.applyValue = [&](int box) { applied << QString::number(box); };
        HeaderLookup asked;
        p.lookup = [&](int, const HeaderLookup& ask, QString& c, QString& n) {
            asked = ask;
            c = code;
            n = name;
            return true;
        };
        p.setText(1, " 销 ");
        {
            TestDialogScript script;
            if (!message.isEmpty())
                script.message(message);
            p.openLookup(1);
            QVERIFY2(script.finished(), qPrintable(script.report()));
        }
        QCOMPARE(asked.helpCode, "bm");
        QCOMPARE(asked.text, "销");
        QCOMPARE(p.text(1), name);
        QCOMPARE(p.tag(1), tag);
        QCOMPARE(p.isChecked(1), message.isEmpty());
        QCOMPARE(applied, message.isEmpty() ? QStringList {"1"} : QStringList {});
        p.openLookup(0);   // no lookup: nothing asked
        QCOMPARE(p.text(0), "");
    }

    // The document's date box refuses an empty text at every check, changed
    // or not, with its message and the focus kept; disabled it refuses
    // without a message.
    void emptyDateBox()
    {
        HeaderBoxOptions o = options();
        o.dateBox = 2;
        o.dateEmptyMessage = "日期不能为空!";
        Form f(*conn_, o);
        HeaderBoxPanel& p = *f.panel;
        QVERIFY(QTest::qWaitForWindowActive(&f.window));
        QVERIFY(p.isChecked(2));   // unchanged since the boxes were built
        f.field(2)->setFocus();
        {
            TestDialogScript script;
            script.message("日期不能为空!");
            f.field(3)->setFocus();   // leaving it
            QVERIFY2(script.finished(), qPrintable(script.report()));
        }
        QVERIFY(f.field(2)->hasFocus());
        {
            TestDialogScript script;
            script.message("日期不能为空!");
            QVERIFY(!p.checkAll());   // saving
            QVERIFY2(script.finished(), qPrintable(script.report()));
        }
        p.box(2)->setEnabled(false);
        QVERIFY(!p.checkBox(2));   // no message: none was scripted
        p.box(2)->setEnabled(true);
        p.box(2)->setText("2024-3-5");
        QVERIFY(p.checkBox(2));
        QCOMPARE(p.text(2), "2024-03-05");
    }

    // Designed boxes keep their places; one lookup button follows the focus.
    void designedBoxesSharedButton()
    {
        QWidget window;
        window.resize(600, 300);
        auto* number = new FTextBox(&window);
        auto* department = new FTextBox(&window);
        number->setGeometry(5, 5, 50, 20);
        department->setGeometry(5, 40, 70, 20);
        HeaderBoxOptions o = options();
        o.placeBoxes = false;
        o.sharedLookupButton = true;
        HeaderBoxPanel p(&window, o);
        p.bindBox(0, number);
        p.bindBox(1, department);
        int looked = -1;
        p.lookup = [&](int box, const HeaderLookup&, QString&, QString&) {
            looked = box;
            return false;
        };
        p.load(*conn_, "T_HEAD");
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));

        QCOMPARE(department->geometry(), QRect(5, 40, 70, 20));
        QVERIFY(!p.hasBox(2) && !p.box(3));   // no designed box, no box
        QCOMPARE(p.tabOrder(), (QVector<int> {0, 1}));
        QAbstractButton* button = p.lookupButton(1);
        QVERIFY(button && button == p.lookupButton(0));
        department->textField()->setFocus();
        QTRY_VERIFY(button->isVisible());
        QCOMPARE(button->geometry().topLeft(), QPoint(75, 40));
        QTest::mousePress(button, Qt::LeftButton);   // acts on mouse down
        QCOMPARE(looked, 1);
        QTest::mouseRelease(button, Qt::LeftButton);
        number->textField()->setFocus();
        QTRY_VERIFY(!button->isVisible());
    }

    // What a box lacks by its layout's NotAllowEmpty_Type (1 filled, 2 not zero), said after
    // its name by the forms before a save; an empty text only where the box is enabled when
    // the form asks so. Box 3 is enabled, box 5 disabled, box 4 has no row.
    void requiredRefusal()
    {
        const QString empty = QStringLiteral("不能为空!");
        const QString zero = QStringLiteral("不能为零!");
        struct Case
        {
            const char* name;
            int box, rule;
            QString text;
            bool enabledOnly;
            QString refusal;
        };
        const Case cases[] = {
            {"no rule", 3, 0, "", false, ""},
            {"filled: empty", 3, 1, "", false, empty},
            {"filled: blanks", 3, 1, "   ", false, empty},
            {"filled: a zero", 3, 1, "0", false, ""},
            {"not zero: zero", 3, 2, "0.00", false, zero},
            {"not zero: empty", 3, 2, "", false, zero},
            {"not zero: leading number", 3, 2, "12元", false, ""},
            {"disabled, empty", 5, 1, "", false, empty},
            {"disabled, empty, enabled only", 5, 1, "", true, ""},
            {"enabled, empty, enabled only", 3, 1, "", true, empty},
            {"disabled, zero, enabled only", 5, 2, "0", true, zero},
            {"no such box", 4, 1, "", false, ""},
        };
        const auto setRule = [&](int r) {
            conn_->exec("UPDATE Xt_text_input SET NotAllowEmpty_Type = ? WHERE Text_Group_Code = 'T_HEAD' AND "
                        "text_index IN (3, 5)",
                        {r});
        };
        for (const Case& c : cases) {
            setRule(c.rule);
            Form f(*conn_, options());
            setRule(0);
            if (f.panel->hasBox(c.box))
                f.panel->setText(c.box, c.text);
            QVERIFY2(requiredBoxRefusal(*f.panel, c.box, c.enabledOnly) == c.refusal, c.name);
        }
    }

    void enableInput()
    {
        FTextBox box;
        box.setEnabled(false);
        box.setBackColor(Qt::gray);
        EnableInput(&box);
        QVERIFY(box.Enabled());
        QCOMPARE(box.BackColor(), QApplication::palette().color(QPalette::Base));
    }
};

QTEST_MAIN(TstHeaderBoxes)
#include "tst_header_boxes.moc"
