#pragma once

// The commands of the editing, navigation, selection, search, printing and
// preferences features. The menus and buttons reach them through these
// interfaces; until the features are built, the implementations do nothing.

class EditCommands
{
public:
    virtual ~EditCommands() = default;
    virtual void toggleEditMode() {}
    virtual void toggleOverwrite() {}
    virtual void cut() {}
    virtual void copy() {}
    virtual void paste() {}
    virtual void deleteSelection() {}
};

class NavigationCommands
{
public:
    virtual ~NavigationCommands() = default;
    virtual void firstPage() {}
    virtual void pageUp() {}
    virtual void lineUp() {}
    virtual void byteLeft() {}
    virtual void byteRight() {}
    virtual void lineDown() {}
    virtual void pageDown() {}
    virtual void endPage() {}
};

class PointerSelection
{
public:
    virtual ~PointerSelection() = default;
    virtual void hexPaneReleased(int button, double x, double y) { (void)button, (void)x, (void)y; }
    virtual void charPaneReleased(int button, double x, double y) { (void)button, (void)x, (void)y; }
};

class SearchCommands
{
public:
    virtual ~SearchCommands() = default;
    virtual void find() {}
    virtual void findNext() {}
    virtual void searchFromStart() {}
    virtual void goTo() {}
};

class PrintCommands
{
public:
    virtual ~PrintCommands() = default;
    virtual void printCurrentPage() {}
};

class PreferencesCommands
{
public:
    virtual ~PreferencesCommands() = default;
    virtual void showPreferences() {}
};

// One holder for the six, replaced feature by feature.
struct PendingFeatures
{
    EditCommands *edit = nullptr;
    NavigationCommands *navigation = nullptr;
    PointerSelection *selection = nullptr;
    SearchCommands *search = nullptr;
    PrintCommands *printing = nullptr;
    PreferencesCommands *preferences = nullptr;
};
