/*
 * Tests loading and saving the main window's placement and view options through the settings
 * store, using a fake window in place of a real one. The fake keeps each setting in a plain field
 * and fails any getter or setter whose name is in its failing set. That lets the tests see whether
 * a routine carries on past a failing step or stops there. Load tests clear the key, store string
 * values, run the loader on a fresh fake and compare its fields. Save tests set the fields, run
 * the saver and read the stored strings back.
 */
#include "TestSupport.h"

#include "core/AppState.h"
#include "core/Registry.h"
#include "core/WindowSettings.h"
#include "core/WindowSettingsTarget.h"

#include <QSet>

#include <gtest/gtest.h>

#include <map>

using namespace Dalvex;

namespace {

using Bound = WindowSettingsTarget::Bound;

// A main window reduced to what the settings routines touch; any member
// named in `failing` fails.
class FakeWindow : public WindowSettingsTarget
{
public:
    // The start value 2 is what the load rows expect when they treat the window as maximised, so a
    // state the loader leaves alone also reads as maximised.
    int state = 2;
    // Distinct start values let a test tell a bound the loader left alone from one it wrote.
    std::map<Bound, int> bounds{{Bound::Left, 11}, {Bound::Top, 22}, {Bound::Width, 33}, {Bound::Height, 44}};
    bool statusShown = true;
    bool statusChecked = true;
    // 500 differs from the loader's default of 360, so a height the loader keeps shows up, as in
    // the "tabs not a number" row.
    int tabHeight = 500;
    bool windowTabsChecked = false;
    bool indentChecked = false;
    bool whitespaceMenu = false;
    bool templateWhitespace = false;
    // Names of members that must fail: a getter named here returns nullopt, and a setter returns
    // false and leaves its field unchanged.
    QSet<QString> failing;

    std::optional<int> windowState() const override { return get("windowState", state); }
    bool setWindowState(int s) override { return set("setWindowState", state, s); }
    std::optional<int> bound(Bound which) const override { return get("bound", bounds.at(which)); }
    bool setBound(Bound which, int twips) override { return set("setBound", bounds[which], twips); }
    std::optional<bool> statusBarVisible() const override { return get("statusBarVisible", statusShown); }
    bool setStatusBarVisible(bool shown) override { return set("setStatusBarVisible", statusShown, shown); }
    // The check is kept apart from statusShown, so a test can see the menu check set even when
    // showing the bar fails.
    bool setStatusBarChecked(bool checked) override { return set("setStatusBarChecked", statusChecked, checked); }
    std::optional<int> fileTabStripHeight() const override { return get("fileTabStripHeight", tabHeight); }
    bool setFileTabStripHeight(int twips) override { return set("setFileTabStripHeight", tabHeight, twips); }
    bool setWindowTabsChecked(bool checked) override { return set("setWindowTabsChecked", windowTabsChecked, checked); }
    std::optional<bool> indentationChecked() const override { return get("indentationChecked", indentChecked); }
    bool setIndentationChecked(bool checked) override { return set("setIndentationChecked", indentChecked, checked); }
    std::optional<bool> whitespaceChecked() const override { return get("whitespaceChecked", whitespaceMenu); }
    bool setWhitespaceChecked(bool checked) override { return set("setWhitespaceChecked", whitespaceMenu, checked); }
    bool setTemplateEditorShowsWhitespace(bool shown) override
    {
        return set("setTemplateEditorShowsWhitespace", templateWhitespace, shown);
    }
    // Both overloads hand out the same view member, so the routines change it in place.
    ViewSettings &viewSettings() override { return view; }
    const ViewSettings &viewSettings() const override { return view; }
    ViewSettings view;

private:
    template <typename T>
    std::optional<T> get(const char *name, T value) const
    {
        if (failing.contains(QString::fromUtf8(name)))
            return std::nullopt;
        return value;
    }
    template <typename T>
    bool set(const char *name, T &target, T value)
    {
        if (failing.contains(QString::fromUtf8(name)))
            return false;
        target = value;
        return true;
    }
};

// The window routines use the first key and the view routines the second; tests remove a key so
// each case starts from nothing stored.
const QString kWindowKey = QStringLiteral("Software\\Orvane\\Dalvex\\Window");
const QString kSettingsKey = QStringLiteral("Software\\Orvane\\Dalvex\\Settings");

// Writes each name and value as a string under the current user's key, asserting that every write
// succeeds.
void store(const QString &key, const std::map<QString, QString> &values)
{
    for (const auto &[name, text] : values)
        ASSERT_TRUE(RegWriteString(Hive::CurrentUser, key, name, text));
}

// An absent value gives nullopt, which the save tests use to show that a step was never reached.
std::optional<QString> stored(const QString &key, const QString &name)
{
    return SettingsStore::read(Hive::CurrentUser, key, name);
}

// Each row gives the stored strings and the fields expected after loading. Any state other than 0
// falls back to 2, and bounds are applied only in state 0. There, a bound that is not a number is
// skipped while the others still apply. With no bounds stored, a normal window gets 1980, 1980,
// 10080 and 5640.
TEST(WindowSettings, LoadAppliesTheStoredValuesAndTheirFailureRules)
{
    struct Case {
        const char *name;
        std::map<QString, QString> values;
        int state;
        std::map<Bound, int> bounds;
        bool statusShown;
        int tabHeight;
        bool windowTabs;
        bool indent;
    };
    // untouched matches the fake's start bounds, and stored matches the bound strings below.
    const std::map<Bound, int> untouched{{Bound::Left, 11}, {Bound::Top, 22}, {Bound::Width, 33}, {Bound::Height, 44}};
    const std::map<Bound, int> stored{
        {Bound::Left, 100}, {Bound::Top, 200}, {Bound::Width, 8000}, {Bound::Height, 6000}};
    const std::map<QString, QString> bounds{{QStringLiteral("left"), QStringLiteral("100")},
                                            {QStringLiteral("top"), QStringLiteral("200")},
                                            {QStringLiteral("width"), QStringLiteral("8000")},
                                            {QStringLiteral("height"), QStringLiteral("6000")}};
    // Adds the four bound strings to a row's own values, so most rows differ only in their window
    // state.
    auto with = [&](std::map<QString, QString> extra) {
        extra.insert(bounds.begin(), bounds.end());
        return extra;
    };
    // Status bar and tabs rules from the rows: a stored status value that is not a Boolean hides
    // the bar, while nothing stored leaves it shown. A tabs value of 0 sets the height to 0 and
    // unchecks window tabs. A non-number also unchecks them but keeps the old height. Nothing
    // stored gives 360 with the tabs checked.
    const Case cases[] = {
        {"nothing stored", {}, 2, untouched, true, 360, true, false},
        {"normal", with({{QStringLiteral("windowstate"), QStringLiteral("0")}}), 0, stored, true, 360, true, false},
        {"minimised starts maximised", with({{QStringLiteral("windowstate"), QStringLiteral("1")}}), 2, untouched, true,
         360, true, false},
        {"maximised ignores bounds", with({{QStringLiteral("windowstate"), QStringLiteral("2")}}), 2, untouched, true,
         360, true, false},
        {"state not a number", with({{QStringLiteral("windowstate"), QStringLiteral("big")}}), 2, untouched, true, 360,
         true, false},
        {"state out of range", with({{QStringLiteral("windowstate"), QStringLiteral("5")}}), 2, untouched, true, 360,
         true, false},
        {"one bound not a number",
         {{QStringLiteral("windowstate"), QStringLiteral("0")},
          {QStringLiteral("left"), QStringLiteral("x")},
          {QStringLiteral("top"), QStringLiteral("200")},
          {QStringLiteral("width"), QStringLiteral("8000")},
          {QStringLiteral("height"), QStringLiteral("6000")}},
         0,
         {{Bound::Left, 11}, {Bound::Top, 200}, {Bound::Width, 8000}, {Bound::Height, 6000}},
         true,
         360,
         true,
         false},
        {"normal without bounds uses the defaults",
         {{QStringLiteral("windowstate"), QStringLiteral("0")}},
         0,
         {{Bound::Left, 1980}, {Bound::Top, 1980}, {Bound::Width, 10080}, {Bound::Height, 5640}},
         true,
         360,
         true,
         false},
        {"status bar hidden",
         {{QStringLiteral("statusbar"), QStringLiteral("False")}},
         2,
         untouched,
         false,
         360,
         true,
         false},
        {"status bar not a Boolean",
         {{QStringLiteral("statusbar"), QStringLiteral("maybe")}},
         2,
         untouched,
         false,
         360,
         true,
         false},
        {"tabs hidden", {{QStringLiteral("tabs"), QStringLiteral("0")}}, 2, untouched, true, 0, false, false},
        {"tabs not a number",
         {{QStringLiteral("tabs"), QStringLiteral("wide")}},
         2,
         untouched,
         true,
         500,
         false,
         false},
        {"indent on", {{QStringLiteral("indent"), QStringLiteral("True")}}, 2, untouched, true, 360, true, true},
        {"indent not a Boolean",
         {{QStringLiteral("indent"), QStringLiteral("sometimes")}},
         2,
         untouched,
         true,
         360,
         true,
         false},
    };
    // Each row starts from an empty key and a fresh fake, so no value carries over from the row
    // before.
    for (const Case &c : cases) {
        SettingsStore::removeKey(Hive::CurrentUser, kWindowKey);
        store(kWindowKey, c.values);
        FakeWindow window;
        LoadWindowSettings(window);
        EXPECT_EQ(window.state, c.state) << c.name;
        EXPECT_EQ(window.bounds, c.bounds) << c.name;
        EXPECT_EQ(window.statusShown, c.statusShown) << c.name;
        // The status-bar menu check must match the expected visibility as well.
        EXPECT_EQ(window.statusChecked, c.statusShown) << c.name;
        EXPECT_EQ(window.tabHeight, c.tabHeight) << c.name;
        EXPECT_EQ(window.windowTabsChecked, c.windowTabs) << c.name;
        EXPECT_EQ(window.indentChecked, c.indent) << c.name;
    }
}

// With the state setter and the status-bar setter failing, the loader still applies the left bound
// and the later steps. The menu check follows the stored value even though showing the bar failed.
// An indent that is not stored leaves the check as it was.
TEST(WindowSettings, LoadGoesOnPastAFailingStepAndKeepsAnUnstoredIndentAsItIs)
{
    store(kWindowKey, {{QStringLiteral("windowstate"), QStringLiteral("0")},
                       {QStringLiteral("left"), QStringLiteral("100")},
                       {QStringLiteral("statusbar"), QStringLiteral("False")}});
    FakeWindow window;
    window.indentChecked = true;
    window.failing = {QStringLiteral("setWindowState"), QStringLiteral("setStatusBarVisible")};
    LoadWindowSettings(window);
    EXPECT_EQ(window.bounds[Bound::Left], 100);
    EXPECT_TRUE(window.statusShown);
    EXPECT_FALSE(window.statusChecked);
    EXPECT_EQ(window.tabHeight, 360);
    EXPECT_TRUE(window.indentChecked);
    EXPECT_TRUE(window.windowTabsChecked);
}

// State, status bar, tab height and indent are saved every time, but the bounds only in state 0.
// In states 1 and 2 the left value stored before stays "7" and no height is written.
TEST(WindowSettings, SaveWritesTheBoundsOnlyInTheNormalState)
{
    struct Case {
        int state;
        const char *left;
    } cases[] = {{0, "100"}, {1, "7"}, {2, "7"}};
    for (const Case &c : cases) {
        SettingsStore::removeKey(Hive::CurrentUser, kWindowKey);
        store(kWindowKey, {{QStringLiteral("left"), QStringLiteral("7")}});
        FakeWindow window;
        window.state = c.state;
        window.bounds = {{Bound::Left, 100}, {Bound::Top, 200}, {Bound::Width, 8000}, {Bound::Height, 6000}};
        window.statusShown = false;
        // A hidden bar, a tab height of 0 and a checked indent are saved as "False", "0" and
        // "True".
        window.tabHeight = 0;
        window.indentChecked = true;
        ASSERT_TRUE(SaveWindowSettings(window));
        EXPECT_EQ(stored(kWindowKey, QStringLiteral("windowstate")), QString::number(c.state));
        EXPECT_EQ(stored(kWindowKey, QStringLiteral("left")), QString::fromUtf8(c.left));
        EXPECT_EQ(stored(kWindowKey, QStringLiteral("height")),
                  c.state == 0 ? std::optional<QString>(QStringLiteral("6000")) : std::nullopt);
        EXPECT_EQ(stored(kWindowKey, QStringLiteral("statusbar")), QStringLiteral("False"));
        EXPECT_EQ(stored(kWindowKey, QStringLiteral("tabs")), QStringLiteral("0"));
        EXPECT_EQ(stored(kWindowKey, QStringLiteral("indent")), QStringLiteral("True"));
    }
}

// The status-bar getter fails after the state and bounds have been written. Save returns false and
// none of the status bar, tabs or indent values is stored, so state and bounds come first.
TEST(WindowSettings, SaveStopsAtTheFirstFailingStep)
{
    FakeWindow window;
    window.state = 0;
    window.failing = {QStringLiteral("statusBarVisible")};
    EXPECT_FALSE(SaveWindowSettings(window));
    EXPECT_EQ(stored(kWindowKey, QStringLiteral("windowstate")), QStringLiteral("0"));
    // 33 is the fake's start width, written because the state is normal.
    EXPECT_EQ(stored(kWindowKey, QStringLiteral("width")), QStringLiteral("33"));
    EXPECT_FALSE(stored(kWindowKey, QStringLiteral("statusbar")).has_value());
    EXPECT_FALSE(stored(kWindowKey, QStringLiteral("tabs")).has_value());
    EXPECT_FALSE(stored(kWindowKey, QStringLiteral("indent")).has_value());
}

// Saving and then loading into a fresh fake must bring back the normal state, the bounds, the tab
// height and the hidden status bar.
TEST(WindowSettings, SavedWindowComesBackOnTheNextLoad)
{
    FakeWindow before;
    before.state = 0;
    before.bounds = {{Bound::Left, 100}, {Bound::Top, 200}, {Bound::Width, 8000}, {Bound::Height, 6000}};
    before.tabHeight = 720;
    before.statusShown = false;
    ASSERT_TRUE(SaveWindowSettings(before));
    FakeWindow after;
    LoadWindowSettings(after);
    EXPECT_EQ(after.state, 0);
    EXPECT_EQ(after.bounds, before.bounds);
    EXPECT_EQ(after.tabHeight, 720);
    EXPECT_FALSE(after.statusShown);
}

// The loader sets the view's whitespace flag, the whitespace menu check and the template editor,
// in that order, and then the caret-line highlight. It stops with false at a value that is not a
// Boolean or at a failing setter. "-1" counts as on for the highlight, and nothing stored turns
// both flags off and returns true.
TEST(ViewSettings, LoadSetsWhitespaceAndCaretLineAndStopsAtAFailure)
{
    struct Case {
        const char *name;
        std::map<QString, QString> values;
        QSet<QString> failing;
        bool result, whitespace, menu, templateEditor, highlight;
    } cases[] = {
        {"nothing stored", {}, {}, true, false, false, false, false},
        {"both on",
         {{QStringLiteral("whitespace"), QStringLiteral("True")}, {QStringLiteral("hlline"), QStringLiteral("-1")}},
         {},
         true,
         true,
         true,
         true,
         true},
        {"bad whitespace",
         {{QStringLiteral("whitespace"), QStringLiteral("perhaps")},
          {QStringLiteral("hlline"), QStringLiteral("True")}},
         {},
         false,
         true,
         false,
         false,
         true},
        {"template editor fails",
         {{QStringLiteral("whitespace"), QStringLiteral("True")}, {QStringLiteral("hlline"), QStringLiteral("False")}},
         {QStringLiteral("setTemplateEditorShowsWhitespace")},
         false,
         true,
         true,
         false,
         true},
    };
    for (const Case &c : cases) {
        SettingsStore::removeKey(Hive::CurrentUser, kSettingsKey);
        store(kSettingsKey, c.values);
        FakeWindow window;
        // Both view flags start true, so a flag the loader never reached still reads true, as in
        // the two failure rows.
        window.view = {true, true};
        window.failing = c.failing;
        EXPECT_EQ(LoadViewSettings(window), c.result) << c.name;
        EXPECT_EQ(window.view.ShowWhitespace, c.whitespace) << c.name;
        EXPECT_EQ(window.whitespaceMenu, c.menu) << c.name;
        EXPECT_EQ(window.templateWhitespace, c.templateEditor) << c.name;
        EXPECT_EQ(window.view.HighlightLine, c.highlight) << c.name;
    }
}

// The saved value comes from the whitespace menu check; a failing check getter makes the save
// return false.
TEST(ViewSettings, SaveWhitespaceWritesTheMenuCheck)
{
    FakeWindow window;
    window.whitespaceMenu = true;
    ASSERT_TRUE(SaveWhitespaceSetting(window));
    EXPECT_EQ(stored(kSettingsKey, QStringLiteral("whitespace")), QStringLiteral("True"));
    window.failing = {QStringLiteral("whitespaceChecked")};
    EXPECT_FALSE(SaveWhitespaceSetting(window));
}

} // namespace
