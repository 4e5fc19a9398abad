#pragma once

#include "player/media_player.h"

#include <QObject>
#include <QString>

// What the desktop (media keys, sound applets) may ask of the player and
// learn from it. Times are in microseconds, the volume is the player's, in
// hundredths of a decibel.
class MediaKeys : public QObject {
    Q_OBJECT
public:
    struct Track {
        int number = 0;        // new for every file opened
        QString path;          // empty when no file is open
        qint64 lengthUs = -1;  // negative when unknown
        MediaPlayer::Tags tags;
    };

    using QObject::QObject;

    virtual MediaPlayer::State state() const = 0;
    virtual Track track() const = 0;
    virtual qint64 positionUs() const = 0;
    virtual int volume() const = 0;
    virtual bool muted() const = 0;
    virtual bool canGoNext() const = 0;
    virtual bool canGoPrevious() const = 0;
    virtual bool canPlay() const = 0;
    virtual bool canPause() const = 0;
    virtual bool canSeek() const = 0;
    // False while the window would ignore a click: the commands from play()
    // on are then dropped, but for open().
    virtual bool acceptsCommands() const = 0;

    virtual void raise() = 0;
    virtual void quit() = 0;
    virtual void play() = 0;
    virtual void pause() = 0;
    virtual void playPause() = 0;
    virtual void stop() = 0;
    virtual void next() = 0;
    virtual void previous() = 0;
    // Past the end of the track goes on to the next one.
    virtual void seekTo(qint64 positionUs) = 0;
    // Unmutes: the level set is the level heard.
    virtual void setVolume(int hundredthsOfDb) = 0;
    // Appends a folder, a playlist file or a file of the player's types, as
    // from the command line, and plays it; while a modal window is open it
    // waits for it to close. Anything else is left out unsaid: the caller is
    // told apart whether it was taken (desktop_type.h).
    virtual void open(const QString& absoluteName) = 0;

signals:
    void stateChanged();
    void trackChanged();
    // The volume or the mute.
    void volumeChanged();
    // The position jumped, other than by the clock running: told once where
    // it lands.
    void seeked();
};
