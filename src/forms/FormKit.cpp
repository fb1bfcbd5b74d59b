/*
 * Implements the non-template helpers of the form kit. They convert twips rectangles to pixels,
 * name control-array elements, create labels, and attach language-switch numbers as dynamic
 * properties. They also size windows and build menus and menu items, each parented to its bar or
 * menu so that Qt deletes it with its owner.
 */
#include "forms/FormKit.h"

#include "platform/ControlProperties.h"
#include "platform/Twips.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>

namespace kivora::forms {

QRect ToPixels(const Twips& at) { return TwipsRect(at.left, at.top, at.width, at.height); }

// For example, ArrayName(u"Label1", 2) gives "Label1(2)".
QString ArrayName(QStringView name, int index) { return name.toString() + u'(' + QString::number(index) + u')'; }

QLabel* AddLabel(QWidget* parent, QStringView name, const QString& text, const Twips& at, Qt::Alignment alignment)
{
    auto* label = Add<QLabel>(parent, name, at, text);
    label->setAlignment(alignment);
    label->setAttribute(Qt::WA_TranslucentBackground);
    return label;
}

void SetNumbers(QObject* control, const char* tag, const char* toolTipNumber)
{
    // A null pointer leaves its property untouched, so a later call can set one number without
    // clearing the other.
    if (tag)
        control->setProperty(kTagProperty, QString::fromLatin1(tag));
    if (toolTipNumber)
        control->setProperty(kToolTipNumberProperty, QString::fromLatin1(toolTipNumber));
}

void SetClientSize(QWidget& window, int widthTwips, int heightTwips)
{
    window.resize(TwipsSize(widthTwips, heightTwips));
}

QMenu* AddMenu(QMenuBar* bar, QStringView name, const QString& caption, int number)
{
    auto* menu = new QMenu(caption, bar);
    menu->setObjectName(name.toString());
    menu->setProperty(kHelpContextIdProperty, number);
    // The bar shows the action rather than the menu, so both carry the help number.
    menu->menuAction()->setObjectName(name.toString() + QStringLiteral("Title"));
    menu->menuAction()->setProperty(kHelpContextIdProperty, number);
    bar->addMenu(menu);
    return menu;
}

QMenu* AddPopupMenu(QWidget* owner, QStringView name, const QString& caption)
{
    auto* menu = new QMenu(caption, owner);
    menu->setObjectName(name.toString());
    return menu;
}

QAction* AddMenuItem(QMenu* menu, QStringView name, const QString& caption, int number)
{
    auto* item = new QAction(caption, menu);
    item->setObjectName(name.toString());
    // 0 means no number: the property is not set at all.
    if (number)
        item->setProperty(kHelpContextIdProperty, number);
    menu->addAction(item);
    return item;
}

} // namespace kivora::forms
