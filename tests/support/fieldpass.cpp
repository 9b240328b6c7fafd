#include "support/fieldpass.h"

auto dbf::gate::Tests::pass() { return FieldWritePass(); }

dbf::FieldWritePass testsupport::fieldPass() { return dbf::gate::Tests::pass(); }
