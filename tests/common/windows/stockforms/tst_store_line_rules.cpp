// The line rules of the five windows on the stock store (other receipt, other issue,
// consignment receipt, opening receipt, opening stock) driven as a clerk drives them: one table
// per rule, each case typing cells into a new document of one window (blue or red) and naming
// the message the cell or the line leave must give, or none, and the cells afterwards. Beside
// them what a new document starts with, the plan prices a plan-price warehouse brings, the
// delete's order of guard and question.
#include <QApplication>
#include <QRadioButton>
#include <QTest>

#include <functional>

#include "common/windows/stockforms/kf_frm_other_stock.h"
#include "common/forms/frame/library_frame.h"
#include "platform/compat/text_routines.h"
#include "common/documents/stock/stock_store.h"
#include "common/documents/stock/other_stock.h"
#include "database/procedures/opening_stock_procedures.h"
#include "libs/warehouse/opening/opening_forms.h"
#include "platform/db/connection.h"
#include "platform/dialogs/dialog_test.h"
#include "tests/support/entry_form.h"
#include "tests/support/installation.h"
#include "tests/support/stock_window_fixture.h"
#include "tests/support/stored_lines.h"

using namespace qorv;
using namespace qorv::stockvale;
using test::typeBox;
using test::typeCell;

namespace {

const QString kDate = QStringLiteral("2026-05-20");

enum Kind { OtherIn, OtherOut, Consignment, OpeningReceipt, OpeningStock };

// The layout keys of one window by what the cell holds, and its warehouse box.
struct KindCells
{
    QHash<QString, QString> keys;
    int warehouseBox = 1;
};

const KindCells& cellsOf(Kind kind)
{
    static QHash<int, KindCells> all = {
        {OtherIn,
         {{{"qty", "007"},
           {"unit", "013"},
           {"rate1", "014"},
           {"aqty", "015"},
           {"rate2", "016"},
           {"grade", "017"},
           {"plan", "011"},
           {"planAmount", "012"}},
          1}},
        {OtherOut,
         {{{"qty", "007"},
           {"unit", "014"},
           {"rate1", "015"},
           {"aqty", "016"},
           {"rate2", "013"},
           {"grade", "017"},
           {"plan", "011"},
           {"planAmount", "012"}},
          1}},
        {Consignment,
         {{{"qty", "011"},
           {"unit", "014"},
           {"rate1", "015"},
           {"aqty", "016"},
           {"rate2", "017"},
           {"grade", "018"},
           {"plan", "012"},
           {"planAmount", "013"}},
          3}},
        {OpeningReceipt, {{{"qty", "011"}, {"grade", "014"}, {"plan", "012"}, {"planAmount", "013"}}, 3}},
        {OpeningStock,
         {{{"qty", "007"},
           {"unit", "011"},
           {"rate1", "012"},
           {"aqty", "013"},
           {"rate2", "014"},
           {"grade", "017"},
           {"plan", "015"},
           {"planAmount", "016"}},
          1}},
    };
    return all[kind];
}

// A cell named by what it holds ("qty", "grade" ...) or by its layout key ("001").
QString keyOf(Kind kind, const QString& name) { return cellsOf(kind).keys.value(name, name); }

std::unique_ptr<StockStoreForm> openKind(LibraryFrame& frame, Kind kind)
{
    switch (kind) {
    case OtherIn: return test::openEntryForm<KF_FrmOtherIn>(frame, 1100, 600);
    case OtherOut: return test::openEntryForm<KF_FrmOtherOut>(frame, 1100, 600);
    case Consignment: return test::openEntryForm<Kf_Consignment>(frame, 1100, 600);
    case OpeningReceipt: return test::openEntryForm<KF_FrmStartStockIn>(frame, 1100, 600);
    case OpeningStock: return test::openEntryForm<KF_StartInput>(frame, 1100, 600);
    }
    return {};
}

// The warehouse options a case switches on.
enum Option { Batch = 1, Quan = 2, Assi = 4, Area = 8, Alart = 16 };

// Typed cells "name=text" in order; the last is the one whose check is seen (or, with a line
// leave, the line is left after it).
struct Case
{
    Kind kind;
    bool red;
    int options;
    QStringList typed;
    bool leaveLine;
    QString message;     // the refusal or warning said, empty: none
    QStringList after;   // "name=text" the cells read afterwards
};

// Closes a form holding an unsaved document, confirming the question.
void closeUnsaved(QWidget& f)
{
    TestDialogScript script;
    script.message(QStringLiteral("单据尚未保存,是否退出?"));
    QVERIFY(f.close());
    QVERIFY2(script.finished(), qPrintable(script.report()));
}

// The windows with the print template they would print with.
template <class Form> class PrintProbe : public Form
{
public:
    using Form::Form;
    using Form::printTemplate;
};

}   // namespace

Q_DECLARE_METATYPE(Case)

class TstStoreLineRules : public QObject, public test::StockWindowFixture
{
    Q_OBJECT

    void material(const char* code, const char* flags, int purchase = 1)
    {
        // flags: b batch, s shelf life, g grade, u auxiliary unit, h a highest storage of 50
        const QString f = QString::fromLatin1(flags);
        conn->exec(
            "INSERT INTO Gy_Material (MNumber, MName, model, primaryunitname, ispurchase, stopflag, ispcgl, "
            "isbzqgl, IsGrade, IsAssiUnit, planprice, purinvcon1, purinvcon2, HighStorage, LowStorage, "
            "ExpireYear, ExpireMonth, ExpireDay) VALUES (?, ?, 'A4', ?, ?, 0, ?, ?, ?, ?, 2.5, 1, 1, ?, 0, 1, 0, 0)",
            {QString::fromLatin1(code), QStringLiteral("物料") + QString::fromLatin1(code), QStringLiteral("张"),
             purchase, f.contains('b') ? 1 : 0, f.contains('s') ? 1 : 0, f.contains('g') ? 1 : 0,
             f.contains('u') ? 1 : 0, f.contains('h') ? 50 : 0});
    }

    void setOptions(int o)
    {
        StockOptions& s = frame->stockOptions();
        s.KF_Batch = o & Batch ? 1 : 0;
        s.KF_Quan = o & Quan ? 1 : 0;
        s.AssiUnit = o & Assi ? 1 : 0;
        s.KF_Area = o & Area ? 1 : 0;
        s.KF_Alart = o & Alart ? 1 : 0;
    }

    // A new document of the case's window and colour in warehouse `wh`.
    std::unique_ptr<StockStoreForm> newDocument(Kind kind, bool red, const QString& wh = QStringLiteral("01"))
    {
        auto f = openKind(*frame, kind);
        if (!f)
            return f;
        if (red)
            QTest::mouseClick(f->redOption(), Qt::LeftButton);
        typeBox(*f, cellsOf(kind).warehouseBox, wh);
        return f;
    }

    static void typeAll(StockStoreForm& f, Kind kind, int row, const QStringList& typed)
    {
        for (const QString& t : typed) {
            const int at = t.indexOf(QLatin1Char('='));
            typeCell(f, row, keyOf(kind, t.left(at)), t.mid(at + 1));
        }
    }

    // "name=text" a cell by name or key; "#4=text" a code column by its position.
    static void checkAfter(StockStoreForm& f, Kind kind, int row, const QStringList& after)
    {
        for (const QString& t : after) {
            const int at = t.indexOf(QLatin1Char('='));
            const QString name = t.left(at);
            const QString shown = name.startsWith(QLatin1Char('#')) ? f.lines().textMatrix(row, name.mid(1).toInt())
                                                                    : f.cell(row, keyOf(kind, name));
            QCOMPARE(shown.trimmed(), t.mid(at + 1));
        }
    }

    void runCase(const Case& c)
    {
        setOptions(c.options);
        auto f = newDocument(c.kind, c.red, c.options & Area ? QStringLiteral("02") : QStringLiteral("01"));
        QVERIFY(f);
        const int row = f->lines().fixedRows();
        {
            QStringList before = c.typed;
            const QString last = c.leaveLine ? QString() : before.takeLast();
            typeAll(*f, c.kind, row, before);
            TestDialogScript script;
            if (!c.message.isEmpty())
                script.message(c.message);
            if (c.leaveLine) {
                QTest::keyClick(&f->lines(), Qt::Key_Down);
            } else {
                typeAll(*f, c.kind, row, {last});
            }
            QVERIFY2(script.finished(), qPrintable(script.report()));
        }
        checkAfter(*f, c.kind, row, c.after);
        closeUnsaved(*f);
    }

    // Saves the window's document; its id.
    qint64 saveShown(StockStoreForm& f)
    {
        TestDialogScript script;
        script.message(QStringLiteral("单据保存完毕! 单据号:"));
        QTest::keyClick(&f, Qt::Key_F6);
        [&] { QVERIFY2(script.finished(), qPrintable(script.report())); }();
        return f.documentId();
    }

    // The stored document `id` of the kind opened from its list.
    std::unique_ptr<StockStoreForm> openStored(Kind kind, qint64 id)
    {
        DocumentOpening shown;
        shown.mode = QStringLiteral("2");
        shown.id = id;
        shown.condition =
            kind == OpeningStock ? QStringLiteral("a.StartMainId = ?") : QStringLiteral("a.InOutMainID = ?");
        shown.values = {id};
        switch (kind) {
        case OtherIn: return test::openEntryForm<KF_FrmOtherIn>(*frame, 1100, 600, shown);
        case OtherOut: return test::openEntryForm<KF_FrmOtherOut>(*frame, 1100, 600, shown);
        case Consignment: return test::openEntryForm<Kf_Consignment>(*frame, 1100, 600, shown);
        case OpeningReceipt: return test::openEntryForm<KF_FrmStartStockIn>(*frame, 1100, 600, shown);
        case OpeningStock: return test::openEntryForm<KF_StartInput>(*frame, 1100, 600, shown);
        }
        return {};
    }

    // A new document of the kind with `typed` in its first line, saved; its id.
    qint64 savedDocument(Kind kind, const QStringList& typed)
    {
        auto f = newDocument(kind, false);
        typeAll(*f, kind, f->lines().fixedRows(), typed);
        const qint64 id = saveShown(*f);
        f->close();
        return id;
    }

    void dropOpeningStock(qint64 id)
    {
        conn->exec("DELETE FROM Kf_StartSub WHERE StartMainId = ?", {id});
        conn->exec("DELETE FROM KF_StartMain WHERE StartMainId = ?", {id});
    }

    void dropStockDocument(qint64 id)
    {
        conn->exec("DELETE FROM Gy_InOutSub WHERE InOutMainID = ?", {id});
        conn->exec("DELETE FROM Gy_InOutMain WHERE InOutMainID = ?", {id});
    }

    // The kinds that show plan prices, as a column "kind" of a test's data.
    static void addPlanPricedKinds()
    {
        QTest::addColumn<int>("kind");
        QTest::newRow("other receipt") << int(OtherIn);
        QTest::newRow("other issue") << int(OtherOut);
        QTest::newRow("consignment") << int(Consignment);
        QTest::newRow("opening receipt") << int(OpeningReceipt);
    }

    static void addCases(std::initializer_list<std::pair<const char*, Case>> cases)
    {
        QTest::addColumn<Case>("c");
        for (const auto& [name, c] : cases)
            QTest::newRow(name) << c;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(openStockWindows(QStringLiteral("DBSTORELINERULES"),
                                 {"Kf_OtherIn", "Kf_OtherIn_edit", "Kf_OtherIn_check", "Kf_OtherOut",
                                  "Kf_OtherOut_edit", "Kf_OtherOut_check", "Kf_Consignment", "Kf_ConsignmentEdit",
                                  "Kf_ConsignmentCheck", "Kf_StartStockIn", "Kf_StartStockIn_edit",
                                  "Kf_StartStockIn_check", "Kf_StartInput", "Kf_StartInput_edit"}));
        Connection& c = *conn;
        c.exec("UPDATE Gy_kjrlb SET beginflag = CASE WHEN Period = 1 THEN 1 ELSE 0 END");
        addWarehouse(QStringLiteral("01"), QStringLiteral("原料库"));
        addWarehouse(QStringLiteral("02"), QStringLiteral("货区库"));
        addWarehouse(QStringLiteral("03"), QStringLiteral("计划库"));
        c.exec("UPDATE Gy_Warehouse SET ishqgl = 1 WHERE WhCode = '02'");
        c.exec("UPDATE Gy_Warehouse SET PriceMode = ? WHERE WhCode = '03'", {QStringLiteral("计划价法")});
        c.exec("INSERT INTO KF_MArea (WhCode, MArea, MAreaName, EndFlag) VALUES ('02', 'A1', ?, 1), ('02', 'A2', ?, 1)",
               {QStringLiteral("一区"), QStringLiteral("二区")});
        c.exec("INSERT INTO Kf_NowQuan (MNumber, WhCode, MArea, BatchNum, PrjCode, GradeCode, AssiUnitCode, EndQuan) "
               "VALUES ('M1', '02', 'A1', '', '', '', '', 10)");
        // A warehouse whose opening entry is closed.
        addWarehouse(QStringLiteral("04"), QStringLiteral("已结库"));
        c.exec("UPDATE Gy_Warehouse SET EndDealFlagWh = 1 WHERE WhCode = '04'");
        c.exec("INSERT INTO qc_grade (gradecode, gradename) VALUES ('G1', ?)", {QStringLiteral("一等品")});
        c.exec("INSERT INTO Gy_Supplier (SupplierCode, SupplierName) VALUES ('S1', ?)", {QStringLiteral("华南纸业")});
        material("M1", "");
        material("MB", "b");
        material("MS", "s");
        material("MG", "g");
        material("MU", "u");
        material("MH", "h");
        material("MN", "", 0);
        material("MT", "bsg");
        material("MV", "bsg");
        // Two open receipt lines of MB in warehouse 01: batch B1 with 3 in stock, B2 with none.
        c.exec("INSERT INTO Gy_InOutMain (InOutMainID, BillCode, BillNum, BillDate, WhCode, RedBlueFlag) "
               "VALUES (800, '1203', 'QR800', ?, '01', 0)",
               {QDate(2026, 5, 1)});
        c.exec("INSERT INTO Gy_InOutSub (InOutMainID, InOutSubID, MNumber, FactReceiptQuan, AddupIssueQuan) "
               "VALUES (800, 1, 'MB', 3, 0), (800, 2, 'MB', 1, 0)");
        c.exec("INSERT INTO kf_batch (FatherTableNum, SubTableNum, WhCode, MNumber, BatchNum, isqc) "
               "VALUES (800, 1, '01', 'MB', 'B1', 1), (800, 2, '01', 'MB', 'B2', 1)");
        c.exec("INSERT INTO Kf_NowQuan (MNumber, WhCode, MArea, BatchNum, PrjCode, GradeCode, AssiUnitCode, EndQuan) "
               "VALUES ('MB', '01', '', 'B1', '', '', '', 3)");
        // 12 of MU in its box unit in warehouse 01.
        c.exec("INSERT INTO Kf_NowQuan (MNumber, WhCode, MArea, BatchNum, PrjCode, GradeCode, AssiUnitCode, EndQuan) "
               "VALUES ('MU', '01', '', '', '', '', 'BX', 12)");
        c.exec("INSERT INTO Gy_UnitConver (MNumber, AssiUnitCode, AssiUnitName, ConverRate1, ConverRate2, DefaultFlag) "
               "VALUES ('MU', 'BX', ?, 12, 1, 1)",
               {QStringLiteral("箱")});
        saveLogin(QStringLiteral("001"), QStringLiteral("01"), kDate);
    }
    void cleanupTestCase() { closeStockWindows(); }
    void init() { startStockFrame(); }

    // The material typed: known, active, and for the consignment receipt purchasable.
    void materialKnown_data()
    {
        const QString unknown = QStringLiteral("此物料编码不存在!");
        const QString notPurchasable = QStringLiteral("此物料编码不存在或不具有采购属性!");
        addCases({
            {"other receipt, unknown", {OtherIn, false, 0, {"001=XX"}, false, unknown, {"001=XX"}}},
            {"other issue, unknown", {OtherOut, false, 0, {"001=XX"}, false, unknown, {}}},
            {"opening receipt, unknown", {OpeningReceipt, false, 0, {"001=XX"}, false, unknown, {}}},
            {"opening stock, unknown", {OpeningStock, false, 0, {"001=XX"}, false, unknown, {}}},
            {"consignment, unknown", {Consignment, false, 0, {"001=XX"}, false, notPurchasable, {}}},
            {"consignment, not purchasable",
             {Consignment, false, 0, {"001=MN"}, false, notPurchasable, {"001=MN", "002="}}},
            {"other receipt, not purchasable taken", {OtherIn, false, 0, {"001=MN"}, false, {}, {"002=物料MN"}}},
            {"opening stock, shelf-life flag", {OpeningStock, false, 0, {"001=MS"}, false, {}, {"018=True"}}},
            {"opening stock, no shelf life", {OpeningStock, false, 0, {"001=M1"}, false, {}, {"018=False"}}},
            {"opening receipt, shelf-life flag", {OpeningReceipt, false, 0, {"001=MS"}, false, {}, {"016=True"}}},
        });
    }
    void materialKnown()
    {
        QFETCH(Case, c);
        runCase(c);
    }

    // A line taking stock out within its stock: a red receipt's quantity, a blue issue's.
    void stockCovers_data()
    {
        const QString red = QStringLiteral("红字入库的数量大于现存量,现存量为:0");
        const QString issue = QStringLiteral("您要出库的数量大于现存量,现存量为:0");
        addCases({
            {"other receipt, red", {OtherIn, true, 0, {"001=M1", "qty=5"}, false, red, {"qty=5"}}},
            {"other receipt, blue", {OtherIn, false, 0, {"001=M1", "qty=5"}, false, {}, {"qty=5"}}},
            {"consignment, red", {Consignment, true, 0, {"001=M1", "qty=5"}, false, red, {}}},
            {"consignment, blue", {Consignment, false, 0, {"001=M1", "qty=5"}, false, {}, {}}},
            {"other issue, blue", {OtherOut, false, 0, {"001=M1", "qty=5"}, false, issue, {}}},
            {"other issue, red", {OtherOut, true, 0, {"001=M1", "qty=5"}, false, {}, {}}},
            // A blue issue's quantity of 0 is checked too: no stock row of the line covers it.
            {"other issue, blue, 0", {OtherOut, false, 0, {"001=M1", "qty=0"}, false, issue, {"qty=0"}}},
            // After an auxiliary quantity or a rate.
            {"other issue, auxiliary quantity",
             {OtherOut,
              false,
              Assi,
              {"001=MU", "aqty=2"},
              false,
              QStringLiteral("您要出库的数量大于现存量,现存量为:12"),
              {"qty=24.00"}}},
            {"other issue, rate within",
             {OtherOut, false, Assi, {"001=MU", "aqty=1", "rate1=6"}, false, {}, {"qty=6.00"}}},
            {"other issue, rate beyond",
             {OtherOut,
              false,
              Assi,
              {"001=MU", "aqty=1", "rate1=24"},
              false,
              QStringLiteral("您要出库的数量大于现存量,现存量为:12"),
              {"qty=24.00"}}},
        });
    }
    void stockCovers()
    {
        QFETCH(Case, c);
        runCase(c);
    }

    // An issue's quantity waits for the area and the batch: refused there, the quantity emptied.
    void quantityAfterAreaAndBatch_data()
    {
        addCases({
            {"batch first",
             {OtherOut, false, Batch, {"001=MB", "qty=5"}, false, QStringLiteral("请先输入批号!"), {"qty="}}},
            {"area first",
             {OtherOut, false, Area, {"001=M1", "qty=5"}, false, QStringLiteral("请先输入货区!"), {"qty="}}},
            {"issue stock after the area",
             {OtherOut,
              false,
              Area,
              {"001=M1", "005=A1", "qty=5", "005=A2"},
              false,
              QStringLiteral("您要出库的数量大于现存量,现存量为:0"),
              {"005=二区"}}},
            {"issue stock of the area", {OtherOut, false, Area, {"001=M1", "005=A1", "qty=5"}, false, {}, {"qty=5"}}},
            {"issue area text",
             {OtherOut, false, Area, {"001=M1", "005=Z9"}, false, QStringLiteral("此货区不存在或不属于本仓库!"), {}}},
            {"receipt area text",
             {OtherIn,
              false,
              Area,
              {"001=M1", "005=Z9"},
              false,
              QStringLiteral("此货区不存在或不属于本仓库或不是末级货区!"),
              {}}},
        });
    }
    void quantityAfterAreaAndBatch()
    {
        QFETCH(Case, c);
        runCase(c);
    }

    // The expiry date typed for a shelf-life material.
    void expiry_data()
    {
        const QString empty = QStringLiteral("此物料为保质期管理的物料,失效日期不能为空!");
        const QString early = QStringLiteral("失效日期不能小于单据日期!");
        const QString notDate =
            QStringLiteral("日期格式不正确!(格式:") + QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")) + ")";
        addCases({
            {"other receipt, empty", {OtherIn, false, Quan, {"001=MS", "010="}, false, empty, {}}},
            {"other receipt, not a date", {OtherIn, false, Quan, {"001=MS", "010=2026-13-45"}, false, notDate, {}}},
            {"other receipt, early", {OtherIn, false, Quan, {"001=MS", "010=2026-05-19"}, false, early, {}}},
            {"other receipt, the day itself",
             {OtherIn, false, Quan, {"001=MS", "010=2026-05-20"}, false, {}, {"010=2026-05-20"}}},
            {"other receipt, no shelf life", {OtherIn, false, Quan, {"001=M1", "010=2026-05-19"}, false, {}, {"010="}}},
            {"consignment, early", {Consignment, false, Quan, {"001=MS", "010=2026-05-19"}, false, early, {}}},
            {"opening receipt, empty", {OpeningReceipt, false, Quan, {"001=MS", "010="}, false, empty, {}}},
            {"opening stock, before the login",
             {OpeningStock,
              false,
              Quan,
              {"001=MS", "010=2026-05-19"},
              false,
              QStringLiteral("失效日期不能小于系统登录日期!"),
              {}}},
            {"opening stock, no material",
             {OpeningStock, false, Quan, {"010=2026-05-21"}, false, QStringLiteral("请先输入物料编码!"), {"010="}}},
        });
    }
    void expiry()
    {
        QFETCH(Case, c);
        runCase(c);
    }

    // An auxiliary quantity needs its unit and rates.
    void unitRatesTyped_data()
    {
        addCases({
            {"other receipt, no unit",
             {OtherIn, false, Assi, {"001=M1", "aqty=2"}, false, QStringLiteral("请输入辅助计量单位!"), {}}},
            {"other receipt, no numerator",
             {OtherIn, false, Assi, {"001=MU", "rate1=", "aqty=2"}, false, QStringLiteral("请输入换算率分子!"), {}}},
            {"other receipt, no denominator",
             {OtherIn, false, Assi, {"001=MU", "rate2=", "aqty=2"}, false, QStringLiteral("请输入换算率分母!"), {}}},
            {"other receipt, all there", {OtherIn, false, Assi, {"001=MU", "aqty=2"}, false, {}, {"qty=24.00"}}},
            {"consignment, no unit",
             {Consignment, false, Assi, {"001=M1", "aqty=2"}, false, QStringLiteral("请输入辅助计量单位!"), {}}},
            {"other issue, no unit",
             {OtherOut, false, Assi, {"001=M1", "aqty=2"}, false, QStringLiteral("请输入辅助计量单位!"), {}}},
            {"opening stock, no unit",
             {OpeningStock, false, Assi, {"001=M1", "aqty=2"}, false, QStringLiteral("请输入辅助单位!"), {}}},
            {"opening stock, unit unknown",
             {OpeningStock, false, Assi, {"001=MU", "unit=ZZ"}, false, QStringLiteral("此辅单位不存在!"), {}}},
            {"opening stock, unit before material",
             {OpeningStock, false, Assi, {"unit=BX"}, false, QStringLiteral("请先输入物料编码!"), {"unit="}}},
            // The unit taken writes the auxiliary quantity of the quantity, 0 without one.
            {"opening stock, unit without quantity",
             {OpeningStock, false, Assi, {"001=MU", "aqty=", "unit=BX"}, false, {}, {"aqty=0", "unit=箱", "#4=BX"}}},
            {"opening stock, unit of the quantity",
             {OpeningStock, false, Assi, {"001=MU", "qty=6", "unit=BX"}, false, {}, {"aqty=0.5"}}},
            {"opening stock, unit before material empties the rate",
             {OpeningStock,
              false,
              Assi,
              {"rate1=3", "unit=BX"},
              false,
              QStringLiteral("请先输入物料编码!"),
              {"unit=", "rate1="}}},
            {"opening stock, default unit without the option",
             {OpeningStock, false, 0, {"001=MU"}, false, {}, {"unit=箱", "#4=BX"}}},
            {"other receipt, unit unknown",
             {OtherIn, false, Assi, {"001=MU", "unit=ZZ"}, false, QStringLiteral("此辅助计量单位不存在!"), {}}},
        });
    }
    void unitRatesTyped()
    {
        QFETCH(Case, c);
        runCase(c);
    }

    // An issue's batch: an open one of the material, its stock tested again once a quantity is there.
    void issueBatch_data()
    {
        addCases({
            {"unknown batch",
             {OtherOut, false, Batch, {"001=MB", "006=B9"}, false, QStringLiteral("此批号不存在!"), {}}},
            {"within the batch's stock", {OtherOut, false, Batch, {"001=MB", "006=B1", "qty=2"}, false, {}, {"qty=2"}}},
            {"stock after the batch",
             {OtherOut,
              false,
              Batch,
              {"001=MB", "006=B1", "qty=2", "006=B2"},
              false,
              QStringLiteral("您要出库的数量大于现存量,现存量为:0"),
              {"006=B2", "qty=2"}}},
            {"beyond the batch's stock",
             {OtherOut,
              false,
              Batch,
              {"001=MB", "006=B1", "qty=4"},
              false,
              QStringLiteral("您要出库的数量大于现存量,现存量为:3"),
              {}}},
        });
    }
    void issueBatch()
    {
        QFETCH(Case, c);
        runCase(c);
    }

    // What an emptied material takes along; what a new one empties and shows.
    void materialChanged_data()
    {
        addCases({
            {"consignment, emptied",
             {Consignment,
              false,
              Assi,
              {"001=MU", "aqty=2", "001="},
              false,
              {},
              {"002=", "003=", "004=", "unit=", "rate1=", "rate2=", "#4=", "#6=", "aqty=2.00"}}},
            {"opening stock, emptied",
             {OpeningStock,
              false,
              Assi,
              {"001=MU", "qty=4", "001="},
              false,
              {},
              {"002=", "plan=", "planAmount=", "qty=4", "unit=箱"}}},
            {"opening stock, a new material empties batch, expiry and grade",
             {OpeningStock,
              false,
              Batch | Quan,
              {"001=MT", "qty=1", "006=B1", "010=2026-06-01", "grade=G1", "001=MV"},
              false,
              {},
              {"006=", "010=", "grade=", "#9=", "002=物料MV"}}},
            {"opening stock, a new material recomputes the line",
             {OpeningStock, false, Assi, {"qty=24", "001=MU"}, false, {}, {"aqty=2.00", "planAmount=60.00"}}},
        });
    }
    void materialChanged()
    {
        QFETCH(Case, c);
        runCase(c);
    }

    // The opening stock shows the batch and expiry columns as the lines' materials need them.
    void openingStockLotColumns()
    {
        setOptions(Batch | Quan);
        auto f = newDocument(OpeningStock, false);
        LineGrid& g = f->lines();
        const int batch = g.findColumn(QStringLiteral("006"));
        const int expiry = g.findColumn(QStringLiteral("010"));
        QVERIFY(batch >= 0 && expiry >= 0);
        const int row = g.fixedRows();
        g.setColHidden(batch, true);
        typeCell(*f, row, QStringLiteral("001"), QStringLiteral("M1"));
        QVERIFY(g.colHidden(batch));
        QVERIFY(g.colHidden(expiry));
        typeCell(*f, row, QStringLiteral("001"), QStringLiteral("MT"));
        QVERIFY(!g.colHidden(batch));
        QVERIFY(!g.colHidden(expiry));
        typeCell(*f, row, QStringLiteral("007"), QStringLiteral("1"));
        typeCell(*f, row, QStringLiteral("006"), QStringLiteral("B1"));
        typeCell(*f, row, QStringLiteral("010"), QStringLiteral("2026-06-01"));
        typeCell(*f, row, QStringLiteral("017"), QStringLiteral("G1"));
        // A line of another material: the expiry column stays while the first line needs it.
        typeCell(*f, row + 1, QStringLiteral("001"), QStringLiteral("M1"));
        QVERIFY(!g.colHidden(expiry));
        QVERIFY(!g.colHidden(batch));
        closeUnsaved(*f);
    }

    // The opening stock's amounts: in the amount's decimals, from an auxiliary quantity too.
    void openingStockAmounts_data()
    {
        addCases({
            {"quantity rounds the amount",
             {OpeningStock, false, 0, {"001=M1", "008=0.5", "qty=1.25"}, false, {}, {"009=0.63"}}},
            {"quantity 0 empties the amount, keeps the price",
             {OpeningStock, false, 0, {"001=M1", "008=3.5", "qty=2", "qty=0"}, false, {}, {"008=3.5", "009="}}},
            {"quantity with an amount gives the price",
             {OpeningStock, false, 0, {"001=M1", "009=10", "qty=4"}, false, {}, {"008=2.50", "009=10"}}},
            {"auxiliary quantity brings the amount",
             {OpeningStock,
              false,
              Assi,
              {"001=MU", "008=2", "aqty=2"},
              false,
              {},
              {"qty=24.00", "009=48.00", "planAmount=60.00"}}},
            {"auxiliary quantity 0 changes nothing",
             {OpeningStock, false, Assi, {"001=MU", "qty=6", "aqty=0"}, false, {}, {"qty=6"}}},
            {"no numerator keeps the auxiliary quantity",
             {OpeningStock, false, Assi, {"001=MU", "aqty=1", "014=0", "qty=6"}, false, {}, {"aqty=1"}}},
        });
    }
    void openingStockAmounts()
    {
        QFETCH(Case, c);
        runCase(c);
    }

    // The other issue's quantity: its amount at the price written plain, a price from an amount
    // typed before it.
    void issueAmounts_data()
    {
        addCases({
            {"quantity and price", {OtherOut, true, 0, {"001=M1", "008=5", "qty=3"}, false, {}, {"009=15"}}},
            {"quantity after an amount",
             {OtherOut, true, 0, {"001=M1", "009=10", "qty=4"}, false, {}, {"008=2.50", "009=10"}}},
            // A quantity of 0 empties the amount and the plan amount; the auxiliary quantity
            // becomes 0 through the numerator.
            {"quantity 0",
             {OtherOut,
              true,
              Assi,
              {"001=MU", "008=5", "qty=12", "qty=0"},
              false,
              {},
              {"qty=", "008=5", "009=", "planAmount=", "aqty=0.00"}}},
            // An auxiliary quantity of 0 makes the quantity 0 and recomputes nothing else.
            {"auxiliary quantity 0",
             {OtherOut,
              true,
              Assi,
              {"001=MU", "008=5", "qty=12", "aqty=0"},
              false,
              {},
              {"qty=0", "aqty=", "009=60", "planAmount=30.00"}}},
        });
    }
    void issueAmounts()
    {
        QFETCH(Case, c);
        runCase(c);
    }

    // Alt+C copies the line under the cursor into the first free row; with Shift or Ctrl beside
    // Alt the key copies nothing and types nothing.
    void copyKeys_data()
    {
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<bool>("copied");
        QTest::newRow("Alt+C") << int(Qt::AltModifier) << true;
        QTest::newRow("Shift+Alt+C") << int(Qt::ShiftModifier | Qt::AltModifier) << false;
        QTest::newRow("Ctrl+Alt+C") << int(Qt::ControlModifier | Qt::AltModifier) << false;
    }
    void copyKeys()
    {
        QFETCH(int, modifiers);
        QFETCH(bool, copied);
        setOptions(0);
        auto f = newDocument(OtherOut, true);
        LineGrid& g = f->lines();
        const int row = g.fixedRows();
        typeAll(*f, OtherOut, row, {"001=M1", "qty=3"});
        g.select(row, g.findColumn(QStringLiteral("002")));
        QTest::keyClick(&g, Qt::Key_C, Qt::KeyboardModifiers(modifiers));
        QVERIFY(!g.isEditing());
        QCOMPARE(g.usedLines(), copied ? 2 : 1);
        QCOMPARE(f->cell(row + 1, QStringLiteral("001")), copied ? QStringLiteral("M1") : QString());
        QCOMPARE(f->cell(row + 1, QStringLiteral("007")), copied ? QStringLiteral("3") : QString());
        closeUnsaved(*f);
    }

    // Enter in a header box moves the focus on, as Tab does, below the Enter bound the window
    // configures; each window's bound lies above every box the clerk types in (the maker's and
    // auditor's boxes past it are shut), so Enter moves on from each of them.
    void enterLimits_data()
    {
        QTest::addColumn<int>("kind");
        QTest::newRow("consignment") << int(Consignment);
        QTest::newRow("opening receipt") << int(OpeningReceipt);
        QTest::newRow("opening stock") << int(OpeningStock);
    }
    void enterLimits()
    {
        QFETCH(int, kind);
        auto f = openKind(*frame, Kind(kind));
        HeaderBoxPanel& h = f->header();
        int typable = 0;
        for (int i = 0; i <= h.boxCount(); ++i) {
            const FTextBox* b = h.box(i);
            if (!b || !b->isVisible() || !b->Enabled() || b->Locked())
                continue;
            ++typable;
            QLineEdit* field = b->textField();
            field->setFocus();
            QTRY_VERIFY(field->hasFocus());
            QTest::keyClick(field, Qt::Key_Return);
            QVERIFY2(!field->hasFocus(), qPrintable(QStringLiteral("box %1 keeps the focus").arg(i)));
        }
        QVERIFY(typable > 0);
        closeUnsaved(*f);
    }

    // The opening stock prints on the "default" template, a plan-price warehouse's too; the
    // other receipt by the warehouse's price mode.
    void printTemplates()
    {
        {
            auto f = test::openEntryForm<PrintProbe<KF_StartInput>>(*frame, 1100, 600);
            typeBox(*f, 1, QStringLiteral("03"));
            QCOMPARE(f->printTemplate(), QStringLiteral("default"));
            closeUnsaved(*f);
        }
        auto f = test::openEntryForm<PrintProbe<KF_FrmOtherIn>>(*frame, 1100, 600);
        typeBox(*f, 1, QStringLiteral("03"));
        QCOMPARE(f->printTemplate(), QStringLiteral("plan"));
        closeUnsaved(*f);
    }

    // The opening receipt's quantity is never 0.
    void quantityNotZero_data()
    {
        const QString zero = QStringLiteral("实收数量不能为0!");
        addCases({
            {"opening receipt, 0", {OpeningReceipt, false, 0, {"001=M1", "qty=3", "qty=0"}, false, zero, {}}},
            {"opening receipt, 3", {OpeningReceipt, false, 0, {"001=M1", "qty=3"}, false, {}, {"qty=3"}}},
            {"other receipt, 0", {OtherIn, false, 0, {"001=M1", "qty=0"}, false, {}, {}}},
        });
    }
    void quantityNotZero()
    {
        QFETCH(Case, c);
        runCase(c);
    }

    // The stock-level warning of a receipt's quantity.
    void stockLevel_data()
    {
        const QString over = QStringLiteral("库存超储,请检查库存量!");
        addCases({
            {"other receipt", {OtherIn, false, Alart, {"001=MH", "qty=100"}, false, over, {"qty=100"}}},
            {"consignment", {Consignment, false, Alart, {"001=MH", "qty=100"}, false, over, {}}},
            {"within", {OtherIn, false, Alart, {"001=MH", "qty=10"}, false, {}, {}}},
            {"red other issue, none", {OtherOut, true, Alart, {"001=MH", "qty=100"}, false, {}, {"qty=100"}}},
        });
    }
    void stockLevel()
    {
        QFETCH(Case, c);
        runCase(c);
    }

    // When the line is left: the grade of a graded material, every kind.
    void gradeGiven_data()
    {
        const QString grade = QStringLiteral("此物料需要等级管理，质量等级不能为空!");
        addCases({
            {"other receipt", {OtherIn, false, 0, {"001=MG", "qty=1"}, true, grade, {}}},
            {"other receipt, red", {OtherIn, true, 0, {"001=MG"}, true, grade, {}}},
            {"other issue", {OtherOut, true, 0, {"001=MG", "qty=1"}, true, grade, {}}},
            {"consignment", {Consignment, false, 0, {"001=MG", "qty=1"}, true, grade, {}}},
            {"opening receipt", {OpeningReceipt, false, 0, {"001=MG", "qty=1"}, true, grade, {}}},
            {"opening stock", {OpeningStock, false, 0, {"001=MG", "qty=1"}, true, grade, {}}},
            {"graded and given", {OtherIn, false, 0, {"001=MG", "qty=1", "grade=G1"}, true, {}, {"grade=一等品"}}},
            {"opening receipt, ungraded drops the grade",
             {OpeningReceipt, false, 0, {"001=M1", "grade=G1"}, false, {}, {"grade="}}},
        });
    }
    void gradeGiven()
    {
        QFETCH(Case, c);
        runCase(c);
    }

    // When the line is left: batch, auxiliary unit and rates.
    void lineLeave_data()
    {
        addCases({
            {"other receipt, batch",
             {OtherIn,
              false,
              Batch,
              {"001=MB", "qty=1"},
              true,
              QStringLiteral("物料设置为批次管理,批号不能为空!"),
              {}}},
            {"consignment, batch",
             {Consignment,
              false,
              Batch,
              {"001=MB", "qty=1"},
              true,
              QStringLiteral("物料设置为批次管理,批号不能为空!"),
              {}}},
            {"opening stock, batch",
             {OpeningStock,
              false,
              Batch,
              {"001=MB", "qty=1"},
              true,
              QStringLiteral("此物料是批次管理,批号不能为空!"),
              {}}},
            {"other receipt, area",
             {OtherIn, false, Area, {"001=M1", "qty=1"}, true, QStringLiteral("仓库设置为货区管理,货区不能为空!"), {}}},
            {"other receipt, numerator 0",
             {OtherIn, false, Assi, {"001=MU", "qty=1", "rate1=0"}, true, QStringLiteral("换算率分子不能为零!"), {}}},
            {"other issue, no unit",
             {OtherOut, true, Assi, {"001=MU", "qty=1", "unit="}, true, QStringLiteral("辅助计量单位不能为空!"), {}}},
            {"consignment, denominator 0",
             {Consignment,
              false,
              Assi,
              {"001=MU", "qty=1", "rate2=0"},
              true,
              QStringLiteral("换算率分母不能为零!"),
              {}}},
            {"opening stock, no auxiliary quantity",
             {OpeningStock, false, Assi, {"001=MU", "008=1"}, true, QStringLiteral("辅助数量不能为零!"), {}}},
            {"no auxiliary unit empties its cells",
             {OtherIn, false, 0, {"001=MU", "qty=1", "unit=BX"}, true, {}, {"unit=", "rate1=", "rate2=", "aqty="}}},
        });
    }
    void lineLeave()
    {
        QFETCH(Case, c);
        runCase(c);
    }

    // What a price typed before the quantity and a changed rate leave in the line.
    void amounts_data()
    {
        addCases({
            {"other receipt keeps a price", {OtherIn, false, 0, {"001=M1", "008=3"}, false, {}, {"008=3", "009="}}},
            {"other issue keeps a price", {OtherOut, false, 0, {"001=M1", "008=3"}, false, {}, {"008=3"}}},
            {"consignment drops a price", {Consignment, false, 0, {"001=M1", "008=3"}, false, {}, {"008="}}},
            {"other receipt, rate keeps the plan amount",
             {OtherIn,
              false,
              Assi,
              {"001=MU", "qty=12", "aqty=1", "rate1=6"},
              false,
              {},
              {"qty=6.00", "planAmount=30.00"}}},
            // A quantity of 0 recomputes the line: the amount of price and quantity, no plan
            // amount; the 0 itself shows empty.
            {"other receipt, quantity 0",
             {OtherIn, false, 0, {"001=M1", "qty=3", "008=5", "qty=0"}, false, {}, {"qty=", "009=0", "planAmount="}}},
            {"consignment, quantity 0",
             {Consignment,
              false,
              0,
              {"001=M1", "qty=3", "008=5", "qty=0"},
              false,
              {},
              {"qty=", "009=0", "planAmount="}}},
            // An auxiliary quantity of 0 gives the quantity 0, and the quantity its amounts.
            {"other receipt, auxiliary quantity 0",
             {OtherIn,
              false,
              Assi,
              {"001=MU", "008=5", "qty=12", "aqty=0"},
              false,
              {},
              {"qty=0.00", "aqty=", "009=0", "planAmount="}}},
            {"consignment, rate rewrites the plan amount",
             {Consignment,
              false,
              Assi,
              {"001=MU", "qty=12", "aqty=1", "rate1=6"},
              false,
              {},
              {"qty=6.00", "planAmount=15.00"}}},
        });
    }
    void amounts()
    {
        QFETCH(Case, c);
        runCase(c);
    }

    // A new document's operation type and receipt class; the issue keeps no expiry date.
    void newDocumentFilled()
    {
        frame->stockOptions().KF_Quan = 1;
        {
            auto f = newDocument(OtherIn, false);
            QCOMPARE(f->header().text(3), QStringLiteral("其它入库"));
            closeUnsaved(*f);
        }
        {
            auto f = newDocument(OtherOut, false);
            QCOMPARE(f->header().text(3), QStringLiteral("其它出库"));
            const int expiry = f->lines().findColumn(QStringLiteral("010"));
            QVERIFY(expiry >= 0);
            QVERIFY(f->lines().colHidden(expiry));
            const int row = f->lines().fixedRows();
            typeCell(*f, row, QStringLiteral("001"), QStringLiteral("MS"));
            QCOMPARE(f->cell(row, QStringLiteral("010")), QString());
            closeUnsaved(*f);
        }
        auto f = openKind(*frame, Consignment);
        QCOMPARE(f->header().text(5), QStringLiteral("代储入库"));
        QCOMPARE(f->header().tag(5),
                 conn->scalar("SELECT MIN(InOutClassCode) FROM Gy_InOutClass WHERE InOutClassName = ?",
                              {QStringLiteral("代储入库")})
                     .toString()
                     .trimmed());
        QVERIFY(!f->stockMenu());
        closeUnsaved(*f);
    }

    // The line grid's menu "库存管理系统" with "查询现存量" on the windows whose lines offer the
    // current stock, and no menu on the others.
    void currentStockQuery_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("offered");
        QTest::newRow("other receipt") << int(OtherIn) << true;
        QTest::newRow("other issue") << int(OtherOut) << true;
        QTest::newRow("consignment") << int(Consignment) << false;
        QTest::newRow("opening receipt") << int(OpeningReceipt) << false;
        QTest::newRow("opening stock") << int(OpeningStock) << false;
    }
    void currentStockQuery()
    {
        QFETCH(int, kind);
        QFETCH(bool, offered);
        auto f = openKind(*frame, Kind(kind));
        QCOMPARE(f->stockMenu() != nullptr, offered);
        QCOMPARE(f->lines().contextMenuPolicy() == Qt::CustomContextMenu, offered);
        if (offered) {
            QCOMPARE(f->stockMenu()->title(), QStringLiteral("库存管理系统"));
            QCOMPARE(f->stockMenu()->actions().size(), 1);
            QCOMPARE(f->stockMenu()->actions().first()->text(), QStringLiteral("查询现存量"));
        }
    }

    // A number box the layout requires, found empty at saving: named with the error icon; the
    // receipts of a source notice and the other receipt and issue leave the focus where it was,
    // the opening stock gives it to the box. Nothing is stored.
    void emptyNumberBoxAtSaving_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("focused");
        QTest::newRow("other receipt") << int(OtherIn) << false;
        QTest::newRow("other issue") << int(OtherOut) << false;
        QTest::newRow("consignment") << int(Consignment) << false;
        QTest::newRow("opening receipt") << int(OpeningReceipt) << false;
        QTest::newRow("opening stock") << int(OpeningStock) << true;
    }
    void emptyNumberBoxAtSaving()
    {
        QFETCH(int, kind);
        QFETCH(bool, focused);
        std::unique_ptr<StockStoreForm> probe = openKind(*frame, Kind(kind));
        const QString group = probe->design().textGroupCode;
        const int box = probe->formOptions().numberBox;
        probe.reset();
        QVERIFY(box >= 0);
        const QString where = QStringLiteral(" WHERE Text_Group_Code = ? AND text_index = ?");
        const QVariant before =
            conn->scalar(QStringLiteral("SELECT NotAllowEmpty_Type FROM Xt_text_input") + where, {group, box});
        conn->exec(QStringLiteral("UPDATE Xt_text_input SET NotAllowEmpty_Type = 1") + where, {group, box});
        {
            auto f = newDocument(Kind(kind), false);
            HeaderBoxPanel& h = f->header();
            QVERIFY(h.box(box)->Enabled());
            const QString caption = h.layout().box(box).Name;
            h.setText(box, QString());
            QLineEdit* other = nullptr;
            for (int i = 0; i <= h.boxCount() && !other; ++i)
                if (i != box && h.hasBox(i) && h.box(i)->Enabled())
                    other = h.box(i)->textField();
            QVERIFY(other);
            other->setFocus();
            const int stored = conn->scalar("SELECT COUNT(*) FROM Gy_InOutMain").toInt()
                + conn->scalar("SELECT COUNT(*) FROM KF_StartMain").toInt();
            {
                TestDialogScript script;
                script.message(caption + QStringLiteral("不能为空!"));
                QVERIFY(f->press(QStringLiteral("bc")));
                QVERIFY2(script.finished(), qPrintable(script.report()));
                QCOMPARE(script.log().first().icon, int(kIconError));
            }
            QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(focused ? h.box(box)->textField() : other));
            QCOMPARE(f->operStatus(), QStringLiteral("2"));
            QCOMPARE(conn->scalar("SELECT COUNT(*) FROM Gy_InOutMain").toInt()
                         + conn->scalar("SELECT COUNT(*) FROM KF_StartMain").toInt(),
                     stored);
        }
        conn->exec(QStringLiteral("UPDATE Xt_text_input SET NotAllowEmpty_Type = ?") + where,
                   {before.isNull() ? QVariant(0) : before, group, box});
    }

    // The opening stock's warehouse is put to the opening entry's test when it is accepted.
    void openingWarehouseJudged()
    {
        auto f = openKind(*frame, OpeningStock);
        {
            TestDialogScript script;
            script.message(warehouseOpeningClosedText);
            typeBox(*f, 1, QStringLiteral("04"));
            QVERIFY2(script.finished(), qPrintable(script.report()));
        }
        QVERIFY(!f->header().isChecked(1));
        typeBox(*f, 1, QStringLiteral("01"));
        QVERIFY(f->header().isChecked(1));
        QVERIFY(!f->header().text(0).isEmpty());
        closeUnsaved(*f);
    }

    // A plan-price warehouse accepted brings the lines' plan prices and amounts.
    void planPricesRefreshed_data() { addPlanPricedKinds(); }
    void planPricesRefreshed()
    {
        QFETCH(int, kind);
        const Kind k = Kind(kind);
        auto f = newDocument(k, k == OtherOut);   // a red issue takes no stock test
        const int row = f->lines().fixedRows();
        typeAll(*f, k, row, {"001=M1", "qty=4"});
        f->lines().setTextMatrix(row, f->lines().findColumn(keyOf(k, "plan")), QStringLiteral("9"));
        typeBox(*f, cellsOf(k).warehouseBox, QStringLiteral("03"));
        QCOMPARE(f->cell(row, keyOf(k, "plan")), QStringLiteral("2.5"));
        QCOMPARE(f->cell(row, keyOf(k, "planAmount")), QStringLiteral("10.00"));
        closeUnsaved(*f);
    }

    // A stored document of a plan-price warehouse shows its plan columns; modified and saved
    // again it keeps its plan prices and amounts.
    void planPricesKeptOnModify_data() { addPlanPricedKinds(); }
    void planPricesKeptOnModify()
    {
        QFETCH(int, kind);
        const Kind k = Kind(kind);
        setOptions(0);
        qint64 id = 0;
        {
            auto f = newDocument(k, k == OtherOut, QStringLiteral("03"));   // a red issue takes no stock test
            const QString cls = conn->scalar("SELECT MIN(InOutClassName) FROM Gy_InOutClass WHERE inoutflag = ?",
                                             {k == OtherOut ? 0 : 1})
                                    .toString();
            if (f->header().text(5).isEmpty())
                typeBox(*f, 5, cls);
            if (k == Consignment || k == OpeningReceipt)
                typeBox(*f, 4, QStringLiteral("S1"));
            typeAll(*f, k, f->lines().fixedRows(), {"001=M1", "qty=4"});
            id = saveShown(*f);
            QVERIFY(id != 0);
            QVERIFY(f->close());
        }
        auto f = openStored(k, id);
        LineGrid& g = f->lines();
        const int row = g.fixedRows();
        for (const char* name : {"plan", "planAmount"})
            QVERIFY(!g.colHidden(g.findColumn(keyOf(k, QString::fromLatin1(name)))));
        QCOMPARE(f->cell(row, keyOf(k, "plan")), QStringLiteral("2.5"));
        QVERIFY(f->press(QStringLiteral("xg")));
        saveShown(*f);
        const RecordSet r =
            conn->query("SELECT PlanPrice, PlanMoney, QuanReceipt FROM Gy_InOutSub WHERE InOutMainID = ?", {id});
        QCOMPARE(r.first().toDouble(0), 2.5);
        QCOMPARE(qAbs(r.first().toDouble(1)), 10.0);
        // No notice quantity: the column stays unset.
        QVERIFY(r.first().isNull(2));
        QVERIFY(f->close());
        dropStockDocument(id);
    }

    // A stored document opened from its list and saved again unchanged keeps what its lines
    // hold beside the figures: the storage area, batch, expiry date, grade and auxiliary unit,
    // which the window keeps in code columns it fills from the stored lines.
    void storedCodesKeptWhenSavedAgain_data()
    {
        QTest::addColumn<int>("kind");
        QTest::newRow("other receipt") << int(OtherIn);
        QTest::newRow("other issue") << int(OtherOut);
        QTest::newRow("consignment") << int(Consignment);
        QTest::newRow("opening receipt") << int(OpeningReceipt);
        QTest::newRow("opening stock") << int(OpeningStock);
    }
    void storedCodesKeptWhenSavedAgain()
    {
        QFETCH(int, kind);
        const Kind k = Kind(kind);
        setOptions(Batch | Quan | Assi | Area);
        const bool opening = k == OpeningStock;
        const QString stored = opening
            ? QStringLiteral("SELECT StartSubId, MNumber, MArea, BatchNum, gradecode, InvalidDate, AssiMeterage "
                             "FROM Kf_StartSub WHERE StartMainId = ? ORDER BY StartSubId")
            : QStringLiteral("SELECT InOutSubID, MNumber, MArea, BatchNum, GradeCode, InvalidDate, "
                             "AssiUnitCode FROM Gy_InOutSub WHERE InOutMainID = ? ORDER BY InOutSubID");
        const auto lines = [&](qint64 id) { return test::storedRows(*conn, stored, id); };
        qint64 id = 0;
        {
            auto f = newDocument(k, k == OtherOut, QStringLiteral("02"));   // a red issue takes no stock test
            const QString cls = conn->scalar("SELECT MIN(InOutClassName) FROM Gy_InOutClass WHERE inoutflag = ?",
                                             {k == OtherOut ? 0 : 1})
                                    .toString();
            if (f->header().hasBox(5) && f->header().text(5).isEmpty() && !opening)
                typeBox(*f, 5, cls);
            if (k == Consignment || k == OpeningReceipt)
                typeBox(*f, 4, QStringLiteral("S1"));
            const int row = f->lines().fixedRows();
            // A red issue takes a batch of those in stock only: its line keeps a grade. An issue
            // takes its area before its quantity, a receipt after it.
            if (k == OtherOut) {
                typeAll(*f, k, row, {"001=MG", "005=A1", "qty=2", "grade=G1"});
                typeAll(*f, k, row + 1, {"001=MU", "005=A2", "qty=24"});
            } else {
                typeAll(*f, k, row, {"001=MT", "qty=2", "005=A1", "006=B9", "010=2026-12-31", "grade=G1"});
                if (k != OpeningReceipt)
                    typeAll(*f, k, row + 1, {"001=MU", "qty=24", "005=A2"});
            }
            id = saveShown(*f);
            QVERIFY(id != 0);
            QVERIFY(f->close());
        }
        const QStringList before = lines(id);
        QCOMPARE(before.size(), k == OpeningReceipt ? 1 : 2);
        for (const QString& l : before)
            QVERIFY2(l.section(QLatin1Char('|'), 2, 2).startsWith(QLatin1Char('A')), qPrintable(l));   // the area
        QCOMPARE(before.first().section(QLatin1Char('|'), 4, 4), QStringLiteral("G1"));
        auto f = openStored(k, id);
        QVERIFY(f->press(QStringLiteral("xg")));
        TestDialogScript script;
        script.message(QStringLiteral("单据保存完毕!"));
        QTest::keyClick(f.get(), Qt::Key_F6);
        QVERIFY2(script.finished(), qPrintable(script.report()));
        QCOMPARE(lines(id), before);
        QVERIFY(f->close());
        if (opening)
            dropOpeningStock(id);
        else
            dropStockDocument(id);
    }

    // The auxiliary unit of a line is the stock position its cell check reads, its save stores
    // and its audit posts to: an other receipt of 24 in boxes and an other issue of 5 move the
    // 12 kept under the box unit.
    void auxiliaryUnitPosition()
    {
        setOptions(Assi);
        frame->stockOptions().KF_Check = 1;
        StockContext ctx;
        ctx.options = frame->stockOptions();
        ctx.operatorName = QStringLiteral("仓管.张三");
        const auto position = [&] {
            return conn
                ->scalar(
                    "SELECT EndQuan FROM Kf_NowQuan WHERE MNumber = 'MU' AND WhCode = '01' AND AssiUnitCode = 'BX'")
                .toDouble();
        };
        QList<qint64> ids;
        for (const auto& [kind, quantity, after] :
             {std::tuple {OtherIn, "24", 36.0}, std::tuple {OtherOut, "5", 31.0}}) {
            auto f = newDocument(kind, false);
            typeBox(*f, 5,
                    conn->scalar("SELECT MIN(InOutClassName) FROM Gy_InOutClass WHERE inoutflag = ?",
                                 {kind == OtherIn ? 1 : 0})
                        .toString());
            const int row = f->lines().fixedRows();
            typeAll(*f, kind, row, {"001=MU", QStringLiteral("qty=") + QString::fromLatin1(quantity)});
            QCOMPARE(f->lines().textMatrix(row, 4), QStringLiteral("BX"));
            const qint64 id = saveShown(*f);
            QVERIFY(id != 0);
            ids << id;
            QCOMPARE(
                conn->scalar("SELECT AssiUnitCode FROM Gy_InOutSub WHERE InOutMainID = ?", {id}).toString().trimmed(),
                QStringLiteral("BX"));
            const StockOutcome audited =
                auditStockDocument(*conn, kind == OtherIn ? otherReceiptPolicy() : otherIssuePolicy(), id, ctx);
            QVERIFY2(audited.ok(), qPrintable(audited.message));
            QCOMPARE(position(), after);
            QVERIFY(f->close());
        }
        frame->stockOptions().KF_Check = 0;
        for (const qint64 id : ids)
            dropStockDocument(id);
        conn->exec("DELETE FROM Kf_NowQuanMove WHERE MNumber = 'MU'");
        conn->exec("UPDATE Kf_NowQuan SET EndQuan = 12 WHERE MNumber = 'MU' AND AssiUnitCode = 'BX'");
    }

    // The opening stock keeps the auxiliary unit's code: shown again, the unit and its rates.
    void openingStockAuxiliaryUnit()
    {
        setOptions(Assi);
        const qint64 id = savedDocument(OpeningStock, {"001=MU", "qty=24"});
        QVERIFY(id != 0);
        QCOMPARE(conn->scalar("SELECT AssiMeterage FROM Kf_StartSub WHERE StartMainId = ?", {id}).toString().trimmed(),
                 QStringLiteral("BX"));
        auto f = openStored(OpeningStock, id);
        const int row = f->lines().fixedRows();
        checkAfter(*f, OpeningStock, row, {"unit=箱", "rate1=12", "rate2=1", "aqty=2", "#4=BX"});
        // Modified: the warehouse stays, the number may change, the maker is who modifies.
        f->header().setText(7, QString());
        QVERIFY(f->press(QStringLiteral("xg")));
        QVERIFY(!f->header().box(1)->Enabled());
        QVERIFY(f->header().box(0)->Enabled());
        QCOMPARE(f->header().text(7), TextAfterLastDot(frame->login().OperatorName));
        saveShown(*f);
        QCOMPARE(conn->scalar("SELECT AssiMeterage FROM Kf_StartSub WHERE StartMainId = ?", {id}).toString().trimmed(),
                 QStringLiteral("BX"));
        QVERIFY(f->close());
        dropOpeningStock(id);
    }

    // Storage areas belong to the warehouse: typing in the warehouse box empties them, a
    // warehouse being counted leaves none.
    void areasEmptiedByWarehouseChange()
    {
        setOptions(Area);
        if (conn->scalar("SELECT COUNT(*) FROM Gy_Warehouse WHERE WhCode = '05'").toInt() == 0) {
            addWarehouse(QStringLiteral("05"), QStringLiteral("盘点库"));
            conn->exec("UPDATE Gy_Warehouse SET FreezeFlag = 1, ishqgl = 1 WHERE WhCode = '05'");
        }
        auto f = newDocument(OtherIn, false, QStringLiteral("02"));
        const int row = f->lines().fixedRows();
        typeAll(*f, OtherIn, row, {"001=M1", "005=A1"});
        checkAfter(*f, OtherIn, row, {"005=一区", "#1=A1"});
        typeBox(*f, 1, QStringLiteral("02"));
        checkAfter(*f, OtherIn, row, {"005=", "#1="});
        typeAll(*f, OtherIn, row, {"005=A1"});
        {
            TestDialogScript script;
            script.message(QStringLiteral("此仓库处理盘点状态，不能录入单据！"));
            typeBox(*f, 1, QStringLiteral("05"));
            QVERIFY2(script.finished(), qPrintable(script.report()));
        }
        checkAfter(*f, OtherIn, row, {"005=", "#1="});
        closeUnsaved(*f);
    }

    // A loaded opening stock shows the expiry column only for a line of shelf life.
    void openingStockLotColumnsOfStored()
    {
        setOptions(Batch | Quan);
        const qint64 id = savedDocument(OpeningStock, {"001=M1", "qty=1"});
        QVERIFY(id != 0);
        auto f = openStored(OpeningStock, id);
        QVERIFY(f->lines().colHidden(f->lines().findColumn(QStringLiteral("010"))));
        QVERIFY(f->close());
        dropOpeningStock(id);
    }

    // A new receipt made from a notice starts at the notice box.
    void noticeBoxFirst_data()
    {
        QTest::addColumn<int>("kind");
        QTest::newRow("consignment") << int(Consignment);
        QTest::newRow("opening receipt") << int(OpeningReceipt);
    }
    void noticeBoxFirst()
    {
        QFETCH(int, kind);
        auto f = openKind(*frame, Kind(kind));
        QTRY_VERIFY(f->header().box(0)->textField()->hasFocus());
        closeUnsaved(*f);
    }

    // A document of an operation kind only the system makes is refused before the delete's
    // question; another asks first.
    void deleteGuardBeforeQuestion_data()
    {
        QTest::addColumn<QString>("billCode");
        QTest::addColumn<QString>("operType");
        QTest::addColumn<bool>("refusedFirst");
        QTest::newRow("other receipt, system's") << "1203" << QStringLiteral("盘盈入库") << true;
        QTest::newRow("other issue, system's") << "1206" << QStringLiteral("盘盈入库") << true;
        QTest::newRow("other receipt, own") << "1203" << QStringLiteral("其它入库") << false;
    }
    void deleteGuardBeforeQuestion()
    {
        QFETCH(QString, billCode);
        QFETCH(QString, operType);
        QFETCH(bool, refusedFirst);
        conn->exec("INSERT INTO Gy_InOutMain (InOutMainID, BillCode, BillNum, BillDate, WhCode, OperType, RedBlueFlag) "
                   "VALUES (900, ?, 'X900', ?, '01', ?, 0)",
                   {billCode, QDate(2026, 5, 20), operType});
        // The second line has no quantity: it shows no plan amount.
        conn->exec(
            "INSERT INTO Gy_InOutSub (InOutMainID, InOutSubID, MNumber, FactReceiptQuan, FactIssueQuan, PlanMoney) "
            "VALUES (900, 1, 'M1', 1, 1, 2.5), (900, 2, 'M1', 0, 0, 5)");
        DocumentOpening shown;
        shown.mode = QStringLiteral("2");
        shown.id = 900;
        shown.condition = QStringLiteral("a.InOutMainID = ?");
        shown.values = {900};
        std::unique_ptr<StockStoreForm> f;
        if (billCode == QLatin1String("1203"))
            f = test::openEntryForm<KF_FrmOtherIn>(*frame, 1100, 600, shown);
        else
            f = test::openEntryForm<KF_FrmOtherOut>(*frame, 1100, 600, shown);
        QCOMPARE(f->documentId(), qint64(900));
        const int first = f->lines().fixedRows();
        QCOMPARE(f->cell(first, QStringLiteral("012")), QStringLiteral("2.5"));
        QCOMPARE(f->cell(first + 1, QStringLiteral("012")), QString());
        {
            TestDialogScript script;
            if (refusedFirst) {
                script.message(QStringLiteral("该单据由系统生成,不允许修改或删除!"));
            } else {
                script.message(QStringLiteral("请确认是否删除当前单据?"), kAnswerOk);
            }
            QVERIFY(f->press(QStringLiteral("sc")));
            QVERIFY2(script.finished(), qPrintable(script.report()));
        }
        QCOMPARE(conn->scalar("SELECT COUNT(*) FROM Gy_InOutMain WHERE InOutMainID = 900").toInt(),
                 refusedFirst ? 1 : 0);
        f->close();
        conn->exec("DELETE FROM Gy_InOutSub WHERE InOutMainID = 900");
        conn->exec("DELETE FROM Gy_InOutMain WHERE InOutMainID = 900");
    }
};

QTEST_MAIN(TstStoreLineRules)
#include "tst_store_line_rules.moc"
