#pragma once

#include <QString>

// A per-user lock that says "a copy of this program runs". The first copy
// takes it at the very start and holds it for its whole life; the system
// releases it when the process ends in any way, so a killed copy never
// blocks the next start. Other processes can ask whether it is held without
// taking it, so asking never disturbs a copy that is starting at that moment.
class SingleInstanceLock
{
public:
    explicit SingleInstanceLock(const QString &name);
    ~SingleInstanceLock();
    SingleInstanceLock(const SingleInstanceLock &) = delete;
    SingleInstanceLock &operator=(const SingleInstanceLock &) = delete;

    // True when this object now holds the lock (also when it already did);
    // false when another process holds it or no lock file can be made.
    bool tryLock();
    void unlock();
    bool isLocked() const { return m_fd >= 0; }

    QString name() const { return m_name; }
    QString errorString() const { return m_error; }

    // True when some process other than through this object holds the lock.
    static bool isHeld(const QString &name);

private:
    QString m_name;
    QString m_error;
    int m_fd = -1;
};
