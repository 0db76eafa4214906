#pragma once

#include <QObject>
#include <QPointer>

namespace Dalvex {

// A host handed to a window that may outlive it: when the host is a QObject
// (the editor's own hosts live beside its main window), it reads as null
// once that object is gone, so the window skips the steps that need it.
template <typename Host>
class GuardedHost
{
public:
    explicit GuardedHost(Host *host = nullptr) { reset(host); }

    void reset(Host *host)
    {
        m_host = host;
        m_object = dynamic_cast<QObject *>(host);
        m_isObject = !m_object.isNull();
    }

    Host *get() const { return m_isObject && m_object.isNull() ? nullptr : m_host; }

private:
    Host *m_host = nullptr;
    QPointer<QObject> m_object;
    bool m_isObject = false;
};

} // namespace Dalvex
