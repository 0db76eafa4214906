#pragma once

#include "TestSupport.h"

#include <QVariant>
#include <QWebEnginePage>

#include <memory>

namespace TestSupport {

// Waits until the page's renderer has worked off what was asked of it so far:
// a script sent now answers only after the tasks queued before it. Tests use
// it where they must show that something did not happen.
inline bool pageRoundTrip(QWebEnginePage *page)
{
    if (!page)
        return false;
    auto back = std::make_shared<bool>(false);
    page->runJavaScript(QStringLiteral("0"), [back](const QVariant &) { *back = true; });
    return waitUntil([back] { return *back; }, kProgramCeilingMs);
}

} // namespace TestSupport
