#pragma once
// The numbers a window and its controls carry for the language switch
// (ApplyLanguage, Texts.h), as dynamic Qt properties, by these names:
//   kTagProperty              QString on the window and on any control
//   kToolTipNumberProperty    QString, the design-time tooltip number; the
//                             control's toolTip is set from it, so switching
//                             back and forth works
//   kHelpContextIdProperty    int, on menus and menu QActions: the item's
//                             text number
//   kTabTagsProperty, kTabToolTipNumbersProperty
//                             QStringList on a tab widget or tab bar
//   kColumnTagsProperty       QStringList on a list view (tree or table
//                             widget): the column headers' numbers
//   kControlKindProperty      QString overriding the kind inferred from the
//                             Qt class ("Label", "Menu", "TabStrip",
//                             "Toolbar", "ListView", "ListBox", anything
//                             else = the general rule)
namespace kivora {

inline constexpr char kTagProperty[] = "Tag";
inline constexpr char kToolTipNumberProperty[] = "ToolTipNumber";
inline constexpr char kHelpContextIdProperty[] = "HelpContextID";
inline constexpr char kTabTagsProperty[] = "TabTags";
inline constexpr char kTabToolTipNumbersProperty[] = "TabToolTipNumbers";
inline constexpr char kColumnTagsProperty[] = "ColumnTags";
inline constexpr char kControlKindProperty[] = "ControlKind";

} // namespace kivora
