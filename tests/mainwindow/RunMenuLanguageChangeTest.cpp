// The Run menu, the view tabs and the HTML toolbar follow a language change
// of the active document as they follow an activation: a choice from the
// Language menu, and Save As under another extension.
#include "RunMenuFixture.h"

#include "documents/DocumentSave.h"

#include <QTabBar>
#include <QTest>

using namespace Dalvex;

namespace {

const QStringList kGuidance{QStringLiteral("&Set Compiler Options => s")};
const QStringList kPython{QStringLiteral("Run Python => python3 $fnameext")};
const QStringList kC{QStringLiteral("Build => cc $fnameext"), QStringLiteral("Run => ./a.out"),
                     QStringLiteral("Check => lint $fnameext")};
const QStringList kHtml{QStringLiteral("Check With Tidy => tidy $fnameext")};

class RunMenuLanguageChange : public RunMenuTest
{
protected:
    void SetUp() override
    {
        // A web language: its documents show the view tabs and the HTML toolbar.
        define(QStringLiteral("HTML.qel2"),
               "Name=HTML\r\nFile Extensions=htm html\r\nCommand=Check With Tidy\ntidy $fnameext\r\n");
        RunMenuTest::SetUp();
    }

    // Save As of the active document under the name, answered in its dialog.
    void saveAs(frmDoc *document, const QString &name)
    {
        const QString target = TestSupport::path(name);
        TestSupport::dialogs().expect(QStringLiteral("save"), target, QStringLiteral("Save File - "));
        EXPECT_TRUE(SaveDocumentAsByIndex(main, document->slot())) << name.toStdString();
        EXPECT_EQ(document->Filename, target);
    }

    // Waits until the Run menu shows the items (the frame follows a language
    // change once the change has settled).
    bool runMenuShows(const QStringList &items)
    {
        return QTest::qWaitFor([&] { return runItems() == items; }, 10000);
    }

    bool webPartsShow(frmDoc *document, bool shown)
    {
        return QTest::qWaitFor(
            [&] {
                return document->tabMain()->isVisibleTo(document) == shown && main->htmlBandVisible() == shown;
            },
            10000);
    }
};

// A new document given a language from the Language menu, then saved under
// the extensions of other languages: the Run menu lists the commands of the
// language the document has each time, the Language menu checks it, and the
// view tabs and the HTML toolbar show only for a web language.
TEST_F(RunMenuLanguageChange, TheRunMenuFollowsTheLanguageMenuAndSaveAs)
{
    frmDoc *document = CreateNewDocument(main, QStringLiteral("Txt"));
    ASSERT_NE(document, nullptr);
    QApplication::processEvents();
    ASSERT_EQ(activeDocument(), document);
    ASSERT_EQ(runItems(), kGuidance);

    choose(QStringLiteral("Python"));
    EXPECT_TRUE(runMenuShows(kPython)) << runItems().join(QLatin1Char(',')).toStdString();

    const struct {
        const char *name;
        const char *language;
        const QStringList *items;
        bool web;
    } cases[] = {
        {"hello.py", "Python", &kPython, false}, {"prog.c", "C", &kC, false},
        {"page.htm", "HTML", &kHtml, true},      {"plain.pln", "Plain", &kGuidance, false},
        {"notes.txt", "", &kGuidance, false},    {"again.htm", "HTML", &kHtml, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        saveAs(document, QString::fromLatin1(c.name));
        EXPECT_EQ(document->rt()->Language(), QString::fromLatin1(c.language));
        EXPECT_TRUE(runMenuShows(*c.items)) << runItems().join(QLatin1Char(',')).toStdString();
        const QString language = QString::fromLatin1(c.language);
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return checkedLanguages() == QStringList{language.isEmpty() ? QStringLiteral("Normal Text") : language}; },
            10000))
            << checkedLanguages().join(QLatin1Char(',')).toStdString();
        EXPECT_TRUE(webPartsShow(document, c.web));
        EXPECT_EQ(activeDocument(), document);
    }

    // From the Language menu as well, on a saved document.
    choose(QStringLiteral("C"));
    EXPECT_TRUE(runMenuShows(kC)) << runItems().join(QLatin1Char(',')).toStdString();
    EXPECT_TRUE(webPartsShow(document, false));
    choose(QStringLiteral("HTML"));
    EXPECT_TRUE(runMenuShows(kHtml)) << runItems().join(QLatin1Char(',')).toStdString();
    EXPECT_TRUE(webPartsShow(document, true));
}

// A document that is not the active one changes nothing of the frame: the
// Run menu stays on the active document's language until the other window
// is activated.
TEST_F(RunMenuLanguageChange, AnotherWindowsLanguageChangeLeavesTheRunMenuToTheActiveDocument)
{
    frmDoc *python = open(file(QStringLiteral("one.py")));
    ASSERT_NE(python, nullptr);
    frmDoc *c = open(file(QStringLiteral("two.c")));
    ASSERT_NE(c, nullptr);
    ASSERT_EQ(activeDocument(), c);
    ASSERT_EQ(runItems(), kC);

    python->rt()->SetLanguage(QStringLiteral("HTML"));
    // The frame has had its chance to follow; it stays on C.
    QApplication::processEvents();
    QApplication::processEvents();
    EXPECT_EQ(runItems(), kC);
    EXPECT_FALSE(main->htmlBandVisible());

    main->mdiArea()->setActiveSubWindow(python);
    ASSERT_TRUE(QTest::qWaitFor([&] { return activeDocument() == python; }, 10000));
    EXPECT_TRUE(runMenuShows(kPython)) << runItems().join(QLatin1Char(',')).toStdString();
    choose(QStringLiteral("HTML"));
    EXPECT_TRUE(runMenuShows(kHtml)) << runItems().join(QLatin1Char(',')).toStdString();
    EXPECT_TRUE(webPartsShow(python, true));
}

} // namespace
