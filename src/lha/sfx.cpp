/*
 * Builds and recognises self-extracting programs: a fixed-size stub made of a signature and a
 * short note, with the archive's bytes following it. makeSelfExtracting joins the two in memory,
 * while writeSelfExtracting streams an archive from the volume behind a freshly made stub.
 * extractSelf checks the stub at the head of a program and hands the rest of the same stream to
 * the ordinary extractor, which unpacks into the program's own folder.
 */
#include <lha/archive.h>
#include <lha/sfx.h>

#include "win_path.h"

#include <algorithm>

namespace lha {

Bytes sfxStub() {
    static constexpr std::string_view kNote = "Self-extracting archive. Run it to unpack the files beside it.\r\n\x1A";
    // Zero-filled, so whatever the signature and note leave over stays zero.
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

void writeSelfExtracting(Volume& volume, std::string_view archivePath, std::string_view exePath) {
    const std::unique_ptr<InputStream> archive = volume.openRead(archivePath);
    const std::unique_ptr<OutputFile> program = volume.create(exePath);
    const Bytes stub = sfxStub();
    program->write(stub.data(), stub.size());
    ArchiveReader reader(*archive, volume.codePage());
    // The copy callback is set before the first next(), so each byte the reader consumes is also
    // written to the program.
    reader.copyArchiveTo([&](const std::uint8_t* data, std::size_t size) { program->write(data, size); });
    // Stepping through every entry drives the reader, and with it the copy, to the archive's end.
    while (reader.next()) {
    }
    reader.readToEnd();
    program->commit();
}

ExtractReport extractSelf(Volume& volume, std::string_view exePath) {
    const int codePage = volume.codePage();
    const std::string path = detail::normalizePath(exePath, codePage);
    const std::unique_ptr<InputStream> program = volume.openRead(path);
    Bytes stub(kSfxStubSize);
    std::size_t got = 0;
    // A read may return fewer bytes than asked, so it loops; a return of 0 means the input ended
    // early.
    while (got < stub.size()) {
        const std::size_t n = program->read(stub.data() + got, stub.size() - got);
        if (n == 0) break;
        got += n;
    }
    if (got < stub.size() || !isSelfExtracting(stub)) {
        ExtractReport report;
        report.archiveDamaged = true;
        report.problems.push_back("'" + path + "' is not a self-extracting archive");
        return report;
    }
    // The stream now sits just past the stub, so extraction starts at the archive itself.
    return extractStream(volume, *program, detail::parentPath(path, codePage), ExtractOptions{});
}

}  // namespace lha
