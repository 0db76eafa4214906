/*
 * Checks how ApplyEditorSettings fills a SourceView from values stored under the current-user
 * settings root, how SaveEditorSettings writes them and in what order, and how a value that cannot
 * be taken stops the apply. A value missing from the store falls back either to the default in
 * SettingsKeys or to the template view registered with SetTemplateEditorView. The fixture clears
 * the template before and after each test, because the template is held globally and points at a
 * view that only lives inside one test.
 */
#include "core/AppState.h"
#include "core/EditorSettings.h"
#include "core/Registry.h"
#include "core/SettingsKeys.h"
#include "platform/SettingsStore.h"
#include "platform/sourceview/SourceLexer.h"
#include "platform/sourceview/SourceView.h"
#include "platform/sourceview/SourceViewHotkeys.h"

#include <gtest/gtest.h>

#include <functional>

using namespace Dalvex;

namespace {

QString keyPath(const QString &key)
{
    // A full key path is the settings root, a backslash, then the key.
    return RegistryRoot + QLatin1Char('\\') + key;
}

void store(const QString &key, const QString &value, const QString &text)
{
    // An ASSERT inside a void helper only leaves this helper; the calling test goes on.
    ASSERT_TRUE(RegWriteString(Hive::CurrentUser, keyPath(key), value, text));
}

std::optional<QString> stored(const QString &key, const QString &value)
{
    // Empty when the value is not stored.
    return SettingsStore::read(Hive::CurrentUser, keyPath(key), value);
}

class EditorSettingsTest : public testing::Test
{
protected:
    void SetUp() override { SetTemplateEditorView(nullptr); }
    void TearDown() override { SetTemplateEditorView(nullptr); }
};

TEST_F(EditorSettingsTest, WithNothingStoredEveryViewGetsTheDefaults)
{
    // The template gets non-default values, so settings that come from it can be told apart from
    // the SettingsKeys defaults.
    SourceView templateView;
    templateView.SetAutoIndentMode(0);
    templateView.SetDisplayWhitespace(true);
    templateView.SetExpandTabs(true);
    SetTemplateEditorView(&templateView);

    SourceView view;
    // This returns true when every value, stored or fallback, could be applied.
    ASSERT_TRUE(ApplyEditorSettings(view));
    for (const SourceViewColorSetting &color : SettingsKeys::EditorColors)
        EXPECT_EQ(view.GetColor(color.colorClass), color.setting.fallback.toInt()) << color.setting.value.toStdString();
    for (const SourceViewFontSetting &font : SettingsKeys::EditorFonts)
        EXPECT_EQ(view.GetFontStyle(font.styleClass), font.setting.fallback.toInt())
            << font.setting.value.toStdString();
    EXPECT_TRUE(view.DisplayLeftMargin());
    EXPECT_TRUE(view.SelBounds());
    EXPECT_TRUE(view.LineToolTips());
    EXPECT_EQ(view.LineNumberStyle(), 1);
    EXPECT_EQ(view.LineNumberStart(), 1);
    EXPECT_DOUBLE_EQ(view.FontSize(), 10);
    EXPECT_TRUE(view.LineNumbering());
    // The rest as the template editor has them.
    EXPECT_EQ(view.AutoIndentMode(), 0);
    EXPECT_TRUE(view.DisplayWhitespace());
    EXPECT_TRUE(view.ExpandTabs());
    EXPECT_EQ(view.ColorSyntax(), templateView.ColorSyntax());
    EXPECT_EQ(view.CrLf(), templateView.CrLf());
    EXPECT_EQ(view.NormalizeCase(), templateView.NormalizeCase());

    // What a new document shows.
    struct Look {
        int style;
        long color;
        bool bold;
    };
    // Each row gives the foreground number that Scintilla reports for a lexer style, and whether
    // the lexer's font for it is bold.
    const Look looks[] = {
        {SourceLexer::Comment, 32768, false},
        {SourceLexer::Keyword, 16711680, true},
        {SourceLexer::ScopeKeyword, 16711680, true},
        {SourceLexer::Operator, 255, true},
        {SourceLexer::Number, 0, false},
        {SourceLexer::String, 8388736, false},
        {SourceLexer::TagElement, 128, false},
        {SourceLexer::TagAttribute, 16711680, false},
        {SourceLexer::TagEntity, 16711680, true},
        {SourceLexer::TagText, 0, true},
        {SourceLexer::Text, 0, false},
    };
    for (const Look &look : looks) {
        EXPECT_EQ(view.SendScintilla(QsciScintillaBase::SCI_STYLEGETFORE, long(look.style)), look.color) << look.style;
        EXPECT_EQ(view.lexer()->font(look.style).bold(), look.bold) << look.style;
    }
    // The foreground and background of the line-number margin style.
    EXPECT_EQ(view.SendScintilla(QsciScintillaBase::SCI_STYLEGETFORE, long(QsciScintillaBase::STYLE_LINENUMBER)),
              16777215);
    EXPECT_EQ(view.SendScintilla(QsciScintillaBase::SCI_STYLEGETBACK, long(QsciScintillaBase::STYLE_LINENUMBER)),
              8421504);
}

TEST_F(EditorSettingsTest, TheTemplateEditorTakesItsOwnValuesAsDefaults)
{
    SourceView templateView;
    templateView.SetAutoIndentMode(1);
    SetTemplateEditorView(&templateView);
    ASSERT_TRUE(ApplyEditorSettings(templateView));
    EXPECT_EQ(templateView.AutoIndentMode(), 1);
}

// One value stored under key and value name with text that the apply cannot take, plus checks on
// what the view holds afterwards.
struct BadValueCase {
    const char *name;
    QString key;
    QString value;
    QString text;
    std::function<void(const SourceView &)> check;
};

std::ostream &operator<<(std::ostream &out, const BadValueCase &c)
{
    return out << c.name;
}

class BadValueTest : public EditorSettingsTest, public testing::WithParamInterface<BadValueCase>
{};

// A value that cannot be taken ends the apply there; what came after keeps
// the view's own values.
TEST_P(BadValueTest, StopsTheApplyAtThatValue)
{
    const BadValueCase &c = GetParam();
    // The value is stored first. The view then gets a non-default size, margin and line start, so
    // the checks can tell which settings the apply reached.
    store(c.key, c.value, c.text);
    SourceView view;
    view.SetFontSize(12);
    view.SetDisplayLeftMargin(false);
    view.SetLineNumberStart(5);
    // Any refused value makes the apply return false.
    EXPECT_FALSE(ApplyEditorSettings(view));
    c.check(view);
}

const BadValueCase kBadValues[] = {
    {"CommentNotANumber", SettingsKeys::EditorColorsKey, QStringLiteral("comment"), QStringLiteral("green"),
     [](const SourceView &view) {
         // Comment is the first colour read, so failing there leaves every colour class at -1 and
         // the fonts and size untouched.
         for (int i = 0; i < SourceView::kColorClassCount; ++i)
             EXPECT_EQ(view.GetColor(i), -1) << i;
         EXPECT_EQ(view.GetFontStyle(2), SourceView::Normal);
         EXPECT_DOUBLE_EQ(view.FontSize(), 12);
     }},
    {"ColourOutOfRange", SettingsKeys::EditorColorsKey, QStringLiteral("keyword"), QStringLiteral("99999999"),
     [](const SourceView &view) {
         EXPECT_EQ(view.GetColor(14), 32768); // "comment" came before
         // Classes applied before keyword carry their values, while 8 and 1 stay at -1.
         EXPECT_EQ(view.GetColor(30), 65535);
         EXPECT_EQ(view.GetColor(8), -1);
         EXPECT_EQ(view.GetColor(1), -1);
     }},
    {"FontStyleNotANumber", SettingsKeys::EditorFontsKey, QStringLiteral("k3"), QStringLiteral("bold"),
     [](const SourceView &view) {
         EXPECT_EQ(view.GetColor(27), 8421504);               // every colour applied
         EXPECT_EQ(view.GetFontStyle(2), SourceView::Bold);   // k2
         EXPECT_EQ(view.GetFontStyle(3), SourceView::Normal); // k5 not reached
         EXPECT_DOUBLE_EQ(view.FontSize(), 12);
     }},
    {"NumberingStyleRefused", SettingsKeys::EditorDataKey, QStringLiteral("numberingstyle"), QStringLiteral("7"),
     [](const SourceView &view) {
         // The left margin is back on, so it is applied before the numbering style; the start and
         // size keep the view's values.
         EXPECT_TRUE(view.DisplayLeftMargin());
         EXPECT_EQ(view.LineNumberStart(), 5);
         EXPECT_DOUBLE_EQ(view.FontSize(), 12);
     }},
    {"WhitesNotABoolean", SettingsKeys::EditorDataKey, QStringLiteral("whites"), QStringLiteral("maybe"),
     [](const SourceView &view) {
         // The size and start took their defaults of 10 and 1 before whites was read, and the
         // whitespace display keeps the view's false.
         EXPECT_DOUBLE_EQ(view.FontSize(), 10);
         EXPECT_EQ(view.LineNumberStart(), 1);
         EXPECT_FALSE(view.DisplayWhitespace());
     }},
};

// Each instance is named after its case's name field.
INSTANTIATE_TEST_SUITE_P(Values, BadValueTest, testing::ValuesIn(kBadValues),
                         [](const testing::TestParamInfo<BadValueCase> &info) { return info.param.name; });

TEST_F(EditorSettingsTest, FontSizeIsWrittenInSmallLettersAndReadWithACapital)
{
    SourceView templateView;
    templateView.SetFontSize(13.5);
    // Saving from a given view works without a template.
    ASSERT_TRUE(SaveEditorSettings(templateView));
    const QStringList names = SettingsStore::valueNames(Hive::CurrentUser, keyPath(SettingsKeys::EditorDataKey));
    EXPECT_TRUE(names.contains(QStringLiteral("fontsize")));
    EXPECT_FALSE(names.contains(QStringLiteral("Fontsize")));
    // The lower-case value is found under a capitalised name, so value names are matched
    // regardless of case.
    EXPECT_EQ(stored(SettingsKeys::EditorDataKey, QStringLiteral("Fontsize")), QStringLiteral("13.5"));

    SourceView view;
    ASSERT_TRUE(ApplyEditorSettings(view));
    EXPECT_DOUBLE_EQ(view.FontSize(), 13.5);
}

TEST_F(EditorSettingsTest, SavingWritesEveryValueInItsOrderWithLineNumberBackgroundLast)
{
    SourceView templateView;
    // Colour class 14 is saved as comment and font style 5 as k1, as the reads below show.
    templateView.SetColor(14, 123);
    templateView.SetFontStyle(5, SourceView::Italic);
    templateView.SetDisplayWhitespace(true);
    templateView.SetLineNumbering(false);
    SetTemplateEditorView(&templateView);
    ASSERT_TRUE(SaveEditorSettings());

    QStringList colorOrder;
    // The expected colour order is the SettingsKeys order with linenumbk moved to the end.
    for (const SourceViewColorSetting &color : SettingsKeys::EditorColors) {
        if (color.setting.value != QLatin1String("linenumbk"))
            colorOrder.append(color.setting.value);
    }
    colorOrder.append(QStringLiteral("linenumbk"));
    EXPECT_EQ(SettingsStore::valueNames(Hive::CurrentUser, keyPath(SettingsKeys::EditorColorsKey)), colorOrder);
    QStringList fontOrder;
    // The font values are k1 to k12.
    for (int k = 1; k <= 12; ++k)
        fontOrder.append(QStringLiteral("k%1").arg(k));
    EXPECT_EQ(SettingsStore::valueNames(Hive::CurrentUser, keyPath(SettingsKeys::EditorFontsKey)), fontOrder);
    EXPECT_EQ(SettingsStore::valueNames(Hive::CurrentUser, keyPath(SettingsKeys::EditorDataKey)),
              QStringList({QStringLiteral("selbounds"), QStringLiteral("numbering"), QStringLiteral("lttips"),
                           QStringLiteral("numberingstyle"), QStringLiteral("numberingstart"),
                           QStringLiteral("leftmargin"), QStringLiteral("fontsize"), QStringLiteral("indent"),
                           QStringLiteral("syntax"), QStringLiteral("whites"), QStringLiteral("crlf"),
                           QStringLiteral("tabs"), QStringLiteral("case")}));

    EXPECT_EQ(stored(SettingsKeys::EditorColorsKey, QStringLiteral("comment")), QStringLiteral("123"));
    EXPECT_EQ(stored(SettingsKeys::EditorColorsKey, QStringLiteral("window")), QStringLiteral("-1"));
    EXPECT_EQ(stored(SettingsKeys::EditorFontsKey, QStringLiteral("k1")), QStringLiteral("2"));
    // Booleans are written as True and False.
    EXPECT_EQ(stored(SettingsKeys::EditorDataKey, QStringLiteral("whites")), QStringLiteral("True"));
    EXPECT_EQ(stored(SettingsKeys::EditorDataKey, QStringLiteral("numbering")), QStringLiteral("False"));
    // The template's size was never changed, so the default 10 is saved.
    EXPECT_EQ(stored(SettingsKeys::EditorDataKey, QStringLiteral("fontsize")), QStringLiteral("10"));

    SourceView view;
    ASSERT_TRUE(ApplyEditorSettings(view));
    EXPECT_EQ(view.GetColor(14), 123);
    EXPECT_EQ(view.GetFontStyle(5), SourceView::Italic);
    EXPECT_TRUE(view.DisplayWhitespace());
    EXPECT_FALSE(view.LineNumbering());
}

TEST_F(EditorSettingsTest, SavingWithoutATemplateEditorWritesNothing)
{
    // With no template set, saving and editing the options both return false, and nothing is
    // stored.
    EXPECT_FALSE(SaveEditorSettings());
    EXPECT_FALSE(stored(SettingsKeys::EditorColorsKey, QStringLiteral("comment")));
    EXPECT_FALSE(EditEditorOptions());
}

} // namespace
