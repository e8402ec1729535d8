// What the road tests do as the clerk at the shell: open a function key through a new instance
// of its section library, drive the window it shows and close it; press a toolbar key answering
// its messages; keep each window as a picture, numbered in the order of the road.
#pragma once

#include <QAction>
#include <QApplication>
#include <QDate>
#include <QTest>
#include <QTimer>

#include <functional>
#include <initializer_list>
#include <utility>

#include "common/forms/docform/document_entry_form.h"
#include "common/forms/doclist/document_list_window.h"
#include "common/forms/doclist/query_dialog.h"
#include "platform/dialogs/dialog_test.h"
#include "platform/db/connection.h"
#include "platform/plugins/section_library.h"
#include "tests/support/entry_form.h"
#include "tests/support/installation.h"
#include "tests/support/library_fixture.h"
#include "tests/support/screenshots.h"

namespace qorv::test {

// What a document window says when its save took: the number follows.
inline const QString kSaved = QStringLiteral("单据保存完毕! 单据号:");

// The top-level window `objectName` that is shown; none when none is.
inline QWidget* shownWindow(const QString& objectName)
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == objectName && w->isVisible())
            return w;
    return nullptr;
}

// Triggers the toolbar action `key` of `w` (found by its object name), each message that
// follows answered OK in the order given.
inline void triggerWith(QWidget& w, const char* key, const QStringList& messages)
{
    auto* a = w.findChild<QAction*>(QString::fromLatin1(key));
    QVERIFY2(a, key);
    TestDialogScript script;
    for (const QString& m : messages)
        script.message(m, kAnswerOk);
    a->trigger();
    QVERIFY2(script.finished(), qPrintable(script.report()));
}

// Types the cells of line `row`, each code with its text, in the order given.
inline void typeLine(DocumentEntryForm& f, int row, std::initializer_list<std::pair<const char*, const char*>> cells)
{
    for (const auto& [key, text] : cells)
        typeCell(f, row, key, QString::fromUtf8(text));
}

// Presses the form's key `key`, the messages that follow shown in the order given (none when
// none are given).
inline void pressQuietly(DocumentEntryForm& f, const char* key, const QStringList& messages = {})
{
    TestDialogScript script;
    for (const QString& m : messages)
        script.message(m);
    QVERIFY2(f.press(QString::fromLatin1(key)), key);
    QVERIFY2(script.finished(), qPrintable(script.report()));
}

// Window `w`, opened from a list, made the active one: the list's conditions dialog, hidden,
// would otherwise keep the activation and with it the keys typed.
inline void activated(QWidget& w)
{
    QApplication::setActiveWindow(&w);
    QVERIFY(QTest::qWaitForWindowActive(&w));
}

class RoadWalk : public LibraryFixture
{
protected:
    int shots = 0;
    // The day the road is walked, as the documents show their dates.
    const QString today = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));

    // The road's account set `set` opened as operator "01" `who` of role `role`, granted
    // `rights`, with a calendar of `year`; the test fails when the account-set template was not
    // built.
    void openRoad(const QString& set, const QString& who, const QString& role,
                  std::initializer_list<const char*> rights, int year)
    {
        if (Installation::templateFile().isEmpty())
            QFAIL("the account-set template was not built");
        openAccountSetAs(set, who, role);
        for (const char* key : rights)
            Installation::grantRight(*conn, QStringLiteral("01"), QString::fromLatin1(key));
        addCalendar(*conn, year);
    }

    // The first value of `sql` on the account set.
    QVariant value(const char* sql, const QVariantList& params = {})
    {
        return conn->scalar(QString::fromUtf8(sql), params);
    }

    // The account set's option `item` of `system` set to `value`.
    void setOption(const char* system, const char* item, const char* value)
    {
        conn->exec("DELETE FROM Gy_AccInformation WHERE SystemCode = ? AND ItemCode = ?",
                   {QString::fromLatin1(system), QString::fromLatin1(item)});
        conn->exec("INSERT INTO Gy_AccInformation (SystemCode, ItemCode, ItemValue, DataType) VALUES (?, ?, ?, 0)",
                   {QString::fromLatin1(system), QString::fromLatin1(item), QString::fromLatin1(value)});
    }

    // The raw-material warehouse 01 原料库, kept by storage area and one of operator 001's, with
    // its area A1 一区; the receipt and issue class Q1 其它收发; the grade A named 一等品.
    void addRawMaterialStore()
    {
        Connection& c = *conn;
        c.exec("INSERT INTO Gy_Warehouse (WhCode, WhName, ishqgl) VALUES ('01', ?, 1)", {QStringLiteral("原料库")});
        c.exec("INSERT INTO Gy_Whlimit (czybm, whcode) VALUES ('001', '01')");
        c.exec("INSERT INTO KF_MArea (MArea, MAreaName, WhCode, EndFlag) VALUES ('A1', ?, '01', 1)",
               {QStringLiteral("一区")});
        c.exec("INSERT INTO Gy_InOutClass (InOutClassCode, InOutClassName) VALUES ('Q1', ?)",
               {QStringLiteral("其它收发")});
        c.exec("INSERT INTO qc_grade (gradecode, gradename) VALUES ('A', ?)", {QStringLiteral("一等品")});
    }

    // A material of model A4 in use, without shelf life, plan price 0.
    struct Material
    {
        const char* code;
        const char* name;
        const char* unit;
        int purchased, batch, grade, assiUnit;
    };
    void addMaterial(const Material& m)
    {
        conn->exec("INSERT INTO Gy_Material (MNumber, MName, model, primaryunitname, ispurchase, stopflag, ispcgl, "
                   "isbzqgl, IsGrade, IsAssiUnit, planprice, purinvcon1, purinvcon2) "
                   "VALUES (?, ?, 'A4', ?, ?, 0, ?, 0, ?, ?, 0, 1, 1)",
                   {QString::fromLatin1(m.code), QString::fromUtf8(m.name), QString::fromUtf8(m.unit), m.purchased,
                    m.batch, m.grade, m.assiUnit});
    }

    // The stock of `material` in `warehouse`, over its areas and batches.
    double stockOf(const char* warehouse, const char* material)
    {
        return conn
            ->scalar("SELECT COALESCE(SUM(EndQuan), 0) FROM Kf_NowQuan WHERE MNumber = ? AND WhCode = ?",
                     {QString::fromLatin1(material), QString::fromLatin1(warehouse)})
            .toDouble();
    }

    void shot(QWidget& w, const QString& name)
    {
        keepShot(w, QStringLiteral("%1_%2").arg(++shots, 2, 10, QLatin1Char('0')).arg(name));
    }

    // Saves `f` answering `saveMessages` and audits it: its id (0 when either failed), the
    // auditor 张三 then shown in box `auditorBox`; pictures of it typed and audited.
    qint64 saveAndAudit(DocumentEntryForm& f, const QStringList& saveMessages, int auditorBox, const QString& name)
    {
        shot(f, name + QStringLiteral("_typed"));
        pressWith(f, "bc", saveMessages);
        const qint64 id = f.documentId();
        if (QTest::currentTestFailed() || id == 0)
            return 0;
        if (!f.press(QStringLiteral("shsh")) || f.header().text(auditorBox) != QStringLiteral("张三")) {
            QTest::qFail(qPrintable(name + QStringLiteral(": not audited")), __FILE__, __LINE__);
            return 0;
        }
        shot(f, name + QStringLiteral("_audited"));
        return id;
    }

    // The sales order list opened as the shell opens it, its conditions confirmed as they stand
    // (the login day), the row of order `number` current and pictured; then driven by `clerk`.
    void inSalesOrderList(const QString& number, const std::function<void(DocumentListWindow&)>& clerk)
    {
        openKey(
            kOrdervaleClassId, QStringLiteral("ywgl_xxddlb"), QStringLiteral("frmXSDDCX"), false,
            [&](QWidget& w) {
                auto& l = static_cast<DocumentListWindow&>(w);
                QVERIFY(QTest::qWaitFor([&] { return !l.Timer1->isActive(); }));
                l.finishLoad();
                const int c = l.column(QStringLiteral("001"));
                int row = -1;
                for (int r = l.CxbbGrid.fixedRows(); r < l.CxbbGrid.rows(); ++r)
                    if (l.CxbbGrid.textMatrix(r, c).trimmed() == number)
                        row = r;
                QVERIFY2(row >= 0, qPrintable(number));
                l.CxbbGrid.select(row, 1);
                l.resize(1150, 420);
                shot(l, QStringLiteral("sales_order_list"));
                clerk(l);
            },
            [](TestDialogScript& s) { s.form<QueryDialog>([](QueryDialog& q) { q.QdCommand->click(); }); });
    }

    // Opens `key` of the library `classId` as the shell does. A modal window `window` is driven
    // by `clerk` and closed after it; a modeless one (a list) is found shown, driven and closed.
    // `before` answers what comes modally before the window (a list's conditions).
    void openKey(const QString& classId, const QString& key, const QString& window, bool modal,
                 const std::function<void(QWidget&)>& clerk, const std::function<void(TestDialogScript&)>& before = {})
    {
        SectionCreation created = createSectionLibrary(classId);
        QVERIFY2(created, qPrintable(created.error));
        auto drive = [&](QWidget& w) {
            w.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&w));
            clerk(w);
            w.close();
        };
        TestDialogScript script;
        if (before)
            before(script);
        if (modal)
            script.form(window, drive);
        created.instance->Zxxymk(key);
        QVERIFY2(script.finished(), qPrintable(script.report()));
        if (!modal) {
            QWidget* w = shownWindow(window);
            QVERIFY2(w, qPrintable(window));
            drive(*w);
            QVERIFY(!w->isVisible());
        }
    }

    // An entry form of the document family opened by `key` (modal unless `modal` is false),
    // driven by `clerk`.
    void openForm(const QString& classId, const QString& key, const QString& window,
                  const std::function<void(DocumentEntryForm&)>& clerk, bool modal = true)
    {
        openKey(classId, key, window, modal, [&](QWidget& w) {
            w.resize(1150, 620);
            clerk(static_cast<DocumentEntryForm&>(w));
        });
    }
};

}   // namespace qorv::test
