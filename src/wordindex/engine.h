#pragma once
// The word-index engine: one instance serves one caller's index (a Xapian
// database under the index's name, "ARTIKEL.WRT") through the text commands of
// protocol.h, and answers as the caller expects: a number (a hit's record number,
// or the number of hits), an error code (0 = success) and a result text (the
// reason of a failure).
//
// Search: a record's words are the runs of letters and digits of its fields,
// without regard to case and with German spelling folded; every word of a group's
// search text must begin a word of the record's fields of that group, in one of the
// spellings a user may type it in (protocol.h, indexWords); hits come in record-number
// order.
//
// Several workstations share an index: searches see the others' changes at once,
// and every change takes the index's write lock only for that change.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace wordindex {

struct Answer {
    std::int32_t value = 0;
    int error = 0;
    std::string text;
};

class Engine {
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // Runs one command. Index names are in the system's form and go through
    // os::native.
    Answer run(std::string_view command);

private:
    struct State;
    std::unique_ptr<State> state_;
};

// The same engine behind integer handles, for a caller that keeps a handle.
// makeInstance answers a handle above 0; endInstance closes what the instance
// holds open and answers 0 (-1 for an unknown handle); command runs one command,
// with the error kNotOpen for an unknown handle.
std::int32_t makeInstance(std::int32_t mode = 1, std::int32_t flags = 0);
std::int32_t endInstance(std::int32_t handle);
std::int32_t command(std::int32_t handle, std::string_view text, std::int32_t& error, std::string& result);

}  // namespace wordindex
