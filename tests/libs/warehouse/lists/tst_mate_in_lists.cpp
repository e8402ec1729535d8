// The material receipt lists on a fresh account set: the warehouse's list found through its
// dialog (the invoice condition only once the invoice box's check set the tag), a receipt
// deleted with its invoice's marks; the write-off from the selected rows, by material and by
// supplier, through the chooser, marking exactly the chosen purchase receipt lines and taking
// the marks off again; the chooser's marks; the settlement's list, which makes and deletes none.

#include <QApplication>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include "common/forms/frame/library_frame.h"
#include "libs/warehouse/lists/material_receipt_lists.h"
#include "platform/db/connection.h"
#include "platform/db/record_set.h"
#include "platform/db/transaction.h"
#include "platform/dialogs/dialog_test.h"
#include "tests/support/entry_form.h"
#include "tests/support/invoice_rows.h"
#include "tests/support/key_rows.h"
#include "tests/support/screenshots.h"
#include "tests/support/stock_window_fixture.h"

using namespace qorv;
using namespace qorv::stockvale;

using Pairs = QVector<ReceiptLineKey>;

namespace {

// A stock document of `bill` with lines of `materials` (quantity 10, amount 20).
void addDoc(Connection& c, qint64 id, const char* bill, const QString& supplier, const QStringList& materials,
            const QString& invoice = QString(), qint64 invoiceId = 0)
{
    Transaction tx(c);
    c.exec("INSERT INTO Gy_InOutMain (InOutMainID, BillCode, BillNum, WhCode, InOutFlag, BillDate, Maker, KFChecker, "
           "SupplierCode, InvoiceNum, InvoiceID) VALUES (?, ?, ?, '01', 1, ?, ?, '', ?, ?, ?)",
           {id, QString::fromLatin1(bill), QStringLiteral("D%1").arg(id), QDate(2026, 5, 20),
            QStringLiteral("仓管.张三"), supplier, invoice, QString::number(invoiceId)});
    int n = 0;
    for (const QString& m : materials)
        c.exec("INSERT INTO Gy_InOutSub (InOutMainID, InOutSubID, MNumber, FactReceiptQuan, Price, EMoney) "
               "VALUES (?, ?, ?, 10, 2, 20)",
               {id, ++n, m});
    tx.commit();
}

}   // namespace

class TstMateInLists : public QObject, public test::StockWindowFixture
{
    Q_OBJECT

    template <class List, class Query> std::unique_ptr<List> opened()
    {
        auto list = std::make_unique<List>(*frame);
        list->setAttribute(Qt::WA_DeleteOnClose, false);
        auto* query = new Query(*frame, list.get());
        list->setQueryDialog(query);
        list->show();
        query->QdCommand->click();
        if (!QTest::qWaitFor([&] { return !list->Timer1->isActive(); }))
            qWarning("the list did not load");
        list->RefreshList(true);
        list->finishLoad();
        return list;
    }
    Pairs marked()
    {
        Pairs out;
        for (const Row& r : conn->query("SELECT InOutMainID, InOutSubID FROM Gy_InOutSub WHERE BalanceDate IS NOT NULL "
                                        "ORDER BY InOutMainID, InOutSubID"))
            out << ReceiptLineKey {r.toInt64(0), r.toInt64(1)};
        return out;
    }
    static QSet<qint64> listedIds(const DocumentListWindow& l)
    {
        QSet<qint64> ids;
        for (int r = l.CxbbGrid.fixedRows(); r < l.CxbbGrid.rows(); ++r)
            if (const qint64 id = l.rowId(r))
                ids.insert(id);
        return ids;
    }
    // Selects the list rows of receipt `id`.
    static void selectReceipt(DocumentListWindow& l, qint64 id)
    {
        for (int r = l.CxbbGrid.fixedRows(); r < l.CxbbGrid.rows(); ++r)
            l.CxbbGrid.setIsSelected(r, l.rowId(r) == id);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(openStockWindows(QStringLiteral("DBMATEINLISTS"), {"Kf_MaterialIn_edit", "Kf_MaterialIn_check"}));
        Connection& c = *conn;
        addWarehouse(QStringLiteral("01"), QStringLiteral("原料库"));
        c.exec("INSERT INTO Gy_Supplier (suppliercode, suppliername) VALUES ('S1', ?), ('S2', ?)",
               {QStringLiteral("纸业公司"), QStringLiteral("油墨公司")});
        for (const char* m : {"M1", "M2", "M3"})
            c.exec("INSERT INTO Gy_Material (MNumber, MName) VALUES (?, ?)",
                   {QString::fromLatin1(m), QStringLiteral("物料") + QString::fromLatin1(m)});
        test::addInvoice(c, 501, "FP501", "S1", {{"M1", 10, 20}});
        c.exec("UPDATE Cg_InvoiceMain SET BanlanceDate = ?, BanlanPeriod = 5, BanlanKjYear = 2026",
               {QDate(2026, 5, 20)});
        addDoc(c, 11, "1212", "S1", {"M1"}, "FP501", 501);   // material receipts
        addDoc(c, 12, "1212", "S2", {"M3"});
        addDoc(c, 1, "1201", "S1", {"M1", "M2"});   // purchase receipts
        addDoc(c, 2, "1201", "S2", {"M1", "M3"});
        saveLogin(QStringLiteral("001"), QStringLiteral("01"), QStringLiteral("2026-05-20"));
    }
    void cleanupTestCase() { closeStockWindows(); }
    void init()
    {
        startStockFrame();
        conn->exec("UPDATE Gy_InOutSub SET BalanceDate = NULL, BalanceYear = NULL, BalancePeriod = NULL");
    }

    // The write-off of the selected rows' purchase receipt lines: by material the lines of
    // every supplier, by supplier every material; exactly the lines chosen are marked, and the
    // cancellation offers only those and takes the marks off.
    void writeOffFromTheList()
    {
        auto list = opened<KF_FrmMateInCxjg, KF_FrmMateInCxtj>();
        QCOMPARE(listedIds(*list), (QSet<qint64> {11, 12}));
        test::keepShot(*list, QStringLiteral("material_receipt_list"));
        Pairs offered;
        Pairs pick;
        list->choose = [&](const QVector<WriteOffCandidate>& c) {
            offered.clear();
            for (const WriteOffCandidate& w : c)
                offered << w.key;
            return pick;
        };
        selectReceipt(*list, 11);   // material M1 of supplier S1
        pick = {{2, 1}};
        {
            TestDialogScript script;
            script.message(writeOffDoneText);
            list->runKey(QStringLiteral("hx"));
            QVERIFY2(script.finished(), qPrintable(script.report()));
        }
        QCOMPARE(offered, (Pairs {{1, 1}, {2, 1}}));
        QCOMPARE(marked(), (Pairs {{2, 1}}));

        list->Option2->setChecked(true);   // by supplier: S1's lines
        pick = {{1, 2}};
        {
            TestDialogScript script;
            script.message(writeOffDoneText);
            list->runKey(QStringLiteral("hx"));
            QVERIFY2(script.finished(), qPrintable(script.report()));
        }
        QCOMPARE(offered, (Pairs {{1, 1}, {1, 2}}));
        QCOMPARE(marked(), (Pairs {{1, 2}, {2, 1}}));

        selectReceipt(*list, 12);   // supplier S2: its written-off line to cancel
        pick = {{2, 1}};
        {
            TestDialogScript script;
            script.message(writeOffCancelledText);
            list->runKey(QStringLiteral("qx"));
            QVERIFY2(script.finished(), qPrintable(script.report()));
        }
        QCOMPARE(offered, (Pairs {{2, 1}}));
        QCOMPARE(marked(), (Pairs {{1, 2}}));
        pick = {};   // nothing chosen: nothing written, nothing said
        list->runKey(QStringLiteral("hx"));
        QCOMPARE(marked(), (Pairs {{1, 2}}));
    }

    // The chooser: "选定" marks the highlighted rows, a double click toggles one, OK hands back
    // the marked lines, Exit none; the three keys at the right of a row at its foot.
    void chooserMarks()
    {
        const QVector<WriteOffCandidate> offered = writeOffCandidates(*conn, WriteOffBasis::ByMaterial, {"M1"}, false);
        QCOMPARE(offered.size(), 2);
        {
            KF_FrmStockChoice chooser(*frame, offered);
            chooser.show();
            const int first = chooser.vs.fixedRows();
            chooser.vs.setIsSelected(first + 1, true);
            chooser.CmdChoice->click();
            const int mark = chooser.vs.findColumn(QStringLiteral("004"));
            QCOMPARE(chooser.vs.textMatrix(first + 1, mark), QStringLiteral("√"));
            QCOMPARE(chooser.vs.textMatrix(first, mark), QString());
            chooser.vs.setRow(first);
            chooser.toggleCurrent();
            chooser.vs.setRow(first + 1);
            chooser.toggleCurrent();
            test::keepShot(chooser, QStringLiteral("purchase_receipt_chooser"));
            chooser.CmdOK->click();
            QCOMPARE(chooser.chosen(), (Pairs {{1, 1}}));
        }
        KF_FrmStockChoice chooser(*frame, offered);
        chooser.show();
        chooser.vs.setIsSelected(chooser.vs.fixedRows(), true);
        chooser.CmdChoice->click();
        chooser.CmdExit->click();
        QCOMPARE(chooser.chosen(), Pairs {});
        QCOMPARE(test::keyRow(chooser, chooser.CmdOK), (QStringList {"~", "选定(&C)", "确定(&O)", "退出(&E)", "foot"}));
    }

    // The settlement's list shows the same receipts and offers neither new nor delete.
    void settlementList()
    {
        auto list = opened<Balance_KF_MateInList, Balance_KF_MateInQuery>();
        QCOMPARE(listedIds(*list), (QSet<qint64> {11, 12}));
        for (const char* k : {"xz", "sc"})
            QVERIFY(!list->key(QString::fromLatin1(k)) || !list->key(QString::fromLatin1(k))->isVisible());
    }

    // The audit state of both dialogs: a receipt without an auditor, NULL as empty, is not audited.
    void auditStates()
    {
        conn->exec("UPDATE Gy_InOutMain SET KFChecker = ? WHERE InOutMainID = 11", {QStringLiteral("主管.李四")});
        conn->exec("UPDATE Gy_InOutMain SET KFChecker = NULL WHERE InOutMainID = 12");
        const auto check = [&]<class List, class Query>() {
            auto list = opened<List, Query>();
            auto* query = list->template findChild<Query*>();
            QVERIFY(query);
            const std::pair<int, QSet<qint64>> states[] = {{1, {12}}, {2, {11}}, {0, {11, 12}}};
            for (const auto& [option, ids] : states) {
                query->option(option)->setChecked(true);
                query->QdCommand->click();
                QTRY_VERIFY(!list->Timer1->isActive());
                list->RefreshList(true);
                list->finishLoad();
                QCOMPARE(listedIds(*list), ids);
            }
        };
        check.operator()<KF_FrmMateInCxjg, KF_FrmMateInCxtj>();
        check.operator()<Balance_KF_MateInList, Balance_KF_MateInQuery>();
        conn->exec("UPDATE Gy_InOutMain SET KFChecker = ''");
    }

    // The warehouse's list deletes a receipt with its invoice's marks.
    void deleteFromTheList()
    {
        auto list = opened<KF_FrmMateInCxjg, KF_FrmMateInCxtj>();
        QVERIFY(list->selectId(11));
        {
            TestDialogScript script;
            script.message(QStringLiteral("请确认是否删除当前材料入库单?"), kAnswerOk);
            list->runKey(QStringLiteral("sc"));
            QVERIFY2(script.finished(), qPrintable(script.report()));
        }
        QCOMPARE(conn->scalar("SELECT COUNT(*) FROM Gy_InOutMain WHERE InOutMainID = 11").toInt(), 0);
        QVERIFY(conn->scalar("SELECT BanlanceDate FROM Cg_InvoiceMain WHERE InvoiceMainID = 501").isNull());
    }
};

QTEST_MAIN(TstMateInLists)
#include "tst_mate_in_lists.moc"
