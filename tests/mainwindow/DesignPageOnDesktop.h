#pragma once

// The built editor on the test desktop with a small web page whose
// background no part of the editor has, so the screen shows when the design
// view has drawn it.
#include "EditorOnDesktop.h"
#include "RealDesktop.h"
#include "TestSupport.h"

#include <QByteArray>
#include <QColor>
#include <QRect>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

class DesignPageOnDesktop : public EditorOnDesktop
{
public:
    static inline const QString kMainTitle = QStringLiteral("^Quorbel Editor Professional");
    static inline const QColor kPagePink = QColor(0xd0, 0x40, 0x80);
    static inline const QByteArray kPage = "<!DOCTYPE html>\n<html>\n<head><title>Tabs</title></head>\n"
                                           "<body style=\"background:#d04080\">\n<p class=\"first\">Hello there</p>\n"
                                           "<P>Second</P>\n</body>\n</html>\n";

protected:
    // The page in the design view, and a click into its first paragraph.
    void designViewWithCaret(DesktopProgram &editor)
    {
        ASSERT_TRUE(click(editor, QStringLiteral("page tab"), QStringLiteral("Design")));
        ASSERT_TRUE(screenShows(kPagePink)) << "the design view never showed the page";
        ASSERT_TRUE(editor.running());
        const std::optional<QRect> page = desktop.find(editor.processId(), QStringLiteral("document web"), QString());
        ASSERT_TRUE(page.has_value());
        ASSERT_TRUE(desktop.xdotool({QStringLiteral("mousemove"), QString::number(page->x() + 40),
                                     QString::number(page->y() + 17), QStringLiteral("click"), QStringLiteral("1")}));
        ASSERT_TRUE(editor.running());
    }

    // Waits until the document's tab shows the "*" of a changed document.
    bool tabMarked(DesktopProgram &editor, const QString &name)
    {
        return treeHas(editor, QStringLiteral("page tab | ") + name + QStringLiteral(" *"));
    }

    // Waits until the document's tab shows without that "*".
    bool tabUnmarked(DesktopProgram &editor, const QString &name)
    {
        return treeHas(editor, QStringLiteral("page tab | ") + name) && treeLacks(editor, name + QStringLiteral(" *"));
    }
};
