#pragma once
// Sets one of the engine's test hooks (dbf::testing::beforeWrite, watch, heldLimit,
// veq::testing::lockWaitMillis …) for as long as it lives, and puts back what it found
// when it goes: also when a failed ASSERT leaves the test early, so that no hook leaks
// into the next test of the program. restore() puts it back before, where the test
// goes on without it.
//   const testsupport::ScopedHook wait(veq::testing::lockWaitMillis, 1);
#include <utility>

namespace testsupport {

template <class T>
class ScopedHook {
public:
    template <class V>
    ScopedHook(T& hook, V&& value) : hook_(hook), was_(std::exchange(hook, T(std::forward<V>(value)))) {}
    ~ScopedHook() { restore(); }
    void restore() const { hook_ = was_; }
    ScopedHook(const ScopedHook&) = delete;
    ScopedHook& operator=(const ScopedHook&) = delete;

private:
    T& hook_;
    T was_;
};

template <class T, class V>
ScopedHook(T&, V&&) -> ScopedHook<T>;

}  // namespace testsupport
