#pragma once
// The icon cache tab: the largest number of icons the shell keeps, the
// text value "Max Cached Icons" under HKEY_LOCAL_MACHINE
// "SOFTWARE\Microsoft\Windows\CurrentVersion\Explorer".
#include "tuning/TuningFrame.h"

#include <array>

class QLabel;
class QLineEdit;
class QPushButton;

namespace kivora::tuning {

inline constexpr char kExplorerKey[] = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Explorer";
inline constexpr char kMaxCachedIcons[] = "Max Cached Icons";

class IconCacheFrame : public TuningFrame {
    Q_OBJECT
public:
    explicit IconCacheFrame(QWidget* window);

    // Loads the field (false: an empty field when there is no value) or
    // writes it as text (true: an empty field writes nothing, a field that
    // spells no number is refused, a missing key is made).
    void Iconcache(bool save);

    QLabel* Label2 = nullptr;
    std::array<QLineEdit*, 1> newent{};
    QPushButton* Command4 = nullptr; // OK
    QPushButton* Command5 = nullptr; // Cancel
};

} // namespace kivora::tuning
