// Where a document's crash copy lies in the program folder: under a name
// that spells the document's whole path, spread over folders where that name
// is longer than one name may be; the start finds the document again from it.
#include "TestSupport.h"

#include "documents/AutosavePlaces.h"
#include "platform/NativeFileName.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

using namespace Dalvex;

QString repeated(const QString &part, int times)
{
    QString text;
    for (int i = 0; i < times; ++i)
        text += part;
    return text;
}

} // namespace

TEST(AutosavePlaces, EveryPathComesBackFromItsCopyWhoseNamesFitTheLimit)
{
    const struct {
        const char *what;
        QString document;
        bool spread; // over folders
    } cases[] = {
        {"a short path", QStringLiteral("/work/doc.txt"), false},
        {"a path with % and a blank", QStringLiteral("/work/50% off/doc.txt"), false},
        {"a name of 255 bytes", QStringLiteral("/work/") + repeated(QStringLiteral("a"), 251) + QStringLiteral(".txt"),
         true},
        {"a deep path of three-byte characters",
         repeated(QStringLiteral("/") + repeated(QStringLiteral("\u4e2d"), 80), 6) + QStringLiteral("/doc.txt"), true},
        {"a path of many folders", repeated(QStringLiteral("/ab"), 300) + QStringLiteral("/doc.txt"), true},
    };
    const QString files = QFileInfo(AutosavePlaces::filesFolder()).absoluteFilePath();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const QString copy = AutosavePlaces::copyInProgramFolder(c.document);
        ASSERT_TRUE(copy.startsWith(files + QLatin1Char('/'))) << copy.toStdString();
        const QStringList parts = copy.mid(files.size() + 1).split(QLatin1Char('/'));
        EXPECT_EQ(parts.size() > 1, c.spread) << copy.toStdString();
        for (qsizetype at = 0; at < parts.size(); ++at) {
            const QByteArray bytes = NativeFileName::encode(parts.at(at));
            EXPECT_LE(bytes.size(), 255);
            // Whole characters only.
            EXPECT_EQ(NativeFileName::decode(bytes), QString::fromUtf8(bytes));
            EXPECT_EQ(parts.at(at).endsWith(QLatin1Char('~')), at + 1 < parts.size());
        }
        EXPECT_TRUE(copy.endsWith(QStringLiteral(".auto")));
        EXPECT_EQ(AutosavePlaces::documentOf(copy), std::optional<QString>(c.document));
    }
    // Paths that are not copies in the program folder name no document.
    EXPECT_EQ(AutosavePlaces::documentOf(QStringLiteral("/work/doc.txt.auto")), std::nullopt);
    EXPECT_EQ(AutosavePlaces::documentOf(files + QStringLiteral("/%2Fwork/doc.txt.auto")), std::nullopt);
}

// The folders are made with the copy's first write, and those of copies that
// are gone are removed; a folder that holds anything stays.
TEST(AutosavePlaces, TheFoldersOfALongNameAreMadeAndRemovedAgain)
{
    const QString document = QStringLiteral("/work/") + repeated(QStringLiteral("b"), 300) + QStringLiteral(".txt");
    const QString copy = AutosavePlaces::copyInProgramFolder(document);
    QString why;
    ASSERT_TRUE(AutosavePlaces::makeFolderOf(copy, &why)) << why.toStdString();
    ASSERT_TRUE(QFileInfo(QFileInfo(copy).absolutePath()).isDir());
    const QString kept = TestSupport::writeFile(
        QFileInfo(AutosavePlaces::copyInProgramFolder(QStringLiteral("/work/") + repeated(QStringLiteral("c"), 300)))
                .absolutePath()
            + QStringLiteral("/someone's.txt"),
        "kept\n");
    EXPECT_EQ(AutosavePlaces::removeEmptyFolders(), 1);
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(copy).absolutePath()));
    EXPECT_EQ(TestSupport::readFile(kept), QByteArray("kept\n"));
    EXPECT_TRUE(QFileInfo(AutosavePlaces::filesFolder()).isDir());
}
