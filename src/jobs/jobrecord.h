#pragma once
// The job record as the job master dialog edits it: the record buffer of the dialogs.
#include "common/recordbuffer.h"

namespace veq {

using JobRecord = RecordBuffer;

}  // namespace veq
