/*
 * Shows a list's stored query dialog again, or reports that it has none.
 */
#include "common/forms/frame/queryable_list.h"

namespace qorv {

bool QueryableList::showQueryDialog() const
{
    if (!queryDialog_)
        return false;
    queryDialog_->show();
    queryDialog_->raise();
    queryDialog_->activateWindow();
    return true;
}

}   // namespace qorv
