#pragma once

// FCombo: the suite's flat combo box.
//
// A painted face (text part and drop button, lit while the pointer is over it,
// darker while the button is pressed) lies over a real drop-down list that
// shows only when dropped. The text part is an edit box, or with EnabledText
// off a read-only label: then the value can only be chosen from the list, by
// the mouse or, with the face focused (a dotted frame round the text), by the
// keys a drop-down list takes (arrows, Page Up/Down, Home, End, a typed
// initial).
// Items may carry a code tag beside the text the user sees.
//
//   auto *years = new FCombo(form);
//   years->setEnabledText(false);          // choose only
//   years->AddItem("2025");
//   years->AddItem("2026", -1, "Y26");     // with a code tag
//   QObject::connect(years, &FCombo::Click, form, [years] {
//       qDebug() << years->Text() << years->ItemTag(years->ListIndex());
//   });
//   years->setListIndex(1);                // chooses it: Text "2026", Click

#include <QColor>
#include <QLineEdit>
#include <QPalette>
#include <QWidget>

#include <initializer_list>

class QComboBox;
class QLabel;

namespace qorv {

class FCombo;

namespace detail {
// The painted face: frame, text part and drop button.
class FComboFace : public QWidget
{
    Q_OBJECT
public:
    enum class Look { Normal, Lit, Pressed };
    explicit FComboFace(FCombo* combo);
    Look look() const { return look_; }
    void setLook(Look look);

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    // A key that a drop-down list takes to choose an entry.
    static bool choosesInList(const QKeyEvent& event);
    FCombo* combo_;
    Look look_ = Look::Normal;
};

class FComboEdit : public QLineEdit
{
    Q_OBJECT
public:
    using QLineEdit::QLineEdit;

protected:
    void focusInEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};
}   // namespace detail

class FCombo : public QWidget
{
    Q_OBJECT
public:
    explicit FCombo(QWidget* parent = nullptr);

    // Text shown: the edit box's while it is shown, otherwise the label's.
    QString Text() const;
    // Shows the text in the edit box and the label; the list selects the item
    // of the same text, or none.
    void setText(const QString& text);

    bool EnabledText() const { return enabledText_; }
    void setEnabledText(bool on);

    QString List(int index) const;   // empty for an index that does not exist
    void setList(int index, const QString& text);
    int ListCount() const;
    // -1 for none. Setting an item chooses it as the user would (text taken
    // over, Click raised); an index the list does not have is ignored.
    int ListIndex() const;
    void setListIndex(int index);

    // Appends (index -1) or inserts an item, optionally with a code tag.
    void AddItem(const QString& item, int index = -1, const QString& tag = QString());
    // Returns false when the index does not exist.
    bool RemoveItem(int index);
    // Empties the list, the edit box and the label (Change only while the
    // edit box is shown).
    void Clear();

    QString ItemTag(int index) const;
    // Index of the first item with this tag, -1 for none.
    int FindTag(const QString& tag) const;

    // A free text the container keeps with the control.
    QString Tag() const { return tag_; }
    void setTag(const QString& tag) { tag_ = tag; }

    QColor ForeColor() const { return foreColor_; }
    void setForeColor(const QColor& color);
    QColor BackColor() const { return backColor_; }
    void setBackColor(const QColor& color);

    void SetF();     // focus into the edit box (nothing while it is hidden)
    void SelAll();   // selects the whole text of the edit box
    void SetIt();    // redraws the face in its normal look
    // Height in pixels of the dropped list; returns 0.
    int SetDropdownWidth(int newHeightPixels);
    // Width of the dropped list in twips, until the next resize.
    void SetCboWidth(int widthTwips);

    // Drops the list as the drop button does (raises Expand first).
    void dropDown();

    // Inner parts, for tests and forms that need more.
    QComboBox* listControl() const { return list_; }
    QLineEdit* editBox() const { return edit_; }
    QLabel* label() const { return label_; }
    detail::FComboFace* face() const { return face_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void Change();
    void Click();
    void Expand();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    friend class detail::FComboFace;
    void chosen(int index);
    void labelFollows();
    void layoutParts();
    int listHeight() const;
    // `color` in each of `roles` of the list, the text field and the label.
    void paintParts(std::initializer_list<QPalette::ColorRole> roles, const QColor& color);

    QComboBox* list_;
    detail::FComboFace* face_;
    detail::FComboEdit* edit_;
    QLabel* label_;
    bool enabledText_ = true;
    QString tag_;
    QColor foreColor_;
    QColor backColor_ = Qt::white;
};

}   // namespace qorv
