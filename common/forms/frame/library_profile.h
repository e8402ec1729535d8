#pragma once

// What the common module block does differently in each program that carries
// it: the seven section libraries and Keepdesk. Every shared routine of the
// frame (message box, rights check, start-up, dispatch, wait window) reads the
// record of its library instead of carrying its own copy of the texts.
//
//   const qorv::LibraryProfile& p = qorv::LibraryProfile::of(qorv::Library::Rootvale);
//   qorv::ShowMsg(p.messageTitle, p.notFinishedText, qorv::kMsgOk, p.notFinishedIcon);

#include <QString>

#include <array>

class QWidget;

namespace qorv {

enum class Library { Rootvale, Ordervale, Millvale, Buyvale, Stockvale, Ledgervale, Gatevale, Keepdesk };

// How the start-up reads the auxiliary-unit switch.
enum class AssiUnitRule {
    None,           // not read
    TrimmedFlag,    // item found by trimmed ItemCode, any system code; value 1 gives 1, else 0
    UntrimmedRaw,   // item found by ItemCode as stored; the value as an integer; the row is required
};

// How the library's picture reading says stored bytes that are no picture: the platform's error
// number, a blank and its description ("481 图片无效"), the description first ("图片无效 481"),
// or not at all (the step is skipped).
enum class PictureErrors { NumberFirst, DescriptionFirst, Silent };

struct LibraryProfile
{
    Library library = Library::Rootvale;
    QString name;           // "Rootvale"
    QString messageTitle;   // caption of every message box of the library
    // Caption of the message boxes the program's windows show directly, not through the message
    // routine (Keepdesk's "系统管理"); empty: messageTitle.
    QString programTitle;
    QString systemName;   // SystemName of the usage-log rows
    QString helpFile;     // help file in the library's folder; empty when none

    // Rights check.
    QString refusalText;                     // the role lacks the right
    QString errorText;                       // the right test failed with an error
    int refusalIcon = 4;                     // icon kind of both texts
    bool messageAlways = false;              // four-argument builds: the refusal is always shown
    bool roleFromOperatorArgument = false;   // Keepdesk: the second argument is the role tested (trimmed)
    bool trimRoleRightArguments = false;     // Keepdesk: HasRoleRight trims key and role

    // Dispatch.
    QString notFinishedText;   // a function without a window
    int notFinishedIcon = 4;
    bool writesFinishRow = true;   // Gatevale writes no "完成" row

    // Wait window.
    QString waitNotFinishedText;

    // restoreGridColWidths: the message after a rollback.
    QString restoreFailedText;

    // Start-up.
    bool readsBaseCurrency = false;   // Rootvale, Buyvale
    AssiUnitRule assiUnit = AssiUnitRule::None;
    bool readsInvoicedOrdersOnly = false;    // Ordervale, Ledgervale: item cwglifkp
    bool operatorNameAfterLastDot = false;   // Ordervale keeps the name after the last "."
    bool loadsMrpOptions = false;            // Millvale
    bool loadsStockOptions = false;          // Stockvale: LoadStockOptions ends the option loading

    // Period checks of documents: the closing flag of Gy_kjrlb that refuses a
    // document date ("Kfjzbz" warehouse, "CgJzbz" purchasing), and whether
    // the date box gets the focus back after a refusal.
    QString periodClosingFlag = QStringLiteral("Kfjzbz");
    bool periodRefocus = false;

    // The customer file (card, query dialog, customer list): the right that
    // adding, changing and deleting a customer needs; whether the list's
    // first query box looks for a part of the customer's name (else for the
    // code the lookup put into its tag); how many keys of the list's layout
    // it fills ("001" on); whether the card's two combo boxes get their item
    // lists.
    QString customerEditRight = QStringLiteral("Gy_Customer_Edit");
    bool customerQueryByName = false;
    int customerListKeys = 17;
    bool customerComboItems = true;

    PictureErrors pictureErrors = PictureErrors::NumberFirst;

    // The caption of a message box a window shows directly.
    const QString& plainTitle() const { return programTitle.isEmpty() ? messageTitle : programTitle; }

    static const LibraryProfile& of(Library library);
    // Every library's profile, in the order of `Library`.
    static const std::array<LibraryProfile, 8>& all();
};

// The message box of a library without a frame (Keepdesk).
int ShowMsg(const LibraryProfile& profile, const QString& prompt, int kind, int iconKind, QWidget* parent = nullptr);

}   // namespace qorv
