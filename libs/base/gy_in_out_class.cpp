#include "libs/base/gy_in_out_class.h"

#include "common/forms/controls/enter_to_tab.h"
#include "common/forms/controls/ftextbox.h"
#include "common/forms/controls/tab_order.h"

#include "common/forms/frame/library_frame.h"
#include "common/forms/masterdata/base_data_settings.h"
#include "libs/base/codelist/code_list_store.h"
#include "libs/base/printparams/parameter_form.h"
#include "platform/compat/twips.h"
#include "platform/db/connection.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>

namespace qorv::rootvale {

namespace {

MasterDataSettings classSettings(Connection& conn)
{
    MasterDataSettings s = baseDataSettings({"Gy_InOutClass", "收 发 类 别 设 置", "Gy_InOutClass_Edit"},
                                            {"收发类别编码重复!", "收发类别名称重复!", "此收发类别已被使用,不能删除!",
                                             "系统出现异常,此收发类别不能被删除!"});
    useClassTable(s, QStringLiteral("Gy_InOutClass"));
    // The account set keeps no reference constraint on the class code: what names a class
    // is probed, for the delete and for the direction a class in use keeps.
    s.inUseQueries = codeListReferences(conn, QStringLiteral("Gy_InOutClass"));
    return s;
}

}   // namespace

Gy_InOutClass::Gy_InOutClass(LibraryFrame& frame, QWidget* parent)
    : MasterDataForm(frame, classSettings(frame.connection()), parent)
{
    setWindowTitle(QStringLiteral("收发类别设置"));
    listFrame->setTitle(QStringLiteral("收发类别列表"));
    auto* frame2 = new QGroupBox(QStringLiteral("收发标志:"), cardArea);
    frame2->setObjectName(QStringLiteral("Frame2"));
    frame2->setGeometry(twipsToPixels(1440), twipsToPixels(720), twipsToPixels(2400), twipsToPixels(600));
    auto* options = new QHBoxLayout(frame2);
    // The frame is one line high under its title: no room for the layout's
    // usual top and bottom margins, which would leave the options no height.
    options->setContentsMargins(8, 0, 8, 0);
    Option1 = new QRadioButton(QStringLiteral("收"), frame2);
    Option2 = new QRadioButton(QStringLiteral("发"), frame2);
    options->addWidget(Option1);
    options->addWidget(Option2);
    keptInUse = {Option1, Option2};
    lblMsg->setText(QStringLiteral("提示：此收发类别已被使用，不能修改收发标志!"));
    load();
    Option1->setChecked(true);
    // The options take their Tab stops after the boxes, before the card's keys (the list and the
    // toolbar after them); Enter moves on from them as from the boxes.
    for (QRadioButton* o : {Option1, Option2})
        enterToTabIn(*o);
    QList<QWidget*> order;
    for (int i : card.tabOrder())
        order << card.box(i);
    setTabOrderWhole(order << Option1 << Option2 << BcCommand << QxCommand);
}

void Gy_InOutClass::fillListRow(const Row& record, int row)
{
    MasterDataForm::fillListRow(record, row);
    CzxsGrid.setTextMatrix(row, CzxsGrid.findColumn(QStringLiteral("003")),
                           record.toInt("inoutflag") != 0 ? QStringLiteral("收") : QStringLiteral("发"));
}

void Gy_InOutClass::fillCardFromRecord(const Row& record)
{
    MasterDataForm::fillCardFromRecord(record);
    (record.toInt("inoutflag") != 0 ? Option1 : Option2)->setChecked(true);
}

void Gy_InOutClass::writtenValues(bool adding, QVector<QPair<QString, QVariant>>& values)
{
    MasterDataForm::writtenValues(adding, values);
    values.append({QStringLiteral("inoutflag"), Option1->isChecked() ? 1 : 0});
}

}   // namespace qorv::rootvale
