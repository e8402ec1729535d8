// The material card driven as a user drives it, on a fresh account set: a
// new material, its change, the refusals of the save, a material in use with
// stock on hand, auxiliary units edited on the grid, the picture, the
// business library's card writing the same table, the edit right a change
// needs, and two workstations saving one new number at once.

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include "common/forms/controls/ftextbox.h"
#include "common/forms/controls/look_picture.h"
#include "common/forms/frame/library_frame.h"
#include "common/documents/stock/unit_conversions.h"
#include "common/windows/materialcard/gy_material_set.h"
#include "libs/business/material_card.h"
#include "libs/business/yw_public.h"
#include "platform/compat/numbers.h"
#include "platform/compat/twips.h"
#include "platform/db/connection.h"
#include "platform/dialogs/dialog_test.h"
#include "tests/support/card_test.h"
#include "tests/support/installation.h"
#include "tests/support/worker_main.h"
#include "tests/support/typing.h"

#include <cstdio>

using namespace qorv;
using namespace qorv::rootvale;

namespace {

void type(Gy_MaterialSet& w, int box, const QString& text) { test::typeInCard(w, box, text); }

// Presses Save; `expect` must come (none when empty).
void save(Gy_MaterialSet& w, const QString& expect)
{
    TestDialogScript script;
    if (!expect.isEmpty())
        script.message(expect);
    w.key(QStringLiteral("bc"))->trigger();
}

// A material that passes every check: main unit, a last-level class and a warehouse typed by code.
void fillValid(Gy_MaterialSet& w, const QString& number, const QString& name = QStringLiteral("铜版纸"))
{
    type(w, 0, number);
    type(w, 1, name);
    type(w, 2, QStringLiteral("787*1092"));
    type(w, 3, QStringLiteral("01"));
    type(w, 11, QStringLiteral("0101"));
    type(w, 12, QStringLiteral("01"));
}

// Types `text` into a unit-grid cell through the grid's editor; false when the cell's check kept it open.
bool typeCell(Gy_MaterialSet& w, int row, const QString& code, const QString& text)
{
    Grid* g = w.WglrGrid;
    g->select(row, w.unitColumn(code));
    g->editCell();
    if (!g->isEditing())
        return false;
    g->setEditText(text);
    return g->finishEditing();
}

QString unitText(Gy_MaterialSet& w, int row, const QString& code)
{
    return w.WglrGrid->textMatrix(row, w.unitColumn(code));
}

// A workstation of its own: "--worker <number> <name> <go-file>". It opens
// the card for a new material, fills it in with its own name, model and plan
// price, waits until the go-file exists, saves and prints the message the
// save showed.
int worker(const QStringList& args)
{
    if (args.size() != 3)
        return 2;
    LibraryFrame frame(LibraryProfile::of(Library::Rootvale));
    QString error;
    if (!frame.InitLibrary(&error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 3;
    }
    Gy_MaterialSet w(frame);
    w.show();
    fillValid(w, args.at(0), args.at(1));
    type(w, 2, args.at(1));
    type(w, 17, QString::number(args.at(1).size()));
    w.Lrcheck[20]->setChecked(true);   // with its lubrication record
    test::waitForGo(args.at(2), 200);
    DialogScript script;
    script.message(QString());
    w.key(QStringLiteral("bc"))->trigger();
    std::printf("%s\n", qPrintable(script.messages().join(QLatin1Char('|'))));
    return 0;
}

}   // namespace

class TstGyMaterialSet : public QObject, public test::BaseWindowFixture
{
    Q_OBJECT

    QTemporaryDir files;

    QString value(const QString& column, const QString& number)
    {
        return conn->scalar(QStringLiteral("SELECT %1 FROM Gy_Material WHERE MNumber = ?").arg(column), {number})
            .toString()
            .trimmed();
    }

private slots:
    void initTestCase()
    {
        openRootvale(QStringLiteral("DBMAT"), {QStringLiteral("Gy_Material"), QStringLiteral("Gy_Material_Edit")},
                     [](Connection& c) {
                         c.exec("INSERT INTO Gy_UnitSet (UnitCode, UnitName) VALUES ('01', '张'), ('02', '令'), "
                                "('03', '箱')");
                         c.exec(
                             "INSERT INTO Kf_InvSort (InvSortCode, InvSortName, ParentCode, EndFlag) VALUES "
                             "('01', '纸张', '', '0'), ('0101', '铜版纸', '01', '1'), ('0102', '胶版纸', '01', '1')");
                         c.exec("INSERT INTO Gy_Warehouse (WhCode, WhName) VALUES ('01', '纸张库')");
                         c.exec("INSERT INTO Gy_Supplier (SupplierCode, SupplierName) VALUES ('S1', '金光纸业')");
                     });
    }
    void cleanupTestCase() { closeRootvale(); }
    void init()
    {
        for (const char* t : {"Kf_NowQuan", "Gy_UnitConver", "Dev_LubricateCord", "Gy_Material"})
            conn->exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
    }

    // A new material is stored with the card's values and the card empties
    // itself; opened again it shows them and takes a change.
    // The flags each library's card shows: the base data card shows the lubricant flag and
    // keeps the auxiliary-unit flag out of sight; the order and production cards show neither.
    void checkBoxesShownAsTheirCardHasThem_data()
    {
        QTest::addColumn<int>("library");
        QTest::addColumn<bool>("lubricantShown");
        QTest::newRow("base data") << int(Library::Rootvale) << true;
        QTest::newRow("orders") << int(Library::Ordervale) << false;
        QTest::newRow("production") << int(Library::Millvale) << false;
    }
    void checkBoxesShownAsTheirCardHasThem()
    {
        QFETCH(int, library);
        QFETCH(bool, lubricantShown);
        Gy_MaterialSet w(*frame, MaterialCardOptions::forLibrary(Library(library)), QStringLiteral("1"), QString());
        w.show();
        QCOMPARE(w.Lrcheck[20]->isVisibleTo(&w), lubricantShown);
        for (int hidden : {4, 8, 12, 13, 14, 16})
            QVERIFY2(!w.Lrcheck[hidden]->isVisibleTo(&w), qPrintable(QString::number(hidden)));
        for (int shown : {0, 1, 2, 3, 5, 6, 7, 10, 11, 15, 17, 18, 19})
            QVERIFY2(w.Lrcheck[shown]->isVisibleTo(&w), qPrintable(QString::number(shown)));
    }

    void createAndChange()
    {
        {
            Gy_MaterialSet w(*frame);
            w.show();
            QCOMPARE(w.windowTitle(), QStringLiteral("物料档案"));
            QCOMPARE(w.card.text(5), QStringLiteral("1"));
            QCOMPARE(w.card.text(9), QStringLiteral("1"));
            QCOMPARE(w.card.text(13), QStringLiteral("17"));
            QCOMPARE(w.Lrcomb[3]->currentText(), QStringLiteral("弱检验"));
            QVERIFY(!w.key(QStringLiteral("next"))->isEnabled());
            QVERIFY(!w.key(QStringLiteral("xg"))->isEnabled());
            QVERIFY(!w.LrText[55]->Enabled());
            fillValid(w, QStringLiteral("M001"));
            type(w, 17, QStringLiteral("12.5"));
            type(w, 58, QStringLiteral("12.5"));
            w.Lrcheck[0]->setChecked(true);
            w.Lrcheck[6]->setChecked(true);   // shelf life takes batches with it
            QVERIFY(w.Lrcheck[7]->isChecked());
            w.Lrcheck[7]->setChecked(false);   // and keeps them
            QVERIFY(w.Lrcheck[7]->isChecked());
            w.Lrcheck[20]->setChecked(true);
            save(w, QStringLiteral("保存成功!"));
            QVERIFY(w.card.text(0).isEmpty());
            QCOMPARE(w.MaterialEditMode, QStringLiteral("1"));
        }
        QCOMPARE(value("MName", "M001"), QStringLiteral("铜版纸"));
        QCOMPARE(value("primaryunit", "M001"), QStringLiteral("01"));
        QCOMPARE(value("primaryunitname", "M001"), QStringLiteral("张"));
        QCOMPARE(value("purunit", "M001"), QStringLiteral("01"));
        QCOMPARE(value("saleunitname", "M001"), QStringLiteral("张"));
        QCOMPARE(value("invsortcode", "M001"), QStringLiteral("0101"));
        QCOMPARE(value("pursortcode", "M001"), QStringLiteral("0101"));
        QCOMPARE(value("whcode", "M001"), QStringLiteral("01"));
        QCOMPARE(Val(value("cess", "M001")), 17.0);
        QCOMPARE(Val(value("planprice", "M001")), 12.5);
        QCOMPARE(Val(value("Chroma", "M001")), 0.125);
        QCOMPARE(value("checktype", "M001"), QStringLiteral("1"));
        QCOMPARE(value("cpncdypd", "M001"), QStringLiteral("b"));
        QCOMPARE(value("ispcgl", "M001"), QStringLiteral("1"));
        QVERIFY(conn->scalar("SELECT whcode FROM Gy_Material WHERE MNumber = 'M001'").isValid());
        QCOMPARE(count("SELECT COUNT(*) FROM Dev_LubricateCord WHERE LubricateCode = 'M001'"), 1);

        Gy_MaterialSet w(*frame, QStringLiteral("2"), QStringLiteral("M001"));
        w.show();
        QCOMPARE(w.card.text(1), QStringLiteral("铜版纸"));
        QCOMPARE(w.card.text(3), QStringLiteral("张"));
        QCOMPARE(w.card.tag(3), QStringLiteral("01"));
        QCOMPARE(w.card.text(11), QStringLiteral("铜版纸"));
        QCOMPARE(w.card.text(12), QStringLiteral("纸张库"));
        QCOMPARE(w.card.text(17), QStringLiteral("12.5"));
        QCOMPARE(w.card.text(58), QStringLiteral("12.5000"));
        QVERIFY(w.card.text(18).isEmpty());   // a stored zero shows empty
        QVERIFY(w.Lrcheck[0]->isChecked());
        QVERIFY(!w.lblMsg->isVisibleTo(&w));
        QVERIFY(w.LrText[3]->Enabled());
        QVERIFY(w.key(QStringLiteral("next"))->isEnabled());
        type(w, 1, QStringLiteral("铜版纸A"));
        w.Lrcheck[20]->setChecked(false);
        save(w, QStringLiteral("修改成功!"));
        QCOMPARE(value("MName", "M001"), QStringLiteral("铜版纸A"));
        QCOMPARE(count("SELECT COUNT(*) FROM Dev_LubricateCord"), 0);
        test::shot(w, QStringLiteral("gy_material_set"));
    }

    // A stored material with every column the card shows or keeps, opened as the list opens
    // it: saved untouched it keeps every column (a shelf life of a year and a half stays one)
    // but the two sales accounts, which every save empties, and the standard gas output,
    // which the card writes from a box it never fills. A change of name and plan price then
    // writes those alone.
    void storedMaterialSavedAgain()
    {
        conn->exec("INSERT INTO Gy_Customer (CusCode, CusName) VALUES ('C1', ?)", {QStringLiteral("甲公司")});
        conn->exec(
            "INSERT INTO Gy_Material (MNumber, MName, model, primaryunit, primaryunitname, purunit, purunitname, "
            "purinvcon1, purinvcon2, saleunit, saleunitname, saleinvcon1, saleinvcon2, pursortcode, invsortcode, "
            "whcode, cess, caizhi, consultcost, consultprice, lowprice, newincost, newoutcost, highprice, "
            "highstorage, NowStorage, lowstorage, safequan, overpurstandard, planprice, advcourse, batch, checktype, "
            "unitweight, unitbulk, barcode, lowlevel, partno, drawingno, AfterProduceLayTime, FixedAheadTime, "
            "CheckAheadTime, AlterableAheadTime, SumAheadTime, issale, ispurchase, isproduce, isuse, isbzqgl, "
            "ispcgl, ischeck, IsMRP, IsPlan, IsDgtMnumber, batchmeas, abcsort, propertyid, OrderType, BatchAdd, "
            "LowNum, DgtSupplierCode, Customer, Proportion, Chroma, Safety, ExpireYear, ExpireMonth, ExpireDay, "
            "StandardPGas, SellAccCode, SellTaxAccCode, cpncdypd, avgpurprice, PurAccCode, PurTaxAccCode, "
            "colligatestorage, allocatestorage, usestorage, speakquan, waitaccpetquan) VALUES ('M7', ?, "
            "'787*1092', '01', ?, '02', ?, 500, 1, '01', ?, 1, 1, '0101', '0101', '01', 13, ?, 4.5, 6.5, 5, 4.25, "
            "4.75, 7, 900, 120, 10, 20, 30, 5.5, 3, 100, 2, 0.25, 0.5, '690123', 'L1', 'P-7', 'D-7', 1, 2, 3, 4, "
            "10, 1, 1, 0, 1, 1, 1, 1, 1, 1, 1, 1, 'B', 'P', 1, 50, 20, 'S1', 'C1', 0.8, 0.125, 1.2, 1.5, 6, 15, "
            "2.5, '6001', '6002', 'b', 4.6, '1403', '2221', 130, 12, 8, 6, 4)",
            {QStringLiteral("铜版纸"), QStringLiteral("张"), QStringLiteral("令"), QStringLiteral("张"),
             QStringLiteral("木浆")});
        const QString row = QStringLiteral("SELECT * FROM Gy_Material WHERE MNumber = 'M7'");
        const QStringList before = test::storedColumns(*conn, row);
        {
            Gy_MaterialSet w(*frame, QStringLiteral("2"), QStringLiteral("M7"));
            w.show();
            QCOMPARE(w.card.text(62), QStringLiteral("1.5"));
            save(w, QStringLiteral("修改成功!"));
        }
        QCOMPARE(test::storedColumns(*conn, row),
                 test::withColumns(before, {"SellAccCode=", "SellTaxAccCode=", "StandardPGas=0"}));

        const QStringList untouched = test::storedColumns(*conn, row);
        {
            Gy_MaterialSet w(*frame, QStringLiteral("2"), QStringLiteral("M7"));
            w.show();
            type(w, 1, QStringLiteral("铜版纸B"));
            type(w, 17, QStringLiteral("6.25"));
            save(w, QStringLiteral("修改成功!"));
        }
        QCOMPARE(test::storedColumns(*conn, row), test::withColumns(untouched, {"MName=铜版纸B", "planprice=6.25"}));
        conn->exec("DELETE FROM Gy_Customer");
    }

    // A product material numbered by year, month and serial as the work orders' audit gave it
    // keeps its number when its card is changed; a new card may not take such a number.
    void suiteNumberKept()
    {
        conn->exec("INSERT INTO Gy_Material (MNumber, MName, model, invsortcode, primaryunit, primaryunitname, "
                   "purunit, purunitname, saleunit, saleunitname, purinvcon1, purinvcon2, saleinvcon1, saleinvcon2, "
                   "cess, issale, isproduce, gdh) VALUES ('2031070001', ?, 'A4', '0101', '01', ?, '01', ?, '01', ?, "
                   "1, 1, 1, 1, 17, 1, 1, 'GD1')",
                   {QStringLiteral("画册甲"), QStringLiteral("张"), QStringLiteral("张"), QStringLiteral("张")});
        Gy_MaterialSet w(*frame, QStringLiteral("2"), QStringLiteral("2031070001"));
        w.show();
        QCOMPARE(w.card.text(0), QStringLiteral("2031070001"));
        type(w, 2, QStringLiteral("A3"));
        save(w, QStringLiteral("修改成功!"));
        QCOMPARE(value("model", "2031070001"), QStringLiteral("A3"));
    }

    // The picture page's controls stand where the card's design puts them (twips within the
    // page), the auxiliary units below what the page shows.
    void picturePagePlaces_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QRect>("twips");
        QTest::newRow("picture") << QStringLiteral("Image1") << QRect(2520, 720, 3375, 2895);
        QTest::newRow("add") << QStringLiteral("cmdADDPHO") << QRect(2280, 4560, 1215, 375);
        QTest::newRow("clear") << QStringLiteral("cmdClear") << QRect(3720, 4560, 1215, 375);
        QTest::newRow("look") << QStringLiteral("cmdLook") << QRect(5160, 4560, 1215, 375);
        QTest::newRow("divider") << QStringLiteral("Frame1") << QRect(0, 4320, 8175, 135);
    }
    void picturePagePlaces()
    {
        QFETCH(QString, control);
        QFETCH(QRect, twips);
        Gy_MaterialSet w(*frame);
        w.show();
        w.SSTab1->setCurrentIndex(2);
        QCoreApplication::processEvents();
        QWidget* page = w.SSTab1->widget(2);
        auto* c = page->findChild<QWidget*>(control);
        QVERIFY(c);
        QCOMPARE(c->parentWidget(), page);
        const auto px = [](int t) { return twipsToPixels(t); };
        QCOMPARE(c->geometry(), QRect(px(twips.x()), px(twips.y()), px(twips.width()), px(twips.height())));
        QWidget* units = page->findChild<QWidget*>(QStringLiteral("Picture1"));
        QVERIFY(units && units->y() >= page->height());
    }

    void refusals_data()
    {
        QTest::addColumn<int>("what");
        QTest::addColumn<QString>("message");
        QTest::newRow("empty name") << 0 << QStringLiteral("物料名称不能为空!");
        QTest::newRow("number taken") << 1 << QStringLiteral("物料编码重复!");
        QTest::newRow("same description") << 2 << QStringLiteral("存在 物料名称、物料分类、计量单位 重复的物料!");
        QTest::newRow("class with sub-classes") << 3 << QStringLiteral("物料分类必须是末级分类编码!");
        QTest::newRow("held without supplier")
            << 4 << QStringLiteral("选择【代储物料】属性,必须同时选择【代储物料供应商】!");
        QTest::newRow("lowest above highest") << 5 << QStringLiteral("最高库存不可小于最低库存!");
        QTest::newRow("dated number") << 6 << QStringLiteral("该物料编码格式不允许，请重新编码!");
        QTest::newRow("unknown unit") << 7 << QStringLiteral("计量单位不存在!");
        QTest::newRow("units flag without rows")
            << 8 << QStringLiteral("此物料选择了【启用辅计量单位】属性，却没有设置辅计量单位!");
    }
    // Each refusal names its reason and writes nothing.
    void refusals()
    {
        QFETCH(int, what);
        QFETCH(QString, message);
        conn->exec("INSERT INTO Gy_Material (MNumber, MName, model, invsortcode, primaryunitname) "
                   "VALUES ('OLD', '胶版纸', '880*1230', '0101', '张')");
        Gy_MaterialSet w(*frame);
        w.show();
        fillValid(w, QStringLiteral("M002"));
        switch (what) {
        case 0: type(w, 1, QString()); break;
        case 1: type(w, 0, QStringLiteral("OLD")); break;
        case 2:
            type(w, 1, QStringLiteral("胶版纸"));
            type(w, 2, QStringLiteral("880*1230"));
            break;
        case 3: type(w, 11, QStringLiteral("01")); break;
        case 4: w.Lrcheck[19]->setChecked(true); break;
        case 5: type(w, 25, QStringLiteral("10")); break;
        case 6: type(w, 0, QStringLiteral("2010010001")); break;
        case 7: type(w, 3, QStringLiteral("99")); break;
        case 8: w.Lrcheck[12]->setChecked(true); break;
        }
        const int before = count("SELECT COUNT(*) FROM Gy_Material");
        save(w, message);
        QCOMPARE(count("SELECT COUNT(*) FROM Gy_Material"), before);
        if (what == 5)
            QCOMPARE(w.SSTab1->currentIndex(), 1);
        if (what == 8)
            QCOMPARE(w.SSTab1->currentIndex(), 2);
        // A number whose year or month is out of the refused form passes.
        if (what == 6) {
            type(w, 0, QStringLiteral("2050010001"));
            save(w, QStringLiteral("保存成功!"));
        }
    }

    // With stock on hand the material is in use: the locked fields are
    // disabled, and a save that would switch its unit, batch or shelf-life
    // management is refused; other changes are stored.
    void stockOnHand()
    {
        conn->exec("INSERT INTO Gy_Material (MNumber, MName, model, primaryunit, primaryunitname, invsortcode) "
                   "VALUES ('M010', '白卡纸', '', '01', '张', '0101')");
        conn->exec("INSERT INTO Kf_NowQuan (MNumber, WhCode, EndQuan) VALUES ('M010', '01', 5)");
        Gy_MaterialSet w(*frame, QStringLiteral("2"), QStringLiteral("M010"));
        w.show();
        QVERIFY(w.lblMsg->isVisibleTo(&w));
        QVERIFY(!w.LrText[3]->Enabled());
        QVERIFY(!w.Lrcheck[7]->isEnabled());
        QVERIFY(w.LrText[1]->Enabled());

        w.Lrcheck[7]->setChecked(true);   // as if the lock were got round
        save(w, QStringLiteral("此物料已有现存量,不能更改【批次管理】属性!"));
        QCOMPARE(value("ispcgl", "M010"), QStringLiteral("0"));
        w.Lrcheck[7]->setChecked(false);
        w.card.setText(3, QStringLiteral("令"));
        w.card.setTag(3, QStringLiteral("02"));
        save(w, QStringLiteral("此物料已有现存量,不能修改【主计量单位】!"));
        QCOMPARE(value("primaryunit", "M010"), QStringLiteral("01"));
        w.card.setText(3, QStringLiteral("张"));
        w.card.setTag(3, QStringLiteral("01"));
        type(w, 1, QStringLiteral("白卡纸350g"));
        save(w, QStringLiteral("修改成功!"));
        QCOMPARE(value("MName", "M010"), QStringLiteral("白卡纸350g"));

        // A stock document's line refers to it: in use without stock as well.
        conn->exec("DELETE FROM Kf_NowQuan");
        conn->exec("INSERT INTO Gy_InOutMain (InOutMainID, BillCode) VALUES (1, '1201')");
        conn->exec("INSERT INTO Gy_InOutSub (InOutSubID, InOutMainID, MNumber) VALUES (1, 1, 'M010')");
        {
            Gy_MaterialSet used(*frame, QStringLiteral("2"), QStringLiteral("M010"));
            QVERIFY(used.lblMsg->isVisibleTo(&used));
            QVERIFY(!used.LrText[3]->Enabled());
        }
        QCOMPARE(count("SELECT COUNT(*) FROM Gy_Material WHERE MNumber = 'M010'"), 1);
        conn->exec("DELETE FROM Gy_InOutSub");
        conn->exec("DELETE FROM Gy_InOutMain");

        // Without stock the same switch is stored.
        conn->exec("DELETE FROM Kf_NowQuan");
        Gy_MaterialSet again(*frame, QStringLiteral("2"), QStringLiteral("M010"));
        QVERIFY(!again.lblMsg->isVisibleTo(&again));
        again.Lrcheck[7]->setChecked(true);
        save(again, QStringLiteral("修改成功!"));
        QCOMPARE(value("ispcgl", "M010"), QStringLiteral("1"));
    }

    // Changing a stored material needs the edit right: without it the card
    // shows the material with Save and the units' Save disabled and neither
    // writes; a new material is saved either way.
    void editNeedsTheRight_data()
    {
        QTest::addColumn<bool>("right");
        QTest::addColumn<QString>("mode");
        QTest::addColumn<bool>("canSave");
        QTest::newRow("stored, with the right") << true << "2" << true;
        QTest::newRow("stored, without it") << false << "2" << false;
        QTest::newRow("new, without it") << false << "1" << true;
    }
    void editNeedsTheRight()
    {
        QFETCH(bool, right);
        QFETCH(QString, mode);
        QFETCH(bool, canSave);
        conn->exec("INSERT INTO Gy_Material (MNumber, MName, model, primaryunit, primaryunitname, invsortcode, "
                   "whcode, IsAssiUnit) VALUES ('M030', '白卡纸', '', '01', '张', '0101', '01', 1)");
        conn->exec("INSERT INTO Gy_UnitConver (mnumber, AssiUnitCode, AssiUnitName, ConverRate1, ConverRate2, "
                   "DefaultFlag) VALUES ('M030', '02', '令', 500, 1, 1)");
        if (!right)
            conn->exec("DELETE FROM Sys_RoleFunction WHERE FunctionCode = 'Gy_Material_Edit'");
        Gy_MaterialSet w(*frame, mode, QStringLiteral("M030"));
        if (!right)
            test::Installation::grantRight(*conn, QStringLiteral("01"), QStringLiteral("Gy_Material_Edit"));
        w.show();
        QCOMPARE(w.key(QStringLiteral("bc"))->isEnabled(), canSave);
        QCOMPARE(w.cmdUnitSave[0]->isEnabled(), canSave);
        if (mode == QLatin1String("1")) {
            fillValid(w, QStringLiteral("M031"));
            save(w, QStringLiteral("保存成功!"));
            QCOMPARE(count("SELECT COUNT(*) FROM Gy_Material WHERE MNumber = 'M031'"), 1);
            return;
        }
        // Stepping to another material keeps the state.
        w.key(QStringLiteral("first"))->trigger();
        QCOMPARE(w.key(QStringLiteral("bc"))->isEnabled(), canSave);
        type(w, 1, QStringLiteral("白卡纸A"));
        w.WglrGrid->setTextMatrix(w.WglrGrid->fixedRows(), w.unitColumn(QStringLiteral("007")), QStringLiteral("600"));
        {
            TestDialogScript script;
            if (canSave)
                script.message(QStringLiteral("保存完毕!"));
            w.cmdUnitSave[0]->click();
            if (!canSave)
                w.SaveUnitRowsNow();   // as the button would, were it reached another way
        }
        QCOMPARE(count("SELECT ConverRate1 FROM Gy_UnitConver WHERE mnumber = 'M030'"), canSave ? 600 : 500);
        save(w, canSave ? QStringLiteral("修改成功!") : QString());
        QCOMPARE(value("MName", "M030"), canSave ? QStringLiteral("白卡纸A") : QStringLiteral("白卡纸"));
    }

    // Two workstations save the same new number at once: one material is
    // stored whole, with the values of one card only, and the other save is
    // refused with the duplicate-number message and writes nothing.
    void twoClerksOneNumber()
    {
        QTemporaryDir dir;
        for (int round = 0; round < 3; ++round) {
            const QString number = QStringLiteral("R%1").arg(round);
            const QString go = dir.filePath(QStringLiteral("go%1").arg(round));
            const QStringList names {QStringLiteral("甲纸%1").arg(round), QStringLiteral("乙种纸张%1").arg(round)};
            QList<QStringList> workers;
            for (const QString& name : names)
                workers << QStringList {"--worker", number, name, go};
            QStringList outcomes;
            if (!test::raceWorkers(workers, go, outcomes))
                return;
            QStringList sorted = outcomes;
            sorted.sort();
            QCOMPARE(sorted, (QStringList {QStringLiteral("保存成功!"), QStringLiteral("物料编码重复!")}));
            const QString winner = names.at(outcomes.indexOf(QStringLiteral("保存成功!")));
            QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM Gy_Material WHERE MNumber = '%1'").arg(number)), 1);
            QCOMPARE(value("MName", number), winner);
            QCOMPARE(value("model", number), winner);
            QCOMPARE(Val(value("planprice", number)), double(winner.size()));
            QCOMPARE(
                count(QStringLiteral("SELECT COUNT(*) FROM Dev_LubricateCord WHERE LubricateCode = '%1'").arg(number)),
                1);
        }
    }

    // The card steps through every material in number order; a work order
    // named on the card produces the material, which is in use from then on.
    void navigationAndWorkOrder()
    {
        for (const char* n : {"0100", "0199", "A1", "A2", "A3"})
            conn->exec("INSERT INTO Gy_Material (MNumber, MName, model, primaryunit, primaryunitname, invsortcode) "
                       "VALUES (?, ?, '', '01', '张', '0101')",
                       {QString::fromLatin1(n), QStringLiteral("材料") + QString::fromLatin1(n)});
        conn->exec("INSERT INTO YW_printGD (scdh, yjmc) VALUES ('GD001', '画册')");
        Gy_MaterialSet w(*frame, QStringLiteral("2"), QStringLiteral("A2"));
        w.show();
        QStringList shown;
        connect(&w, &Gy_MaterialSet::materialShown, this, [&shown](const QString& n) { shown << n; });
        w.key(QStringLiteral("next"))->trigger();
        w.key(QStringLiteral("next"))->trigger();   // at the last material: nothing
        w.key(QStringLiteral("prev"))->trigger();
        w.key(QStringLiteral("first"))->trigger();
        w.key(QStringLiteral("prev"))->trigger();   // at the first: nothing
        w.key(QStringLiteral("last"))->trigger();
        QCOMPARE(shown, (QStringList {"A3", "A2", "0100", "A3"}));
        QCOMPARE(w.card.text(1), QStringLiteral("材料A3"));

        w.LrTexta->setText(QStringLiteral("GD001"));
        save(w, QStringLiteral("修改成功!"));
        QCOMPARE(conn->scalar("SELECT wlbh FROM YW_printGD WHERE scdh = 'GD001'").toString(), QStringLiteral("A3"));
        QCOMPARE(value("gdh", "A3"), QStringLiteral("GD001"));
        w.key(QStringLiteral("first"))->trigger();
        QVERIFY(!w.lblMsg->isVisibleTo(&w));
        QVERIFY(w.LrTexta->Text().isEmpty());
        w.key(QStringLiteral("last"))->trigger();
        QVERIFY(w.lblMsg->isVisibleTo(&w));   // a work order produces it
        QVERIFY(!w.LrText[3]->Enabled());
        QCOMPARE(w.LrTexta->Text(), QStringLiteral("GD001"));

        // 新增 opens the locked fields again.
        w.key(QStringLiteral("xz"))->trigger();
        QVERIFY(!w.lblMsg->isVisibleTo(&w));
        QVERIFY(w.LrText[3]->Enabled());
        QCOMPARE(w.MaterialEditMode, QStringLiteral("1"));

        // The greatest number of a prefix; a prefix no number starts with shows itself.
        type(w, 0, QStringLiteral("01"));
        {
            TestDialogScript script;
            script.message(QStringLiteral("当前最大号为: 0199"));
            w.KvcommMax_Click();
        }
        type(w, 0, QStringLiteral("ZZ"));
        {
            TestDialogScript script;
            script.message(QStringLiteral("当前最大号为: ZZ"));
            w.KvcommMax_Click();
        }
        conn->exec("UPDATE YW_printGD SET wlbh = NULL");
        conn->exec("DELETE FROM YW_printGD");
    }

    // Typed on the keyboard: a character opens the editor, Enter moves on to
    // the next editable cell without a word about the empty cell it enters;
    // a row left without its required cells says which is missing and keeps
    // the cursor there with the editor open.
    void auxiliaryUnitRowLeftIncomplete()
    {
        Gy_MaterialSet w(*frame);
        w.show();
        fillValid(w, QStringLiteral("M021"));
        w.Lrcheck[12]->setChecked(true);
        w.AddUnitRow();
        w.AddUnitRow();
        CellEditorGrid* g = w.WglrGrid;
        const int r1 = g->fixedRows(), r2 = r1 + 1;
        g->setFocus();
        g->select(r1, w.unitColumn(QStringLiteral("005")));
        QTest::keyClicks(g, QStringLiteral("0"));
        QVERIFY(g->isEditing());
        QLineEdit* e = test::editorBox(g->editWindow());
        QVERIFY(e);
        QTest::keyClick(e, '2');
        {
            // Entering the empty rate cell asks for nothing: no message may come.
            TestDialogScript script;
            QTest::keyClick(e, Qt::Key_Return);
            QTest::qWait(20);
            QVERIFY2(script.finished(), qPrintable(script.report()));
        }
        QCOMPARE(unitText(w, r1, "005"), QStringLiteral("02"));
        QCOMPARE(unitText(w, r1, "006"), QStringLiteral("令"));
        QCOMPARE(g->row(), r1);
        QCOMPARE(g->col(), w.unitColumn(QStringLiteral("007")));
        QVERIFY(!g->isEditing());
        {
            // Opened and left empty with Enter: still nothing.
            TestDialogScript script;
            QTest::keyClick(g, Qt::Key_Space);
            QVERIFY(g->isEditing());
            QTest::keyClick(test::editorBox(g->editWindow()), Qt::Key_Return);
            QTest::qWait(20);
            QVERIFY2(script.finished(), qPrintable(script.report()));
        }
        QCOMPARE(g->col(), w.unitColumn(QStringLiteral("008")));
        g->select(r1, w.unitColumn(QStringLiteral("007")));
        {
            TestDialogScript script;
            script.message(QStringLiteral("换算率分子不能为0!"));
            g->select(r2, w.unitColumn(QStringLiteral("005")));
        }
        QCOMPARE(g->row(), r1);
        QVERIFY(typeCell(w, r1, "007", QStringLiteral("500")));
        QVERIFY(typeCell(w, r1, "008", QStringLiteral("1")));
        g->select(r2, w.unitColumn(QStringLiteral("005")));
        QCOMPARE(g->row(), r2);
        // "删行" takes the incomplete row away without asking for its cells.
        {
            TestDialogScript script;
            script.message(QStringLiteral("确定删除此行?"), kAnswerYes);
            w.DeleteUnitRow();
        }
        QCOMPARE(w.unitRowCount(), 1);
    }

    // Auxiliary units edited on the grid: each cell is checked as it is
    // left, exactly one default is needed, and the rows are stored with the
    // material; their rates convert as the stock routines convert.
    void auxiliaryUnits()
    {
        Gy_MaterialSet w(*frame);
        w.show();
        fillValid(w, QStringLiteral("M020"));
        w.Lrcheck[12]->setChecked(true);
        QVERIFY(w.cmdUnitSave[1]->isEnabled());
        w.AddUnitRow();
        w.AddUnitRow();
        const int r1 = w.WglrGrid->fixedRows(), r2 = r1 + 1;
        QCOMPARE(unitText(w, r1, "001"), QStringLiteral("M020"));
        QVERIFY(typeCell(w, r1, "005", QStringLiteral("02")));
        QCOMPARE(unitText(w, r1, "006"), QStringLiteral("令"));
        {
            TestDialogScript script;
            script.message(QStringLiteral("换算率分子不能为0!"));
            QVERIFY(!typeCell(w, r1, "007", QStringLiteral("0")));
            w.WglrGrid->finishEditing(true);
        }
        QVERIFY(typeCell(w, r1, "007", QStringLiteral("5-00")));   // pasted: the dash goes
        QCOMPARE(unitText(w, r1, "007"), QStringLiteral("500"));
        QVERIFY(typeCell(w, r1, "008", QStringLiteral("1")));
        {
            TestDialogScript script;
            script.message(QStringLiteral("此辅计量单位编码已存在!"));
            QVERIFY(!typeCell(w, r2, "005", QStringLiteral("02")));
            w.WglrGrid->finishEditing(true);
        }
        {
            TestDialogScript script;
            script.message(QStringLiteral("此辅助计量单位编码不存在!"));
            QVERIFY(!typeCell(w, r2, "005", QStringLiteral("77")));
            w.WglrGrid->finishEditing(true);
        }
        QVERIFY(typeCell(w, r2, "005", QStringLiteral("03")));
        QVERIFY(typeCell(w, r2, "007", QStringLiteral("100")));
        QVERIFY(typeCell(w, r2, "008", QStringLiteral("1")));

        // No default yet, then two: refused, nothing stored.
        save(w, QStringLiteral("物料辅助计量单位中,必需有一个是默认值!"));
        w.SetDefaultUnit(r1);
        w.WglrGrid->setTextMatrix(r2, w.unitColumn(QStringLiteral("009")), QStringLiteral("True"));
        save(w, QStringLiteral("物料辅助计量单位中,必需有一个是默认值!"));
        QCOMPARE(count("SELECT COUNT(*) FROM Gy_Material"), 0);
        w.WglrGrid->select(r2, w.unitColumn(QStringLiteral("009")));
        emit w.WglrGrid->dblClick();   // the default moves to row 2
        QCOMPARE(unitText(w, r1, "009"), QStringLiteral("False"));
        QCOMPARE(unitText(w, r2, "009"), QStringLiteral("True"));
        save(w, QStringLiteral("保存成功!"));
        QCOMPARE(count("SELECT COUNT(*) FROM Gy_UnitConver WHERE mnumber = 'M020'"), 2);
        QCOMPARE(count("SELECT COUNT(*) FROM Gy_UnitConver WHERE mnumber = 'M020' AND DefaultFlag = 1 "
                       "AND AssiUnitCode = '03'"),
                 1);
        // 1200 sheets are 2.4 reams; 3 boxes are 300 sheets; the card stored no unit "01".
        const auto reams = auxiliaryUnitRates(*conn, QStringLiteral("M020"), QStringLiteral("02"));
        const auto boxes = auxiliaryUnitRates(*conn, QStringLiteral("M020"), QStringLiteral("03"));
        QVERIFY(reams && boxes);
        QCOMPARE(ConvertByRates(1200, reams->baseUnits, reams->otherUnits, 1).value_or(-1), 2.4);
        QCOMPARE(ConvertByRates(3, boxes->baseUnits, boxes->otherUnits, 0).value_or(-1), 300.0);
        QVERIFY(!auxiliaryUnitRates(*conn, QStringLiteral("M020"), QStringLiteral("01")));

        // Shown again: the rows in unit-code order; a flag without rows is refused for a change too.
        Gy_MaterialSet shown(*frame, QStringLiteral("2"), QStringLiteral("M020"));
        shown.show();
        shown.SSTab1->setCurrentIndex(2);
        test::shot(shown, QStringLiteral("gy_material_set_units"));
        QCOMPARE(shown.unitRowCount(), 2);
        QCOMPARE(unitText(shown, r1, "005"), QStringLiteral("02"));
        QCOMPARE(unitText(shown, r2, "009"), QStringLiteral("True"));
        QCOMPARE(unitText(shown, r1, "007"), QStringLiteral("500"));
        {
            TestDialogScript script;
            script.message(QStringLiteral("确定删除此行?"), kAnswerYes);
            shown.WglrGrid->select(r2, shown.unitColumn(QStringLiteral("005")));
            shown.DeleteUnitRow();
        }
        QCOMPARE(shown.unitRowCount(), 1);
        // The rows rejected (no default left): the material is stored, the rows are not.
        type(shown, 1, QStringLiteral("铜版纸B"));
        {
            TestDialogScript script;
            script.message(QStringLiteral("物料辅助计量单位中,必需有一个是默认值!"));
            shown.key(QStringLiteral("bc"))->trigger();
        }
        QCOMPARE(value("MName", "M020"), QStringLiteral("铜版纸B"));
        QCOMPARE(shown.MaterialEditMode, QStringLiteral("0"));
        QCOMPARE(shown.SSTab1->currentIndex(), 2);
        QCOMPARE(count("SELECT COUNT(*) FROM Gy_UnitConver WHERE mnumber = 'M020'"), 2);
    }

    // A picture is chosen from a file, kept as bytes and stored with the
    // material; a file that is no picture is refused; a cleared picture is
    // stored empty.
    void pictureChosenAndStoredAFileNoPictureKeepingTheEarlierChoice()
    {
        const QString png = files.filePath(QStringLiteral("paper.png"));
        QImage img(40, 30, QImage::Format_RGB32);
        img.fill(Qt::darkCyan);
        for (int x = 0; x < 40; ++x)
            img.setPixel(x, x * 3 / 4, qRgb(255, 200, 0));
        QVERIFY(img.save(png));
        const QString notPicture = files.filePath(QStringLiteral("notes.jpg"));
        {
            QFile f(notPicture);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("no picture here");
        }
        QFile pngFile(png);
        QVERIFY(pngFile.open(QIODevice::ReadOnly));
        const QByteArray bytes = pngFile.readAll();

        Gy_MaterialSet w(*frame);
        w.show();
        fillValid(w, QStringLiteral("M030"));
        {
            TestDialogScript script;
            script.openFile(notPicture).message(QStringLiteral("加载图片失败,请重新加载！"));
            w.cmdADDPHO->click();
        }
        QVERIFY(w.pendingPicture() == Gy_MaterialSet::PictureChoice::None);
        {
            TestDialogScript script;
            script.openFile(png);
            w.cmdADDPHO->click();
        }
        QVERIFY(w.pendingPicture() == Gy_MaterialSet::PictureChoice::Chosen);
        QVERIFY(!w.Image1->pixmap().isNull());
        w.SSTab1->setCurrentIndex(2);
        test::shot(w, QStringLiteral("gy_material_set_picture"));
        save(w, QStringLiteral("保存成功!"));
        QCOMPARE(conn->scalar("SELECT MPicture FROM Gy_Material WHERE MNumber = 'M030'").toByteArray(), bytes);
        QVERIFY(w.Image1->pixmap().isNull());   // the next material starts without one

        Gy_MaterialSet shown(*frame, QStringLiteral("2"), QStringLiteral("M030"));
        QCOMPARE(shown.shownPicture(), bytes);
        {
            TestDialogScript script;
            script.form<LookPicture>([](LookPicture& viewer) { viewer.close(); });
            shown.cmdLook->click();
        }
        shown.cmdClear->click();
        save(shown, QStringLiteral("修改成功!"));
        const QVariant stored = conn->scalar("SELECT MPicture FROM Gy_Material WHERE MNumber = 'M030'");
        QVERIFY(!stored.isNull());
        QVERIFY(stored.toByteArray().isEmpty());
    }

    // The order clerk's card: a cancelled "添加照片" changes nothing, neither the picture chosen
    // before nor a clearing since (it never brings back the file chosen earlier).
    void pictureCancelledOnTheOrderCard()
    {
        const QString png = files.filePath(QStringLiteral("earlier.png"));
        QImage img(20, 20, QImage::Format_RGB32);
        img.fill(Qt::green);
        QVERIFY(img.save(png));
        Gy_MaterialSet w(*frame, MaterialCardOptions::forLibrary(Library::Ordervale), QStringLiteral("1"), QString());
        w.show();
        const auto add = [&](const QString& path) {
            TestDialogScript script;
            script.openFile(path);
            w.cmdADDPHO->click();
            QVERIFY2(script.finished(), qPrintable(script.report()));
        };
        add(png);
        QVERIFY(w.pendingPicture() == Gy_MaterialSet::PictureChoice::Chosen);
        add(QString());   // cancelled: the choice stands
        QVERIFY(w.pendingPicture() == Gy_MaterialSet::PictureChoice::Chosen);
        QVERIFY(!w.Image1->pixmap().isNull());
        w.cmdClear->click();
        add(QString());   // cancelled after the clearing: still cleared
        QVERIFY(w.pendingPicture() == Gy_MaterialSet::PictureChoice::Clear);
        QVERIFY(w.Image1->pixmap().isNull());
    }

    // The chosen file is read by the save: a file changed since it was chosen is stored as it is
    // then; a file gone by then is said under "写图像数据出错!" and the material is saved without
    // a picture.
    void pictureReadAtTheSave()
    {
        const QString png = files.filePath(QStringLiteral("chosen.png"));
        const auto write = [&](Qt::GlobalColor colour) {
            QImage img(20, 20, QImage::Format_RGB32);
            img.fill(colour);
            QVERIFY(img.save(png));
        };
        const auto choose = [&](Gy_MaterialSet& w) {
            TestDialogScript script;
            script.openFile(png);
            w.cmdADDPHO->click();
            QVERIFY(w.pendingPicture() == Gy_MaterialSet::PictureChoice::Chosen);
        };
        Gy_MaterialSet w(*frame);
        w.show();
        write(Qt::red);
        fillValid(w, QStringLiteral("M031"));
        choose(w);
        write(Qt::blue);
        QFile blue(png);
        QVERIFY(blue.open(QIODevice::ReadOnly));
        const QByteArray blueBytes = blue.readAll();
        blue.close();
        save(w, QStringLiteral("保存成功!"));
        QCOMPARE(conn->scalar("SELECT MPicture FROM Gy_Material WHERE MNumber = 'M031'").toByteArray(), blueBytes);

        fillValid(w, QStringLiteral("M032"), QStringLiteral("新闻纸"));
        choose(w);
        QVERIFY(QFile::remove(png));
        {
            TestDialogScript script;
            script.message(QString()).message(QStringLiteral("保存成功!"));
            w.key(QStringLiteral("bc"))->trigger();
            QVERIFY2(script.finished(), qPrintable(script.report()));
            QCOMPARE(script.log().first().title, QStringLiteral("写图像数据出错!"));
            QCOMPARE(script.log().first().icon, int(kIconError));
            QVERIFY(!script.log().first().text.isEmpty());   // the error's description
        }
        QCOMPARE(count("SELECT COUNT(*) FROM Gy_Material WHERE MNumber = 'M032'"), 1);
        QVERIFY(conn->scalar("SELECT MPicture FROM Gy_Material WHERE MNumber = 'M032'").isNull());
    }

    // The business library's card is the same card with its options: new
    // materials only, its own duplicate rule and message title; the base
    // data card then changes the material it stored.
    void ordervaleCard()
    {
        LibraryFrame& ordervale = LibraryFrame::of(Library::Ordervale);
        QString error;
        QVERIFY2(ordervale.InitLibrary(&error), qPrintable(error));
        conn->exec("INSERT INTO Gy_Material (MNumber, MName, model, invsortcode, primaryunitname) "
                   "VALUES ('OLD', '胶版纸', '880*1230', '0101', '令')");
        {
            std::unique_ptr<QWidget> made(ordervale::MakeMaterialCard(ordervale));
            auto& w = static_cast<Gy_MaterialSet&>(*made);
            w.show();
            QVERIFY(!w.options().changesMaterials);
            QVERIFY(!w.UnitPanel->isVisibleTo(&w));
            QVERIFY(!w.key(QStringLiteral("first"))->isEnabled());
            QVERIFY(w.key(QStringLiteral("xz"))->isEnabled());
            fillValid(w, QStringLiteral("P100"), QStringLiteral("胶版纸"));
            type(w, 2, QStringLiteral("880*1230"));
            // Same name, model and class under another main unit: a duplicate here.
            save(w, QStringLiteral("存在 物料名称、物料分类 重复的物料!"));
            type(w, 2, QStringLiteral("787*1092"));
            {
                TestDialogScript script;
                script.message(QStringLiteral("保存成功!"));
                w.key(QStringLiteral("bc"))->trigger();
                QCOMPARE(script.log().last().title, QStringLiteral("业务管理"));
            }
            QVERIFY(w.card.text(0).isEmpty());
        }
        QCOMPARE(value("MName", "P100"), QStringLiteral("胶版纸"));
        QCOMPARE(count("SELECT COUNT(*) FROM Gy_UnitConver"), 0);

        // The business library opens the card through its dispatcher.
        {
            TestDialogScript script;
            script.form<Gy_MaterialSet>([](Gy_MaterialSet& card) {
                QVERIFY(!card.options().keepsUnits);
                card.close();
            });
            ordervale::ywglDispatcher().Zxxymk(ordervale::kMaterialCardKey);
        }

        Gy_MaterialSet base(*frame, QStringLiteral("2"), QStringLiteral("P100"));
        QCOMPARE(base.card.text(2), QStringLiteral("787*1092"));
        type(base, 14, QStringLiteral("木浆"));
        save(base, QStringLiteral("修改成功!"));
        QCOMPARE(value("caizhi", "P100"), QStringLiteral("木浆"));
    }

    // The production library's card asks for the customer of a material for sale.
    void productionCard()
    {
        conn->exec("DELETE FROM Gy_Customer");
        conn->exec("INSERT INTO Gy_Customer (CusCode, CusName) VALUES ('C1', '华文印务')");
        Gy_MaterialSet w(*frame, MaterialCardOptions::forLibrary(Library::Millvale), QStringLiteral("1"), QString());
        w.show();
        QVERIFY(w.LrText[56]->isVisibleTo(&w));
        QVERIFY(!w.LrText[56]->Enabled());
        fillValid(w, QStringLiteral("S001"), QStringLiteral("画册成品"));
        w.Lrcheck[0]->setChecked(true);
        QVERIFY(w.LrText[56]->Enabled());
        save(w, QStringLiteral("选择【销售】属性,必须同时选择【客户名称】!"));
        type(w, 56, QStringLiteral("C1"));
        save(w, QStringLiteral("保存成功!"));
        QCOMPARE(value("Customer", "S001"), QStringLiteral("C1"));
        QVERIFY(!w.LrText[56]->Enabled());   // the next material starts without
    }
};

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (const auto code = test::runAsWorker(app, worker))
        return *code;
    TstGyMaterialSet tc;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&tc, argc, argv);
}
#include "tst_gy_material_set.moc"
