#pragma once
// The form kit: a window declares its controls as they were designed, each
// with its parent, the name the program and its tests know it by, and its
// place in twips. Control arrays name their elements "Name(i)"; menus and
// menu items carry their text numbers; captioned controls can be given as a
// table of rows. Every twips value becomes pixels through the one
// conversion of platform/Twips.h (rounded, at the machine's twips per pixel).
//
//     forms::SetClientSize(*this, 3015, 1155);
//     Label2 = forms::AddLabel(this, u"Label2", u"...", {0, 120, 3015, 375}, Qt::AlignCenter);
//     Command1 = forms::Add<QPushButton>(this, u"Command1", {960, 600, 1095, 375}, u"O K"_s);
//     forms::AddRows<QCheckBox>(page, {
//         {AutoClose, "AutoClose", {240, 180, 2655, 300}, "AutoClose", "400", "400"},
//         {Autorun, "Autorun", {240, 900, 2655, 300}, "AutoRun", "402", "402"},
//     });
//     dumy = forms::AddPopupMenu(this, u"dumy", u"dumy"_s);
//     opn = forms::AddMenuItem(dumy, u"opn", u"Open"_s);
#include <QRect>
#include <QString>
#include <QStringView>

#include <initializer_list>
#include <utility>

class QAction;
class QLabel;
class QMenu;
class QMenuBar;
class QObject;
class QWidget;

namespace kivora::forms {

// A designed rectangle in twips.
struct Twips {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

// The rectangle in pixels.
QRect ToPixels(const Twips& at);

// The name of element `index` of a control array: "Fselect(3)".
QString ArrayName(QStringView name, int index);

// Names a control and puts it at its designed place.
template <typename Control>
Control* Place(Control* control, QStringView name, const Twips& at)
{
    control->setObjectName(name.toString());
    control->setGeometry(ToPixels(at));
    return control;
}

// Creates a control of type Control as a child of `parent` (its
// constructor takes `args` and then the parent), named and placed.
template <typename Control, typename... Args>
Control* Add(QWidget* parent, QStringView name, const Twips& at, Args&&... args)
{
    return Place(new Control(std::forward<Args>(args)..., parent), name, at);
}

// A label with a fixed text, transparent over what lies below it.
QLabel* AddLabel(QWidget* parent, QStringView name, const QString& text, const Twips& at,
                 Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter);

// The numbers the language switch reads (ControlProperties.h); a null
// toolTipNumber leaves the tooltip number unset.
void SetNumbers(QObject* control, const char* tag, const char* toolTipNumber = nullptr);

// One captioned control (button, check box, option button, label, frame)
// of a window's table of controls. Texts are UTF-8.
template <typename Control>
struct Row {
    Control*& control; // the window's member that gets the control
    const char* name;
    Twips at;
    const char* caption = "";
    const char* tag = nullptr; // numbers for the language switch; null: none
    const char* toolTipNumber = nullptr;
};

template <typename Control>
void AddRows(QWidget* parent, std::initializer_list<Row<Control>> rows)
{
    for (const Row<Control>& row : rows) {
        row.control = Add<Control>(parent, QString::fromUtf8(row.name), row.at, QString::fromUtf8(row.caption));
        if (row.tag || row.toolTipNumber)
            SetNumbers(row.control, row.tag, row.toolTipNumber);
    }
}

// A window's client area of the designed size.
void SetClientSize(QWidget& window, int widthTwips, int heightTwips);

// A menu of a window's menu bar, with its text number on the menu and on the
// action standing for it in the bar (named name + "Title").
QMenu* AddMenu(QMenuBar* bar, QStringView name, const QString& caption, int number);
// A menu that belongs to no menu bar: a window's hidden menu, shown as a
// pop-up.
QMenu* AddPopupMenu(QWidget* owner, QStringView name, const QString& caption);
// An item of a menu, with its text number (0: none).
QAction* AddMenuItem(QMenu* menu, QStringView name, const QString& caption, int number = 0);

} // namespace kivora::forms
