/*
 * Checks how MimeAppsList merges an offer of our desktop entries into a mimeapps.list text, and
 * how publish writes it. applied works on the text alone and is compared byte for byte, so section
 * order, blank lines and trailing semicolons all count. publish writes the user's list and, with
 * repair, strips our entries from the defaults of the older list.
 */
#include "TestSupport.h"

#include "platform/MimeAppsList.h"

#include <gtest/gtest.h>

namespace {

const QString kA = QStringLiteral("orvane-a.desktop");
const QString kB = QStringLiteral("orvane-b.desktop");

// text/plain is offered to both entries and image/png to kB alone; application/x-own is one of our
// own types, which repair leaves in the defaults. Only repairDefaults differs between calls.
MimeAppsList::Offer offer(bool repairDefaults)
{
    MimeAppsList::Offer o;
    o.ours = {kA, kB};
    o.offered = {{QStringLiteral("text/plain"), {kA, kB}}, {QStringLiteral("image/png"), {kB}}};
    o.repairDefaults = repairDefaults;
    o.ownTypes = {QStringLiteral("application/x-own")};
    return o;
}

TEST(MimeAppsList, OurEntriesAreOfferedAfterTheUsersAndOnlyRepairTakesThemOutOfTheDefaults)
{
    // before is the list as found and after is the exact text expected; an empty before stands for
    // no list at all.
    struct Case {
        const char *what;
        QByteArray before;
        bool repair;
        QByteArray after;
    } cases[] = {
        {"no list yet", "", false,
         "[Added Associations]\nimage/png=orvane-b.desktop;\ntext/plain=orvane-a.desktop;orvane-b.desktop;\n"},
        {"the user's own additions come first, other sections stay",
         "# mine\n[Default Applications]\ntext/plain=vim.desktop\n\n[Added Associations]\ntext/plain=vim.desktop;\n"
         "\n[Removed Associations]\nimage/png=gimp.desktop;\n",
         false,
         "# mine\n[Default Applications]\ntext/plain=vim.desktop\n\n[Added Associations]\n"
         "text/plain=vim.desktop;orvane-a.desktop;orvane-b.desktop;\nimage/png=orvane-b.desktop;\n"
         "\n[Removed Associations]\nimage/png=gimp.desktop;\n"},
        {"an entry no longer offered leaves the list, a line of ours only goes",
         "[Added Associations]\ntext/x-csrc=orvane-a.desktop;\ntext/html=orvane-b.desktop;firefox.desktop;\n", false,
         "[Added Associations]\ntext/html=firefox.desktop;\nimage/png=orvane-b.desktop;\n"
         "text/plain=orvane-a.desktop;orvane-b.desktop;\n"},
        {"the same state again changes nothing",
         "[Added Associations]\nimage/png=orvane-b.desktop;\ntext/plain=orvane-a.desktop;orvane-b.desktop;\n", true,
         "[Added Associations]\nimage/png=orvane-b.desktop;\ntext/plain=orvane-a.desktop;orvane-b.desktop;\n"},
        {"repair hands other types back but keeps our own types",
         "[Default Applications]\ntext/plain=orvane-a.desktop;vim.desktop;\nimage/png=orvane-b.desktop\n"
         "application/x-own=orvane-a.desktop\n",
         true,
         "[Default Applications]\ntext/plain=vim.desktop;\napplication/x-own=orvane-a.desktop\n\n"
         "[Added Associations]\nimage/png=orvane-b.desktop;\ntext/plain=orvane-a.desktop;orvane-b.desktop;\n"},
        {"without repair the user's choice of our entry stays", "[Default Applications]\ntext/plain=orvane-a.desktop\n",
         false,
         "[Default Applications]\ntext/plain=orvane-a.desktop\n\n[Added Associations]\nimage/png=orvane-b.desktop;\n"
         "text/plain=orvane-a.desktop;orvane-b.desktop;\n"},
    };
    // Taken together, the cases show that existing lines keep their place, with our entries after
    // the user's. Types that are new to the list are added in sorted order, so image/png comes
    // before text/plain. A line left empty once our entries are gone is dropped.
    for (const Case &c : cases)
        EXPECT_EQ(MimeAppsList::applied(c.before, offer(c.repair)), c.after) << c.what;
}

// The older list under data/applications holds a default that names only kA.
TEST(MimeAppsList, PublishWritesTheUsersListAndRepairsTheOlderOne)
{
    const QString legacy = TestSupport::writeFile(TestSupport::home()
                                                      + QStringLiteral("/data/applications/mimeapps.list"),
                                                  "[Default Applications]\ntext/plain=orvane-a.desktop;\n");
    EXPECT_EQ(MimeAppsList::userListPath(), TestSupport::home() + QStringLiteral("/config/mimeapps.list"));
    EXPECT_EQ(MimeAppsList::legacyListPath(), legacy);
    // The offer asks for repair, so the older list is repaired as well as the user's list being
    // written.
    ASSERT_TRUE(MimeAppsList::publish(offer(true)));
    EXPECT_EQ(TestSupport::readFile(MimeAppsList::userListPath()),
              "[Added Associations]\nimage/png=orvane-b.desktop;\ntext/plain=orvane-a.desktop;orvane-b.desktop;\n");
    // Repair takes out the default line that names only our entry but leaves the section header;
    // no Added Associations section goes into the older list.
    EXPECT_EQ(TestSupport::readFile(legacy), "[Default Applications]\n");
}

} // namespace
