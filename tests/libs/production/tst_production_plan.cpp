// The production plan list, its release form and the workshop view on a fresh account set: the
// steps of audited, not outsourced work orders listed with their state words, colours and late
// marks; a sequence saved for the ticked steps and refused for a finished one; steps released to
// their departments (the release form testing its right itself); the workshop starting, finishing
// and taking back the released steps, and refusing a finish its screen still offers but the
// stored state no longer allows. Each window is also grabbed into a picture under /tmp.

#include <QAction>
#include <QCheckBox>
#include <QApplication>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <memory>

#include "common/forms/celledit/cell_editor_grid.h"
#include "common/forms/frame/library_frame.h"
#include "common/forms/frame/library_profile.h"
#include "common/forms/frame/section_dispatcher.h"
#include "common/documents/schedule/production_schedule.h"
#include "common/forms/controls/completed_quantity.h"
#include "common/forms/controls/ftextbox.h"
#include "common/windows/workorder/work_order_viewer.h"
#include "libs/production/production_plan.h"
#include "libs/production/workshop.h"
#include "platform/db/connection.h"
#include "platform/dialogs/dialog_test.h"
#include "tests/support/installation.h"
#include "tests/support/library_fixture.h"
#include "tests/support/list_preview.h"
#include "tests/support/screenshots.h"
#include "tests/support/key_rows.h"
#include "tests/support/typing.h"

using namespace qorv;
using namespace qorv::millvale;

class TstProductionPlan : public QObject, public test::LibraryFixture
{
    Q_OBJECT

    std::unique_ptr<LibraryFrame> frame;
    const QDate day = QDate(2026, 5, 20);

    int flagOf(const char* component, int step)
    {
        return conn
            ->scalar("SELECT wcFlag FROM YW_printGDsubGX WHERE scdh = 'W1' AND bjname = ? AND jgsx = ?",
                     {QString::fromUtf8(component), QString::number(step)})
            .toInt();
    }
    static int rowOf(const DocumentListWindow& l, const QString& code, const QString& text)
    {
        for (int r = l.CxbbGrid.fixedRows(); r < l.CxbbGrid.rows(); ++r)
            if (l.cellText(r, code) == text)
                return r;
        return -1;
    }
    static void tick(DocumentListWindow& l, int row, const char* code)
    {
        l.CxbbGrid.setTextMatrix(row, l.column(QString::fromLatin1(code)), QStringLiteral("√"));
    }
    // The viewer on W1 as the production library shows it; it is closed afterwards.
    static void viewerShowsW1(WorkOrderViewer& v)
    {
        QCOMPARE(v.objectName(), QStringLiteral("frmGongDan"));
        QCOMPARE(v.LrText(0)->Text(), QStringLiteral("W1"));
        QCOMPARE(v.LrText(3)->Text(), QStringLiteral("客户甲"));
        QCOMPARE(v.LrText(7)->Text(), QStringLiteral("画册"));
        QVERIFY(v.Check8->isChecked());
        QCOMPARE(v.LrText(20), nullptr);   // the production layout shows no plates
        QStringList keys;
        for (QPushButton* b : v.findChildren<QPushButton*>())
            if (b->isVisibleTo(&v))
                keys << b->text();
        QCOMPARE(keys, QStringList {QStringLiteral("退出")});
        v.jcbutton5->click();
    }
    // The plan list with its conditions dialog over it, as the library opens them.
    frmGDCXTJ* withQuery(frmGDSelect& list)
    {
        list.setAttribute(Qt::WA_DeleteOnClose, false);
        auto* query = new frmGDCXTJ(*frame, &list);
        list.setQueryDialog(query);
        return query;
    }
    // The conditions confirmed, and the list loaded from them.
    static void confirm(frmGDSelect& list, frmGDCXTJ& query)
    {
        query.QdCommand->click();
        QTRY_VERIFY(!list.Timer1->isActive());
        list.finishLoad();
    }
    static void grab(QWidget& w, const char* name)
    {
        w.resize(1200, 500);
        test::keepShot(w, QString::fromLatin1(name));
    }

    // W1's steps released, and the workshop over every released step (the dialog's second
    // option) loaded into `view`; `view` stays empty when the release fails.
    void openReleasedWorkshop(std::unique_ptr<Gy_Department>& view)
    {
        {
            frmKGLXD form(*frame, QStringLiteral("W1"));
            form.selectAll(true);
            TestDialogScript script;
            script.message(QStringLiteral("下达完成!"));
            QVERIFY(form.ReleaseSelectedSteps());
        }
        view = std::make_unique<Gy_Department>(*frame);
        view->setAttribute(Qt::WA_DeleteOnClose, false);
        auto* query = new frmCJCXTJ(*frame, view.get());
        view->setQueryDialog(query);
        view->show();
        query->Cmd_Clear->click();
        query->option(1)->setChecked(true);
        query->QdCommand->click();
        QTRY_VERIFY(!view->Timer1->isActive());
        view->finishLoad();
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(!test::Installation::templateFile().isEmpty(), "the account-set template was not built");
        openAccountSetAs(QStringLiteral("DBPLAN"), QStringLiteral("张三"), QStringLiteral("车间"));
        for (const char* key : {"scgl_xdqx", "scgl_jhpx", "scgl_kgqx", "scgl_wcqx", "scgl_hfqx"})
            test::Installation::grantRight(*conn, QStringLiteral("01"), QString::fromLatin1(key));
        saveLogin(QStringLiteral("001"), QStringLiteral("01"), QStringLiteral("2026-05-20"));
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
        for (const char* t : {"scgl_bmgdb", "YW_printGDsubGX", "YW_printGD"})
            conn->exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
        // W1 audited and overdue; W2 not audited; W3 audited, its one step outsourced.
        conn->exec("INSERT INTO YW_printGD (scdh, kdrq, jhrq, khmc, yjmc, Checker, ifJJ) VALUES "
                   "('W1', ?, ?, '客户甲', '画册', '主管.王五', 1), ('W2', ?, ?, '客户乙', '台历', '', 0), "
                   "('W3', ?, ?, '客户丙', '海报', '主管.王五', 0)",
                   {day, QDate::currentDate().addDays(-1), day, QDate::currentDate().addDays(5), day,
                    QDate::currentDate().addDays(5)});
        const struct
        {
            const char *wo, *component;
            int step;
            const char *process, *outsourced;
        } steps[] = {{"W1", "封面", 1, "印刷", "否"},
                     {"W1", "封面", 2, "覆膜", "否"},
                     {"W1", "内页", 1, "印刷", "否"},
                     {"W2", "封面", 1, "印刷", "否"},
                     {"W3", "封面", 1, "印刷", "是"}};
        for (const auto& s : steps)
            conn->exec("INSERT INTO YW_printGDsubGX (scdh, bjname, jgsx, gxmc, jgbm, jgjx, dw, jgsl, fhs, sfwf, sfzd) "
                       "VALUES (?, ?, ?, ?, '印刷车间', 'J01', '张', 1000, 50, ?, '否')",
                       {QString::fromLatin1(s.wo), QString::fromUtf8(s.component), QString::number(s.step),
                        QString::fromUtf8(s.process), QString::fromUtf8(s.outsourced)});
    }

    // "全部工单" lists W1's three steps only: W2 is not audited, W3's step is outsourced. The
    // state cell shows the word on its colour, the overdue unfinished steps are marked red, the
    // urgent work order ticked; a sequence is saved for the ticked steps and refused for a
    // finished one, writing nothing.
    void planListAndSequence()
    {
        // A step that names its department by code shows the department's name.
        conn->exec("DELETE FROM Gy_Department WHERE DeptCode = 'D9'");
        conn->exec("INSERT INTO Gy_Department (DeptCode, DeptName) VALUES ('D9', '胶印车间')");
        conn->exec("UPDATE YW_printGDsubGX SET jgbm = 'D9' WHERE scdh = 'W1' AND bjname = '封面' AND jgsx = '1'");
        frmGDSelect list(*frame);
        frmGDCXTJ* query = withQuery(list);
        list.show();
        query->option(4)->setChecked(true);
        confirm(list, *query);
        QCOMPARE(list.dataRows() - (list.hasTotalRow() ? 1 : 0), 3);
        QCOMPARE(list.lblNum->text(), QStringLiteral("共有记录: 3 条"));
        const int first = list.CxbbGrid.fixedRows();
        QCOMPARE(list.cellText(first, "001"), QStringLiteral("W1"));
        QCOMPARE(list.cellText(first, "011"), QStringLiteral("未下达"));
        QCOMPARE(list.CxbbGrid.cellBackColor(first, list.column("011")), QColor(255, 255, 192));
        QCOMPARE(list.CxbbGrid.cellBackColor(first, list.column("020")), QColor(255, 0, 0));
        QCOMPARE(list.cellText(first, "015"), QStringLiteral("√"));
        QCOMPARE(list.cellText(first, "013"), QStringLiteral("主管.王五"));
        QCOMPARE(list.cellText(first, "009"), QStringLiteral("D9"));
        QCOMPARE(list.CxbbGrid.textDisplay(first, list.column("009")), QStringLiteral("胶印车间"));
        QCOMPARE(list.CxbbGrid.textDisplay(first + 1, list.column("009")), QStringLiteral("印刷车间"));
        QVERIFY(test::previewPages(list, QStringLiteral("production_plan")) >= 1);
        {
            frmKGLXD release(*frame, QStringLiteral("W1"));
            CellEditorGrid& g = *release.WglrGrid;
            QCOMPARE(g.textDisplay(g.fixedRows(), g.findColumn("003")), QStringLiteral("胶印车间"));
            QCOMPARE(g.textMatrix(g.fixedRows(), g.findColumn("003")), QStringLiteral("D9"));
        }
        grab(list, "production_plan_list");

        // A click on a tick cell toggles it.
        list.CxbbGrid.select(first, list.column("024"));
        emit list.CxbbGrid.click();
        QCOMPARE(list.cellText(first, "024"), QStringLiteral("√"));
        emit list.CxbbGrid.click();
        QCOMPARE(list.cellText(first, "024"), QString());

        // 次序保存 right after the order box in the bar over the list, Tab going from the box to it.
        QCOMPARE(test::keyRow(list, list.Command1),
                 (QStringList {"QLabel", "QLineEdit", "次序保存 Command1 plain", "~", "inside"}));
        QCOMPARE(list.Text1->nextInFocusChain(), list.Command1);
        QVERIFY(list.Command1->geometry().left() > list.Text1->geometry().right());
        QVERIFY(list.Command1->geometry().left() - list.Text1->geometry().right() < 20);

        tick(list, first, "024");
        tick(list, first + 1, "024");
        list.Text1->setText(QStringLiteral("0012"));
        list.Command1->click();
        QCOMPARE(list.Text1->text(), QStringLiteral("13"));
        QCOMPARE(conn->scalar("SELECT COUNT(*) FROM YW_printGDsubGX WHERE scjhsx = 12").toInt(), 2);
        QTRY_VERIFY(!list.Timer1->isActive());
        list.finishLoad();

        conn->exec("UPDATE YW_printGDsubGX SET wcFlag = 3 WHERE bjname = '内页'");
        for (int r = first; r < first + 3; ++r)
            tick(list, r, "024");
        TestDialogScript script;
        script.message(QStringLiteral("该单已完工,不允许排序!"));
        list.Command1->click();
        QCOMPARE(list.Text1->text(), QStringLiteral("13"));
        QCOMPARE(conn->scalar("SELECT COUNT(*) FROM YW_printGDsubGX WHERE scjhsx = 13").toInt(), 0);
    }

    // A step keeps its department by code or by name, whichever window wrote it: the plan's
    // and the workshop's conditions find it either way, by the name the lookup shows (with its
    // code in the tag) or by a name or code typed.
    void departmentByCodeOrName_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("tag");
        QTest::addColumn<int>("steps");
        QTest::newRow("looked up") << QStringLiteral("胶印车间") << QStringLiteral("D9") << 2;
        QTest::newRow("name typed") << QStringLiteral("胶印车间") << QString() << 2;
        QTest::newRow("code typed") << QStringLiteral("D9") << QString() << 2;
        QTest::newRow("other department") << QStringLiteral("印刷车间") << QString() << 1;
        QTest::newRow("none") << QStringLiteral("装订车间") << QString() << 0;
    }

    void departmentByCodeOrName()
    {
        QFETCH(QString, text);
        QFETCH(QString, tag);
        QFETCH(int, steps);
        conn->exec("DELETE FROM Gy_Department WHERE DeptCode IN ('D9', 'D8')");
        conn->exec("INSERT INTO Gy_Department (DeptCode, DeptName) VALUES ('D9', '胶印车间'), ('D8', '印刷车间')");
        conn->exec("UPDATE YW_printGDsubGX SET jgbm = 'D9' WHERE scdh = 'W1' AND bjname = '封面' AND jgsx = '1'");
        conn->exec("UPDATE YW_printGDsubGX SET jgbm = ? WHERE scdh = 'W1' AND bjname = '封面' AND jgsx = '2'",
                   {QStringLiteral("胶印车间")});
        frmGDSelect list(*frame);
        frmGDCXTJ* query = withQuery(list);
        list.show();
        query->option(4)->setChecked(true);
        query->setText(9, text);
        query->setTag(9, tag);
        confirm(list, *query);
        QCOMPARE(list.dataRows() - (list.hasTotalRow() ? 1 : 0), steps);

        // The workshop's department rows, released from the same steps.
        conn->exec("DELETE FROM scgl_bmgdb");
        conn->exec("INSERT INTO scgl_bmgdb (gdh, bjmc, gxmc, gxh, bm, isEnd) VALUES "
                   "('W1', '封面', '印刷', 1, 'D9', 0), ('W1', '封面', '覆膜', 2, ?, 0), "
                   "('W1', '内页', '印刷', 1, ?, 0)",
                   {QStringLiteral("胶印车间"), QStringLiteral("印刷车间")});
        QStringList terms;
        QVariantList params;
        const ConditionRow workshopDept = workshopQueryOptions().conditions.at(5);
        QCOMPARE(workshopDept.column, QStringLiteral("bm"));
        addConditionRow(workshopDept, text, tag, terms, params);
        QCOMPARE(conn->scalar(QStringLiteral("SELECT COUNT(*) FROM scgl_bmgdb WHERE ") + terms.join(" AND "), params)
                     .toInt(),
                 steps);
    }

    // The product kinds are the material classes under "02"; a kind chosen restricts the steps
    // to the work orders whose class code contains the part of the item before its "-".
    void productKind()
    {
        conn->exec("INSERT INTO Kf_InvSort (InvSortCode, InvSortName) VALUES ('0201', '画册类'), ('0202', '台历类'), "
                   "('0101', '纸张')");
        conn->exec("UPDATE YW_printGD SET by1 = '0201' WHERE scdh = 'W1'");
        frmGDSelect list(*frame);
        frmGDCXTJ* query = withQuery(list);
        QComboBox* kinds = query->Combo(1);
        QVERIFY(kinds);
        QCOMPARE(kinds->count(), 2);
        QCOMPARE(kinds->itemText(0), QStringLiteral("0201-画册类"));
        QVERIFY(kinds->currentText().isEmpty());
        query->option(4)->setChecked(true);
        const auto listed = [&](int index) {
            kinds->setCurrentIndex(index);
            query->QdCommand->click();
            [&] { QTRY_VERIFY(!list.Timer1->isActive()); }();
            list.finishLoad();
            return list.dataRows() - (list.hasTotalRow() ? 1 : 0);
        };
        QCOMPARE(listed(0), 3);
        QCOMPARE(listed(1), 0);
        QCOMPARE(listed(-1), 3);
        test::keepShot(*query, QStringLiteral("production_plan_query"));
        kinds->setCurrentIndex(1);
        query->Cmd_Clear->click();
        QVERIFY(kinds->currentText().isEmpty());
        conn->exec("DELETE FROM Kf_InvSort");
    }

    // "下达" on a row opens the release form for its work order; after the release the list
    // reads its steps again without the dialog's state choice, so the released steps show as
    // released though the dialog still asks for steps not released. A double click opens the
    // work order read-only.
    void releaseFromTheList()
    {
        frmGDSelect list(*frame);
        frmGDCXTJ* query = withQuery(list);
        list.show();
        confirm(list, *query);   // the order date of the login day, "未下达"
        QCOMPARE(list.lblNum->text(), QStringLiteral("共有记录: 3 条"));
        list.CxbbGrid.select(list.CxbbGrid.fixedRows(), list.column("001"));
        {
            // The read-only viewer, not the entry window: W1's values, no key but "退出".
            TestDialogScript script;
            script.form<WorkOrderViewer>([](WorkOrderViewer& v) { viewerShowsW1(v); });
            emit list.CxbbGrid.dblClick();
        }
        {
            TestDialogScript script;
            script.form<frmKGLXD>([](frmKGLXD& f) {
                f.selectAll(true);
                f.Command1->click();
            });
            script.message(QStringLiteral("下达完成!"));
            list.runKey(QStringLiteral("xg"));
        }
        QTRY_VERIFY(!list.Timer2->isActive());
        QTRY_VERIFY(!list.Timer1->isActive());
        list.finishLoad();
        QCOMPARE(list.cellText(list.CxbbGrid.fixedRows(), "011"), QStringLiteral("已下达"));
        QCOMPARE(list.lblNum->text(), QStringLiteral("共有记录: 3 条"));
    }

    // The release form lists the steps not released yet; the ticked ones become department work
    // orders in one go and drop out of the form; without ticks nothing is written.
    void releaseToDepartments()
    {
        frmKGLXD form(*frame, QStringLiteral("W1"));
        CellEditorGrid& g = *form.WglrGrid;
        QCOMPARE(g.rows() - g.fixedRows(), 3);
        QCOMPARE(form.Label2->text(), QStringLiteral("画册"));
        {
            TestDialogScript script;
            script.message(QStringLiteral("请选择后再下达!"));
            QVERIFY(!form.ReleaseSelectedSteps());
        }
        const int first = g.fixedRows();
        g.setTextMatrix(first, g.findColumn("001"), QStringLiteral("√"));
        g.setTextMatrix(first + 2, g.findColumn("001"), QStringLiteral("√"));
        g.setTextMatrix(first, g.findColumn("006"), QStringLiteral("2026-05-21 08:30"));
        grab(form, "production_release");
        {
            TestDialogScript script;
            script.message(QStringLiteral("下达完成!"));
            QVERIFY(form.ReleaseSelectedSteps());
        }
        QCOMPARE(flagOf("封面", 1), 1);
        QCOMPARE(flagOf("封面", 2), 0);
        QCOMPARE(flagOf("内页", 1), 1);
        QCOMPARE(conn->scalar("SELECT COUNT(*) FROM scgl_bmgdb WHERE gdh = 'W1'").toInt(), 2);
        QCOMPARE(conn->scalar("SELECT ksrq FROM scgl_bmgdb WHERE bjmc = '封面'").toDateTime(),
                 QDateTime(QDate(2026, 5, 21), QTime(8, 30)));
        QVERIFY(isNoPlannedDate(conn->scalar("SELECT jsrq FROM scgl_bmgdb WHERE bjmc = '封面'").toDateTime()));

        // Opened again it lists the one step left.
        frmKGLXD again(*frame, QStringLiteral("W1"));
        QCOMPARE(again.WglrGrid->rows() - again.WglrGrid->fixedRows(), 1);
    }

    // The planned dates of a release row: dates, not after the delivery day, the start not
    // after the end; equal days pass, the time of day plays no part, an empty cell has no rule.
    void releaseDateRules_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("end");
        QTest::addColumn<bool>("checkStart");
        QTest::addColumn<QString>("message");
        const QString format =
            QStringLiteral("日期格式不正确!(格式:%1)").arg(QDate::currentDate().toString("yyyy-MM-dd"));
        QTest::newRow("start on the delivery day") << "2026-06-01 18:00"
                                                   << "" << true << "";
        QTest::newRow("start after the delivery day") << "2026-06-02"
                                                      << "" << true << "生产开始日期 不能大于 交货日期!";
        QTest::newRow("start after the end") << "2026-05-30"
                                             << "2026-05-29" << true << "生产开始日期 不能大于 生产结束日期!";
        QTest::newRow("start on the end day") << "2026-05-29 10:00"
                                              << "2026-05-29 08:00" << true << "";
        QTest::newRow("start not a date") << "2026-13-01"
                                          << "" << true << format;
        QTest::newRow("start empty") << ""
                                     << "2026-05-29" << true << "";
        QTest::newRow("end after the delivery day") << ""
                                                    << "2026-06-02" << false << "生产结束日期 不能大于 交货日期!";
        QTest::newRow("end before the start") << "2026-05-29"
                                              << "2026-05-28" << false << "生产结束日期 不能小于 生产开始日期!";
        QTest::newRow("end letters") << ""
                                     << "abc" << false << format;
    }
    void releaseDateRules()
    {
        QFETCH(QString, start);
        QFETCH(QString, end);
        QFETCH(bool, checkStart);
        QFETCH(QString, message);
        frmKGLXD form(*frame, QStringLiteral("W1"));
        CellEditorGrid& g = *form.WglrGrid;
        const int row = g.fixedRows();
        g.setTextMatrix(row, g.findColumn("005"), QStringLiteral("2026-06-01"));
        g.setTextMatrix(row, g.findColumn("006"), start);
        g.setTextMatrix(row, g.findColumn("007"), end);
        TestDialogScript script;
        if (!message.isEmpty())
            script.message(message);
        QCOMPARE(form.CheckReleaseCell(row, g.findColumn(checkStart ? "006" : "007")), message.isEmpty());
    }

    // Closing the release form finishes the grid's open edit first: an end that is no date keeps
    // the form open with the date rule's message. Once the steps are released, a close drops the
    // open edit without a word.
    void closeFinishesTheOpenEdit()
    {
        frmKGLXD form(*frame, QStringLiteral("W1"));
        form.show();
        CellEditorGrid& g = *form.WglrGrid;
        const int row = g.fixedRows();
        const auto typeEndWithoutEnter = [&] {
            g.select(row, g.findColumn("007"));
            QTest::keyClick(&g, Qt::Key_Space);
            QLineEdit* line = test::editorBox(g.editWindow());
            QVERIFY(line);
            line->selectAll();
            test::type(line, QStringLiteral("abc"));
        };
        typeEndWithoutEnter();
        {
            TestDialogScript script;
            script.message(QStringLiteral("日期格式不正确!(格式:%1)").arg(QDate::currentDate().toString("yyyy-MM-dd")));
            QVERIFY(!form.close());
        }
        QVERIFY(form.isVisible());
        g.setTextMatrix(row, g.findColumn("007"), QString());
        g.setTextMatrix(row, g.findColumn("001"), QStringLiteral("√"));
        {
            TestDialogScript script;
            script.message(QStringLiteral("下达完成!"));
            QVERIFY(form.ReleaseSelectedSteps());
        }
        typeEndWithoutEnter();
        QVERIFY(form.close());
        QVERIFY(!form.isVisible());
    }

    // The release form tests its right itself: an operator without it writes nothing.
    void releaseNeedsItsRight()
    {
        conn->exec("DELETE FROM Sys_RoleFunction WHERE FunctionCode = 'scgl_xdqx'");
        frmKGLXD form(*frame, QStringLiteral("W1"));
        form.selectAll(true);
        {
            TestDialogScript script;
            script.message(QStringLiteral("没有权限"));
            QVERIFY(!form.ReleaseSelectedSteps());
        }
        test::Installation::grantRight(*conn, QStringLiteral("01"), QStringLiteral("scgl_xdqx"));
        QCOMPARE(conn->scalar("SELECT COUNT(*) FROM scgl_bmgdb").toInt(), 0);
    }

    // The work order viewer refuses a work order that is gone.
    void viewerOfAGoneWorkOrder()
    {
        TestDialogScript script;
        script.message(QStringLiteral("①该工单不存在。"));
        OpenWorkOrderViewer(*frame, QStringLiteral("NONE"), nullptr);
    }

    // The workshop starts the ticked released steps, finishes one with its quantity, refuses to
    // finish it again from a screen that still shows it in production, and takes it back a stage.
    void workshopStartFinishUndo()
    {
        std::unique_ptr<Gy_Department> owned;
        openReleasedWorkshop(owned);
        QVERIFY(owned);
        Gy_Department& view = *owned;
        QCOMPARE(view.lblNum->text(), QStringLiteral("共有记录: 3 条"));
        // The column settings are the departments' assignment.
        QCOMPARE(view.key(QStringLiteral("bx"))->toolTip(), QStringLiteral("分配部门"));
        const int first = view.CxbbGrid.fixedRows();
        QCOMPARE(view.cellText(first, "006"), QStringLiteral("未开工"));
        QCOMPARE(view.cellText(first, "005"), QString());   // no planned end given
        {
            TestDialogScript script;
            script.form<WorkOrderViewer>([](WorkOrderViewer& v) { viewerShowsW1(v); });
            view.CxbbGrid.select(first, view.column("001"));
            emit view.CxbbGrid.dblClick();
        }
        view.DTPicker1->setDateTime(QDateTime(day, QTime(9, 15)));
        {
            TestDialogScript script;
            script.message(QStringLiteral("请选择要开工的工单! "));
            view.StartTickedSteps();
        }
        tick(view, first, "020");
        tick(view, first + 1, "020");
        {
            TestDialogScript script;
            script.message(QStringLiteral("开工完毕! "));
            view.StartTickedSteps();
        }
        QCOMPARE(view.cellText(first, "006"), QStringLiteral("生产中"));
        QCOMPARE(view.cellText(first, "016"), QStringLiteral("2026-05-20 09:15"));
        QCOMPARE(view.cellText(first, "018"), QStringLiteral("张三"));
        QCOMPARE(conn->scalar("SELECT COUNT(*) FROM YW_printGDsubGX WHERE wcFlag = 2").toInt(), 2);

        view.CxbbGrid.select(first, view.column("001"));
        {
            // The finish asks in the completed-quantity dialog, proposing "010" and "021" added.
            TestDialogScript script;
            script.form<CompletedQuantityDialog>([](CompletedQuantityDialog& q) {
                QCOMPARE(q.objectName(), QStringLiteral("frmWCSL"));
                QCOMPARE(q.LrText->text(), QStringLiteral("1050"));
                q.LrText->selectAll();
                QTest::keyClicks(q.LrText, QStringLiteral("1040"));
                q.accept();
            });
            view.FinishCurrentStep();
            QVERIFY2(script.finished(), qPrintable(script.report()));
        }
        QCOMPARE(view.cellText(first, "006"), QStringLiteral("完成"));
        QCOMPARE(view.cellText(first, "025"), QStringLiteral("1040"));
        const QString component = view.cellText(first, "002");
        const int step = int(view.cellText(first, "009").toDouble());
        QCOMPARE(conn->scalar("SELECT wcsl FROM YW_printGDsubGX WHERE scdh = 'W1' AND bjname = ? AND jgsx = ?",
                              {component, QString::number(step)})
                     .toDouble(),
                 1040.0);
        grab(view, "production_workshop");
        QVERIFY(test::previewPages(view, QStringLiteral("production_workshop")) >= 1);

        // The screen says in production again (as another workstation's old screen would): the
        // stored state refuses and the quantity stays.
        view.CxbbGrid.setTextMatrix(first, view.column("006"), QStringLiteral("生产中"));
        {
            TestDialogScript script;
            script.form<CompletedQuantityDialog>([](CompletedQuantityDialog& q) {
                q.LrText->selectAll();
                QTest::keyClicks(q.LrText, QStringLiteral("7"));
                q.accept();
            });
            script.message(QStringLiteral("] 加工完成,不需要再完成!"));
            view.FinishCurrentStep();
        }
        QCOMPARE(conn->scalar("SELECT SUM(wcsl) FROM YW_printGDsubGX WHERE scdh = 'W1'").toDouble(), 1040.0);

        view.CxbbGrid.setTextMatrix(first, view.column("006"), QStringLiteral("完成"));
        tick(view, first, "020");
        {
            TestDialogScript script;
            script.message(QStringLiteral("恢复完毕! "));
            view.UndoTickedSteps();
        }
        QCOMPARE(conn->scalar("SELECT COUNT(*) FROM YW_printGDsubGX WHERE wcFlag = 3").toInt(), 0);
        QCOMPARE(conn->scalar("SELECT COUNT(*) FROM YW_printGDsubGX WHERE wcFlag = 2").toInt(), 2);
        QTRY_VERIFY(!view.Timer1->isActive());
        view.finishLoad();
        QCOMPARE(view.cellText(rowOf(view, "002", component), "006"), QStringLiteral("生产中"));
    }

    // A start or an undo of several ticked steps is refused as a whole when one step's stored
    // state is not the one its row shows, and the refusal names that step's row.
    void workshopRefusalNamesItsRow()
    {
        std::unique_ptr<Gy_Department> owned;
        openReleasedWorkshop(owned);
        QVERIFY(owned);
        Gy_Department& view = *owned;
        const int first = view.CxbbGrid.fixedRows();
        const int second = first + 1;
        // Another workstation starts the second step behind this screen.
        QCOMPARE(
            conn->exec("UPDATE scgl_bmgdb SET isEnd = 1 WHERE gdh = 'W1' AND bjmc = ? AND gxh = ?",
                       {view.cellText(second, "002"), QString::number(int(view.cellText(second, "009").toDouble()))}),
            1);
        const QString label = QStringLiteral("[工单号：W1| 部件：%1| 工序：%2")
                                  .arg(view.cellText(second, "002"), view.cellText(second, "007"));
        tick(view, first, "020");
        tick(view, second, "020");
        {
            TestDialogScript script;
            script.message(label + QStringLiteral("] 正在加工中,不能重复开工!"));
            view.StartTickedSteps();
        }
        QCOMPARE(conn->scalar("SELECT COUNT(*) FROM YW_printGDsubGX WHERE wcFlag = 2").toInt(), 0);
        {
            TestDialogScript script;
            script.message(label + QStringLiteral("] 已被其他用户改变状态,请刷新后再操作!"));
            view.UndoTickedSteps();
        }
        QCOMPARE(conn->scalar("SELECT COUNT(*) FROM scgl_bmgdb WHERE gdh = 'W1'").toInt(), 3);
    }

    // The workshop opened twice keeps one window with one condition dialog, the dialog only
    // hidden between its showings; closing the window takes the dialog with it.
    void workshopKeepsOneDialog()
    {
        test::Installation::grantRight(*conn, QStringLiteral("01"), QStringLiteral("scgl_scpd"));
        SectionDispatcher d(*frame);
        DispatchEntry workshop;
        workshop.key = QStringLiteral("scgl_scpd");
        d.add(workshop);
        QVERIFY((d.setList<Gy_Department, frmCJCXTJ>(QStringLiteral("scgl_scpd"))));
        QPointer<QDialog> shown;
        for (int opening = 0; opening < 2; ++opening) {
            TestDialogScript script;
            script.form<frmCJCXTJ>([&](frmCJCXTJ& q) {
                if (shown)
                    QCOMPARE(&q, shown.data());
                shown = &q;
                q.QxCommand->click();
            });
            d.Zxxymk(QStringLiteral("scgl_scpd"));
        }
        QPointer<QWidget> window = d.openWindow(QStringLiteral("scgl_scpd"));
        QVERIFY(window);
        QVERIFY(shown);
        QCOMPARE(shown->parent(), window.data());
        QVERIFY(!shown->isVisible());
        window->close();
        QTRY_VERIFY(!window);
        QVERIFY(!shown);
    }
};

QTEST_MAIN(TstProductionPlan)
#include "tst_production_plan.moc"
