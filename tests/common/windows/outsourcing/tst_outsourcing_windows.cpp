// The outsourcing windows on a fresh account set, driven as the clerks of the three libraries
// would: the business list audits an order, refuses its unaudit once it is paid and pays it;
// the production list sends out and completes its lines; the finance list pays and settles
// it; the statement and the summary show the payments. With QORV_SCREENSHOT_DIR set, each
// window is also saved there as a picture.
#include "common/forms/controls/completed_quantity.h"
#include "common/forms/controls/window_shape.h"
#include "common/forms/frame/library_frame.h"
#include "common/forms/layout/grid_layout.h"
#include "common/windows/outsourcing/outsourcing_form.h"
#include "common/windows/outsourcing/outsourcing_lists.h"
#include "common/windows/outsourcing/outsourcing_sheet_viewer.h"
#include "common/forms/print/page_setup_dialog.h"
#include "common/forms/print/stored_report.h"
#include "common/documents/docstate/document_state.h"
#include "common/documents/outsourcing/outsourcing_order.h"
#include "common/windows/outsourcing/outsourcing_step_picker.h"
#include "common/windows/workorder/order_picker.h"
#include "common/documents/schedule/outsourced_lines.h"
#include "platform/db/connection.h"
#include "platform/db/record_set.h"
#include "platform/dialogs/dialog_test.h"
#include "tests/support/account_set_fixture.h"
#include "tests/support/entry_form.h"
#include "tests/support/installation.h"
#include "tests/support/key_rows.h"
#include "tests/support/list_preview.h"
#include "tests/support/screenshots.h"

#include <QAbstractButton>
#include <QApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <QDateTimeEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTableWidget>
#include <QTreeWidget>
#include <QtTest>

#include <memory>

using namespace qorv;

class TstOutsourcingWindows : public QObject, public test::AccountSetFixture
{
    Q_OBJECT

    std::shared_ptr<Connection> conn_;
    std::unique_ptr<LibraryFrame> business_, finance_, production_;
    QString order_;

    std::unique_ptr<LibraryFrame> frame(Library library, const char* operatorName)
    {
        auto f = std::make_unique<LibraryFrame>(LibraryProfile::of(library));
        f->setConnection(conn_);
        f->login().AmountDecimals = 2;
        f->login().PriceDecimals = 2;
        f->login().LoginDate = QDate::currentDate();
        f->login().OperatorCode = QStringLiteral("901");
        f->login().OperatorName = QString::fromUtf8(operatorName);
        f->login().RoleCode = QStringLiteral("91");
        return f;
    }
    static void shot(QWidget& w, const char* name)
    {
        w.resize(std::max(w.width(), 1000), std::max(w.height(), 420));
        test::keepShot(w, QString::fromLatin1(name));
    }
    // The load the list asked for (its one-shot timer), taken in whole.
    static void settle(DocumentListWindow& list)
    {
        QTRY_VERIFY(!list.Timer1->isActive());
        list.finishLoad();
    }
    static int rowOf(const DocumentListWindow& l, const char* key, const QString& value)
    {
        for (int r = l.CxbbGrid.fixedRows(); r < l.CxbbGrid.rows(); ++r)
            if (l.isDataRow(r) && l.cellText(r, QString::fromLatin1(key)) == value)
                return r;
        return -1;
    }
    static int count(Connection& c, const char* sql, const QString& value)
    {
        return c.scalar(QString::fromUtf8(sql), {value}).toInt();
    }
    QString head(const char* column)
    {
        return conn_
            ->scalar(QStringLiteral("SELECT %1 FROM yw_wxgdMain WHERE wxsgd = ?").arg(QLatin1String(column)), {order_})
            .toString();
    }

    // The outsourcing charges of the work order's audited orders as its profit summary keeps them.
    double outsourcingCost(const QString& workOrder)
    {
        return conn_->scalar("SELECT COALESCE(SUM(wxcb), 0) FROM yw_lrtjHZ WHERE scdh = ?", {workOrder}).toDouble();
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(!test::Installation::templateFile().isEmpty(), "the account-set template was not built");
        makeAccountSet(QStringLiteral("DBOUTWIN"));
        conn_ = std::make_shared<Connection>(open());
        test::Installation::addRole(*conn_, QStringLiteral("91"), QStringLiteral("外协"));
        test::Installation::addOperator(*conn_, QStringLiteral("901"), QStringLiteral("王外协"), QStringLiteral("x"),
                                        QStringLiteral("91"));
        for (const char* right : {"ywgl_ywgl_wxcheck", "ywgl_ywgl_wxcheckqx", "ywgl_wxwc", "ywgl_wxhf", "ywgl_wxfk",
                                  "ywgl_wxgdedit", "CWGL_wxfk", "CWGL_skfkscqx", "scgl_fcqd", "scgl_wxhf"})
            test::Installation::grantRight(*conn_, QStringLiteral("91"), QString::fromLatin1(right));
        business_ = frame(Library::Ordervale, "业务.王外协");
        finance_ = frame(Library::Ledgervale, "财务.李会计");
        production_ = frame(Library::Millvale, "生产.赵发料");

        // A work order with two steps given out to one firm.
        conn_->exec("INSERT INTO YW_printGD (scdh, khmc, yjmc, jbr, Checker, kdrq, jhrq) VALUES "
                    "('SCD2031070001', '华光出版社', '产品手册', '张三', '审核人', ?, ?)",
                    {QDateTime(QDate::currentDate().addDays(-5), QTime(0, 0)),
                     QDateTime(QDate::currentDate().addDays(20), QTime(0, 0))});
        const char* steps[] = {"覆膜", "装订"};
        for (int i = 0; i < 2; ++i)
            conn_->exec("INSERT INTO YW_printGDsubGX (scdh, bjname, jgsx, gxbm, gxmc, jgsl, dw, sfwf) "
                        "VALUES ('SCD2031070001', '封面', ?, 'G1', ?, 1000, '张', '是')",
                        {QString::number(i + 1), QString::fromUtf8(steps[i])});
    }
    void cleanupTestCase()
    {
        business_.reset();
        finance_.reset();
        production_.reset();
        conn_.reset();
        inst_.reset();
    }

    // The step picker lists the work order's steps and hands the ticked ones back.
    void stepPicker()
    {
        OutsourcingStepPicker picker(*conn_);
        picker.setWorkOrder(QStringLiteral("SCD2031070001"));
        picker.listSteps();
        QCOMPARE(picker.rowCount(), 2);
        QCOMPARE(picker.cell(1, 2), QStringLiteral("装订"));
        QCOMPARE(picker.cell(1, 4), QStringLiteral("是"));
        picker.tickAll(true);
        shot(picker, "frmWXYGDXZ");
        picker.add();
        QVERIFY(picker.result());
        OutsourcingOrder o;
        o.sgd = picker.result()->workOrder;
        o.yjmc = picker.result()->yjmc;
        o.jbr = picker.result()->jbr;
        o.ksrq = picker.result()->kdrq;
        o.jsrq = picker.result()->jhrq;
        o.wxdw = QStringLiteral("彩印装订厂");
        o.jgzje = 800;
        o.lines = picker.result()->lines;
        QVERIFY(saveOutsourcingOrder(*conn_, o, QDate::currentDate(), picker.result()->jhrq).ok());
        order_ = o.wxsgd;
        picker.listSteps();
        QCOMPARE(picker.cell(0, 3), QStringLiteral("是"));
    }

    // Either list of the picker over a work order whose steps were entered 2, 1, 3, the third not
    // to be given out: the order's own picker lists every step as entered with the fifth column
    // "是否外协" in a window the clerk may size; the finance library's selection only the steps to
    // give out, in their processing order, in four columns and a fixed 9285 × 5940 twips.
    void stepListsOfEitherPicker_data()
    {
        QTest::addColumn<int>("list");
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<int>("columns");
        QTest::addColumn<bool>("fixed");
        QTest::newRow("every step") << int(OutsourcingStepList::EveryStep)
                                    << QStringList {"2 覆膜 是", "1 印刷 是", "3 装订 "} << 5 << false;
        QTest::newRow("outsourced steps")
            << int(OutsourcingStepList::OutsourcedSteps) << QStringList {"1 印刷 ", "2 覆膜 "} << 4 << true;
    }
    void stepListsOfEitherPicker()
    {
        QFETCH(int, list);
        QFETCH(QStringList, steps);
        QFETCH(int, columns);
        QFETCH(bool, fixed);
        const QString no = QStringLiteral("SCD2031070009");
        const auto removed = qScopeGuard([&] { conn_->exec("DELETE FROM YW_printGDsubGX WHERE scdh = ?", {no}); });
        for (const auto& [order, name, given] :
             {std::tuple {"2", "覆膜", "是"}, std::tuple {"1", "印刷", "是"}, std::tuple {"3", "装订", "否"}})
            conn_->exec("INSERT INTO YW_printGDsubGX (scdh, bjname, jgsx, gxbm, gxmc, jgsl, dw, sfwf) "
                        "VALUES (?, '封面', ?, 'G1', ?, 1000, '张', ?)",
                        {no, QString::fromLatin1(order), QString::fromUtf8(name), QString::fromUtf8(given)});
        OutsourcingStepPicker picker(*conn_, nullptr, OutsourcingStepList(list));
        picker.show();
        QVERIFY(QTest::qWaitForWindowExposed(&picker));
        picker.setWorkOrder(no);
        picker.listSteps();
        QStringList shown;
        for (int r = 0; r < picker.rowCount(); ++r)
            shown << picker.cell(r, 1) + QLatin1Char(' ') + picker.cell(r, 2) + QLatin1Char(' ')
                    + picker.cell(r, columns - 1);
        QCOMPARE(shown, steps);
        auto* view = picker.findChild<QTreeWidget*>(QStringLiteral("vsListView"));
        QVERIFY(view);
        QCOMPARE(view->columnCount(), columns);
        if (fixed) {
            const QSize design = WindowShape {.width = 9285, .height = 5940}.pixels();
            QCOMPARE(picker.size(), design);
            QCOMPARE(picker.minimumSize(), design);
            QCOMPARE(picker.maximumSize(), design);
        } else {
            QVERIFY(picker.minimumSize() != picker.maximumSize());
        }
        picker.tickAll(true);
        picker.add();
        QVERIFY(picker.result());
        QCOMPARE(picker.result()->lines.size(), steps.size());
    }

    void businessList()
    {
        OutsourcingList<OutsourcingListKind::Orders> list(*business_);
        QCOMPARE(list.Lab_Title->text(), QStringLiteral("外协列表"));
        QVERIFY(!list.Text1);   // the note is the payables' only
        list.applyQuery({});
        settle(list);
        const int row = rowOf(list, "001", order_);
        QVERIFY(row > 0);
        QCOMPARE(list.cellText(row, "011"), QStringLiteral("800"));
        QCOMPARE(list.cellText(row, "012"), QStringLiteral("800"));
        list.CxbbGrid.select(row, 1);
        {
            TestDialogScript script;
            script.message(QStringLiteral("审核完毕!"));
            list.runKey(QStringLiteral("sha"));
        }
        QCOMPARE(head("Checker"), QStringLiteral("王外协"));
        QCOMPARE(conn_->scalar("SELECT wxcb FROM yw_lrtjHZ WHERE scdh = 'SCD2031070001'").toDouble(), 800.0);
        settle(list);
        list.CxbbGrid.select(rowOf(list, "001", order_), 1);
        {
            TestDialogScript script;
            script
                .form<MoneyEntryWindow>([&](MoneyEntryWindow& w) {
                    QCOMPARE(w.Label5->text(), QStringLiteral("800"));
                    w.Text1[1]->setText(QStringLiteral("300"));
                    w.SaveEntry();
                    shot(w, "frmWXFK");
                    w.reject();
                })
                .message(QStringLiteral("保存完毕!"));
            list.runKey(QStringLiteral("fk"));
        }
        QCOMPARE(head("jieqing").toDouble(), 300.0);
        settle(list);
        list.CxbbGrid.select(rowOf(list, "001", order_), 1);
        {
            TestDialogScript script;
            script.message(outsourcing::paidText);   // told before the question
            list.runKey(QStringLiteral("qsa"));
        }
        {
            TestDialogScript script;
            script.message(QStringLiteral("请确认是否删除当前外协单?")).message(outsourcing::deleteAuditedText);
            list.runKey(QStringLiteral("sc"));
        }
        QCOMPARE(list.cellText(rowOf(list, "001", order_), "013"), QStringLiteral("300"));
        shot(list, "frmWXDCX_orders");
    }

    void productionList()
    {
        OutsourcingList<OutsourcingListKind::Lines> list(*production_);
        QCOMPARE(list.Lab_Title->text(), QStringLiteral("外协列表"));
        list.applyQuery({});
        settle(list);
        QCOMPARE(list.dataRows() - (list.hasTotalRow() ? 1 : 0), 2);
        // 发出 on the total row names no line.
        QVERIFY(list.hasTotalRow());
        for (int r = list.CxbbGrid.fixedRows(); r < list.CxbbGrid.rows(); ++r)
            if (!list.isDataRow(r)) {
                list.CxbbGrid.select(r, 1);
                TestDialogScript script;
                script.message(QStringLiteral("请选择外协单!"));
                list.runKey(QStringLiteral("xg"));
                QVERIFY2(script.finished(), qPrintable(script.report()));
            }
        const int first = rowOf(list, "023", QStringLiteral("1"));
        list.CxbbGrid.select(first, 1);
        {
            TestDialogScript script;
            script
                .form<OutsourcingSendOut>([](OutsourcingSendOut& d) {
                    shot(d, "frmWXDXD");
                    QVERIFY(d.findChild<QLabel*>(QStringLiteral("Label2")));
                    QCOMPARE(d.findChild<QLabel*>(QStringLiteral("Label2"))->text(), QStringLiteral("外协单结束日期"));
                    QCOMPARE(test::keyRow(d, d.findChild<QPushButton*>(QStringLiteral("Command2"))),
                             (QStringList {"~", "发出 Command2", "退出 Command1", "foot"}));
                    QVERIFY(d.SendOutLine());
                    d.accept();
                })
                .message(outsourcing::sentOkText);
            list.runKey(QStringLiteral("xg"));
        }
        QCOMPARE(head("fcr"), QStringLiteral("赵发料"));
        // The completion's date and time is the list's picker's; the dialog asks the quantity alone.
        QVERIFY(list.DTPicker1);
        QStringList band;
        for (const QLabel* l : list.Pic_Title->findChildren<QLabel*>())
            band << l->text();
        QVERIFY(band.contains(QStringLiteral("完成 日期选择")));
        const QDateTime picked(QDate::currentDate(), QTime(9, 30));
        list.DTPicker1->setDateTime(picked);
        for (const char* line : {"1", "2"}) {
            settle(list);
            list.CxbbGrid.select(rowOf(list, "023", QString::fromLatin1(line)), 1);
            TestDialogScript script;
            script.form<CompletedQuantityDialog>([](CompletedQuantityDialog& q) {
                QCOMPARE(q.objectName(), QStringLiteral("frmWXWCSL"));
                QVERIFY(q.findChildren<QDateTimeEdit*>().isEmpty());
                QCOMPARE(q.LrText->text(), QStringLiteral("1000"));
                q.LrText->selectAll();
                QTest::keyClicks(q.LrText, QStringLiteral("-990"));
                q.accept();
            });
            list.runKey(QStringLiteral("sh"));
        }
        QCOMPARE(head("wcr"), QStringLiteral("赵发料"));
        QCOMPARE(conn_->scalar("SELECT subwcrq FROM yw_wxgdSub WHERE wxsgd = ? AND xh = 1", {order_}).toString(),
                 picked.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
        // The minus sign never reached the box.
        QCOMPARE(conn_->scalar("SELECT shsl FROM yw_wxgdSub WHERE wxsgd = ? AND xh = 1", {order_}).toDouble(), 990.0);
        settle(list);
        QCOMPARE(list.cellText(rowOf(list, "023", QStringLiteral("2")), "020"), QStringLiteral("990"));
        shot(list, "frmWXDCX_lines");
        // Completed again from a second list that still shows the line open: refused.
        list.CxbbGrid.select(rowOf(list, "023", QStringLiteral("2")), 1);
        {
            TestDialogScript script;
            script.form<CompletedQuantityDialog>([](CompletedQuantityDialog& q) { q.accept(); })
                .message(QStringLiteral("加工完成,不需要再完成!"));
            list.runKey(QStringLiteral("sh"));
        }
        // Picked after the end date: the completed line is refused before any date question.
        list.DTPicker1->setDateTime(QDateTime(QDate::currentDate().addDays(25), QTime(9, 30)));
        {
            TestDialogScript script;
            script.form<CompletedQuantityDialog>([](CompletedQuantityDialog& q) { q.accept(); })
                .message(QStringLiteral("[外协单号：") + order_
                         + QStringLiteral("| 部件：封面| 工序：装订] 加工完成,不需要再完成!"));
            list.runKey(QStringLiteral("sh"));
            QVERIFY2(script.finished(), qPrintable(script.report()));
            QCOMPARE(script.log().last().icon, int(kIconError));
        }
        QCOMPARE(conn_->scalar("SELECT subwcrq FROM yw_wxgdSub WHERE wxsgd = ? AND xh = 2", {order_}).toString(),
                 picked.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
        // 刷新 queries again with what the dialog holds now, without showing it.
        auto* query = new OutsourcingQuery<OutsourcingListKind::Lines>(*production_, &list);
        list.setQueryDialog(query);
        query->clearBoxes();
        for (const auto& [option, lines] : {std::pair {3, 2}, std::pair {2, 0}, std::pair {1, 2}}) {
            query->option(option)->setChecked(true);
            list.runKey(QStringLiteral("sx"));
            settle(list);
            QCOMPARE(list.dataRows() - (list.hasTotalRow() ? 1 : 0), lines);
        }
    }

    void financeList()
    {
        OutsourcingList<OutsourcingListKind::Payables> list(*finance_);
        QCOMPARE(list.windowTitle(), QStringLiteral("外协付款"));
        QCOMPARE(list.Lab_Title->text(), QStringLiteral("外协列表"));
        QVERIFY(list.Text1);
        QCOMPARE(list.Text1->text(),
                 QStringLiteral("注意: 结账 是指单据全部付款不用付 或 已\n           经付了一部分,剩余的不用付。"));
        list.applyQuery({});
        settle(list);
        list.CxbbGrid.select(rowOf(list, "001", order_), 1);
        {
            TestDialogScript script;
            script
                .form<MoneyEntryWindow>([&](MoneyEntryWindow& w) {
                    QCOMPARE(w.Text1[0]->text(), QStringLiteral("300"));
                    w.Text1[1]->setText(QStringLiteral("200"));
                    w.SaveEntry();
                    QCOMPARE(w.vsListView->rowCount(), 2);
                    w.reject();
                })
                .message(QStringLiteral("保存完毕!"));
            list.runKey(QStringLiteral("fk"));
        }
        QCOMPARE(head("jieqing").toDouble(), 500.0);
        settle(list);
        list.CxbbGrid.select(rowOf(list, "001", order_), 1);
        {
            TestDialogScript script;
            script.message(QStringLiteral("请确认是否对该外协单结帐，结帐后该外协单将不准再付款?"))
                .message(QStringLiteral("结帐完毕!"));
            list.runKey(QStringLiteral("wxjz"));
        }
        QCOMPARE(head("jzr"), QStringLiteral("李会计"));
        settle(list);
        const int row = rowOf(list, "001", order_);
        QCOMPARE(list.cellText(row, "012"), QString());
        QCOMPARE(list.cellText(row, "017"), QStringLiteral("300"));
        list.CxbbGrid.select(row, 1);
        {
            TestDialogScript script;
            script.message(QStringLiteral("该外协单已经结帐,不允许付款!"));
            list.runKey(QStringLiteral("fk"));
        }
        shot(list, "frmWXDCX_payables");
        QCOMPARE(test::previewPages(list, QStringLiteral("outsourcing_payables")), 2);   // its columns over two widths
    }

    // A state key of either list on an audited order: a cancelled question has the payables read
    // again but leaves the business list as it is; an order deleted since the list was read is
    // told on the business list and passed over in silence on the payables, the list kept.
    void stateKeyCancelledOrGone_data()
    {
        QTest::addColumn<QString>("no");
        QTest::addColumn<bool>("finance");
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("gone");
        QTest::addColumn<QString>("said");   // the question, or what a gone order is told
        QTest::addColumn<bool>("reloaded");
        const QString settle = QStringLiteral("请确认是否对该外协单结帐，结帐后该外协单将不准再付款?");
        QTest::newRow("payables settle cancelled")
            << QStringLiteral("WX2098120001") << true << QStringLiteral("wxjz") << false << settle << true;
        QTest::newRow("payables settle gone")
            << QStringLiteral("WX2098120002") << true << QStringLiteral("wxjz") << true << QString() << false;
        QTest::newRow("business unaudit cancelled") << QStringLiteral("WX2098120003") << false << QStringLiteral("qsa")
                                                    << false << QStringLiteral("确认要弃审!") << false;
        QTest::newRow("business unaudit gone") << QStringLiteral("WX2098120004") << false << QStringLiteral("qsa")
                                               << true << outsourcing::missingText << false;
    }
    void stateKeyCancelledOrGone()
    {
        QFETCH(QString, no);
        QFETCH(bool, finance);
        QFETCH(QString, key);
        QFETCH(bool, gone);
        QFETCH(QString, said);
        QFETCH(bool, reloaded);
        conn_->exec("INSERT INTO yw_wxgdMain (wxsgd, sgd, wxdw, jgzje, Checker, ifJZ) VALUES (?, 'SCD2031070001', "
                    "'丰华覆膜厂', 100, '审核人', 0)",
                    {no});
        const auto removed = qScopeGuard([&] { conn_->exec("DELETE FROM yw_wxgdMain WHERE wxsgd = ?", {no}); });
        std::unique_ptr<DocumentListWindow> list;
        if (finance)
            list = std::make_unique<OutsourcingList<OutsourcingListKind::Payables>>(*finance_);
        else
            list = std::make_unique<OutsourcingList<OutsourcingListKind::Orders>>(*business_);
        list->applyQuery({});
        settle(*list);
        list->CxbbGrid.select(rowOf(*list, "001", no), 1);
        if (gone)
            conn_->exec("DELETE FROM yw_wxgdMain WHERE wxsgd = ?", {no});
        {
            TestDialogScript script;
            if (!said.isEmpty())
                script.message(said, gone ? kAnswerOk : kAnswerCancel);
            list->runKey(key);
        }
        QCOMPARE(list->Timer1->isActive(), reloaded);
        QCOMPARE(
            count(*conn_, "SELECT COUNT(*) FROM yw_wxgdMain WHERE wxsgd = ? AND Checker = '审核人' AND ifJZ = 0", no),
            gone ? 0 : 1);
    }

    // The finance desk's payment window writes the amount due and the amount paid so far in
    // its library's number text: below 1 with a leading zero, a negative one without a zero
    // after its sign.
    void financePaymentNumberText_data()
    {
        QTest::addColumn<double>("charge");
        QTest::addColumn<QString>("due");
        QTest::newRow("-0.5") << -0.5 << "-.5";
        QTest::newRow("0.5") << 0.5 << "0.5";
    }
    void financePaymentNumberText()
    {
        QFETCH(double, charge);
        QFETCH(QString, due);
        const QString no = QStringLiteral("WXNT1");
        conn_->exec("INSERT INTO yw_wxgdMain (wxsgd, sgd, wxdw, jgzje, Checker, ifJZ) VALUES (?, 'SCD2031070001', "
                    "'丰华覆膜厂', ?, '审核人', 0)",
                    {no, charge});
        const auto removed = qScopeGuard([&] { conn_->exec("DELETE FROM yw_wxgdMain WHERE wxsgd = ?", {no}); });
        OutsourcingList<OutsourcingListKind::Payables> list(*finance_);
        list.applyQuery({});
        settle(list);
        list.CxbbGrid.select(rowOf(list, "001", no), 1);
        TestDialogScript script;
        script.form<MoneyEntryWindow>([&](MoneyEntryWindow& w) {
            QCOMPARE(w.Label5->text(), due);
            QCOMPARE(w.Text1[0]->text(), QStringLiteral("0"));
            w.reject();
        });
        list.runKey(QStringLiteral("fk"));
        QVERIFY2(script.finished(), qPrintable(script.report()));
    }

    // The payment window of either desk says "付款" throughout, the business desk's number box
    // keeping the receipt's caption; the finance desk's has the remark box and its column. Both
    // are fixed dialogs, the finance desk's at 11175 x 7095 twips.
    void paymentCaptions_data()
    {
        QTest::addColumn<int>("desk");
        QTest::addColumn<QStringList>("headings");
        QTest::addColumn<bool>("remark");
        QTest::addColumn<QString>("numberCaption");
        QTest::addColumn<QSize>("size");
        const QStringList paid = {QStringLiteral("付款单号"), QStringLiteral("外协单号"), QStringLiteral("本次付款"),
                                  QStringLiteral("付款日期"), QStringLiteral("付款人")};
        QTest::newRow("business") << int(OutsourcingDesk::Business) << paid << false << QStringLiteral("收款单：")
                                  << QSize(680, 480);
        QTest::newRow("finance") << int(OutsourcingDesk::Finance) << (paid + QStringList {QStringLiteral("说明")})
                                 << true << QStringLiteral("付款单：") << QSize(745, 473);
    }
    void paymentCaptions()
    {
        QFETCH(int, desk);
        QFETCH(QStringList, headings);
        QFETCH(bool, remark);
        QFETCH(QString, numberCaption);
        QFETCH(QSize, size);
        LibraryFrame& f = desk == int(OutsourcingDesk::Finance) ? *finance_ : *business_;
        MoneyEntryWindow w(f, outsourcingPaymentOptions(OutsourcingDesk(desk)), QStringLiteral("WX0001"),
                           QStringLiteral("800"));
        QCOMPARE(w.size(), size);
        QCOMPARE(w.minimumSize(), size);
        QCOMPARE(w.maximumSize(), size);
        QCOMPARE(w.objectName(), QStringLiteral("frmWXFK"));
        QCOMPARE(w.windowTitle(), QStringLiteral("外协付款"));
        QCOMPARE(w.Label1->text(), QStringLiteral("外协单号: WX0001"));
        QCOMPARE(w.findChild<QGroupBox*>()->title(), QStringLiteral("付款信息"));
        QStringList labels;
        for (const QLabel* l : w.findChildren<QLabel*>())
            labels << l->text();
        QVERIFY2(labels.contains(numberCaption), qPrintable(numberCaption));
        for (const char* caption : {"付款日期：", "付款人：", "应付金额：", "已付金额：", "本次实付金额："})
            QVERIFY2(labels.contains(QString::fromUtf8(caption)), caption);
        QCOMPARE(labels.contains(QStringLiteral("说明：")), remark);
        for (const QString& other : {QStringLiteral("收款单："), QStringLiteral("付款单：")})
            if (other != numberCaption)
                QVERIFY2(!labels.contains(other), qPrintable(other));
        QStringList shown;
        for (int c = 0; c < w.vsListView->columnCount(); ++c)
            shown << w.vsListView->horizontalHeaderItem(c)->text();
        QCOMPARE(shown, headings);
        QCOMPARE(w.Command1->text(), QStringLiteral("付款"));
        // 付款 and 删行 at the foot's left, Enter pressing neither, in their Tab order.
        QCOMPARE(test::keyRow(w, w.Command1),
                 (QStringList {"付款 Command1 plain", "删行 Command2 plain", "~", "foot"}));
        QCOMPARE(w.Command1->nextInFocusChain(), w.Command2);
    }

    void statementAndSummary()
    {
        OutsourcingStatementList statement(*finance_);
        statement.applyQuery({});
        settle(statement);
        QCOMPARE(statement.dataRows() - (statement.hasTotalRow() ? 1 : 0), 2);
        QCOMPARE(statement.cellText(statement.CxbbGrid.fixedRows(), "003"), QStringLiteral("彩印装订厂"));
        // The order's amount and the payment beside it painted alike, at the login's amount
        // decimals, and the payments' total so.
        QStringList painted;
        for (int r = statement.CxbbGrid.fixedRows(); r < statement.CxbbGrid.rows(); ++r)
            painted << statement.CxbbGrid.textDisplay(r, statement.column(QStringLiteral("004"))) + QLatin1Char(' ')
                    + statement.CxbbGrid.textDisplay(r, statement.column(QStringLiteral("005")));
        QCOMPARE(painted, (QStringList {"800.00 300.00", "800.00 200.00", " 500.00"}));
        shot(statement, "frmWXFKSelect");
        QCOMPARE(test::previewPages(statement, QStringLiteral("outsourcing_payment_statement")), 1);

        OutsourcingSummaryList summary(*finance_);
        summary.applyQuery({});
        settle(summary);
        const int row = rowOf(summary, "002", QStringLiteral("彩印装订厂"));
        QVERIFY(row > 0);
        QCOMPARE(summary.cellText(row, "001"), QStringLiteral("1"));
        QCOMPARE(summary.cellText(row, "004"), QStringLiteral("800"));
        QCOMPARE(summary.cellText(row, "005"), QStringLiteral("500"));
        QCOMPARE(summary.cellText(row, "006"), QString());
        QCOMPARE(summary.cellText(row, "007"), QStringLiteral("300"));
        // Each sum painted as delivered, without number format or decimals.
        for (const auto& [key, shown] : {std::pair {"004", "800"}, {"005", "500"}, {"006", ""}, {"007", "300"}})
            QCOMPARE(summary.CxbbGrid.textDisplay(row, summary.column(QString::fromLatin1(key))),
                     QString::fromLatin1(shown));
        shot(summary, "frmWXFKhzSelect");

        // Both as statements: their heading, "sx" querying again as the last query did, and "cx"
        // checking the right they were opened under again.
        QCOMPARE(statement.Lab_Title->text(), QStringLiteral("外协付款情况表"));
        QCOMPARE(summary.Lab_Title->text(), QStringLiteral("外协汇总表"));
        for (DocumentListWindow* list :
             {static_cast<DocumentListWindow*>(&statement), static_cast<DocumentListWindow*>(&summary)}) {
            const int rows = list->dataRows();
            QVERIFY(list->key(QStringLiteral("sx")));
            list->runKey(QStringLiteral("sx"));
            settle(*list);
            QCOMPARE(list->dataRows(), rows);
        }
        conn_->exec("DELETE FROM Sys_RoleFunction WHERE RoleCode = '91' AND FunctionCode = 'CWGL_wxfk'");
        for (DocumentListWindow* list :
             {static_cast<DocumentListWindow*>(&statement), static_cast<DocumentListWindow*>(&summary)}) {
            TestDialogScript script;
            script.message(QStringLiteral("没有权限,请与管理员联系!"));
            list->runKey(QStringLiteral("cx"));
            QVERIFY2(script.finished(), qPrintable(script.report()));
        }
        test::Installation::grantRight(*conn_, QStringLiteral("91"), QStringLiteral("CWGL_wxfk"));
    }
    // The entry window: a new order from the picked steps, saved, shown again; an audited
    // order is not modified. The order's print as a PDF.
    void entryForm()
    {
        FrmWXGD form(*business_);
        form.pickSteps = [this](FrmWXGD&) {
            const QVector<OutsourcingStep> steps = outsourcingStepsOf(*conn_, QStringLiteral("SCD2031070001"));
            return std::optional<OutsourcingStepPick>(
                pickOutsourcingSteps(*conn_, QStringLiteral("SCD2031070001"), steps, {1}));
        };
        DocumentOpening fresh;
        fresh.mode = QStringLiteral("1");
        form.open(fresh);
        const auto labelled = [](FrmWXGD& f, const QString& contact) {
            const std::pair<int, QString> labels[] = {{FrmWXGD::ContactBox, contact},
                                                      {FrmWXGD::AddressBox, QStringLiteral("外协地址:")},
                                                      {FrmWXGD::RemarkBox, QStringLiteral("说明:")},
                                                      {FrmWXGD::MakerBox, QStringLiteral("制表人:")},
                                                      {FrmWXGD::MadeBox, QStringLiteral("制表日期:")}};
            for (const auto& [box, text] : labels)
                QCOMPARE(f.header().label(box)->text(), text);
        };
        labelled(form, QStringLiteral(" 联系人:"));
        QVERIFY(form.press(QStringLiteral("xzgx")));
        QCOMPARE(form.header().text(FrmWXGD::WorkOrderBox), QStringLiteral("SCD2031070001"));
        QCOMPARE(form.header().text(FrmWXGD::HandlerBox), QStringLiteral("张三"));
        form.header().setText(FrmWXGD::FirmBox, QStringLiteral("金达覆膜厂"));
        form.header().setText(FrmWXGD::ChargeBox, QStringLiteral("120"));
        QCOMPARE(form.orderOfForm().lines.size(), 1);
        QCOMPARE(form.orderOfForm().lines.at(0).xmmc, QStringLiteral("装订"));
        {
            TestDialogScript script;
            script.message(QStringLiteral("外协单保存完毕! 单号:"));
            QVERIFY(form.SaveCommand());
        }
        const QString number = form.header().text(FrmWXGD::NumberBox);
        QVERIFY(number.startsWith(QStringLiteral("WX")));
        shot(form, "frmWXGD");
        const std::optional<OutsourcingOrder> stored = loadOutsourcingOrder(*conn_, number);
        QVERIFY(stored);
        QCOMPARE(stored->jgzje, 120.0);
        QCOMPARE(stored->lines.size(), 1);
        QCOMPARE(stored->zdr, QStringLiteral("王外协"));

        // The first order, audited by now: shown with its lines, not modified.
        FrmWXGD view(*business_);
        const qint64 id = conn_->scalar("SELECT ID FROM yw_wxgdMain WHERE wxsgd = ?", {order_}).toLongLong();
        DocumentOpening shown;
        shown.mode = QStringLiteral("2");
        shown.id = id;
        view.open(shown);
        QCOMPARE(view.header().text(FrmWXGD::FirmBox), QStringLiteral("彩印装订厂"));
        QCOMPARE(view.orderOfForm().lines.size(), 2);
        {
            TestDialogScript script;
            script.message(outsourcing::notEditableText);
            view.press(QStringLiteral("xg"));
        }

        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("wx.pdf"));
        StoredReport report = outsourcingOrderPrint(*conn_, order_);
        QCOMPARE(report.caption(QStringLiteral("Label33")), QStringLiteral("1000"));
        QCOMPARE(outsourcingOrderPrint(*conn_, order_, true).hasControl(QStringLiteral("Label21")), false);
        QString error;
        QVERIFY2(report.writePdf(pdf, &error), qPrintable(error));
        if (const QString keep = qEnvironmentVariable("QORV_SCREENSHOT_DIR"); !keep.isEmpty())
            QFile::copy(pdf, keep + QStringLiteral("/DataReport1.pdf"));
        QProcess text;
        text.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
        if (text.waitForFinished(20000) && text.exitCode() == 0) {
            const QString out = QString::fromUtf8(text.readAllStandardOutput());
            QVERIFY2(out.contains(order_), qPrintable(out));
            QVERIFY(out.contains(QStringLiteral("彩印装订厂")));
            QVERIFY(out.contains(QStringLiteral("封面:覆膜")));
            QVERIFY(out.contains(QStringLiteral("外协工单")));
        }
    }
    // A new order typed and not saved closes by 退出 and by Ctrl+X without a question.
    void closingUnsavedAsksNothing_data()
    {
        QTest::addColumn<bool>("byCtrlX");
        QTest::newRow("退出") << false;
        QTest::newRow("Ctrl+X") << true;
    }
    void closingUnsavedAsksNothing()
    {
        QFETCH(bool, byCtrlX);
        FrmWXGD form(*business_);
        DocumentOpening fresh;
        fresh.mode = QStringLiteral("1");
        form.open(fresh);
        form.show();
        QApplication::setActiveWindow(&form);
        form.header().setText(FrmWXGD::FirmBox, QStringLiteral("金达覆膜厂"));
        QVERIFY(form.operStatus() != QLatin1String("1"));
        {
            TestDialogScript script;   // a question not scripted here fails the test
            if (byCtrlX)
                QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &form, Qt::Key_X,
                                Qt::ControlModifier);
            else
                QVERIFY(form.press(QStringLiteral("fh")));
            QCoreApplication::processEvents();
            QVERIFY2(script.finished(), qPrintable(script.report()));
        }
        QVERIFY(!form.isVisible());
    }

    // An order deleted between the list and its opening: the window says so and shows nothing.
    void openedOrderGone()
    {
        FrmWXGD form(*business_);
        DocumentOpening gone;
        gone.mode = QStringLiteral("2");
        gone.id = conn_->scalar("SELECT MAX(ID) FROM yw_wxgdMain").toLongLong() + 1000;
        {
            TestDialogScript script;
            script.message(QStringLiteral("可能原因：\r\n①没有记录存在。\r\n②记录已被删除。\r\n请刷新当前数据!"));
            form.open(gone);
        }
        QCOMPARE(form.header().text(FrmWXGD::FirmBox), QString());
        QCOMPARE(form.orderOfForm().lines.size(), 0);
    }
    // The finance library's print of an order: the customer's representative and the remark in
    // its header, its two lines with the rules drawn down to the second; none for an order not
    // stored.
    void payablesPrint()
    {
        conn_->exec("UPDATE yw_wxgdMain SET khdb = ?, sm = ? WHERE wxsgd = ?",
                    {QStringLiteral("刘代表"), QStringLiteral("当天送回"), order_});
        std::optional<StoredReport> r = outsourcingPayablesPrint(*conn_, order_);
        QVERIFY(r);
        // The layout's own captions, title and preview caption.
        QCOMPARE(r->layout().previewCaption, QStringLiteral("外协单预览"));
        const QPair<const char*, const char*> captions[] = {
            {"Cap1", "外协单号："},  {"Cap2", "生产单号："},      {"Cap3", "开始日期："},   {"Cap4", "结束日期："},
            {"Cap5", "印件名称："},  {"Cap6", "客户代表："},      {"Cap7", "联系方式："},   {"Cap8", "外协单位："},
            {"Cap9", "外协地址："},  {"Cap10", "说        明："}, {"Cap11", "经办人："},    {"Head1", "序号"},
            {"Head2", "部件与工序"}, {"Head3", "发出数量"},       {"Head4", "送回数量"},    {"Head5", "损耗数量"},
            {"Head6", "单位"},       {"Head7", "工艺要求"},       {"CapMaker", "制单人："}, {"CapMade", "制单日期："}};
        for (const auto& [name, text] : captions)
            QCOMPARE(r->caption(QString::fromLatin1(name)), QString::fromUtf8(text));
        QVERIFY(r->caption(QStringLiteral("Label4")).endsWith(QStringLiteral("外协工单")));
        QCOMPARE(r->caption(QStringLiteral("Label100")), QStringLiteral("刘代表"));
        QCOMPARE(r->caption(QStringLiteral("Label106")), QStringLiteral("当天送回"));
        QCOMPARE(r->caption(QStringLiteral("Row1Col2")), QStringLiteral("封面:覆膜"));
        QCOMPARE(r->caption(QStringLiteral("Row2Col2")), QStringLiteral("封面:装订"));
        QCOMPARE(r->caption(QStringLiteral("Row3Col2")), QString());
        for (int k = 1; k <= 5; ++k)
            QCOMPARE(r->control(QStringLiteral("Line%1").arg(11 + k)).hidden, k > 2);
        for (int c = 6; c <= 11; ++c)
            QCOMPARE(r->control(QStringLiteral("Line%1").arg(c)).height, 1720.0);
        QTemporaryDir dir;
        QString error;
        QVERIFY2(r->writePdf(dir.filePath(QStringLiteral("payables.pdf")), &error), qPrintable(error));
        QVERIFY(!outsourcingPayablesPrint(*conn_, QStringLiteral("WX-NONE")));
        conn_->exec("UPDATE yw_wxgdMain SET khdb = NULL, sm = NULL WHERE wxsgd = ?", {order_});
    }

    // The save's checks in their order, nothing written before all hold: the firm (its box
    // gets the focus), then the required cells of the lines in use, said with the line's
    // position; the lines in use end at the first unmarked row. Leaving a line with a broken
    // cell says the column's title.
    void saveChecks()
    {
        conn_->exec("UPDATE xt_grid SET NotAllowEmpty_Type = 2, EmptyMessage = '发出数量不能为零' "
                    "WHERE Grid_Code = 'ywgl_wxsgdC' AND ColIndex = '005'");
        auto form = test::openEntryForm<FrmWXGD>(*business_, 1000, 520, {.mode = QStringLiteral("1")});
        conn_->exec("UPDATE xt_grid SET NotAllowEmpty_Type = 0, EmptyMessage = NULL "
                    "WHERE Grid_Code = 'ywgl_wxsgdC' AND ColIndex = '005'");
        form->pickSteps = [this](FrmWXGD&) {
            const QVector<OutsourcingStep> steps = outsourcingStepsOf(*conn_, QStringLiteral("SCD2031070001"));
            return std::optional<OutsourcingStepPick>(
                pickOutsourcingSteps(*conn_, QStringLiteral("SCD2031070001"), steps, {0, 1}));
        };
        QVERIFY(form->press(QStringLiteral("xzgx")));
        const int first = form->lines().fixedRows();
        const int before = conn_->scalar("SELECT COUNT(*) FROM yw_wxgdMain").toInt();

        test::pressWith(*form, "bc", {outsourcing::noFirmText});
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(form->header().box(FrmWXGD::FirmBox)->textField()));
        form->header().setText(FrmWXGD::FirmBox, QStringLiteral("金达覆膜厂"));

        form->setCell(first + 1, QStringLiteral("005"), QStringLiteral("abc"));   // reads as 0
        test::pressWith(*form, "bc", {QStringLiteral("( 该外协单 第 2 条单据分录)-发出数量不能为零")});
        QCOMPARE(form->lines().row(), first + 1);
        QCOMPARE(conn_->scalar("SELECT COUNT(*) FROM yw_wxgdMain").toInt(), before);

        {   // leaving the line says the title of the broken column
            TestDialogScript script;
            script.message(QStringLiteral("发出数量不能为零!"));
            test::typeCell(*form, first + 1, QStringLiteral("005"), QStringLiteral("0"));
            QTest::keyClick(&form->lines(), Qt::Key_Up);
            QVERIFY2(script.finished(), qPrintable(script.report()));
        }
        form->lines().hideEditor();

        // The second line taken out of use: only the first is stored, though a mark follows.
        form->lines().setTextMatrix(first + 1, 0, QString());
        form->lines().setTextMatrix(first + 2, 0, QStringLiteral("*"));
        test::pressWith(*form, "bc", {QStringLiteral("外协单保存完毕! 单号:")});
        const std::optional<OutsourcingOrder> stored =
            loadOutsourcingOrder(*conn_, form->header().text(FrmWXGD::NumberBox));
        QVERIFY(stored);
        QCOMPARE(stored->lines.size(), 1);
        QCOMPARE(stored->lines.at(0).xmmc, QStringLiteral("覆膜"));
    }

    // A double click in the production list (on a line) and in Ledgervale's payables list (on an
    // order) shows the order in that library's sheet viewer: the boxes with the stored values
    // under their captions, quantities of 0 empty. The production viewer hides the total
    // processing amount and grid column 8 (the unit); Ledgervale's names the order above the
    // header, shows the amount through its own number text (empty for 0, "-.5" for -0.5), fills the processing order
    // "012", hides columns 11 and 12, and has its list read again when it closes. Opened with mode
    // "1" either stays empty and silent, with "3" only Ledgervale's; an order gone by the time it
    // reads gives the four-line message. 发出 on a line gone meanwhile names no line.
    void sheetViewer_data()
    {
        QTest::addColumn<QString>("no");
        QTest::addColumn<bool>("finance");
        QTest::addColumn<double>("charge");
        QTest::addColumn<QString>("chargeText");
        QTest::newRow("production") << QStringLiteral("WX2099120001") << false << 0.5 << QString();
        QTest::newRow("finance .5") << QStringLiteral("WX2099120002") << true << 0.5 << QStringLiteral("0.5");
        QTest::newRow("finance -.5") << QStringLiteral("WX2099120003") << true << -0.5 << QStringLiteral("-.5");
        QTest::newRow("finance 0") << QStringLiteral("WX2099120004") << true << 0.0 << QString();
    }
    void sheetViewer()
    {
        QFETCH(QString, no);
        QFETCH(bool, finance);
        QFETCH(double, charge);
        QFETCH(QString, chargeText);
        LibraryFrame& frame = finance ? *finance_ : *production_;
        const OutsourcingSheetOptions options =
            finance ? OutsourcingSheetOptions::finance() : OutsourcingSheetOptions::production();
        conn_->exec("INSERT INTO yw_wxgdMain (wxsgd, sgd, wxdw, khdb, wxdz, lxfs, jbr, yjmc, sm, zdr, zdrq, ksrq, "
                    "jsrq, jgzje, Checker) VALUES (?, 'SCD2031070001', '丰华覆膜厂', '周代表', '东城路8号', "
                    "'6612345', '张三', '产品手册', '加急 ', '王外协', '2099-12-01', '2099-12-02', '2099-12-09', "
                    "?, '审核人')",
                    {no, charge});
        conn_->exec("INSERT INTO yw_wxgdSub (wxsgd, xh, bjmc, xmbh, xmmc, fcsl, shsl, slsh, dw, sjcc, gyyq, Bz, gxxh) "
                    "VALUES (?, 1, '封面', 'G1', '覆膜', 500, 0, 0, '张', '880*1230', '亮膜', '先做', '3')",
                    {no});
        std::unique_ptr<DocumentListWindow> list;
        if (finance)
            list = std::make_unique<OutsourcingList<OutsourcingListKind::Payables>>(frame);
        else
            list = std::make_unique<OutsourcingList<OutsourcingListKind::Lines>>(frame);
        list->applyQuery({});
        settle(*list);
        list->CxbbGrid.select(rowOf(*list, "001", no), 1);
        {
            TestDialogScript script;
            script.form<OutsourcingSheetViewer>([&](OutsourcingSheetViewer& v) {
                shot(v, finance ? "frmWXGD_sheet_finance" : "frmWXGD_sheet");
                QCOMPARE(v.windowTitle(), QStringLiteral("外协施工单"));
                QVERIFY(v.loaded());
                const struct
                {
                    int box;
                    const char *caption, *text;
                } boxes[] = {
                    {3, "外协单位:", "丰华覆膜厂"},  {4, "客户代表:", "周代表"},      {2, "施工单号:", "SCD2031070001"},
                    {6, "外协地址:", "东城路8号"},   {13, "联系方式:", "6612345"},    {1, "经办人:", "张三"},
                    {7, "印件名称:", "产品手册"},    {11, "开始日期:", "2099-12-02"}, {5, "说明:", "加急"},
                    {12, "结束日期:", "2099-12-09"}, {9, "制表人:", "王外协"},        {10, "制表日期:", "2099-12-01"}};
                QCOMPARE(v.caption(0)->text(), QStringLiteral("外协单号:"));
                QCOMPARE(v.LrText(0)->Text(), no);
                for (const auto& b : boxes) {
                    QCOMPARE(v.caption(b.box)->text(), QString::fromUtf8(b.caption));
                    QCOMPARE(v.LrText(b.box)->Text(), QString::fromUtf8(b.text));
                    QVERIFY(!v.LrText(b.box)->isHidden());
                }
                // Three columns of four rows: the rows line up, the remark spans two columns.
                QCOMPARE(v.LrText(3)->y(), v.LrText(0)->y());
                QCOMPARE(v.LrText(4)->y(), v.LrText(0)->y());
                QCOMPARE(v.LrText(6)->x(), v.LrText(3)->x());
                QCOMPARE(v.LrText(12)->x(), v.LrText(4)->x());
                QVERIFY(v.LrText(5)->geometry().right() >= v.LrText(7)->geometry().right());
                QVERIFY(v.LrText(9)->y() > v.WglrGrid->geometry().bottom());
                // The grid fills the room between the header rows and the strip, less than a box's
                // height from either, whatever place its layout stores for the entry surface.
                const QRect lines = v.WglrGrid->geometry();
                QVERIFY(lines.top() > v.LrText(12)->geometry().bottom());
                QVERIFY(lines.top() - v.LrText(12)->geometry().bottom() < v.LrText(12)->height());
                QVERIFY(v.LrText(9)->y() - lines.bottom() < v.LrText(9)->height());
                QCOMPARE(v.caption(8)->text(), QStringLiteral("加工总金额:"));
                QCOMPARE(v.LrText(8)->isHidden(), !finance);
                QCOMPARE(v.caption(8)->isHidden(), !finance);
                if (finance) {
                    QCOMPARE(v.LrText(8)->Text(), chargeText);
                    QVERIFY(v.numberLabel);
                    QCOMPARE(v.numberLabel->text(), no);
                    QVERIFY(v.numberLabel->geometry().bottom() < v.LrText(0)->y());
                    // Its page setup is read with the window and never shown.
                    QVERIFY(v.pageSetup() && v.pageSetup()->isLoaded());
                    QCOMPARE(v.pageSetup()->reportCode(), QStringLiteral("ywgl_wxdText"));
                    QVERIFY(!v.pageSetup()->isVisible());
                } else {
                    QVERIFY(!v.numberLabel);
                    QVERIFY(!v.pageSetup());
                }
                LayoutGrid& g = *v.WglrGrid;
                QCOMPARE(g.rows(), g.fixedRows() + 1);
                const int row = g.fixedRows();
                QCOMPARE(g.textMatrix(row, 0), QStringLiteral("*"));
                const QPair<const char*, const char*> cells[] = {
                    {"001", "1"}, {"002", "封面"}, {"003", "G1"},       {"004", "覆膜"}, {"005", "500"},
                    {"006", ""},  {"007", ""},     {"009", "880*1230"}, {"010", "亮膜"}, {"011", "先做"}};
                for (const auto& [key, text] : cells)
                    QCOMPARE(g.textMatrix(row, g.findColumn(QString::fromLatin1(key))), QString::fromUtf8(text));
                QCOMPARE(g.textMatrix(row, g.findColumn(QStringLiteral("012"))),
                         finance ? QStringLiteral("3") : QString());
                QCOMPARE(g.colHidden(8), !finance);
                QCOMPARE(g.colHidden(11), finance);
                QCOMPARE(g.colHidden(12), finance);
                QVERIFY(!g.colHidden(g.findColumn(QStringLiteral("005"))));
                // Its one key (the page setup's own keys are the hidden dialog's).
                QCOMPARE(v.findChildren<QPushButton*>(QString(), Qt::FindDirectChildrenOnly).size(), 1);
                QCOMPARE(v.jcbutton5->text(), QStringLiteral("退出"));
                // Changed elsewhere while the viewer is open.
                conn_->exec("UPDATE yw_wxgdMain SET jgzje = 777 WHERE wxsgd = ?", {no});
                v.jcbutton5->click();
            });
            emit list->CxbbGrid.dblClick();
            QVERIFY2(script.finished(), qPrintable(script.report()));
        }
        // Only Ledgervale's list reads again once its viewer has closed: its reading is queued on
        // a timer of a millisecond, which a loaded machine may already have run, so the figure read
        // again shows it, not the timer; the production list starts none.
        if (finance) {
            settle(*list);
            QCOMPARE(list->cellText(rowOf(*list, "001", no), "011"), QStringLiteral("777"));
        } else {
            QVERIFY(!list->Timer1->isActive());
            // 发出 on a line deleted since the list was read names no line.
            conn_->exec("DELETE FROM yw_wxgdSub WHERE wxsgd = ?", {no});
            TestDialogScript script;
            script.message(QStringLiteral("请选择外协单!"));
            list->runKey(QStringLiteral("xg"));
            QVERIFY2(script.finished(), qPrintable(script.report()));
        }
        {
            OutsourcingSheetViewer empty(frame, no, QStringLiteral("1"), options);
            QVERIFY(!empty.loaded());
            QCOMPARE(empty.LrText(0)->Text(), QString());
            // Any mode but "2" leaves Ledgervale's viewer empty; the production one reads it as a number.
            OutsourcingSheetViewer three(frame, no, QStringLiteral("3"), options);
            QCOMPARE(three.loaded(), !finance);
            QCOMPARE(three.LrText(0)->Text(), finance ? QString() : no);
            if (finance)
                QCOMPARE(three.numberLabel->text(), QString());
        }
        conn_->exec("DELETE FROM yw_wxgdSub WHERE wxsgd = ?", {no});
        conn_->exec("DELETE FROM yw_wxgdMain WHERE wxsgd = ?", {no});
        TestDialogScript script;
        script.message(QStringLiteral("可能原因：\r\n①没有记录存在。\r\n②记录已被删除。\r\n请刷新当前数据!"));
        OutsourcingSheetViewer gone(frame, no, QStringLiteral("2"), options);
        QVERIFY(!gone.loaded());
        QVERIFY2(script.finished(), qPrintable(script.report()));
    }

    // Another workstation saves a change of the order while the clerk changes it too: the clerk's
    // save is refused as changed and writes nothing, and the window shows the order as stored.
    void changeSavedElsewhereMeanwhile()
    {
        const QString workOrder = QStringLiteral("SCD2031070001");
        auto form = test::openEntryForm<FrmWXGD>(*business_, 1000, 520, {.mode = QStringLiteral("1")});
        form->pickSteps = [&](FrmWXGD&) {
            const QVector<OutsourcingStep> steps = outsourcingStepsOf(*conn_, workOrder);
            return std::optional<OutsourcingStepPick>(pickOutsourcingSteps(*conn_, workOrder, steps, {0}));
        };
        QVERIFY(form->press(QStringLiteral("xzgx")));
        form->header().setText(FrmWXGD::FirmBox, QStringLiteral("金达覆膜厂"));
        test::pressWith(*form, "bc", {QStringLiteral("外协单保存完毕! 单号:")});
        const QString number = form->header().text(FrmWXGD::NumberBox);
        test::pressWith(*form, "xg", {});
        form->header().setText(FrmWXGD::ChargeBox, QStringLiteral("450"));
        std::optional<OutsourcingOrder> other = loadOutsourcingOrder(*conn_, number);
        QVERIFY(other);
        other->jgzje = 300;
        QVERIFY(saveOutsourcingOrder(*conn_, *other, QDate(2031, 7, 1)).ok());
        test::pressWith(*form, "bc", {documentChangedText});
        QCOMPARE(loadOutsourcingOrder(*conn_, number)->jgzje, 300.0);
        QCOMPARE(form->header().text(FrmWXGD::ChargeBox), QStringLiteral("300"));
        QVERIFY(form->close());
    }

    // A stored order changed as the clerk changes it: the firm and the charge, a line's
    // quantity, a line deleted and one typed; saved again, stored is exactly what the grid
    // shows. Audited (the charge goes to the work order's cost), unaudited (it comes off),
    // changed and saved again; deleted from the window, nothing of it is left.
    void modifyStoredAndSaveAgain()
    {
        const QString workOrder = QStringLiteral("SCD2031070001");
        const double costBefore = outsourcingCost(workOrder);
        auto form = test::openEntryForm<FrmWXGD>(*business_, 1000, 520, {.mode = QStringLiteral("1")});
        form->pickSteps = [&](FrmWXGD&) {
            const QVector<OutsourcingStep> steps = outsourcingStepsOf(*conn_, workOrder);
            return std::optional<OutsourcingStepPick>(pickOutsourcingSteps(*conn_, workOrder, steps, {0, 1}));
        };
        QVERIFY(form->press(QStringLiteral("xzgx")));
        form->header().setText(FrmWXGD::FirmBox, QStringLiteral("金达覆膜厂"));
        form->header().setText(FrmWXGD::ChargeBox, QStringLiteral("300"));
        test::pressWith(*form, "bc", {QStringLiteral("外协单保存完毕! 单号:")});
        const QString number = form->header().text(FrmWXGD::NumberBox);
        const qint64 id = outsourcingOrderId(*conn_, number);
        QVERIFY(id > 0);
        QVERIFY(form->close());

        // Stored is what the grid of `f` shows, line by line.
        const auto storedAsShown = [&](FrmWXGD& f) {
            const std::optional<OutsourcingOrder> back = loadOutsourcingOrder(*conn_, number);
            QVERIFY(back);
            const OutsourcingOrder shown = f.orderOfForm();
            QCOMPARE(back->wxdw, shown.wxdw.trimmed());
            QCOMPARE(back->jgzje, shown.jgzje);
            QCOMPARE(back->lines.size(), shown.lines.size());
            for (int i = 0; i < shown.lines.size(); ++i) {
                QCOMPARE(back->lines.at(i).xh, i + 1);
                QCOMPARE(back->lines.at(i).xmmc, shown.lines.at(i).xmmc);
                QCOMPARE(back->lines.at(i).fcsl, shown.lines.at(i).fcsl);
            }
        };
        // Both lines sent out from the list before the change.
        const QDate sendDay = loadOutsourcingOrder(*conn_, number)->ksrq;
        for (const int line : {1, 2})
            QVERIFY(sendOutLine(*conn_, number, line, sendDay, QStringLiteral("发料员")).ok());
        const DocumentOpening stored {
            .mode = QStringLiteral("2"), .id = id, .condition = QStringLiteral("1 = 1"), .values = {}};
        auto shown = test::openEntryForm<FrmWXGD>(*business_, 1000, 520, stored);
        const int first = shown->lines().fixedRows();
        QCOMPARE(shown->orderOfForm().lines.size(), 2);
        test::pressWith(*shown, "xg", {});
        shown->header().setText(FrmWXGD::FirmBox, QStringLiteral("彩印装订厂"));
        shown->header().setText(FrmWXGD::ChargeBox, QStringLiteral("450"));
        test::typeCell(*shown, first, QStringLiteral("005"), QStringLiteral("800"));
        shown->lines().setFocus();
        shown->lines().select(first + 1, shown->lines().findColumn(QStringLiteral("004")));
        test::pressWith(*shown, "sh", {});
        QCOMPARE(shown->orderOfForm().lines.size(), 1);
        // A line typed by hand: its quantity typed, its texts as an input method commits them.
        test::typeCell(*shown, first + 1, QStringLiteral("005"), QStringLiteral("500"));
        shown->setCell(first + 1, QStringLiteral("001"), QStringLiteral("2"));
        shown->setCell(first + 1, QStringLiteral("002"), QStringLiteral("封面"));
        shown->setCell(first + 1, QStringLiteral("004"), QStringLiteral("烫金"));
        QCOMPARE(shown->orderOfForm().lines.size(), 2);
        test::pressWith(*shown, "bc", {QStringLiteral("外协单保存完毕! 单号:") + number});
        QCOMPARE(shown->header().text(FrmWXGD::NumberBox), number);
        storedAsShown(*shown);
        const std::optional<OutsourcingOrder> changed = loadOutsourcingOrder(*conn_, number);
        QCOMPARE(changed->wxdw, QStringLiteral("彩印装订厂"));
        QCOMPARE(changed->jgzje, 450.0);
        QCOMPARE(changed->lines.at(0).fcsl, 800.0);
        QCOMPARE(changed->lines.at(1).xmmc, QStringLiteral("烫金"));
        // The kept line is still sent, with its quantity changed; the line typed where the
        // deleted one stood is not.
        QCOMPARE(changed->lines.at(0).subfcr, QStringLiteral("发料员"));
        QCOMPARE(changed->lines.at(0).subfcrq, sendDay.toString(QStringLiteral("yyyy-MM-dd")));
        QVERIFY(changed->lines.at(1).subfcr.isEmpty() && changed->lines.at(1).subfcrq.isEmpty());
        QCOMPARE(count(*conn_, "SELECT COUNT(*) FROM yw_wxgdMain WHERE wxsgd = ?", number), 1);

        // Audited and unaudited from the data layer, as the business list does it.
        QVERIFY(auditOutsourcingOrder(*conn_, number, "审核人").ok());
        QCOMPARE(outsourcingCost(workOrder), costBefore + 450);
        QVERIFY(sendOutLine(*conn_, number, 2, sendDay, QStringLiteral("发料员")).ok());
        QVERIFY(unauditOutsourcingOrder(*conn_, number).ok());
        QCOMPARE(outsourcingCost(workOrder), costBefore);
        shown->showSaved(id);
        test::pressWith(*shown, "xg", {});
        shown->header().setText(FrmWXGD::ChargeBox, QStringLiteral("520"));
        test::typeCell(*shown, first + 1, QStringLiteral("005"), QStringLiteral("450"));
        test::pressWith(*shown, "bc", {QStringLiteral("外协单保存完毕! 单号:") + number});
        storedAsShown(*shown);
        const std::optional<OutsourcingOrder> again = loadOutsourcingOrder(*conn_, number);
        QCOMPARE(again->lines.at(1).fcsl, 450.0);
        // Both lines sent, as before the second change.
        QCOMPARE(again->lines.at(0).subfcr, QStringLiteral("发料员"));
        QCOMPARE(again->lines.at(1).subfcr, QStringLiteral("发料员"));
        QVERIFY(auditOutsourcingOrder(*conn_, number, "审核人").ok());
        QCOMPARE(outsourcingCost(workOrder), costBefore + 520);
        QVERIFY(unauditOutsourcingOrder(*conn_, number).ok());

        // Deleted from the window: header and lines gone, the cost as before.
        shown->showSaved(id);
        test::pressWith(*shown, "sc", {QStringLiteral("请确认是否删除当前外协单?")});
        QVERIFY(!loadOutsourcingOrder(*conn_, number));
        QCOMPARE(count(*conn_, "SELECT COUNT(*) FROM yw_wxgdSub WHERE wxsgd = ?", number), 0);
        QCOMPARE(outsourcingCost(workOrder), costBefore);
        QVERIFY(shown->close());
    }

    // The step picker's "..." opens the work order selection: its caption and labels, both
    // dates on the login date, any work order audited or not once cleared; a pick lists the
    // picked order's steps, and closing without a pick lists those of the number in the box.
    void workOrderSelection()
    {
        const QString unaudited = QStringLiteral("SCD2031070002");
        conn_->exec("INSERT INTO YW_printGD (scdh, khmc, yjmc, jbr, Checker, kdrq, jhrq) VALUES "
                    "(?, '华光出版社', '宣传册', '李四', '', ?, ?)",
                    {unaudited, QDateTime(business_->login().LoginDate, QTime(10, 0)),
                     QDateTime(business_->login().LoginDate.addDays(10), QTime(0, 0))});
        conn_->exec("INSERT INTO YW_printGDsubGX (scdh, bjname, jgsx, gxbm, gxmc, jgsl, dw, sfwf) "
                    "VALUES (?, '内页', '1', 'G1', '烫金', 500, '张', '是')",
                    {unaudited});
        const auto removed = qScopeGuard([&] {
            conn_->exec("DELETE FROM YW_printGDsubGX WHERE scdh = ?", {unaudited});
            conn_->exec("DELETE FROM YW_printGD WHERE scdh = ?", {unaudited});
        });
        const auto listed = [](OrderPicker& d) {
            QStringList out;
            const int c = d.CzxsGrid->findColumn(QStringLiteral("001"));
            for (int r = d.CzxsGrid->fixedRows(); r < d.CzxsGrid->rows(); ++r)
                out << d.CzxsGrid->textMatrix(r, c);
            return out;
        };
        FrmWXGD form(*business_);
        DocumentOpening fresh;
        fresh.mode = QStringLiteral("1");
        form.open(fresh);
        TestDialogScript script;
        script.form<OutsourcingStepPicker>([&](OutsourcingStepPicker& p) {
            auto* find = p.findChild<QAbstractButton*>(QStringLiteral("Command5"));
            QVERIFY(find && find->isVisible());
            {
                TestDialogScript selection;
                selection.form<OrderPicker>([&](OrderPicker& d) {
                    QCOMPARE(d.objectName(), QStringLiteral("frmWXGDXZCX"));
                    QCOMPARE(d.windowTitle(), QStringLiteral("工单选择"));
                    QStringList labels;
                    for (const QLabel* l : d.findChildren<QLabel*>())
                        labels << l->text();
                    QVERIFY(labels.contains(QStringLiteral("经办人:")));
                    QVERIFY(!labels.contains(QStringLiteral("业务员:")));
                    const QString day = business_->login().LoginDate.toString(QStringLiteral("yyyy-MM-dd"));
                    for (int box : {0, 1}) {
                        QCOMPARE(d.LrText[box]->text(), day);
                        QVERIFY(d.LrText[box]->isReadOnly());
                    }
                    QVERIFY(d.CzxsGrid->colHidden(d.CzxsGrid->findColumn(QStringLiteral("014"))));
                    QCOMPARE(d.CzxsGrid->explorerBar(), 0);
                    QCOMPARE(listed(d), QStringList());   // no query at load
                    d.runKey(QStringLiteral("cx"));
                    QCOMPARE(listed(d), QStringList {unaudited});   // opened on the login date
                    d.Command1->click();
                    QVERIFY(d.LrText[0]->text().isEmpty() && d.LrText[1]->text().isEmpty());
                    d.runKey(QStringLiteral("cx"));
                    QCOMPARE(listed(d), (QStringList {QStringLiteral("SCD2031070001"), unaudited}));
                    d.CzxsGrid->select(d.CzxsGrid->fixedRows(), 1);
                    d.runKey(QStringLiteral("zj"));
                });
                find->click();
                QVERIFY2(selection.finished(), qPrintable(selection.report()));
            }
            QCOMPARE(p.findChild<QLineEdit*>(QStringLiteral("Text1"))->text(), QStringLiteral("SCD2031070001"));
            QCOMPARE(p.rowCount(), 2);
            // Closed without a pick: the steps of the number typed meanwhile.
            p.setWorkOrder(unaudited);
            {
                TestDialogScript selection;
                selection.form<OrderPicker>([&](OrderPicker& d) {
                    // Hidden by the pick: the same conditions and rows.
                    QCOMPARE(listed(d), (QStringList {QStringLiteral("SCD2031070001"), unaudited}));
                    d.runKey(QStringLiteral("fh"));   // 退出: closed without a pick
                });
                find->click();
                QVERIFY2(selection.finished(), qPrintable(selection.report()));
            }
            QCOMPARE(p.findChild<QLineEdit*>(QStringLiteral("Text1"))->text(), unaudited);
            QCOMPARE(p.rowCount(), 1);
            QCOMPARE(p.cell(0, 2), QStringLiteral("烫金"));
            p.reject();
        });
        QVERIFY(form.press(QStringLiteral("xzgx")));
        QVERIFY2(script.finished(), qPrintable(script.report()));
        QVERIFY(form.orderOfForm().lines.isEmpty());   // closed without "添加"
        // Opened again while the order names a work order: the number box and the list empty.
        form.header().setText(FrmWXGD::WorkOrderBox, unaudited);
        TestDialogScript again;
        again.form<OutsourcingStepPicker>([&](OutsourcingStepPicker& p) {
            QCOMPARE(p.findChild<QLineEdit*>(QStringLiteral("Text1"))->text(), QString());
            QCOMPARE(p.rowCount(), 0);
            p.reject();
        });
        QVERIFY(form.press(QStringLiteral("xzgx")));
        QVERIFY2(again.finished(), qPrintable(again.report()));
    }
};

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    TstOutsourcingWindows tc;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&tc, argc, argv);
}

#include "tst_outsourcing_windows.moc"
