/*
 * Opens a classification tree whose rules depend on its table. classTreeSettings() starts from the
 * key's row, adds the in-use queries and then the extra rules of two tables; the constructor
 * passes the result to ClassTreeForm and opens the tree.
 */
#include "libs/base/gy_base_sort_set.h"

#include "common/forms/frame/library_frame.h"
#include "libs/base/codelist/code_list_store.h"
#include "platform/db/connection.h"

namespace qorv::rootvale {

ClassTreeSettings classTreeSettings(Connection& conn, const BaseSortSetSettings& b)
{
    ClassTreeSettings c = keyRowSettings(b);
    c.inUseQueries = codeListReferences(conn, b.str_TableName);
    // Table names are compared without regard to case, so kf_invsort gets the rules of Kf_InvSort;
    // a table matching neither name keeps the row's settings and the in-use queries alone.
    if (b.str_TableName.compare(QLatin1String("Kf_InvSort"), Qt::CaseInsensitive) == 0) {
        c.uniqueNames = false;
        c.deleteGuards.append({QStringLiteral("SELECT 1 FROM YW_printGD WHERE yjzl = ?"), true,
                               QStringLiteral("该物料分类已使用,不能删除!")});
    } else if (b.str_TableName.compare(QLatin1String("Gy_CusSort"), Qt::CaseInsensitive) == 0) {
        c.fixedCodes = {QStringLiteral("01"), QStringLiteral("02")};
        c.fixedModifyMessage = QStringLiteral("系统默认分类，不允许修改!");
        c.fixedDeleteMessage = QStringLiteral("系统默认分类，不允许删除!");
    }
    return c;
}

Gy_BaseSortSet::Gy_BaseSortSet(LibraryFrame& frame, const BaseSortSetSettings& settings, QWidget* parent)
    : ClassTreeForm(frame, classTreeSettings(frame.connection(), settings), parent), b_(settings)
{
    setObjectName(QStringLiteral("Gy_BaseSortSet"));
    open();
}

}   // namespace qorv::rootvale
