#pragma once
// The postcode lookup and learning of the address dialogs over the postcode table PLZ
// (work area 88): a postcode found there brings its town (and its plate code), a
// complete postcode list offers its picker, and a short list learns the German
// postcodes it lacks from what the users type.
#include <string>

#include "xb/value.h"

namespace dbf {
class WorkArea;
}

namespace veq {

// The postcode table in work area 88, opened shared when its file exists; nullptr
// without one. The selected work area stays as it was.
dbf::WorkArea* postcodeTable();

// One of the job master's two addresses (planner and engineering office) as its dialog
// edits it: the typed entry, the postcode and town of the record copy.
struct PostcodeEntry {
    std::string& entry;  // pplzdf, bplzdf
    xb::Value& stored;   // PPLZ, BPLZ
    xb::Value& town;     // PORT, BORT
};

// Leaving the postcode: nothing unless PLZ.DBF exists and the entry differs from the
// stored postcode. A hit takes postcode and town; a miss empties the town (short list)
// or opens the postcode picker "plzwahl" on the nearest entry (complete list) and takes
// the row it leaves highlighted, unless the picker was left without a choice (it sets
// `esca` then); without a picker the typed postcode stays. Always true.
bool pplzneu(PostcodeEntry e);
inline bool bplzneu(PostcodeEntry e) { return pplzneu(e); }

// Leaving the town: a short list learns a five-character postcode it lacks, with the
// town typed. Always true.
bool pplzerg(const std::string& entry, const xb::Value& town);
inline bool bplzerg(const std::string& entry, const xb::Value& town) { return pplzerg(entry, town); }

// The address of a customer or supplier dialog: postcode, town and country entries and
// the record being edited, which holds the stored postcode and the plate code KFZ.
struct AddressEntry {
    std::string& plzdf;
    std::string& ortdf;
    const std::string& ikzdf;
    dbf::WorkArea& record;
};

// Leaving the postcode: only for a German address (country "D" or blank; another one is
// told "... ist keine deutsche PLZ"), and only when the entry is empty or differs from
// the stored postcode. A hit or a pick brings postcode, town and plate code into the
// entries and the record; a miss in a short list empties the town, which the user then
// types. Always true.
bool plzneu(AddressEntry e);

// At OK: the record's plate code into the postcode table's row of the dialog's postcode,
// when the table has plate codes and holds that postcode. Always true.
bool kfzneu(const std::string& plzdf, const dbf::WorkArea& record);

// At OK: a short list learns the dialog's postcode with its town, when it is a German
// five-character postcode the list lacks; a known postcode is never changed. Always true.
bool plzerg(const std::string& plzdf, const std::string& ortdf, const std::string& ikzdf);

}  // namespace veq
