/*
 * Tests on DesignViewWiring open a page, call toDesign to choose tab index 1 and wait for its
 * load, drive the page through script strings passed to evaluate, then call toSource and read the
 * source text. kPage holds each kBlocks string verbatim, so expectEveryBlock can show that a round
 * trip kept every server block. SetUp registers empty HTML and PHP definitions and maps the php
 * and html extensions to them. TearDown unregisters every language after the base teardown.
 */
#pragma once

// A loaded main window with the real design view (headless web engine):
// web pages open as documents, the "Design" tab shows them in the design
// view, and helpers select, type and check server blocks there.
#include "DesignViewTyping.h"
#include "DocumentFixture.h"

#include "documents/DocumentDesignView.h"
#include "platform/designview/DesignViewControl.h"
#include "platform/sourceview/LanguageRegistry.h"
#include "webdesign/HtmlToolbar.h"

#include <QAction>
#include <QElapsedTimer>
#include <QTest>
#include <QThread>
#include <QWebEngineView>

using namespace Dalvex;

// Every server block of the page, as the user wrote it.
inline const char *const kBlocks[] = {
    "<?php $title = 'Shop'; ?>",       "<?= $title ?>",        "<% Response.Write(\"asp\") %>", "<?php echo $name; ?>",
    "<?php foreach ($rows as $r): ?>", "<?php endforeach; ?>",
};

// CR LF line ends, with server code in the title, in running text, between table rows and inside
// an attribute value.
inline const QByteArray kPage
    = "<?php $title = 'Shop'; ?>\r\n"
      "<!DOCTYPE html>\r\n"
      "<html><head><title><?= $title ?></title></head>\r\n"
      "<body>\r\n"
      "<p id=\"p\">Hello <?php echo $name; ?></p>\r\n"
      "<p id=\"q\">plain words</p>\r\n"
      "<table><?php foreach ($rows as $r): ?><tr><td>cell</td></tr><?php endforeach; ?></table>\r\n"
      "<div class=\"<% Response.Write(\"asp\") %>\">x</div>\r\n"
      "</body></html>\r\n";

// Null before the view is made or when the editor is not a DesignViewControl.
inline DesignViewControl *designView(frmDoc *document)
{
    return qobject_cast<DesignViewControl *>(document->dhEdit());
}

inline void selectContents(DesignViewControl *view, const QString &css)
{
    // The selector is spliced into a single-quoted script string, so it must hold no single quote.
    view->evaluate(QStringLiteral("(function(){ const r = document.createRange();"
                                  " r.selectNodeContents(document.querySelector('%1'));"
                                  " getSelection().removeAllRanges(); getSelection().addRange(r); })()")
                       .arg(css));
    view->Refresh();
}

inline void typeInto(DesignViewControl *view, const QString &css, const QString &keys)
{
    // ASSERT_TRUE in a void helper returns only from the helper: the failure is recorded, no keys
    // are sent, and the test goes on.
    ASSERT_TRUE(DesignViewTyping::focusAndSelect(*view, DesignViewTyping::startOfText(css)));
    // The focus proxy is the widget that takes the web view's input, so the keys arrive as real
    // key events.
    QTest::keyClicks(view->view()->focusProxy(), keys);
}

inline void expectEveryBlock(const QString &text)
{
    for (const char *block : kBlocks)
        EXPECT_TRUE(text.contains(QString::fromLatin1(block))) << block << " missing in\n" << text.toStdString();
}

class DesignViewWiring : public DocumentsTest
{
protected:
    void SetUp() override
    {
        DocumentsTest::SetUp();
        for (const char *name : {"HTML", "PHP"})
            LanguageRegistry::registerLanguage(QString::fromLatin1(name), LanguageDefinition{});
        extensions({{"php", "PHP"}, {"html", "HTML"}});
    }
    void TearDown() override
    {
        DocumentsTest::TearDown();
        LanguageRegistry::unregisterAll();
    }

    // Chooses the "Design" tab as a person would and waits for the page.
    void toDesign(frmDoc *document)
    {
        document->tabMain()->setCurrentIndex(1);
        // ViewMode 1 confirms that the tab change reached the document.
        ASSERT_EQ(document->ViewMode, 1);
        ASSERT_NE(designView(document), nullptr);
        ASSERT_TRUE(designView(document)->waitForDocumentComplete(TestSupport::kProgramCeilingMs));
        QApplication::processEvents();
    }

    void toSource(frmDoc *document)
    {
        document->tabMain()->setCurrentIndex(0);
        ASSERT_EQ(document->ViewMode, 0);
    }

    QAction *htmlButton(const char *key) const { return main->htmlToolbar()->button(QString::fromLatin1(key)); }
};
