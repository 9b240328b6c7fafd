#include "exchange/textkeys.h"

#include "dbf/workspace.h"
#include "exchange/datanormrun.h"
#include "state/areas.h"
#include "xb/number.h"
#include "xb/text.h"

namespace veq {

namespace {

constexpr std::size_t kTextNumber = 8;

// The supplier's keys from LTSCHL, once a pass, and the highest number given.
void loadKeys(DatanormRun& run) {
    run.textKeysLoaded = true;
    run.textKeys.clear();
    run.lastTextKey = 0;
    dbf::WorkArea& keys = dbf::workspace().area(area::LTSCHL);
    if (!keys.used()) return;
    for (keys.goTop(); !keys.eof(); keys.skip(1)) {
        if (keys.deleted() || keys.fieldGet("LIEFERER").text() != run.lkz) continue;
        const std::string number = xb::rtrim(keys.fieldGet("LTNR").text());
        run.textKeys[xb::rtrim(keys.fieldGet("LANGNR").text())] = number;
        if (!number.empty() && number[0] == '#')
            run.lastTextKey = std::max(run.lastTextKey, static_cast<long>(xb::val(number.substr(1)).value));
    }
}

}  // namespace

std::string textNumber(DatanormRun& run, std::string_view key) {
    const std::string trimmed = xb::alltrim(key);
    if (xb::len(trimmed) <= kTextNumber) return std::string(key);
    if (!run.textKeysLoaded) loadKeys(run);
    const std::string longKey = xb::upper(trimmed);
    if (const auto it = run.textKeys.find(longKey); it != run.textKeys.end()) return it->second;
    const std::string number = "#" + xb::strzero(static_cast<double>(++run.lastTextKey), 7);
    dbf::WorkArea& keys = dbf::workspace().area(area::LTSCHL);
    if (keys.used() && keys.appendBlank()) {
        keys.fieldPut("LIEFERER", xb::Value(run.lkz));
        keys.fieldPut("LANGNR", xb::Value(longKey));
        keys.fieldPut("LTNR", xb::Value(number));
    }
    run.textKeys[longKey] = number;
    return number;
}

}  // namespace veq
