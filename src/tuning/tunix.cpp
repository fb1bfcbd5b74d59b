#include "tuning/tunix.h"

#include "forms/FormKit.h"
#include "platform/Module_ini.h"
#include "platform/syspara.h"
#include "tuning/DiskCacheFrame.h"
#include "tuning/FsTemplateFrame.h"
#include "tuning/IconCacheFrame.h"
#include "tuning/TempFileFrame.h"

#include <QLabel>
#include <QPushButton>
#include <QTabWidget>

namespace kivora {
namespace {

struct Tab {
    const char* caption;
    const char* key; // as stored in [tunix] open
};
constexpr Tab kTabs[5] = {
    {"Disk Cache", "dc"}, {"File System", "fs"}, {"TMP File", "tf"}, {"Icon cache", "ic"}, {"Other OP", "oo"},
};

constexpr const char* kOtherCaptions[5] = {"WallParper align", "Back Color", "Save Setting", "NetScapebackup",
                                           "OutlookEx backup"};

} // namespace

tunix::tunix(QWidget* owner, const std::string& backupRoot, TunixLinks links) : QDialog(owner), links_(std::move(links))
{
    setObjectName(QStringLiteral("tunix"));
    setWindowTitle(QStringLiteral("Custumize"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    if (owner)
        setFont(owner->font());
    forms::SetClientSize(*this, 4770, 3180);
    setFixedSize(size());

    TabStrip1 = forms::Add<QTabWidget>(this, u"TabStrip1", {60, 60, 4650, 2500});
    // Narrow tabs in a narrow face, so that the five captions fit the strip.
    TabStrip1->setFont(tuning::CaptionFont());
    TabStrip1->setStyleSheet(QStringLiteral("QTabBar::tab { padding: 3px 2px; }"));
    for (const Tab& tab : kTabs)
        TabStrip1->addTab(new QWidget, QString::fromLatin1(tab.caption));
    // The frames stand at one place over the tab strip; the selected one is in front.
    Frame1[0] = diskCache = new tuning::DiskCacheFrame(this);
    Frame1[1] = fileSystem = new tuning::FsTemplateFrame(this);
    Frame1[2] = tempFiles = new tuning::TempFileFrame(this, backupRoot);
    Frame1[3] = iconCache = new tuning::IconCacheFrame(this);
    Frame1[4] = new tuning::TuningFrame(this, 4, QStringLiteral("other"));
    buildOtherFrame();

    Label1 = forms::AddLabel(this, u"Label1", QString(), {120, 2700, 2535, 255});
    forms::AddRows<QPushButton>(this, {
                                          {Command1, "Command1", {2760, 2640, 915, 375}, "About"},
                                          {Command2, "Command2", {3780, 2640, 915, 375}, "CLOSE"},
                                      });
    Command1->setEnabled(static_cast<bool>(links_.about));
    connect(Command1, &QPushButton::clicked, this, [this] {
        if (links_.about)
            links_.about();
    });
    connect(Command2, &QPushButton::clicked, this, &QDialog::reject);
    connect(fileSystem->Command3, &QPushButton::clicked, this, [this] {
        // "New Entry" shows the tools; the file-system tab stays selected.
        Frame1[4]->show();
        Frame1[4]->raise();
    });

    // The tab of the last closing; none (or an unknown key) keeps the first.
    const std::string opened = ReadIni("tunix", "open");
    for (int i = 0; i < 5; ++i) {
        if (opened == kTabs[i].key)
            TabStrip1->setCurrentIndex(i);
    }
    TabStrip1_Click();
    connect(TabStrip1, &QTabWidget::currentChanged, this, [this] { TabStrip1_Click(); });
    Label1->setText(QStringLiteral("Running on Win95 or later"));
    if (IsWindowsNT()) {
        // Windows NT has no file-system templates.
        Frame1[1]->setEnabled(false);
        TabStrip1->setTabText(1, QStringLiteral("Unsupported NT"));
        Label1->setText(QStringLiteral("Running on WindowsNT"));
    }
}

tunix::~tunix() = default;

void tunix::buildOtherFrame()
{
    const std::function<void(QWidget*)>* tools[5] = {&links_.wallpaper, &links_.colours, &links_.snapshots,
                                                     &links_.netscape, &links_.outlookExpress};
    for (int i = 0; i < 5; ++i) {
        OtherOP[i] = forms::Add<QPushButton>(Frame1[4], forms::ArrayName(u"OtherOP", i),
                                             {120, 270 + i * 345, 2895, 315}, QString::fromLatin1(kOtherCaptions[i]));
        if (!*tools[i]) {
            // The tool's window is not part of the program yet.
            OtherOP[i]->setEnabled(false);
            OtherOP[i]->setProperty("NotYetBuilt", true);
        }
        connect(OtherOP[i], &QPushButton::clicked, this, [this, i] { OtherOP_Click(i); });
    }
}

// The selected tab's frame comes to the front with its values read afresh:
// what was typed and not confirmed with OK is gone.
void tunix::TabStrip1_Click()
{
    const int tab = TabStrip1->currentIndex();
    if (tab < 0 || tab >= 5)
        return;
    Frame1[tab]->show();
    Frame1[tab]->raise();
    switch (tab) {
    case 0: diskCache->Diskcache(false); break;
    case 1: fileSystem->Filesys(false); break;
    case 2: tempFiles->load(); break;
    case 3: iconCache->Iconcache(false); break;
    default: break;
    }
}

void tunix::OtherOP_Click(int index)
{
    switch (index) {
    case 0: links_.wallpaper(this); break;
    case 1: links_.colours(this); break;
    case 2: links_.snapshots(this); break;
    default: {
        // The mail tools take the screen to themselves: this window steps
        // aside while they are open.
        const auto& tool = index == 3 ? links_.netscape : links_.outlookExpress;
        reshowing_ = inExec_;
        hide();
        tool(this);
        if (!inExec_)
            show();
        break;
    }
    }
}

int tunix::exec()
{
    int result = 0;
    inExec_ = true;
    do {
        // Hiding a modal dialog ends its exec(); the window comes back.
        reshowing_ = false;
        result = QDialog::exec();
    } while (reshowing_);
    inExec_ = false;
    return result;
}

void tunix::done(int result)
{
    if (!unloaded_) {
        unloaded_ = true;
        WriteIni("tunix", "open", kTabs[TabStrip1->currentIndex()].key);
    }
    QDialog::done(result);
}

} // namespace kivora
