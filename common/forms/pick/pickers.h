#pragma once

// Pickers that hand back what was picked as a value: the caller decides where it goes, no picker
// writes into its opener's controls.
//
//   if (const std::optional<qorv::StaffPick> p = qorv::PickStaff(frame, this)) {
//       workersBox->setText(p->joined());    // "张三/王五"
//       workers = p->names;
//   }
//
// The staff checklist is the code lookup (XT_TybmczFrm) of a staff definition whose layout has a
// mark column "004": typing finds a person by code, name or pinyin initials, a click on the mark
// cell marks the person, "确定" hands back every marked person in list order ("请选择!" while
// none is marked).

#include <QString>
#include <QStringList>

#include <optional>

class QWidget;

namespace qorv {

class LibraryFrame;

struct StaffPick
{
    QString code;        // the code of the last marked person
    QStringList names;   // the marked people's names, in list order
    QString joined() const { return names.join(QLatin1Char('/')); }
};

// The staff checklist on `helpCode`, starting its search with `seed`; nothing when the user
// cancelled or closed it.
std::optional<StaffPick> PickStaff(LibraryFrame& frame, QWidget* parent = nullptr,
                                   const QString& helpCode = QStringLiteral("gy_personscrb"),
                                   const QString& seed = QString());

}   // namespace qorv
