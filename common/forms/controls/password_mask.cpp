/*
 * Gives a line box its own mask character through a style set on that one box, which answers the
 * mask hint and passes every other hint on.
 */
#include "common/forms/controls/password_mask.h"

#include <QLineEdit>
#include <QProxyStyle>

namespace qorv {

namespace {

// The password mask is a style hint in Qt; each box carries the hint it needs.
class MaskStyle : public QProxyStyle
{
public:
    explicit MaskStyle(QChar mask) : mask_(mask) { }
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override
    {
        if (hint == SH_LineEdit_PasswordCharacter)
            return mask_.unicode();
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }

private:
    QChar mask_;
};

}   // namespace

void maskText(QLineEdit& box, const QString& mask)
{
    QStyle* old = box.style();
    if (mask.isEmpty()) {
        box.setEchoMode(QLineEdit::Normal);
        box.setStyle(nullptr);
    } else {
        auto* style = new MaskStyle(mask.at(0));
        // setStyle does not take ownership; as a child of the box the style is freed with it.
        style->setParent(&box);
        box.setStyle(style);
        box.setEchoMode(QLineEdit::Password);
    }
    // Without a mask set earlier, style() may be the application's shared style, which must not be
    // deleted.
    if (dynamic_cast<MaskStyle*>(old))
        old->deleteLater();
}

}   // namespace qorv
