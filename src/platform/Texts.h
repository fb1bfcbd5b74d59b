#pragma once
// The numbered string table (text n in English, n + 1000 in Japanese), the
// language setting, and ApplyLanguage, which gives a window its texts from
// the numbers its controls carry.
//
// Numbers a window carries, as dynamic Qt properties:
//   "Tag"              QString on the window and on any control
//   "ToolTipNumber"    QString, the design-time tooltip number; the control's
//                      toolTip is set from it, so switching back and forth works
//   "HelpContextID"    int, on menu QActions: the item's text number
//   "TabTags", "TabToolTipNumbers"   QStringList on a tab widget or tab bar
//   "ColumnTags"       QStringList on a list view (tree or table widget): the
//                      column headers' numbers
//   "ControlKind"      QString overriding the kind inferred from the Qt class
//                      ("Label", "Menu", "TabStrip", "Toolbar", "ListView",
//                      "ListBox", anything else = the general rule)
#include <optional>
#include <string>

#include <QString>

class QWidget;

namespace kivora {

// 0 English, 1 Japanese.
int LanguageSetting();
void SetLanguageSetting(int setting);
// 1000 × the language setting.
int LanguageOffset();

// The text with exactly this number (the caller has added the offset);
// nullopt when the table has no such number.
std::optional<QString> LoadText(int number);
// The same text in the machine's code page, for files of the machine;
// "" and *found = false when there is no such number.
std::string LoadTextBytes(int number, bool* found = nullptr);

// Sets the window's caption and its controls' texts from the table at the
// given offset. Never fails: a step that cannot be done is passed over.
void ApplyLanguage(QWidget& window, int offset);

} // namespace kivora
