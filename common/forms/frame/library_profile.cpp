/*
 * Holds the table of what differs between the eight programs: texts, icons, start-up switches and
 * customer-file settings. makeProfiles starts each record from base, which fills in the shared
 * wording, and then overwrites just the fields where that program departs from it or from the
 * header's defaults. The finished array is built once and read by position, so its order is tied
 * to the Library enumeration. Nothing changes it afterwards, which lets a frame keep a plain
 * reference to its profile.
 */
#include "common/forms/frame/library_profile.h"

#include "platform/dialogs/dialogs.h"

#include <array>

namespace qorv {

namespace {

// The literals hold Chinese text as narrow strings, hence fromUtf8. Fields not set here keep the
// initial values from the header, such as refusalIcon 4 and customerListKeys 17, so a change to a
// default reaches every program that does not set that field itself.
LibraryProfile base(Library library, const char* name, const char* title, const char* systemName)
{
    LibraryProfile p;
    p.library = library;
    p.name = QString::fromUtf8(name);
    p.messageTitle = QString::fromUtf8(title);
    p.systemName = QString::fromUtf8(systemName);
    // The texts of the five-argument builds; three blanks after the "!".
    p.refusalText = QStringLiteral("没有权限,请与管理员联系!   ");
    p.errorText = QStringLiteral("语法错误,没有权限,请与管理员联系!   ");
    p.notFinishedText = QStringLiteral("此项系统功能有待完善!");
    p.waitNotFinishedText = QStringLiteral("此功能模块需要完善!");
    p.restoreFailedText = QStringLiteral("恢复过程中出现异常,自动恢复保存前状态!");
    return p;
}

std::array<LibraryProfile, 8> makeProfiles()
{
    LibraryProfile rootvale = base(Library::Rootvale, "Rootvale", "公共资料系统", "基础数据");
    rootvale.refusalText = QStringLiteral("没有此功能的操作权限,请与管理员联系!   ");
    // Copies the text assigned just above, so it has to stay after it; otherwise the shared
    // refusal wording from base would be copied instead.
    rootvale.errorText = rootvale.refusalText;
    rootvale.helpFile = QStringLiteral("jcsjxt.chm");
    rootvale.readsBaseCurrency = true;
    rootvale.assiUnit = AssiUnitRule::TrimmedFlag;
    rootvale.pictureErrors = PictureErrors::Silent;

    LibraryProfile ordervale = base(Library::Ordervale, "Ordervale", "业务管理", "业务管理");
    ordervale.readsInvoicedOrdersOnly = true;
    ordervale.operatorNameAfterLastDot = true;
    ordervale.customerEditRight = QStringLiteral("ywgl_Customer_Edit");
    ordervale.customerQueryByName = true;
    ordervale.customerListKeys = 19;
    ordervale.customerComboItems = false;

    LibraryProfile millvale = base(Library::Millvale, "Millvale", "生产管理", "生产管理");
    millvale.loadsMrpOptions = true;
    millvale.customerEditRight = QStringLiteral("scgl_Customer_Edit");

    LibraryProfile buyvale = base(Library::Buyvale, "Buyvale", "采购管理", "采购系统");
    buyvale.refusalIcon = 1;
    buyvale.notFinishedText = QStringLiteral("此功能有待完善!");
    buyvale.notFinishedIcon = 1;
    buyvale.waitNotFinishedText = QStringLiteral("此功能模块有待完善!");
    buyvale.readsBaseCurrency = true;
    buyvale.assiUnit = AssiUnitRule::UntrimmedRaw;
    // The other profiles keep the default flag Kfjzbz.
    buyvale.periodClosingFlag = QStringLiteral("CgJzbz");
    buyvale.periodRefocus = true;

    LibraryProfile stockvale = base(Library::Stockvale, "Stockvale", "仓库管理", "仓库系统");
    stockvale.notFinishedText = QStringLiteral("此功能有待完善!");
    stockvale.waitNotFinishedText = QStringLiteral("此功能模块有待完善!");
    stockvale.helpFile = QStringLiteral("ckxt.chm");
    stockvale.loadsStockOptions = true;
    stockvale.pictureErrors = PictureErrors::DescriptionFirst;

    LibraryProfile ledgervale = base(Library::Ledgervale, "Ledgervale", "财务管理", "财务管理");
    ledgervale.notFinishedText = QStringLiteral("此项功能有待完善!");
    ledgervale.readsInvoicedOrdersOnly = true;

    // The four-argument builds: the texts differ only in the blanks after "！".
    LibraryProfile gatevale = base(Library::Gatevale, "Gatevale", "系统管理", "用户管理");
    gatevale.refusalText = QStringLiteral("没有该功能的操作权限,请与管理员联系！ ");
    gatevale.errorText = QStringLiteral("没有该功能的操作权限,请与管理员联系！  ");
    // Set for Gatevale and Keepdesk, whose refusals appear even when the caller asks for no
    // message.
    gatevale.messageAlways = true;
    gatevale.notFinishedText = QStringLiteral("此功能需要等待完善!");
    gatevale.writesFinishRow = false;
    gatevale.restoreFailedText = QStringLiteral("恢复过程中出现异常,程序自动恢复保存前状态!");

    LibraryProfile keepdesk = base(Library::Keepdesk, "Keepdesk", "【ERP/R8】-系统管理", "用户管理");
    keepdesk.refusalText = QStringLiteral("您没有该功能的操作权限,请与管理员联系！ ");
    keepdesk.errorText = QStringLiteral("您没有该功能的操作权限,请与管理员联系！  ");
    keepdesk.messageAlways = true;
    keepdesk.roleFromOperatorArgument = true;
    keepdesk.trimRoleRightArguments = true;
    keepdesk.notFinishedText = QStringLiteral("此项系统功能需要等待完善!");
    keepdesk.helpFile = QStringLiteral("Keepdesk.chm");
    // With this set, plainTitle() gives "系统管理" for Keepdesk while messageTitle keeps its longer
    // caption. In the other programs it is empty and plainTitle() falls back to messageTitle.
    keepdesk.programTitle = QStringLiteral("系统管理");

    // In the order of the enumeration.
    return {rootvale, ordervale, millvale, buyvale, stockvale, ledgervale, gatevale, keepdesk};
}

}   // namespace

const std::array<LibraryProfile, 8>& LibraryProfile::all()
{
    // Built on the first call, which C++ makes safe across threads, and kept until the program
    // ends, so references handed out stay valid.
    static const std::array<LibraryProfile, 8> profiles = makeProfiles();
    return profiles;
}

// The enumerators count from 0, so Keepdesk reads element 7. A new library needs its record at the
// matching place in the list and a larger array size.
const LibraryProfile& LibraryProfile::of(Library library) { return all()[static_cast<size_t>(library)]; }

int ShowMsg(const LibraryProfile& profile, const QString& prompt, int kind, int iconKind, QWidget* parent)
{
    return qorv::ShowMsg(profile.messageTitle, prompt, kind, iconKind, parent);
}

}   // namespace qorv
