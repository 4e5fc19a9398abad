#pragma once

#include "player/media_keys/command_queue.h"
#include "player/media_keys/media_keys.h"

#include <QDBusAbstractAdaptor>
#include <QDBusContext>
#include <QDBusObjectPath>
#include <QVariantMap>

#include <functional>

// org.mpris.MediaPlayer2.Player: what plays, and the commands of the media keys.
class MprisPlayerAdaptor : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.mpris.MediaPlayer2.Player")
    Q_PROPERTY(QString PlaybackStatus READ playbackStatus)
    Q_PROPERTY(double Rate READ rate)
    Q_PROPERTY(double MinimumRate READ rate)
    Q_PROPERTY(double MaximumRate READ rate)
    Q_PROPERTY(QVariantMap Metadata READ metadata)
    Q_PROPERTY(double Volume READ volume WRITE setVolume)
    Q_PROPERTY(qlonglong Position READ position)
    Q_PROPERTY(bool CanGoNext READ canGoNext)
    Q_PROPERTY(bool CanGoPrevious READ canGoPrevious)
    Q_PROPERTY(bool CanPlay READ canPlay)
    Q_PROPERTY(bool CanPause READ canPause)
    Q_PROPERTY(bool CanSeek READ canSeek)
    Q_PROPERTY(bool CanControl READ canControl)
public:
    // The host hands over its context for answers that are errors.
    MprisPlayerAdaptor(QObject& host, const QDBusContext& call, MediaKeys& keys);

    QString playbackStatus() const;
    // Only normal speed.
    double rate() const { return 1.0; }
    QVariantMap metadata() const;
    double volume() const;
    void setVolume(double volume);
    qlonglong position() const;
    bool canGoNext() const;
    bool canGoPrevious() const;
    bool canPlay() const;
    bool canPause() const;
    bool canSeek() const;
    bool canControl() const { return true; }

public slots:
    void Next();
    void Previous();
    void Pause();
    void PlayPause();
    void Stop();
    void Play();
    void Seek(qlonglong offset);
    void SetPosition(const QDBusObjectPath& trackId, qlonglong position);
    void OpenUri(const QString& uri);

signals:
    void Seeked(qlonglong position);

private:
    QDBusObjectPath trackId() const;
    static void addTags(QVariantMap& metadata, const MediaKeys::Track& track);
    void later(const QString& name, std::function<void()> command);
    void answerWhetherTaken(const QString& name, const QString& uri);

    const QDBusContext& call_;
    MediaKeys& keys_;
    CommandQueue commands_;
    // Each OpenUri is a command of its own: none replaces another.
    quint64 opensPosted_ = 0;
    // The offsets of the Seeks merged into the one waiting.
    qlonglong waitingSeekUs_ = 0;
};
