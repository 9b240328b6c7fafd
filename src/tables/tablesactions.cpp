#include "tables/tablesactions.h"

#include "tables/dateineu.h"

namespace veq {

// The structure change of a table.
void registerTablesActions(ActionTable& table) {
    registerAction(table, "dateineu", [] { dateineu(); });
}

}  // namespace veq
