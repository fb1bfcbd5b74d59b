/*
 * Builds the screen-colour dialog and connects its buttons. Each area button loads the wallpaper
 * named in the registry, samples it with WallpaperSampler, and proposes the average colour; when
 * there are no samples it proposes the current desktop colour instead. The scroll bar redraws that
 * proposal at another lightness without sampling again, because average_ keeps the plain average.
 * showColour sets the hex text, the stored colour text and the displayed QColor together. apply
 * then writes the text to the registry and the displayed colour to the live system colours, so
 * Back and Title act on the colour shown last.
 */
#include "desktop/frmscr.h"

#include "forms/FormKit.h"
#include "platform/Module_ini.h"
#include "platform/PictureFile.h"
#include "winsim/api/Display.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>

namespace kivora {
namespace {

constexpr HKEY kUser = winapi::HKEY_CURRENT_USER;
// Key under HKEY_CURRENT_USER where apply stores the colour text, under the value name of each
// element.
constexpr const char* kColoursKey = "control panel\\colors";

// Guides over the preview: a thick line through the middle of each third
// and a narrow strip at the left edge, where the samples are taken, cut
// into the thirds. Drawn inverted, so they show on any picture.
class SamplingGuides : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        // The XOR raster op inverts whatever lies beneath, so the white guides stay visible over
        // both light and dark parts of the wallpaper.
        painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
        const int h = height();
        // Each bar is 3 px high and centred on h/6, h/2 and 5h/6. For h = 162 that gives rows
        // 26–28, 80–82 and 134–136.
        for (int third = 0; third < 3; ++third)
            painter.fillRect(QRect(0, (2 * third + 1) * h / 6 - 1, width(), 3), Qt::white);
        painter.setPen(Qt::white);
        // The strip covers x 2 to 8 at full height, and the two short lines cut it at h/3 and
        // 2h/3, where the Upper, Midd and Lower thirds meet.
        painter.drawRect(QRect(2, 0, 6, h - 1));
        painter.drawLine(2, h / 3, 8, h / 3);
        painter.drawLine(2, 2 * h / 3, 8, 2 * h / 3);
    }
};

// The widget's palette is copied and one role changed, because setPalette replaces the whole
// palette. It is also used for text roles, not only backgrounds.
void setBackground(QWidget* widget, QPalette::ColorRole role, const QColor& colour)
{
    QPalette colours = widget->palette();
    colours.setColor(role, colour);
    widget->setPalette(colours);
}

desktop::Rgb currentDesktopColour()
{
    const winapi::COLORREF colour = winapi::GetSysColor(winapi::COLOR_BACKGROUND);
    // Each 0–255 channel is widened to double, to match the Rgb that the sampler yields.
    return {double(winapi::GetRValue(colour)), double(winapi::GetGValue(colour)), double(winapi::GetBValue(colour))};
}

} // namespace

frmscr::frmscr(QWidget* owner, std::function<double()> random) : QDialog(owner), random_(std::move(random))
{
    setObjectName(QStringLiteral("frmscr"));
    setWindowTitle(QStringLiteral("SCR Backcolor"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    forms::SetClientSize(*this, 5100, 4320);
    // The size is set in twips (5100 × 4320) and then fixed at the resulting pixels.
    setFixedSize(size());
    setCursor(Qt::ArrowCursor);

    // The wallpaper at its natural size behind everything, on black.
    picdum = forms::Add<QLabel>(this, u"picdum", {0, 0, 5100, 4320});
    picdum->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    picdum->setAutoFillBackground(true);
    setBackground(picdum, QPalette::Window, Qt::black);
    Label2 = forms::AddLabel(picdum, u"Label2", QStringLiteral("スクリーンのバックカラーを設定"), {120, 60, 4860, 330});
    setBackground(Label2, QPalette::WindowText, QColor(128, 0, 0));

    Picture1 = forms::Add<QFrame>(this, u"Picture1", {120, 480, 2880, 2160});
    Picture1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Image1 = new QLabel(Picture1);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(Picture1->contentsRect());
    Image1->setScaledContents(true);
    Image1->setFrameStyle(QFrame::Box);
    auto* guides = new SamplingGuides(Picture1);
    // The guides are created after Image1 over the same contents rect, so they lie above the
    // scaled preview. picdum shows the same picture unscaled behind everything.
    guides->setGeometry(Picture1->contentsRect());

    test = forms::Add<QLineEdit>(this, u"test", {3180, 480, 1560, 345});
    test->setAlignment(Qt::AlignCenter);
    VScroll1 = forms::Add<QScrollBar>(this, u"VScroll1", {4800, 480, 240, 2160}, Qt::Vertical);
    VScroll1->setRange(5, 30);
    // The value is set before the connect below, so building the dialog does not trigger
    // VScroll1_Change.
    VScroll1->setValue(10);
    VScroll1->setPageStep(5);

    forms::AddRows<QPushButton>(this, {
                                          {Command8, "Command8", {3180, 960, 1560, 375}, "All area"},
                                          {Command5, "Command5", {3180, 1380, 1560, 375}, "Upper area"},
                                          {Command7, "Command7", {3180, 1800, 1560, 375}, "Midd area"},
                                          {Command6, "Command6", {3180, 2220, 1560, 375}, "Lower area"},
                                          {Command1, "Command1", {3780, 3600, 1260, 495}, "close"},
                                      });
    setBackground(Command8, QPalette::Button, QColor(128, 255, 128));
    for (QPushButton* areaButton : {Command5, Command7, Command6})
        setBackground(areaButton, QPalette::Button, QColor(160, 224, 255));

    Frame1 = forms::Add<QGroupBox>(this, u"Frame1", {120, 2820, 3360, 1320}, QStringLiteral("Change"));
    Frame1->setAutoFillBackground(true);
    forms::AddRows<QPushButton>(Frame1, {
                                            {Command2, "Command2", {180, 360, 1380, 795}, "Back"},
                                            {Command3, "Command3", {1800, 360, 1380, 795}, "Title"},
                                        });

    connect(Command8, &QPushButton::clicked, this, &frmscr::Command8_Click);
    connect(Command5, &QPushButton::clicked, this, [this] { selarea(0); });
    connect(Command7, &QPushButton::clicked, this, [this] { selarea(1); });
    connect(Command6, &QPushButton::clicked, this, [this] { selarea(2); });
    connect(VScroll1, &QScrollBar::valueChanged, this, &frmscr::VScroll1_Change);
    connect(Command2, &QPushButton::clicked, this, &frmscr::Command2_Click);
    connect(Command3, &QPushButton::clicked, this, &frmscr::Command3_Click);
    connect(Command1, &QPushButton::clicked, this, &QDialog::accept);

    // The dialog opens with the whole-picture proposal, which also fills both picture labels.
    Command8_Click();
}

QImage frmscr::loadWallpaper()
{
    const QImage picture = LoadPicture(RegGetString(kUser, "control panel\\desktop", "wallpaper"));
    picdum->setPixmap(QPixmap::fromImage(picture));
    // Both labels are refilled on every button press, so the preview follows a wallpaper that
    // changed since the last press.
    Image1->setPixmap(QPixmap::fromImage(picture));
    return picture;
}

void frmscr::propose(const std::optional<desktop::Rgb>& sampled)
{
    // Without samples (no wallpaper, no picture, or one too small) the
    // proposal is the desktop's present colour, never a division by zero.
    proposesCurrent_ = !sampled;
    // currentDesktopColour is evaluated even when samples exist, because value_or takes its
    // argument by value. It only reads a system colour.
    average_ = sampled.value_or(currentDesktopColour());
    showColour(average_);
}

void frmscr::Command8_Click()
{
    const desktop::WallpaperSampler sampler(loadWallpaper(), random_);
    step_ = sampler.step();
    propose(sampler.wholePicture());
    // Only the whole-picture proposal sets the text to the inverse of the average; the area
    // buttons keep the text colour from the last Command8_Click.
    setBackground(test, QPalette::Text, desktop::InverseColour(average_));
}

void frmscr::selarea(int area)
{
    const desktop::WallpaperSampler sampler(loadWallpaper(), random_);
    step_ = sampler.step();
    propose(sampler.area(area));
}

// The lightness is applied to average_, never to the last colour shown, so moving the bar back and
// forth does not compound; average_ stays unchanged.
void frmscr::VScroll1_Change() { showColour(desktop::WithLightness(average_, VScroll1->value())); }

void frmscr::showColour(const desktop::Rgb& colour)
{
    test->setText(desktop::HexText(colour));
    colourText_ = desktop::ColourText(colour);
    shown_ = desktop::ShownColour(colour);
    setBackground(test, QPalette::Base, shown_);
    // Frame1, behind Back and Title, shows exactly the colour that apply will write live.
    setBackground(Frame1, QPalette::Window, shown_);
}

void frmscr::apply(const char* registryValue, int element)
{
    // The registry receives colourText_ and the live colour receives shown_; both were set by the
    // same showColour call.
    RegSetString(kUser, kColoursKey, registryValue, colourText_);
    winapi::DWORD one = 1;
    winapi::SystemParametersInfoA(winapi::SPI_SETDESKPATTERN, 1, &one, winapi::SPIF_SENDCHANGE);
    const winapi::INT elements[] = {element};
    const winapi::COLORREF colours[] = {winapi::RGB(shown_.red(), shown_.green(), shown_.blue())};
    // Only the one element passed in changes in the running session.
    winapi::SetSysColors(1, elements, colours);
}

// Back writes COLOR_BACKGROUND, the same element that currentDesktopColour reads, so the next
// proposal made without samples returns this colour.
void frmscr::Command2_Click() { apply("Background", winapi::COLOR_BACKGROUND); }

// The title colour is the inactive title bars': element 3 is
// COLOR_INACTIVECAPTION, whose registry value is InactiveTitle, so the
// stored and the live colour name the same element.
void frmscr::Command3_Click() { apply("InactiveTitle", winapi::COLOR_INACTIVECAPTION); }

} // namespace kivora
