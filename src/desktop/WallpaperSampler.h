#pragma once
// The colour a wallpaper proposes for the desktop: pixels sampled down a
// narrow strip near the picture's left edge (columns 10 to 24, one chosen at
// random for each sample), every `step` rows, averaged; and the forms in
// which the colour is shown and stored.
#include <QColor>
#include <QImage>
#include <QString>

#include <functional>
#include <optional>
#include <string>

namespace kivora::desktop {

// A colour with fractional components from 0 to 255.
struct Rgb {
    double red = 0;
    double green = 0;
    double blue = 0;
};

class WallpaperSampler {
public:
    // `random` gives numbers in [0, 1); by default a generator of its own.
    explicit WallpaperSampler(QImage picture, std::function<double()> random = {});

    // Every 20 rows; a picture under 400 rows high every height / 20 + 1.
    int step() const { return step_; }
    // height / step - 1 (0 or less for a picture too small to sample).
    int sampleCount() const;

    // The average over the whole height; nullopt when there is nothing to
    // sample (no picture, or too few rows).
    std::optional<Rgb> wholePicture() const;
    // The average over one third, 0 upper, 1 middle, 2 lower: the sample
    // rows step x i fall into it as (area x height + step x i) / 3.
    std::optional<Rgb> area(int third) const;

private:
    template <typename RowOf>
    std::optional<Rgb> average(RowOf rowOf) const;

    QImage picture_;
    std::function<double()> random_;
    int step_ = 20;
};

// Each component as 255 x (c / 255) ^ (lightness / 10): 10 keeps the colour,
// more darkens it, less lightens it.
Rgb WithLightness(const Rgb& colour, int lightness);

// The colour as shown: each component rounded, halves to the even neighbour.
QColor ShownColour(const Rgb& colour);
// "RR GG BB" in upper-case hexadecimal of the shown colour.
QString HexText(const Rgb& colour);
// "R G B" in decimal, each component rounded down: what the registry keeps.
std::string ColourText(const Rgb& colour);
// 255 minus each component, rounded.
QColor InverseColour(const Rgb& colour);

} // namespace kivora::desktop
