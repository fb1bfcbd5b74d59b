/*
 * Averages sampled wallpaper pixels into a fractional Rgb and converts such colours for showing
 * and storing. The constructor fixes step_ from the picture's height. wholePicture and area share
 * average(), differing only in the row function they pass, and each sample takes its column from
 * random_.
 */
#include "desktop/WallpaperSampler.h"

#include <cmath>
#include <random>

namespace kivora::desktop {
namespace {

int rounded(double component) { return static_cast<int>(std::nearbyint(component)); } // halves to even

std::function<double()> ownGenerator()
{
    // Held by shared_ptr so that every copy of the returned function draws from one engine, seeded
    // once.
    auto engine = std::make_shared<std::mt19937>(std::random_device{}());
    return [engine] { return std::uniform_real_distribution<double>(0.0, 1.0)(*engine); };
}

} // namespace

WallpaperSampler::WallpaperSampler(QImage picture, std::function<double()> random)
    : picture_(std::move(picture)), random_(random ? std::move(random) : ownGenerator())
{
    // A picture 100 rows high gets step 6 and 100 / 6 - 1 = 15 samples; from 400 rows on, step
    // stays 20.
    if (picture_.height() < 400)
        step_ = picture_.height() / 20 + 1;
}

int WallpaperSampler::sampleCount() const { return picture_.height() / step_ - 1; }

template <typename RowOf>
std::optional<Rgb> WallpaperSampler::average(RowOf rowOf) const
{
    const int count = sampleCount();
    if (picture_.isNull() || count < 1)
        return std::nullopt;
    Rgb sum;
    for (int i = 1; i <= count; ++i) {
        // A picture narrower than the strip is sampled at its last column.
        const int column = std::min(10 + static_cast<int>(15 * random_()), picture_.width() - 1);
        const QRgb pixel = picture_.pixel(column, rowOf(i));
        sum.red += qRed(pixel);
        sum.green += qGreen(pixel);
        sum.blue += qBlue(pixel);
    }
    return Rgb{sum.red / count, sum.green / count, sum.blue / count};
}

std::optional<Rgb> WallpaperSampler::wholePicture() const
{
    return average([this](int i) { return step_ * i; });
}

std::optional<Rgb> WallpaperSampler::area(int third) const
{
    const int height = picture_.height();
    // Height 300 gives step 16 and 17 samples, so third 1 reads rows (300 + 16i) / 3, from 105 to
    // 190.
    return average([this, third, height](int i) { return (third * height + step_ * i) / 3; });
}

Rgb WithLightness(const Rgb& colour, int lightness)
{
    const double power = lightness / 10.0;
    // Lightness 20 squares the fraction: 128 becomes 255 x (128 / 255)^2 ≈ 64.3.
    auto adjust = [power](double c) { return 255 * std::pow(c / 255, power); };
    return {adjust(colour.red), adjust(colour.green), adjust(colour.blue)};
}

QColor ShownColour(const Rgb& colour)
{
    return QColor(rounded(colour.red), rounded(colour.green), rounded(colour.blue));
}

QString HexText(const Rgb& colour)
{
    auto hex = [](double c) { return QStringLiteral("%1").arg(rounded(c), 2, 16, QLatin1Char('0')).toUpper(); };
    return hex(colour.red) + u' ' + hex(colour.green) + u' ' + hex(colour.blue);
}

std::string ColourText(const Rgb& colour)
{
    // Rounded down, where ShownColour rounds to nearest: 127.6 is stored as 127 but shown as 128.
    auto whole = [](double c) { return std::to_string(static_cast<int>(std::floor(c))); };
    return whole(colour.red) + " " + whole(colour.green) + " " + whole(colour.blue);
}

QColor InverseColour(const Rgb& colour)
{
    return QColor(rounded(255 - colour.red), rounded(255 - colour.green), rounded(255 - colour.blue));
}

} // namespace kivora::desktop
