#pragma once

#include <QElapsedTimer>
#include <QWidget>

namespace Tarvik {

// The start-up window shown while the editor starts without a file. It stays
// up for a fixed time from the moment it is shown.
class frmSplash : public QWidget
{
    Q_OBJECT
public:
    // How long the window stays up at least.
    static constexpr int kShownMilliseconds = 2500;

    explicit frmSplash(QWidget *parent = nullptr);

    // Shows the window at once, lets pending window events run and notes the
    // time (on a clock that does not restart at midnight).
    void showNow();
    // Milliseconds until the window has been up for its time; 0 when it has.
    int remainingMilliseconds() const;

private:
    QElapsedTimer m_shownSince;
};

} // namespace Tarvik
