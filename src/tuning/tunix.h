#pragma once
// The tuning window: small Windows settings on five tabs (disk cache,
// file-system templates, temporary files, icon cache) and a tab of buttons
// to other tools. It remembers the last tab in the settings file ([tunix]
// open). All its texts are English, whatever the language setting.
#include <QDialog>

#include <array>
#include <functional>
#include <string>

class QLabel;
class QPushButton;
class QTabWidget;

namespace kivora {

namespace tuning {
class DiskCacheFrame;
class FsTemplateFrame;
class IconCacheFrame;
class TempFileFrame;
class TuningFrame;
} // namespace tuning

// The windows that the tuning window opens but does not own: the opener
// (the main window's Tool > Option, in core/) hands them in, since this
// folder may not reach the other window folders. A button whose callback is
// empty is greyed. To wire a tool, set its member in kivoraMain::OP_Click:
//     links.snapshots = [](QWidget* owner) { SaveSetting window(owner); window.exec(); };
// The Netscape and Outlook Express windows take the backup root from the
// main window (capture it there); the tuning window hides itself while they
// are open and comes back when they close.
struct TunixLinks {
    std::function<void()> about; // starts the about program
    // Each opens its window modally, owned by the given window (the tuning
    // window), and returns when it has closed.
    std::function<void(QWidget* owner)> wallpaper;
    std::function<void(QWidget* owner)> colours;
    std::function<void(QWidget* owner)> snapshots;
    std::function<void(QWidget* owner)> netscape;
    std::function<void(QWidget* owner)> outlookExpress;
};

class tunix : public QDialog {
    Q_OBJECT
public:
    // `backupRoot` is the main window's backup root (code-page bytes).
    tunix(QWidget* owner, const std::string& backupRoot, TunixLinks links);
    ~tunix() override;

    // Shows the window modally; a tool that hides it for a while (the
    // Netscape and Outlook Express windows) does not end it.
    int exec() override;

    QTabWidget* TabStrip1 = nullptr;
    std::array<tuning::TuningFrame*, 5> Frame1{};
    tuning::DiskCacheFrame* diskCache = nullptr;   // Frame1(0)
    tuning::FsTemplateFrame* fileSystem = nullptr; // Frame1(1)
    tuning::TempFileFrame* tempFiles = nullptr;    // Frame1(2)
    tuning::IconCacheFrame* iconCache = nullptr;   // Frame1(3)
    std::array<QPushButton*, 5> OtherOP{};         // in Frame1(4)
    QLabel* Label1 = nullptr;
    QPushButton* Command1 = nullptr; // About
    QPushButton* Command2 = nullptr; // CLOSE

public slots:
    // However the window closes, the selected tab's key goes to [tunix] open.
    void done(int result) override;

private:
    void buildOtherFrame();
    void TabStrip1_Click();
    void OtherOP_Click(int index);

    TunixLinks links_;
    bool inExec_ = false;
    bool reshowing_ = false;
    bool unloaded_ = false;
};

} // namespace kivora
