// The floor of the stack: the do-nothing Qt window of the player's size holding
// GStreamer's playbin, built as the idle player holds it (--pipeline) or
// playing a file (--play FILE, flags 0x12 into pulsesink, as the bare
// gst-launch-1.0 run does). No controls, no text. With --file-dialog as well,
// Ctrl+F opens Qt's own file dialog as the player's Add File does (title,
// filter, typed names) and Ctrl+P plays the file chosen in it: what Qt's dialog
// leaves behind in a window that has nothing else.
#include <QApplication>
#include <QFileDialog>
#include <QShortcut>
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

void play(GstElement* playbin, const QByteArray& path)
{
    gchar* uri = gst_filename_to_uri(path.constData(), nullptr);
    g_object_set(playbin, "uri", uri, nullptr);
    g_free(uri);
    gst_element_set_state(playbin, GST_STATE_PLAYING);
}

QString chooseFile(QWidget& window)
{
    QFileDialog dialog(&window, QStringLiteral("Load your MP3."));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilter(QStringLiteral("MP3 Files (*.MP3 *.WAV)"));
    return dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()
        ? dialog.selectedFiles().constFirst()
        : QString();
}

} // namespace

int main(int argc, char* argv[])
{
    const bool withDialog = argc > 1 && std::strcmp(argv[argc - 1], "--file-dialog") == 0;
    const int modeArguments = withDialog ? argc - 1 : argc;
    const bool playing = modeArguments == 3 && std::strcmp(argv[1], "--play") == 0;
    if (!playing && !(modeArguments == 2 && std::strcmp(argv[1], "--pipeline") == 0)) {
        g_printerr("usage: %s --pipeline | --play FILE  [--file-dialog]\n", argv[0]);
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
    QString chosen;
    if (withDialog) {
        auto* open = new QShortcut(QKeySequence(QStringLiteral("Ctrl+F")), &window);
        QObject::connect(open, &QShortcut::activated, &window, [&] { chosen = chooseFile(window); });
        auto* start = new QShortcut(QKeySequence(QStringLiteral("Ctrl+P")), &window);
        QObject::connect(start, &QShortcut::activated, &window, [&] {
            if (!chosen.isEmpty())
                play(playbin, QFile::encodeName(chosen));
        });
    }
    return app.exec();
}
