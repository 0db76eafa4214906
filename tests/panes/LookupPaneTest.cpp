// The lookup toolbox on its own: its layout inside the usable area its
// panel reports.
#include "FakePaneHost.h"
#include "TestSupport.h"

#include "core/AppState.h"
#include "panes/LookupList.h"
#include "panes/frmLookup.h"

#include <gtest/gtest.h>

#include <array>
#include <optional>

namespace {

TEST(LookupPane, InsetsThatCannotBeReadOrDoNotFitCountAsZero)
{
    FakePaneHost host;
    host.State.Folders = ProgramFolders::below(TestSupport::path(QStringLiteral("program")));
    std::optional<std::array<int, 4>> area;
    host.PanelAreaOf = [&] { return area; };
    frmLookup lookup(host);
    lookup.show();
    lookup.resize(300, 400);
    const struct {
        const char *what;
        std::optional<std::array<int, 4>> area;
    } cases[] = {
        {"none", std::nullopt},
        {"zeros", std::array<int, 4>{0, 0, 0, 0}},
        {"too large", std::array<int, 4>{40000, 32768, 99999, 70000}},
        {"too small", std::array<int, 4>{-40000, -32769, 0, 0}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        area = c.area;
        lookup.Form_Resize();
        EXPECT_EQ(lookup.picTag()->geometry(), lookup.rect());
        EXPECT_EQ(lookup.lstTags()->width(), lookup.picTag()->width());
    }
    // Insets that fit move the controls in.
    area = std::array<int, 4>{150, 300, 300, 600};
    lookup.Form_Resize();
    EXPECT_GT(lookup.picTag()->x(), 0);
    EXPECT_GT(lookup.picTag()->y(), 0);
    EXPECT_LT(lookup.picTag()->width(), lookup.width());
}

} // namespace
