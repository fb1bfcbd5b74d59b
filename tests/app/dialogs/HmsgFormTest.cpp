// The program's message box: its answers, one-button form, caption, title
// strip, dragging and beep.
#include "app/dialogs/DialogAnswers.h"
#include "app/forms/TextFit.h"
#include "platform/Texts.h"
#include "dialogs/HMSGform.h"
#include "dialogs/HmsgModule.h"
#include "winsim/TestMachine.h"

#include <QImage>
#include <QApplication>
#include <QMouseEvent>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace kivora {
namespace {

using testing::AskBoxAnswerer;

class HmsgFormTest : public ::testing::Test {
protected:
    winsim::testing::TestMachine machine{"win98", "en"};
    QWidget owner;
    void SetUp() override { owner.setWindowTitle(QStringLiteral("Kivora ver3")); }
};

TEST_F(HmsgFormTest, AnswersByButtonOrTimer)
{
    struct Case {
        int click; // -1: nobody clicks, the box's timer closes it
        const char* answer;
    };
    const Case cases[] = {{0, "0"}, {1, "1"}, {-1, "3"}};
    for (const auto& c : cases) {
        AskBoxAnswerer answerer({c.click});
        const QString answer =
            ShowAskBox(&owner, QStringLiteral("Delete This Backup !"), QStringLiteral("Delete BackUp"),
                       QStringLiteral("OK"), QStringLiteral("Cancel"));
        EXPECT_EQ(answer.toStdString(), c.answer) << "click " << c.click;
        ASSERT_EQ(answerer.seen().size(), 1u);
        EXPECT_EQ(answerer.seen()[0].firstButton, QStringLiteral("OK"));
        EXPECT_TRUE(answerer.seen()[0].secondButtonShown);
    }
}

// Enter and the keypad's Enter press the focused button as Space does; the
// box opens with the focus on its first button.
TEST_F(HmsgFormTest, EnterPressesTheFocusedButton)
{
    struct Case {
        int focused; // -1: where the box puts the focus itself
        Qt::Key key;
        const char* answer;
    };
    const Case cases[] = {{-1, Qt::Key_Return, "0"},
                          {1, Qt::Key_Return, "1"},
                          {1, Qt::Key_Enter, "1"},
                          {0, Qt::Key_Enter, "0"},
                          {1, Qt::Key_Space, "1"}};
    for (const auto& c : cases) {
        HMSGform form(&owner);
        form.setRequest(QStringLiteral("***     RESTART NOW?      ***"), QStringLiteral("Reboot"), QStringLiteral("OK"),
                        QStringLiteral("Cancel"));
        QTimer::singleShot(0, &form, [&] {
            QWidget* target = c.focused < 0 ? form.focusWidget() : form.Command1[c.focused];
            ASSERT_NE(target, nullptr);
            target->setFocus();
            QTest::keyClick(target, c.key);
            if (form.isVisible())
                form.Timer1.setInterval(1); // the key did nothing: let the box time out
        });
        form.exec();
        EXPECT_EQ(form.answer().toStdString(), c.answer) << "focused " << c.focused << " key " << c.key;
    }
}

TEST_F(HmsgFormTest, EmptyCaptionTakesTheOwnersAndEmptySecondButtonLeavesOneCentred)
{
    HMSGform form(&owner);
    form.setRequest(QStringLiteral("Not Support WindowsNT"), QString(), QStringLiteral("OK"), QString());
    // ShowAskBox fills the caption; the form alone shows what it is given.
    AskBoxAnswerer answerer({0});
    EXPECT_EQ(ShowAskBox(&owner, QStringLiteral("Not Support WindowsNT"), QString(), QStringLiteral("OK"), QString()),
              kAskFirstButton);
    ASSERT_EQ(answerer.seen().size(), 1u);
    EXPECT_EQ(answerer.seen()[0].caption, QStringLiteral("Kivora ver3"));
    EXPECT_FALSE(answerer.seen()[0].secondButtonShown);

    form.show();
    EXPECT_TRUE(form.Command1[1]->isHidden());
    EXPECT_EQ(form.Command1[0]->x(), 48); // 720 twips, the middle of the button row
    EXPECT_EQ(form.property("Tag").toString(), QStringLiteral("Not Support WindowsNT,,OK,"));
    form.close();
}

// The program's comments of several lines, on Japanese and Western
// machines: every line lies inside the comment label at its font, below the
// title strip and above the buttons, and the buttons stay in the window.
TEST(HmsgFormLayout, EveryLineOfTheProgramsCommentsIsShown)
{
    const QString rebuildResult =
        QStringLiteral("user.dat=no entkbyte > 10240kbyte\r\nsystem.dat=20480kbyte > "
                       "20480kbyte\r\nIf you need  japanese mode DOSprompt\r\nReboot WINDOWS");
    struct Case {
        const char* language; // the machine's
        int languageSetting;  // the texts' language
        QString comment;      // empty: the restart question in that language
        bool twoButtons;
    };
    const Case cases[] = {
        {"en", 0, QString(), true},
        {"ja", 1, QString(), true},
        {"ja", 0, QString(), true},
        {"en", 0, rebuildResult, false},
        {"ja", 0, rebuildResult, false},
        {"ja", 0, QStringLiteral("設定ファイルが不正です。\r\n（Funcdate.ssd)"), false},
        {"en", 0, QStringLiteral("Not Support WindowsNT"), false},
    };
    for (const auto& c : cases) {
        winsim::testing::TestMachine machine("win98", c.language);
        SetLanguageSetting(c.languageSetting);
        const QString comment = c.comment.isEmpty()
                                    ? QStringLiteral("***     ") + LanguageText(453) + QStringLiteral("      ***")
                                    : c.comment;
        QWidget owner;
        HMSGform form(&owner);
        form.setRequest(comment, QStringLiteral("Reboot"), QStringLiteral("OK"),
                        c.twoButtons ? QStringLiteral("Cancel") : QString());
        form.show();
        const std::string what = std::string(c.language) + " machine: " + comment.toStdString();
        const QRect text = testing::TextRect(*form.Label1[0]).translated(form.Label1[0]->pos());
        EXPECT_TRUE(testing::TextFitsLabel(*form.Label1[0])) << what;
        EXPECT_GT(text.top(), form.Drg->geometry().bottom()) << what;
        EXPECT_FALSE(text.intersects(form.Frame1->geometry())) << what;
        EXPECT_TRUE(form.rect().contains(form.Label1[0]->geometry())) << what;
        EXPECT_TRUE(form.rect().contains(form.Frame1->geometry())) << what;
        form.close();
    }
    SetLanguageSetting(0);
}

TEST_F(HmsgFormTest, TitleStripFadesFromRedAtTheLeft)
{
    HMSGform form(&owner);
    form.setRequest(QStringLiteral("text"), QStringLiteral("Caption"), QStringLiteral("OK"), QStringLiteral("Cancel"));
    ASSERT_EQ(form.width(), 226);
    ASSERT_EQ(form.height(), 134);
    const QImage image = form.grab().toImage();
    // Below the caption label's text: x = 3 and x = 222 at the strip's foot.
    EXPECT_EQ(image.pixelColor(3, 19), QColor(252, 0, 0));
    EXPECT_EQ(image.pixelColor(222, 19), QColor(33, 0, 0));
    EXPECT_EQ(image.pixelColor(0, 60), QColor(224, 224, 224));   // outer left border
    EXPECT_EQ(image.pixelColor(225, 60), QColor(16, 16, 16));    // outer right border
    EXPECT_EQ(image.pixelColor(100, 20), QColor(224, 224, 224)); // rule under the strip
}

TEST_F(HmsgFormTest, LayoutFollowsTheWidth)
{
    HMSGform form(&owner);
    EXPECT_EQ(form.Label1[0]->x(), 11);      // 0.05 × 226
    EXPECT_EQ(form.Label1[0]->width(), 203); // 0.9 × 226
    EXPECT_EQ(form.Frame1->x(), 23);
    EXPECT_EQ(form.Frame1->width(), 181);
    EXPECT_EQ(form.Command1[0]->width(), 81);
    EXPECT_EQ(form.Command1[1]->x(), 98);
}

TEST_F(HmsgFormTest, DraggingTheStripMovesTheWindowByTheSameDistance)
{
    HMSGform form(&owner);
    form.setRequest(QStringLiteral("text"), QStringLiteral("Caption"), QStringLiteral("OK"), QString());
    form.show();
    form.move(200, 200);
    const QPoint start = form.pos();
    QTest::mousePress(form.Drg, Qt::LeftButton, {}, QPoint(30, 10));
    QMouseEvent move(QEvent::MouseMove, QPointF(80, 10), form.Drg->mapToGlobal(QPointF(80, 10)), Qt::NoButton,
                     Qt::LeftButton, {});
    QApplication::sendEvent(form.Drg, &move);
    EXPECT_EQ(form.pos(), start + QPoint(50, 0));
    form.close();
}

TEST_F(HmsgFormTest, SoundsTheInformationBeep)
{
    AskBoxAnswerer answerer({0});
    ShowAskBox(&owner, QStringLiteral("text"), QStringLiteral("Caption"), QStringLiteral("OK"), QString());
    std::ifstream log(machine->stateFolder() / "beeps.log");
    std::stringstream content;
    content << log.rdbuf();
    EXPECT_NE(content.str().find("64"), std::string::npos) << content.str();
}

} // namespace
} // namespace kivora
