#pragma once
// The long-text records: their lines collected in the work table XLANGTEXT (`d4tnlang`
// up to two lines a record, `datnlang` one), which the transfer at the file's end puts
// into LANGTEXT in place of the supplier's stored lines; a version 4 deletion record
// (`d4tllang`) has the transfer remove the stored text.
namespace veq {

void registerTextRecords();

}  // namespace veq
