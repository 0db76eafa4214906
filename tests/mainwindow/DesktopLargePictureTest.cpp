// A large picture opened in the built editor on the test desktop: one under
// the 256 MB a picture may need decoded shows in the picture viewer.
#include "EditorOnDesktop.h"
#include "LargePictures.h"
#include "RealDesktop.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

namespace {

using DesktopLargePicture = EditorOnDesktop;

const QString kMainTitle = QStringLiteral("^Quorbel Editor Professional");

TEST_F(DesktopLargePicture, APictureNeeding137MBDecodedShowsInTheViewer)
{
    const QColor pink(0xd0, 0x40, 0x80);
    const QString picture = TestSupport::writeFile(QStringLiteral("large.png"),
                                                   LargePictures::solidPng({6000, 6000}, pink));
    DesktopProgram editor(QStringLiteral("Dalvex"), {picture});
    const QString viewer = window(QStringLiteral("^Quorbel Picture Viewer - .*large\\.png$"), editor);
    ASSERT_FALSE(viewer.isEmpty());
    ASSERT_TRUE(editor.running());
    // Fitted to the viewer, the picture fills most of its window.
    EXPECT_TRUE(TestSupport::waitUntil(
        [&] {
            const QImage shown = desktop.grab(viewer);
            return !shown.isNull() && RealDesktop::countColour(shown, pink) >= shown.width() * shown.height() / 2;
        },
        TestSupport::kProgramCeilingMs));
    ASSERT_TRUE(editor.running());
    // No document was made of the picture's bytes.
    const QStringList tree = desktop.accessibleTree(editor.processId());
    EXPECT_FALSE(tree.join(QLatin1Char('\n')).contains(QStringLiteral("page tab | large.png")))
        << tree.join(QLatin1Char('\n')).toStdString();
    ASSERT_TRUE(close(viewer));
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !desktop.hasWindow(QStringLiteral("^Quorbel Picture Viewer")); }));
    ASSERT_TRUE(editor.running());
    ASSERT_TRUE(close(window(kMainTitle, editor)));
    EXPECT_TRUE(editor.endsCleanly());
}

} // namespace
