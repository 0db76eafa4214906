/*
 * Implements Dialogs::Provider by showing real Qt dialogs. Every override runs its dialog modally;
 * a cancelled dialog gives nullopt, or false from print, while messageBox always returns an answer
 * code.
 */
#pragma once

#include "platform/DialogSeam.h"

// The provider that shows real Qt dialogs.
class QtDialogProvider : public Dialogs::Provider
{
public:
    int messageBox(const Dialogs::MessageBoxRequest &request) override;
    std::optional<QString> inputBox(const Dialogs::InputBoxRequest &request) override;
    std::optional<QStringList> openFile(const Dialogs::FileDialogRequest &request) override;
    std::optional<QString> saveFile(const Dialogs::FileDialogRequest &request) override;
    std::optional<QString> chooseFolder(const QString &title, const QString &initialDir) override;
    std::optional<int> chooseColor(Dialogs::ColorRequest &request) override;
    std::optional<Dialogs::FontChoice> chooseFont(const Dialogs::FontChoice &initial, const QString &title) override;
    bool print(QPrinter &printer, const QString &title, bool pageChoices = true) override;
};
