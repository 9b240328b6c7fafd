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

// The English patterns of the reasons the table knows, "{}" standing for what a reason
// quotes: a test holds them against the reasons the engine can give.
std::vector<std::string> englishEngineReasons();

}  // namespace veq
