/*
 * Records the rounding and copper surcharges one pricing pass uses and replays them in a later
 * pass, by wrapping the pass's copper callback. Noting, replaying and the text form between them
 * share one article key, so padding or case does not split an article in two.
 */
#include "print/offerreadings.h"

#include <algorithm>
#include <charconv>
#include <system_error>

#include "xb/text.h"

namespace veq {

std::string readingKey(std::string_view artsch) { return xb::upper(xb::rtrim(artsch)); }

void noteReadings(PassVars& c, const std::shared_ptr<OfferReadings>& into) {
    into->runddf = c.runddf;
    into->copper.clear();
    const auto read = c.kupfer;
    // The callback co-owns the record: it outlives the caller's pointer, and copies of `c` fill
    // the same one.
    c.kupfer = [read, into](std::string_view artsch) {
        const std::string key = readingKey(artsch);
        const auto known = into->copper.find(key);
        if (known != into->copper.end()) return known->second;
        // With no copper reading set, 0 is noted as the article's surcharge.
        const double surcharge = read ? read(artsch) : 0;
        into->copper.emplace(key, surcharge);
        return surcharge;
    };
}

void priceAsRead(PassVars& c, const OfferReadings& r) {
    c.runddf = r.runddf;
    const auto now = c.kupfer;
    // The map is copied, so later changes to `r` do not reach this pass.
    c.kupfer = [now, copper = r.copper](std::string_view artsch) {
        const auto read = copper.find(readingKey(artsch));
        if (read != copper.end()) return read->second;
        return now ? now(artsch) : 0.0;
    };
}

std::string copperText(const std::map<std::string, double>& copper) {
    std::string text;
    for (const auto& [artsch, surcharge] : copper) {
        char figure[32];
        const auto end = std::to_chars(figure, figure + sizeof figure, surcharge).ptr;
        text += artsch + '\t' + std::string(figure, end) + '\n';
    }
    return text;
}

std::map<std::string, double> copperOfText(std::string_view text) {
    std::map<std::string, double> copper;
    while (!text.empty()) {
        // A last line without a line feed is still read.
        const std::size_t end = std::min(text.find('\n'), text.size());
        const std::string_view line = text.substr(0, end);
        text.remove_prefix(std::min(end + 1, text.size()));
        const std::size_t tab = line.find('\t');
        if (tab == std::string_view::npos) continue;
        std::string_view figure = line.substr(tab + 1);
        // For a blank figure npos + 1 wraps to 0, leaving an empty text that from_chars rejects.
        figure = figure.substr(0, figure.find_last_not_of(" \r") + 1);
        double surcharge = 0;
        const auto [at, error] = std::from_chars(figure.data(), figure.data() + figure.size(), surcharge);
        // The whole figure must parse: "1.5x" stops at the x and is skipped.
        if (error != std::errc() || at != figure.data() + figure.size()) continue;
        copper[readingKey(line.substr(0, tab))] = surcharge;
    }
    return copper;
}

}  // namespace veq
