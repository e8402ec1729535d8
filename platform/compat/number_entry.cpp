#include "platform/compat/number_entry.h"

namespace qorv {

QChar numberEntryChar(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= 0xFF10 && u <= 0xFF19)
        return QChar(char16_t(u'0' + (u - 0xFF10)));
    switch (u) {
    case 0xFF0E:   // full-width full stop
    case 0x3002:   // ideographic full stop, what a Chinese input method types for "."
        return QChar(u'.');
    case 0xFF0D: return QChar(u'-');
    case 0xFF0B: return QChar(u'+');
    case 0xFF0C: return QChar(u',');
    case 0x3000: return QChar(u' ');
    default: return c;
    }
}

QString numberEntryText(const QString& text)
{
    QString t;
    t.reserve(text.size());
    for (const QChar c : text)
        t.append(numberEntryChar(c));
    return t;
}

}   // namespace qorv
