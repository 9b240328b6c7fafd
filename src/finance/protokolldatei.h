#pragma once
// The journals the runs over DEBIT keep in the invoicing folder (the hand-over's, the
// master restore's): read never through a link, written whole as a new file renamed over
// the old one with the folder's access rights, and told from a damaged one by a check sum.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace veq {

// The whole regular file at `pfad` (native), never read through a link; none when it
// can't be read, errno telling why (ELOOP also for anything but a regular file).
std::optional<std::string> protokollLesen(const std::string& pfad);

// FNV-1a: tells a file from another of the same size.
std::uint64_t pruefsumme(std::string_view bytes);

// `inhalt` written whole as the file `pfad` (native) through the work file `arbeit`
// beside it (a link at either name replaced, never followed), with the access rights of
// `ordner`; `sicher`: on the disk, its name too, before the call ends. Throws dbf::Error.
void protokollSchreiben(const std::string& pfad, const std::string& arbeit, const std::string& ordner,
                        const std::string& inhalt, bool sicher);

}  // namespace veq
