#pragma once
// The article records with the mark "N" of both versions (`d4tanorm`, `datanorm`): the
// article appended or overwritten (unless it is dated later than the data), its product
// group made when missing, its discount and calculation group made when missing, the
// net price from the group's factor, the counters and the display lines.
namespace veq {

void registerArticleRecords();

}  // namespace veq
