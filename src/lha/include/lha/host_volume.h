// A Volume backed by a folder of the host machine.
//
// "C:\\A\\B" maps to <root>/C/A/B: the drive letter becomes a sub-folder,
// backslashes become slashes. Paths without a drive are taken relative to
// the root. ".." components are refused so nothing escapes the root.
// Attributes: read-only comes from the owner write bit, everything else
// reports Archive (0x20), folders report Folder (0x10).
// Names keep their bytes on the host; with a double-byte code page (932)
// a backslash that is the second byte of a character stays in the name.
#pragma once

#include <lha/volume.h>

#include <string>

namespace lha {

class HostVolume final : public Volume {
public:
    explicit HostVolume(std::string rootFolder, int codePage = 1252);

    std::optional<FileInfo> stat(std::string_view path) override;
    std::vector<FileInfo> list(std::string_view folder) override;
    std::unique_ptr<InputStream> openRead(std::string_view path) override;
    std::unique_ptr<OutputFile> create(std::string_view path) override;
    void makeFolder(std::string_view path) override;
    void setInfo(std::string_view path, std::uint8_t attributes, const LocalTime& modified) override;
    int codePage() const override { return codePage_; }

    // The host path a Volume path maps to.
    std::string hostPath(std::string_view path) const;

private:
    std::string root_;
    int codePage_;
};

}  // namespace lha
