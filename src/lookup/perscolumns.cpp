/*
 * Keeps three fixed column tables for the person list and adds the fitting one to a list source.
 * The order of the entries is the order of the columns on screen. When the table behind the source
 * lacks a field, a blank column takes its place, so headings and positions stay the same for older
 * tables.
 */
#include "lookup/perscolumns.h"

#include "dbf/workspace.h"
#include "ui/workarea_source.h"

namespace veq {

namespace {

// KURZNAME is listed twice on purpose of the layout: as the first column and again further right,
// before the telephone.
const std::vector<PersColumn> customersWithNames = {
    {"Kurzname", "KURZNAME", 15}, {"Name", "NAME", 15},         {"Vorname", "VORNAME", 10},
    {"KD-Nr", "PERSNR", 5},       {"PLZ", "PLZ", 5},            {"Ort", "ORT", 16},
    {"Straße3", "ADR3", 20},      {"Teilort", "TEILORT", 15},   {"Kurzname", "KURZNAME", 15},
    {"Telefon", "TELEFON", 12},   {"Fax", "FAX", 12},           {"Mobiltelefon", "FUNKTEL", 12},
    {"Mailadresse", "ADR4", 20},  {"Homepage", "ADR5", 20},
};

const std::vector<PersColumn> customers = {
    {"Firma", "NAME", 20},        {"KD-Nr", "PERSNR", 5},       {"PLZ", "PLZ", 5},
    {"Ort", "ORT", 16},           {"Straße3", "ADR3", 20},      {"Teilort", "TEILORT", 15},
    {"Telefon", "TELEFON", 12},   {"Fax", "FAX", 12},           {"Kurzname", "KURZNAME", 15},
    {"Mobiltelefon", "FUNKTEL", 12}, {"Mailadresse", "ADR4", 20}, {"Homepage", "ADR5", 20},
};

// The supplier's firm name is read from ADR1, whereas the customer table without names reads it
// from NAME.
const std::vector<PersColumn> suppliers = {
    {"Kurzname", "KURZNAME", 15}, {"LKZ", "LI", 2},             {"Firma", "ADR1", 20},
    {"L-Nr", "PERSNR", 5},        {"PLZ", "PLZ", 5},            {"Ort", "ORT", 15},
    {"Straße ", "ADR3", 18},      {"Telefon", "TELEFON", 11},   {"Fax", "FAX", 11},
    {"Kurzname", "KURZNAME", 15}, {"Mobiltelefon", "FUNKTEL", 12}, {"Mailadresse", "ADR4", 20},
    {"Homepage", "ADR5", 20},
};

}  // namespace

const std::vector<PersColumn>& persColumns(bool forSuppliers, bool withNames) {
    // The kind is tested first, so `withNames` has no effect on suppliers.
    if (forSuppliers) return suppliers;
    return withNames ? customersWithNames : customers;
}

void addPersColumns(ui::WorkAreaSource& source, bool forSuppliers, bool withNames) {
    dbf::WorkArea& area = source.area();
    for (const PersColumn& c : persColumns(forSuppliers, withNames)) {
        if (area.hasField(c.field)) {
            source.addField(c.header, c.field, c.width);
            continue;
        }
        ui::Column empty;
        empty.header = c.header;
        empty.width = c.width;
        // The value is a constant empty text and never touches the table, where the field does not
        // exist.
        empty.value = [] { return xb::Value(std::string()); };
        source.columns.push_back(std::move(empty));
    }
}

}  // namespace veq
