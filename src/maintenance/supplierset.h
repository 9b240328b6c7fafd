#pragma once
// The backup set of one supplier's article data: its articles, match codes, dimension
// texts and long texts, each table a file named after the supplier's code ("ART_EI.DBF")
// with the fields of its live table and exactly the supplier's records (LIEFERER), in
// the order of the live table's index that has the supplier code first.
#include <cstdint>
#include <string>
#include <vector>

#include "masters/reorge.h"

namespace veq {

struct SupplierTable {
    std::string prefix;  // "ART_"
    std::string table;   // the live table ("ARTIKEL", main data folder)
    std::string order;   // its index with the supplier code first ("ARTLIEF")
    int area = 0;        // its fixed work area
    ReorgeResult (*reorge)(const ReorgeOptions&) = nullptr;
};

// The dialog of the supplier backup and restore: the supplier's code, checked against
// the suppliers (the browse where it names none), and the folder of the set with its
// pop-up. False when cancelled (`esca` set).
bool askSupplierSet(const std::string& helpId, const std::string& title, std::string& lkz, std::string& sichneu);

// In the order they are written and read back.
const std::vector<SupplierTable>& supplierTables();

// "ART_EI": the name of the supplier's table of `t` in the set.
std::string supplierTable(const SupplierTable& t, const std::string& lkz);
// "ART_EI.DBF".
std::string supplierFile(const SupplierTable& t, const std::string& lkz);

// What copying one table of the set did.
struct SupplierCopy {
    std::uint32_t records = 0;
    std::string skipped;  // why the file was not written (an older one stays); empty when done
};

// Writes the supplier's records of `t` into the native folder `target`, beside and
// renamed over an older file: the records counted are the ones written. Uses the table
// where the master set holds it open, else opens it alone.
// `liefsich`.
SupplierCopy copySupplier(const SupplierTable& t, const std::string& lkz, const std::string& target);

}  // namespace veq
