#include "common/forms/controls/key_filters.h"

#include "platform/compat/codepage.h"
#include "platform/compat/number_entry.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QRegularExpressionValidator>

#include <memory>

namespace qorv {

namespace {

constexpr qint16 kBackspace = 8;

bool isDigit(qint16 key) { return key >= '0' && key <= '9'; }
bool isLetter(qint16 key) { return (key >= 'A' && key <= 'Z') || (key >= 'a' && key <= 'z'); }

}   // namespace

qint16 KeyCodeOf(QChar c) { return qint16(ansiCode(c)); }

QChar CharOfKeyCode(qint16 code)
{
    if (code == 0)
        return {};
    const QString text = Chr(code);
    return text.size() == 1 ? text[0] : QChar();
}

qint16 KeyDownCodeOf(const QKeyEvent* event)
{
    const int key = event->key();
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        return qint16(key);   // same codes as the letters
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return qint16(key);
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24)
        return qint16(112 + (key - Qt::Key_F1));
    switch (key) {
    case Qt::Key_Backspace: return 8;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return 9;
    case Qt::Key_Return:
    case Qt::Key_Enter: return 13;
    case Qt::Key_Shift: return 16;
    case Qt::Key_Control: return 17;
    case Qt::Key_Alt: return 18;
    case Qt::Key_Pause: return 19;
    case Qt::Key_CapsLock: return 20;
    case Qt::Key_Escape: return 27;
    case Qt::Key_Space: return 32;
    case Qt::Key_PageUp: return 33;
    case Qt::Key_PageDown: return 34;
    case Qt::Key_End: return 35;
    case Qt::Key_Home: return 36;
    case Qt::Key_Left: return 37;
    case Qt::Key_Up: return 38;
    case Qt::Key_Right: return 39;
    case Qt::Key_Down: return 40;
    case Qt::Key_Insert: return 45;
    case Qt::Key_Delete: return 46;
    case Qt::Key_Minus: return 189;
    case Qt::Key_Period: return 190;
    case Qt::Key_Comma: return 188;
    case Qt::Key_Slash: return 191;
    case Qt::Key_Semicolon: return 186;
    case Qt::Key_Equal: return 187;
    case Qt::Key_Apostrophe: return 222;
    default: return 0;
    }
}

namespace {

// The old runtime's code of a set of Qt flags: bits 1, 2 and 4 for the first, second and third
// flag held.
template <class Flags, class Flag> qint16 codeOf(Flags held, Flag first, Flag second, Flag third)
{
    qint16 code = 0;
    if (held & first)
        code |= 1;
    if (held & second)
        code |= 2;
    if (held & third)
        code |= 4;
    return code;
}

}   // namespace

qint16 ShiftStateOf(Qt::KeyboardModifiers modifiers)
{
    return codeOf(modifiers, Qt::ShiftModifier, Qt::ControlModifier, Qt::AltModifier);
}

qint16 MouseButtonCodeOf(Qt::MouseButtons buttons)
{
    return codeOf(buttons, Qt::LeftButton, Qt::RightButton, Qt::MiddleButton);
}

void ReadNumberKey(qint16& key)
{
    if (key >= 0)
        return;   // full-width forms are double-byte characters, whose codes are negative
    const QChar c = CharOfKeyCode(key);
    if (c.isNull())
        return;
    const QChar read = numberEntryChar(c);
    if (read != c)
        key = KeyCodeOf(read);
}

void FilterSingleByteKey(qint16& key)
{
    if (quint16(key) >= 256)
        key = 0;
}

void FilterAlnumKey(qint16& key, bool baseDataBuild)
{
    if (isLetter(key) || isDigit(key))
        return;
    if (baseDataBuild ? key <= 52 : key == kBackspace)
        return;
    key = 0;
}

void FilterDigitKey(qint16& key)
{
    ReadNumberKey(key);
    if (!isDigit(key) && key != kBackspace)
        key = 0;
}

void FilterDigitDashKey(qint16& key)
{
    ReadNumberKey(key);
    if (!isDigit(key) && key != '-' && key != kBackspace)
        key = 0;
}

void FilterIntegerKey(int caret, qint16& key)
{
    ReadNumberKey(key);
    if (isDigit(key) || key == kBackspace || (key == '-' && caret == 0))
        return;
    key = 0;
}

void FilterSignedDecimalKey(const QString& text, int caret, qint16& key)
{
    ReadNumberKey(key);
    if (isDigit(key) || key == kBackspace || (key == '.' && !text.contains(u'.')) || (key == '-' && caret == 0))
        return;
    key = 0;
}

void FilterDecimalKey(const QString& text, qint16& key)
{
    ReadNumberKey(key);
    if (isDigit(key) || key == kBackspace || (key == '.' && !text.contains(u'.')))
        return;
    key = 0;
}

void FilterKeyByType(const QString& text, int caret, int dataType, qint16& key, bool baseDataBuild)
{
    switch (dataType) {
    case 1: FilterSingleByteKey(key); break;
    case 2: FilterAlnumKey(key, baseDataBuild); break;
    case 3: FilterIntegerKey(caret, key); break;
    case 4: FilterDigitKey(key); break;
    case 5:
    case 8:
    case 9: FilterSignedDecimalKey(text, caret, key); break;
    case 6:
    case 10:
    case 11:
    case 12: FilterDecimalKey(text, key); break;
    case 7: FilterDigitDashKey(key); break;
    default: break;
    }
}

namespace {

// Offers each character of `text` to `filter` as a typed key and types into `box` what passes,
// as the filter leaves it; control characters (line breaks, tabs) are left out.
void offerCharacters(QLineEdit* box, const QString& text, const std::function<void(qint16& key)>& filter)
{
    for (const char32_t c : text.toUcs4()) {
        if (c < 32)
            continue;
        const qint16 code = c > 0xFFFF ? qint16('?') : KeyCodeOf(QChar(char16_t(c)));
        qint16 key = code;
        filter(key);
        if (key == 0)
            continue;
        if (key == code)
            box->insert(QString::fromUcs4(&c, 1));
        else if (const QChar other = CharOfKeyCode(key); !other.isNull())
            box->insert(QString(other));
    }
}

}   // namespace

bool typeKeyTextThrough(QLineEdit* box, const QString& text, const std::function<void(qint16& key)>& filter)
{
    if (text.isEmpty())
        return false;
    if (text.size() == 1) {
        const QChar c = text.at(0);
        if (c.unicode() < 32 || c.unicode() == 0x7f)
            return false;
        const qint16 code = KeyCodeOf(c);
        qint16 key = code;
        filter(key);
        if (key == code)
            return false;
    }
    offerCharacters(box, text, filter);
    return true;
}

namespace {

// The watch filterEveryCharacter() puts on its box.
class EveryCharacterFilter : public QObject
{
public:
    EveryCharacterFilter(QLineEdit* box, std::function<void(qint16& key)> filter)
        : QObject(box), box_(box), filter_(std::move(filter))
    { }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != box_)
            return false;
        switch (event->type()) {
        case QEvent::KeyPress: return key(static_cast<QKeyEvent*>(event));
        case QEvent::InputMethod: {
            auto* im = static_cast<QInputMethodEvent*>(event);
            if (im->commitString().isEmpty())
                return false;
            // The composition goes on as it is; the committed characters are typed keys.
            QInputMethodEvent rest(im->preeditString(), im->attributes());
            QApplication::sendEvent(box_, &rest);
            if (!box_->isReadOnly())
                offerCharacters(box_, im->commitString(), filter_);
            return true;
        }
        case QEvent::ContextMenu: {
            QMenu* menu = box_->createStandardContextMenu();
            if (QAction* action = menu->findChild<QAction*>(QStringLiteral("edit-paste"))) {
                QObject::disconnect(action, &QAction::triggered, nullptr, nullptr);
                QObject::connect(action, &QAction::triggered, box_, [this] { paste(); });
            }
            menu->setAttribute(Qt::WA_DeleteOnClose);
            menu->popup(static_cast<QContextMenuEvent*>(event)->globalPos());
            return true;
        }
        default: return false;
        }
    }

private:
    bool key(QKeyEvent* k)
    {
        if (k->matches(QKeySequence::Paste)) {
            paste();
            return true;
        }
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            qint16 enter = 13;
            filter_(enter);
            return enter == 0;
        }
        if (k->modifiers() & Qt::ControlModifier)
            return false;
        return typeKeyTextThrough(box_, k->text(), filter_);
    }

    void paste()
    {
        if (!box_->isReadOnly())
            offerCharacters(box_, QApplication::clipboard()->text(), filter_);
    }

    QLineEdit* box_;
    std::function<void(qint16& key)> filter_;
};

}   // namespace

void filterEveryCharacter(QLineEdit* box, std::function<void(qint16& key)> filter)
{
    box->setAcceptDrops(false);   // a drop would pass no key filter
    box->installEventFilter(new EveryCharacterFilter(box, std::move(filter)));
}

namespace {

class NumberEntryValidator : public QRegularExpressionValidator
{
public:
    NumberEntryValidator(const QString& pattern, QObject* parent)
        : QRegularExpressionValidator(QRegularExpression(pattern), parent)
    { }
    State validate(QString& input, int& pos) const override
    {
        input = numberEntryText(input);
        return QRegularExpressionValidator::validate(input, pos);
    }
};

}   // namespace

QValidator* numberEntryValidator(const QString& pattern, QObject* parent)
{
    return new NumberEntryValidator(pattern, parent);
}

bool IsNumericText(const QString& text)
{
    const QString t = text.trimmed();
    int i = 0;
    if (i < t.size() && (t[i] == u'-' || t[i] == u'+'))
        ++i;
    bool digit = false, point = false;
    for (; i < t.size(); ++i) {
        if (t[i].isDigit() && t[i].unicode() < 0x80) {
            digit = true;
        } else if (t[i] == u'.' && !point) {
            point = true;
        } else {
            return false;
        }
    }
    return digit;
}

bool CleanTextByType(QString& text, int& caret, int dataType, CleanOptions options)
{
    const bool numericType = dataType == 4 || dataType == 6 || (dataType >= 10 && dataType <= 12);
    const bool numberEntry = dataType >= 3 && dataType <= 12;
    const QString trimmed = text.trimmed();
    QString cleaned;
    cleaned.reserve(trimmed.size());
    for (const QChar c : numberEntry ? numberEntryText(trimmed) : trimmed) {
        if (c == u'\'')
            continue;
        if (dataType == 1 || dataType == 2) {
            qint16 key = KeyCodeOf(c);
            if (dataType == 1)
                FilterSingleByteKey(key);
            else
                FilterAlnumKey(key, options.baseDataBuild);
            if (key == 0)
                continue;
        }
        if (numericType && c == u'-')
            continue;
        cleaned.append(c);
    }
    bool changed = false;
    if (cleaned != trimmed) {
        text = cleaned;
        caret = int(text.size());
        changed = true;
    }
    if (numericType && options.clearNonNumbers && !text.isEmpty() && !IsNumericText(text)) {
        text.clear();
        caret = 0;
        changed = true;
    }
    return changed;
}

void LimitNumberDigits(QString& text, int& caret, int wholeDigits, int decimals)
{
    if (wholeDigits < 0)
        return;
    int pos = caret;
    QString t = text;
    const qsizetype dash = t.indexOf(u'-');
    if (dash > 0)
        t = t.mid(dash);
    const bool negative = t.startsWith(u'-');
    int w = wholeDigits;
    if (negative) {
        t = t.mid(1);
        w -= 1;
        if (w < 0)
            w = 0;
    }
    const qsizetype point = t.indexOf(u'.');
    if (point < 0) {
        t = t.left(w);
    } else {
        QString whole = t.left(point);
        if (whole.size() >= w)
            whole = whole.left(w);
        QString fraction = t.mid(point + 1, qMax(decimals, 0));
        if (whole.isEmpty()) {
            whole = QStringLiteral("0");
            ++pos;
        }
        auto allDigits = [](const QString& s) {
            for (const QChar c : s)
                if (!(c.isDigit() && c.unicode() < 0x80))
                    return false;
            return true;
        };
        // Written as the pattern "#0." plus the decimals typed: leading zeros
        // of the whole part go, a zero whole part stays "0", a bare point stays.
        if (allDigits(whole) && allDigits(fraction)) {
            qsizetype first = 0;
            while (first < whole.size() - 1 && whole[first] == u'0')
                ++first;
            whole = whole.mid(first);
        }
        t = whole + u'.' + fraction;
    }
    if (negative)
        t.prepend(u'-');
    text = t;
    caret = qBound(0, pos, int(text.size()));
}

bool NumericBoxAccepts(qint16 key, const QString& text, int selStart, int selLength, int maxLength, int afterDecimal)
{
    if (key == 13 || key == kBackspace)
        return true;
    if (key == '.' && afterDecimal == 0)
        return false;
    if (key != '.' && !isDigit(key))
        return false;
    const int length = int(text.size());
    if (key == '.') {
        if (text.contains(u'.'))
            return false;
        if (length - selStart > afterDecimal)
            return false;
    }
    const int p = int(text.indexOf(u'.')) + 1;   // 1-based, 0 when none
    if (p > 0 && selStart >= p) {
        if (length + 1 - p > afterDecimal || selStart + 1 - p > afterDecimal)
            return false;
    }
    const bool wholeSelected = selLength == length && selStart == 0;
    if (p == 0) {
        if (key == '.' && length == maxLength - afterDecimal - 1)
            return true;
        if (wholeSelected)
            return true;
        if (length >= maxLength - afterDecimal - 1)
            return false;
    }
    if (!wholeSelected && length >= maxLength)
        return false;
    return true;
}

namespace {

template <class Box> void cleanBox(Box* box, int dataType, CleanOptions options)
{
    QString text = box->text();
    int caret = box->cursorPosition();
    if (CleanTextByType(text, caret, dataType, options)) {
        box->setText(text);
        box->setCursorPosition(caret);
    }
}

template <class Box> void limitBox(Box* box, int wholeDigits, int decimals)
{
    QString text = box->text();
    int caret = box->cursorPosition();
    LimitNumberDigits(text, caret, wholeDigits, decimals);
    if (text != box->text())
        box->setText(text);
    box->setCursorPosition(caret);
}

}   // namespace

void FilterKeyByType(const QLineEdit* box, int dataType, qint16& key, bool baseDataBuild)
{
    const int caret = box->hasSelectedText() ? box->selectionStart() : box->cursorPosition();
    FilterKeyByType(box->text(), caret, dataType, key, baseDataBuild);
}

void CleanTextByType(QLineEdit* box, int dataType, CleanOptions options) { cleanBox(box, dataType, options); }

void LimitNumberDigits(QLineEdit* box, int wholeDigits, int decimals) { limitBox(box, wholeDigits, decimals); }

}   // namespace qorv
