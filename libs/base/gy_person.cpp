/*
 * Describes the staff window to its base class as a set of tables, columns, card fields and delete
 * statements, and adds what is special to staff. The base class runs the list and card from these
 * settings; writeMore carries a saved member over to the personnel record.
 */
#include "libs/base/gy_person.h"

#include "common/forms/controls/enter_to_tab.h"
#include "common/forms/controls/ftextbox.h"
#include "common/forms/masterdata/base_data_settings.h"
#include "common/documents/basedata/person_store.h"

#include <QAbstractButton>
#include <QGroupBox>

namespace qorv::rootvale {

namespace {

MasterDataSettings staffSettings()
{
    MasterDataSettings s = baseDataSettings(
        {"Gy_Person", "职 员 设 置", "Gy_Person_Edit"},
        {"职员编号重复!", "职员名称重复!", "此职员已被使用,不能删除!", "系统出现异常,此职员不能被删除!"});
    s.useTable(QStringLiteral("Gy_Person"), QStringLiteral("PersonCode"), QStringLiteral("PersonName"),
               QStringLiteral("Gy_V_Person"));
    s.listColumns = {{"001", "PersonCode"}, {"002", "PersonName"}, {"003", "DeptName"}, {"004", "PersonProp"}};
    // Box 2 shows the department's name while its code is kept in the tag, which is where
    // writeMore takes it from.
    s.cardFields = {
        {0, "PersonCode"}, {1, "PersonName"}, {2, "DeptName", "DeptCode", "DeptCode", true}, {3, "PersonProp"}};
    // The order matters: the extended rows are found through the EmpID in Rs_BasicInfo, so that
    // record must go last.
    s.deleteStatements = {
        QStringLiteral("DELETE FROM Gy_Person WHERE PersonCode = ?"),
        QStringLiteral("DELETE FROM Rs_ExtendInfo WHERE Empid IN (SELECT EmpID FROM Rs_BasicInfo WHERE EmpNo = ?)"),
        QStringLiteral("DELETE FROM Rs_BasicInfo WHERE EmpNo = ?")};
    // The tables of the template that name a staff member.
    s.inUseQueries = {QStringLiteral("SELECT 1 FROM Gy_Customer WHERE PersonCode = ?")};
    s.shape = {.width = 11130, .height = 8130};
    return s;
}

}   // namespace

Gy_Person::Gy_Person(LibraryFrame& frame, QWidget* parent) : MasterDataForm(frame, staffSettings(), parent)
{
    setWindowTitle(QStringLiteral("职员设置"));
    listFrame->setTitle(QStringLiteral("职员列表"));
    load();
    // The department's lookup button takes a Tab stop of its own, after the name box; Enter on it
    // moves on as in the boxes.
    if (QAbstractButton* b = card.lookupButton(2); b && card.hasBox(1)) {
        b->setFocusPolicy(Qt::StrongFocus);
        enterToTabIn(*b);
        QWidget::setTabOrder(card.box(1), b);
    }
}

void Gy_Person::writeMore(bool adding, const QString& code)
{
    // Name and department are passed on trimmed, as they stand on the card.
    basedata::writePersonnelRecord(db(), adding, code, card.text(1).trimmed(), card.tag(2).trimmed());
}

}   // namespace qorv::rootvale
