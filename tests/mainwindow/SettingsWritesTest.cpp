// The settings a moment writes together (the toolbars' places, everything
// the windows store as the editor ends) reach the settings file in one
// write: a large file is not rewritten once for every value.
#include "StartedEditor.h"

#include "core/AppState.h"
#include "core/Registry.h"
#include "core/SettingsKeys.h"
#include "platform/SettingsStore.h"

#include <QFileInfo>
#include <QSocketNotifier>

#include <gtest/gtest.h>

#include <functional>

#include <sys/inotify.h>
#include <unistd.h>

namespace {

// Counts the times a file is put in place by a rename (as every complete
// write of the settings store ends) while it lives.
class ReplacementCounter
{
public:
    explicit ReplacementCounter(const QString &file) : m_name(QFileInfo(file).fileName().toUtf8())
    {
        m_fd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        if (m_fd >= 0)
            ::inotify_add_watch(m_fd, QFile::encodeName(QFileInfo(file).absolutePath()).constData(),
                                IN_MOVED_FROM | IN_MOVED_TO);
    }
    ~ReplacementCounter()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    bool watching() const { return m_fd >= 0; }
    // The replacements so far; the events of a finished write are all queued.
    int count()
    {
        alignas(inotify_event) char buffer[64 * 1024];
        for (;;) {
            const ssize_t got = ::read(m_fd, buffer, sizeof buffer);
            if (got <= 0)
                break;
            for (ssize_t at = 0; at < got;) {
                const auto *event = reinterpret_cast<const inotify_event *>(buffer + at);
                // The moves from each write's own temporary name keep the
                // moves to the file apart: like events in a row are told once.
                if ((event->mask & IN_MOVED_TO) && event->len > 0 && QByteArray(event->name) == m_name)
                    ++m_count;
                at += ssize_t(sizeof(inotify_event) + event->len);
            }
        }
        return m_count;
    }

private:
    QByteArray m_name;
    int m_fd = -1;
    int m_count = 0;
};

struct SettingsMomentCase {
    const char *name;
    std::function<void(QPointer<frmMain> &)> moment;
    QString valueWritten; // a value name the moment writes
};

void PrintTo(const SettingsMomentCase &c, std::ostream *os)
{
    *os << c.name;
}

class SettingsWrites : public testing::TestWithParam<SettingsMomentCase>
{};

TEST_P(SettingsWrites, AMomentsValuesReachTheFileInOneWrite)
{
    const SettingsMomentCase &c = GetParam();
    std::unique_ptr<EditorStartup> startup;
    QPointer<frmMain> main;
    startEditorWithoutIntro(startup, main);
    ASSERT_TRUE(main);
    // A store of many keys, as years of use leave it: none of them is of
    // the moment's values.
    const QString hive = SettingsStore::hiveFile(SettingsStore::Hive::CurrentUser);
    {
        SettingsStore::Batch many(SettingsStore::Hive::CurrentUser);
        for (int i = 0; i < 2000; ++i)
            SettingsStore::write(SettingsStore::Hive::CurrentUser, QStringLiteral("Software\\Other\\Key%1").arg(i),
                                 QStringLiteral("Value"), QString(200, QLatin1Char('v')));
        ASSERT_TRUE(many.commit());
    }
    // The moment's values differ from those stored, so each is written.
    SettingsStore::removeKey(SettingsStore::Hive::CurrentUser, RegistryRoot);

    ReplacementCounter writes(hive);
    ASSERT_TRUE(writes.watching());
    c.moment(main);
    const QString after = QString::fromUtf8(TestSupport::readFile(hive));
    EXPECT_TRUE(after.contains(c.valueWritten, Qt::CaseInsensitive)) << after.left(2000).toStdString();
    EXPECT_TRUE(after.contains(QStringLiteral("Key1999")));
    EXPECT_EQ(writes.count(), 1);
    if (main) {
        main->close();
        EXPECT_TRUE(TestSupport::waitUntil([&main] { return !main; }));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Moments, SettingsWrites,
    testing::Values(SettingsMomentCase{"TheToolbarsPlaces",
                                       [](QPointer<frmMain> &main) { ASSERT_TRUE(main->SaveToolBars()); },
                                       QStringLiteral("Toolbar1=")},
                    SettingsMomentCase{"TheEnd",
                                       [](QPointer<frmMain> &main) {
                                           main->close();
                                           ASSERT_TRUE(TestSupport::waitUntil([&main] { return !main; }));
                                       },
                                       QStringLiteral("windowstate=")}),
    [](const testing::TestParamInfo<SettingsMomentCase> &info) { return std::string(info.param.name); });

} // namespace
