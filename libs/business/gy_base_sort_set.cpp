#include "libs/business/gy_base_sort_set.h"

#include "common/frame/section_dispatcher.h"

namespace qorv::ordervale {

CategoryTreeSettings Gy_BaseSortSet::configuration(const CategorySettings& s)
{
    CategoryTreeSettings c;
    c.ReportTitle = s.ReportTitle;
    c.TextGroupCode = s.TextGroupCode;
    c.GridCode = s.GridCode;
    c.CodSchemeIndex = s.CodSchemeIndex;
    c.Str_RightEdit = s.Str_RightEdit;
    c.str_TableName = s.str_TableName;
    c.str_SortCode = s.str_SortCode;
    c.str_SortName = s.str_SortName;
    c.str_Label = s.str_Label;
    c.reportCode = s.PrintReportCode;
    c.outsourcingFlag = s.str_TableName == QLatin1String("Gy_CusSort");
    // The customer column that names a class of the table.
    const QString column = s.str_TableName == QLatin1String("Gy_CusSort")   ? QStringLiteral("CusSortCode")
                           : s.str_TableName == QLatin1String("Xs_AreaSet") ? QStringLiteral("Areacode")
                                                                             : QStringLiteral("Tradecode");
    c.inUseQueries = {QStringLiteral("SELECT 1 FROM Gy_Customer WHERE %1 = ?").arg(column)};
    return c;
}

Gy_BaseSortSet::Gy_BaseSortSet(LibraryFrame& frame, const CategorySettings& settings, QWidget* parent)
    : CategoryTreeForm(frame, configuration(settings), parent)
{
    setObjectName(QStringLiteral("Gy_BaseSortSet"));
}

void addCategoryEditors(SectionDispatcher& dispatcher)
{
    for (const CategorySettings& s : categorySettings())
        dispatcher.setWindow(s.key, [s](LibraryFrame& f) { return new Gy_BaseSortSet(f, s); });
}

} // namespace qorv::ordervale
