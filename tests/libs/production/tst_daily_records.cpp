// The daily production records as the workshop clerk drives them, on a fresh account set: an
// audited work order's steps released, started and finished with their quantities; a daily
// record entered for two workers picked in the staff checklist (found by pinyin initials) on the
// work order's own steps, saved with its pay and the labour cost it adds, and a second "保存" of
// the same record writing nothing; the checks of the line cells; the record list deleting a line
// with its pay; the quantity and piecework summaries with their conditions and the piecework
// summary printed. The windows are kept as pictures, and the print as a PDF, with
// QORV_SCREENSHOT_DIR.

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMap>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "common/forms/celledit/cell_editor_grid.h"
#include "common/forms/frame/library_frame.h"
#include "common/forms/frame/library_profile.h"
#include "common/forms/lookup/lookup_service.h"
#include "common/forms/print/preview_window.h"
#include "common/forms/pick/pickers.h"
#include "common/documents/schedule/daily_record.h"
#include "common/forms/controls/ftextbox.h"
#include "common/windows/workorder/order_picker.h"
#include "common/forms/layout/grid_layout.h"
#include "common/documents/schedule/production_schedule.h"
#include "libs/production/daily_record_entry.h"
#include "libs/production/daily_record_lists.h"
#include "platform/compat/numbers.h"
#include "platform/db/connection.h"
#include "platform/db/record_set.h"
#include "platform/dialogs/dialog_test.h"
#include "platform/grid/grid.h"
#include "platform/print/print_output.h"
#include "tests/support/print_test_util.h"
#include "tests/support/installation.h"
#include "tests/support/library_fixture.h"
#include "tests/support/list_preview.h"
#include "tests/support/screenshots.h"

using namespace qorv;
using namespace qorv::millvale;

class TstDailyRecords : public QObject, public test::LibraryFixture
{
    Q_OBJECT

    std::unique_ptr<LibraryFrame> frame;
    const QString today = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));

    // The pay of the stored records of work order W1 (jtgz + jbf summed).
    double storedPay()
    {
        return conn
            ->scalar(
                "SELECT COALESCE(SUM(COALESCE(jtgz, 0) + COALESCE(jbf, 0)), 0) FROM scgl_WorkRecord WHERE gdh = 'W1'")
            .toDouble();
    }
    double labour()
    {
        return conn->scalar("SELECT COALESCE(SUM(rgcb), 0) FROM yw_lrtjHZ WHERE scdh = 'W1'").toDouble();
    }
    int records() { return conn->scalar("SELECT COUNT(*) FROM scgl_WorkRecord").toInt(); }
    static int lineOf(FrmDayRepot& f, const char* part)
    {
        for (int r = f.WglrGrid->fixedRows(); r < f.WglrGrid->rows(); ++r)
            if (f.cell(r, "002") == QString::fromUtf8(part))
                return r;
        return -1;
    }
    // The mark column of the staff checklist (titled "选择").
    static int markColumn(Grid& g)
    {
        for (int c = 0; c < g.cols(); ++c)
            if (g.textMatrix(0, c) == QStringLiteral("选择"))
                return c;
        return -1;
    }
    // The row the search text finds, clicked on its mark cell.
    static void clickMarkOf(XT_TybmczFrm& d, const char* search)
    {
        Grid& g = *d.CzxsGrid();
        d.CodeText()->setText(QString::fromUtf8(search));
        g.select(g.row(), markColumn(g));
        emit g.click();
    }
    // The two workers marked in the staff checklist: 王五 found by his initials, 张三 by his code.
    // Its 查询 reads the list again, the typed text narrowing nothing.
    void pickWorkers(FrmDayRepot& f)
    {
        TestDialogScript script;
        script.form<XT_TybmczFrm>([](XT_TybmczFrm& d) {
            Grid& g = *d.CzxsGrid();
            QVERIFY(markColumn(g) >= 0);
            const int rows = g.rows();
            d.CodeText()->setText(QStringLiteral("王"));
            d.toolbarAction(QStringLiteral("cx"))->trigger();
            QCOMPARE(g.rows(), rows);
            d.CodeText()->clear();
            d.Command1()->click();   // nothing marked: "请选择!", the checklist stays
            clickMarkOf(d, "ww");
            clickMarkOf(d, "001");
            emit g.dblClick();   // a double click picks nothing
            QVERIFY(d.isVisible());
            d.Command1()->click();
        });
        script.message(QStringLiteral("请选择!"));
        f.PickWorkers();
    }
    // A work order released, started and finished: the workshop's road before the daily record.
    void produce()
    {
        QVector<StepRelease> steps;
        const RecordSet rs = conn->query(
            "SELECT gdid, bjname, jgsx, gxmc FROM YW_printGDsubGX WHERE scdh = 'W1' AND sfwf = '否' ORDER BY gdid");
        for (const Row& r : rs) {
            StepRelease s;
            s.stepId = r.value("gdid").toLongLong();
            s.key = {QStringLiteral("W1"), r.string("bjname"), r.value("jgsx").toDouble()};
            s.department = QStringLiteral("印刷车间");
            s.process = r.string("gxmc");
            s.quantity = 1000;
            steps << s;
        }
        QVERIFY(releaseSteps(*conn, steps).ok());
        QVector<StepKey> keys;
        for (const StepRelease& s : steps)
            keys << s.key;
        const QDateTime now = QDateTime::currentDateTime();
        QVERIFY(startSteps(*conn, keys, now, QStringLiteral("张三")).ok());
        for (const StepKey& k : keys)
            QVERIFY(finishStep(*conn, k, 1000, now, QStringLiteral("张三")).ok());
        QCOMPARE(conn->scalar("SELECT COUNT(*) FROM YW_printGDsubGX WHERE wcFlag = 3").toInt(), 2);
    }
    // The entry filled for W1, both workers, both lines marked with their quantities; saved.
    void enterAndSave(FrmDayRepot& f)
    {
        {
            // The work order picker lists the audited work orders only.
            TestDialogScript script;
            script.form<OrderPicker>([](OrderPicker& p) {
                p.RunPickQuery();
                LayoutGrid& g = *p.CzxsGrid;
                const int number = g.findColumn(QStringLiteral("001"));
                QCOMPARE(g.rows() - g.fixedRows(), 1);
                QCOMPARE(g.textMatrix(g.fixedRows(), number).trimmed(), QStringLiteral("W1"));
                g.select(g.fixedRows(), number);
                QVERIFY(p.pick());
            });
            f.PickWorkOrder();
        }
        QCOMPARE(f.LrText[0]->text(), QStringLiteral("W1"));
        pickWorkers(f);
        const int cover = lineOf(f, "封面"), inside = lineOf(f, "内页");
        for (int r : {cover, inside})
            f.toggleMark(r);
        f.setCell(cover, "005", QStringLiteral("1000"));
        f.setCell(cover, "012", QStringLiteral("1.2"));
        f.setCell(cover, "009", QStringLiteral("加班"));
        f.setCell(cover, "010", QStringLiteral("2"));
        f.setCell(inside, "005", QStringLiteral("500"));
        TestDialogScript script;
        script.message(QStringLiteral("数据保存完毕!"));
        f.runKey(QStringLiteral("bc"));
    }
    template <class List> void runQuery(List& list, QDialog& query)
    {
        qobject_cast<QueryDialog*>(&query)->QdCommand->click();
        QTRY_VERIFY(!list.Timer1->isActive());
        list.finishLoad();
    }

    // A summary's 查询 over the conditions on its window.
    static void runSummary(DocumentListWindow& list)
    {
        list.runKey(QStringLiteral("cx"));
        QTRY_VERIFY(!list.Timer1->isActive());
        list.finishLoad();
    }

    // The row of conditions on a summary window, left to right: the labels' texts, the boxes'
    // and buttons' names, the tick's caption.
    static QStringList conditionRow(QueryDialog& query)
    {
        auto* grid = qobject_cast<QGridLayout*>(query.findChild<QWidget*>(QStringLiteral("Frame1"))->layout());
        QMap<int, QString> row;
        for (int i = 0; i < grid->count(); ++i) {
            int r = 0, c = 0, rows = 0, cols = 0;
            grid->getItemPosition(i, &r, &c, &rows, &cols);
            QWidget* w = grid->itemAt(i)->widget();
            if (!w || w->isHidden() || r != 0)
                continue;
            if (auto* l = qobject_cast<QLabel*>(w))
                row.insert(c, l->text());
            else if (auto* b = qobject_cast<QCheckBox*>(w))
                row.insert(c, b->text());
            else
                row.insert(c, w->objectName());
        }
        return row.values();
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(!test::Installation::templateFile().isEmpty(), "the account-set template was not built");
        openAccountSetAs(QStringLiteral("DBDAILYW"), QStringLiteral("李四"), QStringLiteral("车间"));
        for (const char* key : {"scgl_scrbzjqx", "scgl_scrbscqx", "scgl_scslhzqx", "scgl_jjtccxqx"})
            test::Installation::grantRight(*conn, QStringLiteral("01"), QString::fromLatin1(key));
        saveLogin(QStringLiteral("001"), QStringLiteral("01"), today);
        conn->exec("INSERT INTO Gy_Department (DeptCode, DeptName) VALUES ('D01', '印刷车间'), ('D02', '装订车间')");
        conn->exec("INSERT INTO Gy_UnitSet (UnitCode, UnitName) VALUES ('01', '张'), ('02', '本'), ('03', '小时')");
        conn->exec("INSERT INTO Gy_Person (PersonCode, PersonName, DeptCode) VALUES ('001', '张三', 'D01'), "
                   "('002', '王五', 'D01'), ('003', '赵六', 'D02')");
        conn->exec(
            "INSERT INTO GY_printProcess (ProcessNo, ProcessName, ProcessPrice, ProcessMetering, ProcessSsbm) VALUES "
            "('01', '印刷', 0.5, '张', 'D01'), ('02', '装订', 0.2, '本', 'D02'), ('03', '加班', 15, '小时', NULL)");
    }
    void cleanupTestCase()
    {
        frame.reset();
        closeAccountSet();
    }
    void init()
    {
        frame = std::make_unique<LibraryFrame>(LibraryProfile::of(Library::Millvale));
        QString error;
        QVERIFY2(frame->InitLibrary(&error), qPrintable(error));
        for (const char* t :
             {"scgl_WorkRecord", "yw_lrtjHZ", "scgl_bmgdb", "YW_printGDsubGX", "YW_printBJ", "YW_printGD"})
            conn->exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
        conn->exec(
            "INSERT INTO YW_printGD (scdh, kdrq, khmc, yjmc, Checker) VALUES ('W1', ?, '客户甲', '画册', '主管.王五'), "
            "('W2', ?, '客户乙', '台历', '')",
            {QDate::currentDate(), QDate::currentDate()});
        conn->exec("INSERT INTO YW_printBJ (scdh, bjname) VALUES ('W1', '封面'), ('W1', '内页')");
        // W1: two own steps and one given out; W2 is not audited.
        const struct
        {
            const char *wo, *part, *step, *dept, *outsourced;
            int no;
        } steps[] = {{"W1", "封面", "印刷", "印刷车间", "否", 1},
                     {"W1", "内页", "装订", "装订车间", "否", 1},
                     {"W1", "封面", "覆膜", "外协", "是", 2},
                     {"W2", "封面", "印刷", "印刷车间", "否", 1}};
        for (const auto& s : steps)
            conn->exec("INSERT INTO YW_printGDsubGX (scdh, bjname, jgsx, gxmc, jgbm, dw, jgsl, fhs, sfwf, sfzd) "
                       "VALUES (?, ?, ?, ?, ?, '张', 1000, 0, ?, '否')",
                       {QString::fromLatin1(s.wo), QString::fromUtf8(s.part), QString::number(s.no),
                        QString::fromUtf8(s.step), QString::fromUtf8(s.dept), QString::fromUtf8(s.outsourced)});
    }

    // The road: steps produced, then a daily record of two workers and two lines: one row per
    // worker and line, each worker with the full pay, the labour cost the sum of the rows; the
    // same record saved again writes nothing; the list and the summaries show what was saved.
    void walkToTheSummaries()
    {
        produce();
        FrmDayRepot f(*frame);
        QCOMPARE(f.LrText[2]->text(), QStringLiteral("李四"));
        QCOMPARE(f.LrText[5]->text(), today);
        enterAndSave(f);
        QCOMPARE(f.LrText[1]->text(), QStringLiteral("张三/王五"));
        QCOMPARE(f.workers(), (QStringList {QStringLiteral("张三"), QStringLiteral("王五")}));
        QCOMPARE(f.LrText[3]->text(), QStringLiteral("画册"));
        QCOMPARE(f.LrText[4]->text(), QStringLiteral("客户甲"));
        QCOMPARE(f.WglrGrid->rows() - f.WglrGrid->fixedRows(), 2);   // the step given out is no line
        QCOMPARE(records(), 4);
        QVERIFY(qAbs(labour() - 2 * (600 + 30 + 100)) < 1e-9);
        QCOMPARE(conn->scalar("SELECT czy FROM scgl_WorkRecord ORDER BY xh").toString(), QStringLiteral("张三"));
        QCOMPARE(conn->scalar("SELECT jlr FROM scgl_WorkRecord ORDER BY xh").toString(), QStringLiteral("李四"));
        f.resize(1100, 420);
        test::keepShot(f, QStringLiteral("daily_record_entry"));
        {
            TestDialogScript script;
            script.message(QStringLiteral("此生产日报已经保存,不能重复保存!"));
            f.runKey(QStringLiteral("bc"));
        }
        QCOMPARE(records(), 4);
        // A changed line is a new record.
        f.setCell(lineOf(f, "内页"), "005", QStringLiteral("10"));
        {
            TestDialogScript script;
            script.message(QStringLiteral("数据保存完毕!"));
            f.runKey(QStringLiteral("bc"));
        }
        QCOMPARE(records(), 8);
        QVERIFY(qAbs(labour() - storedPay()) < 1e-9);

        frmSCSLHZCX quantity(*frame);
        quantity.setAttribute(Qt::WA_DeleteOnClose, false);
        // The conditions stand in one row on the window, the dates from the calendar only; 查询
        // checks them and queries at once.
        QVERIFY(!quantity.query->isWindow());
        QVERIFY(quantity.isAncestorOf(quantity.query));
        QCOMPARE(conditionRow(*quantity.query),
                 (QStringList {"日期:", "LrText0", "Kvcommand1_0", "—", "LrText1", "Kvcommand1_1",
                               "加工工序:", "LrText2", "Kvcommand1_2", "全部工序"}));
        for (int box : {0, 1})
            QVERIFY(quantity.query->LrText(box)->Locked());
        QVERIFY(!quantity.query->LrText(2)->Locked());
        {
            TestDialogScript script;
            script.message(QStringLiteral("请选择工序!"));
            quantity.runKey(QStringLiteral("cx"));
            QVERIFY2(script.finished(), qPrintable(script.report()));
        }
        QVERIFY(!quantity.query->isHidden());
        quantity.query->Chk(1)->setChecked(true);
        runSummary(quantity);
        QStringList rows;
        for (int r = quantity.CxbbGrid.fixedRows(); r < quantity.CxbbGrid.rows(); ++r)
            rows << QStringLiteral("%1 %2 %3")
                        .arg(quantity.cellText(r, "001"), quantity.cellText(r, "002"), quantity.cellText(r, "003"));
        rows.sort();
        QCOMPARE(rows, (QStringList {QStringLiteral("印刷 4000 张"), QStringLiteral("装订 1020 本")}));
        QVERIFY(!quantity.hasTotalRow());
        // The print's header line: the dates as the boxes hold them at printing, a date changed
        // after the query too; the window shows no line of conditions.
        quantity.query->setText(1, QStringLiteral("2026-06-30"));
        {
            const QList<PrintLine> headers = quantity.printHeaders();
            QCOMPARE(headers.size(), 2);
            QCOMPARE(headers.at(1).text, quantity.query->text(0) + QStringLiteral(" 至 2026-06-30"));
            QVERIFY(!quantity.Lab_Conditions->isVisibleTo(&quantity));
        }
        quantity.resize(700, 300);
        test::keepShot(quantity, QStringLiteral("daily_quantity_summary"));

        frmJTGZYJHZ piecework(*frame);
        piecework.setAttribute(Qt::WA_DeleteOnClose, false);
        QCOMPARE(conditionRow(*piecework.query).last(), QStringLiteral("全部人员"));
        {
            TestDialogScript script;
            script.message(QStringLiteral("查询开始日期不能为空!"));
            piecework.runKey(QStringLiteral("cx"));
            QVERIFY2(script.finished(), qPrintable(script.report()));
        }
        piecework.query->setText(0, today);
        piecework.query->setText(1, today);
        piecework.query->setText(2, QStringLiteral("王五"));
        runSummary(piecework);
        const int first = piecework.CxbbGrid.fixedRows();
        QCOMPARE(piecework.cellText(first, "001"), QStringLiteral("王五"));
        QCOMPARE(Val(piecework.cellText(first, "002")), 600.0 + 100 + 600 + 2);
        QCOMPARE(Val(piecework.cellText(first, "003")), 60.0);
        QCOMPARE(Val(piecework.cellText(first, "004")), 1362.0);
        QCOMPARE(piecework.cellText(first, "005"), QStringLiteral("1"));
        QVERIFY(piecework.hasTotalRow());
        piecework.resize(700, 300);
        test::keepShot(piecework, QStringLiteral("daily_piecework_summary"));

        QTemporaryDir pdfDir;
        const QString keep = test::screenshotDir();
        const QString pdf =
            QDir(keep.isEmpty() ? pdfDir.path() : keep).filePath(QStringLiteral("daily_piecework_summary.pdf"));
        QStringList page;
        {
            TestDialogScript script;
            script.form<DY_Tybbyldy>([&](DY_Tybbyldy& p) {
                page = printtest::pageTexts(p.Tydy(), 0);
                QString why;
                QVERIFY2(writePdf(p.Tydy(), pdf, {}, &why), qPrintable(why));
                p.key(QStringLiteral("fh"))->trigger();
            });
            piecework.runKey(QStringLiteral("yl"));
        }
        const QString text = page.join(QLatin1Char('|'));
        QVERIFY2(text.contains(QStringLiteral("计件提成汇总表")), qPrintable(text));
        QVERIFY2(text.contains(today + QStringLiteral(" 至 ") + today), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("王五")), qPrintable(text));
        QVERIFY(QFileInfo(pdf).size() > 0);
    }

    // A work order typed into its box fills the lines at Enter as the picker's does; one not
    // audited changes nothing; the window says how a line is marked.
    void typedWorkOrderFillsTheLines()
    {
        FrmDayRepot f(*frame);
        f.show();
        QTest::keyClicks(f.LrText[0], QStringLiteral("W1"));
        QTest::keyClick(f.LrText[0], Qt::Key_Return);
        QCOMPARE(f.LrText[0]->text(), QStringLiteral("W1"));
        QCOMPARE(f.WglrGrid->rows() - f.WglrGrid->fixedRows(), 2);
        QCOMPARE(f.LrText[3]->text(), QStringLiteral("画册"));
        f.LrText[0]->selectAll();
        QTest::keyClicks(f.LrText[0], QStringLiteral("W2"));
        QTest::keyClick(f.LrText[0], Qt::Key_Return);
        QCOMPARE(f.LrText[0]->text(), QStringLiteral("W2"));
        QCOMPARE(f.WglrGrid->rows() - f.WglrGrid->fixedRows(), 2);
        QCOMPARE(f.LrText[3]->text(), QStringLiteral("画册"));
        QVERIFY(f.Lab_MarkHint->isVisible() && f.Lab_MarkHint->text().contains(QStringLiteral("双击")));
        QVERIFY(f.LrText[1]->isReadOnly() && f.LrText[5]->isReadOnly());
    }

    // A work order typed into its box and left with Tab, as a clerk goes on to the next box,
    // fills the lines too (mended: Tab filled nothing); Tab back out of the same number fills
    // nothing again, so the lines' marks and quantities stay.
    void typedWorkOrderFillsAtTabMended()
    {
        FrmDayRepot f(*frame);
        f.show();
        f.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&f));
        f.LrText[0]->setFocus();
        QTest::keyClicks(f.LrText[0], QStringLiteral("W1"));
        QTest::keyClick(f.LrText[0], Qt::Key_Tab);
        QVERIFY(!f.LrText[0]->hasFocus());
        QCOMPARE(f.WglrGrid->rows() - f.WglrGrid->fixedRows(), 2);
        QCOMPARE(f.LrText[3]->text(), QStringLiteral("画册"));
        f.setCell(f.WglrGrid->fixedRows(), "005", QStringLiteral("300"));
        f.LrText[0]->setFocus();
        QTest::keyClick(f.LrText[0], Qt::Key_Tab);
        QCOMPARE(f.cell(f.WglrGrid->fixedRows(), "005"), QStringLiteral("300"));
    }

    // The record list: the lines saved today, a line deleted with its pay taken back.
    void recordListDeletesALine()
    {
        FrmDayRepot f(*frame);
        enterAndSave(f);
        frmSCRBB list(*frame);
        list.setAttribute(Qt::WA_DeleteOnClose, false);
        // The conditions dialog's own caption, step label and audit-state frame ("全部" chosen).
        auto* query = qobject_cast<QueryDialog*>(list.queryDialog());
        QCOMPARE(query->windowTitle(), QStringLiteral("生产日报查询条件"));
        QStringList labels;
        for (const QLabel* l : query->findChildren<QLabel*>())
            labels << l->text();
        QVERIFY(labels.contains(QStringLiteral("工    序:")));
        QVERIFY(query->option(1)->isChecked());
        QCOMPARE(query->option(3)->text(), QStringLiteral("已审核"));
        runQuery(list, *list.queryDialog());
        QCOMPARE(list.lblNum->text(), QStringLiteral("共有记录: 4 条"));
        QVERIFY(!list.key(QStringLiteral("Bill")));
        const int first = list.CxbbGrid.fixedRows();
        QCOMPARE(list.cellText(first, "002"), QStringLiteral("W1"));
        QCOMPARE(list.cellText(first, "016"), today);
        list.resize(1200, 360);
        test::keepShot(list, QStringLiteral("daily_record_list"));
        QVERIFY(test::previewPages(list, QStringLiteral("daily_record_list")) >= 1);
        int cover = -1;
        for (int r = first; r < first + 4; ++r)
            if (list.cellText(r, "005") == QStringLiteral("封面"))
                cover = r;
        QVERIFY(cover >= 0);
        const double pay = Val(list.cellText(cover, "014"));
        QCOMPARE(pay, 630.0);
        const double before = labour();
        list.CxbbGrid.select(cover, list.column("001"));
        {
            TestDialogScript script;
            script.message(QStringLiteral("请确认是否删除当前工程单?"), kAnswerOk);
            list.runKey(QStringLiteral("sc"));
        }
        QCOMPARE(records(), 3);
        QCOMPARE(list.lblNum->text(), QStringLiteral("共有记录: 3 条"));
        QVERIFY(qAbs(labour() - (before - pay)) < 1e-9);
        // A double click shows the line's work order in the read-only viewer.
        list.CxbbGrid.select(first, list.column("001"));
        {
            TestDialogScript script;
            script.form<WorkOrderViewer>([](WorkOrderViewer& v) {
                QCOMPARE(v.LrText(0)->Text(), QStringLiteral("W1"));
                QCOMPARE(v.LrText(3)->Text(), QStringLiteral("客户甲"));
                QCOMPARE(v.List1->count(), 2);
                for (QPushButton* b : v.findChildren<QPushButton*>())
                    QVERIFY(!b->isVisibleTo(&v) || b == v.jcbutton5);
                v.jcbutton5->click();
            });
            emit list.CxbbGrid.dblClick();
        }
        QVERIFY(qAbs(labour() - storedPay()) < 1e-9);
        // "全清(&X)" empties every box, the dates too, and leaves the audit-state choice.
        query->option(3)->setChecked(true);
        query->setText(2, QStringLiteral("W1"));
        query->Cmd_Clear->click();
        for (int box = 0; box <= 7; ++box)
            QCOMPARE(query->text(box), QString());
        QVERIFY(query->option(3)->isChecked());
    }

    // The tests of a left cell: each failing value shows its message and stays; a step fills its
    // unit, price and department; a quantity over the plan only warns.
    void lineCellChecks_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("twice");   // the other line holds the same part and step
        QTest::addColumn<bool>("passes");
        QTest::addColumn<QString>("message");
        QTest::newRow("a part of the work order") << "002"
                                                  << "内页" << false << true << "";
        QTest::newRow("a part the work order lacks") << "002"
                                                     << "封底" << false << false << "此部件不存在!";
        QTest::newRow("a part on a step another line has")
            << "002"
            << "内页" << true << false << "相同工序不能在同一部件中,请重选择!";
        QTest::newRow("a department that exists") << "003"
                                                  << "装订车间" << false << true << "";
        QTest::newRow("a department that does not") << "003"
                                                    << "外协部" << false << false << "此加工部门不存在!";
        QTest::newRow("a step that does not exist") << "004"
                                                    << "烫金" << false << false << "此工序不存在!";
        QTest::newRow("a step twice on one part") << "004"
                                                  << "装订" << true << false << "同一部件不能重录入相同工序,请重选择!";
        QTest::newRow("a quantity up to the plan") << "005"
                                                   << "1000" << false << true << "";
        QTest::newRow("a quantity over the plan")
            << "005"
            << "1001" << false << true << "此工序总数量为:1000,已记录数量为:0,再记录数量为:1001就超过总数量!";
        QTest::newRow("a unit that does not exist") << "006"
                                                    << "箱" << false << false << "此计量单位不存在!";
        QTest::newRow("an overtime item that does not exist") << "009"
                                                              << "休息" << false << false << "此加班不存在!";
        QTest::newRow("an empty cell") << "009"
                                       << "" << false << true << "";
    }
    void lineCellChecks()
    {
        QFETCH(QString, key);
        QFETCH(QString, text);
        QFETCH(bool, twice);
        QFETCH(bool, passes);
        QFETCH(QString, message);
        FrmDayRepot f(*frame);
        f.LrText[0]->setText(QStringLiteral("W1"));
        f.FillFromWorkOrder();
        // The line of 内页 and 装订 is tested; the other holds 封面 and 印刷.
        const int row = lineOf(f, "内页"), other = lineOf(f, "封面");
        if (twice) {
            f.setCell(other, "002", QStringLiteral("内页"));
            f.setCell(other, "004", QStringLiteral("装订"));
        }
        f.setCell(row, key.toLatin1().constData(), text);
        TestDialogScript script;
        if (!message.isEmpty())
            script.message(message);
        QCOMPARE(f.CheckLineCell(row, f.WglrGrid->findColumn(key)), passes);
    }

    // A step typed into a line brings its unit, its price and its department as the process keeps it.
    void stepFillsItsLine()
    {
        FrmDayRepot f(*frame);
        f.LrText[0]->setText(QStringLiteral("W1"));
        f.FillFromWorkOrder();
        const int row = lineOf(f, "内页");
        QCOMPARE(f.cell(row, "006"), QStringLiteral("本"));
        QCOMPARE(f.cell(row, "011"), QStringLiteral("0.2"));
        QCOMPARE(f.cell(row, "012"), QStringLiteral("1"));
        f.setCell(row, "003", QStringLiteral("某部门"));
        f.setCell(row, "004", QStringLiteral("印刷"));
        QVERIFY(f.CheckLineCell(row, f.WglrGrid->findColumn(QStringLiteral("004"))));
        QCOMPARE(f.cell(row, "006"), QStringLiteral("张"));
        QCOMPARE(f.cell(row, "011"), QStringLiteral("0.5"));
        // The process keeps its department by code, as the work order's steps do: the line holds
        // the code and shows the name.
        QCOMPARE(f.cell(row, "003"), QStringLiteral("D01"));
        QCOMPARE(f.WglrGrid->textDisplay(row, f.WglrGrid->findColumn(QStringLiteral("003"))),
                 QStringLiteral("印刷车间"));
    }

    // The staff checklist: a mark is cleared by a second click and by every re-read of the list;
    // cancelling hands back nothing and leaves the workers as they were.
    void staffChecklist()
    {
        FrmDayRepot f(*frame);
        {
            TestDialogScript script;
            script.form<XT_TybmczFrm>([](XT_TybmczFrm& d) {
                Grid& g = *d.CzxsGrid();
                const int markCol = markColumn(g);
                const auto markRow = [&](const char* search) { clickMarkOf(d, search); };
                markRow("zl");   // 赵六 by his initials
                QCOMPARE(g.textMatrix(g.row(), markCol), QStringLiteral("√"));
                emit g.click();
                QCOMPARE(g.textMatrix(g.row(), markCol), QString());
                markRow("赵");
                d.toolbarAction(QStringLiteral("sx"))->trigger();   // all rows: read again, marks gone
                for (int r = g.fixedRows(); r < g.rows(); ++r)
                    QCOMPARE(g.textMatrix(r, markCol), QString());
                markRow("003");
                d.Command1()->click();
            });
            f.PickWorkers();
        }
        QCOMPARE(f.LrText[1]->text(), QStringLiteral("赵六"));
        QCOMPARE(f.workers(), QStringList {QStringLiteral("赵六")});
        {
            TestDialogScript script;
            script.form<XT_TybmczFrm>([](XT_TybmczFrm& d) { d.Command2()->click(); });
            f.PickWorkers();
        }
        QCOMPARE(f.LrText[1]->text(), QStringLiteral("赵六"));
        QCOMPARE(f.workers(), QStringList {QStringLiteral("赵六")});
    }

    // The code lookup of the process steps hands back the chosen step's name; a cancel hands back
    // nothing.
    void stepPicker()
    {
        conn->exec("UPDATE YW_printGDsubGX SET gxbm = '01' WHERE gxmc = '印刷'");
        conn->exec("UPDATE YW_printGDsubGX SET gxbm = '02' WHERE gxmc = '装订'");
        {
            TestDialogScript script;
            script.form<XT_TybmczFrm>([](XT_TybmczFrm& d) {
                d.CodeText()->setText(QStringLiteral("02"));
                d.Command1()->click();
            });
            const LookupResult r = LookupService(*frame).show(0, QStringLiteral("Gy_jggxcz"), QString());
            QVERIFY(r.chosen());
            QCOMPARE(r.name, QStringLiteral("装订"));
        }
        TestDialogScript script;
        script.form<XT_TybmczFrm>([](XT_TybmczFrm& d) { d.Command2()->click(); });
        QVERIFY(!LookupService(*frame).show(0, QStringLiteral("Gy_jggxcz"), QString()).chosen());
    }

    // A summary's query tests its own right first (before the conditions): refused, nothing is
    // read.
    void summaryQueryNeedsItsRight()
    {
        conn->exec("DELETE FROM Sys_RoleFunction WHERE FunctionCode = 'scgl_scslhzqx'");
        frmSCSLHZCX quantity(*frame);
        {
            TestDialogScript script;
            script.message(QStringLiteral("没有权限"));
            quantity.runKey(QStringLiteral("cx"));
            QVERIFY2(script.finished(), qPrintable(script.report()));
        }
        QVERIFY(!quantity.Timer1->isActive());
        QCOMPARE(quantity.CxbbGrid.rows(), quantity.CxbbGrid.fixedRows());
        test::Installation::grantRight(*conn, QStringLiteral("01"), QStringLiteral("scgl_scslhzqx"));
    }

    // Saves refused before anything is written: no work order, no workers, a required cell
    // empty, a marked line's unit unknown, a work order without audited steps filling nothing.
    void savesRefused()
    {
        FrmDayRepot f(*frame);
        {
            TestDialogScript script;
            script.message(QStringLiteral("请选择工单号!"));
            QVERIFY(!f.SaveDailyRecords());
        }
        f.LrText[0]->setText(QStringLiteral("W2"));
        f.FillFromWorkOrder();   // not audited: nothing filled
        QCOMPARE(f.WglrGrid->rows(), f.WglrGrid->fixedRows());
        f.LrText[0]->setText(QStringLiteral("W1"));
        f.FillFromWorkOrder();
        {
            TestDialogScript script;
            script.message(QStringLiteral("请选择生产人员!"));
            QVERIFY(!f.SaveDailyRecords());
        }
        pickWorkers(f);
        const int row = lineOf(f, "内页");
        f.setCell(row, "004", QString());
        {
            TestDialogScript script;
            script.message(QStringLiteral("( 第 2 条单据分录)-工序名称不能为空!"));
            QVERIFY(!f.SaveDailyRecords());
        }
        f.setCell(row, "004", QStringLiteral("装订"));
        f.toggleMark(row);
        f.setCell(row, "006", QStringLiteral("箱"));
        {
            TestDialogScript script;
            script.message(QStringLiteral("第%1行所选计量单位不存在!").arg(row));
            QVERIFY(!f.SaveDailyRecords());
        }
        f.toggleMark(row);
        {
            TestDialogScript script;
            script.message(QStringLiteral("请录入数据后保存!"));
            QVERIFY(!f.SaveDailyRecords());
        }
        QCOMPARE(records(), 0);
        // "zh" adds nothing while the last line is empty; "sh" asks first.
        const int lines = f.WglrGrid->rows();
        f.runKey(QStringLiteral("zh"));
        QCOMPARE(f.WglrGrid->rows(), lines + 1);
        QCOMPARE(f.cell(lines, "012"), QStringLiteral("1"));
        f.runKey(QStringLiteral("zh"));
        QCOMPARE(f.WglrGrid->rows(), lines + 1);
        f.WglrGrid->moveQuietly(lines, 1);
        {
            TestDialogScript script;
            script.message(QStringLiteral("确定删除此行?"), kAnswerNo);
            f.runKey(QStringLiteral("sh"));
        }
        QCOMPARE(f.WglrGrid->rows(), lines + 1);
        {
            TestDialogScript script;
            script.message(QStringLiteral("确定删除此行?"), kAnswerYes);
            f.runKey(QStringLiteral("sh"));
        }
        QCOMPARE(f.WglrGrid->rows(), lines);
    }
};

QTEST_MAIN(TstDailyRecords)
#include "tst_daily_records.moc"
