// The window's arithmetic, one line a case: the elapsed time, the position
// slider, the volume and balance captions, the gains handed to GStreamer, the
// random pick of the next entry.
#include "platform/numeric.h"
#include "player/engine/audio_gain.h"
#include "player/audio_sliders.h"
#include "player/elapsed_time.h"
#include "player/random_pick.h"
#include "player/slider_value.h"
#include "player/slider_words.h"

#include <QTest>

#include <cmath>
#include <limits>
#include <optional>

// Checks the free functions that turn the player's numbers into what the window shows and what the
// engine plays, with no window, player or event loop. Apart from one check of an exception, each
// test is a pair: the _data function fills a table, and its partner runs once for each row,
// fetches the columns by name and compares. The rows share no state, so a new case is one more
// row. std::optional<QString> is declared a meta type so that a column can carry a caption that
// may be absent.
Q_DECLARE_METATYPE(std::optional<QString>)

class TestPlayerRules : public QObject {
    Q_OBJECT
private slots:
    void elapsedTime_data();
    void elapsedTime();
    void sliderValue_data();
    void sliderValue();
    void volume_data();
    void volume();
    void volumeCaptionBeyond16Bits();
    void volumeSliderValue_data();
    void volumeSliderValue();
    void balanceCaption_data();
    void balanceCaption();
    void linearGain_data();
    void linearGain();
    void heardVolume_data();
    void heardVolume();
    void panorama_data();
    void panorama();
    void randomPickIsTheFloorOfCountTimesR_data();
    void randomPickIsTheFloorOfCountTimesR();
    void slidersInWords_data();
    void slidersInWords();
};

// The seconds are rounded half to even and held within 16 bits; the text is then the quotient and
// the remainder by 60, both truncated toward zero and neither padded: 65 gives 1 and 5, so "1:5".
void TestPlayerRules::elapsedTime_data()
{
    QTest::addColumn<double>("position");
    QTest::addColumn<int>("seconds");
    QTest::addColumn<QString>("text");
    QTest::newRow("0") << 0.0 << 0 << "0:0";
    QTest::newRow("5") << 5.0 << 5 << "0:5";
    QTest::newRow("65") << 65.0 << 65 << "1:5";
    QTest::newRow("59.4") << 59.4 << 59 << "0:59";
    QTest::newRow("59.5 to the even 60") << 59.5 << 60 << "1:0";
    QTest::newRow("2.5 to the even 2") << 2.5 << 2 << "0:2";
    QTest::newRow("1.5 to the even 2") << 1.5 << 2 << "0:2";
    QTest::newRow("3.5 to the even 4") << 3.5 << 4 << "0:4";
    QTest::newRow("3599") << 3599.0 << 3599 << "59:59";
    QTest::newRow("3600") << 3600.0 << 3600 << "60:0";
    QTest::newRow("-0.5 to the even 0") << -0.5 << 0 << "0:0";
    // A remainder of -1 is a special case, shown as 0. The next rows pin its edges: -2 keeps its
    // sign as "0:-2", and -61, which is -1 minute and -1 second, shows "-1:0".
    QTest::newRow("-1: remainder -1 shows 0") << -1.0 << -1 << "0:0";
    QTest::newRow("-2") << -2.0 << -2 << "0:-2";
    QTest::newRow("-60") << -60.0 << -60 << "-1:0";
    QTest::newRow("-61: remainder -1 shows 0") << -61.0 << -61 << "-1:0";
    QTest::newRow("-119") << -119.0 << -119 << "-1:-59";
    QTest::newRow("32767.4: the last that fits") << 32767.4 << 32767 << "546:7";
    // Half to even would make this 32768, one more than a 16-bit value holds, so it stays at
    // 32767, which is 546 * 60 + 7.
    QTest::newRow("32767.5: largest whole seconds") << 32767.5 << 32767 << "546:7";
    QTest::newRow("a day") << 86400.0 << 32767 << "546:7";
    QTest::newRow("beyond 32 bits") << 1e12 << 32767 << "546:7";
    // Held at the lowest 16-bit value: -32768 is -546 * 60 - 8, and both parts carry the minus.
    QTest::newRow("far negative") << -40000.0 << -32768 << "-546:-8";
    QTest::newRow("not a number") << std::nan("") << 0 << "0:0";
}

void TestPlayerRules::elapsedTime()
{
    QFETCH(double, position);
    QFETCH(int, seconds);
    QFETCH(QString, text);
    // The text is made from the value shownSeconds returned, not from the expected column, so a
    // row follows the chain from position to text.
    const std::int16_t shown = shownSeconds(position);
    QCOMPARE(int(shown), seconds);
    QCOMPARE(elapsedTimeText(shown), text);
}

// Same rounding as the elapsed time, but the bounds are the slider's own minimum and maximum
// instead of 16 bits. Positions outside them land on the nearer end.
void TestPlayerRules::sliderValue_data()
{
    QTest::addColumn<double>("position");
    QTest::addColumn<int>("minimum");
    QTest::addColumn<int>("maximum");
    QTest::addColumn<int>("value");
    QTest::newRow("0") << 0.0 << 0 << 10 << 0;
    QTest::newRow("5") << 5.0 << 0 << 10 << 5;
    QTest::newRow("65") << 65.0 << 0 << 100 << 65;
    QTest::newRow("59.4") << 59.4 << 0 << 100 << 59;
    QTest::newRow("59.5 to the even 60") << 59.5 << 0 << 100 << 60;
    QTest::newRow("2.5 to the even 2") << 2.5 << 0 << 10 << 2;
    QTest::newRow("1.5 to the even 2") << 1.5 << 0 << 10 << 2;
    QTest::newRow("3.5 to the even 4") << 3.5 << 0 << 10 << 4;
    QTest::newRow("3599") << 3599.0 << 0 << 4000 << 3599;
    QTest::newRow("3600") << 3600.0 << 0 << 4000 << 3600;
    QTest::newRow("-1") << -1.0 << 0 << 10 << 0;
    QTest::newRow("-2") << -2.0 << 0 << 10 << 0;
    QTest::newRow("-60") << -60.0 << 0 << 10 << 0;
    QTest::newRow("-61") << -61.0 << 0 << 10 << 0;
    QTest::newRow("beyond Max: at Max") << 65.0 << 0 << 10 << 10;
    QTest::newRow("9.5 to the even 10 = Max") << 9.5 << 0 << 10 << 10;
    QTest::newRow("32767.4") << 32767.4 << 0 << 40000 << 32767;
    // The elapsed time stops at 32767 for this position; the slider must go on to 32768, or a long
    // track would stick before its end.
    QTest::newRow("32767.5: beyond 16 bits") << 32767.5 << 0 << 40000 << 32768;
    QTest::newRow("a day") << 86400.0 << 0 << 100000 << 86400;
    // The limit has to apply before the value is narrowed to int, as 1e12 does not fit in one.
    QTest::newRow("beyond 32 bits: at Max") << 1e12 << 0 << 100000 << 100000;
    QTest::newRow("far negative") << -40000.0 << 0 << 10 << 0;
    QTest::newRow("not a number") << std::nan("") << 0 << 10 << 0;
    QTest::newRow("below Min: at Min") << 3.0 << 5 << 10 << 5;
    // A position that is not a number falls back to the minimum, not to 0. The row with minimum 0
    // could not tell the two apart.
    QTest::newRow("not a number: at Min") << std::nan("") << 5 << 10 << 5;
    QTest::newRow("5.5 above Min 5 to the even 6") << 5.5 << 5 << 10 << 6;
}

void TestPlayerRules::sliderValue()
{
    QFETCH(double, position);
    QFETCH(int, minimum);
    QFETCH(int, maximum);
    QFETCH(int, value);
    QCOMPARE(sliderValueFor(position, minimum, maximum), value);
}

// One slider value v gives three results: red is v / 10 rounded half to even, the player's volume
// is v - 2500, and the caption is v / 25 truncated. For v = 35 that is 3.5 to 4, then -2465, then
// 1.4 to "1 %".
void TestPlayerRules::volume_data()
{
    QTest::addColumn<int>("v");
    QTest::addColumn<int>("red");
    QTest::addColumn<int>("playerVolume");
    QTest::addColumn<QString>("caption");
    QTest::newRow("full") << 2500 << 250 << 0 << "100 %";
    QTest::newRow("half") << 1250 << 125 << -1250 << "50 %";
    QTest::newRow("silent end") << 0 << 0 << -2500 << "0 %";
    QTest::newRow("2.5 rounds to even") << 25 << 2 << -2475 << "1 %";
    QTest::newRow("3.5 rounds up to even") << 35 << 4 << -2465 << "1 %";
    QTest::newRow("percent truncates") << 24 << 2 << -2476 << "0 %";
    QTest::newRow("0.5 rounds to even 0") << 5 << 0 << -2495 << "0 %";
    QTest::newRow("1.5 rounds to even 2") << 15 << 2 << -2485 << "0 %";
    // Rounding and truncation part here: 249.9 becomes the full red of 250, while 99.96 percent
    // still reads 99, so the caption says 100 only at the very end of the slider.
    QTest::newRow("just below full") << 2499 << 250 << -1 << "99 %";
}

void TestPlayerRules::volume()
{
    QFETCH(int, v);
    QFETCH(int, red);
    QFETCH(int, playerVolume);
    QFETCH(QString, caption);
    QCOMPARE(volumeRed(v), red);
    QCOMPARE(playerVolumeFor(v), playerVolume);
    QCOMPARE(volumeCaption(v), caption);
}

void TestPlayerRules::volumeCaptionBeyond16Bits()
{
    QCOMPARE(volumeCaption(32767), QString("1310 %"));
    QVERIFY_THROWS_EXCEPTION(NumericOverflow, volumeCaption(32768));
}

// The way back from the player's volume to the slider: add 2500 and hold the result within 0 to
// 2500. The player's volume may lie outside what the slider can show.
void TestPlayerRules::volumeSliderValue_data()
{
    QTest::addColumn<int>("playerVolume");
    QTest::addColumn<int>("v");
    QTest::newRow("full") << 0 << 2500;
    QTest::newRow("just below full") << -1 << 2499;
    QTest::newRow("the slider's silent end") << -2500 << 0;
    QTest::newRow("just below the slider's range") << -2501 << 0;
    QTest::newRow("the lowest int") << std::numeric_limits<int>::min() << 0;
    QTest::newRow("above full") << 1 << 2500;
    // Adding 2500 to this in an int would overflow, so the function must limit or widen the value
    // before it adds.
    QTest::newRow("the highest int") << std::numeric_limits<int>::max() << 2500;
}

void TestPlayerRules::volumeSliderValue()
{
    QFETCH(int, playerVolume);
    QFETCH(int, v);
    QCOMPARE(volumeSliderValueFor(playerVolume), v);
}

// Both limits are strict, so -500 and 500 belong to no caption. An empty optional stands for that
// case and must stay distinct from an empty string, which would blank the label.
void TestPlayerRules::balanceCaption_data()
{
    QTest::addColumn<int>("b");
    QTest::addColumn<std::optional<QString>>("caption");
    const std::optional<QString> keeps; // the label keeps what it shows
    QTest::newRow("far left") << -5000 << std::optional<QString>("Left");
    QTest::newRow("just left") << -501 << std::optional<QString>("Left");
    QTest::newRow("-500 keeps") << -500 << keeps;
    QTest::newRow("just inside left") << -499 << std::optional<QString>("Center");
    QTest::newRow("centre") << 0 << std::optional<QString>("Center");
    QTest::newRow("just inside right") << 499 << std::optional<QString>("Center");
    QTest::newRow("500 keeps") << 500 << keeps;
    QTest::newRow("just right") << 501 << std::optional<QString>("Right");
    QTest::newRow("far right") << 5000 << std::optional<QString>("Right");
}

void TestPlayerRules::balanceCaption()
{
    QFETCH(int, b);
    QFETCH(std::optional<QString>, caption);
    // The leading :: is needed: inside the class the bare name finds the test method, which hides
    // the free function. The linearGain and heardVolume tests do the same.
    QCOMPARE(::balanceCaption(b), caption);
}

// The gain is 10 to the power of hundredths / 2000, so -600 gives 10^-0.3, about 0.501. Levels
// above 0 are held at 1.0.
void TestPlayerRules::linearGain_data()
{
    QTest::addColumn<int>("hundredthsOfDb");
    QTest::addColumn<double>("gain");
    QTest::newRow("0 dB: unchanged") << 0 << 1.0;
    QTest::newRow("above 0 dB: no louder") << 500 << 1.0;
    QTest::newRow("-6 dB") << -600 << 0.5011872336272722;
    QTest::newRow("-12.5 dB: half the slider") << -1250 << 0.23713737056616552;
    QTest::newRow("-20 dB: a tenth") << -2000 << 0.1;
    QTest::newRow("-25 dB: the slider's end") << -2500 << 0.05623413251903491;
    QTest::newRow("-40 dB: a hundredth") << -4000 << 0.01;
    QTest::newRow("-99.99 dB: still heard") << -9999 << 1.0011519555381683e-05;
    // The formula would give 0.00001 here; from this level down the gain is cut to a true zero.
    QTest::newRow("-100 dB: silent") << -10000 << 0.0;
    QTest::newRow("below -100 dB: silent") << -20000 << 0.0;
}

void TestPlayerRules::linearGain()
{
    QFETCH(int, hundredthsOfDb);
    QFETCH(double, gain);
    // Qt compares doubles with a relative margin, which shrinks to nothing at zero: the silent
    // rows pass with exactly 0.0.
    QCOMPARE(::linearGain(hundredthsOfDb), gain);
}

// Decides whether a gain read back from the stream is still the volume that was set. The gain is
// turned into hundredths of a dB by 2000 * log10(gain); within one hundredth the set value is
// returned, otherwise the converted one.
void TestPlayerRules::heardVolume_data()
{
    QTest::addColumn<int>("set");
    QTest::addColumn<double>("streamGain");
    QTest::addColumn<int>("heard");
    // The gain read back is slightly off the exact 0.2371373706 and converts to about -1249.97,
    // close enough to count as untouched.
    QTest::newRow("-12.5 dB as the server keeps it") << -1250 << 0.2371453695 << -1250;
    QTest::newRow("a hundredth off: still the one set") << -1250 << std::pow(10.0, -1251 / 2000.0) << -1250;
    QTest::newRow("two hundredths off: moved") << -1250 << std::pow(10.0, -1252 / 2000.0) << -1252;
    QTest::newRow("moved in the mixer") << -1250 << 0.1 << -2000;
    // 500 is itself played at gain 1.0, so reading 1.0 back is no change and the set value
    // survives although it is out of range.
    QTest::newRow("above 0 dB, played at full") << 500 << 1.0 << 500;
    QTest::newRow("below -100 dB, played silent") << -20000 << 0.0 << -20000;
    // The logarithm of zero has no finite value, so silence is reported as -10000, the level at
    // which linearGain falls silent.
    QTest::newRow("turned to nothing in the mixer") << -1250 << 0.0 << -10000;
    QTest::newRow("raised above full in the mixer") << -1250 << 1.5 << 0;
}

void TestPlayerRules::heardVolume()
{
    QFETCH(int, set);
    QFETCH(double, streamGain);
    QFETCH(int, heard);
    QCOMPARE(::heardVolume(set, streamGain), heard);
}

// The sign names the louder side and the size is how much the other side loses: 1 - 10^(-|balance|
// / 2000). For 2000 the left side keeps a tenth, hence 0.9.
void TestPlayerRules::panorama_data()
{
    QTest::addColumn<int>("balance");
    QTest::addColumn<float>("panorama");
    QTest::newRow("centre") << 0 << 0.0f;
    QTest::newRow("1: right, left at -0.01 dB") << 1 << 0.0011506300634948063f;
    QTest::newRow("-20 dB on the right") << -2000 << -0.9f;
    QTest::newRow("-20 dB on the left") << 2000 << 0.9f;
    QTest::newRow("far left: right at -50 dB") << -5000 << -0.9968377223398316f;
    QTest::newRow("far right: left at -50 dB") << 5000 << 0.9968377223398316f;
    QTest::newRow("beyond the left end: as the end") << -20000 << -0.9968377223398316f;
    // Balance is limited to 5000 either way before the conversion, so the result never quite
    // reaches 1 and the quieter side keeps a little sound.
    QTest::newRow("beyond the right end: as the end") << 6000 << 0.9968377223398316f;
}

void TestPlayerRules::panorama()
{
    QFETCH(int, balance);
    QFETCH(float, panorama);
    QCOMPARE(panoramaFor(balance), panorama);
}

void TestPlayerRules::randomPickIsTheFloorOfCountTimesR_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<float>("r");
    QTest::addColumn<int>("index");
    const float justBelowOne = std::nextafter(1.0f, 0.0f);
    QTest::newRow("3 x 0.5") << 3 << 0.5f << 1;
    QTest::newRow("3 x just below 1") << 3 << justBelowOne << 2;
    QTest::newRow("3 x 0") << 3 << 0.0f << 0;
    QTest::newRow("3 x 1/3 as a float, just above") << 3 << 1.0f / 3.0f << 1;
    // The product is about 32766.998. Rounding up instead of down would give 32767, one past the
    // last index.
    QTest::newRow("full list x just below 1") << 32767 << justBelowOne << 32766;
    QTest::newRow("one entry") << 1 << 0.99f << 0;
    // 0 is returned but names no entry in an empty list, so a caller has to check the count
    // itself.
    QTest::newRow("no entries") << 0 << 0.5f << 0;
}

void TestPlayerRules::randomPickIsTheFloorOfCountTimesR()
{
    QFETCH(int, count);
    QFETCH(float, r);
    QFETCH(int, index);
    QCOMPARE(randomPick(count, r), index);
}

// What a screen reader says for each slider; the dB are the player's level.
void TestPlayerRules::slidersInWords_data()
{
    QTest::addColumn<QString>("words");
    QTest::addColumn<QString>("expected");
    // The words use the typographic minus sign U+2212, not the ASCII hyphen, so the expected texts
    // are put together with it.
    const QString minus(QChar(0x2212));
    QTest::newRow("volume full") << volumeWords(2500) << "100 percent, 0 dB";
    QTest::newRow("volume half") << volumeWords(1250) << "50 percent, " + minus + "12.5 dB";
    QTest::newRow("volume at the silent end") << volumeWords(0) << "0 percent, " + minus + "25 dB";
    QTest::newRow("volume a step below full") << volumeWords(2499) << "99 percent, " + minus + "0.01 dB";
    // The percent is truncated to 0 while the level stays exact: (24 - 2500) / 100 is -24.76.
    QTest::newRow("volume percent truncates as the label's") << volumeWords(24) << "0 percent, " + minus + "24.76 dB";
    QTest::newRow("balance centred") << balanceWords(0) << "center";
    QTest::newRow("balance left") << balanceWords(-600) << "left 6 dB";
    QTest::newRow("balance a step right") << balanceWords(1) << "right 0.01 dB";
    // The label would read "Center" at -499; the spoken words still give the side and the amount.
    QTest::newRow("balance within the centre caption") << balanceWords(-499) << "left 4.99 dB";
    QTest::newRow("balance full right") << balanceWords(5000) << "right 50 dB";
    // The position names each unit, while the length drops the word for its last one when a larger
    // unit precedes it: 252 seconds is "4 minutes 12".
    QTest::newRow("position") << positionWords(65, 252) << "1 minute 5 seconds of 4 minutes 12";
    QTest::newRow("position at the start") << positionWords(0, 10) << "0 seconds of 10 seconds";
    QTest::newRow("whole minutes") << positionWords(120, 180) << "2 minutes 0 seconds of 3 minutes";
    QTest::newRow("one of each") << positionWords(3661, 3661) << "1 hour 1 minute 1 second of 1 hour 1 minute 1";
    // The position keeps zero parts below its largest unit, the length leaves zero seconds out. A
    // position past the length is spoken as it is, not cut back to it.
    QTest::newRow("hours without minutes") << positionWords(7205, 7200) << "2 hours 0 minutes 5 seconds of 2 hours 0 minutes";
    QTest::newRow("before the start") << positionWords(-3, 59) << "0 seconds of 59 seconds";
}

void TestPlayerRules::slidersInWords()
{
    QFETCH(QString, words);
    QFETCH(QString, expected);
    QCOMPARE(words, expected);
}

// No application object is created, so a function tested here must not need one.
QTEST_APPLESS_MAIN(TestPlayerRules)
#include "test_player_rules.moc"
