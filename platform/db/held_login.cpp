/*
 * Keeps one operator login as a property of the application object and opens connections with it.
 * The login is stored together with its connection text, and a lookup for a different text finds
 * nothing. Openers try the held login first and turn to the suite's login only where the
 * installation file still allows it.
 */
#include "platform/db/held_login.h"

#include "platform/db/install_settings.h"

#include <QCoreApplication>
#include <QStringList>
#include <QVariant>

namespace qorv {

namespace {

// Writer and readers meet only through this property name, so it must be the same in every copy of
// this code.
const char* const kProperty = "qorvHeldLogin";

}   // namespace

QString ownLoginPassword(const QString& typed)
{
    return typed.isEmpty() ? QStringLiteral("\x01qorv-empty-password") : typed;
}

void holdLogin(const HeldLogin& login)
{
    // Without an application object nothing is held. The order of the three texts matters:
    // heldLogin() reads them back by index.
    if (QCoreApplication* app = QCoreApplication::instance())
        app->setProperty(kProperty, QStringList {login.connectionText, login.user, login.password});
}

void dropHeldLogin()
{
    // Setting an invalid QVariant removes a dynamic property.
    if (QCoreApplication* app = QCoreApplication::instance())
        app->setProperty(kProperty, QVariant());
}

std::optional<HeldLogin> heldLogin(const QString& connectionText)
{
    const QCoreApplication* app = QCoreApplication::instance();
    if (!app)
        return std::nullopt;
    // A property never set or already dropped reads as an empty list, which the size test below
    // turns into "no login".
    const QStringList held = app->property(kProperty).toStringList();
    if (held.size() != 3 || held.at(0) != connectionText)
        return std::nullopt;
    return HeldLogin {held.at(0), held.at(1), held.at(2)};
}

Connection openHeldOrSuite(const QString& connectionText)
{
    const InstallSettings settings = InstallSettings::current();
    if (const std::optional<HeldLogin> held = heldLogin(connectionText))
        return Connection::open(connectionText, held->user, ownLoginPassword(held->password), settings);
    // A workstation whose file names only the lookup login has no shared login to fall back on.
    if (settings.suiteLoginWithheld())
        throw DbError(DbError::LoginRefused,
                      QStringLiteral("本工作站只能以操作员自己的登录连接帐套,请从系统登录窗口登录!"));
    return Connection::open(connectionText, InstallSettings::suiteUser(), settings.suitePassword, settings);
}

Connection openHeldElsewhere(const QString& heldFor, const QString& connectionText)
{
    const InstallSettings settings = InstallSettings::current();
    // The held login is looked up by heldFor but opens connectionText, for which openHeldOrSuite()
    // would normally find none.
    if (settings.suiteLoginWithheld()) {
        if (const std::optional<HeldLogin> held = heldLogin(heldFor))
            return Connection::open(connectionText, held->user, ownLoginPassword(held->password), settings);
    }
    return openHeldOrSuite(connectionText);
}

}   // namespace qorv
