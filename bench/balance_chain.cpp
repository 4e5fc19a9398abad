// Decodes an MP3 as fast as possible through the player's own pipeline (at the
// centre or off it) or through a bare playbin, for instruction counts under
// callgrind: see balance_chain.sh.
#include "support/patient_player.h"

#include <QCoreApplication>
#include <cstdio>
#include <cstring>
#include <gst/gst.h>

namespace {

constexpr const char* kFastSink = "fakesink sync=false";

int playWithPlayer(QCoreApplication& app, const QString& path, int balance)
{
    PatientPlayer player(QString::fromLatin1(kFastSink));
    // Each open is waited for, so what is timed is the open itself.
    player.setBalance(balance);
    QObject::connect(&player, &MediaPlayer::EndOfStream, &app, &QCoreApplication::quit);
    player.setFileName(path);
    player.play();
    return app.exec();
}

// The flags the player uses, into the same sink.
int playBare(const char* path)
{
    GstElement* playbin = gst_element_factory_make("playbin", nullptr);
    gchar* uri = gst_filename_to_uri(path, nullptr);
    g_object_set(playbin, "uri", uri, "flags", 0x02 | 0x10, "audio-sink",
                 gst_parse_bin_from_description(kFastSink, TRUE, nullptr), nullptr);
    g_free(uri);
    gst_element_set_state(playbin, GST_STATE_PLAYING);
    GstBus* bus = gst_element_get_bus(playbin);
    GstMessage* end = gst_bus_timed_pop_filtered(bus, GST_CLOCK_TIME_NONE,
                                                 GstMessageType(GST_MESSAGE_EOS | GST_MESSAGE_ERROR));
    const bool ended = GST_MESSAGE_TYPE(end) == GST_MESSAGE_EOS;
    gst_message_unref(end);
    gst_object_unref(bus);
    gst_element_set_state(playbin, GST_STATE_NULL);
    gst_object_unref(playbin);
    return ended ? 0 : 1;
}

} // namespace

int main(int argc, char* argv[])
{
    gst_init(&argc, &argv);
    QCoreApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: balance_chain FILE centre|off-centre|bare\n");
        return 2;
    }
    if (std::strcmp(argv[2], "bare") == 0)
        return playBare(argv[1]);
    return playWithPlayer(app, QString::fromLocal8Bit(argv[1]), std::strcmp(argv[2], "centre") == 0 ? 0 : 100);
}
