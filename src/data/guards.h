#pragma once
// Guards that put back at the end of a scope what an action changed on its way, on every
// path out of it: the selected work area, a record lock, the tables the action opened.
#include <vector>

#include "dbf/workspace.h"

namespace veq {

// Keeps the selected work area and selects it again at scope end.
class KeepSelected {
public:
    KeepSelected() : caller_(dbf::workspace().selected()) {}
    ~KeepSelected() { dbf::workspace().select(caller_); }
    KeepSelected(const KeepSelected&) = delete;
    KeepSelected& operator=(const KeepSelected&) = delete;
    int caller() const { return caller_; }

private:
    int caller_;
};

}  // namespace veq
