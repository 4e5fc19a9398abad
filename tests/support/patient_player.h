#pragma once

#include "player/engine/gst_media_player.h"

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTimer>

// The real player, whose setFileName waits on signals for the open's answer
// however busy the machine is, for tests and benchmarks of what a file opens
// as, not of when: a file refused (openRefused) is thrown as MediaPlayerError.
// Header only, so the benchmarks share it.
class PatientPlayer : public GstMediaPlayer {
public:
    explicit PatientPlayer(const QString& sinkDescription = QStringLiteral("autoaudiosink"))
        : GstMediaPlayer(sinkDescription)
    {
    }

    void setFileName(const QString& path) override
    {
        QString refusal;
        const QMetaObject::Connection refused =
            connect(this, &GstMediaPlayer::openRefused, this, [&refusal](const QString& reason) { refusal = reason; });
        GstMediaPlayer::setFileName(path);
        const QDeadlineTimer deadline(kAnswerWaitMs);
        while (!path.isEmpty() && fileName() == path && !isOpened() && !deadline.hasExpired()) {
            QEventLoop answered;
            connect(this, &MediaPlayer::fileChanged, &answered, &QEventLoop::quit);
            QTimer::singleShot(deadline.remainingTime(), &answered, &QEventLoop::quit);
            answered.exec();
        }
        disconnect(refused);
        if (!refusal.isEmpty())
            throw MediaPlayerError(refusal);
    }

private:
    static constexpr int kAnswerWaitMs = 20000;
};
