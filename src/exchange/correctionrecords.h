#pragma once
// The records that change stored articles: a version 4 correction (kind "A", mark "A",
// `d4taakor`: a partial change or a net-price update), a deletion (`d4taldel`,
// `dataldel`) with the article's supplement, dimension text and a long text nothing
// names any more, and a number change (`d4taxkor`, `dataxkor`) of the article, its
// supplement and dimension text, refused onto a number the supplier already has.
namespace veq {

struct DatanormRun;

void registerCorrectionRecords();

// The long texts whose articles a file deleted, removed when no article of the supplier
// and no dimension-text line names them any more. Called once the file's records are in.
void removeUnnamedTexts(DatanormRun& run);

}  // namespace veq
