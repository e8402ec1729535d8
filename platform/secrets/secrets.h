#pragma once

// Per-user secrets (the remembered server password) kept in the desktop's
// secret store (Secret Service, KWallet, the Windows credential store) under
// the service "qorvERP". Where no secret store is available nothing is
// remembered: a secret is never written anywhere in clear text.
//
//   if (!qorv::rememberSecret("ServerPassword", password))
//       ;  // not remembered: the user types it next time
//   const QString password = qorv::recallSecret("ServerPassword").value_or(defaultPassword);

#include <QString>

#include <optional>

namespace qorv {

// Stores the secret under the key. False when it could not be stored.
bool rememberSecret(const QString& key, const QString& value);

// The secret stored under the key; nothing when none is stored or no secret
// store is available.
std::optional<QString> recallSecret(const QString& key);

// Removes the secret stored under the key. False when it could not be removed
// (also when no secret store is available).
bool forgetSecret(const QString& key);

}   // namespace qorv
