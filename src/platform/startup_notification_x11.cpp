/*
 * Tells an X11 desktop that a launch carrying a startup ID has been served by an existing window.
 * activateForStartup marks the window with the ID, asks for it to be made active using the time
 * held in the ID, then broadcasts the message that ends the launch's startup notice. The requests
 * go over Qt's own xcb connection, and the function does nothing on another platform, without an
 * ID or when the root window cannot be found.
 */
#include "platform/startup_notification_x11.h"

#include <QGuiApplication>
#include <QWidget>
#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {
// A client message holds this many bytes of a startup message.
constexpr int kChunkBytes = 20;
// _NET_ACTIVE_WINDOW's source: an application asks for itself.
constexpr quint32 kFromApplication = 1;

xcb_atom_t atom(xcb_connection_t* connection, const char* name)
{
    // The 0 asks the server to create the atom if it does not exist yet. Reading the reply waits
    // for a round trip, and the reply is malloc'ed, hence std::free.
    const auto cookie = xcb_intern_atom(connection, 0, quint16(std::strlen(name)), name);
    const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
        xcb_intern_atom_reply(connection, cookie, nullptr), &std::free);
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

xcb_window_t rootOf(xcb_connection_t* connection, xcb_window_t window)
{
    const std::unique_ptr<xcb_get_geometry_reply_t, decltype(&std::free)> reply(
        xcb_get_geometry_reply(connection, xcb_get_geometry(connection, window), nullptr), &std::free);
    return reply ? reply->root : xcb_window_t(XCB_WINDOW_NONE);
}

xcb_client_message_event_t clientMessage(xcb_window_t window, xcb_atom_t type, quint8 format)
{
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = format;
    event.window = window;
    event.type = type;
    return event;
}

void askActive(xcb_connection_t* connection, xcb_window_t root, xcb_window_t window, quint32 time)
{
    auto event = clientMessage(window, atom(connection, "_NET_ACTIVE_WINDOW"), 32);
    event.data.data32[0] = kFromApplication;
    event.data.data32[1] = time;
    // Sent to the root window with the substructure masks, which is where a window manager listens
    // for such requests.
    xcb_send_event(connection, 0, root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char*>(&event));
}

// The message goes to the root window in pieces, its closing NUL included.
void broadcast(xcb_connection_t* connection, xcb_window_t root, xcb_window_t window, const QByteArray& message)
{
    const xcb_atom_t begin = atom(connection, "_NET_STARTUP_INFO_BEGIN");
    const xcb_atom_t more = atom(connection, "_NET_STARTUP_INFO");
    const QByteArray bytes = message + '\0';
    // With a ten-character ID that needs no escapes, the message is 23 bytes, 24 with the NUL: a
    // BEGIN event carries 20 and a second event the last 4. The event starts zeroed, so the unused
    // bytes of the last piece are zero.
    for (int offset = 0; offset < bytes.size(); offset += kChunkBytes) {
        auto event = clientMessage(window, offset == 0 ? begin : more, 8);
        const int length = std::min<int>(kChunkBytes, int(bytes.size()) - offset);
        std::memcpy(event.data.data8, bytes.constData() + offset, size_t(length));
        xcb_send_event(connection, 0, root, XCB_EVENT_MASK_PROPERTY_CHANGE,
                       reinterpret_cast<const char*>(&event));
    }
}

// The value quoted, with the protocol's escapes for a quote and a backslash.
QByteArray startupRemoveMessage(const QByteArray& startupId)
{
    QByteArray escaped;
    for (const char byte : startupId) {
        // For example, an ID of a"b is sent as a\"b.
        if (byte == '"' || byte == '\\')
            escaped += '\\';
        escaped += byte;
    }
    return "remove: ID=\"" + escaped + '"';
}
}

quint32 startupTimeOf(const QByteArray& startupId)
{
    // The last "_TIME" counts, as the text before it may hold the same letters. "host_TIME123"
    // gives 123; a missing mark, trailing letters or a number beyond 32 bits gives 0, which X11
    // reads as the current time.
    const int at = startupId.lastIndexOf("_TIME");
    if (at < 0)
        return 0;
    bool ok = false;
    const quint32 time = startupId.mid(at + 5).toUInt(&ok);
    return ok ? time : 0;
}

void activateForStartup(QWidget& window, const QByteArray& startupId)
{
    // Null unless Qt runs on its X11 platform, as under Wayland.
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || startupId.isEmpty())
        return;
    xcb_connection_t* connection = x11->connection();
    // winId() creates the native window if there is none yet.
    const auto id = xcb_window_t(window.winId());
    const xcb_window_t root = rootOf(connection, id);
    if (root == XCB_WINDOW_NONE)
        return;
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, atom(connection, "_NET_STARTUP_ID"),
                        atom(connection, "UTF8_STRING"), 8, quint32(startupId.size()), startupId.constData());
    askActive(connection, root, id, startupTimeOf(startupId));
    broadcast(connection, root, id, startupRemoveMessage(startupId));
    // xcb only buffers requests that wait for no reply; without the flush the last events could
    // stay unsent.
    xcb_flush(connection);
}
