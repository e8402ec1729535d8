#pragma once
// The SCRAM-SHA-256 verifier of a password (RFC 5802, RFC 7677), in the form
// PostgreSQL stores and accepts in place of a password:
//
//   SCRAM-SHA-256$<iterations>:<salt, Base64>$<StoredKey, Base64>:<ServerKey, Base64>
//
// The administration sends this text instead of the password itself, so the
// password never travels in a statement and never shows in the server's
// session list or log:
//
//   conn.exec("ALTER ROLE clerk PASSWORD '" + qorv::scramSha256Verifier(pw) + "'");
//
// The password is prepared with SASLprep (RFC 4013) as the server and libpq
// prepare it when a client logs in; a password that SASLprep refuses is used
// as its UTF-8 bytes, as they do.

#include <QByteArray>
#include <QString>

namespace qorv {

// The verifier with a fresh random 16-byte salt and 4096 iterations.
QString scramSha256Verifier(const QString& password);
// The same with a given salt and iteration count (tests compare with the
// server's own verifier of a known salt).
QString scramSha256Verifier(const QString& password, const QByteArray& salt, int iterations = 4096);

// The password as SCRAM hashes it: SASLprep's result, or the UTF-8 bytes when
// SASLprep refuses the text (prohibited or unassigned characters, bad
// bidirectional text, nothing left after mapping).
QByteArray saslPrepared(const QString& password);

}   // namespace qorv
