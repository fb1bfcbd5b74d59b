#pragma once
// The wallpaper window: a small picture of the screen with the wallpaper on
// it, at its true size relative to the screen. The user drags the wallpaper
// to another place; OK stores the place as WallpaperOriginX/Y and, with the
// Active Desktop, in the desktop's page (DesktopTemplate.h). All texts are
// English, whatever the language setting.
#include "desktop/WallpaperPlacement.h"

#include <QDialog>
#include <QPointF>

#include <string>

class QFrame;
class QLabel;
class QPushButton;
class QRubberBand;

namespace kivora {

class WallP : public QDialog {
    Q_OBJECT
public:
    explicit WallP(QWidget* owner);

    // The wallpaper's place and size in screen pixels, as shown.
    const desktop::WallpaperPlacement& placement() const { return placement_; }
    bool activeDesktop() const { return activeDesktop_; }
    const std::string& templatePath() const { return templatePath_; }

    void wallOK_Click();
    // Rewrites the Active Desktop's page with the shown place.
    void wabpage();

    QFrame* Picture1 = nullptr;
    QLabel* dumywp = nullptr;
    QLabel* sftX = nullptr;
    QLabel* sftY = nullptr;
    QPushButton* wallOK = nullptr;
    QPushButton* Command1 = nullptr;
    QLabel* Picture2 = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void load();
    // Preview pixels <-> screen pixels.
    QPointF toScreen(QPointF previewPoint) const;
    QRect previewRect(double left, double top) const;
    void showPlace();
    void beginDrag(QPointF pressInImage);
    void moveDrag(QPointF previewPoint);
    void drop(QPointF previewPoint);

    desktop::WallpaperPlacement placement_;
    bool activeDesktop_ = false;
    std::string templatePath_;
    bool dragging_ = false;
    QPointF grabOffset_; // screen pixels from the image's top left to the grab point
    QRubberBand* dragOutline_ = nullptr;
};

} // namespace kivora
