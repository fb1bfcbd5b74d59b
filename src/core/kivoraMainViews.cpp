// The three views of the main window, the pages, and the option buttons.
#include "core/AdBanner.h"
#include "platform/MachineFonts.h"
#include "platform/Twips.h"
#include "core/kivoraMain.h"

#include <QAction>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>

namespace kivora {

// Outer sizes are the window's own size without the host's frame.
void kivoraMain::setOuterSize(int widthTwips, int heightTwips)
{
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    setFixedSize(TwipsSize(widthTwips, heightTwips));
}

// "Simple" keeps the layout it finds and only shrinks the window; the
// banner covers the page area.
void kivoraMain::smpl_Click()
{
    setOuterSize(5540, 3130);
    CMframe->move(TwipsToPixelsX(2500), CMframe->y());
    CMframe->raise();
}

void kivoraMain::dtl_Click()
{
    setOuterSize(9060, 3130);
    TabStrip1->show();
    Frame4->hide();
    Bkfile->hide();
    Label7->hide();
    stackPages();
    TabStrip1_Click();
    CMframe->move(TwipsToPixelsX(6000), CMframe->y());
}

// "More": every page at once, the backup list and the tool buttons.
void kivoraMain::mr_Click()
{
    setOuterSize(9630, 7030);
    TabStrip1->hide();
    Frame4->show();
    Bkfile->show();
    Label7->show();
    Frame1[1]->move(TwipsPoint(120, 2520));
    Frame1[0]->move(TwipsPoint(3360, 2520));
    Frame1[2]->move(TwipsPoint(120, 4360));
    Frame1[3]->move(TwipsPoint(3360, 4360));
    CMframe->move(TwipsToPixelsX(6600), CMframe->y());
    Cmdcap();
}

// The four page tabs fit their strip, never scrolled behind arrows: in the
// window's font when they can; otherwise in the largest smaller size of a
// face that draws at any size (the period's UI faces were narrower than the
// host's). Run after each change of language, which sets every control's
// font and the captions.
void kivoraMain::fitPageTabs()
{
    constexpr double kSmallestPoints = 7;
    QTabBar* bar = TabStrip1->tabBar();
    bar->setFont(font());
    const auto fits = [&] { return bar->sizeHint().width() <= TabStrip1->width(); };
    if (fits())
        return;
    QStringList captions;
    for (int i = 0; i < TabStrip1->count(); ++i)
        captions << TabStrip1->tabText(i);
    QFont smaller = font();
    smaller.setFamilies(ScalableFamilies(FontFace::Ui, captions.join(QString())));
    for (double points = font().pointSizeF(); points >= kSmallestPoints; points -= 0.5) {
        smaller.setPointSizeF(points);
        bar->setFont(smaller);
        if (fits())
            return;
    }
}

void kivoraMain::TabStrip1_Click()
{
    const int page = TabStrip1->currentIndex();
    if (page >= 0 && page < 4)
        Frame1[page]->raise();
}

// The first five option buttons mirror their menu items.
void kivoraMain::Cmdcap()
{
    QAction* items[] = {rstrct, regedit, sysedit, sfc};
    for (int i = 0; i < 4; ++i) {
        cmdOP[i]->setText(items[i]->text());
        cmdOP[i]->setEnabled(items[i]->isEnabled());
    }
    cmdOP[4]->setText(QStringLiteral("SaveSetting"));
    cmdOP[4]->setEnabled(OP->isEnabled());
}

} // namespace kivora
