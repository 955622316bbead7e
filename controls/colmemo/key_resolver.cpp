#include "controls/colmemo/key_resolver.h"
