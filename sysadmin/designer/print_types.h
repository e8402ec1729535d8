#pragma once

// The print type codes of a document, XT_BillPrintType ("打印类型编码设置"):
// lists the codes, adds one as a copy of the entry layout, gives one a new
// code and deletes one with its print rows. Each change runs in one
// transaction; a failure writes nothing and shows the error.

#include <QDialog>
#include <QMap>

#include <functional>

class QListWidget;
class QPushButton;

namespace qorv {
class Connection;
}

namespace qorv::keepdesk {

class XT_BillPrintType : public QDialog
{
    Q_OBJECT
public:
    // `textGroup` and `gridCode` of the document loaded in the entry
    // designer; `title` is copied into the title of new grid print rows and
    // `labelOffsets` (the designer surface's, by text index) put each new
    // printed label that far left of its value.
    XT_BillPrintType(Connection& conn, const QString& textGroup, const QString& gridCode, const QString& title,
                     QWidget* parent = nullptr, const QMap<int, double>& labelOffsets = {});

    QListWidget* List1() const { return list_; }

    void fillList();
    // The steps behind the buttons, with the code already asked for; false
    // after a refusal or error (shown).
    bool addCode(const QString& code);
    bool renameCode(const QString& oldCode, const QString& newCode);
    bool deleteCode(const QString& code);

private:
    bool hasGrid() const;
    bool run(const std::function<void()>& body);

    Connection& conn_;
    QString group_;
    QString grid_;
    QString title_;
    QMap<int, double> labelOffsets_;
    QListWidget* list_;
};

}   // namespace qorv::keepdesk
