#pragma once
// The table engine's reasons in the user's words. The engine below the dialog layer
// gives its reasons in English ("F:\VEQ\LANGTEXT.DBF: the table header is truncated or
// its length is wrong"), as the error log keeps them; the screen shows them in German,
// translated here in one table at the place every message window passes through.
#include <string>
#include <string_view>
#include <vector>

namespace veq {

// `text` with every reason of the table engine in it replaced by its German text (the
// file names, numbers and field names it quotes stay); the operating system's causes
// it carries too. Any other text is answered as it stands.
std::string germanEngineText(std::string_view text);

// Whether the engine's reason (what it says after the file's name, in English) is damage
// of that file, which the reorganisation mends: a header, record, memo or index that
// does not hold what its format or its table says. Refusals, locks and the system's
// failures (a full disk) are none.
bool isFileDamage(std::string_view reason);

// The English patterns of the reasons the table knows, "{}" standing for what a reason
// quotes: a test holds them against the reasons the engine can give.
std::vector<std::string> englishEngineReasons();

}  // namespace veq
