// Every function of the tree as the operator's own server login (PostgreSQL) whose role holds
// that function alone (its key and the right keys under it), the account set as a clerk meets it:
// each write its windows make (a card's save and delete, a settlement bill's audit, unaudit and
// delete, a settlement, the end of the initialisation) goes through as his login, through the
// window or the data layer's routine the window calls. Then, with the function taken away from
// his role on the server, the same write is refused: the window says its own text for a failed
// write and nothing is stored. So a table a function's windows write that the map of rights to
// tables does not give the function fails here, not at a clerk's desk.
//
// The walk goes over the shell's own sections and trees: a function it reaches that the table
// below does not list fails it, and so does a row of the table the tree no longer has; a function
// listed as writing nothing must have no tables in the map. A driven function with a write of its
// windows not driven yet is listed with what is left, and named once per run.
//
// On SQLite there is no login of his own: the writes go through as they always did, and there is
// no server to refuse them.

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QSet>
#include <QTableWidget>
#include <QTimer>
#include <QTest>

#include <functional>
#include <memory>

#include "common/documents/outsourcing/outsourcing_order.h"
#include "common/documents/payment/outsourcing_payments.h"
#include "common/documents/payment/payment_ledger.h"
#include "common/documents/schedule/outsourced_lines.h"
#include "common/documents/schedule/production_schedule.h"
#include "libs/warehouse/reports/stock_planning_store.h"
#include "common/documents/customer/customer_file.h"
#include "common/documents/delivery/delivery_note.h"
#include "common/documents/delivery/sales_return.h"
#include "common/documents/docstate/own_document.h"
#include "common/documents/material/material_store.h"
#include "common/documents/rights/rights_store.h"
#include "common/documents/schedule/daily_record.h"
#include "common/documents/settle/manual_settlement.h"
#include "common/documents/settle/settlement.h"
#include "common/documents/settle/write_off.h"
#include "common/documents/shipping/finished_goods_issue.h"
#include "common/documents/stock/current_stock.h"
#include "common/documents/stock/issue_request.h"
#include "common/documents/stock/material_receipt.h"
#include "common/documents/stock/month_close.h"
#include "common/documents/stock/opening_documents.h"
#include "common/documents/stock/other_stock.h"
#include "common/documents/stock/product_receipt.h"
#include "common/documents/stock/purchase_receipt.h"
#include "common/documents/stock/material_issue.h"
#include "common/documents/stock/stock_count.h"
#include "common/documents/stock/stock_transfer.h"
#include "common/documents/values/failure_texts.h"
#include "common/documents/workorder/sales_order.h"
#include "common/documents/workorder/work_order.h"
#include "common/forms/controls/ftextbox.h"
#include "common/forms/doclist/document_list_window.h"
#include "common/forms/frame/plain_save_answer.h"
#include "common/forms/masterdata/list_boxes_form.h"
#include "common/forms/masterdata/master_data_form.h"
#include "database/account/function_tree.h"
#include "libs/base/code_scheme_save.h"
#include "libs/base/formula/material_formula_store.h"
#include "libs/base/numbering/bill_number_store.h"
#include "libs/base/printparams/contract_clause_store.h"
#include "common/documents/workorder/sales_order.h"
#include "common/documents/workorder/work_order_audit.h"
#include "common/windows/customer/gy_customer.h"
#include "common/windows/materialcard/gy_material_set.h"
#include "common/windows/payment/money_entry_window.h"
#include "common/windows/stockforms/kf_frm_issue_apply.h"
#include "common/windows/stockforms/kf_frm_sell_out.h"
#include "common/windows/workorder/work_order_form.h"
#include "common/windows/workorder/work_order_list.h"
#include "libs/business/delivery_notes/delivery_note_list.h"
#include "libs/business/delivery_notes/xs_c_consign_bill.h"
#include "libs/finance/receivables.h"
#include "libs/business/sales_orders/sales_order_list.h"
#include "libs/business/surveys/survey_lists.h"
#include "libs/business/surveys/xs_cus_contentment.h"
#include "libs/business/surveys/xs_cus_idea_back.h"
#include "libs/production/daily_record_entry.h"
#include "libs/production/daily_record_lists.h"
#include "libs/business/surveys/survey_document.h"
#include "libs/permissions/permission_rows.h"
#include "libs/production/inspection/inspection_request.h"
#include "libs/production/inspection/ws_solid_product_input.h"
#include "libs/production/inspection/ws_solid_product_list.h"
#include "libs/purchasing/notices/notice_lists.h"
#include "libs/purchasing/notices/notice_store.h"
#include "libs/purchasing/orders/cg_order_list.h"
#include "libs/purchasing/orders/cg_order_input.h"
#include "libs/warehouse/lists/material_receipt_lists.h"
#include "libs/warehouse/receipts/product_receipt_form.h"
#include "libs/warehouse/lists/receipt_lists.h"
#include "libs/warehouse/lists/stock_lists.h"
#include "libs/warehouse/opening/opening_lists.h"
#include "libs/purchasing/orders/purchase_order.h"
#include "libs/warehouse/settings/stock_rate_store.h"
#include "database/account/operator_roles.h"
#include "database/procedures/template_procedures.h"
#include "database/procedures/warehouse_period.h"
#include "database/server/operator_tables.h"
#include "platform/db/connection.h"
#include "platform/db/db_error.h"
#include "platform/db/held_login.h"
#include "platform/dialogs/dialog_test.h"
#include "tests/support/settlement_rows.h"
#include "tests/support/function_walk.h"
#include "tests/support/stock_kinds.h"
#include "tests/support/stock_window_fixture.h"
#include "tests/support/typing.h"

using namespace qorv;
using namespace qorv::test;

namespace {

const QString kPassword = QStringLiteral("every-writer-pw");

// Answers every prompt as a clerk who goes on: a question with Yes (OK), a message with OK, each
// kept; a modal window given to `look` when there is one, then rejected.
class GoingOn : public WalkAnswers
{
public:
    explicit GoingOn(std::function<void(QWidget&)> look = {}) : look_(std::move(look)) { confirming = true; }

private:
    int modal(QWidget& form, bool isDialog) override { return shownThenRejected(form, isDialog, 1, look_); }
    std::function<void(QWidget&)> look_;
};

class Walker;
using Drive = std::function<void(Walker&)>;

// One function of the tree in the walk: what its windows write and how the walk drives it.
struct Listed
{
    enum Kind { Nothing, Driven, Elsewhere } kind = Nothing;
    // What a function that writes nothing shows, where its writes are driven as his own login,
    // or what of a driven one's is left to drive.
    QString note;
    Drive drive;
    // Of a function that writes nothing: why the map gives it tables all the same (empty: it
    // gives none).
    QString mappedFor;
};

// `mappedFor`: why the map gives tables to a function whose windows write none (the check of the
// map counts a table a window's files name as written, a material lookup's Gy_Material among them).
Listed writesNothing(const char* shows, const char* mappedFor = "")
{
    return {Listed::Nothing, QString::fromUtf8(shows), {}, QString::fromUtf8(mappedFor)};
}
// `left`: a write of its windows not driven yet, named with those still to be driven.
Listed driven(Drive d, const char* left = "") { return {Listed::Driven, QString::fromUtf8(left), std::move(d), {}}; }
Listed drivenElsewhere(const char* where) { return {Listed::Elsewhere, QString::fromUtf8(where), {}, {}}; }

// The right keys a function's windows check, under its row of the tree.
QStringList rightsUnder(const QString& key)
{
    QString code;
    QStringList rights;
    for (const account::FunctionRow& r : account::functionRows()) {
        if (code.isEmpty() && r.mjbz && r.menuList == 1 && QString::fromUtf8(r.gnsy) == key)
            code = QString::fromUtf8(r.gnbm);
        else if (!code.isEmpty() && r.parent == code && r.isRoleShow == 1)
            rights << QString::fromUtf8(r.gnsy);
    }
    return rights;
}

// The tables the map gives `key`.
QStringList mappedTables(const QString& key)
{
    QStringList tables;
    for (const server::FunctionTables& row : server::functionTables())
        if (QString::fromLatin1(row.functionKey).compare(key, Qt::CaseInsensitive) == 0)
            tables << row.tables;
    return tables;
}

// What a drive stands on: the function and its section's library, the suite's connection and his
// own, and his role's rights as the drive sets them.
class Walker
{
public:
    Walker(const QString& classId, const QString& key, Connection& suite, std::function<Connection()> ownLogin,
           std::function<void(const QStringList&)> hold, std::function<LibraryFrame&()> stockFrame, bool server)
        : classId(classId), key(key), suite(suite), ownLogin_(std::move(ownLogin)), hold_(std::move(hold)),
          stockFrame_(std::move(stockFrame)), server_(server)
    { }

    const QString classId, key;
    Connection& suite;

    // Rights of another function that the function's windows ask besides (a card whose edit
    // right stands under another function of the tree): held with it and kept when it is taken
    // away.
    QStringList borrowed;

    // His role holds the function: its key and the rights under it, what it borrows and `besides`
    // (the rights of another function that its windows ask).
    void holdTheFunction(const QStringList& besides = {})
    {
        hold_(QStringList {key} + rightsUnder(key) + borrowed + besides);
    }
    // The function taken away from his role, the rights under it, what it borrows and `besides`
    // kept (what the window checks itself lets the clerk press the key; what stays is the
    // server's to refuse). False on SQLite, where nothing refuses.
    bool takeTheFunctionAway(const QStringList& besides = {})
    {
        if (!server_)
            return false;
        hold_(rightsUnder(key) + borrowed + besides);
        return true;
    }
    // His own login, as the window's data layer is called on it (SQLite: the suite's database).
    Connection ownLogin() { return ownLogin_(); }
    // A new frame of the warehouse library over his own login, for the stock windows.
    LibraryFrame& stockFrame() { return stockFrame_(); }

    // The function opened as the shell's tree opens it, `look` given each modal window it shows
    // and each free window it leaves open, which are closed after.
    void open(const std::function<void(QWidget&)>& look)
    {
        GoingOn script(look);
        OpenedFunction f = openFunction(classId, key);
        QVERIFY2(f.error.isEmpty(), qPrintable(f.error));
        for (const QPointer<QWidget>& window : f.windows)
            if (window)
                look(*window);
        f.close();
    }

private:
    std::function<Connection()> ownLogin_;
    std::function<void(const QStringList&)> hold_;
    std::function<LibraryFrame&()> stockFrame_;
    bool server_;
};

int storedCount(Connection& c, const QString& table, const QString& column, const QString& code)
{
    return c.scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = ?").arg(table, column), {code}).toInt();
}

// What a card's save needs besides its code and name: boxes typed after them (box, text), which
// may type over the name's box, and the window's lists (by object name) set to their first entry
// that is not blank, as a click picks it.
struct CardFill
{
    QList<std::pair<int, QString>> boxes;
    QList<const char*> lists;
};

// A base-data card: a new record saved and deleted through the function's window as his login;
// with the function taken away a new record's save and the stored one's delete are refused, the
// window saying its own texts for them, and the table is as it was.
void cardSavedAndDeleted(MasterDataForm& form, Walker& w, const CardFill& fill, const char* saveLeftOpen)
{
    const MasterDataSettings& s = form.settings();
    const auto add = [&](const QString& code) {
        GoingOn answers;
        form.key(QStringLiteral("zj"))->trigger();
        QList<std::pair<int, QString>> typed {{0, code}, {1, QStringLiteral("名称") + code}};
        typed += fill.boxes;
        for (const auto& [box, text] : typed) {
            QLineEdit* e = form.card.box(box)->textField();
            e->setFocus();
            e->setText(text);
        }
        // A list missing or empty leaves its choice unmade, which the window's save names.
        for (const char* list : fill.lists)
            if (auto* choice = form.findChild<QComboBox*>(QString::fromLatin1(list)))
                for (int i = 0; i < choice->count(); ++i)
                    if (!choice->itemText(i).trimmed().isEmpty()) {
                        choice->setCurrentIndex(i);
                        emit choice->activated(i);
                        break;
                    }
        form.BcCommand->click();
        return answers.said;
    };
    const auto remove = [&](const QString& code) {
        GoingOn answers;
        if (form.editMode() != MasterDataForm::Browse)
            form.CancelEdit();
        form.CzxsGrid.select(form.findCodeRow(code), 1);
        form.key(QStringLiteral("sc"))->trigger();
        return answers.said;
    };
    const auto stored = [&](const QString& code) { return storedCount(w.suite, s.table, s.codeColumn, code); };
    const QStringList saved = add(QStringLiteral("91"));
    QVERIFY2(stored(QStringLiteral("91")) == 1, qPrintable(saved.join(QLatin1String(" / "))));
    const QStringList removed = remove(QStringLiteral("91"));
    QVERIFY2(stored(QStringLiteral("91")) == 0, qPrintable(removed.join(QLatin1String(" / "))));
    add(QStringLiteral("91"));
    QCOMPARE(stored(QStringLiteral("91")), 1);
    if (w.takeTheFunctionAway()) {
        const QStringList said = add(QStringLiteral("92"));
        if (saveLeftOpen)
            QEXPECT_FAIL("", saveLeftOpen, Abort);
        QCOMPARE(stored(QStringLiteral("92")), 0);
        // A window set to show the server's own text of a failed save (the class trees) says
        // that text; the others their failure text.
        QCOMPARE(said.size(), 1);
        if (!s.showSaveErrorText)
            QCOMPARE(said.first(), s.saveErrorText);
        QCOMPARE(remove(QStringLiteral("91")).mid(1).value(0), s.deleteErrorMessage);
        QCOMPARE(stored(QStringLiteral("91")), 1);
    }
}

// A base-data card: a new record saved and deleted through the function's window as his login;
// with the function taken away a new record's save and the stored one's delete are refused, the
// window saying its own texts for them, and the table is as it was. `saveLeftOpen`: why the
// server lets the save through still (the check fails as expected).
void cardSavedAndDeleted(Walker& w, const CardFill& fill = {}, const char* saveLeftOpen = nullptr)
{
    w.holdTheFunction();
    QString table, column;
    w.open([&](QWidget& window) {
        // The window is the section library's (a plugin with its own copy of the form's class):
        // known by its class's name.
        if (window.inherits("qorv::MasterDataForm")) {
            auto* form = static_cast<MasterDataForm*>(&window);
            table = form->settings().table;
            column = form->settings().codeColumn;
            cardSavedAndDeleted(*form, w, fill, saveLeftOpen);
        }
    });
    QVERIFY2(!table.isEmpty(), "no card window opened");
    w.suite.exec(QStringLiteral("DELETE FROM %1 WHERE %2 IN ('91', '92')").arg(table, column));
}

// The stock documents and current stock as the stock kinds start from: 10 of M1 in warehouse 01.
void clearStockDocuments(Connection& suite)
{
    for (const char* t : {"Kf_InventorySub", "Kf_InventoryMain", "KF_MoveSub", "KF_MoveMain", "kf_batch",
                          "Kf_NowQuanMove", "Kf_NowQuanAdjust", "Kf_NowQuan", "Gy_InOutSub", "Gy_InOutMain"})
        suite.exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
    suite.exec("UPDATE Gy_Warehouse SET FreezeFlag = 0");
    suite.exec("INSERT INTO Kf_NowQuan (MNumber, WhCode, MArea, BatchNum, PrjCode, GradeCode, AssiUnitCode, EndQuan) "
               "VALUES ('M1', '01', '', '', '', '', '', 10)");
}

double valueOf(Connection& c, const char* sql) { return c.scalar(QString::fromUtf8(sql)).toDouble(); }

// A line of `quantity` of M1 at `price`, as a stock window hands it to its store.
StockLine lineOfM1(double quantity, double price = 0)
{
    StockLine line;
    line.material = QStringLiteral("M1");
    line.quantity = quantity;
    line.price = price;
    line.amount = quantity * price;
    return line;
}

// A stock document of the kind `kind` (stock_kinds.h) saved and audited (the count: activated
// and posted) through its window as his login; with the function taken away a new one's save
// is refused with the window's text, nothing stored and the stock as it was. `saveLeftOpen`:
// why the server lets the save through still (the check fails as expected).
Drive stockDocument(const char* kind, const char* saveLeftOpen = nullptr)
{
    return [kind, saveLeftOpen](Walker& w) {
        const Kind& k = stockKinds().value(QString::fromLatin1(kind));
        QCOMPARE(k.function, w.key);
        clearStockDocuments(w.suite);
        w.holdTheFunction();
        {
            LibraryFrame& frame = w.stockFrame();
            frame.stockOptions().KF_Check = 1;
            auto f = k.open(frame);
            k.fill(*f, f->lines().fixedRows());
            pressSaying(*f, "bc", {kSaved});
            QCOMPARE(valueOf(w.suite, k.stored), 1.0);
            k.audit(*f);
            QCOMPARE(valueOf(w.suite, k.audited), k.auditedValue);
            QVERIFY(f->close());
        }
        clearStockDocuments(w.suite);
        if (w.takeTheFunctionAway()) {
            LibraryFrame& frame = w.stockFrame();
            frame.stockOptions().KF_Check = 1;
            auto f = k.open(frame);
            k.fill(*f, f->lines().fixedRows());
            QStringList said;
            {
                GoingOn answers;
                f->press(QStringLiteral("bc"));
                said = answers.said;
            }
            const double stored = valueOf(w.suite, k.stored);
            GoingOn closing;
            f->close();
            clearStockDocuments(w.suite);
            if (saveLeftOpen)
                QEXPECT_FAIL("", saveLeftOpen, Abort);
            QCOMPARE(stored, 0.0);
            QCOMPARE(said, QStringList {k.saveFailed});
        }
    };
}

// A purchase receipt of 5 of M1 in warehouse W1 and its invoice, settled automatically into a
// settlement bill (the material receipt of the difference written with it).
qint64 settledBill(Connection& suite)
{
    setOption(suite, "Chhs_ClrkdKfsc", QStringLiteral("1"));
    addReceipts(suite, {{1, QStringLiteral("M1"), 5}});
    addInvoices(suite, {{10, QStringLiteral("M1"), 5}});
    const AutoSettleOutcome settled = runAutoSettlement(suite, {}, login());
    return settled.ok() && !settled.settlementIds.isEmpty() ? settled.settlementIds.first() : 0;
}

QString checkerOf(Connection& c, qint64 bill)
{
    return c.scalar("SELECT TRIM(COALESCE(Checker, '')) FROM Kf_BalanceMain WHERE BalanceMainId = ?", {bill})
        .toString();
}

void clearBooks(Connection& suite)
{
    clearSettlements(suite);
    for (const char* t : {"Kf_NowQuanMove", "Kf_NowQuan", "Gy_InOutSub", "Gy_InOutMain"})
        suite.exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
    setOption(suite, "Chhs_ClrkdKfsc", QStringLiteral("0"));
}

// The settlement bills' list: a bill's audit, unaudit and delete as the list calls them, each
// with the list's function, and without it refused with the list's texts, the bill as it was.
void settlementBillChanged(Walker& w)
{
    clearBooks(w.suite);
    qint64 bill = settledBill(w.suite);
    QVERIFY(bill > 0);
    w.holdTheFunction();
    {
        Connection own = w.ownLogin();
        BillOutcome r = auditSettlementBill(own, bill, QStringLiteral("仓管.张三"));
        QVERIFY2(r.ok(), qPrintable(r.message));
        r = unauditSettlementBill(own, bill);
        QVERIFY2(r.ok(), qPrintable(r.message));
        r = deleteSettlementBill(own, bill);
        QVERIFY2(r.ok(), qPrintable(r.message));
        QCOMPARE(w.suite.scalar("SELECT COUNT(*) FROM Kf_BalanceMain").toInt(), 0);
    }
    clearBooks(w.suite);
    bill = settledBill(w.suite);
    QVERIFY(auditSettlementBill(w.suite, bill, QStringLiteral("主管.张三")).ok());
    if (w.takeTheFunctionAway()) {
        Connection own = w.ownLogin();
        QCOMPARE(unauditSettlementBill(own, bill).message, billUnauditFailedText);
        QVERIFY(!checkerOf(w.suite, bill).isEmpty());
        QVERIFY(unauditSettlementBill(w.suite, bill).ok());
        QCOMPARE(auditSettlementBill(own, bill, QStringLiteral("仓管.张三")).message, billAuditFailedText);
        QVERIFY(checkerOf(w.suite, bill).isEmpty());
        QCOMPARE(deleteSettlementBill(own, bill).message, documentDeleteFailedText);
        QCOMPARE(w.suite.scalar("SELECT COUNT(*) FROM Kf_BalanceMain").toInt(), 1);
    }
    clearBooks(w.suite);
}

// The automatic settlement as its window runs it: the receipt and invoice settled into a bill as
// his login; without the function refused with the window's text and nothing settled.
void settledAutomatically(Walker& w)
{
    clearBooks(w.suite);
    setOption(w.suite, "Chhs_ClrkdKfsc", QStringLiteral("1"));
    addReceipts(w.suite, {{1, QStringLiteral("M1"), 5}});
    addInvoices(w.suite, {{10, QStringLiteral("M1"), 5}});
    if (w.takeTheFunctionAway()) {
        Connection own = w.ownLogin();
        QCOMPARE(runAutoSettlement(own, {}, login()).message, settlementFailedText);
        QCOMPARE(w.suite.scalar("SELECT COUNT(*) FROM Kf_BalanceMain").toInt(), 0);
    }
    w.holdTheFunction();
    {
        Connection own = w.ownLogin();
        const AutoSettleOutcome r = runAutoSettlement(own, {}, login());
        QVERIFY2(r.ok(), qPrintable(r.message));
        QCOMPARE(w.suite.scalar("SELECT COUNT(*) FROM Kf_BalanceMain").toInt(), 1);
    }
    clearBooks(w.suite);
}

// The manual settlement's charge-only kind (3 费用结算): the freight invoice settled onto the
// receipt line of its charge item as his login, its red copy written audited and posted; without
// the function refused with the window's text and nothing written.
void settledByHand(Walker& w)
{
    clearBooks(w.suite);
    addReceipts(w.suite, {{1, QStringLiteral("YF"), 2}});
    w.suite.exec("INSERT INTO Cg_InvoiceMain (InvoiceMainID, InvoiceNum, SupplierCode) VALUES (20, 'YF20', 'S1')");
    w.suite.exec("INSERT INTO Cg_InvoiceSub (InvoiceMainID, InvoiceSubID, MNumber, Quantity, MoneyBb, TaxMoneyBb, "
                 "IsCharge) VALUES (20, 1, 'YF', 1, 30, 3, 1)");
    ManualSettlement m;
    m.type = QStringLiteral("3 费用结算");
    m.charges = {{20, 1, QStringLiteral("W1"), QStringLiteral("M1")}};
    m.receipts = {{1, 1, 2}};
    const char* const redCopies = "SELECT COUNT(*) FROM Gy_InOutMain WHERE BillCode = '1201' AND RedBlueFlag = 1";
    if (w.takeTheFunctionAway()) {
        Connection own = w.ownLogin();
        QCOMPARE(writeManualSettlement(own, m, login()).message, settlementFailedText);
        QCOMPARE(w.suite.scalar(redCopies).toInt(), 0);
        QCOMPARE(w.suite.scalar("SELECT COUNT(*) FROM Kf_BalanceMain").toInt(), 0);
    }
    w.holdTheFunction();
    {
        Connection own = w.ownLogin();
        const ManualOutcome r = writeManualSettlement(own, m, login());
        QVERIFY2(r.ok(), qPrintable(r.message));
        QCOMPARE(w.suite.scalar(redCopies).toInt(), 1);
    }
    clearBooks(w.suite);
}

// The end of the warehouse initialisation (初始化完成) and the warehouse parameters' confirmation
// (系统帐套参数设置), which ends it too: an opening stock of 5 of M1 carried into current stock,
// the option KFInit set, as his login; without the function refused with the window's text,
// KFInit and the stock as they were.
void initialisationEnded(Walker& w)
{
    const bool finish = w.key == QLatin1String("Kf_StartFinish");
    const char* const kInit = "SELECT ItemValue FROM Gy_AccInformation WHERE SystemCode = 'KF' AND ItemCode = 'KFInit'";
    const char* const kStock = "SELECT COALESCE(SUM(EndQuan), 0) FROM Kf_NowQuan WHERE MNumber = 'M1'";
    const auto reset = [&] {
        w.suite.exec("UPDATE Gy_AccInformation SET ItemValue = '0' WHERE SystemCode = 'KF' "
                     "AND ItemCode IN ('KFInit', 'KFStartIntoQuan')");
        w.suite.exec("UPDATE Gy_Warehouse SET EndDealFlagWh = 0");
        w.suite.exec("DELETE FROM Kf_NowQuan");
        w.suite.exec("DELETE FROM Kf_StartSub");
        w.suite.exec("DELETE FROM KF_StartMain");
        w.suite.exec(
            "INSERT INTO KF_StartMain (StartMainId, BillCode, BillNum, WhCode) VALUES (1, '1213', 'Q1', 'W1')");
        w.suite.exec("INSERT INTO Kf_StartSub (StartMainId, StartSubId, MNumber, Quan) VALUES (1, 1, 'M1', 5)");
        w.suite.exec("UPDATE Gy_Warehouse SET EndDealFlagWh = 1");
    };
    const auto end = [&](Connection& own) {
        return finish ? finishStockInitialisation(own) : confirmWarehouseParameters(own, loadWarehouseParameters(own));
    };
    reset();
    if (w.takeTheFunctionAway()) {
        Connection own = w.ownLogin();
        QCOMPARE(end(own).message, QStringLiteral("初始化完成设置失败,系统恢复到初始状态!"));
        QCOMPARE(w.suite.scalar(kInit).toString().trimmed(), QStringLiteral("0"));
        QCOMPARE(w.suite.scalar(kStock).toDouble(), 0.0);
    }
    w.holdTheFunction();
    {
        Connection own = w.ownLogin();
        QCOMPARE(end(own).message,
                 finish ? QStringLiteral("初始化完成设置成功!") : QStringLiteral("参数信息保存完毕!"));
        QCOMPARE(w.suite.scalar(kInit).toString().trimmed(), QStringLiteral("1"));
        QCOMPARE(w.suite.scalar(kStock).toDouble(), 5.0);
    }
    reset();
    w.suite.exec("DELETE FROM Kf_StartSub");
    w.suite.exec("DELETE FROM KF_StartMain");
    w.suite.exec("UPDATE Gy_Warehouse SET EndDealFlagWh = 0");
    w.suite.exec("UPDATE Gy_AccInformation SET ItemValue = '1' WHERE SystemCode = 'KF' AND ItemCode = 'KFInit'");
}

// What `write` answers, or what the server refused it with (its SQLSTATE): a data layer's routine
// that lets the database's failure through to its window, which says it.
QString answerOf(const std::function<QString()>& write)
{
    try {
        return write();
    } catch (const DbError& e) {
        return e.nativeCode();
    }
}

// What the server refused `write` with (its SQLSTATE), or nothing: a data layer's routine that
// lets the database's failure through to its window, which says it.
QString refusalOf(const std::function<void()>& write)
{
    return answerOf([&] {
        write();
        return QString();
    });
}

// 整理现存量: current stock rebuilt from the posted moves of warehouse 01 (none: the 10 of M1
// go) as his login; without the function refused by the server and the stock as it was.
void currentStockRebuilt(Walker& w)
{
    clearStockDocuments(w.suite);
    if (w.takeTheFunctionAway()) {
        Connection own = w.ownLogin();
        QCOMPARE(refusalOf([&] { rebuildCurrentStock(own, QStringLiteral("01")); }), QStringLiteral("42501"));
        QCOMPARE(valueOf(w.suite, kStockOfM1), 10.0);
    }
    w.holdTheFunction();
    Connection own = w.ownLogin();
    QCOMPARE(refusalOf([&] { rebuildCurrentStock(own, QStringLiteral("01")); }), QString());
    QCOMPARE(valueOf(w.suite, kStockOfM1), 0.0);
    clearStockDocuments(w.suite);
}

// 月末结帐: the first open month closed for every warehouse of his and reopened as his login;
// without the function the close is refused with the window's text and the month stays open.
void monthClosedAndReopened(Walker& w)
{
    clearStockDocuments(w.suite);
    const char* const kClosed = "SELECT COUNT(*) FROM Gy_Warehouse WHERE EndDealFlagWh = 1";
    const auto run = [&](Connection& own, MonthAction action) {
        MonthRun r;
        r.operatorName = QStringLiteral("仓管.张三");
        r.period = monthClosingPeriod(own, action);
        for (const ClosingWarehouse& c : monthClosingWarehouses(own, QStringLiteral("001"), r.period, action))
            r.warehouses << c.code;
        r.selected = QVector<bool>(r.warehouses.size(), true);
        return action == MonthAction::Close ? closeMonth(own, r) : reopenMonth(own, r);
    };
    const double before = valueOf(w.suite, kClosed);
    if (w.takeTheFunctionAway()) {
        Connection own = w.ownLogin();
        QCOMPARE(run(own, MonthAction::Close).message, monthCloseFailedText);
        QCOMPARE(valueOf(w.suite, kClosed), before);
    }
    w.holdTheFunction();
    Connection own = w.ownLogin();
    QCOMPARE(run(own, MonthAction::Close).message, monthClosedText);
    QCOMPARE(run(own, MonthAction::Reopen).message, monthReopenedText);
    QCOMPARE(valueOf(w.suite, kClosed), before);
}

// 供应商结算: a payment against an audited purchase receipt and its close by hand as his login;
// without the function the server refuses the receipt's paid amount and no payment is stored.
void supplierPaid(Walker& w)
{
    clearStockDocuments(w.suite);
    const QString auditor = QStringLiteral("会计.赵六");
    w.suite.exec("INSERT INTO Gy_InOutMain (InOutMainID, BillCode, BillNum, WhCode, KFChecker, allMoney) VALUES "
                 "(3, '1201', 'R3', '01', ?, 50)",
                 {auditor});
    const char* const payments = "SELECT COUNT(*) FROM YW_supReceiveMeony WHERE gdh = 'R3'";
    const auto pay = [&](Connection& own) {
        const SupplierPaymentResult r = SaveSupplierPayment(
            own, {QStringLiteral("R3"), QDate(2026, 5, 20), QStringLiteral("出纳"), QStringLiteral("20"), {}}, 2);
        QVERIFY(r.ok());
        QVERIFY(SettlePurchaseReceipt(own, 3, auditor) == SettleOutcome::Done);
    };
    if (w.takeTheFunctionAway()) {
        Connection own = w.ownLogin();
        QCOMPARE(refusalOf([&] { pay(own); }), QStringLiteral("42501"));
        QCOMPARE(valueOf(w.suite, payments), 0.0);
    }
    w.holdTheFunction();
    Connection own = w.ownLogin();
    QCOMPARE(refusalOf([&] { pay(own); }), QString());
    QCOMPARE(valueOf(w.suite, "SELECT jieqing + 10 * ifJZ FROM Gy_InOutMain WHERE InOutMainID = 3"), 30.0);
    QCOMPARE(valueOf(w.suite, payments), 1.0);
    w.suite.exec("DELETE FROM YW_supReceiveMeony");
    clearStockDocuments(w.suite);
}

// 期初结帐: warehouse 01's opening period closed and reopened as his login while the
// initialisation is open; without the function the close is refused with the window's text and
// the warehouse stays open.
void openingPeriodClosed(Walker& w)
{
    const char* const kClosed = "SELECT EndDealFlagWh FROM Gy_Warehouse WHERE WhCode = '01'";
    const QStringList warehouse {QStringLiteral("01")};
    const QString name = QStringLiteral("仓管.张三");
    w.suite.exec("UPDATE Gy_AccInformation SET ItemValue = '0' WHERE SystemCode = 'KF' AND ItemCode = 'KFInit'");
    if (w.takeTheFunctionAway()) {
        Connection own = w.ownLogin();
        QCOMPARE(closeOpeningPeriods(own, warehouse, name, true).message,
                 QStringLiteral("结帐失败,系统恢复到初始状态!"));
        QCOMPARE(valueOf(w.suite, kClosed), 0.0);
    }
    w.holdTheFunction();
    {
        Connection own = w.ownLogin();
        QCOMPARE(closeOpeningPeriods(own, warehouse, name, true).message, QStringLiteral("结帐成功!"));
        QCOMPARE(valueOf(w.suite, kClosed), 1.0);
        QCOMPARE(closeOpeningPeriods(own, warehouse, name, false).message, QStringLiteral("恢复结帐成功!"));
        QCOMPARE(valueOf(w.suite, kClosed), 0.0);
    }
    w.suite.exec("UPDATE Gy_Warehouse SET EndDealFlagWh = 0");
    w.suite.exec("UPDATE Gy_AccInformation SET ItemValue = '1' WHERE SystemCode = 'KF' AND ItemCode = 'KFInit'");
}

// A setting written by the data layer's routine its window calls, which lets the database's
// failure through to the window: `write` as his login with the function stores what `stored`
// then counts as 1; without the function the server refuses it (42501) and the count stays 0.
// `reset` (as the suite) puts the setting back before and after. `leftOpen`: why the server lets
// the write through still (the check fails as expected).
Drive settingWritten(std::function<void(Connection&)> write, const char* stored, const char* reset,
                     const char* leftOpen = nullptr)
{
    return [write, stored, reset, leftOpen](Walker& w) {
        w.suite.exec(QString::fromUtf8(reset));
        if (w.takeTheFunctionAway()) {
            Connection own = w.ownLogin();
            const QString refusal = refusalOf([&] { write(own); });
            const double count = valueOf(w.suite, stored);
            w.suite.exec(QString::fromUtf8(reset));
            if (leftOpen)
                QEXPECT_FAIL("", leftOpen, Abort);
            QCOMPARE(count, 0.0);
            QCOMPARE(refusal, QStringLiteral("42501"));
        }
        w.holdTheFunction();
        Connection own = w.ownLogin();
        QCOMPARE(refusalOf([&] { write(own); }), QString());
        QCOMPARE(valueOf(w.suite, stored), 1.0);
        w.suite.exec(QString::fromUtf8(reset));
    };
}

// A band of the stock rates ("0") or the supply and consumption rates ("1"), as their window
// saves it.
std::function<void(Connection&)> rateBandSaved(const char* kind)
{
    return [kind](Connection& own) {
        stockvale::RateBand band;
        band.from = 0.5;
        band.to = 1;
        band.property = QStringLiteral("正常");
        stockvale::saveRateBand(own, stockvale::rateKind(QString::fromLatin1(kind)), band);
    };
}

// A request of 2 of M1 from warehouse 01, dated in May 2026, as its window hands it to its store.
IssueRequest twoOfM1Requested()
{
    IssueRequest r;
    r.header.warehouse = QStringLiteral("01");
    r.header.date = QDate(2026, 5, 20);
    r.lines = {lineOfM1(2)};
    return r;
}

// 领料申请单: a request of 2 of M1 from warehouse 01 saved, audited, unaudited and deleted as
// his login; without the function its save is refused with the window's text and nothing stored.
void issueRequested(Walker& w)
{
    const char* const kRequests = "SELECT COUNT(*) FROM Kf_IssueMain";
    const auto request = twoOfM1Requested;
    const IssueRequestContext ctx {QStringLiteral("仓管.张三")};
    if (w.takeTheFunctionAway()) {
        Connection own = w.ownLogin();
        IssueRequest r = request();
        QCOMPARE(saveIssueRequest(own, r, ctx).message, saveFailedText);
        QCOMPARE(valueOf(w.suite, kRequests), 0.0);
    }
    w.holdTheFunction();
    Connection own = w.ownLogin();
    IssueRequest r = request();
    StockOutcome o = saveIssueRequest(own, r, ctx);
    QVERIFY2(o.ok(), qPrintable(o.message));
    QCOMPARE(valueOf(w.suite, kRequests), 1.0);
    o = auditIssueRequest(own, r.header.id, ctx.operatorName);
    QVERIFY2(o.ok(), qPrintable(o.message));
    o = unauditIssueRequest(own, r.header.id);
    QVERIFY2(o.ok(), qPrintable(o.message));
    o = deleteIssueRequest(own, r.header.id);
    QVERIFY2(o.ok(), qPrintable(o.message));
    QCOMPARE(valueOf(w.suite, kRequests), 0.0);
}

// 期初数据: an opening stock of 5 of M1 in warehouse 01 saved and deleted as his login while the
// initialisation is open; without the function its save is refused with the window's text and
// nothing stored.
void openingStockEntered(Walker& w)
{
    const char* const kOpening = "SELECT COUNT(*) FROM KF_StartMain";
    w.suite.exec("UPDATE Gy_AccInformation SET ItemValue = '0' WHERE SystemCode = 'KF' AND ItemCode = 'KFInit'");
    const auto opening = [] {
        StockDocument d;
        d.header.warehouse = QStringLiteral("01");
        d.header.date = QDate(2026, 5, 20);
        d.lines = {lineOfM1(5)};
        return d;
    };
    StockContext ctx;
    ctx.operatorName = QStringLiteral("仓管.张三");
    ctx.accYear = 2026;
    ctx.accPeriod = 5;
    if (w.takeTheFunctionAway()) {
        Connection own = w.ownLogin();
        StockDocument d = opening();
        QCOMPARE(saveOpeningStock(own, d, ctx, QDate(2026, 5, 20)).message, saveFailedText);
        QCOMPARE(valueOf(w.suite, kOpening), 0.0);
    }
    w.holdTheFunction();
    {
        Connection own = w.ownLogin();
        StockDocument d = opening();
        StockOutcome o = saveOpeningStock(own, d, ctx, QDate(2026, 5, 20));
        QVERIFY2(o.ok(), qPrintable(o.message));
        QCOMPARE(valueOf(w.suite, kOpening), 1.0);
        o = deleteOpeningStock(own, d.header.id);
        QVERIFY2(o.ok(), qPrintable(o.message));
        QCOMPARE(valueOf(w.suite, kOpening), 0.0);
    }
    w.suite.exec("DELETE FROM Kf_StartSub");
    w.suite.exec("DELETE FROM KF_StartMain");
    w.suite.exec("UPDATE Gy_AccInformation SET ItemValue = '1' WHERE SystemCode = 'KF' AND ItemCode = 'KFInit'");
}

// 2 of M1 at 1.5 in warehouse 01 for department D01, dated in May 2026, as a stock window hands it
// to its store.
StockDocument twoOfM1In01()
{
    StockDocument d;
    d.header.warehouse = QStringLiteral("01");
    d.header.date = QDate(2026, 5, 20);
    d.header.dept = QStringLiteral("D01");
    d.lines = {lineOfM1(2, 1.5)};
    return d;
}

// The context those stores get from his login: 仓管.张三 in May 2026, the documents audited
// apart from their save (KF_Check).
StockContext mayContext()
{
    StockContext ctx;
    ctx.operatorName = QStringLiteral("仓管.张三");
    ctx.accYear = 2026;
    ctx.accPeriod = 5;
    ctx.options.KF_Check = 1;
    return ctx;
}

// A stock document of the store's kind `policy`, 2 of M1 in warehouse 01, saved, audited,
// unaudited and deleted through the store as its window calls it, as his login (with the
// initialisation open where `opening`); without the function its save is refused with the
// window's text and nothing stored. `saveLeftOpen`: why the server lets the save through still
// (the check fails as expected).
Drive storedDocument(const StockPolicy& (*policy)(), bool opening, const char* saveLeftOpen)
{
    return [policy, opening, saveLeftOpen](Walker& w) {
        clearStockDocuments(w.suite);
        const char* const kDocuments = "SELECT COUNT(*) FROM Gy_InOutMain";
        if (opening)
            w.suite.exec(
                "UPDATE Gy_AccInformation SET ItemValue = '0' WHERE SystemCode = 'KF' AND ItemCode = 'KFInit'");
        const auto document = twoOfM1In01;
        const StockContext ctx = mayContext();
        const auto tidy = [&] {
            clearStockDocuments(w.suite);
            w.suite.exec(
                "UPDATE Gy_AccInformation SET ItemValue = '1' WHERE SystemCode = 'KF' AND ItemCode = 'KFInit'");
        };
        w.holdTheFunction();
        {
            Connection own = w.ownLogin();
            StockDocument d = document();
            StockOutcome o = saveStockDocument(own, policy(), d, ctx);
            QVERIFY2(o.ok(), qPrintable(o.message));
            QCOMPARE(valueOf(w.suite, kDocuments), 1.0);
            o = auditStockDocument(own, policy(), d.header.id, ctx);
            QVERIFY2(o.ok(), qPrintable(o.message));
            o = unauditStockDocument(own, policy(), d.header.id, ctx);
            QVERIFY2(o.ok(), qPrintable(o.message));
            o = deleteStockDocument(own, policy(), d.header.id);
            QVERIFY2(o.ok(), qPrintable(o.message));
            QCOMPARE(valueOf(w.suite, kDocuments), 0.0);
        }
        if (w.takeTheFunctionAway()) {
            Connection own = w.ownLogin();
            StockDocument d = document();
            const StockOutcome o = saveStockDocument(own, policy(), d, ctx);
            const double stored = valueOf(w.suite, kDocuments);
            tidy();
            if (saveLeftOpen)
                QEXPECT_FAIL("", saveLeftOpen, Abort);
            QCOMPARE(stored, 0.0);
            QVERIFY(!o.ok());
        }
        tidy();
    };
}

// An inspection request of 100 of M1 for department D01, dated in May 2026, as its window hands it to
// its store.
millvale::InspectionRequest hundredOfM1Inspected()
{
    millvale::InspectionRequest r;
    r.date = QDate(2026, 5, 20);
    r.deptCode = QStringLiteral("D01");
    millvale::InspectionLine line;
    line.product = QStringLiteral("M1");
    line.planQuantity = 100;
    r.lines = {line};
    return r;
}

// 液体产品报检单: an inspection request of 100 of M1 saved, audited, unaudited and deleted as
// his login; without the function its save is refused by the server (the window says its failed
// save) and nothing stored.
void inspectionRequested(Walker& w)
{
    const char* const kRequests = "SELECT COUNT(*) FROM PP_ApplyIOMain";
    const QString label = QStringLiteral("仓管.张三");
    const auto request = hundredOfM1Inspected;
    if (w.takeTheFunctionAway()) {
        Connection own = w.ownLogin();
        millvale::InspectionRequest r = request();
        QCOMPARE(refusalOf([&] { millvale::saveInspectionRequest(own, r, label); }), QStringLiteral("42501"));
        QCOMPARE(valueOf(w.suite, kRequests), 0.0);
    }
    w.holdTheFunction();
    Connection own = w.ownLogin();
    millvale::InspectionRequest r = request();
    const OwnSaveResult saved = millvale::saveInspectionRequest(own, r, label);
    QVERIFY2(saved.ok(), qPrintable(saved.message));
    QCOMPARE(valueOf(w.suite, kRequests), 1.0);
    StateResult state = millvale::auditInspection(own, r.id, label);
    QVERIFY2(state.ok(), qPrintable(state.message));
    state = millvale::unauditInspection(own, r.id);
    QVERIFY2(state.ok(), qPrintable(state.message));
    const OwnDeleteResult deleted = millvale::deleteInspectionRequest(own, r.id);
    QVERIFY2(deleted.ok(), qPrintable(deleted.message));
    QCOMPARE(valueOf(w.suite, kRequests), 0.0);
}

// A notice of 5 of M1 at 2 from supplier S1 into warehouse 01, dated in May 2026, as its window
// hands it to its store.
buyvale::Notice fiveOfM1Noticed()
{
    buyvale::Notice n;
    n.date = QDate(2026, 5, 20);
    n.supplierCode = QStringLiteral("S1");
    n.whCode = QStringLiteral("01");
    buyvale::NoticeLine line;
    line.material = QStringLiteral("M1");
    line.quantity = 5;
    line.price = 2;
    line.amount = 10;
    n.lines = {line};
    return n;
}

// 收料通知单 and 退货通知单: a notice of 5 of M1 from supplier S1 saved, audited, unaudited and
// deleted as his login; without the function the server refuses its save, which says the
// window's text, and nothing is stored.
Drive noticeWritten(const buyvale::NoticeKind& (*kind)())
{
    return [kind](Walker& w) {
        const char* const kNotices = "SELECT COUNT(*) FROM Cg_PurReciptMain";
        const QString label = QStringLiteral("仓管.张三");
        const auto notice = fiveOfM1Noticed;
        if (w.takeTheFunctionAway()) {
            Connection own = w.ownLogin();
            buyvale::Notice n = notice();
            const buyvale::NoticeOutcome r = buyvale::saveNotice(own, kind(), n, label, 2026);
            QCOMPARE(r.message, saveFailedText);
            QCOMPARE(valueOf(w.suite, kNotices), 0.0);
        }
        w.holdTheFunction();
        Connection own = w.ownLogin();
        buyvale::Notice n = notice();
        const buyvale::NoticeOutcome saved = buyvale::saveNotice(own, kind(), n, label, 2026);
        QVERIFY2(saved.ok(), qPrintable(saved.message));
        QCOMPARE(valueOf(w.suite, kNotices), 1.0);
        StateResult state = buyvale::auditNotice(own, kind(), n.id, label);
        QVERIFY2(state.ok(), qPrintable(state.message));
        state = buyvale::unauditNotice(own, kind(), n.id);
        QVERIFY2(state.ok(), qPrintable(state.message));
        const buyvale::NoticeOutcome deleted = buyvale::deleteNotice(own, kind(), n.id);
        QVERIFY2(deleted.ok(), qPrintable(deleted.message));
        QCOMPARE(valueOf(w.suite, kNotices), 0.0);
    };
}

// A worker's day of 100 printed covers on work order GD91, dated in May 2026, as its window hands
// it to its store.
DailyRecord workersDayOnGD91()
{
    DailyRecord r;
    r.saveId = newDailyRecordId();
    r.workOrder = QStringLiteral("GD91");
    r.productionDate = r.entryDate = QDate(2026, 5, 20);
    r.workers = {QStringLiteral("王五")};
    WorkLine line;
    line.part = QStringLiteral("封面");
    line.step = QStringLiteral("印刷");
    line.quantity = 100;
    line.price = 0.5;
    line.coefficient = 1;
    r.lines = {line};
    return r;
}

// 生产日报录入: a worker's day on an audited work order saved as his login (its work record and
// the work order's labour cost) and its record deleted again; without the function the server
// refuses the save, which the window says as its failed save, and nothing is stored.
void dailyRecordSaved(Walker& w)
{
    const char* const kRecords = "SELECT COUNT(*) FROM scgl_WorkRecord";
    w.suite.exec("INSERT INTO YW_printGD (scdh, yjmc, Checker) VALUES ('GD91', '画册', '张三')");
    const auto record = workersDayOnGD91;
    if (w.takeTheFunctionAway()) {
        Connection own = w.ownLogin();
        QCOMPARE(refusalOf([&] { saveDailyRecord(own, record()); }), QStringLiteral("42501"));
        QCOMPARE(valueOf(w.suite, kRecords), 0.0);
    }
    w.holdTheFunction();
    {
        Connection own = w.ownLogin();
        const DailySaveResult saved = saveDailyRecord(own, record());
        QVERIFY2(saved.ok(), qPrintable(saved.message));
        QCOMPARE(valueOf(w.suite, kRecords), 1.0);
        const qint64 row = w.suite.scalar("SELECT xh FROM scgl_WorkRecord").toLongLong();
        const WorkRecordDeleteResult deleted = deleteWorkRecord(own, row);
        QVERIFY2(deleted.ok(), qPrintable(deleted.message));
        QCOMPARE(valueOf(w.suite, kRecords), 0.0);
    }
    for (const char* t : {"scgl_WorkRecord", "yw_lrtjHZ", "YW_printGD"})
        w.suite.exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
}

// The document windows, settings windows and the cards of more boxes.

// A card whose save needs `fill` besides its code and name, its edit right `borrowed` from
// another function where it stands there.
Drive cardOf(const CardFill& fill, const char* borrowed = nullptr)
{
    return [fill, borrowed](Walker& w) {
        if (borrowed)
            w.borrowed << QString::fromLatin1(borrowed);
        cardSavedAndDeleted(w, fill);
    };
}

// 货区设置: an area of warehouse W1 (one of his, made to keep areas), typed by its code.
void areaSavedAndDeleted(Walker& w)
{
    w.suite.exec("UPDATE Gy_Warehouse SET ishqgl = 1 WHERE WhCode = 'W1'");
    cardSavedAndDeleted(w, {{{2, QStringLiteral("W1")}}, {}});
    w.suite.exec("UPDATE Gy_Warehouse SET ishqgl = 0 WHERE WhCode = 'W1'");
}

// A document's writes as its window calls them, each answering what the window is told of it:
// empty when it went through, the routine's refusal, or the server's SQLSTATE where the routine
// lets the database's failure through to the window (which says its failed write). `key` is the
// document's id or number as the routines take it; `rows` the header rows of the kind.
struct DocumentWrites
{
    QString rows;
    QString auditColumn = QStringLiteral("Checker");
    std::function<QString(Connection&, QString&)> save;
    // A change of the stored one, its audit, unaudit and delete: none where the window makes none.
    std::function<QString(Connection&, const QString&)> modify, audit, unaudit, remove;
    // What the window is told of each without the function (its start, where the server's own
    // text follows).
    QString saveRefused, modifyRefused, auditRefused, unauditRefused, deleteRefused;
    QStringList cleared;   // the tables (or a table's rows: "T WHERE …") deleted after
};

// What a store's outcome tells the window: empty when done, else its message.
template <class Outcome> QString toldOf(const Outcome& r) { return r.ok() ? QString() : r.message; }

// What a rights window is told of a save: empty when saved, else which of its boxes is taken.
QString savedText(rights::Saved saved)
{
    return saved == rights::Saved::Ok           ? QString()
        : saved == rights::Saved::DuplicateCode ? QStringLiteral("code taken")
                                                : QStringLiteral("name taken");
}

// A document saved, changed, audited, unaudited and deleted as his login with the function;
// without it each is refused (a new one's save, and the others of one the suite saved and moved
// on as the step needs) with what the window is told, the document as it was.
void documentWritten(Walker& w, const DocumentWrites& d)
{
    const auto count = [&](bool audited) {
        return w.suite
            .scalar(
                QStringLiteral("SELECT COUNT(*) FROM %1%2")
                    .arg(d.rows,
                         audited ? QStringLiteral(" AND TRIM(COALESCE(%1, '')) <> ''").arg(d.auditColumn) : QString()))
            .toInt();
    };
    const auto refusedWith = [](const std::function<QString()>& write, const QString& told) {
        const QString answer = answerOf(write);
        QVERIFY2(!told.isEmpty() && answer.startsWith(told), qPrintable(answer));
    };
    w.holdTheFunction();
    {
        Connection own = w.ownLogin();
        QString key;
        QCOMPARE(answerOf([&] { return d.save(own, key); }), QString());
        QCOMPARE(count(false), 1);
        if (d.modify)
            QCOMPARE(answerOf([&] { return d.modify(own, key); }), QString());
        if (d.audit) {
            QCOMPARE(answerOf([&] { return d.audit(own, key); }), QString());
            QCOMPARE(count(true), 1);
            QCOMPARE(answerOf([&] { return d.unaudit(own, key); }), QString());
            QCOMPARE(count(true), 0);
        }
        if (d.remove) {
            QCOMPARE(answerOf([&] { return d.remove(own, key); }), QString());
            QCOMPARE(count(false), 0);
        }
    }
    const auto clear = [&] {
        for (const QString& rows : d.cleared)
            w.suite.exec(QStringLiteral("DELETE FROM %1").arg(rows));
    };
    clear();
    if (w.takeTheFunctionAway()) {
        Connection own = w.ownLogin();
        QString key;
        refusedWith([&] { return d.save(own, key); }, d.saveRefused);
        QCOMPARE(count(false), 0);
        QCOMPARE(d.save(w.suite, key), QString());
        if (d.modify)
            refusedWith([&] { return d.modify(own, key); }, d.modifyRefused);
        if (d.audit) {
            refusedWith([&] { return d.audit(own, key); }, d.auditRefused);
            QCOMPARE(count(true), 0);
            QCOMPARE(d.audit(w.suite, key), QString());
            refusedWith([&] { return d.unaudit(own, key); }, d.unauditRefused);
            QCOMPARE(count(true), 1);
            QCOMPARE(d.unaudit(w.suite, key), QString());
        }
        if (d.remove) {
            refusedWith([&] { return d.remove(own, key); }, d.deleteRefused);
            QCOMPARE(count(false), 1);
        }
    }
    clear();
}

// An id-keyed state change of a document: `change` called with the id.
template <class Change> std::function<QString(Connection&, const QString&)> byId(Change change)
{
    return [change](Connection& c, const QString& key) { return toldOf(change(c, key.toLongLong())); };
}

const QString kClerk = QStringLiteral("张三");
const QString kClerkLabel = QStringLiteral("仓管.张三");
const QDate kWorkDay(2026, 5, 20);

using Write = std::function<QString(Connection&, const QString&)>;

// A document of `rows` saved, audited, unaudited and deleted by its window's routines, every
// write refused by the server without the function; the tables (or rows) `cleared` emptied after.
DocumentWrites auditedWrites(const QString& rows, std::function<QString(Connection&, QString&)> save, Write audit,
                             Write unaudit, Write remove, const QStringList& cleared)
{
    DocumentWrites d;
    d.rows = rows;
    d.save = std::move(save);
    d.audit = std::move(audit);
    d.unaudit = std::move(unaudit);
    d.remove = std::move(remove);
    d.saveRefused = d.auditRefused = d.unauditRefused = d.deleteRefused = QStringLiteral("42501");
    d.cleared = cleared;
    return d;
}

// A document of the own-document store `tables` as its window builds it (`header`, `lines`),
// audited and unaudited by its store's `audit` and `unaudit`, every write refused by the server
// without the function.
DocumentWrites ownDocumentWrites(const OwnDocumentTables& (*tables)(), ColumnValues header, QVector<ColumnValues> lines,
                                 std::function<StateResult(Connection&, qint64)> audit,
                                 std::function<StateResult(Connection&, qint64)> unaudit)
{
    QStringList cleared {tables().header};
    if (!tables().lines.isEmpty())
        cleared.prepend(tables().lines);
    return auditedWrites(
        tables().header + QStringLiteral(" WHERE 1 = 1"),
        [tables, header, lines](Connection& c, QString& key) {
            OwnDocument doc;
            doc.header = header;
            doc.lines = lines;
            const OwnSaveResult r = saveOwnDocument(c, tables(), doc);
            key = QString::number(doc.id);
            return toldOf(r);
        },
        byId(std::move(audit)), byId(std::move(unaudit)),
        [tables](Connection& c, const QString& key) {
            return toldOf(deleteOwnDocument(c, tables(), key.toLongLong()));
        },
        cleared);
}

// 采购订单: an order of 5 of M1 from supplier S1.
DocumentWrites purchaseOrderWrites()
{
    return ownDocumentWrites(
        &buyvale::orderTables,
        {{QStringLiteral("OrderFormDate"), kWorkDay},
         {QStringLiteral("SupplierCode"), QStringLiteral("S1")},
         {QStringLiteral("KjYear"), 2026},
         {QStringLiteral("Period"), 5},
         {QStringLiteral("Maker"), kClerk}},
        {{{QStringLiteral("MNumber"), QStringLiteral("M1")},
          {QStringLiteral("Quantity"), 5},
          {QStringLiteral("PriceYb"), 2},
          {QStringLiteral("MoneyYb"), 10}}},
        [](Connection& c, qint64 id) { return buyvale::auditPurchaseOrder(c, id, kClerk); },
        &buyvale::unauditPurchaseOrder);
}

// 客户满意度调查表: a survey of customer C01 on item 01.
DocumentWrites surveyWrites()
{
    return ownDocumentWrites(
        &ordervale::surveyTables,
        {{QStringLiteral("InquiryDate"), kWorkDay},
         {QStringLiteral("CusCode"), QStringLiteral("C01")},
         {QStringLiteral("Maker"), kClerk}},
        {{{QStringLiteral("ItemCode"), QStringLiteral("01")}}},
        [](Connection& c, qint64 id) { return ordervale::auditSurvey(c, id, kClerk); }, &ordervale::unauditSurvey);
}

// 客户意见反馈单: a feedback of customer C01.
DocumentWrites feedbackWrites()
{
    return ownDocumentWrites(
        &ordervale::feedbackTables,
        {{QStringLiteral("IdeaBackDate"), kWorkDay},
         {QStringLiteral("CusCode"), QStringLiteral("C01")},
         {QStringLiteral("maker"), kClerk}},
        {}, [](Connection& c, qint64 id) { return ordervale::auditFeedback(c, id, kClerk); },
        &ordervale::unauditFeedback);
}

// The delivery notes' and sales returns' tables.
const QStringList kConsignTables {QStringLiteral("Xs_OrderConsign"), QStringLiteral("Xs_ConsignBillSub"),
                                  QStringLiteral("Xs_ConsignBillMain")};

// 发货单: a note of 5 of M1 to customer C01.
DocumentWrites deliveryNoteWrites()
{
    return auditedWrites(
        QStringLiteral("Xs_ConsignBillMain WHERE BillType = 0"),
        [](Connection& c, QString& key) {
            DeliveryNote n;
            n.ConsignDate = kWorkDay;
            n.cuscode = QStringLiteral("C01");
            n.lines = {{QStringLiteral("M1"), 5, QString(), 2, 10, {}}};
            const OwnSaveResult r = SaveDeliveryNote(c, n, {kClerkLabel, kWorkDay, 2, 2});
            key = QString::number(n.id);
            return toldOf(r);
        },
        byId([](Connection& c, qint64 id) { return AuditDeliveryNote(c, id, kClerkLabel, 2); }),
        byId([](Connection& c, qint64 id) { return UnauditDeliveryNote(c, id, 2); }), byId(&DeleteDeliveryNote),
        kConsignTables);
}

// 外协施工单: an order of work order GD92's printing given to an outside firm.
DocumentWrites outsourcingWrites()
{
    return auditedWrites(
        QStringLiteral("yw_wxgdMain WHERE 1 = 1"),
        [](Connection& c, QString& key) {
            OutsourcingOrder o;
            o.sgd = QStringLiteral("GD92");
            o.wxdw = QStringLiteral("彩印装订厂");
            o.jgzje = 800;
            o.zdrq = kWorkDay;
            o.zdr = kClerk;
            OutsourcingLine line;
            line.bjmc = QStringLiteral("封面");
            line.xmmc = QStringLiteral("覆膜");
            line.fcsl = 100;
            o.lines = {line};
            const OutsourcingSaveResult r = saveOutsourcingOrder(c, o, kWorkDay);
            key = o.wxsgd;
            return toldOf(r);
        },
        [](Connection& c, const QString& key) { return toldOf(auditOutsourcingOrder(c, key, kClerk)); },
        [](Connection& c, const QString& key) { return toldOf(unauditOutsourcingOrder(c, key)); },
        [](Connection& c, const QString& key) { return toldOf(deleteOutsourcingOrder(c, key)); },
        {QStringLiteral("yw_wxgdSub"), QStringLiteral("yw_wxgdMain"), QStringLiteral("yw_lrtjHZ")});
}

// 销售退货单列表 (its return's window): a return of 2 of M1, a sales good, from customer C01.
// The return's edit and audit rights stand under 发货单.
DocumentWrites salesReturnWrites()
{
    return auditedWrites(
        QStringLiteral("Xs_ConsignBillMain WHERE BillType = 1"),
        [](Connection& c, QString& key) {
            SalesReturn r;
            r.ConsignDate = kWorkDay;
            r.cuscode = QStringLiteral("C01");
            ReturnLine line;
            line.wareCode = QStringLiteral("M1");
            line.quantity = 2;
            line.taxUnitPrice = line.unitPrice = 5;
            line.taxMoney = line.wholeMoney = line.consignMoney = 10;
            r.lines = {line};
            const OwnSaveResult saved = SaveSalesReturn(c, r, {kClerk, kWorkDay, 4, 2});
            key = QString::number(r.id);
            return toldOf(saved);
        },
        byId([](Connection& c, qint64 id) { return AuditSalesReturn(c, id, kClerk); }), byId(&UnauditSalesReturn),
        byId(&DeleteSalesReturn), kConsignTables);
}

void salesReturnWritten(Walker& w)
{
    w.borrowed = QStringList {QStringLiteral("Xs_Q_QuitWareListEdit"), QStringLiteral("Xs_Q_QuitWareEdit"),
                              QStringLiteral("Xs_Q_QuitWareCheck")};
    w.suite.exec("UPDATE Gy_Material SET issale = 1 WHERE MNumber = 'M1'");
    documentWritten(w, salesReturnWrites());
    w.suite.exec("UPDATE Gy_Material SET issale = 0 WHERE MNumber = 'M1'");
}

// A record `code` of `rows` added, renamed and deleted by its window's routines (`add` and
// `rename` answering what the window is told, `remove` throwing what refuses it), every write
// refused by the server without the function.
DocumentWrites recordWrites(const char* rows, const char* code, std::function<QString(Connection&, const QString&)> add,
                            std::function<QString(Connection&, const QString&)> rename,
                            std::function<void(Connection&, const QString&)> remove)
{
    DocumentWrites d;
    d.rows = QString::fromLatin1(rows);
    d.save = [code, add](Connection& c, QString& key) {
        key = QString::fromLatin1(code);
        return add(c, key);
    };
    d.modify = std::move(rename);
    d.remove = [remove](Connection& c, const QString& key) {
        remove(c, key);
        return QString();
    };
    d.saveRefused = d.modifyRefused = d.deleteRefused = QStringLiteral("42501");
    d.cleared = {d.rows};
    return d;
}

// 客户档案 (both sections' file): customer C91.
DocumentWrites customerWrites()
{
    const auto saved = [](CustomerSaved r) { return r == CustomerSaved::Ok ? QString() : QStringLiteral("duplicate"); };
    return recordWrites(
        "Gy_Customer WHERE CusCode = 'C91'", "C91",
        [saved](Connection& c, const QString& key) {
            return saved(saveCustomerRow(c, true, key, QStringLiteral("客户91"),
                                         {QStringLiteral("CusCode"), QStringLiteral("CusName")},
                                         {key, QStringLiteral("客户91")}));
        },
        [saved](Connection& c, const QString& key) {
            return saved(saveCustomerRow(c, false, key, QStringLiteral("客户九一"), {QStringLiteral("CusName")},
                                         {QStringLiteral("客户九一")}));
        },
        &deleteCustomer);
}

// 物料档案: material M91.
DocumentWrites materialWrites()
{
    const auto named = [](const QString& key, const char* name) {
        material::MaterialWrite m;
        m.number = key;
        m.columns = {{QStringLiteral("MNumber"), key}, {QStringLiteral("MName"), QString::fromUtf8(name)}};
        return m;
    };
    return recordWrites(
        "Gy_Material WHERE MNumber = 'M91'", "M91",
        [named](Connection& c, const QString& key) {
            material::insertMaterial(c, named(key, "胶版纸"));
            return QString();
        },
        [named](Connection& c, const QString& key) {
            return material::updateMaterial(c, named(key, "双胶纸"), {}).message;
        },
        // No work order produces it, which would keep it.
        [](Connection& c, const QString& key) { QVERIFY(!material::deleteMaterial(c, key)); });
}

// The tables of an order of `f`'s family, the number register among them.
QStringList orderTables(const OrderFamily& f)
{
    return {f.steps, f.materials, f.records, f.components, f.header, f.numbers};
}

// 销售订单 and 工单管理: an order of 1000 画册 for 华光书局 begun (its number reserved, its
// component's record stored) and saved, then changed; the lists delete, audit and unaudit it.
DocumentWrites orderWrites(const OrderFamily& (*family)())
{
    DocumentWrites d;
    d.rows = family().header + QStringLiteral(" WHERE 1 = 1");
    d.save = [family](Connection& c, QString& key) {
        WorkOrder wo = NewWorkOrder(c, kWorkDay, kClerk, family());
        key = wo.header.scdh;
        wo.header.khmc = QStringLiteral("华光书局");
        wo.header.yjmc = QStringLiteral("画册");
        wo.header.yjsl = 1000;
        wo.header.whcodename = QStringLiteral("成品库");
        const QString component = wo.components.first().name;
        SaveComponentRecord(c, wo, component, ComponentRecord {}, family());
        return toldOf(SaveWorkOrder(c, wo, component, family()));
    };
    d.modify = [family](Connection& c, const QString& key) {
        std::optional<WorkOrder> wo = LoadWorkOrder(c, key, family());
        if (!wo)
            return QStringLiteral("not stored");
        wo->header.yjmc = QStringLiteral("样本");
        return toldOf(SaveWorkOrder(c, *wo, wo->components.first().name, family()));
    };
    // A new one's number is refused by the server; the save of a stored one says its failure.
    d.saveRefused = QStringLiteral("42501");
    d.modifyRefused = QStringLiteral("出现错误,请检查录入的数据是否正确; ");
    d.cleared = orderTables(family());
    return d;
}

DocumentWrites salesOrderWrites() { return orderWrites(&salesOrderFamily); }
DocumentWrites workOrderWrites() { return orderWrites(&workOrderFamily); }

Drive documentOf(DocumentWrites (*writes)())
{
    return [writes](Walker& w) { documentWritten(w, writes()); };
}

void surveyWritten(Walker& w)
{
    w.suite.exec("INSERT INTO Xs_ContentItem (ItemCode, ItemName) VALUES ('01', '交货期')");
    documentWritten(w, surveyWrites());
    w.suite.exec("DELETE FROM Xs_ContentItem");
}

void outsourcingOrderWritten(Walker& w)
{
    w.suite.exec("INSERT INTO YW_printGD (scdh, yjmc, Checker) VALUES ('GD92', '画册', '张三')");
    // The order's window saves, changes and deletes it; its audit and unaudit are 外协查询's keys
    // (their rights, which the server asks for the mark, under that function), driven in its row.
    DocumentWrites d = outsourcingWrites();
    d.audit = d.unaudit = {};
    documentWritten(w, d);
    w.suite.exec("DELETE FROM YW_printGD");
}

// The rights windows, as they write through the server's functions, which ask the window's right
// themselves.

// 权限组设置: group G91.
DocumentWrites groupWrites()
{
    return recordWrites(
        "Sys_Group WHERE GroupCode = 'G91'", "G91",
        [](Connection& c, const QString& key) {
            return savedText(rights::addGroup(c, key, QStringLiteral("组91"), QString()));
        },
        [](Connection& c, const QString& key) {
            return savedText(rights::modifyGroup(c, key, QStringLiteral("组九一"), QString()));
        },
        &rights::deleteGroup);
}

// 角色设置: role R91, filed under 办公室.
DocumentWrites roleWrites()
{
    const auto save = [](Connection& c, bool add, const QString& key, const char* name) {
        return savedText(
            rights::saveRole(c, add, key, QString::fromUtf8(name), QString(), QStringLiteral("办公室"), {}));
    };
    DocumentWrites d = recordWrites(
        "Sys_Role WHERE RoleCode = 'R91'", "R91",
        [save](Connection& c, const QString& key) { return save(c, true, key, "角色91"); },
        [save](Connection& c, const QString& key) { return save(c, false, key, "角色九一"); }, &rights::deleteRole);
    d.cleared.prepend(QStringLiteral("Sys_RoleRole WHERE RoleCode = 'R91'"));
    return d;
}

// 操作员设置: operator P91 of role 01.
DocumentWrites operatorWrites()
{
    return recordWrites(
        "Gy_Czygl WHERE czybm = 'P91'", "P91",
        [](Connection& c, const QString& key) {
            return savedText(rights::addOperator(c, key, QStringLiteral("名P91"), QStringLiteral("pw91"),
                                                 QStringLiteral("01"), QString()));
        },
        [](Connection& c, const QString& key) {
            return savedText(rights::modifyOperator(c, key, QStringLiteral("名九一"), std::nullopt,
                                                    QStringLiteral("01"), QString()));
        },
        &rights::deleteOperator);
}

// 角色权限设置: the rights of role R91 (one the suite made) replaced by 职员设置.
void roleRightsSaved(Walker& w)
{
    w.suite.exec("INSERT INTO Sys_Role (RoleCode, RoleName) VALUES ('R91', '角色91')");
    settingWritten(
        [](Connection& own) {
            rights::saveRoleRights(own, QStringLiteral("R91"), {QStringLiteral("Gy_Person")}, std::nullopt);
        },
        "SELECT COUNT(*) FROM Sys_RoleFunction WHERE RoleCode = 'R91'",
        "DELETE FROM Sys_RoleFunction WHERE RoleCode = 'R91'")(w);
    w.suite.exec("DELETE FROM Sys_Role WHERE RoleCode = 'R91'");
}

// 上机日志: a listed row of the usage log deleted by the viewer as his login (its delete right,
// 上机日志删除, under it); without the function the server refuses the delete and keeps the
// row.
void logRowsDeleted(Walker& w)
{
    const char* const kLogged = "SELECT COUNT(*) FROM System_Log WHERE WorkList = 'walked'";
    const auto logged = [&] {
        w.suite.exec("INSERT INTO System_Log (GeginDate, userid, WorkList, State) "
                     "VALUES ('2026-05-20', '001', 'walked', '进入')");
        return QList<qint64> {w.suite.scalar("SELECT MAX(ID) FROM System_Log WHERE WorkList = 'walked'").toLongLong()};
    };
    w.holdTheFunction();
    {
        Connection own = w.ownLogin();
        const QList<qint64> ids = logged();
        QCOMPARE(refusalOf([&] { gatevale::deleteLogRows(own, ids); }), QString());
        QCOMPARE(valueOf(w.suite, kLogged), 0.0);
    }
    if (w.takeTheFunctionAway()) {
        Connection own = w.ownLogin();
        const QList<qint64> ids = logged();
        const QString refusal = refusalOf([&] { gatevale::deleteLogRows(own, ids); });
        const double left = valueOf(w.suite, kLogged);
        w.suite.exec("DELETE FROM System_Log WHERE WorkList = 'walked'");
        QCOMPARE(left, 1.0);
        QCOMPARE(refusal, QStringLiteral("42501"));
    }
}

// 开纸设置 and 原纸规度设置: a new name with its values saved through the window as his login,
// its values changed and the row deleted; with the function taken away a new name's save is
// refused with the window's failed save and the stored row's delete with its delete text, the
// table as it was.
void namedRowsWritten(Walker& w)
{
    w.holdTheFunction();
    QString table, column;
    w.open([&](QWidget& window) {
        if (!window.inherits("qorv::ListBoxesForm"))
            return;
        auto& form = static_cast<ListBoxesForm&>(window);
        const ListBoxesSettings& s = form.settings();
        table = s.table;
        column = s.nameColumn;
        const QString first = QStringLiteral("九一开"), second = QStringLiteral("九二开");
        const auto stored = [&](const QString& name) { return storedCount(w.suite, table, column, name); };
        const auto write = [&](const QString& name, const char* value, bool adding) {
            GoingOn answers;
            if (adding)
                form.NewEntry();
            else
                form.SelectName(name);
            form.LrText[0]->setText(name);
            for (int i = 1; i < form.LrText.size(); ++i)
                form.LrText[i]->setText(QString::fromLatin1(value));
            form.SaveEntry();
            return answers.said;
        };
        const auto remove = [&](const QString& name) {
            GoingOn answers;
            form.DeleteEntry(name);
            return answers.said;
        };
        QCOMPARE(write(first, "300", true), QStringList {QStringLiteral("保存完毕!")});
        QCOMPARE(stored(first), 1);
        QCOMPARE(write(first, "400", false), QStringList());
        QCOMPARE(w.suite
                     .scalar(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?").arg(s.fields[1].column, table, column),
                             {first})
                     .toDouble(),
                 400.0);
        remove(first);
        QCOMPARE(stored(first), 0);
        write(first, "300", true);
        if (w.takeTheFunctionAway()) {
            QCOMPARE(write(second, "300", true), QStringList {plainSaveFailedText});
            QCOMPARE(stored(second), 0);
            QCOMPARE(remove(first).value(1), s.deleteErrorMessage);
            QCOMPARE(stored(first), 1);
        }
    });
    QVERIFY2(!table.isEmpty(), "no settings window opened");
    w.suite.exec(QStringLiteral("DELETE FROM %1 WHERE %2 IN (?, ?)").arg(table, column),
                 {QStringLiteral("九一开"), QStringLiteral("九二开")});
}

// 物料取数公式设置: a formula line of M1 written as his login through the routine the window's
// grid writes a line with, and deleted; without the function the server refuses the new line
// (the window says its failed save with the server's text) and a stored line's delete.
void formulaLineWritten(Walker& w)
{
    const char* const kLines = "SELECT COUNT(*) FROM Gy_MaterialFormula";
    const QString m1 = QStringLiteral("M1"), formula = QStringLiteral("QC(\"M1\")");
    w.holdTheFunction();
    qint64 line = 0;
    {
        Connection own = w.ownLogin();
        QCOMPARE(refusalOf([&] { line = rootvale::saveMaterialFormula(own, 0, m1, formula); }), QString());
        QCOMPARE(valueOf(w.suite, kLines), 1.0);
        QCOMPARE(refusalOf([&] { rootvale::deleteMaterialFormula(own, line); }), QString());
        QCOMPARE(valueOf(w.suite, kLines), 0.0);
        line = rootvale::saveMaterialFormula(own, 0, m1, formula);
    }
    if (w.takeTheFunctionAway()) {
        Connection own = w.ownLogin();
        QCOMPARE(refusalOf([&] { rootvale::saveMaterialFormula(own, 0, m1, formula); }), QStringLiteral("42501"));
        QCOMPARE(refusalOf([&] { rootvale::deleteMaterialFormula(own, line); }), QStringLiteral("42501"));
        QCOMPARE(valueOf(w.suite, kLines), 1.0);
    }
    w.suite.exec("DELETE FROM Gy_MaterialFormula");
}

// The lists, ledgers and reports.

// The documents the lists' drives store, gone, and the initialisation ended again.
void clearListedDocuments(Connection& suite)
{
    clearStockDocuments(suite);
    for (const char* t : {"Kf_StartSub", "KF_StartMain", "Kf_IssueSub", "Kf_IssueMain", "Cg_PurReciptSub",
                          "Cg_PurReciptMain", "PP_ApplyIOSub", "PP_ApplyIOMain", "scgl_WorkRecord", "yw_lrtjHZ",
                          "YW_printGD", "Cg_OrderFormSub", "Cg_OrderFormMain", "Xs_ContentmentSub",
                          "Xs_ContentmentMain", "Xs_IdeaBack", "Xs_ConsignBillSub", "Xs_ConsignBillMain", "YW_xsdd"})
        suite.exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
    suite.exec("UPDATE Gy_AccInformation SET ItemValue = '1' WHERE SystemCode = 'KF' AND ItemCode = 'KFInit'");
}

// Stores, as the suite, the document a list's delete is driven on, and answers its id.
using ListedDocument = std::function<qint64(Connection& suite)>;

void openTheInitialisation(Connection& suite)
{
    suite.exec("UPDATE Gy_AccInformation SET ItemValue = '0' WHERE SystemCode = 'KF' AND ItemCode = 'KFInit'");
}

// 2 of M1 in warehouse 01 of the store's kind `policy` (with the initialisation open where
// `opening`).
ListedDocument stockDocumentOf(const StockPolicy& (*policy)(), bool opening = false)
{
    return [policy, opening](Connection& suite) -> qint64 {
        if (opening)
            openTheInitialisation(suite);
        StockDocument d = twoOfM1In01();
        return saveStockDocument(suite, policy(), d, mayContext()).ok() ? d.header.id : 0;
    };
}

qint64 openingStockListed(Connection& suite)
{
    openTheInitialisation(suite);
    StockDocument d = twoOfM1In01();
    return saveOpeningStock(suite, d, mayContext(), QDate(2026, 5, 20)).ok() ? d.header.id : 0;
}

qint64 issueRequestListed(Connection& suite)
{
    IssueRequest r = twoOfM1Requested();
    return saveIssueRequest(suite, r, {QStringLiteral("仓管.张三")}).ok() ? r.header.id : 0;
}

// A transfer of 2 of M1 from warehouse 01 into 02.
qint64 transferListed(Connection& suite)
{
    Transfer t;
    t.header.whOut = QStringLiteral("01");
    t.header.whIn = QStringLiteral("02");
    t.header.date = QDate(2026, 5, 20);
    t.lines = {lineOfM1(2)};
    const StockContext c = mayContext();
    TransferContext ctx;
    ctx.options = c.options;
    ctx.operatorName = c.operatorName;
    ctx.accYear = c.accYear;
    ctx.accPeriod = c.accPeriod;
    ctx.loginDate = t.header.date;
    return saveTransfer(suite, t, ctx).ok() ? t.header.id : 0;
}

// A count of warehouse 01 finding 8 of M1.
qint64 countListed(Connection& suite)
{
    StockCount count;
    count.header.warehouse = QStringLiteral("01");
    count.header.date = QDate(2026, 5, 20);
    count.lines = {lineOfM1(8)};
    const StockContext c = mayContext();
    return saveStockCount(suite, count, {c.options, c.operatorName, count.header.date}).ok() ? count.header.id : 0;
}

// A notice of the kind `kind` (收料通知单, 退货通知单).
ListedDocument noticeOf(const buyvale::NoticeKind& (*kind)())
{
    return [kind](Connection& suite) -> qint64 {
        buyvale::Notice n = fiveOfM1Noticed();
        return buyvale::saveNotice(suite, kind(), n, QStringLiteral("仓管.张三"), 2026).ok() ? n.id : 0;
    };
}

qint64 inspectionListed(Connection& suite)
{
    millvale::InspectionRequest r = hundredOfM1Inspected();
    return millvale::saveInspectionRequest(suite, r, QStringLiteral("仓管.张三")).ok() ? r.id : 0;
}

// A worker's day on the audited work order GD91: its work record.
qint64 workRecordListed(Connection& suite)
{
    suite.exec("INSERT INTO YW_printGD (scdh, yjmc, Checker) VALUES ('GD91', '画册', '张三')");
    if (!saveDailyRecord(suite, workersDayOnGD91()).ok())
        return 0;
    return suite.scalar("SELECT xh FROM scgl_WorkRecord").toLongLong();
}

// A document of the list's own tables, stored as one row of its header by `insert`; `id` reads
// its id back.
ListedDocument headerRow(const char* insert, const char* id)
{
    return [insert, id](Connection& suite) -> qint64 {
        suite.exec(QString::fromUtf8(insert));
        return suite.scalar(QString::fromUtf8(id)).toLongLong();
    };
}

// An outsourcing order of work order GD91 to 彩印装订厂 for May 2026, one line of 100 sent out for
// 烫金, saved as the suite (audited where `audited`); its number.
QString outsourcingOrderListed(Connection& suite, bool audited)
{
    suite.exec("INSERT INTO YW_printGD (scdh, yjmc, Checker) VALUES ('GD91', '画册', '张三')");
    OutsourcingOrder o;
    o.sgd = QStringLiteral("GD91");
    o.wxdw = QStringLiteral("彩印装订厂");
    o.jgzje = 80;
    o.ksrq = QDate(2026, 5, 20);
    o.jsrq = QDate(2026, 5, 31);
    OutsourcingLine line;
    line.bjmc = QStringLiteral("封面");
    line.xmmc = QStringLiteral("烫金");
    line.fcsl = 100;
    o.lines = {line};
    if (!saveOutsourcingOrder(suite, o, QDate(2026, 5, 20)).ok())
        return {};
    if (audited && !auditOutsourcingOrder(suite, o.wxsgd, QStringLiteral("主管.张三")).ok())
        return {};
    return o.wxsgd;
}

void clearOutsourcingOrders(Connection& suite)
{
    for (const char* t :
         {"YW_receiveMeony", "YW_supReceiveMeony", "yw_wxgdSub", "yw_wxgdMain", "yw_lrtjHZ", "YW_printGD"})
        suite.exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
}

// What a list's key that calls `key` as his login meets: nothing when it is done, the server's
// refusal (its SQLSTATE), which the data layer lets through to the list, whose key says its own
// text, or the data layer's own refusal (its text, "refused" where it has none).
template <class Result> QString keyAnswer(const std::function<Result()>& key)
{
    QString refused;
    const QString state = refusalOf([&] {
        const Result r = key();
        if (!r.ok())
            refused = r.message.isEmpty() ? QStringLiteral("refused") : r.message;
    });
    return state.isEmpty() ? refused : state;
}

// A list's key as his login, `key` answering as keyAnswer() does: with the function taken away the
// server refuses it (42501) and `stored` stays `before`; with the function it is done and `stored`
// comes to `after`. False when a check failed.
bool refusedThenDone(Walker& w, const std::function<QString(Connection&)>& key, const char* stored, double before,
                     double after)
{
    if (w.takeTheFunctionAway()) {
        Connection own = w.ownLogin();
        [&] {
            QCOMPARE(key(own), QStringLiteral("42501"));
            QCOMPARE(valueOf(w.suite, stored), before);
        }();
    }
    w.holdTheFunction();
    if (!QTest::currentTestFailed()) {
        Connection own = w.ownLogin();
        [&] {
            QCOMPARE(key(own), QString());
            QCOMPARE(valueOf(w.suite, stored), after);
        }();
    }
    return !QTest::currentTestFailed();
}

const char* const kOrderAudited = "SELECT COUNT(*) FROM yw_wxgdMain WHERE TRIM(COALESCE(Checker, '')) <> ''";
const char* const kOrders = "SELECT COUNT(*) FROM yw_wxgdMain";

// 付款 of an outsourcing list (`desk` the library whose window pays): a payment of 30 against an
// audited order saved and deleted in the payment window as his login; without the function the
// server refuses the payment and none is stored.
void outsourcingOrderPaid(Walker& w, OutsourcingDesk desk)
{
    clearOutsourcingOrders(w.suite);
    const QString number = outsourcingOrderListed(w.suite, true);
    QVERIFY(!number.isEmpty());
    const char* const kPayments = "SELECT COUNT(*) FROM YW_receiveMeony";
    const auto pay = [&](Connection& own) {
        return keyAnswer(std::function<SupplierPaymentResult()>([&] {
            return SaveOutsourcingPayment(
                own, {number, QDate(2026, 5, 22), QStringLiteral("出纳"), QStringLiteral("30")}, desk, 2);
        }));
    };
    if (!refusedThenDone(w, pay, kPayments, 0, 1))
        return;
    Connection own = w.ownLogin();
    const QString id = w.suite.scalar("SELECT receiveID FROM YW_receiveMeony WHERE gdh = ?", {number}).toString();
    QCOMPARE(DeleteOutsourcingPayment(own, number, id, 2), 30.0);
    QCOMPARE(valueOf(w.suite, kPayments), 0.0);
    clearOutsourcingOrders(w.suite);
}

// 外协查询: an order audited, finished, taken back, unaudited and deleted by the list's keys as his
// login; without the function the audit and the delete are refused by the server and the order
// stays as it was.
void outsourcingOrderChanged(Walker& w)
{
    using Key = std::function<OutsourcingStateResult()>;
    clearOutsourcingOrders(w.suite);
    const QString name = QStringLiteral("仓管.张三");
    const QDate today(2026, 5, 21);
    QString number = outsourcingOrderListed(w.suite, false);
    QVERIFY(!number.isEmpty());
    w.holdTheFunction();
    {
        Connection own = w.ownLogin();
        QCOMPARE(keyAnswer<OutsourcingStateResult>([&] { return auditOutsourcingOrder(own, number, name); }),
                 QString());
        QCOMPARE(valueOf(w.suite, kOrderAudited), 1.0);
        for (const Key& key : {Key([&] { return finishOutsourcingOrder(own, number, name, today); }),
                               Key([&] { return restoreOutsourcingOrder(own, number); }),
                               Key([&] { return unauditOutsourcingOrder(own, number); }),
                               Key([&] { return deleteOutsourcingOrder(own, number); })})
            QCOMPARE(keyAnswer(key), QString());
        QCOMPARE(valueOf(w.suite, kOrders), 0.0);
    }
    clearOutsourcingOrders(w.suite);
    number = outsourcingOrderListed(w.suite, false);
    if (w.takeTheFunctionAway()) {
        Connection own = w.ownLogin();
        QCOMPARE(keyAnswer<OutsourcingStateResult>([&] { return auditOutsourcingOrder(own, number, name); }),
                 QStringLiteral("42501"));
        QCOMPARE(keyAnswer<OutsourcingStateResult>([&] { return deleteOutsourcingOrder(own, number); }),
                 QStringLiteral("42501"));
        QCOMPARE(valueOf(w.suite, kOrders), 1.0);
        QCOMPARE(valueOf(w.suite, kOrderAudited), 0.0);
    }
    clearOutsourcingOrders(w.suite);
}

// 外协付款: an audited order settled for payment and its settlement taken back by the list's keys
// as his login; without the function the settlement is refused by the server.
void outsourcingOrderSettled(Walker& w)
{
    const char* const kSettled = "SELECT COUNT(*) FROM yw_wxgdMain WHERE ifJZ = 1";
    const QString name = QStringLiteral("会计.赵六");
    clearOutsourcingOrders(w.suite);
    const QString number = outsourcingOrderListed(w.suite, true);
    QVERIFY(!number.isEmpty());
    if (w.takeTheFunctionAway()) {
        Connection own = w.ownLogin();
        QCOMPARE(keyAnswer<OutsourcingStateResult>([&] { return settleOutsourcingOrder(own, number, name); }),
                 QStringLiteral("42501"));
        QCOMPARE(valueOf(w.suite, kSettled), 0.0);
    }
    w.holdTheFunction();
    {
        Connection own = w.ownLogin();
        QCOMPARE(keyAnswer<OutsourcingStateResult>([&] { return settleOutsourcingOrder(own, number, name); }),
                 QString());
        QCOMPARE(valueOf(w.suite, kSettled), 1.0);
        QCOMPARE(keyAnswer<OutsourcingStateResult>([&] { return unsettleOutsourcingOrder(own, number); }), QString());
        QCOMPARE(valueOf(w.suite, kSettled), 0.0);
    }
    clearOutsourcingOrders(w.suite);
}

// 外协查询 of the production library: the line of an audited order sent out, completed and taken
// back twice by the list's keys as his login; without the function its send-out is refused by the
// server and the line waits still.
void outsourcedLineChanged(Walker& w)
{
    using Key = std::function<OutsourcedLineResult()>;
    const char* const kSent = "SELECT COUNT(*) FROM yw_wxgdSub WHERE TRIM(COALESCE(subfcr, '')) <> ''";
    const QString name = QStringLiteral("仓管.张三");
    const QDate day(2026, 5, 21);
    clearOutsourcingOrders(w.suite);
    const QString number = outsourcingOrderListed(w.suite, true);
    QVERIFY(!number.isEmpty());
    if (w.takeTheFunctionAway()) {
        Connection own = w.ownLogin();
        QCOMPARE(keyAnswer<OutsourcedLineResult>([&] { return sendOutLine(own, number, 1, day, name); }),
                 QStringLiteral("42501"));
        QCOMPARE(valueOf(w.suite, kSent), 0.0);
    }
    w.holdTheFunction();
    {
        Connection own = w.ownLogin();
        for (const Key& key : {Key([&] { return sendOutLine(own, number, 1, day, name); }), Key([&] {
                                   return completeLine(own, number, 1, 100, QDateTime(day, QTime(10, 0)), name, day);
                               }),
                               Key([&] { return restoreLine(own, number, 1, OutsourcedLineState::Completed); })})
            QCOMPARE(keyAnswer(key), QString());
        QCOMPARE(valueOf(w.suite, kSent), 1.0);
        QCOMPARE(
            keyAnswer<OutsourcedLineResult>([&] { return restoreLine(own, number, 1, OutsourcedLineState::Sent); }),
            QString());
        QCOMPARE(valueOf(w.suite, kSent), 0.0);
    }
    clearOutsourcingOrders(w.suite);
}

// The step 封面 1 (印刷) of the audited work order GD91, not released, and its release to
// department D01.
StepRelease printingStepOfGD91(Connection& suite)
{
    suite.exec("INSERT INTO YW_printGD (scdh, yjmc, Checker) VALUES ('GD91', '画册', '张三')");
    suite.exec("INSERT INTO YW_printGDsubGX (gdid, scdh, jgsx, bjname, gxmc, wcFlag) "
               "VALUES (91, 'GD91', '1', '封面', '印刷', 0)");
    StepRelease release;
    release.stepId = 91;
    release.key = {QStringLiteral("GD91"), QStringLiteral("封面"), 1};
    release.department = QStringLiteral("D01");
    release.process = QStringLiteral("印刷");
    release.quantity = 100;
    return release;
}

void clearSchedule(Connection& suite)
{
    for (const char* t : {"scgl_bmgdb", "YW_printGDsubGX", "YW_printGD"})
        suite.exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
}

const char* const kStepState = "SELECT COALESCE(MAX(wcFlag), -1) FROM YW_printGDsubGX WHERE gdid = 91";

// 生产计划: a step released to its department by the list's 下达 as his login; without the function
// the server refuses the release and the step stays unreleased.
void stepReleased(Walker& w)
{
    using Key = std::function<ScheduleResult()>;
    clearSchedule(w.suite);
    const StepRelease step = printingStepOfGD91(w.suite);
    refusedThenDone(
        w, [&](Connection& own) { return keyAnswer(Key([&] { return releaseSteps(own, {step}); })); }, kStepState,
        StepNotReleased, StepReleased);
    clearSchedule(w.suite);
}

// 生产车间: a released step started, finished and taken back stage by stage to unreleased by the
// list's keys as his login; without the function the server refuses its start.
void stepWorked(Walker& w)
{
    using Key = std::function<ScheduleResult()>;
    clearSchedule(w.suite);
    const StepRelease step = printingStepOfGD91(w.suite);
    QVERIFY(releaseSteps(w.suite, {step}).ok());
    const QDateTime when(QDate(2026, 5, 21), QTime(8, 0));
    const QString name = QStringLiteral("张三");
    if (w.takeTheFunctionAway()) {
        Connection own = w.ownLogin();
        QCOMPARE(keyAnswer(Key([&] { return startSteps(own, {step.key}, when, name); })), QStringLiteral("42501"));
        QCOMPARE(valueOf(w.suite, kStepState), double(StepReleased));
    }
    w.holdTheFunction();
    Connection own = w.ownLogin();
    for (const Key& key : {Key([&] { return startSteps(own, {step.key}, when, name); }),
                           Key([&] { return finishStep(own, step.key, 100, when.addSecs(3600), name); }),
                           Key([&] { return undoSteps(own, {step.key}, {DeptFinished}); }),
                           Key([&] { return undoSteps(own, {step.key}, {DeptStarted}); }),
                           Key([&] { return undoSteps(own, {step.key}, {DeptNotStarted}); })})
        QCOMPARE(keyAnswer(key), QString());
    QCOMPARE(valueOf(w.suite, kStepState), double(StepNotReleased));
    QCOMPARE(valueOf(w.suite, "SELECT COUNT(*) FROM scgl_bmgdb"), 0.0);
    clearSchedule(w.suite);
}

// A list's delete as its key calls it, on the document `document` stores: as his login, his role
// holding the list and the right the list asks before a delete (for the stock documents' lists
// a right of their documents' own function, 采购入库单编辑 for 采购入库单列表), the document goes
// (`stored` counts the list's documents: 0); with the list and that right taken away the server
// refuses the delete, the list says its text for a failed delete, and the document stays.
Drive listDeletes(DocumentListOptions (*options)(), ListedDocument document, const char* stored)
{
    return [options, document, stored](Walker& w) {
        const DocumentListOptions o = options();
        const QString right = o.deleteRight.isEmpty() ? o.editRight : o.deleteRight;
        QVERIFY(o.deleteDocument);
        clearListedDocuments(w.suite);
        qint64 id = document(w.suite);
        QVERIFY(id > 0);
        w.holdTheFunction({right});
        {
            Connection own = w.ownLogin();
            const ListDeleteOutcome r = o.deleteDocument(w.stockFrame(), own, id);
            QVERIFY2(r.ok(), qPrintable(r.message));
            QCOMPARE(valueOf(w.suite, stored), 0.0);
        }
        if (w.takeTheFunctionAway()) {
            clearListedDocuments(w.suite);
            id = document(w.suite);
            QVERIFY(id > 0);
            Connection own = w.ownLogin();
            const ListDeleteOutcome r = o.deleteDocument(w.stockFrame(), own, id);
            QVERIFY(r.kind == ListDeleteOutcome::Failed || r.kind == ListDeleteOutcome::Refused);
            // The list says the outcome's text, or its own for a failed delete where it has none.
            QCOMPARE(r.message.isEmpty() && r.kind == ListDeleteOutcome::Failed ? o.deleteFailedText : r.message,
                     o.deleteFailedText);
            QCOMPARE(valueOf(w.suite, stored), 1.0);
        }
        clearListedDocuments(w.suite);
    };
}

// 销售订单查询: a sales order audited and unaudited by the list's keys, then deleted as the list
// deletes it, as his login; without the function the audit fails on the server (the list says the
// outcome's text) and the order stays unaudited, and the delete is refused as the lists' are.
void salesOrderChanged(Walker& w)
{
    const ListedDocument order =
        headerRow("INSERT INTO YW_xsdd (ID, scdh) VALUES (91, 'XS91')", "SELECT ID FROM YW_xsdd");
    const char* const kAudited = "SELECT COUNT(*) FROM YW_xsdd WHERE TRIM(COALESCE(Checker, '')) <> ''";
    const QString number = QStringLiteral("XS91"), name = QStringLiteral("张三");
    clearListedDocuments(w.suite);
    QVERIFY(order(w.suite) > 0);
    if (w.takeTheFunctionAway()) {
        Connection own = w.ownLogin();
        const WorkOrderActionResult r = AuditSalesOrder(own, number, name);
        QCOMPARE(int(r.kind), int(WorkOrderActionResult::Failed));
        QVERIFY(!r.message.isEmpty());
        QCOMPARE(valueOf(w.suite, kAudited), 0.0);
    }
    w.holdTheFunction();
    {
        Connection own = w.ownLogin();
        WorkOrderActionResult r = AuditSalesOrder(own, number, name);
        QVERIFY2(r.ok(), qPrintable(r.message));
        QCOMPARE(valueOf(w.suite, kAudited), 1.0);
        r = UnauditSalesOrder(own, number, name);
        QVERIFY2(r.ok(), qPrintable(r.message));
        QCOMPARE(valueOf(w.suite, kAudited), 0.0);
    }
    listDeletes(ordervale::salesOrderListOptions, order, "SELECT COUNT(*) FROM YW_xsdd")(w);
}

// 工单查询 of either library (`options`): a work order audited (its product made as the library
// makes it), unaudited and deleted by the list's keys as his login; without the function the
// audit fails on the server (the list says the outcome's text) and the work order stays
// unaudited.
Drive workOrderChanged(WorkOrderListOptions (*options)())
{
    return [options](Walker& w) {
        const char* const kAudited = "SELECT COUNT(*) FROM YW_printGD WHERE TRIM(COALESCE(Checker, '')) <> ''";
        const QString number = QStringLiteral("GD92"), name = QStringLiteral("张三");
        const ProductGenerationOptions product = options().product;
        clearListedDocuments(w.suite);
        w.suite.exec("INSERT INTO YW_printGD (scdh, yjmc, yjsl) VALUES ('GD92', '画册', 100)");
        if (w.takeTheFunctionAway()) {
            Connection own = w.ownLogin();
            const WorkOrderActionResult r = AuditWorkOrder(own, number, name, product);
            QCOMPARE(int(r.kind), int(WorkOrderActionResult::Failed));
            QVERIFY(!r.message.isEmpty());
            QCOMPARE(valueOf(w.suite, kAudited), 0.0);
        }
        w.holdTheFunction();
        Connection own = w.ownLogin();
        WorkOrderActionResult r = AuditWorkOrder(own, number, name, product);
        QVERIFY2(r.ok() && r.productFailure.isEmpty(), qPrintable(r.message + r.productFailure));
        QCOMPARE(valueOf(w.suite, kAudited), 1.0);
        r = UnauditWorkOrder(own, number, name);
        QVERIFY2(r.ok(), qPrintable(r.message));
        r = DeleteWorkOrder(own, number);
        QVERIFY2(r.ok(), qPrintable(r.message));
        QCOMPARE(valueOf(w.suite, "SELECT COUNT(*) FROM YW_printGD"), 0.0);
        clearListedDocuments(w.suite);
    };
}

// The work order window's 修改 asks 工单修改, a right under 工单管理 that a role holding a work
// orders' list may hold besides.
const char* const kWorkOrderEditRight = "ywgl_gdedit";
const char* const kWorkOrderSaved = "生产单保存完毕! 单号:";
const char* const kSaveFailed = "出现错误,请检查录入的数据是否正确; ";

// A button pressed as the clerk presses it, `look` given the window it opens modally (which is
// then closed); what it said, in order.
QStringList pressed(QAbstractButton* button, const std::function<void(QWidget&)>& look = {})
{
    GoingOn answers(look);
    button->click();
    return answers.said;
}

// The list's key `key` pressed, as pressed() presses a button.
QStringList pressedOnList(WorkOrderList& l, const char* key, const std::function<void(QWidget&)>& look = {})
{
    GoingOn answers(look);
    l.key(QString::fromLatin1(key))->trigger();
    return answers.said;
}

// The list's key `key` pressed on the row of work order `number`, the list read again with its
// dialog's conditions first, `look` given the window it opens.
void pressedOnOrder(WorkOrderList& l, const QString& number, const char* key, const std::function<void(QWidget&)>& look)
{
    l.Timer1->stop();
    l.RunListQuery();
    QVERIFY2(l.selectOrder(number), qPrintable(number));
    pressedOnList(l, key, look);
}

// The work order window the list's 新增 opens: a work order of 1000 画册 for 华光书局 saved as
// new; `number` its number, `said` what its save said. Nothing when no window opens.
// An order of 1000 画册 for 华光书局 typed into the work order window (the sales orders' too) and
// saved: what the save said.
QStringList newOrderSaved(FrmGongDan& f)
{
    for (const auto& [box, text] : {std::pair {3, "华光书局"}, std::pair {37, "书刊"}, std::pair {7, "画册"},
                                    std::pair {8, "1000"}, std::pair {9, "本"}, std::pair {54, "成品库"}})
        f.setBox(box, QString::fromUtf8(text));
    return pressed(f.jcbutton3);
}

void newWorkOrderFromList(WorkOrderList& l, QString& number, QStringList& said)
{
    pressedOnList(l, "zj", [&](QWidget& window) {
        QVERIFY(window.inherits("qorv::FrmGongDan"));
        auto& f = static_cast<FrmGongDan&>(window);
        number = f.LrText(0)->Text().trimmed();
        said = newOrderSaved(f);
    });
}

// The work order window the list's 修改 opens on work order `number`: unlocked by its own 修改,
// the product renamed `name` and saved; `said` what the save said.
void workOrderChangedFromList(WorkOrderList& l, const QString& number, const char* name, QStringList& said)
{
    pressedOnOrder(l, number, "xg", [&](QWidget& window) {
        QVERIFY(window.inherits("qorv::FrmGongDan"));
        auto& f = static_cast<FrmGongDan&>(window);
        QCOMPARE(pressed(f.jcbutton8), QStringList());
        f.setBox(7, QString::fromUtf8(name));
        said = pressed(f.jcbutton3);
    });
}

// The receipts window the business list's 收款 opens on the audited work order `number`: a
// receipt of 40 saved; as the account set's administrator (`deleted`, as the window deletes only
// for him) the receipt deleted again. `said` what the save said.
void receiptFromList(WorkOrderList& l, const QString& number, bool deleted, QStringList& said)
{
    pressedOnOrder(l, number, "jqjs", [&](QWidget& window) {
        QVERIFY(window.inherits("qorv::MoneyEntryWindow"));
        auto& r = static_cast<MoneyEntryWindow&>(window);
        r.Text1[1]->setText(QStringLiteral("40"));
        r.Text1[3]->setText(QStringLiteral("出纳"));
        said = pressed(r.Command1);
        if (deleted) {
            QCOMPARE(r.vsListView->rowCount(), 1);
            r.vsListView->setCurrentCell(0, 0);
            pressed(r.Command2);
        }
    });
}

// 工单查询 of either library, through the windows its keys open, as his login whose role holds
// the list (with 工单修改, which the work order window's 修改 asks): 新增 opens the work order
// window on a new work order, which is saved; 修改 opens it on that one, unlocked by the window's
// own 修改, changed and saved again. Where 新增 asks a right the list does not hold (`addRight`:
// the business library's asks for 工单管理 itself, whose tables the server then grants), the list
// alone says its refusal and opens nothing, and the new one is saved with that right held
// besides. Without the list's function the change is refused on the server, the window saying its
// text for a failed save, and where the list's own right lets 新增 open the window, the new work
// order's number is refused: the window does not open and the list says its text for a window
// that fails. The business list's 收款 opens the receipts window of the work order once audited:
// a receipt saved and deleted, and refused without the function with the window's text.
void workOrderWindowsDriven(Walker& w, WorkOrderList& l, const char* addRight)
{
    const char* const kWorkOrders = "SELECT COUNT(*) FROM YW_printGD";
    const char* const kChanged = "SELECT COUNT(*) FROM YW_printGD WHERE yjmc = '样本'";
    const char* const kReceipts = "SELECT COUNT(*) FROM YW_receiveMeony";
    const auto noWindow = [](QWidget& window) { QFAIL(qPrintable(window.objectName() + QLatin1String(" opened"))); };
    const QString saved = QString::fromUtf8(kWorkOrderSaved);
    QString number;
    QStringList said;
    if (addRight) {
        QCOMPARE(pressedOnList(l, "zj", noWindow), QStringList {l.frame().profile().refusalText});
        w.holdTheFunction({QString::fromLatin1(addRight)});
    }
    newWorkOrderFromList(l, number, said);
    QCOMPARE(said, QStringList {saved + number});
    QCOMPARE(valueOf(w.suite, kWorkOrders), 1.0);
    w.holdTheFunction();
    workOrderChangedFromList(l, number, "样本", said);
    QCOMPARE(said, QStringList {saved + number});
    QCOMPARE(valueOf(w.suite, kChanged), 1.0);
    if (w.takeTheFunctionAway()) {
        said.clear();
        workOrderChangedFromList(l, number, "图册", said);
        QCOMPARE(said.size(), 1);
        QVERIFY2(said.first().startsWith(QString::fromUtf8(kSaveFailed)), qPrintable(said.first()));
        QCOMPARE(valueOf(w.suite, kChanged), 1.0);
        if (!addRight) {
            const double numbers = valueOf(w.suite, "SELECT COUNT(*) FROM JL_OtherPonderInfo");
            QCOMPARE(pressedOnList(l, "zj", noWindow), QStringList {l.frame().profile().notFinishedText});
            QCOMPARE(valueOf(w.suite, kWorkOrders), 1.0);
            QCOMPARE(valueOf(w.suite, "SELECT COUNT(*) FROM JL_OtherPonderInfo"), numbers);
        }
    }
    if (!l.options().receipts)
        return;
    w.suite.exec("UPDATE YW_printGD SET Checker = '张三', yszj = 100 WHERE scdh = ?", {number});
    w.holdTheFunction();
    w.suite.exec("UPDATE Gy_Czygl SET ManagerFlag = 1 WHERE czybm = '001'");
    receiptFromList(l, number, true, said);
    w.suite.exec("UPDATE Gy_Czygl SET ManagerFlag = 0 WHERE czybm = '001'");
    QCOMPARE(said, QStringList {QStringLiteral("保存完毕!")});
    QCOMPARE(valueOf(w.suite, kReceipts), 0.0);
    if (w.takeTheFunctionAway()) {
        said.clear();
        receiptFromList(l, number, false, said);
        QCOMPARE(said.size(), 1);
        QVERIFY2(said.first().startsWith(QString::fromUtf8(kSaveFailed)), qPrintable(said.first()));
        QCOMPARE(valueOf(w.suite, kReceipts), 0.0);
    }
}

// The work order window's 新增 beside the customer box asks the business library's 客户档案编辑, in
// either library's window.
const char* const kCustomerEditRight = "ywgl_Customer_Edit";

// A box of a card typed as the clerk types it (a box with a lookup judges what it is given).
void typedInto(HeaderBoxPanel& card, int box, const QString& text)
{
    QLineEdit* e = card.box(box)->textField();
    e->setFocus();
    e->selectAll();
    QTest::keyClick(e, Qt::Key_Delete);
    test::type(e, text);
}

// What the work order window's quick-adds said, the key's own words and the card's to its save.
struct QuickAdds
{
    QStringList customerKey, customerSaved, paperSaved;
    bool customerCard = false, paperCard = false;
};

// The work order window the list's 修改 opens on work order `number`: its 新增 beside the customer
// pressed, customer `code` typed into the card it opens and saved; then its 新增纸张 pressed, paper
// `code` (in class 0291, unit U9 and warehouse 01) typed into the material card and saved.
QuickAdds quickAddsFromList(WorkOrderList& l, const QString& number, const QString& code)
{
    QuickAdds q;
    pressedOnOrder(l, number, "xg", [&](QWidget& window) {
        QVERIFY(window.inherits("qorv::FrmGongDan"));
        auto& f = static_cast<FrmGongDan&>(window);
        q.customerKey = pressed(f.Command18, [&](QWidget& card) {
            QVERIFY(card.inherits("qorv::Gy_Customer"));
            auto& c = static_cast<Gy_Customer&>(card);
            q.customerCard = true;
            typedInto(c.card, 0, code);
            typedInto(c.card, 1, QStringLiteral("客户") + code);
            GoingOn answers;
            c.key(QStringLiteral("bc"))->trigger();
            q.customerSaved = answers.said;
        });
        pressed(f.Command17, [&](QWidget& card) {
            QVERIFY(card.inherits("qorv::Gy_MaterialSet"));
            auto& m = static_cast<Gy_MaterialSet&>(card);
            q.paperCard = true;
            typedInto(m.card, 0, code);
            typedInto(m.card, 1, QStringLiteral("特种纸") + code);
            typedInto(m.card, 2, QStringLiteral("787*1092"));
            typedInto(m.card, 3, QStringLiteral("U9"));
            typedInto(m.card, 11, QStringLiteral("0291"));
            typedInto(m.card, 12, QStringLiteral("01"));
            GoingOn answers;
            m.key(QStringLiteral("bc"))->trigger();
            q.paperSaved = answers.said;
        });
    });
    return q;
}

// The quick-adds of the work order window opened from the list, as his login whose role holds the
// list, 工单修改 and the customer right the customer's 新增 asks: a customer and a paper added are
// stored. Without that right the customer's 新增 says the refusal and opens no card, and a paper
// is still added (新增纸张 asks no right); without the list's function (the rights kept) both
// cards open and their saves are refused on the server, each card saying its text for a failed
// save, and nothing is stored.
void workOrderQuickAdds(Walker& w, WorkOrderList& l)
{
    const QString number = w.suite.scalar("SELECT MAX(scdh) FROM YW_printGD").toString();
    QVERIFY(!number.isEmpty());
    const QString customerRight = QString::fromLatin1(kCustomerEditRight);
    const auto clear = [&] {
        w.suite.exec("DELETE FROM Gy_Customer WHERE CusCode LIKE 'Q9%'");
        w.suite.exec("DELETE FROM Gy_Material WHERE MNumber LIKE 'Q9%'");
        w.suite.exec("DELETE FROM Kf_InvSort WHERE InvSortCode = '0291'");
        w.suite.exec("DELETE FROM Gy_UnitSet WHERE UnitCode = 'U9'");
    };
    clear();
    w.suite.exec("INSERT INTO Gy_UnitSet (UnitCode, UnitName) VALUES ('U9', '令')");
    w.suite.exec("INSERT INTO Kf_InvSort (InvSortCode, InvSortName) VALUES ('0291', '特种纸')");
    const auto customers = [&](const char* code) {
        return storedCount(w.suite, QStringLiteral("Gy_Customer"), QStringLiteral("CusCode"),
                           QString::fromLatin1(code));
    };
    const auto papers = [&](const char* code) {
        return storedCount(w.suite, QStringLiteral("Gy_Material"), QStringLiteral("MNumber"),
                           QString::fromLatin1(code));
    };
    w.holdTheFunction({customerRight});
    QuickAdds q = quickAddsFromList(l, number, QStringLiteral("Q91"));
    QVERIFY(q.customerCard && q.paperCard);
    QCOMPARE(q.customerKey, QStringList());
    QCOMPARE(q.customerSaved, QStringList {QStringLiteral("保存完毕!")});
    QCOMPARE(q.paperSaved, QStringList {QStringLiteral("保存成功!")});
    QCOMPARE(customers("Q91"), 1);
    QCOMPARE(papers("Q91"), 1);
    w.holdTheFunction();
    q = quickAddsFromList(l, number, QStringLiteral("Q92"));
    QVERIFY(!q.customerCard);
    QCOMPARE(q.customerKey, (QStringList {l.frame().profile().refusalText, QStringLiteral("没有使用此功能的权限!")}));
    QCOMPARE(customers("Q92"), 0);
    // 新增纸张 asks no right.
    QVERIFY(q.paperCard);
    QCOMPARE(q.paperSaved, QStringList {QStringLiteral("保存成功!")});
    QCOMPARE(papers("Q92"), 1);
    if (w.takeTheFunctionAway({customerRight})) {
        q = quickAddsFromList(l, number, QStringLiteral("Q93"));
        QVERIFY(q.customerCard && q.paperCard);
        QCOMPARE(q.customerSaved, QStringList {plainSaveFailedText});
        QCOMPARE(q.paperSaved, QStringList {QStringLiteral("保存过程中出现错误,系统自动恢复保存前状态!")});
        QCOMPARE(customers("Q93"), 0);
        QCOMPARE(papers("Q93"), 0);
    }
    w.holdTheFunction();
    clear();
}

// A document window a list's 新增 opens, as the walk drives it from the list whose function the role
// holds and not the document's: the list's key, the key of its 新增 and the rights that key asks
// besides the list's own (a right under the document's function), the window's class, what the
// clerk types there before he saves (what the save said), what the saved document leaves stored,
// how the walk clears it and prepares what it names, and the window's words: the beginning of the
// text of a save done, and of a save refused, or none where the window does not open without the
// list's function (a new document's number is reserved as it opens), the list then saying the
// server's refusal.
struct ListedWindow
{
    const char* list;
    const char* newKey;
    QStringList besides;
    const char* window;
    std::function<QStringList(QWidget&)> saved;
    const char* stored;
    std::function<void(Connection&)> clear, prepare;
    QString done, failed;
    // What 新增 asks is a function of its own whose tables the document is written to: with the
    // list's function taken away the document is still saved.
    bool besidesWrite = false;
};

// A document entry form's key pressed as the clerk presses it: what the window said.
QStringList pressedOnForm(DocumentEntryForm& f, const char* key)
{
    GoingOn answers;
    f.press(QString::fromLatin1(key));
    return answers.said;
}

// What the clerk types into a document entry form before he saves it: header boxes (box, text),
// then cells of its first line (layout key, text); the save, answering what it said.
std::function<QStringList(QWidget&)> typedAndSaved(const QList<std::pair<int, QString>>& boxes,
                                                   const QList<std::pair<const char*, QString>>& cells = {})
{
    return [boxes, cells](QWidget& window) {
        auto& f = static_cast<DocumentEntryForm&>(window);
        for (const auto& [box, text] : boxes)
            typeBox(f, box, text);
        const int row = f.lines().fixedRows();
        for (const auto& [key, text] : cells)
            typeCell(f, row, QString::fromLatin1(key), text);
        return pressedOnForm(f, "bc");
    };
}

// The business section's own documents and what they name, customer C1 and the survey's item 01.
void clearSurveys(Connection& suite)
{
    for (const char* t : {"Xs_ContentmentSub", "Xs_ContentmentMain", "Xs_IdeaBack", "Xs_ContentItem"})
        suite.exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
    suite.exec("DELETE FROM Gy_Customer WHERE CusCode = 'C1'");
}
void prepareSurveys(Connection& suite)
{
    suite.exec("INSERT INTO Gy_Customer (CusCode, CusName) VALUES ('C1', '华光书局')");
    suite.exec("INSERT INTO Xs_ContentItem (ItemCode, ItemName) VALUES ('01', '交货期')");
}

// The delivery notes and what a note names: customer C1 (of department D01 and salesman P91) and
// the goods G91 for sale at 2.5.
void clearDeliveryNotes(Connection& suite)
{
    for (const QString& t : kConsignTables)
        suite.exec(QStringLiteral("DELETE FROM %1").arg(t));
    suite.exec("DELETE FROM Gy_Customer WHERE CusCode = 'C1'");
    suite.exec("DELETE FROM Gy_Material WHERE MNumber = 'G91'");
    suite.exec("DELETE FROM Gy_Person WHERE PersonCode = 'P91'");
}
// The inspection requests and the product P91 they name.
void clearInspections(Connection& suite)
{
    for (const char* t : {"PP_ApplyIOSub", "PP_ApplyIOMain"})
        suite.exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
    suite.exec("DELETE FROM Gy_Material WHERE MNumber = 'P91'");
}
void prepareInspections(Connection& suite)
{
    suite.exec("INSERT INTO Gy_Material (MNumber, MName, model, primaryunitname, isproduce, stopflag) "
               "VALUES ('P91', '画册', '16K', '本', 1, 0)");
}

// The purchase orders and the supplier S91 they name.
void clearPurchaseOrders(Connection& suite)
{
    for (const char* t : {"Cg_OrderFormSub", "Cg_OrderFormMain"})
        suite.exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
    suite.exec("DELETE FROM Gy_Supplier WHERE suppliercode = 'S91'");
}
void preparePurchaseOrders(Connection& suite)
{
    suite.exec("INSERT INTO Gy_Supplier (suppliercode, suppliername) VALUES ('S91', '纸业公司')");
}

// The stock documents and the opening stock, the supplier S91 the receipts name, and the
// initialisation closed again; for the opening documents it is open while they are typed.
void clearReceipts(Connection& suite)
{
    clearListedDocuments(suite);
    clearPurchaseOrders(suite);
}
void prepareOpening(Connection& suite)
{
    preparePurchaseOrders(suite);
    openTheInitialisation(suite);
}

// The row of a stock documents' list whose 新增 opens the window `window`, typed and saved by
// `typed`: the key asks the list's edit right, the document's own; the stock documents and the
// opening stock (`stored` counts the list's) cleared before and after, `prepare` what the
// document names; the window's texts the stock store's, `failed` for a refused save.
ListedWindow stockListRow(const char* list, DocumentListOptions (*options)(), const char* window,
                          std::function<QStringList(QWidget&)> typed, const char* stored,
                          std::function<void(Connection&)> prepare = {}, const QString& failed = kStoreFailed)
{
    return {list,   "xz",          {options().editRight}, window, std::move(typed),
            stored, clearReceipts, std::move(prepare),    kSaved, failed};
}

// A receipt of `quantity` of M1 in warehouse 01 from supplier S91, typed and saved.
std::function<QStringList(QWidget&)> receiptFromS91(const char* quantity)
{
    return typedAndSaved({{3, QStringLiteral("01")}, {4, QStringLiteral("S91")}},
                         {{"001", QStringLiteral("M1")}, {"011", QString::fromLatin1(quantity)}});
}

// The invoice FP501 of 5 of M1 from supplier S91, which a material receipt is taken from, and
// the warehouse's months before the login's (2026-05) closed: the list makes a new receipt only
// in the warehouse's current period.
void invoiceOfS91(Connection& suite)
{
    preparePurchaseOrders(suite);
    addInvoices(suite, {{501, QStringLiteral("M1"), 5, QStringLiteral("S91")}});
    suite.exec("UPDATE Gy_kjrlb SET Kfjzbz = 1 WHERE KjYear = 2026 AND Period < 5");
}
void clearInvoiceOfS91(Connection& suite)
{
    clearReceipts(suite);
    clearSettlements(suite);
    suite.exec("UPDATE Gy_kjrlb SET Kfjzbz = 0");
}

// The row of a stock documents' list whose 新增 window is typed as the walk of its own window
// types the stock kind `kind` (stock_kinds.h).
ListedWindow stockKindRow(const char* list, DocumentListOptions (*options)(), const char* kind, const char* window)
{
    const Kind k = stockKinds().value(QString::fromLatin1(kind));
    return stockListRow(
        list, options, window,
        [k](QWidget& w) {
            auto& f = static_cast<DocumentEntryForm&>(w);
            k.fill(f, f.lines().fixedRows());
            return pressedOnForm(f, "bc");
        },
        k.stored, {}, k.saveFailed);
}

// The notices and the supplier S91 they name.
void clearNotices(Connection& suite)
{
    for (const char* t : {"Cg_PurReciptSub", "Cg_PurReciptMain"})
        suite.exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
    clearPurchaseOrders(suite);
}

void prepareDeliveryNotes(Connection& suite)
{
    suite.exec("INSERT INTO Gy_Person (PersonCode, PersonName) VALUES ('P91', '李四')");
    suite.exec(
        "INSERT INTO Gy_Customer (CusCode, CusName, DeptCode, PersonCode) VALUES ('C1', '华光书局', 'D01', 'P91')");
    suite.exec("INSERT INTO Gy_Material (MNumber, MName, primaryunitname, saleunitname, issale, stopflag, "
               "consultprice) VALUES ('G91', '台历', '本', '本', 1, 0, 2.5)");
}

// The audited work order GD91 of one own step, the cover's printing in department 办公室 (D01),
// the process 印刷 counted in sheets (张) at 0.5 a sheet: what a daily record is made of.
void workOrderSteps(Connection& suite)
{
    suite.exec("INSERT INTO Gy_UnitSet (UnitCode, UnitName) VALUES ('91', '张')");
    suite.exec("INSERT INTO GY_printProcess (ProcessNo, ProcessName, ProcessPrice, ProcessMetering, ProcessSsbm) "
               "VALUES ('91', '印刷', 0.5, '张', 'D01')");
    suite.exec("INSERT INTO YW_printGD (scdh, yjmc, khmc, Checker) VALUES ('GD91', '画册', '客户甲', '主管.王五')");
    suite.exec("INSERT INTO YW_printBJ (scdh, bjname) VALUES ('GD91', '封面')");
    suite.exec("INSERT INTO YW_printGDsubGX (scdh, bjname, jgsx, gxmc, jgbm, dw, jgsl, fhs, sfwf, sfzd) "
               "VALUES ('GD91', '封面', '1', '印刷', '办公室', '张', 1000, 0, '否', '否')");
}
void clearWorkOrderSteps(Connection& suite)
{
    clearReceipts(suite);
    for (const char* t : {"YW_printGDsubGX", "YW_printBJ"})
        suite.exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
    suite.exec("DELETE FROM GY_printProcess WHERE ProcessNo = '91'");
    suite.exec("DELETE FROM Gy_UnitSet WHERE UnitCode = '91'");
}

// The audited inspection request BJ91 of 300 of the product P91 of department D01, which a
// product receipt is taken from.
void inspectedProduct(Connection& suite)
{
    prepareInspections(suite);
    suite.exec("INSERT INTO PP_ApplyIOMain (ApplyIOMainID, BillNum, billcode, billdate, DeptCode, Maker, Checker) "
               "VALUES (91, 'BJ91', '2414', ?, 'D01', '张三', '王五')",
               {QDate(2026, 5, 18)});
    suite.exec("INSERT INTO PP_ApplyIOSub (ApplyIOMainID, ApplyIOSubID, MNumber, BatchNum, planquantity) "
               "VALUES (91, 1, 'P91', '', 300)");
}
void clearInspectedProduct(Connection& suite)
{
    clearReceipts(suite);
    clearInspections(suite);
}

// The audited delivery note FH91 of 4 of the goods G91 to customer C1 from warehouse 01, where
// 10 of them are in stock, which a finished-goods issue is taken from.
void deliveredGoods(Connection& suite)
{
    prepareDeliveryNotes(suite);
    // An issue counts the goods in their sales unit, one to one.
    suite.exec("UPDATE Gy_Material SET saleinvcon1 = 1, saleinvcon2 = 1 WHERE MNumber = 'G91'");
    suite.exec("INSERT INTO Kf_NowQuan (MNumber, WhCode, MArea, BatchNum, PrjCode, GradeCode, AssiUnitCode, EndQuan) "
               "VALUES ('G91', '01', '', '', '', '', '', 10)");
    DeliveryNote n;
    n.ConsignDate = kWorkDay;
    n.cuscode = QStringLiteral("C1");
    n.storagecode = QStringLiteral("01");
    n.lines = {{QStringLiteral("G91"), 4, QString(), 2.5, 10, {}}};
    QCOMPARE(int(SaveDeliveryNote(suite, n, {kClerkLabel, kWorkDay, 4, 2}).kind), int(OwnSaveResult::Done));
    QVERIFY(AuditDeliveryNote(suite, n.id, kClerkLabel, 2).ok());
    suite.exec("UPDATE Xs_ConsignBillMain SET ConsignCode = 'FH91' WHERE ConsignBillMainID = ?", {n.id});
}
void clearDeliveredGoods(Connection& suite)
{
    clearReceipts(suite);
    clearDeliveryNotes(suite);
}

// The document windows the lists open, in the order of the tree.
const QList<ListedWindow>& windowsOfTheLists()
{
    static const QList<ListedWindow> rows {
        {"ywgl_xxddlb",
         "zj",
         {SalesOrderRights::ListNew},
         "qorv::FrmGongDan",
         [](QWidget& window) { return newOrderSaved(static_cast<FrmGongDan&>(window)); },
         "SELECT COUNT(*) FROM YW_xsdd",
         [](Connection& suite) {
             for (const QString& t : orderTables(salesOrderFamily()))
                 suite.exec(QStringLiteral("DELETE FROM %1").arg(t));
         },
         {},
         QStringLiteral("销售单保存完毕! 单号:"),
         {},
         // 新增 asks the work order window's own key, which writes the sales orders it is made from.
         true},
        // A survey of customer C1, its item 01 rated; the window asks the survey's own
        // 客户满意度调查表编辑 for a new one.
        {"ywgl_Cus_ContentList",
         "xz",
         {QStringLiteral("ywgl_Cus_ContentmentEdit")},
         "qorv::ordervale::Xs_Cus_Contentment",
         [](QWidget& window) {
             auto& f = static_cast<DocumentEntryForm&>(window);
             typeBox(f, ordervale::Xs_Cus_Contentment::DateBox, QStringLiteral("2026-05-20"));
             typeBox(f, ordervale::Xs_Cus_Contentment::CustomerBox, QStringLiteral("C1"));
             LineGrid& g = f.lines();
             g.setFocus();
             g.select(g.fixedRows(), g.findColumn(QStringLiteral("003")));
             g.editCell();
             return pressedOnForm(f, "bc");
         },
         "SELECT COUNT(*) FROM Xs_ContentmentMain",
         clearSurveys,
         prepareSurveys,
         QStringLiteral("单据存盘完毕! 单据号:"),
         QStringLiteral("保存过程中出现异常,程序自动恢复保存前状态!")},
        // A feedback of customer C1; the list's 新增 asks the feedback's own 客户意见反馈单编辑.
        {"ywgl_Cus_IdeaBackList",
         "xz",
         {QStringLiteral("ywgl_Cus_IdeaBackEdit")},
         "qorv::ordervale::Xs_Cus_IdeaBack",
         typedAndSaved({{ordervale::Xs_Cus_IdeaBack::DateBox, QStringLiteral("2026-05-20")},
                        {ordervale::Xs_Cus_IdeaBack::CustomerBox, QStringLiteral("C1")},
                        {ordervale::Xs_Cus_IdeaBack::RequestBox, QStringLiteral("colour")}}),
         "SELECT COUNT(*) FROM Xs_IdeaBack",
         clearSurveys,
         prepareSurveys,
         QStringLiteral("单据存盘完毕! 单据号:"),
         QStringLiteral("保存过程中出现异常,程序自动恢复保存前状态!")},
        // A note of 4 of the goods G91 to customer C1.
        {"ywgl_sdbilllist",
         "xz",
         {QStringLiteral("ywgl_fhEDIT")},
         "qorv::ordervale::Xs_C_ConsignBill",
         typedAndSaved({{ordervale::Xs_C_ConsignBill::CustomerBox, QStringLiteral("C1")}},
                       {{"001", QStringLiteral("G91")}, {"005", QStringLiteral("4")}}),
         "SELECT COUNT(*) FROM Xs_ConsignBillMain",
         clearDeliveryNotes,
         prepareDeliveryNotes,
         QStringLiteral("单据存盘完毕! 发货单号:"),
         QStringLiteral("保存过程中出现未知错误,程序自动恢复保存前状态!")},
        // A request of 300 of the product P91; the window asks the request's own 产品报检单编辑.
        {"scgl_cpbjlb",
         "xz",
         {QStringLiteral("scgl_cpbj_edit")},
         "qorv::millvale::WS_SolidProductInput",
         typedAndSaved({}, {{"001", QStringLiteral("P91")}, {"009", QStringLiteral("300")}}),
         "SELECT COUNT(*) FROM PP_ApplyIOMain",
         clearInspections,
         prepareInspections,
         QStringLiteral("单据保存完毕! "),
         QStringLiteral("保存过程中出现异常,程序自动恢复保存前状态!")},
        // A day of the worker 王五 on the cover's printing of the audited work order GD91, 100
        // sheets; the list's 新增 asks its own right.
        {"scgl_scrbcx",
         "xz",
         {millvale::recordListOptions().newRight},
         "qorv::millvale::FrmDayRepot",
         [](QWidget& window) {
             auto& f = static_cast<millvale::FrmDayRepot&>(window);
             f.LrText[0]->setText(QStringLiteral("GD91"));
             f.FillFromWorkOrder();
             // The workers as the picker leaves them.
             f.Lst_Check->addItems({QStringLiteral("王五")});
             f.Lst_Check->selectAll();
             f.LrText[1]->setText(QStringLiteral("王五"));
             const int row = f.WglrGrid->fixedRows();
             f.toggleMark(row);
             f.setCell(row, "005", QStringLiteral("100"));
             GoingOn answers;
             f.runKey(QStringLiteral("bc"));
             return answers.said;
         },
         "SELECT COUNT(*) FROM scgl_WorkRecord",
         clearWorkOrderSteps,
         workOrderSteps,
         QStringLiteral("数据保存完毕!"),
         QStringLiteral("保存出现异常,程序自动恢复保存前状态!")},
        // A purchase order of 10 of M1 at 2.5 from supplier S91; the list's 新增 and the window ask
        // the order's own 采购订单编辑.
        {"Cg_orderlist",
         "xz",
         {QStringLiteral("Cg_orderinput_edit")},
         "qorv::buyvale::Cg_OrderInput",
         typedAndSaved({{buyvale::Cg_OrderInput::SupplierBox, QStringLiteral("S91")}},
                       {{"001", QStringLiteral("M1")}, {"005", QStringLiteral("10")}, {"006", QStringLiteral("2.5")}}),
         "SELECT COUNT(*) FROM Cg_OrderFormMain",
         clearPurchaseOrders,
         preparePurchaseOrders,
         QStringLiteral("单据保存完毕! 单据号:"),
         QStringLiteral("保存过程中出现未知错误,程序自动恢复保存前状态!")},
        // A receipt notice and a return notice of 5 of M1 from supplier S91; the list's 新增 asks
        // the notice's own edit right.
        {"Cg_xllb",
         "xz",
         {QStringLiteral("Cg_sllr_edit")},
         "qorv::buyvale::Cg_NoticeInput",
         typedAndSaved({{4, QStringLiteral("S91")}}, {{"001", QStringLiteral("M1")}, {"006", QStringLiteral("5")}}),
         "SELECT COUNT(*) FROM Cg_PurReciptMain",
         clearNotices,
         preparePurchaseOrders,
         QStringLiteral("单据保存完毕! 单据号:"),
         QStringLiteral("保存过程中出现异常,程序自动恢复保存前状态!")},
        {"Cg_thlb",
         "xz",
         {QStringLiteral("Cg_thlr_edit")},
         "qorv::buyvale::Cg_NoticeInput",
         typedAndSaved({{5, QStringLiteral("S91")}}, {{"001", QStringLiteral("M1")}, {"006", QStringLiteral("5")}}),
         "SELECT COUNT(*) FROM Cg_PurReciptMain",
         clearNotices,
         preparePurchaseOrders,
         QStringLiteral("单据保存完毕! 单据号:"),
         QStringLiteral("保存过程中出现异常,程序自动恢复保存前状态!")},
        // The opening stock, an opening receipt and a consignment receipt of M1 in warehouse 01,
        // the receipts from supplier S91; the lists' 新增 asks the document's own edit right.
        stockListRow(
            "Kf_StartInputList", stockvale::openingStockListOptions, "qorv::stockvale::KF_StartInput",
            typedAndSaved({{1, QStringLiteral("01")}},
                          {{"001", QStringLiteral("M1")}, {"007", QStringLiteral("5")}, {"008", QStringLiteral("2")}}),
            "SELECT COUNT(*) FROM KF_StartMain", prepareOpening),
        stockListRow("Kf_StartStockInList", stockvale::openingReceiptListOptions, "qorv::stockvale::KF_FrmStartStockIn",
                     receiptFromS91("6"), "SELECT COUNT(*) FROM Gy_InOutMain", prepareOpening),
        stockListRow("Kf_ConsignmentList", stockvale::consignmentListOptions, "qorv::stockvale::Kf_Consignment",
                     receiptFromS91("5"), "SELECT COUNT(*) FROM Gy_InOutMain", preparePurchaseOrders),
        // The stock documents the stock lists' 新增 open, each typed as its own window's walk types
        // it; the lists' 新增 asks the document's own edit right.
        stockKindRow("Kf_StockInList", stockvale::stockInListOptions, "purchase receipt", "qorv::KF_FrmStockIn"),
        // A receipt in warehouse 01 (of the class Q9) of 100 of the product P91 taken from the
        // inspection request BJ91.
        {"Kf_ProductInList",
         "xz",
         {stockvale::productInListOptions().editRight},
         "qorv::stockvale::KF_FrmProductIn",
         typedAndSaved({{1, QStringLiteral("01")},
                        {5, QStringLiteral("Q9")},
                        {stockvale::KF_FrmProductIn::RequestBox, QStringLiteral("BJ91")}},
                       {{"007", QStringLiteral("100")}}),
         "SELECT COUNT(*) FROM Gy_InOutMain",
         clearInspectedProduct,
         inspectedProduct,
         kSaved,
         kStoreFailed},
        stockKindRow("Kf_OtherInList", stockvale::otherInListOptions, "other receipt", "qorv::KF_FrmOtherIn"),
        // A material receipt in warehouse 01 taken from the invoice FP501 of 5 of M1 from supplier
        // S91.
        {"Kf_MaterialInList",
         "xz",
         {stockvale::mateInListOptions().editRight},
         "qorv::KF_FrmMateIn",
         typedAndSaved({{3, QStringLiteral("01")}, {0, QStringLiteral("FP501")}}),
         "SELECT COUNT(*) FROM Gy_InOutMain",
         clearInvoiceOfS91,
         invoiceOfS91,
         kSaved,
         kStoreFailed},
        // A request of 2 of M1 from warehouse 01.
        stockListRow("Kf_MRList", stockvale::issueRequestListOptions, "qorv::KF_FrmIssueApply",
                     typedAndSaved({{KF_FrmIssueApply::WarehouseBox, QStringLiteral("01")}},
                                   {{"001", QStringLiteral("M1")}, {"005", QStringLiteral("2")}}),
                     "SELECT COUNT(*) FROM Kf_IssueMain"),
        stockKindRow("Kf_MaterialOutList", stockvale::mateOutListOptions, "material issue", "qorv::KF_FrmMateOut"),
        // An issue of the goods G91 in warehouse 01 taken from the delivery note FH91.
        {"Kf_SellOutList",
         "xz",
         {stockvale::sellOutListOptions().editRight},
         "qorv::KF_FrmSellOut",
         typedAndSaved(
             {{KF_FrmSellOut::NoteBox, QStringLiteral("FH91")}, {KF_FrmSellOut::ClassBox, QStringLiteral("Q9")}}),
         "SELECT COUNT(*) FROM Gy_InOutMain",
         clearDeliveredGoods,
         deliveredGoods,
         kSaved,
         kStoreFailed},
        stockKindRow("Kf_OtherOutList", stockvale::otherOutListOptions, "other issue", "qorv::KF_FrmOtherOut"),
        stockKindRow("Kf_DbbList", stockvale::transferListOptions, "transfer", "qorv::KF_FrmDBD"),
        stockKindRow("Kf_PddList", stockvale::pddListOptions, "count", "qorv::KF_FrmPDD"),
    };
    return rows;
}

// What the list and the window it opens said to a 新增 (its opening among it), and what the
// window said to its save; whether the window opened.
struct SavedFromTheList
{
    QStringList said, saved;
    bool opened = false;
};

// The list's 新增 pressed and the document typed and saved in the window it opens.
SavedFromTheList savedFromTheList(DocumentListWindow& l, const ListedWindow& d)
{
    SavedFromTheList r;
    GoingOn answers([&](QWidget& document) {
        QVERIFY2(document.inherits(d.window), qPrintable(document.objectName()));
        r.opened = true;
        // Typed as the clerk types, into the window he works in.
        document.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&document));
        r.saved = d.saved(document);
    });
    if (QAction* key = l.key(QString::fromLatin1(d.newKey)))
        key->trigger();
    r.said = answers.said;
    return r;
}

// The document window of the list `w.key` (its row of windowsOfTheLists()), driven from the list
// as the tree opens it as his login whose role holds the list and the rights its 新增 asks: the
// document is saved and stored. With the list's function taken away (those rights kept, the list
// left open) the server refuses it: the window says its text for a refused save, or does not
// open and the list says the refusal; nothing is stored.
void documentFromTheList(Walker& w)
{
    const auto row = std::find_if(windowsOfTheLists().cbegin(), windowsOfTheLists().cend(),
                                  [&](const ListedWindow& d) { return w.key == QLatin1String(d.list); });
    QVERIFY2(row != windowsOfTheLists().cend(), qPrintable(w.key));
    const ListedWindow& d = *row;
    const auto afresh = [&] {
        d.clear(w.suite);
        if (d.prepare)
            d.prepare(w.suite);
    };
    afresh();
    w.holdTheFunction(d.besides);
    bool listed = false;
    w.open([&](QWidget& window) {
        if (!window.inherits("qorv::DocumentListWindow"))
            return;
        listed = true;
        auto& l = static_cast<DocumentListWindow&>(window);
        SavedFromTheList r = savedFromTheList(l, d);
        QVERIFY2(r.opened, qPrintable(r.said.join(QLatin1String(" / "))));
        QVERIFY2(r.saved.size() == 1, qPrintable(r.saved.join(QLatin1String(" / "))));
        QVERIFY2(r.saved.first().startsWith(d.done), qPrintable((r.said + r.saved).join(QLatin1String(" / "))));
        QCOMPARE(valueOf(w.suite, d.stored), 1.0);
        afresh();
        if (!w.takeTheFunctionAway(d.besides))
            return;
        r = savedFromTheList(l, d);
        if (d.besidesWrite) {
            QVERIFY2(r.opened && r.saved.size() == 1 && r.saved.first().startsWith(d.done),
                     qPrintable((r.said + r.saved).join(QLatin1String(" / "))));
            QCOMPARE(valueOf(w.suite, d.stored), 1.0);
            afresh();
            return;
        }
        QCOMPARE(r.opened, !d.failed.isEmpty());
        if (r.opened) {
            QVERIFY2(r.saved.size() == 1, qPrintable(r.saved.join(QLatin1String(" / "))));
            QVERIFY2(r.saved.first().startsWith(d.failed), qPrintable(r.saved.first()));
        } else {
            QVERIFY2(r.said.size() == 1, qPrintable(r.said.join(QLatin1String(" / "))));
        }
        QCOMPARE(valueOf(w.suite, d.stored), 0.0);
    });
    QVERIFY2(listed, d.list);
    d.clear(w.suite);
}

// A list's deletes driven (listDeletes()), then the document window its 新增 opens
// (documentFromTheList()).
Drive deletedAndAdded(DocumentListOptions (*options)(), ListedDocument document, const char* stored)
{
    return [options, document, stored](Walker& w) {
        listDeletes(options, document, stored)(w);
        documentFromTheList(w);
    };
}

void clearWorkOrders(Connection& suite)
{
    for (const QString& t : orderTables(workOrderFamily()))
        suite.exec(QStringLiteral("DELETE FROM %1").arg(t));
    suite.exec("DELETE FROM YW_receiveMeony");
}

// workOrderWindowsDriven() on the list as the tree opens it, its dialog's dates emptied so that
// the list reads every work order.
Drive workOrderWindows(const char* addRight)
{
    return [addRight](Walker& w) {
        clearWorkOrders(w.suite);
        w.borrowed = QStringList {QString::fromLatin1(kWorkOrderEditRight)};
        w.holdTheFunction();
        bool listed = false;
        w.open([&](QWidget& window) {
            if (window.inherits("qorv::WorkOrderQueryDialog")) {
                auto& q = static_cast<WorkOrderQueryDialog&>(window);
                q.LrText[0]->clear();
                q.LrText[1]->clear();
            } else if (window.inherits("qorv::WorkOrderList")) {
                listed = true;
                workOrderWindowsDriven(w, static_cast<WorkOrderList&>(window), addRight);
                workOrderQuickAdds(w, static_cast<WorkOrderList&>(window));
            }
        });
        QVERIFY(listed);
        clearWorkOrders(w.suite);
    };
}

// 工单结算: the unpaid rest of an audited work order settled as a discount (优惠结帐) and the
// settlement taken back (优惠恢复) as his login; without the function the server refuses the
// settlement and the work order stays open.
void discountSettled(Walker& w)
{
    const char* const kSettled = "SELECT COUNT(*) FROM YW_printGD WHERE ifJZ = 1";
    const QString number = QStringLiteral("GD93");
    const auto settle = [&](Connection& own) {
        return keyAnswer(std::function<DiscountResult()>(
            [&] { return SettleDiscount(own, number, 100, QStringLiteral("老客户"), QStringLiteral("张三"), 2); }));
    };
    clearListedDocuments(w.suite);
    w.suite.exec("INSERT INTO YW_printGD (scdh, yjmc, Checker, yszj) VALUES ('GD93', '画册', '张三', 100)");
    if (!refusedThenDone(w, settle, kSettled, 0, 1))
        return;
    Connection own = w.ownLogin();
    QVERIFY(UndoDiscount(own, number));
    QCOMPARE(valueOf(w.suite, kSettled), 0.0);
    clearListedDocuments(w.suite);
}

// 现存量: a quantity of current stock corrected in the list, the account set's administrator's
// (the window edits only for him): as his login, his role holding the list, the data layer
// refuses him while he is not the administrator; made the administrator, his correction is
// stored with its trail, with the list and, as the administrator's writes ask no function of his
// role, without it.
void currentStockCorrected(Walker& w)
{
    clearStockDocuments(w.suite);
    StockCorrection c;
    c.nowQuanId = w.suite.scalar("SELECT NowQuanID FROM Kf_NowQuan WHERE MNumber = 'M1'").toLongLong();
    c.operatorCode = QStringLiteral("001");
    c.operatorName = QStringLiteral("仓管.张三");
    const auto correct = [&](double from, double to) {
        Connection own = w.ownLogin();
        c.shown = from;
        c.quantity = to;
        return correctCurrentStock(own, c);
    };
    w.holdTheFunction();
    QCOMPARE(int(correct(10, 8)), int(CorrectionResult::NotManager));
    QCOMPARE(valueOf(w.suite, kStockOfM1), 10.0);
    w.suite.exec("UPDATE Gy_Czygl SET ManagerFlag = 1 WHERE czybm = '001'");
    QCOMPARE(int(correct(10, 8)), int(CorrectionResult::Written));
    QCOMPARE(valueOf(w.suite, kStockOfM1), 8.0);
    const bool server = w.takeTheFunctionAway();
    if (server) {
        QCOMPARE(int(correct(8, 7)), int(CorrectionResult::Written));
        QCOMPARE(valueOf(w.suite, kStockOfM1), 7.0);
    }
    QCOMPARE(valueOf(w.suite, "SELECT COUNT(*) FROM Kf_NowQuanAdjust"), server ? 2.0 : 1.0);
    w.suite.exec("UPDATE Gy_Czygl SET ManagerFlag = 0 WHERE czybm = '001'");
    clearStockDocuments(w.suite);
}

// 核销 and 弃销 of the material receipts' list: the line of an audited purchase receipt written
// off and the write-off cancelled as his login, his role holding the list and the receipts' audit
// right the keys ask; with the list taken away (that right kept, so that the data layer's own
// check lets it on) the server refuses the marks on the audited line: the list says the
// write-off's failure and the line stays open.
void receiptLineWrittenOff(Walker& w)
{
    const char* const kWrittenOff = "SELECT COUNT(*) FROM Gy_InOutSub WHERE BalanceDate IS NOT NULL";
    const QString right = QStringLiteral("Kf_MaterialIn_check");
    clearStockDocuments(w.suite);
    addReceipts(w.suite, {{1, QStringLiteral("M1"), 5}});
    WriteOffRequest req;
    req.roleCode = QStringLiteral("01");
    req.date = QDate(2026, 5, 20);
    const QVector<ReceiptLineKey> line {{1, 1}};
    if (w.takeTheFunctionAway({right})) {
        Connection own = w.ownLogin();
        const WriteOffOutcome r = writeOffReceiptLines(own, line, req);
        QCOMPARE(int(r.kind), int(WriteOffOutcome::Failed));
        QCOMPARE(valueOf(w.suite, kWrittenOff), 0.0);
    }
    w.holdTheFunction({right});
    Connection own = w.ownLogin();
    WriteOffOutcome r = writeOffReceiptLines(own, line, req);
    QCOMPARE(r.message, writeOffDoneText);
    QCOMPARE(valueOf(w.suite, kWrittenOff), 1.0);
    r = cancelReceiptWriteOff(own, line, req);
    QCOMPARE(r.message, writeOffCancelledText);
    QCOMPARE(valueOf(w.suite, kWrittenOff), 0.0);
    clearStockDocuments(w.suite);
}

// 收款 of the work orders' receivables: a receipt of 40 against the audited work order GD93 saved
// and deleted in the receipt window's way (the finance library's rules) as his login; without the
// function the server refuses the receipt and none is stored.
void workOrderReceived(Walker& w)
{
    const char* const kReceipts = "SELECT COUNT(*) FROM YW_receiveMeony WHERE gdh = 'GD93'";
    clearListedDocuments(w.suite);
    w.suite.exec("DELETE FROM YW_receiveMeony");
    w.suite.exec("INSERT INTO YW_printGD (scdh, yjmc, Checker, yszj) VALUES ('GD93', '画册', '张三', 100)");
    const ReceiptRules rules = ledgervale::financeReceiptRules(w.stockFrame());
    const WorkOrderReceiptInput receipt {
        QDate(2026, 5, 22), QStringLiteral("出纳"), {{QStringLiteral("GD93"), QStringLiteral("40"), {}, {}}}};
    QString id;
    const auto receive = [&](Connection& own) {
        return keyAnswer(std::function<WorkOrderReceiptResult()>([&] {
            const WorkOrderReceiptResult r = SaveWorkOrderReceipt(own, receipt, rules);
            id = r.receiptId;
            return r;
        }));
    };
    if (!refusedThenDone(w, receive, kReceipts, 0, 1))
        return;
    Connection own = w.ownLogin();
    QVERIFY(DeleteWorkOrderReceipt(own, QStringLiteral("GD93"), id, rules).ok());
    QCOMPARE(valueOf(w.suite, kReceipts), 0.0);
    w.suite.exec("DELETE FROM YW_receiveMeony");
    clearListedDocuments(w.suite);
}

// 处理 of the notices' lists: an audited notice of the kind `kind` opened for handling and its
// remark amended in the notice's window as his login, his role holding the list; without the
// function the server refuses the amendment, the window says its failed save and the notice is as
// it was.
Drive noticeHandled(const buyvale::NoticeKind& (*kind)())
{
    return [kind](Walker& w) {
        const QString label = QStringLiteral("仓管.张三");
        clearListedDocuments(w.suite);
        const qint64 id = noticeOf(kind)(w.suite);
        QVERIFY(id > 0);
        QVERIFY(buyvale::auditNotice(w.suite, kind(), id, QStringLiteral("主管.张三")).ok());
        const auto amend = [&](Connection& own, const char* remark) {
            std::optional<buyvale::Notice> n = buyvale::loadNotice(own, kind(), id);
            if (!n)
                return buyvale::NoticeOutcome {buyvale::NoticeOutcome::Missing};
            n->remark = QString::fromUtf8(remark);
            return buyvale::saveNotice(own, kind(), *n, label, 2026, true);
        };
        const char* const kRemark = "SELECT COUNT(*) FROM Cg_PurReciptMain WHERE Remark = '加急'";
        if (w.takeTheFunctionAway()) {
            Connection own = w.ownLogin();
            QCOMPARE(amend(own, "加急").message, saveFailedText);
            QCOMPARE(valueOf(w.suite, kRemark), 0.0);
        }
        w.holdTheFunction();
        Connection own = w.ownLogin();
        const buyvale::NoticeOutcome r = amend(own, "加急");
        QVERIFY2(r.ok(), qPrintable(r.message));
        QCOMPARE(valueOf(w.suite, kRemark), 1.0);
        clearListedDocuments(w.suite);
    };
}

// The stock documents and the notices a list's delete counts.
const char* const kStockDocuments = "SELECT COUNT(*) FROM Gy_InOutMain";
const char* const kNotices = "SELECT COUNT(*) FROM Cg_PurReciptMain";

// Reports whose files name tables they only read (their views, their dialogs' searches) or share
// a file with a window that writes them: the check of the map counts those as written.
const char* const kReadTables = "the tables its files name, which the check of the map counts as written";

// The ledgers open a line's document read-only in its kind's window, whose files reach the
// document's store: the check of the map counts its tables as written.
const char* const kReadOnlyDocuments = "the stores of the document windows it opens read-only";

// Every function of the tree, by its key.
const QHash<QString, Listed>& listed()
{
    const Drive card = [](Walker& w) { cardSavedAndDeleted(w); };
    static const QHash<QString, Listed> rows {
        // 公共资料
        {QStringLiteral("Gy_Department"), driven(card)},
        {QStringLiteral("Gy_Person"), driven(card)},
        {QStringLiteral("Gy_Warehouse"), driven(card)},
        {QStringLiteral("Gy_Area"), driven(areaSavedAndDeleted)},
        {QStringLiteral("Gy_Supplier"), driven(card)},
        {QStringLiteral("Gy_TransferCompany"), driven(card)},
        {QStringLiteral("Gy_DiffSort"), driven(card)},
        {QStringLiteral("Gy_baozhuangfs"), driven(card)},
        {QStringLiteral("Gy_printProcessSet"),
         driven(cardOf({{{3, QStringLiteral("1")}, {4, QStringLiteral("张")}}, {"Combo1"}}))},
        {QStringLiteral("Gy_yjzlsz"), driven(cardOf({{}, {"Combo1"}}))},
        {QStringLiteral("Gy_setGGCC"),
         driven(cardOf({{{2, QStringLiteral("100")},
                         {3, QStringLiteral("100")},
                         {5, QStringLiteral("1")},
                         {6, QStringLiteral("200")},
                         {7, QStringLiteral("200")},
                         {8, QStringLiteral("1")}},
                        {"Combo1", "Combo2"}}))},
        {QStringLiteral("Gy_ForeignCurrency"), driven(card)},
        {QStringLiteral("Gy_InOutClass"), driven(card)},
        {QStringLiteral("Gy_Settlement"), driven(card)},
        {QStringLiteral("Gy_PayCon"), driven(card)},
        {QStringLiteral("Gy_TransferWay"), driven(card)},
        {QStringLiteral("Gy_UnitSet"), driven(card)},
        {QStringLiteral("Gy_sendGoodFS"), driven(card)},
        {QStringLiteral("Gy_ProjectSort"), driven(card)},
        // Its edit right is 项目编辑 (Gy_ProjectSort_Edit), under 项目类别设置.
        {QStringLiteral("Gy_project"), driven(cardOf({}, "Gy_ProjectSort_Edit"))},
        {QStringLiteral("Kf_GetMaterial"), driven(card)},
        {QStringLiteral("CWGL_yjkh"),
         driven(cardOf({{{1, QStringLiteral("1")}, {2, QStringLiteral("30")}, {3, QStringLiteral("0.05")}}, {}}))},
        {QStringLiteral("ywgl_B_ContentItem"), driven(card)},
        // 仓库管理
        // 公共资料, the settings
        {QStringLiteral("Gy_httk"),
         driven(settingWritten(
             [](Connection& own) { rootvale::saveContractClauseText(own, QStringLiteral("一、质量要求")); },
             "SELECT COUNT(*) FROM GY_httk", "DELETE FROM GY_httk"))},
        {QStringLiteral("Gy_CodeScheme"),
         driven(settingWritten(
             [](Connection& own) { rootvale::saveCodeScheme(own, QStringLiteral("Gy_Depar"), QStringLiteral("223")); },
             "SELECT COUNT(*) FROM Gy_CodeScheme WHERE ItemCode = 'Gy_Depar' AND codescheme = '223'",
             "UPDATE Gy_CodeScheme SET codescheme = '222' WHERE ItemCode = 'Gy_Depar'"))},
        {QStringLiteral("Gy_BillNumber"),
         driven(settingWritten(
             [](Connection& own) {
                 rootvale::saveNumberingRule(own, QStringLiteral("1104"), {1, QStringLiteral("SL"), 4, 12, 0});
             },
             "SELECT COUNT(*) FROM Gy_BillNumber WHERE BillCode = '1104' AND Profix = 'SL'",
             "UPDATE Gy_BillNumber SET Profix = '' WHERE BillCode = '1104'"))},
        {QStringLiteral("Kf_MateQuanEval"),
         driven(settingWritten(rateBandSaved("0"), "SELECT COUNT(*) FROM KF_StockRate", "DELETE FROM KF_StockRate"))},
        {QStringLiteral("Kf_SuppIssueRate"),
         driven(settingWritten(rateBandSaved("1"), "SELECT COUNT(*) FROM Kf_SuppIssueRate",
                               "DELETE FROM Kf_SuppIssueRate"))},
        {QStringLiteral("Kf_SysDefine"), driven(initialisationEnded)},
        {QStringLiteral("Kf_StockIn"), driven(stockDocument("purchase receipt"))},
        {QStringLiteral("Kf_MaterialOut"), driven(stockDocument("material issue"))},
        {QStringLiteral("Kf_OtherIn"), driven(stockDocument("other receipt"))},
        {QStringLiteral("Kf_OtherOut"), driven(stockDocument("other issue"))},
        {QStringLiteral("Kf_DBD"), driven(stockDocument("transfer"))},
        {QStringLiteral("Kf_PDD"), driven(stockDocument("count"))},
        {QStringLiteral("KF_IssueApply"), driven(issueRequested)},
        {QStringLiteral("Kf_RepariNowQuan"), driven(currentStockRebuilt)},
        {QStringLiteral("Kf_MonthCheck"), driven(monthClosedAndReopened)},
        {QStringLiteral("CWGL_cgfk"), driven(supplierPaid)},
        {QStringLiteral("Kf_StartFinish"), driven(initialisationEnded)},
        {QStringLiteral("Kf_StartChalk"), driven(openingPeriodClosed)},
        {QStringLiteral("Kf_StartInput"), driven(openingStockEntered)},
        {QStringLiteral("Kf_StartStockIn"), driven(storedDocument(openingReceiptPolicy, true, nullptr))},
        {QStringLiteral("Kf_Consignment"), driven(storedDocument(consignmentReceiptPolicy, false, nullptr))},
        {QStringLiteral("Kf_ProductIn"), driven(storedDocument(productReceiptPolicy, false, nullptr))},
        {QStringLiteral("Kf_MaterialIn"), driven(storedDocument(materialReceiptPolicy, false, nullptr))},
        {QStringLiteral("Kf_SellOut"), driven(storedDocument(finishedGoodsIssuePolicy, false, nullptr))},
        {QStringLiteral("Kf_HandBalance"), driven(settledByHand)},
        {QStringLiteral("Kf_AutoBanlance"), driven(settledAutomatically)},
        {QStringLiteral("Kf_BanlanceList"), driven(settlementBillChanged)},
        {QStringLiteral("Kf_SafeAlart"), writesNothing("the stock alerts")},
        {QStringLiteral("Kf_LowerAlart"), writesNothing("the stock alerts")},
        {QStringLiteral("Kf_OverAlart"), writesNothing("the stock alerts")},
        {QStringLiteral("Kf_InOutSum"), writesNothing("a summary")},
        {QStringLiteral("Kf_InOutTypeSum"), writesNothing("a summary")},
        {QStringLiteral("Kf_TransactSum"), writesNothing("a summary")},
        {QStringLiteral("Kf_MaterialSum"), writesNothing("a summary")},
        {QStringLiteral("Kf_BatchSum"), writesNothing("a summary")},
        {QStringLiteral("Kf_InSum"), writesNothing("a summary")},
        {QStringLiteral("Kf_OutSum"), writesNothing("a summary")},
        {QStringLiteral("Kf_MateMrea"), writesNothing("a summary")},
        {QStringLiteral("Kf_MreaMate"), writesNothing("a summary")},
        {QStringLiteral("KF_DayReport"), writesNothing("the daily stock report")},
        {QStringLiteral("Kf_MonthReport"), writesNothing("the monthly stock report")},
        {QStringLiteral("Kf_InOutAssay"), writesNothing("a comparison")},
        // 采购管理
        {QStringLiteral("Cg_sllr"), driven(noticeWritten(buyvale::receiptNoticeKind))},
        {QStringLiteral("Cg_thlr"), driven(noticeWritten(buyvale::returnNoticeKind))},
        // 生产管理
        {QStringLiteral("scgl_cpbjdlr"), driven(inspectionRequested)},
        {QStringLiteral("scgl_scrblr"), driven(dailyRecordSaved)},
        // 系统管理
        {QStringLiteral("OpAcc_QR_Distribute"), writesNothing("the rights held, a query")},
        {QStringLiteral("OpAcc_QR_Role"), writesNothing("a role's rights, a query")},
        {QStringLiteral("Cg_PurTypeSet"), driven(card)},
        {QStringLiteral("Cg_orderinput"), driven(documentOf(purchaseOrderWrites))},
        {QStringLiteral("Cg_orderlist"),
         driven(deletedAndAdded(
             buyvale::orderListOptions,
             headerRow("INSERT INTO Cg_OrderFormMain (OrderFormMainID, OrderFormNum) VALUES (91, 'DD91')",
                       "SELECT OrderFormMainID FROM Cg_OrderFormMain"),
             "SELECT COUNT(*) FROM Cg_OrderFormMain"))},
        {QStringLiteral("Cg_xllb"), driven([](Walker& w) {
             listDeletes(buyvale::goodsInputListOptions, noticeOf(buyvale::receiptNoticeKind), kNotices)(w);
             noticeHandled(buyvale::receiptNoticeKind)(w);
             documentFromTheList(w);
         })},
        {QStringLiteral("Cg_thlb"), driven([](Walker& w) {
             listDeletes(buyvale::goodsOutputListOptions, noticeOf(buyvale::returnNoticeKind), kNotices)(w);
             noticeHandled(buyvale::returnNoticeKind)(w);
             documentFromTheList(w);
         })},
        {QStringLiteral("Cg_slmxb"), writesNothing("a purchase receipts' report", kReadTables)},
        {QStringLiteral("Cg_sltjb"), writesNothing("a purchase receipts' summary", kReadTables)},
        {QStringLiteral("Kf_StartInputList"),
         driven(deletedAndAdded(stockvale::openingStockListOptions, openingStockListed,
                                "SELECT COUNT(*) FROM KF_StartMain"))},
        {QStringLiteral("Kf_StartStockInList"),
         driven(deletedAndAdded(stockvale::openingReceiptListOptions, stockDocumentOf(openingReceiptPolicy, true),
                                kStockDocuments))},
        {QStringLiteral("Kf_ConsignmentList"),
         driven(deletedAndAdded(stockvale::consignmentListOptions, stockDocumentOf(consignmentReceiptPolicy),
                                kStockDocuments))},
        {QStringLiteral("Kf_StockInList"),
         driven(
             deletedAndAdded(stockvale::stockInListOptions, stockDocumentOf(purchaseReceiptPolicy), kStockDocuments))},
        {QStringLiteral("Kf_ProductInList"),
         driven(
             deletedAndAdded(stockvale::productInListOptions, stockDocumentOf(productReceiptPolicy), kStockDocuments))},
        {QStringLiteral("Kf_OtherInList"),
         driven(deletedAndAdded(stockvale::otherInListOptions, stockDocumentOf(otherReceiptPolicy), kStockDocuments))},
        {QStringLiteral("Kf_MaterialInList"), driven([](Walker& w) {
             listDeletes(stockvale::mateInListOptions, stockDocumentOf(materialReceiptPolicy), kStockDocuments)(w);
             receiptLineWrittenOff(w);
             documentFromTheList(w);
         })},
        {QStringLiteral("Kf_MRList"),
         driven(deletedAndAdded(stockvale::issueRequestListOptions, issueRequestListed,
                                "SELECT COUNT(*) FROM Kf_IssueMain"))},
        {QStringLiteral("Kf_MaterialOutList"),
         driven(deletedAndAdded(stockvale::mateOutListOptions, stockDocumentOf(materialIssuePolicy), kStockDocuments))},
        {QStringLiteral("Kf_SellOutList"),
         driven(deletedAndAdded(stockvale::sellOutListOptions, stockDocumentOf(finishedGoodsIssuePolicy),
                                kStockDocuments))},
        {QStringLiteral("Kf_OtherOutList"),
         driven(deletedAndAdded(stockvale::otherOutListOptions, stockDocumentOf(otherIssuePolicy), kStockDocuments))},
        {QStringLiteral("Kf_DbbList"),
         driven(deletedAndAdded(stockvale::transferListOptions, transferListed, "SELECT COUNT(*) FROM KF_MoveMain"))},
        {QStringLiteral("Kf_PddList"),
         driven(deletedAndAdded(stockvale::pddListOptions, countListed, "SELECT COUNT(*) FROM Kf_InventoryMain"))},
        {QStringLiteral("Kf_NowQuan"), driven(currentStockCorrected)},
        {QStringLiteral("Kf_BalanceMateIn"), driven(storedDocument(settlementReceiptPolicy, false, nullptr))},
        {QStringLiteral("Kf_QualityAlart"), writesNothing("the shelf-life alert", kReadTables)},
        {QStringLiteral("Kf_DzjyAssay"), writesNothing("an analysis of slow stock", kReadTables)},
        {QStringLiteral("Kf_AgeAssay"), writesNothing("an analysis of stock age", kReadTables)},
        {QStringLiteral("Kf_StockForecastAssay"), writesNothing("a stock forecast", kReadTables)},
        {QStringLiteral("Kf_SafeQuanAssay"),
         driven(settingWritten(
             [](Connection& own) {
                 stockvale::saveSafeQuantities(own, {{QStringLiteral("M1"), 50}});
             },
             "SELECT COUNT(*) FROM Gy_Material WHERE SafeQuan = 50", "UPDATE Gy_Material SET SafeQuan = 0"))},
        {QStringLiteral("Kf_ProduceSellAssay"), writesNothing("an analysis of product sales", kReadTables)},
        {QStringLiteral("Kf_MthMatePlanAssay"), writesNothing("the trace of a month's material plan", kReadTables)},
        {QStringLiteral("Kf_WaterLedger"),
         writesNothing("the stock journal; the documents it opens are shown read-only", kReadOnlyDocuments)},
        {QStringLiteral("Kf_DeskLedger"),
         writesNothing("a stock ledger; the documents it opens are shown read-only", kReadOnlyDocuments)},
        {QStringLiteral("Kf_BatchLedger"),
         writesNothing("a batch ledger; the documents it opens are shown read-only", kReadOnlyDocuments)},
        {QStringLiteral("Kf_MaterialLedger"),
         writesNothing("a material ledger; the documents it opens are shown read-only", kReadOnlyDocuments)},
        {QStringLiteral("Kf_Collate"), writesNothing("the stock reconciliation", kReadTables)},
        {QStringLiteral("CWGL_gdjs"), driven([](Walker& w) {
             discountSettled(w);
             workOrderReceived(w);
         })},
        {QStringLiteral("CWGL_gdsk"), writesNothing("a statement of work orders' receipts", kReadTables)},
        {QStringLiteral("CWGL_gdskhzb"), writesNothing("a summary of the business", kReadTables)},
        {QStringLiteral("CWGL_wxfkgl"), driven([](Walker& w) {
             outsourcingOrderSettled(w);
             outsourcingOrderPaid(w, OutsourcingDesk::Finance);
         })},
        {QStringLiteral("CWGL_wxfkcx"), writesNothing("a statement of outsourcing payments", kReadTables)},
        {QStringLiteral("CWGL_wxhzb"), writesNothing("a summary of outsourcing payments", kReadTables)},
        {QStringLiteral("CWGL_cgfkcx"), writesNothing("a statement of supplier settlements", kReadTables)},
        {QStringLiteral("CWGL_cgfktj"), writesNothing("a summary of supplier settlements", kReadTables)},
        {QStringLiteral("CWGL_ywyyjkh"), writesNothing("the salesmen's commissions, a report", kReadTables)},
        {QStringLiteral("CWGL_lrfxb"), writesNothing("the profit analysis", kReadTables)},
        {QStringLiteral("Gy_Customer"), driven(documentOf(customerWrites))},
        {QStringLiteral("Gy_CusSortSet"), driven(card)},
        {QStringLiteral("Gy_B_AreaSet"), driven(card)},
        {QStringLiteral("Gy_B_TradeSet"), driven(card)},
        {QStringLiteral("Gy_SupplierSort"), driven(card)},
        {QStringLiteral("Gy_areasort"), driven(card)},
        {QStringLiteral("Gy_Tradesort"), driven(card)},
        {QStringLiteral("Gy_Material"), driven(documentOf(materialWrites))},
        // Its edit right is 物料档案编辑 (Gy_Material_Edit), under 物料档案.
        {QStringLiteral("Gy_MateSort"), driven(cardOf({}, "Gy_Material_Edit"))},
        {QStringLiteral("Gy_MaterialFormula"), driven(formulaLineWritten)},
        {QStringLiteral("Gy_setPaperGD"), driven(namedRowsWritten)},
        {QStringLiteral("Gy_printKZSZ"), driven(namedRowsWritten)},
        {QStringLiteral("ywgl_xxdd"), driven(documentOf(salesOrderWrites))},
        // Its 审核 and 弃审 ask the work order window's rights, which lie under 工单查询.
        {QStringLiteral("ywgl_xxddlb"), driven([](Walker& w) {
             w.borrowed = QStringList {SalesOrderRights::Audit, SalesOrderRights::Unaudit};
             salesOrderChanged(w);
             documentFromTheList(w);
         })},
        {QStringLiteral("ywgl_printGD"), driven(documentOf(workOrderWrites))},
        // 新增 asks 工单管理's own key (ywgl_printGD), which the list does not hold.
        {QStringLiteral("ywgl_gdcx"), driven([](Walker& w) {
             workOrderChanged(WorkOrderListOptions::ordervale)(w);
             workOrderWindows("ywgl_printGD")(w);
         })},
        {QStringLiteral("ywgl_wxgd"), driven(outsourcingOrderWritten)},
        {QStringLiteral("ywgl_wxcx"), driven([](Walker& w) {
             outsourcingOrderChanged(w);
             outsourcingOrderPaid(w, OutsourcingDesk::Business);
         })},
        {QStringLiteral("ywgl_Customer"), driven(documentOf(customerWrites))},
        {QStringLiteral("ywgl_CusSortSet"), driven(card)},
        {QStringLiteral("ywgl_B_AreaSet"), driven(card)},
        {QStringLiteral("ywgl_B_TradeSet"), driven(card)},
        {QStringLiteral("ywgl_Cus_Contentment"), driven(surveyWritten)},
        {QStringLiteral("ywgl_Cus_ContentList"),
         driven(deletedAndAdded(
             ordervale::surveyListOptions,
             headerRow("INSERT INTO Xs_ContentmentMain (ContentmentMainID, InquiryCode) VALUES (91, 'DC91')",
                       "SELECT ContentmentMainID FROM Xs_ContentmentMain"),
             "SELECT COUNT(*) FROM Xs_ContentmentMain"))},
        {QStringLiteral("ywgl_Cus_ContentCount"), writesNothing("the surveys' statistics", kReadTables)},
        {QStringLiteral("ywgl_Cus_IdeaBack"), driven(documentOf(feedbackWrites))},
        {QStringLiteral("ywgl_Cus_IdeaBackList"),
         driven(deletedAndAdded(ordervale::feedbackListOptions,
                                headerRow("INSERT INTO Xs_IdeaBack (IdeaBackID, IdeaBackCode) VALUES (91, 'FK91')",
                                          "SELECT IdeaBackID FROM Xs_IdeaBack"),
                                "SELECT COUNT(*) FROM Xs_IdeaBack"))},
        {QStringLiteral("ywgl_sdbilledit"), driven(documentOf(deliveryNoteWrites))},
        {QStringLiteral("ywgl_sdbilllist"),
         driven(deletedAndAdded(
             ordervale::deliveryNoteListOptions,
             headerRow("INSERT INTO Xs_ConsignBillMain (ConsignBillMainID, ConsignCode) VALUES (91, 'FH91')",
                       "SELECT ConsignBillMainID FROM Xs_ConsignBillMain"),
             "SELECT COUNT(*) FROM Xs_ConsignBillMain"))},
        {QStringLiteral("Xs_Q_QuitWareList"), driven(salesReturnWritten)},
        {QStringLiteral("scgl_scdd"), driven(stepReleased)},
        {QStringLiteral("scgl_scpd"), driven(stepWorked)},
        {QStringLiteral("scgl_xjscgd"), driven([](Walker& w) {
             workOrderChanged(WorkOrderListOptions::millvale)(w);
             workOrderWindows(nullptr)(w);
         })},
        {QStringLiteral("scgl_wxjh"), driven(outsourcedLineChanged)},
        {QStringLiteral("scgl_cpbjlb"),
         driven(deletedAndAdded(millvale::inspectionListOptions, inspectionListed,
                                "SELECT COUNT(*) FROM PP_ApplyIOMain"))},
        {QStringLiteral("scgl_scrbcx"),
         driven(
             deletedAndAdded(millvale::recordListOptions, workRecordListed, "SELECT COUNT(*) FROM scgl_WorkRecord"))},
        {QStringLiteral("scgl_scslhz"), writesNothing("a summary of the produced quantities", kReadTables)},
        {QStringLiteral("scgl_jjtchz"), writesNothing("a summary of piece-work pay", kReadTables)},
        {QStringLiteral("OpAcc_BS_Group"), driven(documentOf(groupWrites))},
        {QStringLiteral("OpAcc_BS_Role"), driven(documentOf(roleWrites))},
        {QStringLiteral("OpAcc_BS_Operator"), driven(documentOf(operatorWrites))},
        // The group rights are the account set's administrator's to save, whatever his role holds.
        {QStringLiteral("OpAcc_RS_Group"), drivenElsewhere("tst_own_login_rights::groupRightsSave")},
        {QStringLiteral("OpAcc_RS_Role"), driven(roleRightsSaved)},
        {QStringLiteral("OPACC_RZXX"), driven(logRowsDeleted)},
        {QStringLiteral("OPACC_ztwh"), writesNothing("starts the console, which works as the administrator's login")},
    };
    return rows;
}

}   // namespace

class TstEveryWriter : public QObject, public test::StockWindowFixture
{
    Q_OBJECT

    struct Walked
    {
        QString classId, key;
    };
    // Every function of the shell's trees with the class identifier of its section's library.
    QList<Walked> walked()
    {
        QList<Walked> keys;
        for (const shell::SectionEntry& s : shell::shellSections())
            for (const TreeKey& k : treeKeysOf(*conn, s.code))
                keys.append({s.classId, k.key});
        return keys;
    }

    Connection ownLogin()
    {
        if (!inst->isPostgres())
            return inst->openAsSuite(db);
        return Connection::open(inst->connectionText(db), account::operatorRoleName(db, QStringLiteral("001")),
                                ownLoginPassword(kPassword), inst->settings());
    }

private slots:
    void initTestCase()
    {
        registerTemplateProcedures();
        loginName = QStringLiteral("仓管.张三");
        openAccountSet(QStringLiteral("DBEVERYWRITER"), [](Connection& c) {
            addCalendar(c, 2026);
            c.exec("UPDATE Gy_AccInformation SET ItemValue = '1' WHERE ItemCode = 'KFInit'");
            c.exec("INSERT INTO Gy_Warehouse (WhCode, WhName) VALUES ('W1', '材料仓'), ('01', '仓库01'), "
                   "('02', '仓库02')");
            c.exec("INSERT INTO Gy_InOutClass (InOutClassCode, InOutClassName) VALUES ('21', '生产领料'), "
                   "('Q9', '其它收发')");
            c.exec("INSERT INTO Gy_Department (DeptCode, DeptName) VALUES ('D01', '办公室')");
            c.exec("INSERT INTO Gy_Material (MNumber, MName, model, primaryunitname, ispurchase, stopflag, ispcgl, "
                   "isbzqgl, IsGrade, IsAssiUnit, planprice, avgpurprice, purinvcon1, purinvcon2, invsortcode, "
                   "speakquan) VALUES ('M1', '铜版纸', 'A4', '张', 1, 0, 0, 0, 0, 0, 0, 1.5, 1, 1, '0101', 100)");
            c.exec("INSERT INTO Gy_Material (MNumber, MName, purinvcon1, purinvcon2, speakquan) "
                   "VALUES ('YF', '运费', 1, 1, 0)");
        });
        addOperator(QStringLiteral("001"), QStringLiteral("张三"), QStringLiteral("01"), QStringLiteral("仓管"));
        conn->exec("UPDATE Gy_Czygl SET ManagerFlag = 0 WHERE czybm = '001'");
        conn->exec("INSERT INTO Gy_Whlimit (czybm, whcode) VALUES ('001', 'W1'), ('001', '01'), ('001', '02')");
        roleHolds({});
        saveOwnLogin(QStringLiteral("001"), QStringLiteral("01"), kPassword);
    }
    void cleanupTestCase() { closeStockWindows(); }

    // Every function the walk reaches has its row, every row a function of the tree; a function
    // that writes nothing is given no table by the map. Those still to be driven are named.
    void everyFunctionListed()
    {
        QStringList unlisted, pendingOnes;
        QSet<QString> reached;
        for (const Walked& w : walked()) {
            reached.insert(w.key);
            if (!listed().contains(w.key))
                unlisted << w.key;
            else if (const Listed& l = listed().value(w.key); l.kind == Listed::Driven && !l.note.isEmpty())
                pendingOnes << w.key + QLatin1String(" (") + listed().value(w.key).note + QLatin1Char(')');
        }
        QVERIFY2(unlisted.isEmpty(), qPrintable(QStringLiteral("not listed: ") + unlisted.join(QLatin1String(", "))));
        QStringList stale;
        for (auto it = listed().cbegin(); it != listed().cend(); ++it) {
            if (!reached.contains(it.key()))
                stale << it.key();
            if (it->kind == Listed::Nothing)
                QVERIFY2(mappedTables(it.key()).isEmpty() == it->mappedFor.isEmpty(),
                         qPrintable(it.key() + QLatin1String(" writes nothing: ")
                                    + (it->mappedFor.isEmpty() ? QStringLiteral("the map gives it tables")
                                                               : QStringLiteral("the map gives it no tables"))));
        }
        QVERIFY2(stale.isEmpty(), qPrintable(QStringLiteral("not in the tree: ") + stale.join(QLatin1String(", "))));
        if (!pendingOnes.isEmpty())
            qInfo("still to be driven as the operator's own login: %s",
                  qPrintable(pendingOnes.join(QLatin1String("; "))));
    }

    void everyWriter_data()
    {
        QTest::addColumn<QString>("classId");
        QTest::addColumn<QString>("key");
        for (const Walked& w : walked())
            if (listed().value(w.key).kind == Listed::Driven)
                QTest::newRow(qPrintable(w.key)) << w.classId << w.key;
    }
    void everyWriter()
    {
        QFETCH(QString, classId);
        QFETCH(QString, key);
        Walker w(
            classId, key, *conn, [this] { return ownLogin(); }, [this](const QStringList& keys) { roleHolds(keys); },
            [this]() -> LibraryFrame& {
                startStockFrame();
                return *frame;
            },
            inst->isPostgres());
        listed().value(key).drive(w);
        frame.reset();
        roleHolds({});
    }
};

QTEST_MAIN(TstEveryWriter)
#include "tst_every_writer.moc"
