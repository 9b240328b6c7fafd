#pragma once
// The names under which the editor reaches the commands of other subsystems in the
// action registry. A command with arguments is registered under its call as the editor
// makes it; the callee reads the values from the editor (currentEditor()) and the
// program-wide state.
namespace veq::cmd {

inline constexpr const char* vorein = "vorein";                      // correct or enter a line
inline constexpr const char* kmemopruef = "kmemopruef(.T.)";         // notes indicator of the header
inline constexpr const char* summzeige = "summzeige(\"ooj\",istitel,\"f6\",lzabfrage,.T.)";
inline constexpr const char* vteilsumme1 = "vteilsumme1";
inline constexpr const char* vzielsumme1 = "vzielsumme1";
inline constexpr const char* keyshf1 = "keyshf1";                    // interface menu
inline constexpr const char* artetierf = "artetierf";
inline constexpr const char* pauschaufschlag = "pauschaufschlag";
inline constexpr const char* adetail = "adetail";
inline constexpr const char* detail = "detail";
inline constexpr const char* keyshf5 = "keyshf5(nummerdf,\"A\",select())";  // delivery note
inline constexpr const char* office = "office";
inline constexpr const char* voffice = "voffice";
inline constexpr const char* mail = "mail";
inline constexpr const char* purl = "purl";
inline constexpr const char* bestell = "bestell";
inline constexpr const char* avergleich = "avergleich";
inline constexpr const char* ausgangapos = "ausgangapos";
inline constexpr const char* actaltU = "actaltU";
inline constexpr const char* memozeig4 = "memozeig4(ovar,substr(calias1,2,5))";  // notes of this job
inline constexpr const char* insgemei = "insgemei";
inline constexpr const char* vorkop = "vorkop";
inline constexpr const char* vorver = "vorver";
inline constexpr const char* vortext2s = "vortext2s";
inline constexpr const char* gleichli = "gleichli";                  // supplier choice of a key
inline constexpr const char* artsuch = "artsuch(artschdf,.F.)";      // article search of the value mask and the line entry
inline constexpr const char* bildupdatea = "bildupdatea";            // picture dialog of the article master
inline constexpr const char* vormask4 = "vormask4";                  // value mask of the current line
inline constexpr const char* dteinles = "dteinles";                  // long or dimension text of the article

}  // namespace veq::cmd
