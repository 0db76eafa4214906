#pragma once

#include <QDialog>

class ListView;

namespace Dalvex {

// "Document Properties": a two-column list of facts about the active
// document that its caller fills in before showing it.
class frmProperties : public QDialog
{
    Q_OBJECT
public:
    // The loaded instance, loaded when first used.
    static frmProperties *instance();

    ListView *lstMain() const { return m_list; }
    // Centres the dialog over the owner window (negative offsets allowed).
    void centreOver(const QWidget *owner);

private:
    explicit frmProperties(QWidget *parent = nullptr);
    ListView *m_list;
};

} // namespace Dalvex
