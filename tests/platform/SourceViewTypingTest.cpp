/*
 * Drives SourceView by key events and Scintilla messages. It checks the order of the Change
 * signal, keyword case normalisation for a Basic-like language, and the line-number margin in each
 * numbering style. Views are shown first so that they receive the key events.
 */
#include "SourceViewFixtures.h"

#include <QSignalSpy>
#include <QTest>

using namespace SourceViewFixtures;

namespace {

TEST_F(SourceViewTest, TypingRaisesTheChangeEventOnceTheTextIsThere)
{
    SourceView view;
    view.show();
    QStringList seen;
    // Records the text at the moment Change fires, so the list shows the signal came after each
    // edit was in place.
    QObject::connect(&view, &SourceView::Change, [&] { seen.append(view.Text()); });
    QTest::keyClicks(&view, QStringLiteral("ab"));
    QTest::keyClick(&view, Qt::Key_Backspace);
    EXPECT_EQ(seen, QStringList({QStringLiteral("a"), QStringLiteral("ab"), QStringLiteral("a")}));
    // Ctrl+Z undoes the Backspace and raises Change again.
    QTest::keyClick(&view, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(seen.last(), QStringLiteral("ab"));
}

TEST_F(SourceViewTest, KeywordsTakeTheirDefinedSpellingWhenAsked)
{
    // Registered as "Basic" but selected below as "basic".
    LanguageRegistry::registerLanguage(QStringLiteral("Basic"), basicLike());
    struct Case {
        bool normalise;
        const char *typed;
        const char *expected;
    };
    // Only code words change: "dim" after the ' and "if" inside quotes stay as typed.
    const Case cases[] = {
        {true, "dim x = 1 ' dim", "Dim x = 1 ' dim"},
        {true, "if then \"if\"", "If Then \"if\""},
        {false, "dim x", "dim x"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        SourceView view;
        view.show();
        view.SetLanguage(QStringLiteral("basic"));
        view.SetNormalizeCase(c.normalise);
        QTest::keyClicks(&view, QString::fromUtf8(c.typed));
        EXPECT_EQ(view.Text(), QString::fromUtf8(c.expected));
    }
}

TEST_F(SourceViewTest, LineNumbersFollowTheirStyleAndFirstNumber)
{
    SourceView view;
    view.resize(300, 400);
    view.SetText(QStringLiteral("a\nb\nc\nd\ne\nf\ng\nh\ni\nj\nk\nl\n"));
    struct Case {
        int style;
        int first;
        int line;
        const char *label;
    };
    // Label = first number + line, written in the style: 0+11 is "B" in hex, 1+4 is "101" in
    // binary, 1+8 is "11" in octal, 100+2 is "102".
    const Case cases[] = {
        {SourceView::Hexadecimal, 0, 11, "B"},
        {SourceView::Binary, 1, 4, "101"},
        {SourceView::Octal, 1, 8, "11"},
        {SourceView::Decimal, 100, 2, "102"},
    };
    for (const Case &c : cases) {
        ASSERT_TRUE(view.SetLineNumberStyle(c.style));
        ASSERT_TRUE(view.SetLineNumberStart(c.first));
        // Any of these styles draws its labels as right-justified margin text.
        EXPECT_EQ(view.marginType(0), QsciScintilla::TextMarginRightJustified);
        char label[32] = {};
        view.SendScintilla(QsciScintillaBase::SCI_MARGINGETTEXT, long(c.line), label);
        EXPECT_STREQ(label, c.label);
    }
    view.SetLineNumberStyle(SourceView::Decimal);
    view.SetLineNumberStart(1);
    // Decimal numbering from 1 gives back Scintilla's own number margin.
    EXPECT_EQ(view.marginType(0), QsciScintilla::NumberMargin);
}

} // namespace
