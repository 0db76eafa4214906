/*
 * Checks that ServerBlockMask hides server blocks of the <? ?> and <% %> families behind tokens
 * chosen by position, and that unmask puts the blocks back. In element content the token is a
 * comment starting "<!--dvx:". In attribute values and in script, title or textarea content it
 * carries the character U+E000. In a tag's attribute list it is a bare name made of "dvx", the
 * mask's nonce, "b" and an index. maskDocument and maskFragment add to one block table, a refused
 * input adds nothing to it, and text masked by another mask passes through unmask unchanged.
 */
#include "htmlmerge/ServerBlockMask.h"

#include <gtest/gtest.h>

namespace {

struct MaskCase {
    const char *name;
    const char *html;
    int blocks;        // blocks masked
    const char *token; // the kind of token that must stand in: "comment", "text", "attribute"
};

// "server comment" shows that a %> inside <%-- --%> does not end the block. "never closed" masks a
// block that runs to the end of input. "inside a comment stays" masks nothing, because its block
// sits inside an HTML comment.
const MaskCase kCases[] = {
    {"text", "<p>a <?php echo 1; ?> b</p>", 1, "comment"},
    {"short echo", "<p><?= $x ?></p>", 1, "comment"},
    {"bare", "<p><? x() ?></p>", 1, "comment"},
    {"asp", "<p><% x %></p>", 1, "comment"},
    {"asp echo", "<p><%= x %></p>", 1, "comment"},
    {"directive", "<%@ Page %><html></html>", 1, "comment"},
    {"server comment", "<%-- no %> end here --%><p>x</p>", 1, "comment"},
    {"xml prologue", "<?xml version=\"1.0\"?><html></html>", 1, "comment"},
    {"between rows", "<table><tr><td>a</td></tr><?php } ?><tr><td>b</td></tr></table>", 1, "comment"},
    {"double-quoted value", "<a href=\"<?= $u ?>\">x</a>", 1, "text"},
    {"single-quoted value", "<a title='<?php echo \"q\" ?>'>x</a>", 1, "text"},
    {"unquoted value", "<td width=<?=$w?>>x</td>", 1, "text"},
    {"script", "<script>var a = <?php echo 1 ?>;</script>", 1, "text"},
    {"title", "<title><%= t %></title>", 1, "text"},
    {"textarea", "<textarea><?= $v ?></textarea>", 1, "text"},
    {"attribute list", "<input type=checkbox <?php echo 'checked' ?>>", 1, "attribute"},
    {"right after the tag name", "<td<?= $a ?>>x</td>", 1, "attribute"},
    {"two in a row", "<input <?= $a ?><?= $b ?>>", 2, "attribute"},
    {"never closed", "<p>x</p><?php echo 1;\n", 1, "comment"},
    {"inside a comment stays", "<!-- <?php x ?> --><p>y</p>", 0, ""},
};

} // namespace

TEST(ServerBlockMask, EveryPlaceGetsATokenThatFitsAndComesBackWhole)
{
    for (const MaskCase &c : kCases) {
        // A fresh mask for each case keeps earlier cases out of the block count.
        ServerBlockMask mask;
        const QString html = QString::fromUtf8(c.html);
        QString masked;
        ASSERT_TRUE(mask.maskDocument(html, masked)) << c.name;
        EXPECT_EQ(mask.blocks().size(), c.blocks) << c.name;
        const QByteArray kind(c.token);
        if (kind == "comment") {
            EXPECT_TRUE(masked.contains(QStringLiteral("<!--dvx:"))) << c.name << " " << masked.toStdString();
        } else if (kind == "text") {
            EXPECT_TRUE(masked.contains(QChar(0xE000))) << c.name << " " << masked.toStdString();
        } else if (kind == "attribute") {
            // The attribute token begins with "dvx", this mask's nonce and "b", and the block's
            // index follows.
            EXPECT_TRUE(masked.contains(QStringLiteral("dvx") + mask.nonce() + QStringLiteral("b"))) << c.name;
        }
        // No block's original text may remain in the masked page.
        for (const QString &block : mask.blocks())
            EXPECT_FALSE(masked.contains(block)) << c.name;
        // What the engine hands back for an untouched page restores the original.
        const QString back = mask.unmask(masked);
        // The exact round trip is checked for every kind except attribute, including the empty
        // kind of the comment case; attribute rows only require each block to come back.
        if (kind != "attribute") {
            EXPECT_EQ(back, html) << c.name;
        }
        for (const QString &block : mask.blocks())
            EXPECT_TRUE(back.contains(block)) << c.name;
    }
}

TEST(ServerBlockMask, AttributeTokensComeBackFromTheEnginesForm)
{
    ServerBlockMask mask;
    QString masked;
    // The engine writes the unquoted value in double quotes and gives the bare token an empty
    // value; unmask must drop that ="" and keep the engine's other change.
    ASSERT_TRUE(mask.maskDocument(QStringLiteral("<input type=checkbox <?php echo 'on' ?>>"), masked));
    QString engine = masked;
    engine.replace(QStringLiteral("type=checkbox"), QStringLiteral("type=\"checkbox\""));
    // This mask's only block has index 0, so its token ends in "b0".
    const QString token = QStringLiteral("dvx") + mask.nonce() + QStringLiteral("b0");
    engine.replace(token, token + QStringLiteral("=\"\""));
    EXPECT_EQ(mask.unmask(engine), QStringLiteral("<input type=\"checkbox\" <?php echo 'on' ?>>"));
}

TEST(ServerBlockMask, BlocksNoTokenCanCarryAreRefused)
{
    // A block that would be a tag name, an end tag's name or part of an attribute name cannot be
    // carried by any token, so each of these inputs is refused.
    const char *const refused[] = {
        "<<?php echo $tag ?> class=x>",
        "</<?= $tag ?>>",
        "<div data-<?= $n ?>=\"1\">",
        "<div <?= $n ?>-x=\"1\">",
    };
    for (const char *html : refused) {
        ServerBlockMask mask;
        QString masked;
        EXPECT_FALSE(mask.maskDocument(QString::fromUtf8(html), masked)) << html;
        // A refusal leaves the block table empty.
        EXPECT_TRUE(mask.blocks().isEmpty()) << html;
    }
}

TEST(ServerBlockMask, TheDoctypeComesBackAsWritten)
{
    ServerBlockMask mask;
    QString masked;
    ASSERT_TRUE(mask.maskDocument(QStringLiteral("<!doctype html public \"-//W3C//DTD HTML 4.01//EN\">\n<html></html>"),
                                  masked));
    // The engine's upper-case doctype comes back as the file spelled it, while the head element
    // the engine added stays.
    EXPECT_EQ(
        mask.unmask(QStringLiteral("<!DOCTYPE html PUBLIC \"-//W3C//DTD HTML 4.01//EN\">\n<html><head></head></html>")),
        QStringLiteral("<!doctype html public \"-//W3C//DTD HTML 4.01//EN\">\n<html><head></head></html>"));
}

TEST(ServerBlockMask, FragmentsJoinTheTableAndFailingOnesLeaveItAlone)
{
    ServerBlockMask mask;
    QString masked;
    ASSERT_TRUE(mask.maskDocument(QStringLiteral("<p><?= 1 ?></p>"), masked));
    QString fragment;
    ASSERT_TRUE(mask.maskFragment(QStringLiteral("<b><?= 2 ?></b>"), fragment));
    // The fragment's block joins the same table, so one unmask restores the blocks of both texts.
    EXPECT_EQ(mask.blocks().size(), 2);
    EXPECT_EQ(mask.unmask(masked + fragment), QStringLiteral("<p><?= 1 ?></p><b><?= 2 ?></b>"));
    // This fragment fails on its second block and the table keeps its 2 entries: the first block,
    // maskable on its own, is not added either.
    EXPECT_FALSE(mask.maskFragment(QStringLiteral("<?= 3 ?><<?= 4 ?>>"), fragment));
    EXPECT_EQ(mask.blocks().size(), 2);
}

TEST(ServerBlockMask, TokensOfAnotherMaskAreLeftAlone)
{
    ServerBlockMask first;
    ServerBlockMask second;
    QString masked;
    ASSERT_TRUE(first.maskDocument(QStringLiteral("<p><?= 1 ?></p>"), masked));
    QString other;
    ASSERT_TRUE(second.maskDocument(QStringLiteral("<p>none</p>"), other));
    // The second mask treats the first mask's tokens as ordinary text.
    EXPECT_EQ(second.unmask(masked), masked);
}
