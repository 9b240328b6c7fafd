#pragma once
// What the list printouts of a job (delivery note, measurement and parts list) share:
// the lines table emptied with its index on LINK, and the list header PSAUFMLI.
#include <array>
#include <optional>
#include <string>

#include "dbf/structure.h"

namespace veq {

// Opens the lines table `name` of the list folder exclusive into area `no` (created
// from `layout` when missing), empties it and builds its index `name`.ntx on LINK
// anew. False, after the opener's message, when it is held elsewhere.
bool emptyListLines(int no, const char* name, dbf::Structure (*layout)());

// The key words of lines that are no articles, in 15-character slots, as the list
// printouts set them: with or without the group head "GRUPPENARTIKEL", with or
// without the own work "E".
std::string noArticleWords(bool groupHead, bool ownWork);

// The header of the measurement and parts lists.
struct ListHeader {
    std::string datum;              // the working date as the list shows it
    std::string projekt, projekt2;  // the job's project lines
    std::optional<std::array<std::string, 4>> remarks;  // NT1 to NT4 of the measurement list
    std::optional<std::string> measurementNumber;       // T_AUFTRAG: the number listed
};

// PSAUFMLI with its one record from the letterhead, the customer on the current PERSDAT
// record, the job `nummerdf` and `h`; closed again with the letterhead. False when the
// letterhead or the table could not be opened (the opener has said why).
bool writeListHeader(const ListHeader& h);

}  // namespace veq
