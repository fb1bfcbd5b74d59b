#include "core/kivoraMain.h"

#include "core/AdBanner.h"
#include "core/InstanceLock.h"
#include "platform/Twips.h"
#include "platform/ControlProperties.h"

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
namespace {

QAction* menuItem(QMenu* menu, const QString& name, const char* caption, int number)
{
    auto* item = new QAction(QString::fromUtf8(caption), menu);
    item->setObjectName(name);
    item->setProperty(kHelpContextIdProperty, number);
    menu->addAction(item);
    return item;
}

QMenu* topMenu(QMenuBar* bar, const QString& name, const char* caption, int number)
{
    auto* menu = new QMenu(QString::fromUtf8(caption), bar);
    menu->setObjectName(name);
    menu->setProperty(kHelpContextIdProperty, number);
    menu->menuAction()->setObjectName(name + QStringLiteral("Title"));
    menu->menuAction()->setProperty(kHelpContextIdProperty, number);
    bar->addMenu(menu);
    return menu;
}

// Marks a command whose window is not part of the program yet.
void notYetBuilt(QObject* control)
{
    if (auto* action = qobject_cast<QAction*>(control)) {
        action->setEnabled(false);
        action->setStatusTip(QStringLiteral("not yet built"));
    } else if (auto* widget = qobject_cast<QWidget*>(control)) {
        widget->setEnabled(false);
    }
    control->setProperty("NotYetBuilt", true);
}

} // namespace

kivoraMain::kivoraMain(QWidget* parent)
    : QMainWindow(parent)
{
    setObjectName(QStringLiteral("kivoraMain"));
    setWindowTitle(QStringLiteral("Kivora ver3"));
    setProperty(kTagProperty, QString());
    setWindowFlag(Qt::WindowMaximizeButtonHint, false);
    // The window's font, which the language switch gives every control.
    QFont font;
    font.setFamilies({QStringLiteral("MS UI Gothic"), QStringLiteral("IPAPGothic"), QStringLiteral("DejaVu Sans")});
    font.setPointSizeF(9);
    setFont(font);

    auto* client = new QWidget(this);
    client->setObjectName(QStringLiteral("client"));
    setCentralWidget(client);
    buildLeftColumn(client);
    buildPages(client);
    buildOptionPanel(client);
    buildLists(client);
    buildMenus();

    autotimer.setObjectName(QStringLiteral("autotimer"));
    endtimer.setObjectName(QStringLiteral("endtimer"));
    endtimer.setSingleShot(true);

    // The "Detail" size until the saved place is loaded.
    resize(TwipsSize(9060, 3130));
    connectControls();
}

kivoraMain::~kivoraMain() = default;

void kivoraMain::buildMenus()
{
    QMenuBar* bar = menuBar();
    el = topMenu(bar, QStringLiteral("el"), "File", 101);
    bi = menuItem(el, QStringLiteral("bi"), "BackUp", 102);
    ed = menuItem(el, QStringLiteral("ed"), "End", 103);

    view = topMenu(bar, QStringLiteral("view"), "View", 104);
    smpl = menuItem(view, QStringLiteral("smpl"), "Simple", 105);
    dtl = menuItem(view, QStringLiteral("dtl"), "Detail", 106);
    mr = menuItem(view, QStringLiteral("mr"), "More", 107);
    info = menuItem(view, QStringLiteral("info"), "Imformation", 108);
    lung = menuItem(view, QStringLiteral("lung"), "日本語", 120);

    tool = topMenu(bar, QStringLiteral("tool"), "Tool", 109);
    rstrct = menuItem(tool, QStringLiteral("rstrct"), "RESTRUCT", 110);
    regedit = menuItem(tool, QStringLiteral("regedit"), "REGEDIT", 111);
    sysedit = menuItem(tool, QStringLiteral("sysedit"), "SYSEDIT", 112);
    sfc = menuItem(tool, QStringLiteral("sfc"), "SystemFileChecker", 151);
    OP = menuItem(tool, QStringLiteral("OP"), "Option", 150);
    for (QAction* item : {regedit, sysedit, sfc})
        item->setEnabled(false);

    strtup = topMenu(bar, QStringLiteral("strtup"), "StartUp", 3300);
    atopen = menuItem(strtup, QStringLiteral("atopen"), "Start", 3303);
    AtRun = menuItem(strtup, QStringLiteral("AtRun"), "AutoRun", 3301);
    Atclose = menuItem(strtup, QStringLiteral("Atclose"), "AutoRun && Close", 3302);
    for (QAction* item : {atopen, AtRun, Atclose})
        item->setCheckable(true);

    hlp = topMenu(bar, QStringLiteral("hlp"), "Help", 113);
    help = menuItem(hlp, QStringLiteral("help"), "Help", 114);
    about = menuItem(hlp, QStringLiteral("about"), "About", 115);

    // Windows that the program does not have yet.
    for (QObject* control : std::initializer_list<QObject*>{info, OP, cmdOP[5], cmdOP[6], cmdOP[7]})
        notYetBuilt(control);
}

void kivoraMain::connectControls()
{
    connect(TabStrip1, &QTabWidget::currentChanged, this, [this] { TabStrip1_Click(); });
    for (int i = 0; i < 4; ++i)
        connect(Fselect[i], &QCheckBox::stateChanged, this, [this, i] { Fselect_Click(i); });
    connect(Check2, &QCheckBox::stateChanged, this, [this] { SetBklist(); });
    connect(Slider1, &QSlider::valueChanged, this, [this](int value) { keep->setText(QString::number(value)); });
    connect(Slider2, &QSlider::valueChanged, this, [this](int value) { bkwait->setText(QString::number(value)); });
    connect(HScroll1, &QScrollBar::valueChanged, this, [this] { HScroll1_Change(); });
    connect(Autorun, &QCheckBox::stateChanged, this, [this](int state) { F3enable(state); });

    connect(cmndBK, &QPushButton::clicked, this, [this] { cmndBK_Click(); });
    connect(cmndEND, &QPushButton::clicked, this, [this] { close(); });
    for (int i = 0; i < 8; ++i)
        connect(cmdOP[i], &QPushButton::clicked, this, [this, i] { cmdOP_Click(i); });
    connect(&autotimer, &QTimer::timeout, this, [this] { autotimer_Timer(); });
    connect(&endtimer, &QTimer::timeout, this, [this] { endtimer_Timer(); });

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
    connect(atopen, &QAction::triggered, this, [this] { startupItem_Click(atopen, "/nop"); });
    connect(AtRun, &QAction::triggered, this, [this] { startupItem_Click(AtRun, "/auto"); });
    connect(Atclose, &QAction::triggered, this, [this] { startupItem_Click(Atclose, "/auto /close"); });
    connect(help, &QAction::triggered, this, [this] { help_Click(); });
    connect(about, &QAction::triggered, this, [this] { about_Click(); });
}

} // namespace kivora
