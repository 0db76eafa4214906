// The lookup files shipped in data/lookup, read by the real toolbox with the
// shipped language definitions.
#include "LookupToolboxFixture.h"

#include "core/TextFiles.h"
#include "languages/DefinitionLines.h"
#include "platform/PictureLoader.h"
#include "platform/ProgramFolder.h"
#include "platform/TextCodec.h"

#include <QMdiArea>

using namespace Dalvex;

namespace {

// Ends in a slash, so callers append a bare file name to it, and LoadTags gets the same folder as
// its base.
QString shippedLookupFolder()
{
    return ProgramFolder::shippedDataFolder() + QStringLiteral("/lookup/");
}

// Only plain files ending in ".luk", sorted by name, so each run walks them and reports failures
// in the same order.
QStringList shippedLookupFiles()
{
    return QDir(shippedLookupFolder()).entryList({QStringLiteral("*.luk")}, QDir::Files, QDir::Name);
}

// Collects the "name" value of each shipped ".qel2" definition. A file that cannot be read gives
// an empty list through value_or and adds no name, and the break keeps only the first "name" line
// of each file.
QStringList shippedLanguageNames()
{
    QStringList names;
    const QString folder = ProgramFolder::shippedDataFolder() + QStringLiteral("/language/");
    for (const QString &file : QDir(folder).entryList({QStringLiteral("*.qel2")}, QDir::Files)) {
        for (const DefinitionLine &line : ReadDefinitionLines(folder + file).value_or(QList<DefinitionLine>{})) {
            if (line.lowerKey == QLatin1String("name")) {
                names << line.value;
                break;
            }
        }
    }
    return names;
}

TEST(ShippedLookupFiles, HeadersBodiesAndIcons)
{
    const QStringList languages = shippedLanguageNames();
    // The floors stop an empty or wrong folder from passing every check below without checking
    // anything.
    ASSERT_GE(languages.size(), 17);
    const QStringList files = shippedLookupFiles();
    ASSERT_GE(files.size(), 19);
    for (const QString &file : files) {
        SCOPED_TRACE(file.toStdString());
        const QString path = shippedLookupFolder() + file;
        const QByteArray bytes = TestSupport::readFile(path);
        // No UTF-8 byte order mark, valid UTF-8, and CRLF on every line. Equal counts of "\r\n",
        // '\n' and '\r' rule out both a bare LF and a bare CR: "a\r\nb\n" has one CRLF but two LFs
        // and fails.
        EXPECT_FALSE(bytes.startsWith("\xEF\xBB\xBF"));
        EXPECT_TRUE(TextCodec::isValidUtf8(bytes));
        EXPECT_EQ(bytes.count("\r\n"), bytes.count('\n'));
        EXPECT_EQ(bytes.count("\r\n"), bytes.count('\r'));

        // Sized to three up front so GetCommand fills the three requested keys in order: name,
        // description, languages.
        QStringList values(3);
        ASSERT_TRUE(LookupFile::GetCommand(
            path, {QStringLiteral("name"), QStringLiteral("desc"), QStringLiteral("lang")}, values));
        EXPECT_FALSE(TrimBlanks(values[0]).isEmpty());
        EXPECT_FALSE(TrimBlanks(values[1]).isEmpty());
        ASSERT_FALSE(TrimBlanks(values[2]).isEmpty());
        // The "lang" value is a semicolon list. Each item must be "all" or a name read from a
        // shipped definition, so "HTML;PHP" passes only if both definitions exist.
        for (const QString &item : values[2].split(QLatin1Char(';'))) {
            EXPECT_TRUE(item == QLatin1String("all") || languages.contains(item)) << item.toStdString();
        }

        // Every block and script is closed by "/end".
        const QStringList lines = LookupFile::ReadLines(path).value_or(QStringList{});
        // Each trimmed line opening with "/b" or "/s" is matched with the next "/end". Jumping i
        // to that end keeps lines inside a block from being taken as openers. When no "/end"
        // follows, end reaches the list size, the check fails and the loop stops.
        for (qsizetype i = 0; i < lines.size(); ++i) {
            const QString head = TrimBlanks(lines[i]).left(2);
            if (head != QLatin1String("/b") && head != QLatin1String("/s"))
                continue;
            qsizetype end = i + 1;
            while (end < lines.size() && !TrimBlanks(lines[end]).startsWith(QLatin1String("/end")))
                ++end;
            EXPECT_LT(end, lines.size()) << lines[i].toStdString();
            i = end;
        }

        // Loads the entries with default display settings, and every icon an entry names must load
        // as a picture.
        const LookupFile::Tags tags = LookupFile::LoadTags(path, LookupFile::Display{}, shippedLookupFolder());
        ASSERT_TRUE(tags.read);
        EXPECT_FALSE(tags.entries.isEmpty());
        for (const LookupFile::Entry &entry : tags.entries) {
            if (!entry.icon.isEmpty()) {
                EXPECT_FALSE(PictureLoader::load(entry.icon).isNull()) << entry.icon.toStdString();
            }
        }
    }
}

TEST_F(ShippedLookup, TabOrdersAndUniqueCaptions)
{
    const struct {
        const char *language;
        QStringList tabs;
    } orders[] = {
        {"HTML",
         {QStringLiteral("HTML Elements"), QStringLiteral("HTML Entities"), QStringLiteral("HTML Forms"),
          QStringLiteral("HTML Head"), QStringLiteral("Symbols"), QStringLiteral("Tools")}},
        {"PHP",
         {QStringLiteral("PHP"), QStringLiteral("HTML Elements"), QStringLiteral("HTML Entities"),
          QStringLiteral("HTML Forms"), QStringLiteral("HTML Head"), QStringLiteral("Symbols"),
          QStringLiteral("Tools")}},
        {"ASP",
         {QStringLiteral("ASP"), QStringLiteral("HTML Elements"), QStringLiteral("HTML Entities"),
          QStringLiteral("HTML Forms"), QStringLiteral("HTML Head"), QStringLiteral("Symbols"),
          QStringLiteral("Tools")}},
        {"CSS", {QStringLiteral("CSS"), QStringLiteral("Symbols"), QStringLiteral("Tools")}},
        {"CPP", {QStringLiteral("CPP"), QStringLiteral("Symbols"), QStringLiteral("Tools")}},
    };
    for (const auto &order : orders) {
        SCOPED_TRACE(order.language);
        // The combo must show the chosen language, and the tab captions must match the listed
        // order exactly.
        choose(QString::fromLatin1(order.language));
        EXPECT_EQ(lookup->cmbTags()->currentText(), QString::fromLatin1(order.language));
        EXPECT_EQ(tabCaptions(), order.tabs);
    }
    // Walks every entry of the combo, not just the five listed: captions must be unique and
    // include "Tools".
    for (int i = 0; i < lookup->cmbTags()->count(); ++i) {
        lookup->cmbTags()->setCurrentIndex(i);
        const QStringList captions = tabCaptions();
        SCOPED_TRACE(lookup->cmbTags()->currentText().toStdString());
        EXPECT_EQ(QSet<QString>(captions.cbegin(), captions.cend()).size(), captions.size());
        EXPECT_TRUE(captions.contains(QStringLiteral("Tools")));
        // Tabs are selected by number from 1 through count. kNoEntries in a tab's list marks a tab
        // that came out empty.
        for (int tab = 1; tab <= lookup->tbFiles()->count(); ++tab) {
            lookup->tbFiles()->select(tab);
            EXPECT_FALSE(entryTexts().contains(frmLookup::kNoEntries));
        }
    }
    // The HTML blocks fill the Insert menu; other languages leave it empty.
    choose(QStringLiteral("HTML"));
    // Ten is a floor, so shipped HTML blocks can be added without changing the test.
    EXPECT_GE(visibleElements(QStringLiteral("InsOther")).size(), 10);
    choose(QStringLiteral("PHP"));
    EXPECT_TRUE(visibleElements(QStringLiteral("InsOther")).isEmpty());
}

TEST_F(ShippedLookup, EveryToolsScriptRunsOnASelection)
{
    frmDoc *document = open(file(QStringLiteral("page.htm"), "abc <b> def"));
    ASSERT_NE(document, nullptr);
    choose(QStringLiteral("HTML"));
    // indexOf gives -1 when "Tools" is missing, which becomes 0 and fails the next assertion.
    // Otherwise it gives the tab number that select takes from 1.
    const int tools = int(tabCaptions().indexOf(QStringLiteral("Tools"))) + 1;
    ASSERT_GT(tools, 0);
    lookup->tbFiles()->select(tools);
    const QStringList entries = entryTexts();
    ASSERT_GE(entries.size(), 6);
    for (int row = 0; row < entries.size(); ++row) {
        SCOPED_TRACE(entries[row].toStdString());
        // Every script starts from the same text with the first seven characters, "abc <b>",
        // selected. That is why Upper Case expects "ABC <B> def".
        document->rt()->SetText(QStringLiteral("abc <b> def"));
        document->rt()->SetSelection(0, 0, 0, 7);
        // Wrap In Tag asks for a tag name. The queued "em" turns the selection into "<em>abc
        // <b></em>".
        if (entries[row] == QLatin1String("  Wrap In Tag"))
            TestSupport::dialogs().expect(QStringLiteral("input"), QStringLiteral("em"));
        // Only dialogs logged after this point belong to this script, and none of them may be a
        // message box.
        const qsizetype shown = TestSupport::dialogs().log().size();
        lookup->lstTags()->setCurrentItem(lookup->lstTags()->topLevelItem(row));
        // Making the row current and then calling the click handler runs that entry's script, as a
        // click in the list does.
        lookup->lstTags_Click();
        for (qsizetype i = shown; i < TestSupport::dialogs().log().size(); ++i)
            EXPECT_FALSE(TestSupport::dialogs().log()[i].startsWith(QStringLiteral("msgbox")))
                << TestSupport::dialogs().log()[i].toStdString();
        const QString text = document->rt()->Text();
        // Entry texts carry the list's two leading spaces. Lower Case leaves the already
        // lower-case selection as it was. Any entry not named here must at least change the text.
        if (entries[row] == QLatin1String("  Upper Case")) {
            EXPECT_EQ(text, QStringLiteral("ABC <B> def"));
        } else if (entries[row] == QLatin1String("  Lower Case")) {
            EXPECT_EQ(text, QStringLiteral("abc <b> def"));
        } else if (entries[row] == QLatin1String("  Escape As HTML Text")) {
            EXPECT_EQ(text, QStringLiteral("abc &lt;b&gt; def"));
        } else if (entries[row] == QLatin1String("  Wrap In Tag")) {
            EXPECT_EQ(text, QStringLiteral("<em>abc <b></em> def"));
        } else if (entries[row] == QLatin1String("  File Name")) {
            EXPECT_EQ(text, document->Filename + QStringLiteral(" def"));
        } else {
            EXPECT_NE(text, QStringLiteral("abc <b> def"));
        }
    }

    // Without a document each one does nothing visible: no box, no window.
    TestSupport::dialogs().expect(QStringLiteral("msgbox"), QStringLiteral("No"),
                                  QStringLiteral("You have made changes to"));
    // The document was edited, so closing it raises the save question that was answered "No"
    // above. The wait lets the close finish before activeChild is read.
    document->close();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return main->activeChild() == nullptr; }));
    // With no document open, clicking each entry must add no dialog to this log and no window to
    // this count.
    const qsizetype shown = TestSupport::dialogs().log().size();
    const int windows = int(main->mdiArea()->subWindowList().size());
    for (int row = 0; row < entries.size(); ++row) {
        SCOPED_TRACE(entries[row].toStdString());
        lookup->lstTags()->setCurrentItem(lookup->lstTags()->topLevelItem(row));
        lookup->lstTags_Click();
    }
    EXPECT_EQ(TestSupport::dialogs().log().size(), shown);
    EXPECT_EQ(main->mdiArea()->subWindowList().size(), windows);
    EXPECT_EQ(main->activeChild(), nullptr);
}

} // namespace
