#pragma once

// Checks that a shown window's labels and buttons show their texts whole:
// each is at least as large as its text asks, lies inside its parent (and so
// inside the window), and no sibling covers it.
#include <QAbstractButton>
#include <QApplication>
#include <QFont>
#include <QLabel>
#include <QWidget>

#include <gtest/gtest.h>

namespace TestSupport {

inline void expectEveryTextWhole(const QWidget &window)
{
    QList<QWidget *> texts;
    for (QLabel *label : window.findChildren<QLabel *>())
        texts << label;
    for (QAbstractButton *button : window.findChildren<QAbstractButton *>())
        texts << button;
    int checked = 0;
    for (QWidget *text : std::as_const(texts)) {
        if (!text->isVisibleTo(&window))
            continue;
        const QString name = text->objectName().isEmpty() ? text->property("text").toString() : text->objectName();
        SCOPED_TRACE(name.toStdString());
        ++checked;
        const QSize wanted = text->sizeHint();
        EXPECT_GE(text->width(), wanted.width()) << text->property("text").toString().toStdString();
        EXPECT_GE(text->height(), wanted.height()) << text->property("text").toString().toStdString();
        for (QWidget *inner = text; inner != &window && inner->parentWidget(); inner = inner->parentWidget()) {
            const QWidget *outer = inner->parentWidget();
            EXPECT_TRUE(outer->rect().contains(inner->geometry()))
                << inner->metaObject()->className() << " " << inner->objectName().toStdString() << " at " << inner->x()
                << "," << inner->y() << " " << inner->width() << "x" << inner->height() << " outside " << outer->width()
                << "x" << outer->height();
        }
        for (QObject *object : text->parentWidget()->children()) {
            auto *sibling = qobject_cast<QWidget *>(object);
            if (!sibling || sibling == text || !sibling->isVisibleTo(&window) || sibling->isWindow())
                continue;
            EXPECT_FALSE(sibling->geometry().intersects(text->geometry()))
                << sibling->objectName().toStdString() << " covers part of it";
        }
    }
    EXPECT_GT(checked, 0) << "no label or button shown";
}

// The application font for a block, put back after it.
class ScopedApplicationFont
{
public:
    explicit ScopedApplicationFont(const QFont &font) : m_saved(QApplication::font()) { QApplication::setFont(font); }
    ~ScopedApplicationFont() { QApplication::setFont(m_saved); }
    ScopedApplicationFont(const ScopedApplicationFont &) = delete;
    ScopedApplicationFont &operator=(const ScopedApplicationFont &) = delete;

private:
    QFont m_saved;
};

} // namespace TestSupport
