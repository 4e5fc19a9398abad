#include "playlist/playlist_drop.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDropEvent>
#include <QMimeData>

#include <optional>

namespace {
const QString kUriList = QStringLiteral("text/uri-list");

// Never a move: a file manager deletes what it moved once the drop is taken.
std::optional<Qt::DropAction> actionTaken(const QDropEvent& event)
{
    if (!event.mimeData()->hasFormat(kUriList) || QApplication::activeModalWidget() != nullptr)
        return std::nullopt;
    for (const Qt::DropAction action : {Qt::CopyAction, Qt::LinkAction})
        if (event.possibleActions() & action)
            return action;
    return std::nullopt;
}

// True when taken.
bool answer(QDropEvent& event)
{
    const std::optional<Qt::DropAction> action = actionTaken(event);
    if (!action) {
        event.ignore();
        return false;
    }
    event.setDropAction(*action);
    event.accept();
    return true;
}

// Read from the bytes, not QMimeData::urls(): a name's bytes that are not
// UTF-8 stay percent-encoded.
QStringList urisOf(const QMimeData& data)
{
    QStringList uris;
    for (const QByteArray& line : data.data(kUriList).split('\n')) {
        const QByteArray uri = line.trimmed();
        if (!uri.isEmpty() && !uri.startsWith('#'))
            uris.append(QString::fromLatin1(uri));
    }
    return uris;
}
}

PlaylistDrop::PlaylistDrop(QAbstractItemView& list) : QObject(&list)
{
    list.setAcceptDrops(true);
    list.viewport()->installEventFilter(this);
}

bool PlaylistDrop::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove:
        answer(*static_cast<QDropEvent*>(event));
        return true;
    case QEvent::Drop: {
        auto& drop = *static_cast<QDropEvent*>(event);
        if (!answer(drop))
            return true;
        // After the drop is answered: the drag source is not kept waiting on our messages.
        QMetaObject::invokeMethod(this, [this, uris = urisOf(*drop.mimeData())] { emit dropped(uris); },
                                  Qt::QueuedConnection);
        return true;
    }
    default:
        return QObject::eventFilter(watched, event);
    }
}
