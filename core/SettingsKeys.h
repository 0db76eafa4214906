#pragma once

#include <QString>
#include <QVariant>

// Every setting of the editor, declared once with its key, value name and
// default. Keys of EditorSetting lie directly below RegistryRoot; those of
// InterfaceSetting below RegistryRoot\Interface, one section per window.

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
inline const InterfaceSetting OutputPaneTab{QStringLiteral("outpanel"), QStringLiteral("Pane"), 1};
inline const InterfaceSetting ConsoleTextColor{QStringLiteral("Console"), QStringLiteral("0"), 0};
inline const InterfaceSetting ConsoleBackColor{QStringLiteral("Console"), QStringLiteral("1"), 16777215};
inline const InterfaceSetting ConsoleFontSize{QStringLiteral("Console"), QStringLiteral("Fontsize"), QStringLiteral("8")};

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

// Reads and writes through the store, with the declared default.
QVariant ReadSetting(const EditorSetting &setting);
QVariant ReadSetting(const EditorSetting &setting, const QVariant &fallback);
bool SaveSetting(const EditorSetting &setting, const QVariant &value);
QVariant ReadSetting(const InterfaceSetting &setting);
bool SaveSetting(const InterfaceSetting &setting, const QVariant &value);
