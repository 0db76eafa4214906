#pragma once

#include <QDialog>

namespace Tarvik {

// The credits window.
class frmCred : public QDialog
{
    Q_OBJECT
public:
    explicit frmCred(QWidget *parent = nullptr);
};

} // namespace Tarvik
