// Reading bills of quantities into a document: a GAEB 90 file and a GAEB DA XML file of
// 10,000 positions each (with price and short text), from the file chosen to the last
// line written.
//   gaeb_bench
// Prints `gaeb_d83_import <value> ms` and `gaeb_x83_import <value> ms`.
#include <cstdio>
#include <fstream>
#include <string>

#include "editor/editorstate.h"
#include "exchange/gaebein.h"
#include "document_import.h"
#include "state/areas.h"
#include "state/dialogstate.h"
#include "state/document.h"
#include "state/folders.h"
#include "ui/backend.h"
#include "xb/text.h"

namespace {

std::string record(const std::string& type, std::initializer_list<std::pair<std::size_t, std::string>> fields, int n) {
    std::string r(80, ' ');
    r.replace(0, type.size(), type);
    for (const auto& [pos, text] : fields) r.replace(pos - 1, text.size(), text);
    const std::string number = std::to_string(n % 1000000);
    r.replace(80 - number.size(), number.size(), number);
    return r + "\r\n";
}

std::string ordinal(int i) {
    std::string n = std::to_string(100000 + i).substr(1);  // five digits
    return n;
}

}  // namespace

int main() {
    veq::test::Installation inst;
    if (!openOfferContext(inst)) return 1;
    veq::g<veq::DialogState>().lStatus = true;
    const auto dir = inst.root() / "f" / "GAEB";
    std::filesystem::create_directories(dir);
    veq::g<veq::Folders>().gaebpfad = "F:\\GAEB\\";
    {
        std::ofstream d83(dir / "lv.d83", std::ios::binary);
        int n = 0;
        d83 << record("00", {{63, "PPPPP    "}}, ++n);
        for (int i = 0; i < 10000; ++i) {
            d83 << record("21", {{3, ordinal(i)}, {12, "N"}, {24, "00000012500"}, {35, "m"}}, ++n)
                << record("23", {{13, "0000012345"}}, ++n)
                << record("25", {{3, "Mantelleitung NYM-J 3x1,5 verlegen " + std::to_string(i)}}, ++n);
        }
        d83 << record("99", {}, ++n);
        std::ofstream x83(dir / "lv.x83", std::ios::binary);
        x83 << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<GAEB xmlns=\"http://www.gaeb.de/GAEB_DA_XML/DA83/3.3\">"
               "<Award><DP>83</DP><BoQ><BoQBody><Itemlist>\n";
        for (int i = 0; i < 10000; ++i)
            x83 << "<Item RNoPart=\"" << ordinal(i) << "\"><Qty>12.5</Qty><QU>m</QU><Description><CompleteText>"
                << "<OutlineText><OutlTxt><TextOutlTxt><p><span>Mantelleitung NYM-J 3x1,5 verlegen " << i
                << "</span></p></TextOutlTxt></OutlTxt></OutlineText></CompleteText></Description></Item>\n";
        x83 << "</Itemlist></BoQBody></BoQ></Award></GAEB>\n";
    }

    Unattended front;
    ui::Backend* previous = ui::setBackend(&front);
    veq::EditorRequests requests;
    veq::Vormaske v(veq::area::DOCUMENT, requests);
    veq::EditorScope scope(v);

    if (!emptyOffer(inst)) return 1;
    front.file = "F:\\GAEB\\lv.d83";
    const double d83 = timed([&] { veq::gaebein(v); });
    const auto d83Lines = dbf::workspace().area(veq::area::DOCUMENT).recCount();

    if (!emptyOffer(inst)) return 1;
    front.file = "F:\\GAEB\\lv.x83";
    const double x83 = timed([&] { veq::gaebein(v); });
    const auto x83Lines = dbf::workspace().area(veq::area::DOCUMENT).recCount();
    ui::setBackend(previous);
    if (d83Lines != 10000 || x83Lines != 10000) {
        std::fprintf(stderr, "lines written: D83 %u, X83 %u\n", d83Lines, x83Lines);
        return 1;
    }
    std::printf("gaeb_d83_import %.1f ms\n", d83);
    std::printf("gaeb_x83_import %.1f ms\n", x83);
    return 0;
}
