#pragma once
// The numbered string table (text n in English, n + 1000 in Japanese), the
// language setting, and ApplyLanguage, which gives a window its texts from
// the numbers its controls carry (ControlProperties.h names them).
#include <optional>
#include <string>

#include <QString>

class QWidget;

namespace kivora {

// 0 English, 1 Japanese.
int LanguageSetting();
void SetLanguageSetting(int setting);
// The language of a first start: Japanese where the machine's code page
// can hold it (932), English elsewhere, whose code page would turn every
// Japanese text into "?".
int DefaultLanguageSetting();
// 1000 × the language setting.
int LanguageOffset();

// The text with exactly this number (the caller has added the offset);
// nullopt when the table has no such number.
std::optional<QString> LoadText(int number);
// Text n in the language of the run (number n + LanguageOffset()); "" when
// the table has no such number.
QString LanguageText(int number);
// The same text in the machine's code page, for files of the machine;
// "" and *found = false when there is no such number.
std::string LoadTextBytes(int number, bool* found = nullptr);

// Sets the window's caption and its controls' texts from the table at the
// given offset. Never fails: a step that cannot be done is passed over.
void ApplyLanguage(QWidget& window, int offset);

} // namespace kivora
