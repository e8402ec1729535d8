#include "common/windows/printspec/print_spec.h"

#include "common/documents/docstate/column_fields.h"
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
    using S = PrintSpec;
    static const ColumnFields<S> fields = {
        {"NameID", &S::code},           {"YinJianVerName", &S::name},    {"YinJianSizeX", &S::itemX},
        {"YinJianSizeY", &S::itemY},    {"ZhiDuVersion", &S::paperSize}, {"yzChang", &S::paperLength},
        {"yzKuan", &S::paperWidth},     {"VersionStr", &S::cutWay},      {"YinZhangVersion", &S::cutCount},
        {"YinZhangSizeX", &S::cutX},    {"YinZhangSizeY", &S::cutY},     {"YinZhangLianShu", &S::ups},
        {"YinZhangXGeshu", &S::xCount}, {"YinZhangXSize", &S::xSize},    {"VerApply", &S::appliesTo},
        {"YinJianKZT", &S::cutDiagram}, {"YinJianLBT", &S::upsDiagram}};
    const RecordSet rs = printSpecRecord(conn, code.trimmed());
    if (rs.isEmpty())
        return std::nullopt;
    // The texts trimmed, a NULL one empty (no column is a date); the diagrams' bytes as stored.
    PrintSpec s;
    fields.read(rs.first(), s);
    return s;
}

}   // namespace qorv
