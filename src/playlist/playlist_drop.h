#pragma once

#include <QObject>
#include <QStringList>

class QAbstractItemView;

// Files dropped on the playlist from a file manager (text/uri-list). Only such
// drops are taken, and none while a modal window of the program is open, as
// the list then takes no clicks either.
class PlaylistDrop : public QObject {
    Q_OBJECT
public:
    explicit PlaylistDrop(QAbstractItemView& list);

signals:
    // The URIs in the order dropped, still percent-encoded.
    void dropped(const QStringList& uris);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
