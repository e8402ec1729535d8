/*
 * Lays a flat face, a text box and a picture serving as button, over a real combo box that
 * supplies the items and the popup. Selecting in the list by code does not change the shown text,
 * so the methods that select also copy the item's text over. Tags sit in an array beside the list,
 * slot i for row i, and shift when tagged rows are inserted or removed. Events of the face's parts
 * arrive through eventFilter and go out as signals; for keys, the host's answer decides what the
 * text box gets.
 */
#include "common/forms/controls/xp_combo.h"

#include "common/forms/controls/key_filters.h"
#include "common/forms/controls/mouse_signal.h"
#include "platform/compat/codepage.h"
#include "platform/compat/numbers.h"
#include "platform/compat/twips.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>

namespace qorv {

namespace {

const QColor kBorder(127, 157, 185);
const QColor kBorderDisabled(192, 192, 192);
constexpr int kHeightTwips = 315;
constexpr int kMinWidthTwips = 400;
constexpr int kLineLimit = 80;
constexpr int kPictureSize = 17;
constexpr int kNoLengthLimit = 32767;   // the line edit's own "no limit"

struct PictureColours
{
    QRgb face;
    QRgb chevron;
    QRgb edge;   // the pressed picture's top and left edge; 0: none
};

// Normal leaves the switch and takes the last return. An edge of 0 can stand for "none" because
// qRgb sets full alpha, so no colour made with it is 0.
PictureColours coloursOf(XPCombo::Picture which)
{
    switch (which) {
    case XPCombo::Hover: return {qRgb(0xD4, 0xE9, 0xFE), qRgb(0x50, 0x68, 0x80), 0};
    case XPCombo::Pressed: return {qRgb(0x98, 0xAC, 0xF1), qRgb(0x50, 0x68, 0x80), qRgb(0x68, 0x7C, 0xC0)};
    case XPCombo::Disabled: return {qRgb(0xEB, 0xEB, 0xE3), qRgb(0xC0, 0xA8, 0x88), 0};
    case XPCombo::Normal: break;
    }
    return {qRgb(0xB9, 0xD0, 0xFB), qRgb(0x50, 0x68, 0x80), 0};
}

}   // namespace

QPixmap XPCombo::buttonPicture(Picture which)
{
    const PictureColours c = coloursOf(which);
    QImage image(kPictureSize, kPictureSize, QImage::Format_RGB32);
    image.fill(c.face);
    if (c.edge != 0)
        for (int i = 0; i < kPictureSize; ++i) {
            image.setPixel(i, 0, c.edge);
            image.setPixel(0, i, c.edge);
        }
    // A downward chevron 9 pixels wide and 6 high, centred, its strokes 3 pixels thick.
    constexpr int width = 9, stroke = 3;
    const int left = (kPictureSize - width) / 2, top = (kPictureSize - 6) / 2;
    for (int x = 0; x < width; ++x) {
        // The stroke's top row falls towards the middle by about 3 rows in 4 columns: x = 0 to 8
        // gives 0, 1, 2, 2, 3, 2, 2, 1, 0. The lowest pixel is at 3 + 2 = 5, which makes the 6
        // rows that `top` is centred for.
        const int y0 = (qMin(x, width - 1 - x) * 3 + 2) / 4;
        for (int y = y0; y < y0 + stroke; ++y)
            image.setPixel(left + x, top + y, c.chevron);
    }
    return QPixmap::fromImage(image);
}

XPCombo::XPCombo(QWidget* parent)
    : QWidget(parent), list_(new QComboBox(this)), back_(new QWidget(this)), text_(new QLineEdit(back_)),
      button_(new QLabel(back_)), border_(kBorder)
{
    setObjectName(QStringLiteral("XPCombo"));
    back_->setObjectName(QStringLiteral("BackMain"));
    text_->setObjectName(QStringLiteral("JTexto"));
    list_->setObjectName(QStringLiteral("JCombo"));
    button_->setObjectName(QStringLiteral("JImgCbo"));
    text_->setFrame(false);
    // Set before textChanged is connected below, so the starting text raises no Change.
    text_->setText(QStringLiteral("0"));
    button_->setPixmap(buttonPicture(Normal));
    // The face lies over the inner list and hides it: only its drop-down is seen.
    back_->raise();
    for (QWidget* part : {back_, static_cast<QWidget*>(text_), static_cast<QWidget*>(button_)}) {
        part->installEventFilter(this);
        part->setMouseTracking(true);
    }
    // A move without a held button that the face passes up reaches this widget only if it tracks
    // the mouse itself; tracking on the parts is not enough.
    setMouseTracking(true);
    // Typed and programmatic changes of the text both raise Change this way, but setting the text
    // it already has raises nothing. Methods that must report regardless emit Change themselves.
    connect(text_, &QLineEdit::textChanged, this, &XPCombo::Change);
    // activated comes from a user's pick and not from setCurrentIndex, so this copy does not run
    // when code selects a row.
    connect(list_, qOverload<int>(&QComboBox::activated), this, [this](int) { text_->setText(list_->currentText()); });
    resize(twipsToPixels(1500), twipsToPixels(kHeightTwips));
}

QString XPCombo::Text() const { return text_->text(); }

void XPCombo::setText(const QString& text) { text_->setText(text); }

// Hides QWidget's setEnabled, which is not virtual: a call through a QWidget pointer does not come
// here. It switches the text box and the look, and leaves the widget's own enabled state alone.
void XPCombo::setEnabled(bool on)
{
    enabled_ = on;
    text_->setEnabled(on);
    if (on)
        ResetPic();
    else
        showPicture(Disabled);
    border_ = on ? kBorder : kBorderDisabled;
    back_->update();
}

QColor XPCombo::BackColor() const { return text_->palette().color(QPalette::Base); }

void XPCombo::setTextColor(QPalette::ColorRole role, const QColor& color)
{
    QPalette p = text_->palette();
    p.setColor(role, color);
    text_->setPalette(p);
}

void XPCombo::setBackColor(const QColor& color)
{
    setTextColor(QPalette::Base, color);
    // The face is painted from this copy, not from the palette, so both must be set for text box
    // and surround to match.
    face_ = color;
    back_->update();
}

QFont XPCombo::Font() const { return text_->font(); }

void XPCombo::setFont(const QFont& font)
{
    text_->setFont(font);
    // The text box's top depends on the font size, see textTopTwips.
    arrangeFace();
}

QColor XPCombo::ForeColor() const { return text_->palette().color(QPalette::Text); }

void XPCombo::setForeColor(const QColor& color) { setTextColor(QPalette::Text, color); }

// The host's 0 and the line edit's 32767 both mean no limit; this and the setter translate between
// them.
int XPCombo::MaxLength() const { return text_->maxLength() == kNoLengthLimit ? 0 : text_->maxLength(); }

void XPCombo::setMaxLength(int length) { text_->setMaxLength(length > 0 ? length : kNoLengthLimit); }

QString XPCombo::ToolTipText() const { return text_->toolTip(); }

void XPCombo::setToolTipText(const QString& tip) { text_->setToolTip(tip); }

// Without a selection the line edit reports a start of -1, so the caret's place is given instead.
int XPCombo::SelStart() const { return text_->hasSelectedText() ? text_->selectionStart() : text_->cursorPosition(); }

int XPCombo::SelLength() const { return text_->hasSelectedText() ? int(text_->selectedText().size()) : 0; }

QString XPCombo::SelText() const { return text_->selectedText(); }

bool XPCombo::Locked() const { return text_->isReadOnly(); }

void XPCombo::setLocked(bool on) { text_->setReadOnly(on); }

int XPCombo::ListIndex() const { return list_->currentIndex(); }

void XPCombo::setListIndex(int index)
{
    list_->setCurrentIndex(index);
    // An index of -1 clears the selection and leaves the shown text as it was.
    if (list_->currentIndex() >= 0)
        text_->setText(list_->currentText());
}

int XPCombo::ListCount() const { return list_->count(); }

// Only the first "=" counts: "P01=A=B" has p = 4 and gives tag "P01" and text "A=B". "=Matt" and
// "P01=" lose their sign, p goes back to 0, and what is left serves as both tag and text. A lone
// "=" ends as an empty item, which insertItem refuses.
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

// Adds one row and, while tags are kept, its tag, without selecting or raising Change, so that
// AddItem and LoadedFromFile can share it. On success lastItemIndex_ holds the new row. The item
// is cleaned only while tags are kept; otherwise it goes in as handed over.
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
            // Rows from 100 on are listed but have no slot for a tag.
            if (k < kTagSlots) {
                tags_[k] = tag;
                lastTagIndex_ = k;
            }
        } else {
            // The clamped place is used for the row and the slot alike, which keeps the two in
            // step.
            const int at = qMin(*index, list_->count());
            list_->insertItem(at, text);
            // The tags after the new item move up one place; the last slot's
            // tag falls off.
            for (int i = qMin(list_->count() - 2, kTagSlots - 2); i >= at; --i)
                tags_[i + 1] = tags_[i];
            // Runs after the shift, which goes from the end downwards so that no tag is
            // overwritten before it is copied. Inserting at 1 into 3 rows copies slot 2 to 3 and 1
            // to 2, then writes slot 1.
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
    // The count already includes the new row: index 9 on a list that had 3 rows gives min(9, 3) =
    // 3.
    lastItemIndex_ = index ? qMin(*index, list_->count() - 1) : list_->count() - 1;
    return true;
}

void XPCombo::AddItem(QString& item, std::optional<int> index)
{
    // An index past the last row means append.
    if (index && *index > list_->count() - 1)
        index.reset();
    // An empty item inserts nothing and leaves the selection as it was.
    if (insertItem(item, index))
        list_->setCurrentIndex(lastItemIndex_);
    text_->setText(list_->currentText());
    // setText raises Change only when the text differs; this one follows even when it does not, so
    // a host can hear it twice for one call.
    emit Change();
}

void XPCombo::UpdateItem(QString& item, int index)
{
    if (index < 0 || index > list_->count() - 1)
        return;
    // Rows beyond the slots or past lastTagIndex_ take the item unsplit, so "P01=Matt" would be
    // listed whole there.
    if (tagCode_ && index < kTagSlots && index <= lastTagIndex_) {
        QString tag, text;
        SplitTagText(item, tag, text);
        list_->setItemText(index, text);
        tags_[index] = tag;
        lastItemIndex_ = index;
    } else {
        list_->setItemText(index, item);
    }
    // Shows the selected row, which need not be the updated one; with nothing selected the text is
    // emptied, typed text included.
    text_->setText(list_->currentIndex() >= 0 ? list_->currentText() : QString());
    emit Change();
}

// Gives back what SplitTagText can take apart again. A plain item "Matt" stored while tags are
// kept comes back as "Matt=Matt", because its text is also its tag.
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
    // Closes the gap going upwards: with tags A, B, C, D, removing row 1 copies slot 2 to 1 and
    // slot 3 to 2. The second test keeps k + 1 inside the array.
    if (tagCode_ && lastTagIndex_ > 0)
        for (int k = i; k <= lastTagIndex_ && k + 1 < kTagSlots; ++k)
            tags_[k] = tags_[k + 1];
    const QString shown = text_->text();
    // Lasts until the method returns, so the text box adds no Change to the one emitted below. A
    // host that sets the text inside that Change sets off no further one either.
    const QSignalBlocker quiet(text_);
    list_->removeItem(i);
    text_->setText(shown);
    emit Change();
}

void XPCombo::Clear()
{
    list_->clear();
    // Old tags stay in their slots. The readers are bounded by the list's count, and a row added
    // while tags are kept overwrites its slot.
    lastTagIndex_ = 0;
}

QString XPCombo::GetTagCode() const
{
    const int i = list_->currentIndex();
    if (i >= 0 && tagCode_ && i < kTagSlots)
        return tags_[i];
    return {};
}

// Calling again with the same variable steps through rows sharing a tag. With P01 at rows 0 and 2
// of 3, the calls select row 0 (next start 1), then row 2 (3 is past the last, so next start 0),
// then row 0 again. One call does not wrap: it searches from its start to the end. A blank code
// counts as no match.
bool XPCombo::SelectByTagCode(const QString& code, int& startingFrom)
{
    // -1 for an empty list, so the loop below does not run.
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

// The file is truncated on opening, so an empty list leaves an empty file, which LoadedFromFile
// answers with false.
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

// The list is not touched until a usable first line is found, so each return of false comes before
// the clearing. The shown text is not changed and Change is not raised.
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
    // With a closing CR in place, the last piece of the split is empty and can be dropped without
    // losing a line: "A" CR "B" becomes A, B and an empty piece.
    if (!buffer.endsWith(QLatin1Char('\r')))
        buffer += QLatin1Char('\r');
    QStringList lines = buffer.split(QLatin1Char('\r'));
    lines.removeLast();
    // Comments shrink to a bare ";", which is shorter than 2 characters and so is passed over by
    // the search for the first line, and is skipped by name in the later loop.
    for (QString& line : lines) {
        if (line.startsWith(QLatin1Char(';')))
            line = QStringLiteral(";");
        else if (line.size() > kLineLimit)
            line.truncate(kLineLimit);
    }
    // The first item needs at least 2 characters, while later lines need just one.
    qsizetype first = 0;
    while (first < lines.size() && lines[first].size() < 2)
        ++first;
    if (first == lines.size())
        return false;
    const QSignalBlocker quiet(list_);
    list_->clear();
    QString item = lines[first];
    QString tag, text;
    // SplitTagText edits its argument, so the form is tested on a copy. tagCode_ must be set
    // before the first insertItem, which chooses its branch by it.
    QString probe = item;
    tagCode_ = SplitTagText(probe, tag, text);
    insertItem(item, std::nullopt);
    for (qsizetype i = first + 1; i < lines.size(); ++i) {
        if (lines[i] == QLatin1String(";") || lines[i].isEmpty())
            continue;
        insertItem(lines[i], std::nullopt);
    }
    // A combo box selects the first row added to an empty list by itself; this undoes it.
    list_->setCurrentIndex(-1);
    return true;
}

void XPCombo::ToggleDropDown()
{
    if (list_->view() && list_->view()->isVisible())
        list_->hidePopup();
    else
        list_->showPopup();
    // A pick from the list may run before the picture comes back.
    QCoreApplication::processEvents();
    // Takes off the pressed picture that buttonEvent put on, once the pending events, its repaint
    // among them, have had their turn.
    ResetPic();
}

void XPCombo::ResetPic() { showPicture(Normal); }

void XPCombo::showPicture(Picture which)
{
    // Only a different picture is put on, so that moving over the button does not repaint it.
    if (shown_ == which)
        return;
    shown_ = which;
    button_->setPixmap(buttonPicture(which));
}

// A wrong size is corrected by resize, whose resizeEvent calls this again; the second pass meets
// both limits, so it ends there. At 15 twips a pixel and 100 pixels wide, the text box covers 5 to
// 79 and the button 81 to 97.
void XPCombo::arrangeFace()
{
    const int minWidth = twipsToPixels(kMinWidthTwips);
    const int height = twipsToPixels(kHeightTwips);
    if (width() < minWidth || this->height() != height) {
        resize(qMax(width(), minWidth), height);
        return;
    }
    const int w = width();
    back_->setGeometry(0, 0, w, height);
    const int buttonSize = twipsToPixels(255);
    button_->setGeometry(w - twipsToPixels(285), twipsToPixels(30), kPictureSize, kPictureSize);
    // Hidden under the face, but its place and width decide where the popup opens and how wide it
    // is at least.
    list_->setGeometry(0, twipsToPixels(30), w, buttonSize);
    text_->setGeometry(twipsToPixels(75), twipsToPixels(qMax(0, textTopTwips())), qMax(0, w - twipsToPixels(375)),
                       twipsToPixels(195));
}

int XPCombo::textTopTwips() const
{
    // A font above 8 points moves the text up by 15 twips a point (halves
    // rounded to even: 10.5 points gives 30).
    const double points = text_->font().pointSizeF();
    // 8 points or less gives 60, 9 gives 45 and 12 gives 0; larger fonts go below zero, which
    // arrangeFace cuts to 0. A font sized in pixels reports -1 points and so gets 60.
    return points > 8 ? 60 - 15 * CInt(points - 8).value_or(0) : 60;
}

void XPCombo::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    arrangeFace();
}

// Must run inside the face's own paint event, where eventFilter calls it, since Qt does not allow
// painting on a widget outside one.
void XPCombo::paintFace()
{
    QPainter p(back_);
    p.fillRect(back_->rect(), face_);
    p.setPen(border_);
    // A one-pixel pen draws the right and bottom lines one pixel beyond the rectangle, hence the
    // -1.
    p.drawRect(back_->rect().adjusted(0, 0, -1, -1));
}

void XPCombo::raiseMouse(void (XPCombo::*signal)(qint16&, qint16&, float&, float&), const QMouseEvent* event,
                         Qt::MouseButtons buttons)
{
    raiseMouseSignal(*this, signal, buttons, event->modifiers(), float(pixelsToTwips(event->position().x())),
                     float(pixelsToTwips(event->position().y())));
}

// Clearing the code stops just keys without text, such as arrows. A key with a character goes on
// to KeyPress, where the host can refuse it. Another nonzero code, or a changed shift, has no
// effect.
bool XPCombo::raiseKeyDown(const QKeyEvent* event)
{
    qint16 code = KeyDownCodeOf(event);
    const qint16 typed = code;
    qint16 shift = ShiftStateOf(event->modifiers());
    emit KeyDown(code, shift);
    return code == 0 && typed != 0 && event->text().isEmpty();
}

void XPCombo::raiseKeyUp(const QKeyEvent* event)
{
    qint16 code = KeyDownCodeOf(event);
    qint16 shift = ShiftStateOf(event->modifiers());
    emit KeyUp(code, shift);
}

// Moves over the face end up here because the face does not handle them and Qt passes them to its
// parent.
void XPCombo::mouseMoveEvent(QMouseEvent* event)
{
    raiseMouse(&XPCombo::MouseMove, event, event->buttons());
    QWidget::mouseMoveEvent(event);
}

// Keys that reach the control itself. No text is entered here, so the host's changes to the codes
// are dropped.
void XPCombo::keyPressEvent(QKeyEvent* event)
{
    raiseKeyDown(event);
    if (!event->text().isEmpty()) {
        int code = event->text().at(0).unicode();
        emit KeyPress(code);
    }
    QWidget::keyPressEvent(event);
}

void XPCombo::keyReleaseEvent(QKeyEvent* event)
{
    raiseKeyUp(event);
    QWidget::keyReleaseEvent(event);
}

// Returning true for the face's paint replaces its own painting. For the button and the text box,
// the handler here comes first and can end the event before the part sees it.
bool XPCombo::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == back_ && event->type() == QEvent::Paint) {
        paintFace();
        return true;
    }
    if (watched == button_)
        return buttonEvent(event) || QWidget::eventFilter(watched, event);
    if (watched == text_)
        return textEvent(event) || QWidget::eventFilter(watched, event);
    return QWidget::eventFilter(watched, event);
}

bool XPCombo::buttonEvent(QEvent* event)
{
    if (event->type() == QEvent::MouseMove) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        showPicture(Hover);
        raiseMouse(&XPCombo::MouseMove, mouse, mouse->buttons());
        return true;   // not raised again for the face
    } else if (event->type() == QEvent::MouseButtonPress) {
        showPicture(Pressed);
        ToggleDropDown();
        return true;
    }
    return false;
}

// Mouse events and key releases return false, so the text box still places the caret and selects
// after the host has been told. Click follows MouseDown on the press, not on the release.
bool XPCombo::textEvent(QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        raiseMouse(&XPCombo::MouseDown, mouse, mouse->button());
        emit Click();
        return false;
    }
    case QEvent::MouseMove: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        raiseMouse(&XPCombo::MouseMove, mouse, mouse->buttons());
        return false;
    }
    case QEvent::KeyRelease: raiseKeyUp(static_cast<QKeyEvent*>(event)); return false;
    case QEvent::KeyPress: return typedKey(static_cast<QKeyEvent*>(event));
    default: return false;
    }
}

// KeyDown comes first, then KeyPress for keys with text. True means the text box does not get the
// key: the host cleared it or changed it. If "a" (97) comes back as 65, "A" is inserted here and
// the "a" is swallowed, or both would appear.
bool XPCombo::typedKey(QKeyEvent* key)
{
    if (raiseKeyDown(key))
        return true;
    if (key->text().isEmpty())
        return false;
    int code = key->text().at(0).unicode();
    const int typed = code;
    emit KeyPress(code);
    if (code == 0)
        return true;
    if (code == typed)
        return false;
    // The host typed another character in place of this one.
    if (!text_->isReadOnly())
        text_->insert(QString(QChar(code)));
    return true;
}

}   // namespace qorv
