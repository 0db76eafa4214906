#pragma once

#include "TestSupport.h"
#include "platform/designview/DesignViewControl.h"

#include <QString>

#include <gtest/gtest.h>

// Putting the caret or a selection into a design view's page before typing,
// as a person's click does: the page takes the focus first, and the
// selection is put in place once it has it, for taking the focus may put back
// a caret of its own (on a busy machine the focus arrives well after the
// call that asked for it). The keys may go once focusAndSelect() succeeded.
namespace DesignViewTyping {

// The page has the input focus: keys typed now reach it.
inline bool pageHasFocus(DesignViewControl &view)
{
    return TestSupport::waitUntil([&view] { return view.evaluate(QStringLiteral("document.hasFocus()")).toBool(); },
                                  TestSupport::kProgramCeilingMs);
}

// Gives the page the focus, then selects the range that `rangeScript` (the
// body of a function that returns a Range) gives, until the page says the
// selection stands there.
inline ::testing::AssertionResult focusAndSelect(DesignViewControl &view, const QString &rangeScript)
{
    view.SetFocus();
    if (!pageHasFocus(view))
        return ::testing::AssertionFailure() << "the page never had the focus";
    const QString place = QStringLiteral("(function(){ const r = (function(){ %1 })();"
                                         " const s = getSelection(); s.removeAllRanges(); s.addRange(r);"
                                         " if (s.rangeCount !== 1) return false; const a = s.getRangeAt(0);"
                                         " return a.startContainer === r.startContainer && a.startOffset === r.startOffset"
                                         " && a.endContainer === r.endContainer && a.endOffset === r.endOffset; })()")
                              .arg(rangeScript);
    if (!TestSupport::waitUntil([&] { return view.evaluate(place).toBool(); }, TestSupport::kProgramCeilingMs))
        return ::testing::AssertionFailure() << "the selection never stood where it was put";
    return ::testing::AssertionSuccess();
}

// A range script: the caret at the start of the first text inside the
// element that `css` finds.
inline QString startOfText(const QString &css)
{
    return QStringLiteral("let n = document.querySelector('%1'); while (n.firstChild) n = n.firstChild;"
                          " const r = document.createRange(); r.setStart(n, 0); r.collapse(true); return r;")
        .arg(css);
}

} // namespace DesignViewTyping
