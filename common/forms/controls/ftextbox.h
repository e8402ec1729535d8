#pragma once

// FTextBox: the suite's single-line text box.
//
// One borderless text field with a line under it, a fixed height of 300 twips,
// a hover frame while the pointer is over it, select-all on focus, and an
// optional numeric mode (digits and at most one point with a limited number
// of decimal places; a full-width digit or point, typed or pasted, counts as
// its ASCII one, ReadNumberKey of key_filters.h). Every event of the text field reaches the host first,
// with its arguments by reference: a KeyPress handler that sets the key code
// to 0 swallows the key, one that changes it types the other character.
//
//   auto *box = new FTextBox(form);
//   box->setisNumber(true);
//   box->setMaxLength(10);             // with afterdecimal 2: 7 digits, ".", 2
//   QObject::connect(box, &FTextBox::KeyPress, form, [](qint16 &key) {
//       if (key == '\'') key = 0;      // forms swallow the apostrophe
//   });

#include "common/forms/controls/key_filters.h"

#include <QColor>
#include <QLineEdit>
#include <QWidget>

namespace qorv {

class FTextBox;

namespace detail {
// The inner text field: routes keys, typed text and pasting through the box.
class FTextBoxEdit : public QLineEdit
{
    Q_OBJECT
public:
    explicit FTextBoxEdit(FTextBox* box);
    void pasteFiltered();
    // Offers each character of `text` to the box's filters as a typed key, inserting what passes.
    void offerCharacters(const QString& text);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    FTextBox* box_;
};
}   // namespace detail

class FTextBox : public QWidget
{
    Q_OBJECT
public:
    explicit FTextBox(QWidget* parent = nullptr);
    ~FTextBox() override;

    // Text and selection of the text field.
    QString Text() const;
    void setText(const QString& text);
    int SelStart() const;
    void setSelStart(int start);
    int SelLength() const;
    void setSelLength(int length);
    QString SelText() const;
    void setSelText(const QString& text);   // replaces the selection

    // Mask character ("" shows the text; "*" masks every character).
    QString PasswordChar() const { return passwordChar_; }
    void setPasswordChar(const QString& mask);
    // 0: no limit. Numeric mode counts against it.
    int MaxLength() const { return maxLength_; }
    void setMaxLength(int length);
    bool Locked() const;
    void setLocked(bool locked);
    // Enables the text field only; the control itself stays enabled.
    bool Enabled() const;
    void setEnabled(bool enabled);
    // 0 left, 1 right, 2 centre.
    int Alignment() const { return alignment_; }
    void setAlignment(int alignment);

    bool isNumber() const { return isNumber_; }
    void setisNumber(bool on) { isNumber_ = on; }
    int afterdecimal() const { return afterDecimal_; }
    void setafterdecimal(int places) { afterDecimal_ = places; }
    bool AutoSelAll() const { return autoSelAll_; }
    void setAutoSelAll(bool on) { autoSelAll_ = on; }

    QColor BackColor() const { return backColor_; }
    void setBackColor(const QColor& color);
    QColor ForeColor() const;
    void setForeColor(const QColor& color);
    bool FontBold() const;
    void setFontBold(bool on);
    bool FontItalic() const;
    void setFontItalic(bool on);
    QString FontName() const;
    void setFontName(const QString& name);
    double FontSize() const;
    void setFontSize(double points);
    bool FontStrikethru() const;
    void setFontStrikethru(bool on);
    bool FontUnderline() const;
    void setFontUnderline(bool on);

    // The shell's login windows use a plainer box: no line under the text, a
    // white panel around the field on the window's own background.
    enum class Look { Standard, Shell };
    Look look() const { return look_; }
    void setLook(Look look);

    // The inner text field, for forms that need more of it.
    QLineEdit* textField() const { return edit_; }
    // Whether the hover frame is drawn now.
    bool frameShown() const { return frameDrawn_; }

    QSize sizeHint() const override;

signals:
    void KeyDown(qint16& KeyCode, qint16& Shift);
    void KeyPress(qint16& KeyAscii);
    void KeyUp(qint16& KeyCode, qint16& Shift);
    void Change();
    // Button 1 left, 2 right, 4 middle; X and Y in twips inside the text field.
    void MouseDown(qint16& Button, qint16& Shift, float& X, float& Y);
    void MouseMove(qint16& Button, qint16& Shift, float& X, float& Y);
    void MouseUp(qint16& Button, qint16& Shift, float& X, float& Y);
    void Click();
    void DblClick();
    void GotFocus();
    void LostFocus();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    friend class detail::FTextBoxEdit;

    // A character offered to the text field (typed, composed or pasted).
    // Returns the code to insert, 0 when the key was swallowed.
    qint16 filterCharacter(qint16 key);
    void insertCode(qint16 code);
    void onTextChanged();
    void applyColors();
    void applyFont(const QFont& font);

    detail::FTextBoxEdit* edit_;
    QColor backColor_ = Qt::white;
    QString passwordChar_;
    int maxLength_ = 0;
    int alignment_ = 0;
    bool isNumber_ = false;
    int afterDecimal_ = 2;
    bool autoSelAll_ = false;
    bool frameShown_ = false;   // entered: the frame comes back only after leaving
    bool frameDrawn_ = false;
    bool pressed_ = false;
    Look look_ = Look::Standard;
};

// The filters of key_filters.h on a box's text and caret.
void FilterKeyByType(const FTextBox* box, int dataType, qint16& key, bool baseDataBuild = false);
// Rewrite the box's text and caret when they change.
void CleanTextByType(FTextBox* box, int dataType, CleanOptions options = {});
void LimitNumberDigits(FTextBox* box, int wholeDigits, int decimals);

}   // namespace qorv
