#pragma once
// The printout of the import protocol DATPROT: kind "D" lists every import run not yet
// printed (its header lines and its refused groups, missing discount groups, changed and
// deleted article numbers) and then removes what it printed; kind "R" lists every line,
// the reorganisation's among them, and removes nothing.
#include <cstdint>
#include <string>
#include <vector>

namespace veq {

// The dialog "Ausgabe der Protokolldatei" (H4200), then the printout.
void datprot();
// Fills PDATPROT for `protform` from DATPROT (open in its area), prints it and closes
// both; the lines printed of kind "D" are removed once the output exists.
bool datprot1(const std::string& protform);
// Appends a line to PDATPROT, under the firm's letterhead line `kopf`.
bool pprot(const std::string& al_zeile, const std::string& kopf = {});

// The lines of kind "D" and the DATPROT records they came from, for the printout.
struct ProtocolPage {
    std::vector<std::string> lines;
    std::vector<std::uint32_t> printed;  // the records to remove once printed
};
ProtocolPage datanormProtocol();
ProtocolPage reorganisationProtocol();

}  // namespace veq
