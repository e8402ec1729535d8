#include "platform/admin/scram.h"

#include <QCryptographicHash>
#include <QList>
#include <QMessageAuthenticationCode>
#include <QRandomGenerator>

#include <algorithm>
#include <initializer_list>
#include <utility>
#include <vector>

namespace qorv {

namespace {

using Range = std::pair<char32_t, char32_t>;

bool inRanges(char32_t c, std::initializer_list<Range> ranges)
{
    return std::any_of(ranges.begin(), ranges.end(), [c](const Range& r) { return c >= r.first && c <= r.second; });
}

// Stringprep (RFC 3454) table C.1.2: spaces other than U+0020, mapped to it.
bool isNonAsciiSpace(char32_t c)
{
    return inRanges(
        c,
        {{0x00A0, 0x00A0}, {0x1680, 0x1680}, {0x2000, 0x200B}, {0x202F, 0x202F}, {0x205F, 0x205F}, {0x3000, 0x3000}});
}

// Table B.1: characters commonly mapped to nothing.
bool isMappedToNothing(char32_t c)
{
    return inRanges(c,
                    {{0x00AD, 0x00AD},
                     {0x034F, 0x034F},
                     {0x1806, 0x1806},
                     {0x180B, 0x180D},
                     {0x200B, 0x200D},
                     {0x2060, 0x2060},
                     {0xFE00, 0xFE0F},
                     {0xFEFF, 0xFEFF}});
}

// What SASLprep prohibits: tables C.1.2 and C.2.1 to C.9, and code points
// unassigned in Unicode 3.2 (table A.1).
bool isProhibited(char32_t c)
{
    if ((c & 0xFFFE) == 0xFFFE)
        return true;   // C.4: U+nFFFE and U+nFFFF of every plane
    if (inRanges(c,
                 {
                     {0x0000, 0x001F},    {0x007F, 0x00A0},     // C.2.1, C.2.2, C.1.2
                     {0x0340, 0x0341},                          // C.8
                     {0x06DD, 0x06DD},    {0x070F, 0x070F},     // C.2.2
                     {0x1680, 0x1680},                          // C.1.2
                     {0x180E, 0x180E},                          // C.2.2
                     {0x2000, 0x200F},                          // C.1.2, C.2.2, C.8
                     {0x2028, 0x202F},                          // C.2.2, C.8, C.1.2
                     {0x205F, 0x2063},    {0x206A, 0x206F},     // C.1.2, C.2.2, C.8
                     {0x2FF0, 0x2FFB},                          // C.7
                     {0x3000, 0x3000},                          // C.1.2
                     {0xD800, 0xF8FF},                          // C.5, C.3
                     {0xFDD0, 0xFDEF},                          // C.4
                     {0xFEFF, 0xFEFF},                          // C.2.2
                     {0xFFF9, 0xFFFD},                          // C.2.2, C.6
                     {0x1D173, 0x1D17A},                        // C.2.2
                     {0xE0001, 0xE0001},  {0xE0020, 0xE007F},   // C.9
                     {0xF0000, 0x10FFFF},                       // C.3
                 }))
        return true;
    const QChar::UnicodeVersion version = QChar::unicodeVersion(c);
    return version == QChar::Unicode_Unassigned || version > QChar::Unicode_3_2;
}

bool isRandAL(char32_t c)
{
    const QChar::Direction d = QChar::direction(c);
    return d == QChar::DirR || d == QChar::DirAL;
}

QByteArray pbkdf2Sha256(const QByteArray& password, const QByteArray& salt, int iterations)
{
    // One block of 32 bytes: the length of the key SCRAM-SHA-256 derives.
    QByteArray u = QMessageAuthenticationCode::hash(salt + QByteArray("\x00\x00\x00\x01", 4), password,
                                                    QCryptographicHash::Sha256);
    QByteArray out = u;
    for (int i = 1; i < iterations; ++i) {
        u = QMessageAuthenticationCode::hash(u, password, QCryptographicHash::Sha256);
        for (int k = 0; k < out.size(); ++k)
            out[k] = char(out.at(k) ^ u.at(k));
    }
    return out;
}

}   // namespace

QByteArray saslPrepared(const QString& password)
{
    const QByteArray raw = password.toUtf8();
    if (std::all_of(raw.begin(), raw.end(), [](char ch) { return uchar(ch) < 0x80; }))
        return raw;

    // 1. Map: other spaces to U+0020, the characters of table B.1 to nothing.
    std::vector<char32_t> mapped;
    for (const uint code : password.toUcs4()) {
        const char32_t c = code;
        if (isNonAsciiSpace(c))
            mapped.push_back(U' ');
        else if (!isMappedToNothing(c))
            mapped.push_back(c);
    }
    if (mapped.empty())
        return raw;

    // 2. Prohibit and 3. check bidirectional text. The server and libpq look at
    // the mapped characters (before normalisation); so does this, so that the
    // verifier always matches what a logging-in client computes.
    bool randAL = false;
    bool leftToRight = false;
    for (const char32_t c : mapped) {
        if (isProhibited(c))
            return raw;
        randAL = randAL || isRandAL(c);
        leftToRight = leftToRight || QChar::direction(c) == QChar::DirL;
    }
    if (randAL && (leftToRight || !isRandAL(mapped.front()) || !isRandAL(mapped.back())))
        return raw;

    // 4. Normalise: compatibility composition of Unicode 3.2.
    return QString::fromUcs4(mapped.data(), qsizetype(mapped.size()))
        .normalized(QString::NormalizationForm_KC, QChar::Unicode_3_2)
        .toUtf8();
}

QString scramSha256Verifier(const QString& password, const QByteArray& salt, int iterations)
{
    const QByteArray salted = pbkdf2Sha256(saslPrepared(password), salt, iterations);
    const QByteArray clientKey = QMessageAuthenticationCode::hash("Client Key", salted, QCryptographicHash::Sha256);
    const QByteArray storedKey = QCryptographicHash::hash(clientKey, QCryptographicHash::Sha256);
    const QByteArray serverKey = QMessageAuthenticationCode::hash("Server Key", salted, QCryptographicHash::Sha256);
    return QStringLiteral("SCRAM-SHA-256$%1:%2$%3:%4")
        .arg(iterations)
        .arg(QString::fromLatin1(salt.toBase64()), QString::fromLatin1(storedKey.toBase64()),
             QString::fromLatin1(serverKey.toBase64()));
}

QString scramSha256Verifier(const QString& password)
{
    QByteArray salt(16, '\0');
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(salt.data()), salt.size() / 4);
    return scramSha256Verifier(password, salt);
}

}   // namespace qorv
