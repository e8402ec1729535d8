// The layout designers on a real account set: what the user moves, hides
// and saves on the design surface is what a form built from the layout
// tables shows; cancelling or a failed save leaves the tables as they were.

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>

#include <memory>

#include "common/forms/layout/column_settings.h"
#include "common/forms/layout/grid_layout.h"
#include "common/forms/layout/header_box_panel.h"
#include "common/forms/controls/ftextbox.h"
#include "platform/compat/twips.h"
#include "platform/db/connection.h"
#include "platform/dialogs/dialog_test.h"
#include "sysadmin/designer/entry_designer.h"
#include "sysadmin/designer/header_items_picker.h"
#include "sysadmin/designer/print_designer.h"
#include "sysadmin/designer/print_types.h"
#include "common/forms/print/page_setup_dialog.h"
#include "common/forms/print/preview_window.h"
#include "platform/print/print_output.h"
#include "sysadmin/accounts/keepdesk.h"
#include "tests/support/print_test_util.h"
#include "tests/sysadmin/designer/surface_drag.h"
#include "tests/support/installation.h"

using namespace qorv;
using namespace qorv::keepdesk;
using designertest::drag;

namespace {

const QString kBill = QStringLiteral("测试入库单");

void addFixture(Connection& c, const QString& section)
{
    c.exec("INSERT INTO xt_BillDesign (BillCode, BillName, BillTitle, system_code, FormHeight, FormWidth, "
           "Text_Group_Code, Grid_Code, Print_Code, PrintFormHeight, PrintFormWidth) "
           "VALUES ('9901', ?, '入 库 单', ?, 6660, 10905, 'T_RK', 'T_RKGRID', 'T_RK', 15000, 11000)",
           {kBill, section});
    const struct
    {
        int index;
        const char* name;
        int left, top, width, required, visible;
    } boxes[] = {{0, "单据号", 1500, 1300, 1800, 0, 1},
                 {1, "日期", 5200, 1300, 1500, 0, 1},
                 {3, "仓库", 1500, 1700, 1800, 1, 1},   // index 2 left out: a gap
                 {4, "备注", 5200, 1700, 3000, 0, 0}};
    for (const auto& b : boxes)
        c.exec("INSERT INTO Xt_text_input (Text_Group_Code, text_index, text_name, Visible, Enabled, TabIndex, "
               "TextTop, TextLeft, TextWidth, TextHeight, NotAllowEmpty_Type) VALUES ('T_RK', ?, ?, ?, 1, ?, ?, "
               "?, ?, 300, ?)",
               {b.index, QString::fromUtf8(b.name), b.visible, b.index, b.top, b.left, b.width, b.required});
    c.exec("INSERT INTO xt_grid (Grid_Code, ColIndex, ColId, GridType, GridLeft, GridTop, GridWidth, GridHeight, "
           "BeginCol, FixRows, FixRowHeight, DataRowHeight, ShowSumGrid_Flag, AssistantRows) "
           "VALUES ('T_RKGRID', '000', 0, 1, 720, 2400, 9000, 3000, 1, 1, 300, 285, 1, 1)");
    const struct
    {
        const char* key;
        const char* title;
        int width;
    } cols[] = {{"001", "物料编码", 1500}, {"002", "物料名称", 2500}, {"003", "数量", 1200}};
    int id = 0;
    for (const auto& col : cols)
        c.exec("INSERT INTO xt_grid (Grid_Code, ColIndex, ColId, ColTitle1, ColWidth, DefaultColWidth, BillSetShow) "
               "VALUES ('T_RKGRID', ?, ?, ?, ?, ?, 1)",
               {QString::fromLatin1(col.key), ++id, QString::fromUtf8(col.title), col.width, col.width});
}

// Every row of the layout tables, as text, to compare before and after.
QString snapshot(Connection& c)
{
    QString out;
    for (const char* sql : {"SELECT * FROM xt_BillDesign ORDER BY BillCode",
                            "SELECT * FROM Xt_text_input ORDER BY Text_Group_Code, text_index",
                            "SELECT * FROM xt_grid ORDER BY Grid_Code, ColIndex",
                            "SELECT * FROM Xt_BillTextPrint ORDER BY text_group_code, text_index, PrintTextCode",
                            "SELECT * FROM Xt_BillGridPrint ORDER BY Grid_Code, ColIndex, PrintGridCode"}) {
        const RecordSet rs = c.query(QString::fromLatin1(sql));
        for (const Row& row : rs) {
            for (int i = 0; i < row.columnCount(); ++i)
                out += row.value(i).toString() + QLatin1Char('|');
            out += QLatin1Char('\n');
        }
    }
    return out;
}

// The left edge (points) of the first word `word` on the first page of `pdf`;
// -1 when there is none.
double wordLeft(const QString& pdf, const QString& word)
{
    const QRectF box = printtest::wordBox(pdf, word);
    return box.isEmpty() ? -1 : box.left();
}

// QORV_DESIGNER_SCREENSHOTS=<folder>: the designers are saved there as
// pictures, for looking at them on a virtual display.
void screenshot(QWidget& w, const QString& name)
{
    const QString folder = qEnvironmentVariable("QORV_DESIGNER_SCREENSHOTS");
    if (folder.isEmpty())
        return;
    QTest::qWait(300);
    w.grab().save(folder + QLatin1Char('/') + name);
}

// The same folder also gets a copy of a printed PDF.
void keepPdf(const QString& pdf, const QString& name)
{
    const QString folder = qEnvironmentVariable("QORV_DESIGNER_SCREENSHOTS");
    if (!folder.isEmpty())
        QFile::copy(pdf, folder + QLatin1Char('/') + name);
}

}   // namespace

class TstLayoutDesigner : public QObject
{
    Q_OBJECT

    std::unique_ptr<test::Installation> inst;
    QString db;
    QString section;

    // A printer, the page setup row of the test document and its "default"
    // print rows made afresh, as the first entry save makes them.
    bool freshPrintRows(Connection& c)
    {
        overrideInstalledPrinters({QStringLiteral("测试打印机")});
        if (c.scalar("SELECT COUNT(*) FROM Xt_Dybbcs WHERE bbbm = 'T_RK'").toInt() == 0)
            c.exec("INSERT INTO Xt_Dybbcs (bbbm, bbmc) VALUES ('T_RK', '入库单')");
        c.exec("DELETE FROM Xt_BillTextPrint");
        c.exec("DELETE FROM Xt_BillGridPrint");
        auto entry = openLoaded(c);
        QString error;
        if (!entry->Bill_Save(&error))
            qWarning("entry save failed: %s", qPrintable(error));
        return error.isEmpty();
    }

    // The print designer with the "default" print type of the test document loaded.
    std::unique_ptr<XT_BillPrintDesign> openPrintLoaded(Connection& c)
    {
        auto d = std::make_unique<XT_BillPrintDesign>(c, QStringLiteral("001 测试帐套"));
        d->setWindowState(Qt::WindowNoState);
        d->resize(1200, 800);
        d->show();
        d->chooseSection(d->Imgcbo_SysName()->findData(QStringLiteral("@") + section));
        d->Command1_Click();
        return d;
    }

    std::unique_ptr<XT_BillDesign> openLoaded(Connection& c) { return openDocument(c, section, kBill); }

    // The entry designer with document `bill` of section `sectionCode` loaded.
    static std::unique_ptr<XT_BillDesign> openDocument(Connection& c, const QString& sectionCode, const QString& bill)
    {
        auto d = std::make_unique<XT_BillDesign>(c, QStringLiteral("001 测试帐套"));
        d->setWindowState(Qt::WindowNoState);
        d->resize(1200, 800);
        d->show();
        const int item = d->Imgcbo_SysName()->findData(QStringLiteral("@") + sectionCode);
        d->Imgcbo_SysName()->setCurrentIndex(item);
        d->chooseSection(item);
        d->ComboName()->setCurrentText(bill);
        d->Command1_Click();
        return d;
    }

    // The test document printed from its stored print type `printCode` with
    // those header values into `file`; false when it did not print.
    static bool printStored(Connection& c, const QString& printCode, const QMap<int, QString>& values,
                            const QString& file)
    {
        BillPrintRequest r;
        r.gridCode = QStringLiteral("T_RKGRID");
        r.textGroupCode = QStringLiteral("T_RK");
        r.reportCode = QStringLiteral("T_RK");
        r.printCode = printCode;
        r.headerValues = values;
        DY_Tybbyldy preview;
        if (BuildBillPrint(preview, c, r) != BillPrintResult::Done || !writePdf(preview.Tydy(), file))
            return false;
        keepPdf(file, QStringLiteral("stored_") + QFileInfo(file).fileName());
        return true;
    }

    // The print type "spare" made afresh by the print types dialog of the
    // entry designer, the test document loaded there.
    bool addSparePrintType(Connection& c)
    {
        c.exec("DELETE FROM Xt_BillGridPrint WHERE PrintGridCode = 'spare'");
        c.exec("DELETE FROM Xt_BillTextPrint WHERE PrintTextCode = 'spare'");
        return addPrintType(*openLoaded(c), QStringLiteral("spare"));
    }

    // The print type `code` added by the print types dialog of `entry`, on the document loaded there.
    static bool addPrintType(XT_BillDesign& entry, const QString& code)
    {
        bool added = false;
        TestDialogScript script;
        script.form<XT_BillPrintType>([&added, &code](XT_BillPrintType& t) {
            added = t.addCode(code);
            t.reject();
        });
        entry.runKey(QStringLiteral("type"));
        return script.finished() && added;
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(!test::Installation::templateFile().isEmpty(), "the account-set template was not built");
        inst = std::make_unique<test::Installation>();
        inst->createSystemDatabase();
        db = inst->createAccountSet(QStringLiteral("DBDESIGN"));
        Connection c = inst->openAsSuite(db);
        // A section the template files no document under, so that the test's document is its only one.
        section = c.scalar("SELECT MIN(syscode) FROM gy_syscode s WHERE NOT EXISTS "
                           "(SELECT 1 FROM xt_BillDesign d WHERE d.system_code = s.syscode)")
                      .toString()
                      .trimmed();
        QVERIFY(!section.isEmpty());
        addFixture(c, section);
    }
    void cleanupTestCase() { inst.reset(); }

    // Every document of the template opens with its grid at its stored place, below every
    // header box and on the surface; a print type added before the first save and the "default"
    // print rows of the first save copy that place.
    void templateDocumentsShowTheirGridBelowTheBoxes()
    {
        Connection c = inst->openAsSuite(db);
        const RecordSet docs = c.query("SELECT d.BillName, d.system_code, g.GridLeft, g.GridTop, g.GridWidth, "
                                       "g.GridHeight FROM xt_BillDesign d JOIN xt_grid g ON g.Grid_Code = d.Grid_Code "
                                       "AND g.ColIndex = '000' WHERE d.BillCode <> '9901' ORDER BY d.BillCode");
        QVERIFY(docs.count() > 20);
        for (const Row& doc : docs) {
            const QString bill = doc.string("BillName").trimmed();
            auto d = openDocument(c, doc.string("system_code").trimmed(), bill);
            const LayoutDesignSurface& s = *d->surface();
            QVERIFY2(!d->loadedTextGroup().isEmpty() && s.gridShown(), qPrintable(bill));
            const QRectF grid = s.gridRect();
            QCOMPARE(grid,
                     QRectF(doc.toDouble("GridLeft"), doc.toDouble("GridTop"), doc.toDouble("GridWidth"),
                            doc.toDouble("GridHeight")));
            QVERIFY2(QRectF(0, 0, s.surfaceWidth(), s.surfaceHeight()).contains(grid), qPrintable(bill));
            for (int i = 0; i <= s.highestIndex(); ++i)
                if (s.boxShown(i))
                    QVERIFY2(s.boxPlace(i).top + s.boxPlace(i).height < grid.top(),
                             qPrintable(bill + QStringLiteral(" box %1").arg(i)));
        }

        // The purchase order has no print rows yet.
        const QString order = QStringLiteral("采购订单");
        QCOMPARE(c.scalar("SELECT COUNT(*) FROM Xt_BillGridPrint WHERE Grid_Code = 'Cg_OrderInput'").toInt(), 0);
        const double top =
            c.scalar("SELECT GridTop FROM xt_grid WHERE Grid_Code = 'Cg_OrderInput' AND ColIndex = '000'").toDouble();
        auto entry = openDocument(c, QStringLiteral("cg"), order);
        QCOMPARE(entry->loadedTextGroup(), QStringLiteral("Cg_OrderInput"));
        QVERIFY(addPrintType(*entry, QStringLiteral("spare")));
        QString error;
        QVERIFY2(entry->Bill_Save(&error), qPrintable(error));
        for (const char* type : {"spare", "default"})
            QCOMPARE(c.scalar("SELECT PrintGridTop FROM Xt_BillGridPrint WHERE Grid_Code = 'Cg_OrderInput' AND "
                              "ColIndex = '000' AND PrintGridCode = ?",
                              {QString::fromLatin1(type)})
                         .toDouble(),
                     top);
        c.exec("DELETE FROM Xt_BillGridPrint WHERE Grid_Code = 'Cg_OrderInput'");
        c.exec("DELETE FROM Xt_BillTextPrint WHERE text_group_code = 'Cg_OrderInput'");
    }

    void surfaceShowsTheStoredLayout()
    {
        Connection c = inst->openAsSuite(db);
        auto d = openLoaded(c);
        LayoutDesignSurface& s = *d->surface();
        QCOMPARE(d->loadedTextGroup(), QStringLiteral("T_RK"));
        QCOMPARE(s.surfaceHeight(), 6285.0);   // FormHeight less the caption
        QCOMPARE(s.surfaceWidth(), 10905.0);
        QCOMPARE(s.titleLabel()->text(), kBill);
        QVERIFY(s.hasBox(3));
        QVERIFY(!s.hasBox(2));     // the gap gets no pair
        QVERIFY(!s.boxShown(4));   // not visible, yet placed
        QCOMPARE(s.boxPlace(4).left, 5200.0);
        QCOMPARE(s.box(1)->geometry().left(), twipsToPixels(5200));
        // The label ends 20 twips left of its box.
        QCOMPARE(s.labelLeft(1) + s.labelWidth(1) + 20, 5200.0);
        QVERIFY(s.gridShown());
        QCOMPARE(s.gridRect(), QRectF(720, 2400, 9000, 3000));
        // (3000 - 300) / 285 = 9 whole data rows; the strip takes the last
        // assistant row and the remainder below the last whole row.
        QCOMPARE(s.grid()->rows(), 1 + 9);
        QVERIFY(!s.sumStrip()->isHidden());
        QCOMPARE(s.sumStrip()->textMatrix(0, 1), QStringLiteral("合  计"));
        QCOMPARE(s.sumStrip()->rowHeight(0), 285 + 2700 % 285);
    }

    void dragsKeepTheirLimits()
    {
        Connection c = inst->openAsSuite(db);
        auto d = openLoaded(c);
        LayoutDesignSurface& s = *d->surface();
        // Up past the dummy toolbar: the vertical move is refused, the
        // horizontal one still applies.
        const double top = s.boxPlace(0).top;
        s.dragLabel(0, 300, -2000);
        QCOMPARE(s.boxPlace(0).top, top);
        QCOMPARE(s.boxPlace(0).left, 1800.0);
        // The current box's width handle follows its label.
        s.setCurrentBox(1);
        drag(s.label(1), QPoint(20, 0));
        QCOMPARE(s.boxPlace(1).left, 5500.0);
        QCOMPARE(s.widthHandle()->x(), twipsToPixels(5500 + 1500));
        drag(s.widthHandle(), QPoint(10, 0));
        QCOMPARE(s.boxPlace(1).width, 1650.0);
        // Aligning: the selected box with the smallest top is the reference.
        s.toggleSelected(3);
        s.toggleSelected(1);
        QCOMPARE(s.box(1)->palette().color(QPalette::Base), LayoutDesignSurface::selectionColour());
        s.alignSelectedLefts();
        QCOMPARE(s.boxPlace(3).left, 5500.0);
        QVERIFY(!s.isSelected(3));
        // The grid cannot be made lower than its title row and two data rows.
        drag(s.gridHeightHandle(), QPoint(0, -1000), true);
        QVERIFY(s.gridRect().height() > 300 + 2 * 285);
        // The right edge bar acts on release only.
        const double w = s.surfaceWidth();
        drag(s.rightBar(), QPoint(40, 0), true);
        QCOMPARE(s.surfaceWidth(), w + 600);
        QVERIFY(s.coordinatePanel()->isHidden());
    }

    void movedBoxAndHiddenColumnReachTheForm()
    {
        Connection c = inst->openAsSuite(db);
        auto d = openLoaded(c);
        LayoutDesignSurface& s = *d->surface();
        drag(s.label(1), QPoint(40, 20));          // 600 and 300 twips
        drag(s.gridMoveHandle(), QPoint(0, 20));   // the grid 300 twips lower
        {
            TestDialogScript script;
            script.form<XT_BgxsxmszFrm>([](XT_BgxsxmszFrm& f) {
                f.XmxzGrid()->setRow(f.XmxzGrid()->fixedRows() + 1);   // "物料名称"
                f.toggleCurrentRow();
                f.save();
            });
            d->runKey(QStringLiteral("bx"));
        }
        // The column dialog reloads the document from the tables: the
        // unsaved moves are gone, so make them again and save.
        QCOMPARE(s.boxPlace(1).left, 5200.0);
        drag(s.label(1), QPoint(40, 20));
        drag(s.gridMoveHandle(), QPoint(0, 20));
        s.toggleSelected(3);
        s.setCurrentBox(1);
        screenshot(*d, QStringLiteral("entry_designer.png"));
        s.toggleSelected(3);
        const BoxPlace moved = s.boxPlace(1);
        QCOMPARE(moved.left, 5800.0);
        QVERIFY(moved.top > 1300);
        QString error;
        QVERIFY2(d->Bill_Save(&error), qPrintable(error));
        QCOMPARE(c.scalar("SELECT FormHeight FROM xt_BillDesign WHERE BillCode = '9901'").toDouble(), 6660.0);
        // The first save created the "default" print rows.
        QCOMPARE(c.scalar("SELECT COUNT(*) FROM Xt_BillTextPrint WHERE text_group_code = 'T_RK' "
                          "AND PrintTextCode = 'default'")
                     .toInt(),
                 4);
        QCOMPARE(c.scalar("SELECT COUNT(*) FROM Xt_BillGridPrint WHERE Grid_Code = 'T_RKGRID' "
                          "AND PrintGridCode = 'default'")
                     .toInt(),
                 4);
        QCOMPARE(c.scalar("SELECT PrintLeft FROM Xt_BillTextPrint WHERE text_group_code = 'T_RK' "
                          "AND text_index = 1")
                     .toDouble(),
                 5800.0);
        // Tab order: by top, then left.
        QCOMPARE(c.scalar("SELECT TabIndex FROM Xt_text_input WHERE Text_Group_Code = 'T_RK' "
                          "AND text_index = 1")
                     .toInt(),
                 1);

        // A form built from the layout shows the box where it was dropped and
        // the grid without the hidden column.
        QWidget form;
        HeaderBoxPanel header(&form);
        header.load(c, QStringLiteral("T_RK"));
        QCOMPARE(header.box(1)->geometry().topLeft(), QPoint(twipsToPixels(5800), twipsToPixels(moved.top)));
        LayoutGrid lines(&form);
        lines.loadLayout(c, QStringLiteral("T_RKGRID"));
        QVERIFY(lines.colHidden(lines.findColumn("002")));
        QVERIFY(!lines.colHidden(lines.findColumn("001")));
        QCOMPARE(lines.geometry().top(), twipsToPixels(2700));
    }

    void cancellingLeavesTheTablesUnchanged()
    {
        Connection c = inst->openAsSuite(db);
        const QString before = snapshot(c);
        {
            auto d = openLoaded(c);
            drag(d->surface()->label(0), QPoint(30, 30));
            TestDialogScript script;
            script.form<XT_BgxsxmszFrm>([](XT_BgxsxmszFrm& f) {
                f.XmxzGrid()->setRow(f.XmxzGrid()->fixedRows());
                f.toggleCurrentRow();
                f.QxCommand()->click();
            });
            script.form<XT_TItem>([](XT_TItem& f) {
                f.List_Item()->item(0)->setCheckState(Qt::Unchecked);
                f.Command2()->click();
            });
            d->runKey(QStringLiteral("bx"));
            d->runKey(QStringLiteral("Item"));
            d->runKey(QStringLiteral("Exit"));   // closing stores the unchanged column order
        }
        QCOMPARE(snapshot(c), before);
    }

    void failedSaveWritesNothing()
    {
        Connection c = inst->openAsSuite(db);
        c.exec("DELETE FROM Xt_BillTextPrint");
        c.exec("DELETE FROM Xt_BillGridPrint");
        const QString before = snapshot(c);
        auto d = openLoaded(c);
        drag(d->surface()->label(0), QPoint(30, 30));
        // The print rows cannot be written: the save fails after the header
        // boxes and the form size were written, and takes them back.
        c.exec("ALTER TABLE Xt_BillGridPrint RENAME TO Xt_BillGridPrint_away");
        {
            TestDialogScript script;
            script.message(QStringLiteral("保存失败,布局未改变!"));
            d->runKey(QStringLiteral("Save"));
        }
        c.exec("ALTER TABLE Xt_BillGridPrint_away RENAME TO Xt_BillGridPrint");
        QCOMPARE(snapshot(c), before);
        QString error;
        QVERIFY2(d->Bill_Save(&error), qPrintable(error));   // usable afterwards
        QVERIFY(snapshot(c) != before);
    }

    void headerItemsPickerKeepsRequiredBoxes()
    {
        Connection c = inst->openAsSuite(db);
        auto d = openLoaded(c);
        {
            TestDialogScript script;
            script.form<XT_TItem>([](XT_TItem& f) {
                QCOMPARE(f.List_Item()->count(), 4);
                f.List_Item()->item(1)->setCheckState(Qt::Unchecked);   // 日期
                f.List_Item()->item(2)->setCheckState(Qt::Unchecked);   // 仓库, required
                QCOMPARE(f.List_Item()->item(2)->checkState(), Qt::Checked);
                f.List_Item()->item(3)->setCheckState(Qt::Checked);   // 备注
                f.Command1()->click();
            });
            d->runKey(QStringLiteral("Item"));
        }
        QVERIFY(!d->surface()->boxShown(1));   // the designer built the document again
        QVERIFY(d->surface()->boxShown(4));
        QCOMPARE(
            c.scalar("SELECT Visible FROM Xt_text_input WHERE Text_Group_Code = 'T_RK' AND text_index = 1").toInt(), 0);
        c.exec("UPDATE Xt_text_input SET Visible = CASE WHEN text_index = 4 THEN 0 ELSE 1 END "
               "WHERE Text_Group_Code = 'T_RK'");
    }

    void printedHeaderItemMovesOnThePdf()
    {
        Connection c = inst->openAsSuite(db);
        QVERIFY(freshPrintRows(c));
        XT_BillPrintDesign d(c, QStringLiteral("001 测试帐套"));
        d.setWindowState(Qt::WindowNoState);
        d.resize(1200, 800);
        d.show();
        const int item = d.Imgcbo_SysName()->findData(QStringLiteral("@") + section);
        d.chooseSection(item);
        QCOMPARE(d.PrintType()->currentText(), QStringLiteral("default"));
        d.Command1_Click();
        LayoutDesignSurface& s = *d.surface();
        QCOMPARE(d.loadedPrintType(), QStringLiteral("default"));
        QCOMPARE(s.surfaceHeight(), 15000.0);   // PrintFormHeight as it is
        QCOMPARE(s.box(1)->height(), twipsToPixels(225));
        QVERIFY(!s.box(1)->isReadOnly());
        // The print type copied from the entry layout leaves the title to its print, centred.
        QVERIFY(!s.titlePlaced());

        QTemporaryDir dir;
        const auto printed = [&](const QString& name) {
            s.box(1)->setText(QStringLiteral("MARKDATE"));
            DY_Tybbyldy preview;
            if (d.buildPreview(preview) != BillPrintResult::Done)
                return -1.0;
            const QString file = dir.filePath(name);
            if (!writePdf(preview.Tydy(), file))
                return -1.0;
            return wordLeft(file, QStringLiteral("MARKDATE"));
        };
        const double before = printed(QStringLiteral("before.pdf"));
        QVERIFY2(before >= 0, "the header field was not found on the printed page");

        // One inch to the right on the surface, the title dragged down, and a
        // printed column left off; saved, the print follows.
        const double base = s.boxPlace(1).left;
        drag(s.label(1), QPoint(96, 0));
        QCOMPARE(s.boxPlace(1).left, base + 1440);
        const double titleTop = s.titleTop();
        drag(s.titleLabel(), QPoint(0, 20));
        QCOMPARE(s.titleTop(), titleTop + 300);
        {
            TestDialogScript script;
            script.form<XT_BgxsxmszFrm>([](XT_BgxsxmszFrm& f) {
                QCOMPARE(f.windowTitle(), QStringLiteral("表格显示项目设置(打印)"));
                f.XmxzGrid()->setRow(f.XmxzGrid()->fixedRows() + 2);   // "数量"
                f.toggleCurrentRow();
                f.save();
            });
            d.runKey(QStringLiteral("bx"));
        }
        QVERIFY(s.grid()->colHidden(s.grid()->findColumn("003")));   // not printed
        QCOMPARE(s.boxPlace(1).left, base);                          // reloaded: the drag was not saved
        drag(s.label(1), QPoint(96, 0));
        drag(s.titleLabel(), QPoint(0, 20));
        d.Text1()->setText(QStringLiteral("150"));
        d.runKey(QStringLiteral("Save"));
        QCOMPARE(d.Text1()->text(), QStringLiteral("330"));
        QCOMPARE(c.scalar("SELECT PrintLeft FROM Xt_BillTextPrint WHERE text_group_code = 'T_RK' AND text_index = 1 "
                          "AND PrintTextCode = 'default'")
                     .toDouble(),
                 base + 1440);
        QCOMPARE(c.scalar("SELECT BillTitleTop FROM Xt_BillGridPrint WHERE Grid_Code = 'T_RKGRID' "
                          "AND ColIndex = '000' AND PrintGridCode = 'default'")
                     .toDouble(),
                 titleTop + 300);
        // Dragged, the title has a place of its own.
        QVERIFY(s.titlePlaced());
        QVERIFY(!c.query("SELECT BillTitleLeft FROM Xt_BillGridPrint WHERE Grid_Code = 'T_RKGRID' AND ColIndex = '000' "
                         "AND PrintGridCode = 'default'")
                     .first()
                     .isNull(0));
        QCOMPARE(c.scalar("SELECT COUNT(*) FROM Xt_BillGridPrint WHERE Grid_Code = 'T_RKGRID' "
                          "AND PrintDataRowHeight = 330")
                     .toInt(),
                 4);
        QCOMPARE(s.boxPlace(1).left, base + 1440);   // the reload shows what was saved
        screenshot(d, QStringLiteral("print_designer.png"));
        const double after = printed(QStringLiteral("after.pdf"));
        QVERIFY(after >= 0);
        QVERIFY2(std::abs(after - before - 72) < 1.0, qPrintable(QStringLiteral("moved %1 pt").arg(after - before)));

        // The default widths come back: on the surface and in the print rows.
        c.exec("UPDATE Xt_BillGridPrint SET PrintColWidth = 3000 WHERE Grid_Code = 'T_RKGRID' AND ColIndex = '001'");
        d.Command1_Click();
        const int code = s.grid()->findColumn("001");
        QCOMPARE(s.grid()->colWidth(code), 3000);
        QVERIFY(d.PrintHfmrgs());
        QCOMPARE(s.grid()->colWidth(code), 1500);
        QCOMPARE(c.scalar("SELECT PrintColWidth FROM Xt_BillGridPrint WHERE Grid_Code = 'T_RKGRID' "
                          "AND ColIndex = '001' AND PrintGridCode = 'default'")
                     .toInt(),
                 1500);
        clearInstalledPrinters();
    }

    // A column dragged to the front on the surface keeps its place: the
    // save stores the order as ColId, forms load it there.
    void draggedColumnKeepsItsPlace()
    {
        Connection c = inst->openAsSuite(db);
        c.exec("UPDATE xt_grid SET ColHidden = 0 WHERE Grid_Code = 'T_RKGRID'");
        auto d = openLoaded(c);
        LayoutGrid& g = *d->surface()->grid();
        const int from = g.findColumn("003");
        QCOMPARE(from, 3);
        int to = 0;   // left of BeginCol: held at 1
        emit g.beforeMoveColumn(from, to);
        QCOMPARE(to, 1);
        g.moveColumn(from, to);
        emit g.afterMoveColumn(from, to);
        QCOMPARE(g.findColumn("003"), 1);
        QString error;
        QVERIFY2(d->Bill_Save(&error), qPrintable(error));
        QCOMPARE(c.scalar("SELECT ColId FROM xt_grid WHERE Grid_Code = 'T_RKGRID' AND ColIndex = '003'").toInt(), 1);
        QCOMPARE(c.scalar("SELECT ColId FROM xt_grid WHERE Grid_Code = 'T_RKGRID' AND ColIndex = '002'").toInt(), 3);
        LayoutGrid form;
        form.loadLayout(c, QStringLiteral("T_RKGRID"));
        QCOMPARE(form.findColumn("003"), 1);
        QCOMPARE(form.textMatrix(0, 1), QStringLiteral("数量"));

        // Closing without a save still stores the order.
        int back = 3;
        emit g.beforeMoveColumn(1, back);
        g.moveColumn(1, back);
        emit g.afterMoveColumn(1, back);
        d->runKey(QStringLiteral("Exit"));
        QCOMPARE(c.scalar("SELECT ColId FROM xt_grid WHERE Grid_Code = 'T_RKGRID' AND ColIndex = '003'").toInt(), 3);
    }

    // Keepdesk's two commands: the designer opens modal on the chosen
    // account set, captioned with the set's name.
    void openerOpensTheDesignersOnTheSet()
    {
        setServerLogin({inst->server(), inst->adminUser(), inst->adminPassword()});
        TestDialogScript script;
        script.form<XT_BillDesign>([this](XT_BillDesign& d) {
            QCOMPARE(d.windowTitle(), QStringLiteral("测试帐套/单据处理"));
            const int item = d.Imgcbo_SysName()->findData(QStringLiteral("@") + section);
            QVERIFY(item >= 0);
            d.chooseSection(item);
            QCOMPARE(d.ComboName()->currentText(), kBill);
            d.runKey(QStringLiteral("Exit"));
        });
        script.form<XT_BillPrintDesign>([](XT_BillPrintDesign& d) {
            QCOMPARE(d.windowTitle(), QStringLiteral("测试帐套/单据处理"));
            d.runKey(QStringLiteral("Exit"));
        });
        openLayoutDesigner(nullptr, db, QStringLiteral("测试帐套"), false);
        openLayoutDesigner(nullptr, db, QStringLiteral("测试帐套"), true);
        QVERIFY2(script.finished(), qPrintable(script.report()));
        // The administrator's login refused: the connection failure, and no designer.
        setServerLogin({inst->server(), inst->adminUser(), inst->adminPassword() + QStringLiteral("-wrong")});
        TestDialogScript refused;
        const QString failed = QStringLiteral("[ ") + db + QStringLiteral(" ] 连接失败！");
        refused.message(failed).message(failed);
        openLayoutDesigner(nullptr, db, QStringLiteral("测试帐套"), false);
        openLayoutDesigner(nullptr, db, QStringLiteral("测试帐套"), true);
        QVERIFY2(refused.finished(), qPrintable(refused.report()));
        QCOMPARE(refused.log().first().icon, int(kIconInformation));
        setServerLogin({});
    }

    // A stored print layout changed and saved again: the date field moved
    // right, the grid lower, the first column wider and the title font
    // larger. A second designer shows what was stored, the print follows
    // by the very amounts, and changing everything back prints as before.
    void storedPrintLayoutChangedAgain()
    {
        Connection c = inst->openAsSuite(db);
        QVERIFY(freshPrintRows(c));
        c.exec("UPDATE Xt_Dybbcs SET bbbtfont = '宋体', bbbtsize = '12' WHERE bbbm = 'T_RK'");
        auto d1 = openPrintLoaded(c);
        LayoutDesignSurface& s1 = *d1->surface();
        const int wide = s1.grid()->findColumn("001");
        QVERIFY(wide >= 0);

        QTemporaryDir dir;
        const QStringList words = {QStringLiteral("MARKDATE"), QStringLiteral("物料名称"), QStringLiteral("数量"),
                                   kBill};
        const auto printed = [&](XT_BillPrintDesign& d, const QString& name) {
            QMap<QString, QRectF> boxes;
            d.surface()->box(1)->setText(QStringLiteral("MARKDATE"));
            DY_Tybbyldy preview;
            if (d.buildPreview(preview) != BillPrintResult::Done)
                return boxes;
            const QString file = dir.filePath(name);
            if (!writePdf(preview.Tydy(), file))
                return boxes;
            keepPdf(file, QStringLiteral("print_layout_") + name);
            for (const QString& w : words)
                boxes.insert(w, printtest::wordBox(file, w));
            return boxes;
        };
        const auto setTitleFont = [](XT_BillPrintDesign& d, const QString& family, double points) {
            QFont font(family);
            font.setPointSizeF(points);
            TestDialogScript script;
            script
                .form<DY_Dyymsz>([](DY_Dyymsz& f) {
                    f.Btztcommand->click();
                    f.save();
                    f.cmdExit->click();
                })
                .font(font)
                .message(QStringLiteral("打印设置信息保存完毕!"));
            d.runKey(QStringLiteral("sz"));
            return script.finished();
        };

        const QMap<QString, QRectF> before = printed(*d1, QStringLiteral("before.pdf"));
        for (const QString& w : words)
            QVERIFY2(!before.value(w).isEmpty(), qPrintable(w + QStringLiteral(" is not on the printed page")));
        const BoxPlace place = s1.boxPlace(1);
        const QRectF grid = s1.gridRect();
        const int width = s1.grid()->colWidth(wide);

        drag(s1.label(1), QPoint(48, 0));           // 720 twips
        drag(s1.gridMoveHandle(), QPoint(0, 20));   // 300 twips
        s1.grid()->setColWidth(wide, width + 720);
        // A label drag sets the box's top from the label's, so a drag across
        // may move the box a little up or down: what is shown is stored.
        const BoxPlace shown = s1.boxPlace(1);
        QCOMPARE(shown.left, place.left + 720);
        QVERIFY(setTitleFont(*d1, QStringLiteral("黑体"), 24));
        d1->runKey(QStringLiteral("Save"));
        QCOMPARE(c.scalar("SELECT PrintLeft FROM Xt_BillTextPrint WHERE text_group_code = 'T_RK' AND text_index = 1 "
                          "AND PrintTextCode = 'default'")
                     .toDouble(),
                 shown.left);
        QCOMPARE(c.scalar("SELECT PrintTop FROM Xt_BillTextPrint WHERE text_group_code = 'T_RK' AND text_index = 1 "
                          "AND PrintTextCode = 'default'")
                     .toDouble(),
                 shown.top);
        QCOMPARE(c.scalar("SELECT PrintGridTop FROM Xt_BillGridPrint WHERE Grid_Code = 'T_RKGRID' "
                          "AND ColIndex = '000' AND PrintGridCode = 'default'")
                     .toDouble(),
                 grid.top() + 300);
        QCOMPARE(c.scalar("SELECT PrintColWidth FROM Xt_BillGridPrint WHERE Grid_Code = 'T_RKGRID' "
                          "AND ColIndex = '001' AND PrintGridCode = 'default'")
                     .toInt(),
                 width + 720);
        QCOMPARE(c.scalar("SELECT bbbtsize FROM Xt_Dybbcs WHERE bbbm = 'T_RK'").toString().trimmed(),
                 QStringLiteral("24"));

        // Opened again, the designer shows what was stored, as does the
        // first one after its reload.
        auto d2 = openPrintLoaded(c);
        for (XT_BillPrintDesign* d : {d1.get(), d2.get()}) {
            LayoutDesignSurface& s = *d->surface();
            QCOMPARE(s.boxPlace(1).left, shown.left);
            QVERIFY(std::abs(s.boxPlace(1).top - shown.top) <= 0.5);   // to the whole twip
            QCOMPARE(s.gridRect(), grid.translated(0, 300));
            QCOMPARE(s.grid()->colWidth(wide), width + 720);
        }
        const QMap<QString, QRectF> after = printed(*d2, QStringLiteral("after.pdf"));
        const auto moved = [&](const QString& w, const QMap<QString, QRectF>& now) {
            return now.value(w).topLeft() - before.value(w).topLeft();
        };
        const auto near = [](const QPointF& got, const QPointF& want) {
            return std::abs(got.x() - want.x()) < 1.0 && std::abs(got.y() - want.y()) < 1.0;
        };
        // 720 twips are 36 points, 300 twips 15.
        const double dateDown = (shown.top - place.top) / 20;
        QVERIFY2(near(moved(QStringLiteral("MARKDATE"), after), {36, dateDown}),
                 qPrintable(QStringLiteral("the date moved %1,%2 pt")
                                .arg(moved(QStringLiteral("MARKDATE"), after).x())
                                .arg(moved(QStringLiteral("MARKDATE"), after).y())));
        QVERIFY(near(moved(QStringLiteral("物料名称"), after), {36, 15}));
        QVERIFY(near(moved(QStringLiteral("数量"), after), {36, 15}));
        QVERIFY2(after.value(kBill).height() > 1.5 * before.value(kBill).height(),
                 qPrintable(QStringLiteral("title %1 pt high, was %2")
                                .arg(after.value(kBill).height())
                                .arg(before.value(kBill).height())));
        screenshot(*d2, QStringLiteral("print_designer_changed.png"));

        // Everything back, saved from the second designer.
        LayoutDesignSurface& s2 = *d2->surface();
        drag(s2.label(1), QPoint(-48, 0));
        drag(s2.gridMoveHandle(), QPoint(0, -20));
        s2.grid()->setColWidth(wide, width);
        QVERIFY(setTitleFont(*d2, QStringLiteral("宋体"), 12));
        const BoxPlace back = s2.boxPlace(1);
        QCOMPARE(back.left, place.left);
        d2->runKey(QStringLiteral("Save"));
        QCOMPARE(c.scalar("SELECT PrintTop FROM Xt_BillTextPrint WHERE text_group_code = 'T_RK' AND text_index = 1 "
                          "AND PrintTextCode = 'default'")
                     .toDouble(),
                 back.top);
        QCOMPARE(s2.boxPlace(1).left, place.left);
        QCOMPARE(s2.gridRect(), grid);
        QCOMPARE(s2.grid()->colWidth(wide), width);
        const QMap<QString, QRectF> undone = printed(*d2, QStringLiteral("undone.pdf"));
        for (const QString& w : words) {
            const QPointF want(0, w == QLatin1String("MARKDATE") ? (back.top - place.top) / 20 : 0);
            QVERIFY2(near(moved(w, undone), want), qPrintable(w));
            QVERIFY2(std::abs(undone.value(w).height() - before.value(w).height()) < 0.5, qPrintable(w));
        }
        clearInstalledPrinters();
    }

    // The printed header items picker leaves a field off the print, the
    // required warehouse too, and puts them back: the surface and the PDF
    // follow each confirmed change.
    void printedFieldLeftOffAndBack()
    {
        Connection c = inst->openAsSuite(db);
        QVERIFY(freshPrintRows(c));
        auto d = openPrintLoaded(c);
        LayoutDesignSurface& s = *d->surface();
        QTemporaryDir dir;
        const auto printedText = [&](const QString& name) {
            s.box(1)->setText(QStringLiteral("MARKDATE"));
            s.box(3)->setText(QStringLiteral("MARKSTORE"));
            DY_Tybbyldy preview;
            const QString file = dir.filePath(name);
            if (d->buildPreview(preview) != BillPrintResult::Done || !writePdf(preview.Tydy(), file))
                return QString();
            return printtest::pdfText(file);
        };
        const auto pick = [&](bool printed) {
            TestDialogScript script;
            script.form<XT_TItem>([printed](XT_TItem& f) {
                QCOMPARE(f.windowTitle(), QStringLiteral("打印表头项目"));
                // Its two keys stand beside the list, at its top, the one under the other.
                const QRect list = f.List_Item()->geometry();
                QVERIFY(f.Command1()->geometry().left() >= list.right());
                QVERIFY(f.Command1()->geometry().top() < list.top() + list.height() / 4);
                QVERIFY(f.Command2()->geometry().top() > f.Command1()->geometry().bottom());
                QCOMPARE(f.Command2()->geometry().left(), f.Command1()->geometry().left());
                for (int row : {1, 2}) {   // 日期 and 仓库, which the entry layout requires
                    f.List_Item()->item(row)->setCheckState(printed ? Qt::Checked : Qt::Unchecked);
                    QCOMPARE(f.List_Item()->item(row)->checkState(), printed ? Qt::Checked : Qt::Unchecked);
                }
                f.Command1()->click();
            });
            d->runKey(QStringLiteral("Item"));
            return script.finished();
        };
        const QString all = printedText(QStringLiteral("all.pdf"));
        QVERIFY2(all.contains(QStringLiteral("MARKDATE")) && all.contains(QStringLiteral("MARKSTORE")),
                 qPrintable(all));

        const QString printedSql = QStringLiteral("SELECT COUNT(*) FROM Xt_BillTextPrint WHERE text_group_code = "
                                                  "'T_RK' AND PrintTextCode = 'default' AND YNPrint = 1");
        const int printed = c.scalar(printedSql).toInt();
        QVERIFY(pick(false));
        QVERIFY(!s.boxShown(1) && !s.boxShown(3));
        QVERIFY(s.boxShown(0));
        QCOMPARE(c.scalar(printedSql).toInt(), printed - 2);
        const QString without = printedText(QStringLiteral("without.pdf"));
        QVERIFY2(!without.contains(QStringLiteral("MARKDATE")) && !without.contains(QStringLiteral("MARKSTORE")),
                 qPrintable(without));
        QVERIFY(!without.contains(QStringLiteral("日期")));

        QVERIFY(pick(true));
        QVERIFY(s.boxShown(1) && s.boxShown(3));
        const QString back = printedText(QStringLiteral("back.pdf"));
        QVERIFY2(back.contains(QStringLiteral("MARKDATE")) && back.contains(QStringLiteral("MARKSTORE")),
                 qPrintable(back));
        clearInstalledPrinters();
    }

    // The first print after the entry layout's first save, before the print
    // designer has saved anything: every label stands just before its value,
    // where the print designer puts it, and none at the left margin. A print
    // type added in the entry designer places its labels the same way.
    void firstPrintPutsLabelsBeforeTheirValues()
    {
        Connection c = inst->openAsSuite(db);
        QVERIFY(freshPrintRows(c));
        const struct
        {
            int index;
            QString label, value;
        } fields[] = {{0, QStringLiteral("单据号:"), QStringLiteral("MARKNO")},
                      {1, QStringLiteral("日期:"), QStringLiteral("MARKDATE")},
                      {3, QStringLiteral("仓库:"), QStringLiteral("MARKSTORE")}};
        QTemporaryDir dir;
        const auto printed = [&](const QString& printCode, const QString& name) {
            QMap<QString, QRectF> boxes;
            QMap<int, QString> values;
            for (const auto& f : fields)
                values.insert(f.index, f.value);
            const QString file = dir.filePath(name);
            if (!printStored(c, printCode, values, file))
                return boxes;
            for (const auto& f : fields)
                for (const QString& w : {f.label, f.value})
                    boxes.insert(w, printtest::wordBox(file, w));
            return boxes;
        };
        const auto labelsBeforeValues = [&](const QMap<QString, QRectF>& boxes) {
            QString wrong;
            for (const auto& f : fields) {
                const QRectF label = boxes.value(f.label);
                const QRectF value = boxes.value(f.value);
                if (label.isEmpty() || value.isEmpty())
                    wrong += f.label + QStringLiteral(" or its value not printed; ");
                // The label ends before its value starts, at most half an inch before it.
                else if (label.right() > value.left() + 0.5 || value.left() - label.right() > 36)
                    wrong += f.label
                        + QStringLiteral(" %1..%2 pt, value at %3; ")
                              .arg(label.left())
                              .arg(label.right())
                              .arg(value.left());
            }
            return wrong;
        };

        const QMap<QString, QRectF> first = printed(QStringLiteral("default"), QStringLiteral("default.pdf"));
        QVERIFY2(labelsBeforeValues(first).isEmpty(), qPrintable(labelsBeforeValues(first)));

        // Loaded and saved unchanged in the print designer, the labels print where they did.
        openPrintLoaded(c)->runKey(QStringLiteral("Save"));
        const QMap<QString, QRectF> designed = printed(QStringLiteral("default"), QStringLiteral("designed.pdf"));
        for (const auto& f : fields)
            QVERIFY2(std::abs(designed.value(f.label).left() - first.value(f.label).left()) < 0.5,
                     qPrintable(f.label
                                + QStringLiteral(" moved from %1 to %2 pt")
                                      .arg(first.value(f.label).left())
                                      .arg(designed.value(f.label).left())));

        // A print type added from the entry designer, its document loaded there.
        QVERIFY(addSparePrintType(c));
        const QMap<QString, QRectF> added = printed(QStringLiteral("spare"), QStringLiteral("spare.pdf"));
        QVERIFY2(labelsBeforeValues(added).isEmpty(), qPrintable(labelsBeforeValues(added)));
        c.exec("DELETE FROM Xt_BillGridPrint WHERE PrintGridCode = 'spare'");
        c.exec("DELETE FROM Xt_BillTextPrint WHERE PrintTextCode = 'spare'");
        clearInstalledPrinters();
    }

    // New print rows print what the entry layout shows: a header box or a
    // column it hides is left off, in the "default" rows of the first entry
    // save as in a print type added in the entry designer.
    void newPrintRowsLeaveOffWhatTheEntryHides()
    {
        Connection c = inst->openAsSuite(db);
        c.exec("UPDATE xt_grid SET ColHidden = CASE WHEN ColIndex = '002' THEN 1 ELSE 0 END "
               "WHERE Grid_Code = 'T_RKGRID'");
        QCOMPARE(
            c.scalar("SELECT Visible FROM Xt_text_input WHERE Text_Group_Code = 'T_RK' AND text_index = 4").toInt(),
            0);   // 备注
        QVERIFY(freshPrintRows(c));
        QVERIFY(addSparePrintType(c));
        QTemporaryDir dir;
        for (const QString& code : {QStringLiteral("default"), QStringLiteral("spare")}) {
            const QString file = dir.filePath(code + QStringLiteral(".pdf"));
            QVERIFY(printStored(c, code, {{1, QStringLiteral("MARKDATE")}, {4, QStringLiteral("MARKNOTE")}}, file));
            const QString text = printtest::pdfText(file);
            for (const char* shown : {"日期:", "MARKDATE", "物料编码", "数量"})
                QVERIFY2(text.contains(QString::fromUtf8(shown)), qPrintable(code + QLatin1Char(' ') + text));
            for (const char* hidden : {"备注", "MARKNOTE", "物料名称"})
                QVERIFY2(!text.contains(QString::fromUtf8(hidden)), qPrintable(code + QLatin1Char(' ') + text));
        }
        c.exec("UPDATE xt_grid SET ColHidden = 0 WHERE Grid_Code = 'T_RKGRID'");
        c.exec("DELETE FROM Xt_BillGridPrint WHERE PrintGridCode = 'spare'");
        c.exec("DELETE FROM Xt_BillTextPrint WHERE PrintTextCode = 'spare'");
        clearInstalledPrinters();
    }

    // A stored print place that is not a whole twip (a label drag can leave
    // a half) comes back as the layout's 16-bit number: to the nearest, a
    // half to the even neighbour.
    void printPlacesComeBackToTheNearestTwip()
    {
        Connection c = inst->openAsSuite(db);
        QCOMPARE(c.scalar("SELECT COUNT(*) FROM Xt_BillTextPrint WHERE text_group_code = 'T_RK' AND text_index = 1 "
                          "AND PrintTextCode = 'default'")
                     .toInt(),
                 1);
        const struct
        {
            double stored, shown;
        } cases[] = {{1277.5, 1278}, {1276.5, 1276}, {1300.75, 1301}, {1299.4, 1299}};
        for (const auto& k : cases) {
            c.exec("UPDATE Xt_BillTextPrint SET PrintTop = ?, PrintLeft = ?, PrintWidth = ? WHERE text_group_code = "
                   "'T_RK' AND text_index = 1 AND PrintTextCode = 'default'",
                   {k.stored, k.stored + 2000, k.stored});
            auto d = openPrintLoaded(c);
            const BoxPlace p = d->surface()->boxPlace(1);
            const QString at = QString::number(k.stored);
            QVERIFY2(p.top == k.shown, qPrintable(at + QStringLiteral(" came back as %1").arg(p.top)));
            QVERIFY2(p.left == k.shown + 2000, qPrintable(at));
            QVERIFY2(p.width == k.shown, qPrintable(at));
        }
    }

    void printTypeCodes()
    {
        Connection c = inst->openAsSuite(db);
        c.exec("DELETE FROM Xt_BillGridPrint WHERE PrintGridCode <> 'default'");
        c.exec("DELETE FROM Xt_BillTextPrint WHERE PrintTextCode <> 'default'");
        XT_BillPrintType types(c, QStringLiteral("T_RK "), QStringLiteral("T_RKGRID"), kBill);
        QVERIFY(types.addCode(QStringLiteral(" plan ")));
        QCOMPARE(c.scalar("SELECT COUNT(*) FROM Xt_BillTextPrint WHERE PrintTextCode = 'plan'").toInt(), 4);
        QCOMPARE(c.scalar("SELECT PrintDataRows FROM Xt_BillGridPrint WHERE PrintGridCode = 'plan' "
                          "AND ColIndex = '000'")
                     .toInt(),
                 3);
        {
            TestDialogScript script;
            script.message(QStringLiteral("编码不能重复！"));
            QVERIFY(!types.addCode(QStringLiteral("plan")));
            QCOMPARE(script.log().last().title, QStringLiteral("系统管理"));   // the program's, not the dialog's
        }
        QVERIFY(types.renameCode(QStringLiteral("plan"), QStringLiteral("plan2")));
        QCOMPARE(types.List1()->count(), 2);
        QCOMPARE(c.scalar("SELECT COUNT(*) FROM Xt_BillTextPrint WHERE PrintTextCode = 'plan2'").toInt(), 4);
        QVERIFY(types.deleteCode(QStringLiteral("plan2")));
        QCOMPARE(c.scalar("SELECT COUNT(*) FROM Xt_BillGridPrint WHERE PrintGridCode = 'plan2'").toInt(), 0);
        QCOMPARE(types.List1()->count(), 1);

        // Adding and changing ask for the code in an input box titled after the command.
        auto askedTitle = [&](const QString& button) {
            QString title;
            TestDialogScript script;
            script.form(QStringLiteral("QInputDialog"), [&title](QWidget& box) {
                title = box.windowTitle();
                static_cast<QDialog&>(box).reject();
            });
            for (QPushButton* b : types.findChildren<QPushButton*>())
                if (b->text() == button)
                    b->click();
            return title;
        };
        QCOMPARE(askedTitle(QStringLiteral("添加(&N)")), QStringLiteral("打印类型编码设置---添加"));
        types.List1()->setCurrentRow(0);
        QCOMPARE(askedTitle(QStringLiteral("修改(&E)")), QStringLiteral("打印类型编码设置---修改"));
    }
};

QTEST_MAIN(TstLayoutDesigner)
#include "tst_layout_designer.moc"
