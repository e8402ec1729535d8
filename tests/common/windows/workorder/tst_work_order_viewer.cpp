// The work order viewer of the production and the warehouse libraries on a fresh account set: a
// stored work order's header, product, print tab, components, materials and steps shown as the
// two layouts show them; a component without a record emptying the print tab; an order without
// components showing its own print format; no key that stores anything, and nothing written
// whatever is typed or pressed; the production library's work order query summing the
// quantities and showing the viewer on a double click, as the warehouse's does with its own.
#include "common/forms/controls/ftextbox.h"
#include "common/forms/frame/library_frame.h"
#include "common/forms/layout/grid_layout.h"
#include "common/forms/linegrid/line_grid.h"
#include "common/forms/lookup/picture_field.h"
#include "common/windows/workorder/order_picker.h"
#include "common/windows/workorder/work_order_grids.h"
#include "common/windows/workorder/work_order_viewer.h"
#include "platform/db/connection.h"
#include "platform/dialogs/dialog_test.h"
#include "tests/support/grid_columns.h"
#include "tests/support/account_set_fixture.h"
#include "tests/support/installation.h"
#include "tests/support/screenshots.h"
#include "tests/support/typing.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QtTest>

#include <memory>

using namespace qorv;

Q_DECLARE_METATYPE(qorv::WorkOrderViewerOptions)
Q_DECLARE_METATYPE(qorv::Library)

class TstWorkOrderViewer : public QObject, public test::AccountSetFixture
{
    Q_OBJECT

    std::shared_ptr<Connection> conn_;
    std::unique_ptr<LibraryFrame> frame_;

    static QVariant png(Qt::GlobalColor colour)
    {
        QImage img(8, 8, QImage::Format_RGB32);
        img.fill(colour);
        QVariant v;
        PictureToField(img, v);
        return v;
    }

    // What the stored work order tables and the grid layouts hold, as one text.
    QString stored()
    {
        QString all;
        for (const char* t :
             {"YW_printGD", "YW_printBJ", "YW_printGDBJ", "YW_printGDsubWL", "YW_printGDsubGX", "xt_grid"}) {
            for (const Row& r : conn_->query(QStringLiteral("SELECT * FROM %1").arg(QLatin1String(t)))) {
                for (int c = 0; c < r.columnCount(); ++c)
                    all += r.string(c) + QLatin1Char('|');
                all += QLatin1Char('\n');
            }
        }
        return all;
    }

    // The text a control shows: "LrText 8", "Combo 5", "Check 8", "DTPicker1", "film 0" ...
    static QString shown(WorkOrderViewer& v, const QString& what)
    {
        const QStringList p = what.split(QLatin1Char(' '));
        const int i = p.value(1).toInt();
        if (p[0] == QLatin1String("LrText"))
            return v.LrText(i) ? v.LrText(i)->Text() : QStringLiteral("<none>");
        if (p[0] == QLatin1String("Combo"))
            return v.Combo(i)->currentText();
        const auto ticked = [](QCheckBox* c) { return c ? QString::number(c->isChecked()) : QStringLiteral("<none>"); };
        if (p[0] == QLatin1String("Check"))
            return ticked(i == 5 ? v.Check5 : i == 8 ? v.Check8 : i == 9 ? v.Check9 : v.Check10);
        if (p[0] == QLatin1String("film"))
            return ticked(v.filmBoxes[i]);
        if (p[0] == QLatin1String("plate"))
            return ticked(v.plateBoxes[i]);
        if (p[0] == QLatin1String("design"))
            return ticked(v.designBoxes[i]);
        if (p[0] == QLatin1String("DTPicker1"))
            return v.DTPicker1->date().toString(Qt::ISODate);
        return v.findChild<QLabel*>(p[0])->text();
    }

    template <typename Grid> static QStringList column(const Grid& g, const char* key)
    {
        return test::columnTexts(g, key);
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(!test::Installation::templateFile().isEmpty(), "the account-set template was not built");
        makeAccountSet(QStringLiteral("DBWOVIEWER"));
        conn_ = std::make_shared<Connection>(open());
        frame_ = std::make_unique<LibraryFrame>(LibraryProfile::of(Library::Millvale));
        frame_->setConnection(conn_);
        frame_->login().AmountDecimals = 2;
        frame_->login().LoginDate = QDate(2031, 6, 3);

        // WV1: a whole work order, two components entered 封面 then 内页 (a name order would
        // turn them round), only 封面 with a record; steps entered 2 then 1; WV2: no components.
        conn_->exec(
            "INSERT INTO YW_printGD (scdh, kdrq, jhrq, jbr, khmc, khry, shdz, shfs, lxdh, dyDH, yjzl, yjmc, "
            "yjsl, yjsla, yjslb, yjdw, yjc, yjk, yjg, Model, ym, ddbh, yjbh, yjsm, bzyq, zdrq, zdr, Checker, sfzdwf, "
            "ifJJ, ifCY, ifBY, bjc, bjk, zmys, fmys, zbfs, psbs, pbsl, kzccc, kzcck, kzks, skfm, sknw, skcy, fl, "
            "ctpzb, sheji, sjf, clf, yszj, lbt) VALUES ('WV1', ?, ?, '李四', '华光出版社', '王经理', '北京路1号', '发车', "
            "'010-1234', 'WV0', '画册', '企业画册', 3000, 20, 5, '本', 285, 0, 10, 'A4', 16, 'XSDD1', 'P01', '说明文字', '纸箱', "
            "'2031-06-01 09:30', '制单员', '审核人', 0, 1, 0, 1, 210, 0, 4, 0, '正反版', 8, 2, 787, 546, 4, 4, 32, 0, "
            "1, 2, 3, 100, 0, 5000, NULL), "
            "('WV2', ?, NULL, '李四', '东方印务', '', '', '', '', '', '海报', '海报', 0, NULL, NULL, '张', 0, 0, 0, '', "
            "0, '', '', '', '', '', '制单员', '审核人', 1, 0, 1, 0, 420, 297, 4, 0, '单面版', 0, 1, 0, 0, 0, 0, 0, 0, "
            "0, 0, 0, 0, 0, 0, ?)",
            {QDateTime(QDate(2031, 6, 1), QTime(0, 0)), QDateTime(QDate(2031, 6, 30), QTime(0, 0)),
             QDateTime(QDate(2031, 6, 2), QTime(0, 0)), png(Qt::red)});
        conn_->exec("INSERT INTO YW_printBJ (scdh, bjname) VALUES ('WV1', '封面')");
        conn_->exec("INSERT INTO YW_printBJ (scdh, bjname) VALUES ('WV1', '内页')");
        conn_->exec(
            "INSERT INTO YW_printGDBJ (scdh, bjmc, bjgg, ps, bjc, bjk, zmys, fmys, zmzs, fmzs, zbfs, psbs, pbsl, "
            "kzccc, kzcck, kzks, yzcc, yzks, yzSize, yjSize, lbt) VALUES ('WV1', '封面', '大度16开', 4, 420, 285, "
            "4, 0, 1, 0, '自翻版', 4, 2, 889, 597, 2, '787*1092', '对开', 'S1', 'Y1', ?)",
            {png(Qt::blue)});
        conn_->exec(
            "INSERT INTO YW_printGDsubWL (scdh, sx, bjname, wlbm, wlmc, wlgg, wldw, zs, jfs, batchnum, wldj, wlje, "
            "sfzdz, beizhu) VALUES ('WV1', 2, '内页', 'M2', '双胶纸', '787', '张', 500, 0, 'B1', 3, 1500, '否', ''), "
            "('WV1', 1, '封面', 'M1', '铜版纸', '889', '张', 0, 20, 'B2', 4, 80, '是 ', '加放')");
        conn_->exec(
            "INSERT INTO YW_printGDsubGX (scdh, jgsx, bjname, gxbm, gxmc, jgbm, dw, jgsl, fhs, sfwf, sfzd) VALUES "
            "('WV1', '2', '封面', 'G2', '覆膜', '后道', '张', 1000, 0, '是', '否')");
        conn_->exec(
            "INSERT INTO YW_printGDsubGX (scdh, jgsx, bjname, gxbm, gxmc, jgbm, dw, jgsl, fhs, sfwf, sfzd) VALUES "
            "('WV1', '1', '封面', 'G1', '印刷', '印刷车间', '张', 1000, 50, '否', '是')");
    }
    void cleanupTestCase()
    {
        frame_.reset();
        conn_.reset();
        inst_.reset();
    }

    // The boxes of WV1 (opened with blanks around its number) in each layout. The production
    // layout shows neither the product's sizes, the plates, the book pages and sources nor the
    // prices; the first component's record replaces the order's own print format.
    void showsTheOrder_data()
    {
        QTest::addColumn<WorkOrderViewerOptions>("layout");
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("text");
        const struct
        {
            const char *control, *production, *warehouse;
        } rows[] = {
            {"LrText 0", "WV1", "WV1"},
            {"DTPicker1", "2031-06-01", "2031-06-01"},
            {"LrText 1", "李四", "李四"},
            {"LrText 3", "华光出版社", "华光出版社"},
            {"LrText 4", "王经理", "王经理"},
            {"Combo 4", "发车", "发车"},
            {"LrText 2", "WV0", "WV0"},
            {"LrText 8", "3000", "3000"},
            {"LrText 55", "16", "16"},
            {"LrText 13", "XSDD1", "XSDD1"},
            {"LrText 15", "说明文字", "说明文字"},
            {"Combo 9", "纸箱", "纸箱"},
            {"LrText 33", "制单员", "制单员"},
            {"LrText 32", "2031-06-01 09:30", "2031-06-01 09:30"},
            {"Check 5", "0", "0"},
            {"Check 8", "1", "1"},
            {"Check 9", "0", "0"},
            {"Check 10", "1", "1"},
            {"LrText 10", "<none>", "285"},
            {"LrText 11", "<none>", ""},
            {"LrText 19", "大度16开", "大度16开"},
            {"LrText 34", "4", "4"},
            {"LrText 16", "420", "420"},
            {"LrText 24", "889", "889"},
            {"Combo 5", "4", "4"},
            {"Combo 6", "", ""},
            {"Combo 3", "自翻版", "自翻版"},
            {"LrText 26", "2", "2"},
            {"LrText 20", "<none>", "4"},
            {"lblYZ", "787*1092", "787*1092"},
            {"lblBJPD", "封面", "封面"},
            {"LrText 21", "<none>", "4"},
            {"LrText 22", "<none>", "32"},
            {"LrText 18", "<none>", ""},
            {"film 0", "<none>", "1"},
            {"film 1", "<none>", "0"},
            {"plate 0", "<none>", "0"},
            {"plate 1", "<none>", "1"},
            {"design 0", "<none>", "1"},
            {"design 1", "<none>", "1"},
            {"LrText 35", "<none>", "100"},
            {"LrText 27", "<none>", ""},
            {"LrText 31", "<none>", "5000"},
        };
        for (const auto& r : rows) {
            QTest::addRow("production %s", r.control)
                << WorkOrderViewerOptions::production() << QString::fromLatin1(r.control)
                << QString::fromUtf8(r.production);
            QTest::addRow("warehouse %s", r.control)
                << WorkOrderViewerOptions::warehouse() << QString::fromLatin1(r.control)
                << QString::fromUtf8(r.warehouse);
        }
    }
    void showsTheOrder()
    {
        QFETCH(WorkOrderViewerOptions, layout);
        QFETCH(QString, control);
        QFETCH(QString, text);
        WorkOrderViewer v(*frame_, QStringLiteral("  WV1 "), layout);
        QVERIFY(v.loaded());
        QCOMPARE(shown(v, control), text);
    }

    // Components in the order they were entered, the first chosen at once; one without a record
    // empties the print tab and titles it. Materials in sx order (a 0 quantity empty, batch and
    // price left out), steps as entered in production and in processing order in the warehouse,
    // whose step grid hides column 11.
    void componentsAndGrids_data()
    {
        QTest::addColumn<WorkOrderViewerOptions>("layout");
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<bool>("column11Hidden");
        QTest::newRow("production") << WorkOrderViewerOptions::production() << QStringList {"2", "1"} << false;
        QTest::newRow("warehouse") << WorkOrderViewerOptions::warehouse() << QStringList {"1", "2"} << true;
    }
    void componentsAndGrids()
    {
        QFETCH(WorkOrderViewerOptions, layout);
        QFETCH(QStringList, steps);
        QFETCH(bool, column11Hidden);
        WorkOrderViewer v(*frame_, QStringLiteral("WV1"), layout);
        QCOMPARE(v.List1->count(), 2);
        QCOMPARE(v.List1->item(0)->text(), QStringLiteral("封面"));
        QCOMPARE(v.List1->item(1)->text(), QStringLiteral("内页"));
        QCOMPARE(v.List1->currentRow(), 0);
        QVERIFY(!v.Image1->pixmap().isNull());
        QCOMPARE(v.SSTab1->currentIndex(), 0);

        LineGrid& wl = v.grids().materials();
        QCOMPARE(column(wl, "001"), (QStringList {"1", "2"}));
        QCOMPARE(column(wl, "007"), (QStringList {"", "500"}));
        QCOMPARE(column(wl, "012"), (QStringList {"True", "False"}));
        QCOMPARE(column(wl, "009"), (QStringList {"", ""}));
        QCOMPARE(column(wl, "010"), (QStringList {"", ""}));
        LineGrid& gx = v.grids().steps();
        QCOMPARE(column(gx, "001"), steps);
        QCOMPARE(gx.colHidden(11), column11Hidden);
        QVERIFY(!gx.isEditMode());
        QVERIFY(!wl.isEditMode());

        test::keepShot(v,
                       layout.wholeOrder ? QStringLiteral("work_order_viewer_warehouse")
                                         : QStringLiteral("work_order_viewer_production"));
        v.List1->setCurrentRow(1);
        QCOMPARE(v.lblBJPD->text(), QStringLiteral("内页"));
        for (int i : {16, 17, 19, 23, 24, 25, 26, 34})
            QCOMPARE(v.LrText(i)->Text(), QString());
        for (int i : {3, 5, 7})
            QCOMPARE(v.Combo(i)->currentText(), QString());
        QVERIFY(v.Image1->pixmap().isNull());
        QCOMPARE(v.lblYZ->text(), QString());
    }

    // Without components the print tab keeps the order's own format and pictures; NULL and 0
    // give empty boxes, an empty date no date.
    void orderWithoutComponents()
    {
        WorkOrderViewer v(*frame_, QStringLiteral("WV2"), WorkOrderViewerOptions::production());
        QCOMPARE(v.List1->count(), 0);
        QCOMPARE(v.lblBJPD->text(), QString());
        QCOMPARE(v.LrText(16)->Text(), QStringLiteral("420"));
        QCOMPARE(v.LrText(17)->Text(), QStringLiteral("297"));
        QCOMPARE(v.Combo(5)->currentText(), QStringLiteral("4"));
        QCOMPARE(v.Combo(3)->currentText(), QStringLiteral("单面版"));
        QCOMPARE(v.LrText(34)->Text(), QStringLiteral("2"));
        QCOMPARE(v.LrText(8)->Text(), QString());
        QCOMPARE(v.LrText(55)->Text(), QString());
        QVERIFY(!v.Image1->pixmap().isNull());
        QVERIFY(v.Check5->isChecked());
        QCOMPARE(v.DTPicker2->text().trimmed(), QString());
        QCOMPARE(v.grids().materials().rows(), v.grids().materials().fixedRows());
    }

    // The unit price in the number text of the library the viewer belongs to: the finance
    // library writes a negative price below 1 without a zero after its sign, the warehouse's
    // viewer with it; a price below 1 shows its leading zero in both, 0 an empty box.
    void unitPriceText_data()
    {
        QTest::addColumn<WorkOrderViewerOptions>("layout");
        QTest::addColumn<double>("price");
        QTest::addColumn<QString>("text");
        const WorkOrderViewerOptions finance = WorkOrderViewerOptions::finance();
        const WorkOrderViewerOptions warehouse = WorkOrderViewerOptions::warehouse();
        QTest::newRow("finance, -0.5") << finance << -0.5 << "-.5";
        QTest::newRow("finance, 0.5") << finance << 0.5 << "0.5";
        QTest::newRow("finance, -2.25") << finance << -2.25 << "-2.25";
        QTest::newRow("finance, 0") << finance << 0.0 << "";
        QTest::newRow("warehouse, -0.5") << warehouse << -0.5 << "-0.5";
        QTest::newRow("warehouse, 0.5") << warehouse << 0.5 << "0.5";
    }
    void unitPriceText()
    {
        QFETCH(WorkOrderViewerOptions, layout);
        QFETCH(double, price);
        QFETCH(QString, text);
        conn_->exec("UPDATE YW_printGD SET ysdj = ? WHERE scdh = 'WV2'", {price});
        WorkOrderViewer v(*frame_, QStringLiteral("WV2"), layout);
        QVERIFY(v.loaded());
        QCOMPARE(v.LrText(29)->Text(), text);
        conn_->exec("UPDATE YW_printGD SET ysdj = 0 WHERE scdh = 'WV2'");
    }

    // The only key is "退出"; typing into the boxes, the save and change shortcuts, Enter and
    // Delete in the grids write nothing, in either layout.
    void nothingIsWritten_data()
    {
        QTest::addColumn<WorkOrderViewerOptions>("layout");
        QTest::newRow("production") << WorkOrderViewerOptions::production();
        QTest::newRow("warehouse") << WorkOrderViewerOptions::warehouse();
    }
    void nothingIsWritten()
    {
        QFETCH(WorkOrderViewerOptions, layout);
        const QString before = stored();
        TestDialogScript script;
        script.form<WorkOrderViewer>([](WorkOrderViewer& v) {
            QStringList keys;
            for (QPushButton* b : v.findChildren<QPushButton*>())
                if (b->isVisibleTo(&v))
                    keys << b->text();
            QCOMPARE(keys, QStringList {QStringLiteral("退出")});
            v.LrText(3)->textField()->setFocus();
            v.LrText(3)->textField()->end(false);
            test::type(v.LrText(3)->textField(), QStringLiteral("X改过"));
            QCOMPARE(v.LrText(3)->Text(), QStringLiteral("华光出版社X改过"));
            for (QWidget* w :
                 {static_cast<QWidget*>(v.LrText(3)->textField()), static_cast<QWidget*>(&v.grids().steps()),
                  static_cast<QWidget*>(&v.grids().materials()), static_cast<QWidget*>(v.List1)})
                for (const QKeySequence& k :
                     {QKeySequence(Qt::Key_F5), QKeySequence(Qt::CTRL | Qt::Key_S), QKeySequence(Qt::Key_Return),
                      QKeySequence(Qt::Key_Delete), QKeySequence(Qt::CTRL | Qt::Key_D), QKeySequence(Qt::Key_F3)})
                    QTest::keySequence(w, k);
            v.jcbutton5->click();
        });
        ShowWorkOrderViewer(*frame_, QStringLiteral("WV1"), layout, nullptr);
        QCOMPARE(stored(), before);
    }

    // Stored bytes that are no picture: each library's viewer says the platform's error as its
    // message box says errors, leaves the picture empty and shows the rest.
    void storedBytesThatAreNoPicture_data()
    {
        QTest::addColumn<Library>("library");
        QTest::addColumn<WorkOrderViewerOptions>("layout");
        QTest::addColumn<QString>("message");
        QTest::newRow("production") << Library::Millvale << WorkOrderViewerOptions::production()
                                    << QStringLiteral("481 图片无效");
        QTest::newRow("finance") << Library::Ledgervale << WorkOrderViewerOptions::finance()
                                 << QStringLiteral("481 图片无效");
        QTest::newRow("warehouse") << Library::Stockvale << WorkOrderViewerOptions::warehouse()
                                   << QStringLiteral("图片无效 481");
    }
    void storedBytesThatAreNoPicture()
    {
        QFETCH(Library, library);
        QFETCH(WorkOrderViewerOptions, layout);
        QFETCH(QString, message);
        LibraryFrame frame(LibraryProfile::of(library));
        frame.setConnection(conn_);
        frame.login().AmountDecimals = 2;
        conn_->exec("INSERT INTO YW_printGD (scdh, yjmc, kzt) VALUES ('WV9', '坏图', ?)",
                    {QByteArray("no picture at all")});
        {
            TestDialogScript script;
            script.message(message);
            WorkOrderViewer v(frame, QStringLiteral("WV9"), layout);
            QCOMPARE(script.log().first().text, message);
            QCOMPARE(script.log().first().title, frame.profile().messageTitle);
            QCOMPARE(script.log().first().icon, 1);
            QVERIFY(v.Image2->pixmap().isNull());
            QCOMPARE(v.LrText(7)->Text(), QStringLiteral("坏图"));
        }
        conn_->exec("DELETE FROM YW_printGD WHERE scdh = 'WV9'");
    }

    // A number not stored: the message, then an empty viewer.
    void missingOrder()
    {
        TestDialogScript script;
        script.message(QStringLiteral("②该工单已被删除。"));
        WorkOrderViewer v(*frame_, QStringLiteral("NONE"), WorkOrderViewerOptions::warehouse());
        QVERIFY(!v.loaded());
        QCOMPARE(v.LrText(0)->Text(), QString());
        QCOMPARE(v.List1->count(), 0);
    }

    // The production library's work order query: dates from the login, the three quantities
    // summed, the sales order number, hidden columns, no title sorting, and a double click that
    // shows the production viewer (the picker stays open and picks nothing); the warehouse's
    // query shows its own viewer.
    void queriesShowTheViewer_data()
    {
        QTest::addColumn<bool>("production");
        QTest::newRow("production") << true;
        QTest::newRow("warehouse") << false;
    }
    void queriesShowTheViewer()
    {
        QFETCH(bool, production);
        OrderPicker p(*frame_,
                      production ? OrderPickerOptions::productionWorkOrders()
                                 : OrderPickerOptions::warehouseWorkOrders());
        LayoutGrid& g = *p.CzxsGrid;
        if (production) {
            QCOMPARE(p.LrText[0]->text(), QStringLiteral("2031-06-03"));
            QCOMPARE(g.explorerBar(), 0);
            for (const char* k : {"008", "016", "017", "018", "019"})
                QVERIFY2(g.findColumn(QString::fromLatin1(k)) < 0 || g.colHidden(g.findColumn(QString::fromLatin1(k))),
                         k);
        }
        p.clearConditions();
        p.runKey(QStringLiteral("cx"));
        QCOMPARE(g.rows() - g.fixedRows(), 2);
        const int row = g.fixedRows();
        QCOMPARE(g.textMatrix(row, g.findColumn(QStringLiteral("001"))), QStringLiteral("WV1"));
        if (production) {
            QCOMPARE(g.textMatrix(row, g.findColumn(QStringLiteral("006"))), QStringLiteral("3025"));
            QCOMPARE(g.textMatrix(row + 1, g.findColumn(QStringLiteral("006"))), QStringLiteral("0"));
            QCOMPARE(g.textMatrix(row, g.findColumn(QStringLiteral("022"))), QStringLiteral("XSDD1"));
            test::keepShot(p, QStringLiteral("work_order_query_production"));
        }
        g.setRow(row);
        TestDialogScript script;
        script.form<WorkOrderViewer>([production](WorkOrderViewer& v) {
            QCOMPARE(v.LrText(0)->Text(), QStringLiteral("WV1"));
            QCOMPARE(v.LrText(20) == nullptr, production);
            v.close();
        });
        emit g.dblClick();
        QVERIFY(!p.picked());
    }
};

QTEST_MAIN(TstWorkOrderViewer)
#include "tst_work_order_viewer.moc"
