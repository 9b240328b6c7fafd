#pragma once
// The table of countries the masters name by their marks: every country and territory of
// ISO 3166-1 under its two-letter code, its three-letter code and, where it has one of
// its own, its vehicle mark ("D", "A", "FL", "J", "ROK"), and its name as an address
// abroad ends with it (in capitals, DIN 5008); Northern Ireland under "XI", its code of
// the EU's VAT rules. The VAT case (common/vatcase.h) reads it; no other file keeps a
// list of countries.
#include <initializer_list>
#include <span>

namespace veq {

struct Country {
    const char* iso;
    std::initializer_list<const char*> marks;
    const char* name;
};

std::span<const Country> countryTable();

}  // namespace veq
