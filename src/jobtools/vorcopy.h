#pragma once
// The copy into a document from other jobs' documents and outside tables ("Übernahme aus
// anderen Aufträgen"): the target job, then passes of start line, step and source, each
// bringing its lines in as one change, and at the end the editor on the target.
namespace veq {

// Runs the copy for the document kind `vor` the dispatcher set.
void vorcopy();

}  // namespace veq
