/*
 * Tests the settings-store helpers: interface settings are saved under a per-section key and read
 * back with case-insensitive names, missing or empty values give the caller's default in its own
 * type, and present values come back as text. SettingText, ToBoolean and ToWholeNumber convert
 * between values and their stored spelling. The tests also check that stored text ends at its
 * first NUL, that declared SettingsKeys entries read their defaults and saved values, and that
 * WriteRunInfo fills the Info key. Reads go through RegReadString or GetInterfaceSetting; writes
 * go through SaveInterfaceSetting, SaveSetting or SettingsStore::write.
 */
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

// Interface settings sit under this root plus the section name; the raw read below appends the
// section in upper case with the value name as the read spells it, and still finds the value.
const QString kInterfaceRoot = QStringLiteral("Software\\Orvane\\Dalvex\\Interface\\");

TEST(Registry, NamesMatchWhateverTheirCase)
{
    struct Case {
        const char *section, *written, *read;
    } cases[] = {
        {"Autosave", "Value", "value"},
        {"Console", "FontBold", "Fontbold"},
        {"Console", "fontsize", "Fontsize"},
    };
    for (const Case &c : cases) {
        // Each case writes a name in one letter case and reads it back in another.
        ASSERT_TRUE(SaveInterfaceSetting(QStringLiteral("Dalvex"), QString::fromUtf8(c.section),
                                         QString::fromUtf8(c.written), QStringLiteral("7")));
        EXPECT_EQ(GetInterfaceSetting(QStringLiteral("Dalvex"), QString::fromUtf8(c.section), QString::fromUtf8(c.read),
                                      QStringLiteral("missing")),
                  QVariant(QStringLiteral("7")))
            << c.read;
        EXPECT_EQ(RegReadString(Hive::CurrentUser, kInterfaceRoot + QString::fromUtf8(c.section).toUpper(),
                                QString::fromUtf8(c.read), 0),
                  QVariant(QStringLiteral("7")));
    }
}

TEST(Registry, MissingOrEmptyValuesGiveTheCallersDefaultInItsOwnKind)
{
    // An empty text is saved so that Workdir/Path exists but is empty, and it must read as the
    // default just as an absent value does.
    ASSERT_TRUE(
        SaveInterfaceSetting(QStringLiteral("x"), QStringLiteral("Workdir"), QStringLiteral("Path"), QString()));
    // Defaults of four kinds (bool, int, string and double); the typeId check confirms that the
    // fallback itself is returned and not turned into text.
    const QVariant defaults[] = {QVariant(true), QVariant(360), QVariant(QStringLiteral("C:\\Projects")),
                                 QVariant(2.5)};
    for (const QVariant &fallback : defaults) {
        const QVariant missing = GetInterfaceSetting(QStringLiteral("x"), QStringLiteral("Nowhere"),
                                                     QStringLiteral("Nothing"), fallback);
        EXPECT_EQ(missing, fallback);
        EXPECT_EQ(missing.typeId(), fallback.typeId());
        EXPECT_EQ(GetInterfaceSetting(QStringLiteral("x"), QStringLiteral("Workdir"), QStringLiteral("Path"), fallback),
                  fallback);
    }
    // Present, the value comes back as text.
    ASSERT_TRUE(SaveInterfaceSetting(QStringLiteral("x"), QStringLiteral("QeBars"), QStringLiteral("outpanel"), false));
    const QVariant present = GetInterfaceSetting(QStringLiteral("x"), QStringLiteral("QeBars"),
                                                 QStringLiteral("outpanel"), true);
    EXPECT_EQ(present.typeId(), QMetaType::QString);
    EXPECT_EQ(present.toString(), QStringLiteral("False"));
}

TEST(Registry, ValuesAreWrittenAsTheStoreSpellsThem)
{
    struct Case {
        QVariant value;
        const char *text;
    } cases[] = {
        {true, "True"}, {false, "False"}, {0, "0"},
        {360, "360"},   {-1, "-1"},       {16777215, "16777215"},
        {12.0, "12"},   {8.5, "8.5"},     {QStringLiteral("text"), "text"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(SettingText(c.value), QString::fromUtf8(c.text)) << c.text;
}

TEST(Registry, BooleanAndNumberConversions)
{
    struct BoolCase {
        QVariant text;
        std::optional<bool> expected;
    } bools[] = {
        {QStringLiteral("True"), true},   {QStringLiteral("true"), true},        {QStringLiteral("TRUE"), true},
        {QStringLiteral("False"), false}, {QStringLiteral("fAlSe"), false},      {QStringLiteral("0"), false},
        {QStringLiteral("-1"), true},     {QStringLiteral("1"), true},           {QStringLiteral("2.5"), true},
        {QStringLiteral(" True "), true}, {QStringLiteral("yes"), std::nullopt}, {QStringLiteral(""), std::nullopt},
        {QVariant(true), true},
    };
    for (const BoolCase &c : bools)
        EXPECT_EQ(ToBoolean(c.text), c.expected) << c.text.toString().toStdString();

    struct NumberCase {
        QVariant text;
        std::optional<long long> expected;
    } numbers[] = {
        {QStringLiteral("0"), 0},           {QStringLiteral("360"), 360},
        {QStringLiteral("-1"), -1},         {QStringLiteral(" 42 "), 42},
        {QStringLiteral("1980"), 1980},     {QStringLiteral("16777215"), 16777215},
        {QStringLiteral("2.4"), 2},         {QStringLiteral("x"), std::nullopt},
        {QStringLiteral(""), std::nullopt}, {QStringLiteral("12abc"), std::nullopt},
    };
    for (const NumberCase &c : numbers)
        EXPECT_EQ(ToWholeNumber(c.text), c.expected) << c.text.toString().toStdString();
}

TEST(Registry, LongAndNonAsciiTextsRoundTrip)
{
    // A thousand-character text, non-ASCII letters, backslashes with double quotes and a CR-LF
    // pair must all read back unchanged, even though the read uses lower-case section and value
    // names.
    const QString texts[] = {
        QString(1000, QLatin1Char('x')) + QStringLiteral("end"),
        QString::fromUtf8("Grüße aus Köln – 東京 ✓"),
        QStringLiteral("C:\\Projects\\with \"quotes\""),
        QStringLiteral("two\r\nlines"),
    };
    for (const QString &text : texts) {
        ASSERT_TRUE(SaveInterfaceSetting(QStringLiteral("x"), QStringLiteral("Options"),
                                         QStringLiteral("ProjectFolder"), text));
        EXPECT_EQ(GetInterfaceSetting(QStringLiteral("x"), QStringLiteral("options"), QStringLiteral("projectfolder"),
                                      QString())
                      .toString(),
                  text);
    }
}

TEST(Registry, AStoredTextEndsAtItsFirstNul)
{
    const QString key = RegistryRoot + QStringLiteral("\\Settings");
    // SettingsStore::write stores the text with its NUL, and RegReadString returns only what comes
    // before the first NUL: a lone NUL reads as empty text, not the default, and abc NUL junk
    // reads as abc.
    ASSERT_TRUE(SettingsStore::write(Hive::CurrentUser, key, QStringLiteral("terminated"), QString(QChar(0))));
    ASSERT_TRUE(SettingsStore::write(Hive::CurrentUser, key, QStringLiteral("cut"),
                                     QStringLiteral("abc") + QChar(0) + QStringLiteral("junk")));
    EXPECT_EQ(RegReadString(Hive::CurrentUser, key, QStringLiteral("terminated"), QStringLiteral("default")),
              QVariant(QStringLiteral("")));
    EXPECT_EQ(RegReadString(Hive::CurrentUser, key, QStringLiteral("cut"), QStringLiteral("default")),
              QVariant(QStringLiteral("abc")));
}

TEST(Registry, DeclaredSettingsReadTheirDefaultsAndWhatWasSaved)
{
    // With nothing saved, each declared key gives its built-in default: 2 for WindowState, 360 for
    // FileTabs and true for Autosave.
    EXPECT_EQ(ReadSetting(SettingsKeys::WindowState), QVariant(2));
    EXPECT_EQ(ReadSetting(SettingsKeys::FileTabs), QVariant(360));
    EXPECT_EQ(ReadSetting(SettingsKeys::Autosave), QVariant(true));
    ASSERT_TRUE(SaveSetting(SettingsKeys::Autosave, false));
    // Reading with x as the first argument still finds the value SaveSetting wrote, spelled False.
    EXPECT_EQ(
        GetInterfaceSetting(QStringLiteral("x"), QStringLiteral("Autosave"), QStringLiteral("value"), true).toString(),
        QStringLiteral("False"));
    ASSERT_TRUE(SaveSetting(SettingsKeys::WindowState, 0));
    // WindowState is stored under the Window key as the text 0; the 9 would only be returned if it
    // were absent.
    EXPECT_EQ(RegReadString(Hive::CurrentUser, QStringLiteral("Software\\Orvane\\Dalvex\\Window"),
                            QStringLiteral("WindowState"), 9),
              QVariant(QStringLiteral("0")));
    // customColor(3) and toolbarBand(2, true) are built keys: the colour slot defaults to 16777215
    // and the band's value name is Toolbar2.
    EXPECT_EQ(ReadSetting(SettingsKeys::customColor(3)), QVariant(16777215));
    EXPECT_EQ(SettingsKeys::toolbarBand(2, true).value, QStringLiteral("Toolbar2"));
}

TEST(Registry, RunInformationIsOverwrittenOnEveryFailedStart)
{
    const QString key = RegistryRoot + QStringLiteral("\\Info");
    // The second call replaces the first, so LastErr holds 429 from the text argument; Path,
    // Lastrun (today in the system short date format) and Uses (0) are filled in as well.
    ASSERT_TRUE(WriteRunInfo(7));
    ASSERT_TRUE(WriteRunInfo(QStringLiteral("429")));
    EXPECT_EQ(RegReadString(Hive::CurrentUser, key, QStringLiteral("Path"), {}), QVariant(ProgramFolder::path()));
    EXPECT_EQ(RegReadString(Hive::CurrentUser, key, QStringLiteral("Lastrun"), {}),
              QVariant(QLocale::system().toString(QDate::currentDate(), QLocale::ShortFormat)));
    EXPECT_EQ(RegReadString(Hive::CurrentUser, key, QStringLiteral("Uses"), {}), QVariant(QStringLiteral("0")));
    EXPECT_EQ(RegReadString(Hive::CurrentUser, key, QStringLiteral("LastErr"), {}), QVariant(QStringLiteral("429")));
}

} // namespace
