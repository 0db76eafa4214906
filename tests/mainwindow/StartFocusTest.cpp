// The editor started on a file takes the keyboard in that file's text: keys
// that reach the main window once the window system activates it go into
// the document, with no click first.
#include "StartedEditor.h"
#include "TestSupport.h"

#include "documents/frmDoc.h"
#include "platform/sourceview/SourceView.h"

#include <QTest>
#include <QWindow>

using namespace Dalvex;

namespace {

TEST(StartFocus, KeysAfterAStartOnAFileGoIntoItsText)
{
    const QString path = TestSupport::writeFile(QStringLiteral("start.c"), "int main;\r\n");
    std::unique_ptr<EditorStartup> startup;
    QPointer<frmMain> main;
    startEditorOnFile(path, startup, main);
    auto *document = qobject_cast<frmDoc *>(main->activeChild());
    ASSERT_NE(document, nullptr);

    // As a window manager (or a focus given to the window) does once the
    // main window is mapped.
    main->windowHandle()->requestActivate();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return QApplication::activeWindow() == main; }, 10000));
    ASSERT_TRUE(TestSupport::waitUntil([&] { return QApplication::focusWidget() == document->rt(); }, 10000))
        << "focus on "
        << (QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className() : "nothing");

    // Keys as the window system delivers them: to the window, not a widget.
    for (const char key : {'a', 'b', 'c'})
        QTest::keyClick(main->windowHandle(), key);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return document->rt()->Text().startsWith(QLatin1String("abc")); }, 10000))
        << qPrintable(document->rt()->Text());
    EXPECT_EQ(document->rt()->Text(), QStringLiteral("abcint main;\r\n"));
    EXPECT_TRUE(document->Changed);
    document->Changed = false;
    main->close();
    QApplication::processEvents();
}

} // namespace
