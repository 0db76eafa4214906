#pragma once

#include <QLabel>
#include <QWebEnginePage>

// The line a web control shows above its page when the process that drew the
// page ended (a crash, the system's out-of-memory killer): what happened and
// what the control did about it, in words a screen reader reads out (it is
// told as an alert when it shows). Hidden until then.
class RendererEndNotice : public QLabel
{
    Q_OBJECT
public:
    explicit RendererEndNotice(QWidget *parent = nullptr);

    // Shows the text.
    void tell(const QString &text);
    // Hides the line again.
    void clear();

    // How the process ended, in words ("it was killed (signal 9)").
    static QString howItEnded(QWebEnginePage::RenderProcessTerminationStatus status, int exitCode);
};
