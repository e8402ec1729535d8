/*
 * Builds a combo box out of a real QComboBox and a painted face that covers it. The list keeps the
 * entries, their tags and the popup; the face draws the frame and button and holds an edit box and
 * a label, of which one shows at a time. A choice made by popup, key or setListIndex ends in
 * chosen(), which copies the entry to the edit box and the label, returns the focus and raises
 * Click. Calls that change the list from code block its signals meanwhile.
 */
#include "common/forms/controls/fcombo.h"

#include <QAbstractItemView>
#include <QCoreApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPen>

namespace qorv {

namespace {

// Twips to the nearest pixel at 15 a pixel, for values from zero up: 22 gives 1, 23 gives 2 and
// 255 gives 17.
constexpr int px(int twips) { return (twips + 7) / 15; }

const QColor kLitFrame(10, 36, 106);
const QColor kLitButton(182, 189, 210);
const QColor kPressedButton(133, 146, 181);

constexpr int kMinWidthTwips = 390;
constexpr int kTextLeftTwips = 45;

}   // namespace

namespace detail {

FComboFace::FComboFace(FCombo* combo) : QWidget(combo), combo_(combo)
{
    // Qt does not clear the background for an opaque widget, so paintEvent must fill the whole
    // rectangle itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
}

void FComboFace::setLook(Look look)
{
    look_ = look;
    update();
}

void FComboFace::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const int w = width();
    const int h = height();
    // Left edge of the button, 17 pixels in from the right: 96 when the face is 113 wide.
    const int x0 = w - px(255);
    const QColor buttonFace = palette().color(QPalette::Button);

    p.fillRect(rect(), combo_->BackColor());
    p.setPen(buttonFace);
    p.drawRect(0, 0, w - 1, h - 1);
    p.fillRect(QRect(QPoint(x0, 2), QPoint(x0 + px(210), h - 3)), buttonFace);
    if (look_ == Look::Lit || look_ == Look::Pressed) {
        p.setPen(kLitFrame);
        p.drawRect(0, 0, w - 1, h - 1);
        p.drawLine(x0 - 1, 1, x0 - 1, h - 2);
        p.fillRect(QRect(QPoint(x0, 1), QPoint(x0 + px(225), h - 2)), look_ == Look::Lit ? kLitButton : kPressedButton);
    }
    // The focus, while the face holds it (the edit box hidden): a dotted frame round the text.
    if (hasFocus()) {
        p.setPen(QPen(combo_->ForeColor(), 1, Qt::DotLine));
        p.drawRect(QRect(QPoint(2, 2), QPoint(x0 - 4, h - 4)));
    }
    // The drop arrow: 7, 5, 3 and 1 pixels from the top row down.
    const int ax = x0 + px(62) + 1;
    const int ay = (h - 4) / 2;
    p.setPen(Qt::black);
    for (int row = 0; row < 4; ++row)
        p.drawLine(ax + row, ay + row, ax + 6 - row, ay + row);
}

void FComboFace::enterEvent(QEnterEvent* event)
{
    QWidget::enterEvent(event);
    setLook(Look::Lit);
}

void FComboFace::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    setLook(Look::Normal);
}

void FComboFace::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && event->position().x() >= width() - px(240))
        setLook(Look::Pressed);
    // Accepting the press keeps it from passing on to the parent widget.
    event->accept();
}

// Handles clicks on the face itself; those on the visible edit box go to that box. The look is
// reset for any button, but only the left one acts. Left of the last 20 pixels it moves the focus
// to the edit box; elsewhere, or with the edit box hidden, it opens the list.
void FComboFace::mouseReleaseEvent(QMouseEvent* event)
{
    setLook(rect().contains(event->position().toPoint()) ? Look::Lit : Look::Normal);
    if (event->button() != Qt::LeftButton)
        return;
    if (event->position().x() < width() - px(300) && combo_->EnabledText()) {
        combo_->edit_->setFocus(Qt::MouseFocusReason);
        return;
    }
    combo_->dropDown();
}

void FComboFace::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_F4 || ((event->modifiers() & Qt::AltModifier) && event->key() == Qt::Key_Down)) {
        combo_->dropDown();
        return;
    }
    // With the edit box hidden the face holds the focus, and the keys a drop-down list takes
    // choose in the list as they do there: the arrows, Page Up and Down, Home and End step
    // through the entries, a typed character goes to the next entry it begins. Each choice is
    // a choice in the list (the text taken over, Click raised).
    if (!combo_->EnabledText() && choosesInList(*event)) {
        // The list changes its own entry and emits activated, which leads to chosen(). A key it
        // ignores falls through to the default handling.
        QCoreApplication::sendEvent(combo_->list_, event);
        if (event->isAccepted())
            return;
    }
    QWidget::keyPressEvent(event);
}

bool FComboFace::choosesInList(const QKeyEvent& event)
{
    // Shift is not in the mask, so a capital letter still searches the list.
    if (event.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    switch (event.key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Home:
    case Qt::Key_End: return true;
    default: return !event.text().isEmpty() && event.text().at(0).isPrint();
    }
}

void FComboFace::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    // The dotted frame depends on the focus, so the face is drawn again here and when the focus
    // leaves.
    update();
}

void FComboFace::focusOutEvent(QFocusEvent* event)
{
    QWidget::focusOutEvent(event);
    update();
}

void FComboEdit::focusInEvent(QFocusEvent* event)
{
    QLineEdit::focusInEvent(event);
    // The text from the caret to the end is selected.
    const int start = hasSelectedText() ? selectionStart() : cursorPosition();
    // With "abcdef" and the caret after "ab", start is 2 and the length 4. An existing selection
    // keeps its start and is stretched to the end.
    setSelection(start, int(text().size()) - start);
}

void FComboEdit::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_F4 || ((event->modifiers() & Qt::AltModifier) && event->key() == Qt::Key_Down)) {
        // The edit box lies in the face and the face in the FCombo, so two steps up reach it;
        // another nesting would make the cast fail and the key go to the line edit.
        if (auto* combo = qobject_cast<FCombo*>(parentWidget()->parentWidget())) {
            combo->dropDown();
            return;
        }
    }
    QLineEdit::keyPressEvent(event);
}

}   // namespace detail

// The face is the parent of the edit box and the label, so it must exist before them.
FCombo::FCombo(QWidget* parent)
    : QWidget(parent), list_(new QComboBox(this)), face_(new detail::FComboFace(this)),
      edit_(new detail::FComboEdit(face_)), label_(new QLabel(face_))
{
    list_->setEditable(false);
    // Keeps the covered list out of the Tab order, while dropDown() can still give it the focus.
    list_->setFocusPolicy(Qt::ClickFocus);
    edit_->setFrame(false);
    // Clicks on the label fall through to the face, which opens the list.
    label_->setAttribute(Qt::WA_TransparentForMouseEvents);
    label_->setTextFormat(Qt::PlainText);
    label_->hide();
    foreColor_ = palette().color(QPalette::WindowText);
    setFocusProxy(edit_);
    setFocusPolicy(Qt::StrongFocus);
    face_->raise();

    // QComboBox emits activated for a choice by the user, not for setCurrentIndex, so setListIndex
    // calls chosen() itself.
    connect(list_, &QComboBox::activated, this, &FCombo::chosen);
    connect(edit_, &QLineEdit::textChanged, this, [this] {
        if (enabledText_)
            emit Change();
    });

    setBackColor(backColor_);
    setFixedHeight(listHeight());
    setMinimumWidth(px(kMinWidthTwips));
    resize(px(1695), listHeight());
    // A widget not yet shown gets its resize event only later, so the parts are placed at once.
    layoutParts();
}

QSize FCombo::sizeHint() const { return {px(1695), listHeight()}; }
QSize FCombo::minimumSizeHint() const { return {px(kMinWidthTwips), listHeight()}; }

int FCombo::listHeight() const { return list_->sizeHint().height(); }

QString FCombo::Text() const { return enabledText_ ? edit_->text() : label_->text(); }

// Sets the text and moves the list to match, without Click. MatchFixedString ignores case, so
// "RED" finds "Red"; with no match the list is left unchosen and the text stands. Change is raised
// if the text differs and the edit box is in use.
void FCombo::setText(const QString& text)
{
    edit_->setText(text);
    {
        const QSignalBlocker block(list_);
        list_->setCurrentIndex(list_->findText(text, Qt::MatchFixedString));
    }
    labelFollows();
}

void FCombo::setEnabledText(bool on)
{
    enabledText_ = on;
    edit_->setVisible(on);
    label_->setVisible(!on);
    // Focus given to the combo must land on a visible part: the edit box, or the face when that is
    // hidden.
    setFocusProxy(on ? static_cast<QWidget*>(edit_) : static_cast<QWidget*>(face_));
}

QString FCombo::List(int index) const
{
    return index >= 0 && index < list_->count() ? list_->itemText(index) : QString();
}

void FCombo::setList(int index, const QString& text)
{
    if (index >= 0 && index < list_->count())
        list_->setItemText(index, text);
}

int FCombo::ListCount() const { return list_->count(); }
int FCombo::ListIndex() const { return list_->currentIndex(); }

// Chooses an entry as a user would, Click included, even if it is already current. An index of -1
// only unchooses and leaves the text as it is; others out of range do nothing.
void FCombo::setListIndex(int index)
{
    if (index < -1 || index >= list_->count())
        return;
    if (index == -1) {
        const QSignalBlocker block(list_);
        list_->setCurrentIndex(-1);
        return;
    }
    {
        const QSignalBlocker block(list_);
        list_->setCurrentIndex(index);
    }
    chosen(index);
}

void FCombo::AddItem(const QString& item, int index, const QString& tag)
{
    // A null tag stores no data at all, while an empty one that is not null is stored as a string.
    const QVariant data = tag.isNull() ? QVariant() : QVariant(tag);
    const QSignalBlocker block(list_);
    const int before = list_->currentIndex();
    // An index below zero or past the end appends; one equal to the count inserts at the end.
    if (index < 0 || index > list_->count())
        list_->addItem(item, data);
    else
        list_->insertItem(index, item, data);
    // Adding items selects nothing: a list stays unchosen until chosen.
    if (before < 0)
        list_->setCurrentIndex(-1);
}

bool FCombo::RemoveItem(int index)
{
    if (index < 0 || index >= list_->count())
        return false;
    const QSignalBlocker block(list_);
    const bool current = list_->currentIndex() == index;
    list_->removeItem(index);
    // Removing the current entry makes Qt move to a neighbour; the list is left unchosen instead,
    // and the shown text stays.
    if (current)
        list_->setCurrentIndex(-1);
    return true;
}

void FCombo::Clear()
{
    {
        const QSignalBlocker block(list_);
        list_->clear();
    }
    // Outside the blocked scope, so Change is raised if there was text and the edit box is in use.
    edit_->clear();
    label_->clear();
}

QString FCombo::ItemTag(int index) const
{
    if (index < 0 || index >= list_->count())
        return QString();
    return list_->itemData(index).toString();
}

// With duplicate tags the lowest index wins; -1 means none matched.
int FCombo::FindTag(const QString& tag) const
{
    for (int i = 0; i < list_->count(); ++i)
        if (list_->itemData(i).toString() == tag)
            return i;
    return -1;
}

void FCombo::paintParts(std::initializer_list<QPalette::ColorRole> roles, const QColor& color)
{
    // The face is left out because it reads BackColor() and ForeColor() each time it paints.
    for (QWidget* w : {static_cast<QWidget*>(list_), static_cast<QWidget*>(edit_), static_cast<QWidget*>(label_)}) {
        QPalette p = w->palette();
        for (const QPalette::ColorRole role : roles)
            p.setColor(role, color);
        w->setPalette(p);
    }
}

void FCombo::setForeColor(const QColor& color)
{
    foreColor_ = color;
    paintParts({QPalette::Text, QPalette::WindowText, QPalette::ButtonText}, color);
}

void FCombo::setBackColor(const QColor& color)
{
    backColor_ = color;
    paintParts({QPalette::Base, QPalette::Window}, color);
    // Also repaints the face, so the new colour shows there.
    SetIt();
}

void FCombo::SetF()
{
    if (enabledText_)
        edit_->setFocus(Qt::OtherFocusReason);
}

void FCombo::SelAll() { edit_->selectAll(); }

void FCombo::SetIt() { face_->setLook(detail::FComboFace::Look::Normal); }

// The argument is a height in pixels, turned into whole rows: 100 with rows of 20 shows at most 5.
// An empty list has a row hint of -1, which the lower bound of 1 keeps out of the division.
int FCombo::SetDropdownWidth(int newHeightPixels)
{
    const int row = qMax(1, list_->view()->sizeHintForRow(0));
    list_->setMaxVisibleItems(qMax(1, newHeightPixels / row));
    return 0;
}

void FCombo::SetCboWidth(int widthTwips) { list_->view()->setMinimumWidth(px(widthTwips)); }

void FCombo::dropDown()
{
    // Raised before the popup opens, so a directly connected handler can still fill the list.
    emit Expand();
    list_->setFocus(Qt::OtherFocusReason);
    list_->showPopup();
}

// The edit box is set even while hidden, because the label copies from it. The focus, which
// dropDown() gave to the list, goes back to the part in use. Click comes last, so a handler
// already reads the new text and index.
void FCombo::chosen(int index)
{
    if (index < 0)
        return;
    edit_->setText(list_->itemText(index));
    labelFollows();
    if (enabledText_)
        edit_->setFocus(Qt::OtherFocusReason);
    else
        face_->setFocus(Qt::OtherFocusReason);
    SetIt();
    emit Click();
}

void FCombo::labelFollows()
{
    label_->setText(edit_->text());
    const int h = face_->height();
    const int maxWidth = qMax(0, width() - px(300));
    label_->adjustSize();
    // The label is as wide as its text but stops 20 pixels short of the right edge, so a long text
    // is cut before the button.
    const int lw = qMin(label_->width(), maxWidth);
    label_->setGeometry(px(kTextLeftTwips), (h - label_->height()) / 2, lw, label_->height());
}

void FCombo::layoutParts()
{
    if (width() < px(kMinWidthTwips)) {
        resize(px(kMinWidthTwips), height());
        return;   // laid out again by the resize
    }
    const int h = height();
    const int w = width();
    list_->setGeometry(0, 0, w, h);
    // Drops a minimum set through SetCboWidth, so that width holds only until the parts are next
    // laid out.
    list_->view()->setMinimumWidth(0);
    face_->setGeometry(0, 0, w, h);
    const int eh = edit_->sizeHint().height();
    // At a width of 113 the box starts at 3 and is 92 wide, ending just before the button's left
    // line at 95.
    edit_->setGeometry(px(kTextLeftTwips), (h - eh) / 2, qMax(0, w - px(315)), eh);
    labelFollows();
    SetIt();
}

void FCombo::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layoutParts();
}

void FCombo::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        setFixedHeight(listHeight());
        // Called directly because the new font may leave the height unchanged, and then no resize
        // event would follow.
        layoutParts();
    }
}

}   // namespace qorv
