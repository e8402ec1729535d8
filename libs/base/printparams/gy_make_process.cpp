#include "libs/base/printparams/gy_make_process.h"

#include "common/forms/controls/ftextbox.h"
#include "common/forms/masterdata/base_data_settings.h"
#include "common/documents/basedata/base_card_columns.h"
#include "common/documents/basedata/process_classes.h"
#include "libs/base/printparams/process_store.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

namespace qorv::rootvale {

namespace {

enum Box { CodeBox = 0, NameBox = 1, MemoBox = 2, WageBox = 3, UnitBox = 4, DeptBox = 5, MachineBox = 6 };

MasterDataSettings processSettings()
{
    MasterDataSettings s = baseDataSettings({"Gy_printProcessSet", "工 序 信 息", "Gy_printProcessSet_Edit"},
                                            {"工序编码重复!", "工序名称重复!"}, parameterSettings());
    s.reportCode = QStringLiteral("Gy_gxsz");
    s.table = QStringLiteral("GY_printProcess");
    s.codeColumn = QStringLiteral("ProcessNo");
    s.nameColumn = QStringLiteral("ProcessName");
    // The list names the department and the machine type the process keeps by code.
    const QString named =
        QStringLiteral("SELECT p.*, d.DeptName AS SsbmName, j.InOutClassName AS JgjxName FROM GY_printProcess p "
                       "LEFT JOIN Gy_Department d ON d.DeptCode = p.ProcessSsbm "
                       "LEFT JOIN GY_jiagongjixing j ON j.InOutClassCode = p.ProcessJgjx ");
    s.listSql = named + QStringLiteral("ORDER BY p.ProcessNo");
    s.recordSql = named + QStringLiteral("WHERE p.ProcessNo = ?");
    s.listColumns = {{"001", "ProcessNo"},       {"002", "ProcessName"}, {"003", "ProcessClass"},
                     {"006", "ProcessMetering"}, {"007", "ProcessMemo"}, {"008", "SsbmName"},
                     {"009", "JgjxName"}};
    // The unit wage is written as the number it reads (writtenValues);
    // department and machine type are codes, none is NULL.
    s.cardFields = {{CodeBox, "ProcessNo"},
                    {NameBox, "ProcessName"},
                    {MemoBox, "ProcessMemo"},
                    {WageBox, "ProcessPrice", {}, "-"},
                    {UnitBox, "ProcessMetering"},
                    {DeptBox, "ProcessSsbm", {}, {}, false, true},
                    {MachineBox, "ProcessJgjx", {}, {}, false, true}};
    s.ownChecksFirst = true;   // class, wage and unit before the boxes' checks
    s.caretAtEndOnFocus = true;
    return s;
}

// A stored number as the list and the card show it: up to 15 digits, no
// trailing zeros; empty for NULL.
QString shownNumber(const Row& record, const char* field)
{
    if (record.isNull(field))
        return QString();
    return QString::number(record.toDouble(field), 'g', 15);
}

}   // namespace

GY_makeProcess::GY_makeProcess(LibraryFrame& frame, QWidget* parent) : MasterDataForm(frame, processSettings(), parent)
{
    setWindowTitle(QStringLiteral("工序设置"));
    listFrame->setTitle(QStringLiteral("工序列表"));
    auto* classLabel = new QLabel(QStringLiteral("工序类别:"), cardArea);
    classLabel->setObjectName(QStringLiteral("TsLabel_class"));
    classLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    placeOnCard(classLabel, 60, 660, 1080);
    Combo1 = onCard(new ChoiceCombo(basedata::processClasses(), cardArea), "Combo1", 1200, 660, 1800);
    Label2 = onCard(new QLabel(QStringLiteral("单位工资 是指[ 元/单位 ],用于计算工人工资"), cardArea), "Label2", 3720,
                    1500, 4200);
    LrCheck0 = new QCheckBox(QStringLiteral("停用标志"), cardArea);
    LrCheck0->setObjectName(QStringLiteral("LrCheck_0"));
    LrCheck0->hide();
    load();
    // Unit, department and machine type take no typing: their lookups fill them.
    for (const int b : {UnitBox, DeptBox, MachineBox})
        if (card.hasBox(b))
            card.box(b)->setLocked(true);
    // The class sits in the Tab order by its place on the card (before the name).
    card.orderBefore(Combo1, NameBox);
}

void GY_makeProcess::fillListRow(const Row& record, int row)
{
    MasterDataForm::fillListRow(record, row);
    setListCell(row, "004", shownNumber(record, "ProcessPriceMode"));
    setListCell(row, "005", shownNumber(record, "ProcessPrice"));
}

void GY_makeProcess::prepareCard(int mode)
{
    LrCheck0->setChecked(false);
    if (mode == Add) {
        Combo1->clearChoice();
        if (card.hasBox(NameBox))
            card.box(NameBox)->setEnabled(true);
    }
}

bool GY_makeProcess::namedBySteps(const QString& name)
{
    // The work orders' process steps keep the process by its name.
    return processNamedBySteps(db(), name);
}

void GY_makeProcess::fillCardFromRecord(const Row& record)
{
    MasterDataForm::fillCardFromRecord(record);
    if (card.hasBox(WageBox))
        card.setText(WageBox, shownNumber(record, "ProcessPrice"));
    Combo1->showText(record.isNull("ProcessClass") ? QString() : record.string("ProcessClass").trimmed());
    // A name that steps carry stays as it is; class, wage, unit, department
    // and machine type can still change.
    const int nameCol = CzxsGrid.findColumn(QStringLiteral("002"));
    const QString listedName =
        isDataRow(CzxsGrid.row()) && nameCol >= 0 ? CzxsGrid.textMatrix(CzxsGrid.row(), nameCol).trimmed() : QString();
    if (card.hasBox(NameBox))
        card.box(NameBox)->setEnabled(!namedBySteps(listedName));
}

bool GY_makeProcess::checkOwnControls()
{
    if (Combo1->currentText().isEmpty()) {
        message(QStringLiteral("工序类别不能为空!"), 1);
        return false;
    }
    if (card.hasBox(WageBox) && card.text(WageBox).isEmpty()) {
        message(QStringLiteral("单价不能为空!"), 1);
        return false;
    }
    if (card.hasBox(UnitBox) && card.text(UnitBox).isEmpty()) {
        message(QStringLiteral("单位不能为空!"), 1);
        return false;
    }
    return true;
}

void GY_makeProcess::writtenValues(bool adding, QVector<QPair<QString, QVariant>>& values)
{
    MasterDataForm::writtenValues(adding, values);
    values += basedata::processCardColumns(Combo1->currentText(), card.text(WageBox));
}

bool GY_makeProcess::mayDelete(const QString& code)
{
    if (processKeptForGood(db(), code)) {
        message(QStringLiteral("该工序不允许删除!"), 1);
        return false;
    }
    return true;
}

void GY_makeProcess::showCount()
{
    labHJ->setText(QStringLiteral("共有记录: %1 条").arg(CzxsGrid.rows() - CzxsGrid.fixedRows()));
}

void GY_makeProcess::afterAdd(const QString& code)
{
    MasterDataForm::afterAdd(code);
    showCount();
}

void GY_makeProcess::afterDelete(const QString& code)
{
    MasterDataForm::afterDelete(code);
    if (CzxsGrid.rows() > CzxsGrid.fixedRows())
        showCount();
}

void GY_makeProcess::CancelEdit()
{
    // The card is emptied as the user would empty it: each box counts as
    // changed for the next save's checks.
    emptyCardAsTyped();
    Combo1->clearChoice();
    SetBrowseMode();
}

}   // namespace qorv::rootvale
