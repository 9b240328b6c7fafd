#pragma once

namespace veq {

// "~Reorganisation Auftragsstamm": after one question, derives the status letters V, A,
// R, L, G of every job anew from the document tables in the kinds' folders and their
// archive folders. Nothing runs while a kind's folder cannot be reached; a job another
// workstation holds locked is left and counted in the closing message.
void vdaterf2();

}  // namespace veq
