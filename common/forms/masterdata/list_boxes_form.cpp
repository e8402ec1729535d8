#include "common/forms/masterdata/list_boxes_form.h"

#include "common/forms/frame/plain_save_answer.h"
#include "common/forms/controls/key_filters.h"
#include "common/forms/frame/library_frame.h"
#include "common/documents/masterdata/named_rows.h"
#include "platform/compat/numbers.h"
#include "platform/db/connection.h"
#include "platform/db/db_error.h"
#include "platform/dialogs/dialogs.h"

#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include <algorithm>
#include <functional>

namespace qorv {

namespace {

// Twips to pixels at 15 twips a pixel.
int px(int twips) { return twips / 15; }

// The runtime's error of reading a row that is not there (no current record):
// a name removed meanwhile by another user.
constexpr int kNoCurrentRecordNumber = 3021;
const QString kNoCurrentRecordText =
    QStringLiteral("BOF 或 EOF 中有一个是“真”，或者当前记录已被删除，所需的操作要求一个当前的记录。");

}   // namespace

ListBoxesForm::ListBoxesForm(LibraryFrame& frame, ListBoxesSettings settings, QWidget* parent)
    : QDialog(parent), frame_(frame), s_(std::move(settings)), conn_(frame.sharedConnection())
{
    setWindowTitle(s_.caption);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    applyWindowShape(*this, s_.shape);
    auto* frame1 = new QGroupBox(this);
    frame1->setObjectName(QStringLiteral("Frame1"));
    frame1->setGeometry(0, 0, px(8415), px(5415));
    List1 = new QListWidget(frame1);
    List1->setObjectName(QStringLiteral("List1"));
    List1->setGeometry(px(120), px(240), px(2775), px(4890));
    for (int i = 0; i < s_.fields.size(); ++i) {
        auto* label = new QLabel(s_.fields[i].caption + QStringLiteral("："), frame1);
        label->setObjectName(QStringLiteral("Label2_%1").arg(i));
        label->move(px(3240), px(1080 + 480 * i) + 2);
        label->adjustSize();
        auto* box = new QLineEdit(frame1);
        box->setObjectName(QStringLiteral("LrText_%1").arg(i));
        box->setGeometry(px(4600), px(1035 + 480 * i), px(2775), px(330));
        if (s_.fields[i].kind != ListBoxField::Text)
            box->setAlignment(Qt::AlignRight);
        box->installEventFilter(this);
        Label2 << label;
        LrText << box;
    }
    const int buttonsTop = 1035 + 480 * int(s_.fields.size()) + 960;
    const char* captions[] = {"新增", "删除", "保存"};
    for (int i = 0; i < 3; ++i) {
        auto* b = new QPushButton(QString::fromUtf8(captions[i]), frame1);
        b->setObjectName(QStringLiteral("Command3_%1").arg(i));
        b->setGeometry(px(3840 + 1320 * i), px(buttonsTop), px(1095), px(375));
        b->setAutoDefault(false);
        Command3 << b;
    }
    // Tab order: the boxes, then save, new, delete; the list last.
    QWidget* previous = nullptr;
    for (QWidget* w :
         {static_cast<QWidget*>(LrText.value(0)), static_cast<QWidget*>(LrText.value(1)),
          static_cast<QWidget*>(LrText.value(2)), static_cast<QWidget*>(Command3[2]),
          static_cast<QWidget*>(Command3[0]), static_cast<QWidget*>(Command3[1]), static_cast<QWidget*>(List1)}) {
        if (!w)
            continue;
        if (previous)
            setTabOrder(previous, w);
        previous = w;
    }

    // A database error outside the window's own transactions (a list read, a
    // lookup before a write) is shown and the window stays usable.
    auto guarded = [this](const std::function<void()>& action) {
        try {
            action();
        } catch (const DbError& e) {
            message(e.text(), 1);
        }
    };
    connect(List1, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) { SelectName(item->text()); });
    connect(Command3[0], &QPushButton::clicked, this, [this] { NewEntry(); });
    connect(Command3[1], &QPushButton::clicked, this, [this, guarded] {
        const QListWidgetItem* item = List1->currentItem();
        guarded([&] { DeleteEntry(item && item->isSelected() ? item->text() : QString()); });
    });
    connect(Command3[2], &QPushButton::clicked, this, [this, guarded] { guarded([this] { SaveEntry(); }); });

    RefreshNameList();
    entryMode_ = 1;
}

ListBoxesForm::~ListBoxesForm() = default;

NamedRowTable ListBoxesForm::rows() const { return {s_.table, s_.nameColumn, s_.orderColumn, s_.systemFlagColumn}; }

Connection& ListBoxesForm::db()
{
    if (!conn_)
        throw DbError(DbError::Other, QStringLiteral("no connection"));
    return *conn_;
}

int ListBoxesForm::message(const QString& text, int icon, int kind) { return frame_.ShowMsg(text, kind, icon, this); }

void ListBoxesForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!shown_) {
        shown_ = true;
        if (s_.focusNameFirst)
            LrText[0]->setFocus();
        else
            List1->setFocus();
    }
}

// Only digits enter a count; digits and one point a size (unless typed
// freely). Control keys (copy, paste, cut) are refused as well: nothing
// enters that the filter would not let in key by key.
bool ListBoxesForm::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const int i = LrText.indexOf(qobject_cast<QLineEdit*>(watched));
        const auto* press = static_cast<QKeyEvent*>(event);
        // Keys that move the focus or delete forward are no typed characters.
        static const int kPassing[] = {Qt::Key_Tab,    Qt::Key_Backtab, Qt::Key_Delete,
                                       Qt::Key_Escape, Qt::Key_Return,  Qt::Key_Enter};
        const bool passing = std::find(std::begin(kPassing), std::end(kPassing), press->key()) != std::end(kPassing);
        if (i >= 0 && !passing && s_.fields[i].kind != ListBoxField::Text && !s_.fields[i].freeTyping) {
            const auto filter = [&](qint16& key) {
                if (s_.fields[i].kind == ListBoxField::Count)
                    FilterDigitKey(key);
                else
                    FilterDecimalKey(LrText[i]->text(), key);
            };
            if (typeKeyTextThrough(LrText[i], press->text(), filter))
                return true;
            if (press->text().size() == 1) {
                qint16 key = KeyCodeOf(press->text().at(0));
                filter(key);
                if (key == 0)
                    return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

void ListBoxesForm::RefreshNameList()
{
    List1->clear();
    List1->addItems(readRowNames(db(), rows()));
}

void ListBoxesForm::emptyBoxes()
{
    for (QLineEdit* b : LrText)
        b->clear();
}

void ListBoxesForm::focusBox(int i)
{
    if (i >= 0 && i < LrText.size())
        LrText[i]->setFocus();
}

void ListBoxesForm::SelectName(const QString& name)
{
    try {
        const RecordSet rs = readNamedRow(db(), rows(), name);
        if (rs.isEmpty()) {
            // Removed meanwhile by another user: an error of the selection like any other.
            selectionFailed(kNoCurrentRecordNumber, kNoCurrentRecordText);
            return;
        }
        const Row r = rs.first();
        for (int i = 0; i < s_.fields.size(); ++i)
            LrText[i]->setText(r.isNull(s_.fields[i].column) ? QString()
                                                             : r.value(s_.fields[i].column).toString().trimmed());
        loadedName_ = LrText[0]->text().trimmed();
        entryMode_ = 0;
    } catch (const DbError& e) {
        selectionFailed(e.adoNumber(), e.text());
    }
}

// A failed selection has a box of its own: title "提示", the error's number
// behind "8004-" (two minus signs for the data layer's negative numbers), then
// its description on a line of its own. Boxes and entry mode stay as they were.
void ListBoxesForm::selectionFailed(int number, const QString& description)
{
    ShowMsg(QStringLiteral("提示"),
            QStringLiteral("程序错误！错误代码(8004-%1)：\n%2").arg(QString::number(number), description), kMsgOk,
            kIconError, this);
}

void ListBoxesForm::NewEntry()
{
    emptyBoxes();
    focusBox(0);
    entryMode_ = 1;
}

bool ListBoxesForm::editAllowed()
{
    return frame_.CheckFunctionRight(s_.editRightKey, frame_.login().OperatorCode, 1, true, true);
}

// The boxes' checks in box order; `values` receives the trimmed texts that are
// written. A count whose leading number is 0 is refused; any other count and
// every size go to the write as typed, which takes what stands for a number of
// its column and fails on what does not ("12ab", "7x").
bool ListBoxesForm::checkBoxes(QVariantList& values)
{
    for (int i = 0; i < s_.fields.size(); ++i) {
        const ListBoxField& f = s_.fields[i];
        const QString t = LrText[i]->text().trimmed();
        QString why;
        if (t.isEmpty())
            why = f.caption + QStringLiteral("不能为空!");
        else if (f.kind == ListBoxField::Count && Val(t) == 0)
            why = f.caption + QStringLiteral("不能为零!");
        if (!why.isEmpty()) {
            message(why, 1);
            focusBox(i);
            return false;
        }
        values << t;
    }
    return true;
}

bool ListBoxesForm::SaveEntry()
{
    if (!editAllowed())
        return false;
    QVariantList values;
    if (!checkBoxes(values))
        return false;
    const QString name = values.value(0).toString();
    QStringList columns;
    for (const ListBoxField& f : s_.fields)
        columns << f.column;

    auto failed = [this](const DbError& e) {
        if (e.kind() == DbError::UniqueViolation) {
            message(s_.duplicateMessage, 1);
            focusBox(0);
        } else if (e.kind() == DbError::ForeignKeyViolation && !s_.renameInUseMessage.isEmpty()) {
            message(s_.renameInUseMessage, 1);
            focusBox(0);
        } else {
            message(plainSaveFailedText, 1);
        }
    };

    if (entryMode_ == 1) {
        if (rowNameStored(db(), rows(), name)) {
            message(s_.duplicateMessage, 1);
            focusBox(0);
            return false;
        }
        try {
            addNamedRow(db(), rows(), columns, values);
        } catch (const DbError& e) {
            failed(e);
            return false;
        }
        emptyBoxes();
        RefreshNameList();
        message(QStringLiteral("保存完毕!"), 4);
        focusBox(0);
        entryMode_ = 1;
        return true;
    }

    try {
        if (changeNamedRow(db(), rows(), loadedName_, columns, values) == NamedRowChange::SystemRow) {
            message(QStringLiteral("系统默认，不能修改!"), 1);
            emptyBoxes();
            entryMode_ = 1;
            return false;
        }
    } catch (const DbError& e) {
        failed(e);
        return false;
    }
    emptyBoxes();
    entryMode_ = 1;
    RefreshNameList();
    return true;
}

void ListBoxesForm::DeleteEntry(const QString& selected)
{
    if (!editAllowed())
        return;
    const QString name = selected.trimmed();
    if (name.isEmpty()) {
        message(QStringLiteral("请选择规格名称!"), 1);
        focusBox(0);
        return;
    }
    try {
        if (!s_.systemFlagColumn.isEmpty()) {
            const RecordSet rs = readSystemFlag(db(), rows(), name);
            if (rs.isEmpty()) {
                // Removed meanwhile by another user: nothing to delete.
                RefreshNameList();
                return;
            }
            if (rs.first().toInt(s_.systemFlagColumn) == 1) {
                message(QStringLiteral("系统默认，不能删除!"), 1);
                return;
            }
        }
    } catch (const DbError& e) {
        message(e.text(), 1);
        return;
    }
    if (message(QStringLiteral("请确认是否删除当前记录?"), 2, 2) == 2)
        return;
    try {
        deleteNamedRow(db(), rows(), name);
    } catch (const DbError& e) {
        message(e.kind() == DbError::ForeignKeyViolation ? s_.inUseMessage : s_.deleteErrorMessage, 1);
        return;
    }
    RefreshNameList();
    if (!s_.keepBoxesAfterDelete)
        emptyBoxes();
    entryMode_ = 1;
}

}   // namespace qorv
