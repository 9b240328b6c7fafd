#include "dbf/recordcount.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

#include "dbf/bytes.h"
#include "dbf/error.h"
#include "dbf/fileops.h"

namespace dbf {

std::optional<MendedCount> mendRecordCount(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw Error(path, std::string("read failed: ") + std::strerror(errno));
    unsigned char head[32];
    if (!in.read(reinterpret_cast<char*>(head), sizeof head)) return std::nullopt;
    const std::uint64_t size = std::filesystem::file_size(path);
    const std::uint32_t counted = rd32(&head[4]);
    const std::uint16_t headerLen = rd16(&head[8]);
    const std::uint16_t recordLen = rd16(&head[10]);
    if ((head[0] & 0x07) != 3 || headerLen < 33 || headerLen > size || recordLen < 2) return std::nullopt;
    const std::uint64_t held = (size - headerLen) / recordLen;
    if (counted <= held) return std::nullopt;

    std::vector<char> bytes(static_cast<std::size_t>(headerLen + held * recordLen));
    in.seekg(0);
    if (!in.read(bytes.data(), static_cast<std::streamsize>(bytes.size())))
        throw Error(path, std::string("read failed: ") + std::strerror(errno));
    wr32(reinterpret_cast<unsigned char*>(bytes.data()) + 4, static_cast<std::uint32_t>(held));
    bytes.push_back(0x1A);  // the end-of-file mark after the last record
    const std::string fresh = siblingTemp(path);
    {
        std::ofstream out(fresh, std::ios::binary | std::ios::trunc);
        if (!out.write(bytes.data(), static_cast<std::streamsize>(bytes.size())) || !out.flush()) {
            std::filesystem::remove(fresh);
            throw Error(fresh, std::string("write failed: ") + std::strerror(errno));
        }
    }
    try {
        syncDisks({fresh});
        switchInFile(path, fresh);
    } catch (...) {
        std::filesystem::remove(fresh);
        throw;
    }
    return MendedCount{counted, static_cast<std::uint32_t>(held)};
}

}  // namespace dbf
