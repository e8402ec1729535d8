#pragma once

// How the notice lists open the notice windows: modally, mode "1" a new notice, mode "2" the
// notice `id` paging through the list's notices (its condition over Cg_V_PurRecipt, the
// values bound to its markers). Returns whether a notice was changed (the list offers to
// refresh), also left in the hand-over's changed flag.
//
//   const bool changed = qorv::buyvale::openNoticeForm(frame, NoticeWindow::Receipt,
//                                                      {.mode = "2", .id = id, .condition = where, .values = params},
//                                                      listWindow);

#include "common/forms/docform/document_entry_form.h"

class QWidget;

namespace qorv {
class LibraryFrame;
}

namespace qorv::buyvale {

enum class NoticeWindow { Receipt, Return };   // Cg_GoodsInput, Cg_GoodsOutput

bool openNoticeForm(LibraryFrame& frame, NoticeWindow window, const DocumentOpening& opening, QWidget* parent);

// The window the function tree opens (modeless, from the hand-over's opening).
QWidget* newNoticeWindow(LibraryFrame& frame, NoticeWindow window);

}   // namespace qorv::buyvale
