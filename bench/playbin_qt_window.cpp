// The floor of the stack: the do-nothing Qt window of the player's size holding
// GStreamer's playbin, built as the idle player holds it (--pipeline) or
// playing a file (--play FILE, flags 0x12 into pulsesink, as the bare
// gst-launch-1.0 run does). No controls, no text.
#include <QApplication>
#include <QWidget>
#include <gst/gst.h>

#include <cstring>

namespace {

GstElement* makePlaybin()
{
    GstElement* playbin = gst_element_factory_make("playbin", nullptr);
    g_object_set(playbin, "flags", 0x12, "audio-sink", gst_element_factory_make("pulsesink", nullptr),
                 nullptr);
    return playbin;
}

void play(GstElement* playbin, const char* path)
{
    gchar* uri = gst_filename_to_uri(path, nullptr);
    g_object_set(playbin, "uri", uri, nullptr);
    g_free(uri);
    gst_element_set_state(playbin, GST_STATE_PLAYING);
}

} // namespace

int main(int argc, char* argv[])
{
    const bool playing = argc == 3 && std::strcmp(argv[1], "--play") == 0;
    if (!playing && !(argc == 2 && std::strcmp(argv[1], "--pipeline") == 0)) {
        g_printerr("usage: %s --pipeline | --play FILE\n", argv[0]);
        return 2;
    }
    gst_init(nullptr, nullptr);
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("playbin Qt window"));
    window.resize(448, 330);
    window.show();
    GstElement* playbin = makePlaybin();
    if (playing)
        play(playbin, argv[2]);
    return app.exec();
}
