/*
 * Keeps the table of document window slots, and the small tests that tell document windows,
 * untitled captions, languages and binary extensions apart. Slot handing depends on SlotFree,
 * which the table's owner must mark, since GetFreeDocumentSlot marks nothing.
 */
#include "documents/DocumentTable.h"

#include "core/TextFiles.h"
#include "documents/DocumentHost.h"
#include "platform/NamedMembers.h"

#include <QObject>
#include <QVariant>

namespace Dalvex {

DocumentTable::DocumentTable()
{
    SlotFree.fill(true);
}

void DocumentTable::EmptyDocumentTable()
{
    SlotFree.fill(true);
    SlotHighMark = 0;
    NewDocCount = 0;
    ClosingAll = false;
    SkipTabClick = false;
    KeepingChangesForNextStart = false;
}

int DocumentTable::GetFreeDocumentSlot()
{
    ++NewDocCount;
    if (SlotHighMark == 0)
        SlotHighMark = 1;
    // The search reaches only up to the high mark. With slots 1 to 3 handed out and slot 2 free
    // again, slot 2 comes back and the mark stays 3.
    for (int slot = 1; slot <= SlotHighMark; ++slot) {
        if (SlotFree[slot])
            return slot;
    }
    // With every slot up to 99 taken, the mark would reach 100; it is put back to 99, and -1 tells
    // the caller that no slot is left.
    ++SlotHighMark;
    if (SlotHighMark == 100) {
        SlotHighMark = kMaxDocumentWindows;
        return -1;
    }
    return SlotHighMark;
}

bool IsDocumentWindow(const QObject *window)
{
    if (!window)
        return false;
    if (NamedMembers::className(window).toLower() != QLatin1String("frmdoc"))
        return false;
    const QVariant tag = window->property("Tag");
    return tag.isValid() && !tag.toString().isEmpty();
}

QString CaptionTail(const QString &caption)
{
    const qsizetype cut = std::max(caption.lastIndexOf(QLatin1Char('/')), caption.lastIndexOf(QLatin1Char('\\')));
    return caption.mid(cut + 1);
}

bool IsUntitledCaption(const QString &caption)
{
    // A caption holding "> new document" in any case counts as untitled only while its tail has no
    // dot, so one ending in a name with an extension does not.
    return caption.toLower().contains(QLatin1String("> new document"))
           && !CaptionTail(caption).contains(QLatin1Char('.'));
}

bool IsUntitledDocument(const QObject *window)
{
    if (!window)
        return false;
    const QVariant caption = window->property("Caption");
    return caption.isValid() && IsUntitledCaption(caption.toString());
}

QString GetLanguageForFile(DocumentHost *host, const QString &fileName)
{
    return LanguageForExtension(host, GetPathTail(fileName, QStringLiteral("."))).toLower();
}

QString QuoteFileName(const QString &text)
{
    return QLatin1Char('"') + text + QLatin1Char('"');
}

bool IsBinaryExtension(const QString &extension)
{
    static const QStringList binary = {
        QStringLiteral("exe"),   QStringLiteral("com"), QStringLiteral("pif"), QStringLiteral("scr"),
        QStringLiteral("class"), QStringLiteral("dll"), QStringLiteral("ocx"), QStringLiteral("vbx"),
        QStringLiteral("vxd"),   QStringLiteral("tlb"), QStringLiteral("frx"), QStringLiteral("jar"),
        QStringLiteral("ace"),   QStringLiteral("zip"),
    };
    return binary.contains(extension.toLower());
}

} // namespace Dalvex
