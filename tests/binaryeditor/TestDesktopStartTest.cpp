// The private desktop that the desktop tests start, as a busy two-core machine
// meets it: a window manager that ends at once is started again before the
// desktop counts as failed, and one that never comes up leaves what it wrote
// in the failure. A stand-in named "openbox", first on the search path, ends
// with an error as many times as a case says and then runs the real one.
#include "support/RealDesktop.h"
#include "support/TestSupport.h"

#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace {

// The search path with a folder put in front, for as long as it lives.
class SearchPathFront
{
public:
    explicit SearchPathFront(const QString &folder) : m_saved(qgetenv("PATH"))
    {
        qputenv("PATH", QFile::encodeName(folder) + ':' + m_saved);
    }
    ~SearchPathFront() { qputenv("PATH", m_saved); }
    SearchPathFront(const SearchPathFront &) = delete;
    SearchPathFront &operator=(const SearchPathFront &) = delete;

private:
    QByteArray m_saved;
};

TEST(TestDesktop, AWindowManagerThatEndsAtOnceIsStartedAgainAndWhatItWroteIsKept)
{
    const QString real = QStandardPaths::findExecutable(QStringLiteral("openbox"));
    if (real.isEmpty())
        GTEST_SKIP() << "openbox is needed (scripts/install-deps.sh installs it)";
    struct Case {
        const char *what;
        int failedStarts; // before the stand-in runs the real window manager
        bool stands;
    };
    const Case cases[] = {{"it ends at its first start", 1, true}, {"it ends at every start", 1000, false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir folder;
        ASSERT_TRUE(folder.isValid());
        const QString starts = folder.filePath(QStringLiteral("starts"));
        const QString standIn = folder.filePath(QStringLiteral("openbox"));
        QFile script(standIn);
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        script.write(QStringLiteral("#!/bin/sh\n"
                                    "echo start >>'%1'\n"
                                    "n=$(wc -l <'%1')\n"
                                    "if [ \"$n\" -le %2 ]; then\n"
                                    "    echo \"openbox stand-in: start $n cannot reach the display\" >&2\n"
                                    "    exit 3\n"
                                    "fi\n"
                                    "exec '%3' \"$@\"\n")
                         .arg(starts)
                         .arg(c.failedStarts)
                         .arg(real)
                         .toUtf8());
        script.close();
        ASSERT_TRUE(script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));

        std::unique_ptr<RealDesktop> desktop;
        {
            const SearchPathFront front(folder.path());
            desktop = std::make_unique<RealDesktop>();
        }
        EXPECT_EQ(TestSupport::readFile(starts).count('\n'), 2);
        const QString missing = desktop->missing();
        if (c.stands) {
            EXPECT_EQ(missing, QString());
        } else {
            EXPECT_TRUE(missing.startsWith(QStringLiteral("the window manager did not start")))
                << missing.toStdString();
            for (const char *line : {"start 1 ended with exit code 3; its error output: openbox stand-in: start 1 "
                                     "cannot reach the display",
                                     "start 2 ended with exit code 3; its error output: openbox stand-in: start 2 "
                                     "cannot reach the display"})
                EXPECT_TRUE(missing.contains(QString::fromUtf8(line))) << missing.toStdString();
        }
    }
}

} // namespace
