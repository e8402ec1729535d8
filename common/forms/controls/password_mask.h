#pragma once

// A box that masks what is typed with a character of its own choosing ("*"),
// where Qt draws the style's own mask:
//
//   maskText(*txt_OldMM, QStringLiteral("*"));

class QLineEdit;
class QString;

namespace qorv {

// The first character of `mask` masks every character of `box`; an empty
// `mask` shows the text again.
void maskText(QLineEdit& box, const QString& mask);

}   // namespace qorv
