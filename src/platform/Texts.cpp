/*
 * Looks texts up in a number-keyed map that is built once from StringTableRows, with each Japanese
 * text stored at its number plus kJapaneseOffset. A process-wide language setting decides the
 * offset that LanguageText adds, while LoadText and LoadTextBytes take the exact number.
 */
#include "platform/Texts.h"

#include "platform/AppInfo.h"
#include "platform/QtText.h"
#include "platform/StringTable.h"

#include <unordered_map>

namespace kivora {

namespace {

// Starts at 0 (English) until SetLanguageSetting is called; nothing here stores it.
int languageSetting = 0;

// Every text by its full number: English rows at n, Japanese at n + 1000.
const std::unordered_map<int, const char*>& textsByNumber()
{
    // Built on first use. emplace keeps the first entry for a number, so a later row with the same
    // number is ignored. A row without Japanese leaves n + offset absent, and LanguageText then
    // returns "".
    static const std::unordered_map<int, const char*> texts = [] {
        std::unordered_map<int, const char*> map;
        for (const StringTableRow& row : StringTableRows()) {
            map.emplace(row.number, row.english);
            if (row.japanese)
                map.emplace(row.number + kJapaneseOffset, row.japanese);
        }
        return map;
    }();
    return texts;
}

const char* findText(int number)
{
    const auto& texts = textsByNumber();
    const auto it = texts.find(number);
    return it == texts.end() ? nullptr : it->second;
}

} // namespace

int LanguageSetting() { return languageSetting; }

void SetLanguageSetting(int setting) { languageSetting = setting; }

int DefaultLanguageSetting() { return AppCodePage() == 932 ? 1 : 0; }

int LanguageOffset() { return kJapaneseOffset * languageSetting; }

std::optional<QString> LoadText(int number)
{
    if (const char* text = findText(number))
        return QString::fromUtf8(text);
    return std::nullopt;
}

QString LanguageText(int number) { return LoadText(number + LanguageOffset()).value_or(QString()); }

std::string LoadTextBytes(int number, bool* found)
{
    const char* text = findText(number);
    if (found)
        *found = text != nullptr;
    return text ? FromQt(QString::fromUtf8(text)) : std::string();
}

} // namespace kivora
