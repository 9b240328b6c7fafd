#pragma once
// The hand-over of addresses to the office program ("~Übergabe Adressen an
// Officeprogramm"): one customer or supplier, or all of them (a postcode area, only the
// serial-letter addresses if asked), as the office program's address table, and their
// business cards as kunden.vcf or lieferer.vcf in the export folder.
#include <string>

namespace veq {

// The dialog's values, which the lookup and the hand-over read.
struct Aufdru35Werte {
    std::string foart = "K";      // "K" customers, "L" suppliers
    std::string dokeiner = "A";   // "E" one address, "A" all
    std::string dokdatei = "ADRESSE ";
    std::string dokname = "adresse      ";
    std::string endung;           // the template's extension
    std::string ansi = "N";
    std::string persnrsuch = "     ";
    std::string plzbez = "     ";
    std::string skunden = "J";
};

// The action of the menu item. Always true.
bool aufdru35();

// The card file of the addresses of `foart`: expfad + "kunden.vcf" or "lieferer.vcf".
std::string vcfDatei(const std::string& foart);

}  // namespace veq
