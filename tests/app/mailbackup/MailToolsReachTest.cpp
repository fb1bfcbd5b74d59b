// The mail windows as a user reaches them: the option buttons "Netscape
// backup" and "OutlookEx backup" of the main window (view More), and the
// same on the tuning window's tab "Other OP"; each opener steps aside while
// the window is open. A machine without a mail store keeps the program.
#include "app/core/MainWindowFixture.h"
#include "app/dialogs/DialogAnswers.h"
#include "mailbackup/nsbk.h"
#include "mailbackup/olbk.h"
#include "platform/QtText.h"
#include "tuning/tunix.h"
#include "winsim/machine/MailPrograms.h"

#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>

namespace kivora {
namespace {

class MailToolsReachTest : public testing::MainWindowFixture {
protected:
    void install(const std::vector<std::string>& programs)
    {
        std::string error;
        ASSERT_TRUE(winsim::MailPrograms::add(machine("win98", "en").folder(), programs, &error)) << error;
    }
};

TEST_F(MailToolsReachTest, OptionButtonsAndTheOtherTabOpenBothWindows)
{
    install({"netscape", "oe5"});
    kivoraMain& w = load();
    w.mr_Click();
    QStringList opened;
    QWidget* expectedOwner = &w;
    auto close = [&](QWidget* window, QPushButton* end) {
        opened << window->objectName();
        EXPECT_EQ(window->parentWidget(), expectedOwner);
        EXPECT_FALSE(expectedOwner->isVisible()) << "the opener steps aside";
        end->click();
    };
    testing::WindowAnswerer netscape(QStringLiteral("nsbk"), [&](QWidget* window) {
        auto* ns = static_cast<nsbk*>(window);
        EXPECT_EQ(ns->bkdir->text(), ToQt(w.backupRoot()) + QStringLiteral("\\WBbackup"));
        close(window, ns->cmdEND);
    });
    testing::WindowAnswerer outlook(QStringLiteral("olbk"),
                                    [&](QWidget* window) { close(window, static_cast<olbk*>(window)->cmdEND); });
    for (int i : {6, 7}) {
        ASSERT_TRUE(w.cmdOP[i]->isEnabled());
        w.cmdOP[i]->click();
        EXPECT_TRUE(w.isVisible());
    }
    testing::WindowAnswerer tuning(QStringLiteral("tunix"), [&](QWidget* window) {
        auto* t = static_cast<tunix*>(window);
        expectedOwner = t;
        t->TabStrip1->setCurrentIndex(4);
        t->OtherOP[3]->click();
        t->OtherOP[4]->click();
        // The tuning window comes back once its tools have closed; then CLOSE.
        auto* closer = new QTimer(t);
        QObject::connect(closer, &QTimer::timeout, t, [t] {
            if (t->isVisible())
                t->Command2->click();
        });
        closer->start(20);
    });
    w.OP->trigger();
    EXPECT_EQ(opened, (QStringList{QStringLiteral("nsbk"), QStringLiteral("olbk"), QStringLiteral("nsbk"),
                                   QStringLiteral("olbk")}));
}

TEST_F(MailToolsReachTest, WithoutAMailStoreTheProgramAndItsSettingsStay)
{
    machine("win98", "en");
    testing::ScriptedDialogs dialogs;
    kivoraMain& w = load();
    w.mr_Click();
    w.cmdOP[7]->click();
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_TRUE(dialogs.messages[0].startsWith(QStringLiteral("BETA TEST ERROR 1")));
    EXPECT_FALSE(ended_);
    EXPECT_TRUE(w.isVisible());
}

} // namespace
} // namespace kivora
