#pragma once

#include <QDialog>
#include <QStringList>

class QCheckBox;
class QLabel;

namespace Tarvik {

struct BinaryEditorState;

// The tip of the day: a tip drawn at random from the tips file, "&Next Tip"
// and the "Show Tip on startup." option.
class frmTipOfDay : public QDialog
{
    Q_OBJECT
public:
    frmTipOfDay(BinaryEditorState &state, QWidget *owner);

    QString shownTip() const;
    const QStringList &tips() const { return m_tips; }

public slots:
    void cmdNextTip_Click();

protected:
    void done(int result) override;

private:
    BinaryEditorState &m_state;
    QStringList m_tips;
    QLabel *m_labelTip = nullptr;
    QCheckBox *m_showOnStartup = nullptr;
};

} // namespace Tarvik
