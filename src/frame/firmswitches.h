#pragma once
// The program-wide copies of the firm's switch and option records, read from the
// record as the start reads them. The start and every dialog that saves these records
// read them through here, so that a switch saved is in force at once, and as it will
// be after the next start.
#include <string>

namespace dbf {
class WorkArea;
}

namespace veq {

// FIKONST2 at its current record: the test switches, the firm switches and the firm
// head text.
void readFirmSwitches(dbf::WorkArea& fikonst2);

// FIKONST7 at its current record: the option flags. The divisible delivery units need
// the article table's PE2, the debtor accounts the booking table's PERSNR.
void readOptionFlags(dbf::WorkArea& fikonst7);

// The second price unit of articles (the global `ispe2`), worked out from the settings
// alone: on only where "Liefereinheiten Artikel teilbar" (V832, `v832`) is "J" and the
// article table has PE2. The start and every save of the switches set it through here;
// opening the article table never does.
bool secondPriceUnitInForce(const std::string& v832);
void settleSecondPriceUnit();

}  // namespace veq
