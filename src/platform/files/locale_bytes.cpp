/*
 * Converts file names between bytes and text so that bytes outside valid UTF-8 survive the round
 * trip. Decoding passes valid runs to Qt and turns each stray byte into one escape unit; encoding
 * finds those units, restores their bytes and hands the text between them to QFile. Both
 * directions rely on the same escape range.
 */
#include "platform/files/locale_bytes.h"

#include <QFile>
#include <QStringDecoder>

namespace {
// Bytes below 0x80 are valid on their own, so escapes start at 0xDC80; byte 0xE9 becomes U+DCE9.
constexpr char16_t kEscapeBase = 0xDC00;
constexpr char16_t kFirstEscape = 0xDC80;
constexpr char16_t kLastEscape = 0xDCFF;

bool isContinuation(QByteArrayView bytes, qsizetype at, uchar low = 0x80, uchar high = 0xBF)
{
    // A sequence cut off by the end of the input counts as malformed.
    if (at >= bytes.size())
        return false;
    const auto byte = static_cast<uchar>(bytes[at]);
    return byte >= low && byte <= high;
}

// Length of the well-formed UTF-8 sequence that starts at `at`, or 0.
qsizetype sequenceLength(QByteArrayView bytes, qsizetype at)
{
    const auto lead = static_cast<uchar>(bytes[at]);
    if (lead < 0x80)
        return 1;
    // 0xC0 and 0xC1 could only begin overlong forms of ASCII, so they are refused.
    if (lead >= 0xC2 && lead <= 0xDF)
        return isContinuation(bytes, at + 1) ? 2 : 0;
    if (lead >= 0xE0 && lead <= 0xEF) {
        // A lower second byte after 0xE0 would be an overlong form.
        const uchar low = lead == 0xE0 ? 0xA0 : 0x80;
        const uchar high = lead == 0xED ? 0x9F : 0xBF; // no encoded surrogates
        return isContinuation(bytes, at + 1, low, high) && isContinuation(bytes, at + 2) ? 3 : 0;
    }
    if (lead >= 0xF0 && lead <= 0xF4) {
        const uchar low = lead == 0xF0 ? 0x90 : 0x80;
        // 0xF4 0x8F begins the last code points up to U+10FFFF.
        const uchar high = lead == 0xF4 ? 0x8F : 0xBF;
        return isContinuation(bytes, at + 1, low, high) && isContinuation(bytes, at + 2)
                       && isContinuation(bytes, at + 3)
                   ? 4
                   : 0;
    }
    return 0;
}

// Qt's plain decoding drops a byte-order mark at the start of every piece it is
// given; here the mark is text like any other.
QString decodeUtf8(QByteArrayView bytes)
{
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom);
    return decoder.decode(bytes);
}

QString decodeWithEscapes(QByteArrayView bytes)
{
    QString text;
    text.reserve(bytes.size());
    qsizetype runStart = 0;
    qsizetype at = 0;
    while (at < bytes.size()) {
        const qsizetype length = sequenceLength(bytes, at);
        if (length > 0) {
            at += length;
            continue;
        }
        text += decodeUtf8(bytes.sliced(runStart, at - runStart));
        text += QChar(char16_t(kEscapeBase + static_cast<uchar>(bytes[at])));
        // Skips just the stray byte, so a valid sequence right after it is still recognised.
        runStart = ++at;
    }
    text += decodeUtf8(bytes.sliced(runStart));
    return text;
}

bool isEscape(QStringView text, qsizetype at)
{
    const char16_t unit = text[at].unicode();
    // After a high surrogate this unit is half of an ordinary character, not an escape.
    return unit >= kFirstEscape && unit <= kLastEscape && (at == 0 || !text[at - 1].isHighSurrogate());
}
}

QString fromLocaleBytes(QByteArrayView bytes)
{
    if (bytes.isValidUtf8())
        return decodeUtf8(bytes);
    return decodeWithEscapes(bytes);
}

QByteArray toLocaleBytes(QStringView text)
{
    QByteArray bytes;
    qsizetype runStart = 0;
    for (qsizetype at = 0; at < text.size(); ++at) {
        if (!isEscape(text, at))
            continue;
        bytes += QFile::encodeName(text.sliced(runStart, at - runStart).toString());
        bytes += static_cast<char>(text[at].unicode() - kEscapeBase);
        runStart = at + 1;
    }
    // Any escape would have moved runStart to at least 1, so here the text has none.
    if (runStart == 0)
        return QFile::encodeName(text.toString());
    bytes += QFile::encodeName(text.sliced(runStart).toString());
    return bytes;
}
