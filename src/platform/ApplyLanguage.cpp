// ApplyLanguage: gives a window and its controls their texts from the
// numbers they carry. Each step that cannot be done (no number, no text, a
// control without the property) leaves that one property as it was.
#include "platform/ControlCaption.h"
#include "platform/ControlProperties.h"
#include "platform/ControlKind.h"
#include "platform/TextNumbers.h"
#include "platform/Texts.h"

#include <QAction>
#include <QMenu>
#include <QStringList>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolBar>
#include <QTreeWidget>
#include <QVariant>
#include <QWidget>

namespace kivora {

namespace {

QString stringProperty(const QObject& object, const char* name) { return object.property(name).toString(); }

QString listEntry(const QStringList& list, int index) { return index < list.size() ? list[index] : QString(); }

// Leading and trailing blanks removed (blanks only, as the general rule has it).
QString trimBlanks(const QString& text)
{
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && text[first] == u' ')
        ++first;
    while (last > first && text[last - 1] == u' ')
        --last;
    return text.mid(first, last - first);
}

class LanguageWalk {
public:
    LanguageWalk(QWidget& window, int offset) : window_(window), offset_(offset), font_(window.font()) {}

    void run()
    {
        if (auto text = wholeNumberText(stringProperty(window_, kTagProperty)))
            window_.setWindowTitle(*text);
        walkChildren(window_);
    }

private:
    // Text for a number that must read as a whole 16-bit number.
    std::optional<QString> wholeNumberText(const QString& number) const
    {
        const auto base = ReadWholeNumber(number);
        return base ? textAt(*base) : std::nullopt;
    }

    std::optional<QString> textAt(double base) const
    {
        const auto index = TextIndex(base, offset_);
        return index ? LoadText(*index) : std::nullopt;
    }

    // Controls in the window's own order. Separate windows that the window
    // owns (dialogs) are not its controls; its menus are popups whose items
    // are.
    void walkChildren(QObject& parent)
    {
        // A copy: setting a text or a font must not disturb the iteration.
        const QObjectList children = parent.children();
        for (QObject* child : children) {
            if (auto* action = qobject_cast<QAction*>(child)) {
                applyByKind(*action, KindOf(*action));
            } else if (auto* menu = qobject_cast<QMenu*>(child)) {
                walkChildren(*menu);
            } else if (auto* widget = qobject_cast<QWidget*>(child); widget && !widget->isWindow()) {
                widget->setFont(font_);
                applyByKind(*widget, KindOf(*widget));
                walkChildren(*widget);
            }
        }
    }

    void applyByKind(QObject& control, ControlKind kind)
    {
        switch (kind) {
        case ControlKind::Label: applyLabel(control); break;
        case ControlKind::Menu: applyMenuItem(control); break;
        case ControlKind::TabStrip: applyTabStrip(control); break;
        case ControlKind::Toolbar: applyToolbar(control); break;
        case ControlKind::ListView: applyListView(control); break;
        case ControlKind::ListBox: break; // the font only
        case ControlKind::Other: applyGeneral(control); break;
        }
    }

    void applyLabel(QObject& control)
    {
        if (auto text = wholeNumberText(stringProperty(control, kTagProperty)))
            SetCaption(control, *text);
    }

    // A menu item carries its own text number as its help-context number;
    // a submenu's number may sit on the menu or on the action standing for it.
    void applyMenuItem(QObject& control)
    {
        QVariant number = control.property(kHelpContextIdProperty);
        auto* action = qobject_cast<QAction*>(&control);
        if (!number.isValid() && action && action->menu())
            number = action->menu()->property(kHelpContextIdProperty);
        if (!number.isValid() || (action && action->isSeparator()))
            return;
        bool ok = false;
        const int base = number.toInt(&ok);
        if (!ok)
            return;
        if (auto text = textAt(base))
            SetCaption(control, *text);
    }

    void applyTabStrip(QObject& control)
    {
        QTabBar* bar = qobject_cast<QTabBar*>(&control);
        auto* tabs = qobject_cast<QTabWidget*>(&control);
        if (tabs)
            bar = tabs->tabBar();
        if (!bar)
            return;
        const QStringList tags = control.property(kTabTagsProperty).toStringList();
        const QStringList tips = control.property(kTabToolTipNumbersProperty).toStringList();
        for (int i = 0; i < bar->count(); ++i) {
            if (auto text = wholeNumberText(listEntry(tags, i)))
                tabs ? tabs->setTabText(i, *text) : bar->setTabText(i, *text);
            if (auto tip = wholeNumberText(listEntry(tips, i)))
                tabs ? tabs->setTabToolTip(i, *tip) : bar->setTabToolTip(i, *tip);
        }
    }

    void applyToolbar(QObject& control)
    {
        auto* toolbar = qobject_cast<QToolBar*>(&control);
        if (!toolbar)
            return;
        for (QAction* button : toolbar->actions()) {
            if (auto tip = wholeNumberText(stringProperty(*button, kToolTipNumberProperty)))
                button->setToolTip(*tip);
        }
    }

    void applyListView(QObject& control)
    {
        const QStringList tags = control.property(kColumnTagsProperty).toStringList();
        if (auto* tree = qobject_cast<QTreeWidget*>(&control)) {
            for (int column = 0; column < tree->columnCount(); ++column) {
                if (auto text = wholeNumberText(listEntry(tags, column)))
                    tree->headerItem()->setText(column, *text);
            }
        } else if (auto* table = qobject_cast<QTableWidget*>(&control)) {
            for (int column = 0; column < table->columnCount(); ++column) {
                auto text = wholeNumberText(listEntry(tags, column));
                if (!text)
                    continue;
                if (!table->horizontalHeaderItem(column))
                    table->setHorizontalHeaderItem(column, new QTableWidgetItem);
                table->horizontalHeaderItem(column)->setText(*text);
            }
        }
    }

    // Buttons, check boxes, frames, text boxes and the rest: the Val number
    // of the Tag gives the caption and that of the tooltip number the
    // tooltip, both trimmed; 0 or less leaves them.
    void applyGeneral(QObject& control)
    {
        const double tag = ValNumber(stringProperty(control, kTagProperty));
        if (tag > 0) {
            if (auto text = textAt(tag))
                SetCaption(control, trimBlanks(*text));
        }
        const double tip = ValNumber(stringProperty(control, kToolTipNumberProperty));
        if (tip > 0) {
            if (auto text = textAt(tip))
                setToolTip(control, trimBlanks(*text));
        }
    }

    static void setToolTip(QObject& control, const QString& tip)
    {
        if (auto* widget = qobject_cast<QWidget*>(&control))
            widget->setToolTip(tip);
        else if (auto* action = qobject_cast<QAction*>(&control))
            action->setToolTip(tip);
    }

    QWidget& window_;
    const int offset_;
    const QFont font_;
};

} // namespace

void ApplyLanguage(QWidget& window, int offset) { LanguageWalk(window, offset).run(); }

} // namespace kivora
