#include "platform/compat/codepage.h"

#include <QStringDecoder>
#include <QStringEncoder>
#include <QtGlobal>

#include <array>
#include <memory>

namespace qorv {

namespace {

// The code page as the platform's converter names it (Windows' variant of
// GBK: single byte 0x80 is the euro sign).
constexpr const char* kCodePage = "GBK";
constexpr int kUnmapped = 63;

using CodeTable = std::array<qint16, 65536>;

// Codes of every UTF-16 unit, made once by encoding each unit alone.
std::unique_ptr<CodeTable> buildTable()
{
    auto table = std::make_unique<CodeTable>();
    table->fill(kUnmapped);
    QStringEncoder encoder(kCodePage, QStringConverter::Flag::Stateless);
    if (!encoder.isValid()) {
        // Qt without ICU knows only the UTF encodings: every other character
        // would read as "?", so say so loudly.
        qCritical("Code page 936 is not available: non-ASCII character codes will all be 63");
        return table;
    }
    for (int u = 0; u < 0x80; ++u)
        (*table)[u] = static_cast<qint16>(u);
    for (int u = 0x80; u < 65536; ++u) {
        if (u >= 0xD800 && u <= 0xDFFF)
            continue;   // a surrogate half alone is no character
        const QChar c(static_cast<char16_t>(u));
        const QByteArray bytes = encoder.encode(QStringView(&c, 1));
        if (bytes.size() == 1) {
            // A "?" written for another character means the code page lacks it.
            const auto b = static_cast<quint8>(bytes[0]);
            (*table)[u] = b == '?' ? kUnmapped : b;
        } else if (bytes.size() == 2) {
            const auto lead = static_cast<quint8>(bytes[0]);
            const auto trail = static_cast<quint8>(bytes[1]);
            (*table)[u] = static_cast<qint16>(static_cast<quint16>(lead << 8 | trail));
        }
        // An empty result (an invisible character the converter drops) stays
        // unmapped.
    }
    return table;
}

const CodeTable& codeTable()
{
    static const std::unique_ptr<CodeTable> table = buildTable();
    return *table;
}

}   // namespace

int ansiCode(QChar c)
{
    if (c.unicode() < 0x80)
        return c.unicode();
    return codeTable()[c.unicode()];
}

QString Chr(int code)
{
    if (code < -32768 || code > 65535)
        return QString();
    if (code < 0)
        code += 65536;
    if (code < 0x80)
        return QString(QChar(static_cast<char16_t>(code)));
    QByteArray bytes;
    if (code <= 0xFF) {
        bytes.append(static_cast<char>(code));
    } else {
        bytes.append(static_cast<char>(code >> 8));
        bytes.append(static_cast<char>(code & 0xFF));
    }
    QStringDecoder decoder(kCodePage);
    const QString text = decoder.decode(bytes);
    if (decoder.hasError() || text.size() != 1 || text.front() == QChar::ReplacementCharacter)
        return QString();
    return text;
}

QByteArray toAnsi(const QString& text)
{
    QStringEncoder encoder(kCodePage);
    return encoder.encode(text);
}

QString fromAnsi(const QByteArray& bytes)
{
    QStringDecoder decoder(kCodePage);
    return decoder.decode(bytes);
}

}   // namespace qorv
