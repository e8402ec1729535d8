#pragma once

// `Keepdesk --restore-sample`: what a newcomer does in Keepdesk's windows to have the sample
// account set, done without them through the functions the windows call.
//
//  1. The administrator's login as the login window proposes it (the single-instance mark
//     taken first, the installation file's warnings told): on PostgreSQL without a remembered
//     password, and wherever the server refuses the proposed one, the server password is asked
//     on the terminal without echo (a line of the standard input when it is no terminal);
//     the login is remembered as the window remembers it.
//  2. 恢复 of sampleData.bak of the program folder as 编号 01, 套帐名称 示例, under the database
//     name and into the folder the restore window proposes.
//  3. 启用 of it (the question before it is not asked).
//  4. Deskhall's login window is to propose 01 at its next start, as after a login to it.
//
// Every message a window would show goes to the standard error in the window's text, the
// success of 恢复 and 启用 to the standard output. The status is 0 when the set is restored and
// enabled, 1 on any refusal or error.

namespace qorv::keepdesk {

int restoreSampleAccountSet();

}   // namespace qorv::keepdesk
