#pragma once
// Index keys taken straight from a record's stored bytes, for the common keys that only
// join character fields (UPPER(artsch)+lieferer, UPPER(LEFT(arttext1,25))): no value
// is built, no text converted. The bytes are the ones encodeKey() makes of the value
// the evaluator gives; whatever this doesn't know is left to the evaluator.
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "dbf/table.h"
#include "xb/expr.h"

namespace dbf {

class DirectKey {
public:
    // nullopt unless `key` joins texts of names alone (xb::Expr::textParts) and each
    // name is a character field of `table`: `fieldOf(slot)` answers the field a slot
    // names there, or -1 for anything else (a variable, another area's field).
    static std::optional<DirectKey> of(const xb::Expr& key, const Table& table, int keyLen,
                                       const std::function<int(int slot)>& fieldOf);

    // Writes the key of `rec` into `out` (keyLen bytes). False, with `out` undefined,
    // for a record holding a byte that doesn't stand for one key byte of its own: the
    // caller evaluates the key.
    bool make(const char* rec, char* out) const;
    // Whether the records `a` and `b` hold the same bytes everywhere the key takes from:
    // then their keys are the same, however they are made.
    bool sameIn(const char* a, const char* b) const;

private:
    struct Part {
        std::uint32_t offset;
        std::uint32_t len;
        bool upper;
    };
    std::vector<Part> parts_;
    int keyLen_ = 0;
};

}  // namespace dbf
