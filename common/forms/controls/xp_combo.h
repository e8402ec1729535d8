#pragma once

// XPCombo: a flat drop-down pick list whose items may carry a hidden code (a
// tag) beside the text the user sees. The host chooses an item by its code
// and reads the code of the chosen one; the items can be kept in a text file
// between runs.
//
//   qorv::XPCombo c(form);
//   c.setTagCode(true);
//   QString item = "P01=铜版纸";
//   c.AddItem(item);                  // listed as 铜版纸, selected and shown
//   c.GetTagCode();                   // "P01"
//   int from = 0;
//   c.SelectByTagCode("p01", from);        // selects the first item tagged P01 at or after `from`
//   c.SaveToFile();                   // "P01=铜版纸" in FileName (code page 936, CR LF)
//
// Items are handed over as "tag=text" or as a plain text (the text then is
// its own tag while tags are kept). Tags are kept for the first 100 items.
// The control is 315 twips high and at least 400 wide. Its drop button shows
// one of four pictures (normal, hover, pressed, disabled); the hover picture
// stays until the next press, ResetPic or Enabled set on.

#include <QColor>
#include <QFont>
#include <QPalette>
#include <QPixmap>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <array>
#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;

namespace qorv {

class XPCombo : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kTagSlots = 100;
    // The drop button's pictures.
    enum Picture { Normal = 0, Hover = 1, Pressed = 2, Disabled = 3 };

    explicit XPCombo(QWidget* parent = nullptr);

    QString Text() const;
    void setText(const QString& text);
    QString FileName() const { return fileName_; }
    void setFileName(const QString& path) { fileName_ = path; }
    bool TagCode() const { return tagCode_; }
    void setTagCode(bool on) { tagCode_ = on; }
    bool Enabled() const { return enabled_; }
    void setEnabled(bool on);
    bool Locked() const;
    void setLocked(bool on);
    int ListIndex() const;
    void setListIndex(int index);
    int ListCount() const;

    // The text box's properties. BackColor also paints the face.
    QColor BackColor() const;
    void setBackColor(const QColor& color);
    QFont Font() const;
    void setFont(const QFont& font);   // lays the face out again
    QColor ForeColor() const;
    void setForeColor(const QColor& color);
    int MaxLength() const;
    void setMaxLength(int length);   // 0: no limit
    QString ToolTipText() const;
    void setToolTipText(const QString& tip);
    // A free text kept with the control; nothing in it reads it.
    QString FieldName() const { return fieldName_; }
    void setFieldName(const QString& name) { fieldName_ = name; }
    int SelStart() const;
    int SelLength() const;
    QString SelText() const;

    // Inserts the item (at `index`, or at the end) and selects and shows it.
    // The item comes back cleaned (trimmed, a leading or trailing "=" dropped)
    // when tags are kept.
    void AddItem(QString& item, std::optional<int> index = std::nullopt);
    // Replaces the item at `index`; nothing outside the list.
    void UpdateItem(QString& item, int index);
    // The item as "tag=text" while tags are kept (first 100 items), else its
    // text; the last item without an index, "" for an empty list.
    QString GetItem(std::optional<int> index = std::nullopt) const;
    // Removes the item with its tag (the last without an index); the shown
    // text stays.
    void RemoveItem(std::optional<int> index = std::nullopt);
    // Empties the list; the shown text stays.
    void Clear();
    // The tag of the selected item; "" when none.
    QString GetTagCode() const;
    // Selects the first item from `startingFrom` (back to 0 when past the
    // end) whose tag equals the code (trimmed, letter case ignored) and
    // moves `startingFrom` past it (0 after the last searchable item);
    // without a match nothing is selected, the shown text is emptied and
    // `startingFrom` stays. Change follows in both cases.
    bool SelectByTagCode(const QString& code, int& startingFrom);

    // The item file: FileName, else "XPCombo.Txt" in the program's folder.
    QString itemFilePath() const;
    // Writes every item, one a line; failures end quietly.
    void SaveToFile() const;
    // Reads the item file into the list (comments ";" and blank lines
    // skipped, lines cut to 80 characters); the first line decides whether
    // tags are kept. False for a missing or empty file, the list unchanged.
    bool LoadedFromFile();

    // Splits an item into tag and text; true for the "tag=text" form. The
    // item is trimmed and a leading or trailing "=" dropped in place.
    static bool SplitTagText(QString& item, QString& tag, QString& text);

    // Opens or closes the drop-down list, lets the pending events run and
    // puts the normal picture back.
    void ToggleDropDown();
    // Puts the normal picture on the drop button when it shows another one.
    void ResetPic();
    // The picture the drop button shows.
    Picture shownPicture() const { return shown_; }
    // The drop button's pictures: 17 x 17 pixels, a chevron on a blue face
    // (grey for the disabled one), the pressed one edged darker at top and left.
    static QPixmap buttonPicture(Picture which);

    QLineEdit* JTexto() const { return text_; }
    QComboBox* JCombo() const { return list_; }
    QLabel* JImgCbo() const { return button_; }
    // The border colour as the control shows it (RGB).
    QColor borderColor() const { return border_; }
    // Top of the text box in twips: 60, raised 15 twips a point above 8.
    int textTopTwips() const;

signals:
    void Click();
    void Change();
    // A character typed: set `key` to another character code, or 0 to keep
    // the key out of the text box.
    void KeyPress(int& key);
    // Key codes and shift state as FTextBox gives them, in the text box or on
    // the control; a KeyDown that clears a key without a character keeps it
    // out of the text box.
    void KeyDown(qint16& KeyCode, qint16& Shift);
    void KeyUp(qint16& KeyCode, qint16& Shift);
    // Button 1 left, 2 right, 4 middle; X and Y in twips inside the part under
    // the mouse. MouseMove over the text box, the drop button (after its hover
    // picture) and the face; MouseDown in the text box only.
    void MouseMove(qint16& Button, qint16& Shift, float& X, float& Y);
    void MouseDown(qint16& Button, qint16& Shift, float& X, float& Y);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // False when the item was empty and nothing was inserted.
    bool insertItem(QString& item, std::optional<int> index);
    void arrangeFace();
    void showPicture(Picture which);
    void paintFace();
    void setTextColor(QPalette::ColorRole role, const QColor& color);
    // The drop button's and the text box's events; true when the event goes no further.
    bool buttonEvent(QEvent* event);
    bool textEvent(QEvent* event);
    bool typedKey(QKeyEvent* key);
    // Raises KeyDown; true when the host cleared a key the text box then does not get.
    bool raiseKeyDown(const QKeyEvent* event);
    void raiseKeyUp(const QKeyEvent* event);
    void raiseMouse(void (XPCombo::*signal)(qint16&, qint16&, float&, float&), const QMouseEvent* event,
                    Qt::MouseButtons buttons);

    QComboBox* list_;
    QWidget* back_;   // the face over the inner list, holding the text box and the button
    QLineEdit* text_;
    QLabel* button_;
    QColor border_;
    QColor face_ = Qt::white;
    Picture shown_ = Normal;
    QString fieldName_;
    bool enabled_ = false;
    bool tagCode_ = false;
    QString fileName_;
    std::array<QString, kTagSlots> tags_;
    int lastTagIndex_ = 0;
    int lastItemIndex_ = -1;
};

}   // namespace qorv
