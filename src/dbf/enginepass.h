#pragma once
// The engine's key to the pass of guarded fields (dbf/fieldguard.h), for the engine's own
// files alone: a record or a file it moves whole with the pass its caller gave.
#include "dbf/fieldguard.h"

namespace dbf {

struct gate::Engine {
    static FieldWritePass pass() { return FieldWritePass(); }
};

}  // namespace dbf
