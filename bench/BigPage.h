/*
 * Builds a test page by adding one fixed-shape section at a time until it reaches the wanted size;
 * the header's opening server block comes before the doctype.
 */
#pragma once

#include <QByteArray>

// A web page of about `targetBytes` bytes: headings, paragraphs with links
// and bold words, tables, and server blocks throughout.
inline QByteArray makePage(qsizetype targetBytes)
{
    QByteArray page = "<?php require 'config.php'; ?>\n<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\">"
                      "<title><?= $title ?></title><link rel=\"stylesheet\" href=\"site.css\"></head>\n<body>\n";
    int row = 0;
    // The size is checked only before each section, so the result passes targetBytes by up to one
    // section plus the closing tags; at zero or less, only header and closing tags remain.
    while (page.size() < targetBytes) {
        // The row number makes each section's heading, link target and counter index differ.
        page += "<h2>Section " + QByteArray::number(row) + "</h2>\n";
        page += "<p class=\"intro\">Lorem ipsum dolor sit amet, <b>consectetur</b> adipiscing elit, sed do eiusmod "
                "tempor incididunt ut <a href=\"page"
                + QByteArray::number(row)
                + ".html\">labore</a> et dolore "
                  "magna aliqua. \xce\xb1\xce\xb2\xce\xb3 <?php echo $counter["
                + QByteArray::number(row) + "]; ?></p>\n";
        // The third cell's width is an unquoted attribute whose value is a server block.
        page
            += "<table border=\"1\"><tr><td>a</td><td>b</td><td width=<?=$w?>>c</td></tr>\n"
               "<?php foreach ($items as $i) { ?><tr><td><?= $i ?></td><td>x</td><td>y</td></tr><?php } ?>\n</table>\n";
        ++row;
    }
    page += "</body></html>\n";
    return page;
}
