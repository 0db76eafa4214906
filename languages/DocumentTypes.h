#pragma once

#include <QList>
#include <QString>

class ListView;

// Questions the editor asks of the extension table, and the lists of
// document types built from it.

namespace Dalvex {

class LanguageHost;

// The language of an extension (without dot), whatever its letter case and
// surrounding blanks; "" when no row names it.
QString GetLangForExt(const QString &extension);
// The first extension the table gives a language; "" when it has none.
QString GetExtForLang(const QString &language);

// The Save As dialog's filter: the text document pair, then one pair per
// extension ("c - C Source File|*.c"), joined by "|".
QString BuildSaveFilter();

// One entry of the New-document lists: its text and the new document's file
// type ("TXT" for a text document, "-" for the separator).
struct NewDocumentEntry {
    QString text;
    QString tag;
};
// The entries of the New button's drop-down, in order.
QList<NewDocumentEntry> NewDocumentEntries();
// Refills the host's New button drop-down (nothing without a host); entries
// carry their file type in the property "Tag".
void FillNewDocMenu(LanguageHost *host);

// The role that holds a document-type row's file type in its first column.
constexpr int kDocTypeTagRole = 0x0100; // Qt::UserRole
// Refills the list: "Text Document" (tag "TXT"), then one row per
// extension, each with small icon 3.
void FillDocTypeList(ListView *list);

} // namespace Dalvex
