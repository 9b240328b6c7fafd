#pragma once
// An allocator whose blocks begin at a page boundary: a buffer the kernel can write to
// a file without the page cache (O_DIRECT) must start at one.
#include <cstddef>
#include <new>

namespace dbf {

inline constexpr std::size_t kPageAlign = 4096;

template <class T>
struct PageAligned {
    using value_type = T;
    PageAligned() = default;
    template <class U>
    PageAligned(const PageAligned<U>&) {}
    T* allocate(std::size_t n) { return static_cast<T*>(::operator new(n * sizeof(T), std::align_val_t{kPageAlign})); }
    void deallocate(T* p, std::size_t) { ::operator delete(p, std::align_val_t{kPageAlign}); }
    template <class U>
    bool operator==(const PageAligned<U>&) const {
        return true;
    }
};

}  // namespace dbf
