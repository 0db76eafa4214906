#pragma once

#include <QString>

namespace vbs {

// One call from a script into a host member. While it runs it is the
// innermost call of its thread, so ScriptBridge::raiseError and stopScript
// know whom to tell; finish() then turns what they recorded into a script
// error or a stop, on the engine's side of the call.
class HostCall
{
public:
    HostCall();
    ~HostCall();
    HostCall(const HostCall &) = delete;
    HostCall &operator=(const HostCall &) = delete;

    void finish();

    static HostCall *innermost();
    void recordError(int number, const QString &description, const QString &source);
    void recordStop() { m_stop = true; }

private:
    HostCall *m_outer;
    bool m_failed = false;
    bool m_stop = false;
    int m_number = 0;
    QString m_description;
    QString m_source;
};

} // namespace vbs
