#pragma once

#include <gst/gst.h>

#include <QByteArray>
#include <QString>
#include <mutex>

// The picture embedded in the open track, as a file of the player's own for
// the desktop to show: one at a time, in a private folder of the user's
// runtime folder (a tmpfs, so a write there takes milliseconds: it is done on
// the engine's thread, never the window's). Each file has a name of its own,
// not guessable, made with O_EXCL and mode 0600; the one before goes as the
// next is shown, when the track closes, and on the way out. Thread-safe.
class CoverArtFile {
public:
    CoverArtFile() = default;
    CoverArtFile(const CoverArtFile&) = delete;
    CoverArtFile& operator=(const CoverArtFile&) = delete;
    ~CoverArtFile();

    // Writes the picture's bytes and removes the file shown before; returns
    // the new file's file:// URL, or empty when there is no picture or it
    // could not be written.
    QString show(GstSample* picture);
    // No picture is shown any more.
    void remove();
    // Removes the file for good: nothing is written after it.
    void withdraw();

private:
    // A file written, with the folder it was made in held open.
    struct Written {
        int folder = -1;
        QByteArray folderPath;
        QByteArray name;
    };
    static Written write(GstSample* picture);
    void removeShown();

    std::mutex mutex_;
    Written shown_;
    bool withdrawn_ = false;
};
