#pragma once

// Keepdesk's way into the rights console of an account set (the main
// window's "用户"): opens the account set with the session's server login and
// shows the console without making it modal. A console already open is
// closed first, so the console always shows the account set chosen last.
// On a server that keeps each operator's own login, the operators of the
// account set that have none get one, without a password, as the console opens.

#include <QString>

class QWidget;

namespace qorv::keepdesk {

// The console, or null when the account set could not be opened (the
// connection failure has been shown).
QWidget* openRightsConsole(QWidget* parent, const QString& database);

}   // namespace qorv::keepdesk
