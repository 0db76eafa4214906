/*
 * Tests the recent-files list: adding a path to the top, the limit of six, pruning entries whose
 * files are gone, and moving a clicked entry to the top. Each case builds a list from
 * comma-separated letters with split and listOf, makes one RecentFiles call, and compares all six
 * places with the expected text.
 */
#include "binaryeditor/RecentFiles.h"

#include <QSet>
#include <gtest/gtest.h>

using namespace Tarvik;

namespace {

// Entries go into places 1 to 6, leaving place 0 empty. Any path after the sixth is dropped.
RecentFiles::List listOf(const QStringList &paths)
{
    RecentFiles::List list;
    for (int i = 0; i < paths.size() && i < 6; ++i)
        list[i + 1] = paths.at(i);
    return list;
}

QStringList entries(const RecentFiles::List &list)
{
    QStringList out;
    for (int i = 1; i <= 6; ++i)
        out << list[i];
    return out;
}

// Pads to six entries, so an expected "B,A" equals what entries() returns, since its unused places
// are empty strings. An empty text gives six empty entries.
QStringList split(const char *text)
{
    QStringList out = QString::fromLatin1(text).split(QLatin1Char(','));
    while (out.size() < 6)
        out << QString();
    return out;
}

} // namespace

TEST(RecentFiles, AddingPutsThePathFirst)
{
    struct Case {
        const char *before;
        const char *path;
        const char *after;
    };
    const Case cases[] = {
        {"A,B,C,D,E,F", "D", "D,A,B,C,E,F"},
        {"A,B,C,D,E,F", "G", "G,A,B,C,D,E"},
        {"A,B", "B", "B,A"},
        {"A,B", "A", "A,B"},
        {"", "A", "A"},
        {"A,B,C,D,E,F", "F", "F,A,B,C,D,E"},
        // a duplicate further down goes too, and the entry that moved up stays
        {"A,B,D,D,E,F", "D", "D,A,B,E,F"},
        // letter case counts: two entries
        {"a.bin,B", "A.bin", "A.bin,a.bin,B"},
    };
    for (const Case &c : cases) {
        RecentFiles::List list = listOf(split(c.before));
        RecentFiles::addToTop(list, QString::fromLatin1(c.path));
        EXPECT_EQ(entries(list), split(c.after)) << c.before << " + " << c.path;
    }
}

TEST(RecentFiles, NeverMoreThanSix)
{
    RecentFiles::List list;
    // After twenty adds, only the last six remain, newest first (f19 down to f14); older paths
    // fall off the end.
    for (int i = 0; i < 20; ++i)
        RecentFiles::addToTop(list, QStringLiteral("f%1").arg(i));
    EXPECT_EQ(RecentFiles::count(list), 6);
    EXPECT_EQ(entries(list), split("f19,f18,f17,f16,f15,f14"));
    EXPECT_TRUE(list[0].isEmpty());
}

TEST(RecentFiles, PruningRemovesMissingFiles)
{
    struct Case {
        const char *before;
        const char *existing;
        const char *after;
    };
    const Case cases[] = {
        {"A,B,C,D,E,F", "A,B,C,E,F", "A,B,C,E,F"},
        {"A,B,C", "C", "C"},
        {"A,B,C", "", ""},
        // an empty place stops the walk: C is not checked
        {"A,,C", "A", "A,,C"},
        {"A,B,C,D,E,F", "A,B,C,D,E,F", "A,B,C,D,E,F"},
    };
    for (const Case &c : cases) {
        RecentFiles::List list = listOf(split(c.before));
        const QStringList present = QString::fromLatin1(c.existing).split(QLatin1Char(','));
        const QSet<QString> existing(present.begin(), present.end());
        // The predicate answers from the set, so no file on disk is checked. With "" as existing,
        // the set holds only the empty string.
        RecentFiles::prune(list, [&](const QString &p) { return existing.contains(p); });
        EXPECT_EQ(entries(list), split(c.after)) << c.before;
    }
}

TEST(RecentFiles, ClickingAnEntryMovesItFirst)
{
    RecentFiles::List list = listOf(split("A,B,C,D,E,F"));
    // Place 4 holds D, which moves first while A, B and C shift down one. Moving place 1 changes
    // nothing.
    RecentFiles::moveToTop(list, 4);
    EXPECT_EQ(entries(list), split("D,A,B,C,E,F"));
    RecentFiles::moveToTop(list, 1);
    EXPECT_EQ(entries(list), split("D,A,B,C,E,F"));
    RecentFiles::moveToTop(list, 6);
    EXPECT_EQ(entries(list), split("F,D,A,B,C,E"));
}
