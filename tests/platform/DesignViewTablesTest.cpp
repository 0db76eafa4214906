/*
 * Exercises the design view's editing commands on small pages. It covers table insertion from a
 * parameter object, row, column and cell edits with undo and redo, absolute positioning with
 * z-order and lock, the context menu the host supplies, border and detail display, input signals
 * and mouse dragging. Each test loads a page, places the caret or a selection with the fixture
 * helpers, runs commands through ExecCommand, and checks QueryStatus results and DOM values read
 * by script. Tests that connect to the shared control's signals disconnect before they return,
 * because the control outlives each test.
 */
#include "DesignViewFixture.h"

#include "platform/designview/DesignParams.h"

#include <QMenu>
#include <QTest>
#include <QWebEngineView>
#include <QRegularExpression>

using namespace DesignCmd;

namespace {

// A table of two rows by three cells with ids by row and column (c11 to c23), a paragraph before
// it, and two images after it for the positioning test.
const QByteArray kTablePage
    = "<html><body><p id=before>before</p>"
      "<table id=t border=1><tr><td id=c11>a</td><td id=c12>b</td><td id=c13>c</td></tr>"
      "<tr><td id=c21>d</td><td id=c22>e</td><td id=c23>f</td></tr></table>"
      "<p id=after>after <img id=pic src=p.png width=10 height=10> <img id=pic2 src=q.png width=10 height=10></p>"
      "</body></html>";

// QString::count returns a qsizetype; the cast lets EXPECT_EQ compare it with plain int literals.
int count(const QString &text, const QString &what)
{
    return int(text.count(what));
}

} // namespace

TEST_F(DesignViewTest, InsertTableBuildsWhatTheParameterObjectSays)
{
    load(kTablePage);
    InsertTableParam defaults;
    EXPECT_EQ(defaults.NumRows(), 2);
    EXPECT_EQ(defaults.NumCols(), 2);
    InsertTableParam param;
    param.setNumRows(3);
    param.setNumCols(4);
    param.setTableAttrs(QStringLiteral("border=2 id=made"));
    param.setCellAttrs(QStringLiteral("class=cell"));
    param.setCaption(QStringLiteral("Prices & <more>"));
    caretIn(QStringLiteral("#before"));
    // The parameter object goes in as a QObject pointer inside a QVariant. Its unquoted attributes
    // come back quoted in the outerHTML.
    ASSERT_TRUE(control().ExecCommand(InsertTable, DontPromptUser, QVariant::fromValue<QObject *>(&param)).toBool());
    const QString table = control().evaluate(QStringLiteral("document.getElementById('made').outerHTML")).toString();
    EXPECT_TRUE(table.startsWith(
        QStringLiteral("<table border=\"2\" id=\"made\"><caption>Prices &amp; &lt;more&gt;</caption>")))
        << table.toStdString();
    EXPECT_EQ(count(table, QStringLiteral("<tr>")), 3);
    // 3 rows by 4 columns gives 12 cells that carry the given cell attributes.
    EXPECT_EQ(count(table, QStringLiteral("<td class=\"cell\">")), 12);
}

// One table command case: id is the command passed to QueryStatus and ExecCommand, and the other
// fields give the expected outcome.
struct TableCase {
    const char *name;
    const char *cell; // where the caret stands
    int id;
    int rows;         // rows afterwards
    const char *row1; // the first row's cells afterwards, by their text
};

TEST_F(DesignViewTest, TableCommandsEditTheTableAroundTheCaretAndUndo)
{
    // row1 lists the first row's cells joined with "|", and a new empty cell reads "&nbsp;". For
    // example, inserting a column left of c12 turns a|b|c into a|&nbsp;|b|c, and a merge joins the
    // two texts with a space.
    const TableCase cases[] = {
        {"insert row above", "#c21", InsertRow, 3, "a|b|c"},
        {"insert column left", "#c12", InsertCol, 2, "a|&nbsp;|b|c"},
        {"insert cell left", "#c11", InsertCell, 2, "&nbsp;|a|b|c"},
        {"delete row", "#c11", DeleteRows, 1, "d|e|f"},
        {"delete column", "#c12", DeleteCols, 2, "a|c"},
        {"delete cell", "#c13", DeleteCells, 2, "a|b"},
        {"merge with the right neighbour", "#c11", MergeCells, 2, "a b|c"},
        {"split a plain cell", "#c11", SplitCell, 2, "a|&nbsp;|b|c"},
    };
    for (const TableCase &c : cases) {
        // Each case starts from a freshly loaded page, so no case sees an earlier case's edit.
        load(kTablePage);
        caretIn(QString::fromLatin1(c.cell));
        EXPECT_EQ(control().QueryStatus(c.id), Enabled) << c.name;
        const QString before = bodyHtml();
        ASSERT_TRUE(control().ExecCommand(c.id, DoDefault).toBool()) << c.name;
        // The command's result is read only after this refresh.
        control().Refresh();
        const QVariant rows = control().evaluate(QStringLiteral("document.getElementById('t').rows.length"));
        EXPECT_EQ(rows.toInt(), c.rows) << c.name << "\n" << bodyHtml().toStdString();
        const QString first
            = control()
                  .evaluate(
                      QStringLiteral("[...document.getElementById('t').rows[0].cells].map(c => c.innerHTML).join('|')"))
                  .toString();
        EXPECT_EQ(first, QString::fromLatin1(c.row1)) << c.name;
        // Undo takes the edit back like any other, and redo makes it again.
        const QString after = bodyHtml();
        EXPECT_EQ(control().QueryStatus(Undo), Enabled) << c.name;
        control().ExecCommand(Undo, DontPromptUser);
        // Undo must restore the body exactly, byte for byte, as it was before the command.
        EXPECT_EQ(bodyHtml(), before) << c.name;
        EXPECT_EQ(control().QueryStatus(Redo), Enabled) << c.name;
        control().ExecCommand(Redo, DontPromptUser);
        EXPECT_EQ(bodyHtml(), after) << c.name;
    }
}

// A table command between two of the engine's own commands: undo takes the
// three back newest first, redo makes them again oldest first.
TEST_F(DesignViewTest, TableCommandsUndoInTurnWithTheEnginesEdits)
{
    load(kTablePage);
    const QString start = bodyHtml();
    selectContents(QStringLiteral("#before"));
    ASSERT_TRUE(control().ExecCommand(Bold, DontPromptUser).toBool());
    const QString bold = bodyHtml();
    caretIn(QStringLiteral("#c11"));
    ASSERT_TRUE(control().ExecCommand(DeleteRows, DontPromptUser).toBool());
    const QString deleted = bodyHtml();
    selectContents(QStringLiteral("#c21"));
    ASSERT_TRUE(control().ExecCommand(Italic, DontPromptUser).toBool());
    const QString italic = bodyHtml();
    ASSERT_NE(bold, start);
    ASSERT_NE(deleted, bold);
    ASSERT_NE(italic, deleted);
    // Undo steps back newest first: after undoing italic, the body equals deleted, then bold, then
    // start.
    const QString undone[] = {deleted, bold, start};
    for (const QString &expected : undone) {
        ASSERT_TRUE(control().ExecCommand(Undo, DontPromptUser).toBool());
        EXPECT_EQ(bodyHtml(), expected);
    }
    // Redo replays oldest first and ends at the italic state.
    const QString redone[] = {bold, deleted, italic};
    for (const QString &expected : redone) {
        ASSERT_TRUE(control().ExecCommand(Redo, DontPromptUser).toBool());
        EXPECT_EQ(bodyHtml(), expected);
    }
}

TEST_F(DesignViewTest, MergeThenSplitGivesTheCellsBack)
{
    load(kTablePage);
    caretIn(QStringLiteral("#c11"));
    control().ExecCommand(MergeCells, DoDefault);
    // The merge of c11 with its right neighbour shows up as colspan="2", and split must remove it
    // and leave three cells in the row again.
    EXPECT_TRUE(bodyHtml().contains(QStringLiteral("colspan=\"2\""))) << bodyHtml().toStdString();
    EXPECT_EQ(control().QueryStatus(SplitCell), Enabled);
    control().ExecCommand(SplitCell, DoDefault);
    EXPECT_FALSE(bodyHtml().contains(QStringLiteral("colspan")));
    EXPECT_EQ(control().evaluate(QStringLiteral("document.getElementById('t').rows[0].cells.length")).toInt(), 3);
}

TEST_F(DesignViewTest, DeletingTheLastRowRemovesTheTable)
{
    load("<html><body><p>x</p><table id=t><tr><td id=only>a</td></tr></table></body></html>");
    caretIn(QStringLiteral("#only"));
    // The only cell's row is deleted, and with it the whole table must go.
    control().ExecCommand(DeleteRows, DoDefault);
    EXPECT_FALSE(bodyHtml().contains(QStringLiteral("<table")));
}

TEST_F(DesignViewTest, AbsolutePositionZOrderAndLock)
{
    load(kTablePage);
    selectElement(QStringLiteral("#pic"));
    EXPECT_EQ(control().QueryStatus(MakeAbsolute), Enabled);
    ASSERT_TRUE(control().ExecCommand(MakeAbsolute, DoDefault).toBool());
    // The element is selected again before the status check, which must now read Latched.
    selectElement(QStringLiteral("#pic"));
    EXPECT_EQ(control().QueryStatus(MakeAbsolute), Latched);
    // Every z-order command is there exactly when the element is absolute.
    for (int id : {SendBackward, BringForward, SendBelowText, BringAboveText, SendToBack, BringToFront})
        EXPECT_EQ(control().QueryStatus(id), Enabled) << id;
    // The lambda returns an empty string when the element has no style attribute.
    auto style = [this](const char *id) {
        return control()
            .evaluate(
                QStringLiteral("document.getElementById('%1').getAttribute('style') || ''").arg(QLatin1String(id)))
            .toString();
    };
    EXPECT_TRUE(style("pic").contains(QStringLiteral("position: absolute"))) << style("pic").toStdString();
    EXPECT_TRUE(style("pic").contains(QStringLiteral("z-index: 1")));

    selectElement(QStringLiteral("#pic2"));
    control().ExecCommand(MakeAbsolute, DoDefault);
    EXPECT_TRUE(style("pic2").contains(QStringLiteral("z-index: 2"))) << style("pic2").toStdString();

    selectElement(QStringLiteral("#pic"));
    control().ExecCommand(BringToFront, DoDefault);
    // With pic2 at 2, bringing pic to the front gives 3; sending it to the back gives 1, leaving
    // pic2 at 2. Below text then gives -1, and above text gives 3 again.
    EXPECT_TRUE(style("pic").contains(QStringLiteral("z-index: 3"))) << style("pic").toStdString();
    control().ExecCommand(SendToBack, DoDefault);
    EXPECT_TRUE(style("pic").contains(QStringLiteral("z-index: 1"))) << style("pic").toStdString();
    EXPECT_TRUE(style("pic2").contains(QStringLiteral("z-index: 2"))) << style("pic2").toStdString();
    control().ExecCommand(SendBelowText, DoDefault);
    EXPECT_TRUE(style("pic").contains(QStringLiteral("z-index: -1"))) << style("pic").toStdString();
    control().ExecCommand(BringAboveText, DoDefault);
    EXPECT_TRUE(style("pic").contains(QStringLiteral("z-index: 3"))) << style("pic").toStdString();

    // Our own positioning edits undo like any other.
    control().ExecCommand(Undo, DontPromptUser);
    // Undo takes back only the last step, so pic returns from 3 to -1, and redo brings it back to
    // 3.
    EXPECT_TRUE(style("pic").contains(QStringLiteral("z-index: -1"))) << style("pic").toStdString();
    control().ExecCommand(Redo, DontPromptUser);
    EXPECT_TRUE(style("pic").contains(QStringLiteral("z-index: 3"))) << style("pic").toStdString();

    selectElement(QStringLiteral("#pic"));
    EXPECT_EQ(control().QueryStatus(LockElement), Enabled);
    // Each LockElement call toggles the lock: from Enabled to Latched and back again.
    control().ExecCommand(LockElement, DoDefault);
    EXPECT_EQ(control().QueryStatus(LockElement), Latched);
    control().ExecCommand(LockElement, DoDefault);
    EXPECT_EQ(control().QueryStatus(LockElement), Enabled);

    // Running MakeAbsolute on an element that is already absolute removes the positioning: the
    // style loses "position" and the z-order commands become Disabled.
    control().ExecCommand(MakeAbsolute, DoDefault);
    selectElement(QStringLiteral("#pic"));
    EXPECT_EQ(control().QueryStatus(MakeAbsolute), Enabled);
    EXPECT_EQ(control().QueryStatus(SendToBack), Disabled);
    EXPECT_FALSE(style("pic").contains(QStringLiteral("position")));
    // The lock is a design-time mark: it never reaches the HTML.
    EXPECT_FALSE(html().contains(QStringLiteral("lock"), Qt::CaseInsensitive));
}

TEST_F(DesignViewTest, ContextMenuComesFromTheHostAndReportsTheChoice)
{
    load(kTablePage);
    QList<int> chosen;
    // On ShowContextMenu the handler gives the labels, with an empty string as a separator, and a
    // second list of numbers for the entries; with {2, 0, 0}, the first entry comes out disabled.
    auto menuConnection = QObject::connect(
        &control(), &DesignViewControl::ShowContextMenu, &control(), [this](int, int) {
            control().SetContextMenu({QStringLiteral("Cut"), QString(), QStringLiteral("Paste")}, {2, 0, 0});
        });
    auto actionConnection = QObject::connect(&control(), &DesignViewControl::ContextMenuAction, &control(),
                                             [&chosen](int index) { chosen << index; });
    // The signal is emitted directly rather than through a real right-click, so no pointer event
    // is needed.
    emit control().view()->customContextMenuRequested(QPoint(10, 10));
    QMenu *menu = control().contextMenu();
    ASSERT_EQ(menu->actions().size(), 3);
    EXPECT_FALSE(menu->actions().at(0)->isEnabled());
    EXPECT_TRUE(menu->actions().at(1)->isSeparator());
    menu->actions().at(2)->trigger();
    menu->hide();
    // The reported choice is the action's index in the menu, with the separator counted: the third
    // entry gives 2.
    EXPECT_EQ(chosen, QList<int>{2});
    QObject::disconnect(menuConnection);
    QObject::disconnect(actionConnection);
}

TEST_F(DesignViewTest, BordersAndDetailsShowWithoutTouchingTheHtml)
{
    load("<html><body><table id=t><tr><td>x</td></tr></table></body></html>");
    const QString before = html();
    control().setShowBorders(true);
    control().Refresh();
    // Showing borders puts an outline on the cell through computed style alone. The HTML stays the
    // same and the page is not marked dirty.
    EXPECT_NE(
        control().evaluate(QStringLiteral("getComputedStyle(document.querySelector('td')).outlineStyle")).toString(),
        QStringLiteral("none"));
    EXPECT_EQ(html(), before);
    control().setShowBorders(false);
    control().Refresh();
    EXPECT_EQ(
        control().evaluate(QStringLiteral("getComputedStyle(document.querySelector('td')).outlineStyle")).toString(),
        QStringLiteral("none"));
    EXPECT_FALSE(control().IsDirty());
}

TEST_F(DesignViewTest, InputEventsReachTheHost)
{
    load("<html><body><p id=p>text</p></body></html>");
    int downs = 0;
    QList<int> keys;
    auto a = QObject::connect(&control(), &DesignViewControl::MouseDown, &control(), [&](int button, int, int, int) {
        // Only MouseDown reports with button 1 are counted, and the single left click must produce
        // exactly one.
        if (button == 1)
            ++downs;
    });
    auto b = QObject::connect(&control(), &DesignViewControl::KeyPress, &control(), [&](int key) { keys << key; });
    QWidget *input = control().view()->focusProxy();
    ASSERT_NE(input, nullptr);
    QTest::mouseClick(input, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    QTest::keyClick(input, Qt::Key_A);
    EXPECT_EQ(downs, 1);
    // The key comes through as the character code of lowercase 'a'.
    EXPECT_EQ(keys, QList<int>{'a'});
    QObject::disconnect(a);
    QObject::disconnect(b);
}

TEST_F(DesignViewTest, DetailsShowServerBlocksInTheTextAndTheyStillComeBackWhole)
{
    load("<html><body><p id=p>Hi <?php echo $name; ?> and <% =x %></p>"
         "<table><tr><td>a</td></tr><?php } ?></table></body></html>");
    const QString before = html();
    control().setShowDetails(true);
    control().Refresh();
    // With details shown, each block in #p appears as a dvx-server-block element with a data-kind,
    // PHP then ASP in page order.
    EXPECT_EQ(control()
                  .evaluate(QStringLiteral(
                      "[...document.querySelectorAll('#p dvx-server-block')].map(e => e.dataset.kind).join(',')"))
                  .toString(),
              QStringLiteral("PHP,ASP"));
    EXPECT_NE(control()
                  .evaluate(QStringLiteral("getComputedStyle(document.querySelector('dvx-server-block')).display"))
                  .toString(),
              QStringLiteral("none"));
    EXPECT_EQ(html(), before);
    EXPECT_FALSE(control().IsDirty());
    selectContents(QStringLiteral("#p"));
    control().ExecCommand(DesignCmd::Bold, DesignCmd::DontPromptUser);
    // The marks are not editable: formatting goes around them, they stay.
    const QString bold = html();
    // Bold wraps only the text on each side of a block and leaves the blocks outside the <b>
    // elements.
    EXPECT_TRUE(bold.contains(QStringLiteral("<b>Hi </b><?php echo $name; ?><b> and </b><% =x %>")))
        << bold.toStdString();
    // The table comes back as the file has it (no tbody added around the block).
    EXPECT_TRUE(bold.contains(QStringLiteral("<table><tr><td>a</td></tr><?php } ?></table>"))) << bold.toStdString();
    // A mark that lost its block (as a paste from elsewhere can bring) leaves nothing behind.
    control().evaluate(
        QStringLiteral("document.getElementById('p').appendChild(document.createElement('dvx-server-block'))"));
    // The bare mark added above has no block behind it, and after this refresh html() must show no
    // trace of it.
    control().Refresh();
    EXPECT_FALSE(html().contains(QStringLiteral("dvx"))) << html().toStdString();
    control().setShowDetails(false);
    control().Refresh();
    // With details off the marks are still in the page, but hidden.
    EXPECT_EQ(control()
                  .evaluate(QStringLiteral("getComputedStyle(document.querySelector('dvx-server-block')).display"))
                  .toString(),
              QStringLiteral("none"));
}

TEST_F(DesignViewTest, AbsoluteElementsMoveWithTheMouseUnlessLocked)
{
    // A zero body margin makes the page coordinates match the widget's. The image covers 100 to
    // 140 on both axes, so (110,110) lands on it.
    load("<html><body style=\"margin:0\"><p>x</p><img id=pic src=p.png width=40 height=40 "
         "style=\"position: absolute; left: 100px; top: 100px; z-index: 1\"></body></html>");
    QWidget *input = control().view()->focusProxy();
    ASSERT_NE(input, nullptr);
    // The page takes mouse events in its own time, in order: once a click on
    // the paragraph after the drag has put the caret there, the drag is done.
    auto drag = [&](QPoint from, QPoint to) {
        selectElement(QStringLiteral("#pic"));
        QTest::mousePress(input, Qt::LeftButton, Qt::NoModifier, from);
        QTest::mouseMove(input, to);
        QTest::mouseRelease(input, Qt::LeftButton, Qt::NoModifier, to);
        // This click at (30,24) lands on the paragraph. Once the selection is inside <p>, the
        // earlier press, move and release have been handled, since the page takes mouse events in
        // order.
        QTest::mouseClick(input, Qt::LeftButton, Qt::NoModifier, QPoint(30, 24));
        EXPECT_TRUE(TestSupport::waitUntil(
            [&] {
                return control()
                    .evaluate(QStringLiteral("!!(getSelection().anchorNode && getSelection().anchorNode.parentElement"
                                             " && getSelection().anchorNode.parentElement.closest('p'))"))
                    .toBool();
            },
            TestSupport::kProgramCeilingMs))
            << "the click after the drag never reached the page";
        control().Refresh();
        return control()
            .evaluate(QStringLiteral("document.getElementById('pic').style.left + ',' + "
                                     "document.getElementById('pic').style.top"))
            .toString();
    };
    // Dragging from (110,110) to (160,130) moves the image by (50,20), from 100px,100px to
    // 150px,120px.
    EXPECT_EQ(drag(QPoint(110, 110), QPoint(160, 130)), QStringLiteral("150px,120px"));
    control().ExecCommand(DesignCmd::Undo, DesignCmd::DontPromptUser);
    EXPECT_EQ(control().evaluate(QStringLiteral("document.getElementById('pic').style.left")).toString(),
              QStringLiteral("100px"));
    selectElement(QStringLiteral("#pic"));
    control().ExecCommand(DesignCmd::LockElement, DesignCmd::DoDefault);
    // Once locked, the same drag must leave the image at 100px,100px.
    EXPECT_EQ(drag(QPoint(110, 110), QPoint(160, 130)), QStringLiteral("100px,100px"));
}
