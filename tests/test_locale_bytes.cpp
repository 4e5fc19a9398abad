// Locale bytes to text and back, one line a case: valid UTF-8 decodes, every
// other byte is kept as the escape U+DC80 + byte, and both ways are lossless.
#include "platform/files/locale_bytes.h"

#include <QTest>

namespace {
QString units(const char16_t* text, qsizetype size = -1)
{
    return size < 0 ? QStringView(text).toString() : QStringView(text, size).toString();
}
}

class TestLocaleBytes : public QObject {
    Q_OBJECT
private slots:
    void bothWays_data();
    void bothWays();
};

void TestLocaleBytes::bothWays_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    QTest::newRow("empty") << QByteArray() << QString();
    QTest::newRow("ASCII") << QByteArray("/m/a.mp3") << units(u"/m/a.mp3");
    QTest::newRow("NUL kept") << QByteArray("a\0b", 3) << units(u"a\0b", 3);
    QTest::newRow("two-byte UTF-8") << QByteArray("/m/caf\xc3\xa9") << units(u"/m/caf\u00e9");
    QTest::newRow("four-byte UTF-8") << QByteArray("\xf0\x9f\x8e\xb5") << units(u"\U0001F3B5");
    QTest::newRow("last code point") << QByteArray("\xf4\x8f\xbf\xbf") << units(u"\U0010FFFF");
    // The escape is 0xDC00 plus the byte: 0xE9 becomes 0xDCE9.
    QTest::newRow("Latin-1 byte") << QByteArray("caf\xe9") << units(u"caf\xDCE9");
    QTest::newRow("lone continuation") << QByteArray("\x80") << units(u"\xDC80");
    QTest::newRow("0xFF") << QByteArray("\xff") << units(u"\xDCFF");
    QTest::newRow("valid then invalid") << QByteArray("/\xc3\xa9\xe9\xc3\xa9")
                                        << units(u"/\u00e9\xDCE9\u00e9");
    // Each byte of the broken sequence gets its own escape, so two bytes give two units and
    // neither is lost.
    QTest::newRow("sequence cut at the end") << QByteArray("/a\xe2\x82") << units(u"/a\xDCE2\xDC82");
    QTest::newRow("sequence cut by ASCII") << QByteArray("\xe2\x82/") << units(u"\xDCE2\xDC82/");
    // These bytes would spell U+D800, which UTF-8 forbids, so all three are escaped.
    QTest::newRow("encoded surrogate") << QByteArray("\xed\xa0\x80") << units(u"\xDCED\xDCA0\xDC80");
    // Decoded loosely, C0 AF would be a second slash and would come back as the single byte 2F.
    QTest::newRow("overlong slash") << QByteArray("/\xc0\xaf") << units(u"/\xDCC0\xDCAF");
    QTest::newRow("overlong three bytes") << QByteArray("\xe0\x80\xaf") << units(u"\xDCE0\xDC80\xDCAF");
    QTest::newRow("beyond U+10FFFF") << QByteArray("\xf4\x90\x80\x80")
                                     << units(u"\xDCF4\xDC90\xDC80\xDC80");
    // EE B3 A9 is valid UTF-8 for U+ECE9, which lies outside the escapes and stays one ordinary
    // character.
    QTest::newRow("escape-looking UTF-8") << QByteArray("/\xee\xb3\xa9 and \xf0\x9f\x8e\xb5")
                                          << units(u"/\uECE9 and \U0001F3B5");
    // U+10080 is the pair D800 DC80: its low half is no escape.
    QTest::newRow("pair ending in an escape's unit") << QByteArray("\xf0\x90\x82\x80")
                                                     << units(u"\U00010080");
    // The units are D800 DC80 DC80. Going back, the pair must be taken first, leaving the last
    // unit as byte 80.
    QTest::newRow("pair beside an escape") << QByteArray("\xf0\x90\x82\x80\x80")
                                           << units(u"\U00010080\xDC80");
    // A decoder that drops a leading mark would lose three bytes on the way back.
    QTest::newRow("byte-order mark kept") << QByteArray("\xef\xbb\xbf/a") << units(u"\uFEFF/a");
    // Guards against decoding that starts afresh after the foreign byte and takes the next mark
    // for a leading one.
    QTest::newRow("mark after a foreign byte kept") << QByteArray("\xe9\xef\xbb\xbf\xef\xbb\xbf")
                                                   << units(u"\xDCE9\uFEFF\uFEFF");
    QTest::newRow("binary garbage") << QByteArray("\x80\x00\x01\xfe\r\n", 6)
                                    << units(u"\xDC80\0\x01\xDCFE\r\n", 6);
}

void TestLocaleBytes::bothWays()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    // A mismatch here ends the row, so the way back is tried once decoding has given the expected
    // text.
    QCOMPARE(fromLocaleBytes(bytes), text);
    QCOMPARE(toLocaleBytes(text), bytes);
}

QTEST_APPLESS_MAIN(TestLocaleBytes)
#include "test_locale_bytes.moc"
