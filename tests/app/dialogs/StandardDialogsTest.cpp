// The real standard dialogs behind the service: what each answer of the
// message box returns, and the file dialogs' answers when a user picks or
// cancels.
#include "app/dialogs/DialogAnswers.h"
#include "dialogs/MachineFileDialog.h"
#include "dialogs/StandardDialogs.h"
#include "winsim/TestMachine.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

#include <gtest/gtest.h>

namespace kivora {
namespace {

using Paths = std::vector<std::string>;

// Each case shows one message box with a button set, answers it with a button or with Esc, and
// checks both the returned id and the text the box showed.
TEST(StandardDialogsTest, MessageBoxAnswers)
{
    struct Case {
        int buttons;
        QMessageBox::StandardButton pressed; // NoButton: closed with Esc
        int answer;
    };
    // Every button of each set is pressed once. MB_YESNO has no Cancel, so closing it with Esc is
    // expected to answer IDNO.
    const Case cases[] = {
        {MB_OK, QMessageBox::Ok, IDOK},
        {MB_OKCANCEL, QMessageBox::Ok, IDOK},
        {MB_OKCANCEL, QMessageBox::Cancel, IDCANCEL},
        {MB_YESNO, QMessageBox::Yes, IDYES},
        {MB_YESNO, QMessageBox::No, IDNO},
        {MB_YESNO, QMessageBox::NoButton, IDNO}, // Esc is the safe answer
    };
    for (const Case& c : cases) {
        QString shownText;
        // A new answerer is made for each case and goes out of scope at the end of the iteration.
        // It runs the lambda on the window named "MessageBox".
        testing::WindowAnswerer answerer(QStringLiteral("MessageBox"), [&](QWidget* window) {
            auto* box = static_cast<QMessageBox*>(window);
            shownText = box->text();
            if (c.pressed == QMessageBox::NoButton) {
                // NoButton names no button to click, so the box is closed with an Escape key event
                // instead.
                QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
                QApplication::sendEvent(box, &escape);
            } else {
                box->button(c.pressed)->click();
            }
        });
        // The text is passed with CRLF breaks and expected back with plain LF breaks. The streamed
        // button set and pressed button identify the failing case.
        EXPECT_EQ(Dialogs().MessageBox(nullptr, QStringLiteral("one\r\ntwo"), QStringLiteral("T"), c.buttons), c.answer)
            << c.buttons << " " << c.pressed;
        EXPECT_EQ(shownText, QStringLiteral("one\ntwo"));
    }
}

TEST(StandardDialogsTest, FileDialogsAnswerWhatTheUserChose)
{
    winsim::testing::TestMachine machine("win98", "en");
    FileDialogRequest request;
    request.initialFolder = "C:\\WINDOWS";
    request.multiSelect = true;
    // Builds an answer for the file dialog. An empty string cancels with reject; any other text is
    // typed into the file name box and confirmed with OK.
    auto typeAndPress = [](const QString& typed) {
        return [typed](QWidget* window) {
            auto* dialog = static_cast<MachineFileDialog*>(window);
            if (typed.isEmpty()) {
                dialog->reject();
                return;
            }
            dialog->fileName->setText(typed);
            dialog->okButton->click();
        };
    };
    {
        testing::WindowAnswerer answerer(QStringLiteral("GetOpenFileName"),
                                         typeAndPress(QStringLiteral("\"WIN.INI\" \"SYSTEM.INI\"")));
        EXPECT_EQ(Dialogs().GetOpenFileName(nullptr, request),
                  (std::optional<Paths>(Paths{"C:\\WINDOWS\\WIN.INI", "C:\\WINDOWS\\SYSTEM.INI"})));
    }
    {
        testing::WindowAnswerer answerer(QStringLiteral("GetOpenFileName"), typeAndPress(QString()));
        // A cancelled open dialog answers nullopt, not an empty list.
        EXPECT_EQ(Dialogs().GetOpenFileName(nullptr, request), std::nullopt);
    }
    {
        testing::WindowAnswerer answerer(QStringLiteral("GetSaveFileName"), typeAndPress(QStringLiteral("NEW.REG")));
        // A save answers one path: the typed name joined to the initial folder C:\WINDOWS.
        EXPECT_EQ(Dialogs().GetSaveFileName(nullptr, request), std::optional<std::string>("C:\\WINDOWS\\NEW.REG"));
    }
    {
        testing::WindowAnswerer answerer(QStringLiteral("GetSaveFileName"), typeAndPress(QString()));
        EXPECT_EQ(Dialogs().GetSaveFileName(nullptr, request), std::nullopt);
    }
}

} // namespace
} // namespace kivora
