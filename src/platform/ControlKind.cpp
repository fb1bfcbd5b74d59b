/*
 * KindOf decides which language rule a control follows. A ControlKind property set on the control
 * always wins, and kindNamed maps its text to a kind. Without that property, the kind comes from
 * the control's Qt class, tested in a fixed order. A QAction counts as a Menu only when isMenuItem
 * finds it carries a submenu or is shown in a menu or menu bar.
 */
#include "platform/ControlKind.h"

#include "platform/ControlProperties.h"

#include <QAction>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolBar>
#include <QTreeWidget>
#include <QVariant>

namespace kivora {

namespace {

// The match is exact and case-sensitive, so "label" or any unknown name gives Other.
ControlKind kindNamed(const QString& name)
{
    if (name == QLatin1String("Label"))
        return ControlKind::Label;
    if (name == QLatin1String("Menu"))
        return ControlKind::Menu;
    if (name == QLatin1String("TabStrip"))
        return ControlKind::TabStrip;
    if (name == QLatin1String("Toolbar"))
        return ControlKind::Toolbar;
    if (name == QLatin1String("ListView"))
        return ControlKind::ListView;
    if (name == QLatin1String("ListBox"))
        return ControlKind::ListBox;
    return ControlKind::Other;
}

// A menu item is an action shown in a menu or menu bar, or the action that
// stands for a submenu.
bool isMenuItem(const QAction& action)
{
    if (action.menu())
        return true;
    for (const QObject* shownIn : action.associatedObjects()) {
        if (qobject_cast<const QMenu*>(shownIn) || qobject_cast<const QMenuBar*>(shownIn))
            return true;
    }
    return false;
}

} // namespace

ControlKind KindOf(const QObject& control)
{
    const QVariant declared = control.property(kControlKindProperty);
    // Once the property exists, its text alone decides the kind, even when that text gives Other.
    if (declared.isValid())
        return kindNamed(declared.toString());

    if (const auto* action = qobject_cast<const QAction*>(&control))
        return isMenuItem(*action) ? ControlKind::Menu : ControlKind::Other;
    if (qobject_cast<const QLabel*>(&control))
        return ControlKind::Label;
    // QListWidget is a ListBox, while the tree and table widgets below are ListViews.
    if (qobject_cast<const QListWidget*>(&control))
        return ControlKind::ListBox;
    if (qobject_cast<const QTabWidget*>(&control) || qobject_cast<const QTabBar*>(&control))
        return ControlKind::TabStrip;
    if (qobject_cast<const QToolBar*>(&control))
        return ControlKind::Toolbar;
    if (qobject_cast<const QTreeWidget*>(&control) || qobject_cast<const QTableWidget*>(&control))
        return ControlKind::ListView;
    return ControlKind::Other;
}

} // namespace kivora
