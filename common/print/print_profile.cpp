/*
 * Holds what differs between builds when printing. forBuild starts from the defaults of
 * PrintProfile and overrides what one build needs. makerName later turns makerRule and
 * operatorName into the name to print. forBuild leaves operatorName alone, so the caller fills it
 * in before asking for the name.
 */
#include "common/print/print_profile.h"

#include "common/frame/text_routines.h"

namespace qorv {

// The rule is applied at each call, so a later change of operatorName shows in the next result.
QString PrintProfile::makerName() const
{
    switch (makerRule) {
    case MakerRule::Empty:
        return {};
    case MakerRule::AfterLastDot:
        return TextAfterLastDot(operatorName);
    case MakerRule::Whole:
        return operatorName;
    }
    // Reached only when makerRule holds a value outside the enumerators; the result is then empty,
    // as for MakerRule::Empty.
    return {};
}

PrintProfile PrintProfile::forBuild(PrintBuild build)
{
    PrintProfile p;
    p.build = build;
    // Set before the switch so that a case names a rule only when it departs from this one, as
    // Keepdesk and Gatevale do.
    p.makerRule = MakerRule::AfterLastDot;
    switch (build) {
    case PrintBuild::Keepdesk:
        p.messageTitle = QStringLiteral("【ERP/R8】-系统管理");
        p.makerRule = MakerRule::Empty;
        p.editionText = QStringLiteral("【ERP/R8】");
        p.progressText = true;
        p.pageTotalPrefix = QStringLiteral("报表共");
        p.paperFallback = PaperFallback::NegativeOnly;
        p.saveFailedMessage = QStringLiteral("保存过程中出现异常,自动恢复保存前状态!");
        break;
    case PrintBuild::Ledgervale:
        p.messageTitle = QStringLiteral("财务管理");
        p.editionText = QStringLiteral("【ERP/R8】");
        p.billStopsOnFailure = true;
        break;
    case PrintBuild::Ordervale:
        p.messageTitle = QStringLiteral("业务管理");
        p.billStopsOnFailure = true;
        p.billTextsPrinterCheck = true;
        p.billTextsSizeBlanks = true;
        break;
    case PrintBuild::Millvale:
        p.messageTitle = QStringLiteral("生产管理");
        p.billStopsOnFailure = true;
        p.billTextsPrinterCheck = true;
        p.billTextsSizeBlanks = true;
        break;
    case PrintBuild::Stockvale:
        p.messageTitle = QStringLiteral("仓库管理");
        p.sizeText = SizeTextRule::Page;
        p.helpContext = 1401003;
        p.billStopsOnFailure = false;
        break;
    case PrintBuild::Buyvale:
        p.messageTitle = QStringLiteral("采购管理");
        p.sizeText = SizeTextRule::Page;
        p.setPageBarRange = false;
        p.pageTotalPrefix = QStringLiteral("报表共");
        p.helpContext = 1401003;
        p.billStopsOnFailure = true;
        break;
    case PrintBuild::Gatevale:
        p.messageTitle = QStringLiteral("系统管理");
        p.makerRule = MakerRule::Whole;
        p.sizeText = SizeTextRule::Page;
        p.paperFallback = PaperFallback::None;
        p.helpContext = 1401003;
        break;
    case PrintBuild::Rootvale:
        p.messageTitle = QStringLiteral("公共资料系统");
        p.sizeText = SizeTextRule::Page;
        p.orientationBlank = true;
        p.ctrlXCloses = true;
        p.billTextsPrinterCheck = true;
        p.billTextsSizeBlanks = true;
        break;
    }
    // A build that matches no case arrives here with just build and makerRule set, and the member
    // defaults for everything else.
    return p;
}

} // namespace qorv
