#include "TestSupport.h"

#include "core/AppState.h"
#include "core/Registry.h"
#include "core/SettingsKeys.h"
#include "platform/ProgramFolder.h"

#include <QDate>
#include <QLocale>

#include <gtest/gtest.h>

using namespace Dalvex;

namespace {

const QString kInterfaceRoot = QStringLiteral("Software\\Orvane\\Dalvex\\Interface\\");

TEST(Registry, NamesMatchWhateverTheirCase)
{
    struct Case { const char *section, *written, *read; } cases[] = {
        {"Autosave", "Value", "value"},
        {"Console", "FontBold", "Fontbold"},
        {"Console", "fontsize", "Fontsize"},
    };
    for (const Case &c : cases) {
        ASSERT_TRUE(SaveInterfaceSetting("Dalvex", c.section, c.written, "7"));
        EXPECT_EQ(GetInterfaceSetting("Dalvex", c.section, c.read, "missing"), QVariant("7")) << c.read;
        EXPECT_EQ(RegReadString(Hive::CurrentUser, kInterfaceRoot + QString(c.section).toUpper(), c.read, 0),
                  QVariant("7"));
    }
}

TEST(Registry, MissingOrEmptyValuesGiveTheCallersDefaultInItsOwnKind)
{
    ASSERT_TRUE(SaveInterfaceSetting("x", "Workdir", "Path", QString()));
    const QVariant defaults[] = {QVariant(true), QVariant(360), QVariant(QString("C:\\Projects")), QVariant(2.5)};
    for (const QVariant &fallback : defaults) {
        const QVariant missing = GetInterfaceSetting("x", "Nowhere", "Nothing", fallback);
        EXPECT_EQ(missing, fallback);
        EXPECT_EQ(missing.typeId(), fallback.typeId());
        EXPECT_EQ(GetInterfaceSetting("x", "Workdir", "Path", fallback), fallback);
    }
    // Present, the value comes back as text.
    ASSERT_TRUE(SaveInterfaceSetting("x", "QeBars", "outpanel", false));
    const QVariant present = GetInterfaceSetting("x", "QeBars", "outpanel", true);
    EXPECT_EQ(present.typeId(), QMetaType::QString);
    EXPECT_EQ(present.toString(), "False");
}

TEST(Registry, ValuesAreWrittenAsTheStoreSpellsThem)
{
    struct Case { QVariant value; const char *text; } cases[] = {
        {true, "True"}, {false, "False"}, {0, "0"}, {360, "360"}, {-1, "-1"},
        {16777215, "16777215"}, {12.0, "12"}, {8.5, "8.5"}, {QString("text"), "text"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(SettingText(c.value), QString(c.text)) << c.text;
}

TEST(Registry, BooleanAndNumberConversions)
{
    struct BoolCase { QVariant text; std::optional<bool> expected; } bools[] = {
        {"True", true}, {"true", true}, {"TRUE", true}, {"False", false}, {"fAlSe", false},
        {"0", false}, {"-1", true}, {"1", true}, {"2.5", true}, {" True ", true},
        {"yes", std::nullopt}, {"", std::nullopt}, {QVariant(true), true},
    };
    for (const BoolCase &c : bools)
        EXPECT_EQ(ToBoolean(c.text), c.expected) << c.text.toString().toStdString();

    struct NumberCase { QVariant text; std::optional<long long> expected; } numbers[] = {
        {"0", 0}, {"360", 360}, {"-1", -1}, {" 42 ", 42}, {"1980", 1980}, {"16777215", 16777215},
        {"2.4", 2}, {"x", std::nullopt}, {"", std::nullopt}, {"12abc", std::nullopt},
    };
    for (const NumberCase &c : numbers)
        EXPECT_EQ(ToWholeNumber(c.text), c.expected) << c.text.toString().toStdString();
}

TEST(Registry, LongAndNonAsciiTextsRoundTrip)
{
    const QString texts[] = {
        QString(1000, 'x') + "end", QString::fromUtf8("Grüße aus Köln – 東京 ✓"),
        "C:\\Projects\\with \"quotes\"", "two\r\nlines",
    };
    for (const QString &text : texts) {
        ASSERT_TRUE(SaveInterfaceSetting("x", "Options", "ProjectFolder", text));
        EXPECT_EQ(GetInterfaceSetting("x", "options", "projectfolder", QString()).toString(), text);
    }
}

TEST(Registry, AStoredTextEndsAtItsFirstNul)
{
    const QString key = RegistryRoot + "\\Settings";
    ASSERT_TRUE(SettingsStore::write(Hive::CurrentUser, key, "terminated", QString(QChar(0))));
    ASSERT_TRUE(SettingsStore::write(Hive::CurrentUser, key, "cut", QString("abc") + QChar(0) + "junk"));
    EXPECT_EQ(RegReadString(Hive::CurrentUser, key, "terminated", "default"), QVariant(QString("")));
    EXPECT_EQ(RegReadString(Hive::CurrentUser, key, "cut", "default"), QVariant("abc"));
}

TEST(Registry, DeclaredSettingsReadTheirDefaultsAndWhatWasSaved)
{
    EXPECT_EQ(ReadSetting(SettingsKeys::WindowState), QVariant(2));
    EXPECT_EQ(ReadSetting(SettingsKeys::FileTabs), QVariant(360));
    EXPECT_EQ(ReadSetting(SettingsKeys::Autosave), QVariant(true));
    ASSERT_TRUE(SaveSetting(SettingsKeys::Autosave, false));
    EXPECT_EQ(GetInterfaceSetting("x", "Autosave", "value", true).toString(), "False");
    ASSERT_TRUE(SaveSetting(SettingsKeys::WindowState, 0));
    EXPECT_EQ(RegReadString(Hive::CurrentUser, "Software\\Orvane\\Dalvex\\Window", "WindowState", 9),
              QVariant("0"));
    EXPECT_EQ(ReadSetting(SettingsKeys::customColor(3)), QVariant(16777215));
    EXPECT_EQ(SettingsKeys::toolbarBand(2, true).value, "Toolbar2");
}

TEST(Registry, RunInformationIsOverwrittenOnEveryFailedStart)
{
    const QString key = RegistryRoot + "\\Info";
    ASSERT_TRUE(WriteRunInfo(7));
    ASSERT_TRUE(WriteRunInfo(QString("429")));
    EXPECT_EQ(RegReadString(Hive::CurrentUser, key, "Path", {}), QVariant(ProgramFolder::path()));
    EXPECT_EQ(RegReadString(Hive::CurrentUser, key, "Lastrun", {}),
              QVariant(QLocale::system().toString(QDate::currentDate(), QLocale::ShortFormat)));
    EXPECT_EQ(RegReadString(Hive::CurrentUser, key, "Uses", {}), QVariant("0"));
    EXPECT_EQ(RegReadString(Hive::CurrentUser, key, "LastErr", {}), QVariant("429"));
}

} // namespace
