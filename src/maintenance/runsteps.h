#pragma once
// The steps of a reorganisation run, in their order: the settings and print tables,
// the master files (texts, notes and groups; customers; postcodes; jobs and the job
// number; suppliers; receivables and bookings; partial invoices, printers and orders;
// debtor accounts), the template and help tables, and the closing sweep over the
// tables the master set keeps beside these.
#include <functional>
#include <string>
#include <vector>

#include "maintenance/tablestep.h"

namespace veq {

// A step of the run: a table step, or a task of its own (`task` set).
struct RunStep {
    TableStep table;
    std::function<StepResult(StepContext&, RunReport&)> task;
    bool stopsRun = true;  // false: a held table is reported and the run goes on
    const std::string& name() const { return table.step; }
};

// A step that is a task of its own, journalled under `name`.
RunStep taskStep(std::string name, std::function<StepResult(StepContext&, RunReport&)> f);

struct RunAnswers;

// `full`: the run from the menu, with the stages its answers ask for.
std::vector<RunStep> runSteps(bool full, const RunAnswers& answers);

// Repairs shared by several tables.
Repair deleteBlank(const std::string& field, const std::string& what);
Repair deleteBlankOrZero(const std::string& field, const std::string& what);  // blank or "0    "
Repair clearOver(const std::string& field, double limit, const std::string& what);  // > limit → 0, when present

}  // namespace veq
