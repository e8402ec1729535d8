#pragma once

// The rule of a header box's layout that the box be filled or not zero (NotAllowEmpty_Type of
// Xt_text_input), which the document and master-data forms check on every box before a save:
//
//   for (int i = 0; i <= panel.boxCount(); ++i)
//       if (const QString why = qorv::requiredBoxRefusal(panel, i); !why.isEmpty())
//           show(panel.layout().box(i).Name + why);   // "部门不能为空!"

#include <QString>

namespace qorv {

class HeaderBoxPanel;

// What box i of `panel` lacks by its layout's NotAllowEmpty, the words after its name:
// "不能为空!" (1: its text empty; with `emptyOnlyWhenEnabled` only while the box is enabled) or
// "不能为零!" (2: the number its text begins with is 0); empty when it has what it needs or there
// is no such box.
QString requiredBoxRefusal(const HeaderBoxPanel& panel, int i, bool emptyOnlyWhenEnabled = false);

}   // namespace qorv
