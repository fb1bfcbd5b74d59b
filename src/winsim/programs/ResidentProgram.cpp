// Programs that open their window and stay until they are ended (the
// system editor, the about program, the registry editor without a file
// ...), and what all built-in programs share: their window titles and the
// splitting of their parameters.
#include "winsim/programs/BuiltinPrograms.h"

#include "winsim/machine/Machine.h"
#include "winsim/text/CodePage.h"

#include <map>

namespace winsim {

std::string mainWindowTitle(const std::string& kind, bool japanese, int codePage)
{
    struct Titles {
        const char* japanese; // UTF-8
        const char* english;
    };
    static const std::map<std::string, Titles> titles = {
        {"regedit", {"ﾚｼﾞｽﾄﾘ ｴﾃﾞｨﾀ", "Registry Editor"}},
        {"rdisk", {"修復ディスク ユーティリティ", "Repair Disk Utility"}},
        {"sysedit", {"System Configuration Editor", "System Configuration Editor"}},
        {"sfc", {"システム ファイル チェッカー", "System File Checker"}},
        {"scanreg", {"レジストリ チェッカー", "Registry Checker"}},
        {"command", {"MS-DOS プロンプト", "MS-DOS Prompt"}},
        {"about", {"バージョン情報", "About"}},
    };
    auto it = titles.find(kind);
    if (it == titles.end())
        return kind;
    return japanese ? text::fromUtf8(it->second.japanese, codePage) : it->second.english;
}

std::vector<std::string> splitParameters(const std::string& parameters)
{
    std::vector<std::string> words;
    std::string word;
    bool quoted = false, inWord = false;
    for (char c : parameters) {
        if (c == '"') {
            quoted = !quoted;
            inWord = true;
        } else if ((c == ' ' || c == '\t') && !quoted) {
            if (inWord)
                words.push_back(word);
            word.clear();
            inWord = false;
        } else {
            word += c;
            inWord = true;
        }
    }
    if (inWord)
        words.push_back(word);
    return words;
}

int runResidentProgram(TaskSession& session)
{
    const auto& self = session.self();
    session.openWindow(mainWindowTitle(self.kind, session.japanese(), session.machine().codePage()), self.parameters);
    // Keys typed to it change nothing; it stays until it is ended.
    while (!session.endRequested())
        session.nextKey(std::chrono::seconds(60));
    return static_cast<int>(kEndedFromOutside);
}

} // namespace winsim
