#include "libs/base/gy_warehouse.h"

#include "common/documents/basedata/warehouse_card_row.h"
#include "common/forms/controls/ftextbox.h"
#include "common/forms/frame/library_frame.h"
#include "common/forms/lookup/combo_list.h"
#include "common/forms/masterdata/base_data_settings.h"
#include "database/procedures/stock_deletes.h"
#include "libs/base/gy_warehouse_power.h"
#include "platform/compat/numbers.h"
#include "platform/db/connection.h"
#include "platform/dialogs/dialogs.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>

namespace qorv::rootvale {

namespace {

MasterDataSettings warehouseSettings()
{
    MasterDataSettings s = baseDataSettings(
        {"Gy_Warehouse", "仓 库 档 案 设 置", "Gy_Warehouse_Edit"},
        {"仓库编码重复!", "仓库名称重复!", "此仓库已被使用,不能删除!", "系统出现异常,此仓库不能被删除!"});
    s.lastTabIndex = 15;
    s.useTable(QStringLiteral("Gy_Warehouse"), QStringLiteral("WhCode"), QStringLiteral("WhName"),
               QStringLiteral("Gy_V_Warehouse"));
    s.listColumns = {{"001", "WhCode"},    {"002", "WhName"},    {"003", "Whprofix"},           {"004", "Deptname"},
                     {"005", "whaddress"}, {"006", "pricemode"}, {"007", "warehouseattribute"}, {"008", "telephone"},
                     {"009", "manageman"}};
    s.cardFields = {
        {0, "WhCode"},    {1, "WhName"},    {2, "Whprofix"},  {3, "Deptname", "deptcode", "deptcode", true, true},
        {4, "whaddress"}, {5, "manageman"}, {6, "telephone"}, {7, "moneyration", {}, "-"},
        {8, "remark"}};
    // The tables of the template that name a warehouse without a foreign key: a material's
    // default warehouse, and current stock (the server's delete refuses both alike).
    s.inUseQueries = {QStringLiteral("SELECT 1 FROM Gy_Material WHERE whcode = ?"),
                      QStringLiteral("SELECT 1 FROM Kf_NowQuan WHERE WhCode = ?")};
    s.inUseProbe = true;
    s.deleteRow = [](Connection& conn, const QString& code) { deleteStockRows(conn, StockRows::Warehouse, code); };
    return s;
}

}   // namespace

Gy_Warehouse::Gy_Warehouse(LibraryFrame& frame, QWidget* parent) : MasterDataForm(frame, warehouseSettings(), parent)
{
    setWindowTitle(QStringLiteral("仓库档案设置"));
    listFrame->setTitle(QStringLiteral("仓库列表"));
    key(QStringLiteral("zj"))->setToolTip(QStringLiteral("点击或按F5增加"));
    key(QStringLiteral("xg"))->setToolTip(QStringLiteral("点击或按F3修改"));
    key(QStringLiteral("sc"))->setToolTip(QStringLiteral("点击或按Ctrl+D删除"));
    addKey(QStringLiteral("Limit"), QStringLiteral("仓库权限"), QString(), QStringLiteral("sx"));
    addKey(QStringLiteral("PersonLimit"), QStringLiteral("人员权限"), QString(), QStringLiteral("sx"));
    ownKeys_ << QStringLiteral("Limit") << QStringLiteral("PersonLimit");

    placeOnCard(new QLabel(QStringLiteral("属性:"), cardArea), 3360, 1980, 700);
    Lrcomb0 = new QComboBox(cardArea);
    Lrcomb0->setEditable(true);
    Lrcomb0->setObjectName(QStringLiteral("Lrcomb0"));
    placeOnCard(Lrcomb0, 4080, 1980, 2400);
    LrCheck1 = new QCheckBox(QStringLiteral("货区管理"), cardArea);
    placeOnCard(LrCheck1, 1080, 2400, 1500);
    LrCheck2 = new QCheckBox(QStringLiteral("储备预警"), cardArea);
    placeOnCard(LrCheck2, 4080, 2400, 1500);
    lblMsg->setText(QStringLiteral("说明：此仓库已使用，只能修改部分属性!"));

    load();
    // A warehouse in use keeps its prefix (box 2), attribute and area management.
    keptInUse = {card.box(2), Lrcomb0, LrCheck1};
    fillComboList(db(), Lrcomb0, QStringLiteral("Gy_WhAttribute"), QString(), 0);
}

void Gy_Warehouse::runKey(const QString& k)
{
    const bool limit = k == QLatin1String("Limit");
    if (!limit && k != QLatin1String("PersonLimit")) {
        MasterDataForm::runKey(k);
        return;
    }
    const QString right = limit ? QStringLiteral("Gy_Warehouse_Power") : QStringLiteral("Gy_Warehouse_PersonPower");
    if (!frame().CheckFunctionRight(right, frame().login().OperatorCode, 1, true, true))
        return;
    if (limit) {
        if (CzxsGrid.rows() <= CzxsGrid.fixedRows()) {
            message(QStringLiteral("没有仓库,不能设置仓库权限!"), 4);
            return;
        }
        RZ = CzxsGrid.row();
        LZ = CzxsGrid.findColumn(QStringLiteral("001"));
        Gy_WarehousePower dialog(frame(), *this);
        execModal(dialog);
    } else {
        Gy_WarehousePersonPower dialog(frame(), this);
        execModal(dialog);
    }
}

void Gy_Warehouse::fillListRow(const Row& record, int row)
{
    MasterDataForm::fillListRow(record, row);
    const double quota = record.toDouble("moneyration");
    CzxsGrid.setTextMatrix(row, CzxsGrid.findColumn(QStringLiteral("010")), quota == 0 ? QString() : numberText(quota));
    CzxsGrid.setTextMatrix(row, CzxsGrid.findColumn(QStringLiteral("011")),
                           record.isNull("ishqgl") ? QString() : record.value("ishqgl").toString().trimmed());
}

void Gy_Warehouse::prepareCard(int mode)
{
    if (mode == Add) {
        Lrcomb0->setCurrentIndex(Lrcomb0->count() > 0 ? 0 : -1);
        LrCheck1->setChecked(false);
        LrCheck2->setChecked(false);
        costingFlag_ = 0;
    }
}

void Gy_Warehouse::fillCardFromRecord(const Row& record)
{
    MasterDataForm::fillCardFromRecord(record);
    card.setText(7, record.isNull("moneyration") ? QString() : numberText(record.toDouble("moneyration")));
    Lrcomb0->setEditText(record.string("warehouseattribute").trimmed());
    LrCheck1->setChecked(record.toInt("ishqgl") != 0);
    LrCheck2->setChecked(record.toInt("isrepertory") != 0);
    costingFlag_ = record.toInt("chhsuseflag") != 0 ? 1 : 0;
}

void Gy_Warehouse::writtenValues(bool adding, QVector<QPair<QString, QVariant>>& values)
{
    MasterDataForm::writtenValues(adding, values);
    basedata::WarehouseCard c;
    c.quota = card.text(7);
    c.attribute = Lrcomb0->currentText();
    c.areas = LrCheck1->isChecked();
    c.reserveWarning = LrCheck2->isChecked();
    c.costingFlag = costingFlag_;
    values += basedata::warehouseCardColumns(c, adding);
}

}   // namespace qorv::rootvale
