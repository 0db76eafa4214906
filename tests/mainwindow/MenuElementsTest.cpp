// The elements of indexed menu items in the real main window: found by name
// and index in the menu of element 0, however they were added or removed.
#include "DocumentFixture.h"

#include <QAction>
#include <QMenu>

namespace {

class MenuElementsTest : public DocumentsTest
{
protected:
    // What menuElement must answer, by walking the menu: the element further
    // down wins over another with the same index.
    static QAction *walk(QMenu *menu, const QString &name, int index)
    {
        QAction *found = nullptr;
        for (QAction *action : menu->actions()) {
            const QVariant number = action->property("Index");
            if (action->objectName() == name && number.isValid() && number.toInt() == index)
                found = action;
        }
        return found;
    }
    // The captions of the item's elements in menu order.
    static QStringList captions(QMenu *menu, const QString &name)
    {
        QStringList texts;
        for (QAction *action : menu->actions()) {
            if (action->objectName() == name)
                texts << action->text();
        }
        return texts;
    }
    void expectAllFound(QMenu *menu, const QString &name, int highest)
    {
        for (int index = 0; index <= highest; ++index) {
            SCOPED_TRACE(index);
            EXPECT_EQ(main->menuElement(name, index), walk(menu, name, index));
        }
    }
};

TEST_F(MenuElementsTest, LoadedAndUnloadedElementsAreFoundByIndex)
{
    QMenu *insert = main->menu(QStringLiteral("Insert"));
    ASSERT_NE(insert, nullptr);
    for (int index = 1; index <= 300; ++index)
        ASSERT_NE(main->loadMenuItem(QStringLiteral("InsOther"), index, QString::number(index)), nullptr) << index;
    expectAllFound(insert, QStringLiteral("InsOther"), 301);
    EXPECT_EQ(main->menuElement(QStringLiteral("InsOther"), 150)->text(), QStringLiteral("150"));
    EXPECT_EQ(main->menuElement(QStringLiteral("InsOther"), 301), nullptr);

    // From the last down, and a gap in the middle.
    for (int index = 300; index > 250; --index)
        ASSERT_TRUE(main->unloadMenuItem(QStringLiteral("InsOther"), index)) << index;
    for (int index = 100; index <= 120; ++index)
        ASSERT_TRUE(main->unloadMenuItem(QStringLiteral("InsOther"), index)) << index;
    EXPECT_FALSE(main->unloadMenuItem(QStringLiteral("InsOther"), 110));
    EXPECT_FALSE(main->unloadMenuItem(QStringLiteral("InsOther"), 0));
    expectAllFound(insert, QStringLiteral("InsOther"), 301);
    EXPECT_EQ(main->menuElement(QStringLiteral("InsOther"), 110), nullptr);
    EXPECT_NE(main->menuElement(QStringLiteral("InsOther"), 0), nullptr);

    // An element loaded into the gap stands after the last one.
    ASSERT_NE(main->loadMenuItem(QStringLiteral("InsOther"), 110, QStringLiteral("again")), nullptr);
    EXPECT_EQ(captions(insert, QStringLiteral("InsOther")).last(), QStringLiteral("again"));
    EXPECT_EQ(main->menuElement(QStringLiteral("InsOther"), 110)->text(), QStringLiteral("again"));
    EXPECT_EQ(main->loadMenuItem(QStringLiteral("InsOther"), 110, QStringLiteral("twice")), nullptr);
}

TEST_F(MenuElementsTest, ElementsThatOtherPartsAddOrDeleteAreSeen)
{
    QMenu *insert = main->menu(QStringLiteral("Insert"));
    ASSERT_NE(insert, nullptr);
    for (int index = 1; index <= 5; ++index)
        ASSERT_NE(main->loadMenuItem(QStringLiteral("InsOther"), index, QString::number(index)), nullptr);
    ASSERT_NE(main->menuElement(QStringLiteral("InsOther"), 3), nullptr);

    // Added straight to the menu, then named and numbered (as the language
    // loader adds its items).
    QAction *added = insert->addAction(QStringLiteral("added"));
    added->setObjectName("InsOther");
    added->setProperty("Index", 9);
    EXPECT_EQ(main->menuElement(QStringLiteral("InsOther"), 9), added);
    // A second element 3 further down the menu wins.
    QAction *second = insert->addAction(QStringLiteral("second 3"));
    second->setObjectName("InsOther");
    second->setProperty("Index", 3);
    EXPECT_EQ(main->menuElement(QStringLiteral("InsOther"), 3), second);
    // A loaded element goes after both.
    ASSERT_NE(main->loadMenuItem(QStringLiteral("InsOther"), 6, QStringLiteral("6")), nullptr);
    EXPECT_EQ(captions(insert, QStringLiteral("InsOther")).mid(6),
              (QStringList{QStringLiteral("added"), QStringLiteral("second 3"), QStringLiteral("6")}));

    // Deleted or taken out of the menu by another part.
    delete main->menuElement(QStringLiteral("InsOther"), 2);
    EXPECT_EQ(main->menuElement(QStringLiteral("InsOther"), 2), nullptr);
    insert->removeAction(added);
    EXPECT_EQ(main->menuElement(QStringLiteral("InsOther"), 9), nullptr);
    delete added;
    expectAllFound(insert, QStringLiteral("InsOther"), 10);
    ASSERT_NE(main->loadMenuItem(QStringLiteral("InsOther"), 2, QStringLiteral("2 again")), nullptr);
    EXPECT_EQ(main->menuElement(QStringLiteral("InsOther"), 2)->text(), QStringLiteral("2 again"));
}

TEST_F(MenuElementsTest, ElementsLiveInTheMenuOfElementZero)
{
    // An action of that name in another menu is no element of the item.
    QAction *stray = main->menu(QStringLiteral("File"))->addAction(QStringLiteral("stray"));
    stray->setObjectName("InsOther");
    stray->setProperty("Index", 1);
    EXPECT_EQ(main->menuElement(QStringLiteral("InsOther"), 1), nullptr);
    QAction *loaded = main->loadMenuItem(QStringLiteral("InsOther"), 1, QStringLiteral("one"));
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->parent(), main->menu(QStringLiteral("Insert")));
    EXPECT_EQ(main->menuElement(QStringLiteral("InsOther"), 1), loaded);

    // Without element 0 the item takes no elements; it does again once its
    // element 0 is back.
    QAction *first = main->menuElement(QStringLiteral("InsOther"), 0);
    ASSERT_NE(first, nullptr);
    first->setObjectName("renamed");
    EXPECT_EQ(main->menuElement(QStringLiteral("InsOther"), 0), nullptr);
    EXPECT_EQ(main->loadMenuItem(QStringLiteral("InsOther"), 2, QStringLiteral("two")), nullptr);
    first->setObjectName("InsOther");
    EXPECT_EQ(main->menuElement(QStringLiteral("InsOther"), 0), first);
    ASSERT_NE(main->loadMenuItem(QStringLiteral("InsOther"), 2, QStringLiteral("two")), nullptr);
    EXPECT_EQ(main->menuElement(QStringLiteral("InsOther"), 2)->text(), QStringLiteral("two"));
    // Other items keep their own elements in their own menus.
    EXPECT_EQ(main->menuElement(QStringLiteral("InsertSub"), 1)->text(), QStringLiteral("Hyperlink..."));
    EXPECT_EQ(main->menuElement(QStringLiteral("InsertSub"), 2), nullptr);
}

} // namespace
