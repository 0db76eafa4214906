/*
 * Wraps a maker function in a QIcon whose engine runs it on the first paint, pixmap, size or name
 * request and then forwards every call to the made icon. All clones of the engine, and so all
 * copies of the QIcon, share one Source through a shared pointer, so the maker runs at most once
 * for all of them. Adding a picture or a file first moves that one engine onto its own Source.
 */
#include "platform/DeferredIcon.h"

#include <QIconEngine>
#include <QPainter>

#include <memory>

namespace DeferredIcon {

namespace {

// The icon and the step that makes it, shared by the engine's clones.
struct Source {
    // Emptied before it runs, so an empty maker means the icon has been made or is being made.
    std::function<QIcon()> maker;
    QIcon icon;
    // Until made, the size asked for is the answer to actualSize.
    bool sizeAsAsked = false;

    // Swapping the maker out before calling it keeps it from running twice: a call that reaches
    // made() again while the step runs finds no maker and gets the still-empty icon.
    QIcon &made()
    {
        if (maker) {
            std::function<QIcon()> step;
            step.swap(maker);
            icon = step();
        }
        return icon;
    }
};

class DeferredIconEngine : public QIconEngine
{
public:
    explicit DeferredIconEngine(std::shared_ptr<Source> source) : m_source(std::move(source)) {}

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override
    {
        icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return icon().pixmap(size, 1.0, mode, state);
    }
    QPixmap scaledPixmap(const QSize &size, QIcon::Mode mode, QIcon::State state, qreal scale) override
    {
        // The size is turned back into device-independent units: 32x32 at scale 2 asks the icon
        // for a 16x16 pixmap at scale 2; a scale of zero or less keeps the size as given.
        return icon().pixmap(scale > 0 ? size / scale : size, scale, mode, state);
    }
    QSize actualSize(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        // For a tab icon not yet made, asking for 16x16 answers 16x16 without running the maker;
        // once it is made, the real icon answers.
        if (m_source->sizeAsAsked && m_source->maker)
            return size;
        return icon().actualSize(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        return icon().availableSizes(mode, state);
    }
    // Pictures added to a copy go to that copy's own icon.
    void addPixmap(const QPixmap &pixmap, QIcon::Mode mode, QIcon::State state) override
    {
        detach();
        icon().addPixmap(pixmap, mode, state);
    }
    void addFile(const QString &fileName, const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        detach();
        icon().addFile(fileName, size, mode, state);
    }
    QString iconName() override { return icon().name(); }
    QString key() const override { return QStringLiteral("DeferredIcon"); }
    QIconEngine *clone() const override { return new DeferredIconEngine(m_source); }

private:
    QIcon &icon() { return m_source->made(); }
    void detach()
    {
        // With the source shared (use count above one), this engine takes a new Source holding a
        // copy of the made icon, so the added picture leaves the other copies unchanged; icon()
        // runs the maker first, so the copy is of the real icon.
        if (m_source.use_count() > 1)
            m_source = std::make_shared<Source>(Source{{}, icon(), false});
    }

    std::shared_ptr<Source> m_source;
};

} // namespace

QIcon make(std::function<QIcon()> maker)
{
    if (!maker)
        return QIcon();
    // An empty maker gives a null QIcon rather than an engine with nothing to make.
    return QIcon(new DeferredIconEngine(std::make_shared<Source>(Source{std::move(maker), QIcon(), false})));
}

QIcon makeForTab(std::function<QIcon()> maker)
{
    if (!maker)
        return QIcon();
    return QIcon(new DeferredIconEngine(std::make_shared<Source>(Source{std::move(maker), QIcon(), true})));
}

} // namespace DeferredIcon
