#pragma once
// The bank checks behind the IBAN and BIC fields of the customer and supplier dialogs,
// over the read-only bank-code directory VEQBLZ (work area 45). They only inform: each
// shows at most one message and answers true, so an entry is never refused or changed.
#include <string>
#include <string_view>

namespace veq {

// The German IBAN of a bank code and an account: the account left-padded with "0" to
// ten characters, check digits by MOD 97-10.
std::string germanIban(std::string_view bankCode, std::string_view account);

// Leaving the IBAN field. A German IBAN (its first two characters as typed are "DE") is
// rebuilt from its bank code and account and reported correct or not, with the rebuilt
// IBAN in the text; its bank code goes to `m_blz`. A foreign IBAN is only announced and
// sets `m_blz` to "AUS"; an empty one shows nothing and sets it so too, so that the BIC
// check that follows has nothing to compare.
bool pruefiban(std::string_view p_iban, std::string& m_blz);

// Leaving the BIC field: compares `bicdf` with the directory's BIC of `m_blz`. Nothing
// after a foreign IBAN or without the directory.
bool pruefbic(std::string_view m_blz, std::string_view bicdf);

// On the current record of the current work area, locked by the caller: IBAN from BLZ
// and KONTONR; `m_blz` becomes the record's bank code.
bool wiban(std::string& m_blz);

// On the current record, locked by the caller: BIC, BANKNAME and BLZ from the directory
// entry of `m_blz` (unchanged when it has none), then wiban. Nothing without the directory.
bool blzpruf(std::string& m_blz);

}  // namespace veq
