#include "common/forms/frame/common_procedures.h"

#include "common/documents/frame/frame_services.h"

#include <QComboBox>

#include <exception>

namespace qorv {

void FillSysCodeCombo(QComboBox& combo, Connection& conn)
{
    combo.clear();
    try {
        for (const SectionInUse& s : SectionsInUse(conn))
            combo.addItem(s.number + QLatin1Char(' ') + s.name, QString(QLatin1Char('@') + s.code));
    } catch (const std::exception&) {
    }
    combo.setEditable(false);
}

}   // namespace qorv
