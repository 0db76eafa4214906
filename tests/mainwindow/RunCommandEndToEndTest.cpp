// With a C++ file open and the shipped C++ language, the Run command
// compiles the file and runs the program; its output reaches the
// assistant pane through the console helper.
#include "ConsoleHostFixture.h"

#include "documents/DocumentOpen.h"
#include "documents/frmDoc.h"
#include "languages/ExtensionTable.h"
#include "languages/LanguageLoader.h"
#include "mainwindow/LanguageWiring.h"
#include "platform/sourceview/LanguageRegistry.h"

#include "platform/sourceview/SourceView.h"

#include <QFileInfo>
#include <QMdiSubWindow>
#include <QStandardPaths>

using namespace Dalvex;

namespace {

class RunCommandEndToEnd : public ConsoleHost
{
protected:
    void TearDown() override
    {
        // The registered languages and the extension table live outside the main window, so they
        // are emptied after the host's own teardown and the next test starts with no language
        // claiming any extension.
        ConsoleHost::TearDown();
        LanguageRegistry::unregisterAll();
        ExtensionTable::clear();
    }
};

TEST_F(RunCommandEndToEnd, TheShippedCppCommandCompilesAndRunsTheOpenFile)
{
    // Skipped rather than failed where no g++ can be found on the PATH.
    if (QStandardPaths::findExecutable(QStringLiteral("g++")).isEmpty())
        GTEST_SKIP() << "no C++ compiler on this machine";
    // The semicolon and the spaces in the folder and file names test that the compile and the run
    // keep the path in one piece.
    QString source = TestSupport::writeFile(QStringLiteral("my src; 1/hello world.cpp"),
                                            "#include <cstdio>\n"
                                            "int main() { std::printf(\"Hello from the Run menu\\n\"); return 0; }\n");
    ASSERT_TRUE(OpenDocumentFile(main, source));
    QApplication::processEvents();
    auto *document = qobject_cast<frmDoc *>(main->activeChild());
    ASSERT_NE(document, nullptr);
    // The .cpp extension gives the document the shipped C++ language, whose first command is the
    // one Run takes.
    ASSERT_EQ(document->rt()->Language(), QStringLiteral("CPP"));

    // Run answers with an empty string; the compile and the program's run then go on through the
    // console helper and are waited for below.
    EXPECT_EQ(main->ExecM(QStringLiteral("compile/build/preview")), QString());
    // Up to a minute for the compile and the run together; on failure the pane's whole text is
    // printed.
    ASSERT_TRUE(waitForText(QStringLiteral("Hello from the Run menu"), 60000)) << box().toStdString();
    const QStringList lines = box().split(QLatin1Char('\n'));
    ASSERT_FALSE(lines.isEmpty());
    // The console echoes each command line with "-> " in front, so the first line must be the
    // compiler call.
    EXPECT_TRUE(lines.first().startsWith(QStringLiteral("-> g++ "))) << lines.first().toStdString();
    EXPECT_TRUE(lines.contains(QStringLiteral("Hello from the Run menu"))) << box().toStdString();
    // The program is built under the source's name without its extension, in the same folder.
    EXPECT_TRUE(QFileInfo(TestSupport::path(QStringLiteral("my src; 1/hello world"))).isExecutable());
}

} // namespace
