// The notice window driven as a clerk drives it, on a fresh account set: a receipt notice made
// from an audited order by typing the order's number (its open lines filled), a quantity
// changed, saved under its number, audited (the order lines' quantities and the quantity on
// order follow), refused when changed after; a return notice made from that receipt notice the
// same way, stored negative; the auxiliary unit lookup narrowed to the line's material; the line
// arithmetic and the required columns; both notices filled from a purchase plan, a return notice
// from a purchase order.

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QToolBar>
#include <QScopeGuard>
#include <QTest>

#include <optional>

#include "common/forms/controls/ftextbox.h"
#include "common/documents/lookup/lookup_queries.h"
#include "common/forms/frame/library_frame.h"
#include "common/forms/frame/library_profile.h"
#include "common/forms/lookup/lookup_service.h"
#include "common/forms/print/preview_window.h"
#include "libs/purchasing/notices/cg_notice_input.h"
#include "libs/purchasing/orders/purchase_order.h"
#include "libs/purchasing/notices/notice_store.h"
#include "common/documents/numbering/numbering.h"
#include "platform/compat/numbers.h"
#include "platform/db/connection.h"
#include "platform/dialogs/dialog_test.h"
#include "platform/print/print_document.h"
#include "platform/print/print_output.h"
#include "tests/support/print_test_util.h"
#include "tests/support/cell_room.h"
#include "tests/support/entry_form.h"
#include "tests/support/installation.h"
#include "tests/support/library_fixture.h"
#include "tests/support/screenshots.h"
#include "tests/support/stored_lines.h"
#include "tests/support/toolbar_places.h"

using namespace qorv;
using namespace qorv::buyvale;
using test::cell;
using test::typeBox;
using test::typeCell;

namespace {

const QString kDate = QStringLiteral("2026-05-20");

}   // namespace

class TstNoticeInput : public QObject, public test::LibraryFixture
{
    Q_OBJECT

    // Where a notice of modifiedFromItsSource takes its lines from.
    enum From { FromOrder, FromPlan, ReturnFromOrder, ReturnFromNotice };

    std::unique_ptr<LibraryFrame> frame;

    QVariant value(const QString& sql, const QVariantList& params = {}) { return conn->scalar(sql, params); }

    std::unique_ptr<Cg_NoticeInput> openForm(const NoticeForm& form, const DocumentOpening& opening = {})
    {
        auto f = std::make_unique<Cg_NoticeInput>(*frame, form);
        f->resize(1000, 640);
        f->open(opening);
        f->show();
        f->activateWindow();
        if (!QTest::qWaitForWindowActive(f.get()))
            QTest::qFail("the window did not become active", __FILE__, __LINE__);
        return f;
    }

    // Closes a window that holds an unsaved notice, answering the question it asks.
    static void closeUnsaved(Cg_NoticeInput& f)
    {
        TestDialogScript closing;
        closing.message(QStringLiteral("单据尚未保存,是否退出?"));
        f.close();
    }

    // The opening of stored notice `id` as a list opens it.
    static DocumentOpening stored(qint64 id)
    {
        DocumentOpening at;
        at.mode = QStringLiteral("2");
        at.id = id;
        return at;
    }

    void pressWith(Cg_NoticeInput& f, const char* key, const QStringList& texts)
    {
        TestDialogScript script;
        for (const QString& t : texts)
            script.message(t);
        QVERIFY2(f.press(QString::fromLatin1(key)), key);
        QVERIFY2(script.finished(), qPrintable(script.report()));
    }

    // The notice's bill print as the preview key shows it or the print key sends it to the
    // printer, read back from its PDF, its blanks simplified; empty when nothing was printed.
    QString printed(Cg_NoticeInput& f, const char* key)
    {
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("notice.pdf"));
        bool shown = false;
        const auto keep = [&](const PrintDocument& doc, const PrintJob& job) {
            QString why;
            QVERIFY2(writePdf(doc, pdf, job, &why), qPrintable(why));
            shown = true;
        };
        setPrinterSink([&](const PrintDocument& doc, const QString&, const PrintJob& job, const PrintProgress&) {
            keep(doc, job);
            return true;
        });
        std::optional<TestDialogScript> preview;
        if (qstrcmp(key, "yl") == 0)
            preview.emplace().form<DY_Tybbyldy>([&](DY_Tybbyldy& p) {
                keep(p.Tydy(), {});
                p.key(QStringLiteral("fh"))->trigger();
            });
        f.press(QString::fromLatin1(key));
        clearPrinterSink();
        if (!shown)
            return {};
        // Kept for a look at the pages when asked for (QORV_SCREENSHOT_DIR).
        if (const QString kept = qEnvironmentVariable("QORV_SCREENSHOT_DIR"); !kept.isEmpty())
            QFile::copy(pdf, QDir(kept).filePath(QStringLiteral("notice-%1.pdf").arg(QString::fromLatin1(key))));
        return printtest::pdfText(pdf).simplified();
    }

    // An audited order of supplier S1 (and `more` header columns): 10 of M1 at 2.5 (25), 4 of M2 at 1.
    OwnDocument auditedOrder(const ColumnValues& more = {})
    {
        OwnDocument order;
        order.header = ColumnValues {{QStringLiteral("OrderFormDate"), QDate(2026, 5, 20)},
                                     {QStringLiteral("SupplierCode"), QStringLiteral("S1")}}
            + more;
        order.lines = {{{QStringLiteral("MNumber"), QStringLiteral("M1")},
                        {QStringLiteral("Quantity"), 10.0},
                        {QStringLiteral("PriceYb"), 2.5},
                        {QStringLiteral("MoneyYb"), 25.0}},
                       {{QStringLiteral("MNumber"), QStringLiteral("M2")},
                        {QStringLiteral("Quantity"), 4.0},
                        {QStringLiteral("PriceYb"), 1.0},
                        {QStringLiteral("MoneyYb"), 4.0}}};
        if (saveOwnDocument(*conn, orderTables(), order).kind != OwnSaveResult::Done
            || !auditPurchaseOrder(*conn, order.id, QStringLiteral("张三")).ok())
            order.id = 0;
        return order;
    }

    // The purchase plan 7 of supplier S1 without lines, in place of every plan before it.
    void addReturnPlan()
    {
        Connection& c = *conn;
        c.exec("DELETE FROM Cg_PurPlanSub");
        c.exec("DELETE FROM Cg_PurPlanMain");
        const QString number = ExpandBillNumber(c, QStringLiteral("7"), QStringLiteral("1101"));
        c.exec("INSERT INTO Cg_PurPlanMain (PurPlanMainID, PurPlanNum, PurPlanDate, SupplierCode, SplitUniteFlag, "
               "transmitter) VALUES (7, ?, ?, 'S1', 0, ?)",
               {number, QDate(2026, 5, 18), QStringLiteral("主管")});
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(!test::Installation::templateFile().isEmpty(), "the account-set template was not built");
        openAccountSetAs(QStringLiteral("DBNOTICEFORM"), QStringLiteral("张三"), QStringLiteral("采购"));
        for (const char* key : {"Cg_sllr", "Cg_sllr_edit", "Cg_sllr_check", "Cg_thlr", "Cg_thlr_edit", "Cg_thlr_check"})
            test::Installation::grantRight(*conn, QStringLiteral("01"), QString::fromLatin1(key));
        addCalendar(*conn, 2026);
        Connection& c = *conn;
        c.exec("INSERT INTO Gy_Supplier (suppliercode, suppliername) VALUES ('S1', ?)", {QStringLiteral("纸业供应商")});
        c.exec("INSERT INTO Gy_Material (MNumber, MName, purunitname, ispurchase, stopflag, purinvcon1, purinvcon2, "
               "speakquan) VALUES ('M1', ?, ?, 1, 0, 2, 1, 0)",
               {QStringLiteral("铜版纸"), QStringLiteral("令")});
        c.exec("INSERT INTO Gy_Material (MNumber, MName, purunitname, ispurchase, stopflag, purinvcon1, purinvcon2, "
               "speakquan) VALUES ('M2', ?, ?, 1, 0, 1, 1, 0)",
               {QStringLiteral("胶版纸"), QStringLiteral("张")});
        c.exec("INSERT INTO Gy_UnitConver (mnumber, AssiUnitCode, AssiUnitName, ConverRate1, ConverRate2, DefaultFlag) "
               "VALUES ('M1', 'BOX', ?, 12, 1, 1)",
               {QStringLiteral("箱")});
        c.exec("INSERT INTO Gy_UnitConver (mnumber, AssiUnitCode, AssiUnitName, ConverRate1, ConverRate2, DefaultFlag) "
               "VALUES ('M2', 'PKG', ?, 500, 1, 1)",
               {QStringLiteral("包")});
        c.exec("INSERT INTO Gy_InOutClass (InOutClassCode, InOutClassName) VALUES ('X1', ?)",
               {QStringLiteral("纸张入库")});
        c.exec("INSERT INTO Gy_InOutClass (InOutClassCode, InOutClassName) VALUES ('X2', ?)",
               {QStringLiteral("外协入库")});
        c.exec("INSERT INTO Cg_PurType (PurTypeCode, PurTypeName, InOutClassCode) VALUES ('P1', ?, 'X2')",
               {QStringLiteral("委外采购")});
        c.exec("INSERT INTO Gy_Department (DeptCode, DeptName) VALUES ('D1', ?)", {QStringLiteral("采购部")});
        c.exec("INSERT INTO Gy_Person (PersonCode, PersonName) VALUES ('E1', ?)", {QStringLiteral("李四")});
        c.exec("INSERT INTO Gy_TransferWay (TransferWayCode, TransferWayName) VALUES ('T1', ?)",
               {QStringLiteral("汽运")});
        c.exec("INSERT INTO Gy_TransferCompany (TranCompanyCode, TranCompanyName) VALUES ('C1', ?)",
               {QStringLiteral("顺达物流")});
        c.exec("INSERT INTO Gy_Project (PrjCode, PrjName) VALUES ('J1', ?)", {QStringLiteral("年报印制")});
        c.exec("INSERT INTO Gy_Material (MNumber, MName, purunitname, ispurchase, stopflag, speakquan) "
               "VALUES ('M3', ?, ?, 1, 0, 0)",
               {QStringLiteral("白卡纸"), QStringLiteral("张")});
        c.exec("INSERT INTO Gy_UnitConver (mnumber, AssiUnitCode, AssiUnitName, ConverRate1, ConverRate2, DefaultFlag) "
               "VALUES ('M2', 'ZR', 'zero', 0, 1, 0)");
        c.exec("INSERT INTO Gy_UnitConver (mnumber, AssiUnitCode, AssiUnitName, ConverRate1, ConverRate2, DefaultFlag) "
               "VALUES ('M2', 'BDL', 'bundle', 250, 1, 0)");
        // M4 inspected not at all, one dozen (its auxiliary unit) holding twelve.
        c.exec("INSERT INTO Gy_Material (MNumber, MName, purunitname, ispurchase, stopflag, speakquan, checktype) "
               "VALUES ('M4', ?, ?, 1, 0, 0, '0')",
               {QStringLiteral("牛皮纸"), QStringLiteral("张")});
        c.exec("INSERT INTO Gy_UnitConver (mnumber, AssiUnitCode, AssiUnitName, ConverRate1, ConverRate2, DefaultFlag) "
               "VALUES ('M4', 'DZ', ?, 1, 12, 1)",
               {QStringLiteral("打")});
        saveLogin(QStringLiteral("001"), QStringLiteral("01"), kDate);
        // One printer, so that the print key sends its pages alike on machines with and without printers.
        overrideInstalledPrinters({QStringLiteral("测试打印机")});
    }
    void cleanupTestCase()
    {
        frame.reset();
        closeAccountSet();
        clearInstalledPrinters();
    }
    void init() { test::startFrame(frame, Library::Buyvale); }

    // The auxiliary unit lookup of a line lists the units of the line's material alone: its own
    // query with the material bound, the stored lookup left as it is.
    void unitLookupNarrowedToTheMaterial()
    {
        const QString stored = value("SELECT sql_string FROM xt_tyhelp WHERE help_code = 'Cg_AssiUnitHelp'").toString();
        const XtHelpQuery q =
            frame->QueryXtHelp(QStringLiteral("Cg_AssiUnitHelp"), QStringLiteral("mnumber"), QStringLiteral("M1"));
        QVERIFY(!q.query.contains(QStringLiteral("M1")));
        const BoundQuery bound = bindLookupQuery(q.query, QString(), q.condition);
        const RecordSet units = conn->query(bound.sql, bound.params);
        QCOMPARE(units.count(), 1);
        QCOMPARE(units.first().string("AssiUnitCode"), QStringLiteral("BOX"));
        QCOMPARE(value("SELECT sql_string FROM xt_tyhelp WHERE help_code = 'Cg_AssiUnitHelp'").toString(), stored);
    }

    // A new notice of either kind shows the number of its own numbering (the receipt notices
    // and the return notices count on one counter, each under its prefix) and the login date.
    void newNoticeShowsNumberAndDate_data()
    {
        QTest::addColumn<bool>("receipt");
        QTest::addColumn<QString>("prefix");
        QTest::newRow("receipt notice") << true << QStringLiteral("SL");
        QTest::newRow("return notice") << false << QStringLiteral("TH");
    }
    void newNoticeShowsNumberAndDate()
    {
        QFETCH(bool, receipt);
        QFETCH(QString, prefix);
        const NoticeForm& form = receipt ? NoticeForm::receipt() : NoticeForm::returned();
        auto f = openForm(form);
        QCOMPARE(f->operStatus(), QStringLiteral("2"));
        HeaderBoxPanel& h = f->header();
        const QString number = h.text(form.number);
        QVERIFY2(number.startsWith(prefix) && number.size() == prefix.size() + 8, qPrintable(number));
        QCOMPARE(h.text(form.date), kDate);
    }

    // A line shows its material's specification whole, as the stock documents do: a sheet's
    // size and weight in 规格型号 are not cut.
    void specificationShownWhole_data()
    {
        QTest::addColumn<bool>("receipt");
        QTest::newRow("receipt notice") << true;
        QTest::newRow("return notice") << false;
    }
    void specificationShownWhole()
    {
        QFETCH(bool, receipt);
        const QString specification = QStringLiteral("787×1092 128g");
        conn->exec("UPDATE Gy_Material SET model = ? WHERE MNumber = 'M1'", {specification});
        const auto restore =
            qScopeGuard([&] { conn->exec("UPDATE Gy_Material SET model = NULL WHERE MNumber = 'M1'"); });
        auto f = openForm(receipt ? NoticeForm::receipt() : NoticeForm::returned());
        const int row = f->lines().fixedRows();
        typeCell(*f, row, "001", QStringLiteral("M1"));
        QCOMPARE(cell(*f, row, "003"), specification);
        QVERIFY2(test::cellShowsItsText(f->lines(), row, f->lines().findColumn(QStringLiteral("003"))),
                 "the specification is cut");
        closeUnsaved(*f);
    }

    // The code boxes take a code or a name and keep the code behind the name; an unknown value
    // is refused with the box's message and leaves the tag empty. Choosing a purchase type
    // puts the type's receipt class into the class box.
    void codeBoxesChecked_data()
    {
        QTest::addColumn<bool>("receipt");
        QTest::addColumn<int>("box");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("tag");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("refusal");
        const auto row = [](const char* name, bool receipt, int box, const QString& typed, const char* tag,
                            const QString& text, const char* refusal = "") {
            QTest::newRow(name) << receipt << box << typed << QString::fromLatin1(tag) << text
                                << QString::fromUtf8(refusal);
        };
        row("purchase type by code", true, 5, "P1", "P1", QStringLiteral("委外采购"));
        row("purchase type by name", true, 5, QStringLiteral("委外采购"), "P1", QStringLiteral("委外采购"));
        row("department", true, 6, "D1", "D1", QStringLiteral("采购部"));
        row("person by name", true, 7, QStringLiteral("李四"), "E1", QStringLiteral("李四"));
        row("receipt class", true, 9, "X1", "X1", QStringLiteral("纸张入库"));
        row("transfer way", true, 10, "T1", "T1", QStringLiteral("汽运"));
        row("carrier", true, 11, QStringLiteral("顺达物流"), "C1", QStringLiteral("顺达物流"));
        row("project", true, 17, "J1", "J1", QStringLiteral("年报印制"));
        row("unknown purchase type", true, 5, "PX", "", "PX", "此采购类型不存在!");
        row("unknown carrier", true, 11, "CX", "", "CX", "此承运单位不存在!");
        row("return: department", false, 6, QStringLiteral("采购部"), "D1", QStringLiteral("采购部"));
        row("return: project", false, 18, "J1", "J1", QStringLiteral("年报印制"));
        row("return: unknown person", false, 7, "EX", "", "EX", "此职员不存在!");
        // The date boxes: a text that is no date is refused naming today's date as the pattern; a
        // year before 1900 becomes 1900.
        const QString badDate =
            QStringLiteral("日期格式不正确!(格式:") + QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")) + ')';
        QTest::newRow("date not a date") << true << 0 << QStringLiteral("2026-13-45") << QString()
                                         << QStringLiteral("2026-13-45") << badDate;
        QTest::newRow("return: date before 1900")
            << false << 0 << QStringLiteral("1899-12-31") << QString() << QStringLiteral("1900-12-31") << QString();
    }
    void codeBoxesChecked()
    {
        QFETCH(bool, receipt);
        QFETCH(int, box);
        QFETCH(QString, typed);
        QFETCH(QString, tag);
        QFETCH(QString, text);
        QFETCH(QString, refusal);
        auto f = openForm(receipt ? NoticeForm::receipt() : NoticeForm::returned());
        HeaderBoxPanel& h = f->header();
        {
            TestDialogScript script;
            if (!refusal.isEmpty())
                script.message(refusal);
            typeBox(*f, box, typed);
            QVERIFY2(script.finished(), qPrintable(script.report()));
        }
        QCOMPARE(h.tag(box), tag);
        QCOMPARE(h.text(box), text);
        QCOMPARE(h.isChecked(box), refusal.isEmpty());
        const HeaderBoxLayout& l = h.layout().box(box);
        if (l.JudgeType == 1) {   // a code box has its lookup
            QVERIFY(!l.HelpCode.isEmpty());
            QCOMPARE(value("SELECT COUNT(*) FROM xt_tyhelp WHERE help_code = ?", {l.HelpCode}).toInt(), 1);
        }
        if (receipt && box == 5)
            QCOMPARE(h.tag(9), refusal.isEmpty() ? QStringLiteral("X2") : QString());
        if (receipt && box == 5 && refusal.isEmpty())
            QCOMPARE(h.text(9), QStringLiteral("外协入库"));
    }

    // A receipt class typed after the purchase type stays: the save's checks accept the type
    // again without filling the class from it.
    void classKeptThroughTheSave()
    {
        auto f = openForm(NoticeForm::receipt());
        HeaderBoxPanel& h = f->header();
        typeBox(*f, 5, QStringLiteral("P1"));
        QCOMPARE(h.tag(9), QStringLiteral("X2"));
        typeBox(*f, 9, QStringLiteral("X1"));
        h.setChecked(5, false);   // as after an edit the save checks again
        QVERIFY(h.checkAll());
        QCOMPARE(h.tag(5), QStringLiteral("P1"));
        QCOMPARE(h.tag(9), QStringLiteral("X1"));
        QCOMPARE(h.text(9), QStringLiteral("纸张入库"));
    }

    // A line's auxiliary unit, typed by code or name, brings its two rates as stored; the
    // quantity and the auxiliary quantity then follow each other through them (one box holds 12
    // reams, one bundle 250 sheets); a material brings its default unit. A unit of another
    // material and an auxiliary quantity without a unit are refused.
    void auxiliaryUnitConverts_data()
    {
        QTest::addColumn<bool>("receipt");
        QTest::addColumn<QString>("material");
        QTest::addColumn<QStringList>("steps");   // "role=text", the last may be refused
        QTest::addColumn<QString>("refusal");
        QTest::addColumn<QStringList>("expected");   // "role=text" after the steps
        const auto l = [](std::initializer_list<const char*> v) {
            QStringList r;
            for (const char* s : v)
                r << QString::fromUtf8(s);
            return r;
        };
        QTest::newRow("unit by name fills rates, quantity converts")
            << true << "M2" << l({"unit=bundle", "qty=500"}) << QString()
            << l({"unit=bundle", "code=BDL", "rate1=250", "rate2=1", "aux=2.00"});
        QTest::newRow("auxiliary quantity converts back, amount follows")
            << true << "M1" << l({"qty=1", "price=2", "unit=BOX", "aux=3"}) << QString()
            << l({"unit=箱", "qty=36.00", "amount=72.00"});
        QTest::newRow("unit chosen after the quantity")
            << true << "M1" << l({"qty=6", "unit=BOX"}) << QString() << l({"aux=0.50"});
        QTest::newRow("return notice columns")
            << false << "M1" << l({"unit=BOX", "aux=2"}) << QString() << l({"code=BOX", "qty=24.00"});
        QTest::newRow("material brings its default unit")
            << true << "M1" << l({"qty=24"}) << QString()
            << l({"unit=箱", "code=BOX", "rate1=12", "rate2=1", "aux=2.00"});
        QTest::newRow("unit of another material")
            << true << "M1" << l({"unit=PKG"}) << QStringLiteral("此辅助计量单位不存在!") << l({"code=BOX"});
        // A unit brings its rates as stored, a rate of 0 too: nothing divides by it, and the
        // auxiliary quantity stays as it was.
        QTest::newRow("unit with a stored zero rate")
            << true << "M2" << l({"qty=500", "unit=ZR"}) << QString()
            << l({"unit=zero", "code=ZR", "rate1=0", "rate2=1", "qty=500", "aux=1.00"});
        QTest::newRow("auxiliary quantity without unit")
            << true << "M3" << l({"aux=3"}) << QStringLiteral("无辅助计量单位!") << l({"aux=", "qty="});
        // An auxiliary quantity of 0 is refused before the column shows its zero empty; the 0
        // stays in the cell to be corrected and nothing converts.
        QTest::newRow("auxiliary quantity zero") << true << "M1" << l({"qty=24", "unit=BOX", "aux=0"})
                                                 << QStringLiteral("辅助数量不能为空!") << l({"aux=0", "qty=24"});
        QTest::newRow("return: auxiliary quantity zero")
            << false << "M1" << l({"qty=24", "aux=0"}) << QStringLiteral("辅助数量不能为空!") << l({"aux=0", "qty=24"});
        // An emptied unit changes nothing else of the line.
        QTest::newRow("unit emptied keeps its code and rates")
            << true << "M1" << l({"unit=BOX", "unit="}) << QString() << l({"unit=", "code=BOX", "rate1=12", "rate2=1"});
        QTest::newRow("return: unit emptied keeps its code and rates")
            << false << "M2" << l({"unit=bundle", "unit="}) << QString() << l({"unit=", "code=BDL", "rate1=500"});
        // The line arithmetic: an amount in the amount's decimals, a price or an amount only
        // with a quantity, a quantity of 0 without amount; the return notice's unit keeps the
        // line's rates and its amount follows the converted quantity unrounded.
        QTest::newRow("receipt: 3 at 1.4")
            << true << "M3" << l({"qty=3", "price=1.4"}) << QString() << l({"amount=4.20"});
        QTest::newRow("return: 10 at 2.5")
            << false << "M3" << l({"qty=10", "price=2.5"}) << QString() << l({"amount=25.00"});
        QTest::newRow("receipt: a price needs a quantity")
            << true << "M3" << l({"price=3"}) << QString() << l({"price=", "amount=", "qty="});
        QTest::newRow("return: a price needs a quantity")
            << false << "M3" << l({"price=3"}) << QString() << l({"price=", "amount="});
        QTest::newRow("receipt: an amount needs a quantity")
            << true << "M3" << l({"amount=12"}) << QString() << l({"price=", "amount=", "qty="});
        QTest::newRow("receipt: quantity 0 takes the amount")
            << true << "M3" << l({"qty=4", "price=3", "qty=0"}) << QString() << l({"amount=", "price=3"});
        QTest::newRow("return: quantity 0 takes the amount")
            << false << "M3" << l({"qty=4", "price=3", "qty=0"}) << QString() << l({"amount=", "price=3"});
        QTest::newRow("receipt: an amount gives the price")
            << true << "M3" << l({"qty=8", "amount=100"}) << QString() << l({"price=12.50"});
        QTest::newRow("return: rates 1 and 12")
            << false << "M4" << l({"qty=3"}) << QString() << l({"rate1=1", "rate2=12", "aux=36.00"});
        QTest::newRow("return: the quantity of an auxiliary quantity, its amount unrounded")
            << false << "M4" << l({"qty=3", "price=2.5", "aux=24"}) << QString() << l({"qty=2.00", "amount=5"});
        QTest::newRow("receipt: the quantity of an auxiliary quantity, its amount rounded")
            << true << "M4" << l({"qty=3", "price=2.5", "aux=24"}) << QString() << l({"qty=2.00", "amount=5.00"});
        QTest::newRow("return: a unit keeps the line's rates")
            << false << "M2" << l({"unit=bundle"}) << QString() << l({"code=BDL", "unit=bundle", "rate1=500"});
        QTest::newRow("receipt: the material names its inspection")
            << true << "M4" << l({}) << QString() << l({"inspection=不检验", "name=牛皮纸"});
        QTest::newRow("receipt: no inspection stored is strict")
            << true << "M1" << l({}) << QString() << l({"inspection=强检验"});
        QTest::newRow("receipt: the material emptied")
            << true << "M1" << l({"qty=6", "price=2", "material="}) << QString()
            << l({"name=", "purunit=", "inspection=", "unit=", "rate1=", "rate2=", "code=", "qty=6", "amount=12.00"});
        QTest::newRow("return: the material emptied")
            << false << "M1" << l({"qty=6", "batch=B1", "material="}) << QString()
            << l({"name=", "purunit=", "batch=", "rate1=", "aux=", "rate2=", "code=", "unit=箱", "qty=6"});
    }
    void auxiliaryUnitConverts()
    {
        QFETCH(bool, receipt);
        QFETCH(QString, material);
        QFETCH(QStringList, steps);
        QFETCH(QString, refusal);
        QFETCH(QStringList, expected);
        const NoticeForm& form = receipt ? NoticeForm::receipt() : NoticeForm::returned();
        auto f = openForm(form);
        const QHash<QString, QString> keys {
            {QStringLiteral("unit"), form.assiUnitKey},      {QStringLiteral("rate1"), form.conv1Key},
            {QStringLiteral("rate2"), form.conv2Key},        {QStringLiteral("aux"), form.assiQtyKey},
            {QStringLiteral("qty"), form.quantityKey},       {QStringLiteral("price"), form.priceKey},
            {QStringLiteral("amount"), form.amountKey},      {QStringLiteral("material"), QStringLiteral("001")},
            {QStringLiteral("name"), QStringLiteral("002")}, {QStringLiteral("purunit"), QStringLiteral("004")},
            {QStringLiteral("batch"), form.batchKey},        {QStringLiteral("inspection"), form.inspectionKey}};
        const int row = f->lines().fixedRows();
        typeCell(*f, row, "001", material);
        QCOMPARE(cell(*f, row, "001"), material);
        for (int i = 0; i < steps.size(); ++i) {
            const QString role = steps[i].section(QLatin1Char('='), 0, 0);
            const QString text = steps[i].section(QLatin1Char('='), 1);
            TestDialogScript script;
            if (i == steps.size() - 1 && !refusal.isEmpty())
                script.message(refusal);
            typeCell(*f, row, keys.value(role).toLatin1().constData(), text);
            QVERIFY2(script.finished(), qPrintable(steps[i] + QStringLiteral(": ") + script.report()));
        }
        for (const QString& e : expected) {
            const QString role = e.section(QLatin1Char('='), 0, 0);
            const QString want = e.section(QLatin1Char('='), 1);
            const QString got = role == QLatin1String("code") ? f->lines().textMatrix(row, 5)
                                                              : cell(*f, row, keys.value(role).toLatin1().constData());
            QVERIFY2(got == want, qPrintable(e + QStringLiteral(" got ") + got));
        }
    }

    void noticeFromOrderThenReturn()
    {
        const OwnDocument order = auditedOrder();
        QVERIFY(order.id);

        auto f = openForm(NoticeForm::receipt());
        QCOMPARE(f->operStatus(), QStringLiteral("2"));
        HeaderBoxPanel& h = f->header();
        QCOMPARE(h.text(0), kDate);
        QCOMPARE(h.text(1), QStringLiteral("SL00000001"));
        typeBox(*f, 3, order.number.right(1));   // completed by the orders' numbering
        QCOMPARE(h.text(3), order.number);
        QCOMPARE(h.tag(3), QString::number(order.id));
        QCOMPARE(h.tag(4), QStringLiteral("S1"));
        QCOMPARE(h.text(4), QStringLiteral("纸业供应商"));
        const int row = f->lines().fixedRows();
        QCOMPARE(cell(*f, row, "001"), QStringLiteral("M1"));
        QCOMPARE(cell(*f, row, "002"), QStringLiteral("铜版纸"));
        // The order's quantity, price and amount as it holds them; the material's own check
        // brought its default unit.
        QCOMPARE(cell(*f, row, "006"), QStringLiteral("10"));
        QCOMPARE(cell(*f, row, "007"), QStringLiteral("2.5"));
        QCOMPARE(cell(*f, row, "008"), QStringLiteral("25"));
        QCOMPARE(cell(*f, row, "011"), QStringLiteral("强检验"));
        QCOMPARE(cell(*f, row, "014"), QStringLiteral("箱"));
        QCOMPARE(f->lines().textMatrix(row, 5), QStringLiteral("BOX"));
        QCOMPARE(cell(*f, row + 1, "001"), QStringLiteral("M2"));
        QCOMPARE(cell(*f, row + 1, "014"), QStringLiteral("包"));
        typeCell(*f, row, "006", QStringLiteral("6"));
        QCOMPARE(cell(*f, row, "008"), QStringLiteral("15.00"));

        pressWith(*f, "bc", {QStringLiteral("单据保存完毕! 单据号:SL00000001")});
        QCOMPARE(f->operStatus(), QStringLiteral("1"));
        const qint64 notice = f->documentId();
        QVERIFY(notice > 0);
        QCOMPARE(value("SELECT Quantity FROM Cg_PurReciptSub WHERE PurReciptMainID = ? AND Mnumber = 'M1'", {notice})
                     .toDouble(),
                 6.0);
        QCOMPARE(value("SELECT AddupNoticeQuan FROM Cg_OrderFormSub WHERE MNumber = 'M1'").toDouble(), 6.0);

        QVERIFY(f->press(QStringLiteral("shsh")));
        QCOMPARE(h.text(14), QStringLiteral("张三"));
        QCOMPARE(value("SELECT AddupArriveQuan FROM Cg_OrderFormSub WHERE MNumber = 'M1'").toDouble(), 6.0);
        QCOMPARE(value("SELECT speakquan FROM Gy_Material WHERE MNumber = 'M1'").toDouble(), 8.0);   // 20 - 6 x 2
        {
            TestDialogScript script;   // an audited notice is not changed
            script.message(QStringLiteral("该单据已审核确认,不能修改!"));
            QVERIFY(f->press(QStringLiteral("xg")));
            QVERIFY2(script.finished(), qPrintable(script.report()));
        }
        f.reset();

        auto r = openForm(NoticeForm::returned());
        HeaderBoxPanel& rh = r->header();
        QCOMPARE(rh.text(1), QStringLiteral("TH00000001"));
        typeBox(*r, 2, QStringLiteral("SL00000001"));
        QCOMPARE(rh.tag(2), QString::number(notice));
        QCOMPARE(rh.tag(4), QString::number(order.id));         // the order the receipt notice names
        QCOMPARE(cell(*r, row, "006"), QStringLiteral("6"));    // as the receipt notice holds it
        QCOMPARE(cell(*r, row, "010"), QStringLiteral("箱"));   // the receipt notice line's unit
        typeCell(*r, row, "006", QStringLiteral("2"));
        r->lines().setFocus();
        pressWith(*r, "bc", {QStringLiteral("单据保存完毕! 单据号:TH00000001")});
        const qint64 ret = r->documentId();
        QCOMPARE(value("SELECT Quantity FROM Cg_PurReciptSub WHERE PurReciptMainID = ? AND Mnumber = 'M1'", {ret})
                     .toDouble(),
                 -2.0);
        QCOMPARE(value("SELECT Quantity FROM Cg_PurReciptSub WHERE PurReciptMainID = ? AND Mnumber = 'M1'", {notice})
                     .toDouble(),
                 6.0);   // the receipt notice's line as it was: nothing goes back to it
        QCOMPARE(cell(*r, row, "006"), QStringLiteral("2"));   // as stored, shown without its sign
        QVERIFY(r->press(QStringLiteral("shsh")));
        QCOMPARE(value("SELECT speakquan FROM Gy_Material WHERE MNumber = 'M1'").toDouble(), 12.0);   // 8 + 2 x 2
        r.reset();

        // A list opens the receipt notice with its condition and bound values; an audited notice
        // is not deleted, its lines as stored.
        auto l = openForm(NoticeForm::receipt(),
                          {.mode = QStringLiteral("2"),
                           .id = notice,
                           .condition = QStringLiteral("a.BillCode = ? AND a.SupplierCode = ?"),
                           .values = {QStringLiteral("1104"), QStringLiteral("S1")}});
        QCOMPARE(l->documentId(), notice);
        QCOMPARE(l->header().text(1), QStringLiteral("SL00000001"));
        QCOMPARE(l->header().text(3), order.number);
        QCOMPARE(cell(*l, row, "006"), QStringLiteral("6"));   // the stored quantity
        {
            TestDialogScript script;
            script.message(QStringLiteral("请确认是否删除当前单据?"));
            script.message(QStringLiteral("该单据已审核确认,不能删除!"));
            QVERIFY(l->press(QStringLiteral("sc")));
            QVERIFY2(script.finished(), qPrintable(script.report()));
        }
        QCOMPARE(value("SELECT COUNT(*) FROM Cg_PurReciptMain WHERE PurReciptMainID = ?", {notice}).toInt(), 1);
    }

    // A notice of forty lines prints all forty over its pages with its header and totals; the
    // print key asks first and prints nothing when cancelled; a return notice prints on its own
    // bill's layout; a new notice has nothing to print.
    void printsEveryLine()
    {
        Connection& c = *conn;
        Notice n;
        n.date = QDate(2026, 5, 20);
        n.supplierCode = QStringLiteral("S1");
        n.remark = QStringLiteral("分批到货");
        for (int i = 1; i <= 40; ++i) {
            const QString m = QStringLiteral("P%1").arg(i, 2, 10, QLatin1Char('0'));
            c.exec("INSERT INTO Gy_Material (MNumber, MName, purunitname, ispurchase, stopflag, speakquan) "
                   "VALUES (?, ?, ?, 1, 0, 0)",
                   {m, QStringLiteral("纸料%1号").arg(i), QStringLiteral("令")});
            NoticeLine l;
            l.material = m;
            l.quantity = 2;
            l.price = 1.5;
            l.amount = 3;
            n.lines.append(l);
        }
        const NoticeOutcome r = saveNotice(c, receiptNoticeKind(), n, QStringLiteral("张三"), 2026);
        QVERIFY2(r.ok(), qPrintable(r.message));
        auto f = openForm(NoticeForm::receipt(), {.mode = QStringLiteral("2"), .id = n.id});
        QVERIFY(f->action(QStringLiteral("yl"))->isVisible());
        QVERIFY(f->action(QStringLiteral("dy"))->isVisible());
        const QString text = printed(*f, "yl");
        QVERIFY(text.contains(QStringLiteral("收料通知单")));
        QVERIFY(text.contains(n.number));
        QVERIFY(text.contains(QStringLiteral("纸业供应商")));
        QVERIFY(text.contains(QStringLiteral("分批到货")));
        for (int i = 1; i <= 40; ++i)
            QVERIFY2(text.contains(QStringLiteral("纸料%1号").arg(i)), qPrintable(QString::number(i)));
        // Nine lines a page on the notice's print layout, each page closed by the totals row of
        // its own lines: four full pages and one of four lines.
        QCOMPARE(text.count(QStringLiteral("合计:")), 5);
        QCOMPARE(text.count(QStringLiteral("合计: 18.00 27.00")), 4);
        QVERIFY2(text.contains(QStringLiteral("合计: 8.00 12.00")), qPrintable(text));
        {
            TestDialogScript script;
            script.message(QStringLiteral("请确认是否打印当前单据?"), kAnswerCancel);
            QCOMPARE(printed(*f, "dy"), QString());
            QVERIFY2(script.finished(), qPrintable(script.report()));
        }
        {
            TestDialogScript script;
            script.message(QStringLiteral("请确认是否打印当前单据?"));
            QVERIFY(printed(*f, "dy").contains(QStringLiteral("纸料40号")));
            QVERIFY2(script.finished(), qPrintable(script.report()));
        }
        f.reset();
        QVERIFY(deleteNotice(c, receiptNoticeKind(), n.id).ok());

        // A return notice prints on the print layout of its own bill.
        Notice back;
        QVERIFY(savedNotice(back, returnNoticeKind()) > 0);
        auto returned = openForm(NoticeForm::returned(), stored(back.id));
        const QString backText = printed(*returned, "yl");
        for (const QString& expected : {QStringLiteral("退货通知单"), back.number, QStringLiteral("胶版纸")})
            QVERIFY2(backText.contains(expected), qPrintable(expected + QLatin1Char(' ') + backText));
        returned.reset();
        QVERIFY(deleteNotice(c, returnNoticeKind(), back.id).ok());

        auto fresh = openForm(NoticeForm::returned());
        QVERIFY(!fresh->action(QStringLiteral("yl"))->isEnabled());   // a new notice is being entered
        QCOMPARE(fresh->operStatus(), QStringLiteral("2"));
    }

    // A notice (a receipt notice unless told) saved straight through the data layer: one line
    // of M2, 5 at 2; 0 when refused.
    qint64 savedNotice(Notice& n, const NoticeKind& kind = receiptNoticeKind())
    {
        n = Notice {};
        n.date = QDate(2026, 5, 20);
        n.supplierCode = QStringLiteral("S1");
        NoticeLine l;
        l.material = QStringLiteral("M2");
        l.quantity = 5;
        l.price = 2;
        l.amount = 10;
        n.lines = {l};
        return saveNotice(*conn, kind, n, QStringLiteral("张三"), 2026).ok() ? n.id : 0;
    }

    // The same notice audited.
    qint64 auditedNotice(Notice& n)
    {
        if (!savedNotice(n) || !auditNotice(*conn, receiptNoticeKind(), n.id, QStringLiteral("张三")).ok())
            return 0;
        return n.id;
    }

    // The audit keys of a stored notice follow its boxes: audit while the checker's and the
    // poster's are empty, unaudit while only the poster's is; a posted notice offers neither.
    void auditKeysFollowTheBoxes_data()
    {
        QTest::addColumn<bool>("audited");
        QTest::addColumn<bool>("posted");
        QTest::addColumn<bool>("audit");
        QTest::addColumn<bool>("unaudit");
        QTest::newRow("saved") << false << false << true << false;
        QTest::newRow("audited") << true << false << false << true;
        QTest::newRow("posted, not audited") << false << true << false << false;
        QTest::newRow("audited and posted") << true << true << false << false;
    }
    void auditKeysFollowTheBoxes()
    {
        QFETCH(bool, audited);
        QFETCH(bool, posted);
        QFETCH(bool, audit);
        QFETCH(bool, unaudit);
        Notice n;
        const qint64 id = audited ? auditedNotice(n) : savedNotice(n);
        QVERIFY(id > 0);
        if (posted)
            conn->exec("UPDATE Cg_PurReciptMain SET ChalkitupMan = '王五' WHERE PurReciptMainID = ?", {id});
        auto f = openForm(NoticeForm::receipt(), stored(id));
        QCOMPARE(f->action(QStringLiteral("shsh"))->isEnabled(), audit);
        QCOMPARE(f->action(QStringLiteral("shqs"))->isEnabled(), unaudit);
        f.reset();
        conn->exec("UPDATE Cg_PurReciptMain SET ChalkitupMan = NULL WHERE PurReciptMainID = ?", {id});
        if (audited)
            QVERIFY(unauditNotice(*conn, receiptNoticeKind(), id).ok());
        QVERIFY(deleteNotice(*conn, receiptNoticeKind(), id).ok());
    }

    // The unaudit refusals of an audited receipt notice as the clerk meets them in the window,
    // word for word and with the error icon; the notice stays audited. A later document's
    // refusal leaves the form unchanged (nothing for its list to refresh); a notice another
    // workstation posted after the form showed it is shown again as stored.
    void unauditRefusalsSaid_data()
    {
        QTest::addColumn<QString>("setup");   // what a later step wrote, %1 the notice's id
        QTest::addColumn<QString>("refusal");
        QTest::addColumn<bool>("meanwhile");   // written after the form showed the notice
        QTest::newRow("weighed") << "UPDATE Cg_PurReciptSub SET PonderationOver = '1' WHERE PurReciptMainID = %1"
                                 << QStringLiteral("此收料通知单已经被过磅,不能弃审!") << false;
        QTest::newRow("taken into stock") << "UPDATE Cg_PurReciptSub SET SaveQuan = 1 WHERE PurReciptMainID = %1"
                                          << QStringLiteral("此收料通知单已被库存系统使用,不能弃审!") << false;
        QTest::newRow("inspected") << "UPDATE Cg_PurReciptSub SET CheckFlag = '1' WHERE PurReciptMainID = %1"
                                   << QStringLiteral("此收料通知单已经被检验,不能弃审!") << false;
        QTest::newRow("returned") << "UPDATE Cg_PurReciptMain SET ReturnSourceId = '%1' WHERE PurReciptMainID = %1"
                                  << QStringLiteral("此收料通知单已被退货通知单调用,不能弃审!") << false;
        QTest::newRow("device check") << "UPDATE Cg_PurReciptMain SET CheckFinishFlag = 1 WHERE PurReciptMainID = %1"
                                      << QStringLiteral("此收料通知单已被设备检验调用,不能弃审!") << false;
        QTest::newRow("posted meanwhile") << "UPDATE Cg_PurReciptMain SET ChalkitupMan = 'x' WHERE PurReciptMainID = %1"
                                          << QStringLiteral("该单据已记帐,不能修改!") << true;
    }
    void unauditRefusalsSaid()
    {
        QFETCH(QString, setup);
        QFETCH(QString, refusal);
        QFETCH(bool, meanwhile);
        Notice n;
        const qint64 id = auditedNotice(n);
        QVERIFY(id > 0);
        if (!meanwhile)
            conn->exec(setup.arg(id));
        auto f = openForm(NoticeForm::receipt(), stored(id));
        if (meanwhile)
            conn->exec(setup.arg(id));
        {
            TestDialogScript script;
            script.message(refusal);
            QVERIFY(f->press(QStringLiteral("shqs")));
            QVERIFY2(script.finished(), qPrintable(script.report()));
            QCOMPARE(script.log().last().icon, int(kIconError));
        }
        QCOMPARE(f->documentChanged(), meanwhile);
        if (meanwhile)   // the posting shown, and the unaudit key off with it
            QVERIFY(!f->action(QStringLiteral("shqs"))->isEnabled());
        QVERIFY(!value("SELECT Checker FROM Cg_PurReciptMain WHERE PurReciptMainID = ?", {id})
                     .toString()
                     .trimmed()
                     .isEmpty());
        f.reset();
        conn->exec(
            "UPDATE Cg_PurReciptSub SET PonderationOver = '0', SaveQuan = 0, CheckFlag = '0' WHERE PurReciptMainID = ?",
            {id});
        conn->exec("UPDATE Cg_PurReciptMain SET ReturnSourceId = NULL, CheckFinishFlag = 0, ChalkitupMan = NULL "
                   "WHERE PurReciptMainID = ?",
                   {id});
        QVERIFY(unauditNotice(*conn, receiptNoticeKind(), id).ok());
        QVERIFY(deleteNotice(*conn, receiptNoticeKind(), id).ok());
    }

    // Handling an audited notice from its list: adding, deleting, line and audit keys gone; its
    // date, order, materials and quantities locked; the remark and the price amended and saved
    // with the audit kept and the stock on order as the audit left it.
    void handlingAmendsAnAuditedNotice()
    {
        Notice n;
        const qint64 id = auditedNotice(n);
        QVERIFY(id > 0);
        const double onOrder = value("SELECT speakquan FROM Gy_Material WHERE MNumber = 'M2'").toDouble();
        auto f = openForm(NoticeForm::receipt(), {.mode = QStringLiteral("2"), .id = id, .handling = true});
        for (const char* key : {"xz", "sc", "zh", "sh", "shsh", "shqs"})
            QVERIFY2(!f->action(QString::fromLatin1(key))->isVisible(), key);
        for (const char* key : {"xg", "dy", "yl", "first", "fh"})
            QVERIFY2(f->action(QString::fromLatin1(key))->isVisible(), key);
        // The separators after the line keys and after save and give up go with them, in every
        // state; the others stay.
        const auto separatorsShown = [&] {
            QStringList shown;
            for (QAction* a : f->toolbar()->actions())
                if (a->isSeparator() && a->isVisible())
                    shown << a->objectName();
            return shown;
        };
        const QStringList kept {QStringLiteral("fgh0"), QStringLiteral("fgh1"), QStringLiteral("fgh4"),
                                QStringLiteral("fgh5")};
        QCOMPARE(separatorsShown(), kept);
        const QList<QAction*> keys = f->toolbar()->actions();
        QCOMPARE(keys.at(keys.indexOf(f->action(QStringLiteral("bc"))) - 1)->objectName(), QStringLiteral("fgh2"));
        QCOMPARE(keys.at(keys.indexOf(f->action(QStringLiteral("shsh"))) - 1)->objectName(), QStringLiteral("fgh3"));
        // The keys hidden leave their places empty, and modifying moves no key.
        test::settleBar(*f->toolbar());
        const test::KeyPlaces browsing = test::keyPlaces(*f->toolbar());
        QVERIFY(f->press(QStringLiteral("xg")));   // audited, yet no refusal
        QCOMPARE(f->operStatus(), QStringLiteral("3"));
        QCOMPARE(separatorsShown(), kept);
        test::settleBar(*f->toolbar());
        QCOMPARE(test::movedKeys(browsing, test::keyPlaces(*f->toolbar())), QStringList());
        HeaderBoxPanel& h = f->header();
        QVERIFY(!h.box(0)->Enabled());
        QVERIFY(!h.box(3)->Enabled());
        QVERIFY(h.box(2)->Enabled());   // the plan stays open
        QVERIFY(!h.box(18)->Enabled());
        QVERIFY(h.box(4)->Enabled());   // no order named
        QVERIFY(h.box(12)->Enabled());
        const GridLayout& layout = f->lines().layout();
        for (const char* key : {"001", "005", "006", "008", "014", "016"})
            QVERIFY2(!layout.column(layout.findColumn(QString::fromLatin1(key))).Edit, key);
        QVERIFY(layout.column(layout.findColumn(QStringLiteral("007"))).Edit);
        const int row = f->lines().fixedRows();
        typeBox(*f, 12, QStringLiteral("amended"));
        typeCell(*f, row, "007", QStringLiteral("3"));
        QCOMPARE(cell(*f, row, "008"), QStringLiteral("15.00"));
        pressWith(*f, "bc", {QStringLiteral("单据保存完毕! 单据号:") + n.number});
        QCOMPARE(value("SELECT Checker FROM Cg_PurReciptMain WHERE PurReciptMainID = ?", {id}).toString(),
                 QStringLiteral("张三"));
        QCOMPARE(value("SELECT Remark FROM Cg_PurReciptMain WHERE PurReciptMainID = ?", {id}).toString(),
                 QStringLiteral("amended"));
        QCOMPARE(value("SELECT Price FROM Cg_PurReciptSub WHERE PurReciptMainID = ?", {id}).toDouble(), 3.0);
        QCOMPARE(value("SELECT Quantity FROM Cg_PurReciptSub WHERE PurReciptMainID = ?", {id}).toDouble(), 5.0);
        QCOMPARE(value("SELECT speakquan FROM Gy_Material WHERE MNumber = 'M2'").toDouble(), onOrder);
        QCOMPARE(h.text(14), QStringLiteral("张三"));   // still shown audited
        QVERIFY(!f->action(QStringLiteral("shqs"))->isVisible());
        QCOMPARE(separatorsShown(), kept);
        f.reset();

        // Outside handling the same audited notice is not changed.
        auto plain = openForm(NoticeForm::receipt(), {.mode = QStringLiteral("2"), .id = id});
        QVERIFY(plain->action(QStringLiteral("xz"))->isVisible());
        {
            TestDialogScript script;
            script.message(QStringLiteral("该单据已审核确认,不能修改!"));
            QVERIFY(plain->press(QStringLiteral("xg")));
            QVERIFY2(script.finished(), qPrintable(script.report()));
        }
    }

    // A stored notice modified may name another order. The order box then takes any audited
    // order: one not audited is refused, one whose lines have all arrived is taken and fills
    // nothing, an open one fills the lines. The save gives back to the first order what the
    // notice took from it and takes from the order it names now.
    void modifiedNoticeNamesAnotherOrder()
    {
        const OwnDocument first = auditedOrder();
        const OwnDocument second = auditedOrder();
        const OwnDocument arrived = auditedOrder();
        QVERIFY(first.id && second.id && arrived.id);
        // Its lines came in full with notices audited before.
        conn->exec("UPDATE Cg_OrderFormSub SET AddupArriveQuan = Quantity, AddupNoticeQuan = Quantity "
                   "WHERE OrderFormMainID = ?",
                   {arrived.id});
        OwnDocument unaudited;
        unaudited.header = ColumnValues {{QStringLiteral("OrderFormDate"), QDate(2026, 5, 20)},
                                         {QStringLiteral("SupplierCode"), QStringLiteral("S1")}};
        unaudited.lines = {{{QStringLiteral("MNumber"), QStringLiteral("M1")}, {QStringLiteral("Quantity"), 3.0}}};
        QCOMPARE(saveOwnDocument(*conn, orderTables(), unaudited).kind, OwnSaveResult::Done);
        const auto taken = [&](const OwnDocument& order) {
            return value("SELECT SUM(AddupNoticeQuan) FROM Cg_OrderFormSub WHERE OrderFormMainID = ?", {order.id})
                .toDouble();
        };

        auto f = openForm(NoticeForm::receipt());
        HeaderBoxPanel& h = f->header();
        typeBox(*f, 3, first.number);
        const int row = f->lines().fixedRows();
        QCOMPARE(cell(*f, row, "001"), QStringLiteral("M1"));
        typeCell(*f, row, "006", QStringLiteral("6"));
        f->lines().setFocus();
        pressWith(*f, "bc", {QStringLiteral("单据保存完毕! 单据号:") + h.text(1)});
        const qint64 id = f->documentId();
        QCOMPARE(taken(first), 10.0);   // 6 of M1, 4 of M2

        QVERIFY(f->press(QStringLiteral("xg")));
        QCOMPARE(f->operStatus(), QStringLiteral("3"));
        QVERIFY(h.box(2)->Enabled());
        QVERIFY(h.box(3)->Enabled());
        {
            TestDialogScript script;
            script.message(QStringLiteral("此采购订单不存在或未审核!"));
            typeBox(*f, 3, unaudited.number);
            QVERIFY2(script.finished(), qPrintable(script.report()));
        }
        typeBox(*f, 3, arrived.number);
        QCOMPARE(h.tag(3), QString::number(arrived.id));
        QCOMPARE(cell(*f, row, "006"), QStringLiteral("6"));   // nothing filled
        typeBox(*f, 3, second.number);
        QCOMPARE(h.tag(3), QString::number(second.id));
        QCOMPARE(Val(cell(*f, row, "006")), 10.0);
        typeCell(*f, row, "006", QStringLiteral("7"));
        f->lines().setFocus();
        pressWith(*f, "bc", {QStringLiteral("单据保存完毕! 单据号:") + h.text(1)});
        QCOMPARE(
            value("SELECT OrderFormMainID FROM Cg_PurReciptMain WHERE PurReciptMainID = ?", {id}).toString().trimmed(),
            QString::number(second.id));
        QCOMPARE(taken(first), 0.0);
        QCOMPARE(taken(second), 11.0);   // 7 of M1, 4 of M2
        f.reset();
        QVERIFY(deleteNotice(*conn, receiptNoticeKind(), id).ok());
        QCOMPARE(taken(second), 0.0);
    }

    // A receipt notice made from an order and a return notice made from it, each opened again as
    // the list opens it and changed as a clerk changes it: a header box, a line's quantity and
    // price, a line deleted, a line added. The stored lines are exactly those shown, numbered from
    // 1, with the kind's sign; the source notes what the notice takes now, the audit and the
    // unaudit move the order's arrived quantities and the quantities on order and back, a change
    // after the unaudit is taken anew, and the delete gives everything back.
    void storedNoticesChangedAndSavedAgain()
    {
        Connection& c = *conn;
        c.exec("INSERT INTO Gy_Material (MNumber, MName, purunitname, ispurchase, stopflag, purinvcon1, purinvcon2, "
               "speakquan) VALUES ('M5', ?, ?, 1, 0, 1, 1, 0)",
               {QStringLiteral("新闻纸"), QStringLiteral("张")});
        c.exec("UPDATE Gy_Material SET speakquan = 0");
        const OwnDocument order = auditedOrder();   // M1 10 (20 on order), M2 4 (4 on order)
        QVERIFY(order.id);
        const auto storedLines = [&](qint64 id) {
            return test::storedLineTexts(c,
                                         QStringLiteral("SELECT PurReciptSubID, Mnumber, Quantity, Price, "
                                                        "PurReciptMoney FROM Cg_PurReciptSub WHERE "
                                                        "PurReciptMainID = ? ORDER BY PurReciptSubID"),
                                         id);
        };
        const auto shownLines = [](Cg_NoticeInput& f) { return test::shownLineTexts(f, "006", "007", "008"); };
        // Per material M1, M2, M5: a column of the order's lines, of the receipt notice's lines.
        const auto orderColumn = [&](const char* column) {
            QStringList s;
            for (const char* m : {"M1", "M2"})
                s << QString::number(value(QStringLiteral("SELECT SUM(%1) FROM Cg_OrderFormSub WHERE "
                                                          "OrderFormMainID = ? AND MNumber = ?")
                                               .arg(QString::fromLatin1(column)),
                                           {order.id, QString::fromLatin1(m)})
                                         .toDouble());
            return s;
        };
        const auto onOrder = [&] {
            QStringList s;
            for (const char* m : {"M1", "M2", "M5"})
                s << QString::number(
                    value("SELECT speakquan FROM Gy_Material WHERE MNumber = ?", {QString::fromLatin1(m)}).toDouble());
            return s;
        };
        // Every column of a receipt notice's lines: a return writes nothing back to them.
        const auto receiptNoticeRows = [&](qint64 notice) {
            return test::storedRows(
                c, QStringLiteral("SELECT * FROM Cg_PurReciptSub WHERE PurReciptMainID = ? ORDER BY PurReciptSubID"),
                notice);
        };
        // The sum strip's quantity and amount.
        const auto sums = [](Cg_NoticeInput& f) { return test::sumTexts(f, {"006", "008"}); };
        const auto saved = [&](Cg_NoticeInput& f) {
            f.lines().setFocus();
            pressWith(f, "bc", {QStringLiteral("单据保存完毕! 单据号:") + f.header().text(1)});
            QCOMPARE(f.operStatus(), QStringLiteral("1"));
        };
        const auto deleteLine = [&](Cg_NoticeInput& f, int row) {
            f.lines().select(row, f.lines().findColumn(QStringLiteral("001")));
            pressWith(f, "sh", {QStringLiteral("请确认是否删除当前记录?")});
        };
        const int row = 1;   // the first line under the grid's fixed row, checked below

        // The receipt notice: M1 6 and M2 4 of the order.
        qint64 notice = 0;
        {
            auto f = openForm(NoticeForm::receipt());
            QCOMPARE(f->lines().fixedRows(), row);
            typeBox(*f, 3, order.number);
            typeCell(*f, row, "006", QStringLiteral("6"));
            saved(*f);
            notice = f->documentId();
        }
        QCOMPARE(storedLines(notice), (QStringList {"1 M1 6x2.5=15", "2 M2 4x1=4"}));
        QCOMPARE(orderColumn("AddupNoticeQuan"), (QStringList {"6", "4"}));

        auto f = openForm(NoticeForm::receipt(), stored(notice));
        QCOMPARE(f->documentId(), notice);
        QCOMPARE(shownLines(*f), (QStringList {"M1 6x2.5=15", "M2 4x1=4"}));
        QVERIFY(f->press(QStringLiteral("xg")));
        QCOMPARE(f->operStatus(), QStringLiteral("3"));
        typeBox(*f, NoticeForm::receipt().remark, QStringLiteral("second truck"));
        test::typeSteps(*f, row, {"006=7", "007=3"});
        QCOMPARE(Val(cell(*f, row, "008")), 21.0);
        deleteLine(*f, row + 1);
        QCOMPARE(cell(*f, row + 1, "001"), QString());
        QCOMPARE(sums(*f), QStringLiteral("7 21"));
        test::typeSteps(*f, row + 1, {"001=M5", "006=2", "007=1.5"});
        saved(*f);
        QCOMPARE(f->documentId(), notice);
        QCOMPARE(value("SELECT Remark FROM Cg_PurReciptMain WHERE PurReciptMainID = ?", {notice}).toString(),
                 QStringLiteral("second truck"));
        QCOMPARE(
            value("SELECT COUNT(*) FROM Cg_PurReciptMain WHERE TRIM(OrderFormMainID) = ?", {QString::number(order.id)})
                .toInt(),
            1);
        QCOMPARE(storedLines(notice), (QStringList {"1 M1 7x3=21", "2 M5 2x1.5=3"}));
        QCOMPARE(shownLines(*f), (QStringList {"M1 7x3=21", "M5 2x1.5=3"}));
        QCOMPARE(sums(*f), QStringLiteral("9 24"));
        QCOMPARE(orderColumn("AddupNoticeQuan"), (QStringList {"7", "0"}));

        QVERIFY(f->press(QStringLiteral("shsh")));
        QCOMPARE(orderColumn("AddupArriveQuan"), (QStringList {"7", "0"}));
        QCOMPARE(onOrder(), (QStringList {"6", "4", "-2"}));   // M1: 20 - 7 x 2
        QVERIFY(f->press(QStringLiteral("shqs")));
        QCOMPARE(orderColumn("AddupArriveQuan"), (QStringList {"0", "0"}));
        QCOMPARE(onOrder(), (QStringList {"20", "4", "0"}));
        // A change given up: the notices paged through are those of the roles below the clerk's,
        // which hold none of his own, so the saved notice stands outside them and the form is left
        // empty, as a set past its last row gives; opened again, the notice shows as stored.
        QVERIFY(f->idList().isEmpty());
        QVERIFY(f->press(QStringLiteral("xg")));
        deleteLine(*f, row);
        typeCell(*f, row, "006", QStringLiteral("9"));
        QVERIFY(f->press(QStringLiteral("fq")));
        QCOMPARE(f->operStatus(), QStringLiteral("1"));
        QCOMPARE(f->documentId(), qint64(0));
        QCOMPARE(shownLines(*f), QStringList());
        f = openForm(NoticeForm::receipt(), stored(notice));
        QCOMPARE(shownLines(*f), (QStringList {"M1 7x3=21", "M5 2x1.5=3"}));
        QCOMPARE(sums(*f), QStringLiteral("9 24"));
        QVERIFY(f->press(QStringLiteral("xg")));
        typeCell(*f, row + 1, "006", QStringLiteral("3"));
        saved(*f);
        QCOMPARE(storedLines(notice), (QStringList {"1 M1 7x3=21", "2 M5 3x1.5=4.5"}));
        QCOMPARE(orderColumn("AddupNoticeQuan"), (QStringList {"7", "0"}));
        QVERIFY(f->press(QStringLiteral("shsh")));
        QCOMPARE(onOrder(), (QStringList {"6", "4", "-3"}));
        f.reset();

        // The return notice from it: M1 2 and M5 3 of the receipt notice.
        const NoticeForm& back = NoticeForm::returned();
        const QStringList receiptLines = receiptNoticeRows(notice);
        qint64 ret = 0;
        {
            auto r = openForm(back);
            typeBox(*r, back.source,
                    value("SELECT PurReciptNum FROM Cg_PurReciptMain WHERE PurReciptMainID = ?", {notice})
                        .toString()
                        .trimmed());
            QCOMPARE(shownLines(*r), (QStringList {"M1 7x3=21", "M5 3x1.5=4.5"}));
            typeCell(*r, row, "006", QStringLiteral("2"));
            saved(*r);
            ret = r->documentId();
        }
        QCOMPARE(storedLines(ret), (QStringList {"1 M1 -2x3=-6", "2 M5 -3x1.5=-4.5"}));
        QCOMPARE(receiptNoticeRows(notice), receiptLines);

        auto r = openForm(back, stored(ret));
        QCOMPARE(shownLines(*r), (QStringList {"M1 2x3=6", "M5 3x1.5=4.5"}));
        QVERIFY(r->press(QStringLiteral("xg")));
        typeBox(*r, back.reason, QStringLiteral("wet"));
        test::typeSteps(*r, row, {"006=4", "007=2"});
        deleteLine(*r, row + 1);
        test::typeSteps(*r, row + 1, {"001=M2", "006=1", "007=1"});
        saved(*r);
        QCOMPARE(r->documentId(), ret);
        QCOMPARE(value("SELECT ReturnReason FROM Cg_PurReciptMain WHERE PurReciptMainID = ?", {ret}).toString(),
                 QStringLiteral("wet"));
        QCOMPARE(storedLines(ret), (QStringList {"1 M1 -4x2=-8", "2 M2 -1x1=-1"}));
        QCOMPARE(shownLines(*r), (QStringList {"M1 4x2=8", "M2 1x1=1"}));
        QCOMPARE(receiptNoticeRows(notice), receiptLines);

        QVERIFY(r->press(QStringLiteral("shsh")));
        QCOMPARE(onOrder(), (QStringList {"14", "5", "-3"}));   // back on order: M1 4 x 2, M2 1
        QVERIFY(r->press(QStringLiteral("shqs")));
        QCOMPARE(onOrder(), (QStringList {"6", "4", "-3"}));
        // Changed once more: a quantity, and a line inserted above the first.
        QVERIFY(r->press(QStringLiteral("xg")));
        typeCell(*r, row, "006", QStringLiteral("5"));
        r->lines().select(row, r->lines().findColumn(QStringLiteral("001")));
        QVERIFY(r->press(QStringLiteral("zh")));
        test::typeSteps(*r, row, {"001=M5", "006=1", "007=1.5"});
        saved(*r);
        QCOMPARE(storedLines(ret), (QStringList {"1 M5 -1x1.5=-1.5", "2 M1 -5x2=-10", "3 M2 -1x1=-1"}));
        QCOMPARE(shownLines(*r), (QStringList {"M5 1x1.5=1.5", "M1 5x2=10", "M2 1x1=1"}));
        QCOMPARE(receiptNoticeRows(notice), receiptLines);
        pressWith(*r, "sc", {QStringLiteral("请确认是否删除当前单据?")});
        QCOMPARE(value("SELECT COUNT(*) FROM Cg_PurReciptSub WHERE PurReciptMainID = ?", {ret}).toInt(), 0);
        QCOMPARE(receiptNoticeRows(notice), receiptLines);
        r.reset();

        // The receipt notice unaudited and deleted gives the order back all it took.
        QVERIFY(unauditNotice(c, receiptNoticeKind(), notice).ok());
        QVERIFY(deleteNotice(c, receiptNoticeKind(), notice).ok());
        QCOMPARE(orderColumn("AddupNoticeQuan"), (QStringList {"0", "0"}));
        QCOMPARE(orderColumn("AddupArriveQuan"), (QStringList {"0", "0"}));
        QCOMPARE(onOrder(), (QStringList {"20", "4", "0"}));
        c.exec("DELETE FROM Gy_Material WHERE MNumber = 'M5'");
    }

    // A refused line cell names what it refuses: each negative number its own column, a
    // material that is not purchasable, an expiry date without a batch, before the receipt
    // date or not a date, a unit the return notice's material lacks.
    void lineCellRefusals_data()
    {
        QTest::addColumn<bool>("receipt");
        QTest::addColumn<QStringList>("steps");   // "key=text" after material M1; the last refused
        QTest::addColumn<QString>("refusal");
        QTest::addColumn<QString>("expiryAfter");
        const QString dateFormat =
            QStringLiteral("第(1)条分录失效日期为日期格式不正确!(格式:") + kDate + QLatin1Char(')');
        QTest::newRow("negative quantity") << true << QStringList {"006=-1"} << QStringLiteral("数量不能小于零!") << "";
        QTest::newRow("negative amount") << true << QStringList {"006=2", "008=-3"} << QStringLiteral("金额不能小于零!")
                                         << "";
        QTest::newRow("return: negative quantity")
            << false << QStringList {"006=-1"} << QStringLiteral("数量不能小于零!") << "";
        QTest::newRow("return: negative amount")
            << false << QStringList {"006=2", "008=-1"} << QStringLiteral("金额不能小于零!") << "";
        QTest::newRow("material not purchasable")
            << true << QStringList {"001=ZZ"} << QStringLiteral("此物料编码不存在或不具备采购属性!") << "";
        QTest::newRow("return: material not purchasable")
            << false << QStringList {"001=ZZ"} << QStringLiteral("此物料编码不存在或不具备采购属性!") << "";
        QTest::newRow("return: unit of another material")
            << false << QStringList {"010=PKG"} << QStringLiteral("辅助计量单位不存在!") << "";
        QTest::newRow("expiry without batch")
            << true << QStringList {"009=2026-06-01"} << QStringLiteral("请先录入批号!") << "";
        QTest::newRow("expiry before receipt") << true << QStringList {"005=B1", "009=2026-05-19"}
                                               << QStringLiteral("失效日期不能小于收料日期!") << "2026-05-19";
        QTest::newRow("expiry not a date") << true << QStringList {"005=B1", "009=soon"} << dateFormat << "soon";
        QTest::newRow("expiry on the receipt day")
            << true << QStringList {"005=B1", "009=2026-05-20"} << QString() << "2026-05-20";
    }
    void lineCellRefusals()
    {
        QFETCH(bool, receipt);
        QFETCH(QStringList, steps);
        QFETCH(QString, refusal);
        QFETCH(QString, expiryAfter);
        auto f = openForm(receipt ? NoticeForm::receipt() : NoticeForm::returned());
        const int row = f->lines().fixedRows();
        typeCell(*f, row, "001", QStringLiteral("M1"));
        for (int i = 0; i < steps.size(); ++i) {
            const QByteArray key = steps[i].section(QLatin1Char('='), 0, 0).toLatin1();
            TestDialogScript script;
            if (i == steps.size() - 1 && !refusal.isEmpty())
                script.message(refusal);
            typeCell(*f, row, key.constData(), steps[i].section(QLatin1Char('='), 1));
            QVERIFY2(script.finished(), qPrintable(steps[i] + QStringLiteral(": ") + script.report()));
        }
        if (receipt)
            QCOMPARE(cell(*f, row, "009"), expiryAfter);
    }

    // What a committed cell is left holding: a number written plainly, a batch on a material
    // not kept by batch removed from a return notice (a receipt notice keeps it).
    void lineCellsRewritten_data()
    {
        QTest::addColumn<bool>("receipt");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("after");
        QTest::newRow("quantity 12.50") << true << "006"
                                        << "12.50"
                                        << "12.5";
        QTest::newRow("return: price 3.10") << false << "007"
                                            << "3.10"
                                            << "3.1";
        QTest::newRow("return: batch, material not kept by batch") << false << "005"
                                                                   << "B1"
                                                                   << "";
        QTest::newRow("receipt: batch kept") << true << "005"
                                             << "B1"
                                             << "B1";
    }
    void lineCellsRewritten()
    {
        QFETCH(bool, receipt);
        QFETCH(QString, key);
        QFETCH(QString, typed);
        QFETCH(QString, after);
        auto f = openForm(receipt ? NoticeForm::receipt() : NoticeForm::returned());
        const int row = f->lines().fixedRows();
        typeCell(*f, row, "001", QStringLiteral("M1"));
        typeCell(*f, row, "006", QStringLiteral("2"));   // a price needs a quantity
        typeCell(*f, row, key.toLatin1().constData(), typed);
        QCOMPARE(cell(*f, row, key.toLatin1().constData()), after);
    }

    // A notice some line of which the weighing system took over keeps its material, quantity
    // and auxiliary quantity in a change; a line not weighed ('0' or NULL) locks nothing,
    // and a new notice after a weighed one has the layout's columns again.
    void weighedNoticeLocksQuantities_data()
    {
        QTest::addColumn<QVariant>("ponderation");
        QTest::addColumn<bool>("locked");
        QTest::newRow("weighed") << QVariant(QStringLiteral("1")) << true;
        QTest::newRow("not weighed") << QVariant(QStringLiteral("0")) << false;
        QTest::newRow("null") << QVariant() << false;
    }
    void weighedNoticeLocksQuantities()
    {
        QFETCH(QVariant, ponderation);
        QFETCH(bool, locked);
        Notice n;
        n.date = QDate(2026, 5, 20);
        n.supplierCode = QStringLiteral("S1");
        n.lines = {NoticeLine {.material = QStringLiteral("M2"), .quantity = 5, .price = 2, .amount = 10}};
        QVERIFY(saveNotice(*conn, receiptNoticeKind(), n, QStringLiteral("张三"), 2026).ok());
        conn->exec("UPDATE Cg_PurReciptSub SET PonderationOver = ? WHERE PurReciptMainID = ?", {ponderation, n.id});
        auto f = openForm(NoticeForm::receipt(), {.mode = QStringLiteral("2"), .id = n.id});
        QVERIFY(f->press(QStringLiteral("xg")));
        QCOMPARE(f->operStatus(), QStringLiteral("3"));
        const GridLayout& layout = f->lines().layout();
        for (const char* key : {"001", "006", "016"})
            QVERIFY2(layout.column(layout.findColumn(QString::fromLatin1(key))).Edit == !locked, key);
        QVERIFY(layout.column(layout.findColumn(QStringLiteral("007"))).Edit);
        // The order box is locked with the weighed lines; the plan box stays open.
        QCOMPARE(f->header().box(3)->Enabled(), !locked);
        QVERIFY(f->header().box(2)->Enabled());
        // Its lines are neither inserted nor deleted while their quantities are locked.
        LineGrid& g = f->lines();
        g.moveTo(g.fixedRows(), g.beginCol());
        QVERIFY(f->press(QStringLiteral("zh")));
        QCOMPARE(g.textMatrix(g.fixedRows() + 1, 0), locked ? QString() : QStringLiteral("*"));
        if (locked) {
            QVERIFY(f->press(QStringLiteral("sh")));
            QCOMPARE(cell(*f, g.fixedRows(), "001"), QStringLiteral("M2"));
        }
        QVERIFY(f->press(QStringLiteral("fq")));
        QVERIFY(f->press(QStringLiteral("xz")));
        QCOMPARE(f->operStatus(), QStringLiteral("2"));
        for (const char* key : {"001", "006", "016"})
            QVERIFY2(layout.column(layout.findColumn(QString::fromLatin1(key))).Edit, key);
        f.reset();
        conn->exec("UPDATE Cg_PurReciptSub SET PonderationOver = NULL WHERE PurReciptMainID = ?", {n.id});
        QVERIFY(deleteNotice(*conn, receiptNoticeKind(), n.id).ok());
    }

    // The amendment's guards run inside its transaction, whatever the window showed: a changed
    // quantity or material, a settled receipt made from the notice, a posted notice are refused
    // and nothing is written; an ordinary save of an audited notice stays refused.
    void amendmentGuards_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("amending");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("quantity") << "quantity" << true << QStringLiteral("该单据已审核确认,不能修改!");
        QTest::newRow("material") << "material" << true << QStringLiteral("该单据已审核确认,不能修改!");
        QTest::newRow("line added") << "line" << true << QStringLiteral("该单据已审核确认,不能修改!");
        QTest::newRow("settled receipt") << "settled" << true << QStringLiteral("该收料单已被结算,不能处理!");
        QTest::newRow("posted") << "posted" << true << QStringLiteral("该单据已记帐,不能修改!");
        QTest::newRow("not amending") << "remark" << false << QStringLiteral("该单据已审核确认,不能修改!");
        QTest::newRow("remark amended") << "remark" << true << QString();
    }
    void amendmentGuards()
    {
        QFETCH(QString, change);
        QFETCH(bool, amending);
        QFETCH(QString, refusal);
        Connection& c = *conn;
        Notice n;
        const qint64 id = auditedNotice(n);
        QVERIFY(id > 0);
        std::optional<Notice> stored = loadNotice(c, receiptNoticeKind(), id);
        QVERIFY(stored.has_value());
        Notice edit = *stored;
        edit.remark = QStringLiteral("changed");
        if (change == QLatin1String("quantity"))
            edit.lines[0].quantity = 4;
        else if (change == QLatin1String("material"))
            edit.lines[0].material = QStringLiteral("M1");
        else if (change == QLatin1String("line"))
            edit.lines.append(NoticeLine {.material = QStringLiteral("M1"), .quantity = 1});
        else if (change == QLatin1String("posted"))
            c.exec("UPDATE Cg_PurReciptMain SET ChalkitupMan = 'x' WHERE PurReciptMainID = ?", {id});
        else if (change == QLatin1String("settled")) {
            const qint64 receipt = 900000 + id;
            c.exec("INSERT INTO Gy_InOutMain (InOutMainID, BillCode, ReceiptID) VALUES (?, '1201', ?)",
                   {receipt, QString::number(id)});
            c.exec("INSERT INTO Gy_InOutSub (InOutSubID, InOutMainID, MNumber, BalanceQuan) VALUES (1, ?, 'M2', 1)",
                   {receipt});
        }
        const NoticeOutcome r = saveNotice(c, receiptNoticeKind(), edit, QStringLiteral("李四"), 2026, amending);
        QCOMPARE(r.message, refusal.isEmpty() ? QStringLiteral("单据保存完毕! 单据号:") + n.number : refusal);
        QCOMPARE(value("SELECT Remark FROM Cg_PurReciptMain WHERE PurReciptMainID = ?", {id}).toString(),
                 refusal.isEmpty() ? QStringLiteral("changed") : QString());
        QCOMPARE(value("SELECT COUNT(*) FROM Cg_PurReciptSub WHERE PurReciptMainID = ?", {id}).toInt(), 1);
        QCOMPARE(value("SELECT Quantity FROM Cg_PurReciptSub WHERE PurReciptMainID = ?", {id}).toDouble(), 5.0);
        QCOMPARE(value("SELECT Checker FROM Cg_PurReciptMain WHERE PurReciptMainID = ?", {id}).toString(),
                 QStringLiteral("张三"));
    }

    // A line without the quantity its layout requires keeps the cursor when it is left, and a
    // save names it by its number; nothing is stored.
    void requiredColumnsRefused_data()
    {
        QTest::addColumn<bool>("receipt");
        QTest::newRow("receipt notice") << true;
        QTest::newRow("return notice") << false;
    }
    void requiredColumnsRefused()
    {
        QFETCH(bool, receipt);
        const int stored = value("SELECT COUNT(*) FROM Cg_PurReciptMain").toInt();
        auto f = openForm(receipt ? NoticeForm::receipt() : NoticeForm::returned());
        typeBox(*f, receipt ? 4 : 5, QStringLiteral("S1"));
        LineGrid& g = f->lines();
        const int row = g.fixedRows();
        typeCell(*f, row, "001", QStringLiteral("M1"));
        {
            TestDialogScript script;
            script.message(QStringLiteral("数量不能为零!"));
            QTest::keyClick(&g, Qt::Key_Down);
            QVERIFY2(script.finished(), qPrintable(script.report()));
        }
        QCOMPARE(g.row(), row);
        QCOMPARE(g.col(), g.findColumn(QStringLiteral("006")));
        typeCell(*f, row, "006", QStringLiteral("5"));
        typeCell(*f, row + 1, "001", QStringLiteral("M2"));
        typeCell(*f, row + 1, "006", QStringLiteral("3"));
        f->setCell(row, QStringLiteral("006"), QString());   // emptied past the line's check
        pressWith(*f, "bc", {QStringLiteral("(第 1 条单据分录)-数量不能为零!")});
        QCOMPARE(f->operStatus(), QStringLiteral("2"));
        QCOMPARE(value("SELECT COUNT(*) FROM Cg_PurReciptMain").toInt(), stored);
        closeUnsaved(*f);
    }

    // A stored line shows its inspection kind as words, the inspection's result and the grade's
    // name; a change saved keeps the kind the words name.
    void storedLineShown_data()
    {
        QTest::addColumn<QVariant>("checkType");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("kept");
        QTest::newRow("none") << QVariant(QStringLiteral("0")) << QStringLiteral("不检验") << "0";
        QTest::newRow("light") << QVariant(QStringLiteral("1")) << QStringLiteral("弱检验") << "1";
        QTest::newRow("strict") << QVariant(QStringLiteral("2")) << QStringLiteral("强检验") << "2";
        QTest::newRow("not stored") << QVariant() << QStringLiteral("强检验") << "2";
    }
    void storedLineShown()
    {
        QFETCH(QVariant, checkType);
        QFETCH(QString, shown);
        QFETCH(QString, kept);
        Connection& c = *conn;
        c.exec("DELETE FROM qc_grade WHERE gradecode = 'G1'");
        c.exec("INSERT INTO qc_grade (gradecode, gradename) VALUES ('G1', ?)", {QStringLiteral("一等品")});
        Notice n;
        QVERIFY(savedNotice(n));
        c.exec("UPDATE Cg_PurReciptSub SET CheckType = ?, CheckResult = ?, GradeCode = 'G1' WHERE PurReciptMainID = ?",
               {checkType, QStringLiteral("合格"), n.id});
        auto f = openForm(NoticeForm::receipt(), stored(n.id));
        const int row = f->lines().fixedRows();
        QCOMPARE(cell(*f, row, "011"), shown);
        QCOMPARE(cell(*f, row, "012"), QStringLiteral("合格"));
        QCOMPARE(cell(*f, row, "013"), QStringLiteral("一等品"));
        QVERIFY(f->press(QStringLiteral("xg")));
        pressWith(*f, "bc", {QStringLiteral("单据保存完毕! 单据号:") + n.number});
        QCOMPARE(value("SELECT CheckType FROM Cg_PurReciptSub WHERE PurReciptMainID = ?", {n.id}).toString().trimmed(),
                 kept);
        f.reset();
        QVERIFY(deleteNotice(c, receiptNoticeKind(), n.id).ok());
    }

    // A stored line of either notice shows its quantity, price, amount, auxiliary quantity and
    // rates as stored, not in the login's decimals (a return notice's stored negative quantity
    // and amount without their sign). A zero quantity, price or amount shows an empty cell, and
    // so does a receipt notice's auxiliary quantity; a return notice's auxiliary quantity and
    // both notices' rates show their 0. The cells' own texts are read.
    void storedNumbersShown_data()
    {
        QTest::addColumn<bool>("receipt");
        QTest::addColumn<double>("quantity");
        QTest::addColumn<double>("price");
        QTest::addColumn<double>("amount");
        QTest::addColumn<double>("assi");
        QTest::addColumn<double>("rate1");
        QTest::addColumn<double>("rate2");
        // quantity, price, amount, auxiliary quantity, rate 1, rate 2
        QTest::addColumn<QStringList>("shown");
        for (const bool receipt : {true, false}) {
            const double sign = receipt ? 1 : -1;
            const char* kind = receipt ? "receipt notice, " : "return notice, ";
            QTest::addRow("%stwo and a half", kind) << receipt << 2.5 * sign << 1.4 << 3.5 * sign << 2.5 << 12.0 << 1.0
                                                    << QStringList {"2.5", "1.4", "3.5", "2.5", "12", "1"};
            QTest::addRow("%stwelve and a half", kind)
                << receipt << 12.5 * sign << 2.125 << 26.5625 * sign << 12.5 << 0.5 << 1.25
                << QStringList {"12.5", "2.125", "26.5625", "12.5", "0.5", "1.25"};
            QTest::addRow("%swhole, without auxiliary unit", kind)
                << receipt << 3.0 * sign << 2.0 << 6.0 * sign << 0.0 << 0.0 << 0.0
                << QStringList {"3", "2", "6", receipt ? "" : "0", "0", "0"};
            QTest::addRow("%sall zero", kind) << receipt << 0.0 << 0.0 << 0.0 << 0.0 << 0.0 << 0.0
                                              << QStringList {"", "", "", receipt ? "" : "0", "0", "0"};
        }
    }
    void storedNumbersShown()
    {
        QFETCH(bool, receipt);
        QFETCH(double, quantity);
        QFETCH(double, price);
        QFETCH(double, amount);
        QFETCH(double, assi);
        QFETCH(double, rate1);
        QFETCH(double, rate2);
        QFETCH(QStringList, shown);
        const NoticeForm& form = receipt ? NoticeForm::receipt() : NoticeForm::returned();
        Notice n;
        QVERIFY(savedNotice(n, *form.kind));
        conn->exec("UPDATE Cg_PurReciptSub SET Quantity = ?, Price = ?, PurReciptMoney = ?, AssiQuan = ?, "
                   "PercentConversion1 = ?, PercentConversion2 = ? WHERE PurReciptMainID = ?",
                   {quantity, price, amount, assi, rate1, rate2, n.id});
        auto f = openForm(form, stored(n.id));
        const int row = f->lines().fixedRows();
        const QString keys[] = {form.quantityKey, form.priceKey, form.amountKey,
                                form.assiQtyKey,  form.conv1Key, form.conv2Key};
        for (int i = 0; i < 6; ++i)
            QVERIFY2(f->cell(row, keys[i]) == shown.at(i),
                     qPrintable(keys[i] + QStringLiteral(" ") + f->cell(row, keys[i])));
        f.reset();
        QVERIFY(deleteNotice(*conn, *form.kind, n.id).ok());
    }

    // A notice filled from a source shows the source's numbers as the source holds them, 0
    // included; only an auxiliary quantity of 0 shows an empty cell. A return takes the receipt
    // notice line's auxiliary unit and rates as that line holds them, none included, over the
    // material's default unit; a receipt notice from an order keeps the unit the material
    // brought (an order holds none). Saved, the line stores what the window showed.
    void sourceNumbersShown_data()
    {
        QTest::addColumn<bool>("fromNotice");      // a return from a receipt notice; else a notice from an order
        QTest::addColumn<QString>("unit");         // the receipt notice line's auxiliary unit
        QTest::addColumn<double>("price");         // the source line's price
        QTest::addColumn<QStringList>("shown");    // "<layout key or 'code'>=<cell>"
        QTest::addColumn<QStringList>("stored");   // "<column>=<value>" of the saved line
        QTest::newRow("order line priced 0")
            << false << QString() << 0.0
            << QStringList {"006=10", "007=0", "008=0", "016=", "014=箱", "015=12", "code=BOX"}
            << QStringList {"Price=0", "PurReciptMoney=0", "AssiUnitCode=BOX"};
        QTest::newRow("receipt notice line priced 0 without auxiliary unit")
            << true << QString() << 0.0
            << QStringList {"006=5", "007=0", "008=0", "010=", "011=0", "012=", "013=0", "code="}
            << QStringList {
                   "Price=0",   "PurReciptMoney=0", "AssiUnitCode=", "PercentConversion1=0", "PercentConversion2=0",
                   "AssiQuan=0"};
        QTest::newRow("receipt notice line in another unit")
            << true << QStringLiteral("BDL") << 2.0
            << QStringList {"006=5", "007=2", "008=10", "010=bundle", "011=250", "012=0.02", "013=1", "code=BDL"}
            << QStringList {"AssiUnitCode=BDL", "PercentConversion1=250", "PercentConversion2=1", "AssiQuan=0.02"};
    }
    void sourceNumbersShown()
    {
        QFETCH(bool, fromNotice);
        QFETCH(QString, unit);
        QFETCH(double, price);
        QFETCH(QStringList, shown);
        QFETCH(QStringList, stored);
        Connection& c = *conn;
        const NoticeForm& form = fromNotice ? NoticeForm::returned() : NoticeForm::receipt();
        QString source;
        qint64 sourceNotice = 0;
        if (fromNotice) {
            // An audited receipt notice of 5 of M2 at the price, in the unit given or none.
            Notice n;
            n.date = QDate(2026, 5, 20);
            n.supplierCode = QStringLiteral("S1");
            NoticeLine l {.material = QStringLiteral("M2"), .quantity = 5, .price = price, .amount = 5 * price};
            if (!unit.isEmpty()) {
                l.assiUnitCode = unit;
                l.conversion1 = 250;
                l.conversion2 = 1;
                l.assiQuantity = 0.02;
            }
            n.lines = {l};
            QVERIFY(saveNotice(c, receiptNoticeKind(), n, QStringLiteral("采购.张三"), 2026).ok());
            QVERIFY(auditNotice(c, receiptNoticeKind(), n.id, QStringLiteral("张三")).ok());
            source = n.number;
            sourceNotice = n.id;
        } else {
            const OwnDocument order = auditedOrder();
            QVERIFY(order.id);
            c.exec("UPDATE Cg_OrderFormSub SET PriceYb = ?, MoneyYb = ? WHERE OrderFormMainID = ? AND MNumber = 'M1'",
                   {price, 10 * price, order.id});
            source = order.number;
        }
        auto f = openForm(form);
        HeaderBoxPanel& h = f->header();
        typeBox(*f, fromNotice ? form.source : form.order, source);
        const int row = f->lines().fixedRows();
        QCOMPARE(cell(*f, row, "001"), fromNotice ? QStringLiteral("M2") : QStringLiteral("M1"));
        for (const QString& e : shown) {
            const QString key = e.section(QLatin1Char('='), 0, 0);
            const QString got = key == QLatin1String("code") ? f->lines().textMatrix(row, 5)
                                                             : cell(*f, row, key.toLatin1().constData());
            QVERIFY2(got == e.section(QLatin1Char('='), 1), qPrintable(e + QStringLiteral(" got ") + got));
        }
        f->lines().setFocus();
        pressWith(*f, "bc", {QStringLiteral("单据保存完毕! 单据号:") + h.text(1)});
        const qint64 id = f->documentId();
        QVERIFY(id > 0);
        const QString material = fromNotice ? QStringLiteral("M2") : QStringLiteral("M1");
        for (const QString& e : stored) {
            const QString column = e.section(QLatin1Char('='), 0, 0);
            const QString want = e.section(QLatin1Char('='), 1);
            const QVariant v = value(
                QStringLiteral("SELECT %1 FROM Cg_PurReciptSub WHERE PurReciptMainID = ? AND MNumber = ?").arg(column),
                {id, material});
            const QString got = parseNumberText(want) ? numberText(v.toDouble()) : v.toString().trimmed();
            QVERIFY2(got == want, qPrintable(e + QStringLiteral(" got ") + got));
        }
        f.reset();
        QVERIFY(deleteNotice(c, *form.kind, id).ok());
        if (sourceNotice) {
            QVERIFY(unauditNotice(c, receiptNoticeKind(), sourceNotice).ok());
            QVERIFY(deleteNotice(c, receiptNoticeKind(), sourceNotice).ok());
        }
    }

    // The exemption from inspection is set outside the window: a change keeps it.
    void exemptionKeptThroughAChange()
    {
        Notice n;
        QVERIFY(savedNotice(n));
        conn->exec("UPDATE Cg_PurReciptMain SET NotCheck = 1 WHERE PurReciptMainID = ?", {n.id});
        auto f = openForm(NoticeForm::receipt(), stored(n.id));
        QVERIFY(f->press(QStringLiteral("xg")));
        QCOMPARE(f->operStatus(), QStringLiteral("3"));
        typeBox(*f, 12, QStringLiteral("changed"));
        pressWith(*f, "bc", {QStringLiteral("单据保存完毕! 单据号:") + n.number});
        QCOMPARE(value("SELECT Remark FROM Cg_PurReciptMain WHERE PurReciptMainID = ?", {n.id}).toString(),
                 QStringLiteral("changed"));
        QCOMPARE(value("SELECT NotCheck FROM Cg_PurReciptMain WHERE PurReciptMainID = ?", {n.id}).toInt(), 1);
        f.reset();
        QVERIFY(deleteNotice(*conn, receiptNoticeKind(), n.id).ok());
    }

    // The weighing box of a line: a ticked one is cleared, an empty one ticked again only for a
    // material weighed on receipt.
    void weighingBoxTicked_data()
    {
        QTest::addColumn<int>("isFew");
        QTest::addColumn<QStringList>("afterEachClick");
        QTest::newRow("weighed material") << 1 << QStringList {"False", "True"};
        QTest::newRow("other material") << 0 << QStringList {"False", "False"};
    }
    void weighingBoxTicked()
    {
        QFETCH(int, isFew);
        QFETCH(QStringList, afterEachClick);
        conn->exec("UPDATE Gy_Material SET isfew = ? WHERE MNumber = 'M3'", {isFew});
        auto f = openForm(NoticeForm::receipt());
        LineGrid& g = f->lines();
        const int row = g.fixedRows();
        typeCell(*f, row, "001", QStringLiteral("M3"));
        const int col = g.findColumn(QStringLiteral("018"));
        QVERIFY(g.colDataType(col) == Grid::DataTypeBoolean);
        for (const QString& after : afterEachClick) {
            g.moveTo(row, col);
            g.editCell();
            QCOMPARE(g.textMatrix(row, col), after);
        }
        conn->exec("UPDATE Gy_Material SET isfew = 0 WHERE MNumber = 'M3'");
        closeUnsaved(*f);
    }

    // A required column the window hides is not asked when the line is left.
    void hiddenRequiredColumnNotAsked_data()
    {
        QTest::addColumn<bool>("receipt");
        QTest::newRow("receipt notice") << true;
        QTest::newRow("return notice") << false;
    }
    void hiddenRequiredColumnNotAsked()
    {
        QFETCH(bool, receipt);
        auto f = openForm(receipt ? NoticeForm::receipt() : NoticeForm::returned());
        LineGrid& g = f->lines();
        const int row = g.fixedRows();
        g.setColHidden(g.findColumn(QStringLiteral("006")), true);
        typeCell(*f, row, "001", QStringLiteral("M1"));
        {
            TestDialogScript script;   // nothing is said
            QTest::keyClick(&g, Qt::Key_Down);
            QVERIFY2(script.finished(), qPrintable(script.report()));
        }
        QCOMPARE(g.row(), row + 1);
        g.setColHidden(g.findColumn(QStringLiteral("006")), false);
        closeUnsaved(*f);
    }

    // Enter moves on from a header box whose tab position lies below the window's limit
    // (receipt notice 18, return notice 17) and stays in one at or beyond it.
    void enterMovesBelowTheLimit_data()
    {
        QTest::addColumn<bool>("receipt");
        QTest::addColumn<int>("limit");
        QTest::newRow("receipt notice") << true << 18;
        QTest::newRow("return notice") << false << 17;
    }
    void enterMovesBelowTheLimit()
    {
        QFETCH(bool, receipt);
        QFETCH(int, limit);
        auto f = openForm(receipt ? NoticeForm::receipt() : NoticeForm::returned());
        HeaderBoxPanel& h = f->header();
        const auto tab = [&](int box) { return h.layout().box(box).TabIndex; };
        // The open boxes nearest the limit on either side.
        int below = -1, beyond = -1;
        for (int i = 0; i <= h.boxCount(); ++i) {
            if (!h.hasBox(i) || !h.box(i)->Enabled() || !h.box(i)->isVisible())
                continue;
            if (tab(i) < limit && (below < 0 || tab(i) > tab(below)))
                below = i;
            if (tab(i) >= limit && (beyond < 0 || tab(i) < tab(beyond)))
                beyond = i;
        }
        QVERIFY(below >= 0);
        // Where the focus is after Enter in the box: "kept", "moved" or "not taken" at all.
        const auto enterIn = [&](int box) {
            QLineEdit* field = h.box(box)->textField();
            field->setFocus();
            if (!QTest::qWaitFor([&] { return field->hasFocus(); }))
                return QStringLiteral("not taken");
            QTest::keyClick(field, Qt::Key_Return);
            return field->hasFocus() ? QStringLiteral("kept") : QStringLiteral("moved");
        };
        QCOMPARE(enterIn(below), QStringLiteral("moved"));
        if (beyond >= 0)
            QCOMPARE(enterIn(beyond), QStringLiteral("kept"));
        closeUnsaved(*f);
    }

    // Both notices filled from an audited purchase plan by its number typed short: the plan's
    // supplier and lines with the quantities the plan names, the order and receipt notice boxes
    // emptied; saved naming the plan. A plan not yet passed on is refused.
    void filledFromAPlan_data()
    {
        QTest::addColumn<bool>("receipt");
        QTest::newRow("receipt notice") << true;
        QTest::newRow("return notice") << false;
    }
    void filledFromAPlan()
    {
        QFETCH(bool, receipt);
        Connection& c = *conn;
        c.exec("DELETE FROM Cg_PurPlanSub");
        c.exec("DELETE FROM Cg_PurPlanMain");
        const QString number = ExpandBillNumber(c, QStringLiteral("7"), QStringLiteral("1101"));
        QVERIFY(number.size() > 1);
        c.exec("INSERT INTO Cg_PurPlanMain (PurPlanMainID, PurPlanNum, PurPlanDate, SupplierCode, SplitUniteFlag, "
               "transmitter) VALUES (7, ?, ?, 'S1', 0, ?), (8, ?, ?, 'S1', 0, NULL)",
               {number, QDate(2026, 5, 18), QStringLiteral("主管"),
                ExpandBillNumber(c, QStringLiteral("8"), QStringLiteral("1101")), QDate(2026, 5, 18)});
        c.exec("INSERT INTO Cg_PurPlanSub (PurPlanMainID, PurPlanSubID, MNumber, Quantity) "
               "VALUES (7, 1, 'M1', 10), (7, 2, 'M2', 4), (8, 1, 'M1', 1)");
        const NoticeForm& form = receipt ? NoticeForm::receipt() : NoticeForm::returned();
        auto f = openForm(form);
        HeaderBoxPanel& h = f->header();
        {
            TestDialogScript script;
            script.message(QStringLiteral("此采购计划不存在或未审核!"));
            typeBox(*f, form.plan, QStringLiteral("8"));   // not passed on yet
            QVERIFY2(script.finished(), qPrintable(script.report()));
        }
        QCOMPARE(h.tag(form.plan), QString());
        h.setText(form.order, QStringLiteral("typed"));
        h.setTag(form.order, QStringLiteral("99"));
        typeBox(*f, form.plan, QStringLiteral("7"));
        QCOMPARE(h.text(form.plan), number);
        QCOMPARE(h.tag(form.plan), QStringLiteral("7"));
        QCOMPARE(h.tag(form.supplier), QStringLiteral("S1"));
        QCOMPARE(h.text(form.supplier), QStringLiteral("纸业供应商"));
        QCOMPARE(h.tag(form.order), QString());
        QCOMPARE(h.text(form.order), QString());
        const int row = f->lines().fixedRows();
        QCOMPARE(cell(*f, row, "001"), QStringLiteral("M1"));
        QCOMPARE(cell(*f, row, "002"), QStringLiteral("铜版纸"));
        QCOMPARE(Val(cell(*f, row, "006")), 10.0);
        QCOMPARE(cell(*f, row + 1, "001"), QStringLiteral("M2"));
        QCOMPARE(Val(cell(*f, row + 1, "006")), 4.0);
        // A receipt notice's plan lines pass the material's check, which brings its default
        // unit; a return notice takes them as the plan holds them.
        QCOMPARE(cell(*f, row, form.assiUnitKey.toLatin1().constData()), receipt ? QStringLiteral("箱") : QString());
        test::keepShot(
            *f, receipt ? QStringLiteral("receipt_notice_from_plan") : QStringLiteral("return_notice_from_plan"));
        f->lines().setFocus();
        pressWith(*f, "bc", {QStringLiteral("单据保存完毕! 单据号:") + h.text(1)});
        const qint64 id = f->documentId();
        QCOMPARE(
            value("SELECT PurPlanMainID FROM Cg_PurReciptMain WHERE PurReciptMainID = ?", {id}).toString().trimmed(),
            QStringLiteral("7"));
        QCOMPARE(value("SELECT PurPlanNum FROM Cg_PurReciptMain WHERE PurReciptMainID = ?", {id}).toString().trimmed(),
                 number);
        QCOMPARE(value("SELECT OrderFormMainID FROM Cg_PurReciptMain WHERE PurReciptMainID = ?", {id}), QVariant());
        QCOMPARE(
            value("SELECT Quantity FROM Cg_PurReciptSub WHERE PurReciptMainID = ? AND Mnumber = 'M1'", {id}).toDouble(),
            receipt ? 10.0 : -10.0);
        f.reset();
        QVERIFY(deleteNotice(c, *form.kind, id).ok());
    }

    // A return notice filled from a plan whose lines take every row of the grid gets three empty
    // rows after them (the spare rows alone would leave two).
    void planFillingEveryRowLeavesThreeRows()
    {
        Connection& c = *conn;
        addReturnPlan();
        auto f = openForm(NoticeForm::returned());
        LineGrid& g = f->lines();
        const int planLines = g.rows() - g.fixedRows();
        for (int i = 1; i <= planLines; ++i)
            c.exec("INSERT INTO Cg_PurPlanSub (PurPlanMainID, PurPlanSubID, MNumber, Quantity) VALUES (7, ?, 'M1', ?)",
                   {i, double(i)});
        typeBox(*f, NoticeForm::returned().plan, QStringLiteral("7"));
        QCOMPARE(g.usedLines(), planLines);
        QCOMPARE(g.rows(), g.fixedRows() + planLines + 3);
        closeUnsaved(*f);
        c.exec("DELETE FROM Cg_PurPlanSub");
        c.exec("DELETE FROM Cg_PurPlanMain");
    }

    // A return notice whose rows in use are more than the source's lines: the first rows take
    // the lines, the rows beyond keep their mark and are emptied.
    void returnFillKeepsRowsBeyondMarked()
    {
        Connection& c = *conn;
        addReturnPlan();
        c.exec("INSERT INTO Cg_PurPlanSub (PurPlanMainID, PurPlanSubID, MNumber, Quantity) VALUES (7, 1, 'M1', 4)");
        auto f = openForm(NoticeForm::returned());
        LineGrid& g = f->lines();
        const int first = g.fixedRows();
        for (int r = first; r < first + 3; ++r) {
            g.setTextMatrix(r, 0, QStringLiteral("*"));
            f->setCell(r, QStringLiteral("001"), QStringLiteral("M2"));
            f->setCell(r, QStringLiteral("006"), QStringLiteral("9"));
        }
        typeBox(*f, NoticeForm::returned().plan, QStringLiteral("7"));
        QCOMPARE(cell(*f, first, "001"), QStringLiteral("M1"));
        QCOMPARE(Val(cell(*f, first, "006")), 4.0);
        for (int r = first + 1; r < first + 3; ++r) {
            QCOMPARE(g.textMatrix(r, 0), QStringLiteral("*"));
            QCOMPARE(cell(*f, r, "001"), QString());
            QCOMPARE(cell(*f, r, "006"), QString());
        }
        closeUnsaved(*f);
        c.exec("DELETE FROM Cg_PurPlanSub");
        c.exec("DELETE FROM Cg_PurPlanMain");
    }

    // A return notice filled from an audited purchase order by its number: the
    // order's supplier, department and lines not yet fully arrived with the quantities they
    // name, the receipt notice box emptied; its audit gives the quantity back to the quantity
    // on order.
    void returnFromAnOrder()
    {
        const OwnDocument order = auditedOrder({{QStringLiteral("DeptCode"), QStringLiteral("D1")}});
        QVERIFY(order.id);
        // M2 has arrived in full.
        conn->exec("UPDATE Cg_OrderFormSub SET AddupArriveQuan = Quantity WHERE OrderFormMainID = ? AND MNumber = 'M2'",
                   {order.id});
        const double before = value("SELECT speakquan FROM Gy_Material WHERE MNumber = 'M1'").toDouble();
        auto r = openForm(NoticeForm::returned());
        HeaderBoxPanel& h = r->header();
        h.setText(2, QStringLiteral("typed"));
        h.setTag(2, QStringLiteral("99"));
        typeBox(*r, 4, order.number);
        QCOMPARE(h.text(4), order.number);
        QCOMPARE(h.tag(4), QString::number(order.id));
        QCOMPARE(h.tag(5), QStringLiteral("S1"));
        QCOMPARE(h.tag(6), QStringLiteral("D1"));
        QCOMPARE(h.text(6), QStringLiteral("采购部"));
        QCOMPARE(h.tag(2), QString());
        QCOMPARE(h.text(2), QString());
        const int row = r->lines().fixedRows();
        QCOMPARE(cell(*r, row, "001"), QStringLiteral("M1"));
        QCOMPARE(Val(cell(*r, row, "006")), 10.0);
        QCOMPARE(cell(*r, row, "010"), QStringLiteral("箱"));     // the material's default unit
        QCOMPARE(r->lines().textMatrix(row + 1, 0), QString());   // M2 arrived in full
        typeCell(*r, row, "006", QStringLiteral("3"));
        test::keepShot(*r, QStringLiteral("return_notice_from_order"));
        r->lines().setFocus();
        pressWith(*r, "bc", {QStringLiteral("单据保存完毕! 单据号:") + h.text(1)});
        const qint64 id = r->documentId();
        QCOMPARE(
            value("SELECT OrderFormNum FROM Cg_PurReciptMain WHERE PurReciptMainID = ?", {id}).toString().trimmed(),
            order.number);
        QVERIFY(r->press(QStringLiteral("shsh")));
        QCOMPARE(value("SELECT speakquan FROM Gy_Material WHERE MNumber = 'M1'").toDouble(), before + 3 * 2);
        QCOMPARE(value("SELECT AddupNoticeQuan FROM Cg_OrderFormSub WHERE OrderFormMainID = ? AND MNumber = 'M1'",
                       {order.id})
                     .toDouble(),
                 0.0);
        QVERIFY(r->press(QStringLiteral("shqs")));
        r.reset();
        QVERIFY(deleteNotice(*conn, returnNoticeKind(), id).ok());
    }

    // A notice taken from a source, then modified: the source box takes another source, whose
    // lines it shows, and then the first again, which offers what it still has plus what the
    // notice holds itself (another notice holds 1 of it). One more than that is refused by the
    // save; that much is saved, audited, unaudited and deleted. After each step what the source
    // notes as taken equals the sum over the notices that name it (saved, or audited for what
    // arrived), and the window shows what is stored. A plan, and an order or a receipt notice a
    // return names, keep no quantity: they offer what they hold (a receipt notice whatever
    // another return holds of it), and their lines stay as they were.
    void modifiedFromItsSource_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<double>("first");     // what the new notice takes of M1
        QTest::addColumn<double>("offered");   // what the modified notice is offered of M1 again
        QTest::newRow("receipt notice from an order") << int(FromOrder) << 6.0 << 9.0;
        QTest::newRow("receipt notice from a plan") << int(FromPlan) << 6.0 << 10.0;
        QTest::newRow("return notice from an order") << int(ReturnFromOrder) << 3.0 << 10.0;
        QTest::newRow("return notice from a receipt notice") << int(ReturnFromNotice) << 2.0 << 6.0;
    }
    void modifiedFromItsSource()
    {
        QFETCH(int, from);
        QFETCH(double, first);
        QFETCH(double, offered);
        Connection& c = *conn;
        const bool returned = from == ReturnFromOrder || from == ReturnFromNotice;
        const NoticeForm& form = returned ? NoticeForm::returned() : NoticeForm::receipt();
        const NoticeKind& kind = *form.kind;
        const int box = from == FromPlan ? form.plan : from == ReturnFromNotice ? form.source : form.order;
        struct Source
        {
            qint64 id;
            QString number;
        };
        Source a {}, b {};
        // The sources and, for one that keeps what is taken of it, another notice holding 1 of M1.
        if (from == FromPlan) {
            c.exec("DELETE FROM Cg_PurPlanSub");
            c.exec("DELETE FROM Cg_PurPlanMain");
            a = {7, ExpandBillNumber(c, QStringLiteral("7"), QStringLiteral("1101"))};
            b = {8, ExpandBillNumber(c, QStringLiteral("8"), QStringLiteral("1101"))};
            c.exec("INSERT INTO Cg_PurPlanMain (PurPlanMainID, PurPlanNum, PurPlanDate, SupplierCode, SplitUniteFlag, "
                   "transmitter) VALUES (7, ?, ?, 'S1', 0, ?), (8, ?, ?, 'S1', 0, ?)",
                   {a.number, QDate(2026, 5, 18), QStringLiteral("主管"), b.number, QDate(2026, 5, 18),
                    QStringLiteral("主管")});
            c.exec("INSERT INTO Cg_PurPlanSub (PurPlanMainID, PurPlanSubID, MNumber, Quantity) "
                   "VALUES (7, 1, 'M1', 10), (7, 2, 'M2', 4), (8, 1, 'M1', 5)");
        } else if (from == ReturnFromNotice) {
            for (Source* s : {&a, &b}) {
                Notice n;
                n.date = QDate(2026, 5, 20);
                n.supplierCode = QStringLiteral("S1");
                n.lines = {{.material = QStringLiteral("M1"), .quantity = 6},
                           {.material = QStringLiteral("M2"), .quantity = 4}};
                QVERIFY(saveNotice(c, receiptNoticeKind(), n, QStringLiteral("采购.张三"), 2026).ok());
                QVERIFY(auditNotice(c, receiptNoticeKind(), n.id, QStringLiteral("张三")).ok());
                *s = {n.id, n.number};
            }
        } else {
            for (Source* s : {&a, &b}) {
                const OwnDocument order = auditedOrder();
                QVERIFY(order.id);
                *s = {order.id, order.number};
            }
        }
        // The receipt notices' lines as they stand before any return names them.
        QHash<qint64, QStringList> sourceRows;
        for (const Source* s : {&a, &b})
            sourceRows[s->id] = test::storedRows(
                c, QStringLiteral("SELECT * FROM Cg_PurReciptSub WHERE PurReciptMainID = ? ORDER BY PurReciptSubID"),
                s->id);
        qint64 other = 0;
        if (from == FromOrder || from == ReturnFromNotice) {
            Notice n;
            n.date = QDate(2026, 5, 20);
            n.supplierCode = QStringLiteral("S1");
            (from == FromOrder ? n.orderId : n.returnSourceId) = QString::number(a.id);
            (from == FromOrder ? n.orderNum : n.returnSourceNum) = a.number;
            n.lines = {{.material = QStringLiteral("M1"), .quantity = 1}};
            QVERIFY(saveNotice(c, kind, n, QStringLiteral("采购.张三"), 2026).ok());
            other = n.id;
        }

        // What source `s` notes as taken of each material, against the notices that name it.
        const auto writtenBack = [&](const Source& s) {
            for (const char* m : {"M1", "M2"}) {
                const QString material = QString::fromLatin1(m);
                const auto sum = [&](const char* column, bool audited) {
                    return value(QStringLiteral("SELECT COALESCE(SUM(ABS(s.Quantity)), 0) FROM Cg_PurReciptSub s "
                                                "JOIN Cg_PurReciptMain h ON h.PurReciptMainID = s.PurReciptMainID "
                                                "WHERE TRIM(h.%1) = ? AND h.BillCode = ? AND s.Mnumber = ?%2")
                                     .arg(QString::fromLatin1(column),
                                          audited ? QStringLiteral(" AND TRIM(COALESCE(h.Checker, '')) <> ''")
                                                  : QString()),
                                 {QString::number(s.id), kind.billCode, material})
                        .toDouble();
                };
                if (from == FromOrder || from == ReturnFromOrder) {
                    const auto taken = [&](const char* column) {
                        return value(QStringLiteral("SELECT SUM(%1) FROM Cg_OrderFormSub WHERE OrderFormMainID = ? "
                                                    "AND MNumber = ?")
                                         .arg(QString::fromLatin1(column)),
                                     {s.id, material})
                            .toDouble();
                    };
                    // A return names its order only for the quantity on order.
                    QCOMPARE(taken("AddupNoticeQuan"), returned ? 0.0 : sum("OrderFormMainID", false));
                    QCOMPARE(taken("AddupArriveQuan"), returned ? 0.0 : sum("OrderFormMainID", true));
                } else if (from == ReturnFromNotice) {
                    // A return writes nothing back to the receipt notice it names.
                    QCOMPARE(test::storedRows(c,
                                              QStringLiteral("SELECT * FROM Cg_PurReciptSub WHERE PurReciptMainID = ? "
                                                             "ORDER BY PurReciptSubID"),
                                              s.id),
                             sourceRows.value(s.id));
                }
            }
        };
        auto f = openForm(form);
        HeaderBoxPanel& h = f->header();
        const int line = f->lines().fixedRows();
        // What the window shows of M1 is what is stored.
        const auto shownAsStored = [&](qint64 id) {
            QCOMPARE(
                Val(cell(*f, line, "006")),
                std::fabs(
                    value("SELECT Quantity FROM Cg_PurReciptSub WHERE PurReciptMainID = ? AND Mnumber = 'M1'", {id})
                        .toDouble()));
        };
        typeBox(*f, box, a.number);
        QCOMPARE(h.tag(box), QString::number(a.id));
        QCOMPARE(cell(*f, line, "001"), QStringLiteral("M1"));
        typeCell(*f, line, "006", QString::number(first));
        f->lines().setFocus();
        pressWith(*f, "bc", {QStringLiteral("单据保存完毕! 单据号:") + h.text(1)});
        const qint64 id = f->documentId();
        shownAsStored(id);
        writtenBack(a);

        // Modified: another source shows its lines; the first again offers its rest and the
        // notice's own.
        QVERIFY(f->press(QStringLiteral("xg")));
        QCOMPARE(f->operStatus(), QStringLiteral("3"));
        QVERIFY(h.box(box)->Enabled());
        typeBox(*f, box, b.number);
        QCOMPARE(h.tag(box), QString::number(b.id));
        QCOMPARE(cell(*f, line, "001"), QStringLiteral("M1"));
        typeBox(*f, box, a.number);
        QCOMPARE(h.tag(box), QString::number(a.id));
        QCOMPARE(cell(*f, line, "001"), QStringLiteral("M1"));
        QCOMPARE(Val(cell(*f, line, "006")), offered);
        writtenBack(a);
        writtenBack(b);
        if (other && !returned) {
            typeCell(*f, line, "006", QString::number(offered + 1));
            f->lines().setFocus();
            pressWith(*f, "bc", {QStringLiteral("(第 1 条单据分录)-") + overOrderText});
            QCOMPARE(f->operStatus(), QStringLiteral("3"));
            writtenBack(a);
        }
        typeCell(*f, line, "006", QString::number(offered));
        f->lines().setFocus();
        pressWith(*f, "bc", {QStringLiteral("单据保存完毕! 单据号:") + h.text(1)});
        QCOMPARE(f->operStatus(), QStringLiteral("1"));
        shownAsStored(id);
        QCOMPARE(
            std::fabs(value("SELECT Quantity FROM Cg_PurReciptSub WHERE PurReciptMainID = ? AND Mnumber = 'M1'", {id})
                          .toDouble()),
            offered);
        writtenBack(a);
        writtenBack(b);

        QVERIFY(f->press(QStringLiteral("shsh")));
        QVERIFY(!h.text(form.checker).trimmed().isEmpty());
        shownAsStored(id);
        writtenBack(a);
        QVERIFY(f->press(QStringLiteral("shqs")));
        QVERIFY(h.text(form.checker).trimmed().isEmpty());
        writtenBack(a);
        pressWith(*f, "sc", {QStringLiteral("请确认是否删除当前单据?")});
        QCOMPARE(value("SELECT COUNT(*) FROM Cg_PurReciptMain WHERE PurReciptMainID = ?", {id}).toInt(), 0);
        writtenBack(a);
        writtenBack(b);
        f.reset();
        if (other)
            QVERIFY(deleteNotice(c, kind, other).ok());
        writtenBack(a);
    }
};

QTEST_MAIN(TstNoticeInput)

#include "tst_notice_input.moc"
