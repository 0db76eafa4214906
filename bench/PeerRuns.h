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

#include <dlfcn.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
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
