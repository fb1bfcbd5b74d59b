/*
 * Builds the main window. It sets the window font, fills a client widget through the build steps,
 * adds the menus and two named timers, and sets the "Detail" size. It then wires every control and
 * menu item to its handler. connectControls comes last because it connects through the member
 * pointers that the build steps fill, and those pointers are nullptr until then.
 */
#include "core/kivoraMain.h"

#include "core/AdBanner.h"
#include "core/InstanceLock.h"
#include "platform/Twips.h"
#include "forms/FormKit.h"
#include "platform/ControlProperties.h"
#include "platform/MachineFonts.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollBar>
#include <QSlider>
#include <QTabWidget>

namespace kivora {

kivoraMain::kivoraMain(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("kivoraMain"));
    setWindowTitle(QStringLiteral("Kivora ver3"));
    // The window's Tag starts as an empty string.
    setProperty(kTagProperty, QString());
    setWindowFlag(Qt::WindowMaximizeButtonHint, false);
    // The window's font, which the language switch gives every control: the
    // UI face of the machine's code page.
    setFont(WindowFont());

    auto* client = new QWidget(this);
    client->setObjectName(QStringLiteral("client"));
    // The build steps place their controls on this client widget rather than on the main window
    // itself, so they sit below the menu bar.
    setCentralWidget(client);
    buildLeftColumn(client);
    buildPages(client);
    buildOptionPanel(client);
    buildLists(client);
    buildMenus();

    autotimer.setObjectName(QStringLiteral("autotimer"));
    endtimer.setObjectName(QStringLiteral("endtimer"));
    // endtimer fires once per start while autotimer is left repeating; neither gets an interval or
    // is started here.
    endtimer.setSingleShot(true);

    // The "Detail" size until the saved place is loaded.
    resize(TwipsSize(9060, 3130));
    // This call must follow every build step and buildMenus, because a connect from a null sender
    // makes no connection.
    connectControls();
}

kivoraMain::~kivoraMain() = default;

void kivoraMain::buildMenus()
{
    QMenuBar* bar = menuBar();
    el = forms::AddMenu(bar, u"el", QStringLiteral("File"), 101);
    bi = forms::AddMenuItem(el, u"bi", QStringLiteral("BackUp"), 102);
    ed = forms::AddMenuItem(el, u"ed", QStringLiteral("End"), 103);

    view = forms::AddMenu(bar, u"view", QStringLiteral("View"), 104);
    smpl = forms::AddMenuItem(view, u"smpl", QStringLiteral("Simple"), 105);
    dtl = forms::AddMenuItem(view, u"dtl", QStringLiteral("Detail"), 106);
    mr = forms::AddMenuItem(view, u"mr", QStringLiteral("More"), 107);
    info = forms::AddMenuItem(view, u"info", QStringLiteral("Imformation"), 108);
    lung = forms::AddMenuItem(view, u"lung", QStringLiteral("日本語"), 120);

    tool = forms::AddMenu(bar, u"tool", QStringLiteral("Tool"), 109);
    rstrct = forms::AddMenuItem(tool, u"rstrct", QStringLiteral("RESTRUCT"), 110);
    regedit = forms::AddMenuItem(tool, u"regedit", QStringLiteral("REGEDIT"), 111);
    sysedit = forms::AddMenuItem(tool, u"sysedit", QStringLiteral("SYSEDIT"), 112);
    sfc = forms::AddMenuItem(tool, u"sfc", QStringLiteral("SystemFileChecker"), 151);
    OP = forms::AddMenuItem(tool, u"OP", QStringLiteral("Option"), 150);
    // These three tools start greyed, and nothing in this file enables them.
    for (QAction* item : {regedit, sysedit, sfc})
        item->setEnabled(false);

    strtup = forms::AddMenu(bar, u"strtup", QStringLiteral("StartUp"), 3300);
    atopen = forms::AddMenuItem(strtup, u"atopen", QStringLiteral("Start"), 3303);
    AtRun = forms::AddMenuItem(strtup, u"AtRun", QStringLiteral("AutoRun"), 3301);
    Atclose = forms::AddMenuItem(strtup, u"Atclose", QStringLiteral("AutoRun && Close"), 3302);
    // Checkable, so each StartUp item can show a tick.
    for (QAction* item : {atopen, AtRun, Atclose})
        item->setCheckable(true);

    hlp = forms::AddMenu(bar, u"hlp", QStringLiteral("Help"), 113);
    help = forms::AddMenuItem(hlp, u"help", QStringLiteral("Help"), 114);
    about = forms::AddMenuItem(hlp, u"about", QStringLiteral("About"), 115);
}

void kivoraMain::connectControls()
{
    connect(TabStrip1, &QTabWidget::currentChanged, this, [this] { TabStrip1_Click(); });
    // Bound to the four elements of Fselect; i is captured by value, so each box reports its own
    // index.
    for (int i = 0; i < 4; ++i)
        connect(Fselect[i], &QCheckBox::stateChanged, this, [this, i] { Fselect_Click(i); });
    connect(Check2, &QCheckBox::stateChanged, this, [this] { SetBklist(); });
    // Each slider's value is mirrored as text into keep or bkwait on every change.
    connect(Slider1, &QSlider::valueChanged, this, [this](int value) { keep->setText(QString::number(value)); });
    connect(Slider2, &QSlider::valueChanged, this, [this](int value) { bkwait->setText(QString::number(value)); });
    connect(HScroll1, &QScrollBar::valueChanged, this, [this] { HScroll1_Change(); });
    // F3enable gets the raw Qt check state as an int.
    connect(Autorun, &QCheckBox::stateChanged, this, [this](int state) { F3enable(state); });

    connect(cmndBK, &QPushButton::clicked, this, [this] { cmndBK_Click(); });
    // cmndEND and ed both call close(), so ending goes through closeEvent, just like closing from
    // the title bar.
    connect(cmndEND, &QPushButton::clicked, this, [this] { close(); });
    for (int i = 0; i < 8; ++i)
        connect(cmdOP[i], &QPushButton::clicked, this, [this, i] { cmdOP_Click(i); });
    connect(&autotimer, &QTimer::timeout, this, [this] { autotimer_Timer(); });
    connect(&endtimer, &QTimer::timeout, this, [this] { endtimer_Timer(); });

    // This menu item and cmndBK start the same backup handler.
    connect(bi, &QAction::triggered, this, [this] { cmndBK_Click(); });
    connect(ed, &QAction::triggered, this, [this] { close(); });
    connect(smpl, &QAction::triggered, this, [this] { smpl_Click(); });
    connect(dtl, &QAction::triggered, this, [this] { dtl_Click(); });
    connect(mr, &QAction::triggered, this, [this] { mr_Click(); });
    connect(lung, &QAction::triggered, this, [this] { lung_Click(); });
    connect(rstrct, &QAction::triggered, this, [this] { rstrct_Click(); });
    connect(regedit, &QAction::triggered, this, [this] { regedit_Click(); });
    connect(sysedit, &QAction::triggered, this, [this] { sysedit_Click(); });
    connect(sfc, &QAction::triggered, this, [this] { sfc_Click(); });
    connect(info, &QAction::triggered, this, [this] { info_Click(); });
    connect(OP, &QAction::triggered, this, [this] { OP_Click(); });
    // The switches are texts that the command-line checks look for: "/auto /close" contains both
    // "auto" and "close" for WantsAuto and WantsClose, while "/nop" contains neither.
    connect(atopen, &QAction::triggered, this, [this] { startupItem_Click("/nop"); });
    connect(AtRun, &QAction::triggered, this, [this] { startupItem_Click("/auto"); });
    connect(Atclose, &QAction::triggered, this, [this] { startupItem_Click("/auto /close"); });
    connect(help, &QAction::triggered, this, [this] { help_Click(); });
    connect(about, &QAction::triggered, this, [this] { about_Click(); });
}

} // namespace kivora
