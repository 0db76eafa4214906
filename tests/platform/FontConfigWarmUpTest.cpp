// The fonts' configuration read on a worker while the program starts: the
// start does not wait for it, and the toolkit's fonts use what the worker
// read. Each case runs in a process of its own (the configuration is read
// once per process), whose configuration file is a pipe the test writes only
// once the warm-up has returned.
#include "TestSupport.h"

#include "platform/FontConfigWarmUp.h"

#include <QFile>
#include <QFontDatabase>

#include <fontconfig/fontconfig.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <future>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The system's own configuration, given through the pipe.
const char kConfiguration[] = "<?xml version=\"1.0\"?>\n"
                              "<!DOCTYPE fontconfig SYSTEM \"urn:fontconfig:fonts.dtd\">\n"
                              "<fontconfig><include>/etc/fonts/fonts.conf</include></fontconfig>\n";

// Writes the configuration into the pipe once a reader has opened it; false
// when none came within the ceiling.
bool giveConfiguration(const QByteArray &pipe)
{
    // Opening the pipe to write fails (ENXIO) until a reader has it open.
    int fd = -1;
    TestSupport::waitUntil([&] {
        fd = ::open(pipe.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        return fd >= 0 || errno != ENXIO;
    });
    if (fd < 0)
        return false;
    const bool written = ::write(fd, kConfiguration, sizeof kConfiguration - 1) == ssize_t(sizeof kConfiguration - 1);
    ::close(fd);
    return written;
}

// What the child process ends with.
enum Outcome { Read = 0, StartWaited = 10, NobodyRead, NotLoaded, NoFonts, ReadAgain };

[[noreturn]] void startAndUseTheFonts(const QByteArray &pipe)
{
    qputenv("FONTCONFIG_FILE", pipe);
    auto started = std::async(std::launch::async, [] { FontConfigWarmUp::start(); });
    if (started.wait_for(std::chrono::milliseconds(TestSupport::kEventCeilingMs)) != std::future_status::ready)
        ::_exit(StartWaited);
    if (!giveConfiguration(pipe))
        ::_exit(NobodyRead);
    if (!FontConfigWarmUp::waitUntilLoaded())
        ::_exit(NotLoaded);
    FcConfig *const read = FcConfigGetCurrent();
    if (QFontDatabase::families().isEmpty())
        ::_exit(NoFonts);
    ::_exit(FcConfigGetCurrent() == read ? Read : ReadAgain);
}

TEST(FontConfigWarmUp, TheStartDoesNotWaitForTheConfigurationAndTheFontsUseWhatTheWorkerRead)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The child process runs this test again from its start: it finds the
    // pipe the test made before it, named in its environment.
    const char *const kPipeVariable = "FONT_WARM_UP_TEST_PIPE";
    QByteArray pipe = qgetenv(kPipeVariable);
    if (pipe.isEmpty()) {
        pipe = QFile::encodeName(TestSupport::path(QStringLiteral("fonts.conf")));
        ::unlink(pipe.constData());
        ASSERT_EQ(::mkfifo(pipe.constData(), 0600), 0);
        qputenv(kPipeVariable, pipe);
    }
    EXPECT_EXIT(startAndUseTheFonts(pipe), testing::ExitedWithCode(Read), "");
    qunsetenv(kPipeVariable);
}

} // namespace
