#pragma once

// The names of the line-row labels of the stored delivery note forms (DataReport5, 7, 3 and
// 2 keep the same names for the same rows): number, work order, name, specification, unit,
// quantity, unit price, amount; and the line remarks of the form that prints them. The
// template writes the layouts with them and the delivery papers fill them.

namespace qorv {

inline constexpr const char* deliveryRowLabels[6][8] = {
    {"Label31", "Label47", "Label32", "Label33", "Label6", "Label34", "Label35", "Label36"},
    {"Label38", "Label49", "Label39", "Label40", "Label7", "Label41", "Label42", "Label43"},
    {"Label20", "Label50", "Label25", "Label26", "Label46", "Label37", "Label44", "Label45"},
    {"Label51", "Label58", "Label52", "Label53", "Label57", "Label54", "Label55", "Label56"},
    {"Label59", "Label66", "Label60", "Label61", "Label65", "Label62", "Label63", "Label64"},
    {"Label76", "Label84", "Label77", "Label79", "Label83", "Label80", "Label81", "Label82"},
};
inline constexpr const char* deliveryRemarkLabels[3] = {"Label52", "Label53", "Label54"};

}   // namespace qorv
