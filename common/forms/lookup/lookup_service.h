#pragma once
// Lookups: the dispatcher every library's boxes and cells open their lookup
// through, and the code lookup window XT_TybmczFrm.
//
// A form makes its lookups from the library's frame and lets them serve its
// header boxes:
//
//   qorv::LookupService lookups(frame, form);     // connection, hand-over, build, row limit, formats
//   lookups.serve(header);                        // F2 and "..." of the boxes open their lookups
//   const qorv::LookupResult r = lookups.show(0, "KF_Material", cellText);   // a lookup of its own
//   if (r.chosen()) { grid.setTextMatrix(row, col, r.code); }
//
// ShowHelpForm(kind, helpCode, initialText) does the same and leaves the
// result in the HandOver (code, name, extra) as the forms always read it.
// Each opening works on its own copy of what it was handed, so a lookup
// opened while another is open cannot change the first one's help code,
// text or query; the HandOver's results are written when a window closes.

#include "common/forms/controls/xt_calendar.h"
#include "common/forms/frame/library_frame.h"
#include "common/forms/frame/library_profile.h"
#include "common/forms/layout/text_layout.h"
#include "common/forms/frame/hand_over.h"
#include "common/forms/lookup/lookup_grid_layout.h"

#include <QDate>
#include <QDialog>
#include <QSize>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolBar;
class QAction;

namespace qorv {

class Connection;
class Grid;
class HeaderBoxPanel;
class RecordSet;

// What differs between the libraries' builds of the lookups.
struct LookupProfile
{
    QString messageTitle;          // caption of the library's message boxes
    bool buttons = true;           // "确定", "取消", "下一个"
    bool toolbar = false;          // "qd" "bj" "cx" "sx" "tc"
    bool showAllBox = false;       // "显示所有组合"
    bool blurBox = true;           // "模糊定位"
    bool headerSorts = true;       // a header click sorts (else only makes the column current)
    bool applyOverride = true;     // queryOverride is used (always emptied)
    bool materialExtra = false;    // "007" column for "KF_MaterialHelpEndQu"
    bool namePrefixOnly = false;   // names match only as prefixes
    QString prompt = QStringLiteral("请输入编码或名称:");
    QString loadError = QStringLiteral("此字段编码参照调入时出现错误!");
    QString comboBlank = QStringLiteral(" ");         // first item of a list with blankFirst 1
    QString conditionMarker = QStringLiteral("!#");   // marker of the condition value in a stored query
    bool hasCalendar = true;                          // without: kind 1 raises an error
    bool quietErrors = false;                         // errors while a window opens end the call quietly
    CalendarOptions calendar = CalendarOptions::forBuild(CalendarBuild::BaseData);
    QString helpFile;                       // the library's help file (F1)
    QSize clientTwips {8415, 9015};         // the window's client area
    bool missingKeyColumnIsFirst = false;   // a code or name key without a column: column 0

    // The build of a library; message title and help file from its LibraryProfile.
    static LookupProfile forLibrary(Library library);
    // The build of the frame's library with the frame's help file.
    static LookupProfile of(const LibraryFrame& frame);
};

// Values of the login the lookups read.
struct LookupContext
{
    int rowLimit = 1000;     // RecCountOption: rows listed until "全部显示"
    NumberFormats numbers;   // decimals of amount, quantity and price columns
    QDate loginDate = QDate::currentDate();
    QString operatorCode;   // bound in place of "$" in a stored query

    // The frame's login values.
    static LookupContext of(const LibraryFrame& frame);
};

// What one opening was handed.
struct LookupRequest
{
    QString helpCode;
    QString seed;            // the text typed so far
    QString condition;       // the "!#" value
    QString queryOverride;   // replaces the definition's query when not blank
    // A list of the window's own in place of the definition's query (a customer's goods): run
    // as it is, without a row limit, the seed playing no part in it; the definition gives the
    // layout, the columns handed back and the caption. Its columns fill the grid by position.
    std::optional<BoundQuery> fixedQuery;
    // The key of a mark column: the window then picks several rows. A click on a row's mark cell
    // marks it ("√") or clears it, a double click picks nothing, and "确定" hands back every
    // marked row (none marked: "请选择!" and the window stays open); every fill clears the marks.
    QString markColumn;
    // Whether "cx" narrows the list to the rows holding the typed words; without it "cx" reads
    // the list again whatever is typed (the staff checklist).
    bool queryNarrows = true;
};

struct LookupResult
{
    QString code;
    QString name;
    QString extra;
    bool extraSet = false;   // extra was written (the material lookup only)
    // With a mark column: the names of the marked rows in grid order; code is the last one's
    // code and name the names joined by "/".
    QStringList names {};
    bool chosen() const { return !code.isEmpty(); }
};

// The code lookup window ("通用编码参照表" until its definition names it).
class XT_TybmczFrm : public QDialog
{
    Q_OBJECT
public:
    XT_TybmczFrm(Connection& conn, const LookupProfile& profile, const LookupContext& context,
                 const LookupRequest& request, QWidget* parent = nullptr);
    ~XT_TybmczFrm() override;

    // Reads the definition and the layout and fills the list. False (with
    // the reason) on any error: the caller shows the load error.
    bool load(QString* why = nullptr);
    // Fills the list from the current query (the row limit unless "全部显示").
    void FillLookupGrid();
    // Places the cursor on the first row from `startRow` whose code, name or
    // pinyin initials match the search text; false when none does.
    bool LocateRow(int startRow);
    // Hands back the current row (nothing on a header row) and closes.
    void ChooseRow();
    // Empties the result and closes.
    void cancel();
    // Writes the column places and widths back (done on every close after a good load).
    void saveColumns();
    // Sets every column of the layout back to its default width, in the grid and in xt_grid;
    // on a failure nothing is kept and the user is told.
    void restoreWidths();
    // The "cx" query: the list refilled with the rows whose code or name holds every word of
    // the search text (without regard to case), the words bound as values.
    void narrowBySearchText();

    const LookupResult& result() const { return m_result; }
    const LookupLayout& layout() const { return m_layout; }

    QLabel* Label1() const { return m_label; }
    QLineEdit* CodeText() const { return m_codeText; }
    QCheckBox* Chk_Blur() const { return m_blur; }
    QCheckBox* Chk_All() const { return m_all; }
    QPushButton* Command1() const { return m_ok; }
    QPushButton* Command2() const { return m_cancel; }
    QPushButton* Command5() const { return m_next; }
    Grid* CzxsGrid() const { return m_grid; }
    QToolBar* Toolbar1() const { return m_toolbar; }
    QAction* toolbarAction(const QString& key) const;

protected:
    void showEvent(QShowEvent* event) override;
    // Escape is no cancel key here: the window closes by its keys and its close box only.
    void keyPressEvent(QKeyEvent* event) override;
    // Fixes the window at a client area of `twips`, or at what its controls need where more.
    void setFixedWindowSize(const QSize& twips);

private:
    void onToolbar(const QString& key);
    void onGridClick();
    // Hands back the marked rows and closes; none marked: the message, the window stays open.
    void chooseMarkedRows();
    // Refills the list without painting in between; a failed fill shows the load error.
    void refillShowingLoadError();
    void putRecords(const RecordSet& rs);
    // The column of the definition's code or name key.
    int keyColumn(const QString& key) const;
    void putRecordsByPosition(const RecordSet& rs);
    BoundQuery listQuery(int rowLimit) const;

    Connection& m_conn;
    LookupProfile m_profile;
    LookupContext m_context;
    LookupRequest m_request;
    LookupResult m_result;
    LookupLayout m_layout;
    QString m_gridCode, m_codeField, m_nameField, m_baseQuery;
    bool m_showAll = false;
    bool m_timerDone = false;
    bool m_saved = false;
    bool m_loaded = false;
    QStringList m_narrowWords;   // the "cx" words in force

    QLabel* m_label;
    QLineEdit* m_codeText;
    QCheckBox* m_blur;
    QCheckBox* m_all;
    QPushButton* m_next;
    QPushButton* m_ok;
    QPushButton* m_cancel;
    Grid* m_grid;
    QToolBar* m_toolbar;
};

class LookupService
{
public:
    LookupService(Connection& conn, HandOver& handOver, LookupProfile profile, LookupContext context,
                  QWidget* parent = nullptr);
    // The lookups of a library's form: the frame's current connection (kept
    // open for the service's life), its hand-over values, its library's build
    // with its help file, its login's row limit, number formats and date, and
    // its own window for kind 2. Throws DbError when the frame has no
    // connection.
    explicit LookupService(LibraryFrame& frame, QWidget* parent = nullptr);

    // Opens the lookup of `kind`: 0 the code lookup on definition `helpCode`
    // (trimmed), 1 the calendar (the result's code is "yyyy-mm-dd"), 2 the
    // library's own window (the hook below; nothing without one), any other
    // kind nothing. The HandOver's seed takes `seed`, its code, name (and for
    // the material lookup extra) take the result; condition and queryOverride
    // are taken from it, and queryOverride is emptied.
    LookupResult show(int kind, const QString& helpCode, const QString& seed);
    // The same, for forms that read the HandOver afterwards.
    void ShowHelpForm(int kind, const QString& helpCode, const QString& initialText)
    {
        show(kind, helpCode, initialText);
    }
    // The code lookup on `helpCode` picking several rows by the mark column `markKey` (see
    // LookupRequest::markColumn); the HandOver as show() leaves it.
    LookupResult showMarked(const QString& helpCode, const QString& seed, const QString& markKey);

    // Makes the panel's boxes open their lookups here (F2, the lookup
    // button): kind, help code and trimmed text of the box; the chosen code
    // and name go into the box. The service must outlive the panel's use.
    void serve(HeaderBoxPanel& panel);

    // The library's own window for kind 2 (the work-order query of the
    // warehouse and business libraries).
    using OwnWindow = std::function<LookupResult(const QString& seed, HandOver& handOver)>;
    void setOwnWindow(OwnWindow window) { m_ownWindow = std::move(window); }

    // While set, a handed query override is dropped instead of used (the
    // warehouse library's work-order dialog).
    void setIgnoreOverride(bool on) { m_ignoreOverride = on; }

    const LookupProfile& profile() const { return m_profile; }
    const LookupContext& context() const { return m_context; }
    Connection& connection() const { return m_conn; }
    HandOver& handOver() const { return m_handOver; }
    QWidget* parentWidget() const { return m_parent; }

private:
    // The request of a code lookup from the HandOver (its query override used once).
    LookupRequest codeRequest(const QString& helpCode, const QString& seed);
    LookupResult codeLookup(const LookupRequest& request);

    std::shared_ptr<Connection> m_keptConnection;   // the frame's connection, kept open
    Connection& m_conn;
    HandOver& m_handOver;
    LookupProfile m_profile;
    LookupContext m_context;
    QWidget* m_parent;
    OwnWindow m_ownWindow;
    bool m_ignoreOverride = false;
};

}   // namespace qorv
