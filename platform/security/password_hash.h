// Salted slow password hashes for logins and operators.
//
//   QString stored = qorv::hashPassword("secret");       // "$argon2id$v=19$m=...,t=...,p=1$..."
//   if (qorv::verifyPassword(stored, typed)) { ... }     // true only for a matching hash
//   if (!qorv::isPasswordHash(column)) { /* an older stored form: compare it the old way */ }
//
// Hashes are argon2id with libsodium's interactive limits; every call of
// hashPassword draws a fresh salt, so two hashes of one password differ.
#pragma once

#include <QString>

namespace qorv {

// Hashes a password (UTF-8 of the text). Throws std::runtime_error only when the
// machine cannot spare the memory the hash needs.
QString hashPassword(const QString& password);

// True when `stored` is a hash made by hashPassword and `candidate` matches it.
// Any other stored form (empty, an old digest) gives false.
bool verifyPassword(const QString& stored, const QString& candidate);

// As verifyPassword, but a pair found matching is remembered for the life of the
// process, so verifying it again costs no slow hash: the suite's own login is verified
// each time a connection opens. What is remembered is a digest of the candidate keyed
// with a secret drawn at the process's start, never the text; a changed stored hash is
// verified afresh.
bool verifyPasswordRemembered(const QString& stored, const QString& candidate);

// True when `stored` looks like a hash made by hashPassword (as opposed to an
// older stored form such as the numeric digest).
bool isPasswordHash(const QString& stored);

}   // namespace qorv
