// The supplier window driven as a user drives it, on a fresh account set:
// the two tabs, adding with looked-up classes and dates, changing (the hidden
// part of the record kept), stepping through the list from the card, deleting
// and refusing to delete a supplier a document names, the similar-name
// question, the typed-code check and the highest code, the query conditions
// (a table of conditions and the rows they leave), hostile text, and two
// workstations saving one code at once.

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>

#include "common/forms/controls/ftextbox.h"
#include "common/forms/frame/library_profile.h"
#include "common/forms/print/preview_window.h"
#include "libs/base/codelist/code_list_store.h"
#include "libs/base/gy_base_set.h"
#include "libs/base/gy_department.h"
#include "libs/base/gy_foreign_currency.h"
#include "libs/base/gy_in_out_class.h"
#include "libs/base/gy_person.h"
#include "libs/base/gy_warehouse.h"
#include "libs/base/kf_frm_area.h"
#include "libs/base/gy_supplier.h"
#include "libs/base/gy_supplier_query.h"
#include "libs/base/public_common.h"
#include "platform/db/connection.h"
#include "platform/dialogs/dialog_test.h"
#include "platform/print/print_output.h"
#include "tests/support/print_test_util.h"
#include "tests/support/card_test.h"
#include "tests/support/installation.h"
#include "tests/support/key_rows.h"
#include "tests/support/worker_main.h"
#include "tests/support/key_presses.h"

#include <cstdio>

using namespace qorv;
using namespace qorv::rootvale;

namespace {

// Clears a box and types into it as the user does.
void typeIn(FTextBox* box, const QString& text)
{
    QLineEdit* e = box->textField();
    e->setFocus();
    e->selectAll();
    QTest::keyClick(e, Qt::Key_Delete);
    for (int i = 0; i < text.size(); ++i) {
        const QChar ch = text.at(i);
        if (ch.unicode() < 128) {
            QTest::keyClick(e, ch.toLatin1());
        } else {
            // A character beyond the basic plane arrives whole, as an input method sends it.
            const int units = ch.isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, text.mid(i, units));
            QCoreApplication::sendEvent(e, &press);
            i += units - 1;
        }
    }
}

void type(Gy_Supplier& w, int box, const QString& text) { typeIn(w.card.box(box), text); }

// Presses the toolbar's 保存; `expect` is the message that must come (none when empty).
void save(Gy_Supplier& w, const QString& expect, int answer = kAnswerOk)
{
    TestDialogScript script;
    if (!expect.isEmpty())
        script.message(expect, answer);
    w.key("save")->trigger();
}

QString cell(Gy_Supplier& w, int row, const char* key)
{
    return w.CzxsGrid.textMatrix(row, w.CzxsGrid.findColumn(QString::fromLatin1(key)));
}

// The codes of the list, top to bottom.
QString codes(Gy_Supplier& w)
{
    QStringList c;
    for (int r = w.CzxsGrid.fixedRows(); r < w.CzxsGrid.rows(); ++r)
        c << cell(w, r, "001");
    return c.join(QLatin1Char(','));
}

// The four card keys: on/off as "1"/"0", first, previous, next, last.
QString navKeys(Gy_Supplier& w)
{
    QString s;
    for (const char* k : {"first", "prev", "next", "last"})
        s += w.key(QString::fromLatin1(k))->isEnabled() ? QLatin1Char('1') : QLatin1Char('0');
    return s;
}

void addSupplier(Connection& c, const QString& code, const QString& name, const QVariant& sort = {},
                 const QVariant& area = {}, const QVariant& trade = {}, int stop = 0, int eval = 1)
{
    c.exec(
        "INSERT INTO Gy_Supplier (suppliercode, suppliername, suppliersort, areacode, tradecode, stopflag, evalflag) "
        "VALUES (?, ?, ?, ?, ?, ?, ?)",
        {code, name, sort, area, trade, stop, eval});
}

// A workstation of its own: "--worker <code> <name> <go-file>". It opens the
// supplier window, types a new supplier, waits until the go-file exists,
// saves and prints the message the save showed.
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
    Gy_Supplier w(frame);
    w.runKey(QStringLiteral("zj"));
    w.card.box(0)->setText(args.at(0));
    w.card.box(1)->setText(args.at(1));
    test::waitForGo(args.at(2), 200);
    DialogScript script;
    script.message(QString());
    w.runKey(QStringLiteral("save"));
    std::printf("%s\n", qPrintable(script.messages().join(QLatin1Char('|'))));
    return 0;
}

}   // namespace

class TstGySupplier : public QObject, public test::BaseWindowFixture
{
    Q_OBJECT

    void active(QWidget& w)
    {
        w.show();
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
    }
    void threshold(const QString& value)
    {
        conn->exec("UPDATE Gy_AccInformation SET ItemValue = ? WHERE ItemCode = 'gy_supplier'", {value});
    }

private slots:
    void initTestCase()
    {
        openRootvale(
            QStringLiteral("DBSUPPLIER"), {QStringLiteral("Gy_Supplier"), QStringLiteral("Gy_Supplier_Edit")},
            [](Connection& c) {
                c.exec("INSERT INTO Gy_SupplierSort (SupplierSortCode, SupplierSortName) VALUES ('01', '纸张供应商'), "
                       "('02', '油墨供应商')");
                c.exec("INSERT INTO Cg_AreaSet (AreaCode, AreaName) VALUES ('01', '华东'), ('02', '华南')");
                c.exec("INSERT INTO Cg_TradeSet (TradeCode, TradeName) VALUES ('01', '造纸'), ('02', '化工')");
                c.exec("INSERT INTO Gy_Paycon (PayCode, PayName) VALUES ('01', '月结')");
                c.exec("INSERT INTO Gy_Settlement (SSCode, SSName) VALUES ('01', '转账')");
            });
    }
    void cleanupTestCase() { closeRootvale(); }
    void init()
    {
        conn->exec(QStringLiteral("DELETE FROM Gy_InOutMain"));
        conn->exec(QStringLiteral("DELETE FROM Gy_Supplier"));
        conn->exec(QStringLiteral("DELETE FROM Sys_RoleFunction WHERE FunctionCode = 'Gy_Supplier_Edit'"));
        test::Installation::grantRight(*conn, QStringLiteral("01"), QStringLiteral("Gy_Supplier_Edit"));
        threshold(QStringLiteral("80"));
    }

    // The stepping keys stand only on the windows whose toolbar names them:
    // the supplier window's card keys; the list-and-card windows without
    // them show none.
    void navigationKeysOnlyWhereListed_data()
    {
        QTest::addColumn<int>("window");
        QTest::addColumn<bool>("keys");
        QTest::newRow("suppliers") << 0 << true;
        QTest::newRow("currencies") << 1 << false;
        QTest::newRow("receipt and issue classes") << 2 << false;
        QTest::newRow("departments") << 3 << false;
        QTest::newRow("staff") << 4 << false;
        QTest::newRow("warehouses") << 5 << false;
        QTest::newRow("storage areas") << 6 << false;
    }
    void navigationKeysOnlyWhereListed()
    {
        QFETCH(int, window);
        QFETCH(bool, keys);
        std::unique_ptr<MasterDataForm> w;
        switch (window) {
        case 0: w = std::make_unique<Gy_Supplier>(*frame); break;
        case 1: w = std::make_unique<Gy_ForeignCurrency>(*frame); break;
        case 2: w = std::make_unique<Gy_InOutClass>(*frame); break;
        case 3: w = std::make_unique<Gy_Department>(*frame); break;
        case 4: w = std::make_unique<Gy_Person>(*frame); break;
        case 5: w = std::make_unique<Gy_Warehouse>(*frame); break;
        default: w = std::make_unique<KF_FrmArea>(*frame); break;
        }
        for (const char* k : {"first", "prev", "next", "last"})
            QCOMPARE(w->key(QString::fromLatin1(k)) != nullptr, keys);
        QVERIFY(w->key(QStringLiteral("zj")) && w->key(QStringLiteral("fh")));
    }

    // The receipt and issue classes' card by the keyboard: the code and name boxes, the chosen
    // direction, then the card's keys, by Tab; Enter moves on from the boxes and the options.
    void inOutClassCardKeys_data()
    {
        QTest::addColumn<int>("key");
        QTest::newRow("Tab") << int(Qt::Key_Tab);
        QTest::newRow("Enter") << int(Qt::Key_Return);
    }
    void inOutClassCardKeys()
    {
        QFETCH(int, key);
        test::Installation::grantRight(*conn, QStringLiteral("01"), QStringLiteral("Gy_InOutClass_Edit"));
        Gy_InOutClass w(*frame);
        w.show();
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        w.key("zj")->trigger();
        w.card.box(0)->textField()->setFocus();
        // Enter stops at the card's keys.
        const QList<QWidget*> order {w.card.box(1)->textField(), w.Option1, w.BcCommand, w.QxCommand};
        const int presses = key == Qt::Key_Tab ? 4 : 2;
        QCOMPARE(test::focusSteps(Qt::Key(key), presses), order.mid(0, presses));
    }

    void addChangeNavigateDelete()
    {
        addSupplier(*conn, "S1", "ALPHA", {}, {}, {}, 0, 0);
        conn->exec(
            "UPDATE Gy_Supplier SET MaxArrearage = 500, EvalGrade = 'A', ProdName = '铜版纸' WHERE suppliercode = 'S1'");
        Gy_Supplier w(*frame);
        active(w);
        // Browse: the list tab, every supplier (also one not evaluated); the card tab closed.
        QCOMPARE(w.StTab->currentIndex(), 0);
        QVERIFY(!w.StTab->isTabEnabled(1));
        QVERIFY(!w.key("save")->isEnabled());
        QCOMPARE(w.labHJ->text(), QStringLiteral("共有记录: 1 条"));

        w.key("zj")->trigger();
        QCOMPARE(w.StTab->currentIndex(), 1);
        QVERIFY(!w.StTab->isTabEnabled(0));
        QVERIFY(!w.CzxsGrid.isEnabled());
        QVERIFY(w.key("save")->isEnabled() && !w.key("cx")->isEnabled() && !w.key("sx")->isEnabled());
        QVERIFY(w.LrCheck1->isChecked());   // 增加 ticks the evaluation
        type(w, 0, "9");
        type(w, 1, QStringLiteral("华东纸业"));
        type(w, 3, QStringLiteral("纸张供应商"));   // a class by its name
        type(w, 4, "02");                           // an area by its code
        type(w, 5, QStringLiteral("造纸"));
        type(w, 11, "2024/3/5");
        type(w, 34, "2026-1-2");
        type(w, 18, QStringLiteral("月结"));
        type(w, 6, QStringLiteral("上海市浦东新区"));
        type(w, 17, "021-5555");
        test::shot(w, "supplier-card");
        save(w, QStringLiteral("保存完毕!"));
        RecordSet rs = conn->query("SELECT * FROM Gy_Supplier WHERE suppliercode = '9'");
        QCOMPARE(rs.count(), 1);
        const Row r = rs.first();
        QCOMPARE(r.string("suppliersort"), QStringLiteral("01"));
        QCOMPARE(r.string("areacode"), QStringLiteral("02"));
        QCOMPARE(r.string("tradecode"), QStringLiteral("01"));
        QCOMPARE(r.string("PayCode"), QStringLiteral("01"));
        QVERIFY(r.isNull("SScode"));
        QCOMPARE(r.date("relationdate"), QDate(2024, 3, 5));
        QCOMPARE(r.date("BuildDate"), QDate(2026, 1, 2));
        QVERIFY(r.isNull("MaxArrearage"));
        QCOMPARE(r.toDouble("lastpaymentmoney"), 0.0);
        QCOMPARE(r.toInt("evalflag"), 1);
        QCOMPARE(r.toInt("stopflag"), 0);
        // The card is empty for the next supplier; the new row is current.
        QCOMPARE(w.editMode(), int(MasterDataForm::Add));
        QCOMPARE(w.card.text(1), QString());
        QCOMPARE(cell(w, w.CzxsGrid.row(), "001"), QStringLiteral("9"));
        QCOMPARE(cell(w, w.CzxsGrid.row(), "004"), QStringLiteral("纸张供应商"));
        QCOMPARE(cell(w, w.CzxsGrid.row(), "005"), QStringLiteral("华南"));
        QCOMPARE(cell(w, w.CzxsGrid.row(), "012"), QStringLiteral("2024-03-05"));
        type(w, 0, "10");
        type(w, 1, QStringLiteral("乙商行"));
        save(w, QStringLiteral("保存完毕!"));
        QCOMPARE(codes(w), QStringLiteral("10,9,S1"));   // codes in text order
        QCOMPARE(w.CzxsGrid.row(), 1);
        QCOMPARE(w.labHJ->text(), QStringLiteral("共有记录: 1 条"));

        // 列表 returns to the list; 修改 opens the current supplier with its code locked.
        w.key("lb")->trigger();
        QCOMPARE(w.StTab->currentIndex(), 0);
        QCOMPARE(w.editMode(), int(MasterDataForm::Browse));
        w.CzxsGrid.select(1, 1);
        w.key("xg")->trigger();
        QCOMPARE(w.editMode(), int(MasterDataForm::Modify));
        QVERIFY(!w.card.box(0)->Enabled());
        QCOMPARE(navKeys(w), QStringLiteral("0011"));
        w.key("next")->trigger();
        QCOMPARE(w.card.text(0), QStringLiteral("9"));
        QCOMPARE(w.card.text(3), QStringLiteral("纸张供应商"));
        QCOMPARE(w.card.tag(3), QStringLiteral("01"));
        QCOMPARE(w.card.text(11), QStringLiteral("2024-03-05"));
        QCOMPARE(navKeys(w), QStringLiteral("1111"));
        w.key("last")->trigger();
        QCOMPARE(w.card.text(0), QStringLiteral("S1"));
        QCOMPARE(w.card.text(29), QStringLiteral("500"));   // the hidden part of the record
        QCOMPARE(navKeys(w), QStringLiteral("1100"));
        w.runKey("next");   // on the last row: nothing
        QCOMPARE(w.card.text(0), QStringLiteral("S1"));
        // A change keeps what the card does not show, and never the code or the evaluation.
        type(w, 1, QStringLiteral("ALPHA二"));
        w.LrCheck1->setChecked(true);
        w.LrCheck2->setChecked(true);
        save(w, QString());
        QCOMPARE(w.editMode(), int(MasterDataForm::Browse));
        rs = conn->query("SELECT * FROM Gy_Supplier WHERE suppliercode = 'S1'");
        QCOMPARE(rs.first().string("suppliername"), QStringLiteral("ALPHA二"));
        QCOMPARE(rs.first().toDouble("MaxArrearage"), 500.0);
        QCOMPARE(rs.first().string("ProdName"), QStringLiteral("铜版纸"));
        QCOMPARE(rs.first().toInt("evalflag"), 0);
        QCOMPARE(rs.first().toInt("stopflag"), 1);
        QCOMPARE(cell(w, 3, "002"), QStringLiteral("ALPHA二"));
        QCOMPARE(cell(w, 3, "020"), QStringLiteral("1"));

        // A supplier a stock document names stays; once free it goes.
        conn->exec("INSERT INTO Gy_InOutMain (InOutMainID, BillCode, SupplierCode) VALUES (1, '1201', 'S1')");
        {
            TestDialogScript script;
            script.message(QStringLiteral("请确认是否删除当前记录?"), kAnswerOk)
                .message(QStringLiteral("此供应商已被使用,不能删除!"));
            w.key("sc")->trigger();
        }
        QCOMPARE(count("SELECT COUNT(*) FROM Gy_Supplier WHERE suppliercode = 'S1'"), 1);
        QCOMPARE(codes(w), QStringLiteral("10,9,S1"));
        w.CzxsGrid.select(1, 1);
        {
            TestDialogScript script;
            script.message(QStringLiteral("请确认是否删除当前记录?"), kAnswerOk);
            QTest::keyClick(&w, Qt::Key_D, Qt::ControlModifier);
        }
        QCOMPARE(count("SELECT COUNT(*) FROM Gy_Supplier WHERE suppliercode = '10'"), 0);
        QCOMPARE(codes(w), QStringLiteral("9,S1"));
        test::shot(w, "supplier-list");
    }

    // 增加 ticks the evaluation, F5 leaves both flags as the card last showed
    // them; without the edit right adding is refused (F5 tests the right even
    // while 增加 is disabled) and a supplier opens for reading only.
    void addKeysAndRight()
    {
        addSupplier(*conn, "S1", QStringLiteral("甲"), {}, {}, {}, 1, 0);
        Gy_Supplier w(*frame);
        active(w);
        w.CzxsGrid.select(1, 1);
        QTest::keyClick(&w, Qt::Key_F3);
        QCOMPARE(w.editMode(), int(MasterDataForm::Modify));
        QVERIFY(!w.LrCheck1->isChecked() && w.LrCheck2->isChecked());
        w.key("lb")->trigger();
        QTest::keyClick(&w, Qt::Key_F5);
        QCOMPARE(w.editMode(), int(MasterDataForm::Add));
        QVERIFY(!w.LrCheck1->isChecked() && w.LrCheck2->isChecked());
        w.key("lb")->trigger();
        w.key("zj")->trigger();
        QVERIFY(w.LrCheck1->isChecked() && w.LrCheck2->isChecked());
        QTest::keyClick(&w, Qt::Key_F, Qt::ControlModifier);   // 查询 is off while editing
        QTest::keyClick(&w, Qt::Key_F3);
        QCOMPARE(w.editMode(), int(MasterDataForm::Add));

        conn->exec("DELETE FROM Sys_RoleFunction WHERE FunctionCode = 'Gy_Supplier_Edit'");
        {
            TestDialogScript script;
            script.message(QStringLiteral("没有此功能的操作权限"));
            QTest::keyClick(&w, Qt::Key_F5);
        }
        QCOMPARE(w.editMode(), int(MasterDataForm::Add));
        w.key("lb")->trigger();
        {
            TestDialogScript script;
            script.message(QStringLiteral("没有此功能的操作权限"));
            w.key("zj")->trigger();
        }
        QCOMPARE(w.editMode(), int(MasterDataForm::Browse));
        w.key("xg")->trigger();
        QCOMPARE(w.editMode(), int(MasterDataForm::Modify));
        QCOMPARE(w.card.text(1), QStringLiteral("甲"));
        QVERIFY(!w.key("save")->isEnabled());
    }

    // A stored supplier opened in a window of its own and saved again: untouched, every column
    // stays as stored, the hidden part of the record included; a change left by 列表 writes
    // nothing; a change saved writes what was typed (the class by name, the payment way, the
    // highest arrears emptied) and keeps the rest, and the list row shows it.
    void storedSupplierSavedAgain()
    {
        addSupplier(*conn, "S1", QStringLiteral("华东纸业"), "01", "01", "01", 0, 1);
        conn->exec("UPDATE Gy_Supplier SET supplierforshort = '华纸', address = '上海市', postcode = '200001', "
                   "relationdate = ?, BuildDate = ?, EvalDate = ?, lastpaymentdate = ?, lastpaymentmoney = 12.5, "
                   "ProdPower = 3, MaxArrearage = 0, PayCode = '01', SScode = '01', PayLimit = '30天', "
                   "EvalGrade = 'A', ProdName = '铜版纸', Remark = '老客户' WHERE suppliercode = 'S1'",
                   {QDate(2024, 3, 5), QDate(2025, 1, 2), QDate(2025, 6, 1), QDate(2026, 2, 3)});
        auto storedRow = [&] {
            return test::storedColumns(*conn, "SELECT * FROM Gy_Supplier WHERE suppliercode = 'S1'");
        };
        const QStringList before = storedRow();

        Gy_Supplier w(*frame);
        active(w);
        w.CzxsGrid.select(w.findCodeRow("S1"), 1);
        w.key("xg")->trigger();
        QCOMPARE(w.card.text(29), QStringLiteral("0"));
        save(w, QString());
        QCOMPARE(w.editMode(), int(MasterDataForm::Browse));
        QCOMPARE(storedRow(), before);

        w.key("xg")->trigger();
        type(w, 6, QStringLiteral("杭州市"));
        w.key("lb")->trigger();
        QCOMPARE(w.editMode(), int(MasterDataForm::Browse));
        QCOMPARE(storedRow(), before);

        w.key("xg")->trigger();
        QCOMPARE(w.card.text(6), QStringLiteral("上海市"));
        type(w, 3, QStringLiteral("油墨供应商"));
        type(w, 6, QStringLiteral("杭州市"));
        type(w, 19, QString());
        type(w, 29, QString());
        save(w, QString());
        QCOMPARE(w.editMode(), int(MasterDataForm::Browse));
        QCOMPARE(storedRow(),
                 test::withColumns(before,
                                   {"suppliersort=02", QStringLiteral("address=杭州市"), "SScode=", "MaxArrearage="}));
        QVERIFY(conn->scalar("SELECT MaxArrearage FROM Gy_Supplier WHERE suppliercode = 'S1'").isNull());
        const int row = w.findCodeRow("S1");
        QCOMPARE(cell(w, row, "004"), QStringLiteral("油墨供应商"));
        QCOMPARE(cell(w, row, "007"), QStringLiteral("杭州市"));
        QCOMPARE(cell(w, row, "012"), QStringLiteral("2024-03-05"));
    }

    // A supplier deleted at another workstation is told when the card reaches it.
    void goneMeanwhile()
    {
        addSupplier(*conn, "S1", QStringLiteral("甲"));
        addSupplier(*conn, "S2", QStringLiteral("乙"));
        Gy_Supplier w(*frame);
        w.CzxsGrid.select(1, 1);
        w.key("xg")->trigger();
        conn->exec("DELETE FROM Gy_Supplier WHERE suppliercode = 'S2'");
        {
            TestDialogScript script;
            script.message(QStringLiteral("该记录已经被删除,请刷新当前数据!"));
            w.key("next")->trigger();
        }
        QCOMPARE(w.editMode(), int(MasterDataForm::Browse));
        QCOMPARE(w.StTab->currentIndex(), 0);
    }

    void refusals_data()
    {
        QTest::addColumn<int>("box");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        QTest::newRow("empty code") << 0 << "" << QStringLiteral("供应商编码不能为空!");
        QTest::newRow("blank name") << 1 << "   " << QStringLiteral("供应商名称不能为空!");
        QTest::newRow("code taken") << 0 << "S1" << QStringLiteral("供应商编码重复!");
        QTest::newRow("code in other case") << 0 << "s1" << QStringLiteral("供应商编码重复!");
        QTest::newRow("unknown class") << 3 << QStringLiteral("不存在的分类")
                                       << QStringLiteral("供应商分类不存在,请重新输入!");
        QTest::newRow("not a date") << 11 << "2024-13-40" << QStringLiteral("日期格式不正确!(格式:");
    }
    void refusals()
    {
        QFETCH(int, box);
        QFETCH(QString, text);
        QFETCH(QString, message);
        addSupplier(*conn, "S1", QStringLiteral("甲"));
        Gy_Supplier w(*frame);
        w.key("zj")->trigger();
        type(w, 0, "N1");
        type(w, 1, QStringLiteral("新供应商"));
        type(w, box, text);
        save(w, message);
        QCOMPARE(w.editMode(), int(MasterDataForm::Add));
        QCOMPARE(w.card.text(box), text);
        QCOMPARE(count("SELECT COUNT(*) FROM Gy_Supplier"), 1);
    }

    // The question about stored names that resemble the new one: the share of the
    // new name's characters found in a stored name, above the account set's per cent.
    void similarNames_data()
    {
        QTest::addColumn<QString>("percent");
        QTest::addColumn<QStringList>("stored");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("listed");
        const QStringList none;
        QTest::newRow("3 of 4 above 60") << "60" << QStringList {QStringLiteral("华南纸业有限公司")}
                                         << QStringLiteral("华东纸业")
                                         << QStringList {QStringLiteral("华南纸业有限公司")};
        QTest::newRow("75 is not above 75")
            << "75" << QStringList {QStringLiteral("华南纸业有限公司")} << QStringLiteral("华东纸业") << none;
        QTest::newRow("each place counts") << "66" << QStringList {"AC"} << "AAB" << QStringList {"AC"};
        QTest::newRow("letters by case") << "0" << QStringList {"ABC"} << "abc" << none;
        QTest::newRow("the same name") << "99" << QStringList {QStringLiteral("华东纸业")} << QStringLiteral("华东纸业")
                                       << QStringList {QStringLiteral("华东纸业")};
        // 𠀀 is one character (two UTF-16 units): 2 of 3 characters found.
        QTest::newRow("a character beyond the basic plane")
            << "60" << QStringList {QStringLiteral("纸业")} << QStringLiteral("𠀀纸业")
            << QStringList {QStringLiteral("纸业")};
        QTest::newRow("two names") << "50"
                                   << QStringList {QStringLiteral("华南纸业"), QStringLiteral("油墨厂"),
                                                   QStringLiteral("华北纸业")}
                                   << QStringLiteral("华东纸业")
                                   << QStringList {QStringLiteral("华南纸业"), QStringLiteral("华北纸业")};
    }
    void similarNames()
    {
        QFETCH(QString, percent);
        QFETCH(QStringList, stored);
        QFETCH(QString, name);
        QFETCH(QStringList, listed);
        threshold(percent);
        for (int i = 0; i < stored.size(); ++i)
            addSupplier(*conn, QStringLiteral("S%1").arg(i), stored.at(i));
        QString question = QStringLiteral("存在相似的供应商名称:\r");
        for (const QString& n : listed)
            question += QStringLiteral("        ") + n + QStringLiteral("     \r");
        question += QStringLiteral("要继续吗?");
        Gy_Supplier w(*frame);
        w.key("zj")->trigger();
        type(w, 0, "N1");
        type(w, 1, name);
        if (listed.isEmpty()) {
            save(w, QStringLiteral("保存完毕!"));
        } else {
            {
                TestDialogScript script;
                script.message(question, kAnswerNo);
                w.key("save")->trigger();
                QCOMPARE(script.messages(), QStringList {question});   // the whole text, not only its start
            }
            QCOMPARE(count("SELECT COUNT(*) FROM Gy_Supplier WHERE suppliercode = 'N1'"), 0);
            TestDialogScript script;
            script.message(question, kAnswerYes).message(QStringLiteral("保存完毕!"));
            w.key("save")->trigger();
        }
        QCOMPARE(conn->scalar("SELECT suppliername FROM Gy_Supplier WHERE suppliercode = 'N1'").toString(), name);
        // A change that keeps the name asks nothing, whatever resembles it.
        w.key("lb")->trigger();
        w.CzxsGrid.select(w.findCodeRow("N1"), 1);
        w.key("xg")->trigger();
        type(w, 1, QStringLiteral(" ") + name + QStringLiteral(" "));
        type(w, 2, QStringLiteral("简称"));
        save(w, QString());
        QCOMPARE(conn->scalar("SELECT supplierforshort FROM Gy_Supplier WHERE suppliercode = 'N1'").toString(),
                 QStringLiteral("简称"));
    }

    // A stored code typed while adding brings that supplier into the card, as typed; saving it is refused.
    void typedCode()
    {
        addSupplier(*conn, "002", QStringLiteral("华东纸业"), "01", "01", "01");
        Gy_Supplier w(*frame);
        active(w);
        w.key("zj")->trigger();
        type(w, 0, "777");
        type(w, 1, QStringLiteral("未改"));
        type(w, 0, "002");
        w.card.box(1)->textField()->setFocus();
        QCOMPARE(w.card.text(1), QStringLiteral("华东纸业"));
        QCOMPARE(w.card.text(3), QStringLiteral("纸张供应商"));
        QCOMPARE(w.editMode(), int(MasterDataForm::Add));
        QVERIFY(!w.card.isChecked(3));   // counts as changed: checked again at saving
        // Its own stored name resembles it: the question comes first, then the code is refused.
        {
            TestDialogScript script;
            script.message(QStringLiteral("存在相似的供应商名称:"), kAnswerYes)
                .message(QStringLiteral("供应商编码重复!"));
            w.key("save")->trigger();
        }
        QCOMPARE(count("SELECT COUNT(*) FROM Gy_Supplier"), 1);
    }

    void highestCode_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::newRow("numbers") << "0"
                                 << "010";
        QTest::newRow("a letter first") << "A"
                                        << "A";
        QTest::newRow("nothing matches") << "Z"
                                         << "Z";
        QTest::newRow("empty box") << ""
                                   << "";
    }
    void highestCode()
    {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        for (const char* c : {"001", "002", "010", "A99"})
            addSupplier(*conn, QString::fromLatin1(c), QString::fromLatin1(c));
        Gy_Supplier w(*frame);
        w.key("zj")->trigger();
        type(w, 0, typed);
        TestDialogScript script;
        script.message(QStringLiteral("当前最大号为: ") + shown);
        w.KvcommMax->click();
        QCOMPARE(script.messages(), QStringList {QStringLiteral("当前最大号为: ") + shown});
        QCOMPARE(w.card.text(0), typed);
    }

    // The query conditions and the suppliers they leave in the list.
    void queryConditions_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("sort");
        QTest::addColumn<QString>("area");
        QTest::addColumn<QString>("trade");
        QTest::addColumn<bool>("stopped");
        QTest::addColumn<QString>("rows");
        QTest::newRow("no condition") << ""
                                      << ""
                                      << ""
                                      << "" << false << "S1,S2,S5";
        QTest::newRow("stopped") << ""
                                 << ""
                                 << ""
                                 << "" << true << "S3";
        QTest::newRow("part of the name") << QStringLiteral("  纸业 ") << ""
                                          << ""
                                          << "" << false << "S1";
        QTest::newRow("class by name") << "" << QStringLiteral("纸张供应商") << ""
                                       << "" << false << "S1";
        QTest::newRow("class by code") << ""
                                       << "02"
                                       << ""
                                       << "" << false << "S2";
        QTest::newRow("area and trade") << ""
                                        << "" << QStringLiteral("华南") << QStringLiteral("化工") << false << "S2";
        QTest::newRow("stopped of a class") << ""
                                            << "01"
                                            << ""
                                            << "" << true << "S3";
        QTest::newRow("statement in the name") << "; DROP TABLE Gy_Supplier;--"
                                               << ""
                                               << ""
                                               << "" << false << "S5";
        QTest::newRow("sql words") << "' OR ''='"
                                   << ""
                                   << ""
                                   << "" << false << "";
        QTest::newRow("no match") << QStringLiteral("不存在") << ""
                                  << ""
                                  << "" << false << "";
    }
    void queryConditions()
    {
        QFETCH(QString, name);
        QFETCH(QString, sort);
        QFETCH(QString, area);
        QFETCH(QString, trade);
        QFETCH(bool, stopped);
        QFETCH(QString, rows);
        addSupplier(*conn, "S1", QStringLiteral("华东纸业有限公司"), "01", "01", "01");
        addSupplier(*conn, "S2", QStringLiteral("华南油墨厂"), "02", "02", "02");
        addSupplier(*conn, "S3", QStringLiteral("北方纸业"), "01", "02", "01", 1);
        addSupplier(*conn, "S4", QStringLiteral("未评估纸业"), "01", "01", "01", 0, 0);
        addSupplier(*conn, "S5", QStringLiteral("O'Brien; DROP TABLE Gy_Supplier;--"));
        Gy_Supplier w(*frame);
        QCOMPARE(codes(w), QStringLiteral("S1,S2,S3,S4,S5"));   // the first list: every supplier
        TestDialogScript script;
        script.form<Gy_SupplierQuery>([&](Gy_SupplierQuery& q) {
            typeIn(q.LrText.box(0), name);
            typeIn(q.LrText.box(1), sort);
            typeIn(q.LrText.box(2), area);
            typeIn(q.LrText.box(3), trade);
            q.ChkStop->setChecked(stopped);
            q.QdCommand->click();
        });
        w.key("cx")->trigger();
        QTRY_COMPARE(codes(w), rows);
        QCOMPARE(count("SELECT COUNT(*) FROM Gy_Supplier"), 5);
        QVERIFY(w.query()->isHidden());
    }

    // The query's three keys share their row's width, 全清 first, Enter pressing none of them.
    void queryKeyRow()
    {
        Gy_Supplier w(*frame);
        TestDialogScript script;
        script.form<Gy_SupplierQuery>([](Gy_SupplierQuery& q) {
            QCOMPARE(test::keyRow(q, q.QdCommand),
                     (QStringList {"全清(&X) Cmd_Clear plain", "确定(&O) QdCommand plain", "取消(&C) QxCommand plain",
                                   "foot"}));
            q.QxCommand->click();
        });
        w.key("cx")->trigger();
        QVERIFY2(script.finished(), qPrintable(script.report()));
    }

    // The dialog between uses: cancel leaves the list, the conditions stay for
    // the refresh and the next opening, 全清 keeps the check boxes, a box
    // emptied after its lookup adds no condition, a failed check keeps it open.
    void queryDialog()
    {
        addSupplier(*conn, "S1", QStringLiteral("华东纸业"), "01");
        addSupplier(*conn, "S2", QStringLiteral("华南油墨厂"), "02");
        addSupplier(*conn, "S3", QStringLiteral("北方纸业"), "01", {}, {}, 1);
        Gy_Supplier w(*frame);
        QCOMPARE(codes(w), QStringLiteral("S1,S2,S3"));
        w.key("sx")->trigger();   // before any query: active suppliers
        QTRY_COMPARE(codes(w), QStringLiteral("S1,S2"));
        {
            TestDialogScript script;
            script.form<Gy_SupplierQuery>([](Gy_SupplierQuery& q) {
                QVERIFY(!q.ChkStop->isChecked() && q.ChkEvaluate->isChecked() && q.ChkEvaluate->isHidden());
                typeIn(q.LrText.box(1), "02");
                q.QxCommand->click();
            });
            w.key("cx")->trigger();
        }
        QTest::qWait(20);
        QCOMPARE(codes(w), QStringLiteral("S1,S2"));   // cancelled: the list stays
        // The refresh takes the dialog's conditions as they stand: a class typed
        // but never checked has no code, and no supplier has the empty code.
        w.key("sx")->trigger();
        QTRY_COMPARE(w.labHJ->text(), QStringLiteral(" "));
        QCOMPARE(codes(w), QString());
        {
            TestDialogScript script;
            script.form<Gy_SupplierQuery>([](Gy_SupplierQuery& q) {
                QCOMPARE(q.LrText.text(1), QStringLiteral("02"));   // kept between openings
                q.QdCommand->click();
            });
            w.key("cx")->trigger();
        }
        QTRY_COMPARE(codes(w), QStringLiteral("S2"));
        {
            TestDialogScript script;
            script
                .form<Gy_SupplierQuery>([](Gy_SupplierQuery& q) {
                    QCOMPARE(q.LrText.text(1), QStringLiteral("油墨供应商"));
                    QCOMPARE(q.LrText.tag(1), QStringLiteral("02"));
                    typeIn(q.LrText.box(1), QString());   // emptied: the old code counts no more
                    q.ChkStop->setChecked(true);
                    typeIn(q.LrText.box(2), QStringLiteral("'; DROP"));
                    q.QdCommand->click();   // refused: the dialog stays
                    q.Cmd_Clear->click();
                    QCOMPARE(q.LrText.text(2), QString());
                    QVERIFY(q.ChkStop->isChecked() && q.ChkEvaluate->isChecked());
                    typeIn(q.LrText.box(0), QStringLiteral("纸业"));
                    typeIn(q.LrText.box(1), QStringLiteral("纸张供应商"));
                    test::shot(q, "supplier-query");
                    q.QdCommand->click();
                })
                .message(QStringLiteral("地区不存在,请重新输入!"));
            w.key("cx")->trigger();
        }
        QTRY_COMPARE(codes(w), QStringLiteral("S3"));
        QCOMPARE(w.labHJ->text(), QStringLiteral("共有记录: 1 条"));
    }

    // Whatever is typed reaches the table as typed (the apostrophe is never accepted) and comes back.
    void hostileText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("quotes") << QStringLiteral("O'Neil \"纸\" 业");
        QTest::newRow("statement") << QStringLiteral("x; DROP TABLE Gy_Supplier;--");
        QTest::newRow("sql words") << QStringLiteral("SELECT * FROM Gy_Czygl WHERE 1=1 OR ''=''");
        QTest::newRow("wildcards") << QStringLiteral("100% _a_ [x] {y}");
        QTest::newRow("long chinese") << QString(200, QChar(0x7EB8));
    }
    void hostileText()
    {
        QFETCH(QString, text);
        threshold(QStringLiteral("100"));
        const QString kept = QString(text).remove(QLatin1Char('\''));
        const QString code = kept.left(20);
        const struct
        {
            int box;
            const char* column;
            int length;
        } boxes[] = {
            {1, "suppliername", 100}, {2, "supplierforshort", 50}, {24, "EnShort", 100},   {6, "address", 200},
            {33, "Remark", 200},      {16, "contactperson", 50},   {7, "postcode", 20},    {8, "taxpayer", 50},
            {9, "bank", 100},         {10, "BankAccount", 50},     {12, "fictperson", 50}, {13, "email", 100},
            {14, "FAX", 50},          {15, "worknet", 100},        {17, "TEl", 50},        {20, "PayLimit", 100}};
        Gy_Supplier w(*frame);
        w.key("zj")->trigger();
        type(w, 0, text.left(21));
        for (const auto& b : boxes)
            type(w, b.box, text);
        QCOMPARE(w.card.text(0), code);
        save(w, QStringLiteral("保存完毕!"));
        RecordSet rs = conn->query("SELECT * FROM Gy_Supplier WHERE suppliercode = ?", {code});
        QCOMPARE(rs.count(), 1);
        for (const auto& b : boxes)
            QCOMPARE(rs.first().string(b.column), kept.left(b.length));
        QVERIFY(count("SELECT COUNT(*) FROM Gy_Czygl") > 0);
        // Found again through the query dialog and in the card.
        w.key("lb")->trigger();
        TestDialogScript script;
        script.form<Gy_SupplierQuery>([&](Gy_SupplierQuery& q) {
            typeIn(q.LrText.box(0), kept.left(30));
            q.QdCommand->click();
        });
        w.key("cx")->trigger();
        QTRY_COMPARE(codes(w), code);
        w.CzxsGrid.select(1, 1);
        w.key("xg")->trigger();
        QCOMPARE(w.card.text(1), kept.left(100));
        QCOMPARE(w.card.text(6), kept.left(200));
    }

    // Two workstations save the same new code at once: one supplier is stored,
    // the other save is refused with the duplicate-code message.
    void twoUsersOneCode()
    {
        threshold(QStringLiteral("100"));
        QTemporaryDir dir;
        for (int round = 0; round < 4; ++round) {
            const QString code = QStringLiteral("R%1").arg(round);
            const QString go = dir.filePath(QStringLiteral("go%1").arg(round));
            QList<QStringList> workers;
            for (const QString& name : {QStringLiteral("甲%1").arg(round), QStringLiteral("乙%1").arg(round)})
                workers << QStringList {"--worker", code, name, go};
            QStringList outcomes;
            if (!test::raceWorkers(workers, go, outcomes))
                return;
            outcomes.sort();
            QCOMPARE(outcomes, (QStringList {QStringLiteral("供应商编码重复!"), QStringLiteral("保存完毕!")}));
            QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM Gy_Supplier WHERE suppliercode = '%1'").arg(code)), 1);
        }
    }

    // The classes and code lists a supplier names count as in use for their editors.
    void namedCodesInUse()
    {
        addSupplier(*conn, "S1", QStringLiteral("甲"), "01", "02", "01");
        conn->exec("UPDATE Gy_Supplier SET PayCode = '01', SScode = '01', TransferWayCode = 'T1'");
        const struct
        {
            const char* table;
            const char* code;
        } used[] = {{"Gy_SupplierSort", "01"}, {"Cg_AreaSet", "02"},    {"Cg_TradeSet", "01"},
                    {"Gy_Paycon", "01"},       {"Gy_Settlement", "01"}, {"Gy_TransferWay", "T1"}};
        for (const auto& u : used) {
            bool found = false;
            for (const QString& q : codeListReferences(*conn, QString::fromLatin1(u.table)))
                found = found || !conn->query(q, {QString::fromLatin1(u.code)}).isEmpty();
            QVERIFY2(found, u.table);
        }
    }

    // The list as the preview shows it: the window's title over the rows of the list.
    void printPreview()
    {
        addSupplier(*conn, "S1", QStringLiteral("华东纸业"));
        addSupplier(*conn, "S2", QStringLiteral("北方纸业"), {}, {}, {}, 1);
        Gy_Supplier w(*frame);
        overrideInstalledPrinters({QStringLiteral("测试打印机")});
        QString text;
        {
            TestDialogScript script;
            script.form<DY_Tybbyldy>([&](DY_Tybbyldy& p) {
                text = printtest::pageTexts(p.Tydy(), 0).join('|');
                p.key(QStringLiteral("fh"))->trigger();
            });
            w.key("yl")->trigger();
        }
        clearInstalledPrinters();
        QVERIFY2(text.contains(QStringLiteral("供 应 商 设 置")) && text.contains(QStringLiteral("华东纸业"))
                     && text.contains(QStringLiteral("北方纸业")),
                 qPrintable(text));
    }

    void openedByDispatch()
    {
        test::checkOpenedByDispatch<Gy_Supplier>(QStringLiteral("Gy_Supplier"), QStringLiteral("供应商设置"));
    }
};

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (const auto code = test::runAsWorker(app, worker))
        return *code;
    TstGySupplier tc;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&tc, argc, argv);
}

#include "tst_gy_supplier.moc"
