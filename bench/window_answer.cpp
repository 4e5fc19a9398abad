// How long a window keeps its user waiting: pings it every 20 ms with
// _NET_WM_PING, as a window manager does, and prints the longest wait for an
// answer. A client answers from its event loop, so the longest wait is the
// longest time the window's thread was away from it.
//
// window_answer (--id WINDOW | --class NAME | --title TEXT) [--seconds S]
// Without --seconds it pings until SIGINT or SIGTERM. Prints one line:
//   pings=<sent> unanswered=<at the end> longest_ms=<wait> median_ms=<wait>
// A ping still unanswered at the end counts with its wait so far.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <poll.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace {
using Clock = std::chrono::steady_clock;
constexpr std::chrono::milliseconds kPingEvery{20};
constexpr std::chrono::seconds kFindFor{10};

volatile std::sig_atomic_t stopAsked = 0;
Window pinged = None;
bool windowGone = false;

struct Target {
    std::string by; // "--id", "--class" or "--title"
    std::string value;
};

struct Options {
    Target target;
    std::optional<double> seconds;
};

struct Atoms {
    Atom protocols;
    Atom ping;
    Atom netName;
    Atom utf8;
    Atom wmCheck;
};

Atoms internAtoms(Display* display)
{
    const auto atom = [display](const char* name) { return XInternAtom(display, name, False); };
    return {atom("WM_PROTOCOLS"), atom("_NET_WM_PING"), atom("_NET_WM_NAME"), atom("UTF8_STRING"),
            atom("_NET_SUPPORTING_WM_CHECK")};
}

[[noreturn]] void usage()
{
    std::fprintf(stderr, "usage: window_answer (--id WINDOW | --class NAME | --title TEXT) [--seconds S]\n");
    std::exit(2);
}

Options parse(int argc, char* argv[])
{
    Options options;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string flag = argv[i];
        if (flag == "--seconds")
            options.seconds = std::atof(argv[i + 1]);
        else if (flag == "--id" || flag == "--class" || flag == "--title")
            options.target = {flag, argv[i + 1]};
        else
            usage();
    }
    if (options.target.by.empty() || argc % 2 == 0)
        usage();
    return options;
}

int noteError(Display*, XErrorEvent* error)
{
    if (error->error_code == BadWindow && error->resourceid == pinged)
        windowGone = true;
    return 0;
}

void askToStop(int)
{
    stopAsked = 1;
}

std::string titleOf(Display* display, Window window, const Atoms& atoms)
{
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char* data = nullptr;
    std::string title;
    if (XGetWindowProperty(display, window, atoms.netName, 0, 1024, False, atoms.utf8, &type, &format, &count,
                           &after, &data) == Success && data) {
        title.assign(reinterpret_cast<char*>(data), count);
        XFree(data);
    }
    return title;
}

bool hasClass(Display* display, Window window, const std::string& name)
{
    XClassHint hint{};
    if (!XGetClassHint(display, window, &hint))
        return false;
    const bool matches = name == hint.res_name || name == hint.res_class;
    XFree(hint.res_name);
    XFree(hint.res_class);
    return matches;
}

bool isShown(Display* display, Window window)
{
    XWindowAttributes attributes;
    return XGetWindowAttributes(display, window, &attributes) && attributes.map_state == IsViewable;
}

bool answersPings(Display* display, Window window, const Atoms& atoms)
{
    Atom* protocols = nullptr;
    int count = 0;
    if (!XGetWMProtocols(display, window, &protocols, &count))
        return false;
    const bool answers = std::find(protocols, protocols + count, atoms.ping) != protocols + count;
    XFree(protocols);
    return answers;
}

bool matches(Display* display, Window window, const Target& target, const Atoms& atoms)
{
    if (!isShown(display, window) || !answersPings(display, window, atoms))
        return false;
    if (target.by == "--class")
        return hasClass(display, window, target.value);
    return titleOf(display, window, atoms) == target.value;
}

// Without a window manager the windows that ping concerns are the root's children.
std::optional<Window> findAmongTopLevels(Display* display, const Target& target, const Atoms& atoms)
{
    Window root, parent;
    Window* children = nullptr;
    unsigned int count = 0;
    std::optional<Window> found;
    if (!XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count))
        return found;
    for (unsigned int i = 0; i < count && !found; ++i)
        if (matches(display, children[i], target, atoms))
            found = children[i];
    XFree(children);
    return found;
}

std::optional<Window> findWindow(Display* display, const Target& target, const Atoms& atoms)
{
    if (target.by == "--id")
        return static_cast<Window>(std::strtoul(target.value.c_str(), nullptr, 0));
    const Clock::time_point giveUp = Clock::now() + kFindFor;
    while (Clock::now() < giveUp) {
        if (const auto window = findAmongTopLevels(display, target, atoms))
            return window;
        poll(nullptr, 0, 50);
    }
    return std::nullopt;
}

// A window manager would take the answers too, and could hold the window's
// messages; the figures are for a client alone on its server.
bool windowManagerRuns(Display* display, const Atoms& atoms)
{
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char* data = nullptr;
    XGetWindowProperty(display, DefaultRootWindow(display), atoms.wmCheck, 0, 1, False, XA_WINDOW, &type, &format,
                       &count, &after, &data);
    if (!data)
        return false;
    const Window check = count > 0 ? *reinterpret_cast<Window*>(data) : None;
    XFree(data);
    // A manager that ended leaves the property behind, naming a window gone with it.
    XWindowAttributes attributes;
    return check != None && XGetWindowAttributes(display, check, &attributes);
}

void sendPing(Display* display, Window window, const Atoms& atoms, long serial)
{
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = atoms.protocols;
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(atoms.ping);
    event.xclient.data.l[1] = serial; // the "timestamp", which the answer carries back
    event.xclient.data.l[2] = static_cast<long>(window);
    XSendEvent(display, window, False, NoEventMask, &event);
    XFlush(display);
}

class Waits {
public:
    void sent(long serial) { outstanding_[serial] = Clock::now(); }
    void answered(long serial)
    {
        const auto ping = outstanding_.find(serial);
        if (ping == outstanding_.end())
            return;
        waits_.push_back(millisecondsSince(ping->second));
        outstanding_.erase(ping);
    }
    void report(long pings) const
    {
        std::vector<double> waits = waits_;
        for (const auto& ping : outstanding_)
            waits.push_back(millisecondsSince(ping.second));
        std::sort(waits.begin(), waits.end());
        const double longest = waits.empty() ? 0 : waits.back();
        const double median = waits.empty() ? 0 : waits[waits.size() / 2];
        std::printf("pings=%ld unanswered=%zu longest_ms=%.1f median_ms=%.2f%s\n", pings, outstanding_.size(), longest,
                    median, windowGone ? " (the window went away)" : "");
        std::fflush(stdout);
    }

private:
    static double millisecondsSince(Clock::time_point start)
    {
        return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    }

    std::map<long, Clock::time_point> outstanding_;
    std::vector<double> waits_;
};

// Clients send the answer to the root with a redirect mask and a notify one
// (Qt's is StructureNotify, the standard's SubstructureNotify); taking the
// redirect would make this the window manager, so both notify ones.
void listenForAnswers(Display* display)
{
    XSelectInput(display, DefaultRootWindow(display), StructureNotifyMask | SubstructureNotifyMask);
}

// The client sends its answer to the root window, for the window manager.
void takeAnswers(Display* display, Window window, const Atoms& atoms, Waits& waits)
{
    while (XPending(display)) {
        XEvent event;
        XNextEvent(display, &event);
        const XClientMessageEvent& message = event.xclient;
        if (event.type == ClientMessage && message.message_type == atoms.protocols &&
            static_cast<Atom>(message.data.l[0]) == atoms.ping && static_cast<Window>(message.data.l[2]) == window)
            waits.answered(message.data.l[1]);
    }
}

void waitForServerOrTime(Display* display, Clock::time_point until)
{
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now()).count();
    pollfd server{ConnectionNumber(display), POLLIN, 0};
    poll(&server, 1, static_cast<int>(std::max<long long>(0, left)));
}

long pingUntilStopped(Display* display, Window window, const Atoms& atoms, std::optional<double> seconds, Waits& waits)
{
    const Clock::time_point start = Clock::now();
    const Clock::time_point end =
        seconds ? start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(*seconds))
                : Clock::time_point::max();
    Clock::time_point nextPing = start;
    long pings = 0;
    while (!stopAsked && !windowGone && Clock::now() < end) {
        if (Clock::now() >= nextPing) {
            waits.sent(++pings);
            sendPing(display, window, atoms, pings);
            nextPing += kPingEvery;
        }
        takeAnswers(display, window, atoms, waits);
        waitForServerOrTime(display, std::min(nextPing, end));
    }
    takeAnswers(display, window, atoms, waits);
    return pings;
}

void stopOnSignals()
{
    struct sigaction action {};
    action.sa_handler = askToStop;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}
}

int main(int argc, char* argv[])
{
    const Options options = parse(argc, argv);
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "window_answer: no X display\n");
        return 1;
    }
    XSetErrorHandler(noteError);
    const Atoms atoms = internAtoms(display);
    if (windowManagerRuns(display, atoms)) {
        std::fprintf(stderr, "window_answer: a window manager runs on this display; use a bare X server\n");
        return 1;
    }
    const std::optional<Window> window = findWindow(display, options.target, atoms);
    if (!window || !answersPings(display, *window, atoms)) {
        std::fprintf(stderr, "window_answer: no shown window %s %s that answers pings\n", options.target.by.c_str(),
                     options.target.value.c_str());
        return 1;
    }
    pinged = *window;
    stopOnSignals();
    listenForAnswers(display);
    Waits waits;
    const long pings = pingUntilStopped(display, *window, atoms, options.seconds, waits);
    waits.report(pings);
    return windowGone ? 1 : 0;
}
