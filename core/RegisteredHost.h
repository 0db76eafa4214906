#pragma once

namespace Dalvex {

// The one implementation of an interface that an upper part of the editor
// registers with a lower part, which calls up through it.
template <typename Host>
class RegisteredHost
{
public:
    Host *get() const { return m_host; }
    // A later registration replaces the earlier one.
    void set(Host *host) { m_host = host; }
    // Unregisters the host when it is still the registered one.
    void release(const Host *host)
    {
        if (m_host == host)
            m_host = nullptr;
    }

private:
    Host *m_host = nullptr;
};

} // namespace Dalvex
