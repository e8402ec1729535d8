#pragma once

// What the warehouse library's window tests stand on: the library fixture's account set, opened
// as 张三 (operator 001) in role 01 仓管 with the rights the windows ask and the 2026 calendar,
// warehouses and the operator's share of them, and a Stockvale frame for each test. Header only;
// for tests that link common_docform, Qt6::Widgets and Qt6::Test.
//
//   class TstStockLists : public QObject, public test::StockWindowFixture
//   initTestCase():    QVERIFY(openStockWindows("DBSTOCKLISTS", {"Kf_StockIn_edit"}));
//                      addWarehouses({"01", "02", "09"}, {"01", "02"});   // "09" another's
//                      ... the test's own rows ...; saveLogin("001", "01", "2026-05-20");
//   cleanupTestCase(): closeStockWindows();
//   init():            startStockFrame();   // no stock option set

#include <QAction>
#include <QMenu>
#include <QString>
#include <QTest>

#include <initializer_list>
#include <memory>

#include "common/forms/frame/library_frame.h"
#include "platform/db/connection.h"
#include "platform/dialogs/dialog_test.h"
#include "tests/support/entry_form.h"
#include "tests/support/installation.h"
#include "tests/support/library_fixture.h"

namespace qorv::test {

class StockWindowFixture : public LibraryFixture
{
protected:
    std::unique_ptr<LibraryFrame> frame;

    // The account set `name` as 仓管.张三, role 01 holding `rights`, with the months of 2026
    // unless `calendar` is false. False (the running test failed) when the account-set template
    // was not built.
    [[nodiscard]] bool openStockWindows(const QString& name, std::initializer_list<const char*> rights = {},
                                        bool calendar = true)
    {
        if (Installation::templateFile().isEmpty()) {
            QTest::qFail("the account-set template was not built", __FILE__, __LINE__);
            return false;
        }
        openAccountSetAs(name, QStringLiteral("张三"), QStringLiteral("仓管"));
        for (const char* key : rights)
            Installation::grantRight(*conn, QStringLiteral("01"), QString::fromLatin1(key));
        if (calendar)
            addCalendar(*conn, 2026);
        return true;
    }

    // Warehouse `code` named `name`, one of operator 001's unless `mine` is false.
    void addWarehouse(const QString& code, const QString& name, bool mine = true)
    {
        conn->exec("INSERT INTO Gy_Warehouse (WhCode, WhName) VALUES (?, ?)", {code, name});
        if (mine)
            conn->exec("INSERT INTO Gy_Whlimit (czybm, whcode) VALUES ('001', ?)", {code});
    }
    // Warehouses `codes`, each named "仓库" and its code; operator 001's are those of `mine`.
    void addWarehouses(std::initializer_list<const char*> codes, std::initializer_list<const char*> mine)
    {
        for (const char* wh : codes)
            addWarehouse(QString::fromLatin1(wh), QStringLiteral("仓库") + QString::fromLatin1(wh), false);
        for (const char* wh : mine)
            conn->exec("INSERT INTO Gy_Whlimit (czybm, whcode) VALUES ('001', ?)", {QString::fromLatin1(wh)});
    }

    // The frame dropped, then the account set (cleanupTestCase).
    void closeStockWindows()
    {
        frame.reset();
        closeAccountSet();
    }

    // A new Stockvale frame from the login saved, with no stock option set.
    void startStockFrame() { test::startStockFrame(frame); }

    // Product `code` named `name`, kept by batch, `kind` its flag column ("issale",
    // "isproduce"), once: `loose` of it in stock in warehouse 01 without a batch, `batched`
    // under `batch`.
    void addBatchedProduct(const char* code, const QString& name, const char* kind, double loose, const QString& batch,
                           double batched)
    {
        const QString c = QString::fromLatin1(code);
        if (conn->scalar("SELECT COUNT(*) FROM Gy_Material WHERE MNumber = ?", {c}).toInt() > 0)
            return;
        conn->exec(QStringLiteral("INSERT INTO Gy_Material (MNumber, MName, primaryunitname, %1, stopflag, ispcgl, "
                                  "isbzqgl, IsGrade, IsAssiUnit, planprice) VALUES (?, ?, ?, 1, 0, 1, 0, 0, 0, 0)")
                       .arg(QString::fromLatin1(kind)),
                   {c, name, QStringLiteral("本")});
        conn->exec("INSERT INTO Kf_NowQuan (MNumber, WhCode, MArea, BatchNum, PrjCode, GradeCode, AssiUnitCode, "
                   "EndQuan) VALUES (?, '01', '', '', '', '', '', ?), (?, '01', '', ?, '', '', '', ?)",
                   {c, loose, c, batch, batched});
    }

    // A new document of the stock form `Form` in warehouse 01 (typed into header box
    // `warehouseBox`), `typed` played on its first line (test::typeSteps), then "查询现存量" of
    // that line: what it says, character for character and with the information icon, is `said`.
    // The document is left unsaved.
    template <class Form> void checkCurrentStock(int warehouseBox, const QStringList& typed, const QString& said)
    {
        auto f = test::openEntryForm<Form>(*frame, 1200, 640);
        typeBox(*f, warehouseBox, QStringLiteral("01"));
        const int row = f->lines().fixedRows();
        typeSteps(*f, row, typed);
        {
            TestDialogScript script;
            script.message(said);
            f->lines().select(row, f->lines().findColumn("002"));
            f->stockMenu()->actions().first()->trigger();
            QVERIFY2(script.finished(), qPrintable(script.report()));
            QCOMPARE(script.log().first().text, said);
            QCOMPARE(script.log().first().icon, kIconInformation);
        }
        TestDialogScript closing;
        closing.message(QStringLiteral("单据尚未保存,是否退出?"));
        QVERIFY(f->close());
    }
};

}   // namespace qorv::test
