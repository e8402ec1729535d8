#pragma once

// The run-time frame of one section library, and the context its forms are
// built from: its profile, its login record, its account-set connection, its
// hand-over values, its number formats, its help file and its message box.
// A library keeps one frame for as long as it is loaded
// (LibraryFrame::of(Library::Rootvale)); every creation of its public class
// runs InitLibrary on it, and the dispatcher hands it to every window it
// makes. The components of the forms take what they need from it, and a form
// names only what is its own (layout codes, report code, its choices):
//
//   class Gy_Sample : public QDialog {
//   public:
//       explicit Gy_Sample(qorv::LibraryFrame& frame)
//           : lookups(frame, this),                              // connection, hand-over, build, row limit
//             header(frame, "Gy_Sample", this, {.enterLimit = 15}),   // formats, operator, title, clean-up
//             lines(frame, "Gy_SampleGrid", this),               // the build's column formats
//             printer(frame, "Gy_Sample", this)                  // operator and company in the footer
//       {
//           lookups.serve(header);                               // F2 and "..." open the lookups
//       }
//       qorv::LookupService lookups;
//       qorv::HeaderBoxPanel header;
//       qorv::LayoutGrid lines;
//       qorv::ListPrinter printer;
//   };
//
// (tests/common/forms/frame/tst_sample_form.cpp is such a form.) Also from the
// frame: ShowColumnSettings(frame, grid, code), DY_Tybbyldy(frame), the option
// records' of(frame) (PrintProfile, LookupProfile, LookupContext,
// HeaderBoxOptions, GridLayoutOptions, ColumnSettingsOptions), frame.numbers(),
// frame.messageTitle(), frame.ShowMsg(...), frame.PressF1().
//
// The frame itself:
//
//   qorv::LibraryFrame& frame = qorv::LibraryFrame::of(qorv::Library::Rootvale);
//   QString error;
//   if (!frame.InitLibrary(&error)) return nullptr;            // the creation fails with `error`
//   const int period = frame.login().Period;
//   qorv::Connection& conn = frame.connection();               // the current connection
//   std::shared_ptr<qorv::Connection> mine = frame.sharedConnection();   // a window keeps its own
//   if (frame.CheckFunctionRight("Gy_Department_Edit", frame.login().OperatorCode, 1, true, true)) ...
//   frame.ShowMsg("保存成功!", qorv::kMsgOk, qorv::kIconInformation);
//
// Each start-up opens a NEW connection object and makes it the frame's current
// one; a window that took sharedConnection() earlier keeps using its own, so a
// later opening of another function never closes a connection under an open
// window (its recordsets and transactions stay valid). The components above
// keep the connection that was current when they were made.
//
// Keepdesk keeps no login record: its frame (LibraryFrame::of(Library::
// Keepdesk)) is never started up, its login values stay empty (no operator or
// company in its prints), and it hands its own connection in with
// setConnection() where a component needs one.

#include "common/forms/frame/library_profile.h"
#include "common/documents/accountset/stock_options.h"
#include "common/forms/frame/number_formats.h"
#include "common/forms/frame/hand_over.h"

#include <QDate>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>

namespace qorv {

class Connection;

// What KF_SP_Xthelp gives a window for its next lookup: a query in the
// lookups' stored-query form, where "!#" stands for the condition value,
// and that value. The lookup binds the value; it never enters the text.
//
//   frame.QueryXtHelp("KF_Area", "czybm", frame.login().OperatorCode).applyTo(frame.handOver());
struct XtHelpQuery
{
    QString query;
    QString condition;
    bool isEmpty() const { return query.trimmed().isEmpty(); }
    // Hands the query to the next lookup (used once, then emptied by it).
    void applyTo(HandOver& handOver) const
    {
        handOver.queryOverride = query;
        handOver.condition = condition;
    }
};

// The login record of a library, filled by InitLibrary and LoadAccOptions. Its number formats
// (NumberFormats' digits and decimals of amounts, quantities and unit prices) are all 0 until
// the account set's options are loaded.
struct LoginContext : NumberFormats
{
    LoginContext() : NumberFormats {0, 0, 0, 0, 0, 0} { }

    QString RoleCode;
    QString OperatorName;
    QString OperatorCode;
    QString AccountSetCode;
    QString CompanyName;
    QDate LoginDate;
    int AccYear = 0;
    QString ServerName;
    int Period = 0;

    int RecCountOption = 0;
    int AssiUnitOn = 0;
    QString BaseCurrencyCode;
    QString BaseCurrencyName;
    int InvoicedOrdersOnly = 0;
};

class LibraryFrame
{
public:
    explicit LibraryFrame(const LibraryProfile& profile);
    ~LibraryFrame();
    LibraryFrame(const LibraryFrame&) = delete;
    LibraryFrame& operator=(const LibraryFrame&) = delete;

    // The library-wide frame of a library (made at first use).
    static LibraryFrame& of(Library library);

    const LibraryProfile& profile() const { return profile_; }
    LoginContext& login() { return login_; }
    const LoginContext& login() const { return login_; }
    HandOver& handOver() { return handOver_; }
    // The bill code a document form of the library sets before its lookups, which a query
    // dialog's lookup may be narrowed by ("billcode"); empty while no form has set one.
    QString HelpBillCode;
    // The warehouse options (LoadStockOptions); all 0 in a library that does
    // not load them.
    StockOptions& stockOptions() { return stockOptions_; }
    const StockOptions& stockOptions() const { return stockOptions_; }

    // The start-up: login values from the per-user settings, a new connection
    // to the account set (as the operator where the shell's login holds his
    // own server login, platform/db/held_login.h; started by itself on a
    // workstation whose installation file withholds the suite's login, as
    // the operator of the login values with the password he is asked for
    // (OwnLoginPrompt; refused: no connection); else as QorvDB with the
    // installation's password), the
    // operator, his label and his role from the login's session row (found by
    // the token XtSession of the login values, on this workstation), the
    // current period and the options. False with `error` set when it fails
    // (a missing or unknown session refuses the start with its message); the
    // fields read before the failure keep their new values, the operator and
    // role stay empty until the session is found. Shows nothing.
    bool InitLibrary(QString* error = nullptr);
    // The options part of the start-up; throws DbError.
    void LoadAccOptions();

    bool isConnected() const;
    // The current connection; throws DbError when there is none.
    Connection& connection();
    // The current connection, shared: a window keeps it open for itself.
    std::shared_ptr<Connection> sharedConnection() const { return connection_; }
    // Uses an open connection (tests, programs with a start-up of their own).
    void setConnection(std::shared_ptr<Connection> connection) { connection_ = std::move(connection); }

    // --- What the components take from the frame ---------------------------
    // The login's digits and decimals of amounts, quantities and prices.
    NumberFormats numbers() const { return NumberFormats::of(login_); }
    // Caption of every message box of the library.
    const QString& messageTitle() const { return profile_.messageTitle; }

    // The library's help file: the one set here, else its profile's file in
    // the program folder; empty for a library without one.
    QString helpFile() const;
    // The help key (F1, "帮助"): opens the help file; false when there is none.
    bool PressF1() const;

    // The library's own lookup window, opened for a box or cell whose lookup
    // kind is 2 (the work-order query of the warehouse and business
    // libraries): given the typed text and the hand-over values, it writes the
    // chosen code and name into the hand-over and returns true, or returns
    // false when nothing was chosen. Set once by the library; libraries
    // without one open nothing for kind 2.
    using OwnLookupWindow = std::function<bool(const QString& seed, HandOver& handOver)>;
    void setOwnLookupWindow(OwnLookupWindow window) { ownLookupWindow_ = std::move(window); }
    const OwnLookupWindow& ownLookupWindow() const { return ownLookupWindow_; }

    // 1 when the login's role holds the right `functionKey`, else 2. Throws DbError.
    int HasRoleRight(const QString& functionKey);

    // The rights check and usage log of this library (see function_rights.h),
    // on the current connection and the login's role.
    bool CheckFunctionRight(const QString& functionKey, const QString& operatorCode, int mode, bool entryFlag,
                            bool messageFlag = true);

    // The query the template's KF_SP_Xthelp gives for a lookup code, a column
    // name and a value (each trimmed); empty when it gives none. Throws DbError.
    XtHelpQuery QueryXtHelp(const QString& lookupCode, const QString& paramName, const QString& paramValue);

    // The library's message box: its title, buttons by kind (0 OK, 1 Yes/No,
    // 2 OK/Cancel), icon kind 0-4. Returns 1, 2, 6, 7, or 9 for other kinds
    // (nothing shown).
    int ShowMsg(const QString& prompt, int kind, int iconKind, QWidget* parent = nullptr) const;

    // The computer's name ("(未知)" when unknown) and the user's name in capitals.
    static QString LocalComputerName();
    static QString LocalUserName();

private:
    const LibraryProfile& profile_;
    LoginContext login_;
    HandOver handOver_;
    StockOptions stockOptions_;
    std::shared_ptr<Connection> connection_;
    OwnLookupWindow ownLookupWindow_;
};

// The help key: opens a help file with the desktop's handler. There is no
// compiled-help viewer here; when the file is missing or no handler takes it
// nothing happens and the result is false.
bool PressF1(const QString& helpFile);

}   // namespace qorv
