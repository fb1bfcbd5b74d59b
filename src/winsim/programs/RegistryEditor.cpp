// The registry editor as a task:
//
//   regedit.exe /E FILE [KEY]   writes the export of KEY and everything below
//                               it (without KEY: the whole registry) to FILE
//   regedit.exe /s FILE...      imports the files without asking
//   regedit.exe FILE...         asks, for each file, whether to import it; then
//                               says how the import went
//   regedit.exe                 the editor's window, until it is ended
//
// The question and the answer that follows it are windows titled like the
// editor ("ﾚｼﾞｽﾄﾘ ｴﾃﾞｨﾀ" on a Japanese machine, "Registry Editor" on an
// English one). "y" (or Enter) imports, "n" (or Escape) does not. The answer
// window closes at any key, or by itself after a moment, so a
// caller that answers once and a caller that answers twice both leave the
// import done and the editor ended.
//
// Exit codes: 0 everything done, 1 an import was declined, 2 a file or key
// could not be read or written, or the command line was not understood.
#include "winsim/programs/BuiltinPrograms.h"

#include "winsim/machine/Machine.h"
#include "winsim/registry/RegText.h"
#include "winsim/registry/Registry.h"
#include "winsim/text/CodePage.h"

namespace winsim {
namespace {

constexpr int kDone = 0;
constexpr int kDeclined = 1;
constexpr int kFailed = 2;

// How long the answer window waits for its key before it closes by itself.
constexpr std::chrono::milliseconds kAnswerShown{2000};
// A question waits for its answer until the task is ended; it looks for
// keys in these slices.
constexpr std::chrono::milliseconds kQuestionSlice{60000};

class RegistryEditor {
public:
    explicit RegistryEditor(TaskSession& session)
        : session_(session), machine_(session.machine()), cp_(machine_.codePage()),
          title_(mainWindowTitle("regedit", session.japanese(), cp_))
    {
    }

    int run()
    {
        auto words = splitParameters(session_.self().parameters);
        bool silent = false;
        std::vector<std::string> files;
        for (std::size_t i = 0; i < words.size(); ++i) {
            const std::string& w = words[i];
            if (w.size() < 2 || (w[0] != '/' && w[0] != '-')) {
                files.push_back(w);
                continue;
            }
            const char option = static_cast<char>(w[1] & ~0x20); // upper case
            if (option == 'E' && w.size() == 2) {
                if (i + 1 >= words.size())
                    return fail("/E needs a file name");
                std::string key;
                for (std::size_t k = i + 2; k < words.size(); ++k)
                    key += (key.empty() ? "" : " ") + words[k];
                return exportKey(words[i + 1], key);
            }
            if (option == 'S' && w.size() == 2)
                silent = true;
            else if ((option == 'L' || option == 'R') && w.size() > 2 && w[2] == ':')
                continue; // where Windows 95/98 keep their hives: the machine knows
            else
                return fail("unknown switch " + text::toUtf8(w, cp_));
        }
        if (files.empty())
            return runResidentProgram(session_);
        int result = kDone;
        for (const auto& file : files) {
            const int one = silent ? importFile(file).first : askAndImport(file);
            result = std::max(result, one);
            if (session_.endRequested())
                return kEndedFromOutside;
        }
        return result;
    }

private:
    int fail(const std::string& why)
    {
        log("failed: " + why);
        return kFailed;
    }

    void log(const std::string& what) const
    {
        machine_.record("tasks.log", "regedit " + text::toUtf8(session_.self().parameters, cp_) + ": " + what);
    }

    static bool isFullPath(const std::string& path) { return path.size() >= 3 && path[1] == ':' && path[2] == '\\'; }

    std::string exportText(const std::string& key, long& status)
    {
        std::string text;
        if (!key.empty()) {
            status = machine_.registry().exportKey(key, &text);
            return text;
        }
        // The whole registry is what its two real roots hold.
        status = machine_.registry().exportKey("HKEY_LOCAL_MACHINE", &text);
        std::string users;
        if (status == ERROR_SUCCESS)
            status = machine_.registry().exportKey("HKEY_USERS", &users);
        return text + users.substr(std::min(users.size(), reg::regTextHeader().size()));
    }

    int exportKey(const std::string& file, const std::string& key)
    {
        if (!isFullPath(file))
            return fail("the export file must be a full path");
        long status = ERROR_SUCCESS;
        const std::string text = exportText(key, status);
        if (status != ERROR_SUCCESS)
            return fail("cannot read the key (error " + std::to_string(status) + ")");
        if (const WinError error = machine_.files().writeFile(file, text); error != ERROR_SUCCESS)
            return fail("cannot write the file (error " + std::to_string(error) + ")");
        log("exported");
        return kDone;
    }

    // The import's result and, when it failed, why.
    std::pair<int, std::string> importFile(const std::string& file)
    {
        if (!isFullPath(file))
            return {fail("not a full path"), "the file name is not a full path"};
        auto content = machine_.files().readFile(file);
        if (!content)
            return {fail("cannot read the file"), "the file cannot be read"};
        std::string problem;
        const long status = machine_.registry().importText(*content, &problem);
        if (status != ERROR_SUCCESS) {
            fail("cannot import: " + text::toUtf8(problem, cp_));
            return {kFailed, problem.empty() ? "error " + std::to_string(status) : problem};
        }
        log("imported " + text::toUtf8(file, cp_));
        return {kDone, {}};
    }

    std::string words(const char* japanese, const char* english) const
    {
        return session_.japanese() ? text::fromUtf8(japanese, cp_) : std::string(english);
    }

    // y / Enter: yes; n / Escape: no; nullopt: the task is to end.
    std::optional<bool> answer()
    {
        for (;;) {
            auto key = session_.nextKey(kQuestionSlice);
            if (!key) {
                if (session_.endRequested())
                    return std::nullopt;
                continue;
            }
            if (*key == "y" || *key == "Y" || *key == "\r")
                return true;
            if (*key == "n" || *key == "N" || *key == "\x1b")
                return false;
        }
    }

    int askAndImport(const std::string& file)
    {
        const WindowHandle question =
            session_.openWindow(title_, words("", "Are you sure you want to add the information in ") + file +
                                            words(" の情報をレジストリに追加しますか?", " to the registry?"));
        const auto yes = answer();
        if (!yes || !*yes) {
            session_.closeWindow(question);
            if (yes)
                log("declined");
            return yes ? kDeclined : kEndedFromOutside;
        }
        const auto [result, problem] = importFile(file);
        const std::string said =
            result == kDone ? words("", "Information in ") + file +
                                  words(" の情報は正しくレジストリに入力されました。",
                                        " has been successfully entered into the registry.")
                            : words("", "Cannot import ") + file + words(" をインポートできません: ", ": ") + problem;
        // The answer opens before the question closes, so the editor never
        // stands without a window of that title in between.
        const WindowHandle told = session_.openWindow(title_, said);
        session_.closeWindow(question);
        session_.nextKey(kAnswerShown); // any key, or the time, closes it
        session_.closeWindow(told);
        return result;
    }

    TaskSession& session_;
    Machine& machine_;
    int cp_;
    std::string title_;
};

} // namespace

int runRegistryEditor(TaskSession& session) { return RegistryEditor(session).run(); }

} // namespace winsim
