#include "common/windows/printspec/print_spec.h"

#include "common/documents/printspec/print_spec_store.h"
#include "common/windows/printspec/print_spec_card.h"
#include "platform/compat/numbers.h"
#include "platform/db/connection.h"

#include <cmath>

namespace qorv {

qint64 PrintSpec::piecesPerSheet() const
{
    const double product = Val(cutCount.trimmed()) * Val(ups.trimmed());
    if (!std::isfinite(product))
        return 0;
    return qint64(Round(product));
}

QString PrintSpec::formatText() const { return paperSize + QString::number(piecesPerSheet()) + QStringLiteral("开"); }

QString PrintSpec::paperSizeCaption() const { return qorv::paperSizeCaption(paperLength, paperWidth); }

QString PrintSpec::cutWayCaption() const { return qorv::cutWayCaption(cutWay, true); }

QString PrintSpec::cutSheetCaption() const { return qorv::cutSheetCaption(cutX, cutY); }

QString PrintSpec::printItemCaption() const { return qorv::printItemCaption(itemX, itemY); }

std::optional<PrintSpec> readPrintSpecification(Connection& conn, const QString& code)
{
    const RecordSet rs = printSpecRecord(conn, code.trimmed());
    if (rs.isEmpty())
        return std::nullopt;
    const Row r = rs.first();
    auto t = [&r](const char* column) { return r.isNull(column) ? QString() : r.value(column).toString().trimmed(); };
    PrintSpec s;
    s.code = t("NameID");
    s.name = t("YinJianVerName");
    s.itemX = t("YinJianSizeX");
    s.itemY = t("YinJianSizeY");
    s.paperSize = t("ZhiDuVersion");
    s.paperLength = t("yzChang");
    s.paperWidth = t("yzKuan");
    s.cutWay = t("VersionStr");
    s.cutCount = t("YinZhangVersion");
    s.cutX = t("YinZhangSizeX");
    s.cutY = t("YinZhangSizeY");
    s.ups = t("YinZhangLianShu");
    s.xCount = t("YinZhangXGeshu");
    s.xSize = t("YinZhangXSize");
    s.appliesTo = t("VerApply");
    s.cutDiagram = r.value("YinJianKZT").toByteArray();
    s.upsDiagram = r.value("YinJianLBT").toByteArray();
    return s;
}

}   // namespace qorv
