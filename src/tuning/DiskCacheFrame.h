#pragma once
// The disk cache tab: the largest and smallest size of the file cache,
// "Maxfilecache" and "Minfilecache" in SYSTEM.INI [vcache], in kilobytes.
// They take effect at the next start of Windows.
#include "tuning/TuningFrame.h"

#include <array>

class QLabel;
class QLineEdit;
class QPushButton;

namespace kivora::tuning {

class DiskCacheFrame : public TuningFrame {
    Q_OBJECT
public:
    explicit DiskCacheFrame(QWidget* window);

    // Loads the fields from SYSTEM.INI (false) or writes them there (true).
    // A key missing from the file shows as an empty field, and an empty
    // field writes nothing; a minimum above the maximum is refused.
    void Diskcache(bool save);

    QLineEdit* maxf = nullptr;
    QLineEdit* minf = nullptr;
    std::array<QLabel*, 3> dclabel{};
    QPushButton* dcok = nullptr;
};

} // namespace kivora::tuning
