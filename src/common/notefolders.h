#pragma once
// Where a customer's notes (KDMEMO) are kept: in the customer service folder (kdpfad)
// where the notes table stands there, else in the master folder (stpfad), as an
// installation without customer service keeps them. The notes entry, its marker and the
// catalogue of what carries a customer's number (common/numbercarriers.h) ask here, so
// that notes kept in either folder are found where the entry writes them.
#include <optional>
#include <string>
#include <vector>

namespace veq {

// The folders a customer's notes may be kept in, in the order the notes entry looks:
// kdpfad, then stpfad (each once, where set).
std::vector<std::string> customerNoteFolders();

// The first of customerNoteFolders() in which the table `marker` ("KDMEMO", or "VMEMO"
// for the entry that it decides) stands; none where it stands in neither.
std::optional<std::string> customerNotesFolder(const std::string& marker);

}  // namespace veq
