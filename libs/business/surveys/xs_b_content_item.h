#pragma once

// Xs_B_ContentItem: the survey items (调查项目设置), the list-and-card window of
// Xs_ContentItem: code, name (unique) and remark. An item that survey lines refer to is
// refused at its delete by the table's reference.
//
//   Xs_B_ContentItem form(frame);
//   form.exec();

#include "common/forms/masterdata/master_data_form.h"

namespace qorv::ordervale {

MasterDataSettings surveyItemSettings();

class Xs_B_ContentItem : public MasterDataForm
{
    Q_OBJECT
public:
    explicit Xs_B_ContentItem(LibraryFrame& frame, QWidget* parent = nullptr);
};

}   // namespace qorv::ordervale
