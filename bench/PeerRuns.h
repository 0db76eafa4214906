#pragma once

// Whole programs on a real X display, for the benches that set ours beside
// the peer editors: fresh homes, the moment a main window is mapped (the X
// server's MapNotify, splash windows passed over), the moment a program has
// done its work (its processor time stops growing), typed keys (XTest,
// loaded when asked for), peak memory and processor time from /proc.
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <dlfcn.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <vector>

namespace PeerRuns {

inline double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

inline QProcessEnvironment freshEnvironment(const QString &root)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char *name :
         {"HOME", "DALVEX_HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR"}) {
        const QString folder = root + QLatin1Char('/') + QLatin1String(name);
        QDir().mkpath(folder);
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        env.insert(QLatin1String(name), folder);
    }
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    return env;
}

// A field of /proc/<pid>/status in kB ("VmHWM:" the peak).
inline long statusKilobytes(qint64 pid, const char *field = "VmHWM:")
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(field))
            return line.mid(qsizetype(qstrlen(field))).trimmed().split(' ').value(0).toLong();
    }
    return 0;
}

inline long peakKilobytes(qint64 pid)
{
    return statusKilobytes(pid);
}

// The processes started by the process and by those it started, at any
// depth, that run now; with `command`, only those of that command name (as
// /proc tells it: its first 15 characters).
inline std::vector<qint64> descendants(qint64 pid, const QByteArray &command = QByteArray())
{
    // Each running process's parent and command name, from /proc/<pid>/stat.
    struct Entry {
        qint64 pid;
        qint64 parent;
        QByteArray command;
    };
    std::vector<Entry> entries;
    const QStringList names = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &name : names) {
        bool number = false;
        const qint64 id = name.toLongLong(&number);
        QFile stat(QStringLiteral("/proc/%1/stat").arg(name));
        if (!number || !stat.open(QIODevice::ReadOnly))
            continue;
        const QByteArray text = stat.readAll();
        const qsizetype open = text.indexOf('('), close = text.lastIndexOf(')');
        if (open < 0 || close < open)
            continue;
        const QList<QByteArray> fields = text.mid(close + 2).split(' ');
        entries.push_back({id, fields.value(1).toLongLong(), text.mid(open + 1, close - open - 1)});
    }
    std::vector<qint64> found, within{pid};
    for (size_t next = 0; next < within.size(); ++next) {
        for (const Entry &entry : entries) {
            if (entry.parent != within[next])
                continue;
            within.push_back(entry.pid);
            if (command.isEmpty() || entry.command == command.left(15))
                found.push_back(entry.pid);
        }
    }
    return found;
}

// The web engine's own processes under the program (its renderers, its
// graphics and utility processes).
inline std::vector<qint64> webEngineProcesses(qint64 pid)
{
    return descendants(pid, QByteArrayLiteral("QtWebEngineProcess"));
}

// Processor time (user and system) the process has used so far, in ms.
inline double cpuMilliseconds(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray text = stat.readAll();
    const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
    return (fields.value(11).toDouble() + fields.value(12).toDouble()) * 1000.0 / double(sysconf(_SC_CLK_TCK));
}

// Watches the root window for top-level windows being mapped.
class MapWatch
{
public:
    MapWatch()
    {
        m_display = XOpenDisplay(nullptr);
        if (m_display) {
            XSelectInput(m_display, DefaultRootWindow(m_display), SubstructureNotifyMask);
            XSync(m_display, True);
            m_type = XInternAtom(m_display, "_NET_WM_WINDOW_TYPE", False);
            m_splash = XInternAtom(m_display, "_NET_WM_WINDOW_TYPE_SPLASH", False);
        }
    }
    ~MapWatch()
    {
        if (m_display)
            XCloseDisplay(m_display);
    }
    MapWatch(const MapWatch &) = delete;
    MapWatch &operator=(const MapWatch &) = delete;

    bool valid() const { return m_display != nullptr; }
    Display *display() const { return m_display; }
    void drain()
    {
        XSync(m_display, False);
        while (XPending(m_display)) {
            XEvent event;
            XNextEvent(m_display, &event);
        }
    }
    // Waits for the next top-level window of an ordinary program to be
    // mapped, a splash window passed over; the window, or 0. With
    // `firstMapMs`, the moment (on `clock`) the first window of any kind
    // was mapped, a splash included, is kept there.
    Window waitForMap(const QElapsedTimer &clock, int ceilingMs, double *firstMapMs = nullptr)
    {
        Window mapped = 0;
        waitFor(clock, ceilingMs, [&](const XEvent &event) {
            if (event.type != MapNotify || event.xmap.override_redirect)
                return false;
            if (firstMapMs && *firstMapMs < 0)
                *firstMapMs = clock.nsecsElapsed() / 1e6;
            if (isSplash(event.xmap.window))
                return false;
            mapped = event.xmap.window;
            return true;
        });
        return mapped;
    }
    // The largest top-level window shown now of the process (by the
    // _NET_WM_PID its toolkit sets), splash windows passed over; 0 when none.
    // A program that makes its main window anew has it here, unlike from
    // the map it was first found by.
    Window shownWindowOf(qint64 pid)
    {
        const Atom pidAtom = XInternAtom(m_display, "_NET_WM_PID", False);
        Window root = 0, parent = 0, *children = nullptr;
        unsigned int count = 0;
        if (!XQueryTree(m_display, DefaultRootWindow(m_display), &root, &parent, &children, &count))
            return 0;
        Window found = 0;
        long largest = 0;
        for (unsigned int i = 0; i < count; ++i) {
            XWindowAttributes attributes;
            if (!XGetWindowAttributes(m_display, children[i], &attributes) || attributes.map_state != IsViewable
                || attributes.override_redirect || isSplash(children[i]))
                continue;
            Atom actualType = 0;
            int format = 0;
            unsigned long items = 0, after = 0;
            unsigned char *data = nullptr;
            long owner = -1;
            if (XGetWindowProperty(m_display, children[i], pidAtom, 0, 1, False, XA_CARDINAL, &actualType, &format,
                                   &items, &after, &data)
                    == Success
                && data) {
                if (items == 1 && format == 32)
                    owner = *reinterpret_cast<const long *>(data);
                XFree(data);
            }
            const long area = long(attributes.width) * attributes.height;
            if (owner == pid && area > largest) {
                largest = area;
                found = children[i];
            }
        }
        if (children)
            XFree(children);
        return found;
    }
    // Types `count` times the key of `character` into the window, through
    // XTest (the way a keyboard does); false without the XTest library.
    bool typeKeys(Window window, char character, int count)
    {
        const char name[2] = {character, 0};
        return pressKeys(window, {}, name, count);
    }
    // Presses `count` times the key named `keysym` ("Down"), one key every
    // `intervalMs` (0: all at once).
    bool pressNamedKey(Window window, const char *keysym, int count, int intervalMs = 0)
    {
        return pressKeys(window, nullptr, keysym, count, intervalMs);
    }
    // Presses the key named `keysym` with Control held (a program's Ctrl+S).
    bool pressControlKey(Window window, const char *keysym) { return pressKeys(window, "Control_L", keysym, 1); }

private:
    // Gives the window the keyboard focus (what xdotool's windowfocus does,
    // and all there is to activating with no window manager) and presses the
    // key `count` times, `modifier` (a key name, or none) held around them.
    bool pressKeys(Window window, const char *modifier, const char *keysym, int count, int intervalMs = 0)
    {
        using FakeKey = int (*)(Display *, unsigned int, Bool, unsigned long);
        static auto fakeKey = [] {
            void *library = dlopen("libXtst.so.6", RTLD_NOW);
            return library ? reinterpret_cast<FakeKey>(dlsym(library, "XTestFakeKeyEvent")) : nullptr;
        }();
        if (!fakeKey)
            return false;
        XRaiseWindow(m_display, window);
        XSetInputFocus(m_display, window, RevertToParent, CurrentTime);
        const unsigned int held = modifier ? XKeysymToKeycode(m_display, XStringToKeysym(modifier)) : 0;
        const unsigned int code = XKeysymToKeycode(m_display, XStringToKeysym(keysym));
        if (held)
            fakeKey(m_display, held, True, CurrentTime);
        for (int i = 0; i < count; ++i) {
            fakeKey(m_display, code, True, CurrentTime);
            fakeKey(m_display, code, False, CurrentTime);
            if (intervalMs > 0) {
                XFlush(m_display);
                usleep(useconds_t(intervalMs) * 1000);
            }
        }
        if (held)
            fakeKey(m_display, held, False, CurrentTime);
        XFlush(m_display);
        return true;
    }
    template <typename Match>
    bool waitFor(const QElapsedTimer &clock, int ceilingMs, Match match)
    {
        while (clock.elapsed() < ceilingMs) {
            while (XPending(m_display)) {
                XEvent event;
                XNextEvent(m_display, &event);
                if (match(event))
                    return true;
            }
            pollfd fd{ConnectionNumber(m_display), POLLIN, 0};
            poll(&fd, 1, 50);
        }
        return false;
    }
    bool isSplash(Window window)
    {
        Atom actualType = 0;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char *data = nullptr;
        bool splash = false;
        if (XGetWindowProperty(m_display, window, m_type, 0, 16, False, XA_ATOM, &actualType, &format, &count, &after,
                               &data)
                == Success
            && data) {
            const auto *types = reinterpret_cast<const Atom *>(data);
            splash = std::find(types, types + count, m_splash) != types + count;
            XFree(data);
        }
        return splash;
    }

    Display *m_display = nullptr;
    Atom m_type = 0;
    Atom m_splash = 0;
};

// How many pixels on the screen now are within `tolerance` of the colour
// (0xRRGGBB) in each channel: a page's own colour found where it shows.
inline int screenPixelsOf(Display *display, unsigned long rgb, int tolerance = 24)
{
    const Window root = DefaultRootWindow(display);
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, root, &attributes))
        return 0;
    XImage *image = XGetImage(display, root, 0, 0, unsigned(attributes.width), unsigned(attributes.height), AllPlanes,
                              ZPixmap);
    if (!image)
        return 0;
    // A channel of a pixel by its mask, as 0-255.
    auto channel = [](unsigned long pixel, unsigned long mask) {
        if (mask == 0)
            return 0L;
        int shift = 0;
        while (!(mask & 1)) {
            mask >>= 1;
            ++shift;
        }
        return long(((pixel >> shift) & mask) * 255 / mask);
    };
    const long wanted[] = {long(rgb >> 16 & 0xff), long(rgb >> 8 & 0xff), long(rgb & 0xff)};
    const unsigned long masks[] = {image->red_mask, image->green_mask, image->blue_mask};
    int count = 0;
    for (int y = 0; y < image->height; ++y) {
        for (int x = 0; x < image->width; ++x) {
            const unsigned long pixel = XGetPixel(image, x, y);
            bool near = true;
            for (int c = 0; c < 3 && near; ++c)
                near = std::abs(channel(pixel, masks[c]) - wanted[c]) <= tolerance;
            count += near ? 1 : 0;
        }
    }
    XDestroyImage(image);
    return count;
}

// Waits until at least `pixels` pixels of the screen show the colour.
inline bool waitForScreenColour(Display *display, unsigned long rgb, int pixels, int ceilingMs)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ceilingMs) {
        if (screenPixelsOf(display, rgb) >= pixels)
            return true;
        usleep(50000);
    }
    return false;
}

// Waits until the process has used no processor time for `quietMs`; the
// moment (on `clock`) its time last grew, or -1 past the ceiling. Its time
// is read from /proc every 10 ms, in the kernel's ticks.
inline double waitUntilIdle(qint64 pid, const QElapsedTimer &clock, int ceilingMs, int quietMs = 500)
{
    double last = cpuMilliseconds(pid);
    double lastChangeMs = clock.nsecsElapsed() / 1e6;
    while (clock.elapsed() < ceilingMs) {
        usleep(10000);
        const double now = cpuMilliseconds(pid);
        const double at = clock.nsecsElapsed() / 1e6;
        if (now != last) {
            last = now;
            lastChangeMs = at;
        } else if (at - lastChangeMs >= quietMs) {
            return lastChangeMs;
        }
    }
    return -1;
}

// Starts a program in a fresh environment at `home` (with what `adjust`
// changes in it) and waits for its main window; the window, or 0
// (`firstMapMs`: see MapWatch::waitForMap).
inline Window startAndWaitForMap(MapWatch &watch, QProcess &process, const QString &program,
                                 const QStringList &arguments, const QString &home, QElapsedTimer &clock,
                                 double *firstMapMs = nullptr,
                                 const std::function<void(QProcessEnvironment &)> &adjust = {})
{
    QProcessEnvironment env = freshEnvironment(home);
    if (adjust)
        adjust(env);
    process.setProcessEnvironment(env);
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    watch.drain();
    clock.start();
    process.start(program, arguments);
    return watch.waitForMap(clock, 60000, firstMapMs);
}

} // namespace PeerRuns
