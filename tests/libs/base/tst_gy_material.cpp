// The material list on a fresh account set: opened by its function key with
// its query dialog, loaded under the dialog's conditions (hostile texts
// included), filtered by the class tree, the card opened through its hook
// and the list reloaded after a save, deleting and its refusals; and the
// work-order lookup of the material card.

#include <QAction>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolBar>
#include <QTimer>
#include <QTreeWidget>

#include <memory>

#include "common/forms/controls/ftextbox.h"
#include "common/forms/frame/library_frame.h"
#include "common/windows/workorder/order_picker.h"
#include "libs/base/gy_material.h"
#include "libs/base/gy_material_query.h"
#include "libs/base/jc_frm_formula_gen.h"
#include "common/windows/materialcard/gy_material_set.h"
#include "libs/base/public_common.h"
#include "platform/db/connection.h"
#include "platform/dialogs/dialog_test.h"
#include "tests/support/card_test.h"
#include "tests/support/key_rows.h"
#include "tests/support/installation.h"

using namespace qorv;
using namespace qorv::rootvale;

namespace {

// Materials of the fixture: number, name, model, class, customer, stop flag, work order, price.
struct Material
{
    const char* number;
    const char* name;
    const char* model;
    // A class can be absent in two ways: "" is stored as an empty text, while nullptr becomes a
    // database NULL in seedMaterials(). The root of the class tree depends on this difference: it
    // lists M006, whose class is "", and leaves out M007, whose class is NULL.
    const char* sort;
    const char* customer;
    int stop;
    // The work order that makes the material a product of that order. Only M005 has one, so M005
    // is the row that comes and goes with the dialog's work-order option; both "" and nullptr
    // count as no work order there.
    const char* gdh;
    double price;
};

// The expected lists below are worked out by hand from these rows. M001 and M002 share a name and
// differ in model and stop flag, M005 holds a percent sign and an underscore, M006 holds quotes
// and SQL words. A row added here changes the totals that tests state as 7 and 6, and possibly
// their lists too.
const Material kMaterials[] = {
    {"M001", "铜版纸", "787×1092 157g", "0101", "", 0, "", 5.5},
    {"M002", "铜版纸", "889×1194 128g", "0101", "", 1, "", 0},
    {"M003", "双胶纸", "787×1092 70g", "0102", "", 0, "", 3.25},
    {"M004", "黑色油墨", "ink-K", "02", "C01", 0, "", 0},
    {"M005", "画册 50% 折扣", "A4_精装", "0201", "C01", 0, "GD0001", 0},
    {"M006", "Robert\"); DROP TABLE Gy_Material;--", "\" OR 1=1 --", "", "C02", 0, "", 0},
    {"M007", "无分类", "", nullptr, "", 0, nullptr, 0},
};

// Handed to openRootvale() and run once for the whole class, not before each test. The rows are
// therefore shared, and a test that writes to these tables has to put them back as they were.
void seedMaterials(Connection& c)
{
    // Two levels of classes, tied by ParentCode: 01 holds 0101 and 0102, and 02 holds 0201.
    // EndFlag is '1' only on the classes without children. M004 sits directly on 02 and not on an
    // end class, so a click on 02 must find the class's own materials as well as those of 0201.
    c.exec("INSERT INTO Kf_InvSort (InvSortCode, InvSortName, ParentCode, EndFlag) VALUES ('01', '纸张', '', '0')");
    c.exec(
        "INSERT INTO Kf_InvSort (InvSortCode, InvSortName, ParentCode, EndFlag) VALUES ('0101', '铜版纸类', '01', '1')");
    c.exec(
        "INSERT INTO Kf_InvSort (InvSortCode, InvSortName, ParentCode, EndFlag) VALUES ('0102', '胶版纸类', '01', '1')");
    c.exec(
        "INSERT INTO Kf_InvSort (InvSortCode, InvSortName, ParentCode, EndFlag) VALUES ('02', '油墨及产品', '', '0')");
    c.exec("INSERT INTO Kf_InvSort (InvSortCode, InvSortName, ParentCode, EndFlag) VALUES ('0201', '画册', '02', '1')");
    c.exec("INSERT INTO Gy_Customer (CusCode, CusName) VALUES ('C01', '星光出版社')");
    c.exec("INSERT INTO Gy_Customer (CusCode, CusName) VALUES ('C02', '月亮印务')");
    // The values are bound, not pasted into the statement, because M006 has quotes and a statement
    // end in its name. The ternaries keep nullptr apart from "": a QVariant() without a value is
    // bound as NULL.
    for (const Material& m : kMaterials)
        c.exec("INSERT INTO Gy_Material (MNumber, MName, model, invsortcode, Customer, stopflag, gdh, planprice) "
               "VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
               {QString::fromLatin1(m.number), QString::fromUtf8(m.name), QString::fromUtf8(m.model),
                m.sort ? QVariant(QString::fromLatin1(m.sort)) : QVariant(), QString::fromLatin1(m.customer), m.stop,
                m.gdh ? QVariant(QString::fromLatin1(m.gdh)) : QVariant(), m.price});
}

// Reads the listed numbers from top to bottom, so comparing the result also checks the order. It
// sees only rows already in the grid, which is why callers run finishLoading() first. The column
// is looked up by its key because classTree() moves columns about.
QStringList numbers(const Gy_Material& list)
{
    QStringList out;
    const int col = list.CzxsGrid.findColumn(QStringLiteral("001"));
    for (int r = list.CzxsGrid.fixedRows(); r < list.CzxsGrid.rows(); ++r)
        out << list.CzxsGrid.textMatrix(r, col);
    return out;
}

// A list with its query dialog, joined as the function key joins them.
struct ListWithQuery
{
    explicit ListWithQuery(LibraryFrame& frame)
        : list(new Gy_Material(frame)), query(new Gy_MaterialQuery(frame, list.get()))
    {
        list->setQueryDialog(query);
    }
    // Must stay declared before `query`: members are initialised in the order of their
    // declaration, and building the dialog already uses list.get().
    std::unique_ptr<Gy_Material> list;
    // A plain pointer, since the dialog is built on the list: keyOpensListAndDialog() finds the
    // list as the dialog's parent widget, and Qt deletes a child widget together with its parent.
    Gy_MaterialQuery* query;
    // OK on the dialog, then every row in.
    void confirm()
    {
        // The click works on a dialog that was never shown, which is how most callers use it. No
        // dialog script is set up here, so this helper suits conditions that pass the checks
        // without a message; refusedCheckAndClear() presses the key itself for the refused value.
        query->QdCommand->click();
        list->finishLoading();
    }
};

// Clears box `box` of the panel and types `text` as the user does: plain
// characters as key presses, others as an input method sends them.
void typeInto(HeaderBoxPanel& boxes, int box, const QString& text)
{
    // Goes through key events instead of setText() so that the box's own handling of keys takes
    // part. That is what lets refusedCheckAndClear() see an apostrophe dropped: "O'Brien" typed
    // here leaves "OBrien" in the box.
    QLineEdit* e = boxes.box(box)->textField();
    e->setFocus();
    e->selectAll();
    QTest::keyClick(e, Qt::Key_Delete);
    for (const QChar ch : text) {
        // QTest::keyClick() takes a plain char, which holds the ASCII characters but not a Chinese
        // one. Such a character is sent as a key press without a known key, carrying the character
        // as its text.
        if (ch.unicode() < 128) {
            QTest::keyClick(e, ch.toLatin1());
        } else {
            // The event may live on the stack because sendEvent() delivers it before returning and
            // does not take it over; postEvent() would need one made with new.
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
            QCoreApplication::sendEvent(e, &press);
        }
    }
}

struct CardCall
{
    // What one call of the card hook received, beside what the frame's hand-over held at that
    // moment. The hand-over has to be copied during the call, because selecting another row later
    // overwrites it.
    QString mode, number, handOverMode, handOverId;
};

// Saves the material card, expecting `message`, and closes it.
void saveAndClose(Gy_MaterialSet& card, const QString& message)
{
    {
        // Called while the script that opened the card is still running, so this one is nested in
        // it. Its scope ends before the leaving key is pressed: the message belongs to the save
        // alone.
        TestDialogScript saved;
        saved.message(message);
        card.key(QStringLiteral("bc"))->trigger();
    }
    card.key(QStringLiteral("fh"))->trigger();
}

}   // namespace

// The tests share one account set that is seeded once, with no init() to reset it, so each test
// that writes removes its own rows at its end. A failed QCOMPARE returns from the test at once and
// skips that clean-up, so after several failures the first one is the one to look at.
class TstGyMaterial : public QObject, public test::BaseWindowFixture
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // The second name, with its small m, is the right that deleting() takes away for one of
        // its rows and grants again under the same spelling.
        openRootvale(QStringLiteral("DBMAT"), {QStringLiteral("Gy_Material"), QStringLiteral("Gy_material_Edit")},
                     seedMaterials);
    }
    void cleanupTestCase()
    {
        // The opener is set through a static function and so outlives the test that set it. The
        // one from cardThroughHook() refers to that test's local variables; emptying it here also
        // covers a test that stopped before its own reset.
        Gy_Material::setCardOpener({});
        closeRootvale();
    }

    // The keys at the foot of the query and of the formula builder: 全清 at the query's left,
    // the two keys at the right, none of them pressed by Enter (Enter moves between the boxes);
    // the query's keys take no focus on a click and its 取消 rejects it.
    void dialogKeyRows()
    {
        ListWithQuery w(*frame);
        Gy_MaterialQuery& q = *w.query;
        JC_FrmFormulaGen builder(*frame);
        // For each dialog, `row` is the text that test::keyRow() must build from its foot. The "~"
        // marks where the left keys end and the right ones begin: 全清 stands before it in the
        // query, while the formula builder has nothing on its left and starts with it.
        const struct
        {
            QDialog* dialog;
            QPushButton* ok;
            QStringList row;
        } cases[] = {
            {&q,
             q.QdCommand,
             {"全清(&X) Cmd_Clear plain", "~", "确定(&O) QdCommand plain", "取消(&C) QxCommand plain", "foot"}},
            {&builder, builder.OKButton, {"~", "公式确认 OKButton plain", "取消 CancelButton plain", "foot"}},
        };
        for (const auto& c : cases)
            QCOMPARE(test::keyRow(*c.dialog, c.ok), c.row);
        // Qt::TabFocus lets the Tab key reach a button but keeps a mouse click from moving the
        // focus there, so the box being filled in keeps it.
        for (QPushButton* b : {q.Cmd_Clear, q.QdCommand, q.QxCommand})
            QCOMPARE(b->focusPolicy(), Qt::TabFocus);
        q.show();
        // QDialog::Rejected is 0, which is also the result of a dialog that was never closed. The
        // dialog is therefore shown first, and its disappearing is what proves that the click took
        // effect.
        q.QxCommand->click();
        QCOMPARE(q.result(), int(QDialog::Rejected));
        QVERIFY(!q.isVisible());
    }

    // The function key opens the list modeless and the dialog modally over
    // it; the list stays empty until OK, which loads it under the dialog's
    // conditions, and the customer condition heads the list.
    void keyOpensListAndDialog()
    {
        QString error;
        QVERIFY2(rootvaleFrame().InitLibrary(&error), qPrintable(error));
        // Filled in from inside the script below and read after the call has returned. A QPointer
        // turns null when its object is destroyed, so the later `list &&` test fails cleanly if
        // the list did not outlive the dialog.
        QPointer<Gy_Material> list;
        {
            TestDialogScript script;
            // Registered before the function key is sent, because the modal dialog keeps that call
            // from returning: this function is what fills in and closes the dialog meanwhile. A
            // QVERIFY or QCOMPARE that fails in here leaves only this function, not the test.
            script.form<Gy_MaterialQuery>([&](Gy_MaterialQuery& q) {
                list = qobject_cast<Gy_Material*>(q.parentWidget());
                QVERIFY(list);
                QCOMPARE(list->rowCount(), 0);
                QCOMPARE(list->Tree_List->topLevelItem(0)->text(0), QStringLiteral("库存物料分类"));
                q.boxes.setText(3, QStringLiteral("星光出版社"));
                // The box shows the customer's name while its tag carries the code that the
                // materials store. C01 stands on M004 and M005; the heading checked below is made
                // from the text, not from the code.
                q.boxes.setTag(3, QStringLiteral("C01"));
                // Without this option M005 would be missing from the result, as it belongs to work
                // order GD0001, and only M004 would be left.
                q.Option1_0->setChecked(true);   // products of work orders too
                q.QdCommand->click();
            });
            PublicCommon().Zxxymk(QStringLiteral("Gy_Material"));
        }
        QVERIFY(list && list->isVisible());
        list->finishLoading();
        QCOMPARE(numbers(*list), (QStringList {"M004", "M005"}));
        QCOMPARE(list->Label1->text(), QStringLiteral("客户名称:星光出版社"));
        QCOMPARE(list->lblNum->text(), QStringLiteral("共有记录: 2 条"));
        test::shot(*list, QStringLiteral("material_list_customer"));
        // The query key shows the same dialog again, its boxes as left.
        list->key("cx")->trigger();
        // The key returns with the dialog still open, so no script is needed this time; the test
        // hides the dialog itself before deleting the list.
        QVERIFY(list->queryWindow()->isVisible());
        QCOMPARE(list->queryWindow()->boxes.text(3), QStringLiteral("星光出版社"));
        list->queryWindow()->hide();
        // This list was made by the function key and not by ListWithQuery, so no unique_ptr holds
        // it and the test has to delete it.
        delete list;
    }

    // The dialog's conditions, each alone and together; typed texts are
    // matched as they stand, quotes, percent signs and SQL words included.
    void conditions_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("sortText");
        // Text and tag together tell how the class got into the box. With a tag it was chosen and
        // its code is known; with a text and an empty tag it was typed, and the check at OK must
        // find the code.
        QTest::addColumn<QString>("sortTag");
        QTest::addColumn<int>("stop");          // combo position: -1 none, 0 blank, 1 是, 2 否
        QTest::addColumn<bool>("workOrders");   // "是": products of work orders listed
        QTest::addColumn<QStringList>("found");
        const QStringList all {"M001", "M002", "M003", "M004", "M005", "M006", "M007"};
        QTest::newRow("nothing: work-order products left out")
            << ""
            << ""
            << ""
            << ""
            << "" << -1 << false << QStringList {"M001", "M002", "M003", "M004", "M006", "M007"};
        QTest::newRow("nothing, work orders shown") << ""
                                                    << ""
                                                    << ""
                                                    << ""
                                                    << "" << -1 << true << all;
        // Each fixture number contains "00", so all seven are found. The stop combo is at 0 here
        // and at -1 in other rows: the blank item and no item at all both mean no condition.
        QTest::newRow("number contains") << "00"
                                         << ""
                                         << ""
                                         << ""
                                         << "" << 0 << true << all;
        QTest::newRow("number contains 3") << "3"
                                           << ""
                                           << ""
                                           << ""
                                           << "" << -1 << false << QStringList {"M003"};
        QTest::newRow("name contains") << "" << QStringLiteral("版纸") << ""
                                       << ""
                                       << "" << -1 << false << QStringList {"M001", "M002"};
        QTest::newRow("model and name") << "" << QStringLiteral("铜版") << "128g"
                                        << ""
                                        << "" << -1 << false << QStringList {"M002"};
        QTest::newRow("stopped only") << ""
                                      << ""
                                      << ""
                                      << ""
                                      << "" << 1 << true << QStringList {"M002"};
        QTest::newRow("in use only") << "" << QStringLiteral("铜版纸") << ""
                                     << ""
                                     << "" << 2 << true << QStringList {"M001"};
        QTest::newRow("class by its code in the tag")
            << ""
            << ""
            << "" << QStringLiteral("铜版纸类") << "0101" << -1 << true << QStringList {"M001", "M002"};
        QTest::newRow("class typed: the check finds its code")
            << ""
            << ""
            << "" << QStringLiteral("胶版纸类") << "" << -1 << true << QStringList {"M003"};
        // The typed 01 is a class that exists, so no message appears, yet nothing is found: the
        // dialog compares the class exactly and no material is stored under 01 itself. The tree
        // differs, since a click on 01 in classTree() gives the three materials of 0101 and 0102.
        QTest::newRow("class is not its sub-classes") << ""
                                                      << ""
                                                      << ""
                                                      << "01"
                                                      << "" << -1 << true << QStringList {};
        QTest::newRow("percent sign is a percent sign") << ""
                                                        << "50%"
                                                        << ""
                                                        << ""
                                                        << "" << -1 << true << QStringList {"M005"};
        // This row is the telling one for the percent sign. Taken as a wildcard, "%" would match
        // all seven names; taken as a character it is found only in "画册 50% 折扣". The row before
        // it, "50%", would give M005 either way.
        QTest::newRow("a percent sign alone") << ""
                                              << "%"
                                              << ""
                                              << ""
                                              << "" << -1 << true << QStringList {"M005"};
        QTest::newRow("underscore is an underscore") << ""
                                                     << ""
                                                     << "A4_"
                                                     << ""
                                                     << "" << -1 << true << QStringList {"M005"};
        // The counterpart for the underscore: as a wildcard "ink_K" would match the model "ink-K"
        // of M004. The empty result shows that it was compared as a plain character, which "A4_"
        // alone could not show.
        QTest::newRow("underscore does not stand for a character") << ""
                                                                   << ""
                                                                   << "ink_K"
                                                                   << ""
                                                                   << "" << -1 << true << QStringList {};
        QTest::newRow("quotes and SQL words") << ""
                                              << "\"); DROP TABLE Gy_Material;--"
                                              << ""
                                              << ""
                                              << "" << -1 << true << QStringList {"M006"};
        QTest::newRow("or-true in the model") << ""
                                              << ""
                                              << "\" OR 1=1 --"
                                              << ""
                                              << "" << -1 << true << QStringList {"M006"};
        // No number contains this text, so nothing is found. Pasted into a condition between
        // apostrophes it would read as true for each row and bring back the whole list.
        QTest::newRow("apostrophe or-true matches nothing") << "' OR '1'='1"
                                                            << ""
                                                            << ""
                                                            << ""
                                                            << "" << -1 << true << QStringList {};
    }
    void conditions()
    {
        QFETCH(QString, number);
        QFETCH(QString, name);
        QFETCH(QString, model);
        QFETCH(QString, sortText);
        QFETCH(QString, sortTag);
        QFETCH(int, stop);
        QFETCH(bool, workOrders);
        QFETCH(QStringList, found);
        ListWithQuery w(*frame);
        w.list->show();
        Gy_MaterialQuery& q = *w.query;
        q.boxes.setText(0, number);
        q.boxes.setText(1, name);
        q.boxes.setText(2, model);
        q.boxes.setText(4, sortText);
        q.boxes.setTag(4, sortTag);
        // A text set by the program has not been typed, so the box is marked as unchecked by hand.
        // OK then runs the check that turns 胶版纸类 into 0102; rows that come with a tag skip this
        // and use the tag as given.
        if (!sortText.isEmpty() && sortTag.isEmpty())
            q.boxes.setChecked(4, false);   // typed: checked at OK
        q.Lrcomb0->setCurrentIndex(stop);
        (workOrders ? q.Option1_0 : q.Option1_1)->setChecked(true);
        w.confirm();
        QVERIFY(!q.isVisible());
        QCOMPARE(numbers(*w.list), found);
        // With no rows found the label is empty; it does not say "0 条".
        QCOMPARE(w.list->lblNum->text(),
                 found.isEmpty() ? QString() : QStringLiteral("共有记录: %1 条").arg(found.size()));
        QCOMPARE(count("SELECT COUNT(*) FROM Gy_Material"), 7);   // nothing was dropped
    }

    // A box whose value its check does not find keeps the dialog open and loads nothing;
    // "全清(&X)" empties the boxes and puts the combo boxes on the blank item.
    void refusedCheckAndClear()
    {
        ListWithQuery w(*frame);
        w.list->show();
        Gy_MaterialQuery& q = *w.query;
        q.show();
        // Typed with keys, which leaves the box to be checked at OK without the setChecked() call
        // that conditions() needs.
        typeInto(q.boxes, 4, QStringLiteral("不存在"));
        {
            TestDialogScript script;
            script.message(QStringLiteral("物料分类不存在,请重新输入!"));
            q.QdCommand->click();
        }
        QVERIFY(q.isVisible());
        QCOMPARE(w.list->rowCount(), 0);
        typeInto(q.boxes, 1, QStringLiteral("O'Brien"));   // the apostrophe never reaches the box
        QCOMPARE(q.boxes.text(1), QStringLiteral("OBrien"));
        test::shot(q, QStringLiteral("material_query"));
        q.Lrcomb0->setCurrentIndex(1);
        // Clearing also takes away the refused class in box 4. Had it stayed, the confirm() below
        // would run into the same message again, this time with no script to answer it.
        q.Cmd_Clear->click();
        QCOMPARE(q.boxes.text(1), QString());
        QCOMPARE(q.boxes.text(4), QString());
        QCOMPARE(q.Lrcomb0->currentIndex(), 0);
        QVERIFY(q.Option1_1->isChecked());
        w.confirm();
        // Six of the seven: 全清 went back to leaving out work-order products, so M005 is missing,
        // and the blank stop item sets no condition, so the stopped M002 is there.
        QCOMPARE(w.list->rowCount(), 6);
    }

    // The class tree: one root, the classes under their parents with their
    // pictures; a click lists the class and its sub-classes, the root every
    // material that has a class.
    void classTree()
    {
        ListWithQuery w(*frame);
        w.list->show();
        Gy_Material& l = *w.list;
        QTreeWidgetItem* root = l.Tree_List->topLevelItem(0);
        QCOMPARE(l.Tree_List->topLevelItemCount(), 1);
        QVERIFY(root->isExpanded());
        QCOMPARE(root->childCount(), 2);
        // Nodes are found by "T" followed by the class code, and the root by "T" alone.
        QTreeWidgetItem* paper = l.classNode("T01");
        QCOMPARE(paper->text(0), QStringLiteral("(01)纸张"));
        QCOMPARE(paper->parent(), root);
        // The picture names seen here are "Cl" for a closed class that has sub-classes, "O" for
        // the same class when expanded, and "C" for an end class. They must follow the expanding
        // and collapsing, which is why both are tried below.
        QCOMPARE(paper->data(0, Gy_Material::PictureRole).toString(), QStringLiteral("Cl"));
        QCOMPARE(l.classNode("T0101")->parent(), paper);
        QCOMPARE(l.classNode("T0101")->data(0, Gy_Material::PictureRole).toString(), QStringLiteral("C"));
        paper->setExpanded(true);
        QCOMPARE(paper->data(0, Gy_Material::PictureRole).toString(), QStringLiteral("O"));
        paper->setExpanded(false);
        QCOMPARE(paper->data(0, Gy_Material::PictureRole).toString(), QStringLiteral("Cl"));

        const struct
        {
            const char* node;
            QStringList found;
        } clicks[] = {{"T01", {"M001", "M002", "M003"}},
                      {"T0102", {"M003"}},
                      {"T02", {"M004", "M005"}},
                      {"T", {"M001", "M002", "M003", "M004", "M005", "M006"}}};   // not M007: no class
        // The dialog is never confirmed in this test, and its options do not limit the tree: 02
        // lists M005 although the dialog's preset leaves work-order products out. The root gives
        // six, with M006 and its empty class included.
        for (const auto& c : clicks) {
            l.classClicked(l.classNode(QString::fromLatin1(c.node)));
            l.finishLoading();
            QCOMPARE(numbers(l), c.found);
            QCOMPARE(l.lblNum->text(), QStringLiteral("共有记录: %1 条").arg(c.found.size()));
        }
        paper->setExpanded(true);
        l.Tree_List->setCurrentItem(paper);
        test::shot(l, QStringLiteral("material_list_tree"));

        // A column the user dragged elsewhere still gets its own values at the next load.
        const int nameCol = l.CzxsGrid.findColumn(QStringLiteral("002"));
        l.CzxsGrid.moveColumn(nameCol, nameCol + 2);
        // The signal is sent by hand after the move, so that whatever the list does at a user's
        // drag happens here too. Moving 002 two places right shifts the columns it passes one
        // place left, hence the lookup by key for 003 below.
        emit l.CzxsGrid.afterMoveColumn(nameCol, nameCol + 2);
        QCOMPARE(l.CzxsGrid.findColumn(QStringLiteral("002")), nameCol + 2);
        l.classClicked(l.classNode(QStringLiteral("T0102")));
        l.finishLoading();
        QCOMPARE(l.CzxsGrid.textMatrix(l.CzxsGrid.fixedRows(), nameCol + 2), QStringLiteral("双胶纸"));
        QCOMPARE(l.CzxsGrid.textMatrix(l.CzxsGrid.fixedRows(), l.CzxsGrid.findColumn(QStringLiteral("003"))),
                 QStringLiteral("787×1092 70g"));
    }

    // The card opens through its hook, with mode and number in the
    // hand-over; a material gone meanwhile does not open; a save reloads the
    // list, work-order products included, and the card's navigation moves
    // the current row.
    void cardThroughHook()
    {
        QVector<CardCall> calls;
        Gy_Material::setCardOpener([&](LibraryFrame& f, Gy_Material& list, const QString& mode, const QString& number) {
            // The hand-over is noted beside the arguments because the card can be told its mode
            // and number both ways, and the two must agree: "2" with the number for a change, "1"
            // for a new material.
            calls.append({mode, number, f.handOver().openMode, f.handOver().openId});
            if (mode == QLatin1String("1")) {   // the card saves a new material
                // Chosen to meet the condition still in the dialog, as the name contains 纸, and to
                // belong to a work order. It would stay hidden under the dialog's own option, so
                // its appearing after the reload shows that a save lifts that option.
                conn->exec("INSERT INTO Gy_Material (MNumber, MName, gdh) VALUES ('M000', '新纸', 'GD0002')");
                list.materialSaved();
            }
        });
        ListWithQuery w(*frame);
        w.list->show();
        w.query->boxes.setText(1, QStringLiteral("纸"));
        w.confirm();
        Gy_Material& l = *w.list;
        QCOMPARE(numbers(l), (QStringList {"M001", "M002", "M003"}));

        // The second data row, M002. Selecting it is enough to fill the hand-over; the checks come
        // before the key is pressed on purpose.
        l.CzxsGrid.select(l.CzxsGrid.fixedRows() + 1, 1);
        QCOMPARE(frame->handOver().openMode, QStringLiteral("2"));
        QCOMPARE(frame->handOver().openId, QStringLiteral("M002"));
        l.key("xg")->trigger();
        QCOMPARE(calls.size(), 1);
        QCOMPARE(calls[0].mode, QStringLiteral("2"));
        QCOMPARE(calls[0].number, QStringLiteral("M002"));
        QCOMPARE(calls[0].handOverId, QStringLiteral("M002"));

        // From M002 the argument 3 leads to M003, the last row. There 2 finds no further row and
        // returns false, and 0 goes back to the first row. The hand-over follows these moves just
        // as it follows a selection.
        QVERIFY(l.moveCurrentRow(3));
        QCOMPARE(frame->handOver().openId, QStringLiteral("M003"));
        QVERIFY(!l.moveCurrentRow(2));   // already the last
        QVERIFY(l.moveCurrentRow(0));
        QCOMPARE(l.currentMaterial(), QStringLiteral("M001"));

        // Renaming the record makes M001 vanish from the database while the list still shows it,
        // and unlike a delete it is undone by one statement below. The hook must not run for it,
        // so the number of calls stays at 1.
        conn->exec("UPDATE Gy_Material SET MNumber = 'M001X' WHERE MNumber = 'M001'");
        {
            TestDialogScript script;
            script.message(QStringLiteral("可能原因：\n①该物料不存在。\n②该物料已被删除。\n③没有选择物料。"));
            l.key("xg")->trigger();
        }
        QCOMPARE(calls.size(), 1);
        conn->exec("UPDATE Gy_Material SET MNumber = 'M001' WHERE MNumber = 'M001X'");

        l.key("zj")->trigger();
        QCOMPARE(calls.size(), 2);
        QCOMPARE(calls[1].mode, QStringLiteral("1"));
        QCOMPARE(calls[1].handOverMode, QStringLiteral("1"));
        QVERIFY(l.Timer2->isActive());   // the reload comes from the event loop
        // Runs the event loop until the timer has fired and stopped. Read before that, the list
        // would still hold the rows from before the save.
        QTRY_VERIFY(!l.Timer2->isActive());
        l.finishLoading();
        // The reload keeps the dialog's conditions but not the work-order option.
        QCOMPARE(numbers(l), (QStringList {"M000", "M001", "M002", "M003"}));
        conn->exec("DELETE FROM Gy_Material WHERE MNumber = 'M000'");
        // The hook holds references to `calls` and to this test object, so it is taken out before
        // the test returns.
        Gy_Material::setCardOpener({});
    }

    // The library's own opener: "增加" opens the real card; its work-order
    // button takes a work order's number and product, the save stores the
    // material and links the work order, and the list reloads with it.
    void cardThroughTheLibraryOpener()
    {
        // The card takes its unit and warehouse by code, so both must exist for the save. Of the
        // two work orders, GD0100 comes first in the lookup and is the one chosen below; GD0101
        // shows that the first row is taken from several.
        conn->exec("INSERT INTO Gy_UnitSet (UnitCode, UnitName) VALUES ('01', '张')");
        conn->exec("INSERT INTO Gy_Warehouse (WhCode, WhName) VALUES ('01', '纸张库')");
        conn->exec("INSERT INTO YW_printGD (scdh, yjmc) VALUES ('GD0100', '年报画册'), ('GD0101', '说明书')");
        installMaterialCardOpener();
        ListWithQuery w(*frame);
        w.list->show();
        w.confirm();
        Gy_Material& l = *w.list;
        QVERIFY(!numbers(l).contains(QStringLiteral("M100")));
        // Checks inside the script's function run only if the card really opens. This flag, tested
        // after the script, keeps the test from passing when it did not.
        bool opened = false;
        {
            TestDialogScript script;
            script.form<Gy_MaterialSet>([&](Gy_MaterialSet& card) {
                opened = true;
                QCOMPARE(card.MaterialEditMode, QStringLiteral("1"));
                {
                    // Left without a choice: nothing on the card changes.
                    TestDialogScript lookup;
                    lookup.form<OrderPicker>([](OrderPicker& f) { f.key("fh")->trigger(); });
                    card.Kvgd->click();
                }
                QCOMPARE(card.LrTexta->Text(), QString());
                {
                    TestDialogScript lookup;
                    lookup.form<OrderPicker>([](OrderPicker& f) {
                        // The lookup starts empty, so it is queried before a row can be selected.
                        // The key "zj" means 确定 in this window, whereas in the material list the
                        // same code adds a material.
                        f.key("cx")->trigger();
                        f.CzxsGrid->select(f.CzxsGrid->fixedRows(), 1);
                        f.key("zj")->trigger();
                    });
                    card.Kvgd->click();
                }
                QCOMPARE(card.LrTexta->Text(), QStringLiteral("GD0100"));
                QCOMPARE(card.card.text(1), QStringLiteral("年报画册"));
                // Box 1 is skipped because the work order has already put the product's name
                // there; the name read back from the database below is that one.
                test::typeInCard(card, 0, QStringLiteral("M100"));
                test::typeInCard(card, 2, QStringLiteral("A4"));
                test::typeInCard(card, 3, QStringLiteral("01"));
                test::typeInCard(card, 11, QStringLiteral("0101"));
                test::typeInCard(card, 12, QStringLiteral("01"));
                saveAndClose(card, QStringLiteral("保存成功!"));
            });
            l.key("zj")->trigger();
        }
        QVERIFY(opened);
        QCOMPARE(conn->scalar("SELECT MName FROM Gy_Material WHERE MNumber = 'M100'").toString(),
                 QStringLiteral("年报画册"));
        QCOMPARE(conn->scalar("SELECT gdh FROM Gy_Material WHERE MNumber = 'M100'").toString().trimmed(),
                 QStringLiteral("GD0100"));
        // The link is stored on both sides: the material keeps the work order's number in gdh, and
        // the work order keeps the material's number in wlbh. The texts are trimmed so that
        // trailing blanks from the columns do not matter.
        QCOMPARE(conn->scalar("SELECT wlbh FROM YW_printGD WHERE scdh = 'GD0100'").toString().trimmed(),
                 QStringLiteral("M100"));
        QTRY_VERIFY(!l.Timer2->isActive());
        l.finishLoading();
        QVERIFY(numbers(l).contains(QStringLiteral("M100")));

        Gy_Material::setCardOpener({});
        conn->exec("UPDATE YW_printGD SET wlbh = NULL");
        conn->exec("DELETE FROM YW_printGD");
        conn->exec("DELETE FROM Gy_Material WHERE MNumber = 'M100'");
        conn->exec("DELETE FROM Gy_Warehouse");
        conn->exec("DELETE FROM Gy_UnitSet");
    }

    // A stored material opened from the list through the library's own opener: its card
    // shows it as stored, a change of name and model is written (units, class, warehouse
    // and tax rate stay), and the list reloads with the new values in the material's row.
    void storedMaterialChangedFromTheList()
    {
        conn->exec("INSERT INTO Gy_UnitSet (UnitCode, UnitName) VALUES ('01', '张')");
        conn->exec("INSERT INTO Gy_Warehouse (WhCode, WhName) VALUES ('01', '纸张库')");
        conn->exec("INSERT INTO Gy_Material (MNumber, MName, model, primaryunit, primaryunitname, purunit, "
                   "purunitname, purinvcon1, purinvcon2, saleunit, saleunitname, saleinvcon1, saleinvcon2, "
                   "invsortcode, pursortcode, whcode, cess) VALUES ('M200', ?, 'A4', '01', ?, '01', ?, 1, 1, '01', "
                   "?, 1, 1, '0101', '0101', '01', 17)",
                   {QStringLiteral("旧纸"), QStringLiteral("张"), QStringLiteral("张"), QStringLiteral("张")});
        installMaterialCardOpener();
        ListWithQuery w(*frame);
        w.list->show();
        w.confirm();
        Gy_Material& l = *w.list;
        // numbers() starts at the first data row, so its index plus the heading rows gives the
        // grid row. It is worked out at each use because the reload after the save builds the rows
        // anew.
        const auto row = [&l] { return int(numbers(l).indexOf(QStringLiteral("M200"))) + l.CzxsGrid.fixedRows(); };
        const auto listed = [&](const char* key) {
            return l.CzxsGrid.textMatrix(row(), l.CzxsGrid.findColumn(QString::fromLatin1(key)));
        };
        QCOMPARE(listed("002"), QStringLiteral("旧纸"));
        const QString stored = QStringLiteral("SELECT MName, model, primaryunit, purunit, saleunit, invsortcode, "
                                              "whcode, cess FROM Gy_Material WHERE MNumber = 'M200'");
        // Taken before the card opens. The comparison after the save replaces only MName and model
        // in this copy, so a unit, class, warehouse or tax rate changed by the save would make the
        // test fail.
        const QStringList before = test::storedColumns(*conn, stored);
        l.CzxsGrid.select(row(), 1);
        bool opened = false;
        {
            TestDialogScript script;
            script.form<Gy_MaterialSet>([&](Gy_MaterialSet& card) {
                opened = true;
                QCOMPARE(card.MaterialEditMode, QStringLiteral("2"));
                QCOMPARE(card.card.text(0), QStringLiteral("M200"));
                QCOMPARE(card.card.text(1), QStringLiteral("旧纸"));
                test::typeInCard(card, 1, QStringLiteral("新纸"));
                test::typeInCard(card, 2, QStringLiteral("A3"));
                // A change ends with 修改成功!, a new material with 保存成功!, so the message also tells
                // which of the two ways the card took.
                saveAndClose(card, QStringLiteral("修改成功!"));
            });
            l.key("xg")->trigger();
        }
        QVERIFY(opened);
        QCOMPARE(test::storedColumns(*conn, stored), test::withColumns(before, {"MName=新纸", "model=A3"}));
        QTRY_VERIFY(!l.Timer2->isActive());
        l.finishLoading();
        QCOMPARE(listed("002"), QStringLiteral("新纸"));
        QCOMPARE(listed("003"), QStringLiteral("A3"));

        Gy_Material::setCardOpener({});
        conn->exec("DELETE FROM Gy_Material WHERE MNumber = 'M200'");
        conn->exec("DELETE FROM Gy_Warehouse");
        conn->exec("DELETE FROM Gy_UnitSet");
    }

    // Deleting: confirmed, refused by a work order that names the material,
    // refused when stock refers to it, cancelled, refused without the right.
    void deleting_data()
    {
        QTest::addColumn<QString>("setup");
        // In the order in which they must appear. The row without the right has a single message:
        // the right is asked for before the user is asked to confirm.
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<bool>("deleted");
        QTest::newRow("deleted with its units and lubrication row")
            << "" << QStringList {"确定要删除当前记录吗?"} << true;
        QTest::newRow("a work order's product")
            << "workorder" << QStringList {"确定要删除当前记录吗?", "该产品名称已被工单 GD0100 使用,不能删除!"}
            << false;
        QTest::newRow("in the opening stock")
            << "stock" << QStringList {"确定要删除当前记录吗?", "该物料已经使用,不能删除!"} << false;
        QTest::newRow("cancelled") << "cancel" << QStringList {"确定要删除当前记录吗?"} << false;
        QTest::newRow("without the right")
            << "noright" << QStringList {"没有此功能的操作权限,请与管理员联系!   "} << false;
    }
    void deleting()
    {
        QFETCH(QString, setup);
        QFETCH(QStringList, messages);
        QFETCH(bool, deleted);
        conn->exec("INSERT INTO Gy_Material (MNumber, MName) VALUES ('Z900', '待删物料')");
        // Two rows that hang on the material: a unit conversion and a lubrication entry whose code
        // is the material's number. They must go with it when it is deleted and stay when the
        // deletion is refused or cancelled, so the three counts below always agree.
        conn->exec("INSERT INTO Gy_UnitConver (mnumber, AssiUnitCode, AssiUnitName, ConverRate1, ConverRate2, "
                   "DefaultFlag) VALUES ('Z900', '02', '箱', 12, 1, 1)");
        conn->exec("INSERT INTO Dev_LubricateCord (LubricateCode, LubricateName) VALUES ('Z900', '待删物料')");
        if (setup == QLatin1String("workorder")) {
            // GD0101 is stored first on purpose. The refusal has to name GD0100, the lower number,
            // and not simply the order that was entered first.
            conn->exec("INSERT INTO YW_printGD (scdh, wlbh) VALUES ('GD0101', 'Z900')");
            conn->exec("INSERT INTO YW_printGD (scdh, wlbh) VALUES ('GD0100', 'Z900')");
        } else if (setup == QLatin1String("stock")) {
            conn->exec("INSERT INTO KF_StartMain (StartMainId) VALUES (1)");
            conn->exec("INSERT INTO Kf_StartSub (StartMainId, StartSubId, MNumber) VALUES (1, 1, 'Z900')");
        } else if (setup == QLatin1String("noright")) {
            // Compared in lower case on both sides, so the right is removed however its capitals
            // were stored. It is granted again at the end of the test, as the account set is
            // shared.
            conn->exec("DELETE FROM Sys_RoleFunction WHERE lower(FunctionCode) = lower('Gy_material_Edit')");
        }
        ListWithQuery w(*frame);
        w.list->show();
        // Narrows the list to Z900 alone. The row count and the label after the deletion can then
        // be stated exactly: 0 and an empty label, or 1 and "共有记录: 1 条".
        w.query->boxes.setText(0, QStringLiteral("Z9"));
        w.confirm();
        QCOMPARE(numbers(*w.list), QStringList {"Z900"});
        w.list->CzxsGrid.select(w.list->CzxsGrid.fixedRows(), 1);
        {
            TestDialogScript script;
            for (const QString& m : messages)
                script.message(m, setup == QLatin1String("cancel") ? kAnswerCancel : kAnswerOk);
            w.list->key("sc")->trigger();
        }
        QCOMPARE(count("SELECT COUNT(*) FROM Gy_Material WHERE MNumber = 'Z900'"), deleted ? 0 : 1);
        QCOMPARE(count("SELECT COUNT(*) FROM Gy_UnitConver WHERE mnumber = 'Z900'"), deleted ? 0 : 1);
        QCOMPARE(count("SELECT COUNT(*) FROM Dev_LubricateCord WHERE LubricateCode = 'Z900'"), deleted ? 0 : 1);
        QCOMPARE(w.list->rowCount(), deleted ? 0 : 1);
        QCOMPARE(w.list->lblNum->text(), deleted ? QString() : QStringLiteral("共有记录: 1 条"));

        conn->exec("DELETE FROM Kf_StartSub");
        conn->exec("DELETE FROM KF_StartMain");
        conn->exec("DELETE FROM YW_printGD");
        conn->exec("DELETE FROM Dev_LubricateCord");
        conn->exec("DELETE FROM Gy_UnitConver");
        conn->exec("DELETE FROM Gy_Material WHERE MNumber = 'Z900'");
        if (setup == QLatin1String("noright"))
            test::Installation::grantRight(*conn, QStringLiteral("01"), QStringLiteral("Gy_material_Edit"));
    }

    // The work-order lookup: nothing until "查询", then the work orders in
    // number order under the date range and the name conditions; a choice
    // hands number and product name back, "退出" hands nothing back.
    void workOrderLookup()
    {
        const struct
        {
            const char* scdh;
            const char* kdrq;
            const char* khmc;
            const char* yjmc;
            const char* jbr;
            // Three quantities that the lookup shows as one sum, an empty one counting as nothing:
            // 1000 and 200 give 1200 for GD0003, and 7.5 and 0 give 7.5 for GD0002. The orders are
            // also stored out of sequence, so the list must sort them by number itself.
            QVariant yjsl, yjsla, yjslb;
        } orders[] = {{"GD0003", "2024-03-05 15:30:00", "星光出版社", "画册", "王小明", 1000, 200, QVariant()},
                      {"GD0001", "2024-03-01 00:00:00", "月亮印务", "说明书", "王小", 500, QVariant(), QVariant()},
                      {"GD0002", "2024-03-10 00:00:00", "星光 \"出版\" 社", "封套'A'", "李四", QVariant(), 7.5, 0}};
        for (const auto& o : orders)
            conn->exec("INSERT INTO YW_printGD (scdh, kdrq, khmc, yjmc, jbr, zdr, yjsl, yjsla, yjslb) "
                       "VALUES (?, ?, ?, ?, ?, '张三', ?, ?, ?)",
                       {QString::fromLatin1(o.scdh),
                        QDateTime::fromString(QString::fromLatin1(o.kdrq), "yyyy-MM-dd hh:mm:ss"),
                        QString::fromUtf8(o.khmc), QString::fromUtf8(o.yjmc), QString::fromUtf8(o.jbr), o.yjsl, o.yjsla,
                        o.yjslb});
        OrderPicker f(*frame, OrderPickerOptions::materialCardWorkOrders());
        f.show();
        QCOMPARE(f.CzxsGrid->rows(), f.CzxsGrid->fixedRows());
        // The whole toolbar is shown in its order; a key that does not act here does nothing.
        QStringList shown;
        for (QAction* a : f.SzToolbar->actions())
            if (!a->isSeparator() && a->isVisible())
                shown << a->text();
        QCOMPARE(shown,
                 (QStringList {"设置", "打印", "预览", "确定", "修改", "删除", "审核", "弃审", "结算", "查询", "刷新",
                               "帮助", "退出"}));
        // These ten and the three that act here, "zj", "cx" and "fh", make up the thirteen keys of
        // the toolbar. Pressed before the first query, none of them may close the window or bring
        // in rows.
        for (const char* inert : {"ymsz", "dy", "yl", "xg", "sc", "sh", "qs", "jqjs", "sx", "bz"}) {
            f.key(QString::fromLatin1(inert))->trigger();
            QVERIFY(f.isVisible());
            QCOMPARE(f.CzxsGrid->rows(), f.CzxsGrid->fixedRows());
        }
        auto found = [&f] {
            QStringList out;
            for (int r = f.CzxsGrid->fixedRows(); r < f.CzxsGrid->rows(); ++r)
                out << f.CzxsGrid->textMatrix(r, f.CzxsGrid->findColumn("001"));
            return out;
        };
        // The last day counts in full: GD0003 is dated 15:30 on 2024-03-05 and is found with that
        // day as the end, which a comparison with midnight would miss. The quoted customer text
        // finds only GD0002, as the name of GD0003 has no quotes, and "%" finds nothing because it
        // is no wildcard.
        const struct
        {
            const char* first;
            const char* last;
            const char* salesman;
            const char* customer;
            QStringList found;
        } queries[] = {{"", "", "", "", {"GD0001", "GD0002", "GD0003"}},
                       {"2024-03-05", "", "", "", {"GD0002", "GD0003"}},
                       {"", "2024-03-05", "", "", {"GD0001", "GD0003"}},   // 15:30 on the last day counts
                       {"2024-03-02", "2024-03-09", "", "", {"GD0003"}},
                       {"", "", "王小", "", {"GD0001", "GD0003"}},   // contains: 王小明 too
                       {"", "", "", "\"出版\"", {"GD0002"}},
                       {"", "", "%", "", {}}};
        for (const auto& q : queries) {
            // All four boxes are set on each pass, empty ones included, so that no condition is
            // left over from the query before.
            f.LrText[0]->setText(QString::fromLatin1(q.first));
            f.LrText[1]->setText(QString::fromLatin1(q.last));
            f.LrText[3]->setText(QString::fromUtf8(q.salesman));
            f.LrText[5]->setText(QString::fromUtf8(q.customer));
            f.key("cx")->trigger();
            QCOMPARE(found(), q.found);
        }
        // The last query left "%" in the salesman box and found nothing. That all three orders
        // come back after this click shows that the conditions were emptied.
        f.Command1->click();
        f.key("cx")->trigger();
        QCOMPARE(found(), (QStringList {"GD0001", "GD0002", "GD0003"}));
        test::shot(f, QStringLiteral("material_workorder_lookup"));
        const int quantity = f.CzxsGrid->findColumn("006");
        QCOMPARE(f.CzxsGrid->textMatrix(f.CzxsGrid->fixedRows() + 2, quantity), QStringLiteral("1200"));
        QCOMPARE(f.CzxsGrid->textMatrix(f.CzxsGrid->fixedRows() + 1, quantity), QStringLiteral("7.5"));
        QCOMPARE(f.CzxsGrid->textMatrix(f.CzxsGrid->fixedRows() + 2, f.CzxsGrid->findColumn("002")),
                 QStringLiteral("2024-03-05 15:30:00"));
        // These columns are checked by position, the next one by its key; position and key are
        // different things in this grid, so the numbers are not to be read as "007" and so on.
        for (int col : {7, 8, 9, 10, 11, 12, 17, 18})
            QVERIFY(f.CzxsGrid->colHidden(col));
        QVERIFY(!f.CzxsGrid->colHidden(f.CzxsGrid->findColumn("012")));

        f.CzxsGrid->select(f.CzxsGrid->fixedRows() + 1, 1);
        f.key("zj")->trigger();
        QVERIFY(!f.isVisible());
        // The window only hides after a choice, so the result can still be read from it. The rows
        // stay as well, as the second showing below proves.
        QCOMPARE(f.picked()->number, QStringLiteral("GD0002"));
        QCOMPARE(f.picked()->product, QStringLiteral("封套'A'"));
        // Shown again: conditions and rows as left; "退出" gives nothing back.
        f.show();
        QCOMPARE(found().size(), 3);
        f.key("fh")->trigger();
        QVERIFY(!f.isVisible());
        // Leaving without a choice also drops the GD0002 picked earlier, so a caller cannot take
        // an old choice for a new one. Unlike a choice, it empties the rows too.
        QVERIFY(!f.picked());
        QCOMPARE(f.CzxsGrid->rows(), f.CzxsGrid->fixedRows());
        conn->exec("DELETE FROM YW_printGD");
    }
};

// The test class with its Q_OBJECT is declared in this .cpp and not in a header, so the code that
// moc generates for it has to be included below; without that the program does not link.
QTEST_MAIN(TstGyMaterial)
#include "tst_gy_material.moc"
