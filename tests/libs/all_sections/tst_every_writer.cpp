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
// listed as writing nothing must have no tables in the map. Functions whose writes are still to
// be driven here are listed with what is left; they are named once per run.
//
// On SQLite there is no login of his own: the writes go through as they always did, and there is
// no server to refuse them.

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QSet>
#include <QTest>

#include <functional>
#include <memory>

#include "common/documents/payment/payment_ledger.h"
#include "common/documents/schedule/daily_record.h"
#include "common/documents/settle/manual_settlement.h"
#include "common/documents/settle/settlement.h"
#include "common/documents/shipping/finished_goods_issue.h"
#include "common/documents/stock/issue_request.h"
#include "common/documents/stock/material_receipt.h"
#include "common/documents/stock/month_close.h"
#include "common/documents/stock/opening_documents.h"
#include "common/documents/stock/product_receipt.h"
#include "common/documents/values/failure_texts.h"
#include "common/forms/controls/ftextbox.h"
#include "common/forms/masterdata/master_data_form.h"
#include "database/account/function_tree.h"
#include "libs/base/code_scheme_save.h"
#include "libs/base/numbering/bill_number_store.h"
#include "libs/base/printparams/contract_clause_store.h"
#include "libs/production/inspection/inspection_request.h"
#include "libs/purchasing/notices/notice_store.h"
#include "libs/warehouse/settings/stock_rate_store.h"
#include "database/account/operator_roles.h"
#include "database/procedures/template_procedures.h"
#include "database/procedures/warehouse_period.h"
#include "database/server/operator_tables.h"
#include "platform/db/connection.h"
#include "platform/db/db_error.h"
#include "platform/db/held_login.h"
#include "platform/dialogs/dialog_test.h"
#include "tests/common/documents/settle/settlement_rows.h"
#include "tests/support/function_walk.h"
#include "tests/support/stock_kinds.h"
#include "tests/support/stock_window_fixture.h"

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
    enum Kind { Nothing, Driven, Pending } kind = Pending;
    QString note;   // what a function that writes nothing shows, or what is left to drive
    Drive drive;
};

Listed writesNothing(const char* shows) { return {Listed::Nothing, QString::fromUtf8(shows), {}}; }
Listed pending(const char* left) { return {Listed::Pending, QString::fromUtf8(left), {}}; }
Listed driven(Drive d) { return {Listed::Driven, {}, std::move(d)}; }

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
    for (const account::FunctionTables& row : account::functionTables())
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

    // His role holds the function: its key and the rights under it.
    void holdTheFunction() { hold_(QStringList {key} + rightsUnder(key)); }
    // The function taken away from his role, the rights under it kept (what the window checks
    // itself lets the clerk press the key; what stays is the server's to refuse). False on
    // SQLite, where nothing refuses.
    bool takeTheFunctionAway()
    {
        if (!server_)
            return false;
        hold_(rightsUnder(key));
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

// A base-data card: a new record saved and deleted through the function's window as his login;
// with the function taken away a new record's save and the stored one's delete are refused, the
// window saying its own texts for them, and the table is as it was.
void cardSavedAndDeleted(MasterDataForm& form, Walker& w, const char* saveLeftOpen)
{
    const MasterDataSettings& s = form.settings();
    const auto add = [&](const QString& code) {
        GoingOn answers;
        form.key(QStringLiteral("zj"))->trigger();
        for (const auto& [box, text] : {std::pair {0, code}, std::pair {1, QStringLiteral("名称") + code}}) {
            QLineEdit* e = form.card.box(box)->textField();
            e->setFocus();
            e->setText(text);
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
void cardSavedAndDeleted(Walker& w, const char* saveLeftOpen = nullptr)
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
            cardSavedAndDeleted(*form, w, saveLeftOpen);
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

// What the server refused `write` with (its SQLSTATE), or nothing: a data layer's routine that
// lets the database's failure through to its window, which says it.
QString refusalOf(const std::function<void()>& write)
{
    try {
        write();
    } catch (const DbError& e) {
        return e.nativeCode();
    }
    return {};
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

// 领料申请单: a request of 2 of M1 from warehouse 01 saved, audited, unaudited and deleted as
// his login; without the function its save is refused with the window's text and nothing stored.
void issueRequested(Walker& w)
{
    const char* const kRequests = "SELECT COUNT(*) FROM Kf_IssueMain";
    const auto request = [] {
        IssueRequest r;
        r.header.warehouse = QStringLiteral("01");
        r.header.date = QDate(2026, 5, 20);
        r.lines = {lineOfM1(2)};
        return r;
    };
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
        const auto document = [] {
            StockDocument d;
            d.header.warehouse = QStringLiteral("01");
            d.header.date = QDate(2026, 5, 20);
            d.header.dept = QStringLiteral("D01");
            d.lines = {lineOfM1(2, 1.5)};
            return d;
        };
        StockContext ctx;
        ctx.operatorName = QStringLiteral("仓管.张三");
        ctx.accYear = 2026;
        ctx.accPeriod = 5;
        ctx.options.KF_Check = 1;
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

// 液体产品报检单: an inspection request of 100 of M1 saved, audited, unaudited and deleted as
// his login; without the function its save is refused by the server (the window says its failed
// save) and nothing stored.
void inspectionRequested(Walker& w)
{
    const char* const kRequests = "SELECT COUNT(*) FROM PP_ApplyIOMain";
    const QString label = QStringLiteral("仓管.张三");
    const auto request = [] {
        millvale::InspectionRequest r;
        r.date = QDate(2026, 5, 20);
        r.deptCode = QStringLiteral("D01");
        millvale::InspectionLine line;
        line.product = QStringLiteral("M1");
        line.planQuantity = 100;
        r.lines = {line};
        return r;
    };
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

// 收料通知单 and 退货通知单: a notice of 5 of M1 from supplier S1 saved, audited, unaudited and
// deleted as his login; without the function the server refuses its save, which says the
// window's text, and nothing is stored.
Drive noticeWritten(const buyvale::NoticeKind& (*kind)())
{
    return [kind](Walker& w) {
        const char* const kNotices = "SELECT COUNT(*) FROM Cg_PurReciptMain";
        const QString label = QStringLiteral("仓管.张三");
        const auto notice = [] {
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
        };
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

// 生产日报录入: a worker's day on an audited work order saved as his login (its work record and
// the work order's labour cost) and its record deleted again; without the function the server
// refuses the save, which the window says as its failed save, and nothing is stored.
void dailyRecordSaved(Walker& w)
{
    const char* const kRecords = "SELECT COUNT(*) FROM scgl_WorkRecord";
    w.suite.exec("INSERT INTO YW_printGD (scdh, yjmc, Checker) VALUES ('GD91', '画册', '张三')");
    const auto record = [] {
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
    };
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

// The lists, ledgers and reports.

// Every function of the tree, by its key.
const QHash<QString, Listed>& listed()
{
    const Drive card = [](Walker& w) { cardSavedAndDeleted(w); };
    // Those still to be driven here, by what is left of them.
    const Listed document = pending("its document's save, delete, audit and unaudit");
    const Listed list = pending("the list's own writes and those of the documents it opens");
    // The stock documents' lists delete, audit and unaudit with the rights of their documents'
    // own function (采购入库单列表 with 采购入库单编辑, Kf_StockIn_edit), which a role holding the
    // list alone does not have.
    const Listed documentsList = pending("its keys, which ask the rights of its documents' own function");
    const Listed settings = pending("its settings' save");
    const Listed cardOfMoreBoxes = pending("a card whose save needs more boxes than code and name typed");
    // Cards whose edit right stands under another function in the tree: the projects' asks
    // 项目编辑 (Gy_ProjectSort_Edit, under 项目类别设置), the material classes' 物料档案编辑
    // (Gy_Material_Edit, under 物料档案).
    const Listed anotherFunctionsRight = pending("the card's save, whose edit right is another function's");
    // The rights windows and the log viewer write through the server's functions, which ask the
    // right themselves (tst_own_login_rights saves each window as the operator's own login).
    const Listed rightsWindow = pending("the rights windows' saves through the server's functions");
    static const QHash<QString, Listed> rows {
        // 公共资料
        {QStringLiteral("Gy_Department"), driven(card)},
        {QStringLiteral("Gy_Person"), driven(card)},
        {QStringLiteral("Gy_Warehouse"), driven(card)},
        {QStringLiteral("Gy_Area"), cardOfMoreBoxes},
        {QStringLiteral("Gy_Supplier"), driven(card)},
        {QStringLiteral("Gy_TransferCompany"), driven(card)},
        {QStringLiteral("Gy_DiffSort"), driven(card)},
        {QStringLiteral("Gy_baozhuangfs"), driven(card)},
        {QStringLiteral("Gy_printProcessSet"), cardOfMoreBoxes},
        {QStringLiteral("Gy_yjzlsz"), cardOfMoreBoxes},
        {QStringLiteral("Gy_setGGCC"), cardOfMoreBoxes},
        {QStringLiteral("Gy_ForeignCurrency"), driven(card)},
        {QStringLiteral("Gy_InOutClass"), driven(card)},
        {QStringLiteral("Gy_Settlement"), driven(card)},
        {QStringLiteral("Gy_PayCon"), driven(card)},
        {QStringLiteral("Gy_TransferWay"), driven(card)},
        {QStringLiteral("Gy_UnitSet"), driven(card)},
        {QStringLiteral("Gy_sendGoodFS"), driven(card)},
        {QStringLiteral("Gy_ProjectSort"), driven(card)},
        {QStringLiteral("Gy_project"), anotherFunctionsRight},
        {QStringLiteral("Kf_GetMaterial"), driven(card)},
        {QStringLiteral("CWGL_yjkh"), cardOfMoreBoxes},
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
        {QStringLiteral("Cg_PurTypeSet"), settings},
        {QStringLiteral("Cg_orderinput"), document},
        {QStringLiteral("Cg_orderlist"), list},
        {QStringLiteral("Cg_xllb"), list},
        {QStringLiteral("Cg_thlb"), list},
        {QStringLiteral("Cg_slmxb"), list},
        {QStringLiteral("Cg_sltjb"), list},
        {QStringLiteral("Kf_StartInputList"), documentsList},
        {QStringLiteral("Kf_StartStockInList"), documentsList},
        {QStringLiteral("Kf_ConsignmentList"), documentsList},
        {QStringLiteral("Kf_StockInList"), documentsList},
        {QStringLiteral("Kf_ProductInList"), documentsList},
        {QStringLiteral("Kf_OtherInList"), documentsList},
        {QStringLiteral("Kf_MaterialInList"), list},
        {QStringLiteral("Kf_MRList"), documentsList},
        {QStringLiteral("Kf_MaterialOutList"), documentsList},
        {QStringLiteral("Kf_SellOutList"), documentsList},
        {QStringLiteral("Kf_OtherOutList"), documentsList},
        {QStringLiteral("Kf_DbbList"), documentsList},
        {QStringLiteral("Kf_PddList"), documentsList},
        {QStringLiteral("Kf_NowQuan"), list},
        {QStringLiteral("Kf_BalanceMateIn"), list},
        {QStringLiteral("Kf_QualityAlart"), list},
        {QStringLiteral("Kf_DzjyAssay"), list},
        {QStringLiteral("Kf_AgeAssay"), list},
        {QStringLiteral("Kf_StockForecastAssay"), list},
        {QStringLiteral("Kf_SafeQuanAssay"), list},
        {QStringLiteral("Kf_ProduceSellAssay"), list},
        {QStringLiteral("Kf_MthMatePlanAssay"), list},
        {QStringLiteral("Kf_WaterLedger"), list},
        {QStringLiteral("Kf_DeskLedger"), list},
        {QStringLiteral("Kf_BatchLedger"), list},
        {QStringLiteral("Kf_MaterialLedger"), list},
        {QStringLiteral("Kf_Collate"), list},
        {QStringLiteral("CWGL_gdjs"), list},
        {QStringLiteral("CWGL_gdsk"), list},
        {QStringLiteral("CWGL_gdskhzb"), list},
        {QStringLiteral("CWGL_wxfkgl"), list},
        {QStringLiteral("CWGL_wxfkcx"), list},
        {QStringLiteral("CWGL_wxhzb"), list},
        {QStringLiteral("CWGL_cgfkcx"), list},
        {QStringLiteral("CWGL_cgfktj"), list},
        {QStringLiteral("CWGL_ywyyjkh"), list},
        {QStringLiteral("CWGL_lrfxb"), list},
        {QStringLiteral("Gy_Customer"), document},
        {QStringLiteral("Gy_CusSortSet"), driven(card)},
        {QStringLiteral("Gy_B_AreaSet"), driven(card)},
        {QStringLiteral("Gy_B_TradeSet"), driven(card)},
        {QStringLiteral("Gy_SupplierSort"), driven(card)},
        {QStringLiteral("Gy_areasort"), driven(card)},
        {QStringLiteral("Gy_Tradesort"), driven(card)},
        {QStringLiteral("Gy_Material"), document},
        {QStringLiteral("Gy_MateSort"), anotherFunctionsRight},
        {QStringLiteral("Gy_MaterialFormula"), settings},
        {QStringLiteral("Gy_setPaperGD"), settings},
        {QStringLiteral("Gy_printKZSZ"), settings},
        {QStringLiteral("ywgl_xxdd"), document},
        {QStringLiteral("ywgl_xxddlb"), list},
        {QStringLiteral("ywgl_printGD"), document},
        {QStringLiteral("ywgl_gdcx"), list},
        {QStringLiteral("ywgl_wxgd"), document},
        {QStringLiteral("ywgl_wxcx"), list},
        {QStringLiteral("ywgl_Customer"), document},
        {QStringLiteral("ywgl_CusSortSet"), driven(card)},
        {QStringLiteral("ywgl_B_AreaSet"), driven(card)},
        {QStringLiteral("ywgl_B_TradeSet"), driven(card)},
        {QStringLiteral("ywgl_Cus_Contentment"), document},
        {QStringLiteral("ywgl_Cus_ContentList"), list},
        {QStringLiteral("ywgl_Cus_ContentCount"), list},
        {QStringLiteral("ywgl_Cus_IdeaBack"), document},
        {QStringLiteral("ywgl_Cus_IdeaBackList"), list},
        {QStringLiteral("ywgl_sdbilledit"), document},
        {QStringLiteral("ywgl_sdbilllist"), list},
        {QStringLiteral("Xs_Q_QuitWareList"), document},
        {QStringLiteral("scgl_scdd"), list},
        {QStringLiteral("scgl_scpd"), list},
        {QStringLiteral("scgl_xjscgd"), list},
        {QStringLiteral("scgl_wxjh"), list},
        {QStringLiteral("scgl_cpbjlb"), list},
        {QStringLiteral("scgl_scrbcx"), list},
        {QStringLiteral("scgl_scslhz"), list},
        {QStringLiteral("scgl_jjtchz"), list},
        {QStringLiteral("OpAcc_BS_Group"), rightsWindow},
        {QStringLiteral("OpAcc_BS_Role"), rightsWindow},
        {QStringLiteral("OpAcc_BS_Operator"), rightsWindow},
        {QStringLiteral("OpAcc_RS_Group"), rightsWindow},
        {QStringLiteral("OpAcc_RS_Role"), rightsWindow},
        {QStringLiteral("OPACC_RZXX"), rightsWindow},
        {QStringLiteral("OPACC_ztwh"), rightsWindow},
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
            else if (listed().value(w.key).kind == Listed::Pending)
                pendingOnes << w.key + QLatin1String(" (") + listed().value(w.key).note + QLatin1Char(')');
        }
        QVERIFY2(unlisted.isEmpty(), qPrintable(QStringLiteral("not listed: ") + unlisted.join(QLatin1String(", "))));
        QStringList stale;
        for (auto it = listed().cbegin(); it != listed().cend(); ++it) {
            if (!reached.contains(it.key()))
                stale << it.key();
            if (it->kind == Listed::Nothing)
                QVERIFY2(mappedTables(it.key()).isEmpty(), qPrintable(it.key() + QLatin1String(" writes nothing")));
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
