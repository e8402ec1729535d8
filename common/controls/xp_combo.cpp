/*
 * Builds a combo box out of three widgets: a line edit as the face, a flat button, and an ordinary
 * combo box behind them that holds the items and shows the drop-down. In tag mode an item is given
 * as "tag=text"; its text goes into the list and its tag into the same place of tags_, so
 * inserting or removing an item must shift the tags as well. Only the first kTagSlots items can
 * have a tag. The selection and the face text are separate, and the methods here copy one to the
 * other. Loading a file picks the mode from its first usable line, and saving writes the items in
 * the same form.
 */
#include "common/controls/xp_combo.h"

#include "platform/compat/codepage.h"
#include "platform/compat/numbers.h"
#include "platform/compat/twips.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QToolButton>

namespace qorv {

namespace {

const QColor kBorder(127, 157, 185);
const QColor kBorderDisabled(192, 192, 192);
constexpr int kHeightTwips = 315;
constexpr int kMinWidthTwips = 400;
constexpr int kLineLimit = 80;

} // namespace

XPCombo::XPCombo(QWidget* parent)
    : QWidget(parent), text_(new QLineEdit(this)), list_(new QComboBox(this)), button_(new QToolButton(this)),
      border_(kBorder)
{
    setObjectName(QStringLiteral("XPCombo"));
    text_->setObjectName(QStringLiteral("JTexto"));
    list_->setObjectName(QStringLiteral("JCombo"));
    button_->setObjectName(QStringLiteral("JImgCbo"));
    text_->setFrame(false);
    // Set before textChanged is connected, so the starting "0" sends no Change.
    text_->setText(QStringLiteral("0"));
    button_->setArrowType(Qt::DownArrow);
    button_->setAutoRaise(true);
    button_->setFocusPolicy(Qt::NoFocus);
    // The inner list lies behind the face: only its drop-down is seen.
    list_->lower();
    text_->installEventFilter(this);
    connect(text_, &QLineEdit::textChanged, this, &XPCombo::Change);
    connect(button_, &QToolButton::pressed, this, &XPCombo::ToggleDropDown);
    // The signal activated comes only from a pick by the user; code that sets the index has to
    // copy the text to the face itself.
    connect(list_, qOverload<int>(&QComboBox::activated), this, [this](int) { text_->setText(list_->currentText()); });
    resize(twipsToPixels(1500), twipsToPixels(kHeightTwips));
}

QString XPCombo::Text() const
{
    return text_->text();
}

void XPCombo::setText(const QString& text)
{
    text_->setText(text);
}

void XPCombo::setEnabled(bool on)
{
    enabled_ = on;
    text_->setEnabled(on);
    border_ = on ? kBorder : kBorderDisabled;
    update();
}

bool XPCombo::Locked() const
{
    return text_->isReadOnly();
}

void XPCombo::setLocked(bool on)
{
    text_->setReadOnly(on);
}

int XPCombo::ListIndex() const
{
    return list_->currentIndex();
}

void XPCombo::setListIndex(int index)
{
    list_->setCurrentIndex(index);
    // An index outside the list leaves nothing selected, and the face then keeps its old text.
    if (list_->currentIndex() >= 0)
        text_->setText(list_->currentText());
}

int XPCombo::ListCount() const
{
    return list_->count();
}

// Splits at the first "=" and hands the trimmed item back through `item`: "A1 = Apple" gives p =
// 4, tag "A1" and text "Apple". An "=" at either edge is dropped and does not count as a
// separator, so "=Apple" returns false with "Apple" as both tag and text.
bool XPCombo::SplitTagText(QString& item, QString& tag, QString& text)
{
    QString s = item.trimmed();
    int p = 0;   // position of the "=" counted from 1
    if (!s.isEmpty()) {
        p = int(s.indexOf(QLatin1Char('='))) + 1;
        if (p == 1) {
            s.remove(0, 1);
            p = 0;
        } else if (p == s.size()) {
            s.chop(1);
            p = 0;
        }
    }
    item = s;
    if (p > 0) {
        tag = s.left(p - 1).trimmed();
        text = s.mid(p).trimmed();
        return true;
    }
    tag = s;
    text = s;
    return false;
}

bool XPCombo::insertItem(QString& item, std::optional<int> index)
{
    if (index && *index < 0)
        index = 0;
    if (tagCode_) {
        QString tag, text;
        SplitTagText(item, tag, text);
        if (item.isEmpty())
            return false;
        if (!index) {
            list_->addItem(text);
            const int k = list_->count() - 1;
            lastItemIndex_ = k;
            // An item past the last slot is still listed, but without a tag.
            if (k < kTagSlots) {
                tags_[k] = tag;
                lastTagIndex_ = k;
            }
        } else {
            // Inserting at 1 into three items makes the count four, so tags_[2] is copied to 3 and
            // then tags_[1] to 2; going downwards, no tag is overwritten before it is copied.
            const int at = qMin(*index, list_->count());
            list_->insertItem(at, text);
            // The tags after the new item move up one place; the last slot's
            // tag falls off.
            for (int i = qMin(list_->count() - 2, kTagSlots - 2); i >= at; --i)
                tags_[i + 1] = tags_[i];
            if (at < kTagSlots)
                tags_[at] = tag;
            lastTagIndex_ = qMin(list_->count() - 1, kTagSlots - 1);
        }
    } else {
        if (item.isEmpty())
            return false;
        if (index)
            list_->insertItem(qMin(*index, list_->count()), item);
        else
            list_->addItem(item);
    }
    // An index past the end was inserted at the old count, which is now count - 1: index 9 given
    // for a list of three yields 3.
    lastItemIndex_ = index ? qMin(*index, list_->count() - 1) : list_->count() - 1;
    return true;
}

// Selects the new item and shows it. `item` may come back altered, because tag mode trims it and
// drops an "=" at its edge.
void XPCombo::AddItem(QString& item, std::optional<int> index)
{
    if (index && *index > list_->count() - 1)
        index.reset();
    // An empty item inserts nothing and leaves the selection as it was.
    if (insertItem(item, index))
        list_->setCurrentIndex(lastItemIndex_);
    text_->setText(list_->currentText());
    emit Change();
}

void XPCombo::UpdateItem(QString& item, int index)
{
    if (index < 0 || index > list_->count() - 1)
        return;
    if (tagCode_ && index < kTagSlots && index <= lastTagIndex_) {
        QString tag, text;
        SplitTagText(item, tag, text);
        list_->setItemText(index, text);
        tags_[index] = tag;
        lastItemIndex_ = index;
    } else {
        list_->setItemText(index, item);
    }
    // The face follows the selection, not the updated item, and is emptied when nothing is
    // selected.
    text_->setText(list_->currentIndex() >= 0 ? list_->currentText() : QString());
    emit Change();
}

// No index means the last item, a negative one the first. In tag mode an item added without "="
// comes back doubled, "Apple" as "Apple=Apple", since its tag equals its text.
QString XPCombo::GetItem(std::optional<int> index) const
{
    if (!index) {
        if (list_->count() == 0)
            return {};
        index = list_->count() - 1;
    }
    const int i = qMax(0, *index);
    if (i >= list_->count())
        return {};
    if (tagCode_ && i < kTagSlots)
        return tags_[i] + QLatin1Char('=') + list_->itemText(i);
    return list_->itemText(i);
}

void XPCombo::RemoveItem(std::optional<int> index)
{
    if (!index) {
        if (list_->count() == 0)
            return;
        index = list_->count() - 1;
    }
    const int i = qMax(0, *index);
    if (i >= list_->count())
        return;
    if (tagCode_ && lastTagIndex_ > 0)
        for (int k = i; k <= lastTagIndex_ && k + 1 < kTagSlots; ++k)
            tags_[k] = tags_[k + 1];
    const QString shown = text_->text();
    // The face keeps its text even when the selected item is the one removed; with the edit's
    // signals blocked, Change goes out once, from the end of this method.
    const QSignalBlocker quiet(text_);
    list_->removeItem(i);
    text_->setText(shown);
    emit Change();
}

// Empties the list only: the face keeps its text and no Change is sent.
void XPCombo::Clear()
{
    list_->clear();
    lastTagIndex_ = 0;
}

QString XPCombo::GetTagCode() const
{
    const int i = list_->currentIndex();
    if (i >= 0 && tagCode_ && i < kTagSlots)
        return tags_[i];
    return {};
}

// Searches from `startingFrom` to the last tagged item, ignoring case, and moves `startingFrom`
// past the match, so repeated calls walk through equal tags. With tags A, B, A and a start of 0,
// "a" finds 0 (next start 1), then 2 (3 is past the end, so next start 0). Without a match the
// selection and the face are cleared and `startingFrom` stays.
bool XPCombo::SetTagCode(const QString& code, int& startingFrom)
{
    const int last = qMin(list_->count() - 1, kTagSlots - 1);
    int start = startingFrom > last ? 0 : qMax(0, startingFrom);
    const QString wanted = code.trimmed().toUpper();
    int found = -1;
    if (!wanted.isEmpty())
        for (int i = start; i <= last; ++i)
            if (tags_[i].toUpper() == wanted) {
                found = i;
                break;
            }
    if (found >= 0) {
        list_->setCurrentIndex(found);
        text_->setText(list_->currentText());
        startingFrom = found + 1 > last ? 0 : found + 1;
    } else {
        list_->setCurrentIndex(-1);
        text_->setText(QString());
    }
    emit Change();
    return found >= 0;
}

QString XPCombo::itemFilePath() const
{
    const QString path = fileName_.trimmed();
    if (!path.isEmpty())
        return path;
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("XPCombo.Txt"));
}

void XPCombo::SaveToFile() const
{
    QFile f(itemFilePath());
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return;
    QString all;
    for (int i = 0; i < list_->count(); ++i)
        all += GetItem(i) + QStringLiteral("\r\n");
    f.write(toAnsi(all));
}

bool XPCombo::LoadedFromFile()
{
    QFile f(itemFilePath());
    if (!f.open(QIODevice::ReadOnly))
        return false;
    QString buffer = fromAnsi(f.readAll());
    f.close();
    if (buffer.isEmpty())
        return false;
    // Only CR ends a line: every LF is dropped.
    buffer.remove(QLatin1Char('\n'));
    // With a CR at the very end, split leaves one empty piece after it, which removeLast takes
    // away without losing a real line.
    if (!buffer.endsWith(QLatin1Char('\r')))
        buffer += QLatin1Char('\r');
    QStringList lines = buffer.split(QLatin1Char('\r'));
    lines.removeLast();
    for (QString& line : lines) {
        if (line.startsWith(QLatin1Char(';')))
            line = QStringLiteral(";");
        else if (line.size() > kLineLimit)
            line.truncate(kLineLimit);
    }
    qsizetype first = 0;
    // Comment lines were cut to ";" above, so the length test passes over them together with empty
    // and one-character lines. Until a usable line is found the old items stay untouched.
    while (first < lines.size() && lines[first].size() < 2)
        ++first;
    if (first == lines.size())
        return false;
    const QSignalBlocker quiet(list_);
    list_->clear();
    QString item = lines[first];
    QString tag, text;
    QString probe = item;
    // The first usable line decides the mode for the whole list. The split works on a copy because
    // it rewrites its argument, and insertItem needs the line as read.
    tagCode_ = SplitTagText(probe, tag, text);
    insertItem(item, std::nullopt);
    for (qsizetype i = first + 1; i < lines.size(); ++i) {
        if (lines[i] == QLatin1String(";") || lines[i].isEmpty())
            continue;
        insertItem(lines[i], std::nullopt);
    }
    // A combo box selects the first item put into an empty list by itself; this undoes that.
    list_->setCurrentIndex(-1);
    return true;
}

void XPCombo::ToggleDropDown()
{
    if (list_->view() && list_->view()->isVisible())
        list_->hidePopup();
    else
        list_->showPopup();
}

void XPCombo::arrangeFace()
{
    const int minWidth = twipsToPixels(kMinWidthTwips);
    const int height = twipsToPixels(kHeightTwips);
    // A wrong size is corrected first; the resize leads back here through resizeEvent, and that
    // pass, finding the size right, places the children.
    if (width() < minWidth || this->height() != height) {
        resize(qMax(width(), minWidth), height);
        return;
    }
    const int w = width();
    const int buttonSize = twipsToPixels(255);
    button_->setGeometry(w - twipsToPixels(285), twipsToPixels(30), buttonSize, buttonSize);
    list_->setGeometry(0, twipsToPixels(30), w, buttonSize);
    // Large fonts would give a negative top, 14 points for example 60 - 15 * 6 = -30, hence the
    // limit at 0.
    text_->setGeometry(twipsToPixels(75), twipsToPixels(qMax(0, textTopTwips())), qMax(0, w - twipsToPixels(375)),
                       twipsToPixels(195));
}

int XPCombo::textTopTwips() const
{
    // A font above 8 points moves the text up by 15 twips a point (halves
    // rounded to even: 10.5 points gives 30).
    const double points = text_->font().pointSizeF();
    return points > 8 ? 60 - 15 * CInt(points - 8).value_or(0) : 60;
}

void XPCombo::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    arrangeFace();
}

void XPCombo::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), text_->palette().base());
    p.setPen(border_);
    // drawRect paints its right and bottom lines one pixel outside the rectangle, so without the
    // -1 they would be cut off.
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

bool XPCombo::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == text_ && event->type() == QEvent::MouseButtonPress)
        emit Click();
    if (watched == text_ && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (!key->text().isEmpty()) {
            int code = key->text().at(0).unicode();
            const int typed = code;
            // Handlers get the code by reference: 0 swallows the key, another value replaces it.
            // The replacement passes through this filter again and raises KeyPress a second time,
            // so a handler must accept its own result unchanged, as one turning "a" into "A" does.
            emit KeyPress(code);
            if (code == 0)
                return true;
            if (code != typed) {
                QKeyEvent changed(QEvent::KeyPress, key->key(), key->modifiers(), QString(QChar(code)));
                QCoreApplication::sendEvent(text_, &changed);
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace qorv
