#pragma once

// What a base-data window states of its master-data form before its table and
// columns: what it is known by (its form key, which is also its layout, text group and report
// code unless it says otherwise; the title of its printed list; the right its changes need) and
// the messages of a record refused (a code or a name another record has, a record others refer
// to, a delete that failed). A window then sets only its table, its columns and its own options.
//
//   MasterDataSettings s = baseDataSettings({"Gy_Person", "职 员 设 置", "Gy_Person_Edit"},
//                                           {"职员编号重复!", "职员名称重复!", "此职员已被使用,不能删除!",
//                                            "系统出现异常,此职员不能被删除!"});

#include "common/forms/masterdata/master_data_form.h"

namespace qorv {

struct BaseDataIdentity
{
    const char* formKey = "";
    const char* reportTitle = "";
    const char* editRight = "";
};

// An empty text leaves the form's (no name message: names may repeat). Most windows refuse the
// delete of a record in use with the words of a code.
struct RecordRefusals
{
    const char* codeTaken = "";
    const char* nameTaken = "";
    const char* inUse = "该编码已被使用,不能删除!";
    const char* deleteFailed = "系统出现异常,该编码不能被删除!";
};

// `from` with the identity and the refusals set (the print parameter windows start from
// parameterSettings()).
MasterDataSettings baseDataSettings(const BaseDataIdentity& identity, const RecordRefusals& refusals,
                                    MasterDataSettings from = {});

}   // namespace qorv
