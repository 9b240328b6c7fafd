#pragma once
// The surcharge over a range of document lines (letter Z): a new marker line with its
// wording lines, or the marker line under the cursor edited in place.
namespace veq {

// Answers whether it wrote; a refusal or a cancelled dialog writes nothing.
bool zulage();

}  // namespace veq
