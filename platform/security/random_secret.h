// Random secrets drawn from the operating system's generator, and the digest
// under which a secret of that kind is stored.
//
//   const QString token = qorv::randomSecret(32);        // 64 hex digits, 256 random bits
//   const QString stored = qorv::secretDigest(token);    // SHA-256 of the text, 64 hex digits
//   const QString password = qorv::randomPassword(24);   // letters and digits only
//
// A random token carries enough entropy of its own, so a fast digest stores it
// safely; passwords people choose go through hashPassword (password_hash.h).
#pragma once

#include <QString>

namespace qorv {

// `bytes` random bytes as lower-case hex digits (two per byte).
QString randomSecret(int bytes);

// `length` random letters and digits (62 kinds, drawn without bias): a text
// that any settings file or connection option takes as it is.
QString randomPassword(int length);

// The SHA-256 digest of the text's UTF-8, as lower-case hex digits.
QString secretDigest(const QString& secret);

}   // namespace qorv
