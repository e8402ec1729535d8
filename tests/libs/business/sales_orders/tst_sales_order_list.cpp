// The sales order list and the delivery note list driven as a clerk drives them: the orders of
// its conditions, new, delete, audit and unaudit under the work order's rights with their refusals,
// and the delete of an order not audited with all its rows; the delivery note lines of the
// login day, and the delete of a note not audited.
#include "common/documents/delivery/delivery_note.h"
#include "common/documents/workorder/sales_order.h"
#include "libs/business/delivery_notes/delivery_note_list.h"
#include "common/forms/layout/header_box_panel.h"
#include "libs/business/sales_orders/sales_order_list.h"
#include "platform/db/connection.h"
#include "platform/dialogs/dialog_test.h"
#include "tests/support/document_list_test.h"
#include "tests/support/library_fixture.h"
#include "tests/support/screenshots.h"
#include "tests/support/shown_decimals.h"

#include <QAction>
#include <QApplication>
#include <QColor>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QRadioButton>
#include <QTest>
#include <QToolBar>

using namespace qorv;
using namespace qorv::ordervale;

class TstSalesOrderList : public QObject, public test::LibraryFixture
{
    Q_OBJECT

    std::unique_ptr<LibraryFrame> frame;

    QVariant value(const QString& sql, const QVariantList& params = {}) { return conn->scalar(sql, params); }

    void press(DocumentListWindow& l, const char* key, const QStringList& messages)
    {
        TestDialogScript script;
        for (const QString& m : messages)
            script.message(m, kAnswerOk);
        l.runKey(QString::fromLatin1(key));
        QVERIFY2(script.finished(), qPrintable(script.report()));
    }

    // The list's conditions confirmed as they stand (the login day), and all its rows in.
    void queried(DocumentListWindow& l)
    {
        auto* q = new frmXSDDCXTJ(*frame, &l);
        l.setQueryDialog(q);
        l.show();
        q->QdCommand->click();
        QTRY_VERIFY(!l.Timer1->isActive());
        l.finishLoad();
    }

    // The row of order `number` made current.
    static void select(DocumentListWindow& l, const QString& number)
    {
        const int c = l.column(QStringLiteral("001"));
        for (int r = l.CxbbGrid.fixedRows(); r < l.CxbbGrid.rows(); ++r)
            if (l.CxbbGrid.textMatrix(r, c) == number)
                l.CxbbGrid.select(r, 1);
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(!test::Installation::templateFile().isEmpty(), "the account-set template was not built");
        openAccountSet(QStringLiteral("XSDDLIST"));
        addOperator(QStringLiteral("001"), QStringLiteral("张三"), QStringLiteral("01"), QStringLiteral("业务"));
        loginName = QStringLiteral("业务.张三");
        saveLogin();
        grantOnly({SalesOrderRights::Delete, SalesOrderRights::Audit, SalesOrderRights::Unaudit});
        frame = std::make_unique<LibraryFrame>(LibraryProfile::of(Library::Ordervale));
        QString error;
        QVERIFY2(frame->InitLibrary(&error), qPrintable(error));
        for (const char* no : {"XSDD2026050001", "XSDD2026050002"})
            conn->exec("INSERT INTO YW_xsdd (scdh, kdrq, khmc, yjmc, yjsl, Checker, ifJJ) VALUES (?, ?, '华光书局', "
                       "'画册', 10, '', 1)",
                       {QString::fromLatin1(no), QDate(2026, 5, 20)});
        conn->exec("INSERT INTO YW_xsdd (scdh, kdrq, khmc) VALUES ('XSDD2026040001', ?, '往月客户')",
                   {QDate(2026, 4, 2)});
        conn->exec("INSERT INTO YW_xsddsubGX (scdh, bjname) VALUES ('XSDD2026050002', '印件')");
        conn->exec("INSERT INTO JL_OtherPonderInfoxsdd (TheCode) VALUES ('XSDD2026050002')");
    }
    void cleanupTestCase()
    {
        frame.reset();
        closeAccountSet();
    }

    // The conditions: the salesman, the maker and the customer chosen through their lookups
    // (the name shown, the code kept); the order reference is not offered; a query that finds
    // nothing counts nothing.
    void queryBoxes()
    {
        auto o = test::openDocumentList<frmXSDDCX, frmXSDDCXTJ>(*frame);
        const QList<QPair<int, QString>> lookups = {{3, QStringLiteral("gy_person")},
                                                    {4, QStringLiteral("kf_CzyHelp")},
                                                    {6, QStringLiteral("Xs_CZ_CustomerSCD")}};
        for (const auto& [box, help] : lookups) {
            const HeaderBoxLayout& l = o.query->boxes().layout().box(box);
            QVERIFY(l.HelpFlag);
            QCOMPARE(l.HelpCode, help);
            QCOMPARE(l.ShowCodeName, 1);
        }
        QVERIFY(!o.query->LrText(9));
        // No order of that number: no row and an empty count line.
        o.query->setText(2, QStringLiteral("无此订单"));
        test::runListQuery(o);
        QCOMPARE(test::listedDocumentIds(*o.list).size(), 0);
        QCOMPARE(o.list->lblNum->text(), QString());
        // The dialog again only with the query right; "sx" runs the last conditions again.
        grantOnly({SalesOrderRights::Delete});
        press(*o.list, "cx", {frame->profile().refusalText});
        QVERIFY(o.list->key(QStringLiteral("sx")));
        grantOnly({SalesOrderRights::Delete, SalesOrderRights::Audit, SalesOrderRights::Unaudit});
        o.list->close();
    }

    // A changed order is listed again at once, without a question; an order entered new from
    // the list waits for the next query.
    void refreshAfterEntry()
    {
        DocumentListOptions options = salesOrderListOptions();
        QString customer;
        options.openEntry = [&](LibraryFrame&, const ListOpening&, QWidget*) {
            conn->exec("UPDATE YW_xsdd SET khmc = ? WHERE scdh = 'XSDD2026050001'", {customer});
            return true;
        };
        DocumentListWindow l(*frame, options);
        queried(l);
        const auto listed = [&] {
            const int c = l.column(QStringLiteral("003"));
            for (int r = l.CxbbGrid.fixedRows(); r < l.CxbbGrid.rows(); ++r)
                if (l.CxbbGrid.textMatrix(r, l.column(QStringLiteral("001"))) == QLatin1String("XSDD2026050001"))
                    return l.CxbbGrid.textMatrix(r, c);
            return QString();
        };
        const QString before = listed();
        customer = QStringLiteral("改过的客户");
        select(l, QStringLiteral("XSDD2026050001"));
        press(l, "xg", {});
        QTRY_VERIFY(!l.Timer1->isActive());
        l.finishLoad();
        QCOMPARE(listed(), customer);
        grantOnly(
            {SalesOrderRights::ListNew, SalesOrderRights::Delete, SalesOrderRights::Audit, SalesOrderRights::Unaudit});
        customer = before;
        press(l, "zj", {});
        QCOMPARE(listed(), QStringLiteral("改过的客户"));
        conn->exec("UPDATE YW_xsdd SET khmc = ? WHERE scdh = 'XSDD2026050001'", {before});
        grantOnly({SalesOrderRights::Delete, SalesOrderRights::Audit, SalesOrderRights::Unaudit});
        l.close();
    }

    // The toolbar as the order list has it, and what its keys do: F3 and a double click open the
    // current order, F5 starts a new one under its right, 收款, 帮助 and F1 do nothing, a
    // family key the list has not ("Bill", "xz", "bx") is not there.
    void toolbarKeys()
    {
        DocumentListOptions options = salesOrderListOptions();
        QStringList opened;
        options.openEntry = [&](LibraryFrame&, const ListOpening& at, QWidget*) {
            opened << at.mode;
            return false;
        };
        DocumentListWindow l(*frame, options);
        queried(l);
        QStringList keys, tips;
        for (const QAction* a : l.SzToolbar->actions()) {
            keys << a->objectName();
            tips << a->toolTip();
        }
        QCOMPARE(keys,
                 (QStringList {"ymsz", "dy", "yl", "zj", "xg", "sc", "sh", "qs", "jqjs", "cx", "sx", "bz", "fh"}));
        QCOMPARE(tips.at(3), QStringLiteral("点击或按F5增加"));
        QCOMPARE(tips.at(4), QStringLiteral("点击或按F3修改"));
        for (const char* gone : {"Bill", "xz", "bx"})
            QVERIFY2(!l.key(QString::fromLatin1(gone)), gone);
        select(l, QStringLiteral("XSDD2026050001"));
        const auto release = [&](int key, const QStringList& messages) {
            TestDialogScript script;
            for (const QString& m : messages)
                script.message(m, kAnswerOk);
            QTest::keyRelease(&l.CxbbGrid, Qt::Key(key));
            QVERIFY2(script.finished(), qPrintable(script.report()));
        };
        release(Qt::Key_F3, {});
        QCOMPARE(opened, QStringList {"2"});
        // New only under the new order's right.
        release(Qt::Key_F5, {frame->profile().refusalText});
        QCOMPARE(opened.size(), 1);
        grantOnly(
            {SalesOrderRights::ListNew, SalesOrderRights::Delete, SalesOrderRights::Audit, SalesOrderRights::Unaudit});
        release(Qt::Key_F5, {});
        QCOMPARE(opened, (QStringList {"2", "1"}));
        release(Qt::Key_F1, {});
        press(l, "jqjs", {});
        press(l, "bz", {});
        QVERIFY(l.key(QStringLiteral("jqjs"))->isEnabled());
        QTest::mouseDClick(l.CxbbGrid.viewport(), Qt::LeftButton, {},
                           l.CxbbGrid.cellRect(l.CxbbGrid.fixedRows(), l.column(QStringLiteral("003"))).center());
        QCOMPARE(opened, (QStringList {"2", "1", "2"}));
        grantOnly({SalesOrderRights::Delete, SalesOrderRights::Audit, SalesOrderRights::Unaudit});
        l.close();
    }

    // An order's figures as the clerk reads them: the amounts at the login's amount decimals
    // without groups, the quantity (its three parts summed) and the price as plain numbers
    // whatever the login's decimals of quantities and prices, the dates as dates. The login's
    // decimals are other than the account set's two, so that an amount at a fixed format fails.
    void figuresShownAsTheListGivesThem()
    {
        const QString number = QStringLiteral("XSDD2026050009");
        conn->exec("INSERT INTO YW_xsdd (scdh, kdrq, jhrq, khmc, yjsl, yjsla, yjslb, yszj, jieqing, ysdj, ifJZ) "
                   "VALUES (?, ?, ?, '华光书局', 1234.5, 0.25, 0, 12345.6, 100, 2.5, 0)",
                   {number, QDate(2026, 5, 20), QDate(2026, 6, 2)});
        const qint64 id = value("SELECT ID FROM YW_xsdd WHERE scdh = ?", {number}).toLongLong();
        const test::ShownDecimals decimals(frame->login(), {.amounts = 3, .quantities = 1, .prices = 4});
        auto o = test::openDocumentList<frmXSDDCX, frmXSDDCXTJ>(*frame);
        o.query->setText(2, number);
        test::runListQuery(o);
        QCOMPARE(test::shownListRow(*o.list, id, {"002", "006", "008", "009", "010", "016", "015"}),
                 QStringLiteral("2026-05-20 1234.75 12345.600 100.000 12245.600 2.5 2026-06-02"));
        o.list->close();
        conn->exec("DELETE FROM YW_xsdd WHERE scdh = ?", {number});
    }

    void listAuditUnauditDelete()
    {
        auto o = test::openDocumentList<frmXSDDCX, frmXSDDCXTJ>(*frame);
        QCOMPARE(o.list->windowTitle(), QStringLiteral("销售订单查询"));
        // The title band says what the window lists, not its caption.
        QCOMPARE(o.list->Lab_Title->text(), QStringLiteral("销售订单列表"));
        test::runListQuery(o);
        // The login day's orders.
        QCOMPARE(test::listedDocumentIds(*o.list).size(), 2);
        const int urgent = o.list->column(QStringLiteral("018"));
        QCOMPARE(o.list->CxbbGrid.textMatrix(o.list->CxbbGrid.fixedRows(), urgent), QStringLiteral("√"));

        const QString one = QStringLiteral("XSDD2026050001"), two = QStringLiteral("XSDD2026050002");
        select(*o.list, one);
        press(*o.list, "sh", {QStringLiteral("审核完毕!")});
        QCOMPARE(value("SELECT Checker FROM YW_xsdd WHERE scdh = ?", {one}).toString(), QStringLiteral("张三"));
        select(*o.list, one);
        press(*o.list, "sh", {QStringLiteral("该单已审核确认,不能再审核!")});
        press(*o.list, "sc",
              {QStringLiteral("请确认是否删除当前销售订单?"), QStringLiteral("该销售订单已审核确认,不能删除!")});
        // Taken over by a work order: the unaudit is refused.
        conn->exec("INSERT INTO YW_printGD (scdh, ddbh) VALUES ('SCD2026050001', ?)", {one});
        press(*o.list, "qs", {QStringLiteral("该单已被生产工单使用,不能弃审!")});
        conn->exec("DELETE FROM YW_printGD WHERE scdh = 'SCD2026050001'");
        select(*o.list, one);
        press(*o.list, "qs", {QStringLiteral("弃审完毕!")});
        QCOMPARE(value("SELECT endCheck FROM YW_xsdd WHERE scdh = ?", {one}).toString(), QStringLiteral("张三"));

        // Without the audit right the key does nothing but say so.
        grantOnly({SalesOrderRights::Delete});
        select(*o.list, one);
        press(*o.list, "sh", {frame->profile().refusalText});
        QCOMPARE(value("SELECT Checker FROM YW_xsdd WHERE scdh = ?", {one}).toString(), QString());

        // The delete runs the query again: an order another station entered meanwhile is listed.
        conn->exec("INSERT INTO YW_xsdd (scdh, kdrq, khmc) VALUES ('XSDD2026050003', ?, '新来客户')",
                   {QDate(2026, 5, 20)});
        select(*o.list, two);
        press(*o.list, "sc", {QStringLiteral("请确认是否删除当前销售订单?")});
        QTRY_VERIFY(!o.list->Timer1->isActive());
        o.list->finishLoad();
        QCOMPARE(test::listedDocumentIds(*o.list).size(), 2);
        conn->exec("DELETE FROM YW_xsdd WHERE scdh = 'XSDD2026050003'");
        QCOMPARE(value("SELECT COUNT(*) FROM YW_xsdd WHERE scdh = ?", {two}).toInt(), 0);
        QCOMPARE(value("SELECT COUNT(*) FROM YW_xsddsubGX WHERE scdh = ?", {two}).toInt(), 0);
        QCOMPARE(value("SELECT COUNT(*) FROM JL_OtherPonderInfoxsdd WHERE TheCode = ?", {two}).toInt(), 0);
        o.list->close();
        grantOnly({SalesOrderRights::Delete, SalesOrderRights::Audit, SalesOrderRights::Unaudit});
    }

    // 新增, 删除, 审核 and 弃审 ask the work order window's rights by their keys; the sales order
    // entry form's own new-order right opens nothing from the list.
    void keysAskTheWorkOrderRights()
    {
        DocumentListOptions options = salesOrderListOptions();
        int opened = 0;
        options.openEntry = [&](LibraryFrame&, const ListOpening&, QWidget*) {
            ++opened;
            return false;
        };
        DocumentListWindow l(*frame, options);
        queried(l);
        const QString one = QStringLiteral("XSDD2026050001");
        grantOnly({QStringLiteral("ywgl_xsddxzgd"), QStringLiteral("ywgl_gdsc")});
        press(l, "zj", {frame->profile().refusalText});
        QCOMPARE(opened, 0);
        grantOnly({QStringLiteral("ywgl_printGD")});
        press(l, "zj", {});
        QCOMPARE(opened, 1);
        select(l, one);
        press(l, "sh", {frame->profile().refusalText});
        grantOnly({QStringLiteral("ywgl_gdsh")});
        press(l, "sh", {QStringLiteral("审核完毕!")});
        select(l, one);
        press(l, "qs", {frame->profile().refusalText});
        grantOnly({QStringLiteral("ywgl_gdqs")});
        press(l, "qs", {QStringLiteral("弃审完毕!")});
        QCOMPARE(value("SELECT COALESCE(Checker, '') FROM YW_xsdd WHERE scdh = ?", {one}).toString(), QString());
        select(l, one);
        press(l, "sc", {frame->profile().refusalText});
        QCOMPARE(value("SELECT COUNT(*) FROM YW_xsdd WHERE scdh = ?", {one}).toInt(), 1);
        grantOnly({SalesOrderRights::Delete, SalesOrderRights::Audit, SalesOrderRights::Unaudit});
        l.close();
    }

    void deliveryNoteList()
    {
        grantOnly({QStringLiteral("ywgl_fhEDIT")});
        const DeliveryLogin login {QStringLiteral("业务.张三"), QDate(2026, 5, 20), 2, 2};
        DeliveryNote audited, open;
        for (DeliveryNote* n : {&audited, &open}) {
            n->ConsignDate = QDate(2026, 5, 20);
            n->lines = {{"P001", 30, QStringLiteral("SCD2026050009"), 1.5, 45, {}}, {"P002", -2, {}, 1, -2, {}}};
            QCOMPARE(SaveDeliveryNote(*conn, *n, login).kind, OwnSaveResult::Done);
        }
        QVERIFY(AuditDeliveryNote(*conn, audited.id, login.operatorLabel, 2).ok());
        // Both notes' lines go to sales order lines.
        for (const qint64 id : {audited.id, open.id})
            conn->exec("INSERT INTO Xs_OrderConsign (ConsignBillMainID, consignbillsubid, orderBillMainID, "
                       "orderBillsubID, quantity) VALUES (?, 1, 1, 1, 30)",
                       {id});
        // Dates as typed, without the layout's own date check: a short to-date that passes the
        // text order and is still before the from-date keeps the dialog open.
        conn->exec(
            "UPDATE Xt_text_input SET judge_type = 0 WHERE Text_Group_Code = 'ywgl_ConsignList' AND text_index < 2");
        auto o = test::openDocumentList<Xs_C_ConsignList, Xs_Ccx_ConsignList>(*frame);
        conn->exec(
            "UPDATE Xt_text_input SET judge_type = 2 WHERE Text_Group_Code = 'ywgl_ConsignList' AND text_index < 2");
        QCOMPARE(o.list->windowTitle(), QStringLiteral("发货单列表"));
        QCOMPARE(o.list->Lab_Title->text(), QStringLiteral("发货单列表"));
        o.query->setText(1, QStringLiteral("2026-5-3"));
        {
            TestDialogScript script;
            script.message(QStringLiteral("发货单日期(起)不能大于发货单日期(止)"), kAnswerOk);
            o.query->QdCommand->click();
            QVERIFY2(script.finished(), qPrintable(script.report()));
        }
        QVERIFY(!o.list->Timer1->isActive());
        o.query->setText(1, QStringLiteral("2026-05-20"));
        test::runListQuery(o);
        QCOMPARE(test::listedDocumentIds(*o.list), (QList<qint64> {audited.id, open.id}));
        QCOMPARE(test::listedRows(*o.list, open.id), 2);
        const int number = o.list->column(QStringLiteral("002")), checker = o.list->column(QStringLiteral("016"));
        const int first = o.list->CxbbGrid.fixedRows();
        QCOMPARE(o.list->CxbbGrid.textMatrix(first, number), audited.number);
        QCOMPARE(o.list->CxbbGrid.textMatrix(first, checker), QStringLiteral("张三"));
        // The audit state: not audited, audited, all.
        const std::pair<int, QList<qint64>> states[] = {{1, {open.id}}, {2, {audited.id}}, {0, {audited.id, open.id}}};
        for (const auto& [option, listed] : states) {
            o.query->option(option)->setChecked(true);
            test::runListQuery(o);
            QCOMPARE(test::listedDocumentIds(*o.list), listed);
        }

        QVERIFY(o.list->selectId(audited.id));
        press(*o.list, "sc",
              {QStringLiteral("请确认是否删除当前发货单?"), QStringLiteral("该发货单已审核确认,不能删除!")});
        QVERIFY(o.list->selectId(open.id));
        press(*o.list, "sc", {QStringLiteral("请确认是否删除当前发货单?")});
        QCOMPARE(value("SELECT COUNT(*) FROM Xs_ConsignBillSub WHERE ConsignBillMainID = ?", {open.id}).toInt(), 0);
        // The deleted note's order links go with it; the refused note keeps its own.
        QCOMPARE(value("SELECT COUNT(*) FROM Xs_OrderConsign WHERE ConsignBillMainID = ?", {open.id}).toInt(), 0);
        QCOMPARE(value("SELECT COUNT(*) FROM Xs_OrderConsign WHERE ConsignBillMainID = ?", {audited.id}).toInt(), 1);
        QCOMPARE(value("SELECT COUNT(*) FROM Xs_ConsignBillMain WHERE ConsignBillMainID = ?", {audited.id}).toInt(), 1);
        o.list->close();
    }

    // Each choice of the audit state lists its orders: a Checker NULL, empty or blank is not
    // audited; 弃审 lists the orders whose unauditor is set (blank counts as none). The frame
    // holds the choices top to bottom from Opt_Check1, 弃审 last as Opt_Check0.
    void auditStates_data()
    {
        QTest::addColumn<int>("option");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QStringList>("listed");
        QTest::newRow("all") << 1 << "全部"
                             << QStringList {"XSDD2026052101", "XSDD2026052102", "XSDD2026052103", "XSDD2026052104",
                                             "XSDD2026052105"};
        QTest::newRow("not audited") << 2 << "未审核"
                                     << QStringList {"XSDD2026052101", "XSDD2026052102", "XSDD2026052103",
                                                     "XSDD2026052105"};
        QTest::newRow("audited") << 3 << "已审核" << QStringList {"XSDD2026052104"};
        QTest::newRow("unaudited since") << 0 << "弃审" << QStringList {"XSDD2026052105"};
    }
    void auditStates()
    {
        QFETCH(int, option);
        QFETCH(QString, caption);
        QFETCH(QStringList, listed);
        const QDate day(2026, 5, 21);
        conn->exec("INSERT INTO YW_xsdd (scdh, kdrq, Checker, endCheck) VALUES ('XSDD2026052101', ?, '', '  ')", {day});
        conn->exec("INSERT INTO YW_xsdd (scdh, kdrq, Checker, endCheck) VALUES ('XSDD2026052102', ?, NULL, NULL)",
                   {day});
        conn->exec("INSERT INTO YW_xsdd (scdh, kdrq, Checker) VALUES ('XSDD2026052103', ?, '  ')", {day});
        conn->exec("INSERT INTO YW_xsdd (scdh, kdrq, Checker) VALUES ('XSDD2026052104', ?, ?)",
                   {day, QStringLiteral("张三")});
        conn->exec("INSERT INTO YW_xsdd (scdh, kdrq, Checker, endCheck) VALUES ('XSDD2026052105', ?, '', ?)",
                   {day, QStringLiteral("李四")});
        auto o = test::openDocumentList<frmXSDDCX, frmXSDDCXTJ>(*frame);
        QStringList buttons;
        const QGroupBox* states = qobject_cast<QGroupBox*>(o.query->option(1)->parentWidget());
        QCOMPARE(states->title(), QStringLiteral("审核状态"));
        // The options in the order they stand, in the frame or in its row.
        for (int i = 0; i < states->layout()->count(); ++i) {
            QLayoutItem* item = states->layout()->itemAt(i);
            QLayout* row = item->layout();
            for (int k = 0; k < (row ? row->count() : 1); ++k)
                if (const QWidget* b = (row ? row->itemAt(k) : item)->widget())
                    buttons << b->objectName();
        }
        QCOMPARE(buttons, (QStringList {"Opt_Check1", "Opt_Check2", "Opt_Check3", "Opt_Check0"}));
        QVERIFY(o.query->option(1)->isChecked());
        QCOMPARE(o.query->option(option)->text(), caption);
        for (const int box : {0, 1})
            o.query->setText(box, day.toString(Qt::ISODate));
        o.query->option(option)->setChecked(true);
        test::runListQuery(o);
        QStringList numbers;
        for (const qint64 id : test::listedDocumentIds(*o.list))
            numbers << value("SELECT scdh FROM YW_xsdd WHERE ID = ?", {id}).toString();
        QCOMPARE(numbers, listed);
        o.list->close();
        conn->exec("DELETE FROM YW_xsdd WHERE kdrq = ?", {day});
    }

    // The quantities, settlement and shipping state of an order's row, and the colour of the
    // state: its own cell, or the cell "011" for a whole or more than whole delivery.
    void orderFigures_data()
    {
        QTest::addColumn<double>("yjsl");
        QTest::addColumn<double>("shipped");
        QTest::addColumn<double>("receivable");
        QTest::addColumn<QString>("received");
        QTest::addColumn<int>("closed");
        QTest::addColumn<QStringList>("cells");   // "006", "008", "009", "010", "017"
        QTest::addColumn<QString>("colouredKey");
        QTest::addColumn<QColor>("colour");
        QTest::newRow("nothing shipped") << 10.0 << 0.0 << 100.0 << "40" << 0
                                         << QStringList {"13", "100.00", "40.00", "60.00", "未发货"} << "017"
                                         << QColor(192, 255, 192);
        QTest::newRow("partly") << 10.0 << 4.0 << 100.0 << "100" << 0
                                << QStringList {"13", "100.00", "100.00", "", "部分发货"} << "017"
                                << QColor(255, 224, 192);
        QTest::newRow("whole, closed") << 10.0 << 10.0 << 100.0 << "" << 1
                                       << QStringList {"13", "100.00", "", "", "全部发货"} << "011"
                                       << QColor(255, 255, 192);
        QTest::newRow("beyond") << 10.0 << 12.0 << 0.0 << "" << 0 << QStringList {"13", "", "", "", "超量发货"} << "011"
                                << QColor(239, 255, 192);
        QTest::newRow("no quantity") << 0.0 << 0.0 << 0.0 << "" << 0 << QStringList {"3", "", "", "", ""} << ""
                                     << QColor();
    }
    void orderFigures()
    {
        QFETCH(double, yjsl);
        QFETCH(double, shipped);
        QFETCH(double, receivable);
        QFETCH(QString, received);
        QFETCH(int, closed);
        QFETCH(QStringList, cells);
        QFETCH(QString, colouredKey);
        QFETCH(QColor, colour);
        const QString no = QStringLiteral("XSDD2026059901");
        conn->exec("DELETE FROM YW_xsdd WHERE scdh = ?", {no});
        conn->exec("INSERT INTO YW_xsdd (scdh, kdrq, yjsl, yjsla, yjslb, fhsl, yszj, jieqing, ifJZ) "
                   "VALUES (?, ?, ?, 1, 2, ?, ?, ?, ?)",
                   {no, QDate(2026, 5, 20), yjsl, shipped, receivable, received, closed});
        auto o = test::openDocumentList<frmXSDDCX, frmXSDDCXTJ>(*frame);
        test::runListQuery(o);
        LayoutGrid& g = o.list->CxbbGrid;
        int row = -1;
        for (int r = g.fixedRows(); r < g.rows(); ++r)
            if (g.textMatrix(r, o.list->column(QStringLiteral("001"))) == no)
                row = r;
        QVERIFY(row >= 0);
        QStringList shown;
        for (const char* key : {"006", "008", "009", "010", "017"})
            shown << g.textMatrix(row, o.list->column(QString::fromLatin1(key)));
        QCOMPARE(shown, cells);
        for (const char* key : {"006", "008", "009", "010", "016"})   // the figures stand right
            QCOMPARE(g.colAlignment(o.list->column(QString::fromLatin1(key))), int(Grid::AlignRightCenter));
        QVERIFY(g.colHidden(o.list->column(QStringLiteral("011"))));
        if (!colouredKey.isEmpty())
            QCOMPARE(g.cellBackColor(row, o.list->column(colouredKey)), colour);
        test::keepShot(*o.list,
                       QStringLiteral("sales-order-list-")
                           + QString::fromLatin1(QTest::currentDataTag()).replace(' ', '-'));
        o.list->close();
        conn->exec("DELETE FROM YW_xsdd WHERE scdh = ?", {no});
    }
};

QTEST_MAIN(TstSalesOrderList)
#include "tst_sales_order_list.moc"
