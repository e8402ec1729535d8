#include "common/forms/print/print_profile.h"

#include "common/forms/frame/library_frame.h"
#include "platform/compat/text_routines.h"

namespace qorv {

QString PrintProfile::makerName() const
{
    switch (makerRule) {
    case MakerRule::Empty: return {};
    case MakerRule::AfterLastDot: return TextAfterLastDot(operatorName);
    case MakerRule::Whole: return operatorName;
    }
    return {};
}

PrintProfile PrintProfile::forLibrary(Library library)
{
    PrintProfile p;
    p.library = library;
    p.messageTitle = LibraryProfile::of(library).messageTitle;
    p.makerRule = MakerRule::AfterLastDot;
    p.billLibraryBuild = library != Library::Keepdesk;
    p.billSizeBlanks = library == Library::Buyvale || library == Library::Ordervale || library == Library::Millvale
        || library == Library::Ledgervale;
    switch (library) {
    case Library::Keepdesk:
        p.makerRule = MakerRule::Empty;
        p.editionText = QStringLiteral("【ERP/R8】");
        p.progressText = true;
        p.pageTotalPrefix = QStringLiteral("报表共");
        p.paperFallback = PaperFallback::NegativeOnly;
        p.saveFailedMessage = QStringLiteral("保存过程中出现异常,自动恢复保存前状态!");
        break;
    case Library::Ledgervale:
        p.editionText = QStringLiteral("【ERP/R8】");
        p.billStopsOnFailure = true;
        break;
    case Library::Ordervale:
        p.billStopsOnFailure = true;
        p.billTextsPrinterCheck = true;
        p.billTextsSizeBlanks = true;
        break;
    case Library::Millvale:
        p.billStopsOnFailure = true;
        p.billTextsPrinterCheck = true;
        p.billTextsSizeBlanks = true;
        break;
    case Library::Stockvale:
        p.sizeText = SizeTextRule::Page;
        p.helpContext = 1401003;
        p.billStopsOnFailure = false;
        p.billPaperNames.insert(2, QStringLiteral("Letter Small, 8tx 11 英寸"));
        break;
    case Library::Buyvale:
        p.sizeText = SizeTextRule::Page;
        p.setPageBarRange = false;
        p.pageTotalPrefix = QStringLiteral("报表共");
        p.helpContext = 1401003;
        p.billStopsOnFailure = true;
        break;
    case Library::Gatevale:
        p.makerRule = MakerRule::Whole;
        p.sizeText = SizeTextRule::Page;
        p.paperFallback = PaperFallback::None;
        p.helpContext = 1401003;
        break;
    case Library::Rootvale:
        p.sizeText = SizeTextRule::Page;
        p.orientationBlank = true;
        p.ctrlXCloses = true;
        p.billTextsPrinterCheck = true;
        p.billTextsSizeBlanks = true;
        break;
    }
    return p;
}

PrintProfile PrintProfile::of(const LibraryFrame& frame)
{
    PrintProfile p = forLibrary(frame.profile().library);
    p.operatorName = frame.login().OperatorName;
    p.companyName = frame.login().CompanyName;
    return p;
}

}   // namespace qorv
