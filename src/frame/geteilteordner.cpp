#include "frame/geteilteordner.h"

#include "state/folders.h"
#include "state/printoptions.h"
#include "xb/text.h"

namespace veq {

std::vector<std::string> geteilteOrdner() {
    const Folders& f = g<Folders>();
    const PrintOptions& p = g<PrintOptions>();
    std::vector<std::string> ordner;
    for (const std::string* o :
         {&f.stpfad,    &f.veqpfad,     &f.pfad,     &f.faktpfad,  &f.vorpfad,   &f.angpfad,    &f.recpfad,
          &f.lvzpfad,   &f.gutpfad,     &f.masspfad, &f.archpfad,  &f.avstammpfad, &f.alpfad,   &f.korvalpfad,
          &f.kdpfad,    &f.kdaufpfad,   &f.montpfad, &f.flpfad,    &f.lagerpfad, &f.adresspfad, &f.arrpfad,
          &f.sichpfad,  &f.expfad,      &f.buchexpfad, &f.buchpfad, &f.gaebpfad, &f.idspfad,    &f.digispfad,
          &f.hilfenpfad, &f.impfad,     &f.datanormpfad, &f.uglpfad,
          &p.pdfpfad,   &p.mailpfad,    &p.erechpfad, &p.rrwpfad}) {
        const std::string name = xb::alltrim(*o);
        if (!name.empty()) ordner.push_back(name);
    }
    return ordner;
}

}  // namespace veq
