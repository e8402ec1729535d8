#include "common/forms/controls/ftextbox.h"

#include "common/forms/controls/mouse_signal.h"
#include "common/forms/controls/password_mask.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QInputMethodEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>

namespace qorv {

namespace {

// Twips to pixels with the box's fixed factor of 15 twips a pixel.
constexpr int px(int twips) { return (twips + 7) / 15; }

constexpr int kHeightTwips = 300;
constexpr int kDesignWidthTwips = 2325;
const QColor kFrameColor(10, 36, 106);

// `font` with one of its properties set by `set` (a setter of QFont) to `value`.
template <class V, class Value> QFont withProperty(QFont font, void (QFont::*set)(V), Value value)
{
    (font.*set)(value);
    return font;
}

}   // namespace

namespace detail {

FTextBoxEdit::FTextBoxEdit(FTextBox* box) : QLineEdit(box), box_(box)
{
    setFrame(false);
    setMouseTracking(true);
    // Dropped text would bypass the key filter.
    setAcceptDrops(false);
}

void FTextBoxEdit::offerCharacters(const QString& text)
{
    // One key per character; one beyond 16 bits (𝟏, held as two halves) is one the code page
    // lacks, so it comes as the key "?": the numeric filters swallow it, a box that takes it
    // gets the character itself.
    for (const char32_t c : text.toUcs4()) {
        if (c < 32)
            continue;   // line breaks and tabs do not belong in a one-line box
        const bool wide = c > 0xFFFF;
        const qint16 offered = wide ? qint16('?') : KeyCodeOf(QChar(char16_t(c)));
        const qint16 code = box_->filterCharacter(offered);
        if (code == 0)
            continue;
        if (wide && code == offered && !isReadOnly())
            insert(QString::fromUcs4(&c, 1));
        else
            box_->insertCode(code);
    }
}

void FTextBoxEdit::pasteFiltered()
{
    if (!isReadOnly())
        offerCharacters(QApplication::clipboard()->text());
}

void FTextBoxEdit::keyPressEvent(QKeyEvent* event)
{
    qint16 code = KeyDownCodeOf(event);
    const qint16 original = code;
    qint16 shift = ShiftStateOf(event->modifiers());
    emit box_->KeyDown(code, shift);

    if (event->matches(QKeySequence::Paste)) {
        pasteFiltered();
        event->accept();
        return;
    }

    qint16 key = 0;
    const QString text = event->text();
    if (event->key() == Qt::Key_Backspace)
        key = 8;
    else if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        key = 13;
    else if (!text.isEmpty() && (text[0].isPrint() || text[0].isHighSurrogate())
             && !(event->modifiers() & Qt::ControlModifier))
        key = text[0].isHighSurrogate() ? qint16('?') : KeyCodeOf(text[0]);

    if (key != 0) {
        if (key != 8 && key != 13 && text.size() > 1) {
            // Several characters in one event (composed input), or one of two halves: one key
            // each, never the text let through whole.
            offerCharacters(text);
            event->accept();
            return;
        }
        const qint16 out = box_->filterCharacter(key);
        if (out == 0) {
            event->accept();
            return;
        }
        if (out == key) {
            QLineEdit::keyPressEvent(event);
            return;
        }
        box_->insertCode(out);
        event->accept();
        return;
    }

    // A key without a character that the host cleared in KeyDown is dropped.
    if (code == 0 && original != 0) {
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void FTextBoxEdit::keyReleaseEvent(QKeyEvent* event)
{
    qint16 code = KeyDownCodeOf(event);
    qint16 shift = ShiftStateOf(event->modifiers());
    emit box_->KeyUp(code, shift);
    QLineEdit::keyReleaseEvent(event);
}

void FTextBoxEdit::inputMethodEvent(QInputMethodEvent* event)
{
    const QString commit = event->commitString();
    if (commit.isEmpty()) {
        QLineEdit::inputMethodEvent(event);
        return;
    }
    // Composition state goes to the field; committed characters are offered
    // one by one as typed keys.
    QInputMethodEvent rest(event->preeditString(), event->attributes());
    QLineEdit::inputMethodEvent(&rest);
    if (isReadOnly())
        return;
    offerCharacters(commit);
    event->accept();
}

void FTextBoxEdit::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu* menu = createStandardContextMenu();
    if (QAction* paste = menu->findChild<QAction*>(QStringLiteral("edit-paste"))) {
        disconnect(paste, &QAction::triggered, nullptr, nullptr);
        connect(paste, &QAction::triggered, this, &FTextBoxEdit::pasteFiltered);
    }
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

static void raiseMouse(FTextBox* box, QMouseEvent* event, void (FTextBox::*signal)(qint16&, qint16&, float&, float&),
                       Qt::MouseButtons buttons)
{
    raiseMouseSignal(*box, signal, buttons, event->modifiers(), float(event->position().x() * 15.0),
                     float(event->position().y() * 15.0));
}

void FTextBoxEdit::mousePressEvent(QMouseEvent* event)
{
    raiseMouse(box_, event, &FTextBox::MouseDown, event->button());
    box_->pressed_ = event->button() == Qt::LeftButton;
    QLineEdit::mousePressEvent(event);
}

void FTextBoxEdit::mouseMoveEvent(QMouseEvent* event)
{
    raiseMouse(box_, event, &FTextBox::MouseMove, event->buttons());
    QLineEdit::mouseMoveEvent(event);
    if (!box_->frameShown_) {
        box_->frameShown_ = true;
        box_->frameDrawn_ = true;
        box_->update();
    }
}

void FTextBoxEdit::mouseReleaseEvent(QMouseEvent* event)
{
    raiseMouse(box_, event, &FTextBox::MouseUp, event->button());
    QLineEdit::mouseReleaseEvent(event);
    const bool click =
        box_->pressed_ && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    box_->pressed_ = false;
    if (click)
        emit box_->Click();
}

void FTextBoxEdit::mouseDoubleClickEvent(QMouseEvent* event)
{
    QLineEdit::mouseDoubleClickEvent(event);
    emit box_->DblClick();
}

void FTextBoxEdit::focusInEvent(QFocusEvent* event)
{
    QLineEdit::focusInEvent(event);
    if (box_->autoSelAll_)
        selectAll();
    emit box_->GotFocus();
}

void FTextBoxEdit::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    // The frame goes, but the box stays "entered" until the pointer leaves.
    box_->frameDrawn_ = false;
    box_->update();
    emit box_->LostFocus();
}

}   // namespace detail

FTextBox::FTextBox(QWidget* parent) : QWidget(parent), edit_(new detail::FTextBoxEdit(this))
{
    setFixedHeight(px(kHeightTwips));
    resize(px(kDesignWidthTwips), px(kHeightTwips));
    setFocusProxy(edit_);
    setFocusPolicy(Qt::StrongFocus);
    setAutoFillBackground(true);
    edit_->setMaxLength(32767);
    applyColors();
    connect(edit_, &QLineEdit::textChanged, this, &FTextBox::onTextChanged);
}

// The field goes first: left to QWidget's destructor, a focused field would get
// its focus-out while the box around it is no longer an FTextBox, and raise
// LostFocus from the half-destroyed box.
FTextBox::~FTextBox() { delete edit_; }

QSize FTextBox::sizeHint() const { return {px(kDesignWidthTwips), px(kHeightTwips)}; }

QString FTextBox::Text() const { return edit_->text(); }
// As in the edit controls the suite's windows come from, the length limit binds what the user
// types, not the text the program puts in: a computed total longer than the box's limit is shown
// whole (and read back whole), never cut. The field's own limit widens to such a text and
// narrows again once the text fits the box's limit.
//
// A text put into a box the user is not in shows from its start, as those boxes show it: a
// making time wider than its locked box reads "2027-01-02 16:0", not "027-01-02 16:07". The
// box the user is in keeps the field's own caret.
void FTextBox::setText(const QString& text)
{
    if (maxLength_ > 0 && text.size() > maxLength_)
        edit_->setMaxLength(int(text.size()));
    edit_->setText(text);
    if (!edit_->hasFocus())
        edit_->setCursorPosition(0);
}

int FTextBox::SelStart() const { return edit_->hasSelectedText() ? edit_->selectionStart() : edit_->cursorPosition(); }

void FTextBox::setSelStart(int start) { edit_->setCursorPosition(qBound(0, start, int(edit_->text().size()))); }

int FTextBox::SelLength() const { return edit_->selectionLength(); }

void FTextBox::setSelLength(int length)
{
    const int start = SelStart();
    const int room = int(edit_->text().size()) - start;
    edit_->setSelection(start, qBound(0, length, room));
}

QString FTextBox::SelText() const { return edit_->selectedText(); }
void FTextBox::setSelText(const QString& text) { edit_->insert(text); }

void FTextBox::setPasswordChar(const QString& mask)
{
    passwordChar_ = mask.left(1);
    maskText(*edit_, passwordChar_);
}

void FTextBox::setMaxLength(int length)
{
    maxLength_ = qMax(0, length);
    // A text already longer than the new limit stays whole.
    edit_->setMaxLength(maxLength_ == 0 ? 32767 : qMax(maxLength_, int(edit_->text().size())));
}

bool FTextBox::Locked() const { return edit_->isReadOnly(); }
void FTextBox::setLocked(bool locked) { edit_->setReadOnly(locked); }
bool FTextBox::Enabled() const { return edit_->isEnabled(); }
void FTextBox::setEnabled(bool enabled) { edit_->setEnabled(enabled); }

void FTextBox::setAlignment(int alignment)
{
    alignment_ = alignment;
    Qt::Alignment a = Qt::AlignLeft;
    if (alignment == 1)
        a = Qt::AlignRight;
    else if (alignment == 2)
        a = Qt::AlignHCenter;
    edit_->setAlignment(a | Qt::AlignVCenter);
}

void FTextBox::setBackColor(const QColor& color)
{
    backColor_ = color;
    applyColors();
}

QColor FTextBox::ForeColor() const { return edit_->palette().color(QPalette::Text); }

void FTextBox::setForeColor(const QColor& color)
{
    QPalette p = edit_->palette();
    p.setColor(QPalette::Text, color);
    edit_->setPalette(p);
}

void FTextBox::applyColors()
{
    QPalette p = edit_->palette();
    p.setColor(QPalette::Base, backColor_);
    edit_->setPalette(p);
    QPalette own = palette();
    own.setColor(QPalette::Window, backColor_);
    setPalette(own);
}

void FTextBox::applyFont(const QFont& font) { edit_->setFont(font); }

bool FTextBox::FontBold() const { return edit_->font().bold(); }
void FTextBox::setFontBold(bool on) { applyFont(withProperty(edit_->font(), &QFont::setBold, on)); }
bool FTextBox::FontItalic() const { return edit_->font().italic(); }
void FTextBox::setFontItalic(bool on) { applyFont(withProperty(edit_->font(), &QFont::setItalic, on)); }
QString FTextBox::FontName() const { return edit_->font().family(); }
void FTextBox::setFontName(const QString& name) { applyFont(withProperty(edit_->font(), &QFont::setFamily, name)); }
double FTextBox::FontSize() const { return edit_->font().pointSizeF(); }
void FTextBox::setFontSize(double points)
{
    if (points <= 0)
        return;
    applyFont(withProperty(edit_->font(), &QFont::setPointSizeF, points));
}
bool FTextBox::FontStrikethru() const { return edit_->font().strikeOut(); }
void FTextBox::setFontStrikethru(bool on) { applyFont(withProperty(edit_->font(), &QFont::setStrikeOut, on)); }
bool FTextBox::FontUnderline() const { return edit_->font().underline(); }
void FTextBox::setFontUnderline(bool on) { applyFont(withProperty(edit_->font(), &QFont::setUnderline, on)); }

qint16 FTextBox::filterCharacter(qint16 key)
{
    emit KeyPress(key);
    if (key == 0 || !isNumber_)
        return key;
    ReadNumberKey(key);   // a full-width digit or point is typed as its ASCII one
    if (!NumericBoxAccepts(key, Text(), SelStart(), SelLength(), maxLength_, afterDecimal_))
        return 0;
    return key;
}

void FTextBox::insertCode(qint16 code)
{
    if (edit_->isReadOnly())
        return;
    if (code == 8) {
        edit_->backspace();
        return;
    }
    if (code == 13) {
        emit edit_->returnPressed();
        return;
    }
    const QChar c = CharOfKeyCode(code);
    if (!c.isNull())
        edit_->insert(QString(c));
}

void FTextBox::onTextChanged()
{
    if (maxLength_ > 0 && edit_->maxLength() > maxLength_ && edit_->text().size() <= maxLength_)
        edit_->setMaxLength(maxLength_);
    emit Change();
    if (isNumber_ && edit_->text().isEmpty()) {
        edit_->setText(QStringLiteral("0"));
        edit_->setSelection(0, 1);
    }
}

void FTextBox::setLook(Look look)
{
    look_ = look;
    setAutoFillBackground(look == Look::Standard);
    resizeEvent(nullptr);
    update();
}

void FTextBox::resizeEvent(QResizeEvent* event)
{
    if (event)
        QWidget::resizeEvent(event);
    const int w = width();
    const int h = height();
    if (look_ == Look::Shell)
        edit_->setGeometry(px(45), px(45), qMax(0, w - px(90)), px(210));
    else
        edit_->setGeometry(1, 1, qMax(0, w - 2), qMax(0, h - 2 - 1));
}

void FTextBox::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (look_ == Look::Shell) {
        painter.fillRect(QRect(px(15), px(15), qMax(0, width() - px(30)), px(270)), backColor_);
    } else {
        const int y = height() - 1;
        painter.setPen(palette().color(QPalette::WindowText));
        painter.drawLine(0, y, width(), y);
    }
    if (frameDrawn_) {
        painter.setPen(kFrameColor);
        painter.drawRect(0, 0, width() - 1, height() - 1);
    }
}

void FTextBox::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    frameShown_ = false;
    frameDrawn_ = false;
    update();
}

void FilterKeyByType(const FTextBox* box, int dataType, qint16& key, bool baseDataBuild)
{
    FilterKeyByType(box->Text(), box->SelStart(), dataType, key, baseDataBuild);
}

void CleanTextByType(FTextBox* box, int dataType, CleanOptions options)
{
    CleanTextByType(box->textField(), dataType, options);
}

void LimitNumberDigits(FTextBox* box, int wholeDigits, int decimals)
{
    LimitNumberDigits(box->textField(), wholeDigits, decimals);
}

}   // namespace qorv
