// Pictures of the Netscape and Outlook Express windows, each with its backup
// and its restore card in front, on a Japanese and an English machine, for
// looking at by eye. Written only when asked for with KIVORA_SCREENSHOTS:
// "1" writes to tests/app/screenshots/ (not kept in git), any other value
// names the folder.
#include "app/dialogs/DialogAnswers.h"
#include "app/mailbackup/MailMachine.h"
#include "mailbackup/nsbk.h"
#include "mailbackup/olbk.h"

#include <QTest>

#include <filesystem>

namespace kivora {
namespace {

TEST(MailScreenshots, BothWindowsBothCardsBothLanguages)
{
    const char* asked = std::getenv("KIVORA_SCREENSHOTS");
    if (!asked)
        GTEST_SKIP() << "set KIVORA_SCREENSHOTS=1 (or a folder) to write the pictures";
    const auto folder =
        std::string(asked) == "1"
            ? std::filesystem::absolute(std::filesystem::path(__FILE__)).parent_path().parent_path() / "screenshots"
            : std::filesystem::path(asked);
    std::filesystem::create_directories(folder);
    auto save = [&](mailbackup::MailWindow& window, const std::string& name) {
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        for (bool restoreSide : {false, true}) {
            restoreSide ? window.showRestoreSide() : window.showBackupSide();
            QCoreApplication::processEvents();
            const std::string file = name + (restoreSide ? "-restore" : "-backup") + ".png";
            ASSERT_TRUE(window.grab().save(QString::fromStdString((folder / file).string())));
        }
    };
    for (const char* language : {"ja", "en"}) {
        testing::MailMachine mail({"netscape", "oe5"}, "win98", language);
        testing::ScriptedDialogs dialogs;
        nsbk netscape(nullptr, "C:\\KIVORA", "3.3.9");
        save(netscape, std::string("nsbk-") + language);
        olbk outlook(nullptr);
        save(outlook, std::string("olbk-") + language);
    }
}

} // namespace
} // namespace kivora
