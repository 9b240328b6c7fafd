#pragma once
// The target sum of the job (F8): the job total with and without the balancing line, the
// job factors with a preview of the volume, and the take-over into the job master.
namespace veq {

struct Vormaske;

// The values the dialog edits and the job master receives.
struct TargetSum {
    double fdf1 = 1, fdf2 = 1;  // job factors as entered
    double sumsatz = 0;         // desired job sum; 0: the volume
    double umsatz = 0;          // the volume at the entered factors
    double oumsatz = 0;         // the volume at the factors 1: each line as its kind asks
};

// The factors set back to 1 where a desired sum is given (`sumsatz` not 0), so that the
// sum alone decides the job's total; any other entry stays. Answers true. No field of the
// dialog calls it: the dialog keeps the factors typed beside a sum.
bool aufsummkalk1(TargetSum& t);

// Whether a job factor lies from 0.5 to 3, both included: the job master and the target
// sum take no other.
bool jobFactorInRange(double f);

// The volume at the factors: a walk of the whole document.
double volumeAt(double fdf1, double fdf2);

// Writes the factors, volume, target sum and the volume without factors into the job's
// VORDAT record under its lock; false when the job is missing, or the lock refused
// (after a message naming the job that was not written).
bool writeTargetSum(const TargetSum& t);

// Whether the target sum is running: the balancing check's totals windows show then.
bool targetSumRunning();

bool vzielsumme1(Vormaske& v);

}  // namespace veq
