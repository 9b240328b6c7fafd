#include "exchange/datein.h"

#include <map>

#include "state/areas.h"

namespace veq {

namespace {

Route to(std::string_view handler, int area, bool strip) { return {handler, area, strip, false, false}; }

// Long texts go to the work table only with "Mit Dimensions-/Langtext".
Route text(std::string_view handler, bool dt, bool strip = true) {
    return dt ? to(handler, area::XLANGTEXT, strip) : Route{};
}

std::map<std::string, RecordHandler, std::less<>>& handlers() {
    static std::map<std::string, RecordHandler, std::less<>> h;
    return h;
}

}  // namespace

Route datein4(char kind, char mark, bool dt) {
    switch (kind) {
    case 'S': return to("dat4wgru", area::WG, false);
    case 'R': {
        Route r = to("dat4rab", area::RG, false);
        r.factor = true;
        return r;
    }
    case 'A':
        if (mark == 'N') return to("d4tanorm", area::ARTIKEL, true);
        if (mark == 'A') return to("d4taakor", area::ARTIKEL, true);
        if (mark == 'L') return to("d4taldel", area::ARTIKEL, true);
        if (mark == 'X') return to("d4taxkor", area::ARTIKEL, true);
        return {};
    case 'B': return mark == 'N' ? to("d4tbnorm", area::ARTIKEL, true) : Route{};
    case 'D': return dt && (mark == 'N' || mark == 'A') ? to("d4tandim", 0, true) : Route{};
    case 'P': return mark == 'A' ? to("d4tpreis", area::ARTIKEL, true) : Route{};
    case 'T':
    case 'E':
        if (mark == 'N' || mark == 'A') return text("d4tnlang", dt);
        if (mark == 'L') return text("d4tllang", dt);
        return {};
    default: return {};
    }
}

Route datein5(char kind, char mark, bool dt) {
    switch (kind) {
    case 'S': return to("datawgru", area::WG, false);
    case 'R': {
        Route r = to("datarab", area::RG, false);
        r.factor = true;
        return r;
    }
    case 'A': return mark == 'N' ? to("datanorm", area::ARTIKEL, true) : Route{};
    case 'B':
        if (mark == 'A') return to("dataxkor", area::ARTIKEL, true);
        if (mark == 'L') return to("dataldel", area::ARTIKEL, true);
        return {};
    case 'P': return to("datpreis", area::ARTIKEL, false);
    // A change is collected as a new text: the transfer replaces the stored lines.
    case 'T': return mark == 'N' || mark == 'A' ? text("datnlang", dt) : Route{};
    case 'E': {
        Route r;
        r.end = true;
        return r;
    }
    default: return {};
    }
}

Route route(char dataversion, char kind, char mark, bool dt) {
    return dataversion == '5' ? datein5(kind, mark, dt) : datein4(kind, mark, dt);
}

void registerRecordHandler(std::string name, RecordHandler handler) { handlers()[std::move(name)] = std::move(handler); }

const RecordHandler* recordHandler(std::string_view name) {
    auto it = handlers().find(name);
    return it == handlers().end() ? nullptr : &it->second;
}

void forgetRecordHandlers() { handlers().clear(); }

std::string_view fieldText(std::string_view record, const Route& r) {
    std::string_view t = record.size() > 2 ? record.substr(2) : std::string_view();
    if (r.strip) t = t.size() > 2 ? t.substr(2) : std::string_view();
    return t;
}

}  // namespace veq
