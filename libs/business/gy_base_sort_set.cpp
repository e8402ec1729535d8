/*
 * Sets up one class tree window for several customer category tables and registers an editor for
 * each with the dispatcher. The table name decides which customer column is searched before a
 * class counts as unused.
 */
#include "libs/business/gy_base_sort_set.h"

#include "common/forms/controls/ftextbox.h"
#include "common/forms/frame/section_dispatcher.h"

namespace qorv::ordervale {

ClassTreeSettings Gy_BaseSortSet::configuration(const CategorySettings& s)
{
    ClassTreeSettings c = keyRowSettings(s);
    const bool categories = s.str_TableName == QLatin1String("Gy_CusSort");
    c.outsourcingFlag = categories;
    c.lastTabIndex = 2;
    c.orphansUnderRoot = true;
    c.shape = {.width = 11235, .height = 8295};
    // The customer column that names a class of the table.
    const QString column = categories                    ? QStringLiteral("CusSortCode")
        : s.str_TableName == QLatin1String("Xs_AreaSet") ? QStringLiteral("Areacode")
                                                         : QStringLiteral("Tradecode");
    // %1 is filled here with the column, the question mark later with the class code: Xs_AreaSet
    // searches Areacode, and a table not named above falls to Tradecode.
    c.inUseQueries = {QStringLiteral("SELECT 1 FROM Gy_Customer WHERE %1 = ?").arg(column)};
    return c;
}

Gy_BaseSortSet::Gy_BaseSortSet(LibraryFrame& frame, const CategorySettings& settings, QWidget* parent)
    : ClassTreeForm(frame, configuration(settings), parent)
{
    setObjectName(QStringLiteral("Gy_BaseSortSet"));
    open();
    // The entry panel's keys run from the name box to the code box.
    if (card.hasBox(0) && card.hasBox(1))
        QWidget::setTabOrder(card.box(1), card.box(0));
}

void addCategoryEditors(SectionDispatcher& dispatcher)
{
    // The settings are captured by value because the window is created long after this loop has
    // ended.
    for (const CategorySettings& s : categorySettings())
        dispatcher.setWindow(s.key, [s](LibraryFrame& f) { return new Gy_BaseSortSet(f, s); });
}

}   // namespace qorv::ordervale
