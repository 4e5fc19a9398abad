// Prints each startup notification message sent to the root window of the
// display, one a line, until it is ended; "ready" first, once it listens.
#include <X11/Xlib.h>

#include <cstdio>
#include <map>
#include <string>

int main()
{
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return 1;
    XSelectInput(display, DefaultRootWindow(display), PropertyChangeMask);
    const Atom begin = XInternAtom(display, "_NET_STARTUP_INFO_BEGIN", False);
    const Atom more = XInternAtom(display, "_NET_STARTUP_INFO", False);
    std::map<Window, std::string> partial;
    std::puts("ready");
    std::fflush(stdout);
    for (;;) {
        XEvent event;
        XNextEvent(display, &event);
        const XClientMessageEvent& message = event.xclient;
        if (event.type != ClientMessage || message.format != 8
            || (message.message_type != begin && message.message_type != more))
            continue;
        std::string& text = partial[message.window];
        if (message.message_type == begin)
            text.clear();
        for (const char byte : message.data.b) {
            if (byte == '\0') {
                std::printf("%s\n", text.c_str());
                std::fflush(stdout);
                partial.erase(message.window);
                break;
            }
            text += byte;
        }
    }
}
