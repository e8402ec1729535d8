// The print production parameter windows driven as a user drives them, on a
// fresh account set: machine types, packing requirements, product kinds and
// processes share adding, changing, the duplicate refusals and the refusal to
// delete a record in use (one table over the four); then what each window
// adds of its own, and the contract clause text.

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QApplication>
#include <QTest>

#include "common/forms/controls/ftextbox.h"
#include "common/forms/frame/library_frame.h"
#include "common/forms/lookup/lookup_service.h"
#include "common/forms/print/preview_window.h"
#include "libs/base/base_set_settings.h"
#include "libs/base/printparams/frm_bzfs.h"
#include "libs/base/printparams/frm_httk.h"
#include "libs/base/printparams/gy_jgjx.h"
#include "libs/base/printparams/gy_make_process.h"
#include "libs/base/printparams/gy_print_style.h"
#include "libs/base/public_common.h"
#include "platform/db/connection.h"
#include "platform/db/schema.h"
#include "platform/dialogs/dialog_test.h"
#include "platform/print/print_output.h"
#include "tests/support/card_test.h"
#include "tests/support/installation.h"
#include "tests/support/key_presses.h"

#include <functional>
#include <memory>

using namespace qorv;
using namespace qorv::rootvale;

namespace {

const QString kSaved = QStringLiteral("保存完毕!");
const QString kConfirm = QStringLiteral("请确认是否删除当前记录?");

// One list-and-card window of the table below.
struct Member
{
    std::function<MasterDataForm*(LibraryFrame&)> open;
    QString table, codeColumn, nameColumn;
    QString duplicateCode, duplicateName, inUse;
    // What the window needs besides code and name for a save to pass.
    std::function<void(MasterDataForm&)> fillRest;
    // A row elsewhere that refers to the record `code`.
    QString referSql;
};

}   // namespace

Q_DECLARE_METATYPE(Member)

namespace {

void type(MasterDataForm& w, int box, const QString& text) { test::typeInCard(w, box, text); }

// Types code (while its box is open) and name and presses Save.
void save(MasterDataForm& w, const QString& code, const QString& name, const QString& expect)
{
    if (w.card.box(0)->Enabled())
        type(w, 0, code);
    if (w.card.box(1)->Enabled())
        type(w, 1, name);
    test::pressSave(w, expect);
}

void selectCode(MasterDataForm& w, const QString& code)
{
    w.CzxsGrid.select(w.findCodeRow(code), w.CzxsGrid.findColumn(QStringLiteral("001")));
}

void pressDelete(MasterDataForm& w, const QString& code, const QString& expect)
{
    selectCode(w, code);
    TestDialogScript script;
    script.message(kConfirm, kAnswerOk);
    if (!expect.isEmpty())
        script.message(expect);
    w.key("sc")->trigger();
}

QString cell(MasterDataForm& w, const QString& code, const char* col)
{
    return w.CzxsGrid.textMatrix(w.findCodeRow(code), w.CzxsGrid.findColumn(QString::fromLatin1(col)));
}

// The properties the dispatcher hands to the product kinds window.
const BaseSetSettings& kindProperties() { return *findBaseSet(QStringLiteral("Gy_yjzlsz")); }

}   // namespace

class TstPrintParams : public QObject, public test::BaseWindowFixture
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        openRootvale(QStringLiteral("DBPARAM"),
                     {QStringLiteral("Gy_DiffSort"), QStringLiteral("Gy_DiffSort_Edit"),
                      QStringLiteral("Gy_baozhuangfs"), QStringLiteral("Gy_printProcessSet"), QStringLiteral("Gy_httk"),
                      QStringLiteral("Gy_baozhuangEdit"), QStringLiteral("Gy_yjzlsz"), QStringLiteral("Gy_yjxl_Edit"),
                      QStringLiteral("Gy_printProcessSet_Edit"), QStringLiteral("Gy_httkedit")},
                     [](Connection& c) {
                         // Rows elsewhere that name a packing requirement, a
                         // product kind or a process by its code.
                         createTable(c,
                                     Table("T_ParamUse")
                                         .varchar("pack", 20)
                                         .references("GY_baozhuangFS", "InOutClassCode")
                                         .varchar("kind", 20)
                                         .references("Gy_printYJZL", "TransferWayCode")
                                         .varchar("proc", 20)
                                         .references("GY_printProcess", "ProcessNo"));
                         // The work orders' process steps keep a process by its name.
                         c.exec("INSERT INTO Gy_Department (DeptCode, DeptName) VALUES ('01', '印刷车间')");
                         c.exec("INSERT INTO Gy_UnitSet (UnitCode, UnitName) VALUES ('01', '千印')");
                     });
    }
    void cleanupTestCase() { closeRootvale(); }
    void init()
    {
        for (const char* t : {"T_ParamUse", "YW_printGDsubGX", "GY_printProcess", "GY_jiagongjixing", "GY_baozhuangFS",
                              "Gy_printYJZL", "GY_httk"})
            conn->exec(QStringLiteral("DELETE FROM %1").arg(QString::fromLatin1(t)));
    }

    // --- what the four list-and-card windows share -------------------------

    void shared_data()
    {
        QTest::addColumn<Member>("m");
        QTest::newRow("machine types") << Member {
            [](LibraryFrame& f) -> MasterDataForm* { return new GY_jgjx(f); },
            "GY_jiagongjixing",
            "InOutClassCode",
            "InOutClassName",
            QStringLiteral("加工机型编码重复!"),
            QStringLiteral("加工机型名称重复!"),
            QStringLiteral("此加工机型已被使用,不能删除!"),
            {},
            "INSERT INTO GY_printProcess (ProcessNo, ProcessName, ProcessJgjx) VALUES ('P9', 'X', ?)"};
        QTest::newRow("packing") << Member {[](LibraryFrame& f) -> MasterDataForm* { return new frmBZFS(f); },
                                            "GY_baozhuangFS",
                                            "InOutClassCode",
                                            "InOutClassName",
                                            QStringLiteral("包装要求编码重复!"),
                                            QStringLiteral("包装要求重复!"),
                                            QStringLiteral("此包装要求已被使用,不能删除!"),
                                            {},
                                            "INSERT INTO T_ParamUse (pack) VALUES (?)"};
        QTest::newRow("product kinds") << Member {
            [](LibraryFrame& f) -> MasterDataForm* { return new GY_printStyle(f, kindProperties()); },
            "Gy_printYJZL",
            "TransferWayCode",
            "TransferWayName",
            QStringLiteral("印件编码重复!"),
            QStringLiteral("印件名称重复!"),
            QStringLiteral("该印件已被使用,不能删除!"),
            [](MasterDataForm& w) { static_cast<GY_printStyle&>(w).Combo1->setCurrentIndex(1); },
            "INSERT INTO T_ParamUse (kind) VALUES (?)"};
        QTest::newRow("processes") << Member {[](LibraryFrame& f) -> MasterDataForm* { return new GY_makeProcess(f); },
                                              "GY_printProcess",
                                              "ProcessNo",
                                              "ProcessName",
                                              QStringLiteral("工序编码重复!"),
                                              QStringLiteral("工序名称重复!"),
                                              QStringLiteral("该编码已被使用,不能删除!"),
                                              [](MasterDataForm& w) {
                                                  static_cast<GY_makeProcess&>(w).Combo1->setCurrentIndex(1);
                                                  type(w, 3, "2.5");
                                                  w.card.setText(4, QStringLiteral("千印"));   // as its lookup puts it
                                              },
                                              "INSERT INTO T_ParamUse (proc) VALUES (?)"};
    }
    void shared()
    {
        QFETCH(Member, m);
        std::unique_ptr<MasterDataForm> w(m.open(*frame));
        w->show();
        const QString countSql = QStringLiteral("SELECT COUNT(*) FROM %1").arg(m.table);
        QCOMPARE(w->labHJ->text(), QStringLiteral(" "));   // an empty table

        // Adding: blanks around code and name are dropped; the card is
        // cleared for the next record and the list is sorted by code.
        w->key("zj")->trigger();
        QCOMPARE(w->editMode(), 1);
        QVERIFY(!w->key("zj")->isEnabled() && w->key("fh")->isEnabled());
        for (const auto& [code, name] :
             {std::pair {" B2 ", QStringLiteral("  乙  ")}, std::pair {"A1", QStringLiteral("甲")}}) {
            if (m.fillRest)
                m.fillRest(*w);
            save(*w, code, name, kSaved);
        }
        QCOMPARE(w->editMode(), 1);
        QCOMPARE(w->card.text(0), QString());
        QCOMPARE(count(countSql), 2);
        QCOMPARE(
            conn->scalar(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = 'B2'").arg(m.nameColumn, m.table, m.codeColumn))
                .toString(),
            QStringLiteral("乙"));
        QVERIFY(w->findCodeRow("A1") < w->findCodeRow("B2"));
        QCOMPARE(w->CzxsGrid.row(), w->findCodeRow("A1"));
        QCOMPARE(cell(*w, "B2", "002"), QStringLiteral("乙"));
        // Only the processes recount after an add; the others count when the list is read.
        QCOMPARE(w->labHJ->text(),
                 m.table == QLatin1String("GY_printProcess") ? QStringLiteral("共有记录: 2 条") : QStringLiteral(" "));

        // Duplicates, also with blanks around them, are refused before anything is written.
        for (const auto& [code, name, message] :
             {std::tuple {QStringLiteral(" A1 "), QStringLiteral("丙"), m.duplicateCode},
              std::tuple {QStringLiteral("C3"), QStringLiteral(" 甲"), m.duplicateName}}) {
            if (m.fillRest)
                m.fillRest(*w);
            save(*w, code, name, message);
            QCOMPARE(count(countSql), 2);
        }
        w->QxCommand->click();
        QCOMPARE(w->editMode(), 0);

        // Changing: the code stays; its own name passes, another's does not.
        selectCode(*w, "B2");
        w->key("xg")->trigger();
        QCOMPARE(w->editMode(), 2);
        QVERIFY(!w->card.box(0)->Enabled());
        QCOMPARE(w->card.text(1), QStringLiteral("乙"));
        save(*w, {}, QStringLiteral("甲"), m.duplicateName);
        QCOMPARE(w->editMode(), 2);
        save(*w, {}, QStringLiteral("乙"), {});
        QCOMPARE(w->editMode(), 0);
        selectCode(*w, "B2");
        w->key("xg")->trigger();
        save(*w, {}, QStringLiteral("乙二"), {});
        QCOMPARE(
            conn->scalar(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = 'B2'").arg(m.nameColumn, m.table, m.codeColumn))
                .toString(),
            QStringLiteral("乙二"));
        QCOMPARE(cell(*w, "B2", "002"), QStringLiteral("乙二"));

        // A record others refer to can still be renamed, but stays when deleted; once free it goes.
        conn->exec(m.referSql, {QStringLiteral("A1")});
        selectCode(*w, "A1");
        w->key("xg")->trigger();
        save(*w, {}, QStringLiteral("甲二"), {});
        QCOMPARE(cell(*w, "A1", "002"), QStringLiteral("甲二"));
        pressDelete(*w, "A1", m.inUse);
        QCOMPARE(count(countSql + QStringLiteral(" WHERE %1 = 'A1'").arg(m.codeColumn)), 1);
        QVERIFY(w->findCodeRow("A1") >= 0);
        conn->exec("DELETE FROM T_ParamUse");
        conn->exec("DELETE FROM GY_printProcess WHERE ProcessNo = 'P9'");
        pressDelete(*w, "A1", {});
        QCOMPARE(count(countSql + QStringLiteral(" WHERE %1 = 'A1'").arg(m.codeColumn)), 0);
        QCOMPARE(w->findCodeRow("A1"), -1);
    }

    // Without the edit right, adding and deleting are refused with the
    // message; a record opens by double-click with Save disabled.
    void withoutRight()
    {
        conn->exec("INSERT INTO GY_jiagongjixing (InOutClassCode, InOutClassName) VALUES ('01', '四色机')");
        conn->exec("DELETE FROM Sys_RoleFunction WHERE FunctionCode = 'Gy_DiffSort_Edit'");
        const QString refused = QStringLiteral("没有此功能的操作权限,请与管理员联系!   ");
        {
            GY_jgjx w(*frame);
            {
                TestDialogScript script;
                script.message(refused);
                w.key("zj")->trigger();
            }
            QCOMPARE(w.editMode(), 0);
            {
                TestDialogScript script;
                script.message(refused);
                selectCode(w, "01");
                w.key("sc")->trigger();
            }
            w.key("xg")->trigger();
            QCOMPARE(w.editMode(), 2);
            QCOMPARE(w.card.text(1), QStringLiteral("四色机"));
            QVERIFY(!w.BcCommand->isEnabled());
        }
        test::Installation::grantRight(*conn, QStringLiteral("01"), QStringLiteral("Gy_DiffSort_Edit"));
        QCOMPARE(count("SELECT COUNT(*) FROM GY_jiagongjixing"), 1);
    }

    // A stored check on the name box runs when machine types are saved and
    // is passed over by the packing requirements.
    void boxChecksOnSave_data()
    {
        QTest::addColumn<QString>("group");
        QTest::addColumn<bool>("checked");
        QTest::newRow("machine types") << "Gy_jiagongjixing" << true;
        QTest::newRow("packing") << "Gy_baozhuangfangshi" << false;
    }
    void boxChecksOnSave()
    {
        QFETCH(QString, group);
        QFETCH(bool, checked);
        conn->exec("UPDATE Xt_text_input SET judge_type = 1, Judge_Time = 2, error_message = ?, judge_base = ? "
                   "WHERE Text_Group_Code = ? AND text_index = 1",
                   {QStringLiteral("名称不在部门中!"),
                    QStringLiteral("SELECT DeptName FROM Gy_Department WHERE DeptName = @"), group});
        {
            std::unique_ptr<MasterDataForm> w(checked ? static_cast<MasterDataForm*>(new GY_jgjx(*frame))
                                                      : new frmBZFS(*frame));
            w->key("zj")->trigger();
            save(*w, "01", QStringLiteral("胶装"), checked ? QStringLiteral("名称不在部门中!") : kSaved);
            if (checked)   // a value the check finds passes
                save(*w, "01", QStringLiteral("印刷车间"), kSaved);
        }
        conn->exec("UPDATE Xt_text_input SET judge_type = 0, Judge_Time = 2, error_message = NULL, judge_base = NULL "
                   "WHERE Text_Group_Code = ? AND text_index = 1",
                   {group});
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM %1").arg(checked ? "GY_jiagongjixing" : "GY_baozhuangFS")),
                 1);
    }

    // Opening a machine type that a process runs on: the probe (a trial
    // delete, rolled back) leaves the flag options disabled and the row there.
    void inUseProbe()
    {
        conn->exec("INSERT INTO GY_jiagongjixing (InOutClassCode, InOutClassName) VALUES ('01', '四色机')");
        conn->exec("INSERT INTO GY_jiagongjixing (InOutClassCode, InOutClassName) VALUES ('02', '切纸机')");
        conn->exec("INSERT INTO GY_printProcess (ProcessNo, ProcessName, ProcessJgjx) VALUES ('P1', '印刷', '01')");
        GY_jgjx w(*frame);
        QVERIFY(w.Option1->isChecked() && !w.Frame2->isVisible());
        selectCode(w, "01");
        w.key("xg")->trigger();
        QVERIFY(!w.Option1->isEnabled() && !w.Option2->isEnabled());
        w.QxCommand->click();
        selectCode(w, "02");
        w.key("xg")->trigger();
        QVERIFY(w.Option1->isEnabled() && w.Option2->isEnabled());
        QCOMPARE(count("SELECT COUNT(*) FROM GY_jiagongjixing"), 2);
        // A row deleted meanwhile cannot be opened.
        w.QxCommand->click();
        conn->exec("DELETE FROM GY_jiagongjixing WHERE InOutClassCode = '02'");
        selectCode(w, "02");
        {
            TestDialogScript script;
            script.message(QStringLiteral("该记录已经被删除,请刷新当前数据!"));
            w.key("xg")->trigger();
        }
        QCOMPARE(w.editMode(), 0);
    }

    // --- product kinds -------------------------------------------------------

    // Captions from the subject word; the required boxes come before the
    // major class, which is stored as the chosen item.
    void productKinds()
    {
        GY_printStyle w(*frame, kindProperties());
        w.show();
        QCOMPARE(w.card.label(0)->text(), QStringLiteral("印件编码:"));
        QCOMPARE(w.card.label(1)->text(), QStringLiteral("印件名称:"));
        QVERIFY(!w.Frame1->isEnabled());
        w.key("zj")->trigger();
        save(w, "01", QString(), QStringLiteral("印件名称不能为空!"));
        save(w, "01", QStringLiteral("画册"), QStringLiteral("印件大类不能为空!"));
        // Typing into the class box changes nothing.
        w.Combo1->setFocus();
        QTest::keyClicks(w.Combo1, "abc");
        QCOMPARE(w.Combo1->currentText(), QString());
        w.Combo1->setCurrentIndex(1);
        type(w, 2, QStringLiteral("  铜版纸  "));
        save(w, "01", QStringLiteral("画册"), kSaved);
        QCOMPARE(count("SELECT COUNT(*) FROM Gy_printYJZL"), 1);
        RecordSet rs = conn->query("SELECT * FROM Gy_printYJZL");
        QCOMPARE(rs.first().string("printStyle"), QStringLiteral("包装类"));
        QCOMPARE(rs.first().string("beizhu"), QStringLiteral("铜版纸"));
        test::shot(w, "product-kinds");
        QCOMPARE(cell(w, "01", "003"), QStringLiteral("包装类"));
        QCOMPARE(w.Combo1->currentText(), QString());   // the next entry starts without a class
        save(w, "02", QStringLiteral("信封"), QStringLiteral("印件大类不能为空!"));

        // A class that is none of the four shows and is kept.
        conn->exec("UPDATE Gy_printYJZL SET printStyle = '旧类' WHERE TransferWayCode = '01'");
        w.QxCommand->click();
        QCOMPARE(w.card.text(1), QString());   // cancel empties the card ...
        QVERIFY(w.Frame1->isEnabled());        // ... which stays open
        selectCode(w, "01");
        w.key("xg")->trigger();
        QCOMPARE(w.Combo1->currentText(), QStringLiteral("旧类"));
        save(w, {}, QStringLiteral("画册二"), {});
        QCOMPARE(conn->scalar("SELECT printStyle FROM Gy_printYJZL WHERE TransferWayCode = '01'").toString(),
                 QStringLiteral("旧类"));

        // In browse state Save changes the kind whose code the card holds;
        // a code no row has is reported and nothing is written.
        QCOMPARE(w.editMode(), 0);
        w.QxCommand->click();
        QVERIFY(w.card.box(0)->Enabled());
        w.Combo1->setCurrentIndex(2);
        save(w, "01", QStringLiteral("画册三"), {});
        QCOMPARE(conn->scalar("SELECT TransferWayName FROM Gy_printYJZL WHERE TransferWayCode = '01'").toString(),
                 QStringLiteral("画册三"));
        w.Combo1->setCurrentIndex(2);
        save(w, "09", QStringLiteral("海报"), QStringLiteral("该记录已经被删除,请刷新当前数据!"));
        QCOMPARE(count("SELECT COUNT(*) FROM Gy_printYJZL"), 1);
    }

    // The class box takes no typing, but Tab and Shift+Tab move on from it as from every other
    // control: the keys 保存 and 取消 after it are reached by Tab, and Shift+Tab leaves it.
    void classBoxPassesTab_data()
    {
        QTest::addColumn<bool>("kinds");
        QTest::newRow("product kinds") << true;
        QTest::newRow("processes") << false;
    }
    void classBoxPassesTab()
    {
        QFETCH(bool, kinds);
        std::unique_ptr<MasterDataForm> w;
        QComboBox* combo = nullptr;
        if (kinds) {
            auto* k = new GY_printStyle(*frame, kindProperties());
            combo = k->Combo1;
            w.reset(k);
        } else {
            auto* p = new GY_makeProcess(*frame);
            combo = p->Combo1;
            w.reset(p);
        }
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        w->activateWindow();
        w->key("zj")->trigger();
        combo->setFocus();
        test::settleFocus();
        const QString start = test::focusName();
        const QStringList tab = test::tabRun(false);
        QVERIFY2(tab.size() > 2 && tab.last() == start, qPrintable(tab.join(QStringLiteral(" > "))));
        QVERIFY2(tab.contains(QStringLiteral("BcCommand")) && tab.contains(QStringLiteral("QxCommand")),
                 qPrintable(tab.join(QStringLiteral(" > "))));
        combo->setFocus();
        test::settleFocus();
        QVERIFY(test::press(Qt::Key_Tab, Qt::ShiftModifier) != start);
        combo->setFocus();
        test::settleFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(combo->currentText(), QString());   // Tab typed nothing into it
    }

    // Table and column names from the opener reach statements only as plain identifiers.
    void productKindNamesChecked()
    {
        BaseSetSettings p = kindProperties();
        p.str_TableName = QStringLiteral("Gy_printYJZL; DELETE FROM GY_httk");
        QVERIFY_THROWS_EXCEPTION(LayoutError, GY_printStyle(*frame, p));
    }

    // Each key opens its window modally through the library's dispatcher,
    // which logs the entry and the end; product kinds get the row's properties.
    void byKey_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("window");
        QTest::newRow("machine types") << "Gy_DiffSort"
                                       << "qorv::rootvale::GY_jgjx";
        QTest::newRow("packing") << "Gy_baozhuangfs"
                                 << "qorv::rootvale::frmBZFS";
        QTest::newRow("product kinds") << "Gy_yjzlsz"
                                       << "qorv::rootvale::GY_printStyle";
        QTest::newRow("processes") << "Gy_printProcessSet"
                                   << "qorv::rootvale::GY_makeProcess";
        QTest::newRow("contract clauses") << "Gy_httk"
                                          << "qorv::rootvale::frmHTTK";
    }
    void byKey()
    {
        QFETCH(QString, key);
        QFETCH(QString, window);
        QString error;
        QVERIFY2(rootvaleFrame().InitLibrary(&error), qPrintable(error));
        conn->exec("DELETE FROM System_Log");
        bool opened = false;
        {
            TestDialogScript script;
            script.form(window, [&](QWidget& w) {
                opened = true;
                if (auto* kinds = qobject_cast<GY_printStyle*>(&w)) {
                    QCOMPARE(kinds->windowTitle(), QStringLiteral("印件种类设置"));
                    QCOMPARE(kinds->settings().table, QStringLiteral("Gy_printYJZL"));
                    QCOMPARE(kinds->settings().report(), QStringLiteral("Gy_yjxl"));
                    QCOMPARE(kinds->settings().editRightKey, QStringLiteral("Gy_yjxl_Edit"));
                }
                w.close();
            });
            PublicCommon().Zxxymk(key);
        }
        QVERIFY(opened);
        QCOMPARE(count("SELECT COUNT(*) FROM System_Log WHERE State = '完成'"), 1);
    }

    // --- processes -----------------------------------------------------------

    // The fixed checks come in order after the layout's; a saved add recounts.
    void processSave()
    {
        conn->exec("INSERT INTO GY_jiagongjixing (InOutClassCode, InOutClassName) VALUES ('J1', '四色机')");
        GY_makeProcess w(*frame);
        w.show();
        w.key("zj")->trigger();
        save(w, "", QStringLiteral("印刷"), QStringLiteral("工序编码不能为空!"));
        save(w, "G01", QStringLiteral("印刷"), QStringLiteral("工序类别不能为空!"));
        w.Combo1->setCurrentIndex(1);
        save(w, "G01", QStringLiteral("印刷"), QStringLiteral("单价不能为空!"));
        type(w, 3, "12.5");
        save(w, "G01", QStringLiteral("印刷"), QStringLiteral("单位不能为空!"));
        // Unit, department and machine type take no typing; their lookups fill them.
        type(w, 4, "abc");
        QCOMPARE(w.card.text(4), QString());
        w.card.setText(4, QStringLiteral("千印"));
        {
            TestDialogScript script;
            script.form<XT_TybmczFrm>([](XT_TybmczFrm& f) {
                Grid* g = f.CzxsGrid();
                QCOMPARE(g->rows() - g->fixedRows(), 1);
                g->select(g->fixedRows(), f.layout().findColumn(QStringLiteral("001")));
                f.ChooseRow();
            });
            QTest::mousePress(w.card.lookupButton(6), Qt::LeftButton);
        }
        QCOMPARE(w.card.text(6), QStringLiteral("J1"));
        save(w, "G01", QStringLiteral("印刷"), kSaved);
        QCOMPARE(w.labHJ->text(), QStringLiteral("共有记录: 1 条"));
        RecordSet rs = conn->query("SELECT * FROM GY_printProcess");
        QCOMPARE(rs.first().string("ProcessClass"), QStringLiteral("印刷工序"));
        QCOMPARE(rs.first().toDouble("ProcessPrice"), 12.5);
        QCOMPARE(rs.first().string("ProcessMetering"), QStringLiteral("千印"));
        QCOMPARE(rs.first().string("ProcessJgjx"), QStringLiteral("J1"));
        QVERIFY(rs.first().isNull("ProcessSsbm"));   // no department: none
        QCOMPARE(rs.first().toInt("flag"), 0);
        QCOMPARE(cell(w, "G01", "005"), QStringLiteral("12.5"));
        // The list names the machine type the process keeps by code.
        QCOMPARE(cell(w, "G01", "009"),
                 conn->scalar("SELECT InOutClassName FROM GY_jiagongjixing WHERE InOutClassCode = 'J1'").toString());
        QCOMPARE(w.Combo1->currentText(), QString());
        // The machine type is now in use.
        GY_jgjx types(*frame);
        pressDelete(types, "J1", QStringLiteral("此加工机型已被使用,不能删除!"));
        test::shot(w, "processes");

        // Cancel empties the card and the class.
        w.QxCommand->click();
        QCOMPARE(w.card.text(3), QString());
        QCOMPARE(w.Combo1->currentText(), QString());
    }

    // A process whose name a work-order step carries keeps its name, while
    // the rest can change; one that no step names can be renamed.
    void processNamedBySteps()
    {
        conn->exec("INSERT INTO GY_printProcess (ProcessNo, ProcessName, ProcessClass, ProcessPrice, ProcessMetering) "
                   "VALUES ('G01', '印刷', '印刷工序', 1, '千印')");
        conn->exec("INSERT INTO GY_printProcess (ProcessNo, ProcessName, ProcessClass, ProcessPrice, ProcessMetering) "
                   "VALUES ('G02', '覆膜', '印后工序', 2, '千印')");
        conn->exec("INSERT INTO YW_printGDsubGX (scdh, gxmc) VALUES ('SCD2026120001', '印刷')");
        GY_makeProcess w(*frame);
        selectCode(w, "G01");
        w.key("xg")->trigger();
        QVERIFY(!w.card.box(1)->Enabled());
        QCOMPARE(w.Combo1->currentText(), QStringLiteral("印刷工序"));
        QCOMPARE(w.card.text(3), QStringLiteral("1"));
        // A box that receives the focus has its caret after its text.
        QFocusEvent tabIn(QEvent::FocusIn, Qt::TabFocusReason);
        QCoreApplication::sendEvent(w.card.box(3)->textField(), &tabIn);
        QVERIFY(!w.card.box(3)->textField()->hasSelectedText());
        QCOMPARE(w.card.box(3)->textField()->cursorPosition(), 1);
        w.Combo1->setCurrentIndex(2);
        type(w, 3, "3");
        test::pressSave(w, {});
        RecordSet rs = conn->query("SELECT * FROM GY_printProcess WHERE ProcessNo = 'G01'");
        QCOMPARE(rs.first().string("ProcessName"), QStringLiteral("印刷"));
        QCOMPARE(rs.first().string("ProcessClass"), QStringLiteral("印后工序"));
        QCOMPARE(rs.first().toDouble("ProcessPrice"), 3.0);
        selectCode(w, "G02");
        w.key("xg")->trigger();
        QVERIFY(w.card.box(1)->Enabled());
        save(w, {}, QStringLiteral("覆亮膜"), {});
        QCOMPARE(conn->scalar("SELECT ProcessName FROM GY_printProcess WHERE ProcessNo = 'G02'").toString(),
                 QStringLiteral("覆亮膜"));
        // Adding opens the name box again.
        w.key("zj")->trigger();
        selectCode(w, "G01");
        w.key("xg")->trigger();
        w.QxCommand->click();
        w.key("zj")->trigger();
        QVERIFY(w.card.box(1)->Enabled());
    }

    // A stored record with every column of its table set, opened as the list opens it and
    // saved untouched, keeps every column.
    void storedRecordSavedAgain_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("insertSql");
        QTest::newRow("process") << "GY_printProcess"
                                 << "INSERT INTO GY_printProcess (ProcessNo, ProcessName, ProcessClass, "
                                    "ProcessPriceMode, ProcessPrice, ProcessMetering, ProcessMemo, ProcessSsbm, "
                                    "ProcessJgjx, flag) VALUES ('A1', '印刷', '印刷工序', 1, 12.25, '千印', '夜班', "
                                    "'01', 'J1', 1)";
        QTest::newRow("product kind") << "Gy_printYJZL"
                                      << "INSERT INTO Gy_printYJZL (TransferWayCode, TransferWayName, printStyle, "
                                         "beizhu) VALUES ('A1', '画册', '书刊类', '精装')";
        QTest::newRow("machine type") << "GY_jiagongjixing"
                                      << "INSERT INTO GY_jiagongjixing (InOutClassCode, InOutClassName) "
                                         "VALUES ('A1', '对开机')";
    }
    void storedRecordSavedAgain()
    {
        QFETCH(QString, table);
        QFETCH(QString, insertSql);
        conn->exec("INSERT INTO GY_jiagongjixing (InOutClassCode, InOutClassName) VALUES ('J1', '四色机')");
        conn->exec(insertSql);
        const QString key = table == QLatin1String("GY_printProcess") ? QStringLiteral("ProcessNo")
            : table == QLatin1String("Gy_printYJZL")                  ? QStringLiteral("TransferWayCode")
                                                                      : QStringLiteral("InOutClassCode");
        const QString row = QStringLiteral("SELECT * FROM %1 WHERE %2 = 'A1'").arg(table, key);
        const QStringList before = test::storedColumns(*conn, row);
        std::unique_ptr<MasterDataForm> w;
        if (table == QLatin1String("GY_printProcess"))
            w.reset(new GY_makeProcess(*frame));
        else if (table == QLatin1String("Gy_printYJZL"))
            w.reset(new GY_printStyle(*frame, kindProperties()));
        else
            w.reset(new GY_jgjx(*frame));
        w->show();
        selectCode(*w, "A1");
        w->key("xg")->trigger();
        QCOMPARE(w->editMode(), 2);
        test::pressSave(*w, {});
        QCOMPARE(w->editMode(), 0);
        QCOMPARE(test::storedColumns(*conn, row), before);
    }

    // A fixed process (flag 1) is never deleted; deleting another recounts.
    void processFlagged()
    {
        conn->exec("INSERT INTO GY_printProcess (ProcessNo, ProcessName, flag) VALUES ('G01', '印刷', 1)");
        conn->exec("INSERT INTO GY_printProcess (ProcessNo, ProcessName) VALUES ('G02', '覆膜')");
        conn->exec("INSERT INTO GY_printProcess (ProcessNo, ProcessName) VALUES ('G03', '裁切')");
        GY_makeProcess w(*frame);
        QCOMPARE(w.labHJ->text(), QStringLiteral("共有记录: 3 条"));
        pressDelete(w, "G01", QStringLiteral("该工序不允许删除!"));
        QCOMPARE(count("SELECT COUNT(*) FROM GY_printProcess WHERE ProcessNo = 'G01'"), 1);
        pressDelete(w, "G02", {});
        QCOMPARE(w.labHJ->text(), QStringLiteral("共有记录: 2 条"));
        // The preview shows the list's rows.
        overrideInstalledPrinters({QStringLiteral("测试打印机")});
        {
            TestDialogScript script;
            script.form<DY_Tybbyldy>([](DY_Tybbyldy& p) {
                const QString printed = p.DyylGrid().toTabText();
                QVERIFY(printed.contains(QStringLiteral("裁切")));
                QVERIFY(!printed.contains(QStringLiteral("覆膜")));
                p.close();
            });
            w.key("yl")->trigger();
        }
        clearInstalledPrinters();
    }

    // --- contract clauses ----------------------------------------------------

    void clauses()
    {
        {
            frmHTTK w(*frame);
            QCOMPARE(w.Text3->toPlainText(), QString());
            w.Text3->setPlainText(QStringLiteral("  \n第一条 质量要求\n第二条 交货  "));
            TestDialogScript script;
            script.message(kSaved);
            w.BcCommand->click();
        }
        QCOMPARE(count("SELECT COUNT(*) FROM GY_httk"), 1);
        QCOMPARE(conn->scalar("SELECT tknr FROM GY_httk").toString(), QStringLiteral("\n第一条 质量要求\n第二条 交货"));
        {
            // Several rows: the first returned shows; a save of blanks leaves one empty text.
            conn->exec("INSERT INTO GY_httk (tknr) VALUES ('别的')");
            frmHTTK w(*frame);
            QVERIFY(!w.Text3->toPlainText().isEmpty());
            w.Text3->setPlainText(QStringLiteral("   "));
            TestDialogScript script;
            script.message(kSaved);
            w.BcCommand->click();
        }
        QCOMPARE(count("SELECT COUNT(*) FROM GY_httk"), 1);
        QVERIFY(!conn->query("SELECT tknr FROM GY_httk").first().isNull("tknr"));
        QCOMPARE(conn->scalar("SELECT tknr FROM GY_httk").toString(), QString());
        // Without the edit right nothing is written.
        conn->exec("DELETE FROM Sys_RoleFunction WHERE FunctionCode = 'Gy_httkedit'");
        {
            frmHTTK w(*frame);
            w.Text3->setPlainText(QStringLiteral("新条款"));
            TestDialogScript script;
            script.message(QStringLiteral("没有此功能的操作权限,请与管理员联系!   "));
            w.BcCommand->click();
        }
        test::Installation::grantRight(*conn, QStringLiteral("01"), QStringLiteral("Gy_httkedit"));
        QCOMPARE(conn->scalar("SELECT tknr FROM GY_httk").toString(), QString());
        // A NULL text opens empty.
        conn->exec("UPDATE GY_httk SET tknr = NULL");
        frmHTTK w(*frame);
        QCOMPARE(w.Text3->toPlainText(), QString());
    }

    // The clauses by the keyboard: Enter in the text breaks its line, Tab leaves it for 取消, then
    // 保存, and comes back; the text keeps no tab character.
    void clauseKeys()
    {
        frmHTTK w(*frame);
        w.show();
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        w.Text3->setFocus();
        QTest::keyClicks(w.Text3, QStringLiteral("ab"));
        QTest::keyClick(w.Text3, Qt::Key_Return);
        QCOMPARE(test::focusSteps(Qt::Key_Tab, 3), (QList<QWidget*> {w.QxCommand, w.BcCommand, w.Text3}));
        QVERIFY(!w.Text3->toPlainText().contains(QLatin1Char('\t')));
        QVERIFY(w.Text3->toPlainText().contains(QLatin1Char('\n')));
    }
};

QTEST_MAIN(TstPrintParams)
#include "tst_print_params.moc"
