/*
 * Builds the maker condition for the frame's current operator by passing the login's code to
 * RoleMakerCondition and moving its text and parameters, still paired, into QueryConditions.
 */
#include "common/forms/frame/operator_tests.h"

#include "common/documents/frame/frame_services.h"
#include "common/forms/frame/library_frame.h"

namespace qorv {

QueryConditions RoleDataCondition(const LibraryFrame& frame, const QString& makerColumn, const QString& operatorLabel)
{
    MakerCondition c = RoleMakerCondition(frame.login().OperatorCode, makerColumn, operatorLabel);
    return {std::move(c.where), std::move(c.params)};
}

}   // namespace qorv
