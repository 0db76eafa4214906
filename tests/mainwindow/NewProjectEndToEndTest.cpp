// A new project from the shipped templates, in the real main window: made
// on the New Project pane, shown on the workdesk, built and run by its batch
// file, previewed under its base address.
#include "ConsoleHostFixture.h"
#include "HttpTestServer.h"
#include "ModalAnswer.h"

#include "core/SettingsKeys.h"
#include "documents/DocumentOpen.h"
#include "documents/frmDoc.h"
#include "panes/frmDir.h"
#include "panes/frmWelcomeMain.h"
#include "panes/frmWork.h"
#include "platform/browser/WebBrowserControl.h"
#include "platform/explorer/FolderFileTree.h"
#include "webdesign/frmBrowser.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

using namespace Dalvex;

namespace {

class NewProjectInEditor : public ConsoleHost
{
protected:
    // Makes a project from the template on the New Project pane.
    QString makeProject(const QString &templateCaption, const QString &name, const QString &address)
    {
        // The project folder is built as parent plus "/" plus name, for example
        // ".../projects/hello"; it is returned as composed here, not read back from the editor.
        const QString parent = TestSupport::path(QStringLiteral("projects"));
        bool listed = false;
        // The answer is registered before ExecM because the New Project pane is shown modally from
        // inside ExecM; the lambda fills the pane while it is up.
        whenModalShown<frmWelcomeMain>([&](frmWelcomeMain &dialog) {
            const auto items = dialog.lstNew()->findItems(templateCaption, Qt::MatchExactly);
            // Exactly one item with the caption must exist; with none or several, no template is
            // selected and the caption is reported after ExecM returns.
            listed = items.size() == 1;
            if (listed)
                dialog.lstNew()->setCurrentItem(items.first());
            dialog.txtFolder()->setText(parent);
            dialog.txtName()->setText(name);
            dialog.txtUrl()->setText(address);
            // Return in the address box submits the pane, which lets ExecM return with the project
            // made.
            QTest::keyClick(dialog.txtUrl(), Qt::Key_Return);
        });
        main->ExecM(QStringLiteral("new_project"));
        // Checked here rather than in the lambda, because `listed` is only set while the pane is
        // shown.
        EXPECT_TRUE(listed) << templateCaption.toStdString();
        return parent + QLatin1Char('/') + name;
    }

    FolderFileTree *projectTree() const
    {
        // Null when no form named frmWork is found or it is not a frmWork.
        auto *work = qobject_cast<frmWork *>(Forms::find(QStringLiteral("frmWork")));
        return work ? work->fftMain() : nullptr;
    }
};

TEST_F(NewProjectInEditor, ACppConsoleProjectIsShownOnTheWorkdeskAndItsBatchFileBuildsAndRunsIt)
{
    const QString project = makeProject(QStringLiteral("C++ Console Project"), QStringLiteral("hello"),
                                        QStringLiteral("http://localhost/hello"));
    // web.inf holds exactly the typed address, with no trailing newline.
    EXPECT_EQ(TestSupport::readFile(project + QStringLiteral("/web.inf")), QByteArray("http://localhost/hello"));
    FolderFileTree *tree = projectTree();
    ASSERT_NE(tree, nullptr);
    // CurrentFolder ends in a slash, unlike the composed project path.
    EXPECT_EQ(tree->CurrentFolder(), project + QStringLiteral("/"));
    // Polled because the tree's children may appear after ExecM has returned; both the source and
    // the batch file must be listed.
    EXPECT_TRUE(TestSupport::waitUntil([&] {
        const QStringList keys = tree->childKeys(project);
        return keys.contains(project + QStringLiteral("/main.cpp"))
               && keys.contains(project + QStringLiteral("/compile.bat"));
    }));
    // These two names must not be copied into the new project.
    EXPECT_FALSE(QFileInfo::exists(project + QStringLiteral("/info.txt")));
    EXPECT_FALSE(QFileInfo::exists(project + QStringLiteral("/icon.ico")));

    main->ExecM(QStringLiteral("compile_using_batch_file"));
    // "Finished At" in the output box marks the end of the batch run; on failure the whole box is
    // printed.
    ASSERT_TRUE(waitForText(QStringLiteral("Finished At"), TestSupport::kProgramCeilingMs)) << box().toStdString();
    // The newlines on both sides require the greeting as a line of its own.
    EXPECT_TRUE(box().contains(QStringLiteral("\nHello from C++\n"))) << box().toStdString();
    // The batch file leaves an executable named "main" with no extension in the project folder.
    EXPECT_TRUE(QFileInfo(project + QStringLiteral("/main")).isExecutable());
}

TEST_F(NewProjectInEditor, AWebSitePagePreviewsUnderItsBaseAddress)
{
    TestSupport::HttpTestServer server;
    ASSERT_TRUE(server.listening());
    // The server's own address plus "/site" becomes the project's base address.
    const QString base = server.url(QStringLiteral("/site"));
    const QString project = makeProject(QStringLiteral("Web Site Project"), QStringLiteral("site"), base);
    QString index = project + QStringLiteral("/index.htm");
    ASSERT_TRUE(OpenDocumentFile(main, index));
    main->ExecM(QStringLiteral("show_file_in_browser"));
    // The page's path inside the project is appended to the base address: base "/site" plus
    // "/index.htm".
    const QString expected = base + QStringLiteral("/index.htm");
    EXPECT_TRUE(TestSupport::waitUntil(
        [&] {
            frmBrowser *browser = frmBrowser::existing();
            // Busy must be false as well, so the page has finished loading and not merely been
            // started.
            return browser && !browser->brwWebBrowser()->Busy() && browser->brwWebBrowser()->LocationText() == expected;
        },
        TestSupport::kProgramCeilingMs));
    // Exactly one request, for the page under the base path, shows the preview came from the
    // server once.
    EXPECT_EQ(server.requests(), QStringList{QStringLiteral("/site/index.htm")});
}

// The ".." button asks the folder chooser over the whole computer for the
// parent folder and the name; each press opens a new chooser, so a Cancel
// after an OK still returns no folder.
TEST_F(NewProjectInEditor, TheFolderButtonFillsTheBoxesFromTheFolderChooser)
{
    const QString parent = TestSupport::path(QStringLiteral("chosen"));
    ASSERT_TRUE(QDir().mkpath(parent));
    const QString defaultFolder = QDir::homePath() + QStringLiteral("/Projects");
    // One row per press of the ".." button, taken in order within the same pane.
    struct Press {
        const char *what;
        bool ok;
        QString name;      // typed into the chooser before OK
        QString folderBox; // afterwards
        QString nameBox;
    } presses[] = {
        {"OK", true, QStringLiteral("picked"), parent + QLatin1Char('/'), QStringLiteral("picked")},
        {"Cancel after an OK", false, QStringLiteral("typed"), defaultFolder, QString()},
        {"OK with blanks around the name", true, QStringLiteral(" site "), parent + QLatin1Char('/'),
         QStringLiteral(" site ")},
    };
    QStringList shownTexts;
    QStringList boxes;
    int choosersSeen = 0;
    bool welcomeSeen = false;
    whenModalShown<frmWelcomeMain>([&](frmWelcomeMain &dialog) {
        welcomeSeen = true;
        auto *button = dialog.findChild<QPushButton *>(QStringLiteral("cmdFolder"));
        ASSERT_NE(button, nullptr);
        for (const Press &press : presses) {
            // The name box is reset before each press, so the expected nameBox shows what that
            // press itself left there.
            dialog.txtName()->setText(QStringLiteral("before"));
            auto seen = whenModalShown<frmDir>([&](frmDir &chooser) {
                // The texts are taken before editing; "NewProject" in the name field on every
                // press shows that a fresh chooser was opened.
                shownTexts = {chooser.windowTitle(), chooser.lblCaption()->text(), chooser.lblName()->text(),
                              chooser.txtMain()->text()};
                chooser.txtMain()->setText(press.name);
                if (!press.ok) {
                    chooser.CancelButton()->click();
                    return;
                }
                EXPECT_TRUE(chooser.fftMain()->selectNode(parent));
                chooser.OKButton()->click();
            });
            button->click();
            // `seen` reports whether a chooser appeared for this press; three presses must give
            // three.
            choosersSeen += *seen ? 1 : 0;
            EXPECT_EQ(dialog.txtFolder()->text(), press.folderBox) << press.what;
            EXPECT_EQ(dialog.txtName()->text(), press.nameBox) << press.what;
            EXPECT_EQ(shownTexts,
                      QStringList({QStringLiteral("New Project Folder"), QStringLiteral("Save Project In.."),
                                   QStringLiteral("Name :"), QStringLiteral("NewProject")}))
                << press.what;
        }
        // Return submits with the third press's values, so the folder " site " is made with its
        // blanks kept.
        QTest::keyClick(dialog.txtName(), Qt::Key_Return);
    });
    main->ExecM(QStringLiteral("new_project"));
    EXPECT_TRUE(welcomeSeen);
    EXPECT_EQ(choosersSeen, 3);
    EXPECT_TRUE(QFileInfo(parent + QStringLiteral("/ site ")).isDir());
    // The stored project folder has no trailing slash, while the folder box shows one.
    EXPECT_EQ(ReadSetting(SettingsKeys::ProjectFolder()).toString(), parent);
}

} // namespace
