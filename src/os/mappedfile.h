#pragma once
// A whole file as read-only memory: the file's bytes without copying them, for a search
// over a large flat file.
#include <cstddef>
#include <string>
#include <string_view>

namespace os {

class MappedFile {
public:
    // Maps the native file `path`; an empty view when it is missing, empty or cannot be
    // read.
    explicit MappedFile(const std::string& path);
    ~MappedFile();
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;

    std::string_view bytes() const { return {static_cast<const char*>(data_), size_}; }

private:
    void* data_ = nullptr;
    std::size_t size_ = 0;
};

}  // namespace os
