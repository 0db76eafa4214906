#pragma once

#include <QString>
#include <QStringList>

// Keeps server-side code ("<?php ... ?>", "<?= ... ?>", "<? ... ?>", "<% ... %>",
// "<%= ... %>", "<%@ ... %>", "<%-- ... --%>") and "<?xml ...?>" prologues out
// of the HTML engine's hands. Each block is swapped for a token that the
// engine carries through unchanged in the place where the block stood, and
// swapped back when the HTML comes out again:
//   - in text, in the head, between table rows: an HTML comment;
//   - inside an attribute value and inside script, style, title and textarea:
//     a run of private-use characters;
//   - in a tag's attribute list: an attribute of its own.
// The original doctype line is kept too and put back in place of the one the
// engine writes. A block that no token can carry (one that stands where a tag
// name or part of an attribute name belongs) makes mask() fail.
class ServerBlockMask
{
public:
    ServerBlockMask();

    // Masks a whole page and starts a new table of blocks. False, with the
    // table empty, when a block cannot be kept.
    bool maskDocument(const QString &html, QString &masked);
    // Masks a piece of HTML that goes in at the selection; its blocks join the
    // table. False when a block cannot be kept.
    bool maskFragment(const QString &html, QString &masked);
    // Puts the blocks back into HTML that the engine gave out.
    QString unmask(const QString &html) const;

    const QStringList &blocks() const { return m_blocks; }
    // The token prefix of this mask (differs from mask to mask).
    QString nonce() const { return m_nonce; }
    // True when text still holds a token of this mask.
    bool holdsToken(const QString &text) const;

private:
    bool mask(const QString &html, QString &masked, bool document);
    QString commentToken(int index) const;
    QString textToken(int index) const;
    QString attributeToken(int index) const;

    QString m_nonce;
    QStringList m_blocks;
    QString m_doctype;
};
