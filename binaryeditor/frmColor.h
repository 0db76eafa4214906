#pragma once

#include "platform/ColorSwatches.h"

#include <QDialog>

#include <array>
#include <cstdint>
#include <optional>

class QLabel;

namespace Tarvik {

// The colour picker: 48 preset swatches, eight custom swatches that the
// colour dialog sets, and the default colour. Modal; it closes after a
// choice, and "&Cancel", Esc or the frame close it with no choice.
class frmColor : public QDialog
{
    Q_OBJECT
public:
    explicit frmColor(QWidget *parent = nullptr);

    // The preset colours by index, red in the low byte.
    static std::int32_t presetColor(int index);

    // The chosen colour ("chcolor"), or nullopt when closed without a choice.
    std::optional<std::int32_t> chosen() const { return m_chosen; }
    // "Default" when the default colour was taken, else empty.
    QString chdefault() const { return m_chdefault; }

    Q_INVOKABLE void Picture1_Click(int index);
    Q_INVOKABLE void Picture2_Click(int index);
    Q_INVOKABLE void Picture2_RightClick(int index);
    Q_INVOKABLE void Default_Click();
    Q_INVOKABLE void cmdMore_Click();
    Q_INVOKABLE void cmdCancel_Click();
    std::int32_t customColor(int index) const { return m_custom[index]; }
    QWidget *customSwatch(int index) const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void choose(std::int32_t color, const QString &defaultText);

    std::int32_t m_defaultColor = 0xFFFFFF;
    ColorSwatches::CustomColors m_custom{};
    std::array<QLabel *, 8> m_customSwatches{};
    std::array<QLabel *, 48> m_presetSwatches{};
    std::optional<std::int32_t> m_chosen;
    QString m_chdefault;
};

} // namespace Tarvik
