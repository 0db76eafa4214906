#pragma once

#include <QWidget>

namespace Tarvik {

// The start-up window shown while the editor starts without a file.
class frmSplash : public QWidget
{
    Q_OBJECT
public:
    explicit frmSplash(QWidget *parent = nullptr);
};

} // namespace Tarvik
