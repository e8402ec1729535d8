/*
 * Hashes and checks passwords with libsodium, and keeps a process-wide memory of pairs that
 * matched. verifyPasswordRemembered looks in that memory first and falls back to the slow
 * verifyPassword, recording only successes. Both verifying functions turn away texts that
 * isPasswordHash does not recognise before any hashing.
 */
#include "platform/security/password_hash.h"

#include <sodium.h>

#include <QByteArray>
#include <QHash>

#include <array>
#include <mutex>
#include <stdexcept>

namespace qorv {

namespace {

void ensureSodium()
{
    static std::once_flag once;
    // If the initialisation throws, call_once leaves the flag unset, so the next call tries again.
    std::call_once(once, [] {
        if (sodium_init() < 0)
            throw std::runtime_error("libsodium could not be initialised");
    });
}

// The matching pairs verified so far: stored hash -> keyed digest of the candidate.
class RememberedPairs
{
public:
    RememberedPairs() { randombytes_buf(key_.data(), key_.size()); }

    // key_ does not change after construction, so this needs no lock; the mutex guards pairs_
    // alone.
    QByteArray digestOf(const QString& candidate) const
    {
        const QByteArray utf8 = candidate.toUtf8();
        QByteArray out(crypto_generichash_BYTES, Qt::Uninitialized);
        crypto_generichash(reinterpret_cast<unsigned char*>(out.data()), size_t(out.size()),
                           reinterpret_cast<const unsigned char*>(utf8.constData()), size_t(utf8.size()), key_.data(),
                           key_.size());
        return out;
    }

    bool holds(const QString& stored, const QByteArray& digest)
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        const auto it = pairs_.constFind(stored);
        // sodium_memcmp compares a given number of bytes, so the sizes must agree first; its
        // running time does not show where the digests differ.
        return it != pairs_.constEnd() && it->size() == digest.size()
            && sodium_memcmp(it->constData(), digest.constData(), size_t(digest.size())) == 0;
    }

    void remember(const QString& stored, const QByteArray& digest)
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        // Each stored hash has one entry, and inserting again replaces its digest.
        pairs_.insert(stored, digest);
    }

private:
    std::array<unsigned char, crypto_generichash_KEYBYTES> key_ {};
    std::mutex mutex_;
    QHash<QString, QByteArray> pairs_;
};

RememberedPairs& rememberedPairs()
{
    // The constructor draws its key from libsodium, which must be initialised before the static
    // object is built.
    ensureSodium();
    static RememberedPairs pairs;
    return pairs;
}

}   // namespace

QString hashPassword(const QString& password)
{
    ensureSodium();
    const QByteArray utf8 = password.toUtf8();
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(out, utf8.constData(), static_cast<unsigned long long>(utf8.size()),
                          crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE)
        != 0)
        throw std::runtime_error("not enough memory to hash a password");
    // The text is zero-terminated and carries the salt and the cost limits, so verifying needs
    // nothing stored beside it.
    return QString::fromLatin1(out);
}

bool verifyPassword(const QString& stored, const QString& candidate)
{
    if (!isPasswordHash(stored))
        return false;
    ensureSodium();
    const QByteArray hash = stored.toLatin1();
    const QByteArray utf8 = candidate.toUtf8();
    return crypto_pwhash_str_verify(hash.constData(), utf8.constData(), static_cast<unsigned long long>(utf8.size()))
        == 0;
}

bool verifyPasswordRemembered(const QString& stored, const QString& candidate)
{
    if (!isPasswordHash(stored))
        return false;
    RememberedPairs& pairs = rememberedPairs();
    const QByteArray digest = pairs.digestOf(candidate);
    if (pairs.holds(stored, digest))
        return true;
    // The slow check runs without the lock. Two threads may both do it for the same pair and then
    // store the same digest. A wrong candidate is not recorded, so it costs the full hash each
    // time.
    if (!verifyPassword(stored, candidate))
        return false;
    pairs.remember(stored, digest);
    return true;
}

bool isPasswordHash(const QString& stored)
{
    // Only the prefix and the length are looked at; crypto_pwhash_STRBYTES counts the closing
    // zero, so the text must be shorter.
    return (stored.startsWith(QLatin1String("$argon2id$")) || stored.startsWith(QLatin1String("$argon2i$")))
        && stored.size() < static_cast<int>(crypto_pwhash_STRBYTES);
}

}   // namespace qorv
