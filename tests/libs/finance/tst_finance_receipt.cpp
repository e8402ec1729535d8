// The supplier settlement's purchase receipt window driven as a clerk drives it, on a fresh
// account set: every key of its toolbar in each state, a stored receipt modified and a new one
// typed with the line checks and amounts of the window, neither ever stored by "bc" or F6, header
// boxes left unchecked, give-up, delete, and the audit and unaudit with the refusals of a
// settled, closed or generated receipt.
#include "common/forms/controls/ftextbox.h"
#include "libs/finance/supplier_settlement.h"
#include "platform/db/connection.h"
#include "platform/db/transaction.h"
#include "platform/dialogs/dialog_test.h"
#include "tests/libs/finance/finance_clerk.h"
#include "tests/support/account_set_fixture.h"
#include "tests/support/entry_form.h"
#include "tests/support/installation.h"

#include <QAction>
#include <QApplication>
#include <QRadioButton>
#include <QtTest>

#include <memory>

using namespace qorv;
using namespace qorv::ledgervale;
using test::cell;
using test::typeBox;
using test::typeCell;

namespace {

const QStringList kAllKeys = {"dy", "sz",   "yl",   "xz",    "xg",   "sc",   "zh",   "sh", "bc",
                              "fq", "shsh", "shqs", "first", "prev", "next", "last", "bz", "fh"};
const QStringList kBrowseKeys = {"dy", "sz", "yl", "xz", "xg", "sc", "first", "prev", "next", "last", "bz", "fh"};
const QStringList kEditKeys = {"zh", "sh", "bc", "fq", "bz", "fh"};

// The keys of `all` that are enabled are exactly `on`.
bool onlyEnabled(const DocumentEntryForm& f, const QStringList& on, const QStringList& all = kAllKeys)
{
    for (const QString& k : all) {
        const QAction* a = f.action(k);
        if (!a || a->isEnabled() != on.contains(k)) {
            qWarning("key %s is %s", qPrintable(k), a && a->isEnabled() ? "enabled" : "disabled or missing");
            return false;
        }
    }
    return true;
}

// After a refusal the cell's editor is open again on the refused text: emptied there.
void emptyRefusedEditor(DocumentEntryForm& f)
{
    if (QLineEdit* e = test::cellEditor(f.lines())) {
        e->selectAll();
        QTest::keyClick(e, Qt::Key_Backspace);
    }
}

// `act` says `message` and nothing else.
void answered(const std::function<void()>& act, const QString& message)
{
    TestDialogScript script;
    if (!message.isEmpty())
        script.message(message);
    act();
    QVERIFY2(script.finished(), qPrintable(script.report()));
}

}   // namespace

class TstFinanceReceipt : public QObject, public test::AccountSetFixture
{
    Q_OBJECT

    std::shared_ptr<Connection> conn_;
    std::unique_ptr<LibraryFrame> frame_;

    // A stored blue receipt of warehouse 01 and supplier S1, dated 2031-07-02: M1 due 10,
    // received 8 at 2.5.
    void addReceipt(qint64 id, const QString& checker = QString())
    {
        Transaction tx(*conn_);
        conn_->exec("INSERT INTO Gy_InOutMain (InOutMainID, BillCode, BillNum, WhCode, InOutFlag, RedBlueFlag, "
                    "BillDate, SupplierCode, InOutClassCode, Maker, KFChecker) VALUES (?, '1201', ?, '01', 1, 0, ?, "
                    "'S1', '01', '仓管.张三', ?)",
                    {id, QStringLiteral("RK%1").arg(id), QDate(2031, 7, 2), checker});
        conn_->exec("INSERT INTO Gy_InOutSub (InOutMainID, InOutSubID, MNumber, QuanReceipt, FactReceiptQuan, Price, "
                    "EMoney) VALUES (?, 1, 'M1', 10, 8, 2.5, 20)",
                    {id});
        tx.commit();
    }
    QString stored(qint64 id, const char* column)
    {
        return conn_->scalar(QStringLiteral("SELECT %1 FROM Gy_InOutMain WHERE InOutMainID = ?").arg(column), {id})
            .toString()
            .trimmed();
    }
    int receipts() { return conn_->scalar("SELECT COUNT(*) FROM Gy_InOutMain WHERE BillCode = '1201'").toInt(); }
    std::unique_ptr<FinanceStockIn> openOn(qint64 id)
    {
        return test::openEntryForm<FinanceStockIn>(
            *frame_, 1000, 560,
            {.mode = QStringLiteral("2"), .id = id, .condition = QStringLiteral("1 = 1"), .values = {}});
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(!test::Installation::templateFile().isEmpty(), "the account-set template was not built");
        makeAccountSet(QStringLiteral("DBFINRECEIPT"));
        conn_ = std::make_shared<Connection>(open());
        frame_ = test::financeClerk(conn_, {"Kf_StockIn_edit", "Kf_StockIn_check"});
        Connection& c = *conn_;
        c.exec("INSERT INTO Gy_Warehouse (WhCode, WhName, ishqgl) VALUES ('01', ?, 0)", {QStringLiteral("原料库")});
        c.exec("INSERT INTO Gy_Whlimit (czybm, whcode) VALUES ('901', '01')");
        c.exec("INSERT INTO Gy_Supplier (suppliercode, suppliername) VALUES ('S1', ?)", {QStringLiteral("纸业供应商")});
        c.exec(
            "INSERT INTO Gy_Material (MNumber, MName, model, primaryunitname, ispurchase, stopflag, ispcgl, isbzqgl, "
            "IsGrade, IsAssiUnit, planprice, purinvcon1, purinvcon2) VALUES "
            "('M1', ?, 'A4', ?, 1, 0, 0, 0, 0, 0, 2, 1, 1), ('M4', ?, 'A4', ?, 0, 0, 0, 0, 0, 0, 0, 1, 1)",
            {QStringLiteral("铜版纸"), QStringLiteral("张"), QStringLiteral("废纸"), QStringLiteral("张")});
    }
    void cleanupTestCase()
    {
        frame_.reset();
        conn_.reset();
        inst_.reset();
    }
    void init()
    {
        conn_->exec("DELETE FROM Kf_BalanceRelation");
        conn_->exec("DELETE FROM Gy_InOutSub");
        conn_->exec("DELETE FROM Gy_InOutMain");
    }

    // Browsing a stored receipt: every key of the toolbar is there, the document keys on and
    // the entry keys off. Modify makes the lines editable: the window's line checks and amounts
    // run, "bc" and F6 check the open line and store nothing, the state stays; give-up shows
    // the receipt as stored.
    void modifyChecksAndStoresNothing()
    {
        addReceipt(9201);
        auto f = openOn(9201);
        QCOMPARE(f->operStatus(), QStringLiteral("1"));
        for (const QString& k : kAllKeys)
            QVERIFY2(f->action(k) && f->action(k)->isVisible(), qPrintable(k));
        QVERIFY(onlyEnabled(*f, kBrowseKeys + QStringList {"shsh"}));

        QTest::keyClick(f.get(), Qt::Key_F3);
        QCOMPARE(f->operStatus(), QStringLiteral("3"));
        QVERIFY(onlyEnabled(*f, kEditKeys));
        for (int box : {0, 2, 3})
            QVERIFY2(!f->header().box(box)->Enabled(), qPrintable(QString::number(box)));
        const int row = f->lines().fixedRows();
        typeCell(*f, row, "011", QStringLiteral("4"));
        QCOMPARE(cell(*f, row, "009"), QStringLiteral("10"));
        answered([&] { typeCell(*f, row, "011", QStringLiteral("12")); }, QStringLiteral("实收数量不能大于应收数量!"));
        emptyRefusedEditor(*f);
        typeCell(*f, row, "011", QStringLiteral("10"));   // the due quantity itself passes
        QCOMPARE(cell(*f, row, "009"), QStringLiteral("25"));
        answered([&] { typeCell(*f, row + 1, "001", QStringLiteral("M4")); },
                 QStringLiteral("此物料编码不存在或不具有采购属性!"));
        emptyRefusedEditor(*f);
        typeCell(*f, row + 1, "001", QStringLiteral("M1"));
        QCOMPARE(cell(*f, row + 1, "002"), QStringLiteral("铜版纸"));
        typeCell(*f, row + 1, "011", QStringLiteral("3"));
        typeCell(*f, row + 1, "008", QStringLiteral("1.5"));
        QCOMPARE(cell(*f, row + 1, "009"), QStringLiteral("4.50"));

        answered([&] { QTest::keyClick(f.get(), Qt::Key_F6); }, QString());
        answered([&] { QVERIFY(f->press(QStringLiteral("bc"))); }, QString());
        QCOMPARE(f->operStatus(), QStringLiteral("3"));
        QCOMPARE(conn_->scalar("SELECT COUNT(*) FROM Gy_InOutSub WHERE InOutMainID = 9201").toInt(), 1);
        QCOMPARE(conn_->scalar("SELECT FactReceiptQuan FROM Gy_InOutSub WHERE InOutMainID = 9201").toDouble(), 8.0);

        QTest::keyClick(f.get(), Qt::Key_Q, Qt::ControlModifier);
        QCOMPARE(f->operStatus(), QStringLiteral("1"));
        QCOMPARE(cell(*f, row, "011"), QStringLiteral("8"));
        QCOMPARE(cell(*f, row + 1, "001"), QString());
        QVERIFY(f->close());
    }

    // A new receipt: the maker, class and date filled; a header box is left without a check of
    // what it holds, the lines wait for a warehouse, and nothing typed is ever stored.
    void newReceiptStoresNothing()
    {
        addReceipt(9211);
        auto f = openOn(9211);
        QTest::keyClick(f.get(), Qt::Key_F5);
        QCOMPARE(f->operStatus(), QStringLiteral("2"));
        QVERIFY(onlyEnabled(*f, kEditKeys));
        QCOMPARE(f->documentId(), 0);
        QCOMPARE(f->header().text(11), QStringLiteral("李会计"));
        QCOMPARE(f->header().text(5), QStringLiteral("采购入库"));
        QCOMPARE(f->header().text(1), QStringLiteral("2031-07-03"));
        QCOMPARE(f->header().text(2), QString());
        QVERIFY(f->redOption()->isEnabled());
        answered([&] { typeBox(*f, 4, QStringLiteral("无此供应商")); }, QString());
        QCOMPARE(f->header().text(4), QStringLiteral("无此供应商"));
        answered(
            [&] {
                f->lines().setFocus();
                f->lines().select(f->lines().fixedRows(), f->lines().findColumn("001"));
                QTest::keyClick(&f->lines(), 'M');
            },
            QStringLiteral("请先输入仓库!"));
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(f->header().box(3)->textField()));
        QVERIFY(!test::cellEditor(f->lines()));
        answered([&] { QTest::keyClick(f.get(), Qt::Key_F6); }, QString());
        QCOMPARE(f->operStatus(), QStringLiteral("2"));
        QCOMPARE(receipts(), 1);
        answered([&] { QVERIFY(f->close()); }, QStringLiteral("单据尚未保存,是否退出?"));
        QCOMPARE(receipts(), 1);
    }

    // Delete asks, then takes the receipt with its lines and shows the next one.
    void deleteShowsTheNext()
    {
        addReceipt(9221);
        addReceipt(9222);
        auto f = openOn(9221);
        answered([&] { QTest::keyClick(f.get(), Qt::Key_D, Qt::ControlModifier); },
                 QStringLiteral("请确认是否删除当前单据?"));
        QCOMPARE(conn_->scalar("SELECT COUNT(*) FROM Gy_InOutSub WHERE InOutMainID = 9221").toInt(), 0);
        QCOMPARE(receipts(), 1);
        QCOMPARE(f->documentId(), 9222);
        QVERIFY(f->documentChanged());
        QVERIFY(f->close());
    }

    // The unaudit of a receipt settled against invoices says so before anything else, even
    // when the receipt is also closed; a closed one then says it is closed; an open one is
    // unaudited and audited again. An audited receipt is neither modified nor deleted.
    void unauditRefusals()
    {
        addReceipt(9231, QStringLiteral("财务.李会计"));
        conn_->exec("UPDATE Gy_InOutMain SET CheckFlag = 1 WHERE InOutMainID = 9231");
        conn_->exec("INSERT INTO Kf_BalanceRelation (BalanceMainID, InOutMainID, InOutSubID) VALUES (7, 9231, 1)");
        auto f = openOn(9231);
        QVERIFY(onlyEnabled(*f, kBrowseKeys + QStringList {"shqs"}));
        answered([&] { QVERIFY(f->press(QStringLiteral("shqs"))); }, QStringLiteral("该单据已结算,不能修改或删除!"));
        QCOMPARE(stored(9231, "KFChecker"), QStringLiteral("财务.李会计"));
        conn_->exec("DELETE FROM Kf_BalanceRelation");
        answered([&] { QVERIFY(f->press(QStringLiteral("shqs"))); }, QStringLiteral("该单据已结帐,不能弃审!"));
        conn_->exec("UPDATE Gy_InOutMain SET CheckFlag = 0 WHERE InOutMainID = 9231");
        answered([&] { QVERIFY(f->press(QStringLiteral("xg"))); }, QStringLiteral("该单据已审核确认,不能修改或删除!"));
        QCOMPARE(f->operStatus(), QStringLiteral("1"));
        QVERIFY(f->press(QStringLiteral("shqs")));
        QCOMPARE(stored(9231, "KFChecker"), QString());
        QCOMPARE(f->header().text(12), QString());
        QVERIFY(onlyEnabled(*f, kBrowseKeys + QStringList {"shsh"}));
        QVERIFY(f->press(QStringLiteral("shsh")));
        QCOMPARE(stored(9231, "KFChecker"), QStringLiteral("财务.李会计"));
        QCOMPARE(f->header().text(12), QStringLiteral("李会计"));
        QVERIFY(f->documentChanged());
        QVERIFY(f->close());
    }
};

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    TstFinanceReceipt tc;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&tc, argc, argv);
}

#include "tst_finance_receipt.moc"
