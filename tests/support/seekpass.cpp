/*
 * Makes the pass through dbf::seekgate::Tests, whose pass() returns auto and so must be defined
 * before the call.
 */
#include "support/seekpass.h"

auto dbf::seekgate::Tests::pass() { return NumberSeekPass(); }

dbf::NumberSeekPass testsupport::seekPass() { return dbf::seekgate::Tests::pass(); }
