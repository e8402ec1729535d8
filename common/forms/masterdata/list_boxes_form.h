#pragma once

// ListBoxesForm: the small list-and-boxes window of one name table.
//
// A list of the table's names on the left (List1), one box per column on the
// right (LrText 0 the name, then the values) and the buttons "新增", "删除"
// and "保存" (Command3 0, 1, 2). Clicking a name loads its row for changing
// (entry mode 0); "新增" empties the boxes for a new row (entry mode 1).
// Saving and deleting check the edit right first. The name is the row's key
// for the window: a new name that exists is refused; the database refuses a
// change to another row's name (unique names) and the delete of a name that
// other tables name. Rows whose system flag is 1 come with the account set
// and can be neither changed nor deleted. Every value reaches its statement
// as a parameter, as its trimmed text: a count whose leading number is 0 is
// refused in the window, and the write takes a number as its column does or
// fails (a size of 0 is kept; "12ab" in a count fails the save).
//
//   ListBoxesSettings s;
//   s.caption = "开纸设置"; s.table = "Gy_printSetKaiZhi"; s.nameColumn = "item_name";
//   s.orderColumn = "I_ID"; s.systemFlagColumn = "item_flag"; s.editRightKey = "Gy_printKZSZ_edit";
//   s.fields = {{"开纸描述", "item_name"}, {"开数", "item_value", ListBoxField::Count}};
//   s.duplicateMessage = "开纸描述重复!";
//   ListBoxesForm w(frame, s);

#include "common/forms/controls/window_shape.h"

#include <QDialog>
#include <QString>
#include <QVariant>
#include <QVector>

#include <memory>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace qorv {

class Connection;
struct NamedRowTable;
class LibraryFrame;

struct ListBoxField
{
    // Text: anything; Count: a number whose leading number is not 0 (only
    // digits can be typed); Size: a number (digits and points can be typed,
    // or anything when `freeTyping`).
    enum Kind { Text, Count, Size };
    ListBoxField(QString caption, QString column, Kind kind = Text, bool freeTyping = false)
        : caption(std::move(caption)), column(std::move(column)), kind(kind), freeTyping(freeTyping)
    { }
    QString caption;   // the label's text without its colon, and the messages' subject
    QString column;
    Kind kind = Text;
    bool freeTyping = false;
};

struct ListBoxesSettings
{
    QString caption;
    QString table;
    QString nameColumn;
    QString orderColumn;        // the list's order (the table's identity)
    QString systemFlagColumn;   // rows with 1 stay as they are; empty: none
    QString editRightKey;
    QVector<ListBoxField> fields;   // fields[0] is the name
    QString duplicateMessage;       // a new name that exists, or a change to another row's name
    QString inUseMessage = QStringLiteral("该规格名称已被使用,不能删除!");
    QString renameInUseMessage;   // a change of a name others refer to
    QString deleteErrorMessage = QStringLiteral("系统出现异常,该编码不能被删除!");
    // After a delete the boxes keep what they showed (else they are emptied).
    bool keepBoxesAfterDelete = false;
    // The focus starts in the name box (else in the list).
    bool focusNameFirst = false;
    // The window's client area, a fixed border.
    WindowShape shape = {.width = 8430, .height = 5460, .border = WindowBorder::Fixed};
};

class ListBoxesForm : public QDialog
{
    Q_OBJECT
public:
    ListBoxesForm(LibraryFrame& frame, ListBoxesSettings settings, QWidget* parent = nullptr);
    ~ListBoxesForm() override;

    const ListBoxesSettings& settings() const { return s_; }
    // 1 new, 0 change of the loaded row.
    int entryMode() const { return entryMode_; }
    QString loadedName() const { return loadedName_; }

    // --- operations of the window -------------------------------------------
    void RefreshNameList();
    void SelectName(const QString& name);        // a click on a name of the list
    void NewEntry();                             // "新增"
    bool SaveEntry();                            // "保存"
    void DeleteEntry(const QString& selected);   // "删除" with the list's selection

    // --- the window's controls ------------------------------------------------
    QListWidget* List1 = nullptr;
    QVector<QLineEdit*> LrText;
    QVector<QLabel*> Label2;
    QVector<QPushButton*> Command3;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    Connection& db();
    // The window's table of named rows.
    NamedRowTable rows() const;
    int message(const QString& text, int icon = 1, int kind = 0);
    bool editAllowed();
    bool checkBoxes(QVariantList& values);
    void selectionFailed(int number, const QString& description);
    void emptyBoxes();
    void focusBox(int i);

    LibraryFrame& frame_;
    ListBoxesSettings s_;
    std::shared_ptr<Connection> conn_;
    int entryMode_ = 1;
    QString loadedName_;
    bool shown_ = false;
};

}   // namespace qorv
