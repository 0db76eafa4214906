#pragma once

#include <QString>

#include <functional>

class QWidget;
class frmDoc;

// What the documents call in the parts of the editor that sit beside them:
// the languages, the design view and the FTP client. A
// part that is not there leaves its entry empty and the call fails quietly.
struct DocumentNeighbours {
    using DocumentStep = std::function<bool(frmDoc &)>;

    // Languages: the language the extension table gives for an extension
    // (as registered, "" for none), and the save dialog's filter.
    std::function<QString(const QString &extension)> GetLangForExt;
    std::function<QString()> BuildSaveFilter;

    // Design view: makes the window's design view (`dhEdit`), copies its
    // HTML into the source (`UpdateText`), switches views by the view tab,
    // runs its undo and redo, reloads the page it shows after a save, runs
    // one of its commands by number, and the preview buttons.
    std::function<QWidget *(frmDoc &)> CreateDesignView;
    DocumentStep UpdateText;
    DocumentStep SwitchView;
    DocumentStep DesignUndo;
    DocumentStep DesignRedo;
    DocumentStep ReloadDesignView;
    std::function<bool(frmDoc &, int command, int option)> DesignCommand;
    std::function<bool(frmDoc &, int button)> PreviewButton;

    // FTP: uploads the document's text to its server; true when it went up.
    DocumentStep UploadDocument;

    // The picture viewer ("frmPic"): the loaded one, else a new one, made
    // hidden and registered by its name; null when there is none to make.
    std::function<QWidget *()> PictureViewer;
};

DocumentNeighbours &documentNeighbours();

// The loaded picture viewer, else one made by the entry above; null when
// neither is there.
QWidget *PictureViewer();

// The extension table's language for an extension; "" when there is no
// table or it names none.
QString LanguageForExtension(const QString &extension);
// The save dialog's filter; with no extension table, text documents only.
QString SaveDialogFilter();
