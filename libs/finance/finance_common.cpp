#include "libs/finance/finance_common.h"

#include "common/frame/library_frame.h"
#include "common/lookup/picture_field.h"
#include "platform/db/connection.h"
#include "platform/dialogs/dialogs.h"

namespace qorv::ledgervale {

int GetLineStock(Connection& conn, const StockLine& line, double& stock, const LineStockOptions& options)
{
    stock = 0;
    const QString material = line.mNumber.trimmed();
    const RecordSet found =
        conn.query(QStringLiteral("SELECT IsGrade FROM Gy_Material WHERE MNumber = ?"), {material}, 1);
    if (found.isEmpty())
        return 0;
    const bool graded = found.first().isNull("IsGrade") || found.first().toInt("IsGrade") != 0;

    QString sql = QStringLiteral("SELECT SUM(EndQuan) AS Quan FROM Kf_NowQuan WHERE MNumber = ? AND WhCode = ? "
                                 "AND COALESCE(PrjCode, '') = ?");
    QVariantList params{material, line.whCode.trimmed(), line.prjCode.trimmed()};
    if (graded) {
        sql += QStringLiteral(" AND COALESCE(GradeCode, '') = ?");
        params << line.gradeCode.trimmed();
    }
    if (!line.mArea.trimmed().isEmpty()) {
        sql += QStringLiteral(" AND MArea = ?");
        params << line.mArea.trimmed();
    }
    if (options.byAssiUnit) {
        sql += QStringLiteral(" AND TRIM(COALESCE(AssiUnitCode, '')) = ?");
        params << line.assiUnitCode;
    }
    if (options.byBatch) {
        sql += QStringLiteral(" AND TRIM(COALESCE(BatchNum, '')) = ?");
        params << line.batchNum;
    }
    const RecordSet sum = conn.query(sql, params, 1);
    if (sum.isEmpty() || sum.first().isNull("Quan"))
        return 0;
    stock = sum.first().toDouble("Quan");
    return stock - line.quantity >= 0 ? 1 : 0;
}

bool ShowFieldPicture(LibraryFrame& frame, const QVariant& value, QLabel* label)
{
    QString error;
    if (FieldToPicture(value, label, &error))
        return true;
    if (!error.isEmpty())
        frame.ShowMsg(QStringLiteral("图片无法显示: %1").arg(error), kMsgOk, kIconError);
    return false;
}

} // namespace qorv::ledgervale
