/*
 * Draws random tokens and passwords from libsodium and computes the digest of a secret with Qt,
 * which needs no libsodium set-up.
 */
#include "platform/security/random_secret.h"

#include <QByteArray>
#include <QCryptographicHash>

#include <sodium.h>

#include <stdexcept>

namespace qorv {

namespace {

void ensureSodium()
{
    // sodium_init may be called again and again; it is cheap after the first call.
    if (sodium_init() < 0)
        throw std::runtime_error("libsodium could not be initialised");
}

}   // namespace

QString randomSecret(int bytes)
{
    ensureSodium();
    // A negative count is treated as zero and gives an empty text.
    QByteArray buffer(qMax(bytes, 0), Qt::Uninitialized);
    randombytes_buf(buffer.data(), static_cast<size_t>(buffer.size()));
    return QString::fromLatin1(buffer.toHex());
}

QString randomPassword(int length)
{
    ensureSodium();
    static const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    // sizeof counts the closing zero of the literal, which must not be drawn: 63 - 1 = 62.
    const uint32_t kinds = sizeof(alphabet) - 1;
    QString out;
    out.reserve(qMax(length, 0));
    for (int i = 0; i < length; ++i)
        out += QLatin1Char(alphabet[randombytes_uniform(kinds)]);
    return out;
}

QString secretDigest(const QString& secret)
{
    return QString::fromLatin1(QCryptographicHash::hash(secret.toUtf8(), QCryptographicHash::Sha256).toHex());
}

}   // namespace qorv
