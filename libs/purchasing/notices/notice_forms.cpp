/*
 * Builds the notice window in its receipt or return configuration, either run modally and
 * destroyed on return, or handed out without a parent, so that its caller has to take ownership.
 */
#include "libs/purchasing/notices/notice_forms.h"

#include "common/forms/doclist/entry_opening.h"
#include "common/forms/frame/library_frame.h"
#include "libs/purchasing/notices/cg_notice_input.h"

#include <memory>

namespace qorv::buyvale {

namespace {

// Returns a reference because the window stores one to its form, so a temporary here would leave
// it dangling.
const NoticeForm& formOf(NoticeWindow window)
{
    return window == NoticeWindow::Return ? NoticeForm::returned() : NoticeForm::receipt();
}

}   // namespace

bool openNoticeForm(LibraryFrame& frame, NoticeWindow window, const DocumentOpening& opening, QWidget* parent)
{
    auto form = std::make_unique<Cg_NoticeInput>(frame, formOf(window), parent);
    return runEntryModally(frame, *form, opening);
}

QWidget* newNoticeWindow(LibraryFrame& frame, NoticeWindow window)
{
    auto* w = new Cg_NoticeInput(frame, formOf(window));
    w->openFromHandOver();
    return w;
}

}   // namespace qorv::buyvale
