// Where the design view's working copy of a page lies: beside the page, but
// in the program folder where the page's folder could not take its name (too
// long) or would never let it go again (append-only). Nothing is left beside
// the page once the copy is removed.
#include "AppendOnlyFolder.h"
#include "TestSupport.h"

#include "documents/AutosavePlaces.h"
#include "documents/DesignWorkingCopy.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace Dalvex;

namespace {

QStringList entries(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

// Writes the copy of `page`, checks where it lies and what it holds, and
// removes it again.
void writeAndRemove(const QString &page, const QString &expected)
{
    DesignWorkingCopy copy;
    const QString written = copy.write(page, "<p>page</p>\n");
    EXPECT_EQ(written, expected);
    EXPECT_EQ(TestSupport::readFile(expected), QByteArray("<p>page</p>\n"));
    EXPECT_EQ(entries(QFileInfo(page).absolutePath()),
              QStringList{QFileInfo(page).fileName()}
                  + (expected == page + QStringLiteral(".tmp") ? QStringList{QFileInfo(expected).fileName()}
                                                               : QStringList()));
    copy.remove();
    EXPECT_FALSE(QFileInfo::exists(expected));
    EXPECT_EQ(entries(QFileInfo(page).absolutePath()), QStringList{QFileInfo(page).fileName()});
}

} // namespace

TEST(DesignWorkingCopyPlaces, ANameTooLongBesideThePageGoesToTheProgramFolder)
{
    const struct {
        const char *what;
        int bytes;
        bool beside;
    } cases[] = {
        {"251 bytes, whose copy's name has 255", 251, true},
        {"252 bytes", 252, false},
        {"255 bytes", 255, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const QString name = QString(c.bytes - 5, QLatin1Char('p')) + QStringLiteral(".html");
        const QString page = TestSupport::writeFile(QStringLiteral("pages%1/").arg(c.bytes) + name, "<p>page</p>\n");
        writeAndRemove(page, c.beside ? page + QStringLiteral(".tmp") : DesignWorkingCopy::inProgramFolder(page));
    }
}

TEST(DesignWorkingCopyPlaces, AnAppendOnlyFolderKeepsNoCopyBesideThePage)
{
    AppendOnlyFolder disk(TestSupport::path(QStringLiteral("disk")));
    if (!disk.missing().isEmpty())
        GTEST_SKIP() << "no append-only folder can be made here: " << disk.missing().toStdString();
    const QString page = disk.path() + QStringLiteral("/page.html");
    {
        QFile out(page);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        ASSERT_EQ(out.write("<p>page</p>\n"), 12);
    }
    if (!disk.lock())
        GTEST_SKIP() << disk.missing().toStdString();
    writeAndRemove(page, DesignWorkingCopy::inProgramFolder(page));
}
