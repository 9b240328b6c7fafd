#pragma once
// What a printout writes back into its job's record (VORDAT): the turnover, the
// document's status letter, number and date. The steps of the write-back gather the
// fields here; write() puts them into the record at the end, under its lock, as one
// change, so that a kill leaves the job with all of them or with none.
#include <string>
#include <utility>
#include <vector>

#include "dbf/fieldguard.h"
#include "xb/value.h"

namespace veq {

struct JobWriteBack {
    double vorgang = 0;  // the job by its number; 0: none
    std::vector<std::pair<std::string, xb::Value>> fields;
    // Of them, those set by setNumber, each with the pass its gate gave, which write()
    // writes it with.
    std::vector<std::pair<std::string, dbf::FieldWritePass>> numberFields;

    // A field to write; a later value of the same field replaces the earlier one.
    void set(const std::string& field, xb::Value value);
    // The same for a field a gate decides (the document's number and date the print's
    // draw gave, dbf/fieldguard.h): written with the gate's pass.
    void setNumber(const dbf::FieldWritePass& pass, const std::string& field, xb::Value value);
    // The fields of `other` (the same job) after these.
    void take(const JobWriteBack& other);
    // Seeks the job, locks its record, writes the fields and gives the lock back, the
    // fields one change. False, with nothing written, when there is nothing to write,
    // the job is not open or gone, or another workstation holds its record.
    bool write() const;
};

}  // namespace veq
