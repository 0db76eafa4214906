#pragma once

#include <QPointer>
#include <QString>

#include <array>

class QObject;

namespace Dalvex {

class DocumentHost;
class frmDoc;

constexpr int kDocumentSlots = 101;
constexpr int kMaxDocumentWindows = 99;

// The document table: every document window by its slot number. Slots 1 to
// 99 are used; entries 0 and 100 never are. The main window holds the one
// its documents use (DocumentHost::documentTable); it starts empty.
class DocumentTable
{
public:
    DocumentTable();

    std::array<QPointer<frmDoc>, kDocumentSlots> DocumentWindows;
    // True while the slot holds no loaded document window.
    std::array<bool, kDocumentSlots> SlotFree;
    // The highest slot handed out so far; 0 when none, never above 99.
    short SlotHighMark = 0;
    // Counts every slot request since start (refused ones too); the number
    // new documents show in their captions.
    long NewDocCount = 0;

    // Slot of the document window activated last.
    short ActiveDocIndex = 0;
    // True while the close-all command unloads the document windows.
    bool ClosingAll = false;
    // The next selection of a file tab comes from a window's own activation.
    bool SkipTabClick = false;
    // True once the program ends on a request from outside while its save
    // questions were open: documents close without the question and keep
    // their autosave copies, which the next start offers back.
    bool KeepingChangesForNextStart = false;

    // Every slot free, the counters at 0.
    void EmptyDocumentTable();

    // The lowest free slot (1 to 99), or -1 when 99 document windows exist.
    // Counts the request in NewDocCount; marks nothing.
    int GetFreeDocumentSlot();
};

// A document window of the table (an frmDoc with a slot), not the hidden
// template editor and not another kind of window.
bool IsDocumentWindow(const QObject *window);
// The window's caption marks an untitled document.
bool IsUntitledDocument(const QObject *window);
bool IsUntitledCaption(const QString &caption);
// A caption's short name: the text after its last "/" or "\" (the whole
// caption without either); file tabs and the status bar show it.
QString CaptionTail(const QString &caption);

// The lower-case language the host's extension table gives for the file's
// extension, or "" (always with no host).
QString GetLanguageForFile(DocumentHost *host, const QString &fileName);

// A double quote, the text and a double quote; quotes inside stay as they are.
QString QuoteFileName(const QString &text);

// The 14 extensions offered to the binary editor instead of being opened.
bool IsBinaryExtension(const QString &extension);

} // namespace Dalvex
