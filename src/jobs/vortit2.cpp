/*
 * Looks up the document kind, without surrounding blanks, in a fixed table and sets the matching
 * frame title.
 */
#include "jobs/vortit2.h"

#include <map>
#include <string>

#include "state/document.h"
#include "state/startup.h"
#include "xb/text.h"

namespace veq {

void vortit2() {
    static const std::map<std::string, std::string> titles = {{"V", "Vorgang"},
                                                              {"A", "Angebot"},
                                                              {"R", "Rechnung"},
                                                              {"G", "Gutschrift"},
                                                              {"L", "Leistungsverzeichnis"}};
    auto it = titles.find(xb::alltrim(g<DocumentContext>().vor));
    // The title is brought to 40 characters; the longest, with "Leistungsverzeichnis", has 32 and
    // is not cut.
    if (it != titles.end()) g<StartUp>().rahmtext2 = xb::padr("Bearbeitung " + it->second, 40);
}

}  // namespace veq
