/*
 * Builds one design view per test suite and gives tests helpers to load a page, run page script
 * and read the HTML back. SetUpTestSuite creates and shows the control. Every helper goes through
 * control(), so helpers work only between set-up and TearDownTestSuite. The selection helpers wrap
 * a CSS selector in a small script and pass it through run, which evaluates the script and then
 * refreshes.
 */
#include "DesignViewFixture.h"

DesignViewControl *DesignViewTest::s_control = nullptr;

void DesignViewTest::SetUpTestSuite()
{
    // A second call does nothing while the pointer is still set. TearDownTestSuite clears the
    // pointer, so the next suite builds a new control.
    if (!s_control) {
        s_control = DesignViewControl::create();
        // Tests click at fixed points such as (40,20) and (110,110), so those points must fall
        // inside this area.
        s_control->resize(800, 600);
        s_control->show();
    }
}

void DesignViewTest::TearDownTestSuite()
{
    delete s_control;
    s_control = nullptr;
}

QString DesignViewTest::load(const QByteArray &html, const QString &name)
{
    const QString file = TestSupport::writeFile(name, html);
    // These are EXPECT checks, not ASSERT checks, so a failed load marks the test failed but still
    // returns the path and lets the test go on.
    EXPECT_TRUE(control().LoadDocument(file));
    EXPECT_TRUE(control().waitForDocumentComplete(TestSupport::kProgramCeilingMs))
        << "the page never completed loading";
    return file;
}

QVariant DesignViewTest::run(const QString &script)
{
    const QVariant result = control().evaluate(script);
    EXPECT_TRUE(control().Refresh());
    return result;
}

void DesignViewTest::selectContents(const QString &css)
{
    // The selector is spliced between single quotes inside the script, so a selector that holds a
    // quote breaks the script.
    run(QStringLiteral(
            "(function(){ const r = document.createRange(); r.selectNodeContents(document.querySelector('%1'));"
            " const s = getSelection(); s.removeAllRanges(); s.addRange(r); })()")
            .arg(css));
}

void DesignViewTest::caretIn(const QString &css)
{
    // The loop walks down first children to the deepest leftmost node, for example the text node
    // "x" inside <p id=t>, and collapses the range at offset 0 there.
    run(QStringLiteral("(function(){ const e = document.querySelector('%1'); const r = document.createRange();"
                       " let n = e; while (n.firstChild) n = n.firstChild; r.setStart(n, 0); r.collapse(true);"
                       " const s = getSelection(); s.removeAllRanges(); s.addRange(r); })()")
            .arg(css));
}

void DesignViewTest::selectElement(const QString &css)
{
    run(QStringLiteral("(function(){ const r = document.createRange(); r.selectNode(document.querySelector('%1'));"
                       " const s = getSelection(); s.removeAllRanges(); s.addRange(r); })()")
            .arg(css));
}

QString DesignViewTest::html()
{
    // Before any load completes, DocumentHTML gives an empty optional; this turns it into "<no
    // html>" so that comparisons fail with readable text.
    return control().DocumentHTML().value_or(QStringLiteral("<no html>"));
}

QString DesignViewTest::bodyHtml()
{
    // Unlike run, this read does not call Refresh; it asks the page directly for the body as it
    // stands.
    return control().evaluate(QStringLiteral("document.body.innerHTML")).toString();
}
