// What the main window shows can be read: the face of the machine's code
// page, labels and tabs that hold their whole text in both languages, the
// Windows NT version, and the banner over the page area.
#include "app/core/MainWindowFixture.h"
#include "app/forms/TextFit.h"
#include "core/AdBanner.h"
#include "dialogs/HMSGform.h"
#include "platform/Twips.h"

#include <QFontInfo>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>

namespace kivora {
namespace {

class MainWindowLookTest : public testing::MainWindowFixture {
protected:
    // A fresh machine whose settings name the language of the texts.
    kivoraMain& loadOn(const std::string& os, const std::string& machineLanguage, int languageSetting)
    {
        window_.reset();
        machine_.reset();
        machine(os, machineLanguage);
        setSetting("auto", "languege", std::to_string(languageSetting));
        return load();
    }
};

// How far the stroke of a single character leans to the right from its top
// third to its bottom third, in pixels: a backslash leans by several pixels,
// a yen sign (the backslash of Japanese faces) stands upright.
double lean(const QFont& font, QChar character)
{
    QImage image(40, 40, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        painter.setFont(font);
        painter.setPen(Qt::black);
        painter.drawText(QRect(0, 0, 40, 40), Qt::AlignCenter, QString(character));
    }
    int top = 40, bottom = -1;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x)
            if (qGray(image.pixel(x, y)) < 128) {
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    const int third = (bottom - top + 1) / 3;
    auto meanX = [&](int from, int to) {
        double sum = 0;
        int count = 0;
        for (int y = from; y < to; ++y)
            for (int x = 0; x < 40; ++x)
                if (qGray(image.pixel(x, y)) < 128) {
                    sum += x;
                    ++count;
                }
        return count ? sum / count : 0.0;
    };
    return meanX(bottom + 1 - third, bottom + 1) - meanX(top, top + third);
}

TEST_F(MainWindowLookTest, BackslashIsDrawnAsTheMachinesWindowsDrawsIt)
{
    struct Case {
        const char* os;
        const char* language;
        bool backslash; // false: a yen sign, as Japanese Windows draws it
    };
    const Case cases[] = {{"win98", "en", true}, {"nt4", "en", true}, {"win98", "ja", false}};
    for (const auto& c : cases) {
        kivoraMain& w = loadOn(c.os, c.language, 0);
        const std::string what = std::string(c.os) + " " + c.language;
        ASSERT_TRUE(w.WinD->text().contains(QLatin1Char('\\'))) << what;
        HMSGform box(&w);
        for (const QFont& font : {w.WinD->font(), box.Label1[0]->font()}) {
            const double leaning = lean(font, QLatin1Char('\\'));
            if (c.backslash)
                EXPECT_GE(leaning, 2.0) << what << " " << QFontInfo(font).family().toStdString();
            else
                EXPECT_LT(std::abs(leaning), 1.5) << what << " " << QFontInfo(font).family().toStdString();
        }
        // The period's Western UI face where it is installed (scripts/ensure-packages.sh puts one in).
        if (c.backslash) {
            EXPECT_EQ(QFontInfo(w.WinD->font()).family(), QStringLiteral("MS Sans Serif")) << what;
        }
    }
}

// The captions of the left column and the four tabs hold their whole text
// in both languages, on Japanese and Western machines; the tabs need no
// scroll arrows.
TEST_F(MainWindowLookTest, CaptionsAndTabsFitInBothLanguages)
{
    struct Case {
        const char* language; // the machine's
        int languageSetting;
    };
    // (Japanese texts on a Western machine are left out: its Windows cannot draw them.)
    const Case cases[] = {{"ja", 1}, {"ja", 0}, {"en", 0}};
    for (const auto& c : cases) {
        kivoraMain& w = loadOn("win98", c.language, c.languageSetting);
        w.dtl_Click();
        const std::string what = std::string(c.language) + " machine, language " + std::to_string(c.languageSetting);
        for (QLabel* caption : {w.Label2, w.Label3, w.Label4, w.Label5})
            EXPECT_TRUE(testing::TextFitsLabel(*caption)) << what;
        // The two lines of the file-count caption stay clear of the caption
        // above and of the rule below.
        const QRect countText = testing::TextRect(*w.Label5).translated(w.Label5->pos());
        EXPECT_FALSE(countText.intersects(testing::TextRect(*w.Label4).translated(w.Label4->pos()))) << what;
        EXPECT_LT(countText.bottom(), TwipsToPixelsY(1500)) << what;

        QTabBar* bar = w.TabStrip1->tabBar();
        EXPECT_LE(bar->sizeHint().width(), w.TabStrip1->width()) << what;
        for (int i = 0; i < w.TabStrip1->count(); ++i) {
            EXPECT_LE(bar->tabRect(i).right(), w.TabStrip1->width()) << what << " tab " << i;
            EXPECT_LE(bar->fontMetrics().horizontalAdvance(bar->tabText(i)), bar->tabRect(i).width())
                << what << " tab " << i;
        }
        for (QToolButton* arrow : bar->findChildren<QToolButton*>())
            EXPECT_FALSE(arrow->isVisible()) << what;
        // Still readable: the tabs are made no smaller than 7 points (9 pixels).
        EXPECT_GE(QFontInfo(bar->font()).pixelSize(), 9) << what;
    }
}

TEST_F(MainWindowLookTest, VersionLabelsShowAllTheirText)
{
    struct Case {
        const char* os;
        const char* language;
        const char* versionStart;
    };
    const Case cases[] = {
        {"nt4", "en", "NT4.0 Build 1381 "}, {"win98", "ja", "Windows 98"}, {"win98", "en", "Windows 98"}};
    for (const auto& c : cases) {
        kivoraMain& w = loadOn(c.os, c.language, 0);
        w.mr_Click();
        EXPECT_TRUE(w.verLabel->text().startsWith(QString::fromLatin1(c.versionStart)))
            << w.verLabel->text().toStdString();
        EXPECT_TRUE(testing::TextFitsLabel(*w.verLabel)) << c.os;
        EXPECT_TRUE(testing::TextFitsLabel(*w.applabel)) << c.os;
    }
}

// In the "Simple" view the banner lies over the page area: nothing of the
// tab strip or its pages shows through it.
TEST_F(MainWindowLookTest, SimpleViewBannerHidesThePageArea)
{
    kivoraMain& w = load();
    w.CMframe->TimerCM.stop();
    w.smpl_Click();
    const QRect banner = QRect(w.CMframe->mapTo(&w, QPoint(0, 0)), w.CMframe->size()).intersected(w.rect());
    ASSERT_FALSE(banner.isEmpty());
    const QImage withPages = w.grab(banner).toImage();
    w.TabStrip1->hide();
    for (QFrame* page : w.Frame1)
        page->hide();
    const QImage withoutPages = w.grab(banner).toImage();
    EXPECT_TRUE(withPages == withoutPages);
}

} // namespace
} // namespace kivora
