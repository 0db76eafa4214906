#pragma once

#include <QDir>
#include <QString>
#include <QVariant>

#include <array>

// Every setting of the editor, declared once with its key, value name and
// default. Keys of EditorSetting lie directly below RegistryRoot; those of
// InterfaceSetting below RegistryRoot\Interface, one section per window.

namespace Dalvex {

struct EditorSetting {
    QString key;
    QString value;
    QVariant fallback;
};

struct InterfaceSetting {
    QString section;
    QString value;
    QVariant fallback;
};

namespace SettingsKeys {

// The main window.
inline const EditorSetting WindowState{QStringLiteral("Window"), QStringLiteral("windowstate"), 2};
inline const EditorSetting WindowLeft{QStringLiteral("Window"), QStringLiteral("left"), 1980};
inline const EditorSetting WindowTop{QStringLiteral("Window"), QStringLiteral("top"), 1980};
inline const EditorSetting WindowWidth{QStringLiteral("Window"), QStringLiteral("width"), 10080};
inline const EditorSetting WindowHeight{QStringLiteral("Window"), QStringLiteral("height"), 5640};
inline const EditorSetting StatusBar{QStringLiteral("Window"), QStringLiteral("statusbar"), true};
inline const EditorSetting FileTabs{QStringLiteral("Window"), QStringLiteral("tabs"), 360};
// Its default is the menu item's current check.
inline const EditorSetting Indent{QStringLiteral("Window"), QStringLiteral("indent"), QVariant()};

// Document views.
inline const EditorSetting Whitespace{QStringLiteral("Settings"), QStringLiteral("whitespace"), false};
inline const EditorSetting HighlightCaretLine{QStringLiteral("Settings"), QStringLiteral("hlline"), false};

// Window sections below "Interface".
inline const InterfaceSetting FirstRun{QStringLiteral("Times"), QStringLiteral("First"), 1};
// Written as "Value", read as "value": the same value.
inline const InterfaceSetting Autosave{QStringLiteral("Autosave"), QStringLiteral("Value"), true};
inline const InterfaceSetting WorkPanelShown{QStringLiteral("QeBars"), QStringLiteral("workpanel"), true};
inline const InterfaceSetting LookPanelShown{QStringLiteral("QeBars"), QStringLiteral("lookpanel"), true};
inline const InterfaceSetting OutPanelShown{QStringLiteral("QeBars"), QStringLiteral("outpanel"), true};
inline const InterfaceSetting ProjectPath{QStringLiteral("Workdir"), QStringLiteral("Path"), QString()};
inline const InterfaceSetting ShowWelcome{QStringLiteral("Options"), QStringLiteral("Welcome"), 1};
// The folder new projects are made in; by default "Projects" in the home folder.
inline InterfaceSetting ProjectFolder()
{
    return {QStringLiteral("Options"), QStringLiteral("ProjectFolder"), QDir::homePath() + QStringLiteral("/Projects")};
}
inline const InterfaceSetting OutputPaneTab{QStringLiteral("outpanel"), QStringLiteral("Pane"), 1};
inline const InterfaceSetting ConsoleTextColor{QStringLiteral("Console"), QStringLiteral("0"), 0};
inline const InterfaceSetting ConsoleBackColor{QStringLiteral("Console"), QStringLiteral("1"), 16777215};
inline const InterfaceSetting ConsoleFontSize{QStringLiteral("Console"), QStringLiteral("Fontsize"),
                                              QStringLiteral("8")};
// The console's font name and bold state; their defaults are the console's
// current font. Written "FontBold", read "Fontbold": the same value.
inline const InterfaceSetting ConsoleFont{QStringLiteral("Console"), QStringLiteral("Font"), QVariant()};
inline const InterfaceSetting ConsoleFontBold{QStringLiteral("Console"), QStringLiteral("FontBold"), QVariant()};

// "Toolbar1" to "Toolbar4" of the section "Toolbars"; the default is the band's current visibility.
inline InterfaceSetting toolbarBand(int band, bool currentlyVisible)
{
    return {QStringLiteral("Toolbars"), QStringLiteral("Toolbar") + QString::number(band), currentlyVisible};
}

// "cust0" to "cust7" of the section "Settings": the colour picker's custom colours.
inline InterfaceSetting customColor(int index)
{
    return {QStringLiteral("Settings"), QStringLiteral("cust") + QString::number(index), 16777215};
}

} // namespace SettingsKeys

// The source view's colours, font styles and options: the keys
// "Editor\Colors", "Editor\Fonts" and "Editor\Data".
struct SourceViewColorSetting {
    EditorSetting setting;
    int colorClass;
};

struct SourceViewFontSetting {
    EditorSetting setting;
    int styleClass;
};

enum class SourceViewOption {
    LeftMargin,
    SelBounds,
    LineToolTips,
    NumberingStyle,
    NumberingStart,
    FontSize,
    Numbering,
    Indent,
    Syntax,
    Whitespace,
    CrLf,
    Tabs,
    Case,
};

enum class SourceViewOptionKind { Boolean, Number, PointSize };

struct SourceViewDataSetting {
    EditorSetting setting; // the name it is read by; no fallback: the template editor's value
    SourceViewOption option;
    SourceViewOptionKind kind;
    QString writtenAs; // the name it is written under
};

namespace SettingsKeys {

inline const QString EditorColorsKey = QStringLiteral("Editor\\Colors");
inline const QString EditorFontsKey = QStringLiteral("Editor\\Fonts");
inline const QString EditorDataKey = QStringLiteral("Editor\\Data");

// In the order they are read and applied.
inline const std::array<SourceViewColorSetting, 31> EditorColors = {{
    {{EditorColorsKey, QStringLiteral("comment"), 32768}, 14},
    {{EditorColorsKey, QStringLiteral("bookmark"), -1}, 2},
    {{EditorColorsKey, QStringLiteral("bookmarkbk"), -1}, 3},
    {{EditorColorsKey, QStringLiteral("commentbk"), -1}, 15},
    {{EditorColorsKey, QStringLiteral("divider"), -1}, 28},
    {{EditorColorsKey, QStringLiteral("highlight"), 65535}, 30},
    {{EditorColorsKey, QStringLiteral("keyword"), 16711680}, 8},
    {{EditorColorsKey, QStringLiteral("keywordbk"), -1}, 9},
    {{EditorColorsKey, QStringLiteral("left"), 8421504}, 1},
    {{EditorColorsKey, QStringLiteral("linenum"), 16777215}, 26},
    {{EditorColorsKey, QStringLiteral("linenumbk"), 8421504}, 27},
    {{EditorColorsKey, QStringLiteral("number"), 0}, 6},
    {{EditorColorsKey, QStringLiteral("numberbk"), -1}, 7},
    {{EditorColorsKey, QStringLiteral("operator"), 255}, 10},
    {{EditorColorsKey, QStringLiteral("operatorbk"), -1}, 11},
    {{EditorColorsKey, QStringLiteral("scope"), 16711680}, 12},
    {{EditorColorsKey, QStringLiteral("scopebk"), -1}, 13},
    {{EditorColorsKey, QStringLiteral("string"), 8388736}, 16},
    {{EditorColorsKey, QStringLiteral("stringbk"), -1}, 17},
    {{EditorColorsKey, QStringLiteral("tagattrib"), 16711680}, 24},
    {{EditorColorsKey, QStringLiteral("tagattribbk"), -1}, 25},
    {{EditorColorsKey, QStringLiteral("tagele"), 128}, 22},
    {{EditorColorsKey, QStringLiteral("tagelebk"), -1}, 23},
    {{EditorColorsKey, QStringLiteral("tagent"), 16711680}, 20},
    {{EditorColorsKey, QStringLiteral("tagentbk"), -1}, 21},
    {{EditorColorsKey, QStringLiteral("tagtxt"), 0}, 18},
    {{EditorColorsKey, QStringLiteral("tagtxtbk"), -1}, 19},
    {{EditorColorsKey, QStringLiteral("text"), 0}, 4},
    {{EditorColorsKey, QStringLiteral("textbk"), -1}, 5},
    {{EditorColorsKey, QStringLiteral("vdivider"), -1}, 29},
    {{EditorColorsKey, QStringLiteral("window"), -1}, 0},
}};
// Saving writes the colours in the same order except this one, which comes last.
inline const QString EditorColorWrittenLast = QStringLiteral("linenumbk");

// "k1" to "k12"; 0 normal, 1 bold.
inline const std::array<SourceViewFontSetting, 12> EditorFonts = {{
    {{EditorFontsKey, QStringLiteral("k1"), 0}, 5},
    {{EditorFontsKey, QStringLiteral("k2"), 1}, 2},
    {{EditorFontsKey, QStringLiteral("k3"), 0}, 11},
    {{EditorFontsKey, QStringLiteral("k4"), 0}, 1},
    {{EditorFontsKey, QStringLiteral("k5"), 1}, 3},
    {{EditorFontsKey, QStringLiteral("k6"), 1}, 4},
    {{EditorFontsKey, QStringLiteral("k7"), 0}, 6},
    {{EditorFontsKey, QStringLiteral("k8"), 0}, 10},
    {{EditorFontsKey, QStringLiteral("k9"), 0}, 9},
    {{EditorFontsKey, QStringLiteral("k10"), 1}, 8},
    {{EditorFontsKey, QStringLiteral("k11"), 1}, 7},
    {{EditorFontsKey, QStringLiteral("k12"), 0}, 0},
}};

// In the order they are read and applied. An invalid fallback means the
// template editor's current value.
inline const std::array<SourceViewDataSetting, 13> EditorData = {{
    {{EditorDataKey, QStringLiteral("leftmargin"), true},
     SourceViewOption::LeftMargin,
     SourceViewOptionKind::Boolean,
     QStringLiteral("leftmargin")},
    {{EditorDataKey, QStringLiteral("selbounds"), true},
     SourceViewOption::SelBounds,
     SourceViewOptionKind::Boolean,
     QStringLiteral("selbounds")},
    {{EditorDataKey, QStringLiteral("lttips"), true},
     SourceViewOption::LineToolTips,
     SourceViewOptionKind::Boolean,
     QStringLiteral("lttips")},
    {{EditorDataKey, QStringLiteral("numberingstyle"), 1},
     SourceViewOption::NumberingStyle,
     SourceViewOptionKind::Number,
     QStringLiteral("numberingstyle")},
    {{EditorDataKey, QStringLiteral("numberingstart"), 1},
     SourceViewOption::NumberingStart,
     SourceViewOptionKind::Number,
     QStringLiteral("numberingstart")},
    {{EditorDataKey, QStringLiteral("Fontsize"), 10},
     SourceViewOption::FontSize,
     SourceViewOptionKind::PointSize,
     QStringLiteral("fontsize")},
    {{EditorDataKey, QStringLiteral("numbering"), true},
     SourceViewOption::Numbering,
     SourceViewOptionKind::Boolean,
     QStringLiteral("numbering")},
    {{EditorDataKey, QStringLiteral("indent"), QVariant()},
     SourceViewOption::Indent,
     SourceViewOptionKind::Number,
     QStringLiteral("indent")},
    {{EditorDataKey, QStringLiteral("syntax"), QVariant()},
     SourceViewOption::Syntax,
     SourceViewOptionKind::Boolean,
     QStringLiteral("syntax")},
    {{EditorDataKey, QStringLiteral("whites"), QVariant()},
     SourceViewOption::Whitespace,
     SourceViewOptionKind::Boolean,
     QStringLiteral("whites")},
    {{EditorDataKey, QStringLiteral("crlf"), QVariant()},
     SourceViewOption::CrLf,
     SourceViewOptionKind::Boolean,
     QStringLiteral("crlf")},
    {{EditorDataKey, QStringLiteral("tabs"), QVariant()},
     SourceViewOption::Tabs,
     SourceViewOptionKind::Boolean,
     QStringLiteral("tabs")},
    {{EditorDataKey, QStringLiteral("case"), QVariant()},
     SourceViewOption::Case,
     SourceViewOptionKind::Boolean,
     QStringLiteral("case")},
}};

// The order in which the options are saved.
inline const std::array<SourceViewOption, 13> EditorDataWriteOrder = {
    SourceViewOption::SelBounds,      SourceViewOption::Numbering,      SourceViewOption::LineToolTips,
    SourceViewOption::NumberingStyle, SourceViewOption::NumberingStart, SourceViewOption::LeftMargin,
    SourceViewOption::FontSize,       SourceViewOption::Indent,         SourceViewOption::Syntax,
    SourceViewOption::Whitespace,     SourceViewOption::CrLf,           SourceViewOption::Tabs,
    SourceViewOption::Case,
};

} // namespace SettingsKeys

// Reads and writes through the store, with the declared default.
QVariant ReadSetting(const EditorSetting &setting);
QVariant ReadSetting(const EditorSetting &setting, const QVariant &fallback);
bool SaveSetting(const EditorSetting &setting, const QVariant &value);
QVariant ReadSetting(const InterfaceSetting &setting);
bool SaveSetting(const InterfaceSetting &setting, const QVariant &value);

} // namespace Dalvex
