/*
 * Shows a scaled picture of the screen in Picture1, with the wallpaper as the label dumywp on it,
 * and lets the user drag that label to a new place. Every position is kept in placement_ in screen
 * pixels, and toScreen and previewRect convert through Picture1's contents rectangle. The
 * constructor builds the controls and then load() fills placement_ from the registry. Mouse events
 * on the image and on the preview go through eventFilter, which runs beginDrag, moveDrag and drop
 * in turn.
 */
#include "desktop/WallP.h"

#include "desktop/DesktopTemplate.h"
#include "dialogs/StandardDialogs.h"
#include "forms/FormKit.h"
#include "platform/Module_ini.h"
#include "platform/PictureFile.h"
#include "platform/QtText.h"
#include "winsim/api/System.h"

#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QRubberBand>

#include <cmath>

namespace kivora {
namespace {

constexpr HKEY kUser = winapi::HKEY_CURRENT_USER;
constexpr const char* kColoursKey = "Control Panel\\Colors";
constexpr const char* kDesktopKey = "Control Panel\\Desktop";
constexpr const char* kComponentsKey = "Software\\Microsoft\\Internet Explorer\\Desktop\\Components";
constexpr const char* kMapGroupsKey = "Software\\Microsoft\\Windows\\CurrentVersion\\GrpConv\\MapGroups";

// The image's place in the preview before a picture gives it a size.
constexpr forms::Twips kImageDesign{600, 450, 1215, 915};

// Rounds down, not toward zero, so -2.5 gives "-3", as storedLeft and storedTop do; the labels
// show what OK stores.
QString wholeNumber(double value) { return QString::number(static_cast<long long>(std::floor(value))); }

} // namespace

WallP::WallP(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("WallP"));
    setWindowTitle(QStringLiteral("WallPaper ALIGN"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    forms::SetClientSize(*this, 4890, 3285);
    setFixedSize(size());

    // A picture of the screen in its proportions.
    Picture1 = forms::Add<QFrame>(this, u"Picture1", {765, 120, 3360, 2520});
    Picture1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Picture1->setAutoFillBackground(true);
    // Both the preview and the image report their mouse events to eventFilter: a press lands on
    // dumywp, and in Qt the moves and the release that follow stay with the widget that took the
    // press.
    Picture1->installEventFilter(this);

    dumywp = forms::Add<QLabel>(Picture1, u"dumywp", kImageDesign);
    dumywp->setScaledContents(true);
    dumywp->setCursor(Qt::OpenHandCursor);
    dumywp->installEventFilter(this);

    sftX = forms::AddLabel(this, u"sftX", QStringLiteral("X"), {765, 2820, 735, 285});
    sftY = forms::AddLabel(this, u"sftY", QStringLiteral("Y"), {1560, 2820, 735, 285});
    wallOK = forms::Add<QPushButton>(this, u"wallOK", {2430, 2760, 795, 375}, QStringLiteral("OK"));
    Command1 = forms::Add<QPushButton>(this, u"Command1", {3330, 2760, 795, 375}, QStringLiteral("Cancel"));
    connect(wallOK, &QPushButton::clicked, this, &WallP::wallOK_Click);
    connect(Command1, &QPushButton::clicked, this, &QDialog::reject);

    // Holds the wallpaper file at its natural size; never shown.
    Picture2 = forms::Add<QLabel>(this, u"Picture2", {-6000, -6000, 0, 0});
    Picture2->hide();

    // A child of Picture1, so its geometry is in the same coordinates as previewRect's results.
    dragOutline_ = new QRubberBand(QRubberBand::Rectangle, Picture1);
    dragOutline_->setObjectName(QStringLiteral("dragOutline"));

    load();
}

void WallP::load()
{
    placement_.screen = QSizeF(winapi::ScreenWidthPixels(), winapi::ScreenHeightPixels());

    QPalette colours = Picture1->palette();
    colours.setColor(QPalette::Window, desktop::DesktopColourFromText(RegGetString(kUser, kColoursKey, "Background")));
    Picture1->setPalette(colours);

    // A wallpaper that is missing or is no picture leaves the image empty at
    // its design size; its place is kept all the same.
    const QImage picture = LoadPicture(RegGetString(kUser, kDesktopKey, "Wallpaper"));
    if (!picture.isNull()) {
        Picture2->setPixmap(QPixmap::fromImage(picture));
        Picture2->resize(picture.size());
        // A stretched wallpaper covers the whole screen; otherwise it keeps the picture's pixel
        // size, e.g. 640x480 on a 1024x768 screen.
        placement_.image = desktop::IsStretchedStyle(RegGetString(kUser, kDesktopKey, "WallpaperStyle"))
                               ? placement_.screen
                               : QSizeF(picture.size());
        dumywp->setPixmap(Picture2->pixmap());
    } else {
        // The image's screen size is worked back from its design rectangle so that previewRect
        // draws it at that size: 80 preview pixels wide, in a 224-pixel area, on a 1024-pixel
        // screen gives 80 x 1024 / 224 ≈ 365.7.
        const QRect design = forms::ToPixels(kImageDesign);
        const QRectF area = Picture1->contentsRect();
        placement_.image = QSizeF(design.width() * placement_.screen.width() / area.width(),
                                  design.height() * placement_.screen.height() / area.height());
        dumywp->setFrameStyle(QFrame::Box);
    }
    // Must come after image is set, because a missing origin centres the image by (screen - image)
    // / 2.
    placement_.placeFromRegistry(RegGetString(kUser, kDesktopKey, "WallpaperOriginX"),
                                 RegGetString(kUser, kDesktopKey, "WallpaperOriginY"));
    showPlace();

    // The Active Desktop counts as on when the Components key has a GeneralFlags value.
    activeDesktop_ = RegGetString(kUser, kComponentsKey, "GeneralFlags") != kRegError;
    templatePath_ = desktop::TemplatePathFor(RegGetString(kUser, kMapGroupsKey, "Quick Launch"));
}

// Subtracts the contents rectangle's corner and scales by screen / area: with the area at x 2 and
// 224 wide on a 1024-pixel screen, preview x 58 maps to 56 x 1024 / 224 = 256.
QPointF WallP::toScreen(QPointF previewPoint) const
{
    const QRectF area = Picture1->contentsRect();
    return {(previewPoint.x() - area.left()) * placement_.screen.width() / area.width(),
            (previewPoint.y() - area.top()) * placement_.screen.height() / area.height()};
}

// The inverse of toScreen, sized by the image's screen size; toRect rounds to whole preview
// pixels, so left 256 in that example maps back to 2 + 256 x 224 / 1024 = 58.
QRect WallP::previewRect(double left, double top) const
{
    const QRectF area = Picture1->contentsRect();
    const double sx = area.width() / placement_.screen.width();
    const double sy = area.height() / placement_.screen.height();
    return QRectF(area.left() + left * sx, area.top() + top * sy, placement_.image.width() * sx,
                  placement_.image.height() * sy)
        .toRect();
}

void WallP::showPlace()
{
    dumywp->setGeometry(previewRect(placement_.left, placement_.top));
    sftX->setText(wholeNumber(placement_.left));
    sftY->setText(wholeNumber(placement_.top));
}

void WallP::beginDrag(QPointF pressInImage)
{
    // The grab point in screen pixels from the image's corner, so that the
    // image lands with that point under the drop.
    const QRectF area = Picture1->contentsRect();
    // pressInImage is in dumywp's own coordinates, so it needs no corner subtracted: 10 pixels
    // into the image in that example is about 45.7 screen pixels.
    grabOffset_ = {pressInImage.x() * placement_.screen.width() / area.width(),
                   pressInImage.y() * placement_.screen.height() / area.height()};
    dragging_ = true;
    dumywp->setCursor(Qt::ClosedHandCursor);
    // The outline starts over the image and is kept above it; the image itself stays put until the
    // drop.
    dragOutline_->setGeometry(dumywp->geometry());
    dragOutline_->show();
    dragOutline_->raise();
}

void WallP::moveDrag(QPointF previewPoint)
{
    const QPointF at = toScreen(previewPoint) - grabOffset_;
    dragOutline_->setGeometry(previewRect(at.x(), at.y()));
}

void WallP::drop(QPointF previewPoint)
{
    dragging_ = false;
    dragOutline_->hide();
    dumywp->setCursor(Qt::OpenHandCursor);
    // Only a drop on the preview moves the image.
    if (!Picture1->rect().contains(previewPoint.toPoint()))
        return;
    // Nothing keeps the place inside the screen: an image dropped partly off the left edge gets a
    // negative left.
    const QPointF at = toScreen(previewPoint) - grabOffset_;
    placement_.left = at.x();
    placement_.top = at.y();
    showPlace();
}

bool WallP::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != dumywp && watched != Picture1)
        return QDialog::eventFilter(watched, event);
    const auto type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove && type != QEvent::MouseButtonRelease)
        return QDialog::eventFilter(watched, event);
    auto* mouse = static_cast<QMouseEvent*>(event);
    // Mapped from the global position so that events delivered to dumywp and to Picture1 share one
    // coordinate system.
    const QPointF inPreview = Picture1->mapFromGlobal(mouse->globalPosition());
    if (type == QEvent::MouseButtonPress && watched == dumywp && !dragging_) {
        beginDrag(mouse->position());
        return true;
    }
    if (!dragging_)
        return QDialog::eventFilter(watched, event);
    if (type == QEvent::MouseMove)
        moveDrag(inPreview);
    else if (type == QEvent::MouseButtonRelease)
        drop(inPreview);
    // While dragging, every press, move and release on these two widgets is consumed, a second
    // button's press included.
    return true;
}

void WallP::wallOK_Click()
{
    // The page is tried first, but the registry origin is written and the dialog accepted whatever
    // its outcome.
    if (activeDesktop_)
        wabpage();
    RegSetString(kUser, kDesktopKey, "WallpaperOriginX", std::to_string(placement_.storedLeft()));
    RegSetString(kUser, kDesktopKey, "WallpaperOriginY", std::to_string(placement_.storedTop()));
    accept();
}

void WallP::wabpage()
{
    // A missing template is passed over silently; only a failed read or write is reported.
    const auto outcome = desktop::RewriteTemplateFile(templatePath_, placement_.percentX(), placement_.percentY());
    if (outcome == desktop::TemplateRewrite::Failed)
        Dialogs().MessageBox(this,
                             QStringLiteral("The desktop page could not be rewritten; it keeps the old place:\n") +
                                 ToQt(templatePath_),
                             windowTitle(), MB_OK);
}

} // namespace kivora
