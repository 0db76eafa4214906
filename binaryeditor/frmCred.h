#pragma once

#include <QDialog>

// The credits window.
class frmCred : public QDialog
{
    Q_OBJECT
public:
    explicit frmCred(QWidget *parent = nullptr);
};
