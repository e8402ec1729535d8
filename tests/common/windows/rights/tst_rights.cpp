// Groups, roles, operators and rights as Keepdesk's rights console keeps them.

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QAbstractItemView>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>

#include <cstdio>
#include <memory>

#include "common/forms/controls/color_inputs.h"
#include "common/documents/frame/frame_services.h"
#include "common/forms/frame/library_frame.h"
#include "common/forms/lookup/lookup_service.h"
#include "common/forms/print/preview_window.h"
#include "common/windows/rights/older_scheme.h"
#include "common/windows/rights/rights_forms.h"
#include "common/documents/rights/rights_store.h"
#include "platform/compat/password_code.h"
#include "platform/db/connection.h"
#include "platform/db/db_error.h"
#include "platform/db/transaction.h"
#include "platform/dialogs/dialog_test.h"
#include "platform/grid/grid.h"
#include "platform/print/print_output.h"
#include "platform/security/password_hash.h"
#include "sysadmin/console/xt_control.h"
#include "tests/support/account_set_fixture.h"
#include "tests/support/print_test_util.h"
#include "tests/support/installation.h"
#include "tests/support/key_rows.h"
#include "tests/support/key_presses.h"
#include "tests/support/worker_main.h"
#include "tests/support/typing.h"

using namespace qorv;
using namespace qorv::rights;

namespace {

// A picture of `w` in the folder QORV_SHOT_DIR names, when it names one.
void shot(QWidget& w, const QString& name)
{
    const QString dir = qEnvironmentVariable("QORV_SHOT_DIR");
    if (dir.isEmpty())
        return;
    QTest::qWait(100);   // the window lays itself out first
    w.grab().save(QDir(dir).filePath(name + QStringLiteral(".png")));
}

// Keepdesk's rights console on `conn`.
RightsContext rightsContext(const std::shared_ptr<Connection>& conn)
{
    LibraryFrame& frame = LibraryFrame::of(Library::Keepdesk);
    frame.setConnection(conn);
    return RightsContext {&frame, conn, false};
}

// A maintenance window of `kind` ("group", "role", "operator").
std::unique_ptr<MaintenanceFrame> maintenanceWindow(const QString& kind, const RightsContext& c)
{
    if (kind == QLatin1String("group"))
        return std::make_unique<BS_Set_GroupFrm>(c);
    if (kind == QLatin1String("role"))
        return std::make_unique<BS_Set_RoleFrm>(c);
    return std::make_unique<BS_Set_OperatorFrm>(c);
}

// The window of `kind` shown and adding `code` called `name`; an operator with the password
// "pw" and the role `role`.
std::unique_ptr<MaintenanceFrame> addingIn(const QString& kind, const RightsContext& c, const QString& code,
                                           const QString& name, const QString& role = QStringLiteral("000"))
{
    std::unique_ptr<MaintenanceFrame> form = maintenanceWindow(kind, c);
    form->show();
    form->StartAdd();
    form->LrText[0]->setText(code);
    form->LrText[1]->setText(name);
    if (auto* op = qobject_cast<BS_Set_OperatorFrm*>(form.get())) {
        op->LrText[2]->setText(QStringLiteral("pw"));
        op->LrText[3]->setText(QStringLiteral("pw"));
        op->RoleCombo->setCurrentIndex(op->RoleCombo->findData(role));
    }
    return form;
}

// Adds `code` called `name` as the window of `kind` saves it: a role with the member group
// 190, an operator with the administrators' role.
Saved added(Connection& conn, const QString& kind, const QString& code, const QString& name)
{
    if (kind == QLatin1String("group"))
        return addGroup(conn, code, name, QString());
    if (kind == QLatin1String("role"))
        return saveRole(conn, true, code, name, QString(), QString(), {QStringLiteral("190")});
    return addOperator(conn, code, name, QStringLiteral("pw"), QStringLiteral("000"), QString());
}

// "--save <database> <kind> <add|rename> <code> <name> <go file>": a workstation of its own
// adds `code` called `name` in the window of `kind`, or renames the stored `code` to `name`,
// saving once the go file exists, and prints the messages the save showed, "|" between them.
int saving(const QStringList& args)
{
    const auto conn = std::make_shared<Connection>(test::openSuiteConnection(args.at(0)));
    const RightsContext c = rightsContext(conn);
    const QString& kind = args.at(1);
    std::unique_ptr<MaintenanceFrame> form;
    if (args.at(2) == QLatin1String("add")) {
        form = addingIn(kind, c, args.at(3), args.at(4));
    } else {
        form = maintenanceWindow(kind, c);
        form->show();
        if (!form->selectCode(args.at(3)))
            return 5;
        form->BeginModify();
        form->LrText[1]->setText(args.at(4));
    }
    test::waitForGo(args.at(5));
    DialogScript script;
    script.message(QString());
    form->BcCommand->click();
    std::printf("%s\n", qPrintable(script.messages().join(QLatin1Char('|'))));
    return 0;
}

// "--hold <database> <kind> <code> <name>": adds `code` called `name` and stops before the
// add's transaction ends, until it is killed.
int holding(const QStringList& args)
{
    Connection conn = test::openSuiteConnection(args.at(0));
    Transaction tx(conn);
    if (added(conn, args.at(1), args.at(2), args.at(3)) != Saved::Ok)
        return 4;
    test::holdUntilKilled();
    return 0;
}

}   // namespace

class TstRights : public QObject
{
    Q_OBJECT

    std::unique_ptr<test::Installation> inst;
    QString db;
    std::shared_ptr<Connection> conn;

    // The role rights editor on the role `code`, or the group rights editor on the group; none
    // when the editor does not find it.
    std::unique_ptr<RightsTreeEditor> editorOn(bool roles, const char* code)
    {
        if (roles) {
            auto f = std::make_unique<RS_Set_RoleFrm>(ctx());
            return f->chooseRole(code) ? std::move(f) : nullptr;
        }
        auto f = std::make_unique<RS_Set_GroupFrm>(ctx());
        return f->chooseGroup(code) ? std::move(f) : nullptr;
    }

    RightsContext ctx() { return rightsContext(conn); }

    QStringList column(const QString& sql, const QVariantList& params = {})
    {
        QStringList out;
        for (const Row& r : conn->query(sql, params))
            out << r.string(0).trimmed();
        return out;
    }

    QString stored(const QString& op)
    {
        return conn->scalar(QStringLiteral("SELECT czmm FROM Gy_Czygl WHERE czybm = ?"), {op}).toString();
    }

    // The departments roles are filed under, in the order they are stored.
    void addDepartments()
    {
        conn->exec(QStringLiteral("INSERT INTO Gy_Department (DeptCode, DeptName) VALUES ('D1', ?), ('D2', ?)"),
                   {QStringLiteral("办公室"), QStringLiteral("印刷车间")});
    }

    // The tree node of a function key.
    QTreeWidgetItem* nodeOf(FunctionTree& tree, const QString& key)
    {
        return tree.find(conn->scalar(QStringLiteral("SELECT gnbm FROM Xt_xtgnb WHERE gnsy = ?"), {key}).toString());
    }

private slots:
    void initTestCase()
    {
        inst = std::make_unique<test::Installation>();
        inst->createSystemDatabase();
        db = inst->createAccountSet(QStringLiteral("DBRIGHTS"));
        conn = std::make_shared<Connection>(inst->openAsSuite(db));
        addDepartments();
    }

    void cleanupTestCase()
    {
        conn.reset();
        inst.reset();
    }

    // The older user and group scheme's windows show their messages themselves, titled with the
    // program's title: in Keepdesk too, whose message routine titles its own differently.
    void olderSchemeMessagesBearTheProgramTitle()
    {
        TestDialogScript script;
        {
            script.message(QStringLiteral("用户名不能为空!"));
            Frm_NewUser user(ctx(), Frm_NewUser::NewUser);
            QVERIFY(!user.save());
        }
        QString someone;
        {
            Frm_GroupUser list(ctx());
            QVERIFY(list.ListView1->rowCount() > 0);
            list.ListView1->setCurrentCell(0, 0);
            someone = list.ListView1->item(0, 0)->data(Qt::UserRole).toString();
            script.message(QStringLiteral("你是否要删除此用户？"), kAnswerNo);
            list.deleteSelected(true);
        }
        {
            Frm_Authorization rights(ctx(), QLatin1Char('U'), someone);
            rights.listNode(QString());
            rights.selectAll(true);
            script.message(QStringLiteral("你是否要保存权限?"), kAnswerNo);
            emit rights.TreeView1->itemClicked(rights.TreeView1->topLevelItem(0), 0);
        }
        QVERIFY2(script.finished(), qPrintable(script.report()));
        QCOMPARE(script.log().size(), 3);
        for (const ShownPrompt& p : script.log())
            QCOMPARE(p.title, QStringLiteral("系统管理"));
    }

    // A role's rights are the distinct rights of its groups; whatever others
    // still name cannot be deleted, and what goes, goes with its rights.
    void groupsMakeRoles()
    {
        QCOMPARE(addGroup(*conn, " 101 ", " 财务 ", ""), Saved::Ok);
        QCOMPARE(addGroup(*conn, "101", "仓库", ""), Saved::DuplicateCode);
        QCOMPARE(addGroup(*conn, "102", "财务", ""), Saved::DuplicateName);
        QCOMPARE(addGroup(*conn, "102", "仓库", ""), Saved::Ok);
        QCOMPARE(modifyGroup(*conn, "101", "财务", "会计们"), Saved::Ok);
        QCOMPARE(modifyGroup(*conn, "101", "仓库", ""), Saved::DuplicateName);
        QCOMPARE(column("SELECT GroupName FROM Sys_Group WHERE GroupCode = '101'"), QStringList {"财务"});

        saveGroupRights(*conn, "101", {"Gy_Department", "Gy_Person", "", "Gy_Person"});
        saveGroupRights(*conn, "102", {"Gy_Person", "Gy_Warehouse"});
        QCOMPARE(saveRole(*conn, true, "110", "会计", "", "", {"101", "102"}), Saved::Ok);
        QCOMPARE(saveRole(*conn, true, "111", "会计", "", "", {}), Saved::DuplicateName);
        QCOMPARE(column("SELECT FunctionCode FROM Sys_RoleFunction WHERE RoleCode = '110' ORDER BY FunctionCode"),
                 (QStringList {"Gy_Department", "Gy_Person", "Gy_Warehouse"}));
        QCOMPARE(column("SELECT RoleCodeSub FROM Sys_RoleRole WHERE RoleCode = '110'"), QStringList {"110"});

        // A member group and a role with an operator are in use.
        QVERIFY_THROWS_EXCEPTION(DbError, deleteGroup(*conn, "101"));
        QCOMPARE(addOperator(*conn, "110", "会计甲", "pw", "110", ""), Saved::Ok);
        QVERIFY_THROWS_EXCEPTION(DbError, deleteRole(*conn, "110"));
        QCOMPARE(column("SELECT FunctionCode FROM Sys_RoleFunction WHERE RoleCode = '110'").size(), 3);

        // A role deleted takes its member groups and its own sub-role row along; its rights stay
        // until a role made again under its code is saved with its own groups.
        deleteOperator(*conn, "110");
        deleteRole(*conn, "110");
        QCOMPARE(column("SELECT FunctionCode FROM Sys_RoleFunction WHERE RoleCode = '110'").size(), 3);
        QVERIFY(column("SELECT GroupCode FROM Sys_RoleGroup WHERE RoleCode = '110'").isEmpty());
        QVERIFY(column("SELECT RoleCodeSub FROM Sys_RoleRole WHERE RoleCode = '110'").isEmpty());
        QCOMPARE(saveRole(*conn, true, "110", "出纳", "", "", {"102"}), Saved::Ok);
        QCOMPARE(column("SELECT FunctionCode FROM Sys_RoleFunction WHERE RoleCode = '110' ORDER BY FunctionCode"),
                 (QStringList {"Gy_Person", "Gy_Warehouse"}));
        deleteRole(*conn, "110");
        conn->exec(QStringLiteral("DELETE FROM Sys_RoleFunction WHERE RoleCode = '110'"));
        deleteGroup(*conn, "101");
        QVERIFY(column("SELECT FunctionCode FROM Sys_GroupFunction WHERE GroupCode = '101'").isEmpty());
        // The administrator is never deleted.
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, deleteOperator(*conn, "000"));
    }

    // The operator window stores passwords as salted hashes; a change needs
    // the old password, which an older digest still matches once.
    void passwordChange_data()
    {
        QTest::addColumn<QString>("storedForm");   // "hash" or "digest"
        QTest::addColumn<QString>("oldPassword");
        QTest::addColumn<QString>("confirmation");
        QTest::addColumn<QString>("oldTyped");   // empty: the check is cancelled after a wrong try
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<bool>("changed");
        QTest::newRow("right old password") << "hash"
                                            << "old1"
                                            << "new99"
                                            << "old1" << QStringList {"密码修改成功!"} << true;
        QTest::newRow("older digest") << "digest"
                                      << "old1"
                                      << "new99"
                                      << "old1" << QStringList {"密码修改成功!"} << true;
        QTest::newRow("wrong old password") << "hash"
                                            << "old1"
                                            << "new99"
                                            << "" << QStringList {"旧密码不正确!", "您无权修改该操作员信息!"} << false;
        QTest::newRow("confirmation differs") << "hash"
                                              << "old1"
                                              << "new98"
                                              << "-" << QStringList {"密码和验证密码不一致!"} << false;
        // Mended: the check takes every password the windows that set one take (the operator
        // window's seven characters, the older user dialog's eight, the operator's own change
        // any length), so none is set that the manager can never change.
        for (const char* old : {"zhao456", "zhao4567", "a-long-password-of-30-letters"})
            QTest::newRow(qPrintable(QStringLiteral("old password of %1 characters, mended").arg(qstrlen(old))))
                << "hash" << old << "new99" << old << QStringList {"密码修改成功!"} << true;
    }
    void passwordChange()
    {
        QFETCH(QString, storedForm);
        QFETCH(QString, oldPassword);
        QFETCH(QString, confirmation);
        QFETCH(QString, oldTyped);
        QFETCH(QStringList, messages);
        QFETCH(bool, changed);
        conn->exec(QStringLiteral("DELETE FROM Gy_Czygl WHERE czybm = '201'"));
        const QString old =
            storedForm == QLatin1String("hash") ? hashPassword(oldPassword) : *PasswordCode(oldPassword);
        conn->exec(QStringLiteral("INSERT INTO Gy_Czygl (czybm, czymc, czmm, RoleCode) VALUES ('201', '甲', ?, '000')"),
                   {old});

        BS_Set_OperatorFrm form(ctx());
        form.show();
        QVERIFY(form.selectCode("201"));
        form.BeginModify();
        QCOMPARE(form.LrText[2]->text(), QStringLiteral("******"));
        QCOMPARE(form.LrText[3]->displayText(), QStringLiteral("******"));
        form.LrText[2]->selectAll();
        QTest::keyClicks(form.LrText[2], "new99");
        QVERIFY(form.passwordEdited());
        QVERIFY(form.LrText[3]->text().isEmpty());   // the first key emptied the confirmation
        form.LrText[3]->setText(confirmation);

        TestDialogScript script;
        if (oldTyped != QLatin1String("-")) {
            script.form<BS_Set_OldMMFrm>([&](BS_Set_OldMMFrm& f) {
                // The old password typed key by key, as the box takes it.
                QTest::keyClicks(f.txt_OldMM, oldTyped.isEmpty() ? QStringLiteral("wrong") : oldTyped);
                f.Cmd_OK->click();
                if (oldTyped.isEmpty())
                    f.Cmd_Cancel->click();
            });
        }
        for (const QString& m : messages)
            script.message(m);
        form.BcCommand->click();
        QVERIFY(script.finished());

        const QString now = stored("201");
        QCOMPARE(form.editMode(), changed ? int(MaintenanceFrame::Browse) : int(MaintenanceFrame::Modify));
        if (changed) {
            QVERIFY(isPasswordHash(now));
            QVERIFY(verifyPassword(now, "new99"));
            QVERIFY(!now.contains("new99"));
        } else {
            QCOMPARE(now, old);
        }
    }

    // The keys of the user's properties stand at the right of a row at its foot, those of the
    // old password's check across their row; 取消 rejects each dialog; in the check Enter moves
    // the focus and presses no key, an apostrophe is not typed, and 确定 refuses a wrong
    // password, the dialog left open, and accepts the right one. A maintenance frame's keys
    // stand in a column.
    void dialogKeyRows()
    {
        Frm_NewUser user(ctx(), Frm_NewUser::NewUser);
        BS_Set_OldMMFrm old(ctx(), hashPassword("old3"), nullptr);
        const struct
        {
            QDialog* dialog;
            QPushButton* ok;
            QPushButton* cancel;
            QStringList row;
        } cases[] = {
            {&user, user.OkButton, user.CancelButton, {"~", "确定(&O)", "取消(&O)", "foot"}},
            {&old, old.Cmd_OK, old.Cmd_Cancel, {"确定(&O)", "取消(&C)", "foot"}},
        };
        for (const auto& c : cases) {
            QCOMPARE(test::keyRow(*c.dialog, c.ok), c.row);
            c.dialog->show();
            c.dialog->setResult(-1);
            c.cancel->click();
            QCOMPARE(c.dialog->result(), int(QDialog::Rejected));
            QVERIFY(!c.dialog->isVisible());
        }
        old.show();
        old.setResult(-1);
        {   // Enter moves the focus on from the box and from each key, pressing none; the
            // apostrophe is not typed. No message comes.
            TestDialogScript script;
            old.txt_OldMM->setFocus();
            QTest::keyClicks(old.txt_OldMM, "o'ld3");
            QCOMPARE(old.txt_OldMM->text(), QStringLiteral("old3"));
            QTest::keyClicks(old.txt_OldMM, "4567");   // mended: not cut at six characters
            QCOMPARE(old.txt_OldMM->text(), QStringLiteral("old34567"));
            QCOMPARE(old.txt_OldMM->displayText(), QStringLiteral("********"));
            const QWidget* const focusAfterEnter[] = {old.Cmd_OK, old.Cmd_Cancel, old.txt_OldMM};
            for (const QWidget* next : focusAfterEnter) {
                QTest::keyClick(old.focusWidget(), Qt::Key_Return);
                QCOMPARE(old.focusWidget(), next);
                QVERIFY(old.isVisible());
            }
            QCOMPARE(old.result(), -1);
            QVERIFY2(script.finished(), qPrintable(script.report()));
        }
        for (const char* typed : {"wrong", "old3"}) {
            const bool right = qstrcmp(typed, "old3") == 0;
            TestDialogScript script;
            script.message(right ? QStringLiteral("密码修改成功!") : QStringLiteral("旧密码不正确!"));
            old.txt_OldMM->setText(QString::fromLatin1(typed));
            old.Cmd_OK->click();
            QVERIFY2(script.finished(), qPrintable(script.report()));
            QCOMPARE(old.isVisible(), !right);
            QCOMPARE(old.result(), right ? int(QDialog::Accepted) : -1);
        }
        // A maintenance frame's 保存 and 取消 at the head of a column beside its boxes.
        BS_Set_OperatorFrm operators(ctx());
        QCOMPARE(test::keyRow(operators, operators.BcCommand),
                 (QStringList {"保存(&S) BcCommand plain", "取消(&C) QxCommand plain", "~", "foot"}));
    }

    // The boxes follow their layout rows: required boxes, and a box with a
    // stored check tested at saving when it was changed.
    void boxesFollowTheirLayout()
    {
        conn->exec(
            QStringLiteral("UPDATE Xt_text_input SET judge_type = 1, judge_base = ?, error_message = ?, "
                           "text_field_code = 'RoleName' WHERE Text_Group_Code = 'OpAcc_BS_Group' AND "
                           "text_index = 2"),
            {QStringLiteral("SELECT RoleName FROM Sys_Role WHERE RoleCode = @"), QStringLiteral("没有这个角色!")});
        BS_Set_GroupFrm form(ctx());
        form.show();
        form.StartAdd();
        form.LrText[0]->setText("150");
        {
            TestDialogScript script;
            script.message("名称不能为空!");
            form.BcCommand->click();
        }
        QCOMPARE(form.focusWidget(), form.LrText[1]);
        QTest::keyClicks(form.LrText[1], "x'1");   // an apostrophe is never typed
        QCOMPARE(form.LrText[1]->text(), QStringLiteral("x1"));
        QTest::keyClicks(form.LrText[2], "zz");
        {
            TestDialogScript script;
            script.message("没有这个角色!");
            form.BcCommand->click();
        }
        form.LrText[2]->clear();
        QTest::keyClicks(form.LrText[2], "000");
        {
            TestDialogScript script;
            script.message("保存完毕!");
            form.BcCommand->click();
        }
        QCOMPARE(column("SELECT Remark FROM Sys_Group WHERE GroupCode = '150'"), QStringList {"系统管理员"});
        conn->exec(QStringLiteral("UPDATE Xt_text_input SET judge_type = 0 WHERE Text_Group_Code = 'OpAcc_BS_Group'"));
        deleteGroup(*conn, "150");
    }

    // A box whose layout row has a lookup gets its lookup button, and F2 in
    // it opens the lookup: the chosen code goes into the box, the name into
    // its tag. Typed keys pass the box's data-type filter. Keepdesk paints a
    // disabled box in the menu-bar colour; Gatevale's copy paints nothing.
    void boxLookupsKeysAndColours_data()
    {
        QTest::addColumn<bool>("gatevale");
        QTest::newRow("Keepdesk") << false;
        QTest::newRow("Gatevale") << true;
    }
    void boxLookupsKeysAndColours()
    {
        QFETCH(bool, gatevale);
        conn->exec("DELETE FROM xt_tyhelp WHERE help_code = 'QV_Roles'");
        conn->exec("DELETE FROM xt_grid WHERE Grid_Code = 'QV_RolesGrid'");
        conn->exec("INSERT INTO xt_tyhelp (help_code, grid_code, sql_string, code_field, name_field, edit_enable, "
                   "help_name) VALUES ('QV_Roles', 'QV_RolesGrid', 'SELECT RoleCode, RoleName FROM Sys_Role ORDER BY "
                   "RoleCode', '001', '002', 0, '角色')");
        conn->exec("INSERT INTO xt_grid (Grid_Code, ColIndex, ColId, BeginCol, FixRows) "
                   "VALUES ('QV_RolesGrid', '000', 0, 1, 1)");
        conn->exec("INSERT INTO xt_grid (Grid_Code, ColIndex, ColId, ColTitle1, FieldsName, ColWidth) "
                   "VALUES ('QV_RolesGrid', '001', 1, '编码', 'RoleCode', 1200)");
        conn->exec("INSERT INTO xt_grid (Grid_Code, ColIndex, ColId, ColTitle1, FieldsName, ColWidth) "
                   "VALUES ('QV_RolesGrid', '002', 2, '名称', 'RoleName', 1200)");
        const RecordSet stored = conn->query(QStringLiteral(
            "SELECT help_flag, help_type, help_code, show_code_name FROM Xt_text_input WHERE Text_Group_Code = "
            "'OpAcc_BS_Group' AND text_index = 2"));
        QCOMPARE(stored.count(), 1);
        const Row& row = stored.first();
        const QVariantList before {row.value(0), row.value(1), row.value(2), row.value(3)};
        const QVariant typeBefore = conn->scalar(QStringLiteral(
            "SELECT text_data_type FROM Xt_text_input WHERE Text_Group_Code = 'OpAcc_BS_Group' AND text_index = 0"));
        conn->exec(QStringLiteral("UPDATE Xt_text_input SET help_flag = 1, help_type = 0, help_code = 'QV_Roles', "
                                  "show_code_name = 0 WHERE Text_Group_Code = 'OpAcc_BS_Group' AND text_index = 2"));
        conn->exec(QStringLiteral("UPDATE Xt_text_input SET text_data_type = 4 WHERE Text_Group_Code = "
                                  "'OpAcc_BS_Group' AND text_index = 0"));
        QCOMPARE(addGroup(*conn, "170", "查找组", ""), Saved::Ok);
        RightsContext c = ctx();
        c.gatevale = gatevale;
        {
            BS_Set_GroupFrm form(c);
            form.show();
            QVERIFY(form.Kvcommand1.value(2) && !form.Kvcommand1.value(0) && !form.Kvcommand1.value(1));
            form.StartAdd();
            form.LrText[0]->clear();
            QTest::keyClicks(form.LrText[0], "a1-b2");
            QCOMPARE(form.LrText[0]->text(), QStringLiteral("12"));

            const auto chooseAdmin = [](XT_TybmczFrm& d) {
                Grid& g = *d.CzxsGrid();
                for (int r = g.fixedRows(); r < g.rows(); ++r)
                    if (g.textMatrix(r, 1) == QLatin1String("000"))
                        g.setRow(r);
                d.ChooseRow();
            };
            {
                TestDialogScript script;
                script.form<XT_TybmczFrm>(chooseAdmin);
                QTest::keyClick(form.LrText[2], Qt::Key_F2);
                QVERIFY2(script.finished(), qPrintable(script.report()));
            }
            QCOMPARE(form.LrText[2]->text(), QStringLiteral("000"));
            QCOMPARE(form.boxTag(2), QStringLiteral("系统管理员"));
            shot(form,
                 gatevale ? QStringLiteral("group_window_lookup_gatevale") : QStringLiteral("group_window_lookup"));
            form.LrText[2]->clear();
            {
                TestDialogScript script;
                script.form<XT_TybmczFrm>(chooseAdmin);
                form.Kvcommand1[2]->click();
                QVERIFY2(script.finished(), qPrintable(script.report()));
            }
            QCOMPARE(form.LrText[2]->text(), QStringLiteral("000"));

            const QColor menuBar = QApplication::palette().color(QPalette::Button);
            const QColor window = QApplication::palette().color(QPalette::Base);
            QVERIFY(menuBar != window);
            form.CancelEdit();
            QVERIFY(form.selectCode("170"));
            form.BeginModify();
            shot(form,
                 gatevale ? QStringLiteral("group_window_modify_gatevale") : QStringLiteral("group_window_modify"));
            if (gatevale) {
                for (QLineEdit* box : form.LrText)
                    QVERIFY(!box->testAttribute(Qt::WA_SetPalette));
            } else {
                QCOMPARE(form.LrText[0]->palette().color(QPalette::Base), menuBar);
                QCOMPARE(form.LrText[1]->palette().color(QPalette::Base), window);
            }
            form.CancelEdit();
        }
        deleteGroup(*conn, "170");
        conn->exec(QStringLiteral("UPDATE Xt_text_input SET help_flag = ?, help_type = ?, help_code = ?, "
                                  "show_code_name = ? WHERE Text_Group_Code = 'OpAcc_BS_Group' AND text_index = 2"),
                   before);
        conn->exec(QStringLiteral("UPDATE Xt_text_input SET text_data_type = ? WHERE Text_Group_Code = "
                                  "'OpAcc_BS_Group' AND text_index = 0"),
                   {typeBefore});
    }

    // Names and descriptions take Chinese typed key by key, as a keyboard without an input
    // method sends it, in the three windows of Keepdesk and of Gatevale; a code keeps to
    // single-byte characters.
    void chineseTypedKeyByKey_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<int>("box");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::newRow("group name") << "group" << 1 << QStringLiteral("仓库组") << QStringLiteral("仓库组");
        QTest::newRow("group description") << "group" << 2 << QStringLiteral("管仓库") << QStringLiteral("管仓库");
        QTest::newRow("role name") << "role" << 1 << QStringLiteral("仓管员") << QStringLiteral("仓管员");
        QTest::newRow("role description") << "role" << 2 << QStringLiteral("描述") << QStringLiteral("描述");
        QTest::newRow("operator name") << "operator" << 1 << QStringLiteral("王五") << QStringLiteral("王五");
        QTest::newRow("operator description")
            << "operator" << 5 << QStringLiteral("仓库a1") << QStringLiteral("仓库a1");
        QTest::newRow("role code") << "role" << 0 << QStringLiteral("a仓1") << QStringLiteral("a1");
    }
    void chineseTypedKeyByKey()
    {
        QFETCH(QString, window);
        QFETCH(int, box);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        for (const bool gatevale : {false, true}) {
            RightsContext c = ctx();
            c.gatevale = gatevale;
            std::unique_ptr<MaintenanceFrame> form;
            if (window == QLatin1String("group"))
                form = std::make_unique<BS_Set_GroupFrm>(c);
            else if (window == QLatin1String("role"))
                form = std::make_unique<BS_Set_RoleFrm>(c);
            else
                form = std::make_unique<BS_Set_OperatorFrm>(c);
            form->show();
            form->StartAdd();
            form->LrText[box]->clear();
            test::enterText(form->LrText[box], QStringLiteral("keys"), typed);
            QCOMPARE(form->LrText[box]->text(), shown);
            form->CancelEdit();
        }
    }

    // A typed number keeps the digits of its type: amounts and quantities
    // those of the account set's formats, other types the box's own.
    void boxDigitLimits_data()
    {
        QTest::addColumn<int>("dataType");
        QTest::addColumn<int>("intLength");
        QTest::addColumn<int>("deciLength");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::newRow("amount: 6 digits, 2 decimals") << 11 << 9 << 4 << "12345.678"
                                                      << "123.67";
        QTest::newRow("quantity: 5 digits, 1 decimal") << 9 << 0 << 0 << "1234.56"
                                                       << "123.5";
        QTest::newRow("own digits") << 3 << 2 << 0 << "12345"
                                    << "12";
        QTest::newRow("no limit") << 0 << 0 << 0 << "12345.678"
                                  << "12345.678";
    }
    void boxDigitLimits()
    {
        QFETCH(int, dataType);
        QFETCH(int, intLength);
        QFETCH(int, deciLength);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        const QString where = QStringLiteral(" WHERE Text_Group_Code = 'OpAcc_BS_Group' AND text_index = 2");
        const QString update = "UPDATE Xt_text_input SET text_data_type = ?, text_int_length = ?, "
                               "text_deci_length = ?"
            + where;
        const RecordSet stored =
            conn->query("SELECT text_data_type, text_int_length, text_deci_length FROM Xt_text_input" + where);
        QCOMPARE(stored.count(), 1);
        const QVariantList before {stored.first().value(0), stored.first().value(1), stored.first().value(2)};
        conn->exec(update, {dataType, intLength, deciLength});
        RightsContext c = ctx();
        LoginContext& login = c.frame->login();
        const LoginContext kept = login;
        login.AmountDigits = 6, login.AmountDecimals = 2, login.QuantityDigits = 5, login.QuantityDecimals = 1;
        {
            BS_Set_GroupFrm form(c);
            form.show();
            form.StartAdd();
            QTest::keyClicks(form.LrText[2], typed);
            QCOMPARE(form.LrText[2]->text(), shown);
            form.CancelEdit();
        }
        login = kept;
        conn->exec(update, before);
    }

    // The list's column commands stand on a toolbar nobody sees; "bcgs"
    // stores the widths the user left.
    void hiddenColumnToolbar()
    {
        BS_Set_GroupFrm form(ctx());
        form.show();
        QVERIFY(form.GsToolbar && !form.GsToolbar->isVisible());
        QStringList captions, keys;
        for (QAction* a : form.GsToolbar->actions())
            captions << a->text(), keys << a->objectName();
        QCOMPARE(keys, (QStringList {"bcgs", "hfmrgs", "szxsxm"}));
        QCOMPARE(captions, (QStringList {"保存格式", "默认列宽", "显示项目"}));
        const QString width = QStringLiteral("SELECT ColWidth FROM xt_grid WHERE Grid_Code = 'OpAcc_BS_Group' AND "
                                             "ColIndex = '002'");
        const QVariant stored = conn->scalar(width);
        const int col = form.CzxsGrid->findColumn(QStringLiteral("002"));
        form.CzxsGrid->setColWidth(col, form.CzxsGrid->colWidth(col) + 30);
        form.GsToolbar->actions().at(0)->trigger();
        QVERIFY(conn->scalar(width).toDouble() > stored.toDouble());
        conn->exec("UPDATE xt_grid SET ColWidth = ? WHERE Grid_Code = 'OpAcc_BS_Group' AND ColIndex = '002'", {stored});
    }

    // Adding through the window: the next code, the duplicate tests, a hash.
    void operatorAdd()
    {
        BS_Set_OperatorFrm form(ctx());
        form.show();
        form.StartAdd();
        QVERIFY(!form.LrText[0]->text().isEmpty());
        // No role is proposed: the clerk chooses one, and a save without it is refused.
        QCOMPARE(form.RoleCombo->currentText(), QString());
        form.LrText[1]->setText("甲");
        form.LrText[2]->setText("p 1");
        form.LrText[3]->setText("p 1");
        {
            TestDialogScript script;
            script.message("角色不能为空!");
            form.BcCommand->click();
        }
        form.LrText[0]->setText("301");
        form.LrText[1]->setText("管理员");   // the template operator's name
        form.LrText[2]->setText("p 1");
        form.LrText[3]->setText("p 1");
        form.RoleCombo->setCurrentIndex(form.RoleCombo->findData("000"));
        {
            TestDialogScript script;
            script.message("操作员名称重复!");
            form.BcCommand->click();
        }
        form.LrText[1]->setText(" 乙 ");
        {
            TestDialogScript script;
            script.message("保存完毕!");
            form.BcCommand->click();
        }
        QCOMPARE(form.editMode(), int(MaintenanceFrame::Add));   // ready for the next one
        QCOMPARE(form.RoleCombo->currentText(), QString());
        QVERIFY(verifyPassword(stored("301"), "p 1"));
        QCOMPARE(column("SELECT czymc FROM Gy_Czygl WHERE czybm = '301'"), QStringList {"乙"});
        QVERIFY(form.selectCode("301"));

        // The list in the preview, as the layout lays it out, with the window's title.
        form.CancelEdit();
        overrideInstalledPrinters({QStringLiteral("测试打印机")});
        QString text;
        {
            TestDialogScript script;
            script.form<DY_Tybbyldy>([&](DY_Tybbyldy& p) {
                text = printtest::pageTexts(p.Tydy(), 0).join('|');
                p.key(QStringLiteral("fh"))->trigger();
            });
            form.toolButton("yl")->trigger();
        }
        clearInstalledPrinters();
        QVERIFY2(text.contains(QStringLiteral("操作员设置")) && text.contains(QStringLiteral("乙")), qPrintable(text));
    }

    // An operator entered by the keys alone: F5, the proposed code, Tab through name, password,
    // confirmation and the role box (Down chooses a role, F2 opens its list), the description,
    // 保存 by Tab and Space. Shift+Tab and Enter reach the role box as well. The save leaves a fresh entry with
    // the next code, the cursor in the code box.
    void operatorEnteredByKeys()
    {
        conn->exec(QStringLiteral("DELETE FROM Gy_Czygl WHERE czybm IN ('401', '402')"));
        BS_Set_OperatorFrm form(ctx());
        form.show();
        form.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        form.CzxsGrid->setFocus();
        test::press(Qt::Key_F5);
        QCOMPARE(form.editMode(), int(MaintenanceFrame::Add));
        QCOMPARE(test::focusName(), QStringLiteral("LrText_0"));
        form.LrText[0]->selectAll();
        QTest::keyClicks(form.LrText[0], "401");
        const QStringList boxes = {"LrText_0", "LrText_1", "LrText_2", "LrText_3", "RoleCombo", "LrText_5"};
        const char* typed[] = {nullptr, "wang", "zhao456", "zhao456", nullptr, "store"};
        for (int i = 1; i < boxes.size(); ++i) {
            QCOMPARE(test::press(Qt::Key_Tab), boxes[i]);
            if (typed[i])
                QTest::keyClicks(QApplication::focusWidget(), typed[i]);
        }
        for (int i = boxes.size() - 2; i >= 0; --i)
            QCOMPARE(test::press(Qt::Key_Tab, Qt::ShiftModifier), boxes[i]);
        form.LrText[3]->setFocus();
        test::settleFocus();
        QCOMPARE(test::press(Qt::Key_Return), QStringLiteral("RoleCombo"));
        QVERIFY(!form.RoleCombo->view()->isVisible());
        test::press(Qt::Key_F2);
        QVERIFY(form.RoleCombo->view()->isVisible());
        form.RoleCombo->hidePopup();
        test::settleFocus();
        test::press(Qt::Key_Down);
        const QString role = form.RoleCombo->currentData().toString();
        QVERIFY(!role.isEmpty());
        QCOMPARE(test::press(Qt::Key_Return), QStringLiteral("LrText_5"));
        {
            TestDialogScript script;
            script.message("保存完毕!");
            QCOMPARE(test::press(Qt::Key_Tab), QStringLiteral("BcCommand"));
            test::press(Qt::Key_Space);
        }
        QCOMPARE(column("SELECT RoleCode FROM Gy_Czygl WHERE czybm = '401'"), QStringList {role});
        QVERIFY(verifyPassword(stored("401"), "zhao456"));
        QCOMPARE(form.editMode(), int(MaintenanceFrame::Add));
        QCOMPARE(form.LrText[0]->text(), NextNumericCode(*conn, "Gy_Czygl", "czybm", "000"));
        for (int i : {1, 2, 3, 5})
            QVERIFY2(form.LrText[i]->text().isEmpty(), qPrintable(form.LrText[i]->objectName()));
        QCOMPARE(form.RoleCombo->currentIndex(), -1);
        QCOMPARE(test::focusName(), QStringLiteral("LrText_0"));
        conn->exec(QStringLiteral("DELETE FROM Gy_Czygl WHERE czybm = '401'"));
    }

    // A stored role and a stored operator changed in their windows and saved again, twice: the
    // role keeps exactly the groups it shows, its rights are their rights once each (a group
    // taken out takes its rights along), its sub-roles stay; its rights edited in the rights
    // editor are exactly the ticked ones, nothing below a ticked node added unasked. The
    // operator's new role and name are stored, his password untouched when it was not typed.
    void storedRoleAndOperatorSavedAgain()
    {
        for (const char* g : {"601", "602", "603"})
            QCOMPARE(addGroup(*conn, g, QStringLiteral("组") + QString::fromLatin1(g), ""), Saved::Ok);
        saveGroupRights(*conn, "601", {"Gy_Department"});
        saveGroupRights(*conn, "602", {"Gy_Person", "Gy_Warehouse"});
        saveGroupRights(*conn, "603", {"Gy_Person"});
        QCOMPARE(saveRole(*conn, true, "601", "旧名", "", "", {"601", "602"}), Saved::Ok);
        QCOMPARE(saveRole(*conn, true, "602", "另一角色", "", "", {}), Saved::Ok);
        saveRoleRights(*conn, "601", {"Gy_Department", "Gy_Person", "Gy_Warehouse"}, QStringList {"602"});
        QCOMPARE(addOperator(*conn, "601", "丁", "p4", "601", ""), Saved::Ok);
        const QString password = stored("601");
        auto roleRights = [this] {
            return column("SELECT FunctionCode FROM Sys_RoleFunction WHERE RoleCode = '601' ORDER BY FunctionCode");
        };
        // A modify save tells nothing and goes back to browsing.
        auto savedQuietly = [](MaintenanceFrame& form) {
            TestDialogScript script;
            form.BcCommand->click();
            QVERIFY(script.finished());
            QCOMPARE(form.editMode(), int(MaintenanceFrame::Browse));
        };
        auto names = [](QListWidget* list) {
            QStringList out;
            for (int i = 0; i < list->count(); ++i)
                out << list->item(i)->text();
            return out;
        };

        for (const char* name : {"新名", "再改名"}) {
            BS_Set_RoleFrm form(ctx());
            form.show();
            QVERIFY(form.selectCode("601"));
            form.BeginModify();
            QCOMPARE(form.editMode(), int(MaintenanceFrame::Modify));
            QCOMPARE(form.LrText[0]->text(), QStringLiteral("601"));
            const bool first = QString::fromUtf8(name) == QStringLiteral("新名");
            QCOMPARE(names(form.Lst_In), first ? QStringList({"组601", "组602"}) : QStringList({"组601", "组603"}));
            if (first) {
                form.Lst_In->setCurrentRow(1);
                form.moveGroups(false, false);
                form.Lst_Out->setCurrentItem(form.Lst_Out->findItems("组603", Qt::MatchExactly).first());
                form.moveGroups(true, false);
            }
            form.LrText[1]->setText(QString::fromUtf8(name));
            savedQuietly(form);
            QCOMPARE(column("SELECT RoleName FROM Sys_Role WHERE RoleCode = '601'"), QStringList {name});
            QCOMPARE(column("SELECT GroupCode FROM Sys_RoleGroup WHERE RoleCode = '601' ORDER BY GroupCode"),
                     (QStringList {"601", "603"}));
            QCOMPARE(roleRights(), (QStringList {"Gy_Department", "Gy_Person"}));
            QCOMPARE(column("SELECT RoleCodeSub FROM Sys_RoleRole WHERE RoleCode = '601' ORDER BY RoleCodeSub"),
                     (QStringList {"601", "602"}));
        }

        // The rights editor on the stored role shows what it holds; one unticked and saved,
        // then one ticked and saved again.
        for (bool tick : {false, true}) {
            RS_Set_RoleFrm form(ctx());
            QVERIFY(form.chooseRole("601"));
            QTreeWidgetItem* person = nodeOf(form.functions(), "Gy_Person");
            QTreeWidgetItem* dept = nodeOf(form.functions(), "Gy_Department");
            QVERIFY(person && dept);
            QCOMPARE(dept->checkState(0), Qt::Checked);
            QCOMPARE(person->checkState(0), tick ? Qt::Unchecked : Qt::Checked);
            person->setCheckState(0, tick ? Qt::Checked : Qt::Unchecked);
            TestDialogScript script;
            script.message("保存成功!");
            QVERIFY(form.SaveRoleRights());
            QStringList held;
            for (const QString& key : roleRights())
                if (!key.isEmpty())
                    held << key;
            QCOMPARE(held.contains("Gy_Person"), tick);
            QVERIFY(held.contains("Gy_Department"));
            QVERIFY2(!held.contains("Gy_Department_Edit"), qPrintable(held.join(',')));
            QCOMPARE(held.removeDuplicates(), qsizetype(0));
        }

        // The operator moves to the other role under a new name; the password stays.
        for (const char* role : {"602", "601"}) {
            BS_Set_OperatorFrm form(ctx());
            form.show();
            QVERIFY(form.selectCode("601"));
            form.BeginModify();
            QCOMPARE(form.LrText[2]->text(), QStringLiteral("******"));
            QCOMPARE(form.RoleCombo->currentData().toString(),
                     QString::fromLatin1(role) == QLatin1String("602") ? QStringLiteral("601") : QStringLiteral("602"));
            form.RoleCombo->setCurrentIndex(form.RoleCombo->findData(QString::fromLatin1(role)));
            form.LrText[1]->setText(QStringLiteral("丁") + QString::fromLatin1(role));
            savedQuietly(form);
            QCOMPARE(column("SELECT RoleCode FROM Gy_Czygl WHERE czybm = '601'"), QStringList {role});
            QCOMPARE(column("SELECT czymc FROM Gy_Czygl WHERE czybm = '601'"),
                     QStringList {QStringLiteral("丁") + QString::fromLatin1(role)});
            QCOMPARE(stored("601"), password);
        }
        QVERIFY(verifyPassword(stored("601"), "p4"));

        // A stored group renamed in its window keeps its rights and its roles.
        {
            BS_Set_GroupFrm form(ctx());
            form.show();
            QVERIFY(form.selectCode("603"));
            form.BeginModify();
            QCOMPARE(form.LrText[1]->text(), QStringLiteral("组603"));
            form.LrText[1]->setText(QStringLiteral("组603改"));
            form.LrText[2]->setText(QStringLiteral("改过"));
            savedQuietly(form);
        }
        QCOMPARE(column("SELECT GroupName FROM Sys_Group WHERE GroupCode = '603'"), QStringList {"组603改"});
        QCOMPARE(column("SELECT Remark FROM Sys_Group WHERE GroupCode = '603'"), QStringList {"改过"});
        QCOMPARE(column("SELECT FunctionCode FROM Sys_GroupFunction WHERE GroupCode = '603'"),
                 QStringList {"Gy_Person"});
        QCOMPARE(column("SELECT GroupCode FROM Sys_RoleGroup WHERE RoleCode = '601' ORDER BY GroupCode"),
                 (QStringList {"601", "603"}));
        deleteOperator(*conn, "601");
        deleteRole(*conn, "601");
        deleteRole(*conn, "602");
        for (const char* g : {"601", "602", "603"})
            deleteGroup(*conn, g);
    }

    // Rights saved for a role or group deleted meanwhile (by another workstation, while the
    // rights editor was open on it) are refused in the same words on both engines (the window
    // shows them), and no right row names the code that is gone.
    void rightsOfAHolderGoneAreRefused_data()
    {
        QTest::addColumn<bool>("role");
        QTest::newRow("role, sub-roles kept") << true;
        QTest::newRow("group") << false;
    }
    void rightsOfAHolderGoneAreRefused()
    {
        QFETCH(bool, role);
        const QString table = role ? QStringLiteral("Sys_RoleFunction") : QStringLiteral("Sys_GroupFunction");
        const QString column = role ? QStringLiteral("RoleCode") : QStringLiteral("GroupCode");
        QString refusal;
        try {
            if (role) {
                QCOMPARE(saveRole(*conn, true, "701", "已删角色", "", "", {}), Saved::Ok);
                deleteRole(*conn, "701");
                saveRoleRights(*conn, "701", {"Gy_Department"}, std::nullopt);
            } else {
                QCOMPARE(addGroup(*conn, "701", "已删组", ""), Saved::Ok);
                deleteGroup(*conn, "701");
                saveGroupRights(*conn, "701", {"Gy_Department"});
            }
        } catch (const DbError& e) {
            refusal = e.text();
        }
        QCOMPARE(refusal, role ? QStringLiteral("角色\"701\"已不存在") : QStringLiteral("权限组\"701\"已不存在"));
        QCOMPARE(conn->scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = '701'").arg(table, column)).toInt(),
                 0);
    }

    // An operator still named by other rows is not deleted: Keepdesk's window
    // says so in its own words, Gatevale's copy in the frame's.
    void operatorDeleteRefused_data()
    {
        QTest::addColumn<bool>("gatevale");
        QTest::addColumn<QString>("message");
        QTest::newRow("Keepdesk") << false << QStringLiteral("该编码已被使用,不能删除!");
        QTest::newRow("Gatevale") << true << QStringLiteral("该编码已经被使用,不能删除!");
    }
    void operatorDeleteRefused()
    {
        QFETCH(bool, gatevale);
        QFETCH(QString, message);
        QCOMPARE(addOperator(*conn, "310", "仓管", "pw", "000", ""), Saved::Ok);
        conn->exec(QStringLiteral("INSERT INTO Gy_Warehouse (WhCode, WhName) VALUES ('W310', '三一零库')"));
        conn->exec(QStringLiteral("INSERT INTO Gy_Whlimit (czybm, whcode) VALUES ('310', 'W310')"));
        RightsContext c = ctx();
        c.gatevale = gatevale;
        {
            BS_Set_OperatorFrm form(c);
            QVERIFY(form.selectCode("310"));
            form.show();
            shot(form, gatevale ? QStringLiteral("operator_window_gatevale") : QStringLiteral("operator_window"));
            TestDialogScript script;
            script.message("请确认是否删除当前记录?", kAnswerOk);
            script.message(message);
            form.toolButton("sc")->trigger();
            QVERIFY2(script.finished(), qPrintable(script.report()));
            QVERIFY(form.selectCode("310"));   // the row stays
        }
        QCOMPARE(column("SELECT czybm FROM Gy_Czygl WHERE czybm = '310'"), QStringList {"310"});
        conn->exec(QStringLiteral("DELETE FROM Gy_Whlimit WHERE czybm = '310'"));
        conn->exec(QStringLiteral("DELETE FROM Gy_Warehouse WHERE WhCode = 'W310'"));
        deleteOperator(*conn, "310");
    }

    // Ticking in the role rights tree; the save writes each key once and the
    // role among its own sub-roles.
    void roleRightsTree()
    {
        QCOMPARE(saveRole(*conn, true, "120", "出纳", "", "", {}), Saved::Ok);
        QCOMPARE(saveRole(*conn, true, "121", "助理", "", "", {}), Saved::Ok);
        RS_Set_RoleFrm form(ctx());
        QVERIFY(!form.SQ->isEnabled());
        QVERIFY(form.chooseRole("120"));
        QTreeWidgetItem* dept = nodeOf(form.functions(), "Gy_Department");
        QVERIFY(dept);
        dept->setCheckState(0, Qt::Checked);
        QVERIFY(form.SQ->isEnabled());
        for (QTreeWidgetItem* p = dept->parent(); p->parent(); p = p->parent())
            QCOMPARE(p->checkState(0), Qt::Checked);
        // Unticking a folder unticks what is below it; ticking it again ticks all.
        QTreeWidgetItem* folder = dept->parent();
        folder->setCheckState(0, Qt::Unchecked);
        QCOMPARE(dept->checkState(0), Qt::Unchecked);
        dept->setCheckState(0, Qt::Checked);
        // A sub-role.
        QTreeWidgetItemIterator it(form.Trv_SubRole);
        for (; *it; ++it)
            if ((*it)->data(0, Qt::UserRole).toString() == QLatin1String("121"))
                (*it)->setCheckState(0, Qt::Checked);
        {
            TestDialogScript script;
            script.message("保存成功!");
            QVERIFY(form.SaveRoleRights());
        }
        // The function and the rights below it.
        QCOMPARE(column("SELECT FunctionCode FROM Sys_RoleFunction WHERE RoleCode = '120' ORDER BY FunctionCode"),
                 (QStringList {"Gy_Department", "Gy_Department_Allot", "Gy_Department_Edit"}));
        QCOMPARE(column("SELECT RoleCodeSub FROM Sys_RoleRole WHERE RoleCode = '120' ORDER BY RoleCodeSub"),
                 (QStringList {"120", "121"}));

        // Changes left unsaved are asked about when another role is chosen.
        form.functions().setAll(true);
        {
            TestDialogScript script;
            script.message("角色权限设置已经更改，是否保存?", kAnswerCancel);
            QVERIFY(form.chooseRole("121"));
        }
        QVERIFY(!form.SQ->isEnabled());
        QCOMPARE(column("SELECT FunctionCode FROM Sys_RoleFunction WHERE RoleCode = '120'").size(), 3);
        // A depth from the pop-up menu shows the stored rights again; the changed mark stays.
        form.functions().setAll(true);
        form.functions().reload(2);
        QCOMPARE(nodeOf(form.functions(), "Gy_Department")->checkState(0), Qt::Unchecked);
        QVERIFY(form.SQ->isEnabled());
    }

    // A saved role opened again shows its rights as they were ticked: the folders and the section
    // above a held function ticked, a folder with nothing held below it not; saved again as it
    // stands, the rights stay the same.
    void savedRightsShowTheirFolders()
    {
        QCOMPARE(saveRole(*conn, true, "122", "核算", "", "", {}), Saved::Ok);
        {
            RS_Set_RoleFrm form(ctx());
            QVERIFY(form.chooseRole("122"));
            nodeOf(form.functions(), "Gy_Person")->setCheckState(0, Qt::Checked);
            TestDialogScript script;
            script.message("保存成功!");
            QVERIFY(form.SaveRoleRights());
        }
        const auto rights = [this] {
            return column("SELECT FunctionCode FROM Sys_RoleFunction WHERE RoleCode = '122' ORDER BY FunctionCode");
        };
        const QStringList saved = rights();
        RS_Set_RoleFrm form(ctx());
        QVERIFY(form.chooseRole("122"));
        QTreeWidgetItem* person = nodeOf(form.functions(), "Gy_Person");
        QCOMPARE(person->checkState(0), Qt::Checked);
        QStringList unticked;
        for (QTreeWidgetItem* p = person->parent(); p->parent(); p = p->parent())
            if (p->checkState(0) != Qt::Checked)
                unticked << p->text(0);
        QVERIFY2(unticked.isEmpty(), qPrintable(unticked.join(QLatin1Char(','))));
        QCOMPARE(nodeOf(form.functions(), "Gy_Customer")->parent()->checkState(0), Qt::Unchecked);
        QCOMPARE(nodeOf(form.functions(), "Gy_Department")->checkState(0), Qt::Unchecked);
        TestDialogScript script;
        script.message("保存成功!");
        QVERIFY(form.SaveRoleRights());
        QCOMPARE(rights(), saved);
    }

    // The role editor's frame: the status bar names the role and the function clicked last, the
    // progress bar shows only while saving, the nodes carry their pictures, and Ctrl+X leaves as
    // 退出 does.
    void roleRightsFrame()
    {
        QCOMPARE(saveRole(*conn, true, "140", "审计", "", "", {}), Saved::Ok);
        // The first role by code stands in a department: its group is the one chosen at opening,
        // named in the status bar before any role is clicked.
        QCOMPARE(saveRole(*conn, true, "00", "总账", "", "财务部", {}), Saved::Ok);
        RS_Set_RoleFrm form(ctx());
        form.show();
        deleteRole(*conn, "00");
        QCOMPARE(form.curRole->text(), QStringLiteral("当前角色:财务部"));
        QCOMPARE(form.Trv_Role->currentItem()->text(0), QStringLiteral("财务部"));
        QVERIFY(!form.Trv_Function->isEnabled());
        QVERIFY(form.chooseRole("140"));
        QCOMPARE(form.curRole->text(), QStringLiteral("当前角色:审计"));
        QTreeWidgetItem* dept = nodeOf(form.functions(), "Gy_Department");
        QVERIFY(dept);
        form.Trv_Function->scrollToItem(dept);
        QTest::mouseClick(form.Trv_Function->viewport(), Qt::LeftButton, {},
                          form.Trv_Function->visualItemRect(dept).center());
        QCOMPARE(form.S_MR->text(), dept->text(0).trimmed());
        QCOMPARE(dept->data(0, rights::kRightsPictureRole).toString(), QStringLiteral("man"));
        QCOMPARE(form.Trv_Function->topLevelItem(0)->data(0, rights::kRightsPictureRole).toString(),
                 QStringLiteral("xttb2"));
        QCOMPARE(form.Trv_Role->topLevelItem(0)->data(0, rights::kRightsPictureRole).toString(), QStringLiteral("men"));
        QVERIFY(!form.progress->isVisible());
        dept->setCheckState(0, Qt::Checked);
        {
            TestDialogScript script;
            script.message("保存成功!");
            QVERIFY(form.SaveRoleRights());
        }
        QVERIFY(!form.progress->isVisible());
        shot(form, QStringLiteral("role_rights_frame"));
        dept->setCheckState(0, Qt::Unchecked);
        {
            TestDialogScript script;
            script.message("角色权限设置已经更改，是否保存?", kAnswerCancel);
            QTest::keyRelease(&form, Qt::Key_X, Qt::ControlModifier);
            QVERIFY2(script.finished(), qPrintable(script.report()));
        }
        QVERIFY(!form.isVisible());
        QVERIFY(!column("SELECT FunctionCode FROM Sys_RoleFunction WHERE RoleCode = '140'").isEmpty());
        deleteRole(*conn, "140");
    }

    // A code or a name already kept is refused in the window's own word for
    // what it keeps, the focus on the box that repeats it.
    void duplicatesRefused_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<bool>("sameCode");
        QTest::addColumn<QString>("message");
        QTest::newRow("group code") << "group" << true << QStringLiteral("组编码重复!");
        QTest::newRow("group name") << "group" << false << QStringLiteral("组名称重复!");
        QTest::newRow("role code") << "role" << true << QStringLiteral("角色编码重复!");
        QTest::newRow("role name") << "role" << false << QStringLiteral("角色名称重复!");
        QTest::newRow("operator code") << "operator" << true << QStringLiteral("操作员编码重复!");
    }
    void duplicatesRefused()
    {
        QFETCH(QString, window);
        QFETCH(bool, sameCode);
        QFETCH(QString, message);
        QCOMPARE(addGroup(*conn, "170", "旧组", ""), Saved::Ok);
        QCOMPARE(saveRole(*conn, true, "170", "旧角色", "", "", {}), Saved::Ok);
        QCOMPARE(addOperator(*conn, "170", "旧员", "pw", "170", ""), Saved::Ok);
        const QString kept = window == QLatin1String("group") ? QStringLiteral("旧组")
            : window == QLatin1String("role")                 ? QStringLiteral("旧角色")
                                                              : QStringLiteral("旧员");
        std::unique_ptr<MaintenanceFrame> form =
            addingIn(window, ctx(), sameCode ? QStringLiteral("170") : QStringLiteral("171"),
                     sameCode ? QStringLiteral("新名") : kept, QStringLiteral("170"));
        {
            TestDialogScript script;
            script.message(message);
            form->BcCommand->click();
        }
        QCOMPARE(form->focusWidget(), form->LrText[sameCode ? 0 : 1]);
        form.reset();
        deleteOperator(*conn, "170");
        deleteRole(*conn, "170");
        deleteGroup(*conn, "170");
    }

    // Workstations saving one name (or adding one code) at once in the window of a group, a role
    // or an operator: one is saved, every other is told the duplicate; a workstation killed
    // before its add ends leaves nothing of it, and the name is free for the next.
    void oneNameAtOnce_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("save");   // "add", "code" (all add one code), "rename"
        QTest::addColumn<int>("workstations");
        QTest::addColumn<QString>("message");
        const struct
        {
            const char* row;
            const char* window;
            const char* save;
            const char* message;
        } rows[] = {
            {"group name", "group", "add", "组名称重复!"},
            {"group code", "group", "code", "组编码重复!"},
            {"group rename", "group", "rename", "组名称重复!"},
            {"role name", "role", "add", "角色名称重复!"},
            {"role rename", "role", "rename", "角色名称重复!"},
            {"operator name", "operator", "add", "操作员名称重复!"},
            {"operator rename", "operator", "rename", "操作员名称重复!"},
        };
        for (const auto& r : rows)
            QTest::newRow(r.row) << QString::fromLatin1(r.window) << QString::fromLatin1(r.save) << 6
                                 << QString::fromUtf8(r.message);
        if (const int more = test::moreRaceProcesses(6))
            QTest::newRow("QORV_RACE_PROCESSES")
                << QStringLiteral("role") << QStringLiteral("add") << more << QStringLiteral("角色名称重复!");
    }
    void oneNameAtOnce()
    {
        QFETCH(QString, window);
        QFETCH(QString, save);
        QFETCH(int, workstations);
        QFETCH(QString, message);
        const QString name = QStringLiteral("同名");
        const bool rename = save == QLatin1String("rename"), role = window == QLatin1String("role");
        const auto codeOf = [](int i) { return QStringLiteral("9%1").arg(i, 2, 10, QLatin1Char('0')); };
        // Deletes the rows an add of `code` writes, the role's last; how many there were.
        const auto cleared = [&](const QString& code) {
            const QStringList tables = window == QLatin1String("group") ? QStringList {"Sys_Group.GroupCode"}
                : role ? QStringList {"Sys_RoleRole.RoleCode", "Sys_RoleGroup.RoleCode", "Sys_RoleFunction.RoleCode",
                                      "Sys_Role.RoleCode"}
                       : QStringList {"Gy_Czygl.czybm"};
            int rows = 0;
            for (const QString& t : tables) {
                const QStringList tc = t.split(QLatin1Char('.'));
                rows += conn->scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = ?").arg(tc[0], tc[1]), {code})
                            .toInt();
                conn->exec(QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(tc[0], tc[1]), {code});
            }
            return rows;
        };
        const auto named = [&] {
            const QString sql = window == QLatin1String("group")
                ? QStringLiteral("SELECT COUNT(*) FROM Sys_Group WHERE GroupName = ?")
                : role ? QStringLiteral("SELECT COUNT(*) FROM Sys_Role WHERE RoleName = ?")
                       : QStringLiteral("SELECT COUNT(*) FROM Gy_Czygl WHERE czymc = ?");
            return conn->scalar(sql, {name}).toInt();
        };
        // The rows of an add by `added`: a role with its sub-role row, its group and the group's
        // two rights.
        const int rowsAdded = role ? 5 : 1;
        QCOMPARE(addGroup(*conn, "190", "有权组", ""), Saved::Ok);
        saveGroupRights(*conn, "190", {"Gy_Person", "Gy_Department"});
        const auto cleanup = qScopeGuard([&] {
            for (int i = 0; i <= workstations; ++i)
                cleared(codeOf(i));
            deleteGroup(*conn, "190");
        });

        QTemporaryDir dir;
        const QString go = dir.filePath(QStringLiteral("go"));
        for (int round = 0, rounds = test::raceRounds(20); round < rounds; ++round) {
            QFile::remove(go);
            QList<QStringList> workers;
            for (int i = 1; i <= workstations; ++i) {
                if (rename)
                    QCOMPARE(added(*conn, window, codeOf(i), QStringLiteral("旧名%1").arg(i)), Saved::Ok);
                workers << QStringList {"--save",
                                        db,
                                        window,
                                        rename ? QStringLiteral("rename") : QStringLiteral("add"),
                                        codeOf(save == QLatin1String("code") ? 1 : i),
                                        name,
                                        go};
            }
            QStringList outcomes;
            if (!test::raceWorkers(workers, go, outcomes))
                return;
            QCOMPARE(outcomes.count(rename ? QString() : QStringLiteral("保存完毕!")), 1);
            QCOMPARE(outcomes.count(message), workstations - 1);
            QCOMPARE(named(), 1);
            int rows = 0;
            for (int i = 1; i <= workstations; ++i)
                rows += cleared(codeOf(i));
            // The windows add a role without groups, its own sub-role.
            QCOMPARE(rows, rename ? workstations * rowsAdded : role ? 2 : 1);
        }
        if (save != QLatin1String("add"))
            return;

        QVERIFY(test::killWhenHolding({"--hold", db, window, codeOf(0), name}));
        QCOMPARE(named(), 0);
        QCOMPARE(cleared(codeOf(0)), 0);
        QCOMPARE(added(*conn, window, codeOf(0), name), Saved::Ok);
        QCOMPARE(named(), 1);
        QCOMPARE(cleared(codeOf(0)), rowsAdded);
    }

    // The roles window keeps the list and the edit area on two pages: the
    // list's page while browsing, the edit page (its member lists in their
    // frame) while adding or modifying.
    void rolePages()
    {
        BS_Set_RoleFrm form(ctx());
        form.show();
        QVERIFY(form.StTab);
        QCOMPARE(form.StTab->tabText(0), QStringLiteral("角色列表"));
        QCOMPARE(form.StTab->tabText(1), QStringLiteral("角色编辑"));
        auto browsing = [&] {
            QCOMPARE(form.StTab->currentIndex(), 0);
            QVERIFY(form.StTab->isTabEnabled(0));
            QVERIFY(!form.StTab->isTabEnabled(1));
            QVERIFY(form.CzxsGrid->isEnabled());
        };
        browsing();
        form.StartAdd();
        QCOMPARE(form.StTab->currentIndex(), 1);
        QVERIFY(form.StTab->isTabEnabled(1));
        QVERIFY(!form.StTab->isTabEnabled(0));
        QVERIFY(!form.CzxsGrid->isEnabled());
        QVERIFY(form.LrText[0]->isVisible());
        // Both member lists stand in the frame "用户成员" of the edit page.
        for (QListWidget* list : {form.Lst_In, form.Lst_Out}) {
            const auto* frame = qobject_cast<QGroupBox*>(list->parentWidget());
            QVERIFY(frame);
            QCOMPARE(frame->title(), QStringLiteral("用户成员"));
            QVERIFY(frame->isVisible());
        }
        form.CancelEdit();
        browsing();
    }

    // Tab walks the edit area in each window's own order: the role's as the clerk reads it, the
    // department between the name and the description; the group's from the description, 取消
    // before 保存. Enter moves on in the same order, in the role window as far as the member keys.
    void editTabOrder_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<int>("key");
        QTest::addColumn<QStringList>("focused");
        const QStringList role = {"LrText_0",   "LrText_1",   "Combo1",     "LrText_2",   "BcCommand", "QxCommand",
                                  "Cmd_Move_0", "Cmd_Move_1", "Cmd_Move_2", "Cmd_Move_3", "Lst_In",    "Lst_Out"};
        const QStringList group = {"LrText_2", "LrText_0", "LrText_1", "QxCommand", "BcCommand"};
        QTest::newRow("role, Tab") << "role" << int(Qt::Key_Tab) << role;
        QTest::newRow("role, Enter") << "role" << int(Qt::Key_Return) << role.mid(0, 11);
        QTest::newRow("group, Tab") << "group" << int(Qt::Key_Tab) << group;
        QTest::newRow("group, Enter") << "group" << int(Qt::Key_Return) << group;
    }
    void editTabOrder()
    {
        QFETCH(QString, window);
        QFETCH(int, key);
        QFETCH(QStringList, focused);
        const std::unique_ptr<MaintenanceFrame> form = maintenanceWindow(window, ctx());
        form->show();
        form->StartAdd();
        form->findChild<QWidget*>(focused.first())->setFocus();
        QStringList seen {form->focusWidget()->objectName()};
        {
            TestDialogScript script;   // neither key saves nor cancels
            while (seen.size() < focused.size()) {
                QTest::keyClick(form->focusWidget(), Qt::Key(key));
                seen << form->focusWidget()->objectName();
            }
        }
        QCOMPARE(seen, focused);
        QCOMPARE(form->editMode(), int(MaintenanceFrame::Add));
    }

    // Esc cancels an add in the role and operator windows; the group window's 取消 is no cancel
    // key, so Esc leaves its add as it is.
    void escapeCancels_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<bool>("cancels");
        QTest::newRow("group") << "group" << false;
        QTest::newRow("role") << "role" << true;
        QTest::newRow("operator") << "operator" << true;
    }
    void escapeCancels()
    {
        QFETCH(QString, window);
        QFETCH(bool, cancels);
        const std::unique_ptr<MaintenanceFrame> form = maintenanceWindow(window, ctx());
        form->show();
        form->StartAdd();
        form->LrText[1]->setText(QStringLiteral("新名"));
        QTest::keyClick(form->LrText[1], Qt::Key_Escape);
        QCOMPARE(form->editMode(), cancels ? int(MaintenanceFrame::Browse) : int(MaintenanceFrame::Add));
        QCOMPARE(form->LrText[1]->text().isEmpty(), cancels && window != QLatin1String("role"));
    }

    // Roles are filed under a department: in an account set without any the role window does
    // not open, and the console, which granted and logged the opening, says the function is not
    // finished. With departments the window opens on the first one, and a new role takes the
    // department chosen last.
    void roleWindowNeedsADepartment_data()
    {
        QTest::addColumn<bool>("departments");
        QTest::newRow("none") << false;
        QTest::newRow("two") << true;
    }
    void roleWindowNeedsADepartment()
    {
        QFETCH(bool, departments);
        conn->exec(QStringLiteral("DELETE FROM System_Log"));
        if (!departments)
            conn->exec(QStringLiteral("DELETE FROM Gy_Department"));
        Xt_Control console(ctx());
        {
            TestDialogScript script;
            if (departments) {
                script.form<BS_Set_RoleFrm>([](BS_Set_RoleFrm& f) {
                    QCOMPARE(f.Combo1->count(), 2);
                    f.StartAdd();
                    QCOMPARE(f.Combo1->currentText(), QStringLiteral("办公室"));
                    for (const char* code : {"180", "181"}) {
                        f.LrText[0]->setText(QString::fromLatin1(code));
                        f.LrText[1]->setText(QStringLiteral("文员") + QString::fromLatin1(code));
                        f.BcCommand->click();
                        f.Combo1->setCurrentIndex(1);
                    }
                    f.StartAdd();
                    QCOMPARE(f.Combo1->currentText(), QStringLiteral("印刷车间"));
                    f.close();
                });
                script.message("保存完毕!");
                script.message("保存完毕!");
            } else {
                script.message("此项系统功能需要等待完善!");
            }
            console.Zxxymk("OpAcc_BS_Role");
            QVERIFY2(script.finished(), qPrintable(script.report()));
        }
        if (departments) {
            QCOMPARE(column("SELECT Sys FROM Sys_Role WHERE RoleCode IN ('180', '181') ORDER BY RoleCode"),
                     (QStringList {"办公室", "印刷车间"}));
            deleteRole(*conn, "180");
            deleteRole(*conn, "181");
        } else {
            addDepartments();
        }
        QCOMPARE(column("SELECT State FROM System_Log WHERE userid = '000' AND SystemName = ?",
                        {QStringLiteral("用户管理")}),
                 QStringList {"进入"});
    }

    // The toolbar of both rights editors: "全选" ticks every function and the untick key (its
    // caption the editor's own) unticks them, either enabling "授权", which runs the editor's
    // save (the group rights only for a manager, which this operator is not).
    void editorToolBar_data()
    {
        QTest::addColumn<bool>("roles");
        QTest::addColumn<QStringList>("captions");
        QTest::addColumn<QString>("answer");
        QTest::newRow("role rights") << true << QStringList {"授权", "全选", "全消", "退出"}
                                     << QStringLiteral("保存成功!");
        QTest::newRow("group rights") << false << QStringList {"授权", "全选", "全销", "退出"}
                                      << QStringLiteral("你没有使用此功能的权限!");
    }
    void editorToolBar()
    {
        QFETCH(bool, roles);
        QFETCH(QStringList, captions);
        QFETCH(QString, answer);
        QCOMPARE(saveRole(*conn, true, "176", "工具角色", "", "", {}), Saved::Ok);
        QCOMPARE(addGroup(*conn, "176", "工具组", ""), Saved::Ok);
        std::unique_ptr<RightsTreeEditor> form = editorOn(roles, "176");
        QVERIFY(form);
        auto* bar = form->findChild<QToolBar*>();
        QVERIFY(bar);
        QStringList shown;
        QList<QAction*> keys;
        for (QAction* a : bar->actions())
            if (!a->text().isEmpty()) {
                shown << a->text();
                keys << a;
            }
        QCOMPARE(shown, captions);
        QCOMPARE(keys.first(), form->SQ);
        QCOMPARE(keys.last(), form->TC);
        QCOMPARE(form->TC->toolTip(), QStringLiteral("点击或按Ctrl+X退出"));
        QVERIFY(!form->SQ->isEnabled());
        QTreeWidgetItem* root = form->Trv_Function->topLevelItem(0);
        keys.at(1)->trigger();
        QCOMPARE(root->checkState(0), Qt::Checked);
        QVERIFY(form->SQ->isEnabled());
        keys.at(2)->trigger();
        QCOMPARE(root->checkState(0), Qt::Unchecked);
        keys.at(1)->trigger();
        {
            TestDialogScript script;
            script.message(answer);
            form->SQ->trigger();
            QVERIFY2(script.finished(), qPrintable(script.report()));
        }
        QCOMPARE(form->SQ->isEnabled(), !roles);
        const char* stored = roles ? "SELECT COUNT(*) FROM Sys_RoleFunction WHERE RoleCode = '176'"
                                   : "SELECT COUNT(*) FROM Sys_GroupFunction WHERE GroupCode = '176'";
        QCOMPARE(conn->scalar(QString::fromLatin1(stored)).toInt() > 0, roles);
        form.reset();
        deleteRole(*conn, "176");
        deleteGroup(*conn, "176");
    }

    // The function tree's pop-up menu "显示层数" of both rights editors: its
    // entries, and a chosen depth loads the tree again to that depth.
    void depthMenu_data()
    {
        QTest::addColumn<bool>("roles");
        QTest::newRow("role rights") << true;
        QTest::newRow("group rights") << false;
    }
    void depthMenu()
    {
        QFETCH(bool, roles);
        QCOMPARE(saveRole(*conn, true, "175", "菜单角色", "", "", {}), Saved::Ok);
        QCOMPARE(addGroup(*conn, "175", "菜单组", ""), Saved::Ok);
        std::unique_ptr<RightsTreeEditor> form = editorOn(roles, "175");
        QVERIFY(form);
        form->show();
        QMenu* menu = form->functions().depthMenu();
        QCOMPARE(menu->title(), QStringLiteral("显示层数"));
        QStringList entries;
        for (QAction* a : menu->actions())
            entries << a->text();
        QCOMPARE(entries,
                 (QStringList {"&1 展开1级", "&2 展开2级", "&3 展开3级", "&4 展开4级", "&5 展开5级", "", "&A 全部展开",
                               "&C 全部收拢"}));
        emit form->Trv_Function->customContextMenuRequested(QPoint(5, 5));
        QVERIFY(menu->isVisible());
        menu->actions().last()->trigger();
        QVERIFY(!form->Trv_Function->topLevelItem(0)->isExpanded());
        menu->actions().at(6)->trigger();
        QTreeWidgetItem* root = form->Trv_Function->topLevelItem(0);
        QVERIFY(root->isExpanded());
        QVERIFY(root->childCount() > 0 && root->child(0)->isExpanded());
        menu->hide();
        form.reset();
        deleteRole(*conn, "175");
        deleteGroup(*conn, "175");
    }

    // Roles stand under their department's node; a role without one (the
    // template's 系统管理员) stands right under the root, in the role tree and
    // in the sub-role tree, and no node is without a caption.
    void roleTreeDepartments()
    {
        QCOMPARE(saveRole(*conn, true, "130", "库管", "", "仓库部", {}), Saved::Ok);
        RS_Set_RoleFrm form(ctx());
        QVERIFY(form.chooseRole("130"));
        form.show();
        shot(form, QStringLiteral("role_rights_tree"));
        for (QTreeWidget* tree : {form.Trv_Role, form.Trv_SubRole}) {
            QHash<QString, QTreeWidgetItem*> byCode;
            for (QTreeWidgetItemIterator it(tree); *it; ++it) {
                QVERIFY2(!(*it)->text(0).trimmed().isEmpty(), qPrintable(tree->objectName()));
                byCode.insert((*it)->data(0, Qt::UserRole).toString(), *it);
            }
            QTreeWidgetItem* admin = byCode.value(QStringLiteral("000"));
            QVERIFY(admin);
            QCOMPARE(admin->text(0), QStringLiteral("系统管理员"));
            QCOMPARE(admin->parent(), tree->topLevelItem(0));
            QCOMPARE(admin->parent()->text(0), QStringLiteral("角色"));
        }
        QTreeWidgetItem* keeper = nullptr;
        for (QTreeWidgetItemIterator it(form.Trv_Role); *it; ++it)
            if ((*it)->data(0, Qt::UserRole).toString() == QLatin1String("130"))
                keeper = *it;
        QVERIFY(keeper && keeper->parent());
        QCOMPARE(keeper->parent()->text(0), QStringLiteral("仓库部"));
        QCOMPARE(keeper->parent()->parent(), form.Trv_Role->topLevelItem(0));
        deleteRole(*conn, "130");
    }

    // The console opens a window only for a key role "000" holds, and logs
    // the opening under "000".
    void consoleChecksRole000()
    {
        conn->exec(QStringLiteral("DELETE FROM System_Log"));
        conn->exec(
            QStringLiteral("DELETE FROM Sys_RoleFunction WHERE RoleCode = '000' AND FunctionCode = 'OpAcc_BS_Role'"));
        Xt_Control console(ctx());
        QVERIFY(console.tvTreeView->topLevelItemCount() == 1);
        // A folder of the tree lists its functions; the list's item opens one.
        QTreeWidgetItem* users = console.tvTreeView->topLevelItem(0)->child(0)->child(0);
        QCOMPARE(users->text(0), QStringLiteral("用户与权限"));
        emit console.tvTreeView->itemClicked(users, 0);
        QCOMPARE(console.lvListView->rowCount(), 5);
        QCOMPARE(console.lvListView->item(0, 0)->text(), QStringLiteral("权限组设置"));
        {
            TestDialogScript script;
            script.form("BS_Set_GroupFrm");
            emit console.lvListView->cellActivated(0, 0);
        }
        {
            TestDialogScript script;
            script.message("您没有该功能的操作权限,请与管理员联系！ ");
            console.Zxxymk("OpAcc_BS_Role");
        }
        {
            TestDialogScript script;
            script.message("此项系统功能需要等待完善!");
            console.Zxxymk("OpAcc_QR_Role");
        }
        QStringList rows;
        for (const Row& r :
             conn->query(QStringLiteral("SELECT userid, WorkList, SystemName, State FROM System_Log ORDER BY ID")))
            rows << QStringList {r.string("userid"), r.string("WorkList"), r.string("SystemName"), r.string("State")}
                        .join('|');
        QCOMPARE(rows, (QStringList {"000|权限组设置|用户管理|进入", "000|角色权限查询|用户管理|进入"}));
        test::Installation::grantRight(*conn, "000", "OpAcc_BS_Role");
    }

    // The older scheme's rights string: a newly ticked function sets itself,
    // what is below it and what is above it; an unticked one clears itself
    // and what is below it, as far as the text reaches.
    void rightsString()
    {
        // Four functions after the template's: F1, its child F2, F2's leaves F3 and F4.
        const int f1 = conn->scalar(QStringLiteral("SELECT MAX(ID) FROM Xt_xtgnb")).toInt() + 1;
        const struct
        {
            const char* gnbm;
            const char* parent;
        } rows[] = {{"97", ""}, {"9701", "97"}, {"970101", "9701"}, {"970102", "9701"}};
        int id = f1;
        for (const auto& r : rows)
            conn->exec(QStringLiteral("INSERT INTO Xt_xtgnb (gnbm, sjgnbm, gnmc, gnsy, mjbz, ID, rightflag) "
                                      "VALUES (?, ?, ?, '', 0, ?, 1)"),
                       {r.gnbm, r.parent, QStringLiteral("功能") + r.gnbm, id++});
        conn->exec(QStringLiteral("UPDATE Gy_Czygl SET AuthorityID = NULL WHERE czybm = '000'"));
        Frm_Authorization dlg(ctx(), 'U', "000");
        dlg.listNode("9701");
        QCOMPARE(dlg.ListView1->rowCount(), 2);
        dlg.ListView1->item(0, 0)->setCheckState(Qt::Checked);
        QVERIFY(dlg.SQ->isEnabled());
        QVERIFY(dlg.Auth_Sq());
        QString s = column("SELECT AuthorityID FROM Gy_Czygl WHERE czybm = '000'").value(0);
        QCOMPARE(s.size(), f1 + 2);   // the text grows no further than it must
        QVERIFY(holdsRight(s, f1) && holdsRight(s, f1 + 1) && holdsRight(s, f1 + 2) && !holdsRight(s, f1 + 3));
        QCOMPARE(s.count(QLatin1Char('1')), 3);

        // A leaf lists itself with its siblings; unticking the folder clears below it.
        dlg.listNode("970101");
        QCOMPARE(dlg.ListView1->rowCount(), 2);
        QCOMPARE(dlg.ListView1->item(0, 0)->checkState(), Qt::Checked);
        dlg.listNode("97");
        dlg.ListView1->item(0, 0)->setCheckState(Qt::Unchecked);
        QVERIFY(dlg.Auth_Sq());
        s = dlg.rightsString();
        QVERIFY(holdsRight(s, f1) && !holdsRight(s, f1 + 1) && !holdsRight(s, f1 + 2));
        conn->exec(QStringLiteral("DELETE FROM Xt_xtgnb WHERE gnbm LIKE '97%'"));
    }

    // An edited user's password changes only through "修改密码": its dialog
    // asks twice and refuses two different texts; cancelling it, or never
    // opening it, keeps the stored password.
    void olderUserPasswordChange_data()
    {
        QTest::addColumn<QString>("how");   // "untouched", "cancelled", "changed"
        QTest::newRow("untouched") << "untouched";
        QTest::newRow("cancelled") << "cancelled";
        QTest::newRow("changed") << "changed";
    }
    void olderUserPasswordChange()
    {
        QFETCH(QString, how);
        conn->exec(QStringLiteral("DELETE FROM Gy_Czygl WHERE czybm = '402'"));
        const QString old = hashPassword("old2");
        conn->exec(QStringLiteral("INSERT INTO Gy_Czygl (czybm, czymc, czmm, RoleCode) VALUES ('402', '丁', ?, '000')"),
                   {old});
        {
            Frm_NewUser added(ctx(), Frm_NewUser::NewUser);
            QVERIFY(added.Command4->isHidden());
            QCOMPARE(added.OkButton->text(), QStringLiteral("确定(&O)"));
            QCOMPARE(added.CancelButton->text(), QStringLiteral("取消(&O)"));
        }
        Frm_NewUser dlg(ctx(), Frm_NewUser::EditUser, "402");
        dlg.show();
        QVERIFY(dlg.Command4->isVisible());
        QVERIFY(!dlg.Password->isEnabled() && !dlg.Verify->isEnabled() && !dlg.UserCode->isEnabled());
        QVERIFY(!dlg.Password->text().contains(old));
        if (how == QLatin1String("changed"))
            shot(dlg, QStringLiteral("user_properties"));
        if (how != QLatin1String("untouched")) {
            TestDialogScript script;
            script.form<Form_Userpassword>([&](Form_Userpassword& f) {
                QCOMPARE(f.windowTitle(), QStringLiteral("用户密码"));
                if (how == QLatin1String("changed"))
                    shot(f, QStringLiteral("user_password"));
                f.Password->setText("new7");
                f.Verify->setText("new8");
                f.Command1->click();   // refused, the dialog stays
                QVERIFY(f.isVisible());
                f.Verify->setText(" new7 ");
                (how == QLatin1String("changed") ? f.Command1 : f.Command2)->click();
            });
            script.message("口令验证错误!  ");
            dlg.Command4->click();
            QVERIFY2(script.finished(), qPrintable(script.report()));
        }
        QCOMPARE(dlg.passwordChanged(), how == QLatin1String("changed"));
        dlg.UserExplain->setText("说明");
        QVERIFY(dlg.save());
        QCOMPARE(column("SELECT Explain FROM Gy_Czygl WHERE czybm = '402'"), QStringList {"说明"});
        if (how == QLatin1String("changed"))
            QVERIFY(verifyPassword(stored("402"), "new7"));
        else
            QCOMPARE(stored("402"), old);
        conn->exec(QStringLiteral("DELETE FROM Gy_Czygl WHERE czybm = '402'"));
    }

    // The users and groups list: a right click opens the list's own pop-up
    // menu and makes that list the one the commands act on; a double click
    // shows the entry's properties; the toolbar's drop-down button carries
    // the commands. The rights dialog's list offers "全选" and "取消".
    void olderSchemeMenus()
    {
        conn->exec(QStringLiteral("DELETE FROM Gy_Czygl WHERE czybm = '403'"));
        conn->exec(QStringLiteral("DELETE FROM System_UserGroup WHERE GroupName = '菜单组'"));
        conn->exec(QStringLiteral("INSERT INTO Gy_Czygl (czybm, czymc, RoleCode) VALUES ('403', '戊', '000')"));
        conn->exec(QStringLiteral("INSERT INTO System_UserGroup (GroupName, Explain) VALUES ('菜单组', '')"));
        Frm_GroupUser list(ctx());
        list.show();
        QStringList commands;
        for (QAction* a : list.ToolMenu->actions())
            commands << (a->isSeparator() ? QStringLiteral("-") : a->text());
        QCOMPARE(
            commands,
            (QStringList {"新增用户(&U)", "新增用户组(&G)", "-", "属性", "权限", "删除", "-", "刷新", "关闭(&C)"}));
        QCOMPARE(list.ToolButton->menu(), list.ToolMenu);

        int userRow = -1, groupRow = -1;
        for (int r = 0; r < list.ListView1->rowCount(); ++r)
            if (list.ListView1->item(r, 0)->data(Qt::UserRole).toString() == QLatin1String("403"))
                userRow = r;
        for (int r = 0; r < list.ListView2->rowCount(); ++r)
            if (list.ListView2->item(r, 0)->text() == QStringLiteral("菜单组"))
                groupRow = r;
        QVERIFY(userRow >= 0 && groupRow >= 0);

        // The groups list's menu: its "属性" opens the group.
        list.ListView1->setCurrentCell(userRow, 0);
        list.ListView2->setCurrentCell(groupRow, 0);
        emit list.ListView2->customContextMenuRequested(QPoint(5, 5));
        QVERIFY(list.GroupMenu->isVisible());
        QVERIFY(!list.userListActive());
        shot(list, QStringLiteral("users_and_groups"));
        shot(*list.GroupMenu, QStringLiteral("users_and_groups_group_menu"));
        QStringList entries;
        for (QAction* a : list.GroupMenu->actions())
            entries << a->text();
        QCOMPARE(entries, (QStringList {"添加", "属性", "权限", "删除"}));
        {
            TestDialogScript script;
            script.form<Frm_NewUser>([](Frm_NewUser& d) {
                QCOMPARE(d.GroupName->text(), QStringLiteral("菜单组"));
                d.reject();
            });
            list.GroupMenu->findChild<QAction*>(QStringLiteral("GroupProperth"))->trigger();
            QVERIFY2(script.finished(), qPrintable(script.report()));
        }
        list.GroupMenu->hide();

        // The users list's menu: its "权限" opens the user's rights.
        emit list.ListView1->customContextMenuRequested(QPoint(5, 5));
        QVERIFY(list.UserMenu->isVisible());
        QVERIFY(list.userListActive());
        {
            TestDialogScript script;
            script.form<Frm_Authorization>([](Frm_Authorization& d) {
                QCOMPARE(d.windowTitle(), QStringLiteral("权限管理---戊(用户)"));
                d.reject();
            });
            list.UserMenu->findChild<QAction*>(QStringLiteral("Authorization"))->trigger();
            QVERIFY2(script.finished(), qPrintable(script.report()));
        }
        list.UserMenu->hide();

        // A double click on a group shows the group, on a user the user.
        {
            TestDialogScript script;
            script.form<Frm_NewUser>([](Frm_NewUser& d) {
                QCOMPARE(d.GroupName->text(), QStringLiteral("菜单组"));
                d.reject();
            });
            emit list.ListView2->cellDoubleClicked(groupRow, 0);
            QVERIFY2(script.finished(), qPrintable(script.report()));
        }
        {
            TestDialogScript script;
            script.form<Frm_NewUser>([](Frm_NewUser& d) {
                QCOMPARE(d.UserCode->text(), QStringLiteral("403"));
                d.reject();
            });
            emit list.ListView1->cellDoubleClicked(userRow, 0);
            QVERIFY2(script.finished(), qPrintable(script.report()));
        }

        // The rights dialog's pop-up menu.
        Frm_Authorization rights(ctx(), 'U', "403");
        rights.show();
        rights.listNode(QString());
        QVERIFY(rights.ListView1->rowCount() > 0);
        emit rights.ListView1->customContextMenuRequested(QPoint(5, 5));
        QVERIFY(rights.sa_1->isVisible());
        shot(rights, QStringLiteral("rights_tree_dialog"));
        shot(*rights.sa_1, QStringLiteral("rights_tree_dialog_menu"));
        rights.sa_1->findChild<QAction*>(QStringLiteral("QC"))->trigger();
        for (int r = 0; r < rights.ListView1->rowCount(); ++r)
            QCOMPARE(rights.ListView1->item(r, 0)->checkState(), Qt::Checked);
        QVERIFY(rights.SQ->isEnabled());
        rights.sa_1->findChild<QAction*>(QStringLiteral("QX"))->trigger();
        for (int r = 0; r < rights.ListView1->rowCount(); ++r)
            QCOMPARE(rights.ListView1->item(r, 0)->checkState(), Qt::Unchecked);

        conn->exec(QStringLiteral("DELETE FROM System_UserGroup WHERE GroupName = '菜单组'"));
        conn->exec(QStringLiteral("DELETE FROM Gy_Czygl WHERE czybm = '403'"));
    }

    // The older scheme's password boxes, the properties' pair and the confirmation's pair, take
    // at most 8 characters as they are typed.
    void olderPasswordBoxesTakeEight_data()
    {
        QTest::addColumn<bool>("confirmation");
        QTest::addColumn<bool>("verify");
        QTest::newRow("properties, 密码") << false << false;
        QTest::newRow("properties, 验证") << false << true;
        QTest::newRow("confirmation, 密码") << true << false;
        QTest::newRow("confirmation, 验证") << true << true;
    }
    void olderPasswordBoxesTakeEight()
    {
        QFETCH(bool, confirmation);
        QFETCH(bool, verify);
        Frm_NewUser user(ctx(), Frm_NewUser::NewUser);
        Form_Userpassword password(ctx());
        QLineEdit* box =
            confirmation ? (verify ? password.Verify : password.Password) : (verify ? user.Verify : user.Password);
        QWidget& window = confirmation ? static_cast<QWidget&>(password) : static_cast<QWidget&>(user);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        box->setFocus();
        QTest::keyClicks(box, QStringLiteral("abcdefghij"));
        QCOMPARE(box->text(), QStringLiteral("abcdefgh"));
    }

    // Users and groups of the older scheme: memberships rewritten in one
    // save, passwords as hashes, names unique.
    void olderUsersAndGroups()
    {
        {
            Frm_NewUser dlg(ctx(), Frm_NewUser::NewGroup);
            dlg.GroupName->setText(" 老组 ");
            dlg.List2->setCurrentRow(0);   // the first user joins
            const QString member = dlg.List2->item(0)->data(Qt::UserRole).toString();
            dlg.List2->itemDoubleClicked(dlg.List2->item(0));
            QCOMPARE(dlg.List1->count(), 1);
            QVERIFY(dlg.save());
            QCOMPARE(
                column("SELECT i.UserId FROM System_UserGroupInfo i JOIN System_UserGroup g ON g.Groupid = i.GroupId "
                       "WHERE g.GroupName = '老组'"),
                QStringList {member});
        }
        {
            Frm_NewUser dlg(ctx(), Frm_NewUser::NewGroup);
            dlg.GroupName->setText("老组");
            TestDialogScript script;
            script.message("组名不能重复!   ");
            QVERIFY(!dlg.save());
        }
        {
            Frm_NewUser dlg(ctx(), Frm_NewUser::NewUser);
            dlg.UserCode->setText("401");
            dlg.UserName->setText("丙");
            dlg.Password->setText("c3");
            dlg.Verify->setText("c3");
            QCOMPARE(dlg.List4->count(), 1);
            dlg.List4->setCurrentRow(0);
            dlg.List4->itemDoubleClicked(dlg.List4->item(0));
            QVERIFY(dlg.save());
            QVERIFY(verifyPassword(stored("401"), "c3"));
        }
        {
            Frm_NewUser dlg(ctx(), Frm_NewUser::EditUser, "401");
            QCOMPARE(dlg.List3->count(), 1);
            dlg.UserName->setText("乙");   // another operator's name
            TestDialogScript script;
            script.message("用户名不能重复!  ");
            QVERIFY(!dlg.save());
        }
        {   // The properties' frames: 基本信息 and 所属组 on the user's page, 用户成员 on the group's.
            Frm_NewUser dlg(ctx(), Frm_NewUser::EditUser, "401");
            QStringList frames;
            for (QGroupBox* box : dlg.findChildren<QGroupBox*>())
                frames << box->title();
            frames.sort();
            QCOMPARE(frames, (QStringList {"基本信息", "所属组", "用户成员"}));
            QCOMPARE(qobject_cast<QGroupBox*>(dlg.UserName->parentWidget())->title(), QStringLiteral("基本信息"));
            QCOMPARE(qobject_cast<QGroupBox*>(dlg.List3->parentWidget())->title(), QStringLiteral("所属组"));
            QCOMPARE(qobject_cast<QGroupBox*>(dlg.List1->parentWidget())->title(), QStringLiteral("用户成员"));
        }
        Frm_GroupUser list(ctx());
        QVERIFY(list.ListView1->rowCount() >= 2);
        // The users by name.
        QStringList names;
        for (int r = 0; r < list.ListView1->rowCount(); ++r)
            names << list.ListView1->item(r, 0)->text().trimmed();
        QCOMPARE(names, column("SELECT czymc FROM Gy_Czygl ORDER BY czymc, czybm"));
        for (int r = 0; r < list.ListView1->rowCount(); ++r)
            if (list.ListView1->item(r, 0)->data(Qt::UserRole).toString() == QLatin1String("401"))
                list.ListView1->setCurrentCell(r, 0);
        {
            TestDialogScript script;
            script.message("你是否要删除此用户？", kAnswerYes);
            list.deleteSelected(true);
        }
        QVERIFY(column("SELECT czybm FROM Gy_Czygl WHERE czybm = '401'").isEmpty());
        QVERIFY(column("SELECT UserId FROM System_UserGroupInfo WHERE UserId = '401'").isEmpty());
    }
};

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (const auto code = test::runAsWorker(app, "--save", saving))
        return *code;
    if (const auto code = test::runAsWorker(app, "--hold", holding))
        return *code;
    TstRights tc;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&tc, argc, argv);
}
#include "tst_rights.moc"
