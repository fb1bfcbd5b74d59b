// The three views of the main window, the pages, and the option buttons.
#include "core/AdBanner.h"
#include "platform/Twips.h"
#include "core/kivoraMain.h"

#include <QAction>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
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
