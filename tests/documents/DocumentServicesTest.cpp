/*
 * Checks that DocumentServices and AutosaveState keep their settings per instance. It covers the
 * binary editor path with its default beside the application, the design-view maker hook, held
 * autosave copies and the recovering flag. Each test compares a configured instance with a fresh
 * one to show that nothing is shared.
 */
#include "TestSupport.h"

#include "documents/AutosaveState.h"
#include "documents/DocumentOpen.h"
#include "documents/DocumentServices.h"

#include <QCoreApplication>
#include <QDir>
#include <QLabel>

#include <gtest/gtest.h>

#include <memory>

using namespace Dalvex;

namespace {

// Maker that returns a new QLabel and counts its calls. The caller owns the widget; the test holds
// it in a unique_ptr.
class LabelMaker : public DesignViewMaker
{
public:
    QWidget *makeDesignView() override
    {
        ++made;
        return new QLabel(QStringLiteral("design"));
    }
    int made = 0;
};

TEST(DocumentServices, TheBinaryEditorIsTheOneBesideTheProgramUnlessOneIsSet)
{
    const QString beside = QCoreApplication::applicationDirPath() + QStringLiteral("/Tarvik");
    DocumentServices services;
    EXPECT_EQ(services.binaryEditorProgram(), beside);
    services.setBinaryEditorProgram(QStringLiteral("/elsewhere/editor"));
    EXPECT_EQ(services.binaryEditorProgram(), QStringLiteral("/elsewhere/editor"));
    // Each holder keeps its own; with no holder, the one beside the program.
    EXPECT_EQ(DocumentServices().binaryEditorProgram(), beside);
    // With no holder at all, the default path beside the application is expected.
    EXPECT_EQ(BinaryEditorProgram(nullptr), beside);
    // Setting an empty string brings back the default rather than storing an empty path.
    services.setBinaryEditorProgram(QString());
    EXPECT_EQ(services.binaryEditorProgram(), beside);
}

TEST(DocumentServices, TheDesignViewComesFromTheMakerSet)
{
    DocumentServices services;
    LabelMaker maker;
    services.setDesignViewMaker(&maker);
    EXPECT_EQ(services.designViewMaker(), &maker);
    const std::unique_ptr<QWidget> view(services.makeDesignView());
    ASSERT_NE(qobject_cast<QLabel *>(view.get()), nullptr);
    EXPECT_EQ(maker.made, 1);
    // Another holder does not use it.
    EXPECT_EQ(DocumentServices().designViewMaker(), nullptr);
    services.setDesignViewMaker(nullptr);
    EXPECT_EQ(services.designViewMaker(), nullptr);
}

TEST(AutosaveStateTest, AHeldCopyIsKnownByEveryNameOfItsPathAndOnlyInItsOwnState)
{
    const QString folder = TestSupport::path(QStringLiteral("held"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString copy = folder + QStringLiteral("/Untitled 1.auto");
    AutosaveState state;
    EXPECT_FALSE(state.isHeld(copy));
    // The path is held through "/../held", and the plain path must still match. isHeld is thus
    // expected to compare the paths after they are resolved.
    state.hold(folder + QStringLiteral("/../held/Untitled 1.auto"));
    EXPECT_TRUE(state.isHeld(copy));
    EXPECT_FALSE(state.isHeld(folder + QStringLiteral("/Untitled 2.auto")));
    EXPECT_FALSE(AutosaveState().isHeld(copy));

    EXPECT_FALSE(state.recovering());
    state.setRecovering(true);
    EXPECT_TRUE(state.recovering());
    EXPECT_FALSE(AutosaveState().recovering());
}

} // namespace
