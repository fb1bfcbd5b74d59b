#include <lha/sfx.h>

#include "win_path.h"

#include <algorithm>

namespace lha {

Bytes sfxStub() {
    static constexpr std::string_view kNote =
        "Self-extracting archive. Run it to unpack the files beside it.\r\n\x1A";
    Bytes stub(kSfxStubSize, 0);
    std::copy(kSfxSignature.begin(), kSfxSignature.end(), stub.begin());
    std::copy(kNote.begin(), kNote.end(), stub.begin() + static_cast<std::ptrdiff_t>(kSfxSignature.size()));
    return stub;
}

bool isSelfExtracting(std::span<const std::uint8_t> bytes) {
    return bytes.size() >= kSfxSignature.size() &&
           std::equal(kSfxSignature.begin(), kSfxSignature.end(), bytes.begin());
}

Bytes makeSelfExtracting(std::span<const std::uint8_t> archive) {
    Bytes program = sfxStub();
    program.insert(program.end(), archive.begin(), archive.end());
    return program;
}

ExtractReport extractSelf(Volume& volume, std::string_view exePath) {
    const int codePage = volume.codePage();
    const std::string path = detail::normalizePath(exePath, codePage);
    const Bytes program = volume.readAll(path);
    ExtractOptions options;
    if (!isSelfExtracting(program)) {
        ExtractReport report;
        report.archiveDamaged = true;
        report.problems.push_back("'" + path + "' is not a self-extracting archive");
        return report;
    }
    return extractImage(volume, std::span<const std::uint8_t>(program).subspan(kSfxStubSize),
                        detail::parentPath(path, codePage), options);
}

}  // namespace lha
