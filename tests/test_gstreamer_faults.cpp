// Faults of GStreamer 1.22 (Debian 12) that the engine works around, shown on
// the bare elements without the workaround. Each test passes while its fault
// is there; when one fails, GStreamer has changed and the workaround it names
// can go (or must change).
#include "player/engine/gst_ptr.h"
#include "support/au_bytes.h"
#include "support/audio_fixtures.h"
#include "support/element_subclass.h"
#include "support/gst_pipeline_run.h"
#include "support/tag_bytes.h"
#include "support/wave_bytes.h"

#include <QFileInfo>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QTest>
#include <QUrl>
#include <gst/gst.h>

#include <atomic>
#include <memory>
#include <mutex>

namespace {

// fakesink under the class of a video sink, ranked above every video sink of
// the system, so playbin picks it (and nothing that could end the process)
// whenever it looks for one. It counts how often it is made.
std::atomic<int> gVideoRecordersMade{0};

// Has the form of a GObject instance initialiser, which runs once for each element created.
// playbin may create sinks away from the test's thread, so the count it raises is atomic.
void countVideoRecorder(GTypeInstance*, gpointer)
{
    ++gVideoRecordersMade;
}

void initVideoRecorderClass(gpointer elementClass, gpointer)
{
    // GStreamer's searches for sinks match on this class string, so "Sink/Video" is what makes a
    // plain fakesink pass for a video sink.
    gst_element_class_set_static_metadata(GST_ELEMENT_CLASS(elementClass), "Video recorder", "Sink/Video",
                                          "Takes any stream a video sink is offered", "Tarnwick tests");
}

void registerVideoRecorder()
{
    // A factory knows its element type only once its plugin is loaded; asking for the type of an
    // unloaded factory gives 0, and there would be nothing to subclass.
    const gst::Ptr<GstPluginFeature> fakesink(
        gst_plugin_feature_load(GST_PLUGIN_FEATURE(gst_element_factory_find("fakesink"))));
    registerElementSubclass(gst_element_factory_get_element_type(GST_ELEMENT_FACTORY(fakesink.get())),
                            "TarnwickVideoRecorder", "tarnwickvideorecorder", GST_RANK_PRIMARY * 2,
                            initVideoRecorderClass, countVideoRecorder);
}

// Builds a pipeline from a gst-launch description and throws std::runtime_error if that fails, so
// callers need no check for null.
gst::Ptr<GstElement> launch(const QString& description)
{
    GError* rawError = nullptr;
    auto pipeline = gst::adoptFloating(gst_parse_launch(description.toUtf8().constData(), &rawError));
    const gst::ErrorPtr error(rawError);
    // gst_parse_launch can return a partly built pipeline and still set the error, so either sign
    // of trouble counts as failure.
    if (!pipeline || error)
        throw std::runtime_error("cannot build " + description.toStdString());
    return pipeline;
}

// Brings the pipeline to PAUSED and waits up to 10 seconds for its sinks to hold a first buffer.
// An error or a timeout gives false. After a flushing seek, setting PAUSED again changes nothing,
// and the wait is for the new preroll.
bool preroll(GstElement* pipeline)
{
    gst_element_set_state(pipeline, GST_STATE_PAUSED);
    return gst_element_get_state(pipeline, nullptr, nullptr, 10 * GST_SECOND) == GST_STATE_CHANGE_SUCCESS;
}

// Turns nanoseconds into seconds: 1500000000 gives 1.5. GST_CLOCK_TIME_NONE cast to gint64 is -1,
// so an open time shows as about -0.000000001 and not as zero.
double seconds(gint64 time)
{
    return double(time) / GST_SECOND;
}

// The last segment to reach a pad, as its streaming thread saw it.
struct SegmentSeen {
    // Guards segment: the probe writes it on the streaming thread while the test reads it on its
    // own.
    std::mutex mutex;
    // Starts zeroed, so its stop is 0 before any segment arrives. The test therefore checks the
    // start as well, which only a segment from the seek to 1 s satisfies.
    GstSegment segment{};
};

// Each new segment overwrites the one before, so after a seek and a second preroll the one left is
// the seek's. The event itself travels on unchanged.
GstPadProbeReturn rememberSegment(GstPad*, GstPadProbeInfo* info, gpointer seen)
{
    GstEvent* event = GST_PAD_PROBE_INFO_EVENT(info);
    // The probe is called for every kind of downstream event, such as caps and tags, and a segment
    // can be copied only from a segment event.
    if (GST_EVENT_TYPE(event) == GST_EVENT_SEGMENT) {
        auto& last = *static_cast<SegmentSeen*>(seen);
        const std::lock_guard<std::mutex> lock(last.mutex);
        gst_event_copy_segment(event, &last.segment);
    }
    return GST_PAD_PROBE_OK;
}

// The ways the seek test gives its stop: through gst_element_seek_simple, which takes none, as
// GST_SEEK_TYPE_NONE, or set to the duration that was queried.
enum class SeekStop { LeftOpen, TypeNone, AtDuration };

} // namespace

// Lets QTest keep a SeekStop in a data column and QFETCH it back. The macro specialises a Qt
// template, so it has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(SeekStop)

class TestGstreamerFaults : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void wavparsePullingAndPushing_data();
    void wavparsePullingAndPushing();
    void wavparseWalksAZeroedTailEightBytesAtATime();
    void wavparseTimesMonoAdpcmAtHalfItsLength_data();
    void wavparseTimesMonoAdpcmAtHalfItsLength();
    void playbinOffersPicturesToVideoSinks();
    void auparseSeekWithoutStopEndsAtZero_data();
    void auparseSeekWithoutStopEndsAtZero();
    void auparsePlaysTheHeaderOfAnOffsetPastItsFirstBuffer_data();
    void auparsePlaysTheHeaderOfAnOffsetPastItsFirstBuffer();
    void apedemuxAbortsOnWrappingApeSize_data();
    void apedemuxAbortsOnWrappingApeSize();
    void faadDecodesAnMp4ShortOfItsEditList();

private:
    // Null until initTestCase, which QTest runs before any test or _data function, so all of those
    // may use it.
    std::unique_ptr<AudioFixtures> files_;
};

void TestGstreamerFaults::initTestCase()
{
    files_ = std::make_unique<AudioFixtures>();
    // Done once for the whole run, because a GObject type name can be registered only once in a
    // process.
    registerVideoRecorder();
}

// The rows that read nothing are the faults; the others are what the
// player's choice between the two modes relies on.
void TestGstreamerFaults::wavparsePullingAndPushing_data()
{
    QTest::addColumn<QByteArray>("wave");
    QTest::addColumn<bool>("pushed");
    QTest::addColumn<int>("bytesRead");
    // What the failure message tells the maintainer to change in the player when the row no longer
    // holds.
    QTest::addColumn<QString>("ifNot");
    const QString pushedFor = QStringLiteral("the files odd_wave_data pushes must change");
    const QByteArray format = unsigned8MonoFormat(8000);
    // 0x80 is silence in unsigned 8-bit sound. With one byte to a mono sample, bytesRead is also
    // the number of samples. RIFF pads chunks to an even length, so 8001 bytes need a pad byte and
    // 8000 do not.
    const QByteArray odd(8001, '\x80');
    const QByteArray even(8000, '\x80');
    const QByteArray paddedToTheEnd = waveFile(format + riffChunk("data", odd));
    const QByteArray emptyChunkFirst = waveFile(riffChunk("JUNK", {}) + format + riffChunk("data", even));
    QTest::newRow("pulled: odd data, its pad byte ends the file")
        << paddedToTheEnd << false << 0 << QStringLiteral("pulling reads it now: odd_wave_data may go");
    QTest::newRow("pulled: odd data, a chunk after it")
        << waveFile(format + riffChunk("data", odd) + riffChunk("LIST", "INFO")) << false << 8001 << pushedFor;
    QTest::newRow("pulled: odd data, no pad byte")
        << waveFile(format + riffChunk("data", odd, false)) << false << 8001 << pushedFor;
    QTest::newRow("pulled: empty chunk before the format") << emptyChunkFirst << false << 8000 << pushedFor;
    QTest::newRow("pushed: odd data, its pad byte ends the file")
        << paddedToTheEnd << true << 8001 << QStringLiteral("pushing no longer reads it: odd_wave_data fails");
    QTest::newRow("pushed: empty chunk before the format")
        << emptyChunkFirst << true << 0 << QStringLiteral("pushing reads it now: every WAV may be pushed");
}

void TestGstreamerFaults::wavparsePullingAndPushing()
{
    QFETCH(QByteArray, wave);
    QFETCH(bool, pushed);
    QFETCH(int, bytesRead);
    QFETCH(QString, ifNot);
    const QString input = files_->bytes(QStringLiteral("in.wav"), wave);
    const QString output = files_->path(QStringLiteral("out.raw"));
    // The rows share one output name. Without this, a run that wrote nothing could be measured by
    // the file of the row before it.
    QFile::remove(output);
    // filesrc linked straight to wavparse lets it pull at any offset; a queue between them cannot
    // be pulled from, so the data is pushed. The outcome of the run is not checked, as the faulty
    // rows may end in an error; the size of the output decides, and a file that does not exist
    // counts as 0.
    runPipelineToEnd(QStringLiteral("filesrc location=\"%1\" ! %2 wavparse ! filesink location=\"%3\"")
                         .arg(input, pushed ? QStringLiteral("queue !") : QString(), output));
    const qint64 read = QFileInfo(output).size();
    QVERIFY2(read == bytesRead, qPrintable(QStringLiteral("%1 bytes read; %2").arg(read).arg(ifNot)));
}

// A megabyte of zeros after a second of samples: pulled, each empty "chunk"
// of eight bytes is a pull of its own, which zeroed_wave_tail spares the player.
void TestGstreamerFaults::wavparseWalksAZeroedTailEightBytesAtATime()
{
    // 1048576 bytes, which make 131072 empty chunks of eight bytes, each an id and a size of zero.
    constexpr int kTailBytes = 1 << 20;
    const QString input = files_->bytes(
        QStringLiteral("tail.wav"),
        waveFile(unsigned8MonoFormat(8000) + riffChunk("data", QByteArray(8000, '\x80'))) + QByteArray(kTailBytes, '\0'));
    std::atomic<int> pulls{0};
    const QString failure = runPipelineToEnd(
        QStringLiteral("filesrc name=source location=\"%1\" ! wavparse ! fakesink sync=false").arg(input), {},
        [&](GstElement* pipeline) {
            const gst::Ptr<GstElement> source(gst_bin_get_by_name(GST_BIN(pipeline), "source"));
            const gst::Ptr<GstPad> output(gst_element_get_static_pad(source.get(), "src"));
            // A PULL probe is called when the peer asks this pad for data. Were wavparse fed by
            // pushing, the count would stay at zero.
            gst_pad_add_probe(output.get(), GST_PAD_PROBE_TYPE_PULL,
                              [](GstPad*, GstPadProbeInfo*, gpointer counter) {
                                  ++*static_cast<std::atomic<int>*>(counter);
                                  return GST_PAD_PROBE_OK;
                              },
                              &pulls, nullptr);
        });
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    // The bound is 65536, half the number of empty chunks in the tail. Reading the tail in large
    // blocks would take far fewer pulls than that.
    QVERIFY2(pulls > kTailBytes / 16,
             qPrintable(QStringLiteral("%1 pulls: pulling no longer walks the tail, zeroed_wave_tail may go").arg(pulls.load())));
}

void TestGstreamerFaults::wavparseTimesMonoAdpcmAtHalfItsLength_data()
{
    QTest::addColumn<QString>("encoding");
    QTest::newRow("ima adpcm") << QStringLiteral("ima-adpcm");
    QTest::newRow("ms adpcm") << QStringLiteral("ms-adpcm");
}

// A second of sound, which adpcm_wave_timing retimes.
void TestGstreamerFaults::wavparseTimesMonoAdpcmAtHalfItsLength()
{
    QFETCH(QString, encoding);
    const QString file = files_->soxSine(encoding + QStringLiteral(".wav"),
                                         {"-r", "22050", "-c", "1", "-e", encoding}, QStringLiteral("1"));
    // Both times start at zero, which lies outside the accepted window, so a query that fills
    // nothing in fails the test.
    gint64 reported = 0;
    gint64 playedTo = 0;
    const QString failure = runPipelineToEnd(
        QStringLiteral("filesrc location=\"%1\" ! wavparse ! fakesink sync=false").arg(file),
        [&](GstElement* pipeline) {
            gst_element_query_duration(pipeline, GST_FORMAT_TIME, &reported);
            gst_element_query_position(pipeline, GST_FORMAT_TIME, &playedTo);
        });
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    // The file lasts 1 s, so half is 0.5 s; the window allows a tenth either way. The duration
    // reported and the position reached must both be wrong in the same way.
    for (const gint64 time : {reported, playedTo})
        QVERIFY2(seconds(time) > 0.45 && seconds(time) < 0.55,
                 qPrintable(QStringLiteral("wavparse times it at %1 s: adpcm_wave_timing may go").arg(seconds(time))));
}

// The player's flags, without the video sink picture_video_sink gives playbin.
void TestGstreamerFaults::playbinOffersPicturesToVideoSinks()
{
    GError* rawError = nullptr;
    const gst::CharPtr uri(gst_filename_to_uri(
        QFile::encodeName(files_->png(QStringLiteral("cover.mp3"))).constData(), &rawError));
    const gst::ErrorPtr error(rawError);
    QVERIFY(uri);
    const auto playbin = gst::adoptFloating(gst_element_factory_make("playbin", nullptr));
    // The bits of playbin's flags for audio and software volume. The video bit, 0x01, is left out,
    // and a video sink is looked for all the same.
    constexpr guint kAudioAndSoftVolume = 0x02 | 0x10;
    // playbin takes over the floating fakesink, which also keeps the test from needing a sound
    // device.
    g_object_set(playbin.get(), "flags", kAudioAndSoftVolume, "uri", uri.get(), "audio-sink",
                 gst_element_factory_make("fakesink", nullptr), nullptr);
    // The counter is shared by the whole process, so it is cleared just before this playbin starts
    // to look for sinks.
    gVideoRecordersMade = 0;
    // The result is ignored: it does not matter whether the picture prerolls, only whether a video
    // sink was made on the way.
    preroll(playbin.get());
    // An element must be back in NULL before its last reference goes. This also ends the streaming
    // threads, so the count no longer moves when it is read.
    gst_element_set_state(playbin.get(), GST_STATE_NULL);
    QVERIFY2(gVideoRecordersMade > 0, "no video sink tried: keepPicturesFromVideoSinks may go");
}

void TestGstreamerFaults::auparseSeekWithoutStopEndsAtZero_data()
{
    QTest::addColumn<SeekStop>("stop");
    QTest::addColumn<bool>("endsAtZero");
    QTest::newRow("stop left open") << SeekStop::LeftOpen << true;
    QTest::newRow("stop of type none") << SeekStop::TypeNone << true;
    QTest::newRow("stop at the duration, as the player seeks") << SeekStop::AtDuration << false;
}

// Seeks to the middle of a two-second file and looks at the segment auparse sends on to the sink.
// Each row changes only how the stop is given.
void TestGstreamerFaults::auparseSeekWithoutStopEndsAtZero()
{
    QFETCH(SeekStop, stop);
    QFETCH(bool, endsAtZero);
    const QString file = files_->sineAu(QStringLiteral("two.au"), 2);
    const auto pipeline =
        launch(QStringLiteral("filesrc location=\"%1\" ! auparse ! fakesink name=out sync=false").arg(file));
    const gst::Ptr<GstElement> sink(gst_bin_get_by_name(GST_BIN(pipeline.get()), "out"));
    const gst::Ptr<GstPad> input(gst_element_get_static_pad(sink.get(), "sink"));
    SegmentSeen seen;
    gst_pad_add_probe(input.get(), GST_PAD_PROBE_TYPE_EVENT_DOWNSTREAM, rememberSegment, &seen, nullptr);
    // The seek needs a prerolled pipeline: by then auparse has read the header, from which the
    // duration and the byte position of a time follow.
    QVERIFY(preroll(pipeline.get()));
    gint64 duration = 0;
    QVERIFY(gst_element_query_duration(pipeline.get(), GST_FORMAT_TIME, &duration));
    // FLUSH drops the buffer held by the sink and makes it preroll again, which is what the second
    // call of preroll waits for. ACCURATE asks for 1 s itself and not a nearby point.
    const auto flags = GstSeekFlags(GST_SEEK_FLAG_FLUSH | GST_SEEK_FLAG_ACCURATE);
    const bool sought = stop == SeekStop::LeftOpen
        ? gst_element_seek_simple(pipeline.get(), GST_FORMAT_TIME, flags, GST_SECOND)
        : gst_element_seek(pipeline.get(), 1.0, GST_FORMAT_TIME, flags, GST_SEEK_TYPE_SET, GST_SECOND,
                           stop == SeekStop::TypeNone ? GST_SEEK_TYPE_NONE : GST_SEEK_TYPE_SET,
                           stop == SeekStop::TypeNone ? GST_CLOCK_TIME_NONE : duration);
    QVERIFY(sought);
    QVERIFY(preroll(pipeline.get()));
    gst_element_set_state(pipeline.get(), GST_STATE_NULL);
    const std::lock_guard<std::mutex> lock(seen.mutex);
    // A start within 10 ms of 1 s shows that this is the seek's segment and not the first one,
    // which starts at 0.
    QVERIFY2(qAbs(seconds(gint64(seen.segment.start)) - 1.0) < 0.01,
             qPrintable(QString::number(seconds(gint64(seen.segment.start)))));
    // An open stop is GST_CLOCK_TIME_NONE, not 0, so a seek handled well would make this false in
    // the first two rows. A stop of 0 lies before the start and leaves nothing to play.
    QVERIFY2((seen.segment.stop == 0) == endsAtZero,
             qPrintable(QStringLiteral("the segment stops at %1 s; %2")
                            .arg(seconds(gint64(seen.segment.stop)))
                            .arg(endsAtZero ? QStringLiteral("the explicit stop in startSeek may go")
                                            : QStringLiteral("the explicit stop no longer serves"))));
}

void TestGstreamerFaults::auparsePlaysTheHeaderOfAnOffsetPastItsFirstBuffer_data()
{
    QTest::addColumn<quint32>("dataOffset");
    // One byte more than filesrc reads at a time by default, yet still inside the file, which
    // holds 8000 bytes after its header.
    QTest::newRow("past filesrc's first 4096 bytes") << 4097u;
    // Close to the top of 32 bits and far beyond the end of the file.
    QTest::newRow("0xFFFFFFF0") << 0xFFFFFFF0u;
}

// Every byte of the file comes out as a sample: au_header gives the length of that.
void TestGstreamerFaults::auparsePlaysTheHeaderOfAnOffsetPastItsFirstBuffer()
{
    QFETCH(quint32, dataOffset);
    AuHeader header;
    header.dataOffset = dataOffset;
    header.encoding = 2; // 8-bit linear
    header.rate = 8000;
    header.channels = 1;
    // The samples follow the header at once, whatever dataOffset claims.
    const QByteArray file = auHeaderBytes(header) + QByteArray(8000, '\0');
    const QString input = files_->bytes(QStringLiteral("far-offset.au"), file);
    const QString output = files_->path(QStringLiteral("far-offset.raw"));
    const QString failure = runPipelineToEnd(
        QStringLiteral("filesrc location=\"%1\" ! auparse ! filesink location=\"%2\"").arg(input, output));
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    // Equal sizes mean that the header came out too. Were the offset 4097 obeyed, the output would
    // be 4097 bytes shorter than the file.
    QVERIFY2(QFileInfo(output).size() == file.size(),
             qPrintable(QStringLiteral("%1 bytes played: auparse skips the header now, au_header must follow")
                            .arg(QFileInfo(output).size())));
}

void TestGstreamerFaults::apedemuxAbortsOnWrappingApeSize_data()
{
    QTest::addColumn<QByteArray>("file");
    QFile mp3(files_->sineMp3(QStringLiteral("ape.mp3"), 1));
    QVERIFY(mp3.open(QIODevice::ReadOnly));
    // 0xFFFFFFE0 is 32 below 2^32, so adding the 32 bytes of an APE header or footer to it in 32
    // bits gives 0.
    for (const NamedFile& file : wrappingApeFiles(mp3.readAll(), 0xFFFFFFE0u))
        QTest::newRow(file.name.constData()) << file.bytes;
}

// In a child process: the fault takes the process with it.
void TestGstreamerFaults::apedemuxAbortsOnWrappingApeSize()
{
    QFETCH(QByteArray, file);
    const QString path = files_->bytes(QStringLiteral("wrapping-ape.mp3"), file);
    QProcess launch;
    // "ulimit -c 0" keeps the abort from leaving a core file. exec puts gst-launch-1.0 in the
    // place of bash; otherwise bash would report the signal as an ordinary exit code and CrashExit
    // would not be seen. "gst" becomes $0 and the URI $1, so no character of the path is read as
    // shell code.
    launch.start(QStringLiteral("bash"),
                 {QStringLiteral("-c"), QStringLiteral("ulimit -c 0; exec gst-launch-1.0 -q playbin uri=\"$1\" "
                                                       "audio-sink=fakesink video-sink=fakesink"),
                  QStringLiteral("gst"), QUrl::fromLocalFile(path).toString()});
    QVERIFY(launch.waitForFinished(30000));
    const QByteArray errors = launch.readAllStandardError();
    QVERIFY2(launch.exitStatus() == QProcess::CrashExit,
             "gst-launch-1.0 plays it now: ape_tag_overrun's refusal of such sizes may go");
    // A crash alone is not enough: GLib's assertion message must name the source file, so that
    // some other crash is not taken for this fault.
    QVERIFY2(errors.contains("gsttagdemux.c") && errors.contains("assertion failed"), errors.constData());
}

// Not worked around: two halves of a tone in AAC join with the silence this
// leaves (qtdemux skips the frame before the edit list's start, and faad never
// gives its last frame), 1227 samples at 44.1 kHz for FFmpeg's files.
void TestGstreamerFaults::faadDecodesAnMp4ShortOfItsEditList()
{
    // Three seconds at 44100 Hz, 132300 frames, where a frame is one sample for each channel.
    constexpr qint64 kFrames = 3 * 44100;
    const QString wav = files_->soxSine(QStringLiteral("three.wav"), {"-r", "44100", "-b", "16", "-c", "2"}, "3");
    const QString m4a = files_->encoded(QStringLiteral("three.m4a"), wav, AudioFixtures::Encoder::FfmpegAac);
    const QString output = files_->path(QStringLiteral("three.raw"));
    const QString failure = runPipelineToEnd(
        QStringLiteral("filesrc location=\"%1\" ! qtdemux ! faad ! audio/x-raw,format=S16LE,channels=2 ! "
                       "filesink location=\"%2\"")
            .arg(m4a, output));
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    // Two channels of 16 bits make 4 bytes a frame. The caps in the pipeline hold faad to that
    // format, without which the division would be wrong.
    const qint64 decodedFrames = QFileInfo(output).size() / 4;
    // 1024 is the number of samples in one AAC frame, so at least one whole frame must be missing.
    // With 1227 missing, 131073 of the 132300 are decoded.
    QVERIFY2(kFrames - decodedFrames >= 1024,
             qPrintable(QStringLiteral("%1 of %2 frames decoded: AAC in MP4 may join without a silence now")
                            .arg(decodedFrames)
                            .arg(kFrames)));
}

int main(int argc, char* argv[])
{
    // Comes before any other GStreamer call, and takes GStreamer's own options out of argv so that
    // QTest does not meet options it does not know.
    gst_init(&argc, &argv);
    QGuiApplication app(argc, argv);
    TestGstreamerFaults test;
    // qExec returns 0 only if no test failed, and that becomes the exit code of the process.
    return QTest::qExec(&test, argc, argv);
}

#include "test_gstreamer_faults.moc"
