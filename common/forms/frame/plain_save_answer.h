#pragma once

// The answer of a window's save that writes in one go and keeps the window open (a text kept
// on its own, the departments of a section, an operator's warehouses): a write that failed and
// was rolled back is said with the system's message, a done one with "保存完毕!", and the focus
// goes back where the clerk types. The window's own refusals (a right, a missing choice) come
// before it.
//
//   return plainSaveAnswer(frame_, this, [&] { saveStandingRemark(conn, text); }, textBox);

#include <QString>

#include <functional>

class QWidget;

namespace qorv {

class LibraryFrame;

inline const QString plainSaveFailedText = QStringLiteral("保存过程中出现错误,程序自动恢复保存前状态!");

// Runs `save`. A DbError out of it is said as plainSaveFailedText over `window` (and written
// to the log as "<logAs> not saved: <error>" where `logAs` is given): false. Otherwise
// "保存完毕!", then `focus`, while it is enabled, takes the focus: true.
bool plainSaveAnswer(LibraryFrame& frame, QWidget* window, const std::function<void()>& save, QWidget* focus = nullptr,
                     const char* logAs = nullptr);

}   // namespace qorv
