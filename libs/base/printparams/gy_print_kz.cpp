/*
 * Sets up two windows on the shared list-and-boxes form, one for the ways of cutting paper and one
 * for raw paper sizes. Each has a settings function that names its table, columns, edit right and
 * messages, and the base form gets the result at construction. The constructors only adjust the
 * label texts afterwards.
 */
#include "libs/base/printparams/gy_print_kz.h"

#include <QLabel>

namespace qorv::rootvale {

namespace {

ListBoxesSettings cutWaySettings()
{
    ListBoxesSettings s;
    s.caption = QStringLiteral("开纸设置");
    s.table = QStringLiteral("Gy_printSetKaiZhi");
    s.nameColumn = QStringLiteral("item_name");
    s.orderColumn = QStringLiteral("I_ID");
    // Only the cut ways name a system flag column; the paper size settings leave this member at
    // its default.
    s.systemFlagColumn = QStringLiteral("item_flag");
    s.editRightKey = QStringLiteral("Gy_printKZSZ_edit");
    // The order of the fields matters: the constructor addresses labels by position, so Label2[0]
    // belongs to item_name and Label2[1] to item_value.
    s.fields = {{QStringLiteral("开纸描述"), QStringLiteral("item_name")},
                {QStringLiteral("开数"), QStringLiteral("item_value"), ListBoxField::Count}};
    s.duplicateMessage = QStringLiteral("开纸描述重复!");
    s.renameInUseMessage = QStringLiteral("该开纸描述已被使用,不能修改!");
    return s;
}

ListBoxesSettings paperSizeSettings()
{
    ListBoxesSettings s;
    s.caption = QStringLiteral("原纸规度设置");
    s.table = QStringLiteral("Gy_printSetZhiDu");
    s.nameColumn = QStringLiteral("zdName");
    s.orderColumn = QStringLiteral("zdID");
    s.editRightKey = QStringLiteral("Gy_setPaperGD_Edit");
    // The width box takes any key; what is not a number fails the save in its write.
    s.fields = {{QStringLiteral("规格名称"), QStringLiteral("zdName")},
                {QStringLiteral("原纸长"), QStringLiteral("zdChang"), ListBoxField::Size},
                {QStringLiteral("原纸宽"), QStringLiteral("zdKuan"), ListBoxField::Size, true}};
    s.duplicateMessage = QStringLiteral("规格名称重复!");
    s.renameInUseMessage = QStringLiteral("该规格名称已被使用,不能修改!");
    s.keepBoxesAfterDelete = true;
    s.focusNameFirst = true;
    s.shape = {.width = 8550, .height = 5595, .border = WindowBorder::Fixed};
    return s;
}

}   // namespace

Gy_printKZ::Gy_printKZ(LibraryFrame& frame, QWidget* parent) : ListBoxesForm(frame, cutWaySettings(), parent)
{
    Label2[0]->setText(QStringLiteral("开纸描述："));
    Label2[1]->setText(QStringLiteral("开数："));
}

Gy_setPaperGD::Gy_setPaperGD(LibraryFrame& frame, QWidget* parent) : ListBoxesForm(frame, paperSizeSettings(), parent)
{
    // Only the labels of length and width get new texts, to show the unit; Label2[0] keeps the
    // text the base form gave it.
    Label2[1]->setText(QStringLiteral("原纸长（MM）："));
    Label2[2]->setText(QStringLiteral("原纸宽（MM）："));
    // setText() does not resize a label that no layout manages, so the longer captions could be
    // cut off without this.
    for (QLabel* l : Label2)
        l->adjustSize();
}

}   // namespace qorv::rootvale
