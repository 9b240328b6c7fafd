#pragma once
// The columns of the customer and supplier list: which fields, under which headings,
// how wide, chosen by the list's kind and the firm's name switch.
#include <string>
#include <vector>

namespace ui {
class WorkAreaSource;
}

namespace veq {

struct PersColumn {
    const char* header;
    const char* field;
    int width;
};

// Customers with the name switch "J" (name and first name of their own), customers
// without it, and suppliers.
const std::vector<PersColumn>& persColumns(bool suppliers, bool withNames);

// Adds the columns to the list's source; a field the table lacks (older tables have no
// FUNKTEL) shows empty.
void addPersColumns(ui::WorkAreaSource& source, bool suppliers, bool withNames);

}  // namespace veq
