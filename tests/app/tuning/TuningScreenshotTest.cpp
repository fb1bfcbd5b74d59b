// Pictures of the tuning window's tabs, the information window, the
// private-file list and the file dialogs, on Windows 98 in both languages
// and on NT, for looking at by eye. Written only when asked for with
// KIVORA_SCREENSHOTS=1, to tests/app/screenshots/ (not kept in git).
#include "dialogs/MachineFileDialog.h"
#include "dialogs/frmFileselect.h"
#include "dialogs/inform.h"
#include "platform/Module_ini.h"
#include "platform/Texts.h"
#include "tuning/tunix.h"
#include "winsim/TestMachine.h"

#include <QListWidget>
#include <QPixmap>
#include <QTabWidget>

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>

namespace kivora {
namespace {

class ToolScreenshotTest : public ::testing::Test {
protected:
    // The folder is two levels up from this file, plus "screenshots": for
    // tests/app/tuning/TuningScreenshotTest.cpp that is tests/app/screenshots.
    std::filesystem::path folder = std::filesystem::path(__FILE__).parent_path().parent_path() / "screenshots";
    void SetUp() override
    {
        // Only whether the variable exists is checked, not its value, so any value writes the
        // pictures.
        if (!std::getenv("KIVORA_SCREENSHOTS"))
            GTEST_SKIP() << "set KIVORA_SCREENSHOTS=1 to write the pictures";
        std::filesystem::create_directories(folder);
    }
    // The language setting outlives the test machine, so it is put back to 0 (the value the cases
    // pair with "en") so that a Japanese case does not carry over into later tests.
    void TearDown() override { SetLanguageSetting(0); }
    void save(QWidget& widget, const std::string& name)
    {
        widget.show();
        const QPixmap picture = widget.grab();
        // ASSERT_* inside a helper ends only this helper, not the test, so a failed picture does
        // not stop the remaining ones.
        ASSERT_FALSE(picture.isNull());
        ASSERT_TRUE(picture.save(QString::fromStdString((folder / (name + ".png")).string())));
    }
    // The main window's font, which the windows take from their owner.
    void ownerLikeTheMainWindow(QWidget& owner)
    {
        QFont font;
        // The first of these families that is installed is used, so the pictures come out alike on
        // hosts with different fonts.
        font.setFamilies({QStringLiteral("MS UI Gothic"), QStringLiteral("IPAPGothic"), QStringLiteral("DejaVu Sans")});
        font.setPointSizeF(9);
        owner.setFont(font);
        owner.setWindowTitle(QStringLiteral("Kivora ver3"));
    }
};

TEST_F(ToolScreenshotTest, WindowsOnEachMachine)
{
    struct Case {
        const char* os;
        const char* language;
        int setting;
    };
    // Each case pairs a machine with the language setting it is shown in: 1 with "ja", 0 with
    // "en"; the suffix then reads, for example, "-win98-ja", giving files such as
    // "tunix-tab0-win98-ja.png".
    for (const Case& c : {Case{"win98", "ja", 1}, Case{"win98", "en", 0}, Case{"nt4", "en", 0}, Case{"nt4", "ja", 1}}) {
        winsim::testing::TestMachine machine(c.os, c.language);
        // Set after the machine exists, as in the fixture, so the settings written below go to
        // this machine's C: drive.
        SetCurrentIniFile("C:\\KIVORA\\Kivora.ini");
        SetLanguageSetting(c.setting);
        // The count must agree with the numbered keys 0 and 1 that follow, which frmFileselect
        // lists.
        WriteIni("prvfiles", "count", "2");
        WriteIni("prvfiles", "0", "C:\\AUTOEXEC.BAT");
        WriteIni("prvfiles", "1", "C:\\MYDOCU~1\\GONE.DAT");
        const std::string suffix = std::string("-") + c.os + "-" + c.language;
        QWidget owner;
        ownerLikeTheMainWindow(owner);

        TunixLinks links;
        // A no-op about link is enough to enable that button, which stays greyed when the link is
        // empty.
        links.about = [] {};
        tunix tuning(&owner, "C:\\KIVORA", links);
        for (int tab = 0; tab < 5; ++tab) {
            tuning.TabStrip1->setCurrentIndex(tab);
            save(tuning, "tunix-tab" + std::to_string(tab) + suffix);
        }
        inform information(&owner);
        save(information, "inform" + suffix);
        frmFileselect list(&owner);
        save(list, "frmFileselect" + suffix);
        list.hide();

        FileDialogRequest request;
        // The filter alternates caption and pattern, separated by bars.
        request.filter = QStringLiteral("*.dat |*.dat| *.ini |*.ini| *.* |*.*");
        request.initialFolder = c.os == std::string("nt4") ? "C:\\WINNT" : "C:\\WINDOWS";
        request.multiSelect = true;
        MachineFileDialog open(&owner, MachineFileDialog::Mode::Open, request);
        // Selects the last two entries to show multiple selection; this expects the start folder
        // to list at least two entries.
        open.entries->item(open.entries->count() - 1)->setSelected(true);
        open.entries->item(open.entries->count() - 2)->setSelected(true);
        save(open, "open-file" + suffix);
        request.filter = QStringLiteral("*.reg|*.reg");
        request.fileName = "snapshot.reg";
        MachineFileDialog saveAs(&owner, MachineFileDialog::Mode::Save, request);
        save(saveAs, "save-file" + suffix);
    }
}

} // namespace
} // namespace kivora
