#include "libs/purchasing/notices/notice_forms.h"

#include "common/frame/library_frame.h"
#include "libs/purchasing/notices/cg_notice_input.h"
#include "platform/dialogs/dialogs.h"

#include <memory>

namespace qorv::buyvale {

namespace {

const NoticeForm &formOf(NoticeWindow window)
{
    return window == NoticeWindow::Return ? NoticeForm::returned() : NoticeForm::receipt();
}

} // namespace

bool openNoticeForm(LibraryFrame &frame, NoticeWindow window, const DocumentOpening &opening, QWidget *parent)
{
    HandOver &h = frame.handOver();
    h.listCondition = opening.condition;
    auto form = std::make_unique<Cg_NoticeInput>(frame, formOf(window), parent);
    form->open(opening);
    execModal(*form);
    h.changed = form->documentChanged();
    return form->documentChanged();
}

QWidget *newNoticeWindow(LibraryFrame &frame, NoticeWindow window)
{
    auto *w = new Cg_NoticeInput(frame, formOf(window));
    w->openFromHandOver();
    return w;
}

} // namespace qorv::buyvale
