#include "libs/base/gy_transfer_company.h"

#include "common/forms/masterdata/base_data_settings.h"
#include "platform/compat/twips.h"
#include "platform/db/record_set.h"

#include <QCheckBox>
#include <QGroupBox>

namespace qorv::rootvale {

namespace {

MasterDataSettings carrierSettings()
{
    MasterDataSettings s = baseDataSettings({"Gy_TransferCompany", "承 运 单 位 设 置", "Gy_TransferCompany_Edit"},
                                            {"承运单位编码重复!", "承运单位名称重复!"});
    s.useTable(QStringLiteral("Gy_TransferCompany"), QStringLiteral("TranCompanyCode"),
               QStringLiteral("TranCompanyName"));
    s.listColumns = {{"001", "TranCompanyCode"}, {"002", "TranCompanyName"}, {"003", "address"},
                     {"004", "phone"},           {"005", "person"},          {"006", "stopflag"}};
    s.cardFields = {{0, "TranCompanyCode"}, {1, "TranCompanyName"}, {2, "address"}, {3, "phone"}, {4, "person"}};
    // The documents of the template that name a carrier: stock documents, delivery notes and
    // receipt notices.
    s.inUseQueries = {QStringLiteral("SELECT 1 FROM Gy_InOutMain WHERE TranCompanyCode = ?"),
                      QStringLiteral("SELECT 1 FROM Xs_ConsignBillMain WHERE TranCompanyCode = ?"),
                      QStringLiteral("SELECT 1 FROM Cg_PurReciptMain WHERE TranCompanyCode = ?")};
    return s;
}

}   // namespace

Gy_TransferCompany::Gy_TransferCompany(LibraryFrame& frame, QWidget* parent)
    : MasterDataForm(frame, carrierSettings(), parent)
{
    setObjectName(QStringLiteral("Gy_TransferCompany"));
    setWindowTitle(QStringLiteral("承运单位设置"));
    listFrame->setTitle(QStringLiteral("承运单位列表"));
    LrCheck0 = new QCheckBox(QStringLiteral("停用标志"), cardArea);
    LrCheck0->setObjectName(QStringLiteral("LrCheck0"));
    LrCheck0->setGeometry(twipsToPixels(4860), twipsToPixels(1500), twipsToPixels(1500), twipsToPixels(300));
    load();
}

// The check box is cleared for every card shown; a stored flag ticks it again.
void Gy_TransferCompany::prepareCard(int) { LrCheck0->setChecked(false); }

void Gy_TransferCompany::fillCardFromRecord(const Row& record)
{
    MasterDataForm::fillCardFromRecord(record);
    LrCheck0->setChecked(!record.isNull("stopflag") && record.toInt("stopflag") != 0);
}

void Gy_TransferCompany::writtenValues(bool adding, QVector<QPair<QString, QVariant>>& values)
{
    MasterDataForm::writtenValues(adding, values);
    values.append({QStringLiteral("stopflag"), LrCheck0->isChecked() ? 1 : 0});
}

}   // namespace qorv::rootvale
