/*
 * Sets the visible caption of an action, button, label, group box or menu, whichever cast succeeds
 * first. Any other object is left unchanged and false is returned.
 */
#include "platform/ControlCaption.h"

#include <QAbstractButton>
#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>

namespace kivora {

bool SetCaption(QObject& control, const QString& caption)
{
    if (auto* action = qobject_cast<QAction*>(&control)) {
        action->setText(caption);
        return true;
    }
    // QAbstractButton covers push, check and radio buttons alike.
    if (auto* button = qobject_cast<QAbstractButton*>(&control)) {
        button->setText(caption);
        return true;
    }
    if (auto* label = qobject_cast<QLabel*>(&control)) {
        label->setText(caption);
        return true;
    }
    if (auto* frame = qobject_cast<QGroupBox*>(&control)) {
        frame->setTitle(caption);
        return true;
    }
    if (auto* menu = qobject_cast<QMenu*>(&control)) {
        menu->setTitle(caption);
        return true;
    }
    return false;
}

} // namespace kivora
