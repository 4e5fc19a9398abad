#pragma once

#include "player/media_keys/media_keys.h"

class Form1;

// The media keys over the main window: each command runs the handler of the
// button that does the same, inside the window's guard, so its rules and
// messages hold. What plays comes from the player the window drives.
class WindowMediaKeys : public MediaKeys {
    Q_OBJECT
public:
    explicit WindowMediaKeys(Form1& window);

    MediaPlayer::State state() const override;
    Track track() const override;
    qint64 positionUs() const override;
    int volume() const override;
    bool muted() const override;
    bool canGoNext() const override;
    bool canGoPrevious() const override;
    bool canPlay() const override;
    bool canPause() const override;
    bool canSeek() const override;
    bool acceptsCommands() const override;

    void raise() override;
    void quit() override;
    void play() override;
    void pause() override;
    void playPause() override;
    void stop() override;
    void next() override;
    void previous() override;
    void seekTo(qint64 positionUs) override;
    void setVolume(int hundredthsOfDb) override;
    void open(const QString& absoluteName) override;

private:
    void pressPauseWhile(MediaPlayer::State state);
    void playRow(int row);
    void newTrack();
    void positionMoved();
    void dragEnded();

    Form1& window_;
    MediaPlayer& player_;
    int trackNumber_ = 0;
    // A file opened since the last close: the next opening is a join.
    bool openSinceClose_ = false;
    bool dragMoved_ = false;
};
