#pragma once

#include "TestSupport.h"
#include "platform/designview/DesignViewControl.h"

#include <gtest/gtest.h>

#include <memory>

// One design view shared by every test of a suite (the engine's start-up is
// the slow part); each test loads its own small page into it.
class DesignViewTest : public testing::Test
{
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();

    DesignViewControl &control() { return *s_control; }
    // Writes html to a file of the test's home and loads it; fails the test
    // when the load does not complete.
    QString load(const QByteArray &html, const QString &name = QStringLiteral("page.html"));
    // Runs script in the editing world, then waits for a fresh snapshot.
    QVariant run(const QString &script);
    // Selects the contents of the first element matching css.
    void selectContents(const QString &css);
    // Puts the caret at the start of the first element matching css.
    void caretIn(const QString &css);
    // Selects the first element matching css as a whole.
    void selectElement(const QString &css);
    // The page's HTML, server blocks restored.
    QString html();
    // The body's HTML as the page has it now (masked).
    QString bodyHtml();

    static DesignViewControl *s_control;
};
