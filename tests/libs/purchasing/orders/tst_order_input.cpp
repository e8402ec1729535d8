// The purchase order window driven as a buyer drives it, on a fresh account set: an order
// typed into the header boxes and the line cells, saved under its number, audited (the
// quantities on order follow), closed, reopened, unaudited, printed to PDF and deleted; the
// line checks and the save's checks; an order audited by another workstation while it was
// being changed; an order of more lines than the printed form's six.

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include "common/forms/controls/ftextbox.h"
#include "common/forms/frame/library_frame.h"
#include "common/forms/frame/library_profile.h"
#include "common/forms/lookup/lookup_service.h"
#include "libs/purchasing/orders/cg_order_input.h"
#include "libs/purchasing/orders/purchase_order.h"
#include "platform/compat/numbers.h"
#include "platform/db/connection.h"
#include "platform/db/db_error.h"
#include "platform/db/transaction.h"
#include "platform/dialogs/dialog_test.h"
#include "tests/support/print_test_util.h"
#include "tests/support/cell_room.h"
#include "tests/support/entry_form.h"
#include "tests/support/installation.h"
#include "tests/support/library_fixture.h"
#include "tests/support/list_preview.h"
#include "tests/support/screenshots.h"

using namespace qorv;
using namespace qorv::buyvale;
using test::cell;
using test::typeBox;
using test::typeCell;

namespace {

const QString kDate = QStringLiteral("2026-05-20");

// Types a Chinese text into the cell (row, key) as an input method commits it, then Enter.
void typeCellChinese(DocumentEntryForm& f, int row, const char* key, const QString& text)
{
    LineGrid& g = f.lines();
    g.setFocus();
    g.select(row, g.findColumn(QString::fromLatin1(key)));
    QLineEdit* line = test::openEmptied(g);
    QVERIFY(line);
    line->insert(text);
    QTest::keyClick(line, Qt::Key_Return);
}

// Types a Chinese text into header box `box` and leaves it with Tab.
void typeBoxChinese(DocumentEntryForm& f, int box, const QString& text)
{
    QLineEdit* field = f.header().box(box)->textField();
    field->setFocus();
    field->selectAll();
    test::type(field, text);
    QTest::keyClick(field, Qt::Key_Tab);
}

}   // namespace

class TstOrderInput : public QObject, public test::LibraryFixture
{
    Q_OBJECT

    std::unique_ptr<LibraryFrame> frame;

    QVariant value(const QString& sql, const QVariantList& params = {}) { return conn->scalar(sql, params); }
    double onOrder(const char* material)
    {
        return value("SELECT speakquan FROM Gy_Material WHERE MNumber = ?", {QString::fromLatin1(material)}).toDouble();
    }

    std::unique_ptr<Cg_OrderInput> openForm(const DocumentOpening& opening = {})
    {
        return test::openEntryForm<Cg_OrderInput>(*frame, 1000, 640, opening);
    }

    // A stored order of `count` lines of materials L1, L2 ..., quantity 2 each at 3.5.
    void addOrder(qint64 id, int count)
    {
        Transaction tx(*conn);
        conn->exec("INSERT INTO Cg_OrderFormMain (OrderFormMainID, OrderFormNum, OrderFormDate, SupplierCode, Maker, "
                   "Checker, CloseMan, dremark) VALUES (?, ?, ?, 'S1', ?, '', '', ?)",
                   {id, QStringLiteral("CD%1").arg(id, 8, 10, QLatin1Char('0')), QDate(2026, 5, 20),
                    QStringLiteral("张三"), QStringLiteral("货到付款")});
        for (int i = 1; i <= count; ++i)
            conn->exec("INSERT INTO Cg_OrderFormSub (OrderFormMainID, OrderFormSubID, MNumber, Quantity, PriceYb, "
                       "MoneyYb) VALUES (?, ?, ?, 2, 3.5, 7)",
                       {id, i, QStringLiteral("L%1").arg(i)});
        tx.commit();
    }

    // Presses `key` expecting the messages `texts` (answered OK), in order.
    void pressWith(Cg_OrderInput& f, const char* key, const QStringList& texts)
    {
        TestDialogScript script;
        for (const QString& t : texts)
            script.message(t);
        QVERIFY2(f.press(QString::fromLatin1(key)), key);
        QVERIFY2(script.finished(), qPrintable(script.report()));
    }

    // The four state keys as enabled: audit, unaudit, close, reopen.
    static QString stateKeys(Cg_OrderInput& f)
    {
        QString s;
        for (const char* k : {"shsh", "shqs", "close", "cancel"})
            s += f.action(QString::fromLatin1(k))->isEnabled() ? QLatin1Char('1') : QLatin1Char('0');
        return s;
    }

    int printedCount_ = 0;

    // The order's report as the print key's preview shows it, read back from its PDF, its blanks
    // simplified.
    QString printed(Cg_OrderInput& f)
    {
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("order.pdf"));
        test::previewToPdf([&] { f.press(QStringLiteral("dy")); }, pdf);
        if (!QFile::exists(pdf))
            return {};
        // Kept for a look at the pages when asked for (QORV_SCREENSHOT_DIR).
        test::keepPdf(pdf, QStringLiteral("purchase-order-%1").arg(++printedCount_));
        // Runs of blanks read as one (the title's letters stand apart).
        return printtest::pdfText(pdf).simplified();
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(!test::Installation::templateFile().isEmpty(), "the account-set template was not built");
        openAccountSetAs(QStringLiteral("DBORDERFORM"), QStringLiteral("张三"), QStringLiteral("采购"));
        for (const char* key : {"Cg_orderinput", "Cg_orderinput_edit", "Cg_orderinput_check", "Cg_orderinput_close"})
            test::Installation::grantRight(*conn, QStringLiteral("01"), QString::fromLatin1(key));
        addCalendar(*conn, 2026);
        Connection& c = *conn;
        c.exec("INSERT INTO GY_CompanyInfo (CoName, Phone) VALUES (?, '0571-8888')", {QStringLiteral("测试印务公司")});
        c.exec(
            "INSERT INTO Gy_Supplier (suppliercode, suppliername, contactperson, TEl) VALUES ('S1', ?, ?, '020-1234')",
            {QStringLiteral("纸业供应商"), QStringLiteral("王经理")});
        struct M
        {
            const char* code;
            const char* name;
            int purchase, stop;
            double con1;
        };
        const M materials[] = {
            {"M1", "铜版纸", 1, 0, 2}, {"M2", "胶版纸", 1, 0, 1}, {"M4", "废纸", 0, 0, 1}, {"M5", "旧纸", 1, 1, 1}};
        for (const M& m : materials)
            c.exec(
                "INSERT INTO Gy_Material (MNumber, MName, model, purunitname, primaryunitname, ispurchase, stopflag, "
                "purinvcon1, purinvcon2, speakquan) VALUES (?, ?, '787*1092', ?, ?, ?, ?, ?, 1, 0)",
                {m.code, QString::fromUtf8(m.name), QStringLiteral("令"), QStringLiteral("张"), m.purchase, m.stop,
                 m.con1});
        for (int i = 1; i <= 8; ++i)
            c.exec("INSERT INTO Gy_Material (MNumber, MName, ispurchase, purinvcon1, purinvcon2, speakquan) "
                   "VALUES (?, ?, 1, 1, 1, 0)",
                   {QStringLiteral("L%1").arg(i), QStringLiteral("料%1号").arg(i)});
        saveLogin(QStringLiteral("001"), QStringLiteral("01"), kDate);
    }
    void cleanupTestCase()
    {
        frame.reset();
        closeAccountSet();
    }
    void init()
    {
        test::startFrame(frame, Library::Buyvale);
        for (const char* t : {"Cg_PurReciptMain", "Cg_OrderFormSub", "Cg_OrderFormMain"})
            conn->exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
        conn->exec("UPDATE Gy_BillNumber SET IDNow = 1");
        conn->exec("DELETE FROM Gy_Maxnum");
        conn->exec("UPDATE Gy_Material SET speakquan = 0");
    }

    // A line shows its material's specification whole, as the stock documents do: a sheet's
    // size and weight in 规格型号 are not cut.
    void specificationShownWhole()
    {
        const QString specification = QStringLiteral("787×1092 128g");
        conn->exec("UPDATE Gy_Material SET model = ? WHERE MNumber = 'M1'", {specification});
        const auto restore =
            qScopeGuard([&] { conn->exec("UPDATE Gy_Material SET model = '787*1092' WHERE MNumber = 'M1'"); });
        auto f = openForm();
        const int row = f->lines().fixedRows();
        typeCell(*f, row, "001", QStringLiteral("M1"));
        QCOMPARE(cell(*f, row, "003"), specification);
        QVERIFY2(test::cellShowsItsText(f->lines(), row, f->lines().findColumn(QStringLiteral("003"))),
                 "the specification is cut");
        TestDialogScript closing;
        closing.message(QStringLiteral("单据尚未保存"));
        f->close();
    }

    // The whole road of an order, typed and pressed as the buyer does.
    void orderRoad()
    {
        auto f = openForm();
        QCOMPARE(f->operStatus(), QStringLiteral("2"));
        HeaderBoxPanel& h = f->header();
        QCOMPARE(h.text(Cg_OrderInput::MakerBox), QStringLiteral("张三"));
        QCOMPARE(h.text(Cg_OrderInput::DateBox), kDate);
        QCOMPARE(h.text(Cg_OrderInput::MadeBox), kDate);
        QCOMPARE(h.text(Cg_OrderInput::NumberBox), QStringLiteral("CD00000001"));
        QVERIFY(f->notesBox()->toPlainText().startsWith(QStringLiteral("1、本订单请于二个工作日内回签")));
        QCOMPARE(stateKeys(*f), QStringLiteral("0000"));

        typeBox(*f, Cg_OrderInput::SupplierBox, QStringLiteral("S1"));
        QCOMPARE(h.text(Cg_OrderInput::SupplierBox), QStringLiteral("纸业供应商"));
        QCOMPARE(h.tag(Cg_OrderInput::SupplierBox), QStringLiteral("S1"));
        // The supplier's contact follows it; a value the supplier lacks leaves its box empty.
        QCOMPARE((QStringList {h.text(Cg_OrderInput::ContactBox), h.text(Cg_OrderInput::PhoneBox),
                               h.text(Cg_OrderInput::FaxBox)}),
                 (QStringList {QStringLiteral("王经理"), QStringLiteral("020-1234"), QString()}));
        typeBoxChinese(*f, Cg_OrderInput::AddressBox, QStringLiteral("一号仓库"));
        const int row = f->lines().fixedRows();
        typeCell(*f, row, "001", QStringLiteral("M1"));
        QCOMPARE(cell(*f, row, "002"), QStringLiteral("铜版纸"));
        QCOMPARE(cell(*f, row, "004"), QStringLiteral("令"));   // the purchase unit
        typeCell(*f, row, "005", QStringLiteral("10"));
        typeCell(*f, row, "006", QStringLiteral("2.5"));
        QCOMPARE(cell(*f, row, "007"), QStringLiteral("25.00"));
        f->lines().setFocus();
        typeCellChinese(*f, row + 1, "001", QStringLiteral("胶版纸"));   // by its name
        QCOMPARE(cell(*f, row + 1, "001"), QStringLiteral("M2"));
        typeCell(*f, row + 1, "005", QStringLiteral("4"));
        typeCell(*f, row + 1, "007", QStringLiteral("30"));   // the price follows the amount
        QCOMPARE(cell(*f, row + 1, "006"), QStringLiteral("7.50"));

        pressWith(*f, "bc", {QStringLiteral("单据保存完毕! 单据号:CD00000001")});
        QCOMPARE(f->operStatus(), QStringLiteral("1"));
        const qint64 id = f->documentId();
        QCOMPARE(id, qint64(1));
        QCOMPARE(cell(*f, row, "004"), QStringLiteral("令"));   // shown again as stored: still the purchase unit
        QCOMPARE(value("SELECT SupplierCode FROM Cg_OrderFormMain").toString(), QStringLiteral("S1"));
        QCOMPARE(value("SELECT ArriveAddress FROM Cg_OrderFormMain").toString(), QStringLiteral("一号仓库"));
        QCOMPARE(value("SELECT KjYear * 100 + Period FROM Cg_OrderFormMain").toInt(), 202605);
        QCOMPARE(value("SELECT COUNT(*) FROM Cg_OrderFormSub WHERE OrderFormMainID = 1").toInt(), 2);
        QCOMPARE(value("SELECT MoneyYb FROM Cg_OrderFormSub WHERE OrderFormSubID = 2").toDouble(), 30.0);
        QVERIFY(value("SELECT dremark FROM Cg_OrderFormMain").toString().contains(QStringLiteral("增值税发票")));
        QCOMPARE(stateKeys(*f), QStringLiteral("1000"));

        QVERIFY(f->press(QStringLiteral("shsh")));
        QCOMPARE(h.text(Cg_OrderInput::CheckerBox), QStringLiteral("张三"));
        QCOMPARE(value("SELECT Checker FROM Cg_OrderFormMain").toString(), QStringLiteral("张三"));
        QCOMPARE(onOrder("M1"), 20.0);   // two stock units a purchase unit
        QCOMPARE(onOrder("M2"), 4.0);
        QCOMPARE(stateKeys(*f), QStringLiteral("0110"));
        {
            TestDialogScript script;   // an audited order is not changed
            script.message(orderChangeRefusal);
            QVERIFY(f->press(QStringLiteral("xg")));
            QVERIFY2(script.finished(), qPrintable(script.report()));
            QCOMPARE(script.log().first().icon, int(kIconError));
        }
        QCOMPARE(f->operStatus(), QStringLiteral("1"));

        QVERIFY(f->press(QStringLiteral("close")));
        QCOMPARE(h.text(Cg_OrderInput::CloserBox), QStringLiteral("张三"));
        QCOMPARE(stateKeys(*f), QStringLiteral("0001"));
        QVERIFY(f->press(QStringLiteral("cancel")));
        QCOMPARE(value("SELECT CloseMan FROM Cg_OrderFormMain").toString(), QString());
        QCOMPARE(stateKeys(*f), QStringLiteral("0110"));

        // A notice made from the order keeps it audited: said, as every refusal of the order's
        // states, with the error icon.
        conn->exec("INSERT INTO Cg_PurReciptMain (PurReciptMainID, BillCode, PurReciptNum, OrderFormMainID) "
                   "VALUES (7, '1104', 'SL1', '1')");
        {
            TestDialogScript script;
            script.message(orderUsedByNoticeText);
            QVERIFY(f->press(QStringLiteral("shqs")));
            QVERIFY2(script.finished(), qPrintable(script.report()));
            QCOMPARE(script.log().first().icon, int(kIconError));
        }
        QCOMPARE(h.text(Cg_OrderInput::CheckerBox), QStringLiteral("张三"));
        conn->exec("DELETE FROM Cg_PurReciptMain");
        QVERIFY(f->press(QStringLiteral("shqs")));
        QCOMPARE(h.text(Cg_OrderInput::CheckerBox), QString());
        QCOMPARE(onOrder("M1"), 0.0);
        QCOMPARE(onOrder("M2"), 0.0);

        const QString text = printed(*f);
        // Prices print with the login's decimals, amounts as the grid holds them.
        for (const char* expected : {"测试印务公司", "物料采购单", "CD00000001", "纸业供应商",
                                     "铜版纸 787*1092 10 2.50 25", "胶版纸 787*1092 4 7.50 30", "一号仓库", "0571-8888",
                                     "增值税发票", "制单： 张三 制单日期： 2026-05-20", "详 细 说 明"})
            QVERIFY2(text.contains(QString::fromUtf8(expected)), expected);

        {
            TestDialogScript script;
            script.message(QStringLiteral("请确认是否删除当前单据?"));
            QVERIFY(f->press(QStringLiteral("sc")));
            QVERIFY2(script.finished(), qPrintable(script.report()));
        }
        QCOMPARE(value("SELECT COUNT(*) FROM Cg_OrderFormMain").toInt(), 0);
        QCOMPARE(value("SELECT COUNT(*) FROM Cg_OrderFormSub").toInt(), 0);
        QCOMPARE(f->documentId(), qint64(0));
        QCOMPARE(stateKeys(*f), QStringLiteral("0000"));
        QVERIFY(f->close());
        QCOMPARE(frame->handOver().changed, true);
    }

    // What a line cell refuses, and what it fills.
    void lineChecks()
    {
        auto f = openForm();
        const int row = f->lines().fixedRows();
        struct Case
        {
            const char* typed;
            const char* message;
        };
        const Case refused[] = {{"M4", "此物料编码不存在或不具备采购属性!"},   // not purchasable
                                {"M5", "此物料编码不存在或不具备采购属性!"},   // stopped
                                {"M9", "此物料编码不存在或不具备采购属性!"}};
        for (const Case& c : refused) {
            TestDialogScript script;
            script.message(QString::fromUtf8(c.message));
            typeCell(*f, row, "001", QString::fromLatin1(c.typed));
            QVERIFY2(script.finished(), qPrintable(script.report()));
            f->lines().hideEditor();
            f->setCell(row, QStringLiteral("001"), QString());
        }
        typeCell(*f, row, "001", QStringLiteral("M1"));
        // A price before a quantity empties the line's numbers.
        typeCell(*f, row, "006", QStringLiteral("3"));
        QCOMPARE(cell(*f, row, "006"), QString());
        QCOMPARE(cell(*f, row, "007"), QString());
        typeCell(*f, row, "005", QStringLiteral("2"));
        {
            TestDialogScript script;   // the same material once more, typed by its name
            script.message(QStringLiteral("在这张单据中，此物料编码已存在!"));
            typeCellChinese(*f, row + 1, "001", QStringLiteral("铜版纸"));
            QVERIFY2(script.finished(), qPrintable(script.report()));
        }
        f->lines().hideEditor();
        TestDialogScript closing;
        closing.message(QStringLiteral("单据尚未保存"));
        f->close();
    }

    // A line kept in step: the amount from quantity and price, the price from the amount, the
    // rate split in the hidden positions 2 to 4 from the rate at position 1; numbers before a
    // quantity and an emptied material.
    void lineRecalculation()
    {
        auto f = openForm();
        LineGrid& g = f->lines();
        const int row = g.fixedRows();
        typeCell(*f, row, "001", QStringLiteral("M1"));
        g.setTextMatrix(row, 1, QStringLiteral("0.17"));
        g.setTextMatrix(row, 8, QStringLiteral("x"));
        typeCell(*f, row, "005", QStringLiteral("10"));
        typeCell(*f, row, "006", QStringLiteral("2.5"));
        const QStringList split {cell(*f, row, "007"), g.textMatrix(row, 2), g.textMatrix(row, 3),
                                 g.textMatrix(row, 4)};
        QCOMPARE(split, (QStringList {"25.00", "2.14", "21.37", "3.63"}));
        typeCell(*f, row, "007", QStringLiteral("30"));
        QCOMPARE(cell(*f, row, "006"), QStringLiteral("3.00"));
        QCOMPARE(g.textMatrix(row, 3), QStringLiteral("25.64"));
        // The material emptied: its texts and positions 1 and 8 go, the numbers stay.
        typeCell(*f, row, "001", QString());
        QCOMPARE((QStringList {cell(*f, row, "002"), cell(*f, row, "004"), g.textMatrix(row, 1), g.textMatrix(row, 8)}),
                 (QStringList {"", "", "", ""}));
        QCOMPARE(cell(*f, row, "005"), QStringLiteral("10"));
        QCOMPARE(cell(*f, row, "007"), QStringLiteral("30"));
        // An amount on a line without a quantity empties the line's numbers.
        typeCell(*f, row, "001", QStringLiteral("M2"));
        typeCell(*f, row, "005", QString());
        typeCell(*f, row, "007", QStringLiteral("5"));
        QCOMPARE((QStringList {cell(*f, row, "005"), cell(*f, row, "006"), cell(*f, row, "007")}),
                 (QStringList {"", "", ""}));
        g.hideEditor();
        TestDialogScript closing;
        closing.message(QStringLiteral("单据尚未保存"));
        f->close();
    }

    // F2 on the material cell opens the purchasable materials; the chosen one fills the line.
    void materialLookup()
    {
        auto f = openForm();
        LineGrid& g = f->lines();
        const int row = g.fixedRows();
        g.setFocus();
        g.select(row, g.findColumn("001"));
        {
            TestDialogScript script;
            script.form<XT_TybmczFrm>([](XT_TybmczFrm& l) {
                l.CodeText()->setText(QStringLiteral("M2"));
                QTest::mouseClick(l.Command1(), Qt::LeftButton);
            });
            QTest::keyClick(&g, Qt::Key_F2);
            QVERIFY2(script.finished(), qPrintable(script.report()));
        }
        QLineEdit* line = test::cellEditor(g);
        QVERIFY(line);
        QTest::keyClick(line, Qt::Key_Return);
        QCOMPARE(cell(*f, row, "002"), QStringLiteral("胶版纸"));
        TestDialogScript closing;
        closing.message(QStringLiteral("单据尚未保存"));
        f->close();
    }

    // Opened from the function tree the window pages through the orders of the login date:
    // giving up the new order shows the first of them, "prev" on it shows it again.
    void givingUpShowsTheDaysFirstOrder()
    {
        addOrder(6, 1);
        addOrder(5, 2);
        conn->exec("UPDATE Cg_OrderFormMain SET OrderFormDate = ? WHERE OrderFormMainID = 6", {QDate(2026, 5, 21)});
        auto f = openForm();
        QVERIFY(f->press(QStringLiteral("fq")));
        QCOMPARE(f->documentId(), qint64(5));
        QCOMPARE(f->notesBox()->toPlainText(), QStringLiteral("货到付款"));
        QVERIFY(f->press(QStringLiteral("prev")));
        QCOMPARE(f->documentId(), qint64(5));
        QVERIFY(f->press(QStringLiteral("next")));
        QCOMPARE(f->documentId(), qint64(5));   // the other order is of another day
        // A new order keeps the terms of the order shown before it.
        QVERIFY(f->press(QStringLiteral("xz")));
        QCOMPARE(f->notesBox()->toPlainText(), QStringLiteral("货到付款"));
        TestDialogScript closing;
        closing.message(QStringLiteral("单据尚未保存"));
        f->close();
    }

    // The save's checks, each refusing with nothing written.
    void saveChecks()
    {
        auto f = openForm();
        typeBox(*f, Cg_OrderInput::SupplierBox, QStringLiteral("S1"));
        pressWith(*f, "bc", {QStringLiteral("单据分录行数不能为零!")});
        const int row = f->lines().fixedRows();
        typeCell(*f, row, "001", QStringLiteral("M1"));
        typeCell(*f, row, "005", QStringLiteral("1"));
        {
            TestDialogScript script;   // no date, in the order's own words
            script.message(QStringLiteral("非法公历日期!(格式:")
                           + QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(")"));
            typeBox(*f, Cg_OrderInput::DeliveryBox, QStringLiteral("2026-13-01"));
            QVERIFY2(script.finished(), qPrintable(script.report()));
        }
        typeBox(*f, Cg_OrderInput::DeliveryBox, QStringLiteral("2026-05-19"));
        pressWith(*f, "bc", {QStringLiteral("交货日期不能小于订购日期!")});
        typeBox(*f, Cg_OrderInput::DeliveryBox, kDate);   // the same day passes
        // Two lines of one material put there past the cell check.
        f->lines().setTextMatrix(row + 1, 0, QStringLiteral("*"));
        f->setCell(row + 1, QStringLiteral("001"), QStringLiteral("M2"));
        f->setCell(row + 1, QStringLiteral("005"), QStringLiteral("2"));
        f->lines().setTextMatrix(row + 2, 0, QStringLiteral("*"));
        f->setCell(row + 2, QStringLiteral("001"), QStringLiteral("M1"));
        f->setCell(row + 2, QStringLiteral("005"), QStringLiteral("2"));
        pressWith(*f, "bc", {QStringLiteral("(第 1 条单据分录)-物料编码与第3行分录物料编码重复!")});
        f->setCell(row + 2, QStringLiteral("001"), QStringLiteral("M4"));
        pressWith(*f, "bc", {QStringLiteral("(第 3 条单据分录)-此物料编码不存在!")});
        QCOMPARE(value("SELECT COUNT(*) FROM Cg_OrderFormMain").toInt(), 0);
        QCOMPARE(value("SELECT COUNT(*) FROM Gy_Maxnum WHERE BillCode = '1102' AND NowNumber > 1").toInt(), 0);
        f->setCell(row + 2, QStringLiteral("001"), QString());
        f->lines().setTextMatrix(row + 2, 0, QString());
        // A text longer than its column names its line, which is selected; the order stays new.
        f->setCell(row + 1, QStringLiteral("008"), QString(101, QLatin1Char('x')));
        pressWith(*f, "bc", {QStringLiteral("单据中第  2 条分录录入数据超出允许范围!")});
        QCOMPARE(f->operStatus(), QStringLiteral("2"));
        QCOMPARE(f->lines().row(), row + 1);
        f->setCell(row + 1, QStringLiteral("008"), QString());
        // One of the header names its box; the order stays as typed.
        const QString remark(201, QLatin1Char('x'));
        f->header().setText(Cg_OrderInput::RemarkBox, remark);
        pressWith(*f, "bc", {DbError::valueTooLongText(QStringLiteral("Remark"), 200)});
        QCOMPARE(f->operStatus(), QStringLiteral("2"));
        QCOMPARE(f->header().text(Cg_OrderInput::RemarkBox), remark);
        QCOMPARE(value("SELECT COUNT(*) FROM Cg_OrderFormMain").toInt(), 0);
        f->header().setText(Cg_OrderInput::RemarkBox, QString());
        pressWith(*f, "bc", {QStringLiteral("单据保存完毕! 单据号:CD00000001")});
        QCOMPARE(value("SELECT COUNT(*) FROM Cg_OrderFormSub").toInt(), 2);
        QCOMPARE(value("SELECT ConsignmentDate FROM Cg_OrderFormMain").toDate(), QDate(2026, 5, 20));
    }

    // Another workstation audits the order while this one changes it: the save is refused, the
    // order shown as stored, its audit and its quantities on order kept.
    void auditedWhileChanged()
    {
        addOrder(3, 2);
        auto f = openForm(DocumentOpening {"2", 3, {}, {}});
        QCOMPARE(cell(*f, f->lines().fixedRows(), "001"), QStringLiteral("L1"));
        QVERIFY(f->press(QStringLiteral("xg")));
        QCOMPARE(f->operStatus(), QStringLiteral("3"));
        QVERIFY(auditPurchaseOrder(*conn, 3, QStringLiteral("李四")).ok());
        f->setCell(f->lines().fixedRows(), QStringLiteral("005"), QStringLiteral("9"));
        pressWith(*f, "bc", {orderChangeRefusal});
        QCOMPARE(f->operStatus(), QStringLiteral("1"));
        QCOMPARE(f->header().text(Cg_OrderInput::CheckerBox), QStringLiteral("李四"));
        QCOMPARE(cell(*f, f->lines().fixedRows(), "005"), QStringLiteral("2"));
        QCOMPARE(value("SELECT Checker FROM Cg_OrderFormMain").toString(), QStringLiteral("李四"));
        QCOMPARE(value("SELECT SUM(Quantity) FROM Cg_OrderFormSub").toDouble(), 4.0);
        QCOMPARE(onOrder("L1"), 2.0);
        // The window offers what the stored order allows now.
        QCOMPARE(stateKeys(*f), QStringLiteral("0110"));
    }

    // A stored order opened as the list opens it and changed as a buyer changes it: a header box,
    // a line's quantity and price, a line deleted, a line added. The stored lines are exactly the
    // lines shown, numbered from 1; the audit puts them on order, the unaudit takes them off, a
    // change after that and the delete leave nothing on order.
    void storedOrderChangedAndSavedAgain()
    {
        const auto storedLines = [&](qint64 id) {
            return test::storedLineTexts(*conn,
                                         QStringLiteral("SELECT OrderFormSubID, MNumber, Quantity, PriceYb, MoneyYb "
                                                        "FROM Cg_OrderFormSub WHERE OrderFormMainID = ? "
                                                        "ORDER BY OrderFormSubID"),
                                         id);
        };
        const auto shownLines = [](Cg_OrderInput& f) { return test::shownLineTexts(f, "005", "006", "007"); };
        // The sum strip's quantity and amount.
        const auto sums = [](Cg_OrderInput& f) { return test::sumTexts(f, {"005", "007"}); };
        const auto onOrderNow = [&] {
            return QStringList {QString::number(onOrder("M1")), QString::number(onOrder("M2")),
                                QString::number(onOrder("L1")), QString::number(onOrder("L2"))};
        };

        qint64 id = 0;
        {
            auto f = openForm();
            typeBox(*f, Cg_OrderInput::SupplierBox, QStringLiteral("S1"));
            const int row = f->lines().fixedRows();
            const QStringList typed[] = {
                {"001=M1", "005=10", "006=2.5"}, {"001=M2", "005=4", "006=7.5"}, {"001=L1", "005=1", "006=1"}};
            for (int n = 0; n < 3; ++n)
                test::typeSteps(*f, row + n, typed[n]);
            pressWith(*f, "bc", {QStringLiteral("单据保存完毕! 单据号:CD00000001")});
            id = f->documentId();
        }
        QCOMPARE(storedLines(id), (QStringList {"1 M1 10x2.5=25", "2 M2 4x7.5=30", "3 L1 1x1=1"}));

        auto f = openForm(DocumentOpening {"2", id, {}, {}});
        QCOMPARE(f->documentId(), id);
        QCOMPARE(shownLines(*f), (QStringList {"M1 10x2.5=25", "M2 4x7.5=30", "L1 1x1=1"}));
        QVERIFY(f->press(QStringLiteral("xg")));
        QCOMPARE(f->operStatus(), QStringLiteral("3"));
        const int row = f->lines().fixedRows();
        typeBoxChinese(*f, Cg_OrderInput::AddressBox, QStringLiteral("二号仓库"));
        typeCell(*f, row, "005", QStringLiteral("12"));
        typeCell(*f, row, "006", QStringLiteral("3"));
        QCOMPARE(Val(cell(*f, row, "007")), 36.0);
        f->lines().select(row + 1, f->lines().findColumn(QStringLiteral("001")));
        pressWith(*f, "sh", {QStringLiteral("请确认是否删除当前记录?")});
        QCOMPARE(cell(*f, row + 1, "001"), QStringLiteral("L1"));
        QCOMPARE(sums(*f), QStringLiteral("13 37"));
        typeCell(*f, row + 2, "001", QStringLiteral("L2"));
        typeCell(*f, row + 2, "005", QStringLiteral("3"));
        typeCell(*f, row + 2, "007", QStringLiteral("12"));
        pressWith(*f, "bc", {QStringLiteral("单据保存完毕! 单据号:CD00000001")});
        QCOMPARE(f->operStatus(), QStringLiteral("1"));
        QCOMPARE(f->documentId(), id);
        QCOMPARE(value("SELECT COUNT(*) FROM Cg_OrderFormMain").toInt(), 1);
        QCOMPARE(value("SELECT ArriveAddress FROM Cg_OrderFormMain WHERE OrderFormMainID = ?", {id}).toString(),
                 QStringLiteral("二号仓库"));
        QCOMPARE(
            value("SELECT SupplierCode FROM Cg_OrderFormMain WHERE OrderFormMainID = ?", {id}).toString().trimmed(),
            QStringLiteral("S1"));
        QCOMPARE(storedLines(id), (QStringList {"1 M1 12x3=36", "2 L1 1x1=1", "3 L2 3x4=12"}));
        QCOMPARE(shownLines(*f), (QStringList {"M1 12x3=36", "L1 1x1=1", "L2 3x4=12"}));
        QCOMPARE(f->header().text(Cg_OrderInput::AddressBox), QStringLiteral("二号仓库"));
        QCOMPARE(sums(*f), QStringLiteral("16 49"));

        QVERIFY(f->press(QStringLiteral("shsh")));
        QCOMPARE(onOrderNow(), (QStringList {"24", "0", "1", "3"}));   // M1: two stock units a purchase unit
        QVERIFY(f->press(QStringLiteral("shqs")));
        QCOMPARE(onOrderNow(), (QStringList {"0", "0", "0", "0"}));

        // A change given up shows the order as stored again.
        QVERIFY(f->press(QStringLiteral("xg")));
        typeCell(*f, row, "006", QStringLiteral("8"));
        typeCell(*f, row + 2, "005", QStringLiteral("9"));
        QCOMPARE(sums(*f), QStringLiteral("22 133"));
        QVERIFY(f->press(QStringLiteral("fq")));
        QCOMPARE(f->operStatus(), QStringLiteral("1"));
        QCOMPARE(shownLines(*f), (QStringList {"M1 12x3=36", "L1 1x1=1", "L2 3x4=12"}));
        QCOMPARE(sums(*f), QStringLiteral("16 49"));
        // Changed once more: a quantity, and a line inserted above the first.
        QVERIFY(f->press(QStringLiteral("xg")));
        typeCell(*f, row + 2, "005", QStringLiteral("5"));
        f->lines().select(row, f->lines().findColumn(QStringLiteral("001")));
        QVERIFY(f->press(QStringLiteral("zh")));
        typeCell(*f, row, "001", QStringLiteral("M2"));
        typeCell(*f, row, "005", QStringLiteral("2"));
        typeCell(*f, row, "006", QStringLiteral("1"));
        pressWith(*f, "bc", {QStringLiteral("单据保存完毕! 单据号:CD00000001")});
        QCOMPARE(storedLines(id), (QStringList {"1 M2 2x1=2", "2 M1 12x3=36", "3 L1 1x1=1", "4 L2 5x4=20"}));
        QCOMPARE(shownLines(*f), (QStringList {"M2 2x1=2", "M1 12x3=36", "L1 1x1=1", "L2 5x4=20"}));
        QVERIFY(f->press(QStringLiteral("shsh")));
        QCOMPARE(onOrderNow(), (QStringList {"24", "2", "1", "5"}));
        QVERIFY(f->press(QStringLiteral("shqs")));
        pressWith(*f, "sc", {QStringLiteral("请确认是否删除当前单据?")});
        QCOMPARE(value("SELECT COUNT(*) FROM Cg_OrderFormMain").toInt(), 0);
        QCOMPARE(value("SELECT COUNT(*) FROM Cg_OrderFormSub").toInt(), 0);
        QCOMPARE(onOrderNow(), (QStringList {"0", "0", "0", "0"}));
    }

    // An order of eight lines prints all eight, numbered on; two lines leave rows 3 to 6 blank.
    void printsEveryLine()
    {
        addOrder(4, 8);
        auto f = openForm(DocumentOpening {"2", 4, {}, {}});
        const QString text = printed(*f);
        for (int i = 1; i <= 8; ++i)
            QVERIFY2(text.contains(QStringLiteral("料%1号").arg(i)), qPrintable(QString::number(i)));
        QVERIFY(text.contains(QStringLiteral("3.50")));
        QVERIFY(text.contains(QStringLiteral("货到付款")));
        // Deleted meanwhile: nothing to preview.
        conn->exec("DELETE FROM Cg_OrderFormSub");
        conn->exec("DELETE FROM Cg_OrderFormMain");
        TestDialogScript script;
        script.message(QStringLiteral("没有要预览的内容!"));
        QVERIFY(f->press(QStringLiteral("dy")));
        QVERIFY2(script.finished(), qPrintable(script.report()));
    }
};

QTEST_MAIN(TstOrderInput)
#include "tst_order_input.moc"
