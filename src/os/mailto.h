#pragma once
// Mail addresses for the mail program: a "mailto:" address (RFC 6068) with
// recipients, copy recipients, subject and body, every part percent-encoded so
// that no character of a subject or body changes what the address says.
#include <string>
#include <string_view>
#include <vector>

namespace os {

struct MailMessage {
    std::vector<std::string> to;
    std::vector<std::string> cc;
    std::vector<std::string> bcc;
    std::string subject;
    std::string body;  // line breaks of any kind become CR LF
};

std::string mailtoUrl(const MailMessage& message);

// Percent-encodes the UTF-8 bytes of `text`, keeping only the unreserved
// characters (letters, digits, "-", ".", "_", "~") and those in `keep`.
std::string percentEncode(std::string_view text, std::string_view keep = {});

}  // namespace os
