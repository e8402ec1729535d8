#pragma once

// KF_FrmIssueUse: the issue purposes (领料用途设置), the list-and-card window of KF_IssueUse:
// code and name, both unique. A purpose an issue request names is refused at its delete by the
// table's reference, one a stock document names by the family's in-use query.
//
//   KF_FrmIssueUse form(frame);
//   form.exec();

#include "common/forms/masterdata/master_data_form.h"

namespace qorv::stockvale {

MasterDataSettings issueUseSettings();

class KF_FrmIssueUse : public MasterDataForm
{
    Q_OBJECT
public:
    explicit KF_FrmIssueUse(LibraryFrame& frame, QWidget* parent = nullptr);
};

}   // namespace qorv::stockvale
