#pragma once

#include "common/forms/frame/library_profile.h"

#include <QHash>
#include <QString>
#include <functional>

// The few things in which the print routines of the suite's programs differ
// (Keepdesk and the section libraries carry the same grid print, document
// print, page setup, preview and print options): one record per program,
// handed to every print routine. A library's forms take theirs from the
// library's frame (PrintProfile::of(frame)), which also fills in the login's
// operator and company for the footer.
namespace qorv {

class LibraryFrame;

// Who is named after "制表:" in a grid print's footer.
enum class MakerRule { Empty, AfterLastDot, Whole };

// What the status bar shows for a paper code without a name (outside 1..68):
// the paper's portrait height and width, or the page's height and width in
// the current orientation.
enum class SizeTextRule { Paper, Page };

// What loading a page setup does with a stored paper code of 0, a negative
// one or none: the libraries take 9 (A4) for all three and repair the
// report's stored row; Keepdesk takes 9 for a negative code only and keeps
// 0; Gatevale passes the code on unchanged.
enum class PaperFallback { ZeroOrLessRepair, NegativeOnly, None };

struct PrintProfile
{
    Library library = Library::Keepdesk;
    // Caption of the message boxes (the library's).
    QString messageTitle;

    // Footer texts of the grid print.
    MakerRule makerRule = MakerRule::Empty;
    QString operatorName;   // the login's operator label (empty in Keepdesk)
    QString companyName;    // the login's company (empty in Keepdesk)
    QString editionText;    // "【ERP/R8】" in Keepdesk and Ledgervale

    // Status bar of the preview.
    SizeTextRule sizeText = SizeTextRule::Paper;
    bool orientationBlank = false;   // "输出方向: 横向" with a blank (Rootvale)

    // Progress texts of the grid print ("正在输出打印信息...第p页"), Keepdesk
    // only; an empty text when the document is complete.
    bool progressText = false;
    std::function<void(const QString&)> statusHook;

    // Preview window.
    bool setPageBarRange = true;   // Buyvale leaves the page bar's range unset
    bool ctrlXCloses = false;      // Rootvale closes its preview on Ctrl+X

    // Print options dialog: "共" or "报表共" before the page total.
    QString pageTotalPrefix = QStringLiteral("共");

    // Page setup.
    PaperFallback paperFallback = PaperFallback::ZeroOrLessRepair;
    QString saveFailedMessage = QStringLiteral("保存过程中出现未知错误,程序自动恢复保存前状态!");
    int helpContext = 0;

    // Document print: a failing step ends the print (true) or is skipped.
    bool billStopsOnFailure = false;
    // Document print of the libraries (against Keepdesk's): a check for an
    // installed printer first, the preview caption "报表预览_" + report name,
    // the title on every page (not on the first only), each header value 100
    // twips right of its stored place, check-box columns printed as "√" or a
    // blank.
    bool billLibraryBuild = false;
    // Status bar of the document print: a size without a paper name written
    // with the place of the sign before each number.
    bool billSizeBlanks = false;
    // Status bar of the document print: the names it gives paper codes
    // otherwise than the paper list does (Stockvale's list writes code 2 its
    // own way).
    QHash<int, QString> billPaperNames;
    // Header-field print: check for an installed printer before anything else.
    bool billTextsPrinterCheck = false;
    // Status bar of the header-field print: numbers with a leading blank.
    bool billTextsSizeBlanks = false;

    // The maker text after "制表:".
    QString makerName() const;

    // The build of a library, its message title from its LibraryProfile;
    // operator and company empty.
    static PrintProfile forLibrary(Library library);
    // The build of the frame's library with the frame's login operator and
    // company.
    static PrintProfile of(const LibraryFrame& frame);
};

}   // namespace qorv
