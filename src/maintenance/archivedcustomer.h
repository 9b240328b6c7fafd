#pragma once
// Which customer a record of a number is. The archive keeps one record of each customer
// number, the customer his archived jobs go to: the move replaces it only with the same
// customer (a newer state of his record), the take-out joins a job only to the customer
// archived with it, and the job import writes a customer, or a job of one, under a
// number here only where it names the same customer. Another customer who got the
// number since (from the job import, from before the claim) is never written over him,
// nor given his jobs.
//
// Who a customer is: his names (the short name, the surname or firm, the first name, the
// first address line and the name addition) and where he is (the street, the postcode,
// the town, its district and the country), blanks around and the case aside. Where both
// agree he is the same; where one of them agrees and says who he is (a name beside the
// short name, a street), he may have moved or been renamed, and the user is asked; else
// he is another. What a customer changes in the course of his business never makes him
// another: his salutation and title, telephone, fax, mobile, e-mail and web address, his
// bank, his terms and discounts, his VAT rate and id, his dunning code, debtor account
// and the switches of his record.
#include <functional>
#include <string>
#include <vector>

namespace dbf {
class WorkArea;
}

namespace veq {

// A customer's record as the comparison reads it: the text of a field by its name, empty
// where the record has no such field.
using CustomerFields = std::function<std::string(const char* field)>;
CustomerFields fieldsOf(const dbf::WorkArea& a);

enum class Likeness {
    Same,     // the same names and the same address
    Moved,    // the same names, beyond the short name, at another address
    Renamed,  // another name at the same street address
    Other,    // another customer
};
// How the customer of record `one` compares with `other`'s of the same number.
Likeness likeness(const CustomerFields& one, const CustomerFields& other);

// A customer's record as a message names it, with what tells him apart:
// "Kunde 12 MUSTER (Muster GmbH, Hauptstr. 1, 10115 Berlin)".
std::string customerNamed(const CustomerFields& a);

// Whether `coming` may stand for `kept` under their number: the same customer; where he
// may have moved or been renamed, the user is asked (window `title`, help id `helpId`), both named under
// `keptSide` and `comingSide` ("im Archiv", "jetzt"), the proposal "N".
bool sameCustomerAsked(const CustomerFields& kept, const CustomerFields& coming, const std::string& title,
                       const std::string& helpId, const std::string& keptSide, const std::string& comingSide);

}  // namespace veq
