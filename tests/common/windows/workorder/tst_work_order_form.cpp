// The work order window driven as a clerk drives it: header boxes typed and filled from their
// lookups, two components with their imposition, five steps and three materials typed into the
// grids, the prices computed, saved, reopened unchanged, copied into a new work order, modified,
// refused once audited; the component commands, the save's refusals, and what closing leaves.

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QScopeGuard>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>

#include "common/forms/controls/ftextbox.h"
#include "common/windows/customer/gy_customer.h"
#include "common/forms/frame/library_frame.h"
#include "common/forms/layout/header_box_panel.h"
#include "common/forms/linegrid/line_grid.h"
#include "common/forms/lookup/lookup_service.h"
#include "common/windows/materialcard/gy_material_set.h"
#include "common/forms/print/preview_window.h"
#include "common/windows/printspec/frm_yjggxz.h"
#include "common/windows/shipping/work_order_delivery.h"
#include "common/windows/workorder/order_picker.h"
#include "common/documents/workorder/sales_order.h"
#include "common/documents/workorder/work_order_audit.h"
#include "common/windows/workorder/work_order_form.h"
#include "platform/db/transaction.h"
#include "common/windows/workorder/work_order_grids.h"
#include "platform/compat/numbers.h"
#include "platform/compat/twips.h"
#include "platform/db/connection.h"
#include "platform/dialogs/dialog_test.h"
#include "platform/print/print_output.h"
#include "tests/support/cell_room.h"
#include "tests/support/print_test_util.h"
#include "tests/support/library_fixture.h"
#include "tests/support/list_preview.h"
#include "tests/support/screenshots.h"
#include "tests/support/typing.h"

#include <memory>

using namespace qorv;

namespace {

// The library's word in a picture's file name.
QString libraryTag(Library lib)
{
    return lib == Library::Ordervale ? QStringLiteral("ordervale") : QStringLiteral("millvale");
}

void addBaseData(Connection& c)
{
    c.exec("INSERT INTO Gy_Person (PersonCode, PersonName) VALUES ('P1', '王五')");
    c.exec("INSERT INTO Gy_Customer (CusCode, CusName, PersonCode, ContactPerson, ContactType, desaddress) "
           "VALUES ('C01', '华光书局', 'P1', '李经理', '020-1234', '广州市中山路1号')");
    c.exec("INSERT INTO Kf_InvSort (InvSortCode, InvSortName) VALUES ('0201', '书刊')");
    c.exec("INSERT INTO GY_jiagongjixing (InOutClassCode, InOutClassName) VALUES ('J1', '海德堡')");
    c.exec("INSERT INTO Gy_Department (DeptCode, DeptName) VALUES ('01', '印刷车间')");
    for (const char* p :
         {"('P01', '四色印刷', '印刷工序')", "('P02', '裁切', '后道工序')", "('P03', '覆膜', '后道工序')"})
        c.exec(QStringLiteral("INSERT INTO GY_printProcess (ProcessNo, ProcessName, ProcessClass) VALUES ")
               + QString::fromUtf8(p));
    c.exec("UPDATE GY_printProcess SET ProcessSsbm = '01', ProcessJgjx = 'J1'");
    c.exec("INSERT INTO Gy_Material (MNumber, MName, saleunitname, avgpurprice, stopflag) VALUES "
           "('M001', '铜版纸', '张', 0.5, 0)");
    c.exec("INSERT INTO Gy_Material (MNumber, MName, saleunitname, avgpurprice, stopflag) VALUES "
           "('M002', '胶版纸', '张', 0.3, 0)");
    c.exec("INSERT INTO Gy_Material (MNumber, MName, saleunitname, avgpurprice, stopflag) VALUES "
           "('M003', '光膜', '张', 2, 0)");
    c.exec("INSERT INTO Gy_UnitSet (UnitCode, UnitName) VALUES ('U1', '本')");
    // A print format with its two diagrams.
    QImage cut(60, 40, QImage::Format_RGB32), ups(60, 40, QImage::Format_RGB32);
    cut.fill(Qt::darkCyan);
    ups.fill(Qt::darkMagenta);
    QByteArray cutBytes, upsBytes;
    QBuffer cb(&cutBytes), ub(&upsBytes);
    cut.save(&cb, "PNG");
    ups.save(&ub, "PNG");
    c.exec("INSERT INTO GY_printVersion (NameID, YinJianVerName, YinJianSizeX, YinJianSizeY, ZhiDuVersion, yzChang, "
           "yzKuan, VersionStr, YinZhangVersion, YinZhangSizeX, YinZhangSizeY, YinZhangLianShu, YinJianKZT, "
           "YinJianLBT) VALUES ('S01', '正度16开', 185, 260, '正度', 1092, 787, '对开', 2, 540, 390, 8, ?, ?)",
           {cutBytes, upsBytes});
    c.exec("INSERT INTO Gy_Warehouse (WhCode, WhName) VALUES ('01', '成品仓')");
}

QString boxText(FrmGongDan& f, int i) { return f.LrText(i)->Text(); }

void typeInto(FrmGongDan& f, int i, const QString& text)
{
    QLineEdit* e = f.LrText(i)->textField();
    e->setFocus();
    e->selectAll();
    if (text.isEmpty())
        QTest::keyClick(e, Qt::Key_Delete);
    test::type(e, text);
}

// Clears box `i` of the material card and types `text` as the clerk types.
void typeCardBox(Gy_MaterialSet& card, int i, const QString& text)
{
    QLineEdit* e = card.card.box(i)->textField();
    e->setFocus();
    e->selectAll();
    QTest::keyClick(e, Qt::Key_Delete);
    test::type(e, text);
}

QWidget* cellFocus(Grid& g)
{
    QWidget* w = g.editWindow();
    if (!w)
        return &g;
    QLineEdit* line = test::editorBox(w);
    return line ? static_cast<QWidget*>(line) : w;
}

// A new grid row whose first typed cell is `key`, typed as the clerk types.
void typeRow(LineGrid& g, QPushButton* add, const char* key, const QString& text)
{
    add->click();
    const int row = g.rows() - 1;
    g.setFocus();
    g.moveTo(row, g.findColumn(key));
    for (const QChar ch : text)
        QTest::keyClick(cellFocus(g), ch.toLatin1());
    QTest::keyClick(cellFocus(g), Qt::Key_Return);
}

void typeCell(LineGrid& g, int row, const char* key, const QString& text)
{
    g.setFocus();
    g.moveTo(row, g.findColumn(key));
    for (const QChar ch : text)
        QTest::keyClick(cellFocus(g), ch.toLatin1());
    QTest::keyClick(cellFocus(g), Qt::Key_Return);
}

void clickComponent(FrmGongDan& f, int row)
{
    QListWidget* list = f.CzxsGridd;
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
}

QStringList components(FrmGongDan& f)
{
    QStringList names;
    for (int r = 0; r < f.CzxsGridd->count(); ++r)
        names << f.CzxsGridd->item(r)->text();
    return names;
}

// Chooses the first row of the code lookup that the button opens.
void lookupFirst(FrmGongDan& f, int box)
{
    TestDialogScript script;
    script.form<XT_TybmczFrm>([](XT_TybmczFrm& d) { QTest::mouseClick(d.Command1(), Qt::LeftButton); });
    f.lookupButton(box)->click();
}

int count(Connection& c, const char* sql, const QString& number)
{
    return c.scalar(QString::fromUtf8(sql), {number}).toInt();
}

// Lines with a quantity of 0 shown either way ("0" as computed, empty as loaded).
QVector<GridLine> zeroAsEmpty(QVector<GridLine> lines)
{
    for (GridLine& l : lines)
        for (const char* key : {"007", "008", "010", "011"})
            if (l.value(key) == QLatin1String("0"))
                l[key] = QString();
    return lines;
}

// The boxes a reopened work order must show as they were typed.
const QVector<int> kShownBoxes = {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  13, 14, 15, 27, 28, 29, 30, 31, 32,
                                  33, 35, 36, 37, 38, 39, 40, 53, 54, 55, 16, 17, 19, 23, 24, 25, 26, 34};

}   // namespace

class TstWorkOrderForm : public QObject, public test::LibraryFixture
{
    Q_OBJECT

    std::unique_ptr<LibraryFrame> frame;
    QString saved;   // the number of the work order the clerk entered

    std::unique_ptr<FrmGongDan> open(const QString& mode, const QString& number = QString())
    {
        auto f = std::make_unique<FrmGongDan>(*frame, mode, number);
        f->show();
        f->activateWindow();
        if (!QTest::qWaitForWindowActive(f.get()))
            qWarning("the window did not become active");
        return f;
    }

    // The work order of the first test: header, two components, imposition, prices, lines.
    void fill(FrmGongDan& f)
    {
        lookupFirst(f, 3);
        QCOMPARE(boxText(f, 3), QStringLiteral("华光书局"));
        QCOMPARE(f.boxes().tag(3), QStringLiteral("C01"));
        QCOMPARE(boxText(f, 1), QStringLiteral("王五"));   // the customer's salesman, contact, phone, address
        QCOMPARE(boxText(f, 4), QStringLiteral("李经理"));
        QCOMPARE(boxText(f, 6), QStringLiteral("广州市中山路1号"));
        lookupFirst(f, 37);
        QCOMPARE(boxText(f, 37), QStringLiteral("书刊"));
        QCOMPARE(f.boxes().tag(37), QStringLiteral("0201"));
        lookupFirst(f, 9);
        lookupFirst(f, 54);
        QVERIFY(!boxText(f, 54).isEmpty() && !f.boxes().tag(54).isEmpty());

        typeInto(f, 7, QStringLiteral("企业画册"));
        typeInto(f, 8, QStringLiteral("1x000"));   // the letter is not taken
        QCOMPARE(boxText(f, 8), QStringLiteral("1000"));
        typeInto(f, 53, QStringLiteral("A4"));
        typeInto(f, 15, QStringLiteral("加急印刷"));
        f.DTPicker2->setDate(QDate::currentDate().addDays(7));
        // Price mode 1: the fees and the rate make the total, the total the unit price.
        typeInto(f, 35, QStringLiteral("100"));
        typeInto(f, 38, QStringLiteral("50"));
        typeInto(f, 36, QStringLiteral("10"));
        QCOMPARE(boxText(f, 31), QStringLiteral("165.00"));
        QCOMPARE(boxText(f, 29), QStringLiteral("0.165"));
        QVERIFY(f.LrText(29)->Locked());
        QVERIFY(!f.LrText(31)->Locked());

        // 印件's imposition, then a second component 封面 with its own.
        typeInto(f, 16, QStringLiteral("210"));
        typeInto(f, 17, QStringLiteral("285"));
        typeInto(f, 26, QStringLiteral("8"));
        typeInto(f, 23, QStringLiteral("2"));
        f.Combo(3)->setCurrentText(QStringLiteral("正反版"));
        f.Combo(5)->setCurrentText(QStringLiteral("4"));
        f.Text1->setText(QStringLiteral("封面"));
        f.Command1->click();
        QCOMPARE(components(f), (QStringList {"印件", "封面"}));
        QCOMPARE(f.currentComponent(), QStringLiteral("印件"));   // adding does not switch
        clickComponent(f, 1);
        QCOMPARE(f.currentComponent(), QStringLiteral("封面"));
        QCOMPARE(boxText(f, 16), QString());   // a component without a record shows empty boxes
        typeInto(f, 16, QStringLiteral("420"));
        typeInto(f, 17, QStringLiteral("285"));
        typeInto(f, 26, QStringLiteral("4"));
        f.Combo(3)->setCurrentText(QStringLiteral("单面版"));
        // 封面 takes a stored print format: sizes, counts, captions and both diagrams.
        {
            TestDialogScript script;
            script.form<FrmYJGGXZ>([](FrmYJGGXZ& d) {
                d.CzxsGrid.setRow(d.CzxsGrid.fixedRows());
                d.Choose();
            });
            f.Command5->click();
        }
        QCOMPARE(boxText(f, 19), QStringLiteral("正度16开"));
        QCOMPARE(boxText(f, 16), QStringLiteral("185"));
        QCOMPARE(boxText(f, 26), QStringLiteral("2"));
        QCOMPARE(boxText(f, 23), QStringLiteral("8"));
        QCOMPARE(f.lblYZ->text(), QStringLiteral("原纸尺寸：1092×787"));
        QVERIFY(!f.Image1->pixmap().isNull() && !f.Image2->pixmap().isNull());

        // 封面: two steps and a material; 印件: three steps and two materials.
        WorkOrderGrids& g = f.grids();
        f.SSTab1->setCurrentIndex(2);
        typeRow(g.steps(), g.addStepButton(), "003", "P01");
        typeRow(g.steps(), g.addStepButton(), "003", "P03");
        f.SSTab1->setCurrentIndex(1);
        typeRow(g.materials(), g.addMaterialButton(), "003", "M001");
        clickComponent(f, 0);
        QCOMPARE(f.currentComponent(), QStringLiteral("印件"));
        QCOMPARE(boxText(f, 16), QStringLiteral("210"));   // its record came back from the store
        typeRow(g.materials(), g.addMaterialButton(), "003", "M002");
        typeRow(g.materials(), g.addMaterialButton(), "003", "M003");
        f.SSTab1->setCurrentIndex(2);
        typeRow(g.steps(), g.addStepButton(), "003", "P01");
        typeRow(g.steps(), g.addStepButton(), "003", "P02");
        typeRow(g.steps(), g.addStepButton(), "003", "P03");
        typeCell(g.steps(), 5, "010", "500");
        QCOMPARE(g.stepLines().size(), 5);
        QCOMPARE(g.materialLines().size(), 3);
    }

    // A new work order (or sales order) shown with the rights to make and change one, active
    // where `active`, as a clerk opens it from the list.
    std::unique_ptr<FrmGongDan> newOrderForm(bool sales, bool active = true)
    {
        grantOnly({QStringLiteral("ywgl_xzgd"), QStringLiteral("ywgl_gdedit"), SalesOrderRights::New,
                   SalesOrderRights::Modify});
        auto f = std::make_unique<FrmGongDan>(*frame, QStringLiteral("1"), QString(), nullptr,
                                              sales ? WorkOrderFormOptions::salesOrders()
                                                    : WorkOrderFormOptions::workOrders());
        f->show();
        if (active) {
            f->activateWindow();
            if (!QTest::qWaitForWindowActive(f.get()))
                qWarning("the window did not become active");
        }
        return f;
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(!test::Installation::templateFile().isEmpty(), "the account-set template was not built");
        openAccountSet(QStringLiteral("WOFORM"));
        addOperator(QStringLiteral("001"), QStringLiteral("张三"), QStringLiteral("01"), QStringLiteral("业务"));
        addBaseData(*conn);
        loginName = QStringLiteral("业务.张三");
        saveLogin();
        grantOnly({QStringLiteral("ywgl_xzgd"), QStringLiteral("ywgl_gdedit")});
        frame = std::make_unique<LibraryFrame>(LibraryProfile::of(Library::Ordervale));
        QString error;
        QVERIFY2(frame->InitLibrary(&error), qPrintable(error));
        frame->login().AmountDecimals = 2;
        frame->login().PriceDecimals = 3;
    }
    void cleanupTestCase()
    {
        frame.reset();
        closeAccountSet();
    }

    // A new work order as the clerk enters it, saved and reopened unchanged; the whole-order
    // outsourcing box marks every step and is stored; the picture of the filled window.
    void enterSaveReopen()
    {
        auto f = open("1");
        const QString number = boxText(*f, 0);
        QVERIFY(number.startsWith(QStringLiteral("SCD") + QDate::currentDate().toString("yyyyMM")));
        QCOMPARE(components(*f), QStringList {"印件"});
        QCOMPARE(f->DTPicker1->date(), QDate::currentDate());
        QCOMPARE(boxText(*f, 33), QStringLiteral("张三"));
        QVERIFY(QDateTime::fromString(boxText(*f, 32), "yyyy-MM-dd hh:mm").isValid());   // to the minute
        for (int price : {27, 28, 29, 30, 31, 35, 36, 38, 39, 40})
            QCOMPARE(boxText(*f, price), QString());
        QVERIFY(!f->jcbutton8->isEnabled() && f->jcbutton3->isEnabled());
        fill(*f);

        f->Check5->setChecked(true);
        LineGrid& s = f->grids().steps();
        for (int r = 1; r <= 5; ++r)
            QCOMPARE(s.textMatrix(r, s.findColumn("008")), QStringLiteral("True"));
        {
            TestDialogScript script;
            script.message(QStringLiteral("生产单保存完毕! 单号:") + number);
            QVERIFY(f->save());
        }
        QCOMPARE(f->openMode(), QStringLiteral("2"));
        QCOMPARE(f->billId(), number);
        saved = number;

        auto again = open("2", number);
        for (int i : kShownBoxes)
            QVERIFY2(boxText(*again, i) == boxText(*f, i), qPrintable(QStringLiteral("box %1").arg(i)));
        QCOMPARE(components(*again), (QStringList {"印件", "封面"}));
        QCOMPARE(again->currentComponent(), QStringLiteral("印件"));
        QCOMPARE(zeroAsEmpty(again->grids().stepLines()), zeroAsEmpty(f->grids().stepLines()));
        QCOMPARE(zeroAsEmpty(again->grids().materialLines()), zeroAsEmpty(f->grids().materialLines()));
        QVERIFY(again->Check5->isChecked());
        QCOMPARE(again->DTPicker2->date(), QDate::currentDate().addDays(7));
        QCOMPARE(again->Combo(3)->currentText(), QStringLiteral("正反版"));
        clickComponent(*again, 1);
        QCOMPARE(boxText(*again, 16), QStringLiteral("185"));
        QCOMPARE(boxText(*again, 19), QStringLiteral("正度16开"));
        QVERIFY(!again->Image1->pixmap().isNull());
        QCOMPARE(again->Combo(3)->currentText(), QStringLiteral("单面版"));
        // Shown read-only until 修改.
        QVERIFY(!again->jcbutton3->isEnabled() && !again->Command1->isEnabled());
        QVERIFY(again->jcbutton8->isEnabled());
        again->close();
        QCOMPARE(again->listRefresh(), QStringLiteral("0"));
        // The picture of the window on 封面 with its diagrams: page 0, the materials and the steps,
        // one under the other.
        clickComponent(*f, 1);
        QImage shot(f->width(), f->height() + 2 * f->SSTab1->height(), QImage::Format_ARGB32);
        shot.fill(Qt::white);
        {
            QPainter p(&shot);
            f->SSTab1->setCurrentIndex(0);
            p.drawImage(0, 0, f->grab().toImage());
            for (int page = 1; page <= 2; ++page) {
                f->SSTab1->setCurrentIndex(page);
                p.drawImage(0, f->height() + (page - 1) * f->SSTab1->height(), f->SSTab1->grab().toImage());
            }
        }
        test::keepImage(shot, QStringLiteral("work_order_form"));

        f->close();
        QCOMPARE(count(*conn, "SELECT COUNT(*) FROM YW_printGD WHERE scdh = ?", number), 1);
        QCOMPARE(count(*conn, "SELECT COUNT(*) FROM JL_OtherPonderInfo WHERE TheCode = ?", number), 1);
        QCOMPARE(count(*conn, "SELECT COUNT(*) FROM YW_printGDBJ WHERE scdh = ?", number), 2);
    }

    // 调入开单 into a new work order, 修改 and save of a stored one, the audited refusal.
    void copyModifyAudit()
    {
        QVERIFY(!saved.isEmpty());
        auto copy = open("1");
        const QString number = boxText(*copy, 0);
        {
            TestDialogScript script;
            script.message(QStringLiteral("被调工单录入为空 或 不存在!"));
            copy->jcbutton2->click();
        }
        typeInto(*copy, 2, saved);
        copy->jcbutton2->click();
        QCOMPARE(boxText(*copy, 0), number);   // its own number, the source in 被调用单号
        QCOMPARE(boxText(*copy, 2), saved);
        QCOMPARE(boxText(*copy, 3), QStringLiteral("华光书局"));
        QCOMPARE(boxText(*copy, 31), QStringLiteral("165.00"));
        QCOMPARE(components(*copy), (QStringList {"印件", "封面"}));
        QCOMPARE(copy->grids().stepLines().size(), 5);
        QCOMPARE(copy->grids().materialLines().size(), 3);
        {
            TestDialogScript script;
            script.message(QStringLiteral("生产单保存完毕! 单号:") + number);
            QVERIFY(copy->save());
        }
        const std::optional<WorkOrder> copied = LoadWorkOrder(*conn, number);
        const std::optional<WorkOrder> source = LoadWorkOrder(*conn, saved);
        QVERIFY(copied && source);
        QCOMPARE(copied->components, source->components);
        QCOMPARE(copied->materials, source->materials);
        QCOMPARE(copied->header.dyDH, saved);
        copy->close();

        // 修改: unlocked, the quantity changed, saved; the list is told to refresh.
        auto shown = open("2", saved);
        typeInto(*shown, 2, saved);
        {
            TestDialogScript script;
            script.message(QStringLiteral("请先点击 新工单 再进行 调入开单!"));
            shown->jcbutton2->click();
        }
        shown->jcbutton8->click();
        QVERIFY(shown->jcbutton3->isEnabled());
        typeInto(*shown, 8, QStringLiteral("2000"));
        QCOMPARE(boxText(*shown, 29), QStringLiteral("0.083"));
        {
            TestDialogScript script;
            script.message(QStringLiteral("生产单保存完毕! 单号:") + saved);
            shown->jcbutton3->click();
        }
        shown->close();
        QCOMPARE(shown->listRefresh(), QStringLiteral("1"));
        QCOMPARE(LoadWorkOrder(*conn, saved)->header.yjsl, 2000.0);

        // Audited: 修改 is refused and the window stays read-only.
        conn->exec("UPDATE YW_printGD SET Checker = '李四' WHERE scdh = ?", {saved});
        auto audited = open("2", saved);
        {
            TestDialogScript script;
            script.message(QStringLiteral("该工程单已审核确认,不允许修改!"));
            audited->jcbutton8->click();
        }
        QVERIFY(!audited->jcbutton3->isEnabled());
        audited->close();
        conn->exec("UPDATE YW_printGD SET Checker = '' WHERE scdh = ?", {saved});
    }

    // 订单导入: a sales order (kept in tables of the work order's columns) fills the new work
    // order, which keeps its number, today's order date and the typed order number.
    void importSalesOrder()
    {
        QVERIFY(!saved.isEmpty());
        const QVector<QPair<const char*, const char*>> tables = {{"YW_xsdd", "YW_printGD"},
                                                                 {"YW_xsddBJ", "YW_printBJ"},
                                                                 {"YW_xsddsubBJ", "YW_printGDBJ"},
                                                                 {"YW_xsddsubWL", "YW_printGDsubWL"},
                                                                 {"YW_xsddsubGX", "YW_printGDsubGX"}};
        for (const auto& [sales, work] : tables) {
            if (!conn->tableExists(QString::fromLatin1(sales)))
                conn->exec(QStringLiteral("CREATE TABLE %1 AS SELECT * FROM %2 WHERE 1 = 0").arg(sales, work));
            // The columns both tables have: a sales order table of the template may keep fewer.
            const QStringList workColumns =
                conn->query(QStringLiteral("SELECT * FROM %1 WHERE 1 = 0").arg(work)).columns();
            QStringList shared;
            for (const QString& c : conn->query(QStringLiteral("SELECT * FROM %1 WHERE 1 = 0").arg(sales)).columns())
                if (workColumns.contains(c, Qt::CaseInsensitive)
                    && c.compare(QStringLiteral("ID"), Qt::CaseInsensitive) != 0)
                    shared << c;
            conn->exec(QStringLiteral("INSERT INTO %1 (%3) SELECT %3 FROM %2 WHERE scdh = ?")
                           .arg(sales, work, shared.join(QStringLiteral(", "))),
                       {saved});
            conn->exec(QStringLiteral("UPDATE %1 SET scdh = 'XS001' WHERE scdh = ?").arg(sales), {saved});
        }
        conn->exec("UPDATE YW_xsdd SET kdrq = ?, Checker = '' WHERE scdh = 'XS001'", {QDate(2026, 1, 5)});

        auto f = open("1");
        const QString number = boxText(*f, 0);
        typeInto(*f, 2, QStringLiteral("SCD000"));
        typeInto(*f, 13, QStringLiteral("XS999"));
        {
            TestDialogScript script;
            script.message(QStringLiteral("②该销售订单已被删除。"));
            f->Command20->click();
        }
        // An unaudited sales order is refused at the import, the form left as it was.
        typeInto(*f, 2, QStringLiteral("SCD000"));
        typeInto(*f, 13, QStringLiteral("XS001"));
        {
            TestDialogScript script;
            script.message(salesOrderNotAuditedMessage());
            f->Command20->click();
            QVERIFY2(script.finished(), qPrintable(script.report()));
        }
        QCOMPARE(boxText(*f, 2), QStringLiteral("SCD000"));
        QVERIFY(f->grids().materialLines().isEmpty());
        // Audited, as the sales orders a work order takes over are.
        conn->exec("UPDATE YW_xsdd SET Checker = '审核人' WHERE scdh = 'XS001'");
        f->Command20->click();
        QCOMPARE(boxText(*f, 0), number);
        QCOMPARE(boxText(*f, 13), QStringLiteral("XS001"));
        QCOMPARE(boxText(*f, 2), QString());
        QCOMPARE(f->DTPicker1->date(), QDate::currentDate());
        QCOMPARE(boxText(*f, 3), QStringLiteral("华光书局"));
        QCOMPARE(components(*f), (QStringList {"印件", "封面"}));
        QCOMPARE(f->grids().stepLines().size(), 5);
        QCOMPARE(f->grids().materialLines().size(), 3);
        {
            TestDialogScript script;
            script.message(QStringLiteral("生产单保存完毕! 单号:") + number);
            QVERIFY(f->save());
        }
        QCOMPARE(LoadWorkOrder(*conn, number)->header.ddbh, QStringLiteral("XS001"));
        f->close();
    }

    // Two clerks unlock the same work order; the one who saves second is refused and nothing of
    // his is stored. Unticking 整单外发 gives every step back its own flag "False".
    void twoClerksModify()
    {
        QVERIFY(!saved.isEmpty());
        auto first = open("2", saved);
        auto second = open("2", saved);
        first->jcbutton8->click();
        second->jcbutton8->click();
        second->Check5->setChecked(false);
        LineGrid& s = second->grids().steps();
        for (int r = 1; r <= 5; ++r)
            QCOMPARE(s.textMatrix(r, s.findColumn("008")), QStringLiteral("False"));
        typeInto(*first, 14, QStringLiteral("CP-001"));
        typeInto(*second, 14, QStringLiteral("CP-002"));
        {
            TestDialogScript script;
            script.message(QStringLiteral("生产单保存完毕! 单号:") + saved);
            QVERIFY(first->save());
        }
        {
            TestDialogScript script;
            script.message(changedWorkOrderMessage());
            QVERIFY(!second->save());
        }
        const std::optional<WorkOrder> stored = LoadWorkOrder(*conn, saved);
        QCOMPARE(stored->header.yjbh, QStringLiteral("CP-001"));
        QVERIFY(stored->header.sfzdwf);
        QVERIFY(stored->steps.first().givenOut);
        first->close();
        second->close();
    }

    // The window unlocked on a stored order while another workstation saves a change of it through
    // the data layer: the window's save is refused, and the stored order keeps the other change
    // (header and lines) with nothing of the window's. The work order window of each library and
    // the sales order window.
    void anotherWorkstationSavesWhileModifying_data()
    {
        QTest::addColumn<int>("library");
        QTest::addColumn<bool>("salesOrder");
        QTest::newRow("work order, Ordervale") << int(Library::Ordervale) << false;
        QTest::newRow("work order, Millvale") << int(Library::Millvale) << false;
        QTest::newRow("sales order") << int(Library::Ordervale) << true;
    }
    void anotherWorkstationSavesWhileModifying()
    {
        QFETCH(int, library);
        QFETCH(bool, salesOrder);
        QVERIFY(!saved.isEmpty());
        const OrderFamily& family = salesOrder ? salesOrderFamily() : workOrderFamily();
        QString number = saved;
        grantOnly({QStringLiteral("ywgl_xzgd"), QStringLiteral("ywgl_gdedit"), SalesOrderRights::New,
                   SalesOrderRights::Modify});
        if (salesOrder) {
            // A stored, unaudited sales order with the lines of the clerk's work order.
            WorkOrder order = *LoadWorkOrder(*conn, saved);
            order.header.scdh = QStringLiteral("XS-MOD");
            order.header.ddbh.clear();
            order.stored = false;
            order.version = 0;
            QVERIFY(SaveWorkOrder(*conn, order, order.components.first().name, family).ok());
            number = order.header.scdh;
        }
        LibraryFrame own(LibraryProfile::of(Library(library)));
        QString error;
        QVERIFY2(own.InitLibrary(&error), qPrintable(error));
        FrmGongDan f(own, QStringLiteral("2"), number, nullptr,
                     salesOrder ? WorkOrderFormOptions::salesOrders() : WorkOrderFormOptions::workOrdersOf(own));
        f.show();
        f.jcbutton8->click();
        typeInto(f, 14, QStringLiteral("CP-WINDOW"));

        Connection other = inst->openAsSuite(db);
        WorkOrder theirs = *LoadWorkOrder(other, number, family);
        QVERIFY(!theirs.materials.isEmpty());
        theirs.header.khmc = QStringLiteral("另一工作站");
        theirs.materials.removeLast();
        QVERIFY(SaveWorkOrder(other, theirs, theirs.components.first().name, family).ok());

        {
            TestDialogScript script;
            script.message(changedWorkOrderMessage());
            QVERIFY(!f.save());
        }
        const WorkOrder stored = *LoadWorkOrder(*conn, number, family);
        QCOMPARE(stored.header.khmc, QStringLiteral("另一工作站"));
        QVERIFY(stored.header.yjbh != QStringLiteral("CP-WINDOW"));
        QCOMPARE(stored.materials.size(), theirs.materials.size());
        QCOMPARE(stored.version, theirs.version);
        f.close();
        grantOnly({QStringLiteral("ywgl_xzgd"), QStringLiteral("ywgl_gdedit")});
        if (salesOrder)
            QVERIFY(DeleteSalesOrder(*conn, number).ok());
    }

    // Enter moves on from the product boxes and from boxes with a typing rule; the quantity box
    // takes digits and the point only.
    void keyboard_data()
    {
        QTest::addColumn<int>("box");
        QTest::addColumn<int>("next");   // the box that has the focus after Enter
        QTest::newRow("quantity") << 8 << 9;
        QTest::newRow("product name") << 7 << 8;
        QTest::newRow("item length, a typing rule") << 16 << 17;
        QTest::newRow("customer contact: stays") << 4 << 4;
        QTest::newRow("default warehouse, locked") << 54 << 7;
        QTest::newRow("cut length, a typing rule") << 24 << 25;
    }
    void keyboard()
    {
        QFETCH(int, box);
        QFETCH(int, next);
        auto f = open("1");
        QLineEdit* e = f->LrText(box)->textField();
        e->setFocus();
        QTest::keyClick(e, Qt::Key_Return);
        QCOMPARE(f->focusWidget(), f->LrText(next)->textField());
        f->close();
    }

    // Each date box is one stop: Tab or Shift+Tab pressed in it once leaves it, instead of
    // walking its year, month and day.
    void dateBoxesAreOneTabStop_data()
    {
        QTest::addColumn<bool>("delivery");   // 交货日期 (DTPicker2), else 开单日期 (DTPicker1)
        QTest::addColumn<bool>("back");
        QTest::newRow("开单日期, Tab") << false << false;
        QTest::newRow("开单日期, Shift+Tab") << false << true;
        QTest::newRow("交货日期, Tab") << true << false;
        QTest::newRow("交货日期, Shift+Tab") << true << true;
    }
    void dateBoxesAreOneTabStop()
    {
        QFETCH(bool, delivery);
        QFETCH(bool, back);
        auto f = open("1");
        f->show();
        f->activateWindow();
        if (!QTest::qWaitForWindowActive(f.get()))
            qWarning("the window did not become active");
        QDateEdit* date = delivery ? f->DTPicker2 : f->DTPicker1;
        date->setFocus();
        QCoreApplication::processEvents();
        QVERIFY(date->hasFocus());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, back ? Qt::ShiftModifier : Qt::NoModifier);
        QCoreApplication::processEvents();
        QVERIFY2(!date->hasFocus() && !date->isAncestorOf(QApplication::focusWidget()),
                 qPrintable(QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString()));
        f->close();
    }

    // The two price ways are one Tab stop, the chosen one, from either side; an arrow key in it
    // chooses the other way, which is then the stop.
    void priceWaysAreOneStopTheChosenOne()
    {
        auto f = open("1");
        f->show();
        f->activateWindow();
        if (!QTest::qWaitForWindowActive(f.get()))
            qWarning("the window did not become active");
        const auto key = [](Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) {
            QTest::keyClick(QApplication::focusWidget(), k, m);
            QCoreApplication::processEvents();
            return QApplication::focusWidget();
        };
        QVERIFY(f->Option1->isChecked());
        f->Check5->setFocus();   // the last stop before the pair
        QCoreApplication::processEvents();
        QCOMPARE(key(Qt::Key_Tab), f->Option1);
        QCOMPARE(key(Qt::Key_Tab), f->LrText(54)->textField());
        QCOMPARE(key(Qt::Key_Tab, Qt::ShiftModifier), f->Option1);
        QCOMPARE(key(Qt::Key_Tab, Qt::ShiftModifier), f->Check5);
        QCOMPARE(key(Qt::Key_Tab), f->Option1);
        key(Qt::Key_Down);
        QVERIFY(f->Option2->isChecked());
        QCOMPARE(QApplication::focusWidget(), f->Option2);
        QCOMPARE(key(Qt::Key_Tab), f->LrText(54)->textField());
        QCOMPARE(key(Qt::Key_Tab, Qt::ShiftModifier), f->Option2);
        f->close();
    }

    // Mended: in the sales order Tab from 产品分类, after its lookup chose a class, went into the
    // second and third product rows below the frame's sight. It goes on to the next box of the
    // row, and Shift+Tab comes back the same way.
    void salesOrderTabAfterClassLookupGoesOnToTheNextBox()
    {
        auto f = newOrderForm(true);
        lookupFirst(*f, 37);
        QVERIFY(!f->LrText(37)->Text().isEmpty());
        QCOMPARE(f->focusWidget(), f->LrText(37)->textField());   // the lookup gives the focus back
        f->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(f.get()));
        QCOMPARE(QApplication::focusWidget(), f->LrText(37)->textField());
        const auto key = [](Qt::KeyboardModifiers m = Qt::NoModifier) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, m);
            QCoreApplication::processEvents();
            return QApplication::focusWidget();
        };
        for (const int next : {8, 14, 55, 7})
            QCOMPARE(key(), f->LrText(next)->textField());
        for (const int back : {55, 14, 8, 37})
            QCOMPARE(key(Qt::ShiftModifier), f->LrText(back)->textField());
        f->close();
    }

    // Escape is no key of either window: in a box it leaves the window open with what was typed,
    // in a cell editor it drops that cell's edit only.
    void escapeKeepsWhatWasTyped_data()
    {
        QTest::addColumn<bool>("sales");
        QTest::newRow("work order") << false;
        QTest::newRow("sales order") << true;
    }
    void escapeKeepsWhatWasTyped()
    {
        QFETCH(bool, sales);
        const auto made = newOrderForm(sales);
        FrmGongDan& f = *made;
        typeInto(f, 7, QStringLiteral("画册"));
        QTest::keyClick(f.LrText(7)->textField(), Qt::Key_Escape);
        QVERIFY(f.isVisible());
        QCOMPARE(boxText(f, 7), QStringLiteral("画册"));

        WorkOrderGrids& g = f.grids();
        f.SSTab1->setCurrentIndex(1);
        typeRow(g.materials(), g.addMaterialButton(), "003", "M001");
        LineGrid& m = g.materials();
        const int row = m.rows() - 1;
        m.setFocus();
        m.moveTo(row, m.findColumn("013"));
        for (const char ch : {'a', 'b'})
            QTest::keyClick(cellFocus(m), ch);
        QTest::keyClick(cellFocus(m), Qt::Key_Escape);
        QVERIFY(f.isVisible());
        QCOMPARE(m.textMatrix(row, m.findColumn("013")), QString());
        QCOMPARE(m.textMatrix(row, m.findColumn("003")), QStringLiteral("M001"));
        QCOMPARE(boxText(f, 7), QStringLiteral("画册"));
        f.close();
        grantOnly({QStringLiteral("ywgl_xzgd"), QStringLiteral("ywgl_gdedit")});
    }

    // A paper's specification of 20 characters (its size, weight and kind) comes into the
    // paper grid with its code and is shown whole there, in either window.
    void paperGridShowsTheWholeSpecification_data() { escapeKeepsWhatWasTyped_data(); }
    void paperGridShowsTheWholeSpecification()
    {
        QFETCH(bool, sales);
        const QString specification = QStringLiteral("787×1092mm 128g双面铜版纸");
        conn->exec("INSERT INTO Gy_Material (MNumber, MName, model, saleunitname, stopflag) VALUES ('M020', '双铜纸', "
                   "?, '令', 0)",
                   {specification});
        const auto gone = qScopeGuard([this] { conn->exec("DELETE FROM Gy_Material WHERE MNumber = 'M020'"); });
        const auto made = newOrderForm(sales, false);
        FrmGongDan& f = *made;
        WorkOrderGrids& g = f.grids();
        f.SSTab1->setCurrentIndex(1);
        typeRow(g.materials(), g.addMaterialButton(), "003", "M020");
        LineGrid& m = g.materials();
        const int row = m.rows() - 1;
        const int col = m.findColumn("005");
        QCOMPARE(m.textDisplay(row, col), specification);
        QVERIFY2(test::cellShowsItsText(m, row, col),
                 qPrintable(QStringLiteral("it needs %1 px, the column has %2")
                                .arg(test::cellTextNeeds(m, row, col))
                                .arg(test::cellRoom(m, col))));
        f.close();
        grantOnly({QStringLiteral("ywgl_xzgd"), QStringLiteral("ywgl_gdedit")});
    }

    // Millvale's work order window beside Ordervale's: the same controls, without the prices in
    // sight, the maker and date on the window, a note of 500 characters, an open product class and
    // a keyboard order that starts with the strip and the header (Enter moves on there).
    void windowOfEachLibrary_data() { buttonsOfBothLibraries_data(); }
    void windowOfEachLibrary()
    {
        QFETCH(int, library);
        const Library lib = Library(library);
        const bool millvale = lib == Library::Millvale;
        LibraryFrame own(LibraryProfile::of(lib));
        QString error;
        QVERIFY2(own.InitLibrary(&error), qPrintable(error));
        FrmGongDan f(own, QStringLiteral("1"), QString(), nullptr, WorkOrderFormOptions::workOrdersOf(own));
        f.show();
        f.activateWindow();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        if (!QTest::qWaitForWindowActive(&f))
            qWarning("the window did not become active");
        QCOMPARE(f.objectName(), millvale ? QStringLiteral("frmGongDana") : QStringLiteral("frmGongDan"));
        QCOMPARE(f.windowTitle(), QStringLiteral("工单管理"));
        QCOMPARE(f.size(),
                 millvale ? QSize(twipsToPixels(13410), twipsToPixels(9555))
                          : QSize(twipsToPixels(13305), twipsToPixels(10065)));
        // The prices and their modes: seen in Ordervale only.
        for (int i : {27, 28, 29, 30, 31, 35, 36, 38, 39, 40})
            QCOMPARE(f.LrText(i)->isVisible(), !millvale);
        QCOMPARE(f.Option1->isVisible(), !millvale);
        QCOMPARE(f.Option2->isVisible(), !millvale);
        // The maker and the date are seen in both, inside the window.
        for (int i : {32, 33}) {
            QVERIFY(f.LrText(i)->isVisible());
            QVERIFY(f.rect().contains(QRect(f.LrText(i)->mapTo(&f, QPoint(0, 0)), f.LrText(i)->size())));
            QVERIFY(f.LrText(i)->Locked());
            QCOMPARE(f.LrText(i)->width(), twipsToPixels(1575));   // the window's given width
        }
        QCOMPARE(f.LrText(15)->MaxLength(), millvale ? 500 : 280);
        QCOMPARE(f.LrText(37)->Locked(), !millvale);
        QCOMPARE(f.CzxsGridd->height(), twipsToPixels(millvale ? 2535 : 2055));
        test::keepShot(f, QStringLiteral("work_order_window_%1").arg(libraryTag(lib)));

        // Tab from the first stop; Enter from the strip and the header in Millvale only.
        const QList<QWidget*> millvaleStart = {f.Check5,    f.Command20, f.Check8,    f.Check9,
                                               f.Check10,   f.jcbutton5, f.jcbutton7, f.jcbutton6,
                                               f.jcbutton3, f.jcbutton2, f.jcbutton1, f.Combo(4)};
        if (millvale) {
            f.Check5->setFocus();
            for (int k = 1; k < millvaleStart.size(); ++k) {   // 修改 is disabled for a new order
                QTest::keyClick(f.focusWidget(), Qt::Key_Tab);
                QCOMPARE(f.focusWidget(), millvaleStart.at(k));
            }
            QTest::keyClick(f.focusWidget(), Qt::Key_Tab);   // box 0 disabled: box 1
            QCOMPARE(f.focusWidget(), f.LrText(1)->textField());
        }
        f.LrText(4)->textField()->setFocus();
        QTest::keyClick(f.LrText(4)->textField(), Qt::Key_Return);
        QCOMPARE(f.focusWidget(), millvale ? f.LrText(5)->textField() : f.LrText(4)->textField());
        f.Check8->setFocus();
        QTest::keyClick(f.Check8, Qt::Key_Return);
        QCOMPARE(f.focusWidget(), millvale ? static_cast<QWidget*>(f.Check9) : f.Check8);
        // The product name: Enter moves on in Ordervale only; box 33 and 32 are the last stops.
        f.LrText(7)->textField()->setFocus();
        QTest::keyClick(f.LrText(7)->textField(), Qt::Key_Return);
        QCOMPARE(f.focusWidget(), millvale ? f.LrText(7)->textField() : f.LrText(8)->textField());
        if (millvale) {
            f.LrText(33)->textField()->setFocus();
            QTest::keyClick(f.LrText(33)->textField(), Qt::Key_Tab);
            QCOMPARE(f.focusWidget(), f.LrText(32)->textField());
        }
        f.close();
    }

    // The save's refusals shown by the window, with the box that gets the focus.
    void saveRefusals_data()
    {
        QTest::addColumn<int>("box");   // box typed into after the complete header; -1 none
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("reprint");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("focus");   // box with the focus afterwards; -1 not checked
        QTest::newRow("quantity empty") << 8 << "" << false << "印件数量不能为空" << 8;
        QTest::newRow("quantity zero") << 8 << "0.00" << false << "印件数量不能为零" << 8;
        QTest::newRow("name blank") << 7 << "  " << false << "印件名称不能为空" << 7;
        QTest::newRow("reprint without source") << -1 << "" << true << " 选择 [ 重印 ] 时, 被调用单号 不能为空" << -1;
    }
    void saveRefusals()
    {
        QFETCH(int, box);
        QFETCH(QString, text);
        QFETCH(bool, reprint);
        QFETCH(QString, message);
        QFETCH(int, focus);
        auto f = open("1");
        const QString number = boxText(*f, 0);
        lookupFirst(*f, 3);
        lookupFirst(*f, 37);
        lookupFirst(*f, 9);
        lookupFirst(*f, 54);
        typeInto(*f, 7, QStringLiteral("名片"));
        typeInto(*f, 8, QStringLiteral("10"));
        if (box >= 0)
            typeInto(*f, box, text);
        f->Check9->setChecked(reprint);
        {
            TestDialogScript script;
            script.message(message);
            f->jcbutton3->click();
        }
        if (focus >= 0)
            QCOMPARE(f->focusWidget(), f->LrText(focus)->textField());
        QCOMPARE(count(*conn, "SELECT COUNT(*) FROM YW_printGD WHERE scdh = ?", number), 0);
    }

    // The component commands: a taken name, the last component, rename and delete with their
    // lines; the stored rows follow at once.
    void componentCommands()
    {
        auto f = open("1");
        const QString number = boxText(*f, 0);
        TestDialogScript script;
        script.message("唯一部件名称,不允许删除!");
        f->Command6->click();
        f->Text1->setText(QStringLiteral(" 印件 "));
        script.message("该部件已存在,不能重复!");
        f->Command1->click();
        f->Text1->setText(QStringLiteral("插页"));
        f->Command1->click();
        clickComponent(*f, 1);
        WorkOrderGrids& g = f->grids();
        f->SSTab1->setCurrentIndex(2);
        typeRow(g.steps(), g.addStepButton(), "003", "P02");
        clickComponent(*f, 0);
        typeRow(g.steps(), g.addStepButton(), "003", "P01");
        clickComponent(*f, 1);
        f->Text1->setText(QStringLiteral("内页"));
        f->Command7->click();
        QCOMPARE(components(*f), (QStringList {"印件", "内页"}));
        QCOMPARE(g.stepLines().first().value("002"), QStringLiteral("内页"));
        QCOMPARE(count(*conn, "SELECT COUNT(*) FROM YW_printBJ WHERE scdh = ? AND bjname = '内页'", number), 1);
        script.message("请确认是否删除?", kAnswerCancel).message("请确认是否删除?", kAnswerOk);
        f->Command6->click();
        QCOMPARE(components(*f).size(), 2);
        f->Command6->click();
        QCOMPARE(components(*f), QStringList {"印件"});
        QCOMPARE(f->currentComponent(), QStringLiteral("印件"));
        QCOMPARE(g.stepLines().size(), 1);
        QCOMPARE(g.stepLines().first().value("001"), QStringLiteral("1"));
        QCOMPARE(count(*conn, "SELECT COUNT(*) FROM YW_printBJ WHERE scdh = ?", number), 1);
    }

    // The quantity box takes the point its key filter lets through, also as the first character.
    void quantityTakesPoint()
    {
        auto f = open("1");
        f->Option2->click();   // the unit price is typed, the total follows
        typeInto(*f, 29, QStringLiteral("10"));
        typeInto(*f, 8, QStringLiteral(".5"));
        QCOMPARE(boxText(*f, 8), QStringLiteral(".5"));
        QCOMPARE(boxText(*f, 31), QStringLiteral("5.00"));
        typeInto(*f, 8, QStringLiteral("2.5"));
        QCOMPARE(boxText(*f, 31), QStringLiteral("25.00"));
        f->close();
    }

    // A program write that leaves a box's text as it was recalculates nothing: a new work order
    // started over keeps its empty total, and a stored work order whose total was typed over its
    // fees shows its total and unit price as stored.
    void writesOfTheSameText()
    {
        {
            auto f = open("1");
            f->jcbutton1->click();
            QCOMPARE(boxText(*f, 31), QString());
            QCOMPARE(boxText(*f, 29), QString());
            f->close();
        }
        WorkOrder wo = NewWorkOrder(*conn, QDate::currentDate(), QStringLiteral("张三"));
        wo.header.yjsl = 1000;
        wo.header.sjf = 100;
        wo.header.yszj = 120;
        wo.header.ysdj = 0.12;
        wo.header.jgfs = 1;
        QVERIFY(SaveWorkOrder(*conn, wo, wo.components.first().name).ok());
        auto g = open("2", wo.header.scdh);
        QCOMPARE(boxText(*g, 35), QStringLiteral("100"));
        QCOMPARE(boxText(*g, 31), QStringLiteral("120"));
        QCOMPARE(boxText(*g, 29), QStringLiteral("0.120"));
        g->close();
    }

    // Stored bytes that are no picture, in a reopened work order and in a chosen print format:
    // the platform's error in the library's message box, the picture left empty, the rest shown.
    void storedBytesThatAreNoPicture()
    {
        const QByteArray junk("no picture at all");
        WorkOrder wo = NewWorkOrder(*conn, QDate::currentDate(), QStringLiteral("张三"));
        wo.header.yjsl = 500;
        QVERIFY(SaveWorkOrder(*conn, wo, wo.components.first().name).ok());
        conn->exec("UPDATE YW_printGD SET lbt = ? WHERE scdh = ?", {junk, wo.header.scdh});
        conn->exec("UPDATE YW_printGDBJ SET lbt = ? WHERE scdh = ?", {junk, wo.header.scdh});
        {
            TestDialogScript script;
            script.message(QStringLiteral("481 图片无效"));
            auto f = open("2", wo.header.scdh);
            QCOMPARE(script.log().first().text, QStringLiteral("481 图片无效"));
            QCOMPARE(script.log().first().icon, 1);
            QVERIFY(f->Image1->pixmap().isNull());
            QCOMPARE(boxText(*f, 8), QStringLiteral("500"));
            f->close();
        }
        conn->exec("INSERT INTO GY_printVersion (NameID, YinJianVerName, YinJianSizeX, YinJianSizeY, YinJianKZT) "
                   "VALUES ('S99', '坏图规格', 100, 200, ?)",
                   {junk});
        auto f = open("1");
        {
            TestDialogScript script;
            script.form<FrmYJGGXZ>([](FrmYJGGXZ& d) {
                d.CzxsGrid.setRow(d.CzxsGrid.rows() - 1);
                d.Choose();
            });
            script.message(QStringLiteral("481 图片无效"));
            f->Command5->click();
            QCOMPARE(script.log().last().text, QStringLiteral("481 图片无效"));
        }
        QCOMPARE(boxText(*f, 16), QStringLiteral("100"));
        QVERIFY(f->Image2->pixmap().isNull());
        f->close();
        conn->exec("DELETE FROM GY_printVersion WHERE NameID = 'S99'");
    }

    // The buttons beside 被调用单号 and 订单号, the customer's 新增 and 新增纸张 work alike in the
    // window of both libraries: each opens its picker or card and fills its box; 新增纸张 opens the
    // opening library's own material card for a new material, takes nothing back into the window,
    // and the material saved there is at once the material grid's to take.
    void buttonsOfBothLibraries_data()
    {
        QTest::addColumn<int>("library");
        QTest::newRow("Ordervale") << int(Library::Ordervale);
        QTest::newRow("Millvale") << int(Library::Millvale);
    }
    void buttonsOfBothLibraries()
    {
        QFETCH(int, library);
        const Library lib = Library(library);
        std::unique_ptr<LibraryFrame> own;
        LibraryFrame* lf = frame.get();
        if (lib != Library::Ordervale) {
            own = std::make_unique<LibraryFrame>(LibraryProfile::of(lib));
            QString error;
            QVERIFY2(own->InitLibrary(&error), qPrintable(error));
            lf = own.get();
        } else {
            // As the business library sets itself up: its kind-2 lookups (the delivery note's
            // cells) open the pick list, which hands its pick on only in the delivery note's mode.
            frame->setOwnLookupWindow([this](const QString&, HandOver& h) { return WorkOrderPickLookup(*frame, h); });
        }
        const QString tag = QString::number(library);
        // An audited work order to copy from and an audited sales order to import.
        WorkOrder source = NewWorkOrder(*conn, QDate::currentDate(), QStringLiteral("张三"));
        source.header.yjmc = QStringLiteral("旧画册") + tag;
        QVERIFY(SaveWorkOrder(*conn, source, source.components.first().name).ok());
        conn->exec("UPDATE YW_printGD SET Checker = '审核人' WHERE scdh = ?", {source.header.scdh});
        const QString order = QStringLiteral("XSDD20390100") + tag.rightJustified(2, QLatin1Char('0'));
        conn->exec(
            "INSERT INTO YW_xsdd (scdh, kdrq, khmc, yjmc, yjsl, Checker) VALUES (?, ?, '华光书局', '宣传册', 10, "
            "'审核人')",
            {order, QDateTime(QDate::currentDate(), QTime(0, 0))});
        grantOnly({QStringLiteral("ywgl_xzgd"), QStringLiteral("ywgl_gdedit"), QStringLiteral("ywgl_Customer_Edit")});

        auto f = std::make_unique<FrmGongDan>(*lf, QStringLiteral("1"), QString());
        f->show();
        const auto pickRow = [](const QString& title, const QString& number) {
            return [title, number](OrderPicker& p) {
                QCOMPARE(p.windowTitle(), title);
                p.clearConditions();
                p.runKey(QStringLiteral("cx"));
                const int row = p.CzxsGrid->findRow(number, p.CzxsGrid->findColumn(QStringLiteral("001")));
                QVERIFY(row >= p.CzxsGrid->fixedRows());
                p.CzxsGrid->setRow(row);
                QVERIFY(p.pick());
            };
        };
        {
            TestDialogScript script;
            script.form<OrderPicker>(pickRow(QStringLiteral("工程单查询"), source.header.scdh));
            f->lookupButton(2)->click();
        }
        QCOMPARE(boxText(*f, 2), source.header.scdh);
        {
            TestDialogScript script;
            script.form<OrderPicker>(pickRow(QStringLiteral("选择销售订单"), order));
            f->lookupButton(13)->click();
        }
        QCOMPARE(boxText(*f, 13), order);
        {
            TestDialogScript script;
            script.form<Gy_Customer>([](Gy_Customer& card) { card.reject(); });
            f->Command18->click();
        }
        // 新增纸张: no right is asked for; the card of the window's library opens for a new material.
        const QString paper = QStringLiteral("ZP") + tag;
        QStringList boxesBefore;
        for (int i = 0; i <= 55; ++i)
            boxesBefore << (f->LrText(i) ? boxText(*f, i) : QString());
        const QVector<GridLine> materialsBefore = f->grids().materialLines();
        {
            bool opened = false;
            TestDialogScript script;
            script
                .form<Gy_MaterialSet>([&](Gy_MaterialSet& card) {
                    opened = true;
                    QCOMPARE(card.MaterialEditMode, QStringLiteral("1"));
                    QCOMPARE(card.options().editRight, MaterialCardOptions::forLibrary(lib).editRight);
                    QCOMPARE(card.options().saleNeedsCustomer, lib == Library::Millvale);
                    QVERIFY(!card.options().changesMaterials);
                    QVERIFY(card.card.text(0).isEmpty());
                    typeCardBox(card, 0, paper);
                    typeCardBox(card, 1, QStringLiteral("特种纸") + tag);
                    typeCardBox(card, 2, QStringLiteral("787*1092"));
                    typeCardBox(card, 3, QStringLiteral("U1"));
                    typeCardBox(card, 11, QStringLiteral("0201"));
                    typeCardBox(card, 12, QStringLiteral("01"));
                    test::keepShot(card, QStringLiteral("work_order_paper_card_%1").arg(libraryTag(lib)));
                    card.key(QStringLiteral("bc"))->trigger();
                    QVERIFY(card.card.text(0).isEmpty());   // ready for the next new material
                    card.close();
                })
                .message(QStringLiteral("保存成功!"));
            f->Command17->click();
            QVERIFY(opened);
        }
        QCOMPARE(conn->scalar("SELECT MName FROM Gy_Material WHERE MNumber = ?", {paper}).toString(),
                 QStringLiteral("特种纸") + tag);
        for (int i = 0; i <= 55; ++i)
            QCOMPARE(f->LrText(i) ? boxText(*f, i) : QString(), boxesBefore.at(i));
        QCOMPARE(f->grids().materialLines(), materialsBefore);
        WorkOrderGrids& g = f->grids();
        f->SSTab1->setCurrentIndex(1);
        typeRow(g.materials(), g.addMaterialButton(), "003", paper);
        QCOMPARE(g.materialLines().size(), materialsBefore.size() + 1);
        QCOMPARE(g.materialLines().last().value("003"), paper);
        QCOMPARE(g.materialLines().last().value("004"), QStringLiteral("特种纸") + tag);
        f->SSTab1->setCurrentIndex(0);
        // The picture of the window with the two numbers chosen.
        test::keepShot(*f, QStringLiteral("work_order_buttons_%1").arg(libraryTag(lib)));
        f->close();
        grantOnly({QStringLiteral("ywgl_xzgd"), QStringLiteral("ywgl_gdedit")});
        if (lib == Library::Ordervale)
            frame->setOwnLookupWindow({});
    }

    // Where the boxes' base data is missing, the window says which: once when a new work order
    // opens, and at the button of the box that needs it instead of an empty list.
    void missingBaseData()
    {
        conn->exec("UPDATE Kf_InvSort SET InvSortCode = '0901' WHERE InvSortCode = '0201'");
        const QString classes = QStringLiteral("还没有产品分类: 请先在 物料分类设置 中建立编码以\"02\"开头的分类。");
        std::unique_ptr<FrmGongDan> f;
        {
            TestDialogScript script;
            script.message(QStringLiteral("工单要用的基础资料还没有建立:\r\n") + classes);
            f = std::make_unique<FrmGongDan>(*frame, QStringLiteral("1"), QString());
        }
        f->show();
        {
            TestDialogScript script;
            script.message(classes);
            f->lookupButton(37)->click();
        }
        QCOMPARE(boxText(*f, 37), QString());
        f->close();
        conn->exec("UPDATE Kf_InvSort SET InvSortCode = '0201' WHERE InvSortCode = '0901'");
        // Nothing missing: no message.
        const QStringList none = MissingWorkOrderBaseData(*conn);
        QVERIFY2(none.isEmpty(), qPrintable(none.join('|')));
        // The default warehouse's box needs a warehouse to choose from.
        {
            Transaction tx(*conn);
            conn->exec("DELETE FROM Gy_Warehouse");
            QCOMPARE(MissingWorkOrderBaseData(*conn, {54}),
                     QStringList {QStringLiteral("还没有仓库: 请先在 仓库档案设置 中建立产品的默认仓库。")});
        }
        QCOMPARE(MissingWorkOrderBaseData(*conn, {54}), QStringList());
    }

    // 新工单 keeps an unsaved number and starts over; closing a never-saved work order removes
    // its reservation and component rows; prints need a stored work order.
    void newAndClosing()
    {
        auto f = open("1");
        const QString number = boxText(*f, 0);
        typeInto(*f, 7, QStringLiteral("海报"));
        f->Text1->setText(QStringLiteral("封底"));
        f->Command1->click();
        clickComponent(*f, 1);
        {
            TestDialogScript script;
            script.message("请先保存工单，然后预览打印!");
            f->jcbutton6->click();
        }
        // 新增 without the customer right: the refusal, then the window's own word.
        {
            TestDialogScript script;
            script.message(QString()).message("没有使用此功能的权限!");
            f->Command18->click();
        }
        // 保存格式 stores the material grid's widths.
        LineGrid& m = f->grids().materials();
        const int col = m.findColumn("004");
        const auto stored = [this] {
            return conn->scalar("SELECT ColWidth FROM xt_grid WHERE Grid_Code = 'Gy_UnitConver' AND ColIndex = '004'")
                .toInt();
        };
        const int before = stored();
        m.setColWidth(col, m.colWidth(col) + 600);
        f->Command15->click();
        QVERIFY(stored() > before);
        f->jcbutton1->click();
        QCOMPARE(boxText(*f, 0), number);
        QCOMPARE(boxText(*f, 7), QString());
        QCOMPARE(components(*f), QStringList {"印件"});
        QCOMPARE(count(*conn, "SELECT COUNT(*) FROM YW_printBJ WHERE scdh = ?", number), 1);
        f->close();
        QCOMPARE(count(*conn, "SELECT COUNT(*) FROM JL_OtherPonderInfo WHERE TheCode = ?", number), 0);
        QCOMPARE(count(*conn, "SELECT COUNT(*) FROM YW_printBJ WHERE scdh = ?", number), 0);
        QCOMPARE(count(*conn, "SELECT COUNT(*) FROM YW_printGDBJ WHERE scdh = ?", number), 0);
        // No later number was taken meanwhile: the next new work order shows the number again.
        {
            auto next = open("1");
            QCOMPARE(boxText(*next, 0), number);
            next->close();
        }

        // 新工单 on a shown work order reserves a new number.
        auto shown = open("2", saved);
        shown->jcbutton1->click();
        QVERIFY(boxText(*shown, 0) != saved);
        QCOMPARE(shown->openMode(), QStringLiteral("1"));
        QVERIFY(shown->jcbutton3->isEnabled() && !shown->jcbutton8->isEnabled());
        shown->close();
    }

    // The sales order window: the work order window on the sales order's tables, with its own
    // caption, strip, rights and save message; printing waits for the first save; an audited
    // order is not modified.
    // Each window of the family in its own words: the header frame, the number and date
    // captions, the message for an order that is not stored; the sales order window keeps
    // 被调用单号, 订 单 号, 默认仓库 and 重印 / 补印 out of sight (the load and the save fill
    // them).
    void ownWords_data()
    {
        QTest::addColumn<bool>("sales");
        QTest::addColumn<QString>("frameTitle");
        QTest::addColumn<QStringList>("captions");
        QTest::addColumn<QString>("missing");
        QTest::addColumn<bool>("loadOnlyShown");
        QTest::newRow("work order") << false << QStringLiteral("生产单信息")
                                    << QStringList {QStringLiteral("工单编号:"), QStringLiteral("开单日期:")}
                                    << QStringLiteral("可能原因：\r\n①该工单不存在。\r\n②该工单已被删除。") << true;
        QTest::newRow("sales order") << true << QStringLiteral("订单信息")
                                     << QStringList {QStringLiteral("订单编号:"), QStringLiteral("订单日期:")}
                                     << QStringLiteral("可能原因：\r\n①该订单不存在。\r\n②该订单已被删除。") << false;
    }
    void ownWords()
    {
        QFETCH(bool, sales);
        QFETCH(QString, frameTitle);
        QFETCH(QStringList, captions);
        QFETCH(QString, missing);
        QFETCH(bool, loadOnlyShown);
        TestDialogScript script;
        script.message(missing);
        auto f = std::make_unique<FrmGongDan>(*frame, QStringLiteral("2"), QStringLiteral("NONE"), nullptr,
                                              sales ? WorkOrderFormOptions::salesOrders()
                                                    : WorkOrderFormOptions::workOrders());
        f->show();
        QVERIFY2(script.finished(), qPrintable(script.report()));
        QStringList frames, shown;
        for (const QGroupBox* g : f->findChildren<QGroupBox*>())
            frames << g->title();
        for (const QLabel* l : f->findChildren<QLabel*>())
            if (l->isVisibleTo(f.get()))
                shown << l->text();
        QVERIFY2(frames.contains(frameTitle), qPrintable(frames.join(QLatin1Char(' '))));
        QVERIFY(frames.contains(QStringLiteral("产品信息")));
        for (const QString& c : captions)
            QVERIFY2(shown.contains(c), qPrintable(c));
        for (const char* c : {"被调用单号:", "订 单 号:", "默认仓库:"})
            QCOMPARE(shown.contains(QString::fromUtf8(c)), loadOnlyShown);
        for (int box : {2, 13, 54}) {
            QCOMPARE(f->LrText(box)->isVisibleTo(f.get()), loadOnlyShown);
            QCOMPARE(f->lookupButton(box)->isVisibleTo(f.get()), loadOnlyShown);
        }
        QCOMPARE(f->Check9->isVisibleTo(f.get()), loadOnlyShown);
        QCOMPARE(f->Check10->isVisibleTo(f.get()), loadOnlyShown);
        QVERIFY(f->Check5->isVisibleTo(f.get()) && f->Check8->isVisibleTo(f.get()));
    }

    // The size of a product on the delivery note from its length, width and height.
    void productSize_data()
    {
        QTest::addColumn<QStringList>("lwh");
        QTest::addColumn<QString>("size");
        const QString x(QChar(0x00D7));
        QTest::newRow("three sides") << QStringList {"300", "200", "50"} << "300" + x + "200" + x + "50";
        QTest::newRow("no height") << QStringList {"300", "200", "0"} << "300" + x + "200";
        QTest::newRow("length alone") << QStringList {"300", "0", "0"} << "300" + x + " 0 " + x + "0";
        QTest::newRow("length, empty sides") << QStringList {"300", "", ""} << "300" + x + " 0 " + x;
        QTest::newRow("height without width") << QStringList {"300", "0", "50"} << QString();
        QTest::newRow("no length") << QStringList {"0", "200", "50"} << QString();
    }
    void productSize()
    {
        QFETCH(QStringList, lwh);
        QFETCH(QString, size);
        QCOMPARE(productSizeText(lwh.at(0), lwh.at(1), lwh.at(2)), size);
    }

    // The delivery details of an order from its stored header: three product rows (the second
    // named without a quantity, the third with a quantity and no name), the order's one price on
    // the named rows, a row's amount when its quantity or price box is left, letters kept out of
    // the quantities; printed as the six-line delivery note and as the logistics note.
    void deliveryNoteOfAnOrder()
    {
        conn->exec("DELETE FROM YW_printGD WHERE scdh = 'GDSEND1'");
        conn->exec(
            "INSERT INTO YW_printGD (scdh, khmc, shdz, lxdh, khry, jhrq, yjmc, yjdw, yjsl, yjc, yjk, yjg, ysdj, "
            "yjmca, yjdwa, yjdwb, yjslb, yjca, yjka, ddbh) VALUES ('GDSEND1', ?, ?, '020-8888', ?, '2026-06-01', "
            "?, ?, 3, 300, 200, 50, 2.5, ?, ?, ?, 4, 300, 200, 'XSDD2026060001')",
            {QStringLiteral("华光书局"), QStringLiteral("广州市中山路1号"), QStringLiteral("李经理"),
             QStringLiteral("企业画册"), QStringLiteral("本"), QStringLiteral("台历"), QStringLiteral("本"),
             QStringLiteral("张")});
        WorkOrderDeliveryNote d(*frame, QStringLiteral("YW_printGD"), QStringLiteral("GDSEND1"));
        d.show();
        d.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&d));
        const QList<QPair<int, QString>> filled = {
            {0, QStringLiteral("华光书局")},
            {1, QStringLiteral("广州市中山路1号")},
            {2, "GDSEND1"},
            {4, "020-8888"},
            {6, QStringLiteral("李经理")},
            {5, QStringLiteral("企业画册")},
            {8, QStringLiteral("本")},
            {9, "3"},
            {10, "2.5"},
            {15, QStringLiteral("台历")},
            {20, QString()},
            {19, "2.5"},
            {16, QString()},
            {25, "4"},
            {26, QStringLiteral("张")},
            {24, QString()},
            {11, QString()},
        };
        for (const auto& [box, text] : filled)
            QCOMPARE(d.text(box), text);
        QCOMPARE(d.text(7), QStringLiteral("300") + QChar(0x00D7) + "200" + QChar(0x00D7) + "50");
        QCOMPARE(d.text(22), QStringLiteral("300") + QChar(0x00D7) + "200");
        QCOMPARE(d.deliveryDate()->text(), QStringLiteral("2026-06-01"));
        QVERIFY(!d.box(2)->isEnabled() && !d.box(11)->isEnabled() && !d.deliveryDate()->isEnabled());
        // The captions of the three product rows, each numbered by its row.
        QStringList captions;
        for (const QLabel* l : d.findChildren<QLabel*>())
            captions << l->text();
        for (const char* word : {"名称", "规格", "单位", "数量", "单价", "合计"})
            for (int row = 1; row <= 3; ++row) {
                const QString caption = QString::fromUtf8(word) + QString::number(row) + QStringLiteral("：");
                QVERIFY2(captions.contains(caption), qPrintable(caption));
            }

        // Letters do not reach a quantity; leaving it gives the row's amount.
        d.box(9)->setFocus();
        d.box(9)->selectAll();
        QTest::keyClicks(d.box(9), QStringLiteral("3a"));
        QCOMPARE(d.text(9), QStringLiteral("3"));
        // Nor digits of another script, which the amount would read as 0; a full-width digit
        // goes in as the digit it is.
        for (const QString& key : {QStringLiteral("٣"), QStringLiteral("𝟏")})
            QTest::sendKeyEvent(QTest::Click, d.box(9), Qt::Key_unknown, key, Qt::NoModifier);
        QCOMPARE(d.text(9), QStringLiteral("3"));
        QTest::sendKeyEvent(QTest::Click, d.box(9), Qt::Key_unknown, QStringLiteral("１"), Qt::NoModifier);
        QCOMPARE(d.text(9), QStringLiteral("31"));
        QTest::keyClick(d.box(9), Qt::Key_Backspace);
        QCOMPARE(d.text(9), QStringLiteral("3"));
        QTest::keyClick(d.box(9), Qt::Key_Return);
        QCOMPARE(d.text(11), QStringLiteral("7.5"));
        d.RecalcRow(1);
        QCOMPARE(d.text(18), QStringLiteral("0"));
        d.setText(25, QString());
        d.RecalcRow(2);
        QCOMPARE(d.text(23), QString());

        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("work-order-delivery-note.pdf"));
        QCOMPARE(test::previewToPdf([&] { d.printNoteButton()->click(); }, pdf), QStringLiteral("送货单预览"));
        const QString note = printtest::pdfText(pdf).simplified();
        for (const QString& expected : {QStringLiteral("华光书局"), QStringLiteral("企业画册"), QStringLiteral("台历"),
                                        QStringLiteral("7.5"), QStringLiteral("XSDD2026060001")})
            QVERIFY2(note.contains(expected), qPrintable(expected + QLatin1Char(' ') + note));
        // The work order stands on the lines, not as the number of a delivery note none was made of.
        QCOMPARE(note.count(QStringLiteral("GDSEND1")), 2);

        const QString logistics = dir.filePath(QStringLiteral("work-order-logistics.pdf"));
        d.setLogisticsPdfPath(logistics);
        d.setText(12, QStringLiteral("赵六"));
        overrideInstalledPrinters({});
        TestDialogScript said;
        said.message(QStringLiteral("没有默认打印机,物流单已保存为:"));
        d.printLogisticsButton()->click();
        QVERIFY2(said.finished(), qPrintable(said.report()));
        clearInstalledPrinters();
        const QString sheet = printtest::pdfText(logistics).simplified();
        for (const QString& expected : {QStringLiteral("赵六"), QStringLiteral("华光书局"), QStringLiteral("台历")})
            QVERIFY2(sheet.contains(expected), qPrintable(expected + QLatin1Char(' ') + sheet));
        if (const QString keep = test::screenshotDir(); !keep.isEmpty()) {
            test::keepShot(d, QStringLiteral("work-order-delivery-note"));
            for (const QString& file : {pdf, logistics}) {
                const QString kept = QDir(keep).filePath(QFileInfo(file).fileName());
                QFile::remove(kept);
                QFile::copy(file, kept);
            }
        }
    }

    // The delivery note by the keyboard: Tab runs once through its controls in the design's order,
    // the lookup buttons and the two remarks among them (Tab in a remark moves on), and comes back.
    void deliveryNoteTabOrder()
    {
        WorkOrderDeliveryNote d(*frame, QStringLiteral("YW_printGD"), QStringLiteral("GDSEND1"));
        d.show();
        d.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&d));
        const auto name = [&d](QWidget* w) {
            for (int i = 0; i < 28; ++i)
                if (w == d.findChild<QWidget*>(QStringLiteral("Text1_%1").arg(i)))
                    return QString::number(i);
            return w->objectName();
        };
        d.findChild<QWidget*>(QStringLiteral("Text1_6"))->setFocus();
        QStringList tabbed {name(QApplication::focusWidget())};
        for (int k = 0; k < 29; ++k) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            tabbed << name(QApplication::focusWidget());
        }
        QCOMPARE(tabbed,
                 (QStringList {"6",      "4",        "3",        "0",        "1",      "5",  "7",          "8",
                               "9",      "10",       "Command1", "Command2", "12",     "13", "Kvcommandd", "Kvcommanda",
                               "Text14", "Command3", "15",       "16",       "Text17", "19", "20",         "21",
                               "22",     "24",       "25",       "26",       "27",     "6"}));
    }

    // Both windows open the delivery details of their stored order (the button stays out of
    // sight); an order not stored yet is said.
    void deliveryNoteFromBothWindows_data()
    {
        QTest::addColumn<bool>("sales");
        QTest::addColumn<QString>("unsaved");
        QTest::newRow("work order") << false << QStringLiteral("请先保存工单，然后生成送货单!");
        QTest::newRow("sales order") << true << QStringLiteral("请先保存订单，然后生成送货单!");
    }
    void deliveryNoteFromBothWindows()
    {
        QFETCH(bool, sales);
        QFETCH(QString, unsaved);
        grantOnly({QStringLiteral("ywgl_xzgd"), QStringLiteral("ywgl_gdedit"), SalesOrderRights::New,
                   SalesOrderRights::Modify});
        const WorkOrderFormOptions options =
            sales ? WorkOrderFormOptions::salesOrders() : WorkOrderFormOptions::workOrders();
        const QString table = options.family->header;
        conn->exec(QStringLiteral("DELETE FROM %1 WHERE scdh = 'SEND2'").arg(table));
        conn->exec(
            QStringLiteral("INSERT INTO %1 (scdh, khmc, yjmc, yjsl, ysdj) VALUES ('SEND2', ?, ?, 5, 2)").arg(table),
            {QStringLiteral("新华书店"), QStringLiteral("宣传单")});
        {
            auto f = std::make_unique<FrmGongDan>(*frame, QStringLiteral("1"), QString(), nullptr, options);
            f->show();
            QVERIFY(f->jcbutton4->isHidden());
            TestDialogScript script;
            script.message(unsaved);
            f->jcbutton4->click();
            QVERIFY2(script.finished(), qPrintable(script.report()));
            f->close();
        }
        auto f = std::make_unique<FrmGongDan>(*frame, QStringLiteral("2"), QStringLiteral("SEND2"), nullptr, options);
        f->show();
        TestDialogScript script;
        script.form<WorkOrderDeliveryNote>([&](WorkOrderDeliveryNote& d) {
            QCOMPARE(d.text(2), QStringLiteral("SEND2"));
            QCOMPARE(d.text(0), QStringLiteral("新华书店"));
            QCOMPARE(d.text(5), QStringLiteral("宣传单"));
            QCOMPARE(d.text(9), QStringLiteral("5"));
            d.close();
        });
        f->jcbutton4->click();
        QVERIFY2(script.finished(), qPrintable(script.report()));
        f->close();
        grantOnly({QStringLiteral("ywgl_xzgd"), QStringLiteral("ywgl_gdedit")});
    }

    void salesOrderWindow()
    {
        grantOnly({SalesOrderRights::New, SalesOrderRights::Modify});
        const auto openSales = [&](const QString& mode, const QString& number) {
            auto f = std::make_unique<FrmGongDan>(*frame, mode, number, nullptr, WorkOrderFormOptions::salesOrders());
            f->show();
            f->activateWindow();
            if (!QTest::qWaitForWindowActive(f.get()))
                qWarning("the window did not become active");
            return f;
        };
        auto f = openSales(QStringLiteral("1"), QString());
        QCOMPARE(f->windowTitle(), QStringLiteral("销售订单"));
        QCOMPARE(f->objectName(), QStringLiteral("frmXSDD"));
        const QString number = boxText(*f, 0);
        QVERIFY(number.startsWith(QStringLiteral("XSDD")));
        QCOMPARE(count(*conn, "SELECT COUNT(*) FROM JL_OtherPonderInfoxsdd WHERE TheCode = ?", number), 1);
        QVERIFY(f->jcbutton2->isHidden() && f->Command20->isHidden() && f->jcbutton7->isHidden());
        QCOMPARE(f->jcbutton1->text(), QStringLiteral("新增订单"));
        QCOMPARE(f->jcbutton6->text(), QStringLiteral("打印"));
        {
            TestDialogScript script;
            script.message(QStringLiteral("请先保存订单，然后预览打印!"));
            f->jcbutton6->click();
        }
        lookupFirst(*f, 3);
        lookupFirst(*f, 37);
        lookupFirst(*f, 9);
        typeInto(*f, 7, QStringLiteral("宣传单"));
        typeInto(*f, 8, QStringLiteral("2000"));
        typeInto(*f, 27, QStringLiteral("100"));
        typeInto(*f, 38, QStringLiteral("50"));
        typeInto(*f, 36, QStringLiteral("17"));
        QCOMPARE(boxText(*f, 31), QStringLiteral("175.50"));
        test::keepShot(*f, QStringLiteral("sales_order_window"));
        {
            // No default warehouse asked for.
            TestDialogScript script;
            script.message(QStringLiteral("销售单保存完毕! 单号:") + number);
            QVERIFY(f->save());
        }
        QCOMPARE(count(*conn, "SELECT COUNT(*) FROM YW_xsdd WHERE scdh = ?", number), 1);
        QCOMPARE(count(*conn, "SELECT COUNT(*) FROM YW_xsddBJ WHERE scdh = ?", number), 1);
        QCOMPARE(count(*conn, "SELECT COUNT(*) FROM YW_printGD WHERE scdh = ?", number), 0);
        f->close();
        QCOMPARE(count(*conn, "SELECT COUNT(*) FROM YW_xsdd WHERE scdh = ?", number), 1);

        // The class code comes again from the class name, whatever code was stored.
        conn->exec("UPDATE YW_xsdd SET Checker = '审核人', by1 = 'X9' WHERE scdh = ?", {number});
        auto shown = openSales(QStringLiteral("2"), number);
        QCOMPARE(boxText(*shown, 7), QStringLiteral("宣传单"));
        QCOMPARE(shown->boxes().tag(37), QStringLiteral("0201"));
        {
            TestDialogScript script;
            script.message(QStringLiteral("该工程单已审核确认,不允许修改!"));
            shown->jcbutton8->click();
        }
        QVERIFY(!shown->jcbutton3->isEnabled());
        shown->close();
        grantOnly({QStringLiteral("ywgl_xzgd"), QStringLiteral("ywgl_gdedit")});
    }
    // The sales order's customer box takes the name the clerk types (the record stores it, no
    // lookup asked for); the work order's box takes its customer from the lookup only.
    void customerNameTyped_data()
    {
        QTest::addColumn<bool>("sales");
        QTest::newRow("sales order: typed") << true;
        QTest::newRow("work order: lookup only") << false;
    }
    void customerNameTyped()
    {
        QFETCH(bool, sales);
        const auto rights = qScopeGuard([this] {
            grantOnly({QStringLiteral("ywgl_xzgd"), QStringLiteral("ywgl_gdedit")});
        });
        const auto made = newOrderForm(sales);
        FrmGongDan& f = *made;
        const QString number = boxText(f, 0);
        f.LrText(3)->textField()->setFocus();
        QCOMPARE(QApplication::focusWidget(), f.LrText(3)->textField());
        test::enterText(QApplication::focusWidget(), QStringLiteral("keys"), QStringLiteral("新华书店"));
        if (!sales) {
            QCOMPARE(boxText(f, 3), QString());
            f.close();
            return;
        }
        QCOMPARE(boxText(f, 3), QStringLiteral("新华书店"));
        QCOMPARE(f.boxes().tag(3), QString());
        lookupFirst(f, 37);
        lookupFirst(f, 9);
        typeInto(f, 7, QStringLiteral("宣传单"));
        typeInto(f, 8, QStringLiteral("500"));
        {
            TestDialogScript script;
            script.message(QStringLiteral("销售单保存完毕! 单号:") + number);
            QVERIFY(f.save());
        }
        QCOMPARE(count(*conn, "SELECT COUNT(*) FROM YW_xsdd WHERE scdh = ? AND khmc = '新华书店'", number), 1);
        f.close();
        QVERIFY(DeleteSalesOrder(*conn, number).ok());
    }

    // A stored work order changed as the clerk changes it: a header box, a material line's price
    // and then its quantity (the amount follows the quantity), a material added, a step deleted;
    // saved again, stored is exactly what the grids show, numbered from 1, and the window saves
    // once more over its own save. Audited, unaudited, changed and saved again; deleted, nothing
    // of it is left.
    void modifyStoredAndSaveAgain()
    {
        auto f = open("1");
        const QString number = boxText(*f, 0);
        fill(*f);
        {
            TestDialogScript script;
            script.message(QStringLiteral("生产单保存完毕! 单号:") + number);
            QVERIFY(f->save());
        }
        f->close();
        const auto cellOf = [](LineGrid& g, int row, const char* key) { return g.textMatrix(row, g.findColumn(key)); };
        // Stored is what the grids of `w` show, lines numbered from 1 in grid order.
        const auto storedAsShown = [&](FrmGongDan& w) {
            const std::optional<WorkOrder> back = LoadWorkOrder(*conn, number);
            QVERIFY(back);
            const QVector<GridLine> materials = w.grids().materialLines(), steps = w.grids().stepLines();
            QCOMPARE(back->materials.size(), materials.size());
            QCOMPARE(back->steps.size(), steps.size());
            for (int i = 0; i < materials.size(); ++i) {
                QCOMPARE(back->materials.at(i).sx, QString::number(i + 1));
                QCOMPARE(back->materials.at(i).wlbm, materials.at(i).value("003"));
                QCOMPARE(back->materials.at(i).bjname, materials.at(i).value("002"));
                QCOMPARE(back->materials.at(i).zs, Val(materials.at(i).value("007")));
                QCOMPARE(back->materials.at(i).wlje, Val(materials.at(i).value("011")));
            }
            for (int i = 0; i < steps.size(); ++i) {
                QCOMPARE(back->steps.at(i).jgsx, QString::number(i + 1));
                QCOMPARE(back->steps.at(i).gxbm, steps.at(i).value("003"));
                QCOMPARE(back->steps.at(i).bjname, steps.at(i).value("002"));
            }
            auto again = open("2", number);
            // The price boxes by their numbers: 修改 shows the stored total again as the number it is
            // ("165"), where the first showing had it recalculated ("165.00").
            const QVector<int> prices = {27, 28, 29, 30, 31, 35, 36, 38, 39, 40};
            for (int i : kShownBoxes)
                QVERIFY2(prices.contains(i) ? Val(boxText(*again, i)) == Val(boxText(w, i))
                                            : boxText(*again, i) == boxText(w, i),
                         qPrintable(QStringLiteral("box %1").arg(i)));
            QCOMPARE(zeroAsEmpty(again->grids().materialLines()), zeroAsEmpty(materials));
            QCOMPARE(zeroAsEmpty(again->grids().stepLines()), zeroAsEmpty(steps));
            QCOMPARE(components(*again), components(w));
            again->close();
        };

        auto shown = open("2", number);
        shown->jcbutton8->click();
        QVERIFY(shown->jcbutton3->isEnabled());
        typeInto(*shown, 7, QStringLiteral("企业画册二版"));
        // 封面's imposition changed on the way: its record is kept as the window leaves it.
        clickComponent(*shown, 1);
        typeInto(*shown, 26, QStringLiteral("3"));
        clickComponent(*shown, 0);
        WorkOrderGrids& g = shown->grids();
        LineGrid& m = g.materials();
        shown->SSTab1->setCurrentIndex(1);
        QCOMPARE(cellOf(m, 2, "003"), QStringLiteral("M002"));
        typeCell(m, 2, "010", "0.4");
        typeCell(m, 2, "007", "300");
        QCOMPARE(cellOf(m, 2, "007"), QStringLiteral("300"));
        QCOMPARE(cellOf(m, 2, "011"), QStringLiteral("120.00"));
        typeRow(m, g.addMaterialButton(), "003", "M001");
        QCOMPARE(g.materialLines().size(), 4);
        shown->SSTab1->setCurrentIndex(2);
        LineGrid& s = g.steps();
        QCOMPARE(cellOf(s, 4, "003"), QStringLiteral("P02"));
        s.setFocus();
        s.select(4, s.findColumn("003"));
        s.select(3, s.findColumn("003"));   // the cursor left row 4
        {
            TestDialogScript script;
            script.message(QStringLiteral("确定删除此行?"), kAnswerYes);
            g.deleteStepButton()->click();
        }
        QCOMPARE(g.stepLines().size(), 4);
        {
            TestDialogScript script;
            script.message(QStringLiteral("生产单保存完毕! 单号:") + number);
            shown->jcbutton3->click();
            QVERIFY2(script.finished(), qPrintable(script.report()));
        }
        QCOMPARE(LoadWorkOrder(*conn, number)->header.yjmc, QStringLiteral("企业画册二版"));
        QCOMPARE(LoadWorkOrder(*conn, number)->materials.at(1).wldj, 0.4);
        QCOMPARE(LoadComponentRecord(*conn, number, QStringLiteral("封面"))->kzks, 3.0);
        storedAsShown(*shown);
        // The same window saves again over its own save.
        typeInto(*shown, 15, QStringLiteral("再次加急"));
        {
            TestDialogScript script;
            script.message(QStringLiteral("生产单保存完毕! 单号:") + number);
            shown->jcbutton3->click();
            QVERIFY2(script.finished(), qPrintable(script.report()));
        }
        QCOMPARE(LoadWorkOrder(*conn, number)->header.yjsm, QStringLiteral("再次加急"));
        storedAsShown(*shown);
        shown->close();

        // Audited and unaudited: changed again, a material deleted, saved.
        QVERIFY(AuditWorkOrder(*conn, number, QStringLiteral("李四")).ok());
        QVERIFY(UnauditWorkOrder(*conn, number, QStringLiteral("李四")).ok());
        auto later = open("2", number);
        later->jcbutton8->click();
        typeInto(*later, 8, QStringLiteral("3000"));
        LineGrid& lm = later->grids().materials();
        later->SSTab1->setCurrentIndex(1);
        lm.setFocus();
        lm.select(1, lm.findColumn("003"));
        lm.select(2, lm.findColumn("003"));   // the cursor left row 1
        {
            TestDialogScript script;
            script.message(QStringLiteral("确定删除此行?"), kAnswerYes);
            later->grids().deleteMaterialButton()->click();
        }
        QCOMPARE(later->grids().materialLines().size(), 3);
        // 封面 renamed 封底: its record and its lines go with it.
        clickComponent(*later, 1);
        later->Text1->setText(QStringLiteral("封底"));
        later->Command7->click();
        QCOMPARE(components(*later), (QStringList {"印件", "封底"}));
        clickComponent(*later, 0);
        {
            TestDialogScript script;
            script.message(QStringLiteral("生产单保存完毕! 单号:") + number);
            later->jcbutton3->click();
            QVERIFY2(script.finished(), qPrintable(script.report()));
        }
        QCOMPARE(LoadWorkOrder(*conn, number)->header.yjsl, 3000.0);
        QCOMPARE(LoadWorkOrder(*conn, number)->header.Checker, QString());
        QCOMPARE(LoadComponentRecord(*conn, number, QStringLiteral("封底"))->kzks, 3.0);
        QVERIFY(!LoadComponentRecord(*conn, number, QStringLiteral("封面")));
        storedAsShown(*later);
        later->close();

        // Millvale's window, where no price is seen, changes the order (a component deleted on the
        // way) and keeps its prices.
        const WorkOrderHeader priced = LoadWorkOrder(*conn, number)->header;
        {
            LibraryFrame mill(LibraryProfile::of(Library::Millvale));
            QString error;
            QVERIFY2(mill.InitLibrary(&error), qPrintable(error));
            mill.login().AmountDecimals = frame->login().AmountDecimals;
            mill.login().PriceDecimals = frame->login().PriceDecimals;
            FrmGongDan m(mill, QStringLiteral("2"), number, nullptr, WorkOrderFormOptions::workOrdersOf(mill));
            m.show();
            m.activateWindow();
            if (!QTest::qWaitForWindowActive(&m))
                qWarning("the window did not become active");
            m.jcbutton8->click();
            typeInto(m, 7, QStringLiteral("企业画册三版"));
            // 封底 deleted with its steps; the steps left are numbered from 1 again.
            clickComponent(m, 1);
            {
                TestDialogScript question;
                question.message(QStringLiteral("请确认是否删除?"), kAnswerOk);
                m.Command6->click();
                QVERIFY2(question.finished(), qPrintable(question.report()));
            }
            QCOMPARE(components(m), QStringList {"印件"});
            QCOMPARE(m.grids().stepLines().size(), 2);
            TestDialogScript script;
            script.message(QStringLiteral("生产单保存完毕! 单号:") + number);
            m.jcbutton3->click();
            QVERIFY2(script.finished(), qPrintable(script.report()));
            storedAsShown(m);
            m.close();
        }
        const WorkOrderHeader kept = LoadWorkOrder(*conn, number)->header;
        QCOMPARE(kept.yjmc, QStringLiteral("企业画册三版"));
        QVERIFY(!LoadComponentRecord(*conn, number, QStringLiteral("封底")));
        for (const auto& [name, field] : std::initializer_list<std::pair<const char*, double WorkOrderHeader::*>> {
                 {"sjf", &WorkOrderHeader::sjf},
                 {"fpbl", &WorkOrderHeader::fpbl},
                 {"clf", &WorkOrderHeader::clf},
                 {"jgf", &WorkOrderHeader::jgf},
                 {"ysdj", &WorkOrderHeader::ysdj},
                 {"qtfy", &WorkOrderHeader::qtfy},
                 {"yszj", &WorkOrderHeader::yszj},
                 {"bf", &WorkOrderHeader::bf},
                 {"ysf", &WorkOrderHeader::ysf},
                 {"yssf", &WorkOrderHeader::yssf}})
            QVERIFY2(kept.*field == priced.*field, name);

        // Deleted: the header, its lines, components and number are gone.
        QVERIFY(DeleteWorkOrder(*conn, number).ok());
        QVERIFY(!LoadWorkOrder(*conn, number));
        for (const char* sql :
             {"SELECT COUNT(*) FROM YW_printGDsubWL WHERE scdh = ?",
              "SELECT COUNT(*) FROM YW_printGDsubGX WHERE scdh = ?", "SELECT COUNT(*) FROM YW_printGDBJ WHERE scdh = ?",
              "SELECT COUNT(*) FROM YW_printBJ WHERE scdh = ?",
              "SELECT COUNT(*) FROM JL_OtherPonderInfo WHERE TheCode = ?"})
            QVERIFY2(count(*conn, sql, number) == 0, sql);
    }
};

QTEST_MAIN(TstWorkOrderForm)
#include "tst_work_order_form.moc"
