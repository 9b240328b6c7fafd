#include "purchasing_fixture.h"
