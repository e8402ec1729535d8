#pragma once

// The paper cut settings ("开纸设置"): the ways a raw sheet is cut, each a
// description and the number of cut sheets it gives. The rows marked as
// system defaults come with the account set and stay as they are; a way that
// a print format names is not deleted or renamed.

#include "common/forms/masterdata/list_boxes_form.h"

namespace qorv::rootvale {

class Gy_printKZ : public ListBoxesForm
{
    Q_OBJECT
public:
    explicit Gy_printKZ(LibraryFrame& frame, QWidget* parent = nullptr);
};

// The raw paper sizes ("原纸规度设置"): a size name with the sheet's length and
// width in millimetres. A size that a print format names is not
// deleted or renamed.
class Gy_setPaperGD : public ListBoxesForm
{
    Q_OBJECT
public:
    explicit Gy_setPaperGD(LibraryFrame& frame, QWidget* parent = nullptr);
};

}   // namespace qorv::rootvale
