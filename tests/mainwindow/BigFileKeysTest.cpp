// A big file opened from the command line keeps its first key cheap: the key
// at the start of the text moves the whole text in the control's buffer (as
// in any editor over the same control), and those pages must still be the
// editor's own to write. The start-up's publishing of the file types, which
// starts the desktop's cache tools once the window stands, must not leave
// them to be copied page by page on that key.
#include "PageFaults.h"
#include "StartedEditor.h"
#include "TestSupport.h"

#include "documents/frmDoc.h"
#include "platform/sourceview/SourceView.h"

#include <QFileInfo>
#include <QTest>

#include <unistd.h>

namespace {

TEST(BigFileKeys, TheFirstKeyInABigFileWritesTheTextsPagesWithoutCopyingThem)
{
    constexpr qsizetype kBytes = qsizetype(16) << 20;
    const QByteArray line("static int value = 42; /* a line of a big file */\n");
    const QString path = TestSupport::writeFile(QStringLiteral("big.c"), line.repeated(kBytes / line.size()));
    std::unique_ptr<EditorStartup> startup;
    QPointer<frmMain> main;
    startEditorOnFile(path, startup, main);
    auto *document = qobject_cast<frmDoc *>(main->activeChild());
    ASSERT_NE(document, nullptr);
    SourceView *view = document->rt();

    // The file types are published (and the cache tools started, the event
    // loop running on) once the main window stands; their entry in the
    // user's applications folder is the last of them.
    const QString entry = qEnvironmentVariable("XDG_DATA_HOME")
                          + QStringLiteral("/applications/orvane-dalvex-edit-with-quorbel-editor.desktop");
    ASSERT_TRUE(TestSupport::waitInRunningLoop([&] { return QFileInfo::exists(entry); }));

    ASSERT_EQ(view->SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS), 0);
    const long pages = long(kBytes / sysconf(_SC_PAGESIZE));
    const long before = TestSupport::threadPageFaults();
    QTest::keyClick(view, Qt::Key_X);
    const long faults = TestSupport::threadPageFaults() - before;
    ASSERT_TRUE(view->Text().startsWith(QLatin1String("xstatic int")));
    // The key moved the text's editing gap to it, through every page.
    EXPECT_LE(view->SendScintilla(QsciScintillaBase::SCI_GETGAPPOSITION), 1);
    EXPECT_LT(faults, pages / 8) << faults << " page faults on the key, the text has " << pages << " pages";

    document->Changed = false;
    main->close();
    QApplication::processEvents();
}

} // namespace
