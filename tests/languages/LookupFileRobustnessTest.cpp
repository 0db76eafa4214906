// Seeded random and mutated lookup files through the three readers: none
// may crash or hang, whatever the bytes.
#include "TestSupport.h"

#include "languages/LookupFile.h"

#include <QElapsedTimer>
#include <QRandomGenerator>

#include <gtest/gtest.h>

using namespace Dalvex;

namespace {

// Fragments of the lookup syntax, line endings, extreme number values and raw bytes, strung
// together at random by case 1.
const QByteArray kPieces[] = {"/pname=",
                              "/plang=html;",
                              "/pbold",
                              "/picon=\"x.png\"",
                              "/ppicture=",
                              "/pcolor=3.5",
                              "/psorted=TRUE",
                              "/pfontsize=1e308",
                              "/ppicalign=-9e99",
                              "/s ",
                              "/b ",
                              "/end",
                              "//",
                              "\r\n",
                              "\r",
                              "\n",
                              "=",
                              ";",
                              " ",
                              "\t",
                              "\xEF\xBB\xBF",
                              "\xE9",
                              "\xFF\xFE",
                              "\x00",
                              "Sub Main",
                              "plain"};

QByteArray randomFile(QRandomGenerator &random)
{
    QByteArray bytes;
    // One of four shapes, chosen with equal odds.
    switch (random.bounded(4)) {
    case 0: // binary noise
        for (int i = random.bounded(2000); i > 0; --i)
            bytes.append(char(random.bounded(256)));
        break;
    case 1: // pieces of the format, bodies often never closed
        for (int i = random.bounded(300); i > 0; --i)
            bytes.append(kPieces[random.bounded(int(std::size(kPieces)))]);
        break;
    case 2: { // one very long line among short ones, lone CRs
        bytes.append("/b long\r");
        bytes.append(QByteArray(100000, char('a' + random.bounded(26))));
        bytes.append(random.bounded(2) ? "\r" : "\n");
        bytes.append("/pname=x");
        break;
    }
    default: { // a sound file, mutated
        // A well-formed file with a header and one block of each kind, damaged below by up to 19
        // edits.
        bytes = "/pname=Tab\r\n/plang=html\r\n/pbold\r\none\r\n/b Block\r\n<p>\r\n/end\r\n/s Run\r\nSub Main\r\nEnd "
                "Sub\r\n/end\r\n";
        for (int i = random.bounded(20); i > 0; --i) {
            // at may equal size, so a byte can be inserted at the very end. A removal happens only
            // when at points inside the data.
            const int at = random.bounded(int(bytes.size()) + 1);
            if (random.bounded(2))
                bytes.insert(at, char(random.bounded(256)));
            else if (at < bytes.size())
                bytes.remove(at, 1 + random.bounded(8));
        }
        break;
    }
    }
    return bytes;
}

TEST(LookupFileRobustnessTest, RandomAndMutatedFilesNeitherCrashNorHang)
{
    // The fixed seed 28 makes every run produce the same 3000 files, so a reported round number
    // can be reproduced.
    QRandomGenerator random(28);
    const QString folder = TestSupport::path(QStringLiteral("lookup"));
    QElapsedTimer clock;
    clock.start();
    int readHeaders = 0;
    for (int round = 0; round < 3000; ++round) {
        // Every round overwrites the same path.
        const QString path = TestSupport::writeFile(QStringLiteral("lookup/r.luk"), randomFile(random));
        const bool header = LookupFile::ReadHeader(path).has_value();
        readHeaders += header ? 1 : 0;
        const LookupFile::Tags tags = LookupFile::LoadTags(path, LookupFile::Display{}, folder);
        const auto blocks = LookupFile::LoadToMenu(path);
        // What reads at all reads alike in every reader.
        ASSERT_EQ(tags.read, blocks.has_value()) << "round " << round;
        ASSERT_EQ(tags.read, header) << "round " << round;
    }
    // More than 2000 of the 3000 headers must read. Without that, the agreement checks could pass
    // on files that every reader rejects.
    EXPECT_GT(readHeaders, 2000);
    // A hang would have stopped the loop long before: it all takes seconds.
    EXPECT_LT(clock.elapsed(), 120000 * TestSupport::kSlowBuildFactor);
}

} // namespace
