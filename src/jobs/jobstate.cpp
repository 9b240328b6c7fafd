/*
 * Hands out one state object, created at the first call.
 */
#include "jobs/jobstate.h"

namespace veq {

JobState& jobState() {
    static JobState state;
    return state;
}

}  // namespace veq
