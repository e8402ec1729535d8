// Groups, roles, operators and rights as Keepdesk's rights console keeps them.

#include <QAction>
#include <QComboBox>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTreeWidget>

#include <memory>

#include "common/frame/library_frame.h"
#include "common/print/preview_window.h"
#include "platform/compat/password_code.h"
#include "platform/db/connection.h"
#include "platform/db/db_error.h"
#include "platform/dialogs/dialog_test.h"
#include "platform/print/print_output.h"
#include "platform/security/password_hash.h"
#include "sysadmin/rights/older_scheme.h"
#include "sysadmin/rights/rights_forms.h"
#include "sysadmin/rights/rights_store.h"
#include "tests/common/print/print_test_util.h"
#include "tests/support/installation.h"

using namespace qorv;
using namespace qorv::rights;

class TstRights : public QObject
{
    Q_OBJECT

    std::unique_ptr<test::Installation> inst;
    std::shared_ptr<Connection> conn;

    RightsContext ctx()
    {
        LibraryFrame& frame = LibraryFrame::of(Library::Keepdesk);
        frame.setConnection(conn);
        return RightsContext{&frame, conn, false};
    }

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
        const QString db = inst->createAccountSet(QStringLiteral("DBRIGHTS"));
        conn = std::make_shared<Connection>(inst->openAsSuite(db));
    }

    void cleanupTestCase()
    {
        conn.reset();
        inst.reset();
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
        QCOMPARE(column("SELECT GroupName FROM Sys_Group WHERE GroupCode = '101'"), QStringList{"财务"});

        saveGroupRights(*conn, "101", {"Gy_Department", "Gy_Person", "", "Gy_Person"});
        saveGroupRights(*conn, "102", {"Gy_Person", "Gy_Warehouse"});
        QCOMPARE(saveRole(*conn, true, "110", "会计", "", "", {"101", "102"}), Saved::Ok);
        QCOMPARE(saveRole(*conn, true, "111", "会计", "", "", {}), Saved::DuplicateName);
        QCOMPARE(column("SELECT FunctionCode FROM Sys_RoleFunction WHERE RoleCode = '110' ORDER BY FunctionCode"),
                 (QStringList{"Gy_Department", "Gy_Person", "Gy_Warehouse"}));
        QCOMPARE(column("SELECT RoleCodeSub FROM Sys_RoleRole WHERE RoleCode = '110'"), QStringList{"110"});

        // A member group and a role with an operator are in use.
        QVERIFY_THROWS_EXCEPTION(DbError, deleteGroup(*conn, "101"));
        QCOMPARE(addOperator(*conn, "110", "会计甲", "pw", "110", ""), Saved::Ok);
        QVERIFY_THROWS_EXCEPTION(DbError, deleteRole(*conn, "110"));
        QCOMPARE(column("SELECT FunctionCode FROM Sys_RoleFunction WHERE RoleCode = '110'").size(), 3);

        deleteOperator(*conn, "110");
        deleteRole(*conn, "110");
        QVERIFY(column("SELECT FunctionCode FROM Sys_RoleFunction WHERE RoleCode = '110'").isEmpty());
        QVERIFY(column("SELECT GroupCode FROM Sys_RoleGroup WHERE RoleCode = '110'").isEmpty());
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
        QTest::addColumn<QString>("confirmation");
        QTest::addColumn<QString>("oldTyped");     // empty: the check is cancelled after a wrong try
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<bool>("changed");
        QTest::newRow("right old password") << "hash" << "new99" << "old1"
                                            << QStringList{"密码修改成功!"} << true;
        QTest::newRow("older digest") << "digest" << "new99" << "old1" << QStringList{"密码修改成功!"} << true;
        QTest::newRow("wrong old password")
            << "hash" << "new99" << "" << QStringList{"旧密码不正确!", "您无权修改该操作员信息!"} << false;
        QTest::newRow("confirmation differs")
            << "hash" << "new98" << "-" << QStringList{"密码和验证密码不一致!"} << false;
    }
    void passwordChange()
    {
        QFETCH(QString, storedForm);
        QFETCH(QString, confirmation);
        QFETCH(QString, oldTyped);
        QFETCH(QStringList, messages);
        QFETCH(bool, changed);
        conn->exec(QStringLiteral("DELETE FROM Gy_Czygl WHERE czybm = '201'"));
        const QString old = storedForm == QLatin1String("hash") ? hashPassword("old1") : *PasswordCode("old1");
        conn->exec(QStringLiteral("INSERT INTO Gy_Czygl (czybm, czymc, czmm, RoleCode) VALUES ('201', '甲', ?, '000')"),
                   {old});

        BS_Set_OperatorFrm form(ctx());
        form.show();
        QVERIFY(form.selectCode("201"));
        form.BeginModify();
        QCOMPARE(form.LrText[2]->text(), QStringLiteral("******"));
        form.LrText[2]->selectAll();
        QTest::keyClicks(form.LrText[2], "new99");
        QVERIFY(form.passwordEdited());
        QVERIFY(form.LrText[3]->text().isEmpty());   // the first key emptied the confirmation
        form.LrText[3]->setText(confirmation);

        TestDialogScript script;
        if (oldTyped != QLatin1String("-")) {
            script.form<BS_Set_OldMMFrm>([&](BS_Set_OldMMFrm& f) {
                if (oldTyped.isEmpty()) {
                    f.txt_OldMM->setText("wrong");
                    f.Cmd_OK->click();
                    f.Cmd_Cancel->click();
                } else {
                    f.txt_OldMM->setText(oldTyped);
                    f.Cmd_OK->click();
                }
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

    // The boxes follow their layout rows: required boxes, and a box with a
    // stored check tested at saving when it was changed.
    void boxesFollowTheirLayout()
    {
        conn->exec(QStringLiteral("UPDATE Xt_text_input SET judge_type = 1, judge_base = ?, error_message = ?, "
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
        QCOMPARE(column("SELECT Remark FROM Sys_Group WHERE GroupCode = '150'"), QStringList{"系统管理员"});
        conn->exec(QStringLiteral("UPDATE Xt_text_input SET judge_type = 0 WHERE Text_Group_Code = 'OpAcc_BS_Group'"));
        deleteGroup(*conn, "150");
    }

    // Adding through the window: the next code, the duplicate tests, a hash.
    void operatorAdd()
    {
        BS_Set_OperatorFrm form(ctx());
        form.show();
        form.StartAdd();
        QVERIFY(!form.LrText[0]->text().isEmpty());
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
        QVERIFY(verifyPassword(stored("301"), "p 1"));
        QCOMPARE(column("SELECT czymc FROM Gy_Czygl WHERE czybm = '301'"), QStringList{"乙"});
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
                 (QStringList{"Gy_Department", "Gy_Department_Allot", "Gy_Department_Edit"}));
        QCOMPARE(column("SELECT RoleCodeSub FROM Sys_RoleRole WHERE RoleCode = '120' ORDER BY RoleCodeSub"),
                 (QStringList{"120", "121"}));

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

    // The console opens a window only for a key role "000" holds, and logs
    // the opening under "000".
    void consoleChecksRole000()
    {
        conn->exec(QStringLiteral("DELETE FROM System_Log"));
        conn->exec(QStringLiteral("DELETE FROM Sys_RoleFunction WHERE RoleCode = '000' AND FunctionCode = 'OpAcc_BS_Role'"));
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
        for (const Row& r : conn->query(QStringLiteral("SELECT userid, WorkList, SystemName, State FROM System_Log ORDER BY ID")))
            rows << QStringList{r.string("userid"), r.string("WorkList"), r.string("SystemName"), r.string("State")}
                        .join('|');
        QCOMPARE(rows, (QStringList{"000|权限组设置|用户管理|进入", "000|角色权限查询|用户管理|进入"}));
        test::Installation::grantRight(*conn, "000", "OpAcc_BS_Role");
    }

    // The older scheme's rights string: a newly ticked function sets itself,
    // what is below it and what is above it; an unticked one clears itself
    // and what is below it, as far as the text reaches.
    void rightsString()
    {
        // Four functions after the template's: F1, its child F2, F2's leaves F3 and F4.
        const int f1 = conn->scalar(QStringLiteral("SELECT MAX(ID) FROM Xt_xtgnb")).toInt() + 1;
        const struct {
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
            QCOMPARE(column("SELECT i.UserId FROM System_UserGroupInfo i JOIN System_UserGroup g ON g.Groupid = i.GroupId "
                            "WHERE g.GroupName = '老组'"),
                     QStringList{member});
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
        Frm_GroupUser list(ctx());
        QVERIFY(list.ListView1->rowCount() >= 2);
        list.ListView1->setCurrentCell(list.ListView1->rowCount() - 1, 0);
        {
            TestDialogScript script;
            script.message("你是否要删除此用户？", kAnswerYes);
            list.deleteSelected(true);
        }
        QVERIFY(column("SELECT czybm FROM Gy_Czygl WHERE czybm = '401'").isEmpty());
        QVERIFY(column("SELECT UserId FROM System_UserGroupInfo WHERE UserId = '401'").isEmpty());
    }
};

QTEST_MAIN(TstRights)
#include "tst_rights.moc"
